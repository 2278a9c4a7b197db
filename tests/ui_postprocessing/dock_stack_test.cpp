// The post-processing dock bound to an effect stack: binding, values from the stack into the pages and
// back, resetting an operator, and two stored operators the catalogue must still find.
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "MP_calc.h"
#include "dock_fixture.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUISpinBox.h"
#include "kit/HDRCollapsible.h"
#include "preview/HDRPositionPicker.h"

namespace dock_stack_test
{
using namespace dock_fixture;

constexpr int kFattal = 0, kMedian = 1, kProbe = 2;

class DockStack : public DockTest
{
protected:
    void BuildExpert()
    {
        AddAddon(0, Doc(ProbeOperator()));
        Build();
        EnterExpertMode();
        Show();
    }

    // The probe operator with its five parameters: sliders, curve, blend.
    void AddProbe(CPostProcessing& stack, float first, bool active = true, float blendId = 0.0f)
    {
        std::vector<float> curve(12);
        for (int i = 0; i < 12; ++i)
            curve[i] = 0.05f * static_cast<float>(i);
        AddOperator(stack, kProbe,
                    {{0, {first}}, {0, {0.25f}}, {0, {0.0f}}, {2, curve}, {5, {blendId, 80.0f}}}, active);
    }

    const HDRPostProcessingDockWidget::SParameterSet& Set(int index) const
    {
        return m_dock->m_aParameterSets[index];
    }

    // Types a value into a slider's value box and confirms it, as a user does.
    static void TypeValue(HDRSlider* slider, int value)
    {
        QSpinBox* box = slider->ValueBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }
    static void TypeValue(QDoubleSpinBox* box, int value)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }

    CPostProcessing m_stack;
};

TEST_F(DockStack, BindingFillsTheRowsAndEmitsNothing)
{
    BuildExpert();
    const struct
    {
        std::vector<std::pair<int, bool>> operators;
        QList<bool> checked;
        const char* header;
    } cases[] = {
        {{}, {}, "gewählte Filter (0/0)"},
        {{{kFattal, true}, {kMedian, true}, {kProbe, false}}, {true, true, false}, "gewählte Filter (2/3)"},
    };
    for (const auto& c : cases)
    {
        CPostProcessing stack;
        MakeStack(stack, c.operators);
        m_dock->SetCurrentPostProcessing(&stack);
        EXPECT_EQ(m_renders, 0);
        EXPECT_EQ(m_dock->m_sTitle, QStringLiteral("Expertenmodus: Teststapel"));
        EXPECT_EQ(m_dock->windowTitle(), QStringLiteral("Expertenmodus: Teststapel"));
        EXPECT_EQ(m_dock->m_pCurrentPostProcessing, &stack);
        ASSERT_EQ(List()->count(), static_cast<int>(c.checked.size()));
        QList<bool> rows;
        for (int i = 0; i < List()->count(); ++i)
        {
            rows << (Row(i)->checkState() == Qt::Checked);
            // The stored name gives way to the catalogue's.
            EXPECT_EQ(stack.m_vOperators[i].sName, m_dock->m_vOperators[c.operators[i].first].sName);
            EXPECT_EQ(Row(i)->text(), m_dock->m_vOperators[c.operators[i].first].sName);
        }
        EXPECT_EQ(rows, c.checked);
        QList<bool> remembered(m_dock->m_abActiveStates.begin(), m_dock->m_abActiveStates.end());
        EXPECT_EQ(remembered, c.checked);
        EXPECT_EQ(m_dock->m_pChosenFilterGroupBox->title(), QString::fromUtf8(c.header));
        EXPECT_EQ(m_dock->m_pTonemappingCollapsible->m_pTitleLabel->text(),
                  QStringLiteral("Tonemapping (1)"));
        EXPECT_EQ(m_dock->m_pParameterStackedWidget->isVisible(), !c.operators.empty());
        if (!c.operators.empty())
        {
            EXPECT_EQ(List()->currentRow(), 0);
            EXPECT_EQ(m_dock->m_pParameterStackedWidget->currentIndex(), kFattal);
        }
        // The stack's look values come from the panels.
        EXPECT_EQ(stack.m_fGreyScaleColor, 0.5f);
        EXPECT_EQ(stack.m_iFilmTyp, 0);
        EXPECT_FALSE(stack.m_bChanged);
    }
    m_dock->m_pCurrentPostProcessing = nullptr;
}

TEST_F(DockStack, SliderValuesFlowIntoTheStackAndRenderOnlyForActiveOperators)
{
    BuildExpert();
    m_stack.SetDisplayName(QStringLiteral("Fluss"));
    AddProbe(m_stack, 0.50005f, true);
    AddProbe(m_stack, 0.3f, false);
    m_dock->SetCurrentPostProcessing(&m_stack);
    HDRSlider* first = Set(kProbe).m_aSliders[0];
    // Loading showed the stored value and emitted nothing.
    EXPECT_EQ(first->GetValueInt(), 5001);
    EXPECT_EQ(m_renders, 0);

    // Under the tolerance on the active operator: stored, no flag, one render request.
    TypeValue(first, 5000);
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters[0].pfValues[0], 0.5f);
    EXPECT_FALSE(m_stack.m_bChanged);
    EXPECT_EQ(m_renders, 1);
    // Beyond it: the flag.
    TypeValue(first, 7000);
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters[0].pfValues[0], 0.7f);
    EXPECT_TRUE(m_stack.m_bChanged);
    EXPECT_EQ(m_renders, 2);

    // The inactive operator: stored silently.
    m_stack.m_bChanged = false;
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      List()->visualItemRect(Row(1)).center());
    ASSERT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(first->GetValueInt(), 3000);
    TypeValue(first, 9000);
    EXPECT_EQ(m_stack.m_vOperators[1].vParameters[0].pfValues[0], 0.9f);
    EXPECT_FALSE(m_stack.m_bChanged);
    EXPECT_EQ(m_renders, 2);
}

TEST_F(DockStack, BlendBoxesLoadResetAndGuardTheOpacityDuringACalculation)
{
    BuildExpert();
    m_stack.SetDisplayName(QStringLiteral("Mischung"));
    AddProbe(m_stack, 0.5f, true, 99.0f);
    AddProbe(m_stack, 0.5f, false, 13.0f);
    m_dock->SetCurrentPostProcessing(&m_stack);
    GUI::CComboBox* box = Set(kProbe).m_aBlendModeComboBoxes[0];
    QDoubleSpinBox* opacity = Set(kProbe).m_aOpacitySpinBoxes[0];
    // An id no entry carries: the last entry.
    EXPECT_EQ(box->currentIndex(), box->count() - 1);
    EXPECT_EQ(opacity->value(), 80.0);

    // While a calculation runs an opacity change is dropped.
    MP_UI_SetIsCalculatingMode(1);
    TypeValue(opacity, 40);
    MP_UI_SetIsCalculatingMode(0);
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters[4].pfValues[1], 80.0f);
    EXPECT_EQ(m_renders, 0);
    TypeValue(opacity, 30);
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters[4].pfValues[1], 30.0f);
    EXPECT_EQ(m_renders, 1);

    // The second row's blend (id 13, an entry) shows that entry.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      List()->visualItemRect(Row(1)).center());
    EXPECT_EQ(box->currentData().toInt(), 13);

    // Reset of the inactive row through its menu: defaults in widgets and stack, no flag, no signal,
    // the headers written again.
    m_dock->m_pChosenFilterGroupBox->setTitle(QStringLiteral("x"));
    m_stack.m_bChanged = false;
    Set(kProbe).m_aSliders[0]->SetValueF(0.9f);
    RightClick(List(), List()->visualItemRect(Row(1)).center(), nullptr,
               [this](QMenu*) { return List()->m_pResetAct; });
    const SOperator& reset = m_stack.m_vOperators[1];
    EXPECT_EQ(reset.vParameters[4].pfValues[0], 0.0f);
    EXPECT_EQ(reset.vParameters[4].pfValues[1], 100.0f);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(opacity->value(), 100.0);
    EXPECT_EQ(reset.vParameters[0].pfValues[0], Set(kProbe).m_aSliders[0]->GetCenterValueF());
    float defaults[256];
    Set(kProbe).m_aSplinePickers[0]->GetDefaultValues(defaults);
    EXPECT_EQ(std::vector<float>(reset.vParameters[3].pfValues, reset.vParameters[3].pfValues + 256),
              std::vector<float>(defaults, defaults + 256));
    EXPECT_FALSE(m_stack.m_bChanged);
    EXPECT_EQ(m_renders, 1);
    EXPECT_EQ(m_dock->m_pChosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (1/2)"));
    // The row keeps its place and its check state.
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(Row(1)->checkState(), Qt::Unchecked);
}

// An operator stored with fewer sliders than its page has: the second slider has no parameter, so
// moving it writes nothing (not into the curve that follows) and requests nothing.
TEST_F(DockStack, ASliderWithoutItsParameterWritesNothing)
{
    BuildExpert();
    m_stack.SetDisplayName(QStringLiteral("Alt"));
    std::vector<float> curve(12, 0.125f);
    AddOperator(m_stack, kProbe, {{0, {0.5f}}, {2, curve}});
    m_dock->SetCurrentPostProcessing(&m_stack);
    const std::vector<float> before(m_stack.m_vOperators[0].vParameters[1].pfValues,
                                    m_stack.m_vOperators[0].vParameters[1].pfValues + 256);
    TypeValue(Set(kProbe).m_aSliders[1], 9000);
    const SOperator& op = m_stack.m_vOperators[0];
    EXPECT_EQ(op.vParameters.size(), 2);
    EXPECT_EQ(op.vParameters[1].eType, 2);
    EXPECT_EQ(std::vector<float>(op.vParameters[1].pfValues, op.vParameters[1].pfValues + 256), before);
    EXPECT_EQ(m_renders, 0);
    EXPECT_FALSE(m_stack.m_bChanged);
}

// A stored kernel that differs from a catalogue kernel only in letter case binds to that operator's page
// and edits it; a kernel the catalogue lacks keeps its row name and shows no page.
TEST_F(DockStack, PagesGetTheirWidgetsWhenFirstNeededAsTheyWouldHaveHadThemFromTheStart)
{
    // Two add-on operators besides the built-in ones: the probe, and one with a geometry.
    const QString geometry = QStringLiteral("<geometry visible=\"1\" version=\"0\" tooltip=\"g\" name=\"Form\"/>");
    AddAddon(0, Doc(ProbeOperator() + Op(QStringLiteral("MP_calcPixelShape"), QStringLiteral("Formen"),
                                         QStringLiteral("geometry"), Slider(QStringLiteral("Maß"), 100) + geometry)));
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
    Build();
    EnterExpertMode();
    Show();
    constexpr int kShape = 3;
    ASSERT_EQ(m_dock->m_pParameterStackedWidget->count(), 4);
    // At start only the page on top has widgets; the others have their titles. The texture slots of
    // a page without widgets are needed all the same.
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->currentIndex(), kFattal);
    EXPECT_FALSE(m_dock->m_aParameterSets.Built(kFattal).m_aSliders.isEmpty());
    for (int page : {kMedian, kProbe, kShape})
    {
        EXPECT_TRUE(m_dock->m_aParameterSets.Built(page).m_aSliders.isEmpty()) << page;
        EXPECT_TRUE(m_dock->m_pParameterStackedWidget->widget(page)->findChildren<QWidget*>().isEmpty()) << page;
    }
    EXPECT_EQ(static_cast<QGroupBox*>(m_dock->m_pParameterStackedWidget->widget(kShape))->title(),
              QStringLiteral("Formen"));
    for (int slot = 0; slot <= 20; ++slot)
        EXPECT_EQ(MP_UI_GetTextureNeeded(slot), 1) << slot;
    EXPECT_EQ(MP_UI_GetTextureNeeded(21), 0);

    // A geometry copied before a page has widgets: its paste button comes enabled.
    m_stack.SetDisplayName(QStringLiteral("Spät"));
    AddOperator(m_stack, kFattal, {{0, {0.3f}}});
    AddProbe(m_stack, 0.7f);
    const std::vector<float> before(m_stack.m_vOperators[1].vParameters[0].pfValues,
                                    m_stack.m_vOperators[1].vParameters[0].pfValues + 4);
    m_dock->SetCurrentPostProcessing(&m_stack);
    Set(kFattal).m_aGeometryCopyButtons[0]->click();
    EXPECT_TRUE(Set(kFattal).m_aGeometryPasteButtons[0]->isEnabled());

    // Binding made the probe's page (the last row is selected on the way) without an edit: nothing
    // rendered, the stack's values as they were, the stored value on the slider.
    EXPECT_FALSE(m_dock->m_aParameterSets.Built(kProbe).m_aSliders.isEmpty());
    EXPECT_EQ(m_renders, 0);
    EXPECT_FALSE(m_stack.m_bChanged);
    EXPECT_EQ(std::vector<float>(m_stack.m_vOperators[1].vParameters[0].pfValues,
                                 m_stack.m_vOperators[1].vParameters[0].pfValues + 4),
              before);
    EXPECT_EQ(Set(kProbe).m_aSliders[0]->GetValueInt(), 7000);
    EXPECT_EQ(Set(kProbe).m_aSplinePickers[0]->GetPostProcessing(), &m_stack);
    EXPECT_TRUE(m_dock->m_aParameterSets.Built(kShape).m_aSliders.isEmpty());

    // Brought on top while the stack shows: at once with its widgets on show, bound to the stack,
    // the paste button enabled.
    m_dock->m_pParameterStackedWidget->setCurrentIndex(kShape);
    const auto& shape = m_dock->m_aParameterSets.Built(kShape);
    ASSERT_EQ(shape.m_aSliders.size(), 1);
    EXPECT_TRUE(shape.m_aSliders[0]->isVisible());
    EXPECT_EQ(shape.m_aSliders[0]->parentWidget(), m_dock->m_pParameterStackedWidget->widget(kShape));
    ASSERT_EQ(shape.m_aGeometryPickers.size(), 1);
    EXPECT_EQ(shape.m_aGeometryPickers[0]->GetPostProcessing(), &m_stack);
    EXPECT_TRUE(shape.m_aGeometryPasteButtons[0]->isEnabled());
    EXPECT_EQ(m_renders, 0);

    // Asked for once more: the same widgets.
    EXPECT_EQ(Set(kShape).m_aSliders[0], shape.m_aSliders[0]);
    m_dock->BuildAllParameterPages();
    EXPECT_FALSE(m_dock->m_aParameterSets.Built(kMedian).m_aSliders.isEmpty());
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->widget(kShape)->findChildren<HDRSlider*>().size(), 1);
    m_dock->m_pCurrentPostProcessing = nullptr;
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
}

TEST_F(DockStack, StoredKernelsAreFoundWithoutRegardToCase)
{
    BuildExpert();
    m_stack.SetDisplayName(QStringLiteral("Gross und klein"));
    AddOperator(m_stack, kMedian, {{0, {0.2f}}});
    m_stack.m_vOperators[0].sKernel = QStringLiteral("MP_calcPixeldenoisemedian");
    m_stack.m_vOperators[0].uiId = static_cast<unsigned>(qHash(m_stack.m_vOperators[0].sKernel));
    AddOperator(m_stack, kMedian, {{0, {0.4f}}});
    m_stack.m_vOperators[1].sKernel = QStringLiteral("MP_calcPixelUnbekannt");
    m_stack.m_vOperators[1].uiId = static_cast<unsigned>(qHash(m_stack.m_vOperators[1].sKernel));
    m_stack.m_vOperators[1].sName = QStringLiteral("Unbekannt");
    m_dock->SetCurrentPostProcessing(&m_stack);

    EXPECT_EQ(Row(0)->text(), QStringLiteral("Entrauschen (Median)"));
    EXPECT_EQ(m_stack.m_vOperators[0].sName, QStringLiteral("Entrauschen (Median)"));
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->currentIndex(), kMedian);
    HDRSlider* sharpness = Set(kMedian).m_aSliders[0];
    EXPECT_EQ(sharpness->GetValueInt(), 20);
    TypeValue(sharpness, 60);
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters[0].pfValues[0], 0.6f);
    EXPECT_EQ(m_renders, 1);
    // Fattal's page got nothing.
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters.size(), 1);

    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      List()->visualItemRect(Row(1)).center());
    EXPECT_EQ(Row(1)->text(), QStringLiteral("Unbekannt"));
    EXPECT_EQ(m_stack.m_vOperators[1].sName, QStringLiteral("Unbekannt"));
    EXPECT_FALSE(m_dock->m_pParameterStackedWidget->isVisible());
    TypeValue(sharpness, 90);
    EXPECT_EQ(m_stack.m_vOperators[1].vParameters[0].pfValues[0], 0.4f);
    EXPECT_EQ(m_renders, 1);
}
} // namespace dock_stack_test
