// The crop of the whole series: the series-mode crop window's accepted selection turned into full-size
// pixels (widened to the loader's minimum), the series and the selective painter's masks cut to it, and
// the re-merge asked for through seriesCropped(). The document, the windows it touches and the host
// that counts usage are handed in.
#pragma once

#include <QObject>

class CCropWindow;
class CDocument;
class CSelectivePainter;
class HDRImagePreview;
class ISeriesCommandsHost;
class QWidget;
struct SCropData;

class CSeriesCropCommands : public QObject
{
    Q_OBJECT
public:
    // The parts the crop touches besides the series; any of them may be missing.
    struct SParts
    {
        // The crop window in series mode, the parent of the minimum-size warning.
        CCropWindow* pCropWindow = nullptr;
        QWidget* pDialogParent = nullptr;
        HDRImagePreview* pPreview = nullptr;
        CSelectivePainter* pPainter = nullptr;
    };

    CSeriesCropCommands(CDocument* document, ISeriesCommandsHost* host, QObject* parent = nullptr);
    void SetParts(const SParts& parts) { m_parts = parts; }

    // The crop rectangle in full-size pixels of the series: 0 as chosen, -9 widened towards the
    // minimum size (at most to the whole side), -2 without crop data or series (0, 500, 0, 500).
    int CalcCropRectCoordsFromCropData(const SCropData* cropData, int* x1, int* x2, int* y1, int* y2) const;
    // Cuts the series (and the painted masks) to the crop; a crop below the minimum size is widened
    // after a warning.
    void CropExposureSeriesFromCropData(const SCropData* cropData);

public slots:
    // Runs the crop window over the series; an accepted crop cuts it and asks for the re-merge.
    void OnImageCrop();

signals:
    // The series was cut: its geometry changed and it is to be merged again.
    void seriesCropped();

private:
    CDocument* m_pDocument;
    ISeriesCommandsHost* m_pHost;
    SParts m_parts;
};
