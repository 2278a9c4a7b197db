// The about window: name, edition and version with the legal notice, the credits and the licence
// notices of the libraries the program uses, in three read-only panes, and an OK button. The texts
// are translation keys whose wording the catalogues hold; they are set once, in the language
// installed at construction. Links open in the desktop's browser (CUrlOpener), not in the panes.
#pragma once

#include <QString>

#include "kit/dialogs/HDRInfoDialog.h"

class QGroupBox;
class QPushButton;
class QShowEvent;

class HDRAboutWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    // homepageUrl: the address that replaces "CODE_HOMEPAGEURL" (in any letter case) in the texts.
    HDRAboutWindow(QWidget* parent, const QString& homepageUrl);

    // Rejects the dialog; the main window calls it when a new project starts.
    void CloseControlled();

    QPushButton* m_pCloseButton = nullptr;
    // The three panes, top to bottom, and their frames.
    QGroupBox* m_pVersionGroupBox = nullptr;
    QGroupBox* m_pCreditsGroupBox = nullptr;
    QGroupBox* m_pLicenseGroupBox = nullptr;
    _QTextBrowser* m_pVersionBrowser = nullptr;
    _QTextBrowser* m_pCreditsBrowser = nullptr;
    _QTextBrowser* m_pLicenseBrowser = nullptr;

public slots:
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
