// Expert mode in the main window (offscreen, small bracket): "Post-Processing", then the "Experte"
// button beside "Finalisieren"; the current look's operators are listed with the tone mapping first,
// a click on the tone mapping's first slider renders the edited stack through the document's queue,
// and the edited value is kept by the user tile's save, by the project and by an undo point.
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#include "../ui_mainwindow/mainwindow_support.h"
#include "document/CDocument.h"
#include "kernels/MP_registry.h"
#include "kit/HDRCollapsible.h"
#include "kit/HDRSlider.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/_QListWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "preview/HDRImagePreview.h"
#include "series/CExposureSeries.h"

namespace expert_mode_test
{
class ExpertMode : public LiveRenderHome
{
protected:
    void SetUp() override
    {
        LiveRenderHome::SetUp();
        // A look of the built-in operators in the gallery beside the test programs' own preset, while
        // the test runs: the tone mapping (five sliders, the masking curve, the blend), then a filter.
        m_sShippedLook = CAppPaths::InstallationFolder() + QStringLiteral("/settings/lumivexpp_v3_99_expert.ini");
        QFile look(m_sShippedLook);
        ASSERT_TRUE(look.open(QIODevice::WriteOnly));
        QByteArray text = "[General]\nTimeStamp=1764972052\nDisplayName=Expertenprobe\nCategory=natural\n";
        const auto op = [&text](int n, const char* kernel, const QList<QList<int>>& parameters)
        {
            text += QByteArray("[Operator_00000") + QByteArray::number(n) + "]\nKernel=" + kernel +
                    "\neType=0\nbActive=true\niprecalcSmooth=0\nbReadBWPoint=false\nbCalcBW=false\n"
                    "bCalcGradation=false\n";
            for (int k = 0; k < parameters.size(); ++k)
            {
                const QByteArray key = "Parameter_" + QByteArray::number(k);
                text += key + "\\eType=" + QByteArray::number(parameters[k][0]) + "\n";
                for (int j = 1; j < parameters[k].size(); ++j)
                    text += key + "\\pfValues\\" + QByteArray::number(j) +
                            "\\uiValue=" + QByteArray::number(parameters[k][j]) + "\n";
                text += key + "\\pfValues\\size=" + QByteArray::number(parameters[k].size() - 1) + "\n";
            }
        };
        const QList<int> curve = {2, 0, 1000, 200, 1000, 400, 1000, 600, 1000, 800, 1000, 1000, 1000};
        op(0, "MP_calcPixelTMfattal", {{0, 0}, {0, 501}, {0, 250}, {0, 0}, {0, 0}, curve, {5, 0, 100000}});
        op(1, "MP_calcPixelDeNoiseMedian", {{0, 500}, curve, {5, 0, 100000}});
        look.write(text);
        look.close();
    }
    void TearDown() override
    {
        LiveRenderHome::TearDown();
        QFile::remove(m_sShippedLook);
    }

    // The picture of the stack over the merged result, rendered here without the window.
    static QImage DirectRender(HDRMainWindow* w, const CPostProcessing& stack)
    {
        int sw = 0, sh = 0;
        const unsigned short* src = w->GetActualHDRBuffer(&sw, &sh);
        EXPECT_TRUE(src);
        CSampleBuffer samples;
        EXPECT_TRUE(samples.Scale(src, QSize(sw, sh), QSize(sw, sh)));
        CPostProcessing copy(stack);
        copy.Process(samples, w->Document()->Series()->m_uiWidth, w->Document()->Series()->m_uiHeight, false);
        return CPostProcessing::CreatePixmap(samples, true);
    }
    static QImage Shown(HDRMainWindow* w)
    {
        return w->m_pImagePreview->m_Pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The place in the operator's parameters of its k-th slider parameter; -1 when it has none.
    static int SliderParameter(const SOperator& op, int k)
    {
        for (int i = 0; i < op.vParameters.size(); ++i)
            if (op.vParameters[i].eType == 0 && k-- == 0)
                return i;
        return -1;
    }

    QString m_sShippedLook;
};

TEST_F(ExpertMode, ToneMappingSliderRendersAndIsKeptByPresetProjectAndUndoPoint)
{
    AnswerBoxesWith(QStringLiteral("Nein"));
    HDRMainWindow* w = Build();
    w->resize(1200, 900);
    w->show();
    w->loadExposureLatitude(SampleBracket(), true);
    ASSERT_TRUE(w->Document()->Series());
    w->postProcessingAct->trigger();
    w->Document()->FinishRenders();
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    HDRPresetsDockWidget* gallery = w->m_pPresetsDockWidget;
    ASSERT_TRUE(dock && gallery);
    dock->show();
    dock->raise();

    // A user tile of that look, chosen by a click on its picture.
    HDRPresetGroupBox* chosen = nullptr;
    for (HDRPresetGroupBox* tile : gallery->m_vPresetGroupBoxes)
        if (tile->m_pPostProcessing->m_sSettingsPath == m_sShippedLook)
            chosen = tile;
    ASSERT_TRUE(chosen);
    gallery->copyPresetClicked(chosen, QStringLiteral("Meine Prüfung"));
    HDRPresetGroupBox* mine = nullptr;
    for (HDRPresetGroupBox* tile : gallery->m_vPresetGroupBoxes)
        if (tile->m_bUserPreset && tile->m_pPostProcessing->GetDisplayName() == QStringLiteral("Meine Prüfung"))
            mine = tile;
    ASSERT_TRUE(mine);
    QTest::mouseClick(mine->m_pLabel, Qt::LeftButton);
    w->Document()->FinishRenders();
    CPostProcessing* stack = w->Document()->CurrentPostProcessing();
    ASSERT_EQ(stack, mine->m_pPostProcessing);

    // The expert button stands beside "Finalisieren"; a click shows the look's operators and pages.
    QPushButton* expert = dock->m_pExpertModeButton;
    ASSERT_TRUE(expert->isVisible());
    EXPECT_EQ(expert->y(), dock->m_pFinishModeButton->y());
    QTest::mouseClick(expert, Qt::LeftButton);
    ASSERT_TRUE(expert->isChecked());
    EXPECT_FALSE(dock->m_pFinishModeButton->isChecked());
    EXPECT_TRUE(dock->m_pChosenFilterGroupBox->isVisible());
    EXPECT_TRUE(dock->m_pParameterStackedWidget->isVisible());
    EXPECT_FALSE(dock->m_pTonemappingCollapsible->isVisible()) << "operators are not added here";
    EXPECT_FALSE(dock->m_pPostProcessCollapsible->isVisible());
    _QListWidget* list = dock->m_pChosenFilterListWidget;
    ASSERT_GT(stack->m_vOperators.size(), 0);
    ASSERT_EQ(list->count(), stack->m_vOperators.size());
    const QByteArray firstKernel = stack->m_vOperators[0].sKernel.toLatin1();
    EXPECT_TRUE(MP_UI_checkKernelIsTonemapping(firstKernel.constData())) << firstKernel.constData();
    EXPECT_EQ(list->item(0)->text(), stack->m_vOperators[0].sName);

    // The tone mapping's page and its first slider on show.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(list->currentRow(), 0);
    const int page = dock->FindOperatorListItemIdxByRow(0);
    ASSERT_EQ(dock->m_pParameterStackedWidget->currentIndex(), page);
    const auto& sliders = dock->m_aParameterSets[page].m_aSliders;
    int k = 0;
    while (k < sliders.size() && sliders[k]->isHidden())
        ++k;
    ASSERT_LT(k, sliders.size());
    HDRSlider* slider = sliders[k];
    const int parameter = SliderParameter(stack->m_vOperators[0], k);
    ASSERT_GE(parameter, 0);
    QSlider* bar = slider->Bar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar->window()->windowHandle()));
    const QImage before = Shown(w);

    // A click on the groove at a quarter from the end the handle is farther from.
    const float was = slider->GetValueF();
    const int x = was > 0.5f ? bar->width() / 6 : bar->width() * 5 / 6;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, bar->height() / 2));
    const float edited = slider->GetValueF();
    ASSERT_NE(edited, was);
    EXPECT_FLOAT_EQ(stack->m_vOperators[0].vParameters[parameter].pfValues[0], edited);
    const QImage expected = DirectRender(w, *stack);
    QTRY_VERIFY_WITH_TIMEOUT(Shown(w) == expected, 600000);
    EXPECT_NE(expected, before) << "the slider changes the picture";

    // "Speichern" on the user tile writes the value into its preset file.
    ASSERT_TRUE(mine->m_pSaveButton->isEnabled());
    mine->m_pSaveButton->show();
    QTest::mouseClick(mine->m_pSaveButton, Qt::LeftButton);
    {
        CPostProcessing saved;
        ASSERT_TRUE(saved.FromSettings(stack->m_sSettingsPath));
        ASSERT_GT(saved.m_vOperators.size(), 0);
        EXPECT_NEAR(saved.m_vOperators[0].vParameters[parameter].pfValues[0], edited, 1e-6f);
    }

    // An undo point holds it: a second value is undone to it.
    w->setUndo();
    ASSERT_GE(w->Document()->UndoLevel(), 0);
    const int y = bar->height() / 2;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(edited > 0.5f ? bar->width() / 10 : bar->width() * 9 / 10, y));
    w->Document()->FinishRenders();
    ASSERT_NE(slider->GetValueF(), edited);
    w->getUndo();
    w->Document()->FinishRenders();
    ASSERT_TRUE(w->Document()->CurrentPostProcessing());
    EXPECT_NEAR(w->Document()->CurrentPostProcessing()->m_vOperators[0].vParameters[parameter].pfValues[0], edited,
                1e-6f);

    // The project keeps it: saved, closed and opened again.
    const QString project = UserFolder() + QStringLiteral("Expert.lumivexProject");
    ASSERT_TRUE(w->SaveProjectFromFilePath(project));
    ASSERT_TRUE(w->newProject());
    ASSERT_FALSE(w->Document()->Series());
    w->openProject(project);
    w->Document()->FinishRenders();
    ASSERT_TRUE(w->Document()->Series());
    CPostProcessing* reopened = w->Document()->CurrentPostProcessing();
    ASSERT_TRUE(reopened);
    ASSERT_GT(reopened->m_vOperators.size(), 0);
    EXPECT_NEAR(reopened->m_vOperators[0].vParameters[parameter].pfValues[0], edited, 1e-6f);
    EXPECT_EQ(dock->m_pCurrentPostProcessing, reopened);
    EXPECT_NEAR(dock->m_aParameterSets[page].m_aSliders[k]->GetValueF(), edited, 1e-6f);

    // The optimisation assistant through the document's queue: the main picture's render measures the
    // optima, and the switched-on aspect's slider shows its optimum.
    SOptimizerEstimate arrived;
    int arrivals = 0;
    QObject::connect(w->Document(), &CDocument::optimizerEstimated, w,
                     [&](const SOptimizerEstimate& estimate)
                     {
                         arrived = estimate;
                         ++arrivals;
                     });
    const int section = 4;
    if (!dock->m_apLookCollapsibles[section]->IsOpened())
        QTest::mouseClick(dock->m_apLookCollapsibles[section]->m_pHeader, Qt::LeftButton);
    auto& sharpness = dock->m_aOptimizeAspects[HDRPostProcessingDockWidget::eOptimizeSharpen];
    ASSERT_TRUE(sharpness.pButton->isVisible());
    QTest::mouseClick(sharpness.pButton, Qt::LeftButton);
    w->Document()->FinishRenders();
    ASSERT_GE(arrivals, 1);
    ASSERT_TRUE(arrived.bValid);
    EXPECT_TRUE(sharpness.pSlider->isVisible());
    EXPECT_NEAR(sharpness.pSlider->GetCenterValueF(), arrived.afOptimal[HDRPostProcessingDockWidget::eOptimizeSharpen],
                0.011f);
    QTest::mouseClick(sharpness.pButton, Qt::LeftButton);
    w->Document()->FinishRenders();
}
} // namespace expert_mode_test
