// The options window: three tabs ("Programm", "Export", "Automatiken") and two pages that are built but
// never shown (calculation, file format). It edits the program's options: it writes the options record
// (settings/CAppOptions.h) and the document settings' save options and gamma view when options.ini is
// read and on every change of a control, and stores options.ini on apply. Everybody reads the records;
// the readers below are the record's values under the window's former names.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "kit/dialogs/HDRInfoDialog.h"
#include "host/IHostServices.h"
#include "settings/SFileFormatOptions.h"
#include "services/COptionAnswers.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class HDRSlider;
namespace GUI
{
class CComboBox;
class QLineEditExt;
} // namespace GUI

class HDROptionsWindow;
inline HDROptionsWindow* g_pOptionsWindow = nullptr;

class HDROptionsWindow : public HDRInfoDialog, public IOptionAnswers
{
    Q_OBJECT
public:
    enum EPaths
    {
        ePathProject = 0,
        ePathSeries,
        ePathSingle,
        ePathResults,
        ePathPresets,
        ePathCount
    };
    enum EExternals
    {
        eExternalEditor = 0,
        eExternalEditorCS6,
        eExternalEditorLR4,
        eExternalEditorELE11,
        eExternalCount
    };

    explicit HDROptionsWindow(QWidget* parent);
    ~HDROptionsWindow() override;

    // "options.ini" in the per-user data folder.
    static QString OptionsFilePath();

    // Reading and writing the store.
    void FromSettings();
    void defaultClickedSelective(bool bProgram, bool bExport, bool bCalculation, bool bFileFormat,
                                 bool bAutomatics);
    bool IsApplied() const { return m_bApplied; }
    void CloseControlled();
    void FromLocale();

    // Readers (any thread): the options record's values.
    QString GetPath(EPaths kind) const;
    QString GetExternal(EExternals slot) const;
    void SetExternalCheckboxByIndex(unsigned int index);
    unsigned int GetExternalIndex() const;
    int GetExportFormatIndex() const;
    bool IsUseOriginalPath() const;
    QString GetExportPrefix() const;
    QString GetExportSuffix() const;
    bool IsHDRGammaViewOn() const;
    bool IsToolTipsOn() const;
    int GetUndoMaxAmountIndex() const;
    double GetUndoSafetyGB() const;
    bool IsResetHDRAlgorithmOn() const;
    bool IsSafetyQuestionOn() const override;
    // "automatischen Undo-Punkt vor der Sensorfehlerkorrektur".
    bool IsAutoUndoStencilOn() const override;

    // Luminance weights: the sliders' fractions to the engine (any thread, from the published copy).
    void SetLuminanceRGBBySliderValues();
    void SetLuminanceRGBSliderValues(float r, float g, float b);

    // Option members.
    GUI::QLineEditExt* m_pPathLineEdit[ePathCount] = {};
    QLabel* m_pPathLabel[ePathCount] = {};
    QPushButton* m_pPathButton[ePathCount] = {};
    QCheckBox* m_pUseOriginalPathCheckBox = nullptr;
    QLabel* m_pExportFormatLabel = nullptr;
    GUI::CComboBox* m_pExportFormatComboBox = nullptr;
    QString m_sExternalName[eExternalCount];
    QCheckBox* m_pExternalCheckBox[eExternalCount] = {};
    GUI::QLineEditExt* m_pExternalLineEdit[eExternalCount] = {};
    QPushButton* m_pExternalButton[eExternalCount] = {};
    QLabel* m_pPrefixLabel = nullptr;
    QLabel* m_pSuffixLabel = nullptr;
    GUI::QLineEditExt* m_pPrefixLineEdit = nullptr;
    GUI::QLineEditExt* m_pSuffixLineEdit = nullptr;
    QLabel* m_pFileNameExampleLabel = nullptr;
    QDoubleSpinBox* m_pHDRGammaSpinBox = nullptr;
    QCheckBox* m_pHDRGammaViewCheckBox = nullptr;
    QLabel* m_pLanguageLabel = nullptr;
    GUI::CComboBox* m_pLanguageComboBox = nullptr;
    QLabel* m_pLanguageRestartLabel = nullptr;
    QCheckBox* m_pOpenCLCheckBox = nullptr;
    HDRSlider* m_pCompressionSlider = nullptr;
    // Shows that projects keep no undo points: always off and disabled. The stored
    // "compression/undosave" is kept beside it, read and written back as it stands.
    QCheckBox* m_pUndoSaveCheckBox = nullptr;
    bool m_bUndoSaveStored = true;
    GUI::CComboBox* m_pUndoMaxAmount = nullptr;
    QDoubleSpinBox* m_pUndoSafetySpinBox = nullptr;
    QDoubleSpinBox* m_pPreviewSizeSpinBox = nullptr;
    QPushButton* m_pPreviewOneToOneButton = nullptr;
    QPushButton* m_pPreviewFastButton = nullptr;
    QCheckBox* m_pToolTipsCheckBox = nullptr;

    // Calculation page.
    HDRSlider* m_pQualitySlider = nullptr;
    HDRSlider* m_pSuperquadricSlider = nullptr;
    QLabel* m_pQualityLabel = nullptr;
    QPushButton* m_pSampleRateButtons[6] = {};
    QLabel* m_pBlurModeLabel = nullptr;
    GUI::CComboBox* m_pBlurModeComboBox = nullptr;
    HDRSlider* m_pOptimizeSlider = nullptr;
    QLabel* m_pOptimizeLabel = nullptr;
    HDRSlider* m_pTM3dRSlider = nullptr;
    QLabel* m_pLuminancePresetsLabel = nullptr;
    GUI::CComboBox* m_pLuminancePresetsComboBox = nullptr;
    HDRSlider* m_pLuminanceRSlider = nullptr;
    HDRSlider* m_pLuminanceGSlider = nullptr;
    HDRSlider* m_pLuminanceBSlider = nullptr;
    QLabel* m_pLuminanceColorLabel = nullptr;
    QLabel* m_pLuminanceArrowLabel = nullptr;
    QLabel* m_pLuminanceGrayLabel = nullptr;
    std::vector<uint32_t> m_pColorCircleBuffer; // the colour wheel, painted once
    // What the previews were last painted with.
    float m_fQualityKernelExponent = 0.0f;
    float m_fOptimizeExponent = 0.0f;
    int m_iColorCirclePaints = 0;

    // File-format page.
    HDRSlider* m_pJpegQualitySlider = nullptr;
    QCheckBox* m_pJpegOptimizeCheckBox = nullptr;
    QCheckBox* m_pJpegProgressiveCheckBox = nullptr;
    QLabel* m_pTiffCompressionLabel = nullptr;
    GUI::CComboBox* m_pTiffCompressionComboBox = nullptr;
    QLabel* m_pPngCompressionLabel = nullptr;
    GUI::CComboBox* m_pPngCompressionComboBox = nullptr;
    QCheckBox* m_pPngInterlacedCheckBox = nullptr;

    // Automatics page.
    QLabel* m_pAutoFirstImageLabel = nullptr;
    GUI::CComboBox* m_pAutoFirstImageComboBox = nullptr;
    QCheckBox* m_pResetHDRAlgorithmCheckBox = nullptr;
    QCheckBox* m_pAutoSafeBoxCheckBox = nullptr;
    QCheckBox* m_pAutoUndoRAWCheckBox = nullptr;
    QCheckBox* m_pAutoUndoHDRpaintCheckBox = nullptr;
    QCheckBox* m_pAutoUndoStencilCheckBox = nullptr;
    QCheckBox* m_pAutoUndoSelectivePaintCheckBox = nullptr;
    QCheckBox* m_pAutoRawDevOnImportCheckBox = nullptr;

    // Names the main window used before this window existed.
    QCheckBox*& m_pResetHDRAlgorithmsCheckBox = m_pResetHDRAlgorithmCheckBox;
    QCheckBox*& m_pAutoUndoBeforeRawCheckBox = m_pAutoUndoRAWCheckBox;
    QString (&m_sExternalEditorNames)[eExternalCount] = m_sExternalName;

    // Frame.
    QWidget* m_pProgramPage = nullptr;
    QWidget* m_pExportPage = nullptr;
    QWidget* m_pCalcPage = nullptr;
    QWidget* m_pFileFormatPage = nullptr;
    QWidget* m_pAutomaticsPage = nullptr;
    QTabWidget* m_pTabWidget = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pOKButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    // Set by every apply, cleared when the window is shown.
    bool m_bApplied = false;

public slots:
    void selectPathClicked();
    void selectExternalCheckboxClicked();
    void selectExternalClicked();
    void defaultClicked();
    void confirmClicked();
    void cancelClicked();
    void applyClicked();
    void CompressionLevelChanged();
    void UndoSaveChanged();
    void previewSizeClicked();
    void sampleRateClicked();
    void qualityChanged();
    void optimizeChanged();
    void TM3dChanged();
    void luminancePresetSelected();
    void luminanceSliderUpdated();
    void luminanceUpdated();
    void tabChanged(int index);
    void anythingChanged();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Tip(const char* key) const;
    QString Tr(const char* text) const;
    QGroupBox* NewGroup(QWidget* page, const QString& title);
    QLabel* NewPreviewLabel(QWidget* parent, int width, int height, const char* tipKey);
    void BuildProgramPage();
    void BuildExportPage();
    void BuildCalcPage();
    void BuildFileFormatPage();
    void BuildAutomaticsPage();
    void ShowNotice(const QString& text);
    // Shows the prefix, suffix and example rows with the original-path box, cleans the name parts and
    // writes the example.
    void UpdateExportRows();
    void ShowPixmap(QLabel* label, const uint32_t* buffer, int width, int height);
    // Writes the controls' values into the options record and the document settings; GUI thread.
    void PublishValues();
    // The editor slot whose box is checked (the first when none is).
    unsigned int CheckedExternalIndex() const;
    void AssertGuiThread() const;

    QString m_sPreviousInfoText;
    bool m_bInfoTextRemembered = false;
};
