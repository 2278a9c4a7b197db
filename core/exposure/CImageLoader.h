// Checks or decodes a list of image files in parallel, in waves of at most as many files as the engine's
// task pool has runners (MP_UI_GetIdealThreadCount), and hands back the bitmaps and RAW-preview
// luminances in queue order.
#pragma once

#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>

#include <FreeImage.h>

// Decodes one image file: format from content, else from the name; JPEG with accurate decoding and
// EXIF rotation (its orientation tag then reset to 1), RAW with its embedded preview measured first
// (luminance into *previewLuminance, else -1). Null when unsupported or undecodable. Safe on any
// thread: no process-wide state is changed. *isImage (optional) tells whether the format is readable.
// Every file passes the image guard first: a refused or undecodable file gives null and *failure
// (optional) the reason in the user's words; a file loaded with a doubt sets *warning (optional).
FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance, bool* isImage = nullptr,
                              QString* failure = nullptr, QString* warning = nullptr);
// Whether the file lies directly in the host export plug-in's import folder (links followed): its PFM
// files hold their top row first, unlike ordinary PFM files.
bool IsPluginImportImage(const QString& path);
// The readable FreeImage format of a file, FIF_UNKNOWN when none.
FREE_IMAGE_FORMAT ReadableImageFormat(const QString& path);
// The loader's check of FreeImage's messages (a JPEG that ends early counts as undecodable). A
// program that installs its own handler with InstallFreeImageMessageHandler hands every message on.
void DLL_CALLCONV NoteDecoderMessage(FREE_IMAGE_FORMAT fif, const char* message);
void InstallFreeImageMessageHandler(FreeImage_OutputMessageFunction handler);
// Installs the loader's check as FreeImage's message handler unless a handler was installed already.
void InstallDecoderMessagesOnce();

class CLoadThread : public QThread
{
    Q_OBJECT

public:
    CLoadThread(const QString& path, bool load);

    // Decodes (or checks) the file on the calling thread; what run() does.
    void Work();
    bool HasRun() const { return m_bDone.load(); }

    QString m_strFile;
    bool m_bLoad;
    FIBITMAP* m_pBitmap = nullptr;
    float m_fPreviewLuminance = -1.0f;
    // Check mode: the file is an image (in place of a marker pointer).
    bool m_bIsImage = false;
    // The loader has waited for it and reported its progress.
    bool m_bCollected = false;
    // The processors its decode may use: its share of those of its wave.
    int m_iProcessors = 1;

protected:
    void run() override;

private:
    std::atomic<bool> m_bDone{false};
};

class CImageLoader
{
public:
    CImageLoader();
    ~CImageLoader();
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

    void Enqueue(const QString& path, bool load);
    void Load();
    bool HasNext() const;
    bool AllFinished() const;
    void UpdateProgressBar();
    void DestroyThreads();

    int m_iMaxThreads;
    QVector<CLoadThread*> m_vecThreads;
    QVector<FIBITMAP*> m_vecBitmaps;
    QVector<float> m_vecLuminances;
    // Check mode results: whether each queued file is an image, in queue order.
    QVector<bool> m_vecIsImage;

    // Observed by tests: the largest number of load threads running at once.
    static std::atomic<int> sm_iPeakRunning;

private:
    bool Finished(const CLoadThread* thread) const;
    QVector<CLoadThread*> m_vecStarted;
};
