// Recursive copy and removal of a folder tree, as the undo points' folders need them: hidden entries
// are included, and links are never followed (a link is copied as a link and removed as a link, what
// it points to stays).
#pragma once

#include <QString>

#include <functional>

class CFolderTree
{
public:
    // Copies the tree below source into destination (made when missing). An existing file is replaced
    // only with override; anything not copied (an existing file without override, a FIFO, a device)
    // makes the result false while the rest is still copied. A missing source fails and makes nothing.
    static bool Copy(const QString& source, const QString& destination, bool override);
    // Removes the tree, its folders before its files; stops at the first entry that cannot go. A
    // missing path is removed already.
    static bool Remove(const QString& path);

    // Deletes one file for Remove; tests install one that refuses, since root may delete anything.
    using FileRemover = std::function<bool(const QString& path)>;
    static void SetFileRemover(FileRemover remover);

private:
    static bool RemoveFile(const QString& path);
};
