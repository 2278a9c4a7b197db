// The benchmark's result page, score, stars and gauge; the window shown, driven by clicks and keys,
// opened twice, and grabbed.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include "benchmark_support.h"
#include "info_support.h"

namespace
{
using BenchmarkPage = InfoHome;

// The star images are matched as exact HTML, so Rating() has to write the same tag, quote style
// and resource path. A changed file name fails here as text, and in the resource check further
// down as a picture that does not load.
const QString kFull = QStringLiteral("<img src=\":images/Star100.png\">");
const QString kQuarter = QStringLiteral("<img src=\":images/Star025.png\">");
const QString kHalf = QStringLiteral("<img src=\":images/Star050.png\">");
const QString kThree = QStringLiteral("<img src=\":images/Star075.png\">");
const QString kEmpty = QStringLiteral("<img src=\":images/Star000.png\">");

// Gives the first `phases` phases 100 ticks of meanMs each and zeroes the rest, so a second call
// leaves nothing of the first. With 2 and 10.0f, phases 0 and 1 hold 100 ticks and 1000 ms, which
// PhaseRate turns into the 67.10 the page tests look for.
void SetPhases(HDRBenchmarkWindow& w, int phases, float meanMs)
{
    for (int k = 0; k < 5; ++k)
    {
        w.m_fPhaseTicks[k] = k < phases ? 100.0f : 0.0f;
        w.m_fPhaseTime[k] = k < phases ? 100.0f * meanMs : 0.0f;
    }
}
} // namespace

TEST_F(BenchmarkPage, RatesScoreAndStars)
{
    // The rate goes with ticks over time: a tenth of the ticks in the same 1000 ms gives a tenth
    // of the rate, 6.71 after 67.10. The format pads to six places, which is why the page strings
    // below carry leading blanks. No ticks in no time must give 0, not the result of 0 / 0.
    EXPECT_EQ(QString::asprintf("%6.2f ", HDRBenchmarkWindow::PhaseRate(100.0f, 1000.0f)), QStringLiteral(" 67.10 "));
    EXPECT_EQ(QString::asprintf("%6.2f ", HDRBenchmarkWindow::PhaseRate(10.0f, 1000.0f)), QStringLiteral("  6.71 "));
    EXPECT_EQ(HDRBenchmarkWindow::PhaseRate(0.0f, 0.0f), 0.0f);

    struct SCase
    {
        float score;
        QString expected;
    };
    // Scores sit on or next to the limits. 999.9 still earns the one full star that even 0 gets,
    // while 1000 itself already adds a quarter. 15999 stays at 4.75, 16000 reaches 5, and 1e9
    // shows that nothing is added beyond five stars. The row has five images in each case, filled
    // up with empty ones.
    const SCase cases[] = {
        {0.0f, kFull + kEmpty + kEmpty + kEmpty + kEmpty + " (1/5)"},
        {999.9f, kFull + kEmpty + kEmpty + kEmpty + kEmpty + " (1/5)"},
        {1000.0f, kFull + kQuarter + kEmpty + kEmpty + kEmpty + " (1.25/5)"},
        {1699.0f, kFull + kHalf + kEmpty + kEmpty + kEmpty + " (1.5/5)"},
        {2199.0f, kFull + kThree + kEmpty + kEmpty + kEmpty + " (1.75/5)"},
        {3290.0f, kFull + kFull + kQuarter + kEmpty + kEmpty + " (2.25/5)"},
        {9800.0f, kFull + kFull + kFull + kFull + kEmpty + " (4/5)"},
        {15999.0f, kFull + kFull + kFull + kFull + kThree + " (4.75/5)"},
        {16000.0f, kFull + kFull + kFull + kFull + kFull + " (5/5)"},
        {1e9f, kFull + kFull + kFull + kFull + kFull + " (5/5)"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HDRBenchmarkWindow::Rating(c.score), c.expected) << c.score;
}

TEST_F(BenchmarkPage, PageGrowsWithThePhasesAndScoresAtTheEnd)
{
    // The window is never shown in this test: SetText() builds m_sText from the elapsed time and
    // the phase counters, both set by hand, so no timer or kernel can change them between two
    // checks.
    HDRBenchmarkWindow w(nullptr);
    w.SetSystemTexts(QStringLiteral("Linux (x64 Client)"), QStringLiteral("OpenCL C 1.2 TestDevice"));
    const QString header = QStringLiteral("<center><font size=\"4\"><u>VERSION_NAME LUMIVEX EDITION_NAME_FULL - "
                                          "V1.15.02593</u><br/><br/></font><font size=\"6\">Benchmark<br/></font>"
                                          "<font size=\"4\">Linux (x64 Client)<br/>");

    // t = 0: the header only.
    w.m_dElapsedTime = 0.0;
    w.SetText();
    EXPECT_TRUE(w.m_sText.startsWith(header)) << w.m_sText.toStdString();
    EXPECT_TRUE(w.m_sText.endsWith(QStringLiteral("<br/><br/></font></font></center>"))) << w.m_sText.toStdString();
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("<b>")));

    // Mid-run at t = 7500: the geometry line is the running one.
    SetPhases(w, 2, 10.0f);
    w.m_dElapsedTime = 7500.0;
    w.SetText();
    // The finished phase is written without the colour tag and followed by a small spacer, while
    // the running one has its rate in #4f0f0f. Both show 67.10, so only the markup tells them
    // apart.
    EXPECT_TRUE(w.m_sText.contains(QStringLiteral("<font size=\"4\"><b>Tonemapping</b><br/> 67.10 Megapixel/Sekunde"
                                                  "<br/></font><font size=\"3\"><br/></font>")))
        << w.m_sText.toStdString();
    EXPECT_TRUE(w.m_sText.contains(QStringLiteral("<b>Geometrie</b><br/><font color=\"#4f0f0f\"> 67.10 "
                                                  "Megapixel/Sekunde<br/></font></font>")));
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("Details extrahieren")));
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("Ihr Ergebnis")));

    // All five at 10 ms: S about 3290, shown only after 37.5 s.
    SetPhases(w, 5, 10.0f);
    // 37500 is 5 x 7500, the very end of the last phase, and does not count as past it. Half a
    // millisecond later the result appears, with the same counters.
    w.m_dElapsedTime = 37500.0;
    w.SetText();
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("Ihr Ergebnis")));
    w.m_dElapsedTime = 37500.5;
    w.SetText();
    // The score is the sum of the five rates times 9.80665. With equal rates of about 67.10 that
    // makes 5 x 67.10 x 9.80665, roughly 3290, which the rating table above puts at 2.25 stars.
    const float score = 5.0f * HDRBenchmarkWindow::PhaseRate(100.0f, 1000.0f) * 9.80665f;
    EXPECT_NEAR(score, 3290.3f, 0.5f);
    EXPECT_TRUE(w.m_sText.endsWith(QStringLiteral("<br/><font size=\"5\"><b>Ihr Ergebnis</b><br/>  3290  VERSION_NAME "
                                                  "LUMIVEX-Marks<br/>") +
                                   kFull + kFull + kQuarter + kEmpty + kEmpty +
                                   QStringLiteral(" (2.25/5)<br/></font></center>")))
        << w.m_sText.toStdString();
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("#4f0f0f")));
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("TestDevice")));

    // The stars resolve in the page as written.
    for (const char* star : {":images/Star000.png", ":images/Star025.png", ":images/Star050.png",
                             ":images/Star075.png", ":images/Star100.png"})
    {
        // The lookup goes through the browser's own document, the way the page finds its images
        // when it is laid out. The variant may hold a QImage or a QPixmap, so both are tried and
        // the size is taken from whichever is not null.
        const QVariant image = w.m_pTextBrowser->document()->resource(QTextDocument::ImageResource, QUrl(star));
        const QImage picture = image.value<QImage>();
        const QPixmap pixmap = image.value<QPixmap>();
        EXPECT_TRUE(!picture.isNull() || !pixmap.isNull()) << star;
        EXPECT_EQ(picture.isNull() ? pixmap.size() : picture.size(), QSize(16, 16)) << star;
    }

    // The device shows in mode 3 (a GPU) only.
    const double gpuMemory = MP_UI_GetMaxMemAllocSize(3);
    const int mode = MP_UI_GetCalcMode();
    // The memory size for mode 3 is raised before the mode is asked for, and the ASSERT makes sure
    // the mode was really taken. Without it a refused mode would look like a missing device name.
    MP_UI_SetMaxMemAllocSize(3, 1e9);
    MP_UI_SetCalcMode(3);
    ASSERT_EQ(MP_UI_GetCalcMode(), 3);
    w.SetText();
    EXPECT_TRUE(w.m_sText.contains(QStringLiteral("Linux (x64 Client) - OpenCL C 1.2 TestDevice<br/>")));
    MP_UI_SetCalcMode(mode);
    MP_UI_SetMaxMemAllocSize(3, gpuMemory);
    MP_UI_SetCalcMode(mode);
}

// The date is written the way the interface's language writes dates: no "17.December 2026" in
// English. The English page is grabbed.
TEST_F(BenchmarkPage, DateFollowsTheInterfaceLanguage)
{
    // A default-constructed QLocale copies the current default, which the loop replaces. It is put
    // back at the end because the default holds for the whole process and would change the dates
    // and numbers of later tests.
    const QLocale before;
    HDRBenchmarkWindow w(nullptr);
    w.SetSystemTexts(QStringLiteral("Linux (x64 Client)"), QString());
    w.m_dElapsedTime = 0.0;
    const QDate today = QDate::currentDate();
    for (const char* name : {"en_GB", "de_DE", "fr_FR"})
    {
        const QLocale locale{QLatin1String(name)};
        QLocale::setDefault(locale);
        w.SetText();
        const QString month = locale.monthName(today.month());
        EXPECT_TRUE(w.m_sText.contains(locale.toString(today, QLocale::LongFormat) + QStringLiteral(" - ")))
            << name << ": " << w.m_sText.toStdString();
        // Catches a date glued together from day, point and month. The German long form passes,
        // since a blank stands between the point and the month.
        EXPECT_FALSE(w.m_sText.contains(QStringLiteral(".") + month)) << name;
        if (QLatin1String(name) == QLatin1String("en_GB"))
        {
            // SetText() is only relied on here for filling m_sText, so the page is handed to the
            // browser explicitly before the grab. The file name is relative and lands in the
            // current directory.
            w.m_pTextBrowser->setHtml(w.m_sText);
            w.m_pTextBrowser->resize(520, 200);
            EXPECT_TRUE(w.m_pTextBrowser->grab().save(QStringLiteral("ui_info_benchmark_date_en.png")));
        }
    }
    QLocale::setDefault(before);
}

TEST_F(BenchmarkPage, GaugeEasesTowardTheTickRate)
{
    // The argument is the tick time in milliseconds. One tick per second points almost to the
    // lower end at -96.9, and 35.6 ticks per second stand at 0, the middle of the scale.
    EXPECT_NEAR(benchmarkQLabel::TargetAngle(1000.0f), -96.9f, 0.05f);
    EXPECT_NEAR(benchmarkQLabel::TargetAngle(1000.0f / 35.6f), 0.0f, 0.1f);
    EXPECT_EQ(benchmarkQLabel::NeedleColour(0.0f), QColor(255, 255, 0));
    // Between -120 and 0 only green changes: at -60 it is half of 255, cut down to 127. Angles
    // outside the scale keep the end colours, so -500 is as red as -120.
    EXPECT_EQ(benchmarkQLabel::NeedleColour(-60.0f), QColor(255, 127, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColour(-120.0f), QColor(255, 0, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColour(-500.0f), QColor(255, 0, 0));
    EXPECT_EQ(benchmarkQLabel::NeedleColour(500.0f), QColor(0, 255, 0));

    benchmarkQLabel label;
    label.m_fFrameTime = 1000.0f;
    label.StepAngle();
    // StepAngle() first derives the target from the frame time, then covers 7.5 % of the remaining
    // way. From -120 towards -96.9 that is 0.075 x 23.1, about 1.73 degrees, and the next step is
    // smaller because the distance has shrunk.
    EXPECT_NEAR(label.m_fAngle, -120.0f + 0.075f * (label.m_fTargetAngle + 120.0f), 1e-4f);
    const float once = label.m_fAngle;
    label.StepAngle();
    EXPECT_NEAR(label.m_fAngle, once + 0.075f * (label.m_fTargetAngle - once), 1e-4f);

    // A tick of no measurable time, then a slow one: the angles stay finite.
    label.m_fFrameTime = 0.0f;
    label.StepAngle();
    // Each step builds the new angle from the old one, so a single infinite or NaN value would
    // never leave the gauge again. The 200 slow steps afterwards show that it recovers: 0.925 to
    // the power of 200 leaves practically nothing of the earlier distance.
    EXPECT_TRUE(std::isfinite(label.m_fTargetAngle));
    EXPECT_TRUE(std::isfinite(label.m_fAngle));
    label.m_fFrameTime = 1000.0f;
    for (int i = 0; i < 200; ++i)
        label.StepAngle();
    EXPECT_NEAR(label.m_fAngle, -96.9f, 0.1f);
}

TEST_F(BenchmarkPage, WindowRunsShowsAndClosesByClicksAndKeys)
{
    // Declared before the window and therefore destroyed after it, so the recorder is there for as
    // long as the window may tick.
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);
    // Distinct picture of our own, kept across openings.
    QImage strip(2560, 512, QImage::Format_RGB32);
    for (int x = 0; x < 2560; ++x)
        for (int y = 0; y < 512; ++y)
            strip.setPixel(x, y, qRgb(x / 10, y / 2, 128));
    w.m_TestImage = strip;
    const qint64 key = w.m_TestImage.cacheKey();

    rec.m_dNow = 5000.0;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.m_pTimer, nullptr);
    EXPECT_TRUE(w.m_pTimer->isActive());
    EXPECT_EQ(w.m_pTimer->interval(), 1);
    // The clock stands still: every tick sits at t = 0 and runs nothing.
    QTest::qWait(20);
    EXPECT_TRUE(rec.m_calls.empty());
    EXPECT_EQ(w.m_dElapsedTime, 0.0);
    rec.m_dNow += 1200.0;
    QTest::qWait(20);
    EXPECT_FALSE(rec.m_calls.empty());
    EXPECT_GT(w.m_fPhaseTicks[0], 0.0f);
    EXPECT_TRUE(w.m_sText.contains(QStringLiteral("Tonemapping")));
    const QImage shown = w.grab().toImage();
    ASSERT_TRUE(shown.save(InfoGrabFolder() + QStringLiteral("/benchmark_window.png")));
    // The panel under the gauge shows the strip's first panel; the gauge sits at the top left.
    const QPoint panel = w.m_pTachoLabel->mapTo(&w, QPoint(300, 300));
    // Strip pixel (300, 300) is qRgb(30, 150, 128). It arrives unchanged because the recorded
    // kernels do not alter the panel and the scroll target of the first phase is 0.
    EXPECT_EQ(QColor(shown.pixel(panel)), QColor(30, 150, 128));

    // Escape: the gauge keeps its angles, the timer goes.
    w.m_pTachoLabel->m_fAngle = -50.0f;
    w.m_pTachoLabel->m_fTargetAngle = -40.0f;
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // The pointer is null after closing, not just the timer stopped. Code that touches m_pTimer
    // has to wait for the next show().
    EXPECT_EQ(w.m_pTimer, nullptr);
    EXPECT_EQ(w.m_pTachoLabel->m_fAngle, -50.0f);
    EXPECT_EQ(w.m_pTachoLabel->m_fTargetAngle, -40.0f);

    // A second opening restarts at t = 0 with zero counters and the picture not reloaded; the close box
    // keeps the angles too, the exit button sets -120.
    rec.m_calls.clear();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.m_dElapsedTime, 0.0);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(w.m_fPhaseTicks[k], 0.0f);
    EXPECT_EQ(w.m_TestImage.cacheKey() == key || w.m_TestImage.pixel(100, 0) == strip.pixel(100, 0), true);
    EXPECT_EQ(w.m_TestImage.pixel(100, 0), strip.pixel(100, 0));
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("Tonemapping")));
    w.m_pTachoLabel->m_fAngle = -50.0f;
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.m_pTachoLabel->m_fAngle, -50.0f);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.m_pExitButton, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.m_pTachoLabel->m_fAngle, -120.0f);
    EXPECT_EQ(w.m_pTachoLabel->m_fTargetAngle, -120.0f);
    EXPECT_EQ(w.result(), QDialog::Rejected);
}
