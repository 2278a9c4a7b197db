// The program's options: every value the options window sets and the program reads, and the display
// values the views set for the engine's drawing. The defaults are the options window's own. The result
// files' save options and the gamma view live in the document settings (the model reads them there,
// and a batch pins them with the rest of the document's settings).
#pragma once

#include <QString>

#include <array>

struct SAppOptions
{
    // Folders and the program page.
    struct SProgram
    {
        enum EPath
        {
            ePathProject = 0,
            ePathSeries,
            ePathSingle,
            ePathResults,
            ePathPresets,
            ePathCount
        };
        std::array<QString, ePathCount> astrPaths; // empty: the current folder
        bool bToolTips = true;
        bool bUndoSave = true;
        int iUndoMaxAmountIndex = 5;
        double dUndoSafetyGB = 0.0; // the window's default is a tenth of the data folder's disk

        bool operator==(const SProgram& o) const
        {
            return astrPaths == o.astrPaths && bToolTips == o.bToolTips && bUndoSave == o.bUndoSave &&
                   iUndoMaxAmountIndex == o.iUndoMaxAmountIndex && dUndoSafetyGB == o.dUndoSafetyGB;
        }
    };

    // Handing the result to an external editor, and the exported file's name.
    struct SExport
    {
        enum EEditor
        {
            eEditor = 0,
            eEditorCS6,
            eEditorLR4,
            eEditorELE11,
            eEditorCount
        };
        std::array<QString, eEditorCount> astrEditors;
        unsigned int uiEditorIndex = 0; // the chosen slot
        int iFormatIndex = 0;           // 0 TIFF, 1 EXR, 2 HDR
        bool bUseOriginalPath = true;
        QString strPrefix;
        QString strSuffix = QStringLiteral("Lumivex");

        bool operator==(const SExport& o) const
        {
            return astrEditors == o.astrEditors && uiEditorIndex == o.uiEditorIndex &&
                   iFormatIndex == o.iFormatIndex && bUseOriginalPath == o.bUseOriginalPath &&
                   strPrefix == o.strPrefix && strSuffix == o.strSuffix;
        }
    };

    // The options the engine works with, as the window shows them; ApplyAppOptionsToEngine maps them
    // onto the engine's values.
    struct SEngine
    {
        double dHDRGamma = 2.2;
        bool bOpenCL = true;           // use OpenCL where the start found a usable device
        float fCompressionLevel = 0.2f; // slider position 0..1; the engine's level is position * 5
        double dPreviewSize = 1.0;     // megapixels of the preview buffers
        int iPreviewScaleMode = 0;     // 0 the size above, 1 one to one, 2 fast
        float fTM3dPosition = 0.0f;    // slider position 0..1; the engine's iterations are position * 20

        bool operator==(const SEngine& o) const
        {
            return dHDRGamma == o.dHDRGamma && bOpenCL == o.bOpenCL && fCompressionLevel == o.fCompressionLevel &&
                   dPreviewSize == o.dPreviewSize && iPreviewScaleMode == o.iPreviewScaleMode &&
                   fTM3dPosition == o.fTM3dPosition;
        }
    };

    // What the program does by itself.
    struct SAutomatics
    {
        int iFirstImage = 0;
        bool bResetHDRAlgorithm = true;
        bool bSafetyQuestions = true;
        bool bAutoUndoRAW = false;
        bool bAutoUndoHDRPaint = false;
        bool bAutoUndoStencil = false;
        bool bAutoUndoSelectivePaint = false;
        bool bAutoRawDevOnImport = true;

        bool operator==(const SAutomatics& o) const
        {
            return iFirstImage == o.iFirstImage && bResetHDRAlgorithm == o.bResetHDRAlgorithm &&
                   bSafetyQuestions == o.bSafetyQuestions && bAutoUndoRAW == o.bAutoUndoRAW &&
                   bAutoUndoHDRPaint == o.bAutoUndoHDRPaint && bAutoUndoStencil == o.bAutoUndoStencil &&
                   bAutoUndoSelectivePaint == o.bAutoUndoSelectivePaint &&
                   bAutoRawDevOnImport == o.bAutoRawDevOnImport;
        }
    };

    // How the views draw: the theme's colours for the engine's overlays, the preview's smooth drawing
    // and luminance map, and the painters' joined panorama edges.
    struct SDisplay
    {
        int iBackgroundColor = 0; // 0xRRGGBB
        int iHighlightColor = 0;
        float fHighlightOpacity = 0.0f;
        int iLineColor = 0;
        int iFillColor = 0;
        int iBorderColor = 0;
        bool bSmoothDisplay = true;
        bool bHeatmap = false;
        bool bPainterPanorama = false;

        bool operator==(const SDisplay& o) const
        {
            return iBackgroundColor == o.iBackgroundColor && iHighlightColor == o.iHighlightColor &&
                   fHighlightOpacity == o.fHighlightOpacity && iLineColor == o.iLineColor &&
                   iFillColor == o.iFillColor && iBorderColor == o.iBorderColor &&
                   bSmoothDisplay == o.bSmoothDisplay && bHeatmap == o.bHeatmap &&
                   bPainterPanorama == o.bPainterPanorama;
        }
    };

    SProgram program;
    SExport exported;
    SEngine engine;
    SAutomatics automatics;
    SDisplay display;

    // A folder option as the program uses it: an empty row or an existing folder as it is, any other
    // text as the current folder.
    QString Path(SProgram::EPath kind) const;
    // An editor slot as the program starts it: only an existing executable file counts, else empty.
    QString Editor(SExport::EEditor slot) const;
    // The engine's compression level (0..5) and 3D tone-mapping iterations the positions stand for.
    int CompressionLevel() const { return static_cast<int>(engine.fCompressionLevel * 5.0f); }
    int TM3dIterations() const { return static_cast<int>(engine.fTM3dPosition * 20.0f); }
};
