#include "kit/CKitClock.h"

#include "MP_calc.h"

#include <utility>

namespace GUI {

namespace {
std::function<double()>& Source()
{
    static std::function<double()> source;
    return source;
}
} // namespace

double CKitClock::Now()
{
    const auto& source = Source();
    // The engine's time stamps count the steady clock's ticks; their difference from stamp 0 is the
    // steady clock's time in milliseconds.
    return source ? source() : MP_UI_CalcTimeDifference(0.0);
}

void CKitClock::SetSource(std::function<double()> source) { Source() = std::move(source); }

} // namespace GUI
