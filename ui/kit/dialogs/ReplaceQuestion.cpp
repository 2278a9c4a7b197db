#include "kit/dialogs/ReplaceQuestion.h"

#include <QCoreApplication>
#include <QDir>

#include "kit/dialogs/HDRMessageBox.h"
#include "services/CDialogAnswerer.h"
#include "settings/SafeFiles.h"

namespace ReplaceQuestion
{
bool Ask(QWidget* parent, const QString& path, MP::SFileId* confirmed)
{
    *confirmed = MP::SFileId();
    const QByteArray name = SafeFiles::Name(path);
    // The name itself: a link there is not followed, whatever it leads to.
    const MP::SFileCheck check = MP::CheckRegularFile(name.constData(), false);
    if (check.eResult == MP::EFileCheck::Missing)
        return true;
    if (!check.Ok())
    {
        HDRMessageBox box(parent, QMessageBox::Warning, QCoreApplication::translate("HDRMainWindow", "Warnung"),
                          SafeFiles::NotWrittenMessage(path, SafeFiles::Reason(check)), QString(),
                          QCoreApplication::translate("HDRMainWindow", "Ok"));
        CDialogAnswerer::ExecMessageBox(&box);
        return false;
    }
    // The file asked about is the one standing there now; whatever takes its place later is asked
    // about again.
    const MP::SFileId standing = MP::WriteTargetId(name.constData());
    HDRMessageBox box(parent, QMessageBox::Question, QCoreApplication::translate("CResultSaveCommands", "Datei ersetzen?"),
                      QCoreApplication::translate("CResultSaveCommands",
                                                  "Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?")
                          .arg(QDir::toNativeSeparators(path)),
                      QCoreApplication::translate("CResultSaveCommands", "Ja"),
                      QCoreApplication::translate("CResultSaveCommands", "Nein"));
    CDialogAnswerer::ExecMessageBox(&box);
    if (!box.YesClicked())
        return false;
    *confirmed = standing;
    // A name that went while the question stood is free again: the file takes it only while free.
    return true;
}

bool Write(QWidget* parent, const QString& path, MP::SFileId confirmed, const Writer& write)
{
    for (;;)
    {
        bool taken = false;
        if (write(confirmed, &taken))
            return true;
        if (!taken || !Ask(parent, path, &confirmed))
            return false;
    }
}

bool AskAndWrite(QWidget* parent, const QString& path, const Writer& write)
{
    MP::SFileId confirmed;
    return Ask(parent, path, &confirmed) && Write(parent, path, confirmed, write);
}
} // namespace ReplaceQuestion
