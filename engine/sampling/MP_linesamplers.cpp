// Bilinear line samplers of the alignment code: a horizontal run of output pixels from one source row
// position, with 14-bit weights from the zoom table.
#include <algorithm>
#include <cstdint>

#include "kernels/MP_kernelhelpers.h"
#include "sampling/MP_zoom.h"

namespace
{
// The same weight lookup as the per-pixel align sampler (fraction times 65535.0, truncated), so a row
// resampled here matches pixels sampled one by one.
inline int32_t ZoomWeight(float frac)
{
    return MP_izoomtable[static_cast<uint16_t>(static_cast<int>(frac * 65535.0))];
}

template <bool Clip>
void SampleLine(int width, int height, const unsigned short* src, unsigned short* out, float x, float dx,
                float y)
{
    if (!src || !out || width < 1 || height < 1)
        return;
    const int yi = static_cast<int>(y);
    const int y0 = std::clamp(yi, 0, height - 1);
    const int y1 = std::min(y0 + 1, height - 1);
    const int32_t wy = ZoomWeight(y - static_cast<float>(yi));
    const unsigned short* row0 = src + static_cast<size_t>(y0) * width * 3;
    const unsigned short* row1 = src + static_cast<size_t>(y1) * width * 3;
    float xs = x;
    for (int i = 0; i < width; ++i, xs += dx)
    {
        const int xi = static_cast<int>(xs);
        if (Clip && (xi < 0 || xi > width - 1))
            continue;
        const int x0 = std::clamp(xi, 0, width - 1);
        const int x1 = std::min(x0 + 1, width - 1);
        const int32_t wx = ZoomWeight(xs - static_cast<float>(xi));
        for (int c = 0; c < 3; ++c)
        {
            const int32_t left = (wy * row1[x0 * 3 + c] + (16384 - wy) * row0[x0 * 3 + c]) >> 14;
            const int32_t right = (wy * row1[x1 * 3 + c] + (16384 - wy) * row0[x1 * 3 + c]) >> 14;
            out[i * 3 + c] = static_cast<unsigned short>((wx * right + (16384 - wx) * left) >> 14);
        }
    }
}
} // namespace

extern "C" void MP_line2D16intAlignToUShort(int width, int height, unsigned short* src, unsigned short* out,
                                            float x, float dx, float y)
{
    SampleLine<false>(width, height, src, out, x, dx, y);
}

extern "C" void MP_lineclip2D16intAlignToUShort(int width, int height, unsigned short* src,
                                                unsigned short* out, float x, float dx, float y)
{
    SampleLine<true>(width, height, src, out, x, dx, y);
}
