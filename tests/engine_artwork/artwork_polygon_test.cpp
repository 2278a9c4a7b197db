// Polygon mosaic: the corner grid against a generator reference, the scanline labels on random
// grids, and the operator's colour, merge, outline, relief and failure behaviour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "filter_support.h"
#include "artwork_sprites.h"
#include "filters/artwork/MP_filter_polygon.h"

using namespace ftest;

namespace
{
struct Corner
{
    float x, y;
};

// The corners written from the rules: seed 0x12345678, draws in row-major corner order, jitter on
// inner lines only, then the first pixel of the window that beats the grid point's gradient.
std::vector<Corner> RefCorners(const std::vector<unsigned short>& g, int w, int h, int nx, int ny)
{
    atest::Lcg rng(0x12345678u);
    const int jx = std::max(1, static_cast<int>(static_cast<float>(w - 1) / static_cast<float>(nx) * 0.4f));
    const int jy = std::max(1, static_cast<int>(static_cast<float>(h - 1) / static_cast<float>(ny) * 0.4f));
    auto range = [](int n, int cells, int side, int* a, int* b)
    {
        const float span = static_cast<float>(std::max(1, side - 1));
        *a = n == 0 ? 0 : n == cells ? side - 1 : static_cast<int>((n - 0.49f) / cells * span);
        *b = n == 0 ? 1 : n == cells ? side : static_cast<int>((n + 0.49f) / cells * span);
    };
    std::vector<Corner> out;
    for (int m = 0; m <= ny; ++m)
        for (int n = 0; n <= nx; ++n)
        {
            const int xg = std::clamp(static_cast<int>(static_cast<float>(n) / nx * (w - 1)), 0, w - 1);
            const int yg = std::clamp(static_cast<int>(static_cast<float>(m) / ny * (h - 1)), 0, h - 1);
            int x = xg, y = yg;
            if (n > 0 && n < nx)
            {
                const int r = rng.Next();
                x = (r % 2) ? xg + rng.Next() % jx : xg - rng.Next() % jx;
            }
            if (m > 0 && m < ny)
            {
                const int r = rng.Next();
                y = (r % 2) ? yg + rng.Next() % jy : yg - rng.Next() % jy;
            }
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            int best = g[static_cast<size_t>(yg) * w + xg];
            int x0, x1, y0, y1;
            range(n, nx, w, &x0, &x1);
            range(m, ny, h, &y0, &y1);
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    if (g[static_cast<size_t>(yy) * w + xx] > best)
                    {
                        best = g[static_cast<size_t>(yy) * w + xx];
                        x = xx;
                        y = yy;
                    }
            out.push_back(
                {static_cast<float>(x) / std::max(1, w - 1), static_cast<float>(y) / std::max(1, h - 1)});
        }
    return out;
}

class PolygonTest : public FilterTest
{
};

TEST_F(PolygonTest, CornersFollowTheGeneratorAndTheStrongestEdge)
{
    struct Case
    {
        int w, h, c;
    };
    // Sparse peaks so that some windows keep the jittered grid point and others move to an edge.
    const Case cases[] = {{60, 40, 5}, {37, 90, 12}, {300, 2, 5}, {1, 30, 8}, {45, 1, 200}};
    for (const Case& cs : cases)
    {
        std::mt19937 rng(static_cast<unsigned>(cs.w * 7 + cs.h));
        std::vector<unsigned short> g(static_cast<size_t>(cs.w) * cs.h);
        for (auto& v : g)
            v = rng() % 8 == 0 ? static_cast<unsigned short>(rng() % 65536) : 0;
        int nx, ny;
        MP::PolygonCells(cs.w, cs.h, cs.c, &nx, &ny);
        EXPECT_GE(nx, 1);
        EXPECT_GE(ny, 1);
        std::vector<float> cx(MP::kPolygonCornerRoom), cy(MP::kPolygonCornerRoom);
        const int n = MP::PolygonCorners(g.data(), cs.w, cs.h, nx, ny, cx.data(), cy.data());
        const auto ref = RefCorners(g, cs.w, cs.h, nx, ny);
        ASSERT_EQ(n, static_cast<int>(ref.size())) << cs.w << "x" << cs.h;
        for (int i = 0; i < n; ++i)
        {
            ASSERT_EQ(cx[i], ref[i].x) << cs.w << "x" << cs.h << " corner " << i;
            ASSERT_EQ(cy[i], ref[i].y) << cs.w << "x" << cs.h << " corner " << i;
        }
    }
    // Coarsest grid on a landscape picture: 5 cell columns, and corners on all four borders.
    int nx, ny;
    MP::PolygonCells(100, 60, 5, &nx, &ny);
    EXPECT_EQ(nx, 5);
    EXPECT_EQ(ny, 3);
}

TEST_F(PolygonTest, ScanlineTrianglesCoverTheGridAndLaterOnesWin)
{
    for (unsigned seed : {1u, 2u, 3u, 4u})
    {
        std::mt19937 rng(seed);
        const int w = 30 + static_cast<int>(rng() % 50), h = 20 + static_cast<int>(rng() % 50);
        const int nx = 2 + static_cast<int>(rng() % 6), ny = 2 + static_cast<int>(rng() % 6);
        std::vector<float> cx, cy;
        for (int m = 0; m <= ny; ++m)
            for (int n = 0; n <= nx; ++n)
            {
                // Inner corners jittered inside their cell, border corners on the border.
                const float jx =
                    (n > 0 && n < nx) ? (static_cast<float>(rng() % 1000) / 1000.0f - 0.5f) * 0.8f : 0.0f;
                const float jy =
                    (m > 0 && m < ny) ? (static_cast<float>(rng() % 1000) / 1000.0f - 0.5f) * 0.8f : 0.0f;
                cx.push_back((static_cast<float>(n) + jx) / nx);
                cy.push_back((static_cast<float>(m) + jy) / ny);
            }
        std::vector<int32_t> tri;
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nx; ++k)
            {
                const int TL = j * (nx + 1) + k, TR = TL + 1, BL = TL + nx + 1, BR = BL + 1;
                tri.insert(tri.end(), {TL, TR, BL, TR, BR, BL});
            }
        std::vector<int32_t> labels(static_cast<size_t>(w) * h, -1);
        MP::PolygonLabels(cx.data(), cy.data(), tri.data(), static_cast<int>(tri.size() / 3), false,
                          labels.data(), w, h);
        for (size_t i = 0; i < labels.size(); ++i)
            ASSERT_GE(labels[i], 0) << "seed " << seed << " pixel " << i % w << "," << i / w;
        // Quadrilaterals: labels t >> 1.
        std::vector<int32_t> quads(labels.size(), -1);
        MP::PolygonLabels(cx.data(), cy.data(), tri.data(), static_cast<int>(tri.size() / 3), true,
                          quads.data(), w, h);
        for (size_t i = 0; i < labels.size(); ++i)
            ASSERT_EQ(quads[i], labels[i] >> 1);
    }
    // One triangle drawn twice: the second label wins everywhere.
    const float cx[3] = {0.0f, 1.0f, 0.0f}, cy[3] = {0.0f, 0.0f, 1.0f};
    const int32_t tri[6] = {0, 1, 2, 0, 1, 2};
    std::vector<int32_t> labels(20 * 20, -1);
    MP::PolygonLabels(cx, cy, tri, 2, false, labels.data(), 20, 20);
    EXPECT_EQ(labels[0], 1);
    EXPECT_EQ(labels[5 * 20 + 5], 1);
    EXPECT_EQ(labels[19 * 20 + 19], -1);
}

std::set<uint64_t> Colours(const Image& img)
{
    std::set<uint64_t> s;
    for (size_t i = 0; i < img.size(); i += 3)
        s.insert((static_cast<uint64_t>(img[i]) << 32) | (static_cast<uint64_t>(img[i + 1]) << 16) |
                 img[i + 2]);
    return s;
}

// Rows: Radius, Feinheit, Relief, Ecken, Umranden, Struktur, Aufloesen; outline colour in row 7.
void Plain(MP_Params* P, float corners)
{
    Sliders(P, {0.0f, 0.0f, 0.0f, corners, 0.0f, 0.0f, 0.0f});
    P->p[7][2] = 0.1f;
    P->p[7][3] = 0.9f;
    P->p[7][4] = 0.3f;
}

TEST_F(PolygonTest, FlatPolygonsQuadsMergingAndOutlines)
{
    const int w = 40, h = 20; // c 5: 5 x 2 cells
    Image src = Noise(w, h, 17), tri(src.size()), quad(src.size());
    ParamsPtr P = MakeParams();
    Plain(P.get(), 0.0f);
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", src, tri, w, h, P.get()), 0);
    Plain(P.get(), 1.0f);
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", src, quad, w, h, P.get()), 0);
    EXPECT_GT(Colours(tri).size(), 10u);
    EXPECT_LE(Colours(tri).size(), 20u);
    EXPECT_LE(Colours(quad).size(), 10u);
    EXPECT_GE(Colours(quad).size(), 8u);

    // Merging looks at colours only: the left and right thirds are one colour (a little apart), the
    // middle third far from both. Merged, both thirds take one mean although they never touch.
    Image bands = Constant(w, h, 10000, 20000, 30000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned short* p = &bands[(static_cast<size_t>(y) * w + x) * 3];
            if (x >= 14 && x < 26)
                p[0] = p[1] = p[2] = 60000;
            else if (x >= 26)
                p[0] = 10000 + 2000;
        }
    Image unmerged(bands.size()), merged(bands.size());
    Plain(P.get(), 0.0f);
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", bands, unmerged, w, h, P.get()), 0);
    EXPECT_NE(unmerged[0], unmerged[(static_cast<size_t>(h - 1) * w + w - 1) * 3]);
    P->p[6][0] = 1.0f; // e 4096
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", bands, merged, w, h, P.get()), 0);
    EXPECT_EQ(merged[0], merged[(static_cast<size_t>(h - 1) * w + w - 1) * 3]);
    EXPECT_EQ(merged[1], merged[(static_cast<size_t>(h - 1) * w + w - 1) * 3 + 1]);

    // "Umranden" 1 at full size: polygon borders in pure outline colour, the insides untouched.
    Plain(P.get(), 0.0f);
    P->p[4][0] = 1.0f;
    Image outlined(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", src, outlined, w, h, P.get()), 0);
    const unsigned short C[3] = {static_cast<unsigned short>(static_cast<int>(0.1f * 65535.0f)),
                                 static_cast<unsigned short>(static_cast<int>(0.9f * 65535.0f)),
                                 static_cast<unsigned short>(static_cast<int>(0.3f * 65535.0f))};
    int border = 0;
    for (size_t i = 0; i < outlined.size(); i += 3)
    {
        if (outlined[i] == C[0] && outlined[i + 1] == C[1] && outlined[i + 2] == C[2])
            ++border;
        else
        {
            EXPECT_EQ(outlined[i], tri[i]);
            EXPECT_EQ(outlined[i + 2], tri[i + 2]);
        }
    }
    EXPECT_GT(border, w);
    // A preview scale of 2 doubles the strength past 1: still pure outline colour, not a wrapped sum.
    P->previewscalingfactor = 2.0f;
    Image doubled(src.size());
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", src, doubled, w, h, P.get()), 0);
    EXPECT_EQ(doubled, outlined);
}

TEST_F(PolygonTest, ReliefRunsOnAPrivateBlockAndZeroMeansNone)
{
    const int w = 30, h = 24;
    Image src = Noise(w, h, 5), flat(src.size()), lit(src.size());
    ParamsPtr P = MakeParams(3);
    Plain(P.get(), 0.0f);
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", src, flat, w, h, P.get()), 0);
    const ParamsPtr before = CopyParams(P.get());
    P->p[2][0] = 0.8f;
    ASSERT_EQ(RunKernel("MP_calcPixelPolygonize", src, lit, w, h, P.get()), 0);
    EXPECT_LE(Colours(flat).size(), 40u); // 5 x 4 cells, two triangles each
    EXPECT_GT(Colours(lit).size(), 80u);
    // The relief's window table for radius 12 was built in its copy only.
    EXPECT_EQ(0, std::memcmp(P->lx, before->lx, sizeof(P->lx)));
    EXPECT_EQ(P->p[0][0], before->p[0][0]);
    EXPECT_EQ(P->p[2][1], before->p[2][1]);
}

TEST_F(PolygonTest, ProgressFailuresAndCancelWriteDestOnlyAtTheEnd)
{
    const int w = 21, h = 17;
    Image src = Noise(w, h, 3);
    ParamsPtr P = MakeParams();
    Plain(P.get(), 0.0f);
    P->p[2][0] = 0.5f;
    P->p[4][0] = 0.5f;
    P->p[5][0] = 0.5f;
    P->p[6][0] = 0.2f;
    Image dst(src.size());
    Posts().clear();
    ASSERT_EQ(MP_UI_executeKernel("MP_calcPixelPolygonize", w, h, src.data(), dst.data(), 6, 6, P.get(), 4,
                                  0.0f, 1.0f),
              0);
    const float expected[] = {0.25f, 0.3f, 0.35f, 0.4f, 0.43f, 0.47f, 0.5f, 0.85f, 1.0f};
    ASSERT_EQ(Posts().size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(Posts()[i].value, expected[i]);
    // Every allocation of the operator and of its relief.
    for (int fail = 0; fail < 14; ++fail)
    {
        Image out(src.size(), 61);
        MP::SetFilterAllocFailure(fail);
        const int rc = RunKernel("MP_calcPixelPolygonize", src, out, w, h, P.get());
        MP::SetFilterAllocFailure(-1);
        if (rc == 0)
        {
            EXPECT_EQ(out, dst) << "failing allocation " << fail;
        }
        else
        {
            EXPECT_EQ(out, Image(src.size(), 61)) << "failing allocation " << fail;
        }
        if (fail < 11)
        {
            EXPECT_EQ(rc, -1) << fail;
        }
    }
    Image out(src.size(), 61);
    MP_UI_SetIsCalculatingCancelRequest(1);
    EXPECT_EQ(RunKernel("MP_calcPixelPolygonize", src, out, w, h, P.get()), 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(out, Image(src.size(), 61));
}

void PolySetup(MP_Params* P)
{
    Sliders(P, {0.1f, 0.3f, 0.4f, 0.5f, 0.5f, 0.3f, 0.1f});
    P->p[7][2] = 0.5f;
}

TEST_F(PolygonTest, SameBytesEverywhereIncludingThinPictures)
{
    const Driver drivers[] = {{"MP_calcPixelPolygonize", PolySetup}};
    const int shapes[][2] = {{1, 1}, {12, 5}, {37, 29}, {3, 70}, {250, 2}, {1, 9}};
    ExpectSameBytesEverywhere(drivers, shapes);
}
} // namespace
