// The built editor started on the street bracket with the compare and EXIF docks checked in its
// window memory: the compare dock shows the split view, the EXIF dock the master's metadata.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>

#include <gtest/gtest.h>

#include "../ui_app/editor_process.h"

namespace started_compare_test
{
QColor Mean(const QImage& image, const QRect& r)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
        {
            const QRgb c = image.pixel(x, y);
            sum[0] += qRed(c);
            sum[1] += qGreen(c);
            sum[2] += qBlue(c);
            ++n;
        }
    return n ? QColor(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)) : QColor();
}
} // namespace started_compare_test

using namespace started_compare_test;

using StartedCompare = EditorProcessTest;

TEST_F(StartedCompare, SplitViewAndExifRowsOfTheBracket)
{
    {
        QSettings ini(UserFile(QStringLiteral("window.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("exifact/checked"), true);
        ini.setValue(QStringLiteral("comparewindowact/checked"), true);
    }
    const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_compare-grabs");
    QDir().mkpath(grabs);
    const QString path = grabs + QStringLiteral("/started.png");
    for (const char* name : {"started.png", "started.compare_window.png", "started.m_pExifDock.png"})
        QFile::remove(grabs + QLatin1Char('/') + QString::fromLatin1(name));
    QProcessEnvironment env = Environment(300);
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), path);
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), m_runtime.path());
    const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
    const SRun run = Run({dir + QStringLiteral("DSC_0092.jpg"), dir + QStringLiteral("DSC_0096.jpg"),
                          dir + QStringLiteral("DSC_0100.jpg")},
                         env);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QImage compare(grabs + QStringLiteral("/started.compare_window.png"));
    ASSERT_FALSE(compare.isNull()) << "the compare dock is shown";
    // The picture's halves: the master exposure left of the centred line, the merged image right.
    const QRect area(compare.width() / 8, compare.height() / 4, compare.width() * 3 / 4,
                     compare.height() / 2);
    const QColor left = Mean(compare, QRect(area.left(), area.top(), area.width() / 2 - 8, area.height()));
    const QColor right =
        Mean(compare, QRect(area.center().x() + 8, area.top(), area.width() / 2 - 8, area.height()));
    EXPECT_GT(std::abs(left.red() - right.red()) + std::abs(left.green() - right.green()) +
                  std::abs(left.blue() - right.blue()),
              12)
        << left.name().toStdString() << " " << right.name().toStdString();

    const QImage exif(grabs + QStringLiteral("/started.m_pExifDock.png"));
    ASSERT_FALSE(exif.isNull()) << "the EXIF dock is shown";
    // The title names the master's file after the dock's title in the program's language.
    EXPECT_TRUE(exif.text(QStringLiteral("Title")).endsWith(QStringLiteral(": DSC_0092.jpg")))
        << exif.text(QStringLiteral("Title")).toStdString();
    EXPECT_GT(exif.height(), 237);
}
