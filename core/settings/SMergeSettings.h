#pragma once

#include <QString>

#include <array>

// What a merge reads of the merge dock: the method with its parameter rows, the fusion mode and its
// metric, the HDR dynamics and the depth map's inversion. The defaults are those of a merge without
// the dock (discrete fusion, metric 0, dynamics 0.5, depth map as computed); the dock writes its own
// start state when it is built.
struct SMergeSettings
{
    static constexpr int kParameterRows = 10;
    static constexpr int kParameterColumns = 256;
    static constexpr int kParameterFloats = kParameterRows * kParameterColumns;

    QString strKernelName;
    // Row r starts at r * 256; the dock's sliders fill the first value of each row.
    std::array<float, kParameterFloats> afParameters{};
    int iFusionIndex = 0;       // 0 discrete, 1 integral
    int iFusionMetricIndex = 0; // metric of the integral fusion, 0..6
    float fHDRDynamic = 0.5f;
    bool bDepthMapInverted = false;

    bool operator==(const SMergeSettings& o) const
    {
        return strKernelName == o.strKernelName && afParameters == o.afParameters &&
               iFusionIndex == o.iFusionIndex && iFusionMetricIndex == o.iFusionMetricIndex &&
               fHDRDynamic == o.fHDRDynamic && bDepthMapInverted == o.bDepthMapInverted;
    }
    bool operator!=(const SMergeSettings& o) const { return !(*this == o); }
};
