// The benchmark's run on the driven clock with its kernel calls recorded: the phases and their rows,
// the boundaries, the panel's movement, the tick time, the engine settings around a tick, the engine
// held by another thread, missing buffers and pictures.
#include <QImage>
#include <QTextBrowser>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include "benchmark_support.h"
#include "info_support.h"
#include "runtime/MP_enginelock.h"

namespace
{
using BenchmarkRun = InfoHome;

// Six pairs of position and height: positions 0 to 1 in steps of 0.2, all heights 1. The sketch
// phase keeps these positions and moves only the heights.
const float kFlat[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

// Compares exactly and goes on after a mismatch, so one run reports all wrong entries. The row
// must hold at least 12 floats.
void ExpectFlat(const float* row, const char* what)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(row[i], kFlat[i]) << what << " " << i;
}
} // namespace

TEST_F(BenchmarkRun, EachPhaseRunsItsKernelsAndBoundariesRunNone)
{
    struct SCase
    {
        double t;
        std::vector<std::string> kernels;
        int phase; // counted in, -1 nowhere
        float target;
    };
    // Phase k covers the open span between 7500 k and 7500 (k + 1): both ends run nothing, as
    // 7500.0 and 15000.0 show. Its scroll target is 512 k, the left edge of strip panel k. The
    // order of the cases matters, since one window goes through them all: at a boundary the target
    // is still that of the phase before, 512 at 15000. A target of -1 skips the check, because the
    // closing part moves its target with the clock.
    const SCase cases[] = {
        {0.0, {}, -1, 0.0f},
        {0.5, {"MP_calcPixelTMmeanlog", "MP_calcPixelTMmeanlog", "MP_calcPixelColorIntensity"}, 0, 0.0f},
        {7499.9, {"MP_calcPixelTMmeanlog", "MP_calcPixelTMmeanlog", "MP_calcPixelColorIntensity"}, 0, 0.0f},
        {7500.0, {}, -1, 0.0f},
        {7500.5, {"MP_calcPixelRotate"}, 1, 512.0f},
        {15000.0, {}, -1, 512.0f},
        {15001.0, {"MP_calcPixelLocalContrast", "MP_calcPixelColorContrast"}, 2, 1024.0f},
        {22500.0, {}, -1, 1024.0f},
        {22501.0, {"MP_calcPixelColorIntensity", "MP_calcPixelHueShift"}, 3, 1536.0f},
        {30000.0, {}, -1, 1536.0f},
        {30001.0, {"MP_calcPixelPencilPaint"}, 4, 2048.0f},
        {37500.0, {}, -1, 2048.0f},
        {37501.0, {"MP_calcPixelRotate", "MP_calcPixelWarp"}, -1, -1.0f},
    };
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);
    for (const SCase& c : cases)
    {
        rec.m_calls.clear();
        float ticks[5];
        // The counters add up over the cases, so each tick is judged by its difference: one more
        // for the phase it ran in, nothing for the others. At boundaries and in the closing part
        // no counter moves, even though the latter runs two kernels.
        std::copy(std::begin(w.m_fPhaseTicks), std::end(w.m_fPhaseTicks), ticks);
        rec.TickAt(w, c.t);
        EXPECT_EQ(rec.Names(), c.kernels) << c.t;
        EXPECT_EQ(w.m_dElapsedTime, c.t);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(w.m_fPhaseTicks[k], ticks[k] + (k == c.phase ? 1.0f : 0.0f)) << c.t << " phase " << k;
        if (c.target >= 0.0f)
        {
            EXPECT_EQ(w.m_fScrollTarget, c.target) << c.t;
        }
        // A tick that runs nothing still shows the panel.
        EXPECT_FALSE(w.m_pTachoLabel->pixmap().isNull()) << c.t;
        for (const SRecordedCall& call : rec.m_calls)
        {
            EXPECT_EQ(call.uiWidth, 512u);
            EXPECT_EQ(call.uiHeight, 512u);
            // Source and destination are the same buffer, so within a tick each kernel takes up
            // what the one before it left there. That is also why upload and read-back are both
            // expected on every call.
            EXPECT_EQ(call.pSrc, w.m_pImageBuffer);
            EXPECT_EQ(call.pDst, w.m_pImageBuffer);
            EXPECT_EQ(call.iCategory, -1);
            EXPECT_EQ(call.fStart, 0.0f);
            EXPECT_EQ(call.fSpan, 0.0f);
            EXPECT_TRUE(call.bUpload);
            EXPECT_TRUE(call.bReadBack);
        }
    }
}

TEST_F(BenchmarkRun, RowsOfThePhasesFollowTheClock)
{
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);

    // Tone mapping: the colour intensity call finds the second call's rows left over.
    double t = 1234.0;
    rec.TickAt(w, t);
    ASSERT_EQ(rec.m_calls.size(), 3u);
    // a, b and c refer to parameters inside m_calls and must not be used after the clear() below.
    // The comparisons are exact, so the expected terms have to round just as the run's do; the
    // same formula worked out in double could differ in the last bit.
    const MP_Params& a = rec.m_calls[0].params;
    EXPECT_EQ(a.p[0][0], 0.0f);
    EXPECT_EQ(a.p[1][0], 0.5f + 0.5f * RunSin(0.0017, t));
    EXPECT_EQ(a.p[2][0], 0.5f + 0.5f * RunSin(0.0009, t));
    EXPECT_EQ(a.p[3][0], 0.5f + 0.5f * RunSin(0.0031, t));
    EXPECT_EQ(a.p[4][0], 0.0f);
    ExpectFlat(a.p[5], "first mask");
    EXPECT_EQ(a.p[6][0], 0.0f);
    EXPECT_EQ(a.lummin, 0.1f);
    EXPECT_EQ(a.lummax, 0.9f);
    EXPECT_EQ(a.previewscalingfactor, 1.0f);
    EXPECT_EQ(a.kernel_exponent, 3.5f);
    EXPECT_EQ(a.loopstep, MP_UI_GetLoopstep());
    const MP_Params& b = rec.m_calls[1].params;
    // The second call of the same kernel has its own values: row 1 swings by 0.25 instead of 0.5,
    // and rows 2 and 3 are constant.
    EXPECT_EQ(b.p[1][0], 0.5f + 0.25f * RunSin(0.0013, t));
    EXPECT_EQ(b.p[2][0], 0.25f);
    EXPECT_EQ(b.p[3][0], 0.0f);
    const MP_Params& c = rec.m_calls[2].params;
    EXPECT_EQ(c.p[0][0], 0.5f + 0.2f * RunSin(0.0015, t));
    ExpectFlat(c.p[1], "intensity mask");
    // The 0.25 is the value row 2 had in the second call, and row 5 still holds the flat mask.
    // Clearing the rows between the calls of a tick would break both checks.
    EXPECT_EQ(c.p[2][0], 0.25f);
    ExpectFlat(c.p[5], "left-over mask");

    // A strength within 0.001 of 0.5 is sent as 0.501 (sin(0.0015 t) near 0 at t = 2094.4).
    rec.m_calls.clear();
    t = 2094.4;
    // Makes sure the chosen time really falls into the special range. 0.0015 x 2094.4 is 3.1416,
    // just past pi, so the swing is about -0.0000015 and the plain sum would be 0.4999985 instead
    // of the 0.501 that is sent.
    ASSERT_LT(std::fabs(0.2f * RunSin(0.0015, t)), 0.001f);
    rec.TickAt(w, t);
    ASSERT_EQ(rec.m_calls.size(), 3u);
    EXPECT_EQ(rec.m_calls[2].params.p[0][0], 0.501f);

    // Geometry.
    rec.m_calls.clear();
    // 9000 lies 1500 ms into the geometry phase, yet the sines take the time since the start of
    // the run. Counting from the phase's own start would give other values here.
    t = 9000.0;
    rec.TickAt(w, t);
    ASSERT_EQ(rec.m_calls.size(), 1u);
    const MP_Params& g = rec.m_calls[0].params;
    EXPECT_EQ(g.p[0][0], 0.5f + 0.05f * RunSin(0.0017, t));
    EXPECT_EQ(g.p[1][0], 0.5f + 0.15f * RunSin(0.0025, t));
    EXPECT_EQ(g.p[2][0], 0.2f + 0.1f * RunSin(0.0011, t));
    EXPECT_EQ(g.p[3][0], 0.5f);
    EXPECT_EQ(g.p[3][1], 0.5f);

    // Details.
    rec.m_calls.clear();
    t = 16000.0;
    rec.TickAt(w, t);
    ASSERT_EQ(rec.m_calls.size(), 2u);
    EXPECT_EQ(rec.m_calls[0].params.p[0][0], 0.1f);
    // 0.63 plus or minus 0.37 keeps the value between 0.26 and 1. The second kernel uses the same
    // range at a slower rate, 0.0025 against 0.0037.
    EXPECT_EQ(rec.m_calls[0].params.p[1][0], 0.63f + 0.37f * RunSin(0.0037, t));
    ExpectFlat(rec.m_calls[0].params.p[2], "local contrast mask");
    EXPECT_EQ(rec.m_calls[1].params.p[0][0], 0.25f);
    EXPECT_EQ(rec.m_calls[1].params.p[1][0], 0.63f + 0.37f * RunSin(0.0025, t));

    // Colour tones: six hue rows.
    rec.m_calls.clear();
    t = 25000.0;
    rec.TickAt(w, t);
    ASSERT_EQ(rec.m_calls.size(), 2u);
    EXPECT_EQ(rec.m_calls[0].params.p[0][0], 0.5f + 0.25f * RunSin(0.0029, t));
    // Each row has its own rate, from 0.0011 for the first to 0.0016 for the last, so the six
    // drift apart as time passes. Their values stay between 0.15 and 0.85.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rec.m_calls[1].params.p[i][0], 0.5f + 0.35f * RunSin(0.0011 + 0.0001 * i, t)) << i;

    // Sketch: the mask's heights move.
    rec.m_calls.clear();
    t = 31000.0;
    rec.TickAt(w, t);
    ASSERT_EQ(rec.m_calls.size(), 1u);
    const MP_Params& s = rec.m_calls[0].params;
    EXPECT_EQ(s.p[0][0], 0.75f);
    EXPECT_EQ(s.p[1][0], 0.5f + 0.25f * RunSin(0.0027, t));
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(s.p[2][2 * i], kFlat[2 * i]) << i;
        EXPECT_EQ(s.p[2][2 * i + 1], 0.5f + 0.5f * RunSin(0.0011 + 0.0002 * i, t)) << i;
    }

    // Closing: the panel swings with the clock, from the strip's right end, never beyond 2047.
    for (const double at : {37500.001, 40000.0, 60000.0, 92612.0, 150000.0})
    {
        rec.m_calls.clear();
        rec.TickAt(w, at);
        ASSERT_EQ(rec.m_calls.size(), 2u);
        const float d = 0.5f + 0.5f * std::cos(static_cast<float>(0.000057 * (at - 37500.0)));
        EXPECT_EQ(w.m_fScrollPos, 2047.0f * d) << at;
        // Position and target are equal because the closing part places the panel directly instead
        // of letting it approach step by step.
        EXPECT_EQ(w.m_fScrollTarget, 2047.0f * d) << at;
        EXPECT_LE(w.m_fScrollPos, 2047.0f);
        const MP_Params& wp = rec.m_calls[1].params;
        EXPECT_EQ(wp.p[0][0], 0.4f);
        EXPECT_EQ(wp.p[1][0], 0.9f);
        EXPECT_EQ(wp.p[2][0], 0.5f + 0.35f * RunSin(0.00051, at));
        EXPECT_EQ(wp.p[2][1], 0.5f + 0.35f * std::cos(static_cast<float>(0.00063 * at)));
        ExpectFlat(wp.p[3], "warp mask");
    }
    // Checks the last loop time once more with the difference written out: 150000 - 37500 =
    // 112500. The angle is 6.41, a little over one turn, so the panel is back near the right end.
    EXPECT_NEAR(w.m_fScrollPos, 2047.0f * (0.5f + 0.5f * std::cos(static_cast<float>(0.000057 * 112500.0))),
                0.01f);
}

TEST_F(BenchmarkRun, PanelMovesByTheTickTimeAndStopsAtItsTarget)
{
    struct SCase
    {
        float from;
        double perCall; // the geometry phase has one call
        float expected;
    };
    // The step is the distance to the target times 0.005 times the tick's kernel time in
    // milliseconds. The 512 in the first row is thus the distance, not the panel width: from 1000
    // the way is 488 and the step 4.88. A step of 0.256 is raised to one pixel, and a step that
    // would overshoot ends on the target, from either side.
    const SCase cases[] = {
        {0.0f, 2.0, 5.12f},       // 512 x 0.005 x 2
        {0.0f, 0.1, 1.0f},        // at least one pixel
        {511.5f, 1000.0, 512.0f}, // never past the target
        {1000.0f, 2.0, 1000.0f - 4.88f},
        {512.5f, 0.1, 512.0f},
    };
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);
    for (const SCase& c : cases)
    {
        w.m_fScrollPos = c.from;
        rec.m_dPerCall = c.perCall;
        // 8000 lies in the geometry phase, whose target is 512. The time stays the same for all
        // cases, so only the kernel time and the starting position can make a difference.
        rec.TickAt(w, 8000.0);
        EXPECT_NEAR(w.m_fScrollPos, c.expected, 1e-3f) << c.from << " " << c.perCall;
    }
}

TEST_F(BenchmarkRun, TickTimeIsTheKernelsTimeAndSettingsComeBack)
{
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);
    const float quality = MP_UI_GetCalculationQuality();
    const float rate = MP_UI_GetKernelSampleRate();
    const float exponent = MP_UI_GetKernelExponent();
    const int adaptive = MP_UI_GetAdaptiveLumPerPixelMode();
    // All four values differ from the ones the tick uses, so the checks inside the calls prove the
    // change and those after the tick prove the return. The kernel output flag is the exception:
    // it is 0 during the calls and 1 afterwards, whatever it was before.
    MP_UI_SetCalculationQuality(0.8f);
    MP_UI_SetKernelSampleRate(0.3f);
    MP_UI_SetKernelExponent(2.0f);
    MP_UI_SetAdaptiveLumPerPixelMode(1);
    MP_UI_SetShowExexcuteKernelOutput(0);

    // Three calls of 5/3 ms each in the tone-mapping phase, and 3 ms more while the page is built: the
    // tick time is the kernels' 5 ms.
    rec.m_dPerCall = 5.0 / 3.0;
    // Moves the clock as soon as the tick writes the page. The tick then ends at 100 + 5 + 3 =
    // 108, and a phase time of 8 instead of 5 would mean that building the page had been counted.
    QObject::connect(w.m_pTextBrowser, &QTextBrowser::textChanged, [&rec] { rec.m_dNow += 3.0; });
    rec.TickAt(w, 100.0);
    EXPECT_NEAR(rec.m_dNow - w.m_dStartTime, 108.0, 1e-6);
    ASSERT_EQ(rec.m_calls.size(), 3u);
    EXPECT_NEAR(w.m_fPhaseTime[0], 5.0f, 1e-4f);
    EXPECT_EQ(w.m_fPhaseTicks[0], 1.0f);
    EXPECT_NEAR(w.m_pTachoLabel->m_fFrameTime, 5.0f, 1e-4f);
    for (const SRecordedCall& c : rec.m_calls)
    {
        EXPECT_EQ(c.fQuality, 0.25f);
        EXPECT_EQ(c.fSampleRate, 0.45f);
        EXPECT_EQ(c.fExponent, 3.5f);
        EXPECT_EQ(c.iAdaptive, 0);
        EXPECT_EQ(c.iKernelOutput, 0);
    }
    EXPECT_EQ(MP_UI_GetCalculationQuality(), 0.8f);
    EXPECT_EQ(MP_UI_GetKernelSampleRate(), 0.3f);
    EXPECT_EQ(MP_UI_GetKernelExponent(), 2.0f);
    EXPECT_EQ(MP_UI_GetAdaptiveLumPerPixelMode(), 1);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);

    // These settings belong to the engine and outlive the window, so the values found at the start
    // are put back for the tests that follow.
    MP_UI_SetCalculationQuality(quality);
    MP_UI_SetKernelSampleRate(rate);
    MP_UI_SetKernelExponent(exponent);
    MP_UI_SetAdaptiveLumPerPixelMode(adaptive);
}

TEST_F(BenchmarkRun, BusyEngineOrMissingBuffersRunNothing)
{
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);
    rec.m_dPerCall = 3.0;
    w.m_pTachoLabel->m_fFrameTime = 42.0f;
    MP_UI_SetShowExexcuteKernelOutput(0);
    const float quality = MP_UI_GetCalculationQuality();

    // Another thread drives the engine: the tick leaves the engine alone.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // The lock is held from a second thread because the tick runs on this one. No fatal assertion
    // may stand between here and join(): leaving the test with the thread still joinable would end
    // the whole program.
    std::thread worker(
        [&]
        {
            MP::EngineLock lock;
            held = true;
            while (!release)
                std::this_thread::yield();
        });
    while (!held)
        std::this_thread::yield();
    // The tick must give up at once when the engine is taken. If it waited for the lock the test
    // would hang, since release is only set after it returns.
    rec.TickAt(w, 100.0);
    release = true;
    // The lock is released when the worker's function ends, so only after join() is the engine
    // sure to be free for the next tick.
    worker.join();
    EXPECT_TRUE(rec.m_calls.empty());
    EXPECT_EQ(w.m_fPhaseTicks[0], 0.0f);
    EXPECT_EQ(w.m_pTachoLabel->m_fFrameTime, 42.0f);
    // The flag was set to 0 above and a tick that runs leaves 1, so the 0 shows that the tick
    // turned back before touching any setting.
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 0);
    EXPECT_EQ(MP_UI_GetCalculationQuality(), quality);
    EXPECT_EQ(w.m_fScrollPos, 0.0f);

    // Free again: the next tick runs.
    rec.TickAt(w, 101.0);
    EXPECT_EQ(rec.m_calls.size(), 3u);
    EXPECT_EQ(w.m_fPhaseTicks[0], 1.0f);
    // Three calls of 3 ms each. The 42 set by hand is replaced only by a tick that ran its
    // kernels.
    EXPECT_EQ(w.m_pTachoLabel->m_fFrameTime, 9.0f);

    // Without its buffers a tick runs and counts nothing and keeps the gauge's time.
    rec.m_calls.clear();
    delete[] w.m_pImageBuffer;
    // Nulled right after the delete, because a null pointer is how the tick can tell that the
    // buffer is gone; the old address would still look usable.
    w.m_pImageBuffer = nullptr;
    w.m_pTachoLabel->m_fFrameTime = 42.0f;
    rec.TickAt(w, 200.0);
    EXPECT_TRUE(rec.m_calls.empty());
    EXPECT_EQ(w.m_fPhaseTicks[0], 1.0f);
    EXPECT_EQ(w.m_pTachoLabel->m_fFrameTime, 42.0f);
    MP_UI_SetShowExexcuteKernelOutput(1);
}

TEST_F(BenchmarkRun, PanelIsReadInsideThePicture)
{
    BenchmarkRecorder rec;
    HDRBenchmarkWindow w(nullptr);
    // No picture: a black panel.
    ASSERT_TRUE(w.m_TestImage.isNull());
    rec.TickAt(w, 10.0);
    const QImage none = w.m_pTachoLabel->pixmap().toImage();
    ASSERT_EQ(none.size(), QSize(512, 512));
    // The mask drops the alpha byte, so black counts as black whatever the pixmap's alpha is.
    EXPECT_EQ(none.pixel(0, 0) & 0xffffff, 0u);
    EXPECT_EQ(none.pixel(511, 511) & 0xffffff, 0u);

    // A smaller picture, the panel partly beyond it: what lies outside stays black.
    QImage small(300, 100, QImage::Format_RGB888);
    small.fill(QColor(200, 100, 50));
    small.setPixelColor(299, 99, QColor(10, 20, 30));
    w.m_TestImage = small;
    // Starting at column 100, the 300 wide picture fills only panel columns 0 to 199, and its 100
    // rows fill rows 0 to 99.
    w.m_fScrollPos = 100.0f;
    w.m_fScrollTarget = 100.0f;
    rec.TickAt(w, 20.0); // target 0: the panel is read at 100 first, then moves
    // The buffer holds three 16-bit values per pixel, each the 8-bit colour shifted up by 8, so
    // red 200 becomes 51200.
    EXPECT_EQ(w.m_pImageBuffer[0], 200 << 8);
    EXPECT_EQ(w.m_pImageBuffer[1], 100 << 8);
    EXPECT_EQ(w.m_pImageBuffer[2], 50 << 8);
    // The picture's bottom right pixel (299, 99) lands in panel column 199 of row 99. The next
    // pixel, three values on, is already outside, and so is the start of row 100; both must be 0
    // and not left over or read from beyond the picture.
    const size_t last = (99u * 512u + 199u) * 3u;
    EXPECT_EQ(w.m_pImageBuffer[last], 10 << 8);
    EXPECT_EQ(w.m_pImageBuffer[last + 3], 0);
    EXPECT_EQ(w.m_pImageBuffer[(100u * 512u) * 3u], 0);
    const QImage shown = w.m_pTachoLabel->pixmap().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(200, 100, 50));
    EXPECT_EQ(shown.pixel(250, 0) & 0xffffff, 0u);
}

TEST(BenchmarkClock, RealClockCountsMilliseconds)
{
    // An empty source puts the real clock back in place of one a test may have set.
    GUI::CKitClock::SetSource({});
    const double start = GUI::CKitClock::Now();
    QTest::qSleep(50);
    const double passed = GUI::CKitClock::Now() - start;
    // The sleep of 50 ms gets 1 ms of tolerance below and a wide margin above for a loaded
    // machine. The limits still settle the unit: seconds would give about 0.05 and microseconds
    // about 50000.
    EXPECT_GE(passed, 49.0);
    EXPECT_LT(passed, 5000.0);
}
