// The RAW adjustment window: its size rule, its assembly and teardown, a showing with apply, close
// and reset, the input block while a calculation runs, and deleting it in the middle of a run.
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cstring>
#include <thread>

#include "runtime/MP_enginelock.h"
#include "rawwindow_support.h"
#include "windows/raw/CRawModuleWidgets.h"

using namespace RawWindowTest;

namespace
{
TEST(RawWindowSize, NinetyPercentInSinglePrecision)
{
    const struct
    {
        int w, h, fw, fh;
    } cases[] = {{1920, 1080, 1728, 972}, {1366, 768, 1229, 691}, {1024, 768, 921, 691}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(CRawModule::FixedSizeFor(QRect(0, 0, c.w, c.h)), QSize(c.fw, c.fh));
        // The origin plays no part.
        EXPECT_EQ(CRawModule::FixedSizeFor(QRect(-c.w, 40, c.w, c.h)), QSize(c.fw, c.fh));
    }
}

using RawWindow = CWindowFixture;

TEST_F(RawWindow, AssemblyFixedSizeFlagsColumnsAndTeardown)
{
    MakeSeries(1, 0);
    CRawModule* w = Window();
    EXPECT_EQ(g_pRawModule, w);
    EXPECT_EQ(w->objectName(), QStringLiteral("raw_adjust_window"));
    const QSize expected = CRawModule::FixedSizeFor(QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(w->minimumSize(), expected);
    EXPECT_EQ(w->maximumSize(), expected);
    const Qt::WindowFlags f = w->windowFlags();
    EXPECT_EQ(static_cast<unsigned>(f), 0x0A001103u);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(w->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(w->isVisible());
    // Constructing it touched no exposure and started nothing.
    EXPECT_EQ(KernelCalls(), 0u);
    EXPECT_EQ(w->m_pExposureSeries->GetNumExposures(), 0);
    // The value container is a child outside the layout.
    EXPECT_EQ(w->m_pValueContainer->parent(), w);

    // Columns: strip left, profile bar above the preview in the middle, the four parts on the right.
    w->show();
    QApplication::processEvents();
    const auto x = [w](QWidget* p) { return p->mapTo(w, QPoint(0, 0)).x(); };
    const auto y = [w](QWidget* p) { return p->mapTo(w, QPoint(0, 0)).y(); };
    EXPECT_LT(x(w->m_pImage), x(w->m_pControls));
    EXPECT_EQ(x(w->m_pProfileControls), x(w->m_pImage));
    EXPECT_LT(y(w->m_pProfileControls), y(w->m_pImage));
    EXPECT_LT(y(w->m_pOptions), y(w->m_pTopControls));
    EXPECT_LT(y(w->m_pTopControls), y(w->m_pSelector));
    EXPECT_LT(y(w->m_pSelector), y(w->m_pControls));
    EXPECT_EQ(x(w->m_pOptions), x(w->m_pControls));
    EXPECT_LT(y(w->m_pControls), y(w->m_pApplyButton));
    EXPECT_LT(x(w->m_pResetButton), x(w->m_pApplyButton));
    EXPECT_LT(x(w->m_pApplyButton), x(w->m_pCloseButton));
    w->hide();

    // A window never opened goes without error (the sanitizers watch).
    m_pWindow.reset();
    EXPECT_EQ(g_pRawModule, nullptr);
}

TEST_F(RawWindow, EachConnectionCarriesItsSignal)
{
    MakeSeries(1, 0);
    CRawModule* w = Window();
    w->show();
    w->m_pControls->show();
    QApplication::processEvents();
    // The five update senders reach OnUpdate: a record away from the defaults enables the reset button.
    const auto reaches = [w](const std::function<void()>& emitIt)
    {
        w->m_sData = w->m_pControls->DefaultData();
        w->m_pResetButton->setEnabled(false);
        w->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.9f);
        emitIt();
        return w->m_pResetButton->isEnabled();
    };
    EXPECT_TRUE(reaches([w] { emit w->m_pExposureSeries->SigUpdate(0); }));
    EXPECT_TRUE(reaches([w] { emit w->m_pImage->SigUpdate(0); }));
    EXPECT_TRUE(reaches([w] { emit w->m_pOptions->SigUpdate(0); }));
    EXPECT_TRUE(reaches([w] { emit w->m_pTopControls->SigUpdate(0); }));
    EXPECT_TRUE(reaches([w] { emit w->m_pControls->SigUpdate(0); }));

    // Profile bar -> OnProfileDataSet: the window takes the bar's record whole.
    w->m_pProfileControls->m_sProfile.m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.25f);
    w->m_pProfileControls->m_sProfile.m_sData.strName = QStringLiteral("Probe");
    emit w->m_pProfileControls->SigProfileDataSet(false, false);
    EXPECT_FLOAT_EQ(w->m_sData.GetValue(SRawModuleData::eEXPOSE_CONTRAST), 0.25f);
    EXPECT_EQ(w->m_sData.strName, QStringLiteral("Probe"));

    // Options -> preview: the zoom is reset at the next image.
    w->m_pImage->SetZoomFactor(1.0f);
    emit w->m_pOptions->SigResetZoom();
    EXPECT_TRUE(w->m_pImage->ResetZoomPending());

    // Panel -> preview pipette, preview -> panel pipette and colour.
    emit w->m_pControls->SigPipette(true);
    EXPECT_EQ(w->m_pImage->Mode(), 2);
    EXPECT_TRUE(w->ControlsDisabled());
    emit w->m_pImage->SigPipette(false);
    EXPECT_FALSE(w->m_pControls->m_pPipetteButton->isChecked());
    EXPECT_EQ(w->m_pImage->Mode(), 0);
    EXPECT_FALSE(w->ControlsDisabled());
    emit w->m_pImage->SigSetColor(QColor(255, 0, 0));
    const SRawModuleSpinBoxDesc& red = w->m_pValueContainer->m_sSpinBoxes.Get(0);
    EXPECT_FLOAT_EQ(w->m_sData.GetValue(red.eValue), 1.0f);

    // Selector -> panel.
    emit w->m_pSelector->SigGroupSelected(7);
    EXPECT_EQ(w->m_pControls->m_iSelectedGroup, 7);
    w->hide();
}

TEST_F(RawWindow, NoSeriesOrNoExposureOpensNothing)
{
    CRawModule* w = Window();
    QSignalSpy applied(w, &CRawModule::SigApply);
    testing::internal::CaptureStdout();
    w->Show(); // no series
    Present();
    w->Show(); // a series without exposures
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("CRawModule::Show()"), std::string::npos);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(applied.count(), 0);
}

TEST_F(RawWindow, ApplyHandsTheRecordOnAndClosingLeavesTheSeries)
{
    MakeSeries(3, 0);
    std::vector<unsigned short> before(m_vExposures[0]->m_pusPreviewBuffer,
                                       m_vExposures[0]->m_pusPreviewBuffer + 200 * 150 * 3);
    CRawModule* w = Window();
    std::vector<QByteArray> blocks;
    QObject::connect(w, &CRawModule::SigApply,
                     [&](MP_RAWADJUST_DATA d)
                     { blocks.emplace_back(reinterpret_cast<const char*>(&d), sizeof d); });
    static_assert(sizeof(MP_RAWADJUST_DATA) == 292, "the value block");

    testing::internal::CaptureStdout();
    bool grabbed = false;
    RunShow(
        [&](CRawModule* win)
        {
            grabbed = Grab(win, "raw_window_first_run.png");
            // The camera's profile was created at this first showing and selected.
            EXPECT_TRUE(QFile::exists(ProfileDir() + QStringLiteral("Testcam TC-1 - ISO 200.prf")));
            EXPECT_EQ(win->m_sData.strName, win->m_pProfileControls->GetCurrentProfileData()->strName);
            // Close by its button: nothing applied.
            QTest::mouseClick(win->m_pCloseButton, Qt::LeftButton);
        });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(grabbed);
    EXPECT_NE(out.find("CRawModule::Show() -> Float values: 62/71\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CRawModule::Show() -> Bool values: 2/2\n"), std::string::npos);
    EXPECT_NE(out.find("CRawModule::Show() -> Groups: 9/10\n"), std::string::npos);
    EXPECT_TRUE(blocks.empty());
    // The previews were released afterwards.
    EXPECT_TRUE(w->m_pImage->pixmap().isNull());
    EXPECT_EQ(w->m_pExposureSeries->GetNumExposures(), 0);

    // Escape and the close box: nothing applied either.
    RunShow([](CRawModule* win) { QTest::keyClick(win, Qt::Key_Escape); });
    RunShow([](CRawModule* win) { win->close(); });
    EXPECT_TRUE(blocks.empty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m_vExposures[0]->m_pusPreviewBuffer));

    // Apply after a change: the block equals the window's record.
    RunShow(
        [&](CRawModule* win)
        {
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.8f);
            win->Update(0);
            ASSERT_TRUE(win->m_pApplyButton->isEnabled());
            m_bAnswerYes = false;
            QTest::mouseClick(win->m_pApplyButton, Qt::LeftButton);
        });
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(std::memcmp(blocks[0].constData(), &w->m_sData.sData, 292), 0);
    EXPECT_FLOAT_EQ(w->m_sData.GetValue(SRawModuleData::eEXPOSE_CONTRAST), 0.8f);
}

TEST_F(RawWindow, ResetToDefaultsWithAndWithoutTheQuestion)
{
    MakeSeries(1, 0);
    RunShow(
        [&](CRawModule* win)
        {
            // Any change enables reset and apply.
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.8f);
            win->Update(4);
            EXPECT_TRUE(win->m_pResetButton->isEnabled());
            EXPECT_TRUE(win->m_pApplyButton->isEnabled());
            // Question on, "Nein": nothing changes.
            SetSafetyQuestions(true);
            m_bAnswerYes = false;
            QTest::mouseClick(win->m_pResetButton, Qt::LeftButton);
            EXPECT_FLOAT_EQ(win->m_sData.GetValue(SRawModuleData::eEXPOSE_CONTRAST), 0.8f);
            EXPECT_EQ(m_lstBoxes.size(), 1);
            // Question off: reset at once with the suppression line.
            SetSafetyQuestions(false);
            testing::internal::CaptureStdout();
            QTest::mouseClick(win->m_pResetButton, Qt::LeftButton);
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_NE(out.find("CRawModule::OnResetToDefaults() -> Security query suppressed.\n"),
                      std::string::npos);
            EXPECT_TRUE(win->m_sData.AreSettingsEqual(win->m_pControls->DefaultData()));
            WaitIdle(win);
            EXPECT_FALSE(win->m_pResetButton->isEnabled());
            EXPECT_FALSE(win->m_pApplyButton->isEnabled());
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawWindow, ClosingAsksBeforeStoringUnappliedValuesWhateverTheOption)
{
    MakeSeries(1, 0);
    for (bool safety : {false, true})
    {
        SCOPED_TRACE(safety);
        SetSafetyQuestions(safety);
        m_lstBoxes.clear();
        m_bAnswerYes = false;
        RunShow(
            [&](CRawModule* win)
            {
                win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.7f);
                win->Update(0);
                QTest::mouseClick(win->m_pCloseButton, Qt::LeftButton);
            });
        // Asked, answered no: the stored profile keeps its values.
        EXPECT_EQ(m_lstBoxes.size(), 1);
        CRawModule* w = Window();
        const int index = w->m_pProfileControls->FindProfile(w->m_sData.strName);
        ASSERT_GE(index, 0);
        EXPECT_NE(
            w->m_pProfileControls->m_vProfiles[index].m_sData.GetValue(SRawModuleData::eEXPOSE_CONTRAST),
            0.7f);
    }
}

TEST_F(RawWindow, InputIsBlockedWhileACalculationRuns)
{
    MakeSeries(3, 0);
    RunShow(
        [&](CRawModule* win)
        {
            Hold(true);
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.7f);
            win->Update(1);
            EXPECT_NE(CRawModuleLabel::g_pCalcThread, nullptr);
            EXPECT_NE(CRawModuleLabel::g_pCalcThread, QThread::currentThread());
            EXPECT_TRUE(WaitFor(HeldInKernel));
            EXPECT_TRUE(win->ControlsDisabled());
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::ForbiddenCursor);
            // The engine is taken: GUI-side renderers must defer.
            {
                MP::EngineTryLock lock;
                EXPECT_FALSE(lock.ownsLock());
            }
            const float zoom = win->m_pImage->ZoomFactor();
            QSignalSpy resetClicks(win->m_pResetButton, &QPushButton::clicked);
            win->m_sData.SetValue(SRawModuleData::eEXPOSE_CONTRAST, 0.6f);
            QTest::mouseClick(win->m_pResetButton, Qt::LeftButton);
            QWheelEvent wheel(QPointF(50, 50), win->m_pImage->mapToGlobal(QPointF(50, 50)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(win->m_pImage, &wheel);
            QTest::keyClick(win, Qt::Key_Escape);
            win->reject();
            win->close();
            EXPECT_EQ(resetClicks.count(), 0);
            EXPECT_EQ(win->m_pImage->ZoomFactor(), zoom);
            EXPECT_TRUE(win->isVisible());
            EXPECT_FALSE(win->DisableControls(nullptr));
            // Timers still arrive.
            bool fired = false;
            QTimer::singleShot(1, [&] { fired = true; });
            EXPECT_TRUE(WaitFor([&] { return fired; }));
            // Released: the queued end arrives, input and cursor come back.
            Hold(false);
            EXPECT_TRUE(WaitIdle(win));
            EXPECT_FALSE(win->ControlsDisabled());
            EXPECT_EQ(CRawModuleLabel::g_pCalcThread, nullptr);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            win->done(QDialog::Rejected);
        });
}

TEST_F(RawWindow, DeletingTheWindowDuringARunWaitsForIt)
{
    MakeSeries(1, 0);
    CRawModule* w = Window();
    Hold(true);
    w->m_pImage->Update(true, 0, w->m_sData);
    ASSERT_NE(CRawModuleLabel::g_pCalcThread, nullptr);
    ASSERT_TRUE(WaitFor(HeldInKernel));
    std::thread release(
        []
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Hold(false);
        });
    m_pWindow.reset();
    release.join();
    EXPECT_EQ(CRawModuleLabel::g_pCalcThread, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QApplication::processEvents();
}

TEST_F(RawWindow, AnExposureWithoutPreviewBufferIsNotCalculated)
{
    MakeSeries(1, 0);
    CRawModule* w = Window();
    w->m_pOptions->Init();
    unsigned short* kept = m_vExposures[0]->m_pusPreviewBuffer;
    m_vExposures[0]->m_pusPreviewBuffer = nullptr;
    w->m_pImage->setPixmap(QPixmap(20, 20)); // an earlier result
    w->m_pImage->Update(true, 0, w->m_sData);
    EXPECT_EQ(CRawModuleLabel::g_pCalcThread, nullptr);
    EXPECT_FALSE(w->m_pImage->NeedsCalc());
    EXPECT_FALSE(w->ControlsDisabled());
    EXPECT_TRUE(w->m_pImage->pixmap().isNull());
    m_vExposures[0]->m_pusPreviewBuffer = kept;
}
} // namespace

namespace
{
TEST_F(RawWindow, NoSelectedExposureShowsNothingAndWaitsForNothing)
{
    MakeSeries(2, 0);
    CRawModule* w = Window();
    w->m_pImage->setPixmap(QPixmap(20, 20));
    w->m_pImage->Update(true, 0xFFFFFFFFu, w->m_sData);
    EXPECT_FALSE(w->m_pImage->NeedsCalc());
    EXPECT_EQ(CRawModuleLabel::g_pCalcThread, nullptr);
    EXPECT_TRUE(w->m_pImage->pixmap().isNull());
}
} // namespace

namespace
{
TEST_F(RawWindow, ShowInitialisesThePartsInOrderEachTime)
{
    MakeSeries(1, 0);
    const QStringList order = {QStringLiteral("options"),  QStringLiteral("controls"),
                               QStringLiteral("selector"), QStringLiteral("preview"),
                               QStringLiteral("strip"),    QStringLiteral("histogram"),
                               QStringLiteral("profiles")};
    for (int showing = 0; showing < 2; ++showing)
    {
        SCOPED_TRACE(showing);
        QStringList atFirstRun;
        RunShow(
            [&](CRawModule* win)
            {
                atFirstRun = win->m_lstInitTrace;
                win->done(QDialog::Rejected);
            });
        // Each part once, in its order, before the dialog ran; nothing re-initialised a part meanwhile.
        EXPECT_EQ(atFirstRun, order);
        EXPECT_EQ(Window()->m_lstInitTrace, order);
    }
}

// The window's parts on small laptop screens: every part and page button stays inside the window,
// whatever the size of the preview's picture, and the growing parts keep a usable size.
TEST_F(RawWindow, EveryPartFitsOnSmallScreens)
{
    MakeSeries(4, 0);
    const QSize screens[] = {{1280, 800}, {1366, 768}, {1024, 768}};
    RunShow(
        [&](CRawModule* win)
        {
            // A picture the size of a camera's preview.
            QPixmap large(1600, 1200);
            large.fill(Qt::darkCyan);
            win->m_pImage->setPixmap(large);
            for (const QSize& screen : screens)
            {
                SCOPED_TRACE(screen.width());
                const QSize size = CRawModule::FixedSizeFor(QRect(QPoint(0, 0), screen));
                win->setFixedSize(size);
                QApplication::processEvents();
                ASSERT_EQ(win->size(), size);
                QWidget* parts[] = {win->m_pExposureSeries, win->m_pProfileControls, win->m_pImage,
                                    win->m_pOptions,        win->m_pTopControls,     win->m_pSelector,
                                    win->m_pControls,       win->m_pResetButton,     win->m_pApplyButton,
                                    win->m_pCloseButton};
                for (QWidget* part : parts)
                {
                    const QRect r(part->mapTo(win, QPoint(0, 0)), part->size());
                    EXPECT_TRUE(win->rect().contains(r))
                        << part->metaObject()->className() << " at " << r.x() << "," << r.y() << " "
                        << r.width() << "x" << r.height();
                }
                // Inside the selector and the profile bar every button is whole, and none covers another.
                for (QWidget* bar : {static_cast<QWidget*>(win->m_pSelector),
                                     static_cast<QWidget*>(win->m_pProfileControls)})
                {
                    const QList<QWidget*> children = bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
                    for (int i = 0; i < children.size(); ++i)
                    {
                        const QRect r = children[i]->geometry();
                        EXPECT_TRUE(bar->rect().contains(r))
                            << children[i]->metaObject()->className() << " in " << bar->metaObject()->className()
                            << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                        // Not squeezed below the width it asks for (a fixed one, or what its text needs).
                        const int asked = children[i]->minimumWidth() > 0 ? children[i]->minimumWidth()
                                                                          : children[i]->minimumSizeHint().width();
                        EXPECT_GE(r.width(), asked) << children[i]->metaObject()->className();
                        for (int k = i + 1; k < children.size(); ++k)
                            EXPECT_FALSE(r.intersects(children[k]->geometry()))
                                << children[i]->metaObject()->className() << " " << i << " and " << k;
                    }
                }
                // The profile bar keeps its usual row where it fits and narrows only on the smallest screen.
                EXPECT_EQ(win->m_pProfileControls->IsCompact(), screen.width() < 1280);
                // The panel and the preview take what is left, and it is enough to work with.
                EXPECT_GE(win->m_pControls->height(), 150);
                EXPECT_GE(win->m_pImage->width(), 200);
                EXPECT_GE(win->m_pImage->height(), 200);
                EXPECT_GE(win->m_pExposureSeries->height(), 150);
                // Columns side by side, none over another.
                EXPECT_LE(win->m_pExposureSeries->mapTo(win, QPoint(win->m_pExposureSeries->width(), 0)).x(),
                          win->m_pImage->mapTo(win, QPoint(0, 0)).x());
                EXPECT_LE(win->m_pImage->mapTo(win, QPoint(win->m_pImage->width(), 0)).x(),
                          win->m_pControls->mapTo(win, QPoint(0, 0)).x());
                const QString grab =
                    QStringLiteral("raw_window_%1x%2.png").arg(screen.width()).arg(screen.height());
                EXPECT_TRUE(Grab(win, grab.toLatin1().constData()));
            }
            // Back on a larger screen the box returns to the buttons' row.
            win->setFixedSize(CRawModule::FixedSizeFor(QRect(0, 0, 1280, 800)));
            QApplication::processEvents();
            EXPECT_FALSE(win->m_pProfileControls->IsCompact());
            EXPECT_EQ(win->m_pProfileControls->m_pProfileBox->geometry().center().y(),
                      win->m_pProfileControls->m_pResetButton->geometry().center().y());
            win->done(QDialog::Rejected);
        });
}
} // namespace
