// A neutral grey scene stays neutral through the merge and the Natural look: the bracket's darkest
// frames, whose shadows hold only the camera's noise, must not tint the result.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "road_support.h"

namespace road_colour_test
{
double Srgb(double l)
{
    l = std::min(1.0, std::max(0.0, l));
    return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
}

// A camera's frame of a grey ramp over 2.7 decades: photon and read noise on each channel's sensor
// signal, the white balance's gains (red 2, blue 1.6), black clipping, the sRGB curve, 8 bits. The
// noise comes from a fixed generator: every run writes the same files.
QImage GreyFrame(int ev, uint64_t* state)
{
    const int w = 160, h = 160;
    const double gains[3] = {2.0, 1.0, 1.6};
    const auto uniform = [state]
    {
        *state = *state * 6364136223846793005ull + 1442695040888963407ull;
        return (static_cast<double>(*state >> 11) + 0.5) / 9007199254740992.0;
    };
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
    {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < w; ++x)
        {
            const double light = std::pow(10.0, -2.7 + 2.7 * x / (w - 1)) * (1.0 + 0.3 * ((y / 16) % 3)) *
                                 std::ldexp(0.25, ev);
            for (int c = 0; c < 3; ++c)
            {
                const double signal = light / gains[c];
                const double noise = std::sqrt(-2.0 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
                const double sensor = signal + noise * std::sqrt(0.0002 * signal + 0.00001);
                row[3 * x + c] = static_cast<uchar>(std::lround(255.0 * Srgb(sensor * gains[c])));
            }
        }
    }
    return image;
}

// Mean red, green and blue of a 16-bit binary PPM, in levels of 255.
std::array<double, 3> MeanColour(const QString& path)
{
    QFile f(path);
    std::array<double, 3> mean{-1.0, -1.0, -1.0};
    if (!f.open(QIODevice::ReadOnly))
        return mean;
    const QByteArray data = f.readAll();
    // "P6", width, height, maximum, each followed by one blank.
    int at = 0, fields[3] = {0, 0, 0};
    if (!data.startsWith("P6"))
        return mean;
    at = 2;
    for (int& v : fields)
    {
        while (at < data.size() && std::isspace(static_cast<unsigned char>(data[at])))
            ++at;
        while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
            v = v * 10 + (data[at++] - '0');
    }
    ++at;
    const int64_t samples = static_cast<int64_t>(fields[0]) * fields[1] * 3;
    if (fields[2] != 65535 || samples <= 0 || data.size() - at != samples * 2)
        return mean;
    double sum[3] = {0.0, 0.0, 0.0};
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + at);
    for (int64_t i = 0; i < samples; ++i)
        sum[i % 3] += (p[2 * i] << 8) | p[2 * i + 1];
    for (int c = 0; c < 3; ++c)
        mean[c] = sum[c] / static_cast<double>(samples / 3) / 257.0;
    return mean;
}

TEST(RoadColour, NeutralGreyStaysNeutralThroughTheMergeAndTheNaturalLook)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    uint64_t state = 42;
    QStringList files;
    for (int ev : {-4, -2, 0, 2, 4})
    {
        const QString path = dir.filePath(QStringLiteral("grey_%1.png").arg(ev + 4));
        ASSERT_TRUE(GreyFrame(ev, &state).save(path));
        files << path;
    }
    // The frames' own noise floor is tinted: the darkest frame averages magenta.
    const QImage darkest(files.first());
    double frame[3] = {0.0, 0.0, 0.0};
    for (int y = 0; y < darkest.height(); ++y)
        for (int x = 0; x < darkest.width(); ++x)
        {
            const QRgb c = darkest.pixel(x, y);
            frame[0] += qRed(c);
            frame[1] += qGreen(c);
            frame[2] += qBlue(c);
        }
    ASSERT_GT(frame[0], frame[1] * 1.1);

    const QString natural = QStringLiteral(HALVERO_SOURCE_DIR "/resources/settings/lumivexpp_v3_01_natural_balanced.ini");
    const struct
    {
        const char* name;
        QStringList options;
    } cases[] = {
        {"merge", {}},
        {"merge and Natural look", {QStringLiteral("--preset"), natural}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QStringLiteral("result.ppm"));
        QFile::remove(out);
        const RoadTest::SRun run =
            RoadTest::Run(QStringLiteral(HALVERO_ROAD_EXE), c.options + QStringList{QStringLiteral("-o"), out} + files);
        ASSERT_EQ(run.exitCode, 0) << (run.out + run.err).toStdString();
        const std::array<double, 3> mean = MeanColour(out);
        ASSERT_GT(mean[1], 20.0);
        // Within one per cent of full scale of each other (a magenta cast of the noise floor's weight
        // put red and blue several per cent above green).
        EXPECT_NEAR(mean[0], mean[1], 2.55) << mean[0] << " " << mean[1] << " " << mean[2];
        EXPECT_NEAR(mean[2], mean[1], 2.55) << mean[0] << " " << mean[1] << " " << mean[2];
    }
}
} // namespace road_colour_test
