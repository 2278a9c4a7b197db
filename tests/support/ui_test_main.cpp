// The main of every window test group: the application object exists before any test runs (without
// the single-instance channel), and the per-user folders lie in a temporary home.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CAppPaths.h"
#include "app/HDRApplication.h"
#include "sanitizer/leak_check.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        HDRApplication app(argc, argv, QString());
        QTemporaryDir home;
        CAppPaths::SetHomeFolder(home.path());
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
        CAppPaths::SetHomeFolder(QString());
    }
    // Once the application object has let go of what it holds (fonts among them), and before exit,
    // where the leak check could meet threads that are just ending.
    CheckLeaksNow();
    return result;
}
