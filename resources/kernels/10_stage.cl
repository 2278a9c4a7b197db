// Stage kernels: colour-space conversion of RAW images, re-exposure and synthetic exposure.

#ifndef CL_DISABLE_PixelColorSpaceConversion
// A matrix coefficient in Q10, truncated as on the processor.
long MP_q10(float coefficient)
{
    return (long)(int)(coefficient * 1024.0f);
}

unsigned short MP_fromQ22(long v)
{
    return v < 0 ? 0 : (v > 268435455L ? 65535 : (unsigned short)(v >> 12));
}

// RGB -> XYZ -> RGB through two 3 x 3 matrices (p[3], p[4]) in the same Q10 integers as the processor
// twin, so both give identical samples. Written out without private arrays, which keeps the work
// items vectorisable on CPU devices.
__kernel void MP_calcPixelColorSpaceConversion(const uint sizex, const uint sizey, __global unsigned short* source,
                                               __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const size_t i = ((size_t)y * sizex + (size_t)x) * 3;
    STRUCTTYPE const float* A = params->p[3];
    STRUCTTYPE const float* B = params->p[4];
    const long r = source[i];
    const long g = source[i + 1];
    const long b = source[i + 2];
    const long X = (r * MP_q10(A[0]) + g * MP_q10(A[1]) + b * MP_q10(A[2])) >> 8;
    const long Y = (r * MP_q10(A[3]) + g * MP_q10(A[4]) + b * MP_q10(A[5])) >> 8;
    const long Z = (r * MP_q10(A[6]) + g * MP_q10(A[7]) + b * MP_q10(A[8])) >> 8;
    dest[i] = MP_fromQ22(X * MP_q10(B[0]) + Y * MP_q10(B[1]) + Z * MP_q10(B[2]));
    dest[i + 1] = MP_fromQ22(X * MP_q10(B[3]) + Y * MP_q10(B[4]) + Z * MP_q10(B[5]));
    dest[i + 2] = MP_fromQ22(X * MP_q10(B[6]) + Y * MP_q10(B[7]) + Z * MP_q10(B[8]));
}
#endif

#ifndef CL_DISABLE_PixelSyntheticExposePicture
// Brightens (p[0][0] > 0.5) or darkens by a luminance-driven power: the channels keep their ratios
// while the luminance follows L^e plus an offset. The power is read at the luminance quantised to
// 16 bits, as the processor twin reads its table.
__kernel void MP_calcPixelSyntheticExposePicture(const uint sizex, const uint sizey, __global unsigned short* source,
                                                 __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const size_t i = ((size_t)y * sizex + (size_t)x) * 3;
    const float v = params->p[0][0];
    float t, e, offset;
    if (v > 0.5f)
    {
        t = (v - 0.5f) * 2.0f;
        e = 1.0f / (2.0f * t + 1.0f);
        offset = 0.5f * t;
    }
    else
    {
        t = (0.5f - v) * 2.0f;
        e = 2.0f * t + 1.0f;
        offset = -0.125f * t;
    }
    const float4 px = MP_tex2D16intNoClip(x, y, sizex, source);
    const float L = params->lumr * px.x + params->lumg * px.y + params->lumb * px.z + 0.001f;
    const int idx = min((int)(L * 65535.0f), 65535);
    const float f = MYPOW((float)idx * 1.5259022e-05f, e - 1.0f);
    dest[i] = MP_toSample(px.x * f + offset);
    dest[i + 1] = MP_toSample(px.y * f + offset);
    dest[i + 2] = MP_toSample(px.z * f + offset);
}
#endif

#ifndef CL_DISABLE_PixelReExposePicture
// Re-exposes from the exposure value p[0][0] to p[1][0] (0.5 = unchanged) by a power curve.
__kernel void MP_calcPixelReExposePicture(const uint sizex, const uint sizey, __global unsigned short* source,
                                          __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const size_t i = ((size_t)y * sizex + (size_t)x) * 3;
    const float a = params->p[0][0];
    const float b = params->p[1][0];
    // k1 x k2 with k1 = 1 / MYPOW(1 - a + 0.5, 1.3), taken as one quotient so that equal values give 1.
    const float k = MYPOW(1.0f - b + 0.5f, 1.3f) / MYPOW(1.0f - a + 0.5f, 1.3f);
    for (int c = 0; c < 3; ++c)
        dest[i + c] = MP_toSample(MYPOW((float)source[i + c] / 65535.0f, k));
}
#endif
