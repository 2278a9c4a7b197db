// The folder scan through the window: load order, waves, re-scans and their absence, empty folders,
// a stop in the middle of a wave, and files from outside that are refused and reported.
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "batch/CBatchFiles.h"
#include "exposure/CBatchPixels.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "project/IProject.h"
#include "batch_support.h"
#include "bad_image_fixtures.h"
#include "kit/GUIBaseWidgets.h"

namespace scan_test
{
using namespace BatchTest;

class BatchScan : public BatchWindowTest
{
};

QStringList ThreadNames(const HDRBatchWindow* window)
{
    QStringList names;
    for (const HDRBatchLoadThread* t : window->m_LoadThreads)
        names << t->m_strFilePath.mid(t->m_strFilePath.lastIndexOf(QLatin1Char('/')) + 1);
    return names;
}

TEST_F(BatchScan, FilesLoadInDescendingOrderWithoutCaseAndOneRowEachUntilGrouped)
{
    const QString folder = Folder(QStringLiteral("order"));
    CopyInto(folder, Sample("a", "ev-2"), QStringLiteral("B.JPG"));
    CopyInto(folder, Sample("a", "ev+0"), QStringLiteral("a.jpg"));
    CopyInto(folder, Sample("a", "ev+2"), QStringLiteral("c.Tif"));
    Show(0, 0);
    const int adopted = B()->m_iPixelsTakenOver;
    TypeSource(folder);
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(ThreadNames(B()), (QStringList{"c.Tif", "B.JPG", "a.jpg"}));
    // Each file's pixels were made on its load thread, not at the take-over.
    EXPECT_EQ(B()->m_iPixelsTakenOver - adopted, 3);
    ASSERT_EQ(Rows(), 3);
    // Rows are created in load order; automatic titles end with the file's extension.
    EXPECT_TRUE(B()->m_BatchExposures[0]->title().endsWith(QStringLiteral("_Tif")));
    EXPECT_TRUE(B()->m_BatchExposures[2]->title().endsWith(QStringLiteral("_jpg")));
    EXPECT_EQ(B()->m_pSeriesGroupBox->title(), QStringLiteral("Belichtungsreihen: 3"));
    EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Belichtungsreihen anpassen oder Berechnung starten"));
    EXPECT_EQ(B()->m_pProgressBar->value(), 100);
    for (const HDRBatchExposureWidget* row : B()->m_BatchExposures)
    {
        EXPECT_TRUE(row->m_bReady);
        EXPECT_FALSE(row->m_pPreviewLabel->pixmap().isNull());
    }
}

// What a load thread makes gives the exposure the take-over would make from the decoded file alone.
TEST_F(BatchScan, ALoadThreadsPixelsGiveTheExposureOfTheGuiThreadsPreparation)
{
    const bool former = COptions::getInstance()->m_bPreviewMode;
    for (const bool fullSize : {false, true})
    {
        SCOPED_TRACE(fullSize);
        COptions::getInstance()->m_bPreviewMode = !fullSize;
        HDRBatchLoadThread thread(Sample("b", "ev+2"), fullSize);
        thread.start();
        ASSERT_TRUE(thread.wait(120000));
        ASSERT_NE(thread.m_pBitmap, nullptr);
        ASSERT_NE(thread.m_pPixels, nullptr);
        CExposureBatch adopted;
        ASSERT_TRUE(adopted.Load(thread.m_strFilePath, thread.m_pBitmap));
        ASSERT_TRUE(BatchPixels::Adopt(adopted, *thread.m_pPixels));
        FIBITMAP* decoded = BatchFiles::DecodeForBatch(thread.m_strFilePath);
        ASSERT_NE(decoded, nullptr);
        CExposureBatch prepared;
        ASSERT_TRUE(prepared.Load(thread.m_strFilePath, decoded));
        ASSERT_TRUE(prepared.Prepare(decoded, -1.0f));
        FreeImage_Unload(decoded);
        ASSERT_EQ(adopted.m_uiPreviewWidth, prepared.m_uiPreviewWidth);
        ASSERT_EQ(adopted.m_uiPreviewHeight, prepared.m_uiPreviewHeight);
        EXPECT_EQ(0, std::memcmp(adopted.m_pusPreviewBuffer, prepared.m_pusPreviewBuffer,
                                 static_cast<size_t>(prepared.m_uiPreviewWidth) * prepared.m_uiPreviewHeight * 6));
        if (fullSize)
        {
            EXPECT_EQ(0, std::memcmp(adopted.m_pusBuffer, prepared.m_pusBuffer,
                                     static_cast<size_t>(prepared.m_uiWidth) * prepared.m_uiHeight * 6));
        }
        EXPECT_EQ(adopted.m_fAvgLuminance, prepared.m_fAvgLuminance);
    }
    COptions::getInstance()->m_bPreviewMode = former;
}

TEST_F(BatchScan, FixedGroupsLoadInWavesOfTheirSizeAndReScansFollowTheSourceField)
{
    const QString seven = Folder(QStringLiteral("seven"));
    int n = 0;
    for (const char* bracket : {"a", "b", "c"})
        for (const QString& file : Bracket(bracket))
            if (n < 7)
                CopyInto(seven, file, QStringLiteral("f%1.jpg").arg(n++));
    Show(0, 0);
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    TypeSource(seven);
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(B()->m_vecWaves, (QVector<int>{3, 3, 1}));
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(B()->m_BatchExposures[0]->NumImages(), 3);
    EXPECT_EQ(B()->m_BatchExposures[2]->NumImages(), 1);
    // Fixed groups carry no extension in their titles.
    EXPECT_FALSE(B()->m_BatchExposures[0]->title().endsWith(QStringLiteral("_jpg")));
    const auto rows = B()->m_BatchExposures;

    // The same folder again: no re-scan; editing the target: nothing.
    B()->pathChanged(seven);
    QTest::keyClicks(B()->m_pTargetLineEdit, QStringLiteral("/tmp/x"));
    EXPECT_EQ(B()->m_vecWaves, (QVector<int>{3, 3, 1}));
    EXPECT_EQ(B()->m_BatchExposures, rows);

    // A second folder: its images join, the first folder's rows stay.
    const QString second = Folder(QStringLiteral("second"));
    CopyInto(second, Sample("c", "ev+2"), QStringLiteral("z.jpg"));
    TypeSource(second);
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(B()->m_BatchExposures[0], rows[0]);
    EXPECT_EQ(B()->m_BatchExposures[2]->NumImages(), 2);

    // A relative path: rows cleared, the prompt.
    TypeSource(QStringLiteral("relative/folder"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));

    // An empty folder.
    TypeSource(Folder(QStringLiteral("empty")));
    EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Der Quellordner enthält keine Bilddateien."));
    EXPECT_FALSE(B()->m_pProgressBar->isEnabled());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(BatchScan, AFolderGivenWhileTheGroupingsScanShowsItsStatusIsScannedOnce)
{
    const QString folder = Folder(QStringLiteral("nested"));
    for (const QString& file : Bracket("b"))
        CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    Show(1, 0);
    // The folder arrives while the scan started by the grouping lets the status show.
    QTimer::singleShot(0, B(), [this, folder] { TypeSource(folder); });
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(B()->m_LoadThreads.size(), 3);
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(B()->m_BatchExposures[0]->NumImages(), 3);
}

TEST_F(BatchScan, AStopInTheMiddleOfAWaveWaitsAndNoRowGainsAnImage)
{
    const QString folder = Folder(QStringLiteral("stop"));
    int n = 0;
    for (const char* bracket : {"a", "b"})
        for (const QString& file : Bracket(bracket))
            CopyInto(folder, file, QStringLiteral("s%1.jpg").arg(n++));
    Show(0, 0);
    TypeSource(folder);
    ASSERT_TRUE(B()->m_bLoading);
    B()->stopImageLoading();
    EXPECT_TRUE(B()->m_LoadThreads.isEmpty());
    EXPECT_FALSE(B()->m_bLoading);
    QTest::qWait(300);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(BatchScan, RefusedFilesAreReportedAndKeepTheirPlaceInFixedGroups)
{
    const QString folder = Folder(QStringLiteral("bad"));
    const QStringList a = Bracket("a"), b = Bracket("b");
    CopyInto(folder, a[0], QStringLiteral("a1.jpg"));
    CopyInto(folder, a[1], QStringLiteral("a2.jpg"));
    CopyInto(folder, a[2], QStringLiteral("a3.jpg"));
    CopyInto(folder, b[0], QStringLiteral("b1.jpg"));
    CopyInto(folder, b[1], QStringLiteral("b2.jpg"));
    CopyInto(folder, b[2], QStringLiteral("b3.jpg"));
    CopyInto(folder, b[1], QStringLiteral("Straße_ev+0.jpg"));
    QFile cutSource(a[1]);
    ASSERT_TRUE(cutSource.open(QIODevice::ReadOnly));
    const QByteArray whole = cutSource.readAll();
    WriteInto(folder, QStringLiteral("cut.jpg"), whole.left(whole.size() / 2));
    WriteInto(folder, QStringLiteral("notes.jpg"), "no picture in here\n");
    WriteInto(folder, QStringLiteral("empty.tif"), QByteArray());
    WriteInto(folder, QStringLiteral("huge.tif"), BadImages::TiffStrip(100000, 100000, 8, 1, QByteArray(64, 'x'), 64));
    WriteInto(folder, QStringLiteral("small.jpg"), BadImages::ValidJpeg(400, 300));
    // A name that is no UTF-8 (Latin-1 from an old camera card): the listing passes over it.
    ASSERT_TRUE(QFile::copy(b[2], folder + QStringLiteral("/latin.tmp")));
    ASSERT_EQ(std::rename(QFile::encodeName(folder + QStringLiteral("/latin.tmp")).constData(),
                          (QFile::encodeName(folder) + "/b\xe4r.jpg").constData()),
              0);
    Show(0, 0);
    TypeSource(folder);
    ASSERT_TRUE(WaitForScan());
    // The seven good frames are one scene of one size: automatic grouping puts them in one row.
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(B()->m_listRefused.size(), 6);
    EXPECT_TRUE(B()->m_pStatusLabel->text().contains(QStringLiteral("6")));
    const QString tip = B()->m_pStatusLabel->toolTip();
    for (const char* name : {"cut.jpg", "notes.jpg", "empty.tif", "huge.tif", "small.jpg"})
        EXPECT_TRUE(tip.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(B()->m_listRefused.contains(QStringLiteral("b") + QChar(0xFFFD) +
                                            QStringLiteral("r.jpg: Der Name ist kein gültiges UTF-8; die Datei wird "
                                                           "nicht geladen.")))
        << B()->m_listRefused.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : B()->m_listRefused)
        EXPECT_GT(line.size(), line.indexOf(QStringLiteral(": ")) + 2) << line.toStdString();
    Grab(B(), QStringLiteral("batch_refused"));

    // Three per series: "c" sorts first, its broken third keeps its place; the b group stays whole.
    const QString grouped = Folder(QStringLiteral("grouped"));
    CopyInto(grouped, b[0], QStringLiteral("c_ev-2.jpg"));
    CopyInto(grouped, b[1], QStringLiteral("c_ev+0.jpg"));
    WriteInto(grouped, QStringLiteral("c_bad.jpg"), whole.left(whole.size() / 3));
    CopyInto(grouped, a[0], QStringLiteral("b_ev-2.jpg"));
    CopyInto(grouped, a[1], QStringLiteral("b_ev+2.jpg"));
    CopyInto(grouped, a[2], QStringLiteral("b_ev+0.jpg"));
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    TypeSource(grouped);
    ASSERT_TRUE(WaitForScan());
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(B()->m_BatchExposures[0]->NumImages(), 2);
    EXPECT_FALSE(B()->m_BatchExposures[0]->isChecked());
    EXPECT_EQ(B()->m_BatchExposures[1]->NumImages(), 3);
    EXPECT_TRUE(B()->m_BatchExposures[1]->isChecked());

    // A folder whose only image has such a name: nothing to load, and it says what it left out.
    const QString latin = Folder(QStringLiteral("latin"));
    ASSERT_TRUE(QFile::copy(a[0], latin + QStringLiteral("/x.tmp")));
    ASSERT_EQ(std::rename(QFile::encodeName(latin + QStringLiteral("/x.tmp")).constData(),
                          (QFile::encodeName(latin) + "/\xc4pfel.jpg").constData()),
              0);
    B()->clearBatchExposures();
    TypeSource(latin);
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(B()->m_pStatusLabel->text(),
              QStringLiteral("Der Quellordner enthält keine Bilddateien. (nicht geladen: 1)"));
    EXPECT_TRUE(B()->m_pStatusLabel->toolTip().contains(QChar(0xFFFD) + QStringLiteral("pfel.jpg")));
}

TEST_F(BatchScan, RowsLeaveTheDocumentsSeriesAlone)
{
    const CExposureSeries document;
    const QString folder = Folder(QStringLiteral("doc"));
    for (const QString& file : Bracket("c"))
        CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    Show(0, 0);
    TypeSource(folder);
    ASSERT_TRUE(WaitForScan());
    // Automatic grouping finds the one bracket.
    EXPECT_EQ(Rows(), 1);
    // Each row keeps a series of its own; the document's gets none of the frames.
    for (const HDRBatchExposureWidget* row : B()->m_BatchExposures)
    {
        ASSERT_NE(row->m_pExposureSeries, nullptr);
        EXPECT_NE(row->m_pExposureSeries, &document);
        EXPECT_TRUE(row->m_pExposureSeries->IsDetached());
    }
    EXPECT_TRUE(document.m_vecExposures.isEmpty());
    B()->close();
    EXPECT_TRUE(document.m_vecExposures.isEmpty());
}
} // namespace scan_test
