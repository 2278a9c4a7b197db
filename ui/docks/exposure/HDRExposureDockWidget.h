// The exposure dock: one row per image of the document's bracket (up to 33) under a combo box of
// global weight presets. The rows' requests go to the host window (the dock's parent when it
// implements IExposureDockHost); the dock keeps its preset choice in the project file. It is handed
// the document and follows its series: a made, replaced or released series rebinds the rows.
#pragma once

#include <QMetaObject>
#include <QPointer>

#include "kit/HDRDockWidget.h"
#include "project/IProject.h"

class CDocument;
class CExposureSeries;
class HDRExposureGroupBox;
class IExposureDockHost;
class QGroupBox;
namespace GUI
{
class CComboBox;
}

class HDRExposureDockWidget : public HDRDockWidget, public IProject
{
    Q_OBJECT
public:
    static constexpr int kRows = 33;
    static constexpr int kPresets = 8;

    HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void GetInfoText(QString& text) override;
    bool SaveProject(QSettings& settings, const QString& dataFolder) const override;
    bool LoadProject(QSettings& settings, const QString& dataFolder) override;

    // The document whose series the dock shows; null shows no rows. The rows follow it from now on.
    void setDocument(CDocument* document);

    // After every change of the series: rebinds all rows with the title and the list height, or with
    // refreshOnly only redraws the pictures of the rows that hold an exposure.
    void UpdateDisplay(CExposureSeries* series, bool refreshOnly);
    // No row of the series keeps its extended controls.
    void ClearAllSelectedStates(CExposureSeries* series);
    void ScrollToCenter();
    // Kept for the style change; the rows carry no weight colours.
    void ClearAllWeightColors() {}

    HDRExposureGroupBox* m_pExposureGroupBoxes[kRows] = {};
    // How many rows the last full update bound to exposures.
    int m_iShownRows = 0;
    QGroupBox* m_pPresetGroupBox = nullptr;
    GUI::CComboBox* m_pPresetComboBox = nullptr;

public slots:
    void resetLabelHighlights();
    // A preset chosen by the user: the weights are recomputed and the host merges again.
    void comboBoxIndexChanged(int index);
    // Selects a preset without computing anything; an index outside the list is ignored.
    void ResetPresetToIndex(int idx);
    void selectWeightColor() {}

private:
    // The title bar follows the title text, framed while the dock is highlighted.
    void SetTitleText(const QString& text);

    IExposureDockHost* m_pHost = nullptr;
    QPointer<CDocument> m_pDocument;
    QMetaObject::Connection m_seriesConnection;
};
