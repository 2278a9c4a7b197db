#include "services/CStartMessage.h"

#include <QFileInfo>

#include <cstdio>

#include "document/CDocument.h"

namespace
{
const QString kRawPrefix = QStringLiteral("-rawdevelopment ");
const QString kProjectSuffix = QStringLiteral(".lumivexProject");
const QString kHandOverSuffix = QStringLiteral(".lif");
const QString kLine = QString(63, QLatin1Char('-'));

void MessageLine(const QString& text)
{
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

QString Slashed(const QString& path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool IsImage(const QString& path)
{
    const QString lower = path.toLower();
    for (const QString& extension : StartMessage::ImageExtensions())
        if (lower.endsWith(extension))
            return true;
    return false;
}

// Something other than a file stands at the path (a folder, a device, a FIFO, a socket): looked at
// with stat only, never opened.
bool IsNoFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}
} // namespace

namespace StartMessage
{
QStringList Split(const QString& message, bool* rawDevelopment)
{
    QString rest = message;
    const bool raw = rest.contains(kRawPrefix);
    rest.remove(kRawPrefix);
    if (rawDevelopment)
        *rawDevelopment = raw;
    if (rest.isEmpty())
        return QStringList();
    return rest.split(QChar(0), Qt::SkipEmptyParts);
}

const QStringList& ImageExtensions()
{
    static const QStringList extensions = {
        QStringLiteral(".ppm"),   QStringLiteral(".pfm"),  QStringLiteral(".jpg"),  QStringLiteral(".jpe"),
        QStringLiteral(".jpeg"),  QStringLiteral(".jif"),  QStringLiteral(".tiff"), QStringLiteral(".tif"),
        QStringLiteral(".tif32"), QStringLiteral(".bmp"),  QStringLiteral(".png"),  QStringLiteral(".psd"),
        QStringLiteral(".pcx"),   QStringLiteral(".tga"),  QStringLiteral(".exr"),  QStringLiteral(".hdr"),
        QStringLiteral(".cr2"),   QStringLiteral(".crw"),  QStringLiteral(".raf"),  QStringLiteral(".fff"),
        QStringLiteral(".3fr"),   QStringLiteral(".dng"),  QStringLiteral(".kdc"),  QStringLiteral(".dcr"),
        QStringLiteral(".mrw"),   QStringLiteral(".nef"),  QStringLiteral(".nrw"),  QStringLiteral(".nrf"),
        QStringLiteral(".orf"),   QStringLiteral(".rw2"),  QStringLiteral(".raw"),  QStringLiteral(".rwl"),
        QStringLiteral(".pef"),   QStringLiteral(".srw"),  QStringLiteral(".sr2"),  QStringLiteral(".srf"),
        QStringLiteral(".arw"),   QStringLiteral(".pcd"),  QStringLiteral(".koa"),  QStringLiteral(".iff"),
        QStringLiteral(".lbm"),   QStringLiteral(".pict"), QStringLiteral(".pct"),  QStringLiteral(".pic"),
        QStringLiteral(".sgi")};
    return extensions;
}

SStartRequest Parse(const QString& message, bool developOnImport)
{
    SStartRequest r;
    r.bDevelopOnImport = developOnImport;
    r.listPaths = Split(message, &r.bRawPrefix);
    const QStringList& paths = r.listPaths;
    r.bRawDevelopmentOnLoad = r.bRawPrefix || developOnImport;
    // A project or a hand-over file counts only as the only path.
    if (paths.size() == 1 && paths.first().endsWith(kProjectSuffix))
    {
        r.eOpen = SStartRequest::EOpen::Project;
        r.listOpen = QStringList{Slashed(paths.first())};
        return r;
    }
    if (paths.size() == 1 && paths.first().endsWith(kHandOverSuffix))
    {
        r.eOpen = SStartRequest::EOpen::HandOver;
        r.listOpen = paths;
        return r;
    }
    for (const QString& path : paths)
    {
        // A folder or device named is not passed over in silence: the load's check tells the user
        // that it is no image file, as it does for a file that is missing.
        if (IsImage(path) || IsNoFile(path))
            r.listOpen << Slashed(path);
        else
            r.listNotOpened << path;
    }
    if (r.listOpen.size() == 1)
    {
        r.eOpen = SStartRequest::EOpen::Image;
        const QString lower = r.listOpen.first().toLower();
        r.bFromPlugin = lower.endsWith(QLatin1String(".ppm")) || lower.endsWith(QLatin1String(".pfm"));
    }
    else if (r.listOpen.size() > 1)
        r.eOpen = SStartRequest::EOpen::Images;
    return r;
}

void Run(const SStartRequest& r, CDocument& document, IStartMessageTarget& target)
{
    // The switches the message sets for its own time, restored when it ends.
    struct SRestore
    {
        CDocument& document;
        const bool ask = document.AsksForSave();
        const bool rawOnLoad = document.RawDevelopmentOnLoad();
        ~SRestore()
        {
            document.SetAskForSave(ask);
            document.SetRawDevelopmentOnLoad(rawOnLoad);
        }
    } const restore{document};

    // Without the import option the RAW window's groups are turned off for the message's loads; a
    // message that asks for RAW development keeps them as they are.
    const bool keepGroups = !r.bDevelopOnImport;
    if (keepGroups)
        target.RememberRawGroups();
    document.SetRawDevelopmentOnLoad(r.bRawDevelopmentOnLoad);
    if (keepGroups && !r.bRawPrefix)
        target.DisableRawGroups();

    const bool project = r.eOpen == SStartRequest::EOpen::Project;
    if (project)
    {
        // A project replacing an open document with unsaved work asks first instead of dropping it.
        document.SetAskForSave(true);
        MessageLine(QStringLiteral("OpenProject: ") + r.listOpen.first());
        target.OpenProject(r.listOpen.first());
    }
    const QString joined = project ? QString() : r.listPaths.join(QLatin1Char(' '));
    MessageLine(QStringLiteral("Command Line Load:") + joined);
    MessageLine(QStringLiteral("Command Line Lower:") + joined.toLower());
    for (const QString& path : r.listNotOpened)
        MessageLine(QStringLiteral("Not opened (no image, or not the only path): ") + path);

    switch (r.eOpen)
    {
    case SStartRequest::EOpen::HandOver:
        MessageLine(kLine);
        MessageLine(QStringLiteral("Open .lif File: ") + r.listOpen.first());
        if (keepGroups)
            target.RecoverRawGroups();
        target.OpenHandOver(r.listOpen.first());
        break;
    case SStartRequest::EOpen::Image:
        target.OpenImage(r.listOpen.first(), r.bFromPlugin);
        break;
    case SStartRequest::EOpen::Images:
        if (keepGroups)
            target.RecoverRawGroups();
        target.OpenImages(r.listOpen);
        break;
    default:
        break;
    }
    if (keepGroups && !r.bRawPrefix)
        target.RecoverRawGroups();
}
} // namespace StartMessage
