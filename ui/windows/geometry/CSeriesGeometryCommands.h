// The commands on the geometry and views of the whole series: quarter turns and mirrors, the alignment
// passes, the heat-map and limits views, and the preset tiles rendered anew after the merged picture
// changed. Each command changes the document's series and merges it again; the window that shows the
// result is reached through ISeriesCommandsHost, the tool windows it touches are handed in.
#pragma once

#include <QObject>

#include <vector>

class CCropWindow;
class CDocument;
class CSelectivePainter;
class HDRImagePreview;
class HDRPresetsDockWidget;
class ISeriesCommandsHost;

class CSeriesGeometryCommands : public QObject
{
    Q_OBJECT
public:
    // The parts a command changes besides the series; any of them may be missing.
    struct SParts
    {
        HDRImagePreview* pPreview = nullptr;
        HDRPresetsDockWidget* pPresets = nullptr;
        CSelectivePainter* pPainter = nullptr;
        // Crop windows whose selection no longer fits after a turn or alignment.
        std::vector<CCropWindow*> crops;
    };

    CSeriesGeometryCommands(CDocument* document, ISeriesCommandsHost* host, QObject* parent = nullptr);
    void SetParts(const SParts& parts) { m_parts = parts; }

    // Post-processing stage: forgets the current post-processing and renders the preset tiles anew.
    void RebuildPresetPreviews();

public slots:
    // The series' geometry changed: the crops are reset, the series merged again and, in the
    // post-processing stage, the preset tiles rendered anew.
    void RefreshGeometry();
    void ShowHeatmap();
    void ShowLimits();
    void RotateLeft() { TurnSeries(0); }
    void RotateRight() { TurnSeries(1); }
    void Flip() { TurnSeries(2); }
    void Mirror() { TurnSeries(3); }
    void AlignShift() { AlignPass(0); }
    void AlignRotation() { AlignPass(1); }
    void AlignZoom() { AlignPass(2); }
    void AlignDetail() { AlignPass(3); }
    void AlignMicroDetail() { AlignPass(4); }

private:
    // One turn of the whole series (0 left, 1 right, 2 flip, 3 mirror), then the re-merge.
    void TurnSeries(int kind);
    // One alignment pass of one kind (0 shift .. 4 micro detail), then the re-merge.
    void AlignPass(int kind);
    void ResetCrops();
    // The post-processing stage's tail of a re-merge: no current post-processing, the tiles anew.
    void RenderTilesAgain();

    CDocument* m_pDocument;
    ISeriesCommandsHost* m_pHost;
    SParts m_parts;
};
