// The bracket of the sample writer (see sample_writer.h): a bright sky with a sun and clouds, house
// fronts with bricks and windows, and a dark cobbled street in shadow, so that alignment and merging
// have edges, texture and a wide dynamic range to work on. The files carry EXIF exposure times
// (1/240, 1/60 and 1/15 s) and capture times one second apart; seven frames run from -3 to +3 EV in
// whole steps (1/500 .. 1/8 s).
#include "sample_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <FreeImage.h>

#include "io/CResultWriter.h"
#include "lib/tool_files.h"
#include "runtime/MP_files.h"
#include "sample_scene.h"

namespace SampleWriter
{
namespace
{
using SampleScene::Scene;
using SampleScene::SRgb;

struct SFrame
{
    int ev;
    const char* suffix;
    int timeDenominator; // exposure time 1/denominator s
};
const SFrame kFrames[] = {{-2, "ev-2", 240}, {0, "ev+0", 60}, {2, "ev+2", 15}};
const SFrame kSevenFrames[] = {{-3, "ev-3", 500}, {-2, "ev-2", 240}, {-1, "ev-1", 125}, {0, "ev+0", 60},
                               {1, "ev+1", 30},   {2, "ev+2", 15},   {3, "ev+3", 8}};

// Runs row(y) for every y in 0 .. rows - 1 on the processor threads, each row on one thread. Plain
// threads, joined: the rows' writes are ordered before the return in a way every tool sees (the
// ThreadSanitizer build cannot see the order QtConcurrent's pool gives through Qt's futexes).
template <typename Row> void ForEachRow(int rows, Row row)
{
    const int threads =
        std::max(1, std::min(rows, static_cast<int>(std::thread::hardware_concurrency())));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int y = next.fetch_add(1); y < rows; y = next.fetch_add(1))
                row(y);
        });
    for (std::thread& t : pool)
        t.join();
}

// Linear radiance of every pixel (2 x 2 samples), the frame moved as the settings say.
std::vector<SRgb> Render(const SSettings& s, bool moved)
{
    const int w = s.iWidth, h = s.iHeight;
    std::vector<SRgb> out(static_cast<size_t>(w) * h);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const float cx = 0.5f * w, cy = 0.5f * h;
    const float a = moved ? -s.fTurn * 3.14159265f / 180.0f : 0.0f;
    const float scale = moved ? 1.0f / (1.0f + s.fZoom / 100.0f) : 1.0f;
    const float ca = std::cos(a) * scale, sa = std::sin(a) * scale;
    const float dx = moved ? s.fShiftX : 0.0f, dy = moved ? s.fShiftY : 0.0f;
    ForEachRow(h, [&](int y) {
        for (int x = 0; x < w; ++x)
        {
            SRgb sum = {0, 0, 0};
            for (int j = 0; j < 4; ++j)
            {
                // The frame point p shows the scene point c + R(-a) (p - d - c) / zoom.
                const float px = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(j & 1) - dx - cx;
                const float py = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(j >> 1) - dy - cy;
                const float qx = cx + ca * px - sa * py, qy = cy + sa * px + ca * py;
                const SRgb c = Scene(qx / static_cast<float>(h) + s.fStreet, qy / static_cast<float>(h), aspect);
                sum.r += c.r;
                sum.g += c.g;
                sum.b += c.b;
            }
            out[static_cast<size_t>(y) * w + x] = {sum.r * 0.25f, sum.g * 0.25f, sum.b * 0.25f};
        }
    });
    return out;
}

// The camera: exposure by 2^ev, clipping, the settings' response.
FIBITMAP* Expose(const std::vector<SRgb>& radiance, const SSettings& s, int ev)
{
    const int w = s.iWidth, h = s.iHeight;
    FIBITMAP* bm = s.bTiff ? FreeImage_AllocateT(FIT_RGB16, w, h) : FreeImage_Allocate(w, h, 24);
    if (!bm)
        return nullptr;
    const float gain = 0.35f * std::ldexp(1.0f, ev);
    const SSettings::EResponse curve = s.eResponse;
    auto srgb = [](float l)
    { return l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f; };
    auto response = [gain, curve, srgb](float v)
    {
        const float l = std::max(0.0f, v * gain);
        switch (curve)
        {
        case SSettings::EResponse::Srgb:
            return srgb(std::min(1.0f, l));
        case SSettings::EResponse::Filmic:
            return srgb(std::min(1.0f, l * (1.0f + l / 4.0f) / (1.0f + l)));
        default:
            return std::pow(std::min(1.0f, l), 1.0f / 2.2f);
        }
    };
    ForEachRow(h, [&](int y) {
        BYTE* line = FreeImage_GetScanLine(bm, h - 1 - y);
        const SRgb* src = radiance.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x)
        {
            const float r = response(src[x].r), g = response(src[x].g), b = response(src[x].b);
            if (s.bTiff)
            {
                FIRGB16* p = reinterpret_cast<FIRGB16*>(line) + x;
                p->red = static_cast<WORD>(r * 65535.0f + 0.5f);
                p->green = static_cast<WORD>(g * 65535.0f + 0.5f);
                p->blue = static_cast<WORD>(b * 65535.0f + 0.5f);
            }
            else
            {
                BYTE* p = line + 3 * x;
                p[FI_RGBA_RED] = static_cast<BYTE>(r * 255.0f + 0.5f);
                p[FI_RGBA_GREEN] = static_cast<BYTE>(g * 255.0f + 0.5f);
                p[FI_RGBA_BLUE] = static_cast<BYTE>(b * 255.0f + 0.5f);
            }
        }
    });
    return bm;
}

// A little-endian EXIF block ("Exif\0\0" and a TIFF structure): IFD0 with the capture time and the
// pointer to the EXIF IFD, which holds exposure time, f-number, ISO and the original capture time.
QByteArray ExifBlock(int timeDenominator, const QByteArray& dateTime)
{
    QByteArray tiff;
    auto u16 = [&tiff](int at, uint16_t v) {
        tiff[at] = static_cast<char>(v & 0xff);
        tiff[at + 1] = static_cast<char>(v >> 8);
    };
    auto u32 = [&tiff](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tiff[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const int ifd0 = 8, ifd0Entries = 2;
    const int exif = ifd0 + 2 + 12 * ifd0Entries + 4, exifEntries = 4;
    const int data = exif + 2 + 12 * exifEntries + 4;
    const int dateAt = data, dateOrigAt = data + 20, timeAt = data + 40, fnumberAt = data + 48;
    tiff.fill('\0', fnumberAt + 8);
    tiff[0] = 'I';
    tiff[1] = 'I';
    u16(2, 42);
    u32(4, ifd0);
    auto entry = [&](int at, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        u16(at, tag);
        u16(at + 2, type);
        u32(at + 4, count);
        u32(at + 8, value);
    };
    u16(ifd0, ifd0Entries);
    entry(ifd0 + 2, 0x0132, 2, 20, dateAt);  // DateTime
    entry(ifd0 + 14, 0x8769, 4, 1, exif);    // ExifIFDPointer
    u32(ifd0 + 2 + 12 * ifd0Entries, 0);     // no next IFD
    u16(exif, exifEntries);
    entry(exif + 2, 0x829A, 5, 1, timeAt);      // ExposureTime
    entry(exif + 14, 0x829D, 5, 1, fnumberAt);  // FNumber
    entry(exif + 26, 0x8827, 3, 1, 100);        // ISOSpeedRatings (short, in place)
    entry(exif + 38, 0x9003, 2, 20, dateOrigAt); // DateTimeOriginal
    u32(exif + 2 + 12 * exifEntries, 0);
    for (int i = 0; i < 19 && i < dateTime.size(); ++i)
    {
        tiff[dateAt + i] = dateTime[i];
        tiff[dateOrigAt + i] = dateTime[i];
    }
    u32(timeAt, 1);
    u32(timeAt + 4, static_cast<uint32_t>(timeDenominator));
    u32(fnumberAt, 8);
    u32(fnumberAt + 4, 1);
    return QByteArray("Exif\0\0", 6) + tiff;
}

bool AttachExif(FIBITMAP* bm, const QByteArray& block)
{
    FITAG* tag = FreeImage_CreateTag();
    if (!tag)
        return false;
    FreeImage_SetTagKey(tag, "ExifRaw");
    FreeImage_SetTagID(tag, 0);
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagCount(tag, static_cast<DWORD>(block.size()));
    FreeImage_SetTagLength(tag, static_cast<DWORD>(block.size()));
    FreeImage_SetTagValue(tag, block.constData());
    const bool ok = FreeImage_SetMetadata(FIMD_EXIF_RAW, bm, "ExifRaw", tag) != 0;
    FreeImage_DeleteTag(tag);
    return ok;
}

// The first line of exiftool's own output that says something, or empty.
QString FirstMeaningfulLine(const QByteArray& output)
{
    for (const QByteArray& line : output.split('\n'))
    {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// FreeImage writes no EXIF into TIFF files: exiftool writes the file with the tags added as a new
// file, tagged, which it never lets replace anything (-o refuses a name that is taken). Arguments, no
// shell. Empty when it did, else why not in words for the terminal: exiftool missing, or failed with
// its own message (the temporaries it was handed named as the file they stand for).
QString TagTiff(const QByteArray& file, const QByteArray& tagged, const QString& shown, int timeDenominator,
                const QByteArray& dateTime)
{
    QProcess p;
    p.start(QStringLiteral("exiftool"),
            {QStringLiteral("-q"), QStringLiteral("-ExposureTime=1/%1").arg(timeDenominator),
             QStringLiteral("-FNumber=8"), QStringLiteral("-ISO=100"),
             QStringLiteral("-DateTimeOriginal=") + QString::fromLatin1(dateTime),
             QStringLiteral("-ModifyDate=") + QString::fromLatin1(dateTime), QStringLiteral("-o"),
             QFile::decodeName(tagged), QStringLiteral("--"), QFile::decodeName(file)});
    if (!p.waitForStarted(120000))
    {
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            return QStringLiteral(
                "exiftool is missing (not found on PATH; --tiff writes the EXIF tags with it)");
        return QStringLiteral("exiftool could not be started: ") + p.errorString();
    }
    if (!p.waitForFinished(120000))
    {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("exiftool did not finish within two minutes");
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    QString said = FirstMeaningfulLine(p.readAllStandardError());
    if (said.isEmpty())
        said = FirstMeaningfulLine(p.readAllStandardOutput());
    said.replace(QFile::decodeName(tagged), shown).replace(QFile::decodeName(file), shown);
    const QString how = p.exitStatus() == QProcess::NormalExit
                            ? QStringLiteral("exiftool failed (exit status %1)").arg(p.exitCode())
                            : QStringLiteral("exiftool failed (ended by a signal)");
    return said.isEmpty() ? how : QStringLiteral("exiftool failed: ") + said;
}

MP::SFileCheck Failure(int error)
{
    return MP::SFileCheck{MP::EFileCheck::Failed, error, 0};
}

// A fresh temporary beside the file (MP::ReserveTemporary); empty with *problem saying why.
std::string Reserve(const QByteArray& name, QString* problem)
{
    MP::SFileCheck check;
    const std::string temporary = MP::ReserveTemporary(name.constData(), &check);
    if (temporary.empty())
        *problem = ToolFiles::Reason(check.Ok() ? Failure(EIO) : check);
    return temporary;
}

// The written TIFF with its tags, as exiftool's new file under a second fresh name beside the file
// (freed for it); *temporary then names that one, the untagged file gone (empty on failure). Empty,
// or why the tags could not be written.
QString TagIntoNewTemporary(const QString& path, std::string* temporary, int timeDenominator,
                            const QByteArray& dateTime)
{
    const QByteArray name = QFile::encodeName(path);
    QString problem;
    const std::string tagged = Reserve(name, &problem);
    if (!tagged.empty())
    {
        MP::RemoveTemporary(tagged.c_str());
        problem = TagTiff(QByteArray::fromStdString(*temporary), QByteArray::fromStdString(tagged), path,
                          timeDenominator, dateTime);
        if (!problem.isEmpty())
            MP::RemoveTemporary(tagged.c_str());
    }
    MP::RemoveTemporary(temporary->c_str());
    *temporary = problem.isEmpty() ? tagged : std::string();
    return problem;
}

// Writes one frame as the path's new content, as the road writes its results: into a fresh temporary
// beside it, which then takes the name. A kill leaves the old file whole (and its temporary, which the
// next write into the folder removes); a hard or symbolic link at the name is replaced, never written
// through. Empty, or why the file was not written.
QString WriteFrame(FIBITMAP* bm, FREE_IMAGE_FORMAT fif, int flags, const QString& path, bool tagTiff,
                   int timeDenominator, const QByteArray& dateTime)
{
    const QByteArray name = QFile::encodeName(path);
    QString problem;
    std::string temporary = Reserve(name, &problem);
    if (temporary.empty())
        return problem;
    problem = ToolFiles::Reason(
        CResultWriter::SaveIntoTemporary(fif, bm, QByteArray::fromStdString(temporary), flags));
    if (problem.isEmpty() && tagTiff)
        problem = TagIntoNewTemporary(path, &temporary, timeDenominator, dateTime);
    if (!problem.isEmpty())
    {
        if (!temporary.empty())
            MP::RemoveTemporary(temporary.c_str());
        return problem;
    }
    return ToolFiles::Reason(MP::ReplaceWithTemporary(name.constData(), temporary.c_str()));
}

const SFrame* FirstFrame(const SSettings& s)
{
    return s.bSeven ? kSevenFrames : kFrames;
}

const SFrame* EndFrame(const SSettings& s)
{
    return s.bSeven ? std::end(kSevenFrames) : std::end(kFrames);
}

QString PathOf(const SSettings& s, const SFrame& f)
{
    return QDir(s.strFolder).filePath(QStringLiteral("%1_%2.%3").arg(s.strName, QLatin1String(f.suffix),
                                                                         s.bTiff  ? QStringLiteral("tif")
                                                                         : s.bPng ? QStringLiteral("png")
                                                                                  : QStringLiteral("jpg")));
}
} // namespace

QStringList Paths(const SSettings& s)
{
    QStringList paths;
    for (const SFrame* it = FirstFrame(s); it != EndFrame(s); ++it)
        paths << PathOf(s, *it);
    return paths;
}

bool Write(const SSettings& s, QVector<SWritten>* written, QString* error)
{
    const auto fail = [error](const QString& what)
    {
        if (error)
            *error = what;
        return false;
    };
    errno = 0;
    if (!QDir().mkpath(s.strFolder))
    {
        const int error = errno;
        return fail(QStringLiteral("cannot create the folder ") + s.strFolder +
                    (error != 0 ? QStringLiteral(": ") + ToolFiles::Reason(Failure(error)) : QString()));
    }

    const std::vector<SRgb> still = Render(s, false);
    const bool moves = s.fShiftX != 0.0f || s.fShiftY != 0.0f || s.fTurn != 0.0f || s.fZoom != 0.0f;
    const std::vector<SRgb> moved = moves ? Render(s, true) : std::vector<SRgb>();
    int second = 0;
    const SFrame* const first = FirstFrame(s);
    const SFrame* const last = EndFrame(s);
    for (const SFrame* it = first; it != last; ++it)
    {
        const SFrame& f = *it;
        FIBITMAP* bm = Expose(f.ev == 2 && moves ? moved : still, s, f.ev);
        if (!bm)
            return fail(QStringLiteral("out of memory for ") + QString::fromLatin1(f.suffix));
        const QByteArray dateTime =
            s.bCaptureTimes ? QByteArray("2026:06:21 12:00:0") + QByteArray::number(second++) : QByteArray();
        const QString path = PathOf(s, f);
        QString problem;
        if (s.bTiff)
            problem = WriteFrame(bm, FIF_TIFF, TIFF_DEFAULT, path, true, f.timeDenominator, dateTime);
        else if (s.bPng)
            problem = WriteFrame(bm, FIF_PNG, PNG_DEFAULT, path, false, 0, QByteArray());
        else if (AttachExif(bm, ExifBlock(f.timeDenominator, dateTime)))
            problem = WriteFrame(bm, FIF_JPEG, JPEG_QUALITYSUPERB, path, false, 0, QByteArray());
        else
            problem = ToolFiles::Reason(Failure(ENOMEM));
        FreeImage_Unload(bm);
        if (!problem.isEmpty())
            return fail(QStringLiteral("cannot write %1: %2").arg(path, problem));
        if (written)
            written->append({path, f.ev, f.timeDenominator});
    }
    return true;
}
} // namespace SampleWriter
