// Mesh alignment: a grid of control points, each searching the exposure's threshold bitmap for the
// place where a diamond of the reference bitmap around it fits best; the exposure is then warped
// triangle by triangle so that every found position moves onto its node.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "align/MP_align.h"
#include "align/MP_align_frame.h"
#include "MP_calc.h"
#include "sampling/MP_interpol.h"

using MP::align::AlternatingOffset;
using MP::align::Clamp;
using MP::align::Frame;

namespace
{
constexpr int kMaxNodes = 101;
constexpr int kMaxPatchRadius = 64;
// Sitting just below 1, the cap makes requiredMatches truncate to at least one point fewer than
// the diamond holds. With 18 points and a share of 1, 17 are required and the allowance is 1,
// which still demands a full match. An allowance of 0 would let no candidate through, because a
// hit must exceed the required count.
constexpr float kMaxShare = 0.99999988f;

struct DiamondPoint
{
    int a, b; // row and column offset
};

// Points come out row by row with a ascending, and Search relies on equal a values being adjacent.
// For k = 10 the rows -10, -6, -2, 2, 6, 10 hold 1, 3, 5, 5, 3, 1 points, 18 in all; k = 0 leaves
// just the centre.
void BuildDiamond(int k, std::vector<DiamondPoint>& out)
{
    out.clear();
    for (int a = -k; a <= k; a += 4)
    {
        const int q = k - (a < 0 ? -a : a);
        for (int b = -q; b <= q; b += 4)
            out.push_back({a, b});
    }
}
} // namespace

MP::AlignMeshSetup MP::AlignMeshSetupFor(int w, int h, float q, float radiusFactor, float share, int spacing)
{
    AlignMeshSetup s;
    if (w < 1 || h < 1)
        return s;
    // The negated comparison also catches NaN, which then takes the lower bound.
    if (!(share >= 0.8f))
        share = 0.8f;
    if (share > kMaxShare)
        share = kMaxShare;

    // The reach only ever meets the cell size in a minimum, so holding it to the image keeps the
    // conversion defined for absurd factors without changing any result.
    float reach = (float)(w + h) * 0.5f * 0.01f * radiusFactor;
    // NaN ends up here too. On anything but a tiny image the resulting search limit is negative,
    // so the loops in Search run zero times and the nodes stay in place. An ordinary case: 4000 x
    // 3000 with factor 1 gives a reach of 35 and a limit of 39.
    if (!(reach > -(float)(w + h)))
        reach = -(float)(w + h);
    if (reach > (float)(w + h))
        reach = (float)(w + h);
    s.searchLimit = (int)reach + 4;

    const float kf = q * 54.0f;
    // The radius grows linearly with q up to the cap: q = 0 gives 10, q = 0.5 gives 27 + 10 = 37,
    // and q = 1 reaches 64. NaN fails the comparison and gets the cap.
    if (!(kf < (float)kMaxPatchRadius))
        s.patchRadius = kMaxPatchRadius;
    else if (kf < -10.0f)
        s.patchRadius = 0;
    else
        s.patchRadius = (int)kf + 10 < kMaxPatchRadius ? (int)kf + 10 : kMaxPatchRadius;
    if (s.patchRadius < 0)
        s.patchRadius = 0;

    // A spacing below one pixel has no meaning (and would divide by zero): one pixel.
    const int64_t sp = spacing < 1 ? 1 : spacing;
    const int64_t cells = (int64_t)w * h / (sp * sp);
    // A 4000 x 3000 image at spacing 100 has 1200 cells, so g = (int)sqrt(1201) = 34 nodes per
    // side. The lower bound of 2 matters because the node spacing is later divided by g - 1.
    int g = (int)std::sqrt((double)cells + 1.0);
    if (g < 2)
        g = 2;
    if (g > kMaxNodes)
        g = kMaxNodes;
    s.g = g;
    s.cellW = (float)w / (float)g;
    s.cellH = (float)h / (float)g;

    std::vector<DiamondPoint> d;
    BuildDiamond(s.patchRadius, d);
    s.diamondPoints = (int)d.size();
    s.requiredMatches = (int)((float)s.diamondPoints * share);
    // A node may move at most a quarter cell, so two neighbours moving towards each other close no
    // more than half the gap and cannot swap places. With a cell width of 117.6 the horizontal
    // limit is 29, unless the search limit is smaller.
    const int cx = (int)(s.cellW * 0.25f), cy = (int)(s.cellH * 0.25f);
    s.dxMax = cx < s.searchLimit ? cx : s.searchLimit;
    s.dyMax = cy < s.searchLimit ? cy : s.searchLimit;
    return s;
}

// Smooths the displacements (moved minus base), not the positions, so a mesh shifted uniformly
// stays as it is. The weights add up to 20 and are scaled by 0.05: a lone node displaced by 5
// pixels keeps 2, its side neighbours receive 0.5 and its diagonal ones 0.25. Border nodes
// contribute but are not changed themselves, so below three nodes per side there is nothing to do.
void MP::SmoothAlignMesh(int g, const float* base, float* moved)
{
    if (g < 3)
        return;
    static const float kWeights[3][3] = {{1.0f, 2.0f, 1.0f}, {2.0f, 8.0f, 2.0f}, {1.0f, 2.0f, 1.0f}};
    // Each node must read its neighbours' unsmoothed positions; working in place would make the
    // result depend on the visiting order.
    std::vector<float> snap(moved, moved + (size_t)g * g * 2);
    for (int i = 1; i < g - 1; ++i)
    {
        for (int j = 1; j < g - 1; ++j)
        {
            float sx = 0.0f, sy = 0.0f;
            for (int di = -1; di <= 1; ++di)
            {
                for (int dj = -1; dj <= 1; ++dj)
                {
                    const size_t n = ((size_t)(i + di) * g + (j + dj)) * 2;
                    const float wgt = kWeights[di + 1][dj + 1] * 0.05f;
                    sx += wgt * (snap[n] - base[n]);
                    sy += wgt * (snap[n + 1] - base[n + 1]);
                }
            }
            const size_t n = ((size_t)i * g + j) * 2;
            moved[n] = base[n] + sx;
            moved[n + 1] = base[n + 1] + sy;
        }
    }
}

namespace
{
struct NodeSearch
{
    const unsigned char* ref;
    const unsigned char* cand;
    int w, h;
    const std::vector<DiamondPoint>* diamond;
    std::vector<unsigned char> patch; // reference values at the diamond points
    std::vector<ptrdiff_t> offsets;   // diamond points as offsets into a bitmap row-major
    // A hit needs more than required matches; allowance is the mismatch count at which a candidate
    // is lost. The two must add up to the number of diamond points, since the early exit in Search
    // depends on it.
    int required, allowance, equalStop;

    inline unsigned char CandAt(int x, int y) const
    {
        return cand[(size_t)Clamp(y, 0, h - 1) * w + Clamp(x, 0, w - 1)];
    }

    // Searches around node (nx, ny); returns the found offset through dxOut, dyOut.
    void Search(int nx, int ny, int dxMax, int dyMax, int& dxOut, int& dyOut)
    {
        const std::vector<DiamondPoint>& d = *diamond;
        const int npts = (int)d.size();
        // The reference side is the same for every candidate of this node, so its values are
        // gathered once. Points beyond the border take the nearest edge value.
        for (int p = 0; p < npts; ++p)
            patch[p] = ref[(size_t)Clamp(ny + d[p].a, 0, h - 1) * w + Clamp(nx + d[p].b, 0, w - 1)];
        auto refAt = [&](int x, int y) { return ref[(size_t)Clamp(y, 0, h - 1) * w + Clamp(x, 0, w - 1)]; };
        // The centre and four points two pixels away form a cheap pretest. A candidate differing
        // in any of them is dropped before its diamond is counted, however well the rest would
        // fit.
        const unsigned char c0 = refAt(nx, ny - 2), c1 = refAt(nx - 2, ny), c2 = refAt(nx, ny),
                            c3 = refAt(nx + 2, ny), c4 = refAt(nx, ny + 2);
        int kRad = 0;
        for (const DiamondPoint& pt : d)
            kRad = pt.a > kRad ? pt.a : kRad;

        // Starting at the required count means weaker fits are never recorded, and a node without
        // a hit returns offset 0, 0.
        int best = required;
        int last = best, unchanged = 0;
        dxOut = 0;
        dyOut = 0;
        // Offsets are tried from the node outwards, and only a strictly better count replaces the
        // best. On a tie the smaller row offset therefore wins, then the smaller column offset,
        // with the negative side before the positive.
        for (int iy = 0; iy <= 2 * dyMax; ++iy)
        {
            const int dy = AlternatingOffset(iy);
            const int y = ny + dy;
            if (y < 0 || y >= h)
                continue;
            for (int ix = 0; ix <= 2 * dxMax; ++ix)
            {
                const int dx = AlternatingOffset(ix);
                const int x = nx + dx;
                if (x < 0 || x >= w)
                    continue;
                if (CandAt(x, y - 2) != c0 || CandAt(x - 2, y) != c1 || CandAt(x, y) != c2 ||
                    CandAt(x + 2, y) != c3 || CandAt(x, y + 2) != c4)
                    continue;
                int matches = 0, mismatches = 0;
                const bool inside = x - kRad >= 0 && x + kRad < w && y - kRad >= 0 && y + kRad < h;
                const unsigned char* centre = cand + (size_t)y * w + x;
                int p = 0;
                while (p < npts)
                {
                    const int row = d[p].a;
                    for (; p < npts && d[p].a == row; ++p)
                    {
                        const unsigned char v = inside ? centre[offsets[p]] : CandAt(x + d[p].b, y + d[p].a);
                        if (v == patch[p])
                            ++matches;
                        else
                            ++mismatches;
                    }
                    // Tested once per diamond row rather than per point, which keeps the inner
                    // loop short.
                    if (mismatches >= allowance)
                        break;
                }
                // A candidate that reaches the allowance only in its last row passes this test,
                // but does no harm: its matches are then at most npts - allowance = required,
                // which cannot exceed best.
                if (mismatches >= allowance && p < npts)
                    continue;
                if (matches > best)
                {
                    best = matches;
                    dxOut = dx;
                    dyOut = dy;
                }
                if (best >= npts)
                    break;
            }
            // Counts consecutive rows without improvement, including those before the first hit.
            // With equalStop = 3 the search ends at the fourth such row; rows outside the image
            // were skipped earlier and do not count.
            if (best == last)
                ++unchanged;
            else
                unchanged = 0;
            last = best;
            if (unchanged > equalStop || best >= npts)
                break;
        }
    }
};

// Fills columns x0 to x1 of one row, with (sx, sy) being the source position for x0. A step of
// 1.25 becomes 20480; truncating the step loses under 1/16384 pixel per column, about 0.06 pixel
// over 1000 columns.
inline void SampleNearest(const unsigned short* src, unsigned short* dst, int w, int h, float sx, float sy,
                          float stepX, float stepY, int x0, int x1)
{
    // Source position stepped in fixed point with 14 fractional bits.
    int64_t fx = (int64_t)(sx * 16384.0f), fy = (int64_t)(sy * 16384.0f);
    const int64_t dfx = (int64_t)(stepX * 16384.0f), dfy = (int64_t)(stepY * 16384.0f);
    for (int x = x0; x <= x1; ++x, fx += dfx, fy += dfy)
    {
        const int64_t ix = fx / 16384, iy = fy / 16384;
        // Pixels whose source lies outside the image keep what dst already holds, here the
        // unwarped copy.
        if (ix < 0 || ix >= w || iy < 0 || iy >= h)
            continue;
        std::memcpy(dst + (size_t)x * 3, src + ((size_t)iy * w + (size_t)ix) * 3, 6);
    }
}

struct Pt
{
    float x, y;
};

// Scans the rows of one triangle: for row y at fraction t of the cell height, the left and right
// ends in base coordinates come from leftBase(t) / rightBase(t) and the matching moved positions
// from leftMoved(t) / rightMoved(t).
template <class Edges>
void WarpTriangle(const unsigned short* src, unsigned short* dst, int w, int h, float top, float bottom,
                  bool bilinear, const Edges& edges)
{
    const int y0 = (int)top, y1 = (int)bottom;
    const float height = bottom - top;
    for (int y = y0; y <= y1; ++y)
    {
        if (y < 0 || y >= h)
            continue;
        // Both ends can fall on the same row, which would otherwise divide by zero.
        const float t = height > 0.0f ? ((float)y - top) / height : 0.0f;
        float lb, rb;
        Pt lm, rm;
        edges(t, lb, rb, lm, rm);
        const int xs = (int)lb;
        int xe = (int)rb;
        // The last node column can lie at x = w, one past the final pixel.
        if (xe > w - 1)
            xe = w - 1;
        if (xs > xe || xs < 0)
            continue;
        const float span = rb - lb;
        const float stepX = span > 0.0f ? (rm.x - lm.x) / span : 0.0f;
        const float stepY = span > 0.0f ? (rm.y - lm.y) / span : 0.0f;
        // The row starts at whole pixel xs, left of the true edge lb by frac, so the source start
        // is moved back by the same fraction of a step. With lb = 10.4, a step of 1.5 and lm.x =
        // 12, pixel 10 reads from 11.4.
        const float frac = lb - std::floor(lb);
        const float sx = lm.x - frac * stepX, sy = lm.y - frac * stepY;
        unsigned short* drow = dst + (size_t)y * w * 3;
        if (!bilinear)
        {
            SampleNearest(src, drow, w, h, sx, sy, stepX, stepY, xs, xe);
            continue;
        }
        if (sy < 0.0f || sy >= (float)h)
            continue;
        for (int x = xs; x <= xe; ++x)
        {
            const float k = (float)(x - xs);
            MP_tex2D16intAlignToUShort(w, h, src, drow + (size_t)x * 3, sx + k * stepX, sy + k * stepY);
        }
    }
}
} // namespace

// Begin prepares the bitmaps, every node is searched, the displacements are optionally smoothed,
// and the warp goes into the work image. The image stays the unmodified source throughout; only
// Finish may overwrite it. Returns Begin's code if that is not 0, -1 when a grid or diamond buffer
// cannot be allocated, otherwise the result of Finish.
int MP_UI_buildAlignmentDetail(unsigned char* work, const unsigned short* referenceImage,
                               unsigned short* image, int w, int h, int interpolate, float q,
                               float radiusFactor, float share, int spacing, float* initial, float* final,
                               const unsigned char* referenceMtb)
{
    Frame frame;
    int code = frame.Begin(work, referenceImage, image, w, h, initial, final, referenceMtb, false);
    if (code != 0)
        return code;

    const MP::AlignMeshSetup s = MP::AlignMeshSetupFor(w, h, q, radiusFactor, share, spacing);
    const int g = s.g;
    std::vector<float> base, moved;
    std::vector<DiamondPoint> diamond;
    NodeSearch ns{frame.ReferenceMtb(), frame.CandidateMtb(), w, h, &diamond, {}, {}, 0, 0, 0};
    try
    {
        base.resize((size_t)g * g * 2);
        BuildDiamond(s.patchRadius, diamond);
        ns.patch.resize(diamond.size());
        ns.offsets.resize(diamond.size());
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    // Precomputed so that Search can address a candidate's points relative to its centre without a
    // multiplication per point.
    for (size_t p = 0; p < diamond.size(); ++p)
        ns.offsets[p] = (ptrdiff_t)diamond[p].a * w + diamond[p].b;
    ns.required = s.requiredMatches;
    ns.allowance = s.diamondPoints - s.requiredMatches;
    ns.equalStop = MP_align_detail_equallines_stop;

    const float colStep = (float)w / (float)(g - 1);
    for (int i = 0; i < g; ++i)
    {
        // The bottom nodes would land on y = h, a row Search rejects, so they are pulled up to the
        // last pixel row: for h = 3000 and g = 34, node row 33 moves from 3000 to 2999.
        float y = (float)i * (float)h / (float)(g - 1);
        if (y >= (float)h)
            y = (float)(h - 1);
        for (int j = 0; j < g; ++j)
        {
            base[((size_t)i * g + j) * 2] = (float)j * colStep;
            base[((size_t)i * g + j) * 2 + 1] = y;
        }
    }
    try
    {
        moved = base;
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }

    for (int i = 0; i < g; ++i)
    {
        for (int j = 0; j < g; ++j)
        {
            const size_t n = ((size_t)i * g + j) * 2;
            const int nx = (int)base[n], ny = (int)base[n + 1];
            // Outer rows get no vertical search and outer columns no horizontal one, which keeps
            // the mesh border on the image border. A corner can only test offset 0, 0.
            const int dyMax = (i == 0 || i == g - 1) ? 0 : s.dyMax;
            const int dxMax = (j == 0 || j == g - 1) ? 0 : s.dxMax;
            int dx = 0, dy = 0;
            ns.Search(nx, ny, dxMax, dyMax, dx, dy);
            moved[n] = base[n] + (float)dx;
            moved[n + 1] = base[n + 1] + (float)dy;
        }
    }

    if (MP_UI_GetAlignMeshSmooth() != 0)
        MP::SmoothAlignMesh(g, base.data(), moved.data());

    // Starting from a copy lets the loop below skip unmoved triangles and leaves sensible pixels
    // wherever a source position is rejected.
    unsigned short* out = frame.WorkImage();
    std::memcpy(out, image, frame.Pixels() * 6);
    const bool bilinear = interpolate > 0;
    auto B = [&](int i, int j) {
        return Pt{base[((size_t)i * g + j) * 2], base[((size_t)i * g + j) * 2 + 1]};
    };
    auto M = [&](int i, int j) {
        return Pt{moved[((size_t)i * g + j) * 2], moved[((size_t)i * g + j) * 2 + 1]};
    };
    // Exact float comparison is intended: adding a zero displacement gives back the base value
    // unchanged.
    auto still = [&](int i, int j)
    {
        const size_t n = ((size_t)i * g + j) * 2;
        return moved[n] == base[n] && moved[n + 1] == base[n + 1];
    };
    auto lerp = [](Pt a, Pt b, float t) { return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
    for (int i = 0; i < g - 1; ++i)
    {
        for (int j = 0; j < g - 1; ++j)
        {
            const Pt tl = B(i, j), br = B(i + 1, j + 1);
            const Pt mtl = M(i, j), mtr = M(i, j + 1), mbl = M(i + 1, j), mbr = M(i + 1, j + 1);
            const bool sTL = still(i, j), sTR = still(i, j + 1), sBL = still(i + 1, j),
                       sBR = still(i + 1, j + 1);
            // Upper-right triangle (TL, TR, BR): from the diagonal to the right edge.
            if (!(sTL && sTR && sBR))
            {
                WarpTriangle(image, out, w, h, tl.y, br.y, bilinear,
                             [&](float t, float& lb, float& rb, Pt& lm, Pt& rm)
                             {
                                 lb = tl.x + t * (br.x - tl.x);
                                 rb = br.x;
                                 lm = lerp(mtl, mbr, t);
                                 rm = lerp(mtr, mbr, t);
                             });
            }
            // Lower-left triangle (TL, BL, BR): from the left edge to the diagonal.
            if (!(sTL && sBL && sBR))
            {
                // The diagonal belongs to both triangles and maps to the same line from mtl to mbr
                // in each, so no seam opens between them.
                WarpTriangle(image, out, w, h, tl.y, br.y, bilinear,
                             [&](float t, float& lb, float& rb, Pt& lm, Pt& rm)
                             {
                                 lb = tl.x;
                                 rb = tl.x + t * (br.x - tl.x);
                                 lm = lerp(mtl, mbl, t);
                                 rm = lerp(mtl, mbr, t);
                             });
            }
        }
    }
    return frame.Finish(image);
}

// These settings give a diamond of radius 10 with 18 points, of which 17 must agree, and a search
// limit of 4 pixels. On a 500 x 500 image the grid has 50 nodes per side and the quarter-cell rule
// lowers that limit to 2.
int MP_UI_buildAlignmentMicroDetail(unsigned char* work, const unsigned short* referenceImage,
                                    unsigned short* image, int w, int h, int interpolate, float* initial,
                                    float* final, const unsigned char* referenceMtb)
{
    return MP_UI_buildAlignmentDetail(work, referenceImage, image, w, h, interpolate, 0.0f, 0.0f, 0.9f, 10,
                                      initial, final, referenceMtb);
}
