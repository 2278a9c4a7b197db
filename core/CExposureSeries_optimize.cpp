// Steps run after a bracket has been loaded, as chosen in the RAW development settings.
#include "CExposureSeries.h"

void CExposureSeries::AlignAndOptimizeFromDialog(CExposure* exposure, bool unused)
{
    Q_UNUSED(exposure);
    Q_UNUSED(unused);
}
