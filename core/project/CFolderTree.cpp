/*
 * Copies and deletes folder trees by recursion, deciding link or folder before descending. Copy
 * makes two passes per level, first the real subfolders, then files and links, and carries on
 * after a failure. Remove empties a folder before deleting it and gives up at the first failure.
 * Its single-file deletions go through one replaceable function shared by the whole process.
 */
#include "project/CFolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace
{
CFolderTree::FileRemover& FileRemoverSlot()
{
    static CFolderTree::FileRemover remover;
    return remover;
}
} // namespace

void CFolderTree::SetFileRemover(FileRemover remover)
{
    FileRemoverSlot() = std::move(remover);
}

bool CFolderTree::RemoveFile(const QString& path)
{
    // An empty function tests false, so installing one brings back QFile::remove.
    if (const FileRemover& remover = FileRemoverSlot())
        return remover(path);
    return QFile::remove(path);
}

bool CFolderTree::Copy(const QString& source, const QString& destination, bool override)
{
    const QDir from(source);
    // The test for an empty name matters because QDir takes an empty path as the current folder.
    if (source.isEmpty() || !from.exists())
        return false;
    QDir().mkpath(destination);
    bool ok = true;
    // Links are copied as links: following one could copy a tree from outside the folder or loop.
    const QDir::Filters all = QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& entry : from.entryInfoList(QDir::Dirs | all, QDir::Unsorted))
    {
        if (!entry.isDir() || entry.isSymLink())
            continue;
        const QString target = destination + QLatin1Char('/') + entry.fileName();
        QDir().mkpath(target);
        if (!Copy(entry.absoluteFilePath(), target, override))
            ok = false;
    }
    // Folders are listed again to catch links to folders, which the first pass skipped; real
    // folders are dropped below.
    for (const QFileInfo& entry : from.entryInfoList(QDir::Files | QDir::Dirs | all, QDir::Unsorted))
    {
        if (entry.isDir() && !entry.isSymLink())
            continue;
        const QString target =
            destination + QLatin1Char('/') + from.relativeFilePath(entry.absoluteFilePath());
        const QFileInfo existing(target);
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to find
        // that too.
        if ((existing.exists() || existing.isSymLink()) && override)
            QFile::remove(target);
        bool copied = false;
        if (entry.isSymLink())
            copied = !QFileInfo(target).exists() && !QFileInfo(target).isSymLink() &&
                     QFile::link(entry.symLinkTarget(), target);
        // Only a regular file is copied: a FIFO would hold the copy for ever, a device never end.
        else if (entry.isFile())
            copied = QFile::copy(entry.absoluteFilePath(), target);
        if (!copied)
            ok = false;
    }
    return ok;
}

bool CFolderTree::Remove(const QString& dirName)
{
    const QFileInfo info(dirName);
    // A dangling link does not count as missing and is still removed.
    if (dirName.isEmpty() || (!info.exists() && !info.isSymLink()))
        return true;
    // A link to a folder goes as a link; what it points to stays.
    if (info.isSymLink() || !info.isDir())
        return RemoveFile(dirName);
    QDir dir(dirName);
    // Hidden and system entries must be listed too, since one left behind would keep the folder
    // from being deleted.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& entry : entries)
    {
        const bool removed = entry.isDir() && !entry.isSymLink() ? Remove(entry.absoluteFilePath())
                                                                 : RemoveFile(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return dir.rmdir(dirName);
}
