// The open dialogs as a user meets them in each shipped language: Qt's own texts (buttons, labels,
// the dialog's list) in the chosen language from Qt's catalogue, the images of every listed kind as
// the preselected filter, and no file name filled in, also when the remembered folder is gone.
#include <QApplication>
#include "document/CDocument.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/HDRMainWindow.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
// Starts the program's window in each language, triggers its two open commands and examines the
// file dialog that appears. Start takes the options through choosing a locale, loading and
// installing both translators, and only then builds the window. An open command does not return
// until its dialog closes, so the checks run in a timer callback inside the dialog's event loop
// and end by closing it. Window, translators and options depend on each other and are taken down
// in that order, between languages as well as in TearDown.
class OpenDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        ASSERT_TRUE(CAppPaths::MakeUserDataFolder());
        CAppPaths::SetInstallationFolder(QFileInfo(CompiledQmDir()).absolutePath());
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    }
    void TearDown() override
    {
        m_window.reset();
        // After a complete run the test has already removed these, and removing a translator that
        // is not installed does nothing. It matters when an ASSERT ends the test in the middle of
        // a language.
        if (COptions* options = COptions::getInstance())
        {
            // The application holds only pointers to the translators, which are members of the
            // options, so they are taken out before the options are destroyed.
            QCoreApplication::removeTranslator(&options->m_Translator);
            QCoreApplication::removeTranslator(&options->m_QtTranslator);
        }
        COptions::destroy();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetInstallationFolder(QString());
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    // The program's start for a language: the options choose and load both catalogues, and they are
    // installed as the program installs them.
    HDRMainWindow* Start(const QString& locale)
    {
        COptions* options = COptions::getInstance();
        // The locale has to be set before init, which picks the catalogues by it.
        options->SetLocale(locale);
        ::testing::internal::CaptureStdout();
        options->init();
        // Qt asks the translator installed last first, so where both catalogues know a text, the
        // program's own wording wins.
        QCoreApplication::installTranslator(&options->m_QtTranslator);
        QCoreApplication::installTranslator(&options->m_Translator);
        m_window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
        ::testing::internal::GetCapturedStdout();
        m_window->show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns a
        // pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The fixture keeps ownership; the pointer is valid until m_window is reset at the end of
        // the round.
        return m_window.get();
    }

    QTemporaryDir m_home;
    QString m_previousHome;
    std::unique_ptr<HDRMainWindow> m_window;
};
} // namespace

TEST_F(OpenDialogs, SpeakTheLanguageOfferTheImagesFirstAndNameNoFile)
{
    // The texts are UTF-8, hence fromUtf8 in the comparisons. The & in a button text marks its
    // shortcut letter and is part of what text() returns.
    struct SCase
    {
        const char* pLocale;
        const char* pImages; // the first filter's name
        const char* pOpen;   // Qt's open and cancel buttons
        const char* pCancel;
        const char* pFileType; // the label of the filter box
    };
    const SCase cases[] = {
        {"de_DE", "Bilddateien", "&Öffnen", "Abbrechen", "Dateien des Typs:"},
        {"en_GB", "Image files", "&Open", "Cancel", "Files of type:"},
        {"fr_FR", "Fichiers image", "&Ouvrir", "Annuler", "Fichiers de type :"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pLocale);
        HDRMainWindow* w = Start(QLatin1String(c.pLocale));
        // The remembered folder went away since: its last part must not become the file's name.
        const QString kept = m_home.path() + QStringLiteral("/photos");
        ASSERT_TRUE(QDir().mkpath(kept));
        // Only photos exists; gone was never created. The dialog must therefore open in photos,
        // with neither gone nor IMG_1.jpg in its name field.
        w->pathToFolderSettings(kept + QStringLiteral("/gone/IMG_1.jpg"), QStringLiteral("lastDialogPath"), true);

        for (QAction* action : {w->loadImageAct, w->loadExposureLatitudeAct})
        {
            SCOPED_TRACE(action->text().toStdString());
            bool seen = false;
            // Queued before the command is triggered, since nothing after trigger runs while the
            // dialog is open. Capturing locals by reference works because trigger is still waiting
            // when the callback runs.
            QTimer::singleShot(
                0, w,
                [&]
                {
                    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                    if (!dialog)
                    {
                        ADD_FAILURE() << "no file dialog";
                        return;
                    }
                    // Set before the checks, so a failed check is not also reported as a dialog
                    // that never came.
                    seen = true;
                    (void)QTest::qWaitForWindowExposed(dialog);
                    const QStringList filters = dialog->nameFilters();
                    ASSERT_GE(filters.size(), 3);
                    // A filter reads as name, space and patterns in brackets, so the German one
                    // must begin with "Bilddateien (".
                    EXPECT_TRUE(filters.first().startsWith(QString::fromUtf8(c.pImages) + QStringLiteral(" (")))
                        << filters.first().toStdString();
                    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.jpg")));
                    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.png")));
                    EXPECT_TRUE(filters.first().contains(QStringLiteral("*.nef")));
                    EXPECT_EQ(dialog->selectedNameFilter(), filters.first());
                    EXPECT_TRUE(filters.at(1).endsWith(QStringLiteral("(*.*)")));
                    // This name, like buttonBox and fileTypeLabel below, belongs to the widgets of
                    // Qt's own file dialog; a native platform dialog would not have them.
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    EXPECT_TRUE(name->text().isEmpty()) << name->text().toStdString();
                    // Canonical paths resolve symbolic links, so a temporary folder reached
                    // through a link still compares equal.
                    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(kept).canonicalPath());
                    // Qt's own texts come from Qt's catalogue of the language.
                    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                    ASSERT_NE(buttons, nullptr);
                    QStringList texts;
                    // The texts are collected and searched, because the order of the buttons
                    // differs between platforms.
                    for (QAbstractButton* b : buttons->buttons())
                        texts << b->text();
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.pOpen))) << texts.join(QLatin1Char('|')).toStdString();
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(c.pCancel))) << texts.join(QLatin1Char('|')).toStdString();
                    auto* type = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
                    ASSERT_NE(type, nullptr);
                    EXPECT_EQ(type->text(), QString::fromUtf8(c.pFileType));
                    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_translations-grabs");
                    QDir().mkpath(folder);
                    // The name holds the language but not the command, so the picture from the
                    // second command replaces the first.
                    EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/open-dialog-") + QLatin1String(c.pLocale) +
                                                    QStringLiteral(".png")));
                    // Escape cancels the dialog, which ends its event loop and lets trigger
                    // return.
                    QTest::keyClick(dialog, Qt::Key_Escape);
                });
            action->trigger();
            EXPECT_TRUE(seen);
            // A cancelled dialog must leave the document without a series.
            EXPECT_EQ(w->Document()->Series(), nullptr);
        }
        m_window.reset();
        QCoreApplication::removeTranslator(&COptions::getInstance()->m_Translator);
        QCoreApplication::removeTranslator(&COptions::getInstance()->m_QtTranslator);
        // The next Start then gets new options, with nothing loaded for the previous language.
        COptions::destroy();
    }
}
