// What the tool-window openers need of the document around them: usage counters, an undo point, the
// post-processed result, the painter's textures, a new merge after the options were applied, the RAW
// development dialog and opening what the batch window hands back.
#pragma once

#include <QVector>

struct SExposure;
struct STextureEntry;

class IToolWindowHost
{
public:
    virtual ~IToolWindowHost() = default;
    virtual void CountToolUsage(const char* key) = 0;
    virtual void SetUndo() = 0;
    // True when a post-processed result of at least one pixel exists.
    virtual bool HasPostProcessedResult() const = 0;
    virtual void LoadPainterTexture(const STextureEntry& row) = 0;
    // The options window was closed with its values applied: the open series is merged anew.
    virtual void OptionsApplied() = 0;
    virtual void RunRawDevelopment() = 0;
    // Lets the open document's running merge end: the batch merges with the same engine.
    virtual void SettleDocument() {}
    // What the batch window handed back (possibly nothing): opened as the document, or the open
    // document kept and shown again.
    virtual void OpenBatchBracket(QVector<SExposure> bracket) = 0;
    // A tool whose work the result takes up (the selective painter) changed it: the result is
    // rendered again and the document counts a change.
    virtual void ToolResultChanged() {}
};
