// FreeImage bitmap <-> RGB16 buffer conversions on the task pool.
#include "load/MP_bitmap.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
// Parameters of the current conversion, which the row tasks read through TaskFuncParams::vars. The
// record outlives a call and Run fills just the geometry, the bitmap and the buffer. A driver
// whose task reads exponent, minimum, maximum or topRowFirst has to set them before Run, or the
// task sees what an earlier call left there.
struct TaskVars
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    FIBITMAP* bitmap = nullptr;
    uint16_t* buffer = nullptr;
    float exponent = 1.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool topRowFirst = false; // buffer to float bitmap: the buffer's top row on scan line 0
};

TaskFuncParams TaskParams;
TaskVars TaskParamsV;

// Checked by the drivers before they take the lock. It does not compare width and height with the
// bitmap's own size, so the caller must pass matching numbers.
bool Refused(int width, int height, FIBITMAP* bitmap, uint16_t* buffer)
{
    return width < 1 || height < 1 || !bitmap || !buffer;
}

uint16_t* BufferRow(const TaskVars* v, int scanline)
{
    return v->buffer + static_cast<size_t>(v->height - 1 - scanline) * static_cast<size_t>(v->width) * 3;
}

// Callers hold the engine lock: the task records and the pool are shared with every other driver.
void Run(TaskFunc func, int width, int height, int pitch, FIBITMAP* bitmap, uint16_t* buffer)
{
    TaskParamsV.width = width;
    TaskParamsV.height = height;
    TaskParamsV.pitch = pitch;
    TaskParamsV.bitmap = bitmap;
    TaskParamsV.buffer = buffer;
    TaskParams.vars = &TaskParamsV;
    TaskParams.y_start = 0;
    MP::RunRowSlices(func, TaskParams, height);
}
} // namespace

void MP_taskown_FreeImage_frombitmap(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    // Bytes per pixel, not bits: a 32-bit line of 100 pixels has 400 bytes and gives 4, so the
    // step below passes over the fourth byte.
    const unsigned bpp = FreeImage_GetLine(v->bitmap) / static_cast<unsigned>(v->width);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const BYTE* s = FreeImage_GetScanLine(v->bitmap, i);
        uint16_t* d = BufferRow(v, i);
        for (int x = 0; x < v->width; ++x, s += bpp, d += 3)
        {
            // The bytes lie blue, green, red and the buffer wants red first. The shift puts the
            // byte in the upper half, so 255 becomes 65280.
            d[0] = static_cast<uint16_t>(s[2] << 8);
            d[1] = static_cast<uint16_t>(s[1] << 8);
            d[2] = static_cast<uint16_t>(s[0] << 8);
        }
    }
}

void MP_taskown_FreeImage_fromrgb16(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const BYTE* bits = FreeImage_GetBits(v->bitmap);
    // Six bytes a pixel are three 16-bit samples, already in red, green, blue order. Rows are
    // found by pitch but copied by width, which leaves the padding at the end of a scan line
    // behind.
    for (int i = tp.y_start; i < tp.y_end; ++i)
        std::memcpy(BufferRow(v, i), bits + static_cast<size_t>(i) * static_cast<size_t>(v->pitch),
                    static_cast<size_t>(v->width) * 6);
}

// Maps minimum..maximum to 0..1, applies the exponent and scales to 16 bits. With minimum 0,
// maximum 4 and exponent 0.5, a sample of 1 gives 0.25, then 0.5, and is stored as 32767. It
// relies on the driver having replaced negative and infinite samples in the bitmap first.
void MP_taskown_FreeImage_fromrgbf(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const BYTE* bits = FreeImage_GetBits(v->bitmap);
    const float lo = v->minimum;
    const float range = v->maximum - v->minimum;
    const float e = v->exponent;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float* s =
            reinterpret_cast<const float*>(bits + static_cast<size_t>(i) * static_cast<size_t>(v->pitch));
        uint16_t* d = BufferRow(v, i);
        const int n = v->width * 3;
        for (int k = 0; k < n; ++k)
        {
            const float f = powf((s[k] - lo) / range, e) * 65535.0f;
            // The comparison order also sends a NaN to 0 rather than into the integer cast.
            d[k] = !(f >= 0.0f) ? 0 : f > 65535.0f ? 65535 : static_cast<uint16_t>(f);
        }
    }
}

namespace
{
// powf(s / 65535, gamma) for every sample value s: the conversion reads it instead of calling powf
// for each of the picture's samples (72 million of them at 24 megapixels). Same expression, so the
// same floats. Rebuilt when the gamma changes; the engine lock guards it.
float g_gammaTable[65536];
// Needed beside the stored bits because their start value 0 is also the bit pattern of a gamma of
// 0.0f, which would otherwise match a table that was not yet filled.
bool g_gammaTableValid = false;
uint32_t g_gammaTableBits = 0;

// Here y_start and y_end count table entries, not picture rows. With a gamma of 2, entry 32768
// becomes about 0.25.
void MP_taskown_gammatable(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const float g = v->exponent;
    const float scale = 1.0f / 65535.0f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
        g_gammaTable[i] = powf(static_cast<float>(i) * scale, g);
}

// Compares the gamma by bit pattern, so the table is reused just for the identical float. Call it
// with the engine lock held and before the task that reads the table is started.
void PrepareGammaTable(float g)
{
    uint32_t bits;
    std::memcpy(&bits, &g, sizeof bits);
    if (g_gammaTableValid && bits == g_gammaTableBits)
        return;
    // The table task takes its gamma from the shared record, so this has to be stored before the
    // slices start.
    TaskParamsV.exponent = g;
    TaskParams.vars = &TaskParamsV;
    MP::RunTableSlices(MP_taskown_gammatable, TaskParams);
    g_gammaTableValid = true;
    g_gammaTableBits = bits;
}
} // namespace

// Writes width * 3 floats into each scan line, so the bitmap must be a three-channel float one.
// The gamma table must already be prepared for the wanted gamma.
void MP_taskown_FreeImage_torgbf(TaskFuncParams tp)
{
    const TaskVars* v = static_cast<const TaskVars*>(tp.vars);
    const bool topRowFirst = v->topRowFirst;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        float* d = reinterpret_cast<float*>(FreeImage_GetScanLine(v->bitmap, i));
        const uint16_t* s = topRowFirst
                                ? v->buffer + static_cast<size_t>(i) * static_cast<size_t>(v->width) * 3
                                : BufferRow(v, i);
        const int n = v->width * 3;
        for (int k = 0; k < n; ++k)
            d[k] = g_gammaTable[s[k]];
    }
}

void MP_own_FreeImage_frombitmap(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* buffer)
{
    if (Refused(width, height, bitmap, buffer))
        return;
    MP::EngineLock lock;
    // Three bytes a pixel at least; anything narrower would read past the scan line.
    if (FreeImage_GetLine(bitmap) / static_cast<unsigned>(width) < 3)
        return;
    Run(MP_taskown_FreeImage_frombitmap, width, height, pitch, bitmap, buffer);
}

// The pixel type is not checked here: the bitmap must hold 16-bit RGB, and pitch must be the
// distance in bytes between its scan lines.
void MP_own_FreeImage_fromrgb16(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* buffer)
{
    if (Refused(width, height, bitmap, buffer))
        return;
    MP::EngineLock lock;
    Run(MP_taskown_FreeImage_fromrgb16, width, height, pitch, bitmap, buffer);
}

// Tone-scales a float RGB bitmap into the buffer. The samples are first cleaned in place, so the
// caller's bitmap is changed, then their range sets the scaling and the exponent for the task.
void MP_own_FreeImage_fromrgbf(int width, int height, FIBITMAP* bitmap, int pitch, uint16_t* buffer)
{
    if (Refused(width, height, bitmap, buffer))
        return;
    MP::EngineLock lock;
    BYTE* bits = FreeImage_GetBits(bitmap);
    float lo = 1e8f;
    float hi = 0.0f;
    bool anyInfinite = false;
    for (int i = 0; i < height; ++i)
    {
        float* s = reinterpret_cast<float*>(bits + static_cast<size_t>(i) * static_cast<size_t>(pitch));
        for (int k = 0; k < width * 3; ++k)
        {
            float f = s[k];
            // Positive infinity is left out of the range, since it would become the maximum and
            // push the finite samples to 0. It is replaced once the largest finite sample is
            // known.
            if (f == INFINITY)
            {
                anyInfinite = true;
                continue;
            }
            // The negated comparison is what catches NaN, for which f >= 0 is false. The 0 is
            // written back because the task reads the bitmap again.
            if (!(f >= 0.0f)) // negative, -inf and NaN
                s[k] = f = 0.0f;
            if (f < lo)
                lo = f;
            if (f > hi)
                hi = f;
        }
    }
    if (anyInfinite)
        for (int i = 0; i < height; ++i)
        {
            float* s = reinterpret_cast<float*>(bits + static_cast<size_t>(i) * static_cast<size_t>(pitch));
            for (int k = 0; k < width * 3; ++k)
                if (s[k] == INFINITY)
                    s[k] = hi; // the largest finite sample; it counts for the minimum too
        }
    // True only when no finite sample was found: lo is still 1e8 and hi still 0. The samples have
    // then all been set to 0, so the minimum has to follow.
    if (anyInfinite && hi < lo)
        lo = hi;
    // A flat picture would divide by zero in the task. If every sample is 0.5, the range becomes
    // 0.001 and each sample maps to 0.
    if (hi <= lo)
        hi = lo + 0.001f;
    const float range = hi - lo;
    // Wide ranges get a larger gamma, which lifts the dark parts. A range of 100 gives ln(100) =
    // 4.61, then ln(5.61) = 1.72; a range of 1 gives 0, so the two cases meet without a jump.
    const float add = range <= 1.0f ? 0.0f : logf(logf(range) + 1.0f);
    std::printf("Min: %f | Max: %f -> add: %f\r\n", lo, hi, add);
    std::fflush(stdout);
    // The exponent is the reciprocal of the raised gamma: a gamma value of 2.2 with add 1.72 gives
    // 1 / 3.92, about 0.26.
    TaskParamsV.exponent = 1.0f / (MP_UI_GetHDRGammaValue() + add);
    TaskParamsV.minimum = lo;
    TaskParamsV.maximum = hi;
    Run(MP_taskown_FreeImage_fromrgbf, width, height, pitch, bitmap, buffer);
}

namespace
{
// Pixel layouts that FrameRows can convert. None marks a bitmap that is skipped.
enum class FrameKind
{
    None,
    Colour, // 24- or 32-bit, bytes blue, green, red[, ignored]
    Rgb16,
    Rgba16,
    Grey16
};

FrameKind KindOf(FIBITMAP* bitmap)
{
    // A bitmap loaded as header only has a size but no pixels, so it is refused too. Refusing a
    // zero width also protects the division by width in FrameRows.
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetWidth(bitmap) == 0 ||
        FreeImage_GetHeight(bitmap) == 0)
        return FrameKind::None;
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP:
    {
        const FREE_IMAGE_COLOR_TYPE ct = FreeImage_GetColorType(bitmap);
        const unsigned bpp = FreeImage_GetBPP(bitmap);
        // The depth is tested as well because FreeImage reports 16-bit 555 and 565 bitmaps as
        // FIC_RGB. Palette and 8-bit grey bitmaps end up as None.
        return (ct == FIC_RGB || ct == FIC_RGBALPHA) && (bpp == 24 || bpp == 32) ? FrameKind::Colour
                                                                                 : FrameKind::None;
    }
    case FIT_RGB16:
        return FrameKind::Rgb16;
    case FIT_RGBA16:
        return FrameKind::Rgba16;
    case FIT_UINT16:
        return FrameKind::Grey16;
    default:
        return FrameKind::None;
    }
}

// One frame to convert, with the size read from the bitmap itself. It owns neither pointer; the
// buffer must have room for width * height * 3 samples.
struct SFrameJob
{
    FIBITMAP* bitmap;
    uint16_t* buffer;
    FrameKind kind;
    int width;
    int height;
};

// Scan lines [y0, y1) of one frame into its buffer rows height - 1 - y.
void FrameRows(void* context, int picture, int y0, int y1)
{
    // The context is the job array and picture the index into it, so pieces of different frames
    // can be handled in one run.
    const SFrameJob& f = static_cast<const SFrameJob*>(context)[picture];
    const size_t rowSamples = static_cast<size_t>(f.width) * 3;
    const unsigned bpp =
        f.kind == FrameKind::Colour ? FreeImage_GetLine(f.bitmap) / static_cast<unsigned>(f.width) : 0;
    for (int i = y0; i < y1; ++i)
    {
        const BYTE* line = FreeImage_GetScanLine(f.bitmap, i);
        uint16_t* d = f.buffer + static_cast<size_t>(f.height - 1 - i) * rowSamples;
        switch (f.kind)
        {
        case FrameKind::Colour:
        {
            const BYTE* s = line;
            for (int x = 0; x < f.width; ++x, s += bpp, d += 3)
            {
                d[0] = static_cast<uint16_t>(s[2] << 8);
                d[1] = static_cast<uint16_t>(s[1] << 8);
                d[2] = static_cast<uint16_t>(s[0] << 8);
            }
            break;
        }
        case FrameKind::Rgb16:
            std::memcpy(d, line, rowSamples * sizeof(uint16_t));
            break;
        case FrameKind::Rgba16:
        {
            // Alpha is dropped, and the colours are copied without being multiplied by it.
            const FIRGBA16* s = reinterpret_cast<const FIRGBA16*>(line);
            for (int x = 0; x < f.width; ++x, d += 3)
            {
                d[0] = s[x].red;
                d[1] = s[x].green;
                d[2] = s[x].blue;
            }
            break;
        }
        case FrameKind::Grey16:
        {
            // Grey is repeated in the three channels, so the buffer has the same layout for each
            // kind of frame.
            const uint16_t* s = reinterpret_cast<const uint16_t*>(line);
            for (int x = 0; x < f.width; ++x, d += 3)
                d[0] = d[1] = d[2] = s[x];
            break;
        }
        case FrameKind::None:
            break;
        }
    }
}
} // namespace

// Uses the same test as MP_own_FreeImage_fromframes, so a frame accepted here is converted there
// as long as it has a buffer.
bool MP_own_FreeImage_FrameConvertible(FIBITMAP* bitmap)
{
    return KindOf(bitmap) != FrameKind::None;
}

// Returns how many frames were converted. Unsuitable ones are skipped and their buffers left
// untouched: four good frames and one with a palette give 4, without telling which was left out.
int MP_own_FreeImage_fromframes(const MP_BitmapFrame* frames, int count)
{
    if (!frames || count <= 0)
        return 0;
    std::vector<SFrameJob> jobs;
    // Runs parallel to jobs: entry k is the row count of job k, so both must be extended together.
    std::vector<int> heights;
    for (int k = 0; k < count; ++k)
    {
        const FrameKind kind = frames[k].buffer ? KindOf(frames[k].bitmap) : FrameKind::None;
        if (kind == FrameKind::None)
            continue;
        SFrameJob job{frames[k].bitmap, frames[k].buffer, kind,
                      static_cast<int>(FreeImage_GetWidth(frames[k].bitmap)),
                      static_cast<int>(FreeImage_GetHeight(frames[k].bitmap))};
        jobs.push_back(job);
        heights.push_back(job.height);
    }
    if (jobs.empty())
        return 0;
    MP::EngineLock lock;
    // About a megabyte of a 24-megapixel frame's rows a piece: enough pieces to keep every runner busy
    // to the end, few enough that taking them costs nothing.
    MP::RunPictureRows(FrameRows, jobs.data(), heights.data(), static_cast<int>(jobs.size()), 16);
    return static_cast<int>(jobs.size());
}

void MP_own_FreeImage_torgbf(int width, int height, FIBITMAP* bitmap, uint16_t* buffer, bool topRowFirst)
{
    if (Refused(width, height, bitmap, buffer))
        return;
    MP::EngineLock lock;
    // The table has to match the current gamma before Run starts the task, which only looks values
    // up. Both happen under one lock, so no other driver can change the table in between.
    PrepareGammaTable(MP_UI_GetHDRGammaValue());
    TaskParamsV.topRowFirst = topRowFirst;
    // Pitch is 0 because this task asks FreeImage for the address of each scan line.
    Run(MP_taskown_FreeImage_torgbf, width, height, 0, bitmap, buffer);
}
