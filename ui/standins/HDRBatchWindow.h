// Stand-in for the batch window until it is built: an empty dialog in its place, bound to the merge
// and presets docks it will work on.
#pragma once

#include <QStringList>
#include <QVector>

#include "CExposureSeries.h"
#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDROperatorDockWidget;
class HDRPresetsDockWidget;

class HDRBatchWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    HDRBatchWindow(QWidget* parent, HDROperatorDockWidget* merge, HDRPresetsDockWidget* presets)
        : HDRInfoDialog(parent), m_pMergeDock(merge), m_pPresetsDock(presets)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("batch_window"));
        setWindowTitle(tr("Stapelverarbeitung"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
        CreateInfoArea();
    }

    // Empty until the window is built; they keep the values only.
    void setWindowMode(int mode) { m_iWindowMode = mode; }
    void setHDRMode(int on) { m_iHDRMode = on; }

    HDROperatorDockWidget* m_pMergeDock;
    HDRPresetsDockWidget* m_pPresetsDock;
    int m_iWindowMode = 0;
    int m_iHDRMode = 0;
    // What the browser hands back after its run: a prepared bracket, else the chosen files. Each
    // opening empties both.
    QVector<SExposure> m_SeriesToOpen;
    QStringList m_SelectedPaths;

protected:
    void showEvent(QShowEvent* event) override
    {
        m_SeriesToOpen.clear();
        m_SelectedPaths.clear();
        HDRInfoDialog::showEvent(event);
    }
};
