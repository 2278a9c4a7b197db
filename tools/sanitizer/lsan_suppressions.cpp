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

// AddressSanitizer's defaults for every program (ASAN_OPTIONS adds to them and overrides them).
// intercept_tls_get_addr=0: the runtime of this compiler records each thread's blocks of dynamic
// thread-local storage (those of dlopen'ed libraries: PoCL, its LLVM) by reading a header that
// glibc before 2.25 put in front of them. Since 2.25 glibc takes the blocks from malloc, so a block
// that starts 16 bytes into a page has the sanitizer's own chunk header read as that header, and the
// leak check then scans a range made of its bits and crashes ("Tracer caught signal 11",
// "glibc >=2.19 suspected" with verbosity=2). Off, the check still finds the blocks: they are
// allocations of the dynamic linker, which it scans as live.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
