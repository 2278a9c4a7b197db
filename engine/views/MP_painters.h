// The small pictures of the user interface (picker box, gradation curve, colour circles, temperature
// ramp, style colour field, option previews) and the point and line primitives they are made of.
// Primitives draw into 16-bit RGB buffers and never outside them.
#pragma once

#include <cstdint>

void MP_paintPixel(int x, int y, int width, int height, int pitch, uint16_t* buffer, int red, int green,
                   int blue);
void MP_paintPoint(int x, int y, int width, int height, int pitch, int radius, uint16_t* buffer);
void MP_paintPointOpacity(int x, int y, int width, int height, int pitch, int radius, float opacity,
                          uint16_t* buffer);

// Lines over buffers of pitch = width; 0, or -2 for a null buffer.
int MP_lineToBuffer(uint16_t* buffer, int width, int height, int red, int green, int blue, float x0, float y0,
                    float x1, float y1);
int MP_lineToBuffer3x3(uint16_t* buffer, int width, int height, int red, int green, int blue, float x0,
                       float y0, float x1, float y1);
int MP_lineToBufferOpacity(uint16_t* buffer, int width, int height, int red, int green, int blue, float x0,
                           float y0, float x1, float y1, float opacity);
// Opaque line in an ARGB picture; the blue component comes after the coordinates.
int MP_lineToArgbPitchBuffer(uint32_t* buffer, int pitch, int width, int height, int red, int green, float x0,
                             float y0, float x1, float y1, int blue);

void MP_UI_paintGrid(uint16_t* buffer, int width, int height, int pitch, int divisions);

// points: six (x, y) pairs, y upwards.
int MP_UI_paintGradationsSpline(uint16_t* buffer, int width, int height, int pitch, const float* points,
                                int curveChannel);

// values: the picker's (x, y) pairs; in colour mode pair 0 is followed by red, green, blue.
int MP_UI_positionBox(int srcWidth, int srcHeight, const uint16_t* src, int boxWidth, int boxHeight,
                      uint32_t* dst, const float* values, int bgRed, int bgGreen, int bgBlue, int fillBackground,
                      int drawImage, int pointMode, int lineMode, int triangleMode, int curveMode, int colorMode,
                      int pointStyle, int curveChannel, int showDiagonal);

void MP_UI_PostoRGB(float* red, float* green, float* blue, float x, float y);
void MP_UI_RGBtoPos(float* x, float* y, float red, float green, float blue);
// Fills an 80 x 80 16-bit RGB picture with the colour circle.
void MP_UI_CalcColorCirclePicture(uint16_t* picture);

int MP_UI_argb_paintColorCircle(uint32_t* buffer, int width, int height, int pitch);
int MP_UI_argb_paintColorCircleGreyscale(uint32_t* buffer, int width, int height, int pitch, float weightRed,
                                         float weightGreen, float weightBlue);

void MP_UI_GetRGBFromTemperatur(float* red, float* green, float* blue, float kelvin);
float MP_UI_paintColorTemperatur(uint32_t* buffer, int width, int height, int pitch, float kelvinLeft,
                                 float kelvinRight, float marker);

int MP_UI_paintStyleColorSelect(uint32_t* buffer, int width, int height, int pitch, int bright, float markerX,
                                float markerY);
void MP_UI_getStyleColorSelectPos(int width, int height, int color, int bright, float* x, float* y);

int MP_UI_argb_paintOptimizeLatitudeExponent(uint32_t* buffer, int width, int height, int pitch,
                                             float exponent);
int MP_UI_paintOptimizeLatitudeExponent(uint16_t* buffer, int width, int height, int pitch, float exponent);
int MP_UI_argb_paintSuperquadricKernel(uint32_t* buffer, int width, int height, int pitch, float exponent);
int MP_UI_paintSuperquadricKernel(uint16_t* buffer, int width, int height, int pitch, float exponent);
