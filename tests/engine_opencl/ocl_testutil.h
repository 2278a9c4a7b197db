// Shared by the OpenCL tests: the device set-up once per process, a few OpenCL calls the manager does
// not make (program and device queries), and stdout capture.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <QLibrary>
#include <gtest/gtest.h>

#include "MP_calc.h"
#include "opencl/openclmanager.h"

namespace ocltest
{
struct ExtraCl
{
    decltype(&::clGetProgramInfo) getProgramInfo = nullptr;
    decltype(&::clGetDeviceInfo) getDeviceInfo = nullptr;
    decltype(&::clCreateKernel) createKernel = nullptr;
    decltype(&::clReleaseKernel) releaseKernel = nullptr;
};

// Resolved from the same ICD loader the manager binds.
inline const ExtraCl& Extra()
{
    static ExtraCl cl = []
    {
        ExtraCl e;
        QLibrary lib(QStringLiteral("libOpenCL.so.1"));
        if (lib.load())
        {
            e.getProgramInfo = reinterpret_cast<decltype(e.getProgramInfo)>(lib.resolve("clGetProgramInfo"));
            e.getDeviceInfo = reinterpret_cast<decltype(e.getDeviceInfo)>(lib.resolve("clGetDeviceInfo"));
            e.createKernel = reinterpret_cast<decltype(e.createKernel)>(lib.resolve("clCreateKernel"));
            e.releaseKernel = reinterpret_cast<decltype(e.releaseKernel)>(lib.resolve("clReleaseKernel"));
        }
        return e;
    }();
    return cl;
}

// Runs f with standard output captured and returns what it printed.
template <typename F> std::string Captured(F f)
{
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
}

inline int CountOccurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The manager with PoCL's CPU device set up (mode 2). Sets it up again when an earlier test left it
// without a usable program. Without a device the caller's ASSERT fails: the tests never skip.
inline bool DeviceReady()
{
    OpenCLManager* m = OpenCLManager::getInstance();
    if (OpenCLManager::isLibraryLoaded() && m->cpu_context && m->cpu_queue && m->cpu_program &&
        MP_UI_GetMaxMemAllocSize(2) > 0.0 && MP_UI_GetCalcForceMode() == 0)
        return true;
    OpenCLManager::setKernelSourceReader(nullptr);
    int result = -1;
    Captured([&] { result = m->setUpDevice(); });
    return result == 0 && m->cpu_program != nullptr;
}

// Names of the kernels in a built program.
inline std::vector<std::string> KernelNames(cl_program program)
{
    std::vector<std::string> names;
    size_t size = 0;
    if (!Extra().getProgramInfo ||
        Extra().getProgramInfo(program, CL_PROGRAM_KERNEL_NAMES, 0, nullptr, &size) != 0)
        return names;
    std::string text(size, '\0');
    Extra().getProgramInfo(program, CL_PROGRAM_KERNEL_NAMES, size, &text[0], nullptr);
    text.resize(std::strlen(text.c_str()));
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find(';', start);
        const std::string name =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!name.empty())
            names.push_back(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return names;
}
} // namespace ocltest
