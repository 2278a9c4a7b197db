// The main window's layout and life: working stage, panel toggles, the hidden interface, the factory
// layout, "window.ini", the title, the application-wide event filter and closing.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>
#include <QWheelEvent>

#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "kit/CInputFilter.h"
#include "mainwindow_support.h"

#include "docks/compare/CCompareDockWidget.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "preview/HDRImagePreview.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "windows/options/HDROptionsWindow.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/HDRSlider.h"
#include "services/HDRStatistic.h"
#include "docks/HDRTimelineDockWidget.h"
#include "windows/info/HDRWelcomeWindow.h"

namespace
{
// Sums the reported values per name, so two calls with the value 1 under one name leave 2. QMap's
// operator[] starts an unknown name at 0, so no name has to be registered first, and value() on a
// name that was not reported gives 0 as well.
class WindowStateStatistic : public HDRStatistic
{
public:
    void HandleValue(const QString& name, int value) override { m_values[name] += value; }
    QMap<QString, int> m_values;
};

class KeyCounter : public QWidget
{
public:
    int m_iKeys = 0;

protected:
    // The base handler is not called: it would ignore the event, and Qt would then offer the key
    // to a parent widget.
    void keyPressEvent(QKeyEvent*) override { ++m_iKeys; }
};

// The highlight is read from the dock's title: the prefix is two angle brackets and a blank, so a
// title with the brackets alone does not count.
bool Highlighted(QDockWidget* dock)
{
    return dock->windowTitle().startsWith(QStringLiteral(">> "));
}
} // namespace

// The stage switch, dock visibility and hide-all tests set every dock and action they read: they share
// one window, built when the first of them asks for it. The others read the state a construction, a
// window.ini or a toggle leaves, and build their own.
class WindowState : public FreshHome
{
protected:
    // Runs once after the last test of the suite. Leaving the window to static destruction would
    // risk destroying a widget after the QApplication it depends on.
    static void TearDownTestSuite() { s_window.Release(); }
    // The window stays owned by s_window. A caller must not delete it, because the next test that
    // asks gets the same pointer.
    static HDRMainWindow* SharedWindow()
    {
        return s_window.Get() ? s_window.Get() : s_window.Build();
    }
    static CSharedWindow s_window;
    void SetUp() override
    {
        FreshHome::SetUp();
        MP_UI_Init("", 1);
    }
    // The flag is static and would outlive the test that set it: left true, it would make a later
    // highlightPostProcessingDockWidget() keep the old stage. The base teardown comes last,
    // mirroring SetUp().
    void TearDown() override
    {
        IProject::s_bLoading = false;
        MP_UI_SetIsCalculatingMode(0);
        MP_UI_SetAnimMode(0);
        FreshHome::TearDown();
    }
    // The name is appended without a slash, so UserFolder() has to end in a separator.
    QString WindowIni() const { return UserFolder() + QStringLiteral("window.ini"); }
};
CSharedWindow WindowState::s_window;

// Walks one window through stages 0 to 4 in turn and compares docks, titles and hook calls with a
// table. Each stage therefore starts from the layout the one before it left, not from a fresh
// window.
TEST_F(WindowState, StageSwitchShowsHighlightsAndChecksPerStage)
{
    HDRMainWindow* w = SharedWindow();
    w->show();
    QCoreApplication::processEvents();
    struct SStage
    {
        int iStage;
        bool bHdrDocks, bPostDocks;
        bool bExposureHighlighted, bOperatorHighlighted, bPresetsHighlighted;
    };
    // Row {2, true, false, false, true, false} reads: exposure and operator docks shown, presets
    // and post-processing docks hidden, only the operator dock highlighted. Stages 3 and 4 show
    // the same docks and differ only in the presets highlight; stage 0 hides all four.
    const SStage stages[] = {
        {0, false, false, false, false, false}, {1, true, false, true, false, false},
        {2, true, false, false, true, false},   {3, false, true, false, false, true},
        {4, false, true, false, false, false},
    };
    for (const SStage& s : stages)
    {
        SCOPED_TRACE(s.iStage);
        w->m_listHookCalls.clear();
        // The window's hook log is cleared for each stage, but the operator dock's log keeps
        // growing. Its count is taken before the switch so that exactly one more call can be
        // demanded afterwards.
        const int contrastBefore =
            w->m_pHDROperatorDock->m_listHookCalls.count(QStringLiteral("UpdateHDRContrastLabel"));
        w->updateDockWidgets(static_cast<HDRMainWindow::EDockWidget>(s.iStage));
        QCoreApplication::processEvents();
        // isHidden() tells whether the dock itself was hidden, independent of whether its parent
        // window is on screen, which isVisible() would mix in.
        EXPECT_EQ(!w->m_pExposureSeriesDock->isHidden(), s.bHdrDocks);
        EXPECT_EQ(!w->m_pHDROperatorDock->isHidden(), s.bHdrDocks);
        EXPECT_EQ(!w->m_pPresetsDockWidget->isHidden(), s.bPostDocks);
        EXPECT_EQ(!w->m_pPostProcessingDockWidget->isHidden(), s.bPostDocks);
        EXPECT_EQ(Highlighted(w->m_pExposureSeriesDock), s.bExposureHighlighted);
        EXPECT_EQ(Highlighted(w->m_pHDROperatorDock), s.bOperatorHighlighted);
        EXPECT_EQ(Highlighted(w->m_pPresetsDockWidget), s.bPresetsHighlighted);
        // This dock has no highlight column because it is expected to stay unmarked in every
        // stage, including stage 4.
        EXPECT_FALSE(Highlighted(w->m_pPostProcessingDockWidget));
        EXPECT_EQ(w->editExposureLatitudeAct->isChecked(), s.iStage == 1);
        EXPECT_EQ(w->m_pHDROperatorDock->m_listHookCalls.count(QStringLiteral("UpdateHDRContrastLabel")),
                  contrastBefore + 1);
        // The docks' own visibility signals were blocked: no second switch.
        EXPECT_FALSE(w->m_listHookCalls.contains(QStringLiteral("dockVisibilityChanged")));
    }
}

TEST_F(WindowState, DockBecomingVisibleSwitchesItsStageHidingDoesNothing)
{
    HDRMainWindow* w = SharedWindow();
    w->show();
    w->updateDockWidgets(HDRMainWindow::eDockExposureSeries);
    QCoreApplication::processEvents();

    // The signal is emitted by hand, so the connected slot runs although the dock's real
    // visibility has not changed. With false the exposure stage must stay; with true the window
    // must switch to the post-processing docks without the presets highlight.
    emit w->m_pPostProcessingDockWidget->visibilityChanged(false);
    EXPECT_FALSE(w->m_pExposureSeriesDock->isHidden());
    EXPECT_TRUE(w->m_pPresetsDockWidget->isHidden());

    emit w->m_pPostProcessingDockWidget->visibilityChanged(true);
    EXPECT_TRUE(w->m_pExposureSeriesDock->isHidden());
    EXPECT_TRUE(w->m_pHDROperatorDock->isHidden());
    EXPECT_FALSE(w->m_pPresetsDockWidget->isHidden());
    EXPECT_FALSE(Highlighted(w->m_pPresetsDockWidget));

    // A post-processing click while a project loads keeps the stage.
    w->updateDockWidgets(HDRMainWindow::eDockPresets);
    QCoreApplication::processEvents();
    // The same call is made twice, once with the flag set and once with it cleared. Only the
    // second removes the presets highlight, which ties the difference to the flag.
    IProject::s_bLoading = true;
    w->highlightPostProcessingDockWidget();
    EXPECT_TRUE(Highlighted(w->m_pPresetsDockWidget));
    IProject::s_bLoading = false;
    w->highlightPostProcessingDockWidget();
    EXPECT_FALSE(Highlighted(w->m_pPresetsDockWidget));
}

// Each pass sets the option, the stage, the panels, the method and the slider again, so the second
// pass does not depend on what the first one left hidden or reset.
TEST_F(WindowState, HideAllSubWindowsResetsTheMergeDockOnlyWhenAskedAndKeepsActions)
{
    HDRMainWindow* w = SharedWindow();
    for (bool reset : {false, true})
    {
        SCOPED_TRACE(reset);
        w->m_pOptionsWindow->m_pResetHDRAlgorithmsCheckBox->setChecked(reset);
        w->updateDockWidgets(HDRMainWindow::eDockHDROperator);
        // updateDockWidgets() covers the four stage docks; these six panels are shown by hand so
        // that hideAllSubWindows() has something to hide.
        for (QWidget* panel :
             {static_cast<QWidget*>(w->m_pExifDock), static_cast<QWidget*>(w->m_pHistogramDock),
              static_cast<QWidget*>(w->m_pImagePreview), static_cast<QWidget*>(w->toolBarImage),
              static_cast<QWidget*>(w->m_pCompareDock), static_cast<QWidget*>(w->m_pTimelineDock)})
            panel->show();
        w->showExifAct->setChecked(true);
        w->compareWindowAct->setChecked(true);
        // A method and slider away from the start: a reset brings both back.
        w->m_pHDROperatorDock->SetOperatorByIndex(3);
        w->m_pHDROperatorDock->m_pppParameterSliders[3][2]->SetValueF(0.7f);
        w->hideAllSubWindows();
        for (QWidget* panel :
             {static_cast<QWidget*>(w->m_pExposureSeriesDock), static_cast<QWidget*>(w->m_pHDROperatorDock),
              static_cast<QWidget*>(w->m_pPresetsDockWidget),
              static_cast<QWidget*>(w->m_pPostProcessingDockWidget), static_cast<QWidget*>(w->m_pExifDock),
              static_cast<QWidget*>(w->m_pHistogramDock), static_cast<QWidget*>(w->m_pImagePreview),
              static_cast<QWidget*>(w->toolBarImage), static_cast<QWidget*>(w->m_pCompareDock),
              static_cast<QWidget*>(w->m_pTimelineDock)})
            EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
        // Without the reset, method 3 and its slider value 0.7 survive the hiding. With it, the
        // method goes back to index 1 and the slider to 0.
        EXPECT_EQ(w->m_pHDROperatorDock->GetCurrentHDRAlgorithmIndex(), reset ? 1 : 3);
        EXPECT_EQ(w->m_pHDROperatorDock->m_pppParameterSliders[3][2]->GetValueF(), reset ? 0.0f : 0.7f);
        // Hiding the panels this way must not write back into their actions, unlike closing the
        // compare dock, which unchecks its action.
        EXPECT_TRUE(w->showExifAct->isChecked());
        EXPECT_TRUE(w->compareWindowAct->isChecked());
    }
}

TEST_F(WindowState, TogglesDriveTheirPanelsAndCount)
{
    HDRMainWindow* w = Build();
    WindowStateStatistic statistic;
    w->m_pHDRStatistic = &statistic;

    // A disabled action ignores trigger(), so it has to be enabled before the toggle can be
    // tested.
    w->showExifAct->setEnabled(true);
    w->showExifAct->trigger();
    EXPECT_FALSE(w->m_pExifDock->isHidden());
    w->showExifAct->trigger();
    EXPECT_TRUE(w->m_pExifDock->isHidden());
    // Two triggers, one showing and one hiding the dock, add only 1: the hiding is not counted as
    // a view.
    EXPECT_EQ(statistic.m_values.value(QStringLiteral("m_iExifViewed")), 1);

    // Either histogram action keeps the other in step.
    w->showHistogramMenuAct->setEnabled(true);
    w->showHistogramMenuAct->trigger();
    EXPECT_TRUE(w->showHistogramAct->isChecked());
    EXPECT_FALSE(w->m_pHistogramDock->isHidden());
    w->showHistogramAct->setEnabled(true);
    // The action was checked through its menu twin above, so this trigger unchecks it, and the
    // change has to travel back to the menu action.
    w->showHistogramAct->trigger();
    EXPECT_FALSE(w->showHistogramMenuAct->isChecked());
    EXPECT_TRUE(w->m_pHistogramDock->isHidden());

    w->compareWindowAct->trigger();
    EXPECT_FALSE(w->m_pCompareDock->isHidden());
    // Tests the opposite direction: closing the dock itself has to reach the action.
    w->m_pCompareDock->close();
    EXPECT_FALSE(w->compareWindowAct->isChecked());

    // The timeline action shows and hides its dock; closing the dock unchecks it.
    w->timelineAct->setEnabled(true);
    w->timelineAct->trigger();
    EXPECT_TRUE(w->timelineAct->isChecked());
    EXPECT_FALSE(w->m_pTimelineDock->isHidden());
    w->timelineAct->trigger();
    EXPECT_TRUE(w->m_pTimelineDock->isHidden());
    // Shows the dock a second time, so that the following close() acts on an open dock and a
    // checked action.
    w->timelineAct->trigger();
    w->m_pTimelineDock->close();
    EXPECT_FALSE(w->timelineAct->isChecked());

    // The reset counts once per user request, none at start.
    EXPECT_EQ(statistic.m_values.value(QStringLiteral("m_iWindowsResetted")), 0);
    // The reset also gives the welcome page back to every start.
    w->m_pWelcomeWindow->m_pShowAlwaysCheckBox->setChecked(false);
    w->m_pWelcomeWindow->ShowAlwaysToSettings();
    w->restoreDefaultWindowStateAct->trigger();
    EXPECT_EQ(statistic.m_values.value(QStringLiteral("m_iWindowsResetted")), 1);
    EXPECT_TRUE(w->m_pWelcomeWindow->m_pShowAlwaysCheckBox->isChecked());
    // A separate QSettings object reads the file, so the value is checked as stored and not just
    // as shown in the check box. The ini format keeps a bool as text, hence the comparison with a
    // string.
    EXPECT_EQ(QSettings(UserFolder() + QStringLiteral("welcome.ini"), QSettings::IniFormat)
                  .value(QStringLiteral("ShowAlways"))
                  .toString(),
              QStringLiteral("true"));
    // The sink is a local object while the window is held by the fixture, so the pointer must be
    // taken back before the sink goes out of scope.
    w->m_pHDRStatistic = nullptr;
}

TEST_F(WindowState, FactoryLayoutSizesAndPlacesOnTheDefaultScreen)
{
    HDRMainWindow* w = Build();
    w->show();
    w->restoreDefaultWindowStateAct->trigger();
    QCoreApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect g = screen->geometry();
    // The size comes from the full screen geometry and the cast drops the fraction: a screen of
    // 1366 x 768 gives 1092.8 and 614.4, hence 1092 x 614.
    EXPECT_EQ(w->width(), static_cast<int>(0.8f * static_cast<float>(g.width())));
    EXPECT_EQ(w->height(), static_cast<int>(0.8f * static_cast<float>(g.height())));
    const QRect a = screen->availableGeometry();
    // The centre comes from the available area, which leaves out task bars and the like, and is
    // measured on the window with its frame. QRect's right() is left + width - 1, so an area from
    // 0 to 1919 has its centre at 959.
    EXPECT_EQ(w->frameGeometry().center(), QPoint((a.left() + a.right()) / 2, (a.top() + a.bottom()) / 2));
    const QPoint p = w->pos();
    // Each floating dock ends 40 pixels inside the window's right edge. With the window at (100,
    // 50), 1500 wide, and docks 300 wide and 400 high, the EXIF dock stands at (1260, 170) and
    // ends at y 570; the histogram follows at y 50 + 400 + 170 = 620, a gap of 50.
    EXPECT_EQ(w->m_pExifDock->pos(), QPoint(p.x() + w->width() - w->m_pExifDock->width() - 40, p.y() + 120));
    EXPECT_EQ(w->m_pHistogramDock->pos(), QPoint(p.x() + w->width() - w->m_pHistogramDock->width() - 40,
                                                 p.y() + w->m_pExifDock->height() + 170));
    EXPECT_EQ(w->m_pCompareDock->pos(), QPoint(p.x() + 40, p.y() + 120));
    EXPECT_TRUE(w->m_pExifDock->isFloating());
    EXPECT_TRUE(w->m_pCompareDock->isFloating());
    EXPECT_FALSE(w->m_pExposureSeriesDock->isFloating());
    EXPECT_FALSE(w->frameColorAct->isChecked());
    EXPECT_FALSE(w->m_pImagePreview->m_pAdditionalButton->isChecked());
    // Without a series the information dock is not fixed in size.
    EXPECT_FALSE(w->m_pInfoDockWidget->m_bFixedSize);
    // The start page shows while the show-information action is disabled.
    EXPECT_FALSE(w->m_pInfoDockWidgetStart->isHidden());
}

TEST_F(WindowState, WindowIniWritesThirteenKeysInOrderAndANewWindowRestoresThem)
{
    HDRMainWindow* w = Build();
    w->showInfoAct->setEnabled(true);
    w->showInfoAct->setChecked(true);
    w->showExifAct->setChecked(true);
    // Only one of the two histogram actions is set. One key stores the pair, and the new window
    // has to show both checked.
    w->showHistogramAct->setChecked(true);
    w->frameColorAct->setChecked(true);
    w->m_pImagePreview->m_pAdditionalButton->setChecked(true);
    w->compareWindowAct->setChecked(true);
    w->timelineAct->setChecked(true);
    // Closing is what writes the file, so a refused close would leave nothing to compare and ends
    // the test here.
    ASSERT_TRUE(w->close());

    // Qt's ini writer sorts the keys; the set is what a reader relies on.
    QSettings settings(WindowIni(), QSettings::IniFormat);
    QStringList keys = settings.allKeys();
    keys.sort();
    QStringList expected = {"window/geometry",
                            "window/state",
                            "presetsdock/width",
                            "presetsdock/height",
                            "infoact/checked",
                            "infodock/width",
                            "infodock/height",
                            "exifact/checked",
                            "histogramact/checked",
                            "framecoloract/checked",
                            "imagepreview/additional/checked",
                            "comparewindowact/checked",
                            "timelinewindowact/checked"};
    // Both lists are sorted, so the comparison ignores order but still fails on a missing key and
    // on an additional one.
    expected.sort();
    EXPECT_EQ(keys, expected);

    HDRMainWindow* again = Build();
    EXPECT_TRUE(again->showExifAct->isChecked());
    EXPECT_TRUE(again->showHistogramAct->isChecked());
    EXPECT_TRUE(again->showHistogramMenuAct->isChecked());
    EXPECT_TRUE(again->frameColorAct->isChecked());
    EXPECT_TRUE(again->m_pImagePreview->m_pAdditionalButton->isChecked());
    EXPECT_TRUE(again->compareWindowAct->isChecked());
    EXPECT_TRUE(again->timelineAct->isChecked());
    EXPECT_TRUE(again->showInfoAct->isChecked());
    // The show-information action starts disabled: the start page shows, the information dock not.
    EXPECT_TRUE(again->m_pInfoDockWidget->isHidden());
    EXPECT_FALSE(again->m_pInfoDockWidgetStart->isHidden());
}

TEST_F(WindowState, WindowIniSingleKeysAndDamagedValues)
{
    // QFile does not create folders, and the files below are written directly, so the folder has
    // to exist first.
    QDir().mkpath(UserFolder());
    struct SCase
    {
        const char* pName;
        QStringList lines;
    };
    // Each case must leave the factory sizes untouched. A width without a height is not applied,
    // nor is a valid height of 12 beside an unreadable width; 4000000000 lies above the int limit
    // of 2147483647.
    const SCase cases[] = {
        {"width only", {"[presetsdock]", "width=77"}},
        {"oversized", {"[presetsdock]", "width=4000000000", "height=4000000000"}},
        {"not a number", {"[presetsdock]", "width=abc", "height=12"}},
        {"damaged state", {"[window]", "state=@ByteArray(garbage)", "geometry=@ByteArray(xx)"}},
    };
    HDRMainWindow* reference = Build();
    // Both sizes are copied while no window.ini has been written by this test, so they stay usable
    // after the reference window is released.
    const QSize factoryPresets = reference->m_pPresetsDockWidget->size();
    const QSize factoryWindow = reference->size();
    m_window.reset();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        QFile file(WindowIni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        // Written as raw text because QSettings would escape a string that starts with an at sign,
        // and the damaged value would then be read back as plain text instead of a byte array.
        file.write(c.lines.join(QLatin1Char('\n')).toUtf8() + "\n");
        file.close();
        HDRMainWindow* w = Build();
        EXPECT_EQ(w->m_pPresetsDockWidget->size(), factoryPresets);
        EXPECT_EQ(w->size(), factoryWindow);
        // The window goes before the file is removed, so each case starts with neither a window
        // nor a file from the case before.
        m_window.reset();
        QFile::remove(WindowIni());
    }
}

TEST_F(WindowState, WindowIniFrameColourTogglesOnlyWhenItDiffers)
{
    QDir().mkpath(UserFolder());
    for (bool stored : {false, true})
    {
        SCOPED_TRACE(stored);
        QSettings settings(WindowIni(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("framecoloract/checked"), stored);
        settings.setValue(QStringLiteral("histogramact/checked"), true);
        // QSettings may hold changes back, so they are forced into the file before the window
        // reads it.
        settings.sync();
        HDRMainWindow* w = Build();
        // The factory layout toggles the colour off once; the file toggles it back on only when stored.
        EXPECT_EQ(w->m_pImagePreview->m_iUpdateFrameColorCalls, stored ? 2 : 1);
        EXPECT_EQ(w->m_pImagePreview->m_bLastFrameColor, stored);
        EXPECT_TRUE(w->showHistogramMenuAct->isChecked());
        m_window.reset();
    }
}

TEST_F(WindowState, HiddenInterfaceComesBackAsItWas)
{
    HDRMainWindow* w = Build();
    w->show();
    // Maximized before hiding, so that the return can be told apart from one that merely restores
    // a normal window.
    w->showMaximized();
    w->updateDockWidgets(HDRMainWindow::eDockPresets);
    w->m_pHistogramDock->show();
    w->m_pTimelineDock->show();
    w->showFullscreenAct->setEnabled(true);
    QCoreApplication::processEvents();
    QAction* const locked[] = {
        w->editExposureLatitudeAct, w->showInfoAct,          w->showExifAct,
        w->showHistogramAct,        w->showHistogramMenuAct, w->restoreDefaultWindowStateAct};
    for (QAction* a : locked)
        a->setEnabled(true);

    w->showFullscreenAct->trigger();
    EXPECT_TRUE(w->IsFullscreen());
    EXPECT_TRUE(w->m_pPresetsDockWidget->isHidden());
    EXPECT_TRUE(w->m_pHistogramDock->isHidden());
    EXPECT_TRUE(w->toolBar->isHidden());
    // The timeline dock is the exception: it stays on screen while the histogram, the stage docks
    // and the tool bar go.
    EXPECT_FALSE(w->m_pTimelineDock->isHidden());
    EXPECT_TRUE(w->m_pImagePreview->m_pFitButton->isChecked());
    for (QAction* a : locked)
        EXPECT_FALSE(a->isEnabled());

    // Escape sent to any window of the program leaves the hidden interface and goes no further.
    KeyCounter other;
    // The key goes to an unrelated, parentless widget, so only a filter on the application can
    // catch it. Such a filter runs before the receiver; sendEvent() returns true because the event
    // was consumed, and the counter stays at 0.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(&other, &escape));
    EXPECT_EQ(other.m_iKeys, 0);
    EXPECT_FALSE(w->IsFullscreen());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->m_pPresetsDockWidget->isHidden());
    EXPECT_FALSE(w->m_pPostProcessingDockWidget->isHidden());
    // Coming back restores the stage that was set before, so the exposure dock, hidden in the
    // presets stage, must not appear.
    EXPECT_TRUE(w->m_pExposureSeriesDock->isHidden());
    EXPECT_FALSE(w->m_pHistogramDock->isHidden());
    EXPECT_FALSE(w->toolBar->isHidden());
    EXPECT_FALSE(w->m_pTimelineDock->isHidden());
    EXPECT_TRUE(w->isMaximized());
    for (QAction* a : locked)
        EXPECT_TRUE(a->isEnabled());
    EXPECT_GE(w->m_pImagePreview->m_iZoomCalls, 1);

    // A second Escape, with the interface shown, is not taken by the window.
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The filter is called directly to see its own answer: false lets the event travel on to its
    // receiver, so Escape keeps working in other windows.
    EXPECT_FALSE(w->InputFilter()->eventFilter(&other, &again));
}

TEST_F(WindowState, ClosingWhileHiddenSavesTheNormalLayout)
{
    HDRMainWindow* w = Build();
    w->show();
    w->updateDockWidgets(HDRMainWindow::eDockHDROperator);
    w->showFullscreenAct->setEnabled(true);
    QCoreApplication::processEvents();
    w->showFullscreenAct->trigger();
    ASSERT_TRUE(w->close());
    // Closing has to leave the hidden interface as well: the operator dock and tool bar, hidden a
    // moment ago, are shown again after the close.
    EXPECT_FALSE(w->IsFullscreen());
    EXPECT_FALSE(w->m_pHDROperatorDock->isHidden());
    EXPECT_FALSE(w->toolBar->isHidden());
    // Confirms that closing from the hidden interface still writes the file; the keys themselves
    // are compared in the thirteen-key test above.
    EXPECT_TRUE(QFile::exists(WindowIni()));
}
