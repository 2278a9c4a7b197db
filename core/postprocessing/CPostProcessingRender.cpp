#include "postprocessing/CPostProcessingRender.h"

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "io/CTextureLoader.h"
#include "runtime/MP_enginelock.h"

#include <memory>
#include <mutex>
#include <new>
#include <utility>

// The buffers that came back. Every shared result holds the shelf, so a buffer coming back after its
// set has gone still finds it (and is freed with it).
struct CRenderBuffers::SShelf
{
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<CSampleBuffer>> waiting;
};

CRenderBuffers::CRenderBuffers() : m_pShelf(std::make_shared<SShelf>()) {}

CRenderBuffers::~CRenderBuffers() = default;

std::unique_ptr<CSampleBuffer> CRenderBuffers::Take(const QSize& size)
{
    std::lock_guard<std::mutex> guard(m_pShelf->mutex);
    std::vector<std::unique_ptr<CSampleBuffer>>& waiting = m_pShelf->waiting;
    if (waiting.empty())
        return std::make_unique<CSampleBuffer>();
    size_t pick = waiting.size() - 1;
    for (size_t i = 0; i < waiting.size(); ++i)
        if (waiting[i]->Size() == size)
            pick = i;
    std::unique_ptr<CSampleBuffer> buffer = std::move(waiting[pick]);
    waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(pick));
    return buffer;
}

SharedSamples CRenderBuffers::Share(std::unique_ptr<CSampleBuffer> buffer)
{
    std::shared_ptr<SShelf> shelf = m_pShelf;
    return SharedSamples(buffer.release(),
                         [shelf](const CSampleBuffer* done)
                         {
                             std::unique_ptr<CSampleBuffer> back(const_cast<CSampleBuffer*>(done));
                             std::lock_guard<std::mutex> guard(shelf->mutex);
                             if (static_cast<int>(shelf->waiting.size()) < kKept)
                                 shelf->waiting.push_back(std::move(back));
                         });
}

int CRenderBuffers::Waiting() const
{
    std::lock_guard<std::mutex> guard(m_pShelf->mutex);
    return static_cast<int>(m_pShelf->waiting.size());
}

CPostProcessingRender::SResult CPostProcessingRender::Render(CPostProcessing& stack, const SRequest& request)
{
    SResult result;
    // The effect textures are complete before the render takes the engine. From the scaling to the
    // last picture the engine is this render's: its modes and scratch tables (the pictures are drawn
    // into images of their own, not into the display's shared buffer).
    TextureLoader::WaitForLoad();
    MP::EngineLock lock;
    // The request's modes for the engine, and for whatever the stack reads of the document settings
    // on the way (the luminance weights it hands the engine again), the same snapshot.
    ApplyPostProcessingModes(request.modes);
    auto settings = std::make_shared<SDocumentSettings>(*DocumentSettings()->Get());
    settings->postProcessing = request.modes;
    const CPinnedDocumentSettings pinned(std::move(settings));
    const MP::CancelScope job(request.pCancel.get());
    CExposureSeries* series = request.pSeries;
    stack.SetAccordingExposureSeries(series);
    int w = request.targetSize.width();
    int h = request.targetSize.height();
    if (request.sourceSize.width() > 0 && request.sourceSize.height() > 0)
        IExposure::GetScaledSize(w, h, static_cast<unsigned int>(request.sourceSize.width()),
                                 static_cast<unsigned int>(request.sourceSize.height()));
    std::unique_ptr<CSampleBuffer> work =
        request.pBuffers ? request.pBuffers->Take(QSize(w, h)) : std::make_unique<CSampleBuffer>();
    if (!work->Scale(request.pSource, request.sourceSize, request.targetSize))
        return result;
    const unsigned int fullWidth =
        series ? series->m_uiWidth : static_cast<unsigned int>(request.sourceSize.width());
    const unsigned int fullHeight =
        series ? series->m_uiHeight : static_cast<unsigned int>(request.sourceSize.height());
    stack.Process(*work, fullWidth, fullHeight, request.bPreview);
    result.bCancelled = request.pCancel && request.pCancel->IsCancelled();
    if (request.pFinish && !request.pFinish->IsEmpty() && !result.bCancelled)
    {
        // The painted effects read the unprocessed picture at the result's size: the source itself,
        // or a copy scaled like the result.
        const unsigned short* hdr = request.pSource;
        CSampleBuffer scaled;
        if (work->Size() != request.sourceSize)
            hdr = scaled.Scale(request.pSource, request.sourceSize, work->Size()) && scaled.Size() == work->Size()
                      ? scaled.Data()
                      : nullptr;
        CResultFinish::SStages stages;
        request.pFinish->Apply(*work, hdr, &stages);
        result.beforeRetouch = SharedSamples(std::move(stages.beforeRetouch));
        result.beforePaint = SharedSamples(std::move(stages.beforePaint));
    }
    result.bOk = true;
    result.optimizer = stack.m_OptimizerEstimate;
    result.size = work->Size();
    if (request.bPicture)
        result.image = CPostProcessing::CreatePixmap(*work, request.bSampleBorder, result.border);

    for (const SHistogram& hg : request.histograms)
        result.histograms.append(CPostProcessing::CreateHistogram(*work, hg.size.width(), hg.size.height(),
                                                                  hg.bLuminance, hg.bRed, hg.bGreen, hg.bBlue,
                                                                  hg.bCumulative));
    result.samples = request.pBuffers ? request.pBuffers->Share(std::move(work)) : SharedSamples(std::move(work));
    return result;
}
