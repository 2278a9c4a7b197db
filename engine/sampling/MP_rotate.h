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

// Adds the image (width x height x 3 samples) into the 32-bit accumulator of the same layout; each sum
// wraps at 2^32. Holds the engine lock. 0 (also for null buffers or an empty size, nothing touched).
int MP_UI_calcAddToStack(int width, int height, unsigned int* accumulator, const unsigned short* image);
// Brightens every image pixel half-way to white where the geometry mask (one value per pixel, 0 =
// outside) has both an outside and an inside value among the 13 positions |dx| + |dy| <= 2, coordinates
// clamped into the image. The mask is only read. 0.
int MP_UI_calcPixelGeomtriesBorder(int width, int height, unsigned short* image, const short* mask);
// Sets every mask value to 0; the other arguments are not used. 0.
int MP_UI_calcPixelGeomtries(int width, int height, unsigned short* unusedImage, short* mask, float unusedA,
                             float unusedB, float unusedC);
