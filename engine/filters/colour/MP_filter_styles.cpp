// The photo styles: fixed recipes of other filters run one after another on a working image, plus the
// colour map of Indian Summer, the only pixels a style computes itself.
#include "filters/colour/MP_filter_styles.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_kernels.h"

namespace MP
{
namespace
{
// One pointer serves all chains in the program. While it is null, as at start-up, step and
// indianSummerMap report nothing.
CompositeStepRecorder g_recorder = nullptr;
} // namespace

void SetCompositeStepRecorder(CompositeStepRecorder recorder)
{
    g_recorder = recorder;
}

// The points go into the row as x, y pairs from column 0, so y2 lands in column 5. A slider value
// kept in the same row is overwritten, which is why the recipes must fill rows in the right order.
void SetSplineRow(MP_Params* block, int row, float y0, float y1, float y2, float y3, float y4, float y5)
{
    const float pts[12] = {0.0f, y0, 0.2f, y1, 0.4f, y2, 0.6f, y3, 0.8f, y4, 1.0f, y5};
    std::memcpy(block->p[row], pts, sizeof(pts));
}

// Keeps only the pointer to src, so the source must outlive the chain, while the working image is
// owned here and laid out in the destination format.
CompositeChain::CompositeChain(unsigned width, unsigned height, unsigned short* src, unsigned srcPixelBytes,
                               unsigned dstPixelBytes, const MP_Params* params, int styleSteps)
    : width_(width), height_(height), src_(src), srcPixelBytes_(srcPixelBytes), dstPixelBytes_(dstPixelBytes)
{
    // Widening before the multiplication keeps the product out of 32-bit arithmetic: 70000 x 70000
    // pixels would not fit in an unsigned.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    work_ = static_cast<unsigned short*>(FilterMalloc(pixels * dstPixelBytes));
    // Leaving here means block_ has not received the parameters and the progress share is
    // undivided, so callers test ok() before they use block().
    if (!work_)
        return;
    // The working image starts as the picture itself, so a step that gives up without writing leaves a
    // whole image behind, never uninitialised memory.
    if (srcPixelBytes == dstPixelBytes)
        std::memcpy(work_, src, pixels * dstPixelBytes);
    else
    {
        // Channels that the source lacks stay 0, for instance the fourth one when 6-byte pixels go
        // into 8-byte pixels.
        std::memset(work_, 0, pixels * dstPixelBytes);
        // Samples are 16 bits wide, so half the byte count is the samples per pixel. With 6 and 8
        // bytes, si is 3, di is 4 and n is 3.
        const size_t si = srcPixelBytes / 2, di = dstPixelBytes / 2, n = si < di ? si : di;
        for (size_t i = 0; i < pixels; ++i)
            for (size_t c = 0; c < n; ++c)
                work_[i * di + c] = src[i * si + c];
    }
    // The recipes overwrite rows from step to step. Working on a copy leaves the caller's sliders
    // intact.
    std::memcpy(&block_, params, sizeof(MP_Params));
    if (styleSteps > 0)
    {
        style_ = true;
        // Each step gets an equal slice: a share of 0.5 over 10 steps becomes 0.05. styleSteps
        // must therefore match the number of step, indianSummerMap and skip calls in the recipe.
        _progressdelta /= static_cast<float>(styleSteps);
    }
}

// A null work_ from a failed allocation is fine here, since free ignores null.
CompositeChain::~CompositeChain()
{
    std::free(work_);
}

void CompositeChain::window(float radius)
{
    // The cast drops the fraction: a radius of 25 with a scaling factor of 0.5 and a multiplier of
    // 1 gives 12. The table lives in block_, so it also serves later steps until the next call.
    const int r = static_cast<int>(radius * block_.previewscalingfactor * block_.unit_kernel_multiplier);
    MP_setKernelSuperquadricTable(r, &block_);
}

// Chains built with styleSteps 0 leave the progress start alone.
void CompositeChain::advance()
{
    if (style_)
        _progressstart += _progressdelta;
}

// Parameters travel only through block_, so a recipe must have written the rows the kernel reads
// before it calls this.
void CompositeChain::step(const char* name, MP_KernelFunction* fn)
{
    if (failed_)
        return;
    // Reported before the kernel runs, so a step that then fails is recorded too.
    if (g_recorder)
        g_recorder(name, &block_);
    // The pixel size has to switch together with the pointer: the source has its own layout, the
    // working image already has that of the destination.
    unsigned short* in = first_ ? src_ : work_;
    const unsigned inBytes = first_ ? srcPixelBytes_ : dstPixelBytes_;
    first_ = false;
    if (fn(width_, height_, in, work_, inBytes, dstPixelBytes_, &block_) != 0)
    {
        // The flag is never cleared, so one failure makes finish return -1, and the progress does
        // not move on for the failed step.
        failed_ = true;
        return;
    }
    advance();
}

// Reads src_ whatever ran before and writes over work_, so it would discard the result of an
// earlier step. It has no failure result, hence no change to failed_.
void CompositeChain::indianSummerMap(float intensity, float saturationShift, float valueShift)
{
    if (failed_)
        return;
    if (g_recorder)
        g_recorder("MP_TaskMap_calcPixelStyleIndianSummer", &block_);
    MP_TaskMap_calcPixelStyleIndianSummer(static_cast<int>(width_), static_cast<int>(height_), src_, work_,
                                          intensity, saturationShift, valueShift,
                                          static_cast<int>(srcPixelBytes_), static_cast<int>(dstPixelBytes_));
    // Without this the next step would read the source again and the colour map would be lost.
    first_ = false;
    advance();
}

// Keeps the number of progress slices equal to styleSteps when a recipe leaves a step out. first_
// stays as it is, so a step after a skipped first one would still read the source.
void CompositeChain::skip()
{
    if (!failed_)
        advance();
}

// The steps write to work_ only, and this copy is the chain's single write to dst. A failed run
// therefore leaves dst as it was, and src and dst may be the same buffer.
int CompositeChain::finish(unsigned short* dst)
{
    if (failed_)
        return -1;
    // After a cancel the working image is incomplete: dst keeps its input.
    if (MP_UI_GetIsCalculatingCancelRequest() == 0)
        std::memcpy(dst, work_, static_cast<size_t>(width_) * height_ * dstPixelBytes_);
    return 0;
}
} // namespace MP

using MP::CompositeChain;
using MP::SetSplineRow;

// Converts each pixel to hue, saturation and value, moves hues from 50 up to 130 degrees
// downwards, and converts back. Only the first three channels of dst are written, so a fourth
// keeps what was there.
void MP_TaskMap_calcPixelStyleIndianSummer(int width, int height, unsigned short* src, unsigned short* dst,
                                           float intensity, float saturationShift, float valueShift,
                                           int srcPixelBytes, int dstPixelBytes)
{
    // A negative size would turn into a huge unsigned pixel count below.
    if (width <= 0 || height <= 0)
        return;
    const size_t si = static_cast<size_t>(srcPixelBytes / 2), di = static_cast<size_t>(dstPixelBytes / 2);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < pixels; ++i)
    {
        const unsigned short* s = src + i * si;
        unsigned short* d = dst + i * di;
        // The samples are taken before anything is written, so src and dst may also be the same
        // image.
        const unsigned short R = s[0], G = s[1], B = s[2];
        const float r = R * MP::kInv65535, g = G * MP::kInv65535, b = B * MP::kInv65535;
        float v = std::fmax(r, std::fmax(g, b));
        // Pixels whose largest channel is blue are kept, which leaves only red and green maxima
        // for the hue formula. The lower limit on v keeps the division c / v away from zero.
        bool keep = b >= v || v < 0.001f;
        // Near-greys have no dependable hue: 0.50, 0.47, 0.46 is kept because all three
        // differences are below 0.05.
        if (!keep)
            keep = std::fabs(r - g) < 0.05f && std::fabs(r - b) < 0.05f && std::fabs(g - b) < 0.05f;
        float out[3] = {0.0f, 0.0f, 0.0f};
        if (!keep)
        {
            float c = v - std::fmin(r, std::fmin(g, b));
            if (!(c > 0.0f))
                c = 0.001f;
            // From here to the end of the block s is the saturation and hides the sample pointer
            // of the same name.
            float s = c / v;
            // Hue in sixths of a turn: red as maximum gives -1 to 1, green gives 1 to 3. For 0.6,
            // 0.8, 0.2 the chroma is 0.6 and k is -0.4 / 0.6 + 2 = 1.33, so h is 80 degrees.
            const float k = (r == v) ? (g - b) / c : (b - r) / c + 2.0f;
            float h = 60.0f * k;
            // Happens when red is the maximum and blue exceeds green: -20 becomes 340.
            if (h < 0.0f)
                h += 360.0f;
            // Colours outside this band go through the back conversion with h, s and v unchanged.
            if (s > 0.1f && h >= 50.0f && h < 130.0f)
            {
                float shift = intensity * h;
                // Fades the shift in from the lower edge, so hues just above 50 do not jump: the
                // factor is 0 at 50, 0.5 at 62.5 and 1 at 75.
                if (h < 75.0f)
                    shift *= 1.0f + (75.0f - h) / -25.0f;
                // Bright pixels turn less, and v = 1 not at all. With h = 80, v = 0.8 and
                // intensity 0.5 the shift is 40 * 0.447 = 17.9, giving about 62. This must use v
                // before valueShift is added.
                h = h - shift * std::sqrt(1.0f - v);
                if (h < 0.0f)
                    h += 360.0f;
                else if (h >= 360.0f)
                    h -= 360.0f;
                v = v + valueShift;
                // A value that is not a number passes both comparisons and is caught by the test
                // of v further down.
                v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
                s = s + saturationShift;
                if (s > 1.0f)
                    s = 1.0f;
                if (s < 0.001f)
                    s = 0.001f;
            }
            const float h6 = h * 0.016666666f;
            // A shift far outside the slider range (or not a number) can leave the hue beyond one turn:
            // such a pixel keeps its values rather than landing in an undefined sector.
            if (!(h6 >= 0.0f && h6 < 6.0f) || !(v >= 0.0f) || !(s >= 0.0f))
                keep = true;
            else
            {
                // The whole part selects one of six sectors, the fraction the position inside it.
                // For h = 80, s = 0.75, v = 0.8 this gives sector 1 and f = 0.33, so p is 0.2 and
                // q is 0.6, the blue and red of the example above.
                const float n = std::floor(h6);
                const float f = h6 - n;
                const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - (1.0f - f) * s);
                MP::SectorRgb(static_cast<int>(n), v, p, q, t, out);
            }
        }
        // Tested again because the conversion itself can set keep. Kept pixels are copied as
        // integers and so avoid any rounding.
        if (keep)
        {
            d[0] = R;
            d[1] = G;
            d[2] = B;
        }
        else
        {
            d[0] = MP::ToSample(out[0]);
            d[1] = MP::ToSample(out[1]);
            d[2] = MP::ToSample(out[2]);
        }
    }
}

namespace
{
// Named masks of the recipes.
void Flat(MP_Params* b, int row)
{
    SetSplineRow(b, row, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}
// Zero at both ends and full between 0.4 and 0.6, so the effect fades out towards black and white.
void MidTone(MP_Params* b, int row)
{
    SetSplineRow(b, row, 0.0f, 0.8f, 1.0f, 1.0f, 0.8f, 0.0f);
}

// Builds the recorded name from the function itself, so the two cannot drift apart.
#define STEP(chain, kernel) (chain).step(#kernel, kernel)

// The caller sets the mask in row 2 first. Where a window is given in this file it is 500 times
// the radius slider (0.1 with 50, 1.0 with 500), so change both together. A window of 0 keeps the
// table already in the block.
void LocalContrastStep(CompositeChain& c, float radiusSlider, float strength, float window)
{
    MP_Params& b = c.block();
    b.p[0][0] = radiusSlider;
    b.p[1][0] = strength;
    if (window > 0.0f)
        c.window(window);
    STEP(c, MP_calcPixelLocalContrast);
}

void DynamicLuminanceStep(CompositeChain& c, float brightness)
{
    c.block().p[0][0] = brightness;
    // Row 1 may still hold a strength or colour setting from an earlier step.
    c.block().p[1][0] = 0.0f;
    STEP(c, MP_calcPixelDynamicLuminance);
}

// Sets its own mask in row 2 and runs even for a grain of 0, so the recipes using it have a fixed
// step count.
void GrainStep(CompositeChain& c, float grain)
{
    c.block().p[0][0] = grain;
    c.block().p[1][0] = 0.1f;
    MidTone(&c.block(), 2);
    STEP(c, MP_calcPixelAddGrain);
}

void LightShadowStep(CompositeChain& c, float highlights, float shadows)
{
    MP_Params& b = c.block();
    b.p[0][0] = 1.0f;
    b.p[1][0] = 0.0f;
    b.p[2][0] = highlights;
    b.p[3][0] = shadows;
    STEP(c, MP_calcPixelLightShadow);
}

void BasicToolsStep(CompositeChain& c, float brightness, float contrast, float gamma, bool midToneMask)
{
    MP_Params& b = c.block();
    b.p[0][0] = brightness;
    b.p[1][0] = contrast;
    b.p[2][0] = gamma;
    if (midToneMask)
        MidTone(&b, 3);
    else
        Flat(&b, 3);
    STEP(c, MP_calcPixelBasicTools);
}

// The position pair goes into row 3 here, but into row 2 in FocusStep and row 4 for the chromatic
// move, so it is written anew for each kernel.
void CenterLightStep(CompositeChain& c, float centre, float borders, float zx, float zy)
{
    MP_Params& b = c.block();
    b.p[0][0] = centre;
    b.p[1][0] = borders;
    b.p[2][0] = 1.0f;
    b.p[3][0] = zx;
    b.p[3][1] = zy;
    STEP(c, MP_calcPixelCenterLight);
}

void FocusStep(CompositeChain& c, float blur, float zx, float zy)
{
    MP_Params& b = c.block();
    b.p[0][0] = blur;
    b.p[1][0] = 0.7f;
    b.p[2][0] = zx;
    b.p[2][1] = zy;
    STEP(c, MP_calcPixelFocus);
}

// The caller puts the curve into row 3 beforehand. The window table set here stays in force for
// the steps that follow.
void BloomStep(CompositeChain& c, float radiusSlider, float strength, float temperature, float window)
{
    MP_Params& b = c.block();
    b.p[0][0] = radiusSlider;
    b.p[1][0] = strength;
    b.p[2][0] = temperature;
    c.window(window);
    STEP(c, MP_calcPixelImageBloom);
}

// Fills only columns 2 to 4 of row 1. The curve in row 0 must be set by the caller, after any step
// that stored a slider in p[0][0].
void SepiaStep(CompositeChain& c, float r, float g, float bl)
{
    MP_Params& b = c.block();
    b.p[1][2] = r;
    b.p[1][3] = g;
    b.p[1][4] = bl;
    STEP(c, MP_calcPixelSepia);
}

// Steps 1 to 10 of Low-Key and High-Key: they differ in the curve and the mask of the large windows.
void KeySteps(CompositeChain& c, float D, float F, float G, const float curve[6], const float mask[6])
{
    // Both styles rely on exactly ten steps here: one colour step, one local contrast, three pairs
    // in the loop, another local contrast and the black-and-white step.
    MP_Params& b = c.block();
    b.p[0][0] = 0.5f * F;
    Flat(&b, 1);
    STEP(c, MP_calcPixelColorIntensity);

    Flat(&b, 2);
    LocalContrastStep(c, 0.05f, 0.25f - 0.2f * G, 25.0f);
    // The two arrays are read in pairs and keep the ratio of 500 between window and slider.
    const float radius[3] = {0.1f, 0.2f, 0.3f};
    const float window[3] = {50.0f, 100.0f, 150.0f};
    for (int k = 0; k < 3; ++k)
    {
        SetSplineRow(&b, 2, mask[0], mask[1], mask[2], mask[3], mask[4], mask[5]);
        LocalContrastStep(c, radius[k], 0.25f + 0.5f * D, window[k]);
        // Must be rewritten in each round, because LocalContrastStep stores its radius in p[0][0],
        // the x of the curve's first point.
        SetSplineRow(&b, 0, curve[0], curve[1], curve[2], curve[3], curve[4], curve[5]);
        STEP(c, MP_calcPixelGradationLagrange);
    }
    Flat(&b, 2);
    LocalContrastStep(c, 0.1f, 0.25f - 0.2f * G, 50.0f);
    b.p[0][0] = 0.0f;
    STEP(c, MP_calcPixelWeighedBW);
}
} // namespace

int MP_calcPixelStyleLowKey(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], D = params->p[1][0], F = params->p[2][0], G = params->p[3][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 10);
    if (!c.ok())
        return -1;
    // At I = 0 this is the straight diagonal. At I = 1 the inner points drop to 0.07, 0.18, 0.36
    // and 0.72, which darkens the picture while black and white stay fixed.
    const float curve[6] = {0.0f, 0.2f - 0.13f * I, 0.4f - 0.22f * I, 0.6f - 0.24f * I, 0.8f - 0.08f * I, 1.0f};
    // The weight peaks at 0.2, so the large windows act mainly on dark tones.
    const float mask[6] = {0.0f, 1.0f, 0.35f, 0.1f, 0.05f, 0.0f};
    KeySteps(c, D, F, G, curve, mask);
    return c.finish(dst);
}

int MP_calcPixelStyleHighKey(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                             unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], D = params->p[1][0], F = params->p[2][0], G = params->p[3][0],
                L = params->p[4][0];
    // Ten shared steps plus the tint at the end.
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 11);
    if (!c.ok())
        return -1;
    // The counterpart that brightens: at I = 1 the inner points rise to 0.28, 0.64, 0.82 and 0.93.
    const float curve[6] = {0.0f, 0.2f + 0.08f * I, 0.4f + 0.24f * I, 0.6f + 0.22f * I, 0.8f + 0.13f * I, 1.0f};
    // The peak lies at 0.8, in the bright tones.
    const float mask[6] = {0.0f, 0.1f, 0.25f, 0.65f, 1.0f, 0.0f};
    KeySteps(c, D, F, G, curve, mask);
    c.block().p[0][0] = 0.5f * L;
    Flat(&c.block(), 1);
    STEP(c, MP_calcPixelColorTint);
    return c.finish(dst);
}

int MP_calcPixelStyleCross(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float cr = params->p[0][0], cg = params->p[1][0], cb = params->p[2][0], B = params->p[3][0],
                K = params->p[4][0], V = params->p[5][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 4);
    if (!c.ok())
        return -1;
    const float aR = cr - 0.5f, aG = cg - 0.5f, aB = cb - 0.5f;
    // Each channel loses a quarter of the other two offsets. With red at 1 and the others at 0.5
    // the tilts are 0.5, -0.125 and -0.125.
    const float tilt[3] = {aR - 0.25f * (aG + aB), aG - 0.25f * (aB + aR), aB - 0.25f * (aR + aG)};
    MP_Params& b = c.block();
    for (int ch = 0; ch < 3; ++ch)
    {
        const float l = tilt[ch];
        // A positive tilt lifts the dark points and lowers the bright ones: 0.5 gives 0.2975,
        // 0.4475, 0.5525 and 0.7025. A negative tilt does the reverse, and 0 leaves the diagonal.
        SetSplineRow(&b, ch, 0.0f, 0.2f + 0.195f * l, 0.4f + 0.095f * l, 0.6f - 0.095f * l, 0.8f - 0.195f * l,
                     1.0f);
    }
    STEP(c, MP_calcPixelColorGradation);
    DynamicLuminanceStep(c, B);
    GrainStep(c, K);
    b.p[0][0] = 0.75f;
    b.p[1][0] = 0.05f;
    for (int row = 2; row <= 5; ++row)
        b.p[row][0] = V;
    Flat(&b, 6);
    STEP(c, MP_calcPixelSoftBorderlight);
    return c.finish(dst);
}

int MP_calcPixelStyleIndianSummer(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                  unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], S = params->p[2][0], K = params->p[3][0],
                W = params->p[4][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 3);
    if (!c.ok())
        return -1;
    // Centres both sliders: 0 gives -0.2, 0.5 gives no change and 1 gives 0.2.
    c.indianSummerMap(I, 0.2f * (2.0f * S - 1.0f), 0.2f * (2.0f * B - 1.0f));
    MP_Params& b = c.block();
    // The skip in the other branch uses up the slice, so the progress covers three steps either
    // way.
    if (W > 0.001f)
    {
        SetSplineRow(&b, 3, 0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f);
        BloomStep(c, 0.05f, 0.75f * W, 0.348148f, 25.0f);
    }
    else
        c.skip();
    if (K > 0.001f)
    {
        b.p[0][0] = K;
        b.p[1][0] = 0.1f;
        // Unlike the mask of GrainStep this one ends at 0.3 instead of 0, so some grain remains in
        // the deepest and brightest tones.
        SetSplineRow(&b, 2, 0.3f, 0.8f, 1.0f, 1.0f, 0.8f, 0.3f);
        STEP(c, MP_calcPixelAddGrain);
    }
    else
        c.skip();
    return c.finish(dst);
}

int MP_calcPixelStyleInfrared(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                              unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], K = params->p[2][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 6);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    Flat(&b, 2);
    LocalContrastStep(c, 0.1f, 0.25f - 0.25f * I, 50.0f);
    DynamicLuminanceStep(c, B);
    // The colour filter runs twice with different settings, so all three rows are written before
    // each run.
    b.p[0][0] = 0.0f;
    b.p[1][0] = 0.5f * I;
    b.p[2][0] = 0.0f;
    STEP(c, MP_calcPixelColorFilter);
    b.p[0][0] = 0.291f;
    b.p[1][0] = 0.95f * I;
    b.p[2][0] = 1.0f;
    STEP(c, MP_calcPixelColorFilter);
    SetSplineRow(&b, 3, 0.0f, 0.6f, 1.0f, 1.0f, 0.6f, 0.0f);
    BloomStep(c, 0.1f, 0.3f * I, 0.348148f, 50.0f);
    GrainStep(c, K);
    return c.finish(dst);
}

int MP_calcPixelStyleLithPrint(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                               unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], K = params->p[2][0];
    // Taken from the caller's block, since row 3 of the private block later holds the bloom curve.
    const float cR = params->p[3][2], cG = params->p[3][3], cB = params->p[3][4];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 7);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    // At I = 1 the points are 0.02, 0.28, 0.65 and 0.9: dark tones sink and bright ones rise.
    SetSplineRow(&b, 0, 0.0f, 0.2f - 0.18f * I, 0.4f - 0.12f * I, 0.6f + 0.05f * I, 0.8f + 0.1f * I, 1.0f);
    STEP(c, MP_calcPixelGradationLagrange);
    MidTone(&b, 2);
    LocalContrastStep(c, 0.1f, 0.25f - 0.25f * I, 50.0f);
    MidTone(&b, 2);
    LocalContrastStep(c, 1.0f, 0.25f + 0.5f * I, 500.0f);
    // Needed after the local contrast, which left its radius in the first column of row 0.
    Flat(&b, 0);
    SepiaStep(c, cR, cG, cB);
    // Weights stay at 0.1 or less up to 0.4 and then climb, so the bloom comes mostly from bright
    // tones.
    SetSplineRow(&b, 3, 0.0f, 0.04f, 0.1f, 0.6f, 0.8f, 1.0f);
    BloomStep(c, 0.15f, I, 0.353852f, 75.0f);
    DynamicLuminanceStep(c, B);
    GrainStep(c, K);
    return c.finish(dst);
}

int MP_calcPixelStyleButtercream(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                                 unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], K = params->p[2][0];
    const float cR = params->p[3][2], cG = params->p[3][3], cB = params->p[3][4];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 7);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    LightShadowStep(c, 0.5f - 0.25f * I, 0.5f + 0.25f * I);
    b.p[0][0] = 0.8f * I;
    // The same three columns are overwritten by the sepia step below, so the mix has to run first.
    b.p[1][2] = cR;
    b.p[1][3] = cG;
    b.p[1][4] = cB;
    STEP(c, MP_calcPixelColorMix);
    // Falls from 1 at black to 0 at white, which confines the sepia colour mainly to the shadows.
    SetSplineRow(&b, 0, 1.0f, 0.8f, 0.2f, 0.04f, 0.02f, 0.0f);
    SepiaStep(c, 0.1f, 0.1f, 0.8f);
    // The radius equals the style's registered size: the window table stays as received.
    MidTone(&b, 2);
    LocalContrastStep(c, 0.1f, 0.25f - 0.25f * I, 0.0f);
    BasicToolsStep(c, 0.5f, 0.5f, 0.5f + 0.25f * I, false);
    DynamicLuminanceStep(c, B);
    GrainStep(c, K);
    return c.finish(dst);
}

int MP_calcPixelStyleHolga(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], K = params->p[2][0];
    const float zx = params->p[3][0], zy = params->p[3][1];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 6);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    b.p[0][0] = 1.0f;
    b.p[1][0] = 1.0f;
    b.p[2][0] = 0.0f;
    b.p[3][0] = 0.0f;
    // Row 4 holds the position for this kernel only; the focus and centre light steps store it in
    // their own rows.
    b.p[4][0] = zx;
    b.p[4][1] = zy;
    STEP(c, MP_calcPixelChromaticMove);
    FocusStep(c, 0.16f, zx, zy);
    LightShadowStep(c, 0.5f - 0.3f * I, 0.5f + 0.25f * I);
    CenterLightStep(c, 0.5f + 0.25f * I, 0.5f - 0.4f * I, zx, zy);
    DynamicLuminanceStep(c, B);
    GrainStep(c, K);
    return c.finish(dst);
}

int MP_calcPixelStyleOrton(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                           unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], K = params->p[2][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 6);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    BasicToolsStep(c, 0.5f, 0.5f, 0.5f + 0.1f * I, true);
    b.p[0][0] = 0.2f;
    b.p[1][0] = 0.5f;
    MidTone(&b, 2);
    STEP(c, MP_calcPixelImageSmooth);
    MidTone(&b, 2);
    // A window of 0 leaves the table as it came with the caller's parameters, and no earlier step
    // in this recipe refills it.
    LocalContrastStep(c, 0.2f, 0.25f + 0.5f * I, 0.0f);
    b.p[0][0] = 0.5f;
    b.p[1][0] = I;
    // Lopsided on purpose of the numbers: 0.8 at the dark point 0.2 but 0.5 at 0.8, so bright
    // tones are affected less.
    SetSplineRow(&b, 2, 0.0f, 0.8f, 1.0f, 0.9f, 0.5f, 0.0f);
    STEP(c, MP_calcPixelSoftRGBContrast);
    DynamicLuminanceStep(c, B);
    GrainStep(c, K);
    return c.finish(dst);
}

int MP_calcPixelStyleLomo(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                          unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], K = params->p[2][0];
    const float zx = params->p[3][0], zy = params->p[3][1];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 7);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    CenterLightStep(c, 0.5f + 0.15f * I, 0.5f - 0.5f * I, zx, zy);
    BasicToolsStep(c, 0.5f - 0.05f * I, 0.5f + 0.25f * I, 0.5f, true);
    FocusStep(c, 0.2f, zx, zy);
    // At I = 1 the three gammas are 0.65, 0.6 and 0.425; at I = 0 all are 0.5.
    b.p[0][0] = 0.5f + 0.15f * I;
    b.p[1][0] = 0.5f + 0.1f * I;
    b.p[2][0] = 0.5f - 0.075f * I;
    STEP(c, MP_calcPixelGammaColor);
    SetSplineRow(&b, 0, 0.0f, 0.2f + 0.04f * I, 0.4f + 0.03f * I, 0.6f, 0.8f, 1.0f);
    STEP(c, MP_calcPixelGradationLagrange);
    DynamicLuminanceStep(c, B);
    GrainStep(c, K);
    return c.finish(dst);
}

int MP_calcPixelStyleDragan(unsigned width, unsigned height, unsigned short* src, unsigned short* dst,
                            unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params)
{
    const float I = params->p[0][0], B = params->p[1][0], D = params->p[2][0], F = params->p[3][0];
    CompositeChain c(width, height, src, srcPixelBytes, dstPixelBytes, params, 9);
    if (!c.ok())
        return -1;
    MP_Params& b = c.block();
    b.p[0][0] = 0.3f * I;
    // Inverted, so a higher F gives a lower value in this row.
    b.p[1][0] = 1.0f - F;
    MidTone(&b, 2);
    STEP(c, MP_calcPixelBleachBypass);
    Flat(&b, 2);
    LocalContrastStep(c, 0.1f, 0.25f - 0.125f * I, 50.0f);
    b.p[0][0] = 0.1f;
    b.p[1][0] = 0.1f * I + 0.5f * D;
    b.p[2][0] = I;
    Flat(&b, 3);
    // The kernel is called directly here, so the table for its radius slider of 0.1 has to be
    // chosen here as well.
    c.window(50.0f);
    STEP(c, MP_calcPixelEnhance);
    MidTone(&b, 2);
    LocalContrastStep(c, 0.3f, 0.25f + 0.5f * I, 150.0f);
    MidTone(&b, 2);
    LocalContrastStep(c, 1.0f, 0.25f + 0.5f * I, 500.0f);
    // Sharpens, averages, then sharpens again, all at strength I. These three steps are part of
    // the nine announced to the chain.
    for (int k = 0; k < 3; ++k)
    {
        b.p[0][0] = I;
        Flat(&b, 1);
        if (k == 1)
            STEP(c, MP_calcPixelDeNoiseAverage);
        else
            STEP(c, MP_calcPixelSharpen);
    }
    DynamicLuminanceStep(c, B);
    return c.finish(dst);
}
