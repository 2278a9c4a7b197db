// The merge methods the dock offers, read from the method description ("HDROperators.xml"): each
// visible method up to version 300 with its sliders. Texts come translated.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct SMergeMethod
{
    // One slider of a method's page, in the order the page shows them.
    struct SSlider
    {
        int iPosition = 0; // row of the parameter block it sets
        QString strName, strLow, strHigh, strUnit, strStyle, strToolTip;
        int iMin = 0;
        int iMax = 0;
        unsigned int uiGrating = 0;
        float fValue = 0.0f; // the default, also the centre
    };
    QString strName;
    QString strKernel;
    std::vector<SSlider> sliders;
};

// The methods of the description at path; none when it cannot be read or parsed (the parse error is
// printed). Only the first parameterRows parameters get sliders, and only visible ones of kind
// "slider"; unparsable numbers count as 0.
std::vector<SMergeMethod> ReadMergeMethods(const QString& path, int parameterRows);

// The method description the merge dock and the post-processing dock's HDR area read (the resource
// unless a test points it elsewhere; empty: the resource again).
void SetMergeMethodSource(const QString& path);
QString MergeMethodSource();

// The scenarios of the integral fusion, translated, in the order of SMergeSettings::iFusionMetricIndex.
QStringList FusionMetricNames();
