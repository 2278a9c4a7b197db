// The caption of a crop request turned into pixels: the one routine behind the crop window's preview
// and the saved images, so that both lay the caption out by the same rules.
#pragma once

#include <QRect>
#include <QSize>

#include "kit/support/Helper.h"

class QPainter;
struct SCropData;

namespace GUI {

// Where and how large the caption of a rectangle is drawn.
struct SCropCaptionLayout
{
    bool bValid = false;    // false: nothing is drawn
    float fPointSize = 0.0f;
    int iMargin = 0;
    QRect rcText;           // x, y, width, height (the height may come out negative)
    int iAlignment = 0;     // Qt alignment flags
};

// The layout of a caption of size index uiTextSize (0 small, 1 medium, 2 large) in rect, on a paint
// device of the given size.
SCropCaptionLayout CalcCropCaptionLayout(const Helper::SRangedRect<int>& rect, unsigned int uiTextSize,
                                         bool bTextBottom, const QSize& device);

// Draws the caption of data into rect: white text, and with bBackground a darkened box behind it when
// the record asks for one. Nothing but the text's own pixels changes without the box.
void DrawCropCaption(QPainter& painter, const Helper::SRangedRect<int>& rect, const SCropData& data,
                     bool bBackground);

} // namespace GUI
