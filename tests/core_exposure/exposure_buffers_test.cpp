// Buffers of an exposure: cleared when created; a manual map the user painted survives a second
// creation (a reload), one that was never cleared is cleared once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "exposure_support.h"

using namespace ExposureTest;

namespace
{
template <typename T> bool AllZero(const T* p, size_t n)
{
    return p && std::all_of(p, p + n, [](T v) { return v == 0; });
}

template <typename T> void Fill(T* p, size_t n, T v)
{
    std::fill(p, p + n, v);
}

// What a reload does before creating the buffers again: image buffers and automatic maps go.
void DropImageBuffers(CExposure& e)
{
    for (unsigned short** p : {&e.m_pusBuffer, &e.m_pusPreviewBuffer, &e.m_pusWeightMap, &e.m_pusPreviewWeightMap})
    {
        std::free(*p);
        *p = nullptr;
    }
}
} // namespace

TEST(ExposureBuffers, CreatedClearedManualMapsClearedOnce)
{
    ResetHost();
    const unsigned w = 700, h = 500, pw = 140, ph = 100;
    const size_t n = static_cast<size_t>(w) * h, pn = static_cast<size_t>(pw) * ph;
    CExposure e;
    e.m_uiWidth = w;
    e.m_uiHeight = h;
    e.m_uiPreviewWidth = pw;
    e.m_uiPreviewHeight = ph;
    // Maps left from before, never cleared: creation clears them.
    e.m_psManualWeightMap = static_cast<short*>(std::malloc(n * sizeof(short)));
    e.m_psPreviewManualWeightMap = static_cast<short*>(std::malloc(pn * sizeof(short)));
    Fill<short>(e.m_psManualWeightMap, n, 7);
    Fill<short>(e.m_psPreviewManualWeightMap, pn, 7);
    ASSERT_TRUE(e.CreateBuffer());
    EXPECT_TRUE(AllZero(e.m_pusBuffer, n * 3));
    EXPECT_TRUE(AllZero(e.m_pusPreviewBuffer, pn * 3));
    EXPECT_TRUE(AllZero(e.m_pusWeightMap, n));
    EXPECT_TRUE(AllZero(e.m_pusPreviewWeightMap, pn));
    EXPECT_TRUE(AllZero(e.m_psManualWeightMap, n));
    EXPECT_TRUE(AllZero(e.m_psPreviewManualWeightMap, pn));

    // Painted, then the image buffers are made again: the painting stays, the rest is cleared.
    Fill<unsigned short>(e.m_pusBuffer, n * 3, 9);
    Fill<unsigned short>(e.m_pusWeightMap, n, 9);
    Fill<short>(e.m_psManualWeightMap, n, -3);
    Fill<short>(e.m_psPreviewManualWeightMap, pn, 5);
    DropImageBuffers(e);
    ASSERT_TRUE(e.CreateBuffer());
    EXPECT_TRUE(AllZero(e.m_pusBuffer, n * 3));
    EXPECT_TRUE(AllZero(e.m_pusWeightMap, n));
    EXPECT_TRUE(AllZero(e.m_pusPreviewWeightMap, pn));
    EXPECT_TRUE(std::all_of(e.m_psManualWeightMap, e.m_psManualWeightMap + n, [](short v) { return v == -3; }));
    EXPECT_TRUE(std::all_of(e.m_psPreviewManualWeightMap, e.m_psPreviewManualWeightMap + pn,
                            [](short v) { return v == 5; }));
}

TEST(ExposureBuffers, BatchExposureClearsItsModesMapsEveryTime)
{
    for (bool preview : {false, true})
    {
        SCOPED_TRACE(preview);
        ResetHost();
        COptions::getInstance()->m_bPreviewMode = preview;
        const unsigned w = 600, h = 500, pw = 120, ph = 100;
        const size_t n = preview ? static_cast<size_t>(pw) * ph : static_cast<size_t>(w) * h;
        CExposureBatch e;
        e.m_uiWidth = w;
        e.m_uiHeight = h;
        e.m_uiPreviewWidth = pw;
        e.m_uiPreviewHeight = ph;
        short*& manual = preview ? e.m_psPreviewManualWeightMap : e.m_psManualWeightMap;
        unsigned short*& weights = preview ? e.m_pusPreviewWeightMap : e.m_pusWeightMap;
        manual = static_cast<short*>(std::malloc(n * sizeof(short) + 2));
        Fill<short>(manual, n, 4);
        ASSERT_TRUE(e.CreateBuffer());
        EXPECT_TRUE(AllZero(manual, n));
        EXPECT_TRUE(AllZero(weights, n));
        EXPECT_TRUE(AllZero(e.m_pusBuffer, static_cast<size_t>(w) * h * 3));
        EXPECT_TRUE(AllZero(e.m_pusPreviewBuffer, static_cast<size_t>(pw) * ph * 3));
        // A second creation clears the manual map again (the batch keeps no painting).
        Fill<short>(manual, n, 4);
        DropImageBuffers(e);
        ASSERT_TRUE(e.CreateBuffer());
        EXPECT_TRUE(AllZero(manual, n));
    }
    ResetHost();
}
