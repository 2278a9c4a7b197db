// Operations of the selective painter's engine: the brush, the mask operations, picking and filling,
// and the effects run with its drivers, maps and overlays.
//
// Every entry point holds the engine lock for its whole run and splits its work into row (or table)
// slices on the task pool, MP_idealThreadCount of them. Diagnostic and timing lines go to standard
// output while the kernel output switch is on (MP_UI_GetShowExexcuteKernelOutput).
#pragma once

#include "paint/MP_paintdata.h"

// ---- brush -------------------------------------------------------------------------------------------

// Computes the brush for the image position (iX, iY) into MP_SP_Brush: iType 2 grows a region over
// pixels weaker than the edge threshold (a paraboloid falling from fOpacity x 65535 at the centre to 0
// at the rim), 1 casts rays that lose strength over edges, 0 keeps the brush and softens it again.
// fSize is the diameter relative to 1024; fSize, fOpacity, fEdgeDetect and fSoftness are fractions
// 0..1 (clamped, non-finite values count as 0). Nothing happens for a null image or a size below 1.
void MP_UI_CalcSPBrush(int iType, int iX, int iY, int iWidth, int iHeight, const unsigned short* pImage,
                       float fSize, float fOpacity, float fEdgeDetect, float fSoftness);
// fSize x clamp(sqrt(width x height / 24,000,000), 0, 1): brush sizes are made for 24 megapixels.
float MP_UI_MatchSPBrushSizeToReferenceSize(int iWidth, int iHeight, float fSize);

// ---- brush operations on a mask --------------------------------------------------------------------------
// (x, y) is the brush centre in mask pixels, w x h the mask. The part of the brush over the mask moves
// each mask pixel towards the target by up to half the way per pass, two passes a call. Nothing happens
// for a null mask or a size below 1.

void MP_UI_AddSPBrushToMask(int x, int y, int w, int h, unsigned short* mask);
void MP_UI_SubSPBrushToMask(int x, int y, int w, int h, unsigned short* mask);
// Pixels at or above the level stay.
void MP_UI_AddSPBrushToMaskClip(int x, int y, int w, int h, unsigned short* mask, unsigned short level);
// Pixels at or below the level stay.
void MP_UI_SubSPBrushToMaskClip(int x, int y, int w, int h, unsigned short* mask, unsigned short level);
// direction 1 raises towards target, -1 lowers towards it, any other value does nothing.
void MP_UI_ClrSPBrushToMask(int x, int y, int w, int h, unsigned short* mask, unsigned short target,
                            int direction);
// Blends every mask pixel under a brush weight above 7 towards the mean of its window (half-width
// MP_CalcBlurBrushSizeFromImageSize) of the mask as it was. Uses the engine scratch buffer.
void MP_UI_BlurSPBrushToMask(int x, int y, int w, int h, unsigned short* mask);
// 4 below 8 megapixels, 5 below 33, 6 from there on.
int MP_CalcBlurBrushSizeFromImageSize(int w, int h);

// ---- picking -----------------------------------------------------------------------------------------------
// Status: 0 done, -1 out of memory, -2 a null mask or image (or a size below 1), -99 a source other
// than 0 and 1; the mask is unchanged unless 0 is returned.

// source 0 luminance, 1 colour; mode 1 additive (the mask only grows), else solid (replaced).
int MP_UI_CreateMaskAtPos(int source, int mode, int x, int y, int w, int h, float tolerance, unsigned short* mask,
                          const unsigned short* image);
// solid 1 replaces the mask, anything else adds to it.
int MP_CreateMaskAtPosFromLuminance(int solid, int x, int y, int w, int h, unsigned short* mask, float tolerance,
                                    const unsigned short* image);
int MP_CreateMaskAtPosFromColor(int solid, int x, int y, int w, int h, unsigned short* mask, float tolerance,
                                const unsigned short* image);
// Additive picking.
int MP_UI_CreateMaskAtPosFromLuminance(int x, int y, int w, int h, unsigned short* mask,
                                       const unsigned short* image, float tolerance);
int MP_UI_CreateMaskAtPosFromColor(int x, int y, int w, int h, unsigned short* mask, const unsigned short* image,
                                   float tolerance);
// The work picture of picking (mode 0 a copy of image, 1 its colour directions, then blurred), kept
// while size and mode stay; null when it cannot be had. MP_UI_ReleaseCreateMaskBuffer (MP_calc.h)
// frees it.
unsigned short* MP_UI_AllocCreateMaskBuffer(int w, int h, const unsigned short* image, int mode);
// Mean colour of the (2 radius + 1)^2 pixels around (x, y), coordinates clamped into the picture; 0
// for a null picture. Null outputs are skipped.
void MP_CreateBlurredRGBFromPos(int x, int y, int w, int h, const unsigned short* picture, int radius, int* r,
                                int* g, int* b);

// ---- filling -------------------------------------------------------------------------------------------------

// Sets the 4-connected region of pixels below the level max(0, (opacity & 0xFFFF) - 192) that holds
// the seed (the seed included) to that level. Nothing happens for a null mask, a size below 1 or a
// seed outside the mask.
void MP_UI_FillMaskAtPos(int ipx, int ipy, int isizex, int isizey, unsigned short* mask, unsigned int opacity);

// ---- effects run -------------------------------------------------------------------------------------------

// Renders the record: the region (the square around the brush, or the whole image) of the source is
// copied into the result, then the active standard slots (in the order 7, 0, 1, 2, 8, 9, 5, 3, 4, 10,
// 11, 6), texture slots 0..15 and composite slots 0..3 change it in place. 0 done, -1 out of memory,
// -2 a null record or image, or an image size below 1; nothing is written unless 0 is returned.
int MP_UI_CalcSPEffects(MP_SP_DATA* pData);

// Drivers of the standard effects on the image region columns x0..x1-1, rows y0..y1-1, with the mask
// column and row of every image column and row. Those that read the work buffer (blurred copy or
// luminance map) take it last.
void MP_CalcSPEffects_Blur(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                           const int* ymap, unsigned short* work);
void MP_CalcSPEffects_OriginalBlend(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                    const int* xmap, const int* ymap);
void MP_CalcSPEffects_Expose(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                             const int* ymap);
void MP_CalcSPEffects_Expose_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                 const int* ymap);
void MP_CalcSPEffects_Details(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                              const int* ymap, unsigned short* work);
void MP_CalcSPEffects_Details_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                  const int* ymap, unsigned short* work);
// Colours of the unprocessed image at the current brightness; not part of the run.
void MP_CalcSPEffects_OriginalColor(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                    const int* xmap, const int* ymap);
void MP_CalcSPEffects_ColorIntensity(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                     const int* xmap, const int* ymap);
void MP_CalcSPEffects_ColorIntensity_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                         const int* xmap, const int* ymap);
void MP_CalcSPEffects_Contrast(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                               const int* ymap);
void MP_CalcSPEffects_Contrast_Neg(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1,
                                   const int* xmap, const int* ymap);
void MP_CalcSPEffects_Sharpen(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                              const int* ymap, unsigned short* work);
void MP_CalcSPEffects_ColorShift(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                 const int* ymap);

// Maps over the region widened by margin (clamped to the image), in image layout. Luminance: ((R + G +
// B) x 5461) >> 14 of the result image. Signed luminance: (R + G + B) / 6 of the unprocessed image.
// Gradient: after the luminance plane, two samples a pixel, (right - left column sum of the 3 x 3
// neighbourhood) >> 4 + 32768 and (lower - upper row sum) >> 4 + 32768.
void MP_CalcSPLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1, int margin);
void MP_CalcSPSignedLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1,
                                 int margin);
void MP_CalcGradientFromLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1,
                                     int margin);
// Repeats an edge-preserving 3 x 3 smoothing of the map over the widened region.
void MP_CalcSPBlurLuminanceMap(MP_SP_DATA* pData, unsigned short* map, int x0, int y0, int x1, int y1,
                               int margin, int iterations);

// ---- texture and composite overlays ---------------------------------------------------------------------

// Specular table of the slot in MP_temp_table[0 .. 65535].
void MP_Pre_CalcSPEffects_Texture(MP_SP_DATA* pData, int slot);
// Relief picture of the slot's texture in the engine scratch buffer (3 bytes a texel: horizontal
// relief, luminance, vertical relief; 128 on flat ground); null when the scratch buffer or the
// texture cannot be had.
unsigned char* MPPreUV_CalcSPEffects_Texture(MP_SP_DATA* pData, int slot);
// Lays the slot's texture over the region; work holds the blurred luminance map followed by the
// gradient map.
void MP_CalcSPEffects_Texture(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, int imageWidth,
                              int imageHeight, const int* xmap, const int* ymap, unsigned short* work,
                              unsigned char* relief);
// Luminance curve of the slot in MP_itemp_table[0 .. 65535].
void MP_Pre_CalcSPEffects_Composite(MP_SP_DATA* pData, int slot);
void MP_CalcSPEffects_Composite(MP_SP_DATA* pData, int slot, int x0, int y0, int x1, int y1, const int* xmap,
                                const int* ymap);
