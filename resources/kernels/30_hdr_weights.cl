// HDR weight twins: automatic weight maps of the merge, one weight a pixel. Each repeats its processor
// form's integer luminances, index truncations, window order and weight code; the processor's tables
// are computed here per sample with the fast maths, which is all that differs.

#ifdef CL_COMPILE_ALG_HDR

#define MP_HDR_U 1.5259022e-05f
#define MP_HDR_LN2 0.6931472f

typedef struct
{
    int r;
    int t;
    float s;
} MP_HDRRadius;

// Radius r (1..500) rounded to the loop step, spatial scale s; a broken radius slider counts as 0.
MP_HDRRadius MP_HDRcalcRadius(STRUCTTYPE const struct Params* params)
{
    float f = params->p[0][0];
    if (!isfinite(f) || f < 0.0f)
        f = 0.0f;
    f = (float)MP_MAX_HDR_KERNELSIZE * f * params->previewscalingfactor * params->unit_kernel_multiplier;
    if (!(f >= 0.0f))
        f = 0.0f;
    if (f > (float)MP_MAX_KERNEL_HEIGHT)
        f = (float)MP_MAX_KERNEL_HEIGHT;
    const int r0 = (int)f;
    MP_HDRRadius out;
    out.t = MP_calcLoopstep(params->loopstep, r0, params->gpu_loopstep_mulitplier);
    out.r = r0 - r0 % out.t;
    if (out.r <= 0)
    {
        out.r = 1;
        out.s = 1.0f;
    }
    else
        out.s = 1.0f / (float)(out.r * out.r);
    return out;
}

int MP_HDRhalfWidth(STRUCTTYPE const struct Params* params, int dy)
{
    return clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + dy], 0, MP_MAX_KERNEL_HEIGHT);
}

uint MP_HDRlumK(float l, float k)
{
    const float v = l * k;
    return v > 0.0f ? (uint)fmin(v, 16384.0f) : 0u;
}

int MP_HDRlum(__global const unsigned short* s, size_t i, uint kr, uint kg, uint kb)
{
    const uint v = (s[3 * i] * kr + s[3 * i + 1] * kg + s[3 * i + 2] * kb) >> 14;
    return (int)min(v, 65535u);
}

// The processor's spatial table entry for the offset (dy, dx).
float MP_HDRspatial(int dy, int dx, float s)
{
    const int i = min((int)((float)(dx * dx + dy * dy) * s), 65535);
    return MYEXP((float)i / -65535.0f);
}

float MP_HDRrho(int delta)
{
    return 1.0f / ((float)abs(delta) * MP_HDR_U + 0.001f);
}

unsigned short MP_HDRencode(float w)
{
    if (w > 1.0f)
        return 65535;
    if (!(w > 0.0f))
        return 1;
    return (unsigned short)(int)(w * MP_HDR_MUL + MP_HDR_ADD);
}

float MP_HDRlimit01(float w)
{
    return fmin(fmax(w, 0.0f), 1.0f);
}

#define MP_HDR_FRAME                                                                                         \
    const int x = get_global_id(0);                                                                          \
    const int y = get_global_id(1);                                                                          \
    const int w = (int)sizex;                                                                                \
    const int h = (int)sizey;                                                                                \
    const size_t i0 = (size_t)y * sizex + (size_t)x;                                                         \
    const MP_HDRRadius rad = MP_HDRcalcRadius(params);                                                       \
    const float W = pow(2.0f * params->p[2][0], HDR_WEIGHT_POWER);                                           \
    const float d = params->p[3][0];                                                                         \
    const float g = params->p[5][0];                                                                         \
    const size_t nUp = (size_t)max(y - 1, 0) * sizex + (size_t)x;                                            \
    const size_t nLeft = (size_t)y * sizex + (size_t)max(x - 1, 0);                                          \
    const size_t nRight = (size_t)y * sizex + (size_t)min(x + 1, w - 1);                                     \
    const size_t nDown = (size_t)min(y + 1, h - 1) * sizex + (size_t)x;

// Window loops of the processor: rows and columns from the border-cut lower bound in steps of t.
#define MP_HDR_WINDOW_BEGIN                                                                                  \
    for (int dy = max(-rad.r, -y); dy <= min(rad.r, h - 1 - y); dy += rad.t)                                 \
    {                                                                                                        \
        const int l = MP_HDRhalfWidth(params, dy);                                                           \
        for (int dx = max(-l, -x); dx <= min(l, w - 1 - x); dx += rad.t)                                     \
        {                                                                                                    \
            const size_t q = (size_t)(y + dy) * sizex + (size_t)(x + dx);
#define MP_HDR_WINDOW_END                                                                                    \
    }                                                                                                        \
    }

// ---------------------------------------------------------------------------------------------------
// Luminance entropy

int MP_HDRentropyLum(__global const unsigned short* s, size_t i, uint kr, uint kg, uint kb, float g)
{
    return (int)(MYPOW((float)MP_HDRlum(s, i, kr, kg, kb) * MP_HDR_U, g) * 65535.0f);
}

float MP_HDRentropyTerm(int c, int n, float b)
{
    const float xn = (float)n * MP_HDR_U;
    const float q = -xn * MYLOG(0.999f * xn + 0.001f) / MP_HDR_LN2 + MYPOW((float)abs(c - n) * MP_HDR_U, 0.1f);
    const int j = q > 2.0f ? 65535 : (int)(q * 32767.5f);
    return MYPOW(2.0f * (float)j * MP_HDR_U, b);
}

// One neighbour of the four-neighbour path (written out, without private arrays, so that the work
// items stay vectorisable on CPU devices).
void MP_HDRentropySample(__global const unsigned short* source, size_t q, int c, float s1, uint kr, uint kg, uint kb,
                         float g, float b, float* sw, float* swt)
{
    const int n = MP_HDRentropyLum(source, q, kr, kg, kb, g);
    const float om = s1 * MP_HDRrho(c - n);
    *swt += om * MP_HDRentropyTerm(c, n, b);
    *sw += om;
}

__kernel void MP_calcPixelHDRlumentropy(const uint sizex, const uint sizey, __global unsigned short* source,
                                        __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    MP_HDR_FRAME
    const float b = (1.0f - params->p[1][0]) * 1.99f + 0.001f;
    const uint kr = MP_HDRlumK(params->lumr, 16384.0f), kg = MP_HDRlumK(params->lumg, 16384.0f),
               kb = MP_HDRlumK(params->lumb, 16384.0f);
    const int c = MP_HDRentropyLum(source, i0, kr, kg, kb, g);
    float sw = 0.0f, swt = 0.0f;
    if (rad.r == 1)
    {
        const float s1 = MP_HDRspatial(0, 1, 1.0f);
        MP_HDRentropySample(source, nUp, c, s1, kr, kg, kb, g, b, &sw, &swt);
        MP_HDRentropySample(source, nLeft, c, s1, kr, kg, kb, g, b, &sw, &swt);
        const float om = MP_HDRspatial(0, 0, 1.0f) * MP_HDRrho(0);
        swt += om * MP_HDRentropyTerm(c, c, b);
        sw += om;
        MP_HDRentropySample(source, nRight, c, s1, kr, kg, kb, g, b, &sw, &swt);
        MP_HDRentropySample(source, nDown, c, s1, kr, kg, kb, g, b, &sw, &swt);
        dest[i0] = MP_HDRencode((1.0f - fabs(d - (float)c * MP_HDR_U)) * W * (swt / sw));
        return;
    }
    MP_HDR_WINDOW_BEGIN
    const int n = MP_HDRentropyLum(source, q, kr, kg, kb, g);
    const float om = MP_HDRspatial(dy, dx, rad.s) * MP_HDRrho(c - n);
    swt += om * MP_HDRentropyTerm(c, n, b);
    sw += om;
    MP_HDR_WINDOW_END
    const int D = (int)(65535.0f * d);
    dest[i0] = MP_HDRencode((1.0f - (float)abs(D - c) * MP_HDR_U) * (swt / sw) * W);
}

// ---------------------------------------------------------------------------------------------------
// Linear luminance

int MP_HDRpowLum(int L, float g)
{
    return (int)(MYPOW((float)L * MP_HDR_U, g) * 65535.0f);
}

int MP_HDRlinearTerm(int tn, int t0, float b)
{
    return (int)(MYPOW((float)abs(tn - t0) * MP_HDR_U, b) * 65535.0f);
}

__kernel void MP_calcPixelHDRlinear(const uint sizex, const uint sizey, __global unsigned short* source,
                                    __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    MP_HDR_FRAME
    const float b = (1.0f - params->p[1][0]) * 1.99f + 0.001f;
    const uint kr = MP_HDRlumK(params->lumr, 16383.0f), kg = MP_HDRlumK(params->lumg, 16383.0f),
               kb = MP_HDRlumK(params->lumb, 16383.0f);
    const int t0 = MP_HDRpowLum(MP_HDRlum(source, i0, kr, kg, kb), g);
    if (rad.r == 1)
    {
        const int sum = MP_HDRlinearTerm(MP_HDRpowLum(MP_HDRlum(source, nUp, kr, kg, kb), g), t0, b) +
                        MP_HDRlinearTerm(MP_HDRpowLum(MP_HDRlum(source, nLeft, kr, kg, kb), g), t0, b) +
                        MP_HDRlinearTerm(MP_HDRpowLum(MP_HDRlum(source, nRight, kr, kg, kb), g), t0, b) +
                        MP_HDRlinearTerm(MP_HDRpowLum(MP_HDRlum(source, nDown, kr, kg, kb), g), t0, b);
        dest[i0] = MP_HDRencode((float)sum / 16383.0f * ((1.0f - fabs(d - (float)t0 * MP_HDR_U)) * W));
        return;
    }
    long sum = 0;
    int N = 0;
    MP_HDR_WINDOW_BEGIN
    sum += MP_HDRlinearTerm(MP_HDRpowLum(MP_HDRlum(source, q, kr, kg, kb), g), t0, b);
    ++N;
    MP_HDR_WINDOW_END
    dest[i0] = MP_HDRencode((1.0f - fabs(d - (float)t0 * MP_HDR_U)) * ((float)sum * MP_HDR_U) / (float)N * W);
}

// ---------------------------------------------------------------------------------------------------
// Luminance RGB

float MP_HDRspread(__global const unsigned short* s, size_t i, int L)
{
    return (float)((abs((int)s[3 * i] - L) + abs((int)s[3 * i + 1] - L) + abs((int)s[3 * i + 2] - L)) >> 2);
}

int MP_HDRspreadIndex(float v)
{
    return v >= 65535.0f ? 65535 : (int)v;
}

void MP_HDRlumrgbSample(__global const unsigned short* source, size_t q, int L0, float m, uint kr, uint kg, uint kb,
                        float b, float* sw, float* swt)
{
    const int Ln = MP_HDRlum(source, q, kr, kg, kb);
    const float om = MP_HDRrho(L0 - Ln);
    *swt += om * MYPOW(4.0f * (float)MP_HDRspreadIndex(m * MP_HDRspread(source, q, Ln)) * MP_HDR_U, b);
    *sw += om;
}

__kernel void MP_calcPixelHDRlumrgb(const uint sizex, const uint sizey, __global unsigned short* source,
                                    __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    MP_HDR_FRAME
    const float b = (1.0f - params->p[1][0]) * 1.99f + 0.001f;
    const uint kr = MP_HDRlumK(params->lumr, 16384.0f), kg = MP_HDRlumK(params->lumg, 16384.0f),
               kb = MP_HDRlumK(params->lumb, 16384.0f);
    float sw = 0.0f, swt = 0.0f;
    if (rad.r == 1)
    {
        const int L0 = MP_HDRlum(source, i0, kr, kg, kb);
        const float m = MP_HDRrho(L0);
        MP_HDRlumrgbSample(source, nUp, L0, m, kr, kg, kb, b, &sw, &swt);
        MP_HDRlumrgbSample(source, nLeft, L0, m, kr, kg, kb, b, &sw, &swt);
        MP_HDRlumrgbSample(source, nRight, L0, m, kr, kg, kb, b, &sw, &swt);
        MP_HDRlumrgbSample(source, nDown, L0, m, kr, kg, kb, b, &sw, &swt);
        dest[i0] = MP_HDRencode((1.0f - fabs(d - (float)L0 * MP_HDR_U)) * W * (swt / sw));
        return;
    }
    const float l0 = (float)source[3 * i0] * MP_HDR_U * params->lumr +
                     (float)source[3 * i0 + 1] * MP_HDR_U * params->lumg +
                     (float)source[3 * i0 + 2] * MP_HDR_U * params->lumb;
    const float li = l0 * 65535.0f;
    const int c0 = li >= 65535.0f ? 65535 : (li > 0.0f ? (int)li : 0);
    MP_HDR_WINDOW_BEGIN
    const int Ln = MP_HDRlum(source, q, kr, kg, kb);
    const float om = MP_HDRspatial(dy, dx, rad.s) * MP_HDRrho(c0 - Ln);
    swt += om * MYPOW(4.0f * (float)MP_HDRspreadIndex(MP_HDRspread(source, q, Ln) / (l0 + 0.001f)) * MP_HDR_U, b);
    sw += om;
    MP_HDR_WINDOW_END
    dest[i0] = MP_HDRencode((1.0f - fabs(d - l0)) * (swt / sw) * W);
}

// ---------------------------------------------------------------------------------------------------
// Logarithmic luminance

float MP_HDRlogE(__global const unsigned short* s, size_t i, uint kr, uint kg, uint kb, float g)
{
    return MYPOW((float)MP_HDRlum(s, i, kr, kg, kb) * MP_HDR_U, g);
}

float MP_HDRlongTable(float delta, float b)
{
    int k = 0;
    if (isfinite(delta))
    {
        const long v = (long)(delta * 524287.0f);
        k = (int)((v < 0 ? -v : v) & 524287L);
    }
    const float q = (float)k * (1.0f / 524287.0f);
    return fabs(1.0f - b) <= 0.001f ? q * q : MYPOW(q * q, b);
}

unsigned short MP_HDRencodeRoot4(float w)
{
    if (isnan(w))
        return 1;
    return MP_HDRencode(sqrt(sqrt(MP_HDRlimit01(w))));
}

void MP_HDRlogSample(__global const unsigned short* source, size_t q, float L0, uint kr, uint kg, uint kb, float g,
                     float b, float* sw, float* swt)
{
    const float delta = fabs(MYLOG(MP_HDRlogE(source, q, kr, kg, kb, g)) / MP_HDR_LN2 - L0);
    const float om = 1.0f / (delta + 0.001f);
    *swt += om * MP_HDRlongTable(delta, b);
    *sw += om;
}

__kernel void MP_calcPixelHDRloglinear(const uint sizex, const uint sizey, __global unsigned short* source,
                                       __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    MP_HDR_FRAME
    const float b = (1.0f - params->p[1][0]) * 1.999f + 0.001f;
    const uint kr = MP_HDRlumK(params->lumr, 16383.0f), kg = MP_HDRlumK(params->lumg, 16383.0f),
               kb = MP_HDRlumK(params->lumb, 16383.0f);
    const float E0 = MP_HDRlogE(source, i0, kr, kg, kb, g);
    const float L0 = MYLOG(E0) / MP_HDR_LN2;
    float sw = 0.0f, swt = 0.0f;
    if (rad.r == 1)
    {
        MP_HDRlogSample(source, nUp, L0, kr, kg, kb, g, b, &sw, &swt);
        MP_HDRlogSample(source, nLeft, L0, kr, kg, kb, g, b, &sw, &swt);
        MP_HDRlogSample(source, nRight, L0, kr, kg, kb, g, b, &sw, &swt);
        MP_HDRlogSample(source, nDown, L0, kr, kg, kb, g, b, &sw, &swt);
        dest[i0] = MP_HDRencodeRoot4(150.0f * W * (1.0f - fmax(0.0f, d - E0)) * (swt / sw));
        return;
    }
    MP_HDR_WINDOW_BEGIN
    const float delta = MYLOG(MP_HDRlogE(source, q, kr, kg, kb, g)) / MP_HDR_LN2 - L0;
    const float om = MP_HDRspatial(dy, dx, rad.s) / (fabs(delta) + 0.001f);
    swt += om * MP_HDRlongTable(delta, b);
    sw += om;
    MP_HDR_WINDOW_END
    dest[i0] = MP_HDRencodeRoot4((1.0f - fabs(d - E0)) * (swt / sw) * W * 150.0f);
}

// ---------------------------------------------------------------------------------------------------
// Quadric luminance

float MP_HDRquartic(int delta, float b4)
{
    const float a = (float)abs(delta) * MP_HDR_U;
    return MYPOW(a, b4) / (a + 0.001f);
}

void MP_HDRquadricSample(__global const unsigned short* source, size_t q, int c, uint kr, uint kg, uint kb, float g,
                         float b4, float* num, float* den)
{
    const int n = MP_HDRentropyLum(source, q, kr, kg, kb, g);
    *num += MP_HDRquartic(c - n, b4);
    *den += MP_HDRrho(c - n);
}

__kernel void MP_calcPixelHDRquadriclinear(const uint sizex, const uint sizey, __global unsigned short* source,
                                           __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    MP_HDR_FRAME
    const float b4 = 4.0f * ((1.0f - params->p[1][0]) * 1.99f + 0.001f);
    const uint kr = MP_HDRlumK(params->lumr, 16384.0f), kg = MP_HDRlumK(params->lumg, 16384.0f),
               kb = MP_HDRlumK(params->lumb, 16384.0f);
    const int c = MP_HDRentropyLum(source, i0, kr, kg, kb, g);
    float num = 0.0f, den = 0.0f;
    if (rad.r == 1)
    {
        MP_HDRquadricSample(source, nUp, c, kr, kg, kb, g, b4, &num, &den);
        MP_HDRquadricSample(source, nLeft, c, kr, kg, kb, g, b4, &num, &den);
        MP_HDRquadricSample(source, nRight, c, kr, kg, kb, g, b4, &num, &den);
        MP_HDRquadricSample(source, nDown, c, kr, kg, kb, g, b4, &num, &den);
    }
    else
    {
        MP_HDR_WINDOW_BEGIN
        const int n = MP_HDRentropyLum(source, q, kr, kg, kb, g);
        const float s = MP_HDRspatial(dy, dx, rad.s);
        num += s * MP_HDRquartic(c - n, b4);
        den += s * MP_HDRrho(c - n);
        MP_HDR_WINDOW_END
    }
    const float wgt = (1.0f - fabs(d - (float)c * MP_HDR_U)) * W * 150.0f * (num / den);
    dest[i0] = isnan(wgt) ? 1 : MP_HDRencode(sqrt(sqrt(sqrt(MP_HDRlimit01(wgt)))));
}

// ---------------------------------------------------------------------------------------------------
// Saturation and value

int2 MP_HDRvalueSat(__global const unsigned short* s, size_t i)
{
    const int r = s[3 * i], gg = s[3 * i + 1], bb = s[3 * i + 2];
    const int v = max(r, max(gg, bb));
    const int mn = min(r, min(gg, bb));
    return (int2)(v, v > 0 ? (int)((float)mn / (float)v * 65535.0f) : 0);
}

void MP_HDRsatSample(__global const unsigned short* source, size_t q, int L0, int2 vs0, float s, uint kr, uint kg,
                     uint kb, float b, float* sw, float* swt)
{
    const int2 vs = MP_HDRvalueSat(source, q);
    const float om = s * MP_HDRrho(L0 - MP_HDRlum(source, q, kr, kg, kb));
    *swt += om * (MYPOW((float)abs(vs.x - vs0.x) * MP_HDR_U, b) + MYPOW((float)abs(vs.y - vs0.y) * MP_HDR_U, b));
    *sw += om;
}

__kernel void MP_calcPixelHDRsatlig(const uint sizex, const uint sizey, __global unsigned short* source,
                                    __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    MP_HDR_FRAME
    const float b = (1.0f - params->p[1][0]) * 1.99f + 0.001f;
    const uint kr = MP_HDRlumK(params->lumr, 16384.0f), kg = MP_HDRlumK(params->lumg, 16384.0f),
               kb = MP_HDRlumK(params->lumb, 16384.0f);
    const int L0 = MP_HDRlum(source, i0, kr, kg, kb);
    const int2 vs0 = MP_HDRvalueSat(source, i0);
    float sw = 0.0f, swt = 0.0f;
    if (rad.r == 1)
    {
        const float s1 = MP_HDRspatial(0, 1, 1.0f);
        MP_HDRsatSample(source, nUp, L0, vs0, s1, kr, kg, kb, b, &sw, &swt);
        MP_HDRsatSample(source, nLeft, L0, vs0, s1, kr, kg, kb, b, &sw, &swt);
        sw += MP_HDRspatial(0, 0, 1.0f) * MP_HDRrho(0); // the pixel itself, term 0
        MP_HDRsatSample(source, nRight, L0, vs0, s1, kr, kg, kb, b, &sw, &swt);
        MP_HDRsatSample(source, nDown, L0, vs0, s1, kr, kg, kb, b, &sw, &swt);
    }
    else
    {
        MP_HDR_WINDOW_BEGIN
        MP_HDRsatSample(source, q, L0, vs0, MP_HDRspatial(dy, dx, rad.s), kr, kg, kb, b, &sw, &swt);
        MP_HDR_WINDOW_END
    }
    const float wgt = (1.0f - fabs(d - (float)L0 * MP_HDR_U)) * W * 10.0f * (swt / sw);
    dest[i0] = isnan(wgt) ? 1 : MP_HDRencode(sqrt(MP_HDRlimit01(wgt)));
}

#endif
