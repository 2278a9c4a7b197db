/*
 * Turns a list of exposure files into a finished picture, either as samples, with or without a
 * post-processing preset, or as a 32-bit float bitmap. Both calculations load a detached series
 * with preview mode off, report each stage through the hooks, look for cancellation between the
 * stages and delete the series on every way out. What the caller gets therefore has to be taken
 * from the series before that. Preview mode and the engine modes are shared settings, so small
 * scope objects save them on construction and put them back on destruction. A failure comes back
 * as translated text, a cancellation as a flag or an empty bitmap.
 */
#include "batch/CBatchCalculation.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPostProcessingRender.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "sampling/MP_zoom.h"
#include "runtime/MP_enginelock.h"

namespace BatchCalc
{
namespace
{
// Atomic, so that it can be switched from another thread than the one calculating.
std::atomic<bool> g_bBatchCalcFloatBitmapRefused{false};

// An empty picture here takes the same path as a failed allocation, which lets the out-of-memory
// branch of Calculate32BitHDR run without using up memory.
CResultWriter::FloatPicture BatchCalcAllocateFloat(int width, int height)
{
    if (g_bBatchCalcFloatBitmapRefused.load())
        return CResultWriter::FloatPicture();
    return CResultWriter::AllocateFloatPicture(width, height);
}

// The context has to match the one in the QT_TRANSLATE_NOOP calls around the texts; with another
// context the lookup finds nothing and Qt returns the German source text.
QString BatchCalcTr(const char* text)
{
    return QCoreApplication::translate("HDRBatchExposureWidget", text);
}

// The calls here use level 0 for progress, 1 for a series that did not load and 2 for lack of
// memory.
void BatchCalcPost(const QString& text, int level)
{
    HostServices()->AddMessage(kRunCategory, text, level, -1.0f);
}

// A new detached series with the merge settings, loaded from the files at full size. Null with the
// warning posted when nothing loads.
CExposureSeries* BatchCalcLoadFull(const QVector<SExposure>& files, const SMergeSettings& merge,
                                   const QString& title, QString* failure)
{
    // The caller owns the series and has to delete it. The settings go in before AddSeries because
    // loading already ends with the merge, which would otherwise run without them.
    CExposureSeries* series = new CExposureSeries(CExposureSeries::SDetached{});
    ApplyMerge(*series, merge);
    BatchCalcPost(BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "HDR Berechnung")) + QStringLiteral(": ") + title, 0);
    QVector<SExposure> entries;
    for (const SExposure& file : files)
    {
        // Only the path is carried over; every other field of the entry keeps its default.
        SExposure entry;
        entry.strFilePath = file.strFilePath;
        entries.append(entry);
    }
    series->AddSeries(entries);
    // A file that did not load (gone since the scan, changed, unreadable) would change the result:
    // the row has no result then, and the message names the file.
    QString missing;
    for (const SExposure& file : files)
    {
        // Files are matched by path, and synthetic exposures do not count as loaded. A path listed
        // twice is satisfied by a single loaded exposure.
        bool found = false;
        for (const CExposure* e : series->m_vecExposures)
            found = found || (e && !e->m_bSynthetic && e->m_strFilePath == file.strFilePath);
        if (!found)
        {
            missing = CExposure::ExtractFileName(file.strFilePath);
            break;
        }
    }
    // An empty file list names no missing file, so the test for an empty series is what catches
    // it.
    if (series->m_vecExposures.isEmpty() || !missing.isEmpty())
    {
        QString text = BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Belichtungsreihe konnte nicht geladen werden."));
        // The file is named only when others did load: with a and c loaded and b gone the text
        // starts with "b: ", with none loaded it stays general.
        if (!missing.isEmpty() && !series->m_vecExposures.isEmpty())
            text = missing + QStringLiteral(": ") + text;
        BatchCalcPost(text, 1);
        if (failure)
            *failure = text;
        delete series;
        return nullptr;
    }
    return series;
}
} // namespace

void SetFloatBitmapRefusedForTesting(bool refused)
{
    g_bBatchCalcFloatBitmapRefused = refused;
}

// The values rise in stage order, so the gaps between them weight the stages: 0.35 for loading,
// 0.15 for merging, 0.3 for post-processing and the remaining 0.2 for saving.
float StageShare(EStage stage)
{
    switch (stage)
    {
    case eStageLoad:
        return 0.0f;
    case eStageMerge:
        return 0.35f;
    case eStagePostProcessing:
        return 0.5f;
    case eStageSave:
        return 0.8f;
    }
    return 0.0f;
}

// The former value is read in the initializer, before the body overwrites it. Nested scopes
// restore correctly as long as they end in reverse order.
CPreviewModeScope::CPreviewModeScope(bool on) : m_bFormer(COptions::getInstance()->m_bPreviewMode)
{
    COptions::getInstance()->m_bPreviewMode = on;
}

CPreviewModeScope::~CPreviewModeScope()
{
    COptions::getInstance()->m_bPreviewMode = m_bFormer;
}

void ApplyMerge(CExposureSeries& series, const SMergeSettings& merge)
{
    series.m_strKernelName = merge.strKernelName;
    // The length comes from the destination, so afParameters must hold at least that many bytes.
    std::memcpy(series.m_fParameters, merge.afParameters.data(), sizeof(series.m_fParameters));
}

// Token and callback are both optional and either one is enough; with neither set the job cannot
// be cancelled.
bool SHooks::Cancelled() const
{
    return (pToken && pToken->IsCancelled()) || (cancelled && cancelled());
}

// All modes are read before the first one is set, under a lock held only for this constructor and
// not for the life of the object. The animation count is saved although it is not changed here.
CEngineModes::CEngineModes(bool panorama)
{
    MP::EngineLock lock;
    m_iBatchMode = MP_UI_GetIsBatchMode();
    m_iKernelOutput = MP_UI_GetShowExexcuteKernelOutput();
    m_iTonemappingMultiple = MP_UI_GetTonemappingMultipleMode();
    m_iPanorama = MP_UI_GetPanoramaMode();
    m_fAnimCount = MP_UI_GetAnimCount();
    MP_UI_SetIsBatchMode(1);
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_SetTonemappingMultipleMode(0);
    MP_UI_SetPanoramaMode(panorama ? 1 : 0);
}

// Takes the lock afresh, so it can wait for other engine work. Restoring the animation count
// undoes changes made to it during the object's life.
CEngineModes::~CEngineModes()
{
    MP::EngineLock lock;
    MP_UI_SetIsBatchMode(m_iBatchMode);
    MP_UI_SetShowExexcuteKernelOutput(m_iKernelOutput);
    MP_UI_SetTonemappingMultipleMode(m_iTonemappingMultiple);
    MP_UI_SetPanoramaMode(m_iPanorama);
    MP_UI_SetAnimCount(m_fAnimCount);
}

void Merge(CExposureSeries& series, const SMergeSettings& merge)
{
    ApplyMerge(series, merge);
    series.HDR(false, true);
}

QImage RenderPicture(CExposureSeries& series, CPostProcessing* preset)
{
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    // Buffer and size must come from the same choice; a preview buffer with the full dimensions
    // would be read past its end.
    unsigned short* buffer = preview ? series.m_pusPreviewBuffer : series.m_pusBuffer;
    const QSize size = preview ? QSize(static_cast<int>(series.m_uiPreviewWidth), static_cast<int>(series.m_uiPreviewHeight))
                               : QSize(static_cast<int>(series.m_uiWidth), static_cast<int>(series.m_uiHeight));
    if (!buffer || size.isEmpty())
        return QImage();
    if (!preset)
    {
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            return image;
        // RGB32 takes four bytes per pixel, so the rows have no padding and the image can be
        // filled as one continuous block.
        MP_UI_ConvertRGB48toARGB8888(size.width(), size.height(), buffer, reinterpret_cast<uint32_t*>(image.bits()));
        return image;
    }
    CPostProcessingRender::SRequest request;
    request.pSource = buffer;
    request.sourceSize = size;
    request.targetSize = size;
    request.bPreview = preview;
    request.pSeries = &series;
    request.bSampleBorder = false;
    return CPostProcessingRender::Render(*preset, request).image;
}

// A valid master slot wins; otherwise it is the last slot with a luminance below 0.5, and failing
// that the middle one. Without a master, {0.8, 0.4, 0.2} gives 2 and {0.9, 0.7, 0.6} gives 3 / 2 =
// 1. An empty list gives 0, which is no valid index, so callers must rule that out first.
int ReferenceSlot(const QVector<float>& luminances, int masterSlot)
{
    const int n = luminances.size();
    if (masterSlot >= 0 && masterSlot < n)
        return masterSlot;
    int reference = -1;
    for (int i = 0; i < n; ++i)
        if (luminances[i] < 0.5f)
            reference = i;
    return reference >= 0 ? reference : n / 2;
}

SResult CalculateResult(const QVector<SExposure>& files, const SMergeSettings& merge, CPostProcessing* preset,
                        const QString& title, const SHooks* hooks)
{
    // An empty set of hooks stands in for a null pointer, so the code below needs no null checks.
    const SHooks none;
    const SHooks& h = hooks ? *hooks : none;
    const MP::CancelScope job(h.pToken);
    SResult result;
    CPreviewModeScope fullSize(false);
    h.Stage(eStageLoad);
    if (h.Cancelled())
    {
        result.bCancelled = true;
        return result;
    }
    CExposureSeries* series = BatchCalcLoadFull(files, merge, title, &result.strFailure);
    if (!series)
    {
        // A cancellation during the load can also end in a null series; strFailure is then filled
        // as well, and bCancelled tells the two cases apart.
        result.bCancelled = h.Cancelled();
        return result;
    }
    // The load ends with the merge; what follows the merge is its own stage.
    h.Stage(eStageMerge);
    if (h.Cancelled())
    {
        result.bCancelled = true;
        delete series;
        return result;
    }
    if (series->m_pMaster)
    {
        result.strMasterPath = series->m_pMaster->m_strFilePath;
        result.iDpi = series->m_pMaster->m_iDestDPIValue;
    }
    const QSize size(static_cast<int>(series->m_uiWidth), static_cast<int>(series->m_uiHeight));
    if (!series->m_pusBuffer || size.isEmpty())
    {
        result.strFailure = BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Belichtungsreihe konnte nicht geladen werden."));
        BatchCalcPost(result.strFailure, 1);
        delete series;
        return result;
    }
    // The exposures have done their work with the merge: the preset needs the result only.
    series->FreeExposuresFullSizeData();
    h.Stage(eStagePostProcessing);
    if (h.Cancelled())
    {
        result.bCancelled = true;
        delete series;
        return result;
    }
    BatchCalcPost(BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Post Processing")) + QStringLiteral(": ") + title, 0);
    if (preset)
    {
        CPostProcessingRender::SRequest request;
        request.pSource = series->m_pusBuffer;
        request.sourceSize = size;
        request.targetSize = size;
        request.bPreview = false;
        request.pSeries = series;
        request.bSampleBorder = false;
        request.bPicture = false;
        const CPostProcessingRender::SResult rendered = CPostProcessingRender::Render(*preset, request);
        // A rendering of another size counts as failed, because result.size is later set from the
        // series.
        result.bOk = rendered.bOk && rendered.size == size;
        if (result.bOk)
            result.pixels = rendered.samples;
    }
    else
    {
        // The series and its buffer go away below, so the unprocessed samples need a buffer that
        // outlives them.
        auto copy = std::make_shared<CSampleBuffer>();
        result.bOk = copy->Assign(series->m_pusBuffer, size);
        if (result.bOk)
            result.pixels = std::move(copy);
    }
    // Cancellation is tested before success or failure: a finished picture is dropped, and a
    // failure caused by cancelling posts no memory warning.
    if (h.Cancelled())
    {
        result.bOk = false;
        result.bCancelled = true;
        result.pixels.reset();
    }
    else if (!result.bOk)
    {
        result.pixels.reset();
        result.strFailure = BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Zu wenig Arbeitsspeicher"));
        BatchCalcPost(result.strFailure, 2);
    }
    else
        result.size = size;
    delete series;
    return result;
}

// Returns an empty picture on failure or cancellation. The failure text is left untouched when the
// job is cancelled after loading, and size and masterPath are written only once the fusion stage
// is reached, even if it then fails.
CResultWriter::FloatPicture Calculate32BitHDR(const QVector<SExposure>& files, const SMergeSettings& merge,
                                              const QString& title, QString* failure, QSize* size, QString* masterPath,
                                              const SHooks* hooks)
{
    const SHooks none;
    const SHooks& hk = hooks ? *hooks : none;
    const MP::CancelScope job(hk.pToken);
    CPreviewModeScope fullSize(false);
    hk.Stage(eStageLoad);
    if (hk.Cancelled())
        return CResultWriter::FloatPicture();
    CExposureSeries* series = BatchCalcLoadFull(files, merge, title, failure);
    if (!series)
        return CResultWriter::FloatPicture();
    hk.Stage(eStageMerge);
    if (hk.Cancelled())
    {
        delete series;
        return CResultWriter::FloatPicture();
    }
    const int w = static_cast<int>(series->m_uiWidth), h = static_cast<int>(series->m_uiHeight);
    CResultWriter::FloatPicture bitmap = BatchCalcAllocateFloat(w, h);
    if (!bitmap)
    {
        if (failure)
            *failure = BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Zu wenig Arbeitsspeicher"));
        delete series;
        return CResultWriter::FloatPicture();
    }
    // Declared outside the loop because data keeps the maps it hands out until the fusion has run.
    CSharedZeroManualMap zeros;
    MP_HDR_DATA data;
    std::memset(&data, 0, sizeof data);
    data.width = w;
    data.height = h;
    data.hdrbitmap = bitmap.get();
    data.hdrdynamic = 0.5f;
    QVector<float> luminances;
    QVector<CExposure*> active;
    int masterSlot = -1;
    for (CExposure* e : series->m_vecExposures)
    {
        // Slots are numbered without gaps: with the second of three exposures inactive, the first
        // and third take slots 0 and 1. The limit keeps n inside the slot arrays of data.
        if (!e || !e->m_bActive || active.size() >= MP_HDR_MAX_SLOTS)
            continue;
        const int n = active.size();
        data.picture[n] = e->m_pusBuffer;
        data.weightmap[n] = e->m_pusWeightMap;
        data.manualweightmap[n] = zeros.For(e);
        data.averageluminance[n] = e->m_fAvgLuminance;
        // This is the slot number, not the position in the series, and the first active master
        // wins.
        if (e->m_bMaster && masterSlot < 0)
            masterSlot = n;
        luminances.append(e->m_fAvgLuminance);
        active.append(e);
    }
    if (active.isEmpty())
    {
        if (failure)
            *failure = BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Belichtungsreihe konnte nicht geladen werden."));
        delete series;
        return CResultWriter::FloatPicture();
    }
    // The list is not empty here, so the slot returned is a valid index into active.
    data.masterpicture = active[ReferenceSlot(luminances, masterSlot)]->m_pusBuffer;
    // The 32-bit fusion is this mode's post-processing.
    hk.Stage(eStagePostProcessing);
    // The order matters: a cancelled job skips the fusion, a nonzero return means failure, and the
    // last test discards a bitmap that cancelling may have left incomplete.
    if (hk.Cancelled() || MP_UI_calcHDRfusionIntegralf32toFiBitmap(&data, 0, h, 4) != 0 || hk.Cancelled())
    {
        if (failure && !hk.Cancelled())
            *failure = BatchCalcTr(QT_TRANSLATE_NOOP("HDRBatchExposureWidget", "Zu wenig Arbeitsspeicher"));
        bitmap.reset();
    }
    if (size)
        *size = QSize(w, h);
    if (masterPath && series->m_pMaster)
        *masterPath = series->m_pMaster->m_strFilePath;
    delete series;
    return bitmap;
}
} // namespace BatchCalc
