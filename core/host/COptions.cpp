/*
 * Chooses the interface language, loads its catalogues and records the choice in language.ini. The
 * candidate comes from that file or, without one, from the system, and is narrowed to one of the
 * six supported locales. If its catalogue proves unusable, the others are tried, and the outcome
 * sets Qt's own catalogue, the default locale and the file. The object doing this is a single
 * instance, made at the first getInstance call.
 */
#include "host/COptions.h"

#include <mutex>

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>

#include <cstdio>

#include "host/CAppPaths.h"
#include "settings/CSettingsFile.h"

std::atomic<COptions*> COptions::m_pInstance{nullptr};

// The order counts: init tries the catalogues in it when the wanted one is unusable.
const char* const COptions::LOCALES[6] = {"de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES"};

namespace
{
QMutex g_localeMutex;
QString g_sSystemLocale;

// Regional variants that share a translation with the main country of their language.
struct SLocaleReplacement
{
    const char* from;
    const char* to;
};
constexpr SLocaleReplacement kReplacements[] = {
    {"de_AT", "de_DE"}, {"de_CH", "de_DE"}, {"de_LU", "de_DE"}, {"de_LI", "de_DE"}, {"en_AU", "en_GB"},
    {"en_BZ", "en_GB"}, {"en_CA", "en_GB"}, {"en_CB", "en_GB"}, {"en_IN", "en_GB"}, {"en_IE", "en_GB"},
    {"en_JM", "en_GB"}, {"en_NZ", "en_GB"}, {"en_PH", "en_GB"}, {"en_ZA", "en_GB"}, {"en_TT", "en_GB"},
    {"fr_BE", "fr_FR"}, {"fr_CA", "fr_FR"}, {"fr_LU", "fr_FR"}, {"fr_CH", "fr_FR"},
};

QString LanguageIni()
{
    return CAppPaths::UserDataFolder() + QStringLiteral("/language.ini");
}

QString TranslationsFolder()
{
    return CAppPaths::InstallationFolder() + QStringLiteral("/translations");
}

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// translate returns an empty text for an unknown entry, so a catalogue that is empty or lacks this
// entry counts as unusable even if its file loaded.
bool NamesProgram(const QTranslator& translator)
{
    return !translator.translate("Program", "VERSION_NAME LUMIVEX").isEmpty();
}
} // namespace

namespace
{
std::mutex g_instanceMutex;
}

bool COptions::LoadTranslation(QTranslator* translator, const QString& locale)
{
    // QTranslator::load also tries shorter names, cutting at "_" and ".": after "hdrhalvero_fr_FR"
    // comes "hdrhalvero_fr". True therefore means that some file was loaded, not that it was the
    // exact locale's.
    return translator->load(QStringLiteral("hdrhalvero_") + locale, TranslationsFolder());
}

COptions* COptions::getInstance()
{
    // The acquire pairs with the release store below, so a thread that sees the pointer also sees
    // the finished object, without taking the mutex.
    COptions* p = m_pInstance.load(std::memory_order_acquire);
    if (p)
        return p;
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // Another thread may have made the instance while this one waited. Relaxed is enough here
    // because the mutex already orders the two.
    p = m_pInstance.load(std::memory_order_relaxed);
    if (!p)
    {
        p = new COptions();
        m_pInstance.store(p, std::memory_order_release);
    }
    return p;
}

void COptions::destroy()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The pointer is cleared before the object goes, and a later getInstance makes a new one.
    // Pointers handed out earlier are dangling from here on.
    delete m_pInstance.exchange(nullptr, std::memory_order_acq_rel);
}

void COptions::SetSystemLocaleName(const QString& name)
{
    QMutexLocker lock(&g_localeMutex);
    g_sSystemLocale = name;
}

QString COptions::SystemLocaleName()
{
    QMutexLocker lock(&g_localeMutex);
    return g_sSystemLocale.isEmpty() ? QLocale::system().name() : g_sSystemLocale;
}

bool COptions::CheckValidLocale(const QString& locale)
{
    // The comparison is exact, including case: "de" and "de_de" both fail.
    for (const char* supported : LOCALES)
        if (locale == QLatin1String(supported))
            return true;
    return false;
}

bool COptions::IsLocaleAvailable(const QString& locale) const
{
    // A translator of its own, so that a trial leaves the loaded catalogue alone.
    QTranslator probe;
    return LoadTranslation(&probe, locale) && NamesProgram(probe);
}

// Only records the choice; the loaded catalogue and the default locale stay until init runs. An
// unsupported name changes neither the file nor the member.
void COptions::SetLocale(const QString& locale)
{
    if (!CheckValidLocale(locale))
        return;
    CSettingsFile settingsFile(LanguageIni());
    QSettings& settings = *settingsFile;
    settings.setValue(QStringLiteral("locale"), locale);
    settingsFile.Save();
    m_sLocale = locale;
}

void COptions::init()
{
    m_bPreviewMode = true;
    m_bRealTimeMode = true;

    QString candidate;
    const QString ini = LanguageIni();
    if (QFile::exists(ini))
    {
        CSettingsFile settingsFile(ini, CSettingsFile::eRead);
        QSettings& settings = *settingsFile;
        // A missing key gives an empty text, which ends as en_GB below; the system locale is not
        // asked once the file exists.
        candidate = settings.value(QStringLiteral("locale")).toString();
    }
    else
    {
        candidate = SystemLocaleName();
        // No target in the table is itself a source, so one pass is enough and the order of the
        // entries does not matter.
        for (const SLocaleReplacement& r : kReplacements)
            candidate.replace(QLatin1String(r.from), QLatin1String(r.to), Qt::CaseInsensitive);
    }
    // A system locale such as "es_MX", which is in neither table, becomes en_GB and not es_ES.
    if (!CheckValidLocale(candidate))
        candidate = QStringLiteral("en_GB");

    LoadTranslation(&m_Translator, candidate);
    if (!NamesProgram(m_Translator))
    {
        // A catalogue of the same language comes first (en_US takes en_GB's), then the table's order.
        const QString language = candidate.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
        QStringList order;
        for (const char* locale : LOCALES)
            if (QLatin1String(locale).startsWith(language))
                order << QLatin1String(locale);
        for (const char* locale : LOCALES)
            if (!order.contains(QLatin1String(locale)))
                order << QLatin1String(locale);
        // For en_US the order is en_GB, en_US, de_DE, fr_FR, it_IT, es_ES; en_US itself is skipped
        // because it has just failed. If none is usable, the candidate stays as it was.
        for (const QString& locale : order)
        {
            if (locale != candidate && IsLocaleAvailable(locale))
            {
                candidate = locale;
                LoadTranslation(&m_Translator, candidate);
                break;
            }
        }
    }
    // Qt's own dialogs and buttons speak the same language: its catalogue for the locale, else for
    // the language alone ("qtbase_fr"); without one (a failed load leaves the translator empty) they
    // keep Qt's English.
    (void)m_QtTranslator.load(QStringLiteral("qtbase_") + candidate, QtTranslationsFolder());
    // Numbers the windows show (spin boxes, sizes, megapixels) follow the interface's language.
    QLocale::setDefault(QLocale(candidate));
    std::printf("Selected Locale: %s\n", candidate.toLocal8Bit().constData());
    std::fflush(stdout);
    // A fallback is saved too, so the next start reads it from the file. The candidate is one of
    // the six by now, so SetLocale accepts it.
    SetLocale(candidate);
}
