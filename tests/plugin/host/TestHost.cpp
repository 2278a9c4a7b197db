/*
 * Loads a plug-in module with dlopen and plays the host to it: it fills an export record from a
 * document, calls the entry point selector by selector and answers the callbacks made meanwhile.
 * Those callbacks carry no host argument, so they find their CTestHost through one process-wide
 * pointer, which the constructor and CallWith set. SetDocument has to come before an export, since
 * AdvanceState serves pixels from the copy it keeps. Requests, progress and handle counts are
 * logged for the tests to compare.
 */
#include "TestHost.h"

#include <cstring>
#include <dlfcn.h>

namespace
{
CTestHost* g_pCurrentTestHost = nullptr;

struct STestHostMemory
{
    std::vector<uint8_t> bytes;
    int locks = 0;
};
} // namespace

struct HostMemory : STestHostMemory
{
};

void STestDocument::Set(int32_t x, int32_t y, int plane, double value)
{
    // Row offset plus the sample's offset in the row: in a 16 bit RGB document 4 pixels wide, x 2,
    // y 1, plane 1 lies at byte 24 + (2 * 3 + 1) * 2 = 38. The caller keeps all three inside the
    // document.
    uint8_t* sample = pixels.data() + static_cast<size_t>(y) * RowBytes() +
                      (static_cast<size_t>(x) * planes + plane) * SampleBytes();
    if (depth == 8)
        *sample = static_cast<uint8_t>(value);
    else if (depth == 16)
    {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(sample, &v, 2);
    }
    else
    {
        const float v = static_cast<float>(value);
        std::memcpy(sample, &v, 4);
    }
}

double STestDocument::Get(int32_t x, int32_t y, int plane) const
{
    const uint8_t* sample = pixels.data() + static_cast<size_t>(y) * RowBytes() +
                            (static_cast<size_t>(x) * planes + plane) * SampleBytes();
    if (depth == 8)
        return *sample;
    if (depth == 16)
    {
        uint16_t v;
        std::memcpy(&v, sample, 2);
        return v;
    }
    float v;
    std::memcpy(&v, sample, 4);
    return v;
}

CTestHost::CTestHost(const std::string& modulePath)
{
    m_pModule = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_pModule)
    {
        const char* error = ::dlerror();
        m_sLoadError = error ? error : "dlopen failed";
        return;
    }
    // Without an entry point the error text is set but the setup goes on; a missing table just
    // leaves Table() null.
    m_pEntry = reinterpret_cast<PluginMainProc>(::dlsym(m_pModule, HALVERO_PLUGIN_ENTRY_NAME));
    m_pTable = static_cast<const HostPropertyList*>(::dlsym(m_pModule, HALVERO_PLUGIN_TABLE_NAME));
    if (!m_pEntry)
        m_sLoadError = "no entry point";
    m_HandleProcs.newProc = &CTestHost::NewProc;
    m_HandleProcs.disposeProc = &CTestHost::DisposeProc;
    m_HandleProcs.lockProc = &CTestHost::LockProc;
    m_HandleProcs.unlockProc = &CTestHost::UnlockProc;
    m_About.platformData = &m_Platform;
    g_pCurrentTestHost = this;
    SetDocument(STestDocument());
}

CTestHost::~CTestHost()
{
    // The module's data handle outlives the single calls and is freed here, with DisposeProc
    // counting it down on the current host.
    if (m_DataSlot != 0)
        DisposeProc(reinterpret_cast<HostHandle>(m_DataSlot));
    m_DataSlot = 0;
    if (m_pModule)
        ::dlclose(m_pModule);
    if (g_pCurrentTestHost == this)
        g_pCurrentTestHost = nullptr;
}

CTestHost* CTestHost::Current()
{
    return g_pCurrentTestHost;
}

void CTestHost::SetDocument(const STestDocument& document)
{
    m_Document = document;
    // Pixels of the wrong size, as in a document not yet allocated, are replaced by zeros, because
    // AdvanceState computes its offsets from width, height and planes.
    if (m_Document.pixels.size() != m_Document.RowBytes() * static_cast<size_t>(m_Document.height))
        m_Document.Allocate();
    m_Record = ExportRecord();
    m_Record.abortProc = &CTestHost::AbortProc;
    m_Record.progressProc = &CTestHost::ProgressProc;
    m_Record.maxData = 1000000;
    m_Record.imageMode = m_Document.mode;
    // The 16 bit size stops at 32767 while imageSize32 keeps the real one: a height of 40000 is
    // 32767 here and 40000 there.
    m_Record.imageSize.v = static_cast<int16_t>(m_Document.height > 32767 ? 32767 : m_Document.height);
    m_Record.imageSize.h = static_cast<int16_t>(m_Document.width > 32767 ? 32767 : m_Document.width);
    m_Record.depth = m_Document.depth;
    m_Record.planes = m_Document.planes;
    const size_t length = m_Document.fileName.size() > 255 ? 255 : m_Document.fileName.size();
    m_Record.filename[0] = static_cast<unsigned char>(length);
    std::memcpy(m_Record.filename + 1, m_Document.fileName.data(), length);
    m_Record.handleProcs = &m_HandleProcs;
    m_Record.advanceState = &CTestHost::AdvanceState;
    m_Record.HostSupports32BitCoordinates = 1;
    m_Record.imageSize32.v = m_Document.height;
    m_Record.imageSize32.h = m_Document.width;
    requests.clear();
    progress.clear();
}

int16_t CTestHost::CallWith(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result)
{
    g_pCurrentTestHost = this;
    m_pEntry(selector, parameterBlock, data, result);
    return result ? *result : 0;
}

int16_t CTestHost::Call(int16_t selector)
{
    // Starts at a value other than 0, so an entry point that writes no result counts as a failure
    // in RunExport.
    int16_t result = 0x7777;
    void* block = selector == kExportSelectorAbout ? static_cast<void*>(&m_About) : static_cast<void*>(&m_Record);
    return CallWith(selector, block, &m_DataSlot, &result);
}

// A failing Prepare returns at once, whereas a failing Start or Continue is still followed by
// Finish, whose own code counts only if the earlier ones were 0.
int16_t CTestHost::RunExport()
{
    int16_t code = Call(kExportSelectorPrepare);
    if (code != 0)
        return code;
    code = Call(kExportSelectorStart);
    // A reference, so the loop sees the region the module sets in each call; all four edges at
    // zero end it, and the guard stops a module that keeps asking.
    const HostRect32& r = m_Record.theRect32;
    for (int guard = 0; code == 0 && (r.top | r.left | r.bottom | r.right) != 0 && guard < 1000000; ++guard)
        code = Call(kExportSelectorContinue);
    const int16_t finish = Call(kExportSelectorFinish);
    return code != 0 ? code : finish;
}

HostBoolean CTestHost::AbortProc()
{
    CTestHost* host = Current();
    if (!host)
        return 0;
    if (host->onAbortCheck)
        host->onAbortCheck();
    // Compares with the top edge of the region now in the record: abortInRow 5 cancels while
    // theRect32.top is 5, and a negative value turns this off.
    return host->abortInRow >= 0 && host->m_Record.theRect32.top == host->abortInRow ? 1 : 0;
}

void CTestHost::ProgressProc(int32_t done, int32_t total)
{
    if (CTestHost* host = Current())
        host->progress.emplace_back(done, total);
}

HostResult CTestHost::AdvanceState()
{
    CTestHost* host = Current();
    if (!host)
        return -1;
    ExportRecord& record = host->m_Record;
    const STestDocument& document = host->m_Document;
    // Logged before any refusal, so refused requests show up too and the newest index is size - 1:
    // refuseRequest 0 refuses the first one since SetDocument.
    host->requests.push_back({record.theRect32, record.loPlane, record.hiPlane});
    if (host->refuseRequest >= 0 && static_cast<int>(host->requests.size()) - 1 == host->refuseRequest)
        return host->refusalCode;
    const HostRect32& r = record.theRect32;
    if (r.top < 0 || r.left < 0 || r.bottom > document.height || r.right > document.width || r.top >= r.bottom ||
        r.left >= r.right || record.loPlane < 0 || record.hiPlane >= document.planes || record.loPlane > record.hiPlane)
        return -2;
    const size_t sample = document.SampleBytes();
    const size_t planes = static_cast<size_t>(record.hiPlane - record.loPlane + 1);
    // A negative extra reports a stride narrower than the row; the buffer still holds every row.
    const size_t full = static_cast<size_t>(r.right - r.left) * planes * sample;
    // For 4 pixels of 3 planes at 16 bit, full is 24: an extra of 8 gives stride 32 and leaves 8
    // filler bytes of 0xEE behind each row, an extra of -4 gives stride 20.
    const size_t stride = full + host->extraRowBytes;
    const size_t room = full + static_cast<size_t>(host->extraRowBytes < 0 ? -host->extraRowBytes : host->extraRowBytes);
    host->m_Served.assign(room * static_cast<size_t>(r.bottom - r.top), 0xEE);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
        {
            const uint8_t* from = document.pixels.data() + static_cast<size_t>(y) * document.RowBytes() +
                                  (static_cast<size_t>(x) * document.planes + record.loPlane) * sample;
            uint8_t* to = host->m_Served.data() + static_cast<size_t>(y - r.top) * stride +
                          static_cast<size_t>(x - r.left) * planes * sample;
            std::memcpy(to, from, planes * sample);
        }
    record.data = host->m_Served.data();
    record.rowBytes = static_cast<int32_t>(stride);
    return 0;
}

HostHandle CTestHost::NewProc(int32_t size)
{
    CTestHost* host = Current();
    if (!host || host->refuseMemory || size <= 0)
        return nullptr;
    HostMemory* memory = new HostMemory;
    // Filled with a nonzero pattern, so a module that expects cleared memory shows it.
    memory->bytes.assign(static_cast<size_t>(size), 0xA5);
    ++host->liveHandles;
    return memory;
}

void CTestHost::DisposeProc(HostHandle handle)
{
    if (!handle)
        return;
    if (CTestHost* host = Current())
        --host->liveHandles;
    delete handle;
}

void* CTestHost::LockProc(HostHandle handle, HostBoolean)
{
    if (!handle)
        return nullptr;
    ++handle->locks;
    if (CTestHost* host = Current())
        ++host->lockedHandles;
    return handle->bytes.data();
}

void CTestHost::UnlockProc(HostHandle handle)
{
    if (!handle)
        return;
    --handle->locks;
    if (CTestHost* host = Current())
        --host->lockedHandles;
}
