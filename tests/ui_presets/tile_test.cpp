// The preset tile: buttons by kind of preset, the questions, rename, copy and delete.
#include "presets_fixture.h"
#include "fresh_ini.h"

#include <QPointer>

namespace
{
// Inside this class and its tests the plain name Tile means the fixture itself and hides the base
// class's Tile(index), so a tile is reached as PresetsFixture::Tile(index).
class Tile : public PresetsFixture
{
protected:
    // One factory preset (tile 0) and the user preset "Abend" (tile 1) with one operator.
    void BuildTwo()
    {
        // Both preset files are written before Build(), so the gallery has them to load. The tests
        // count on the order: factory preset at index 0, user preset at index 1, which User()
        // returns.
        Factory(QStringLiteral("a"), QStringLiteral("Factory"), QStringLiteral("natural"));
        // RenameWritesUnsavedEditsAndTakesAnEmptyName expects to find the stamp 5000 again in this
        // file.
        WriteTestPreset(UserFile(0), QStringLiteral("Abend"), QStringLiteral("user"), 5000,
                        {QStringLiteral("Brightness")});
        Build();
        Show();
    }
    HDRPresetGroupBox* User() const { return PresetsFixture::Tile(1); }
    // isVisibleTo() asks whether the button would show if the tile did, so a tile that is itself
    // hidden does not change the answer.
    static bool Shown(QWidget* button, QWidget* tile) { return button->isVisibleTo(tile); }
};

TEST_F(Tile, OnlyUserPresetsShowRenameSaveAndDelete)
{
    BuildTwo();
    struct Case
    {
        HDRPresetGroupBox* tile;
        bool user;
    };
    for (const Case& c : {Case{PresetsFixture::Tile(0), false}, Case{User(), true}})
    {
        SCOPED_TRACE(c.user);
        HDRPresetGroupBox* t = c.tile;
        EXPECT_EQ(t->m_bUserPreset, c.user);
        EXPECT_EQ(Shown(t->m_pRenameButton, t), c.user);
        EXPECT_EQ(Shown(t->m_pSaveButton, t), c.user);
        EXPECT_EQ(Shown(t->m_pDeleteButton, t), c.user);
        // These four stay hidden on both kinds of tile, so copying and resetting are tested by
        // calling the slots and not by a mouse click.
        for (QPushButton* b : {t->m_pCopyButton, t->m_pReloadButton, t->m_pMoveUpButton, t->m_pMoveDownButton})
            EXPECT_FALSE(Shown(b, t));
        // Save and reset are disabled while there is nothing edited, even on the user tile where
        // the save button shows.
        EXPECT_FALSE(t->m_pSaveButton->isEnabled());
        EXPECT_FALSE(t->m_pReloadButton->isEnabled());
        EXPECT_EQ(t->m_pLabel->size(), QSize(230, 160));
        EXPECT_EQ(t->m_pDeleteButton->toolTip(), QStringLiteral("<H3><p>Löschen</p></H3><p></p>"));
    }
    // The title is the category, a space and the display name.
    EXPECT_EQ(User()->title(), QStringLiteral("user Abend"));
    EXPECT_EQ(PresetsFixture::Tile(0)->title(), QStringLiteral("natural Factory"));
    QTest::qWait(20);
    m_dock->grab().save(QDir::tempPath() + QStringLiteral("/halvero_gallery_tiles.png"));
    User()->HideAllButtons();
    EXPECT_FALSE(Shown(User()->m_pDeleteButton, User()));
}

TEST_F(Tile, ResetAsksOnlyWithSafetyQuestionsAndNeverFromCode)
{
    BuildTwo();
    HDRPresetGroupBox* t = User();
    // Imitates an unsaved edit: only the object in memory changes, while the preset's file still
    // says "Abend", the name a reset has to bring back.
    auto edit = [t]
    {
        t->m_pPostProcessing->m_sDisplayName = QStringLiteral("edited");
        t->SetReloadButtonEnabledState(true);
        t->m_pSaveButton->setEnabled(true);
    };
    SafetyQuestions(true);
    edit();
    // The answer is set before the click because the question is asked and answered while
    // reloadButtonClicked() runs; the checks follow directly after the call.
    m_boxAnswer = Click(QStringLiteral("Nein"));
    t->reloadButtonClicked();
    ASSERT_EQ(m_boxes.size(), 1);
    // The question names the preset as edited, not by the name in its file.
    EXPECT_EQ(m_boxes.first(), QStringLiteral("Voreinstellung zurücksetzen: Soll die Voreinstellung \"edited\" "
                                              "wirklich zurückgesetzt werden?"));
    EXPECT_EQ(t->m_pPostProcessing->m_sDisplayName, QStringLiteral("edited"));
    EXPECT_TRUE(t->m_pReloadButton->isEnabled());

    m_boxAnswer = Click(QStringLiteral("Ja"));
    t->reloadButtonClicked();
    EXPECT_EQ(t->m_pPostProcessing->m_sDisplayName, QStringLiteral("Abend"));
    EXPECT_FALSE(t->m_pReloadButton->isEnabled());
    EXPECT_FALSE(t->m_pSaveButton->isEnabled());
    // A reset also chooses the tile: it is highlighted, rendered last and marked for a full run.
    EXPECT_TRUE(t->IsLabelHighlighted());
    EXPECT_EQ(m_host->m_renders.last().pTile, t);
    EXPECT_TRUE(t->m_pPostProcessing->m_bFullRunPending);

    // From code, or with the option off: no question.
    for (bool option : {true, false})
    {
        // With the option on, reloadClicked(false, false) stands for the call from code; with it
        // off, the button's own slot is used. Both still have to restore "Abend".
        SafetyQuestions(option);
        edit();
        m_boxes.clear();
        if (option)
            t->reloadClicked(false, false);
        else
            t->reloadButtonClicked();
        EXPECT_TRUE(m_boxes.isEmpty()) << option;
        EXPECT_EQ(t->m_pPostProcessing->m_sDisplayName, QStringLiteral("Abend"));
    }
}

TEST_F(Tile, RenameWritesUnsavedEditsAndTakesAnEmptyName)
{
    BuildTwo();
    HDRPresetGroupBox* t = User();
    ASSERT_EQ(t->m_pPostProcessing->m_vOperators.size(), 1);
    // An edit that has nothing to do with the name, so the file can show whether renaming saves
    // the whole preset or just its name.
    t->m_pPostProcessing->m_vOperators[0].bActive = false;
    t->SetReloadButtonEnabledState(true);
    // The second argument false cancels the input: the name stays, and the unsaved edit stays
    // pending with the reset button enabled.
    AnswerInput(QStringLiteral("Morgen"), false);
    QTest::mouseClick(t->m_pRenameButton, Qt::LeftButton);
    EXPECT_EQ(t->m_pPostProcessing->m_sDisplayName, QStringLiteral("Abend")) << "cancelled";
    EXPECT_TRUE(t->m_pReloadButton->isEnabled());

    // The second round gives an empty name, which is accepted like any other: the file holds an
    // empty DisplayName and the title is "user " with its trailing space.
    for (const QString& name : {QStringLiteral("Morgen"), QString()})
    {
        AnswerInput(name);
        QTest::mouseClick(t->m_pRenameButton, Qt::LeftButton);
        const CFreshIni file(UserFile(0));
        EXPECT_EQ(file->value(QStringLiteral("DisplayName")).toString(), name);
        EXPECT_FALSE(file->value(QStringLiteral("Operator_000000/bActive")).toBool()) << "the edit went along";
        // Renaming keeps the preset's time stamp.
        EXPECT_EQ(file->value(QStringLiteral("TimeStamp")).toUInt(), 5000u);
        EXPECT_EQ(t->title(), QStringLiteral("user ") + name);
        EXPECT_FALSE(t->m_pReloadButton->isEnabled());
    }
    // Two accepted names count, the cancelled one does not.
    EXPECT_EQ(m_host->m_counts.value(QStringLiteral("m_iPresetRenamed")), 2);
}

TEST_F(Tile, CopyOffersTheNameWithKopieAndAddsAUserPreset)
{
    Factory(QStringLiteral("a"), QStringLiteral("Abend"), QStringLiteral("natural"), 1000,
            {QStringLiteral("Brightness")});
    Build();
    Show();
    QString offered;
    AnswerInputRecording(&offered, QStringLiteral("Mein Abend"));
    PresetsFixture::Tile(0)->copyClicked();
    // The suggestion is the source's display name with " (Kopie)" added; the name typed instead is
    // the one the copy gets.
    EXPECT_EQ(offered, QStringLiteral("Abend (Kopie)"));
    ASSERT_EQ(m_dock->m_vPresetGroupBoxes.size(), 2);
    HDRPresetGroupBox* copy = PresetsFixture::Tile(1);
    // The copy gets the first user file and the category "user", but keeps the source's single
    // operator.
    EXPECT_EQ(copy->m_pPostProcessing->m_sSettingsPath, UserFile(0));
    EXPECT_EQ(copy->m_pPostProcessing->m_sDisplayName, QStringLiteral("Mein Abend"));
    EXPECT_EQ(copy->m_pPostProcessing->m_sCategory, QStringLiteral("user"));
    EXPECT_EQ(copy->m_pPostProcessing->m_vOperators.size(), 1);
    EXPECT_TRUE(copy->m_bUserPreset);
    EXPECT_TRUE(copy->IsLabelHighlighted());
    // No temp.ini may be left behind in the user folder, and the source tile must still point to
    // its own factory file.
    EXPECT_FALSE(QFile::exists(UserFolder() + QStringLiteral("temp.ini")));
    EXPECT_EQ(PresetsFixture::Tile(0)->m_pPostProcessing->m_sSettingsPath,
              FactoryFolder() + QStringLiteral("lumivexpp_v3_a.ini"));
    EXPECT_EQ(m_host->m_counts.value(QStringLiteral("m_iPresetCreated")), 1);
}

TEST_F(Tile, DeleteByARealClickRemovesFileAndTileSafely)
{
    BuildTwo();
    SafetyQuestions(true);
    // The QPointer turns null by itself once the tile is destroyed, which the last check relies
    // on.
    QPointer<HDRPresetGroupBox> t = User();
    m_boxAnswer = Click(QStringLiteral("Nein"));
    QTest::mouseClick(t->m_pDeleteButton, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(UserFile(0)));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes.first(),
              QStringLiteral("Voreinstellung löschen: Soll die Voreinstellung \"Abend\" wirklich gelöscht werden?"));

    SafetyQuestions(false);
    // The tile is highlighted first, so that deleting it forces the gallery to choose another one.
    ClickLabel(t);
    QTest::mouseClick(t->m_pDeleteButton, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(UserFile(0)));
    EXPECT_EQ(m_dock->m_vPresetGroupBoxes.size(), 1);
    // The list is not cleared after the first half, so the one entry is still the question
    // answered with "Nein".
    EXPECT_EQ(m_boxes.size(), 1) << "no question with the option off";
    EXPECT_EQ(m_host->m_counts.value(QStringLiteral("m_iPresetDeleted")), 1);
    // The highlighted tile went: the first visible one is chosen.
    EXPECT_EQ(Highlighted(), QList<int>{0});
    EXPECT_EQ(m_host->m_renders.last().pTile, PresetsFixture::Tile(0));
    // The tile is deleted later and not at once, since the click is still being handled by its own
    // button. Without an event loop running, the pending deletion has to be sent by hand; nullptr
    // means for all objects.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(t.isNull());
}

TEST_F(Tile, ClickingTheHighlightedPictureChoosesItAgain)
{
    BuildTwo();
    HDRPresetGroupBox* t = PresetsFixture::Tile(0);
    // labelClicked is overloaded, so qOverload picks the signal that carries the tile.
    QSignalSpy chosen(t, qOverload<HDRPresetGroupBox*>(&HDRPresetGroupBox::labelClicked));
    ClickLabel(t);
    ClickLabel(t);
    // The second click on the already highlighted tile must emit the signal again and not be
    // swallowed as no change.
    EXPECT_EQ(chosen.count(), 2);
    EXPECT_EQ(Highlighted(), QList<int>{0});
}
} // namespace
