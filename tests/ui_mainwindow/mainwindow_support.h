// Shared pieces of the main-window tests: a fresh home per test, a window built with a start message,
// standard output captured around the construction, an answerer for message boxes and a small bracket.
#pragma once

#include <QCoreApplication>
#include "document/CDocument.h"
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/family/HDRFamilyLink.h"
#include "mainwindow/HDRMainWindow.h"

// A bracket of three exposures 160 x 106 (-2, 0 and +2 EV, with their EXIF exposure times) from the
// sample writer, made once per test program: the window's controls and commands behave the same for
// any bracket, and a small one loads and merges in a fraction of the time. (For the programs that
// build the sample writer.)
#ifdef HALVERO_SAMPLE_EXE
inline QStringList SampleBracket()
{
    static QTemporaryDir folder;
    static QStringList files;
    if (files.isEmpty())
    {
        QProcess p;
        p.start(QStringLiteral(HALVERO_SAMPLE_EXE), {"--size", "160x106", folder.path()});
        EXPECT_TRUE(p.waitForFinished(600000));
        for (const QString& f : QDir(folder.path()).entryList(QDir::Files, QDir::Name))
            files << folder.filePath(f);
    }
    return files;
}
#endif

// A main window shared by the tests of one fixture, built in its SetUpTestSuite and let go in its
// TearDownTestSuite: a construction costs about 2 processor seconds under the sanitizers. Only for tests
// that read nothing of the window another test may have changed (or that set back what they change).
// It lives in a home folder of its own; its construction's standard output is swallowed.
class CSharedWindow
{
public:
    HDRMainWindow* Build()
    {
        m_home = std::make_unique<QTemporaryDir>();
        const QString previous = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home->path());
        ::testing::internal::CaptureStdout();
        m_window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
        ::testing::internal::GetCapturedStdout();
        CAppPaths::SetHomeFolder(previous);
        return m_window.get();
    }
    void Release()
    {
        m_window.reset();
        m_home.reset();
    }
    HDRMainWindow* Get() const { return m_window.get(); }
    // Drops the bracket an earlier test left open, without the save question; false when the window
    // kept it.
    bool DropBracket() const
    {
        HDRMainWindow* w = m_window.get();
        if (!w || !w->Document()->Series())
            return true;
        const int ask = MP_UI_GetAskForSaveProjectMode();
        MP_UI_SetAskForSaveProjectMode(0);
        const bool reset = w->newProject();
        MP_UI_SetAskForSaveProjectMode(ask);
        return reset && !w->Document()->Series();
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<HDRMainWindow> m_window;
};

class FreshHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
    }
    void TearDown() override
    {
        m_window.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        HDRMainWindow::SetProjectOpener(nullptr);
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    QString UserFolder() const { return m_home.path() + QStringLiteral("/Lumivex Halvero Pro/"); }

    // Builds the window; its standard output lines land in m_constructionLines.
    HDRMainWindow* Build(const QString& message = QString())
    {
        ::testing::internal::CaptureStdout();
        m_window = std::make_unique<HDRMainWindow>(-1, message, QStringLiteral("Linux (x64 Client)"));
        m_constructionLines =
            QString::fromStdString(::testing::internal::GetCapturedStdout()).split(QLatin1Char('\n'));
        return m_window.get();
    }

    // Answers every message box by clicking the button with this caption; records the box texts.
    void AnswerBoxesWith(const QString& caption)
    {
        CDialogAnswerer::SetBoxAnswerer(
            [this, caption](QMessageBox* box)
            {
                m_boxTexts << box->text();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == caption)
                        button->click();
                return 0;
            });
    }

    QTemporaryDir m_home;
    QString m_previousHome;
    std::unique_ptr<HDRMainWindow> m_window;
    QStringList m_constructionLines;
    QStringList m_boxTexts;
};

// A window test that watches the picture render as a user sees it while editing: preview and real-time
// rendering on while it runs, the options as they were once it has ended.
class LiveRenderHome : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        COptions* options = COptions::getInstance();
        m_previewMode = options->m_bPreviewMode;
        m_realTime = options->m_bRealTimeMode;
        options->m_bPreviewMode = true;
        options->m_bRealTimeMode = true;
    }
    void TearDown() override
    {
        FreshHome::TearDown();
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        COptions::getInstance()->m_bRealTimeMode = m_realTime;
    }

private:
    bool m_previewMode = true;
    bool m_realTime = true;
};
