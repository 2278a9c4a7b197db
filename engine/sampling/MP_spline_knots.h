// Natural cubic spline tables over fixed abscissae: the part of the spline that depends on the
// abscissae only is prepared once for many tables (the fusion builds four a pixel).
#pragma once

#include "sampling/MP_interpol.h"

// The abscissae's part of a spline; tables from it equal MP_CubicNPtSplineTable's bit for bit.
struct MP_CubicKnots
{
    int n = 0; // 0: the points were refused, tables are left untouched
    float xs[MP_SPLINE_MAX_POINTS];
    float h[MP_SPLINE_MAX_POINTS];    // interval widths, a zero one as 0.001
    float span[MP_SPLINE_MAX_POINTS]; // xs[i + 1] - xs[i - 1]
    float l[MP_SPLINE_MAX_POINTS];    // the elimination's pivots
    float mu[MP_SPLINE_MAX_POINTS];
    float invH[MP_SPLINE_MAX_POINTS]; // 1 / h
};
void MP_CubicNPtSplinePrepare(MP_CubicKnots* knots, int n, const float* xs);
void MP_CubicNPtSplineTable(int count, float* table, const MP_CubicKnots& knots, const float* ys,
                            float xstart, float xend);
