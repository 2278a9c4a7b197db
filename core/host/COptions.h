// The process-wide options object: the two working modes that calculations and displays consult, the
// user-interface locale and the translator of the interface's German source texts.
#pragma once

#include <QString>
#include <QTranslator>

#include <atomic>

class COptions
{
public:
    static COptions* getInstance();
    static void destroy();

    // The supported locales, in the order in which a usable translation is looked for.
    static const char* const LOCALES[6];

    // Chooses and loads the interface language ("language.ini", else the system locale) and turns both
    // modes on. Prints "Selected Locale: " and the choice; stores it in "language.ini".
    void init();
    // Stores a supported locale in "language.ini" and m_sLocale; anything else changes nothing. The
    // translation follows at the next init.
    void SetLocale(const QString& locale);
    static bool CheckValidLocale(const QString& locale);
    // A translation file for the locale that names the program ("VERSION_NAME LUMIVEX", "Program").
    bool IsLocaleAvailable(const QString& locale) const;
    // Loads the locale's catalogue of the installation's translations folder into translator; false
    // when there is none.
    static bool LoadTranslation(QTranslator* translator, const QString& locale);

    // The system locale's name as init sees it; a test may set another (empty: the real one).
    static void SetSystemLocaleName(const QString& name);
    static QString SystemLocaleName();

    // On: work on the preview-size buffers; off: on the full-size ones. The user's choice (the GUI thread
    // and the batch thread write it), read by workers on any thread; an operation that works in another
    // size hands that size to what it calls instead of switching this.
    std::atomic<bool> m_bPreviewMode{true};
    // On: a changed setting is recalculated at once. Written by the GUI thread, read by workers.
    std::atomic<bool> m_bRealTimeMode{true};
    QString m_sLocale;
    QTranslator m_Translator;
    // Qt's own catalogue of the chosen language (file dialogs, standard buttons), from Qt's
    // translations folder; empty where the system has none. main installs it beside m_Translator.
    QTranslator m_QtTranslator;

private:
    COptions() = default;
    // Created on first use by whichever thread comes first; the creation is serialised.
    static std::atomic<COptions*> m_pInstance;
};
