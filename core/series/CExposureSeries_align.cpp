// Bringing the exposures of a bracket into register with the master: stages of worker jobs (rotation,
// shift, zoom, detail, micro detail), repeated as passes while they still improve the match, with the
// uncovered borders cut after every pass.
#include "series/CExposureSeries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "series/CAlignmentThread.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "align/MP_align.h"
#include "MP_calc.h"
#include "align/MP_calc_hdr_mtb.h"
#include "views/MP_stats.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_zoom.h"

namespace
{
constexpr int kAlignCategory = 6;
// Upper limit on the scratch blocks Align() allocates. A block takes 8 bytes per pixel, so for a
// 6000 x 4000 series one block is 192 MB.
constexpr int kMaxWorkBuffers = 32;
constexpr int kMinCropSide = 500;
// Ends the widening loop when it can never reach kMinCropSide. In an image only 400 pixels wide
// the clamps hold the rectangle at 0..400, and without this limit the loop would run forever.
constexpr int kMaxCropSteps = 1000;

// The values index kStages, stageOn, improvement and fruitless, and the stage loop runs them in
// numeric order. A new stage therefore needs a row at the same position in kStages, an entry in
// stageOn, a start value in improvement and a term in sum().
enum EStage
{
    eStageRotate,
    eStageShift,
    eStageZoom,
    eStageDetail,
    eStageMicro,
    eStageCount
};

// The message is stored as source text and translated by tr() only when it is posted, since
// QT_TRANSLATE_NOOP merely marks it for extraction. The timing label goes to the console log
// untranslated.
struct SStage
{
    EAlignmentType type;
    const char* message;
    const char* timing;
};

// In the order a pass runs them.
const SStage kStages[eStageCount] = {
    {eROTATE, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Rotate-Bildausrichtung"), "AlignRotate"},
    {eSCROLL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Verschiebungs-Bildausrichtung"), "AlignScroll"},
    {eZOOM, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Zoom-Bildausrichtung"), "AlignZoom"},
    {eDETAIL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Detail-Bildausrichtung"), "AlignDetail"},
    {eMICRO_DETAIL, QT_TRANSLATE_NOOP("CExposureSeries", "Berechne Mikrodetail-Bildausrichtung"),
     "AlignMikro"},
};

// Pairs a job's m_iResult with the text appended to the exposure's file name and the level handed
// to AddMessage(). A result without a row here posts no message.
struct SStatusText
{
    int status;
    const char* text;
    int level;
};

const SStatusText kStatusTexts[] = {
    {0, QT_TRANSLATE_NOOP("CExposureSeries", "wurde erfolgreich ausgerichtet"), 0},
    {-1, QT_TRANSLATE_NOOP("CExposureSeries", "nicht genug freier Speicher verfügbar"), 2},
    {-2, QT_TRANSLATE_NOOP("CExposureSeries", "enthält einen Leerzeiger"), 2},
    {-3, QT_TRANSLATE_NOOP("CExposureSeries", "enthält zu wenig Information"), 1},
    {-4, QT_TRANSLATE_NOOP("CExposureSeries", "benötigt keine Ausrichtung"), 1},
    {-5, QT_TRANSLATE_NOOP("CExposureSeries", "erreichte keine Verbesserung"), 1},
};

// The brightness curve between two exposure levels, in place on a full-size image.
void ReExposeInPlace(unsigned short* image, unsigned w, unsigned h, float from, float to)
{
    // Only the first value of the first two parameter rows is set, so the block is cleared to hand
    // the kernel zeros in all the others.
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = from;
    params.p[1][0] = to;
    RunExposureKernel("MP_calcPixelReExposePicture", w, h, image, image, &params);
}

// Keeps the rectangle of an image of the given width, rows packed to the new width.
void CutRows(unsigned short* image, int width, int x1, int y1, int x2, int y2)
{
    // Three samples per pixel, with x2 and y2 exclusive: a cut from x1 = 100 to x2 = 300 gives
    // rows of 600 samples.
    const size_t rowSamples = static_cast<size_t>(x2 - x1) * 3;
    // Rows go from top to bottom because a destination row never reaches past the start of the
    // next source row, so nothing is overwritten before it is read. With width 6 and the cut 1,1 -
    // 5,3, row 1 moves from sample 21 to 0 and row 2 from 39 to 12. Within one row source and
    // target may overlap, hence memmove. The rectangle must lie inside the image.
    for (int y = y1; y < y2; ++y)
        std::memmove(image + static_cast<size_t>(y - y1) * rowSamples,
                     image + (static_cast<size_t>(y) * width + static_cast<size_t>(x1)) * 3,
                     rowSamples * sizeof(unsigned short));
}
} // namespace

// Runs the enabled stages on all exposures except the master and the synthetic ones, or on
// pExposure alone if it is given. Each stage queues one job per exposure and waits for them; the
// jobs' results decide who takes part further, how large the common area is and whether another
// pass follows. Temporary re-exposures are undone after the last pass, then the synthetic
// exposures and all previews are rebuilt. iDetailFromPass counts passes from 1.
void CExposureSeries::Align(int iDetailFromPass, bool bScroll, bool bRotate, bool bZoom, bool bDetail,
                            bool bMicroDetail, float fRadius, float fQuality, bool bCrop, int iInterpolation,
                            bool bMultiPass, CExposure* pExposure, bool unused)
{
    Q_UNUSED(unused);
    // An installed hook receives the arguments and replaces the whole run. It is called before the
    // engine lock is taken and before the host is touched.
    if (sm_alignForTesting)
    {
        sm_alignForTesting(SAlignCall{iDetailFromPass, bScroll, bRotate, bZoom, bDetail, bMicroDetail, fRadius,
                                      fQuality, bCrop, iInterpolation, bMultiPass, pExposure});
        return;
    }
    // The jobs read the engine's zoom weight table and log switch set below without a lock of their
    // own: the whole run holds the engine lock, so no other engine operation can rebuild the table or
    // flip the switch under them. The jobs themselves never take the lock.
    MP::EngineLock engineLock;
    IHostServices* host = HostServices();
    float progress = 0.0f;
    auto post = [&](const QString& text, int level, float value)
    { host->AddMessage(kAlignCategory, text, level, value); };

    host->OpenCategory(kAlignCategory, false);
    host->SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bildausrichtung"));
    MP_UI_SetAlignQualityValues(static_cast<unsigned>(DocumentSettings()->RawDev().iAlignQuality));
    // Switched off for the run. Each return below this line has to switch it on again, as the two
    // early ones and the end of the method do.
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_CalcZoomTable(iInterpolation);
    int width = static_cast<int>(m_uiWidth);
    int height = static_cast<int>(m_uiHeight);
    int previewWidth = static_cast<int>(m_uiPreviewWidth);
    int previewHeight = static_cast<int>(m_uiPreviewHeight);
    std::printf("_____________________________________________________________\n");
    std::printf("Alignment -> Radius: %f Quality: %f\n", fRadius, fQuality);
    post(tr("Berechne Bildausrichtung"), 0, 0.0f);

    // If several exposures carry the flag, the last one wins. If none does, the pointer stays null
    // and the check further down ends the run.
    CExposure* master = nullptr;
    for (CExposure* e : m_vecExposures)
    {
        if (e->m_bMaster)
            master = e;
    }
    // Listed in EStage order, which differs from the parameter order: rotation comes before shift
    // here.
    const bool stageOn[eStageCount] = {bRotate, bScroll, bZoom, bDetail, bMicroDetail};
    const int switches = static_cast<int>(std::count(stageOn, stageOn + eStageCount, true));
    // Progress share of one stage over all passes. With all five stages on it is 0.85 / 5 = 0.17,
    // and the crop steps add up to at most another 0.1. Zero switches are handled apart to avoid
    // dividing by zero.
    const float stageShare = switches == 0 ? 0.95f : (bScroll ? 0.85f : 0.95f) / static_cast<float>(switches);

    MP_ClearBuffer();
    CreateLuminanceRGBFromMaster();
    if (!master || !master->m_pusBuffer || width <= 0 || height <= 0)
    {
        MP_UI_SetShowExexcuteKernelOutput(1);
        return;
    }

    // The jobs compare against a re-exposed copy of the master: re-exposing the master itself and back
    // would round every one of its samples twice.
    post(tr("Masterbild wird temporär umbelichtet"), 0, -1.0f);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The copy is moved towards the opposite of the master's mean brightness: an average of 0.3
    // gives a target level of 0.7. The value has to be measured before the copy is re-exposed.
    const float masterLevel = 1.0f - MP_UI_GetAverageLuminance(master->m_pusBuffer, static_cast<float>(width),
                                                               static_cast<float>(height));
    // Six bytes per pixel for three 16-bit samples, one byte per pixel for each bitmap. The blocks
    // are sized for the uncropped image and kept for all passes, which works because a crop only
    // makes the image smaller.
    unsigned short* reference = static_cast<unsigned short*>(std::malloc(pixels * 6));
    unsigned char* referenceBitmap = static_cast<unsigned char*>(std::malloc(pixels));
    unsigned char* scratchBitmap = static_cast<unsigned char*>(std::malloc(pixels));
    // free() accepts null, so one branch covers every combination of failed allocations.
    if (!reference || !referenceBitmap || !scratchBitmap)
    {
        std::free(reference);
        std::free(referenceBitmap);
        std::free(scratchBitmap);
        MP_UI_SetShowExexcuteKernelOutput(1);
        return;
    }
    // Relies on the master's buffer having exactly the series' width and height.
    std::memcpy(reference, master->m_pusBuffer, pixels * 6);
    ReExposeInPlace(reference, static_cast<unsigned>(width), static_cast<unsigned>(height), 0.5f,
                    masterLevel);

    // Decides who takes part in measuring, re-exposing and aligning. It captures by reference, so
    // master and pExposure must keep their values for the whole run.
    auto toAlign = [&](const CExposure* e)
    { return !e->m_bSynthetic && e != master && (!pExposure || e == pExposure); };
    const int n = m_vecExposures.size();
    int count = static_cast<int>(std::count_if(m_vecExposures.begin(), m_vecExposures.end(), toAlign));
    std::printf("%d Pictures found for alignment\n", count);

    // Darkest and brightest exposures carry too few levels for the threshold bitmaps: they are aligned
    // brightened or darkened and brought back afterwards.
    QVector<float> level(n, -1.0f);
    // Also tells the end of the method whether there is anything to undo. With no stage on or no
    // exposure to align, the samples are not touched.
    const bool reExposed = switches > 0 && count > 0;
    if (reExposed)
    {
        const double t0 = MP_UI_GetActualTime();
        // The frames' levels side by side on the task pool, then each frame brought to its level.
        std::vector<const uint16_t*> images;
        std::vector<float> widths, heights, levels;
        // Exposures that are not measured still get an entry, with a null image, so that position
        // i means the same exposure in images, levels, level and m_vecExposures.
        for (int i = 0; i < n; ++i)
        {
            const CExposure* e = m_vecExposures[i];
            const bool measured = toAlign(e) && e->m_pusBuffer;
            images.push_back(measured ? e->m_pusBuffer : nullptr);
            widths.push_back(static_cast<float>(e->m_uiWidth));
            heights.push_back(static_cast<float>(e->m_uiHeight));
        }
        levels.assign(images.size(), 0.0f);
        MP_UI_GetAverageLuminances(images.data(), widths.data(), heights.data(), n, levels.data());
        for (int i = 0; i < n; ++i)
        {
            CExposure* e = m_vecExposures[i];
            if (!toAlign(e) || !e->m_pusBuffer)
                continue;
            const float a = levels[static_cast<size_t>(i)];
            // Exposures inside this band keep their samples, which spares them the rounding of two
            // conversions. An average of exactly 0.02 or 0.98 is already re-exposed.
            if (a > 0.02f && a < 0.98f)
                continue;
            // Sends dark exposures up and bright ones down: an average of 0.01 gives 0.99 * 0.99 =
            // 0.9801, one of 0.99 gives 0.0001. The value is kept in level[i] because the way back
            // needs the same number.
            const float v = (1.0f - a) * (1.0f - a);
            level[i] = v;
            std::printf("Umbelichtung von %f auf %f\n", a, v);
            post(e->m_strFileName + QStringLiteral(" ") + tr("wird temporär umbelichtet"), 0, -1.0f);
            ReExposeInPlace(e->m_pusBuffer, e->m_uiWidth, e->m_uiHeight, 0.5f, v);
        }
        std::printf("%11.4f ms Umbelichtung\n", MP_UI_CalcTimeDifference(t0));
    }

    MP_UI_SetAlignMultiPassMode(bMultiPass ? 1 : 0);
    // Read back from the engine, so the stored mode decides here and not the argument directly.
    const bool multiPass = MP_UI_GetAlignMultiPassMode() != 0;
    // max() keeps at least one pass if the configured maximum is zero or negative.
    const int maxPasses = multiPass ? std::max(1, MP_align_mulitpass_maxpasses) : 1;
    // In multi-pass mode the second pass always runs; the gain is first tested before a third.
    const int minPasses = multiPass ? 2 : 1;

    // An exclusion lasts for the rest of the run, while succeeded is reset at the start of each
    // pass.
    QVector<bool> excluded(n, false);
    QVector<bool> succeeded(n, false);
    count = static_cast<int>(std::count_if(m_vecExposures.begin(), m_vecExposures.end(), toAlign));
    const double tAll = MP_UI_GetActualTime();
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(width, height, 8);
    std::printf("Using up to %d threads at 32BIT\n", threads);

    // One scratch block per job, kept for the whole call; an absent one makes its job allocate its own.
    const int others =
        static_cast<int>(std::count_if(m_vecExposures.begin(), m_vecExposures.end(),
                                       [&](const CExposure* e) { return !e->m_bSynthetic && e != master; }));
    // Sized by all exposures that could be aligned, even when pExposure narrows the run to one.
    QVector<unsigned char*> workBuffers(std::min(others, kMaxWorkBuffers), nullptr);
    for (unsigned char*& block : workBuffers)
        block = static_cast<unsigned char*>(std::malloc(pixels * 8));

    // Progress per stage and pass: with five stages and three passes 0.17 / 3, about 0.057. Stages
    // that are skipped or passes that are not needed leave a gap, which the final 1.0 closes.
    const float passStep = stageShare / static_cast<float>(maxPasses);
    const float cropStep = 0.1f / static_cast<float>(maxPasses);
    float improvement[eStageCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float total = 0.0f;
    int pass = 0;
    // Used by the detail and micro detail stages only. Once set, the stage is skipped in all later
    // passes.
    bool fruitless[eStageCount] = {};

    auto sum = [&]
    {
        return improvement[eStageShift] + improvement[eStageRotate] + improvement[eStageZoom] +
               improvement[eStageDetail] + improvement[eStageMicro];
    };

    for (;;)
    {
        // sum() holds the gains of the pass just finished, not of the whole run. With a maximum of
        // four, passes 1 and 2 always run, and pass 3 only if pass 2 gained more than the minimum.
        // Written as a negated "greater than", the test also stops the loop when a gain is NaN.
        if (pass >= minPasses && (pass >= maxPasses || !(sum() > MP_align_multipass_minimumimprove)))
            break;
        ++pass;
        // Rebuilt in every pass because the crop at the end of the previous one may have changed
        // the reference and its size.
        MP_convertToMTB(reference, referenceBitmap, width, height, nullptr, nullptr, nullptr);
        MP_smoothMTB(2, width, height, referenceBitmap, scratchBitmap);
        std::fill(succeeded.begin(), succeeded.end(), false);
        // The area covered by all exposures in this pass. It starts as the full image and can only
        // shrink while the job results come in.
        int x1 = 0, y1 = 0, x2 = width, y2 = height;

        for (int s = 0; s < eStageCount; ++s)
        {
            const bool detailStage = s == eStageDetail || s == eStageMicro;
            // Cleared before the skip test, so a stage that does not run adds nothing to sum()
            // from an earlier pass.
            improvement[s] = 0.0f;
            // With iDetailFromPass = 2 the first pass runs only rotation, shift and zoom, and a
            // single-pass run never reaches the detail stages.
            if (!stageOn[s] || (detailStage && (pass < iDetailFromPass || fruitless[s])))
                continue;
            const SStage& stage = kStages[s];
            post(tr(stage.message), 0, -1.0f);
            const double t0 = MP_UI_GetActualTime();
            // A new scheduler per stage. The stages build on each other, so all jobs of one have
            // to be finished before the next is queued.
            CAlignmentScheduler scheduler(threads);
            int j = 0;
            for (int i = 0; i < n; ++i)
            {
                CExposure* e = m_vecExposures[i];
                if (!toAlign(e) || excluded[i])
                    continue;
                CAlignmentThread* job = scheduler.Enqueue(stage.type);
                job->m_pExposure = e;
                job->m_pSource = reference;
                job->m_pTarget = e->m_pusBuffer;
                job->m_iWidth = width;
                job->m_iHeight = height;
                job->m_pReferenceBitmap = referenceBitmap;
                // The position in the queue differs from the position in m_vecExposures as soon as
                // an exposure is skipped; this index leads the result back to excluded and
                // succeeded.
                job->m_iIndex = i;
                job->m_pWorkBuffer = workBuffers.isEmpty() ? nullptr : workBuffers[j % workBuffers.size()];
                // From here on a stage sets only the fields meant for it; the others keep the
                // values the job came with from Enqueue().
                if (s != eStageMicro)
                    job->m_fQuality = fQuality;
                if (s == eStageShift || s == eStageDetail)
                    job->m_fRadius = fRadius;
                if (s == eStageDetail)
                    job->m_iSteps = 64;
                if (s == eStageRotate || s == eStageZoom || s == eStageDetail)
                    job->m_fFactor = 0.9f;
                if (s != eStageShift)
                    job->m_iInterpolation = iInterpolation;
                if (s == eStageRotate || s == eStageZoom)
                    job->m_iPass = pass;
                ++j;
            }
            scheduler.Process();
            // Assumed until a job reports success. One pass in which no exposure gains from the
            // stage, or in which none was left to queue, ends it for the rest of the run.
            if (detailStage)
                fruitless[s] = true;
            float gained = 0.0f;
            for (int k = 0; k < scheduler.m_vecThreads.size(); ++k)
            {
                const CAlignmentThread* job = scheduler.m_vecThreads[k];
                const int i = job->m_iIndex;
                const int status = job->m_iResult;
                for (const SStatusText& t : kStatusTexts)
                {
                    if (t.status == status)
                        post(job->m_pExposure->m_strFileName + QStringLiteral(" ") + tr(t.text), t.level,
                             progress);
                }
                // Only status 0 counts as gain. Status -3 takes the exposure out of all following
                // stages and passes. Status -4 does so only in the detail stages, since an
                // exposure that needs no rotation may still need a shift.
                if (status == 0)
                {
                    gained += job->m_fCongruenceAfter - job->m_fCongruenceBefore;
                    succeeded[i] = true;
                    if (detailStage)
                        fruitless[s] = false;
                }
                else if (status == -3 || (status == -4 && detailStage))
                    excluded[i] = true;
                std::printf("%d to Master - from %f to %f - Error:%d\n", k, job->m_fCongruenceBefore,
                            job->m_fCongruenceAfter, status);
                if (!detailStage)
                {
                    // Intersects the areas: 12,0 - 1920,1070 and 0,5 - 1900,1080 leave 12,5 -
                    // 1900,1070.
                    x1 = std::max(x1, job->m_iX1);
                    y1 = std::max(y1, job->m_iY1);
                    x2 = std::min(x2, job->m_iX2);
                    y2 = std::min(y2, job->m_iY2);
                }
            }
            // Averaged over all exposures to align, including excluded ones: gains of 0.02 and
            // 0.04 among four give 0.015. The more exposures drop out, the sooner the sum falls
            // below the minimum.
            improvement[s] = count > 0 ? gained / static_cast<float>(count) : 0.0f;
            std::printf("%11.4f ms %s Gesamt\n", MP_UI_CalcTimeDifference(t0), stage.timing);
            progress += passStep;
            host->AddProgress(kAlignCategory, progress);
        }

        if (MP_align_skip_on_no_change)
        {
            // An exposure that no stage improved in this pass is left out of all later ones,
            // including detail stages that would only start then.
            for (int i = 0; i < n; ++i)
            {
                if (!succeeded[i])
                    excluded[i] = true;
            }
        }

        if (bCrop && (x1 > 0 || y1 > 0 || x2 < width || y2 < height))
        {
            const double t0 = MP_UI_GetActualTime();
            post(tr("Unnötige Bereiche werden entfernt"), 0, -1.0f);
            std::printf("Cropping Images\n");
            std::printf("Old size: %d/%d - %d/%d\n", width, height, previewWidth, previewHeight);
            std::printf("Planned Size: %d,%d - %d,%d\n", x1, y1, x2, y2);
            int steps = 0;
            // Widens a side that is too short by one pixel at both ends per step, each direction
            // on its own. From 300..700 in a 1000 pixel wide image, 50 steps lead to 250..750.
            // This takes some of the uncovered border back in to keep the minimum size.
            for (; steps < kMaxCropSteps; ++steps)
            {
                if (x2 - x1 > kMinCropSide - 1 && y2 - y1 > kMinCropSide - 1)
                    break;
                if (x2 - x1 <= kMinCropSide - 1)
                {
                    --x1;
                    ++x2;
                }
                if (y2 - y1 <= kMinCropSide - 1)
                {
                    --y1;
                    ++y2;
                }
                // At an image edge only the free end still moves: 0..400 becomes 0..500 after 100
                // steps.
                x1 = std::max(x1, 0);
                y1 = std::max(y1, 0);
                x2 = std::min(x2, width);
                y2 = std::min(y2, height);
            }
            std::printf("Count: %d Cropped Size: %d,%d - %d,%d\n", steps, x1, y1, x2, y2);
            // A rectangle the series refuses (job results that left no common area) cuts nothing.
            if (Resize(x1, y1, x2, y2, false) == 0)
                CutRows(reference, width, x1, y1, x2, y2);
            // Read back from the series and not computed from the rectangle, so a refused cut
            // leaves the old size in force. After a successful one the reference has been cut to
            // the same rectangle and matches the exposures in the next pass.
            width = static_cast<int>(m_uiWidth);
            height = static_cast<int>(m_uiHeight);
            previewWidth = static_cast<int>(m_uiPreviewWidth);
            previewHeight = static_cast<int>(m_uiPreviewHeight);
            std::printf("New size: %d/%d - %d/%d\n", width, height, previewWidth, previewHeight);
            progress += cropStep;
            host->AddProgress(kAlignCategory, progress);
            std::printf("%11.4f ms Alignment Rescale\n", MP_UI_CalcTimeDifference(t0));
        }

        std::printf("Alignment Pass %d - avg.Improvement S:%6.4f R:%6.4f Z:%6.4f D:%6.4f M:%6.4f\n", pass,
                    improvement[eStageShift], improvement[eStageRotate], improvement[eStageZoom],
                    improvement[eStageDetail], improvement[eStageMicro]);
        // Only for the log; the decision about another pass looks at the last sum alone.
        total += sum();
    }

    std::printf("Overall Improvement: %7.5f\n", total);
    for (unsigned char* block : workBuffers)
        std::free(block);

    if (reExposed)
    {
        const double t0 = MP_UI_GetActualTime();
        for (int i = 0; i < n; ++i)
        {
            CExposure* e = m_vecExposures[i];
            // Runs the curve backwards, from the stored level to 0.5, at the size left by the
            // crops. Untouched exposures are marked with -1 and not 0, because an average of 1.0
            // gives a valid level of 0.
            if (level[i] >= 0.0f && e->m_pusBuffer)
                ReExposeInPlace(e->m_pusBuffer, e->m_uiWidth, e->m_uiHeight, level[i], 0.5f);
        }
        std::printf("%11.4f ms Zurückbelichtung\n", MP_UI_CalcTimeDifference(t0));
    }
    std::printf("%11.4f ms Alignment Full\n", MP_UI_CalcTimeDifference(tAll));

    // The master was never changed: only its re-exposed copy goes.
    post(tr("Masterbild wird wieder hergestellt"), 0, -1.0f);
    // Released ahead of the two bitmaps because it is six times the size of either and the
    // previews do not need it.
    std::free(reference);
    reference = nullptr;

    post(tr("Erstelle Preview Belichtungsreihe"), 0, -1.0f);
    const double tPreview = MP_UI_GetActualTime();
    const int previewThreads = MP_UI_getPossibleThreadsFromMemorySize(width, height, 0);
    std::printf("Using up to %d threads at 32BIT\n", previewThreads);
    {
        CAlignmentScheduler scheduler(previewThreads);
        for (CExposure* e : m_vecExposures)
        {
            // Synthetic exposures were not aligned. They are computed anew from the master, which
            // has its final crop by now, with the curve from 0.5 to their own exposure value. The
            // kernel writes as many pixels as the master has, so a buffer of another size must be
            // left alone.
            if (e->m_bSynthetic && e != master && e->m_pusBuffer && e->m_uiWidth == master->m_uiWidth &&
                e->m_uiHeight == master->m_uiHeight)
            {
                MP_Params params;
                std::memset(&params, 0, sizeof(params));
                params.p[0][0] = 0.5f;
                params.p[1][0] = e->m_fExposureValue;
                RunExposureKernel("MP_calcPixelReExposePicture", master->m_uiWidth, master->m_uiHeight,
                                  master->m_pusBuffer, e->m_pusBuffer, &params);
            }
            // Every exposure gets a preview job, the master included. They start only with
            // Process(), after all synthetic images have been refilled.
            scheduler.Enqueue(ePREVIEW)->m_pExposure = e;
        }
        scheduler.Process();
    }
    std::printf("%11.4f ms build Preview exposure\n", MP_UI_CalcTimeDifference(tPreview));

    std::free(referenceBitmap);
    std::free(scratchBitmap);
    host->AddProgress(kAlignCategory, 1.0f);
    MP_UI_SetShowExexcuteKernelOutput(1);
}
