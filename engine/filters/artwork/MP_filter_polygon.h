// The corner grid and the triangle labels of the polygon mosaic, for the operator and its tests.
#pragma once

#include <cstdint>

namespace MP
{
constexpr int kPolygonCornerRoom = 44000;
constexpr int kPolygonTriangleRoom = 88000;

// Cells along each axis for c cells along the longer side: at least one each way.
void PolygonCells(int width, int height, int c, int* nx, int* ny);

// The (nx + 1) x (ny + 1) corners, row by row, as positions relative to (width - 1) and (height - 1)
// (a divisor of at least 1): each a grid point jittered with the engine generator and then moved to
// the first pixel of its window whose gradient beats the grid point's. Returns the corner count.
int PolygonCorners(const unsigned short* gradient, int width, int height, int nx, int ny, float* cornerX,
                   float* cornerY);

// Draws triangles t = 0 .. count - 1 (three corner indices each) into the label map by rows, later
// ones over earlier ones: label t, or t >> 1 when two triangles make one quadrilateral.
void PolygonLabels(const float* cornerX, const float* cornerY, const int32_t* triangles, int count,
                   bool quads, int32_t* labels, int width, int height);
} // namespace MP
