// Starting the road's programs (and the readers the tests compare with) as child processes.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "lib/sample_writer.h"

namespace RoadTest
{
struct SRun
{
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// Waits up to ten minutes; a child that does not end by then is killed and reads as exit code -1.
inline SRun Run(const QString& program, const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment())
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    SRun r;
    r.finished = p.waitForFinished(600000);
    if (!r.finished)
    {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The sample writer's bracket (sample_ev-2, sample_ev+0 and sample_ev+2, JPEG) of the given size in
// the folder, written in this process as halvero-sample writes it: for the tests that need a bracket,
// not the program.
inline void WriteSampleBracket(const QString& folder, int width, int height)
{
    SampleWriter::SSettings s;
    s.iWidth = width;
    s.iHeight = height;
    s.strFolder = folder;
    QString error;
    ASSERT_TRUE(SampleWriter::Write(s, nullptr, &error)) << error.toStdString();
}
} // namespace RoadTest
