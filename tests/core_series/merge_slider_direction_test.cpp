// The end labels of the merge methods' sliders against what the sliders do: every slider the merge
// dock shows whose labels name a direction merges a small bracket at its two ends, the method's other
// sliders at their defaults, and the merged picture is measured: it must change the way the labels
// say, by enough to see.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "series/CExposureSeries.h"
#include "picture_measures.h"
#include "series_support.h"

using namespace PictureMeasures;
using namespace SeriesTest;

namespace merge_slider_direction_test
{
constexpr int kW = 48, kH = 32;

struct Slider
{
    int row = 0;
    QString name, low, high;
    float value = 0.0f;
    bool visible = true;
};

struct Method
{
    QString kernel, name;
    std::vector<Slider> sliders;
};

std::vector<Method> Methods()
{
    std::vector<Method> methods;
    QFile f(QStringLiteral(HALVERO_MERGE_OPERATORS_XML));
    if (!f.open(QIODevice::ReadOnly))
        return methods;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd())
    {
        if (!xml.readNextStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("operator"))
            methods.push_back({a.value("kernel").toString(), a.value("name").toString(), {}});
        else if (xml.name() == QLatin1String("parameter") && !methods.empty())
            // The n-th parameter fills row n of the block ("order" is where the dock shows it).
            methods.back().sliders.push_back({static_cast<int>(methods.back().sliders.size()), a.value("name").toString(),
                                              a.value("low").toString(), a.value("high").toString(),
                                              a.value("default").toFloat(), a.value("visible") != QLatin1String("0")});
    }
    return methods;
}

// A scene of eight stops from left to right with fine texture, taken at -2, 0 and +2 EV (gamma 2.2,
// clipped at white).
CExposure* Frame(int ev, int seed)
{
    CExposure* e = MakeExposure(kW, kH, kW, kH, 0.0f, seed);
    unsigned state = 4242u;
    double sum = 0.0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            state = state * 1103515245u + 12345u;
            const double texture = 1.0 + 0.3 * (static_cast<double>((state >> 16) & 0xFF) / 255.0 - 0.5);
            const double radiance = std::pow(2.0, -6.0 + 8.0 * x / (kW - 1)) * texture * std::pow(2.0, ev);
            const double value = std::min(1.0, std::pow(radiance, 1.0 / 2.2));
            sum += value;
            for (unsigned c = 0; c < 3; ++c)
            {
                const double tint = c == 0 ? 1.0 : c == 1 ? 0.9 : 0.8;
                const auto v = static_cast<unsigned short>(value * tint * 65535.0);
                e->m_pusBuffer[(y * kW + x) * 3 + c] = v;
                e->m_pusPreviewBuffer[(y * kW + x) * 3 + c] = v;
            }
        }
    std::fill(e->m_psManualWeightMap, e->m_psManualWeightMap + kW * kH, 0);
    std::fill(e->m_psPreviewManualWeightMap, e->m_psPreviewManualWeightMap + kW * kH, 0);
    e->m_fAvgLuminance = static_cast<float>(sum / (kW * kH));
    e->m_fGlobalWeight = 0.5f;
    return e;
}

std::vector<unsigned short> Merged(const Method& m, int row, float value)
{
    std::unique_ptr<CExposureSeries> s(new CExposureSeries());
    for (int k = 0; k < 3; ++k)
        s->AddExposure(Frame(2 * k - 2, k + 1));
    s->SetMaster(s->m_vecExposures[1]);
    s->m_strKernelName = m.kernel;
    for (const Slider& slider : m.sliders)
        s->m_fParameters[slider.row][0] = slider.value;
    s->m_fParameters[row][0] = value;
    if (!s->HDR(true, true) || !s->m_pusBuffer)
        return {};
    return std::vector<unsigned short>(s->m_pusBuffer, s->m_pusBuffer + kW * kH * 3);
}

class MergeSliderDirection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        COptions::getInstance()->m_bPreviewMode = false;
        m_iTiming = MP_UI_GetShowExexcuteKernelOutput();
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetShowExexcuteKernelOutput(m_iTiming);
        ResetHost();
    }
    int m_iTiming = 0;
};

TEST_F(MergeSliderDirection, EveryShownSliderLabelledWithADirectionMovesTheMergeThatWay)
{
    const Claim claims[] = {
        {"Nacht", "Tag", EMeasure::Luminance, +1},
        {"scharf", "weich", EMeasure::Sharpness, -1},
    };
    // Shown sliders whose labels name a direction no measure of the merged picture decides.
    struct NotMeasured
    {
        const char* slider;
        const char* reason;
    };
    const NotMeasured notMeasured[] = {
        {"Glättung", "how softly the weight maps pass from one exposure to the next; softer maps keep more of "
                     "each exposure's own texture, so the picture's sharpness rises, not falls"},
    };
    const std::vector<Method> methods = Methods();
    ASSERT_GE(methods.size(), 7u);
    int measured = 0;
    for (const Method& m : methods)
        for (const Slider& slider : m.sliders)
        {
            SCOPED_TRACE(m.kernel.toStdString() + " \"" + slider.name.toStdString() + "\" (" +
                         slider.low.toStdString() + " ... " + slider.high.toStdString() + ")");
            // The dock does not show a hidden slider: its labels are never seen.
            if (!slider.visible)
                continue;
            const Claim* claim = nullptr;
            for (const Claim& c : claims)
                if (slider.low == QString::fromUtf8(c.low) && slider.high == QString::fromUtf8(c.high))
                    claim = &c;
            const bool skipped = std::any_of(std::begin(notMeasured), std::end(notMeasured), [&](const NotMeasured& n)
                                             { return slider.name == QString::fromUtf8(n.slider); });
            if (skipped)
                continue;
            // Magnitudes ("gering ... hoch", "niedrig ... hoch") claim no direction.
            if (!claim)
            {
                EXPECT_TRUE(slider.high == QLatin1String("hoch")) << "labels without a measure";
                continue;
            }
            const std::vector<unsigned short> atLow = Merged(m, slider.row, 0.0f);
            const std::vector<unsigned short> atHigh = Merged(m, slider.row, 1.0f);
            ASSERT_FALSE(atLow.empty());
            ASSERT_FALSE(atHigh.empty());
            const double a = Measured(claim->measure, ERegion::Whole, atLow, atLow, kW, kH);
            const double b = Measured(claim->measure, ERegion::Whole, atHigh, atHigh, kW, kH);
            EXPECT_GE(claim->sign * (b - a), Visible(claim->measure))
                << Name(claim->measure) << " " << a << " at \"" << slider.low.toStdString() << "\", " << b << " at \""
                << slider.high.toStdString() << "\"";
            ++measured;
        }
    EXPECT_GE(measured, 13);
}
} // namespace merge_slider_direction_test
