// Whole-image channel operations on RGB16 buffers (grey conversions, colour map, signed difference,
// luminance-transfer blends, the colour-filter grey conversion, luminance weights from an image) and
// the calibration of astronomical-style exposures with a flat frame (vignetting, dust) or a dark frame
// (hot pixels). Every entry point fills this file's record, runs its row slices on the pool and waits.
#include "filters/colour/MP_channelops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_stats.h"

namespace
{
using MP::kInv65535;

// Number of rows in the sums table of the record, so a slice index of the luminance-weight task
// must stay below it; the entry point caps its slice count with this value.
constexpr int kMaxLumSlices = 64;

// The one parameter block handed to the tasks. Its fields are shared between unrelated operations
// and are not reset between calls, so an entry point must set each field its task reads before it
// starts the slices.
struct TaskParamsV
{
    int width = 0;
    int height = 0;
    uint16_t* image = nullptr;       // the image worked on in place (or the target)
    const uint16_t* other = nullptr; // difference: the other image; blends and grey: the source; flat frames
    float amount = 0.0f;
    float wR = 0.0f, wG = 0.0f, wB = 0.0f;
    float average = 0.0f;              // flat frame: mean luminance of the flat frame
    float averageRGB[3] = {};          // coloured flat frame: its channel means
    // Each slice writes its own row only, so the workers need no lock and the caller can add the
    // rows up after the wait.
    float sums[kMaxLumSlices][4] = {}; // luminance weights: per-slice sums of a, aR, aG, aB
    // Dark frame.
    const uint16_t* dark = nullptr;
    // One entry per pixel, not per sample: bits 0 to 2 mark a hot red, green or blue sample of the
    // pixel itself, bits 4 to 6 mark a pixel that needs repair.
    uint16_t* flags = nullptr;
    const uint16_t* in = nullptr;
    uint16_t* out = nullptr;
    int sigma = 0;
    int radius = 0;
    int32_t lum14[3] = {};       // trunc(w x 16384) for red, green, blue
    int32_t reciprocal[10] = {}; // trunc(16384 / n)
};
// A single static instance, which is why an entry point holds the engine lock from its first write
// here until its slices are done.
TaskParamsV TaskParams;

// Float back to 16 bits: 65535 above 1, trunc(v x 65535) else; negative values and NaN give 0.
inline uint16_t Store(float v)
{
    // The range is tested before the cast because converting a float outside the target range is
    // undefined.
    if (v > 1.0f)
        return 65535;
    if (v > 0.0f)
        return static_cast<uint16_t>(static_cast<int>(v * 65535.0f));
    return 0;
}

// Takes a value already on the 0 to 65535 scale, unlike Store, which takes 0 to 1. The negated
// comparison sends NaN to 0 together with zero and negative values.
inline uint16_t ClampSample(float g)
{
    if (!(g > 0.0f))
        return 0;
    return g > 65535.0f ? 65535 : static_cast<uint16_t>(static_cast<int>(g));
}

inline size_t RowStart(const TaskParamsV& v, int y)
{
    // Index of a row's first sample, three samples per pixel. The product is formed in size_t
    // because a 30000 x 30000 image already has 2.7 billion samples, more than an int holds.
    return static_cast<size_t>(y) * static_cast<size_t>(v.width) * 3;
}

// Calls f with the record and the index of each pixel's red sample for the rows y_start up to but
// not including y_end. Slices with separate row ranges touch separate pixels, so an in-place f
// that stays within its own pixel needs no locking.
template <class F> void ForPixels(const TaskFuncParams& tp, F f)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const size_t first = RowStart(v, tp.y_start);
    const size_t end = RowStart(v, tp.y_end);
    for (size_t i = first; i < end; i += 3)
        f(v, i);
}

bool Valid(const void* image, int width, int height)
{
    return image && width >= 1 && height >= 1;
}

// Fills the shared record's size and image and runs the task on row slices, under the engine lock.
void RunRows(TaskFunc task, uint16_t* image, int width, int height)
{
    // Only size and image are set here; the caller must have stored the other fields its task
    // reads beforehand.
    TaskParamsV& v = TaskParams;
    v.width = width;
    v.height = height;
    v.image = image;
    TaskFuncParams tp;
    tp.vars = &v;
    MP::RunRowSlices(task, tp, height);
}

// ---- luminance-transfer blends -----------------------------------------------------------------------

inline void Normalised(const uint16_t* p, float c[3])
{
    c[0] = p[0] * kInv65535;
    c[1] = p[1] * kInv65535;
    c[2] = p[2] * kInv65535;
}

// Hue and saturation of the source, value the target's green.
void HsvTransfer(const float s[3], const float t[3], float n[3])
{
    const float M = std::max(std::max(s[0], s[1]), s[2]);
    const float m = std::min(std::min(s[0], s[1]), s[2]);
    // A grey source has no spread, so the floor of 0.001 keeps the hue divisions below defined;
    // such a pixel ends up with hue 0.
    float C = M - m;
    if (C <= 0.0f)
        C = 0.001f;
    float h = 0.0f;
    float S = 0.0f;
    // Black keeps hue 0 and saturation 0, since dividing by M is impossible there.
    if (M != 0.0f)
    {
        S = C / M;
        if (s[0] == M)
            h = 60.0f * ((s[1] - s[2]) / C);
        else if (s[1] == M)
            h = 60.0f * ((s[2] - s[0]) / C + 2.0f);
        else
            h = 60.0f * ((s[0] - s[1]) / C + 4.0f);
        // The red sector gives a negative hue when blue exceeds green: a quotient of -0.5 is -30
        // degrees, which becomes 330.
        if (h < 0.0f)
            h += 360.0f;
    }
    // The floor put under C can make C larger than M for a very dark grey, so S is limited to 1;
    // otherwise p below would turn negative.
    S = MP_clamp(S, 0.001f, 1.0f);
    h = std::fmod(h, 360.0f);
    if (h < 0.0f)
        h += 360.0f;
    const float V = MP_clamp(t[1], 0.0f, 1.0f);
    // Splits the hue into a 60 degree sector and the position f inside it. Hue 90 gives sector 1
    // and f 0.5; with V 0.8 and S 1 that makes p 0, q 0.4 and u 0.4.
    const float hi = std::floor(h * 0.016666666f);
    const float f = h * 0.016666666f - hi;
    const float p = V * (1.0f - S);
    const float q = V * (1.0f - S * f);
    const float u = V * (1.0f - S * (1.0f - f));
    // A hue that rounds up to 6 sectors is hue 0 again.
    MP::SectorRgb(static_cast<int>(hi) % 6, V, p, q, u, n);
}

// Gives the source's colours the target's brightness and mixes the result with the target by
// amount. Type 0 goes through HSV; types 1 to 4 scale the source by num / den and differ only in
// how they measure brightness. Type 1 with source (0.2, 0.4, 0.6) has mean 0.4, so a target green
// of 0.8 doubles it to (0.4, 0.8, 1.2).
template <int type> void BlendRows(const TaskFuncParams& tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  // The target pixel is copied out first because the result overwrites it and the
                  // mix below still needs its old values.
                  float s[3], t[3], n[3];
                  Normalised(v.other + i, s);
                  Normalised(v.image + i, t);
                  if (type == 0)
                  {
                      HsvTransfer(s, t, n);
                  }
                  else
                  {
                      float num, den;
                      if (type == 1)
                      {
                          num = std::max(0.001f, t[1]);
                          // The floors under den keep a black source from dividing by zero; its
                          // samples are 0, so the scaled colour stays black.
                          den = std::max(0.001f, (s[0] + s[1] + s[2]) / 3.0f);
                      }
                      else if (type == 2)
                      {
                          num = std::max(0.001f, t[1]);
                          den = std::max(0.001f, 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2]);
                      }
                      else if (type == 3)
                      {
                          // Squared lengths are compared without a root, so a target twice as
                          // bright as the source scales it by 4, where type 4 scales it by 2. A
                          // black target gives a factor of 0.
                          num = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
                          den = std::max(0.001f, s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
                      }
                      else
                      {
                          num = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
                          den = std::max(0.001f, std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]));
                      }
                      for (int c = 0; c < 3; ++c)
                          n[c] = s[c] * num / den;
                  }
                  // Clipping happens after the mix: a scaled value of 1.2 mixed half and half with
                  // a target of 0.6 is stored as 0.9, not as the 0.8 that clipping first would
                  // give.
                  for (int c = 0; c < 3; ++c)
                      v.image[i + c] = Store(n[c] * v.amount + t[c] * (1.0f - v.amount));
              });
}

// ---- grey conversion -------------------------------------------------------------------------------

// The filter wheel: red, yellow, green, cyan, blue, magenta.
constexpr float kWheel[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};

// ---- luminance weights from an image ------------------------------------------------------------

inline void SampleLum(const uint16_t* p, float sums[4])
{
    const float r = p[0] * kInv65535, g = p[1] * kInv65535, b = p[2] * kInv65535;
    // A triangular weight that peaks at 1.5 for mid tones and falls to 0 at black and at white, so
    // clipped areas don't steer the balance. Grey 0.5 counts 1.5, grey 0.9 only 0.3.
    const float a = 1.5f - std::fabs(r + g + b - 1.5f);
    sums[0] += a;
    sums[1] += a * r;
    sums[2] += a * g;
    sums[3] += a * b;
}

// ---- dark frame ----------------------------------------------------------------------------------------

inline int HotBits(const uint16_t* p, int sigma)
{
    // The comparison is strict, so a sample equal to sigma is not hot. Sigma is on the 16-bit
    // sample scale.
    return (p[0] > sigma ? 1 : 0) | (p[1] > sigma ? 2 : 0) | (p[2] > sigma ? 4 : 0);
}

// One repaired pixel: the window average pulled towards the pixel by about a quarter of its
// luminance, so bright pixels keep more of their own value.
inline void Repair(const TaskParamsV& v, size_t i, const int32_t avg[3])
{
    const int64_t R = v.in[i], G = v.in[i + 1], B = v.in[i + 2];
    // The weights carry 14 bits, and the shift by 16 brings the luminance to a 14-bit scale, where
    // 16384 stands for 1. E can therefore serve directly as the blend weight below.
    const int64_t E = (v.lum14[1] * G + v.lum14[0] * R + v.lum14[2] * B) >> 16;
    for (int c = 0; c < 3; ++c)
    {
        // With weights adding up to 16384, a grey pixel of 32768 has E 8192; a window average of
        // 1000 then gives (1000 x 8192 + 32768 x 8192) >> 14 = 16884. The 64-bit type holds the
        // two products and their sum.
        const int64_t r =
            (static_cast<int64_t>(avg[c]) * (16384 - E) + static_cast<int64_t>(v.in[i + c]) * E) >> 14;
        v.out[i + c] = static_cast<uint16_t>(std::clamp<int64_t>(r, 0, 65535));
    }
}

// Pixels that need no repair must be copied too, because the output buffer becomes the input of
// the next pass or the final image.
inline void CopyPixel(const TaskParamsV& v, size_t i)
{
    v.out[i] = v.in[i];
    v.out[i + 1] = v.in[i + 1];
    v.out[i + 2] = v.in[i + 2];
}

// Runs one dark-frame step with the record as it stands. Unlike RunRows it sets neither size nor
// image, so the caller has to fill the record first.
void RunPass(TaskFunc task)
{
    TaskFuncParams tp;
    tp.vars = &TaskParams;
    MP::RunRowSlices(task, tp, TaskParams.height);
}
} // namespace

// ---- tasks -------------------------------------------------------------------------------------------

void MP_task_ChannelConvertLuminance(TaskFuncParams tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  uint16_t* p = v.image + i;
                  // The weights are applied as they are, without dividing by their sum, so a sum
                  // above 1 brightens the image until ClampSample limits it.
                  const float g = (p[0] * v.wR + p[1] * v.wG) + p[2] * v.wB;
                  p[0] = p[1] = p[2] = ClampSample(g);
              });
}

void MP_task_ChannelConvertRedLuminance(TaskFuncParams tp)
{
    ForPixels(tp, [](const TaskParamsV& v, size_t i) { v.image[i + 1] = v.image[i + 2] = v.image[i]; });
}

void MP_task_ChannelConvertGreenLuminance(TaskFuncParams tp)
{
    ForPixels(tp, [](const TaskParamsV& v, size_t i) { v.image[i] = v.image[i + 2] = v.image[i + 1]; });
}

void MP_task_ChannelConvertBlueLuminance(TaskFuncParams tp)
{
    ForPixels(tp, [](const TaskParamsV& v, size_t i) { v.image[i] = v.image[i + 1] = v.image[i + 2]; });
}

// Stretches each pixel's colour vector to length 65535, which discards brightness and keeps the
// ratio of the channels. A pixel (3000, 4000, 0) has length 5000 and becomes about (39321, 52428,
// 0).
void MP_task_ChannelConvertColorMap(TaskFuncParams tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  uint16_t* p = v.image + i;
                  // The squares are summed as floats because three squared 16-bit samples can
                  // exceed the int range.
                  const float R = p[0], G = p[1], B = p[2];
                  const float q = R * R + G * G + B * B;
                  if (q > 0.0f)
                  {
                      const float k = 65535.0f / std::sqrt(q);
                      p[0] = ClampSample(R * k);
                      p[1] = ClampSample(G * k);
                      p[2] = ClampSample(B * k);
                  }
                  else
                  {
                      // Black has no direction and would divide by zero, so it gets the same value
                      // in each channel, as a neutral grey does.
                      p[0] = p[1] = p[2] = 37836; // 65535 / sqrt(3)
                  }
              });
}

void MP_TaskPre_ChannelConvertDifference(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    // Amount 0 gives power 1 and leaves differences nearly unchanged; amount 1 gives power 0.25,
    // which lifts small ones strongly: a difference of 4096 becomes about 32767.
    const float power = 1.0f - 0.75f * v.amount;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        // Amounts above 4/3 make the power negative; the table stays within 16 bits all the same.
        const float e = std::pow(static_cast<float>(i) * kInv65535, power) * 65535.0f;
        MP_itemp_table[i] = e >= 65535.0f ? 65535 : (e > 0.0f ? static_cast<int32_t>(e) : 0);
    }
}

void MP_task_ChannelConvertDifference(TaskFuncParams tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  for (int c = 0; c < 3; ++c)
                  {
                      const int d = static_cast<int>(v.other[i + c]) - static_cast<int>(v.image[i + c]);
                      // The table holds magnitudes only, so a negative difference looks up its
                      // absolute value and gets the sign back afterwards.
                      const int e = d < 0 ? -MP_itemp_table[-d] : MP_itemp_table[d];
                      // Halving fits the signed range into 16 bits around 32767, which means no
                      // difference. An entry of 65535 gives 65534, while -65535 shifts to -32768
                      // and would give -1, hence the lower limit.
                      v.image[i + c] = static_cast<uint16_t>(std::max(0, (e >> 1) + 32767));
                  }
              });
}

// This and the next four tasks are plain functions around BlendRows, so that MP_UI_HslBlend can
// choose one from a table by its type number.
void MP_task_HslBlend(TaskFuncParams tp)
{
    BlendRows<0>(tp);
}
void MP_task_HslBlend2(TaskFuncParams tp)
{
    BlendRows<1>(tp);
}
void MP_task_HslBlend3(TaskFuncParams tp)
{
    BlendRows<2>(tp);
}
void MP_task_HslBlend4(TaskFuncParams tp)
{
    BlendRows<3>(tp);
}
void MP_task_HslBlend5(TaskFuncParams tp)
{
    BlendRows<4>(tp);
}

void MP_task_calcGreyConversion(TaskFuncParams tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  const uint16_t* s = v.other + i;
                  float g = s[0] * v.wR + s[1] * v.wG + s[2] * v.wB;
                  const float sum = v.wR + v.wG + v.wB;
                  // Dividing by the weight sum keeps a neutral pixel at its level whatever the
                  // filter colour. A sum of 0 or less is left undivided.
                  if (sum > 0.0f)
                      g /= sum;
                  uint16_t* t = v.image + i;
                  t[0] = t[1] = t[2] = ClampSample(g);
              });
}

void MP_task_SetLuminanceRGBFromBuffer(TaskFuncParams tp)
{
    TaskParamsV& v = *static_cast<TaskParamsV*>(tp.vars);
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Every second row and column is sampled, counted from the slice's own first row, so the rows
    // used depend on where the slices are cut.
    for (int y = tp.y_start; y < tp.y_end; y += 2)
    {
        const uint16_t* row = v.other + RowStart(v, y);
        for (int x = 0; x < v.width; x += 2)
            SampleLum(row + static_cast<size_t>(x) * 3, sums);
    }
    // The sums are gathered locally and stored once at the end, in the row reserved for this
    // slice.
    std::memcpy(v.sums[tp.slice_index], sums, sizeof(sums));
}

void MP_task_CalibrateFlatFrame(TaskFuncParams tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  const uint16_t* fl = v.other + i;
                  const float f = fl[0] * kInv65535 * 0.33333334f + fl[1] * kInv65535 * 0.33333334f +
                                  fl[2] * kInv65535 * 0.33333334f;
                  // The floor of 0.001 keeps the divisor below at 0.001 or more for amounts up to
                  // 1, even where the flat frame is black.
                  const float F = f < 0.001f ? 1.001f : f + 1.0f;
                  // Amount 1 is the full correction average / f, and smaller amounts soften it.
                  // With an average of 0.5 and a flat value of 0.25, amount 1 gives a factor of 2
                  // and amount 0 gives 1.5 / 1.25 = 1.2.
                  const float k = (v.average + 1.0f - v.amount) / (F - v.amount);
                  for (int c = 0; c < 3; ++c)
                      v.image[i + c] = Store(v.image[i + c] * kInv65535 * k);
              });
}

void MP_task_CalibrateFlatFrameColored(TaskFuncParams tp)
{
    ForPixels(tp,
              [](const TaskParamsV& v, size_t i)
              {
                  // Each channel is divided by its own flat sample and multiplied by that
                  // channel's mean, so a colour cast in the flat frame is evened out as well. A
                  // mean of 0.4 over a flat sample of 0.2 doubles the value.
                  for (int c = 0; c < 3; ++c)
                      v.image[i + c] = Store(v.image[i + c] * kInv65535 * v.averageRGB[c] /
                                             std::max(0.001f, v.other[i + c] * kInv65535));
              });
}

void MP_taskpre_CalibrateDarkFrame(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const int w = v.width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // At the image edges the row or column index is clamped, so an edge pixel stands in for
        // its missing neighbour.
        const uint16_t* up = v.dark + RowStart(v, std::max(0, y - 1));
        const uint16_t* row = v.dark + RowStart(v, y);
        const uint16_t* down = v.dark + RowStart(v, std::min(v.height - 1, y + 1));
        uint16_t* flags = v.flags + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
        {
            const int own = HotBits(row + x * 3, v.sigma);
            const int neighbours = HotBits(up + x * 3, v.sigma) | HotBits(down + x * 3, v.sigma) |
                                   HotBits(row + std::max(0, x - 1) * 3, v.sigma) |
                                   HotBits(row + std::min(w - 1, x + 1) * 3, v.sigma);
            int f = own;
            // A pixel hot in any channel always gets 0x10, so the repair passes can test 0x70
            // alone. A pixel with only green hot and clean neighbours gets 0x12.
            if (own || (neighbours & 1))
                f |= 0x10;
            if (neighbours & 2)
                f |= 0x20;
            if (neighbours & 4)
                f |= 0x40;
            flags[x] = static_cast<uint16_t>(f);
        }
    }
}

// Window radius 1: the border rows count twice, the border columns use six pixels.
void MP_task1_CalibrateDarkFrame(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const int w = v.width;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        // The row list always has three entries; in the top row it is 0, 0, 1, so the sample
        // counts assumed below hold there too.
        const int rows[3] = {y == 0 ? 0 : y - 1, y, y == v.height - 1 ? y : y + 1};
        for (int x = 0; x < w; ++x)
        {
            const size_t i = RowStart(v, y) + static_cast<size_t>(x) * 3;
            // Any of the upper bits triggers the repair of all three channels. The averages below
            // look only at the lower bits, so a pixel marked because of its neighbours still
            // counts as good.
            if (!(v.flags[static_cast<size_t>(y) * w + x] & 0x70))
            {
                CopyPixel(v, i);
                continue;
            }
            const bool border = x == 0 || x == w - 1;
            int cols[3];
            int nc;
            if (x == 0)
            {
                cols[0] = 0;
                // An image one pixel wide uses column 0 twice, which keeps the window at the six
                // pixels that the division by 6 expects.
                cols[1] = std::min(1, w - 1);
                nc = 2;
            }
            else if (x == w - 1)
            {
                cols[0] = w - 2;
                cols[1] = w - 1;
                nc = 2;
            }
            else
            {
                cols[0] = x - 1;
                cols[1] = x;
                cols[2] = x + 1;
                nc = 3;
            }
            int32_t good[3] = {0, 0, 0};
            int32_t all[3] = {0, 0, 0};
            int count[3] = {0, 0, 0};
            for (int r : rows)
                for (int k = 0; k < nc; ++k)
                {
                    // The window is read from the input buffer, never from the output, so the
                    // result doesn't depend on the order in which slices finish.
                    const size_t j = static_cast<size_t>(r) * w + cols[k];
                    const uint16_t* p = v.in + j * 3;
                    const uint16_t fl = v.flags[j];
                    for (int c = 0; c < 3; ++c)
                    {
                        all[c] += p[c];
                        if (!(fl & (1 << c)))
                        {
                            good[c] += p[c];
                            ++count[c];
                        }
                    }
                }
            int32_t avg[3];
            for (int c = 0; c < 3; ++c)
            {
                // When a channel is hot throughout the window there is no good sample, and the
                // plain average of all samples is used instead.
                if (border)
                    avg[c] = count[c] ? good[c] / count[c] : all[c] / 6;
                else
                    avg[c] = count[c] ? ((good[c] >> 4) * v.reciprocal[count[c]]) >> 10 : all[c] / 9;
            }
            Repair(v, i, avg);
        }
    }
}

// Any other window radius: the (2s + 1)^2 square clipped to the image, integer averages.
void MP_task2_CalibrateDarkFrame(TaskFuncParams tp)
{
    const TaskParamsV& v = *static_cast<const TaskParamsV*>(tp.vars);
    const int w = v.width;
    const int s = v.radius;
    for (int y = tp.y_start; y < tp.y_end; ++y)
    {
        const int y0 = std::max(0, y - s), y1 = std::min(v.height - 1, y + s);
        for (int x = 0; x < w; ++x)
        {
            const size_t i = RowStart(v, y) + static_cast<size_t>(x) * 3;
            if (!(v.flags[static_cast<size_t>(y) * w + x] & 0x70))
            {
                CopyPixel(v, i);
                continue;
            }
            const int x0 = std::max(0, x - s), x1 = std::min(w - 1, x + s);
            // The sums are 64-bit because the radius may be large enough for the window to cover
            // the whole image.
            int64_t good[3] = {0, 0, 0};
            int64_t all[3] = {0, 0, 0};
            int64_t count[3] = {0, 0, 0};
            for (int yy = y0; yy <= y1; ++yy)
                for (int xx = x0; xx <= x1; ++xx)
                {
                    const size_t j = static_cast<size_t>(yy) * w + xx;
                    const uint16_t* p = v.in + j * 3;
                    const uint16_t fl = v.flags[j];
                    for (int c = 0; c < 3; ++c)
                    {
                        all[c] += p[c];
                        if (!(fl & (1 << c)))
                        {
                            good[c] += p[c];
                            ++count[c];
                        }
                    }
                }
            // Pixels left after clipping; at least one, since the radius is not negative and the
            // window contains the pixel itself.
            const int64_t n = static_cast<int64_t>(y1 - y0 + 1) * (x1 - x0 + 1);
            int32_t avg[3];
            for (int c = 0; c < 3; ++c)
                avg[c] = static_cast<int32_t>(count[c] ? good[c] / count[c] : all[c] / n);
            Repair(v, i, avg);
        }
    }
}

// ---- entry points -------------------------------------------------------------------------------------

void MP_UI_ChannelConvertLuminance(uint16_t* image, int width, int height)
{
    if (!Valid(image, width, height))
        return;
    MP::EngineLock lock;
    // Reads the luminance weights currently set in the engine, the ones
    // MP_UI_SetLuminanceRGBFromBuffer can replace.
    MP_UI_GetLuminanzConvRGB(&TaskParams.wR, &TaskParams.wG, &TaskParams.wB);
    RunRows(MP_task_ChannelConvertLuminance, image, width, height);
}

void MP_UI_ChannelConvertRedLuminance(uint16_t* image, int width, int height)
{
    if (!Valid(image, width, height))
        return;
    MP::EngineLock lock;
    RunRows(MP_task_ChannelConvertRedLuminance, image, width, height);
}

void MP_UI_ChannelConvertGreenLuminance(uint16_t* image, int width, int height)
{
    if (!Valid(image, width, height))
        return;
    MP::EngineLock lock;
    RunRows(MP_task_ChannelConvertGreenLuminance, image, width, height);
}

void MP_UI_ChannelConvertBlueLuminance(uint16_t* image, int width, int height)
{
    if (!Valid(image, width, height))
        return;
    MP::EngineLock lock;
    RunRows(MP_task_ChannelConvertBlueLuminance, image, width, height);
}

void MP_UI_ChannelConvertColorMap(uint16_t* image, int width, int height)
{
    if (!Valid(image, width, height))
        return;
    MP::EngineLock lock;
    RunRows(MP_task_ChannelConvertColorMap, image, width, height);
}

void MP_UI_ChannelConvertDifference(uint16_t* image, const uint16_t* other, int width, int height,
                                    float amount)
{
    if (!Valid(image, width, height) || !other)
        return;
    MP::EngineLock lock;
    TaskParamsV& v = TaskParams;
    v.amount = amount;
    TaskFuncParams tp;
    tp.vars = &v;
    // The table depends on amount and must be complete before the row tasks look up differences in
    // it.
    MP::RunTableSlices(MP_TaskPre_ChannelConvertDifference, tp);
    v.other = other;
    RunRows(MP_task_ChannelConvertDifference, image, width, height);
}

void MP_UI_HslBlend(int width, int height, const uint16_t* source, uint16_t* target, int type, float amount)
{
    static constexpr TaskFunc kTasks[5] = {MP_task_HslBlend, MP_task_HslBlend2, MP_task_HslBlend3,
                                           MP_task_HslBlend4, MP_task_HslBlend5};
    // An unknown type leaves the target untouched; the check also keeps the index inside the task
    // table.
    if (!Valid(target, width, height) || !source || type < 0 || type > 4)
        return;
    MP::EngineLock lock;
    TaskParams.other = source;
    TaskParams.amount = amount;
    RunRows(kTasks[type], target, width, height);
}

void MP_UI_calcGreyConversion(const uint16_t* source, uint16_t* target, int width, int height, float position,
                              float strength)
{
    if (!Valid(target, width, height) || !source)
        return;
    // The wheel repeats every six stops, also below stop 0 (a plain remainder of a negative position
    // would point before the wheel); fmod keeps the fraction exact.
    float p = std::isfinite(position) ? std::fmod(position, 6.0f) : 0.0f;
    if (p < 0.0f)
        p += 6.0f;
    const float base = std::floor(p);
    // The remainder is needed because adding 6 to a tiny negative position can round to exactly 6,
    // which is stop 0 again.
    const int k0 = static_cast<int>(base) % 6;
    const int k1 = (k0 + 1) % 6;
    const float f = p - base;
    float w[3];
    // Blends two neighbouring stops, then moves towards equal weights of 0.5 as strength falls; at
    // strength 0 the task's division by the sum yields the plain mean. Position 1.25 at full
    // strength mixes yellow and green into (0.775, 1, 0.1).
    for (int c = 0; c < 3; ++c)
        w[c] = ((1.0f - f) * kWheel[k0][c] + f * kWheel[k1][c]) * strength + (1.0f - strength) * 0.5f;
    MP::EngineLock lock;
    TaskParams.other = source;
    TaskParams.wR = w[0];
    TaskParams.wG = w[1];
    TaskParams.wB = w[2];
    RunRows(MP_task_calcGreyConversion, target, width, height);
}

// Derives luminance weights from the image's mid-tone colour and stores them in the engine. The
// threaded path samples every second pixel and row, the other every fourth, so their results can
// differ slightly. An invalid image leaves the totals at 0 and so sets equal weights.
void MP_UI_SetLuminanceRGBFromBuffer(const uint16_t* image, int width, int height, int threaded)
{
    MP::EngineLock lock;
    float total[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (Valid(image, width, height))
    {
        if (threaded)
        {
            TaskParamsV& v = TaskParams;
            v.width = width;
            v.height = height;
            v.other = image;
            const int n = std::min(MP_UI_GetIdealThreadCount(), kMaxLumSlices);
            // Slices without rows are never queued, as happens when the image has fewer rows than
            // slices; their sums must read as 0 and not as those of an earlier call.
            std::memset(v.sums, 0, sizeof(v.sums));
            TaskFuncParams tp;
            tp.vars = &v;
            int start = 0;
            for (int i = 1; i <= n; ++i)
            {
                const int end =
                    std::min(height, static_cast<int>(static_cast<float>(i) * static_cast<float>(height) /
                                                      static_cast<float>(n)));
                if (end > start)
                {
                    tp.slice_index = i - 1;
                    tp.y_start = start;
                    tp.y_end = end;
                    C_AddTask(MP_task_SetLuminanceRGBFromBuffer, tp);
                    start = end;
                }
            }
            // The slice sums are valid only once the queued tasks have finished.
            C_WaitTasks();
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 4; ++k)
                    total[k] += v.sums[i][k];
        }
        else
        {
            for (int y = 0; y < height; y += 4)
            {
                const uint16_t* row = image + static_cast<size_t>(y) * width * 3;
                for (int x = 0; x < width; x += 4)
                    SampleLum(row + static_cast<size_t>(x) * 3, total);
            }
        }
    }
    float mR = 0.0f, mG = 0.0f, mB = 0.0f;
    // The total weight is 0 for an image of pure black and pure white; the means then stay 0 and
    // the final check picks equal weights.
    if (total[0] > 0.0f)
    {
        mR = total[1] / total[0];
        mG = total[2] / total[0];
        mB = total[3] / total[0];
    }
    const float b = std::max(0.001f, mR + mG + mB);
    float r = mR / b, g = mG / b, bl = mB / b;
    // Sharpen the balance until one weight would fall to 0.2.
    for (int round = 0; round < 100 && r > 0.2f && g > 0.2f && bl > 0.2f; ++round)
    {
        // A power slightly above 1 followed by renormalising widens the gaps between the weights a
        // little each round. Equal weights stay equal, so the limit of 100 rounds is what ends the
        // loop for a neutral image.
        r = std::pow(r, 1.01f);
        g = std::pow(g, 1.01f);
        bl = std::pow(bl, 1.01f);
        const float sum = std::max(0.001f, r + g + bl);
        r /= sum;
        g /= sum;
        bl /= sum;
    }
    const float h = r + g + bl;
    if (h > 1.0f)
    {
        r /= h;
        g /= h;
        bl /= h;
    }
    const float sum = r + g + bl;
    // Weights are accepted only if they add up to about 1; a NaN fails the comparison too and
    // leads to equal thirds.
    if (sum > 0.95f && sum <= 1.0f)
        MP_UI_SetLuminanzConvRGB(r, g, bl);
    else
        MP_UI_SetLuminanzConvRGB(0.33333334f, 0.33333334f, 0.33333334f);
}

int MP_UI_CalibrateFlatFrame(uint16_t* image, const uint16_t* flat, int width, int height, float amount)
{
    if (Valid(image, width, height) && flat)
    {
        MP::EngineLock lock;
        // The mean of the whole flat frame is needed before the rows start, since every pixel's
        // factor is built from it.
        TaskParams.average =
            MP_UI_GetAverageLuminanceFull(flat, static_cast<float>(width), static_cast<float>(height));
        TaskParams.other = flat;
        TaskParams.amount = amount;
        RunRows(MP_task_CalibrateFlatFrame, image, width, height);
    }
    // The line is printed even if nothing was calibrated, and the return value is printf's
    // character count, not a success flag.
    return std::printf("MP_UI_CalibrateFlatFrame: %f \r\n", amount);
}

void MP_UI_CalibrateFlatFrameColored(uint16_t* image, const uint16_t* flat, int width, int height)
{
    if (!Valid(image, width, height) || !flat)
        return;
    MP::EngineLock lock;
    float* a = TaskParams.averageRGB;
    MP_UI_GetAverageRGBFull(flat, &a[0], &a[1], &a[2], static_cast<float>(width), static_cast<float>(height));
    TaskParams.other = flat;
    RunRows(MP_task_CalibrateFlatFrameColored, image, width, height);
}

// Marks the hot pixels once from the dark frame, then repairs the image in one or more passes that
// alternate between it and a work buffer. If an allocation fails the image stays unchanged. The
// return value is printf's result.
int MP_UI_CalibrateDarkFrame(int iterations, uint16_t* image, const uint16_t* darkFrame, int width,
                             int height, int s, int sigma)
{
    const int passes = iterations <= 0 ? 1 : iterations;
    if (Valid(image, width, height) && darkFrame)
    {
        MP::EngineLock lock;
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        // Six bytes per pixel hold three 16-bit samples; the flags take one 16-bit entry per
        // pixel.
        uint16_t* work = static_cast<uint16_t*>(MP::FilterMalloc(pixels * 6));
        uint16_t* flags = static_cast<uint16_t*>(MP::FilterMalloc(pixels * 2));
        if (work && flags)
        {
            TaskParamsV& v = TaskParams;
            v.width = width;
            v.height = height;
            v.dark = darkFrame;
            v.flags = flags;
            v.sigma = sigma;
            // A negative radius would leave windows of no pixel: it counts as 0, the pixel itself.
            v.radius = std::clamp(s, 0, std::max(width, height));
            float wr, wg, wb;
            MP_UI_GetLuminanzConvRGB(&wr, &wg, &wb);
            v.lum14[0] = static_cast<int32_t>(wr * 16384.0f);
            v.lum14[1] = static_cast<int32_t>(wg * 16384.0f);
            v.lum14[2] = static_cast<int32_t>(wb * 16384.0f);
            // Entry 0 is never used, because a count of 0 takes the other branch in the radius 1
            // pass.
            for (int n = 1; n < 10; ++n)
                v.reciprocal[n] = 16384 / n;
            // The flags must be complete before the first repair, which also reads them for
            // neighbouring rows. They stay unchanged through the passes.
            RunPass(MP_taskpre_CalibrateDarkFrame);
            const TaskFunc pass = s == 1 ? MP_task1_CalibrateDarkFrame : MP_task2_CalibrateDarkFrame;
            for (int p = 1; p <= passes; ++p)
            {
                // Odd passes read the image and write the work buffer, even passes go back. Two
                // passes therefore end in the image, while one or three end in the work buffer and
                // need the copy below.
                const bool toWork = (p & 1) != 0;
                v.in = toWork ? image : work;
                v.out = toWork ? work : image;
                RunPass(pass);
            }
            if (passes & 1)
                std::memcpy(image, work, pixels * 6);
        }
        std::free(work);
        std::free(flags);
    }
    return std::printf("MP_UI_CalibrateDarkFrame: s=%d, It=%d, sigma=%d \r\n", s, passes, sigma);
}
