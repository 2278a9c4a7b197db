// "Datei ersetzen?" for every save dialog of the editor. A file dialog's own question rests on its view
// of the folder, which is older than the write: the dialogs do not ask (CDialogAnswerer), the editor
// asks here about the file that stands at the name, and only that file counts as the one the user said
// to replace.
#pragma once

#include <QString>

#include <functional>

#include "runtime/MP_files.h"

class QWidget;

namespace ReplaceQuestion
{
// Whether the chosen name may be written. True when the name is free (*confirmed none: a file then
// takes it only while it is still free), or when it holds a regular file and the user says "Ja"
// (*confirmed is that file, taken as the question is put). False on "Nein", and when the name holds
// what no writer replaces (a link, a folder, a FIFO, ...), which the user is told.
bool Ask(QWidget* parent, const QString& path, MP::SFileId* confirmed);

// A writer that gives its file the name only while the name is free or holds `confirmed`, and sets
// *taken when something else holds it (nothing written then).
using Writer = std::function<bool(MP::SFileId confirmed, bool* taken)>;

// Writes through the writer; a file that took the name meanwhile is asked about (Ask) and the write
// tried again until it is written, refused or the user says no. True when written.
bool Write(QWidget* parent, const QString& path, MP::SFileId confirmed, const Writer& write);

// Ask, then Write.
bool AskAndWrite(QWidget* parent, const QString& path, const Writer& write);
} // namespace ReplaceQuestion
