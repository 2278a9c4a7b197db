// Stand-in for the welcome window until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRWelcomeWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    HDRWelcomeWindow(const QString& text, const QString& userDataPath, bool showAlways, QWidget* parent)
        : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pWelcomeWindow"));
        setWindowTitle(tr("Willkommen"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
        m_sText = text;
        m_sUserDataPath = userDataPath;
        m_bShowAlways = showAlways;
    }

    // Empty until the window is built; counts its calls.
    void Reset() { ++m_iResetCalls; }

    int m_iResetCalls = 0;
    QString m_sText;
    QString m_sUserDataPath;
    bool m_bShowAlways = true;
};
