// The HDR merge dock: merge method with its sliders (read from the method description resource),
// presets, weight smoothing, fusion mode and scenario, deghosting, depth map and HDR dynamics. It never
// merges itself: it reports changes to its parent's operatorUpdated()/operatorUpdatedForced().
#pragma once

#include <QListWidget>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QVector>
#include <QStringList>
#include <QVariant>

#include <QFutureWatcher>

#include <QPointer>

#include <array>
#include <memory>

#include "kit/HDRDockWidget.h"
#include "docks/merge/IMergeDockHost.h"
#include "project/IProject.h"
#include "settings/SMergeSettings.h"
#include "settings/SRawDevSettings.h"

class CDocument;
class QAction;
class QCheckBox;
class QContextMenuEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class HDRSlider;
class HDRProgressThread;
class _QLabel;
namespace GUI
{
class CComboBox;
}

// The method list: a list whose context menu offers "reset" for the item under the pointer.
class _QListWidgetWithContextMenu : public QListWidget
{
    Q_OBJECT
public:
    explicit _QListWidgetWithContextMenu(QWidget* parent);

    QAction* m_pResetAction = nullptr;
    // The item under the pointer at the last context-menu request; null when there was none.
    QListWidgetItem* m_pContextItem = nullptr;

signals:
    void itemContextResetClicked(QListWidgetItem* item);

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class HDROperatorDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT
public:
    static constexpr int kParameterRows = 10;
    static constexpr int kParameterFloats = kParameterRows * 256;
    static constexpr int kPresetRows = 79;
    static const float HDRpresets[kPresetRows][6];

    // What a merge reads of the dock; the dock writes it into the document settings.
    using SMergeSettings = ::SMergeSettings;

    HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDROperatorDockWidget() override;

    // The document whose series' dynamic range the dock shows; null: none.
    void setDocument(CDocument* document);

    // The method description the constructor reads; tests point it elsewhere (empty: the resource).
    static void SetDescriptionSource(const QString& path);
    static QString DescriptionSource();

    void GetInfoText(QString& text) override;
    bool SaveProject(QSettings& settings, const QString& dataFolder) const override;
    bool LoadProject(QSettings& settings, const QString& dataFolder) override;
    // What SaveProject writes, in the order it writes it.
    QList<QPair<QString, QVariant>> ProjectValues() const;

    // The dock's merge settings, as the document settings hold them (on the GUI thread written from the
    // widgets first).
    QString GetKernelName();
    void GetParameterValues(float* block);
    int GetFusionIndex();
    int GetFusionMetricIndex();
    float GetHDRDynamicValue();
    bool GetDepthMapInverted();
    // The whole record at once (a batch run takes it at its start).
    SMergeSettings TakeMergeSettings();
    // Writes the widgets' state into the document settings (GUI thread); called after every change of a
    // merge setting.
    void PublishMergeSettings();

    // The preset choice as the batch window may change it (preset entry, method and the preset-driven
    // sliders of every method), taken before and put back silently afterwards: the open document's
    // merge keeps the settings it was made with.
    struct SPresetChoice
    {
        int iPreset = -1;
        int iMethodRow = -1;
        QVector<float> afSliders; // 5 per method, in method order
    };
    SPresetChoice RememberPresetChoice() const;
    void RestorePresetChoice(const SPresetChoice& choice);

    GUI::CComboBox* GetFusionComboBox() const { return m_pFusionComboBox; }
    GUI::CComboBox* GetFusionMetricComboBox() const { return m_pFusionMetricComboBox; }
    _QLabel* GetFusionMetricLabel() const { return m_pFusionMetricLabel; }
    QPushButton* GetHDRMode1Button() const { return m_pHDRMode1Button; }
    QPushButton* GetHDRMode2Button() const { return m_pHDRMode2Button; }
    HDRSlider* GetSigmoidSlider() const { return m_pSigmoidSlider; }
    QPushButton* GetDepthmapInvertButton() const { return m_pDepthmapInvertButton; }
    HDRSlider* GetDepthmapSmoothSlider() const { return m_pDepthmapSmoothSlider; }

    int GetHDRAlgorithmAmount() const;
    QString GetHDRAlgorithmText(int row) const;
    QString GetOperatorName(int row) const;
    int GetCurrentHDRAlgorithmIndex() const;
    void SetOperatorByIndex(int row);
    void ResetValues(unsigned int row);
    void ResetAllValues();
    void ResetPreset();
    bool IsChangedToPreset() const;
    void SetOperatorStackedWidgetStylesheet();

    void InitializeExportArea();
    void UpdateHDRSigmoidLabel();

    // Who carries out the main-window steps; the parent when it is one, else none.
    void SetHost(IMergeDockHost* host);
    IMergeDockHost* Host() const { return m_pHost; }

    // The dynamic-range text of the merged series.
    void UpdateHDRContrastLabel();
    void SetDeGhostValuesFromRAWDevelopment();
    // The scene combo is enabled only while both the group and "use local MTB" are on.
    void SetDeGhostComboBoxTypeDisabledState();
    // The fusion buttons and the scenario list as the fusion combo says, then the record written.
    void SetHdrFusionButtonState();
    // The widgets set silently from the merge record (another writer changed it); what they cannot
    // show goes back into the record.
    void ShowMergeSettings(const SMergeSettings& settings);
    void SetDepthmapGroupboxVisible(bool visible);
    // A new document: smoothing slider to its centre, inversion off.
    void ResetDepthmapControls();
    void SetExportAreaByImportApplication(const QString& application, const QString& pluginType);
    void SetDynamicStylesheets();
    void optimizeSigmoidByValue(float exponent);
    // The automatic de-ghosting search runs on a worker thread from its button's click until
    // deGhostOptimised(), when its result is shown. Waiting blocks until the worker is done; whoever
    // changes or releases the series the search runs on waits first.
    bool IsDeGhostOptimisationRunning() const;
    void WaitForDeGhostOptimisation();
    // Calls of UpdateHDRContrastLabel and SetDeGhostValuesFromRAWDevelopment, in order.
    QStringList m_listHookCalls;

    QGroupBox* m_pPresetsGroupBox = nullptr;
    GUI::CComboBox* m_pPresetsComboBox = nullptr;
    _QListWidgetWithContextMenu* m_pOperatorListWidget = nullptr;
    QGroupBox* m_pSmoothingGroupBox = nullptr;
    GUI::CComboBox* m_pSmoothingComboBox = nullptr;
    QGroupBox* m_pOperatorGroupBox = nullptr;
    QStackedWidget* m_pOperatorStackedWidget = nullptr;
    HDRSlider*** m_pppParameterSliders = nullptr;
    QPushButton* m_pExportLRButton = nullptr;
    QPushButton* m_pExportPSButton = nullptr;
    QPushButton* m_pExportPSEButton = nullptr;
    QPushButton* m_pExportCancelButton = nullptr;
    QGroupBox* m_pFusionGroupBox = nullptr;
    GUI::CComboBox* m_pFusionComboBox = nullptr;
    QPushButton* m_pHDRMode1Button = nullptr;
    QPushButton* m_pHDRMode2Button = nullptr;
    _QLabel* m_pFusionMetricLabel = nullptr;
    GUI::CComboBox* m_pFusionMetricComboBox = nullptr;
    QGroupBox* m_pSigmoidGroupBox = nullptr;
    HDRSlider* m_pSigmoidSlider = nullptr;
    _QLabel* m_pSigmoidLabel = nullptr;
    QPushButton* m_pSigmoidDarkButton = nullptr;
    QPushButton* m_pSigmoidOptimalButton = nullptr;
    QPushButton* m_pSigmoidBrightButton = nullptr;
    QLabel* m_pHDRContrastLabel = nullptr;
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    QPushButton* m_pDeGhostOptimizeButton = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QGroupBox* m_pDepthmapGroupBox = nullptr;
    HDRSlider* m_pDepthmapSmoothSlider = nullptr;
    QPushButton* m_pDepthmapInvertButton = nullptr;
    QPushButton* m_pDepthmapSaveButton = nullptr;
    // The way on to the post-processing stage, at the end of the dock.
    QPushButton* m_pPostProcessingButton = nullptr;
    unsigned int m_uiOperatorAmount = 0;

signals:
    void operatorUpdated();
    void operatorUpdatedForced();
    // The user asked for the post-processing stage (the button at the end of the dock).
    void postProcessingRequested();
    // The de-ghosting search has ended and its values are shown and stored.
    void deGhostOptimised();
    // The user's input is held back (while the de-ghosting search runs) or free again.
    void userBlockedChanged(bool blocked);
    // Leaving the document asks to save it, or not (the export's cancel leaves without asking).
    void askForSaveChanged(bool ask);

public slots:
    // Every de-ghosting change is first written into the document settings, the values' one home,
    // which the RAW development window shows as well.
    void CopyDeGhostValuesToRAWDevelopment();
    void deGhostGroupBoxClicked();
    void deGhostLocalCheckBoxClicked();
    void deGhostLocalComboBoxIndexChanged(int index);
    void deGhostPanoramaCheckBoxClicked();
    void deGhostSliderValueChanged();
    void deGhostBlendSliderValueChanged();
    void deghostOptimizeButtonClicked();
    void hdrFusionButtonClicked();
    void fusionMetricComboBoxIndexChanged(int index);
    void fusionComboBoxIndexChanged(int index);
    void comboBoxIndexChanged(int index);

private slots:
    void operatorSelected(int index);
    void parameterSliderValueChanged();
    void depthmapSmoothSliderValueChanged();
    void depthmapInvertButtonClicked();
    void depthmapSaveButtonClicked();
    void sigmoidSliderValueChanged();
    void sigmoidDarkButtonClicked();
    void sigmoidOptimalButtonClicked();
    void sigmoidBrightButtonClicked();
    void bwCheckBoxChanged();
    void itemDoubleClicked(QListWidgetItem* item);
    void listItemEntered(QListWidgetItem* item);
    void smoothingSelected(int index);
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();

private:
    QPointer<CDocument> m_pDocument;

    void updateSmoothingComboBox();
    void ShowFusionMode();
    void NoteHook(const char* name);
    // The de-ghosting controls set silently from the document settings.
    void ShowDeGhostValues();
    void BuildFusionGroup();
    void BuildPresetsGroup();
    void BuildSmoothingGroup();
    void BuildDeGhostGroup();
    void BuildDepthmapGroup();
    void BuildSigmoidGroup();
    void BuildPostProcessingButton();
    // The current method row, or -1 when there is none that the slider table covers.
    int CurrentMethodRow() const;
    HDRSlider* Slider(int row, int position) const;
    bool OnGuiThread() const;
    // The settings as the widgets hold them now (GUI thread only).
    SMergeSettings ReadMergeSettings() const;
    // A question with "Ja"/"Nein"; true for "Ja".
    bool AskYesNo(const QString& title, const QString& text);
    // Mean luminance (0..1) of the host's merged result; 0 without one.
    float MeasureResultLuminance() const;
    // The de-ghosting search's result arrived from the worker.
    void deGhostOptimisationFinished();

    IMergeDockHost* m_pHost = nullptr;
    QFutureWatcher<SRawDevSettings> m_DeGhostWatcher;
    std::unique_ptr<HDRProgressThread> m_pDeGhostProgress;
    bool m_bDeGhostSwitchedPreview = false;
    // From the start until the result is shown (the worker may be done before).
    bool m_bDeGhostSearchRunning = false;
    // While the widgets are set from the record: their own writes wait until the end.
    bool m_bShowingMergeSettings = false;

};

// The one merge dock once its constructor has finished.
extern HDROperatorDockWidget* g_pHDROperatorDockWidget;
