#pragma once

#include <array>

// The modes a post-processing render runs with, beside the stack itself: where the film type sits
// (before or after the stack), the light mode of the tone mapping, the edge protection, whether the
// left and right edges join (panorama), how radii are shown, and the luminance weights of red, green
// and blue. The post-processing dock and the options window write them into the document settings; a
// render request takes a copy when it is made, and the render hands that copy to the engine when it
// starts (ApplyPostProcessingModes), so no render sees a value change half-way.
struct SPostProcessingModes
{
    bool bFilmTypeAfter = true;   // the film type after the stack; false: before it
    int iToneMappingMultiple = 0; // the light mode's button: 0 single, 1 and 2 multiple
    float fEdgeProtect = 0.0f;    // the edge-protect slider's value; the engine's exponent follows from it
    bool bPanorama = false;
    bool bRadiusDisplay = false;
    // As the options window's sliders hold them; the engine scales them to a sum of 1.
    std::array<float, 3> afLuminance{{0.33f, 0.33f, 0.33f}};

    bool operator==(const SPostProcessingModes& o) const
    {
        return bFilmTypeAfter == o.bFilmTypeAfter && iToneMappingMultiple == o.iToneMappingMultiple &&
               fEdgeProtect == o.fEdgeProtect && bPanorama == o.bPanorama && bRadiusDisplay == o.bRadiusDisplay &&
               afLuminance == o.afLuminance;
    }
    bool operator!=(const SPostProcessingModes& o) const { return !(*this == o); }
};

// Hand the modes to the engine's mode values. The caller holds the engine lock, so that no render
// running meanwhile sees them change.
void ApplyPostProcessingModes(const SPostProcessingModes& modes);
// The luminance weights alone (loads and merges read them besides the renders).
void ApplyLuminanceWeights(const SPostProcessingModes& modes);
// The panorama mode alone (a merge joins the edges as the record says).
void ApplyPanoramaMode(const SPostProcessingModes& modes);
