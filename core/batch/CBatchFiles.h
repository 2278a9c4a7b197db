// What the batch window needs of files, without a window: the output formats it offers, the image
// files it finds in a folder and in which order, how a file is decoded for a batch row (header checked
// before any pixel is decoded), where a result may be written and how it is written so that a failed
// save leaves any older file of that name as it was.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

#include <FreeImage.h>

namespace BatchFiles
{
// One entry of the output format list: the shown text (untranslated; the batch window translates it
// in its own context) and the extension that tells the writers the type and depth.
struct SOutputFormat
{
    const char* pText;
    const char* pExtension;
};

// The list for an HDR mode: all nine formats for the tone-mapped result (mode 0), the four
// floating-point ones for the 32-bit result (any other mode).
QVector<SOutputFormat> OutputFormats(int hdrMode);

// The extensions a scan accepts, lower case, in the order they are tested.
const QStringList& ImageExtensions();
// Whether the path ends, in any letter case, with one of them.
bool HasImageExtension(const QString& path);

// Sort predicate: true when b's lower-case form sorts before a's, so a sort orders descending
// without regard to case.
bool caseInsensitiveGreaterThan(const QString& a, const QString& b);

// The image files of a folder, in load order: files only (sub-folders' files when recursive), sorted
// descending without regard to case, with an accepted extension and, when the filter is not empty,
// the filter in the file name (any letter case). Empty for a folder that is relative or missing.
// Names that are not valid UTF-8 cannot be handed on as text: such files (and, when recursive,
// sub-folders, named with a "/" at their end) are left out and listed in *unreadable (optional), in
// scan order, their undecodable bytes shown as U+FFFD.
QStringList ScanFolder(const QString& folder, bool recursive, const QString& filter = QString(),
                       QStringList* unreadable = nullptr);

// The smallest side a batch row takes.
constexpr unsigned kMinSide = 500;

// Decodes one file for a batch row: the format from the content, else from the name; the header is
// read first, and a file the guard refuses or whose declared size is below kMinSide on a side is
// never decoded. JPEG decodes in fast mode, RAW files give their embedded preview; the result is
// turned upright by its EXIF orientation. Null with *reason (optional) in the user's words when the
// file is refused. Any thread.
FIBITMAP* DecodeForBatch(const QString& path, QString* reason = nullptr);

// A row's title as a file name: separators, control characters and a leading dot become "_", so the
// name stays inside the folder it is put in; an empty title becomes "_".
QString SafeFileStem(const QString& title);
// The name a writer gives a file of this extension (".tif32" is written as ".tif").
QString WrittenExtension(const QString& extension);
// The path of a result: folder + "/" + safe stem + written extension. With findFree, while a file of
// that path exists, folder + stem + "_N" + extension with N = 0, 1, ... (at most 100000 tries; then the
// last one tried).
QString TargetPath(const QString& folder, const QString& title, const QString& extension, bool findFree);

// Writes a file through write(), which is handed a temporary path in the same folder with the same
// extension; only when write() reports success is the temporary file moved over path. On failure the
// temporary file is removed and a file that stood at path is untouched. True when path now holds the
// new file. The temporary's name says which process on which machine writes it:
// ".halvero-batch-HOST-PID-XXXXXX.ext" (HOST-PID as MP::WriterTag gives it).
bool WriteReplacing(const QString& path, const std::function<bool(const QString& temporaryPath)>& write);

// Writes a result through write() as WriteReplacing does, then gives it the first name of TargetPath's
// sequence that is free at that moment: the name is taken without replacing, so a file that another
// writer (another run into the folder, a save of the editor) put there meanwhile is passed over and
// kept. The path written, or empty when nothing was written (nothing is left then); *problem
// (optional) then says why the written result took no name (empty when the write itself failed).
QString WriteUnderFreeName(const QString& folder, const QString& title, const QString& extension,
                           const std::function<bool(const QString& temporaryPath)>& write,
                           QString* problem = nullptr);

// Removes what a killed run left in the folder: the hidden temporaries WriteReplacing names, and the
// writers' own temporaries beside them ("." + that name + ".part...") or of any other name
// (MP::RemoveStaleTemporariesInFolder), made on this machine by a process that has gone. A temporary
// that is locked or whose process may run, another machine's, or any other file stays. Regular files
// only, in the folder itself. Returns the number removed.
int RemoveStaleTemporaries(const QString& folder);
} // namespace BatchFiles
