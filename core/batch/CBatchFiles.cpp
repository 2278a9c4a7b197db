#include "batch/CBatchFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exposure/CImageLoader.h"
#include "host/IHostServices.h"
#include "exposure/ImageFileGuard.h"
#include "runtime/MP_files.h"
#include "settings/SafeFiles.h"

namespace BatchFiles
{
namespace
{
const SOutputFormat kBatchFilesFormats[] = {
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "TIF 8-Bit (*.tif)"), ".tif"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "Jpeg 8-Bit (*.jpg)"), ".jpg"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "TIFF 16-Bit (*.tiff)"), ".tiff"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "PNG 16-Bit (*.png)"), ".png"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "JPEG 2000 16-Bit (*.jp2)"), ".jp2"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "Radiance RGBE (*.hdr)"), ".hdr"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "Open EXR (*.exr)"), ".exr"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "TIFF 32-Bit (*.tif32)"), ".tif32"},
    {QT_TRANSLATE_NOOP("HDRBatchWindow", "Portable Floatmap 32-Bit (*.pfm)"), ".pfm"},
};
// The floating-point entries start here.
constexpr int kBatchFilesFirstFloat = 5;

QString BatchFilesTr(const char* text)
{
    return QCoreApplication::translate("BatchFiles", text);
}

// Whether a name the file system gave is valid UTF-8: DecodeFileName keeps other bytes as
// U+DC80..U+DCFF, which no text path can carry to the decoder.
bool BatchFilesIsUtf8(const QString& decoded)
{
    for (const QChar c : decoded)
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            return false;
    return true;
}

// A decoded name for the user's eyes: the bytes that are no UTF-8 shown as U+FFFD.
QString BatchFilesShownName(const QString& decoded)
{
    QString shown = decoded;
    for (QChar& c : shown)
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            c = QChar(0xFFFD);
    return shown;
}

// The entries of one folder whose names are not UTF-8 and that the scan would otherwise have taken:
// files as the listing takes them (not hidden unless recursive, a "." in the name unless
// recursive), and, when recursive, sub-folders (not links), whose files the scan cannot reach.
void BatchFilesUnreadableNames(const QString& folder, bool recursive, QStringList* out)
{
    const QByteArray path = ImageGuard::EncodeFileName(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return;
    }
    while (const struct dirent* entry = ::readdir(dir))
    {
        const QByteArray bytes(entry->d_name);
        if (bytes == "." || bytes == "..")
            continue;
        const QString name = ImageGuard::DecodeFileName(bytes);
        if (BatchFilesIsUtf8(name))
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, 0) != 0)
            continue;
        const QString shown = folder + QLatin1Char('/') + BatchFilesShownName(name);
        if (S_ISDIR(st.st_mode))
        {
            struct stat own;
            if (recursive && ::fstatat(fd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(own.st_mode))
                out->append(shown + QLatin1Char('/'));
            continue;
        }
        if (!S_ISREG(st.st_mode) || !HasImageExtension(name))
            continue;
        if (!recursive && (name.startsWith(QLatin1Char('.')) || !name.contains(QLatin1Char('.'))))
            continue;
        out->append(shown);
    }
    ::closedir(dir);
}
} // namespace

QVector<SOutputFormat> OutputFormats(int hdrMode)
{
    QVector<SOutputFormat> list;
    const int first = hdrMode != 0 ? kBatchFilesFirstFloat : 0;
    for (int i = first; i < static_cast<int>(std::size(kBatchFilesFormats)); ++i)
        list.append(kBatchFilesFormats[i]);
    return list;
}

const QStringList& ImageExtensions()
{
    static const QStringList list = {
        ".jpg", ".jpeg", ".jif", ".tif", ".tiff", ".tif32", ".png", ".jp2", ".bmp", ".psd", ".pcx", ".tga",
        ".pcd", ".ppm", ".koa", ".iff", ".lbm", ".pict", ".pct", ".pic", ".sgi", ".exr", ".hdr", ".pfm",
        ".dng", ".cr2", ".crw", ".raf", ".fff", ".3fr", ".iiq", ".kdc", ".dcr", ".mrw", ".nef", ".nrw",
        ".nrf", ".orf", ".rw2", ".raw", ".rwl", ".pef", ".x3f", ".srw", ".sr2", ".srf", ".arw"};
    return list;
}

bool HasImageExtension(const QString& path)
{
    for (const QString& extension : ImageExtensions())
        if (path.endsWith(extension, Qt::CaseInsensitive))
            return true;
    return false;
}

bool caseInsensitiveGreaterThan(const QString& a, const QString& b)
{
    return b.toLower() < a.toLower();
}

QStringList ScanFolder(const QString& folder, bool recursive, const QString& filter, QStringList* unreadable)
{
    QStringList paths;
    if (unreadable)
        unreadable->clear();
    const QFileInfo info(folder);
    if (folder.isEmpty() || info.isRelative() || !info.isDir())
        return paths;
    // The folders listed: the listing passes over names that are no UTF-8 without a word, so each
    // folder's own entries are read once more for them.
    QStringList folders;
    if (recursive)
    {
        folders << info.absoluteFilePath();
        QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
        {
            const QString path = it.next();
            if (!it.fileInfo().isDir())
                paths.append(path);
            else if (!it.fileInfo().isSymLink())
                folders << path;
        }
    }
    else
    {
        folders << folder;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QStringList{QStringLiteral("*.*")}, QDir::Files, QDir::Name))
            paths.append(folder + QLatin1Char('/') + name);
    }
    std::sort(paths.begin(), paths.end(), caseInsensitiveGreaterThan);
    std::printf("Batchfiles before Extension Filter: %d\n", static_cast<int>(paths.size()));
    const auto wanted = [&filter](const QString& path)
    {
        return HasImageExtension(path) &&
               (filter.isEmpty() || path.mid(path.lastIndexOf(QLatin1Char('/'))).contains(filter, Qt::CaseInsensitive));
    };
    QStringList kept;
    for (const QString& path : paths)
        if (wanted(path))
            kept.append(path);
    std::printf("Batchfiles after Extension Filter: %d\n", static_cast<int>(kept.size()));
    QStringList undecodable;
    for (const QString& f : folders)
        BatchFilesUnreadableNames(f, recursive, &undecodable);
    QStringList named;
    for (const QString& path : undecodable)
        if (path.endsWith(QLatin1Char('/')) || wanted(path))
            named.append(path);
    std::sort(named.begin(), named.end(), caseInsensitiveGreaterThan);
    if (!named.isEmpty())
        std::printf("Batchfiles left out, their names are not UTF-8: %s\n",
                    named.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    if (unreadable)
        *unreadable = named;
    return kept;
}

FIBITMAP* DecodeForBatch(const QString& path, QString* reason)
{
    auto refuse = [reason](const QString& why)
    {
        if (reason)
            *reason = why;
        return static_cast<FIBITMAP*>(nullptr);
    };
    // Only a regular file is opened (a FIFO would hold the run for ever, a device never end).
    const QString refusal = SafeFiles::ReadRefusal(path);
    if (!refusal.isEmpty())
        return refuse(refusal);
    const FREE_IMAGE_FORMAT fif = ReadableImageFormat(path);
    if (fif == FIF_UNKNOWN)
        return refuse(QCoreApplication::translate("ImageGuard", "Die Datei ist kein Bild"));
    // The size the header declares decides before a pixel is decoded.
    const ImageGuard::SHeaderCheck check = ImageGuard::CheckImageFile(path, fif);
    if (!check.bAllowed)
        return refuse(check.strReason);
    const QString tooSmall = BatchFilesTr(QT_TRANSLATE_NOOP("BatchFiles", "Das Bild ist kleiner als 500 x 500 Pixel."));
    if (check.uiWidth != 0 && (check.uiWidth < kMinSide || check.uiHeight < kMinSide))
        return refuse(tooSmall);
    InstallDecoderMessagesOnce();
    const int flags = fif == FIF_JPEG ? JPEG_FAST : fif == FIF_RAW ? RAW_PREVIEW : 0;
    QString why, doubt;
    FIBITMAP* bitmap = ImageGuard::DecodeImageFile(path, fif, flags, &why, nullptr, &doubt);
    if (!bitmap)
        return refuse(why.isEmpty() ? QCoreApplication::translate("ImageGuard", "Die Datei ist kein Bild") : why);
    // An unattended run merges no frame the judge had a doubt about: it is told among the refused.
    if (!doubt.isEmpty())
    {
        FreeImage_Unload(bitmap);
        return refuse(doubt);
    }
    // PFM files hold their bottom row first; FreeImage keeps the file's order.
    if (fif == FIF_PFM)
        FreeImage_FlipVertical(bitmap);
    bitmap = HostServices()->RotateFreeImageByExifOrientation(bitmap);
    if (!bitmap)
        return refuse(why);
    if (FreeImage_GetWidth(bitmap) < kMinSide || FreeImage_GetHeight(bitmap) < kMinSide)
    {
        FreeImage_Unload(bitmap);
        return refuse(tooSmall);
    }
    return bitmap;
}

QString SafeFileStem(const QString& title)
{
    QString stem = title;
    for (QChar& c : stem)
    {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    // A leading dot would hide the file or, as "." or "..", name a folder.
    if (stem.startsWith(QLatin1Char('.')))
        stem[0] = QLatin1Char('_');
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    return stem;
}

QString WrittenExtension(const QString& extension)
{
    return extension.compare(QLatin1String(".tif32"), Qt::CaseInsensitive) == 0 ? QStringLiteral(".tif")
                                                                                 : extension;
}

namespace
{
// The path of a result's n-th name: the plain one for -1, else stem + "_n".
QString BatchFilesCandidate(const QString& folder, const QString& stem, const QString& ext, int n)
{
    const QString base = folder + QLatin1Char('/');
    return n < 0 ? base + stem + ext : base + QStringLiteral("%1_%2%3").arg(stem).arg(n).arg(ext);
}

constexpr int kBatchFilesNameTries = 100000;

// A fresh, empty temporary beside path, named for its writer, with path's extension; empty when it
// cannot be made.
QString BatchFilesTemporary(const QString& path)
{
    const QFileInfo target(path);
    const QString suffix = target.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    // A name of its own beside the target, with the target's extension (writers choose the type by it).
    QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.halvero-batch-%1-XXXXXX").arg(QString::fromStdString(MP::WriterTag())) +
                           suffix);
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return QString();
    // The permissions a newly written file gets, not the private ones of a temporary file.
    reserve.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther);
    const QString temporary = reserve.fileName();
    reserve.close();
    return temporary;
}

// The temporary, filled by write(); empty (and nothing left) when write() failed or wrote nothing.
QString BatchFilesWritten(const QString& path, const std::function<bool(const QString& temporaryPath)>& write)
{
    const QString temporary = BatchFilesTemporary(path);
    if (temporary.isEmpty())
        return QString();
    if (!write(temporary) || QFileInfo(temporary).size() <= 0)
    {
        QFile::remove(temporary);
        return QString();
    }
    return temporary;
}
} // namespace

QString TargetPath(const QString& folder, const QString& title, const QString& extension, bool findFree)
{
    const QString stem = SafeFileStem(title);
    const QString ext = WrittenExtension(extension);
    QString path = BatchFilesCandidate(folder, stem, ext, -1);
    if (!findFree)
        return path;
    for (int n = 0; n < kBatchFilesNameTries && QFileInfo::exists(path); ++n)
        path = BatchFilesCandidate(folder, stem, ext, n);
    return path;
}

bool WriteReplacing(const QString& path, const std::function<bool(const QString& temporaryPath)>& write)
{
    // A target that is a link out of its folder, a folder, a FIFO or a device is not written.
    const QString refusal = SafeFiles::WriteRefusal(path);
    if (!refusal.isEmpty())
    {
        SafeFiles::Report(SafeFiles::NotWrittenMessage(path, refusal));
        return false;
    }
    const QString temporary = BatchFilesWritten(path, write);
    if (temporary.isEmpty())
        return false;
    // rename() replaces the target in one step: readers see the old file or the new one. The target
    // is looked at once more just before.
    QString problem;
    if (!SafeFiles::Replace(path, temporary, &problem))
    {
        if (!problem.isEmpty())
            SafeFiles::Report(SafeFiles::NotWrittenMessage(path, problem));
        return false;
    }
    return true;
}

QString WriteUnderFreeName(const QString& folder, const QString& title, const QString& extension,
                           const std::function<bool(const QString& temporaryPath)>& write, QString* problem)
{
    if (problem)
        problem->clear();
    const QString stem = SafeFileStem(title);
    const QString ext = WrittenExtension(extension);
    const QString first = BatchFilesCandidate(folder, stem, ext, -1);
    const QString temporary = BatchFilesWritten(first, write);
    if (temporary.isEmpty())
        return QString();
    // The names in TargetPath's order, each taken only while free: another writer's file, whenever
    // it came, is passed over and never replaced.
    QString naming;
    const QString path = SafeFiles::CommitUnderFreeName(
        temporary, [&](int n) { return BatchFilesCandidate(folder, stem, ext, n - 1); },
        kBatchFilesNameTries + 1, &naming);
    if (path.isEmpty() && !naming.isEmpty())
        SafeFiles::Report(SafeFiles::NotWrittenMessage(first, naming));
    if (path.isEmpty() && problem)
        *problem = naming;
    return path;
}

int RemoveStaleTemporaries(const QString& folder)
{
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return 0;
    // The engine's reader knows both: the batch's names and the writers' temporaries.
    return MP::RemoveStaleTemporariesInFolder(ImageGuard::EncodeFileName(folder).constData());
}
} // namespace BatchFiles
