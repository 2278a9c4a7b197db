// Engine start and release.
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_brush.h"
#include "align/MP_align.h"
#include "views/MP_painters.h"
#include "sampling/MP_zoom.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernels.h"
#include "runtime/MP_enginelock.h"

#include <cmath>
#include <cstdio>
#include <cstring>

char MP_texturePath[MP_TEXTURE_PATH_SIZE];

namespace
{
// Keeps the textures folder; a path that does not fit the buffer with its terminator is refused with a
// message and leaves the buffer empty. Earlier contents never survive behind a shorter path.
void StoreTexturePath(const char* path)
{
    memset(MP_texturePath, 0, sizeof(MP_texturePath));
    if (!path)
        return;
    const size_t length = strlen(path);
    if (length >= sizeof(MP_texturePath))
    {
        printf("MP_UI_Init: textures path of %zu bytes is too long (at most %d), ignored\r\n", length,
               MP_TEXTURE_PATH_SIZE - 1);
        return;
    }
    memcpy(MP_texturePath, path, length);
}

void SetStartValues()
{
    MP_UI_SetPreviewSize(1.0f);
    MP_UI_SetPreviewScaleMode(0);
    MP_UI_SetLuminanzConv(1);
    MP_UI_SetBlurMode(1);
    MP_UI_SetKernelExponent(4.0f);
    MP_UI_SetLatitudeOptimizeExponent(1.7f);
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetLoopstep(1);
    MP_UI_SetShowExexcuteKernelOutput(1);
    MP_UI_SetAlignMeshSmooth(1);
    MP_UI_SetDisplayQualityMode(0);
    MP_UI_SetLimitPixelMode(0);
    MP_UI_SetHeatmapMode(0);
    MP_UI_SetKernelSampleRate(0.65f);
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetRadiusDisplayMode(0);
    MP_UI_SetDeGhostLocalMode(1);
    MP_UI_SetTM3dIterations(0);
    MP_UI_SetHDRNormalizeMode(0);
    MP_UI_SetHDRGammaValue(2.2f);
    MP_UI_SetCompressionLevel(1);
    MP_UI_SetRawDevOnLoadMode(1);
    MP_UI_SetAskForSaveProjectMode(1);
    MP_UI_SetBufferCompressionMode(1);
    MP_UI_SetUseMultithreadingMode(1);
    MP_UI_SetSuppressAutoSyntheticsMode(0);
    MP_UI_SetFilmTypeAfterPPMode(1);
    MP_UI_SetAnimMode(0);
    MP_UI_SetBlockUserMode(0);
    MP_UI_SetDisplayGammaHDRMode(0);
    MP_UI_SetBackgroundColor(0x2E2E2E);
    MP_UI_SetHighlightColor(0xFFFFFF);
    MP_UI_SetHighlightOpacity(0.0f);
    MP_UI_SetTonemappingMultipleMode(0);
    MP_UI_SetIsCalculatingMode(0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    MP_UI_SetIsBatchMode(0);
    MP_UI_SetPPStencilCopyMode(1);
    MP_UI_SetPPSelectiveCalcMode(0);
    MP_UI_SetSaveTimeLineMode(0);
    MP_UI_SetCreateHistoryMode(1);
    MP_UI_SetBrushTypeMode(0);
    MP_UI_SetPainterPanoramaMode(0);
    MP_UI_SetShowNoiseAreaMode(0);
    MP_UI_SetShowSmartNoiseTextMode(0);
    MP_UI_SetShowPreviewGenerationMode(0);
    MP_UI_SetAdaptiveLumPerPixelMode(0);
    MP_UI_SetImageSizeMode(1);
    MP_UI_SetLoadedIsHDRMode(0);
}

void FillLookupTables()
{
    const float log2 = logf(2.0f);
    for (int i = 0; i < MP_TABLE_SIZE; ++i)
    {
        const float f = static_cast<float>(i);
        MP_exp_table[i] = expf(f / -65535.0f);
        MP_sqrt_table[i] = sqrtf(f / 65535.0f);
        MP_qurt_table[i] = sqrtf(sqrtf(f / 65535.0f));
        const float v = logf(1.0f + f / 65535.0f) / log2;
        MP_log2_table[i] = v > 0.0f ? v : 0.001f;
    }
    for (int n = -MP_TABLE_SIZE; n < MP_TABLE_SIZE; ++n)
        MP_brtemp_table[n + MP_TABLE_SIZE] = static_cast<int16_t>(MP_iclamp(n, -32767, 32767));
}

// The position picker's fractal: the Mandelbrot operator with its catalogue defaults (256 iterations,
// zoom 1, colour offset 0.5, centre (-0.65, 0)) rendered in place into MP_pic_mandelbrot. The colour
// sits in entries 2..4 of its row, where the operator reads a colour. It posts no progress.
void RenderMandelbrotPicture()
{
    static MP_Params block;
    MP::EngineLock lock;
    memset(&block, 0, sizeof(block));
    block.previewscalingfactor = 1.0f;
    block.p[0][0] = 0.0241f;
    block.p[1][0] = 0.0f;
    block.p[2][0] = 0.25f;
    block.p[3][0] = 0.5f;
    block.p[3][1] = 0.5f;
    block.p[4][2] = 0.5f;
    block.p[4][3] = 0.7f;
    block.p[4][4] = 0.7f;
    const int category = MP::_category;
    const float start = MP::_progressstart, delta = MP::_progressdelta;
    MP::_category = -1;
    MP::_progressstart = 0.0f;
    MP::_progressdelta = 0.0f;
    MP_calcPixelMandelbrot(MP_PIC_MANDELBROT_SIZE, MP_PIC_MANDELBROT_SIZE, MP_pic_mandelbrot, MP_pic_mandelbrot, 6,
                           6, &block);
    MP::_category = category;
    MP::_progressstart = start;
    MP::_progressdelta = delta;
}
} // namespace

void MP_UI_Init(const char* texturePath, int threadCount)
{
    StoreTexturePath(texturePath);
    MP_UI_SetIdealThreadCount(threadCount);
    MP_UI_SetTime();
    SetStartValues();

    MP_UI_SetAlignQualityValues(1);

    MP_UI_InitTexturesData();
    FillLookupTables();

    MP_UI_CalcZoomTable(1);

    // The colour circle: each pixel (c, r) of MP_pic_colorcicle is 65535 x the colour that
    // MP_UI_PostoRGB gives at (c / 80, r / 80), truncated.
    MP_UI_CalcColorCirclePicture(MP_pic_colorcicle);

    RenderMandelbrotPicture();
}

void MP_UI_Release()
{
    MP_ClearBuffer();
    MP_UI_FreeTexturesData();
    MP_BrushReleaseBuffer();
    MP_UI_ReleaseCreateMaskBuffer();
}
