/*
 * Makes, stores and recovers undo points, each a folder "temp%d" holding a small project file with
 * a preview, a thumbnail and a time stamp beside it. MakePictures renders the pictures in memory
 * first, through Compose and Fit. Save then opens the folder once and hands CProjectFile::Save a
 * path through that descriptor, with a callback that stages the pictures on the same commit, so
 * project and pictures are replaced together. Recover opens the folder the same way, lets the
 * commit be completed or cleared, and only then sweeps up picture temporaries.
 */
#include "project/CUndoPoint.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/CResultWriter.h"
#include "runtime/MP_files.h"
#include "settings/SafeFiles.h"
#include "sampling/MP_zoom.h"

namespace CUndoPointLocal
{
// The writer picks the format by the extension: the preview is written under this name (on disk
// ".png"), then takes the commit's temporary name.
QString UndoPreviewScratch(const QString& folder)
{
    return CProjectCommit::Temporary(CUndoPoint::PreviewPath(folder)) + QStringLiteral(".pn8");
}

// Must differ from UndoPreviewScratch only in the extension: StagePictures writes to that name and
// renames from this one.
QString UndoPreviewScratchOnDisk(const QString& folder)
{
    return CProjectCommit::Temporary(CUndoPoint::PreviewPath(folder)) + QStringLiteral(".png");
}

// rename() replaces an existing target in one step, while QFile::rename refuses when the target
// exists.
bool UndoRename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace CUndoPointLocal

using namespace CUndoPointLocal;

QString CUndoPoint::Folder(const QString& userDataFolder, int n)
{
    QString root = userDataFolder;
    // Trailing slashes go so that one folder has one spelling: "/data//" with n = 3 gives
    // "/data/temp3".
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QString::asprintf("/temp%d", n);
}

QString CUndoPoint::ProjectPath(const QString& folder)
{
    // Joined as plain text, so a descriptor path from COpenFolder::Path() works here as well as a
    // real folder name.
    return folder + QStringLiteral("/undo") + CProjectFile::Extension();
}

// The size of *thumb on entry says how many values are expected. A longer file is accepted and a
// shorter one is not; on false *thumb keeps its old content.
bool CUndoPoint::ReadThumbnail(const QString& path, std::vector<unsigned short>* thumb)
{
    const uint64_t bytes = static_cast<uint64_t>(thumb->size() * sizeof(unsigned short));
    const QByteArray name = SafeFiles::Name(path);
    const MP::SFileCheck check = MP::CheckRegularFile(name.constData());
    if (!check.Ok() || check.uiSize < bytes)
        return false;
    // Read into a buffer of its own, swapped in only after a full read, so a failure midway never
    // leaves half a picture with the caller.
    std::vector<unsigned short> read(thumb->size());
    uint64_t got = 0;
    // The file may shrink after the check above, so the count really read is compared again.
    if (!MP::ReadRegularFileInto(name.constData(), read.data(), bytes, &got).Ok() || got != bytes)
        return false;
    thumb->swap(read);
    return true;
}

QString CUndoPoint::StampText(const QDateTime& when)
{
    // The default locale is the interface's language; its long date form with the names shortened
    // keeps the timeline's entries narrow.
    const QLocale language;
    QString format = language.dateFormat(QLocale::LongFormat);
    format.replace(QStringLiteral("dddd"), QStringLiteral("ddd")).replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // Qt::TextDate writes the time as HH:mm:ss in any language; only the date follows the locale.
    return language.toString(when.date(), format) + QStringLiteral(" - ") + when.time().toString(Qt::TextDate);
}

// Shrinks both sides by the same factor until the picture fits, and never enlarges: a picture
// smaller than the target keeps its size. False, with both results 0, when a side of picture or
// target is below 1.
bool CUndoPoint::Fit(int w, int h, int tw, int th, int* sw, int* sh)
{
    *sw = 0;
    *sh = 0;
    // A target without a pixel would shrink the picture towards nothing without ever fitting.
    if (w < 1 || h < 1 || tw < 1 || th < 1)
        return false;
    float a = static_cast<float>(w);
    float b = static_cast<float>(h);
    const float ftw = static_cast<float>(tw);
    const float fth = static_cast<float>(th);
    // Each pass takes off 0.01 percent. 4000 x 3000 into 1000 x 1000 needs about 13,900 passes and
    // rounds to 1000 x 750; 5000 x 2 into 100 x 100 ends at a height near 0.04, which the lower
    // bound below lifts to 1.
    while (a > ftw || b > fth)
    {
        a *= 0.9999f;
        b *= 0.9999f;
    }
    // A very thin picture keeps a line of one pixel.
    *sw = std::max(1, std::min(tw, static_cast<int>(std::floor(a + 0.5f))));
    *sh = std::max(1, std::min(th, static_cast<int>(std::floor(b + 0.5f))));
    return true;
}

// Fills the target with the background and centres the fitted picture on it. A null or empty
// source is no failure: the result is then plain background. False means an empty target, where
// *out is left alone, or no memory, where *out is emptied.
bool CUndoPoint::Compose(const unsigned short* rgb, int w, int h, int tw, int th, int background,
                         std::vector<unsigned short>* out)
{
    if (tw < 1 || th < 1)
        return false;
    int sw = 0, sh = 0;
    const bool picture = rgb && Fit(w, h, tw, th, &sw, &sh);
    std::vector<unsigned short> scaled;
    try
    {
        // Both buffers are allocated before anything is painted, so running out of memory cannot
        // leave a half-made picture.
        out->assign(static_cast<size_t>(tw) * static_cast<size_t>(th) * 3, 0);
        if (picture)
            scaled.resize(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 3);
    }
    catch (const std::bad_alloc&)
    {
        out->clear();
        return false;
    }
    // The background is 0xRRGGBB; each 8-bit part moves to the high byte of a 16-bit channel, so
    // 0x204060 gives 0x2000, 0x4000 and 0x6000.
    const unsigned short r = static_cast<unsigned short>(((background >> 16) & 0xff) << 8);
    const unsigned short g = static_cast<unsigned short>(((background >> 8) & 0xff) << 8);
    const unsigned short bl = static_cast<unsigned short>((background & 0xff) << 8);
    unsigned short* dst = out->data();
    for (size_t i = 0, n = static_cast<size_t>(tw) * static_cast<size_t>(th); i < n; ++i)
    {
        dst[3 * i] = r;
        dst[3 * i + 1] = g;
        dst[3 * i + 2] = bl;
    }
    if (!picture)
        return true;
    MP_MT_zoomPreviewPicture(rgb, scaled.data(), static_cast<float>(sw), static_cast<float>(sh),
                             static_cast<float>(sw), static_cast<float>(w), static_cast<float>(h), 0.0f, 0.0f,
                             static_cast<float>(w), static_cast<float>(h));
    // Fit keeps sw <= tw and sh <= th, so the offsets are not negative and the row copies stay
    // inside the target. 1000 x 750 in 1000 x 1000 starts at x 0, y 125; an odd remainder leaves
    // the extra pixel on the right or at the bottom.
    const int x0 = (tw - sw) / 2;
    const int y0 = (th - sh) / 2;
    for (int y = 0; y < sh; ++y)
        std::memcpy(dst + (static_cast<size_t>(y0 + y) * tw + x0) * 3, scaled.data() + static_cast<size_t>(y) * sw * 3,
                    static_cast<size_t>(sw) * 3 * sizeof(unsigned short));
    return true;
}

// The thumbnail is scaled from the finished preview, not from the result, so both show the same
// framing and background. Callers must look at bValid: StagePictures stages the removal of all
// three files when it is false.
CUndoPoint::SPictures CUndoPoint::MakePictures(const unsigned short* rgb, int w, int h, int tw, int th,
                                               int background, const QString& stamp)
{
    SPictures p;
    p.strStamp = stamp;
    if (Compose(rgb, w, h, tw, th, background, &p.vecPreview))
    {
        p.iPreviewWidth = tw;
        p.iPreviewHeight = th;
        try
        {
            p.vecThumbnail.resize(static_cast<size_t>(kThumbWidth) * kThumbHeight * 3);
        }
        catch (const std::bad_alloc&)
        {
            // Without a thumbnail the preview is dropped too, and the return comes before bValid
            // is set.
            p.vecPreview.clear();
            return p;
        }
        MP_MT_zoomPreviewPicture(p.vecPreview.data(), p.vecThumbnail.data(), float(kThumbWidth), float(kThumbHeight),
                                 float(kThumbWidth), static_cast<float>(tw), static_cast<float>(th), 0.0f, 0.0f,
                                 static_cast<float>(tw), static_cast<float>(th));
        p.bValid = true;
        return p;
    }
    p.vecPreview.clear();
    // Without a timeline size there is no preview; the thumbnail then comes from the result itself.
    if ((tw < 1 || th < 1) && Compose(rgb, w, h, kThumbWidth, kThumbHeight, background, &p.vecThumbnail))
        p.bValid = true;
    return p;
}

// Deletes temporaries without asking whether a marked commit still needs them, so it may run only
// once an earlier commit has been completed or cleared. Files that are not there are no error.
void CUndoPoint::RemovePictureLeftovers(const QString& folder)
{
    QFile::remove(UndoPreviewScratchOnDisk(folder));
    QFile::remove(CProjectCommit::Temporary(PreviewPath(folder)));
    QFile::remove(CProjectCommit::Temporary(ThumbnailPath(folder)));
    QFile::remove(CProjectCommit::Temporary(StampPath(folder)));
    // The writer's own temporaries beside its target.
    const QDir dir(folder);
    // These names begin with a dot, and QDir lists such files only with QDir::Hidden.
    for (const QString& name : dir.entryList({QStringLiteral(".undo.png.part*")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));
}

// Each of the three files is staged either as new or as a removal, so a picture of an earlier
// point never stays beside the new project file. A picture that was not made is no failure; one
// that was made but could not be written returns false.
bool CUndoPoint::StagePictures(CProjectCommit& commit, const QString& folder, const SPictures& pictures)
{
    RemovePictureLeftovers(folder);
    bool ok = true;

    const QString preview = PreviewPath(folder);
    bool previewWritten = false;
    if (pictures.bValid && !pictures.vecPreview.empty())
    {
        CProjectCommit::FileOperation();
        previewWritten = CResultWriter::SaveImageFile(UndoPreviewScratch(folder),
                                                      const_cast<unsigned short*>(pictures.vecPreview.data()), 98,
                                                      false, pictures.iPreviewWidth, pictures.iPreviewHeight,
                                                      QString(), nullptr) &&
                         UndoRename(UndoPreviewScratchOnDisk(folder), CProjectCommit::Temporary(preview));
    }
    // The staging call stands left of && so that it runs even when ok is already false.
    ok = (previewWritten ? commit.StageFile(preview) : commit.StageRemoval(preview)) && ok;
    ok = (previewWritten || !pictures.bValid || pictures.vecPreview.empty()) && ok;

    const QString thumbnail = ThumbnailPath(folder);
    bool thumbnailWritten = false;
    // The exact size is required because the write below takes kThumbBytes from the buffer
    // whatever its length.
    const bool thumbnailMade =
        pictures.bValid && pictures.vecThumbnail.size() * sizeof(unsigned short) == static_cast<size_t>(kThumbBytes);
    if (thumbnailMade)
    {
        CProjectCommit::FileOperation();
        QFile f(CProjectCommit::Temporary(thumbnail));
        // flush() brings out write errors that buffering would hide, before the file is staged.
        thumbnailWritten = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                           f.write(reinterpret_cast<const char*>(pictures.vecThumbnail.data()), kThumbBytes) ==
                               kThumbBytes &&
                           f.flush();
        if (!thumbnailWritten)
        {
            f.close();
            QFile::remove(f.fileName());
        }
    }
    ok = (thumbnailWritten ? commit.StageFile(thumbnail) : commit.StageRemoval(thumbnail)) && ok;
    ok = (thumbnailWritten || !thumbnailMade) && ok;

    const QString stamp = StampPath(folder);
    bool stampWritten = false;
    if (pictures.bValid)
    {
        CProjectCommit::FileOperation();
        {
            // The inner block ends the QSettings before a failed file is removed; its destructor
            // writes pending changes and could create the file again. sync() comes first so that
            // status() tells of the real write.
            QSettings s(CProjectCommit::Temporary(stamp), QSettings::IniFormat);
            s.setValue(QStringLiteral("datetime"), pictures.strStamp);
            s.sync();
            stampWritten = s.status() == QSettings::NoError;
        }
        if (!stampWritten)
            QFile::remove(CProjectCommit::Temporary(stamp));
    }
    ok = (stampWritten ? commit.StageFile(stamp) : commit.StageRemoval(stamp)) && ok;
    return (stampWritten || !pictures.bValid) && ok;
}

// Opens the parent first, then the point's folder relative to it, and keeps the descriptor. Later
// writes reach this very folder even if its name is moved or given to something else meanwhile.
CUndoPoint::COpenFolder::COpenFolder(const QString& folder, bool create)
{
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    // The data folder itself may be wherever the user put it; the point's folder in it is its own.
    if (create)
        QDir().mkpath(info.absolutePath());
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
    {
        m_strProblem = QCoreApplication::translate("CUndoPoint", "Der Ordner %1 ist nicht zugänglich: %2")
                           .arg(QDir::toNativeSeparators(info.absolutePath()), QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const QByteArray name = QFile::encodeName(info.fileName());
    // EEXIST is accepted whatever holds the name; the openat below decides whether it is a real
    // folder.
    if (create && ::mkdirat(parent, name.constData(), 0777) != 0 && errno != EEXIST)
    {
        m_strProblem = QCoreApplication::translate("CUndoPoint", "Der Ordner %1 kann nicht angelegt werden: %2")
                           .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(parent);
        return;
    }
    m_iFd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Kept at once, since fstatat and close may overwrite errno before the message is built.
    const int error = errno;
    struct stat st;
    // st is filled only when the open failed and the name exists, which is why the code returns
    // before reading it in the other cases.
    m_bExists = m_iFd >= 0 || ::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(parent);
    if (m_iFd >= 0)
        m_pShownAs = std::make_unique<ShownNames::CAlias>(Path(), folder);
    // A missing folder sets no problem text; Recover counts it as nothing to do.
    if (m_iFd >= 0 || !m_bExists)
        return;
    if (S_ISLNK(st.st_mode))
        m_strProblem = QCoreApplication::translate("CUndoPoint", "%1 ist ein symbolischer Verweis; ein Undo-Punkt folgt ihm nicht").arg(shown);
    else if (!S_ISDIR(st.st_mode))
        m_strProblem = QCoreApplication::translate("CUndoPoint", "%1 ist kein Ordner").arg(shown);
    else
        m_strProblem = QCoreApplication::translate("CUndoPoint", "Der Ordner %1 ist nicht zugänglich: %2")
                           .arg(shown, QString::fromLocal8Bit(std::strerror(error)));
}

CUndoPoint::COpenFolder::~COpenFolder()
{
    // The alias was made for a path holding the descriptor's number, and the system may reuse that
    // number as soon as it is closed, so the alias goes first.
    m_pShownAs.reset();
    if (m_iFd >= 0)
        ::close(m_iFd);
}

// Descriptor 7 gives "/proc/self/fd/7", which Linux resolves to the opened folder. The path holds
// only within this process and while this object lives.
QString CUndoPoint::COpenFolder::Path() const
{
    return m_iFd >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(m_iFd) : QString();
}

// The request is taken by value, so setting bIsUndo and fnStageMore here does not reach the
// caller's copy; a fnStageMore the caller had set is replaced.
CProjectFile::ESave CUndoPoint::Save(const QString& folder, CProjectFile::SSave request, const SPictures& pictures,
                                     QString* failedPath, QString* problem)
{
    const COpenFolder opened(folder, true);
    if (!opened.IsOpen())
    {
        std::printf("Undo point not saved: %s\n", qPrintable(opened.Problem()));
        std::fflush(stdout);
        if (failedPath)
            *failedPath = folder;
        if (problem)
            *problem = opened.Problem();
        return CProjectFile::ESave::NotWritable;
    }
    // Everything of the point is written through the opened folder.
    const QString at = opened.Path();
    request.bIsUndo = true;
    // The lambda refers to locals of this call, so the request must not outlive it.
    request.fnStageMore = [&at, &pictures](CProjectCommit& commit) {
        return StagePictures(commit, at, pictures);
    };
    QString failed, lockProblem;
    // A failed path comes back through the descriptor and is turned round below:
    // "/proc/self/fd/7/undo.lumivexProject" becomes the same file under the folder's name. The "/"
    // in the test keeps descriptor 7 from matching 71.
    const CProjectFile::ESave result = CProjectFile::Save(ProjectPath(at), request, &failed, &lockProblem);
    // Paths are told by the folder's own name.
    if (failed == at || failed.startsWith(at + QLatin1Char('/')))
        failed = folder + failed.mid(at.size());
    if (failedPath)
        *failedPath = failed;
    // *problem is left as it was on success. The lock's own reason goes before the general texts
    // because it is the more exact one.
    if (problem && result != CProjectFile::ESave::Saved)
    {
        if (!lockProblem.isEmpty())
            *problem = lockProblem;
        else if (result == CProjectFile::ESave::Incomplete)
            *problem = QCoreApplication::translate("CUndoPoint", "Nicht alle Dateien des Undo-Punkts in %1 konnten geschrieben werden.")
                           .arg(QDir::toNativeSeparators(folder));
        else
            *problem = QCoreApplication::translate("CUndoPoint", "%1 kann nicht geschrieben werden.")
                           .arg(QDir::toNativeSeparators(failed.isEmpty() ? folder : failed));
    }
    return result;
}

// True when the point is whole or does not exist; false when something at the name cannot be
// opened as a folder, or the commit could not be settled.
bool CUndoPoint::Recover(const QString& folder)
{
    const COpenFolder opened(folder, false);
    if (!opened.Exists())
        return true;
    if (!opened.IsOpen())
        return false;
    const QString at = opened.Path();
    if (!CProjectCommit::Recover(ProjectPath(at)))
        return false;
    // Only now, since a marked commit still needs its temporaries. The preview's scratch file was
    // never staged, so the journal does not name it.
    RemovePictureLeftovers(at);
    return true;
}
