// The overview (its picture, geometry, frame and cross, clicks steering the painting view), the
// thumbnails' icons and the texture selector; each grabbed and looked at.
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>

#include <vector>

#include "MP_calc.h"
#include "painter_support.h"
#include "windows/selectivepainter/CSePa_Radar.h"
#include "windows/selectivepainter/CSePa_Selector.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"

namespace overview_selector_test
{
using namespace painter_support;
using window_grab_support::GrabInto;

const QString kGrabFolder = QStringLiteral("selectivepainter_grabs");

// A flat mid-grey picture with a bright top-left quarter.
std::vector<unsigned short> QuarterPicture(int w, int h)
{
    std::vector<unsigned short> p(static_cast<size_t>(w) * h * 3, 30000);
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x)
            for (int c = 0; c < 3; ++c)
                p[(static_cast<size_t>(y) * w + x) * 3 + c] = 60000;
    return p;
}

// The overview alone at its panel size over a picture of its own.
struct COverview
{
    COverview(int w, int h) : picture(QuarterPicture(w, h)), metric(picture.data(), Helper::CSize(w, h))
    {
        radar.SetSourceProvider([this] { return metric; });
        radar.setFixedSize(224, 168);
        radar.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&radar));
        radar.Update(2);
    }
    QImage Grab(const QString& name)
    {
        GrabInto(kGrabFolder, &radar, name);
        return radar.grab().toImage();
    }
    std::vector<unsigned short> picture;
    Helper::SImageMetric metric;
    CSePa_Radar radar;
};

bool IsWhite(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

TEST(SePaOverview, ThePictureIsBuiltForTheContentsAndDrawnCentredIntoTheSafeArea)
{
    struct SCase
    {
        int w, h;
        QSize picture;
        QRect drawn;
        const char* grab;
    };
    const SCase cases[] = {
        {4000, 3000, QSize(224, 168), QRect(3 + 1, 3, 216, 162), "overview_4000x3000"},
        {1000, 200, QSize(224, 45), QRect(3, 3 + 59, 218, 44), "overview_1000x200"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.grab);
        COverview o(c.w, c.h);
        EXPECT_EQ(o.radar.pixmap().size(), c.picture);
        const QImage shot = o.Grab(QString::fromLatin1(c.grab));
        const QRect r = o.radar.GetImageRect();
        EXPECT_EQ(r, c.drawn);
        // At fit the frame runs on the picture's outermost pixels, the picture just inside it, the
        // label's background outside.
        const int my = r.top() + r.height() / 2;
        const int mx = r.left() + r.width() / 2;
        EXPECT_TRUE(IsWhite(shot, r.left(), my));
        EXPECT_TRUE(IsWhite(shot, r.right(), my));
        EXPECT_TRUE(IsWhite(shot, mx, r.top()));
        EXPECT_TRUE(IsWhite(shot, mx, r.bottom()));
        EXPECT_FALSE(IsWhite(shot, r.left() + 1, my));
        EXPECT_FALSE(IsWhite(shot, r.right() - 1, my));
        EXPECT_EQ(shot.pixel(r.left() - 1, r.top() > 3 ? r.top() - 1 : my), o.radar.iBackgroundColor().rgb());
        EXPECT_EQ(shot.pixel(0, 0), o.radar.iBackgroundColor().rgb());
        // The bright quarter lands top left, the rest darker.
        EXPECT_GT(qRed(shot.pixel(r.left() + r.width() / 4, r.top() + r.height() / 4)),
                  qRed(shot.pixel(r.left() + 3 * r.width() / 4, r.top() + 3 * r.height() / 4)) + 60);
    }
}

TEST(SePaOverview, ASmallZoomAreaIsMarkedByACrossOfSixAtItsCentre)
{
    COverview o(1000, 750);
    o.radar.OnSetZoomAera(Helper::CRectF(0.5, 0.5, 0.01, 0.01));
    o.radar.Update(0);
    const QImage shot = o.Grab(QStringLiteral("overview_cross"));
    const QRect zoom = o.radar.iMapToImageAera(Helper::CRectF(0.5, 0.5, 0.01, 0.01));
    ASSERT_LT(zoom.width(), 5);
    const int cx = (zoom.left() + zoom.right()) / 2;
    const int cy = (zoom.top() + zoom.bottom()) / 2;
    for (int d : {-3, -1, 0, 1, 3})
    {
        EXPECT_TRUE(IsWhite(shot, cx + d, cy + d)) << d;
        EXPECT_TRUE(IsWhite(shot, cx + d, cy - d)) << d;
    }
    EXPECT_FALSE(IsWhite(shot, cx + 3, cy));
    EXPECT_FALSE(IsWhite(shot, cx, cy + 3));
    // No frame at the picture's edge any more.
    const QRect r = o.radar.GetImageRect();
    EXPECT_FALSE(IsWhite(shot, r.left(), r.top() + r.height() / 2));
}

TEST(SePaOverview, WithoutAPictureNothingIsDrawnAndABadSizeThrows)
{
    COverview o(1000, 750);
    o.radar.Init();
    EXPECT_TRUE(o.radar.pixmap().isNull());
    o.radar.CalcParam();
    EXPECT_FALSE(o.radar.GetImageRect().isValid());
    EXPECT_EQ(o.radar.GetImagePosRel(Helper::CPoint(50, 50)), QPointF(-1.0, -1.0));

    // An invalid source leaves the picture as it was.
    o.radar.Update(2);
    const QPixmap before = o.radar.pixmap();
    o.metric = Helper::SImageMetric();
    o.radar.Update(2);
    EXPECT_EQ(o.radar.pixmap().cacheKey(), before.cacheKey());

    // 20000 x 10 fitted into 224 wide is 0 high.
    std::vector<unsigned short> strip(20000u * 10u * 3u, 1000);
    o.metric = Helper::SImageMetric(strip.data(), Helper::CSize(20000, 10));
    EXPECT_THROW(o.radar.Update(2), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(o.radar.pixmap().cacheKey(), before.cacheKey());
}

// The overview wired to the window's painting view, as the window wires them.
class SePaOverviewWithView : public CPainterFixture
{
protected:
    void SetUp() override
    {
        CPainterFixture::SetUp();
        m_Radar.SetSourceProvider([this] { return Window()->GetSourceImage(); });
        QObject::connect(&m_Radar, &CSePa_Radar::SigSetZoomCenter, View(), &CSePa_Image::OnSetZoomCenter);
        QObject::connect(&m_Radar, &CSePa_Radar::SigWheel, View(), &CSePa_Image::OnWheel);
        QObject::connect(View(), &CSePa_Image::SigSetZoomAera, &m_Radar, &CSePa_Radar::OnSetZoomAera);
        ShowViewAlone(400, 300);
        m_Radar.setFixedSize(224, 168);
        m_Radar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Radar));
        m_Radar.Update(2);
        m_Radar.repaint();
    }
    CSePa_Radar m_Radar;
};

TEST_F(SePaOverviewWithView, AClickLeftOfThePictureMovesAZoomedViewToTheLeftEdgeOnly)
{
    // 400 x 300 fills the overview: a margin of 3 around the picture drawn at (4, 3).
    ASSERT_EQ(m_Radar.GetImageRect(), QRect(4, 3, 216, 162));
    QSignalSpy centres(&m_Radar, &CSePa_Radar::SigSetZoomCenter);

    // Fitted: the centre x below 0 leaves the view where it is.
    const Helper::CRectF fitted = View()->GetZoomAeraRel();
    QTest::mouseClick(&m_Radar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 84));
    ASSERT_EQ(centres.count(), 1);
    EXPECT_LT(centres.at(0).at(0).toPointF().x(), 0.0);
    EXPECT_FALSE(m_Radar.IsDragging());
    EXPECT_EQ(View()->GetZoomAeraRel(), fitted);

    // Zoomed in: the same click shows the image's left edge; the overview's frame follows.
    View()->SetZoomParam(QPointF(0.5, 0.5), 4.0f);
    QTest::mouseClick(&m_Radar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 84));
    const Helper::CRectF zoomed = View()->GetZoomAeraRel();
    EXPECT_NEAR(zoomed.x(), 0.0, 1e-6);
    EXPECT_NEAR(zoomed.y(), 0.5 - zoomed.height() / 2, 0.02);
    EXPECT_EQ(m_Radar.GetZoomAeraRel(), zoomed);

    // A drag carries the centre; a move without a button does not.
    const int before = centres.count();
    QTest::mousePress(&m_Radar, Qt::LeftButton, Qt::NoModifier, QPoint(180, 120));
    Move(&m_Radar, QPoint(190, 130), Qt::LeftButton);
    QTest::mouseRelease(&m_Radar, Qt::LeftButton, Qt::NoModifier, QPoint(190, 130));
    Move(&m_Radar, QPoint(100, 100));
    EXPECT_EQ(centres.count(), before + 2);
    m_Radar.Update(0);
    const QImage shot = m_Radar.grab().toImage();
    GrabInto(kGrabFolder, &m_Radar, QStringLiteral("overview_zoomed"));
    const QRect frame = m_Radar.iMapToImageAera(m_Radar.GetZoomAeraRel());
    EXPECT_TRUE(IsWhite(shot, frame.left(), (frame.top() + frame.bottom()) / 2));

    // The wheel goes to the view.
    QSignalSpy wheels(&m_Radar, &CSePa_Radar::SigWheel);
    Wheel(&m_Radar, QPoint(100, 80), -120);
    ASSERT_EQ(wheels.count(), 1);
    EXPECT_EQ(wheels.at(0).at(0).toInt(), -120);
}

// ---- thumbnails ----

TEST(SePaThumbnail, AnEmptyCheckerboardThumbnailShowsEightByEightCellsDarkTopLeft)
{
    CSePa_Thumbnail thumb(true, nullptr);
    thumb.SetFixedSize(Helper::CSize(50, 50));
    EXPECT_EQ(thumb.size(), QSize(50, 50));
    EXPECT_EQ(thumb.iconSize(), QSize(40, 40));
    thumb.Clear();
    EXPECT_EQ(thumb.GetShownKind(), CSePa_Thumbnail::eICON_CHECKERBOARD);
    const QImage icon = thumb.icon().pixmap(40, 40).toImage();
    ASSERT_EQ(icon.size(), QSize(40, 40));
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
        {
            const int grey = ((i + j) & 1) ? 168 : 88;
            EXPECT_EQ(icon.pixel(j * 5 + 2, i * 5 + 2), qRgb(grey, grey, grey)) << i << " " << j;
        }
    // A second Clear draws nothing; an equal Set draws nothing.
    const qint64 key = thumb.icon().cacheKey();
    thumb.Clear();
    EXPECT_EQ(thumb.icon().cacheKey(), key);

    std::vector<unsigned short> picture = QuarterPicture(80, 40);
    const Helper::SImageMetric metric(picture.data(), Helper::CSize(80, 40));
    thumb.Set(metric);
    EXPECT_EQ(thumb.GetShownKind(), CSePa_Thumbnail::eICON_IMAGE);
    const qint64 imageKey = thumb.icon().cacheKey();
    EXPECT_NE(imageKey, key);
    thumb.Set(metric);
    EXPECT_EQ(thumb.icon().cacheKey(), imageKey);
    // The image is fitted into the icon: 40 x 20, bright on the left top.
    const QImage shown = thumb.icon().pixmap(40, 20).toImage();
    EXPECT_GT(qRed(shown.pixel(5, 3)), qRed(shown.pixel(35, 17)) + 60);

    // A size change redraws; a size below 20 is raised; a zero side is ignored.
    thumb.SetFixedSize(Helper::CSize(12, 30));
    EXPECT_EQ(thumb.size(), QSize(20, 30));
    EXPECT_EQ(thumb.iconSize(), QSize(10, 20));
    thumb.SetFixedSize(Helper::CSize(0, 30));
    EXPECT_EQ(thumb.size(), QSize(20, 30));

    // An invalid image clears; without the checkerboard flag an empty thumbnail has no icon.
    CSePa_Thumbnail plain(false, nullptr);
    plain.SetFixedSize(Helper::CSize(40, 40));
    plain.Set(metric);
    EXPECT_FALSE(plain.icon().isNull());
    plain.Set(Helper::SImageMetric());
    EXPECT_TRUE(plain.icon().isNull());
    EXPECT_EQ(plain.GetIconKind(), CSePa_Thumbnail::eICON_EMPTY);
    plain.Set(-1, true);
    EXPECT_EQ(plain.GetIconParam(), CSePa_Thumbnail::SIconParam());
}

// ---- selector ----

// Slots 800 to 863 filled with small textures of a colour each (kind 1, 8-bit RGB); freed after.
struct CTestTextures
{
    CTestTextures()
    {
        for (int slot = 800; slot <= 863; ++slot)
        {
            MP_UI_AllocTextureData(slot, 16, 16, 3, 1);
            auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
            const int i = slot - 800;
            for (int p = 0; p < 16 * 16; ++p)
            {
                t[p * 3 + 0] = static_cast<unsigned char>(40 + (i & 7) * 28);
                t[p * 3 + 1] = static_cast<unsigned char>(40 + (i >> 3) * 28);
                t[p * 3 + 2] = static_cast<unsigned char>(((p % 16) < 8) ? 60 : 200);
            }
        }
    }
    ~CTestTextures()
    {
        for (int slot = 800; slot <= 863; ++slot)
            MP_UI_FreeTextureData(slot);
    }
};

TEST(SePaSelector, TheGridSizesFromThePageAndAReleaseChoosesThenCloses)
{
    CTestTextures textures;
    // A page of the window's central panel: a child, sized by its parent.
    QWidget host;
    host.resize(900, 700);
    CSePa_Selector& selector = *new CSePa_Selector(&host);
    ASSERT_EQ(selector.ThumbnailCount(), 64);
    selector.setGeometry(0, 0, 900, 700);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QCoreApplication::processEvents();
    ASSERT_EQ(selector.size(), QSize(900, 700));
    EXPECT_EQ(selector.Thumbnail(0)->size(), QSize(69, 69));
    EXPECT_EQ(selector.Thumbnail(63)->iconSize(), QSize(59, 59));

    selector.Init(805);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(selector.Thumbnail(i)->GetIconParam().iTextureIdx, 800 + i);
        EXPECT_EQ(selector.Thumbnail(i)->GetIconParam().bSelected, i == 5) << i;
        EXPECT_FALSE(selector.Thumbnail(i)->icon().isNull()) << i;
    }
    // The sixth is framed in red, its neighbour not.
    const QImage framed = selector.Thumbnail(5)->icon().pixmap(59, 59).toImage();
    const QImage plain = selector.Thumbnail(4)->icon().pixmap(59, 59).toImage();
    EXPECT_EQ(framed.pixel(0, 30), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(1, 30), qRgb(255, 0, 0));
    EXPECT_EQ(framed.pixel(2, 30), qRgb(46, 46, 46));
    EXPECT_NE(plain.pixel(0, 30), qRgb(255, 0, 0));
    GrabInto(kGrabFolder, &selector, QStringLiteral("selector_805"));

    QStringList order;
    QObject::connect(&selector, &CSePa_Selector::SigTextureSelected,
                     [&order](int slot) { order << QStringLiteral("texture %1").arg(slot); });
    QObject::connect(&selector, &CSePa_Selector::SigClose, [&order] { order << QStringLiteral("close"); });
    // A press alone chooses nothing; the release over the thirteenth does.
    QTest::mousePress(selector.Thumbnail(12), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_TRUE(order.isEmpty());
    QTest::mouseRelease(selector.Thumbnail(12), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(order, QStringList({"texture 812", "close"}));

    // An index outside the grid sends no texture but still closes.
    order.clear();
    selector.OnThumbnailSelected(64);
    selector.OnThumbnailSelected(-1);
    EXPECT_EQ(order, QStringList({"close", "close"}));

    // Too small a page leaves the sizes alone.
    selector.setGeometry(0, 0, 150, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(selector.Thumbnail(0)->size(), QSize(69, 69));

    // Reopened at another slot: only that one framed; an empty slot keeps its last icon.
    MP_UI_FreeTextureData(863);
    selector.Init(812);
    EXPECT_FALSE(selector.Thumbnail(5)->GetIconParam().bSelected);
    EXPECT_TRUE(selector.Thumbnail(12)->GetIconParam().bSelected);
}
} // namespace overview_selector_test
