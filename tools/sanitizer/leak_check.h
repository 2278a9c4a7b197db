// The leak check of a sanitizer build, run early: LeakSanitizer's own check at exit stops every thread
// of the process, and its tracer can crash ("Tracer caught signal 11") when it meets threads that are
// just ending, as PoCL's device threads do once the OpenCL objects are released. Checked here, while
// every thread still runs or waits, the result is the same and the check at exit is skipped.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void CheckLeaksNow()
{
    __lsan_do_leak_check();
}
#else
inline void CheckLeaksNow() {}
#endif
