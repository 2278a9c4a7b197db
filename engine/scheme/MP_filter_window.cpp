// The window set-up of the windowed filters: row half-widths, the panorama wrap, the luminance plane.
#include "scheme/MP_filter_window.h"

#include <algorithm>

namespace MP
{
// Writes all 1001 half-widths, so a Window can be loaded again for another radius. It also clears
// wrap and sets widest, so BuildWindowWrap has to run after it.
void LoadWindow(Window* win, const MP_Params* params, int width, int height, int r, int step, int limit)
{
    win->width = width;
    win->height = height;
    win->r = std::clamp(r, 1, kWindowLimit);
    win->step = std::max(1, step);
    int widest = std::min(WindowMax(params), limit);
    for (int K = -kWindowLimit; K <= kWindowLimit; ++K)
    {
        // Offsets outside -r..r store 0 without asking the block: with r = 10, K = 11 gives
        // half[511] = 0.
        const int L = K >= -win->r && K <= win->r ? std::min(WindowHalfWidth(params, K), limit) : 0;
        win->half[kWindowLimit + K] = L;
        widest = std::max(widest, L);
    }
    win->widest = widest;
    win->wrap = nullptr;
}

bool BuildWindowWrap(Window* win, WrapTable* table, bool panorama)
{
    win->wrap = nullptr;
    // An empty image has no columns to wrap (and no width to take a modulo of).
    if (!panorama || win->width <= 0 || win->height <= 0)
        return true;
    if (!BuildWrapTable(table, win->width, win->widest))
        return false;
    // WalkRows takes a non-null wrap as panorama mode. The pointer leads into the table, which
    // must therefore outlive the walk.
    win->wrap = table->at;
    return true;
}

LumWeights WindowLumWeights(const MP_Params* params)
{
    // The cast drops the fraction: 0.3 becomes 4915 (from 4915.2).
    auto q = [](float v) { return static_cast<int>(Slider(v) * 16384.0f); };
    return {q(params->lumr), q(params->lumg), q(params->lumb)};
}

void WindowLumRows(const unsigned short* src, unsigned short* plane, int width, int y0, int y1,
                   const LumWeights& w)
{
    for (int y = y0; y < y1; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        const unsigned short* s = src + row * 3;
        unsigned short* out = plane + row;
        for (int x = 0; x < width; ++x, s += 3)
            out[x] = static_cast<unsigned short>(WindowLum(s, w));
    }
}

WindowRadius SliderWindowRadius(MP_Params* params)
{
    const FilterRadius fr = RadiusFromSlider(params, 500.0f);
    WindowRadius out{};
    out.r = fr.r;
    out.step = std::max(1, fr.step);
    const float r = static_cast<float>(fr.r);
    // Scales squared distances so that r * r lands at 32767.5: r = 10 gives 65535 / 200 = 327.675.
    // The fixed value is what the formula yields for r = 1.
    out.u = fr.clampedUp ? 32767.5f : 65535.0f / (r * (2.0f * r));
    return out;
}
} // namespace MP
