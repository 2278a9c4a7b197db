// Shared by the add-on tests: a fresh home per test, packages made in a folder of the test, a window
// built with its construction output captured, and answers for the boxes and file dialogs.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "host/CAppPaths.h"
#include "io/CTextureLoader.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "services/HDRVersion.h"
#include "mainwindow/CAddOnManager.h"
#include "mainwindow/HDRMainWindow.h"

namespace addons_support
{
using Keys = std::map<QString, QString>;

// The keys of a package this program accepts.
inline Keys OwnKeys(const QString& name)
{
    // Tests take a copy and change single keys: with buildversion 2594 instead of 2593 the start
    // rejects the add-on with state 1. Family and marker come from the program's constants, so
    // they follow a change there.
    return {{"name", name},
            {"family", QString::number(kVersionFamily)},
            {"hash", QString::number(kAddonMarker)},
            {"majorversion", "1"},
            {"minorversion", "15"},
            {"buildversion", "2593"},
            {"ppxml", "effects.xml"},
            {"xml", "xml"},
            {"settings", "settings"},
            {"textures", "textures"},
            {"presets", "pre_"}};
}

// A failed assertion leaves just this helper, which must return void for it; the calling test goes
// on. The path needs a slash, since the part before the last one is the folder to make.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A package file in `folder` with the keys given (an empty value is left out).
inline QString MakePackage(const QString& folder, const QString& fileName, const Keys& keys)
{
    QDir().mkpath(folder);
    const QString path = folder + '/' + fileName;
    // QSettings merges into a file that exists, so keys of an earlier package would stay without
    // this.
    QFile::remove(path);
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup("Addon");
    for (const auto& k : keys)
        ini.setValue(k.first, k.second);
    ini.endGroup();
    ini.sync();
    return path;
}

// A whole bookkeeping ini, as the import writes it, listing the given files (at least two).
inline void WriteBookkeeping(const QString& path, const QStringList& names)
{
    QFile::remove(path);
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue("Amount", static_cast<int>(names.size()));
    for (int i = 0; i < names.size(); ++i)
    {
        ini.setValue(QString("name%1").arg(i), names[i]);
        // The size is read from disk at this moment, so a listed file must be written first; a
        // missing one is booked with 0.
        ini.setValue(QString("size%1").arg(i), QFileInfo(names[i]).size());
        // Entries 0 and 1 are marked for removal, later ones not: package, XML, texture gives
        // true, true, false.
        ini.setValue(QString("remove%1").arg(i), i < 2);
        ini.setValue(QString("checksize%1").arg(i), false);
    }
    ini.sync();
}

// Calling Build() again within a test is a restart over the same home, with the files as the test
// has left them. Import() works on the window of the last Build(), so there must be one.
class AddonFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        // A subfolder, so that Source() lies beside the home and not inside it.
        CAppPaths::SetHomeFolder(m_home.path() + "/home");
        QDir().mkpath(m_home.path() + "/home");
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_boxes << box->windowTitle() + "|" + box->text();
                m_icons << box->icon();
                // With m_answer set, the button of that text is clicked; with it empty, a box is
                // clicked if it has a single button. A box that fits neither is recorded and left
                // unclicked.
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == m_answer || (m_answer.isEmpty() && box->buttons().size() == 1))
                    {
                        b->click();
                        break;
                    }
                return 0;
            });
        CDialogAnswerer::SetFileAnswerer(
            [this](const CDialogAnswerer::SFileDialogRequest& r)
            {
                m_fileRequests << r.sCaption + "|" + r.sFolder + "|" + r.sFilter;
                // An empty answer stands for a dialog closed without a choice.
                return m_fileAnswer.isEmpty() ? QStringList() : QStringList{m_fileAnswer};
            });
        TextureLoader::SetPictureSource(nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the textures, the answerers and the test's home are still
        // in place.
        m_window.reset();
        MP_UI_FreeTexturesData();
        for (int i = 0; i < MP_TEXTURE_SLOTS; ++i)
            MP_UI_SetTextureNeeded(i, 0);
        TextureLoader::SetPictureSource(TextureLoader::DefaultPictureSource());
        // Both callbacks hold a pointer to this fixture and must not outlive it.
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    // Data() and Addons() end in a slash, Source() does not.
    QString Data() const { return m_home.path() + "/home/Lumivex Halvero Pro/"; }
    QString Addons() const { return Data() + "Addons/"; }
    QString Source() const { return m_home.path() + "/source"; }

    HDRMainWindow* Build()
    {
        // Without this the new window would be constructed while the old one still lives.
        m_window.reset();
        ::testing::internal::CaptureStdout();
        m_window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
        m_lines = QString::fromStdString(::testing::internal::GetCapturedStdout()).split('\n');
        return m_window.get();
    }

    // Imports a package with its output captured.
    void Import(const QString& path)
    {
        ::testing::internal::CaptureStdout();
        // The output is dropped, so m_lines still holds the lines of the last Build().
        m_window->AddOns().Import(path);
        ::testing::internal::GetCapturedStdout();
    }

    QStringList m_lines;
    // One "title|text" per box, in the order shown; it grows until a test clears it.
    QStringList m_boxes;
    QList<int> m_icons;
    QStringList m_fileRequests;
    QString m_answer;
    QString m_fileAnswer;
    std::unique_ptr<HDRMainWindow> m_window;
    // Members are destroyed in reverse order, so this folder would go before m_window; the reset
    // in TearDown() keeps the window from outliving it.
    QTemporaryDir m_home;
    QString m_previousHome;
};
} // namespace addons_support
