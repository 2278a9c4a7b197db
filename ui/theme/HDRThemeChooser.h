// The theme of the running program and its choice: the four theme values, the "Styles..." and
// "Fontsize..." submenus kept in step with them, and a chosen entry turned into a stored theme
// ("stylecode.ini"). Whoever owns it hands in the free-colour dialog and the refresh of its style
// sheets, which runs after every change.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

#include "theme/HDRTheme.h"

class QAction;
class QMenu;
class QWidget;

class HDRThemeChooser : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFixedThemes = 7;
    static constexpr int kFontSizes = 3;
    static constexpr int kFreeStyleCode = 99;

    // Asks for a free theme starting from *color and *round and leaves the answer in them; false when
    // no dialog could be asked.
    using FreeThemeDialog = std::function<bool(int* color, bool* round)>;
    // Applies every style sheet anew; gives the steps it ran, in their order.
    using StyleSheetRefresh = std::function<QStringList()>;

    // actionParent: the owner of the entries and submenus (the window whose menus show them).
    HDRThemeChooser(QWidget* actionParent, FreeThemeDialog freeThemeDialog, StyleSheetRefresh refresh);

    const Theme::SThemeState& State() const { return m_state; }
    // The four values from the theme memory.
    void LoadFromFolderSettings();
    // Writes the theme memory and then takes the four values.
    void StyleCodeToFolderSettings(int styleCode, int color, bool round, int fontSizeIndex);

    // The checkable entries: the fixed themes, the free theme and the font sizes.
    void CreateActions();
    // Both submenus at the end of menu, each showing the current choice.
    void CreateMenus(QMenu* menu);

    // number 1 .. kFixedThemes, 1 .. kFontSizes; null before CreateActions.
    QAction* StyleAction(int number) const;
    QAction* FreeStyleAction() const { return m_pFreeStyleAct; }
    QAction* FontSizeAction(int number) const;
    QMenu* StyleMenu() const { return m_pStyleMenu; }
    QMenu* FontSizeMenu() const { return m_pFontSizeMenu; }

    // The steps the last theme change ran, in their order: the menus, then the refresh's own.
    const QStringList& RefreshSteps() const { return m_listRefreshSteps; }
    void ForgetRefreshSteps() { m_listRefreshSteps.clear(); }

    // The submenus' titles, icons and checks after the current values.
    void UpdateStyleMenu();
    void UpdateFontSizeMenu();

    // An entry chosen: the stored theme changed after it and, when anything changed, the menus and
    // every style sheet anew. A font-size entry keeps the theme and turns round design on.
    void Choose(QAction* chosen);

private:
    QWidget* m_pActionParent = nullptr;
    FreeThemeDialog m_freeThemeDialog;
    StyleSheetRefresh m_refresh;
    Theme::SThemeState m_state;
    QAction* m_pStyleActs[kFixedThemes] = {};
    QAction* m_pFreeStyleAct = nullptr;
    QAction* m_pFontSizeActs[kFontSizes] = {};
    QMenu* m_pStyleMenu = nullptr;
    QMenu* m_pFontSizeMenu = nullptr;
    QStringList m_listRefreshSteps;
};
