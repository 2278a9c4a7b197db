// The post-processing dock's catalogue lists, category filter, hover help, modes and the two switches.
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QImage>
#include <QStackedWidget>

#include "MP_calc.h"
#include "dock_fixture.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "kit/HDRCollapsible.h"
#include "modes_support.h"

using namespace modes_support;

namespace dock_lists_test
{
using namespace dock_fixture;

// Reads the dock's widgets directly: Texts() gives a list's item names in row order, and Header()
// gives the title with the shown/total counter. Where a test needs add-on operators, it registers
// them before Build(), because the catalogue lists are compared right after it.
class DockLists : public DockTest
{
protected:
    // Hiding sets a flag on the item and leaves the row in the list, so visibleOnly = false still
    // returns filtered items. The flag belongs to the item itself, so this also works on a dock
    // that was not shown.
    QStringList Texts(const QListWidget* list, bool visibleOnly = false) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            if (!visibleOnly || !list->item(i)->isHidden())
                texts << list->item(i)->text();
        return texts;
    }
    QString Header() const { return m_dock->m_pPostProcessCollapsible->m_pTitleLabel->text(); }
};

TEST_F(DockLists, TypesKeepTheirFirstMetOrderEachSortedWithoutCase)
{
    // "ebene" stands last in its document on purpose: its type is already known from the built-in
    // median operator, so it must still be listed ahead of the color entries.
    AddAddon(0, Doc(Op("K_b", "beta", "color", "") + Op("K_A", "Alpha", "color", "") +
                    Op("K_e", "ebene", "enhance", "")));
    AddAddon(1, Doc(Op("K_s", "Sanft", "smooth", "") + Op("K_g", "gamma", "color", "") +
                    Op("K_D", "Delta", "color", "")));
    Build();
    // The built-in operators supply the first two types, add-on 0 brings color and add-on 1 brings
    // smooth. The second add-on's color operators join the existing group and open no new one.
    EXPECT_EQ(m_dock->m_TypeList, QStringList({"tonemapping", "enhance", "color", "smooth"}));
    // Grouped by type, then sorted: enhance gives ebene, Entrauschen; color gives Alpha, beta,
    // Delta, gamma from both add-ons; smooth gives Sanft. A case-sensitive sort would put Delta
    // before beta.
    EXPECT_EQ(Texts(m_dock->m_pPostProcessListWidget),
              QStringList({"ebene", "Entrauschen (Median)", "Alpha", "beta", "Delta", "gamma", "Sanft"}));
    EXPECT_EQ(Texts(m_dock->m_pTonemappingListWidget), QStringList({"Tonemapping Fattal"}));
    EXPECT_TRUE(HDRPostProcessingDockWidget::caseInsensitiveLessThan("alpha", "Beta"));
    // By character code "Z" comes before "b", so a plain comparison would answer true here.
    EXPECT_FALSE(HDRPostProcessingDockWidget::caseInsensitiveLessThan("Zeta", "beta"));
}

TEST_F(DockLists, CategoryButtonsHideAndRestoreItemsInTheirPlaces)
{
    // Four add-on operators plus the built-in median make the five entries; Fattal goes to the
    // tone-mapping list and is not counted. The trailing "1" marks Farbe and Kunst as panorama
    // operators.
    AddAddon(0, Doc(Op("K_c", "Farbe", "color", "", "1") + Op("K_s", "Weich", "smooth", "") +
                    Op("K_a", "Kunst", "artwork", "", "1") + Op("K_g", "Kante", "geometry", "")));
    Build();
    QListWidget* list = m_dock->m_pPostProcessListWidget;
    const QStringList all = Texts(list);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(Header(), QStringLiteral("Post-Processing Filter (5/5)"));

    m_dock->m_pFilterNoneButton->click();
    EXPECT_TRUE(Texts(list, true).isEmpty());
    EXPECT_EQ(Header(), QStringLiteral("Post-Processing Filter (0/5)"));
    m_dock->m_pFilterAllButton->click();
    EXPECT_EQ(Texts(list, true), all);
    // Compared with hidden rows included as well, so the row order is proved unchanged by hiding
    // and showing.
    EXPECT_EQ(Texts(list), all);

    // One category off, then the panorama filter: only "pano" operators of the shown categories.
    m_dock->m_pFilterSmoothButton->click();
    EXPECT_FALSE(m_dock->m_pFilterSmoothButton->isChecked());
    EXPECT_EQ(Texts(list, true), QStringList({"Entrauschen (Median)", "Farbe", "Kunst", "Kante"}));
    m_dock->m_pFilterPanoramaButton->click();
    // Both conditions must hold. Kante's category is still on, but it is no panorama operator and
    // goes; Weich was already hidden by its category. Three of five remain.
    EXPECT_EQ(Texts(list, true), QStringList({"Entrauschen (Median)", "Farbe", "Kunst"}));
    EXPECT_EQ(Header(), QStringLiteral("Post-Processing Filter (3/5)"));
    // "All on" leaves the panorama filter as it is.
    m_dock->m_pFilterAllButton->click();
    EXPECT_TRUE(m_dock->m_pFilterPanoramaButton->isChecked());
    // Smooth is switched on again here, yet Weich stays hidden because the panorama filter still
    // rejects it.
    EXPECT_EQ(Texts(list, true), QStringList({"Entrauschen (Median)", "Farbe", "Kunst"}));
    m_dock->m_pFilterPanoramaButton->click();
    EXPECT_EQ(Texts(list, true), all);
    // The tone-mapping list is never filtered.
    m_dock->m_pFilterNoneButton->click();
    EXPECT_EQ(Texts(m_dock->m_pTonemappingListWidget, true), QStringList({"Tonemapping Fattal"}));
    m_dock->ResetAllFilterButtons();
    EXPECT_EQ(Texts(list, true), all);
}

TEST_F(DockLists, HoverShowsTheFramedTooltipKeyOfTheKernel)
{
    Build();
    EnterExpertMode();
    Show();
    CPostProcessing stack;
    // Each pair is a catalogue index and the active flag, so row 0 is Fattal and row 1 is the
    // median.
    MakeStack(stack, {{0, true}, {1, true}});
    m_dock->SetCurrentPostProcessing(&stack);
    QListWidget* list = m_dock->m_pChosenFilterListWidget;
    // Row 1 is hovered before row 0, so the tooltip has to follow the item under the mouse and not
    // the selected row.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center());
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(1)).center() + QPoint(1, 0));
    EXPECT_EQ(list->toolTip(), QStringLiteral("<H3><p>tooltip MP_calcPixelDeNoiseMedian</p></H3><p></p>"));
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(list->toolTip(), QStringLiteral("<H3><p>tooltip MP_calcPixelTMfattal</p></H3><p></p>"));
    // The stack is a local object and ends before the fixture's dock does, so the dock's raw
    // pointer to it is cleared first.
    m_dock->m_pCurrentPostProcessing = nullptr;
}

TEST_F(DockLists, ModesAndSwitches)
{
    Build();
    Show();
    // Clicking "Finalisieren" while it is checked keeps it and the finishing layout.
    QTest::mouseClick(m_dock->m_pFinishModeButton, Qt::LeftButton);
    EXPECT_TRUE(m_dock->m_pFinishModeButton->isChecked());
    EXPECT_FALSE(m_dock->m_pExpertModeButton->isChecked());
    EXPECT_FALSE(m_dock->m_pChosenFilterGroupBox->isVisible());
    EXPECT_TRUE(m_dock->m_pHDRAlgorithmGroupBox->isVisible());

    // The switches without a bound stack: engine settings and a render request, no merge without a
    // series is the host's business (it is asked once per click).
    EnterExpertMode();
    ASSERT_TRUE(m_dock->m_pPanoramaModeCheckBox->isVisible());
    QTest::mouseClick(m_dock->m_pPanoramaModeCheckBox, Qt::LeftButton);
    EXPECT_TRUE(Modes().bPanorama);
    EXPECT_EQ(m_host.merges, 1);
    EXPECT_EQ(m_renders, 1);
    m_dock->m_pRadiusDisplayButton->click();
    EXPECT_TRUE(Modes().bRadiusDisplay);
    EXPECT_EQ(m_renders, 2);

    // Bound: the stack's flags follow.
    CPostProcessing stack;
    MakeStack(stack, {{1, true}});
    m_dock->SetCurrentPostProcessing(&stack);
    // The first click switched panorama on, so this one switches it off. The merge count of 2
    // afterwards also shows that the radius click in between asked for no merge.
    QTest::mouseClick(m_dock->m_pPanoramaModeCheckBox, Qt::LeftButton);
    EXPECT_FALSE(Modes().bPanorama);
    EXPECT_EQ(m_host.merges, 2);
    EXPECT_TRUE(stack.m_bChanged);
    EXPECT_TRUE(stack.m_bSettingsChanged);
    // Cleared so that the radius switch has to set both flags by itself.
    stack.m_bChanged = stack.m_bSettingsChanged = false;
    m_dock->m_pRadiusDisplayButton->click();
    EXPECT_FALSE(Modes().bRadiusDisplay);
    EXPECT_TRUE(stack.m_bChanged);
    EXPECT_TRUE(stack.m_bSettingsChanged);
    // One request for each of the four clicks; binding the stack added none.
    EXPECT_EQ(m_renders, 4);
    m_dock->m_pCurrentPostProcessing = nullptr;
}
} // namespace dock_lists_test

namespace dock_lists_test
{
// A picture of the dock in expert mode with a bound stack of three operators, the second switched off.
TEST_F(DockLists, ExpertModeWithAStackOfThreeIsPictured)
{
    Build();
    EnterExpertMode();
    CPostProcessing stack;
    MakeStack(stack, {{0, true}, {1, false}, {0, true}});
    Show();
    m_dock->SetCurrentPostProcessing(&stack);
    // Clicking the middle of row 1 selects it without touching its check mark, which is why the
    // title below still counts two active operators of three.
    QTest::mouseClick(
        m_dock->m_pChosenFilterListWidget->viewport(), Qt::LeftButton, Qt::NoModifier,
        m_dock->m_pChosenFilterListWidget->visualItemRect(m_dock->m_pChosenFilterListWidget->item(1))
            .center());
    // Lets pending layout and paint events run before the dock is grabbed.
    QCoreApplication::processEvents();
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    const QImage shot = m_dock->grab().toImage();
    ASSERT_TRUE(shot.save(folder + QStringLiteral("/dock_expert_stack.png")));
    EXPECT_EQ(m_dock->m_pChosenFilterGroupBox->title(), QStringLiteral("gewählte Filter (2/3)"));
    EXPECT_TRUE(m_dock->m_pParameterStackedWidget->isVisible());
    // The page index is the operator's catalogue index. An operator that is switched off still
    // shows its page.
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->currentIndex(), 1);
    EXPECT_EQ(m_dock->m_pChosenFilterListWidget->height(), 85);
    m_dock->m_pCurrentPostProcessing = nullptr;
}
} // namespace dock_lists_test
