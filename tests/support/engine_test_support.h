// Pieces every engine test group needs: one engine start per process, a progress sink that records
// the kernels' posts in order, and flat test images.
#pragma once

#include <cstddef>
#include <vector>

#include "MP_calc.h"

namespace testsupport
{
using Image = std::vector<unsigned short>;

inline void InitEngineOnce()
{
    static bool done = false;
    if (!done)
    {
        MP_UI_Init("", 1);
        done = true;
    }
}

// Progress posts of the kernels, in order.
struct Post
{
    unsigned int category;
    float value;
};
inline std::vector<Post>& Posts()
{
    static std::vector<Post> p;
    return p;
}
inline void RecordPost(unsigned int category, float value)
{
    Posts().push_back({category, value});
}

// A w x h RGB image of one colour.
inline Image FlatImage(int w, int h, unsigned short r, unsigned short g, unsigned short b)
{
    Image img(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < img.size(); i += 3)
    {
        img[i] = r;
        img[i + 1] = g;
        img[i + 2] = b;
    }
    return img;
}
} // namespace testsupport
