// Picking from the central preview: an armed pick button hands the preview's clicks to the picker
// until another click or a key ends the grab; and pictures of a parameter page and a colour picker.
#include <QSpinBox>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "preview/HDRPositionPicker.h"
#include "preview/HDRPreviewLabel.h"
#include "views/MP_painters.h"

namespace picker_grab_test
{
// The preview's picture label, counting what reaches it.
class CountingPreview : public _QPreviewLabel
{
public:
    explicit CountingPreview(QWidget* parent) : _QPreviewLabel(parent) {}
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Counted before the base class runs, so the number shows what was delivered to the label.
        // A press that the picker takes for itself must leave it at 0.
        ++presses;
        _QPreviewLabel::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        _QPreviewLabel::keyPressEvent(event);
    }
};

QString PicturePath(const char* name)
{
    // The folder sits beside the test binary, so a QApplication must exist before the first call.
    // mkpath also succeeds when the folder is already there, which lets several tests ask for it.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/%1.png").arg(QLatin1String(name));
}

class PreviewPick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 400);
        auto* layout = new QHBoxLayout(m_window.get());
        m_preview = new CountingPreview(m_window.get());
        // The tests divide by exactly these numbers: a click at (50, 30) must read back as 50/200
        // = 0.25 and 30/150 = 0.2. Another size here needs other divisors there.
        m_preview->setFixedSize(200, 150);
        m_preview->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(m_preview);
        // The tests give the label to the code under test through this global alone; no picker
        // receives it as an argument. TearDown expects the global to be null again once the window
        // has deleted the label.
        g_pPreviewImage = m_preview;
    }
    void TearDown() override
    {
        // The global state can hold a picker as its m_pReceiver. It goes first, while the window
        // and the pickers it owns still exist, so that the pointer does not outlive its target.
        CGlobalState::DeleteInstance();
        m_window.reset();
        EXPECT_EQ(g_pPreviewImage, nullptr);
        // Override cursors form a stack and each restore pops one entry, hence the loop. A test
        // that ends with a picker still armed would otherwise pass its cursor on to the next one.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        // The mode is static and so outlives the picker. Some tests end while it is ePosition, and
        // the next one must start from eNone.
        HDRPositionPicker::s_ePickingMode = HDRPositionPicker::eNone;
    }

    // Adds a picker beside the preview and shows the window only then, so that the layout has
    // placed both before a click is aimed. The window owns the picker; the returned pointer is
    // good until TearDown.
    HDRPositionPicker* AddPicker(HDRPositionPicker::EMode mode)
    {
        auto* picker = new HDRPositionPicker(mode, QStringLiteral("Ort"), m_window.get());
        m_window->layout()->addWidget(picker);
        m_window->show();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return picker;
    }

    std::unique_ptr<QWidget> m_window;
    // Borrowed from m_window, which deletes the label as its child.
    CountingPreview* m_preview = nullptr;
};

TEST_F(PreviewPick, AnArmedPointPickerTakesEveryLeftClickUntilARightClickEndsItAndReachesThePreview)
{
    HDRPositionPicker* picker = AddPicker(HDRPositionPicker::ePoint);
    QSignalSpy updates(picker, &HDRPositionPicker::valueUpdated);
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::eNone);
    QTest::mouseClick(picker->m_pPositionButton, Qt::LeftButton);
    ASSERT_TRUE(picker->m_pPositionButton->isChecked());
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::ePosition);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // On the 200 by 150 label these give (0.25, 0.2), (0.75, 0.5) and (0.995, 0.9933). The last
    // pixel stays below 1 because the divisor is the size and not the size minus one.
    const QPoint clicks[3] = {QPoint(50, 30), QPoint(150, 75), QPoint(199, 149)};
    for (int i = 0; i < 3; ++i)
    {
        QTest::mouseClick(m_preview, Qt::LeftButton, Qt::NoModifier, clicks[i]);
        EXPECT_EQ(updates.count(), i + 1);
        float v[256];
        picker->GetValues(v);
        EXPECT_FLOAT_EQ(v[0], clicks[i].x() / 200.0f) << i;
        EXPECT_FLOAT_EQ(v[1], clicks[i].y() / 150.0f) << i;
        // Checked within the loop: a taken click reports its position but leaves the picker armed
        // for the next one.
        EXPECT_TRUE(picker->m_pPositionButton->isChecked());
        EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::ePosition);
    }
    EXPECT_EQ(m_preview->presses, 0);
    QTest::mouseClick(m_preview, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    // The click that ends the grab is passed on as well: the right press is the first one the
    // label counts.
    EXPECT_EQ(m_preview->presses, 1);
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::eNone);
    EXPECT_FALSE(picker->m_pPositionButton->isChecked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Ending the grab is not a pick, so the count stays at the three left clicks.
    EXPECT_EQ(updates.count(), 3);
    // Idle again: a left click reaches the preview.
    QTest::mouseClick(m_preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(m_preview->presses, 2);
    EXPECT_EQ(updates.count(), 3);
}

TEST_F(PreviewPick, AKeyEndsTheGrabAndReachesItsTarget)
{
    HDRPositionPicker* picker = AddPicker(HDRPositionPicker::ePoint);
    QTest::mouseClick(picker->m_pPositionButton, Qt::LeftButton);
    ASSERT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::ePosition);
    m_preview->setFocus();
    QTest::keyClick(m_preview, Qt::Key_A);
    // The key that ends the grab must not be lost on the way; the label still receives it.
    EXPECT_EQ(m_preview->keys, 1);
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::eNone);
    EXPECT_FALSE(picker->m_pPositionButton->isChecked());
}

TEST_F(PreviewPick, AClickOnTheArmedButtonEndsTheGrabAndLeavesItUnchecked)
{
    HDRPositionPicker* picker = AddPicker(HDRPositionPicker::ePoint);
    QTest::mouseClick(picker->m_pPositionButton, Qt::LeftButton);
    ASSERT_TRUE(picker->m_pPositionButton->isChecked());
    QTest::mouseClick(picker->m_pPositionButton, Qt::LeftButton);
    // A checkable button also toggles by itself when clicked. Ending the grab and that toggle must
    // together leave it unchecked, not switch it off and on again.
    EXPECT_FALSE(picker->m_pPositionButton->isChecked());
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::eNone);
    // The null test stands first, so m_pReceiver is read only when an instance exists.
    EXPECT_EQ(CGlobalState::s_pInstance == nullptr || CGlobalState::s_pInstance->m_pReceiver != picker ||
                  !picker->m_pPositionButton->isChecked(),
              true);
    // The next click arms it again.
    QTest::mouseClick(picker->m_pPositionButton, Qt::LeftButton);
    EXPECT_TRUE(picker->m_pPositionButton->isChecked());
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::ePosition);
}

TEST_F(PreviewPick, APreviewWithoutSizeSwallowsTheClickAndChangesNothing)
{
    HDRPositionPicker* picker = AddPicker(HDRPositionPicker::ePoint);
    // Two different values that are not zero, so that a reset, a swap or a stray write would show
    // up below. They are set before the spy starts to count.
    picker->SetPos(0.3f, 0.4f, 0u);
    QSignalSpy updates(picker, &HDRPositionPicker::valueUpdated);
    QTest::mouseClick(picker->m_pPositionButton, Qt::LeftButton);
    // The label shrinks only after the picker is armed. With width and height 0, a position
    // divided by the size has no meaning, so the stored 0.3 and 0.4 have to survive.
    m_preview->setFixedSize(0, 0);
    // No pointer can hit a label without size: the press is delivered to it directly.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), m_preview->mapToGlobal(QPointF(0, 0)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_preview, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), m_preview->mapToGlobal(QPointF(0, 0)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_preview, &release);
    // The press is used up although it yields no value: the label does not see it, nothing is
    // reported, and the grab goes on.
    EXPECT_EQ(m_preview->presses, 0);
    EXPECT_EQ(updates.count(), 0);
    float v[256];
    picker->GetValues(v);
    EXPECT_FLOAT_EQ(v[0], 0.3f);
    EXPECT_FLOAT_EQ(v[1], 0.4f);
    EXPECT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::ePosition);
}

TEST_F(PreviewPick, TheColourPickerReadsThePixelUnderTheScaledPosition)
{
    HDRPositionPicker* picker = AddPicker(HDRPositionPicker::eColor);
    // A picture twice the label's size: left half red, right half blue, lowest rows green.
    QPixmap pixmap(400, 300);
    pixmap.fill(QColor(255, 0, 0));
    {
        // The inner block ends the painter before the pixmap is handed to the label.
        QPainter p(&pixmap);
        p.fillRect(200, 0, 200, 300, QColor(0, 0, 255));
        // Painted last, so rows 280 to 299 are green across both halves.
        p.fillRect(0, 280, 400, 20, QColor(0, 200, 0));
    }
    m_preview->setPixmap(pixmap);
    QSignalSpy updates(picker, &HDRPositionPicker::valueUpdated);
    EXPECT_FALSE(picker->m_pPipetteButton->isHidden());
    QTest::mouseClick(picker->m_pPipetteButton, Qt::LeftButton);
    ASSERT_EQ(HDRPositionPicker::s_ePickingMode, HDRPositionPicker::eColour);
    const struct
    {
        QPoint at;
        int r, g, b;
    } cases[] = {{QPoint(99, 10), 255, 0, 0}, {QPoint(101, 10), 0, 0, 255}, {QPoint(40, 141), 0, 200, 0}};
    // Label positions are doubled to reach the picture: (99, 10) reads pixel (198, 20), just left
    // of the edge at 200, and (101, 10) reads (202, 20), just right of it. (40, 141) reads (80,
    // 282), inside the green rows. Unscaled reads would find red in all three places.
    int n = 0;
    for (const auto& c : cases)
    {
        QTest::mouseClick(m_preview, Qt::LeftButton, Qt::NoModifier, c.at);
        EXPECT_EQ(updates.count(), ++n);
        float v[256];
        picker->GetValues(v);
        // For a colour picker the first two floats are the position and the next three the colour
        // as fractions of 255; green 200 reads back as about 0.784.
        EXPECT_FLOAT_EQ(v[2], c.r / 255.0f) << c.at.x();
        EXPECT_FLOAT_EQ(v[3], c.g / 255.0f) << c.at.x();
        EXPECT_FLOAT_EQ(v[4], c.b / 255.0f) << c.at.x();
        EXPECT_EQ(picker->m_apSpinBoxes[2]->value(), c.b);
    }
    EXPECT_EQ(m_preview->presses, 0);
    picker->m_pDisplay->grab().save(PicturePath("colour_picker"));
}

TEST(PostProcessingPictures, FattalsPageAndAColourPicker)
{
    auto dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"), nullptr);
    dock->resize(340, 900);
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock.get()));
    dock->m_pParameterStackedWidget->setCurrentIndex(0);
    QWidget* page = dock->m_pParameterStackedWidget->widget(0);
    const QImage shot = page->grab().toImage();
    ASSERT_TRUE(shot.save(PicturePath("fattal_page")));
    // A single display is 262 pixels high, so the page has to hold more than that; a collapsed
    // page fails here.
    EXPECT_GT(shot.height(), 262);
    // An effect curve is drawn without the gradation's diagonal: on and beside it the same grey.
    const QImage curve = dock->m_aParameterSets[0].m_aSplinePickers[0]->m_pDisplay->grab().toImage();
    // Fatal, because the pixel positions read next only make sense in a picture of this size.
    // (131, 131) is its middle, where a rising diagonal would pass, and (131, 120) lies 11 pixels
    // above.
    ASSERT_EQ(curve.size(), QSize(262, 262));
    EXPECT_EQ(curve.pixel(131, 131), curve.pixel(131, 120));
    const QImage whole = dock->grab().toImage();
    EXPECT_TRUE(whole.save(PicturePath("dock")));

    // The colour disc picture the engine's start computes.
    MP_UI_CalcColorCirclePicture(MP_pic_colorcicle);
    HDRPositionPicker colour(HDRPositionPicker::eColor, QStringLiteral("Farbe"), nullptr);
    // Three floats set a default colour. It takes effect only with the reset that follows, whose
    // argument true also asks for the redraw.
    colour.SetDefaultValue(1.0f, 0.5f, 0.0f);
    colour.ResetToDefaultValues(true);
    colour.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&colour));
    const QImage picker = colour.grab().toImage();
    ASSERT_TRUE(picker.save(PicturePath("colour_picker_widget")));
    // The disc's centre is white; the corners show the chosen colour.
    const QImage display = colour.m_pDisplay->grab().toImage();
    ASSERT_EQ(display.size(), QSize(262, 262));
    // Taken 20 pixels off the middle in both directions, where the disc is no longer pure white,
    // hence a lower bound on the grey instead of an exact colour.
    EXPECT_GT(qGray(display.pixel(131 + 20, 131 + 20)), 150);
    // The default green of 0.5 becomes 127, since 0.5 * 255 = 127.5 is cut off and not rounded up.
    EXPECT_EQ(display.pixel(2, 2), qRgb(255, 127, 0));
}
} // namespace picker_grab_test
