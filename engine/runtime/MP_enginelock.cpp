#include "runtime/MP_enginelock.h"

namespace MP
{
std::recursive_mutex& EngineMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
} // namespace MP
