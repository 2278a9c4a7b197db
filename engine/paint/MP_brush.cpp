// The edge-following brush: around an image position it copies a 1024 x 1024 window, softens it,
// measures the edge strength of every pixel in the brush disc and grows the brush either as a region of
// pixels weaker than the edge threshold (connected to the centre) or as a star of rays that lose
// strength over edges. The result is a weight 0..65535 per brush pixel in MP_SP_Brush.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "paint/MP_paint.h"
#include "paint/MP_paintwork.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_blur.h"

unsigned short MP_SP_Brush[MP_SP_BRUSH_PIXELS];
unsigned short MP_SP_BrushPic[MP_SP_BRUSH_PIXELS * 3];
unsigned short MP_SP_BrushLumBase[MP_SP_BRUSH_PIXELS];
unsigned char MP_SP_BrushDone[MP_SP_BRUSH_PIXELS];
unsigned short MP_SP_BrushEdgeTable[65536];
float MP_SP_BrushEdgeDetect = -1.0f;
int MP_SP_BrushEdgeTableBuilds = 0;
int MP_SP_Brush1am = 0;
int MP_SP_Brush2am = 0;
int MP_SP_BrushLargestFront = 0;

namespace
{
constexpr int kSide = MP_SP_BRUSH_SIDE;
constexpr int kCentre = MP_SP_BRUSH_CENTRE;

struct BrushVars
{
    // Picture window.
    int x = 0, y = 0, width = 0, height = 0;
    const unsigned short* image = nullptr;
    // Edge table.
    float e = 0.0f;
    // Edge map.
    int rEdge = 1;
    // Rays.
    int r = 1;
    int rays = 0;
    int T = 65536;
    int opacity14 = 0;
};
TaskFuncParams TaskParams;
BrushVars TaskParamsV;

// The fronts of the region fill. They start with room for 8192 points and grow when a maze-like edge
// pattern makes a front longer; the memory is kept for the next brush.
std::vector<unsigned short> g_frontX[2];
std::vector<unsigned short> g_frontY[2];

inline int ClampInt(int64_t v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : static_cast<int>(v));
}

// Keeps the larger of the stored weight and w; tasks of the ray cast write the same pixels.
inline void RaiseTo(unsigned short* p, unsigned short w)
{
    unsigned short cur = __atomic_load_n(p, __ATOMIC_RELAXED);
    while (cur < w && !__atomic_compare_exchange_n(p, &cur, w, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED))
    {
    }
}

void EdgeTableTask(TaskFuncParams tp)
{
    const BrushVars& v = *static_cast<const BrushVars*>(tp.vars);
    const float exponent = 1.0f - v.e / 4.0f;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const int t = static_cast<int>(std::pow(static_cast<float>(i) / 65535.0f, exponent) * v.e * 65535.0f);
        MP_SP_BrushEdgeTable[i] = static_cast<unsigned short>(std::min(65535, t));
    }
}

void PictureTask(TaskFuncParams tp)
{
    const BrushVars& v = *static_cast<const BrushVars*>(tp.vars);
    for (int b = tp.y_start; b < tp.y_end; ++b)
    {
        const int row = ClampInt(static_cast<int64_t>(v.y) - kCentre + b, 0, v.height - 1);
        const unsigned short* src = v.image + static_cast<size_t>(row) * v.width * 3;
        unsigned short* dst = MP_SP_BrushPic + static_cast<size_t>(b) * kSide * 3;
        const int64_t left = static_cast<int64_t>(v.x) - kCentre;
        // Columns before the image repeat its first pixel, columns after it its last.
        int c = 0;
        for (; c < kSide && left + c < 0; ++c)
            std::memcpy(dst + c * 3, src, 3 * sizeof(unsigned short));
        if (c < kSide && left + c < v.width)
        {
            const int inside = static_cast<int>(std::min<int64_t>(kSide - c, v.width - (left + c)));
            std::memcpy(dst + c * 3, src + (left + c) * 3, static_cast<size_t>(inside) * 3 * sizeof(unsigned short));
            c += inside;
        }
        const unsigned short* last = src + static_cast<size_t>(v.width - 1) * 3;
        for (; c < kSide; ++c)
            std::memcpy(dst + c * 3, last, 3 * sizeof(unsigned short));
    }
}

// Largest channel difference between the pixel and one of its 12 neighbours at city-block distance 1
// or 2: rows[k] is the picture row i + k - 2 (clamped to the buffer); the columns of the disc never
// reach the buffer's sides.
inline int EdgeStrength(const unsigned short* const rows[5], int j)
{
    const int at = j * 3;
    const unsigned short* p = rows[2] + at;
    int best = 0;
    auto against = [&](const unsigned short* n) {
        for (int ch = 0; ch < 3; ++ch)
        {
            const int d = static_cast<int>(p[ch]) - static_cast<int>(n[ch]);
            best = std::max(best, d < 0 ? -d : d);
        }
    };
    against(rows[2] + at - 6);
    against(rows[2] + at - 3);
    against(rows[2] + at + 3);
    against(rows[2] + at + 6);
    against(rows[0] + at);
    against(rows[4] + at);
    against(rows[1] + at - 3);
    against(rows[1] + at);
    against(rows[1] + at + 3);
    against(rows[3] + at - 3);
    against(rows[3] + at);
    against(rows[3] + at + 3);
    return best;
}

void EdgeMapTask(TaskFuncParams tp)
{
    const BrushVars& v = *static_cast<const BrushVars*>(tp.vars);
    const int r = v.rEdge;
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        unsigned short* row = MP_SP_BrushLumBase + static_cast<size_t>(i) * kSide;
        const int m = std::abs(i - kCentre);
        if (m > r)
        {
            std::fill(row, row + kSide, static_cast<unsigned short>(65535));
            continue;
        }
        const int h = static_cast<int>(std::sqrt(static_cast<double>(r * r - m * m)));
        const int first = kCentre - h;
        const int last = kCentre - 1 + h;
        const unsigned short* rows[5];
        for (int k = 0; k < 5; ++k)
            rows[k] = MP_SP_BrushPic + static_cast<size_t>(std::min(kSide - 1, std::max(0, i + k - 2))) * kSide * 3;
        std::fill(row, row + first, static_cast<unsigned short>(65535));
        for (int j = first; j <= last; ++j)
            row[j] = static_cast<unsigned short>(EdgeStrength(rows, j));
        std::fill(row + last + 1, row + kSide, static_cast<unsigned short>(65535));
    }
}

inline void Footprint(int px, int py, unsigned short w)
{
    static const int kCross[5][2] = {{0, 0}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    for (const auto& o : kCross)
    {
        const int x = px + o[0];
        const int y = py + o[1];
        if (x >= 0 && x < kSide && y >= 0 && y < kSide)
            RaiseTo(MP_SP_Brush + static_cast<size_t>(y) * kSide + x, w);
    }
}

void RayTask(TaskFuncParams tp)
{
    const BrushVars& v = *static_cast<const BrushVars*>(tp.vars);
    for (int i = tp.y_start; i < tp.y_end; ++i)
    {
        const float a = (static_cast<float>(i) / static_cast<float>(v.rays) * 3.1415927f) * 2.0f;
        const int dx = -static_cast<int>(std::sin(a) * static_cast<float>(v.r));
        const int dy = -static_cast<int>(std::cos(a) * static_cast<float>(v.r));
        const float L = std::sqrt(static_cast<float>(dx * dx + dy * dy));
        int stepX = 0, stepY = 0;
        // A ray whose end offset truncates to (0, 0) loses its whole strength in its first step.
        int loss = 65536;
        if (L > 0.0f)
        {
            stepX = static_cast<int>(static_cast<float>(dx) / L * 65536.0f);
            stepY = static_cast<int>(static_cast<float>(dy) / L * 65536.0f);
            loss = static_cast<int>(65536.0f / L);
        }
        int x = kCentre * 65536;
        int y = kCentre * 65536;
        int S = 65535;
        while (S > 0)
        {
            const int px = x >> 16;
            const int py = y >> 16;
            Footprint(px, py, static_cast<unsigned short>((S * v.opacity14) >> 14));
            // Beyond the buffer counts as the strongest edge, as outside the disc.
            const int edge = (px >= 0 && px < kSide && py >= 0 && py < kSide)
                                 ? MP_SP_BrushLumBase[static_cast<size_t>(py) * kSide + px]
                                 : 65535;
            if (edge > v.T)
                S -= MP_SP_BrushEdgeTable[edge - v.T];
            S -= loss;
            x += stepX;
            y += stepY;
        }
    }
}

void RegionFill(int r2, float V, int T)
{
    std::memset(MP_SP_Brush, 0, sizeof(MP_SP_Brush));
    std::memset(MP_SP_BrushDone, 1, sizeof(MP_SP_BrushDone));
    for (int row = 0; row < kSide; ++row)
    {
        const int dy2 = (row - kCentre) * (row - kCentre);
        if (dy2 > r2)
            continue;
        unsigned char* done = MP_SP_BrushDone + static_cast<size_t>(row) * kSide;
        for (int col = 0; col < kSide; ++col)
            if (dy2 + (col - kCentre) * (col - kCentre) <= r2)
                done[col] = 0;
    }
    for (int k = 0; k < 2; ++k)
    {
        g_frontX[k].reserve(8192);
        g_frontY[k].reserve(8192);
        g_frontX[k].clear();
        g_frontY[k].clear();
    }
    const float perR2 = V / static_cast<float>(r2);
    const size_t centre = static_cast<size_t>(kCentre) * kSide + kCentre;
    MP_SP_Brush[centre] = static_cast<unsigned short>(static_cast<int>(V));
    MP_SP_BrushDone[centre] = 2;
    g_frontX[0].push_back(kCentre);
    g_frontY[0].push_back(kCentre);
    int cur = 0;
    MP_SP_Brush1am = 1;
    MP_SP_Brush2am = 0;
    MP_SP_BrushLargestFront = 1;
    static const int kNeighbours[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
    while (!g_frontX[cur].empty())
    {
        std::vector<unsigned short>& nx = g_frontX[cur ^ 1];
        std::vector<unsigned short>& ny = g_frontY[cur ^ 1];
        nx.clear();
        ny.clear();
        const size_t count = g_frontX[cur].size();
        for (size_t p = 0; p < count; ++p)
        {
            const int px = g_frontX[cur][p];
            const int py = g_frontY[cur][p];
            for (const auto& o : kNeighbours)
            {
                // The disc lies at least one pixel inside the buffer and everything outside it is
                // closed, so a neighbour of a front point is always inside the buffer.
                const int x = px + o[0];
                const int y = py + o[1];
                const size_t at = static_cast<size_t>(y) * kSide + x;
                if (MP_SP_BrushDone[at] != 0 || MP_SP_BrushLumBase[at] >= T)
                    continue;
                const int dx = x - kCentre;
                const int dy = y - kCentre;
                MP_SP_Brush[at] = static_cast<unsigned short>(
                    static_cast<int>(static_cast<float>(r2 - dy * dy - dx * dx) * perR2));
                MP_SP_BrushDone[at] = 2;
                nx.push_back(static_cast<unsigned short>(x));
                ny.push_back(static_cast<unsigned short>(y));
            }
        }
        MP_SP_Brush2am = static_cast<int>(nx.size());
        cur ^= 1;
        MP_SP_Brush1am = static_cast<int>(g_frontX[cur].size());
        MP_SP_BrushLargestFront = std::max(MP_SP_BrushLargestFront, MP_SP_Brush1am);
    }
    MP_SP_Brush1am = 0;
    MP_SP_Brush2am = 0;
}
} // namespace

unsigned short* MP_UI_GetSPBrushPointer()
{
    return MP_SP_Brush;
}

unsigned short* MP_UI_GetSPLumBaseBrushPointer()
{
    return MP_SP_BrushLumBase;
}

void MP_UI_ClearSPBrush()
{
    MP::EngineLock lock;
    std::memset(MP_SP_Brush, 0, sizeof(MP_SP_Brush));
}

float MP_UI_MatchSPBrushSizeToReferenceSize(int iWidth, int iHeight, float fSize)
{
    const double pixels = static_cast<double>(iWidth) * static_cast<double>(iHeight);
    if (!(pixels > 0.0))
        return 0.0f;
    const float f = std::sqrt(static_cast<float>(pixels / 24000000.0));
    return fSize * MP_clamp(f, 0.0f, 1.0f);
}

void MP_UI_CalcSPBrush(int iType, int iX, int iY, int iWidth, int iHeight, const unsigned short* pImage,
                       float fSize, float fOpacity, float fEdgeDetect, float fSoftness)
{
    if (!pImage || iWidth < 1 || iHeight < 1)
        return;
    using MP::paint::Fraction;
    fSize = Fraction(fSize);
    fOpacity = Fraction(fOpacity);
    fEdgeDetect = Fraction(fEdgeDetect);
    fSoftness = Fraction(fSoftness);
    MP::EngineLock lock;

    // 1. Radius and edge threshold.
    const int r = std::max(1, static_cast<int>(fSize * 510.0f));
    const int r2 = std::max(1, r * r);
    if (fEdgeDetect < 0.001f)
        fEdgeDetect = 0.0f;
    const float e = std::pow(fEdgeDetect, 0.166f);
    const int T = e < 0.001f ? 65536
                             : static_cast<int>((1.0f - e) * 16384.0f + (1.0f - 0.99f * e) * 2048.0f);

    BrushVars& v = TaskParamsV;
    TaskParams.vars = &v;

    // 2. Edge attenuation table, only for a new edge-detect value.
    if (e != MP_SP_BrushEdgeDetect)
    {
        MP_SP_BrushEdgeDetect = e;
        v.e = e;
        MP::paint::RunSlices(EdgeTableTask, TaskParams, 0, 65536);
        ++MP_SP_BrushEdgeTableBuilds;
    }

    // 3. The window around the position, border pixels repeated.
    v.x = iX;
    v.y = iY;
    v.width = iWidth;
    v.height = iHeight;
    v.image = pImage;
    MP::paint::RunSlices(PictureTask, TaskParams, 0, kSide);

    // 4. Soften the rows of the disc.
    const int band = std::min(512, 514 - r);
    if (kSide - 2 * band > 0)
        MP_MT_BlurUnsignedShort3BufferKernelSize(4, 1, kSide, kSide - 2 * band,
                                                 MP_SP_BrushPic + static_cast<size_t>(band) * kSide * 3,
                                                 MP_SP_BrushPic + static_cast<size_t>(band) * kSide * 3, 6, 6);

    // 5. Edge map of the disc.
    v.rEdge = std::max(1, static_cast<int>(fSize * 509.0f));
    MP::paint::RunSlices(EdgeMapTask, TaskParams, 0, kSide);

    // 6. Shape.
    if (iType == 2)
    {
        RegionFill(r2, fOpacity * 65535.0f, T);
    }
    else if (iType == 1)
    {
        std::memset(MP_SP_Brush, 0, sizeof(MP_SP_Brush));
        v.r = r;
        v.rays = static_cast<int>(static_cast<float>(r) * 6.2831855f);
        v.T = T;
        v.opacity14 = static_cast<int>(16384.0f * fOpacity);
        MP::paint::RunSlices(RayTask, TaskParams, 0, v.rays);
    }

    // 7. Soften the brush.
    const int k = static_cast<int>(std::pow(fSoftness, 1.5f) * static_cast<float>(r) * 0.1f);
    if (k == 1)
        MP_MT_BlurUnsignedShortBufferKernelSize(1, 1, kSide, kSide, MP_SP_Brush, MP_SP_Brush, 2, 2);
    else if (k >= 2)
        MP_MT_BlurUnsignedShortBufferKernelSize(k, 2, kSide, kSide, MP_SP_Brush, MP_SP_Brush, 2, 2);
}
