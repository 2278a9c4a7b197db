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
    // The engine's stamps count its clock's ticks; the difference from stamp 0 is in milliseconds.
    return source ? source() : MP_UI_CalcTimeDifference(0.0);
}

void CKitClock::SetSource(std::function<double()> source) { Source() = std::move(source); }

} // namespace GUI
