// The program's options (SAppOptions): the options window and the views write them, everybody reads
// them here and never a window. The one application instance, AppOptions(), hands the engine's share
// to the engine whenever it changes (AppOptionsEngine.h), so no window writes an engine value itself.
//
// Readers on any thread take a snapshot: one immutable record, swapped whole by every write, so a
// reader never sees half of an old and half of a new state.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

#include "settings/SAppOptions.h"

class CAppOptions : public QObject
{
    Q_OBJECT
public:
    enum EPart
    {
        eProgram = 1,
        eExport = 2,
        eEngine = 4,
        eAutomatics = 8,
        // 16 was the luminance weights' part; they live in the post-processing modes.
        eDisplay = 32,
        eAll = eProgram | eExport | eEngine | eAutomatics | eDisplay
    };

    explicit CAppOptions(QObject* parent = nullptr);

    using Snapshot = std::shared_ptr<const SAppOptions>;
    // Any thread: the whole record as one consistent state.
    Snapshot Get() const;

    // Writers (the windows on the GUI thread; tests on any). Each makes a new record from the current
    // one and swaps it in, then emits changed() with the parts that differ. A writer names the parts it
    // writes; the first write of a part reports it even when it holds the defaults, since until then
    // nobody has handed its values on.
    void Set(const SAppOptions& options);
    void Change(int parts, const std::function<void(SAppOptions&)>& change);
    // Only the display values, for the views.
    void SetDisplay(const std::function<void(SAppOptions::SDisplay&)>& change);
    // Back to the defaults (tests); counts as a write.
    void Reset();
    // Hands the named parts on in full, changed or not: the options window does so when it has read
    // options.ini and on apply, since others may have set the engine's values meanwhile.
    void HandOn(int parts) { emit handOnRequested(parts); }

    // The parts in which two records differ.
    static int Differences(const SAppOptions& a, const SAppOptions& b);

signals:
    void changed(int parts);
    void handOnRequested(int parts);

private:
    mutable std::mutex m_mutex; // guards the pointer only; records are never changed in place
    Snapshot m_current;
    std::mutex m_writeMutex; // one writer at a time: a write is copy, change, swap
    int m_iWrittenParts = 0;
};

// The application's options: the one record the options window writes and everybody reads. Its
// changes reach the engine's values (ApplyAppOptionsToEngine).
CAppOptions* AppOptions();
