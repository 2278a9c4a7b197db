// Both routes for real: the series model through the editor host and the engine through the progress
// sink reach one service; without a service the same load shows no window.
#include <atomic>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QRegularExpression>
#include <QFile>
#include <QProgressBar>
#include <QTextEdit>
#include <QThread>

#include <gtest/gtest.h>

#include "mainwindow/CEditorHostServices.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "kit/HDRProgressThread.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "opencl/openclmanager.h"
#include "runtime/kernelthreads.h"

namespace
{
void LoadStreet(CExposureSeries& s)
{
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png/");
    QVector<SExposure> entries;
    for (const char* n : {"DSC_0092", "DSC_0094", "DSC_0096", "DSC_0098", "DSC_0100", "DSC_0102"})
    {
        SExposure e;
        e.strFilePath = dir + QLatin1String(n) + QStringLiteral(".png");
        ASSERT_TRUE(QFile::exists(e.strFilePath)) << e.strFilePath.toStdString();
        entries << e;
    }
    COptions::getInstance()->m_bPreviewMode = true;
    s.AddSeries(entries);
}

// Clicks continue if the load reported an error, so a failing load ends the test instead of hanging.
void ArmContinue(HDRProgressWindow* window)
{
    QMetaObject::invokeMethod(
        window,
        [window]
        {
            if (!window->m_pContinueButton->isVisible())
            {
                QThread::msleep(5);
                ArmContinue(window);
                return;
            }
            window->m_pContinueButton->click();
        },
        Qt::QueuedConnection);
}

// The editor host without the series' own progress route: what moves the bar then can only be
// the kernels' C_AddMessage through the engine's sink.
class CKernelProgressOnlyHost : public CEditorHostServices
{
public:
    void AddProgress(int, float) override {}
};

std::atomic<int> g_iKernelPosts{0};
void CountingSink(unsigned int category, float progress)
{
    g_iKernelPosts.fetch_add(1);
    HDRProgressSink(category, progress);
}

bool AnyProgressWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<HDRProgressWindow*>(w) && w->isVisible())
            return true;
    return false;
}
} // namespace

TEST(ProgressRoad, SeriesAndEngineReportIntoOneService)
{
    // What the series posts, recorded by the headless host.
    CHeadlessHostServices* headless = HeadlessHostServices();
    SetHostServices(nullptr);
    headless->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
    {
        CExposureSeries s;
        LoadStreet(s);
    }
    QStringList expected;
    QString lastTitle;
    for (const SProgressPost& post : headless->Posts())
    {
        if (post.eKind == SProgressPost::Message && post.iCategory >= 0 && !post.strText.isEmpty())
            expected << post.strText;
        if (post.eKind == SProgressPost::Title)
            lastTitle = post.strText;
    }

    CEditorHostServices host;
    SetHostServices(&host);
    MP::SetProgressSink(HDRProgressSink);
    QString log;
    QString title;
    int bar = 0;
    {
        HDRProgressThread service(3, 0);
        CExposureSeries s;
        LoadStreet(s);
        QApplication::processEvents();
        log = service.m_pWindow->m_pTextEdit->toPlainText();
        title = service.m_pWindow->windowTitle();
        bar = service.m_pWindow->m_pProgressBar->value();
        ArmContinue(service.m_pWindow);
    }
    // Without a service the same load shows no window.
    {
        CExposureSeries s;
        LoadStreet(s);
        QApplication::processEvents();
        EXPECT_FALSE(AnyProgressWindowVisible());
    }
    MP::SetProgressSink(nullptr);
    SetHostServices(nullptr);

    EXPECT_FALSE(expected.isEmpty());
    // The merge's closing line carries its measured speed, which differs from load to load, padded to
    // five characters ("( 9.63" below 10, "(27.04" above).
    const auto speedless = [](QStringList lines)
    {
        lines.replaceInStrings(QRegularExpression(QStringLiteral(" *[0-9.]+ Megapixel/s")), QStringLiteral("N Megapixel/s"));
        return lines;
    };
    EXPECT_EQ(speedless(log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)), speedless(expected));
    if (!lastTitle.isEmpty())
    {
        EXPECT_EQ(title, QStringLiteral("Fortschritt ") + lastTitle);
    }
    EXPECT_TRUE(title.endsWith(QStringLiteral("HDR Erzeugung"))) << title.toStdString();
    EXPECT_GT(bar, 0);
}

TEST(ProgressRoad, KernelMessagesAloneMoveTheBar)
{
    // The series' loads post their progress themselves; a post-processing kernel run by name reports
    // only through C_AddMessage, so the bar can only move through the engine's sink here.
    CKernelProgressOnlyHost host;
    SetHostServices(&host);
    g_iKernelPosts = 0;
    MP::SetProgressSink(CountingSink);
    int bar = 0;
    {
        HDRProgressThread service(3, 0);
        host.OpenCategory(1, false);
        const unsigned w = 64, h = 64;
        std::vector<unsigned short> src(w * h * 3, 20000), dst(src.size());
        MP_Params P;
        std::memset(&P, 0, sizeof(P));
        P.loopstep = 1;
        P.previewscalingfactor = 1.0f;
        MP_UI_GetLuminanzConvRGB(&P.lumr, &P.lumg, &P.lumb);
        P.p[0][0] = 0.3f;
        ASSERT_EQ(OpenCLManager::getInstance()->executeKernel("MP_calcPixelColorTemperature", w, h,
                                                              reinterpret_cast<float*>(src.data()),
                                                              reinterpret_cast<float*>(dst.data()), 6, 6, &P, 1,
                                                              0.0f, 1.0f),
                  0);
        QApplication::processEvents();
        bar = service.m_pWindow->m_pProgressBar->value();
        ArmContinue(service.m_pWindow);
    }
    MP::SetProgressSink(nullptr);
    SetHostServices(nullptr);
    EXPECT_GT(g_iKernelPosts.load(), 0);
    EXPECT_GT(bar, 0);
}
