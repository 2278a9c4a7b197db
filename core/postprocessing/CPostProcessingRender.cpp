#include "postprocessing/CPostProcessingRender.h"

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "io/CTextureLoader.h"
#include "runtime/MP_enginelock.h"

#include <memory>
#include <new>

CPostProcessingRender::SResult CPostProcessingRender::Render(CPostProcessing& stack, const SRequest& request)
{
    SResult result;
    // The effect textures are complete before the render takes the engine. From the scaling to the
    // last picture: the result buffers and the display buffer are shared.
    TextureLoader::WaitForLoad();
    MP::EngineLock lock;
    // The request's modes for the engine, and for whatever the stack reads of the document settings
    // on the way (the luminance weights it hands the engine again), the same snapshot.
    ApplyPostProcessingModes(request.modes);
    auto settings = std::make_shared<SDocumentSettings>(*DocumentSettings()->Get());
    settings->postProcessing = request.modes;
    const CPinnedDocumentSettings pinned(std::move(settings));
    CExposureSeries* series = request.pSeries;
    stack.SetAccordingExposureSeries(series);
    if (!CPostProcessing::InitBuffer(const_cast<unsigned short*>(request.pSource), request.sourceSize,
                                     request.targetSize, request.bPreview))
        return result;
    const unsigned int fullWidth =
        series ? series->m_uiWidth : static_cast<unsigned int>(request.sourceSize.width());
    const unsigned int fullHeight =
        series ? series->m_uiHeight : static_cast<unsigned int>(request.sourceSize.height());
    stack.Process(fullWidth, fullHeight, request.bPreview);
    unsigned short* buffer =
        request.bPreview ? CPostProcessing::GetPreviewBuffer() : CPostProcessing::GetBuffer();
    const QSize size = request.bPreview ? CPostProcessing::GetPreviewBufferSize() : CPostProcessing::GetBufferSize();
    if (request.pCopy)
    {
        const size_t samples = static_cast<size_t>(size.width()) * static_cast<size_t>(size.height()) * 3;
        try
        {
            request.pCopy->assign(buffer, buffer + samples);
        }
        catch (const std::bad_alloc&)
        {
            request.pCopy->clear();
            return result;
        }
    }
    result.bOk = true;
    result.size = size;
    if (request.bPicture)
        result.image = stack.CreatePixmap(request.bSampleBorder, request.bPreview);

    for (const SHistogram& h : request.histograms)
        result.histograms.append(IExposure::CreateHistogram(
            buffer, static_cast<unsigned int>(size.width()), static_cast<unsigned int>(size.height()),
            static_cast<unsigned int>(h.size.width()), static_cast<unsigned int>(h.size.height()), h.bLuminance,
            h.bRed, h.bGreen, h.bBlue, h.bCumulative));
    return result;
}
