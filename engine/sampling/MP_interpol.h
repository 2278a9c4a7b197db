// Bilinear samplers of interleaved RGB images (14-bit fixed point, results on the 16-bit scale) and the
// N-point splines of the curve tables.
//
// Positions are pixel units with pixel centres at integers; x is the column, y the row. The samplers
// are pure functions and may run on any thread; only the align sampler reads a shared table
// (MP_izoomtable), which must not be rebuilt while it is in use.
#pragma once

#include <cstdint>

#include "MP_calc.h"

struct MP_float2
{
    float x;
    float y;
};

// Three channels as floats 0..1 (x red, y green, z blue).
MP_float3 MP_tex2D16intBilinear(int width, int height, const uint16_t* src, float x, float y);
MP_float3 MP_tex2D8intBilinear(int width, int height, const uint8_t* src, float x, float y);
MP_float3 MP_tex2D8intBilinearSeemless(int width, int height, const uint8_t* src, float x, float y);
MP_float3 MP_tex2D16intBilinearSeemless(int width, int height, const uint16_t* src, float x, float y);

// Red and green (x, y).
MP_float2 MP_tex2D8intBilinearRG(int width, int height, const uint8_t* src, float x, float y);
MP_float2 MP_tex2D16intBilinearRG(int width, int height, const uint16_t* src, float x, float y);

// Red and blue in x and z; y is not computed (0).
MP_float3 MP_tex2D8intBilinearSeemlessRB(int width, int height, const uint8_t* src, float x, float y);
MP_float3 MP_tex2D16intBilinearSeemlessRB(int width, int height, const uint16_t* src, float x, float y);

// Green only.
float MP_tex2D8intBilinearSeemlessG(int width, int height, const uint8_t* src, float x, float y);
float MP_tex2D16intBilinearSeemlessG(int width, int height, const uint16_t* src, float x, float y);
int MP_tex2D8intBilinearGreenToInt(int width, int height, const uint8_t* src, float x, float y);
int MP_tex2D16intBilinearGreenToInt(int width, int height, const uint16_t* src, float x, float y);
int MP_tex2D8intBilinearSeemlessGToInt(int width, int height, const uint8_t* src, float x, float y);

// Integer results on the 16-bit scale through the caller's pointers.
void MP_tex2D16intBilinearToInt(int width, int height, const uint16_t* src, int* r, int* g, int* b, float x,
                                float y);
void MP_tex2D16intBilinearSeemlessToInt(int width, int height, const uint16_t* src, int* r, int* g, int* b,
                                        float x, float y);
// Adds the three values to the caller's accumulators.
void MP_tex2D16intBilinearAddToInt(int width, int height, const uint16_t* src, int* r, int* g, int* b, float x,
                                   float y);
void MP_tex2D16intBilinearToUShort(int width, int height, const uint16_t* src, uint16_t* r, uint16_t* g,
                                   uint16_t* b, float x, float y);
// Weights from MP_izoomtable; writes one RGB pixel (three samples) to pixel.
void MP_tex2D16intAlignToUShort(int width, int height, const uint16_t* src, uint16_t* pixel, float x, float y);

// One wrapped cell serves two textures of one size: colour[0..2] gets the first texture's red, green,
// blue; second[0] and second[2] its channels 0 and 2 (second[1] is left alone).
void MP_tex2D8intBilinearSeemlessRGBUV(int width, int height, const uint8_t* tex, const uint8_t* tex2,
                                       float* colour, float* second, float x, float y);

// Squared deviation of the sampled grey value from mean.
float MP_tex2D16intBilinearAddVar(int width, int height, const uint16_t* src, float mean, float x, float y);

// Control points are held in fixed arrays: a cubic spline takes 2 .. MP_SPLINE_MAX_POINTS points.
constexpr int MP_SPLINE_MAX_POINTS = 501;

// Fills table[0 .. count] with the natural cubic spline through the n points, from xstart towards
// xend (abscissa accumulated step by step). Values below 0 are stored as 0.
void MP_CubicNPtSplineTable(int count, float* table, int n, const float* xs, const float* ys, float xstart,
                            float xend);
float MP_CubicNPtSpline(int n, const float* xs, const float* ys, float x);
float MP_LagrangeNPtSpline(int n, const float* xs, const float* ys, float x);
void MP_LagrangeNPtSplineTable(int count, float* table, int n, const float* xs, const float* ys, float xstart,
                               float xend);
