// A dock host whose add-on slot 0 holds the factory add-on, its description copied into a temporary
// user folder, for the language tests of the post-processing dock.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "translations_support.h"

namespace Translations
{
class CAddonHost : public QWidget, public IPostProcessingDockHost
{
public:
    QString AddonGetXmlName(int slot) const override
    {
        return slot == 0 ? QStringLiteral("halvero_effects.xml") : QString();
    }
    bool AddonIsValid(int slot) const override { return slot == 0; }
    QString PostProcessingUserDataFolder() const override { return m_sFolder; }

    // Places the factory add-on's description in the user's add-on folder under `home`.
    bool InstallFactoryAddon(const QTemporaryDir& home)
    {
        m_sFolder = home.path() + QLatin1Char('/');
        return QDir().mkpath(m_sFolder + QStringLiteral("Addons/xml")) &&
               QFile::copy(SourceDir() + QStringLiteral("/resources/addons/halvero/xml/halvero_effects.xml"),
                           m_sFolder + QStringLiteral("Addons/xml/halvero_effects.xml"));
    }

    QString m_sFolder;
};
} // namespace Translations
