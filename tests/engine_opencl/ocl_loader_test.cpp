// Run-time binding of the OpenCL library: the real ICD loader, a missing file, a library lacking
// clFlush, and what the manager does while nothing is bound.
#include <string>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

using ocltest::Captured;
using ocltest::CountOccurrences;

namespace
{
// The order matters: the tests compare log line i with entry i. clFlush is at index 20 and
// clFinish at 21, which is why a library without clFlush binds exactly 20.
const char* const kEntryPoints[22] = {"clGetPlatformIDs",
                                      "clGetPlatformInfo",
                                      "clGetDeviceIDs",
                                      "clGetDeviceInfo",
                                      "clCreateContext",
                                      "clReleaseContext",
                                      "clCreateProgramWithSource",
                                      "clBuildProgram",
                                      "clGetProgramBuildInfo",
                                      "clReleaseProgram",
                                      "clCreateCommandQueue",
                                      "clReleaseCommandQueue",
                                      "clEnqueueWriteBuffer",
                                      "clEnqueueReadBuffer",
                                      "clCreateBuffer",
                                      "clReleaseMemObject",
                                      "clCreateKernel",
                                      "clSetKernelArg",
                                      "clEnqueueNDRangeKernel",
                                      "clReleaseKernel",
                                      "clFlush",
                                      "clFinish"};

// The lines of a load, in order, after the first one.
std::vector<std::string> LinesAfterFirst(const std::string& out)
{
    // Splits at CR LF and drops the text before the first one. Text after the last CR LF is
    // dropped as well, so "a\r\nb\r\nc" gives only "b", and a string with no CR LF gives an empty
    // list.
    std::vector<std::string> lines;
    size_t start = out.find("\r\n");
    while (start != std::string::npos)
    {
        start += 2;
        const size_t end = out.find("\r\n", start);
        if (end == std::string::npos)
            break;
        lines.push_back(out.substr(start, end - start));
        // Stays on the line break just found; the next pass steps over its two characters.
        start = end;
    }
    return lines;
}
} // namespace

TEST(OclLoader, RealLibraryBindsAll22EntryPointsInOrder)
{
    bool ok = false;
    const std::string out = Captured([&] { ok = OpenCLManager::LoadOpenCL_DLL(); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(OpenCLManager::isLibraryLoaded());
    // A find result of 0 means that the output starts with this text.
    EXPECT_EQ(0u, out.find("libOpenCL.so.1 loaded\r\n")) << out;
    const std::vector<std::string> lines = LinesAfterFirst(out);
    ASSERT_EQ(22u, lines.size()) << out;
    // Only the part up to "0x" is compared, since the address after it changes between runs.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(0u, lines[i].find(std::string("SUCCESS checkFuncPtr: ") + kEntryPoints[i] + " 0x"))
            << lines[i];
    EXPECT_NE(nullptr, OpenCLManager::entryPoints().clFinish);
}

TEST(OclLoader, MissingFileGivesOneLineAndFalse)
{
    // Drops what an earlier test may have bound, so the state checked below comes from this load
    // alone.
    OpenCLManager::destroy();
    // Starts at the opposite of the expected result, so the false has to come from the call.
    bool ok = true;
    const std::string out =
        Captured([&] { ok = OpenCLManager::LoadOpenCL_DLL("libHalveroNoSuchOpenCL.so.1"); });
    EXPECT_FALSE(ok);
    // Comparing the whole output also shows that no entry point was looked up after the failed
    // open.
    EXPECT_EQ("libHalveroNoSuchOpenCL.so.1 could not be loaded\r\n", out);
    EXPECT_FALSE(OpenCLManager::isLibraryLoaded());
    // Binds the real library again for the tests that follow and checks that doing so wrote
    // something to the log.
    ASSERT_TRUE(Captured([] { OpenCLManager::LoadOpenCL_DLL(); }).size() > 0);
    EXPECT_TRUE(OpenCLManager::isLibraryLoaded());
}

// A library without clFlush: 20 bound, one error, clFinish never tried; until a good load the manager
// behaves as if there were no OpenCL at all.
TEST(OclLoader, LibraryWithoutFlushStopsAtTheMissingEntryAndLeavesOpenClAbsent)
{
    OpenCLManager::destroy();
    bool ok = true;
    const std::string out = Captured([&] { ok = OpenCLManager::LoadOpenCL_DLL(HALVERO_OCL_FAKE_NOFLUSH); });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(OpenCLManager::isLibraryLoaded());
    EXPECT_EQ(0u, out.find(std::string(HALVERO_OCL_FAKE_NOFLUSH) + " loaded\r\n")) << out;
    const std::vector<std::string> lines = LinesAfterFirst(out);
    // 20 successes and one error. The lookup ends at clFlush, so there is no line for clFinish.
    ASSERT_EQ(21u, lines.size()) << out;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(0u, lines[i].find(std::string("SUCCESS checkFuncPtr: ") + kEntryPoints[i] + " "))
            << lines[i];
    EXPECT_EQ(0u, lines[20].find("ERROR checkFuncPtr: clFlush ")) << lines[20];
    EXPECT_EQ(20, CountOccurrences(out, "SUCCESS "));
    EXPECT_EQ(std::string::npos, out.find("clFinish"));
    EXPECT_EQ(nullptr, OpenCLManager::entryPoints().clFinish);

    OpenCLManager* m = OpenCLManager::getInstance();
    // A large limit is set on purpose: the probe and init must fail because nothing is bound, not
    // because no memory is allowed.
    MP_UI_SetMaxMemAllocSize(2, 1e9);
    int probe = 0, initResult = 0;
    Captured(
        [&]
        {
            probe = m->setMaxMemAllocSize(2);
            // Set again so that init starts from the same limit whatever the probe did to it.
            MP_UI_SetMaxMemAllocSize(2, 1e9);
            initResult = m->init(2);
        });
    EXPECT_EQ(-1, probe);
    EXPECT_EQ(-1, initResult);
    EXPECT_EQ(nullptr, m->cpu_context);

    // A run that would choose the device stays on the processor.
    MP_Params params;
    std::memset(&params, 0, sizeof(params));
    params.p[0][0] = 0.5f;
    params.p[1][0] = 0.5f;
    // An 8 x 8 image with three samples per pixel, used below as both input and output.
    std::vector<unsigned short> image(3 * 8 * 8, 1000);
    int result = 1;
    const std::string log = Captured(
        [&]
        {
            result =
                m->executeKernel("MP_calcPixelReExposePicture", 8, 8, reinterpret_cast<float*>(image.data()),
                                 reinterpret_cast<float*>(image.data()), 6, 6, &params, -1, 0.0f, 0.0f);
        });
    EXPECT_EQ(0, result);
    // "/CPU/" directly after the kernel name marks a processor run; a device run would read
    // "/OCL_CPU/" there.
    EXPECT_NE(std::string::npos, log.find(" ms MP_calcPixelReExposePicture/CPU/komplett(1,500),Err:0"))
        << log;
    // The absolute count, not a difference: there must have been no launch at all since the
    // destroy() at the start of this test.
    EXPECT_EQ(0u, m->getLaunchCount());
    // Takes back the limit of 1e9 set above so that later tests don't inherit it.
    MP_UI_SetMaxMemAllocSize(2, 0.0);

    // Clears the partly bound library before the real one is loaded for the remaining tests.
    OpenCLManager::destroy();
    Captured([] { OpenCLManager::LoadOpenCL_DLL(); });
    EXPECT_TRUE(OpenCLManager::isLibraryLoaded());
}
