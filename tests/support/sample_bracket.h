// The sample writer's bracket for tests that need a bracket, not the program: NAME_ev-2, NAME_ev+0 and
// NAME_ev+2 (JPEG) of the given size in the folder, written in this process as halvero-sample writes it.
// For programs linked with the tools' library.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "lib/sample_writer.h"

namespace TestSupport
{
inline void WriteSampleBracket(const QString& folder, int width, int height,
                               const QString& name = QStringLiteral("sample"))
{
    SampleWriter::SSettings s;
    s.iWidth = width;
    s.iHeight = height;
    s.strName = name;
    s.strFolder = folder;
    QString error;
    ASSERT_TRUE(SampleWriter::Write(s, nullptr, &error)) << error.toStdString();
}

// The program's small sample bracket (160 x 106), written once per test program: its three files by name.
inline QStringList SmallSampleBracket()
{
    static QTemporaryDir folder;
    static QStringList files;
    if (files.isEmpty())
    {
        WriteSampleBracket(folder.path(), 160, 106);
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files, QDir::Name))
            files << folder.filePath(f);
    }
    return files;
}

// One bracket of the sample scene large enough for a batch row (512 x 500; each side at least 500),
// written once per test program: its three files, darkest first.
inline QStringList BatchSampleBracket()
{
    static QTemporaryDir folder;
    static QStringList files;
    if (files.isEmpty())
    {
        WriteSampleBracket(folder.path(), 512, 500);
        for (const char* n : {"sample_ev-2.jpg", "sample_ev+0.jpg", "sample_ev+2.jpg"})
            files << folder.filePath(QString::fromLatin1(n));
    }
    return files;
}
} // namespace TestSupport
