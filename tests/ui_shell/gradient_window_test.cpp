// The gradient chooser: 7 rows of 8 gradient buttons with the drawn icons "Gradient01" .. "Gradient56";
// a click keeps the index and closes; any other way out leaves -1, and each showing starts at -1.
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "windows/info/HDRGradientWindow.h"

namespace gradient_window_test
{
class GradientWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program's icon theme, as the main window sets it up.
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(QStringLiteral(":/icons")))
            QIcon::setThemeSearchPaths(paths << QStringLiteral(":/icons"));
        QIcon::setThemeName(QStringLiteral("silk"));
        m_pWindow = std::make_unique<HDRGradientWindow>(nullptr);
    }

    void Show()
    {
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        EXPECT_EQ(m_pWindow->m_iSelectedGradient, -1);
    }

    std::unique_ptr<HDRGradientWindow> m_pWindow;
};

TEST_F(GradientWindow, SevenRowsOfEightGradientButtons)
{
    EXPECT_EQ(m_pWindow->objectName(), QStringLiteral("gradient_window"));
    EXPECT_EQ(m_pWindow->windowTitle(), QStringLiteral("Select a Gradient Preset"));
    ASSERT_EQ(m_pWindow->m_apGradientButtons.size(), 56);
    Show();
    QSet<int> rows;
    for (int i = 0; i < 56; ++i)
    {
        QPushButton* button = m_pWindow->m_apGradientButtons.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(button->size(), QSize(72, 72));
        const QString name = QStringLiteral("Gradient%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(button->icon().name(), name);
        // The drawn picture is in the icon theme, at the size the button shows it.
        EXPECT_EQ(button->icon().pixmap(button->iconSize()).size(), QSize(64, 64));
        EXPECT_EQ(button->toolTip(), QStringLiteral("<H3><p>Tooltip GradientButtonPreset auswählen</p></H3><p></p>"));
        rows.insert(button->y());
        if (i % 8 != 0)
        {
            // Beside the one before it, in the same row.
            EXPECT_EQ(button->y(), m_pWindow->m_apGradientButtons.at(i - 1)->y());
            EXPECT_GT(button->x(), m_pWindow->m_apGradientButtons.at(i - 1)->x());
        }
        else if (i > 0)
        {
            EXPECT_GT(button->y(), m_pWindow->m_apGradientButtons.at(i - 1)->y());
        }
    }
    EXPECT_EQ(rows.size(), 7);
    EXPECT_EQ(m_pWindow->m_pCloseButton->size(), QSize(136, 34));
    EXPECT_EQ(m_pWindow->m_pCloseButton->text(), QStringLiteral("Schließen"));
    EXPECT_GT(m_pWindow->m_pCloseButton->y(), m_pWindow->m_apGradientButtons.last()->y());
    // Two gradients differ in their pictures.
    EXPECT_NE(m_pWindow->m_apGradientButtons.at(0)->icon().pixmap(64, 64).toImage(),
              m_pWindow->m_apGradientButtons.at(55)->icon().pixmap(64, 64).toImage());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(folder);
    ASSERT_TRUE(m_pWindow->grab().save(folder + QStringLiteral("/gradient_window.png")));
}

TEST_F(GradientWindow, AClickKeepsTheIndexAnyOtherWayOutLeavesNone)
{
    struct SCase
    {
        const char* pName;
        std::function<void(HDRGradientWindow&)> leave;
        int iExpected;
    };
    const SCase cases[] = {
        {"first of the third row",
         [](HDRGradientWindow& w) { QTest::mouseClick(w.m_apGradientButtons.at(16), Qt::LeftButton); }, 16},
        {"last", [](HDRGradientWindow& w) { QTest::mouseClick(w.m_apGradientButtons.at(55), Qt::LeftButton); },
         55},
        {"close button", [](HDRGradientWindow& w) { QTest::mouseClick(w.m_pCloseButton, Qt::LeftButton); }, -1},
        {"close box", [](HDRGradientWindow& w) { w.close(); }, -1},
        {"Escape", [](HDRGradientWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, -1},
        {"closed under control", [](HDRGradientWindow& w) { w.CloseControlled(); }, -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Each showing starts at -1, whatever the one before chose.
        Show();
        c.leave(*m_pWindow);
        EXPECT_FALSE(m_pWindow->isVisible());
        EXPECT_EQ(m_pWindow->m_iSelectedGradient, c.iExpected);
    }
}
} // namespace gradient_window_test
