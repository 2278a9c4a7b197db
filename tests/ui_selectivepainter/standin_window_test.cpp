// The stand-in window: its size, a start without pictures, the update relay and a run closed by the
// user.
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include "painter_support.h"

namespace standin_window_test
{
using namespace painter_support;

class SePaStandin : public CPainterFixture
{
};

TEST_F(SePaStandin, AStartWithoutPicturesIsReportedAndClearsTheWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(Window()->m_iWidth, static_cast<int>(static_cast<float>(screen.width()) * 0.9f));
    EXPECT_EQ(Window()->size(), QSize(Window()->m_iWidth, Window()->m_iHeight));

    QStringList shown;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            shown << box->windowTitle() + QStringLiteral(" | ") + box->text();
            return static_cast<int>(QMessageBox::Ok);
        });
    Window()->HandInImages(Helper::SImageMetric(), Helper::SImageMetric());
    EXPECT_FALSE(Window()->Init());
    EXPECT_FALSE(Window()->Show());
    CDialogAnswerer::SetBoxAnswerer(nullptr);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("Critical Error | Something just went wrong: System error:")))
        << shown[0].toStdString();
    EXPECT_FALSE(Masks()->IsCreated());
    EXPECT_FALSE(Painter()->GetDestImage().IsValid());
}

TEST_F(SePaStandin, ARunRelaysTheFlagsAndEndsWhenClosed)
{
    // The parts' signals reach the view through the window: a selection (flag 1) brings the picture.
    View()->Init();
    EXPECT_TRUE(View()->GetImage().isNull());
    Masks()->OnSelectMask(D(D::eSTANDARD, D::eBLUR));
    EXPECT_FALSE(View()->GetImage().isNull());
    EXPECT_EQ(Window()->GetData(), Painter()->GetData());

    Window()->HandInImages(Helper::SImageMetric(m_Source.data(), Helper::CSize(kW, kH)),
                           Helper::SImageMetric(m_HDR.data(), Helper::CSize(kW, kH)));
    bool seen = false;
    QTimer::singleShot(0, Window(),
                       [&]
                       {
                           seen = Window()->isVisible() && !View()->GetImage().isNull() &&
                                  !View()->GetPaintingRect().isEmpty();
                           Window()->reject();
                       });
    EXPECT_TRUE(Window()->Show());
    EXPECT_TRUE(seen);
    // The masks stay after the run; the painter has stopped.
    EXPECT_TRUE(Masks()->IsCreated());
    EXPECT_FALSE(Painter()->GetDestImage().IsValid());
}
} // namespace standin_window_test
