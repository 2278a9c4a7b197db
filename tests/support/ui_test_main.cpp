// The main of every window test group: the application object and the engine exist before any test
// runs (without the single-instance channel), the per-user folders lie in a temporary home and the
// runtime folder is a temporary one, and every test starts with the document settings of a model
// without windows. The installation folder holds one factory preset, without which the main window
// ends the program.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "host/CAppPaths.h"
#include "cost_report.h"
#include "presets_support.h"
#include "MP_calc.h"
#include "app/HDRApplication.h"
#include "sanitizer/leak_check.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Windows write the document settings and keep them after they are gone: a test starts from the
// defaults instead of the state the previous test's windows left.
class CSettingsReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { DocumentSettings()->Reset(); }
};
} // namespace

int main(int argc, char** argv)
{
    // A runtime folder of the program's own: an editor a test starts (and the windows' import-folder
    // rule) never meets the one the user may have running, whose socket lies in the user's folder.
    QTemporaryDir runtime;
    if (runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Offscreen, with the screens of a configuration file when the caller names one.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows start without installing the shipped add-on packages.
    qputenv("HALVERO_TEST_NO_FACTORY_ADDON", "1");
    int result = 0;
    {
        HDRApplication app(argc, argv, QString());
        // The engine starts as the program starts it: its settings, and the lookup tables that the
        // brushes, the de-ghosting and the merge read.
        MP_UI_Init("", 2);
        QTemporaryDir home;
        CAppPaths::SetHomeFolder(home.path());
        QTemporaryDir installation;
        WriteTestFactoryPreset(installation.path());
        CAppPaths::SetInstallationFolder(installation.path());
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new CSettingsReset);
        cost_report::Install();
        result = RUN_ALL_TESTS();
        CAppPaths::SetHomeFolder(QString());
        CAppPaths::SetInstallationFolder(QString());
        MP_UI_Release();
    }
    // Once the application object has let go of what it holds (fonts among them), and before exit,
    // where the leak check could meet threads that are just ending.
    CheckLeaksNow();
    return result;
}
