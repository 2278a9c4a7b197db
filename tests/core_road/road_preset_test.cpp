// halvero-road --preset: the preset runs over the merged street bracket and changes the written
// result; a preset naming an effect the engine does not run fails with the "Missing Effect" line.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
QString Street(const char* name)
{
    return QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png/%1.png").arg(QLatin1String(name));
}

int RunRoad(const QStringList& args, QString* out)
{
    QProcess p;
    p.start(QStringLiteral(HALVERO_ROAD_EXE), args);
    if (!p.waitForFinished(600000))
    {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    *out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString WritePreset(const QTemporaryDir& dir, const char* name, const char* kernel)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(
                "[General]\nDisplayName=Test\nCategory=user\n"
                "[Operator_000000]\nKernel=MP_calcPixelColorIntensity\nbActive=true\n"
                "Parameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=900\nParameter_0\\pfValues\\size=1\n"
                "[Operator_000001]\nKernel=") +
            kernel +
            "\nbActive=true\nParameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=700\n"
            "Parameter_0\\pfValues\\size=1\n");
    return path;
}
} // namespace

TEST(RoadPreset, PresetChangesTheResultAndUnknownEffectsFail)
{
    ASSERT_TRUE(QFile::exists(Street("DSC_0094"))) << Street("DSC_0094").toStdString();
    QTemporaryDir dir;
    const QStringList files{Street("DSC_0094"), Street("DSC_0098")};
    const QString plain = dir.filePath(QStringLiteral("plain.tiff"));
    const QString withPreset = dir.filePath(QStringLiteral("preset.tiff"));
    QString out;
    ASSERT_EQ(RunRoad(QStringList{QStringLiteral("-o"), plain} + files, &out), 0) << out.toStdString();
    const QString good = WritePreset(dir, "good.ini", "MP_calcPixelSharpen");
    ASSERT_EQ(RunRoad(QStringList{QStringLiteral("--preset"), good, QStringLiteral("-o"), withPreset} + files,
                      &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Post-processing preset")));
    QFile a(plain);
    QFile b(withPreset);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_NE(a.readAll(), b.readAll());

    const QString bad = WritePreset(dir, "bad.ini", "MP_calcPixelNoSuchEffect");
    const QString badOut = dir.filePath(QStringLiteral("bad.tiff"));
    EXPECT_NE(
        RunRoad(QStringList{QStringLiteral("--preset"), bad, QStringLiteral("-o"), badOut} + files, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Missing Effect: MP_calcPixelNoSuchEffect")))
        << out.toStdString();
    EXPECT_FALSE(QFile::exists(badOut));
    EXPECT_NE(
        RunRoad(QStringList{QStringLiteral("--preset"), dir.filePath(QStringLiteral("absent.ini"))} + files,
                &out),
        0);
}
