// A "window.ini" whose layout would not restore cleanly: the window starts with the factory layout
// and size, says why in the log and once in the status line, and keeps the file as "window.ini.bad"
// beside a fresh one.
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>

#include "MP_calc.h"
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
        EXPECT_TRUE(QSettings(WindowIni(), QSettings::IniFormat).allKeys().isEmpty());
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
