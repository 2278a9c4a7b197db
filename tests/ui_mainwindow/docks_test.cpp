// The dock frame and the information dock: width, features, highlighted title and help text, the
// fixed sizes by dock area, and the title screen.
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "kit/HDRDockWidget.h"

namespace
{
// Checks the dock frame and the information dock in a plain QMainWindow, without the application's
// own window. The fixture makes the information dock the process-wide one, because highlighting
// any other dock writes that dock's help text into it. The size cases depend on order: the dock is
// put into an area first, and its limits are then chosen by EnableFixedSize() or by the next show.
// The title screen case turns the fixed size off and resizes the dock freely.
class CStageDock : public HDRDockWidget
{
public:
    explicit CStageDock(QWidget* parent) : HDRDockWidget(QStringLiteral("HDR Algorithmen"), parent) {}
    // The HTML that SetHighlighted(true) passes on to the information dock.
    void GetInfoText(QString& text) override { text = QStringLiteral("<p>So wird verschmolzen.</p>"); }
};

// A host window with an information dock installed as the process-wide one.
class DockFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.resize(1000, 700);
        // The host window is the parent and deletes the dock, so the fixture does not.
        m_info = new HDRInfoDockWidget(QStringLiteral("Informationen"), &m_host);
        g_pInfoDockWidget = m_info;
    }
    // The dock dies with m_host right after this. A pointer left set would dangle for the next
    // test in the process.
    void TearDown() override { g_pInfoDockWidget = nullptr; }
    QMainWindow m_host;
    HDRInfoDockWidget* m_info = nullptr;
};
} // namespace

TEST_F(DockFrame, FixedWidthLeftOrRightNotClosable)
{
    CStageDock dock(&m_host);
    EXPECT_EQ(dock.minimumWidth(), 312);
    EXPECT_EQ(dock.maximumWidth(), 312);
    // The content is 10 narrower than the dock, 312 - 10 = 302, and equal limits keep both widths
    // from changing.
    EXPECT_EQ(dock.m_pContentWidget->minimumWidth(), 302);
    EXPECT_EQ(dock.m_pContentWidget->maximumWidth(), 302);
    EXPECT_EQ(dock.widget(), dock.m_pScrollArea);
    EXPECT_EQ(dock.m_pScrollArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(dock.allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(dock.features(), QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(m_info->allowedAreas(), Qt::AllDockWidgetAreas);
    EXPECT_TRUE(m_info->features() & QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(m_info->m_pTextBrowser->isReadOnly());
    EXPECT_EQ(m_info->sizeHint(), QSize(1, 1));

    // A spy records only what is sent after it was made, so it has to exist before close().
    QSignalSpy closed(m_info, &HDRInfoDockWidget::closeClicked);
    m_host.show();
    m_host.addDockWidget(Qt::RightDockWidgetArea, m_info);
    m_info->show();
    m_info->close();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(DockFrame, HighlightedTitleAndHelpTextInTheInformationDock)
{
    CStageDock dock(&m_host);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("HDR Algorithmen"));
    m_info->UpdateText(QStringLiteral("Startseite"));
    dock.SetHighlighted(true);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral(">> HDR Algorithmen <<"));
    // m_sText keeps the HTML as it was given; the browser's plain text has lost the tags.
    EXPECT_EQ(m_info->m_sText, QStringLiteral("<p>So wird verschmolzen.</p>"));
    EXPECT_EQ(m_info->m_pTextBrowser->toPlainText(), QStringLiteral("So wird verschmolzen."));
    dock.SetHighlighted(false);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("HDR Algorithmen"));
    // Taking the highlight away restores the title but leaves the help text standing.
    EXPECT_EQ(m_info->m_sText, QStringLiteral("<p>So wird verschmolzen.</p>"));

    // The information dock has no help text of its own: highlighting it empties it.
    m_info->SetHighlighted(true);
    EXPECT_EQ(m_info->windowTitle(), QStringLiteral(">> Informationen <<"));
    EXPECT_TRUE(m_info->m_sText.isEmpty());
    EXPECT_TRUE(m_info->m_pTextBrowser->toPlainText().isEmpty());
}

TEST_F(DockFrame, FixedSizeByAreaAndFreedAgain)
{
    // Qt's largest widget size, (1 << 24) - 1, which is the maximum of a widget that has no limit
    // set.
    constexpr int kFree = 16777215;
    m_host.show();
    m_host.addDockWidget(Qt::BottomDockWidgetArea, m_info);
    m_info->show();
    m_info->EnableFixedSize(true);
    // At the bottom the height is fixed and the width is free; at the side below it is the other
    // way round.
    EXPECT_EQ(m_info->minimumHeight(), 193);
    EXPECT_EQ(m_info->maximumHeight(), 193);
    EXPECT_EQ(m_info->minimumWidth(), 1);
    EXPECT_EQ(m_info->maximumWidth(), kFree);

    m_host.addDockWidget(Qt::RightDockWidgetArea, m_info);
    // The area changed after EnableFixedSize(), so a hide and show makes the dock choose its
    // limits again.
    m_info->hide();
    m_info->show();
    EXPECT_EQ(m_info->minimumWidth(), 312);
    EXPECT_EQ(m_info->maximumWidth(), 312);
    EXPECT_EQ(m_info->minimumHeight(), 200);
    EXPECT_EQ(m_info->maximumHeight(), kFree);

    m_info->setFloating(true);
    m_info->hide();
    m_info->show();
    // Floating keeps the two minimums of the side area but frees both maximums.
    EXPECT_EQ(m_info->minimumWidth(), 312);
    EXPECT_EQ(m_info->maximumWidth(), kFree);
    EXPECT_EQ(m_info->minimumHeight(), 200);
    EXPECT_EQ(m_info->maximumHeight(), kFree);

    m_info->EnableFixedSize(false);
    EXPECT_EQ(m_info->minimumSize(), QSize(1, 1));
    EXPECT_EQ(m_info->maximumSize(), QSize(kFree, kFree));
    // Without fixed-size mode a show changes nothing.
    m_info->hide();
    m_info->show();
    EXPECT_EQ(m_info->minimumSize(), QSize(1, 1));
}

TEST_F(DockFrame, TitleScreenStaysCentredWithoutScrollBars)
{
    m_host.show();
    m_host.addDockWidget(Qt::RightDockWidgetArea, m_info);
    m_info->SetIsTitleScreen(true);
    // In fixed-size mode the side area would hold the width at 312, and the widths of 320 and 500
    // below could not be reached.
    m_info->EnableFixedSize(false);
    QString page;
    // Sixty paragraphs are far taller than the dock, so there is something to scroll. With a short
    // page maximum() would be 0 and the check for the middle would say nothing.
    for (int i = 0; i < 60; ++i)
        page += QStringLiteral("<p>Zeile %1 mit einem recht langen Text, der umbricht</p>").arg(i);
    m_info->UpdateText(page);
    m_info->show();
    for (const QSize& size : {QSize(320, 300), QSize(500, 250)})
    {
        m_info->resize(size);
        QScrollBar* vertical = m_info->m_pTextBrowser->verticalScrollBar();
        EXPECT_FALSE(vertical->isVisible());
        EXPECT_FALSE(m_info->m_pTextBrowser->horizontalScrollBar()->isVisible());
        // A hidden scroll bar still holds range and value. The division is a whole-number one: a
        // maximum of 1001 gives 500.
        EXPECT_EQ(vertical->value(), vertical->maximum() / 2);
        EXPECT_EQ(m_info->m_pContentWidget->width(), m_info->width() - 10);
        EXPECT_EQ(m_info->m_pContentWidget->height(), m_info->height() - 10);
        // At a dock height of 300 the content is 290 high and the browser 292.
        EXPECT_EQ(m_info->m_pTextBrowser->height(), m_info->m_pContentWidget->height() + 2);
    }
}
