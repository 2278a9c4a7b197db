// The RAW development window: the dialog and the store of what is applied to every image of a bracket
// when it loads (scale, colour space, rotation, white balance, noise reduction, optimisation,
// alignment, de-ghosting). Its choices live in its controls and in "rawdev.ini", written at every
// close. Worker threads never read the controls: after every change the GUI thread publishes a
// record of them, which the host services answer from under a lock.
#pragma once

#include <QString>

#include "kit/dialogs/HDRInfoDialog.h"
#include "settings/SRawDevSettings.h"
#include "windows/rawdev/HDRWhiteBalanceWidgets.h"
#include "host/IHostServices.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class HDRSlider;
namespace GUI
{
class CComboBox;
}

class HDRRAWDevelopmentWindow;
// The one window; set by its constructor.
extern HDRRAWDevelopmentWindow* g_pRAWDevelopment;

class HDRRAWDevelopmentWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRRAWDevelopmentWindow(QWidget* parent);
    ~HDRRAWDevelopmentWindow() override;

    // "rawdev.ini" in the per-user data folder.
    static QString SettingsFilePath();
    void FromSettings();
    void ToSettings();

    // 0..3; several checked buttons resolve to the highest, none to 1.
    int GetAlignQualityByCheckdState() const;
    // 0..2; none checked gives 1.
    int GetDenoiseQualityByCheckdState() const;
    // 1..9 by the first checked type button, 0 when none.
    int getImageTypeIndex() const;

    // The six option groups' check states, kept aside while received files load without them.
    void rememberGroupboxStates();
    void disableAllGroupboxStates();
    void recoverGroupboxStates();

    // Copies the merge dock's six de-ghosting values into the window.
    void SetDeGhostValuesFromHDROperator();
    QListWidgetItem* createListWidgetItem(const QString& text, int value);
    void updateWhiteBalanceColorLabel(float kelvin);

    // The record the worker threads read: the controls as of the last change on the GUI thread.
    // Any thread; false (and the argument untouched) when no window publishes.
    static bool PublishedSettings(SRawDevSettings* settings);
    // The record from the controls (GUI thread only).
    SRawDevSettings SettingsFromControls() const;

    QGroupBox* m_pScaleGroupBox = nullptr;
    QDoubleSpinBox* m_pScaleSpinBox = nullptr;
    GUI::CComboBox* m_pScaleComboBox = nullptr;
    bool m_bColorspaceGroupBoxState = false;
    QGroupBox* m_pColorspaceGroupBox = nullptr;
    GUI::CComboBox* m_pColorspaceComboBox = nullptr;
    QGroupBox* m_pOrientationGroupBox = nullptr;
    QCheckBox* m_pOrientationCheckBox = nullptr;
    bool m_bWhiteBalanceGroupBoxState = false;
    QGroupBox* m_pWhiteBalanceGroupBox = nullptr;
    QListWidget* m_pWhiteBalanceListWidget = nullptr;
    QLabel* m_pWhiteBalanceMinLabel = nullptr;
    QLabel* m_pWhiteBalanceTitleLabel = nullptr;
    HDRWhiteBalanceSpinBox* m_pWhiteBalanceSpinBox = nullptr;
    QLabel* m_pWhiteBalanceMaxLabel = nullptr;
    HDRWhiteBalanceLabel* m_pWhiteBalanceColorLabel = nullptr;
    f32 m_fWhiteBalanceTemperature = -1.0f;
    bool m_bDenoiseGroupBoxState = false;
    QGroupBox* m_pDenoiseGroupBox = nullptr;
    QPushButton* m_pDenoiseQualityButton1 = nullptr;
    QPushButton* m_pDenoiseQualityButton2 = nullptr;
    QPushButton* m_pDenoiseQualityButton3 = nullptr;
    HDRSlider* m_pDenoiseSlider = nullptr;
    QCheckBox* m_pDenoiseDarkCheckBox = nullptr;
    QCheckBox* m_pDenoiseHotPixelCheckBox = nullptr;
    bool m_bOptimizeGroupBoxState = false;
    QGroupBox* m_pOptimizeGroupBox = nullptr;
    QCheckBox* m_pOptimizeExposureCheckBox = nullptr;
    QCheckBox* m_pOptimizeDarkGreyCheckBox = nullptr;
    QCheckBox* m_pOptimizeLightsCheckBox = nullptr;
    QCheckBox* m_pOptimizeUseSensorDataCheckBox = nullptr;
    bool m_bAlignmentGroupBoxState = false;
    QGroupBox* m_pAlignmentGroupBox = nullptr;
    QPushButton* m_pAlignmentQualityButton1 = nullptr;
    QPushButton* m_pAlignmentQualityButton2 = nullptr;
    QPushButton* m_pAlignmentQualityButton3 = nullptr;
    QPushButton* m_pAlignmentQualityButton4 = nullptr;
    QCheckBox* m_pAlignmentDisplacementCheckBox = nullptr;
    QCheckBox* m_pAlignmentRotateCheckBox = nullptr;
    QCheckBox* m_pAlignmentZoomCheckBox = nullptr;
    QCheckBox* m_pAlignmentDetailCheckBox = nullptr;
    QCheckBox* m_pAlignmentMicroDetailsCheckBox = nullptr;
    HDRSlider* m_pAlignmentSearchRadiusSlider = nullptr;
    HDRSlider* m_pAlignmentAccuracySlider = nullptr;
    QCheckBox* m_pAlignmentAlignGeneticCheckBox = nullptr;
    QCheckBox* m_pAlignmentAutoCropCheckBox = nullptr;
    GUI::CComboBox* m_pAlignmentReduceArtifactsComboBox = nullptr;
    bool m_bDeGhostGroupBoxState = false;
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QPushButton* m_pContinueButton = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QGroupBox* m_pImageTypeGroupBox = nullptr;
    QPushButton* Typ1Button = nullptr;
    QPushButton* Typ2Button = nullptr;
    QPushButton* Typ3Button = nullptr;
    QPushButton* Typ4Button = nullptr;
    QPushButton* Typ5Button = nullptr;
    QPushButton* Typ6Button = nullptr;
    QPushButton* Typ7Button = nullptr;
    QPushButton* Typ8Button = nullptr;
    QPushButton* Typ9Button = nullptr;
    QCheckBox* m_pShowAgainCheckBox = nullptr;
    bool m_bConfirmed = false;

    // How often the defaults ran while the process-wide pointer was still unset (construction order).
    int m_iDefaultsBeforePointer = 0;

signals:
    void closed();

public slots:
    void whiteBalanceSelected(int row);
    void whiteBalanceSelected(f32 fValue);
    void whiteBalanceSpinboxUpdated();
    void whiteBalanceSpinboxChanged();
    void alignmentAlgorithmSelected();
    void confirmClicked();
    void defaultClicked();
    void imageTypeClicked();
    void deGhostLocalClicked();
    void denoiseQualityClicked();
    void alignQualityClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Tip(const char* key) const;
    QPushButton* TypeButton(int i) const;
    void ConnectPublishing();

private slots:
    // Rewrites the published record from the controls; run after every change path.
    void Publish();

private:
    void BuildImageTypes(class QVBoxLayout* content);
    void BuildLeftColumn(class QVBoxLayout* column);
    void BuildRightColumn(class QVBoxLayout* column);
    void BuildButtonRow(class QVBoxLayout* content);

    bool m_bBuilt = false;    // the published record starts once every control exists
    QString m_sSavedInfoText; // the help dock's text while the window is shown
};
