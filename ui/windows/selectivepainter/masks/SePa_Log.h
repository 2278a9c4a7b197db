// The selective painter's lines on standard output and the engine result names they show.
#pragma once

#include <cstdio>

// One line on standard output, flushed at once so it stands in order with the engine's own lines.
inline void SePa_LogLine(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The name of an engine result the painter's calls return; "___UNKNOWN___" for any other.
inline const char* SePa_ResultName(int result)
{
    switch (result)
    {
    case 0:
        return "MP_SUCCESS";
    case -1:
        return "MP_OUTOFMEMORY";
    case -2:
        return "MP_ZEROPOINTER";
    default:
        return "___UNKNOWN___";
    }
}
