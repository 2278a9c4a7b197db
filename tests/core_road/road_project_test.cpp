// The road writes the merged series as a project that the project checks accept.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "project/CProjectFile.h"
#include "road_support.h"

TEST(RoadProject, WritesAProjectThatOpens)
{
    QTemporaryDir dir;
    const QString bracket = dir.filePath("bracket");
    QDir().mkpath(bracket);
    // A fatal failure inside the helper returns from the helper alone; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(RoadTest::WriteSampleBracket(bracket, 160, 106));
    QStringList args{"--project", dir.filePath("Road.lumivexProject")};
    for (const QString& f : QDir(bracket).entryList(QDir::Files, QDir::Name))
        args << QDir(bracket).filePath(f);
    const RoadTest::SRun run = RoadTest::Run(QStringLiteral(HALVERO_ROAD_EXE), args);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Saving the project")));

    const CProjectFile::SCheck check = CProjectFile::Check(dir.filePath("Road.lumivexProject"));
    EXPECT_EQ(check.eResult, CProjectFile::ECheck::Ok) << check.strProblem.toStdString();
    EXPECT_EQ(check.iVersion, 300);
    // The format is given explicitly because the project's extension does not tell QSettings that
    // the file is INI text.
    QSettings s(dir.filePath("Road.lumivexProject"), QSettings::IniFormat);
    // One entry for each of the three frames of the sample bracket.
    EXPECT_EQ(s.value("ExposureSeries/Size").toInt(), 3);

    // A name without the extension is refused before anything runs.
    const RoadTest::SRun bad = RoadTest::Run(QStringLiteral(HALVERO_ROAD_EXE),
                                             {"--project", dir.filePath("Road.txt"), args.last()});
    // args.last() is a frame that exists, so the project's name is the one thing wrong with this
    // command line.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--project takes a name ending in .lumivexProject")));
}
