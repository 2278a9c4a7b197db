// Which catalogue the program takes: the options window's language box lists the shipped ones in
// their own names; a damaged or foreign catalogue file is refused and German stays. The options
// window's undo box tells in each language why it offers no choice.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHelpEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "services/CDialogAnswerer.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
// Runs the options and the options window against folders the fixture chooses, and checks which
// language results and how it shows. Two tests load and install a translator themselves and build
// the window anew for each language; the test of damaged files goes through the settings file and
// the options' own start instead. Home folder, installation folder, options instance and box
// answerer are shared by the whole process, so SetUp sets what every test needs and TearDown puts
// it back. Each test names its installation folder before it first asks for the options.
class LanguageChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_install.isValid());
        // Read before the next line replaces it, since TearDown has to put this value back.
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        ASSERT_TRUE(CAppPaths::MakeUserDataFolder());
        // A message box handed to the answerer gets the fixed answer 0, so no test depends on a
        // user's click.
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    }
    void TearDown() override
    {
        // The options go while the temporary folders are still set, and the next test's
        // getInstance starts with a new object.
        COptions::destroy();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetInstallationFolder(QString());
        CAppPaths::SetHomeFolder(m_previousHome);
    }
    QString Qm(const QString& locale) const
    {
        return CompiledQmDir() + QStringLiteral("/hdrhalvero_") + locale + QStringLiteral(".qm");
    }
    // Same file name as Qm, but below the temporary installation: tests read from Qm and write
    // here, so the built catalogues stay untouched.
    QString InstalledQm(const QString& locale) const
    {
        return m_install.path() + QStringLiteral("/translations/hdrhalvero_") + locale +
               QStringLiteral(".qm");
    }
    QString LanguageIni() const { return CAppPaths::UserDataFolder() + QStringLiteral("/language.ini"); }

    // Both directories are deleted with the fixture object, which happens after TearDown has
    // turned the paths away from them.
    QTemporaryDir m_home;
    QTemporaryDir m_install;
    QString m_previousHome;
};
} // namespace

// The box offers the three shipped catalogues, each in its own language, whatever the interface's.
TEST_F(LanguageChoice, LanguageBoxListsTheShippedCatalogues)
{
    // The installation folder is the parent of the catalogue folder: for /build/translations this
    // gives /build.
    CAppPaths::SetInstallationFolder(QFileInfo(CompiledQmDir()).absolutePath());
    for (const QString& interfaceLocale : Locales())
    {
        QTranslator translator;
        ASSERT_TRUE(translator.load(Qm(interfaceLocale)));
        // Installed before the window is built, so that texts looked up in its constructor are
        // already in this language.
        QCoreApplication::installTranslator(&translator);
        // Set directly, without init: the catalogue comes from the local translator, and this
        // value is what the box's current entry is compared with below.
        COptions::getInstance()->m_sLocale = interfaceLocale;
        auto window = std::make_unique<HDROptionsWindow>(nullptr);
        auto* box = window->findChild<GUI::CComboBox*>(QString());
        QStringList names;
        QStringList locales;
        // The language box is recognised by the data of its first entry, de_DE, which does not
        // change with the interface language as captions do.
        for (GUI::CComboBox* combo : window->findChildren<GUI::CComboBox*>())
            if (combo->count() > 0 && combo->itemData(0).toString() == QLatin1String("de_DE"))
                box = combo;
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->count(); ++i)
        {
            names << box->itemText(i);
            locales << box->itemData(i).toString();
        }
        EXPECT_EQ(names, QStringList({QStringLiteral("Deutsch"), QStringLiteral("English"),
                                      QString::fromUtf8("Français")}))
            << interfaceLocale.toStdString();
        EXPECT_EQ(locales, Locales());
        // The current entry is the interface's language.
        EXPECT_EQ(box->currentData().toString(), interfaceLocale);
        // The window goes first, because removing a translator sends a language change to the
        // widgets that still exist.
        window.reset();
        QCoreApplication::removeTranslator(&translator);
    }
}

// A catalogue cut short or a file of another kind under a catalogue's name: the translator refuses
// it, the first usable catalogue (German) is taken and the start goes on.
TEST_F(LanguageChoice, DamagedOrForeignCatalogueIsRefusedAndGermanStays)
{
    CAppPaths::SetInstallationFolder(m_install.path());
    ASSERT_TRUE(QDir().mkpath(m_install.path() + QStringLiteral("/translations")));
    // German is the only whole catalogue in this installation; the loop writes nothing but damaged
    // files beside it.
    ASSERT_TRUE(QFile::copy(Qm(QStringLiteral("de_DE")), InstalledQm(QStringLiteral("de_DE"))));
    QFile english(Qm(QStringLiteral("en_GB")));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    // The whole English file is the raw material for the cut cases, and its bytes also go into the
    // file with the French name.
    const QByteArray whole = english.readAll();

    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // With a catalogue of 1000 bytes the files would be 16, 500, 999, 8 + 4096 = 4104 and 0 bytes
    // long.
    const Case cases[] = {
        {"header only", whole.left(16)},
        {"cut in half", whole.left(whole.size() / 2)},
        {"last byte missing", whole.left(whole.size() - 1)},
        {"foreign file", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4096, '\x11')},
        {"empty file", QByteArray()},
    };
    for (const Case& c : cases)
    {
        for (const QString& locale : {QStringLiteral("en_GB"), QStringLiteral("fr_FR")})
        {
            // In the first round there is nothing to remove yet, so the result is not checked.
            QFile::remove(InstalledQm(locale));
            QFile file(InstalledQm(locale));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            // Closing writes out buffered bytes, so the options meet the file at its full intended
            // length.
            file.close();
            {
                // The inner scope matters: QSettings writes its changes at the latest when
                // destroyed, so the choice is on disk before the options start.
                QSettings ini(LanguageIni(), QSettings::IniFormat);
                ini.setValue(QStringLiteral("locale"), locale);
            }
            // A new instance is needed in each round, or the state from the previous file and
            // setting would be tested again.
            COptions::destroy();
            COptions* options = COptions::getInstance();
            // The file exists under the right name here, so availability has to depend on its
            // content.
            EXPECT_FALSE(options->IsLocaleAvailable(locale)) << c.what;
            ::testing::internal::CaptureStdout();
            options->init();
            const std::string out = ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(options->m_sLocale, QStringLiteral("de_DE")) << c.what << " " << locale.toStdString();
            EXPECT_NE(out.find("Selected Locale: de_DE"), std::string::npos) << c.what;
            // Asks the options' own translator, which is not installed in this test. A German text
            // shows that the catalogue itself was loaded, not just the locale name set.
            EXPECT_EQ(options->m_Translator.translate("HDRShortcutWindow", "Shortcut Window Title"),
                      QString::fromUtf8("Tastaturkürzel"))
                << c.what;
            EXPECT_TRUE(QFile::exists(LanguageIni())) << c.what;
        }
    }
}

// Projects keep no undo points: in each language the undo box shows off, a click changes nothing, and
// its tooltip says why (pictures options-undo-*.png and options-undo-tip-*.png in the test folder).
TEST_F(LanguageChoice, UndoBoxSaysInEachLanguageWhyItOffersNoChoice)
{
    CAppPaths::SetInstallationFolder(QFileInfo(CompiledQmDir()).absolutePath());
    const struct
    {
        const char* locale;
        const char* caption;
        const char* tip;
    } cases[] = {
        {"de_DE", "Undo Stufen in Projekten speichern",
         "Projekte behalten keine Undo-Punkte: Ein geöffnetes Projekt beginnt mit einer leeren Zeitleiste."},
        {"en_GB", "Save undo levels in projects",
         "Projects do not keep undo points: an opened project starts with an empty timeline."},
        {"fr_FR", "Enregistrer les niveaux d'annulation dans les projets",
         "Les projets ne conservent pas les points d'annulation : un projet ouvert commence avec une "
         "chronologie vide."},
    };
    for (const auto& c : cases)
    {
        const QString locale = QLatin1String(c.locale);
        SCOPED_TRACE(c.locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(Qm(locale)));
        QCoreApplication::installTranslator(&translator);
        COptions::getInstance()->m_sLocale = locale;
        auto window = std::make_unique<HDROptionsWindow>(nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The checks reach the box through the window's member, so they do not depend on its
        // caption, which is itself under test.
        QCheckBox* box = window->m_pUndoSaveCheckBox;
        // Its group is never shown; shown here, the box is what a user would get.
        QWidget* group = box->parentWidget();
        group->show();
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption));
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
        // A disabled widget does not act on mouse clicks, so the box must stay unchecked and the
        // apply button must not come on.
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(window->m_pApplyButton->isEnabled());
        // Compared as plain text and trimmed, because a tooltip may carry markup; the later check
        // against QToolTip compares the raw strings.
        EXPECT_EQ(Translations::PlainText(box->toolTip()).trimmed(), QString::fromUtf8(c.tip));

        // Hovered, the disabled box shows its tooltip.
        QToolTip::hideText();
        const QPoint at = box->rect().center();
        QTest::mouseMove(box, at);
        // The event is built and sent by hand, with the position in the box and on the screen,
        // instead of waiting for Qt's hover delay.
        QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &help);
        QCoreApplication::processEvents();
        EXPECT_EQ(QToolTip::text(), box->toolTip());
        const QString folder = QDir::currentPath();
        // Qt shows a tooltip in a top-level window of its own, so it is not among the options
        // window's children and is looked up by object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            {
                EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/options-undo-tip-") + locale +
                                           QStringLiteral(".png")));
            }
        // Hidden so that the next language does not start with this tip still showing.
        QToolTip::hideText();
        EXPECT_TRUE(group->grab().save(folder + QStringLiteral("/options-undo-") + locale + QStringLiteral(".png")));
        window.reset();
        QCoreApplication::removeTranslator(&translator);
    }
}
