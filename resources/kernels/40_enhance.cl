// Enhance family: the colour-cloud and banding denoisers, a bilateral colour average over the row
// window. Written from the processor filters with the same index truncations; the spatial, range
// and response weights are computed here instead of read from tables. Rows are clipped to the
// uploaded buffer; columns are clipped or, in panorama mode, wrapped.

#if !defined(CL_DISABLE_PixelColorClouds) || !defined(CL_DISABLE_PixelDeNoiseBanding)
// Luminance as the processor's plane holds it: Q14 weights, truncated.
int MP_enhanceLum(__global const unsigned short* s, size_t i, int wr, int wg, int wb)
{
    return ((int)s[i] * wr + (int)s[i + 1] * wg + (int)s[i + 2] * wb) >> 14;
}

// The bilateral window of (x, y): weight sum, weighted luminance difference and weighted colour.
// Returns the mean colour in mean[0..2] and the response index u; false when no neighbour was visited.
bool MP_enhanceCloudWindow(const int x, const int y, const int w, const int h, __global const unsigned short* source,
                           STRUCTTYPE const struct Params* params, const int L0, const int wr, const int wg,
                           const int wb, float* mean, int* u)
{
    const float p0 = clamp(params->p[0][0], 0.0f, 1.0f);
    int r = (int)(500.0f * p0 * params->previewscalingfactor * params->unit_kernel_multiplier);
    r = clamp(r, 0, 500);
    const int d = MP_calcLoopstep(params->loopstep, r, params->gpu_loopstep_mulitplier);
    r -= r % d;
    if (r < 1)
        r = 1;
    const float k = 65535.0f / ((float)r * (2.0f * (float)r));
    const bool pano = params->panoramamode != 0;
    int top = -r;
    if (y - r < 0)
    {
        if (pano)
            top = -y;
        else
            top += (-(y + top) + d - 1) / d * d;
    }
    const int bottom = min(r, h - 1 - y);
    float W = 0.0f, D = 0.0f, R = 0.0f, G = 0.0f, B = 0.0f;
    for (int dy = top; dy <= bottom; dy += d)
    {
        const int hw = clamp((int)params->lx[500 + dy], 0, 500);
        int left = -hw, right = hw;
        if (!pano)
        {
            if (x + left < 0)
                left += (-(x + left) + d - 1) / d * d;
            right = min(right, w - 1 - x);
        }
        const size_t row = (size_t)(y + dy) * (size_t)w;
        for (int dx = left; dx <= right; dx += d)
        {
            int col = x + dx;
            if (pano)
                col = ((col % w) + w) % w;
            const size_t at = (row + (size_t)col) * 3;
            const int diff = abs(L0 - MP_enhanceLum(source, at, wr, wg, wb));
            const int i = min(65535, (int)((float)(dx * dx + dy * dy) * k));
            const float om = exp(-(float)i / 65535.0f) / ((float)diff / 65535.0f + 0.01f);
            W += om;
            D += om * (float)diff;
            R += om * (float)source[at];
            G += om * (float)source[at + 1];
            B += om * (float)source[at + 2];
        }
    }
    if (!(W > 0.0f))
        return false;
    const float v = 1.0f / W;
    mean[0] = v * R;
    mean[1] = v * G;
    mean[2] = v * B;
    *u = min(65535, (int)(D * v * 32.0f));
    return true;
}
#endif

#ifndef CL_DISABLE_PixelColorClouds
// Each pixel towards the bilateral mean colour as far as its neighbourhood is alike in luminance,
// then scaled back to its own luminance.
__kernel void MP_calcPixelColorClouds(const uint sizex, const uint sizey, __global unsigned short* source,
                                      __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const int w = (int)sizex, h = (int)sizey;
    if (x >= w || y >= h)
        return;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const int L0 = MP_enhanceLum(source, at, wr, wg, wb);
    const float px[3] = {(float)source[at], (float)source[at + 1], (float)source[at + 2]};
    float M[3] = {px[0], px[1], px[2]};
    int u = 0;
    MP_enhanceCloudWindow(x, y, w, h, source, params, L0, wr, wg, wb, M, &u);
    const float s = clamp(params->p[1][0], 0.0f, 1.0f);
    const float pw = pow((float)u / 65535.0f, 1.95f * s + 0.05f);
    const float Dr = pw * pw;
    const float m = MP_cubicSplineFromCoefficients((float)L0 / 65535.0f, params);
    float E[3];
    for (int c = 0; c < 3; ++c)
        E[c] = (1.0f - Dr) * M[c] + Dr * px[c];
    const float Y = (float)L0 / (params->lumr * E[0] + params->lumg * E[1] + params->lumb * E[2] + 0.001f) * m;
    for (int c = 0; c < 3; ++c)
    {
        const float o = px[c] * (1.0f - m) + E[c] * Y;
        dest[at + c] = o > 65535.0f ? 65535 : (unsigned short)(int)o;
    }
}
#endif

#ifndef CL_DISABLE_PixelDeNoiseBanding
// Each pixel towards the bilateral mean colour as far as its neighbourhood is alike in luminance.
__kernel void MP_calcPixelDeNoiseBanding(const uint sizex, const uint sizey, __global unsigned short* source,
                                         __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const int w = (int)sizex, h = (int)sizey;
    if (x >= w || y >= h)
        return;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const int L0 = MP_enhanceLum(source, at, wr, wg, wb);
    const float px[3] = {(float)source[at], (float)source[at + 1], (float)source[at + 2]};
    float M[3] = {px[0], px[1], px[2]};
    int u = 0;
    MP_enhanceCloudWindow(x, y, w, h, source, params, L0, wr, wg, wb, M, &u);
    const float s = clamp(params->p[1][0], 0.0f, 1.0f);
    const float Dr = pow((float)u / 65535.0f, 1.45f * s + 0.05f);
    const float m = MP_cubicSplineFromCoefficients((float)L0 / 65535.0f, params);
    const float keep = 1.0f - m + m * Dr;
    const float pull = (1.0f - Dr) * m;
    for (int c = 0; c < 3; ++c)
    {
        const float o = px[c] * keep + M[c] * pull;
        dest[at + c] = o > 65535.0f ? 65535 : (unsigned short)(int)o;
    }
}
#endif
