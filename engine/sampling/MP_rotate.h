// Turning a 16-bit RGB buffer about a point, with optional zoom and twirl: the structure and light
// filters turn their textures and overlays with it.
#pragma once

// Turns src into dst (which may be src): the destination pixel at polar angle phi and distance d from
// the centre (width * centreX, height * centreY) shows the source at angle
// phi + 2 pi (angle - 0.5) + (0.5 - twirl) * 0.01 * r and distance r = d * 0.9995 / (1 + zoom).
// Without `seamless` positions outside the source give black; with it the source wraps at all four
// edges. Holds the engine lock and refills MP_temp_table with its sine table, so filters call it only
// between their own phases. 0 when done (also for an empty size), -1 when the temporary image cannot
// be had or a buffer is null (dst untouched).
int MP_UI_RotateBuffer(int width, int height, const unsigned short* src, unsigned short* dst, int seamless,
                       float angle, float twirl, float zoom, float centreX, float centreY);
