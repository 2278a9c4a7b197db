// The statistics window in the built main window: the counts of the construction, the report shown
// read-only and rebuilt at every showing, the exit button ending the modal run; and the host
// services handing counts from worker threads to the window's statistics.
#include <QApplication>
#include "windows/tools/CToolWindowOpeners.h"
#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "../ui_mainwindow/mainwindow_support.h"
#include "host/IHostServices.h"
#include "services/HDRStatistic.h"
#include "windows/info/HDRStatisticWindow.h"

namespace
{
// Where the tests leave their pictures to be looked at.
QString StatisticGrabFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(folder);
    return folder;
}

class StatisticWindow : public FreshHome
{
protected:
    void TearDown() override
    {
        CToolWindowOpeners::SetModalRunner(nullptr);
        FreshHome::TearDown();
    }

    // Runs the statistics action; while its modal run is on, inside runs and then the exit button is
    // pressed. Returns the report shown.
    QString ShowOnce(HDRMainWindow* w, const std::function<void(HDRStatisticWindow*)>& inside = nullptr)
    {
        HDRStatisticWindow* window = w->m_pStatisticWindow;
        QString shown;
        bool ran = false;
        QTimer::singleShot(0, window,
                           [&]
                           {
                               ran = true;
                               EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
                               EXPECT_EQ(QApplication::activeModalWidget(), window);
                               shown = window->m_pTextBrowser->toPlainText();
                               if (inside)
                                   inside(window);
                               QTest::mouseClick(window->m_pExitButton, Qt::LeftButton);
                           });
        // A guard: a run the button failed to end is ended here, and the test fails below.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, window, [window] { window->done(99); });
        guard.start(20000);
        w->statisticAct->trigger();
        EXPECT_TRUE(ran);
        EXPECT_TRUE(guard.isActive()) << "the exit button did not end the modal run";
        EXPECT_FALSE(window->isVisible());
        return shown;
    }
};
} // namespace

TEST_F(StatisticWindow, ConstructionCountsOneStartAndNoReset)
{
    HDRMainWindow* w = Build();
    ASSERT_NE(w->m_pHDRStatistic, nullptr);
    EXPECT_EQ(w->m_pHDRStatistic->m_sIniPath, UserFolder());
    QSettings stored(UserFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("m_iProgramStarted")).toInt(), 1);
    EXPECT_EQ(stored.value(QStringLiteral("m_iWindowsResetted")).toInt(), 0);
    EXPECT_EQ(stored.allKeys().size(), 81);
    // A user's reset is counted.
    w->restoreDefaultWindowStateAct->trigger();
    EXPECT_EQ(w->m_pHDRStatistic->m_iWindowsResetted, 1);
    // The window releases the object without writing: the file keeps what the last count wrote.
    QFile::remove(UserFolder() + QStringLiteral("statistic.ini"));
    m_window.reset();
    EXPECT_FALSE(QFileInfo::exists(UserFolder() + QStringLiteral("statistic.ini")));
}

TEST_F(StatisticWindow, ShowsTheCurrentReportReadOnlyAndTheExitButtonEndsTheRun)
{
    HDRMainWindow* w = Build();
    HDRStatisticWindow* window = w->m_pStatisticWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("statistic_window"));
    EXPECT_EQ(window->parent(), w);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Statistic Window Title"));
    EXPECT_TRUE(window->m_pTextBrowser->isReadOnly());
    EXPECT_EQ(window->m_pTextBrowser->minimumSize(), QSize(600, 600));
    EXPECT_EQ(window->m_pTextBrowser->maximumSize(), QSize(600, 600));
    EXPECT_EQ(window->m_pTextBrowser->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_TRUE(window->m_pTextBrowser->openExternalLinks());
    EXPECT_EQ(window->m_pExitButton->minimumSize(), QSize(106, 34));
    EXPECT_EQ(window->m_pExitButton->maximumSize(), QSize(106, 34));
    EXPECT_EQ(window->m_pExitButton->text(), QStringLiteral("Statistic Exit"));
    EXPECT_EQ(window->m_pExitButton->toolTip(),
              QStringLiteral("<H3><p>tooltip StatistikWindow verlassen</p></H3><p></p>"));
    EXPECT_EQ(window->m_pInfoBrowser, nullptr);
    w->show();

    const QString first = ShowOnce(
        w,
        [](HDRStatisticWindow* shown)
        {
            QTextBrowser* browser = shown->m_pTextBrowser;
            const QString before = browser->toHtml();
            // Typing changes nothing; a right click opens no menu.
            browser->setFocus();
            QTest::keyClicks(browser->viewport(), QStringLiteral("xyz"));
            QTest::keyClick(browser->viewport(), Qt::Key_Delete);
            EXPECT_EQ(browser->toHtml(), before);
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout,
                             []
                             {
                                 if (QWidget* popup = QApplication::activePopupWidget())
                                     popup->close();
                             });
            closer.start(50);
            bool menuShown = false;
            QTimer::singleShot(10, [&menuShown] { menuShown = QApplication::activePopupWidget() != nullptr; });
            QTest::mouseClick(browser->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
            QTest::qWait(30);
            EXPECT_FALSE(menuShown);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(shown->grab().save(StatisticGrabFolder() + QStringLiteral("/statistic_window.png")));
        });
    EXPECT_TRUE(first.contains(QStringLiteral("Programmstarts: 1"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Einstellungen geöffnet: 0")));
    EXPECT_TRUE(first.contains(QStringLiteral("V1.15.02593 - Statistik")));

    // The options opener counts; the next showing shows it.
    CToolWindowOpeners::SetModalRunner([](QDialog*) {});
    w->propertiesAct->trigger();
    CToolWindowOpeners::SetModalRunner(nullptr);
    const QString second = ShowOnce(w);
    EXPECT_TRUE(second.contains(QStringLiteral("Einstellungen geöffnet: 1"))) << second.toStdString();
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(StatisticWindow, HostServicesHandCountsFromWorkersToTheStatistics)
{
    HDRMainWindow* w = Build();
    HDRStatistic* statistic = w->m_pHDRStatistic;
    ASSERT_NE(statistic, nullptr);
    // 50 counts each from a worker and this thread (each a file write): they overlap all along.
    const auto count = []
    {
        for (int i = 0; i < 50; ++i)
            HostServices()->HandleStatistic(QStringLiteral("m_iImagesSaved"), 2.9);
    };
    std::thread worker(count);
    count();
    worker.join();
    EXPECT_EQ(statistic->m_iImagesSaved, 200);

    // A post-processing time from a worker: the largest, truncated; NaN and huge values held in int.
    std::thread times(
        []
        {
            HostServices()->HandleStatistic(QStringLiteral("m_iHighestPPCalcTime"), 1500.7);
            HostServices()->HandleStatistic(QStringLiteral("m_iHighestPPCalcTime"), std::nan(""));
        });
    times.join();
    EXPECT_EQ(statistic->m_iHighestPPCalcTime, 1500);
    HostServices()->HandleStatistic(QStringLiteral("m_iLargestImageLoaded"), 1e20);
    EXPECT_EQ(statistic->m_iLargestImageLoaded, INT_MAX);
    HostServices()->HandleStatistic(QStringLiteral("m_iWindowsResetted"), -1e20);
    EXPECT_EQ(statistic->m_iWindowsResetted, INT_MIN);
    QSettings stored(UserFolder() + QStringLiteral("statistic.ini"), QSettings::IniFormat);
    EXPECT_EQ(stored.value(QStringLiteral("m_iImagesSaved")).toInt(), 200);
    EXPECT_EQ(stored.value(QStringLiteral("m_iHighestPPCalcTime")).toInt(), 1500);
    // The headless record stays empty while the statistics exist.
    const auto* services = dynamic_cast<CHeadlessHostServices*>(HostServices());
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(services->Statistics().isEmpty());
}
