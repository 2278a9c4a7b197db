// Stand-in for the RAW adjustment window until it is built: an empty dialog in its place.
#pragma once

class CShortcutHelper;

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "StandinContent.h"

class CRawModule;
inline CRawModule* g_pRawModule = nullptr;

class CRawModule : public GUI::CDialog
{
    Q_OBJECT
public:
    // Empty until the window is built: it selects its own category then. Counts its calls.
    void CreateShortcuts(CShortcutHelper*) { ++m_iCreateShortcutsCalls; }
    int m_iCreateShortcutsCalls = 0;
    explicit CRawModule(QWidget* parent) : GUI::CDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("raw_adjust_window"));
        setWindowTitle(tr("Raw Adjust Window"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
        g_pRawModule = this;
    }

    ~CRawModule() override
    {
        if (g_pRawModule == this)
            g_pRawModule = nullptr;
    }
};
