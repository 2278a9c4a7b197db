// The factory add-on's operator description as the tests read it (Qt's DOM classes), the parameter
// block its defaults give, and the effect textures its filters read.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <vector>

#include "filter_support.h"
#include "kernels/MP_params.h"

namespace OperatorDescription
{
struct Element
{
    QString kind;
    QDomElement e;
};

struct Operator
{
    QDomElement e;
    QString kernel;
    // Value elements in parameter-row order (sliders, positions, lines, curves, colours).
    std::vector<Element> rows;
    int combos = 0;
    int geometries = 0;
};

struct Description
{
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    bool parsed = false;
    std::vector<Operator> ops;
};

// The factory add-on's description; read once, on first use.
const Description& Loaded();
// The description built into the editor (the operators it describes itself, whatever the add-ons say).
const Description& BuiltInLoaded();

using ftest::ParamsPtr;

// The parameter block as the post-processing chain and the dispatcher's caller fill it: the rows
// from the operator's defaults, the blend row at mode 0 and full opacity, the global fields for a
// full-size render of a w x h image.
ParamsPtr DefaultParams(const Operator& op, const std::vector<unsigned short>& image, int w, int h);

// The effect texture slots the described filters read, with the texel format and the smallest size
// their filters accept: the texture sliders select within one range, a few filters read a fixed slot.
struct TextureRange
{
    int first;
    int last;
    int bytes; // 3: 8-bit RGB, 6: 16-bit RGB
    int width;
    int height;
};

// The range that holds first..last; null when none does.
const TextureRange* RangeOf(int first, int last);

// Fills every slot of the table with seeded noise, as the main window's texture table fills them from
// its pictures; returns the slots to free.
std::vector<int> InstallTextures();
} // namespace OperatorDescription
