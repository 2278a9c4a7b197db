/*
 * Runs jobs through the scheduler and checks both how they are scheduled and what single job types
 * leave behind. A test enqueues a job, fills the public fields that job type reads, calls Process
 * and then looks at m_iResult, at the buffers or at the files written. Process has to come back
 * with the jobs finished, because the tests read the results straight after it without waiting.
 * The scheduling tests use eNONE jobs and a static hook that records which job ran and can hold it
 * up. Hook, peak counter, start failures and engine modes are shared by the whole process, so the
 * fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <cstring>
#include <thread>
#include <vector>

#include "series/CAlignmentThread.h"
#include "MP_calc.h"
#include "hdr/MP_calc_hdr_deghost.h"
#include "sampling/MP_zoom.h"
#include "series_support.h"

using namespace SeriesTest;

namespace
{
class Jobs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHost();
        // The peak is static and would keep the 32 of the wave test, which would break the test
        // that expects exactly 1.
        CAlignmentThread::sm_iPeakRunning = 0;
        order.clear();
    }
    void TearDown() override
    {
        // The hooks capture the fixture, and in the wave test also a local counter. The static has
        // to let go of them before another test runs jobs.
        CAlignmentThread::sm_testHook = nullptr;
        // Start failures that were not used up would otherwise carry over into the next test.
        CAlignmentScheduler::sm_iFailStartsForTesting = 0;
        ResetHost();
    }
    void Record(CAlignmentThread* job)
    {
        // Job threads call this at the same time, and push_back on a shared vector needs the lock.
        // The tests read order without it, but only after Process has returned.
        QMutexLocker lock(&mutex);
        order.push_back(job->m_iIndex);
    }
    QMutex mutex;
    std::vector<int> order;
};

// A file that cannot be opened gives an empty vector, just as an empty file does, so check the
// size before comparing contents.
std::vector<char> ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<char>(b.begin(), b.end());
}
} // namespace

// With no jobs queued, AllFinished is true even before Process, and Process must not wait for
// anything.
TEST_F(Jobs, EmptySchedulerReturnsAtOnce)
{
    CAlignmentScheduler scheduler(4);
    EXPECT_TRUE(scheduler.AllFinished());
    scheduler.Process();
    EXPECT_TRUE(scheduler.m_vecThreads.isEmpty());
}

TEST_F(Jobs, InitialValuesOfAJob)
{
    CAlignmentScheduler scheduler(1);
    CAlignmentThread* job = scheduler.Enqueue(eFUSION);
    EXPECT_EQ(job->m_eType, eFUSION);
    EXPECT_EQ(job->m_iIndex, -1);
    EXPECT_EQ(job->m_fCongruenceAfter, 1.0f);
    EXPECT_EQ(job->m_fIntensity, 0.5f);
    EXPECT_EQ(job->m_fTargetLuminance, 0.5f);
    EXPECT_EQ(job->m_iResult, 0);
    EXPECT_FALSE(job->isRunning());
    // A job that is queued but has not run counts as unfinished, although isRunning is false for
    // it too.
    EXPECT_FALSE(scheduler.AllFinished());
}

TEST_F(Jobs, FortyJobsRunAsWavesOf32And8)
{
    // The mode is set before the scheduler is built because the limit is checked right after
    // construction. The limit is 32 here although the constructor is given 2.
    MP_UI_SetUseMultithreadingMode(1);
    CAlignmentScheduler scheduler(2);
    EXPECT_EQ(scheduler.m_iThreadLimit, 32);
    for (int i = 0; i < 40; ++i)
        scheduler.Enqueue(eNONE)->m_iIndex = i;
    // Each job of the first wave waits until the whole wave runs, so the peak shows the wave size.
    // Arrivals only grow, so a job that leaves first does not hold the others back.
    std::atomic<int> arrived{0};
    // Jobs 0 to 31 spin until 32 have arrived, jobs 32 to 39 until all 40 have. The 5 second limit
    // turns a wrong wave size into a failed check: with waves of 16, the sixteen would give up in
    // the end and the peak would stay below 32.
    CAlignmentThread::sm_testHook = [this, &arrived](CAlignmentThread* job) {
        Record(job);
        ++arrived;
        QElapsedTimer t;
        t.start();
        const int until = job->m_iIndex < 32 ? 32 : 40;
        while (arrived.load() < until && t.elapsed() < 5000)
            std::this_thread::yield();
    };
    scheduler.Process();
    EXPECT_TRUE(scheduler.AllFinished());
    EXPECT_EQ(CAlignmentThread::sm_iPeakRunning.load(), 32);
    ASSERT_EQ(order.size(), 40u);
    // Order inside a wave is arbitrary, hence the sorting. That the first 32 entries are exactly 0
    // to 31 shows that no job of the second wave started early. The size is asserted first, as
    // begin() + 32 needs that many entries.
    std::vector<int> first(order.begin(), order.begin() + 32), second(order.begin() + 32, order.end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(first[size_t(i)], i);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(second[size_t(i)], 32 + i);
}

TEST_F(Jobs, WithoutMultithreadingOneAfterAnotherInOrder)
{
    MP_UI_SetUseMultithreadingMode(0);
    CAlignmentScheduler scheduler(32);
    EXPECT_EQ(scheduler.m_iThreadLimit, 1);
    for (int i = 0; i < 6; ++i)
        scheduler.Enqueue(eNONE)->m_iIndex = i;
    // The short sleep keeps each job alive long enough for an overlap to show in the peak. The
    // order is then compared unsorted.
    CAlignmentThread::sm_testHook = [this](CAlignmentThread* job) {
        Record(job);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    scheduler.Process();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CAlignmentThread::sm_iPeakRunning.load(), 1);
}

TEST_F(Jobs, AThreadThatCannotStartRunsInline)
{
    CAlignmentScheduler scheduler(4);
    for (int i = 0; i < 5; ++i)
        scheduler.Enqueue(eNONE)->m_iIndex = i;
    CAlignmentThread::sm_testHook = [this](CAlignmentThread* job) { Record(job); };
    // Three of the five starts are made to fail. A job that is lost or run twice would change the
    // sorted list, while the order between inline and threaded jobs is left open.
    CAlignmentScheduler::sm_iFailStartsForTesting = 3;
    scheduler.Process();
    EXPECT_TRUE(scheduler.AllFinished());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Jobs, PreviewJobsAgree)
{
    CExposure* a = MakeExposure(16, 12, 5, 4, 0.5f, 3);
    CExposure* b = MakeExposure(16, 12, 5, 4, 0.5f, 3);
    // Garbage in both preview buffers of b, 20 pixels of three shorts (120 bytes) and 20 weights
    // (40 bytes), makes sure that ePREVIEW_AFTER_LOAD really fills them.
    std::memset(b->m_pusPreviewBuffer, 0xAB, 5 * 4 * 6);
    std::memset(b->m_psPreviewManualWeightMap, 0x11, 5 * 4 * 2);
    {
        CAlignmentScheduler scheduler(2);
        scheduler.Enqueue(ePREVIEW)->m_pExposure = a;
        scheduler.Enqueue(ePREVIEW_AFTER_LOAD)->m_pExposure = b;
        scheduler.Process();
    }
    EXPECT_TRUE(Pixels(a) == Pixels(b));
    // Scaled from the full-size image: a copy of what the engine's preview scaler gives.
    std::vector<unsigned short> expect(5 * 4 * 3);
    // Two equal previews could both be wrong, so one is also held against the scaler itself, run
    // over the whole 16 x 12 source.
    MP_UI_zoomPreviewPicture(a->m_pusBuffer, expect.data(), 5, 4, 5, 16, 12, 0, 0, 16, 12);
    EXPECT_EQ(Pixels(a).preview, expect);
    delete a;
    delete b;
}

TEST_F(Jobs, SaveJobOfSyntheticWritesOnlyWeightMap)
{
    QTemporaryDir dir;
    CExposure* e = MakeExposure(6, 4, 3, 2, 0.5f, 1);
    e->m_bSynthetic = true;
    CAlignmentScheduler scheduler(1);
    CAlignmentThread* job = scheduler.Enqueue(eSAVE_BUFFERS);
    job->m_pExposure = e;
    job->m_strImageFile = dir.filePath("img.dat");
    job->m_strWeightFile = dir.filePath("w.dat");
    scheduler.Process();
    EXPECT_EQ(job->m_iResult, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("img.dat")));
    const std::vector<char> w = ReadAll(dir.filePath("w.dat"));
    // The weight file is the bare map: 6 * 4 shorts, 48 bytes, with no header. The assert also
    // keeps memcmp from reading past a shorter file.
    ASSERT_EQ(w.size(), size_t(6 * 4 * 2));
    EXPECT_EQ(std::memcmp(w.data(), e->m_psManualWeightMap, w.size()), 0);
    delete e;
}

TEST_F(Jobs, CompressedSaveLeavesTheImageThatLoadingGives)
{
    QTemporaryDir dir;
    MP_UI_SetBufferCompressionMode(1);
    for (int mode : {0, 1, 3, 8, 15})
    {
        CExposure* e = MakeExposure(19, 13, 3, 2, 0.5f, mode);
        CExposure* back = MakeExposure(19, 13, 3, 2, 0.5f, 99);
        {
            CAlignmentScheduler scheduler(1);
            CAlignmentThread* save = scheduler.Enqueue(eSAVE_BUFFERS);
            save->m_pExposure = e;
            save->m_iSaveMode = mode;
            save->m_strImageFile = dir.filePath("img.dat");
            save->m_strWeightFile = dir.filePath("w.dat");
            scheduler.Process();
            EXPECT_EQ(save->m_iResult, 0);
        }
        {
            CAlignmentScheduler scheduler(1);
            CAlignmentThread* load = scheduler.Enqueue(eLOAD_BUFFERS);
            load->m_pExposure = back;
            load->m_iSaveMode = mode;
            load->m_strImageFile = dir.filePath("img.dat");
            load->m_strWeightFile = dir.filePath("w.dat");
            scheduler.Process();
        }
        // The loaded image is compared with e as it stands after the save, not with a copy taken
        // before, since the save may alter the image in memory.
        EXPECT_EQ(Pixels(back).image, Pixels(e).image) << mode;
        EXPECT_EQ(Pixels(back).manual, Pixels(e).manual) << mode;
        // The bound is 494 raw bytes plus 64, so a weight map that compresses badly may grow only
        // a little.
        EXPECT_LT(ReadAll(dir.filePath("w.dat")).size(), size_t(19 * 13 * 2 + 64));
        delete e;
        delete back;
    }
}

TEST_F(Jobs, SaveJobThatCannotWriteReportsOne)
{
    QTemporaryDir dir;
    CExposure* e = MakeExposure(4, 4, 2, 2, 0.5f, 1);
    CAlignmentScheduler scheduler(1);
    CAlignmentThread* job = scheduler.Enqueue(eSAVE_BUFFERS);
    job->m_pExposure = e;
    // A directory cannot be opened as a file for writing. The weight path is usable, so the failed
    // image alone has to give the result 1.
    job->m_strImageFile = dir.path(); // a directory
    job->m_strWeightFile = dir.filePath("w.dat");
    scheduler.Process();
    EXPECT_EQ(job->m_iResult, 1);
    delete e;
}

TEST_F(Jobs, RawDataJobsRoundTrip)
{
    QTemporaryDir dir;
    for (int compress : {0, 1})
    {
        MP_UI_SetBufferCompressionMode(compress);
        // The step of 13 gives 140 different byte values, so a moved or swapped byte shows up.
        // back starts at 0xFF to reveal a load that reads nothing.
        std::vector<unsigned char> data(7 * 5 * 4), back(data.size(), 0xFF);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(i * 13);
        CAlignmentScheduler scheduler(2);
        CAlignmentThread* save = scheduler.Enqueue(eSAVE_DATA);
        save->m_pWorkBuffer = data.data();
        save->m_iWidth = 7;
        save->m_iHeight = 5;
        save->m_iBytesPerPixel = 4;
        save->m_strFile = dir.filePath("raw.dat");
        scheduler.Process();
        EXPECT_EQ(save->m_iResult, 0);
        // The load gets its own scheduler, processed after the save has ended. In one batch it
        // could run before the file is written.
        CAlignmentScheduler second(2);
        CAlignmentThread* load = second.Enqueue(eLOAD_DATA);
        load->m_pWorkBuffer = back.data();
        load->m_iWidth = 7;
        load->m_iHeight = 5;
        load->m_iBytesPerPixel = 4;
        load->m_strFile = dir.filePath("raw.dat");
        second.Process();
        EXPECT_EQ(back, data) << compress;
    }
}

// The de-ghosting job hands its fields to the engine in the engine's order: the same maps as a direct
// call on copies.
TEST_F(Jobs, DeGhostJobPaintsAsTheEngineCall)
{
    const int W = 64, H = 48, PW = 32, PH = 24;
    std::vector<unsigned short> preview(size_t(PW) * PH * 3);
    // A bright block of 9 x 9 pixels, x 11 to 19 and y 6 to 14, on a ground equal to the flat
    // master, so the reference knows nothing of it.
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x)
            for (int c = 0; c < 3; ++c)
                preview[(size_t(y) * PW + x) * 3 + c] = (x > 10 && x < 20 && y > 5 && y < 15) ? 60000 : 8000;
    std::vector<unsigned short> master(preview.size(), 8000);
    std::vector<unsigned char> reference(size_t(PW) * PH);
    MP_convertToDeGhostMTB(master.data(), reference.data(), PW, PH, nullptr, nullptr);
    std::vector<short> jobPreview(size_t(PW) * PH), jobFull(size_t(W) * H);
    std::vector<short> callPreview(jobPreview), callFull(jobFull);

    CAlignmentScheduler scheduler(1);
    CAlignmentThread* job = scheduler.Enqueue(eDEGHOST);
    // The second size pair holds the preview and the first the full image, while the engine call
    // takes the preview size first. Swapping them would compile without complaint.
    job->m_iWidth2 = PW;
    job->m_iHeight2 = PH;
    job->m_iWidth = W;
    job->m_iHeight = H;
    job->m_pTarget = preview.data();
    job->m_pReferenceBitmap = reference.data();
    job->m_fIntensity = 0.7f;
    // The fields are unsigned pointers but the maps hold signed values. The cast changes only the
    // pointer type, and the vectors are read back as short.
    job->m_pWeightMapPreview = reinterpret_cast<unsigned short*>(jobPreview.data());
    job->m_pWeightMap = reinterpret_cast<unsigned short*>(jobFull.data());
    scheduler.Process();
    const int direct = MP_CalcDeGhost(PW, PH, W, H, preview.data(), reference.data(), 0.7f, callPreview.data(),
                                      callFull.data());
    EXPECT_EQ(job->m_iResult, direct);
    EXPECT_EQ(jobPreview, callPreview);
    EXPECT_EQ(jobFull, callFull);
}

TEST_F(Jobs, LoadImageJobDeliversBitmapOrNull)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small.png");
    FIBITMAP* b = FreeImage_Allocate(5, 3, 24);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, b, path.toLocal8Bit().constData()));
    FreeImage_Unload(b);
    CAlignmentScheduler scheduler(2);
    CAlignmentThread* good = scheduler.Enqueue(eLOAD_IMAGE);
    good->m_strFile = path;
    // The missing file shares a batch with the good one, so its failure must not disturb the other
    // job.
    CAlignmentThread* bad = scheduler.Enqueue(eLOAD_IMAGE);
    bad->m_strFile = dir.filePath("missing.png");
    scheduler.Process();
    ASSERT_NE(good->m_pBitmap, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(good->m_pBitmap), 5u);
    EXPECT_EQ(FreeImage_GetHeight(good->m_pBitmap), 3u);
    EXPECT_EQ(bad->m_pBitmap, nullptr);
    // The bitmap is left for the caller to free once the job is done.
    FreeImage_Unload(good->m_pBitmap);
}
