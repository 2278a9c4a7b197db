// Levels: the linear black and white point stretch.

#ifndef CL_DISABLE_Pixelbwpoint
// Every sample is stretched linearly so that the luminance lummin becomes 0 and lummax 65535, as the
// processor twin's levels table does (a zero span keeps the scale 1).
__kernel void MP_calcPixelbwpoint(const uint sizex, const uint sizey, __global unsigned short* source,
                                  __global unsigned short* dest, STRUCTTYPE struct Params* params)
{
    const int x = get_global_id(0);
    const int y = get_global_id(1);
    const size_t i = ((size_t)y * sizex + (size_t)x) * 3;
    const float lummin = params->lummin;
    const float d = params->lummax - lummin;
    const float scale = d > 0.0f ? 1.0f / d : 1.0f;
    for (int c = 0; c < 3; ++c)
    {
        const float v = ((float)source[i + c] * 1.5259022e-05f - lummin) * scale;
        dest[i + c] = v < 0.0f ? 0 : (v > 1.0f ? 65535 : (unsigned short)(int)(v * 65535.0f));
    }
}
#endif
