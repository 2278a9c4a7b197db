// The program's small sample bracket (160 x 106) for the tests that run the painter over a real
// result: written once per test program, in this process, as the sample writer writes it.
#pragma once

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "sample_bracket.h"

namespace painter_support
{
inline QStringList PainterSampleBracket()
{
    static QTemporaryDir folder;
    static QStringList files;
    if (files.isEmpty())
    {
        TestSupport::WriteSampleBracket(folder.path(), 160, 106);
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files, QDir::Name))
            files << folder.filePath(f);
    }
    return files;
}
} // namespace painter_support
