// What the command-line tools check of the files they are given before any of them is read: why an
// input cannot be read (in words for the terminal), and whether every output can be written, lands on
// no input and on no other output of the run.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "runtime/MP_files.h"

namespace ToolFiles
{
// Why the input file cannot be read: "not found", "a folder, not a file", "not a regular file",
// "an empty file" or the system's reason; empty when it is a readable regular file with content.
// Links are followed; the name's own bytes are used (names that are no UTF-8 open too).
QString InputProblem(const QString& path);

// The first of files that is the very file path names (the same device and inode, links followed,
// whatever path leads to it); empty when path names no existing file or none of them.
QString SameFileAmong(const QString& path, const QStringList& files);

// The first of files that lies inside folder (links of both resolved); empty when folder does not
// exist or holds none of them.
QString FileInsideFolder(const QString& folder, const QStringList& files);

// Why a check refused or a write failed, in words for the terminal (the system's reason where it gives
// one); empty for Ok.
QString Reason(const MP::SFileCheck& check);

// What a tool writes, as its writer will write it.
enum class EOutput
{
    File,            // a file replaced whole through a temporary beside it; its folder must exist
    FileMadeFolders, // the same, the missing folders on its way made first
    Folder,          // files are put into it; it must exist
    MadeFolder,      // files are put into it; made (with its parents) when missing
    DataFolder,      // a MadeFolder whose content the run rewrites: nothing else of the run lies in it;
                     // reached without a symbolic link
    ProjectFile,     // a file whose save renames its own name: missing or a regular file, no symbolic
                     // link; its folder must exist
    LockFile         // a lock file beside another output: missing or a regular file of its own
};

struct SOutput
{
    QString strOption; // how the user named it: "-o", "--target", ...
    QString strPath;   // the name the writer is handed
    EOutput eKind = EOutput::File;
    // How a failure names it: "cannot write " + strWhat + path ("the project ", "into the folder ").
    QString strWhat;
    // The name as the user gave it, when the writer writes another ("x.pn8" for "x.png").
    QString strShown;
};

// Why the output cannot be written, in words for the terminal (the system's reason where it gives
// one); empty when its writer may go ahead. Nothing is made, opened or written.
QString OutputProblem(const SOutput& output);

// The one line that refuses the run's outputs before anything is read, or empty: an output that is
// one of the inputs (whatever path or link leads to it), an input or another output inside a data
// folder, an output that cannot be written (OutputProblem), or two outputs that would write one file.
QString OutputsRefusal(const QVector<SOutput>& outputs, const QStringList& inputs);
} // namespace ToolFiles
