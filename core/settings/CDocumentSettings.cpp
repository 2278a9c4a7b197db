/*
 * Keeps the document's settings in one immutable record that the setters replace through Write,
 * naming the parts they touch. A setter's lambda compares the new value with the stored one and
 * returns false to drop the write, so equal values raise no signal; Set is the exception. Get
 * hands out the current record, unless a CPinnedDocumentSettings on the calling thread has fixed a
 * copy for it.
 */
#include "settings/CDocumentSettings.h"

#include <cstring>

namespace
{
// Bytes are compared, so 0.0 and -0.0 count as different, as would differing padding; the cost is
// just one more record and signal.
bool SameBytes(const SRawDevSettings& a, const SRawDevSettings& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool Same(const SFilmTypeSettings& a, const SFilmTypeSettings& b)
{
    return a.iType == b.iType && a.fIntensity == b.fIntensity && a.fGraining == b.fGraining &&
           std::memcmp(a.afRecord, b.afRecord, sizeof a.afRecord) == 0;
}
// A field added to the record must be added here too, or a change to it alone is dropped by
// SetFileFormat.
bool Same(const SFileFormatOptions& a, const SFileFormatOptions& b)
{
    return a.fJpegQualityPosition == b.fJpegQualityPosition && a.bJpegOptimize == b.bJpegOptimize &&
           a.bJpegProgressive == b.bJpegProgressive && a.iTiffCompressionIndex == b.iTiffCompressionIndex &&
           a.iPngCompressionIndex == b.iPngCompressionIndex && a.bPngInterlaced == b.bPngInterlaced;
}
// The copy pinned for this thread, if any.
thread_local const CDocumentSettings::Snapshot* t_pPinnedDocumentSettings = nullptr;
} // namespace

// The thread's pointer refers to m_copy inside this object, so the object must stay in place and
// be destroyed on the thread that made it. Nested pins must end in reverse order, since each one
// restores the pointer it found.
CPinnedDocumentSettings::CPinnedDocumentSettings(CDocumentSettings::Snapshot copy)
    : m_copy(std::move(copy)), m_pFormer(t_pPinnedDocumentSettings)
{
    // A null copy pins nothing and leaves an outer pin in force.
    if (m_copy)
        t_pPinnedDocumentSettings = &m_copy;
}

CPinnedDocumentSettings::~CPinnedDocumentSettings()
{
    t_pPinnedDocumentSettings = m_pFormer;
}

CDocumentSettings::CDocumentSettings(QObject* parent)
    : QObject(parent), m_current(std::make_shared<const SDocumentSettings>())
{
}

CDocumentSettings::Snapshot CDocumentSettings::Get() const
{
    // A pinned thread does not see new writes here, not even its own.
    if (t_pPinnedDocumentSettings)
        return *t_pPinnedDocumentSettings;
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

template <typename F>
void CDocumentSettings::Write(int part, F change)
{
    int parts = 0;
    {
        const std::lock_guard<std::mutex> writer(m_writeMutex);
        Snapshot stored;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Taken from m_current and not through Get, as a pinned thread would otherwise build
            // on its old copy and undo newer writes.
            stored = m_current;
        }
        auto next = std::make_shared<SDocumentSettings>(*stored);
        parts = change(*next) ? part : 0;
        if (!parts)
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_current = std::move(next);
    }
    emit changed(parts);
}

void CDocumentSettings::SetMerge(const SMergeSettings& merge)
{
    Write(eMerge,
          [&](SDocumentSettings& s)
          {
              if (s.merge == merge)
                  return false;
              s.merge = merge;
              return true;
          });
}

void CDocumentSettings::SetRawDev(const SRawDevSettings& rawDev)
{
    // Clamped before comparing, so an out-of-range request that ends on the stored value is no
    // change.
    const SRawDevSettings clamped = rawDev.Clamped();
    Write(eRawDev,
          [&](SDocumentSettings& s)
          {
              if (SameBytes(s.rawDev, clamped))
                  return false;
              s.rawDev = clamped;
              return true;
          });
}

void CDocumentSettings::SetFilmType(const SFilmTypeSettings& filmType)
{
    Write(eFilmType,
          [&](SDocumentSettings& s)
          {
              if (Same(s.filmType, filmType))
                  return false;
              s.filmType = filmType;
              return true;
          });
}

void CDocumentSettings::SetFileFormat(const SFileFormatOptions& options)
{
    Write(eFileFormat,
          [&](SDocumentSettings& s)
          {
              if (Same(s.fileFormat, options))
                  return false;
              s.fileFormat = options;
              return true;
          });
}

void CDocumentSettings::SetHDRGammaView(bool on)
{
    Write(eOptions,
          [&](SDocumentSettings& s)
          {
              if (s.bHDRGammaView == on)
                  return false;
              s.bHDRGammaView = on;
              return true;
          });
}

void CDocumentSettings::SetImportApplication(const QString& application)
{
    Write(eImport,
          [&](SDocumentSettings& s)
          {
              if (s.strImportApplication == application)
                  return false;
              s.strImportApplication = application;
              return true;
          });
}

void CDocumentSettings::SetPostProcessingModes(const SPostProcessingModes& modes)
{
    Write(ePostProcessingModes,
          [&](SDocumentSettings& s)
          {
              if (s.postProcessing == modes)
                  return false;
              s.postProcessing = modes;
              return true;
          });
}

// Replaces just the weights inside the write, so another thread's change to the other modes
// survives; a copy read earlier and passed to SetPostProcessingModes could overwrite it.
void CDocumentSettings::SetLuminanceWeights(float red, float green, float blue)
{
    const std::array<float, 3> weights{{red, green, blue}};
    Write(ePostProcessingModes,
          [&](SDocumentSettings& s)
          {
              if (s.postProcessing.afLuminance == weights)
                  return false;
              s.postProcessing.afLuminance = weights;
              return true;
          });
}

void CDocumentSettings::Set(const SDocumentSettings& settings)
{
    SDocumentSettings next = settings;
    next.rawDev = settings.rawDev.Clamped();
    Write(eMerge | eRawDev | eFilmType | eFileFormat | eOptions | eImport | ePostProcessingModes,
          [&](SDocumentSettings& s)
          {
              // Nothing is compared here: all seven parts are reported even when the records are
              // equal.
              s = next;
              return true;
          });
}

void CDocumentSettings::Reset()
{
    Set(SDocumentSettings());
}

CDocumentSettings* DocumentSettings()
{
    static CDocumentSettings s_settings;
    return &s_settings;
}
