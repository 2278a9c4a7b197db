// The bracket being worked on: up to 33 exposures of one size, the master, the merge settings, the
// merged result and a snapshot of the merge inputs. A project participant.
#pragma once

#include <cstdint>

#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <functional>

#include "exposure/CExposure.h"
#include "project/IProject.h"
#include "MP_rawadjust.h"

// One entry of a load request.
struct SExposure
{
    QString strFilePath;          // passed over when empty
    FIBITMAP* pBitmap = nullptr;  // decoded and rescaled; the exposure made of it takes it over
    float fPreviewLuminance = -1; // a RAW file's embedded preview luminance, else -1
};

class CExposureSeries : public IExposure, public IProject
{
    Q_DECLARE_TR_FUNCTIONS(CExposureSeries)

public:
    static constexpr int kMaxExposures = 33;
    // Largest image area a series accepts (16-bit RGB below 4 GiB).
    static constexpr qint64 kMaxArea = 715827882;
    static constexpr size_t kReserveBytes = 168000000;

    struct SState
    {
        SState() { Clear(); }
        void Clear();

        CExposure* m_pExposures[kMaxExposures];
        float m_fAvgLuminance[kMaxExposures];
        float m_fGlobalWeight[kMaxExposures];
        bool m_bActive[kMaxExposures];
        bool m_bMaster[kMaxExposures];
        bool m_bSynthetic[kMaxExposures];
        float m_fExposureValue[kMaxExposures];
        QString m_strKernelName;
        float m_fParameters[10][256];
    };

    // A document's series: its merges tell the editor of the change and keep its preview series.
    CExposureSeries();
    // A series of its own (the batch window's rows): its merges tell the editor nothing.
    struct SDetached
    {
    };
    explicit CExposureSeries(SDetached);
    ~CExposureSeries() override;
    bool IsDetached() const { return m_bDetached; }

    bool SaveProject(QSettings& settings, const QString& dataFolder) const override;
    bool LoadProject(QSettings& settings, const QString& dataFolder) override;

    // Snapshot of the merge inputs.
    void RememberState();
    bool HasStateChanged(bool clearAfter);

    // Master and order.
    void UpdateMaster();
    void SetMaster(CExposure* exposure);
    void Sort();
    void ExchangeExposures(int a, int b);

    // Adding and removing.
    void AddExposure(CExposure* exposure);
    void Remove(CExposure* exposure, bool deleteIt, bool force);
    bool AddSynthetic(CExposure* exposure, float value, bool append, bool remerge);
    void UpdateSynthetics();
    bool Exists(CExposure* exposure) const;

    // Merges the series (built with the merge orchestration).
    bool HDR(bool force, bool unused);
    // Set by a caller for whom the next full-size merge is the last reader of the exposures' full-size
    // pictures and weight maps (a command-line run that keeps only the result): that merge gives their
    // memory back row by row as the fusion is done with it, so that the result never sits beside all of
    // them, and frees them when it ends (FreeExposuresFullSizeData), whatever its outcome. Where a step
    // after the fusion still reads them (painted weights, the luminance map) or no full-size pass runs,
    // the merge gives back and frees nothing. Cleared by the next merge.
    bool m_bFullSizeFramesLastRead = false;

    // Loading a bracket: decode, rescale, add, master, sort, synthetics, after-load steps, merge.
    void AddSeries(QVector<SExposure>& entries);
    // Whether the series holds the maximum number of exposures after the call.
    bool Add(const SExposure& entry);
    // Add for a load that prepares its frames side by side: an exposure that passes every check (and
    // BeginPrepare) is appended without its pixels, and listed with its bitmap in `preparation` for
    // CExposure::FinishPrepare, which must run before the series' pixels are used.
    bool Add(const SExposure& entry, SPreparation* preparation);
    // The default name of the merged result, built from the input file names.
    QString GetMergedFilename(int maxLength) const;
    static bool caseInsensitiveLessThan(const QString& a, const QString& b);
    static bool caseInsensitiveGreaterThan(const QString& a, const QString& b);

    // After-load steps chosen in the RAW development settings.
    void AlignAndOptimizeFromDialog(CExposure* exposure, bool unused);
    void OptimizeLatitudeExpose();
    // Its run, inside the quiet scope OptimizeLatitudeExpose opens.
    void OptimizeLatitudeExposeQuietly();
    // Brings the exposures into register with the master. The last argument is unused.
    void Align(int iDetailFromPass, bool bScroll, bool bRotate, bool bZoom, bool bDetail, bool bMicroDetail,
               float fRadius, float fQuality, bool bCrop, int iInterpolation, bool bMultiPass,
               CExposure* pExposure, bool unused = false);
    // RAW adjustment (CExposureSeries_rawadjust.cpp). Develops every non-synthetic exposure in place
    // with the adjustment, then rebuilds the synthetic ones; counts its calls.
    void CalcRAWAdjust(MP_RAWADJUST_DATA data);
    int m_iRawAdjustCalls = 0;
    // The chain of up to 25 kernel runs over width x height 16-bit RGB pixels from source into
    // destination (which may be the same buffer). Holds the engine for its run; the global progress
    // ends at 1, panorama mode and kernel log are restored. Nothing is computed for a null buffer.
    // With a picture (width x height 32-bit pixels, rows without gaps) the result is also converted
    // into it as MP_UI_ConvertRGB48toARGB8888 converts it: where the last kernel allows, inside its
    // last pass while each band is still in the cache, otherwise after the chain.
    void CalcRAWAdjustOnBuffer(MP_RAWADJUST_DATA data, unsigned width, unsigned height, unsigned short* source,
                               unsigned short* destination, int category, float progressStart, float progressSpan,
                               float progressDivisor, std::uint32_t* picture = nullptr);
    // The smallest preview size: scaled by powers of 0.999 to the last size above 160 x 120.
    static void CalcRAWAdjustMinimumSize(unsigned width, unsigned height, unsigned* minWidth, unsigned* minHeight);
    // Whether the geometry stage is needed (vignette and auto-fit play no part).
    static bool IsRAWAdjustDistortionActive(MP_RAWADJUST_DATA data);
    // The camera name of the master exposure under which its profile is kept ("Unknown" without one);
    // sanitised, it holds only letters, digits, blanks and "-+()_".
    QString GetProfileName(bool sanitize) const;
    // Writes ghost areas into the manual weight maps of the non-master exposures.
    void CalcDeGhostWeights(float strength);

    // Global weights by preset (1..7; anything else changes nothing) and congruence with the series.
    void CalcGlobalHDRWeights(int mode);
    void CalcGlobalHDRWeightsEqual();
    void CalcGlobalHDRWeightsLuminance();
    void CalcGlobalHDRWeightsCongruence();
    void CalcGlobalHDRWeightsLuminanceCongruence();
    void CalcGlobalHDRWeightsMasterDominant();
    void CalcGlobalHDRWeightsLightDominant();
    void CalcGlobalHDRWeightsDarkDominant();
    // How well a candidate fits the series (0 .. 1). Without capture times to tell the scenes apart,
    // a candidate whose content disagrees with the series' exposure nearest in brightness gets 0.
    float CalcCongruence(CExposure* candidate);
    // Whether two exposures show the same content, whatever their exposure: the best correlation
    // (-1 .. 1) of the local differences of their log-luminance thumbnails (kAgreementColumns wide),
    // cells clipped in either left out, over shifts of up to one cell. 1 when either has too little
    // structure to tell.
    static float ContentAgreement(const CExposure& a, const CExposure& b);
    static constexpr int kAgreementColumns = 24;
    // Frames of one scene agree near 1 (a bracket whose last frame moved by a few percent of the
    // picture still above 0.7); other scenes of the same layout stay near 0.2.
    static constexpr float kMinContentAgreement = 0.45f;

    // Queries by index, clamped to the list; an empty series answers null or an empty name.
    QString GetFileName(int index) const;
    unsigned short* GetExposureBuffer(int index) const;
    unsigned short* GetAWeightBuffer(int index) const;
    short* GetMWeightBuffer(int index) const;
    int GetNumActive() const;

    // Buffers.
    bool CreateDummyBuffer();
    void ClearDummyBuffer();
    void RemoveFullSizeBuffer();
    // After a full-size merge whose result is all that is needed further on: frees every exposure's
    // full-size picture, automatic weight map and manual weight map, under the engine lock.
    void FreeExposuresFullSizeData();
    void RecalcPreview();
    // Fits the engine's preview size to the preview area and rebuilds the previews when their size changes.
    void RecalcPreviewSeries();
    // The preview size in megapixels for an image of w0 x h0 in an area of areaW x areaH (scale mode m > 0);
    // the fitted size in fitW, fitH. Negative when the area is too small to fit to.
    static float FitPreviewMegapixels(int w0, int h0, int areaW, int areaH, int m, int* fitW, int* fitH);
    void ClearManualWeightmaps();
    void CreateLuminanceRGBFromMaster();

    // Geometry of the whole bracket.
    int RotateRight();
    int RotateLeft();
    int Flip();
    int Mirror();
    // -1 (nothing changed) for a rectangle that is not inside the image, else 0.
    int Resize(int x1, int y1, int x2, int y2, bool bRebuildPreviews);

    // Buffer files. The form of a file is told from its content on reading.
    enum EDataForm
    {
        eDataMissing = 0,
        eDataRaw = 1,
        eDataCompressed = 2
    };
    // True on error (the file cannot be written, *problem says why in the system's words); compressed
    // when the engine's compression mode is on.
    static bool SaveDataBuffer(const char* data, qint64 length, const QString& path);
    static bool WriteDataBuffer(const char* data, qint64 length, const QString& path, bool compress,
                                QString* problem = nullptr);
    // Fills exactly length bytes; a missing, short or damaged file leaves zeros and is reported.
    static int LoadDataBuffer(char* data, qint64 length, const QString& path);

    bool m_bFirstLoad = true;
    QVector<CExposure*> m_vecExposures;
    CExposure* m_pMaster = nullptr;
    QString m_strKernelName;
    float m_fParameters[10][256];
    void* m_pDummyBuffer = nullptr;
    int m_iDummyBufferRefs = 0;
    float m_fDynamicRange = 1.0f;
    int m_iDepthMapWidth = 0;
    int m_iDepthMapHeight = 0;
    unsigned short* m_pDepthMap = nullptr;
    SState m_State;

    // Merges asked for by Remove and AddSynthetic (observed by tests).
    int m_iMergeRequests = 0;

    // Tests: the reserve allocation fails while set.
    static bool sm_bFailReserveForTesting;

    // Tests: while set, AlignAndOptimizeFromDialog hands its Align and CalcDeGhostWeights calls to these
    // instead of running them.
    struct SAlignCall
    {
        int iDetailFromPass;
        bool bScroll, bRotate, bZoom, bDetail, bMicroDetail;
        float fRadius, fQuality;
        bool bCrop;
        int iInterpolation;
        bool bMultiPass;
        CExposure* pExposure;
    };
    static std::function<void(const SAlignCall&)> sm_alignForTesting;
    static std::function<void(float)> sm_deGhostForTesting;

private:
    bool m_bDetached = false;
    void Remerge();
    int Turn(int type, const char* name, bool swapSizes);
};

// The alignment sliders' positions (0..1) as the alignment takes them: below the middle pulled up
// to 0.2 .. 0.5.
float SliderToAlignment(float position);
