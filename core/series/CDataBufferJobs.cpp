/*
 * Both public calls go through one helper and differ only in the job type. The helper turns each
 * request that has a buffer into a job on a local scheduler, blocks until the batch is done, then
 * merges the jobs' results into one number. The jobs are read while the scheduler still lives, and
 * buffers and file names stay with the caller.
 */
#include "series/CDataBufferJobs.h"

#include <cstdio>

#include "series/CAlignmentThread.h"
#include "MP_calc.h"

namespace
{
int RunDataJobs(EAlignmentType type, const char* name, int count, const QString* files,
                unsigned char* const* buffers, const int* widths, const int* heights, const int* bytesPerPixel)
{
    if (!files || !buffers || !widths || !heights || !bytesPerPixel)
        return -2;
    const double t0 = MP_UI_GetActualTime();
    int result = 0;
    // A count of zero or less starts no scheduler and reads no array element, so the result is 0.
    if (count > 0)
    {
        // Sized by what the first request needs; the jobs of one batch are alike in practice.
        const int threads = MP_UI_getPossibleThreadsFromMemorySize(std::max(widths[0], 1), std::max(heights[0], 1),
                                                                   std::max(bytesPerPixel[0], 1));
        CAlignmentScheduler scheduler(threads);
        for (int i = 0; i < count; ++i)
        {
            if (!buffers[i])
                continue;
            CAlignmentThread* job = scheduler.Enqueue(type);
            job->m_strFile = files[i];
            job->m_pWorkBuffer = buffers[i];
            job->m_iWidth = widths[i];
            job->m_iHeight = heights[i];
            job->m_iBytesPerPixel = bytesPerPixel[i];
        }
        scheduler.Process();
        // Results are joined bit by bit: 1 and 2 give 3. The sum says that something failed, not
        // which request did.
        for (const CAlignmentThread* job : scheduler.m_vecThreads)
            result |= job->m_iResult;
    }
    std::printf("%s - Error:%d - Time: %.0f ms\n", name, result, MP_UI_CalcTimeDifference(t0));
    std::fflush(stdout);
    return result;
}
} // namespace

int MT_SaveDataBuffer(int count, const QString* files, unsigned char* const* buffers, const int* widths,
                      const int* heights, const int* bytesPerPixel)
{
    return RunDataJobs(eSAVE_DATA, "MT_SaveDataBuffer", count, files, buffers, widths, heights, bytesPerPixel);
}

int MT_LoadDataBuffer(int count, const QString* files, unsigned char* const* buffers, const int* widths,
                      const int* heights, const int* bytesPerPixel)
{
    return RunDataJobs(eLOAD_DATA, "MT_LoadDataBuffer", count, files, buffers, widths, heights, bytesPerPixel);
}
