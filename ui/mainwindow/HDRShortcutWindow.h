// The shortcut window: the keys bound at start-up as an HTML page, built once from the shortcut
// registry's records before the registry goes, and handed to the desktop's browser on request. Only
// bindings found in "shortcuts.ini" appear.
#pragma once

#include <QKeySequence>
#include <QString>

#include "kit/dialogs/HDRInfoDialog.h"

class CRawModule;
class CShortcutHelper;
class CSelectivePainter;
class HDRAlgorithmBrowser;
class HDRImagePreview;
class QAction;
class QPushButton;
class QShortcut;

class HDRShortcutWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRShortcutWindow(QWidget* parent);

    // The registry file read when the shortcuts are set up; empty: the installation's
    // "settings/shortcuts.ini".
    static void SetShortcutFile(const QString& path);
    static QString ShortcutFile();
    // What the shortcuts are bound to: the menu actions (found in the registry by their object
    // names), the window that owns the zoom keys, the preview they zoom and the tool windows that
    // register keys of their own.
    struct SShortcutTargets
    {
        QList<QAction*> menuActions;
        QWidget* pWindow = nullptr;
        HDRImagePreview* pPreview = nullptr;
        CRawModule* pRawModule = nullptr;
        HDRAlgorithmBrowser* pAlgorithmBrowser = nullptr;
        CSelectivePainter* pSelectivePainter = nullptr;
    };
    struct SZoomShortcuts
    {
        QShortcut* pZoomIn = nullptr;
        QShortcut* pZoomOut = nullptr;
        QShortcut* pActualSize = nullptr;
    };
    // Reads the registry once, binds every target's keys and builds the page (when there is one) from
    // the registry's records before the registry goes. The zoom keys, where the registry has them.
    static SZoomShortcuts InstallShortcuts(const SShortcutTargets& targets, HDRShortcutWindow* page);

    // Rebuilds the page from the registry's records; a null registry empties the page text only.
    void CreateText(CShortcutHelper* registry);
    // Appends one entry: the description and every sequence recorded for the name; nothing when none.
    void AddShortcutEntryToText(const QString& category, const QString& name, const QString& description,
                                CShortcutHelper* registry);
    // The readable text of one sequence: blanks for "+", arrow and page keys and modifiers by their
    // translated names.
    static QString ReadableKeyText(const QKeySequence& sequence);
    // Closes the window with the rejected result (a new project starts).
    void CloseControlled();
    // The folder the page is written to for the browser (the user data folder, ending in "/"); none
    // until it is handed in, and the browser button then does nothing.
    void SetPageFolder(const QString& folder) { m_sPageFolder = folder; }

    QPushButton* m_pBrowserButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    _QTextBrowser* m_pBrowser = nullptr;
    QString m_sText;
    int m_iBrowserWidth = 0;
    int m_iBrowserHeight = 0;

public slots:
    void confirmClicked();
    void browserClicked();
    // The plain dialog's: this window keeps out of the information dock and of the centring.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_sPageFolder;
};
