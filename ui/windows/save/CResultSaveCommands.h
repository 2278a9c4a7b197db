// Saving pictures from the editor: the result image through the save dialog ("Ergebnisbild
// speichern..."), the bracket's depth map, and the selective painter's mask and composite pictures
// (the open dialog, a picture loaded as grey mask or RGB composite, a mask saved as grey picture).
// The document, the window's result through IResultSaveHost and the preview are handed in.
#pragma once

#include <QObject>
#include <QString>

#include "windows/selectivepainter/masks/ISePa_CompositeImageHost.h"
#include "windows/selectivepainter/masks/ISePa_MaskFileHost.h"

class CDocument;
class CSeriesGeometryCommands;
class HDRImagePreview;
class IResultSaveHost;
class QWidget;

class CResultSaveCommands : public QObject, public ISePa_MaskFileHost, public ISePa_CompositeImageHost
{
    Q_OBJECT
public:
    struct SParts
    {
        // The parent of the dialogs and questions.
        QWidget* pDialogParent = nullptr;
        HDRImagePreview* pPreview = nullptr;
        // Leaves the heat-map view before a save.
        CSeriesGeometryCommands* pGeometry = nullptr;
    };
    // The open dialog's formats and the result save dialog's formats of the HDR stage (the float
    // formats) and of the post-processing stage (all ten of the format memory).
    struct SFilters
    {
        QString sOpen;
        QString s32Bit;
        QString sPostProcessing;
    };

    CResultSaveCommands(CDocument* document, IResultSaveHost* host, QObject* parent = nullptr);
    void SetParts(const SParts& parts) { m_parts = parts; }
    void SetFilters(const SFilters& filters) { m_filters = filters; }

    // Saves the result to the path; an empty path asks for one. sendTo: saving for another program
    // (its own question, nothing remembered). True when the file was written.
    bool SaveResult(const QString& path, bool sendTo);
    // Start folder of the save dialogs: the remembered one, else the bracket's folder, else the
    // pictures folder.
    QString SaveDialogFolder(const QString& remembered) const;
    // Asks for a name and writes the bracket's depth map as a grey picture.
    void SaveDepthMap();

    QString ImageFileDialog() override;
    int LoadImageToGrey16Buffer(const QString& path, int width, int height, unsigned short* buffer) override;
    void SaveGrey16BufferToImage(int width, int height, unsigned short* mask) override;
    // A picture file scaled into a composite mask's 16-bit RGB image, under the progress window.
    int LoadImageToRGB48Buffer(const QString& path, int width, int height, unsigned short* pixels,
                               int* originalWidth, int* originalHeight, QString* reason) override;

private:
    // Preview mode on or off as a toggle of the preview's preview-mode button does (directly when
    // the button is missing or already shows that state).
    void SetPreviewModeThroughButton(bool enabled);

    CDocument* m_pDocument;
    IResultSaveHost* m_pHost;
    SParts m_parts;
    SFilters m_filters;
};
