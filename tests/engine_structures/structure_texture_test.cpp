// The texture structures against their mappings, pixel by pixel, with textures made here: the choice
// of the picture by "Typ", wrap or clamp per structure, 8-bit texels read as v x 256.
#include <algorithm>
#include <cmath>
#include <string>

#include "kernels/MP_kernels.h"
#include "sampling/MP_interpol.h"
#include "sampling/MP_rotate.h"
#include "filter_support.h"
#include "structure_support.h"

using namespace ftest;

namespace
{
// Checks ten texture kernels against one reference function that computes each pixel from the
// kind's mapping, with exact equality. A table pairs each kind with its first texture slot and a
// setup of its sliders, and the main test runs it over image shapes, texture sizes and thread
// counts. Further tests cover the choice of the slot, neutral settings and the edges of single
// mappings. Textures are installed before a run, since the reference reads the same slot as the
// kernel, and the fixture empties the slots after each test.
class StructureTexture : public FilterTest
{
protected:
    void TearDown() override
    {
        for (int id = 0; id < 1024; ++id)
            if (MP_UI_GetTexturePointer(id))
                MP_UI_FreeTextureData(id);
        FilterTest::TearDown();
    }
};

// Cuts to 0..65535 and drops the fraction, so 3.9 becomes 3. It takes values already scaled to
// 65535, whereas the kinds that use Sample pass colours on a scale of 0 to 1.
unsigned short Q(float v)
{
    return v < 0 ? 0 : (v > 65535 ? 65535 : static_cast<unsigned short>(static_cast<int>(v)));
}

// A view of a slot that owns nothing: the pointer is good until that slot is freed or filled
// again.
struct Tex
{
    int w, h;
    const unsigned char* t;
};

Tex TexOf(int id)
{
    return {MP_UI_GetTextureSizeX(id), MP_UI_GetTextureSizeY(id),
            static_cast<const unsigned char*>(MP_UI_GetTexturePointer(id))};
}

// The reference of one structure kind, written from its mapping.
Image Reference(const std::string& kind, const Image& src, int W, int H, const MP_Params* P, const Tex& T,
                const Image& turned = Image())
{
    Image out(src.size());
    // Displacements in pixels are multiplied by this factor, so they follow the scale of the
    // preview.
    const float psf = P->previewscalingfactor;
    // Reads before the near edges repeat the edge pixel.
    auto S = [&](float x, float y)
    {
        return MP_tex2D16intBilinear(W, H, src.data(), std::clamp(x, 0.0f, W - 1.0f),
                                     std::clamp(y, 0.0f, H - 1.0f));
    };
    // Squared cosine between the surface direction (A, B, 1) and the light (lx, ly, 1). A surface
    // facing away returns 0 before the squaring, which would otherwise turn a negative cosine into
    // light. A flat surface with the light at (0.25, -0.25) gives 1 / 1.125, about 0.89.
    auto lit = [](float A, float B, float lx, float ly)
    {
        float s = lx * A + ly * B + 1;
        if (s <= 0)
            return 0.0f;
        s = s / sqrtf((A * A + B * B + 1) * (lx * lx + ly * ly + 1));
        return s * s;
    };
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j)
        {
            unsigned short* o = &out[(static_cast<size_t>(i) * W + j) * 3];
            const unsigned short* v = &src[(static_cast<size_t>(i) * W + j) * 3];
            // Number of texture repeats along the shorter side: 1 to 2.5 for metal, 1 to 6 for the
            // others that use it. Dividing by the shorter side keeps the same step in both
            // directions.
            const float sc = (kind == "Metal" ? 1.5f : 5.0f) * P->p[1][0] + 1;
            const float s = sc / std::min(W, H);
            const float sx = T.w * s, sy = T.h * s;
            // Texel 0 sits at the image centre, so zooming grows the pattern from there.
            // Coordinates left and above it are negative and rely on the wrapping sampler.
            const float tx = j * sx - 0.5f * W * sx, ty = i * sy - 0.5f * H * sy;
            if (kind == "Cloth" || kind == "Crack" || kind == "Linen")
            {
                const float E = P->p[2][0], D = P->p[3][0] * 20 * psf;
                const float a = MP_tex2D8intBilinearSeemlessG(T.w, T.h, T.t, tx, ty);
                // A texel of 0.5 moves nothing; brighter ones read further left and down, darker
                // ones the opposite way.
                const float d = (2 * a - 1) * D;
                const MP_float3 c = S(j - d, i + d);
                // At full embossing a texel of 1 / 1.8, about 0.56, keeps the brightness; at E = 0
                // the factor is 1 and the texture no longer shows.
                const float f = (1.8f * a * E + (1 - E)) * 65535;
                o[0] = Q(f * c.x), o[1] = Q(f * c.y), o[2] = Q(f * c.z);
            }
            else if (kind == "Paper")
            {
                // Paper has a single slider for both strength and displacement, so row 2 appears
                // twice on purpose.
                const float E = P->p[2][0], D = P->p[2][0] * 30 * psf;
                // The floor of 0.001 avoids 0 / 0 for a black paper colour. Each channel is then
                // taken relative to the strongest: 0.9, 0.5 and 0.2 give factors of 1.5, 1.06 and
                // 0.72.
                const float r = std::max(P->p[3][2], 0.001f), g = std::max(P->p[3][3], 0.001f),
                            b = std::max(P->p[3][4], 0.001f), t = std::max(r, std::max(g, b));
                const MP_float3 p = MP_tex2D8intBilinearSeemless(T.w, T.h, T.t, tx, ty);
                const MP_float3 c = S(j + (2 * p.x - 1) * D, i - (2 * p.z - 1) * D);
                o[0] = Sample(((r / t + 0.5f) * E * p.y + (1 - E)) * c.x);
                o[1] = Sample(((g / t + 0.5f) * E * p.y + (1 - E)) * c.y);
                o[2] = Sample(((b / t + 0.5f) * E * p.y + (1 - E)) * c.z);
            }
            else if (kind == "Metal")
            {
                const float E = 0.4f * P->p[2][0], D = P->p[3][0] * 16 * psf;
                const float lx = P->p[4][0] - 0.5f, ly = P->p[4][1] - 0.5f;
                const MP_float3 p = MP_tex2D8intBilinearSeemless(T.w, T.h, T.t, tx, ty);
                // Red and blue hold the slope in x and y: 0.5 is flat, 0 gives 8 and 1 gives -8.
                // Green is used separately as the height.
                const float A = 8 - 16 * p.x, B = 8 - 16 * p.z;
                const MP_float3 c = S(j - D * E * A, i + D * E * B);
                const float G = (2 * p.y - 1) * sqrtf(E);
                // At E = 0 the light term vanishes and K is 1, with G also 0, so the image passes
                // through unchanged.
                const float K = lit(A, B, lx, ly) * sqrtf(E / 0.4f) + (1 - E + E * (2 * p.y - 1));
                o[0] = Sample(((1 - G) * c.x + G) * K);
                o[1] = Sample(((1 - G) * c.y + G) * K);
                o[2] = Sample(((1 - G) * c.z + G) * K);
            }
            else if (kind == "Wave")
            {
                const float E = 0.4f * P->p[1][0], D = P->p[2][0] * 256 * psf;
                const float lx = P->p[3][0] - 0.5f, ly = P->p[3][1] - 0.5f;
                // Waves stretch the texture once over the whole image, so unlike the kinds above
                // it does not keep its proportions.
                const MP_float3 p = MP_tex2D8intBilinearSeemless(T.w, T.h, T.t, j * ((1.0f / W) * T.w),
                                                                 i * ((1.0f / H) * T.h));
                const float A = 8 - 16 * p.x, B = 8 - 16 * p.z, r = E * D;
                const MP_float3 c = S(j - r * A, i + r * B);
                // The brightness of the displaced image itself, from -1 to 1, takes the place of
                // the texture's height: bright areas gain white and dark ones lose light.
                const float L = 2 * ((c.x + c.y + c.z) * 0.33333f) - 1;
                const float G = L * sqrtf(E);
                const float K = (sqrtf(E / 0.4f) * lit(A, B, lx, ly) + (E * L + (1 - E))) * 65535;
                o[0] = Q((c.x * (1 - G) + G) * K);
                o[1] = Q((c.y * (1 - G) + G) * K);
                o[2] = Q((c.z * (1 - G) + G) * K);
            }
            else if (kind == "Stone")
            {
                const float F = 3 * P->p[1][0] + 1, E = P->p[2][0], D = P->p[3][0] * 20 * psf;
                const float px = P->p[5][0] - 0.5f, py = P->p[5][1] - 0.5f;
                // The 2 in the divisor means that at the lowest zoom the shorter side shows half
                // of the texture; the position then shifts it by a fraction of the texture size.
                const float s2 = F / (2.0f * std::min(W, H)), sx2 = T.w * s2, sy2 = T.h * s2;
                const float a = MP_tex2D16intBilinearSeemlessG(T.w, T.h, turned.data(),
                                                               j * sx2 - (0.5f * W * sx2 + T.w * px),
                                                               i * sy2 - (0.5f * H * sy2 + T.h * py));
                const float d = (2 * a - 1) * D;
                const MP_float3 c = S(j - d, i + d);
                const float f = (2.5f * a * E + (1 - E)) * 65535;
                o[0] = Q(f * c.x), o[1] = Q(f * c.y), o[2] = Q(f * c.z);
            }
            else if (kind == "Puzzle")
            {
                const float F = 3 * P->p[1][0] + 1, E = P->p[2][0];
                const float lx = P->p[3][0] - 0.5f, ly = P->p[3][1] - 0.5f;
                const MP_float3 p = MP_tex2D8intBilinearSeemless(T.w, T.h, T.t, (1.0f / W) * F * T.w * j,
                                                                 (1.0f / H) * F * T.h * i);
                const float A = p.x - 0.5f, B = p.z - 0.5f, C = lx * A + ly * B + 2;
                float f = 0;
                // A piece edge turned from the light stays black. Otherwise the cosine is cut to
                // 16 bits before the power, which the exact comparison depends on, and E = 0 makes
                // the exponent 0 and the factor 1.2.
                if (C > 0)
                    f = powf(static_cast<unsigned short>(static_cast<int>(
                                 C / sqrtf((A * A + B * B + 4) * (lx * lx + ly * ly + 1)) * 65535)) *
                                 kInv,
                             4 * E) *
                        1.2f;
                for (int c = 0; c < 3; ++c)
                    o[c] = Q(v[c] * f);
            }
            else if (kind == "Projection")
            {
                // The image's share h runs from 0.1 to 0.9 and the rest is the room's own light.
                // The perspective term cc is 0 at the full slider and about 0.68 at 0.
                const float h = 0.8f * P->p[1][0] + 0.1f, cc = 1 - sqrtf(0.1f + 0.9f * P->p[2][0]);
                const float t = (1.0f / W) * j, u = static_cast<float>(i) / H;
                const MP_float2 rg = MP_tex2D8intBilinearRG(T.w, T.h, T.t, T.w * t, T.h * u);
                // Green is the depth: at 0 with cc = 0 the scale is 1, and larger values shrink
                // the area read around the centre, which enlarges the projected image there.
                const float A = 1 / (rg.y + 1 + cc);
                float X = (t - 0.5f) * A + 0.5f, Y = A * (u - 0.5f) + 0.5f;
                if (P->p[3][0] > 0.5f)
                    X = 1 - X, Y = 1 - Y;
                // Points that fall outside the image stay black instead of repeating its edge, so
                // there the room's light remains alone.
                MP_float3 p{0, 0, 0};
                if (X >= 0 && X < 1 && Y >= 0 && Y < 1)
                    p = S(W * X, H * Y);
                const float w = (1 - rg.y) * 0.5f + 0.5f;
                o[0] = static_cast<unsigned short>(static_cast<int>((p.x * h + (1 - h) * rg.x) * w * 65535));
                o[1] = static_cast<unsigned short>(static_cast<int>((p.y * h + (1 - h) * rg.x) * w * 65535));
                o[2] = static_cast<unsigned short>(static_cast<int>((p.z * h + (1 - h) * rg.x) * w * 65535));
            }
            else if (kind == "Vignette")
            {
                const float c = 4 * P->p[1][0] - 2, g = P->p[2][0] + 1;
                const float x = P->p[3][0], y = P->p[3][1];
                // Distance from the middle, -1 to 1. The power is applied to its size and the sign
                // put back, since powf of a negative base with a fractional exponent is not a
                // number.
                const float b = (static_cast<float>(i) / H - 0.5f) * 2;
                const float l = b >= 0 ? powf(b, g) : -powf(-b, g);
                const float ty2 = ((0.5f * l + 0.5f) * 0.75f + (1 - y) * 0.25f) * T.h;
                const float u = (static_cast<float>(j) / W - 0.5f) * 2;
                // The horizontal distance is cut to 16 bits before the power and the vertical one
                // is not. This difference changes low bits and has to stay.
                const float bent =
                    u >= 0 ? powf(static_cast<unsigned short>(static_cast<int>(u * 65535)) * kInv, g)
                           : -powf(static_cast<unsigned short>(static_cast<int>(u * -65535)) * kInv, g);
                const float tx2 = ((bent * 0.5f + 0.5f) * 0.75f + 0.25f * (1 - x)) * T.w;
                const float Tg =
                    MP_tex2D8intBilinearGreenToInt(T.w, T.h, T.t, std::clamp(tx2, 0.0f, T.w - 1.0f),
                                                   std::clamp(ty2, 0.0f, T.h - 1.0f)) *
                    kInv;
                // Positive c darkens where the texture is dark, negative c brightens there. With c
                // = 1.6 and Tg = 0.5 the weight is 0.2, and with Tg = 0 it is negative, which Q
                // turns into black.
                const float w = c >= 0 ? Tg * c + 1 - c : (2 - Tg) * (-c) + 1 + c;
                for (int k = 0; k < 3; ++k)
                    o[k] = Q(v[k] * w);
            }
        }
    return out;
}

// The slot in first belongs to type 0, so each setup has to leave the type slider at 0. A plain
// function pointer suffices because the setup lambdas capture nothing.
struct KindCase
{
    const char* kind;
    int first;
    void (*setup)(MP_Params*);
};

const KindCase kKinds[] = {
    {"Cloth", 4,
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.4f, 0.7f, 0.3f});
     }},
    {"Crack", 11,
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.2f, 0.5f, 0.6f});
     }},
    {"Linen", 46,
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.9f, 1.0f, 0.1f});
     }},
    {"Paper", 18,
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f});
         P->p[3][2] = 0.9f, P->p[3][3] = 0.5f, P->p[3][4] = 0.2f;
     }},
    {"Metal", 25,
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f, 0.4f});
         P->p[4][0] = 0.75f, P->p[4][1] = 0.25f;
     }},
    {"Wave", 400,
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.5f, 0.02f});
         P->p[3][0] = 0.75f, P->p[3][1] = 0.25f;
     }},
    {"Stone", 200,
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.25f, 0.5f, 0.25f, 0.3f});
         P->p[5][0] = 0.4f, P->p[5][1] = 0.6f;
     }},
    {"Puzzle", 33,
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.3f, 0.6f});
         P->p[3][0] = 0.9f, P->p[3][1] = 0.1f;
     }},
    {"Projection", 340,
     [](MP_Params* P) {
         Sliders(P, {0.0f, 0.5f, 0.7f, 1.0f});
     }},
    {"Vignette", 240,
     [](MP_Params* P)
     {
         Sliders(P, {0.0f, 0.9f, 0.4f});
         P->p[3][0] = 0.45f, P->p[3][1] = 0.55f;
     }},
};

Image StoneTurned(const Tex& T, float turn)
{
    Image wide(static_cast<size_t>(T.w) * T.h * 3), turned(wide.size());
    // The rotation works on 16-bit samples, so the 8-bit texels are widened by 256 first, the same
    // scale the other kinds read them with.
    for (size_t k = 0; k < wide.size(); ++k)
        wide[k] = static_cast<unsigned short>(T.t[k] * 256);
    EXPECT_EQ(
        MP_UI_RotateBuffer(T.w, T.h, wide.data(), turned.data(), 1, 0.5f * turn + 0.5f, 0.5f, 0, 0.5f, 0.5f),
        0);
    return turned;
}

TEST_F(StructureTexture, EveryKindFollowsItsMapping)
{
    // The 1 x 1 image makes each neighbour read fall on the edge; the other two shapes have the
    // shorter side once in height and once in width.
    const int shapes[][2] = {{1, 1}, {13, 9}, {9, 17}};
    const int texSizes[][2] = {{16, 12}, {37, 29}};
    for (const KindCase& k : kKinds)
        for (const auto& ts : texSizes)
        {
            stest::Install8(k.first, ts[0], ts[1], stest::Noise8(static_cast<unsigned>(k.first + ts[0])));
            // Taken after the install, because it keeps the raw pointer of the slot.
            const Tex T = TexOf(k.first);
            for (const auto& sh : shapes)
                for (int threads : {1, 8})
                {
                    MP_UI_SetIdealThreadCount(threads);
                    const int w = sh[0], h = sh[1];
                    ParamsPtr P = MakeParams();
                    k.setup(P.get());
                    const Image src = Noise(w, h, 9);
                    const Image turned =
                        std::string(k.kind) == "Stone" ? StoneTurned(T, P->p[4][0]) : Image();
                    const Image expected = Reference(k.kind, src, w, h, P.get(), T, turned);
                    // Starts at 1 rather than 0, so pixels the kernel skipped are not mistaken for
                    // black results.
                    Image in = src, dst(src.size(), 1);
                    const std::string name = std::string("MP_calcPixelStructure") + k.kind;
                    ASSERT_EQ(RunKernel(name.c_str(), in, dst, w, h, P.get()), 0) << name;
                    EXPECT_EQ(dst, expected)
                        << name << " " << w << "x" << h << " texture " << ts[0] << " threads " << threads;
                }
        }
}

TEST_F(StructureTexture, TypeSliderChoosesTheSlot)
{
    struct Case
    {
        float typ;
        int id;
    };
    // Ends of the slider give the first and the last id; cloth at 0.5 gives (int)(3.05) = 3 -> 7; values
    // beyond the slider stay in the range.
    for (const Case& c :
         {Case{0.0f, 4}, Case{1.0f, 10}, Case{0.5f, 7}, Case{7.0f, 10}, Case{-2.0f, 4}, Case{NAN, 4}})
    {
        // One slot alone is filled, so a return value of 0 shows that the kernel chose exactly
        // this id.
        stest::Install8(c.id, 8, 8, stest::Noise8(3));
        ParamsPtr P = MakeParams();
        Sliders(P.get(), {c.typ, 0.4f, 0.5f, 0.2f});
        Image src = Noise(6, 5), dst(src.size(), 9);
        EXPECT_EQ(RunKernel("MP_calcPixelStructureCloth", src, dst, 6, 5, P.get()), 0) << c.typ;
        MP_UI_FreeTextureData(c.id);
        // The same choice with the slot empty: -1 and dest as it was, even with other types loaded.
        stest::Install8(c.id == 4 ? 5 : 4, 8, 8, stest::Noise8(3));
        const Image before(src.size(), 9);
        dst = before;
        // A neighbouring type is loaded at this point; the kernel has to fail rather than fall
        // back to it.
        EXPECT_EQ(RunKernel("MP_calcPixelStructureCloth", src, dst, 6, 5, P.get()), -1) << c.typ;
        EXPECT_EQ(dst, before);
        MP_UI_FreeTextureData(c.id == 4 ? 5 : 4);
    }
    // A slot holding texels of the other size (a 16-bit picture where 8-bit ones belong): refused.
    stest::Install16(4, 8, 8, stest::Noise16(1));
    ParamsPtr P = MakeParams();
    Image src = Noise(6, 5), dst(src.size(), 9);
    EXPECT_EQ(RunKernel("MP_calcPixelStructureCloth", src, dst, 6, 5, P.get()), -1);
    EXPECT_EQ(dst, Image(src.size(), 9));
}

TEST_F(StructureTexture, NeutralSettingsKeepTheImage)
{
    const int w = 11, h = 7;
    const Image src = Noise(w, h, 4);
    auto run = [&](const char* name, int id, std::initializer_list<float> sliders)
    {
        stest::Install8(id, 16, 16, stest::Noise8(static_cast<unsigned>(id)));
        ParamsPtr P = MakeParams();
        Sliders(P.get(), sliders);
        // The light position that metal reads; the cloth kinds do not use row 4.
        P->p[4][0] = 0.75f, P->p[4][1] = 0.25f;
        Image in = src, dst(src.size());
        EXPECT_EQ(RunKernel(name, in, dst, w, h, P.get()), 0) << name;
        return dst;
    };
    // No embossing and no blur: the source through f = 65535 and the sampler, the same or one less.
    for (auto [name, id] :
         {std::pair{"MP_calcPixelStructureCloth", 4}, std::pair{"MP_calcPixelStructureCrack", 11},
          std::pair{"MP_calcPixelStructureLinen", 46}})
    {
        // Truncation can cost one unit but must never add one, so the check is one-sided.
        const Image out = run(name, id, {0.0f, 0.3f, 0.0f, 0.0f});
        for (size_t i = 0; i < src.size(); ++i)
            ASSERT_TRUE(out[i] == src[i] || out[i] + 1 == src[i]) << name << " " << i;
    }
    // Metal without embossing: within one unit.
    const Image metal = run("MP_calcPixelStructureMetal", 25, {0.0f, 0.3f, 0.0f, 0.8f});
    for (size_t i = 0; i < src.size(); ++i)
        ASSERT_LE(std::abs(metal[i] - src[i]), 1) << i;
    // Texture vignette with the slider in the middle: unchanged.
    stest::Install8(240, 20, 20, stest::Noise8(2));
    // The middle of the slider gives c = 0 and a weight of exactly 1, so here even one unit of
    // difference is a failure.
    ParamsPtr V = MakeParams();
    Sliders(V.get(), {0.0f, 0.5f, 0.3f});
    V->p[3][0] = V->p[3][1] = 0.5f;
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStructureVignette", in, out, w, h, V.get()), 0);
    EXPECT_EQ(out, src);
}

TEST_F(StructureTexture, PuzzleWaveAndProjectionEdges)
{
    const int w = 10, h = 6;
    // Puzzle without embossing: 1.2 where the bevel faces the light, black where it faces away. The
    // light far to the right (lx = 10) and a texture red 0 in its left half, 255 in its right.
    stest::Install8(33, 16, 16, [](int x, int, int c) { return c == 0 ? (x < 8 ? 0 : 255) : 128; });
    // With lx = 10, red 0 gives C = 10 x -0.5 + 2 = -3, which is black, and red 255 gives about 7,
    // which is lit.
    ParamsPtr P = MakeParams();
    Sliders(P.get(), {0.0f, 0.0f, 0.0f});
    P->p[3][0] = 10.5f, P->p[3][1] = 0.5f;
    const Image src = Noise(w, h, 6);
    Image in = src, out(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelStructurePuzzle", in, out, w, h, P.get()), 0);
    int lit = 0, dark = 0;
    for (size_t i = 0; i < src.size(); ++i)
    {
        // A source sample of 0 is 0 in both halves, so it is left to the lit branch, where 0 x 1.2
        // also holds.
        if (out[i] == 0 && src[i] != 0)
            ++dark;
        else
        {
            ASSERT_EQ(out[i], Q(src[i] * 1.2f)) << i;
            ++lit;
        }
    }
    // Both halves must occur, or the loop would have checked one side of the bevel only.
    EXPECT_GT(lit, 0);
    EXPECT_GT(dark, 0);

    // Waves on a black image: black.
    stest::Install8(400, 32, 32, stest::Noise8(5));
    ParamsPtr Wv = MakeParams();
    Sliders(Wv.get(), {0.0f, 0.8f, 0.05f});
    Wv->p[3][0] = 0.75f, Wv->p[3][1] = 0.25f;
    // With black everywhere L is -1 and G is negative while K stays positive, so the products fall
    // below 0 and are cut to black.
    Image black = Constant(w, h, 0, 0, 0);
    ASSERT_EQ(RunKernel("MP_calcPixelStructureWave", black, out, w, h, Wv.get()), 0);
    EXPECT_EQ(out, Constant(w, h, 0, 0, 0));

    // Projection mirrored with no depth and full perspective: column 0 projects to X = 1, outside the
    // image, and shows only the room's own light (1 - h) x tr x w.
    stest::Install8(340, 8, 8, [](int, int, int c) { return c == 0 ? 200 : 0; });
    ParamsPtr Pr = MakeParams();
    Sliders(Pr.get(), {0.0f, 0.5f, 1.0f, 1.0f});
    in = src;
    ASSERT_EQ(RunKernel("MP_calcPixelStructureProjection", in, out, w, h, Pr.get()), 0);
    // Here h is 0.5 and red about 0.78, so the expected sample is about 25600. Green is 0, which
    // makes the weight w exactly 1 and the scale A exactly 1.
    const float hh = 0.8f * 0.5f + 0.1f, tr = 200 * 256 * kInv;
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(out[(static_cast<size_t>(y) * w) * 3],
                  static_cast<unsigned short>(static_cast<int>((1 - hh) * tr * 1.0f * 65535)))
            << y;
}
} // namespace
