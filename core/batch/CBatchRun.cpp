#include "batch/CBatchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "batch/CBatchFiles.h"
#include "exposure/CExposure.h"
#include "io/CResultWriter.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "runtime/MP_enginelock.h"

CDocumentSettings::Snapshot BatchDocumentSettings(bool panorama)
{
    auto settings = std::make_shared<SDocumentSettings>(*DocumentSettings()->Get());
    settings->postProcessing.iToneMappingMultiple = 0;
    settings->postProcessing.bPanorama = panorama;
    return settings;
}

namespace BatchRun
{
namespace
{
QString BatchRunTr(const char* text)
{
    return QCoreApplication::translate("HDRBatchWindow", text);
}

void BatchRunPost(const QString& text, int level, float progress = -1.0f)
{
    HostServices()->AddMessage(BatchCalc::kRunCategory, text, level, progress);
}

// The path handed to the writer for a temporary file: the writers choose the type by the name, and a
// ".tif32" is written under ".tif".
QString BatchRunWriterPath(const QString& temporary, const QString& extension)
{
    if (extension.compare(QLatin1String(".tif32"), Qt::CaseInsensitive) == 0 && temporary.endsWith(QLatin1String(".tif")))
        return temporary + QStringLiteral("32");
    return temporary;
}
} // namespace

void TakeDocumentSettings(SJob* job, bool panorama)
{
    job->settings = BatchDocumentSettings(panorama);
    // The luminance weights the engine merges and renders with: the post-processing modes'.
    for (int c = 0; c < 3; ++c)
        job->afLuminance[c] = job->settings->postProcessing.afLuminance[static_cast<size_t>(c)];
    job->bPanorama = panorama;
}

float OverallProgress(int i, int n, float f)
{
    if (n <= 0)
        return 1.0f;
    return 1.0f - (static_cast<float>(i) + 1.0f - f) / static_cast<float>(n);
}

QString RemainingTimeText(double seconds)
{
    if (!(seconds >= 1.0))
        return QString();
    const qint64 whole = static_cast<qint64>(seconds);
    const qint64 m = whole / 60, s = whole % 60;
    QString text;
    if (m > 1)
        text += QStringLiteral("%1 ").arg(m) + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Minuten")) + QLatin1Char(' ');
    else if (m == 1)
        text += QStringLiteral("1 ") + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Minute")) + QLatin1Char(' ');
    if (s > 1)
        text += QStringLiteral("%1 ").arg(s) + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Sekunden"));
    else if (s == 1)
        text += QStringLiteral("1 ") + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Sekunde"));
    return text;
}

QString DoneText(int done, int total, double remainingSeconds)
{
    QString text = QStringLiteral("%1/%2 ").arg(done).arg(total) + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "abgeschlossen"));
    const QString remaining = RemainingTimeText(remainingSeconds);
    if (!remaining.isEmpty())
        text += QStringLiteral(" - ") + BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "geschätze Restzeit")) +
                QStringLiteral(": ") + remaining;
    return text;
}

QString SummaryText(const SSummary& summary)
{
    return BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Stapelverarbeitung beendet: %1 gespeichert, %2 übersprungen, %3 fehlgeschlagen"))
        .arg(summary.iWritten)
        .arg(summary.iSkipped)
        .arg(summary.iFailed);
}

int Run(const SJob& job, const SHooks& hooks, SSummary* summary)
{
    // Every series of the run reads the settings as they were at the start.
    const CPinnedDocumentSettings pinned(job.settings);
    // Every engine operation of this thread answers to the run's token while the run goes on.
    const MP::CancelScope cancelScope(job.pCancel.get());
    const BatchCalc::CEngineModes modes(job.bPanorama);
    // What an earlier run of this machine left behind when it was killed while saving.
    BatchFiles::RemoveStaleTemporaries(job.strTarget);
    const MP::CancelToken* token = job.pCancel.get();
    const auto cancelled = [&hooks, token]
    { return (token && token->IsCancelled()) || (hooks.cancelled && hooks.cancelled()); };
    const int n = job.rows.size();
    int total = 0;
    for (const SRow& row : job.rows)
        total += row.bChecked ? 1 : 0;
    MP_UI_SetAnimCount(0.0f);
    float anim = 0.0f;
    int done = 0, written = 0, failed = 0;
    qint64 summedMs = 0;
    for (int i = n - 1; i >= 0; --i)
    {
        if (cancelled())
            break;
        const int writtenBefore = written;
        const SRow& row = job.rows[i];
        if (row.bChecked)
        {
            MP_UI_SetLuminanzConvRGB(job.afLuminance[0], job.afLuminance[1], job.afLuminance[2]);
            MP_UI_SetNewRandomSeed();
            anim += 1.0f;
            MP_UI_SetAnimCount(anim);
            QElapsedTimer timer;
            timer.start();
            BatchCalc::SHooks calc;
            calc.cancelled = cancelled;
            calc.pToken = token;
            calc.stage = [&](BatchCalc::EStage stage, float share)
            {
                if (hooks.stage)
                    hooks.stage(i, stage);
                HostServices()->AddProgress(BatchCalc::kRunCategory, OverallProgress(i, n, share));
            };
            const QString folder = job.strTarget;
            bool stopped = false;
            QString failure;
            // The result's name is free when it is written: an older file is never replaced.
            const auto save = [&](const std::function<bool(const QString&)>& write)
            {
                calc.Stage(BatchCalc::eStageSave);
                if (cancelled())
                {
                    stopped = true;
                    return;
                }
                const QString path = BatchFiles::TargetPath(folder, row.strTitle, job.strExtension, true);
                BatchRunPost(BatchRunTr(QT_TRANSLATE_NOOP("HDRBatchWindow", "Speichere")) + QLatin1Char(' ') +
                                 QFileInfo(path).fileName(),
                             0);
                // The system's reason of a failed write (a full disk, a file size limit, a folder
                // that refuses files) is the last error the write left; other errors a write meets
                // on its way (a missing metadata source) say nothing of why it failed. Next comes
                // what the writer noted itself (memory it could not have), unless it stood in for a
                // reason the library did not give.
                errno = 0;
                QString naming;
                bool writerRan = false;
                const QString writtenPath = BatchFiles::WriteUnderFreeName(
                    folder, row.strTitle, job.strExtension,
                    [&](const QString& temporary)
                    {
                        writerRan = true;
                        return write(BatchRunWriterPath(temporary, job.strExtension)) && !cancelled();
                    },
                    &naming);
                const bool ok = !writtenPath.isEmpty();
                const int last = errno;
                const MP::SFileCheck noted = writerRan ? CResultWriter::LastFailure() : MP::SFileCheck();
                int error = (last == ENOSPC || last == EDQUOT || last == EFBIG || last == EROFS ||
                             last == EIO || last == EACCES || last == EPERM)
                                ? last
                                : 0;
                if (error == 0 && noted.eResult == MP::EFileCheck::Failed && noted.iErrno != EIO)
                    error = noted.iErrno;
                if (cancelled())
                    stopped = true;
                else if (ok)
                {
                    ++written;
                    if (hooks.rowWritten)
                        hooks.rowWritten(i, writtenPath);
                }
                else
                    // The written result that took no name says why; else the write's reason.
                    failure = QFileInfo(path).fileName() + QStringLiteral(": ") +
                              (!naming.isEmpty() ? naming
                               : error != 0      ? QString::fromLocal8Bit(std::strerror(error))
                                                 : QCoreApplication::translate("HDRMainWindow",
                                                                               "konnte nicht erstellt werden"));
            };
            if (job.iHDRMode == 0)
            {
                BatchCalc::SResult result =
                    BatchCalc::CalculateResult(row.files, job.merge, job.pPreset.get(), row.strTitle, &calc);
                if (result.bCancelled || cancelled())
                    stopped = true;
                else if (!result.bOk)
                    failure = result.strFailure;
                else
                    save([&](const QString& path)
                         {
                             return CResultWriter::SaveImageFile(path, const_cast<unsigned short*>(result.pixels->Data()), 100, false,
                                                                 result.size.width(), result.size.height(),
                                                                 result.strMasterPath, nullptr, result.iDpi);
                         });
            }
            else
            {
                QSize size;
                QString master;
                const CResultWriter::FloatPicture bitmap =
                    BatchCalc::Calculate32BitHDR(row.files, job.merge, row.strTitle, &failure, &size, &master, &calc);
                if (cancelled())
                    stopped = true;
                else if (!bitmap)
                {
                    // A row whose files did not load was reported by the calculation; what is left is the
                    // bitmap that could not be had.
                    const QString memory = QCoreApplication::translate("HDRBatchExposureWidget", "Zu wenig Arbeitsspeicher");
                    if (failure.isEmpty() || failure == memory)
                    {
                        BatchRunPost(memory, 2);
                        failure = memory;
                    }
                }
                else
                    save([&](const QString& path)
                         { return CResultWriter::SaveImageFileFromFiBitmap(path, size.width(), size.height(), bitmap.get()); });
            }
            if (stopped)
                break;
            if (written == writtenBefore)
            {
                ++failed;
                if (hooks.rowFailed)
                    hooks.rowFailed(i, failure);
            }
            HostServices()->AddProgress(BatchCalc::kRunCategory, OverallProgress(i, n, 1.0f));
            ++done;
            summedMs += timer.elapsed();
            const double remaining =
                static_cast<double>(total - done) * static_cast<double>(summedMs) / 1000.0 / static_cast<double>(done);
            BatchRunPost(DoneText(done, total, remaining), 1);
        }
        if (hooks.rowDone)
            hooks.rowDone(i);
        HostServices()->AddProgress(BatchCalc::kRunCategory, 1.0f - static_cast<float>(i) / static_cast<float>(n));
    }
    if (summary)
    {
        summary->iWritten = written;
        summary->iFailed = failed;
        // Unchecked rows and the rows a cancel left.
        summary->iSkipped = n - written - failed;
    }
    return written;
}
} // namespace BatchRun
