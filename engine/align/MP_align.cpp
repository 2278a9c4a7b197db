// Alignment quality table, the builders' common frame and the shift, rotation and zoom builders.
#include "align/MP_align.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "align/MP_align_frame.h"
#include "align/MP_calc_hdr_mtb.h"
#include "sampling/MP_interpol.h"
#include "kernels/MP_kernelhelpers.h"

// Lays an exposure onto a reference by comparing threshold bitmaps, using a search for a shift, a
// zoom or a rotation. The three builders share one path: Frame::Begin makes the candidate bitmap
// and the starting agreement, the search scores transforms on the bitmaps alone, and the winner is
// rendered into the work image. Frame::Finish then measures that result and copies it over the
// exposure only if the agreement rose enough. The globals from here on steer the searches and are
// read while the builders run, so MP_UI_SetAlignQualityValues has to be called before them, not
// during them.
int MP_align_skip_on_no_change = 1;
int MP_align_use_self_congruence = 0;
int MP_align_pass_reduce = 0;
int MP_align_zoom_predict_direction = 0;
float MP_def_pic_min_equality = 0.5f;
float MP_align_minimum_improvement = 0.001f;
float MP_def_pic_percentil_for_equal = 0.99f;
float MP_align_multipass_minimumimprove = 0.002f;
int MP_align_mulitpass_maxpasses = 5;
float MP_align_scroll_radius = 0.1f;
int MP_align_scroll_equallinesx_stop = 2147483647;
int MP_align_scroll_equallinesy_stop = 30;
int MP_align_scroll_abtastrate = 37;
int MP_align_detail_equallines_stop = 30;
float MP_align_zoom_percent = 0.1f;
int MP_align_zoom_steps = 20;
int MP_align_zoom_centersteps = 3;
int MP_align_zoom_abtastrate = 100;
int MP_align_zoom_abtastrateC = 100;
float MP_align_rotate_maxangle = 5.0f;
int MP_align_rotate_anglesteps = 10;
int MP_align_rotate_centersteps = 2;
int MP_align_rotate_abtastrate = 100;
int MP_align_rotate_abtastrateC = 100;

// Copies one column of every table below into the globals, so the four entries of each array
// belong together by index. The globals' initial values equal row 1, which means a program that
// never calls this runs with that row.
void MP_UI_SetAlignQualityValues(unsigned int quality)
{
    // A negative argument converts to a large unsigned value and therefore also ends up in row 1.
    const unsigned int row = quality <= 3 ? quality : 1;
    static const int maxpasses[4] = {4, 5, 6, 7};
    // Share of the mean side length to search. For 4000 x 3000 and a radius factor of 1, row 0
    // reaches 3500 * 0.06 = 210 pixels and row 3 reaches 840.
    static const float scrollRadius[4] = {0.06f, 0.1f, 0.16f, 0.24f};
    static const int scrollY[4] = {20, 30, 40, 50};
    static const int detailStop[4] = {20, 30, 60, 90};
    static const float zoomPercent[4] = {0.08f, 0.1f, 0.12f, 0.15f};
    static const int zoomSteps[4] = {10, 20, 30, 40};
    static const int zoomCenter[4] = {2, 3, 4, 5};
    static const int sampleRate[4] = {80, 100, 100, 100};
    static const float maxAngle[4] = {4.0f, 5.0f, 6.0f, 7.0f};
    static const int angleSteps[4] = {8, 10, 12, 14};
    static const int rotateCenter[4] = {1, 2, 3, 4};

    // Values that are the same for all rows are still written, so a call restores them whatever
    // the globals held before.
    MP_align_skip_on_no_change = 1;
    MP_align_use_self_congruence = 0;
    MP_align_pass_reduce = 0;
    MP_align_zoom_predict_direction = 0;
    MP_def_pic_min_equality = 0.5f;
    MP_align_minimum_improvement = 0.001f;
    MP_def_pic_percentil_for_equal = 0.99f;
    MP_align_multipass_minimumimprove = 0.002f;
    MP_align_mulitpass_maxpasses = maxpasses[row];
    MP_align_scroll_radius = scrollRadius[row];
    MP_align_scroll_equallinesx_stop = 2147483647;
    MP_align_scroll_equallinesy_stop = scrollY[row];
    MP_align_scroll_abtastrate = 37;
    MP_align_detail_equallines_stop = detailStop[row];
    MP_align_zoom_percent = zoomPercent[row];
    MP_align_zoom_steps = zoomSteps[row];
    MP_align_zoom_centersteps = zoomCenter[row];
    MP_align_zoom_abtastrate = sampleRate[row];
    MP_align_zoom_abtastrateC = sampleRate[row];
    MP_align_rotate_maxangle = maxAngle[row];
    MP_align_rotate_anglesteps = angleSteps[row];
    MP_align_rotate_centersteps = rotateCenter[row];
    MP_align_rotate_abtastrate = sampleRate[row];
    MP_align_rotate_abtastrateC = sampleRate[row];
    std::printf("Align Quality: %d\r\n", (int)row);
    // Flushes so that the line appears at once even when stdout is buffered.
    std::fflush(stdout);
}

namespace MP
{
namespace align
{
// Lets the builders return from any point after Begin without freeing anything themselves.
Frame::~Frame()
{
    Release();
}

// Frees the three parts only if Begin allocated them; a caller's work buffer is merely forgotten.
// Clearing the pointers and the flag makes a second call harmless.
void Frame::Release()
{
    if (m_owned)
    {
        delete[] m_mtb;
        delete[] m_scratch;
        delete[] m_image;
    }
    m_mtb = nullptr;
    m_scratch = nullptr;
    m_image = nullptr;
    m_owned = false;
}

// Prepares everything a search needs and writes the starting agreement. A result other than 0 ends
// the builder with the image untouched. The initial value is written only once the bitmap has been
// measured, so it is set for 0 and -4 but not for the earlier exits.
int Frame::Begin(unsigned char* work, const unsigned short* referenceImage, const unsigned short* image,
                 int w, int h, float* initial, float* final, const unsigned char* referenceMtb,
                 bool flatCheck)
{
    // The congruences are written and read back through these pointers; without them there is
    // nowhere to report, so they count as missing pointers.
    if (!image || !referenceImage || !initial || !final)
        return -2;
    if (w < 1 || h < 1)
        return -7;
    m_w = w;
    m_h = h;
    m_ref = referenceMtb;
    m_initial = initial;
    m_final = final;
    // The thresholds are taken over here, so Finish judges by the values that were in force when
    // the builder started.
    m_minEquality = MP_def_pic_min_equality;
    m_minImprovement = MP_align_minimum_improvement;
    m_equal = MP_def_pic_percentil_for_equal;

    const size_t n = Pixels();
    if (work)
    {
        // Splits the caller's 8 * n bytes into n for the bitmap, n for smoothing scratch and 6 * n
        // for an image of three 16-bit channels. The image starts at the even offset 2 * n, so it
        // is correctly aligned whenever the buffer itself is aligned for 16-bit values.
        m_mtb = work;
        m_scratch = work + n;
        m_image = reinterpret_cast<unsigned short*>(work + 2 * n);
    }
    else
    {
        // Set before the allocations, so that if only some of them succeed the destructor still
        // frees those.
        m_owned = true;
        m_mtb = new (std::nothrow) unsigned char[n];
        m_scratch = new (std::nothrow) unsigned char[n];
        m_image = new (std::nothrow) unsigned short[3 * n];
    }
    // A null reference bitmap is reported here too, with the same code as a failed allocation.
    if (!m_ref || !m_mtb || !m_scratch || !m_image)
        return -1;

    float low = 0.0f, median = 0.0f, high = 0.0f;
    MP_convertToMTB(image, m_mtb, w, h, &low, &median, &high);
    // Even the high level is close to 0, or even the low level is close to 1, so nearly the whole
    // image sits at one end of the range and a threshold bitmap has nothing to align.
    if (high < 0.001f || low > 0.999f)
        return -3;
    // Both distances must vanish: levels of 0.5, 0.5 and 0.5 are rejected, while 0.5, 0.5 and 0.6
    // pass. The shift builder asks for this test; zoom and rotation do not.
    if (flatCheck && std::fabs(low - median) < 0.0001f && std::fabs(high - median) < 0.0001f)
        return -3;

    // Finish repeats the conversion and this smoothing with the same setting. Change both
    // together, or the agreements before and after the transform are no longer comparable.
    MP_smoothMTB(2, w, h, m_mtb, m_scratch);
    *m_initial = MP_calcMTBcongruence(m_ref, m_mtb, w, h);
    if (*m_initial >= m_equal)
        return -4;
    return 0;
}

// Measures the rendered work image and decides whether it replaces the exposure. It overwrites the
// candidate bitmap, so the search must be over by then. The final agreement is written even when
// the result is rejected.
int Frame::Finish(unsigned short* image)
{
    MP_convertToMTB(m_image, m_mtb, m_w, m_h, nullptr, nullptr, nullptr);
    MP_smoothMTB(2, m_w, m_h, m_mtb, m_scratch);
    *m_final = MP_calcMTBcongruence(m_ref, m_mtb, m_w, m_h);
    const float c1 = *m_final;
    const float c0 = *m_initial;
    // The gain is checked on the full bitmaps because the searches score only a grid of samples.
    // With a minimum improvement of 0.001, going from 0.800 to 0.8005 is rejected and 0.802 is
    // accepted, provided it also reaches the minimum equality.
    if (c1 > c0 + m_minImprovement && c1 >= m_minEquality)
    {
        std::memcpy(image, m_image, Pixels() * 3 * sizeof(unsigned short));
        return 0;
    }
    return -5;
}
} // namespace align
} // namespace MP

using MP::align::AlternatingOffset;
using MP::align::Clamp;
using MP::align::Frame;

// ------------------------------------------------------------------------------------------------
// Shift builder
// ------------------------------------------------------------------------------------------------
namespace
{
// Keeps the best shift over successive Measure calls. The bitmaps are borrowed from the frame, and
// the steps sx and sy must be at least 1 because they are divisors.
struct ShiftSearch
{
    const unsigned char* ref;
    const unsigned char* cand;
    int w, h, sx, sy;
    float best = 0.0f;
    int bestDx = 0, bestDy = 0;

    // Scores one shift by comparing reference pixel (x, y) with candidate pixel (x + dx, y + dy)
    // on a grid over the overlap. The score is a share of the samples in that overlap, so large
    // shifts are not penalised for their smaller area.
    void Measure(int dx, int dy)
    {
        // Limits x so that both x and x + dx stay inside. For w = 10 and dx = 3, x runs over 0 ..
        // 6 and the candidate columns are 3 .. 9.
        const int x0 = dx < 0 ? -dx : 0, x1 = dx > 0 ? w - dx : w;
        const int y0 = dy < 0 ? -dy : 0, y1 = dy > 0 ? h - dy : h;
        // A shift that leaves no overlap has nothing to compare.
        if (x1 <= x0 || y1 <= y0)
            return;
        // Rounded up to match the loops: 4000 columns at a step of 108 give 38 samples, the last
        // at column 3996.
        const int64_t cols = (x1 - x0 + sx - 1) / sx;
        const int64_t rows = (y1 - y0 + sy - 1) / sy;
        const int64_t n = rows * cols;
        const float fn = (float)n;
        // Truncated downwards, so the early exit cannot discard a shift that could still win. With
        // n = 1444 and best = 0.9 the bound is 1299; after 10 rows of 38 samples 1064 remain, so
        // the shift is dropped if fewer than 235 matched.
        const int64_t bound = (int64_t)(fn * best);
        int64_t matches = 0, rowsDone = 0;
        for (int y = y0; y < y1; y += sy)
        {
            const unsigned char* r = ref + (size_t)y * w;
            const unsigned char* c = cand + (size_t)(y + dy) * w + dx;
            int m = 0;
            for (int x = x0; x < x1; x += sx)
                m += r[x] == c[x];
            matches += m;
            ++rowsDone;
            if (matches + (n - rowsDone * cols) < bound)
                return;
        }
        // Strictly greater, so among equal scores the shift tried first wins. As each direction
        // runs outwards from 0, that favours the smaller shift within it.
        if ((float)matches > fn * best)
        {
            best = (float)matches / fn;
            bestDx = dx;
            bestDy = dy;
        }
    }
};

// Offsets of one phase of the shift search: 0 only, -1 .. -k, or +1 .. +k.
struct Phase
{
    int first, step, count;
};
inline Phase ShiftPhase(int phase, int k)
{
    if (phase == 0)
        return {0, 0, 1};
    return {phase == 1 ? -1 : 1, phase == 1 ? -1 : 1, k};
}

// Renders the shift that Measure scored: output pixel (x, y) takes source pixel (x + dx, y + dy),
// and positions outside repeat the nearest edge pixel. For w = 10 and dx = 3, columns 0 .. 6 take
// 3 .. 9 and columns 7 .. 9 repeat column 9.
void ShiftImage(const unsigned short* src, unsigned short* dst, int w, int h, int dx, int dy)
{
    const int x0 = Clamp(-dx, 0, w), x1 = Clamp(w - dx, 0, w); // columns whose source is inside
    for (int y = 0; y < h; ++y)
    {
        const unsigned short* srow = src + (size_t)Clamp(y + dy, 0, h - 1) * w * 3;
        unsigned short* drow = dst + (size_t)y * w * 3;
        const unsigned short* leftPx = srow;
        const unsigned short* rightPx = srow + (size_t)(w - 1) * 3;
        for (int x = 0; x < x0; ++x)
            std::memcpy(drow + (size_t)x * 3, leftPx, 6);
        if (x1 > x0)
            std::memcpy(drow + (size_t)x0 * 3, srow + (size_t)(x0 + dx) * 3, (size_t)(x1 - x0) * 6);
        // Starts at x0 if the middle part is empty, so the columns filled from the left edge are
        // not written again.
        for (int x = x1 > x0 ? x1 : x0; x < w; ++x)
            std::memcpy(drow + (size_t)x * 3, rightPx, 6);
    }
}
} // namespace

// Tries rows of vertical offsets in the order 0, then upwards from -1, then from +1, and within
// each row the horizontal offsets in the same order. All rows share one ShiftSearch, so each
// candidate has to beat the best of everything before it.
int MP_UI_buildAlignmentScroll(unsigned char* work, const unsigned short* referenceImage,
                               unsigned short* image, int w, int h, float* initial, float /*unused*/,
                               float radiusFactor, float* final, int* left, int* top, int* right, int* bottom,
                               const unsigned char* referenceMtb)
{
    if (!left || !top || !right || !bottom)
        return -2;
    *left = 0;
    *top = 0;
    *right = w;
    *bottom = h;

    Frame frame;
    int code = frame.Begin(work, referenceImage, image, w, h, initial, final, referenceMtb, true);
    if (code != 0)
        return code;

    const float radius = MP_align_scroll_radius;
    const int rate = MP_align_scroll_abtastrate;
    // Halved because the counters run separately in each direction. The horizontal limit of
    // 1073741823 is never reached by real offsets, while a vertical limit of 30 gives up a
    // direction after 15 rows in succession without a gain.
    const int xStop = MP_align_scroll_equallinesx_stop / 2;
    const int yStop = MP_align_scroll_equallinesy_stop / 2;
    const float equal = MP_def_pic_percentil_for_equal;

    // Offsets beyond the image leave no overlap and are never measured, so the reach is capped there
    // (this also keeps a huge radius factor from overflowing the conversion).
    const float reach = (float)(w + h) * 0.5f * radius * radiusFactor;
    // A zero or negative reach leaves k at 0, so only the unshifted position is measured. For 4000
    // x 3000, radius 0.1 and factor 1 the reach is 350 pixels each way.
    int k = 0;
    if (reach > 0.0f)
        k = reach >= (float)(w + h) ? w + h : (int)reach;
    const int kx = k < w - 1 ? k : w - 1;
    const int ky = k < h - 1 ? k : h - 1;

    ShiftSearch s{frame.ReferenceMtb(), frame.CandidateMtb(), w, h, 1, 1};
    // Spreads about rate samples along each side: 4000 / 37 gives a step of 108. Images smaller
    // than twice the rate are compared pixel by pixel.
    s.sx = rate > 0 && w / rate > 1 ? w / rate : 1;
    s.sy = rate > 0 && h / rate > 1 ? h / rate : 1;

    bool done = false;
    for (int py = 0; py < 3 && !done; ++py)
    {
        const Phase phy = ShiftPhase(py, ky);
        int yUnchanged = 0;
        float yLast = 0.0f;
        for (int iy = 0; iy < phy.count && !done; ++iy)
        {
            const int dy = phy.first + iy * phy.step;
            for (int px = 0; px < 3 && !done; ++px)
            {
                const Phase phx = ShiftPhase(px, kx);
                int xUnchanged = 0;
                float xLast = 0.0f;
                for (int ix = 0; ix < phx.count; ++ix)
                {
                    s.Measure(phx.first + ix * phx.step, dy);
                    // Agreement at this level counts as equal, so the flag ends all the nested
                    // loops at once.
                    if (s.best >= equal)
                    {
                        done = true;
                        break;
                    }
                    // The best score changes only when a shift wins, so an exact float comparison
                    // detects a step without a gain. The first step of a direction does not count,
                    // since it has no predecessor there.
                    if (ix > 0 && s.best == xLast)
                        ++xUnchanged;
                    else
                        xUnchanged = 0;
                    xLast = s.best;
                    if (xUnchanged >= xStop)
                        break;
                }
            }
            if (done)
                break;
            if (iy > 0 && s.best == yLast)
                ++yUnchanged;
            else
                yUnchanged = 0;
            yLast = s.best;
            // Ends only the current vertical direction; the next one starts with fresh counters
            // but keeps the best shift.
            if (yUnchanged >= yStop)
                break;
        }
    }

    // The unshifted position won, so there is nothing to render. The final agreement stays
    // unwritten on this exit.
    if (s.bestDx == 0 && s.bestDy == 0)
        return -5;
    ShiftImage(image, frame.WorkImage(), w, h, s.bestDx, s.bestDy);
    code = frame.Finish(image);
    if (code == 0)
    {
        *left -= s.bestDx;
        *right -= s.bestDx;
        *top -= s.bestDy;
        *bottom -= s.bestDy;
    }
    return code;
}

// ------------------------------------------------------------------------------------------------
// Zoom measure and builder
// ------------------------------------------------------------------------------------------------
namespace
{
// Sampling step for about rate samples along a side, never below 1: 4000 at rate 100 gives 40, and
// 50 gives 1.
inline int StepFor(int size, int rate)
{
    const int s = rate > 0 ? size / rate : 1;
    return s < 1 ? 1 : s;
}

// Largest size for which the measures use the caller's column table. Beyond it they compute each
// position afresh; zoom checks both sides, rotation only the width.
constexpr int kTableLimit = 29999;

// The source rectangle that the whole output image samples, in source pixels.
struct ZoomWindow
{
    float x0, y0, x1, y1;
};
inline ZoomWindow ZoomWindowFor(int w, int h, float scale, float cx, float cy)
{
    return {cx - cx * scale, cy - cy * scale, cx + ((float)w - cx) * scale, cy + ((float)h - cy) * scale};
}
} // namespace

// Returns the share of samples that agree when the candidate is read through the zoom window.
// Samples whose source lies outside are left out of the total, unlike in the rotation measure.
float MP_buildAlignmentZoomSingle(int* columnTable, const unsigned char* referenceMtb,
                                  const unsigned char* mtb, int w, int h, float scale, float cx, float cy,
                                  float stop)
{
    if (!referenceMtb || !mtb || w < 1 || h < 1)
        return 0.0f;
    const ZoomWindow zw = ZoomWindowFor(w, h, scale, cx, cy);
    const bool centred = std::fabs((float)w / 2.0f - cx) < 0.001f && std::fabs((float)h / 2.0f - cy) < 0.001f;
    const int rate = centred ? MP_align_zoom_abtastrateC : MP_align_zoom_abtastrate;
    const int sx = StepFor(w, rate), sy = StepFor(h, rate);
    const float fx = (zw.x1 - zw.x0) / (float)w, fy = (zw.y1 - zw.y0) / (float)h;

    if (w > kTableLimit || h > kTableLimit || !columnTable)
    {
        // Positions per sample, no early stop; only the samples actually compared count.
        int64_t matches = 0, compared = 0;
        for (int r = 0; r < h; r += sy)
        {
            const int srow = (int)(zw.y0 + (float)r * fy);
            if (srow < 0 || srow >= h)
                continue;
            for (int c = 0; c < w; c += sx)
            {
                const int scol = (int)(zw.x0 + (float)c * fx);
                // The cast truncates towards zero, so positions between -1 and 0 still read column
                // 0. The table path below behaves the same way.
                if (scol < 0 || scol >= w)
                    continue;
                ++compared;
                matches += referenceMtb[(size_t)r * w + c] == mtb[(size_t)srow * w + scol];
            }
        }
        return compared > 0 ? (float)matches / (float)compared : 0.0f;
    }

    // Column table: source column of every sampled column with a source inside, accumulated from x0.
    const float stepX = (float)sx * fx;
    // The table is indexed by sample number k, not by image column; sample k stands for reference
    // column k * sx. Valid entries are kStart up to but not including kEnd.
    int kStart = -1, kEnd = 0, k = 0;
    {
        float pos = zw.x0;
        for (int c = 0; c < w; c += sx, ++k, pos += stepX)
        {
            const int s = (int)pos;
            if (s < 0)
                continue;
            // Positions only grow from left to right, so no later column can be inside.
            if (s >= w)
                break;
            if (kStart < 0)
                kStart = k;
            columnTable[k] = s;
            kEnd = k + 1;
        }
    }
    if (kStart < 0)
        return 0.0f;
    const int64_t validCols = kEnd - kStart;

    const float stepY = (float)sy * fy;
    int64_t validRows = 0;
    {
        // Counts the usable rows beforehand because the early stop needs the total. It must add up
        // positions exactly as the comparison loop does, or rounding could make the two disagree
        // about a row.
        float pos = zw.y0;
        for (int r = 0; r < h; r += sy, pos += stepY)
        {
            const int s = (int)pos;
            if (s < 0)
                continue;
            if (s >= h)
                break;
            ++validRows;
        }
    }
    const int64_t n = validRows * validCols;
    if (n == 0)
        return 0.0f;
    // Mismatches allowed before the value to beat is out of reach: 10000 samples and a stop of 0.9
    // allow 1000. A stop of 0 allows all n, so the measure runs to its end.
    const int64_t limit = stop > 0.0f ? (int64_t)((1.0f - stop) * (float)n) : n;

    int64_t matches = 0, mismatches = 0;
    float pos = zw.y0;
    for (int r = 0; r < h; r += sy, pos += stepY)
    {
        const int srow = (int)pos;
        if (srow < 0)
            continue;
        if (srow >= h)
            break;
        const unsigned char* rr = referenceMtb + (size_t)r * w;
        const unsigned char* cr = mtb + (size_t)srow * w;
        int m = 0;
        for (int kk = kStart; kk < kEnd; ++kk)
            m += rr[kk * sx] == cr[columnTable[kk]];
        matches += m;
        mismatches += validCols - m;
        if (mismatches > limit)
            break;
    }
    // After an early stop this is a partial count over the full total, which lies below stop.
    // Callers may only compare it with their best value, not use it as a true agreement.
    return (float)matches / (float)n;
}

namespace
{
// Writes the scaled image into dst (which already holds a copy of src where scale > 1).
void ZoomImage(const unsigned short* src, unsigned short* dst, int w, int h, const ZoomWindow& zw,
               bool bilinear)
{
    const float fx = (zw.x1 - zw.x0) / (float)w, fy = (zw.y1 - zw.y0) / (float)h;
    const int firstCol = (int)zw.x0;
    const int lastCol = (int)(zw.x0 + (float)(w - 1) * fx);
    // The horizontal positions are the same in every row, so one test of the first and last
    // sampled column picks the line resampler for the whole image.
    const bool clip = firstCol < 0 || firstCol > w - 1 || lastCol < 0 || lastCol > w - 1;
    for (int y = 0; y < h; ++y)
    {
        const float sy = zw.y0 + (float)y * fy;
        const int iy = (int)sy;
        // Skipped rows keep what dst already holds, which is why the caller copies the source
        // first when the window is larger than the image.
        if (iy < 0 || iy >= h)
            continue;
        unsigned short* drow = dst + (size_t)y * w * 3;
        if (bilinear)
        {
            if (clip)
                MP_lineclip2D16intAlignToUShort(w, h, const_cast<unsigned short*>(src), drow, zw.x0, fx, sy);
            else
                MP_line2D16intAlignToUShort(w, h, const_cast<unsigned short*>(src), drow, zw.x0, fx, sy);
            continue;
        }
        const unsigned short* srow = src + (size_t)iy * w * 3;
        for (int x = 0; x < w; ++x)
        {
            const int ix = (int)(zw.x0 + (float)x * fx);
            if (ix < 0 || ix >= w)
                continue;
            std::memcpy(drow + (size_t)x * 3, srow + (size_t)ix * 3, 6);
        }
    }
}
} // namespace

// Runs a coarse search over a grid of centres and scales, then a fine one around the winner. With
// 3 centre steps and 20 zoom steps that is 49 centres times 40 scales, then 38 fine probes.
int MP_UI_buildAlignmentZoom(int /*pass*/, unsigned char* work, const unsigned short* referenceImage,
                             unsigned short* image, int w, int h, int interpolate, float* initial,
                             float* final, int* left, int* top, int* right, int* bottom,
                             const unsigned char* referenceMtb)
{
    if (!left || !top || !right || !bottom)
        return -2;
    Frame frame;
    int code = frame.Begin(work, referenceImage, image, w, h, initial, final, referenceMtb, false);
    if (code != 0)
        return code;

    std::vector<int> table;
    try
    {
        table.resize((size_t)w);
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    const unsigned char* ref = frame.ReferenceMtb();
    const unsigned char* cand = frame.CandidateMtb();
    const int u = MP_align_zoom_centersteps, steps = MP_align_zoom_steps;
    const float p = MP_align_zoom_percent;
    const float halfW = (float)w / 2.0f, halfH = (float)h / 2.0f;

    // At scale 1 the window is the whole image whatever the centre, so this single measurement is
    // the value every zoom has to beat.
    float best = MP_buildAlignmentZoomSingle(table.data(), ref, cand, w, h, 1.0f, halfW, halfH, 0.0f);
    float bestScale = 1.0f, bestCx = halfW, bestCy = halfH;
    for (int iy = 0; iy < 2 * u + 1; ++iy)
    {
        // Dividing by u + 1 spaces the centres in fractions of the half height. With u = 3 and h =
        // 800, an offset of 1 gives 100 + 400 = 500.
        const float cy = (float)AlternatingOffset(iy) / (float)(u + 1) * (float)h * 0.5f + halfH;
        for (int ix = 0; ix < 2 * u + 1; ++ix)
        {
            const float cx = (float)AlternatingOffset(ix) / (float)(u + 1) * (float)w * 0.5f + halfW;
            for (int is = 1; is < 2 * steps + 1; ++is)
            {
                // With p = 0.1 and 20 steps, an offset of 1 gives a scale of 0.995.
                const float scale = 1.0f - (float)AlternatingOffset(is) * p / (float)steps;
                const float v =
                    MP_buildAlignmentZoomSingle(table.data(), ref, cand, w, h, scale, cx, cy, best);
                if (v > best)
                {
                    best = v;
                    bestScale = scale;
                    bestCx = cx;
                    bestCy = cy;
                }
            }
        }
    }
    // Fine search between the coarse steps, about the coarse winner and at its centre.
    const float sigma = bestScale;
    for (int is = 1; is < 2 * steps - 1; ++is)
    {
        const float scale = sigma - (float)AlternatingOffset(is) * p / (float)steps / (float)steps;
        const float v =
            MP_buildAlignmentZoomSingle(table.data(), ref, cand, w, h, scale, bestCx, bestCy, best);
        if (v > best)
        {
            best = v;
            bestScale = scale;
        }
    }

    if (std::fabs(bestScale - 1.0f) <= 0.0001f)
        return -5;
    const ZoomWindow zw = ZoomWindowFor(w, h, bestScale, bestCx, bestCy);
    // The enlarged window samples outside the image, and ZoomImage leaves those rows and pixels
    // alone. Without the copy they would hold whatever was in the work buffer.
    if (bestScale > 1.0f)
        std::memcpy(frame.WorkImage(), image, frame.Pixels() * 6);
    ZoomImage(image, frame.WorkImage(), w, h, zw, interpolate > 0);
    code = frame.Finish(image);
    // Otherwise the rectangle is left as the caller set it. The margins are in source pixels,
    // which makes them slightly wider than the empty border: at scale 1.1, width 1000 and centre
    // 500 the result is 50 .. 950, while content begins near column 45.
    if (code == 0 && bestScale > 1.0f)
    {
        *left = (int)(-zw.x0);
        *top = (int)(-zw.y0);
        *right = w - (int)(zw.x1 - (float)w);
        *bottom = h - (int)(zw.y1 - (float)h);
    }
    return code;
}

// ------------------------------------------------------------------------------------------------
// Rotation measure and builder
// ------------------------------------------------------------------------------------------------
namespace
{
constexpr float kPi = 3.1415927f;

// Source positions sampled by the output's corners: top left, top right, bottom left and bottom
// right. The underscore in try_ is there because try is a keyword.
struct Corners
{
    float tlx, tly, trx, try_, blx, bly, brx, bry;
};

// The image corners rotated by angle about (cx, cy), in polar form.
Corners RotatedCorners(int w, int h, float angle, float cx, float cy)
{
    float out[4][2];
    const float px[4] = {0.0f, (float)w, 0.0f, (float)w};
    const float py[4] = {0.0f, 0.0f, (float)h, (float)h};
    for (int i = 0; i < 4; ++i)
    {
        const float dx = px[i] - cx, dy = py[i] - cy;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // Rows grow downwards, so a small positive angle moves the right-hand corners to higher
        // row numbers.
        const float a = std::atan2(dy, dx) + angle;
        out[i][0] = cx + dist * std::cos(a);
        out[i][1] = cy + dist * std::sin(a);
    }
    return {out[0][0], out[0][1], out[1][0], out[1][1], out[2][0], out[2][1], out[3][0], out[3][1]};
}
} // namespace

// Scores a rotation by walking the rotated image rectangle: each sampled row starts on its left
// edge and advances along the direction of its top edge. The three known corners suffice because
// opposite sides of the rectangle are parallel.
float MP_buildAlignmentRotateSingle(float* columnTable, const unsigned char* referenceMtb,
                                    const unsigned char* mtb, int w, int h, float angle, float cx, float cy,
                                    float stop)
{
    if (!referenceMtb || !mtb || w < 1 || h < 1)
        return 0.0f;
    const Corners k = RotatedCorners(w, h, angle, cx, cy);
    const bool centred = std::fabs((float)w / 2.0f - cx) < 0.001f && std::fabs((float)h / 2.0f - cy) < 0.001f;
    const int rate = centred ? MP_align_rotate_abtastrateC : MP_align_rotate_abtastrate;
    const int sx = StepFor(w, rate), sy = StepFor(h, rate);
    // The total does not depend on the angle, so samples that fall outside the candidate count as
    // disagreement and lower the score.
    const int64_t expected = (int64_t)(w / sx) * h / sy;
    const int64_t nc = (w + sx - 1) / sx;
    const int64_t bound = stop > 0.0f ? (int64_t)((float)expected * stop) : 0;
    // The vector along the top edge; a sample at column c lies c / w of it away from the row's
    // start.
    const float ex = k.trx - k.tlx, ey = k.try_ - k.tly;
    const bool table = w <= kTableLimit && columnTable;
    if (table)
    {
        for (int64_t i = 0; i < nc; ++i)
        {
            const float c = (float)(i * sx);
            // These offsets are the same for every row. The branch without a table computes the
            // same expressions, so the table changes the speed, not the score.
            columnTable[2 * i] = c * ex / (float)w;
            columnTable[2 * i + 1] = c * ey / (float)w;
        }
    }

    int64_t matches = 0;
    int64_t q = 0;
    for (int r = 0; r < h; r += sy, ++q)
    {
        const float t = (float)r / (float)h;
        // Row start on the left edge, interpolated between its two corners by the row's relative
        // height.
        const float lx = k.tlx * (1.0f - t) + k.blx * t;
        const float ly = k.tly * (1.0f - t) + k.bly * t;
        const unsigned char* rr = referenceMtb + (size_t)r * w;
        int m = 0;
        for (int64_t i = 0; i < nc; ++i)
        {
            float ox, oy;
            if (table)
            {
                ox = columnTable[2 * i];
                oy = columnTable[2 * i + 1];
            }
            else
            {
                const float c = (float)(i * sx);
                ox = c * ex / (float)w;
                oy = c * ey / (float)w;
            }
            const int px = (int)(lx + ox), py = (int)(ly + oy);
            if (px < 0 || px >= w || py < 0 || py >= h)
                continue;
            m += rr[i * sx] == mtb[(size_t)py * w + px];
        }
        matches += m;
        if (matches + expected - (q - 1) * nc < bound)
            break;
    }
    return (float)matches / (float)expected;
}

// Searches a grid of centres and angles in a single stage, with no fine search. With 2 centre
// steps and 10 angle steps there are at most 25 * 21 = 525 measurements.
int MP_UI_buildAlignmentRotate(int /*pass*/, unsigned char* work, const unsigned short* referenceImage,
                               unsigned short* image, int w, int h, int interpolate, float* initial,
                               float* final, int* left, int* top, int* right, int* bottom,
                               const unsigned char* referenceMtb)
{
    if (!left || !top || !right || !bottom)
        return -2;
    Frame frame;
    int code = frame.Begin(work, referenceImage, image, w, h, initial, final, referenceMtb, false);
    if (code != 0)
        return code;

    std::vector<float> table;
    try
    {
        table.resize((size_t)w * 2);
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    const unsigned char* ref = frame.ReferenceMtb();
    const unsigned char* cand = frame.CandidateMtb();
    const int c = MP_align_rotate_centersteps, n = MP_align_rotate_anglesteps;
    const float m = MP_align_rotate_maxangle;
    const float halfW = (float)w / 2.0f, halfH = (float)h / 2.0f;

    float best = MP_buildAlignmentRotateSingle(table.data(), ref, cand, w, h, 0.0f, halfW, halfH, 0.0f);
    float bestAngle = 0.0f, bestCx = halfW, bestCy = halfH;
    for (int iy = 0; iy < 2 * c + 1; ++iy)
    {
        const float cy = (float)AlternatingOffset(iy) / (float)(c + 1) * (float)h * 0.5f + halfH;
        for (int ix = 0; ix < 2 * c + 1; ++ix)
        {
            const float cx = (float)AlternatingOffset(ix) / (float)(c + 1) * (float)w * 0.5f + halfW;
            for (int ia = 0; ia < 2 * n + 1; ++ia)
            {
                const int v = AlternatingOffset(ia);
                if (v == 0 && iy == 0 && ix == 0)
                    continue;
                const float a = (float)(v < 0 ? -v : v) / (float)n;
                const float sign = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
                // Squaring the fraction packs the angles densely around zero. With n = 10 and m =
                // 5, offsets 1, 5 and 10 give 0.05, 1.25 and 5 degrees, converted to radians here.
                const float angle = sign * (a * a) * (m / 180.0f) * kPi;
                const float val =
                    MP_buildAlignmentRotateSingle(table.data(), ref, cand, w, h, angle, cx, cy, best);
                if (val > best)
                {
                    best = val;
                    bestAngle = angle;
                    bestCx = cx;
                    bestCy = cy;
                }
            }
        }
    }
    // Compared in degrees. The smallest step above, 0.05 degrees, is far over this limit, so in
    // effect only an unrotated winner is turned away.
    if (std::fabs(bestAngle * 180.0f / kPi) <= 0.0001f)
        return -5;

    const Corners k = RotatedCorners(w, h, bestAngle, bestCx, bestCy);
    unsigned short* out = frame.WorkImage();
    // Output pixels whose source falls outside the image are skipped below and keep the unrotated
    // content from this copy. Finish includes them when it measures the result.
    std::memcpy(out, image, frame.Pixels() * 6);
    const bool bilinear = interpolate > 0;
    for (int y = 0; y < h; ++y)
    {
        const float t = (float)y / (float)h;
        const float lx = k.tlx * (1.0f - t) + k.blx * t, ly = k.tly * (1.0f - t) + k.bly * t;
        const float rx = k.trx * (1.0f - t) + k.brx * t, ry = k.try_ * (1.0f - t) + k.bry * t;
        const float stepX = (rx - lx) / (float)w, stepY = (ry - ly) / (float)w;
        unsigned short* drow = out + (size_t)y * w * 3;
        for (int x = 0; x < w; ++x)
        {
            // The fractional position goes to the bilinear sampler; the truncated one serves the
            // bounds test and the nearest-pixel copy.
            const float sxp = lx + (float)x * stepX, syp = ly + (float)x * stepY;
            const int ix = (int)sxp, iy = (int)syp;
            if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                continue;
            if (bilinear)
                MP_tex2D16intAlignToUShort(w, h, image, drow + (size_t)x * 3, sxp, syp);
            else
                std::memcpy(drow + (size_t)x * 3, image + ((size_t)iy * w + ix) * 3, 6);
        }
    }
    code = frame.Finish(image);
    if (code == 0)
    {
        // The corners are where the output corners sample the image: an edge sampling below 0 or
        // beyond the size leaves that many output pixels without content on its own side.
        const float fw = (float)w, fh = (float)h;
        // Rounded inwards so that partly covered columns are excluded: a left corner at -4.2 gives
        // 5, and a right corner at 1012.3 with width 1000 gives floor(987.7) = 987. Corners inside
        // the image give values past the border, which the clamps below bring back to 0 or the
        // full size.
        const int l = (int)std::ceil(-(k.tlx < k.blx ? k.tlx : k.blx));
        const int t = (int)std::ceil(-(k.tly < k.try_ ? k.tly : k.try_));
        const int r = (int)std::floor(2.0f * fw - (k.trx > k.brx ? k.trx : k.brx));
        const int b = (int)std::floor(2.0f * fh - (k.bly > k.bry ? k.bly : k.bry));
        *left = l > 0 ? l : 0;
        *right = r < w ? r : w;
        *top = t > 0 ? t : 0;
        *bottom = b < h ? b : h;
    }
    return code;
}
