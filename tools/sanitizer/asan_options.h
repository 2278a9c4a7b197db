// AddressSanitizer's default options for every program of a sanitizer build (ASAN_OPTIONS adds to them
// and overrides them). tools/sanitizer/lsan_suppressions.cpp returns them; a test program that needs
// more defines its own __asan_default_options, which wins over that weak one, and returns these first.
//
// intercept_tls_get_addr=0: the runtime of this compiler records each thread's blocks of dynamic
// thread-local storage (those of dlopen'ed libraries: PoCL, its LLVM) by reading a header that glibc
// before 2.25 put in front of them. Since 2.25 glibc takes the blocks from malloc, so a block that
// starts 16 bytes into a page has the sanitizer's own chunk header read as that header ("glibc >=2.19
// suspected" with verbosity=2), and the leak check scans a range made of its bits and crashes ("Tracer
// caught signal 11"). Off, the check still finds the blocks: they are allocations of the dynamic
// linker, which it scans as live.
#pragma once

#define HALVERO_ASAN_DEFAULT_OPTIONS "intercept_tls_get_addr=0"
