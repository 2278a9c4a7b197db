// halvero-clcheck: the editor's OpenCL probe. Exits 0 when a context can be made on a GPU device, 1
// otherwise. It runs as a process of its own so that a driver that hangs or crashes while the first
// context is made costs the probe, not the editor. With HALVERO_TEST_CPU_AS_GPU=1 a CPU device stands
// in for the GPU (tests run the GPU road on PoCL).
#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <vector>

#include "lib/tool_console.h"
#include "opencl/openclmanager.h"
#include "sanitizer/leak_check.h"

namespace
{
int Probe()
{
    const bool cpuAsGpu = qgetenv("HALVERO_TEST_CPU_AS_GPU") == "1";
    const cl_device_type type = cpuAsGpu ? CL_DEVICE_TYPE_CPU : CL_DEVICE_TYPE_GPU;
    if (!OpenCLManager::LoadOpenCL_DLL())
    {
        ToolConsole::Print("halvero-clcheck: no OpenCL library\n");
        return 1;
    }
    const OpenCLEntryPoints& cl = OpenCLManager::entryPoints();
    cl_uint platformCount = 0;
    if (cl.clGetPlatformIDs(0, nullptr, &platformCount) != CL_SUCCESS || platformCount == 0)
    {
        ToolConsole::Print("halvero-clcheck: no OpenCL platform\n");
        return 1;
    }
    std::vector<cl_platform_id> platforms(platformCount);
    if (cl.clGetPlatformIDs(platformCount, platforms.data(), nullptr) != CL_SUCCESS)
        return 1;
    for (cl_platform_id platform : platforms)
    {
        cl_device_id device = nullptr;
        cl_uint deviceCount = 0;
        if (cl.clGetDeviceIDs(platform, type, 1, &device, &deviceCount) != CL_SUCCESS || deviceCount == 0)
            continue;
        cl_int error = CL_SUCCESS;
        cl_context context = cl.clCreateContext(nullptr, 1, &device, nullptr, nullptr, &error);
        if (context && error == CL_SUCCESS)
        {
            cl.clReleaseContext(context);
            ToolConsole::Print("halvero-clcheck: context made\n");
            return 0;
        }
    }
    ToolConsole::Print("halvero-clcheck: no usable device\n");
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))
    {
        std::printf("Usage: halvero-clcheck [--verbose]\n"
                    "The editor's OpenCL probe: exits 0 when a context can be made on a GPU device, 1\n"
                    "otherwise (HALVERO_TEST_CPU_AS_GPU=1: a CPU device stands in for the GPU), and says\n"
                    "which.\n"
                    "\n"
                    "  --verbose    print the OpenCL loader's log lines as well\n"
                    "  -h, --help   this text\n");
        return 0;
    }
    // The loader's lines only when asked for, before it runs.
    ToolConsole::Begin(argc > 1 && std::strcmp(argv[1], "--verbose") == 0);
    const int result = Probe();
    CheckLeaksNow();
    return result;
}
