// Start messages without a main window: what a message asks for (a table of messages and their
// requests), and the order in which a request reaches the editor and the document.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "document/CDocument.h"
#include "services/CStartMessage.h"

namespace
{
// Checks the two halves of handling a start message. StartMessage::Parse turns the text into an
// SStartRequest, which the first two tests compare with tables of expected fields.
// StartMessage::Run then carries a request out on a document and a target; here the target only
// records its calls, together with the document's switches at that moment. The last test compares
// these records and checks that the switches are back afterwards.
const QChar kNul(0);

// A message is its paths with a NUL between them, a character no file name can hold. A single path
// gets no separator, so it equals the plain text of that path.
QString Joined(const QStringList& paths)
{
    return paths.join(kNul);
}

TEST(StartMessage, ParsesEachKindOfMessage)
{
    using EOpen = SStartRequest::EOpen;
    // The message and developOnImport are the input; the fields after them are what Parse must
    // return.
    struct SCase
    {
        const char* name;
        QString message;
        bool developOnImport;
        EOpen open;
        // Expected with forward slashes: a\1.CR2 in the message becomes a/1.CR2 here, on this
        // platform too.
        QStringList opened;
        QStringList notOpened;
        bool rawPrefix;
        // True if the import option is on or the message has the prefix; the option itself is
        // returned unchanged in bDevelopOnImport.
        bool developOnLoad;
        bool fromPlugin;
    };
    // The kind follows from the paths left after sorting out. Of a\1.CR2, /n.txt and /2.tif two
    // remain, which makes Images; a project beside one picture leaves one, which makes Image.
    // These paths need not exist, as their endings decide.
    const SCase cases[] = {
        {"empty", QString(), true, EOpen::Nothing, {}, {}, false, true, false},
        {"a project",
         QStringLiteral("C:\\w\\a.lumivexProject"),
         true,
         EOpen::Project,
         {QStringLiteral("C:/w/a.lumivexProject")},
         {},
         false,
         true,
         false},
        // A project among other paths is no project, and no image either.
        {"a project and an image",
         Joined({QStringLiteral("/a.lumivexProject"), QStringLiteral("/b.jpg")}),
         true,
         EOpen::Image,
         {QStringLiteral("/b.jpg")},
         {QStringLiteral("/a.lumivexProject")},
         false,
         true,
         false},
        {"a hand-over file",
         QStringLiteral("/import/x.lif"),
         false,
         EOpen::HandOver,
         {QStringLiteral("/import/x.lif")},
         {},
         false,
         false,
         false},
        {"a plug-in picture",
         QStringLiteral("/tmp/Layer.PPM"),
         true,
         EOpen::Image,
         {QStringLiteral("/tmp/Layer.PPM")},
         {},
         false,
         true,
         true},
        {"a bracket with a stray file",
         Joined({QStringLiteral("a\\1.CR2"), QStringLiteral("/n.txt"), QStringLiteral("/2.tif")}),
         false,
         EOpen::Images,
         {QStringLiteral("a/1.CR2"), QStringLiteral("/2.tif")},
         {QStringLiteral("/n.txt")},
         false,
         false,
         false},
        // The prefix asks for RAW development whatever the import option says.
        {"RAW development asked for",
         QStringLiteral("-rawdevelopment /r.nef"),
         false,
         EOpen::Image,
         {QStringLiteral("/r.nef")},
         {},
         true,
         true,
         false},
        {"nothing that opens",
         Joined({QStringLiteral("/a.doc"), QStringLiteral("/b")}),
         true,
         EOpen::Nothing,
         {},
         {QStringLiteral("/a.doc"), QStringLiteral("/b")},
         false,
         true,
         false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SStartRequest r = StartMessage::Parse(c.message, c.developOnImport);
        EXPECT_EQ(r.eOpen, c.open);
        EXPECT_EQ(r.listOpen, c.opened);
        EXPECT_EQ(r.listNotOpened, c.notOpened);
        EXPECT_EQ(r.bRawPrefix, c.rawPrefix);
        EXPECT_EQ(r.bDevelopOnImport, c.developOnImport);
        EXPECT_EQ(r.bRawDevelopmentOnLoad, c.developOnLoad);
        EXPECT_EQ(r.bFromPlugin, c.fromPlugin);
        // listPaths keeps the paths that are not opened as well. Comparing with Split also shows
        // that both treat the prefix in the same way.
        EXPECT_EQ(r.listPaths, StartMessage::Split(c.message));
    }
}

// A folder or a FIFO named in a message is not passed over: it goes to the load's check, which tells
// the user (it is looked at with stat, never opened). A missing path of no image kind stays closed.
TEST(StartMessage, AFolderOrAFifoGoesToTheLoadsCheck)
{
    using EOpen = SStartRequest::EOpen;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Fotos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Nothing ever writes to this FIFO, so code that opened it for reading in the usual blocking
    // way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Never created. Like the folder and the FIFO it has no file ending, so only what is on disk
    // tells the three apart.
    const QString missing = dir.filePath(QStringLiteral("gone"));
    struct SCase
    {
        const char* name;
        QStringList paths;
        EOpen open;
        QStringList opened;
        QStringList notOpened;
    };
    // The FIFO keeps its place between the two pictures. In the last row one of two paths is left
    // over, so the kind is Image and not Images.
    const SCase cases[] = {
        {"a folder alone", {folder}, EOpen::Image, {folder}, {}},
        {"a FIFO in a bracket",
         {QStringLiteral("/a.jpg"), fifo, QStringLiteral("/b.jpg")},
         EOpen::Images,
         {QStringLiteral("/a.jpg"), fifo, QStringLiteral("/b.jpg")},
         {}},
        {"a missing name beside a folder", {missing, folder}, EOpen::Image, {folder}, {missing}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SStartRequest r = StartMessage::Parse(Joined(c.paths), true);
        EXPECT_EQ(r.eOpen, c.open);
        EXPECT_EQ(r.listOpen, c.opened);
        EXPECT_EQ(r.listNotOpened, c.notOpened);
    }
}

// Notes every step with the document's switches as the step sees them.
class CRecordingTarget final : public IStartMessageTarget
{
public:
    // Keeps a reference, so the document must outlive the target.
    explicit CRecordingTarget(const CDocument& document) : m_document(document) {}
    // The three group calls are noted by name alone; only the opening calls go through Note and
    // carry the switches.
    void RememberRawGroups() override { m_steps << QStringLiteral("remember"); }
    void DisableRawGroups() override { m_steps << QStringLiteral("disable"); }
    void RecoverRawGroups() override { m_steps << QStringLiteral("recover"); }
    void OpenProject(const QString& path) override { Note(QStringLiteral("project ") + path); }
    void OpenHandOver(const QString& path) override { Note(QStringLiteral("hand-over ") + path); }
    void OpenImage(const QString& path, bool fromPlugin) override
    {
        Note(QStringLiteral("image ") + path + (fromPlugin ? QStringLiteral(" plug-in") : QString()));
    }
    void OpenImages(const QStringList& paths) override
    {
        Note(QStringLiteral("images ") + paths.join(QLatin1Char(',')));
    }

    QStringList m_steps;

private:
    // Reads the switches at the moment of the call, so a value that Run sets only for the load
    // becomes visible. A project opened with both on gives "project /p.lumivexProject ask=1
    // raw=1". The arg calls apply to the suffix alone, so a percent sign in a path stays as it is.
    void Note(const QString& step)
    {
        m_steps << step + QStringLiteral(" ask=%1 raw=%2")
                              .arg(m_document.AsksForSave())
                              .arg(m_document.RawDevelopmentOnLoad());
    }
    const CDocument& m_document;
};

TEST(StartMessage, RunsTheRequestAndRestoresTheDocumentsSwitches)
{
    struct SCase
    {
        const char* name;
        QString message;
        bool developOnImport;
        QStringList steps;
    };
    // The order of the steps is compared exactly. With development off, a single image recovers
    // the groups once, after the load; a bracket or a hand-over file recovers them before the load
    // and again after it. With the import option on no group call is made, and with the prefix the
    // groups are remembered but neither disabled nor recovered.
    const SCase cases[] = {
        {"a project asks before it replaces unsaved work",
         QStringLiteral("/p.lumivexProject"),
         true,
         {QStringLiteral("project /p.lumivexProject ask=1 raw=1")}},
        // Without the import option the RAW window's groups are off for the load and back afterwards.
        {"one image without development",
         QStringLiteral("/a.jpg"),
         false,
         {QStringLiteral("remember"), QStringLiteral("disable"), QStringLiteral("image /a.jpg ask=0 raw=0"),
          QStringLiteral("recover")}},
        {"a bracket without development",
         Joined({QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg")}),
         false,
         {QStringLiteral("remember"), QStringLiteral("disable"), QStringLiteral("recover"),
          QStringLiteral("images /a.jpg,/b.jpg ask=0 raw=0"), QStringLiteral("recover")}},
        // Asked-for development keeps the groups as the user has them.
        {"RAW development asked for",
         QStringLiteral("-rawdevelopment /r.nef"),
         false,
         {QStringLiteral("remember"), QStringLiteral("image /r.nef ask=0 raw=1")}},
        {"a hand-over file",
         QStringLiteral("/i/x.lif"),
         false,
         {QStringLiteral("remember"), QStringLiteral("disable"), QStringLiteral("recover"),
          QStringLiteral("hand-over /i/x.lif ask=0 raw=0"), QStringLiteral("recover")}},
        {"a plug-in picture with the option on",
         QStringLiteral("/l.pfm"),
         true,
         {QStringLiteral("image /l.pfm plug-in ask=0 raw=1")}},
    };
    // One document serves all rows, so each row sets both switches itself before it runs.
    CDocument document;
    const bool askBefore = document.AsksForSave();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Off beforehand, so the ask=1 of the project row can only come from Run, and the check
        // after the run shows that it was taken back.
        document.SetAskForSave(false);
        // A value other than the message's: the message's own is set for its time only.
        document.SetRawDevelopmentOnLoad(c.developOnImport);
        // A new target for each row, so the list of steps starts empty.
        CRecordingTarget target(document);
        ::testing::internal::CaptureStdout();
        // What the run prints is captured and dropped. The capture must end before the next row,
        // because gtest allows only one at a time.
        StartMessage::Run(StartMessage::Parse(c.message, c.developOnImport), document, target);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(target.m_steps, c.steps);
        EXPECT_FALSE(document.AsksForSave());
        // The prefix row tests this most: the document starts with false, the load sees raw=1, and
        // false must be back here.
        EXPECT_EQ(document.RawDevelopmentOnLoad(), c.developOnImport);
    }
    document.SetAskForSave(askBefore);
}
} // namespace
