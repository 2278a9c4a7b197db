// The post-processing dock: reads the operator descriptions (the built-in one, then one per accepted
// add-on) into its catalogue and builds one parameter page per operator, with sliders, blend boxes and
// position, line, curve, colour and geometry pickers, in a page stack.
#pragma once

#include <QColor>
#include <QList>
#include <QListWidgetItem>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <atomic>

#include "CPostProcessing.h"
#include "HDRPostProcessingHDRArea.h"
#include "kit/HDRDockWidget.h"
#include "settings/CDocumentSettings.h"

class QDomDocument;
class QDoubleSpinBox;
class QPushButton;
class QStackedWidget;
class HDRSlider;
class HDRPositionPicker;
class IPostProcessingDockHost;
namespace GUI
{
class CComboBox;
}

class HDRPostProcessingDockWidget;
// The one post-processing dock; set by its constructor.
extern HDRPostProcessingDockWidget* g_pHDRPostProcessingDockWidget;

class HDRPostProcessingDockWidget : public HDRDockWidget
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

    // Turns the accepted operators of one description into catalogue entries and parameter pages.
    void AddToStackedWidgetFromDoc(QDomDocument doc);

    // Whether the catalogue knows the kernel, letter case ignored. Any thread: the list is complete
    // once the constructor returns and never changes afterwards.
    bool IsKernelInWidgetList(const QString& kernel) const;

    void SetInitialUserPath(const QString& path)
    {
        m_sUserPath = path;
        ++m_iSetInitialUserPathCalls;
    }
    // Kept until the dock's project state is built; counts its calls.
    void CollapsiblesFromSettings() { ++m_iCollapsiblesFromSettingsCalls; }
    void CollapsiblesToSettings() { ++m_iCollapsiblesToSettingsCalls; }

    // The preset the dock edits; kept and counted until the binding is built.
    void SetCurrentPostProcessing(CPostProcessing* preset)
    {
        m_pCurrentPostProcessing = preset;
        ++m_iSetCurrentPostProcessingCalls;
    }
    void UpdateRadarLabel(float, float) {}

    // The film type of the selector, its two sliders and its record, written into the document
    // settings, which a run reads from any thread.
    SFilmTypeSettings FilmTypeSettings() const { return DocumentSettings()->FilmType(); }
    void PublishFilmTypeSettings(const SFilmTypeSettings& film) { DocumentSettings()->SetFilmType(film); }

    QString m_sInfoText;
    QString m_sUserPath;
    int m_iSetInitialUserPathCalls = 0;
    int m_iCollapsiblesFromSettingsCalls = 0;
    int m_iCollapsiblesToSettingsCalls = 0;
    int m_iSetCurrentPostProcessingCalls = 0;
    // The HDR-algorithm area, which the merge dock keeps in step; not shown until the dock is laid out.
    HDRPostProcessingHDRArea* m_pHDRArea = nullptr;

    QVarLengthArray<QListWidgetItem*, 256> m_aOperatorListItems;
    QVector<SOperator> m_vOperators;
    QStackedWidget* m_pParameterStackedWidget = nullptr;
    QVarLengthArray<SParameterSet, 256> m_aParameterSets;
    float m_afGeometryBuffer[256] = {};
    CPostProcessing* m_pCurrentPostProcessing = nullptr;
    QStringList m_KernelList, m_TypeList;
    QMap<QString, QList<QListWidgetItem*>> m_TypeItemMap;

signals:
    void updateCurrentPostProcessing();

public slots:
    void parameterValueChanged();
    void opactiySpinBoxValueChanged();
    void layermodeTypBrowserButtonClicked();
    void geometryButtonPressed();
    void textureButtonPressed();

private:
    void AddBuiltInDescription();
    void AddAddonDescriptions();
    // Reads one add-on description file (a plain file name under the add-on folder) into the catalogue.
    void AddAddonDescription(int slot);

    IPostProcessingDockHost* m_pHost = nullptr;
    // Set once the constructor has read every description: the kernel list is then read-only.
    std::atomic<bool> m_bCatalogueComplete{false};
};
