// The main window's answers to the series model: merges count as changes of the document, calls from
// worker threads land on the GUI thread, and the save mode and import application are its members.
#include <QAction>
#include "document/CDocument.h"
#include <QThread>

#include <memory>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "docks/HDRTimelineDockWidget.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "mainwindow_support.h"

namespace
{
class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override { MP_UI_Release(); }
};
const ::testing::Environment* const g_engine = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);

// Three small exposures with known pixels; the middle one is the master.
std::unique_ptr<CExposureSeries> SmallSeries()
{
    auto series = std::make_unique<CExposureSeries>();
    for (int i = 0; i < 3; ++i)
    {
        auto* e = new CExposure();
        e->m_uiWidth = 12;
        e->m_uiHeight = 8;
        e->m_uiPreviewWidth = 6;
        e->m_uiPreviewHeight = 4;
        if (!e->CreateBuffer())
        {
            delete e;
            return nullptr;
        }
        for (size_t k = 0; k < size_t(12) * 8 * 3; ++k)
            e->m_pusBuffer[k] = static_cast<unsigned short>((k * 7919u + unsigned(i) * 104729u) & 0xFFFFu);
        for (size_t k = 0; k < size_t(6) * 4 * 3; ++k)
            e->m_pusPreviewBuffer[k] = static_cast<unsigned short>((k * 31u + unsigned(i) * 977u) & 0xFFFFu);
        e->m_fAvgLuminance = 0.2f * float(i + 1);
        e->m_strFileName = QStringLiteral("img%1.tif").arg(i);
        series->AddExposure(e);
    }
    series->SetMaster(series->m_vecExposures[1]);
    return series;
}
} // namespace

using HostServicesOfTheWindow = FreshHome;

TEST_F(HostServicesOfTheWindow, MergesCountAsChangesOfTheDocument)
{
    HDRMainWindow* w = Build();
    ASSERT_EQ(w->Document()->ChangeCount(), 0);
    ASSERT_FALSE(w->saveProjectAct->isEnabled());
    const int titlesBefore = w->m_iTitleUpdates;
    auto series = SmallSeries();
    ASSERT_TRUE(series);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(series->HDR(true, true));
    EXPECT_EQ(w->Document()->ChangeCount(), 3);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(w->m_iTitleUpdates, titlesBefore + 3);
    // Only the change that takes the counter above 2 unselects the timeline.
    EXPECT_EQ(w->m_pTimelineDock->m_iSetAllUnselectedCalls, 1);
    // The window answers: the headless record is left alone.
    EXPECT_EQ(HeadlessHostServices()->ChangeCount(), 0);
}

TEST_F(HostServicesOfTheWindow, ChangeFromAWorkerThreadLandsOnTheGuiThread)
{
    HDRMainWindow* w = Build();
    QThread* changedOn = nullptr;
    QObject::connect(w->saveProjectAct, &QAction::changed, w,
                     [&changedOn] { changedOn = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([] { HostServices()->NotifyChanged(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    // Queued: nothing happened on the worker.
    EXPECT_EQ(w->Document()->ChangeCount(), 0);
    EXPECT_EQ(changedOn, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Document()->ChangeCount(), 1);
    EXPECT_EQ(changedOn, QThread::currentThread());
    EXPECT_TRUE(w->saveProjectAct->isEnabled());

    // A change told before a project open settled (its own render's) is let go when it arrives.
    std::unique_ptr<QThread> render(QThread::create([] { HostServices()->NotifyChanged(); }));
    render->start();
    ASSERT_TRUE(render->wait(10000));
    ++w->m_uiChangeNoticeEpoch;
    QCoreApplication::processEvents();
    EXPECT_EQ(w->Document()->ChangeCount(), 1);
}

TEST_F(HostServicesOfTheWindow, SaveModeAndImportApplicationAreTheWindowsMembers)
{
    HDRMainWindow* w = Build();
    EXPECT_EQ(HostServices()->GetSaveMode(), 8);
    EXPECT_TRUE(DocumentSettings()->ImportApplication().isEmpty());
    w->Document()->SetSaveMode(5);
    w->SetImportApplication(QStringLiteral("Lightroom"));
    int mode = -1;
    QString application;
    std::unique_ptr<QThread> worker(QThread::create(
        [&]
        {
            mode = HostServices()->GetSaveMode();
            application = DocumentSettings()->ImportApplication();
        }));
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(application, QStringLiteral("Lightroom"));
    // Without the statistics object the services keep the headless record of the counts.
    w->m_pHDRStatistic = nullptr;
    HostServices()->HandleStatistic(QStringLiteral("m_iLargestImageLoaded"), 12.0);
    const auto* services = dynamic_cast<CHeadlessHostServices*>(HostServices());
    ASSERT_NE(services, nullptr);
    ASSERT_EQ(services->Statistics().size(), 1);
    EXPECT_EQ(services->Statistics().first().first, QStringLiteral("m_iLargestImageLoaded"));
    EXPECT_EQ(services->Statistics().first().second, 12.0);
    // Without the window the headless defaults answer again.
    m_window.reset();
    EXPECT_EQ(HostServices()->GetSaveMode(), 8);
}
