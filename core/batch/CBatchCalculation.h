// The calculations of a batch row, without a window: the merge of its series with merge settings
// taken once, its preview through the render path, and, for a run, the full-size tone-mapped result
// in a buffer of its own or the full-size 32-bit result. Inputs come as records (merge settings, the
// preset to apply, the file paths); no widget is read.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include <FreeImage.h>

#include "series/CExposureSeries.h"
#include "io/CResultWriter.h"
#include "settings/SMergeSettings.h"
#include "postprocessing/CPostProcessingRender.h"

class CPostProcessing;

namespace MP
{
class CancelToken;
}

namespace BatchCalc
{
// Progress category of a run's messages.
constexpr int kRunCategory = 11;

// Holds the options' preview-mode flag at a value for its life and puts the former value back on
// every way out.
class CPreviewModeScope
{
public:
    explicit CPreviewModeScope(bool on);
    ~CPreviewModeScope();
    CPreviewModeScope(const CPreviewModeScope&) = delete;
    CPreviewModeScope& operator=(const CPreviewModeScope&) = delete;

private:
    bool m_bFormer;
};

// The engine modes a batch works in, for its previews and its run: batch mode on, no kernel log
// lines, one tone-mapping pass, the batch's own panorama choice. Set under the engine lock when made;
// the former values go back under it when it ends (the animation count too, which a run counts up).
class CEngineModes
{
public:
    explicit CEngineModes(bool panorama);
    ~CEngineModes();
    CEngineModes(const CEngineModes&) = delete;
    CEngineModes& operator=(const CEngineModes&) = delete;

private:
    int m_iBatchMode;
    int m_iKernelOutput;
    int m_iTonemappingMultiple;
    int m_iPanorama;
    float m_fAnimCount;
};

// The series takes the kernel name and the parameter block of the settings.
void ApplyMerge(CExposureSeries& series, const SMergeSettings& merge);
// ApplyMerge, then the series merges its active exposures in the current mode.
void Merge(CExposureSeries& series, const SMergeSettings& merge);

// The picture of a series' merged result in the current mode through the preset, or of the merged
// result itself without a preset. Null when the series has no result.
QImage RenderPicture(CExposureSeries& series, CPostProcessing* preset);

// The slot of the 32-bit fusion's reference among n active exposures: the master's slot (>= 0), else
// the last one darker than 0.5, else the middle one (n / 2).
int ReferenceSlot(const QVector<float>& luminances, int masterSlot);

// The steps of a row's full-size calculation, and the share of the row done when each begins.
enum EStage
{
    eStageLoad,
    eStageMerge,
    eStagePostProcessing,
    eStageSave
};
float StageShare(EStage stage);

// What a full-size calculation tells and asks its caller on its way. Both may be empty.
struct SHooks
{
    // Called when a stage begins (and with eStageSave and 1 when the row's file is written).
    std::function<void(EStage stage, float share)> stage;
    // True: stop, the row gives no result.
    std::function<bool()> cancelled;
    // The run's own stop request: the engine operations of the calculation answer to it (and not to
    // the engine's interactive flag); cancelling it stops the row as cancelled() does. May be null.
    const MP::CancelToken* pToken = nullptr;
    bool Cancelled() const;
    void Stage(EStage s) const
    {
        if (stage)
            stage(s, StageShare(s));
    }
};

struct SResult
{
    bool bOk = false;
    // The warning or error posted when there is no result.
    QString strFailure;
    SharedSamples pixels; // 16-bit RGB, size; null without a result
    QSize size;
    // The master's file: the metadata source of the saved result.
    QString strMasterPath;
    // The master's output resolution, stored with the saved result (0: none known).
    int iDpi = 0;
    // Stopped by the hooks' cancel: no result and no message.
    bool bCancelled = false;
};

// The full-size tone-mapped result of a run: a new series of the row's own (detached) loads the files
// at full size and merges them; the exposures' full-size buffers are freed after the merge; the preset
// (null: the merge is the result) renders through the render path into the result's own buffer.
// Messages go to category 11 under the row's title.
SResult CalculateResult(const QVector<SExposure>& files, const SMergeSettings& merge, CPostProcessing* preset,
                        const QString& title, const SHooks* hooks = nullptr);

// The full-size 32-bit merge of a run as a float RGB bitmap (the writer's own kind of float picture);
// null with *failure (optional) when the files do not load or the bitmap cannot be had. *size
// (optional): its size; *masterPath (optional): the master's file.
// With hooks, a cancel gives null and *failure empty.
CResultWriter::FloatPicture Calculate32BitHDR(const QVector<SExposure>& files, const SMergeSettings& merge,
                                              const QString& title, QString* failure = nullptr, QSize* size = nullptr,
                                              QString* masterPath = nullptr, const SHooks* hooks = nullptr);
// Tests: while set, the 32-bit result's float bitmap cannot be had (as when memory is short).
void SetFloatBitmapRefusedForTesting(bool refused);
} // namespace BatchCalc
