// Windowed colour filters.

#ifndef CL_DISABLE_PixelChromaticAberration
// Colour fringes: where a pixel's colour differs from neighbours of similar luminance, it moves toward
// the grey of its luminance. Every offset of the row window is visited (no loop step); rows are cut at
// the buffer (a stripe carries its overlap rows), columns are cut at the image or wrap in panorama
// mode. Unlike the processor, which weighs the window nearly flat, the spatial weight falls off as
// exp(-(i^2 + j^2) / r^2), and luminance and range weight are taken on unrounded floats.
__kernel void MP_calcPixelChromaticAberration(const uint sizex, const uint sizey, __global unsigned short* source,
                                              __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const int w = (int)sizex, h = (int)sizey;
    if (x >= w || y >= h)
        return;
    const float p0 = clamp(params->p[0][0], 0.0f, 1.0f);
    int r = (int)(30.0f * p0 * params->previewscalingfactor * params->unit_kernel_multiplier);
    r = clamp(r, 1, MP_MAX_KERNEL_HEIGHT);
    const float inv2 = 1.0f / ((float)r * (float)r);
    const float power = 20.0f * clamp(params->p[1][0], 0.0f, 1.0f);
    const float lr = clamp(params->lumr, 0.0f, 1.0f), lg = clamp(params->lumg, 0.0f, 1.0f),
                lb = clamp(params->lumb, 0.0f, 1.0f);
    const bool pano = params->panoramamode != 0;
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const float cr = (float)source[at] / 65535.0f, cg = (float)source[at + 1] / 65535.0f,
                cb = (float)source[at + 2] / 65535.0f;
    const float lc = lr * cr + lg * cg + lb * cb;

    const int top = max(-r, -y);
    const int bottom = min(r, h - 1 - y);
    float D = 0.0f, W = 0.0f;
    for (int dy = top; dy <= bottom; ++dy)
    {
        const int hw = clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + dy], 0, MP_MAX_KERNEL_HEIGHT);
        int left = -hw, right = hw;
        if (!pano)
        {
            left = max(left, -x);
            right = min(right, w - 1 - x);
        }
        const size_t row = (size_t)(y + dy) * sizex;
        for (int dx = left; dx <= right; ++dx)
        {
            int col = x + dx;
            if (pano)
                col = ((col % w) + w) % w;
            const size_t n = (row + (size_t)col) * 3;
            const float sr = (float)source[n] / 65535.0f, sg = (float)source[n + 1] / 65535.0f,
                        sb = (float)source[n + 2] / 65535.0f;
            const float ln = lr * sr + lg * sg + lb * sb;
            const float wt = exp(-(float)(dx * dx + dy * dy) * inv2) / (fabs(lc - ln) + 0.05f);
            D += wt * (fabs(cr - sr) + fabs(cg - sg) + fabs(cb - sb));
            W += wt;
        }
    }
    const float v = clamp((0.3333f * D / W - 0.02f) * power, 0.0f, 1.0f);
    // The mix in 16-bit units, limited to the sample range: v = 0 keeps the sample exactly.
    const float grey = lc * 65535.0f * v;
    dest[at] = (unsigned short)(int)clamp((float)source[at] * (1.0f - v) + grey, 0.0f, 65535.0f);
    dest[at + 1] = (unsigned short)(int)clamp((float)source[at + 1] * (1.0f - v) + grey, 0.0f, 65535.0f);
    dest[at + 2] = (unsigned short)(int)clamp((float)source[at + 2] * (1.0f - v) + grey, 0.0f, 65535.0f);
}
#endif

#ifndef CL_DISABLE_PixelColorIntensity
// Colour intensity: the logarithmic power curve per channel, normalised to keep the channel sum, under
// the mask curve over luminance. The processor reads the curve from a 65,536-entry table and the mask
// at the quantised luminance; here both are evaluated directly, so the two agree within a few levels.
__kernel void MP_calcPixelColorIntensity(const uint sizex, const uint sizey, __global unsigned short* source,
                                         __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    const float v = params->p[0][0];
    const float P = v < 0.5f ? 2.5f * v : (v - 0.375f) * 10.0f;
    const float k = 1.0f / pow(0.69314718f, P);
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    float xc[3], F[3];
    for (int c = 0; c < 3; ++c)
    {
        xc[c] = (float)source[at + c] / 65535.0f * 0.999f + 0.001f;
        F[c] = pow(log(xc[c] + 1.0f), P) * k;
    }
    const float den = F[0] + F[1] + F[2];
    const float A = den > 0.0f ? (xc[0] + xc[1] + xc[2]) / den : 1.0f;
    const float m = MP_cubicSplineFromCoefficients(params->lumr * xc[0] + params->lumg * xc[1] + params->lumb * xc[2],
                                                   params);
    for (int c = 0; c < 3; ++c)
        dest[at + c] = MP_toSample(xc[c] * (1.0f - m) + min(1.0f, A * F[c]) * m);
}
#endif
