// Compiled into every program of a sanitizer build. LeakSanitizer reads these suppressions whatever
// the environment says, so a test program or a tool started by hand reports the same leaks as under
// ctest: none from the allocations the OpenCL ICD loader, PoCL and its LLVM keep for the life of the
// process (PoCL's compiler keeps them when it builds the kernels into an empty kernel cache).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOpenCL.so\n"
           "leak:libpocl.so\n"
           "leak:libLLVM\n";
}
