// Shared pieces of the RAW adjustment tests: the description tables (built once per process, as the
// window builds them), a home folder per test, a host that counts the luminance hand-overs, and a
// recorder of the chain's kernel calls.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "postprocessing/CPostProcessing.h"
#include "exposure/CRawModuleValueContainer.h"
#include "host/IHostServices.h"
#include "kernels/MP_params.h"

namespace RawAdjustTest
{
// The process's value container (the registry fills with its first construction).
const CRawModuleValueContainer& Tables();
// The neutral record of the tables.
SRawModuleData Defaults();

// Points the family folder at a fresh temporary home for one test.
class CHomeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    QString ProfileDir() const;
    QTemporaryDir m_home;
};

// Headless posts plus a count of the luminance hand-overs; installed for its lifetime.
class CCountingHost : public CHeadlessHostServices
{
public:
    CCountingHost();
    ~CCountingHost() override;
    void SetLuminanceRGBBySliderValues() override;
    int m_iLuminanceCalls = 0;
};

// One kernel call as the hook saw it.
struct SCall
{
    std::string strName;
    MP_Params sParams;
    int iCategory;
    float fStart;
    float fSpan;
    unsigned uiWidth;
    unsigned uiHeight;
    int iPanorama;         // joined edges as the kernels see them
    int iKernelLog;        // the log switch as the kernels see it
    int iPanoramaSetting;  // the engine's settings, which other threads read
    int iKernelLogSetting;
};

// Records every call of the chain while alive; with run false the kernels are skipped.
class CCallRecorder
{
public:
    explicit CCallRecorder(bool run);
    ~CCallRecorder();
    std::vector<SCall> Calls() const;
    std::vector<std::string> Names() const;
};

// 16-bit RGB pixels with a smooth pattern and some texture.
std::vector<unsigned short> TestPicture(unsigned w, unsigned h);
} // namespace RawAdjustTest
