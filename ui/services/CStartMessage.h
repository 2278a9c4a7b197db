// A start message: the paths a later start of the program hands to the running one (and the first
// start's own arguments), NUL-separated, optionally after the prefix "-rawdevelopment ". Parse reads
// it into a request without opening anything (a path of no image kind is looked at with stat); Run
// carries the request out through the editor's narrow target and the document, and restores the
// document's switches it set for the message.
#pragma once

#include <QString>
#include <QStringList>

class CDocument;

struct SStartRequest
{
    enum class EOpen
    {
        Nothing,  // no path to open (an empty message, or no path of a kind that opens)
        Project,  // a project file as the only path
        HandOver, // the host plug-in's hand-over file as the only path
        Image,    // one image
        Images    // a bracket of several images
    };
    EOpen eOpen = EOpen::Nothing;
    // The message's paths as they came.
    QStringList listPaths;
    // What opens, in the message's order: the project or hand-over file, or the images (each with '/'
    // for '\'). A folder, device, FIFO or socket is among the images, for the load's check to refuse
    // in the user's sight.
    QStringList listOpen;
    // The paths that are neither an image (nor a folder or device) nor the only project or hand-over
    // path; they stay closed.
    QStringList listNotOpened;
    // The message asked for RAW development ("-rawdevelopment ").
    bool bRawPrefix = false;
    // The option "develop RAW files on import", as it was when the message came.
    bool bDevelopOnImport = true;
    // The loads of the message develop RAW files (the prefix or the option).
    bool bRawDevelopmentOnLoad = true;
    // One image of the host plug-in's own formats (.ppm, .pfm).
    bool bFromPlugin = false;

    bool operator==(const SStartRequest& o) const
    {
        return eOpen == o.eOpen && listPaths == o.listPaths && listOpen == o.listOpen &&
               listNotOpened == o.listNotOpened && bRawPrefix == o.bRawPrefix &&
               bDevelopOnImport == o.bDevelopOnImport && bRawDevelopmentOnLoad == o.bRawDevelopmentOnLoad &&
               bFromPlugin == o.bFromPlugin;
    }
};

// What a start message asks of the editor. Each open brings the editor to the front first.
class IStartMessageTarget
{
public:
    virtual ~IStartMessageTarget() = default;
    // The RAW window's group switches around a load without development: remembered, all turned off,
    // and back as remembered.
    virtual void RememberRawGroups() = 0;
    virtual void DisableRawGroups() = 0;
    virtual void RecoverRawGroups() = 0;
    virtual void OpenProject(const QString& path) = 0;
    virtual void OpenHandOver(const QString& path) = 0;
    virtual void OpenImage(const QString& path, bool fromPlugin) = 0;
    virtual void OpenImages(const QStringList& paths) = 0;
};

namespace StartMessage
{
// The paths of a message in order, without the "-rawdevelopment " prefix; *rawDevelopment tells
// whether it was there.
QStringList Split(const QString& message, bool* rawDevelopment = nullptr);
// The extensions image paths are recognised by, lower case.
const QStringList& ImageExtensions();
// What the message asks for, with the option "develop RAW files on import" as it is now.
SStartRequest Parse(const QString& message, bool developOnImport);
// Carries the request out. The document's save question and RAW development on load are set for the
// message's time (a project opened by the message asks before it is left) and restored afterwards.
void Run(const SStartRequest& request, CDocument& document, IStartMessageTarget& target);
} // namespace StartMessage
