// Runs in a process of its own whose ICD loader finds no OpenCL vendor: the set-up fails cleanly and
// every kernel run stays on the processor.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "opencl/openclmanager.h"

// The order matters: limits are planted, the set-up runs and fails, and only then do the kernel
// runs show the fallback.
TEST(OclNoPlatform, SetUpFailsAndEveryRunStaysOnTheProcessor)
{
    MP_UI_Init("", 4);
    OpenCLManager* m = OpenCLManager::getInstance();
    // Non-zero limits go in first, so the zeros checked below show that setUpDevice cleared them.
    MP_UI_SetMaxMemAllocSize(2, 5e8);
    MP_UI_SetMaxMemAllocSize(3, 5e8);
    testing::internal::CaptureStdout();
    const int result = m->setUpDevice();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(-1, result) << out;
    EXPECT_NE(std::string::npos, out.find("libOpenCL.so.1 loaded")) << out;
    EXPECT_NE(std::string::npos, out.find("OpenCL init failed")) << out;
    EXPECT_EQ(0.0, MP_UI_GetMaxMemAllocSize(2));
    EXPECT_EQ(0.0, MP_UI_GetMaxMemAllocSize(3));
    // The failed set-up must leave force mode 1 in place, as the runs below don't set it
    // themselves.
    EXPECT_EQ(1, MP_UI_GetCalcForceMode());

    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 0.5f;
    params.p[1][0] = 0.75f;
    // Sized for the taller run, 4 by 600 pixels with three samples each. Source and destination
    // are the same buffer, so the second run starts with four rows already brightened.
    std::vector<unsigned short> image(3 * 600 * 4, 20000);
    for (unsigned height : {4u, 600u})
    {
        testing::internal::CaptureStdout();
        const int run =
            m->executeKernel("MP_calcPixelReExposePicture", 4, height, reinterpret_cast<float*>(image.data()),
                             reinterpret_cast<float*>(image.data()), 6, 6, &params, -1, 0.0f, 0.0f);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(0, run);
        EXPECT_NE(std::string::npos,
                  log.find(" ms MP_calcPixelReExposePicture/CPU/komplett(1,500),Err:0\r\n"))
            << log;
    }
    // Checked after both runs, so neither height may have launched a device kernel.
    EXPECT_EQ(0u, m->getLaunchCount());
    EXPECT_GT(image[0], 20000); // brightened on the processor
    OpenCLManager::destroy();
}
