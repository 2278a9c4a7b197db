// The selective painter window: its size on the screen, starts without pictures or with masks of
// another size, a run closed by the button, the close box and Escape with and without the texture
// selector, the panels the selector disables, the update relay to every panel in the window's order,
// the transform commands and a picture too narrow for the overview.
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kit/GUISlider.h"
#include "painter_support.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/controls/CSePa_MainControls.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "windows/selectivepainter/controls/CSePa_MaskDisplayControls.h"
#include "windows/selectivepainter/controls/CSePa_PageControls.h"
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"
#include "windows/selectivepainter/CSePa_Radar.h"
#include "windows/selectivepainter/CSePa_Selector.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"

namespace window_test
{
using namespace painter_support;

const QString kWindowGrabs = QStringLiteral("selectivepainter_grabs");

// Records every box as "title | text" and answers it with OK.
class CBoxRecorder
{
public:
    CBoxRecorder()
    {
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_Shown << box->windowTitle() + QStringLiteral(" | ") + box->text();
                return static_cast<int>(QMessageBox::Ok);
            });
    }
    ~CBoxRecorder() { CDialogAnswerer::SetBoxAnswerer(nullptr); }
    QStringList m_Shown;
};

// Fills a mask with a value and marks it occupied.
void OccupyMask(CSePa_MaskBuffer* mask, unsigned short value)
{
    std::fill(mask->Data(), mask->Data() + mask->SampleCount(), value);
    mask->SetOccupied(true);
}

class SePaWindow : public CPainterFixture
{
protected:
    void SetUp() override
    {
        // The panels fetch their icons when they are built.
        window_grab_support::UseProgramIcons();
        CPainterFixture::SetUp();
    }
    // Runs the window modally; `during` runs once it is shown and active, then the test's own steps
    // close it (or not).
    bool RunWindow(const std::function<void()>& during)
    {
        QTimer::singleShot(0, Window(),
                           [this, during]
                           {
                               Window()->activateWindow();
                               EXPECT_TRUE(QTest::qWaitForWindowActive(Window()));
                               during();
                               // A run the steps left open ends here, so the test never hangs.
                               if (Window()->isVisible())
                               {
                                   ADD_FAILURE() << "the window was still open";
                                   Window()->OnClose();
                               }
                           });
        return Window()->Show();
    }
    CSePa_CentralControls* Central() const { return Window()->m_pCentralControls; }
};

TEST_F(SePaWindow, ItTakesNinetyPercentOfTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(Window()->m_iWidth, static_cast<int>(static_cast<float>(screen.width()) * 0.9f));
    EXPECT_EQ(Window()->m_iHeight, static_cast<int>(static_cast<float>(screen.height()) * 0.9f));
    EXPECT_EQ(Window()->size(), QSize(Window()->m_iWidth, Window()->m_iHeight));
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Selective Painter Window"));
    EXPECT_TRUE(Window()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Window()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(Window()->windowModality(), Qt::WindowModal);
}

// On a 1920 x 1200 screen (this program started again on such an offscreen screen) the window is
// fixed at 1728 x 1080.
TEST_F(SePaWindow, OnAWideScreenItIsFixedAtNinetyPercent)
{
    if (qEnvironmentVariableIsSet("HALVERO_TEST_SEPA_SCREEN_CHILD"))
    {
        EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1200));
        EXPECT_EQ(Window()->size(), QSize(1728, 1080));
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString screens = dir.filePath(QStringLiteral("screens.json"));
    {
        QFile file(screens);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1920, "height": 1200,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
    env.insert(QStringLiteral("HALVERO_TEST_SEPA_SCREEN_CHILD"), QStringLiteral("1"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SePaWindow.OnAWideScreenItIsFixedAtNinetyPercent")});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << out.constData() << child.readAllStandardError().constData();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

TEST_F(SePaWindow, AStartWithoutPicturesIsReportedAndClearsTheWindow)
{
    CBoxRecorder boxes;
    Window()->HandInImages(Helper::SImageMetric(), Helper::SImageMetric());
    EXPECT_FALSE(Window()->Init());
    EXPECT_FALSE(Window()->Show());
    EXPECT_FALSE(Window()->isVisible());
    ASSERT_EQ(boxes.m_Shown.size(), 2);
    for (const QString& shown : boxes.m_Shown)
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Critical Error | Something just went wrong: System error:")))
            << shown.toStdString();
    EXPECT_FALSE(Masks()->IsCreated());
    EXPECT_FALSE(Painter()->GetDestImage().IsValid());
}

TEST_F(SePaWindow, OccupiedMasksOfAnotherSizeAreKeptAndTheStartIsRefused)
{
    OccupyMask(Mask(), 40000);
    Window()->Exit();
    // The result is now smaller: the masks of 400 x 300 hold something.
    std::vector<unsigned short> small = EdgePicture(300, 200, 150);
    Window()->HandInImages(Helper::SImageMetric(small.data(), Helper::CSize(300, 200)),
                           Helper::SImageMetric(small.data(), Helper::CSize(300, 200)));
    {
        CBoxRecorder boxes;
        EXPECT_FALSE(Window()->Init());
        EXPECT_FALSE(Window()->Show());
        ASSERT_EQ(boxes.m_Shown.size(), 2);
        EXPECT_TRUE(boxes.m_Shown[0].contains(QStringLiteral("400 x 300"))) << boxes.m_Shown[0].toStdString();
        EXPECT_TRUE(boxes.m_Shown[0].contains(QStringLiteral("300 x 200"))) << boxes.m_Shown[0].toStdString();
    }
    ASSERT_TRUE(Masks()->IsCreated());
    EXPECT_EQ(Masks()->GetSize(), Helper::CSize(kW, kH));
    const CSePa_MaskBuffer* kept = Masks()->AccessMask(m_Kind);
    EXPECT_TRUE(kept->IsOccupied());
    EXPECT_EQ(kept->Data()[0], 40000);

    // Masks that hold nothing follow the new size.
    Masks()->AccessMask(m_Kind)->SetOccupied(false);
    CBoxRecorder none;
    EXPECT_TRUE(Window()->Init());
    EXPECT_TRUE(none.m_Shown.isEmpty());
    EXPECT_EQ(Masks()->GetSize(), Helper::CSize(300, 200));
}

TEST_F(SePaWindow, ARunRelaysTheFlagsAndEndsWhenClosed)
{
    // The parts' signals reach the view through the window: a selection (flag 1) brings the picture.
    View()->Init();
    EXPECT_TRUE(View()->GetImage().isNull());
    Masks()->OnSelectMask(D(D::eSTANDARD, D::eBLUR));
    EXPECT_FALSE(View()->GetImage().isNull());
    EXPECT_EQ(Window()->GetData(), Painter()->GetData());

    bool seen = false;
    EXPECT_TRUE(RunWindow(
        [&]
        {
            seen = Window()->isVisible() && !View()->GetImage().isNull() && !View()->GetPaintingRect().isEmpty();
            window_grab_support::GrabInto(kWindowGrabs, Window(), QStringLiteral("window_standard_list"));
            QTest::mouseClick(Window()->m_pPageControls->m_pCloseButton, Qt::LeftButton);
        }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(Window()->result(), QDialog::Accepted);
    // The masks stay after the run; the painter has stopped.
    EXPECT_TRUE(Masks()->IsCreated());
    EXPECT_FALSE(Painter()->GetDestImage().IsValid());
}

TEST_F(SePaWindow, EscapeClosesTheSelectorFirstThenTheWindow)
{
    QStringList steps;
    const auto enabled = [this]
    {
        return QStringLiteral("%1%2%3%4")
            .arg(Window()->m_pMainControls->isEnabled() ? 'O' : '-')
            .arg(Window()->m_pMaskDisplayControls->isEnabled() ? 'D' : '-')
            .arg(Window()->m_pMaskControls->isEnabled() ? 'M' : '-')
            .arg(Window()->m_pPageControls->isEnabled() ? 'C' : '-');
    };
    EXPECT_TRUE(RunWindow(
        [&]
        {
            steps << enabled();
            Central()->OnOpenSelector(805);
            EXPECT_FALSE(Window()->IsImageActive());
            EXPECT_TRUE(Central()->m_pSelector->Thumbnail(5)->GetIconParam().bSelected);
            steps << enabled();
            window_grab_support::GrabInto(kWindowGrabs, Window(), QStringLiteral("window_selector"));
            // The close box and the dialog's reject do nothing while the selector is open.
            Window()->close();
            Window()->reject();
            EXPECT_TRUE(Window()->isVisible());
            QTest::keyClick(Window(), Qt::Key_Escape);
            EXPECT_TRUE(Window()->isVisible());
            EXPECT_TRUE(Window()->IsImageActive());
            steps << enabled();
            QTest::keyClick(Window(), Qt::Key_Escape);
        }));
    EXPECT_EQ(Window()->result(), QDialog::Rejected);
    // Overview, mask controls and close panel follow the selector; the display controls do not.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("ODMC"), QStringLiteral("-D--"), QStringLiteral("ODMC")}));
}

// What the window's parts report as their refreshes begin.
std::vector<std::string>& UpdateTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

void RecordUpdate(const char* part, int flags)
{
    UpdateTrace().push_back(flags < 0 ? std::string(part) : std::string(part) + " " + std::to_string(flags));
}

// The parts refreshed for one set of flags, in the window's order: the central panel hands the flags
// to the painting view, the overview panel to the overview; the last three take none.
std::vector<std::string> RefreshOrder(int flags)
{
    const std::string f = " " + std::to_string(flags);
    return {"central" + f, "view" + f, "overview panel" + f, "overview" + f, "mask display" + f, "paint", "mask",
            "page"};
}

// The flags of the whole refreshes a trace holds, one after another; a refresh out of order, cut short
// or begun inside another fails.
std::vector<int> WholeRefreshes(const std::vector<std::string>& trace)
{
    std::vector<int> flags;
    const size_t n = RefreshOrder(0).size();
    for (size_t at = 0; at < trace.size(); at += n)
    {
        const std::string& first = trace[at];
        const size_t space = first.rfind(' ');
        const int f = space == std::string::npos ? -1 : std::atoi(first.c_str() + space + 1);
        const std::vector<std::string> part(trace.begin() + static_cast<std::ptrdiff_t>(at),
                                            trace.begin() + static_cast<std::ptrdiff_t>(std::min(trace.size(), at + n)));
        EXPECT_EQ(part, RefreshOrder(f)) << "refresh " << flags.size();
        flags.push_back(f);
    }
    return flags;
}

TEST_F(SePaWindow, EveryUpdateReachesThePartsInTheWindowsOrderInsideTheSendersSignal)
{
    // The pointer away from every window: where an earlier test left it over the spot the view now
    // takes, hiding the view for the selector is a leave, and the view rightly refreshes once more (4).
    QCursor::setPos(QPoint(-10000, -10000));
    SePa_SetUpdateTraceForTesting(&RecordUpdate);
    UpdateTrace().clear();
    std::vector<int> shown;
    std::vector<std::pair<int, std::vector<int>>> sent;
    std::vector<int> selector;
    EXPECT_TRUE(RunWindow(
        [&]
        {
            // Showing selects the first mask (its panel refreshes the window too); the window's own
            // show sends 3 last.
            shown = WholeRefreshes(UpdateTrace());
            struct SSend
            {
                QObject* sender;
                int flags;
            };
            const SSend sends[] = {{Masks(), 1}, {Painter(), 20}, {Window()->m_pMaskControls, 0},
                                   {Central(), 2}, {View(), 8}, {Window()->m_pPaintControls, 16}};
            for (const SSend& send : sends)
            {
                UpdateTrace().clear();
                // Every sender's signal is connected directly: the refresh has run when the emit returns.
                QMetaObject::invokeMethod(send.sender, "SigUpdate", Qt::DirectConnection,
                                          Q_ARG(quint32, static_cast<quint32>(send.flags)));
                sent.emplace_back(send.flags, WholeRefreshes(UpdateTrace()));
            }
            // Opening the selector stops painting and sends 0 from the central panel.
            UpdateTrace().clear();
            Central()->OnOpenSelector(805);
            selector = WholeRefreshes(UpdateTrace());
            Central()->OnCloseSelector();
            Window()->OnClose();
        }));
    SePa_SetUpdateTraceForTesting(nullptr);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 3);
    ASSERT_EQ(sent.size(), 6u);
    for (const auto& [flags, refreshes] : sent)
        EXPECT_EQ(refreshes, std::vector<int>{flags});
    ASSERT_FALSE(selector.empty());
    EXPECT_EQ(selector, std::vector<int>(selector.size(), 0));
}

TEST_F(SePaWindow, TheCloseBoxRejectsWhileThePaintingViewIsShown)
{
    EXPECT_TRUE(RunWindow([&] { Window()->close(); }));
    EXPECT_EQ(Window()->result(), QDialog::Rejected);
}

TEST_F(SePaWindow, ATextureChosenInTheSelectorGoesToTheMaskControlsAndClosesIt)
{
    EXPECT_TRUE(RunWindow(
        [&]
        {
            Central()->OnOpenSelector(800);
            QSignalSpy chosen(Central()->m_pSelector, &CSePa_Selector::SigTextureSelected);
            QWidget* thirteenth = Central()->m_pSelector->Thumbnail(12);
            QTest::mousePress(thirteenth, Qt::LeftButton, Qt::NoModifier, thirteenth->rect().center());
            QTest::mouseRelease(thirteenth, Qt::LeftButton, Qt::NoModifier, thirteenth->rect().center());
            ASSERT_EQ(chosen.count(), 1);
            EXPECT_EQ(chosen.at(0).at(0).toInt(), 812);
            EXPECT_TRUE(Window()->IsImageActive());
            Window()->OnClose();
        }));
}

TEST_F(SePaWindow, TheOverviewPanelFollowsAndDrivesTheView)
{
    ShowWindow();
    CSePa_MainControls* main = Window()->m_pMainControls;
    // Flag 2 rebuilds the overview's picture.
    const qint64 before = main->m_pRadar->pixmap().cacheKey();
    Window()->OnUpdate(2);
    EXPECT_NE(main->m_pRadar->pixmap().cacheKey(), before);
    EXPECT_FALSE(main->m_pRadar->pixmap().isNull());

    // The slider zooms the view; the view's zoom comes back to the slider silently.
    main->m_pZoomSlider->SetValueFloat(0.4f, false);
    EXPECT_NEAR(View()->GetZoomStrengthRel(), 0.4f, 0.02f);
    View()->SetZoomStrengthRel(0.7f);
    QSignalSpy moved(main->m_pZoomSlider, &GUI::CSlider::SigValueChanged);
    Window()->OnUpdate(0);
    EXPECT_NEAR(main->m_pZoomSlider->GetValueFloat(), 0.7f, 0.02f);
    EXPECT_EQ(moved.count(), 0);
    // 1:1 disables its own button.
    EXPECT_TRUE(main->m_pZoom1To1Button->isEnabled());
    QTest::mousePress(main->m_pZoom1To1Button, Qt::LeftButton);
    QTest::mouseRelease(main->m_pZoom1To1Button, Qt::LeftButton);
    Window()->OnUpdate(0);
    EXPECT_TRUE(View()->Is1To1Zoom());
    EXPECT_FALSE(main->m_pZoom1To1Button->isEnabled());
}

TEST_F(SePaWindow, RotateRightTurnsMasksAndPicturesAndRebuildsTheRecordWithoutAFlag)
{
    std::vector<unsigned short> picture = EdgePicture(300, 200, 150);
    Window()->HandInImages(Helper::SImageMetric(picture.data(), Helper::CSize(300, 200)),
                           Helper::SImageMetric(picture.data(), Helper::CSize(300, 200)));
    ASSERT_TRUE(Window()->Init());
    CSePa_MaskBuffer* mask = Masks()->AccessMask(m_Kind);
    OccupyMask(mask, 0);
    mask->Data()[10 * 300 + 20] = 12345; // (20, 10)
    CSePa_ImageBuffer* composite = Window()->m_pImageContainer->AccessCompositeImage(0);
    std::fill(composite->Data(), composite->Data() + composite->SampleCount(), 0);
    composite->Data()[(10 * 300 + 20) * 3 + 1] = 777;
    composite->SetOccupied(true);

    QSignalSpy maskFlags(Masks(), &CSePa_MaskContainer::SigUpdate);
    QSignalSpy painterFlags(Painter(), &CSePa_Painter::SigUpdate);
    Window()->RotateRight();
    EXPECT_EQ(Masks()->GetSize(), Helper::CSize(200, 300));
    EXPECT_EQ(Window()->m_pImageContainer->GetSize(), Helper::CSize(200, 300));
    // Turned right: (x, y) goes to (h - 1 - y, x).
    const CSePa_MaskBuffer* turned = Masks()->AccessMask(m_Kind);
    EXPECT_EQ(turned->Data()[20 * 200 + (199 - 10)], 12345);
    EXPECT_EQ(Window()->m_pImageContainer->AccessCompositeImage(0)->Data()[(20 * 200 + 189) * 3 + 1], 777);
    EXPECT_EQ(Window()->GetData()->MaskResolution(), Helper::CSize(200, 300));
    EXPECT_EQ(Window()->GetData()->apStandardMask[D::eEXPOSE_POS], turned->Data());
    EXPECT_EQ(maskFlags.count() + painterFlags.count(), 0);

    // Crop in mask pixels, right and bottom exclusive.
    Helper::CRect rect;
    rect.setLeft(150);
    rect.setTop(10);
    rect.setRight(200);
    rect.setBottom(30);
    Window()->Crop(rect);
    EXPECT_EQ(Masks()->GetSize(), Helper::CSize(50, 20));
    EXPECT_EQ(Masks()->AccessMask(m_Kind)->Data()[10 * 50 + 39], 12345);
    EXPECT_EQ(Window()->GetData()->MaskResolution(), Helper::CSize(50, 20));
}

TEST_F(SePaWindow, APictureTooNarrowForTheOverviewIsToldNotFatal)
{
    std::vector<unsigned short> strip(20000u * 10u * 3u, 30000);
    Window()->HandInImages(Helper::SImageMetric(strip.data(), Helper::CSize(20000, 10)),
                           Helper::SImageMetric(strip.data(), Helper::CSize(20000, 10)));
    CBoxRecorder boxes;
    EXPECT_TRUE(RunWindow(
        [&]
        {
            // Flag 2 rebuilds the overview again: told as well.
            Window()->OnUpdate(2);
            Window()->OnClose();
        }));
    ASSERT_GE(boxes.m_Shown.size(), 2);
    for (const QString& shown : boxes.m_Shown)
        EXPECT_EQ(shown, QStringLiteral("Critical Error | Something just went wrong: System error: Invalid parameter "
                                        "detected.."));
    // Nothing was cleared by it.
    EXPECT_TRUE(Masks()->IsCreated());
}
} // namespace window_test
