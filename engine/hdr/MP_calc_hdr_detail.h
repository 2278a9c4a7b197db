// Detail removal: for every pixel the exposures that agree about the local scene content (the
// consensus) keep their weight, the others drop out, so moving objects vanish from the merge. The
// reveal variant writes how far each exposure departs from the consensus instead.
//
// Each call zeroes the weight maps of slots 0..count-1, builds the detail compression table into
// MP_itemp_table and returns 0 when every map is final. It holds the engine lock for its whole run.
// Arguments are clamped: classes 2..16, radius 0..9, count 0..33.
#pragma once

#include <cstdint>

#include "hdr/MP_hdrdata.h"

int MP_calcPixelHDRDetailMedian(MP_HDR_DATA* data, int classes, int radius, int count, int category, float exponent,
                                float progressStart, float progressSpan);
int MP_calcPixelHDRDetailRGBMedian(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                   float exponent, float progressStart, float progressSpan);
int MP_calcPixelHDRDetailMultiMedian(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                     float exponent, float progressStart, float progressSpan);
int MP_calcPixelHDRDetailLumBubble(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                   float exponent, float progressStart, float progressSpan);
int MP_calcPixelHDRDetailRevealLum(MP_HDR_DATA* data, int classes, int radius, int count, int category,
                                   float exponent, float progressStart, float progressSpan);

// Entries 0..65535 of MP_itemp_table: mean sample value -> compressed value.
void MP_calcDetailCompressionTable(float exponent);

// Ascending in place over values[first..last] (inclusive); every exchange is applied to the companions.
void MP_quickSortInsertion(int32_t* values, int32_t* companion, int first, int last);
void MP_quickSortInsertionRGB(int32_t* values, int32_t* c1, int32_t* c2, int32_t* c3, int32_t* c4, int first,
                              int last);
// Stable insertion sort of values[first..end).
void MP_insertionSort(int32_t* values, int32_t* companion, int first, int end);
void MP_insertionSortRGB(int32_t* values, int32_t* c1, int32_t* c2, int32_t* c3, int32_t* c4, int first, int end);
