// Shared pieces of the exposure-dock tests: a recording window in the main window's place, a real
// bracket of small grey pictures loaded by the series' own loader, and clicks on a row's check box,
// its thumbnails and its sliders by real mouse events.
#pragma once

#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVector>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "../ui_kit/kit_test_support.h"
#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/exposure/HDRExposureGroupBox.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "kit/HDRSlider.h"
#include "docks/exposure/IExposureDockHost.h"
#include "MP_calc.h"

// Stands in for the main window: records every request and, like the main window, stores what the
// request changes and rebinds the dock's rows.
class RecordingHost : public QWidget, public IExposureDockHost
{
public:
    struct SCall
    {
        QString sName;
        CExposure* pExposure = nullptr;
        float fValue = 0.0f;
        // The exposure's weight when the request came.
        float fWeightBefore = 0.0f;
        bool operator==(const SCall& o) const
        {
            return sName == o.sName && pExposure == o.pExposure && fValue == o.fValue &&
                   fWeightBefore == o.fWeightBefore;
        }
    };

    void activateExposure(CExposure* e, bool active) override
    {
        Note("activateExposure", e, active ? 1.0f : 0.0f);
        e->m_bActive = active;
        Refresh();
    }
    void syntheticExposure(CExposure* e) override { Note("syntheticExposure", e, 0.0f); }
    void deleteExposure(CExposure* e) override { Note("deleteExposure", e, 0.0f); }
    void displayExposureColour(CExposure* e) override
    {
        Note("displayExposureColour", e, 0.0f);
        Refresh();
    }
    void displayExposureWeightmap(CExposure* e) override
    {
        Note("displayExposureWeightmap", e, 0.0f);
        Refresh();
    }
    void globalWeightChanged(CExposure* e, float weight) override
    {
        Note("globalWeightChanged", e, weight);
        e->m_fGlobalWeight = weight;
        Refresh();
    }
    void synExposureValueChanged(CExposure* e, float value) override
    {
        Note("synExposureValueChanged", e, value);
    }
    void ClearAllSelectedExposureDockStates() override
    {
        Note("ClearAllSelectedExposureDockStates", nullptr, 0.0f);
        m_pDock->ClearAllSelectedStates(m_pSeries);
    }
    void UpdateHDRForced(bool show) override
    {
        Note("UpdateHDRForced", nullptr, show ? 1.0f : 0.0f);
        Refresh();
    }

    QVector<SCall> Take()
    {
        QVector<SCall> out = m_calls;
        m_calls.clear();
        return out;
    }

    HDRExposureDockWidget* m_pDock = nullptr;
    CExposureSeries* m_pSeries = nullptr;
    QVector<SCall> m_calls;

private:
    void Note(const char* name, CExposure* e, float value)
    {
        m_calls.append({QLatin1String(name), e, value, e ? e->m_fGlobalWeight : 0.0f});
    }
    void Refresh()
    {
        if (m_pDock && m_pSeries)
            m_pDock->UpdateDisplay(m_pSeries, false);
    }
};

inline std::ostream& operator<<(std::ostream& os, const RecordingHost::SCall& c)
{
    return os << c.sName.toStdString() << "(" << c.pExposure << ", " << c.fValue << ", before "
              << c.fWeightBefore << ")";
}

// Clicks the check box in a group box's title, as a user does.
inline void ClickCheckBox(QGroupBox* box)
{
    struct Access : QGroupBox
    {
        using QGroupBox::initStyleOption;
    };
    QStyleOptionGroupBox option;
    (box->*(&Access::initStyleOption))(&option);
    const QRect r =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

// Clicks the groove of a shown slider where the release sets it to `value`.
inline void ClickSliderTo(HDRSlider* slider, int value)
{
    QSlider* bar = slider->Bar();
    const QRect handle = HandleRect(bar);
    const int span = bar->maximum() - bar->minimum() + 2;
    for (int x = 0; x < bar->width(); ++x)
    {
        const float v = static_cast<float>(bar->minimum() - 1) +
                        static_cast<float>(span) * static_cast<float>(x) / static_cast<float>(bar->width());
        if (static_cast<int>(v) != value || handle.contains(x, bar->height() / 2))
            continue;
        const QPoint at(x, bar->height() / 2);
        Press(bar, at);
        Release(bar, at);
        return;
    }
    ADD_FAILURE() << "no groove position for " << value;
}

class ExposureDockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        MP_UI_SetPreviewSize(0.05f);
        COptions::getInstance()->m_bPreviewMode = true;
        m_host = std::make_unique<RecordingHost>();
        dock = new HDRExposureDockWidget(QStringLiteral("Belichtungsreihe"), m_host.get());
        m_host->m_pDock = dock;
        dock->setDocument(&m_document);
        m_host->resize(400, 900);
        dock->resize(HDRDockWidget::kDockWidth, 900);
        dock->show();
        m_host->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_host.reset();
        Present(nullptr);
        m_series.reset();
        MP_ClearBuffer();
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
    }

    // A bracket of n grey pictures (500 x 500, darkest first) loaded as a project loads files; the
    // dock shows it.
    void LoadSeries(int n)
    {
        QVector<SExposure> entries;
        for (int i = 0; i < n; ++i)
        {
            QImage image(500, 500, QImage::Format_RGB888);
            const int grey = 40 + 170 * i / std::max(1, n - 1);
            image.fill(QColor(grey, grey, grey));
            // A brighter square, so that the weight maps are not flat.
            for (int y = 200; y < 300; ++y)
                for (int x = 200; x < 300; ++x)
                    image.setPixelColor(x, y, QColor(std::min(255, grey + 40), grey, grey));
            SExposure e;
            e.strFilePath = m_dir.filePath(QStringLiteral("bracket%1.png").arg(i));
            ASSERT_TRUE(image.save(e.strFilePath));
            entries << e;
        }
        m_series = std::make_unique<CExposureSeries>();
        m_series->m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
        ::testing::internal::CaptureStdout();
        m_series->AddSeries(entries);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(m_series->m_vecExposures.size(), n);
        Present(m_series.get());
        m_host->m_pSeries = m_series.get();
        dock->UpdateDisplay(m_series.get(), false);
        QCoreApplication::processEvents();
    }

    // The document the dock is handed shows the series; the test keeps owning it.
    void Present(CExposureSeries* series)
    {
        m_document.TakeSeries();
        if (series)
            m_document.AdoptSeries(series);
    }

    CExposure* Exposure(int i) const { return m_series->m_vecExposures[i]; }
    HDRExposureGroupBox* Row(int i) const { return dock->m_pExposureGroupBoxes[i]; }

    ManualClock m_clock; // keeps two clicks from counting as a double press
    QTemporaryDir m_dir;
    std::unique_ptr<RecordingHost> m_host;
    CDocument m_document;
    std::unique_ptr<CExposureSeries> m_series;
    HDRExposureDockWidget* dock = nullptr;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
};
