// A merge on one thread while another thread clears and regrows the engine's scratch buffer and reads
// the preview mode: every merge gives the result of a merge run alone, and the other thread only ever
// sees the mode the user chose.
#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
// Every merge pass starts a thread per band job (about 64), which under the sanitizers costs far more
// than the pixels: the series is cut to a middle strip of the street (few rows, few fusion bands) and
// the rounds are kept to what CI on two cores runs in seconds. Each round still interleaves with
// hundreds of clears, regrowths and mode reads on the other thread.
constexpr int kCutX1 = 448, kCutY1 = 300, kCutX2 = 576, kCutY2 = 332;

struct SResult
{
    std::vector<unsigned short> full, preview;
    bool operator==(const SResult& o) const { return full == o.full && preview == o.preview; }
};

SResult Result(const CExposureSeries& s)
{
    SResult r;
    if (s.m_pusBuffer)
        r.full.assign(s.m_pusBuffer, s.m_pusBuffer + size_t(s.m_uiWidth) * s.m_uiHeight * 3);
    if (s.m_pusPreviewBuffer)
        r.preview.assign(s.m_pusPreviewBuffer,
                         s.m_pusPreviewBuffer + size_t(s.m_uiPreviewWidth) * s.m_uiPreviewHeight * 3);
    return r;
}

class MergeThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        m_iTiming = MP_UI_GetShowExexcuteKernelOutput();
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetShowExexcuteKernelOutput(m_iTiming);
        MP_ClearBuffer();
        ResetHost();
    }

    // The street bracket loaded at full size with the merge's start values, then cut.
    bool LoadStreet(CExposureSeries& s)
    {
        const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png/");
        QVector<SExposure> entries;
        for (const char* n : {"DSC_0092", "DSC_0094", "DSC_0096", "DSC_0098", "DSC_0100", "DSC_0102"})
        {
            SExposure e;
            e.strFilePath = dir + QLatin1String(n) + QStringLiteral(".png");
            // A missing bracket is a broken checkout, not a reason to pass.
            EXPECT_TRUE(QFile::exists(e.strFilePath)) << e.strFilePath.toStdString();
            entries << e;
        }
        s.m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
        const float start[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
        for (int r = 0; r < 5; ++r)
            s.m_fParameters[r][0] = start[r];
        COptions::getInstance()->m_bPreviewMode = false;
        s.AddSeries(entries);
        if (s.m_vecExposures.size() != 6 || s.m_uiWidth != 1024u || s.m_uiHeight != 680u)
            return false;
        return s.Resize(kCutX1, kCutY1, kCutX2, kCutY2, true) == 0;
    }
    int m_iTiming = 0;
};

TEST_F(MergeThreads, MergeBesideScratchBufferChurnGivesTheLoneResultAndTheUsersMode)
{
    CExposureSeries s;
    ASSERT_TRUE(LoadStreet(s));
    ASSERT_EQ(s.m_uiWidth, unsigned(kCutX2 - kCutX1));
    ASSERT_EQ(s.m_uiHeight, unsigned(kCutY2 - kCutY1));

    // Full size: the merge runs a preview pass and a full-size pass; preview: one preview pass.
    struct Case
    {
        bool userPreview;
        int rounds;
    };
    for (const Case& c : {Case{false, 25}, Case{true, 10}})
    {
        const bool userPreview = c.userPreview;
        SCOPED_TRACE(userPreview ? "user mode: preview" : "user mode: full size");
        COptions* options = COptions::getInstance();
        options->m_bPreviewMode = userPreview;
        ASSERT_TRUE(s.HDR(true, true));
        const SResult alone = Result(s);
        ASSERT_FALSE(alone.preview.empty());
        if (!userPreview)
        {
            ASSERT_FALSE(alone.full.empty());
        }

        std::atomic<bool> stop{false};
        std::atomic<long> reads{0}, otherMode{0}, churns{0};
        std::thread churner(
            [&]
            {
                uint64_t bytes = 4096;
                while (!stop.load())
                {
                    MP_ClearBuffer();
                    {
                        // A driver's use of the block: under the lock from the growth to the last write.
                        MP::EngineLock lock;
                        void* block = MP_UpdateBuffer(bytes);
                        if (block)
                            std::memset(block, 0xA5, bytes);
                    }
                    bytes = bytes >= (256u << 10) ? 4096 : bytes * 2;
                    ++churns;
                    // The mode is read between the churns as a paint would, without the lock; the pauses
                    // leave the lock to the merge most of the time, as a GUI thread does.
                    for (int i = 0; i < 20; ++i)
                    {
                        ++reads;
                        if (options->m_bPreviewMode != userPreview)
                            ++otherMode;
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                }
            });

        int mismatches = 0, failed = 0;
        for (int round = 0; round < c.rounds; ++round)
        {
            HeadlessHostServices()->Clear();
            DocumentSettings()->SetRawDev(SRawDevSettings());
            if (!s.HDR(true, true))
                ++failed;
            else if (!(Result(s) == alone))
                ++mismatches;
        }
        stop = true;
        churner.join();

        EXPECT_EQ(failed, 0);
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(otherMode.load(), 0) << "of " << reads.load() << " reads";
        EXPECT_GT(churns.load(), 0);
        EXPECT_EQ(options->m_bPreviewMode, userPreview);
    }
}
} // namespace
