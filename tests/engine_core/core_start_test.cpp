#include <gtest/gtest.h>

#include "MP_calc.h"

TEST(EngineStart, InitGivesStartValues)
{
    MP_UI_Init("/tmp/textures/", 0);
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 1);
    EXPECT_FLOAT_EQ(MP_UI_GetHDRGammaValue(), 2.2f);
    MP_UI_Release();
}
