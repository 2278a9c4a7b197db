#pragma once

// What the optimisation assistant of the post-processing dock asks of a render: per aspect (noise
// reduction, tonal value, clarity, colour dynamics, sharpness) whether it is optimised and the user's
// trend (the deviation from the optimum, in slider units 0..1), the opacity of the optimisation and
// its type. The dock writes it into the stack on screen; the render reads only this record.
struct SOptimizerSettings
{
    enum EAspect
    {
        eDenoise,
        eGamma,
        eContrast,
        eColor,
        eSharpen,
        kAspects
    };
    bool abOn[kAspects] = {false, false, false, false, false};
    float afTrend[kAspects] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float fOpacity = 1.0f; // 0..1
    int iType = 0;         // 0..7

    bool AnyOn() const
    {
        for (bool on : abOn)
            if (on)
                return true;
        return false;
    }
};

// What a render's optimiser measured in the picture: per aspect the optimal slider value (0..1).
// bValid: at least one aspect was optimised, so the passes ran and measured all five.
struct SOptimizerEstimate
{
    bool bValid = false;
    float afOptimal[SOptimizerSettings::kAspects] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
};
