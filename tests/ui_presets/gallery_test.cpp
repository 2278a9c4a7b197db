// The gallery: discovery, category buttons and their counts, layout, selection through the filter
// and the arrival of a new user preset.
#include "presets_fixture.h"

#include <QGridLayout>
#include <QScrollBar>

namespace
{
// Tests that drive the presets dock against preset files on disk, with the fixture's helpers used
// unchanged. A test writes its files first and then calls Build, because the dock looks for
// presets while it is being built; the last test writes none on purpose. Afterwards tiles and
// filter buttons are clicked by index, and the tile list, button states and the renders recorded
// by the host are read back. Tile indices follow discovery order, factory before add-on before
// user. Of the filter indices, 0 is all, 1 user, 2 natural, 4 landscape and 9 glow.
class Gallery : public PresetsFixture
{
};

TEST_F(Gallery, CountsCaptionsAndEnabledCategories)
{
    // The seven names are dealt out in turn: 54 = 7 * 7 + 5, so the first five themes get 8
    // presets and the last two get 7. "natural" comes first, hence the 8 in its caption below.
    const QStringList themes = {QStringLiteral("natural"),      QStringLiteral("surreal"),
                                QStringLiteral("landscape"),    QStringLiteral("architecture"),
                                QStringLiteral("monochrome"),   QStringLiteral("artistic"),
                                QStringLiteral("retinex")};
    QStringList categories;
    for (int i = 0; i < 54; ++i)
        categories << themes[i % themes.size()];
    Factories(categories);
    // An invalid glow preset counts nowhere and enables nothing; an old version is not found.
    Factory(QStringLiteral("zz_broken"), QStringLiteral("Broken"), QStringLiteral("glow"), 7,
            {QStringLiteral("NoSuchEffect")});
    // If this file were picked up, there would be 59 tiles and nine natural presets.
    WriteTestPreset(FactoryFolder() + QStringLiteral("lumivexpp_v2_old.ini"), QStringLiteral("Old"),
                    QStringLiteral("natural"));
    for (int i = 0; i < 3; ++i)
        User(i, QStringLiteral("Mine %1").arg(i), 5000 + unsigned(i));
    Build();

    // 54 themed files, the broken one and 3 user files make 58 tiles. The broken preset keeps a
    // tile, at index 54 behind the other factory files, but is hidden and left out of the 57 in
    // "Alle". User tiles therefore start at 55.
    ASSERT_EQ(m_dock->m_vPresetGroupBoxes.size(), 58);
    EXPECT_TRUE(Tile(54)->m_bInvalid);
    EXPECT_FALSE(Tile(54)->m_bVisibleState);
    EXPECT_EQ(Filter(0)->text(), QStringLiteral("Alle: 57"));
    EXPECT_EQ(Filter(1)->text(), QStringLiteral("Benutzer: 3"));
    EXPECT_EQ(Filter(2)->text(), QStringLiteral("Natürlich: 8"));
    // A category without a valid preset shows its bare name, with no count.
    EXPECT_EQ(Filter(9)->text(), QStringLiteral("Leuchten"));
    EXPECT_FALSE(Filter(9)->isEnabled());
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(Filter(i)->isEnabled()) << i;
    EXPECT_TRUE(Filter(0)->isChecked());
    EXPECT_EQ(Visible().size(), 57);
    EXPECT_EQ(Tile(55)->m_pPostProcessing->m_sDisplayName, QStringLiteral("Mine 0"));
    EXPECT_TRUE(Tile(55)->m_bUserPreset);
}

TEST_F(Gallery, DiscoveryOrderIsCaseSensitiveNameOrderThenAddonsThenUsers)
{
    // b is written before A, so the expected order cannot come from the order of writing.
    Factory(QStringLiteral("b"), QStringLiteral("lower b"), QStringLiteral("natural"));
    Factory(QStringLiteral("A"), QStringLiteral("upper A"), QStringLiteral("natural"));
    User(0, QStringLiteral("Mine"), 5000);
    // Slot 3 brings presets; slot 4 has files but no prefix, slot 5 a prefix but no valid add-on.
    const QString addons = UserFolder() + QStringLiteral("Addons/settings/");
    // Both files lie in the same folder, but only this one starts with a prefix registered below,
    // so "Other" must be missing from the names.
    WriteTestPreset(addons + QStringLiteral("pp_va_x_1.ini"), QStringLiteral("Addon"), QStringLiteral("surreal"));
    WriteTestPreset(addons + QStringLiteral("pp_vb_y_1.ini"), QStringLiteral("Other"), QStringLiteral("surreal"));
    m_host->m_addonPrefixes.insert(3, QStringLiteral("pp_va_"));
    m_host->m_addonPrefixes.insert(4, QString());
    Build();
    QStringList names;
    for (HDRPresetGroupBox* tile : m_dock->m_vPresetGroupBoxes)
        names << tile->m_pPostProcessing->m_sDisplayName;
    EXPECT_EQ(names, (QStringList{QStringLiteral("upper A"), QStringLiteral("lower b"), QStringLiteral("Addon"),
                                  QStringLiteral("Mine")}));
    EXPECT_EQ(g_pHDRPresetsDockWidget, m_dock);
}

TEST_F(Gallery, FloatingDockFillsRowsDockedOneColumn)
{
    Factories(QStringList(7, QStringLiteral("natural")));
    Build();
    Show();
    m_dock->setFloating(true);
    m_dock->resize(600, 800);
    QApplication::processEvents();
    // Called after the pending resize events are handled, so the positions read below belong to
    // the 600 wide dock.
    m_dock->ReLayout();
    // A column takes the tile width plus 8 and the remainder is dropped. Tile widths from 193 to
    // 292 give two columns: 600 / 300 is 2, while 600 / 301 is 1.
    const int columns = 600 / (Tile(0)->width() + 8);
    ASSERT_EQ(m_dock->width(), 600);
    ASSERT_EQ(columns, 2) << "tile width " << Tile(0)->width();
    // Tiles fill row by row: tile 5 lands in row 2, column 1, and tile 6 stands alone in row 3.
    for (int i = 0; i < 7; ++i)
    {
        int row = -1, column = -1, rs = 0, cs = 0;
        m_dock->m_pGridLayout->getItemPosition(m_dock->m_pGridLayout->indexOf(Tile(i)), &row, &column, &rs, &cs);
        EXPECT_EQ(row, i / 2) << i;
        EXPECT_EQ(column, i % 2) << i;
    }
    EXPECT_EQ(m_dock->m_pGridLayout->verticalSpacing(), 20);
    EXPECT_EQ(m_dock->m_pScrollArea->width(), 600 - 12);
    QTest::qWait(1);
    m_dock->grab().save(QDir::tempPath() + QStringLiteral("/halvero_gallery_floating.png"));

    // Docking again has to undo both the two columns and the width of 600.
    m_dock->setFloating(false);
    QApplication::processEvents();
    m_dock->ReLayout();
    for (int i = 0; i < 7; ++i)
    {
        int row = -1, column = -1, rs = 0, cs = 0;
        m_dock->m_pGridLayout->getItemPosition(m_dock->m_pGridLayout->indexOf(Tile(i)), &row, &column, &rs, &cs);
        EXPECT_EQ(row, i);
        EXPECT_EQ(column, 0);
    }
    EXPECT_EQ(m_dock->width(), HDRDockWidget::kDockWidth);
}

TEST_F(Gallery, CategoryChoiceSelectsItsFirstTileOrOnlyScrolls)
{
    Factories({QStringLiteral("natural"), QStringLiteral("landscape"), QStringLiteral("natural"),
               QStringLiteral("landscape"), QStringLiteral("Natural")});
    Build();
    Show();
    ClickLabel(Tile(2));
    EXPECT_EQ(Highlighted(), QList<int>{2});
    ASSERT_EQ(m_host->m_renders.size(), 1);
    EXPECT_EQ(m_host->m_renders.last().pTile, Tile(2));

    // "Landschaft" hides the highlighted tile: its first tile is chosen and rendered.
    ClickFilter(4);
    EXPECT_EQ(Visible(), (QList<int>{1, 3}));
    EXPECT_EQ(Highlighted(), QList<int>{1});
    EXPECT_EQ(m_host->m_renders.last().pTile, Tile(1));
    EXPECT_EQ(m_host->m_renders.last().iMode, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Filter(i)->isChecked(), i == 4) << i;

    // Clicking the checked button keeps it; the visible highlighted tile is only scrolled to.
    const int renders = m_host->m_renders.size();
    ClickFilter(4);
    EXPECT_TRUE(Filter(4)->isChecked());
    EXPECT_EQ(m_host->m_renders.size(), renders);
    // "Alle" hides nothing, so the chosen tile 1 stays chosen and no render is added.
    ClickFilter(0);
    EXPECT_EQ(m_host->m_renders.size(), renders);
    EXPECT_EQ(Highlighted(), QList<int>{1});

    // "Natural" differs in case: shown under "Alle" only.
    ClickFilter(2);
    EXPECT_EQ(Visible(), (QList<int>{0, 2}));
    EXPECT_EQ(m_dock->GetActiveCategoryName(), QStringLiteral("Natürlich"));
    // A click cannot uncheck the checked button, so the state without a category is reached by
    // code.
    for (_QPushButton* button : m_dock->m_vFilterButtons)
        button->setChecked(false);
    EXPECT_EQ(m_dock->GetActiveCategoryName(), QString());
}

TEST_F(Gallery, NewUserPresetUnderAnotherCategoryIsShownUnderUserSelectedAndScrolledTo)
{
    Factories(QStringList(6, QStringLiteral("landscape")));
    User(0, QStringLiteral("First"), 5000);
    Build();
    Show();
    ClickFilter(4);
    // Counted after the filter click, which may itself choose and render a tile.
    const int renders = m_host->m_renders.size();
    // The file has to exist before the dock is given its path.
    User(1, QStringLiteral("Second"), 5001);
    m_dock->createNewPresetFromFilePath(UserFile(1));

    ASSERT_EQ(m_dock->m_vPresetGroupBoxes.size(), 8);
    HDRPresetGroupBox* added = Tile(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Filter(i)->isChecked(), i == 1) << i;
    EXPECT_EQ(Visible(), (QList<int>{6, 7}));
    EXPECT_EQ(Highlighted(), QList<int>{7});
    // The first user tile was not chosen on the way: the only render is the new tile's.
    ASSERT_EQ(m_host->m_renders.size(), renders + 1);
    EXPECT_EQ(m_host->m_renders.last().pTile, added);
    EXPECT_EQ(Filter(1)->text(), QStringLiteral("Benutzer: 2"));
    // The new tile is the last one, so scrolling to it means the bar stands at its end.
    QScrollBar* bar = m_dock->m_pScrollArea->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(m_dock->m_bSelectFirstVisible);
}

TEST_F(Gallery, WithoutFactoryPresetsTheProgramEndsAfterACriticalBox)
{
    // This style starts the test binary afresh for the child instead of only forking, which is
    // risky once threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the dock can end the program without ending the
    // test run. The answerer set inside exists in the child only and needs no reset.
    EXPECT_EXIT(
        {
            CDialogAnswerer::SetBoxAnswerer(
                [](QMessageBox* box)
                {
                    // Only the exit code and stderr of the child can be checked, so the box is
                    // printed to stderr. Icon number 3 is QMessageBox::Critical.
                    std::fprintf(stderr, "box %d %s: %s\n", int(box->icon()),
                                 box->windowTitle().toUtf8().constData(), box->text().toUtf8().constData());
                    return int(QMessageBox::Ok);
                });
            Build();
        },
        ::testing::ExitedWithCode(255),
        "box 3 Critical error: No post-processing presets found! Please reinstall...");
}
} // namespace
