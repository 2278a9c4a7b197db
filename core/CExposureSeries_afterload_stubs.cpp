// TEMPORARY: an empty stand-in so the after-load steps link until the de-ghosting lands.
// Delete this file when it does.
#include "CExposureSeries.h"

void CExposureSeries::CalcDeGhostWeights(float) {}
