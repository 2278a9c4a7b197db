// Window radii of the pencil, colour-pencil and comic drawings, as their drivers take them.
#pragma once

#include "kernels/MP_params.h"

namespace MP
{
// Pencil and colour pencil: (int)(25 psf ukm); 2 when that is below 2, at most 500.
int PencilRadius(const MP_Params* params);
// Comic: (int)(50 p0 psf ukm) with the slider limited to 0..1; 1 when that is below 1, at most 500.
int ComicRadius(const MP_Params* params);
} // namespace MP
