// The engine is started once for the whole OpenCL test program, as the application does at start-up.
#include <gtest/gtest.h>

#include "MP_calc.h"

namespace
{
class EngineStart : public testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 4); }
};

testing::Environment* const g_engineStart = testing::AddGlobalTestEnvironment(new EngineStart);
} // namespace
