// The one reader of files from outside and the one writer of every file the program writes, for Qt
// paths, with the reasons in the user's language (the rules: runtime/MP_files.h).
//
// Readers: regular files only, opened without waiting, read no further than their size and the
// caller's limit. Writers: the new content replaces the target whole through a temporary beside it;
// a symbolic link that leads out of the target's folder, a folder, a FIFO, a device or a socket is
// refused with a message and left as it is.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "runtime/MP_files.h"

namespace SafeFiles
{
enum class EFollow
{
    Links,  // a symbolic link to a regular file is read
    NoLinks // the path itself must be a regular file
};

// The name the system is handed for a path: cleaned as Qt's own file classes clean it ("a/b/../c" is
// "a/c" whether or not "a/b" exists), in the file name encoding.
QByteArray Name(const QString& path);

// Why the check refuses, in the user's language; empty for Ok.
QString Reason(const MP::SFileCheck& check);

// ---- reading ----

// The whole file when it is a regular file of at most maxBytes bytes. False otherwise, with the
// reason in *problem (empty when the file is missing).
bool Read(const QString& path, qint64 maxBytes, QByteArray* bytes, QString* problem = nullptr,
          EFollow follow = EFollow::Links);

// A descriptor open for reading on a regular file (the caller closes it), or -1 with the reason in
// *problem (empty when missing); *size is the file's size.
int Open(const QString& path, QString* problem = nullptr, qint64* size = nullptr, EFollow follow = EFollow::Links);

// Empty when the path is missing or a regular file that opens; otherwise why it is no file to read.
// For readers that hand the path on (Qt's settings class, the image library) after this check.
QString ReadRefusal(const QString& path, EFollow follow = EFollow::Links);

// ---- writing ----

// Empty when a writer may replace the path (missing, a regular file, or a link to one in its folder);
// otherwise why not.
QString WriteRefusal(const QString& path);

// The bytes as the path's whole new content. False with the reason in *problem.
bool Write(const QString& path, const QByteArray& bytes, QString* problem = nullptr);

// For writers that make their file themselves: a fresh, empty temporary beside the path's target, and
// the rename of it over the target (a refused or failed rename removes the temporary). Only a writer
// that the user told to replace the file, or that replaces its own file, replaces.
QString ReserveTemporary(const QString& path, QString* problem = nullptr);
bool Replace(const QString& path, const QString& temporary, QString* problem = nullptr);

// For writers that promise a new file and never replace one: the temporary takes the path's name only
// while nothing (no file, folder, link) holds it. False with *taken when the name is taken (the
// temporary stays, for another name), or with the reason in *problem (the temporary removed).
bool CommitNew(const QString& path, const QString& temporary, bool* taken = nullptr, QString* problem = nullptr);
// For writers that replace only the file the user said to replace: the bytes written whole beside
// the path, then given its name only while it is free or holds `confirmed` (MP::ReplaceConfirmed).
// False with *taken when something else holds the name, or a link, a folder or a FIFO (nothing left
// behind), or with the reason in *problem.
bool WriteConfirmed(const QString& path, const QByteArray& bytes, MP::SFileId confirmed, bool* taken = nullptr,
                    QString* problem = nullptr);
// The temporary under the first free name of name(0), name(1), ... name(tries - 1): the path it took,
// or empty with the reason in *problem (the temporary removed).
QString CommitUnderFreeName(const QString& temporary, const std::function<QString(int)>& name, int tries,
                            QString* problem = nullptr);
// The bytes, or a copy of a regular file, as a new file under the first free name of name(0), name(1),
// ... name(tries - 1) (written whole beside it first): the path written, or empty with the reason in
// *problem (nothing left). With tries 1 a taken name is the failure "the file exists".
QString WriteNew(const QByteArray& bytes, const std::function<QString(int)>& name, int tries,
                 QString* problem = nullptr);
QString CopyNew(const QString& source, const std::function<QString(int)>& name, int tries,
                QString* problem = nullptr);
// A new folder under the first free name of name(0), name(1), ...: the path made, or empty with the
// reason in *problem. A folder of that name that stood before is never taken over.
QString MakeFolderUnderFreeName(const std::function<QString(int)>& name, int tries, QString* problem = nullptr);
// The reason given when every name tried was taken.
QString NoFreeNameReason();

// ---- messages ----

// Tells a refusal once per text: a line on standard output (the start-up log while the program
// starts), and the reporter when one is set, else the start's problems for the status line.
void Report(const QString& text);
// The program's window shows what comes after its start; empty to stop.
void SetReporter(std::function<void(const QString&)> reporter);
// Ready-made messages for a file that was not read or not written.
QString NotReadMessage(const QString& path, const QString& reason);
QString NotWrittenMessage(const QString& path, const QString& reason);
} // namespace SafeFiles
