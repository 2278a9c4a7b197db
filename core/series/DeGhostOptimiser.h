// Automatic de-ghosting optimisation over the RAW development record: it picks the first scene kind of
// the local method whose merged result reacts to the intensity, then bisects the intensity towards a
// mean luminance a fifth of the way from the strong end to the weak one. The search only needs steps
// that compute weights, merge and measure; over a series they run the model's own de-ghosting and
// merge, so the search runs on any thread and no window is involved.
#pragma once

#include "settings/SRawDevSettings.h"

class CExposureSeries;

// The local method's scene kinds ("Landschaft/Himmel" .. "Sportwagen/Feuer").
constexpr int kDeGhostSceneKinds = 4;
// The intensity is held in steps of 1/200, as its controls show it.
constexpr int kDeGhostIntensitySteps = 200;

// The intensity position a request for x (0..1) lands on: 201 equal buckets over 0..1, the last one
// (x = 1 only) folded onto the end.
float DeGhostIntensityPosition(float x);

class IDeGhostSteps
{
public:
    virtual ~IDeGhostSteps() = default;
    // New weight maps for the record's local method, scene kind and sharpness, then a merge.
    virtual void Full(const SRawDevSettings& raw) = 0;
    // A merge with the weight maps as they are, at the record's intensity.
    virtual void Merge(const SRawDevSettings& raw) = 0;
    // The last result's mean luminance, 0..1; 0 without a result.
    virtual float MeanLuminance() = 0;
};

// Runs the search from the start record and returns it with the local method on and the chosen
// scene kind and intensity; everything else stays as given. Progress goes to the host services, the
// search's log lines to standard output while the engine's kernel output is on. Without a result
// every luminance is 0: scene kind 0 is taken and the search ends at intensity 0.5.
SRawDevSettings OptimiseDeGhost(const SRawDevSettings& start, IDeGhostSteps& steps);

// The steps over an exposure series. Each step first writes the record into the document settings,
// which the series' de-ghosting and merge read. Without merging (real-time mode off) the weights are
// still computed but the result stays as it is; the preview flag picks the result that is measured.
// A null series does nothing and measures 0.
class CSeriesDeGhostSteps : public IDeGhostSteps
{
public:
    CSeriesDeGhostSteps(CExposureSeries* series, bool merge, bool preview);

    void Full(const SRawDevSettings& raw) override;
    void Merge(const SRawDevSettings& raw) override;
    float MeanLuminance() override;

private:
    void RunMerge();

    CExposureSeries* m_pSeries;
    bool m_bMerge;
    bool m_bPreview;
};
