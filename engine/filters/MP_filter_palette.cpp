// Hue-sector palette: the saturation of a pixel raised or lowered by its closeness to eight anchor
// colours; the spectrum twin also moves the brightness by the summed anchor weight.
#include <cmath>

#include "filters/MP_filter_scheme.h"
#include "kernels/MP_kernels.h"

namespace
{
using MP::kInv65535;

// Filled by Run and read by the row tasks, for the palette and the spectrum alike, so the two must
// not be run at the same time.
TaskFuncParams TaskParams;

struct Vars
{
    int width;
    float w[8];
    unsigned short* src;
    unsigned short* dst;
};
Vars TaskParamsV;

// The order is a contract: entry k pairs with slider row k and with the k-th term of sigma in
// PaletteRows, whose exponent is fixed there. Reordering means changing all of them together.
constexpr float kAnchors[8][3] = {{1.0f, 0.01f, 0.01f}, {1.0f, 0.5f, 0.01f}, {1.0f, 1.0f, 0.01f},
                                  {0.01f, 1.0f, 0.01f}, {0.01f, 1.0f, 1.0f}, {0.01f, 0.01f, 1.0f},
                                  {1.0f, 0.01f, 1.0f},  {1.0f, 0.05f, 0.5f}};

// Truncates rather than rounds, so 0.5 gives 32767. NaN and negatives give 0, and the upper limit
// is tested before the cast.
inline unsigned short Level(float v)
{
    if (!(v >= 0.0f))
        return 0;
    const float x = v * 65535.0f;
    return x >= 65535.0f ? 65535 : static_cast<unsigned short>(static_cast<int>(x));
}

// Compares each pixel's colour direction with the anchors, sums the weighted closeness into sigma,
// then moves saturation by it and rebuilds the colour at the same hue. Spectrum adds the
// brightness step at compile time.
template <bool Spectrum>
void PaletteRows(TaskFuncParams tp)
{
    const Vars* v = static_cast<const Vars*>(tp.vars);
    float a[8][3];
    for (int k = 0; k < 8; ++k)
    {
        const float* c = kAnchors[k];
        // Unit length makes the comparison depend on colour direction and not on brightness; (1,
        // 1, 0.01) becomes roughly (0.707, 0.707, 0.007).
        const float n = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        for (int i = 0; i < 3; ++i)
            a[k][i] = c[i] / n;
    }
    const float* w = v->w;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(v->width) * 3;
        const unsigned short* src = v->src + row;
        unsigned short* dst = v->dst + row;
        for (int x = 0; x < v->width; ++x, src += 3, dst += 3)
        {
            const float r = src[0] * kInv65535, g = src[1] * kInv65535, b = src[2] * kInv65535;
            // The offset keeps len above zero for black and pulls very dark pixels towards the
            // grey direction.
            const float lr = r + 0.001f, lg = g + 0.001f, lb = b + 0.001f;
            const float len = std::sqrt(lr * lr + lg * lg + lb * lb);
            const float nr = lr / len, ng = lg / len, nb = lb / len;
            // Closeness is 1 for an equal direction and falls by a third of the summed
            // differences. Pure red against the green anchor gives about 0.33.
            float s[8];
            for (int k = 0; k < 8; ++k)
                s[k] = 1.0f - 0.3333f * (std::fabs(nr - a[k][0]) + std::fabs(ng - a[k][1]) + std::fabs(nb - a[k][2]));
            auto p12 = [](float t)
            {
                const float t2 = t * t;
                const float t6 = t2 * t2 * t2;
                return t6 * t6;
            };
            const float s0_2 = s[0] * s[0];
            const float s4_2 = s[4] * s[4];
            // The exponent sets how narrow an anchor's reach is: a closeness of 0.9 counts 0.81
            // when squared for blue but about 0.28 at the twelfth power.
            float sigma = w[0] * (s0_2 * s0_2);
            sigma += w[1] * p12(s[1]);
            sigma += w[2] * p12(s[2]);
            sigma += w[3] * (s[3] * s[3] * s[3]);
            sigma += w[4] * (s4_2 * s4_2 * s4_2 * s[4]);
            sigma += w[5] * (s[5] * s[5]);
            sigma += w[6] * p12(s[6]);
            sigma += w[7] * p12(s[7]);

            float V = r > g ? r : g;
            V = V > b ? V : b;
            float m = r < g ? r : g;
            m = m < b ? m : b;
            float delta = V - m;
            // Keeps grey pixels from dividing zero by zero; their hue becomes 0.
            if (!(delta > 0.0f))
                delta = 0.001f;
            float h, S;
            if (V <= 0.0f)
            {
                h = 0.0f;
                S = 0.0f;
                V = 0.0f;
            }
            else
            {
                S = delta / V;
                if (V == r)
                    h = (g - b) / delta;
                else if (V == g)
                    h = (b - r) / delta + 2.0f;
                else
                    h = (r - g) / delta + 4.0f;
                // Passes through degrees to wrap negative hues, then returns to units of 60
                // degrees, whose whole part is the sector.
                h *= 60.0f;
                if (h < 0.0f)
                    h += 360.0f;
                h /= 60.0f;
            }
            // The square root makes the shift small for weakly saturated pixels. With S = 0.25 and
            // sigma = 0.4 the result is 0.45, with sigma = -0.4 it is 0.05.
            float S2 = S + std::sqrt(S) * sigma;
            float oneMinus;
            if (S2 > 1.0f)
            {
                S2 = 1.0f;
                oneMinus = 0.0f;
            }
            else if (S2 < 0.001f)
            {
                S2 = 0.001f;
                oneMinus = 0.999f;
            }
            else
                oneMinus = 1.0f - S2;
            float V2 = V;
            if (Spectrum)
            {
                // A positive sigma darkens while it raises saturation: V = 0.6 with sigma = 0.4
                // gives 0.4. The floor keeps the brightness above zero, even for a black pixel.
                V2 = V - 0.5f * sigma;
                if (V2 > 1.0f)
                    V2 = 1.0f;
                else if (!(V2 >= 0.001f))
                    V2 = 0.001f;
            }
            const int i = static_cast<int>(std::floor(h));
            const float f = h - static_cast<float>(i);
            const float p = V2 * oneMinus, q = V2 * (1.0f - S2 * f), t = V2 * (1.0f - S2 * (1.0f - f));
            // Starts as the source colour, so a sector index outside 0..5 passes the pixel
            // through.
            float rgb[3] = {r, g, b};
            if (i >= 0 && i <= 5)
                MP::SectorRgb(i, V2, p, q, t, rgb);
            dst[0] = Level(rgb[0]);
            dst[1] = Level(rgb[1]);
            dst[2] = Level(rgb[2]);
        }
    }
}

void MP_Task_calcPixelColorPaletteReduced(TaskFuncParams tp)
{
    PaletteRows<false>(tp);
}

void MP_Task_calcPixelColorSpectrumReduced(TaskFuncParams tp)
{
    PaletteRows<true>(tp);
}

// Shared by both entry points; func alone selects the variant. Weights and pointers must be in
// place before the packs start, since the workers read them from TaskParamsV.
int Run(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, MP_Params* params, TaskFunc func)
{
    TaskParamsV.width = static_cast<int>(width);
    TaskParamsV.src = src;
    TaskParamsV.dst = dst;
    for (int k = 0; k < 8; ++k)
    {
        // A NaN weight would turn every pixel to NaN; it counts as the neutral middle.
        const float p = params->p[k][0];
        TaskParamsV.w[k] = std::isnan(p) ? 0.0f : 2.0f * p - 1.0f;
    }
    TaskParams.ptr_c = params;
    TaskParams.vars = &TaskParamsV;
    MP::RunPacksBalanced(func, TaskParams, static_cast<int>(height), 4);
    return 0;
}
} // namespace

int MP_calcPixelColorPalette(unsigned width, unsigned height, unsigned short* src, unsigned short* dst, unsigned,
                             unsigned, MP_Params* params)
{
    return Run(width, height, src, dst, params, MP_Task_calcPixelColorPaletteReduced);
}

// Takes the same eight sliders as the palette, but each also shifts brightness, in the opposite
// direction to saturation.
int MP_calcPixelColorSpectrum(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned, unsigned, MP_Params* params)
{
    return Run(width, height, src, dst, params, MP_Task_calcPixelColorSpectrumReduced);
}
