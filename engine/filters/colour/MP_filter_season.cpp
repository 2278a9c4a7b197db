// Season and polarising filter: two composites that chain colour and exposure filters on a working
// image. Unlike the photo styles they leave the progress range as the dispatcher set it.
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "filters/colour/MP_filter_styles.h"
#include "kernels/MP_kernels.h"
#include "views/MP_stats.h"

using MP::CompositeChain;
using MP::SetSplineRow;

namespace
{
// Five anchors over the year (1 January, about April, July, October, 31 December) for the eight palette
// weights, the temperature position and the highlight adjustment.
constexpr float kSeason[10][5] = {
    {0.25f, 0.5f, 0.5f, 0.95f, 0.25f},   {0.28f, 0.55f, 0.57f, 0.92f, 0.28f}, {0.3f, 0.8f, 0.62f, 0.8f, 0.3f},
    {0.4f, 0.85f, 0.58f, 0.65f, 0.4f},   {0.5f, 0.55f, 0.5f, 0.43f, 0.5f},    {0.5f, 0.5f, 0.5f, 0.42f, 0.5f},
    {0.46f, 0.5f, 0.5f, 0.47f, 0.46f}, {0.4f, 0.5f, 0.5f, 0.5f, 0.4f},     {0.28f, 0.4f, 0.5f, 0.39f, 0.28f},
    {0.1f, 0.45f, 0.5f, 0.25f, 0.1f}};
} // namespace

namespace MP
{
void SeasonRows(float day, float rows[10])
{
    // The day indexes the anchor table: limited to 0..1 (not a number counts as 0) so x stays below 4.
    const float x = 4.0f * Slider(day) * 0.9999f;
    const int i = static_cast<int>(x);
    const float e = x - static_cast<float>(i);
    for (int k = 0; k < 10; ++k)
        rows[k] = (1.0f - e) * kSeason[k][i] + e * kSeason[k][i + 1];
}
} // namespace MP

int MP_calcPixelYeartime(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                         unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    float rows[10];
    MP::SeasonRows(params->p[0][0], rows);
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 0);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    for (int k = 0; k < 8; ++k)
        b.p[k][0] = rows[k];
    c.step("MP_calcPixelColorPalette", MP_calcPixelColorPalette);
    b.p[0][0] = rows[8];
    SetSplineRow(&b, 1, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    c.step("MP_calcPixelColorTemperature", MP_calcPixelColorTemperature);
    b.p[0][0] = 1.0f;
    b.p[1][0] = 0.0f;
    b.p[2][0] = rows[9];
    b.p[3][0] = 0.5f;
    c.step("MP_calcPixelLightShadow", MP_calcPixelLightShadow);
    return c.finish(dst);
}

int MP_calcPixelPolfilter(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                          unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float D = params->p[0][0], L = params->p[1][0], F = params->p[2][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 0);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    b.p[0][0] = 1.0f;
    b.p[1][0] = 0.75f * D + 0.25f;
    SetSplineRow(&b, 2, 0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f);
    c.step("MP_calcPixelLocalContrast", MP_calcPixelLocalContrast);
    // Soft contrast works on its destination and ignores its source: it continues from the local contrast.
    b.p[0][0] = 1.0f;
    b.p[1][0] = 0.5f - 0.15f * D;
    SetSplineRow(&b, 2, 0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f);
    c.step("MP_calcPixelSoftContrast", MP_calcPixelSoftContrast);
    b.p[0][0] = 1.0f;
    b.p[1][0] = 0.0f;
    b.p[2][0] = L;
    b.p[3][0] = 0.5f;
    c.step("MP_calcPixelLightShadow", MP_calcPixelLightShadow);
    b.p[0][0] = F;
    b.p[1][0] = 0.5f;
    c.step("MP_calcPixelColorLightShadow", MP_calcPixelColorLightShadow);
    const float k = 1.0f - 0.4f * L;
    SetSplineRow(&b, 0, 0.0f, 0.2f * k, 0.4f * k, 0.6f * k, 0.8f * k, 1.0f);
    c.step("MP_calcPixelGradationLagrange", MP_calcPixelGradationLagrange);
    if (c.ok())
        MP_UI_GetMinMaxLuminance(c.work(), &b.lummin, &b.lummax, static_cast<float>(width),
                                 static_cast<float>(height));
    c.step("MP_calcPixelautomaticbwpoint", MP_calcPixelautomaticbwpoint);
    return c.finish(dst);
}
