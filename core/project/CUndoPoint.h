// Undo points: a snapshot of the document as an ordinary project in a numbered folder "temp%d" of the
// per-user data folder, with a preview picture, a 160 x 120 thumbnail and a time stamp. The project
// file, its data folder and the three picture files of a point are written in one commit, so a point
// cut short at any moment is the older point of that folder or the new one, never a mixture.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

#include "project/CProjectFile.h"
#include "settings/ShownNames.h"

class CUndoPoint
{
public:
    static constexpr int kThumbWidth = 160;
    static constexpr int kThumbHeight = 120;
    // 160 x 120 pixels of three 16-bit samples.
    static constexpr qint64 kThumbBytes = qint64(kThumbWidth) * kThumbHeight * 3 * 2;

    // The folder of point n in the per-user data folder (given with or without a trailing "/"),
    // without a trailing "/".
    static QString Folder(const QString& userDataFolder, int n);
    static QString ProjectPath(const QString& folder);
    static QString PreviewPath(const QString& folder) { return folder + QStringLiteral("/undo.png"); }
    static QString ThumbnailPath(const QString& folder) { return folder + QStringLiteral("/undo.dat"); }
    static QString StampPath(const QString& folder) { return folder + QStringLiteral("/datetime.ini"); }

    // Fills *thumb (kThumbWidth x kThumbHeight RGB16) from a point's "undo.dat" when that is a regular
    // file of at least that size (read without waiting on a FIFO); false, and *thumb as it was, otherwise.
    static bool ReadThumbnail(const QString& path, std::vector<unsigned short>* thumb);

    // The time stamp text of a point: the date as the interface's language writes it, with short day
    // and month names ("Do., 17. Dez. 2026", "jeu. 17 déc. 2026"), and the time, joined by " - ".
    static QString StampText(const QDateTime& when);

    // The size a w x h picture takes inside tw x th: shrunk in steps of 0.9999 while it is too large,
    // never enlarged. False (and 0 x 0) when either size has no pixel.
    static bool Fit(int w, int h, int tw, int th, int* sw, int* sh);

    // Composes w x h of the picture, fitted and centred, on tw x th of the background colour (0xRRGGBB,
    // each channel as the high byte). An absent picture leaves the background alone. False when the
    // buffers could not be allocated or tw x th has no pixel.
    static bool Compose(const unsigned short* rgb, int w, int h, int tw, int th, int background,
                        std::vector<unsigned short>* out);

    // What a point holds besides its project.
    struct SPictures
    {
        int iPreviewWidth = 0;
        int iPreviewHeight = 0;
        std::vector<unsigned short> vecPreview;   // empty: no preview
        std::vector<unsigned short> vecThumbnail; // kThumbWidth x kThumbHeight
        QString strStamp;
        bool bValid = false; // false: the buffers could not be allocated
    };
    // The preview of the result at the timeline size and the thumbnail scaled from it (from the
    // result itself when the timeline size has no pixel).
    static SPictures MakePictures(const unsigned short* rgb, int w, int h, int tw, int th, int background,
                                  const QString& stamp);

    // Writes the pictures as temporaries in the folder and stages them on the commit; a picture that is
    // absent (it could not be made) stages the removal of the folder's older one, so the folder never
    // pairs a project with another point's pictures. False when a picture that was made could not be
    // written or staging failed: the point is then not set.
    static bool StagePictures(CProjectCommit& commit, const QString& folder, const SPictures& pictures);

    // A point's folder opened as itself: reached from the per-user data folder's descriptor without
    // following a link (made there first when `create` is set). Path() names the opened folder for
    // writers and readers that take paths (the process's own link to the descriptor), so a name
    // swapped for a link meanwhile leads nowhere else. A link, or anything but a folder, at the
    // point's name is refused, and Problem() says so in the user's language. While it is open,
    // messages that name a path through Path() name the folder as given instead.
    class COpenFolder
    {
    public:
        COpenFolder(const QString& folder, bool create);
        ~COpenFolder();
        COpenFolder(const COpenFolder&) = delete;
        COpenFolder& operator=(const COpenFolder&) = delete;
        bool IsOpen() const { return m_iFd >= 0; }
        // False when nothing stands at the name (and nothing was made).
        bool Exists() const { return m_bExists; }
        QString Path() const;
        const QString& Problem() const { return m_strProblem; }

    private:
        int m_iFd = -1;
        bool m_bExists = false;
        QString m_strProblem;
        std::unique_ptr<ShownNames::CAlias> m_pShownAs;
    };

    // The project and the pictures into the folder, in one commit. The folder is reached as
    // COpenFolder reaches it: a link at its name is refused (NotWritable, *failedPath the folder).
    // *problem (when given) says in the user's language why a point was not saved.
    static CProjectFile::ESave Save(const QString& folder, CProjectFile::SSave request, const SPictures& pictures,
                                    QString* failedPath = nullptr, QString* problem = nullptr);

    // Completes or clears an interrupted save of the point, with the temporaries of its pictures;
    // false when a marked save could not be completed or a link stands at the folder's name.
    static bool Recover(const QString& folder);

private:
    static void RemovePictureLeftovers(const QString& folder);
};
