/*
 * Keeps one generated brush with its validity test, and copies the window's sizes and that brush
 * into the engine's record.
 */
#include "windows/selectivepainter/masks/SSePa_Data.h"

void SSePa_Brush::Reset()
{
    iSize = 0;
    fSizeRel = 0.0f;
    ViewPos = Helper::CPoint(-1, -1);
    ImagePos = Helper::CPoint(-1, -1);
    Preview = QImage();
    bValid = false;
}

void SSePa_Brush::Set(const Helper::CPoint& viewPos, const Helper::CPoint& imagePos, int size, float sizeRel,
                      const QImage& preview)
{
    Reset();
    ViewPos = viewPos;
    ImagePos = imagePos;
    iSize = size;
    fSizeRel = sizeRel;
    Preview = preview;
    bValid = true;
}

bool SSePa_Brush::IsValid() const
{
    // Set() raises the flag whatever it is given, so the contents are tested too; the -1 positions
    // left by Reset() fail here.
    return bValid && iSize > 0 && fSizeRel > 0.0f && ViewPos.x() >= 0 && ViewPos.y() >= 0 &&
           ImagePos.x() >= 0 && ImagePos.y() >= 0 && !Preview.isNull();
}

// The empty brush goes in after the base record is renewed, so a fresh record holds brush position
// -1, -1 and relative size 0.
void SSePa_Data::Reset()
{
    static_cast<MP_SP_DATA&>(*this) = MP_SP_DATA();
    SetBrush(SSePa_Brush());
}

void SSePa_Data::SetImageResolution(const Helper::CSize& size)
{
    iImageWidth = size.width();
    iImageHeight = size.height();
}

void SSePa_Data::SetMaskResolution(const Helper::CSize& size)
{
    iMaskWidth = size.width();
    iMaskHeight = size.height();
}

void SSePa_Data::SetBrush(const SSePa_Brush& brush)
{
    iBrushX = brush.ImagePos.x();
    iBrushY = brush.ImagePos.y();
    fBrushSizeRel = brush.fSizeRel;
}
