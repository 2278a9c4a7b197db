// Starts the built editor as a child process in a fresh home and runtime folder, offscreen, ending its
// event loop shortly after the window shows.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "fresh_ini.h"
#include "started_language.h"

struct SRun
{
    int exitCode = -1;
    bool finished = false;
    QByteArray out;
    QByteArray err;
    qint64 elapsedMs = 0;
};

// Reads a running editor's output until a line with the text arrives (or the editor ends).
inline bool WaitForEditorOutput(QProcess* process, QByteArray* collected, const QByteArray& text, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!collected->contains(text) && timer.elapsed() < timeoutMs)
    {
        if (process->state() == QProcess::NotRunning)
        {
            *collected += process->readAllStandardOutput();
            break;
        }
        process->waitForReadyRead(100);
        *collected += process->readAllStandardOutput();
    }
    return collected->contains(text);
}

class EditorProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    QProcessEnvironment Environment(int quitAfterShowMs = 100) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QString::number(quitAfterShowMs));
        env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
        // PoCL's probe compiles its kernels under the sanitizers; a loaded machine needs more than 20 s.
        env.insert(QStringLiteral("HALVERO_TEST_PROBE_TIMEOUT_MS"), QStringLiteral("300000"));
        env.remove(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"));
        // The probe (seconds of processor time under the sanitizers) is left out, taken as no GPU;
        // WithProbe puts it back for the tests of the OpenCL branches.
        env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1"));
        // Without "language.ini" the editor takes the system's language; these tests read German texts,
        // whatever locale the machine running them has.
        started_language::SetLanguage(env, QStringLiteral("de_DE"));
        return env;
    }

    static QProcessEnvironment WithProbe(QProcessEnvironment env)
    {
        env.remove(QStringLiteral("HALVERO_TEST_NO_PROBE"));
        return env;
    }

    void Start(QProcess* process, const QStringList& arguments, const QProcessEnvironment& env,
               const QString& workingFolder = QString(),
               const QString& program = QStringLiteral(HALVERO_EDITOR_EXE))
    {
        process->setProcessEnvironment(env);
        if (!workingFolder.isEmpty())
            process->setWorkingDirectory(workingFolder);
        process->start(program, arguments);
    }

    SRun Run(const QStringList& arguments, const QProcessEnvironment& env,
             const QString& workingFolder = QString(),
             const QString& program = QStringLiteral(HALVERO_EDITOR_EXE))
    {
        SRun run;
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        Start(&process, arguments, env, workingFolder, program);
        // A hang is caught by the test program's own timeout; this wait only has to outlast a start
        // on a loaded two-core machine (the GPU branch builds and times every kernel on PoCL).
        run.finished = process.waitForFinished(600000);
        run.elapsedMs = timer.elapsed();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    QString UserFile(const QString& name) const
    {
        return m_home.path() + QStringLiteral("/Lumivex Halvero Pro/") + name;
    }
    QString VersionIni() const
    {
        return m_home.path() + QStringLiteral("/Halvero Series/Lumivex Halvero Pro.ini");
    }

    static QVariant Value(const QString& file, const QString& key) { return FreshIniValue(file, key); }
    static QStringList Lines(const QByteArray& text)
    {
        QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        return lines;
    }
    QStringList LogLines() const
    {
        QFile file(UserFile(QStringLiteral("startup.log")));
        return file.open(QIODevice::ReadOnly) ? Lines(file.readAll()) : QStringList();
    }

    // Each expected line (exact; a prefix when it ends with "*", an ending when it starts with "*")
    // appears after the one before.
    static ::testing::AssertionResult InOrder(const QStringList& lines, const QStringList& expected)
    {
        int at = 0;
        for (const QString& want : expected)
        {
            const bool prefix = want.size() > 1 && want.endsWith(QLatin1Char('*'));
            const bool ending = !prefix && want.size() > 1 && want.startsWith(QLatin1Char('*'));
            const QString stem = prefix ? want.left(want.size() - 1) : ending ? want.mid(1) : want;
            bool found = false;
            while (at < lines.size() && !found)
            {
                found = prefix   ? lines[at].startsWith(stem)
                        : ending ? lines[at].endsWith(stem)
                                 : lines[at] == stem;
                if (want == QLatin1String("*"))
                    found = true;
                ++at;
            }
            if (!found)
                return ::testing::AssertionFailure()
                       << "missing in order: \"" << want.toStdString() << "\"\n--- lines:\n"
                       << lines.join(QLatin1Char('\n')).toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // Exit code of the OpenCL probe with or without PoCL's CPU device standing in for the GPU.
    static int ProbeCode(bool cpuAsGpu)
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (cpuAsGpu)
            env.insert(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"), QStringLiteral("1"));
        else
            env.remove(QStringLiteral("HALVERO_TEST_CPU_AS_GPU"));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(HALVERO_CLCHECK_EXE), QStringList());
        if (!probe.waitForFinished(300000))
            return -1;
        return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
};
