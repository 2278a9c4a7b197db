// The hand-over file (".lif") of the host export plug-in: a small XML text naming the host, the images
// the plug-in wrote into its import folder and, for a write-back ("FILTER"), the file the host waits
// for. Elements are found by name at any depth. Paths and file names (ImportPath, ExportPath,
// ExportImage, SourcePath, the images) are taken as their XML text stands; the other values are plain
// text with their character entities decoded and runs of white space folded into one blank (markup in
// them is kept as text, never laid out).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CHandOverFile
{
public:
    // Larger files are no hand-over of the plug-in and are not read.
    static constexpr qint64 kMaxBytes = 1 << 20;

    enum EFileState
    {
        eFileOk = 0,
        eFileMissing,    // no such file, or it cannot be opened
        eFileNotRegular, // a folder, device or the like
        eFileForeign,    // another user's file
        eFileTooLarge    // above kMaxBytes
    };

    struct SContent
    {
        QString strSourceApplication;
        // Bound of the accepted image element names ("Image0000" .. ImageCount - 1).
        int iImageCount = 33;
        QString strImportPath;
        QString strExportPath;
        QString strPluginType;
        QString strExportImage;
        // "NA" or no element: empty; any other text with "/" appended.
        QString strSourcePath;
        // The image elements' values in document order, and their paths (ImportPath + "/" + value as
        // the ImportPath stood when the element was read).
        QStringList listImageNames;
        QStringList listImages;
        // The parse ended at a token that is not well-formed XML; the values before it stay.
        bool bInvalidToken = false;
    };

    // Reads the file at path when it is the user's own regular file (links followed) of at most
    // kMaxBytes; bytes receive its content.
    static EFileState ReadFile(const QString& path, QByteArray* bytes);
    // Parses the file's bytes (the XML declaration's encoding is honoured).
    static SContent Parse(const QByteArray& bytes);
    // Removes the images that do not lie inside importFolder (the plug-in's import folder, whatever
    // ImportPath each image was listed under): an image under a relative ImportPath, an absolute name,
    // a ".." step, or a file whose real path (links followed) leaves the folder. Returns the removed
    // paths.
    static QStringList RemoveImagesOutsideImportPath(SContent* content, const QString& importFolder);
    // Whether a "FILTER" hand-over may have its result written back: ExportPath is the private
    // folder importFolder itself (the same folder, not a link to it) and ExportImage a plain file
    // name with an extension the result writer handles.
    static bool IsWriteBackAllowed(const SContent& content, const QString& importFolder);
    // Whether the file lies directly in folder, both with links followed (a link in the folder that
    // points out does not).
    static bool LiesInFolder(const QString& file, const QString& folder);
    // "Image%04d" with 0 <= index < count: the index, else -1.
    static int ImageIndex(const QString& elementName, int count);
};
