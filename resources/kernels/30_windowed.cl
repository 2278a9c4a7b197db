// Windowed filters: bilateral local contrast, 3 x 3 median, and the patch-similarity luminance denoise
// and sharpening. Rows outside the buffer are clipped (a stripe carries enough rows above and below
// for its own rows); columns are clipped or, in panorama mode, wrapped where the filter allows it.

#ifndef CL_DISABLE_PixelLocalContrast
// Luminance of a pixel as the processor's plane holds it: Q14 weights, truncated.
int MP_lumQ14(__global const unsigned short* s, size_t i, int wr, int wg, int wb)
{
    return ((int)s[i] * wr + (int)s[i + 1] * wg + (int)s[i + 2] * wb) >> 14;
}

// Each pixel's luminance moves away from its bilateral window average by a power law; the samples are
// scaled by the ratio. The weights are computed here instead of read from tables.
__kernel void MP_calcPixelLocalContrast(const uint sizex, const uint sizey, __global unsigned short* source,
                                        __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const int w = (int)sizex, h = (int)sizey;
    if (x >= w || y >= h)
        return;
    const float p0 = clamp(params->p[0][0], 0.0f, 1.0f);
    int r = (int)(500.0f * p0 * params->previewscalingfactor * params->unit_kernel_multiplier);
    r = clamp(r, 0, 500);
    const int d = MP_calcLoopstep(params->loopstep, r, params->cpu_loopstep_mulitplier);
    r -= r % d;
    if (r < 1)
        r = 1;
    const float k = 65535.0f / ((float)r * (2.0f * (float)r));
    const float s = (clamp(params->p[1][0], 0.0f, 1.0f) - 0.25f) * 5.0f;
    const int wr = (int)(params->lumr * 16384.0f), wg = (int)(params->lumg * 16384.0f),
              wb = (int)(params->lumb * 16384.0f);
    const bool pano = params->panoramamode != 0;
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const int c = MP_lumQ14(source, at, wr, wg, wb);

    int top = -r;
    if (y - r < 0)
    {
        if (pano)
            top = -y;
        else
            top += (-(y + top) + d - 1) / d * d;
    }
    const int bottom = min(r, h - 1 - y);
    float S = 0.0f, T = 0.0f;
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
        const size_t row = (size_t)(y + dy) * sizex;
        for (int dx = left; dx <= right; dx += d)
        {
            int col = x + dx;
            if (pano)
                col = ((col % w) + w) % w;
            const int U = MP_lumQ14(source, (row + (size_t)col) * 3, wr, wg, wb);
            const int i = min(65535, (int)((float)(dx * dx + dy * dy) * k));
            const float wt = exp(-(float)i / 65535.0f) / ((float)abs(U - c) / 65535.0f + 0.01f);
            T += wt;
            S += (float)U * wt;
        }
    }
    const float J = (float)c;
    const float mu = T > 0.0f ? S / T : J;
    const int i = abs((int)(J - mu));
    const float xi = (float)i / 65535.0f;
    const float O = (s * 65535.0f) * pow(xi, 4.0f * xi + 1.0f);
    const float L = mu > J ? J - O : J + O;
    const float m = MP_cubicSplineFromCoefficients(J / 65535.0f, params);
    const float g = max(0.0f, (1.0f - m) + L / (J + 65.536f) * m);
    for (int ch = 0; ch < 3; ++ch)
    {
        const float v = (float)source[at + ch] * g;
        dest[at + ch] = v > 65535.0f ? 65535 : (unsigned short)(int)v;
    }
}
#endif

#ifndef CL_DISABLE_PixelDeNoiseMedian
float MP_median3(float a, float b, float c)
{
    return max(min(a, b), min(max(a, b), c));
}

// Every channel towards the median of its 3 x 3 neighbourhood, in normalised floats. Rows repeat the
// edge row; columns repeat the edge column or wrap in panorama mode.
__kernel void MP_calcPixelDeNoiseMedian(const uint sizex, const uint sizey, __global unsigned short* source,
                                        __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const int w = (int)sizex, h = (int)sizey;
    if (x >= w || y >= h)
        return;
    const float wm = clamp(params->p[0][0], 0.0f, 1.0f);
    int cols[3];
    if (params->panoramamode != 0)
    {
        cols[0] = x == 0 ? w - 1 : x - 1;
        cols[2] = x == w - 1 ? 0 : x + 1;
    }
    else
    {
        cols[0] = max(0, x - 1);
        cols[2] = min(w - 1, x + 1);
    }
    cols[1] = x;
    const int rows[3] = {max(0, y - 1), y, min(h - 1, y + 1)};
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const float own[3] = {(float)source[at] / 65535.0f, (float)source[at + 1] / 65535.0f,
                          (float)source[at + 2] / 65535.0f};
    const float L = params->lumr * own[0] + params->lumg * own[1] + params->lumb * own[2];
    const float a = MP_cubicSplineFromCoefficients(L, params);
    for (int ch = 0; ch < 3; ++ch)
    {
        float v[9];
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                v[j * 3 + i] = (float)source[((size_t)rows[j] * sizex + (size_t)cols[i]) * 3 + ch];
        // Rows sorted, then the median of the largest minimum, the middle median and the smallest maximum.
        float lo[3], mid[3], hi[3];
        for (int j = 0; j < 3; ++j)
        {
            const float p = v[j * 3], q = v[j * 3 + 1], r = v[j * 3 + 2];
            lo[j] = min(p, min(q, r));
            hi[j] = max(p, max(q, r));
            mid[j] = MP_median3(p, q, r);
        }
        const float med = MP_median3(max(lo[0], max(lo[1], lo[2])), MP_median3(mid[0], mid[1], mid[2]),
                                     min(hi[0], min(hi[1], hi[2]))) /
                          65535.0f;
        const float vc = med * wm + own[ch] * (1.0f - wm);
        const float o = a < 1.0f ? vc * a + own[ch] * (1.0f - a) : vc;
        dest[at + ch] = MP_toSample(o);
    }
}
#endif

#if !defined(CL_DISABLE_PixelDeNoiseLumHD) || !defined(CL_DISABLE_PixelHDLumSharpen)
// Strength of the patch-similarity weight, shared by the denoise and the sharpening.
float MP_lumHDStrength(STRUCTTYPE const struct Params* params)
{
    const float s = clamp(params->p[0][0], 0.0f, 1.0f);
    const float f = clamp(params->previewscalingfactor, 0.0f, 1.0f);
    return (1.0f - sqrt(1.0f - f)) * (s * s * f * 0.09f) + 0.000001f;
}

// The weighted average colour of the diamond search window of radius L around (x, y), each candidate
// weighted by exp(-d^2 / h^2), d being the mean squared luminance difference of the diamond patches of
// radius K (clipped to the image from the pixel's own position).
float4 MP_lumHDAverage(int x, int y, int w, int h, int K, int L, float hs, __global const unsigned short* src,
                       STRUCTTYPE const struct Params* params)
{
    const int Ky0 = max(0, y - K) - y, Ky1 = min(h - 1, y + K) - y;
    const int Kx0 = max(0, x - K) - x, Kx1 = min(w - 1, x + K) - x;
    const float lr = params->lumr / 65535.0f, lg = params->lumg / 65535.0f, lb = params->lumb / 65535.0f;
    const float invH2 = 1.0f / (hs * hs);
    float4 sum = (float4)(0.0f, 0.0f, 0.0f, 0.0f);
    const int cy0 = max(0, y + Ky0 - L) - Ky0, cy1 = min(h - 1, y + Ky1 + L) - Ky1;
    for (int cy = cy0; cy <= cy1; ++cy)
    {
        const int r = L - abs(cy - y);
        const int cx0 = max(0, x + Kx0 - r) - Kx0, cx1 = min(w - 1, x + Kx1 + r) - Kx1;
        for (int cx = cx0; cx <= cx1; ++cx)
        {
            float dist = 0.0f, gs = 0.0f;
            for (int dy = Ky0; dy <= Ky1; ++dy)
                for (int dx = Kx0; dx <= Kx1; ++dx)
                {
                    if (abs(dx) + abs(dy) > K)
                        continue;
                    const size_t a = ((size_t)(cy + dy) * (size_t)w + (size_t)(cx + dx)) * 3;
                    const size_t b = ((size_t)(y + dy) * (size_t)w + (size_t)(x + dx)) * 3;
                    const float la = (float)src[a] * lr + (float)src[a + 1] * lg + (float)src[a + 2] * lb;
                    const float lbv = (float)src[b] * lr + (float)src[b + 1] * lg + (float)src[b + 2] * lb;
                    const float g = exp(-(float)(dx * dx + dy * dy));
                    const float D = la - lbv;
                    dist += g * D * D;
                    gs += g;
                }
            dist /= gs;
            const float wt = exp(-(dist * dist) * invH2);
            const size_t c = ((size_t)cy * (size_t)w + (size_t)cx) * 3;
            sum += (float4)((float)src[c] / 65535.0f, (float)src[c + 1] / 65535.0f, (float)src[c + 2] / 65535.0f,
                            1.0f) *
                   wt;
        }
    }
    return sum / sum.w;
}

void MP_lumHDRadii(STRUCTTYPE const struct Params* params, int* K, int* L)
{
    const int qi = clamp((int)(clamp(params->p[1][0], 0.0f, 1.0f) * 9.0f + 0.1f), 0, 9);
    *K = qi < 2 ? 1 : 2;
    *L = qi + 1;
}
#endif

#ifndef CL_DISABLE_PixelDeNoiseLumHD
__kernel void MP_calcPixelDeNoiseLumHD(const uint sizex, const uint sizey, __global unsigned short* source,
                                       __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    int K, L;
    MP_lumHDRadii(params, &K, &L);
    const float4 A = MP_lumHDAverage(x, y, (int)sizex, (int)sizey, K, L, MP_lumHDStrength(params), source, params);
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const float C[3] = {(float)source[at] / 65535.0f, (float)source[at + 1] / 65535.0f,
                        (float)source[at + 2] / 65535.0f};
    const float mu = MP_cubicSplineFromCoefficients(params->lumr * C[0] + params->lumg * C[1] + params->lumb * C[2],
                                                    params);
    dest[at] = MP_toSample(A.x * mu + C[0] * (1.0f - mu));
    dest[at + 1] = MP_toSample(A.y * mu + C[1] * (1.0f - mu));
    dest[at + 2] = MP_toSample(A.z * mu + C[2] * (1.0f - mu));
}
#endif

#ifndef CL_DISABLE_PixelHDLumSharpen
__kernel void MP_calcPixelHDLumSharpen(const uint sizex, const uint sizey, __global unsigned short* source,
                                       __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    if (x >= (int)sizex || y >= (int)sizey)
        return;
    int K, L;
    MP_lumHDRadii(params, &K, &L);
    const float4 A = MP_lumHDAverage(x, y, (int)sizex, (int)sizey, K, L, MP_lumHDStrength(params), source, params);
    const size_t at = ((size_t)y * sizex + (size_t)x) * 3;
    const float C[3] = {(float)source[at] / 65535.0f, (float)source[at + 1] / 65535.0f,
                        (float)source[at + 2] / 65535.0f};
    const float mu = MP_cubicSplineFromCoefficients(params->lumr * C[0] + params->lumg * C[1] + params->lumb * C[2],
                                                    params);
    const float Av[3] = {A.x, A.y, A.z};
    for (int c = 0; c < 3; ++c)
    {
        const float E = 2.0f * C[c] - Av[c];
        const float S = E + 0.2f * (E - C[c]);
        dest[at + c] = MP_toSample(C[c] * (1.0f - mu) + S * mu);
    }
}
#endif
