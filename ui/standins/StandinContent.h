// What every stand-in shows until its window is built: one line saying so.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "mainwindow/HDRMainWindow.h"

namespace Standin
{
inline QString NotBuiltText()
{
    return QCoreApplication::translate("Standin", "Dieses Werkzeug ist noch nicht eingebaut.");
}

inline QLabel* NotBuiltLabel(QWidget* parent)
{
    return new QLabel(NotBuiltText(), parent);
}

// Stand-ins are built by the main window only, after it has set its pointer.
inline void RequireMainWindow()
{
    Q_ASSERT(g_pHDRMainWindow);
}
} // namespace Standin
