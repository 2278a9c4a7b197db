/*
 * Turns a click on a style or font-size entry into a stored theme and keeps both submenus in step
 * with it. CreateActions has to run before CreateMenus, because the menus are filled from the
 * action arrays. The triggered signal of each entry leads to Choose, which compares the click with
 * the stored theme and writes the result through StyleCodeToFolderSettings to the settings file
 * and m_state. The two Update methods read only m_state, so they run after it is set, and the
 * refresh callback comes last.
 */
#include "theme/HDRThemeChooser.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <utility>

#include "theme/HDRThemeSettings.h"

namespace
{
// A fixed theme entry: the style code it stands for and the colour and round flag it stores (the
// starting point of the colour dialog; fixed themes are drawn with their own colours).
struct SFixedTheme
{
    int iCode;
    int iColor;
    bool bRound;
};

// Row i belongs to m_pStyleActs[i]: the entry "StyleSheet 3" is row 2, with code 2 and colour
// 0x676767. The codes must stay clear of kFreeStyleCode (99), or UpdateStyleMenu would show a
// fixed entry for the free theme.
constexpr SFixedTheme kFixedThemeTable[HDRThemeChooser::kFixedThemes] = {
    {0, 0x635F67, true}, {1, 0x67675F, false}, {2, 0x676767, true}, {3, 0xBFBFBF, false},
    {4, 0x5F5F67, true}, {5, 0x6F5F5F, false}, {6, 0x6F675F, true},
};

QIcon ThemeIcon(const QString& name)
{
    return QIcon::fromTheme(name, QIcon());
}
} // namespace

// The widget is also the QObject parent, so it deletes the chooser along with itself. Either
// callback may be empty; Choose tests them before calling.
HDRThemeChooser::HDRThemeChooser(QWidget* actionParent, FreeThemeDialog freeThemeDialog, StyleSheetRefresh refresh)
    : QObject(actionParent),
      m_pActionParent(actionParent),
      m_freeThemeDialog(std::move(freeThemeDialog)),
      m_refresh(std::move(refresh))
{
}

// Changes m_state only; menus that already exist show the new values after the two Update methods
// have run.
void HDRThemeChooser::LoadFromFolderSettings()
{
    m_state.iStyleCode = ThemeSettings::StyleCodeFromFolderSettings();
    m_state.iStyleColor = ThemeSettings::StyleColorFromFolderSettings();
    m_state.bStyleBorder = ThemeSettings::StyleBorderFromFolderSettings();
    m_state.iStyleFontSize = ThemeSettings::StyleFontSizeFromFolderSettings();
}

void HDRThemeChooser::StyleCodeToFolderSettings(int styleCode, int color, bool round, int fontSizeIndex)
{
    ThemeSettings::StyleCodeToFolderSettings(styleCode, color, round, fontSizeIndex);
    m_state.iStyleCode = styleCode;
    m_state.iStyleColor = color;
    m_state.bStyleBorder = round;
    m_state.iStyleFontSize = fontSizeIndex;
}

void HDRThemeChooser::CreateActions()
{
    // The new action is captured by value, so Choose can tell which entry was clicked by comparing
    // pointers with the member arrays. The widget owns the actions.
    auto make = [this](const QString& icon, const QString& text, const QString& objectName) -> QAction*
    {
        QAction* action = new QAction(ThemeIcon(icon), text, m_pActionParent);
        action->setCheckable(true);
        action->setObjectName(objectName);
        connect(action, &QAction::triggered, this, [this, action] { Choose(action); });
        return action;
    };
    for (int i = 0; i < kFixedThemes; ++i)
        m_pStyleActs[i] = make(QStringLiteral("StyleSheet%1").arg(i + 1), tr("StyleSheet %1").arg(i + 1),
                               QStringLiteral("styleSheet%1Act").arg(i + 1));
    m_pFreeStyleAct = make(QStringLiteral("StyleSheetFree"), tr("StyleSheet free"), QStringLiteral("styleSheetFreeAct"));
    for (int i = 0; i < kFontSizes; ++i)
        m_pFontSizeActs[i] = make(QStringLiteral("FontSize%1").arg(i + 1), tr("Fontsize %1").arg(i + 1),
                                  QStringLiteral("fontSize%1Act").arg(i + 1));
}

void HDRThemeChooser::CreateMenus(QMenu* menu)
{
    m_pStyleMenu = menu->addMenu(ThemeIcon(QStringLiteral("StyleMenu")), tr("Styles..."));
    m_pStyleMenu->addAction(m_pFreeStyleAct);
    for (QAction* action : m_pStyleActs)
        m_pStyleMenu->addAction(action);
    // Needs m_pStyleMenu to be set, as UpdateStyleMenu returns at once without it.
    UpdateStyleMenu();
    m_pFontSizeMenu = menu->addMenu(ThemeIcon(QStringLiteral("FontMenu")), tr("Fontsize..."));
    for (QAction* action : m_pFontSizeActs)
        m_pFontSizeMenu->addAction(action);
    UpdateFontSizeMenu();
}

// Numbers count from 1: 7 gives index 6, while 0 and 8 give null.
QAction* HDRThemeChooser::StyleAction(int number) const
{
    return number >= 1 && number <= kFixedThemes ? m_pStyleActs[number - 1] : nullptr;
}

QAction* HDRThemeChooser::FontSizeAction(int number) const
{
    return number >= 1 && number <= kFontSizes ? m_pFontSizeActs[number - 1] : nullptr;
}

void HDRThemeChooser::UpdateStyleMenu()
{
    if (!m_pStyleMenu)
        return;
    QAction* current = nullptr;
    QString icon;
    if (m_state.iStyleCode == kFreeStyleCode)
    {
        current = m_pFreeStyleAct;
        icon = QStringLiteral("StyleSheetFree");
    }
    // Matches by code, not by index. Code 99 is in no row, so the free entry picked above stands.
    for (int i = 0; i < kFixedThemes; ++i)
        if (kFixedThemeTable[i].iCode == m_state.iStyleCode)
        {
            current = m_pStyleActs[i];
            icon = QStringLiteral("StyleSheet%1").arg(i + 1);
        }
    // An unknown code keeps the menu's own title and icon.
    if (!icon.isEmpty())
    {
        // The entry's text is translated where the entry is made.
        if (current)
            m_pStyleMenu->setTitle(tr("Styles...") + QStringLiteral(" (") + current->text() + QLatin1Char(')'));
        m_pStyleMenu->setIcon(ThemeIcon(icon));
    }
    // An unknown code leaves current null, which unchecks every style entry.
    if (m_pFreeStyleAct)
        m_pFreeStyleAct->setChecked(m_pFreeStyleAct == current);
    for (QAction* action : m_pStyleActs)
        if (action)
            action->setChecked(action == current);
}

void HDRThemeChooser::UpdateFontSizeMenu()
{
    if (!m_pFontSizeMenu)
        return;
    // The stored size counts from 0 and the icons from 1: size 1 checks the second entry and shows
    // "FontSize2". A value outside 0..2 unchecks all and leaves the menu icon as it was.
    for (int i = 0; i < kFontSizes; ++i)
    {
        QAction* action = m_pFontSizeActs[i];
        if (!action)
            continue;
        action->setChecked(i == m_state.iStyleFontSize);
        if (i == m_state.iStyleFontSize)
            m_pFontSizeMenu->setIcon(ThemeIcon(QStringLiteral("FontSize%1").arg(i + 1)));
    }
}

void HDRThemeChooser::Choose(QAction* chosen)
{
    // The stored theme, not the members.
    const int oldCode = ThemeSettings::StyleCodeFromFolderSettings();
    const int oldColor = ThemeSettings::StyleColorFromFolderSettings();
    const bool oldRound = ThemeSettings::StyleBorderFromFolderSettings();
    const int oldFontSize = ThemeSettings::StyleFontSizeFromFolderSettings();

    // These are the results for an entry that is not a style. As round starts true, a font-size
    // click on a stored theme with round off counts as a change even when the size is the same.
    int code = oldCode;
    int color = oldColor;
    bool round = true;
    bool fixed = false;
    for (int i = 0; i < kFixedThemes; ++i)
        if (chosen && chosen == m_pStyleActs[i])
        {
            code = kFixedThemeTable[i].iCode;
            color = kFixedThemeTable[i].iColor;
            round = kFixedThemeTable[i].bRound;
            fixed = true;
        }
    if (!fixed && chosen && chosen == m_pFreeStyleAct && m_freeThemeDialog)
    {
        // The dialog works on copies, so its edits count only when it returns true.
        int askedColor = oldColor;
        bool askedRound = oldRound;
        if (m_freeThemeDialog(&askedColor, &askedRound))
        {
            color = askedColor;
            round = askedRound;
            // Confirming unchanged values keeps the old code: a stored theme 3 with 0xBFBFBF and
            // round off stays theme 3, while another colour makes it 99.
            code = color != oldColor || round != oldRound ? kFreeStyleCode : oldCode;
        }
    }
    int fontSize = oldFontSize;
    for (int i = 0; i < kFontSizes; ++i)
        if (chosen && chosen == m_pFontSizeActs[i])
            fontSize = i;

    // Runs before the comparison, so m_state takes the stored values even when the click changed
    // nothing.
    StyleCodeToFolderSettings(code, color, round, fontSize);
    if (code == oldCode && color == oldColor && round == oldRound && fontSize == oldFontSize)
        return;

    // Cleared only for a real change; after a click without one, the list still holds the steps of
    // the previous change.
    m_listRefreshSteps.clear();
    m_listRefreshSteps.append(QStringLiteral("menus"));
    UpdateStyleMenu();
    UpdateFontSizeMenu();
    if (m_refresh)
        m_listRefreshSteps.append(m_refresh());
}
