// Weight brushes: soft strokes, smoothing and flat brushes on a manual weight map (int16 per pixel,
// kept within -32767 .. 32767), and the brush cursor image of the preview.
//
// Shapes 0 .. 9 (the engine's brush shape setting): 0 soft disc, 1 square pyramid, 2 flat square,
// 3 diamond, 4/5 horizontal/vertical half-radius bands, 6/7 triangles apex up/down, 8/9 eighth-radius
// bands. A shape outside 0 .. 9 changes nothing.
#pragma once

#include <cstdint>

// Cursor cache: the preview reads MP_Brush_buffer as an ARGB32 image of MP_Brush_sx x MP_Brush_sy.
// Built, read and released on the GUI thread only (no engine operation touches it), so it takes no
// lock: a paint must never wait for a merge.
extern uint32_t* MP_Brush_buffer;
extern int MP_Brush_sx;
extern int MP_Brush_sy;
extern int MP_Brush_type;
extern int MP_Brush_red;
extern int MP_Brush_grn;
extern int MP_Brush_blu;
extern float MP_Brush_opacity;

// With the engine's brush shape setting.
void MP_UI_BrushPaint(int width, int height, int16_t* map, float x, float y, float radius, float strength);
void MP_UI_BrushSmooth(int width, int height, int16_t* map, float x, float y, float radius);
void MP_UI_BrushFlat(int width, int height, int16_t* map, float x, float y, float radius);
// Renders the cursor unless the cache already holds it for these keys and the current shape.
void MP_UI_BrushGenerateToBuffer(int width, int height, int red, int green, int blue, float opacity);
// Frees the cursor image (engine release).
void MP_BrushReleaseBuffer();

// The same with the shape passed in, for callers on worker threads that must not touch the setting.
void MP_BrushPaintShape(int shape, int width, int height, int16_t* map, float x, float y, float radius,
                        float strength);
void MP_BrushSmoothShape(int shape, int width, int height, int16_t* map, float x, float y, float radius);
void MP_BrushFlatShape(int shape, int width, int height, int16_t* map, float x, float y, float radius);
