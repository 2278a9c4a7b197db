// Shared pieces of the RAW development window tests: a fresh home per test, the main window built in
// it (which builds the RAW development window and loads rawdev.ini) or the RAW development window
// alone where the test needs neither the docks nor the main window's services, and small event helpers.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

#include "settings/CAppOptions.h"
#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/HDRMainWindow.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "host/IHostServices.h"
#include "MP_calc.h"

// Compares every field of two records; names the first that differs.
inline ::testing::AssertionResult SameSettings(const SRawDevSettings& a, const SRawDevSettings& b)
{
#define RAWDEV_FIELD(f)                                                                                      \
    if (!(a.f == b.f))                                                                                       \
        return ::testing::AssertionFailure() << #f << ": " << a.f << " != " << b.f;
    RAWDEV_FIELD(bDenoiseGroup)
    RAWDEV_FIELD(bOptimizeGroup)
    RAWDEV_FIELD(bWhiteBalanceGroup)
    RAWDEV_FIELD(bColorspaceGroup)
    RAWDEV_FIELD(bAlignmentGroup)
    RAWDEV_FIELD(bDenoiseDark)
    RAWDEV_FIELD(bDenoiseHotPixel)
    RAWDEV_FIELD(bOptimizeDarkGrey)
    RAWDEV_FIELD(bOptimizeLights)
    RAWDEV_FIELD(bAlignmentDisplacement)
    RAWDEV_FIELD(bAlignmentDetail)
    RAWDEV_FIELD(bAlignmentMicroDetails)
    RAWDEV_FIELD(fDenoiseSlider)
    RAWDEV_FIELD(iColorspaceIndex)
    RAWDEV_FIELD(fWhiteBalanceTemperature)
    RAWDEV_FIELD(iDenoiseQuality)
    RAWDEV_FIELD(iAlignQuality)
    RAWDEV_FIELD(dScalePercent)
    RAWDEV_FIELD(iScaleFilter)
    RAWDEV_FIELD(bAutoRotate)
    RAWDEV_FIELD(bAlignmentRotate)
    RAWDEV_FIELD(bAlignmentZoom)
    RAWDEV_FIELD(bAlignmentAutoCrop)
    RAWDEV_FIELD(iAlignmentInterpolation)
    RAWDEV_FIELD(bAlignmentGenetic)
    RAWDEV_FIELD(fAlignmentAccuracy)
    RAWDEV_FIELD(fAlignmentSearchRadius)
    RAWDEV_FIELD(bOptimizeExposure)
    RAWDEV_FIELD(bDeGhostGroup)
    RAWDEV_FIELD(bDeGhostLocal)
    RAWDEV_FIELD(iDeGhostLocalMethod)
    RAWDEV_FIELD(fDeGhostBlend)
    RAWDEV_FIELD(fDeGhostSharpness)
#undef RAWDEV_FIELD
    return ::testing::AssertionSuccess();
}

class RawDevTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        m_bPainterPanorama = AppOptions()->Get()->display.bPainterPanorama;
    }
    void TearDown() override
    {
        m_alone.reset();
        m_window.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetHomeFolder(m_previousHome);
        AppOptions()->SetDisplay([this](SAppOptions::SDisplay& d) { d.bPainterPanorama = m_bPainterPanorama; });
    }

    QString IniPath() const { return m_home.path() + QStringLiteral("/Lumivex Halvero Pro/rawdev.ini"); }

    // Writes rawdev.ini with these lines (no group) before the window is built.
    void WriteIni(const QStringList& lines)
    {
        QDir().mkpath(m_home.path() + QStringLiteral("/Lumivex Halvero Pro"));
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&f);
        out << "[General]\n";
        for (const QString& l : lines)
            out << l << "\n";
    }

    // Builds the main window; its RAW development window is the one under test.
    HDRRAWDevelopmentWindow* Build()
    {
        ::testing::internal::CaptureStdout();
        m_window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
        ::testing::internal::GetCapturedStdout();
        return m_window->m_pRAWDevelopmentWindow;
    }

    // The RAW development window alone, built as the main window builds it but without the main
    // window's thirty other tool windows: it reads rawdev.ini in its constructor and publishes its
    // record whatever its parent.
    HDRRAWDevelopmentWindow* BuildAlone()
    {
        m_alone.reset();
        ::testing::internal::CaptureStdout();
        m_alone = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
        ::testing::internal::GetCapturedStdout();
        return m_alone.get();
    }

    HDROperatorDockWidget* Dock() const { return m_window->m_pHDROperatorDock; }
    // How often the window's de-ghosting values were copied into the merge dock.
    static int DeGhostCopies(HDROperatorDockWidget* dock)
    {
        return int(dock->m_listHookCalls.count(QStringLiteral("SetDeGhostValuesFromRAWDevelopment")));
    }

    // Shows the window without blocking and makes it the active window, so clicks and keys reach it.
    void Show(HDRRAWDevelopmentWindow* w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // A click on a list row as the user makes it.
    static void ClickRow(QListWidget* list, int row)
    {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // A click on a check box's indicator (the box itself may be wider than its text).
    static void ClickBox(QWidget* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    }

    // Toggles a checkable group by its title's check box, from the keyboard (space).
    static void ToggleGroup(QGroupBox* g)
    {
        g->setFocus(Qt::TabFocusReason);
        QTest::keyClick(g, Qt::Key_Space);
    }

    QTemporaryDir m_home;
    QString m_previousHome;
    std::unique_ptr<HDRMainWindow> m_window;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_alone;
    bool m_bPainterPanorama = false;
};
