// A crop request: the selection relative to the image, the locked aspect and the caption; and what the
// crop window hands back.
#pragma once

#include <QString>

#include "kit/support/Helper.h"

struct SCropData
{
    SCropData() { Reset(); }

    void Reset()
    {
        bCrop = false;
        bTextBottom = true;
        bTextBackground = false;
        bHelperFlipX = false;
        bHelperFlipY = false;
        bHelperSegments = true;
        fAspect = -1.0f;
        fHelperRatio = -1.0f;
        iHelper = 0;
        uiTextSize = 1;
        strText = QString();
        strFont = QStringLiteral("Arial");
        rcSelection = Helper::SRangedRectRel();
        rcSelection.Set(0.0f, 0.0f, 1.0f, 1.0f);
    }

    bool bCrop;
    bool bTextBottom;
    bool bTextBackground;
    bool bHelperFlipX;
    bool bHelperFlipY;
    bool bHelperSegments;
    float fAspect;
    float fHelperRatio;
    int iHelper;
    unsigned int uiTextSize;
    QString strText;
    QString strFont;
    // Left, top, right, bottom as fractions of the image's width and height.
    Helper::SRangedRectRel rcSelection;
};

struct SCropResult
{
    SCropResult() { Reset(); }
    void Reset()
    {
        bInvalid = true;
        sData.Reset();
    }

    // True unless the crop window was accepted.
    bool bInvalid;
    SCropData sData;
};
