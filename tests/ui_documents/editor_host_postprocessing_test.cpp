// What the editor's host services answer a post-processing preset and its run: the post-processing
// dock's operator catalogue and film type (from any thread), and the critical box of a result buffer
// without memory, which is shown on the GUI thread even when a worker ran out of memory.
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"

namespace
{
// The tests ask the window's services and its post-processing dock, and set back the film type and
// the hooks they change: they share one window.
class EditorHostPostProcessing : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        w = s_window.Get();
        ASSERT_NE(g_pHDRPostProcessingDockWidget, nullptr);
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                SBox seen;
                seen.title = box->windowTitle();
                seen.text = box->text();
                seen.icon = box->icon();
                seen.buttons = box->buttons().size();
                seen.guiThread = QThread::currentThread() == qApp->thread();
                m_boxes.push_back(seen);
                return static_cast<int>(QMessageBox::Ok);
            });
    }
    void TearDown() override
    {
        SetPostProcessingAllocator(nullptr);
        SetPostProcessingKernelHook(nullptr);
        FreshHome::TearDown();
    }

    struct SBox
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
        bool guiThread = false;
    };
    static CSharedWindow s_window;
    HDRMainWindow* w = nullptr;
    std::vector<SBox> m_boxes;
};
CSharedWindow EditorHostPostProcessing::s_window;

std::vector<std::string>* g_names = nullptr;

bool RecordName(const SPostProcessingCall& call)
{
    if (g_names)
        g_names->push_back(call.name);
    return false;
}

void* NoMemory(size_t)
{
    return nullptr;
}

std::vector<std::string> RunFilmOnly()
{
    std::vector<unsigned short> image(16 * 12 * 3, 20000);
    CSampleBuffer samples;
    EXPECT_TRUE(samples.Scale(image.data(), QSize(16, 12), QSize(16, 12)));
    std::vector<std::string> names;
    g_names = &names;
    SetPostProcessingKernelHook(RecordName);
    CPostProcessing pp;
    pp.Process(samples, 16, 12, true);
    SetPostProcessingKernelHook(nullptr);
    g_names = nullptr;
    return names;
}
} // namespace

TEST_F(EditorHostPostProcessing, APresetFileIsReadAgainstTheDocksCatalogue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nDisplayName=x\n"
               "[Operator_000000]\nKernel=MP_calcPixelTMfattal\nbActive=true\n"
               "[Operator_000001]\nKernel=MP_calcPixelNoSuchEffect\nbActive=true\n"
               "[Operator_000002]\nKernel=MP_calcPixelSharpen\nbActive=true\n"
               "[Operator_000003]\nKernel=MP_calcPixelDeNoiseMedian\nbActive=true\n");
    file.close();

    // Without add-ons the catalogue holds the built-in description's two operators.
    EXPECT_TRUE(HostServices()->IsKernelInCatalogue(QStringLiteral("MP_calcPixelTMfattal")));
    EXPECT_FALSE(HostServices()->IsKernelInCatalogue(QStringLiteral("MP_calcPixelTMmeanlog")));
    EXPECT_FALSE(HostServices()->IsKernelInCatalogue(QStringLiteral("MP_calcPixelNoSuchEffect")));
    EXPECT_FALSE(HostServices()->IsKernelInCatalogue(QString()));

    CPostProcessing pp;
    pp.SetSettingsPath(path);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(pp.FromSettings());
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Missing Effect: MP_calcPixelNoSuchEffect\n"), std::string::npos);
    EXPECT_NE(out.find("Missing Effect: MP_calcPixelSharpen\n"), std::string::npos);
    ASSERT_EQ(pp.m_vOperators.size(), 2);
    EXPECT_EQ(pp.m_vOperators[0].sKernel, QStringLiteral("MP_calcPixelTMfattal"));
    EXPECT_EQ(pp.m_vOperators[1].sKernel, QStringLiteral("MP_calcPixelDeNoiseMedian"));

    // A batch thread reads preset files too: the same answers there.
    std::atomic<int> known{-1}, unknown{-1};
    std::thread worker(
        [&]
        {
            known = HostServices()->IsKernelInCatalogue(QStringLiteral("mp_calcpixeldenoisemedian")) ? 1 : 0;
            unknown = HostServices()->IsKernelInCatalogue(QStringLiteral("MP_calcPixelNoSuchEffect")) ? 1 : 0;
        });
    worker.join();
    EXPECT_EQ(known, 1);
    EXPECT_EQ(unknown, 0);
}

TEST_F(EditorHostPostProcessing, TheRunTakesTheDocksFilmTypeOnAnyThread)
{
    // The dock without a film type: a run calls no film kernel.
    EXPECT_EQ(DocumentSettings()->FilmType().iType, 0);
    EXPECT_TRUE(RunFilmOnly().empty());

    // Intensity 0 with graining: only the grain step.
    SFilmTypeSettings film;
    film.iType = 3;
    film.fIntensity = 0.0f;
    film.fGraining = 0.25f;
    film.afRecord[7] = 0.4f; // "grainsize"
    g_pHDRPostProcessingDockWidget->PublishFilmTypeSettings(film);
    EXPECT_EQ(RunFilmOnly(), std::vector<std::string>{"MP_calcPixelAddGrain"});

    SFilmTypeSettings seen;
    std::thread worker([&] { seen = DocumentSettings()->FilmType(); });
    worker.join();
    EXPECT_EQ(seen.iType, 3);
    EXPECT_EQ(seen.fGraining, 0.25f);
    EXPECT_EQ(seen.afRecord[7], 0.4f);

    g_pHDRPostProcessingDockWidget->PublishFilmTypeSettings(SFilmTypeSettings());
}

TEST_F(EditorHostPostProcessing, NoMemoryForTheResultShowsTheCriticalBoxOnTheGuiThread)
{
    std::vector<unsigned short> image(20 * 10 * 3, 1000);
    SetPostProcessingAllocator(NoMemory);

    // On the GUI thread the box comes before the call returns.
    CSampleBuffer samples;
    EXPECT_FALSE(samples.Scale(image.data(), QSize(20, 10), QSize(20, 10)));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].title, QStringLiteral("Kritischer Fehler"));
    EXPECT_EQ(m_boxes[0].text, QStringLiteral("Es steht nicht genug Arbeitsspeicher zur Verfügung."));
    EXPECT_EQ(m_boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(m_boxes[0].buttons, 1);
    EXPECT_TRUE(m_boxes[0].guiThread);

    // A worker gets false at once; its box waits for the GUI thread's event loop.
    m_boxes.clear();
    std::atomic<bool> result{true};
    std::thread worker(
        [&] { result = CSampleBuffer().Scale(image.data(), QSize(20, 10), QSize(20, 10)); });
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(m_boxes.empty());
    for (int i = 0; i < 50 && m_boxes.empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].guiThread);
    EXPECT_EQ(m_boxes[0].title, QStringLiteral("Kritischer Fehler"));
    EXPECT_EQ(samples.Data(), nullptr);
    SetPostProcessingAllocator(nullptr);
}
