// Weight-map smoothing: repeated box-blur passes (row running means, then column running means) on
// the calling thread, with the rows joined at the left and right edges in panorama mode. The edge rule
// is a parameter of each call, so that an operation can ask for joined rows without switching the
// engine's panorama setting that other threads read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_frame.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
// Float to int without undefined behaviour: NaN and values below 0 give 0.
int truncNonNegative(float v)
{
    if (!(v > 0.0f))
        return 0;
    return v >= 2147483520.0f ? 2147483520 : static_cast<int>(v);
}
} // namespace

int MP_calcPixelHDRlinBlurHorVer(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned, unsigned dstPixelBytes, MP_Params* P)
{
    return MP_smoothWeightMapHorVer(width, height, src, dst, dstPixelBytes, P, MP::KernelPanorama());
}

int MP_smoothWeightMapHorVer(unsigned width, unsigned height, const unsigned short* src, unsigned short* dst,
                             unsigned dstPixelBytes, const MP_Params* P, bool wrap)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    const size_t pixelBytes = std::max<size_t>(2, dstPixelBytes);
    auto* colsum = static_cast<int32_t*>(MP::HDRAlloc(sizeof(int32_t) * std::max(1, w)));
    auto* mid = static_cast<uint16_t*>(MP::HDRAlloc(pixelBytes * static_cast<size_t>(w) * h));
    if (!colsum || !mid)
    {
        std::free(colsum);
        std::free(mid);
        return -1;
    }
    int R = truncNonNegative(P->p[0][0] / P->p[1][0]);
    const int passes = truncNonNegative(P->p[1][0]);
    // A one-column map leaves no radius (and no divisor) after the limit to width - 1.
    R = std::min(R, w - 1);
    if (R <= 0 || passes <= 0)
    {
        std::free(colsum);
        std::free(mid);
        return 0;
    }
    const int32_t div = 65536 / (2 * R);
    auto col = [w, wrap](int x) { return wrap ? ((x % w) + w) % w : std::min(std::max(x, 0), w - 1); };
    auto rowc = [h](int y) { return std::min(std::max(y, 0), h - 1); };

    for (int pass = 0; pass < passes; ++pass)
    {
        for (int y = 0; y < h; ++y)
        {
            const uint16_t* s = src + static_cast<size_t>(y) * w;
            uint16_t* m = mid + static_cast<size_t>(y) * w;
            int32_t sum = 0;
            for (int k = -R; k < R; ++k)
                sum += s[col(k)];
            // near the edges the columns are clamped or wrapped, inside they are read directly
            const int innerEnd = w - R;
            int x = 0;
            for (; x < std::min(R, w); ++x)
            {
                sum += s[col(x + R)];
                sum -= s[col(x - R)];
                m[x] = static_cast<uint16_t>((div * (sum >> 8)) >> 8);
            }
            for (; x < innerEnd; ++x)
            {
                sum += s[x + R];
                sum -= s[x - R];
                m[x] = static_cast<uint16_t>((div * (sum >> 8)) >> 8);
            }
            for (; x < w; ++x)
            {
                sum += s[col(x + R)];
                sum -= s[col(x - R)];
                m[x] = static_cast<uint16_t>((div * (sum >> 8)) >> 8);
            }
        }
        for (int x = 0; x < w; ++x)
        {
            int32_t sum = 0;
            for (int k = -R; k < R; ++k)
                sum += mid[static_cast<size_t>(rowc(k)) * w + x];
            colsum[x] = sum;
        }
        for (int y = 0; y < h; ++y)
        {
            const uint16_t* add = mid + static_cast<size_t>(rowc(y + R)) * w;
            const uint16_t* sub = mid + static_cast<size_t>(rowc(y - R)) * w;
            uint16_t* out = dst + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x)
            {
                colsum[x] += add[x] - sub[x];
                out[x] = static_cast<uint16_t>((div * (colsum[x] >> 8)) >> 8);
            }
        }
    }
    std::free(colsum);
    std::free(mid);
    return 0;
}
