// A post-processing preset: an ordered stack of named engine kernels with their parameter rows, its
// INI preset file, and its run over an image scaled into a sample buffer the caller owns.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <cstddef>
#include <cstdint>

#include "kernels/MP_params.h"
#include "settings/SOptimizerSettings.h"

class CExposureSeries;

// One operator parameter: its kind (0 slider, 1 position, 2 spline, 3 colour, 4 line, 5 blend combo,
// 6 geometry) and its values; the ones beyond the kind's count stay 0.
struct SParameter
{
    int eType = 0;
    float pfValues[MP_MAX_PARAMETERSETS] = {};
};

// Values a parameter kind uses (0 for an unknown kind).
int ParameterKindValueCount(int kind);

struct SOperator
{
    QString sKernel;
    unsigned int uiId = 0;
    QString sName;
    int eType = 0;
    bool bActive = false;
    int iprecalcSmooth = 0;
    bool bReadBWPoint = false;
    bool bCalcBW = false;
    bool bCalcGradation = false;
    bool bPano = false;
    QVarLengthArray<SParameter, 256> vParameters;
};

// One kernel call of a run, as the hook sees it before the call.
struct SPostProcessingCall
{
    const char* name;
    unsigned int width;
    unsigned int height;
    const uint16_t* src;
    uint16_t* dst;
    const MP_Params* params;
    int category;
    float start;
    float span;
    bool upload;
    bool readBack;
};

// Sees every kernel call of the run first; false skips the call (result 0).
typedef bool (*PostProcessingKernelHook)(const SPostProcessingCall& call);
void SetPostProcessingKernelHook(PostProcessingKernelHook hook);
// While set, every call uploads and reads back whatever the chain computed (the pictures must not
// change; the device round trips only cost time).
void SetPostProcessingAlwaysTransfer(bool always);
// The one way the run calls a kernel.
int RunPostProcessingKernel(const char* name, unsigned int width, unsigned int height, uint16_t* src,
                            uint16_t* dst, MP_Params* params, int category, float start, float span,
                            bool upload, bool readBack);

// Allocation of the sample buffers and of a run's copy of its input (bytes in, null for no memory);
// null restores malloc.
typedef void* (*PostProcessingAllocator)(size_t bytes);
void SetPostProcessingAllocator(PostProcessingAllocator allocator);

// 16-bit RGB samples of one picture (rows of width x 3), in memory of its own: what a render scales its
// source into, runs the stack over and hands on as its result. Its memory is kept by the next Scale
// to the same size.
class CSampleBuffer
{
    Q_DECLARE_TR_FUNCTIONS(CSampleBuffer)

public:
    CSampleBuffer() = default;
    ~CSampleBuffer();
    CSampleBuffer(const CSampleBuffer&) = delete;
    CSampleBuffer& operator=(const CSampleBuffer&) = delete;

    // Scales the source into the buffer, fitted into targetSize keeping the aspect (an empty target
    // keeps the source's size). False (with a message, the former samples and size kept) when there
    // is no memory for a buffer of the new size; false without one for an empty source.
    bool Scale(const unsigned short* source, const QSize& sourceSize, const QSize& targetSize);
    // Copies the samples of a picture of that size as they are; false without memory (no message)
    // or for an empty source, the former samples kept.
    bool Assign(const unsigned short* source, const QSize& size);
    unsigned short* Data() { return m_pData; }
    const unsigned short* Data() const { return m_pData; }
    QSize Size() const { return m_pData ? m_Size : QSize(); }
    size_t SampleCount() const
    {
        return m_pData ? static_cast<size_t>(m_Size.width()) * static_cast<size_t>(m_Size.height()) * 3u : 0u;
    }

private:
    unsigned short* m_pData = nullptr;
    QSize m_Size;
};

class CPostProcessing
{
    Q_DECLARE_TR_FUNCTIONS(CPostProcessing)

public:
    CPostProcessing();
    virtual ~CPostProcessing();

    void SetSettingsPath(const QString& path) { m_sSettingsPath = path; }
    void SetCategory(const QString& category) { m_sCategory = category; }
    void SetDisplayName(const QString& name) { m_sDisplayName = name; }
    void SetGreyScaleColor(float value) { m_fGreyScaleColor = value; }
    void SetGreyScaleSaturation(float value) { m_fGreyScaleSaturation = value; }
    void SetFilmTyp(int type) { m_iFilmTyp = type; }
    void SetStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag, int r0,
                          int r1, int r2, int r3);
    void SetAccordingExposureSeries(CExposureSeries* series) { m_pAccordingExposureSeries = series; }
    void SetOptimizerSettings(const SOptimizerSettings& settings) { m_Optimizer = settings; }

    void ToSettings(bool asUserPreset);
    void ToSettings(const QString& path, bool asUserPreset);
    bool FromSettings();
    bool FromSettings(const QString& path);
    // Whether the kernel is one of the engine's post-processing operators (tone mapping and the
    // filter families), the catalogue of a run without the operator descriptions.
    static bool IsPostProcessingKernel(const QString& kernel);
    // "no post-processing operators in <file>", for callers that refuse an empty stack.
    static QString NoOperatorsText(const QString& path);
    // Holds every value to its kind's range (0..1; a blend's mode index 0..31 and opacity 0..100)
    // and clears the values beyond the kind's count.
    static void ClampParameter(SParameter& param);
    static constexpr int kMaxBlendMode = 31;
    // What one preset may hold. Every parameter feeds one row of the kernels' parameter block, which
    // has MP_MAX_PARAMETER rows; the operator count bounds the time a render takes (a factory preset
    // holds up to four, two combined eight). A file beyond either is refused whole, with a warning.
    static constexpr int kMaxOperators = 32;
    static constexpr int kMaxParameters = MP_MAX_PARAMETER;

    QString GetDisplayName() const;
    QString GetDisplayNameWithCategory() const;

    // Samples as a picture (the window layer makes the pixmap) and their histogram, each drawn into an
    // image of its own, on any thread. The picture's border colour (sampleBorder: taken from the
    // picture's edge, else the neutral grey 46) goes to border[0..2] when given, else to the display's
    // shared border colour (IExposure::sm_pbBackgroundColor), which only the GUI thread writes.
    static QImage CreatePixmap(const CSampleBuffer& samples, bool sampleBorder, unsigned char* border = nullptr);
    static QImage CreateHistogram(const CSampleBuffer& samples, int width, int height, bool luminance, bool red,
                                  bool green, bool blue, bool cumulative);

    // Runs the stack over the samples in place (a full run: progress, messages and cancel; a preview
    // run: none of them).
    void Process(CSampleBuffer& samples, unsigned int fullWidth, unsigned int fullHeight, bool preview);
    void SetProcessData();
    void ProcessFilmType(unsigned int fullWidth, unsigned int fullHeight, bool preview,
                         unsigned short* buffer, QSize size);
    // The grey conversion through the colour filter of m_fGreyScaleColor (hue 0..1) with the strength
    // m_fGreyScaleSaturation (0..1 for 0..300 %); nothing while the strength is below 0.001 (no filter).
    void ProcessGreyScale(unsigned int fullWidth, unsigned int fullHeight, unsigned short* buffer, QSize size);
    // The optimisation assistant around the stack: pass 1 before the operators measures the noise and
    // reduces it, pass 2 after them measures and tunes tonal value, clarity, colour dynamics and
    // sharpness. Each optimised aspect runs its engine filter at the measured optimum plus the user's
    // trend; the pass's result is blended with its input by the opacity. The optima go to
    // m_OptimizerEstimate. Nothing runs (nor is measured) while no aspect is optimised.
    void ProcessOptimizerPass1(unsigned int fullWidth, unsigned int fullHeight, unsigned short* buffer, QSize size);
    void ProcessOptimizerPass2(unsigned int fullWidth, unsigned int fullHeight, unsigned short* buffer, QSize size);
    bool IsMainKernelNeeded(const SOperator& op) const;
    bool IsNextKernelCPU(unsigned int index) const;
    bool IsLastKernelCPU(unsigned int index) const;

    QVector<SOperator> m_vOperators;
    QString m_sDisplayName;
    QString m_sCategory;
    QString m_sSettingsPath;
    bool m_bAppendOnLoad = false;
    bool m_bFullRunPending = false;
    bool m_bChanged = false;
    bool m_bSettingsChanged = false;
    uint32_t m_uiTimeStamp = 0;
    float m_fGreyScaleColor = 0.0f;
    float m_fGreyScaleSaturation = 0.0f;
    int m_iStructureType = 0;
    float m_fStructureValues[5] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    int m_iStructureRecoverTypes[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    bool m_bStructureFlag = false;
    int m_iFilmTyp = 0;
    float m_fFilmTypIntensity = 0.0f;
    float m_fFilmTypGraining = 0.0f;
    CExposureSeries* m_pAccordingExposureSeries = nullptr;
    SOptimizerSettings m_Optimizer;
    // The optima the last run measured (bValid false when the optimiser did not run).
    SOptimizerEstimate m_OptimizerEstimate;
    QString m_sSearchTagTranslated;
    QString m_sSearchTag;

private:
    // One optimised aspect over the picture: the filter at its full setting, kept by `amount` (0..1).
    void RunOptimizerFilter(int aspect, float amount, unsigned int fullWidth, unsigned int fullHeight,
                            unsigned short* buffer, unsigned short* scratch, int w, int h);
    void BaseParams(MP_Params* params, unsigned int fullWidth, unsigned int fullHeight, int w, int h) const;
    void RunMainKernel(const SOperator& op, MP_Params* params, uint16_t* buffer, uint16_t* copy, int w, int h,
                       bool preview, float start, float span, bool upload, bool readBack);

    // The film-type record of the current run (17 floats), taken once per run.
    float m_afFilmRecord[17] = {};
};
