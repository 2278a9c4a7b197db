// The HDR stage's pictures of a merged series (the preview picture with its border colour, and the
// histogram dock's two histograms), drawn by the merge worker right after its merge into images of
// its own, so the GUI thread only puts them on screen. They are the pictures the window draws itself
// (IExposure::CreatePixmap(-1, -1), CreateHistogram) when the values they were drawn with are the
// window's values still.
#pragma once

#include <QImage>
#include <QSize>

class IExposure;

// What the window shows of a merged series, taken on the GUI thread when the merge is handed to the
// worker.
struct SMergePictureSource
{
    bool bDraw = false;       // false: the window shows something else (a selected exposure's view)
    bool bPreviewMode = true; // the preview buffer or the full-size one
    int iGamma = 0;           // the gamma view
    QSize histogram;          // the histogram dock's picture size
    bool flags[5] = {};       // its curves: luminance, red, green, blue, cumulative

    bool operator==(const SMergePictureSource& other) const;
    bool operator!=(const SMergePictureSource& other) const { return !(*this == other); }
};

struct SMergePictures
{
    SMergePictureSource source;
    // The engine's view values the drawing read itself: the limits view and the gamma exponent.
    int iLimitMode = 0;
    float fGammaValue = 0.0f;
    QImage picture;
    // The picture's border colour (the display's frame takes it), when there is a picture.
    unsigned char border[3] = {0, 0, 0};
    QImage histogram;      // at the dock's size
    QImage smallHistogram; // the action's icon (32 x 28)

    // Whether the pictures are the ones the window would draw now with `current`.
    bool DrawnWith(const SMergePictureSource& current) const;
};

// Draws the pictures of the series as `source` asks (nothing when it asks for none), on the calling
// thread, while nothing writes the series' buffers.
SMergePictures DrawMergePictures(const IExposure& series, const SMergePictureSource& source);
