// How a message names a file or folder. A name from outside can be of any length (a journal line
// may name a 64 MB one): a message quotes it cut to a readable length, its start and its end (where
// the file's own name is) kept around an ellipsis. Every message box, progress message and console
// line that names a path takes the name from here.
#pragma once

#include <QString>

namespace ShownNames
{
// The longest name quoted whole, in UTF-16 units.
constexpr int kMaxChars = 200;
// Units kept from the start of a longer name; the rest of kMaxChars - 1 comes from its end.
constexpr int kHeadChars = 60;

// A path for a message: native separators, at most kMaxChars units ("…" marks the cut).
QString Path(const QString& path);
// Plain text cut the same way (a name part, an entry of a list file).
QString Cut(const QString& text);
// Path() as the local 8-bit text of a console line.
QByteArray Console(const QString& path);

// While it lives, Path() and Console() tell a path at or below `path` by `shown` instead: a folder
// reached through its descriptor ("/proc/self/fd/N") is named as the user knows it.
class CAlias
{
public:
    CAlias(const QString& path, const QString& shown);
    ~CAlias();
    CAlias(const CAlias&) = delete;
    CAlias& operator=(const CAlias&) = delete;

private:
    QString m_strPath;
};
} // namespace ShownNames
