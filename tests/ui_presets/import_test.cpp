// Import of preset files with their admission codes and the report; export of the selected preset.
#include "presets_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include "settings/ShownNames.h"

namespace
{
// Drives preset import and export through the dock, with real INI files in a temporary folder and
// scripted answers to the dialogs. Candidate writes a file from a key map that Keys fills with
// values the import accepts, ChooseFiles decides what the next file dialog returns, and the tests
// then press the dock's buttons. The outcome is read from the tiles, the message boxes, the
// recorded dialog requests and the files on disk. ChooseFiles has to run before the click it
// serves, and an answer stays in force until another is set.
class Import : public PresetsFixture
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test writes candidates
    // when the temporary folder could not be made.
    void SetUp() override
    {
        PresetsFixture::SetUp();
        ASSERT_TRUE(m_outside.isValid());
    }
    // A candidate file: the five identity keys as given (an empty value leaves the key out) and one
    // operator unless told otherwise.
    QString Candidate(const QString& name, const QMap<QString, QVariant>& values, bool withOperator = true)
    {
        // The name may hold a subfolder, as in "pp_va_x/addon.ini", hence the mkpath. QSettings
        // merges into a file that already exists, so reusing a name within one test keeps the keys
        // written earlier.
        const QString path = m_outside.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.value().isValid())
                settings.setValue(it.key(), it.value());
        if (withOperator)
            settings.setValue(QStringLiteral("Operator_000000/Kernel"), QStringLiteral("Contrast"));
        // Writes the keys to disk now, so that the dock reads a complete file from the returned
        // path.
        settings.sync();
        return path;
    }
    // The defaults describe a file that is admitted with code 0. Each case changes one or a few of
    // them, so the code it gets can be traced to that change.
    static QMap<QString, QVariant> Keys(QVariant family = 12, QVariant major = 1, QVariant minor = 15,
                                        QVariant build = 2593)
    {
        return {{QStringLiteral("TimeStamp"), 777},          {QStringLiteral("DisplayName"), QStringLiteral("Neu")},
                {QStringLiteral("Category"), QStringLiteral("user")}, {QStringLiteral("VersionFamily"), family},
                {QStringLiteral("VersionMajor"), major},     {QStringLiteral("VersionMinor"), minor},
                {QStringLiteral("VersionBuild"), build}};
    }
    // An empty list stands for a cancelled dialog. The list is captured by value and may be a
    // temporary of the caller.
    void ChooseFiles(const QStringList& files)
    {
        CDialogAnswerer::SetFileAnswerer(
            [this, files](const CDialogAnswerer::SFileDialogRequest& request)
            {
                // One entry per dialog, its four parts joined by bars. Entries pile up over the
                // whole test, so an empty list proves that no dialog was opened.
                m_requests << request.sCaption + QLatin1Char('|') + request.sFolder + QLatin1Char('|') +
                                  request.sFilter + QLatin1Char('|') + request.sSelectedFilter;
                return files;
            });
    }

    QTemporaryDir m_outside;
    QStringList m_requests;
};

TEST_F(Import, AdmissionCodes)
{
    Factory(QStringLiteral("a"), QStringLiteral("Factory"), QStringLiteral("natural"), 1234);
    Build();
    // Both helpers take the map by value and return the changed copy, which lets calls be nested
    // as the twin case does.
    auto without = [](QMap<QString, QVariant> keys, const QString& key)
    {
        keys.remove(key);
        return keys;
    };
    auto with = [](QMap<QString, QVariant> keys, const QString& key, const QVariant& value)
    {
        keys.insert(key, value);
        return keys;
    };
    struct Case
    {
        const char* name;
        QMap<QString, QVariant> keys;
        int code;
    };
    // Expected codes: 0 admitted, 1 to 3 a missing TimeStamp, DisplayName or Category, 4 version,
    // 5 already present, 6 add-on folder. Some rows fix precedence: a wrong family beats a missing
    // Category, which beats the add-on folder. The overlap row fits one weighted number with
    // 100000 builds to a minor: 14 * 100000 + 102594 = 1502594, one above 15 * 100000 + 2593 =
    // 1502593. Without VersionBuild even family 11 passes. A twin needs stamp, name and category
    // all equal; another name alone gives 0.
    const QList<Case> cases = {
        {"newer.ini", Keys(12, 1, 15, 2594), 4},
        {"own.ini", Keys(), 0},
        {"older.ini", Keys(12, 1, 14, 99999), 0},
        {"overlap.ini", Keys(12, 1, 14, 102594), 4},
        {"family.ini", Keys(11), 4},
        {"family_nocat.ini", without(Keys(11), QStringLiteral("Category")), 4},
        {"noversionkey.ini", without(Keys(11, 9, 99, 99999), QStringLiteral("VersionBuild")), 0},
        {"nostamp.ini", without(Keys(), QStringLiteral("TimeStamp")), 1},
        {"noname.ini", without(Keys(), QStringLiteral("DisplayName")), 2},
        {"nocat.ini", without(Keys(), QStringLiteral("Category")), 3},
        {"pp_va_x/addon.ini", Keys(), 6},
        {"pp_va_y/faulty.ini", without(Keys(), QStringLiteral("Category")), 3},
        {"twin.ini",
         with(with(with(Keys(), QStringLiteral("TimeStamp"), 1234), QStringLiteral("DisplayName"),
                   QStringLiteral("Factory")),
              QStringLiteral("Category"), QStringLiteral("natural")),
         5},
        {"nottwin.ini",
         with(with(Keys(), QStringLiteral("TimeStamp"), 1234), QStringLiteral("DisplayName"), QStringLiteral("Other")),
         0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_dock->CheckSettingsImportable(Candidate(QLatin1String(c.name), c.keys)), c.code) << c.name;
    // A file that does not exist lacks all the keys, yet the result is 3 and not 1: with several
    // keys missing, the Category code is the one reported.
    EXPECT_EQ(m_dock->CheckSettingsImportable(m_outside.path() + QStringLiteral("/missing.ini")), 3);
}

TEST_F(Import, OneFileTwiceThenTheReportInItsOrder)
{
    Factory(QStringLiteral("a"), QStringLiteral("Factory"), QStringLiteral("natural"));
    Build();
    Show();
    m_host->m_sDialogFolder = QStringLiteral("/start");
    const QString good = Candidate(QStringLiteral("good.ini"), Keys());
    // The path is handed over with backslashes, and the report must still cut it down to the bare
    // name newer.ini.
    QString backslashed = Candidate(QStringLiteral("sub/newer.ini"), Keys(12, 1, 15, 2594));
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString addon = Candidate(QStringLiteral("pp_va_z/a.ini"), Keys());
    // The first good.ini is imported and becomes a preset of the gallery, so the second finds its
    // own twin and lands in the list of presets already there. The same file therefore shows up in
    // two lists of one report.
    ChooseFiles({good, good, backslashed, addon});
    m_dock->importButtonClicked();

    EXPECT_EQ(m_requests, QStringList{QStringLiteral("Presets importieren|/start|ini (*.ini)|ini (*.ini)")});
    ASSERT_EQ(m_dock->m_vPresetGroupBoxes.size(), 2);
    EXPECT_EQ(Tile(1)->m_pPostProcessing->m_sSettingsPath, UserFile(0));
    EXPECT_EQ(Tile(1)->m_pPostProcessing->m_uiTimeStamp, 777u) << "an unused stamp is kept";
    // The imported tile is the highlighted one after the import.
    EXPECT_EQ(Highlighted(), QList<int>{1});
    EXPECT_EQ(m_host->m_counts.value(QStringLiteral("m_iPresetsImported")), 1);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes.first(),
              QStringLiteral("Preset Import Messagetitle: "
                             "<font color=\"#5fbf5f\">Importierte Presets:<br/> - good.ini</font><br/><br/>"
                             "<font color=\"#bf5f5f\">Bereits vorhandene Presets:<br/> - good.ini</font><br/><br/>"
                             "<font color=\"#bf5f5f\">Inkompatible Presets:<br/> - newer.ini</font><br/><br/>"
                             "<font color=\"#bf5f5f\">Zu Addons gehörende Presets:<br/> - a.ini</font>"));

    // Failures only: no imported list, no leading separator.
    m_boxes.clear();
    // The empty map leaves out the identity keys but Candidate still adds an operator, so the
    // missing keys alone make this file faulty.
    ChooseFiles({Candidate(QStringLiteral("bad.ini"), {})});
    m_dock->importButtonClicked();
    EXPECT_EQ(m_boxes, QStringList{QStringLiteral(
                           "Preset Import Messagetitle: <font color=\"#bf5f5f\">Fehlerhafte Presets:<br/> - bad.ini</font>")});
    // Cancelled: nothing.
    m_boxes.clear();
    ChooseFiles({});
    m_dock->importButtonClicked();
    EXPECT_TRUE(m_boxes.isEmpty());
}

// Files without an operator the catalogue runs are not imported; the report and the message line
// say so, naming the file.
TEST_F(Import, NoOperatorsNoImport)
{
    Factory(QStringLiteral("a"), QStringLiteral("Factory"), QStringLiteral("natural"));
    Build();
    Show();
    const QString keysOnly = Candidate(QStringLiteral("keys-only.ini"), Keys(), false);
    const QString unknown = Candidate(QStringLiteral("unknown.ini"), Keys(), false);
    {
        // Reopens the file Candidate wrote and adds an operator section with a kernel name the
        // catalogue does not have. The block ends the QSettings object, which flushes the file
        // before the import reads it.
        QSettings settings(unknown, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Operator_000000/Kernel"), QStringLiteral("NoSuchEffect"));
    }
    const QString garbage = m_outside.path() + QStringLiteral("/garbage.ini");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the bytes contain zeros: without it QByteArray would stop at
        // the first one, after four bytes. The 21 counts the two written zeros at the end but not
        // the literal's own terminator.
        f.write(QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0\x01garbage\0\0", 21));
    }
    CHeadlessHostServices& host = m_catalogue;
    // Drops what Build and Show may have posted, so the lines collected below come from the import
    // alone.
    host.Clear();
    ChooseFiles({keysOnly, unknown, garbage});
    m_dock->importButtonClicked();
    EXPECT_EQ(m_dock->m_vPresetGroupBoxes.size(), 1) << "the factory preset only";
    EXPECT_FALSE(QFile::exists(UserFile(0)));
    ASSERT_EQ(m_boxes.size(), 1);
    // These entries give the reason and the full path, unlike the bare file name listed for a file
    // with missing keys.
    EXPECT_EQ(m_boxes.first(),
              QStringLiteral("Preset Import Messagetitle: <font color=\"#bf5f5f\">Fehlerhafte Presets:") +
                  QStringLiteral("<br/> - Keine Nachbearbeitungsoperatoren in ") + keysOnly +
                  QStringLiteral("<br/> - Keine Nachbearbeitungsoperatoren in ") + unknown +
                  QStringLiteral("<br/> - Keine Nachbearbeitungsoperatoren in ") + garbage +
                  QStringLiteral("</font>"));
    QStringList lines;
    for (const SProgressPost& p : host.Posts())
        if (p.eKind == SProgressPost::Message && p.iLevel == 2)
            lines << p.strText;
    EXPECT_EQ(lines, (QStringList{CPostProcessing::NoOperatorsText(keysOnly),
                                  CPostProcessing::NoOperatorsText(unknown),
                                  CPostProcessing::NoOperatorsText(garbage)}));
}

TEST_F(Import, ExportedUserPresetIsPresentFactoryPresetComesBackAsUser)
{
    // The factory preset carries an operator: its exported copy is a preset that imports.
    Factory(QStringLiteral("a"), QStringLiteral("Abend"), QStringLiteral("natural"), 1234, {QStringLiteral("Contrast")});
    User(0, QStringLiteral("Mine"), 5000);
    Build();
    Show();
    // Nothing selected: no dialog.
    ChooseFiles({m_outside.path() + QStringLiteral("/never.ini")});
    m_dock->exportButtonClicked();
    EXPECT_TRUE(m_requests.isEmpty());

    m_host->m_sDialogFolder = QStringLiteral("/start");
    const QString userCopy = m_outside.path() + QStringLiteral("/user.ini");
    const QString factoryCopy = m_outside.path() + QStringLiteral("/factory.ini");
    // The user tile is exported first and the factory tile second, which fixes the order of the
    // two requests compared below.
    for (const auto& [tile, target] : {std::make_pair(1, userCopy), std::make_pair(0, factoryCopy)})
    {
        ClickLabel(Tile(tile));
        ChooseFiles({target});
        m_dock->exportButtonClicked();
    }
    // The proposed file name is the category, a space and the display name: "user Mine" and
    // "natural Abend".
    EXPECT_EQ(m_requests, (QStringList{QStringLiteral("Preset exportieren|/start/user Mine|ini (*.ini)|ini (*.ini)"),
                                       QStringLiteral("Preset exportieren|/start/natural Abend|ini (*.ini)|ini (*.ini)")}));
    EXPECT_EQ(m_host->m_counts.value(QStringLiteral("m_iPresetsExported")), 2);
    QSettings exported(factoryCopy, QSettings::IniFormat);
    // The export writes the category as user even for a factory preset. This is why the copy
    // differs from its source, which is "natural", and can be imported.
    EXPECT_EQ(exported.value(QStringLiteral("Category")).toString(), QStringLiteral("user"));
    EXPECT_EQ(exported.value(QStringLiteral("VersionBuild")).toInt(), 2593);

    // The user copy matches the preset still in the gallery in stamp, name and category, hence 5.
    // The factory copy shares stamp and name with its source but not the category, hence 0.
    EXPECT_EQ(m_dock->CheckSettingsImportable(userCopy), 5);
    EXPECT_EQ(m_dock->CheckSettingsImportable(factoryCopy), 0);
    ChooseFiles({userCopy, factoryCopy});
    m_dock->importButtonClicked();
    // Two tiles before, and only the factory copy is added: 2 + 1 = 3.
    EXPECT_EQ(m_dock->m_vPresetGroupBoxes.size(), 3);
    EXPECT_EQ(Tile(2)->m_pPostProcessing->m_sDisplayName, QStringLiteral("Abend"));
    EXPECT_TRUE(Tile(2)->m_bUserPreset);
}

// The export dialog does not ask whether to replace a file; the dock asks about the file that stands
// at the name once the dialog has closed, and replaces that very file only. A file that comes as the
// dialog closes or after the user's "Ja" is asked about; a link or a FIFO that takes the confirmed
// file's place is never written through, and the user is told.
TEST_F(Import, ExportReplacesOnlyTheFileTheUserWasAskedAbout)
{
    Factory(QStringLiteral("a"), QStringLiteral("Abend"), QStringLiteral("natural"), 1234, {QStringLiteral("Contrast")});
    User(0, QStringLiteral("Mine"), 5000);
    Build();
    Show();
    ClickLabel(Tile(1));
    const QString target = m_outside.path() + QStringLiteral("/export.ini");
    const QString moved = m_outside.path() + QStringLiteral("/moved.ini");
    // The POSIX calls below take the name as bytes in the file system's encoding, not as a
    // QString.
    const QByteArray name = QFile::encodeName(target);
    const QByteArray mine("the user's old file"), other("another program's file");
    const auto write = [](const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    const auto read = [](const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Puts a different file at the name in one step. The POSIX rename replaces an existing target,
    // whereas QFile::rename refuses to, and the new file has its own identity even when the user's
    // file stood there before.
    const auto put = [&]
    {
        const QString side = m_outside.path() + QStringLiteral("/side");
        write(side, other);
        ::rename(QFile::encodeName(side).constData(), name.constData());
    };
    const QString question = QStringLiteral("Datei ersetzen?: Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?")
                                 .arg(QDir::toNativeSeparators(target));
    const auto told = [&](const char* reason)
    {
        return QStringLiteral("Warnung: %1 wird nicht geschrieben: %2")
            .arg(ShownNames::Path(target), QString::fromUtf8(reason));
    };
    const struct
    {
        const char* what;
        bool standsBefore;            // the user's file stood at the name in the dialog
        bool asTheDialogCloses;       // else as the first question is answered
        std::function<void()> arrive; // what takes the name
        QStringList answers;
        QStringList boxes;
        // Empty also for the link and the FIFO rows, whose outcome is checked by kind of file
        // before this field is looked at.
        QByteArray kept; // the file at the name afterwards; empty: the preset
    } cases[] = {
        {"a file as the dialog closes, Nein", false, true, put, {"Nein"}, {question}, other},
        {"a file as the dialog closes, Ja", false, true, put, {"Ja"}, {question}, {}},
        {"another file after Ja, Nein", true, false, put, {"Ja", "Nein"}, {question, question}, other},
        {"another file after Ja, Ja", true, false, put, {"Ja", "Ja"}, {question, question}, {}},
        {"a link to the confirmed file after Ja", true, false,
         [&] {
             // The confirmed file lives on as moved.ini and the link leads to it by a relative
             // name. Writing through the link would change the very file the user agreed to
             // replace, so its old bytes prove that this did not happen.
             QFile::rename(target, moved);
             ::symlink("moved.ini", name.constData());
         },
         {"Ja"}, {question, told("ein symbolischer Verweis, keine gewöhnliche Datei")}, {}},
        {"a FIFO after Ja", true, false,
         [&] {
             // mkfifo fails when the name is taken, so the file has to go first.
             QFile::remove(target);
             ::mkfifo(name.constData(), 0600);
         },
         {"Ja"}, {question, told("eine Pipe (FIFO), keine gewöhnliche Datei")}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes what the previous case left, be it a file, a link or a FIFO. Removing a link
        // leaves its target alone, so moved.ini is deleted separately.
        QFile::remove(target);
        QFile::remove(moved);
        if (c.standsBefore)
            write(target, mine);
        m_boxes.clear();
        // A copy, since each box takes its answer off the front of the list.
        QStringList answers = c.answers;
        bool arrived = false;
        m_boxAnswer = [&](QMessageBox* box)
        {
            // Once the list is used up the answer is "Nein", so an unexpected question is declined
            // and then shows up in the comparison of the boxes.
            const QString caption = answers.isEmpty() ? QStringLiteral("Nein") : answers.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
            // Runs after the click and only once: the answer was given for the old file, and the
            // name changes hands before the dock can act on it. In the rows with two questions,
            // the second box must leave the name as it is.
            if (!c.asTheDialogCloses && !arrived)
            {
                arrived = true;
                c.arrive();
            }
            return 0;
        };
        CDialogAnswerer::SetFileAnswerer(
            [&](const CDialogAnswerer::SFileDialogRequest&)
            {
                // The name is taken before the path is returned, so the file was not there while
                // the dialog was open and the dock meets it only afterwards.
                if (c.asTheDialogCloses)
                {
                    arrived = true;
                    c.arrive();
                }
                return QStringList{target};
            });
        m_dock->exportButtonClicked();
        // The handler refers to locals of this loop pass, so it must not outlive it.
        m_boxAnswer = nullptr;
        EXPECT_TRUE(arrived);
        EXPECT_EQ(m_boxes, c.boxes);
        const QFileInfo at(target);
        // Links are tested first because isFile follows them: a link to moved.ini would otherwise
        // count as a regular file.
        if (at.isSymLink())
        {
            EXPECT_EQ(read(moved), mine) << "not written through the link";
        }
        else if (!at.isFile())
        {
            // Only its presence is checked. Opening a FIFO for reading would block with no writer
            // at the other end.
            EXPECT_TRUE(at.exists()) << "the FIFO stays";
        }
        else if (c.kept.isEmpty())
        {
            // An empty kept means the export took the name, so the file must read as the selected
            // preset.
            EXPECT_EQ(QSettings(target, QSettings::IniFormat).value(QStringLiteral("DisplayName")).toString(),
                      QStringLiteral("Mine"));
        }
        else
        {
            EXPECT_EQ(read(target), c.kept);
        }
        // Nothing of the export is left beside it.
        EXPECT_TRUE(QDir(m_outside.path()).entryList({QStringLiteral(".*part*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
    QFile::remove(target);
}
} // namespace
