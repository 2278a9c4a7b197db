/*
 * Switches the engine between CPU and OpenCL calculation and brackets a benchmark run with fixed
 * settings. Each mode change holds the engine lock over its whole group of calls, so the group
 * stays together for other users of that lock. The forced CPU mode set by FallBackToCpu lasts
 * until AllowOpenCL lifts it; UseOpenCLGpu does not touch it.
 */
#include "host/CEngineModes.h"

#include "MP_calc.h"

namespace
{
// The engine's calculation methods and their numbers.
constexpr int kCalcCpu = 1;
constexpr int kCalcOpenCLCpu = 2;
constexpr int kCalcOpenCLGpu = 3;
constexpr int kForceNone = 0;
constexpr int kForceCpu = 1;
constexpr double kCpuPictureBytes = 1073741824.0;
} // namespace

namespace EngineModes
{
void StartOnCpu()
{
    const MP::EngineLock lock;
    MP_UI_SetCalcMode(kCalcCpu);
    MP_UI_SetMaxMemAllocSize(kCalcCpu, kCpuPictureBytes);
}

void UseOpenCLGpu()
{
    const MP::EngineLock lock;
    MP_UI_SetCalcMode(kCalcOpenCLGpu);
    MP_UI_SetMaxMemAllocSize(kCalcOpenCLCpu, 0.0);
}

void FallBackToCpu()
{
    const MP::EngineLock lock;
    MP_UI_SetMaxMemAllocSize(kCalcOpenCLCpu, 0.0);
    MP_UI_SetMaxMemAllocSize(kCalcOpenCLGpu, 0.0);
    MP_UI_SetCalcForceMode(kForceCpu);
    MP_UI_SetCalcMode(kCalcCpu);
}

void AllowOpenCL()
{
    const MP::EngineLock lock;
    MP_UI_SetCalcForceMode(kForceNone);
}

void ReportEscapePressed()
{
    // A plain flag the running calculation polls; it holds the engine, so no lock is taken here.
    MP_UI_SetKeyPressedMode(1);
}
} // namespace EngineModes

CBenchmarkRunSettings::CBenchmarkRunSettings()
{
    // Without the engine nothing is read or set; the destructor makes the same test, so it never
    // writes the members' initial zeros back.
    if (!m_lock.ownsLock())
        return;
    // The old values must be read before the first setter below replaces them.
    m_fQuality = MP_UI_GetCalculationQuality();
    m_fSampleRate = MP_UI_GetKernelSampleRate();
    m_fExponent = MP_UI_GetKernelExponent();
    m_iAdaptive = MP_UI_GetAdaptiveLumPerPixelMode();
    MP_UI_SetCalculationQuality(kQuality);
    MP_UI_SetKernelSampleRate(kSampleRate);
    MP_UI_SetKernelExponent(kExponent);
    MP_UI_SetShowExexcuteKernelOutput(0);
    MP_UI_SetAdaptiveLumPerPixelMode(0);
}

// The lock is a member and is released after this body, so the values are restored while the
// engine is still held.
CBenchmarkRunSettings::~CBenchmarkRunSettings()
{
    if (!m_lock.ownsLock())
        return;
    MP_UI_SetShowExexcuteKernelOutput(1);
    MP_UI_SetKernelSampleRate(m_fSampleRate);
    MP_UI_SetKernelExponent(m_fExponent);
    MP_UI_SetCalculationQuality(m_fQuality);
    MP_UI_SetAdaptiveLumPerPixelMode(m_iAdaptive);
}
