// Stand-in for the presets dock until it is built: a dock with one line in its place.
#pragma once

#include <QVector>

#include "kit/HDRDockWidget.h"
#include "HDRPresetGroupBox.h"
#include "StandinContent.h"

class HDRPresetsDockWidget;
inline HDRPresetsDockWidget* g_pHDRPresetsDockWidget = nullptr;

class HDRPresetsDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRPresetsDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pPresetsDockWidget"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        g_pHDRPresetsDockWidget = this;
    }

    ~HDRPresetsDockWidget() override
    {
        if (g_pHDRPresetsDockWidget == this)
            g_pHDRPresetsDockWidget = nullptr;
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }
    // Empty until the dock is built; they count their calls.
    void StopAllPreviews() { ++m_iStopAllPreviewsCalls; }
    void CreateAllPreviews(bool) { ++m_iCreateAllPreviewsCalls; }
    // The tiles tests hand the dock, the selected one, and the states the main window resets.
    HDRPresetGroupBox* GetSelectedPresetGroupBox() const { return m_pSelectedTile; }
    void resetCalculatedStates()
    {
        for (HDRPresetGroupBox* tile : m_vecTiles)
            tile->m_bCalculated = false;
        ++m_iResetCalculatedStatesCalls;
    }
    void resetLabelHighlights() { ++m_iResetLabelHighlightsCalls; }
    QVector<HDRPresetGroupBox*> m_vecTiles;
    HDRPresetGroupBox* m_pSelectedTile = nullptr;
    int m_iResetCalculatedStatesCalls = 0;
    int m_iResetLabelHighlightsCalls = 0;
    int m_iStopAllPreviewsCalls = 0;
    int m_iCreateAllPreviewsCalls = 0;

signals:
    void combineClicked();
};
