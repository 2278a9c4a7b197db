// Shared pieces of the batch window's tests: one main window for the whole program (the batch window
// is its child and needs its docks), brackets made once by the sample writer at 640 x 512, and
// helpers that show the window, wait for a scan and copy files into folders of a test's own.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "kit/GUIBaseWidgets.h"
#include "sample_bracket.h"
#include "settings/CDocumentSettings.h"
#include "mainwindow/HDRMainWindow.h"
#include "windows/batch/HDRBatchExposureWidget.h"
#include "windows/batch/HDRBatchWindow.h"

// Readable texts in the failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace BatchTest
{
// The sample writer's bracket "NAME_ev-2.jpg", "NAME_ev+0.jpg", "NAME_ev+2.jpg" of the given size in the
// folder, written in this process as halvero-sample writes it.
inline void WriteSample(const QString& folder, const QString& name, int width, int height)
{
    TestSupport::WriteSampleBracket(folder, width, height, name);
}

// The brackets "a", "b" and "c" of one size (640 x 512 unless given), made once per program and size.
inline QString SampleFolder(int width = 640, int height = 512)
{
    static std::map<std::pair<int, int>, QTemporaryDir*> dirs;
    QTemporaryDir*& dir = dirs[{width, height}];
    if (!dir)
    {
        dir = new QTemporaryDir;
        for (const char* name : {"a", "b", "c"})
            WriteSample(dir->path(), QString::fromLatin1(name), width, height);
    }
    return dir->path();
}

inline QString Sample(const char* bracket, const char* ev, int width = 640, int height = 512)
{
    return SampleFolder(width, height) + QStringLiteral("/%1_%2.jpg").arg(QLatin1String(bracket), QLatin1String(ev));
}

// The three frames of a bracket in the generator's names.
inline QStringList Bracket(const char* bracket, int width = 640, int height = 512)
{
    return {Sample(bracket, "ev-2", width, height), Sample(bracket, "ev+0", width, height),
            Sample(bracket, "ev+2", width, height)};
}

inline void CopyInto(const QString& folder, const QString& from, const QString& name)
{
    QDir().mkpath(folder);
    QFile::remove(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(QFile::copy(from, folder + QLatin1Char('/') + name)) << name.toStdString();
}

inline void WriteInto(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The factory preset the road comparisons use, read into the stack as the road reads it (no host
// services: every operator the engine runs, whatever the window's catalogue holds).
inline const char* kRoadPreset = HALVERO_FACTORY_SETTINGS_DIR "/lumivexpp_v3_01_natural_balanced.ini";
inline void ReadRoadPreset(CPostProcessing* stack)
{
    stack->SetSettingsPath(QString::fromUtf8(kRoadPreset));
    IHostServices* host = HostServices();
    SetHostServices(nullptr);
    const bool read = stack->FromSettings();
    SetHostServices(host);
    ASSERT_TRUE(read);
    ASSERT_FALSE(stack->m_vOperators.isEmpty());
}

class BatchWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SampleFolder();
        ::testing::internal::CaptureStdout();
        s_pMain = new HDRMainWindow(-1, QString(), QStringLiteral("Linux (x64 Client)"));
        ::testing::internal::GetCapturedStdout();
        s_pMain->resize(1000, 800);
        s_startMerge = DocumentSettings()->Merge();
    }
    static void TearDownTestSuite()
    {
        delete s_pMain;
        s_pMain = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The merge record back to the merge dock's start state, which the road's defaults match (every
        // test starts with the document settings of a model without windows, which the dock shows).
        DocumentSettings()->SetMerge(s_startMerge);
        HDRBatchWindow::s_uiNumExposuresPerSeries = 0;
    }
    void TearDown() override
    {
        if (B()->isVisible())
            B()->close();
        // Rows a test made without a scan go too.
        B()->clearBatchExposures();
        QCoreApplication::processEvents();
    }

    static HDRMainWindow* Main() { return s_pMain; }
    static HDRBatchWindow* B() { return s_pMain->m_pBatchWindow; }

    void Show(int windowMode, int hdrMode)
    {
        B()->setWindowMode(windowMode);
        B()->setHDRMode(hdrMode);
        B()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(B()));
    }

    // Puts a folder into the source field, as a user pasting it does.
    void TypeSource(const QString& text)
    {
        // Pasted over the whole field: one change of the text.
        B()->m_pSourceLineEdit->setFocus();
        B()->m_pSourceLineEdit->selectAll();
        B()->m_pSourceLineEdit->insert(text);
    }

    // Chooses a grouping in the combo box by its text.
    void ChooseMatchMode(const QString& text)
    {
        const int index = B()->m_pMatchModeComboBox->findText(text);
        ASSERT_GE(index, 0);
        B()->m_pMatchModeComboBox->setCurrentIndex(index);
    }

    // Waits until the scan and its previews are over.
    static bool WaitForScan(int ms = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        const auto busy = [] { return B()->m_bLoading || (B()->m_pPreviewsThread && !B()->m_bPreviewsDone); };
        while (busy() && timer.elapsed() < ms)
            QTest::qWait(20);
        QCoreApplication::processEvents();
        return !busy();
    }

    static int Rows()
    {
        int n = 0;
        for (HDRBatchExposureWidget* row : B()->m_BatchExposures)
            n += row ? 1 : 0;
        return n;
    }

    QString Folder(const QString& name) const
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

    // Writes a grab of the widget beside the test program (looked at by eye).
    static void Grab(QWidget* widget, const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_batch-grabs");
        QDir().mkpath(folder);
        EXPECT_TRUE(widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    QTemporaryDir m_dir;
    static inline HDRMainWindow* s_pMain = nullptr;
    static inline SMergeSettings s_startMerge;
};
} // namespace BatchTest
