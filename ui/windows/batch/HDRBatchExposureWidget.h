// One series row of the batch window: a group box titled with the result's name, up to 33
// thumbnails of the series' images, and a preview of its merge and look. The row owns its series (a
// detached one: it is neither the document's series nor part of a project).
#pragma once

#include <QGroupBox>
#include <QVarLengthArray>
#include <QVector>

#include "series/CExposureSeries.h"
#include "docks/exposure/HDRExposureLabel.h"

class CExposureBatch;
class QAction;
class QContextMenuEvent;
class QMouseEvent;
class QPaintEvent;
struct SBatchPreviewInputs;

// A thumbnail: its picture scaled into the label, fast, centred.
class _HDRExposureLabel : public HDRExposureLabel
{
    Q_OBJECT
public:
    explicit _HDRExposureLabel(QWidget* parent = nullptr) : HDRExposureLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The row's result preview; a double click asks to open the series.
class HDRPreviewLabel : public _HDRExposureLabel
{
    Q_OBJECT
public:
    explicit HDRPreviewLabel(QWidget* parent = nullptr) : _HDRExposureLabel(parent) {}

signals:
    void SigDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class HDRBatchExposureWidget : public QGroupBox
{
    Q_OBJECT
public:
    static constexpr int kThumbnails = 33;

    // inputs: the window's inputs of the previews (merge settings, preset); they outlive the row.
    HDRBatchExposureWidget(int iBrowserMode, const SBatchPreviewInputs* inputs, QWidget* parent = nullptr);
    ~HDRBatchExposureWidget() override;

    bool AddExposureBatch(CExposureBatch* exposure);
    CExposure* RemoveExposureBatch(HDRExposureLabel* label, bool bDelete);
    void RefreshExposureSeries(bool bForce);
    void GenerateFileName();
    void RememberFilePaths();
    void DeleteExposureSeries();
    HDRExposureLabel* FindExposureLabel(HDRExposureLabel* label) const;
    bool ExposureLabelIsChecked(int index) const;
    int NumImages() const;
    // The rebuild step of the thumbnails for a series of n images (0: every image).
    static int RefreshStep(int n);

    // Calculations, with the inputs the window took for this round.
    float CalculateMatch(CExposureBatch* exposure);
    void CalculateHDR();
    void CalculatePreview(bool bRecalcHDR);

    QVarLengthArray<HDRExposureLabel*, 256> m_ExposureLabels;
    QVector<SExposure> m_FilePaths;
    HDRPreviewLabel* m_pPreviewLabel = nullptr;
    CExposureSeries* m_pExposureSeries = nullptr;
    QAction* m_pActionOpenAsProject = nullptr;
    QAction* m_pActionDeactivate = nullptr;
    QAction* m_pActionRemoveSeries = nullptr;
    QAction* m_pActionNewSeries = nullptr;
    QAction* m_pActionCut = nullptr;
    QAction* m_pActionPaste = nullptr;
    QAction* m_pActionRemoveImage = nullptr;
    bool m_bReady = false;
    HDRExposureLabel* m_pContextLabel = nullptr;
    int m_iBrowserMode = 0;
    // Places of a fixed group taken by files that were refused.
    int m_iRefusedPlaces = 0;
    // Thumbnail rebuilds and merges of the display (observed by tests).
    int m_iRebuilds = 0;
    const SBatchPreviewInputs* m_pInputs = nullptr;

signals:
    void openSeriesAsProject();
    void removeSeries();
    void createNewSeries(HDRExposureLabel* label);
    void cutExposure(HDRExposureLabel* label);
    void pasteExposure();
    void removeExposure(HDRExposureLabel* label);

public slots:
    void contextMenuClicked();
    void labelEntered();
    void labelLeft();
    void OnPreviewDoubleClicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
