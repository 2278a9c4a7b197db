// Kirlian glow, Kirlian soft focus and liquify as whole filters: their timing lines, the neutral
// settings that give the source back, the glow alone, and frames too large for fixed point.
#include <sstream>
#include <string>
#include <vector>

#include "filters/glow/MP_kirlian.h"
#include "glow_support.h"

using namespace gtestglow;

void MP_Task_calcPixelSoftKirlian(TaskFuncParams tp);
void MP_Task_calcPixelFluidKirlian(TaskFuncParams tp);

namespace
{
class KirlianFilters : public GlowTest
{
};

ParamsPtr KirlianParams(float psf = 0.08f)
{
    ParamsPtr P = MakeParams();
    P->previewscalingfactor = psf;
    MP_setKernelSuperquadricTable(std::max(1, static_cast<int>(25.0f * psf)), P.get());
    return P;
}

// "%8.2f ms <text>\r": the time right-aligned in at least eight places with two decimals. A text
// ending in '#' takes a "%f" value there.
bool TimingLine(const std::string& line, const std::string& text)
{
    const size_t ms = line.find(" ms ");
    if (ms == std::string::npos || ms < 8 || line.empty() || line.back() != '\r')
        return false;
    const std::string time = line.substr(0, ms);
    const size_t first = time.find_first_not_of(' ');
    const size_t dot = time.find('.');
    if (first == std::string::npos || dot == std::string::npos || time.size() - dot != 3 ||
        time.find_first_not_of("0123456789.", first) != std::string::npos)
        return false;
    const std::string rest = line.substr(ms + 4, line.size() - ms - 5);
    if (text.empty() || text.back() != '#')
        return rest == text;
    const std::string head = text.substr(0, text.size() - 1);
    if (rest.compare(0, head.size(), head) != 0)
        return false;
    const std::string value = rest.substr(head.size());
    const size_t vdot = value.find('.');
    return vdot != std::string::npos && value.size() - vdot == 7 &&
           value.find_first_not_of("0123456789.") == std::string::npos;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// A dark frame with a few bright spots: few pixels start streaks, so large frames stay quick.
Image Spots(int w, int h)
{
    Image img = Constant(w, h, 8000, 8000, 8000);
    for (int i = 0; i < 12; ++i)
    {
        const int x = (i * 2741) % w, y = (i * 13) % h;
        unsigned short* p = img.data() + (static_cast<size_t>(y) * w + x) * 3;
        p[0] = 65535;
        p[1] = static_cast<unsigned short>(30000 + i * 1000);
        p[2] = 20000;
    }
    return img;
}

TEST_F(KirlianFilters, TimingLinesInOrder)
{
    const struct
    {
        const char* name;
        std::vector<std::string> texts;
    } cases[] = {
        {"MP_calcPixelKirlian",
         {"reduce LocalContrast", "create tables", "create gradient data", "smooth gradient data",
          "create random vector field", "calc streaks", "normalize glow - #", "merge"}},
        {"MP_calcPixelSoftKirlian",
         {"create tables", "create gradient data", "smooth gradient data", "calc streaks", "merge"}},
        {"MP_calcPixelFluidKirlian", {}},
    };
    for (const auto& c : cases)
    {
        ParamsPtr P = KirlianParams();
        Sliders(P.get(), {0.5f, 0.5f, 0.35f, 1.0f, 0.2f, 0.5f, 0.0f});
        Image src = Noise(20, 15), dst(src.size());
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(RunKernel(c.name, src, dst, 20, 15, P.get()), 0);
        const std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStdout());
        ASSERT_EQ(lines.size(), c.texts.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(TimingLine(lines[i], c.texts[i])) << c.name << ": '" << lines[i] << "'";
    }
}

TEST_F(KirlianFilters, FlatImageHasNoGlow)
{
    ParamsPtr P = KirlianParams();
    P->lumr = 0.25f;
    P->lumg = 0.5f;
    P->lumb = 0.25f;
    Sliders(P.get(), {0.4f, 0.5f, 0.35f, 1.0f, 1.0f, 0.5f, 0.0f});
    Image src = Constant(24, 16, 30000, 30000, 30000), dst(src.size());
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunKernel("MP_calcPixelKirlian", src, dst, 24, 16, P.get()), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ms normalize glow - 0.000000\r\n"), std::string::npos) << out;
    // The reduced copy of a flat image is flat, and nothing is added to it.
    for (size_t i = 3; i < dst.size(); ++i)
        EXPECT_EQ(dst[i], dst[i % 3]);
}

// "Original" 0 gives the glow alone; at 1 the glow is added to the contrast-reduced copy.
TEST_F(KirlianFilters, OriginalZeroIsTheGlowAlone)
{
    const int w = 30, h = 22;
    const Image input = Spots(w, h);
    ParamsPtr A = KirlianParams(), B = KirlianParams();
    Sliders(A.get(), {0.3f, 0.5f, 0.6f, 0.0f, 0.8f, 0.5f, 0.0f});
    Sliders(B.get(), {0.3f, 0.5f, 0.6f, 1.0f, 0.8f, 0.5f, 0.0f});
    Image s1 = input, glowOnly(input.size()), s2 = input, both(input.size());
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(RunKernel("MP_calcPixelKirlian", s1, glowOnly, w, h, A.get()), 0);
    ASSERT_EQ(RunKernel("MP_calcPixelKirlian", s2, both, w, h, B.get()), 0);
    // The reduced copy, as the filter makes it.
    ParamsPtr C = CopyParams(B.get());
    C->p[0][0] = 0.2f;
    C->p[1][0] = 0.0f;
    SetCurve(C.get(), 2, kFlatOne);
    Image reduced(input.size());
    Image in = input;
    ASSERT_EQ(MP::MP_pre_calcPixelKirlianLocalContrast(w, h, in.data(), reduced.data(), 6, 6, C.get()), 0);
    ::testing::internal::GetCapturedStdout();
    int lit = 0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        lit += glowOnly[i] > 0;
        const int sum = std::min(65535, static_cast<int>(reduced[i]) + glowOnly[i]);
        EXPECT_NEAR(both[i], sum, 2) << i;
    }
    EXPECT_GT(lit, 0);
}

// Settings that give the source back: soft focus with cohesion 0.5 (t = 0) stays on its start pixel,
// and a path length of one sample averages the pixel alone, for the soft focus and for liquify.
// Frames above 32766 take the float walks.
TEST_F(KirlianFilters, NeutralGatherSettingsReturnTheSource)
{
    const struct
    {
        const char* name;
        float smooth, length, cohesion;
        int w, h;
    } cases[] = {
        {"MP_calcPixelSoftKirlian", 0.4f, 0.495f, 0.5f, 31, 17},
        {"MP_calcPixelSoftKirlian", 0.4f, 0.495f, 0.5f, 32767, 3},
        {"MP_calcPixelSoftKirlian", 0.4f, 0.495f, 0.5f, 3, 32767},
        {"MP_calcPixelSoftKirlian", 0.4f, 0.0f, 0.9f, 31, 17},
        {"MP_calcPixelFluidKirlian", 0.35f, 0.0f, 0.95f, 31, 17},
        {"MP_calcPixelFluidKirlian", 0.35f, 0.0f, 0.95f, 32767, 3},
        {"MP_calcPixelFluidKirlian", 0.35f, 0.0f, 0.95f, 3, 32767},
    };
    for (const auto& c : cases)
    {
        ParamsPtr P = KirlianParams();
        Sliders(P.get(), {c.smooth, c.length, c.cohesion});
        const Image input = Noise(c.w, c.h, 4);
        Image src = input, dst(input.size(), 1);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(RunKernel(c.name, src, dst, c.w, c.h, P.get()), 0);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(src, input) << c.name;
        int worst = 0;
        for (size_t i = 0; i < input.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(dst[i]) - input[i]));
        EXPECT_LE(worst, 1) << c.name << " " << c.w << "x" << c.h;
    }
}

// The soft focus assembled from the pieces, with the pre-scaling written out: each gradient step
// trunc(step 32767) + 32767 with step = (g - 32767) t / 65535.
TEST_F(KirlianFilters, SoftFocusWalksThePreScaledGradient)
{
    for (float cohesion : {0.9f, 0.1f, 0.25f})
    {
        const int w = 37, h = 23;
        ParamsPtr P = KirlianParams();
        Sliders(P.get(), {0.5f, 0.7f, cohesion});
        const Image input = Spots(w, h);
        Image src = input, dst(input.size());
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(RunKernel("MP_calcPixelSoftKirlian", src, dst, w, h, P.get()), 0);
        ::testing::internal::GetCapturedStdout();

        std::vector<float> lum(w * h), gather(w * h * 3);
        std::vector<unsigned short> field(w * h * 3);
        MP::KirlianVars v;
        v.width = w;
        v.height = h;
        v.image = input.data();
        v.lum = lum.data();
        v.field = field.data();
        TaskFuncParams tp;
        tp.vars = &v;
        tp.ptr_c = P.get();
        tp.y_start = 0;
        tp.y_end = h;
        MP_TaskPre2_calcPixelKirlian(tp);
        MP::KirlianTables(&v, P.get(), 2);
        MP_Task_calcPixelKirlianData(tp);
        ASSERT_EQ(MP::KirlianSmoothGradient(field.data(), w, h, P.get()), 0);
        const float t = (cohesion - 0.5f) * 2.0f;
        for (size_t i = 0; i < field.size(); i += 3)
            for (size_t c : {size_t(0), size_t(2)})
            {
                const float step = (static_cast<float>(field[i + c]) - 32767.0f) * t * kInv;
                field[i + c] = static_cast<unsigned short>(
                    static_cast<long long>(static_cast<double>(step) * 32767.0) + 32767);
            }
        v.len = static_cast<int>(std::sqrt(0.08f) * 0.7f * 100.0f);
        v.t = t;
        v.src = input.data();
        v.gather = gather.data();
        tp.slice_index = 0;
        tp.slice_count = 1;
        MP_Task_calcPixelSoftKirlian(tp);
        for (size_t i = 0; i < dst.size(); ++i)
            ASSERT_EQ(dst[i], Sample(gather[i] * kInv)) << "cohesion " << cohesion << " at " << i;
    }
}

// Liquify assembled from the pieces: steps doubled sideways and drifting up by 0.15, pre-scaled, the
// source and the field transposed, the walk in the transposed frame (its first coordinate the image
// row, stepping by component 2), the gather read back transposed.
TEST_F(KirlianFilters, LiquifyWalksTheTransposedFrame)
{
    for (float cohesion : {0.95f, 0.2f})
    {
        const int w = 29, h = 41;
        ParamsPtr P = KirlianParams();
        Sliders(P.get(), {0.35f, 0.748f, cohesion});
        const Image input = Spots(w, h);
        Image src = input, dst(input.size());
        ASSERT_EQ(RunKernel("MP_calcPixelFluidKirlian", src, dst, w, h, P.get()), 0);

        std::vector<float> lum(w * h), gather(w * h * 3);
        std::vector<unsigned short> field(w * h * 3);
        MP::KirlianVars v;
        v.width = w;
        v.height = h;
        v.image = input.data();
        v.lum = lum.data();
        v.field = field.data();
        TaskFuncParams tp;
        tp.vars = &v;
        tp.ptr_c = P.get();
        tp.y_start = 0;
        tp.y_end = h;
        MP_TaskPre2_calcPixelKirlian(tp);
        MP::KirlianTables(&v, P.get(), 2);
        MP_Task_calcPixelKirlianData(tp);
        ASSERT_EQ(MP::KirlianSmoothGradient(field.data(), w, h, P.get()), 0);
        const float t = (cohesion - 0.5f) * 2.0f;
        auto fixed = [](float step) {
            return static_cast<unsigned short>(static_cast<long long>(static_cast<double>(step) * 32767.0) +
                                               32767);
        };
        // Transposed copies: element (x, y) at x * h + y.
        std::vector<unsigned short> tField(field.size());
        Image tSrc(input.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t at = (static_cast<size_t>(y) * w + x) * 3,
                             tt = (static_cast<size_t>(x) * h + y) * 3;
                tField[tt] = fixed((static_cast<float>(field[at]) - 32767.0f) * t * kInv * 2.0f);
                tField[tt + 1] = field[at + 1];
                tField[tt + 2] = fixed((static_cast<float>(field[at + 2]) - 32767.0f) * t * kInv - 0.15f);
                for (int c = 0; c < 3; ++c)
                    tSrc[tt + c] = input[at + c];
            }
        v.width = h;
        v.height = w;
        v.len = static_cast<int>(std::sqrt(0.08f) * 0.748f * 100.0f);
        v.t = t;
        v.src = tSrc.data();
        v.field = tField.data();
        v.gather = gather.data();
        tp.y_end = w;
        tp.slice_index = 0;
        tp.slice_count = 1;
        MP_Task_calcPixelFluidKirlian(tp);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(dst[(static_cast<size_t>(y) * w + x) * 3 + c],
                              Sample(gather[(static_cast<size_t>(x) * h + y) * 3 + c] * kInv))
                        << "cohesion " << cohesion << " at " << x << "," << y;
        EXPECT_NE(dst, input);
        EXPECT_EQ(src, input);
    }
}

// Frames above 32766 on either side: float streaks and walks throughout, nothing outside the image
// (the sanitizers watch the buffers), and the same bytes at any thread count.
TEST_F(KirlianFilters, LargeFramesTakeTheFloatPaths)
{
    for (const char* name : {"MP_calcPixelKirlian", "MP_calcPixelSoftKirlian", "MP_calcPixelFluidKirlian"})
        for (auto shape : {std::pair<int, int>{32767, 3}, std::pair<int, int>{3, 32767}})
        {
            const int w = shape.first, h = shape.second;
            const Image input = Spots(w, h);
            Image first;
            for (int threads : {1, 8})
            {
                MP_UI_SetIdealThreadCount(threads);
                ParamsPtr P = KirlianParams();
                Sliders(P.get(), {0.3f, 0.3f, 0.9f, 0.8f, 0.9f, 0.5f, 0.0f});
                Image src = input, dst(input.size());
                ::testing::internal::CaptureStdout();
                ASSERT_EQ(RunKernel(name, src, dst, w, h, P.get()), 0);
                ::testing::internal::GetCapturedStdout();
                if (first.empty())
                    first = dst;
                else
                    EXPECT_EQ(dst, first) << name << " " << w << "x" << h;
            }
        }
}
} // namespace
