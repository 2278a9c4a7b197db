// Language choice: system locale or "language.ini", the supported table, the fallback to the first
// locale with a usable translation, and what SetLocale stores.
#include <QFileInfo>

#include "host/COptions.h"
#include "ui_startup_support.h"

namespace
{
// Checks how COptions chooses, loads and stores the interface language. The fixture tests copy
// compiled translations into a fresh installation folder where they need them, set a system locale
// name or write language.ini, and run init(). They then compare the locale held in memory, the one
// stored in the file and a text from the loaded translator, since these three can differ. The
// COptions object and the system locale name outlive a single test, so both are reset after it.
// The last test needs no folders and checks only the table of supported locales.
class OptionsTest : public FreshFolders
{
protected:
    // The COptions object goes first, while the folders of this test are still in place; the base
    // class ends its own setup last.
    void TearDown() override
    {
        COptions::destroy();
        COptions::SetSystemLocaleName(QString());
        FreshFolders::TearDown();
    }
    // Copies the compiled fixture translations of these locales into the installation folder.
    void InstallTranslations(const QStringList& locales)
    {
        // QFile::copy does not create folders, so the target folder must exist first.
        QDir().mkpath(InstallPath(QStringLiteral("translations")));
        for (const QString& locale : locales)
        {
            const QString name = QStringLiteral("hdrhalvero_") + locale + QStringLiteral(".qm");
            // QFile::copy refuses to overwrite, so installing the same locale twice in one test
            // fails here. A failed ASSERT leaves only this helper; the calling test goes on.
            ASSERT_TRUE(QFile::copy(QStringLiteral(HALVERO_TEST_QM_DIR "/") + name,
                                    InstallPath(QStringLiteral("translations/") + name)))
                << name.toStdString();
        }
    }
    // Reads the file itself rather than m_sLocale, so a locale that was chosen but not written
    // shows up.
    QString StoredLocale() const
    {
        return IniValue(UserFile(QStringLiteral("language.ini")), QStringLiteral("locale")).toString();
    }
    // Tells which translation is really loaded, whatever m_sLocale says: each usable fixture
    // translates this text differently.
    QString ProgramName() const
    {
        return COptions::getInstance()->m_Translator.translate("Program", "VERSION_NAME LUMIVEX");
    }
};

// en_US and it_IT are supported but left out on purpose: the cases below use them for a locale
// without a file.
const QStringList kAllFixtures = {QStringLiteral("de_DE"), QStringLiteral("en_GB"), QStringLiteral("fr_FR"),
                                  QStringLiteral("es_ES")};
} // namespace

TEST_F(OptionsTest, SystemLocaleChoosesTranslationAndIsStored)
{
    InstallTranslations(kAllFixtures);
    struct Case
    {
        const char* system;
        const char* locale;
        const char* name;
    };
    // Case and country do not matter when the language matches: DE_at gives de_DE. A language
    // outside the table, as in pt_BR, gives en_GB.
    const Case cases[] = {
        {"de_CH", "de_DE", "Lumivex Halvero Pro (Deutsch)"},
        {"DE_at", "de_DE", "Lumivex Halvero Pro (Deutsch)"},
        {"pt_BR", "en_GB", "Lumivex Halvero Pro (English)"},
        {"en_NZ", "en_GB", "Lumivex Halvero Pro (English)"},
        {"fr_CA", "fr_FR", "Lumivex Halvero Pro (Français)"},
        // en_US is supported but has no translation here: the other English one before the table's order.
        {"en_US", "en_GB", "Lumivex Halvero Pro (English)"},
    };
    for (const Case& c : cases)
    {
        // The previous round stored its locale here, and a stored locale would win over the
        // system's.
        QFile::remove(UserFile(QStringLiteral("language.ini")));
        COptions::SetSystemLocaleName(QLatin1String(c.system));
        COptions::getInstance()->init();
        EXPECT_EQ(COptions::getInstance()->m_sLocale, QLatin1String(c.locale)) << c.system;
        EXPECT_EQ(StoredLocale(), QLatin1String(c.locale)) << c.system;
        EXPECT_EQ(ProgramName(), QString::fromUtf8(c.name)) << c.system;
    }
}

TEST_F(OptionsTest, LanguageIniWinsOverSystemLocale)
{
    InstallTranslations(kAllFixtures);
    // Differs from en_GB, so the xx_XX case shows that an unknown stored text does not fall back
    // to the system locale.
    COptions::SetSystemLocaleName(QStringLiteral("de_DE"));
    struct Case
    {
        const char* stored;
        const char* locale;
    };
    // it_IT has no file: the first available locale, de_DE, is loaded and written back. An unknown
    // text becomes en_GB before anything is tried. es_ES's file does not name the program.
    const Case cases[] = {
        {"fr_FR", "fr_FR"}, {"it_IT", "de_DE"}, {"xx_XX", "en_GB"}, {"es_ES", "de_DE"}, {"", "en_GB"}};
    for (const Case& c : cases)
    {
        // Written anew each round because init() writes back: after it_IT the file holds de_DE.
        WriteIni(UserFile(QStringLiteral("language.ini")), QStringLiteral("locale"), QLatin1String(c.stored));
        COptions::getInstance()->init();
        EXPECT_EQ(COptions::getInstance()->m_sLocale, QLatin1String(c.locale)) << c.stored;
        EXPECT_EQ(StoredLocale(), QLatin1String(c.locale)) << c.stored;
    }
}

TEST_F(OptionsTest, WithoutTranslationsTheCandidateIsStoredAndTextsStayGerman)
{
    // fr_CH still leads to fr_FR by its language. With no translation installed there is nothing
    // to fall back to, so that candidate stays.
    COptions::SetSystemLocaleName(QStringLiteral("fr_CH"));
    COptions::getInstance()->init();
    EXPECT_EQ(COptions::getInstance()->m_sLocale, QStringLiteral("fr_FR"));
    EXPECT_EQ(StoredLocale(), QStringLiteral("fr_FR"));
    EXPECT_TRUE(COptions::getInstance()->m_Translator.isEmpty());
}

TEST_F(OptionsTest, AvailabilityNeedsTheProgramName)
{
    InstallTranslations(kAllFixtures);
    COptions* options = COptions::getInstance();
    EXPECT_TRUE(options->IsLocaleAvailable(QStringLiteral("de_DE")));
    EXPECT_TRUE(options->IsLocaleAvailable(QStringLiteral("fr_FR")));
    // Refused for different reasons: es_ES has a file that lacks the program name, it_IT has no
    // file at all.
    EXPECT_FALSE(options->IsLocaleAvailable(QStringLiteral("es_ES")));
    EXPECT_FALSE(options->IsLocaleAvailable(QStringLiteral("it_IT")));
}

TEST_F(OptionsTest, SetLocaleTakesSupportedLocalesOnlyAndLoadsNothing)
{
    InstallTranslations(kAllFixtures);
    COptions::SetSystemLocaleName(QStringLiteral("de_DE"));
    COptions* options = COptions::getInstance();
    // Both start as false so that the checks after init() show that init() itself turns them on.
    options->m_bPreviewMode = false;
    options->m_bRealTimeMode = false;
    options->init();
    EXPECT_TRUE(options->m_bPreviewMode);
    EXPECT_TRUE(options->m_bRealTimeMode);

    for (const char* refused : {"de_AT", "DE_DE", "de", ""})
    {
        options->SetLocale(QLatin1String(refused));
        EXPECT_EQ(options->m_sLocale, QStringLiteral("de_DE")) << refused;
        EXPECT_EQ(StoredLocale(), QStringLiteral("de_DE")) << refused;
    }
    options->SetLocale(QStringLiteral("fr_FR"));
    EXPECT_EQ(options->m_sLocale, QStringLiteral("fr_FR"));
    EXPECT_EQ(StoredLocale(), QStringLiteral("fr_FR"));
    // The interface keeps its language until init runs again.
    EXPECT_EQ(ProgramName(), QStringLiteral("Lumivex Halvero Pro (Deutsch)"));
    // The stored fr_FR now wins over the system's de_DE, and the translator is loaded anew.
    options->init();
    EXPECT_EQ(ProgramName(), QString::fromUtf8("Lumivex Halvero Pro (Français)"));
}

TEST(OptionsTable, SupportedLocalesInOrder)
{
    // The order is part of the behaviour: the fallback takes the first usable entry, so moving
    // de_DE changes what a stored it_IT ends up with.
    const char* expected[] = {"de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES"};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(COptions::LOCALES[i], expected[i]);
        EXPECT_TRUE(COptions::CheckValidLocale(QLatin1String(expected[i])));
    }
    // The check is exact about case, unlike the matching of a system locale name.
    EXPECT_FALSE(COptions::CheckValidLocale(QStringLiteral("en_us")));
}
