// Panorama view. Only the four corners of each block are projected; blocks away from the map's seam and
// poles are filled by stepping linearly between them, the others project every pixel and wrap.
#include "views/MP_panorama.h"

#include <algorithm>
#include <cmath>

#include "MP_calc.h"
#include "kernels/MP_kernelhelpers.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"

namespace
{
// Fills an ARGB view with a spherical map seen through a flat image plane. MP_MT_CalcPanoramaView
// checks its arguments, takes the engine lock, stores the camera as four rotated plane corners in
// one shared parameter block and queues slices of rows. Each task walks its slice in square blocks
// and turns plane points into source positions. Tasks only read the shared block and write their
// own rows, so it must stay unchanged until C_WaitTasks returns.
struct Vec3
{
    float x, y, z;
};

struct PanoramaVars
{
    int viewW, viewH, viewPitch, srcW, srcH;
    const uint16_t* src;
    uint32_t* view;
    Vec3 tl, tr, bl, br; // rotated corners of the image plane
    int block;
};
// One instance serves all calls; it is written under the engine lock before the first task is
// queued.
PanoramaVars TaskParamsV;

// Applies pitch, then yaw, and flips y: view rows grow downwards, while a positive y must mean a
// positive latitude. With both angles 0, (x, y, z) becomes (x, -y, z).
Vec3 Rotate(const Vec3& c, float yaw, float pitch)
{
    const float ca = std::cos(yaw), sa = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    return Vec3{ca * c.x + sp * sa * c.y - cp * sa * c.z, -cp * c.y - sp * c.z, sa * c.x - sp * ca * c.y + cp * ca * c.z};
}

inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t)
{
    return Vec3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Source position (u, v) of the direction through view pixel (c, r).
inline void Project(const PanoramaVars& v, int c, int r, float* u, float* w)
{
    const float tr = static_cast<float>(r) / static_cast<float>(v.viewH);
    const float tc = static_cast<float>(c) / static_cast<float>(v.viewW);
    const Vec3 d = Lerp(Lerp(v.tl, v.bl, tr), Lerp(v.tr, v.br, tr), tc);
    // Straight ahead without yaw, x is 0 and z is 0.7, so lon is a quarter turn and u lands at a
    // quarter of the map width.
    const float lon = std::atan2(d.z, d.x);
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Rounding can push the quotient just past 1, where asin would give NaN.
    const float lat = std::asin(std::max(-1.0f, std::min(1.0f, d.y / len)));
    *u = static_cast<float>(v.srcW) * (0.5f - lon / (2.0f * 3.1415927f));
    *w = static_cast<float>(v.srcH) * (0.5f - lat / 3.1415927f);
}

inline uint32_t Argb(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void MP_task_CalcPanoramaView(TaskFuncParams tp)
{
    const PanoramaVars& v = *static_cast<const PanoramaVars*>(tp.vars);
    const int size = v.block;
    const float inv = 1.0f / static_cast<float>(size);
    const float sw = static_cast<float>(v.srcW), sh = static_cast<float>(v.srcH);
    for (int r0 = tp.y_start; r0 < tp.y_end; r0 += size)
    {
        const int rows = std::min(size, tp.y_end - r0);
        float lu[2], lv[2]; // left-hand corners (top, bottom), reused from the left neighbour
        Project(v, 0, r0, &lu[0], &lv[0]);
        Project(v, 0, r0 + size, &lu[1], &lv[1]);
        for (int c0 = 0; c0 < v.viewW; c0 += size)
        {
            float ru[2], rv[2];
            Project(v, c0 + size, r0, &ru[0], &rv[0]);
            Project(v, c0 + size, r0 + size, &ru[1], &rv[1]);
            const int cols = std::min(size, v.viewW - c0);
            const float umin = std::min(std::min(lu[0], lu[1]), std::min(ru[0], ru[1]));
            const float umax = std::max(std::max(lu[0], lu[1]), std::max(ru[0], ru[1]));
            // A block across the seam has corners at both ends of the map: with srcW 1000, u
            // values of 990 and 10 span 980, above the limit of 500, so it is projected pixel by
            // pixel.
            bool fast = umax - umin < 0.5f * sw;
            for (float vv : {lv[0], lv[1], rv[0], rv[1]})
                fast = fast && vv > 0.05f * sh && vv < 0.95f * sh;
            for (int j = 0; j < rows; ++j)
            {
                uint32_t* out = v.view + static_cast<int64_t>(r0 + j) * v.viewPitch + c0;
                if (fast)
                {
                    const float t = static_cast<float>(j) * inv;
                    float u = lu[0] + t * (lu[1] - lu[0]);
                    float w = lv[0] + t * (lv[1] - lv[0]);
                    // The step comes from the top edge and serves all rows of the block; the
                    // bottom right corner counts only in the tests above.
                    const float du = (ru[0] - lu[0]) * inv, dv = (rv[0] - lv[0]) * inv;
                    for (int i = 0; i < cols; ++i, u += du, w += dv)
                    {
                        const int x = std::min(v.srcW - 1, std::max(0, static_cast<int>(u)));
                        const int y = std::min(v.srcH - 1, std::max(0, static_cast<int>(w)));
                        const uint16_t* p = v.src + (static_cast<size_t>(y) * v.srcW + x) * 3;
                        out[i] = Argb(p[0] >> 8u, p[1] >> 8u, p[2] >> 8u);
                    }
                }
                else
                {
                    for (int i = 0; i < cols; ++i)
                    {
                        float u, w;
                        Project(v, c0 + i, r0 + j, &u, &w);
                        const MP_float3 s =
                            MP_tex2D16intSeemless(v.srcW, v.srcH, const_cast<unsigned short*>(v.src), u, w);
                        out[i] = Argb(static_cast<uint32_t>(static_cast<int>(65535.0f * s.x)) >> 8,
                                      static_cast<uint32_t>(static_cast<int>(65535.0f * s.y)) >> 8,
                                      static_cast<uint32_t>(static_cast<int>(65535.0f * s.z)) >> 8);
                    }
                }
            }
            // The right corners become the next block's left ones, which saves two projections a
            // block.
            lu[0] = ru[0];
            lu[1] = ru[1];
            lv[0] = rv[0];
            lv[1] = rv[1];
        }
    }
}
} // namespace

namespace MP
{
// Both sizes divide 32, the slice alignment used below; another size would cut blocks at slice
// ends and make the picture depend on the thread count.
int PanoramaBlockSize(int viewW)
{
    return viewW > 1599 ? 32 : 16;
}
} // namespace MP

void MP_MT_CalcPanoramaView(int viewW, int viewH, int viewPitch, int srcW, int srcH, const uint16_t* src, float yaw,
                            float pitch, float zoom, uint32_t* view)
{
    if (!src || !view || viewW < 1 || viewH < 1 || srcW < 1 || srcH < 1 || viewPitch < viewW)
        return;
    if (!std::isfinite(yaw) || !std::isfinite(pitch) || !std::isfinite(zoom) || !(zoom > 0.0f))
        return;
    MP::EngineLock lock;
    PanoramaVars& v = TaskParamsV;
    v.viewW = viewW;
    v.viewH = viewH;
    v.viewPitch = viewPitch;
    v.srcW = srcW;
    v.srcH = srcH;
    v.src = src;
    v.view = view;
    // The plane is always 2:1 at distance 0.7, whatever the view's shape. Zoom 1 spans about 110
    // degrees across, zoom 2 about 71.
    const float hx = 1.0f / zoom, hy = 0.5f / zoom;
    v.tl = Rotate(Vec3{-hx, -hy, 0.7f}, yaw, pitch);
    v.tr = Rotate(Vec3{hx, -hy, 0.7f}, yaw, pitch);
    v.bl = Rotate(Vec3{-hx, hy, 0.7f}, yaw, pitch);
    v.br = Rotate(Vec3{hx, hy, 0.7f}, yaw, pitch);
    v.block = MP::PanoramaBlockSize(viewW);
    // Slices end on block rows (multiples of 32); the last one ends at viewH so every row is drawn.
    const int n = std::max(1, static_cast<int>(MP_idealThreadCount));
    int start = 0;
    for (int k = 1; k <= n && start < viewH; ++k)
    {
        // With viewH 1080 and 4 threads the slices end at 256, 512, 800 and 1080. When a rounded
        // end does not pass the start, that slice is skipped and its rows fall to a later one.
        int end = k == n ? viewH : (std::min(viewH, static_cast<int>(static_cast<int64_t>(k) * viewH / n)) & ~31);
        if (end <= start)
            continue;
        TaskFuncParams tp;
        tp.y_start = start;
        tp.y_end = end;
        tp.vars = &v;
        C_AddTask(MP_task_CalcPanoramaView, tp);
        start = end;
    }
    C_WaitTasks();
}
