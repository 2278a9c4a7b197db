// The editor's main window. For now the frame the start-up needs: the process-wide pointer, the
// per-user folders, the start message and the messages of later starts, and the recovery save.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class CEditorHostServices;
class HDRMainWindow;

// The one main window; set first in its constructor, reset when it goes.
extern HDRMainWindow* g_pHDRMainWindow;

class HDRMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // openCLStatus: 0 OpenCL ready on a GPU, -1 not usable. message: the start message (paths
    // separated by NUL, optionally after "-rawdevelopment "). operatingSystem: the system line.
    HDRMainWindow(int openCLStatus, const QString& message, const QString& operatingSystem);
    ~HDRMainWindow() override;

    // Opens what a start message names. For now it writes one line per path on standard output.
    virtual void InterpretReceivedMessage(const QString& message);
    // Saves the current project to the path; false when there is nothing to save.
    virtual bool SaveProjectFromFilePath(const QString& path);

    // The paths of a start message in order, without the "-rawdevelopment " prefix.
    static QStringList SplitMessage(const QString& message, bool* rawDevelopment = nullptr);

    // Theme codes resolved for this window's theme; the mask is not consulted. Each call also sets
    // the engine's display colours.
    QString ReplaceStyleSheetCodes(const QString& text, int groupMask = 0x7FFFFFFF) const;
    static QString ReplaceStyleSheetCodefromColor(const QString& text, int red, int green, int blue, bool round,
                                                  int groupMask);
    static QString RGBToHexString(int red, int green, int blue, float factor);
    // Applies ":/styles/style_flat.css" resolved; a missing resource keeps the current sheet.
    void setStyleSheetFromCSS();

    // The theme: style code, base colour 0xRRGGBB, round design, font-size index.
    int m_iStyleCode = 99;
    int m_iStyleColor = 0x5B5F63;
    bool m_bStyleBorder = true;
    int m_iStyleFontSize = 1;

    // Per-user data folder with a trailing "/", and the home folder.
    QString m_sUserDataPath;
    QString m_sHomePath;
    QString m_sOsText;
    // Every message interpreted and every project path asked for, in order.
    QStringList m_listInterpretedMessages;
    QStringList m_listSaveRequests;

public slots:
    void receiveMessage(const QString& message);

private:
    std::unique_ptr<CEditorHostServices> m_pHostServices;
};
