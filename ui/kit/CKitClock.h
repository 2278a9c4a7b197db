// The widget kit's time source in milliseconds. It is the engine's clock unless a test has put its
// own in place, so that double presses and key repeat can be checked without sleeping.
#pragma once

#include <functional>

namespace GUI {

class CKitClock
{
public:
    static double Now();
    // An empty function restores the engine's clock.
    static void SetSource(std::function<double()> source);
};

} // namespace GUI
