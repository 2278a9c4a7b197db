/*
 * Stores an exposure series as project data and reads it back: descriptive values go into the
 * settings, pixels and weights into numbered files. Saving lets jobs write under temporary names;
 * only if all succeed are the files renamed, or staged with an active commit, and the settings
 * written. Loading checks the sizes, creates the buffers, then reads the files, builds previews
 * and updates the synthetics, each step needing the one before. The buffer functions convert
 * between memory and a raw or zlib-packed file, where the file's length tells the reader which
 * form it has.
 */
#include "series/CExposureSeries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "series/CAlignmentThread.h"
#include "project/CProjectFile.h"
#include "project/CZlibChunkedStream.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/SettingsValues.h"
#include "settings/ShownNames.h"

namespace
{
// The pattern is a printf format that must take exactly one int. Index 7 with "CMap%04i.dat" gives
// CMap0007.dat.
QString DataPath(const QString& folder, const char* pattern, int index)
{
    return folder + QDir::separator() + QString::asprintf(pattern, index);
}

QString ImagePath(const QString& folder, int i)
{
    return DataPath(folder, "CMap%04i.dat", i);
}

QString WeightPath(const QString& folder, int i)
{
    return DataPath(folder, "MWMap%04i.dat", i);
}

// Files are written under a temporary name and take their real name once every file was written.
QString Pending(const QString& path)
{
    return path + QStringLiteral(".part");
}

// The name a pending file takes.
QString Settled(QString pending)
{
    // Pending of an empty string is the bare suffix, so the suffix is defined in one place only. A
    // name without it comes back unchanged.
    if (pending.endsWith(Pending(QString())))
        pending.chop(Pending(QString()).size());
    return pending;
}

// Saving and loading both build their settings keys from this name, for example
// Exposure0003/FileName, so a change here makes existing projects unreadable.
QString Group(int i)
{
    return QString::asprintf("Exposure%04i", i);
}

float FiniteOr(const QVariant& v, float fallback)
{
    return FiniteFloatOr(v, fallback);
}

// The disk transform flags of the project: its own key, else what the main window keeps.
int ProjectSaveMode(const QSettings& settings)
{
    const QVariant v = settings.value(QStringLiteral("SaveMode"));
    bool ok = false;
    const int mode = v.toInt(&ok);
    // A missing or non-numeric key makes ok false and the host's mode is used. Only the low four
    // bits are kept in either case, so 18 becomes 2.
    return (ok ? mode : HostServices()->GetSaveMode()) & 15;
}
} // namespace

// Returns true on failure, as WriteDataBuffer does.
bool CExposureSeries::SaveDataBuffer(const char* data, qint64 length, const QString& path)
{
    return WriteDataBuffer(data, length, path, MP_UI_GetBufferCompressionMode() != 0);
}

// Writes the buffer packed or raw and returns true on failure, the reverse of SaveProject. If
// problem is given, it receives the reason of a failed open or write; for null data or a negative
// length it is left alone.
bool CExposureSeries::WriteDataBuffer(const char* data, qint64 length, const QString& path, bool compress,
                                      QString* problem)
{
    CProjectCommit::FileOperation();
    QFile file(path);
    // The arguments are tested before the file is opened, so a bad call does not truncate an
    // existing file.
    if (!data || length < 0 || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        if (problem && data && length >= 0)
            *problem = file.errorString();
        return true;
    }
    bool failed = false;
    // The compressed form records the length in 32 bits; larger buffers are stored as they are. So
    // is a buffer whose compressed form would not be read back as such: one the reader's bound
    // refuses, or one exactly as long as the buffer (the reader takes that for the raw form).
    CZlibChunkedStream packed;
    if (compress && length <= static_cast<qint64>(0xFFFFFFFFu) &&
        packed.Make(data, length, std::clamp(MP_UI_GetCompressionLevel(), 0, 9)) && packed.Size() != length &&
        packed.Size() <= CProjectFile::MaxCompressedLength(length))
        failed = !packed.WriteTo(file);
    else
        failed = file.write(data, length) != length;
    // A project save commits only files that are on the disk: each job flushes its own while the
    // others still compress.
    if (!failed && CProjectCommit::Active())
        failed = !file.flush() || ::fsync(file.handle()) != 0;
    // fsync works on the bare handle and QFile does not learn of its failure, so without a QFile
    // error the reason is taken from errno.
    if (failed && problem)
        *problem = file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLocal8Bit(std::strerror(errno));
    return failed;
}

// Fills the buffer with exactly length bytes and tells whether the file was raw or packed. On a
// failure after the argument check the whole buffer is zeroed and eDataMissing returned, so the
// caller does not see half an image.
int CExposureSeries::LoadDataBuffer(char* data, qint64 length, const QString& path)
{
    if (!data || length < 0)
        return eDataMissing;
    // Clearing is needed because a read or an inflate may have filled part of the buffer before it
    // failed.
    auto fail = [&]() {
        std::memset(data, 0, static_cast<size_t>(length));
        HostServices()->AddMessage(10, ShownNames::Cut(QFileInfo(path).fileName()) + QStringLiteral(": ") +
                                           tr("Datei konnte nicht geladen werden."),
                                   2, -1.0f);
        return static_cast<int>(eDataMissing);
    };
    // Only regular files are opened: a FIFO or device would block the job or never end.
    if (!CProjectFile::IsRegularFile(path))
        return fail();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail();
    const qint64 size = file.size();
    // The length alone marks the raw form. This test must come first, and it relies on the writer
    // storing a buffer raw when its packed form would have the same length.
    if (size == length)
        return file.read(data, length) == length ? static_cast<int>(eDataRaw) : fail();
    // A packed file needs at least its four length bytes. The upper bound refuses files larger
    // than a packed buffer of this length may be, before any of them is read.
    if (size < 4 || length > static_cast<qint64>(0xFFFFFFFFu) || size > CProjectFile::MaxCompressedLength(length))
        return fail();
    unsigned char head[4];
    if (file.read(reinterpret_cast<char*>(head), 4) != 4)
        return fail();
    // The length is stored with the highest byte first: 00 01 00 00 means 65536. It must match the
    // expected length, so data of an image of another size is refused.
    const quint32 count = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | quint32(head[3]);
    if (static_cast<qint64>(count) != length)
        return fail();
    // The stream is inflated straight into the buffer and never past the length it declares: a
    // stream that would expand further, or ends short of it, is refused.
    z_stream z{};
    // From here to inflateEnd the function must not return early, or the memory of the zlib state
    // would leak; the loop therefore leaves with break.
    if (inflateInit(&z) != Z_OK)
        return fail();
    z.next_out = reinterpret_cast<Bytef*>(data);
    qint64 outLeft = length;
    // Reads at most 1 MiB at a time, so the packed file is not held in memory as a whole. The size
    // is at least 4 here, so the chunk is not empty.
    std::vector<char> chunk(static_cast<size_t>(std::min<qint64>(size, qint64(1) << 20)));
    int rc = Z_OK;
    while (rc == Z_OK)
    {
        if (z.avail_in == 0)
        {
            const qint64 got = file.read(chunk.data(), static_cast<qint64>(chunk.size()));
            // A file that ends too early or cannot be read leaves rc at Z_OK, which the check
            // after the loop treats as a failure.
            if (got <= 0)
                break;
            z.next_in = reinterpret_cast<Bytef*>(chunk.data());
            z.avail_in = static_cast<uInt>(got);
        }
        if (z.avail_out == 0)
        {
            if (outLeft == 0)
            {
                // Room is used up: only the stream's end may follow.
                unsigned char probe = 0;
                // inflate gets one byte of room outside the buffer, so it can reach the end of the
                // stream without writing past data. If that byte is filled, the stream holds more
                // than it declared.
                z.next_out = &probe;
                z.avail_out = 1;
                rc = inflate(&z, Z_NO_FLUSH);
                if (z.avail_out == 0)
                    rc = Z_DATA_ERROR;
                break;
            }
            // avail_out has only 32 bits, so the room is granted in steps of at most 1 GiB; 2.5
            // GiB take three. next_out needs no reset, because inflate has moved it on to where
            // the next step begins.
            const uInt step = static_cast<uInt>(std::min<qint64>(outLeft, 0x40000000));
            z.avail_out = step;
            outLeft -= step;
        }
        rc = inflate(&z, Z_NO_FLUSH);
    }
    // Z_STREAM_END means zlib has also checked the stream's checksum. The length is compared as
    // well, because a valid stream may be shorter than its header says.
    const bool whole = rc == Z_STREAM_END && static_cast<qint64>(z.total_out) == length;
    inflateEnd(&z);
    if (!whole)
        return fail();
    return eDataCompressed;
}

// Writes the files first and the settings last, and returns true only if no file failed. On
// failure the ExposureSeries and exposure keys stay as they were.
bool CExposureSeries::SaveProject(QSettings& settings, const QString& dataFolder) const
{
    IHostServices* host = HostServices();
    host->AddMessage(9, tr("Speichere Projektdatei."), 0, -1.0f);
    // Exposures beyond kMaxExposures are not saved; the file numbers, the stored size and the
    // settings groups all follow this n.
    const int n = std::min(static_cast<int>(m_vecExposures.size()), static_cast<int>(kMaxExposures));
    const int saveMode = ProjectSaveMode(settings);

    std::printf("_____________________________________________________________\nSave Project\n");
    const double t0 = MP_UI_GetActualTime();
    MP_ClearBuffer();
    const int threads =
        MP_UI_getPossibleThreadsFromMemorySize(static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), 14);
    std::printf("Using up to %d threads at 32BIT\n", threads);
    CAlignmentScheduler scheduler(threads);
    for (int i = 0; i < n; ++i)
    {
        CAlignmentThread* job = scheduler.Enqueue(eSAVE_BUFFERS);
        job->m_pExposure = m_vecExposures[i];
        job->m_strImageFile = Pending(ImagePath(dataFolder, i));
        job->m_strWeightFile = Pending(WeightPath(dataFolder, i));
        job->m_iSaveMode = saveMode;
        job->m_iIndex = i;
        host->AddMessage(9,
                         tr("Belichtungsreihenbild wird komprimiert") +
                             QStringLiteral(" ... %1/%2").arg(i + 1).arg(n),
                         0, 0.75f * static_cast<float>(i + 1) / static_cast<float>(n));
    }
    host->AddMessage(9, tr("Bitte Geduld"), 1, -1.0f);
    // The files are written in here. The job results may be read only after it has returned.
    scheduler.Process();

    int failed = 0;
    // The first file that could not be written and why, under the name it was to take.
    QString failedFile, failedReason;
    for (const CAlignmentThread* job : scheduler.m_vecThreads)
    {
        if (job->m_iResult == 0)
            continue;
        ++failed;
        // First means first in queue order, which is the order of the exposures, not the job that
        // failed earliest in time.
        if (failedFile.isEmpty())
        {
            failedFile = Settled(job->m_strFailedFile);
            failedReason = job->m_strFailure;
        }
    }
    // Only a complete set of files replaces the previous one: within a project save the commit renames
    // them together with every other file of the project, else they are renamed here.
    CProjectCommit* commit = CProjectCommit::Active();
    if (failed == 0)
    {
        // Goes through all possible numbers, not just n, so that files of a longer series saved
        // earlier disappear. After five exposures shrink to three, the files numbered 0003 and
        // 0004 are removed.
        for (int i = 0; i < kMaxExposures; ++i)
        {
            const QString paths[2] = {ImagePath(dataFolder, i), WeightPath(dataFolder, i)};
            for (int k = 0; k < 2; ++k)
            {
                // k = 0 is the image, k = 1 the weights. A synthetic exposure keeps only its
                // weights, as its pixels can be calculated again; an image file left under its
                // number is removed.
                const bool wanted = i < n && (k == 1 || !m_vecExposures[i]->m_bSynthetic);
                if (commit)
                {
                    // Files are staged under their final names. A file that is not wanted counts
                    // only if it exists, so a missing one is no failure.
                    if (wanted ? !commit->StageFile(paths[k])
                               : QFile::exists(paths[k]) && !commit->StageRemoval(paths[k]))
                        ++failed;
                    continue;
                }
                // QFile::rename does not replace an existing file, so the old one has to go first.
                // Failing to remove a file that is no longer wanted does not fail the save.
                if (QFile::exists(paths[k]) && !QFile::remove(paths[k]) && wanted)
                    ++failed;
                if (wanted && !QFile::rename(Pending(paths[k]), paths[k]))
                    ++failed;
            }
        }
    }
    // A successful commit still needs the pending files, so they are kept for it. In every other
    // case what is left under temporary names is removed; after a complete direct rename nothing
    // is left and the calls have no effect.
    if (!commit || failed != 0)
    {
        for (int i = 0; i < n; ++i)
        {
            QFile::remove(Pending(ImagePath(dataFolder, i)));
            QFile::remove(Pending(WeightPath(dataFolder, i)));
        }
    }
    if (failed == 0)
    {
        settings.setValue(QStringLiteral("ExposureSeries/Size"), static_cast<unsigned>(n));
        settings.setValue(QStringLiteral("ExposureSeries/Width"), m_uiWidth);
        settings.setValue(QStringLiteral("ExposureSeries/Height"), m_uiHeight);
        settings.setValue(QStringLiteral("ExposureSeries/WidthPrev"), m_uiPreviewWidth);
        settings.setValue(QStringLiteral("ExposureSeries/HeightPrev"), m_uiPreviewHeight);
        settings.setValue(QStringLiteral("ExposureSeries/ScalingFactor"), MP_UI_GetPreviewScalingFactor());
        for (int i = 0; i < kMaxExposures; ++i)
        {
            const QString g = Group(i) + QLatin1Char('/');
            if (i >= n)
            {
                // Drops the groups of a longer series saved earlier into the same settings, just
                // as its files were removed above.
                settings.remove(Group(i));
                continue;
            }
            const CExposure* e = m_vecExposures[i];
            settings.setValue(g + QStringLiteral("FileName"), e->m_strFileName);
            settings.setValue(g + QStringLiteral("FilePath"), e->m_strFilePath);
            settings.setValue(g + QStringLiteral("Active"), e->m_bActive);
            settings.setValue(g + QStringLiteral("Master"), e->m_bMaster);
            settings.setValue(g + QStringLiteral("Dark"), e->m_bDark);
            settings.setValue(g + QStringLiteral("Flat"), e->m_bFlat);
            settings.setValue(g + QStringLiteral("Synthetic"), e->m_bSynthetic);
            settings.setValue(g + QStringLiteral("GlobalWeight"), e->m_fGlobalWeight);
            settings.setValue(g + QStringLiteral("ExposureValue"), e->m_fExposureValue);
            settings.setValue(g + QStringLiteral("AvgLuminance"), e->m_fAvgLuminance);
        }
        // Within a project save the project is saved once its commit is complete, which says so.
        if (!commit)
            host->AddMessage(9, tr("Projekt gespeichert"), 0, -1.0f);
    }
    else
    {
        // One message for the save: the first file that failed, with the system's reason where it gave
        // one (the others mostly fail for the same reason).
        const QString what = failedFile.isEmpty()
                                 ? tr("Eine Datei konnte nicht geschrieben werden")
                                 : ShownNames::Path(failedFile) +
                                       (failedReason.isEmpty() ? QString() : QStringLiteral(": ") + failedReason);
        host->AddMessage(9, tr("Dateifehler:") + QStringLiteral(" ") + what, 2, -1.0f);
        if (commit && !failedFile.isEmpty())
            commit->NoteFailure(failedFile, failedReason);
    }
    std::printf("%11.4f ms Save Project time\n", MP_UI_CalcTimeDifference(t0));
    return failed == 0;
}

// Appends the stored exposures and later addresses them by index from 0, so the series must be
// empty on entry. False means either that nothing was loaded, or that the series is there but at
// least one file could not be read.
bool CExposureSeries::LoadProject(QSettings& settings, const QString& dataFolder)
{
    bool complete = true;
    IHostServices* host = HostServices();
    host->AddMessage(10, tr("Lade Projektdatei."), 0, -1.0f);
    const int saveMode = ProjectSaveMode(settings);

    // The sizes are read as 64-bit values, so that negative or oversized entries are still
    // recognisable when they are checked. A missing key gives 0.
    const qint64 size = settings.value(QStringLiteral("ExposureSeries/Size")).toLongLong();
    const qint64 width = settings.value(QStringLiteral("ExposureSeries/Width")).toLongLong();
    const qint64 height = settings.value(QStringLiteral("ExposureSeries/Height")).toLongLong();
    const qint64 widthPrev = settings.value(QStringLiteral("ExposureSeries/WidthPrev")).toLongLong();
    const qint64 heightPrev = settings.value(QStringLiteral("ExposureSeries/HeightPrev")).toLongLong();
    // A negative size becomes 0 and loads an empty series; a size that is too large is cut to
    // kMaxExposures.
    const int n = static_cast<int>(std::clamp<qint64>(size, 0, kMaxExposures));
    // The sizes decide every allocation below: checked before any of them.
    if (n > 0 && (width <= 0 || height <= 0 || widthPrev <= 0 || heightPrev <= 0 || widthPrev > width ||
                  heightPrev > height || width * height > kMaxArea))
    {
        host->AddMessage(10, tr("Projekt could not be loaded"), 2, -1.0f);
        return false;
    }
    if (n > 0)
    {
        m_uiWidth = static_cast<unsigned>(width);
        m_uiHeight = static_cast<unsigned>(height);
        m_uiPreviewWidth = static_cast<unsigned>(widthPrev);
        m_uiPreviewHeight = static_cast<unsigned>(heightPrev);
    }
    // A missing, unreadable or non-finite factor becomes 0 here, and the current scaling factor
    // then stays in force.
    const float scaling = FiniteOr(settings.value(QStringLiteral("ExposureSeries/ScalingFactor")), 0.0f);
    if (scaling > 0.0f)
        MP_UI_SetPreviewScalingFactor(scaling);

    std::printf("_____________________________________________________________\nLoad Project\n");
    const double t0 = MP_UI_GetActualTime();
    MP_ClearBuffer();
    for (int i = 0; i < n; ++i)
    {
        const QString g = Group(i) + QLatin1Char('/');
        CExposure* e = new CExposure();
        // Appended before its buffers are created, so that the clean-up below also deletes the
        // exposure whose CreateBuffer failed.
        m_vecExposures.append(e);
        e->m_strFileName = settings.value(g + QStringLiteral("FileName")).toString();
        e->m_strFilePath = settings.value(g + QStringLiteral("FilePath")).toString();
        e->m_bActive = settings.value(g + QStringLiteral("Active")).toBool();
        e->m_bMaster = settings.value(g + QStringLiteral("Master")).toBool();
        e->m_bDark = settings.contains(g + QStringLiteral("Dark")) && settings.value(g + QStringLiteral("Dark")).toBool();
        e->m_bFlat = settings.contains(g + QStringLiteral("Flat")) && settings.value(g + QStringLiteral("Flat")).toBool();
        e->m_bSynthetic = settings.value(g + QStringLiteral("Synthetic")).toBool();
        e->m_fGlobalWeight = FiniteOr(settings.value(g + QStringLiteral("GlobalWeight")), 0.5f);
        const float ev = FiniteOr(settings.value(g + QStringLiteral("ExposureValue")), 0.5f);
        // FiniteOr has already replaced NaN and infinity by 0.5, so the clamp gets a real number:
        // 1.7 becomes 1.0 and -0.2 becomes 0.
        e->m_fExposureValue = std::clamp(ev, 0.0f, 1.0f);
        e->m_fAvgLuminance = FiniteOr(settings.value(g + QStringLiteral("AvgLuminance")), 0.0f);
        e->m_uiWidth = m_uiWidth;
        e->m_uiHeight = m_uiHeight;
        e->m_uiPreviewWidth = m_uiPreviewWidth;
        e->m_uiPreviewHeight = m_uiPreviewHeight;
        // The four sizes must be set before this call. If it fails, the series is given up as a
        // whole, and m_pMaster is reset because it may point to an exposure just deleted.
        if (!e->CreateBuffer())
        {
            for (CExposure* x : m_vecExposures)
                delete x;
            m_vecExposures.clear();
            m_pMaster = nullptr;
            host->AddMessage(10, tr("Projekt could not be loaded"), 2, -1.0f);
            return false;
        }
        // CreateBuffer has cleared every buffer already; a second pass would only cost time.
        if (e->m_bMaster)
            m_pMaster = e;
    }

    {
        const int threads =
            MP_UI_getPossibleThreadsFromMemorySize(static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), 14);
        std::printf("Using up to %d threads at 32BIT\n", threads);
        CAlignmentScheduler scheduler(threads);
        for (int i = 0; i < n; ++i)
        {
            CAlignmentThread* job = scheduler.Enqueue(eLOAD_BUFFERS);
            job->m_pExposure = m_vecExposures[i];
            job->m_strImageFile = ImagePath(dataFolder, i);
            job->m_strWeightFile = WeightPath(dataFolder, i);
            // Must be the mode the files were saved with, which is why the project's own SaveMode
            // key takes precedence over the host's.
            job->m_iSaveMode = saveMode;
            job->m_iIndex = i;
            host->AddMessage(10,
                             tr("Belichtungsreihenbild wird dekomprimiert") +
                                 QStringLiteral(" ... %1/%2").arg(i + 1).arg(n),
                             0, 0.8f * static_cast<float>(i + 1) / static_cast<float>(n));
        }
        host->AddMessage(10, tr("Bitte Geduld"), 1, -1.0f);
        scheduler.Process();
        // A file that could not be read leaves zeros in its buffer: the document is not the project.
        for (const CAlignmentThread* job : scheduler.m_vecThreads)
        {
            // One failed job makes the result false, but loading goes on, so that the other
            // exposures are still shown.
            if (job->m_iResult != 0)
                complete = false;
        }
    }
    host->AddMessage(10, tr("Erzeuge Previewbilder"), 0, 0.8f);
    std::printf("%11.4f ms time for Load\n", MP_UI_CalcTimeDifference(t0));

    {
        const int threads =
            MP_UI_getPossibleThreadsFromMemorySize(static_cast<int>(m_uiWidth), static_cast<int>(m_uiHeight), 1);
        std::printf("Using up to %d threads at 32BIT\n", threads);
        // Previews are made from the full-size pixels, so these jobs get a scheduler of their own,
        // started after the loading jobs are done.
        CAlignmentScheduler scheduler(threads);
        for (CExposure* e : m_vecExposures)
            scheduler.Enqueue(ePREVIEW_AFTER_LOAD)->m_pExposure = e;
        scheduler.Process();
    }
    host->AddMessage(10, tr("Erzeuge synthetische Bilder"), 0, 0.92f);
    // Comes last because synthetic images have no image file in the project and are calculated
    // from the exposures loaded above.
    UpdateSynthetics();
    host->AddMessage(10, tr("Projekt geladen"), 0, 1.0f);
    std::printf("%11.4f ms Zoom Previews\n", MP_UI_CalcTimeDifference(t0));
    return complete;
}
