#include "writer_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cstring>

#include "CExposureSeries.h"
#include "COptions.h"
#include "MP_calc.h"

namespace
{
class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override { MP_UI_Release(); }
};
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new CEngineEnvironment);
} // namespace

namespace WriterTest
{
std::vector<uint16_t> Fixture(int width, int height)
{
    std::vector<uint16_t> image(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    x < kMarkSize && y < kMarkSize ? kMark[c] : kBackground[c];
    return image;
}

SRun Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    SRun r;
    if (!p.waitForFinished(600000))
    {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

SPixels ReadWithMagick(const QString& path)
{
    SPixels px;
    const SRun r = Run(QStringLiteral("/usr/bin/convert"),
                       {path, QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-colorspace"),
                        QStringLiteral("sRGB"), QStringLiteral("txt:-")});
    if (r.exitCode != 0)
        return px;
    const QList<QByteArray> lines = r.out.split('\n');
    if (lines.isEmpty())
        return px;
    // "# ImageMagick pixel enumeration: 64,48,65535,srgb"
    const QRegularExpression head(QStringLiteral("enumeration: (\\d+),(\\d+),"));
    const QRegularExpressionMatch h = head.match(QString::fromLatin1(lines[0]));
    if (!h.hasMatch())
        return px;
    px.width = h.captured(1).toInt();
    px.height = h.captured(2).toInt();
    px.samples.assign(static_cast<size_t>(px.width) * px.height * 3, 0);
    const QRegularExpression row(QStringLiteral("^(\\d+),(\\d+): \\(([0-9.]+),([0-9.]+),([0-9.]+)"));
    for (int i = 1; i < lines.size(); ++i)
    {
        const QRegularExpressionMatch m = row.match(QString::fromLatin1(lines[i]));
        if (!m.hasMatch())
            continue;
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
        if (x >= px.width || y >= px.height)
            continue;
        for (int c = 0; c < 3; ++c)
            px.samples[(static_cast<size_t>(y) * px.width + x) * 3 + c] =
                static_cast<uint16_t>(m.captured(3 + c).toDouble() + 0.5);
    }
    return px;
}

SFloatPixels ReadWithPfs(const QString& path)
{
    SFloatPixels px;
    const SRun r = Run(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("pfsin \"$0\" | pfsoutpfm -"), path});
    if (r.exitCode != 0)
        return px;
    // "PF\n<w> <h>\n<scale>\n" then little-endian floats (negative scale), bottom row first.
    const QByteArray& d = r.out;
    int pos = 0, fields = 0;
    QList<QByteArray> header;
    while (fields < 4 && pos < d.size())
    {
        while (pos < d.size() && std::isspace(static_cast<unsigned char>(d[pos])))
            ++pos;
        const int start = pos;
        while (pos < d.size() && !std::isspace(static_cast<unsigned char>(d[pos])))
            ++pos;
        header << d.mid(start, pos - start);
        ++fields;
    }
    ++pos;
    if (header.size() != 4 || header[0] != "PF" || header[3].toDouble() >= 0.0)
        return px;
    const int w = header[1].toInt(), h = header[2].toInt();
    const size_t count = static_cast<size_t>(w) * h * 3;
    if (w <= 0 || h <= 0 || static_cast<size_t>(d.size() - pos) < count * 4)
        return px;
    px.width = w;
    px.height = h;
    px.samples.resize(count);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px.samples[static_cast<size_t>(h - 1 - y) * w * 3],
                    d.constData() + pos + static_cast<size_t>(y) * w * 3 * 4, static_cast<size_t>(w) * 3 * 4);
    return px;
}

QString Exif(const QString& path, const QString& tag, bool numeric)
{
    QStringList args{QStringLiteral("-s3")};
    if (numeric)
        args << QStringLiteral("-n");
    args << QStringLiteral("-") + tag << path;
    return QString::fromUtf8(Run(QStringLiteral("/usr/bin/exiftool"), args).out).trimmed();
}

QString Identify(const QString& path, const QString& format)
{
    return QString::fromUtf8(
               Run(QStringLiteral("/usr/bin/identify"), {QStringLiteral("-format"), format, path}).out)
        .trimmed();
}

void CWriterTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    for (const char* tool : {"/usr/bin/convert", "/usr/bin/identify", "/usr/bin/exiftool", "/usr/bin/pfsin",
                             "/usr/bin/pfsoutpfm"})
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(tool)))
            << tool << " is missing (tools/debian-packages.txt)";
    m_image = Fixture();
    SetHostServices(&m_host);
    g_pExposureSeries = nullptr;
}

void CWriterTest::TearDown()
{
    SetHostServices(nullptr);
    g_pExposureSeries = nullptr;
    COptions::getInstance()->m_bPreviewMode = true;
}
} // namespace WriterTest
