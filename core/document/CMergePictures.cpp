/*
 * Draws the view picture and two histograms of a series and keeps the request and the engine's
 * view values with them, so a later comparison tells whether they still fit.
 */
#include "document/CMergePictures.h"

#include <algorithm>
#include <iterator>

#include "exposure/CExposure.h"
#include "MP_calc.h"

bool SMergePictureSource::operator==(const SMergePictureSource& other) const
{
    return bDraw == other.bDraw && bPreviewMode == other.bPreviewMode && iGamma == other.iGamma &&
           histogram == other.histogram && std::equal(std::begin(flags), std::end(flags), std::begin(other.flags));
}

// Pictures of a source with bDraw false never match, even against an equal source, because nothing
// was drawn for them.
bool SMergePictures::DrawnWith(const SMergePictureSource& current) const
{
    // The engine's view values change from the options while a merge runs; a picture drawn before
    // such a change is not the one the window shows after it.
    return source.bDraw && source == current && iLimitMode == MP_UI_GetLimitPixelMode() &&
           fGammaValue == MP_UI_GetHDRGammaValue();
}

SMergePictures DrawMergePictures(const IExposure& series, const SMergePictureSource& source)
{
    SMergePictures pictures;
    pictures.source = source;
    if (!source.bDraw)
        return pictures;
    // Read before drawing: if an option changes while the pictures are drawn, the older value
    // stays recorded and DrawnWith rejects them.
    pictures.iLimitMode = MP_UI_GetLimitPixelMode();
    pictures.fGammaValue = MP_UI_GetHDRGammaValue();
    pictures.picture = series.CreateViewPicture(source.bPreviewMode, source.iGamma, pictures.border);
    // The reference binds only to an array of exactly five flags, so resizing flags stops the
    // build here.
    const bool(&f)[5] = source.flags;
    pictures.histogram = series.CreateViewHistogram(source.bPreviewMode, source.histogram.width(),
                                                    source.histogram.height(), f[0], f[1], f[2], f[3], f[4]);
    pictures.smallHistogram =
        series.CreateViewHistogram(source.bPreviewMode, 32, 28, f[0], f[1], f[2], f[3], f[4]);
    return pictures;
}
