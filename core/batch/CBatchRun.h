// An unattended batch run without a window: the job the batch window fills on its GUI thread (rows,
// target, format, mode, merge settings, preset and settings copies), and the loop that merges,
// post-processes (or merges to 32 bit) and saves each checked row at full size under a free name,
// the last row first, reporting through the host's progress service in category 11. The loop reads
// nothing but its job; it stops at a cancel inside the row in hand and writes nothing for that row.
// The run carries its own cancel token: cancelling it stops this run only, and no other cancel (the
// engine's interactive flag, another render's token) stops it.
#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

#include "batch/CBatchCalculation.h"
#include "series/CExposureSeries.h"
#include "settings/CDocumentSettings.h"
#include "settings/SMergeSettings.h"

class CPostProcessing;

namespace MP
{
class CancelToken;
}

namespace BatchRun
{
struct SRow
{
    QVector<SExposure> files;
    QString strTitle;
    bool bChecked = false;
};

struct SJob
{
    QVector<SRow> rows;
    QString strTarget;
    // The format's extension with its dot (".jpg", ".tif32", ...).
    QString strExtension;
    // 0: tone-mapped results; else 32-bit results.
    int iHDRMode = 0;
    int iPresetIndex = -1;
    // The options' luminance weights, handed to the engine before each row.
    float afLuminance[3] = {0.2126f, 0.7152f, 0.0722f};
    SMergeSettings merge;
    // The run's own copy of the preset; null: the merge is the result's look.
    std::shared_ptr<CPostProcessing> pPreset;
    // The document settings as they were at the start (RAW development, file options): every series
    // of the run reads these.
    CDocumentSettings::Snapshot settings;
    // Left and right image edges joined (the batch's panorama choice).
    bool bPanorama = false;
    // The run's stop request (any thread may cancel it while the run goes on). Null: the run stops
    // through the hooks only.
    std::shared_ptr<MP::CancelToken> pCancel;
};
} // namespace BatchRun

// The document settings as a batch merges and renders with them: the light mode off and the batch's
// own panorama choice, whatever the open document uses.
CDocumentSettings::Snapshot BatchDocumentSettings(bool panorama);

namespace BatchRun
{
// The job's copy of the document settings as they are now (BatchDocumentSettings), the luminance
// weights of their post-processing modes and the panorama choice: what the batch window's run and
// halvero-batch both start from.
void TakeDocumentSettings(SJob* job, bool panorama);

struct SHooks
{
    // True: stop (checked before each row and inside the row in hand), as the job's token.
    std::function<bool()> cancelled;
    // A row is over (processed, skipped or unchecked); i is its index in the job.
    std::function<void(int i)> rowDone;
    // Observers of the run (tests): a row's stage begins.
    std::function<void(int i, BatchCalc::EStage stage)> stage;
    // A checked row was worked on and gave no file: why, as the run knows it (the calculation's
    // message, the system's reason the file could not be written or why the written file took no
    // name; empty when none is known).
    std::function<void(int i, const QString& reason)> rowFailed;
    // A checked row's file stands complete under its free name path.
    std::function<void(int i, const QString& path)> rowWritten;
};

// The overall share done while row i (walked from the last down) has done its own share f:
// 1 - (i + 1 - f) / n, which is 1 - i / n at the row's end.
float OverallProgress(int i, int n, float f);
// "1 Minute 1 Sekunde", "2 Minuten 5 Sekunden", "2 Minuten ", "" (under one second).
QString RemainingTimeText(double seconds);
// "k/n abgeschlossen", with " - geschätze Restzeit: ..." while time remains.
QString DoneText(int done, int total, double remainingSeconds);

// What a run did with its rows: every row of the job is counted once. Written: its file stands in the
// target folder. Failed: a checked row that was worked on and gave no file (its images did not load,
// the result could not be had or the file could not be written). Skipped: an unchecked row, and every
// row a cancel left unfinished.
struct SSummary
{
    int iWritten = 0;
    int iSkipped = 0;
    int iFailed = 0;
};

// The summary line a run ends with: "3 Reihen gespeichert, 1 übersprungen, 0 fehlgeschlagen".
QString SummaryText(const SSummary& summary);

// Runs the job on the calling thread in the batch's engine modes (BatchCalc::CEngineModes, the former
// modes back when it returns); returns the number of files written, and what became of every row in
// *summary (optional).
int Run(const SJob& job, const SHooks& hooks, SSummary* summary = nullptr);
} // namespace BatchRun
