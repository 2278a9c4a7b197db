// Shared helpers of the series tests: engine start, small exposures with known pixels, host reset.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"

namespace SeriesTest
{
// An exposure of w x h (preview pw x ph) with buffers; image and manual map filled from the seed.
CExposure* MakeExposure(unsigned w, unsigned h, unsigned pw, unsigned ph, float luminance, int seed);
// A copy of the full-size image, manual map, preview image and preview manual map.
struct SPixels
{
    std::vector<unsigned short> image, preview;
    std::vector<short> manual, previewManual;
    unsigned w = 0, h = 0, pw = 0, ph = 0;
    bool operator==(const SPixels& o) const
    {
        return image == o.image && preview == o.preview && manual == o.manual && previewManual == o.previewManual &&
               w == o.w && h == o.h && pw == o.pw && ph == o.ph;
    }
};
SPixels Pixels(const CExposure* e);
// Texts of the recorded progress messages of a category (-1: all).
QStringList Messages(int category = -1);
// Level of the first message whose text contains the given text; -1 when none.
int LevelOf(const QString& text);
// Resets the headless host, options and engine modes the tests change.
void ResetHost();
} // namespace SeriesTest
