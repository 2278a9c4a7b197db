// The program's compiled catalogue of one language, installed while a test builds its windows in that
// language (for the programs that are given the catalogues' folder, HALVERO_FACTORY_TRANSLATIONS).
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

class CInstalledCatalogue
{
public:
    explicit CInstalledCatalogue(const char* locale)
    {
        m_bLoaded = m_translator.load(QStringLiteral("hdrhalvero_") + QLatin1String(locale),
                                      QStringLiteral(HALVERO_FACTORY_TRANSLATIONS));
        m_bInstalled = m_bLoaded && QCoreApplication::installTranslator(&m_translator);
    }
    ~CInstalledCatalogue() { Remove(); }
    CInstalledCatalogue(const CInstalledCatalogue&) = delete;
    CInstalledCatalogue& operator=(const CInstalledCatalogue&) = delete;

    bool IsLoaded() const { return m_bLoaded; }
    // Windows built from here on show the source texts again.
    void Remove()
    {
        if (m_bInstalled)
            QCoreApplication::removeTranslator(&m_translator);
        m_bInstalled = false;
    }

private:
    QTranslator m_translator;
    bool m_bLoaded = false;
    bool m_bInstalled = false;
};
