// OpenCLManager: the process-wide owner of everything OpenCL. It binds the OpenCL library at run time
// (the engine links no OpenCL library, only the headers), probes and sets up the CPU device (mode 2)
// and the GPU device (mode 3), builds the kernel program from the resource ":/kernels/MP_calc.cl" and
// runs named pixel kernels on the processor or on a device (whole image, stripes of 500 rows, or kept
// on the device between the calls of a chain), falling back to the processor on any device failure.
#pragma once

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

struct MP_Params;
struct MP_KernelFrame;

// The 22 OpenCL entry points the manager calls, bound by LoadOpenCL_DLL; null until bound.
struct OpenCLEntryPoints
{
    decltype(&::clGetPlatformIDs) clGetPlatformIDs;
    decltype(&::clGetPlatformInfo) clGetPlatformInfo;
    decltype(&::clGetDeviceIDs) clGetDeviceIDs;
    decltype(&::clGetDeviceInfo) clGetDeviceInfo;
    decltype(&::clCreateContext) clCreateContext;
    decltype(&::clReleaseContext) clReleaseContext;
    decltype(&::clCreateProgramWithSource) clCreateProgramWithSource;
    decltype(&::clBuildProgram) clBuildProgram;
    decltype(&::clGetProgramBuildInfo) clGetProgramBuildInfo;
    decltype(&::clReleaseProgram) clReleaseProgram;
    decltype(&::clCreateCommandQueue) clCreateCommandQueue;
    decltype(&::clReleaseCommandQueue) clReleaseCommandQueue;
    decltype(&::clEnqueueWriteBuffer) clEnqueueWriteBuffer;
    decltype(&::clEnqueueReadBuffer) clEnqueueReadBuffer;
    decltype(&::clCreateBuffer) clCreateBuffer;
    decltype(&::clReleaseMemObject) clReleaseMemObject;
    decltype(&::clCreateKernel) clCreateKernel;
    decltype(&::clSetKernelArg) clSetKernelArg;
    decltype(&::clEnqueueNDRangeKernel) clEnqueueNDRangeKernel;
    decltype(&::clReleaseKernel) clReleaseKernel;
    decltype(&::clFlush) clFlush;
    decltype(&::clFinish) clFinish;
};

class OpenCLManager
{
public:
    // Reads the kernel source text; false when it cannot be read (init then builds an empty text).
    typedef bool (*KernelSourceReader)(QByteArray* text);

    static OpenCLManager* getInstance();
    static OpenCLManager* getInstancePtr();
    static void destroy();

    // Loads the OpenCL library and binds the 22 entry points; false when the file cannot be loaded or
    // an entry point is missing. Until a load succeeds every operation behaves as if OpenCL were absent.
    static bool LoadOpenCL_DLL(const QString& fileName = QStringLiteral("libOpenCL.so.1"));
    static bool isLibraryLoaded();
    static const OpenCLEntryPoints& entryPoints();
    static bool checkFuncPtr(void* pointer, const char* label);

    // The device type that mode 3 (the GPU) asks for, CL_DEVICE_TYPE_GPU unless a test runs the GPU
    // road on a CPU device.
    static void setGpuDeviceType(cl_device_type type);
    static cl_device_type gpuDeviceType();

    // The source of the kernel program; null restores the reader of the resource ":/kernels/MP_calc.cl".
    static void setKernelSourceReader(KernelSourceReader reader);
    static bool readKernelResource(QByteArray* text);
    // The 37 definition lines put in front of the resource text, the first line first.
    static QByteArray kernelDefinitionLines();

    // Start-up: loads the library and sets up the GPU device when there is a usable one, else the CPU
    // device. 0 on success (forced mode cleared); -1 with both device sizes 0 and the CPU forced.
    int setUpDevice();
    // The processor's OpenCL device alone (calculation mode 2), for the device tests, the benches and
    // the road's --opencl: loads the library, sizes mode 2, clears the GPU's size and builds the
    // program. True when the processor's program is ready; the calculation mode is left to the caller.
    bool setUpCpuDevice();

    // The per-machine kernel speed table in kernel.ini of the user's data folder: 14 force-CPU flags and
    // a start counter; measured on the first start and on every 20th.
    // True when the stored flags were loaded (counter advanced and written back); false when the table
    // must be measured (no file, or the counter passed 19 and was set to 0 in memory).
    bool kernelSpeedFromSettings();
    // Times 12 kernels forced to the processor and on the device and sets the 14 flags. Leaves the
    // forced mode cleared, the kernel log line on and no image buffers held on the device.
    void compareKernelSpeeds();
    // True when the processor wins for this kernel (the flag value); both runs use executeKernel.
    bool checkKernelSpeed(const char* name, int width, int height, float* src, float* dst, int srcPixelBytes,
                          int dstPixelBytes, MP_Params* params, bool uploadSource, bool readBack,
                          double extraCpuMs);
    // The decision of checkKernelSpeed: (tCpu + extra) / tDev below 0.98f; a ratio that is not a number
    // keeps the device.
    static bool kernelSpeedCpuWins(double cpuMs, double extraCpuMs, double deviceMs);
    void kernelSpeedToSettings();
    void calcPixelPerKernelPack();
    // The start-up step after the device set-up: with deviceStatus 0 (setUpDevice succeeded) the stored
    // table is loaded or else measured and stored, then the pixels per pack are set; otherwise nothing.
    void setUpKernelSpeeds(int deviceStatus);
    // Where the table lives: the home directory + "/Lumivex Halvero Pro/kernel.ini".
    static QString kernelSpeedFilePath();

    int setMaxMemAllocSize(unsigned mode);
    int init(unsigned mode);

    bool checkErr(int status, const char* label);
    bool checkBuildErr(int status, const char* label, cl_device_id device, cl_program program);

    int executeKernel(const char* name, unsigned width, unsigned height, float* src, float* dst,
                      unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params, int category,
                      float progressStart, float progressDelta, bool uploadSource = true,
                      bool readBack = true);
    // Runs the kernel on `count` pictures of one size (RGB16 in place or not), each with its own block, as
    // `count` calls of executeKernel in turn would: when every picture would run on the processor and
    // the kernel has a form for several pictures, up to atOnce of them side by side on the task pool
    // (each at once needs the kernel's working memory for one picture), else one executeKernel call
    // each. Returns the last status. Holds the engine lock for the whole run. The pictures are RGB16 in;
    // out RGB16, or one 16-bit weight (dstPixelBytes 2) for the weight metrics.
    int executeKernelFrames(const char* name, unsigned width, unsigned height, const MP_KernelFrame* frames,
                            int count, int atOnce, int category, float progressStart, float progressDelta,
                            unsigned dstPixelBytes = 6);
    int executeKernelFull(const char* name, unsigned width, unsigned height, float* src, float* dst,
                          unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params, int category,
                          float progressStart, float progressDelta, bool uploadSource = true,
                          bool readBack = true);
    int partitionLineKernel(cl_kernel kernel, unsigned startLine, unsigned width, unsigned lines,
                            unsigned maxPixel, cl_command_queue queue, int category, float progressStart,
                            float progressDelta);
    int partitionNoneKernel(cl_kernel kernel, unsigned startLine, unsigned width, unsigned height,
                            cl_command_queue queue);
    int partitionTileKernel(cl_kernel kernel, unsigned width, unsigned height, unsigned maxPixel,
                            cl_command_queue queue);
    void generateKernelLocalSize(unsigned width, unsigned height, size_t* lx, size_t* ly);
    float getKernelMultiplier(const char* name);
    void setKernelSuperquadricTable(int radius, MP_Params* params);
    void SetGeometryToParams(MP_Params* params, int row, int set, float direction, float halfWidth,
                             float halfHeight, float softness, float shape, float opacity, float centreX,
                             float centreY);

    // In-order queues make event lists unnecessary; kept for callers of the interface.
    cl_event* getWriteEventList() { return nullptr; }
    int getWriteEventListSize() { return 0; }
    cl_event* getKernelEventList() { return nullptr; }
    int getKernelEventListSize() { return 0; }

    // The mode choice of a run: mode 1, then 2 and 3 where the device size exceeds deviceBytes (the
    // GPU wins when both fit), never a device above the pixel limit or for a CPU-only kernel; a forced
    // mode overrides for kernels that may run on a device. Sets and returns the engine's mode.
    static int chooseCalcMode(const char* name, unsigned width, unsigned height, double deviceBytes);

    // Device launches enqueued successfully since the manager was created.
    uint64_t getLaunchCount() const { return m_iLaunchCount; }
    // True while a chain keeps its latest result on the device.
    bool hasKeptResult() const { return m_bKept; }
    cl_device_id device(unsigned mode) const { return mode == 3 ? m_device[3] : m_device[2]; }

    static const unsigned kPixelLimit = 715827882u;
    static const unsigned kStripeHeight = 500u;

    int m_iErr;
    cl_context cpu_context;
    cl_command_queue cpu_queue;
    cl_program cpu_program;
    cl_context gpu_context;
    cl_command_queue gpu_queue;
    cl_program gpu_program;
    cl_mem m_pImageBuffer[2];
    int m_iSrcBuffer;
    int m_iDstBuffer;
    QString m_sOpenCLVersion;

private:
    OpenCLManager();
    ~OpenCLManager();
    OpenCLManager(const OpenCLManager&) = delete;
    OpenCLManager& operator=(const OpenCLManager&) = delete;

    // First platform, of all, with a device of the type; false when there is none.
    bool findDevice(cl_device_type type, cl_platform_id* platform, cl_device_id* device, bool log);
    void releaseMode(unsigned mode);
    void releaseImagePair();
    // A kept chain result that the next run cannot use on the device goes back into the host source
    // (when the call relies on it and the sizes fit), then the pair is released.
    void syncKeptToHost(float* src, size_t srcBytes, bool uploadSource);
    // executeKernel's fill-in of the block before a run (spline, panorama, size, kernel table); returns
    // the kernel radius and the bytes of one stripe (*stripeBytes).
    int prepareBlock(const char* name, unsigned width, unsigned height, unsigned srcPixelBytes,
                     unsigned dstPixelBytes, MP_Params* params, double* stripeBytes);
    int runWholeOnDevice(unsigned mode, const char* name, unsigned width, unsigned height, float* src,
                         float* dst, unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params,
                         int category, float progressStart, float progressDelta, bool uploadSource,
                         bool readBack);
    int runStripes(unsigned mode, const char* name, int radius, unsigned width, unsigned height, float* src,
                   float* dst, unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params,
                   int category, float progressStart, float progressDelta);
    int runOnCpu(const char* name, unsigned width, unsigned height, float* src, float* dst,
                 unsigned srcPixelBytes, unsigned dstPixelBytes, MP_Params* params, int category,
                 float progressStart, float progressDelta, bool uploadSource);
    int kernelRadius(const char* name, MP_Params* params);
    bool modeObjects(unsigned mode, cl_context* context, cl_command_queue* queue, cl_program* program) const;
    cl_mem createBuffer(cl_context context, cl_mem_flags flags, size_t bytes, int* result);
    void releaseMem(cl_mem* mem);

    static OpenCLManager* m_pInstance;

    cl_platform_id m_platform[4];
    cl_device_id m_device[4];
    size_t m_imageBufferBytes[2];
    bool m_bKept;
    unsigned m_iKeptMode;
    uint64_t m_iLaunchCount;
    char m_szKernelName[256];
    char m_szKernelNameFull[256];
};
