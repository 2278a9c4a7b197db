// The end labels of the RAW adjustment window's sliders against what the sliders do: every slider in
// use whose labels name a direction runs the adjustment chain at its two ends, the other values at
// their defaults, on a small picture, and the picture is measured: it must change the way the labels
// say, by enough to see.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

#include "exposure/CRawModuleValueContainer.h"
#include "series/CExposureSeries.h"

#include "picture_measures.h"
#include "rawadjust_support.h"

using namespace PictureMeasures;
using namespace RawAdjustTest;

namespace raw_slider_direction_test
{
constexpr int kW = 96, kH = 64;
using V = SRawModuleData;

// clang-format off
const Claim kClaims[] = {
    {"dunkler", "heller", EMeasure::Luminance, +1},
    {"dunkel", "hell", EMeasure::Luminance, +1},
    {"kalt", "warm", EMeasure::Warmth, +1},
    {"Cyan", "Rot", EMeasure::Red, +1},
    {"Magenta", "Grün", EMeasure::Green, +1},
    {"Gelb", "Blau", EMeasure::Blue, +1},
    {"farblos", "farbig", EMeasure::Saturation, +1},
    {"scharf", "weich", EMeasure::Sharpness, -1},
    {"weich", "klar", EMeasure::Sharpness, +1},
    {"rau", "glatt", EMeasure::Sharpness, -1},
    {"links", "rechts", EMeasure::SpotRight, +1},
    {"oben", "unten", EMeasure::Downward, +1},
    {"kleiner", "größer", EMeasure::Outward, +1},
    {"schmal", "breit", EMeasure::SpotRight, +1},
};
// clang-format on

// Values measured otherwise than their labels alone say.
struct Override
{
    V::EValueFloat value;
    ERegion region;
    EMeasure measure;
};

// clang-format off
const Override kOverrides[] = {
    {V::eEXPOSE_SHADOWS, ERegion::Shadows, EMeasure::Luminance},
    {V::eEXPOSE_LIGHTS, ERegion::Highlights, EMeasure::Luminance},
    {V::eCOLOR_SHADOWS, ERegion::Shadows, EMeasure::Saturation},
    {V::eCOLOR_LIGHTS, ERegion::Highlights, EMeasure::Saturation},
    {V::eDISTORTION_VIGNETTE, ERegion::Borders, EMeasure::Luminance},
    {V::eDISTORTION_ROTATE, ERegion::Whole, EMeasure::Clockwise},
};
// clang-format on

// Values whose labels use a word of direction for something no measure of the picture decides.
struct NotMeasured
{
    V::EValueFloat value;
    const char* reason;
};

// clang-format off
const NotMeasured kNotMeasured[] = {
    {V::eEXPOSE_BLACKPOINT, "names the level the point is set to, as its gradient shows (black to grey)"},
    {V::eEXPOSE_WHITEPOINT, "names the level the point is set to, as its gradient shows (grey to white)"},
    {V::eDISTORTION_TRAPEZV, "names the edge the keystone correction works on"},
    {V::eDISTORTION_TRAPEZH, "names the edge the keystone correction works on"},
    {V::eDISTORTION_STRETCHH, "names the edge the stretch works on"},
    {V::eDISTORTION_STRETCHV, "names the edge the stretch works on"},
    {V::eDISTORTION_LENS, "names the lens distortion each end corrects"},
    {V::eDISTORTION_VERTICAL, "names which way the picture's top tilts, a perspective no shift of a spot tells"},
};
// clang-format on

// Words that make a label pair a claim of direction: a slider labelled with one of them must be
// measured or named above.
const QStringList kDirectionWords = {"dunkler", "heller", "dunkel", "hell",  "schwarz", "grau",   "weiß",
                                     "kalt",    "warm",   "Cyan",   "Rot",   "Magenta", "Grün",   "Gelb",
                                     "Blau",    "farblos", "farbig", "scharf", "weich",  "klar",   "rau",
                                     "glatt",   "links",  "rechts", "oben",  "unten",   "vorn",   "hinten",
                                     "kleiner", "größer", "schmal", "breit", "Tonne",   "Kissen"};

TEST(RawSliderDirection, EverySliderInUseLabelledWithADirectionMovesThePictureThatWay)
{
    CCountingHost host;
    const std::vector<unsigned short> chart = Chart(kW, kH), spot = Spot(kW, kH);
    const CRawModuleSliderDescContainer& sliders = Tables().m_sSliders;
    int measured = 0;
    for (int i = 0; i < sliders.GetNum(); ++i)
    {
        const SRawModuleSliderDesc& d = sliders.Get(i);
        SCOPED_TRACE(d.strLabel.toStdString() + " (" + d.strLeft.toStdString() + " ... " + d.strRight.toStdString() +
                     ")");
        if (!CRawModuleValueContainer::sIsValueInUse(d.eValue) ||
            std::any_of(std::begin(kNotMeasured), std::end(kNotMeasured),
                        [&](const NotMeasured& n) { return n.value == d.eValue; }))
            continue;
        // A label is compared as it reads ("rechts " is stored with a space).
        const QString low = d.strLeft.trimmed(), high = d.strRight.trimmed();
        const Claim* claim = nullptr;
        for (const Claim& c : kClaims)
            if (low == QString::fromUtf8(c.low) && high == QString::fromUtf8(c.high))
                claim = &c;
        if (!claim)
        {
            EXPECT_FALSE(kDirectionWords.contains(low) || kDirectionWords.contains(high))
                << "labels that name a direction, but no measure of it";
            continue;
        }
        EMeasure measure = claim->measure;
        ERegion region = ERegion::Whole;
        for (const Override& o : kOverrides)
            if (o.value == d.eValue)
                measure = o.measure, region = o.region;
        const std::vector<unsigned short>& image = OfTheSpot(measure) ? spot : chart;
        double at[2];
        for (int end = 0; end < 2; ++end)
        {
            SRawModuleData data = Defaults();
            data.SetValue(d.eValue, static_cast<float>(end));
            CExposureSeries series;
            series.m_uiWidth = kW;
            series.m_uiHeight = kH;
            std::vector<unsigned short> source = image, out(image.size(), 0);
            testing::internal::CaptureStdout();
            series.CalcRAWAdjustOnBuffer(data.sData, kW, kH, source.data(), out.data(), 5, 0.0f, 1.0f, 1.0f);
            testing::internal::GetCapturedStdout();
            at[end] = Measured(measure, region, image, out, kW, kH);
        }
        EXPECT_GE(claim->sign * (at[1] - at[0]), Visible(measure))
            << Name(measure) << " " << at[0] << " at \"" << d.strLeft.toStdString() << "\", " << at[1] << " at \""
            << d.strRight.toStdString() << "\"";
        ++measured;
    }
    EXPECT_GE(measured, 20);
}
} // namespace raw_slider_direction_test
