// The main of every window test group: the application object exists before any test runs (without
// the single-instance channel), and the per-user folders lie in a temporary home.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CAppPaths.h"
#include "app/HDRApplication.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    HDRApplication app(argc, argv, QString());
    QTemporaryDir home;
    CAppPaths::SetHomeFolder(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CAppPaths::SetHomeFolder(QString());
    return result;
}
