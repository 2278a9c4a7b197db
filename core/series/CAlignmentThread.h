// Series-wide work on worker threads: one job per exposure or per band of rows, run by the scheduler in
// waves that block the caller until the last job has finished.
#pragma once

#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>

#include <FreeImage.h>

#include "hdr/MP_hdrdata.h"
#include "kernels/MP_params.h"

class CExposure;

enum EAlignmentType
{
    eNONE = 0,
    eSCROLL = 1,
    eDETAIL = 2,
    eMICRO_DETAIL = 3,
    eCROP = 4,
    ePREVIEW = 5,
    eWEIGHT_SMOOTH = 6,
    eFUSION = 7,
    eNORMALIZE = 8,
    eDEGHOST_BLUR = 9,
    eDEGHOST = 10,
    eOPTIMIZE_EXPOSURE = 11,
    eSAVE_BUFFERS = 15,
    eLOAD_BUFFERS = 16,
    ePREVIEW_AFTER_LOAD = 17,
    eROTATE_LEFT = 18,
    eROTATE_RIGHT = 19,
    eMIRROR = 20,
    eFLIP = 21,
    eLUMINANCE_MAP = 22,
    eROTATE = 23,
    eZOOM = 24,
    eCROP_AND_PREVIEW = 26,
    eLOAD_IMAGE = 27,
    eALIGN_ALL = 28,
    eSAVE_DATA = 29,
    eLOAD_DATA = 30
};

class CAlignmentThread : public QThread
{
public:
    CAlignmentThread();

    EAlignmentType m_eType = eNONE;
    int m_iResult = 0;
    // eSAVE_BUFFERS: the first file that could not be written and why (the system's words).
    QString m_strFailedFile;
    QString m_strFailure;
    CExposure* m_pExposure = nullptr;
    unsigned short* m_pSource = nullptr;
    unsigned short* m_pTarget = nullptr;
    unsigned short* m_pSourcePreview = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iWidth2 = 0;
    int m_iHeight2 = 0;
    float m_fQuality = 0.0f;
    float m_fRadius = 0.0f;
    int m_iSteps = 0;
    float m_fFactor = 0.0f;
    float m_fCongruenceBefore = 0.0f;
    float m_fCongruenceAfter = 1.0f;
    int m_iX1 = 0;
    int m_iY1 = 0;
    int m_iX2 = 0;
    int m_iY2 = 0;
    unsigned char* m_pReferenceBitmap = nullptr;
    int m_iIndex = -1;
    MP_Params* m_pParams = nullptr;
    MP_HDR_DATA* m_pHDRData = nullptr;
    int m_iFirstRow = 0;
    int m_iLastRow = 0;
    unsigned short* m_pWeightMap = nullptr;
    unsigned short* m_pWeightMapPreview = nullptr;
    float m_fIntensity = 0.5f;
    float m_fLuminance = 0.5f;
    float m_fTargetLuminance = 0.5f;
    QString m_strImageFile;
    QString m_strWeightFile;
    int m_iFlag = 0;
    unsigned char* m_pWorkBuffer = nullptr;
    int m_iInterpolation = 0;
    int m_iPass = 0;
    float m_fPreviewLuminance = -1.0f;
    FIBITMAP* m_pBitmap = nullptr;
    QString m_strFile;
    int m_iBytesPerPixel = 0;
    // The disk transform flags of the project being saved or loaded (buffer jobs).
    int m_iSaveMode = 8;
    // Run on the job's thread right after its work (the fusion's bands report their rows done).
    std::function<void()> m_fnAfterWork;

    // Performs the job once on the calling thread.
    void Work();
    bool Done() const { return m_bDone.load(); }

    // Observation for tests: jobs running at once, the most seen, and a hook run at the start of
    // every job (a hook that sets the type to eNONE takes the job over: it does nothing more).
    static std::atomic<int> sm_iRunning;
    static std::atomic<int> sm_iPeakRunning;
    static std::function<void(CAlignmentThread*)> sm_testHook;

protected:
    void run() override;

private:
    void AlignScroll();
    void AlignRotateOrZoom(bool zoom);
    void RebuildPreview();
    void SaveBuffers();
    void LoadBuffers();
    // One plain buffer of width x height x bytes per pixel to or from m_strFile.
    void DataBuffer(bool save);

    std::atomic<bool> m_bDone{false};
};

class CAlignmentScheduler
{
public:
    explicit CAlignmentScheduler(int iMaxThreads);
    ~CAlignmentScheduler();
    CAlignmentScheduler(const CAlignmentScheduler&) = delete;
    CAlignmentScheduler& operator=(const CAlignmentScheduler&) = delete;

    CAlignmentThread* Enqueue(EAlignmentType type);
    void Process();
    bool AllFinished() const;
    void DestroyThreads();

    int m_iThreadLimit;
    QVector<CAlignmentThread*> m_vecThreads;

    // Tests: this many of the next thread starts are treated as failing.
    static std::atomic<int> sm_iFailStartsForTesting;
};
