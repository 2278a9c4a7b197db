// The theme chooser on its own: a menu entry clicked turns into the stored theme, the submenus follow
// it, and the owner's dialog and refresh run when and as they should.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "host/CAppPaths.h"
#include "theme/HDRThemeChooser.h"
#include "theme/HDRThemeSettings.h"

namespace
{
class ThemeChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(CAppPaths::UserDataFolder());
        QFile::remove(Path());
    }
    void TearDown() override { QFile::remove(Path()); }
    static QString Path() { return CAppPaths::UserDataFolder() + QStringLiteral("/stylecode.ini"); }

    // A chooser over a plain widget whose menu holds both submenus; the dialog answers with
    // m_dialogColor and m_dialogRound after noting what it was handed.
    std::unique_ptr<HDRThemeChooser> Make()
    {
        auto chooser = std::make_unique<HDRThemeChooser>(
            &m_owner,
            [this](int* color, bool* round)
            {
                m_dialogAsked = {*color, *round};
                *color = m_dialogColor;
                *round = m_dialogRound;
                return true;
            },
            [this]
            {
                m_refreshed = true;
                return QStringList{QStringLiteral("sheets")};
            });
        chooser->LoadFromFolderSettings();
        chooser->CreateActions();
        chooser->CreateMenus(&m_menu);
        return chooser;
    }

    // Opens the submenu and clicks the entry, as the user does.
    void Click(QMenu* menu, QAction* entry)
    {
        m_refreshed = false;
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    }

    QWidget m_owner;
    QMenu m_menu;
    std::pair<int, bool> m_dialogAsked{-1, false};
    int m_dialogColor = 0;
    bool m_dialogRound = false;
    bool m_refreshed = false;
};
} // namespace

TEST_F(ThemeChooserTest, FixedEntryStoresItsThemeAndRefreshesOnlyOnChange)
{
    auto chooser = Make();
    ASSERT_EQ(chooser->State().iStyleCode, HDRThemeChooser::kFreeStyleCode);
    EXPECT_EQ(chooser->StyleAction(4)->parent(), &m_owner);
    EXPECT_EQ(chooser->StyleAction(4)->objectName(), QStringLiteral("styleSheet4Act"));

    Click(chooser->StyleMenu(), chooser->StyleAction(4));
    const Theme::SThemeState stored = ThemeSettings::ThemeFromFolderSettings();
    EXPECT_EQ(stored.iStyleCode, 3);
    EXPECT_EQ(stored.iStyleColor, 0xBFBFBF);
    EXPECT_FALSE(stored.bStyleBorder);
    EXPECT_EQ(stored.iStyleFontSize, 1);
    EXPECT_EQ(chooser->State().iStyleCode, 3);
    EXPECT_TRUE(m_refreshed);
    EXPECT_EQ(chooser->RefreshSteps(), (QStringList{QStringLiteral("menus"), QStringLiteral("sheets")}));
    EXPECT_EQ(chooser->StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet 4)"));
    EXPECT_TRUE(chooser->StyleAction(4)->isChecked());
    EXPECT_FALSE(chooser->FreeStyleAction()->isChecked());
    EXPECT_EQ(m_dialogAsked.first, -1);

    chooser->ForgetRefreshSteps();
    Click(chooser->StyleMenu(), chooser->StyleAction(4));
    EXPECT_FALSE(m_refreshed);
    EXPECT_TRUE(chooser->RefreshSteps().isEmpty());
}

TEST_F(ThemeChooserTest, FreeEntryAsksTheDialogFromTheStoredTheme)
{
    ThemeSettings::StyleCodeToFolderSettings(2, 0x676767, true, 0);
    auto chooser = Make();
    m_dialogColor = 0x123456;
    m_dialogRound = false;
    Click(chooser->StyleMenu(), chooser->FreeStyleAction());
    EXPECT_EQ(m_dialogAsked, std::make_pair(0x676767, true));
    const Theme::SThemeState stored = ThemeSettings::ThemeFromFolderSettings();
    EXPECT_EQ(stored.iStyleCode, HDRThemeChooser::kFreeStyleCode);
    EXPECT_EQ(stored.iStyleColor, 0x123456);
    EXPECT_FALSE(stored.bStyleBorder);
    EXPECT_EQ(stored.iStyleFontSize, 0);
    EXPECT_TRUE(m_refreshed);
    EXPECT_EQ(chooser->StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet free)"));

    // The dialog's answer unchanged keeps the theme as it is.
    m_dialogColor = 0x123456;
    Click(chooser->StyleMenu(), chooser->FreeStyleAction());
    EXPECT_FALSE(m_refreshed);

    // A font size keeps the theme's code and colour and turns round design on.
    Click(chooser->FontSizeMenu(), chooser->FontSizeAction(3));
    const Theme::SThemeState sized = ThemeSettings::ThemeFromFolderSettings();
    EXPECT_EQ(sized.iStyleCode, HDRThemeChooser::kFreeStyleCode);
    EXPECT_EQ(sized.iStyleColor, 0x123456);
    EXPECT_TRUE(sized.bStyleBorder);
    EXPECT_EQ(sized.iStyleFontSize, 2);
    EXPECT_TRUE(chooser->FontSizeAction(3)->isChecked());
    EXPECT_FALSE(chooser->FontSizeAction(1)->isChecked());
}
