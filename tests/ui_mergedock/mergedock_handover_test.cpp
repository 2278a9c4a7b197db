// What the dock hands to the merge: kernel name and parameter block, the four host values, the
// record that threads other than the GUI thread read, and a real merge with the dock's start state.
#include <QFile>
#include <QPushButton>

#include <atomic>
#include <thread>
#include <vector>

#include "mainwindow/CEditorHostServices.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "mergedock_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
using MergeDockHandOver = MergeDockTest;

// Starts from -1 so that a float the dock does not write stands out, because the expected values
// in these tests are 0 or above.
std::vector<float> Block(HDROperatorDockWidget* dock)
{
    std::vector<float> block(HDROperatorDockWidget::kParameterFloats, -1.0f);
    dock->GetParameterValues(block.data());
    return block;
}

TEST_F(MergeDockHandOver, BlockHoldsTheCurrentMethodsSlidersExactly)
{
    Build();
    struct Case
    {
        int row;
        const char* kernel;
        float expected[5]; // floats 0, 256, 512, 768, 1024
    };
    // The rows are visited on one dock in this order. Method 2 fills position 1 with 0.5 and
    // method 0 after it has no slider there, so a value left over from the previous method would
    // show.
    const Case cases[] = {
        {1, "MP_calcPixelFastHDRentropy", {0, 0, 0, 0.5f, 0.5f}},
        {2, "MP_calcPixelFastHDRrgrbgb", {0, 0.5f, 0, 0.5f, 0.5f}},
        {0, "MP_calcPixelHDRaverage", {0, 0, 0, 0, 0}},
        {4, "MP_calcPixelFastHDRabsdist", {0, 0, 0, 0.5f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kernel);
        dock->SetOperatorByIndex(c.row);
        EXPECT_EQ(dock->GetKernelName(), QLatin1String(c.kernel));
        const std::vector<float> block = Block(dock);
        for (int i = 0; i < HDROperatorDockWidget::kParameterFloats; ++i)
        {
            // Only the first float of positions 0 to 4 can differ from zero. Float 768 gives 768 /
            // 256 = 3 and so expected[3]; 769 is not a multiple of 256 and 1280 is beyond the five
            // positions, so both must be 0.
            const float expected = (i % 256 == 0 && i < 5 * 256) ? c.expected[i / 256] : 0.0f;
            ASSERT_EQ(block[static_cast<size_t>(i)], expected) << "float " << i;
        }
    }
}

// Fixture for real merges. It changes process-wide engine settings and options, so it saves them
// in SetUp and puts them back in TearDown for the tests that follow.
class MergeDockMerge : public MergeDockTest
{
protected:
    void SetUp() override
    {
        // The old values are read before anything is set; otherwise TearDown would restore the
        // test's own values.
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        m_timing = MP_UI_GetShowExexcuteKernelOutput();
        MP_UI_SetShowExexcuteKernelOutput(0);
        MP_UI_SetPreviewSize(0.05f);
        COptions::getInstance()->m_bPreviewMode = true;
    }
    void TearDown() override
    {
        // The test hands over a host that is a local variable of its body and no longer exists at
        // this point, so the global pointer is dropped before anything else runs.
        SetHostServices(nullptr);
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        MP_UI_SetShowExexcuteKernelOutput(m_timing);
        MP_ClearBuffer();
        MergeDockTest::TearDown();
    }

    // The street bracket loaded (and so merged once) with this method; the merged preview bytes.
    std::vector<unsigned short> LoadStreet(const QString& kernel, const float* block)
    {
        m_series = std::make_unique<CExposureSeries>();
        // Kernel and parameters go in before AddSeries, because loading already merges with them.
        m_series->m_strKernelName = kernel;
        // Copies the flat block into the two-dimensional parameter array as one contiguous run
        // from its first element.
        std::copy(block, block + HDROperatorDockWidget::kParameterFloats, &m_series->m_fParameters[0][0]);
        QVector<SExposure> entries;
        for (const char* n : {"DSC_0092", "DSC_0096", "DSC_0100"})
        {
            SExposure e;
            e.strFilePath = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/") +
                            QLatin1String(n) + QStringLiteral(".jpg");
            // A missing picture is reported but does not stop the loop.
            EXPECT_TRUE(QFile::exists(e.strFilePath));
            entries << e;
        }
        m_series->AddSeries(entries);
        return Result();
    }
    std::vector<unsigned short> Result() const
    {
        const CExposureSeries& s = *m_series;
        // No preview gives an empty vector, which the caller has to rule out: two empty results
        // would compare as equal.
        if (!s.m_pusPreviewBuffer)
            return {};
        // Three values per pixel. The cast makes the whole product size_t, so it cannot overflow a
        // 32-bit integer.
        return std::vector<unsigned short>(s.m_pusPreviewBuffer,
                                           s.m_pusPreviewBuffer +
                                               size_t(s.m_uiPreviewWidth) * s.m_uiPreviewHeight * 3);
    }

    std::unique_ptr<CExposureSeries> m_series;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
    int m_timing = 0;
};

TEST_F(MergeDockMerge, StartStateMergesAsTheRoadDefaultsAndTheHostValuesAreReal)
{
    // The road: its kernel and parameter rows, its host answers.
    std::vector<float> road(HDROperatorDockWidget::kParameterFloats, 0.0f);
    // Rows 0 and 1 differ from the dock's start block, which holds 0 in both. The equal bytes
    // expected below therefore also say that these two rows do not affect this kernel's result.
    const float roadRows[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        road[static_cast<size_t>(256 * r)] = roadRows[r];
    // The headless road's merge settings: integral fusion, metric 0, dynamics 0.5.
    SMergeSettings roadMerge;
    roadMerge.iFusionIndex = 1;
    // Has to be in the document settings before LoadStreet, since the merge happens during
    // loading.
    DocumentSettings()->SetMerge(roadMerge);
    const std::vector<unsigned short> expected =
        LoadStreet(QStringLiteral("MP_calcPixelFastHDRentropy"), road.data());
    ASSERT_FALSE(expected.empty());
    m_series.reset();

    // The dock's start state through the editor's host.
    Build();
    CEditorHostServices editorHost;
    SetHostServices(&editorHost);
    const std::vector<float> block = Block(dock);
    const std::vector<unsigned short> merged = LoadStreet(dock->GetKernelName(), block.data());
    // Compared through == so that a failure prints the message instead of pixel values.
    EXPECT_TRUE(merged == expected) << "the dock's start state merges as the road does";
    EXPECT_EQ(MP_UI_GetIntegralHDRMultiplier(), 1.0f);
    EXPECT_EQ(MP_UI_GetIntegralHDRFusionMetric(), 0);

    // Fusion and metric reach the engine.
    dock->GetFusionComboBox()->setCurrentIndex(0);
    // Set while fusion is at 0, where only the multiplier is checked. The metric is checked after
    // fusion is back at 1.
    dock->GetFusionMetricComboBox()->setCurrentIndex(5);
    m_series->HDR(true, true);
    EXPECT_EQ(MP_UI_GetIntegralHDRMultiplier(), 0.0f);
    dock->GetFusionComboBox()->setCurrentIndex(1);
    m_series->HDR(true, true);
    EXPECT_EQ(MP_UI_GetIntegralHDRMultiplier(), 1.0f);
    EXPECT_EQ(MP_UI_GetIntegralHDRFusionMetric(), 5);
    // Back to the start value, so that dynamics is the only difference from the expected picture
    // in the comparisons below.
    dock->GetFusionMetricComboBox()->setCurrentIndex(0);

    // Another dynamics value, set silently and then written into the document settings (as a caller
    // that sets the dock's controls silently must), changes the bytes; back restores.
    dock->GetSigmoidSlider()->SetValueF(0.9f);
    dock->PublishMergeSettings();
    m_series->HDR(true, true);
    EXPECT_FALSE(Result() == expected);
    dock->GetSigmoidSlider()->SetValueF(0.5f);
    dock->PublishMergeSettings();
    m_series->HDR(true, true);
    // The bytes have to match exactly, so this also needs a merge that gives the same result each
    // time.
    EXPECT_TRUE(Result() == expected);
}

// The merge settings as a worker thread reads them from the document settings.
SMergeSettings ReadOnWorker()
{
    SMergeSettings s;
    // The thread writes to a local variable by reference. Joining before the return keeps that
    // variable alive and makes the write visible here.
    std::thread worker([&] { s = DocumentSettings()->Get()->merge; });
    worker.join();
    return s;
}

TEST_F(MergeDockHandOver, WorkerThreadsReadTheRecordAfterEveryChangePath)
{
    Build();
    Show();
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The steps run on one dock without a reset, so each starts from what the one before left. The
    // double click on item 5, for example, hits the method chosen by index two steps earlier.
    const Step steps[] = {
        {"preset", [this] { dock->m_pPresetsComboBox->setCurrentIndex(6); }},
        {"slider by mouse", [this] { ClickTo(dock->m_pppParameterSliders[2][2], 30); }},
        {"method by list", [this] { dock->m_pOperatorListWidget->setCurrentRow(3); }},
        {"method by index", [this] { dock->SetOperatorByIndex(5); }},
        {"smoothing", [this] { dock->m_pSmoothingComboBox->setCurrentIndex(1); }},
        {"method reset", [this]
         { emit dock->m_pOperatorListWidget->itemDoubleClicked(dock->m_pOperatorListWidget->item(5)); }},
        {"fusion", [this] { dock->GetFusionComboBox()->setCurrentIndex(0); }},
        {"metric", [this] { dock->GetFusionMetricComboBox()->setCurrentIndex(3); }},
        {"dynamics by mouse", [this] { ClickTo(dock->GetSigmoidSlider(), 40); }},
        {"depth map inverted", [this] { dock->GetDepthmapInvertButton()->click(); }},
        {"depth map by the window", [this] { dock->GetDepthmapInvertButton()->setChecked(false); }},
        {"reset all", [this] { dock->ResetAllValues(); }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        // Read straight after the change, so the dock has to have written the record by the time
        // the step returns.
        const SMergeSettings s = ReadOnWorker();
        // Expected values come from the controls themselves, so the steps need no table of
        // results. The floats are compared exactly because the record should hold the same value,
        // not a rounded one.
        EXPECT_EQ(s.iFusionIndex, dock->GetFusionComboBox()->currentIndex());
        EXPECT_EQ(s.iFusionMetricIndex, dock->GetFusionMetricComboBox()->currentIndex());
        EXPECT_EQ(s.fHDRDynamic, dock->GetSigmoidSlider()->GetValueF());
        EXPECT_EQ(s.bDepthMapInverted, dock->GetDepthmapInvertButton()->isChecked());
        EXPECT_EQ(s.strKernelName, dock->GetKernelName());
        const std::vector<float> block = Block(dock);
        // Compares as many floats as the block has, so the record's array must be at least that
        // long.
        EXPECT_TRUE(std::equal(block.begin(), block.end(), s.afParameters.begin()));
    }
    EXPECT_EQ(dock->GetKernelName(), QStringLiteral("MP_calcPixelFastHDRentropy"));
}
} // namespace
