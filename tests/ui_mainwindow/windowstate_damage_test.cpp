// A "window.ini" whose layout would not restore cleanly: the window starts with the factory layout
// and size, says why in the log and once in the status line, and keeps the file as "window.ini.bad"
// beside a fresh one.
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include <QToolBar>

#include "MP_calc.h"
#include "fresh_ini.h"
#include "mainwindow/HDRWindowStateCheck.h"
#include "mainwindow_support.h"
#include "settings/SettingsFiles.h"

namespace windowstate_damage_test
{
// A geometry blob as the widget writes it, with the given frame and normal rectangles.
QByteArray Geometry(const QRect& r)
{
    QByteArray blob;
    QDataStream s(&blob, QIODevice::WriteOnly);
    s << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << r << r << qint32(0) << quint8(0) << quint8(0)
      << qint32(800) << r;
    return blob;
}

QByteArray State(int bytes)
{
    QByteArray blob;
    QDataStream s(&blob, QIODevice::WriteOnly);
    s << qint32(0xff) << qint32(0);
    while (blob.size() < bytes)
        s << quint8(0xfc) << quint8(1) << qint32(1);
    return blob;
}

// A dock and tool-bar layout as the window writes it (one dock in one area, the main tool bar on top),
// with the numbers a damaged or hostile file may hold in their places.
struct SLayout
{
    qint32 iArea = 1;
    QString sDock = QStringLiteral("m_pExposureSeriesDock");
    qint32 iDockPos = 0;
    int iDepth = 0; // rows nested around the dock
    qint32 iToolBars = 1;
    qint32 iToolBarSize = -1;
};

QByteArray Layout(const SLayout& l)
{
    QByteArray blob;
    QDataStream s(&blob, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_5_0);
    s << qint32(0xff) << qint32(0) << quint8(0xfd) << qint32(1) << l.iArea << QSize(300, 600);
    for (int d = 0; d < l.iDepth; ++d)
        s << quint8(0xfc) << quint8(2) << qint32(1) << quint8(0xfc) << qint32(0) << qint32(300) << qint32(0)
          << qint32(0);
    s << quint8(0xfc) << quint8(2) << qint32(1) << quint8(0xfb) << l.sDock << quint8(1) << l.iDockPos
      << qint32(600) << qint32(100) << qint32(16777215);
    s << QSize(800, 600) << qint32(4) << qint32(4) << qint32(8) << qint32(8);
    s << quint8(0xfc) << qint32(1) << qint32(2) << l.iToolBars << QStringLiteral("toolBar") << quint8(1) << qint32(0)
      << l.iToolBarSize << quint32(0) << quint32(0);
    return blob;
}

class WindowStateDamage : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        MP_UI_Init("", 1);
    }
    QString WindowIni() const { return UserFolder() + QStringLiteral("window.ini"); }
};
} // namespace windowstate_damage_test

using namespace windowstate_damage_test;

TEST_F(WindowStateDamage, LayoutsThatWouldNotRestoreGiveTheFactoryLayout)
{
    QDir().mkpath(UserFolder());
    HDRMainWindow* reference = Build();
    const QSize factory = reference->size();
    m_window.reset();
    SettingsFiles::TakeStartupProblems();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    struct SCase
    {
        const char* name;
        QByteArray geometry;
        QByteArray state;
        bool restoring; // a start before ended inside the restore
        const char* logged;
    } cases[] = {
        {"60000 x 60000", Geometry(QRect(0, 0, 60000, 60000)), QByteArray(), false, "außerhalb der Bildschirme"},
        {"91 x 123", Geometry(QRect(10, 10, 91, 123)), QByteArray(), false, "unter 400 x 300"},
        {"far off every screen", Geometry(QRect(-90000, -90000, 600, 400)), QByteArray(), false, "außerhalb der Bildschirme"},
        {"deeply nested layout", QByteArray(), State(400000), false, "Layoutzustand mit"},
        {"not a layout", QByteArray(), QByteArray("\x00\x00\x00\x07junk", 8), false, "Layoutzustand nicht lesbar"},
        {"crashed restore before", QByteArray(), State(16), true, "letzte Start"},
        // Qt indexes its four dock areas with this number unchecked: the restore crashed.
        {"dock area 7", QByteArray(), Layout({7}), false, "Dockbereich 7"},
        {"dock area -200000", QByteArray(), Layout({-200000}), false, "Dockbereich -200000"},
        {"dock at a negative place", QByteArray(), Layout({1, "m_pExposureSeriesDock", -5000000}), false,
         "Dock bei -5000000"},
        {"dock nested nine rows deep", QByteArray(), Layout({1, "m_pExposureSeriesDock", 0, 9}), false, "verschachtelten"},
        {"a dock of another program", QByteArray(), Layout({1, "someone_elses_dock"}), false, "unbekanntes"},
        // The restore read two thousand million tool bars from the end of the blob: the window never showed.
        {"two thousand million tool bars", QByteArray(), Layout({1, "m_pExposureSeriesDock", 0, 0, 2000000000}),
         false, "Werkzeugleisten in einer Zeile"},
        {"tool bar a thousand million pixels long", QByteArray(),
         Layout({1, "m_pExposureSeriesDock", 0, 0, 1, 1000000000}), false, "Werkzeugleiste bei"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        QFile::remove(WindowIni());
        QFile::remove(WindowIni() + ".bad");
        {
            QSettings s(WindowIni(), QSettings::IniFormat);
            if (!c.geometry.isEmpty())
                s.setValue("window/geometry", c.geometry);
            if (!c.state.isEmpty())
                s.setValue("window/state", c.state);
            s.setValue("exifact/checked", true);
        }
        if (c.restoring)
        {
            QFile mark(WindowIni() + ".restoring");
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        }
        const QByteArray original = [&] {
            QFile f(WindowIni());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        HDRMainWindow* w = Build();
        const QString message = w->statusBar()->currentMessage();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.logged))) << message.toStdString();
        EXPECT_EQ(w->size(), factory);
        EXPECT_LE(w->width(), screen.width());
        // Nothing of the damaged file is taken, also not its plain keys.
        EXPECT_FALSE(w->showExifAct->isChecked());
        EXPECT_TRUE(message.contains("Fensterlayout")) << message.toStdString();
        QFile bad(WindowIni() + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), original);
        EXPECT_FALSE(QFile::exists(WindowIni() + ".restoring"));
        EXPECT_TRUE(FreshIniKeys(WindowIni()).isEmpty());
        m_window.reset();
    }

    // A sound layout restores, leaves no copy and no mark, and says nothing.
    QFile::remove(WindowIni());
    QFile::remove(WindowIni() + ".bad");
    {
        QSettings s(WindowIni(), QSettings::IniFormat);
        s.setValue("window/geometry", Geometry(QRect(20, 20, 500, 400)));
        s.setValue("exifact/checked", true);
    }
    HDRMainWindow* w = Build();
    EXPECT_TRUE(w->showExifAct->isChecked());
    EXPECT_FALSE(QFile::exists(WindowIni() + ".bad"));
    EXPECT_FALSE(QFile::exists(WindowIni() + ".restoring"));
    EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
}

// Every layout the window itself writes passes the check: docks floating, tabbed, nested, moved to
// other areas, tool bars moved and hidden.
TEST_F(WindowStateDamage, LayoutsTheWindowWritesPassTheCheck)
{
    HDRMainWindow* w = Build();
    QStringList docks, toolBars;
    for (const QDockWidget* dock : w->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        docks << dock->objectName();
    for (const QToolBar* bar : w->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        toolBars << bar->objectName();
    w->show();
    auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        QCoreApplication::processEvents();
        const QByteArray state = w->saveState(0);
        EXPECT_EQ(WindowStateCheck::Problem(state, docks, toolBars), QString());
        EXPECT_TRUE(w->restoreState(state, 0));
    };
    check("factory layout");
    auto dock = [w](const char* name) { return w->findChild<QDockWidget*>(QLatin1String(name)); };
    for (const char* name : {"m_pExposureSeriesDock", "m_pHDROperatorDock", "m_pPresetsDockWidget"})
        dock(name)->show();
    w->tabifyDockWidget(dock("m_pExposureSeriesDock"), dock("m_pPresetsDockWidget"));
    w->splitDockWidget(dock("m_pHDROperatorDock"), dock("m_pPostProcessingDockWidget"), Qt::Horizontal);
    check("tabbed and split docks");
    dock("m_pExifDock")->show();
    dock("m_pExifDock")->setFloating(true);
    dock("m_pExifDock")->move(-1200, 40);
    w->addDockWidget(Qt::TopDockWidgetArea, dock("m_pHistogramDock"));
    check("a floating dock on a screen to the left, a dock on top");
    w->addToolBar(Qt::LeftToolBarArea, w->toolBarImage);
    w->toolBar->hide();
    check("tool bars moved and hidden");
    w->close();
}
