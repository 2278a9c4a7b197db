/*
 * Turns the family folder's version inis and the publisher's versions text into checked values,
 * and builds the update notice from them. ReadVersionInis feeds OrderSiblings, which relies on its
 * file-name order. A downloaded text goes through TextBeforeZero and IsWellFormedVersionsText,
 * which tries it out with ReadOffer, the same function that later reads the stored copy. The offer
 * then supplies the version and link for UpdateMessageHtml. The functions keep no state between
 * calls.
 */
#include "mainwindow/family/HDRFamilyInfo.h"
#include "settings/CSettingsFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>

#include <algorithm>

namespace FamilyInfo
{
namespace
{
// A version value as the versions file must give it.
bool FamilyVersionValue(const QVariant& value, qint64* number)
{
    // A value with a comma arrives as a list and is refused here. Otherwise one to five digits
    // must remain after trimming, so "00042" gives 42, while "-1" and "100000" fail. On failure
    // the target is left as it was.
    if (value.userType() != QMetaType::QString && value.userType() != QMetaType::QByteArray)
        return false;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString text = value.toString().trimmed();
    if (!digits.match(text).hasMatch())
        return false;
    *number = text.toLongLong();
    return true;
}

// A text value; a value with commas comes back from the settings class as a list and is joined again.
QString FamilyTextValue(const QVariant& value)
{
    // The spacing around the commas is not kept: "a,b" comes back as "a, b".
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}
} // namespace

QVector<SVersionIni> ReadVersionInis(const QString& folder)
{
    QVector<SVersionIni> inis;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
    {
        CSettingsFile settingsFile(file.filePath(), CSettingsFile::eRead);
        QSettings& settings = *settingsFile;
        SVersionIni ini;
        ini.sFile = file.fileName();
        ini.sApplication = settings.value(QStringLiteral("Application")).toString();
        ini.sPath = settings.value(QStringLiteral("Path")).toString();
        ini.sDisplayName = settings.value(QStringLiteral("Display_Name")).toString();
        // A missing or non-numeric value becomes 0, which OrderSiblings accepts as a family or
        // version.
        ini.iFamily = settings.value(QStringLiteral("Version_Family")).toLongLong();
        ini.iVersion = settings.value(QStringLiteral("Version_Version")).toLongLong();
        inis << ini;
    }
    return inis;
}

QVector<SVersionIni> OrderSiblings(const QVector<SVersionIni>& inis)
{
    QVector<SVersionIni> listed;
    for (const SVersionIni& ini : inis)
    {
        if (ini.iFamily < 0 || ini.iVersion < 0 || ini.iVersion > 4)
            continue;
        if (ini.iFamily == kOwnFamily && ini.iVersion == kOwnVersion)
            continue;
        // The name is tested for being empty first, as the path would otherwise end at the folder.
        // The disk is asked at each call, so a program removed since then drops out of the next
        // list.
        if (ini.sDisplayName.isEmpty() || !QFileInfo(ini.sPath + QLatin1Char('/') + ini.sDisplayName).isFile())
            continue;
        listed << ini;
    }
    // The input is in file-name order already; a stable sort keeps it within equal places.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const SVersionIni& a, const SVersionIni& b)
                     {
                         // Families ascend but versions descend: (2,1), (1,0), (1,4) become (1,4),
                         // (1,0), (2,1). Equal pairs must give false both ways, as the sort needs
                         // a strict order.
                         if (a.iFamily != b.iFamily)
                             return a.iFamily < b.iFamily;
                         return a.iVersion > b.iVersion;
                     });
    return listed;
}

QString TextBeforeZero(const QByteArray& data)
{
    // Without a zero byte the whole data is used; a zero at the start gives an empty text.
    const int zero = data.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? data : data.left(zero));
}

QString WelcomeHash(const QString& text)
{
    // Serves to notice a changed page, not to prove where it came from. The digits are compared as
    // text with the stored ones, so another case or encoding would make the same page look new.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString NewsKeySuffix(const QString& locale)
{
    // The whole locale must match, so "de_AT" gets the English key too.
    if (locale == QLatin1String("de_DE") || locale == QLatin1String("fr_FR"))
        return QLatin1Char('_') + locale;
    return QStringLiteral("_en_GB");
}

// Gives an offer with bValid false when the file is missing, unreadable or holds a bad version
// value. Callers must ask bValid first, because the zeros alone look the same as a file without
// version keys.
SOffer ReadOffer(const QString& iniFile, const QString& productTitle, const QString& locale)
{
    SOffer offer;
    if (!QFileInfo(iniFile).isFile())
        return offer;
    CSettingsFile settingsFile(iniFile, CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    if (settings.status() != QSettings::NoError)
        return offer;
    const std::pair<const char*, qint64*> numbers[] = {
        {"_major", &offer.iMajor}, {"_minor", &offer.iMinor}, {"_build", &offer.iBuild}};
    for (const auto& [suffix, target] : numbers)
    {
        const QString key = productTitle + QLatin1String(suffix);
        // A missing key keeps its 0, but a bad value returns a fresh offer, so numbers already
        // read from earlier keys do not leak out.
        if (settings.contains(key) && !FamilyVersionValue(settings.value(key), target))
            return SOffer();
    }
    offer.sDownloadUrl = FamilyTextValue(settings.value(productTitle + QStringLiteral("_mac_url")));
    offer.sNews = FamilyTextValue(settings.value(productTitle + NewsKeySuffix(locale)));
    offer.bValid = true;
    return offer;
}

// Checks in two steps: the shape of every line, then the product's version values by reading the
// text back through ReadOffer. The first step is needed because a page of markup without the
// product's keys could pass the second.
bool IsWellFormedVersionsText(const QString& text, const QString& productTitle)
{
    for (const QString& rawLine : text.split(QLatin1Char('\n')))
    {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            continue;
        // A key of words, digits and the settings class's separators; markup is no key.
        static const QRegularExpression familyKey(QStringLiteral("^[A-Za-z0-9 _.%/\\\\-]+$"));
        const int equals = line.indexOf(QLatin1Char('='));
        // Refuses a line with no "=" (-1) or nothing before it (0). Only the first "=" splits the
        // line, so an address with more of them in its value passes. A line like <a href="x">
        // fails on the "<" in its key.
        if (equals <= 0 || !familyKey.match(line.left(equals).trimmed()).hasMatch())
            return false;
    }
    // The values as the settings class reads them back.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/halvero-versions-XXXXXX.ini"));
    if (!copy.open())
        return false;
    copy.write(text.toUtf8());
    // Closing flushes the text so that ReadOffer can see it by file name. The file itself stays
    // until the QTemporaryFile goes out of scope.
    copy.close();
    return ReadOffer(copy.fileName(), productTitle, QStringLiteral("en_GB")).bValid;
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString UpdateMessageHtml(const QString& productTitle, const SOffer& offer, const QString& headline,
                          const QString& clickText)
{
    QString link;
    if (offer.sDownloadUrl.isEmpty())
        link = QStringLiteral("<a href=\"\"></a>");
    else if (IsWebAddress(offer.sDownloadUrl))
    {
        // Escaping also covers the double quote, so the address cannot end the href attribute and
        // add markup of its own.
        const QString escaped = offer.sDownloadUrl.toHtmlEscaped();
        link = QStringLiteral("<a href=\"") + escaped + QStringLiteral("\">") + escaped + QStringLiteral("</a>");
    }
    // The minor number is padded to two digits and the build to five: 1, 15 and 2593 give "
    // V1.15.02593".
    const QString version = QString::asprintf(" V%lld.%02lld.%05lld", static_cast<long long>(offer.iMajor),
                                              static_cast<long long>(offer.iMinor),
                                              static_cast<long long>(offer.iBuild));
    // Title, headline and click text are escaped because the result is shown as rich text; only
    // the tags written here and the link built above act as markup.
    return QStringLiteral("<center><p><font size=\"4\" color=\"#001f00\"><b>") + headline.toHtmlEscaped() +
           QStringLiteral("</b><br>") + productTitle.toHtmlEscaped() + version + QStringLiteral("<br><br>") +
           clickText.toHtmlEscaped() + QStringLiteral("</font><br><font size=\"4\" color=\"#1f0000\">") + link +
           QStringLiteral("</font><br></p></center>");
}
} // namespace FamilyInfo
