// Region painting ("Pinselzeichnung", "Barock Gemälde"): the regions against nested-call growth written
// from the rules, bit for bit through the mean fill (and the relief, run by hand), the tolerance and
// depth ends, ring coverage of one-pixel-wide pictures, progress, failed allocations and preset clamps.
#include <link.h>
#include <pthread.h>

#include "artwork_painting_support.h"

namespace artwork_painting_test
{
using namespace ftest;
using namespace painttest;

namespace
{
class ArtworkPainting : public FilterTest
{
};

int RunDirect(MP_KernelFunction* f, Image& src, Image& dst, int w, int h, MP_Params* P)
{
    return f(static_cast<unsigned>(w), static_cast<unsigned>(h), src.data(), dst.data(), 6, 6, P);
}

bool HasEqual4Neighbours(const Image& img, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned short* p = &img[(y * w + x) * 3];
            const unsigned short* r = x + 1 < w ? p + 3 : nullptr;
            const unsigned short* d = y + 1 < h ? p + 3 * w : nullptr;
            for (const unsigned short* q : {r, d})
                if (q && q[0] == p[0] && q[1] == p[1] && q[2] == p[2])
                    return true;
        }
    return false;
}

// The system places a thread's static thread-local storage at the top of its stack: the bytes the
// loaded programs' and libraries' thread-local variables take, which the thread's stack must hold on
// top of what it is meant to have.
size_t ThreadLocalStorageBytes()
{
    size_t bytes = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_TLS)
                    *static_cast<size_t*>(data) += info->dlpi_phdr[i].p_memsz + info->dlpi_phdr[i].p_align;
            return 0;
        },
        &bytes);
    return bytes;
}
} // namespace

TEST_F(ArtworkPainting, PaintingRegionsEqualNestedGrowth)
{
    const int shapes[][2] = {{40, 30}, {30, 40}, {1, 37}, {37, 1}, {2, 9}};
    // Depth 28, 236 and 1001; tolerance 0 (equal colours only), narrow, middle and wide.
    const float pinsel[] = {0.05f, 0.3f, 1.0f};
    const float schaerfe[] = {0.0f, 0.02f, 0.05f, 0.5f};
    for (const auto& s : shapes)
        for (int pano : {0, 1})
            for (float pb : pinsel)
                for (float sh : schaerfe)
                {
                    const int w = s[0], h = s[1];
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(pano ? 3 : 1);
                    const Image src = Patchy(w, h, static_cast<unsigned>(w * 7 + h));
                    ParamsPtr P = MakeParams();
                    P->p[0][0] = pb;
                    P->p[1][0] = sh;
                    Image in = src, out(src.size(), 9);
                    ASSERT_EQ(RunDirect(MP_calcPixelPainting, in, out, w, h, P.get()), 0);
                    EXPECT_EQ(out, RefPainting(src, w, h, pano != 0, pb, sh))
                        << w << "x" << h << " pano " << pano << " pinsel " << pb << " schaerfe " << sh;
                }
}

TEST_F(ArtworkPainting, OelbildRegionsEqualNestedGrowthFollowedByTheRelief)
{
    const int shapes[][2] = {{40, 30}, {1, 37}, {37, 1}};
    const float pinsel[] = {0.02f, 0.3f, 1.0f};
    // Key tolerance 0 (each pixel alone), 393, 1572 and 7864.
    const float schaerfe[] = {0.0f, 0.05f, 0.2f, 1.0f};
    for (const auto& s : shapes)
        for (int pano : {0, 1})
            for (float pb : pinsel)
                for (float sh : schaerfe)
                {
                    const int w = s[0], h = s[1];
                    MP_UI_SetPanoramaMode(pano);
                    MP_UI_SetIdealThreadCount(pano ? 1 : 2);
                    const Image src = Patchy(w, h, static_cast<unsigned>(w + 13 * h));
                    ParamsPtr P = MakeParams(10);
                    P->p[0][0] = 0.2f;
                    P->p[1][0] = pb;
                    P->p[2][0] = sh;
                    P->p[3][0] = 0.2f;
                    P->p[3][1] = 0.7f;
                    Image in = src, out(src.size(), 9);
                    ASSERT_EQ(RunDirect(MP_calcPixelOelbild, in, out, w, h, P.get()), 0);
                    Image expected = RefOelbildFlat(src, w, h, pano != 0, pb, sh);
                    WaxByHand(expected, w, h, P.get(), 0.2f, 0.35f + 0.3f * 0.2f, 0.35f + 0.3f * 0.7f);
                    EXPECT_EQ(out, expected)
                        << w << "x" << h << " pano " << pano << " pinsel " << pb << " schaerfe " << sh;
                }
}

TEST_F(ArtworkPainting, ToleranceAndDepthEndsLeaveThePictureAlone)
{
    const int w = 23, h = 17;
    const Image noise = Noise(w, h, 5);
    ASSERT_FALSE(HasEqual4Neighbours(noise, w, h));
    const Image patchy = Patchy(w, h, 3);
    struct Case
    {
        const char* what;
        const Image* src;
        float pinsel, schaerfe;
    };
    const Case cases[] = {
        {"tolerance 0, no equal neighbours", &noise, 1.0f, 0.0f},
        {"depth 1", &patchy, 0.0f, 1.0f},
        {"depth 1 from a NaN row", &patchy, std::nanf(""), 1.0f},
    };
    for (const Case& c : cases)
        for (int pano : {0, 1})
        {
            MP_UI_SetPanoramaMode(pano);
            ParamsPtr P = MakeParams();
            P->p[0][0] = c.pinsel;
            P->p[1][0] = c.schaerfe;
            Image in = *c.src, out(in.size(), 1);
            ASSERT_EQ(RunDirect(MP_calcPixelPainting, in, out, w, h, P.get()), 0);
            EXPECT_EQ(out, *c.src) << c.what << " pano " << pano;
        }
}

TEST_F(ArtworkPainting, OelbildAtToleranceZeroIsTheReliefOfTheSource)
{
    const int w = 31, h = 22;
    const Image src = Patchy(w, h, 11);
    for (int pano : {0, 1})
    {
        MP_UI_SetPanoramaMode(pano);
        ParamsPtr P = MakeParams(10);
        P->p[0][0] = 0.3f;
        P->p[1][0] = 0.6f;
        P->p[2][0] = 0.0f;
        P->p[3][0] = 0.9f;
        P->p[3][1] = 0.1f;
        const ParamsPtr before = CopyParams(P.get());
        Image in = src, out(src.size(), 2);
        ASSERT_EQ(RunDirect(MP_calcPixelOelbild, in, out, w, h, P.get()), 0);
        Image expected = src;
        WaxByHand(expected, w, h, P.get(), 0.3f, 0.35f + 0.3f * 0.9f, 0.35f + 0.3f * 0.1f);
        EXPECT_EQ(out, expected) << "pano " << pano;
        EXPECT_EQ(std::memcmp(before.get(), P.get(), sizeof(MP_Params)), 0) << "the caller's block changed";
    }
}

TEST_F(ArtworkPainting, SeedingPostsProgressEvery511Rings)
{
    // 1 x 1100: rings 0..550, posts after rings 0 and 511.
    const int w = 1, h = 1100;
    const float rings = 551.0f;
    const Image src = Patchy(w, h, 4);
    MP::_category = 3;
    MP::_progressstart = 0.25f;
    MP::_progressdelta = 0.5f;
    ParamsPtr P = MakeParams(2);
    Image in = src, out(src.size());
    ASSERT_EQ(RunDirect(MP_calcPixelPainting, in, out, w, h, P.get()), 0);
    ASSERT_EQ(Posts().size(), 2u);
    EXPECT_FLOAT_EQ(Posts()[0].value, 0.25f);
    EXPECT_FLOAT_EQ(Posts()[1].value, 0.25f + 511.0f / rings * 0.5f);

    Posts().clear();
    ASSERT_EQ(RunDirect(MP_calcPixelOelbild, in, out, w, h, P.get()), 0);
    ASSERT_GE(Posts().size(), 4u);
    EXPECT_FLOAT_EQ(Posts()[0].value, 0.25f);
    EXPECT_FLOAT_EQ(Posts()[1].value, 0.25f + 511.0f / rings * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(Posts()[2].value, 0.25f + 0.75f * 0.5f);
    // The relief reports over the whole span again.
    EXPECT_LT(Posts()[3].value, Posts()[2].value);
    for (const Post& p : Posts())
        EXPECT_EQ(p.category, 3u);
}

TEST_F(ArtworkPainting, FailedAllocationReturnsMinusOneWithDestUntouched)
{
    const int w = 19, h = 13;
    const Image src = Patchy(w, h, 8);
    for (MP_KernelFunction* f : {MP_calcPixelPainting, MP_calcPixelOelbild})
    {
        int failures = 0;
        for (int at = 0; at < 10; ++at)
        {
            ParamsPtr P = MakeParams(10);
            P->p[1][0] = 0.3f;
            Image in = src, out(src.size(), 4321);
            const Image before = out;
            MP::SetFilterAllocFailure(at);
            const int rc = RunDirect(f, in, out, w, h, P.get());
            MP::SetFilterAllocFailure(-1);
            if (rc == 0)
                break;
            ++failures;
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(out, before) << "allocation " << at;
            EXPECT_EQ(in, src);
        }
        // Labels, sums, counts and the growth stack; the key plane as well for the relief painting.
        EXPECT_EQ(failures, f == MP_calcPixelOelbild ? 5 : 4);
    }
}

TEST_F(ArtworkPainting, PresetValuesOutsideTheirRangeAreClamped)
{
    const int w = 24, h = 18;
    const Image src = Patchy(w, h, 21);
    // A preset with a huge depth row or a preview scale above 1 grows as the full-size maximum.
    ParamsPtr wild = MakeParams();
    wild->p[0][0] = 1.0e9f;
    wild->p[1][0] = 0.4f;
    wild->previewscalingfactor = 50.0f;
    ParamsPtr tame = MakeParams();
    tame->p[0][0] = 1.0f;
    tame->p[1][0] = 0.4f;
    Image in = src, a(src.size()), b(src.size());
    ASSERT_EQ(RunDirect(MP_calcPixelPainting, in, a, w, h, wild.get()), 0);
    ASSERT_EQ(RunDirect(MP_calcPixelPainting, in, b, w, h, tame.get()), 0);
    EXPECT_EQ(a, b);
}

TEST_F(ArtworkPainting, DeepGrowthOnALargeFlatRegionRunsOnASmallStackAndKeepsItsColour)
{
    // A flat 200 x 200 picture at full depth: the centre region reaches depth 1001 on every path.
    // Run on a thread with 256 KiB of stack, as preview and batch threads may have.
    const int w = 200, h = 200;
    const Image src = Constant(w, h, 30000, 20000, 10000);
    for (MP_KernelFunction* f : {MP_calcPixelPainting, MP_calcPixelOelbild})
    {
        ParamsPtr P = MakeParams(10);
        P->p[0][0] = f == MP_calcPixelPainting ? 1.0f : 0.0f;
        P->p[1][0] = 1.0f;
        P->p[2][0] = 1.0f;
        Image in = src, out(src.size(), 3);
        struct Job
        {
            MP_KernelFunction* f;
            Image* in;
            Image* out;
            MP_Params* P;
            int rc;
        } job{f, &in, &out, P.get(), -5};
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, 256 * 1024 + ThreadLocalStorageBytes());
        pthread_t t;
        auto body = [](void* p) -> void*
        {
            Job* j = static_cast<Job*>(p);
            j->rc = RunDirect(j->f, *j->in, *j->out, 200, 200, j->P);
            return nullptr;
        };
        ASSERT_EQ(pthread_create(&t, &attr, body, &job), 0);
        pthread_join(t, nullptr);
        pthread_attr_destroy(&attr);
        EXPECT_EQ(job.rc, 0);
        // Regions of thousands of pixels keep their colour: the sums do not lose samples (single
        // precision sums gave 30009 here), and the mean is off by at most the last rounding.
        if (f == MP_calcPixelPainting)
        {
            int worst = 0;
            for (size_t i = 0; i < out.size(); ++i)
                worst = std::max(worst, std::abs(out[i] - src[i]));
            EXPECT_LE(worst, 1);
        }
    }
}

TEST_F(ArtworkPainting, SameBytesEverywhere)
{
    const Driver drivers[] = {
        {"MP_calcPixelPainting",
         [](MP_Params* P) {
             Sliders(P, {0.3f, 0.2f});
         }},
        {"MP_calcPixelOelbild",
         [](MP_Params* P) {
             Sliders(P, {0.2f, 0.3f, 0.4f, 0.3f});
         }},
    };
    const int shapes[][2] = {{1, 1}, {1, 7}, {7, 1}, {5, 5}, {64, 3}, {23, 17}};
    ExpectSameBytesEverywhere(drivers, shapes);
}
} // namespace artwork_painting_test
