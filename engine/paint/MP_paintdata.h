// The selective painter's side of the engine: the record its effects run reads, the brush buffers
// that the brush engine writes and the mask operations read, and the cached work picture of mask
// picking.
//
// Every buffer named here is an engine global with no lock of its own: the entry points of the paint
// family hold the engine lock (runtime/MP_enginelock.h) while they use them, and a caller reading the
// brush through its pointer does so between operations.
#pragma once

#include <cstdint>

constexpr int MP_SP_STANDARD_SLOTS = 12;
constexpr int MP_SP_COMPOSITE_SLOTS = 4;
constexpr int MP_SP_TEXTURE_SLOTS = 16;

// Side of the square brush buffers; the brush centre lies at (512, 512).
constexpr int MP_SP_BRUSH_SIDE = 1024;
constexpr int MP_SP_BRUSH_CENTRE = 512;
constexpr int MP_SP_BRUSH_PIXELS = MP_SP_BRUSH_SIDE * MP_SP_BRUSH_SIDE;

// One calculation of the effects run: the brush region, the three images and the masks of all 32
// slots with their parameters. Images are 16-bit RGB (three samples a pixel, rows without gaps),
// masks one 16-bit sample a pixel (0 untouched .. 65535 full effect). Pointers are borrowed. A
// default-constructed record has no brush region (centre -1, -1), no images and no active slot.
struct MP_SP_DATA
{
    int iBrushX = -1;           // brush centre in mask pixels; negative: the whole image is the region
    int iBrushY = -1;
    float fBrushSizeRel = 0.0f; // 512 x this is the half-width of the region in mask pixels

    int iImageWidth = 0; // size of the three images
    int iImageHeight = 0;
    const unsigned short* pHDRImage = nullptr;    // unprocessed image (brought back by OriginalBlend)
    const unsigned short* pSourceImage = nullptr; // the image the effects start from
    unsigned short* pResultImage = nullptr;       // output; may be the source buffer

    int iMaskWidth = 0; // size of every mask and of the composite pictures
    int iMaskHeight = 0;

    const unsigned short* apStandardMask[MP_SP_STANDARD_SLOTS] = {};
    int aiStandardActive[MP_SP_STANDARD_SLOTS] = {}; // 1 = the slot takes part
    float afStandardIntensity[MP_SP_STANDARD_SLOTS] = {};

    const unsigned short* apCompositeMask[MP_SP_COMPOSITE_SLOTS] = {};
    const unsigned short* apCompositeImage[MP_SP_COMPOSITE_SLOTS] = {}; // at mask resolution
    int aiCompositeActive[MP_SP_COMPOSITE_SLOTS] = {};
    float afCompositeIntensity[MP_SP_COMPOSITE_SLOTS] = {};
    float afCOM_Zoom[MP_SP_COMPOSITE_SLOTS] = {};      // 0.5 .. 1.5
    float afCOM_ScrollH[MP_SP_COMPOSITE_SLOTS] = {};   // -1 .. 1
    float afCOM_ScrollV[MP_SP_COMPOSITE_SLOTS] = {};   // -1 .. 1
    int aiCOM_Tiling[MP_SP_COMPOSITE_SLOTS] = {};      // 1 = repeat the picture
    float afCOM_Luminance[MP_SP_COMPOSITE_SLOTS] = {}; // 0.1 .. 1.9
    int aiCOM_AutoAspect[MP_SP_COMPOSITE_SLOTS] = {};  // 1 = aspect from the picture as loaded
    float afCOM_Aspect[MP_SP_COMPOSITE_SLOTS] = {};    // 0.1 .. 1.9
    int aiCOM_OriginalWidth[MP_SP_COMPOSITE_SLOTS] = {};
    int aiCOM_OriginalHeight[MP_SP_COMPOSITE_SLOTS] = {};

    const unsigned short* apTextureMask[MP_SP_TEXTURE_SLOTS] = {};
    int aiTextureActive[MP_SP_TEXTURE_SLOTS] = {};
    float afTextureIntensity[MP_SP_TEXTURE_SLOTS] = {};
    int aiTXT_TextureIdx[MP_SP_TEXTURE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                 -1, -1, -1, -1, -1, -1, -1, -1}; // engine texture slot
    float afTXT_Scale[MP_SP_TEXTURE_SLOTS] = {};          // 1 .. 10
    float afTXT_Specularity[MP_SP_TEXTURE_SLOTS] = {};    // 1 .. 256
    float afTXT_Luminance[MP_SP_TEXTURE_SLOTS] = {};      // 0 .. 2
    float afTXT_ImageStructure[MP_SP_TEXTURE_SLOTS] = {}; // 0 .. 2
    float afTXT_DistortH[MP_SP_TEXTURE_SLOTS] = {};       // -1 .. 1
    float afTXT_DistortV[MP_SP_TEXTURE_SLOTS] = {};       // -1 .. 1
    float afTXT_ColorSource[MP_SP_TEXTURE_SLOTS] = {};    // 0 image colours .. 1 texture colours
};

// ---- brush buffers (written by MP_UI_CalcSPBrush) ----------------------------------------------------

// Weight of every brush pixel, 0 .. 65535.
extern unsigned short MP_SP_Brush[MP_SP_BRUSH_PIXELS];
// The image around the brush centre (16-bit RGB), softened inside the disc's rows.
extern unsigned short MP_SP_BrushPic[MP_SP_BRUSH_PIXELS * 3];
// Edge strength of the brush picture inside the disc, 65535 outside.
extern unsigned short MP_SP_BrushLumBase[MP_SP_BRUSH_PIXELS];
// Region fill state of each brush pixel: 1 closed, 0 open, 2 reached.
extern unsigned char MP_SP_BrushDone[MP_SP_BRUSH_PIXELS];
// How much strength a ray loses over an edge, by how far the edge exceeds the threshold.
extern unsigned short MP_SP_BrushEdgeTable[65536];
// The edge-detect value the table was built for; -1 before the first brush.
extern float MP_SP_BrushEdgeDetect;
// Times the edge table has been built since the program started.
extern int MP_SP_BrushEdgeTableBuilds;
// Size of the current and of the next front while the region fill runs; 0 once it has ended.
extern int MP_SP_Brush1am;
extern int MP_SP_Brush2am;
// The largest front of the last region fill (fronts grow beyond their first 8192 points as needed).
extern int MP_SP_BrushLargestFront;

// ---- work picture of mask picking ----------------------------------------------------------------------

// 16-bit RGB, MP_SP_CreateMaskBufferSizeX x MP_SP_CreateMaskBufferSizeY; null until a pick needs it.
extern unsigned short* MP_SP_CreateMaskBuffer;
extern int MP_SP_CreateMaskBufferSizeX;
extern int MP_SP_CreateMaskBufferSizeY;
// 0 plain copy, 1 colour directions; -1 before the first pick.
extern int MP_SP_CreateMaskBufferMode;

// ---- accessors -----------------------------------------------------------------------------------------

unsigned short* MP_UI_GetSPBrushPointer();
unsigned short* MP_UI_GetSPLumBaseBrushPointer();
// Sets every brush weight to 0.
void MP_UI_ClearSPBrush();

namespace MP
{
// Test hook: the allocation `index` (0 = the next one) that a paint operation makes from now on (its
// work buffers, point lists, the work picture and its requests for the engine scratch buffer) fails;
// a negative index switches the hook off.
void SetPaintAllocFailure(int index);
} // namespace MP
