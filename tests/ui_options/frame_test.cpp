// The window's frame: showing and closing, the reset, OK, Cancel and Apply buttons, the change tracking
// with its notices, the file-name parts and their example, and the help text in the information dock.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "options_support.h"
#include "settings/CAppOptions.h"
#include "settings/CDocumentSettings.h"

using OptionsFrame = OptionsWindowTest;

// Showing resets the tab and the Apply state but not the controls. The path typed before show() is
// still in its field at the end, and it never reaches the file.
TEST_F(OptionsFrame, ShowingOpensTheProgramTabWithApplyDisabled)
{
    HDROptionsWindow* w = Build();
    // Index 2 is a tab other than the one show() selects, and the edit turns Apply on, so both
    // later checks see a real change and not the state left by construction.
    w->m_pTabWidget->setCurrentIndex(2);
    w->m_pPathLineEdit[0]->setText(QStringLiteral("/somewhere"));
    ASSERT_TRUE(w->m_pApplyButton->isEnabled());
    w->show();
    EXPECT_EQ(w->m_pTabWidget->currentIndex(), 0);
    EXPECT_FALSE(w->m_pApplyButton->isEnabled());
    // Construction leaves IsApplied() true. Showing clears it, so after the window closes it tells
    // an accepted round from one that was dropped.
    EXPECT_FALSE(w->IsApplied());
    w->CloseControlled();
    EXPECT_FALSE(w->isVisible());
    // Closing by the title bar neither writes nor re-reads.
    EXPECT_EQ(w->m_pPathLineEdit[0]->text(), QStringLiteral("/somewhere"));
    EXPECT_EQ(Stored("paths/projects").toString(), QString());
}

// The reset follows the current tab: it touches the controls of that tab in memory and leaves the
// file and the other controls alone.
TEST_F(OptionsFrame, ResetOnTheExportTabResetsOnlyExportControlsAndWritesNothing)
{
    HDROptionsWindow* w = Build();
    // Build() has already written the file at first start, so it can be opened here. The raw bytes
    // are kept because a comparison key by key would miss a changed order or notation.
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // The series folder and the safety box get values that the reset must keep. The controls set
    // after them get values away from their defaults, so that a reset shows.
    w->m_pPathLineEdit[1]->setText(QStringLiteral("/series"));
    w->m_pAutoSafeBoxCheckBox->setChecked(false);
    w->m_pExportFormatComboBox->setCurrentIndex(2);
    w->m_pPrefixLineEdit->setText(QStringLiteral("P"));
    w->m_pSuffixLineEdit->setText(QString());
    w->m_pUseOriginalPathCheckBox->setChecked(false);
    w->SetExternalCheckboxByIndex(2);
    // The tab has to be chosen before defaultClicked(), which acts on the current one.
    w->m_pTabWidget->setCurrentIndex(1);
    w->defaultClicked();

    EXPECT_EQ(w->GetExportFormatIndex(), 0);
    EXPECT_EQ(w->GetExportPrefix(), QString());
    // The default suffix is not empty, unlike the default prefix. The suffix emptied above
    // therefore has to come back as text, while the prefix "P" has to vanish.
    EXPECT_EQ(w->GetExportSuffix(), QStringLiteral("Lumivex"));
    EXPECT_TRUE(w->IsUseOriginalPath());
    EXPECT_EQ(w->GetExternalIndex(), 0u);
    EXPECT_TRUE(w->m_pExternalCheckBox[0]->isChecked());
    EXPECT_FALSE(w->m_pExternalCheckBox[2]->isChecked());
    EXPECT_EQ(w->m_pPathLineEdit[1]->text(), QStringLiteral("/series"));
    EXPECT_FALSE(w->m_pAutoSafeBoxCheckBox->isChecked());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Runs three rounds on the results row: apply, then an edit that is cancelled, then an edit that
// is confirmed with OK. The row is index 3 and is stored as "paths/results".
TEST_F(OptionsFrame, CancelRestoresTheStoredValuesAndApplyWritesThem)
{
    HDROptionsWindow* w = Build();
    w->m_pPathLineEdit[3]->setText(QStringLiteral("/results"));
    w->applyClicked();
    EXPECT_EQ(Stored("paths/results").toString(), QStringLiteral("/results"));
    EXPECT_FALSE(w->m_pApplyButton->isEnabled());

    w->show();
    w->m_pPathLineEdit[3]->setText(QStringLiteral("/elsewhere"));
    EXPECT_TRUE(w->m_pApplyButton->isEnabled());
    w->m_pCancelButton->click();
    // Cancel goes back to the last applied value, "/results", and not to the empty text the window
    // started with.
    EXPECT_EQ(w->m_pPathLineEdit[3]->text(), QStringLiteral("/results"));
    EXPECT_FALSE(w->isVisible());
    // The apply of the first round no longer counts, because show() cleared the flag and Cancel
    // does not set it.
    EXPECT_FALSE(w->IsApplied());

    w->show();
    w->m_pPathLineEdit[3]->setText(QStringLiteral("/ok"));
    // OK does what Apply does and also closes the window, leaving IsApplied() true for whoever
    // showed it.
    w->m_pOKButton->click();
    EXPECT_EQ(Stored("paths/results").toString(), QStringLiteral("/ok"));
    EXPECT_TRUE(w->IsApplied());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(OptionsFrame, NoticesForLanguageChangesAndSafetyQuestionsOff)
{
    // The language list is filled during construction, so the translations have to be in place
    // before Build().
    InstallTranslations({QStringLiteral("de_DE"), QStringLiteral("fr_FR")});
    HDROptionsWindow* w = Build();
    ASSERT_EQ(w->m_pLanguageComboBox->count(), 2);
    // The fixture's locale en_GB is not among the installed languages, so the list falls back to
    // its first entry. That fallback gives no notice.
    ASSERT_TRUE(m_notices.isEmpty());
    const QString restart = QStringLiteral("Messagebox Erfordert einen Neustart des Programms.");
    w->m_pLanguageComboBox->setCurrentIndex(1);
    w->m_pLanguageComboBox->setCurrentIndex(0);
    // Every change of the selection gives a notice, even the one that returns to the starting
    // language: 0 to 1 and 1 to 0 make two.
    EXPECT_EQ(m_notices, QStringList({restart, restart}));
    m_notices.clear();

    const QString safety = QStringLiteral("Das Abschalten der Sicherheitsabfragen ist gefährlich.");
    w->m_pAutoSafeBoxCheckBox->setChecked(false);
    // Only switching the safety questions off warns. Switching them on again, below, leaves the
    // list at one entry.
    EXPECT_EQ(m_notices, QStringList{safety});
    w->m_pAutoSafeBoxCheckBox->setChecked(true);
    EXPECT_EQ(m_notices, QStringList{safety});

    // The language reaches COptions with the apply, not before.
    w->m_pLanguageComboBox->setCurrentIndex(1);
    // COptions holds de_DE here and not the fixture's en_GB, because construction already applied
    // the first entry of the list. The selection of French waits for the next apply.
    EXPECT_EQ(COptions::getInstance()->m_sLocale, QStringLiteral("de_DE"));
    w->applyClicked();
    EXPECT_EQ(COptions::getInstance()->m_sLocale, QStringLiteral("fr_FR"));
}

// Letters of the plain alphabet, digits, blanks and the signs # - + ( ) _ are kept in these cases.
// Each other character becomes one underscore, so the four characters "x"; turn into _x__.
TEST_F(OptionsFrame, FileNamePartsAreCleanedAndTheExampleFollows)
{
    HDROptionsWindow* w = Build();
    const struct
    {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"a/b:c", "a_b_c"}, {"x #", "x #"}, {"Grün", "Gr_n"}, {"A-+()_9", "A-+()_9"}, {"\"x\";", "_x__"},
    };
    for (const auto& c : cases)
    {
        // The typed text is decoded as UTF-8 first, so the umlaut in "Grün" is one character and
        // gives one underscore, not two.
        w->m_pPrefixLineEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(w->GetExportPrefix(), QString::fromUtf8(c.kept)) << c.typed;
        w->m_pSuffixLineEdit->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(w->GetExportSuffix(), QString::fromUtf8(c.kept)) << c.typed;
    }

    w->m_pPrefixLineEdit->setText(QStringLiteral("X"));
    w->m_pSuffixLineEdit->setText(QString());
    w->m_pExportFormatComboBox->setCurrentIndex(1);
    // The underscore between part and name appears only with a part that is not empty: "X" with no
    // suffix gives X_Dateiname, without a trailing underscore. Format index 1 gives .exr and index
    // 2 gives .hdr.
    EXPECT_EQ(w->m_pFileNameExampleLabel->text(), QStringLiteral("-> <b>X_Dateiname.exr</b>"));
    w->m_pPrefixLineEdit->setText(QString());
    w->m_pSuffixLineEdit->setText(QStringLiteral("S"));
    w->m_pExportFormatComboBox->setCurrentIndex(2);
    EXPECT_EQ(w->m_pFileNameExampleLabel->text(), QStringLiteral("-> <b>Dateiname_S.hdr</b>"));

    // Without the original path the rows hide; their values stay.
    w->m_pUseOriginalPathCheckBox->click();
    EXPECT_FALSE(w->IsUseOriginalPath());
    // isHidden() is asked because the window itself is never shown here; isVisible() would be
    // false for each row in either state.
    EXPECT_TRUE(w->m_pPrefixLineEdit->isHidden());
    EXPECT_TRUE(w->m_pFileNameExampleLabel->isHidden());
    EXPECT_EQ(w->GetExportSuffix(), QStringLiteral("S"));
    w->m_pUseOriginalPathCheckBox->click();
    EXPECT_FALSE(w->m_pPrefixLineEdit->isHidden());
}

TEST_F(OptionsFrame, HelpTextPerTabInTheInformationDockAndTheOldTextBackOnClose)
{
    HDRInfoDockWidget dock(QStringLiteral("Info"), nullptr);
    // The dock is a local object behind a global pointer, so the previous pointer is kept and put
    // back before the dock goes out of scope.
    HDRInfoDockWidget* previous = g_pInfoDockWidget;
    g_pInfoDockWidget = &dock;
    dock.UpdateText(QStringLiteral("before"));
    {
        HDROptionsWindow* w = Build();
        // Closed without having been shown: the dock keeps its text.
        w->done(0);
        EXPECT_EQ(dock.m_sText, QStringLiteral("before"));
        // Showing keeps the dock's present text, "before", and replaces it with the help of the
        // first tab.
        w->show();
        EXPECT_TRUE(dock.m_sText.startsWith(QStringLiteral("HDROptionsWindow Programm lumivex")));
        EXPECT_TRUE(dock.m_sText.endsWith(QStringLiteral("HDROptionsWindow Previewsize")));
        w->m_pTabWidget->setCurrentIndex(2);
        EXPECT_EQ(dock.m_sText, QStringLiteral("HDROptionsWindow Automatics"));
        EXPECT_TRUE(w->m_pInfoBrowser->toPlainText().contains(QStringLiteral("HDROptionsWindow Automatics")));
        w->m_pTabWidget->setCurrentIndex(1);
        // The texts of the first and second tab begin alike, so this check proves only that the
        // text of tab 2 has been replaced.
        EXPECT_TRUE(dock.m_sText.startsWith(QStringLiteral("HDROptionsWindow Programm lumivex")));
        w->CloseControlled();
        EXPECT_EQ(dock.m_sText, QStringLiteral("before"));
        // The window is destroyed while the dock still exists and the global pointer still leads
        // to it.
        m_window.reset();
    }
    g_pInfoDockWidget = previous;
}

// Each edit is seen at once through the window's own getters and through the shared settings
// objects, while the file keeps the values written at construction.
TEST_F(OptionsFrame, EditsReachReadersBeforeApply)
{
    HDROptionsWindow* w = Build();
    // The folder has to exist, because GetPath() answers with the current folder for one that does
    // not.
    QDir().mkpath(m_home.path() + QStringLiteral("/res"));
    w->m_pPathLineEdit[3]->setText(m_home.path() + QStringLiteral("/res"));
    EXPECT_EQ(w->GetPath(HDROptionsWindow::ePathResults), m_home.path() + QStringLiteral("/res"));
    w->m_pHDRGammaViewCheckBox->setChecked(true);
    EXPECT_TRUE(w->IsHDRGammaViewOn());
    EXPECT_TRUE(DocumentSettings()->HDRGammaView());
    w->m_pResetHDRAlgorithmCheckBox->setChecked(false);
    EXPECT_FALSE(w->IsResetHDRAlgorithmOn());
    EXPECT_FALSE(AppOptions()->Get()->automatics.bResetHDRAlgorithm);
    w->m_pPngInterlacedCheckBox->setChecked(true);
    EXPECT_TRUE(DocumentSettings()->FileFormat().bPngInterlaced);
    // Nothing was written.
    EXPECT_FALSE(Stored("gamma/view").toBool());
    // The box is off by now, so a stored true proves that the file still holds the default.
    EXPECT_TRUE(Stored("automatics/m_pResetHDRAlgorithmCheckBox").toBool());
}
