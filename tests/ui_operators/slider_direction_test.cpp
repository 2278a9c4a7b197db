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

namespace slider_direction_test
{
using namespace OperatorDescription;

constexpr int kW = 96;
constexpr int kH = 64;

// What a direction is measured by.
enum class EMeasure
{
    Luminance,  // mean luminance (Rec. 601 weights) of the region
    Warmth,     // mean red minus blue
    Red,        // mean red against the mean of green and blue
    Green,      // mean green against red and blue
    Blue,       // mean blue against red and green
    Saturation, // mean largest minus smallest channel
    Sharpness,  // mean absolute Laplacian of the luminance
    HueTurn,    // mean change of the hue angle (red 0°, yellow 60°, green 120°) against the input
    Clockwise,  // vertical shift of a bright spot right of the centre (down: clockwise on screen)
    Rightward,  // horizontal centre of what the filter changed
    Outward,    // distance of a bright spot from the centre
};

const char* Name(EMeasure m)
{
    switch (m)
    {
    case EMeasure::Luminance: return "luminance";
    case EMeasure::Warmth: return "warmth";
    case EMeasure::Red: return "red";
    case EMeasure::Green: return "green";
    case EMeasure::Blue: return "blue";
    case EMeasure::Saturation: return "saturation";
    case EMeasure::Sharpness: return "sharpness";
    case EMeasure::HueTurn: return "hue turn";
    case EMeasure::Clockwise: return "clockwise turn";
    case EMeasure::Rightward: return "rightward shift";
    case EMeasure::Outward: return "outward shift";
    }
    return "";
}

// The smallest change from one end to the other that counts as seen.
double Visible(EMeasure m)
{
    switch (m)
    {
    case EMeasure::HueTurn: return 1.0;   // degrees
    // Of the picture's width or height: a twirl moves the spot by a tenth of a pixel, which its
    // interpolated edge shows in the weighted centre.
    case EMeasure::Clockwise: return 0.001;
    case EMeasure::Rightward:
    case EMeasure::Outward: return 0.002;
    case EMeasure::Sharpness: return 0.0005;
    default: return 0.002;                // of the full scale
    }
}

// Where in the picture a measure is taken.
enum class ERegion
{
    Whole,
    Highlights, // pixels whose input luminance lies in the top quarter
    Centre,     // within a quarter of the shorter side from the centre
    Borders,    // beyond 0.45 of the shorter side from the centre
    Left,       // the outer fifth of the picture on that side
    Right,
    Top,
    Bottom,
};

// A label pair and the direction it claims: the measure rises (+1) or falls (-1) from low to high.
struct Claim
{
    const char* low;
    const char* high;
    EMeasure measure;
    int sign;
};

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

// A chart of every hue across and every lightness down, with fine detail: noise and a 4-pixel check.
const std::vector<unsigned short>& Chart()
{
    static const std::vector<unsigned short> image = []
    {
        std::vector<unsigned short> v(static_cast<size_t>(kW) * kH * 3);
        unsigned state = 777u;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                // HSV with saturation 0.65.
                const float h = 6.0f * x / kW, value = 0.08f + 0.84f * y / (kH - 1), c = value * 0.65f;
                const float k = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f)), m = value - c;
                const int sector = static_cast<int>(h);
                const float rgb[6][3] = {{c, k, 0}, {k, c, 0}, {0, c, k}, {0, k, c}, {k, 0, c}, {c, 0, k}};
                state = state * 1103515245u + 12345u;
                const float detail = 1.0f + 0.12f * (static_cast<float>((state >> 16) & 0xFF) / 255.0f - 0.5f) +
                                     (((x / 4) + (y / 4)) % 2 ? 0.05f : -0.05f);
                for (int ch = 0; ch < 3; ++ch)
                    v[(static_cast<size_t>(y) * kW + x) * 3 + ch] = static_cast<unsigned short>(
                        std::clamp((rgb[sector][ch] + m) * detail * 65535.0f, 0.0f, 65535.0f));
            }
        return v;
    }();
    return image;
}

// A grey picture with one bright spot of radius 3 right of the centre, for the turns and shifts.
const std::vector<unsigned short>& Spot()
{
    static const std::vector<unsigned short> image = []
    {
        std::vector<unsigned short> v(static_cast<size_t>(kW) * kH * 3);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                const float dx = x - 0.6f * kW, dy = y - 0.5f * kH;
                for (int ch = 0; ch < 3; ++ch)
                    v[(static_cast<size_t>(y) * kW + x) * 3 + ch] = dx * dx + dy * dy < 9.0f ? 60000 : 9000;
            }
        return v;
    }();
    return image;
}

bool SpotMeasure(EMeasure m)
{
    return m == EMeasure::Clockwise || m == EMeasure::Outward;
}

double Luma(const unsigned short* px)
{
    return (0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2]) / 65535.0;
}

double HueOf(const unsigned short* px, double* spread)
{
    const double r = px[0], g = px[1], b = px[2];
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
    *spread = (hi - lo) / 65535.0;
    if (hi - lo < 1.0)
        return 0.0;
    double h = hi == r ? std::fmod((g - b) / (hi - lo) + 6.0, 6.0) : hi == g ? (b - r) / (hi - lo) + 2.0
                                                                             : (r - g) / (hi - lo) + 4.0;
    return h * 60.0;
}

bool InRegion(ERegion region, int x, int y, double inputLuma)
{
    const double dx = (x + 0.5) - kW / 2.0, dy = (y + 0.5) - kH / 2.0;
    const double r = std::sqrt(dx * dx + dy * dy) / std::min(kW, kH);
    switch (region)
    {
    case ERegion::Whole: return true;
    case ERegion::Highlights: return inputLuma >= 0.75 * 0.92;
    case ERegion::Centre: return r < 0.25;
    case ERegion::Borders: return r > 0.45;
    case ERegion::Left: return x < kW / 5;
    case ERegion::Right: return x >= kW - kW / 5;
    case ERegion::Top: return y < kH / 5;
    case ERegion::Bottom: return y >= kH - kH / 5;
    }
    return false;
}

// The measure of the output against its input.
double Measured(EMeasure m, ERegion region, const std::vector<unsigned short>& in,
                const std::vector<unsigned short>& out)
{
    double sum = 0.0, weight = 0.0, sx = 0.0, sy = 0.0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const size_t i = (static_cast<size_t>(y) * kW + x) * 3;
            if (!InRegion(region, x, y, Luma(&in[i])))
                continue;
            const double r = out[i] / 65535.0, g = out[i + 1] / 65535.0, b = out[i + 2] / 65535.0;
            double value = 0.0, w = 1.0;
            switch (m)
            {
            case EMeasure::Luminance: value = Luma(&out[i]); break;
            case EMeasure::Warmth: value = r - b; break;
            case EMeasure::Red: value = r - (g + b) / 2; break;
            case EMeasure::Green: value = g - (r + b) / 2; break;
            case EMeasure::Blue: value = b - (r + g) / 2; break;
            case EMeasure::Saturation: value = std::max({r, g, b}) - std::min({r, g, b}); break;
            case EMeasure::Sharpness:
                if (x == 0 || y == 0 || x == kW - 1 || y == kH - 1)
                    continue;
                value = std::fabs(4 * Luma(&out[i]) - Luma(&out[i - 3]) - Luma(&out[i + 3]) -
                                  Luma(&out[i - 3 * kW]) - Luma(&out[i + 3 * kW]));
                break;
            case EMeasure::HueTurn:
            {
                double s0, s1;
                const double h0 = HueOf(&in[i], &s0), h1 = HueOf(&out[i], &s1);
                if (s0 < 0.05 || s1 < 0.05)
                    continue;
                value = std::remainder(h1 - h0, 360.0);
                break;
            }
            case EMeasure::Clockwise:
            case EMeasure::Outward:
            case EMeasure::Rightward:
            {
                // Weighted by brightness above the grey for the spot, by the change for a drift.
                w = m == EMeasure::Rightward
                        ? std::fabs(Luma(&out[i]) - Luma(&in[i]))
                        : std::pow(std::max(0.0, Luma(&out[i]) - 0.3), 2.0);
                sx += w * (x + 0.5) / kW;
                sy += w * (y + 0.5) / kH;
                weight += w;
                continue;
            }
            }
            sum += value * w;
            weight += w;
        }
    if (weight <= 0.0)
        return 0.0;
    switch (m)
    {
    case EMeasure::Clockwise: return sy / weight;
    case EMeasure::Rightward: return sx / weight;
    case EMeasure::Outward: return std::hypot(sx / weight - 0.5, (sy / weight - 0.5) * kH / kW);
    default: return sum / weight;
    }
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
            const std::vector<unsigned short>& image = SpotMeasure(measure) ? Spot() : Chart();
            const SRender atLow = Rendered(op, s.row, lo, image);
            const SRender atHigh = Rendered(op, s.row, hi, image);
            ASSERT_EQ(atLow.status, 0) << "at the low end";
            ASSERT_EQ(atHigh.status, 0) << "at the high end";
            const double a = Measured(measure, region, image, atLow.out);
            const double b = Measured(measure, region, image, atHigh.out);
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
