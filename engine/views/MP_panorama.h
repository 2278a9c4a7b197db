// The panorama view: the result read as an equirectangular map and seen through a rectilinear camera
// turned by yaw and pitch and zoomed.
#pragma once

#include <cstdint>

// Renders one frame into the ARGB view (row pitch in pixels). Nothing is drawn for a null buffer, a
// size below 1 or a camera that is not finite (zoom must be above 0).
void MP_MT_CalcPanoramaView(int viewW, int viewH, int viewPitch, int srcW, int srcH, const uint16_t* src, float yaw,
                            float pitch, float zoom, uint32_t* view);

namespace MP
{
// Edge of the square blocks the view is projected in: 32 for views wider than 1599 pixels, else 16.
int PanoramaBlockSize(int viewW);
} // namespace MP
