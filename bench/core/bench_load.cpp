// The load steps of a bracket as the editor runs them with the RAW development window's defaults
// (luminance noise reduction and alignment on): decoding, preparation with the development, the
// after-load steps, up to the start of the merge. One process per load, so that every load pays for
// its fresh pages as the editor's first load does.
//
//   bench_load [--rounds N] [--cpus LIST] [--program PATH]... [--size WxH] [--frames N]
//   bench_load --child FILE...
//
// The first form writes the sample bracket with halvero-sample on first use (default 3000x2000, 7
// frames) and runs each --program (default: this one) as `PROGRAM --child FILES` in turn, pinned to
// LIST by taskset, N rounds (default 5); every run prints its load steps, its processor time (user and
// system, the system time being mostly the clearing of fresh pages) up to the merge, and the 1-minute
// load average before it; at the end the medians and, with two programs, the ratios second / first
// round by round. The second form is one load: it prints "load-steps MS user MS system MS frames N
// samples MD5" (MD5 over the exposures' samples after the load steps, to compare builds) and stops the
// merge as soon as it starts. Not run by CI; the machine's other work shows in the load average.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "series/CExposureSeries.h"
#include "settings/CDocumentSettings.h"
#include "settings/SRawDevSettings.h"
#include "MP_calc.h"
#include "runtime/MP_system.h"

namespace
{
double Ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

// Notes the time and the processor time at the merge's start and cancels the merge.
class CLoadHost : public CHeadlessHostServices
{
public:
    explicit CLoadHost(double start) : m_dStart(start) {}
    void OpenCategory(int category, bool closeSet) override
    {
        if (category == 3 && m_dLoadMs < 0.0)
        {
            m_dLoadMs = MP_UI_CalcTimeDifference(m_dStart);
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            m_dUserMs = Ms(u.ru_utime);
            m_dSystemMs = Ms(u.ru_stime);
            MP_UI_SetIsCalculatingCancelRequest(1);
        }
        CHeadlessHostServices::OpenCategory(category, closeSet);
    }
    double m_dLoadMs = -1.0;
    double m_dUserMs = 0.0;
    double m_dSystemMs = 0.0;

private:
    double m_dStart;
};

int Child(const QStringList& files)
{
    MP_UI_Init("", MP::UsableProcessorCount());
    DocumentSettings()->SetRawDev(SRawDevSettings::WindowDefaults());
    CLoadHost host(MP_UI_GetActualTime());
    SetHostServices(&host);
    {
        CExposureSeries series;
        QVector<SExposure> entries;
        for (const QString& f : files)
        {
            SExposure e;
            e.strFilePath = f;
            entries.append(e);
        }
        series.AddSeries(entries);
        MP_UI_SetIsCalculatingCancelRequest(0);
        // The exposures' samples after the load steps, for comparing builds.
        QCryptographicHash hash(QCryptographicHash::Md5);
        for (const CExposure* e : series.m_vecExposures)
            if (e && e->m_pusBuffer)
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(e->m_pusBuffer),
                                            static_cast<qsizetype>(e->m_uiWidth) * e->m_uiHeight * 6));
        std::fprintf(stderr, "load-steps %.1f user %.1f system %.1f frames %d samples %s\n", host.m_dLoadMs,
                     host.m_dUserMs, host.m_dSystemMs, static_cast<int>(series.m_vecExposures.size()),
                     hash.result().toHex().constData());
    }
    SetHostServices(nullptr);
    return host.m_dLoadMs >= 0.0 ? 0 : 1;
}

QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0);
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct SFigures
{
    std::vector<double> load, user, system;
};

bool EnsureBracket(int width, int height, int frames, QStringList* files)
{
#ifdef HALVERO_SAMPLE_EXE
    const QString dir = QStringLiteral(HALVERO_BENCH_DATA_DIR "/load-%1x%2-%3").arg(width).arg(height).arg(frames);
    QDir d(dir);
    QStringList names = d.entryList({QStringLiteral("sample_*.jpg")}, QDir::Files, QDir::Name);
    if (names.size() != frames)
    {
        std::printf("writing the bracket into %s ...\n", qPrintable(dir));
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(HALVERO_SAMPLE_EXE), {QStringLiteral("--size"), QStringLiteral("%1x%2").arg(width).arg(height),
                                                     QStringLiteral("--frames"), QString::number(frames), dir});
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            return false;
        names = d.entryList({QStringLiteral("sample_*.jpg")}, QDir::Files, QDir::Name);
    }
    files->clear();
    for (const QString& n : names)
        files->append(d.filePath(n));
    return files->size() == frames;
#else
    (void)width, (void)height, (void)frames, (void)files;
    return false;
#endif
}

int Driver(const QStringList& args)
{
    int rounds = 5, width = 3000, height = 2000, frames = 7;
    QString cpus;
    QStringList programs;
    for (int i = 1; i < args.size(); ++i)
    {
        const QString& a = args[i];
        const QString next = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--rounds"))
            rounds = std::max(1, next.toInt()), ++i;
        else if (a == QLatin1String("--cpus"))
            cpus = next, ++i;
        else if (a == QLatin1String("--program"))
            programs << next, ++i;
        else if (a == QLatin1String("--size"))
            width = next.section(QLatin1Char('x'), 0, 0).toInt(), height = next.section(QLatin1Char('x'), 1, 1).toInt(), ++i;
        else if (a == QLatin1String("--frames"))
            frames = next.toInt(), ++i;
        else
        {
            std::fprintf(stderr, "bench_load: unknown argument %s\n", qPrintable(a));
            return 1;
        }
    }
    if (programs.isEmpty())
        programs << args[0];
    QStringList files;
    if (!EnsureBracket(width, height, frames, &files))
    {
        std::fprintf(stderr, "bench_load: no %dx%d bracket of %d frames\n", width, height, frames);
        return 1;
    }
    if (cpus.isEmpty())
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        QStringList list;
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set))
                list << QString::number(c);
        cpus = list.join(QLatin1Char(','));
    }
    std::printf("bench_load: %dx%d, %d frames, processors %s, %d rounds, load average %s\n", width, height, frames,
                qPrintable(cpus), rounds, qPrintable(LoadAverage()));
    std::vector<SFigures> figures(static_cast<size_t>(programs.size()));
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < programs.size(); ++k)
        {
            const QString load = LoadAverage();
            QProcess p;
            p.start(QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), cpus, programs[k],
                                                           QStringLiteral("--child")} + files);
            if (!p.waitForFinished(600000) || p.exitCode() != 0)
            {
                std::printf("  round %d, %s: failed\n", r + 1, qPrintable(programs[k]));
                continue;
            }
            const QByteArray err = p.readAllStandardError();
            const qsizetype at = err.lastIndexOf("load-steps ");
            const QList<QByteArray> words = err.mid(at).split(' ');
            if (at < 0 || words.size() < 6)
                continue;
            SFigures& f = figures[static_cast<size_t>(k)];
            f.load.push_back(words[1].toDouble());
            f.user.push_back(words[3].toDouble());
            f.system.push_back(words[5].toDouble());
            std::printf("  round %d, program %d: load steps %8.1f ms, user %8.1f ms, system %7.1f ms; load average %s; "
                        "samples %s",
                        r + 1, k + 1, f.load.back(), f.user.back(), f.system.back(), qPrintable(load),
                        words.size() > 9 ? words[9].constData() : "?\n");
            std::fflush(stdout);
        }
    for (int k = 0; k < programs.size(); ++k)
    {
        const SFigures& f = figures[static_cast<size_t>(k)];
        std::printf("program %d (%s): medians load steps %.1f ms, user %.1f ms, system %.1f ms\n", k + 1,
                    qPrintable(programs[k]), Median(f.load), Median(f.user), Median(f.system));
    }
    if (programs.size() >= 2)
    {
        const SFigures& a = figures[0];
        const SFigures& b = figures[1];
        std::vector<double> load, system;
        for (size_t i = 0; i < std::min(a.load.size(), b.load.size()); ++i)
        {
            load.push_back(b.load[i] / a.load[i]);
            system.push_back(a.system[i] > 0.0 ? b.system[i] / a.system[i] : 0.0);
        }
        std::printf("program 2 / program 1, median of the rounds: load steps %.3f, system time %.3f\n", Median(load),
                    Median(system));
    }
    std::printf("load average at the end %s\n", qPrintable(LoadAverage()));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const bool child = argc > 1 && QByteArray(argv[1]) == "--child";
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (child)
        return Child(args.mid(2));
    return Driver(args);
}
