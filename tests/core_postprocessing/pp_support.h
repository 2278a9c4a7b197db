// Shared helpers of the post-processing tests: engine start, a host with a film-type record and an
// operator catalogue, a recorder of the run's kernel calls, small operators and images.
#pragma once

#include <QSet>
#include <QString>

#include <string>
#include <vector>

#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"

namespace PPTest
{
struct SCall
{
    std::string name;
    unsigned width = 0;
    unsigned height = 0;
    int category = 0;
    float start = 0.0f;
    float span = 0.0f;
    bool upload = false;
    bool readBack = false;
    bool srcIsDst = true;
    float rows[MP_MAX_PARAMETER][12] = {};
    float lummin = 0.0f;
    float lummax = 0.0f;
    int depthW = 0;
    int depthH = 0;
    bool depthSet = false;
    int panorama = 0;        // joined edges as the kernels see them
    int panoramaSetting = 0; // the engine's setting that other threads read
    int log = 0;             // the log switch as the kernels see it
    int poi = 0;
    int calculating = 0;
    int adaptive = 0;
};

// Records every kernel call of the run; `run` false skips the kernels. A cancel request is raised
// as the given call (counted from 1) is about to run (0: never).
class CCallRecorder
{
public:
    explicit CCallRecorder(bool run = false, int cancelAfter = 0);
    ~CCallRecorder();
    std::vector<SCall> calls() const;
    std::vector<std::string> names() const;
};

// A host with a catalogue that lacks the listed kernels.
class CTestHost : public CHeadlessHostServices
{
public:
    bool IsKernelInCatalogue(const QString& kernel) override { return !missing.contains(kernel); }

    QSet<QString> missing;
};

// Installs a fresh CTestHost for the test's life, starts without a film type and restores the
// engine modes and the document settings the run touches.
class CHostScope
{
public:
    CHostScope();
    ~CHostScope();
    // Changes the film type of the document settings, which a run reads.
    template <typename F>
    void ChangeFilm(F change)
    {
        SFilmTypeSettings film = DocumentSettings()->FilmType();
        change(film);
        DocumentSettings()->SetFilmType(film);
    }
    CTestHost host;
};

// Appends an active operator with the given first values of its parameters (one slider each).
SOperator& AddOperator(CPostProcessing& pp, const char* kernel, std::initializer_list<float> firstValues);

// The tests' result buffer, which the runs work in.
CSampleBuffer& Samples();
// Fills the tests' result buffer with a w x h gradient image.
void InitGradientBuffer(int w, int h, bool preview);
std::vector<unsigned short> Gradient(int w, int h);
} // namespace PPTest
