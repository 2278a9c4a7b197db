// What every alignment builder shares: the work-buffer parts, the structure and identity tests before
// the search and the final check and commit after it. Internal to the builders.
#pragma once

#include <cstddef>

namespace MP
{
namespace align
{
// Index i = 0, 1, 2, 3, 4, ... of the alternating sequence gives offset 0, -1, +1, -2, +2, ...
inline int AlternatingOffset(int i)
{
    const int o = (i + 1) / 2;
    return (i & 1) ? -o : o;
}

inline int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

class Frame
{
public:
    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame();

    // Steps before the search: pointer and size checks, work parts (allocated when work is null),
    // bitmap of the image with its thresholds, smoothing, initial congruence. Returns 0 to go on with
    // the search, otherwise the builder's result code. flatCheck adds the shift builder's flat-image
    // test.
    int Begin(unsigned char* work, const unsigned short* referenceImage, const unsigned short* image, int w,
              int h, float* initial, float* final, const unsigned char* referenceMtb, bool flatCheck);

    // After the transformed image has been written into WorkImage(): its bitmap, the final
    // congruence, and the commit test. On success the work image is copied over the image and 0 is
    // returned; otherwise -5 and the image stays as it was.
    int Finish(unsigned short* image);

    unsigned char* CandidateMtb() const { return m_mtb; }
    unsigned char* Scratch() const { return m_scratch; }
    unsigned short* WorkImage() const { return m_image; }
    const unsigned char* ReferenceMtb() const { return m_ref; }
    int Width() const { return m_w; }
    int Height() const { return m_h; }
    size_t Pixels() const { return (size_t)m_w * (size_t)m_h; }

private:
    void Release();

    int m_w = 0, m_h = 0;
    unsigned char* m_mtb = nullptr;
    unsigned char* m_scratch = nullptr;
    unsigned short* m_image = nullptr;
    bool m_owned = false;
    const unsigned char* m_ref = nullptr;
    float* m_initial = nullptr;
    float* m_final = nullptr;
    float m_minEquality = 0.0f, m_minImprovement = 0.0f, m_equal = 0.0f;
};
} // namespace align
} // namespace MP
