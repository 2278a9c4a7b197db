// The variants browser: its tables, the wall it draws at a fixed frame time, and what the mouse, the
// wheel and its keys do to zoom and pan, driven by real events on the shown window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "MP_calc.h"
#include "kit/CKitClock.h"
#include "kit/CShortcutHelper.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

namespace browser_test
{
constexpr float kFrame = 16.66f;

struct SCase
{
    int n;
    bool portrait;
    int columns;
    int rows;
};

TEST(BrowserTables, GridsViewSizesAndFrameTimes)
{
    const SCase cases[] = {
        {0, false, 1, 1},     {1, false, 1, 1},    {1, true, 1, 1},     {2, false, 2, 1},    {2, true, 2, 1},
        {3, true, 3, 1},      {4, true, 4, 1},     {5, true, 4, 2},     {4, false, 2, 2},    {150, false, 18, 9},
        {151, false, 18, 9},  {450, false, 30, 15}, {451, false, 32, 16}, {512, false, 32, 16}, {480, true, 40, 12},
        {481, true, 42, 13},  {512, true, 42, 13},  {120, true, 20, 6},  {121, true, 25, 7},  {98, false, 14, 7},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << (c.portrait ? " portrait" : " landscape"));
        EXPECT_EQ(HDRAlgorithmBrowser::GridFor(c.n, c.portrait), QSize(c.columns, c.rows));
    }

    EXPECT_EQ(HDRAlgorithmBrowser::ViewSizeForScreen(1920, 1080), QSize(1728, 864));
    EXPECT_EQ(HDRAlgorithmBrowser::ViewSizeForScreen(800, 600), QSize(720, 360));
    // Too flat for 0.9, 0.85 and 0.8; 0.75 fits.
    EXPECT_EQ(HDRAlgorithmBrowser::ViewSizeForScreen(1000, 400), QSize(750, 375));
    // Nothing fits: the seventeenth try, at 0.1, stays.
    EXPECT_EQ(HDRAlgorithmBrowser::ViewSizeForScreen(1000, 1), QSize(100, 50));

    const std::pair<float, float> synctime[] = {{1.0f, 16.66f},   {15.99f, 16.66f}, {16.0f, 33.33f}, {31.99f, 33.33f},
                                                 {32.0f, 50.0f},  {48.99f, 50.0f},  {49.0f, 66.66f}, {64.99f, 66.66f},
                                                 {65.0f, 100.0f}, {500.0f, 100.0f}};
    for (const auto& [measured, quantised] : synctime)
        EXPECT_EQ(HDRAlgorithmBrowser::QuantiseFrameTime(measured), quantised) << measured;
}

// A browser with a small view and n solid pictures (red unless told), run frame by frame.
class Browser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_browser = std::make_unique<HDRAlgorithmBrowser>(nullptr);
        m_browser->SetViewSize(840, 260);
        m_browser->m_fFrameTime = kFrame;
    }
    void TearDown() override
    {
        GUI::CKitClock::SetSource({});
        m_browser.reset();
    }

    void Load(int n, int width, int height, QStringList labels = {})
    {
        m_pictures.assign(n, std::vector<unsigned char>(size_t(width) * height * 3));
        for (int i = 0; i < n; ++i)
        {
            for (size_t p = 0; p < m_pictures[i].size(); p += 3)
            {
                m_pictures[i][p] = 255;
                m_pictures[i][p + 1] = static_cast<unsigned char>(i % 7 * 30);
                m_pictures[i][p + 2] = 0;
            }
            m_browser->SetImageBufferPointer(m_pictures[i].data(), i, width, height);
        }
        m_browser->m_slLabels = labels;
        m_browser->m_iCount = n;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_browser->calcView();
    }

    // Shows the browser with a clock that makes every measured frame last frameMs; the timer is then
    // stopped so that the test draws the frames.
    QString Show(double frameMs = 10.0)
    {
        m_clock = 0.0;
        GUI::CKitClock::SetSource([this, frameMs] { return m_clock += frameMs; });
        ::testing::internal::CaptureStdout();
        m_browser->show();
        const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
        GUI::CKitClock::SetSource({});
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_browser.get()));
        QApplication::setActiveWindow(m_browser.get());
        if (m_browser->m_pTimer)
            m_browser->m_pTimer->stop();
        return out;
    }

    // Centre of cell k at zoom 1 and centred pan.
    QPoint CellCentre(int k) const
    {
        const int C = m_browser->m_iColumns, R = m_browser->m_iRows;
        const float W = float(m_browser->m_iViewWidth), H = float(m_browser->m_iViewHeight);
        return QPoint(int(W * ((k % C) + 0.5f) / C), int(H * ((k / C) + 0.5f) / R));
    }

    bool Red(QPoint p) const
    {
        const QColor colour = m_browser->Frame().pixelColor(p);
        return colour.red() == 255 && colour.blue() == 0;
    }

    // The first column of row y from x on whose pixel is red; -1 when none.
    int FirstRedColumn(int y, int from = 0) const
    {
        for (int x = from; x < m_browser->Frame().width(); ++x)
            if (Red(QPoint(x, y)))
                return x;
        return -1;
    }

    std::unique_ptr<HDRAlgorithmBrowser> m_browser;
    std::vector<std::vector<unsigned char>> m_pictures;
    double m_clock = 0.0;
};

TEST_F(Browser, PortraitWallLeavesCellsPastTheVariantsEmpty)
{
    // 481 portrait pictures and only two labels: the others go blank.
    Load(481, 6, 10, {QStringLiteral("a"), QStringLiteral("b")});
    Frames(1);
    EXPECT_EQ(m_browser->m_iColumns, 42);
    EXPECT_EQ(m_browser->m_iRows, 13);
    EXPECT_FLOAT_EQ(m_browser->m_fMarginX, 0.5f / 42);
    EXPECT_FLOAT_EQ(m_browser->m_fMarginY, 0.5f / 13);
    // 20 x 20 cells, 6 x 10 pictures: the limit zoom shows them at their own size.
    EXPECT_FLOAT_EQ(m_browser->m_fMaxZoom, 1.0f / 2.0f / 0.95f);
    Frames(40);

    const QColor empty = m_browser->Frame().pixelColor(CellCentre(500));
    int red = 0, blank = 0;
    for (int k = 0; k < 42 * 13; ++k)
    {
        const QPoint centre = CellCentre(k);
        if (Red(centre))
            ++red;
        else if (m_browser->Frame().pixelColor(centre) == empty)
            ++blank;
        EXPECT_EQ(Red(centre), k < 481) << k;
    }
    EXPECT_EQ(red, 481);
    EXPECT_EQ(blank, 65);
    // An empty cell is the background darkened by a tenth, framed in the border colour.
    const QColor background = m_browser->Frame().pixelColor(0, 0);
    EXPECT_NEAR(empty.red(), background.red() * 0.9, 1.5);
}

TEST_F(Browser, ThumbnailsGrowInEarliestFirst)
{
    Load(3, 40, 20);
    Frames(19);
    EXPECT_LT(m_browser->m_afItemScale[0], 1.0f);
    Frames(1);
    // At 16.66 ms the first one reaches its size after 20 frames; later ones lag.
    EXPECT_FLOAT_EQ(m_browser->m_afItemScale[0], 1.0f);
    EXPECT_LT(m_browser->m_afItemScale[2], m_browser->m_afItemScale[1]);
    EXPECT_LT(m_browser->m_afItemScale[1], 1.0f);
    // A picture lent again grows anew; a slot outside the 512 or a null picture changes nothing.
    m_browser->SetImageBufferPointer(m_pictures[0].data(), 0, 40, 20);
    EXPECT_FLOAT_EQ(m_browser->m_afItemScale[0], 0.05f);
    m_browser->SetImageBufferPointer(m_pictures[0].data(), 512, 40, 20);
    m_browser->SetImageBufferPointer(m_pictures[0].data(), -1, 40, 20);
    m_browser->SetImageBufferPointer(nullptr, 1, 7, 7);
    EXPECT_EQ(m_browser->m_aiWidth[1], 40);
}

TEST_F(Browser, ZoomStepsClampsAndKeys)
{
    // Landscape 160 x 80 pictures in 840 x 260: 150 and 151 make an 18 x 9 wall of 46 x 28 cells.
    struct SZoom
    {
        int n;
        float step;
    };
    for (const SZoom& c : {SZoom{150, 0.5f}, SZoom{151, 0.25f}})
    {
        SCOPED_TRACE(c.n);
        Load(c.n, 160, 80);
        Frames(1);
        const float fit = std::min(46.0f / 160.0f, 28.0f / 80.0f);
        ASSERT_FLOAT_EQ(m_browser->m_fMaxZoom, 1.0f / fit / 0.95f);
        const float range = m_browser->m_fMaxZoom - 1.0f;
        m_browser->shortcutZoomIn();
        EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f + range * c.step);
        for (int i = 0; i < 5; ++i)
            m_browser->shortcutZoomIn();
        EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, m_browser->m_fMaxZoom);
        for (int i = 0; i < 5; ++i)
            m_browser->shortcutZoomOut();
        EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f);
    }

    // Moves go a column or row at a time, up to the margins; the start and centre keys are not clamped.
    m_browser->shortcutMoveLeft();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, 0.5f + 1.0f / 18);
    for (int i = 0; i < 20; ++i)
        m_browser->shortcutMoveLeft();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, 1.0f - 0.5f / 18);
    for (int i = 0; i < 20; ++i)
        m_browser->shortcutMoveDown();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetY, 0.5f / 9);
    m_browser->shortcutMoveUp();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetY, 0.5f / 9 + 1.0f / 9);
    m_browser->shortcutZoomIn();
    m_browser->shortcutToCenter();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, 0.5f);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetY, 0.5f);
    EXPECT_GT(m_browser->m_fTargetZoom, 1.0f);
    m_browser->shortcutToStart();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f);

    // One landscape picture: a 1 x 1 wall whose margins are 0.5, so the arrows do nothing.
    Load(1, 40, 20);
    Frames(1);
    EXPECT_EQ(m_browser->m_iColumns, 1);
    m_browser->shortcutMoveLeft();
    m_browser->shortcutMoveUp();
    m_browser->shortcutMoveRight();
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, 0.5f);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetY, 0.5f);
    // It is smaller than its cell: the zoom limit falls below 1 and the wall stays at zoom 1.
    EXPECT_LT(m_browser->m_fMaxZoom, 1.0f);
    m_browser->shortcutZoomIn();
    m_browser->wheelZoom(120);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f);
}

TEST_F(Browser, ShowMeasuresTheFrameTimeAndCloseStopsTheTimer)
{
    Load(12, 40, 20);
    struct SSync
    {
        double frameMs;
        const char* line;
        int interval;
    };
    // The clock advances frameMs per reading: each of the five measured frames lasts that long.
    for (const SSync& c : {SSync{10.0, "Synctime 15 to 16.66\n", 16}, SSync{22.0, "Synctime 33 to 50\n", 50},
                           SSync{50.0, "Synctime 75 to 100\n", 100}})
    {
        const QString out = Show(c.frameMs);
        EXPECT_TRUE(out.contains(QLatin1String(c.line))) << out.toStdString();
        ASSERT_NE(m_browser->m_pTimer, nullptr);
        EXPECT_EQ(m_browser->m_pTimer->interval(), c.interval);
        EXPECT_EQ(m_browser->m_iResultIndex, -1);
        m_browser->close();
        EXPECT_EQ(m_browser->m_pTimer, nullptr);
    }
    EXPECT_FLOAT_EQ(m_browser->m_fFrameTime, 100.0f);

    // A shown browser redraws on its own.
    Show();
    m_browser->m_pTimer->start();
    const qint64 before = m_browser->m_pView->pixmap().cacheKey();
    QTest::qWait(60);
    EXPECT_NE(m_browser->m_pView->pixmap().cacheKey(), before);
}

TEST_F(Browser, DragWheelAndDoubleClicksWithTheMouse)
{
    // Larger than their 210 x 86 cells: the wall can be zoomed.
    Load(12, 240, 120);
    Show();
    Frames(30);
    QWidget* view = m_browser->m_pView;
    const int rowY = CellCentre(0).y();
    const int leftBefore = FirstRedColumn(rowY);
    ASSERT_GE(leftBefore, 0);

    // Drag 10 pixels to the right: once settled the wall has followed by 10 pixels.
    const QPoint start(400, 130);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    QTest::mouseMove(view, start + QPoint(4, 0));
    QTest::mouseMove(view, start + QPoint(10, 0));
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(10, 0));
    EXPECT_FALSE(m_browser->m_pScrollArea->m_bDragging);
    Frames(40);
    EXPECT_NEAR((m_browser->m_fX - 0.5f) * 840.0f * m_browser->m_fZoom, 10.0f, 0.01f);
    // The picture's edge is rounded to whole pixels.
    EXPECT_NEAR(FirstRedColumn(rowY), leftBefore + 10, 1);

    // Dragging far to the left stops at the margin.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(800, 100));
    QTest::mouseMove(view, QPoint(300, 100));
    QTest::mouseMove(view, QPoint(10, 100));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(10, 100));
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, m_browser->m_fMarginX);
    m_browser->shortcutToStart();

    // A wheel turn zooms, unless the left button holds the wall.
    QWidget* viewport = m_browser->m_pScrollArea->viewport();
    QWheelEvent held(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::LeftButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &held);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f);
    QWheelEvent free(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &free);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f + 120 * kFrame * 0.0001f);
    m_browser->shortcutToStart();
    Frames(30);

    // A double click on the background leaves the browser open with no choice.
    QTest::mouseMove(view, QPoint(2, 2));
    Frames(1);
    EXPECT_EQ(m_browser->m_iHoverIndex, -1);
    QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(m_browser->m_iResultIndex, -1);
    EXPECT_TRUE(m_browser->isVisible());

    // Over thumbnail 5 it is framed, and a double click chooses it and closes.
    const QPoint five = CellCentre(5);
    QTest::mouseMove(view, five);
    Frames(1);
    EXPECT_EQ(m_browser->m_iHoverIndex, 5);
    const int fiveLeft = FirstRedColumn(five.y(), five.x() - 840 / 8);
    const QColor frameColour = m_browser->Frame().pixelColor(fiveLeft - 1, five.y());
    EXPECT_GT(frameColour.green(), 150);
    QTest::mouseDClick(view, Qt::LeftButton, {}, five);
    EXPECT_EQ(m_browser->m_iResultIndex, 5);
    EXPECT_FALSE(m_browser->isVisible());
}

TEST_F(Browser, KeysCloseButtonEscapeAndControlledClose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.path() + QStringLiteral("/shortcuts.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[HDRAlgorithmBrowser]\nzoomIn=Qt::Key_Plus\nzoomOut=Qt::Key_Minus\nmoveLeft=Qt::Key_Left\n"
               "moveRight=Qt::Key_Right\nmoveUp=Qt::Key_Up\nmoveDown=Qt::Key_Down\ntoStart=Home\n"
               "toCenter=Qt::Key_Space\nselect=Qt::Key_Enter\n");
    file.close();
    {
        CShortcutHelper registry(ini);
        m_browser->CreateShortcuts(nullptr);
        EXPECT_EQ(m_browser->m_apShortcuts[0], nullptr);
        m_browser->CreateShortcuts(&registry);
        EXPECT_EQ(registry.m_sCategory, QStringLiteral("HDRAlgorithmBrowser"));
    }
    for (QShortcut* shortcut : m_browser->m_apShortcuts)
    {
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(shortcut->parent(), m_browser.get());
    }

    Load(12, 240, 120);
    Show();
    Frames(1);
    QTest::keyClick(m_browser.get(), Qt::Key_Left);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, 0.5f + 1.0f / 4);
    QTest::keyClick(m_browser.get(), Qt::Key_Plus);
    EXPECT_GT(m_browser->m_fTargetZoom, 1.0f);
    QTest::keyClick(m_browser.get(), Qt::Key_Home);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetX, 0.5f);
    EXPECT_FLOAT_EQ(m_browser->m_fTargetZoom, 1.0f);
    Frames(25);

    // Select with the mouse over thumbnail 2.
    QTest::mouseMove(m_browser->m_pView, CellCentre(2));
    Frames(1);
    QTest::keyClick(m_browser.get(), Qt::Key_Enter);
    EXPECT_EQ(m_browser->m_iResultIndex, 2);
    EXPECT_FALSE(m_browser->isVisible());

    // Looking around and closing with the button or Escape gives no choice; the program's close -2.
    Show();
    QTest::mouseClick(m_browser->m_pCloseButton, Qt::LeftButton);
    EXPECT_FALSE(m_browser->isVisible());
    EXPECT_EQ(m_browser->m_iResultIndex, -1);
    Show();
    QTest::keyClick(m_browser.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_browser->isVisible());
    EXPECT_EQ(m_browser->m_iResultIndex, -1);
    Show();
    m_browser->CloseControlled();
    EXPECT_FALSE(m_browser->isVisible());
    EXPECT_EQ(m_browser->m_iResultIndex, -2);
    EXPECT_EQ(m_browser->m_pTimer, nullptr);
}

TEST_F(Browser, FrameIsTheBrowsersOwnAndGrabbed)
{
    QStringList labels;
    for (int i = 0; i < 9; ++i)
        labels << QStringLiteral("Voreinstellung %1").arg(i + 1);
    Load(9, 160, 100, labels);
    m_browser->SetViewSize(960, 480);
    Show();
    Frames(25);
    QTest::mouseMove(m_browser->m_pView, CellCentre(5));
    Frames(1);
    EXPECT_EQ(m_browser->m_iHoverIndex, 5);

    // Engine work while the browser is open reuses the shared scratch buffer: the frame stays.
    const QImage before = m_browser->Frame().copy();
    void* scratch = MP_UpdateBuffer(uint64_t(960) * 480 * 4);
    ASSERT_NE(scratch, nullptr);
    std::memset(scratch, 0xAB, size_t(960) * 480 * 4);
    EXPECT_NE(static_cast<const void*>(m_browser->Frame().constBits()), scratch);
    EXPECT_EQ(m_browser->Frame(), before);
    MP_ClearBuffer();
    Frames(1);
    EXPECT_EQ(m_browser->Frame(), before);

    const QString folder = QDir::temp().filePath(QStringLiteral("halvero-ui-presets"));
    QDir().mkpath(folder);
    EXPECT_TRUE(m_browser->grab().save(folder + QStringLiteral("/browser.png")));
}

TEST_F(Browser, TheCurrentVariantIsFramedUntilTheMouseIsOnIt)
{
    QStringList labels;
    for (int i = 0; i < 9; ++i)
        labels << QStringLiteral("Variante %1").arg(i + 1);
    // 9 pictures of 160 x 100 in 240 x 160 cells: each at its own size, centred in its cell.
    Load(9, 160, 100, labels);
    m_browser->SetViewSize(960, 480);
    m_browser->m_iCurrentIndex = 4;
    Show();
    QTest::mouseMove(m_browser->m_pView, QPoint(2, 2));
    Frames(25);
    ASSERT_EQ(m_browser->m_iColumns, 4);
    // Just left of and just above the current picture: the frame; the same spots of its neighbour:
    // the background.
    const auto leftOf = [this](int k) { return CellCentre(k) - QPoint(80 + 2, 0); };
    const auto above = [this](int k) { return CellCentre(k) - QPoint(70, 50 + 2); };
    const QColor background = m_browser->Frame().pixelColor(0, 0);
    const QColor frame = m_browser->Frame().pixelColor(leftOf(4));
    EXPECT_NE(frame, background);
    EXPECT_FALSE(Red(leftOf(4)));
    EXPECT_EQ(m_browser->Frame().pixelColor(above(4)), frame);
    EXPECT_EQ(m_browser->Frame().pixelColor(leftOf(5)), background);
    EXPECT_TRUE(Red(CellCentre(4)));
    const QString folder = QDir::temp().filePath(QStringLiteral("halvero-ui-presets"));
    QDir().mkpath(folder);
    EXPECT_TRUE(m_browser->grab().save(folder + QStringLiteral("/browser_current.png")));

    // Under the mouse the hover frame takes its place.
    QTest::mouseMove(m_browser->m_pView, CellCentre(4));
    Frames(1);
    ASSERT_EQ(m_browser->m_iHoverIndex, 4);
    EXPECT_NE(m_browser->Frame().pixelColor(leftOf(4)), frame);

    // A run without a current variant frames none.
    QTest::mouseMove(m_browser->m_pView, QPoint(2, 2));
    m_browser->m_iCurrentIndex = -1;
    Frames(1);
    EXPECT_EQ(m_browser->Frame().pixelColor(leftOf(4)), background);
}
} // namespace browser_test
