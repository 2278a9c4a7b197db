// The one way a post-processing stack is rendered over an image: the source scaled into the result
// buffer (CPostProcessing::InitBuffer), the stack run over it (Process), the result as a picture and
// the histograms asked for. The main picture, the preset tiles and the slider moves all render here.
//
// A render holds the engine lock from the scaling to the last histogram: a render started while
// another runs (a tile's schedule beside a slider move, or a worker beside the GUI thread) waits for
// it, so no render ever reads a buffer another one is writing. What it returns are copies.
//
// A request carries the post-processing modes as the document settings held them when it was made;
// the render hands them to the engine once it holds the lock, so a mode changed while the request
// waits or runs counts for the next render, never for half of this one.
#pragma once

#include <QImage>
#include <QSize>
#include <QVector>

#include <vector>

#include "settings/CDocumentSettings.h"

class CExposureSeries;
class CPostProcessing;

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
        bool bPreview = false; // the preview result buffer and a run without messages
        // The series the image belongs to: its full size scales the operators' radii, its depth map
        // feeds the kernels that read one. Without a series the source's size counts.
        CExposureSeries* pSeries = nullptr;
        bool bSampleBorder = true; // the picture's border colour becomes the view's background
        bool bPicture = true;      // false: no picture is made (a caller that wants the samples only)
        QVector<SHistogram> histograms;
        // When set, the result's samples are copied here before the lock is left: a buffer of the
        // caller's own that no later render overwrites (a batch row's result).
        std::vector<unsigned short>* pCopy = nullptr;
        // The modes the render runs with: the document settings' when the request is made.
        SPostProcessingModes modes = DocumentSettings()->PostProcessingModes();
    };

    struct SResult
    {
        bool bOk = false; // false: no memory for the result buffer (the former picture stays)
        QImage image;
        QVector<QImage> histograms; // in the order asked for
        QSize size;                 // the result's size
    };

    // Renders the stack as asked. Any thread.
    static SResult Render(CPostProcessing& stack, const SRequest& request);
};
