// The welcome window: the welcome page in a fixed pane and the choice "Fenster immer anzeigen",
// kept as "ShowAlways" in "welcome.ini" of the per-user data folder. When the page is shown, and with
// which text, the main window decides; it reads the check box.
#pragma once

#include <QString>

#include "kit/dialogs/HDRInfoDialog.h"

class QCheckBox;
class QPushButton;
class QShowEvent;

class HDRWelcomeWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    // iniPath: the folder of "welcome.ini", ending with "/".
    HDRWelcomeWindow(const QString& text, const QString& iniPath, bool showCheckBox, QWidget* parent);

    void SetIniPath(const QString& iniPath);
    // Sets the check box from the file; prints the stored value when the key is there.
    void ShowAlwaysFromSettings();
    // Writes the check box's state to the file.
    void ShowAlwaysToSettings();
    // Checks the box and stores the choice.
    void Reset();

    bool m_bShowCheckBox = true;
    QString m_sText;
    QString m_sIniPath;
    QCheckBox* m_pShowAlwaysCheckBox = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    _QTextBrowser* m_pBrowser = nullptr;

public slots:
    void confirmClicked();
    void showAlwaysClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString IniFile() const;
};
