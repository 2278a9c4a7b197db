// What a command-line tool prints. By default its user reads the tool's own lines (what it wrote, its
// report) and every failure with its reason, in English, the tools' language; the engine's log lines
// (its start-up tables, loading and alignment notes, which the editor keeps in its start-up log) and
// the progress texts come with --verbose. The engine writes its lines to standard output from many
// places: the tool moves the descriptor under them, not the calls.
#pragma once

#include <QStringList>

#include <cstdio>

namespace ToolConsole
{
// Whether the arguments (args[0] is the program) ask for --verbose; what follows "--" is a file name.
bool AsksVerbose(const QStringList& args);

// Sets up a tool's process before the engine starts: the editor's texts the tool passes on (a row's
// failure, a writer's reason) in English, and without verbose the engine's standard output going
// nowhere while the tool's own lines keep the user's standard output.
void Begin(bool verbose);

// The image libraries' own lines on standard error ("TIFFAppendToStrip: Write error ...") go: the tool
// names every failed read or write itself, in one line with the file and the reason. Begin does it
// without verbose.
void QuietImageLibraries();

// The stream of the tool's own lines: the user's standard output (standard output itself before Begin,
// and in the tests that call a tool's body in process).
FILE* Out();

// printf onto Out(), flushed at once (the lines of a long run come as they are printed).
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace ToolConsole
