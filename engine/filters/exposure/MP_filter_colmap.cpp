#include "filters/exposure/MP_filter_colmap.h"

#include <cstring>

#include "MP_calc.h"
#include "scheme/MP_filter_scheme.h"

namespace MP
{
unsigned short* TakeColmap(int width, int height)
{
    const size_t bytes =
        static_cast<size_t>(width) * static_cast<size_t>(height) * 3 * sizeof(unsigned short);
    unsigned short* map = static_cast<unsigned short*>(FilterMalloc(bytes));
    // A mode without share bits leaves the map unwritten: start from zeros then.
    if (map && MP_UI_GetAdaptiveLumPerPixelMode() > 0)
        std::memset(map, 0, bytes);
    return map;
}
} // namespace MP
