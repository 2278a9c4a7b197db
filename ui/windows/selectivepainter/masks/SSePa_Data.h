// One generated brush as the painter keeps it, and the record the painter hands to the effects
// engine: the engine's own record with the window's sizes and brush put into it.
#pragma once

#include <QImage>

#include "kit/support/Helper.h"
#include "paint/MP_paintdata.h"

struct SSePa_Brush
{
    SSePa_Brush() { Reset(); }

    void Reset();
    // The preview is shared, not copied.
    void Set(const Helper::CPoint& viewPos, const Helper::CPoint& imagePos, int size, float sizeRel,
             const QImage& preview);
    bool IsValid() const;

    int iSize = 0;
    float fSizeRel = 0.0f;
    Helper::CPoint ViewPos{0, 0};
    Helper::CPoint ImagePos{0, 0};
    QImage Preview;
    bool bValid = false;
};

struct SSePa_Data : public MP_SP_DATA
{
    SSePa_Data() { Reset(); }

    void Reset();
    void SetImageResolution(const Helper::CSize& size);
    void SetMaskResolution(const Helper::CSize& size);
    void SetBrush(const SSePa_Brush& brush);

    Helper::CSize ImageResolution() const { return Helper::CSize(iImageWidth, iImageHeight); }
    Helper::CSize MaskResolution() const { return Helper::CSize(iMaskWidth, iMaskHeight); }
};
