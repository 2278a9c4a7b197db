// OpenCLManager kernel execution: where a named kernel runs (processor, CPU device or GPU device), the
// whole-image run with its kept buffer pair, the stripe run and the launch plan.
#include "opencl/openclmanager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "runtime/MP_enginelock.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "runtime/kernelthreads.h"

namespace
{
// Indexed by the calculation mode as chooseCalcMode sets it: 1 is the processor, 2 the OpenCL CPU
// device, 3 the OpenCL GPU device. Used for the timing output only.
const char* const kModeNames[4] = {"none", "CPU", "OCL_CPU", "OCL_GPU"};

// Truncates towards zero without ever casting a value an int cannot hold, which would be
// undefined. The negated comparison also sends NaN to 0. The upper bound 2147483520 is 2^31 - 128,
// the largest float below 2^31.
int ClampedInt(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 2147483520.0f)
        return 2147483520;
    return (int)v;
}
} // namespace

// The mode lives in shared state, not just in the return value: partitionLineKernel,
// generateKernelLocalSize and the timing output read it back through MP_UI_GetCalcMode. Each call
// therefore overwrites the choice of the call before, and a call with another byte count can end
// in another mode.
int OpenCLManager::chooseCalcMode(const char* name, unsigned width, unsigned height, double deviceBytes)
{
    // The processor is the default and stays chosen unless a device passes the tests below.
    MP_UI_SetCalcMode(1);
    const bool cpuOnly = MP_UI_checkKernelForcesCPU(name) != 0;
    // The product is formed in double, as two unsigned sizes could wrap. An image above the pixel
    // limit stays on the processor unless a mode is forced.
    if ((double)width * (double)height <= (double)kPixelLimit && !cpuOnly)
    {
        if (MP_UI_GetMaxMemAllocSize(2) > deviceBytes)
            MP_UI_SetCalcMode(2);
        // Tested after mode 2, so the GPU wins when both devices can allocate deviceBytes. An
        // allocation limit that equals deviceBytes does not count as enough.
        if (MP_UI_GetMaxMemAllocSize(3) > deviceBytes)
            MP_UI_SetCalcMode(3);
    }
    // A forced mode skips both the pixel limit and the memory test, but not a kernel that has to
    // run on the processor.
    if (MP_UI_GetCalcForceMode() != 0 && !cpuOnly)
        MP_UI_SetCalcMode(MP_UI_GetCalcForceMode());
    return MP_UI_GetCalcMode();
}

float OpenCLManager::getKernelMultiplier(const char*)
{
    return MP_UI_GetCalculationQuality();
}

void OpenCLManager::setKernelSuperquadricTable(int radius, MP_Params* params)
{
    // A radius too large for the table leaves lx alone and is marked by an lx_max one above
    // MP_MAX_KERNEL_HEIGHT; writing the rows would run over both ends of the array.
    if (radius > MP_MAX_KERNEL_HEIGHT)
    {
        params->lx_max = MP_MAX_KERNEL_HEIGHT + 1;
        return;
    }
    if (radius < 0)
    {
        params->lx_max = 0;
        return;
    }
    const float e = params->kernel_exponent;
    // Radius 0 would divide by zero; with s = 1 the single centre row gets width 1.
    const float s = 1.0f / (float)(radius > 0 ? radius : 1);
    int widest = 0;
    for (int i = 0; i <= radius; ++i)
    {
        const float w = std::pow(1.0f - std::pow((float)i * s, 2.0f / e), e / 2.0f) * (float)radius;
        // Width 1 is what a row keeps when the formula gives NaN or infinity; such a row does not
        // count towards lx_max.
        int n = 1;
        if (std::isfinite(w))
        {
            n = ClampedInt(w);
            if ((n & 1) == 0)
                n += 1;
            // lx holds 16-bit values. 32767 is odd itself, so the cap does not undo the rounding
            // to odd.
            if (n > 32767)
                n = 32767;
            widest = std::max(widest, n);
        }
        params->lx[MP_MAX_KERNEL_HEIGHT + i] = (int16_t)n;
        params->lx[MP_MAX_KERNEL_HEIGHT - i] = (int16_t)n;
    }
    params->lx_max = (int16_t)widest;
}

void OpenCLManager::SetGeometryToParams(MP_Params* params, int row, int set, float direction, float halfWidth,
                                        float halfHeight, float softness, float shape, float opacity,
                                        float centreX, float centreY)
{
    // A row or set outside the block would write past it.
    if (!params || row < 0 || row >= MP_MAX_PARAMETER || set < 0 || set >= MP_MAX_GEOMETRYSETS)
        return;
    // A set takes eight consecutive floats of its row, so set 2 starts at p[row][16].
    float* g = &params->p[row][8 * set];
    g[0] = direction;
    g[1] = halfWidth;
    g[2] = halfHeight;
    g[3] = softness;
    g[4] = shape;
    g[5] = opacity;
    g[6] = centreX;
    g[7] = centreY;
}

// Scales the kernel size by params->unit_kernel_multiplier, which must already be set for the
// current run. A size of 9 with multiplier 0.5 gives 4.5 and so radius 4. The result is at least
// 1, even for a zero, negative or NaN product.
int OpenCLManager::kernelRadius(const char* name, MP_Params* params)
{
    int k = MP_UI_getKernelSize(name, params);
    if (k < 1)
        k = 1;
    int r = ClampedInt((float)k * params->unit_kernel_multiplier);
    if (r <= 0)
        r = 1;
    return r;
}

// The three outputs may be used only after a true return: they can be written, with null among
// them, and the result still be false. Mode 1 has no OpenCL objects and gives false.
bool OpenCLManager::modeObjects(unsigned mode, cl_context* context, cl_command_queue* queue,
                                cl_program* program) const
{
    if (!isLibraryLoaded() || (mode != 2 && mode != 3))
        return false;
    *context = mode == 3 ? gpu_context : cpu_context;
    *queue = mode == 3 ? gpu_queue : cpu_queue;
    *program = mode == 3 ? gpu_program : cpu_program;
    return *context && *queue && *program;
}

// On failure returns null and sets *result to -1 when the device is out of memory for the buffer,
// to -6 otherwise. On success *result is left alone, so a caller can pass the same variable
// through several creations and test it once.
cl_mem OpenCLManager::createBuffer(cl_context context, cl_mem_flags flags, size_t bytes, int* result)
{
    cl_int err = CL_SUCCESS;
    cl_mem mem = entryPoints().clCreateBuffer(context, flags, bytes, nullptr, &err);
    m_iErr = err;
    if (!checkErr(m_iErr, "clCreateBuffer") || !mem)
    {
        *result = m_iErr == CL_MEM_OBJECT_ALLOCATION_FAILURE ? -1 : -6;
        return nullptr;
    }
    return mem;
}

// The handle is cleared on every path, which makes a second release of the same variable harmless.
void OpenCLManager::releaseMem(cl_mem* mem)
{
    if (*mem && isLibraryLoaded())
    {
        m_iErr = entryPoints().clReleaseMemObject(*mem);
        checkErr(m_iErr, "clReleaseMemObject");
    }
    *mem = nullptr;
}

// Drops both slots with whatever they hold. A kept result the host still needs has to be read
// first, as syncKeptToHost does.
void OpenCLManager::releaseImagePair()
{
    for (int i = 0; i < 2; ++i)
    {
        releaseMem(&m_pImageBuffer[i]);
        m_imageBufferBytes[i] = 0;
    }
    m_bKept = false;
}

// Ends a chain of device runs: the kept result is copied into the host source, then the buffer
// pair is released. With uploadSource the host source is the newer data, so nothing is read and
// the kept result is just discarded. Without a kept result the call does nothing.
void OpenCLManager::syncKeptToHost(float* src, size_t srcBytes, bool uploadSource)
{
    if (!m_bKept)
        return;
    cl_context context;
    cl_command_queue queue;
    cl_program program;
    cl_mem kept = m_pImageBuffer[m_iSrcBuffer];
    // The byte count must match exactly, because the read fills src with srcBytes bytes from the
    // kept buffer.
    if (!uploadSource && src && kept && m_imageBufferBytes[m_iSrcBuffer] == srcBytes &&
        modeObjects(m_iKeptMode, &context, &queue, &program))
    {
        // This read blocks, unlike the others here: the buffer is released right after it and the
        // processor kernel reads src next.
        m_iErr =
            entryPoints().clEnqueueReadBuffer(queue, kept, CL_TRUE, 0, srcBytes, src, 0, nullptr, nullptr);
        checkErr(m_iErr, "clEnqueueReadBuffer");
    }
    releaseImagePair();
}

// Common fallback of the whole-image and stripe runs. The mode is set to 1 even after a failed
// device run, so the timing output names the place where the picture was really computed.
int OpenCLManager::runOnCpu(const char* name, unsigned width, unsigned height, float* src, float* dst,
                            unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params, int category,
                            float progressStart, float progressDelta, bool uploadSource)
{
    // A chain's latest result may still sit on the device; the processor needs it in the host source.
    syncKeptToHost(src, (size_t)srcPixelBytes * width * height, uploadSource);
    MP_UI_SetCalcMode(1);
    // The multiplier comes before the table, since kernelRadius reads it from the block.
    params->unit_kernel_multiplier = getKernelMultiplier(name);
    setKernelSuperquadricTable(kernelRadius(name, params), params);
    return MP_UI_executeKernel(name, width, height, reinterpret_cast<unsigned short*>(src),
                               reinterpret_cast<unsigned short*>(dst), srcPixelBytes, dstPixelBytes, params,
                               category, progressStart, progressDelta);
}

// Fills the fields of the block that do not depend on the caller, leaves the mode for a
// stripe-sized run in the shared state and returns the kernel radius. *stripeBytes receives the
// memory of one source and one destination stripe, each kStripeHeight rows plus the kernel size
// above and below.
int OpenCLManager::prepareBlock(const char* name, unsigned width, unsigned height, unsigned srcPixelBytes,
                                unsigned dstPixelBytes, MP_Params* params, double* stripeBytes)
{
    params->geometry_needed = 0;
    const int splineRow = MP_UI_getKernelSplineIndex(name);
    if (splineRow >= 0 && splineRow < MP_MAX_PARAMETER)
    {
        // The row holds six interleaved pairs; the call takes the six first halves and then the
        // six second halves.
        const float* row = params->p[splineRow];
        MP_cubicSplineCoefficients(params, row[0], row[2], row[4], row[6], row[8], row[10], row[1], row[3],
                                   row[5], row[7], row[9], row[11]);
    }
    params->panoramamode = MP::KernelPanorama() ? 1 : 0;
    params->tmedgeprotectexp = MP_UI_GetTMEdgeProtectExponent();
    params->tmedgeprotectmul = MP_UI_GetTMEdgeProtectExponentSlider();
    params->width = (int32_t)width;
    params->height = (int32_t)height;
    // A whole-image run starts at row 0; runStripes overwrites this for every stripe.
    params->y_offset = 0;

    // The unscaled size is used for the memory estimate, because the multiplier that kernelRadius
    // needs is set further down.
    int k = MP_UI_getKernelSize(name, params);
    if (k < 1)
        k = 1;
    *stripeBytes =
        ((double)srcPixelBytes + (double)dstPixelBytes) * (double)width * (2.0 * (double)k + kStripeHeight);
    // The return value is not needed: executeKernel reads the mode through MP_UI_GetCalcMode.
    chooseCalcMode(name, width, height, *stripeBytes);

    params->unit_kernel_multiplier = getKernelMultiplier(name);
    params->anim_count = MP_UI_GetAnimCount();
    const float m = MP_UI_getSpecificKernelMultiplier(name) * MP_UI_GetKernelSampleRate() * 17.5f;
    params->gpu_loopstep_mulitplier = m;
    params->cpu_loopstep_mulitplier = m;
    const int r = kernelRadius(name, params);
    setKernelSuperquadricTable(r, params);
    return r;
}

// Chooses between three routes: the processor alone, the whole image through executeKernelFull, or
// stripes. A device failure on either device route ends in runOnCpu, so an error returned after
// that comes from the processor run. A pending cancel request or a kernel that is not needed
// returns 0 with dst untouched.
int OpenCLManager::executeKernel(const char* name, unsigned width, unsigned height, float* src, float* dst,
                                 unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params,
                                 int category, float progressStart, float progressDelta, bool uploadSource,
                                 bool readBack)
{
    // executeKernelFull takes the lock again while it is held here, and so does this method when
    // executeKernelFrames calls it, so the lock must allow nesting on one thread.
    MP::EngineLock lock;
    if (MP_UI_GetIsCalculatingCancelRequest())
        return 0;
    MP_UI_SetTime();
    if (!name || !params)
        return -2; // nothing to run and no block to fill
    qstrncpy(m_szKernelName, name, sizeof(m_szKernelName));
    if (!MP_UI_isKernelExecutionNeeded(name, params))
        return 0;

    double stripeBytes = 0.0;
    const int r = prepareBlock(name, width, height, srcPixelBytes, dstPixelBytes, params, &stripeBytes);

    int result = 0;
    const char* kind = "komplett";
    const double wholeBytes =
        (double)width * (double)height * ((double)srcPixelBytes + (double)dstPixelBytes);
    if (!src || !dst)
    {
        // The stripe copy would write through a null buffer; the dispatcher reports it.
        result = runOnCpu(name, width, height, src, dst, srcPixelBytes, dstPixelBytes, params, category,
                          progressStart, progressDelta, true);
    }
    else if ((long long)height < (long long)r + kStripeHeight || MP_UI_checkKernelNeedFullSize(name) ||
             MP_UI_GetMaxMemAllocSize(MP_UI_GetCalcMode()) > wholeBytes)
    {
        // Reached when the image is shorter than a stripe plus one radius, when the kernel needs
        // the full picture, or when the chosen mode can allocate the whole image. The mode was
        // chosen by the size of a stripe, so executeKernelFull chooses again by the full size.
        result = executeKernelFull(name, width, height, src, dst, srcPixelBytes, dstPixelBytes, params,
                                   category, progressStart, progressDelta, uploadSource, readBack);
    }
    else
    {
        const unsigned mode = (unsigned)MP_UI_GetCalcMode();
        // Starts as a failure so that mode 1, which skips the device block, goes on to runOnCpu.
        result = -6;
        if (mode == 2 || mode == 3)
        {
            // The stripes are uploaded from host memory, so a result still on the device has to
            // get into src before they start. This also releases the pair, and the sync inside a
            // later runOnCpu then finds nothing to do.
            syncKeptToHost(src, (size_t)srcPixelBytes * width * height, uploadSource);
            result = runStripes(mode, name, r, width, height, src, dst, srcPixelBytes, dstPixelBytes, params,
                                category, progressStart, progressDelta);
        }
        if (result == 0)
            kind = "zerlegt";
        else
            result = runOnCpu(name, width, height, src, dst, srcPixelBytes, dstPixelBytes, params, category,
                              progressStart, progressDelta, uploadSource);
    }

    if (MP::KernelOutput())
    {
        // Keeps the index inside the four names.
        int mode = MP_UI_GetCalcMode();
        if (mode < 0 || mode > 3)
            mode = 0;
        std::printf("%11.4f ms %s/%s/%s(%d,%d),Err:%d\r\n", MP_UI_GetTimeDifference(), name, kModeNames[mode],
                    kind, r, (int)kStripeHeight, result);
        std::fflush(stdout);
    }
    return result;
}

// Runs one kernel over several pictures side by side on the processor. It goes back to one
// executeKernel call per picture when a pointer is missing, fewer than two pictures or places are
// given, the kernel has no form for several frames, or a picture would go to a device. Source
// pixels are fixed at 6 bytes.
int OpenCLManager::executeKernelFrames(const char* name, unsigned width, unsigned height,
                                       const MP_KernelFrame* frames, int count, int atOnce, int category,
                                       float progressStart, float progressDelta, unsigned dstPixelBytes)
{
    MP::EngineLock lock;
    const auto oneByOne = [&]()
    {
        int result = 0;
        for (int k = 0; k < count; ++k)
            result = executeKernel(name, width, height, reinterpret_cast<float*>(frames[k].src),
                                   reinterpret_cast<float*>(frames[k].dst), 6, dstPixelBytes,
                                   frames[k].params, category, progressStart, progressDelta);
        return result;
    };
    // Nothing to do is no error: an empty or negative count gives 0 even without a name or frames,
    // while a positive count without them gives -2.
    if (!name || count <= 0 || !frames)
        return count > 0 ? -2 : 0;
    // The loop further down uses each params without a test. Incomplete frames go through
    // executeKernel, which has its own handling of null pointers.
    bool whole = true;
    for (int k = 0; k < count; ++k)
        whole = whole && frames[k].src && frames[k].dst && frames[k].params;
    if (!whole || count < 2 || atOnce < 2 || !MP_UI_hasKernelFramesForm(name))
        return oneByOne();
    if (MP_UI_GetIsCalculatingCancelRequest())
        return 0;
    MP_UI_SetTime();
    qstrncpy(m_szKernelName, name, sizeof(m_szKernelName));

    // Each block as executeKernel fills it, and the mode it would choose: the pictures go together only
    // when every one of them would run on the processor, whole or in stripes.
    std::vector<MP_KernelFrame> run;
    // Turns false at the first picture that would use a device and ends the loop. Blocks already
    // filled by then do no harm, since executeKernel fills them again.
    bool processor = true;
    const double wholeBytes = (double)width * (double)height * (6.0 + dstPixelBytes);
    for (int k = 0; k < count && processor; ++k)
    {
        MP_Params* params = frames[k].params;
        if (!MP_UI_isKernelExecutionNeeded(name, params))
            continue;
        double stripeBytes = 0.0;
        prepareBlock(name, width, height, 6, dstPixelBytes, params, &stripeBytes);
        // Both sizes are tested because either can be the smaller one: for an image with fewer
        // rows than a stripe with its borders, stripeBytes is above wholeBytes.
        processor = chooseCalcMode(name, width, height, stripeBytes) == 1 &&
                    chooseCalcMode(name, width, height, wholeBytes) == 1;
        run.push_back(frames[k]);
    }
    if (!processor)
        return oneByOne();
    if (run.empty())
        return 0;
    // What runOnCpu does before each call.
    for (const MP_KernelFrame& f : run)
    {
        // With uploadSource true this reads nothing back; the first pass discards a kept pair and
        // the later ones find none.
        syncKeptToHost(reinterpret_cast<float*>(f.src), (size_t)6 * width * height, true);
        f.params->unit_kernel_multiplier = getKernelMultiplier(name);
        setKernelSuperquadricTable(kernelRadius(name, f.params), f.params);
    }
    MP_UI_SetCalcMode(1);
    const int result =
        MP_UI_executeKernelFrames(name, width, height, run.data(), static_cast<int>(run.size()), atOnce, 6,
                                  dstPixelBytes, category, progressStart, progressDelta);
    if (MP::KernelOutput())
    {
        std::printf("%11.4f ms %s/%s/komplett, %d pictures, up to %d side by side,Err:%d\r\n",
                    MP_UI_GetTimeDifference(), name, kModeNames[1], static_cast<int>(run.size()), atOnce, result);
        std::fflush(stdout);
    }
    return result;
}

// Runs the whole image on the device that can hold both buffers, or on the processor. With
// readBack false the result can end up in either place: a device run keeps it in its buffer and
// sets m_bKept, while the processor fallback writes dst and leaves m_bKept false.
int OpenCLManager::executeKernelFull(const char* name, unsigned width, unsigned height, float* src,
                                     float* dst, unsigned srcPixelBytes, unsigned dstPixelBytes,
                                     MP_Params* params, int category, float progressStart,
                                     float progressDelta, bool uploadSource, bool readBack)
{
    MP::EngineLock lock;
    qstrncpy(m_szKernelNameFull, name, sizeof(m_szKernelNameFull));
    const double wholeBytes =
        (double)width * (double)height * ((double)srcPixelBytes + (double)dstPixelBytes);
    const unsigned mode = (unsigned)chooseCalcMode(name, width, height, wholeBytes);
    params->unit_kernel_multiplier = getKernelMultiplier(name);

    // Also covers a mode outside 1 .. 3, which reaches the processor through the failure test
    // below.
    int result = -6;
    if ((mode == 2 || mode == 3) && src && dst)
        result = runWholeOnDevice(mode, name, width, height, src, dst, srcPixelBytes, dstPixelBytes, params,
                                  category, progressStart, progressDelta, uploadSource, readBack);
    if (mode == 1 || result != 0)
        return runOnCpu(name, width, height, src, dst, srcPixelBytes, dstPixelBytes, params, category,
                        progressStart, progressDelta, uploadSource);
    return 0;
}

// The two slots take turns as source and destination. A run without readBack swaps their roles, so
// the next call with uploadSource false finds its input already on the device and skips the
// upload. A run that reads back releases the pair at the end.
int OpenCLManager::runWholeOnDevice(unsigned mode, const char* name, unsigned width, unsigned height,
                                    float* src, float* dst, unsigned srcPixelBytes, unsigned dstPixelBytes,
                                    MP_Params* params, int category, float progressStart, float progressDelta,
                                    bool uploadSource, bool readBack)
{
    cl_context context;
    cl_command_queue queue;
    cl_program program;
    if (!modeObjects(mode, &context, &queue, &program))
        return -6;
    const OpenCLEntryPoints& cl = entryPoints();
    // The cast comes first so that the whole product is computed in size_t and not in 32 bits.
    const size_t S = (size_t)srcPixelBytes * width * height;
    const size_t D = (size_t)dstPixelBytes * width * height;

    // A kept result of another device or another image size cannot serve this call on the device.
    if (m_bKept && (m_iKeptMode != mode || m_imageBufferBytes[m_iSrcBuffer] != S))
        syncKeptToHost(src, S, uploadSource);
    if (m_bKept && uploadSource)
        m_bKept = false; // the caller's host source is newer than the kept result
    // Remembered here because the failure branch at the end must know whether src on the host is
    // out of date.
    const bool usesKept = m_bKept;
    const bool upload = !usesKept;
    // A buffer is valid only in the context that created it, so slots of the other device cannot
    // be reused.
    if (!m_pImageBuffer[0] && !m_pImageBuffer[1])
        m_iKeptMode = mode;
    else if (m_iKeptMode != mode)
        releaseImagePair();
    m_iKeptMode = mode;

    int result = 0;
    // Sizes follow the current roles of the slots: after one swap m_iSrcBuffer is 1, so slot 0
    // needs D bytes and slot 1 needs S.
    const size_t need[2] = {m_iSrcBuffer == 0 ? S : D, m_iSrcBuffer == 0 ? D : S};
    // A kept source slot survives this loop, since its size was compared with S above; only the
    // destination slot can be replaced then.
    for (int slot = 0; slot < 2; ++slot)
    {
        // A slot left by an earlier call of another size is re-created.
        if (m_pImageBuffer[slot] && m_imageBufferBytes[slot] != need[slot])
        {
            releaseMem(&m_pImageBuffer[slot]);
            m_imageBufferBytes[slot] = 0;
        }
        if (!m_pImageBuffer[slot] && result == 0)
        {
            m_pImageBuffer[slot] = createBuffer(context, CL_MEM_READ_WRITE, need[slot], &result);
            m_imageBufferBytes[slot] = m_pImageBuffer[slot] ? need[slot] : 0;
        }
    }
    // A separate code, so that an earlier failure of the image buffers is not overwritten by this
    // one.
    int paramResult = 0;
    cl_mem paramBuffer = createBuffer(context, CL_MEM_READ_ONLY, sizeof(MP_Params), &paramResult);
    if (!paramBuffer && result == 0)
        result = paramResult;

    cl_kernel kernel = nullptr;
    if (result == 0)
    {
        if (upload)
        {
            // This write and the next do not block, so src and params must stay unchanged until
            // the clFinish below, which is reached on the failure paths too.
            m_iErr = cl.clEnqueueWriteBuffer(queue, m_pImageBuffer[m_iSrcBuffer], CL_FALSE, 0, S, src, 0,
                                             nullptr, nullptr);
            if (!checkErr(m_iErr, "clEnqueueWriteBuffer"))
                result = -6;
        }
        if (result == 0)
        {
            m_iErr = cl.clEnqueueWriteBuffer(queue, paramBuffer, CL_FALSE, 0, sizeof(MP_Params), params, 0,
                                             nullptr, nullptr);
            if (!checkErr(m_iErr, "clEnqueueWriteBuffer"))
                result = -6;
        }
        if (result == 0)
        {
            cl_int err = CL_SUCCESS;
            // A name the program does not contain fails here and sends the picture to the
            // processor.
            kernel = cl.clCreateKernel(program, name, &err);
            m_iErr = err;
            if (!checkErr(m_iErr, "clCreateKernel") || !kernel)
                result = -6;
        }
    }
    if (result == 0)
    {
        const cl_uint w = width, h = height;
        // The codes are ORed, so the sum is zero only if all five calls succeeded. Every kernel
        // takes the same five arguments in this order: width, height, source, destination,
        // parameter block.
        m_iErr = cl.clSetKernelArg(kernel, 0, sizeof(cl_uint), &w);
        m_iErr |= cl.clSetKernelArg(kernel, 1, sizeof(cl_uint), &h);
        m_iErr |= cl.clSetKernelArg(kernel, 2, sizeof(cl_mem), &m_pImageBuffer[m_iSrcBuffer]);
        m_iErr |= cl.clSetKernelArg(kernel, 3, sizeof(cl_mem), &m_pImageBuffer[m_iDstBuffer]);
        m_iErr |= cl.clSetKernelArg(kernel, 4, sizeof(cl_mem), &paramBuffer);
        if (!checkErr(m_iErr, "clSetKernelArg"))
            result = -6;
    }
    if (result == 0)
    {
        const int maxPixel = MP_UI_getMaxPixelPerKernel(name, params);
        if (maxPixel <= 0 || partitionLineKernel(kernel, 0, width, height, (unsigned)maxPixel, queue,
                                                 category, progressStart, progressDelta) != 0)
            result = -6;
    }
    // partitionLineKernel returns 0 on a cancel as well, so the request is asked for again;
    // otherwise a partly computed picture would be copied over dst.
    if (result == 0 && readBack && !MP_UI_GetIsCalculatingCancelRequest())
    {
        m_iErr = cl.clEnqueueReadBuffer(queue, m_pImageBuffer[m_iDstBuffer], CL_FALSE, 0, D, dst, 0, nullptr,
                                        nullptr);
        if (!checkErr(m_iErr, "clEnqueueReadBuffer"))
            result = -6;
    }
    // Runs after errors too: transfers already queued still use src, params and dst, and they must
    // end before the buffers are released and the caller gets its memory back.
    m_iErr = cl.clFlush(queue);
    if (!checkErr(m_iErr, "clFlush"))
        result = -6;
    m_iErr = cl.clFinish(queue);
    if (!checkErr(m_iErr, "clFinish"))
        result = -6;
    if (kernel)
    {
        m_iErr = cl.clReleaseKernel(kernel);
        checkErr(m_iErr, "clReleaseKernel");
    }

    if (result == 0 && !readBack)
    {
        // The result stays on the device and becomes the source of the next call.
        std::swap(m_iSrcBuffer, m_iDstBuffer);
        m_bKept = true;
    }
    else if (result != 0 && usesKept)
        syncKeptToHost(src, S, false); // the kept source slot is untouched: hand it to the fallback
    else
        releaseImagePair();
    releaseMem(&paramBuffer);
    return result;
}

// Each stripe yields up to kStripeHeight rows and is uploaded with radius extra rows on both
// sides, as far as the image has them, so the kernel sees the true neighbours of its edge rows.
// Finished rows collect in a host scratch buffer and reach dst only when all stripes are done;
// after a failure the caller can start over on the processor.
int OpenCLManager::runStripes(unsigned mode, const char* name, int radius, unsigned width, unsigned height,
                              float* src, float* dst, unsigned srcPixelBytes, unsigned dstPixelBytes,
                              MP_Params* params, int category, float progressStart, float progressDelta)
{
    cl_context context;
    cl_command_queue queue;
    cl_program program;
    if (!modeObjects(mode, &context, &queue, &program))
        return -6;
    const OpenCLEntryPoints& cl = entryPoints();
    const size_t srcRow = (size_t)srcPixelBytes * width;
    const size_t dstRow = (size_t)dstPixelBytes * width;
    unsigned char* scratch = static_cast<unsigned char*>(MP_UpdateBuffer((uint64_t)dstRow * height));
    // Tested before any OpenCL object exists, so this return has nothing to release.
    if (!scratch)
        return -1;
    // Upper bound for the rows of one stripe with both borders, so one pair of buffers serves all
    // stripes.
    const size_t stripeRows = 2 * (size_t)radius + kStripeHeight;

    int result = 0;
    cl_mem srcBuffer = createBuffer(context, CL_MEM_READ_ONLY, srcRow * stripeRows, &result);
    cl_mem dstBuffer =
        result == 0 ? createBuffer(context, CL_MEM_WRITE_ONLY, dstRow * stripeRows, &result) : nullptr;
    cl_mem paramBuffer =
        result == 0 ? createBuffer(context, CL_MEM_READ_ONLY, sizeof(MP_Params), &result) : nullptr;
    cl_kernel kernel = nullptr;
    if (result == 0)
    {
        cl_int err = CL_SUCCESS;
        kernel = cl.clCreateKernel(program, name, &err);
        m_iErr = err;
        if (!checkErr(m_iErr, "clCreateKernel") || !kernel)
            result = -6;
    }
    const int maxPixel = MP_UI_getMaxPixelPerKernel(name, params);
    bool cancelled = false;
    for (unsigned n = 0; result == 0 && (unsigned long long)kStripeHeight * n < height; ++n)
    {
        // Cannot wrap, because the loop condition has checked the same product in 64 bits against
        // height. The end of the stripe can pass the 32-bit range and is computed in 64 bits for
        // that reason.
        const unsigned o0 = kStripeHeight * n;
        const unsigned o1 = std::min<unsigned long long>((unsigned long long)kStripeHeight * (n + 1), height);
        const unsigned q = o1 - o0;
        // Compared before subtracting, since the unsigned difference would wrap for the top
        // stripe. With radius 10, stripe 1 begins at o0 = kStripeHeight, uploads from s0 =
        // kStripeHeight - 10 and has f = 10 border rows above it.
        const unsigned s0 = o0 > (unsigned)radius ? o0 - (unsigned)radius : 0;
        const unsigned s1 =
            (unsigned)std::min<unsigned long long>((unsigned long long)o1 + (unsigned)radius, height);
        const unsigned u = s1 - s0;
        const unsigned f = o0 - s0;
        // Tells the kernel which image row the first buffer row is. The block is uploaded without
        // blocking, so the clFinish at the end of each pass must come before the next change of
        // this field.
        params->y_offset = (int32_t)s0;

        m_iErr =
            cl.clEnqueueWriteBuffer(queue, srcBuffer, CL_FALSE, 0, srcRow * u,
                                    reinterpret_cast<unsigned char*>(src) + srcRow * s0, 0, nullptr, nullptr);
        if (!checkErr(m_iErr, "clEnqueueWriteBuffer"))
            result = -6;
        if (result == 0)
        {
            m_iErr = cl.clEnqueueWriteBuffer(queue, paramBuffer, CL_FALSE, 0, sizeof(MP_Params), params, 0,
                                             nullptr, nullptr);
            if (!checkErr(m_iErr, "clEnqueueWriteBuffer"))
                result = -6;
        }
        if (result == 0)
        {
            // The height argument is the number of rows in the buffer, borders included;
            // params->height remains that of the image.
            const cl_uint w = width, h = u;
            m_iErr = cl.clSetKernelArg(kernel, 0, sizeof(cl_uint), &w);
            m_iErr |= cl.clSetKernelArg(kernel, 1, sizeof(cl_uint), &h);
            m_iErr |= cl.clSetKernelArg(kernel, 2, sizeof(cl_mem), &srcBuffer);
            m_iErr |= cl.clSetKernelArg(kernel, 3, sizeof(cl_mem), &dstBuffer);
            m_iErr |= cl.clSetKernelArg(kernel, 4, sizeof(cl_mem), &paramBuffer);
            if (!checkErr(m_iErr, "clSetKernelArg"))
                result = -6;
        }
        // Computes just the q rows from f on, leaving out the border rows. Category -1 keeps the
        // inner launches from posting messages; the stripe loop posts its own.
        if (result == 0 && (maxPixel <= 0 || partitionLineKernel(kernel, f, width, q, (unsigned)maxPixel,
                                                                 queue, -1, 0.0f, 0.0f) != 0))
            result = -6;
        if (result == 0 && !MP_UI_GetIsCalculatingCancelRequest())
        {
            // Row f of the buffer is row o0 of the image, so the rows land in the scratch buffer
            // at their final place.
            m_iErr = cl.clEnqueueReadBuffer(queue, dstBuffer, CL_FALSE, dstRow * f, dstRow * q,
                                            scratch + dstRow * o0, 0, nullptr, nullptr);
            if (!checkErr(m_iErr, "clEnqueueReadBuffer"))
                result = -6;
        }
        m_iErr = cl.clFlush(queue);
        if (!checkErr(m_iErr, "clFlush"))
            result = -6;
        m_iErr = cl.clFinish(queue);
        if (!checkErr(m_iErr, "clFinish"))
            result = -6;
        if (result == 0)
            C_AddMessage(category, progressStart +
                                       progressDelta * (float)kStripeHeight * (float)(n + 1) / (float)height);
        // The scratch buffer holds only the finished stripes: a cancelled run leaves dst as it was.
        if (MP_UI_GetIsCalculatingCancelRequest())
        {
            cancelled = true;
            break;
        }
    }
    if (result == 0 && !cancelled)
        std::memcpy(dst, scratch, dstRow * height);
    if (kernel)
    {
        m_iErr = cl.clReleaseKernel(kernel);
        checkErr(m_iErr, "clReleaseKernel");
    }
    releaseMem(&srcBuffer);
    releaseMem(&dstBuffer);
    releaseMem(&paramBuffer);
    return result;
}

// Splits the rows into launches of at most maxPixel work items. With width 1000, 100 lines,
// maxPixel 64000 and a local width of 256, the first block has 768 columns and runs as 83 and 17
// rows; the other 232 columns follow in one launch of 100 rows. A cancel returns 0, so callers
// have to ask for the request themselves.
int OpenCLManager::partitionLineKernel(cl_kernel kernel, unsigned startLine, unsigned width, unsigned lines,
                                       unsigned maxPixel, cl_command_queue queue, int category,
                                       float progressStart, float progressDelta)
{
    if (MP_UI_GetIsCalculatingCancelRequest())
        return 0;
    double t0 = MP_UI_GetActualTime();
    const unsigned mode = (unsigned)MP_UI_GetCalcMode();
    cl_device_id dev = device(mode);
    if (!isLibraryLoaded() || !dev)
        return -6;
    const OpenCLEntryPoints& cl = entryPoints();
    cl_uint dimensions = 0;
    size_t itemSizes[16] = {0};
    size_t groupSize = 0;
    m_iErr =
        cl.clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions), &dimensions, nullptr);
    if (!checkErr(m_iErr, "max_work_item_dimensions"))
        return -6;
    m_iErr = cl.clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof(itemSizes), itemSizes, nullptr);
    if (!checkErr(m_iErr, "max_work_item_sizes"))
        return -6;
    m_iErr = cl.clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize, nullptr);
    if (!checkErr(m_iErr, "max_work_group_size"))
        return -6;
    // Must come before the divisions by w0 and by total below.
    if (width == 0 || lines == 0)
        return 0;

    const size_t g = std::min<size_t>(groupSize, 256);
    const size_t w0 = std::max<size_t>(1, std::min<size_t>(std::min<size_t>(itemSizes[0], g), width));
    // The global size has to be a multiple of the local size, so the columns are cut at the last
    // full multiple of w0. The rest is narrower than w0 and can be its own local width within the
    // same device limits.
    const size_t W1 = (width / w0) * w0;
    const double total = (double)width * (double)lines;
    double done = 0.0;
    int result = 0;

    // One block of columns [x0, x0 + blockWidth) with local width localWidth, in packs of rows.
    auto launchBlock = [&](size_t x0, size_t blockWidth, size_t localWidth)
    {
        // A block wider than maxPixel gives 0 here, as not even one row fits into a launch.
        const size_t pack = std::min<size_t>(maxPixel / blockWidth, lines);
        if (pack == 0)
        {
            result = -6; // no launch fits; the caller falls back to the processor
            return;
        }
        size_t rows = 0;
        while (rows < lines && result == 0)
        {
            if (MP_UI_GetIsCalculatingCancelRequest())
                return;
            const size_t count = std::min(pack, (size_t)lines - rows);
            // The offset makes the kernel see real buffer coordinates, so it needs no knowledge of
            // how the picture was split.
            const size_t offset[2] = {x0, (size_t)startLine + rows};
            const size_t global[2] = {blockWidth, count};
            const size_t local[2] = {localWidth, 1};
            m_iErr = cl.clEnqueueNDRangeKernel(queue, kernel, 2, offset, global, local, 0, nullptr, nullptr);
            if (!checkErr(m_iErr, "clEnqueueNDRangeKernel"))
            {
                result = -6;
                return;
            }
            ++m_iLaunchCount;
            rows += count;
            done += (double)blockWidth * (double)count;
            const float p = progressStart + progressDelta * (float)(done / total);
            // Messages go out at most every 100 ms; between them, and for a negative category,
            // only the global progress value is updated.
            if (category >= 0 && MP_UI_CalcTimeDifference(t0) >= 100.0)
            {
                C_AddMessage(category, p);
                t0 = MP_UI_GetActualTime();
            }
            else
                MP_UI_SetGlobalCalculationProgress(p);
            // Waiting after each pack keeps the queue short, so a cancel request takes effect
            // before the next pack instead of after everything has been queued.
            m_iErr = cl.clFinish(queue);
            if (!checkErr(m_iErr, "clFinish"))
                result = -6;
        }
    };
    launchBlock(0, W1, w0);
    if (W1 < width && result == 0)
        launchBlock(W1, width - W1, width - W1);
    return result;
}

// One launch for the whole area, without waiting: the caller has to finish the queue before it
// uses the result.
int OpenCLManager::partitionNoneKernel(cl_kernel kernel, unsigned startLine, unsigned width, unsigned height,
                                       cl_command_queue queue)
{
    if (!isLibraryLoaded())
        return -6;
    size_t lx = 1, ly = 1;
    generateKernelLocalSize(width, height, &lx, &ly);
    const size_t offset[2] = {0, startLine};
    const size_t global[2] = {width, height};
    const size_t local[2] = {lx, ly};
    m_iErr =
        entryPoints().clEnqueueNDRangeKernel(queue, kernel, 2, offset, global, local, 0, nullptr, nullptr);
    if (!checkErr(m_iErr, "clEnqueueNDRangeKernel"))
        return -6;
    ++m_iLaunchCount;
    return 0;
}

// Covers the image with full-width bands whose height is a multiple of the local height. With 640
// x 480, maxPixel 100000 and ly = 2 the limit is 156 rows; 120 is the largest even divisor of 480
// below it, giving four launches. The launches are queued only, so the caller has to wait for
// them.
int OpenCLManager::partitionTileKernel(cl_kernel kernel, unsigned width, unsigned height, unsigned maxPixel,
                                       cl_command_queue queue)
{
    if (!isLibraryLoaded() || width == 0 || height == 0)
        return -6;
    size_t lx = 1, ly = 1;
    generateKernelLocalSize(width, height, &lx, &ly);
    // Rows per launch: the largest multiple of ly that divides height and stays below maxPixel / width.
    size_t t = ly;
    const size_t limit = maxPixel / width;
    for (size_t m = ly; m < limit; m += ly)
        if (height % m == 0)
            t = m;
    // t divides height, as ly itself does, so every band is full and its row count stays a
    // multiple of ly.
    for (size_t y = 0; y < height; y += t)
    {
        const size_t offset[2] = {0, y};
        const size_t global[2] = {width, std::min<size_t>(t, height - y)};
        const size_t local[2] = {lx, ly};
        m_iErr = entryPoints().clEnqueueNDRangeKernel(queue, kernel, 2, offset, global, local, 0, nullptr,
                                                      nullptr);
        if (!checkErr(m_iErr, "clEnqueueNDRangeKernel"))
            return -6;
        ++m_iLaunchCount;
    }
    return 0;
}

// Finds the largest work group whose sides divide width and height exactly and which the device
// accepts. For 640 x 480 with all limits at 256, one row allows 160 columns, two rows allow 128,
// and 128 x 2 fills the group. An empty area gives 1 x 1.
void OpenCLManager::generateKernelLocalSize(unsigned width, unsigned height, size_t* lx, size_t* ly)
{
    const unsigned mode = (unsigned)MP_UI_GetCalcMode();
    // Limits used when the device cannot be asked: 256 in GPU mode, otherwise a single work item.
    const size_t fallback = mode == 3 ? 256 : 1;
    size_t s0 = fallback, s1 = fallback, g = fallback;
    cl_device_id dev = device(mode);
    if (isLibraryLoaded() && dev)
    {
        size_t itemSizes[16] = {0};
        size_t groupSize = 0;
        if (entryPoints().clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof(itemSizes), itemSizes,
                                          nullptr) == CL_SUCCESS &&
            entryPoints().clGetDeviceInfo(dev, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize,
                                          nullptr) == CL_SUCCESS)
        {
            s0 = itemSizes[0];
            s1 = itemSizes[1];
            g = groupSize;
        }
    }
    size_t bestI = 1, bestJ = 1;
    for (size_t j = 1; j <= s1 && j <= g && j <= height; ++j)
    {
        if (height % j)
            continue;
        // Only a strictly larger group replaces the best one, so among equal areas the lower and
        // wider shape found first stays.
        for (size_t i = 1; i <= s0 && i * j <= g && i <= width; ++i)
            if (width % i == 0 && i * j > bestI * bestJ)
            {
                bestI = i;
                bestJ = j;
            }
    }
    *lx = bestI;
    *ly = bestJ;
}
