// The collapsible section driven by presses on its header: what folds, the margins, the arrows and
// their changed variants, collapsing switched off and on, and many children.
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "kit/HDRCollapsible.h"
#include "theme/HDRTheme.h"

namespace
{
// Presses the header of a collapsible section in a shown window and reads back what folded. The
// fixture builds a fresh section for each test with a button on the hide list, a layout whose
// margins are remembered and one whose margins are not. Press sends a press and a release to the
// header or to a given widget, and ShowsArrow compares the arrow label with a resource picture.
// Within a test the signal counts and the open or closed state build on the presses before, so the
// order of the steps matters.
QString CollapsibleGrabFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_shell-grabs");
    QDir().mkpath(folder);
    return folder;
}

::testing::AssertionResult ShowsArrow(const HDRCollapsible& section, const char* name)
{
    // Both pictures are brought to ARGB32 first, because QImage compares formats as well as pixels
    // and a pixmap may hold another format than the loaded file.
    const QImage shown = section.m_pArrowLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = QImage(QStringLiteral(":/icons/silk/16x16/") + QLatin1String(name) +
                                 QStringLiteral(".png"))
                              .convertToFormat(QImage::Format_ARGB32);
    // Two null images compare equal, so without this check a misspelt name would pass against an
    // empty label.
    if (wanted.isNull())
        return ::testing::AssertionFailure() << "no picture " << name;
    if (shown != wanted)
        return ::testing::AssertionFailure() << "the arrow is not " << name;
    return ::testing::AssertionSuccess();
}

// A section in a window: a button on the hide list, a remembered layout with margins 5 and a label,
// and a layout that is not remembered.
class Collapsible : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme paths and name belong to the process and outlast a test, so the path is added
        // only when an earlier test has not done it.
        QStringList paths = QIcon::themeSearchPaths();
        if (!paths.contains(QStringLiteral(":/icons")))
            QIcon::setThemeSearchPaths(paths << QStringLiteral(":/icons"));
        QIcon::setThemeName(QStringLiteral("silk"));

        m_pSection = new HDRCollapsible(&m_window);
        m_window.setLayout(new QVBoxLayout);
        m_window.layout()->addWidget(m_pSection);
        m_pSection->SetHeader(QStringLiteral("Belichtung"));
        m_pButton = new QPushButton(QStringLiteral("Anwenden"), m_pSection);
        // The last argument puts the button on the hide list. The test with many children passes
        // false there for its content widget and counts 301 entries, not 302.
        m_pSection->AddWidget(m_pButton, true, true);
        m_pRemembered = new QVBoxLayout();
        m_pRemembered->setContentsMargins(5, 5, 5, 5);
        m_pRemembered->addWidget(new QLabel(QStringLiteral("remembered"), m_pSection));
        m_pSection->InsertLayout(m_pRemembered, true);
        m_pPlain = new QVBoxLayout();
        m_pPlain->setContentsMargins(4, 4, 4, 4);
        m_pPlain->addWidget(new QLabel(QStringLiteral("plain"), m_pSection));
        m_pSection->InsertLayout(m_pPlain, false);
        m_window.resize(320, 200);
        m_window.show();
        // isVisible() is true only when the ancestors are shown too, so the visibility checks need
        // the window up before a test begins.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void Press(Qt::MouseButton button = Qt::LeftButton, QWidget* on = nullptr)
    {
        QTest::mousePress(on ? on : m_pSection->m_pHeader, button, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(on ? on : m_pSection->m_pHeader, button, Qt::NoModifier, QPoint(5, 5));
    }

    // Owns the section, and the section's children go with it. The pointers below are only for
    // access and die with the window.
    QWidget m_window;
    HDRCollapsible* m_pSection = nullptr;
    QPushButton* m_pButton = nullptr;
    QVBoxLayout* m_pRemembered = nullptr;
    QVBoxLayout* m_pPlain = nullptr;
};
} // namespace

TEST_F(Collapsible, HeaderPressesCloseAndOpenTheSection)
{
    QSignalSpy spy(m_pSection, &HDRCollapsible::collapse);
    EXPECT_TRUE(m_pSection->IsOpened());
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowUp"));
    // Only the bottom margin tells open from closed: 11 here, 2 after folding.
    EXPECT_EQ(m_pSection->m_pBodyLayout->contentsMargins(), QMargins(11, 2, 11, 11));
    EXPECT_EQ(m_pSection->m_pBodyLayout->spacing(), 3);
    EXPECT_EQ(m_pSection->m_pArrowLabel->size(), QSize(22, 22));
    EXPECT_EQ(m_pSection->m_pTitleLabel->width(), 200);
    EXPECT_TRUE(m_window.grab().save(CollapsibleGrabFolder() + QStringLiteral("/collapsible_open.png")));

    // Any button closes, also a press on the title inside the header.
    Press(Qt::RightButton);
    EXPECT_FALSE(m_pSection->IsOpened());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(m_pButton->isVisible());
    // Folding takes the remembered margins to zero so that the emptied layout claims no room; the
    // other layout keeps its 4s because it was inserted with false.
    EXPECT_EQ(m_pRemembered->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(m_pPlain->contentsMargins(), QMargins(4, 4, 4, 4));
    EXPECT_EQ(m_pSection->m_pBodyLayout->contentsMargins(), QMargins(11, 2, 11, 2));
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowDown"));
    // Gives the event loop time to lay the folded section out before the picture is taken.
    QTest::qWait(20);
    EXPECT_TRUE(m_window.grab().save(CollapsibleGrabFolder() + QStringLiteral("/collapsible_closed.png")));

    // The title has to pass the press on to the header that contains it. A count of 2 shows one
    // toggle for this press, not one per widget.
    Press(Qt::MiddleButton, m_pSection->m_pTitleLabel);
    EXPECT_TRUE(m_pSection->IsOpened());
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(m_pButton->isVisible());
    EXPECT_EQ(m_pRemembered->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(m_pSection->m_pBodyLayout->contentsMargins(), QMargins(11, 2, 11, 11));
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowUp"));

    // A press on the content is no header press.
    QTest::mouseClick(m_pButton, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 2);
    // Opening an open section runs in full and reports again.
    m_pSection->Collapse(true);
    // Collapse(true) means open, so the count goes from 2 to 3 although the section was open
    // before the call as well.
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(m_pSection->IsOpened());
}

TEST_F(Collapsible, DisabledCollapsingIgnoresPressesAndRestoresTheStateWhenEnabled)
{
    QSignalSpy spy(m_pSection, &HDRCollapsible::collapse);
    Press();
    ASSERT_FALSE(m_pSection->IsOpened());
    // Disabling opens the section (and reports it), hides the arrow and drops the hover colour.
    m_pSection->EnableCollapse(false);
    EXPECT_TRUE(m_pSection->IsOpened());
    // One signal came from the press and one from the forced opening. The second disabling finds
    // the section disabled already and adds none.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(m_pSection->m_pArrowLabel->isVisible());
    EXPECT_FALSE(m_pSection->m_pTitleLabel->styleSheet().contains(QStringLiteral(":hover")));
    m_pSection->EnableCollapse(false);
    EXPECT_EQ(spy.count(), 2);

    // Four ways in are tried while collapsing is off: two mouse buttons, a direct call to close
    // and the click slot. The count stays at 2 after them.
    Press();
    Press(Qt::RightButton);
    m_pSection->Collapse(false);
    m_pSection->collapseClicked();
    EXPECT_TRUE(m_pSection->IsOpened());
    EXPECT_TRUE(m_pButton->isVisible());
    EXPECT_EQ(spy.count(), 2);

    // Enabled again: closed as before.
    m_pSection->EnableCollapse(true);
    // The closed state from before the disabling was kept aside while the section was forced open,
    // and comes back here.
    EXPECT_FALSE(m_pSection->IsOpened());
    EXPECT_FALSE(m_pButton->isVisible());
    EXPECT_TRUE(m_pSection->m_pArrowLabel->isVisible());
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowDown"));
    EXPECT_TRUE(m_pSection->m_pTitleLabel->styleSheet().contains(QStringLiteral(":hover")));

    // An open section stays open through the same round.
    Press();
    ASSERT_TRUE(m_pSection->IsOpened());
    m_pSection->EnableCollapse(false);
    m_pSection->EnableCollapse(true);
    EXPECT_TRUE(m_pSection->IsOpened());
    EXPECT_TRUE(m_pButton->isVisible());
}

TEST_F(Collapsible, ChangedMarkerSwitchesToTheChangedArrowsOnce)
{
    Press();
    ASSERT_FALSE(m_pSection->IsOpened());
    m_pSection->SetModified(true);
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowDown_Changed"));
    // A second true sets no picture.
    m_pSection->m_pArrowLabel->setPixmap(QPixmap());
    m_pSection->SetModified(true);
    // The label was emptied by hand, so it stays empty only if the repeated call returns before it
    // sets a picture.
    EXPECT_TRUE(m_pSection->m_pArrowLabel->pixmap().isNull());
    // Opening sets the arrow anew and has to respect the marker, which outlasts the toggle.
    Press();
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowUp_Changed"));
    m_pSection->SetModified(false);
    EXPECT_TRUE(ShowsArrow(*m_pSection, "CollapsableArrowUp"));
}

TEST_F(Collapsible, TitleSheetIsResolvedWithTheHoverColourWhileCollapsingIsOn)
{
    const QString sheet = m_pSection->m_pTitleLabel->styleSheet();
    EXPECT_FALSE(sheet.contains(QStringLiteral("STYLE_")));
    // The expected text is resolved from the same template with the current theme, so the test
    // holds for whatever colour the theme gives.
    EXPECT_EQ(sheet, Theme::ResolveCurrent(QStringLiteral("QLabel { font-size: 11px; font-weight: bold; } "
                                                          "QLabel:hover { color: #STYLE_TEXTCOLOR-4; }")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("QLabel:hover { color: #")));
    m_pSection->EnableCollapse(false);
    EXPECT_EQ(m_pSection->m_pTitleLabel->styleSheet(),
              Theme::ResolveCurrent(QStringLiteral("QLabel { font-size: 11px; font-weight: bold; }")));
    m_pSection->EnableCollapse(true);
    EXPECT_EQ(m_pSection->m_pTitleLabel->styleSheet(), sheet);
}

TEST_F(Collapsible, ManyHideListWidgetsAndRememberedLayoutsFold)
{
    QWidget* content = new QWidget(m_pSection);
    QVBoxLayout* column = new QVBoxLayout(content);
    QList<QWidget*> widgets;
    QList<QLayout*> layouts;
    for (int i = 0; i < 300; ++i)
    {
        QWidget* w = new QWidget(content);
        column->addWidget(w);
        m_pSection->AddWidgetToHideList(w);
        widgets << w;
        QHBoxLayout* l = new QHBoxLayout();
        // The left margin differs between neighbours, for example 2 for i = 9, so margins restored
        // to the wrong layout would show.
        l->setContentsMargins(i % 7, 1, 2, 3);
        m_pSection->InsertLayout(l, true);
        layouts << l;
    }
    m_pSection->AddWidget(content, true, false);
    Press();
    for (int i = 0; i < 300; ++i)
    {
        // isHidden() asks about the widget's own hidden flag. isVisible() would also be false if
        // only the parent had been hidden.
        EXPECT_TRUE(widgets[i]->isHidden()) << i;
        EXPECT_EQ(layouts[i]->contentsMargins(), QMargins(0, 0, 0, 0)) << i;
    }
    Press();
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_FALSE(widgets[i]->isHidden()) << i;
        EXPECT_EQ(layouts[i]->contentsMargins(), QMargins(i % 7, 1, 2, 3)) << i;
    }
    // The 300 widgets of the loop and the fixture's button.
    EXPECT_EQ(m_pSection->m_apHideWidgets.size(), 301);
    // The 300 layouts of the loop and m_pRemembered; m_pPlain is not counted.
    EXPECT_EQ(m_pSection->m_apLayouts.size(), 301);
}
