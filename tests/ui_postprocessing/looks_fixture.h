// Shared set-up of the look panels' tests: the dock on its counting host, a gallery without tiles
// that records its schedule calls, a bound current effect stack, and the pictures' folder.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QTemporaryDir>

#include <memory>

#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include <QFile>
#include <QMessageBox>
#include "postprocessing/CPostProcessing.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "mainwindow/DockConnections.h"
#include "dock_fixture.h"
#include "window_grab_support.h"

namespace looks_fixture
{
class LookTest : public dock_fixture::DockTest
{
protected:
    void SetUp() override
    {
        dock_fixture::DockTest::SetUp();
        ASSERT_TRUE(m_install.isValid());
        m_sPreviousHome = CAppPaths::HomeFolder();
        m_sPreviousInstall = CAppPaths::InstallationFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        CAppPaths::SetInstallationFolder(m_install.path());
        // The gallery needs one factory preset; its tile is never rendered here.
        QDir().mkpath(m_install.path() + QStringLiteral("/settings"));
        QFile preset(m_install.path() + QStringLiteral("/settings/lumivexpp_v3_look.ini"));
        EXPECT_TRUE(preset.open(QIODevice::WriteOnly));
        preset.write("[General]\nName=Look\n");
        preset.close();
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return int(QMessageBox::Ok); });
        window_grab_support::UseProgramIcons();
        m_gallery = std::make_unique<HDRPresetsDockWidget>(QStringLiteral("Voreinstellungen"), nullptr);
        Build();
        // Joined as the main window joins them.
        ConnectPostProcessingToGallery(m_dock.get(), m_gallery.get());
        m_dock->SetCurrentPostProcessing(&m_stack);
        Show();
        ResetCounts();
    }
    void TearDown() override
    {
        m_dock.reset();
        m_gallery.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetHomeFolder(m_sPreviousHome);
        CAppPaths::SetInstallationFolder(m_sPreviousInstall);
        dock_fixture::DockTest::TearDown();
    }

    void ResetCounts()
    {
        m_renders = 0;
        m_gallery->m_iStopAllPreviewsCalls = 0;
        m_gallery->m_iCreateAllPreviewsCalls = 0;
        m_gallery->m_iSetAllGreyScaleCalls = 0;
        m_gallery->m_iSetAllStructureDataCalls = 0;
        m_stack.m_bChanged = false;
        m_stack.m_bSettingsChanged = false;
    }
    // Restarts of the gallery; each also stops it once.
    int Restarts() const { return m_gallery->m_iCreateAllPreviewsCalls; }
    int Stops() const { return m_gallery->m_iStopAllPreviewsCalls; }

    // Shows a hidden panel for a picture and saves it under the test binary's folder.
    static void GrabPanel(QGroupBox* panel, const QString& name)
    {
        const bool visible = panel->isVisible();
        panel->show();
        QCoreApplication::processEvents();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
        QDir().mkpath(folder);
        EXPECT_TRUE(panel->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        panel->setVisible(visible);
    }

    QTemporaryDir m_install;
    QString m_sPreviousHome, m_sPreviousInstall;
    std::unique_ptr<HDRPresetsDockWidget> m_gallery;
    CPostProcessing m_stack;
};
} // namespace looks_fixture
