/*
 * Brings a RAW development record into range and builds the record the window starts with.
 * Clamping reads the object and changes a copy, so the caller has to use the returned record. The
 * start record takes its temperature from the automatic white balance helper, whose negative
 * result clamping lets through.
 */
#include "settings/SRawDevSettings.h"

#include <algorithm>
#include <cmath>

#include "MP_calc.h"
#include "views/MP_painters.h"

namespace
{
float ClampF(float v, float lo, float hi, float fallback)
{
    // Tested first because min and max alone would turn NaN into lo and infinity into hi, not into
    // the fallback.
    if (!std::isfinite(v))
        return fallback;
    return std::min(hi, std::max(lo, v));
}
} // namespace

SRawDevSettings SRawDevSettings::Clamped() const
{
    SRawDevSettings s = *this;
    s.fDenoiseSlider = ClampF(fDenoiseSlider, 0.0f, 1.0f, 0.0f);
    // A negative temperature is the automatic preset (the picture's own white); only real temperatures
    // are brought into the bar's range.
    if (!std::isfinite(fWhiteBalanceTemperature))
        s.fWhiteBalanceTemperature = -1.0f;
    else if (fWhiteBalanceTemperature >= 0.0f)
        s.fWhiteBalanceTemperature = std::min(16500.0f, std::max(1000.0f, fWhiteBalanceTemperature));
    // A bad index goes back to 0, not to the nearest end: 24 gives 0, not 23. The qualities below
    // do take the nearest end, so 5 becomes 2.
    if (iColorspaceIndex < 0 || iColorspaceIndex >= 24)
        s.iColorspaceIndex = 0;
    s.iDenoiseQuality = std::min(2, std::max(0, iDenoiseQuality));
    s.iAlignQuality = std::min(3, std::max(0, iAlignQuality));
    if (!std::isfinite(dScalePercent) || dScalePercent <= 0.0)
        s.dScalePercent = 100.0;
    s.iAlignmentInterpolation = std::min(6, std::max(0, iAlignmentInterpolation));
    s.iDeGhostLocalMethod = std::min(3, std::max(0, iDeGhostLocalMethod));
    s.fAlignmentAccuracy = ClampF(fAlignmentAccuracy, 0.0f, 1.0f, 0.5f);
    s.fAlignmentSearchRadius = ClampF(fAlignmentSearchRadius, 0.0f, 1.0f, 0.5f);
    s.fDeGhostBlend = ClampF(fDeGhostBlend, 0.0f, 1.0f, 0.5f);
    s.fDeGhostSharpness = ClampF(fDeGhostSharpness, 0.0f, 1.0f, 49.0f / 99.0f);
    return s;
}

float SRawDevSettings::AutomaticWhiteBalanceTemperature()
{
    // The preset's -1 K carried through the bar's relative position, as the window stores it.
    const float position = (-1.0f - 1000.0f) / 15500.0f;
    // The position is -1001 / 15500, about -0.0646, left of the bar's start; on a linear scale
    // 1000 - 0.0646 * 15500 leads back to about -1. Float rounding is why Clamped() tests the sign
    // and not for exactly -1.
    return MP_UI_paintColorTemperatur(nullptr, 100, 30, 100, 1000.0f, 16500.0f, position);
}

SRawDevSettings SRawDevSettings::WindowDefaults()
{
    SRawDevSettings s;
    s.bColorspaceGroup = false;
    s.iColorspaceIndex = 1;
    s.bAutoRotate = false;
    s.dScalePercent = 100.0;
    s.iScaleFilter = 4;
    s.bWhiteBalanceGroup = false;
    s.fWhiteBalanceTemperature = AutomaticWhiteBalanceTemperature();
    s.bDenoiseGroup = true;
    s.iDenoiseQuality = 1;
    // Counted like the accuracy below, this is 25 of 1..100: (25 - 1) / 99, about 0.242.
    s.fDenoiseSlider = 24.0f / 99.0f;
    s.bDenoiseDark = true;
    s.bDenoiseHotPixel = false;
    s.bOptimizeGroup = false;
    s.bOptimizeExposure = true;
    s.bOptimizeDarkGrey = false;
    s.bOptimizeLights = false;
    s.bAlignmentGroup = true;
    s.iAlignQuality = 1;
    s.bAlignmentAutoCrop = true;
    // The highest index Clamped() lets through.
    s.iAlignmentInterpolation = 6;
    s.bAlignmentDisplacement = true;
    s.bAlignmentRotate = true;
    s.bAlignmentZoom = true;
    s.bAlignmentDetail = false;
    s.bAlignmentMicroDetails = false;
    s.bAlignmentGenetic = true;
    s.fAlignmentAccuracy = 49.0f / 99.0f; // centre 50 of 1..100
    s.fAlignmentSearchRadius = 0.5f;
    s.bDeGhostGroup = false;
    s.bDeGhostLocal = true;
    s.iDeGhostLocalMethod = 2;
    s.fDeGhostBlend = 0.5f;
    s.fDeGhostSharpness = 49.0f / 99.0f;
    return s;
}
