// Readers of values from settings files, which are outside input: a number that is missing, does not
// convert or is not finite takes the caller's fallback. Accepts plain decimal text and the serialised
// variant form ("@Variant(...)") older files hold alike.
#pragma once

#include <QVariant>

float FiniteFloatOr(const QVariant& value, float fallback);
// False when the value is missing, does not convert or is not finite; *out is left alone then.
bool ReadFiniteFloat(const QVariant& value, float* out);
