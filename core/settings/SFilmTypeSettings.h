#pragma once

// The post-processing dock's film type: its selector, intensity and graining sliders and the film
// type's record of 17 floats ("gradation", "brightness", "contrast", "denoisesharp", "saturation",
// "temperature", "grainstrength", "grainsize", "pal_red" .. "pal_mag", "infrared"). Type 0 is none.
struct SFilmTypeSettings
{
    int iType = 0;
    float fIntensity = 0.0f;
    float fGraining = 0.0f;
    float afRecord[17] = {};
};
