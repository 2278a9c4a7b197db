#include <gtest/gtest.h>

#include "../engine_hdr/align_fixtures.h"
#include "series/CAlignmentThread.h"
#include "align/MP_align.h"
#include "series_support.h"

namespace jobs_align_test
{
using namespace alignfix;

namespace
{
const int W = 96;
const int H = 64;

void Fill(CAlignmentThread* job, const Image& master, Image& image, std::vector<unsigned char>& mtb)
{
    job->m_pSource = const_cast<unsigned short*>(master.data());
    job->m_pTarget = image.data();
    job->m_iWidth = W;
    job->m_iHeight = H;
    job->m_fQuality = 1.0f;
    job->m_fRadius = 1.0f;
    job->m_iPass = 1;
    job->m_iInterpolation = 1;
    job->m_pReferenceBitmap = mtb.data();
}
} // namespace

// The all-in-one alignment job is the shift twice, the rotation and the zoom, one after another; its
// result is the zoom's.
TEST(JobsAlign, AlignAllEqualsItsStepsAndKeepsTheZoomResult)
{
    SeriesTest::ResetHost();
    MP_UI_SetAlignQualityValues(1);
    const Image master = Master(W, H);
    std::vector<unsigned char> mtb = ReferenceMtb(master, W, H);
    const Image shifted = Render(W, H, [](double x, double y, double& u, double& v) {
        u = (x - W / 2) * 0.96 + W / 2 + 3;
        v = (y - H / 2) * 0.96 + H / 2 - 2;
    });

    Image all = shifted;
    CAlignmentScheduler scheduler(1);
    CAlignmentThread* job = scheduler.Enqueue(eALIGN_ALL);
    Fill(job, master, all, mtb);
    scheduler.Process();

    Image steps = shifted;
    int results[4] = {};
    const EAlignmentType types[4] = {eSCROLL, eSCROLL, eROTATE, eZOOM};
    for (int i = 0; i < 4; ++i)
    {
        CAlignmentScheduler one(1);
        CAlignmentThread* step = one.Enqueue(types[i]);
        Fill(step, master, steps, mtb);
        one.Process();
        results[i] = step->m_iResult;
        if (i == 3)
        {
            EXPECT_EQ(job->m_iX1, step->m_iX1);
            EXPECT_EQ(job->m_iY1, step->m_iY1);
            EXPECT_EQ(job->m_iX2, step->m_iX2);
            EXPECT_EQ(job->m_iY2, step->m_iY2);
        }
    }
    EXPECT_EQ(results[0], 0) << "the first shift applies";
    EXPECT_EQ(job->m_iResult, results[3]);
    // The scaled fixture makes the rotation find nothing and the zoom apply, so the kept result tells.
    EXPECT_NE(results[2], results[3]);
    EXPECT_EQ(all, steps);
    EXPECT_NE(all, shifted);
}
} // namespace jobs_align_test
