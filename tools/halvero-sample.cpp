// Renders a synthetic bracket of one scene at -2, 0 and +2 EV: a bright sky with a sun and clouds,
// house fronts with bricks and windows, and a dark cobbled street in shadow, so that alignment and
// merging have edges, texture and a wide dynamic range to work on. The files carry EXIF exposure
// times (1/240, 1/60 and 1/15 s) and capture times one second apart. With --frames 7 the bracket
// runs from -3 to +3 EV in whole steps (1/500 .. 1/8 s).
//
// Usage: halvero-sample [--size WxH] [--tiff] [--frames 3|7] [--shift DX,DY] [--turn DEG] [--zoom PERCENT]
//        [--name PREFIX] FOLDER
#include <cmath>
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "lib/sample_writer.h"
#include "lib/tool_console.h"
#include "lib/tool_files.h"

namespace
{
using SampleWriter::SSettings;

const char* const kUsage =
    "Usage: halvero-sample [options] FOLDER\n"
    "Writes sample_ev-2, sample_ev+0 and sample_ev+2 (a synthetic bracket of one scene) into FOLDER.\n"
    "\n"
    "  --size WxH         image size in pixels (default 1024x680, each side 16..20000)\n"
    "  --tiff             16-bit TIFF files instead of JPEG (EXIF written with exiftool)\n"
    "  --frames 3|7       three frames at -2, 0, +2 EV (default) or seven at -3 .. +3 EV\n"
    "  --shift DX,DY      move the +2 EV frame by DX, DY pixels\n"
    "  --turn DEG         turn the +2 EV frame by DEG degrees about the centre\n"
    "  --zoom PERCENT     enlarge the +2 EV frame by PERCENT %\n"
    "  --name PREFIX      file names PREFIX_ev-2 ... instead of sample_ev-2 ... (letters, digits, _ -),\n"
    "                     so that several brackets can share a folder\n"
    "  -h, --help         this text\n";

int Fail(const char* format, const QString& what = QString())
{
    std::fprintf(stderr, "halvero-sample: ");
    std::fprintf(stderr, format, what.toLocal8Bit().constData());
    std::fprintf(stderr, "\n");
    return 1;
}

bool ParseFloat(const QString& text, float low, float high, float* value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v > high)
        return false;
    *value = static_cast<float>(v);
    return true;
}

// Returns 0 to go on, 1 for an error, 2 after the help text.
int ParseArguments(const QStringList& args, SSettings* s)
{
    for (int i = 1; i < args.size(); ++i)
    {
        const QString& a = args[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
        {
            std::printf("%s", kUsage);
            return 2;
        }
        if (a == QLatin1String("--tiff"))
        {
            s->bTiff = true;
            continue;
        }
        if (!a.startsWith(QLatin1Char('-')))
        {
            if (!s->strFolder.isEmpty())
                return Fail("one folder only, not also %s", a);
            s->strFolder = a;
            continue;
        }
        if (a != QLatin1String("--size") && a != QLatin1String("--shift") && a != QLatin1String("--turn") &&
            a != QLatin1String("--zoom") && a != QLatin1String("--frames") && a != QLatin1String("--name"))
            return Fail("unknown option %s (see --help)", a);
        if (i + 1 >= args.size())
            return Fail("%s needs a value", a);
        const QString v = args[++i];
        if (a == QLatin1String("--size"))
        {
            const QStringList p = v.split(QLatin1Char('x'));
            bool okw = false, okh = false;
            const int w = p.size() == 2 ? p[0].toInt(&okw) : 0, h = p.size() == 2 ? p[1].toInt(&okh) : 0;
            if (!okw || !okh || w < 16 || h < 16 || w > 20000 || h > 20000)
                return Fail("--size takes WxH with sides 16..20000, not %s", v);
            s->iWidth = w;
            s->iHeight = h;
        }
        else if (a == QLatin1String("--shift"))
        {
            const QStringList p = v.split(QLatin1Char(','));
            if (p.size() != 2 || !ParseFloat(p[0], -1000, 1000, &s->fShiftX) ||
                !ParseFloat(p[1], -1000, 1000, &s->fShiftY))
                return Fail("--shift takes DX,DY in pixels (-1000..1000), not %s", v);
        }
        else if (a == QLatin1String("--name"))
        {
            // A plain name: letters, digits, "_" and "-", so that the files stay in the folder.
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
            if (!plain.match(v).hasMatch())
                return Fail("--name takes 1..64 letters, digits, '_' or '-', not %s", v);
            s->strName = v;
        }
        else if (a == QLatin1String("--frames"))
        {
            if (v != QLatin1String("3") && v != QLatin1String("7"))
                return Fail("--frames takes 3 or 7, not %s", v);
            s->bSeven = v == QLatin1String("7");
        }
        else if (a == QLatin1String("--turn"))
        {
            if (!ParseFloat(v, -45, 45, &s->fTurn))
                return Fail("--turn takes degrees -45..45, not %s", v);
        }
        else if (!ParseFloat(v, -50, 100, &s->fZoom))
            return Fail("--zoom takes a percentage -50..100, not %s", v);
    }
    if (s->strFolder.isEmpty())
        return Fail("no output folder given (see --help)");
    // The folder and every file before anything is drawn: a file, FIFO or missing permission where the
    // folder should be, a folder, FIFO or link out of the folder where a file should be.
    QVector<ToolFiles::SOutput> outputs{
        {QStringLiteral("FOLDER"), s->strFolder, ToolFiles::EOutput::MadeFolder, QStringLiteral("into the folder "), QString()}};
    for (const QString& path : SampleWriter::Paths(*s))
        outputs.append({QStringLiteral("FOLDER"), path, ToolFiles::EOutput::FileMadeFolders, QString(), QString()});
    const QString refused = ToolFiles::OutputsRefusal(outputs, QStringList());
    if (!refused.isEmpty())
        return Fail("%s", refused);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ToolConsole::QuietImageLibraries();
    SSettings s;
    const int parsed = ParseArguments(QCoreApplication::arguments(), &s);
    if (parsed != 0)
        return parsed == 2 ? 0 : parsed;
    QVector<SampleWriter::SWritten> written;
    QString error;
    const bool ok = SampleWriter::Write(s, &written, &error);
    for (const SampleWriter::SWritten& w : written)
        std::printf("%s  (%+d EV, 1/%d s)\n", QFile::encodeName(w.strPath).constData(), w.iEv,
                    w.iTimeDenominator);
    if (!ok)
        return Fail("%s", error);
    return 0;
}
