// Device kernels of the engine. The files of this folder are joined in name order into the resource
// ":/kernels/MP_calc.cl"; the host puts its switch lines in front and builds the text at start-up.
//
// Every kernel is MP_calcPixel<name>(sizex, sizey, source, dest, params) and computes what its processor
// twin of the same name computes: one work item per pixel, x = get_global_id(0), y = get_global_id(1),
// y counted in the uploaded rows (a stripe or the whole image). The host never launches items outside
// the buffer, so kernels do not test bounds.

// Algorithm families; the host defines CL_COMPILE_ALG_HDR.
//#define CL_COMPILE_ALG_HDR
//#define CL_COMPILE_ALG_FOCUS
//#define CL_COMPILE_ALG_TONEMAPPING

// Layer blend versions (V5 active).
//#define TEST_LAYERMETHOD_V0
//#define TEST_LAYERMETHOD_V1
//#define TEST_LAYERMETHOD_V2
//#define TEST_LAYERMETHOD_V3
//#define TEST_LAYERMETHOD_V4
#define TEST_LAYERMETHOD_V5

// Geometry mask versions (V2 active).
//#define TEST_GEOMETRYMETHOD_V0
//#define TEST_GEOMETRYMETHOD_V1
#define TEST_GEOMETRYMETHOD_V2

// Gradation curves come from the coefficients the host computed, not from a spline solved per pixel.
#define USE_SPLINE_FROM_COEFFICIENT

#define STRUCTTYPE __global
#define KERNEL_EXPONENT (params->kernel_exponent)
#define SPLINECALL v = MP_cubicSplineFromCoefficients(lum0, params);

#define MYLOG native_log
#define MYLOG2 native_log2
#define MYPOW native_powr
#define MYEXP native_exp
#define MYSQRT native_sqrt
#define MYNORMALIZE fast_normalize

// Branch-free compare and swap: afterwards a <= b.
#define PIX_SORT(a, b)                                                                                       \
    {                                                                                                        \
        const float pix_sort_t = fmin((a), (b));                                                             \
        (b) = fmax((a), (b));                                                                                \
        (a) = pix_sort_t;                                                                                    \
    }

#define DN_K1 1
#define DN_K2 2
#define DN_K3 2
#define HDR_WEIGHT_POWER 3.0f
#define MP_WB_EXPONENT 2.0f
#define MP_MAX_PARAMETER 10
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_GEOMETRY_LOW_CLIPPING 0.0025f
#define MP_MAX_HDR_KERNELSIZE 50
#define MP_MAX_TM_KERNELSIZE 500
#define MP_MAX_EH_KERNELSIZE 500
#define MP_MAX_BL_KERNELSIZE 500
#define MP_MAX_WH_KERNELSIZE 500
#define MP_MAX_LT_KERNELSIZE 50
#define MP_MAX_PA_KERNELSIZE 50
#define MP_MAX_CA_KERNELSIZE 30
#define MP_MAX_DN_KERNELSIZE 50
#define MP_MAX_KERNEL_HEIGHT 500
#define MP_KERNELSTRIPE_HEIGHT 500
#define MP_MAX_RB_KERNELSIZE 200
#define MP_MAX_WARP_KERNELSIZE 500
#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_TM_MAKRO_MUL 1.3f
#define MP_TM_MIKRO_MUL 5.0f
#define MP_TM_DAMPBRIGHTNESS 0.7f
#define MP_PI 3.14159265358979f
#define MP_EPSILON 0.001f

// The host's MP_Params, field for field; every field up to depthmapheight lies at the host's offset.
// The host's trailing pointer is 8 bytes of char here, which no kernel reads.
struct Params
{
    int loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int panoramamode;
    int geometry_needed;
    int geometry_addidx[MP_MAX_GEOMETRYSETS];
    int geometry_addam;
    int geometry_subidx[MP_MAX_GEOMETRYSETS];
    int geometry_subam;
    int width;
    int height;
    int y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    short lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    short lx_max;
    int depthmapwidth;
    int depthmapheight;
    char depthmap[8];
};

// Sampling step of a neighbourhood: coarser for larger radii. The divisor counts as at least 1 and the
// step is at least 1, as on the host.
int MP_calcLoopstep(int loopstep, int kernelsize, float divisor)
{
    const int d = divisor >= 1.0f ? (int)fmin(divisor, 2147483520.0f) : 1;
    return max(loopstep + kernelsize / d, 1);
}

float4 MP_tex2D16intNoClip(int x, int y, uint sizex, __global const unsigned short* texture)
{
    const size_t i = ((size_t)y * sizex + (size_t)x) * 3;
    return (float4)((float)texture[i] / 65535.0f, (float)texture[i + 1] / 65535.0f, (float)texture[i + 2] / 65535.0f,
                    0.0f);
}

float4 MP_tex2D16intClip(int x, int y, uint sizex, uint sizey, __global const unsigned short* texture)
{
    x = clamp(x, 0, (int)sizex - 1);
    y = clamp(y, 0, (int)sizey - 1);
    return MP_tex2D16intNoClip(x, y, sizex, texture);
}

// Horizontal wrap-around of a 360 degree panorama: once to either side.
float4 MP_tex2D16intSeemless(int x, int y, uint sizex, uint sizey, __global const unsigned short* texture)
{
    if (x < 0)
        x += (int)sizex;
    else if (x >= (int)sizex)
        x -= (int)sizex;
#ifdef MP_PANORAMA_VERTIKAL
    if (y < 0)
        y += (int)sizey;
    else if (y >= (int)sizey)
        y -= (int)sizey;
#endif
    return MP_tex2D16intNoClip(x, y, sizex, texture);
}

float4 MP_tex2D16intdiffNoClip(int x1, int y1, int x2, int y2, uint sizex, __global const unsigned short* texture)
{
    const size_t i = ((size_t)y1 * sizex + (size_t)x1) * 3;
    const size_t j = ((size_t)y2 * sizex + (size_t)x2) * 3;
    return (float4)((float)((int)texture[i] - (int)texture[j]) / 65535.0f,
                    (float)((int)texture[i + 1] - (int)texture[j + 1]) / 65535.0f,
                    (float)((int)texture[i + 2] - (int)texture[j + 2]) / 65535.0f, 0.0f);
}

float4 MP_tex2D16intBilinear(float x, float y, uint sizex, uint sizey, __global const unsigned short* texture)
{
    const float fx = floor(x);
    const float fy = floor(y);
    const float ax = x - fx;
    const float ay = y - fy;
    const int x0 = clamp((int)fx, 0, (int)sizex - 1);
    const int x1 = clamp((int)fx + 1, 0, (int)sizex - 1);
    const int y0 = clamp((int)fy, 0, (int)sizey - 1);
    const int y1 = clamp((int)fy + 1, 0, (int)sizey - 1);
    const float4 left = MP_tex2D16intNoClip(x0, y0, sizex, texture) * (1.0f - ay) +
                        MP_tex2D16intNoClip(x0, y1, sizex, texture) * ay;
    const float4 right = MP_tex2D16intNoClip(x1, y0, sizex, texture) * (1.0f - ay) +
                         MP_tex2D16intNoClip(x1, y1, sizex, texture) * ay;
    return left * (1.0f - ax) + right * ax;
}

// The gradation curve from the coefficients the host stored (indices 1..6), clamped to [0, 1].
float MP_cubicSplineFromCoefficients(float x, STRUCTTYPE const struct Params* params)
{
    int idx = 1;
    for (int i = 2; i <= 6; ++i)
        if (x >= params->xp[i])
            idx = i;
    const float t = x - params->xp[idx];
    const float v = ((params->d[idx] * t + params->c[idx]) * t + params->b[idx]) * t + params->a[idx];
    return clamp(v, 0.0f, 1.0f);
}

// Writing a result channel: clamped to [0, 1], scaled to 16 bits and truncated.
unsigned short MP_toSample(float v)
{
    return (unsigned short)(clamp(v, 0.0f, 1.0f) * 65535.0f);
}

// Writing an HDR weight: never 0.
unsigned short MP_toWeight(float w)
{
    return (unsigned short)(clamp(w, 0.0f, 1.0f) * MP_HDR_MUL + MP_HDR_ADD);
}
