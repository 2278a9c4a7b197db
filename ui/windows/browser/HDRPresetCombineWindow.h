// The preset combiner: two presets of the gallery, A and B, each shown on the current image, and their
// combination (A's operators followed by B's) rendered beside them; confirming stores the combination
// as a new user preset of the gallery. While the window is open "_tempA.ini", "_tempB.ini" and the
// reserved user preset file hold the current choice; closing leaves only a confirmed result behind.
#pragma once

#include <QString>

#include "kit/dialogs/HDRInfoDialog.h"

class HDRPresetGroupBox;
class HDRPresetsDockWidget;
class QLabel;
class QPushButton;
class QShowEvent;
class QTabWidget;
namespace GUI
{
class CComboBox;
}

class HDRPresetCombineWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    HDRPresetCombineWindow(QWidget* parent, HDRPresetsDockWidget* presetsDock);

    // The two working files in the per-user data folder.
    static QString TempPathA();
    static QString TempPathB();

    HDRPresetsDockWidget* m_pPresetsDock = nullptr;
    QPushButton* m_pConfirmButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    GUI::CComboBox* m_pPresetComboBoxA = nullptr;
    GUI::CComboBox* m_pPresetComboBoxB = nullptr;
    HDRPresetGroupBox* m_pPresetGroupBoxA = nullptr;
    HDRPresetGroupBox* m_pPresetGroupBoxB = nullptr;
    HDRPresetGroupBox* m_pResultGroupBox = nullptr;
    // In the result's place while A and B together hold more operators than a preset may.
    QLabel* m_pLimitLabel = nullptr;
    QString m_sResultPath;
    bool m_bConfirmed = false;

public slots:
    void confirmClicked();
    void cancelClicked();
    void tabChanged(int index);
    void presetSelected(int index);
    void showEvent(QShowEvent* event) override;

protected slots:
    void done(int r) override;

private:
    // The result file was written during this showing (a file found there before is not ours).
    bool m_bResultWritten = false;
    QString m_sSavedInfoText;
};
