// Weight-map normalisation, luminance (heat) map and depth map of a bracket.
#include "hdr/MP_calc_hdr_weights.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "runtime/MP_simd.h"

namespace
{
void clampRows(const MP_HDR_DATA* d, int* y0, int* y1)
{
    *y0 = std::max(*y0, 0);
    *y1 = std::min(*y1, d->height);
}
// (1 << 24) / sum of the n maps' samples at..at+7 (0 for a zero sum) into tmp, eight pixels at a time:
// the quotient in double precision is exact enough that its truncation is the integer quotient (it
// lies at least 2^-24 of its size below the next whole number), and the division runs four lanes at a
// time instead of one integer division per pixel.
__attribute__((target("avx2"))) void reciprocalSumsEight(uint16_t* const* maps, int n, int64_t at, int32_t* tmp)
{
    __m256i sum = _mm256_setzero_si256();
    for (int i = 0; i < n; ++i)
        sum = _mm256_add_epi32(
            sum, _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(maps[i] + at))));
    const __m256d top = _mm256_set1_pd(16777216.0);
    const __m128i lo = _mm256_cvttpd_epi32(_mm256_div_pd(top, _mm256_cvtepi32_pd(_mm256_castsi256_si128(sum))));
    const __m128i hi =
        _mm256_cvttpd_epi32(_mm256_div_pd(top, _mm256_cvtepi32_pd(_mm256_extracti128_si256(sum, 1))));
    const __m256i q = _mm256_set_m128i(hi, lo);
    const __m256i positive = _mm256_cmpgt_epi32(sum, _mm256_setzero_si256());
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(tmp), _mm256_and_si256(q, positive));
}
// A frame's pixel at the noise floor shows the camera's noise, not the scene: the colour processing
// amplifies the channels' noise unequally, and clipped at black it averages to a tint (magenta, as a
// rule). Such a pixel's weight is scaled down along the floor's ramp, never to nothing, so that where
// every frame lies on the floor their weights keep their proportions.
void attenuateNoiseFloor(uint16_t* const* maps, const uint16_t* const* pictures, int n, int64_t base, int w)
{
    using namespace MP;
    for (int i = 0; i < n; ++i)
    {
        if (pictures[i] == nullptr)
            continue;
        uint16_t* m = maps[i] + base;
        const uint16_t* p = pictures[i] + base * 3;
        for (int x = 0; x < w; ++x, p += 3)
        {
            const uint32_t y = (p[0] * kNoiseFloorLumR + p[1] * kNoiseFloorLumG + p[2] * kNoiseFloorLumB) >> 14;
            if (y < kNoiseFloorTop)
                m[x] = static_cast<uint16_t>((m[x] * NoiseFloorFactor(y)) >> 16);
        }
    }
}
} // namespace

int MP_UI_normalizeWeightmaps(MP_HDR_DATA* d, int y0, int y1, int preferFirst)
{
    if (d == nullptr)
        return -1;
    uint16_t* maps[MP_HDR_MAX_SLOTS];
    const uint16_t* pictures[MP_HDR_MAX_SLOTS];
    int n = 0;
    for (int i = 0; i < MP_HDR_MAX_SLOTS; ++i)
        if (d->weightmap[i] != nullptr)
        {
            pictures[n] = d->picture[i];
            maps[n++] = d->weightmap[i];
        }
    const int w = d->width;
    if (n < 2 || w < 1)
        return 0;
    int32_t* tmp = static_cast<int32_t*>(
        MP::FusionAlloc(sizeof(int32_t) * static_cast<size_t>(w), MP::FusionBuffer::WeightRow));
    if (tmp == nullptr)
        return -1;
    clampRows(d, &y0, &y1);
    const bool sumMode = MP_UI_GetHDRNormalizeMode() == 0;
    const int eights = MP::FusionEightLanes() ? w - w % 8 : 0;
    const int preferred = preferFirst != 0 ? 0 : n - 1;
    for (int y = y0; y < y1; ++y)
    {
        const int64_t base = static_cast<int64_t>(y) * w;
        if (sumMode)
        {
            attenuateNoiseFloor(maps, pictures, n, base, w);
            for (int x = 0; x < eights; x += 8)
                reciprocalSumsEight(maps, n, base + x, tmp + x);
            for (int x = eights; x < w; ++x)
            {
                int32_t sum = 0;
                for (int i = 0; i < n; ++i)
                    sum += maps[i][base + x];
                tmp[x] = sum > 0 ? (1 << 24) / sum : 0;
            }
            for (int i = 0; i < n; ++i)
            {
                uint16_t* m = maps[i] + base;
                for (int x = 0; x < w; ++x)
                {
                    // A lone non-zero sample of a pixel whose others hold 0 would reach 65536.
                    const int32_t v = (static_cast<int32_t>(m[x]) * tmp[x]) >> 8;
                    m[x] = static_cast<uint16_t>(std::min(v, 65535));
                }
            }
        }
        else
        {
            for (int x = 0; x < w; ++x)
            {
                int32_t mx = 0;
                for (int i = 0; i < n; ++i)
                    mx = std::max(mx, static_cast<int32_t>(maps[i][base + x]));
                tmp[x] = mx;
            }
            for (int i = 0; i < n; ++i)
            {
                uint16_t* m = maps[i] + base;
                if (i == preferred)
                {
                    for (int x = 0; x < w; ++x)
                        m[x] = m[x] == tmp[x] ? 65535 : 0;
                }
                else
                {
                    for (int x = 0; x < w; ++x)
                        m[x] = (m[x] == tmp[x] && m[x] > 254) ? 65535 : 0;
                }
            }
        }
    }
    std::free(tmp);
    return 0;
}

int MP_UI_calcHDRLuminanceMap(MP_HDR_DATA* d, int y0, int y1)
{
    if (d == nullptr || d->hdrpicture == nullptr)
        return -1;
    static const float keys[6][3] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    uint16_t ramp[256][3];
    for (int i = 0; i < 256; ++i)
    {
        const float t = static_cast<float>(i) * (1.0f / 256.0f) * 5.0f;
        const int j = static_cast<int>(std::floor(t));
        const float f = t - static_cast<float>(j);
        for (int c = 0; c < 3; ++c)
            ramp[i][c] = static_cast<uint16_t>(((1.0f - f) * keys[j][c] + f * keys[j + 1][c]) * 65535.0f);
    }
    // Sums the set slots only: a gap is never read, and no set slot leaves the rows untouched.
    const uint16_t* images[MP_HDR_MAX_SLOTS];
    int n = 0;
    for (int i = 0; i < MP_HDR_MAX_SLOTS; ++i)
        if (d->picture[i] != nullptr)
            images[n++] = d->picture[i];
    if (n == 0)
        return 0;
    const int32_t c = 65536 / n;
    const int w = d->width;
    clampRows(d, &y0, &y1);
    for (int y = y0; y < y1; ++y)
    {
        const int64_t base = static_cast<int64_t>(y) * w;
        for (int x = 0; x < w; ++x)
        {
            int32_t s = 0;
            for (int i = 0; i < n; ++i)
            {
                const uint16_t* p = images[i] + (base + x) * 3;
                s += p[0] + p[1] + p[2];
            }
            const int32_t index = std::min(255, std::max(0, (((s / 3) >> 8) * c) >> 16));
            uint16_t* o = d->hdrpicture + (base + x) * 3;
            o[0] = ramp[index][0];
            o[1] = ramp[index][1];
            o[2] = ramp[index][2];
        }
    }
    return 0;
}

int MP_UI_calcDepthMapFusion(MP_HDR_DATA* d, int y0, int y1, int invert)
{
    if (d == nullptr || d->hdrpicture == nullptr || d->depthmap == nullptr)
        return -1;
    const int w = d->width;
    if (w < 1)
        return 0;
    int32_t* bestIndex = static_cast<int32_t*>(
        MP::FusionAlloc(sizeof(int32_t) * static_cast<size_t>(w), MP::FusionBuffer::WeightRow));
    int32_t* bestWeight = static_cast<int32_t*>(
        MP::FusionAlloc(sizeof(int32_t) * static_cast<size_t>(w), MP::FusionBuffer::WeightRow));
    if (bestIndex == nullptr || bestWeight == nullptr)
    {
        std::free(bestIndex);
        std::free(bestWeight);
        return -1;
    }
    const uint16_t* weights[MP_HDR_MAX_SLOTS];
    const int16_t* manual[MP_HDR_MAX_SLOTS];
    int v = 0;
    for (int i = 0; i < MP_HDR_MAX_SLOTS; ++i)
    {
        if (d->picture[i] != nullptr && d->weightmap[i] != nullptr && d->manualweightmap[i] != nullptr)
        {
            weights[v] = d->weightmap[i];
            manual[v] = d->manualweightmap[i];
            ++v;
        }
    }
    if (v >= 1)
    {
        const float q = v == 1 ? 65535.0f : (1.0f / static_cast<float>(v - 1)) * 65535.0f;
        clampRows(d, &y0, &y1);
        for (int y = y0; y < y1; ++y)
        {
            const int64_t base = static_cast<int64_t>(y) * w;
            for (int x = 0; x < w; ++x)
            {
                bestIndex[x] = v - 1;
                bestWeight[x] = weights[v - 1][base + x] + 2 * manual[v - 1][base + x];
            }
            for (int j = v - 2; j >= 0; --j)
            {
                for (int x = 0; x < w; ++x)
                {
                    const int32_t dj = weights[j][base + x] + 2 * manual[j][base + x];
                    if (dj >= bestWeight[x])
                    {
                        bestIndex[x] = j;
                        bestWeight[x] = dj;
                    }
                }
            }
            uint16_t* out = d->depthmap + base;
            for (int x = 0; x < w; ++x)
            {
                const int value = static_cast<int>(static_cast<float>(v - 1 - bestIndex[x]) * q);
                out[x] = static_cast<uint16_t>(invert != 0 ? 65535 - value : value);
            }
        }
    }
    std::free(bestIndex);
    std::free(bestWeight);
    return 0;
}
