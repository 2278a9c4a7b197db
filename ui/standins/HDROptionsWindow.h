// Stand-in for the options window until it is built: an empty dialog in its place, with the values the
// main window reads at their start values.
#pragma once

#include <QCheckBox>

#include "HDRInfoDialog.h"
#include "StandinContent.h"

class HDROptionsWindow;
inline HDROptionsWindow* g_pOptionsWindow = nullptr;

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDROptionsWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("options_window"));
        setWindowTitle(tr("Einstellungen"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
        m_pToolTipsCheckBox = new QCheckBox(tr("ToolTips Aktivieren"), this);
        m_pToolTipsCheckBox->setChecked(true);
        m_pToolTipsCheckBox->hide();
        m_pResetHDRAlgorithmsCheckBox = new QCheckBox(tr("HDR-Algorithmen zurücksetzen"), this);
        m_pResetHDRAlgorithmsCheckBox->setChecked(true);
        m_pResetHDRAlgorithmsCheckBox->hide();
        m_pAutoUndoBeforeRawCheckBox =
            new QCheckBox(tr("automatischen Undo-Punkt vor der RAW-Entwicklung"), this);
        m_pAutoUndoBeforeRawCheckBox->hide();
        m_sExternalEditorNames[0] = tr("Bildbearbeiter");
        m_sExternalEditorNames[1] = tr("Bildbearbeiter CS6");
        m_sExternalEditorNames[2] = tr("Bildbearbeiter LR4");
        m_sExternalEditorNames[3] = tr("Bildbearbeiter ELE11");
        CreateInfoArea();
        g_pOptionsWindow = this;
    }

    ~HDROptionsWindow() override
    {
        if (g_pOptionsWindow == this)
            g_pOptionsWindow = nullptr;
    }

    // Cleared when shown, set by the apply button.
    bool m_bApplied = false;
    QCheckBox* m_pToolTipsCheckBox = nullptr;
    QCheckBox* m_pResetHDRAlgorithmsCheckBox = nullptr;
    QCheckBox* m_pAutoUndoBeforeRawCheckBox = nullptr;
    // Display names of the external editors 1 to 4.
    QString m_sExternalEditorNames[4];
};
