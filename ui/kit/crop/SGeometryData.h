// One geometry of a post-processing operator: a soft region where the operator acts (positive) or is
// taken away (negative), kept in the operator's position picker as eight floats: the type code, then
// the horizontal and vertical radius, sharpness, shape exponent, intensity and the centre, each a
// fraction 0..1.
#pragma once

#include "kit/support/Helper.h"

struct SGeometryData
{
    enum EType
    {
        eEMPTY = 0,
        ePOSITIVE = 1,
        eNEGATIVE = 2
    };
    static constexpr int iFLOATS = 8;

    SGeometryData() { Reset(); }

    void Reset();
    // A new geometry: positive or negative, a quarter of the image each way round the centre.
    void SetDefaults(bool positive);
    // The eight picker floats: type code 1.0, 2.0, or 0.0 for any other type, then the seven values.
    void ToFloats(float* out) const;
    // Reads eight picker floats. The type code is rounded half away from zero (1 positive, 2 negative,
    // anything else empty); each value is clamped into 0..1. A float that is not finite (presets and
    // projects come from outside) reads as 0.
    void FromFloats(const float* in);

    int iType;
    Helper::SRangedValueRel sRadiusX;
    Helper::SRangedValueRel sRadiusY;
    Helper::SRangedValueRel sSharpness;
    Helper::SRangedValueRel sExponent;
    Helper::SRangedValueRel sIntensity;
    Helper::SRangedValueRel sCenterX;
    Helper::SRangedValueRel sCenterY;
};

inline void SGeometryData::Reset()
{
    iType = eEMPTY;
    for (Helper::SRangedValueRel* v : {&sRadiusX, &sRadiusY, &sSharpness, &sExponent, &sIntensity, &sCenterX, &sCenterY})
        v->Set(0.0f);
}

inline void SGeometryData::SetDefaults(bool positive)
{
    Reset();
    iType = positive ? ePOSITIVE : eNEGATIVE;
    sRadiusX = 0.25f;
    sRadiusY = 0.25f;
    sSharpness = 0.5f;
    sExponent = 0.5f;
    sIntensity = 1.0f;
    sCenterX = 0.5f;
    sCenterY = 0.5f;
}

inline void SGeometryData::ToFloats(float* out) const
{
    if (!out)
        return;
    out[0] = iType == ePOSITIVE ? 1.0f : iType == eNEGATIVE ? 2.0f : 0.0f;
    out[1] = sRadiusX;
    out[2] = sRadiusY;
    out[3] = sSharpness;
    out[4] = sExponent;
    out[5] = sIntensity;
    out[6] = sCenterX;
    out[7] = sCenterY;
}

inline void SGeometryData::FromFloats(const float* in)
{
    Reset();
    if (!in)
        return;
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    const int type = Helper::MathRound(finite(in[0]));
    iType = type == ePOSITIVE || type == eNEGATIVE ? type : eEMPTY;
    Helper::SRangedValueRel* values[7] = {&sRadiusX, &sRadiusY, &sSharpness, &sExponent,
                                          &sIntensity, &sCenterX, &sCenterY};
    for (int i = 0; i < 7; ++i)
        values[i]->Set(finite(in[i + 1]));
}
