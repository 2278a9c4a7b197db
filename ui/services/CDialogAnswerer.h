// Every modal message box and file dialog of the program runs through here, so that tests can answer
// them without a user. Without an answerer the box or dialog runs as usual.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QMessageBox;
class QWidget;

class CDialogAnswerer
{
public:
    enum EFileDialog
    {
        eOpenFile,
        eOpenFiles,
        eSaveFile,
        eFolder
    };
    struct SFileDialogRequest
    {
        EFileDialog eKind = eOpenFile;
        QString sCaption;
        QString sFolder;
        QString sFilter;
        // Save dialogs: the filter shown first; the filter the user chose is written to pChosenFilter.
        QString sSelectedFilter;
        QString* pChosenFilter = nullptr;
    };
    using BoxAnswerer = std::function<int(QMessageBox* box)>;
    using FileAnswerer = std::function<QStringList(const SFileDialogRequest& request)>;

    // Runs the box modally (or asks the answerer); the box's result.
    static int ExecMessageBox(QMessageBox* box);
    // The chosen paths; empty when cancelled. A save dialog does not ask whether to replace a file of
    // the chosen name: its caller asks (kit/dialogs/ReplaceQuestion). Open and folder dialogs start in the nearest existing
    // folder of the request's (OpenDialogStart), with no file name filled in.
    static QStringList RunFileDialog(QWidget* parent, const SFileDialogRequest& request);
    static QString OpenDialogStart(const QString& folder);
    // The size a file dialog opens at: kFileDialogWidth x kFileDialogHeight within the screen, its
    // size and date columns wide enough for their texts.
    static constexpr int kFileDialogWidth = 960;
    static constexpr int kFileDialogHeight = 600;
    static void SizeFileDialog(QFileDialog* dialog);

    // Null restores the real boxes and dialogs.
    static void SetBoxAnswerer(BoxAnswerer answerer);
    static void SetFileAnswerer(FileAnswerer answerer);
};
