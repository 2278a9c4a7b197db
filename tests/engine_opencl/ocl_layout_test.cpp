// The device's `struct Params` against the host's MP_Params: an echo kernel built from the resource
// text reads every field by name and writes it out; each must come back as the host wrote it.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernels/MP_params.h"
#include "ocl_testutil.h"
#include "opencl/openclmanager.h"

using ocltest::Captured;

namespace
{
// One work item walks the block field by field, arrays element by element, in declaration order.
const char* const kEchoKernel = R"CL(
__kernel void MP_echoParams(__global const struct Params* params, __global uint* out)
{
    int n = 0;
    out[n++] = (uint)params->loopstep;
    out[n++] = as_uint(params->lumr);
    out[n++] = as_uint(params->lumg);
    out[n++] = as_uint(params->lumb);
    out[n++] = as_uint(params->lummin);
    out[n++] = as_uint(params->lummax);
    out[n++] = as_uint(params->previewscalingfactor);
    out[n++] = as_uint(params->kernel_exponent);
    out[n++] = as_uint(params->anim_count);
    out[n++] = as_uint(params->gpu_loopstep_mulitplier);
    out[n++] = as_uint(params->cpu_loopstep_mulitplier);
    out[n++] = as_uint(params->unit_kernel_multiplier);
    out[n++] = as_uint(params->tmedgeprotectexp);
    out[n++] = as_uint(params->tmedgeprotectmul);
    out[n++] = (uint)params->panoramamode;
    out[n++] = (uint)params->geometry_needed;
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        out[n++] = (uint)params->geometry_addidx[i];
    out[n++] = (uint)params->geometry_addam;
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        out[n++] = (uint)params->geometry_subidx[i];
    out[n++] = (uint)params->geometry_subam;
    out[n++] = (uint)params->width;
    out[n++] = (uint)params->height;
    out[n++] = (uint)params->y_offset;
    for (int i = 0; i < 7; ++i) out[n++] = as_uint(params->a[i]);
    for (int i = 0; i < 7; ++i) out[n++] = as_uint(params->b[i]);
    for (int i = 0; i < 7; ++i) out[n++] = as_uint(params->c[i]);
    for (int i = 0; i < 7; ++i) out[n++] = as_uint(params->d[i]);
    for (int i = 0; i < 7; ++i) out[n++] = as_uint(params->xp[i]);
    for (int r = 0; r < MP_MAX_PARAMETER; ++r)
        for (int j = 0; j < MP_MAX_PARAMETERSETS; ++j)
            out[n++] = as_uint(params->p[r][j]);
    for (int i = 0; i < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++i)
        out[n++] = (uint)(int)params->lx[i];
    out[n++] = (uint)(int)params->lx_max;
    out[n++] = (uint)params->depthmapwidth;
    out[n++] = (uint)params->depthmapheight;
    out[n++] = (uint)sizeof(struct Params);
}
)CL";

// Stands in for the normal source reader during one build. When the resource can't be read it
// returns false and appends nothing.
bool ResourceWithEcho(QByteArray* text)
{
    if (!OpenCLManager::readKernelResource(text))
        return false;
    // The echo kernel must come after the resource text, because it uses struct Params and the
    // MP_MAX_ constants, which OpenCL C needs declared before use.
    text->append(kEchoKernel);
    return true;
}

// Host counterpart of as_uint in the kernel. Comparing bit patterns instead of floats matters
// because the byte fill in the test can form NaNs, which never compare equal, and because -0.0 and
// 0.0 would otherwise pass as the same.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Flattens the host block into 32-bit words in exactly the order the echo kernel writes them. The
// two lists are matched by position only, so a field added, removed or moved in one must change in
// the other too. The length returned here also sizes the device's output buffer.
std::vector<uint32_t> HostFields(const MP_Params& p)
{
    std::vector<uint32_t> v;
    v.push_back((uint32_t)p.loopstep);
    for (float f : {p.lumr, p.lumg, p.lumb, p.lummin, p.lummax, p.previewscalingfactor, p.kernel_exponent,
                    p.anim_count, p.gpu_loopstep_mulitplier, p.cpu_loopstep_mulitplier,
                    p.unit_kernel_multiplier, p.tmedgeprotectexp, p.tmedgeprotectmul})
        v.push_back(Bits(f));
    v.push_back((uint32_t)p.panoramamode);
    v.push_back((uint32_t)p.geometry_needed);
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        v.push_back((uint32_t)p.geometry_addidx[i]);
    v.push_back((uint32_t)p.geometry_addam);
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        v.push_back((uint32_t)p.geometry_subidx[i]);
    v.push_back((uint32_t)p.geometry_subam);
    v.push_back((uint32_t)p.width);
    v.push_back((uint32_t)p.height);
    v.push_back((uint32_t)p.y_offset);
    // Five arrays of seven floats, each array finished before the next begins, as in the kernel's
    // five separate loops.
    for (const float* arr : {p.a, p.b, p.c, p.d, p.xp})
        for (int i = 0; i < 7; ++i)
            v.push_back(Bits(arr[i]));
    for (int r = 0; r < MP_MAX_PARAMETER; ++r)
        for (int j = 0; j < MP_MAX_PARAMETERSETS; ++j)
            v.push_back(Bits(p.p[r][j]));
    // Widening through a signed type keeps the sign, as (uint)(int) does in the kernel: -500
    // becomes 0xFFFFFE0C on both sides.
    for (int i = 0; i < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++i)
        v.push_back((uint32_t)(int32_t)p.lx[i]);
    v.push_back((uint32_t)(int32_t)p.lx_max);
    v.push_back((uint32_t)p.depthmapwidth);
    v.push_back((uint32_t)p.depthmapheight);
    // The kernel's last word is sizeof(struct Params) as the device compiler sees it. A literal
    // here catches a change in size or trailing padding even when all the fields still read
    // correctly.
    v.push_back(12740u); // the device declaration's size
    return v;
}
} // namespace

TEST(OclLayout, EchoKernelReturnsEveryFieldAsTheHostWroteIt)
{
    ASSERT_TRUE(ocltest::DeviceReady());
    OpenCLManager* m = OpenCLManager::getInstance();
    // The reader has to be in place before init, which builds the program from the text it
    // supplies.
    OpenCLManager::setKernelSourceReader(&ResourceWithEcho);
    int built = -1;
    const std::string log = Captured([&] { built = m->init(2); });
    // The normal reader comes back before the build result is asserted, so a failed build can't
    // leave the echo text in place for other tests.
    OpenCLManager::setKernelSourceReader(nullptr);
    ASSERT_EQ(0, built) << log;

    // Every field distinct, with signs and fractions, so a shifted offset cannot pass.
    MP_Params host;
    std::memset(&host, 0, sizeof(host));
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&host);
    // Fills everything up to the depthmap member, padding included; that member stays zero from
    // the memset. The bytes run 11, 48, 85, 122 and so on. As 37 is odd, the pattern repeats only
    // after 256 bytes, so neighbouring words differ.
    for (size_t i = 0; i < offsetof(MP_Params, depthmap); ++i)
        bytes[i] = (unsigned char)(i * 37 + 11);
    // These named values overwrite the pattern at places where a layout error would show: first
    // and last array elements such as lx[0] and xp[6], negative integers for sign extension, and
    // fractions for the float fields.
    host.loopstep = 3;
    host.lumr = 0.2125f;
    host.tmedgeprotectmul = -1.75f;
    host.geometry_addidx[31] = -31;
    host.y_offset = 1234;
    host.xp[6] = 1.01f;
    host.p[0][0] = 0.5f;
    host.p[9][255] = -9.255f;
    host.lx[0] = -500;
    host.lx[1000] = 1000;
    host.lx_max = 501;
    host.depthmapwidth = 4096;
    host.depthmapheight = -7;

    const OpenCLEntryPoints& cl = OpenCLManager::entryPoints();
    const std::vector<uint32_t> expected = HostFields(host);
    // The marker value stays in the vector if the read back fails, so the comparison at the end
    // can't pass on leftovers.
    std::vector<uint32_t> echoed(expected.size(), 0xDEADBEEFu);
    cl_int err = CL_SUCCESS;
    cl_kernel kernel = cl.clCreateKernel(m->cpu_program, "MP_echoParams", &err);
    ASSERT_EQ(CL_SUCCESS, err);
    // Sized by the host struct because the whole host block is written into it; the kernel then
    // reads it through its own declaration.
    cl_mem in = cl.clCreateBuffer(m->cpu_context, CL_MEM_READ_ONLY, sizeof(MP_Params), nullptr, &err);
    ASSERT_EQ(CL_SUCCESS, err);
    // Four bytes per expected word. The kernel advances its index without a bound, so this buffer
    // is large enough only while HostFields yields as many words as the kernel writes.
    cl_mem out = cl.clCreateBuffer(m->cpu_context, CL_MEM_WRITE_ONLY, echoed.size() * 4, nullptr, &err);
    ASSERT_EQ(CL_SUCCESS, err);
    // The whole host block, 12,744 bytes, as the execution layer copies it.
    EXPECT_EQ(CL_SUCCESS, cl.clEnqueueWriteBuffer(m->cpu_queue, in, CL_TRUE, 0, sizeof(MP_Params), &host, 0,
                                                  nullptr, nullptr));
    // From here on failures are recorded with EXPECT, not ASSERT, so the test still reaches the
    // release calls below.
    EXPECT_EQ(CL_SUCCESS, cl.clSetKernelArg(kernel, 0, sizeof(cl_mem), &in));
    EXPECT_EQ(CL_SUCCESS, cl.clSetKernelArg(kernel, 1, sizeof(cl_mem), &out));
    // Exactly one work item: n is private to each item, so several would all write from word 0.
    const size_t one[2] = {1, 1};
    EXPECT_EQ(CL_SUCCESS,
              cl.clEnqueueNDRangeKernel(m->cpu_queue, kernel, 2, nullptr, one, one, 0, nullptr, nullptr));
    // CL_TRUE makes the read blocking, so echoed is filled by the time the call returns.
    EXPECT_EQ(CL_SUCCESS, cl.clEnqueueReadBuffer(m->cpu_queue, out, CL_TRUE, 0, echoed.size() * 4,
                                                 echoed.data(), 0, nullptr, nullptr));
    cl.clFinish(m->cpu_queue);
    cl.clReleaseKernel(kernel);
    cl.clReleaseMemObject(in);
    cl.clReleaseMemObject(out);

    ASSERT_EQ(expected.size(), echoed.size());
    // Stops at the first mismatch, since one shifted offset usually spoils all the words after it.
    // The index leads back to the field by counting through HostFields: word 0 is loopstep, 13 is
    // tmedgeprotectmul and 16 is geometry_addidx[0].
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(expected[i], echoed[i]) << "field word " << i;

    // Leave the plain program for the other tests.
    Captured([&] { m->init(2); });
}
