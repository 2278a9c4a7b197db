// Importing add-on packages: the family, marker and version checks with their boxes, the copies and
// the bookkeeping ini, and the faults the import guards against.
#include "../ui_mainwindow/mainwindow_support.h"
#include "addons_support.h"
#include "fresh_ini.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"

namespace addon_import_test
{
using namespace addons_support;

// One window for the suite, in a home of its own (a construction costs seconds under the sanitizers):
// an import changes its add-on folder, its list of imported packages and, in one test, the options'
// presets folder, which go back after each test.
class AddonImport : public AddonFixture
{
protected:
    static void SetUpTestSuite() { s_shared.Build(); }
    static void TearDownTestSuite() { s_shared.Release(); }
    void SetUp() override
    {
        AddonFixture::SetUp();
        // A fatal failure here leaves SetUp and skips the test body, so the next line never reads
        // the options of a null window.
        ASSERT_NE(Window(), nullptr);
        m_presetsFolder = PresetsFolder()->text();
    }
    void TearDown() override
    {
        QDir(Addons()).removeRecursively();
        // Deleting the files does not empty the manager's lists in memory. Left alone, a name from
        // one test would break the exact ImportedNames comparisons of the next.
        Window()->AddOns().ForgetImportsAndRemovals();
        PresetsFolder()->setText(m_presetsFolder);
        AddonFixture::TearDown();
    }
    static HDRMainWindow* Window() { return s_shared.Get(); }
    static QLineEdit* PresetsFolder()
    {
        // Hands out the live field of the shared options window, so text a test sets stays there
        // until TearDown writes back what SetUp stored.
        return Window()->m_pOptionsWindow->m_pPathLineEdit[HDROptionsWindow::ePathPresets];
    }
    // The shared window's data and add-on folders.
    static QString Data() { return Window()->m_sUserDataPath; }
    // Ends with a slash, as Data() must too: the tests append relative names such as
    // "xml/effects.xml" directly.
    static QString Addons() { return Data() + "Addons/"; }
    // Imports a package into the shared window with its output captured.
    static void Import(const QString& path)
    {
        ::testing::internal::CaptureStdout();
        Window()->AddOns().Import(path);
        ::testing::internal::GetCapturedStdout();
    }
    // A package folder with a description, two presets and two textures in their sub-folders.
    QString FullPackage(const Keys& keys, const QString& fileName = "fx.hvaddon")
    {
        // The contents are sized on purpose: 12 bytes here, 8 for each preset, 60 and 30 for the
        // textures. CopiesAndRecordsEveryFile compares these numbers with the recorded ones, so a
        // changed text or length must be changed there too.
        WriteFile(Source() + "/xml/effects.xml", "<operators/>");
        // Written before pre_a.ini, while the import's record is expected to list pre_a.ini first:
        // the order comes from the names, not from the order of writing.
        WriteFile(Source() + "/settings/pre_b.ini", "[a]\nb=1\n");
        WriteFile(Source() + "/settings/pre_a.ini", "[a]\nb=2\n");
        WriteFile(Source() + "/textures/2d_cubes.dat", QByteArray(60, 'c'));
        WriteFile(Source() + "/textures/an_tone01.dat", QByteArray(30, 't'));
        return MakePackage(Source(), fileName, keys);
    }
    QString m_presetsFolder;
    static CSharedWindow s_shared;
};
CSharedWindow AddonImport::s_shared;

TEST_F(AddonImport, FamilyMarkerAndVersionDecideTheBox)
{
    // One row of the table: the changes are laid over a valid set of keys, then the dropped ones
    // are erased. The single box must have this title and contain each of the texts.
    struct Case
    {
        const char* what;
        Keys changes;
        std::vector<QString> dropped;
        QString title;
        std::vector<QString> texts;
    };
    const QString incompatible = "Dieses Addon ist nicht kompatibel zu";
    // With both the family and the version wrong, the box must speak of incompatibility, so the
    // family is judged first. A newer package is refused with both versions named, the program's
    // build padded to five digits (02593) and the package's as written (2594). 1.16.0 counts as
    // newer than 1.15.2593 although its build is lower, so the minor number outranks the build.
    const Case cases[] = {
        {"no family", {}, {"family"}, "Warnung", {incompatible}},
        {"wrong marker", {{"hash", "12345"}}, {}, "Warnung", {incompatible}},
        {"wrong family", {{"family", "11"}}, {}, "Warnung", {incompatible}},
        {"both wrong", {{"family", "11"}, {"majorversion", "9"}}, {}, "Warnung", {incompatible}},
        {"no version keys", {}, {"majorversion", "minorversion", "buildversion"}, "Addon importiert", {"NEUSTART"}},
        {"this version", {}, {}, "Addon importiert", {"Das Addon wurde erfolgtreich importiert."}},
        {"next build", {{"buildversion", "2594"}}, {}, "Warnung", {" V1.15.2594\r\n\r\n", "V1.15.02593"}},
        {"next minor", {{"minorversion", "16"}, {"buildversion", "0"}}, {}, "Warnung", {" V1.16.0\r\n"}},
        {"description outside", {{"ppxml", "../../x.xml"}}, {}, "Warnung", {incompatible}},
        {"description in a folder", {{"ppxml", "sub/x.xml"}}, {}, "Warnung", {incompatible}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Keys keys = OwnKeys("Test");
        for (const auto& k : c.changes)
            keys[k.first] = k.second;
        for (const QString& d : c.dropped)
            keys.erase(d);
        // Two rows import successfully under the same file name. Without this, their copies would
        // still lie there when a later row expects none.
        QDir(Data() + "Addons").removeRecursively();
        m_boxes.clear();
        Import(MakePackage(Source(), "fx.hvaddon", keys));
        ASSERT_EQ(m_boxes.size(), 1);
        // Boxes are recorded as title|text. The second section call takes everything after the
        // first bar, so a bar inside the text would not cut it short.
        const QString title = m_boxes[0].section('|', 0, 0), text = m_boxes[0].section('|', 1);
        EXPECT_EQ(title, c.title);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << text.toStdString();
        // The expected title also decides about the files: a refused package may leave neither its
        // copy nor its ini behind.
        const bool imported = c.title == "Addon importiert";
        EXPECT_EQ(QFile::exists(Addons() + "fx.hvaddon"), imported);
        EXPECT_EQ(QFile::exists(Addons() + "fx.ini"), imported);
    }
    // Nothing was written outside the add-on folder.
    EXPECT_FALSE(QFile::exists(Data() + "x.xml"));
    // Two places are checked because "../../x.xml" ends in the data folder when resolved from
    // Addons/xml/, but one level above it when resolved from Addons/.
    EXPECT_FALSE(QFile::exists(Data() + "../x.xml"));
    // The list is not cleared between rows, so the two successful imports of fx.hvaddon must have
    // left a single entry.
    EXPECT_EQ(Window()->AddOns().ImportedNames(), QStringList{"fx.hvaddon"});
}

TEST_F(AddonImport, CopiesAndRecordsEveryFile)
{
    const QString package = FullPackage(OwnKeys("Test"));
    QString backslashed = package;
    // A path with Windows separators must import just as well, and the names recorded below still
    // use forward slashes.
    backslashed.replace('/', '\\');
    Import(backslashed);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith("Addon importiert|"));
    const CFreshIni ini(Addons() + "fx.ini");
    // The record's order is part of the check: the package, its description, the presets by name,
    // then the textures by name. The index tests in the loop rely on it.
    const QStringList names = {Addons() + "fx.hvaddon", Addons() + "xml/effects.xml", Addons() + "settings/pre_a.ini",
                               Addons() + "settings/pre_b.ini", Addons() + "textures/2d_cubes.dat",
                               Addons() + "textures/an_tone01.dat"};
    const qint64 sizes[] = {QFileInfo(package).size(), 12, 8, 8, 60, 30};
    ASSERT_EQ(ini->value("Amount").toInt(), names.size());
    for (int i = 0; i < names.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(ini->value(QString("name%1").arg(i)).toString(), names[i]);
        EXPECT_TRUE(QFile::exists(names[i]));
        EXPECT_EQ(ini->value(QString("size%1").arg(i)).toLongLong(), sizes[i]);
        // Only the package and the description (0 and 1) are marked for removal.
        EXPECT_EQ(ini->value(QString("remove%1").arg(i)).toBool(), i < 2);
        // False just for the two presets, entries 2 and 3; the package, the description and the
        // textures have their size checked.
        EXPECT_EQ(ini->value(QString("checksize%1").arg(i)).toBool(), i < 2 || i > 3);
    }

    // Again, with a changed texture: replaced, and the name once, at the end.
    WriteFile(Source() + "/textures/2d_cubes.dat", QByteArray(66, 'd'));
    // The import in between makes the order visible: the list goes from fx to fx, other, and
    // importing fx again must move it to the end instead of leaving it first or listing it twice.
    Import(MakePackage(Source(), "other.hvaddon", OwnKeys("Other")));
    Import(package);
    EXPECT_EQ(QFileInfo(Addons() + "textures/2d_cubes.dat").size(), 66);
    const CFreshIni again(Addons() + "fx.ini");
    EXPECT_EQ(again->value("size4").toLongLong(), 66);
    EXPECT_EQ(Window()->AddOns().ImportedNames(), (QStringList{"other.hvaddon", "fx.hvaddon"}));
}

TEST_F(AddonImport, WithoutFolderKeysTakesTheFilesBesideThePackage)
{
    Keys keys = OwnKeys("Flat");
    keys.erase("settings");
    keys.erase("textures");
    keys.erase("xml");
    WriteFile(Source() + "/p1.ini", "[x]\n");
    WriteFile(Source() + "/nat_fog01.dat", QByteArray(12, 'f'));
    // A preset one folder deeper, which must not be picked up: the search beside the package does
    // not descend.
    WriteFile(Source() + "/nested/p2.ini", "[x]\n");
    Import(MakePackage(Source(), "flat.hvaddon", keys));
    EXPECT_TRUE(QFile::exists(Addons() + "settings/p1.ini"));
    EXPECT_TRUE(QFile::exists(Addons() + "textures/nat_fog01.dat"));
    EXPECT_FALSE(QFile::exists(Addons() + "settings/p2.ini"));
}

TEST_F(AddonImport, NoMatchingFilesRecordsTwoEntriesAndMakesTheFolders)
{
    Keys keys = OwnKeys("Empty");
    keys["settings"] = "none";
    keys["textures"] = "none";
    Import(MakePackage(Source(), "empty.hvaddon", keys));
    const CFreshIni ini(Addons() + "empty.ini");
    // The package and its description are recorded even when no preset or texture is found, so 2
    // is the smallest amount here.
    EXPECT_EQ(ini->value("Amount").toInt(), 2);
    EXPECT_EQ(ini->value("name1").toString(), Addons() + "xml/effects.xml");
    EXPECT_EQ(ini->value("size1").toLongLong(), 0); // the description was missing: tried, recorded
    EXPECT_TRUE(QDir(Addons() + "settings").exists());
    EXPECT_TRUE(QDir(Addons() + "textures").exists());
}

TEST_F(AddonImport, APackageChosenFromTheAddonFolderKeepsItself)
{
    const QString package = FullPackage(OwnKeys("Test"));
    Import(package);
    // Source and target are the same file in the second import. A copy that first deleted or
    // emptied its target would destroy the package, so the bytes are kept for comparison.
    const QByteArray before = [&] { QFile f(Addons() + "fx.hvaddon"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    m_boxes.clear();
    Import(Addons() + "fx.hvaddon");
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith("Addon importiert|"));
    QFile f(Addons() + "fx.hvaddon");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    const CFreshIni ini(Addons() + "fx.ini");
    EXPECT_EQ(ini->value("name0").toString(), Addons() + "fx.hvaddon");
    EXPECT_EQ(ini->value("size0").toLongLong(), before.size());
}

TEST_F(AddonImport, TheCommandAsksForAPackage)
{
    // No answer is set yet, so the dialog counts as cancelled. The request is still recorded, as
    // title|start folder|filter.
    Window()->importAddonAct->trigger();
    ASSERT_EQ(m_fileRequests.size(), 1);
    EXPECT_TRUE(m_fileRequests[0].startsWith("Addon importieren|"));
    EXPECT_TRUE(m_fileRequests[0].endsWith("|Halvero Addon (*.hvaddon)"));
    EXPECT_TRUE(m_boxes.isEmpty()); // cancelled: nothing happens
    m_fileAnswer = FullPackage(OwnKeys("Chosen"));
    Window()->importAddonAct->trigger();
    EXPECT_EQ(Window()->AddOns().ImportedNames(), QStringList{"fx.hvaddon"});
    // The running window's table is not touched.
    EXPECT_FALSE(Window()->AddonIsValid(0));
}

TEST_F(AddonImport, TheDialogStartsInThePresetsFolderOfTheOptionsElseTheRememberedOne)
{
    const QString remembered = m_home.path() + "/remembered", presets = m_home.path() + "/presets";
    QDir().mkpath(remembered);
    QDir().mkpath(presets);
    // Given a file path, this remembers the folder alone: the checks below expect it without
    // "shot.hdr".
    Window()->pathToFolderSettings(remembered + "/shot.hdr", "lastDialogPath", true);
    Window()->importAddonAct->trigger();
    // Set only after the first request, so that one run shows the remembered folder and the next
    // shows the options' folder taking precedence.
    Window()->m_pOptionsWindow->m_pPathLineEdit[HDROptionsWindow::ePathPresets]->setText(presets);
    m_fileAnswer = FullPackage(OwnKeys("Chosen"));
    Window()->importAddonAct->trigger();
    ASSERT_EQ(m_fileRequests.size(), 2);
    EXPECT_EQ(m_fileRequests[0].section('|', 1, 1), remembered);
    EXPECT_EQ(m_fileRequests[1].section('|', 1, 1), presets);
    // The package's folder is not remembered.
    EXPECT_EQ(Window()->pathfromFolderSettings("lastDialogPath"), remembered);
    EXPECT_EQ(Window()->AddOns().ImportedNames(), QStringList{"fx.hvaddon"});
}
} // namespace addon_import_test
