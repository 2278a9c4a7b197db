// The levels stretch on the CPU device against the processor filter. The registry keeps the kernel on
// the processor, so the test launches the compiled device kernel itself on the manager's CPU context.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "MP_calc.h"
#include "kernels/MP_kernels.h"
#include "kernels/MP_params.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

namespace ocl_bwpoint_test
{
namespace
{
typedef std::vector<unsigned short> Image;
const unsigned kWidth = 53, kHeight = 29;

// The seed is fixed, so each call yields the same image and the value ranges are compared on equal
// input. Sample 0 is 0, sample 4 is 65535 and sample 8 is 0 again; as 4 and 3 share no factor, the
// extremes move through all three channels.
Image Fixture()
{
    Image image(static_cast<size_t>(kWidth) * kHeight * 3);
    uint32_t seed = 777;
    for (size_t i = 0; i < image.size(); ++i)
    {
        // The unsigned product wraps modulo 2^32, and the seed advances even for samples that take
        // an extreme value instead.
        seed = seed * 1664525u + 1013904223u;
        // Every fourth sample at the extremes, so both clamps are crossed.
        image[i] = (i % 4 == 0) ? static_cast<unsigned short>((i / 4) % 2 ? 65535 : 0)
                                : static_cast<unsigned short>(seed >> 16);
    }
    return image;
}

// Runs the device kernel once; false when any OpenCL step failed.
bool RunOnDevice(const Image& src, Image* dst, MP_Params params)
{
    // Needs the manager's CPU program, context and queue, so the caller checks DeviceReady first.
    OpenCLManager* m = OpenCLManager::getInstance();
    const OpenCLEntryPoints& cl = OpenCLManager::entryPoints();
    cl_int err = 0;
    // The only early return comes right after this call, before any buffer exists. Later failures
    // are gathered in ok, so the releases at the end still run.
    cl_kernel kernel = cl.clCreateKernel(m->cpu_program, "MP_calcPixelbwpoint", &err);
    if (err != CL_SUCCESS || !kernel)
        return false;
    const size_t bytes = src.size() * sizeof(unsigned short);
    // CL_MEM_COPY_HOST_PTR copies the samples during creation; the const_cast only satisfies the
    // parameter type. Each creation overwrites err, which is why the three handles are tested
    // instead.
    cl_mem in = cl.clCreateBuffer(m->cpu_context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR, bytes,
                                  const_cast<unsigned short*>(src.data()), &err);
    cl_mem out = cl.clCreateBuffer(m->cpu_context, CL_MEM_READ_WRITE, bytes, nullptr, &err);
    cl_mem block = cl.clCreateBuffer(m->cpu_context, CL_MEM_READ_ONLY | CL_MEM_COPY_HOST_PTR,
                                     sizeof(MP_Params), &params, &err);
    bool ok = in && out && block;
    if (ok)
    {
        // The output starts as a pattern the kernel never writes for this fixture's neighbours.
        dst->assign(src.size(), 7);
        ok = cl.clEnqueueWriteBuffer(m->cpu_queue, out, CL_TRUE, 0, bytes, dst->data(), 0, nullptr,
                                     nullptr) == CL_SUCCESS;
        const cl_uint w = kWidth, h = kHeight;
        // Once ok is false, the && skips every remaining OpenCL call up to the releases.
        ok = ok && cl.clSetKernelArg(kernel, 0, sizeof(cl_uint), &w) == CL_SUCCESS;
        ok = ok && cl.clSetKernelArg(kernel, 1, sizeof(cl_uint), &h) == CL_SUCCESS;
        ok = ok && cl.clSetKernelArg(kernel, 2, sizeof(cl_mem), &in) == CL_SUCCESS;
        ok = ok && cl.clSetKernelArg(kernel, 3, sizeof(cl_mem), &out) == CL_SUCCESS;
        ok = ok && cl.clSetKernelArg(kernel, 4, sizeof(cl_mem), &block) == CL_SUCCESS;
        // One work item per pixel, 53 * 29 = 1537 in all; the null local size leaves the grouping
        // to the runtime.
        const size_t global[2] = {kWidth, kHeight};
        ok = ok && cl.clEnqueueNDRangeKernel(m->cpu_queue, kernel, 2, nullptr, global, nullptr, 0, nullptr,
                                             nullptr) == CL_SUCCESS;
        // A successful enqueue only means the kernel was queued, so this waits until it has run.
        ok = ok && cl.clFinish(m->cpu_queue) == CL_SUCCESS;
        // The blocking read replaces the pattern in dst, which holds the result only when the
        // function returns true.
        ok = ok && cl.clEnqueueReadBuffer(m->cpu_queue, out, CL_TRUE, 0, bytes, dst->data(), 0, nullptr,
                                          nullptr) == CL_SUCCESS;
    }
    // A failed creation leaves a null handle, so each buffer is tested before its release.
    if (block)
        cl.clReleaseMemObject(block);
    if (out)
        cl.clReleaseMemObject(out);
    if (in)
        cl.clReleaseMemObject(in);
    cl.clReleaseKernel(kernel);
    return ok;
}
} // namespace

TEST(OclBwpoint, DeviceTwinWithinOneUnitOfTheProcessorFilter)
{
    ASSERT_TRUE(ocltest::DeviceReady()) << "no OpenCL CPU device";
    OpenCLManager* m = OpenCLManager::getInstance();
    // The program was built for the CPU device, and it holds the twin.
    cl_device_type type = 0;
    ASSERT_NE(ocltest::Extra().getDeviceInfo, nullptr);
    ASSERT_EQ(ocltest::Extra().getDeviceInfo(m->device(2), CL_DEVICE_TYPE, sizeof(type), &type, nullptr), 0);
    // The device type is a bit field, so the CPU bit is tested rather than the whole value.
    EXPECT_TRUE(type & CL_DEVICE_TYPE_CPU);
    const std::vector<std::string> names = ocltest::KernelNames(m->cpu_program);
    ASSERT_NE(std::find(names.begin(), names.end(), "MP_calcPixelbwpoint"), names.end());

    // From the full range to a steep one 0.05 wide, then an empty one and a reversed one, where
    // lummax - lummin is 0 and -0.5.
    const float ranges[][2] = {{0.0f, 1.0f}, {0.1f, 0.9f}, {0.25f, 0.3f}, {0.5f, 0.5f}, {0.7f, 0.2f}};
    for (const auto& range : ranges)
    {
        MP_Params params;
        std::memset(&params, 0, sizeof(params));
        MP_UI_GetLuminanzConvRGB(&params.lumr, &params.lumg, &params.lumb);
        params.lummin = range[0];
        params.lummax = range[1];
        const Image src = Fixture();
        Image device;
        ASSERT_TRUE(RunOnDevice(src, &device, params)) << range[0] << ".." << range[1];
        Image cpu(src.size(), 7);
        // The filter takes a non-const pointer, so it gets its own copy of the source.
        Image input = src;
        ASSERT_EQ(MP_calcPixelbwpoint(kWidth, kHeight, input.data(), cpu.data(), 6, 6, &params), 0);
        int worst = 0;
        for (size_t i = 0; i < cpu.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(cpu[i]) - static_cast<int>(device[i])));
        // One unit of rounding difference is allowed: 40000 against 40001 passes, against 40002
        // fails.
        EXPECT_LE(worst, 1) << range[0] << ".." << range[1];
    }
}
} // namespace ocl_bwpoint_test
