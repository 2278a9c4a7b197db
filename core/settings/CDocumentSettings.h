// The settings the document model reads: merge, RAW development, film type, the result files' save
// options, the options the views use, the application that handed the images over and the modes a
// post-processing render runs with. The windows
// write them on every change and show them; the model (merges, loading, after-load steps, the result
// writer, post-processing) reads them here and never a window.
//
// Readers on any thread take a snapshot: one immutable record, swapped whole by every write, so a
// reader never sees half of an old and half of a new state. Taking it costs a lock and a reference
// count, well under a microsecond.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

#include "settings/SFileFormatOptions.h"
#include "settings/SFilmTypeSettings.h"
#include "settings/SMergeSettings.h"
#include "settings/SPostProcessingModes.h"
#include "settings/SRawDevSettings.h"

struct SDocumentSettings
{
    SMergeSettings merge;
    SRawDevSettings rawDev; // always in range (Clamped)
    SFilmTypeSettings filmType;
    SFileFormatOptions fileFormat;
    bool bHDRGammaView = false;   // options window's "gamma/view": views of HDR buffers in display gamma
    QString strImportApplication; // "Lightroom", "Photoshop", ...; empty when started on its own
    SPostProcessingModes postProcessing;
};

class CDocumentSettings : public QObject
{
    Q_OBJECT
public:
    enum EPart
    {
        eMerge = 1,
        eRawDev = 2,
        eFilmType = 4,
        eFileFormat = 8,
        eOptions = 16,
        eImport = 32,
        ePostProcessingModes = 64
    };

    explicit CDocumentSettings(QObject* parent = nullptr);

    using Snapshot = std::shared_ptr<const SDocumentSettings>;
    // Any thread: the whole record as one consistent state.
    Snapshot Get() const;
    SMergeSettings Merge() const { return Get()->merge; }
    SRawDevSettings RawDev() const { return Get()->rawDev; }
    SFilmTypeSettings FilmType() const { return Get()->filmType; }
    SFileFormatOptions FileFormat() const { return Get()->fileFormat; }
    bool HDRGammaView() const { return Get()->bHDRGammaView; }
    QString ImportApplication() const { return Get()->strImportApplication; }
    SPostProcessingModes PostProcessingModes() const { return Get()->postProcessing; }

    // Writers (the windows, on the GUI thread; tests and tools on any). Each swaps in a new record
    // and then emits changed() with the parts it wrote, when anything changed.
    void SetMerge(const SMergeSettings& merge);
    void SetRawDev(const SRawDevSettings& rawDev); // stored clamped: rawdev.ini is outside input
    void SetFilmType(const SFilmTypeSettings& filmType);
    void SetFileFormat(const SFileFormatOptions& options);
    void SetHDRGammaView(bool on);
    void SetImportApplication(const QString& application);
    void SetPostProcessingModes(const SPostProcessingModes& modes);
    // The luminance weights alone (the options window's sliders), the other modes kept.
    void SetLuminanceWeights(float red, float green, float blue);
    // Several parts at once, as one new record.
    void Set(const SDocumentSettings& settings);
    // Back to the defaults (a model without windows).
    void Reset();

signals:
    void changed(int parts);

private:
    template <typename F>
    void Write(int part, F change);

    mutable std::mutex m_mutex; // guards the pointer only; records are never changed in place
    Snapshot m_current;
    std::mutex m_writeMutex; // one writer at a time: a write is copy, change, swap
};

// Holds a copy of the settings for the calling thread: while it lives, every Get() on that thread
// (and so every reader of the model there) sees the copy, whatever the windows write meanwhile.
// Scopes nest; a scope ends on the thread that began it.
class CPinnedDocumentSettings
{
public:
    explicit CPinnedDocumentSettings(CDocumentSettings::Snapshot copy);
    ~CPinnedDocumentSettings();
    CPinnedDocumentSettings(const CPinnedDocumentSettings&) = delete;
    CPinnedDocumentSettings& operator=(const CPinnedDocumentSettings&) = delete;

private:
    CDocumentSettings::Snapshot m_copy;
    const CDocumentSettings::Snapshot* m_pFormer;
};

// The application's document settings: the one record the windows write and the model reads.
CDocumentSettings* DocumentSettings();
