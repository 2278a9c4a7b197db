// The saved dock and tool-bar layout of the main window ("window/state" in "window.ini", the blob of
// QMainWindow::saveState) read through before it is handed to QMainWindow::restoreState. Qt trusts
// the blob: a dock area number outside 0..3 indexes past its table (a crash), a tool-bar line of
// millions of entries or an entry millions of pixels long keeps the window from ever showing. The
// check walks the blob as the widgets wrote it and takes it only when every number is one a window on
// a screen can have and every dock and tool bar it names is one of the window's own.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace WindowStateCheck
{
// The most a saved layout of ours may hold: a window of ten docks and two tool bars stores a few
// hundred bytes; nesting deeper than this, more entries, or extents beyond this are not ours.
constexpr int kMaxBytes = 32 * 1024;
constexpr int kMaxDepth = 8;
constexpr int kMaxItems = 32;
constexpr int kMaxToolBarLines = 16;
constexpr int kMaxExtent = 16384;
// Floating docks may sit on a screen left of or above the primary one.
constexpr int kMaxCoordinate = 65536;

// Why the blob cannot be restored into a window with these docks and tool bars (their object names);
// empty when it can. The text is the user's (translated in the context "HDRMainWindow").
QString Problem(const QByteArray& blob, const QStringList& dockNames, const QStringList& toolBarNames);
} // namespace WindowStateCheck
