// The window shown offscreen with a bracket loaded as the loaders open it, the preview size at 0.1 MP
// so that preview mode matters for the street bracket, and a statistics object that records the usage
// counters.
#pragma once

#include <QFile>
#include "document/CDocument.h"
#include <QMap>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "preview/HDRImagePreview.h"
#include "kit/HDRProgressThread.h"
#include "services/HDRStatistic.h"
#include "MP_calc.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "kit/HDRSlider.h"
#include "settings/CDocumentSettings.h"
#include "windows/crop/CCropWindow.h"

class RecordingStatistic : public HDRStatistic
{
public:
    void HandleValue(const QString& name, int value) override { m_counts[name] += value; }
    QMap<QString, int> m_counts;
};

// Puts a crop window out of its defaults (a caption and a preset), so that a reset shows.
inline void UnsettleCropWindow(CCropWindow* crop)
{
    crop->m_pSubTitleEdit->setText(QStringLiteral("caption"));
    crop->m_pAspectCombo->setCurrentIndex(3);
}

// The window is back at its defaults: no caption, the free entry, no locked aspect.
inline bool CropWindowIsReset(const CCropWindow* crop)
{
    return crop->m_pSubTitleEdit->text().isEmpty() && crop->m_pAspectCombo->currentIndex() == 0 &&
           crop->GetCropData().fAspect < 0.0f && crop->GetCropData().strText.isEmpty();
}

// One main window for a suite (a construction costs seconds under the sanitizers), built in preview and
// real-time mode, with what a test must find as a fresh window would have it: the document settings
// and merge sliders of its construction.
class CSuiteWindow
{
public:
    HDRMainWindow* Build()
    {
        const bool previewMode = COptions::getInstance()->m_bPreviewMode;
        const bool realTime = COptions::getInstance()->m_bRealTimeMode;
        COptions::getInstance()->m_bPreviewMode = true;
        COptions::getInstance()->m_bRealTimeMode = true;
        HDRMainWindow* w = m_window.Build();
        w->resize(900, 700);
        w->show();
        COptions::getInstance()->m_bPreviewMode = previewMode;
        COptions::getInstance()->m_bRealTimeMode = realTime;
        m_settings = *DocumentSettings()->Get();
        m_mergeValues.assign(HDROperatorDockWidget::kParameterRows, 0.0f);
        for (int p = 0; p < HDROperatorDockWidget::kParameterRows; ++p)
            if (HDRSlider* slider = MergeSlider(w, p))
                m_mergeValues[p] = slider->GetValueF();
        return w;
    }
    void Release() { m_window.Release(); }
    HDRMainWindow* Get() const { return m_window.Get(); }
    // Drops the last test's bracket and puts the settings and the merge sliders back.
    bool Restore()
    {
        HDRMainWindow* w = m_window.Get();
        if (!w)
            return false;
        DocumentSettings()->Set(m_settings);
        if (!m_window.DropBracket())
            return false;
        for (int p = 0; p < HDROperatorDockWidget::kParameterRows; ++p)
            if (HDRSlider* slider = MergeSlider(w, p))
                slider->SetValueF(m_mergeValues[p]);
        // Whatever the restored values queued finds no bracket.
        QCoreApplication::processEvents();
        return true;
    }
    static HDRSlider* MergeSlider(HDRMainWindow* w, int position)
    {
        HDROperatorDockWidget* dock = w->m_pHDROperatorDock;
        return dock->m_pppParameterSliders[dock->GetCurrentHDRAlgorithmIndex()][position];
    }

private:
    CSharedWindow m_window;
    SDocumentSettings m_settings;
    std::vector<float> m_mergeValues;
};

// One main window serves a suite (a construction costs seconds under the sanitizers). Each test finds
// it as a fresh one would be: no bracket, the document settings and merge sliders of its construction,
// and counts taken from the test's start.
class LoadedWindow : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        m_realTime = COptions::getInstance()->m_bRealTimeMode;
        w = s_window.Get();
        ASSERT_TRUE(w);
        ASSERT_TRUE(s_window.Restore());
        // The new document read the stored options again: the test's own come after it.
        COptions::getInstance()->m_bPreviewMode = true;
        COptions::getInstance()->m_bRealTimeMode = true;
        MP_UI_SetPreviewSize(0.1f);
        w->m_pHDRStatistic = &m_statistic;
        preview = w->m_pImagePreview;
        ASSERT_TRUE(preview);
        m_changes = w->Document()->ChangeCount();
    }
    void TearDown() override
    {
        HDRProgressThread::sm_startedForTesting = nullptr;
        CExposureSeries::sm_alignForTesting = nullptr;
        if (w)
            w->m_pHDRStatistic = nullptr;
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        COptions::getInstance()->m_bRealTimeMode = m_realTime;
    }

    // Without names the program's small sample bracket (160 x 106, below any preview size); named
    // files of the street bracket (1024 x 680) where a test needs an image above the preview size.
    void Load(std::initializer_list<const char*> names = {})
    {
        const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
        QStringList files;
        for (const char* n : names)
            files << dir + QLatin1String(n) + QStringLiteral(".jpg");
        if (files.isEmpty())
            files = SampleBracket();
        ASSERT_FALSE(files.isEmpty());
        QVector<SExposure> entries;
        for (const QString& file : files)
        {
            SExposure e;
            e.strFilePath = file;
            ASSERT_TRUE(QFile::exists(e.strFilePath));
            entries << e;
        }
        ASSERT_TRUE(w->prepareExposureSeries());
        w->Document()->Series()->AddSeries(entries);
        w->postLoad(false, false, false);
        ASSERT_GE(w->Document()->Series()->m_vecExposures.size(), static_cast<int>(files.size()));
    }
    // Merges in this test: every merge marks the document changed once.
    int Merges() const { return w->Document()->ChangeCount() - m_changes; }
    CExposure* Exposure(int i) const { return w->Document()->Series()->m_vecExposures[i]; }

    HDRMainWindow* w = nullptr;
    HDRImagePreview* preview = nullptr;
    RecordingStatistic m_statistic;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
    bool m_realTime = true;
    int m_changes = 0;

    static inline CSuiteWindow s_window;
};
