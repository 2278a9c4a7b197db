// The one render path: the same picture as the steps it stands for, histograms of its own result,
// and two renders started at once on the same buffers kept apart.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstring>
#include <thread>

#include "exposure/CExposure.h"
#include "postprocessing/CPostProcessingRender.h"
#include "MP_calc.h"
#include "pp_support.h"

using namespace PPTest;

namespace
{
// Two operator stacks and a request builder feed three tests of the render call. The first runs
// the single steps by hand (scale, process, picture, histogram) and expects the one call to give
// equal results. The second makes the post-processing allocator fail and looks at what the result
// then holds. The third takes a reference picture per stack on one thread, then repeats both
// renders on two threads and counts the pictures that differ.
void SharpStack(CPostProcessing& pp)
{
    AddOperator(pp, "MP_calcPixelLocalContrast", {0.5f, 0.5f});
    AddOperator(pp, "MP_calcPixelSharpen", {0.6f});
}

void ColourStack(CPostProcessing& pp)
{
    AddOperator(pp, "MP_calcPixelColorIntensity", {0.8f});
    AddOperator(pp, "MP_calcPixelDeNoiseMedian", {0.5f});
}

// The request keeps a raw pointer into source, so the vector must outlive the render that uses it.
// Source and target size are equal. The first histogram leaves its flags at their defaults, the
// second sets them.
CPostProcessingRender::SRequest Request(const std::vector<unsigned short>& source, int w, int h, bool preview)
{
    CPostProcessingRender::SRequest r;
    r.pSource = source.data();
    r.sourceSize = QSize(w, h);
    r.targetSize = QSize(w, h);
    r.bPreview = preview;
    r.histograms = {{QSize(40, 30)}, {QSize(32, 28), true, false, false, false, true}};
    return r;
}

// Works on its own copy and turns round the flat list of values, not whole pixels.
std::vector<unsigned short> Reversed(std::vector<unsigned short> image)
{
    std::reverse(image.begin(), image.end());
    return image;
}
} // namespace

TEST(PostProcessingRender, SameResultAsTheStepsItJoins)
{
    CHostScope scope;
    const std::vector<unsigned short> source = Gradient(96, 64);
    for (bool preview : {false, true})
    {
        SCOPED_TRACE(preview);
        CPostProcessing pp;
        SharpStack(pp);
        CSampleBuffer samples;
        ASSERT_TRUE(samples.Scale(source.data(), QSize(96, 64), QSize(96, 64)));
        pp.Process(samples, 96, 64, preview);
        const QImage steps = CPostProcessing::CreatePixmap(samples, true);
        // These flags have to match the defaults that Request() leaves in its first histogram
        // entry, as the two pictures are compared below.
        const QImage histogram =
            IExposure::CreateHistogram(samples.Data(), 96, 64, 40, 30, true, true, true, true, false);

        const CPostProcessingRender::SResult r = CPostProcessingRender::Render(pp, Request(source, 96, 64, preview));
        ASSERT_TRUE(r.bOk);
        EXPECT_EQ(r.image, steps);
        ASSERT_EQ(r.histograms.size(), 2);
        EXPECT_EQ(r.histograms[0], histogram);
        EXPECT_EQ(r.histograms[1].size(), QSize(32, 28));
        ASSERT_TRUE(r.samples);
        EXPECT_EQ(r.samples->Size(), QSize(96, 64));
        // Two bytes per sample, so the whole buffer has to agree bit for bit.
        EXPECT_EQ(std::memcmp(r.samples->Data(), samples.Data(), samples.SampleCount() * 2), 0);
    }
}

TEST(PostProcessingRender, NoMemoryKeepsThePictureAndSaysSo)
{
    CHostScope scope;
    const std::vector<unsigned short> source = Gradient(50, 40);
    CPostProcessing pp;
    SharpStack(pp);
    // Set only after the source and the stack exist, so the failure falls into the render itself.
    SetPostProcessingAllocator([](size_t) -> void* { return nullptr; });
    const CPostProcessingRender::SResult r = CPostProcessingRender::Render(pp, Request(source, 50, 40, false));
    EXPECT_FALSE(r.bOk);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(r.histograms.isEmpty());
}

// A tile's schedule and a slider move: two renders on the same result buffer at the same time. Each
// gets what it would have got alone.
TEST(PostProcessingRender, TwoRendersAtOnceKeepTheirOwnResults)
{
    CHostScope scope;
    const std::vector<unsigned short> first = Gradient(80, 60);
    const std::vector<unsigned short> second = Reversed(Gradient(80, 60));
    CPostProcessing a, b;
    SharpStack(a);
    ColourStack(b);
    const QImage aloneA = CPostProcessingRender::Render(a, Request(first, 80, 60, true)).image;
    const QImage aloneB = CPostProcessingRender::Render(b, Request(second, 80, 60, true)).image;
    ASSERT_FALSE(aloneA.isNull());
    // With equal references a mix-up of the two results would go unnoticed.
    ASSERT_NE(aloneA, aloneB);
    int wrong = 0;
    // One counter per thread, read after both joins.
    std::atomic<int> wrongA{0}, wrongB{0};
    // Each round starts two fresh threads with three renders each, 36 threaded renders in all.
    for (int round = 0; round < 6; ++round)
    {
        std::thread ta(
            [&]
            {
                for (int i = 0; i < 3; ++i)
                    if (CPostProcessingRender::Render(a, Request(first, 80, 60, true)).image != aloneA)
                        ++wrongA;
            });
        std::thread tb(
            [&]
            {
                for (int i = 0; i < 3; ++i)
                    if (CPostProcessingRender::Render(b, Request(second, 80, 60, true)).image != aloneB)
                        ++wrongB;
            });
        ta.join();
        tb.join();
    }
    wrong = wrongA.load() + wrongB.load();
    EXPECT_EQ(wrong, 0);
}
