// The one way a post-processing stack is rendered over an image: the source scaled into a sample
// buffer of the render's own (CSampleBuffer::Scale), the stack run over it (Process), the result as a
// picture and the histograms asked for. The main picture, the preset tiles, the batch and the render
// queue all render here.
//
// A render holds the engine lock from the scaling to the last histogram: a render started while
// another runs (a tile's schedule beside a slider move, or a worker beside the GUI thread) waits for
// it. Every render works in buffers nobody else writes; what it returns are values: the picture, the
// histograms and the result's samples, shared and immutable.
//
// A request carries the post-processing modes as the document settings held them when it was made;
// the render hands them to the engine once it holds the lock, so a mode changed while the request
// waits or runs counts for the next render, never for half of this one.
#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>
#include <QVector>

#include <memory>
#include <vector>

#include "settings/CDocumentSettings.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CResultFinish.h"

class CExposureSeries;

namespace MP
{
class CancelToken;
}

// A result's samples: shared by whoever keeps the result, never written once handed out.
using SharedSamples = std::shared_ptr<const CSampleBuffer>;

// The working buffers of a caller that renders again and again (the render queue, the preset tiles):
// a render takes one, and once the last holder of its result lets go of the samples the buffer comes
// back for the next render, so a slider drag does not take fresh memory for every value. Any thread;
// the buffers may outlive the set (they are freed when their last holder lets go).
class CRenderBuffers
{
public:
    CRenderBuffers();
    ~CRenderBuffers();
    CRenderBuffers(const CRenderBuffers&) = delete;
    CRenderBuffers& operator=(const CRenderBuffers&) = delete;

    // A buffer to render into: one that came back (the one of this size if there is one), else a new
    // empty one.
    std::unique_ptr<CSampleBuffer> Take(const QSize& size);
    // Hands a rendered buffer out as shared samples; it comes back when the last holder lets go.
    SharedSamples Share(std::unique_ptr<CSampleBuffer> buffer);
    // Buffers waiting to be taken (at most kKept).
    int Waiting() const;
    static constexpr int kKept = 2;

private:
    struct SShelf;
    std::shared_ptr<SShelf> m_pShelf;
};

class CPostProcessingRender
{
public:
    // One histogram of the result: its size and the curves it shows.
    struct SHistogram
    {
        QSize size;
        bool bLuminance = true;
        bool bRed = true;
        bool bGreen = true;
        bool bBlue = true;
        bool bCumulative = false;
    };

    struct SRequest
    {
        const unsigned short* pSource = nullptr; // 16-bit RGB rows, sourceSize
        QSize sourceSize;
        QSize targetSize;    // scaled to fit into it, keeping the aspect
        bool bPreview = false; // a run without messages, progress and cancel
        // The series the image belongs to: its full size scales the operators' radii, its depth map
        // feeds the kernels that read one. Without a series the source's size counts.
        CExposureSeries* pSeries = nullptr;
        bool bSampleBorder = true; // the picture's border colour becomes the view's background
        bool bPicture = true;      // false: no picture is made (a caller that wants the samples only)
        QVector<SHistogram> histograms;
        // The modes the render runs with: the document settings' when the request is made.
        SPostProcessingModes modes = DocumentSettings()->PostProcessingModes();
        // Where the render takes its working buffer from; null: a new one for this render.
        std::shared_ptr<CRenderBuffers> pBuffers;
        // The render's own stop request: while the render runs, the engine's cancel check answers for
        // it. Null: the calling thread's job token (a batch run's), else the interactive flag.
        std::shared_ptr<const MP::CancelToken> pCancel;
        // What the retouch tools add after the stack (stencils, painted effects); null: nothing. The
        // unprocessed picture the painted effects read is the source, at the result's size.
        std::shared_ptr<const CResultFinish> pFinish;
    };

    struct SResult
    {
        bool bOk = false; // false: no memory for the result buffer (the former picture stays)
        bool bCancelled = false; // the request's token stopped the run: the samples are unfinished
        QImage image;
        // The picture's border colour (the display's frame takes it when the picture is shown).
        unsigned char border[3] = {46, 46, 46};
        QVector<QImage> histograms; // in the order asked for
        QSize size;                 // the result's size
        SharedSamples samples;      // the result's samples (size), null when !bOk
        // The picture before the retouch and before the painted effects, where the request's finish
        // ran that step; null where it did not (the picture before it is then the next one's, or
        // samples).
        SharedSamples beforeRetouch;
        SharedSamples beforePaint;
        // The optima the optimisation assistant measured (bValid false when it did not run).
        SOptimizerEstimate optimizer;
    };

    // Renders the stack as asked. Any thread. The source and the series are read during the call
    // only.
    static SResult Render(CPostProcessing& stack, const SRequest& request);
};

Q_DECLARE_METATYPE(CPostProcessingRender::SResult)
