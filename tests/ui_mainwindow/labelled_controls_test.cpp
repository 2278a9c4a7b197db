// Every control a user can see says what it does: each visible button, action and menu entry of the
// main window, its docks and its windows carries a text or an icon, and no shown widget is cut off by
// its parent at the window's default size.
#include <QAbstractButton>
#include "document/CDocument.h"
#include <QAbstractScrollArea>
#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "kit/HDRDockWidget.h"
#include "mainwindow_support.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/viewers/HDRPanoramaView.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"

namespace
{
// A readable name of a widget for the failure messages: its class, object name and parents.
std::string Describe(const QObject* object)
{
    QStringList chain;
    for (const QObject* o = object; o; o = o->parent())
        chain.prepend(QLatin1String(o->metaObject()->className()) +
                      (o->objectName().isEmpty() ? QString() : QLatin1Char('#') + o->objectName()));
    return chain.join(QStringLiteral(" > ")).toStdString();
}

bool Says(const QString& text, const QIcon& icon)
{
    return !QString(text).remove(QLatin1Char('&')).trimmed().isEmpty() || !icon.isNull();
}

// The visible buttons of a window that show neither text nor icon.
QStringList MuteButtons(QWidget* window)
{
    QStringList mute;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    {
        if (!button->isVisible() || button->window() != window)
            continue;
        // A tool button of an action shows the action.
        auto* tool = qobject_cast<QToolButton*>(button);
        const QAction* action = tool ? tool->defaultAction() : nullptr;
        const bool says = action ? Says(action->text(), action->icon()) || Says(button->text(), button->icon())
                                 : Says(button->text(), button->icon());
        // The little arrows Qt draws itself (tab scrollers, tool bar extensions) are pictures.
        const bool drawnByQt = tool && tool->arrowType() != Qt::NoArrow;
        // Qt's own controls (extension arrows of tool and menu bars, dock title buttons) are pictures.
        if (drawnByQt || button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A picture alone is explained by its tool tip.
        const bool pictureOnly = QString(action ? action->text() : button->text()).remove(QLatin1Char('&')).trimmed().isEmpty();
        const bool tipped = !button->toolTip().isEmpty() || (action && !action->toolTip().isEmpty());
        if (!says || (pictureOnly && !tipped))
            mute << QString::fromStdString(Describe(button)) + (says ? QStringLiteral(" (no tool tip)") : QString());
    }
    return mute;
}

// The visible entries of a menu (and its sub-menus) that show neither text nor icon.
void MuteEntries(const QMenu* menu, QStringList* mute)
{
    for (QAction* action : menu->actions())
    {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const bool pictureOnly = QString(action->text()).remove(QLatin1Char('&')).trimmed().isEmpty();
        // An entry that is only a picture tells what it does when the pointer rests on it.
        if (!Says(action->text(), action->icon()) ||
            (pictureOnly && (action->toolTip().isEmpty() || !menu->toolTipsVisible())))
            *mute << menu->title() + QStringLiteral(" > entry ") + QString::number(menu->actions().indexOf(action));
        if (action->menu())
            MuteEntries(action->menu(), mute);
    }
}

// Widgets of a window whose rectangle leaves their parent's (scrolled content is not counted).
QStringList Clipped(QWidget* window)
{
    QStringList clipped;
    for (QWidget* child : window->findChildren<QWidget*>())
    {
        QWidget* parent = child->parentWidget();
        if (!child->isVisible() || child->isWindow() || !parent || child->window() != window)
            continue;
        bool scrolled = false;
        for (QWidget* p = parent; p && p != window && !scrolled; p = p->parentWidget())
        {
            auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            scrolled = area && area->viewport() == p;
        }
        if (scrolled || qobject_cast<QAbstractScrollArea*>(parent))
            continue;
        // A caption narrower than it needs is cut off inside its own rectangle.
        const auto* label = qobject_cast<QLabel*>(child);
        const auto* button = qobject_cast<QAbstractButton*>(child);
        // Buttons and one-line labels with a caption; the dock title buttons are Qt's own pictures.
        const bool captioned =
            (button && !button->text().isEmpty()) ||
            (label && !label->text().isEmpty() && !label->wordWrap() && !label->hasScaledContents());
        const QSize needed = child->minimumSizeHint();
        if (captioned && needed.isValid() && (child->width() < needed.width() || child->height() < needed.height()))
            clipped << QString::fromStdString(Describe(child)) +
                           QStringLiteral(" (%1x%2, needs %3x%4)")
                               .arg(child->width())
                               .arg(child->height())
                               .arg(needed.width())
                               .arg(needed.height());
        else if (!parent->rect().contains(child->geometry()))
            clipped << QString::fromStdString(Describe(child)) + QStringLiteral(" (%1,%2 %3x%4 in %5x%6)")
                                                                      .arg(child->x())
                                                                      .arg(child->y())
                                                                      .arg(child->width())
                                                                      .arg(child->height())
                                                                      .arg(parent->width())
                                                                      .arg(parent->height());
    }
    return clipped;
}

// Shows every page of the window's tab widgets in turn and collects the mute buttons of each.
QStringList MuteButtonsOnEveryPage(QWidget* window)
{
    QStringList mute = MuteButtons(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
    {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
        {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            mute << MuteButtons(window);
        }
        tabs->setCurrentIndex(current);
    }
    mute.removeDuplicates();
    return mute;
}

// The tests share one window: each starts on the start page, a bracket an earlier test loaded dropped
// by a new project (docks and tool windows are set back by the test that shows them).
class LabelledControls : public FreshHome
{
protected:
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        AnswerBoxesWith(QStringLiteral("Nein"));
        w = s_window.Get();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(s_window.DropBracket());
        w->show();
        QCoreApplication::processEvents();
    }
    void LoadBracket()
    {
        const QStringList files = SampleBracket();
        ASSERT_EQ(files.size(), 3);
        QVector<SExposure> entries;
        for (const QString& file : files)
        {
            SExposure e;
            e.strFilePath = file;
            entries << e;
        }
        ASSERT_TRUE(w->prepareExposureSeries());
        w->Document()->Series()->AddSeries(entries);
        w->postLoad(false, false, false);
        QCoreApplication::processEvents();
    }
    void Grab(QWidget* window, const QString& name)
    {
        const QString path = m_home.path() + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(path));
        if (qEnvironmentVariableIsSet("HALVERO_TEST_KEEP_GRABS"))
            window->grab().save(qEnvironmentVariable("HALVERO_TEST_KEEP_GRABS") + QLatin1Char('/') + name +
                                QStringLiteral(".png"));
    }
    HDRMainWindow* w = nullptr;
    static CSharedWindow s_window;
};
CSharedWindow LabelledControls::s_window;
} // namespace

TEST_F(LabelledControls, EveryVisibleButtonActionAndMenuEntrySaysWhatItDoes)
{
    for (const bool withBracket : {false, true})
    {
        SCOPED_TRACE(withBracket ? "with a bracket" : "start page");
        if (withBracket)
            LoadBracket();
        // Every dock, shown in turn.
        for (QDockWidget* dock : w->findChildren<QDockWidget*>())
        {
            const bool shown = dock->isVisible();
            dock->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(MuteButtons(w).isEmpty()) << MuteButtons(w).join(QLatin1Char('\n')).toStdString();
            dock->setVisible(shown);
        }
        QStringList entries;
        for (QAction* action : w->menuBar()->actions())
            if (action->menu() && action->isVisible())
                MuteEntries(action->menu(), &entries);
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (bar->isVisible() && action->isVisible() && !action->isSeparator() &&
                    !Says(action->text(), action->icon()) && !bar->widgetForAction(action))
                    entries << bar->objectName() + QStringLiteral(" > ") + action->objectName();
        EXPECT_TRUE(entries.isEmpty()) << entries.join(QLatin1Char('\n')).toStdString();
        Grab(w, withBracket ? QStringLiteral("main-bracket") : QStringLiteral("main-start"));
    }

    // The windows the main window keeps, each at its default size.
    QList<QWidget*> windows;
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child->isWindow() && qobject_cast<QDialog*>(child))
            windows << child;
    ASSERT_FALSE(windows.isEmpty());
    for (QWidget* window : windows)
    {
        SCOPED_TRACE(Describe(window));
        window->show();
        QCoreApplication::processEvents();
        const QStringList mute = MuteButtonsOnEveryPage(window);
        EXPECT_TRUE(mute.isEmpty()) << mute.join(QLatin1Char('\n')).toStdString();
        Grab(window, QLatin1String(window->metaObject()->className()));
        window->hide();
    }
}

TEST_F(LabelledControls, NothingIsCutOffAtTheDefaultSizes)
{
    LoadBracket();
    for (QWidget* window : std::initializer_list<QWidget*>{w, w->m_pRAWDevelopmentWindow, w->m_pOptionsWindow})
    {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(Describe(window));
        window->show();
        QCoreApplication::processEvents();
        const QStringList clipped = Clipped(window);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        if (window != w)
            window->hide();
    }
}

TEST_F(LabelledControls, TheStartPageLeavesNoStripOnceABracketOpens)
{
    ASSERT_TRUE(w->m_pInfoDockWidgetStart->isVisible());
    LoadBracket();
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->isVisible());
    EXPECT_TRUE(w->showInfoAct->isEnabled());
    // The information dock follows its action.
    EXPECT_FALSE(w->m_pInfoDockWidget->isVisible());
    w->showInfoAct->trigger();
    EXPECT_TRUE(w->m_pInfoDockWidget->isVisible());
    // A new project brings the start page back and turns the panorama viewer to its start.
    w->m_pPanoramaView->m_fYaw = 2.0f;
    w->m_pPanoramaView->m_fZoom = 4.0f;
    w->m_pPanoramaView->m_bForceUpdate = false;
    const int ask = MP_UI_GetAskForSaveProjectMode();
    MP_UI_SetAskForSaveProjectMode(0);
    const bool reset = w->newProject();
    MP_UI_SetAskForSaveProjectMode(ask);
    ASSERT_TRUE(reset);
    EXPECT_TRUE(w->m_pInfoDockWidgetStart->isVisible());
    EXPECT_FALSE(w->m_pInfoDockWidget->isVisible());
    EXPECT_FALSE(w->showInfoAct->isEnabled());
    EXPECT_EQ(w->m_pPanoramaView->m_fYaw, -1.57f);
    EXPECT_EQ(w->m_pPanoramaView->m_fZoom, 1.3f);
    EXPECT_TRUE(w->m_pPanoramaView->m_bForceUpdate);
}
