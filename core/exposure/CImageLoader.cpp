#include "exposure/CImageLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <cstdlib>

#include "host/CAppPaths.h"
#include "exposure/CExposure.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "exposure/ImageFileGuard.h"
#include "exposure/JpegBandDecoder.h"
#include "MP_calc.h"
#include "runtime/MP_files.h"
#include "runtime/MP_system.h"
#include "settings/SafeFiles.h"
#include "views/MP_stats.h"
#include "settings/ShownNames.h"

std::atomic<int> CImageLoader::sm_iPeakRunning{0};

namespace
{
std::atomic<int> g_running{0};

void NoteRunning(int delta)
{
    const int now = g_running.fetch_add(delta) + delta;
    int peak = CImageLoader::sm_iPeakRunning.load();
    while (now > peak && !CImageLoader::sm_iPeakRunning.compare_exchange_weak(peak, now))
    {
    }
}
} // namespace

FREE_IMAGE_FORMAT ReadableImageFormat(const QString& path)
{
    // The name's own bytes, so that names outside ASCII (or outside UTF-8) open.
    const QByteArray name = ImageGuard::EncodeFileName(path);
    // The library opens the file itself: a FIFO, a device or a folder is no image and is not opened.
    if (!MP::CheckRegularFile(name.constData()).Ok())
        return FIF_UNKNOWN;
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = ImageGuard::FormatFromFileName(name.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return FIF_UNKNOWN;
    return fif;
}

namespace
{
// FreeImage reports data that is missing or undecodable (a JPEG that ends early, a TIFF strip past
// the end) only as a message and returns the grey-filled rest: the guard's judge notes it per thread.
// FreeImage keeps one message handler: once the program installed its own, which hands every message
// on to NoteDecoderMessage, the loader leaves it in place.
std::atomic<bool> g_bMessageHandlerInstalled{false};

void InstallDecoderMessages()
{
    bool expected = false;
    if (g_bMessageHandlerInstalled.compare_exchange_strong(expected, true))
        FreeImage_SetOutputMessage(NoteDecoderMessage);
}
} // namespace

void DLL_CALLCONV NoteDecoderMessage(FREE_IMAGE_FORMAT fif, const char* message)
{
    ImageGuard::NoteDecoderMessage(fif, message);
}

void InstallFreeImageMessageHandler(FreeImage_OutputMessageFunction handler)
{
    g_bMessageHandlerInstalled = true;
    FreeImage_SetOutputMessage(handler ? handler : NoteDecoderMessage);
}

void InstallDecoderMessagesOnce()
{
    InstallDecoderMessages();
}

bool IsPluginImportImage(const QString& path)
{
    // The file's real folder (links followed) is the plug-in's import folder itself.
    const QString folder = QFileInfo(path).absoluteDir().canonicalPath();
    const QString import = QDir(CAppPaths::PluginImportFolder()).canonicalPath();
    return !folder.isEmpty() && folder == import;
}

FIBITMAP* LoadImageToFiBitmap(const QString& path, float* previewLuminance, bool* isImage, QString* failure,
                              QString* warning)
{
    if (warning)
        warning->clear();
    if (previewLuminance)
        *previewLuminance = -1.0f;
    const FREE_IMAGE_FORMAT fif = ReadableImageFormat(path);
    if (isImage)
        *isImage = fif != FIF_UNKNOWN;
    if (fif == FIF_UNKNOWN)
        return nullptr;
    InstallDecoderMessages();
    FIBITMAP* bitmap = nullptr;
    if (fif == FIF_JPEG)
    {
        bitmap = ImageGuard::DecodeImageFile(path, fif, JPEG_ACCURATE | JPEG_EXIFROTATE, failure, nullptr, warning);
        // The decoder turned the pixels but keeps the tag: nothing may turn them a second time.
        ResetExifOrientation(bitmap);
    }
    else if (fif == FIF_RAW)
    {
        FIBITMAP* preview = ImageGuard::DecodeImageFile(path, fif, RAW_PREVIEW);
        if (preview)
        {
            const unsigned w = FreeImage_GetWidth(preview);
            const unsigned h = FreeImage_GetHeight(preview);
            unsigned short* buffer =
                w && h ? static_cast<unsigned short*>(std::malloc(static_cast<size_t>(w) * h * 6)) : nullptr;
            if (buffer && CExposure::ConvertPixelsToRGB16(preview, buffer, false, nullptr) &&
                previewLuminance)
                *previewLuminance =
                    MP_UI_GetAverageLuminance(buffer, static_cast<float>(w), static_cast<float>(h));
            std::free(buffer);
            FreeImage_Unload(preview);
        }
        bitmap = ImageGuard::DecodeImageFile(path, fif, RAW_DEFAULT, failure, nullptr, warning);
    }
    else
        bitmap = ImageGuard::DecodeImageFile(path, fif, 0, failure, nullptr, warning);
    // FreeImage 3.18 stores the rows of a PFM in file order, but PFM files hold their bottom row
    // first: turned here, so the picture stands upright like every other format. The host export
    // plug-in writes its PFM files top row first into its import folder: those keep the file's order.
    if (bitmap && fif == FIF_PFM && !IsPluginImportImage(path))
        FreeImage_FlipVertical(bitmap);
    return bitmap;
}

CLoadThread::CLoadThread(const QString& path, bool load) : m_strFile(path), m_bLoad(load) {}

void CLoadThread::Work()
{
    NoteRunning(1);
    const double t = MP_UI_GetActualTime();
    const FREE_IMAGE_FORMAT fif = ReadableImageFormat(m_strFile);
    if (fif == FIF_UNKNOWN)
    {
        // A missing file, a folder, device, FIFO or socket is said as what it is (looked at, never
        // opened): a misspelt name is "missing", not "not an image".
        const QByteArray name = ImageGuard::EncodeFileName(m_strFile);
        const MP::SFileCheck kind = MP::CheckRegularFile(name.constData());
        const bool noFile = kind.eResult == MP::EFileCheck::Missing || kind.eResult == MP::EFileCheck::Directory ||
                            kind.eResult == MP::EFileCheck::Fifo ||
                            kind.eResult == MP::EFileCheck::Device || kind.eResult == MP::EFileCheck::Socket;
        std::printf("Not an image: %s\n", name.constData());
        HostServices()->AddMessage(1,
                                   CExposure::ExtractFileName(m_strFile) + QStringLiteral(": ") +
                                       (noFile ? SafeFiles::Reason(kind) : tr("Datei ist kein Bild")),
                                   2, -1.0f);
    }
    else if (!m_bLoad)
        m_bIsImage = true;
    else
    {
        m_bIsImage = true;
        QString failure, warning;
        const JpegBands::CBudget budget(m_iProcessors);
        FIBITMAP* bitmap = LoadImageToFiBitmap(m_strFile, &m_fPreviewLuminance, nullptr, &failure, &warning);
        std::printf("%6.2f ms Load: %s\n", MP_UI_CalcTimeDifference(t),
                    ImageGuard::EncodeFileName(m_strFile).constData());
        if (!bitmap && !failure.isEmpty())
            HostServices()->AddMessage(1, ShownNames::Cut(CExposure::ExtractFileName(m_strFile)) + QStringLiteral(": ") + failure,
                                       2, -1.0f);
        // Taken with a doubt: said as a notice, the load goes on.
        if (bitmap && !warning.isEmpty())
            HostServices()->AddMessage(1, ShownNames::Cut(CExposure::ExtractFileName(m_strFile)) + QStringLiteral(": ") + warning,
                                       1, -1.0f);
        m_pBitmap = bitmap; // turned by the EXIF orientation when collected, on the caller's thread
    }
    NoteRunning(-1);
    m_bDone.store(true);
}

void CLoadThread::run()
{
    Work();
}

// Waves as wide as the engine's task pool: the processors of the affinity mask, at most the CPU quota
// (QThread::idealThreadCount counts every processor of the machine).
CImageLoader::CImageLoader() : m_iMaxThreads(std::max(1, MP_UI_GetIdealThreadCount())) {}

CImageLoader::~CImageLoader()
{
    DestroyThreads();
}

void CImageLoader::Enqueue(const QString& path, bool load)
{
    m_vecThreads.append(new CLoadThread(path, load));
}

bool CImageLoader::Finished(const CLoadThread* thread) const
{
    return !thread || thread->HasRun();
}

bool CImageLoader::HasNext() const
{
    for (const CLoadThread* t : m_vecThreads)
        if (t && !t->isRunning() && !t->HasRun() && !m_vecStarted.contains(const_cast<CLoadThread*>(t)))
            return true;
    return false;
}

bool CImageLoader::AllFinished() const
{
    for (const CLoadThread* t : m_vecThreads)
        if (!Finished(t))
            return false;
    return true;
}

void CImageLoader::UpdateProgressBar()
{
    if (m_vecThreads.isEmpty())
        return;
    int finished = 0;
    for (const CLoadThread* t : m_vecThreads)
        if (Finished(t))
            ++finished;
    HostServices()->AddProgress(1, static_cast<float>(finished) / static_cast<float>(m_vecThreads.size()));
}

void CImageLoader::DestroyThreads()
{
    for (CLoadThread* t : m_vecThreads)
    {
        if (t && t->isRunning())
            t->wait();
        delete t;
    }
    m_vecThreads.clear();
    m_vecStarted.clear();
}

void CImageLoader::Load()
{
    IHostServices* host = HostServices();
    host->OpenCategory(1, false);
    host->AddMessage(1, QCoreApplication::translate("CImageLoader", "Ladevorgang"), 0, -1.0f);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bilder laden"));
    for (;;)
    {
        if (AllFinished())
        {
            for (CLoadThread* t : m_vecThreads)
            {
                if (t && t->m_pBitmap)
                    t->m_pBitmap = host->RotateFreeImageByExifOrientation(t->m_pBitmap);
                m_vecBitmaps.append(t ? t->m_pBitmap : nullptr);
                m_vecLuminances.append(t && t->m_pBitmap ? t->m_fPreviewLuminance : -1.0f);
                m_vecIsImage.append(t && t->m_bIsImage);
            }
            DestroyThreads();
            return;
        }
        QVector<CLoadThread*> wave;
        for (CLoadThread* t : m_vecThreads)
        {
            if (!t || t->HasRun() || t->isRunning() || m_vecStarted.contains(t))
                continue;
            wave.append(t);
            if (m_iMaxThreads > 0 && wave.size() >= m_iMaxThreads)
                break;
        }
        // The frames of a wave decode side by side and share the processors between them: a large
        // JPEG takes its share in row bands.
        const int processors = MP::UsableProcessorCount();
        for (int i = 0; i < wave.size(); ++i)
        {
            CLoadThread* t = wave[i];
            t->m_iProcessors = JpegBands::ShareOf(processors, wave.size(), i);
            const QString name = CExposure::ExtractFileName(t->m_strFile);
            host->AddMessage(1,
                             (t->m_bLoad ? QCoreApplication::translate("CImageLoader", "Lade Bild")
                                         : QCoreApplication::translate("CImageLoader", "Prüfe Datei")) +
                                 QStringLiteral(": ") + name,
                             0, -1.0f);
            m_vecStarted.append(t);
            t->start(QThread::InheritPriority);
        }
        for (CLoadThread* t : m_vecThreads)
        {
            if (!t || !m_vecStarted.contains(t) || t->m_bCollected)
                continue;
            t->m_bCollected = true;
            t->wait();
            // A thread the system could not start never ran: do its work here, so Load always ends.
            if (!t->HasRun())
                t->Work();
            UpdateProgressBar();
        }
    }
}
