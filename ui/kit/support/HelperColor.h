// Colour forms of the kit's interpolation helpers; kept apart from Helper.h, which needs Qt Core only.
#pragma once

#include <QColor>

#include "kit/support/Helper.h"

namespace Helper {

template <> inline QColor MathLerp<QColor>(QColor a, QColor b, float t)
{
    return QColor(MathLerp<int>(a.red(), b.red(), t), MathLerp<int>(a.green(), b.green(), t),
                  MathLerp<int>(a.blue(), b.blue(), t), MathLerp<int>(a.alpha(), b.alpha(), t));
}

inline QColor MathCycle(const QColor& a, const QColor& b, float t)
{
    return QColor(MathCycle(a.red(), b.red(), t), MathCycle(a.green(), b.green(), t),
                  MathCycle(a.blue(), b.blue(), t), MathCycle(a.alpha(), b.alpha(), t));
}

} // namespace Helper
