/*
 * Carries a modes record over to the engine's own mode values through its setters, with switches
 * passed as 1 or 0. The full hand-over calls the two partial functions, so each mapping stands in
 * one place.
 */
#include "settings/SPostProcessingModes.h"

#include "MP_calc.h"

void ApplyLuminanceWeights(const SPostProcessingModes& modes)
{
    MP_UI_SetLuminanzConvRGB(modes.afLuminance[0], modes.afLuminance[1], modes.afLuminance[2]);
}

void ApplyPanoramaMode(const SPostProcessingModes& modes)
{
    MP_UI_SetPanoramaMode(modes.bPanorama ? 1 : 0);
}

void ApplyPostProcessingModes(const SPostProcessingModes& modes)
{
    MP_UI_SetFilmTypeAfterPPMode(modes.bFilmTypeAfter ? 1 : 0);
    MP_UI_SetTonemappingMultipleMode(modes.iToneMappingMultiple);
    MP_UI_SetTMEdgeProtectExponentBySliderValue(modes.fEdgeProtect);
    ApplyPanoramaMode(modes);
    MP_UI_SetRadiusDisplayMode(modes.bRadiusDisplay ? 1 : 0);
    ApplyLuminanceWeights(modes);
}
