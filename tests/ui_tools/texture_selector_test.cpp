// The texture selector shown offscreen on textures the test puts into the engine's slots: the grid
// layout by count, the empty and missing cells, the frame of the texture in use, the answers of a
// click and of a close, refused sliders and the centred position.
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MP_calc.h"
#include "kit/HDRSlider.h"
#include "windows/CTextureSelector.h"

namespace
{
constexpr int kTextureTestFirst = 300;

class TextureSelector : public testing::Test
{
protected:
    void SetUp() override { m_pSelector = std::make_unique<CTextureSelector>(nullptr); }
    void TearDown() override
    {
        m_pSelector.reset();
        for (int slot : m_lstFilled)
            MP_UI_FreeTextureData(slot);
    }
    // A 16 x 16 colour texture in the slot, its colour from the slot number.
    void Fill(int slot)
    {
        MP_UI_AllocTextureData(slot, 16, 16, 3, 1);
        auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 16 * 16 * 3; ++i)
            t[i] = static_cast<unsigned char>((slot * 37 + i) & 0xFF);
        m_lstFilled << slot;
    }
    std::unique_ptr<HDRSlider> Slider(int minimum, int maximum, int value)
    {
        auto slider = std::make_unique<HDRSlider>(nullptr, QStringLiteral("Textur"), QStringLiteral("a"),
                                                  QStringLiteral("b"), QString(), 0, 1000, 1, 1, false,
                                                  QStringLiteral(" "), false);
        slider->setRange(minimum, maximum);
        slider->SetValueInt(value);
        return slider;
    }
    // Shows the selector for the slider with step called inside its event loop (a watchdog closes it).
    int Run(const HDRSlider* slider, const std::function<void(CTextureSelector*)>& step)
    {
        CTextureSelector* s = m_pSelector.get();
        QTimer::singleShot(0, s,
                           [s, step]
                           {
                               QApplication::processEvents();
                               step(s);
                               if (s->isVisible())
                                   s->reject();
                           });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, s, [s] { s->reject(); });
        watchdog.start(20000);
        return s->Show(slider);
    }
    static int ShownCells(CTextureSelector* s)
    {
        int n = 0;
        for (int r = 0; r < CTextureSelector::kRows; ++r)
            for (int c = 0; c < CTextureSelector::kColumns; ++c)
                n += s->Button(r, c)->isVisible();
        return n;
    }

    std::unique_ptr<CTextureSelector> m_pSelector;
    QList<int> m_lstFilled;
};

TEST(TextureSelectorGrid, LayoutsFitTheArea)
{
    SGridData g;
    g.Set(5, 2, 5, QSize(560, 420));
    EXPECT_EQ(g.MaxThumbnails(), 10);
    EXPECT_EQ(g.GetThumbnailSize(), QSize(102, 102));
    EXPECT_EQ(g.GetFrameSize(), QSize(112, 112));
    g.Set(12, 7, 5, QSize(560, 420)); // capped at 10 x 5
    EXPECT_EQ(g.GetNumX(), 10);
    EXPECT_EQ(g.GetNumY(), 5);
    g.Set(10, 5, 5, QSize(90, 420)); // no room: capacity 0
    EXPECT_EQ(g.MaxThumbnails(), 0);
    g.Set(0, 5, 5, QSize(560, 420));
    EXPECT_EQ(g.MaxThumbnails(), 0);
}

TEST_F(TextureSelector, GridsByCountEmptyCellsAndTheFrame)
{
    for (int i = 0; i < 60; ++i)
        if (i != 3)
            Fill(kTextureTestFirst + i);
    struct SCase
    {
        int count;
        int columns, rows;
    };
    const SCase cases[] = {{10, 5, 2}, {7, 4, 2}, {60, 10, 5}};
    for (const SCase& c : cases)
    {
        auto slider = Slider(kTextureTestFirst, kTextureTestFirst + c.count - 1, kTextureTestFirst + 1);
        Run(slider.get(),
            [&](CTextureSelector* s)
            {
                EXPECT_EQ(s->GetGridData().GetNumX(), c.columns) << c.count;
                EXPECT_EQ(s->GetGridData().GetNumY(), c.rows) << c.count;
                EXPECT_EQ(ShownCells(s), c.columns * c.rows) << c.count;
                for (int r = 0; r < c.rows; ++r)
                    for (int col = 0; col < c.columns; ++col)
                    {
                        const int number = r * c.columns + col; // texture number - first
                        QPushButton* b = s->Button(r, col);
                        // Cells past the range and the empty slot 3 stay empty and disabled.
                        const bool offered = number < std::min(c.count, 50) && number != 3;
                        EXPECT_EQ(b->isEnabled(), offered) << c.count << ":" << number;
                        EXPECT_EQ(b->icon().isNull(), !offered) << c.count << ":" << number;
                        EXPECT_EQ(b->size(), s->GetGridData().GetFrameSize());
                    }
                // The texture in use is framed: red at the edge and 1 px in, dark grey 2 px in.
                const int side = s->GetGridData().GetThumbnailSize().width();
                const QImage framed = s->Button(0, 1)->icon().pixmap(side, side).toImage();
                const QImage plain = s->Button(0, 2)->icon().pixmap(side, side).toImage();
                ASSERT_EQ(framed.size(), QSize(side, side));
                for (int d = 0; d < 3; ++d)
                {
                    const QRgb expected = d < 2 ? qRgb(255, 0, 0) : qRgb(0x2E, 0x2E, 0x2E);
                    for (const QPoint p : {QPoint(d, side / 2), QPoint(side - 1 - d, side / 3), QPoint(side / 2, d),
                                           QPoint(side / 4, side - 1 - d), QPoint(d, d)})
                    {
                        EXPECT_EQ(framed.pixel(p) & 0xFFFFFF, expected & 0xFFFFFF) << d;
                        EXPECT_NE(plain.pixel(p) & 0xFFFFFF, expected & 0xFFFFFF) << d;
                    }
                }
                EXPECT_NE(framed.pixel(3, side / 2) & 0xFFFFFF, 0x2E2E2Eu);
                // Centred on the screen.
                const QRect screen = QGuiApplication::primaryScreen()->geometry();
                EXPECT_EQ(s->pos(), QPoint((screen.left() + screen.right()) / 2 - (s->width() - 1) / 2,
                                           (screen.top() + screen.bottom()) / 2 - (s->height() - 1) / 2));
                if (c.count == 60)
                {
                    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_tools-grabs");
                    QDir().mkpath(folder);
                    EXPECT_TRUE(s->grab().save(folder + QStringLiteral("/texture_selector.png")));
                }
            });
    }
}

TEST_F(TextureSelector, ClickCloseAndRefusedSliders)
{
    for (int i = 0; i < 10; ++i)
        Fill(kTextureTestFirst + i);
    auto slider = Slider(kTextureTestFirst, kTextureTestFirst + 9, kTextureTestFirst + 2);
    // A click answers with its texture's number.
    EXPECT_EQ(Run(slider.get(), [](CTextureSelector* s)
                  { QTest::mouseClick(s->Button(1, 2), Qt::LeftButton); }),
              kTextureTestFirst + 7);
    // A close without a choice answers with the slider's value; a disabled cell chooses nothing.
    EXPECT_EQ(Run(slider.get(), [](CTextureSelector* s) { s->close(); }), kTextureTestFirst + 2);
    MP_UI_FreeTextureData(kTextureTestFirst + 4);
    EXPECT_EQ(Run(slider.get(),
                  [](CTextureSelector* s)
                  {
                      EXPECT_FALSE(s->Button(0, 4)->isEnabled());
                      QTest::mouseClick(s->Button(0, 4), Qt::LeftButton);
                      EXPECT_TRUE(s->isVisible());
                  }),
              kTextureTestFirst + 2);
    EXPECT_EQ(m_pSelector->m_iShown, 3);

    // Negative range ends or value open nothing.
    const struct
    {
        int minimum, maximum, value;
    } refused[] = {{-1, 5, 2}, {-5, -1, -3}};
    for (const auto& r : refused)
    {
        auto bad = Slider(r.minimum, r.maximum, r.value);
        EXPECT_EQ(m_pSelector->Show(bad.get()), r.value);
        EXPECT_FALSE(m_pSelector->isVisible());
    }
    EXPECT_EQ(m_pSelector->m_iShown, 3);
    EXPECT_EQ(m_pSelector->Show(nullptr), -1);
    EXPECT_EQ(m_pSelector->objectName(), QStringLiteral("texture_selector_window"));
}
} // namespace
