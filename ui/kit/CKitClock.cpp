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
    return source ? source() : MP_UI_GetActualTime();
}

void CKitClock::SetSource(std::function<double()> source) { Source() = std::move(source); }

} // namespace GUI
