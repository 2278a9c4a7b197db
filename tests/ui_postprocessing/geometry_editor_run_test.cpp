// The geometry editor run from the post-processing dock inside the main window on a small bracket: the
// operator page's edit button opens the painter over the result, a region added and dragged on its
// canvas lands in the operator's parameters, and the main picture is rendered anew with it (the
// region row the tone mapper's kernel call receives).
#include <QEnterEvent>
#include "document/CDocument.h"
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/_QListWidget.h"
#include "preview/HDRImagePreview.h"
#include "preview/HDRPositionPicker.h"
#include "window_grab_support.h"
#include "windows/geometry/CGeometryPainter.h"

namespace geometry_editor_run_test
{
// A mouse move without a pressed button, delivered at once (QTest only moves the cursor for those).
void HoverAt(QWidget* w, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// The region row (the first geometry's eight floats) of the tone mapper's latest kernel call, and the
// number of its calls.
float g_regionRowSeen[8] = {};
int g_toneMapperCalls = 0;
constexpr int kRegionRow = 7;

bool RecordRegionRow(const SPostProcessingCall& call)
{
    if (call.params && std::strcmp(call.name, "MP_calcPixelTMfattal") == 0)
    {
        std::copy(call.params->p[kRegionRow], call.params->p[kRegionRow] + 8, g_regionRowSeen);
        ++g_toneMapperCalls;
    }
    return true;
}

class GeometryEditorRun : public LiveRenderHome
{
protected:
    void SetUp() override
    {
        LiveRenderHome::SetUp();
        g_toneMapperCalls = 0;
        SetPostProcessingKernelHook(RecordRegionRow);
    }
    void TearDown() override
    {
        SetPostProcessingKernelHook(nullptr);
        LiveRenderHome::TearDown();
    }

    // The catalogue's tone mapper with its parameters at the description's defaults (five sliders, the
    // masking curve, the layer blend) and no region, as the stack's only operator.
    void MakeToneMappingStack(const HDRPostProcessingDockWidget* dock, int index)
    {
        m_stack.SetDisplayName(QStringLiteral("Regionen"));
        m_stack.m_vOperators.resize(1);
        SOperator& op = m_stack.m_vOperators.last();
        const SOperator& record = dock->m_vOperators.at(index);
        op.sKernel = record.sKernel;
        op.uiId = record.uiId;
        op.sName = record.sName;
        op.eType = record.eType;
        op.bActive = true;
        op.bCalcGradation = record.bCalcGradation;
        op.bPano = record.bPano;
        const auto add = [&op](int kind, std::initializer_list<float> values)
        {
            op.vParameters.resize(op.vParameters.size() + 1);
            SParameter& p = op.vParameters.last();
            p.eType = kind;
            std::fill(std::begin(p.pfValues), std::end(p.pfValues), 0.0f);
            std::copy(values.begin(), values.end(), p.pfValues);
        };
        for (float v : {0.0f, 0.501f, 0.25f, 0.0f, 0.0f})
            add(0, {v});
        add(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f});
        add(5, {0.0f, 100.0f});
        add(6, {});
    }
    const float* Region() const { return m_stack.m_vOperators[0].vParameters[kRegionRow].pfValues; }

    CPostProcessing m_stack;
};

TEST_F(GeometryEditorRun, ARegionDraggedOnTheCanvasMovesTheOperatorsRegionAndTheResultFollows)
{
    AnswerBoxesWith(QStringLiteral("Nein"));
    HDRMainWindow* w = Build();
    w->resize(1200, 900);
    w->show();
    const QStringList files = SampleBracket();
    w->loadExposureLatitude(files, true);
    ASSERT_TRUE(w->Document()->Series());
    w->postProcessing();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    ASSERT_TRUE(dock);
    dock->show();
    dock->raise();
    QTest::mouseClick(dock->m_pExpertModeButton, Qt::LeftButton);
    ASSERT_TRUE(dock->m_pExpertModeButton->isChecked());

    int index = -1;
    for (int i = 0; i < dock->m_vOperators.size() && index < 0; ++i)
        if (dock->m_vOperators.at(i).sKernel == QLatin1String("MP_calcPixelTMfattal"))
            index = i;
    ASSERT_GE(index, 0);
    MakeToneMappingStack(dock, index);
    w->updatePostProcessing(&m_stack, nullptr);
    w->Document()->FinishRenders();
    ASSERT_EQ(w->Document()->CurrentPostProcessing(), &m_stack);
    ASSERT_EQ(dock->m_pChosenFilterListWidget->count(), 1);
    ASSERT_EQ(dock->m_pChosenFilterListWidget->currentRow(), 0);
    const auto& page = dock->m_aParameterSets[index];
    ASSERT_EQ(page.m_aGeometryEditButtons.size(), 1);
    QPushButton* edit = page.m_aGeometryEditButtons[0];
    ASSERT_TRUE(edit->isEnabled());

    HDRImagePreview* preview = w->m_pImagePreview;
    CGeometryPainter* painter = w->m_pGeometryPainter;
    ASSERT_TRUE(preview && painter);
    CGeometryLabel* canvas = painter->m_pGeometryLabel;
    const bool previewMode = COptions::getInstance()->m_bPreviewMode;

    // Inside the painter's own loop: add a region, drag its centre 60 px right, finish.
    int canvasAtOpen = -1, drawsAfterAdd = -1, canvasAfterAdd = -1, canvasAfterDrag = -1;
    float added[8] = {}, dragged[8] = {}, renderedAfterAdd[8] = {};
    int callsAfterAdd = -1;
    float centreOnCanvas = -1.0f;
    QString title;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, painter,
                     [&]
                     {
                         if (!painter->isVisible())
                             return;
                         poll.stop();
                         EXPECT_TRUE(QTest::qWaitForWindowExposed(painter));
                         QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), painter->mapToGlobal(QPointF(10, 10)));
                         QCoreApplication::sendEvent(painter, &enter);
                         title = painter->m_pTitleLabel->text();
                         canvasAtOpen = canvas->m_iRenders;

                         QTest::mouseClick(painter->m_pAddPosButton, Qt::LeftButton);
                         // The edit's picture renders on the document's queue: waited for.
                         w->Document()->FinishRenders();
                         std::copy(Region(), Region() + 8, added);
                         drawsAfterAdd = preview->m_iSetPixmapCalls;
                         canvasAfterAdd = canvas->m_iRenders;
                         std::copy(g_regionRowSeen, g_regionRowSeen + 8, renderedAfterAdd);
                         callsAfterAdd = g_toneMapperCalls;

                         CGeometry* region = canvas->Geometry(0);
                         ASSERT_TRUE(region->IsInUse());
                         const QPoint from = region->GetCenter();
                         const QPoint to = from + QPoint(60, 0);
                         HoverAt(canvas, from);
                         QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
                         QTest::mouseMove(canvas, from + QPoint(30, 0));
                         QTest::mouseMove(canvas, to);
                         QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
                         w->Document()->FinishRenders();
                         std::copy(Region(), Region() + 8, dragged);
                         canvasAfterDrag = canvas->m_iRenders;
                         centreOnCanvas = float(region->GetData().sCenterX);
                         window_grab_support::GrabInto(QStringLiteral("ui_postprocessing-grabs"), painter,
                                                       QStringLiteral("geometry_editor_from_dock"));
                         QTest::mouseClick(painter->m_pFinishButton, Qt::LeftButton);
                     });
    poll.start();
    // A window left open would hold the test.
    QTimer::singleShot(600000, painter, [painter] { painter->reject(); });
    const int drawsBefore = preview->m_iSetPixmapCalls;
    QTest::mouseClick(edit, Qt::LeftButton);
    poll.stop();

    EXPECT_FALSE(painter->isVisible());
    EXPECT_EQ(title, dock->m_vOperators.at(index).sName);
    EXPECT_GT(canvasAtOpen, 0) << "the canvas showed the result";
    // The added region: positive, a quarter of the picture round its middle, written to the stack.
    EXPECT_EQ(added[0], 1.0f);
    EXPECT_FLOAT_EQ(added[1], 0.25f);
    EXPECT_NEAR(added[6], 0.5f, 0.01f);
    EXPECT_NEAR(added[7], 0.5f, 0.01f);
    EXPECT_GT(drawsAfterAdd, drawsBefore) << "the added region rendered the main picture";
    EXPECT_TRUE(std::equal(added, added + 8, renderedAfterAdd)) << "with the region";
    EXPECT_GT(canvasAfterAdd, canvasAtOpen) << "and the canvas";
    // The drag moved its centre right, nothing else; the stack holds what the canvas shows.
    EXPECT_EQ(dragged[0], 1.0f);
    EXPECT_FLOAT_EQ(dragged[1], added[1]);
    EXPECT_NEAR(dragged[7], added[7], 0.01f);
    EXPECT_GT(dragged[6], 0.55f);
    EXPECT_FLOAT_EQ(dragged[6], centreOnCanvas);
    float inPicker[HDRPositionPicker::kValues];
    page.m_aGeometryPickers[0]->GetValues(inPicker);
    EXPECT_TRUE(std::equal(inPicker, inPicker + 8, dragged));
    // The main picture was rendered again with the moved region.
    EXPECT_GT(preview->m_iSetPixmapCalls, drawsAfterAdd);
    EXPECT_GT(g_toneMapperCalls, callsAfterAdd);
    EXPECT_GT(canvasAfterDrag, canvasAfterAdd) << "and the painter's canvas with it";
    EXPECT_TRUE(std::equal(dragged, dragged + 8, g_regionRowSeen));
    EXPECT_EQ(COptions::getInstance()->m_bPreviewMode, previewMode);
    EXPECT_TRUE(m_boxTexts.isEmpty()) << m_boxTexts.join(QLatin1Char('|')).toStdString();
}
} // namespace geometry_editor_run_test
