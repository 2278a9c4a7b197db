// Stand-in for the crop dialog until it is built: an empty dialog in its place.
#pragma once

#include <QVBoxLayout>

#include "kit/GUIOpacityWidgets.h"
#include "mainwindow/SCropData.h"
#include "StandinContent.h"

class CCropWindow : public GUI::CDialog
{
    Q_OBJECT
public:
    enum EMode
    {
        eImage = 0,
        eExposureSeries = 1
    };

    CCropWindow(QWidget* parent, EMode mode) : GUI::CDialog(parent), m_eMode(mode)
    {
        Standin::RequireMainWindow();
        setObjectName(mode == eImage ? QStringLiteral("crop_window") : QStringLiteral("crop_window_es"));
        setWindowTitle(tr("Zuschneiden"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Standin::NotBuiltLabel(this));
    }

    EMode m_eMode;

public:
    // Forgets the crop frame; counts its calls until the window is built.
    void Reset() { ++m_iResetCalls; }
    int m_iResetCalls = 0;

    // Until the window is built it is not shown: it answers with the result tests put in
    // m_NextResult (invalid, as a cancelled window, unless set) and counts its calls.
    SCropResult Show()
    {
        ++m_iShowCalls;
        return m_NextResult;
    }
    SCropResult m_NextResult;
    int m_iShowCalls = 0;
};
