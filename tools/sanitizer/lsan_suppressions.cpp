// Compiled into every program of a sanitizer build. LeakSanitizer reads these suppressions whatever
// the environment says, so a test program or a tool started by hand reports the same leaks as under
// ctest: none from the allocations the OpenCL ICD loader, PoCL and its LLVM keep for the life of the
// process (PoCL's compiler keeps them when it builds the kernels into an empty kernel cache).
#include "sanitizer/asan_options.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOpenCL.so\n"
           "leak:libpocl.so\n"
           "leak:libLLVM\n";
}

// AddressSanitizer's default options (see asan_options.h); weak, so that a program of its own may add
// to them.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return HALVERO_ASAN_DEFAULT_OPTIONS;
}
