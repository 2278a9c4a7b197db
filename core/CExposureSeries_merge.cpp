#include "CExposureSeries.h"

// The merge itself comes with the merge orchestration; until then a series is never merged.
bool CExposureSeries::HDR(bool, bool)
{
    return false;
}
