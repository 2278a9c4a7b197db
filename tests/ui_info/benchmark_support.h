// The benchmark tests' recorder: every kernel call of a tick as the run makes it, the engine settings
// the call saw, and a clock that the tests move (also from inside the calls).
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "kernels/MP_params.h"
#include "kit/CKitClock.h"
#include "windows/info/HDRBenchmarkWindow.h"

struct SRecordedCall
{
    std::string sName;
    unsigned int uiWidth = 0;
    unsigned int uiHeight = 0;
    const uint16_t* pSrc = nullptr;
    uint16_t* pDst = nullptr;
    int iCategory = 0;
    float fStart = 0.0f;
    float fSpan = 0.0f;
    bool bUpload = false;
    bool bReadBack = false;
    MP_Params params;
    float fQuality = 0.0f;
    float fSampleRate = 0.0f;
    float fExponent = 0.0f;
    int iAdaptive = 0;
    int iKernelOutput = 0;
};

class BenchmarkRecorder
{
public:
    // Records the calls; with run the kernels run after being recorded, else they are skipped.
    explicit BenchmarkRecorder(bool run = false)
    {
        Instance() = this;
        m_bRun = run;
        GUI::CKitClock::SetSource([this] { return m_dNow; });
        SetPostProcessingKernelHook(&BenchmarkRecorder::Hook);
    }
    ~BenchmarkRecorder()
    {
        SetPostProcessingKernelHook(nullptr);
        GUI::CKitClock::SetSource({});
        Instance() = nullptr;
    }

    // One tick at run time t (milliseconds since the run's start).
    void TickAt(HDRBenchmarkWindow& w, double t)
    {
        m_dNow = w.m_dStartTime + t;
        w.calcView();
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SRecordedCall& c : m_calls)
            names.push_back(c.sName);
        return names;
    }

    double m_dNow = 1000.0;
    // Milliseconds the clock moves during each call.
    double m_dPerCall = 0.0;
    bool m_bRun = false;
    std::vector<SRecordedCall> m_calls;

private:
    static BenchmarkRecorder*& Instance()
    {
        static BenchmarkRecorder* instance = nullptr;
        return instance;
    }
    static bool Hook(const SPostProcessingCall& call)
    {
        BenchmarkRecorder* self = Instance();
        SRecordedCall c;
        c.sName = call.name;
        c.uiWidth = call.width;
        c.uiHeight = call.height;
        c.pSrc = call.src;
        c.pDst = call.dst;
        c.iCategory = call.category;
        c.fStart = call.start;
        c.fSpan = call.span;
        c.bUpload = call.upload;
        c.bReadBack = call.readBack;
        std::memcpy(&c.params, call.params, sizeof(MP_Params));
        c.fQuality = MP_UI_GetCalculationQuality();
        c.fSampleRate = MP_UI_GetKernelSampleRate();
        c.fExponent = MP_UI_GetKernelExponent();
        c.iAdaptive = MP_UI_GetAdaptiveLumPerPixelMode();
        c.iKernelOutput = MP_UI_GetShowExexcuteKernelOutput();
        self->m_calls.push_back(c);
        self->m_dNow += self->m_dPerCall;
        return self->m_bRun;
    }
};

// sin of k x t as the run forms it.
inline float RunSin(double k, double t)
{
    return std::sin(static_cast<float>(k * t));
}
