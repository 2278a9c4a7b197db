// A batch row's series beside the document's: detached from the editor, and
// the row's calculations leave the preview mode as they found it on every way out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "batch/CBatchCalculation.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "bad_image_fixtures.h"

namespace batch_series_test
{
// The default constructor gives the document's series; the SDetached tag is what selects a
// detached one.
TEST(BatchSeries, RowSeriesAreDetachedTheDocumentsIsNot)
{
    const CExposureSeries document;
    const CExposureSeries row(CExposureSeries::SDetached{});
    EXPECT_FALSE(document.IsDetached());
    EXPECT_TRUE(row.IsDetached());
}

// With master -1 the expected slot is the count halved in integer division, whatever the
// luminances: 3 gives 1, 4 gives 2, 1 gives 0. The bright series, all above 0.5, pin that no value
// near the middle is searched for. A master of 2 wins over the 1 that the same three luminances
// give without it.
TEST(BatchSeries, ReferenceOfThe32BitFusion)
{
    struct SCase
    {
        QVector<float> luminances;
        int master;
        int reference;
    };
    const SCase cases[] = {
        {{0.2f, 0.4f, 0.7f}, -1, 1}, {{0.6f, 0.7f, 0.8f}, -1, 1}, {{0.2f, 0.4f, 0.7f}, 2, 2},
        {{0.1f, 0.3f, 0.45f, 0.9f}, -1, 2}, {{0.6f, 0.7f, 0.8f, 0.9f}, -1, 2}, {{0.9f}, -1, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(BatchCalc::ReferenceSlot(c.luminances, c.master), c.reference);
}

// The same three paths go through three states in order: no files, all files, the middle one
// removed. Preview mode starts on and is read again after each calculation, so a path that returns
// without restoring it fails here.
TEST(BatchSeries, FullSizeCalculationsWithoutTheirFilesLeaveThePreviewModeOn)
{
    MP_UI_Init("", 2);
    COptions::getInstance()->m_bPreviewMode = true;
    QTemporaryDir dir;
    // Only paths are set here; the files are not written until later, so the first two
    // calculations fail on loading.
    QVector<SExposure> gone;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
    {
        SExposure e;
        e.strFilePath = dir.filePath(QString::fromLatin1(name));
        gone << e;
    }
    SMergeSettings merge;
    merge.strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    const BatchCalc::SResult result = BatchCalc::CalculateResult(gone, merge, nullptr, QStringLiteral("a_b_c"));
    EXPECT_FALSE(result.bOk);
    EXPECT_FALSE(result.pixels);
    EXPECT_EQ(result.strFailure, QStringLiteral("Belichtungsreihe konnte nicht geladen werden."));
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());
    QString failure;
    EXPECT_EQ(BatchCalc::Calculate32BitHDR(gone, merge, QStringLiteral("a_b_c"), &failure), nullptr);
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());
    {
        // The inner block ends the scope object's life, and its destructor must bring back the
        // true that stood before it.
        BatchCalc::CPreviewModeScope off(false);
        EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode.load());
    }
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());

    // One of three gone since the scan: no result, and the message names it.
    for (const SExposure& e : gone)
    {
        // Both sides stay above the 500 pixels below which an exposure is refused.
        QFile f(e.strFilePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BadImages::ValidJpeg(640, 512));
    }
    // All three there: the 32-bit merge at full size, a float picture with light in it.
    QSize size;
    const CResultWriter::FloatPicture hdr = BatchCalc::Calculate32BitHDR(gone, merge, QStringLiteral("a_b_c"), &failure, &size);
    ASSERT_NE(hdr, nullptr) << failure.toStdString();
    EXPECT_EQ(size, QSize(640, 512));
    EXPECT_EQ(FreeImage_GetImageType(hdr.get()), FIT_RGBF);
    // Row 256 and column 320 are the centre of 640 x 512. The sum needs light in one channel, not
    // in all three.
    const FIRGBF* middle = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(hdr.get(), 256));
    EXPECT_GT(middle[320].red + middle[320].green + middle[320].blue, 0.0f);
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());

    // Index 1 is b.jpg, the name the message must begin with; the text after the colon is left
    // open.
    QFile::remove(gone[1].strFilePath);
    const BatchCalc::SResult partly = BatchCalc::CalculateResult(gone, merge, nullptr, QStringLiteral("a_b_c"));
    EXPECT_FALSE(partly.bOk);
    EXPECT_TRUE(partly.strFailure.startsWith(QStringLiteral("b.jpg: "))) << partly.strFailure.toStdString();
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());
    MP_UI_Release();
}
} // namespace batch_series_test
