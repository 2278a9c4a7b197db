// The geometric tasks of the painter's buffers: refusals that leave the destination untouched, every
// task on one and three samples a pixel against its definition, any thread count, and a pending
// cancel request that must not leave rows unwritten.
#include "paint/MP_sptransform.h"
#include "paint_support.h"

namespace paint_transform_test
{
using ptest::PaintTest;

// Multiplying by 7, which shares no factor with 65536, keeps values distinct after wrapping for up
// to 65536 samples. At the sizes used here none is 0, so an unwritten sample in a zeroed
// destination stands out.
std::vector<uint16_t> Numbered(int w, int h, int n)
{
    std::vector<uint16_t> v(static_cast<size_t>(w) * h * n);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<uint16_t>(i * 7 + 1);
    return v;
}

// Source pixel (x, y) of destination pixel (dx, dy) for each task (crop from left 2, top 1).
void SourceOf(int task, int w, int h, int dx, int dy, int* x, int* y)
{
    // Coordinates run from destination to source, so every destination pixel has exactly one
    // origin. Rotating left takes its top left pixel from the source's top right, (w - 1, 0); the
    // default case, rotating right, takes it from the bottom left, (0, h - 1).
    switch (task)
    {
    case MP_SP_CROP:
        *x = dx + 2;
        *y = dy + 1;
        break;
    case MP_SP_MIRROR:
        *x = w - 1 - dx;
        *y = dy;
        break;
    case MP_SP_FLIP:
        *x = dx;
        *y = h - 1 - dy;
        break;
    case MP_SP_ROTATE_LEFT:
        *x = w - 1 - dy;
        *y = dx;
        break;
    default:
        *x = dy;
        *y = h - 1 - dx;
        break;
    }
}

class SPTransform : public PaintTest
{
};

TEST_F(SPTransform, EveryTaskMatchesItsDefinition)
{
    // The sides differ so that a mix-up of width and height in the turns shows.
    const int w = 150, h = 70;
    for (int threads : {1, 3, 8})
        for (int n : {1, 3})
            for (int task = MP_SP_CROP; task <= MP_SP_ROTATE_RIGHT; ++task)
            {
                SCOPED_TRACE(testing::Message()
                             << "threads " << threads << " samples " << n << " task " << task);
                MP_UI_SetIdealThreadCount(threads);
                const std::vector<uint16_t> src = Numbered(w, h, n);
                const bool turn = task == MP_SP_ROTATE_LEFT || task == MP_SP_ROTATE_RIGHT;
                // Quarter turns swap the sides to 70 x 150, and the crop of 100 x 60 from (2, 1)
                // ends inside the source.
                const int dw = task == MP_SP_CROP ? 100 : turn ? h : w;
                const int dh = task == MP_SP_CROP ? 60 : turn ? w : h;
                std::vector<uint16_t> dst(static_cast<size_t>(dw) * dh * n, 0);
                // Cancelling must not drop slices of a buffer task.
                MP_UI_SetIsCalculatingCancelRequest(1);
                ASSERT_EQ(MP_UI_SPTransformBuffer(task, src.data(), w, h, n, dst.data(), dw, dh, 2, 1), 0);
                // Cleared again so that the request covers only the call under test.
                MP_UI_SetIsCalculatingCancelRequest(0);
                for (int dy = 0; dy < dh; ++dy)
                    for (int dx = 0; dx < dw; ++dx)
                    {
                        int x = 0, y = 0;
                        SourceOf(task, w, h, dx, dy, &x, &y);
                        for (int c = 0; c < n; ++c)
                            ASSERT_EQ(dst[(static_cast<size_t>(dy) * dw + dx) * n + c],
                                      src[(static_cast<size_t>(y) * w + x) * n + c]);
                    }
            }
}

TEST_F(SPTransform, RefusalsLeaveTheDestinationAlone)
{
    const std::vector<uint16_t> src = Numbered(8, 4, 1);
    // 64 samples hold even the largest case, 8 x 4 with two samples a pixel, so a wrongly accepted
    // task would change the nines without leaving the buffer.
    std::vector<uint16_t> dst(64, 9);
    // Refused are sides that do not suit the task, crops past an edge (5 + 4 > 8 columns, 1 + 4 >
    // 4 rows) or from a negative start, two samples a pixel, an unknown task and an empty source.
    struct
    {
        int task, sw, sh, n, dw, dh, left, top, result;
    } cases[] = {
        {MP_SP_ROTATE_RIGHT, 8, 4, 1, 8, 4, 0, 0, -7},
        {MP_SP_MIRROR, 8, 4, 1, 4, 8, 0, 0, -7},
        {MP_SP_CROP, 8, 4, 1, 4, 2, 5, 0, -7},
        {MP_SP_CROP, 8, 4, 1, 4, 2, -1, 0, -7},
        {MP_SP_CROP, 8, 4, 1, 4, 4, 0, 1, -7},
        {MP_SP_FLIP, 8, 4, 2, 8, 4, 0, 0, -7},
        {7, 8, 4, 1, 8, 4, 0, 0, -7},
        {MP_SP_FLIP, 0, 4, 1, 0, 4, 0, 0, -7},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MP_UI_SPTransformBuffer(c.task, src.data(), c.sw, c.sh, c.n, dst.data(), c.dw, c.dh, c.left,
                                          c.top),
                  c.result);
        EXPECT_EQ(dst, std::vector<uint16_t>(64, 9));
    }
    // Null buffers have their own code, -2, apart from the -7 for bad arguments.
    EXPECT_EQ(MP_UI_SPTransformBuffer(MP_SP_FLIP, nullptr, 8, 4, 1, dst.data(), 8, 4, 0, 0), -2);
    EXPECT_EQ(MP_UI_SPTransformBuffer(MP_SP_FLIP, src.data(), 8, 4, 1, nullptr, 8, 4, 0, 0), -2);

    // 69999 does not divide evenly by four threads, so a lost remainder would lower the count of
    // zeros, and the last element shows any write past the end.
    std::vector<uint16_t> block(70000, 5);
    MP_UI_SetIdealThreadCount(4);
    MP_UI_SPClearBuffer(block.data(), 69999);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), 69999);
    EXPECT_EQ(block.back(), 5);
}
} // namespace paint_transform_test
