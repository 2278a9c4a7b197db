// The program's own settings files ("options.ini", "window.ini", the version ini, "plugin.ini",
// "rawdev.ini", "language.ini" and the like) come from disks that fill up and copies that break.
// Only regular files are read: a FIFO would block the start, a device never end. Damaged files are
// kept beside the fresh ones as "<name>.bad"; what could not be read or written is reported at the
// start (the start-up log) and once in the main window's status line.
#pragma once

#include <QString>
#include <QStringList>

namespace SettingsFiles
{
// Empty when the path is missing or a regular file (symbolic links followed); otherwise why it
// cannot be used as a settings file.
QString Refusal(const QString& path);

// Moves the entry at path aside to "<path>.bad" (or "<path>.bad.2" and on, so an earlier copy
// stays); the name it got, or empty when it could not be moved.
QString SetAside(const QString& path);

// Copies a damaged file to "<path>.bad" (same naming) and leaves the file itself; the copy's name.
QString KeepCopy(const QString& path);

// Makes every path usable as a settings file: a FIFO, device or socket is set aside (a fresh file
// takes its place when the program writes its settings); a directory stays and is reported as a
// path that cannot be written. Returns one line per path that needed it, naming it and the reason.
QStringList Guard(const QStringList& paths);

// Problems of this start, for the status line: collected by the start, taken once by the window.
void AddStartupProblem(const QString& text);
QStringList TakeStartupProblems();
} // namespace SettingsFiles
