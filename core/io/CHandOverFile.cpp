#include "io/CHandOverFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <sys/types.h>

#include "runtime/MP_files.h"

#include "host/CAppPaths.h"
#include "io/CResultWriter.h"
#include "settings/SafeFiles.h"

namespace
{
QString HandOverValue(QXmlStreamReader& reader, bool path)
{
    const QString text = reader.readElementText();
    // A path or file name is taken as the XML text stands: a folder named with two blanks or with
    // "&amp;" in its name must stay that folder.
    if (path)
        return text;
    // Other values: entities the text still holds after the XML reader are decoded, runs of blanks
    // folded. The value is text, not markup: with every "<" escaped the rich-text reader sees no tag,
    // so a value of thousands of nested tables is read in one pass instead of laid out for minutes.
    QString escaped = text;
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QTextDocumentFragment::fromHtml(escaped).toPlainText();
}

// The real path of a file or folder (links followed); for a missing file its real folder and name,
// else the cleaned path.
QString HandOverRealPath(const QString& path)
{
    const QFileInfo info(path);
    QString real = info.canonicalFilePath();
    if (real.isEmpty())
    {
        const QString folder = info.absoluteDir().canonicalPath();
        real = folder.isEmpty() ? QDir::cleanPath(path) : folder + QLatin1Char('/') + info.fileName();
    }
    return real;
}
} // namespace

CHandOverFile::EFileState CHandOverFile::ReadFile(const QString& path, QByteArray* bytes)
{
    if (bytes)
        bytes->clear();
    // The one reader of outside files: a regular file only, opened without waiting (a FIFO opens at
    // once and is refused), the open file itself looked at.
    MP::SFileCheck check;
    const int fd = path.isEmpty() ? -1 : MP::OpenRegularFile(SafeFiles::Name(path).constData(), &check);
    if (fd < 0)
    {
        if (path.isEmpty() || check.eResult == MP::EFileCheck::Missing || check.eResult == MP::EFileCheck::Failed)
            return eFileMissing;
        return eFileNotRegular;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
    {
        ::close(fd);
        return eFileMissing;
    }
    EFileState state = eFileOk;
    std::string content;
    if (st.st_uid != ::getuid())
        state = eFileForeign;
    else if (st.st_size > kMaxBytes)
        state = eFileTooLarge;
    else if (!MP::ReadDescriptor(fd, kMaxBytes, &content).Ok())
        state = eFileMissing;
    ::close(fd);
    if (state != eFileOk)
        return state;
    if (bytes)
        *bytes = QByteArray::fromStdString(content);
    return eFileOk;
}

bool CHandOverFile::LiesInFolder(const QString& file, const QString& folder)
{
    const QString real = QFileInfo(file).canonicalFilePath();
    const QString realFolder = QDir(folder).canonicalPath();
    return !real.isEmpty() && !realFolder.isEmpty() && QFileInfo(real).path() == realFolder;
}

int CHandOverFile::ImageIndex(const QString& elementName, int count)
{
    static const QString prefix = QStringLiteral("Image");
    if (!elementName.startsWith(prefix) || elementName.size() < prefix.size() + 4 ||
        elementName.size() > prefix.size() + 10)
        return -1;
    const QStringView digits = QStringView(elementName).mid(prefix.size());
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const int index = digits.toInt(&ok);
    // Only the written form of the index counts ("Image0007", "Image12345"; not "Image00007").
    if (!ok || index >= count || QString::asprintf("Image%04d", index) != elementName)
        return -1;
    return index;
}

CHandOverFile::SContent CHandOverFile::Parse(const QByteArray& bytes)
{
    SContent content;
    bool sourcePathSeen = false;
    QString sourcePath;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.hasError())
            break;
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        static const QStringList known = {QStringLiteral("SourceApplication"), QStringLiteral("ImageCount"),
                                          QStringLiteral("ImportPath"),        QStringLiteral("ExportPath"),
                                          QStringLiteral("PluginType"),        QStringLiteral("ExportImage"),
                                          QStringLiteral("SourcePath")};
        const int field = known.indexOf(name);
        const bool image = field < 0 && ImageIndex(name, content.iImageCount) >= 0;
        if (field < 0 && !image)
            continue;
        // ImportPath, ExportPath, ExportImage, SourcePath and the image names are paths.
        const bool path = image || field == 2 || field == 3 || field == 5 || field == 6;
        const QString value = HandOverValue(reader, path);
        // An element whose end is broken counts as not read.
        if (reader.hasError())
            break;
        switch (field)
        {
        case 0:
            content.strSourceApplication = value;
            break;
        case 1:
            content.iImageCount = value.toInt();
            break;
        case 2:
            content.strImportPath = value;
            break;
        case 3:
            content.strExportPath = value;
            break;
        case 4:
            content.strPluginType = value;
            break;
        case 5:
            content.strExportImage = value;
            break;
        case 6:
            sourcePath = value;
            sourcePathSeen = true;
            break;
        default:
            content.listImageNames << value;
            content.listImages << content.strImportPath + QLatin1Char('/') + value;
            break;
        }
    }
    // A document that simply stops is no well-formed XML either.
    content.bInvalidToken = reader.hasError();
    if (sourcePathSeen && sourcePath != QLatin1String("NA"))
        content.strSourcePath = sourcePath + QLatin1Char('/');
    return content;
}

QStringList CHandOverFile::RemoveImagesOutsideImportPath(SContent* content, const QString& importFolder)
{
    QStringList refused;
    if (!content)
        return refused;
    // Every image is held against the one folder given, whichever ImportPath it was listed under: an
    // earlier ImportPath element may name any folder of the user.
    const QString folder = QDir::isAbsolutePath(importFolder) ? HandOverRealPath(importFolder) : QString();
    QStringList keptNames;
    QStringList keptPaths;
    for (int i = 0; i < content->listImages.size(); ++i)
    {
        const QString& path = content->listImages[i];
        const QString name = i < content->listImageNames.size() ? content->listImageNames[i] : QString();
        // The folder part of the path is the ImportPath the element was read under.
        const QString importPath = path.left(path.size() - name.size() - 1);
        bool inside = !folder.isEmpty() && QDir::isAbsolutePath(importPath) && !name.isEmpty() &&
                      !name.startsWith(QLatin1Char('/'));
        if (inside)
            for (const QString& step : name.split(QLatin1Char('/')))
                inside = inside && step != QLatin1String("..");
        if (inside)
        {
            const QString file = HandOverRealPath(path);
            inside = file.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
        }
        if (inside)
        {
            keptNames << name;
            keptPaths << path;
        }
        else
            refused << path;
    }
    content->listImageNames = keptNames;
    content->listImages = keptPaths;
    return refused;
}

bool CHandOverFile::IsWriteBackAllowed(const SContent& content, const QString& importFolder)
{
    const QString& image = content.strExportImage;
    if (image.isEmpty() || image == QLatin1String(".") || image == QLatin1String("..") ||
        image.contains(QLatin1Char('/')) || image.contains(QLatin1Char('\\')) || image.contains(QChar(0)))
        return false;
    if (CResultWriter::FindRow(image) == CResultWriter::eRowNone)
        return false;
    if (content.strExportPath.isEmpty() || !CAppPaths::IsPrivateFolder(importFolder))
        return false;
    // The same folder, reached without a link in its own place.
    struct stat folder;
    struct stat target;
    const QByteArray folderName = QFile::encodeName(importFolder);
    // Cleaned first: a trailing "/" would make lstat follow a link in the folder's place.
    const QByteArray targetName = QFile::encodeName(QDir::cleanPath(content.strExportPath));
    return ::lstat(folderName.constData(), &folder) == 0 && ::lstat(targetName.constData(), &target) == 0 &&
           S_ISDIR(target.st_mode) && folder.st_dev == target.st_dev && folder.st_ino == target.st_ino;
}
