#include "services/CDialogAnswerer.h"

#include <QFileDialog>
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

QStringList CDialogAnswerer::RunFileDialog(QWidget* parent, const SFileDialogRequest& request)
{
    if (g_fileAnswerer)
        return g_fileAnswerer(request);
    switch (request.eKind)
    {
    case eOpenFile:
    {
        const QString path =
            QFileDialog::getOpenFileName(parent, request.sCaption, request.sFolder, request.sFilter);
        return path.isEmpty() ? QStringList() : QStringList(path);
    }
    case eOpenFiles:
        return QFileDialog::getOpenFileNames(parent, request.sCaption, request.sFolder, request.sFilter);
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
        const QString path = QFileDialog::getExistingDirectory(parent, request.sCaption, request.sFolder);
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
