// Stand-in for the RAW development options window until it is built: an empty dialog in its place.
#pragma once

#include "HDRInfoDialog.h"
#include "StandinContent.h"

class HDRRAWDevelopmentWindow;
inline HDRRAWDevelopmentWindow* g_pRAWDevelopment = nullptr;

class HDRRAWDevelopmentWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRRAWDevelopmentWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setWindowTitle(tr("RAW-Entwicklung"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
        CreateInfoArea();
        g_pRAWDevelopment = this;
    }

    ~HDRRAWDevelopmentWindow() override
    {
        if (g_pRAWDevelopment == this)
            g_pRAWDevelopment = nullptr;
    }
};
