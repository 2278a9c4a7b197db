// Saving pictures from the editor: the result through the save dialog, the depth map, and the
// selective painter's mask and composite pictures, each behind its progress window.
#include "windows/save/CResultSaveCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <new>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "io/CResultWriter.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRProgressThread.h"
#include "kit/dialogs/ReplaceQuestion.h"
#include "MP_calc.h"
#include "preview/HDRImagePreview.h"
#include "runtime/MP_files.h"
#include "series/CExposureSeries.h"
#include "services/CDialogAnswerer.h"
#include "settings/CAppOptions.h"
#include "settings/SafeFiles.h"
#include "theme/HDRThemeSettings.h"
#include "windows/geometry/CSeriesGeometryCommands.h"
#include "windows/save/IResultSaveHost.h"
#include "windows/selectivepainter/masks/SePa_CompositeImageFile.h"
#include "windows/selectivepainter/masks/SePa_MaskImageFiles.h"

namespace ResultSaveParts
{
const char kLastDialogPath[] = "lastDialogPath";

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
    for (const QString& pattern :
         filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (pattern.startsWith(QStringLiteral("*.")))
            extensions << pattern.mid(1);
    return extensions;
}

// The writer's name for a chosen file. Only the 32-bit TIFF filter needs one: a name typed as ".tif"
// with it chosen would otherwise select the 8-bit row, while the writer stores ".tif32" under the
// ".tif" name (the filter lists ".tif32" alone: ".tif" is the 8-bit format's extension).
QString PathForChosenFilter(const QString& path, const QString& filter)
{
    const QStringList extensions = FilterExtensions(filter);
    const QString plainTif = QStringLiteral(".tif");
    if (extensions.isEmpty() || extensions.first() != QLatin1String(".tif32") ||
        !path.endsWith(plainTif, Qt::CaseInsensitive))
        return path;
    return path.left(path.size() - plainTif.size()) + extensions.first();
}

// The save dialog of a grey picture (depth map, mask): 8- and 16-bit rows, 16-bit TIFF preselected,
// starting at `start`. Returns the chosen path, with the chosen row's extension added to a name the
// writer knows no row for, or an empty string when nothing was chosen or the file that stands at the
// name is not to be replaced (*confirmed: the file the user said to replace, ReplaceQuestion::Ask).
// Without a results folder in the options, the chosen folder is remembered for the next dialog.
QString AskGreyPictureSavePath(QWidget* parent, const QString& caption, const QString& start, bool remember,
                               MP::SFileId* confirmed)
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
    if (!ReplaceQuestion::Ask(parent, CResultWriter::DiskPath(path, CResultWriter::FindRow(path)), confirmed))
        return QString();
    return path;
}
// The loaders' common checks and progress window: -2 without a buffer, -7 for a size below 1 x 1,
// -8 without a path; otherwise the load's own result.
template <class F> int ImageBufferLoad(const void* buffer, int width, int height, const QString& path, F load)
{
    if (!buffer)
        return -2;
    if (width < 1 || height < 1)
        return -7;
    if (path.isEmpty())
        return -8;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild einladen"));
    const int result = load();
    progress.Quit();
    return result;
}
} // namespace ResultSaveParts

using namespace ResultSaveParts;

CResultSaveCommands::CResultSaveCommands(CDocument* document, IResultSaveHost* host, QObject* parent)
    : QObject(parent), m_pDocument(document), m_pHost(host)
{
}

bool CResultSaveCommands::SaveResult(const QString& FilePath, bool bSendTo)
{
    // Nothing to save without a bracket and its master (the metadata source).
    if (!m_pDocument->Series() || !m_pDocument->Series()->m_pMaster)
        return false;

    // The heat-map view is no result: a pressed luminance-map button is clicked out first.
    QPushButton* heatmapButton = m_parts.pPreview ? m_parts.pPreview->m_pHeatmapButton : nullptr;
    if (heatmapButton && heatmapButton->isChecked())
        heatmapButton->click();
    else if (AppOptions()->Get()->display.bHeatmap)
    {
        AppOptions()->SetDisplay([](SAppOptions::SDisplay& d) { d.bHeatmap = false; });
        if (m_parts.pGeometry)
            m_parts.pGeometry->ShowHeatmap();
    }

    // Nothing remembered: a tone-mapped picture offers JPEG first, the merged image the 32-bit TIFF.
    const int lastFormat = ThemeSettings::LastSavedFormat(m_pHost->IsHDRStage() ? ThemeSettings::kFloatTiffFormat
                                                                                 : ThemeSettings::kJpegFormat);

    QString path = FilePath;
    if (path.isEmpty())
    {
        const QString results = ResultsFolder();
        const QString folder = SaveDialogFolder(
            results.isEmpty() ? ThemeSettings::pathfromFolderSettings(QLatin1String(kLastDialogPath))
                              : results);
        QString name = m_pDocument->Series()->GetMergedFilename(100);
        if (name.isEmpty())
            name = tr("MyImage");
        QString chosenFilter;
        CDialogAnswerer::SFileDialogRequest request;
        request.eKind = CDialogAnswerer::eSaveFile;
        request.sCaption = tr("Ergebnisbild speichern");
        request.sFolder = folder + QLatin1Char('/') + name;
        // The HDR stage saves the merged radiance in the float formats; the post-processing stage
        // offers every format.
        request.sFilter = m_pHost->IsHDRStage() ? m_filters.s32Bit : m_filters.sPostProcessing;
        request.sSelectedFilter =
            lastFormat >= 0 && lastFormat <= 9 ? ThemeSettings::SaveFilterForFormat(lastFormat) : QString();
        request.pChosenFilter = &chosenFilter;
        const QStringList chosen = CDialogAnswerer::RunFileDialog(m_parts.pDialogParent, request);
        if (chosen.isEmpty() || chosen.first().isEmpty())
            return false;
        path = chosen.first();
        if (results.isEmpty() && !bSendTo)
            ThemeSettings::pathToFolderSettings(path, QLatin1String(kLastDialogPath), true);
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

    // A name the caller handed in is its own. For a chosen name the file that stands at the name
    // written is asked about now (the dialog does not ask): only that very file is replaced, and a
    // free name is taken only while it is still free.
    const QString diskPath = CResultWriter::DiskPath(path, CResultWriter::FindRow(path));
    const CResultWriter::EExisting existing =
        FilePath.isEmpty() ? CResultWriter::EExisting::Keep : CResultWriter::EExisting::Replace;
    MP::SFileId confirmed;
    if (FilePath.isEmpty() && !ReplaceQuestion::Ask(m_parts.pDialogParent, diskPath, &confirmed))
        return false;

    bool recalculated = false;
    if (COptions::getInstance()->m_bPreviewMode && MP_UI_GetPreviewScalingFactor() < 1.0f)
    {
        HDRMessageBox box(m_parts.pDialogParent, QMessageBox::Question, tr("Warnung"),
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
    const bool hdrStage = m_pHost->IsHDRStage();
    int bufferWidth = 0, bufferHeight = 0;
    unsigned short* buffer = hdrStage ? m_pHost->GetActualHDRBuffer(&bufferWidth, &bufferHeight)
                                      : m_pHost->GetActualResultBuffer(&bufferWidth, &bufferHeight);
    // A buffer of another size is no result of this bracket: the writer then reports the file error.
    if (bufferWidth != width || bufferHeight != height)
        buffer = nullptr;

    m_pHost->CountToolUsage("m_iImagesSaved");
    const auto save = [&](MP::SFileId confirmedFile, bool* taken)
    {
        HDRProgressThread progress(1, 0);
        HDRProgressThread::OpenCategory(4, false);
        HDRProgressThread::AddMessage(4, tr("Speichern wird vorbereitet."), 0);
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));
        const bool written = CResultWriter::SaveImageFile(path, buffer, 100, hdrStage, width, height,
                                                          m_pDocument->Series()->m_pMaster->m_strFilePath, nullptr,
                                                          0, m_pDocument->Series(), existing, taken, confirmedFile);
        progress.Quit();
        return written;
    };
    // Another file that came under the name while the picture was written, unasked, is kept, and
    // replaced only when the user says so then (that file, again not one that comes after the question).
    const bool ok = existing == CResultWriter::EExisting::Replace
                        ? save(MP::SFileId(), nullptr)
                        : ReplaceQuestion::Write(m_parts.pDialogParent, diskPath, confirmed, save);
    if (recalculated)
        SetPreviewModeThroughButton(true);
    return ok;
}

QString CResultSaveCommands::SaveDialogFolder(const QString& remembered) const
{
    // Nothing remembered yet: the bracket's own folder, else the pictures folder (never "/").
    if (!remembered.isEmpty())
        return remembered;
    const CExposure* master = m_pDocument->Series() ? m_pDocument->Series()->m_pMaster : nullptr;
    if (master && !master->m_strFilePath.isEmpty())
    {
        const QFileInfo source(master->m_strFilePath);
        if (source.absoluteDir().exists())
            return source.absolutePath();
    }
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void CResultSaveCommands::SetPreviewModeThroughButton(bool enabled)
{
    QPushButton* button = m_parts.pPreview ? m_parts.pPreview->m_pPreviewModeButton : nullptr;
    if (button && button->isChecked() != enabled)
        button->toggle();
    else
        m_pHost->previewModeToggled(enabled);
}

void CResultSaveCommands::SaveDepthMap()
{
    if (!m_pDocument->SettledSeries())
        return;
    const QString results = ResultsFolder();
    const QString folder = SaveDialogFolder(
        results.isEmpty() ? ThemeSettings::pathfromFolderSettings(QLatin1String(kLastDialogPath)) : results);
    QString name = m_pDocument->Series()->GetMergedFilename(100);
    if (name.isEmpty())
        name = tr("MyImage");
    MP::SFileId confirmed;
    const QString path = AskGreyPictureSavePath(
        m_parts.pDialogParent, tr("Tiefenkarte speichern"),
        folder + QLatin1Char('/') + name + QStringLiteral("_depthmap"), results.isEmpty(), &confirmed);
    if (path.isEmpty())
        return;

    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(4, false);
    HDRProgressThread::AddMessage(4, tr("Tiefenkarte wird gespeichert"), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Tiefenkarte speichern"));
    HDRProgressThread::AddMessage(4, 0.0f);

    const int width = m_pDocument->Series()->m_iDepthMapWidth;
    const int height = m_pDocument->Series()->m_iDepthMapHeight;
    const unsigned short* depth = m_pDocument->Series()->m_pDepthMap;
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
        // Without a depth map the writer reports the file error. Only the file the user said to
        // replace is replaced; another one that came meanwhile is asked about.
        ReplaceQuestion::Write(m_parts.pDialogParent, CResultWriter::DiskPath(path, CResultWriter::FindRow(path)),
                               confirmed,
                               [&](MP::SFileId confirmedFile, bool* taken)
                               {
                                   return CResultWriter::SaveImageFile(path, grey, 100, false, width, height, name,
                                                                       nullptr, 0, m_pDocument->Series(),
                                                                       CResultWriter::EExisting::Keep, taken,
                                                                       confirmedFile);
                               });
    delete[] grey;
    HDRProgressThread::AddMessage(4, 1.0f);
    progress.Quit();
}

// --- Masks of the selective painter ----------------------------------------------------------------

QString CResultSaveCommands::ImageFileDialog()
{
    const QString single = AppOptions()->Get()->Path(SAppOptions::SProgram::ePathSingle);
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFile;
    request.sCaption = QCoreApplication::translate("ProgressWindowTitle", "Bild einladen");
    request.sFolder = SePaMaskImage::OpenDialogFolder(
        m_pHost->HandOver().strSourcePath, single,
        ThemeSettings::pathfromFolderSettings(QLatin1String(kLastDialogPath)));
    request.sFilter = m_filters.sOpen;
    const QStringList chosen = CDialogAnswerer::RunFileDialog(m_parts.pDialogParent, request);
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    if (single.isEmpty())
        ThemeSettings::pathToFolderSettings(chosen.first(), QLatin1String(kLastDialogPath), true);
    return chosen.first();
}

void CResultSaveCommands::SaveGrey16BufferToImage(int width, int height, unsigned short* mask)
{
    const QString results = ResultsFolder();
    const QString folder = SePaMaskImage::SaveDialogFolder(
        m_pHost->HandOver().strSourcePath, results,
        ThemeSettings::pathfromFolderSettings(QLatin1String(kLastDialogPath)));
    QString name = m_pDocument->Series() ? m_pDocument->Series()->GetMergedFilename(100) : QString();
    if (name.isEmpty())
        name = tr("MyImage");
    MP::SFileId confirmed;
    const QString path =
        AskGreyPictureSavePath(m_parts.pDialogParent, tr("Maske speichern"),
                               folder + QLatin1Char('/') + name + QStringLiteral("_mask"), results.isEmpty(),
                               &confirmed);
    if (path.isEmpty())
        return;

    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(4, false);
    HDRProgressThread::AddMessage(4, tr("Maske wird gespeichert"), 0);
    HDRProgressThread::SetTitle(tr("Maske speichern"));
    HDRProgressThread::AddMessage(4, 0.0f);
    bool memoryShort = false;
    // The writer reports a file it could not write; the old file stays then. Only the file the user
    // said to replace is replaced; another one that came meanwhile is asked about.
    const bool written = ReplaceQuestion::Write(
        m_parts.pDialogParent, CResultWriter::DiskPath(path, CResultWriter::FindRow(path)), confirmed,
        [&](MP::SFileId confirmedFile, bool* taken)
        { return SePaMaskImage::SaveGrey16(path, width, height, mask, &memoryShort, CResultWriter::EExisting::Keep, taken,
                                         confirmedFile); });
    if (!written && memoryShort)
        HDRProgressThread::AddMessage(4, tr("Nicht genug RAM zum Speichern verfügbar."), 2);
    HDRProgressThread::AddMessage(4, 1.0f);
    progress.Quit();
}

// --- Pictures loaded for the selective painter ------------------------------------------------------

int CResultSaveCommands::LoadImageToGrey16Buffer(const QString& path, int width, int height,
                                                 unsigned short* buffer)
{
    return ImageBufferLoad(
        buffer, width, height, path,
        [&] { return SePaMaskImage::LoadGrey16(m_parts.pDialogParent, path, width, height, buffer); });
}

int CResultSaveCommands::LoadImageToRGB48Buffer(const QString& path, int width, int height,
                                                unsigned short* pixels, int* originalWidth,
                                                int* originalHeight, QString* reason)
{
    return ImageBufferLoad(pixels, width, height, path,
                           [&]
                           {
                               return SePaCompositeImage::LoadRGB48(path, width, height, pixels,
                                                                    originalWidth, originalHeight, reason);
                           });
}
