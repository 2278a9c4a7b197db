// The record through which a merge hands one bracket to the engine's merge functions. Plain data:
// a writer zero-fills it, fills slots from 0 without gaps, and keeps it alive until every reader
// has returned. It owns nothing it points to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kernels/MP_params.h"

struct FIBITMAP;

#define MP_HDR_MAX_SLOTS 33

struct MP_HDR_DATA
{
    int32_t width;
    int32_t height;
    uint16_t* picture[MP_HDR_MAX_SLOTS];          // RGB16 per exposure, read only
    uint16_t* weightmap[MP_HDR_MAX_SLOTS];        // automatic weight map per exposure
    int16_t* manualweightmap[MP_HDR_MAX_SLOTS];   // signed manual correction, 0 = none
    int32_t synthetic[MP_HDR_MAX_SLOTS];
    float globalweight[MP_HDR_MAX_SLOTS];
    float averageluminance[MP_HDR_MAX_SLOTS];
    uint16_t* masterpicture;
    uint16_t* hdrpicture;                          // merged output; null disables the fusion
    uint16_t* depthmap;                            // always null in this system
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    float previewscalingfactor;
    float hdrdynamic;
    FIBITMAP* hdrbitmap;                           // float RGB output of the bitmap variants
};

static_assert(std::is_standard_layout<MP_HDR_DATA>::value, "MP_HDR_DATA must stay plain data");
static_assert(offsetof(MP_HDR_DATA, width) == 0, "field order");
static_assert(offsetof(MP_HDR_DATA, height) == offsetof(MP_HDR_DATA, width) + sizeof(int32_t), "field order");
static_assert(offsetof(MP_HDR_DATA, picture) < offsetof(MP_HDR_DATA, weightmap), "field order");
static_assert(offsetof(MP_HDR_DATA, weightmap) == offsetof(MP_HDR_DATA, picture) + MP_HDR_MAX_SLOTS * sizeof(uint16_t*),
              "field order");
static_assert(offsetof(MP_HDR_DATA, manualweightmap) ==
                  offsetof(MP_HDR_DATA, weightmap) + MP_HDR_MAX_SLOTS * sizeof(uint16_t*),
              "field order");
static_assert(offsetof(MP_HDR_DATA, synthetic) ==
                  offsetof(MP_HDR_DATA, manualweightmap) + MP_HDR_MAX_SLOTS * sizeof(int16_t*),
              "field order");
static_assert(offsetof(MP_HDR_DATA, globalweight) == offsetof(MP_HDR_DATA, synthetic) + MP_HDR_MAX_SLOTS * sizeof(int32_t),
              "field order");
static_assert(offsetof(MP_HDR_DATA, averageluminance) ==
                  offsetof(MP_HDR_DATA, globalweight) + MP_HDR_MAX_SLOTS * sizeof(float),
              "field order");
static_assert(offsetof(MP_HDR_DATA, masterpicture) >=
                  offsetof(MP_HDR_DATA, averageluminance) + MP_HDR_MAX_SLOTS * sizeof(float),
              "field order");
static_assert(offsetof(MP_HDR_DATA, hdrpicture) == offsetof(MP_HDR_DATA, masterpicture) + sizeof(void*), "field order");
static_assert(offsetof(MP_HDR_DATA, depthmap) == offsetof(MP_HDR_DATA, hdrpicture) + sizeof(void*), "field order");
static_assert(offsetof(MP_HDR_DATA, p) == offsetof(MP_HDR_DATA, depthmap) + sizeof(void*), "field order");
static_assert(offsetof(MP_HDR_DATA, previewscalingfactor) ==
                  offsetof(MP_HDR_DATA, p) + MP_MAX_PARAMETER * MP_MAX_PARAMETERSETS * sizeof(float),
              "field order");
static_assert(offsetof(MP_HDR_DATA, hdrdynamic) == offsetof(MP_HDR_DATA, previewscalingfactor) + sizeof(float),
              "field order");
static_assert(offsetof(MP_HDR_DATA, hdrbitmap) >= offsetof(MP_HDR_DATA, hdrdynamic) + sizeof(float), "field order");
static_assert(sizeof(((MP_HDR_DATA*)nullptr)->picture) / sizeof(uint16_t*) == 33, "33 slots");
static_assert(sizeof(((MP_HDR_DATA*)nullptr)->synthetic) / sizeof(int32_t) == 33, "33 slots");
