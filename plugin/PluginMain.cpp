// The module's entry point: the host's selectors, the per-call globals, the result of a call (its first
// failure) and the registration table.
#include "CExportJob.h"
#include "HandOver.h"
#include "HostExport.h"
#include "PluginTypes.h"

#include <cstdio>

// Publishes the module's registration table and runs each call the host makes through one entry
// point. A call takes the job from the host's memory handle, or creates it there, locks it,
// attaches the call's record and result pointer, runs the step for the selector, and unlocks the
// handle again. The steps reach the job through file-level globals that are cleared at both ends
// of a call. Failures come back as result codes, of which the first is kept, or as exceptions,
// which the entry point turns into codes after cleaning up.
#define HALVERO_PLUGIN_EXPORT __attribute__((visibility("default")))

#ifdef HALVERO_PLUGIN_32BIT
#define HALVERO_PLUGIN_CODE_KEY "wx86"
#define HALVERO_PLUGIN_ABOUT_BUILD "(32-Bit) v2.21"
#else
#define HALVERO_PLUGIN_CODE_KEY "8664"
#define HALVERO_PLUGIN_ABOUT_BUILD "(64-Bit) v2.11"
#endif

// A const object at namespace scope is normally private to its file in C++; extern "C" directly on
// the declaration gives it external linkage and the plain name the host looks up. The second
// number must match the properties listed. The mode flags come to (1 << 1) | (1 << 3) = 10.
extern "C" HALVERO_PLUGIN_EXPORT const HostPropertyList PluginPropertyList = {
    0,
    6,
    {{"8BIM", "kind", "8BEM", 0},
     {"8BIM", "name", "Lumivex Halvero...", 0},
     {"8BIM", "vers", nullptr, (4u << 16) | 0u},
     {"8BIM", HALVERO_PLUGIN_CODE_KEY, HALVERO_PLUGIN_ENTRY_NAME, 0},
     {"8BIM", "mode", nullptr, kHostModeFlagGrayScale | kHostModeFlagRGBColor},
     {"8BIM", "enbl", "in (PSHOP_ImageMode,GrayScaleMode,Gray16Mode,Gray32Mode,RGBMode,RGB48Mode,RGB96Mode)", 0}}};

namespace
{
// Valid only within one call of the entry point.
HostBasicSuite* g_pBasicSuite = nullptr;
// Points into memory of the host's handle, so it holds only while that handle is locked.
CExportJob* g_pJob = nullptr;
// Set once a lock has yielded a job, so that the unlock at the end of the call pairs with it.
bool g_bAcquired = false;

void ResetGlobals()
{
    g_pBasicSuite = nullptr;
    g_pJob = nullptr;
    g_bAcquired = false;
}

const char kAboutText[] = "Lumivex Halvero " HALVERO_PLUGIN_ABOUT_BUILD "\n"
                          "Exports the current image to Lumivex Halvero.\n"
                          "Copyright (c) Lumivex. All rights reserved.";
} // namespace

// Keeps the first failure of a call; true when the step succeeded.
bool RecordResult(int16_t code)
{
    // Example: a write fails with -20 and ending the transfer then fails with -50; the host still
    // gets -20, because the stored code is no longer kHostNoErr.
    if (code == kHostNoErr)
        return true;
    Require(g_pJob != nullptr && g_pJob->Result() != nullptr);
    if (*g_pJob->Result() == kHostNoErr)
        *g_pJob->Result() = code;
    return false;
}

int16_t DoAbout(const AboutRecord* about)
{
    if (!about || !about->platformData)
        return kHostParamErr;
    std::fprintf(stderr, "About...\n%s\n", kAboutText);
    return kHostNoErr;
}

void DoPrepare()
{
    Require(g_pJob != nullptr);
    ExportRecord* record = g_pJob->Record();
    if (record->HostSupports32BitCoordinates != 1)
    {
        RecordResult(kHostParamErr);
        return;
    }
    if (GetImageKind(record) == kImageKindNone)
    {
        RecordResult(kHostExportBadMode);
        return;
    }
    // An upper bound only: 1000000 becomes 524288, while 100000 stays as the host set it.
    if (record->maxData > 524288)
        record->maxData = 524288;
    record->PluginUsing32BitCoordinates = 1;
}

void DoStart()
{
    Require(g_pJob != nullptr);
    CExportJob& job = *g_pJob;
    job.Record();
    const bool prepared = RecordResult(PrepareImagePath(job));
    const bool opened = prepared && RecordResult(job.OpenImageFile());
    if (prepared && opened)
    {
        bool complete = RecordResult(job.WriteImage());
        complete = complete && RecordResult(WriteHandOverFile(job));
        // The close stands left of && so that it also runs after a failed write. The editor starts
        // only once both files are written and the image file is closed.
        if (RecordResult(job.CloseImageFile()) && complete)
            RecordResult(StartEditor(job.HandOverPath()));
    }
    // Reached after failed steps too; a failure here cannot displace an earlier code.
    RecordResult(job.EndTransfer());
}

// The image is written whole during the start selector, so this step has just the transfer to end.
void DoContinue()
{
    Require(g_pJob != nullptr);
    RecordResult(g_pJob->EndTransfer());
}

void DoFinish()
{
    Require(g_pJob != nullptr);
    RecordResult(g_pJob->EndTransfer());
}

namespace
{
// The job in the host's data handle: the one already there, or a new one.
CExportJob* AcquireJob(ExportRecord* record, intptr_t* data)
{
    const HostHandleProcs* procs = record->handleProcs;
    if (!procs || !procs->lockProc)
        return nullptr;
    // A filled slot means an earlier call built the job; it is locked but not initialised again,
    // which would discard its state.
    if (*data != 0)
        return static_cast<CExportJob*>(procs->lockProc(reinterpret_cast<HostHandle>(*data), 0));
    if (!procs->newProc)
        return nullptr;
    const HostHandle handle = procs->newProc(static_cast<int32_t>(sizeof(CExportJob)));
    if (!handle)
        return nullptr;
    void* memory = procs->lockProc(handle, 0);
    if (!memory)
    {
        // The slot does not hold the new handle yet, so it must be given back here or nobody could
        // find it again.
        if (procs->disposeProc)
            procs->disposeProc(handle);
        return nullptr;
    }
    CExportJob* job = CExportJob::Init(memory);
    *data = reinterpret_cast<intptr_t>(handle);
    return job;
}

void CleanUpAfterFailure()
{
    if (!g_pJob)
        return;
    // The codes of these calls are dropped on purpose: the caller stores the code of the exception
    // afterwards.
    g_pJob->CloseImageFile();
    g_pJob->ReleaseConverter();
    g_pJob->EndTransfer();
}
} // namespace

extern "C" HALVERO_PLUGIN_EXPORT void PluginMain(int16_t selector, void* parameterBlock, intptr_t* data,
                                                 int16_t* result)
{
    if (!parameterBlock || !data || !result)
        return;
    ResetGlobals();
    ExportRecord* record = nullptr;
    try
    {
        if (selector == kExportSelectorAbout)
        {
            const AboutRecord* about = static_cast<const AboutRecord*>(parameterBlock);
            g_pBasicSuite = about->sSPBasic;
            *result = DoAbout(about);
        }
        else
        {
            record = static_cast<ExportRecord*>(parameterBlock);
            g_pBasicSuite = record->sSPBasic;
            CExportJob* job = AcquireJob(record, data);
            if (!job)
                *result = kHostMemFullErr;
            else
            {
                // Must come before any step, since RecordResult writes through the result pointer
                // attached here.
                job->Attach(result, record);
                *result = kHostNoErr;
                g_pJob = job;
                g_bAcquired = true;
                switch (selector)
                {
                case kExportSelectorStart: DoStart(); break;
                case kExportSelectorContinue: DoContinue(); break;
                case kExportSelectorFinish: DoFinish(); break;
                case kExportSelectorPrepare: DoPrepare(); break;
                default: break;
                }
            }
        }
    }
    catch (EError error)
    {
        CleanUpAfterFailure();
        *result = error;
    }
    catch (...)
    {
        // Memory the module could not obtain fails the export like a missing converter.
        CleanUpAfterFailure();
        *result = kHostParamErr;
    }
    // Placed behind the handlers so that a call ended by an exception unlocks too. For About,
    // record is still null and nothing is unlocked.
    if (g_bAcquired && *data != 0 && record && record->handleProcs && record->handleProcs->unlockProc)
        record->handleProcs->unlockProc(reinterpret_cast<HostHandle>(*data));
    ResetGlobals();
}
