// The engine's mode values the program sets for a purpose of its own, apart from the options
// (settings/AppOptionsEngine.h): the calculation method the start-up chooses, the settings a
// benchmark run works with, and the escape key the user pressed during a calculation. Each writes under
// the engine lock.
#pragma once


#include "runtime/MP_enginelock.h"

namespace EngineModes
{
// Start-up: the CPU calculates, with room for one picture of 1 GiB.
void StartOnCpu();
// OpenCL on the GPU calculates; the OpenCL CPU device gets no memory budget.
void UseOpenCLGpu();
// OpenCL could not be started: the CPU calculates, both OpenCL devices get no budget and the options
// cannot turn OpenCL on.
void FallBackToCpu();
// OpenCL started: the options may use it.
void AllowOpenCL();
// The user pressed escape while the engine was busy: the running calculation ends at its next check.
void ReportEscapePressed();
} // namespace EngineModes

// A benchmark run's settings: while it lives (and holds the engine) the engine calculates at the
// benchmark's fixed quality, sample rate and kernel exponent, without adaptive luminance and without
// the kernel log; afterwards the quality values are as before and the kernel log is on again. It runs
// only while no other thread drives the engine: ownsEngine() says whether it does.
class CBenchmarkRunSettings
{
public:
    CBenchmarkRunSettings();
    ~CBenchmarkRunSettings();
    CBenchmarkRunSettings(const CBenchmarkRunSettings&) = delete;
    CBenchmarkRunSettings& operator=(const CBenchmarkRunSettings&) = delete;

    bool ownsEngine() const { return m_lock.ownsLock(); }

    // The values a run calculates with.
    static constexpr float kQuality = 0.25f;
    static constexpr float kSampleRate = 0.45f;
    static constexpr float kExponent = 3.5f;

private:
    MP::EngineTryLock m_lock;
    float m_fQuality = 0.0f;
    float m_fSampleRate = 0.0f;
    float m_fExponent = 0.0f;
    int m_iAdaptive = 0;
};
