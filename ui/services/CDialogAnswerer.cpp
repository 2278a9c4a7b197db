#include "services/CDialogAnswerer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace
{
CDialogAnswerer::BoxAnswerer g_boxAnswerer;
CDialogAnswerer::FileAnswerer g_fileAnswerer;
} // namespace

int CDialogAnswerer::ExecMessageBox(QMessageBox* box)
{
    if (g_boxAnswerer)
        return g_boxAnswerer(box);
    return box->exec();
}

QString CDialogAnswerer::OpenDialogStart(const QString& folder)
{
    // The dialog takes the last part of a path that is no folder as the file name to open: the start is
    // the nearest folder that exists, so that no name stands in the field.
    if (folder.isEmpty())
        return folder;
    QFileInfo info(folder);
    while (!info.isDir())
    {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return QDir::homePath();
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

QStringList CDialogAnswerer::RunFileDialog(QWidget* parent, const SFileDialogRequest& request)
{
    if (g_fileAnswerer)
        return g_fileAnswerer(request);
    switch (request.eKind)
    {
    case eOpenFile:
    {
        const QString path = QFileDialog::getOpenFileName(parent, request.sCaption, OpenDialogStart(request.sFolder),
                                                          request.sFilter);
        return path.isEmpty() ? QStringList() : QStringList(path);
    }
    case eOpenFiles:
        return QFileDialog::getOpenFileNames(parent, request.sCaption, OpenDialogStart(request.sFolder),
                                             request.sFilter);
    case eSaveFile:
    {
        QString selected = request.sSelectedFilter;
        const QString path =
            QFileDialog::getSaveFileName(parent, request.sCaption, request.sFolder, request.sFilter, &selected);
        if (request.pChosenFilter)
            *request.pChosenFilter = selected;
        return path.isEmpty() ? QStringList() : QStringList(path);
    }
    case eFolder:
    {
        const QString path =
            QFileDialog::getExistingDirectory(parent, request.sCaption, OpenDialogStart(request.sFolder));
        return path.isEmpty() ? QStringList() : QStringList(path);
    }
    }
    return QStringList();
}

void CDialogAnswerer::SetBoxAnswerer(BoxAnswerer answerer)
{
    g_boxAnswerer = std::move(answerer);
}

void CDialogAnswerer::SetFileAnswerer(FileAnswerer answerer)
{
    g_fileAnswerer = std::move(answerer);
}
