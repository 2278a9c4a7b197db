// Alignment builders: lay one exposure of a bracket onto its master. Each builder searches one family
// of transforms for the one under which the exposure's threshold bitmap agrees best with the master's
// reference bitmap and applies the winner to the exposure in place.
//
// The builders run on the exposure series' worker threads, up to 32 at once, each with its own work
// buffer (8 x W x H bytes, or null to let the builder allocate its parts). They never use the task
// pool or the engine scratch buffer. The reference bitmap, the quality table below, the luminance
// weights and the zoom weight table are read concurrently and must not change while they run.
#pragma once

#include <cstdint>

// Result codes of the builders: 0 transform found and applied; -1 no reference bitmap or a work part
// could not be allocated; -2 null image, reference image or out-pointer; -3 too little structure;
// -4 already agrees with the reference; -5 nothing improved the agreement enough (image unchanged);
// -7 width or height below 1.

// Alignment quality table, filled by MP_UI_SetAlignQualityValues.
extern int MP_align_skip_on_no_change;
extern int MP_align_use_self_congruence;
extern int MP_align_pass_reduce;
extern int MP_align_zoom_predict_direction;
extern float MP_def_pic_min_equality;
extern float MP_align_minimum_improvement;
extern float MP_def_pic_percentil_for_equal;
extern float MP_align_multipass_minimumimprove;
extern int MP_align_mulitpass_maxpasses;
extern float MP_align_scroll_radius;
extern int MP_align_scroll_equallinesx_stop;
extern int MP_align_scroll_equallinesy_stop;
extern int MP_align_scroll_abtastrate;
extern int MP_align_detail_equallines_stop;
extern float MP_align_zoom_percent;
extern int MP_align_zoom_steps;
extern int MP_align_zoom_centersteps;
extern int MP_align_zoom_abtastrate;
extern int MP_align_zoom_abtastrateC;
extern float MP_align_rotate_maxangle;
extern int MP_align_rotate_anglesteps;
extern int MP_align_rotate_centersteps;
extern int MP_align_rotate_abtastrate;
extern int MP_align_rotate_abtastrateC;

// Fills the quality table with row 0 .. 3 (any other value: row 1) and prints the row used.
void MP_UI_SetAlignQualityValues(unsigned int quality);

// Integer shift. The rectangle is set to (0, 0, W, H) at entry and becomes (-dx, -dy, W - dx, H - dy)
// when the shift is applied; it may lie partly outside the image.
int MP_UI_buildAlignmentScroll(unsigned char* work, const unsigned short* referenceImage,
                               unsigned short* image, int w, int h, float* initial, float unused,
                               float radiusFactor, float* final, int* left, int* top, int* right, int* bottom,
                               const unsigned char* referenceMtb);

// Rotation about a centre; interpolate > 0 resamples bilinearly through the zoom weight table.
int MP_UI_buildAlignmentRotate(int pass, unsigned char* work, const unsigned short* referenceImage,
                               unsigned short* image, int w, int h, int interpolate, float* initial,
                               float* final, int* left, int* top, int* right, int* bottom,
                               const unsigned char* referenceMtb);

// Scaling about a centre; the rectangle is written only for a scale above 1.
int MP_UI_buildAlignmentZoom(int pass, unsigned char* work, const unsigned short* referenceImage,
                             unsigned short* image, int w, int h, int interpolate, float* initial,
                             float* final, int* left, int* top, int* right, int* bottom,
                             const unsigned char* referenceMtb);

// Candidate measures of the zoom and rotation searches. columnTable is caller scratch of at least W
// entries (int32 for zoom, two floats per entry for rotation). stop is the value to beat: the measure
// gives up as soon as it cannot be reached.
float MP_buildAlignmentZoomSingle(int* columnTable, const unsigned char* referenceMtb,
                                  const unsigned char* mtb, int w, int h, float scale, float cx, float cy,
                                  float stop);
float MP_buildAlignmentRotateSingle(float* columnTable, const unsigned char* referenceMtb,
                                    const unsigned char* mtb, int w, int h, float angle, float cx, float cy,
                                    float stop);

// Local mesh warps. q sets the patch radius, radiusFactor the search reach, share the agreement a
// patch needs, spacing the approximate cell size in pixels.
int MP_UI_buildAlignmentDetail(unsigned char* work, const unsigned short* referenceImage,
                               unsigned short* image, int w, int h, int interpolate, float q,
                               float radiusFactor, float share, int spacing, float* initial, float* final,
                               const unsigned char* referenceMtb);
int MP_UI_buildAlignmentMicroDetail(unsigned char* work, const unsigned short* referenceImage,
                                    unsigned short* image, int w, int h, int interpolate, float* initial,
                                    float* final, const unsigned char* referenceMtb);

namespace MP
{
// The mesh set-up of the detail builder for an image of w x h pixels, exposed for checking.
struct AlignMeshSetup
{
    int g = 0;               // nodes per side
    int searchLimit = 0;     // R
    int patchRadius = 0;     // K
    int diamondPoints = 0;   // D
    int requiredMatches = 0; // e0
    float cellW = 0.0f, cellH = 0.0f;
    int dxMax = 0, dyMax = 0; // search ranges of an interior node
};
AlignMeshSetup AlignMeshSetupFor(int w, int h, float q, float radiusFactor, float share, int spacing);

// One smoothing pass over a g x g mesh (x, y pairs, row-major): interior nodes take base plus the
// 1 2 1 / 2 8 2 / 1 2 1 weighted mean of the displacements around them.
void SmoothAlignMesh(int g, const float* base, float* moved);
} // namespace MP
