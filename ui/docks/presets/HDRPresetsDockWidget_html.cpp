// The gallery page of every shown preset: the merged image and each preset's result as JPEG pictures
// in a new folder, and an HTML page that shows them in rows of four.
#include "docks/presets/HDRPresetsDockWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUrl>

#include "host/COptions.h"
#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPreviewRunProgress.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "services/CUrlOpener.h"
#include "services/HDRVersion.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsGalleryPage.h"
#include "docks/presets/IPresetsDockHost.h"
#include "docks/presets/IPresetsRunHost.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "services/COptionAnswers.h"
#include "settings/SafeFiles.h"

namespace PresetsGalleryPage
{
namespace
{
// Holds the replaceable time source in a function-local static. It is returned by reference so
// SetClock can assign to it, and it stays empty until then, which Now reads as "use the system
// time".
std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// Page puts these strings both between tags and inside double-quoted attributes; the escape covers
// <, >, & and the double quote, so one helper serves both places.
QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A relative address of folders and a file, each part percent-encoded.
QString Address(const QString& path)
{
    // Encoded part by part because encoding the whole path would turn its slashes into %2F and
    // break the relative link. "images/My Look/001_A&B.jpg" becomes
    // "images/My%20Look/001_A%26B.jpg". The result holds no quote, ampersand or angle bracket, so
    // Page inserts it without Escaped.
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString& part : parts)
        part = QString::fromLatin1(QUrl::toPercentEncoding(part));
    return parts.join(QLatin1Char('/'));
}
} // namespace

// Makes one path component out of free text: both slashes and control characters become
// underscores one for one, so "Black/White" gives "Black_White" and adds no folder level. Other
// characters, a colon for example, stay as they are.
QString SafeFileName(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return text;
}

QString FolderName(const QString& product, const QDateTime& now)
{
    const QDate date = now.date();
    // The colons are taken out of the time because the result names a folder: 14:07:09 ends up as
    // 140709. The resolution is one second, so two runs within the same second ask for the same
    // name.
    return product + QStringLiteral(" Gallery ") +
           QString::asprintf("%04d%02d%02d", date.year(), date.month(), date.day()) + QLatin1Char('_') +
           now.time().toString(Qt::TextDate).remove(QLatin1Char(':'));
}

QString PublisherAddress()
{
    return QStringLiteral("https://lumivex.example/halvero");
}

// An empty function puts Now back on the system time.
void SetClock(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

QDateTime Now()
{
    // The first pair of brackets fetches the stored function, the second calls it.
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

// Builds the whole page as text from the given data alone and touches no file;
// galleryButtonClicked fills the struct and writes the result. Pictures appear in the order of the
// list, and an empty list gives a page without tables.
QByteArray Page(const SPage& page)
{
    QStringList lines;
    const QString title = Escaped(page.sProgramTitle) + QStringLiteral(" - ") + Escaped(page.sGallery);
    lines << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("    <html>") << QStringLiteral("    <font face=\"Arial\">")
          << QStringLiteral("    <head>") << QStringLiteral("        <meta charset=\"utf-8\">")
          << QStringLiteral("        <title>") + title + QStringLiteral("</title>") << QStringLiteral("    </head>")
          << QString()
          << QStringLiteral("    <h1 align=\"center\">") + title + QStringLiteral(" '") + Escaped(page.sCategory) +
                 QStringLiteral("'</h1>")
          << QStringLiteral("    <hr>") << QString();

    // A model name of a single character counts as none. With neither a model nor a positive ISO
    // value the camera paragraph is left out; the dash appears only when both are there.
    const bool model = page.sCameraModel.length() > 1;
    const bool iso = page.iISO > 0;
    if (model || iso)
    {
        QString camera = QStringLiteral("    <p align=\"center\">") + Escaped(page.sCamera) + QStringLiteral(": ");
        if (model)
            camera += Escaped(page.sCameraModel);
        if (model && iso)
            camera += QStringLiteral(" - ");
        if (iso)
            camera += Escaped(page.sISO) + QLatin1Char(' ') + QString::number(page.iISO);
        lines << camera + QStringLiteral("</p>") << QString();
    }

    lines << QStringLiteral("    <body bgcolor=\"#bebebe\">");
    // Must stay the same relative path that galleryButtonClicked saves the pictures under, or
    // every link on the page goes dead.
    const QString folder = QStringLiteral("images/") + page.sCategory + QLatin1Char('/');
    for (int i = 0; i < page.pictures.size(); ++i)
    {
        const QString& name = page.pictures[i];
        const QString address = Address(folder + name);
        // Drops the four characters of the number prefix and the four of ".jpg": "001_Soft.jpg"
        // has 12 characters, so mid(4, 4) leaves "Soft". The max keeps the length from going
        // negative for a shorter name, since a negative length would mean "to the end".
        const QString label = name.mid(4, std::max(0, int(name.size()) - 8));
        // Each row is a table of its own. With six pictures, tables open at indices 0 and 4 and
        // close at 3 and 5; the test for the last index closes a row that is not full.
        if (i % 4 == 0)
        {
            if (i != 0)
                lines << QString();
            lines << QStringLiteral("        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">")
                  << QStringLiteral("            <tr>");
        }
        lines << QStringLiteral("                <td align=\"center\"><a href=\"") + address +
                     QStringLiteral("\"><img border=\"0\" src=\"") + address + QStringLiteral("\" alt=\"") +
                     Escaped(name) + QStringLiteral("\" width=\"400\"></a>");
        lines << QStringLiteral("                    <br/> <a href=\"") + address + QStringLiteral("\">") +
                     Escaped(label) + QStringLiteral("</a>");
        lines << QStringLiteral("                </td>");
        if (i % 4 == 3 || i == page.pictures.size() - 1)
            lines << QStringLiteral("            </tr>") << QStringLiteral("        </table>");
    }
    lines << QStringLiteral("    </body>") << QString() << QStringLiteral("    <hr>")
          << QStringLiteral("    <p align=\"center\">") + Escaped(page.sCreatedWith) + QStringLiteral(" <a href=\"") +
                 Escaped(page.sAddress) + QStringLiteral("\">") + Escaped(page.sProgramTitle) + QLatin1Char(' ') +
                 Escaped(page.sVersion) + QStringLiteral("</a> - ") + Escaped(page.sDate) + QStringLiteral("</p>")
          << QString() << QStringLiteral("</font>") << QStringLiteral("</html>");

    QByteArray text;
    // Encoded as UTF-8 to match the charset the head declares.
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    return text;
}
} // namespace PresetsGalleryPage

namespace
{
const char* const kHtmlBoxSheet = "QPushButton{min-width:50px; min-height: 20px}";

bool SafetyQuestionsOn()
{
    return OptionAnswers::SafetyQuestions();
}
} // namespace

// Runs the whole export in the user's thread: questions first, then the folder, then each shown
// tile is selected, rendered and saved in turn, and last the page is written from the collected
// names. Selecting tiles changes the user's selection and the run may change the preview mode, so
// both are noted beforehand and put back afterwards.
void HDRPresetsDockWidget::galleryButtonClicked()
{
    // Also null when there is no host or when the host does not offer the run interface; the
    // command then does nothing.
    auto* run = dynamic_cast<IPresetsRunHost*>(m_pHost);
    CExposureSeries* series = Series();
    // Without an image there is nothing to show.
    if (!run || !series)
        return;
    // The image may go while events run between two presets (a new project): the run watches the
    // document for it from here on and ends with what it made.
    bool seriesGone = false;
    struct SWatch
    {
        QMetaObject::Connection connection;
        // Disconnects on every way out of the method. The slot writes to a local variable while
        // its context object, the dock, lives on, so a connection left behind would write to a
        // dead stack frame at the next series change.
        ~SWatch() { QObject::disconnect(connection); }
    } watch{connect(m_pDocument, &CDocument::seriesChanged, this, [&seriesGone] { seriesGone = true; })};

    COptions* options = COptions::getInstance();
    // Every exit from here on compares against this value and toggles back if needed; a new early
    // return has to do the same.
    const bool previewModeBefore = options->m_bPreviewMode;
    if (SafetyQuestionsOn() && !options->m_bPreviewMode)
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Vorschaumodus?"),
                          tr("Soll die Gallerie in der Vorschaugröße erzeugt werden?"), tr("Ja"), tr("Nein"));
        box.setStyleSheet(QLatin1String(kHtmlBoxSheet));
        CDialogAnswerer::ExecMessageBox(&box);
        // The mode is tested again because the box ran events and the mode may have changed
        // meanwhile. The call is a toggle, so a second switch would turn the preview mode off.
        if (box.YesClicked() && !options->m_bPreviewMode)
            run->TogglePreviewModeButton();
    }

    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eFolder;
    request.sCaption = tr("Speicherpfad auswählen");
    request.sFolder = DialogStartFolder();
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    const QString folder = chosen.isEmpty() ? QString() : chosen.first();
    // The dialogs ran events: the image may have gone meanwhile, and then there is nothing to show.
    if (folder.isEmpty() || seriesGone || !m_pDocument)
    {
        if (options->m_bPreviewMode != previewModeBefore)
            run->TogglePreviewModeButton();
        return;
    }

    const QString product = QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX");
    const QString programTitle = product + QLatin1Char(' ') + QCoreApplication::translate("Program", "EDITION_NAME_FULL");
    const QDateTime now = PresetsGalleryPage::Now();
    const QString galleryName = PresetsGalleryPage::SafeFileName(PresetsGalleryPage::FolderName(product, now));
    // The gallery goes into a new folder of its own: a folder of that name that stands already (a
    // gallery made in the same second, by this program or another) is never written into, the next
    // free name is taken ("_1", "_2", ...).
    QString problem;
    const QString galleryPath = SafeFiles::MakeFolderUnderFreeName(
        [&](int n) { return folder + QLatin1Char('/') + galleryName + (n == 0 ? QString() : QStringLiteral("_%1").arg(n)); },
        1000, &problem);
    if (galleryPath.isEmpty())
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(folder + QLatin1Char('/') + galleryName, problem));
        if (options->m_bPreviewMode != previewModeBefore)
            run->TogglePreviewModeButton();
        return;
    }
    // Taken from the path really created, so a suffix such as "_1" is included; the + 1 skips the
    // slash.
    const QString galleryFolder = galleryPath.mid(folder.size() + 1);

    // The timer's preview steps must not run between the tiles rendered below. CreateAllPreviews
    // starts the schedule again at the end.
    StopAllPreviews();
    CPreviewRunProgress progress(CPreviewRunProgress::eCancellable);

    // Tiles may go while pending events run between two presets: each is held weakly.
    QPointer<HDRPresetGroupBox> remembered;
    // A list of its own, since events during the run can change the dock's list while the loop
    // walks over it.
    QVector<QPointer<HDRPresetGroupBox>> shown;
    for (HDRPresetGroupBox* tile : m_vPresetGroupBoxes)
    {
        if (!tile)
            continue;
        if (tile->IsLabelHighlighted())
            remembered = tile;
        if (tile->isVisible())
            shown << tile;
    }

    QString category = GetActiveCategoryName();
    // This name becomes a folder, the page's file name and part of its heading, so an empty or
    // one-character category gets a fixed word instead.
    if (category.length() < 2)
        category = QStringLiteral("gallery");
    category = PresetsGalleryPage::SafeFileName(category);
    const QString pictureFolder = QStringLiteral("images/") + category + QLatin1Char('/');
    const QString pictures = folder + QLatin1Char('/') + galleryFolder + QLatin1Char('/') + pictureFolder;
    if (!QDir(pictures).exists())
        QDir().mkpath(pictures);

    PresetsGalleryPage::SPage page;
    // A series without a master exposure yields an empty model and ISO 0, for which Page writes no
    // camera line.
    page.sCameraModel = series->m_pMaster ? series->m_pMaster->m_strCameraModel : QString();
    page.iISO = series->m_pMaster ? series->m_pMaster->m_iISOSpeedRatings : 0;

    {
        int width = 0, height = 0;
        // The merged image goes first, as number 000, so the presets that follow start at 001.
        unsigned short* merged = run->GetActualHDRBuffer(&width, &height);
        const QString name = QStringLiteral("000_") + PresetsGalleryPage::SafeFileName(tr("HDR Ergebnis")) +
                             QStringLiteral(".jpg");
        m_pHost->SaveImageFile(pictures + name, merged, 100, false, width, height, QString());
        page.pictures << name;
    }

    progress.StartClock();
    // Counts only tiles that still exist, so the file numbers have no gaps when a tile goes during
    // the run. With eight tiles and k at 2 the share is 0.25 and the next picture gets number 003.
    int k = 0;
    const int count = static_cast<int>(shown.size());
    for (const QPointer<HDRPresetGroupBox>& tile : shown)
    {
        // The image went (a new project while events ran, or the document itself).
        if (!m_pDocument)
            seriesGone = true;
        if (seriesGone)
            break;
        if (!tile)
            continue;
        progress.SetShare(static_cast<float>(k) / static_cast<float>(count));
        ++k;
        // Makes the preset the current one, so the result buffer fetched below holds this tile's
        // picture.
        LabelClicked(tile);
        ScrollToActivePreset();
        // The preset's picture renders on the document's queue: it is saved once it is there.
        m_pDocument->FinishRenders();
        // The number keeps names unique when two presets share a display name, and Page relies on
        // its width when it cuts the label.
        const QString name = QString::asprintf("%03d_", k) +
                             PresetsGalleryPage::SafeFileName(tile->m_pPostProcessing->GetDisplayNameWithCategory()) +
                             QStringLiteral(".jpg");
        page.pictures << name;
        int width = 0, height = 0;
        unsigned short* result = m_pHost->GetActualResultBuffer(&width, &height);
        // Saved at once: a preview render between two presets may reuse the result buffers.
        m_pHost->SaveImageFile(pictures + name, result, 100, false, width, height, QString());

        // Lets the user's key press and other pending events through. Tiles, image and document
        // may disappear here, which is why the loop checks all of them again at its top.
        QCoreApplication::processEvents();
        progress.UpdateTime();
        if (progress.KeyPressed())
        {
            progress.Pause();
            HDRMessageBox box(this, QMessageBox::Question, tr("Berechnung abbrechen?"),
                              tr("Soll die Berechnung der Galerie wirklich abgebrochen werden?"), tr("Ja"), tr("Nein"));
            box.setStyleSheet(QLatin1String(kHtmlBoxSheet));
            CDialogAnswerer::ExecMessageBox(&box);
            // Leaves only the loop: the page is still written, with the pictures saved so far. On
            // "no" the progress resumes.
            if (box.YesClicked())
                break;
            progress.Resume();
        }
    }
    // Asked once more because the events of the last pass ran after the check at the top of the
    // loop.
    if (!m_pDocument)
        seriesGone = true;

    progress.End();
    // Without the image nothing is rendered again; the preview mode is the user's and goes back.
    if (!seriesGone && remembered)
    {
        LabelClicked(remembered);
        ScrollToActivePreset();
    }
    if (options->m_bPreviewMode != previewModeBefore)
        run->TogglePreviewModeButton();
    if (!seriesGone)
        CreateAllPreviews(true);

    page.sProgramTitle = programTitle;
    page.sGallery = tr("Gallery");
    page.sCategory = category;
    page.sCamera = tr("Kamera");
    page.sISO = tr("ISO");
    page.sCreatedWith = tr("created with");
    page.sAddress = PresetsGalleryPage::PublisherAddress();
    page.sVersion = QLatin1String(kVersionText);
    // Uses the time taken at the start, so the page and the folder name agree even when the run
    // passes midnight.
    page.sDate = now.date().toString(Qt::TextDate);
    // The page sits next to the "images" folder, which makes its relative addresses resolve and
    // lets the gallery folder be moved as a whole.
    const QString pagePath = folder + QLatin1Char('/') + galleryFolder + QLatin1Char('/') + category + QStringLiteral(".html");
    // Through the one writer: never through a link out of the folder, never over a FIFO or device.
    if (!SafeFiles::Write(pagePath, PresetsGalleryPage::Page(page), &problem))
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(pagePath, problem));
        return;
    }
    // Reached only when the page was written; fromLocalFile takes care of spaces and special
    // characters in the path.
    CUrlOpener::Open(QUrl::fromLocalFile(pagePath));
}
