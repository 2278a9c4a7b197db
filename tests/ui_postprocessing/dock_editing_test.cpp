// Editing the bound stack in the post-processing dock: check boxes, the context menu and its stack
// buttons, the list's height, the geometry buttons and the texture button.
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "settings/CAppOptions.h"
#include "services/CDialogAnswerer.h"
#include "box_answer.h"
#include "kit/GUISpinBox.h"
#include "dock_fixture.h"
#include "preview/HDRPositionPicker.h"
#include "windows/options/HDROptionsWindow.h"

namespace dock_editing_test
{
using namespace dock_fixture;

// Catalogue indexes, used for the dock's operator records, parameter sets and list items alike.
// The first two are built in; kProbe is valid only because SetUp supplies the test operator as an
// add-on before the dock is built.
constexpr int kFattal = 0, kMedian = 1, kProbe = 2;

// Every test here starts with a visible dock in expert mode and no stack bound. User actions go
// through the dock's widgets, and the results are read from the stack, the list and the render
// counter.
class DockEditing : public DockTest
{
protected:
    // The order matters: the base sets the folder that AddAddon writes to, Build reads the
    // description, and the mode can only be loaded into an existing dock. Show comes last so that
    // rows have real positions to click.
    void SetUp() override
    {
        DockTest::SetUp();
        AddAddon(0, Doc(ProbeOperator()));
        Build();
        EnterExpertMode();
        Show();
    }
    void TearDown() override
    {
        // The answerer holds pointers to local variables of the test that set it, so it must not
        // outlive that test.
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        // The base class destroys the dock next; unbinding first means it goes down without a
        // pointer to the stack.
        m_dock->m_pCurrentPostProcessing = nullptr;
        DockTest::TearDown();
    }

    // MakeStack appends and does not clear, so a second call in the same test would add to the
    // first operators. The dock gets the address and edits m_stack in place, which is why tests
    // can read results from it directly.
    void Bind(const std::vector<std::pair<int, bool>>& operators)
    {
        MakeStack(m_stack, operators);
        m_dock->SetCurrentPostProcessing(&m_stack);
    }

    // The activity flags as stored in the stack, in stack order.
    QList<bool> Active() const
    {
        QList<bool> active;
        for (const SOperator& op : m_stack.m_vOperators)
            active << op.bActive;
        return active;
    }
    // The same states as the list shows them. Row i stands for operator i, so comparing this with
    // Active proves that display and data agree.
    QList<bool> Checked() const
    {
        QList<bool> checked;
        for (int i = 0; i < List()->count(); ++i)
            checked << (Row(i)->checkState() == Qt::Checked);
        return checked;
    }

    // The dock keeps a pointer to this object while it is bound, so it has to live until TearDown
    // has unbound it.
    CPostProcessing m_stack;
};

TEST_F(DockEditing, CheckBoxesSwitchOperatorsAndOnlyCheckChangesRequestARender)
{
    Bind({{kFattal, true}, {kMedian, false}});
    ClickCheckBox(1);
    EXPECT_TRUE(m_stack.m_vOperators[1].bActive);
    // Exactly one: neither binding the stack nor showing the dock has asked for a render.
    EXPECT_EQ(m_renders, 1);
    EXPECT_TRUE(m_stack.m_bChanged);
    ClickCheckBox(1);
    EXPECT_FALSE(m_stack.m_vOperators[1].bActive);
    EXPECT_EQ(m_renders, 2);
    // The title reads active/total: operator 0 is on and operator 1 is off again, hence 1/2.
    EXPECT_EQ(m_dock->m_pChosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (1/2)"));
    // Changing the text makes the list report an item change just as a check box does, so the dock
    // has to tell the two apart. The render count must stay at 2.
    Row(0)->setText(QStringLiteral("umbenannt"));
    EXPECT_EQ(m_renders, 2);
    // A double click and a drag change nothing.
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                       List()->visualItemRect(Row(0)).center());
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(m_stack.m_vOperators.size(), 2);
    EXPECT_EQ(List()->dragDropMode(), QAbstractItemView::NoDragDrop);
    EXPECT_FALSE(List()->dragEnabled());
}

TEST_F(DockEditing, ContextMenuOffersItsEntriesAndSwitchesTheRows)
{
    // Two operators occur twice on purpose: switching row 1 must leave row 3, the same catalogue
    // entry, untouched.
    Bind({{kFattal, true}, {kMedian, true}, {kProbe, true}, {kMedian, true}, {kFattal, true}});
    _QListWidget* list = List();
    QList<QAction*> seen;
    // On a checked row: switch entry, separator, all on, up to this, only this, all off, separator, reset.
    RightClick(list, list->visualItemRect(Row(1)).center(), &seen,
               [list](QMenu*) { return list->m_pDeactivateAct; });
    // The size is asserted, not just expected, because the entries are indexed directly below.
    ASSERT_EQ(seen.size(), 8);
    EXPECT_EQ(seen[0], list->m_pDeactivateAct);
    EXPECT_EQ(seen[1], nullptr);
    EXPECT_EQ(seen[2], list->m_pFilterAllActivateAct);
    EXPECT_EQ(seen[3], list->m_pFilterAllToggleAct);
    EXPECT_EQ(seen[4], list->m_pFilterAllSingleAct);
    EXPECT_EQ(seen[5], list->m_pFilterAllDeactivateAct);
    EXPECT_EQ(seen[6], nullptr);
    EXPECT_EQ(seen[7], list->m_pResetAct);
    EXPECT_EQ(list->m_pContextItem, Row(1));
    EXPECT_EQ(Active(), QList<bool>({true, false, true, true, true}));
    EXPECT_EQ(m_renders, 1);
    // On the unchecked row the first entry switches it on.
    RightClick(list, list->visualItemRect(Row(1)).center(), &seen,
               [](QMenu* menu) { return menu->actions().first(); });
    // The first entry depends on the row's state: the activate action has taken the place of the
    // deactivate action.
    EXPECT_EQ(seen[0], list->m_pActivateAct);
    EXPECT_EQ(Active(), QList<bool>({true, true, true, true, true}));

    // Below the rows: all on, all off, separator.
    const QPoint below(5, list->visualItemRect(Row(4)).bottom() + 12);
    // Makes sure the point, 12 pixels under the last row, hits no item; otherwise the row menu
    // would open in place of the short one.
    ASSERT_EQ(list->itemAt(below), nullptr);
    RightClick(list, below, &seen, [list](QMenu*) { return list->m_pFilterAllDeactivateAct; });
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], list->m_pFilterAllActivateAct);
    EXPECT_EQ(seen[1], list->m_pFilterAllDeactivateAct);
    EXPECT_EQ(seen[2], nullptr);
    EXPECT_EQ(list->m_pContextItem, nullptr);
    EXPECT_EQ(Active(), QList<bool>({false, false, false, false, false}));
    // The bulk switch must reach the check boxes as well as the stack.
    EXPECT_EQ(Checked(), Active());

    // "Up to this" without a selection: row 0 alone.
    list->clearSelection();
    // Later render counts are taken relative to this, independent of the steps above.
    const int before = m_renders;
    RightClick(list, list->visualItemRect(Row(3)).center(), nullptr,
               [list](QMenu*) { return list->m_pFilterAllToggleAct; });
    // The entry goes by the selection and not by the clicked row 3. RightClick sends just a
    // context menu event without a mouse press, so the cleared selection stays empty.
    EXPECT_EQ(Active(), QList<bool>({true, false, false, false, false}));
    // One request for the whole action, however many rows it switches.
    EXPECT_EQ(m_renders, before + 1);
    // "Only this" with three rows selected: exactly those.
    for (int i : {1, 2, 4})
        Row(i)->setSelected(true);
    // setSelected on one row need not clear others, so the two unwanted rows are deselected
    // explicitly.
    Row(0)->setSelected(false);
    Row(3)->setSelected(false);
    RightClick(list, list->visualItemRect(Row(2)).center(), nullptr,
               [list](QMenu*) { return list->m_pFilterAllSingleAct; });
    EXPECT_EQ(Active(), QList<bool>({false, true, true, false, true}));
    // Copied into a QList so that the dock's own record of the states can be compared with the
    // stack's.
    QList<bool> remembered(m_dock->m_abActiveStates.begin(), m_dock->m_abActiveStates.end());
    EXPECT_EQ(remembered, Active());
    EXPECT_EQ(m_renders, before + 2);
    // "All on" twice: the second one changes nothing and still requests one render.
    RightClick(list, list->visualItemRect(Row(0)).center(), nullptr,
               [list](QMenu*) { return list->m_pFilterAllActivateAct; });
    // Reset so that the check below proves the second click sets the flag again, although no
    // operator changes state.
    m_stack.m_bChanged = false;
    RightClick(list, list->visualItemRect(Row(0)).center(), nullptr,
               [list](QMenu*) { return list->m_pFilterAllActivateAct; });
    // Four menu actions since the count was taken: up to this, only this and all on twice.
    EXPECT_EQ(m_renders, before + 4);
    EXPECT_TRUE(m_stack.m_bChanged);
    EXPECT_EQ(m_dock->m_pChosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (5/5)"));
    // The stack buttons reach the main window's highlight.
    EXPECT_GE(m_host.highlights, 4);
}

// Rows are added directly to the list, without a stack. Five rows give 22 + 5 * 21 = 127, but
// growth is not linear: at 21 a row, 89 rows would give 1891 and not 1883, and 250 rows average
// only 16.64.
TEST_F(DockEditing, ListHeightFollowsTheRowsInSinglePrecision)
{
    const struct
    {
        int rows;
        int height;
    } cases[] = {{0, 22}, {5, 127}, {89, 1883}, {250, 4182}};
    for (const auto& c : cases)
    {
        // Each case counts from an empty list; otherwise the rows of earlier cases would add up.
        List()->clear();
        for (int i = 0; i < c.rows; ++i)
            m_dock->addOperator(m_dock->m_aOperatorListItems[kMedian], false);
        // The height is checked after this call, which brings the list's size in line with the
        // rows just added.
        m_dock->updateListHeader();
        EXPECT_EQ(List()->height(), c.height) << c.rows;
        // Height and maximum agree, so a layout with room to spare can't stretch the list.
        EXPECT_EQ(List()->maximumHeight(), c.height) << c.rows;
    }
}

TEST_F(DockEditing, GeometriesCopiedOnOneOperatorArePastedOnAnother)
{
    // With no operators given, this only sets the display name; the operators follow with a
    // parameter of kind 6, whose 256 floats the geometry picker edits.
    MakeStack(m_stack, {});
    AddOperator(m_stack, kFattal, {{6, {}}});
    AddOperator(m_stack, kMedian, {{6, {}}});
    m_dock->SetCurrentPostProcessing(&m_stack);
    const auto& fattal = m_dock->m_aParameterSets[kFattal];
    const auto& median = m_dock->m_aParameterSets[kMedian];
    HDRPositionPicker* source = fattal.m_aGeometryPickers[0];
    // Thirty-two geometries of eight floats fill the 256 values. The first value cycles through 1,
    // 2, 3 and the second grows with i, so a swapped or lost geometry shows up.
    for (unsigned i = 0; i < 32; ++i)
        source->SetGeometry(1.0f + static_cast<float>(i % 3), 0.01f * i, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f,
                            0.5f, i);
    EXPECT_FALSE(median.m_aGeometryPasteButtons[0]->isEnabled());
    QTest::mouseClick(fattal.m_aGeometryCopyButtons[0], Qt::LeftButton);
    // The copy is shared between pages: copying on one operator's page enables paste on another's.
    EXPECT_TRUE(median.m_aGeometryPasteButtons[0]->isEnabled());

    // The paste must land in the selected operator, so the median's row is made current first. The
    // click hits the row's middle and not its check box, so it switches nothing.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      List()->visualItemRect(Row(1)).center());
    ASSERT_EQ(List()->currentRow(), 1);
    // With the safety question on (the default), "Nein" changes nothing.
    QStringList asked;
    bool yes = false;
    // The answer is read through the pointer at each question, so changing yes later is enough to
    // change the reply.
    CDialogAnswerer::SetBoxAnswerer(box_answer::YesOrNo(&asked, &yes));
    // A snapshot of the values before the paste, whatever they are, not a block of zeros.
    const std::vector<float> empty(m_stack.m_vOperators[1].vParameters[0].pfValues,
                                   m_stack.m_vOperators[1].vParameters[0].pfValues + 256);
    QTest::mouseClick(median.m_aGeometryPasteButtons[0], Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(std::vector<float>(m_stack.m_vOperators[1].vParameters[0].pfValues,
                                 m_stack.m_vOperators[1].vParameters[0].pfValues + 256),
              empty);
    // Neither selecting the row nor the declined paste may request a render.
    EXPECT_EQ(m_renders, 0);

    yes = true;
    QTest::mouseClick(median.m_aGeometryPasteButtons[0], Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2);
    float expected[256], pasted[256];
    // Picker and stack are both compared with the source: one is what the page shows, the other
    // what is stored.
    source->GetValues(expected);
    median.m_aGeometryPickers[0]->GetValues(pasted);
    EXPECT_EQ(std::vector<float>(pasted, pasted + 256), std::vector<float>(expected, expected + 256));
    EXPECT_EQ(std::vector<float>(m_stack.m_vOperators[1].vParameters[0].pfValues,
                                 m_stack.m_vOperators[1].vParameters[0].pfValues + 256),
              std::vector<float>(expected, expected + 256));
    // All 256 values arrive with a single render request.
    EXPECT_EQ(m_renders, 1);
    EXPECT_TRUE(m_stack.m_bChanged);

    // Delete with "Nein" keeps them; with the question off it clears them without asking.
    yes = false;
    QTest::mouseClick(median.m_aGeometryDeleteButtons[0], Qt::LeftButton);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(m_stack.m_vOperators[1].vParameters[0].pfValues[8], expected[8]);
    HDROptionsWindow options(nullptr);
    {
        // Keeps the check box from passing its change on, so the option is changed just once, by
        // the explicit call below. The blocker ends with the scope.
        const QSignalBlocker block(options.m_pAutoSafeBoxCheckBox);
        options.m_pAutoSafeBoxCheckBox->setChecked(false);
        AppOptions()->Change(CAppOptions::eAutomatics, [](SAppOptions& o) { o.automatics.bSafetyQuestions = false; });
    }
    QTest::mouseClick(median.m_aGeometryDeleteButtons[0], Qt::LeftButton);
    // Still three: the dock was built before the option changed, so it goes by the setting at the
    // time of the click.
    EXPECT_EQ(asked.size(), 3);
    // Cleared means the picker's default geometry, which need not be zero.
    float defaults[256];
    median.m_aGeometryPickers[0]->GetDefaultValues(defaults);
    EXPECT_EQ(std::vector<float>(m_stack.m_vOperators[1].vParameters[0].pfValues,
                                 m_stack.m_vOperators[1].vParameters[0].pfValues + 256),
              std::vector<float>(defaults, defaults + 256));

    // The edit button runs the geometry editor with the operator's name.
    QTest::mouseClick(median.m_aGeometryEditButtons[0], Qt::LeftButton);
    EXPECT_EQ(m_host.geometryEdits, 1);
    // The header is the catalogue name, not the "gespeichert" that AddOperator stored as the
    // operator's own name.
    EXPECT_EQ(m_host.editorHeader, QStringLiteral("Entrauschen (Median)"));
}

TEST_F(DockEditing, ATexturePickSetsTheSliderAndTheStack)
{
    MakeStack(m_stack, {});
    // The parameters follow the description's order: two fine sliders, then the texture slider at
    // index 2.
    AddOperator(m_stack, kProbe, {{0, {0.5f}}, {0, {0.5f}}, {0, {0.0f}}});
    m_dock->SetCurrentPostProcessing(&m_stack);
    const auto& set = m_dock->m_aParameterSets[kProbe];
    // Only "Textur" is described with a texture, so its button has index 0 although its slider has
    // index 2.
    ASSERT_EQ(set.m_aTextureButtons.size(), 1);
    m_host.textureAnswer = 7;
    QTest::mouseClick(set.m_aTextureButtons[0], Qt::LeftButton);
    EXPECT_EQ(m_host.texturePicks, 1);
    EXPECT_EQ(set.m_aSliders[2]->GetValueInt(), 7);
    // The stack stores the position as a fraction of the slider's range 0..20: 7 / 20 = 0.35.
    EXPECT_EQ(m_stack.m_vOperators[0].vParameters[2].pfValues[0], 0.35f);
    EXPECT_EQ(m_renders, 1);
    // Nothing chosen (a negative answer): nothing changes.
    m_host.textureAnswer = -1;
    QTest::mouseClick(set.m_aTextureButtons[0], Qt::LeftButton);
    EXPECT_EQ(m_renders, 1);
}
// A number typed into a page's value box beyond the range of the operator's description is taken as
// the range's end, and the stack stores the end's value.
TEST_F(DockEditing, TypedValuesBeyondTheRangeAreClampedToTheDescription)
{
    m_stack.SetDisplayName(QStringLiteral("Teststapel"));
    AddOperator(m_stack, kFattal, {{0, {0.0f}}, {0, {0.5f}}});
    AddOperator(m_stack, kProbe, {{0, {0.3f}}, {0, {0.3f}}});
    m_dock->SetCurrentPostProcessing(&m_stack);
    const struct
    {
        int row;
        // Index of both the page's slider and the stack parameter; they coincide because these
        // parameters are all sliders.
        int slider;
        const char* typed;
        int position;
        // The position divided by the range's maximum: 2500 of 10000 is stored as 0.25.
        float stored;
    } cases[] = {
        {1, 0, "25000", 10000, 1.0f}, // "Eins", 0..10000
        {1, 0, "10001", 10000, 1.0f},
        {1, 0, "2500", 2500, 0.25f}, // within the range: as typed
        {0, 1, "250", 100, 1.0f},    // the tone mapping's "Intensität", 0..100
        {0, 1, "99999999999", 100, 1.0f},
    };
    for (const auto& c : cases)
    {
        List()->setCurrentRow(c.row);
        // A row number is a place in the stack, not a catalogue index, so the page has to be
        // looked up.
        const int page = m_dock->FindOperatorListItemIdxByRow(c.row);
        HDRSlider* slider = m_dock->m_aParameterSets[page].m_aSliders[c.slider];
        // Moves the slider off the expected end first. Two successive cases end at 10000, and the
        // second would otherwise pass without any effect of the typing.
        slider->SetValueInt(slider->minimum() + 1);
        QCoreApplication::processEvents();
        // A hidden box can't take the typed keys, so the case stops here.
        ASSERT_TRUE(slider->ValueBox()->isVisible()) << c.typed;
        slider->ValueBox()->setFocus();
        // Typing then replaces the old number and is not inserted into it.
        slider->ValueBox()->selectAll();
        QTest::keyClicks(slider->ValueBox(), QString::fromLatin1(c.typed));
        // Return completes the entry. The last case, 99999999999, doesn't fit a 32-bit integer and
        // must still end at 100 without wrapping round.
        QTest::keyClick(slider->ValueBox(), Qt::Key_Return);
        EXPECT_EQ(slider->GetValueInt(), c.position) << c.typed;
        // The box has to show the clamped number too, not the text that was typed.
        EXPECT_EQ(slider->ValueBox()->value(), c.position) << c.typed;
        EXPECT_FLOAT_EQ(m_stack.m_vOperators[c.row].vParameters[c.slider].pfValues[0], c.stored) << c.typed;
    }
    // The description's ranges are the sliders' ranges.
    EXPECT_EQ(m_dock->m_aParameterSets[m_dock->FindOperatorListItemIdxByRow(1)].m_aSliders[0]->maximum(), 10000);
    // Confirms that the clamping above happened at the described limits.
    EXPECT_EQ(m_dock->m_aParameterSets[m_dock->FindOperatorListItemIdxByRow(0)].m_aSliders[1]->maximum(), 100);
}
} // namespace dock_editing_test
