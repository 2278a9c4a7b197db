// The exposure dock's weight presets and its project key: a preset recomputes the weights and passes
// the first one through its row's slider with the -1 mark; a hand-moved slider reports a real
// weight; the project keeps the preset index and loading never recomputes.
#include <QSettings>

#include "exposure_dock_support.h"

namespace
{
using Call = RecordingHost::SCall;
using ExposureDockPresets = ExposureDockTest;

std::vector<float> Weights(const CExposureSeries& s)
{
    std::vector<float> w;
    for (const CExposure* e : s.m_vecExposures)
        w.push_back(e->m_fGlobalWeight);
    return w;
}

TEST_F(ExposureDockPresets, MasterDominantOnFourWithTheMasterFourth)
{
    LoadSeries(4);
    m_series->SetMaster(Exposure(3));
    dock->UpdateDisplay(m_series.get(), false);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 1);
    EXPECT_EQ(dock->m_pPresetComboBox->count(), 8);
    EXPECT_EQ(dock->m_pPresetComboBox->itemText(5), QStringLiteral("HDR WeightPreset Master dominant"));

    dock->m_pPresetComboBox->setCurrentIndex(5);
    // One pass: the first exposure through its slider, marked -1 while the host looks.
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"globalWeightChanged", Exposure(0), 0.33f, -1.0f}}));
    const std::vector<float> w = Weights(*m_series);
    EXPECT_EQ(w, std::vector<float>({0.33f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f}));
    EXPECT_EQ(Row(0)->m_pWeightSlider->GetValueInt(), 33);
    EXPECT_EQ(Row(3)->m_pWeightSlider->GetValueInt(), 100);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 5);

    // A slider moved by hand reports the slider's own weight, without the mark.
    ClickSliderTo(Row(2)->m_pWeightSlider, 70);
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"globalWeightChanged", Exposure(2), 0.7f, 1.0f / 3.0f}}));
    EXPECT_FLOAT_EQ(Exposure(2)->m_fGlobalWeight, 0.7f);

    // "custom": no weight changes but the first one's pass through its slider.
    Exposure(0)->m_fGlobalWeight = 0.25f;
    dock->m_pPresetComboBox->setCurrentIndex(0);
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"globalWeightChanged", Exposure(0), 0.25f, -1.0f}}));
    EXPECT_EQ(Weights(*m_series), std::vector<float>({0.25f, 1.0f / 3.0f, 0.7f, 1.0f}));
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
}

TEST_F(ExposureDockPresets, AStaleFirstRowIsBoundBeforeThePassAndNoSeriesComputesNothing)
{
    // Without a series the choice is only kept.
    dock->m_pPresetComboBox->setCurrentIndex(5);
    EXPECT_TRUE(m_host->Take().isEmpty());
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 5);

    // The dock has not seen this series yet: the first exposure still gets its weight back.
    LoadSeries(3);
    dock->UpdateDisplay(nullptr, false);
    dock->m_pPresetComboBox->setCurrentIndex(1);
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"globalWeightChanged", Exposure(0), 0.5f, -1.0f}}));
    EXPECT_EQ(Weights(*m_series), std::vector<float>({0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Row(0)->m_pExposure, Exposure(0));
}

TEST_F(ExposureDockPresets, ProjectKeepsThePresetAndLoadingRecomputesNothing)
{
    LoadSeries(3);
    const QString path = m_dir.filePath(QStringLiteral("project.ini"));
    IProject* participant = dock;
    {
        dock->ResetPresetToIndex(6);
        QSettings settings(path, QSettings::IniFormat);
        participant->SaveProject(settings, QString());
        settings.sync();
        EXPECT_EQ(settings.allKeys(), QStringList({QStringLiteral("ExposureDock/Preset")}));
        EXPECT_EQ(settings.value(QStringLiteral("ExposureDock/Preset")), QVariant(6));
    }
    const std::vector<float> weights = Weights(*m_series);

    // Stored values as a file may hold them; anything but a preset index reads as a missing key.
    struct Case
    {
        const char* text; // null: no key
        int expected;
    };
    const Case cases[] = {{"6", 6},  {"7", 7},  {"0", 0},   {nullptr, 0}, {"8", 0},
                          {"99", 0}, {"-5", 0}, {"abc", 0}, {"2.5", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "missing");
        dock->ResetPresetToIndex(1);
        QSettings settings(m_dir.filePath(QStringLiteral("stored.ini")), QSettings::IniFormat);
        settings.clear();
        if (c.text)
            settings.setValue(QStringLiteral("ExposureDock/Preset"), QString::fromLatin1(c.text));
        participant->LoadProject(settings, QString());
        EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), c.expected);
        EXPECT_EQ(Weights(*m_series), weights);
    }
    EXPECT_TRUE(m_host->Take().isEmpty());

    // The saved file back through its reader.
    QSettings saved(path, QSettings::IniFormat);
    dock->ResetPresetToIndex(1);
    participant->LoadProject(saved, QString());
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 6);
    EXPECT_TRUE(m_host->Take().isEmpty());

    // The main window's resets select without computing; indexes outside the list are ignored.
    for (int idx : {0, 1, -1, 8})
        dock->ResetPresetToIndex(idx);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 1);
    EXPECT_EQ(Weights(*m_series), weights);
    EXPECT_TRUE(m_host->Take().isEmpty());

    QString info;
    dock->GetInfoText(info);
    EXPECT_EQ(info, QStringLiteral("HDRExposureDockWidget lumivex"));
}
} // namespace
