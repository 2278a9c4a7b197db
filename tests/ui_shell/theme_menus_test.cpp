// The theme menus of the main window: the "Styles..." and "Fontsize..." submenus follow the stored
// theme, a choice made in them is stored (and re-read from "stylecode.ini" first) and, when it changes
// the theme, restyles the program in a fixed order; the free theme goes through the colour dialog.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fresh_ini.h"
#include "../ui_mainwindow/mainwindow_support.h"
#include "kit/HDRDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "theme/HDRTheme.h"
#include "theme/HDRThemeChooser.h"
#include "theme/HDRThemeSettings.h"
#include "views/MP_painters.h"
#include "windows/info/HDRStyleSelectWindow.h"

namespace theme_menus_test
{
// Drives a main window with mouse clicks and compares what a choice leaves behind: the row in the
// ini file, read back as an SStored, the titles, icons and ticks of the menus, and the refresh
// steps the theme chooser recorded. A test first writes a starting row and builds the window from
// it, because the helpers for clicking work on m_window. Choose forgets the recorded steps before
// it clicks, so a comparison afterwards speaks for that one choice. ChooseFree is Choose with
// extra work queued to run while the colour dialog is open. Rows are written as brace lists in the
// order code, colour, round design, font size.
struct SStored
{
    int iCode;
    int iColour;
    bool bRound;
    int iFontSize;
};

bool operator==(const SStored& a, const SStored& b)
{
    return a.iCode == b.iCode && a.iColour == b.iColour && a.bRound == b.bRound && a.iFontSize == b.iFontSize;
}

// GoogleTest prints a failed comparison through this operator, which it finds because it stands in
// the same namespace as SStored. Only the colour is in hex; std::dec switches back so that the
// font size reads as decimal: {2, 0x676767, 1, 1}.
std::ostream& operator<<(std::ostream& out, const SStored& s)
{
    return out << "{" << s.iCode << ", 0x" << std::hex << s.iColour << std::dec << ", " << s.bRound << ", "
               << s.iFontSize << "}";
}

// What a theme change runs, in order, for a window without a document (no preset tile selected).
const QStringList kRefreshSteps = {
    QStringLiteral("menus"),          QStringLiteral("setStyleSheetFromCSS"),
    QStringLiteral("updateFrameColor"), QStringLiteral("SetStylesheetSendResultImageToMenu"),
    QStringLiteral("HDROperatorDock"), QStringLiteral("PresetsDock"),
    QStringLiteral("PostProcessingDock"), QStringLiteral("UpdateCompareWindow"),
    QStringLiteral("setDefaultWelcomeTextWithBackground"), QStringLiteral("InfoDockStart")};

class ThemeMenus : public FreshHome
{
protected:
    // An ASSERT that stops Choose early can leave a menu open, so all windows are closed before
    // the base class tears down its part.
    void TearDown() override
    {
        QApplication::closeAllWindows();
        FreshHome::TearDown();
    }

    SStored Stored() const
    {
        // A new reader for each call, so the values come from the file and not from the chooser's
        // own state. A key that is absent reads as 0 or false, which makes an unwritten file look
        // like {0, 0x0, 0, 0}.
        const CFreshIni file(UserFolder() + QStringLiteral("stylecode.ini"));
        return {file->value(QStringLiteral("stylecode")).toInt(), file->value(QStringLiteral("stylecolor")).toInt(),
                file->value(QStringLiteral("styleborder")).toBool(), file->value(QStringLiteral("stylefontsize")).toInt()};
    }

    // The row has to be stored before Build, since the menus take their first titles and ticks
    // from it; several tests check these without a single click.
    HDRMainWindow* BuildWith(const SStored& stored)
    {
        ThemeSettings::StyleCodeToFolderSettings(stored.iCode, stored.iColour, stored.bRound, stored.iFontSize);
        return Build();
    }

    // Opens the submenu and clicks the entry, as the user does; the standard output of the choice
    // lands in m_choiceLines.
    void Choose(QMenu* menu, QAction* entry, const std::function<void()>& beforeClick = nullptr)
    {
        // Drops the steps of earlier choices. Without this an empty list could not prove that a
        // choice restyled nothing.
        m_window->ThemeChooser().ForgetRefreshSteps();
        menu->popup(QPoint(10, 10));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // The place of an entry is asked for only after the menu is shown and laid out. An invalid
        // rectangle would put the click at a meaningless point, so the helper stops here; that
        // return leaves only Choose, and the calling test goes on.
        const QRect place = menu->actionGeometry(entry);
        ASSERT_TRUE(place.isValid());
        if (beforeClick)
            beforeClick();
        ::testing::internal::CaptureStdout();
        // The click runs the whole choice before it returns. For the free theme that includes the
        // dialog's modal loop, so output written while the dialog is open is captured too, and
        // code run inside it must not start a second capture.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
        m_choiceLines = QString::fromStdString(::testing::internal::GetCapturedStdout())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_FALSE(menu->isVisible());
    }

    // Chooses "StyleSheet free" and, in the colour dialog, runs inside once it shows.
    void ChooseFree(const std::function<void(HDRStyleSelectWindow*)>& inside)
    {
        // The dialog belongs to the window and is used again for each choice, so its widgets can
        // be reached before it is shown.
        HDRStyleSelectWindow* dialog = m_window->m_pStyleSelectWindow;
        bool ran = false;
        // Queued once the menu shows, so that it runs inside the dialog's modal loop.
        const auto arm = [&]
        {
            // A timer of 0 ms fires at the next turn of any event loop. Armed before the wait for
            // the menu, it would go off during that wait, with no dialog open yet.
            QTimer::singleShot(0, dialog,
                               [&]
                               {
                                   ran = true;
                                   EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                                   EXPECT_EQ(QApplication::activeModalWidget(), dialog);
                                   inside(dialog);
                                   // If the work left the dialog open, its modal loop would never
                                   // end and the test would hang. 99 is neither Accepted nor
                                   // Rejected, so this way out is not mistaken for one of the
                                   // dialog's buttons.
                                   if (dialog->isVisible())
                                       dialog->done(99);
                               });
        };
        Choose(m_window->ThemeChooser().StyleMenu(), m_window->ThemeChooser().FreeStyleAction(), arm);
        // Choose may have returned early, or the entry may have opened nothing; the expectations
        // inside the lambda would then never run and the test would pass without them.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(dialog->isVisible());
    }

    // Index 0 is the free theme and index n is StyleAction(n), so Checked lists its entries in
    // this order as well.
    std::vector<QAction*> StyleEntries() const
    {
        HDRMainWindow* w = m_window.get();
        return {w->ThemeChooser().FreeStyleAction(), w->ThemeChooser().StyleAction(1), w->ThemeChooser().StyleAction(2), w->ThemeChooser().StyleAction(3), w->ThemeChooser().StyleAction(4),
                w->ThemeChooser().StyleAction(5),    w->ThemeChooser().StyleAction(6), w->ThemeChooser().StyleAction(7)};
    }
    // Returns the complete list of ticked entries, so comparing it with a list of one shows both
    // that this entry is ticked and that the other seven are not.
    QList<QAction*> Checked() const
    {
        QList<QAction*> checked;
        for (QAction* entry : StyleEntries())
            if (entry->isChecked())
                checked << entry;
        return checked;
    }

    QStringList m_choiceLines;
};

// Stored numbers count from 0 and the entries from 1: code 2 is "StyleSheet 3", and font size 1 is
// the icon "FontSize2" with entry 2 ticked.
TEST_F(ThemeMenus, StoredThemeNamesItsEntriesAndTheSameChoiceChangesNothing)
{
    HDRMainWindow* w = BuildWith({2, 0x676767, true, 1});
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet 3)"));
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->icon().name(), QStringLiteral("StyleSheet3"));
    EXPECT_EQ(Checked(), QList<QAction*>{w->ThemeChooser().StyleAction(3)});
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->title(), QStringLiteral("Fontsize..."));
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->icon().name(), QStringLiteral("FontSize2"));
    EXPECT_FALSE(w->ThemeChooser().FontSizeAction(1)->isChecked());
    EXPECT_TRUE(w->ThemeChooser().FontSizeAction(2)->isChecked());
    EXPECT_FALSE(w->ThemeChooser().FontSizeAction(3)->isChecked());

    const QString sheet = w->styleSheet();
    // Empties the log of hook calls, so that its being empty after the click speaks for the click
    // and not for the building of the window.
    w->m_listHookCalls.clear();
    Choose(w->ThemeChooser().StyleMenu(), w->ThemeChooser().StyleAction(3));
    EXPECT_EQ(Stored(), (SStored{2, 0x676767, true, 1}));
    // The four readers said what they read; nothing was restyled.
    EXPECT_EQ(m_choiceLines, (QStringList{QStringLiteral("StyleCodeFromFolderSettings: 2"),
                                          QStringLiteral("StyleColorFromFolderSettings: 676767"),
                                          QStringLiteral("StyleBorderFromFolderSettings: 1"),
                                          QStringLiteral("StyleFontSizeFromFolderSettings: 1")}));
    // No steps, no hook calls and the same sheet: choosing the theme already stored ends after the
    // comparison with the values read back.
    EXPECT_TRUE(w->ThemeChooser().RefreshSteps().isEmpty());
    EXPECT_TRUE(w->m_listHookCalls.isEmpty());
    EXPECT_EQ(w->styleSheet(), sheet);
    // A plain checkable entry: chosen again it is unchecked until the next refresh.
    EXPECT_TRUE(Checked().isEmpty());
}

TEST_F(ThemeMenus, EachFixedEntryStoresItsRowAndRestylesInOrder)
{
    // Starting on the free theme makes the first row a change as well. Each later row differs from
    // the one before it in code, colour and round design, so none of the seven choices can be
    // taken for the same theme.
    HDRMainWindow* w = BuildWith({99, 0x5B5F63, true, 0});
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet free)"));
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->icon().name(), QStringLiteral("StyleSheetFree"));
    EXPECT_EQ(Checked(), QList<QAction*>{w->ThemeChooser().FreeStyleAction()});
    // The code is the entry's number less one, and round design alternates, on for the odd
    // entries. The font size stays at the 0 stored at the start, since a style entry leaves it
    // alone.
    const struct
    {
        QAction* pEntry;
        SStored stored;
        const char* pTitle;
    } rows[] = {{w->ThemeChooser().StyleAction(1), {0, 0x635F67, true, 0}, "StyleSheet 1"},
                {w->ThemeChooser().StyleAction(2), {1, 0x67675F, false, 0}, "StyleSheet 2"},
                {w->ThemeChooser().StyleAction(3), {2, 0x676767, true, 0}, "StyleSheet 3"},
                {w->ThemeChooser().StyleAction(4), {3, 0xBFBFBF, false, 0}, "StyleSheet 4"},
                {w->ThemeChooser().StyleAction(5), {4, 0x5F5F67, true, 0}, "StyleSheet 5"},
                {w->ThemeChooser().StyleAction(6), {5, 0x6F5F5F, false, 0}, "StyleSheet 6"},
                {w->ThemeChooser().StyleAction(7), {6, 0x6F675F, true, 0}, "StyleSheet 7"}};
    QString previousSheet = w->styleSheet();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.pTitle);
        // The counter keeps running across the rows, so the value before the click is kept and
        // exactly one more is expected after it.
        const int frameUpdates = w->m_pImagePreview->m_iUpdateFrameColorCalls;
        w->m_listHookCalls.clear();
        // Blanks the start page first; finding the start text there afterwards shows that the
        // refresh wrote it again.
        w->m_pInfoDockWidgetStart->UpdateText(QString());
        Choose(w->ThemeChooser().StyleMenu(), row.pEntry);
        EXPECT_EQ(Stored(), row.stored);
        EXPECT_EQ(w->ThemeChooser().State().iStyleCode, row.stored.iCode);
        EXPECT_EQ(w->ThemeChooser().State().iStyleColor, row.stored.iColour);
        EXPECT_EQ(w->ThemeChooser().State().bStyleBorder, row.stored.bRound);
        EXPECT_EQ(w->ThemeChooser().RefreshSteps(), kRefreshSteps);
        EXPECT_EQ(w->ThemeChooser().StyleMenu()->title(), QStringLiteral("Styles... (") + QLatin1String(row.pTitle) + QLatin1Char(')'));
        EXPECT_EQ(Checked(), QList<QAction*>{row.pEntry});
        // The steps did their work: a new sheet, the preview's frame, the start page, the hook.
        EXPECT_NE(w->styleSheet(), previousSheet);
        // Each sheet is compared with the one of the row before, not with the sheet of the first
        // theme.
        previousSheet = w->styleSheet();
        EXPECT_EQ(w->m_pImagePreview->m_iUpdateFrameColorCalls, frameUpdates + 1);
        EXPECT_EQ(w->m_pInfoDockWidgetStart->m_sText, w->m_sStartText);
        EXPECT_EQ(w->m_listHookCalls.count(QStringLiteral("setDefaultWelcomeTextWithBackground")), 1);
    }
}

TEST_F(ThemeMenus, FontSizeOnTheFreeThemeTurnsRoundDesignOn)
{
    HDRMainWindow* w = BuildWith({99, 0x445566, false, 0});
    // A one-line sheet with the placeholder for the corner radius shows which radius is in force:
    // 1px with round design off, 6px with it on.
    const QString radius = QStringLiteral("border-radius: STYLE_BORDERRADIUS;");
    EXPECT_EQ(w->ReplaceStyleSheetCodes(radius, Theme::kAllGroups), QStringLiteral("border-radius: 1px;"));
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->icon().name(), QStringLiteral("FontSize1"));
    Choose(w->ThemeChooser().FontSizeMenu(), w->ThemeChooser().FontSizeAction(2));
    // Only the font size was chosen, yet the round flag goes from false to true as well. Code 99
    // and the free colour stay as they were.
    EXPECT_EQ(Stored(), (SStored{99, 0x445566, true, 1}));
    EXPECT_EQ(w->ThemeChooser().RefreshSteps(), kRefreshSteps);
    EXPECT_EQ(w->ReplaceStyleSheetCodes(radius, Theme::kAllGroups), QStringLiteral("border-radius: 6px;"));
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->icon().name(), QStringLiteral("FontSize2"));
    EXPECT_TRUE(w->ThemeChooser().FontSizeAction(2)->isChecked());
    EXPECT_FALSE(w->ThemeChooser().FontSizeAction(1)->isChecked());
    EXPECT_EQ(Checked(), QList<QAction*>{w->ThemeChooser().FreeStyleAction()});
}

// Code 7 is one past the last fixed entry, whose code is 6, and it is not the free theme's 99;
// font size 5 is past the last size, 2. The window still builds, with nothing ticked and the
// neutral icons.
TEST_F(ThemeMenus, CodeWithoutAnEntryKeepsTitleAndIcon)
{
    HDRMainWindow* w = BuildWith({7, 0x676767, true, 5});
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->title(), QStringLiteral("Styles..."));
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->icon().name(), QStringLiteral("StyleMenu"));
    EXPECT_TRUE(Checked().isEmpty());
    EXPECT_EQ(w->ThemeChooser().FontSizeMenu()->icon().name(), QStringLiteral("FontMenu"));
    EXPECT_FALSE(w->ThemeChooser().FontSizeAction(1)->isChecked() || w->ThemeChooser().FontSizeAction(2)->isChecked() || w->ThemeChooser().FontSizeAction(3)->isChecked());
}

TEST_F(ThemeMenus, FrameColourEntryNamesTheFrame)
{
    HDRMainWindow* w = Build();
    // A disabled entry would ignore the click, so it is enabled here whatever state the window
    // gave it.
    w->frameColorAct->setEnabled(true);
    // The state at the start is left open. Two clicks visit both states, and the expected text
    // follows the new one: ticked is "Ambient", unticked is "Graukarte".
    const bool before = w->frameColorAct->isChecked();
    Choose(w->viewMenu, w->frameColorAct);
    EXPECT_EQ(w->frameColorAct->isChecked(), !before);
    EXPECT_EQ(w->frameColorAct->text(),
              before ? QStringLiteral("Rahmenfarbe: Graukarte") : QStringLiteral("Rahmenfarbe: Ambient"));
    Choose(w->viewMenu, w->frameColorAct);
    EXPECT_EQ(w->frameColorAct->text(),
              before ? QStringLiteral("Rahmenfarbe: Ambient") : QStringLiteral("Rahmenfarbe: Graukarte"));
}

TEST_F(ThemeMenus, FreeThemeThroughTheColourDialog)
{
    HDRMainWindow* w = BuildWith({2, 0x676767, true, 1});
    // Confirming at once takes the field colour nearest to the stored one (the dark field: 0x67 * 3
    // is below 384).
    float x = 0, y = 0;
    // Finds the expected colour in two steps, first the marker's position for the stored colour
    // and then the colour the painted field has under it. The sizes matter, because the position
    // comes from a 400 x 100 grid while the field is painted at 350 x 150.
    MP_UI_getStyleColorSelectPos(400, 100, 0x676767, 0, &x, &y);
    std::vector<uint32_t> field(350 * 150);
    const int nearest = MP_UI_paintStyleColorSelect(field.data(), 350, 150, 350, 0, x, y);
    // If the nearest field colour were the stored one, the check below could not tell a colour
    // taken from the dialog from one left untouched.
    ASSERT_NE(nearest, 0x676767);
    ChooseFree([](HDRStyleSelectWindow* dialog)
               { QTest::mouseClick(dialog->m_pConfirmButton, Qt::LeftButton); });
    // Confirming changes the code to 99 and the colour; round design and font size are carried
    // over from the row before.
    EXPECT_EQ(Stored(), (SStored{99, nearest, true, 1}));
    EXPECT_EQ(w->ThemeChooser().RefreshSteps(), kRefreshSteps);
    EXPECT_EQ(w->ThemeChooser().StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet free)"));
    EXPECT_EQ(Checked(), QList<QAction*>{w->ThemeChooser().FreeStyleAction()});

    // Clicks in the field and a change of design, then "Verwerfen": nothing new is stored.
    ChooseFree(
        [](HDRStyleSelectWindow* dialog)
        {
            EXPECT_FALSE(dialog->m_pBrightCheckBox->isChecked());
            QTest::mouseClick(dialog->m_pColorSelectLabel, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
            QTest::mouseClick(dialog->m_pColorSelectLabel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
            QTest::mouseClick(dialog->m_pBorderCheckBox, Qt::LeftButton);
            QTest::mouseClick(dialog->m_pDiscardButton, Qt::LeftButton);
        });
    // Discarding leads back to the row already stored, and as nothing differs there is no refresh
    // either.
    EXPECT_EQ(Stored(), (SStored{99, nearest, true, 1}));
    EXPECT_TRUE(w->ThemeChooser().RefreshSteps().isEmpty());

    // A colour picked in the field and confirmed becomes the free theme's; the grab shows the dialog.
    int picked = 0;
    ChooseFree(
        [&picked](HDRStyleSelectWindow* dialog)
        {
            QTest::mouseClick(dialog->m_pColorSelectLabel, Qt::LeftButton, Qt::NoModifier, QPoint(300, 30));
            // The box starts ticked, because the stored row is round, so one click turns round
            // design off and the row below expects false.
            QTest::mouseClick(dialog->m_pBorderCheckBox, Qt::LeftButton);
            // Read before the confirming click, while the marker is still where the click in the
            // field put it; this is the colour that must reach the file.
            picked = dialog->m_iColorCurrent;
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
            QDir().mkpath(folder);
            EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/style_select_in_main_window.png")));
            QTest::mouseClick(dialog->m_pConfirmButton, Qt::LeftButton);
        });
    EXPECT_EQ(Stored(), (SStored{99, picked, false, 1}));
    EXPECT_EQ(w->ThemeChooser().RefreshSteps(), kRefreshSteps);
}
} // namespace theme_menus_test
