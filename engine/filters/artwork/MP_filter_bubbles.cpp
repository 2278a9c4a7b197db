// Soap bubbles, air bubbles and snow: sprites from the effect textures scattered over the picture on
// the calling thread, their places, sizes and looks drawn from the engine generator after a fixed
// seed, so equal parameters and picture sizes always give the same picture. Light is only added,
// each channel capped at 65535.
//
// The sprites are drawn on dest after a copy of the source, so the caller's source is never written.
// A texture slot that is empty, not 16-bit or of another size than the layout needs counts as
// missing: nothing is drawn and the source is passed on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

namespace
{
constexpr int kBubbleFirstSlot = 40;
constexpr int kBubbleSlots = 6;
constexpr int kSnowSlot = 32;
constexpr int kSnowCell = 64;
constexpr int kSnowSheetW = 576; // 8 shape columns and the modulation column of 64 x 64 cells
constexpr int kSnowSheetH = 640; // ten size classes
constexpr int kSnowLayers = 10;

inline size_t PixelIndex(int x, int y, int width)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

inline int Wrap(int v, int n)
{
    const int r = v % n;
    return r < 0 ? r + n : r;
}

inline int ToIntBounded(float v)
{
    if (!(v > -1.0e9f))
        return -1000000000;
    return v < 1.0e9f ? static_cast<int>(v) : 1000000000;
}

inline float Finite(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

inline void CopyToDest(const unsigned short* src, unsigned short* dst, int w, int h)
{
    if (src != dst)
        std::memcpy(dst, src, static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
}

struct BubbleSprites
{
    const unsigned short* texels[kBubbleSlots];
    int tw, th;
};

// All six sprites, each 16-bit and of slot 40's size; false when any is missing or differs.
bool TakeBubbleSprites(BubbleSprites* s)
{
    s->tw = MP_UI_GetTextureSizeX(kBubbleFirstSlot);
    s->th = MP_UI_GetTextureSizeY(kBubbleFirstSlot);
    if (s->tw < 1 || s->th < 1)
        return false;
    for (int i = 0; i < kBubbleSlots; ++i)
    {
        const int slot = kBubbleFirstSlot + i;
        s->texels[i] = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(slot));
        if (!s->texels[i] || MP_UI_GetTextureItemsize(slot) != 6 || MP_UI_GetTextureSizeX(slot) != s->tw ||
            MP_UI_GetTextureSizeY(slot) != s->th)
            return false;
    }
    return true;
}

struct BubblePlacement
{
    int bx, by, R;
    int sprite;
};

// Draws one sprite of radius R centred at (bx, by). upsideDown: the soap bubbles' row order; air:
// only texels whose grey value is above 128 add their grey.
void DrawBubble(unsigned short* image, int W, int H, const BubbleSprites& s, const BubblePlacement& b, int k,
                bool air, bool panorama)
{
    if (b.R <= 0)
        return;
    const unsigned short* tex = s.texels[b.sprite];
    const float sx = static_cast<float>(s.tw / 2 - 1) / static_cast<float>(b.R);
    const float sy = static_cast<float>(s.th / 2 - 1) / static_cast<float>(b.R);
    const int rowFirst = std::max(0, b.by - b.R), rowLast = std::min(H - 1, b.by + b.R);
    for (int y = rowFirst; y <= rowLast; ++y)
    {
        const int offset = static_cast<int>(static_cast<float>(y - b.by) * sy);
        const int ty = air ? s.th / 2 + offset : (s.th - 1 - s.th / 2) - offset;
        if (ty < 0 || ty >= s.th)
            continue;
        const unsigned short* texRow = tex + static_cast<size_t>(ty) * static_cast<size_t>(s.tw) * 3;
        for (int x = b.bx - b.R; x <= b.bx + b.R; ++x)
        {
            int px = x;
            if (panorama)
                px = Wrap(x, W);
            if (px < 0 || px >= W)
                continue;
            const int tx = s.tw / 2 + static_cast<int>(static_cast<float>(x - b.bx) * sx);
            if (tx < 0 || tx >= s.tw)
                continue;
            const unsigned short* t = texRow + static_cast<size_t>(tx) * 3;
            unsigned short* p = image + PixelIndex(px, y, W);
            if (air)
            {
                const int v = (t[0] + 2 * t[1] + t[2]) >> 2;
                if (v <= 128)
                    continue;
                const int add = (v * k) >> 14;
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = static_cast<unsigned short>(std::min(65535, p[ch] + add));
            }
            else
            {
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = static_cast<unsigned short>(std::min(65535, p[ch] + ((t[ch] * k) >> 14)));
            }
        }
    }
}

inline float Spread(int r)
{
    return static_cast<float>(r % 2048) / 2047.0f - 0.5f;
}

int RunBubbles(int W, int H, unsigned short* src, unsigned short* dst, MP_Params* params, bool air)
{
    if (W <= 0 || H <= 0)
        return 0;
    CopyToDest(src, dst, W, H);
    BubbleSprites sprites{};
    if (!TakeBubbleSprites(&sprites))
        return 0;
    const MP::FilterProgress progress = MP::CurrentProgress();
    const int n = static_cast<int>((0.01f + 0.99f * MP::SliderRow(params, 0)) * 1000.0f);
    const float s = 0.01f + 0.99f * MP::SliderRow(params, 1);
    const int k = static_cast<int>(MP::SliderRow(params, 2) * 16383.0f);
    const float e = air ? 0.5f * MP::SliderRow(params, 3) : MP::SliderRow(params, 3);
    const float px = Finite(params->p[4][0]), py = Finite(params->p[4][1]);
    const float ps = params->previewscalingfactor;
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const float ftw = static_cast<float>(sprites.tw);
    const bool panorama = MP::KernelPanorama();

    MP_UI_SetRandomSeed(air ? 0x12345678 : static_cast<int>(0x86315279u));
    for (int b = 0; b < n; ++b)
    {
        if (b % 128 == 0)
            C_AddMessage(progress.category,
                         progress.start + static_cast<float>(b) / static_cast<float>(n) * progress.delta);
        BubblePlacement place{};
        if (air)
        {
            const int r1 = MP_rand(), r2 = MP_rand(), r3 = MP_rand(), r4 = MP_rand(), r5 = MP_rand();
            float x = Spread(r1) * e + px;
            float y = Spread(r2) * e + py;
            const int m = r5 % 256;
            if (m != 0)
            {
                float dx = Spread(r3) * 0.002f;
                float dy = (static_cast<float>(r4 % 2048) / 2047.0f + 0.1f) * 0.001f;
                for (int i = 0; i < m; ++i)
                {
                    x += dx;
                    y -= dy;
                    dx *= 0.99f;
                    dy += 0.0001f;
                }
            }
            const int r6 = MP_rand();
            place.R = ToIntBounded(static_cast<float>(r6 % 256) / 256.0f * s * ps * ftw);
            place.bx = ToIntBounded(fw * x);
            place.by = ToIntBounded(fh * y);
            place.sprite = MP_rand() % kBubbleSlots;
        }
        else
        {
            const int r1 = MP_rand(), r2 = MP_rand(), r3 = MP_rand();
            place.R = ToIntBounded(static_cast<float>(r3 % 256) / 256.0f * s * ps * ftw * 2.0f);
            place.bx = ToIntBounded((Spread(r1) * e + px) * fw);
            place.by = ToIntBounded((Spread(r2) * e + py) * fh);
            place.sprite = MP_rand() % kBubbleSlots;
        }
        // A radius beyond the picture's reach is bounded so the walk over its square stays finite.
        place.R = std::min(place.R, 2 * std::max(W, H) + 2 * std::max(sprites.tw, sprites.th));
        DrawBubble(dst, W, H, sprites, place, k, air, panorama);
    }
    return 0;
}
} // namespace

int MP_calcPixelSoapBubbles(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                            unsigned int, unsigned int, MP_Params* params)
{
    return RunBubbles(static_cast<int>(width), static_cast<int>(height), src, dst, params, false);
}

int MP_calcPixelAirBubbles(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                           unsigned int, unsigned int, MP_Params* params)
{
    return RunBubbles(static_cast<int>(width), static_cast<int>(height), src, dst, params, true);
}

int MP_calcPixelSnow(unsigned int width, unsigned int height, unsigned short* src, unsigned short* dst,
                     unsigned int, unsigned int, MP_Params* params)
{
    const int W = static_cast<int>(width), H = static_cast<int>(height);
    if (W <= 0 || H <= 0)
        return 0;
    CopyToDest(src, dst, W, H);
    const unsigned short* sheet = static_cast<const unsigned short*>(MP_UI_GetTexturePointer(kSnowSlot));
    const int tw = MP_UI_GetTextureSizeX(kSnowSlot);
    if (!sheet || MP_UI_GetTextureItemsize(kSnowSlot) != 6 || tw < kSnowSheetW ||
        MP_UI_GetTextureSizeY(kSnowSlot) < kSnowSheetH)
        return 0;
    const MP::FilterProgress progress = MP::CurrentProgress();
    const float ps = params->previewscalingfactor;
    const int c = ToIntBounded((0.01f + 0.99f * MP::SliderRow(params, 0)) * 40000.0f * ps);
    const float s = 0.01f + 0.99f * MP::SliderRow(params, 1);
    const float f = MP::SliderRow(params, 2) * 5.065918e-6f;
    // Green sample of texel (kx, ky) of the cell in column cx and row cy of the sheet, halved.
    auto green = [&](int cx, int cy, int kx, int ky)
    {
        const size_t x = static_cast<size_t>(cx * kSnowCell + kx),
                     y = static_cast<size_t>(cy * kSnowCell + ky);
        return static_cast<int>(sheet[(y * static_cast<size_t>(tw) + x) * 3 + 1]) >> 1;
    };

    MP_UI_SetRandomSeed(0x12345678);
    for (int t = 0; t < kSnowLayers; ++t)
    {
        for (int flake = 0; flake < c; ++flake)
        {
            int r[12];
            for (int& v : r)
                v = MP_rand();
            const int drawn =
                ToIntBounded(static_cast<float>(t) * ps * static_cast<float>(r[0] % 32768) / 32768.0f * s);
            // Held to the ten bands of the sheet whatever the preview factor.
            const int K = std::clamp(9 - drawn, 0, 9);
            const int o = 3 * K;
            if (o >= kSnowCell - o)
                continue;
            const int shape[3] = {r[1] % 8, r[2] % 8, r[3] % 8};
            const int mod[3] = {r[4] % 10, r[5] % 10, r[6] % 10};
            int weight[3];
            for (int i = 0; i < 3; ++i)
                weight[i] = static_cast<int>(static_cast<float>(r[7 + i]) * f * 16384.0f);
            const int x0 = static_cast<int>(static_cast<int64_t>(r[10]) * W / 32768);
            const int y0 = static_cast<int>(static_cast<int64_t>(r[11]) * H / 32768);
            for (int ky = o; ky <= kSnowCell - 1 - o; ++ky)
            {
                const int y = Wrap(y0 + ky, H);
                for (int kx = o; kx <= kSnowCell - 1 - o; ++kx)
                {
                    int add = 0;
                    for (int i = 0; i < 3; ++i)
                        add +=
                            (((green(8, mod[i], kx, ky) * green(shape[i], K, kx, ky)) >> 14) * weight[i]) >>
                            14;
                    unsigned short* p = dst + PixelIndex(Wrap(x0 + kx, W), y, W);
                    for (int ch = 0; ch < 3; ++ch)
                        p[ch] = static_cast<unsigned short>(std::min(65535, p[ch] + add));
                }
            }
        }
        C_AddMessage(progress.category, progress.start + static_cast<float>(t) / 9.0f * progress.delta);
    }
    return 0;
}
