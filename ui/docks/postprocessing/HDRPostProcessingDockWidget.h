// The post-processing dock: reads the operator descriptions (the built-in one, then one per accepted
// add-on) into its catalogue and builds one parameter page per operator, with sliders, blend boxes and
// position, line, curve, colour and geometry pickers, in a page stack. Bound to the effect stack of the
// preset being rendered, it lists that stack's operators, writes every edit into the stack and asks
// for a new render. The source is split by area: construction (_build), stack binding and editing
// (_stack), catalogue lists and modes (_lists), project state (_project); the look panels live in the
// same class.
#pragma once

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QListWidgetItem>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QPair>
#include <QPointer>
#include <QVarLengthArray>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <functional>

#include "postprocessing/CPostProcessing.h"
#include "project/IProject.h"
#include "kit/HDRDockWidget.h"
#include "settings/CDocumentSettings.h"

class CDocument;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QPaintEvent;
class QPushButton;
class QShowEvent;
class QStackedWidget;
class HDRCollapsible;
class HDRPostProcessListWidget;
class HDRSlider;
class HDRTonemappingListWidget;
class _QListWidget;
class _QLabel;
class HDRPositionPicker;
class IPostProcessingDockHost;
namespace GUI
{
class CComboBox;
class QLineEditExt;
}

class HDRPostProcessingDockWidget;
// The one post-processing dock; set by its constructor.
extern HDRPostProcessingDockWidget* g_pHDRPostProcessingDockWidget;

class HDRPostProcessingDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT
public:
    // The widgets of one operator's page, by kind, each kind in the order of its elements. Plain
    // pointers: the widgets belong to the page.
    struct SParameterSet
    {
        QVarLengthArray<GUI::CComboBox*, 256> m_aBlendModeComboBoxes;
        QVarLengthArray<QDoubleSpinBox*, 256> m_aOpacitySpinBoxes;
        QVarLengthArray<HDRSlider*, 256> m_aSliders;
        QVarLengthArray<QPushButton*, 256> m_aTextureButtons;
        QVarLengthArray<HDRPositionPicker*, 256> m_aPositionPickers;
        QVarLengthArray<HDRPositionPicker*, 256> m_aLinePickers;
        QVarLengthArray<HDRPositionPicker*, 256> m_aColorPickers;
        QVarLengthArray<HDRPositionPicker*, 256> m_aSplinePickers;
        QVarLengthArray<HDRPositionPicker*, 256> m_aGeometryPickers;
        QVarLengthArray<QPushButton*, 256> m_aGeometryEditButtons;
        QVarLengthArray<QPushButton*, 256> m_aGeometryCopyButtons;
        QVarLengthArray<QPushButton*, 256> m_aGeometryPasteButtons;
        QVarLengthArray<QPushButton*, 256> m_aGeometryDeleteButtons;
    };

    // The widget sets of the catalogue's pages, indexed like the catalogue. The catalogue lists every
    // operator from the start; a page gets its widgets the first time its set is asked for or the page
    // comes on show, so that an operator's widgets cost nothing until it is used.
    class CParameterSets
    {
    public:
        explicit CParameterSets(HDRPostProcessingDockWidget* owner) : m_pOwner(owner) {}
        int size() const { return static_cast<int>(m_aSets.size()); }
        bool isEmpty() const { return m_aSets.isEmpty(); }
        // Set i, its page's widgets made first where they are not yet.
        const SParameterSet& operator[](int i) const;
        // Set i as it stands: empty while its page has no widgets yet.
        const SParameterSet& Built(int i) const { return m_aSets[i]; }

    private:
        friend class HDRPostProcessingDockWidget;
        HDRPostProcessingDockWidget* m_pOwner;
        QVarLengthArray<SParameterSet, 256> m_aSets;
    };

    // Background colours of the catalogue items by category (the last one: no category).
    static const QColor s_PPOperatorColors[8];
    // The category names in index order.
    static const char* const s_apszCategories[7];
    // Blend modes of a layer box: text key and id; a null text is a separator.
    struct SBlendEntry
    {
        const char* text;
        int id;
    };
    static const SBlendEntry s_aBlendEntries[38];

    // The built-in description the constructor reads; tests point it elsewhere (empty: the resource).
    static void SetBuiltInDescription(const QString& path);

    HDRPostProcessingDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPostProcessingDockWidget() override;

    void GetInfoText(QString& text) override;

    // The document whose series the pickers draw under their values; null: none. The pickers of
    // pages made later get it as well.
    void setDocument(CDocument* document);

    // Turns the accepted operators of one description into catalogue entries and parameter pages.
    void AddToStackedWidgetFromDoc(QDomDocument doc);
    // Makes the widgets of catalogue page idx if it has none yet.
    void BuildParameterPage(int idx);
    // Makes the widgets of every page (for callers that walk all pages' widgets).
    void BuildAllParameterPages();

    // Whether the catalogue knows the kernel, letter case ignored. Any thread: the list is complete
    // once the constructor returns and never changes afterwards.
    bool IsKernelInWidgetList(const QString& kernel) const;

    // The per-user data folder (ends in a slash).
    void SetInitialUserPath(const QString& path);
    // Read and write "collapsibles.ini" in the user folder: the open state of the look panels'
    // sections (the catalogue sections' state lives in projects).
    void CollapsiblesFromSettings();
    void CollapsiblesToSettings();

    // Binds the effect stack the main window is about to render at full size.
    void SetCurrentPostProcessing(CPostProcessing* preset);

    // Kept for their callers; they have nothing to do.
    void UpdateRadarLabel(float, float) {}
    void ClearRadarLabel() {}
    void ResetRadarLabel() {}
    void OptimizerDataToSettings() {}
    void RememberOptimizerForBatchProcessing() {}
    void RecoverOptimizerForBatchProcessing() {}
    void SetAllOptimizerButtonsActive() {}
    void SetAllOptimizerButtonsInActive() {}

    // Catalogue index of an operator id; 0 when no entry carries it.
    int FindOperatorListItemIdx(unsigned int id) const;
    QListWidgetItem* FindOperatorListItem(unsigned int id) const;
    int FindOperatorListItemIdxByRow(unsigned int row) const;
    // The catalogue index of a stack operator: by id, else by kernel name without regard to case;
    // -1 when neither finds it.
    int FindCatalogueIndex(const SOperator& op) const;

    // The group "PostProcessingDock/": a load restores the sections, the category filters, panorama
    // mode, radius display, grey conversion, the film type with its intensity and graining and the
    // film order, and the editing mode keys when present; the light effect and the structure
    // assistant start from their reset state, the optimiser keeps its own.
    bool SaveProject(QSettings& settings, const QString& dataFolder) const override;
    bool LoadProject(QSettings& settings, const QString& dataFolder) override;
    // What SaveProject writes, in the order it writes it.
    QList<QPair<QString, QVariant>> ProjectValues() const;

    void SetDynamicStyleSheets();
    void ResetAllFilterButtons();
    void SetupDockWidgetByMode();
    void updateListHeader();
    void updateFilterList();
    void Resize();
    static bool caseInsensitiveLessThan(const QString& a, const QString& b);

    // Look panels: what the dock's own operations read and write of them.
    int getStructureType() const;
    void setStructureType(int type);
    void setStructureSliderValues(float smooth, float v1, float v2, float v3, float v4);
    void setTonemappingMultipleButtonStateByMode();
    void setTonemappingMultipleModeByButtonState();
    void SetGreyScaleResetEnabled();
    // Shows the export button of the importing host and, for a filter hand-over, the cancel button.
    void SetExportAreaByImportApplication(const QString& importApplication, const QString& pluginType);

    // Colour toning: the mode (0 none, else the checked preset 1..8) and the three relative values.
    int GetColorTonesMode() const;
    float GetColorTonesAngle() const;
    float GetColorTonesSaturation() const;
    float GetColorTonesIntensity() const;
    // The main toning colour of the current hue angle and its complementary colour; null pointers
    // are skipped.
    void GetColorTonesColors(float* r1, float* g1, float* b1, float* r2, float* g2, float* b2) const;
    // (r, g, b) raised to power + 0.01 and brought to unit length; null pointers are skipped.
    static void SaturateColorTones(float r, float g, float b, float power, float* ro, float* go, float* bo);
    void UpdateColorTonesArea();
    void SetColorTonesSaturationSliderStylesheet();
    // The optimiser's optimum of an aspect (relative 0..1): the slider goes to optimum plus trend, its
    // centre mark to the optimum, the band between both into its groove. Nothing before the panel
    // is built.
    void SetOptimizeDenoiseSliderValueF(float optimal);
    void SetOptimizeGammaSliderValueF(float optimal);
    void SetOptimizeContrastSliderValueF(float optimal);
    void SetOptimizeColorSliderValueF(float optimal);
    void SetOptimizeSharpenSliderValueF(float optimal);
    // A render's measured optima into the five sliders (pass 1's noise reduction, then pass 2's).
    void ShowOptimizerEstimate(const SOptimizerEstimate& estimate);
    // The assistant's state as the renders read it.
    SOptimizerSettings OptimizerSettings() const;
    // The groove's gradient stops for an aspect slider: a light band from the optimum up to a higher
    // value, a darker one from a lower value up to the optimum, a thin mark when both are equal.
    static QString CalcOptimizeSliderStylesheet(float optimal, float value);
    // Grain strength of a film type; 0 for ids without a film type.
    float FilmTypeGrainStrength(int id) const;
    // The id of the combo's current film type; 0 for none or a separator.
    int CurrentFilmTypeId() const;
    // The program folder the film-type file is found beside (empty: the running program's).
    static void SetFilmTypeProgramFolder(const QString& folder);
    static QString FilmTypeFilePath();

    // The film type of the selector, its two sliders and its record, written into the document
    // settings, which a run reads from any thread.
    SFilmTypeSettings FilmTypeSettings() const { return DocumentSettings()->FilmType(); }
    void PublishFilmTypeSettings(const SFilmTypeSettings& film) { DocumentSettings()->SetFilmType(film); }
    // The post-processing modes (film type before or after, light mode, edge protection, panorama,
    // radius display), written into the document settings; every render takes them from there.
    SPostProcessingModes Modes() const { return DocumentSettings()->PostProcessingModes(); }
    void WriteModes(const std::function<void(SPostProcessingModes&)>& change);

    QString m_sInfoText;
    QString m_sUserPath;
    // Calls of the two collapsibles operations.
    int m_iCollapsiblesFromSettingsCalls = 0;
    int m_iCollapsiblesToSettingsCalls = 0;
    QPushButton* m_pExpertModeButton = nullptr;
    QPushButton* m_pFinishModeButton = nullptr;
    QGroupBox* m_pChosenFilterGroupBox = nullptr;
    HDRCollapsible* m_pTonemappingCollapsible = nullptr;
    HDRCollapsible* m_pPostProcessCollapsible = nullptr;
    QHBoxLayout* m_pFilterButtonLayout = nullptr;
    HDRTonemappingListWidget* m_pTonemappingListWidget = nullptr;
    HDRPostProcessListWidget* m_pPostProcessListWidget = nullptr;
    _QListWidget* m_pChosenFilterListWidget = nullptr;
    int m_iMaxChosenFilterRows = 200;
    QCheckBox* m_pPanoramaModeCheckBox = nullptr;
    QPushButton* m_pRadiusDisplayButton = nullptr;
    QPushButton* m_pFilterAllButton = nullptr;
    QPushButton* m_pFilterEnhanceButton = nullptr;
    QPushButton* m_pFilterGeometryButton = nullptr;
    QPushButton* m_pFilterExposureButton = nullptr;
    QPushButton* m_pFilterColorizeButton = nullptr;
    QPushButton* m_pFilterSmoothButton = nullptr;
    QPushButton* m_pFilterArtisticButton = nullptr;
    QPushButton* m_pFilterPanoramaButton = nullptr;
    QPushButton* m_pFilterNoneButton = nullptr;
    QPushButton* m_pStackAllActiveButton = nullptr;
    QPushButton* m_pStackUpToThisButton = nullptr;
    QPushButton* m_pStackOnlyThisButton = nullptr;
    QPushButton* m_pStackAllInactiveButton = nullptr;

    // Look panels. Each is one group box of the dock; the dock's own operations reach the widgets
    // and records below.
    QGroupBox* m_pGreyScaleGroupBox = nullptr;
    QPushButton* m_pGreyScaleResetButton = nullptr;
    HDRSlider* m_pGreyScaleHueSlider = nullptr;
    HDRSlider* m_pGreyScaleIntensitySlider = nullptr;
    // Filter colours white, red, orange, yellow, green, cyan, blue, violet.
    QPushButton* m_apColorFilterButtons[8] = {};
    // HDR algorithm area: fusion mode, metric and merge method, mirrored from the merge dock, which
    // keeps the mode buttons and the metric row in step with its own.
    QGroupBox* m_pHDRAlgorithmGroupBox = nullptr;
    QPushButton* m_pHDRModeDiscreteButton = nullptr;
    QPushButton* m_pHDRModeIntegralButton = nullptr;
    GUI::CComboBox* m_pHDRAlgorithmComboBox = nullptr;
    QPushButton* m_pHDRAlgorithmBrowserButton = nullptr;
    _QLabel* m_pHDRFusionMetricLabel = nullptr;
    GUI::CComboBox* m_pHDRFusionMetricComboBox = nullptr;
    QPushButton* m_pHDRFusionMetricBrowserButton = nullptr;
    _QLabel* m_pHDRAlgorithmLabel = nullptr;
    QGroupBox* m_pFilmTypeGroupBox = nullptr;
    QPushButton* m_pFilmTypeResetButton = nullptr;
    QPushButton* m_pFilmTypeBrowserButton = nullptr;
    GUI::CComboBox* m_pFilmTypeComboBox = nullptr;
    QPushButton* m_pFilmTypePreButton = nullptr;
    QPushButton* m_pFilmTypePostButton = nullptr;
    HDRSlider* m_pFilmTypeIntensitySlider = nullptr;
    HDRSlider* m_pFilmTypeGrainSlider = nullptr;
    // The film types read at start, by id (0: none).
    static constexpr int kFilmTypes = 512;
    static constexpr int kFilmTypeValues = 17;
    struct SFilmType
    {
        float afValues[kFilmTypeValues] = {};
    };
    SFilmType m_aFilmTypes[kFilmTypes];
    QGroupBox* m_pLightEffectGroupBox = nullptr;
    QPushButton* m_apLightEffectButtons[3] = {};
    HDRSlider* m_pEdgeProtectSlider = nullptr;
    QGroupBox* m_pStructureGroupBox = nullptr;
    QPushButton* m_apStructureTypeButtons[11] = {};
    HDRSlider* m_pStructureSmoothSlider = nullptr;
    HDRSlider* m_apStructureValueSliders[4] = {};
    QPushButton* m_pStructureShowButton = nullptr;
    QPushButton* m_pStructureToZeroButton = nullptr;
    QPushButton* m_pStructureToFullButton = nullptr;
    QWidget* m_pStructureSeparatorTop = nullptr;
    QWidget* m_pStructureSeparatorBottom = nullptr;
    // Display colour of each class as 0xRRGGBB.
    int m_aiStructureColors[4] = {0xffffff, 0xffffff, 0xffffff, 0xffffff};
    // Optimisation assistant: per aspect (noise reduction, tonal value, clarity, colour dynamics,
    // sharpness) the "optimal" switch, the slider at optimum plus trend, the optimum and the trends.
    QGroupBox* m_pOptimizerGroupBox = nullptr;
    QPushButton* m_pOptimizeResetButton = nullptr;
    QPushButton* m_pOptimizeAllActiveButton = nullptr;
    QPushButton* m_pOptimizeAllInActiveButton = nullptr;
    QPushButton* m_pOptimizeTypeBrowserButton = nullptr;
    GUI::CComboBox* m_pOptimizeTypeComboBox = nullptr;
    HDRSlider* m_pOptimizeOpacitySlider = nullptr;
    struct SOptimizeAspect
    {
        QPushButton* pButton = nullptr; // checked: the aspect is optimised
        HDRSlider* pSlider = nullptr;   // 0..100, read as 0..1
        float fOptimal = 0.5f;          // set by the aspect's setter
        float fTrend = 0.0f;            // slider value minus optimum
        float fStoredTrend = 0.0f;      // what the "optimal" switch returns the trend to
    };
    enum EOptimizeAspect
    {
        eOptimizeDenoise,
        eOptimizeGamma,
        eOptimizeContrast,
        eOptimizeColor,
        eOptimizeSharpen,
        kOptimizeAspects
    };
    SOptimizeAspect m_aOptimizeAspects[kOptimizeAspects];
    QGroupBox* m_pColorTonesGroupBox = nullptr;
    QPushButton* m_pColorTonesResetButton = nullptr;
    QPushButton* m_apColorTonesButtons[8] = {};
    HDRSlider* m_pColorTonesIntensitySlider = nullptr;
    HDRSlider* m_pColorTonesSaturationSlider = nullptr;
    HDRSlider* m_pColorTonesAngleSlider = nullptr;
    QGroupBox* m_pStencilGroupBox = nullptr;
    QPushButton* m_pStencilOpenButton = nullptr;
    QPushButton* m_pStencilViewButton = nullptr;
    // The web animation area: built, never shown (the editor writes no web animations).
    QGroupBox* m_pWebAnimGroupBox = nullptr;
    // The look panels that expert mode shows, each folded into a section of its own (grey conversion,
    // film type, light effect, structure, optimiser, retouch); their open states live in
    // "collapsibles.ini".
    static constexpr int kLookSections = 6;
    HDRCollapsible* m_apLookCollapsibles[kLookSections] = {};
    QGroupBox* LookPanel(int section) const;
    QPushButton* m_pExportLRButton = nullptr;
    QPushButton* m_pExportPSButton = nullptr;
    QPushButton* m_pExportPSEButton = nullptr;
    QPushButton* m_pExportCancelButton = nullptr;
    GUI::QLineEditExt* m_pWebAnimAuthorLineEdit = nullptr;
    GUI::QLineEditExt* m_pWebAnimTitleLineEdit = nullptr;
    HDRSlider* m_pWebAnimQualitySlider = nullptr;
    QPushButton* m_pWebAnimSaveButton = nullptr;
    float m_afStructureRecoverValues[11][4] = {};

    QVarLengthArray<QListWidgetItem*, 256> m_aOperatorListItems;
    QVector<SOperator> m_vOperators;
    QVarLengthArray<bool, 256> m_abActiveStates;
    QStackedWidget* m_pParameterStackedWidget = nullptr;
    CParameterSets m_aParameterSets{this};
    float m_afGeometryBuffer[256] = {};
    CPostProcessing* m_pCurrentPostProcessing = nullptr;
    QStringList m_KernelList, m_TypeList;
    QMap<QString, QList<QListWidgetItem*>> m_TypeItemMap;

signals:
    void updateCurrentPostProcessing();
    // Leaving the document asks to save it, or not (the export's cancel leaves without asking).
    void askForSaveChanged(bool ask);
    // The presets gallery stops its tile renders before a change of the look every tile shares, and
    // starts them again afterwards (onlyWhenShown: only a gallery on screen).
    void galleryStopRequested();
    void galleryRestartRequested(bool onlyWhenShown);
    // The look every tile shares: the structure detection, the film type and the grey scale.
    void tileStructureChanged(int type, float smoothing, float v1, float v2, float v3, float v4, bool show,
                              int colour0, int colour1, int colour2, int colour3);
    void tileFilmTypeChanged(int id);
    void tileGreyScaleChanged(float hue, float intensity);
    // The retouch switch beside "Korrekturfenster Öffnen" was set (by a click, or on after the stencil
    // painter ran): the stencils apply to the result while it is on.
    void stencilSwitchChanged(bool on);

public slots:
    void parameterValueChanged();
    void opactiySpinBoxValueChanged();
    void layermodeTypBrowserButtonClicked();
    void hdrFusionButtonClicked();
    void hdrFusionMetricComboBoxIndexChanged(int index);
    void HDRAlgorithmComboBoxIndexChanged(int index);
    void HDRFusionMetricBrowserButtonClicked();
    void HDRAlgorithmBrowserButtonClicked();
    void filmTypIndexChanged();
    void handleFilmTypIndexChanged();
    void filmTypResetButtonClicked();
    void filmTypPreButtonClicked();
    void filmTypPostButtonClicked();
    void SetFilmTypPrePost();
    void filmTypIntensitySliderChanged();
    void filmTypGrainingSliderChanged();
    void filmTypeTypBrowserButtonClicked();
    void geometryButtonPressed();
    void textureButtonPressed();
    QListWidgetItem* addOperator(QListWidgetItem* pListWidgetItem, bool bSelect = true);
    void selectOperator(int row);
    void resetOperator(QListWidgetItem* pListWidgetItem);
    void operatorItemChanged(QListWidgetItem* pListWidgetItem);
    void choosenFilterButtonClicked();
    void filterButtonClicked();
    void listItemEntered(QListWidgetItem* item);
    void modeButtonClicked();
    void radiusDisplayClicked();
    void panoramaModeClicked();
    // Catalogue and stack list requests that change nothing: operators are not added, copied or
    // removed here.
    QListWidgetItem* addNewOperator(QListWidgetItem*) { return nullptr; }
    QListWidgetItem* copyOperator(QListWidgetItem*) { return nullptr; }
    void removeOperator(QListWidgetItem*) {}
    void GreyScaleChanged();
    void farbfilterButtonClicked();
    void tonemappingMultipleButtonClicked();
    void tonemappingEdgeProtectSliderClicked();
    void colortonesButtonClicked();
    void ColorTonesChanged();
    void optimizeDenoiseButtonClicked();
    void optimizeGammaButtonClicked();
    void optimizeContrastButtonClicked();
    void optimizeColorButtonClicked();
    void optimizeSharpenButtonClicked();
    void optimizeDenoiseSliderChanged();
    void optimizeGammaSliderChanged();
    void optimizeContrastSliderChanged();
    void optimizeColorSliderChanged();
    void optimizeSharpenSliderChanged();
    void optimizeOpacitySliderChanged();
    void optimizeTypComboBoxChanged(int index);
    void optimizeAllActiveButtonClicked();
    void optimizeAllInActiveButtonClicked();
    void optimizeResetButtonClicked();
    void optimizeTypBrowserButtonClicked();
    void structureTypButtonClicked();
    void structureSliderChanged();
    void structureTypToZeroButtonClicked();
    void structureTypToFullButtonClicked();
    void exportLRButtonClicked();
    void exportPSButtonClicked();
    void exportPSEButtonClicked();
    void exportCancelButtonClicked();
    void stencilOpenButtonClicked();
    void stencilActiveButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void InitializeEditingMode();
    void InitializeExportArea();
    void InitializeHDRAlgorithmArea();
    // The HDR area shows the merge record; its widgets write it.
    void ShowMergeSettings(const SMergeSettings& merge);
    void WriteMergeSettings(const std::function<void(SMergeSettings&)>& change);
    void SelectMergeMethod(int index);
    void InitializeTonemappingPostprocessList(QWidget* parent);
    void InitializeGreyConversion();
    void InitializeFilmtypes();
    void InitializeMultipleTonemapping();
    void InitializeStructureDetection();
    void InitializeOptimizerArea();
    void InitializeColorTones();
    void InitializeStencilPainter();
    void InitializeWebAnimArea();
    void InitializeFilterStack(QWidget* parent);
    // Puts each look panel into a collapsed section in the panel's place.
    void FoldLookPanels();
    // After a look change: gallery stopped, both change flags of the current stack set, the current
    // result rendered, the gallery restarted.
    void RefreshAfterLookChange();
    // The structure panel's type, sliders, show flag and colours to every gallery tile.
    void HandOnStructureData(int type);
    void AddEffectsToListWidgets();
    void removeFilterButtonMargins();
    // Loads operator row's values into the widgets of parameter set idx.
    void LoadParameters(int row, int idx);
    // The six category buttons in category order 1..6.
    QPushButton* CategoryButton(int category) const;
    // A question with "Ja" and "Nein"; true for "Ja".
    bool AskYesNo(const QString& title, const QString& text);
    // Picked up by the main window (highlighting the dock).
    void ConnectHighlight(QPushButton* button);

    void AddBuiltInDescription();
    void AddAddonDescriptions();
    // Reads one add-on description file (a plain file name under the add-on folder) into the catalogue.
    void AddAddonDescription(int slot);

    // One variant browser run over a list of n entries, s current (see _hdrarea.cpp).
    struct SVariantBrowser
    {
        int n = 0;
        int s = 0;
        std::function<QString(int)> name;
        std::function<bool(int)> skip;
        // Runs once preview mode is on, before the first entry.
        std::function<void()> afterPreviewOn;
        std::function<void(int)> applyEntry;
        std::function<void(int)> applyChoice;
        std::function<void()> render;
        bool restartGallery = true;
        bool methodTrace = false;
        bool timeTrace = false;
    };
    void RunVariantBrowser(const SVariantBrowser& run);
    // Both change flags of the current stack, then a render.
    void ChangeNotice();
    // The merge again, and the merge dock's method handed to the series.
    void MergeAgain();
    void HandOverToSeries();
    // Film types: the file into the combo and the table; the snapshot from the panel; the refresh.
    void ReadFilmTypes();
    // The film panel from a project: the entry (key "FilmTyp", the list's index as saved), its
    // intensity and graining; see LoadProject.
    void FilmTypeFromProject(const QSettings& settings);
    void PublishFilmTypeFromPanel();
    void FilmTypeRefresh();
    // Optimiser: an aspect's setter, slider move and switch click.
    void SetOptimizeSliderValueF(int aspect, float optimal);
    void OptimizeSliderChanged(int aspect);
    void OptimizeButtonClicked(int aspect);
    void SwitchAllOptimizeAspects(bool on);
    // The assistant's state into the current stack, then the change notice.
    void OptimizerChanged();

    IPostProcessingDockHost* m_pHost = nullptr;
    // Set once the constructor has read every description: the kernel list is then read-only.
    std::atomic<bool> m_bCatalogueComplete{false};
    // Per catalogue page, the description element its widgets are still to be made from (null once
    // made), and the descriptions those elements belong to.
    QVector<QDomElement> m_vPendingPageElements;
    QList<QDomDocument> m_lPageDescriptions;
    // Gives the pages' blend boxes their small font when they first show.
    QObject* m_pSmallFontOnShow = nullptr;
    // While a page's widgets are made, their start values are no edits.
    bool m_bBuildingParameterPage = false;
    // A geometry was copied: the paste buttons of every page, also of pages made later, are enabled.
    bool m_bGeometryCopied = false;
    // A stack was bound: pages made later get its pickers' binding as well.
    bool m_bPickersBound = false;
    QPointer<CDocument> m_pDocument;
};
