// OpenCLManager: run-time binding of the OpenCL library, device probe and set-up, program build.
// Kernel execution lives in openclexecute.cpp.
#include "opencl/openclmanager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include <QFile>
#include <QLibrary>

#include "MP_calc.h"

namespace
{
// Entries are filled one at a time, so after a failed load some can be set and others null.
// g_clLoaded, not a single pointer, tells whether the table may be used.
OpenCLEntryPoints g_cl = {};
// Becomes true only after the last entry point has been bound. releaseMode, setMaxMemAllocSize and
// init test it before they call through g_cl.
bool g_clLoaded = false;
// The library stays loaded until the process ends; QLibrary's destructor does not unload it.
std::unique_ptr<QLibrary> g_clLibrary;
// Null means that init reads the kernel text through readKernelResource.
OpenCLManager::KernelSourceReader g_sourceReader = nullptr;
// The device type that mode 3 asks for; tests name PoCL's CPU device here to run the GPU road.
cl_device_type g_gpuDeviceType = CL_DEVICE_TYPE_GPU;

const char* const kSeparator = "_____________________________________________________________";

// One diagnostic line on standard output, ended by a carriage return and a line feed.
void Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputs("\r\n", stdout);
    // Flushing after each line means that if the driver call announced by a line hangs or crashes,
    // that line is already visible in the output.
    std::fflush(stdout);
}

// The switches put in front of the kernel source, in the order they are put in front (each new line
// goes before everything already there): the HDR weight kernels on, 36 kernels left out.
const char* const kDefinitionOrder[] = {
    "CL_COMPILE_ALG_HDR",
    "CL_DISABLE_PixelRadialBlur",
    "CL_DISABLE_PixelDirSharpen",
    "CL_DISABLE_PixelDirBlur",
    "CL_DISABLE_PixelWarp",
    "CL_DISABLE_PixelAddReflector",
    "CL_DISABLE_PixelPlastics",
    "CL_DISABLE_PixelWaxPaint",
    "CL_DISABLE_PixelLightTuner",
    "CL_DISABLE_PixelTiltShift",
    "CL_DISABLE_PixelFocus",
    "CL_DISABLE_PixelUHDLumSharpen",
    "CL_DISABLE_PixelHDSharpen",
    "CL_DISABLE_PixelSharpen",
    "CL_DISABLE_PixelImageBloom",
    "CL_DISABLE_PixelSkySmooth",
    "CL_DISABLE_PixelColorSmooth",
    "CL_DISABLE_PixelDeNoiseFlatten",
    "CL_DISABLE_PixelDeNoiseColor",
    "CL_DISABLE_PixelColorContrast",
    "CL_DISABLE_PixelLocalContour",
    "CL_DISABLE_PixelBalanceChroma",
    "CL_DISABLE_PixelVeilingGlare",
    "CL_DISABLE_PixelImageSmooth",
    "CL_DISABLE_PixelChannelSmooth",
    "CL_DISABLE_PixelColorPencilPaint",
    "CL_DISABLE_PixelPencilPaint",
    "CL_DISABLE_PixelComicPaint",
    "CL_DISABLE_PixelLocalWhitebalance",
    "CL_DISABLE_PixelDeNoiseVariance",
    "CL_DISABLE_PixelDeNoiseLumUHD",
    "CL_DISABLE_PixelDeNoiseLumIterHD",
    "CL_DISABLE_PixelDeNoiseHD",
    "CL_DISABLE_PixelOilpaint",
    "CL_DISABLE_PixelArtworkEnhance",
    "CL_DISABLE_PixelColorEnhance",
    "CL_DISABLE_PixelEnhance",
};
// One switch that turns kernels on plus 36 that leave kernels out. Adding or removing an entry
// needs a new count here.
static_assert(sizeof(kDefinitionOrder) / sizeof(kDefinitionOrder[0]) == 37, "37 definition lines");
} // namespace

OpenCLManager* OpenCLManager::m_pInstance = nullptr;

// Creates the object on first use. There is no lock around the test and the creation, so the first
// call has to be over before other threads call in.
OpenCLManager* OpenCLManager::getInstance()
{
    if (!m_pInstance)
        m_pInstance = new OpenCLManager();
    return m_pInstance;
}

// Unlike getInstance this creates nothing: the result is null before the first getInstance and
// again after destroy, so callers must test it.
OpenCLManager* OpenCLManager::getInstancePtr()
{
    return m_pInstance;
}

void OpenCLManager::destroy()
{
    // Deleting runs the destructor, which releases the OpenCL objects of both modes; with no
    // instance it does nothing. Pointers obtained earlier become invalid. The bound library is
    // file-level state and survives, so a later getInstance starts with the entry points still
    // there.
    delete m_pInstance;
    m_pInstance = nullptr;
}

// Makes no OpenCL calls. Null handles are what releaseMode takes as "nothing to release", so an
// object that was never set up can be destroyed.
OpenCLManager::OpenCLManager()
    : m_iErr(0), cpu_context(nullptr), cpu_queue(nullptr), cpu_program(nullptr), gpu_context(nullptr),
      gpu_queue(nullptr), gpu_program(nullptr), m_iSrcBuffer(0), m_iDstBuffer(1), m_bKept(false),
      m_iKeptMode(0), m_iLaunchCount(0)
{
    m_pImageBuffer[0] = m_pImageBuffer[1] = nullptr;
    m_imageBufferBytes[0] = m_imageBufferBytes[1] = 0;
    // Four slots let the mode number serve as the index: the code here fills slot 2 for the CPU
    // device and slot 3 for the GPU device.
    for (int i = 0; i < 4; ++i)
    {
        m_platform[i] = nullptr;
        m_device[i] = nullptr;
    }
    m_szKernelName[0] = 0;
    m_szKernelNameFull[0] = 0;
}

OpenCLManager::~OpenCLManager()
{
    // The image pair goes before the contexts it was made in.
    releaseImagePair();
    releaseMode(2);
    releaseMode(3);
}

// Releases one mode's program, queue and context, the context last because the other two were
// created from it. Each handle is tested and then nulled, so a second call does nothing. A mode
// other than 3 is taken as the CPU mode.
void OpenCLManager::releaseMode(unsigned mode)
{
    // Without a bound library the release functions may be null pointers.
    if (!g_clLoaded)
        return;
    // References, so that setting them to null below clears the members themselves.
    cl_context& context = mode == 3 ? gpu_context : cpu_context;
    cl_command_queue& queue = mode == 3 ? gpu_queue : cpu_queue;
    cl_program& program = mode == 3 ? gpu_program : cpu_program;
    if (program)
    {
        m_iErr = g_cl.clReleaseProgram(program);
        checkErr(m_iErr, "clReleaseProgram");
        // Cleared even when the release reported an error, so the same handle is not released
        // twice.
        program = nullptr;
    }
    if (queue)
    {
        m_iErr = g_cl.clReleaseCommandQueue(queue);
        checkErr(m_iErr, "clReleaseCommandQueue");
        queue = nullptr;
    }
    if (context)
    {
        m_iErr = g_cl.clReleaseContext(context);
        checkErr(m_iErr, mode == 3 ? "clReleaseContext2" : "clReleaseContext");
        context = nullptr;
    }
}

// Binds the library by name and resolves each function the program uses. The first missing symbol
// ends the attempt with false, and the manager then counts as having no OpenCL even though the
// library itself was loaded.
bool OpenCLManager::LoadOpenCL_DLL(const QString& fileName)
{
    // A new attempt starts from nothing bound, so a failed load leaves OpenCL absent.
    g_clLoaded = false;
    g_cl = OpenCLEntryPoints{};
    const QByteArray name = fileName.toLocal8Bit();
    // Held locally until load succeeds, so a library that cannot be loaded does not replace the
    // one g_clLibrary already holds.
    std::unique_ptr<QLibrary> library(new QLibrary(fileName));
    if (!library->load())
    {
        Line("%s could not be loaded", name.constData());
        return false;
    }
    Line("%s loaded", name.constData());
    g_clLibrary = std::move(library);

// Looks the symbol up by the field's own name and casts it to the field's own type, so name and
// signature cannot drift apart. The return leaves LoadOpenCL_DLL itself, before g_clLoaded is set.
#define HALVERO_BIND_CL(fn)                                                                                  \
    g_cl.fn = reinterpret_cast<decltype(g_cl.fn)>(g_clLibrary->resolve(#fn));                                \
    if (!checkFuncPtr(reinterpret_cast<void*>(g_cl.fn), #fn))                                                \
        return false;

    HALVERO_BIND_CL(clGetPlatformIDs)
    HALVERO_BIND_CL(clGetPlatformInfo)
    HALVERO_BIND_CL(clGetDeviceIDs)
    HALVERO_BIND_CL(clGetDeviceInfo)
    HALVERO_BIND_CL(clCreateContext)
    HALVERO_BIND_CL(clReleaseContext)
    HALVERO_BIND_CL(clCreateProgramWithSource)
    HALVERO_BIND_CL(clBuildProgram)
    HALVERO_BIND_CL(clGetProgramBuildInfo)
    HALVERO_BIND_CL(clReleaseProgram)
    HALVERO_BIND_CL(clCreateCommandQueue)
    HALVERO_BIND_CL(clReleaseCommandQueue)
    HALVERO_BIND_CL(clEnqueueWriteBuffer)
    HALVERO_BIND_CL(clEnqueueReadBuffer)
    HALVERO_BIND_CL(clCreateBuffer)
    HALVERO_BIND_CL(clReleaseMemObject)
    HALVERO_BIND_CL(clCreateKernel)
    HALVERO_BIND_CL(clSetKernelArg)
    HALVERO_BIND_CL(clEnqueueNDRangeKernel)
    HALVERO_BIND_CL(clReleaseKernel)
    HALVERO_BIND_CL(clFlush)
    HALVERO_BIND_CL(clFinish)
#undef HALVERO_BIND_CL

    g_clLoaded = true;
    return true;
}

bool OpenCLManager::isLibraryLoaded()
{
    return g_clLoaded;
}

// Gives out the table itself, not a copy, so a later load changes what the caller sees. Check
// isLibraryLoaded first, since entries can be null.
const OpenCLEntryPoints& OpenCLManager::entryPoints()
{
    return g_cl;
}

// Takes the pointer as void* so that the stream prints its address; a function pointer would be
// printed as a bool.
bool OpenCLManager::checkFuncPtr(void* pointer, const char* label)
{
    std::cout << (pointer ? "SUCCESS " : "ERROR ") << "checkFuncPtr: " << label << " " << pointer << "\r\n"
              << std::flush;
    return pointer != nullptr;
}

// Logs failures and stays silent on success. It changes no state, so whether a failure matters is
// left to the caller: init ignores the result for its device queries, while setMaxMemAllocSize
// gives up on it.
bool OpenCLManager::checkErr(int status, const char* label)
{
    if (status == CL_SUCCESS)
        return true;
    Line("ERROR checkErr: %s (%d)", label, status);
    return false;
}

// Like checkErr, but also prints the compiler's log for the device. The result is false for a
// failed build whether or not the log could be fetched, and m_iErr keeps the build's own code.
bool OpenCLManager::checkBuildErr(int status, const char* label, cl_device_id device, cl_program program)
{
    if (status == CL_SUCCESS)
        return true;
    Line("ERROR checkBuildErr: %s (%d)", label, status);
    if (g_clLoaded && program && device)
    {
        // The first query asks only for the length, the second fetches the text.
        size_t size = 0;
        if (g_cl.clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, 0, nullptr, &size) ==
            CL_SUCCESS)
        {
            // One extra zero byte keeps the text terminated for %s whatever the driver reports: a
            // size of 100 gives a buffer of 101, and an empty log still prints as an empty string.
            std::vector<char> log(size + 1, 0);
            if (g_cl.clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, size, log.data(),
                                           nullptr) == CL_SUCCESS)
                Line("%s", log.data());
        }
    }
    return false;
}

// Read anew by each probe and each init, so set it before setUpDevice. Changing it between the two
// would make init pick another device than the one whose memory limit was probed.
void OpenCLManager::setGpuDeviceType(cl_device_type type)
{
    g_gpuDeviceType = type;
}

cl_device_type OpenCLManager::gpuDeviceType()
{
    return g_gpuDeviceType;
}

// Takes effect at the next init; null brings back the built-in resource reader. The reader must
// return false on failure, which makes init fail.
void OpenCLManager::setKernelSourceReader(KernelSourceReader reader)
{
    g_sourceReader = reader;
}

// Reads the kernel text from the Qt resources compiled into the program. When the resource cannot
// be opened, the caller's text is left unchanged.
bool OpenCLManager::readKernelResource(QByteArray* text)
{
    QFile file(QStringLiteral(":/kernels/MP_calc.cl"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = file.readAll();
    file.close();
    return true;
}

// Prepending reverses the table: after two entries the text is the CL_DISABLE_PixelRadialBlur line
// followed by the CL_COMPILE_ALG_HDR line. At the end CL_DISABLE_PixelEnhance stands first and
// CL_COMPILE_ALG_HDR last.
QByteArray OpenCLManager::kernelDefinitionLines()
{
    QByteArray lines;
    for (const char* name : kDefinitionOrder)
        lines.prepend(QByteArray("#define ") + name + " \r\n");
    return lines;
}

// Needs a bound library, which both callers check beforehand. The two outputs are written only
// when a device is found. Go by the return value rather than m_iErr, which still reads success
// when the platform count is zero.
bool OpenCLManager::findDevice(cl_device_type type, cl_platform_id* platform, cl_device_id* device, bool log)
{
    cl_uint numPlatforms = 0;
    if (log)
        Line("call clGetPlatformIDs(num_entries, platforms, &num_platforms)");
    // With no array this only asks for the count, which sizes the vector for the second call.
    m_iErr = g_cl.clGetPlatformIDs(0, nullptr, &numPlatforms);
    if (!checkErr(m_iErr, "clGetPlatformIDs") || numPlatforms == 0)
        return false;
    std::vector<cl_platform_id> platforms(numPlatforms);
    m_iErr = g_cl.clGetPlatformIDs(numPlatforms, platforms.data(), &numPlatforms);
    if (!checkErr(m_iErr, "clGetPlatformIDs"))
        return false;
    // The first platform that has a device of the type, not simply the first platform.
    for (cl_uint i = 0; i < numPlatforms; ++i)
    {
        // Room for two, though only the first is used. numDevices may be larger than 2, because
        // the driver reports how many devices match, not how many it wrote.
        cl_device_id devices[2] = {nullptr, nullptr};
        cl_uint numDevices = 0;
        if (log)
            Line("call clGetDeviceIDs(platforms[%u], device_type, num_entries, devices, &num_devices)", i);
        // A platform without a device of this type answers with an error code. That is expected
        // here, so it does not go through checkErr and the search moves on to the next platform.
        m_iErr = g_cl.clGetDeviceIDs(platforms[i], type, 2, devices, &numDevices);
        if (log)
            Line("%d", m_iErr);
        if (m_iErr == CL_SUCCESS && numDevices > 0 && devices[0])
        {
            *platform = platforms[i];
            *device = devices[0];
            return true;
        }
    }
    // Reached when no platform matched. If the last one reported success but gave no device, the
    // code is replaced so that m_iErr does not read as success; otherwise the last platform's
    // error stays.
    if (m_iErr == CL_SUCCESS)
        m_iErr = CL_DEVICE_NOT_FOUND;
    return false;
}

// Probes the device for a mode and publishes how much memory one allocation may take. A return of
// 0 alone does not mean usable: an unavailable device also gives 0, with the limit left at 0.0.
// Callers therefore test both the result and the limit.
int OpenCLManager::setMaxMemAllocSize(unsigned mode)
{
    Line("%s", kSeparator);
    Line("OpenCLManager::setMaxMemAllocSize");
    // Cleared first, so that each early return below leaves the mode marked as having no memory.
    MP_UI_SetMaxMemAllocSize(mode, 0.0);
    const cl_device_type type = mode == 3 ? g_gpuDeviceType : CL_DEVICE_TYPE_CPU;
    Line("Device Type: %d", (int)type);
    if (!g_clLoaded)
    {
        Line("OpenCL library not loaded");
        return -1;
    }
    const unsigned slot = mode == 3 ? 3 : 2;

    cl_uint numPlatforms = 0;
    Line("call clGetPlatformIDs(0, NULL, &num_platforms)");
    m_iErr = g_cl.clGetPlatformIDs(0, nullptr, &numPlatforms);
    Line("%d - num_platforms:%u", m_iErr, numPlatforms);
    if (!checkErr(m_iErr, "clGetPlatformIDs") || numPlatforms == 0)
        return -1;

    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    if (!findDevice(type, &platform, &device, true))
        return -1;
    // Stored before the availability checks, so a filled slot does not prove that the device can
    // be used.
    m_platform[slot] = platform;
    m_device[slot] = device;

    cl_bool available = CL_FALSE;
    cl_bool compilerAvailable = CL_FALSE;
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_AVAILABLE , sizeof(available), &available, NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_AVAILABLE, sizeof(available), &available, nullptr);
    Line("%d", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_AVAILABLE"))
        return -1;
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_COMPILER_AVAILABLE  , sizeof(compileravailable), "
         "&compileravailable, NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_COMPILER_AVAILABLE, sizeof(compilerAvailable),
                                  &compilerAvailable, nullptr);
    Line("%d", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_COMPILER_AVAILABLE "))
        return -1;
    // The queries worked but the device cannot run or compile kernels: no error, yet the limit
    // stays 0.0 and callers pass the device over.
    if (!available || !compilerAvailable)
        return 0;

    // Starts at the same amount that is subtracted at the end, so a value the driver left
    // untouched would publish 0.0, which counts as unusable.
    cl_ulong maxMemAllocSize = 131072;
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(max_mem_alloc_size), "
         "&max_mem_alloc_size, NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(maxMemAllocSize),
                                  &maxMemAllocSize, nullptr);
    Line("%d", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE"))
        return -1;

    char version[512];
    std::memset(version, 0, sizeof(version));
    size_t versionSize = 0;
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_VERSION, sizeof(device_version), device_version, "
         "&device_version_size_ret)");
    // One byte less than the buffer is offered, so the last zero from memset always ends the
    // string.
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_VERSION, sizeof(version) - 1, version, &versionSize);
    Line("%d", m_iErr);
    if (!checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_VERSION"))
        return -1;
    // Compares exactly the ten characters of "OpenCL 1.0": such a device is refused with its limit
    // still 0.0, while "OpenCL 1.2" differs at the tenth character and passes.
    if (std::strncmp(version, "OpenCL 1.0", 10) == 0)
        return -1;
    // Holds back 131072 bytes of what the device reports: 1073741824 is published as 1073610752. A
    // device that reports 131072 or less ends up without a positive limit and is rejected by the
    // callers.
    MP_UI_SetMaxMemAllocSize(mode, (double)maxMemAllocSize - 131072.0);
    return 0;
}

// Needs a bound library and a positive limit from an earlier setMaxMemAllocSize for the same mode.
// It finds the device again, logs its properties, then replaces the mode's context, queue and
// program. A failed property query is only logged; a missing object, unreadable kernel source or a
// failed build gives -1.
int OpenCLManager::init(unsigned mode)
{
    const double t0 = MP_UI_GetActualTime();
    Line("%s", kSeparator);
    Line("OpenCLManager::init");
    if (mode == 2)
        Line("Initializing OpenCL: CPU");
    else if (mode == 3)
        Line("Initializing OpenCL: GPU");
    int result = 0;
    const cl_device_type type = mode == 3 ? g_gpuDeviceType : CL_DEVICE_TYPE_CPU;
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;

    // Only the two device modes own a context, queue and program.
    if (!g_clLoaded || (mode != 2 && mode != 3))
    {
        Line("%d ms - OpenCL Init", (int)MP_UI_CalcTimeDifference(t0));
        return -1;
    }

    // The limit acts as the permit for a mode. setUpDevice zeroes it for the device it did not
    // choose, so init for that mode returns -1 until it is probed again.
    if (!findDevice(type, &platform, &device, true) || !(MP_UI_GetMaxMemAllocSize(mode) > 0.0))
    {
        Line("%d ms - OpenCL Init", (int)MP_UI_CalcTimeDifference(t0));
        return -1;
    }
    // The mode is 2 or 3 from here on, so it can index the arrays directly.
    m_platform[mode] = platform;
    m_device[mode] = device;

    char info[512];
    // Asks for five consecutive platform parameters. Each pass overwrites the buffer, and only a
    // failure leaves a trace in the log.
    for (cl_uint i = 0; i < 5; ++i)
    {
        Line("call clGetPlatformInfo(platforms[0], 0x0900+i, sizeof(param_value), param_value, "
             "&param_value_size_ret)");
        size_t size = 0;
        std::memset(info, 0, sizeof(info));
        m_iErr = g_cl.clGetPlatformInfo(platform, 0x0900 + i, sizeof(info) - 1, info, &size);
        checkErr(m_iErr, "clGetPlatformInfo");
    }

    // Zeros, so that a query that fails logs 0 rather than an undefined value.
    cl_uint computeUnits = 0, dimensions = 0;
    size_t itemSizes[16] = {0};
    size_t groupSize = 0;
    cl_ulong allocSize = 0, globalSize = 0, constantSize = 0, localSize = 0;
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(compute_units), "
         "&compute_units, "
         "NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof(computeUnits), &computeUnits,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_COMPUTE_UNITS");
    Line("Compute units: %u", computeUnits);
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(workitem_dims), "
         "&workitem_dims, NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS, sizeof(dimensions), &dimensions,
                                  nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS");
    Line("Max. workitem dimensions: %u", dimensions);
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof(workitem_size), "
         "&workitem_size, "
         "NULL)");
    m_iErr =
        g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_ITEM_SIZES, sizeof(itemSizes), itemSizes, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_ITEM_SIZES");
    {
        QByteArray sizes;
        // itemSizes has 16 entries, so a device that reports more dimensions must not push the
        // loop past the end. Three dimensions of 4096 are logged as 4096/4096/4096.
        const cl_uint n = dimensions < 16 ? dimensions : 16;
        for (cl_uint i = 0; i < n; ++i)
        {
            if (i)
                sizes += '/';
            sizes += QByteArray::number((qulonglong)itemSizes[i]);
        }
        Line("Max. workitem sizes: %s", sizes.constData());
    }
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(workgroup_size), "
         "&workgroup_size, NULL)");
    m_iErr =
        g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(groupSize), &groupSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_WORK_GROUP_SIZE");
    Line("Max. workgroup size: %llu", (unsigned long long)groupSize);
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(mem_size), &mem_size, NULL)");
    m_iErr =
        g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(allocSize), &allocSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_MEM_ALLOC_SIZE");
    // Bytes to megabytes: 1073741824 is logged as 1024 MB.
    Line("Max. memory allocsize: %g MB", (double)((float)allocSize * (1.0f / 1048576.0f)));
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(mem_size), &mem_size, NULL)");
    m_iErr =
        g_cl.clGetDeviceInfo(device, CL_DEVICE_GLOBAL_MEM_SIZE, sizeof(globalSize), &globalSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_GLOBAL_MEM_SIZE");
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(mem_size), &mem_size, "
         "NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE, sizeof(constantSize),
                                  &constantSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE");
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_LOCAL_MEM_SIZE, sizeof(mem_size), &mem_size, NULL)");
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_LOCAL_MEM_SIZE, sizeof(localSize), &localSize, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_LOCAL_MEM_SIZE");
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_NAME, sizeof(device_name), device_name, NULL)");
    std::memset(info, 0, sizeof(info));
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_NAME, sizeof(info) - 1, info, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_NAME");
    Line("Device: %s", info);
    Line("call clGetDeviceInfo(devices[0], CL_DEVICE_OPENCL_C_VERSION, sizeof(device_opencl_version), "
         "device_opencl_version, &device_opencl_version_size_ret)");
    // Cleared again because the buffer still holds the device name. If the query fails, an empty
    // version is logged and stored instead of that name.
    std::memset(info, 0, sizeof(info));
    m_iErr = g_cl.clGetDeviceInfo(device, CL_DEVICE_OPENCL_C_VERSION, sizeof(info) - 1, info, nullptr);
    checkErr(m_iErr, "clGetDeviceInfo:CL_DEVICE_OPENCL_C_VERSION");
    Line("%s", info);
    m_sOpenCLVersion = QString::fromLatin1(info);

    // A second set-up of a mode replaces its objects instead of leaking them; a kept chain result
    // belongs to the old context.
    releaseImagePair();
    // The early returns above leave an earlier set-up untouched. From here on the old objects of
    // this mode are gone, even if creating the new ones fails; the other mode keeps its own.
    releaseMode(mode);
    // References again, so that the handles created below land in the members that releaseMode
    // later frees.
    cl_context& context = mode == 3 ? gpu_context : cpu_context;
    cl_command_queue& queue = mode == 3 ? gpu_queue : cpu_queue;
    cl_program& program = mode == 3 ? gpu_program : cpu_program;

    // A list of name and value pairs ended by 0, which ties the context to the platform the device
    // was found on.
    cl_context_properties properties[3] = {CL_CONTEXT_PLATFORM, (cl_context_properties)platform, 0};
    Line("call clCreateContext(context_properties, 1, devices, NULL, NULL, &err)");
    cl_int err = CL_SUCCESS;
    context = g_cl.clCreateContext(properties, 1, &device, nullptr, nullptr, &err);
    m_iErr = err;
    checkErr(m_iErr, "clCreateContext");
    if (context)
    {
        Line(mode == 3
                 ? "call clCreateCommandQueue(gpu_context, devices[0], command_queue_properties, &err)"
                 : "call clCreateCommandQueue(cpu_context, devices[0], command_queue_properties, &err)");
        err = CL_SUCCESS;
        // Properties of 0 give a queue that runs its commands in order and records no profiling
        // times.
        queue = g_cl.clCreateCommandQueue(context, device, 0, &err);
        m_iErr = err;
    }
    // Without a context no queue was tried, and m_iErr still holds the clCreateContext error,
    // which is then logged a second time under this label. The program check below works the same
    // way.
    checkErr(m_iErr, "clCreateCommandQueue");

    QByteArray resource;
    const KernelSourceReader reader = g_sourceReader ? g_sourceReader : &OpenCLManager::readKernelResource;
    if (!reader(&resource))
    {
        checkErr(-1, "MP_calc.cl");
        // Drops whatever the reader may have left behind. The set-up carries on with the
        // definition lines alone, but the result is already -1.
        resource.clear();
        result = -1;
    }
    // The switches must come before the kernels for the preprocessor to see them in time. The
    // joined text is turned into Latin-1, one byte per character, so characters outside Latin-1 in
    // the kernel file do not survive.
    const QByteArray source =
        (QString::fromLatin1(kernelDefinitionLines()) + QString::fromUtf8(resource)).toLatin1();

    Line("Creating program from source");
    Line("call clCreateProgramWithSource(cpu_context, 1, strings, lengths, &err)");
    if (context)
    {
        const char* strings[1] = {source.constData()};
        const size_t lengths[1] = {(size_t)source.size() + 1};
        err = CL_SUCCESS;
        program = g_cl.clCreateProgramWithSource(context, 1, strings, lengths, &err);
        m_iErr = err;
    }
    checkErr(m_iErr, "clCreateProgramWithSource");
    Line("%d ms - clCreateProgramWithSource", (int)MP_UI_CalcTimeDifference(t0));

    // Lets the compiler turn a * b + c into a faster, less exact multiply-add, so results may
    // differ slightly between devices.
    const char* options = "-cl-mad-enable";
    if (program)
    {
        if (mode == 3)
            Line("call clBuildProgram(gpu_program, 1, devices, %s, NULL, NULL )", options);
        // With no callback given, the call returns only when the build is over, so the status and
        // the log can be read right after it.
        m_iErr = g_cl.clBuildProgram(program, 1, &device, options, nullptr, nullptr);
        // The program object is kept after a failed build, so a non-null program does not prove
        // that it was built; the return value of init does. The next releaseMode for the mode
        // frees it.
        if (!checkBuildErr(m_iErr, "clBuildProgram", device, program))
            result = -1;
    }
    // Usable only when context, queue and program exist and the build succeeded, on either device.
    if (!context || !queue || !program)
        result = -1;
    Line("%d ms - OpenCL Init", (int)MP_UI_CalcTimeDifference(t0));
    return result;
}

// Sets up the CPU device without looking for a GPU. Unlike setUpDevice it leaves the calculation
// mode and the forced mode alone, on success and on failure, so those are up to the caller.
bool OpenCLManager::setUpCpuDevice()
{
    if (!LoadOpenCL_DLL())
        return false;
    // Both tests are needed, because the probe also returns 0 for a device that is present but
    // unavailable.
    if (setMaxMemAllocSize(2) != 0 || !(MP_UI_GetMaxMemAllocSize(2) > 0.0))
        return false;
    // Withdraws the GPU mode's limit, so that only the CPU device counts as usable.
    MP_UI_SetMaxMemAllocSize(3, 0.0);
    return init(2) == 0 && cpu_program;
}

// Loads the library, picks one device, sets it up and switches the calculation mode to match.
// Returns 0 when an OpenCL device is ready and -1 when the program has been put in mode 1 instead.
int OpenCLManager::setUpDevice()
{
    Line("%s", kSeparator);
    Line("Checking availability of OpenCL devices");
    int flag = 0;
    if (!LoadOpenCL_DLL())
        flag = -1;
    else
    {
        // The GPU when there is a usable one, else the CPU device.
        const int probe = setMaxMemAllocSize(3);
        Line("g_OpenCLManager.setMaxMemAllocSize finished, error: %d", probe);
        // The choice rests on the probe alone. If the GPU passes it but init(3) then fails, the
        // CPU device is not tried, and the failure branch at the end selects mode 1.
        if (probe == 0 && MP_UI_GetMaxMemAllocSize(3) > 0.0)
        {
            Line("call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_GPU)");
            // Set before init has succeeded; the failure branch below puts it back to 1.
            MP_UI_SetCalcMode(3);
            Line("call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU,0.0)");
            // Leaves a positive limit on the chosen device only.
            MP_UI_SetMaxMemAllocSize(2, 0.0);
            Line("call g_OpenCLManager.init(MP_CALCMODE_OPENCL_GPU)");
            if (init(3) != 0)
                flag = -1;
        }
        else
        {
            const int cpuProbe = setMaxMemAllocSize(2);
            Line("g_OpenCLManager.setMaxMemAllocSize finished, error: %d", cpuProbe);
            // Neither device passed its probe, so init is not called.
            if (cpuProbe != 0 || !(MP_UI_GetMaxMemAllocSize(2) > 0.0))
                flag = -1;
            else
            {
                Line("call MP_UI_SetCalcMode(MP_CALCMODE_OPENCL_CPU)");
                MP_UI_SetCalcMode(2);
                Line("call MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU,0.0)");
                MP_UI_SetMaxMemAllocSize(3, 0.0);
                Line("call g_OpenCLManager.init(MP_CALCMODE_OPENCL_CPU)");
                if (init(2) != 0)
                    flag = -1;
            }
        }
    }
    Line("siErrorFlag: %d", flag);
    if (flag != 0)
    {
        Line("OpenCL init failed");
        // Clearing both limits also makes a later init refuse either mode until a new probe
        // succeeds.
        MP_UI_SetMaxMemAllocSize(2, 0.0);
        MP_UI_SetMaxMemAllocSize(3, 0.0);
        Line("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)");
        // Both the forced and the current mode become 1, so nothing goes on with the device mode
        // that was set before init failed.
        MP_UI_SetCalcForceMode(1);
        MP_UI_SetCalcMode(1);
    }
    else
    {
        Line("OpenCL init successful");
        Line("call MP_UI_SetCalcForceMode(MP_CALCMODE_NONE)");
        // Lifts a mode forced by an earlier failed set-up, so that the device mode chosen above
        // can apply.
        MP_UI_SetCalcForceMode(0);
    }
    Line("%s", kSeparator);
    Line("OpenCL initialisation finished");
    return flag;
}
