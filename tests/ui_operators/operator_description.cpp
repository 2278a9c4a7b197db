// The factory add-on's operator description as the tests read it, its default parameter block and the
// effect textures its filters read.
#include "operator_description.h"

#include <QDomNodeList>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <string>

#include "MP_calc.h"
#include "preview/HDRPositionPicker.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "views/MP_stats.h"

namespace OperatorDescription
{
namespace
{
// The order of the kinds fixes the order of an operator's rows, and DefaultParams gives row n of
// the parameter block to entry n. Reordering this list would move the values to other rows.
const QStringList kValueKinds = {"slider", "position", "line", "spline", "color"};

QString DescriptionPath()
{
    return QStringLiteral(HALVERO_EFFECTS_XML);
}
} // namespace

// A file that cannot be opened gives no operators and the error "cannot open". A parse error
// leaves its text, line and column in the result, so callers should look at parsed before they use
// the operators.
Description Read(const QString& path)
{
    Description r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
    {
        r.error = "cannot open";
        return r;
    }
    r.parsed = static_cast<bool>(r.doc.setContent(&f, &r.error, &r.line, &r.column));
    const QDomNodeList list = r.doc.elementsByTagName("operator");
    for (int i = 0; i < list.count(); ++i)
    {
        Operator op;
        op.e = list.at(i).toElement();
        op.kernel = op.e.attribute("kernel");
        // Rows are grouped by kind and keep document order only within a kind: a position written
        // before a slider still comes after it.
        for (const QString& kind : kValueKinds)
        {
            const QDomNodeList children = op.e.elementsByTagName(kind);
            for (int j = 0; j < children.count(); ++j)
                op.rows.push_back({kind, children.at(j).toElement()});
        }
        op.combos = op.e.elementsByTagName("combo").count();
        op.geometries = op.e.elementsByTagName("geometry").count();
        r.ops.push_back(op);
    }
    return r;
}

const Description& Loaded()
{
    // The file is read once, on the first call, and all callers share the result; a failed read is
    // kept as well.
    static const Description d = Read(DescriptionPath());
    return d;
}

const Description& BuiltInLoaded()
{
    static const Description d =
        Read(QStringLiteral(HALVERO_BUILTIN_OPERATORS_XML));
    return d;
}

// The block is filled row by row from the description, and the kernel table is set last because
// its size is computed from the filled block. The image must hold w by h pixels when the operator
// asks for its luminance range.
ParamsPtr DefaultParams(const Operator& op, const std::vector<unsigned short>& image, int w, int h)
{
    ParamsPtr P = ftest::MakeParams();
    P->gpu_loopstep_mulitplier = P->cpu_loopstep_mulitplier;
    P->width = w;
    P->height = h;
    int row = 0;
    for (const Element& el : op.rows)
    {
        float* p = P->p[row++];
        const QDomElement& e = el.e;
        if (el.kind == "slider")
            p[0] = e.attribute("default").toFloat();
        else if (el.kind == "position")
        {
            p[0] = e.attribute("x").toFloat();
            p[1] = e.attribute("y").toFloat();
        }
        else if (el.kind == "line")
        {
            p[0] = e.attribute("x1").toFloat();
            p[1] = e.attribute("y1").toFloat();
            p[2] = e.attribute("x2").toFloat();
            p[3] = e.attribute("y2").toFloat();
        }
        else if (el.kind == "spline")
        {
            // The curve picker's preset: `category` is the curve mode, `default` the preset's entry in
            // the picker's list (entry k is preset k - 1; entry 0 is the free curve, left flat).
            const unsigned mode = std::min(e.attribute("category").toUInt(), 1u);
            // A missing or unreadable number becomes 0 and so selects the fallback below.
            const unsigned entry = e.attribute("default").toUInt();
            const auto& presets = HDRPositionPicker::s_ppppfSplineDefaults;
            // With category 0 and default 3 this is presets[0][2]. Entry 0 and entries above 11
            // take presets[1][0] whatever the mode, which keeps the index inside the table.
            const float(*nodes)[2] = entry >= 1 && entry <= 11 ? presets[mode][entry - 1] : presets[1][0];
            for (int k = 0; k < 6; ++k)
            {
                // Six nodes fill p[0] to p[11] as pairs; node 2 lands in p[4] and p[5].
                p[2 * k] = nodes[k][0];
                p[2 * k + 1] = nodes[k][1];
            }
        }
        else if (el.kind == "color")
        {
            // A colour starts at index 2; p[0] and p[1] keep what MakeParams put there.
            p[2] = e.attribute("r").toFloat();
            p[3] = e.attribute("g").toFloat();
            p[4] = e.attribute("b").toFloat();
        }
    }
    // After the loop, row is the number of value rows, so this pair goes into the first row behind
    // them.
    P->p[row][0] = 0.0f;
    P->p[row][1] = 100.0f;
    if (op.e.attribute("readBWpoint") == "1")
        MP_UI_GetMinMaxLuminance(image.data(), &P->lummin, &P->lummax, w, h);
    const std::string kernel = op.kernel.toStdString();
    const int size = MP::TruncToInt(static_cast<float>(MP_UI_getKernelSize(kernel.c_str(), P.get())) *
                                    P->unit_kernel_multiplier);
    // The size is held between 1 and 500: 0 becomes 1 and 800 becomes 500.
    MP_setKernelSuperquadricTable(std::max(1, std::min(size, 500)), P.get());
    return P;
}

// The ranges do not overlap. An overlap would make InstallTextures allocate a slot twice and list
// it twice among those to free.
const TextureRange kTextureRanges[] = {
    // Fixed slots: the moon picture, the glass pane, the cube sheet, the snow sheet, the bubbles.
    {1, 1, 3, 64, 64},
    {2, 2, 6, 64, 64},
    {3, 3, 6, 64, 512},
    {32, 32, 6, 576, 640},
    {40, 45, 6, 32, 32},
    // Ranges the texture sliders select within.
    {4, 10, 3, 64, 64},
    {11, 17, 3, 64, 64},
    {18, 24, 3, 64, 64},
    {25, 31, 3, 64, 64},
    {33, 39, 3, 64, 64},
    {46, 52, 3, 64, 64},
    {61, 67, 6, 512, 512},
    {68, 99, 6, 48, 48},
    {110, 139, 6, 64, 64},
    {140, 171, 6, 64, 64},
    {200, 227, 3, 64, 64},
    {240, 260, 3, 64, 64},
    {280, 291, 3, 64, 64},
    {300, 329, 3, 64, 64},
    {340, 345, 3, 64, 64},
    {360, 391, 3, 64, 64},
    {400, 403, 3, 64, 64},
    {420, 429, 3, 64, 64},
    {440, 471, 6, 64, 64},
    {480, 497, 3, 64, 64},
    {510, 513, 3, 64, 64},
    {520, 527, 3, 64, 64},
    {540, 542, 6, 384, 384},
    {600, 611, 3, 64, 64},
    {630, 639, 3, 64, 64},
    {660, 677, 6, 48, 48},
    {680, 689, 3, 64, 64},
    {720, 737, 3, 64, 64},
    {760, 767, 3, 64, 64},
};

// Both ends must lie in the same range: 5 to 9 fits 4 to 10, while 9 to 12 crosses into the next
// range and gives null. The pointer refers to the static table and is not to be freed.
const TextureRange* RangeOf(int first, int last)
{
    for (const TextureRange& r : kTextureRanges)
        if (first >= r.first && last <= r.last)
            return &r;
    return nullptr;
}

// Fills every slot of the table with seeded noise, as the main window's texture table fills them from
// its pictures; returns the slots to free.
std::vector<int> InstallTextures()
{
    std::vector<int> textureSlots;
    for (const TextureRange& r : kTextureRanges)
        for (int slot = r.first; slot <= r.last; ++slot)
        {
            MP_UI_AllocTextureData(slot, r.width, r.height, r.bytes, 1);
            auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
            // Seeding from the slot number gives each slot the same bytes in every run, so results
            // can be repeated.
            unsigned state = static_cast<unsigned>(slot) * 7919u;
            for (int i = 0; i < r.width * r.height * r.bytes; ++i)
            {
                state = state * 1103515245u + 12345u;
                // The top byte is used because the low bits of such a generator repeat after short
                // periods. The unsigned arithmetic above wraps around by definition.
                t[i] = static_cast<unsigned char>(state >> 24);
            }
            textureSlots.push_back(slot);
        }
    return textureSlots;
}

} // namespace OperatorDescription
