// Geometry mappings.

#ifndef CL_DISABLE_PixelRotate
// Rotation about a centre with a twist that grows with the distance and a zoom: every output pixel
// reads one source position. Unlike the processor, which reads sine and cosine from a 65536-entry
// table and fetches with 14-bit fractions, the device takes exact sine and cosine and a float
// bilinear fetch, so the two differ in the last bit or two. Positions outside the image are black.
// Run on the whole image: the mapping needs every row.
__kernel void MP_calcPixelRotate(const uint sizex, const uint sizey, __global unsigned short* source,
                                 __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const float W = (float)sizex, H = (float)sizey;
    // Slider and position rows hold 0..1; NaN counts as 0, as on the processor.
    float p[5];
    const float raw[5] = {params->p[0][0], params->p[1][0], params->p[2][0], params->p[3][0], params->p[3][1]};
    for (int i = 0; i < 5; ++i)
        p[i] = isnan(raw[i]) ? 0.0f : clamp(raw[i], 0.0f, 1.0f);
    const float alpha = (1.0f - p[0] - 0.75f) * 2.0f * 3.1415927f;
    const float twist = (1.0f - p[1] - 0.5f) * 0.01f / params->previewscalingfactor;
    const float q = (1.0f / (1.0f + p[2])) * 0.9995f;
    const float cx = W * p[3], cy = H * p[4];
    const float dx = (float)x - cx, dy = (float)y - cy;
    const float r = sqrt(dx * dx + dy * dy) * q;
    const float theta = atan2(dy, dx) + alpha + twist * r;
    const float sx = cx - sin(theta) * r;
    const float sy = cos(theta) * r + cy;
    float4 c = (float4)(0.0f, 0.0f, 0.0f, 0.0f);
    if (sx >= 0.0f && sx < W && sy >= 0.0f && sy < H)
        c = MP_tex2D16intBilinear(sx, sy, sizex, sizey, source);
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    dest[at] = MP_toSample(c.x);
    dest[at + 1] = MP_toSample(c.y);
    dest[at + 2] = MP_toSample(c.z);
}
#endif
