// Sending the result to other programs: to an external editor of the options, back to the host that
// handed the images over, or written back into the host's file before the editor ends. The result is
// saved through CResultSaveCommands; the options window chooses the program.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CDocument;
class CResultSaveCommands;
class HDROptionsWindow;
class IResultSaveHost;
class QWidget;

class CSendToCommands : public QObject
{
    Q_OBJECT
public:
    struct SParts
    {
        // The parent of the questions and warnings.
        QWidget* pDialogParent = nullptr;
        CResultSaveCommands* pSave = nullptr;
        HDROptionsWindow* pOptionsWindow = nullptr;
    };

    CSendToCommands(CDocument* document, IResultSaveHost* host, QObject* parent = nullptr);
    void SetParts(const SParts& parts) { m_parts = parts; }

    // Sends the result to the options' chosen external editor (asking for the program when none is
    // set) in the options' export format.
    void SendTo();
    // Chooses the options' external editor entry (0 .. 3), then sends.
    void SendToEditor(int index);
    // Sends the result back to the hand-over's host through its numbered external program entry
    // (Photoshop 2, Lightroom 3, Photoshop Elements 4), at full resolution; other hosts: nothing.
    void SendToImportApplication();
    // Saves the result under a generated name (the export folder, beside the source image, or for a
    // write-back the host's file) and starts the program with it; a write-back ends the editor.
    // format: the extension, the pseudo extension ".tif32" included.
    void SaveAndSend(const QString& program, bool useOriginalPath, const QString& format);
    // Starts the program with the files as its arguments, without a shell; a failure is told.
    virtual bool StartExternalProgram(const QString& program, const QStringList& arguments);

signals:
    // The result was written back into the host's file: the editor ends.
    void quitRequested();

private:
    CDocument* m_pDocument;
    IResultSaveHost* m_pHost;
    SParts m_parts;
};
