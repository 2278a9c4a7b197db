// The gallery page of the presets dock: the folder and file names it writes and the HTML page itself.
// Names of presets (imported and add-on ones among them), captions and the camera model come from
// outside: file names are cleaned, page text and attributes are HTML-escaped and addresses are
// percent-encoded.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace PresetsGalleryPage
{
struct SPage
{
    QString sProgramTitle; // product name, a blank, the title suffix
    QString sGallery;      // the translation of "Gallery"
    QString sCategory;     // the category name as in the picture folder
    QString sCameraModel;
    int iISO = 0;
    QString sCamera;       // the translation of "Kamera"
    QString sISO;          // the translation of "ISO"
    QString sCreatedWith;  // the translation of "created with"
    QString sAddress;      // the publisher's web address
    QString sVersion;      // "V1.15.02593"
    QString sDate;         // today in the text date form
    QStringList pictures;  // the picture file names in the order made
};

// "/", "\" and control characters become "_".
QString SafeFileName(QString text);
// The product, " Gallery ", the date as yyyyMMdd, "_" and the time as hhmmss.
QString FolderName(const QString& product, const QDateTime& now);
// The page's lines, each ending in a line feed, as UTF-8.
QByteArray Page(const SPage& page);
// The web address of the publisher in the page's footer.
QString PublisherAddress();

// The clock of the folder name and the footer's date; an empty function restores the real one.
void SetClock(std::function<QDateTime()> clock);
QDateTime Now();
} // namespace PresetsGalleryPage
