// The main window's layout: the factory layout, "window.ini" and the hidden interface of full-screen
// mode.
#include "mainwindow/HDRWindowLayout.h"

#include <QAction>
#include <QDataStream>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolBar>

#include <cstdio>
#include <utility>

#include "docks/compare/CCompareDockWidget.h"
#include "kit/HDRDockWidget.h"
#include "mainwindow/HDRWindowStateCheck.h"
#include "preview/HDRImagePreview.h"
#include "settings/CSettingsFile.h"
#include "settings/SafeFiles.h"
#include "settings/SettingsFiles.h"

namespace
{
// A stored dock size larger than this is not a size any screen shows: it is ignored.
constexpr uint kMaxStoredDockExtent = 16384;

// Reads a stored width and height (height first); false when either is missing or out of range.
bool ReadStoredSize(QSettings& settings, const QString& group, QSize* size)
{
    // Height and width are accepted together or not at all, and size is written only on success,
    // so a caller that tests the result can reuse one QSize for several groups.
    const QString heightKey = group + QStringLiteral("/height");
    const QString widthKey = group + QStringLiteral("/width");
    if (!settings.contains(heightKey) || !settings.contains(widthKey))
        return false;
    bool heightOk = false;
    bool widthOk = false;
    const uint height = settings.value(heightKey).toUInt(&heightOk);
    const uint width = settings.value(widthKey).toUInt(&widthOk);
    // The limit itself still passes: 16384 is accepted and 16385 is not. Text that is no unsigned
    // number, such as "-5", fails its conversion and is turned down by the ok flags.
    if (!heightOk || !widthOk || height > kMaxStoredDockExtent || width > kMaxStoredDockExtent)
        return false;
    *size = QSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

// The smallest main window a stored geometry may give; below it the factory size is used.
constexpr int kMinWindowWidth = 400;
constexpr int kMinWindowHeight = 300;
// Why a stored geometry cannot be used: outside the screens, larger than they are, or smaller than
// a usable window; empty when it can.
QString GeometryProblem(const QByteArray& blob)
{
    // Reads only the leading fields of the blob that QWidget::saveGeometry produces, in their
    // stored order: magic, two version numbers, the window with its frame and the normal
    // rectangle. The order and the integer widths must match Qt's, or every later field is read
    // from the wrong bytes.
    QDataStream stream(blob);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal;
    stream >> magic >> major >> minor >> frame >> normal;
    // A blob that is too short, even an empty one, shows up in the stream's status, since reading
    // past the end leaves it at something other than Ok.
    if (stream.status() != QDataStream::Ok || magic != 0x1D9D0CB)
        return QCoreApplication::translate("HDRWindowLayout", "Fenstergeometrie nicht lesbar");
    QRect desktop;
    // The union is the bounding rectangle of all screens. Two screens of 1920 x 1040 side by side
    // give 3840 x 1040, so a window spread over both still counts as fitting.
    for (const QScreen* screen : QGuiApplication::screens())
        desktop |= screen->availableGeometry();
    // Both rectangles have to pass, and the first failing one supplies the message. The frame
    // rectangle includes the window decoration, the normal one is the size used when the window is
    // not maximized.
    for (const QRect& r : {frame, normal})
    {
        if (r.width() < kMinWindowWidth || r.height() < kMinWindowHeight)
            return QCoreApplication::translate("HDRWindowLayout", "Fenstergröße %1 x %2 unter %3 x %4")
                .arg(r.width())
                .arg(r.height())
                .arg(kMinWindowWidth)
                .arg(kMinWindowHeight);
        // A partial overlap is enough. With one screen 1920 wide, a window at x = 1800 passes,
        // while one left at x = 2500 by a second screen that is now gone is rejected. If no screen
        // is reported the union is empty and this test is left out, otherwise nothing could pass.
        if (!desktop.isEmpty() &&
            (r.width() > desktop.width() || r.height() > desktop.height() || !r.intersects(desktop)))
            return QCoreApplication::translate(
                       "HDRWindowLayout", "Fenster %1 x %2 bei %3, %4 außerhalb der Bildschirme (%5 x %6)")
                .arg(r.width())
                .arg(r.height())
                .arg(r.x())
                .arg(r.y())
                .arg(desktop.width())
                .arg(desktop.height());
    }
    return QString();
}

} // namespace

// Copies the pointers, not the widgets: they stay owned elsewhere and must outlive this object.
// Apart from pPreview they are used without a null test, so they have to be set before the first
// call.
HDRWindowLayout::HDRWindowLayout(const SParts& parts, const QString& userDataPath)
    : m_parts(parts), m_sUserDataPath(userDataPath)
{
}

// Works in a fixed order: bars and docks go to their areas first, then the window gets its size
// and place, and only then are the floating docks positioned, because their coordinates derive
// from the window's.
void HDRWindowLayout::RestoreDefault(bool documentOpen)
{
    QMainWindow* window = m_parts.pWindow;
    m_parts.pToolBar->show();
    // Adding a bar the window already holds moves it, so both bars return to the top area, this
    // one ahead of the image bar.
    window->addToolBar(Qt::TopToolBarArea, m_parts.pToolBar);
    window->addToolBar(Qt::TopToolBarArea, m_parts.pToolBarImage);

    for (auto [dock, area] :
         {std::pair<QDockWidget*, Qt::DockWidgetArea>{m_parts.pOperatorDock, Qt::RightDockWidgetArea},
          {m_parts.pExposureDock, Qt::LeftDockWidgetArea},
          {m_parts.pPresetsDock, Qt::LeftDockWidgetArea},
          {m_parts.pPostProcessingDock, Qt::RightDockWidgetArea}})
    {
        // A dock the user pulled out is put back into the window before it is assigned its area; a
        // dock already in another area is simply moved.
        if (dock->isFloating())
            dock->setFloating(false);
        window->addDockWidget(area, dock);
    }

    // The area is where the dock lands when the user docks it later; for now it floats. Its
    // visibility follows the action, so restoring the layout does not switch the panel on or off.
    window->addDockWidget(Qt::LeftDockWidgetArea, m_parts.pExifDock);
    m_parts.pExifDock->setFloating(true);
    m_parts.pExifDock->setVisible(m_parts.pShowExifAct->isChecked());
    // Qt limits a resize to the widget's minimum size, so 0 x 0 means as small as the dock allows.
    // The placing further down reads the width and height that result.
    m_parts.pExifDock->resize(0, 0);

    window->addDockWidget(Qt::LeftDockWidgetArea, m_parts.pHistogramDock);
    m_parts.pHistogramDock->setFloating(true);
    m_parts.pHistogramDock->setVisible(m_parts.pShowHistogramAct->isChecked());

    if (m_parts.pInfoDock->isFloating())
        m_parts.pInfoDock->setFloating(false);
    window->addDockWidget(Qt::BottomDockWidgetArea, m_parts.pInfoDock);
    m_parts.pShowInfoAct->setChecked(false);
    m_parts.pInfoDock->setVisible(false);
    m_parts.pInfoDock->EnableFixedSize(documentOpen);

    // The timeline lies along the bottom like the information dock, never floating over the menus.
    if (m_parts.pTimelineDock->isFloating())
        m_parts.pTimelineDock->setFloating(false);
    window->addDockWidget(Qt::BottomDockWidgetArea, m_parts.pTimelineDock);
    // A checked but disabled action still leaves the timeline hidden.
    m_parts.pTimelineDock->setVisible(m_parts.pTimelineAct->isChecked() && m_parts.pTimelineAct->isEnabled());

    if (m_parts.pInfoDockStart->isFloating())
        m_parts.pInfoDockStart->setFloating(false);
    window->addDockWidget(Qt::TopDockWidgetArea, m_parts.pInfoDockStart);
    // The start dock stands in for the information dock: it shows exactly while the information
    // action is disabled. Restore applies the same rule.
    m_parts.pInfoDockStart->setVisible(!m_parts.pShowInfoAct->isEnabled());

    // toggle() inverts the state, so the test before it is what makes this a switch to off.
    if (m_parts.pFrameColorAct->isChecked())
        m_parts.pFrameColorAct->toggle();
    if (m_parts.pPreview)
        m_parts.pPreview->m_pAdditionalButton->setChecked(false);

    if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        const QRect screenRect = screen->geometry();
        // QRect::right() is left + width - 1, hence the + 1: from 0 to 1919 gives 1920. A screen
        // of 1920 x 1080 then leads to a window of 1536 x 864.
        const int screenWidth = screenRect.right() - screenRect.left() + 1;
        const int screenHeight = screenRect.bottom() - screenRect.top() + 1;
        window->resize(static_cast<int>(0.8f * static_cast<float>(screenWidth)),
                       static_cast<int>(0.8f * static_cast<float>(screenHeight)));
        // Centred in the area free of task bars, although the size came from the whole screen. The
        // frame rectangle is used because move() places the frame's corner, not the client area's.
        // With 1920 x 1040 available and no decoration, a 1536 x 864 window lands at 192, 88.
        const QRect available = screen->availableGeometry();
        QRect frame = window->frameGeometry();
        frame.moveCenter(
            QPoint((available.left() + available.right()) / 2, (available.top() + available.bottom()) / 2));
        window->move(frame.topLeft());
    }

    // Read after the resize and the move. Floating docks are windows of their own, so they are
    // placed in screen coordinates: for a window at 192, 88 that is 1536 wide, an Exif dock 300
    // wide goes to x = 192 + 1536 - 300 - 40 = 1388 and y = 208.
    const QPoint p = window->pos();
    const int w = window->width();
    m_parts.pExifDock->move(p.x() + w - m_parts.pExifDock->width() - 40, p.y() + 120);
    // The Exif dock starts at 120 and this one at its height + 170, which leaves 50 pixels between
    // them whatever that height is.
    m_parts.pHistogramDock->move(p.x() + w - m_parts.pHistogramDock->width() - 40,
                                 p.y() + m_parts.pExifDock->height() + 170);

    window->addDockWidget(Qt::LeftDockWidgetArea, m_parts.pCompareDock);
    m_parts.pCompareDock->setFloating(true);
    m_parts.pCompareDock->setVisible(m_parts.pCompareWindowAct->isChecked());
    m_parts.pCompareDock->move(p.x() + 40, p.y() + 120);
    m_parts.pCompareDock->SetDefaultSizing(true);
}

// The keys written here are the ones Restore looks up. Restore passes over a missing switch or
// size without a message, so a key renamed on one side only loses its setting silently.
void HDRWindowLayout::Save()
{
    QMainWindow* window = m_parts.pWindow;
    CSettingsFile settingsFile(m_sUserDataPath + QStringLiteral("window.ini"));
    QSettings& settings = *settingsFile;
    settings.setValue(QStringLiteral("window/geometry"), window->saveGeometry());
    // The version 0 has to equal the one given to restoreState in Restore; Qt refuses a state
    // saved under another number.
    settings.setValue(QStringLiteral("window/state"), window->saveState(0));
    settings.setValue(QStringLiteral("presetsdock/width"), m_parts.pPresetsDock->width());
    settings.setValue(QStringLiteral("presetsdock/height"), m_parts.pPresetsDock->height());
    settings.setValue(QStringLiteral("infoact/checked"), m_parts.pShowInfoAct->isChecked());
    settings.setValue(QStringLiteral("infodock/width"), m_parts.pInfoDock->width());
    settings.setValue(QStringLiteral("infodock/height"), m_parts.pInfoDock->height());
    settings.setValue(QStringLiteral("exifact/checked"), m_parts.pShowExifAct->isChecked());
    settings.setValue(QStringLiteral("histogramact/checked"), m_parts.pShowHistogramAct->isChecked());
    settings.setValue(QStringLiteral("framecoloract/checked"), m_parts.pFrameColorAct->isChecked());
    // Without a preview the switch is stored as off rather than left out.
    settings.setValue(QStringLiteral("imagepreview/additional/checked"),
                      m_parts.pPreview && m_parts.pPreview->m_pAdditionalButton->isChecked());
    settings.setValue(QStringLiteral("comparewindowact/checked"), m_parts.pCompareWindowAct->isChecked());
    settings.setValue(QStringLiteral("timelinewindowact/checked"), m_parts.pTimelineAct->isChecked());
    settingsFile.Save();
}

// Runs in two phases: everything doubtful about the file is collected first, and only a file
// without problems is applied. The docks and tool bars must already be children of the window and
// carry their object names, since the stored state refers to them by name.
void HDRWindowLayout::Restore()
{
    QMainWindow* window = m_parts.pWindow;
    CSettingsFile settingsFile(m_sUserDataPath + QStringLiteral("window.ini"));
    QSettings& settings = *settingsFile;
    // A stored layout that would not restore cleanly (it crashed or hung earlier starts, or gives a
    // window outside the screens) is discarded: the file is kept as "window.ini.bad" and a fresh one
    // starts from the factory layout and size.
    const QString path = m_sUserDataPath + QStringLiteral("window.ini");
    const QString restoring = path + QStringLiteral(".restoring");
    QStringList problems;
    // The marker is removed on every normal way out of this method, so finding it means that an
    // earlier run never got past the restore.
    if (QFileInfo::exists(restoring))
        problems << tr("der letzte Start endete beim Wiederherstellen des Layouts");
    if (settings.status() != QSettings::NoError)
        problems << tr("Datei nicht lesbar");
    const QByteArray geometry = settings.value(QStringLiteral("window/geometry")).toByteArray();
    const QByteArray state = settings.value(QStringLiteral("window/state")).toByteArray();
    // A missing key is no problem: on a first start, without a file, nothing is reported and
    // nothing is applied.
    if (settings.contains(QStringLiteral("window/geometry")))
    {
        const QString problem = GeometryProblem(geometry);
        if (!problem.isEmpty())
            problems << problem;
    }
    if (settings.contains(QStringLiteral("window/state")))
    {
        // Read through before Qt sees it: its restore trusts every number of the blob.
        QStringList docks, toolBars;
        // Only the window's own docks and bars take part in its state; a tool bar nested inside a
        // dock must not count as a known name.
        for (const QDockWidget* dock :
             window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
            docks << dock->objectName();
        for (const QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            toolBars << bar->objectName();
        const QString problem = WindowStateCheck::Problem(state, docks, toolBars);
        if (!problem.isEmpty())
            problems << problem;
    }
    if (!problems.isEmpty())
    {
        // The copy has to be taken before the settings are cleared and saved, as that replaces the
        // content it is meant to keep.
        const QString bad = SettingsFiles::KeepCopy(path);
        settings.clear();
        settingsFile.Save();
        // Without this the next start would find the marker again and discard the fresh file too.
        QFile::remove(restoring);
        const QString line =
            QStringLiteral("window.ini: %1; default layout used, the file kept as %2")
                .arg(problems.join(QStringLiteral("; ")), bad.isEmpty() ? QStringLiteral("-") : bad);
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
        SettingsFiles::AddStartupProblem(tr("Das gespeicherte Fensterlayout wurde verworfen (%1); das "
                                            "Standardlayout wird verwendet, die Datei "
                                            "liegt als %2 bei.")
                                             .arg(problems.join(QStringLiteral("; ")), bad));
        // Nothing of the file has been applied, and RestoreDefault is not called here: the window
        // keeps the layout it had on entry.
        return;
    }
    // Marked while the restore runs: a crash or hang inside it is known at the next start.
    SafeFiles::Write(restoring, QByteArray());
    // The geometry comes first, so that the docks are laid out in a window that already has its
    // stored size.
    if (!geometry.isEmpty())
        window->restoreGeometry(geometry);
    // A refusal by Qt is only printed; the sizes and switches below are still restored.
    if (!state.isEmpty() && !window->restoreState(state, 0))
        std::printf("window.ini: layout state not restored\n");
    // The marker covers just the two Qt calls above. A crash further down is not blamed on the
    // stored layout.
    QFile::remove(restoring);
    QSize size;
    if (ReadStoredSize(settings, QStringLiteral("presetsdock"), &size))
        m_parts.pPresetsDock->resize(size);
    if (settings.contains(QStringLiteral("infoact/checked")))
        m_parts.pShowInfoAct->setChecked(settings.value(QStringLiteral("infoact/checked")).toBool());
    if (ReadStoredSize(settings, QStringLiteral("infodock"), &size))
        m_parts.pInfoDock->resize(size);
    if (settings.contains(QStringLiteral("exifact/checked")))
        m_parts.pShowExifAct->setChecked(settings.value(QStringLiteral("exifact/checked")).toBool());
    // Save stores one value for the pair, so both actions are set from it and cannot start out of
    // step.
    if (settings.contains(QStringLiteral("histogramact/checked")))
    {
        const bool checked = settings.value(QStringLiteral("histogramact/checked")).toBool();
        m_parts.pShowHistogramAct->setChecked(checked);
        m_parts.pShowHistogramMenuAct->setChecked(checked);
    }
    if (settings.contains(QStringLiteral("framecoloract/checked")) &&
        settings.value(QStringLiteral("framecoloract/checked")).toBool() !=
            m_parts.pFrameColorAct->isChecked())
        m_parts.pFrameColorAct->toggle();
    if (m_parts.pPreview && settings.contains(QStringLiteral("imagepreview/additional/checked")))
        m_parts.pPreview->m_pAdditionalButton->setChecked(
            settings.value(QStringLiteral("imagepreview/additional/checked")).toBool());

    // Decided after the check state was read back, and it overrides the visibility restoreState
    // gave the dock: a stored check mark on a disabled action shows the start dock instead.
    m_parts.pInfoDock->setVisible(m_parts.pShowInfoAct->isEnabled() && m_parts.pShowInfoAct->isChecked());
    m_parts.pInfoDockStart->setVisible(!m_parts.pShowInfoAct->isEnabled());

    if (settings.contains(QStringLiteral("comparewindowact/checked")))
        m_parts.pCompareWindowAct->setChecked(
            settings.value(QStringLiteral("comparewindowact/checked")).toBool());
    if (settings.contains(QStringLiteral("timelinewindowact/checked")))
        m_parts.pTimelineAct->setChecked(
            settings.value(QStringLiteral("timelinewindowact/checked")).toBool());
}

// Must alternate with ShowInterface: a second call in a row would record the already hidden panels
// as the state to return to.
void HDRWindowLayout::HideInterface()
{
    QMainWindow* window = m_parts.pWindow;
    // Taken before the switch to full screen. For a maximized window this is the rectangle it has
    // when not maximized, so the flag below is needed as well.
    m_rectNormalGeometry = window->normalGeometry();
    m_bSavedWasMaximized = window->isMaximized();
    window->showFullScreen();
    if (m_parts.pPreview && !m_parts.pPreview->m_pFitButton->isChecked())
        m_parts.pPreview->m_pFitButton->toggle();
    // isHidden() reports only a widget's own hidden state, whereas isVisible() is also false when
    // a parent is not shown. The flags must be filled before the loop below hides the panels.
    m_bSavedExposureDockVisible = !m_parts.pExposureDock->isHidden();
    m_bSavedOperatorDockVisible = !m_parts.pOperatorDock->isHidden();
    m_bSavedPresetsDockVisible = !m_parts.pPresetsDock->isHidden();
    m_bSavedPostProcessingDockVisible = !m_parts.pPostProcessingDock->isHidden();
    m_bSavedHistogramDockVisible = !m_parts.pHistogramDock->isHidden();
    m_bSavedExifDockVisible = !m_parts.pExifDock->isHidden();
    m_bSavedInfoDockVisible = !m_parts.pInfoDock->isHidden();
    m_bSavedToolBarVisible = !m_parts.pToolBar->isHidden();
    m_bSavedTimelineDockVisible = !m_parts.pTimelineDock->isHidden();
    for (QWidget* panel :
         {static_cast<QWidget*>(m_parts.pExposureDock), static_cast<QWidget*>(m_parts.pOperatorDock),
          static_cast<QWidget*>(m_parts.pPresetsDock), static_cast<QWidget*>(m_parts.pPostProcessingDock),
          static_cast<QWidget*>(m_parts.pHistogramDock), static_cast<QWidget*>(m_parts.pExifDock),
          static_cast<QWidget*>(m_parts.pInfoDock), static_cast<QWidget*>(m_parts.pToolBar)})
        panel->hide();
}

// Relies on the values HideInterface stored. Before its first call the rectangle is empty and the
// flags are false, so the panels would all be hidden.
void HDRWindowLayout::ShowInterface()
{
    QMainWindow* window = m_parts.pWindow;
    window->setGeometry(m_rectNormalGeometry);
    if (m_bSavedWasMaximized)
        window->showMaximized();
    else
        window->showNormal();
    // click() acts like the user's press and emits clicked as well, which setChecked would not.
    // The zoom used before full screen is not stored.
    if (m_parts.pPreview)
        m_parts.pPreview->m_pActualSizeButton->click();
    m_parts.pExposureDock->setVisible(m_bSavedExposureDockVisible);
    m_parts.pOperatorDock->setVisible(m_bSavedOperatorDockVisible);
    m_parts.pPresetsDock->setVisible(m_bSavedPresetsDockVisible);
    m_parts.pPostProcessingDock->setVisible(m_bSavedPostProcessingDockVisible);
    m_parts.pHistogramDock->setVisible(m_bSavedHistogramDockVisible);
    m_parts.pExifDock->setVisible(m_bSavedExifDockVisible);
    m_parts.pInfoDock->setVisible(m_bSavedInfoDockVisible);
    m_parts.pToolBar->setVisible(m_bSavedToolBarVisible);
    m_parts.pTimelineDock->setVisible(m_bSavedTimelineDockVisible);
}
