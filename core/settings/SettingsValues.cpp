/*
 * Turns settings values into finite floats, with FiniteFloatOr falling back wherever
 * ReadFiniteFloat refuses.
 */
#include "settings/SettingsValues.h"

#include <cmath>

bool ReadFiniteFloat(const QVariant& value, float* out)
{
    if (!value.isValid())
        return false;
    bool ok = false;
    const float f = value.toFloat(&ok);
    // Texts such as "nan" and "inf" convert successfully, so ok alone is not enough.
    if (!ok || !std::isfinite(f))
        return false;
    *out = f;
    return true;
}

float FiniteFloatOr(const QVariant& value, float fallback)
{
    float f = fallback;
    return ReadFiniteFloat(value, &f) ? f : fallback;
}
