// Shared pieces of the writer tests: the marked 64 x 48 fixture, a recording host, the save options
// set on the document settings, and the readers that are not FreeImage (ImageMagick, exiftool, pfstools).
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"

namespace WriterTest
{
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The top-left 16 x 16 block (one JPEG colour block) is the mark; the rest is the background.
constexpr int kMarkSize = 16;
constexpr uint16_t kMark[3] = {0xFFFF, 0, 0x01FF};
constexpr uint16_t kBackground[3] = {0x01FF, 0xFFFF, 32768};

std::vector<uint16_t> Fixture(int width = kWidth, int height = kHeight);

class CRecordingHost : public CHeadlessHostServices
{
};

// Changes the save options of the document settings, which the writer reads.
template <typename F>
void ChangeFileFormat(F change)
{
    SFileFormatOptions options = DocumentSettings()->FileFormat();
    change(options);
    DocumentSettings()->SetFileFormat(options);
}

struct SRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};
SRun Run(const QString& program, const QStringList& args);

// Pixels as ImageMagick's convert reads them, scaled to 16 bits; empty when it cannot.
struct SPixels
{
    int width = 0, height = 0;
    std::vector<uint16_t> samples; // rows top first, RGB
    uint16_t at(int x, int y, int c) const { return samples[(static_cast<size_t>(y) * width + x) * 3 + c]; }
};
SPixels ReadWithMagick(const QString& path);
// Float pixels through pfsin | pfsoutpfm, turned into rows top first.
struct SFloatPixels
{
    int width = 0, height = 0;
    std::vector<float> samples;
    float at(int x, int y, int c) const { return samples[(static_cast<size_t>(y) * width + x) * 3 + c]; }
};
SFloatPixels ReadWithPfs(const QString& path);
// One exiftool value (-s3), "-" style names as "Group:Tag" allowed; with numbers (-n) when asked.
QString Exif(const QString& path, const QString& tag, bool numeric = false);
// identify -format.
QString Identify(const QString& path, const QString& format);

class CWriterTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    CRecordingHost m_host;
    std::vector<uint16_t> m_image;
};
} // namespace WriterTest
