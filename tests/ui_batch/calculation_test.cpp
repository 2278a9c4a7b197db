// A row's calculations: the full-size result equals the road's on the same bracket with the same
// preset and the merge dock as it starts, sample for sample; a preview without a new merge keeps the
// series' merge; a gallery index without a tile gives no preset.
#include <QProcess>

#include <vector>

#include "host/CAppPaths.h"
#include "batch/CBatchCalculation.h"
#include "host/COptions.h"
#include "host/IHostServices.h"
#include "postprocessing/CPostProcessing.h"
#include "batch_support.h"
#include "docks/presets/HDRPresetsDockWidget.h"

namespace calculation_test
{
using namespace BatchTest;

class BatchCalculation : public BatchWindowTest
{
};

TEST_F(BatchCalculation, TheFullSizeResultIsTheRoadsSampleForSample)
{
    // A factory preset read as the road reads it: every operator the engine runs (the window's
    // catalogue lacks the add-on's effects in these tests).
    const QString preset = QString::fromUtf8(kRoadPreset);
    CPostProcessing stack;
    ReadRoadPreset(&stack);
    if (HasFatalFailure())
        return;
    const QStringList files = Bracket("b");
    const QString out = m_dir.path() + QStringLiteral("/road.png");
    QProcess road;
    road.start(QStringLiteral(HALVERO_ROAD_EXE), QStringList{QStringLiteral("--preset"), preset, QStringLiteral("-o"), out} + files);
    ASSERT_TRUE(road.waitForFinished(300000));
    ASSERT_EQ(road.exitCode(), 0) << road.readAllStandardError().constData();

    QVector<SExposure> entries;
    for (const QString& f : files)
    {
        SExposure e;
        e.strFilePath = f;
        entries << e;
    }
    const BatchCalc::SResult result =
        BatchCalc::CalculateResult(entries, Main()->m_pHDROperatorDock->TakeMergeSettings(), &stack, QStringLiteral("b"));
    ASSERT_TRUE(result.bOk) << result.strFailure.toStdString();
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode.load());
    ASSERT_EQ(result.size, QSize(640, 512));

    FIBITMAP* written = FreeImage_Load(FIF_PNG, QFile::encodeName(out).constData(), 0);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(FreeImage_GetImageType(written), FIT_RGB16);
    size_t differing = 0;
    for (int y = 0; y < 512; ++y)
    {
        const auto* line = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(written, 511 - y));
        for (int x = 0; x < 640; ++x)
        {
            const unsigned short* p = &result.pixels->Data()[(static_cast<size_t>(y) * 640 + x) * 3];
            differing += p[0] != line[x].red || p[1] != line[x].green || p[2] != line[x].blue;
        }
    }
    FreeImage_Unload(written);
    EXPECT_EQ(differing, 0u);
}

TEST_F(BatchCalculation, APreviewWithoutANewMergeKeepsTheSeriesMergeAndAMissingTileGivesNoPreset)
{
    const QString folder = Folder(QStringLiteral("preview"));
    for (const QString& file : Bracket("a"))
        CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    Show(0, 0);
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    TypeSource(folder);
    ASSERT_TRUE(WaitForScan());
    ASSERT_EQ(Rows(), 1);
    HDRBatchExposureWidget* row = B()->m_BatchExposures[0];
    const QString merged = row->m_pExposureSeries->m_strKernelName;
    ASSERT_FALSE(merged.isEmpty());
    const qint64 before = row->m_pPreviewLabel->pixmap().cacheKey();
    B()->m_PreviewInputs.merge.strKernelName = QStringLiteral("MP_calcPixelHDRlinear");
    row->CalculatePreview(false);
    EXPECT_EQ(row->m_pExposureSeries->m_strKernelName, merged);
    EXPECT_NE(row->m_pPreviewLabel->pixmap().cacheKey(), before);
    row->CalculatePreview(true);
    EXPECT_EQ(row->m_pExposureSeries->m_strKernelName, QStringLiteral("MP_calcPixelHDRlinear"));
    // The gallery holds one tile: an index past it is refused, the tile's own is taken.
    HDRBatchWindow::s_uiCurrentPPPresetIdx = 1000;
    B()->TakePreviewInputs();
    EXPECT_EQ(B()->m_PreviewInputs.pPreset, nullptr);
    HDRBatchWindow::s_uiCurrentPPPresetIdx = 0;
    B()->TakePreviewInputs();
    EXPECT_EQ(B()->m_PreviewInputs.pPreset, Main()->m_pPresetsDockWidget->GetPresetGroupBox(0)->m_pPostProcessing);
}
} // namespace calculation_test
