// The kernel speed table: some device kernels run faster on the processor's thread pool than on a given
// device. Each is timed both ways on a fixed synthetic image and the winner kept as a per-kernel flag in
// kernel.ini; the table is re-measured on the first start and then on every 20th.
#include "opencl/openclmanager.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <memory>
#include <string>

#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "kernels/MP_registry.h"
#include "runtime/MP_enginelock.h"
#include "runtime/MP_files.h"

namespace
{
const char* const kSeparator = "_____________________________________________________________";

// Takes a printf format and appends a carriage return and line feed. The flush makes each result
// appear as soon as it is measured, even when stdout is buffered.
void Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

// Ties a key of the ini file to the global int it is stored from, so loading and saving walk the
// same table. The key text is the stored format: a renamed key is no longer found and its flag
// loads as 0.
struct FlagKey
{
    const char* key;
    int* flag;
};

// In the order of memory and of the file.
const FlagKey kFlags[14] = {
    {"forceCPU_MP_calcPixelReExposePicture", &forceCPU_MP_calcPixelReExposePicture},
    {"forceCPU_MP_calcPixelSyntheticExposePicture", &forceCPU_MP_calcPixelSyntheticExposePicture},
    {"forceCPU_MP_calcPixelColorIntensity", &forceCPU_MP_calcPixelColorIntensity},
    {"forceCPU_MP_calcPixelDeNoiseMedian", &forceCPU_MP_calcPixelDeNoiseMedian},
    {"forceCPU_MP_calcPixelSharpen", &forceCPU_MP_calcPixelSharpen},
    {"forceCPU_MP_calcPixelColorSpaceConversion", &forceCPU_MP_calcPixelColorSpaceConversion},
    {"forceCPU_MP_calcPixelDeNoiseLumHD", &forceCPU_MP_calcPixelDeNoiseLumHD},
    {"forceCPU_MP_calcPixelHDLumSharpen", &forceCPU_MP_calcPixelHDLumSharpen},
    {"forceCPU_MP_calcPixelHDRlumentropy", &forceCPU_MP_calcPixelHDRlumentropy},
    {"forceCPU_MP_calcPixelHDRlumrgb", &forceCPU_MP_calcPixelHDRlumrgb},
    {"forceCPU_MP_calcPixelHDRlinear", &forceCPU_MP_calcPixelHDRlinear},
    {"forceCPU_MP_calcPixelHDRloglinear", &forceCPU_MP_calcPixelHDRloglinear},
    {"forceCPU_MP_calcPixelHDRquadriclinear", &forceCPU_MP_calcPixelHDRquadriclinear},
    {"forceCPU_MP_calcPixelHDRsatlig", &forceCPU_MP_calcPixelHDRsatlig},
};

// The buffers are sized for kTestSize, and the run at kLumHDSize uses the front part of the same
// buffers, so kLumHDSize must not exceed kTestSize.
const int kTestSize = 700;
const int kLumHDSize = 500;

// The identity curve in a row: six control points as x, y pairs.
void IdentityCurve(MP_Params* p, int row)
{
    for (int i = 0; i < 6; ++i)
    {
        p->p[row][2 * i] = static_cast<float>(i) * 0.2f;
        p->p[row][2 * i + 1] = static_cast<float>(i) * 0.2f;
    }
    // The end point is written as a plain 1.0, so it does not depend on how 5 * 0.2f rounds.
    p->p[row][10] = 1.0f;
    p->p[row][11] = 1.0f;
}

// Sets one strength value in row 0, the identity curve in row 1 and the pair 0 and 100 in row 2.
// Everything else in the block keeps what earlier runs left there.
void SetA(MP_Params* p, float v)
{
    p->p[0][0] = v;
    IdentityCurve(p, 1);
    p->p[2][0] = 0.0f;
    p->p[2][1] = 100.0f;
}

// Called again before each HDR run because all runs share one block, which executeKernel may fill
// in. Row 4 is not touched.
void SetB(MP_Params* p)
{
    p->p[0][0] = 0.0f;
    p->p[1][0] = p->p[2][0] = p->p[3][0] = p->p[5][0] = 0.5f;
}
} // namespace

namespace
{
// "kernel.ini" through the one reader and writer of the program's files (runtime/MP_files.h): the
// settings class works on a private copy of what was read, and a changed copy replaces the file
// whole, never through a link out of its folder, never over a FIFO or device.
class CKernelIni
{
public:
    // Reads at most 1 MiB (1 << 20 bytes). A missing file is normal on a first start and stays
    // silent, while other failures print their code. In both cases the original is taken as empty
    // and WasRead() is false, yet Settings() is still usable for writing.
    explicit CKernelIni(const QString& path) : m_path(QFile::encodeName(path))
    {
        std::string bytes;
        const MP::SFileCheck read = MP::ReadRegularFile(m_path.constData(), 1 << 20, &bytes);
        if (!read.Ok() && read.eResult != MP::EFileCheck::Missing)
            std::printf("kernel.ini not read (%d)\n", static_cast<int>(read.eResult));
        m_bRead = read.Ok();
        m_original = QByteArray::fromStdString(bytes);
        if (m_copy.open() && m_copy.write(m_original) == m_original.size() && m_copy.flush())
        {
            // Closing ends only this handle: QTemporaryFile keeps the file and its name until it
            // is destroyed, so QSettings can open it by name.
            m_copy.close();
            m_settings = std::make_unique<QSettings>(m_copy.fileName(), QSettings::IniFormat);
        }
        else
            m_settings = std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
    // The real file is written only here, so a change made through Settings() reaches kernel.ini
    // when the object goes out of scope. sync() first brings the values into the private copy,
    // which is then read back by name. If the settings report an error or the copy cannot be
    // opened, kernel.ini stays as it was.
    ~CKernelIni()
    {
        m_settings->sync();
        QFile copy(m_copy.fileName());
        if (m_settings->status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = copy.readAll();
        // Without a changed value the bytes match and kernel.ini is not replaced.
        if (bytes == m_original)
            return;
        const MP::SFileCheck written = MP::WriteWholeFile(m_path.constData(), bytes.constData(), bytes.size());
        if (!written.Ok())
            std::printf("kernel.ini not written (%d)\n", static_cast<int>(written.eResult));
    }
    QSettings& Settings() { return *m_settings; }
    bool WasRead() const { return m_bRead; }

private:
    QByteArray m_path;
    QByteArray m_original;
    bool m_bRead = false;
    // Must stay declared before m_settings: members are destroyed in reverse order, so the
    // settings object goes while its file still exists.
    QTemporaryFile m_copy;
    std::unique_ptr<QSettings> m_settings;
};
} // namespace

QString OpenCLManager::kernelSpeedFilePath()
{
    return QDir::homePath() + QStringLiteral("/Lumivex Halvero Pro/kernel.ini");
}

bool OpenCLManager::kernelSpeedFromSettings()
{
    // When there is no file, the function returns before touching the counter or the flags, so
    // both keep their values in memory.
    CKernelIni file(kernelSpeedFilePath());
    if (!file.WasRead())
        return false;
    QSettings& settings = file.Settings();
    // A missing key gives 0. A stored value too large for an int, such as 4294967295, turns
    // negative here and is caught by the range check below.
    forceCPU_MP_loaded = static_cast<int>(settings.value(QStringLiteral("forceCPU_MP_loaded"), 0).toUInt());
    // A counter from outside that is not within 0 .. 19 counts as due, like 19.
    if (forceCPU_MP_loaded < 0 || forceCPU_MP_loaded > 19)
        forceCPU_MP_loaded = 19;
    // After a measurement the stored counter is 0. The next 19 starts store 1 to 19 and use the
    // flags; the start after them reads 19, gets 20 and asks for a new measurement.
    forceCPU_MP_loaded += 1;
    if (forceCPU_MP_loaded > 19)
    {
        // Nothing is set in the settings on this path, so the file keeps its old counter. If the
        // program ends before the new table is saved, the next start finds the measurement due
        // again.
        forceCPU_MP_loaded = 0;
        return false;
    }
    settings.setValue(QStringLiteral("forceCPU_MP_loaded"), static_cast<unsigned>(forceCPU_MP_loaded));
    for (const FlagKey& f : kFlags)
        *f.flag = settings.value(QString::fromLatin1(f.key), 0).toInt();
    return true;
}

void OpenCLManager::kernelSpeedToSettings()
{
    const QString path = kernelSpeedFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Opening reads the existing file first, so keys other than the ones set here survive the
    // rewrite. The folder must exist by the time this object is destroyed, hence mkpath before it.
    CKernelIni file(path);
    QSettings& settings = file.Settings();
    settings.setValue(QStringLiteral("forceCPU_MP_loaded"), static_cast<unsigned>(forceCPU_MP_loaded));
    for (const FlagKey& f : kFlags)
        settings.setValue(QString::fromLatin1(f.key), *f.flag);
}

bool OpenCLManager::kernelSpeedCpuWins(double cpuMs, double extraCpuMs, double deviceMs)
{
    // With 10 ms on the processor, 2 ms extra and 12.5 ms on the device the ratio is 0.96 and the
    // processor wins; with 12.1 ms on the device it is about 0.99 and the device is kept. A device
    // time of 0 gives infinity or not-a-number, and both compare false.
    const double ratio = (cpuMs + extraCpuMs) / deviceMs;
    return ratio < static_cast<double>(0.98f);
}

bool OpenCLManager::checkKernelSpeed(const char* name, int width, int height, float* src, float* dst,
                                     int srcPixelBytes, int dstPixelBytes, MP_Params* params, bool uploadSource,
                                     bool readBack, double extraCpuMs)
{
    // The two timed runs print no log lines of their own; other threads' switch stays as it is.
    std::optional<MP::KernelOutputScope> quiet;
    quiet.emplace();
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetTime();
    executeKernel(name, static_cast<unsigned>(width), static_cast<unsigned>(height), src, dst,
                  static_cast<unsigned>(srcPixelBytes), static_cast<unsigned>(dstPixelBytes), params, -1, 0.0f,
                  0.0f, uploadSource, readBack);
    const double tCpu = MP_UI_GetTimeDifference();
    // Mode 0 lifts the force, so executeKernel chooses the mode itself, and it also leaves the
    // force cleared for the caller. If that run ends up on the processor, both times are processor
    // times.
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetTime();
    executeKernel(name, static_cast<unsigned>(width), static_cast<unsigned>(height), src, dst,
                  static_cast<unsigned>(srcPixelBytes), static_cast<unsigned>(dstPixelBytes), params, -1, 0.0f,
                  0.0f, uploadSource, readBack);
    const double tDev = MP_UI_GetTimeDifference();
    const bool cpu = kernelSpeedCpuWins(tCpu, extraCpuMs, tDev);
    // The printed times leave out extraCpuMs, so the line can look wrong: 10 ms on the processor
    // with 5 ms extra against 12 ms on the device reports GPU, although 10 is the smaller number.
    if (cpu)
        Line("%s --> CPU: %g vs GPU: %g", name, tCpu, tDev);
    else
        Line("%s --> GPU: %g vs CPU: %g", name, tDev, tCpu);
    quiet.reset();
    MP_UI_SetShowExexcuteKernelOutput(1);
    return cpu;
}

void OpenCLManager::compareKernelSpeeds()
{
    // Held until the function returns, so work that takes the same lock cannot run between the
    // timed runs or before the image pair is released.
    MP::EngineLock lock;
    const double t0 = MP_UI_GetActualTime();
    Line("%s", kSeparator);
    Line("Checking kernel specific execution speeds");

    // Three 16-bit channels per pixel make 700 * 700 * 6 = 2,940,000 bytes. The weight kernels
    // write only 2 bytes per pixel and fit in the same destination.
    const size_t bytes = static_cast<size_t>(kTestSize) * kTestSize * 6;
    unsigned short* src = static_cast<unsigned short*>(std::malloc(bytes));
    unsigned short* dst = static_cast<unsigned short*>(std::malloc(bytes));
    MP_Params* params = static_cast<MP_Params*>(std::calloc(1, sizeof(MP_Params)));
    // If an allocation fails, nothing is timed and the flags keep their values; free accepts the
    // null pointers.
    if (src && dst && params)
    {
        for (size_t i = 0; i < bytes / 2; ++i)
            src[i] = static_cast<unsigned short>(std::rand() % 0x7fff);
        MP_UI_GetLuminanzConvRGB(&params->lumr, &params->lumg, &params->lumb);
        params->lummin = 0.1f;
        params->lummax = 0.9f;
        params->previewscalingfactor = 1.0f;
        params->kernel_exponent = MP_UI_GetKernelExponent();
        params->loopstep = MP_UI_GetLoopstep();
        float* s = reinterpret_cast<float*>(src);
        float* d = reinterpret_cast<float*>(dst);

        Line("Calulating GPU buffer copy time ...");
        SetA(params, 0.4f);
        const char* copyKernel = "MP_calcPixelColorIntensity";
        // This run is not timed, so one-time costs of a first launch stay out of the measurement
        // that follows.
        executeKernel(copyKernel, kTestSize, kTestSize, s, d, 6, 6, params, -1, 0.0f, 0.0f, true, true);
        MP_UI_SetCalcForceMode(0);
        MP_UI_SetTime();
        executeKernel(copyKernel, kTestSize, kTestSize, s, d, 6, 6, params, -1, 0.0f, 0.0f, true, true);
        const double tWith = MP_UI_GetTimeDifference();
        // Uploads the source but leaves the result on the device, so the timed call after it can
        // work without any transfer.
        executeKernel(copyKernel, kTestSize, kTestSize, s, d, 6, 6, params, -1, 0.0f, 0.0f, true, false);
        MP_UI_SetTime();
        executeKernel(copyKernel, kTestSize, kTestSize, s, d, 6, 6, params, -1, 0.0f, 0.0f, false, false);
        const double tWithout = MP_UI_GetTimeDifference();
        // The difference stands for one upload plus one read back: 9 ms with and 6 ms without
        // would give 3 ms.
        const double tCopy = tWith - tWithout;
        Line("Time with Buffercopy: %g", tWith);
        Line("Time without Buffercopy: %g", tWithout);
        Line("Time Buffercopy: %g", tCopy);

        // The transfers argument switches upload and read back together. Runs without transfers
        // charge tCopy to the processor's side, because using the processor in a chain means
        // moving the image off the device and back; runs with transfers already contain that cost
        // and pass 0.
        auto run = [&](const char* name, int size, int outBytes, double extra, bool transfers)
        {
            return checkKernelSpeed(name, size, size, s, d, 6, outBytes, params, transfers, transfers, extra) ? 1
                                                                                                              : 0;
        };
        params->p[0][0] = 0.5f;
        params->p[1][0] = 0.5f;
        forceCPU_MP_calcPixelReExposePicture = run("MP_calcPixelReExposePicture", kTestSize, 6, tCopy, false);
        params->p[0][0] = 0.4f;
        forceCPU_MP_calcPixelSyntheticExposePicture =
            run("MP_calcPixelSyntheticExposePicture", kTestSize, 6, tCopy, false);
        SetA(params, 0.4f);
        forceCPU_MP_calcPixelColorIntensity = run("MP_calcPixelColorIntensity", kTestSize, 6, tCopy, false);
        SetA(params, 0.5f);
        forceCPU_MP_calcPixelDeNoiseMedian = run("MP_calcPixelDeNoiseMedian", kTestSize, 6, tCopy, false);
        SetA(params, 0.5f);
        forceCPU_MP_calcPixelSharpen = run("MP_calcPixelSharpen", kTestSize, 6, tCopy, false);
        for (int i = 0; i < 9; ++i)
            params->p[0][i] = 0.5f;
        forceCPU_MP_calcPixelColorSpaceConversion =
            run("MP_calcPixelColorSpaceConversion", kTestSize, 6, tCopy, false);
        SetB(params);
        forceCPU_MP_calcPixelHDRlumentropy = run("MP_calcPixelHDRlumentropy", kTestSize, 2, 0.0, true);
        SetB(params);
        forceCPU_MP_calcPixelHDRlumrgb = run("MP_calcPixelHDRlumrgb", kTestSize, 2, 0.0, true);
        SetB(params);
        forceCPU_MP_calcPixelHDRlinear = run("MP_calcPixelHDRlinear", kTestSize, 2, 0.0, true);
        // Not timed: the 0 means the table never forces this kernel to the processor.
        forceCPU_MP_calcPixelHDRloglinear = 0;
        SetB(params);
        forceCPU_MP_calcPixelHDRquadriclinear = run("MP_calcPixelHDRquadriclinear", kTestSize, 2, 0.0, true);
        SetB(params);
        forceCPU_MP_calcPixelHDRsatlig = run("MP_calcPixelHDRsatlig", kTestSize, 2, 0.0, true);
        // This kernel's curve and its 0 and 100 pair sit one row lower than SetA puts them, so the
        // rows are filled by hand.
        params->p[0][0] = 0.5f;
        params->p[1][0] = 0.445f;
        IdentityCurve(params, 2);
        params->p[3][0] = 0.0f;
        params->p[3][1] = 100.0f;
        forceCPU_MP_calcPixelDeNoiseLumHD = run("MP_calcPixelDeNoiseLumHD", kLumHDSize, 6, tCopy, false);
        // One measurement serves both kernels.
        forceCPU_MP_calcPixelHDLumSharpen = forceCPU_MP_calcPixelDeNoiseLumHD;
    }
    std::free(params);
    std::free(dst);
    std::free(src);
    // The last runs keep their result on the device in a pair of the test size; no later run may meet
    // it, and no device memory stays held after start-up.
    releaseImagePair();
    Line("compareKernelSpeeds: %g ms", MP_UI_CalcTimeDifference(t0));
}

void OpenCLManager::calcPixelPerKernelPack()
{
    Line("%s", kSeparator);
    Line("Calculating PixelPerKernelPack");
    // Nothing is measured here: the pack size is a constant, and the next line prints it as the
    // getter returns it.
    MP_UI_SetPixelPerKernelPack(8192);
    Line("MaxPixelPerKernelPack: %d", MP_UI_GetPixelPerKernelPack());
    Line("%s", kSeparator);
}

void OpenCLManager::setUpKernelSpeeds(int deviceStatus)
{
    if (deviceStatus != 0)
        return;
    // Saving must follow the comparison, since it writes the flags just measured together with the
    // counter held in memory.
    if (!kernelSpeedFromSettings())
    {
        compareKernelSpeeds();
        kernelSpeedToSettings();
    }
    calcPixelPerKernelPack();
}
