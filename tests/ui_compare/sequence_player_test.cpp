// The sequence player on a series of flat-coloured exposures: play parameters, the position's pair
// of exposures, the timer driven by the kit's clock, the film strip's pointer and the picture.
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "compare_support.h"
#include "kit/CKitClock.h"
#include "kit/HDRSlider.h"
#include "runtime/MP_enginelock.h"
#include "windows/viewers/CSequencePlayer.h"

namespace sequence_player_test
{
constexpr int kW = 48, kH = 27;

// The memory comes from malloc to match the std::free with which MakeSeries drops the buffers it
// replaces. The caller owns the result.
template <typename T> T* Filled(size_t n, T v)
{
    T* p = static_cast<T*>(std::malloc(n * sizeof(T)));
    for (size_t i = 0; i < n; ++i)
        p[i] = v;
    return p;
}

// A series of count exposures, exposure i of one colour, full and preview buffers alike, every
// weight at its largest.
std::unique_ptr<CExposureSeries> MakeSeries(int count)
{
    auto series = std::make_unique<CExposureSeries>();
    series->m_uiWidth = series->m_uiPreviewWidth = kW;
    series->m_uiHeight = series->m_uiPreviewHeight = kH;
    const size_t n = static_cast<size_t>(kW) * kH;
    for (int i = 0; i < count; ++i)
    {
        auto* e = new CExposure;
        e->m_uiWidth = e->m_uiPreviewWidth = kW;
        e->m_uiHeight = e->m_uiPreviewHeight = kH;
        e->m_strFileName = QStringLiteral("frame%1.jpg").arg(i);
        // Even exposures are pure red and odd ones pure blue, so the share of each in a blended
        // picture can be read from its two channels.
        const unsigned short r = i % 2 == 0 ? 65535 : 0, b = i % 2 == 0 ? 0 : 65535;
        // The loop goes over the addresses of the two members, so it can free the old buffer and
        // put the new one in its place. Each pixel takes three values, and green stays 0.
        for (unsigned short** buffer : {&e->m_pusBuffer, &e->m_pusPreviewBuffer})
        {
            std::free(*buffer);
            *buffer = Filled<unsigned short>(n * 3, 0);
            for (size_t k = 0; k < n; ++k)
            {
                (*buffer)[k * 3] = r;
                (*buffer)[k * 3 + 2] = b;
            }
        }
        e->m_pusWeightMap = Filled<unsigned short>(n, 65535);
        e->m_pusPreviewWeightMap = Filled<unsigned short>(n, 65535);
        e->m_psManualWeightMap = Filled<short>(n, 0);
        e->m_psPreviewManualWeightMap = Filled<short>(n, 0);
        series->m_vecExposures.append(e);
    }
    return series;
}

// Tests drive the player by hand: the kit's clock reads m_dNow, and Tick moves it on and calls the
// timer's handler. The player is declared after the document and is therefore destroyed before it.
class Player : public ::testing::Test
{
protected:
    void SetUp() override
    {
        compare_support::UseProgramIcons();
        // The lambda holds this fixture, so TearDown has to take it out again before the fixture
        // is gone.
        GUI::CKitClock::SetSource([this] { return m_dNow; });
        player.setDocument(&m_document);
        UseSeries(2);
    }
    void TearDown() override
    {
        player.hide();
        GUI::CKitClock::SetSource(nullptr);
    }
    // The player's document gets a series of count exposures in place of the one it had.
    void UseSeries(int count)
    {
        m_document.ReleaseSeries();
        // release() hands the bare pointer over, so the unique_ptr here no longer deletes the
        // series.
        m_document.AdoptSeries(MakeSeries(count).release());
    }
    // Opens the player and stops the timer that showing it started. Otherwise real ticks would mix
    // with those of the test and make the counts depend on the machine's speed.
    void Open()
    {
        player.show();
        QCoreApplication::processEvents();
        player.m_pTimer->stop(); // the test drives the ticks
    }
    // One tick after ms of measured time.
    void Tick(double ms)
    {
        // The clock moves before the handler runs, so this tick already sees the ms as elapsed.
        m_dNow += ms;
        player.OnTimer();
    }
    // The key changes when the label gets a new pixmap, so comparing keys tells whether a picture
    // was rendered, even if it looks the same.
    qint64 PictureKey() const { return player.m_pImageLabel->pixmap().cacheKey(); }
    // Reads one pixel from the middle, which is enough for flat-coloured exposures, and drops its
    // alpha.
    QRgb Centre() const
    {
        const QImage img = player.m_pImageLabel->pixmap().toImage();
        return img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFFu;
    }

    compare_support::CProgramIcons icons;
    double m_dNow = 1000.0;
    CDocument m_document;
    CSequencePlayer player{nullptr};
};
} // namespace sequence_player_test

using namespace sequence_player_test;

TEST(SequenceParams, InitRangesResetAndDefaults)
{
    struct Case
    {
        int count;
        // The figures fit simple rules. The default is 0.4 for each exposure, so 5 give 2. The
        // maximum is 2 for each, held between 5 and 500: 2 exposures would give 4 and get 5, 1000
        // would give 2000 and get 500.
        float min, max, def;
    } cases[] = {
        {2, 0.2f, 5.0f, 0.8f}, {5, 0.4f, 10.0f, 2.0f}, {20, 1.0f, 40.0f, 8.0f}, {1000, 1.0f, 500.0f, 400.0f}};
    for (const Case& c : cases)
    {
        // A new object for each count, so the speed is still 0 and Init has to put the default in.
        SPlayParam p;
        p.Init(c.count);
        EXPECT_FLOAT_EQ(p.m_fSpeedMin, c.min) << c.count;
        EXPECT_FLOAT_EQ(p.m_fSpeedMax, c.max) << c.count;
        EXPECT_FLOAT_EQ(p.m_fSpeedDefault, c.def) << c.count;
        EXPECT_FLOAT_EQ(p.m_fSpeed, c.def) << "a speed below 0.2 takes the default";
    }
    SPlayParam p;
    EXPECT_EQ(p.m_eMode, SPlayParam::ePM_PINGPONG);
    EXPECT_TRUE(p.m_bImageBlend);
    EXPECT_EQ(p.m_fSpeed, 0.0f);
    EXPECT_EQ(p.m_fDirection, 1.0f);
    EXPECT_FLOAT_EQ(p.m_fWeightBlendRel, 0.75f);
    // A chosen speed survives, pulled into the next series' range.
    p.Init(20);
    p.m_fSpeed = 30.0f;
    // The range of two exposures ends at 5, so the 30 that was fine for twenty is cut to 5.
    p.Init(2);
    EXPECT_FLOAT_EQ(p.m_fSpeed, 5.0f);
    p.Init(1);
    EXPECT_EQ(p.m_fSpeed, 0.0f) << "fewer than two: reset";
    // Ping-pong keeps the direction of travel.
    p.SetPlayMode(SPlayParam::ePM_BACKWARD);
    p.SetPlayMode(SPlayParam::ePM_PINGPONG);
    EXPECT_EQ(p.m_fDirection, -1.0f);
    p.SetPlayMode(SPlayParam::ePM_NONE);
    EXPECT_EQ(p.m_fDirection, 0.0f);
    // Percent and speed, linear.
    p.Init(5);
    EXPECT_FLOAT_EQ(p.SpeedToPercent(0.4f), 0.0f);
    EXPECT_FLOAT_EQ(p.SpeedToPercent(10.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.SpeedToPercent(5.2f), 0.5f);
    EXPECT_FLOAT_EQ(p.PercentToSpeed(2.0f), 10.0f);
}

TEST(SequenceParams, PositionToThePairOfExposures)
{
    struct Case
    {
        int count;
        float pos;
        unsigned first, second;
        // Three exposures have 3 * 255 - 254 = 511 steps. A quarter of them is 127.75, cut to step
        // 127, hence the share 127/256. Half lands on step 255, where the second pair begins with
        // share 0. At 1.0 the pair stays on the last two exposures with share 1 instead of
        // reaching past the end.
        float share;
    } cases[] = {{2, 0.0f, 0, 1, 0.0f}, {2, 0.5f, 0, 1, 0.5f}, {2, 1.0f, 0, 1, 1.0f},
                 {3, 0.5f, 1, 2, 0.0f}, {3, 1.0f, 1, 2, 1.0f}, {3, 0.25f, 0, 1, 127.0f / 256.0f}};
    for (const Case& c : cases)
    {
        SSequenceMetric m;
        m.Init(c.count);
        EXPECT_EQ(m.m_uiSteps, static_cast<unsigned>(c.count * 255 - 254));
        m.Update(c.pos);
        EXPECT_EQ(m.m_uiImageIdx, c.first) << c.count << " " << c.pos;
        EXPECT_EQ(m.m_uiImageIdxNext, c.second) << c.count << " " << c.pos;
        EXPECT_FLOAT_EQ(m.m_fBlendRel, c.share) << c.count << " " << c.pos;
        EXPECT_TRUE(m.IsValid());
    }
    SSequenceMetric one;
    // A single exposure has no neighbour to form a pair with, so the metric stays invalid and its
    // speed scale is 0.
    one.Init(1);
    one.Update(0.5f);
    EXPECT_FALSE(one.IsValid());
    EXPECT_EQ(one.m_fSpeedScale, 0.0f);
}

TEST_F(Player, SizesControlsAndDefaultsWhenOpened)
{
    // Four fifths of the primary screen, truncated; the strip a sixteenth of that high (the offscreen
    // screen of the tests is 800 x 800: 640 x 640 and 40).
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize expected(int(screen.width() * 0.8f), int(screen.height() * 0.8f));
    // Checked before Open: the size is there from construction and doesn't wait for the first
    // show.
    EXPECT_EQ(player.size(), expected);
    EXPECT_EQ(player.m_pTimelineLabel->height(), expected.height() / 16);
    EXPECT_EQ(player.windowTitle(), QStringLiteral("Sequence Player"));
    Open();
    EXPECT_TRUE(player.m_pModeButtons[0]->isChecked());
    EXPECT_TRUE(player.m_pBlendButton->isChecked());
    EXPECT_EQ(player.m_pWeightSlider->GetValueInt(), 75);
    // Whole percents: 0.8 of 0.2..5 is 12.5 %.
    EXPECT_EQ(player.m_pSpeedSlider->GetValueInt(), 13);
    EXPECT_EQ(player.m_pSpeedSlider->GetCenterValueInt(), 13);
    // Nothing differs from the defaults yet, so there is nothing to restore.
    EXPECT_FALSE(player.m_pDefaultButton->isEnabled());
    EXPECT_EQ(player.m_pCloseButton->size(), QSize(106, 34));
    EXPECT_FALSE(player.m_pPlayButton->icon().isNull());
    // The first exposure alone: red.
    EXPECT_EQ(player.m_Metric.m_fBlendRel, 0.0f);
    // Just a lower bound for red, because the weight blend is at its default of 0.75 here. The
    // cross-fade test sets it to 0 before it compares exact colours.
    EXPECT_GT(qRed(Centre()), 100);
    EXPECT_EQ(qBlue(Centre()), 0);
    compare_support::Grab(&player, QStringLiteral("sequence_player"));
}

TEST_F(Player, PictureCrossFadesByThePosition)
{
    Open();
    // With the weight blend at 0 the position alone decides the mix, and exact colours can be
    // expected.
    player.m_PlayParam.m_fWeightBlendRel = 0.0f;
    player.m_PlayParam.m_fPosRel = 0.5f;
    player.Update(true, true);
    // Half and half of red and blue.
    EXPECT_EQ(Centre(), qRgb(127, 0, 127) & 0xFFFFFFu);
    player.m_PlayParam.m_fPosRel = 1.0f;
    player.Update(true, true);
    EXPECT_EQ(Centre(), qRgb(0, 0, 255) & 0xFFFFFFu);
    // Without image blend the nearer exposure alone.
    QTest::mouseClick(player.m_pBlendButton, Qt::LeftButton);
    EXPECT_FALSE(player.m_PlayParam.m_bImageBlend);
    // 0.45 lies below the half, so exposure 0 is the nearer one and the picture is pure red, with
    // no trace of blue.
    player.m_PlayParam.m_fPosRel = 0.45f;
    player.Update(true, true);
    EXPECT_EQ(Centre(), qRgb(255, 0, 0) & 0xFFFFFFu);
    compare_support::Grab(&player, QStringLiteral("sequence_player_noblend"));
}

TEST_F(Player, RunsByMeasuredTimeAndTurnsAtTheEnds)
{
    Open();
    player.m_PlayParam.m_fSpeed = 1.0f; // 2 s a run for two exposures
    QTest::mouseClick(player.m_pPlayButton, Qt::LeftButton);
    ASSERT_TRUE(player.m_bPlaying);
    // 500 ms of a 2000 ms run is a quarter of the way.
    Tick(500);
    EXPECT_FLOAT_EQ(player.m_PlayParam.m_fPosRel, 0.25f);
    // Ping-pong: past the end it reverses and stays at the end for that tick.
    Tick(1600);
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 1.0f);
    EXPECT_EQ(player.m_PlayParam.m_fDirection, -1.0f);
    Tick(200);
    EXPECT_FLOAT_EQ(player.m_PlayParam.m_fPosRel, 0.9f);
    // Forward: past the end back to the first exposure.
    QTest::mouseClick(player.m_pModeButtons[1], Qt::LeftButton);
    EXPECT_EQ(player.m_PlayParam.m_eMode, SPlayParam::ePM_FORWARD);
    // 0.9 + 0.2 = 1.1 passes the end, and forward mode starts again at exactly 0 without carrying
    // the 0.1 over.
    Tick(400);
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 0.0f);
    // Backward: before the start to the last one.
    QTest::mouseClick(player.m_pModeButtons[2], Qt::LeftButton);
    // From 0 even 100 ms go below the start, and backward mode jumps to 1.
    Tick(100);
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 1.0f);
    // Choosing ping-pong while running backward keeps running backward.
    QTest::mouseClick(player.m_pModeButtons[0], Qt::LeftButton);
    EXPECT_EQ(player.m_PlayParam.m_fDirection, -1.0f);
    // Paused, nothing moves.
    QTest::mouseClick(player.m_pPlayButton, Qt::LeftButton);
    Tick(300);
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 1.0f);
}

TEST_F(Player, PictureEveryFiftyMillisecondsOfMeasuredTime)
{
    Open();
    int renders = 0;
    qint64 key = PictureKey();
    // Ten ticks of 20 ms make 200 ms. The sum reaches 60, is rendered and keeps 10, then reaches
    // exactly 50, is rendered and keeps 0; the same happens once more. That gives four pictures,
    // at ticks 3, 5, 8 and 10. The player isn't playing, so pictures follow the clock even at a
    // standstill.
    for (int i = 0; i < 10; ++i)
    {
        Tick(20);
        if (PictureKey() != key)
            ++renders;
        key = PictureKey();
    }
    EXPECT_EQ(renders, 4);
    // A long stall renders once and keeps the remainder.
    Tick(130);
    EXPECT_NE(PictureKey(), key);
    // The loop ended with nothing left over, so 130 - 50 = 80 ms remain. One tick takes off one
    // interval only, however long it was.
    EXPECT_FLOAT_EQ(player.m_fImageTime, 80.0f);
}

TEST_F(Player, DefaultsButtonRestoresAndKeepsThePosition)
{
    Open();
    player.m_PlayParam.m_fPosRel = 0.6f;
    player.m_pSpeedSlider->SetValueFloat(0.9f);
    // The test sends the slider's signal itself after setting the value, so that the player takes
    // over the speed as it would after a user's change.
    QMetaObject::invokeMethod(player.m_pSpeedSlider, "valueUpdated");
    EXPECT_TRUE(player.m_pDefaultButton->isEnabled());
    QTest::mouseClick(player.m_pModeButtons[2], Qt::LeftButton);
    QTest::mouseClick(player.m_pBlendButton, Qt::LeftButton);
    QTest::mouseClick(player.m_pDefaultButton, Qt::LeftButton);
    EXPECT_TRUE(player.m_PlayParam.IsDefault());
    EXPECT_FALSE(player.m_pDefaultButton->isEnabled());
    EXPECT_TRUE(player.m_pBlendButton->isChecked());
    EXPECT_TRUE(player.m_pModeButtons[0]->isChecked());
    // The position isn't one of the settings that the button restores.
    EXPECT_FLOAT_EQ(player.m_PlayParam.m_fPosRel, 0.6f);
    // A weighting off by more than 0.01 enables it again.
    player.m_PlayParam.m_fWeightBlendRel = 0.77f;
    // The field was written directly, so the controls have to be brought up to date before the
    // button can show the difference of 0.02.
    player.UpdateControls();
    EXPECT_TRUE(player.m_pDefaultButton->isEnabled());
}

TEST_F(Player, ChosenSpeedSurvivesReopeningClampedIntoTheSeries)
{
    // The series has to be in the document before the player is opened, because showing it fits
    // the speed to the number of exposures.
    UseSeries(20);
    Open();
    player.m_pSpeedSlider->SetValueFloat(0.75f);
    QMetaObject::invokeMethod(player.m_pSpeedSlider, "valueUpdated");
    const float chosen = player.m_PlayParam.m_fSpeed;
    // Twenty exposures give a range of 1 to 40, so three quarters of the slider mean 1 + 39 * 0.75
    // = 30.25.
    EXPECT_NEAR(chosen, 1.0f + 39.0f * 0.75f, 0.01f);
    player.hide();
    player.show();
    EXPECT_FLOAT_EQ(player.m_PlayParam.m_fSpeed, chosen);
    player.hide();
    UseSeries(3);
    // Showing the player again fits the kept speed to the new series: 30.25 is above the limit of
    // 2 * 3 = 6.
    player.show();
    EXPECT_FLOAT_EQ(player.m_PlayParam.m_fSpeed, 6.0f) << "3 exposures: at most 6";
    // A new document forgets it.
    player.hide();
    player.Clear();
    player.show();
    // After Clear the speed is unset, and the default for three exposures is 0.4 * 3 = 1.2.
    EXPECT_FLOAT_EQ(player.m_PlayParam.m_fSpeed, 1.2f);
}

TEST_F(Player, OneExposureMovesNothingAndRendersNothing)
{
    UseSeries(1);
    Open();
    QTest::mouseClick(player.m_pPlayButton, Qt::LeftButton);
    // 500 ms are ten picture intervals, so a picture would have been due if one exposure were
    // enough.
    for (int i = 0; i < 5; ++i)
        Tick(100);
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 0.0f);
    EXPECT_TRUE(player.m_pImageLabel->pixmap().isNull());
    EXPECT_TRUE(player.m_pTimelineLabel->pixmap().isNull());
    const QRect strip = player.m_pTimelineLabel->rect();
    QTest::mousePress(player.m_pTimelineLabel, Qt::LeftButton, {}, strip.center());
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 0.0f) << "picks are ignored";
    QTest::mouseRelease(player.m_pTimelineLabel, Qt::LeftButton, {}, strip.center());
}

TEST_F(Player, PressOnTheStripHoldsTheRunThere)
{
    Open();
    ASSERT_FALSE(player.m_pTimelineLabel->pixmap().isNull()) << "the strip was built on opening";
    player.m_PlayParam.m_fSpeed = 1.0f;
    QTest::mouseClick(player.m_pPlayButton, Qt::LeftButton);
    const QRectF r = player.m_pTimelineLabel->m_Rect;
    // A quarter of the way along the strip's own rectangle, which the player turns back into a
    // position of about 0.25. The tolerance of 0.01 covers the rounding to whole pixels.
    const QPoint quarter(qRound(r.x() + r.width() / 4), qRound(r.center().y()));
    QTest::mousePress(player.m_pTimelineLabel, Qt::LeftButton, {}, quarter);
    EXPECT_NEAR(player.m_PlayParam.m_fPosRel, 0.25f, 0.01f);
    const float held = player.m_PlayParam.m_fPosRel;
    // At this speed 300 ms would move the position by 0.15, but the pressed strip holds it.
    Tick(300);
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, held);
    // Dragging beyond the end holds the last exposure.
    QTest::mouseMove(player.m_pTimelineLabel, QPoint(qRound(r.right()) + 40, quarter.y()));
    EXPECT_EQ(player.m_PlayParam.m_fPosRel, 1.0f);
    // Back to the quarter before the release, so that the run has room to go on and doesn't turn
    // at the end.
    QTest::mouseMove(player.m_pTimelineLabel, quarter);
    QTest::mouseRelease(player.m_pTimelineLabel, Qt::LeftButton, {}, quarter);
    const float picked = player.m_PlayParam.m_fPosRel;
    Tick(100);
    // 100 ms of a 2000 ms run is 0.05. The 300 ms spent holding are not made up for after the
    // release.
    EXPECT_NEAR(player.m_PlayParam.m_fPosRel, picked + 0.05f, 1e-4f) << "the run continues after the release";
    // The strip's last column starts no drag.
    const QPoint last(qRound(r.x()) + qRound(r.width()) - 1, quarter.y());
    QTest::mousePress(player.m_pTimelineLabel, Qt::LeftButton, {}, last);
    EXPECT_FALSE(player.m_pTimelineLabel->m_bDragging);
    QTest::mouseRelease(player.m_pTimelineLabel, Qt::LeftButton, {}, last);
    // The position line at the strip's edges.
    player.m_PlayParam.m_fPosRel = 0.0f;
    EXPECT_FLOAT_EQ(player.m_pTimelineLabel->GetTimelinePos(), static_cast<float>(r.x()));
    player.m_PlayParam.m_fPosRel = 1.0f;
    EXPECT_FLOAT_EQ(player.m_pTimelineLabel->GetTimelinePos(), static_cast<float>(r.x() + r.width()));
}

TEST_F(Player, FileNameOfTheExposureThatDominates)
{
    Open();
    struct Case
    {
        float pos;
        // The name changes at exactly one half: 0.49 still belongs to the first exposure, 0.5
        // already to the second.
        const char* name;
    } cases[] = {{0.0f, "frame0.jpg"}, {0.49f, "frame0.jpg"}, {0.5f, "frame1.jpg"}, {1.0f, "frame1.jpg"}};
    for (const Case& c : cases)
    {
        player.m_PlayParam.m_fPosRel = c.pos;
        player.Update(false, true);
        EXPECT_EQ(player.m_pImageLabel->ShownFileName(), QString::fromLatin1(c.name)) << c.pos;
    }
    // Entering the strip shows the name on the picture.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // The event is sent directly, so the strip has handled it when the call returns and no real
    // pointer is needed.
    QCoreApplication::sendEvent(player.m_pTimelineLabel, &enter);
    EXPECT_TRUE(player.m_pImageLabel->m_bShowFileName);
    compare_support::Grab(&player, QStringLiteral("sequence_player_filename"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(player.m_pTimelineLabel, &leave);
    EXPECT_FALSE(player.m_pImageLabel->m_bShowFileName);
}

TEST_F(Player, LongSeriesFillNoMoreThanTheStripsArray)
{
    UseSeries(40);
    Open();
    EXPECT_FALSE(player.m_pTimelineLabel->pixmap().isNull());
    player.m_PlayParam.m_fPosRel = 1.0f;
    player.Update(true, true);
    // Forty exposures end at index 39, so the player still reaches the last one although the strip
    // doesn't hold them all.
    EXPECT_EQ(player.m_Metric.m_uiImageIdxNext, 39u);
}

TEST_F(Player, BusyEngineDefersThePictureWithoutBlocking)
{
    Open();
    std::atomic<bool> held{false}, release{false};
    std::thread worker(
        [&]
        {
            MP::EngineLock lock;
            // Set only once the lock is taken. The test waits for it, so the update below is
            // certain to meet a busy engine.
            held = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    while (!held)
        std::this_thread::yield();
    const qint64 key = PictureKey();
    player.m_PlayParam.m_fPosRel = 1.0f;
    // If this call waited for the lock, the test would hang, because the worker is let go only
    // afterwards.
    player.Update(true, true);
    EXPECT_EQ(PictureKey(), key) << "nothing rendered, the call returned";
    EXPECT_TRUE(player.m_bImagePending);
    release = true;
    // The join makes sure the lock has been given back before the next tick tries for it.
    worker.join();
    // 10 ms are less than the interval of 50 ms, so the picture comes from the pending flag and
    // not from the clock.
    Tick(10);
    EXPECT_NE(PictureKey(), key) << "the next tick renders";
    EXPECT_FALSE(player.m_bImagePending);
}

TEST_F(Player, ShownModallyEndsAcceptedByCloseAndControlledByTheWindow)
{
    // Show() returns only when the dialog is closed, so the click has to be set up beforehand. It
    // fires after 50 ms from within the dialog's own event loop.
    QTimer::singleShot(50, &player, [this] { QTest::mouseClick(player.m_pCloseButton, Qt::LeftButton); });
    EXPECT_EQ(player.Show(), GUI::CDialog::eACCEPTED);
    EXPECT_FALSE(player.m_pTimer->isActive()) << "the timer stops when hidden";
    // The same player is shown a second time and ended by the program instead of the button, which
    // gives a different result.
    QTimer::singleShot(50, &player, [this] { player.CloseControlled(); });
    EXPECT_EQ(player.Show(), GUI::CDialog::eCONTROLLED_CLOSED);
}
