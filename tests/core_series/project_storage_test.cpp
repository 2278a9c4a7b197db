/*
 * Saves small generated exposure series into a temporary directory, loads them back and compares
 * pixels, flags, file lists and host messages. A project has two halves: an ini file with the
 * keys, and a data directory with a CMap file for the image and an MWMap file for the manual map
 * of each non-synthetic exposure. The tests build a series with MakeSeries, save it through
 * Settings(), call sync() where the ini must be on disk, and read it with Load(). Several tests
 * edit the ini or damage the data files between the two steps to see what the loader accepts,
 * replaces or refuses. Messages(9) is asked after saves and Messages(10) after loads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

#include "project/CProjectParticipants.h"
#include "series/CAlignmentThread.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "sampling/MP_zoom.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
// The compression mode is held outside the fixture, so a test that saves pixels sets it first
// instead of relying on what an earlier test left.
class ProjectStorage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath("data");
        QDir().mkpath(data);
    }
    void TearDown() override { ResetHost(); }

    // A series of n exposures 12 x 8 (preview 6 x 4); the middle one is the master.
    std::unique_ptr<CExposureSeries> MakeSeries(int n, int seed = 0)
    {
        // Each exposure gets its own seed and its own weight, so exposures swapped or read from
        // the wrong file show up in a comparison. Exposure 0 alone is flat and exposure 1 alone is
        // dark. Weights rise by 0.125 from 0.25, which floats hold exactly. The master is index n
        // / 2: 1 for two or three exposures, 2 for four or five.
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        for (int i = 0; i < n; ++i)
        {
            CExposure* e = MakeExposure(12, 8, 6, 4, 0.1f + 0.1f * float(i), seed + i);
            e->m_fGlobalWeight = 0.25f + 0.125f * float(i);
            e->m_fExposureValue = 0.5f;
            e->m_bFlat = i == 0;
            e->m_bDark = i == 1;
            e->m_strFilePath = QStringLiteral("/nowhere/img%1.tif").arg(i);
            s->AddExposure(e);
        }
        if (n > 0)
            s->SetMaster(s->m_vecExposures[n / 2]);
        return s;
    }
    // Opens a new QSettings on the same p.ini with each call and destroys the one before, so a
    // pointer from an earlier call dangles afterwards. The member settings refers to the newest
    // object; tests use it for sync() and further edits.
    QSettings* Settings()
    {
        settings.reset(new QSettings(dir.filePath("p.ini"), QSettings::IniFormat));
        return settings.get();
    }
    // Lists plain files only, sorted by name, so results compare directly with a fixed list and a
    // directory of a blocking name is not counted.
    QStringList DataFiles() const
    {
        QStringList l = QDir(data).entryList(QDir::Files, QDir::Name);
        return l;
    }
    // Reads into a fresh series through a fresh QSettings. The earlier settings object is replaced
    // here, so pointers to it must not be used after this call.
    std::unique_ptr<CExposureSeries> Load()
    {
        std::unique_ptr<CExposureSeries> s(new CExposureSeries());
        QSettings* st = Settings();
        s->LoadProject(*st, data);
        return s;
    }

    // Members are destroyed in reverse order: settings goes first and can still write pending keys
    // before dir removes the directory.
    QTemporaryDir dir;
    QString data;
    std::unique_ptr<QSettings> settings;
};
} // namespace

TEST_F(ProjectStorage, UncompressedRoundTripIsBitIdentical)
{
    MP_UI_SetBufferCompressionMode(0);
    auto s = MakeSeries(3);
    s->SaveProject(*Settings(), data);
    settings->sync();
    EXPECT_TRUE(Messages(9).contains(QStringLiteral("Projekt gespeichert")));
    // Two files per exposure and none for the preview, which is why the preview has to be computed
    // on loading.
    EXPECT_EQ(DataFiles(), (QStringList{"CMap0000.dat", "CMap0001.dat", "CMap0002.dat", "MWMap0000.dat",
                                        "MWMap0001.dat", "MWMap0002.dat"}));
    // Uncompressed files hold the bare pixels without a header: 96 pixels with three 16-bit
    // channels make 576 bytes, and one 16-bit value per pixel in the manual map makes 192.
    EXPECT_EQ(QFile(data + "/CMap0001.dat").size(), 12 * 8 * 6);
    EXPECT_EQ(QFile(data + "/MWMap0001.dat").size(), 12 * 8 * 2);

    auto back = Load();
    EXPECT_TRUE(Messages(10).contains(QStringLiteral("Projekt geladen")));
    ASSERT_EQ(back->m_vecExposures.size(), 3);
    EXPECT_EQ(back->m_uiWidth, 12u);
    EXPECT_EQ(back->m_uiPreviewHeight, 4u);
    // The master must point into the loaded series' own list; index 1 is 3 / 2 from MakeSeries.
    EXPECT_EQ(back->m_pMaster, back->m_vecExposures[1]);
    for (int i = 0; i < 3; ++i)
    {
        const CExposure* a = s->m_vecExposures[i];
        const CExposure* b = back->m_vecExposures[i];
        EXPECT_EQ(Pixels(b).image, Pixels(a).image) << i;
        EXPECT_EQ(Pixels(b).manual, Pixels(a).manual) << i;
        EXPECT_EQ(b->m_fGlobalWeight, a->m_fGlobalWeight);
        EXPECT_EQ(b->m_fAvgLuminance, a->m_fAvgLuminance);
        EXPECT_EQ(b->m_fExposureValue, a->m_fExposureValue);
        EXPECT_EQ(b->m_bDark, a->m_bDark);
        EXPECT_EQ(b->m_bFlat, a->m_bFlat);
        EXPECT_EQ(b->m_bMaster, a->m_bMaster);
        EXPECT_EQ(b->m_strFileName, a->m_strFileName);
        EXPECT_EQ(b->m_strFilePath, a->m_strFilePath);
        // Previews rebuilt from the loaded full-size image.
        std::vector<unsigned short> expect(6 * 4 * 3);
        MP_UI_zoomPreviewPicture(b->m_pusBuffer, expect.data(), 6, 4, 6, 12, 8, 0, 0, 12, 8);
        EXPECT_EQ(Pixels(b).preview, expect);
    }
}

// The loaded pixels are compared with the series as it stands after the save, not with a copy
// taken before. What counts is that file and memory agree, even if saving at some level changes
// the buffers.
TEST_F(ProjectStorage, CompressedImagesEqualWhatTheSeriesHeldAfterSaving)
{
    MP_UI_SetBufferCompressionMode(1);
    for (int level = 0; level <= 5; ++level)
    {
        MP_UI_SetCompressionLevel(level);
        auto s = MakeSeries(2, level * 10);
        s->SaveProject(*Settings(), data);
        settings->sync();
        // The raw map is 192 bytes, so the limit is 256. The extra 64 bytes leave room for stream
        // overhead when a level hardly shrinks the data.
        EXPECT_LT(QFile(data + "/MWMap0000.dat").size(), 12 * 8 * 2 + 64);
        auto back = Load();
        ASSERT_EQ(back->m_vecExposures.size(), 2);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(Pixels(back->m_vecExposures[i]).image, Pixels(s->m_vecExposures[i]).image) << level;
            EXPECT_EQ(Pixels(back->m_vecExposures[i]).manual, Pixels(s->m_vecExposures[i]).manual) << level;
        }
    }
}

TEST_F(ProjectStorage, FormIsToldFromTheFileNotTheCurrentOption)
{
    for (int saved : {0, 1})
    {
        MP_UI_SetBufferCompressionMode(saved);
        auto s = MakeSeries(2);
        s->SaveProject(*Settings(), data);
        settings->sync();
        // The option is flipped between save and load. A loader that followed the option would
        // take raw pixels for a stream, or a stream for raw pixels.
        MP_UI_SetBufferCompressionMode(1 - saved);
        auto back = Load();
        ASSERT_EQ(back->m_vecExposures.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Pixels(back->m_vecExposures[i]).image, Pixels(s->m_vecExposures[i]).image) << saved;
        EXPECT_EQ(Messages(10).filter(QStringLiteral("Datei konnte nicht")).size(), 0);
    }
}

TEST_F(ProjectStorage, SmallerSeriesLeavesOnlyItsFilesAndSyntheticsAreRecomputed)
{
    MP_UI_SetBufferCompressionMode(0);
    // Five exposures leave ten files and five key groups. The next save goes to the same directory
    // and ini with only three, so files and groups 3 and 4 have to disappear.
    MakeSeries(5)->SaveProject(*Settings(), data);
    EXPECT_EQ(DataFiles().size(), 10);
    auto s = MakeSeries(3, 7);
    s->SaveProject(*Settings(), data);
    settings->sync();
    EXPECT_EQ(DataFiles(), (QStringList{"CMap0000.dat", "CMap0001.dat", "CMap0002.dat", "MWMap0000.dat",
                                        "MWMap0001.dat", "MWMap0002.dat"}));
    EXPECT_FALSE(settings->contains("Exposure0003/FileName"));

    // A synthetic exposure has no image file; loading recomputes it from the master.
    s->AddSynthetic(s->m_vecExposures[0], 0.0f, false, false);
    // The synthetic exposure takes the place of exposure 0, so the count stays at three. The next
    // save must then remove the stale CMap0000.dat, while MWMap0000.dat remains because the manual
    // map is still stored.
    ASSERT_TRUE(s->m_vecExposures[0]->m_bSynthetic);
    s->SaveProject(*Settings(), data);
    settings->sync();
    EXPECT_EQ(DataFiles(),
              (QStringList{"CMap0001.dat", "CMap0002.dat", "MWMap0000.dat", "MWMap0001.dat", "MWMap0002.dat"}));
    auto back = Load();
    ASSERT_EQ(back->m_vecExposures.size(), 3);
    EXPECT_TRUE(back->m_vecExposures[0]->m_bSynthetic);
    CExposure expect;
    // The expected preview is computed from the loaded master, so this also depends on the master
    // being restored correctly.
    ASSERT_TRUE(expect.Synthetic(back->m_pMaster, 0.5f));
    EXPECT_EQ(Pixels(back->m_vecExposures[0]).preview, Pixels(&expect).preview);
    EXPECT_EQ(Messages(10).filter(QStringLiteral("Datei konnte nicht")).size(), 0);
}

TEST_F(ProjectStorage, KeysReadWithDefaultsAndClamps)
{
    MP_UI_SetBufferCompressionMode(0);
    MakeSeries(3)->SaveProject(*Settings(), data);
    // Exposure 1 was saved as dark, so the false expected below can only be the default for a
    // missing key.
    settings->remove("Exposure0001/Dark");
    settings->setValue("Exposure0000/ExposureValue", "nan");
    settings->setValue("Exposure0001/ExposureValue", 7.5);
    // MakeSeries gave exposure 2 the weight 0.25 + 2 * 0.125 = 0.5, the same number as the
    // expected fallback. The stored key is overwritten here, so the 0.5 below comes from the
    // loader rejecting a non-finite value. In contrast, the finite 7.5 above is clamped to 1.
    settings->setValue("Exposure0002/GlobalWeight", "inf");
    settings->sync();
    CExposureSeries s;
    s.LoadProject(*settings, data);
    ASSERT_EQ(s.m_vecExposures.size(), 3);
    EXPECT_FALSE(s.m_vecExposures[1]->m_bDark);
    EXPECT_EQ(s.m_vecExposures[0]->m_fExposureValue, 0.5f);
    EXPECT_EQ(s.m_vecExposures[1]->m_fExposureValue, 1.0f);
    EXPECT_EQ(s.m_vecExposures[2]->m_fGlobalWeight, 0.5f);
}

TEST_F(ProjectStorage, FloatsInTheSerialisedVariantFormAreRead)
{
    {
        // The file is written by hand, in a scope of its own so that it is flushed and closed
        // before Load() opens it. The doubled backslashes put the escape sequences into the ini as
        // text for QSettings to decode. AvgLuminance is plain text, so both forms are read from
        // one file.
        QFile f(dir.filePath("p.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[ExposureSeries]\nSize=1\nWidth=4\nHeight=2\nWidthPrev=2\nHeightPrev=1\n"
                "[Exposure0000]\nGlobalWeight=@Variant(\\0\\0\\0\\x87>\\x80\\0\\0)\n"
                "AvgLuminance=0.375\nExposureValue=@Variant(\\0\\0\\0\\x87?@\\0\\0)\n");
    }
    auto s = Load();
    ASSERT_EQ(s->m_vecExposures.size(), 1);
    EXPECT_EQ(s->m_vecExposures[0]->m_fGlobalWeight, 0.25f);
    EXPECT_EQ(s->m_vecExposures[0]->m_fExposureValue, 0.75f);
    EXPECT_EQ(s->m_vecExposures[0]->m_fAvgLuminance, 0.375f);
}

TEST_F(ProjectStorage, SizeZeroLoadsEmptySeries)
{
    QSettings* st = Settings();
    st->setValue("ExposureSeries/Size", 0);
    CExposureSeries s;
    s.LoadProject(*st, data);
    EXPECT_TRUE(s.m_vecExposures.isEmpty());
    EXPECT_TRUE(Messages(10).contains(QStringLiteral("Projekt geladen")));
}

TEST_F(ProjectStorage, ImpossibleSizesAreRefusedBeforeAllocating)
{
    struct Case
    {
        // 64-bit fields, because a width such as 4294967295 does not fit an int and has to reach
        // the ini unchanged.
        qint64 size, w, h, pw, ph;
    };
    // The cases cover zero and negative sides, a preview wider or higher than the image (13
    // against 12, 9 against 8), and areas that are too large. 100000 x 100000 is 10^10 pixels,
    // which would wrap to 1410065408 in 32 bits. 26755 x 26755 at six bytes a pixel is 4294980150
    // bytes, just past 2^32.
    const Case cases[] = {
        {2, 0, 8, 6, 4},          {2, 12, -8, 6, 4},       {2, 12, 8, 13, 4},     {2, 12, 8, 6, 9},
        {2, 12, 8, 0, 4},         {2, 100000, 100000, 6, 4}, {2, 4294967295LL, 8, 6, 4},
        {2, 26755, 26755, 10, 10}, // just above the area cap
    };
    for (const Case& c : cases)
    {
        // Without clearing, the refusal message of the previous case would satisfy the check for
        // this one.
        HeadlessHostServices()->Clear();
        DocumentSettings()->SetRawDev(SRawDevSettings());
        QSettings* st = Settings();
        // All cases share one p.ini, so keys of the previous case are dropped first.
        st->clear();
        st->setValue("ExposureSeries/Size", c.size);
        st->setValue("ExposureSeries/Width", c.w);
        st->setValue("ExposureSeries/Height", c.h);
        st->setValue("ExposureSeries/WidthPrev", c.pw);
        st->setValue("ExposureSeries/HeightPrev", c.ph);
        CExposureSeries s;
        s.LoadProject(*st, data);
        EXPECT_TRUE(s.m_vecExposures.isEmpty()) << c.w << "x" << c.h;
        EXPECT_TRUE(Messages(10).contains(QStringLiteral("Projekt could not be loaded"))) << c.w << "x" << c.h;
        EXPECT_EQ(LevelOf(QStringLiteral("Projekt could not be loaded")), 2);
    }
}

// The ini has no exposure groups and there are no data files, yet 33 exposures are created: the
// number follows Size, capped at 33, and not what is found on disk.
TEST_F(ProjectStorage, MoreThan33ExposuresLoadsTheFirst33)
{
    QSettings* st = Settings();
    st->setValue("ExposureSeries/Size", 40);
    st->setValue("ExposureSeries/Width", 2);
    st->setValue("ExposureSeries/Height", 2);
    st->setValue("ExposureSeries/WidthPrev", 1);
    st->setValue("ExposureSeries/HeightPrev", 1);
    CExposureSeries s;
    s.LoadProject(*st, data);
    EXPECT_EQ(s.m_vecExposures.size(), 33);
}

// Each of the four files is broken in a different way: absent, cut from 576 to 100 bytes, a
// correct length prefix followed by junk, and an intact stream of the wrong length. None of them
// stops the load; the exposure stays in the series with a black image and the file is named in a
// message.
TEST_F(ProjectStorage, MissingShortOrDamagedFilesLeaveZerosAndAreNamed)
{
    MP_UI_SetBufferCompressionMode(0);
    MakeSeries(4)->SaveProject(*Settings(), data);
    settings->sync();
    QFile::remove(data + "/CMap0000.dat");
    QFile::resize(data + "/CMap0001.dat", 100);
    {
        QFile f(data + "/CMap0002.dat"); // a count that matches, then no stream
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // qUncompress expects the length as four big-endian bytes in front of the stream. 576
        // gives 0, 0, 2, 64, so a check of the count alone would accept this file.
        const unsigned n = 12 * 8 * 6;
        const char head[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
        f.write(head, 4);
        f.write("garbage-garbage");
    }
    {
        QFile f(data + "/CMap0003.dat"); // a valid stream whose count is not the buffer's length
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(qCompress(QByteArray(100, 'x')));
    }
    auto back = Load();
    ASSERT_EQ(back->m_vecExposures.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const std::vector<unsigned short> img = Pixels(back->m_vecExposures[i]).image;
        EXPECT_EQ(img, std::vector<unsigned short>(img.size(), 0)) << i;
        EXPECT_TRUE(Messages(10).contains(QStringLiteral("CMap%1.dat: Datei konnte nicht geladen werden.")
                                              .arg(i, 4, 10, QLatin1Char('0'))))
            << i;
    }
    EXPECT_TRUE(Messages(10).contains(QStringLiteral("Projekt geladen")));
}

TEST_F(ProjectStorage, FailedSaveKeepsThePreviousProject)
{
    MP_UI_SetBufferCompressionMode(0);
    auto first = MakeSeries(3);
    first->SaveProject(*Settings(), data);
    settings->sync();
    // A directory under the temporary name makes opening that file fail with EISDIR. Index 1 is
    // used because the second series has two exposures and therefore writes this map.
    ASSERT_TRUE(QDir(data).mkdir("MWMap0001.dat.part")); // the new file cannot be written

    // Removes the success message of the first save, which would otherwise break the check that
    // none was sent.
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    auto second = MakeSeries(2, 50);
    second->SaveProject(*settings, data);
    settings->sync();
    EXPECT_FALSE(Messages(9).contains(QStringLiteral("Projekt gespeichert")));
    // One message for the failed save: the file, under the name it was to take, and the system's reason.
    const QStringList fileErrors = Messages(9).filter(QStringLiteral("Dateifehler:"));
    ASSERT_EQ(fileErrors.size(), 1) << fileErrors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(fileErrors[0].contains(QStringLiteral("MWMap0001.dat: ") + QString::fromLocal8Bit(std::strerror(EISDIR))))
        << fileErrors[0].toStdString();
    EXPECT_EQ(LevelOf(QStringLiteral("Dateifehler:")), 2);
    QDir(data).rmdir("MWMap0001.dat.part");

    // Three exposures with the first series' pixels show that neither the keys nor the image files
    // were replaced, although the second series had only two exposures.
    auto back = Load();
    ASSERT_EQ(back->m_vecExposures.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Pixels(back->m_vecExposures[i]).image, Pixels(first->m_vecExposures[i]).image);
    EXPECT_EQ(DataFiles().size(), 6);
}

TEST_F(ProjectStorage, ParticipantSaveAndLoadThroughTheList)
{
    MP_UI_SetBufferCompressionMode(0);
    auto s = MakeSeries(2);
    EXPECT_TRUE(CProjectParticipants::Save({s.get()}, *Settings(), data));
    settings->sync();
    // The saved series is destroyed before loading, so the loaded one can take its contents only
    // from the project.
    s.reset();
    CExposureSeries loaded;
    EXPECT_TRUE(CProjectParticipants::Load({&loaded}, *settings, data));
    EXPECT_EQ(loaded.m_vecExposures.size(), 2);
}
