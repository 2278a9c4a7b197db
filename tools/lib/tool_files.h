// What the command-line tools check of the files they are given before any of them is read: why an
// input cannot be read (in words for the terminal) and whether an output would land on an input.
#pragma once

#include <QString>
#include <QStringList>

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
} // namespace ToolFiles
