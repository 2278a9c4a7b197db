// The document settings: records written whole and read whole from any thread, the RAW development
// record kept in range, change notices per part, and a merge that reads what was set here.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "settings/CDocumentSettings.h"

namespace
{
class DocumentSettingsTest : public ::testing::Test
{
protected:
    void TearDown() override { DocumentSettings()->Reset(); }
};

// A record whose fields all carry the same number n: a mix of two writes shows as unequal fields.
SDocumentSettings Uniform(int n)
{
    SDocumentSettings s;
    s.merge.iFusionIndex = n;
    s.merge.iFusionMetricIndex = n;
    s.merge.fHDRDynamic = static_cast<float>(n);
    s.merge.strKernelName = QString::number(n);
    s.merge.afParameters.fill(static_cast<float>(n));
    s.rawDev.iScaleFilter = n;
    s.rawDev.dScalePercent = 1.0 + n;
    s.filmType.iType = n;
    s.fileFormat.iTiffCompressionIndex = n;
    s.strImportApplication = QString::number(n);
    return s;
}

bool Consistent(const SDocumentSettings& s)
{
    const int n = s.merge.iFusionIndex;
    if (s.merge.iFusionMetricIndex != n || s.merge.fHDRDynamic != static_cast<float>(n) ||
        s.merge.strKernelName != QString::number(n) || s.rawDev.iScaleFilter != n ||
        s.rawDev.dScalePercent != 1.0 + n || s.filmType.iType != n || s.fileFormat.iTiffCompressionIndex != n ||
        s.strImportApplication != QString::number(n))
        return false;
    for (float v : s.merge.afParameters)
        if (v != static_cast<float>(n))
            return false;
    return true;
}
} // namespace

TEST_F(DocumentSettingsTest, DefaultsAreThoseOfAModelWithoutWindows)
{
    const CDocumentSettings::Snapshot s = DocumentSettings()->Get();
    EXPECT_EQ(s->merge.iFusionIndex, 0);
    EXPECT_EQ(s->merge.iFusionMetricIndex, 0);
    EXPECT_EQ(s->merge.fHDRDynamic, 0.5f);
    EXPECT_FALSE(s->merge.bDepthMapInverted);
    EXPECT_FALSE(s->rawDev.bAlignmentGroup || s->rawDev.bDenoiseGroup || s->rawDev.bDeGhostGroup);
    EXPECT_EQ(s->filmType.iType, 0);
    EXPECT_EQ(s->fileFormat.iTiffCompressionIndex, 3);
    EXPECT_FALSE(s->bHDRGammaView);
    EXPECT_TRUE(s->strImportApplication.isEmpty());
}

// rawdev.ini is outside input: what the record holds is always in range, whoever wrote it.
TEST_F(DocumentSettingsTest, RawDevelopmentRecordIsKeptInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SRawDevSettings r;
    r.fDenoiseSlider = 7.0f;
    r.iAlignQuality = 99;
    r.iDeGhostLocalMethod = -4;
    r.fDeGhostBlend = nan;
    r.dScalePercent = -3.0;
    DocumentSettings()->SetRawDev(r);
    const SRawDevSettings s = DocumentSettings()->RawDev();
    EXPECT_EQ(s.fDenoiseSlider, 1.0f);
    EXPECT_EQ(s.iAlignQuality, 3);
    EXPECT_EQ(s.iDeGhostLocalMethod, 0);
    EXPECT_EQ(s.fDeGhostBlend, 0.5f);
    EXPECT_EQ(s.dScalePercent, 100.0);
}

TEST_F(DocumentSettingsTest, ChangeNoticeNamesThePartAndComesOnlyForAChange)
{
    std::vector<int> notices;
    const QMetaObject::Connection c =
        QObject::connect(DocumentSettings(), &CDocumentSettings::changed, [&](int parts) { notices.push_back(parts); });
    SMergeSettings m;
    m.iFusionIndex = 1;
    DocumentSettings()->SetMerge(m);
    DocumentSettings()->SetMerge(m);
    SFileFormatOptions f;
    f.bPngInterlaced = true;
    DocumentSettings()->SetFileFormat(f);
    DocumentSettings()->SetHDRGammaView(false);
    DocumentSettings()->SetImportApplication(QStringLiteral("Lightroom"));
    QObject::disconnect(c);
    EXPECT_EQ(notices, (std::vector<int>{CDocumentSettings::eMerge, CDocumentSettings::eFileFormat,
                                         CDocumentSettings::eImport}));
    // A snapshot taken before a write keeps its values.
    const CDocumentSettings::Snapshot before = DocumentSettings()->Get();
    m.iFusionIndex = 0;
    DocumentSettings()->SetMerge(m);
    EXPECT_EQ(before->merge.iFusionIndex, 1);
    EXPECT_EQ(DocumentSettings()->Merge().iFusionIndex, 0);
}

// Workers read while one thread writes whole records as fast as it can: every snapshot is one of the
// written records, never half of an old and half of a new one.
TEST_F(DocumentSettingsTest, WorkersNeverSeeAMixOfTwoWrites)
{
    DocumentSettings()->Set(Uniform(0));
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t)
        readers.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    if (!Consistent(*DocumentSettings()->Get()))
                        ++torn;
                    // The part getters copy from one snapshot too.
                    const SMergeSettings m = DocumentSettings()->Merge();
                    if (m.iFusionMetricIndex != m.iFusionIndex || m.afParameters.back() != float(m.iFusionIndex))
                        ++torn;
                    ++reads;
                }
            });
    for (int n = 1; n <= 2000; ++n)
    {
        DocumentSettings()->Set(Uniform(n % 7));
        DocumentSettings()->SetMerge(Uniform(n % 7).merge); // no change: no new record
    }
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

// A pinned copy: the thread that pinned it reads the copy whatever is written meanwhile, other
// threads and writers see the stored record, and the copy goes with its scope.
TEST_F(DocumentSettingsTest, APinnedCopyIsWhatItsThreadReads)
{
    DocumentSettings()->Set(Uniform(1));
    std::atomic<int> seenInside{-1}, seenAfter{-1};
    std::atomic<bool> pinned{false}, written{false};
    std::thread worker(
        [&]
        {
            {
                const CPinnedDocumentSettings pin(DocumentSettings()->Get());
                pinned = true;
                while (!written)
                    std::this_thread::yield();
                seenInside = DocumentSettings()->Get()->merge.iFusionIndex;
                // A write from the pinned thread changes the stored record, not the copy.
                DocumentSettings()->SetImportApplication(QStringLiteral("3"));
                EXPECT_EQ(DocumentSettings()->ImportApplication(), QStringLiteral("1"));
            }
            seenAfter = DocumentSettings()->Get()->merge.iFusionIndex;
        });
    while (!pinned)
        std::this_thread::yield();
    DocumentSettings()->Set(Uniform(2));
    EXPECT_EQ(DocumentSettings()->Get()->merge.iFusionIndex, 2);
    written = true;
    worker.join();
    EXPECT_EQ(seenInside.load(), 1);
    EXPECT_EQ(seenAfter.load(), 2);
    EXPECT_EQ(DocumentSettings()->ImportApplication(), QStringLiteral("3"));
    EXPECT_EQ(DocumentSettings()->Get()->merge.iFusionIndex, 2);
}
