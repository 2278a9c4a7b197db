// A host for the export module in tests: loads the module, keeps its data handle, serves a document in
// memory region by region, refuses or cancels where a test says so and logs what the module asked for.
#pragma once

#include "HostExport.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct STestDocument
{
    int32_t width = 0;
    int32_t height = 0;
    int16_t mode = kHostModeRGBColor;
    int16_t depth = 8;
    int16_t planes = 3;
    std::string fileName = "test.psd";
    // Rows top first, planes of a pixel side by side, samples in the host's byte order.
    std::vector<uint8_t> pixels;

    size_t SampleBytes() const { return depth == 8 ? 1 : (depth == 16 ? 2 : 4); }
    size_t RowBytes() const { return static_cast<size_t>(width) * planes * SampleBytes(); }
    void Allocate() { pixels.assign(RowBytes() * static_cast<size_t>(height), 0); }
    void Set(int32_t x, int32_t y, int plane, double value);
    double Get(int32_t x, int32_t y, int plane) const;
};

class CTestHost
{
public:
    explicit CTestHost(const std::string& modulePath);
    ~CTestHost();
    CTestHost(const CTestHost&) = delete;
    CTestHost& operator=(const CTestHost&) = delete;

    bool Loaded() const { return m_pEntry != nullptr; }
    const std::string& LoadError() const { return m_sLoadError; }
    const HostPropertyList* Table() const { return m_pTable; }

    // Puts the document into the record (mode, depth, planes, size, file name) and resets the logs.
    void SetDocument(const STestDocument& document);
    STestDocument& Document() { return m_Document; }

    // One call of the entry point with the export record (or the given parameter block).
    int16_t Call(int16_t selector);
    int16_t CallWith(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result);
    // Prepare, Start, Continue while a region is requested, Finish; the first failure, or 0.
    int16_t RunExport();

    ExportRecord& Record() { return m_Record; }
    AboutRecord& About() { return m_About; }
    intptr_t& DataSlot() { return m_DataSlot; }
    HostHandleProcs& HandleProcs() { return m_HandleProcs; }

    // Scripts.
    int refuseRequest = -1;           // the index of the request to refuse
    int16_t refusalCode = -1;
    int abortInRow = -1;              // the abort check answers true during this row
    int32_t extraRowBytes = 0;        // padding behind each served row
    bool refuseMemory = false;        // newProc answers no handle
    std::function<void()> onAbortCheck;

    // Logs.
    struct SRequest
    {
        HostRect32 rect;
        int16_t loPlane;
        int16_t hiPlane;
    };
    std::vector<SRequest> requests;
    std::vector<std::pair<int32_t, int32_t>> progress;
    int liveHandles = 0;
    int lockedHandles = 0;

    static CTestHost* Current();

private:
    static HostBoolean AbortProc();
    static void ProgressProc(int32_t done, int32_t total);
    static HostResult AdvanceState();
    static HostHandle NewProc(int32_t size);
    static void DisposeProc(HostHandle handle);
    static void* LockProc(HostHandle handle, HostBoolean moveHigh);
    static void UnlockProc(HostHandle handle);

    void* m_pModule = nullptr;
    PluginMainProc m_pEntry = nullptr;
    const HostPropertyList* m_pTable = nullptr;
    std::string m_sLoadError;
    STestDocument m_Document;
    ExportRecord m_Record{};
    AboutRecord m_About{};
    HostPlatformData m_Platform{};
    HostHandleProcs m_HandleProcs{};
    intptr_t m_DataSlot = 0;
    std::vector<uint8_t> m_Served;
};
