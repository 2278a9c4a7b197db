// Renderers of the windows' pictures from engine buffers: preview with clipping colours and display
// gamma, weight maps, magnifier grid, crop view and caption shadow, geometry and texture views.
// Each draws into a caller-owned ARGB8888 picture.
#pragma once

#include <cstdint>

void MP_UI_previewColor(const uint16_t* src, uint32_t* dst, int gamma, int dstWidth, int dstHeight, int dstPitch,
                        int srcPitch, float ignored, float x0, float y0, float x1, float y1);
void MP_UI_previewColorSimple(const uint16_t* src, uint32_t* dst, int dstWidth, int dstHeight, int dstPitch,
                              int srcPitch, float ignored, float x0, float y0, float x1, float y1);
void MP_UI_previewWeightmap(const uint16_t* weights, const int16_t* manualWeights, uint32_t* dst, int dstWidth,
                            int dstHeight, int dstPitch, int srcPitch, float ignored, float x0, float y0, float x1,
                            float y1);
void MP_UI_previewWeightmapFusion(int dstWidth, int dstHeight, int dstPitch, int srcWidth, int srcHeight,
                                  const uint16_t* src, float x0, float y0, float x1, float y1, float blend,
                                  const uint16_t* weights0, const uint16_t* weights1, const uint16_t* weights2,
                                  const int16_t* manual0, const int16_t* manual1, const int16_t* manual2,
                                  uint32_t* dst, int gamma);
void MP_UI_previewPixelGrid(int outWidth, int outHeight, int columns, int rows, const uint32_t* cells,
                            uint32_t* dst);
int MP_UI_previewCropView(int viewWidth, int viewHeight, uint32_t* dst, int imgWidth, int imgHeight,
                          const uint16_t* src, float selX0, float selY0, float selX1, float selY1, float* left,
                          float* top, float* right, float* bottom);
void MP_UI_calcCropViewShadowedText(uint16_t* image, const uint16_t* mask, int imageWidth, int maskWidth,
                                    int maskHeight, int captionLeft, int captionRight, int captionTop,
                                    int captionBottom, int maskLeft, int maskRight, int maskTop, int maskBottom);
int MP_UI_previewGeometryViewCalcValues(int viewWidth, int viewHeight, int imgWidth, int imgHeight, float* left,
                                        float* top, float* right, float* bottom);
int MP_UI_previewGeometryViewGeometries(int viewWidth, int viewHeight, uint32_t* dst, int imgWidth, int imgHeight,
                                        const uint16_t* src);
int MP_UI_previewTextureView(int viewWidth, int viewHeight, uint32_t* dst, int slot);

namespace MP
{
// Where an image of imgWidth x imgHeight sits when fitted into a view, centred (rows top..bottom,
// columns left..right, ends exclusive).
struct Letterbox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
Letterbox CalcLetterbox(int viewWidth, int viewHeight, int imgWidth, int imgHeight);
// The HDR display gamma table (16-bit in, 16-bit out) in MP_itemp_table, shared by the renderers.
void BuildHDRGammaTable();
// Fills everything of the view outside the letterbox with the background colour.
void FillOutsideBox(uint32_t* dst, int viewWidth, int viewHeight, const Letterbox& box);
} // namespace MP
