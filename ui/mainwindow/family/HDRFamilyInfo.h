// The family's sibling programs and the publisher's versions file, without a window: reading and
// ordering the version inis of the family folder, checking a downloaded versions text, reading the
// offer of a stored copy and building the update notice.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace FamilyInfo
{
// One version ini of the family folder, as read (missing keys: empty texts and 0).
struct SVersionIni
{
    QString sFile;
    QString sApplication;
    QString sPath;
    QString sDisplayName;
    qint64 iFamily = 0;
    qint64 iVersion = 0;
};

// This program's place in the family; its own version ini is never listed.
constexpr int kOwnFamily = 12;
constexpr int kOwnVersion = 3;
// The installed version as one number: major * 100000000 + minor * 100000 + build.
constexpr qint64 kInstalledVersionNumber = 101502593;

// The plain "*.ini" files of the folder, by file name, each read as a version ini.
QVector<SVersionIni> ReadVersionInis(const QString& folder);

// The siblings to offer, in order: by family ascending, within a family version 4 down to 0, then by
// file name. Not listed: this program, a version outside 0..4, a negative family and an entry whose
// program file (Path + "/" + Display_Name) does not exist.
QVector<SVersionIni> OrderSiblings(const QVector<SVersionIni>& inis);

// The text of a download up to its first zero byte.
QString TextBeforeZero(const QByteArray& data);

// The fingerprint of a welcome page: MD5 of its UTF-8 bytes, 32 lower-case hexadecimal digits.
QString WelcomeHash(const QString& text);

// The key suffix of the news text for a locale: "_de_DE", "_fr_FR", anything else "_en_GB".
QString NewsKeySuffix(const QString& locale);

// What a versions file offers a product (P: the product title).
struct SOffer
{
    bool bValid = false; // the file was readable and its version values decimal 0..99999
    qint64 iMajor = 0;
    qint64 iMinor = 0;
    qint64 iBuild = 0;
    QString sDownloadUrl;
    QString sNews;
    qint64 Number() const { return iBuild + iMinor * 100000 + iMajor * 100000000; }
};

// Reads a versions file (INI, keys without group): P + "_major", "_minor", "_build" (0 when missing),
// P + "_mac_url" and the news of the locale. A version value that is no decimal 0..99999 makes the
// whole offer invalid (and empty).
SOffer ReadOffer(const QString& iniFile, const QString& productTitle, const QString& locale);

// Whether a downloaded versions text may be stored: every line blank, a comment (";" or "#"), a
// "[group]" or "key=value", and each version value of the product a decimal 0..99999.
bool IsWellFormedVersionsText(const QString& text, const QString& productTitle);

// A web address that may be shown as a link or opened: a valid http or https address.
bool IsWebAddress(const QString& address);

// The update notice's HTML. The download address is escaped and becomes a link only when it is a web
// address (an empty address gives an empty link, any other none).
QString UpdateMessageHtml(const QString& productTitle, const SOffer& offer, const QString& headline,
                          const QString& clickText);
} // namespace FamilyInfo
