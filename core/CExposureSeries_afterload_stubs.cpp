// TEMPORARY: empty stand-ins so the after-load steps link until the alignment and de-ghosting land.
// Delete this file when they do.
#include "CExposureSeries.h"

void CExposureSeries::Align(int, bool, bool, bool, bool, bool, float, float, bool, int, bool, CExposure*,
                            bool)
{
}

void CExposureSeries::CalcDeGhostWeights(float) {}
