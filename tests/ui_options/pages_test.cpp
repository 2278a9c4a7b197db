// The program tab (preview modes, compression, languages, undo safety range) and the export tab
// (standard folders, external editors and their selection).
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "options_support.h"
#include "settings/CAppOptions.h"

using OptionsProgramTab = OptionsWindowTest;
using OptionsExportTab = OptionsWindowTest;

// The two buttons exclude each other, but a second click on the pressed one releases it, which a
// plain exclusive button group would not allow.
TEST_F(OptionsProgramTab, PreviewModeButtonsAreExclusiveAndMayBothBeOff)
{
    HDROptionsWindow* w = Build();
    QPushButton* one = w->m_pPreviewOneToOneButton;
    QPushButton* fast = w->m_pPreviewFastButton;
    // The steps build on one another from the state with both off: fast on; one on, which releases
    // fast; one off; fast on; fast off. The free preview size can be edited just when neither
    // button is pressed.
    const struct
    {
        QPushButton* click;
        bool one, fast, spinEnabled;
    } steps[] = {
        {fast, false, true, false}, {one, true, false, false},  {one, false, false, true},
        {fast, false, true, false}, {fast, false, false, true},
    };
    for (const auto& s : steps)
    {
        s.click->click();
        EXPECT_EQ(one->isChecked(), s.one);
        EXPECT_EQ(fast->isChecked(), s.fast);
        EXPECT_EQ(w->m_pPreviewSizeSpinBox->isEnabled(), s.spinEnabled);
    }
    // The last step left both buttons off, so this click presses the one-to-one button. That is
    // mode 1; fast is mode 2, and neither is mode 0.
    one->click();
    w->applyClicked();
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 1);
    EXPECT_EQ(Stored("previewsize/mode").toInt(), 1);
}

// The slider acts on the engine straight away as a preview, while the file waits for the apply.
// Cancel therefore has to correct the engine as well as the slider.
TEST_F(OptionsProgramTab, CompressionReachesTheEngineBeforeApplyAndCancelRestoresIt)
{
    HDROptionsWindow* w = Build();
    ASSERT_EQ(MP_UI_GetCompressionLevel(), 1);
    w->m_pCompressionSlider->SetValueInt(3);
    // The signal is sent by hand to stand for a user's move, since the value was set from code.
    emit w->m_pCompressionSlider->valueUpdated();
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 3);
    // The file holds the level divided by five, so the untouched level 1 is 0.2. Had level 3 been
    // written, it would be 0.6.
    EXPECT_FLOAT_EQ(Stored("compression/level").toFloat(), 0.2f);
    w->cancelClicked();
    // Cancel reads 0.2 from the file, which is level 1 again, and hands it on to the engine.
    EXPECT_EQ(w->m_pCompressionSlider->GetValueInt(), 1);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
}

// Projects keep no undo points: the undo box shows off and cannot be switched, whatever
// "compression/undosave" holds, and the timeline saving stays off. The stored value itself is read and
// written back as it stands (missing: on, the default).
TEST_F(OptionsProgramTab, UndoBoxOffersNoChoiceAndTheStoredValueStays)
{
    // The empty text stands for a file without the key and has to read as true. The other two
    // cases state the value outright.
    const struct
    {
        const char* ini;
        bool stored;
    } cases[] = {
        {"", true},
        {"[compression]\nundosave=true\n", true},
        {"[compression]\nundosave=false\n", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ini);
        WriteIniText(c.ini);
        // The engine starts with timeline saving on, so the 0 found later must come from the
        // window.
        MP_UI_SetSaveTimeLineMode(1);
        HDROptionsWindow* w = Build();
        w->show();
        // The mouse events below need a window that is really on screen, and show() alone does not
        // wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QCheckBox* box = w->m_pUndoSaveCheckBox;
        // Its group is never shown; shown here, a click on the box changes nothing.
        box->parentWidget()->show();
        ASSERT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
        EXPECT_TRUE(box->toolTip().contains(QStringLiteral("Tooltip Undo in Projekten nicht gespeichert")))
            << box->toolTip().toStdString();
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());
        // The click on the disabled box does not count as a change, so there is nothing to apply.
        EXPECT_FALSE(w->m_pApplyButton->isEnabled());
        EXPECT_EQ(MP_UI_GetSaveTimeLineMode(), 0);
        // The record carries the stored value although the box shows off. Taking it from the box
        // would turn each stored true into false at the next apply.
        EXPECT_EQ(AppOptions()->Get()->program.bUndoSave, c.stored);
        // Cancel reads the file again. The apply after it must still write back the value of the
        // case, true or false.
        QTest::mouseClick(w->m_pCancelButton, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());
        w->applyClicked();
        EXPECT_EQ(Stored("compression/undosave").toBool(), c.stored);
        // The defaults put the stored value back to on; the box stays off.
        w->defaultClicked();
        w->applyClicked();
        EXPECT_FALSE(box->isChecked());
        // The case that began with false ends with true as well, because the defaults act on the
        // record and not on the box.
        EXPECT_TRUE(Stored("compression/undosave").toBool());
        EXPECT_EQ(MP_UI_GetSaveTimeLineMode(), 0);
        // The window is released before the next round writes its file and builds a new one.
        m_window.reset();
    }
}

// The list is built from the translation files found in the installation folder, and the locale
// held by COptions selects the entry.
TEST_F(OptionsProgramTab, LanguagesAreTheInstalledTranslations)
{
    struct Case
    {
        // The installed order fr, de comes out as Deutsch, French, so the list does not follow the
        // order of copying. With nothing installed, one English entry remains.
        QStringList installed;
        const char* held;
        QStringList names;
        // The held fr_FR is the second entry, index 1. The held it_IT is not installed and falls
        // back to index 0.
        int current;
    };
    const Case cases[] = {
        {{"fr_FR", "de_DE"}, "fr_FR", {"Deutsch", "French"}, 1},
        {{"fr_FR", "de_DE"}, "it_IT", {"Deutsch", "French"}, 0},
        {{}, "de_DE", {"English GB"}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.held);
        // The folder is emptied because the copy does not overwrite files and because the last
        // case needs none. In the first round it does not exist yet, which does no harm.
        QDir(m_install.path() + QStringLiteral("/translations")).removeRecursively();
        InstallTranslations(c.installed);
        // The locale is read during construction, so it has to be set before Build().
        COptions::getInstance()->m_sLocale = QLatin1String(c.held);
        HDROptionsWindow* w = Build();
        QStringList names;
        for (int i = 0; i < w->m_pLanguageComboBox->count(); ++i)
            names << w->m_pLanguageComboBox->itemText(i);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(w->m_pLanguageComboBox->currentIndex(), c.current);
        m_window.reset();
    }
    // Neither selecting the held language nor falling back to the first one asks for a restart;
    // only a later change does.
    EXPECT_TRUE(m_notices.isEmpty());
}

// With no known volume size the upper limit drops to the lower one, 1 GB, and the spin box can
// hold no other value.
TEST_F(OptionsProgramTab, UnknownVolumeSizeCollapsesTheUndoSafetyRange)
{
    // Without the per-user folder the volume cannot be asked.
    ASSERT_TRUE(QDir(CAppPaths::UserDataFolder()).removeRecursively());
    HDROptionsWindow* w = Build();
    EXPECT_DOUBLE_EQ(w->m_pUndoSafetySpinBox->minimum(), 1.0);
    EXPECT_DOUBLE_EQ(w->m_pUndoSafetySpinBox->maximum(), 1.0);
    EXPECT_DOUBLE_EQ(w->GetUndoSafetyGB(), 1.0);
    // The apply made the folder, so the file exists all the same.
    EXPECT_TRUE(QFile::exists(IniPath()));
}

// GetPath() passes on an empty text and an existing folder as they are, and replaces only a folder
// that is missing.
TEST_F(OptionsExportTab, StandardFoldersFallBackToTheCurrentFolder)
{
    HDROptionsWindow* w = Build();
    const QString existing = m_home.path() + QStringLiteral("/folder");
    ASSERT_TRUE(QDir().mkpath(existing));
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {existing, existing},
        {m_home.path() + QStringLiteral("/deleted"), QDir::current().absolutePath()},
    };
    for (const auto& c : cases)
    {
        w->m_pPathLineEdit[HDROptionsWindow::ePathResults]->setText(c.text);
        EXPECT_EQ(w->GetPath(HDROptionsWindow::ePathResults), c.expected) << c.text.toStdString();
        // The replacement exists only in the answer. The field keeps what was typed, so the
        // missing folder's path is not lost from the options.
        EXPECT_EQ(w->m_pPathLineEdit[HDROptionsWindow::ePathResults]->text(), c.text);
    }
}

// Each button opens its dialog through CDialogAnswerer, so the test can look at the request and
// supply the answer without a real dialog.
TEST_F(OptionsExportTab, FolderAndProgramDialogsFillTheirRows)
{
    HDROptionsWindow* w = Build();
    QStringList answer;
    // The handler stores the last request here and reads answer by reference, so changing answer
    // between clicks changes what the next dialog returns.
    CDialogAnswerer::SFileDialogRequest asked;
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& r)
        {
            asked = r;
            return answer;
        });
    w->m_pPathLineEdit[2]->setText(QStringLiteral("/start"));
    answer = QStringList{QStringLiteral("/chosen")};
    w->m_pPathButton[2]->click();
    EXPECT_EQ(asked.eKind, CDialogAnswerer::eFolder);
    // The folder dialog starts at the folder already entered in the row.
    EXPECT_EQ(asked.sFolder, QStringLiteral("/start"));
    EXPECT_EQ(w->m_pPathLineEdit[2]->text(), QStringLiteral("/chosen"));
    // An empty answer stands for a cancelled dialog, and the row must keep its text.
    answer.clear();
    w->m_pPathButton[2]->click();
    EXPECT_EQ(w->m_pPathLineEdit[2]->text(), QStringLiteral("/chosen"));

    // The blank belongs to the file name: the path is taken over whole, not split into a program
    // and an argument.
    answer = QStringList{QStringLiteral("/usr/bin/editor one")};
    w->m_pExternalButton[1]->click();
    EXPECT_EQ(asked.eKind, CDialogAnswerer::eOpenFile);
    EXPECT_EQ(w->m_pExternalLineEdit[1]->text(), QStringLiteral("/usr/bin/editor one"));
    answer.clear();
    w->m_pExternalButton[1]->click();
    EXPECT_EQ(w->m_pExternalLineEdit[1]->text(), QStringLiteral("/usr/bin/editor one"));
}

// One slot is chosen at each step here, whether it is set by index or by a click.
TEST_F(OptionsExportTab, EditorSlotSelectionBehavesLikeRadioButtons)
{
    HDROptionsWindow* w = Build();
    // Gives the state of the four boxes as text, first slot at the left, so that "0100" means only
    // slot 1 is on.
    const auto checked = [w]
    {
        QString s;
        for (QCheckBox* b : w->m_pExternalCheckBox)
            s += b->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    w->SetExternalCheckboxByIndex(1);
    EXPECT_EQ(checked(), QStringLiteral("0100"));
    EXPECT_EQ(w->GetExternalIndex(), 1u);
    // The slots run from 0 to 3. An index of 4 is ignored and the earlier choice stays, unlike a
    // stored index out of range, which reads as slot 0.
    w->SetExternalCheckboxByIndex(4);
    EXPECT_EQ(checked(), QStringLiteral("0100"));
    EXPECT_EQ(w->GetExternalIndex(), 1u);

    w->m_pExternalCheckBox[2]->click();
    EXPECT_EQ(checked(), QStringLiteral("0010"));
    EXPECT_EQ(w->GetExternalIndex(), 2u);
    // A click on the chosen box falls back to the first slot.
    w->m_pExternalCheckBox[2]->click();
    // The boxes can be switched off singly, so without this fallback a second click would leave no
    // slot chosen.
    EXPECT_EQ(checked(), QStringLiteral("1000"));
    EXPECT_EQ(w->GetExternalIndex(), 0u);

    w->SetExternalCheckboxByIndex(2);
    w->applyClicked();
    EXPECT_EQ(Stored("external/index").toInt(), 2);
}

// GetExternal() answers with the entered path only if it names a file that exists and can be
// executed, otherwise with an empty string.
TEST_F(OptionsExportTab, ExternalEditorIsOnlyAnExistingExecutableFile)
{
    HDROptionsWindow* w = Build();
    // Makes a small script in the temporary home and returns its path. EXPECT is used because
    // ASSERT needs a function that returns nothing.
    const auto makeFile = [this](const QString& name, QFileDevice::Permissions permissions)
    {
        const QString path = m_home.path() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        EXPECT_TRUE(f.setPermissions(permissions));
        return path;
    };
    // Execution is allowed for owner, group and others here. The second set differs only in
    // lacking those three rights, so the case with it tests nothing else.
    const QFileDevice::Permissions exec =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions plain =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QString script = makeFile(QStringLiteral("edit.sh"), exec);
    // Quotes, a semicolon and blanks are legal in a file name, and the path has to come back
    // unchanged.
    const QString odd = makeFile(QStringLiteral("my \"edit\"; rm -rf x.sh"), exec);
    const QString notExecutable = makeFile(QStringLiteral("plain.sh"), plain);
    // The home folder is among the cases because a directory exists and normally carries the
    // execute right too, yet is no program.
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        {script, script},           {odd, odd},
        {notExecutable, QString()}, {m_home.path() + QStringLiteral("/missing"), QString()},
        {m_home.path(), QString()}, {QString(), QString()},
    };
    for (const auto& c : cases)
    {
        w->m_pExternalLineEdit[HDROptionsWindow::eExternalEditorLR4]->setText(c.text);
        EXPECT_EQ(w->GetExternal(HDROptionsWindow::eExternalEditorLR4), c.expected) << c.text.toStdString();
    }
    // The text comes back from the file as typed.
    w->m_pExternalLineEdit[0]->setText(odd);
    w->applyClicked();
    // The first window is dropped so that the text can only come from the file.
    m_window.reset();
    w = Build();
    EXPECT_EQ(w->m_pExternalLineEdit[0]->text(), odd);
    EXPECT_EQ(w->GetExternal(HDROptionsWindow::eExternalEditor), odd);
}
