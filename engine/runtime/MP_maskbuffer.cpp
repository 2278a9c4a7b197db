// The selective-painting mask buffer. Selective painting does not hold one yet, so releasing it only
// reports itself.
#include <cstdio>

#include "MP_calc.h"

void MP_UI_ReleaseCreateMaskBuffer()
{
    if (MP_UI_GetShowExexcuteKernelOutput() == 1)
        printf("MP ---> MP_UI_ReleaseCreateMaskBuffer \r");
}
