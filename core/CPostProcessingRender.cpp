/*
 * Renders one picture through the post-processing stack, with the histograms asked for, as one
 * step under the engine lock. The source is put into the shared buffers, the stack works on them,
 * and both the picture and the histograms are taken from the result before the lock is released.
 */
#include "CPostProcessingRender.h"

#include "CExposure.h"
#include "CExposureSeries.h"
#include "CPostProcessing.h"
#include "CTextureLoader.h"
#include "runtime/MP_enginelock.h"

CPostProcessingRender::SResult CPostProcessingRender::Render(CPostProcessing& stack, const SRequest& request)
{
    SResult result;
    // The effect textures are complete before the render takes the engine. From the scaling to the
    // last picture: the result buffers and the display buffer are shared.
    TextureLoader::WaitForLoad();
    MP::EngineLock lock;
    CExposureSeries* series = request.pSeries;
    stack.SetAccordingExposureSeries(series);
    // When the buffers cannot be set up, the result goes back before bOk is set, with no picture
    // and no histograms.
    if (!CPostProcessing::InitBuffer(const_cast<unsigned short*>(request.pSource), request.sourceSize,
                                     request.targetSize, request.bPreview))
        return result;
    // The full size is passed on even for a preview; without a series the source's own size
    // counts.
    const unsigned int fullWidth =
        series ? series->m_uiWidth : static_cast<unsigned int>(request.sourceSize.width());
    const unsigned int fullHeight =
        series ? series->m_uiHeight : static_cast<unsigned int>(request.sourceSize.height());
    stack.Process(fullWidth, fullHeight, request.bPreview);
    result.bOk = true;
    result.image = stack.CreatePixmap(request.bSampleBorder, request.bPreview);

    unsigned short* buffer =
        request.bPreview ? CPostProcessing::GetPreviewBuffer() : CPostProcessing::GetBuffer();
    const QSize size = request.bPreview ? CPostProcessing::GetPreviewBufferSize() : CPostProcessing::GetBufferSize();
    // Histograms follow the order of the request and count the processed picture, not the source.
    for (const SHistogram& h : request.histograms)
        result.histograms.append(IExposure::CreateHistogram(
            buffer, static_cast<unsigned int>(size.width()), static_cast<unsigned int>(size.height()),
            static_cast<unsigned int>(h.size.width()), static_cast<unsigned int>(h.size.height()), h.bLuminance,
            h.bRed, h.bGreen, h.bBlue, h.bCumulative));
    return result;
}
