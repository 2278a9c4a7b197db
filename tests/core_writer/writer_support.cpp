/*
 * Starts the engine once for the whole test program, builds the marked picture that the writer
 * tests save, and reads saved files back with outside tools. The pixel readers run a tool through
 * Run, split its binary output with NetpbmHeader and return an empty result when something does
 * not fit, so a test must check the size before it indexes samples. Metadata goes through one
 * lasting exiftool process, made on first use and ended when the environment is torn down.
 */
#include "writer_support.h"

#include <QFile>
#include <QProcess>

#include <cctype>
#include <cstring>

#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "MP_calc.h"

namespace WriterTest
{
void StopExifTool();
}

namespace
{
class CEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { MP_UI_Init("", 2); }
    void TearDown() override
    {
        WriterTest::StopExifTool();
        MP_UI_Release();
    }
};
// Googletest takes ownership of the environment, so nothing here deletes it. The variable exists
// so that the registration runs during static initialisation, before the tests start.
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
    // Ten minutes at most. A killed process does not exit normally, so it is reported as -1 below;
    // the second wait lets its end be noted before the status is read.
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

// The four header fields of a binary PPM or PFM ("P6 <w> <h> <max>", "PF <w> <h> <scale>"), each ended by
// whitespace; pos is left at the first sample byte (one whitespace byte after the last field).
static QList<QByteArray> NetpbmHeader(const QByteArray& d, int* pos)
{
    QList<QByteArray> header;
    int at = 0;
    // With "P6\n64 48\n65535\n" the last field ends at 14 and pos becomes 15. Input that ends
    // early can leave pos one past the data, which is why the callers test it against the size.
    while (header.size() < 4 && at < d.size())
    {
        while (at < d.size() && std::isspace(static_cast<unsigned char>(d[at])))
            ++at;
        const int start = at;
        while (at < d.size() && !std::isspace(static_cast<unsigned char>(d[at])))
            ++at;
        header << d.mid(start, at - start);
    }
    *pos = at + 1;
    return header;
}

SPixels ReadWithMagick(const QString& path)
{
    // As binary 16-bit PPM: "P6\n<w> <h>\n65535\n", then big-endian RGB samples, rows top first. The
    // same samples as convert's text listing, which costs convert and the parsing many times more.
    SPixels px;
    const SRun r = Run(QStringLiteral("/usr/bin/convert"),
                       {path, QStringLiteral("-depth"), QStringLiteral("16"), QStringLiteral("-colorspace"),
                        QStringLiteral("sRGB"), QStringLiteral("ppm:-")});
    if (r.exitCode != 0)
        return px;
    const QByteArray& d = r.out;
    int pos = 0;
    const QList<QByteArray> header = NetpbmHeader(d, &pos);
    if (header.size() != 4 || header[0] != "P6" || header[3] != "65535")
        return px;
    const int w = header[1].toInt(), h = header[2].toInt();
    const size_t count = static_cast<size_t>(w) * h * 3;
    // The sign tests come first because a negative size makes count meaningless, and pos is
    // compared before the difference is cast to unsigned. A 64 x 48 picture needs 9216 samples,
    // 18432 bytes.
    if (w <= 0 || h <= 0 || pos > d.size() || static_cast<size_t>(d.size() - pos) < count * 2)
        return px;
    px.width = w;
    px.height = h;
    px.samples.resize(count);
    const auto* bytes = reinterpret_cast<const unsigned char*>(d.constData() + pos);
    for (size_t i = 0; i < count; ++i)
        px.samples[i] = static_cast<uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]);
    return px;
}

SFloatPixels ReadWithPfs(const QString& path)
{
    SFloatPixels px;
    // The path arrives as a quoted $0, so spaces in it survive the shell. The exit code is that of
    // pfsoutpfm alone; a failed pfsin has to show through the header or length tests.
    const SRun r = Run(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("pfsin \"$0\" | pfsoutpfm -"), path});
    if (r.exitCode != 0)
        return px;
    // "PF\n<w> <h>\n<scale>\n" then little-endian floats (negative scale), bottom row first.
    const QByteArray& d = r.out;
    int pos = 0;
    const QList<QByteArray> header = NetpbmHeader(d, &pos);
    if (header.size() != 4 || header[0] != "PF" || header[3].toDouble() >= 0.0)
        return px;
    const int w = header[1].toInt(), h = header[2].toInt();
    const size_t count = static_cast<size_t>(w) * h * 3;
    if (w <= 0 || h <= 0 || pos > d.size() || static_cast<size_t>(d.size() - pos) < count * 4)
        return px;
    px.width = w;
    px.height = h;
    px.samples.resize(count);
    // The first row in the file is the bottom one: with h = 48, y = 0 fills row 47. Copying bytes
    // avoids reading floats at an address that the text header may have left unaligned.
    for (int y = 0; y < h; ++y)
        std::memcpy(&px.samples[static_cast<size_t>(h - 1 - y) * w * 3],
                    d.constData() + pos + static_cast<size_t>(y) * w * 3 * 4, static_cast<size_t>(w) * 3 * 4);
    return px;
}

namespace
{
// One exiftool for the whole program, reading its commands from standard input (-stay_open): each
// command is the arguments a separate exiftool run would get, and prints what that run would print,
// then "{ready}". A run of its own costs Perl's start and exiftool's loading each time.
class CExifTool
{
public:
    QString Query(const QStringList& args)
    {
        if (m_process.state() == QProcess::NotRunning)
        {
            m_process.setStandardErrorFile(QProcess::nullDevice());
            m_process.start(QStringLiteral("/usr/bin/exiftool"),
                            {QStringLiteral("-stay_open"), QStringLiteral("True"), QStringLiteral("-@"),
                             QStringLiteral("-")});
            if (!m_process.waitForStarted())
                return QString();
        }
        // With -@ exiftool takes one argument per line, so a path with spaces needs no quotes.
        QByteArray command;
        for (const QString& a : args)
            command += a.toUtf8() + '\n';
        m_process.write(command + "-execute\n");
        static const QByteArray ready("{ready}\n");
        QByteArray out;
        // An answer can arrive in pieces, even with the marker split, so the end is looked for in
        // the gathered bytes. "300\n{ready}\n" then loses its last 8 bytes and leaves "300\n".
        while (!out.endsWith(ready))
        {
            if (!m_process.waitForReadyRead(600000))
                return QString::fromUtf8(out);
            out += m_process.readAllStandardOutput();
        }
        out.chop(ready.size());
        return QString::fromUtf8(out);
    }
    ~CExifTool()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("-stay_open\nFalse\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(60000))
        {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
};
CExifTool* g_exifTool = nullptr;
} // namespace

QString Exif(const QString& path, const QString& tag, bool numeric)
{
    QStringList args{QStringLiteral("-s3")};
    if (numeric)
        args << QStringLiteral("-n");
    args << QStringLiteral("-") + tag << path;
    if (!g_exifTool)
        g_exifTool = new CExifTool;
    return g_exifTool->Query(args).trimmed();
}

void StopExifTool()
{
    // The destructor asks exiftool to leave and waits for it; clearing the pointer lets a later
    // Exif call start a new process.
    delete g_exifTool;
    g_exifTool = nullptr;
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
}

void CWriterTest::TearDown()
{
    // m_host is a member of the test object and dies with it, so the pointer has to be withdrawn
    // first.
    SetHostServices(nullptr);
    // The options object is shared by the whole program; without this a test's preview setting
    // would reach the next one.
    COptions::getInstance()->m_bPreviewMode = true;
}
} // namespace WriterTest
