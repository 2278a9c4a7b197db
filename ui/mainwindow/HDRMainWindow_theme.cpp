// The theme menus: the "Styles..." and "Fontsize..." submenus kept in step with the theme members, a
// choice turned into a stored theme and, when anything changed, every style sheet of the program
// applied anew; the frame-colour entry's text.
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include "series/CExposureSeries.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/HDRDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "theme/HDRThemeSettings.h"
#include "windows/info/HDRStyleSelectWindow.h"

namespace
{
// A fixed theme entry: the style code it stands for and the colour and round flag it stores (the
// starting point of the colour dialog; fixed themes are drawn with their own colours).
struct SFixedTheme
{
    QAction* HDRMainWindow::*pAction;
    const char* pIcon;
    int iCode;
    int iColor;
    bool bRound;
};

const SFixedTheme kFixedThemes[] = {
    {&HDRMainWindow::styleSheet1Act, "StyleSheet1", 0, 0x635F67, true},
    {&HDRMainWindow::styleSheet2Act, "StyleSheet2", 1, 0x67675F, false},
    {&HDRMainWindow::styleSheet3Act, "StyleSheet3", 2, 0x676767, true},
    {&HDRMainWindow::styleSheet4Act, "StyleSheet4", 3, 0xBFBFBF, false},
    {&HDRMainWindow::styleSheet5Act, "StyleSheet5", 4, 0x5F5F67, true},
    {&HDRMainWindow::styleSheet6Act, "StyleSheet6", 5, 0x6F5F5F, false},
    {&HDRMainWindow::styleSheet7Act, "StyleSheet7", 6, 0x6F675F, true},
};
constexpr int kFreeStyleCode = 99;

struct SFontSize
{
    QAction* HDRMainWindow::*pAction;
    const char* pIcon;
};

const SFontSize kFontSizes[] = {
    {&HDRMainWindow::fontSize1Act, "FontSize1"},
    {&HDRMainWindow::fontSize2Act, "FontSize2"},
    {&HDRMainWindow::fontSize3Act, "FontSize3"},
};

QIcon ThemeIcon(const char* name)
{
    return QIcon::fromTheme(QLatin1String(name), QIcon());
}
} // namespace

void HDRMainWindow::setStyleCodeMenuActTextIcon()
{
    if (!styleMenu)
        return;
    QAction* current = nullptr;
    if (m_iStyleCode == kFreeStyleCode)
    {
        current = styleSheetFreeAct;
        if (current)
            styleMenu->setTitle(tr("Styles...") + QStringLiteral(" (") + current->text() + QLatin1Char(')'));
        styleMenu->setIcon(ThemeIcon("StyleSheetFree"));
    }
    for (const SFixedTheme& theme : kFixedThemes)
        if (theme.iCode == m_iStyleCode)
        {
            current = this->*theme.pAction;
            // The entry's text is translated where the entry is made.
            if (current)
                styleMenu->setTitle(tr("Styles...") + QStringLiteral(" (") + current->text() + QLatin1Char(')'));
            styleMenu->setIcon(ThemeIcon(theme.pIcon));
        }
    if (styleSheetFreeAct)
        styleSheetFreeAct->setChecked(styleSheetFreeAct == current);
    for (const SFixedTheme& theme : kFixedThemes)
        if (QAction* action = this->*theme.pAction)
            action->setChecked(action == current);
}

void HDRMainWindow::setStyleFontSizeMenuActTextIcon()
{
    if (!fontSizeMenu)
        return;
    for (int i = 0; i < 3; ++i)
    {
        QAction* action = this->*kFontSizes[i].pAction;
        if (!action)
            continue;
        action->setChecked(i == m_iStyleFontSize);
        if (i == m_iStyleFontSize)
            fontSizeMenu->setIcon(ThemeIcon(kFontSizes[i].pIcon));
    }
}

void HDRMainWindow::styleSheetActClicked()
{
    QObject* chosen = sender();
    // The stored theme, not the members.
    const int oldCode = ThemeSettings::StyleCodeFromFolderSettings();
    const int oldColor = ThemeSettings::StyleColorFromFolderSettings();
    const bool oldRound = ThemeSettings::StyleBorderFromFolderSettings();
    const int oldFontSize = ThemeSettings::StyleFontSizeFromFolderSettings();

    // A font-size entry keeps the theme and turns round design on.
    int code = oldCode;
    int color = oldColor;
    bool round = true;
    bool fixed = false;
    for (const SFixedTheme& theme : kFixedThemes)
        if (chosen && chosen == this->*theme.pAction)
        {
            code = theme.iCode;
            color = theme.iColor;
            round = theme.bRound;
            fixed = true;
        }
    if (!fixed && chosen && chosen == styleSheetFreeAct && m_pStyleSelectWindow)
    {
        m_pStyleSelectWindow->SetData(oldColor, oldRound);
        RunModal(m_pStyleSelectWindow);
        color = m_pStyleSelectWindow->m_iColor;
        round = m_pStyleSelectWindow->m_bBorder;
        code = color != oldColor || round != oldRound ? kFreeStyleCode : oldCode;
    }
    int fontSize = oldFontSize;
    for (int i = 0; i < 3; ++i)
        if (chosen && chosen == this->*kFontSizes[i].pAction)
            fontSize = i;

    StyleCodeToFolderSettings(code, color, round, fontSize);
    if (code == oldCode && color == oldColor && round == oldRound && fontSize == oldFontSize)
        return;

    // Every style sheet anew, in this order; the steps are kept for the diagnostics.
    m_listStyleRefreshSteps.clear();
    auto step = [this](const char* name) { m_listStyleRefreshSteps.append(QLatin1String(name)); };
    step("menus");
    setStyleCodeMenuActTextIcon();
    setStyleFontSizeMenuActTextIcon();
    step("setStyleSheetFromCSS");
    setStyleSheetFromCSS();
    if (m_pImagePreview)
    {
        step("updateFrameColor");
        m_pImagePreview->updateFrameColor(m_pImagePreview->m_bAmbientFrame);
    }
    step("SetStylesheetSendResultImageToMenu");
    SetStylesheetSendResultImageToMenu();
    if (m_pHDROperatorDock)
    {
        step("HDROperatorDock");
        m_pHDROperatorDock->UpdateHDRSigmoidLabel();
        m_pHDROperatorDock->SetOperatorStackedWidgetStylesheet();
        m_pHDROperatorDock->SetDynamicStylesheets();
    }
    if (m_pPresetsDockWidget)
    {
        step("PresetsDock");
        if (m_pPresetsDockWidget->isHidden())
        {
            updateExposureDisplay(false, true, false);
            if (m_pExposureSeriesDock && Series())
                m_pExposureSeriesDock->ClearAllWeightColors();
        }
        m_pPresetsDockWidget->SetDynamicStyleSheets();
        HDRPresetGroupBox* selected = m_pPresetsDockWidget->GetSelectedPresetGroupBox();
        if (m_pPresetsDockWidget->isVisible() && selected && m_pDocument->CurrentPostProcessing())
        {
            step("PresetTile");
            selected->labelClicked();
            selected->SetLabelHighlight(true);
            selected->repaint();
        }
    }
    if (m_pPostProcessingDockWidget)
    {
        step("PostProcessingDock");
        m_pPostProcessingDockWidget->SetDynamicStyleSheets();
        if (m_pPostProcessingDockWidget->isVisible())
            m_pPostProcessingDockWidget->repaint();
    }
    step("UpdateCompareWindow");
    UpdateCompareWindow();
    step("setDefaultWelcomeTextWithBackground");
    setDefaultWelcomeTextWithBackground();
    if (m_pInfoDockWidgetStart)
    {
        step("InfoDockStart");
        m_pInfoDockWidgetStart->UpdateText(m_sStartText);
    }
}

void HDRMainWindow::frameColorClicked(bool checked)
{
    if (frameColorAct)
        frameColorAct->setText(checked ? tr("Rahmenfarbe: Ambient") : tr("Rahmenfarbe: Graukarte"));
}
