// Starting the road's programs (and the readers the tests compare with) as child processes.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "sample_bracket.h"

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

using TestSupport::WriteSampleBracket;
} // namespace RoadTest
