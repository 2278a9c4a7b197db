// Our own operator description (the factory add-on's XML): read with Qt's DOM classes and checked
// against the kernel table, then every operator run by name with its defaults on a small image.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MP_calc.h"
#include "preview/HDRPositionPicker.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_kernelhelpers.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "views/MP_stats.h"

#include "operator_description.h"

namespace operator_description_test
{
using namespace OperatorDescription;

// Kernels of the post-processing families that the description leaves out, each with its reason.
struct LeftOut
{
    // Spelled exactly as in the kernel table, case included: the coverage test looks it up there
    // and fails when no row has that name.
    const char* kernel;
    const char* reason;
};

// The reasons are documentation for the reader of the table; the coverage test checks only that
// the text is not empty, so keeping it true is up to whoever edits the list.
const char* const kBuiltIn = "described by the built-in operator file, which wins over any add-on";
const char* const kByName =
    "run by name by other filters and the merge only; no operator description names it";
const char* const kNoEntry =
    "its filter has no operator description entry; a stack that names it supplies the rows";

// clang-format off
const LeftOut kLeftOut[] = {
    {"MP_calcPixelTMfattal", kBuiltIn},
    {"MP_calcPixelDeNoiseMedian", kBuiltIn},
    {"MP_calcPixelbwpoint", kByName},
    {"MP_calcPixelHighlightProtect", kByName},
    {"MP_calcPixelHighlightRecover", kByName},
    {"MP_calcPixelReduceFog", kByName},
    {"MP_calcPixelFractalGrain", kByName},
    {"MP_calcPixelAnalogGrain", kByName},
    {"MP_calcPixelSubSharpen", kByName},
    {"MP_calcPixelSubDeNoiseAverage", kByName},
    {"MP_calcPixelDeNoiseLumClassHD", kByName},
    {"MP_calcPixelGradientSharpen", kByName},
    {"MP_calcPixelKernelSharpen", kByName},
    {"MP_calcPixelRetinex", kNoEntry},
    {"MP_calcPixelLumRetinex", kNoEntry},
    {"MP_calcPixelSigmoidColor", kNoEntry},
    {"MP_calcPixelColorSpectrum", kNoEntry},
    {"MP_calcPixelHorMirror", kNoEntry},
    {"MP_calcPixelVerMirror", kNoEntry},
};
// clang-format on

// The registry reports another spline row than the operator's first curve for these kernels (their
// processor filters build the curve table from their own row), and another geometry row than the
// one behind the combo row for the second list.
const std::set<std::string> kSplineRowExceptions = {"MP_calcPixelSoftBorderlight", "MP_calcPixelAddGrain",
                                                    "MP_calcPixelBlackWhite",      "MP_calcPixelSinCity",
                                                    "MP_calcPixelInvSinCity",      "MP_calcPixelCubify"};
// Kernels listed here skip the geometry comparison completely, so a changed row index in one of
// them goes unnoticed by the registry test.
const std::set<std::string> kGeometryRowExceptions = {"MP_calcPixelStructureStone", "MP_calcPixelBokehBlur",
                                                      "MP_calcPixelBokehLight", "MP_calcPixelLightPaint"};

// The accepted values of an operator's type attribute. The comparison is case-sensitive, so a new
// type must be added here in the spelling the XML uses.
const QStringList kTypes = {"tonemapping", "enhance", "geometry", "exposure", "color", "smooth", "artwork"};
// Decides which kernel table rows the coverage test holds to account: subsystem 4 and 11 to 15,
// both ends included. A kernel outside these numbers must be neither described nor listed in
// kLeftOut.
bool IsPostProcessingFamily(int subsystem)
{
    return subsystem == 4 || (subsystem >= 11 && subsystem <= 15);
}

// Linear search by exact name; null means the kernel is not excused, which the coverage test uses
// in both directions.
const LeftOut* FindLeftOut(const std::string& kernel)
{
    for (const LeftOut& l : kLeftOut)
        if (kernel == l.kernel)
            return &l;
    return nullptr;
}

float Attr(const QDomElement& e, const char* name, bool* ok)
{
    return e.attribute(name).toFloat(ok);
}

// The other tests loop over the loaded operators and would pass without checking anything on an
// empty list; the parse check and the lower bound on the operator count make such a load fail
// here.
TEST(OperatorDescription, ParsesAsOneDocumentOfOperators)
{
    const Description& d = Loaded();
    ASSERT_TRUE(d.parsed) << d.error.toStdString() << " at line " << d.line << " column " << d.column;
    EXPECT_EQ(d.doc.documentElement().tagName(), "operators");
    EXPECT_GT(d.ops.size(), 100u);
}

TEST(OperatorDescription, OperatorAttributesAreReadable)
{
    // Kernel names are stored in lower case, so two entries that differ only in case count as the
    // same kernel; display names are compared as written.
    QSet<QString> kernels, names;
    for (const Operator& op : Loaded().ops)
    {
        SCOPED_TRACE(op.kernel.toStdString());
        EXPECT_EQ(op.e.attribute("visible"), "1");
        EXPECT_EQ(op.e.attribute("version"), "0");
        EXPECT_TRUE(kTypes.contains(op.e.attribute("type"))) << op.e.attribute("type").toStdString();
        for (const char* flag : {"pano", "readBWpoint", "calcBW", "calcGradation"})
            EXPECT_TRUE(op.e.attribute(flag) == "0" || op.e.attribute(flag) == "1") << flag;
        bool ok = false;
        // Only the conversion matters here: the number itself is dropped, and ok turns false for
        // missing or non-numeric text.
        op.e.attribute("precalcSmooth").toInt(&ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(op.e.attribute("name").trimmed().isEmpty());
        EXPECT_FALSE(kernels.contains(op.kernel.toLower())) << "kernel described twice";
        EXPECT_FALSE(names.contains(op.e.attribute("name"))) << "display name used twice";
        kernels.insert(op.kernel.toLower());
        names.insert(op.e.attribute("name"));
        // Exactly one combo row is required because the row arithmetic in this file counts on it:
        // value rows first, then one combo row, then at most one geometry row.
        EXPECT_EQ(op.combos, 1);
        EXPECT_LE(op.geometries, 1);
        // The parameter block holds ten rows: the value rows, the combo row and the geometry row.
        EXPECT_LE(op.rows.size() + 1 + op.geometries, static_cast<size_t>(MP_MAX_PARAMETER));
    }
}

TEST(OperatorDescription, ElementValuesLieInTheirRanges)
{
    for (const Operator& op : Loaded().ops)
    {
        SCOPED_TRACE(op.kernel.toStdString());
        for (const Element& el : op.rows)
        {
            const QDomElement& e = el.e;
            SCOPED_TRACE((el.kind + " " + e.attribute("name")).toStdString());
            EXPECT_FALSE(e.attribute("name").trimmed().isEmpty());
            EXPECT_FALSE(e.attribute("tooltip").trimmed().isEmpty());
            EXPECT_TRUE(e.attribute("visible") == "0" || e.attribute("visible") == "1");
            EXPECT_EQ(e.attribute("version"), "0");
            bool ok = false;
            if (el.kind == "slider")
            {
                bool okMin = false, okMax = false;
                const int lo = e.attribute("min").toInt(&okMin);
                const int hi = e.attribute("max").toInt(&okMax);
                EXPECT_TRUE(okMin && okMax);
                // Strictly less, so a slider with an empty range is rejected too.
                EXPECT_LT(lo, hi);
                // The default is a position along the slider, not a value between min and max: on
                // a slider from -180 to 180, a default of 0.25 stands for -90.
                const float def = Attr(e, "default", &ok);
                EXPECT_TRUE(ok);
                EXPECT_GE(def, 0.0f);
                EXPECT_LE(def, 1.0f);
                // toInt gives 0 for missing text, which satisfies the comparison, so the ok check
                // after it is what catches an absent attribute.
                EXPECT_GE(e.attribute("grating").toInt(&ok), 0);
                EXPECT_TRUE(ok);
                EXPECT_TRUE(e.attribute("isradius") == "0" || e.attribute("isradius") == "1");
                if (e.attribute("hastexture") == "1")
                {
                    // A texture slider spans engine texture slots.
                    EXPECT_GE(lo, 0);
                    EXPECT_LE(hi, 1023);
                }
            }
            else
            {
                // Stays empty for a spline, which has no coordinates, so the loop below does
                // nothing and the spline attributes are checked further down.
                std::vector<const char*> coords;
                if (el.kind == "position")
                    coords = {"x", "y"};
                else if (el.kind == "line")
                    coords = {"x1", "y1", "x2", "y2"};
                else if (el.kind == "color")
                    coords = {"r", "g", "b"};
                for (const char* c : coords)
                {
                    const float v = Attr(e, c, &ok);
                    EXPECT_TRUE(ok) << c;
                    EXPECT_GE(v, 0.0f) << c;
                    EXPECT_LE(v, 1.0f) << c;
                }
                if (el.kind == "position")
                {
                    // The value is not used; the call is made for ok, which turns false for text
                    // that is no unsigned number, a negative one included.
                    e.attribute("type").toUInt(&ok);
                    EXPECT_TRUE(ok);
                }
                if (el.kind == "spline")
                {
                    // Curve mode 0 (gradation) or 1 (effect mask); an entry of the picker's preset list
                    // (1..11, 0 the free curve); the display colour mode 0..3 when given.
                    EXPECT_LE(e.attribute("category").toUInt(&ok), 1u);
                    EXPECT_TRUE(ok);
                    // A default of 0, the free curve, is refused: the description has to start
                    // from one of the presets.
                    const unsigned entry = e.attribute("default").toUInt(&ok);
                    EXPECT_TRUE(ok);
                    EXPECT_GE(entry, 1u);
                    EXPECT_LE(entry, 11u);
                    if (e.hasAttribute("color"))
                    {
                        EXPECT_LE(e.attribute("color").toUInt(&ok), 3u);
                        EXPECT_TRUE(ok);
                    }
                }
            }
        }
    }
}

// Checks both directions: described and left-out names must exist in the kernel table, and bound
// post-processing rows of the table must be in one of the two lists. A new kernel of these
// families therefore fails here until it gets a description or a reason.
TEST(OperatorDescription, CoversEveryPostProcessingKernelOfTheTable)
{
    std::set<std::string> described;
    for (const Operator& op : Loaded().ops)
    {
        const std::string kernel = op.kernel.toStdString();
        described.insert(kernel);
        const MP::KernelRow* row = MP::FindKernelRow(kernel.c_str());
        // ASSERT rather than EXPECT, because the lines below read through row and a null pointer
        // would crash the test run.
        ASSERT_NE(row, nullptr) << kernel << " is no kernel of the table";
        EXPECT_NE(row->kernel, nullptr) << kernel << " is not bound";
        EXPECT_TRUE(IsPostProcessingFamily(row->subsystem)) << kernel << " subsystem " << int(row->subsystem);
        // The two lists must not overlap: once a kernel gets a description, its kLeftOut entry has
        // to go.
        EXPECT_EQ(FindLeftOut(kernel), nullptr) << kernel << " is described and left out";
    }
    // Catches entries that went stale, such as a kernel that was renamed or moved to another
    // subsystem. Unlike a described kernel, a left-out one does not have to be bound.
    for (const LeftOut& l : kLeftOut)
    {
        const MP::KernelRow* row = MP::FindKernelRow(l.kernel);
        ASSERT_NE(row, nullptr) << l.kernel;
        EXPECT_TRUE(IsPostProcessingFamily(row->subsystem)) << l.kernel;
        EXPECT_GT(std::strlen(l.reason), 0u);
    }
    const MP::KernelRow* rows = MP::KernelTable();
    for (int i = 0; i < MP::kKernelTableRows; ++i)
    {
        // Rows without a bound function cannot run, so they need neither a description nor a
        // reason.
        if (!rows[i].kernel || !IsPostProcessingFamily(rows[i].subsystem))
            continue;
        EXPECT_TRUE(described.count(rows[i].name) || FindLeftOut(rows[i].name))
            << rows[i].name << " is neither described nor left out with a reason";
    }
}

TEST(OperatorDescription, CurveAndGeometryRowsMatchTheRegistry)
{
    for (const Operator& op : Loaded().ops)
    {
        const std::string kernel = op.kernel.toStdString();
        SCOPED_TRACE(kernel);
        // Stays -1 when the operator has no curve; the registry is expected to answer -1 in that
        // case too.
        int firstCurve = -1;
        for (size_t i = 0; i < op.rows.size(); ++i)
            if (op.rows[i].kind == "spline")
            {
                firstCurve = static_cast<int>(i);
                break;
            }
        if (!kSplineRowExceptions.count(kernel))
        {
            EXPECT_EQ(firstCurve, MP_UI_getKernelSplineIndex(kernel.c_str()));
        }
        // The combo row follows the value rows; the geometry row follows the combo row.
        const int geometryRow = op.geometries ? static_cast<int>(op.rows.size()) + 1 : -1;
        if (!kGeometryRowExceptions.count(kernel))
        {
            EXPECT_EQ(geometryRow, MP_UI_getKernelGeometryIndex(kernel.c_str()));
        }
    }
}

// --- every operator, with its defaults, run by name -------------------------------------------------

constexpr int kW = 64;
constexpr int kH = 48;

// Builds the test picture once, on first use, and hands out the same copy afterwards. The fixed
// seed gives the same pixels on each run, so a failing operator can be reproduced.
const std::vector<unsigned short>& SharedImage()
{
    static const std::vector<unsigned short> img = []
    {
        std::vector<unsigned short> v(static_cast<size_t>(kW) * kH * 3);
        unsigned state = 12345u;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    // Unsigned arithmetic wraps by definition, so the sequence does not depend on
                    // the platform. The noise is taken from the upper bits because the low bits of
                    // such a generator repeat after short periods.
                    state = state * 1103515245u + 12345u;
                    // The ramp exceeds 16 bits on purpose of the modulo below: at x 63, y 47, c 2
                    // it is 56700 + 28200 + 14000 = 98900, which without noise wraps to 33364. The
                    // picture thus holds hard edges besides smooth slopes.
                    const int base = 900 * x + 600 * y + 7000 * c;
                    const int noise = static_cast<int>((state >> 16) % 4000u);
                    v[(static_cast<size_t>(y) * kW + x) * 3 + c] =
                        static_cast<unsigned short>((base + noise) % 65536);
                }
        return v;
    }();
    return img;
}

// RangeOf accepts a slider that covers only part of a range, so the ends are compared as well: the
// slider must offer the whole range, no slot less.
TEST(OperatorDescription, TextureSlidersSpanOneTextureRange)
{
    for (const Operator& op : Loaded().ops)
        for (const Element& el : op.rows)
            if (el.kind == "slider" && el.e.attribute("hastexture") == "1")
            {
                const int first = el.e.attribute("min").toInt();
                const int last = el.e.attribute("max").toInt();
                const TextureRange* r = RangeOf(first, last);
                ASSERT_NE(r, nullptr) << op.kernel.toStdString() << " " << first << ".." << last;
                EXPECT_EQ(r->first, first) << op.kernel.toStdString();
                EXPECT_EQ(r->last, last) << op.kernel.toStdString();
            }
}

TEST(OperatorDescription, EveryOperatorRunsByNameWithItsDefaults)
{
    // A function-local static, so the engine is started once even when the test is repeated within
    // one process.
    static const bool engineStarted = []
    {
        MP_UI_Init("", 2);
        return true;
    }();
    ASSERT_TRUE(engineStarted);
    MP_UI_SetPanoramaMode(0);
    const std::vector<unsigned short>& image = SharedImage();
    std::vector<unsigned short> buffer(image.size());
    // Must come before the runs, since texture filters read these slots; the returned list is kept
    // to free them at the end.
    const std::vector<int> textureSlots = InstallTextures();
    for (const Operator& op : Loaded().ops)
    {
        const std::string kernel = op.kernel.toStdString();
        SCOPED_TRACE(kernel);
        // One parameter block serves both panorama passes; only its panoramamode field is changed
        // between them.
        ParamsPtr P = DefaultParams(op, image, kW, kH);
        // In place, one buffer as source and destination, as the post-processing chain runs them; the
        // operators offered for panoramas also with the engine in panorama mode.
        const int modes = op.e.attribute("pano") == "1" ? 2 : 1;
        for (int panorama = 0; panorama < modes; ++panorama)
        {
            // The mode lives in two places, the engine's global state and the parameter block, and
            // both have to agree. Setting it on each pass also undoes mode 1 left by the previous
            // panorama operator.
            MP_UI_SetPanoramaMode(panorama);
            P->panoramamode = panorama;
            // The kernel overwrites its own source, so the picture is restored before each run;
            // otherwise an operator would start from the result of the one before.
            buffer = image;
            EXPECT_EQ(MP_UI_executeKernel(kernel.c_str(), kW, kH, buffer.data(), buffer.data(), 6, 6, P.get(),
                                          -1, 0.0f, 0.0f),
                      0)
                << "panorama mode " << panorama;
        }
    }
    // The mode is global to the engine, so it is put back for tests that run later in the same
    // process.
    MP_UI_SetPanoramaMode(0);
    for (int slot : textureSlots)
        MP_UI_FreeTextureData(slot);
}
} // namespace operator_description_test
