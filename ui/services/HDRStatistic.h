// The usage counters in "statistic.ini" of the per-user data folder: 72 sums and 3 maxima, each
// change written at once (the whole file), and the HTML report of the statistics window. Counting
// comes from the GUI thread and from the batch thread at once: one lock covers the update and the
// write, and the sums stop at the limits of int.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

class HDRStatistic
{
public:
    // The folder ends with "/"; the file "statistic.ini" is read and then written in full.
    explicit HDRStatistic(const QString& folder);
    virtual ~HDRStatistic();

    HDRStatistic(const HDRStatistic&) = delete;
    HDRStatistic& operator=(const HDRStatistic&) = delete;

    void SetIniPath(const QString& folder);
    // Replaces each counter whose key the file holds; a value that is no integer reads as 0.
    void FromSettings();
    // Writes the six header keys and every counter; a failed write is tried again by the next one.
    void ToSettings();
    // Adds the amount to the sum of that name, or keeps it when it is larger than the maximum of that
    // name; the file is written whether or not the name matched.
    virtual void HandleValue(const QString& name, int value);
    // The report of the current counters; valid until the next call.
    const QString& CreateText();

    // A floating amount as a counter's amount: truncated, NaN as 0, held within int.
    static int AmountFromDouble(double value);
    // The counters' keys in the file's order.
    static QStringList Keys();
    // The counter of that key (0 for a name that is none); under the lock.
    int Value(const QString& name) const;

    QString m_sIniPath;
    QString m_sText;

    int m_iProgramStarted = 0;
    int m_iExposureSeriesLoaded = 0;
    int m_iSingleImagesLoaded = 0;
    int m_iLIFImports = 0;
    int m_iLIFImagesLoaded = 0;
    int m_iSCPImports = 0;
    int m_iSCPImagesLoaded = 0;
    int m_iImagesSaved = 0;
    int m_iProjectsLoaded = 0;
    int m_iProjectsSaved = 0;
    int m_iUndoLoaded = 0;
    int m_iUndoSaved = 0;
    int m_iImagesExported = 0;
    int m_iExposureSeriesExported = 0;
    int m_iPanoramaViewerOpened = 0;
    int m_iHDRPainterOpened = 0;
    int m_iImageBrowserOpened = 0;
    int m_iBatchProcessingOpened = 0;
    int m_iDragDropLoadProject = 0;
    int m_iDragDropLoadImage = 0;
    int m_iDragDropLoadSeries = 0;
    int m_iDragDropLoadFolder = 0;
    int m_iImagesFromPlugin = 0;
    int m_iBenchmarkOpened = 0;
    int m_iHomepageOpened = 0;
    int m_iHelpOpened = 0;
    int m_iUpdatepageOpened = 0;
    int m_iAboutOpened = 0;
    int m_iOptionsOpened = 0;
    int m_iWindowsResetted = 0;
    int m_iHMirrorClicked = 0;
    int m_iVMirrorClicked = 0;
    int m_iRotateLeftClicked = 0;
    int m_iRotateRightClicked = 0;
    int m_iAlignScrollClicked = 0;
    int m_iAlignRotateClicked = 0;
    int m_iAlignZoomClicked = 0;
    int m_iAlignDetailClicked = 0;
    int m_iAlignMikroDetailClicked = 0;
    int m_iPresetCombinerOpened = 0;
    int m_iPresetCreated = 0;
    int m_iPresetDeleted = 0;
    int m_iPresetsImported = 0;
    int m_iPresetsExported = 0;
    int m_iExifViewed = 0;
    int m_iBorderPixelViewed = 0;
    int m_iLuminanceMapViewed = 0;
    int m_iLargestImageLoaded = 0;
    int m_iExposureSeriesImagesLoaded = 0;
    int m_iSeriesHighestImageAmount = 0;
    int m_iAnimModeUsed = 0;
    int m_iHDRDynamicHighUsed = 0;
    int m_iHDRDynamicOptimalUsed = 0;
    int m_iHDRDynamicCompressedUsed = 0;
    int m_iHighestPPCalcTime = 0;
    int m_iPresetRenamed = 0;
    int m_iPresetResorted = 0;
    int m_iRawDevMotiv0 = 0;
    int m_iRawDevMotiv1 = 0;
    int m_iRawDevMotiv2 = 0;
    int m_iRawDevMotiv3 = 0;
    int m_iRawDevMotiv4 = 0;
    int m_iRawDevMotiv5 = 0;
    int m_iRawDevMotiv6 = 0;
    int m_iRawDevMotiv7 = 0;
    int m_iRawDevMotiv8 = 0;
    int m_iRawDevMotiv9 = 0;
    int m_iWebAnimCreated = 0;
    int m_iVideoCreated = 0;
    int m_iVrmlCreated = 0;
    int m_iRawWindowOpened = 0;
    int m_iStencilWindowOpened = 0;
    int m_iSelectivePaintWindowOpened = 0;
    int m_iHistoryBrowserOpened = 0;
    int m_iOriginalImageCropOpened = 0;

protected:
    // Without a file: every counter 0, nothing read or written (for subclasses that keep their own).
    HDRStatistic();

private:
    void ToSettingsLocked();

    mutable QMutex m_mutex;
};
