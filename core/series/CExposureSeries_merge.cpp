// The merge of the active exposures into the series' result buffers.
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "series/CAlignmentThread.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "sampling/MP_blur.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "hdr/MP_calc_hdr_detail.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "hdr/MP_rowrelease.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_registry.h"
#include "load/MP_stage.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "views/MP_stats.h"
#include "opencl/openclmanager.h"

namespace
{
// Runs a weight kernel (6 bytes in, 2 bytes out) through the same hook as every series kernel.
int RunWeightKernel(const char* name, int w, int h, uint16_t* src, uint16_t* dst, MP_Params* p, float start,
                    float span)
{
    ExposureKernelHook hook = GetExposureKernelHook();
    if (hook && !hook(name, static_cast<unsigned>(w), static_cast<unsigned>(h), p))
        return 0;
    return OpenCLManager::getInstance()->executeKernel(name, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                                       reinterpret_cast<float*>(src), reinterpret_cast<float*>(dst),
                                                       6, 2, p, 3, start, span, true, true);
}

// The weight kernel over all frames side by side (a kernel with a form for that), each frame with its own
// block; frames the hook declines are left out. The kernels post no progress: should they run one after
// another after all (on a device), each would climb the whole range again.
int RunWeightKernelFrames(const char* name, int w, int h, const MP_HDR_DATA& data,
                          std::vector<MP_Params>& blocks)
{
    ExposureKernelHook hook = GetExposureKernelHook();
    std::vector<MP_KernelFrame> frames;
    for (size_t k = 0; k < blocks.size(); ++k)
        if (!hook || hook(name, static_cast<unsigned>(w), static_cast<unsigned>(h), &blocks[k]))
            frames.push_back({data.picture[k], data.weightmap[k], &blocks[k]});
    if (frames.empty())
        return 0;
    const int count = static_cast<int>(frames.size());
    return OpenCLManager::getInstance()->executeKernelFrames(name, static_cast<unsigned>(w),
                                                             static_cast<unsigned>(h), frames.data(), count,
                                                             count, -1, 0.0f, 0.0f, 2);
}

// 32 bands of rows, single precision ends.
template <typename F> void Bands32(int h, F&& f)
{
    int prev = 0;
    for (int j = 1; j <= 32; ++j)
    {
        int end = std::min(h, static_cast<int>(static_cast<float>(j) * static_cast<float>(h) * 0.03125f));
        if (j == 32)
            end = h;
        f(prev, end);
        prev = end;
    }
}

// Bands of `rows` rows, the last one shorter: for row-independent work whose many short bands keep the
// end of the wave from waiting on one long band.
template <typename F> void RowBands(int h, int rows, F&& f)
{
    for (int y = 0; y < h; y += rows)
        f(y, std::min(h, y + rows));
}

void Post(bool reporting, const QString& text, float value)
{
    if (reporting)
        HostServices()->AddMessage(3, text, 0, value);
}

// When the previous pass of any merge started (engine time stamp).
std::atomic<double> g_lastPassStart{0.0};

// The timing lines of one pass on standard output, written only while the engine's timing output is
// on; the text of the last one closes the final progress message.
class CTimingLines
{
public:
    CTimingLines() : m_bOn(MP::KernelOutput() != 0) {}
    bool On() const { return m_bOn; }
    const QString& Last() const { return m_strLast; }

    // One piece of a line; endLine closes the line.
    [[gnu::format(printf, 3, 4)]] void Write(bool endLine, const char* format, ...)
    {
        if (!m_bOn)
            return;
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        std::fputs(text, stdout);
        if (endLine)
            std::fputs("\n", stdout);
        std::fflush(stdout);
        m_strLast = QString::fromUtf8(text);
    }

private:
    bool m_bOn;
    QString m_strLast;
};

double Ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// The black and white point search over the result on the engine's task pool: each piece of rows finds
// its own extremes, which fold into the picture's (a minimum and a maximum are the same in any order).
struct SMinMaxPieces
{
    const uint16_t* image;
    int width;
    std::mutex mutex;
    float low = 0.0f, high = 0.0f;
    bool any = false;
};

void MinMaxPiece(void* context, int, int y0, int y1)
{
    SMinMaxPieces& c = *static_cast<SMinMaxPieces*>(context);
    float low = 0.0f, high = 0.0f;
    MP_UI_GetMinMaxLuminance(c.image + static_cast<size_t>(y0) * static_cast<size_t>(c.width) * 3, &low, &high,
                             static_cast<float>(c.width), static_cast<float>(y1 - y0));
    std::lock_guard<std::mutex> lock(c.mutex);
    c.low = c.any ? std::min(c.low, low) : low;
    c.high = c.any ? std::max(c.high, high) : high;
    c.any = true;
}

void MinMaxLuminance(const uint16_t* image, int w, int h, float* low, float* high)
{
    SMinMaxPieces pieces;
    pieces.image = image;
    pieces.width = w;
    if (image && w > 0 && h > 0)
    {
        MP::EngineLock lock;
        MP::RunPictureRows(MinMaxPiece, &pieces, &h, 1, 64);
    }
    // A picture no piece reached (none, or a cancel dropped every piece): the whole walk's answer.
    if (!pieces.any)
    {
        MP_UI_GetMinMaxLuminance(image, low, high, static_cast<float>(w), static_cast<float>(h));
        return;
    }
    *low = pieces.low;
    *high = pieces.high;
}
} // namespace

bool CExposureSeries::HDR(bool force, bool)
{
    if (!force && !HasStateChanged(true))
        return false;

    QVector<CExposure*> active;
    for (CExposure* e : m_vecExposures)
        if (e && e->m_bActive)
            active.push_back(e);
    // Nothing to merge: the result keeps its content and no step runs.
    if (active.isEmpty() || active.size() > kMaxExposures)
        return false;

    IHostServices* host = HostServices();
    const CDocumentSettings::Snapshot settings = DocumentSettings()->Get();
    // The panorama mode comes from the document settings and is handed to the engine before the merge,
    // whose weight smoothing reads it there. The painter's panorama mode makes this merge a panorama
    // merge as well; the engine's own setting stays as the record says, since other threads read it.
    {
        const MP::EngineLock lock;
        ApplyPanoramaMode(settings->postProcessing);
    }
    const bool panorama = settings->postProcessing.bPanorama || MP_UI_GetPainterPanoramaMode() == 1;
    MP_UI_SetIsCalculatingMode(1);

    MP_UI_SetIntegralHDRMultiplier(settings->merge.iFusionIndex == 1 ? 1.0f : 0.0f);
    const bool integral = MP_UI_GetIntegralHDRMultiplier() >= 1.0f;
    const float s = integral ? 0.4f : 0.0f;
    MP_UI_SetIntegralHDRFusionMetric(std::min(6, std::max(0, settings->merge.iFusionMetricIndex)));

    // The document changed: saving enabled, change counter, timeline unselected above 2, title.
    // A batch row's series is no document: the main window hears nothing of it, and its previews
    // keep the batch's size.
    if (!m_bDetached)
        host->NotifyChanged();
    QElapsedTimer total;
    total.start();
    host->OpenCategory(3, false);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "HDR Erzeugung"));
    if (!m_bDetached)
    {
        RecalcPreviewSeries();
        host->FitToScreenOnFirstCalculation();
    }
    MP_Pre_calcPixelMWtable(settings->rawDev.fDeGhostBlend);

    const bool entryPreview = COptions::getInstance()->m_bPreviewMode;
    const int passes = entryPreview ? 1 : 2;
    // The full-size frames and weight maps are given back behind the fusion only where nothing after it
    // reads them: painted weights call for the luminance balance, which reads the master picture, and
    // the luminance map reads the frames.
    bool lastRead = m_bFullSizeFramesLastRead && !entryPreview && MP_UI_GetHeatmapMode() == 0;
    for (const CExposure* e : active)
        lastRead = lastRead && e->m_bManualMapZero;
    m_bFullSizeFramesLastRead = false;
    const QByteArray kernel = m_strKernelName.toLatin1();
    const bool detail = MP_UI_checkKernelIsDetailRemove(kernel.constData()) != 0;
    const bool focus = MP_UI_checkKernelIsFocusStacking(kernel.constData()) != 0;
    bool ok = true;

    // Each pass hands its own size to what it calls; the user's mode stays as it is for every other
    // thread (a paint, a getter) throughout the merge.
    for (int pass = 0; pass < passes && ok; ++pass)
    {
        const bool preview = passes == 1 ? entryPreview : pass == 0;
        const bool reporting = pass == passes - 1;
        Post(reporting, tr("Berechne HDR-Bild"), 0.0f);

        CTimingLines timing;
        {
            const double now = MP_UI_GetActualTime();
            const double since = MP_UI_CalcTimeDifference(g_lastPassStart.exchange(now));
            timing.Write(true, "_____________________________________________________________");
            timing.Write(true, "%11.4f ms Time since last HDR - MP_buffer_size: %" PRIu64, since,
                         MP_buffer_size.load(std::memory_order_relaxed));
        }

        // Without a master a synthetic exposure keeps the image it has.
        for (CExposure* e : m_vecExposures)
            if (e && e->m_bSynthetic && e->m_bSyntheticPreviewOnly != preview && m_pMaster)
                e->Synthetic(m_pMaster, e->m_fExposureValue, preview);

        CSharedZeroManualMap zeros;
        MP_HDR_DATA data;
        MP_Params params;
        std::memset(&data, 0, sizeof data);
        std::memset(&params, 0, sizeof params);
        const int n = active.size();
        const int w = static_cast<int>(preview ? m_uiPreviewWidth : m_uiWidth);
        const int h = static_cast<int>(preview ? m_uiPreviewHeight : m_uiHeight);
        data.width = w;
        data.height = h;
        int masterSlot = -1, darkSlot = -1;
        for (int k = 0; k < n; ++k)
        {
            CExposure* e = active[k];
            data.picture[k] = preview ? e->m_pusPreviewBuffer : e->m_pusBuffer;
            data.weightmap[k] = preview ? e->m_pusPreviewWeightMap : e->m_pusWeightMap;
            data.manualweightmap[k] = preview ? e->m_psPreviewManualWeightMap : zeros.For(e);
            data.synthetic[k] = e->m_bSynthetic ? 1 : 0;
            data.globalweight[k] = e->m_fGlobalWeight;
            data.averageluminance[k] = e->m_fAvgLuminance;
            if (e->m_bMaster)
                masterSlot = k;
            if (e->m_fAvgLuminance < 0.5f)
                darkSlot = k;
        }
        const int ms = masterSlot >= 0 ? masterSlot : (darkSlot >= 0 ? darkSlot : n / 2);
        data.masterpicture = data.picture[ms];
        for (int row : {0, 1, 3})
            data.p[row][0] = m_fParameters[row][0];
        data.previewscalingfactor = preview ? MP_UI_GetPreviewScalingFactor() : 1.0f;
        data.hdrdynamic = settings->merge.fHDRDynamic;

        if (!m_pusBuffer && !m_pusPreviewBuffer && !CreateBuffer())
        {
            // Out of memory (CreateBuffer has said so): the series stays as it is, the merge is abandoned.
            ok = false;
            break;
        }
        uint16_t* result = preview ? m_pusPreviewBuffer : m_pusBuffer;
        bool missing = !result || w <= 0 || h <= 0;
        for (int k = 0; k < n && !missing; ++k)
            missing = !data.picture[k] || !data.weightmap[k];
        if (missing)
        {
            ok = false;
            break;
        }
        data.hdrpicture = result;
        CreateLuminanceRGBFromMaster();

        params.previewscalingfactor = data.previewscalingfactor;
        params.loopstep = MP_UI_GetLoopstep();
        params.kernel_exponent = MP_UI_GetKernelExponent();
        MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
        std::memcpy(params.p, data.p, sizeof params.p);
        timing.Write(true, "Resolution (%d,%d) - Megapixel: %f - Preview scaling: %f", w, h,
                     static_cast<double>(static_cast<float>(w) * static_cast<float>(h) / 1000000.0f),
                     static_cast<double>(data.previewscalingfactor));

        Post(reporting, tr("Erzeuge Gewichtungsmaps"), 0.01f);
        float mL = 1.0f;
        for (const CExposure* e : m_vecExposures)
            if (e && e->m_bMaster)
                mL = e->m_fAvgLuminance;
        if (!detail)
        {
            const char* name = n == 1 ? "MP_calcPixelHDRaverage" : kernel.constData();
            if (n > 1 && MP_UI_hasKernelFramesForm(name))
            {
                // One wave for all frames: no frame waits for the lookups of the one before it.
                std::vector<MP_Params> blocks(static_cast<size_t>(n), params);
                for (int k = 0; k < n; ++k)
                {
                    blocks[k].p[2][0] = 0.75f * data.globalweight[k] + 0.25f;
                    blocks[k].p[5][0] = std::max(0.1f, mL / ((1.0f + data.averageluminance[k]) * 0.5f));
                }
                RunWeightKernelFrames(name, w, h, data, blocks);
                params = blocks[static_cast<size_t>(n - 1)];
                if (reporting)
                    host->AddProgress(3, 0.01f + (0.5f - s));
            }
            else
            {
                for (int k = 0; k < n; ++k)
                {
                    params.p[2][0] = 0.75f * data.globalweight[k] + 0.25f;
                    params.p[5][0] = std::max(0.1f, mL / ((1.0f + data.averageluminance[k]) * 0.5f));
                    RunWeightKernel(name, w, h, data.picture[k], data.weightmap[k], &params,
                                    0.01f + k * (0.5f - s) / n, 0.5f / n);
                    if (reporting)
                        host->AddProgress(3, 0.01f + (k + 1) * (0.5f - s) / n);
                }
            }
        }
        else
        {
            QElapsedTimer step;
            step.start();
            const float a = data.p[0][0], b = data.p[1][0];
            const float ex = std::pow(data.p[3][0], 0.62f);
            const int classes = static_cast<int>(14.0f * b + 2.0f), radius = static_cast<int>(9.0f * a);
            const float span = preview ? 0.0f : 0.5f;
            typedef int (*DetailFn)(MP_HDR_DATA*, int, int, int, int, float, float, float);
            DetailFn fn = MP_calcPixelHDRDetailMedian;
            if (kernel == "MP_calcPixelDetailMultiMedian")
                fn = MP_calcPixelHDRDetailMultiMedian;
            else if (kernel == "MP_calcPixelDetailRGBMedian")
                fn = MP_calcPixelHDRDetailRGBMedian;
            else if (kernel == "MP_calcPixelDetailLumBubble")
                fn = MP_calcPixelHDRDetailLumBubble;
            else if (kernel == "MP_calcPixelDetailCreateLUM")
                fn = MP_calcPixelHDRDetailRevealLum;
            fn(&data, classes, radius, n, 3, ex, 0.01f, span);
            timing.Write(true, "%11.4f ms DetailRemove", Ms(step));
        }

        Post(reporting, tr("Normalisiere Gewichtungsmaps"), 0.51f - s);
        QElapsedTimer step;
        step.start();
        MP_UI_SetHDRNormalizeMode(focus ? 1 : 0);
        MP_ClearBuffer();
        {
            CAlignmentScheduler sched(0);
            const int flag = settings->merge.bDepthMapInverted ? 1 : 0;
            RowBands(h, 128, [&](int y0, int y1) {
                CAlignmentThread* t = sched.Enqueue(eNORMALIZE);
                t->m_pHDRData = &data;
                t->m_iFirstRow = y0;
                t->m_iLastRow = y1;
                t->m_iFlag = flag;
            });
            sched.Process();
        }
        timing.Write(true, "%11.4f ms normalize weightmaps", Ms(step));

        Post(reporting, tr("Glätte Gewichtungsmaps"), 0.55f - s);
        step.start();
        std::memset(params.p, 0, sizeof params.p);
        params.p[0][0] = std::pow(m_fParameters[4][0], 1.4f) * static_cast<float>(std::max(w, h)) * 0.48f - 1.0f;
        if (focus)
            params.p[0][0] *= 0.2f;
        if (detail)
            params.p[0][0] *= 0.1f;
        params.p[1][0] = static_cast<float>(MP_UI_GetBlurMode() + 1);
        MP_ClearBuffer();
        if (!panorama)
        {
            // All maps in place and side by side: no full-size intermediate image, and no map waits for
            // the one before it.
            MP_MT_BlurUnsignedShortMapsInPlace(static_cast<int>(params.p[0][0]),
                                               static_cast<int>(params.p[1][0]), w, h, data.weightmap, n);
        }
        else
        {
            CAlignmentScheduler sched(0);
            for (int k = 0; k < n; ++k)
            {
                CAlignmentThread* t = sched.Enqueue(eWEIGHT_SMOOTH);
                t->m_pSource = t->m_pTarget = data.weightmap[k];
                t->m_iWidth = w;
                t->m_iHeight = h;
                t->m_pParams = &params;
                t->m_iFlag = 1; // rows joined at the edges
            }
            sched.Process();
        }
        timing.Write(true, "%11.4f ms HDR Glättung", Ms(step));

        Post(reporting, tr("Fusioniere Belichtungsreihe"), 0.7f - s);
        step.start();
        MP_ClearBuffer();
        MP_UI_SetIsHDRLuminanceBalanceNeeded(0);
        EVmin = 1e10f;
        EVmin2 = 1e10f;
        EVmax = 1e-8f;
        // K rounds of 32 bands each; the bands' limits decide the dynamic-range statistics, so they stay
        // as they are, but all of them run in one wave: a wait per round costs the slowest band each
        // time on a busy machine.
        const int K = integral ? 8 : 2;
        const float R = integral ? 256.0f : 64.0f;
        {
            std::vector<int> bandEnds;
            {
                int prev = 0;
                for (int r = 0; r < K; ++r)
                {
                    const float f = static_cast<float>(r) / static_cast<float>(K);
                    for (int j = 1; j <= 32; ++j)
                    {
                        int end = std::min(h, static_cast<int>(f * h + h * static_cast<float>(j) / R));
                        if (r == K - 1 && j == 32)
                            end = h;
                        if (end <= prev)
                            continue;
                        bandEnds.push_back(end);
                        prev = end;
                    }
                }
            }
            // The fusion is the frames' and weight maps' last reader here: each band's rows go back to the
            // system once it and every band above it are done (the fusion reads only its own rows).
            std::unique_ptr<MP::CRowRelease> release;
            if (lastRead && !preview)
            {
                const int bands = static_cast<int>(bandEnds.size());
                release.reset(new MP::CRowRelease(bands));
                for (int b = 0; b < bands; ++b)
                    release->SetRound(b, bandEnds[static_cast<size_t>(b)], 1);
                for (int k = 0; k < n; ++k)
                {
                    release->AddPicture(data.picture[k], static_cast<size_t>(w) * 6, h);
                    release->AddPicture(data.weightmap[k], static_cast<size_t>(w) * 2, h);
                }
            }
            CAlignmentScheduler sched(0);
            int prev = 0;
            for (size_t b = 0; b < bandEnds.size(); ++b)
            {
                CAlignmentThread* t = sched.Enqueue(eFUSION);
                t->m_pHDRData = &data;
                t->m_iFirstRow = prev;
                t->m_iLastRow = bandEnds[b];
                if (release)
                {
                    MP::CRowRelease* rows = release.get();
                    const int band = static_cast<int>(b);
                    t->m_fnAfterWork = [rows, band] { rows->BandDone(band); };
                }
                prev = bandEnds[b];
            }
            sched.Process();
            if (reporting)
                host->AddProgress(3, 0.85f);
        }
        float d1 = 0.0f, d2 = 0.0f;
        m_fDynamicRange = static_cast<float>(MP_UI_calcHDRDynamik(&data, &d1, &d2));
        timing.Write(true, "%11.4f ms HDR fusion", Ms(step));
        if (MP_UI_GetIsHDRLuminanceBalanceNeeded())
        {
            step.start();
            MP_CalcDeGhostLuminanceBalance(&data, w, h);
            timing.Write(true, "%11.4f ms Luminance Correction", Ms(step));
        }

        {
            // The finishing filters join the left and right edges of a panorama merge through a scope
            // of their own, leaving the engine's setting as the user chose it.
            MP::PanoramaScope joined(panorama);
            Post(reporting, tr("Entrausche HDR-Bild"), 0.85f);
            std::memset(params.p, 0, sizeof params.p);
            params.p[0][0] = m_fParameters[2][0];
            if (params.p[0][0] >= 0.005f)
            {
                const float curve[12] = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1.0f, 1};
                std::memcpy(params.p[1], curve, sizeof curve);
                RunExposureKernel("MP_calcPixelDeNoiseMinMax", w, h, result, result, &params);
                RunExposureKernel("MP_calcPixelDeNoiseMinMax", w, h, result, result, &params);
            }
            Post(reporting, tr("Automatischer Schwarz/Weißpunkt"), 0.87f);
            step.start();
            MinMaxLuminance(result, w, h, &params.lummin, &params.lummax);
            timing.Write(true, "%11.4f ms get black/white point: Min:%f Max:%f", Ms(step),
                         static_cast<double>(params.lummin), static_cast<double>(params.lummax));
            RunExposureKernel("MP_calcPixelbwpoint", w, h, result, result, &params);
            if (preview)
            {
                std::memset(params.p, 0, sizeof params.p);
                params.p[0][0] = 0.4f;
                const float curve[12] = {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1.0f, 0};
                std::memcpy(params.p[1], curve, sizeof curve);
                RunExposureKernel("MP_calcPixelSharpen", w, h, result, result, &params);
            }
        }
        {
            const double ms = Ms(total);
            timing.Write(false, "%11.4f ms HDR calculation time - MP_buffer_size: %" PRIu64, ms,
                         MP_buffer_size.load(std::memory_order_relaxed));
            timing.Write(true, " (%5.2f Megapixel/s)",
                         ms > 0.0 ? static_cast<double>(w) * static_cast<double>(h) / ms / 1000.0 : 0.0);
        }
        if (MP_UI_GetHeatmapMode() != 0)
        {
            Post(reporting, tr("Erzeuge Luminanz-Karte"), 0.94f);
            step.start();
            CAlignmentScheduler sched(0);
            Bands32(h, [&](int y0, int y1) {
                CAlignmentThread* t = sched.Enqueue(eLUMINANCE_MAP);
                t->m_pHDRData = &data;
                t->m_iFirstRow = y0;
                t->m_iLastRow = y1;
            });
            sched.Process();
            timing.Write(true, "%11.4f ms Luminance Map", Ms(step));
        }
        Post(reporting, tr("HDR-Berechnung abgeschlossen") + (timing.On() ? timing.Last() : QString()), 1.0f);
        // A cancelled merge left dropped bands behind: not a result; the next merge must run.
        if (MP_UI_GetIsCalculatingCancelRequest())
        {
            m_State.Clear();
            ok = false;
        }
    }
    // Given back or not, the full-size frames are read by no one after this merge.
    if (lastRead)
        FreeExposuresFullSizeData();
    if (ok && !host->IsPostProcessingDockVisible())
        host->UpdateCompareWindow();
    MP_UI_SetIsCalculatingMode(0);
    return ok;
}
