#include "services/CDialogAnswerer.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace
{
CDialogAnswerer::BoxAnswerer g_boxAnswerer;
CDialogAnswerer::FileAnswerer g_fileAnswerer;

// Qt's dialog makes its widgets, and sizes itself to their hint, only as it is shown: it takes its
// size at its first show, centred where it opens.
class CSizedFileDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!m_bSized)
        {
            m_bSized = true;
            const QPoint centre = geometry().center();
            CDialogAnswerer::SizeFileDialog(this);
            QRect frame = geometry();
            frame.moveCenter(parentWidget() ? parentWidget()->window()->geometry().center() : centre);
            move(frame.topLeft());
        }
        QFileDialog::showEvent(event);
    }

private:
    bool m_bSized = false;
};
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

void CDialogAnswerer::SizeFileDialog(QFileDialog* dialog)
{
    // Qt's own dialog opens small, its size column as wide as "128.88 GB": sizes such as "232.5 KiB"
    // were cut. It opens large enough for its columns, within the screen, the size and date columns as
    // wide as their longest texts in this language.
    const QWidget* anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    dialog->resize(std::min(kFileDialogWidth, room.width() * 9 / 10),
                   std::min(kFileDialogHeight, room.height() * 9 / 10));
    QTreeView* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    const QFontMetrics metrics(details->font());
    const int padding = 4 * metrics.averageCharWidth();
    int sizeWidth = 0;
    for (const QLocale& locale : {QLocale(), QLocale::system()})
        for (const qint64 bytes : {qint64(1023) * 1000, qint64(1023) * 1000 * 1024, qint64(1023) * 1000 * 1024 * 1024})
            sizeWidth = std::max(sizeWidth, metrics.horizontalAdvance(locale.formattedDataSize(bytes)));
    const QDateTime longDate(QDate(2026, 12, 28), QTime(22, 58));
    int dateWidth = 0;
    for (const QLocale& locale : {QLocale(), QLocale::system()})
        dateWidth = std::max(dateWidth, metrics.horizontalAdvance(locale.toString(longDate, QLocale::ShortFormat)));
    // The type column as wide as a usual picture's type.
    const int typeWidth = metrics.horizontalAdvance(QStringLiteral("JPEG image"));
    QHeaderView* header = details->header();
    if (header->count() > 2 && header->sectionSize(2) < typeWidth + padding)
        header->resizeSection(2, typeWidth + padding);
    if (header->count() > 1 && header->sectionSize(1) < sizeWidth + padding)
        header->resizeSection(1, sizeWidth + padding);
    if (header->count() > 3 && header->sectionSize(3) < dateWidth + padding)
        header->resizeSection(3, dateWidth + padding);
}

QStringList CDialogAnswerer::RunFileDialog(QWidget* parent, const SFileDialogRequest& request)
{
    if (g_fileAnswerer)
        return g_fileAnswerer(request);
    // One dialog for every kind, made here so that it opens at a size that shows its columns; it
    // behaves as QFileDialog's static functions do.
    const bool save = request.eKind == eSaveFile;
    const QString start = save ? request.sFolder : OpenDialogStart(request.sFolder);
    CSizedFileDialog dialog(parent, request.sCaption, start, request.eKind == eFolder ? QString() : request.sFilter);
    switch (request.eKind)
    {
    case eOpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case eOpenFiles:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        break;
    case eSaveFile:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Whether a file is replaced is asked by the caller (kit/dialogs/ReplaceQuestion) about the file that
        // stands at the name then: the dialog's own question rests on its older view of the folder.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!request.sSelectedFilter.isEmpty())
            dialog.selectNameFilter(request.sSelectedFilter);
        break;
    case eFolder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    if (save && request.pChosenFilter)
        *request.pChosenFilter = dialog.selectedNameFilter();
    QStringList chosen = dialog.selectedFiles();
    if (request.eKind != eOpenFiles && chosen.size() > 1)
        chosen = QStringList(chosen.first());
    chosen.removeAll(QString());
    return chosen;
}

void CDialogAnswerer::SetBoxAnswerer(BoxAnswerer answerer)
{
    g_boxAnswerer = std::move(answerer);
}

void CDialogAnswerer::SetFileAnswerer(FileAnswerer answerer)
{
    g_fileAnswerer = std::move(answerer);
}
