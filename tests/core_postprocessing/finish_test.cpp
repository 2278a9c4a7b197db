// What the retouch tools add after the stack: stencils and painted effects applied to a picture of any
// size, exactly as the engine runs them; an empty finish and masks of another shape leave the picture
// as it is; a render carries the finish and hands out the pictures before each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hdr/MP_stencil.h"
#include "paint/MP_paint.h"
#include "postprocessing/CPostProcessingRender.h"
#include "postprocessing/CResultFinish.h"
#include "MP_calc.h"
#include "pp_support.h"

namespace finish_test
{
// A picture with some structure: a ramp in each channel.
std::vector<unsigned short> Picture(int w, int h)
{
    // Three interleaved samples per pixel, row by row. The cast comes first so that the product is
    // formed in size_t.
    std::vector<unsigned short> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned short* s = &p[(static_cast<size_t>(y) * w + x) * 3];
            // The ramps stay below 42000, 33000 and 21000, so nothing wraps in 16 bits and there
            // is room above for the exposure effect to brighten a pixel.
            s[0] = static_cast<unsigned short>(2000 + x * 40000 / w);
            s[1] = static_cast<unsigned short>(3000 + y * 30000 / h);
            s[2] = static_cast<unsigned short>(1000 + (x + y) * 20000 / (w + h));
        }
    return p;
}

void Fill(CSampleBuffer& b, const std::vector<unsigned short>& samples, int w, int h)
{
    // A fatal assertion needs a void function and leaves only this helper; the calling test
    // carries on after a failure.
    ASSERT_TRUE(b.Assign(samples.data(), QSize(w, h)));
}

bool Same(const CSampleBuffer& b, const std::vector<unsigned short>& samples)
{
    // The counts are compared first, so std::equal cannot read past the buffer. Only the number of
    // samples is checked, not width and height.
    return b.SampleCount() == samples.size() && std::equal(samples.begin(), samples.end(), b.Data());
}

// "Exposure +" (standard slot 1) over the left half of a mask of mw x mh, full strength.
struct SExposureLeftHalf
{
    // The record only points at `mask`, so this object must outlive each use of the record. A copy
    // of the object would still point at the mask of the first one.
    SExposureLeftHalf(int mw, int mh) : mask(static_cast<size_t>(mw) * mh, 0)
    {
        // Fills the first mw / 2 columns of each row, for a width of 40 the columns 0 to 19. The
        // rest keeps the 0 from the constructor.
        for (int y = 0; y < mh; ++y)
            std::fill_n(&mask[static_cast<size_t>(y) * mw], mw / 2, 65535);
        record.iMaskWidth = mw;
        record.iMaskHeight = mh;
        // The same index 1 in the three arrays describes one slot: its mask, whether it is on, and
        // its strength.
        record.apStandardMask[1] = mask.data();
        record.aiStandardActive[1] = 1;
        record.afStandardIntensity[1] = 1.0f;
    }
    std::vector<unsigned short> mask;
    MP_SP_DATA record;
};

class ResultFinish : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_SetIdealThreadCount(2); }
};

TEST_F(ResultFinish, EmptyFinishesAndEmptyMasksChangeNothing)
{
    CResultFinish finish;
    EXPECT_TRUE(finish.IsEmpty());
    // A slot switched on over an empty mask, and a painted mask of a slot that is off: no painting.
    SExposureLeftHalf painted(40, 30);
    // Emptied in place, which the record sees through its pointer while its slot stays switched
    // on.
    std::fill(painted.mask.begin(), painted.mask.end(), 0);
    // Having nothing to paint is no error: SetPainting answers true, and only HasPainting tells
    // the difference.
    ASSERT_TRUE(finish.SetPainting(painted.record));
    EXPECT_FALSE(finish.HasPainting());
    SExposureLeftHalf off(40, 30);
    off.record.aiStandardActive[1] = 0;
    ASSERT_TRUE(finish.SetPainting(off.record));
    EXPECT_TRUE(finish.IsEmpty());
    finish.SetStencils({});
    const std::vector<unsigned short> source = Picture(40, 30);
    CSampleBuffer picture;
    Fill(picture, source, 40, 30);
    CResultFinish::SStages stages;
    EXPECT_TRUE(finish.Apply(picture, source.data(), &stages));
    EXPECT_TRUE(Same(picture, source));
    // The stage pictures stay null for steps that did not run, so a caller has to check them
    // before use.
    EXPECT_FALSE(stages.beforeRetouch);
    EXPECT_FALSE(stages.beforePaint);
}

TEST_F(ResultFinish, MasksAreScaledToThePictureOrLeftOutWhenTheShapeDiffers)
{
    // Masks painted over a 40 x 30 preview, pictures of other sizes.
    struct SCase
    {
        int w, h;
        bool fits;
    };
    // The shape counts, not the size. 161 x 121 has a ratio of 1.331 against 1.333 and still fits,
    // so small rounding is tolerated. 30 x 40 has as many pixels as the mask but is turned, and
    // 160 x 90 is too wide.
    const SCase cases[] = {{40, 30, true}, {160, 120, true}, {161, 121, true}, {20, 15, true},
                           {30, 40, false}, {160, 90, false}, {40, 20, false}};
    for (const SCase& c : cases)
    {
        // Made anew for each case, because its mask is emptied a few lines below.
        SExposureLeftHalf painted(40, 30);
        CResultFinish finish;
        ASSERT_TRUE(finish.SetPainting(painted.record));
        // The finish holds its own copy: the painter's mask may change afterwards.
        std::fill(painted.mask.begin(), painted.mask.end(), 0);
        ASSERT_TRUE(finish.HasPainting());
        EXPECT_EQ(finish.PaintingFits(QSize(c.w, c.h)), c.fits) << c.w << " x " << c.h;
        const std::vector<unsigned short> source = Picture(c.w, c.h);
        CSampleBuffer picture;
        Fill(picture, source, c.w, c.h);
        CResultFinish::SStages stages;
        QString problem;
        // Masks that do not fit are no failure either: Apply returns true, leaves the picture
        // alone and gives the reason in `problem`.
        EXPECT_TRUE(finish.Apply(picture, source.data(), &stages, &problem));
        if (!c.fits)
        {
            EXPECT_TRUE(Same(picture, source)) << c.w << " x " << c.h;
            EXPECT_FALSE(problem.isEmpty());
            continue;
        }
        ASSERT_TRUE(stages.beforePaint);
        EXPECT_TRUE(Same(*stages.beforePaint, source));
        // The left half brighter, the right half untouched (the mask's columns mapped onto the picture).
        long brighter = 0, left = 0, rightChanged = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
            {
                const size_t i = (static_cast<size_t>(y) * c.w + x) * 3;
                // Maps a picture column back to its mask column by integer division. At a width of
                // 161, x = 80 gives 19 and belongs to the left half, x = 81 gives 20 and to the
                // right.
                const bool inLeft = x * 40 / c.w < 20;
                const unsigned short* s = picture.Data() + i;
                const unsigned short* b = source.data() + i;
                if (inLeft)
                {
                    ++left;
                    // The sums are formed as int, so three 16-bit samples cannot overflow. The
                    // comparison adds 1 or 0 to the count.
                    brighter += s[0] + s[1] + s[2] > b[0] + b[1] + b[2];
                }
                else
                    rightChanged += s[0] != b[0] || s[1] != b[1] || s[2] != b[2];
            }
        // No tolerance at the border: scaling the mask must not let the effect spill into the
        // first column on the right.
        EXPECT_EQ(rightChanged, 0) << c.w << " x " << c.h;
        // Each pixel on the left has to gain in its sum, not just the average of the half.
        EXPECT_EQ(brighter, left) << c.w << " x " << c.h;
    }
}

TEST_F(ResultFinish, StencilsThenPaintingAsTheEngineRunsThem)
{
    const int w = 64, h = 48;
    const std::vector<unsigned short> source = Picture(w, h);
    CResultFinish::SStencils stencils;
    // Entries with the same index belong together: the first stencil has its destination at (0.25,
    // 0.5), its source at (0.75, 0.5) and a radius of 0.05.
    stencils.dstX = {0.25f, 0.7f};
    stencils.dstY = {0.5f, 0.3f};
    stencils.srcX = {0.75f, 0.2f};
    stencils.srcY = {0.5f, 0.8f};
    stencils.radius = {0.05f, 0.03f, 0.04f}; // one too many: dropped
    SExposureLeftHalf painted(w, h);
    CResultFinish finish;
    finish.SetStencils(stencils);
    ASSERT_TRUE(finish.SetPainting(painted.record));
    CSampleBuffer picture;
    Fill(picture, source, w, h);
    CResultFinish::SStages stages;
    ASSERT_TRUE(finish.Apply(picture, source.data(), &stages));

    // The expected picture is built by calling the engine directly, in the order Apply has to
    // keep: stencils first, then painting on their result.
    std::vector<unsigned short> retouched = source;
    // The count is 2, leaving out the surplus radius. `retouched` is changed in place, while
    // `source` is passed separately as the unchanged picture.
    MP_UI_StencilCopyAll(2, stencils.dstX.data(), stencils.dstY.data(), stencils.radius.data(), stencils.srcX.data(),
                         stencils.srcY.data(), w, h, retouched.data(), source.data());
    // Without a visible retouch, the checks on the order of the steps would prove nothing.
    ASSERT_NE(retouched, source);
    std::vector<unsigned short> expected(source.size());
    // Copies the record but not the mask behind it, so `painted` must still be alive during the
    // call.
    MP_SP_DATA run = painted.record;
    run.iImageWidth = w;
    run.iImageHeight = h;
    // The effects get both pictures: the untouched source here and the retouched one as the
    // picture to paint on. The result goes to a buffer of its own.
    run.pHDRImage = source.data();
    run.pSourceImage = retouched.data();
    run.pResultImage = expected.data();
    ASSERT_EQ(MP_UI_CalcSPEffects(&run), 0);
    EXPECT_TRUE(Same(picture, expected));
    ASSERT_TRUE(stages.beforeRetouch && stages.beforePaint);
    EXPECT_TRUE(Same(*stages.beforeRetouch, source));
    // Painting starts from the retouched picture, so its stage must equal the stencils' result and
    // not the source.
    EXPECT_TRUE(Same(*stages.beforePaint, retouched));
}

TEST_F(ResultFinish, ARenderCarriesTheFinishAndHandsOutThePictureBeforeIt)
{
    const int w = 48, h = 32;
    const std::vector<unsigned short> source = Picture(w, h);
    CPostProcessing stack;
    CPostProcessingRender::SRequest request;
    request.pSource = source.data();
    request.sourceSize = QSize(w, h);
    request.targetSize = QSize(w, h);
    request.bPreview = true;
    // The same request without a finish serves as the reference for the later comparisons.
    const CPostProcessingRender::SResult plain = CPostProcessingRender::Render(stack, request);
    ASSERT_TRUE(plain.bOk);
    EXPECT_FALSE(plain.beforePaint);

    // Masks at half the size, 24 x 16 for a 48 x 32 picture, so the render has to scale them as
    // well.
    SExposureLeftHalf painted(w / 2, h / 2);
    auto finish = std::make_shared<CResultFinish>();
    ASSERT_TRUE(finish->SetPainting(painted.record));
    request.pFinish = finish;
    const CPostProcessingRender::SResult result = CPostProcessingRender::Render(stack, request);
    ASSERT_TRUE(result.bOk && result.beforePaint);
    // The finish has no stencils, so only the stage before painting is handed out.
    EXPECT_FALSE(result.beforeRetouch);
    EXPECT_TRUE(std::equal(plain.samples->Data(), plain.samples->Data() + plain.samples->SampleCount(),
                           result.beforePaint->Data()));
    CSampleBuffer expected;
    ASSERT_TRUE(expected.Assign(plain.samples->Data(), plain.samples->Size()));
    // Applying the same finish by hand to the plain result must give what the render gives with
    // the finish in its request.
    ASSERT_TRUE(finish->Apply(expected, source.data(), nullptr));
    EXPECT_TRUE(std::equal(expected.Data(), expected.Data() + expected.SampleCount(), result.samples->Data()));
    // Makes sure the painting changed something; otherwise the equality above would hold even if
    // the render ignored the finish.
    EXPECT_FALSE(std::equal(expected.Data(), expected.Data() + expected.SampleCount(), plain.samples->Data()));
}
} // namespace finish_test
