// The gallery of post-processing presets: every factory, add-on and user preset as a tile with a live
// picture, filtered by ten category buttons; a click makes the tile's preset the current one. The dock
// also names, copies, deletes and reorders user presets, keeps its state in projects, imports and
// exports preset files, and opens the gallery page, the combiner and the variants browser.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVarLengthArray>
#include <QVector>

#include <cstdint>
#include <memory>

#include "project/IProject.h"
#include "kit/HDRDockWidget.h"

class CDocument;
class CExposureSeries;
class CRenderBuffers;
class CPostProcessing;
class HDRPresetGroupBox;
class IPresetsDockHost;
class QGridLayout;
class QResizeEvent;
class QScrollArea;
class QShowEvent;

// A category button: its key (matched against a preset's category) and its base caption.
class _QPushButton : public QPushButton
{
public:
    _QPushButton(QWidget* parent, const QString& caption, const QString& category);
    ~_QPushButton() override;

    QString m_sCategory;
    QString m_sCaption;
};

class HDRPresetsDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT
public:
    // Category button indices.
    enum
    {
        eFilterAll = 0,
        eFilterUser = 1,
        eFilterCount = 10
    };
    // Command buttons under the category panel.
    static constexpr int kCommandButtonSize = 22;

    HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~HDRPresetsDockWidget() override;

    void GetInfoText(QString& text) override;
    bool SaveProject(QSettings& settings, const QString& dataFolder) const override;
    bool LoadProject(QSettings& settings, const QString& dataFolder) override;

    // The document whose series the tiles render on and the gallery pictures; null: none. Every tile,
    // present and future, gets it too.
    void setDocument(CDocument* document);
    CDocument* Document() const;

    // The tile at the index; no range check.
    HDRPresetGroupBox* GetPresetGroupBox(unsigned int index) const;
    // The first highlighted tile in gallery order, or null.
    HDRPresetGroupBox* GetSelectedPresetGroupBox() const;
    // Selects a tile from code: applied and highlighted.
    void LabelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void SelectFirstVisiblePreset();
    void ScrollToActivePreset();
    void ScrollToEnd();
    void ReLayout();
    void EnableFilterButtons();
    void UpdateFilterButtonsTexts();
    void UpdateAllMoveButtons();
    // The translated base caption of the checked category button (the last one when several are), or "".
    QString GetActiveCategoryName() const;
    // Creates and appends a tile for a preset file; layout and filter are left alone.
    HDRPresetGroupBox* CreateHDRPresetGroupBox(const QString& path);

    // The post-processing dock's global look settings, passed to every preset.
    void SetAllStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag, int r0,
                             int r1, int r2, int r3);
    void SetAllFilmTypes(int type);
    void SetAllGreyScale(float color, float saturation);
    // Every preset reloaded from its file, its reset button off.
    void ResetAllPresets();
    void SetDynamicStyleSheets();

    // The preview schedule: the selected tile and the main view at once, the others from the timer
    // (two a tick, asked through previewRequested; a tick skips while the document's tile renders
    // are not done, so the gallery never crowds out the tile being edited).
    void CreateAllPreviews(bool bDelayed);
    // CreateAllPreviews(true), of a gallery on screen only when onlyWhenShown.
    void RestartPreviews(bool onlyWhenShown);
    // Stops the timer and waits (at most 2000 ms) for a running step.
    void StopAllPreviews();
    // Stops the timer and blanks every picture.
    void ClearAllPreviews();
    // The shown gallery's timer is running and some tile still waits for its picture.
    bool PreviewsPending() const;
    // Calls of the two schedule operations and of the grey-scale hand-over, which leave no other
    // trace on a gallery without tiles.
    int m_iStopAllPreviewsCalls = 0;
    int m_iCreateAllPreviewsCalls = 0;
    int m_iSetAllGreyScaleCalls = 0;
    int m_iSetAllStructureDataCalls = 0;
    // The last structure hand-over: type, smoothing, four class values, show flag, four colours.
    struct SStructureData
    {
        int type = 0;
        float values[5] = {};
        bool show = false;
        int colours[4] = {};
    } m_LastStructureData;

    // The admission code of a preset file for an import (0 admitted; see importButtonClicked).
    int CheckSettingsImportable(const QString& path) const;

    // A time stamp for a new user preset (a copy or a combination): past every stamp in use, at least
    // the current time.
    uint32_t NewUniqueTimeStamp() const;
    // Whether a user preset tile holds this stamp.
    bool IsUserTimeStampInUse(uint32_t stamp) const;

    // Counts one use of the named feature through the main window, when it keeps statistics.
    void CountPresetUsage(const QString& key);

    // The three places presets are found.
    static QString FactoryPresetFolder();
    static QString UserPresetFolder();
    static QString FactoryPresetFilter();

    IPresetsDockHost* m_pHost = nullptr;

    QWidget* m_pTitleWidget = nullptr;
    QVarLengthArray<_QPushButton*, 256> m_vFilterButtons;
    QStringList m_lFilterButtonTexts;
    QScrollArea* m_pScrollArea = nullptr;
    QGridLayout* m_pGridLayout = nullptr;
    QVector<HDRPresetGroupBox*> m_vPresetGroupBoxes;
    int m_iScrollVerPos = -1;
    int m_iScrollHorPos = -1;
    QString m_sInfoText;
    bool m_bSelectFirstVisible = true;
    QTimer m_PreviewTimer;
    int m_iPreviewsInProgress = 0;
    // The working buffers the tiles' renders share.
    std::shared_ptr<CRenderBuffers> m_pTileBuffers;

    // The five commands under the category panel.
    QWidget* m_pCommandWidget = nullptr;
    QPushButton* m_pImportButton = nullptr;
    QPushButton* m_pExportButton = nullptr;
    QPushButton* m_pGalleryButton = nullptr;
    QPushButton* m_pCombineButton = nullptr;
    QPushButton* m_pBrowserButton = nullptr;

signals:
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
    // The schedule asks for a tile's picture over the series' preview image; whoever renders it sets
    // it on the tile when it is done.
    void previewRequested(HDRPresetGroupBox* pPresetGroupBox);
    void combineClicked();

public slots:
    void resetLabelHighlights();
    void resetCalculatedStates();
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
    void copyPresetClicked(HDRPresetGroupBox* pPresetGroupBox, QString DisplayName);
    void favouritePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void deletePresetClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetUpClicked(HDRPresetGroupBox* pPresetGroupBox);
    void movePresetDownClicked(HDRPresetGroupBox* pPresetGroupBox);
    QString createNewPresetFilePath();
    void createNewPresetFromFilePath(QString FilePath);
    void presetBrowserButtonClicked();
    void galleryButtonClicked();
    void combineButtonClicked();
    void setAllVisibleStates();
    void filterButtonClicked();
    void importButtonClicked();
    void exportButtonClicked();

private slots:
    void createOnePreview();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CExposureSeries* Series() const;
    QPointer<CDocument> m_pDocument;

    void CreateTitleWidget();
    void CreateCommandWidget();
    _QPushButton* CreateCategoryButton(QWidget* parent, const QString& caption, const QString& category,
                                       int height);
    void FindPresets();
    QString DialogStartFolder() const;
    void MovePreset(HDRPresetGroupBox* pPresetGroupBox, int direction);
};

// The one gallery, once the main window has built it.
extern HDRPresetsDockWidget* g_pHDRPresetsDockWidget;
