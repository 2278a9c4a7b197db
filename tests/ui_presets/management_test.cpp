// User preset files: numbering, copies, deletion, order; the gallery's project keys.
#include "presets_fixture.h"
#include "fresh_ini.h"

#include <QCryptographicHash>
#include <QScrollBar>

namespace
{
// Compares the files on disk with what the dock holds in memory. The tests write preset files,
// call Build(), then drive the dock's own methods and read the folder back through Content() and
// UserFiles().
class Management : public PresetsFixture
{
protected:
    // A file that can't be opened gives an empty array, the same as an empty file. A byte
    // comparison against content read earlier therefore also fails when the file has been removed.
    QByteArray Content(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList UserFiles() const
    {
        // The wildcard takes in names without a number, such as lumivexpp_vu_abc.ini. The result
        // holds bare names in name order, so callers put UserFolder() in front.
        return QDir(UserFolder()).entryList({QStringLiteral("lumivexpp_vu_*.ini")}, QDir::Files, QDir::Name);
    }
    void Copy(HDRPresetGroupBox* tile, const QString& name) { m_dock->copyPresetClicked(tile, name); }
};

TEST_F(Management, NewFileNumberIsOnePastTheHighestAndNeverAnExistingName)
{
    Factory(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("natural"));
    // The dock is built once, before there is any user file. The cases then change the folder
    // under it, so the expected number has to follow from the files present at the call.
    Build();
    struct Case
    {
        QStringList files;
        QString next;
    };
    // The gap case 0, 3, 7 gives 8, not the free 1. With 0, 1 and abc a count of files would give
    // 3, but abc has no number, so the answer is 2. By name 1000000 sorts before 999999, so taking
    // the last name would give 1000000, which exists; the numeric maximum gives 1000001, with
    // seven digits. With abc alone, numbering starts at 0.
    const QList<Case> cases = {
        {{}, QStringLiteral("lumivexpp_vu_000000.ini")},
        {{QStringLiteral("000000"), QStringLiteral("000003"), QStringLiteral("000007")},
         QStringLiteral("lumivexpp_vu_000008.ini")},
        {{QStringLiteral("000000"), QStringLiteral("000001"), QStringLiteral("abc")},
         QStringLiteral("lumivexpp_vu_000002.ini")},
        {{QStringLiteral("999999"), QStringLiteral("1000000")}, QStringLiteral("lumivexpp_vu_1000001.ini")},
        {{QStringLiteral("abc")}, QStringLiteral("lumivexpp_vu_000000.ini")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.files.join(QLatin1Char(',')).toStdString());
        // Clears the previous case's files. UserFiles() returns its own list, so removing files
        // inside the loop doesn't disturb the iteration.
        for (const QString& name : UserFiles())
            QFile::remove(UserFolder() + name);
        for (const QString& middle : c.files)
            WriteTestPreset(UserFolder() + QStringLiteral("lumivexpp_vu_") + middle + QStringLiteral(".ini"),
                            middle, QStringLiteral("user"));
        EXPECT_EQ(m_dock->createNewPresetFilePath(), UserFolder() + c.next);
    }
}

TEST_F(Management, CopyNextToAForeignNameTouchesNoExistingFile)
{
    Factory(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("natural"));
    User(0, QStringLiteral("Zero"), 5000);
    User(1, QStringLiteral("One"), 5001);
    // This name sorts behind the two numbered files, so a new number worked out from the last name
    // alone would have nothing to count on from.
    WriteTestPreset(UserFolder() + QStringLiteral("lumivexpp_vu_abc.ini"), QStringLiteral("Foreign"),
                    QStringLiteral("user"), 5002);
    Build();
    // The contents are taken after Build(), so the comparison below covers what the copy does and
    // not what building the gallery may write.
    QMap<QString, QByteArray> before;
    for (const QString& name : UserFiles())
        before.insert(name, Content(UserFolder() + name));
    // Numbers 0 and 1 are taken and abc has none, so the copy belongs in file 2.
    Copy(Tile(0), QStringLiteral("Copy"));
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(Content(UserFolder() + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(QSettings(UserFile(2), QSettings::IniFormat).value(QStringLiteral("DisplayName")).toString(),
              QStringLiteral("Copy"));
    EXPECT_EQ(m_dock->m_vPresetGroupBoxes.last()->m_pPostProcessing->m_sSettingsPath, UserFile(2));
}

TEST_F(Management, MovesExchangeFileContentsAndStopAtTheEnds)
{
    Factory(QStringLiteral("a"), QStringLiteral("Factory"), QStringLiteral("natural"));
    User(0, QStringLiteral("Zero"), 5000);
    User(1, QStringLiteral("One"), 5001);
    Build();
    // Tile 0 is the factory preset, tile 1 is Zero in file 0 and tile 2 is One in file 1. The raw
    // bytes show whether a refused move rewrote anything.
    const QByteArray zero = Content(UserFile(0));
    const QByteArray one = Content(UserFile(1));
    // Ends and lonely categories: nothing.
    m_dock->movePresetUpClicked(Tile(0));
    // The tile below is a user preset, and a move stays inside one category, so the single factory
    // preset has nowhere to go in either direction.
    m_dock->movePresetDownClicked(Tile(0));
    m_dock->movePresetDownClicked(Tile(2));
    m_dock->movePresetUpClicked(Tile(1)); // the factory tile before it is of another category
    EXPECT_EQ(Content(UserFile(0)), zero);
    EXPECT_EQ(Content(UserFile(1)), one);
    EXPECT_EQ(Tile(1)->m_pPostProcessing->m_sDisplayName, QStringLiteral("Zero"));
    // The buttons follow the same rule as the moves: Zero has a factory tile above it and another
    // user preset below it.
    EXPECT_FALSE(Tile(1)->m_pMoveUpButton->isEnabled());
    EXPECT_TRUE(Tile(1)->m_pMoveDownButton->isEnabled());

    // The pointer is kept to show that the tile object itself changes place. One goes from index 2
    // to 1 and takes over path file 0, while the file names stay in order and the contents change
    // sides: file 0 now holds One with stamp 5001, file 1 holds Zero.
    HDRPresetGroupBox* moved = Tile(2);
    m_dock->movePresetUpClicked(moved);
    EXPECT_EQ(Tile(1), moved);
    EXPECT_EQ(moved->m_pPostProcessing->m_sSettingsPath, UserFile(0));
    const CFreshIni first(UserFile(0));
    EXPECT_EQ(first->value(QStringLiteral("DisplayName")).toString(), QStringLiteral("One"));
    // The stamp has to travel with the name; a swap of the display names alone would leave 5000
    // here.
    EXPECT_EQ(first->value(QStringLiteral("TimeStamp")).toUInt(), 5001u);
    EXPECT_EQ(FreshIniValue(UserFile(1), QStringLiteral("DisplayName")).toString(), QStringLiteral("Zero"));
}

TEST_F(Management, DeletingTheLastUserPresetWhileShownSwitchesToAll)
{
    Factory(QStringLiteral("a"), QStringLiteral("Factory"), QStringLiteral("natural"));
    User(0, QStringLiteral("Zero"), 5000);
    Build();
    Show();
    // Button 1 is the user category. The click also highlights the first tile it shows, here index
    // 1, so the deletion hits the selected tile and empties the shown category at once.
    ClickFilter(1);
    ASSERT_EQ(Highlighted(), QList<int>{1});
    m_dock->deletePresetClicked(Tile(1));
    EXPECT_TRUE(Filter(0)->isChecked());
    EXPECT_FALSE(Filter(1)->isChecked());
    EXPECT_FALSE(Filter(1)->isEnabled());
    EXPECT_EQ(Filter(1)->text(), QStringLiteral("Benutzer"));
    EXPECT_EQ(Highlighted(), QList<int>{0});
    // The new selection must also be rendered, not just highlighted, or the main view would go on
    // showing the deleted preset.
    EXPECT_EQ(m_host->m_renders.last().pTile, Tile(0));
    EXPECT_FALSE(QFile::exists(UserFile(0)));
}

TEST_F(Management, ProjectKeysRoundTripAndOnlyEditedPresetsAreWritten)
{
    // Tiles 0 to 9 are the factory presets f00 to f09, so the two user presets below become tiles
    // 10 and 11.
    Factories(QStringList(10, QStringLiteral("natural")));
    User(0, QStringLiteral("Zero"), 5000);
    User(1, QStringLiteral("One"), 5001);
    Build();
    Show();
    QTemporaryDir project;
    const QString data = project.path() + QStringLiteral("/p.lumivexdata");
    QDir().mkpath(data);
    // A leftover from an earlier save that belongs to no tile. It matches the pattern listed after
    // saving, so it would show up there if SaveProject left it in place.
    WriteTestPreset(data + QStringLiteral("/lumivexpp_v3_stale.ini"), QStringLiteral("Stale"), QStringLiteral("x"));
    ClickFilter(1);
    ClickLabel(Tile(11));
    // Edited: a factory preset and a user preset.
    Tile(3)->m_pPostProcessing->m_sDisplayName = QStringLiteral("Factory edited");
    // The name is set directly on the preset's data, past the tile's controls, so the test
    // switches on the reload button itself, the state an edited tile has.
    Tile(3)->SetReloadButtonEnabledState(true);
    Tile(10)->m_pPostProcessing->m_sDisplayName = QStringLiteral("Zero edited");
    Tile(10)->SetReloadButtonEnabledState(true);
    {
        // The scope ends before the file is read again: the destructor of QSettings writes pending
        // changes out.
        QSettings keys(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
        m_dock->SaveProject(keys, data);
    }
    QSettings keys(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
    EXPECT_EQ(keys.value(QStringLiteral("PresetsDock/Selected")).toInt(), 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(keys.value(QStringLiteral("Filter/Button%1").arg(i)).toBool(), i == 1) << i;
    // The project copies keep the file names of their sources. Tile 11 is selected but not edited,
    // so it has no file here, and the stale one is gone.
    EXPECT_EQ(QDir(data).entryList({QStringLiteral("lumivexpp_*.ini")}, QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("lumivexpp_v3_f03.ini"), QStringLiteral("lumivexpp_vu_000000.ini")}));
    // Saving a project must not redirect the tile to the project's copy; its path still leads to
    // the installation folder.
    EXPECT_EQ(Tile(3)->m_pPostProcessing->m_sSettingsPath, FactoryFolder() + QStringLiteral("lumivexpp_v3_f03.ini"));

    // Back to the files, another filter; then the project again.
    m_dock->ResetAllPresets();
    ClickFilter(0);
    // Puts a known position in place of the saved one. LoadProject only stores it in
    // m_iScrollVerPos; the scroll bar is moved later, by CreateAllPreviews.
    keys.setValue(QStringLiteral("PresetsDock/ScrollVerPos"), 120);
    m_dock->LoadProject(keys, data);
    EXPECT_EQ(Tile(3)->m_pPostProcessing->m_sDisplayName, QStringLiteral("Factory edited"));
    EXPECT_EQ(Tile(10)->m_pPostProcessing->m_sDisplayName, QStringLiteral("Zero edited"));
    EXPECT_EQ(Tile(11)->m_pPostProcessing->m_sDisplayName, QStringLiteral("One"));
    // Tiles with a project copy come back in the edited state, so they can still be reset or
    // saved. Tile 11 has none and stays unedited.
    EXPECT_TRUE(Tile(3)->m_pReloadButton->isEnabled());
    EXPECT_TRUE(Tile(10)->m_pSaveButton->isEnabled());
    EXPECT_FALSE(Tile(11)->m_pReloadButton->isEnabled());
    EXPECT_EQ(Tile(10)->m_pPostProcessing->m_sSettingsPath, UserFile(0));
    // The selection returns as the calculated mark alone, with no highlight yet. CreateAllPreviews
    // later turns the mark into a highlight.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Tile(i)->m_bCalculated, i == 11) << i;
    EXPECT_TRUE(Highlighted().isEmpty());
    EXPECT_TRUE(Filter(1)->isChecked());
    EXPECT_FALSE(Filter(0)->isChecked());
    EXPECT_EQ(Visible(), (QList<int>{10, 11}));
    EXPECT_EQ(m_dock->m_iScrollVerPos, 120);

    // Nothing highlighted and nothing edited: -1, marks nothing, an empty data folder.
    m_dock->resetLabelHighlights();
    m_dock->ResetAllPresets();
    {
        // A second settings file, but the same data folder: the two presets written by the first
        // save have to disappear from it.
        QSettings second(project.path() + QStringLiteral("/q.ini"), QSettings::IniFormat);
        m_dock->SaveProject(second, data);
        EXPECT_EQ(second.value(QStringLiteral("PresetsDock/Selected")).toInt(), -1);
        // A stored -1 means no selection and marks no tile. A missing key is a different case and
        // marks tile 0.
        m_dock->LoadProject(second, data);
    }
    EXPECT_TRUE(QDir(data).entryList({QStringLiteral("lumivexpp_*.ini")}, QDir::Files).isEmpty());
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(Tile(i)->m_bCalculated) << i;
}

// A project written without the gallery's keys (the road's example projects) selects "Alle": the
// gallery shows its tiles, not none.
TEST_F(Management, ProjectWithoutKeysMarksTheFirstTileAndSelectsAll)
{
    Factories(QStringList(3, QStringLiteral("natural")));
    Build();
    QTemporaryDir project;
    // Nothing is written to this file, so LoadProject finds no key at all and works with its
    // defaults.
    QSettings keys(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
    m_dock->LoadProject(keys, project.path());
    EXPECT_TRUE(Tile(0)->m_bCalculated);
    EXPECT_FALSE(Tile(1)->m_bCalculated);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Filter(i)->isChecked(), i == HDRPresetsDockWidget::eFilterAll) << i;
    EXPECT_EQ(Visible().size(), 3);
    // Without keys the position is 0, which still counts as a position to apply; -1 is the value
    // for nothing pending.
    EXPECT_EQ(m_dock->m_iScrollVerPos, 0);
    EXPECT_EQ(m_dock->m_iScrollHorPos, 0);
}

TEST_F(Management, CopiesAndImportsKeepDistinctStampsThroughAProject)
{
    // This stamp lies far ahead of the present clock and above the signed 32-bit limit of
    // 2147483647, yet fits an unsigned int. A copy stamped with the current time alone would fall
    // below it.
    Factory(QStringLiteral("a"), QStringLiteral("Abend"), QStringLiteral("natural"), 4000000000u);
    User(0, QStringLiteral("Mine"), 5000);
    Build();
    Show();
    // Two copies within one second, and an outside file carrying the stamp of a user preset.
    Copy(Tile(0), QStringLiteral("Copy A"));
    Copy(Tile(0), QStringLiteral("Copy B"));
    QTemporaryDir outside;
    WriteTestPreset(outside.path() + QStringLiteral("/foreign.ini"), QStringLiteral("Foreign"),
                    QStringLiteral("user"), 5000, {QStringLiteral("Contrast")});
    CDialogAnswerer::SetFileAnswerer([&](const CDialogAnswerer::SFileDialogRequest&)
                                     { return QStringList{outside.path() + QStringLiteral("/foreign.ini")}; });
    m_dock->importButtonClicked();
    // One factory preset, Mine, two copies and the import make five tiles; tiles 1 to 4 are the
    // user presets.
    ASSERT_EQ(m_dock->m_vPresetGroupBoxes.size(), 5);
    QSet<uint> stamps;
    for (int i = 1; i < 5; ++i)
        stamps.insert(Tile(i)->m_pPostProcessing->m_uiTimeStamp);
    // A set drops duplicates, so fewer than four entries means that two tiles share a stamp.
    EXPECT_EQ(stamps.size(), 4);
    EXPECT_GT(Tile(2)->m_pPostProcessing->m_uiTimeStamp, 4000000000u) << "past every stamp in use";
    EXPECT_EQ(Tile(0)->m_pPostProcessing->m_uiTimeStamp, 4000000000u) << "the source keeps its own";

    // Edit each, save a project, reset, load: every edit lands in its own tile.
    for (int i = 1; i < 5; ++i)
    {
        // Different names per tile make a mix-up visible: an edit loaded into the wrong tile would
        // carry the wrong number.
        Tile(i)->m_pPostProcessing->m_sDisplayName = QStringLiteral("edit %1").arg(i);
        Tile(i)->SetReloadButtonEnabledState(true);
    }
    QTemporaryDir project;
    QSettings keys(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
    m_dock->SaveProject(keys, project.path());
    // Takes the edits back first, so that the names checked below can come from nowhere but the
    // project.
    m_dock->ResetAllPresets();
    m_dock->LoadProject(keys, project.path());
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(Tile(i)->m_pPostProcessing->m_sDisplayName, QStringLiteral("edit %1").arg(i)) << i;
}
} // namespace
