// The end labels of the factory operators' sliders against what the sliders do: every slider whose
// labels name a direction (lighter or darker, warmer or colder, a colour, sharper or softer, finer or
// coarser, a turn of the hues or of the picture, wind, pull) is run through the engine at its two ends,
// its other rows at their defaults, on a small picture, and the picture is measured: the change from
// the low end to the high end must go the way the labels say, and be large enough to see.
#include <gtest/gtest.h>

#include <QDomElement>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "MP_calc.h"
#include "kernels/MP_dispatch.h"
#include "kernels/MP_params.h"

#include "operator_description.h"
#include "picture_measures.h"

namespace slider_direction_test
{
using namespace OperatorDescription;
using namespace PictureMeasures;

constexpr int kW = 96;
constexpr int kH = 64;

// The label pairs that claim a direction, and how it is measured.
// clang-format off
const Claim kClaims[] = {
    {"dunkler", "heller", EMeasure::Luminance, +1},
    {"heller", "dunkler", EMeasure::Luminance, -1},
    {"dunkel", "hell", EMeasure::Luminance, +1},
    {"hell", "dunkel", EMeasure::Luminance, -1},
    {"weiß", "schwarz", EMeasure::Luminance, -1},
    {"normal", "hell", EMeasure::Luminance, +1},
    {"kalt", "warm", EMeasure::Warmth, +1},
    {"Cyan", "Rot", EMeasure::Red, +1},
    {"Magenta", "Grün", EMeasure::Green, +1},
    {"Gelb", "Blau", EMeasure::Blue, +1},
    {"Weiß", "Rot", EMeasure::Red, +1},
    {"original", "farbig", EMeasure::Saturation, +1},
    {"farbig", "weiß", EMeasure::Saturation, -1},
    {"scharf", "weich", EMeasure::Sharpness, -1},
    {"weich", "scharf", EMeasure::Sharpness, +1},
    {"hart", "weich", EMeasure::Sharpness, -1},
    {"grob", "fein", EMeasure::Sharpness, +1},
    {"fein", "grob", EMeasure::Sharpness, -1},
    {"1:1", "fein", EMeasure::Sharpness, +1},
    {"schmal", "breit", EMeasure::Sharpness, +1},
    // A right turn is clockwise on the colour picker's wheel, which runs red, yellow, green clockwise.
    {"links drehen", "rechts drehen", EMeasure::HueTurn, +1},
    {"rechts drehen", "links drehen", EMeasure::HueTurn, -1},
    {"links", "rechts", EMeasure::Rightward, +1},
    {"anziehen", "abstoßen", EMeasure::Outward, +1},
    {"halbiert", "1:1", EMeasure::Outward, +1},
};
// clang-format on

// Sliders measured otherwise than their labels alone say: where in the picture, or which of the
// meanings of "links" and "rechts" (a turn of the picture, or where the effect drifts).
struct Override
{
    const char* kernel;
    const char* slider;
    ERegion region;
    EMeasure measure;
};

// clang-format off
const Override kOverrides[] = {
    {"MP_calcPixelCenterLight", "Mitte", ERegion::Centre, EMeasure::Luminance},
    {"MP_calcPixelCenterLight", "Ränder", ERegion::Borders, EMeasure::Luminance},
    {"MP_calcPixelSoftBorderlight", "Links", ERegion::Left, EMeasure::Luminance},
    {"MP_calcPixelSoftBorderlight", "Rechts", ERegion::Right, EMeasure::Luminance},
    {"MP_calcPixelSoftBorderlight", "Oben", ERegion::Top, EMeasure::Luminance},
    {"MP_calcPixelSoftBorderlight", "Unten", ERegion::Bottom, EMeasure::Luminance},
    {"MP_calcPixelVignette", "Intensität", ERegion::Borders, EMeasure::Luminance},
    {"MP_calcPixelStructureVignette", "Vignette", ERegion::Borders, EMeasure::Luminance},
    {"MP_calcPixelStyleCross", "Vignette", ERegion::Borders, EMeasure::Luminance},
    {"MP_calcPixelPolfilter", "Lichter", ERegion::Highlights, EMeasure::Luminance},
    {"MP_calcPixelAdjustLuminance", "helle Lichter", ERegion::Highlights, EMeasure::Luminance},
    {"MP_calcPixelRotate", "Winkel", ERegion::Whole, EMeasure::Clockwise},
    {"MP_calcPixelRotate", "Twist", ERegion::Whole, EMeasure::Clockwise},
    {"MP_calcPixelHorizon", "Bogenminuten", ERegion::Whole, EMeasure::Clockwise},
    {"MP_calcPixelTwirl", "Twist", ERegion::Whole, EMeasure::Clockwise},
    {"MP_calcPixelFire", "Wind", ERegion::Whole, EMeasure::Rightward},
    {"MP_calcPixelSmoke", "Wind", ERegion::Whole, EMeasure::Rightward},
};
// clang-format on

// Sliders whose labels use a word of direction for something no measure of the picture decides,
// each with its reason.
struct NotMeasured
{
    const char* kernel;
    const char* slider;
    const char* reason;
};

// clang-format off
const NotMeasured kNotMeasured[] = {
    {"MP_calcPixelTrapez", "Trapez", "names the edge the keystone correction works on"},
    {"MP_calcPixelTrapez", "Strecken", "names the edge the stretch works on"},
    {"MP_calcPixelLensCorrection", "Stärke", "names the lens distortion each end corrects"},
    {"MP_calcPixelStructureTone", "Schatten", "a toning from the texture's depth to bleached"},
    {"MP_calcPixelStructureTone", "Lichter", "a toning from the texture's light to bleached"},
    {"MP_calcPixelAdjustHSL", "Toleranz", "the edge of the hue selection, not of the picture"},
    {"MP_calcPixelOelbild", "Relief", "the depth of the painted relief"},
    {"MP_calcPixelHatching", "Richtung", "the lean of the hatching strokes"},
    {"MP_calcPixelRain", "Richtung", "the lean of the falling rain"},
    {"MP_calcPixelSoftDetail", "Glättung",
     "the size of the details it brings out (small: hard and fine, large: soft and broad), not their strength"},
    {"MP_calcPixelSoftBorderlight", "Glättung", "how softly the border light fades inwards"},
    {"MP_calcPixelBubble", "Struktur",
     "how much of the source shows through each sphere; at this size the spheres' own shading outweighs it"},
    {"MP_calcPixelKaleidoskop", "Twist",
     "the turn of copies laid over each other by their maximum: a spot shows in every copy either way"},
    {"MP_calcPixelChalkPaint", "Bleichen",
     "the chalk shows on the real paper textures only, which the test does not have; it whitens the chalk"},
    {"MP_calcPixelFotoMosaik", "Tonung", "its tiles are cut from the picture itself and carry its colours already"},
};
// clang-format on

// Pairs with a word of direction that claim none: speed against quality, a mirror's angle.
const std::vector<std::pair<QString, QString>> kNoClaim = {{"schnell", "fein"}, {"1:1", "flach"}};

// Words that make a label pair a claim of direction: a slider labelled with one of them must be
// measured or named above.
const QSet<QString> kDirectionWords = {
    "dunkler", "heller", "dunkel", "hell",   "weiß",      "schwarz",       "Weiß",  "Rot",
    "Cyan",    "Magenta", "Grün",  "Gelb",   "Blau",      "kalt",          "warm",  "scharf",
    "weich",   "hart",   "grob",   "fein",   "links",     "rechts",        "oben",  "unten",
    "farbig",  "bleichen", "tief", "flach",  "anziehen",  "abstoßen",      "Tonne", "Kissen",
    "schmal",  "breit",  "halbiert", "links drehen", "rechts drehen"};

const std::vector<unsigned short>& Picture(EMeasure m)
{
    static const std::vector<unsigned short> chart = Chart(kW, kH), spot = Spot(kW, kH);
    return OfTheSpot(m) ? spot : chart;
}

struct SRender
{
    int status = 0;
    std::vector<unsigned short> out;
};

SRender Rendered(const Operator& op, int sliderRow, float value, const std::vector<unsigned short>& image)
{
    ParamsPtr P = DefaultParams(op, image, kW, kH);
    P->p[sliderRow][0] = value;
    SRender run;
    run.out = image;
    run.status = MP_UI_executeKernel(op.kernel.toStdString().c_str(), kW, kH, run.out.data(), run.out.data(), 6, 6,
                                     P.get(), -1, 0.0f, 0.0f);
    return run;
}

class SliderDirection : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        MP_UI_Init("", 2);
        MP_UI_SetPanoramaMode(0);
        s_textureSlots = InstallTextures();
    }
    static void TearDownTestSuite()
    {
        for (int slot : s_textureSlots)
            MP_UI_FreeTextureData(slot);
        s_textureSlots.clear();
    }
    static std::vector<int> s_textureSlots;
};

std::vector<int> SliderDirection::s_textureSlots;

struct Slider
{
    const Operator* op;
    int row;
    QDomElement e;
};

std::vector<Slider> SlidersOf(const Operator& op)
{
    std::vector<Slider> sliders;
    for (size_t row = 0; row < op.rows.size(); ++row)
        if (op.rows[row].kind == "slider")
            sliders.push_back({&op, static_cast<int>(row), op.rows[row].e});
    return sliders;
}

bool Named(const Slider& s, const char* kernel, const char* slider)
{
    return s.op->kernel == QLatin1String(kernel) && s.e.attribute("name") == QString::fromUtf8(slider);
}

TEST_F(SliderDirection, EverySliderLabelledWithADirectionMovesThePictureThatWay)
{
    int measured = 0;
    std::vector<const Operator*> ops;
    for (const Description* d : {&Loaded(), &BuiltInLoaded()})
    {
        ASSERT_TRUE(d->parsed) << d->error.toStdString();
        for (const Operator& op : d->ops)
            ops.push_back(&op);
    }
    for (const Operator* described : ops)
        for (const Slider& s : SlidersOf(*described))
        {
            const Operator& op = *s.op;
            const QString low = s.e.attribute("low"), high = s.e.attribute("high");
            const std::string where = op.kernel.toStdString() + " \"" + s.e.attribute("name").toStdString() +
                                      "\" (" + low.toStdString() + " ... " + high.toStdString() + ")";
            SCOPED_TRACE(where);
            const bool skipped = std::any_of(std::begin(kNotMeasured), std::end(kNotMeasured),
                                             [&](const NotMeasured& n) { return Named(s, n.kernel, n.slider); });
            if (skipped)
                continue;
            EMeasure measure = EMeasure::Luminance;
            ERegion region = ERegion::Whole;
            int sign = 0;
            for (const Claim& c : kClaims)
                if (low == QString::fromUtf8(c.low) && high == QString::fromUtf8(c.high))
                    measure = c.measure, sign = c.sign;
            for (const Override& o : kOverrides)
                if (Named(s, o.kernel, o.slider))
                    measure = o.measure, region = o.region;
            if (sign == 0 && std::find(kNoClaim.begin(), kNoClaim.end(), std::make_pair(low, high)) != kNoClaim.end())
                continue;
            if (sign == 0)
            {
                EXPECT_FALSE(kDirectionWords.contains(low) || kDirectionWords.contains(high))
                    << "labels that name a direction, but no measure of it";
                continue;
            }
            // A full turn each way ends where it began: a turn is measured a quarter turn each way.
            const bool fullTurn = s.e.attribute("min").toInt() == -180 && s.e.attribute("max").toInt() == 180;
            const float lo = fullTurn ? 0.25f : 0.0f, hi = fullTurn ? 0.75f : 1.0f;
            const std::vector<unsigned short>& image = Picture(measure);
            const SRender atLow = Rendered(op, s.row, lo, image);
            const SRender atHigh = Rendered(op, s.row, hi, image);
            ASSERT_EQ(atLow.status, 0) << "at the low end";
            ASSERT_EQ(atHigh.status, 0) << "at the high end";
            const double a = Measured(measure, region, image, atLow.out, kW, kH);
            const double b = Measured(measure, region, image, atHigh.out, kW, kH);
            EXPECT_GE(sign * (b - a), Visible(measure))
                << Name(measure) << " " << a << " at \"" << low.toStdString() << "\", " << b << " at \""
                << high.toStdString() << "\"";
            ++measured;
        }
    // The table reached the sliders (a description that failed to load measures none).
    EXPECT_GT(measured, 100);
}

// Every table row names a slider of the description: a renamed slider cannot drop out unseen.
TEST_F(SliderDirection, TheTablesNameSlidersOfTheDescription)
{
    const auto exists = [](const char* kernel, const char* slider)
    {
        for (const Operator& op : Loaded().ops)
            for (const Slider& s : SlidersOf(op))
                if (Named(s, kernel, slider))
                    return true;
        return false;
    };
    for (const Override& o : kOverrides)
        EXPECT_TRUE(exists(o.kernel, o.slider)) << o.kernel << " " << o.slider;
    for (const NotMeasured& n : kNotMeasured)
        EXPECT_TRUE(exists(n.kernel, n.slider)) << n.kernel << " " << n.slider;
}
} // namespace slider_direction_test
