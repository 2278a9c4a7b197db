// What the exposure dock's rows ask of the window that shows the bracket: the main window implements
// it with its slots of the same names; tests put a recording window in its place.
#pragma once

class CExposure;

class IExposureDockHost
{
public:
    virtual ~IExposureDockHost() = default;

    // The row's check box: the exposure takes part in the merge or not.
    virtual void activateExposure(CExposure* pExposure, bool bActive) = 0;
    // Adds or refreshes a synthetic exposure made from this one.
    virtual void syntheticExposure(CExposure* pExposure) = 0;
    // Removes the exposure from the series.
    virtual void deleteExposure(CExposure* pExposure) = 0;
    // Shows the exposure's image or its weight map, or the merged result when asked twice in a row.
    virtual void displayExposureColour(CExposure* pExposure) = 0;
    virtual void displayExposureWeightmap(CExposure* pExposure) = 0;
    // A weight of -1 stored in the exposure marks a preset change rather than a hand-moved slider.
    virtual void globalWeightChanged(CExposure* pExposure, float fGlobalWeight) = 0;
    virtual void synExposureValueChanged(CExposure* pExposure, float fExposureValue) = 0;
    // Before a picture is shown or an exposure deleted: no row keeps its extended controls.
    virtual void ClearAllSelectedExposureDockStates() = 0;
    // After the master changed: merges again; with true also shows the result and refreshes the docks.
    virtual void UpdateHDRForced(bool bShowResult) = 0;
};
