// The built program in each language, as an installer and a user start it: "-InitializeAndExit
// -Lang_EN" writes the locale, the next plain start on a bracket shows its menus, docks and the
// options window in that language; a first start on an English system picks English by itself.
// The grabbed pictures are kept in the test's folder ("language-<locale>-*.png") to be looked at.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "fresh_ini.h"
#include "started_language.h"
#include "translations_support.h"

namespace
{
struct SStart
{
    int exitCode = -1;
    QString log;
    QString locale; // language.ini
    QImage options; // the options window, opened from the menu
    QImage main;    // the main window beneath it
};

class StartedInLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
        env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
        // A German system unless a test says otherwise.
        started_language::SetLanguage(env, QStringLiteral("de_DE"));
        env.remove(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"));
        return env;
    }

    int Install(const QString& languageSwitch) const
    {
        QProcess installer;
        installer.setProcessEnvironment(Environment());
        installer.start(QStringLiteral(HALVERO_EDITOR_EXE),
                        {QStringLiteral("-InitializeAndExit"), languageSwitch});
        EXPECT_TRUE(installer.waitForFinished(600000));
        return installer.exitCode();
    }

    // A plain start (on the sample bracket unless told otherwise) that opens the options window from its
    // menu, then ends.
    SStart Start(const QString& name, QProcessEnvironment env, bool withBracket = true) const
    {
        const QString grab =
            QDir::current().absoluteFilePath(QStringLiteral("language-") + name + QStringLiteral(".png"));
        const QString mainGrab = grab.left(grab.size() - 4) + QStringLiteral(".main.png");
        QFile::remove(grab);
        QFile::remove(mainGrab);
        env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("500"));
        env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("propertiesAct"));
        env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral(HALVERO_EDITOR_EXE), withBracket ? Translations::SmallBracket() : QStringList());
        SStart result;
        EXPECT_TRUE(editor.waitForFinished(600000));
        result.exitCode = editor.exitCode();
        QFile log(m_home.path() + QStringLiteral("/Lumivex Halvero Pro/startup.log"));
        if (log.open(QIODevice::ReadOnly))
            result.log = QString::fromUtf8(log.readAll());
        result.locale = LanguageIniLocale();
        result.options = QImage(grab);
        result.main = QImage(mainGrab);
        return result;
    }

    QString LanguageIniLocale() const
    {
        const QString path = m_home.path() + QStringLiteral("/Lumivex Halvero Pro/language.ini");
        return QFile::exists(path)
                   ? FreshIniValue(path, QStringLiteral("locale")).toString()
                   : QString();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
};
} // namespace

// The installer's switch, then a user's start: menus, docks and the options window in the language.
TEST_F(StartedInLanguage, InstallerSwitchChoosesTheLanguageOfTheNextStart)
{
    struct Case
    {
        const char* languageSwitch;
        const char* locale;
        const char* optionsTitle;
    };
    const Case cases[] = {{"-Lang_EN", "en_GB", "Preferences"}, {"-Lang_FR", "fr_FR", "Préférences"}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(Install(QLatin1String(c.languageSwitch)), 0);
        EXPECT_EQ(LanguageIniLocale(), QLatin1String(c.locale));
        const SStart start = Start(QLatin1String(c.locale), Environment());
        EXPECT_EQ(start.exitCode, 0) << c.locale;
        EXPECT_TRUE(start.log.contains(QStringLiteral("Selected Locale: ") + QLatin1String(c.locale)))
            << start.log.left(400).toStdString();
        EXPECT_EQ(start.locale, QLatin1String(c.locale));
        ASSERT_FALSE(start.options.isNull()) << c.locale;
        ASSERT_FALSE(start.main.isNull()) << c.locale;
        EXPECT_EQ(start.options.text(QStringLiteral("Title")), QString::fromUtf8(c.optionsTitle));
        EXPECT_GT(start.main.width(), start.options.width() / 2);
    }
}

// No language.ini and an English system: English is chosen and stored.
TEST_F(StartedInLanguage, EnglishSystemLocaleStartsInEnglish)
{
    QProcessEnvironment env = Environment();
    started_language::SetLanguage(env, QStringLiteral("en_GB"));
    const SStart start = Start(QStringLiteral("system-en_GB"), env, false);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_TRUE(start.log.contains(QStringLiteral("Selected Locale: en_GB")))
        << start.log.left(400).toStdString();
    EXPECT_EQ(start.locale, QStringLiteral("en_GB"));
    ASSERT_FALSE(start.options.isNull());
    EXPECT_EQ(start.options.text(QStringLiteral("Title")), QStringLiteral("Preferences"));
}
