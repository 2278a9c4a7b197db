// Starting the road's programs (and the readers the tests compare with) as child processes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A child started with its arguments as raw bytes (names need not be UTF-8): its exit code (-1 when
// killed or not ended), its peak resident memory and what it wrote.
struct SRawRun
{
    bool finished = false;
    int exitCode = -1;
    long peakKilobytes = 0;
    QString out;
    QString err;
};

// Runs program with args; its output goes through files in folder. Killed after `seconds`. With
// fileSizeLimit > 0 no file the child writes may grow beyond that many bytes (a write past it fails
// as on a full disk; the signal such a write raises is ignored). environment ("NAME=VALUE") takes the
// place of the test's own variables of those names.
inline SRawRun RunRaw(const QByteArray& program, const std::vector<QByteArray>& args, const QString& folder,
                      int seconds = 30, rlim_t fileSizeLimit = 0,
                      const std::vector<QByteArray>& environment = {})
{
    const QByteArray outPath = QFile::encodeName(folder + QStringLiteral("/child.out"));
    const QByteArray errPath = QFile::encodeName(folder + QStringLiteral("/child.err"));
    std::vector<QByteArray> storage{program};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child's own home and runtime folder: the test's folder.
    const QByteArray home = QFile::encodeName(folder);
    std::vector<QByteArray> variables{"HOME=" + home, "XDG_RUNTIME_DIR=" + home};
    variables.insert(variables.end(), environment.begin(), environment.end());
    const auto given = [&variables](const char* e)
    {
        for (const QByteArray& v : variables)
            if (std::strncmp(e, v.constData(), static_cast<size_t>(v.indexOf('=') + 1)) == 0)
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!given(*e))
            variables.emplace_back(*e);
    std::vector<char*> envp;
    for (QByteArray& e : variables)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    SRawRun r;
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int out = open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        if (fileSizeLimit > 0)
        {
            signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0)
        return r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    struct rusage usage;
    for (;;)
    {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
        {
            r.finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.exitCode = r.finished && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.peakKilobytes = usage.ru_maxrss;
    const auto readAll = [](const QByteArray& path)
    {
        QFile f(QFile::decodeName(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    r.out = QString::fromUtf8(readAll(outPath));
    r.err = QString::fromUtf8(readAll(errPath));
    return r;
}

// An exiftool of the test's own, a shell script with the given body, in folder/bin: the folder to put
// on a child's PATH before the real one.
inline QString FakeExiftool(const QString& folder, const QByteArray& body)
{
    const QString bin = folder + QStringLiteral("/bin");
    EXPECT_TRUE(QDir().mkpath(bin));
    const QString tool = bin + QStringLiteral("/exiftool");
    const QByteArray script = "#!/bin/sh\n" + body;
    QFile f(tool);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(script) == script.size())
        << tool.toStdString();
    f.close();
    EXPECT_EQ(0, ::chmod(QFile::encodeName(tool).constData(), 0755));
    return bin;
}

// Arguments as the bytes a program is handed (names need not be UTF-8).
inline std::vector<QByteArray> ArgBytes(const QStringList& args)
{
    std::vector<QByteArray> bytes;
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    return bytes;
}

using TestSupport::WriteSampleBracket;
} // namespace RoadTest
