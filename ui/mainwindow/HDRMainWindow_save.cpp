// Result images: the save dialog ("Ergebnisbild speichern..."), the depth-map export and the main
// window's forwarders to the one result writer.
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <new>

#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "io/CResultWriter.h"
#include "mainwindow/HDRMainWindow.h"
#include "document/CDocument.h"
#include "preview/HDRImagePreview.h"
#include "kit/HDRMessageBox.h"
#include "settings/CAppOptions.h"
#include "windows/selectivepainter/masks/SePa_MaskImageFiles.h"
#include "kit/HDRProgressThread.h"
#include "theme/HDRThemeSettings.h"
#include "MP_calc.h"

namespace
{
const char kLastDialogPath[] = "lastDialogPath";
const char kLastSavedFormat[] = "lastSavedFormat";

// The options' default folder for results.
QString ResultsFolder()
{
    return AppOptions()->Get()->Path(SAppOptions::SProgram::ePathResults);
}

// The first extension a filter names: "TIFF 32-Bit (*.tif32 *.tif)" -> ".tif32".
QString FirstExtension(const QString& filter)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(\\*(\\.[^ )]+)")).match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Every extension a filter names, in its order: "TIFF 32-Bit (*.tif32 *.tif)" -> ".tif32", ".tif".
QStringList FilterExtensions(const QString& filter)
{
    QStringList extensions;
    const int open = filter.indexOf(QLatin1Char('('));
    const int close = filter.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return extensions;
    for (const QString& pattern : filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (pattern.startsWith(QStringLiteral("*.")))
            extensions << pattern.mid(1);
    return extensions;
}

// The writer's name for a chosen file: a name ending in another extension of the chosen filter is
// written in that filter's format. Only the 32-bit TIFF filter needs it: its ".tif" would otherwise
// select the 8-bit row, while the writer stores ".tif32" under the ".tif" name.
QString PathForChosenFilter(const QString& path, const QString& filter)
{
    const QStringList extensions = FilterExtensions(filter);
    if (extensions.isEmpty() || extensions.first() != QLatin1String(".tif32"))
        return path;
    for (int i = 1; i < extensions.size(); ++i)
        if (path.endsWith(extensions[i], Qt::CaseInsensitive))
            return path.left(path.size() - extensions[i].size()) + extensions.first();
    return path;
}

// The save dialog of a grey picture (depth map, mask): 8- and 16-bit rows, 16-bit TIFF preselected,
// starting at `start`. Returns the chosen path, with the chosen row's extension added to a name the
// writer knows no row for, or an empty string when nothing was chosen. Without a results folder in
// the options, the chosen folder is remembered for the next dialog.
QString AskGreyPictureSavePath(QWidget* parent, const QString& caption, const QString& start, bool remember)
{
    QString chosenFilter;
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eSaveFile;
    request.sCaption = caption;
    request.sFolder = start;
    request.sFilter =
        QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)");
    request.sSelectedFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    request.pChosenFilter = &chosenFilter;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(parent, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    QString path = chosen.first();
    if (remember)
        ThemeSettings::pathToFolderSettings(path, QLatin1String(kLastDialogPath), true);
    if (CResultWriter::FindRow(path) == CResultWriter::eRowNone)
        path += FirstExtension(chosenFilter.isEmpty() ? request.sSelectedFilter : chosenFilter);
    return path;
}
} // namespace

bool HDRMainWindow::SaveImageFile(const QString& path, unsigned short* buffer, int quality,
                                  bool fromExposures, int width, int height, const QString& metadataSource,
                                  const SCropData* crop)
{
    return CResultWriter::SaveImageFile(path, buffer, quality, fromExposures, width, height, metadataSource,
                                        crop);
}

bool HDRMainWindow::SaveImageFileFromFiBitmap(const QString& path, int width, int height, FIBITMAP* bitmap)
{
    return CResultWriter::SaveImageFileFromFiBitmap(path, width, height, bitmap);
}

void HDRMainWindow::SetFreeImageDpi(FIBITMAP* bitmap, int dpi)
{
    CResultWriter::SetFreeImageDpi(bitmap, dpi);
}

void HDRMainWindow::add_tag(FREE_IMAGE_MDMODEL model, FIBITMAP* bitmap, const char* key, const QString& value)
{
    CResultWriter::add_tag(model, bitmap, key, value);
}

void HDRMainWindow::add_tags(FIBITMAP* bitmap)
{
    CResultWriter::add_tags(bitmap);
}

void HDRMainWindow::saveResultImage()
{
    NoteHook("saveResultImage");
    saveResultImage(QString(), false);
}

void HDRMainWindow::saveResultImage(const QString& FilePath)
{
    saveResultImage(FilePath, false);
}

bool HDRMainWindow::saveResultImage(const QString& FilePath, bool bSendTo)
{
    // Nothing to save without a bracket and its master (the metadata source).
    if (!Series() || !Series()->m_pMaster)
        return false;

    // The heat-map view is no result: a pressed luminance-map button is clicked out first.
    QPushButton* heatmapButton = m_pImagePreview ? m_pImagePreview->m_pHeatmapButton : nullptr;
    if (heatmapButton && heatmapButton->isChecked())
        heatmapButton->click();
    else if (AppOptions()->Get()->display.bHeatmap)
    {
        AppOptions()->SetDisplay([](SAppOptions::SDisplay& d) { d.bHeatmap = false; });
        showHeatmapClicked();
    }

    int lastFormat = 5;
    if (QFile::exists(CAppPaths::UserDataFolder() + QStringLiteral("/lastsaveformat.ini")))
        lastFormat = pathfromFolderSettings(QLatin1String(kLastSavedFormat)).toInt();

    QString path = FilePath;
    if (path.isEmpty())
    {
        const QString results = ResultsFolder();
        const QString folder = SaveDialogFolder(results.isEmpty() ? pathfromFolderSettings(QLatin1String(kLastDialogPath))
                                                                  : results);
        QString name = Series()->GetMergedFilename(100);
        if (name.isEmpty())
            name = tr("MyImage");
        QString chosenFilter;
        CDialogAnswerer::SFileDialogRequest request;
        request.eKind = CDialogAnswerer::eSaveFile;
        request.sCaption = tr("Ergebnisbild speichern");
        request.sFolder = folder + QLatin1Char('/') + name;
        // The HDR stage saves the merged radiance in the float formats; the post-processing stage
        // offers every format.
        request.sFilter = IsHDRStage() ? m_s32BitFileFilter : m_sPostProcessingFileFilter;
        request.sSelectedFilter =
            lastFormat >= 0 && lastFormat <= 9 ? ThemeSettings::SaveFilterForFormat(lastFormat) : QString();
        request.pChosenFilter = &chosenFilter;
        const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return false;
        path = chosen.first();
        if (results.isEmpty() && !bSendTo)
            pathToFolderSettings(path, QLatin1String(kLastDialogPath), true);
        // A name without one of the writer's extensions takes the chosen format's; a name with an
        // extension of the chosen filter is written in that filter's format.
        const QString filter = chosenFilter.isEmpty() ? request.sSelectedFilter : chosenFilter;
        if (CResultWriter::FindRow(path) == CResultWriter::eRowNone)
            path += FirstExtension(filter);
        else
            path = PathForChosenFilter(path, filter);
    }
    if (!bSendTo)
        ThemeSettings::StoreSavedFormat(path);

    bool recalculated = false;
    if (COptions::getInstance()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f)
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Warnung"),
                          bSendTo ? tr("Preview-Modus! Neu berechnen für SendTo?")
                                  : tr("Preview-Modus! Neu berechnen?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        box.SetYesIsStandardButton();
        CDialogAnswerer::ExecMessageBox(&box);
        if (box.YesClicked())
        {
            // The preview-mode button is toggled out: preview mode off, the result recalculated at
            // full size.
            SetPreviewModeThroughButton(false);
            recalculated = true;
        }
    }

    // The picture saved is the one of the last request: a render still on its way is waited for.
    m_pDocument->FinishRenders();
    int width = 0, height = 0;
    width = m_pDocument->SeriesSize().width(), height = m_pDocument->SeriesSize().height();
    const bool hdrStage = IsHDRStage();
    int bufferWidth = 0, bufferHeight = 0;
    unsigned short* buffer = hdrStage ? GetActualHDRBuffer(&bufferWidth, &bufferHeight)
                                      : GetActualResultBuffer(&bufferWidth, &bufferHeight);
    // A buffer of another size is no result of this bracket: the writer then reports the file error.
    if (bufferWidth != width || bufferHeight != height)
        buffer = nullptr;

    CountUsage("m_iImagesSaved", 1);
    bool ok = false;
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::OpenCategory(4, false);
        HDRProgressThread::AddMessage(4, tr("Speichern wird vorbereitet."), 0);
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));
        ok = SaveImageFile(path, buffer, 100, hdrStage, width, height,
                           Series()->m_pMaster->m_strFilePath, nullptr);
        progress.Quit();
    }
    if (recalculated)
        SetPreviewModeThroughButton(true);
    return ok;
}

QString HDRMainWindow::SaveDialogFolder(const QString& remembered) const
{
    // Nothing remembered yet: the bracket's own folder, else the pictures folder (never "/").
    if (!remembered.isEmpty())
        return remembered;
    const CExposure* master = Series() ? Series()->m_pMaster : nullptr;
    if (master && !master->m_strFilePath.isEmpty())
    {
        const QFileInfo source(master->m_strFilePath);
        if (source.absoluteDir().exists())
            return source.absolutePath();
    }
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void HDRMainWindow::SetPreviewModeThroughButton(bool enabled)
{
    QPushButton* button = m_pImagePreview ? m_pImagePreview->m_pPreviewModeButton : nullptr;
    if (button && button->isChecked() != enabled)
        button->toggle();
    else
        previewModeToggled(enabled);
}

void HDRMainWindow::SaveDepthMap()
{
    if (!Series())
        return;
    const QString results = ResultsFolder();
    const QString folder =
        SaveDialogFolder(results.isEmpty() ? pathfromFolderSettings(QLatin1String(kLastDialogPath)) : results);
    QString name = Series()->GetMergedFilename(100);
    if (name.isEmpty())
        name = tr("MyImage");
    const QString path = AskGreyPictureSavePath(this, tr("Tiefenkarte speichern"),
                                                folder + QLatin1Char('/') + name + QStringLiteral("_depthmap"),
                                                results.isEmpty());
    if (path.isEmpty())
        return;

    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(4, false);
    HDRProgressThread::AddMessage(4, tr("Tiefenkarte wird gespeichert"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tiefenkarte speichern"));
    HDRProgressThread::AddMessage(4, 0.0f);

    const int width = Series()->m_iDepthMapWidth;
    const int height = Series()->m_iDepthMapHeight;
    const unsigned short* depth = Series()->m_pDepthMap;
    unsigned short* grey = nullptr;
    bool memoryShort = false;
    if (depth && width > 0 && height > 0)
    {
        const size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
        grey = new (std::nothrow) unsigned short[samples];
        memoryShort = !grey;
        // The depth is the green sample; the grey copy repeats it in all three.
        for (size_t i = 0; grey && i < samples; i += 3)
            grey[i] = grey[i + 1] = grey[i + 2] = depth[i + 1];
    }
    if (memoryShort)
        // An error, so that the window waits until the user has read it.
        HDRProgressThread::AddMessage(4, tr("Nicht genug RAM zum Speichern verfügbar."), 2);
    else
        // Without a depth map the writer reports the file error.
        SaveImageFile(path, grey, 100, false, width, height, name, nullptr);
    delete[] grey;
    HDRProgressThread::AddMessage(4, 1.0f);
    progress.Quit();
}

// --- Masks of the selective painter ----------------------------------------------------------------

QString HDRMainWindow::ImageFileDialog()
{
    const QString single = AppOptions()->Get()->Path(SAppOptions::SProgram::ePathSingle);
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFile;
    request.sCaption = QCoreApplication::translate("ProgressWindowTitle", "Bild einladen");
    request.sFolder =
        SePaMaskImage::OpenDialogFolder(m_strSourcePath, single, pathfromFolderSettings(QLatin1String(kLastDialogPath)));
    request.sFilter = m_sOpenFileFilter;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    if (single.isEmpty())
        pathToFolderSettings(chosen.first(), QLatin1String(kLastDialogPath), true);
    return chosen.first();
}

void HDRMainWindow::SaveGrey16BufferToImage(int width, int height, unsigned short* mask)
{
    const QString results = ResultsFolder();
    const QString folder = SePaMaskImage::SaveDialogFolder(m_strSourcePath, results,
                                                           pathfromFolderSettings(QLatin1String(kLastDialogPath)));
    QString name = Series() ? Series()->GetMergedFilename(100) : QString();
    if (name.isEmpty())
        name = tr("MyImage");
    const QString path = AskGreyPictureSavePath(this, tr("Maske speichern"),
                                                folder + QLatin1Char('/') + name + QStringLiteral("_mask"),
                                                results.isEmpty());
    if (path.isEmpty())
        return;

    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(4, false);
    HDRProgressThread::AddMessage(4, tr("Maske wird gespeichert"), 0);
    HDRProgressThread::SetTitle(tr("Maske speichern"));
    HDRProgressThread::AddMessage(4, 0.0f);
    bool memoryShort = false;
    // The writer reports a file it could not write; the old file stays then.
    if (!SePaMaskImage::SaveGrey16(path, width, height, mask, &memoryShort) && memoryShort)
        HDRProgressThread::AddMessage(4, tr("Nicht genug RAM zum Speichern verfügbar."), 2);
    HDRProgressThread::AddMessage(4, 1.0f);
    progress.Quit();
}
