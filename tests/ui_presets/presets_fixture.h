// The gallery under test: a temporary home and installation folder with generated preset files, a
// host window that records the renders the dock asks for, a small series as the current image, and
// the dialog answerer's boxes recorded.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QInputDialog>
#include <QSignalBlocker>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <memory>

#include "settings/CAppOptions.h"
#include "host/CAppPaths.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "host/IHostServices.h"
#include "services/CDialogAnswerer.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "docks/presets/IPresetsDockHost.h"
#include "kit/CKitClock.h"
#include "presets_support.h"
#include "windows/options/HDROptionsWindow.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The main window's part: add-on slots, counters, and the two render slots the dock connects by name.
class CPresetsHost : public QMainWindow, public IPresetsDockHost
{
    Q_OBJECT
public:
    // One entry per call of a render slot, in call order, so tests can check which tile was asked
    // for first and in which mode.
    struct SRender
    {
        // Not owned and possibly null, as both slots accept a call without a tile.
        HDRPresetGroupBox* pTile;
        int iMode; // 0 chosen, 1 picture, 2 main view
    };

    // A slot counts as valid as soon as a test has put a prefix for it into m_addonPrefixes.
    bool AddonIsValid(int slot) const override { return m_addonPrefixes.contains(slot); }
    QString AddonGetPresetPrefix(int slot) const override { return m_addonPrefixes.value(slot); }
    QString PresetDialogFolder() const override { return m_sDialogFolder; }
    // operator[] starts a new key at 0, so the first use gives 1.
    void CountPresetUsage(const QString& key) override { m_counts[key] += 1; }
    // Null tells the dock there is no current picture; the width and height arguments are left
    // unwritten.
    unsigned short* GetActualPPBuffer(int*, int*) const override { return nullptr; }
    unsigned short* GetActualResultBuffer(int*, int*) const override { return nullptr; }
    bool SaveImageFile(const QString&, unsigned short*, int, bool, int, int, const QString&,
                       const SCropData*) override
    {
        return false;
    }

    QMap<int, QString> m_addonPrefixes;
    QString m_sDialogFolder;
    QMap<QString, int> m_counts;
    QVector<SRender> m_renders;
    // Pictures are drawn as the main window draws them: the tile renders on the current series.
    bool m_bDrawPictures = true;

public slots:
    // A slot connected by name is matched by its parameter types at run time, so a changed
    // signature would still compile but no longer be called. This overload stands for choosing a
    // preset: it sets the calculated mark and draws nothing.
    void updatePostProcessing(CPostProcessing*, HDRPresetGroupBox* tile)
    {
        m_renders.append({tile, 0});
        if (tile)
            tile->m_bCalculated = true;
    }
    // The flag separates a tile's picture (mode 1) from the main view (mode 2). Only the picture
    // is drawn; the main view is merely recorded, and the calculated mark stays as it was.
    void updatePostProcessing(CPostProcessing*, HDRPresetGroupBox* tile, bool preview)
    {
        m_renders.append({tile, preview ? 1 : 2});
        if (preview && tile)
            DrawPreview(tile);
    }

public:
    // Reached from the slot above and from the previewRequested connection made in Build(). The
    // second path adds no entry to m_renders, so pictures drawn that way have to be checked on the
    // tiles.
    void DrawPreview(HDRPresetGroupBox* tile)
    {
        if (m_bDrawPictures)
            tile->UpdatePostProcessingInternal();
    }
};

// A catalogue that lacks one effect: presets naming it load as invalid.
class CPresetsCatalogue : public CHeadlessHostServices
{
public:
    // An exact, case-sensitive comparison; any other name passes as known.
    bool IsKernelInCatalogue(const QString& kernel) override { return kernel != QLatin1String("NoSuchEffect"); }
};

// SetUp redirects process-wide state: home and installation folder, dialog answers and host
// services. A test then writes its presets with Factory(), User() or Factories(), calls Build() to
// get the tiles, and Show() where it needs layout or mouse clicks. TearDown takes down the window
// first and then puts the global state back, so the next test starts from the same point.
class PresetsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_install.isValid());
        // Both folders are remembered before they are replaced, as TearDown needs them to restore
        // the paths.
        m_sPreviousHome = CAppPaths::HomeFolder();
        m_sPreviousInstall = CAppPaths::InstallationFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        CAppPaths::SetInstallationFolder(m_install.path());
        // Creates the data folder under the home set just above; with the order reversed it would
        // end up in the real home folder.
        ASSERT_TRUE(CAppPaths::MakeUserDataFolder());
        QDir().mkpath(FactoryFolder());
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                // Recorded before the box is answered, in the form "title: text", so a test can
                // look up afterwards which boxes appeared.
                m_boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                return m_boxAnswer ? m_boxAnswer(box) : int(QMessageBox::Ok);
            });
        // The program's icon theme, as the main window sets it.
        if (!QIcon::themeSearchPaths().contains(QStringLiteral(":/icons")))
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
        QIcon::setThemeName(QStringLiteral("silk"));
        m_previousServices = HostServices();
        // Has to be in place before Build() loads presets, so that one naming NoSuchEffect is
        // checked against this catalogue.
        SetHostServices(&m_catalogue);
        m_host = std::make_unique<CPresetsHost>();
        // A fixed size keeps the layout, and with it the scroll range some tests rely on,
        // independent of a default window size.
        m_host->resize(1200, 900);
    }
    void TearDown() override
    {
        // The dock is a child of the host window and is deleted with it on the next line, so the
        // pointer is only cleared here.
        m_dock = nullptr;
        m_host.reset();
        // Comes after the window is gone, because the dock was given a pointer to m_document and
        // must not see the series vanish.
        SetSeries(false);
        // The installed answerer captures this fixture; left in place, it would be called on a
        // destroyed object by a later test.
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
        GUI::CKitClock::SetSource(nullptr);
        m_options.reset();
        SetHostServices(m_previousServices);
        CAppPaths::SetHomeFolder(m_sPreviousHome);
        CAppPaths::SetInstallationFolder(m_sPreviousInstall);
    }

    QString FactoryFolder() const { return m_install.path() + QStringLiteral("/settings/"); }
    QString UserFolder() const { return m_home.path() + QStringLiteral("/Lumivex Halvero Pro/"); }
    // Pads to at least six digits: 2 gives lumivexpp_vu_000002.ini, while 1000000 keeps its seven.
    QString UserFile(int number) const { return UserFolder() + QString::asprintf("lumivexpp_vu_%06i.ini", number); }

    // Stamps default to the same value, so a test with several factory presets passes its own or
    // uses Factories().
    void Factory(const QString& suffix, const QString& name, const QString& category, unsigned stamp = 1000,
                 const QStringList& kernels = QStringList())
    {
        WriteTestPreset(FactoryFolder() + QStringLiteral("lumivexpp_v3_") + suffix + QStringLiteral(".ini"), name,
                        category, stamp, kernels);
    }
    // The number is that of the file, not of the tile: behind ten factory presets, user file 0 is
    // tile 10.
    void User(int number, const QString& name, unsigned stamp)
    {
        WriteTestPreset(UserFile(number), name, QStringLiteral("user"), stamp);
    }
    // Factory presets "f00".."fNN" with the given categories in order.
    void Factories(const QStringList& categories)
    {
        // Two-digit suffixes and rising stamps (f03 gets 1003) make name order and stamp order
        // agree, so preset i can be expected at tile i.
        for (int i = 0; i < categories.size(); ++i)
            Factory(QString::asprintf("f%02d", i), QString::asprintf("Preset %02d", i), categories[i],
                    1000 + unsigned(i));
    }

    HDRPresetsDockWidget* Build()
    {
        // The host is the parent and so owns the dock; m_dock is a plain pointer to it.
        m_dock = new HDRPresetsDockWidget(QStringLiteral("Voreinstellungen"), m_host.get(), Qt::WindowFlags());
        m_dock->setDocument(&m_document);
        // The schedule's pictures as the window's presenter shows them, drawn here at once.
        QObject::connect(m_dock, &HDRPresetsDockWidget::previewRequested, m_host.get(),
                         [this](HDRPresetGroupBox* tile) { m_host->DrawPreview(tile); });
        m_host->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        return m_dock;
    }
    void Show()
    {
        m_host->show();
        m_dock->show();
        // Lets layout and pending events run. A preview timer that is already running can fire in
        // here as well.
        QApplication::processEvents();
    }

    // The index is the current position in the gallery. After a move or a deletion the same index
    // can mean another tile, so keep the pointer to follow one.
    HDRPresetGroupBox* Tile(int i) const { return m_dock->m_vPresetGroupBoxes[i]; }
    // Gives -1 for a tile that is not in the gallery. The cast only matches the vector's element
    // type; nothing is changed through it.
    int IndexOf(const HDRPresetGroupBox* tile) const { return m_dock->m_vPresetGroupBoxes.indexOf(const_cast<HDRPresetGroupBox*>(tile)); }
    _QPushButton* Filter(int i) const { return m_dock->m_vFilterButtons[i]; }
    void ClickFilter(int i) { QTest::mouseClick(Filter(i), Qt::LeftButton); }
    void ClickLabel(HDRPresetGroupBox* tile) { QTest::mouseClick(tile->m_pLabel, Qt::LeftButton); }
    QList<int> Highlighted() const
    {
        QList<int> result;
        for (int i = 0; i < m_dock->m_vPresetGroupBoxes.size(); ++i)
            if (Tile(i)->IsLabelHighlighted())
                result << i;
        return result;
    }
    QList<int> Visible() const
    {
        QList<int> result;
        // Reads the tile's own flag, not the widget's visibility, so the result doesn't depend on
        // whether the window is shown.
        for (int i = 0; i < m_dock->m_vPresetGroupBoxes.size(); ++i)
            if (Tile(i)->m_bVisibleState)
                result << i;
        return result;
    }

    // A small image in the dock's document: 24 x 16 grey ramp as both the full and the preview buffer.
    void SetSeries(bool on)
    {
        // Runs in both cases, so a second SetSeries(true) replaces the image instead of adding to
        // it.
        m_document.ReleaseSeries();
        if (!on)
            return;
        auto* series = new CExposureSeries();
        const unsigned w = 24, h = 16;
        for (auto* size : {&series->m_uiWidth, &series->m_uiPreviewWidth})
            *size = w;
        for (auto* size : {&series->m_uiHeight, &series->m_uiPreviewHeight})
            *size = h;
        for (unsigned short** buffer : {&series->m_pusBuffer, &series->m_pusPreviewBuffer})
        {
            // Drops what the constructor may have allocated; free accepts null. The new block
            // comes from malloc to match, as the series releases it later.
            std::free(*buffer);
            *buffer = static_cast<unsigned short*>(std::malloc(w * h * 3 * sizeof(unsigned short)));
            // 24 x 16 x 3 makes 1152 values in steps of 997, wrapped at 65536: value 65 is 64805,
            // value 66 is 266. The largest product, 1151 x 997, fits an unsigned int easily.
            for (unsigned i = 0; i < w * h * 3; ++i)
                (*buffer)[i] = static_cast<unsigned short>((i * 997) % 65536);
        }
        // The series is handed over here and is not deleted by the fixture.
        m_document.AdoptSeries(series);
    }

    // Answers the next modal input dialog with a text (accepted) or cancels it.
    void AnswerInput(const QString& text, bool accept = true)
    {
        // Must be called before the action that opens the dialog: the shot fires once the dialog's
        // own event loop runs. The text is captured by value because this function has returned by
        // then.
        QTimer::singleShot(0,
                           [text, accept]
                           {
                               auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                               ASSERT_TRUE(dialog);
                               // Set even when the dialog is then cancelled, so a caller that took
                               // the text in spite of the cancel would be noticed.
                               dialog->setTextValue(text);
                               if (accept)
                                   dialog->accept();
                               else
                                   dialog->reject();
                           });
    }
    // The text a modal input dialog offered, recorded as it is answered.
    void AnswerInputRecording(QString* offered, const QString& text)
    {
        // The target is captured as a pointer and written later, so the caller's string has to
        // live until the dialog has been answered.
        QTimer::singleShot(0,
                           [offered, text]
                           {
                               auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                               ASSERT_TRUE(dialog);
                               *offered = dialog->textValue();
                               dialog->setTextValue(text);
                               dialog->accept();
                           });
    }
    // "Sicherheitsabfragen immer anzeigen" through the options window's check box.
    void SafetyQuestions(bool on)
    {
        // Created on first use and kept for later calls, until TearDown.
        if (!m_options)
            m_options = std::make_unique<HDROptionsWindow>(nullptr);
        const QSignalBlocker block(m_options->m_pAutoSafeBoxCheckBox);
        m_options->m_pAutoSafeBoxCheckBox->setChecked(on);
        // The box is set without its notice; the options record is what the tools read.
        AppOptions()->Change(CAppOptions::eAutomatics, [on](SAppOptions& o) { o.automatics.bSafetyQuestions = on; });
    }
    // Clicks the button whose caption is given.
    static std::function<int(QMessageBox*)> Click(const QString& caption)
    {
        return [caption](QMessageBox* box)
        {
            // Captions are compared literally, including a mnemonic ampersand: "&Save" doesn't
            // match "Save".
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                {
                    button->click();
                    // The return value is the button's role, not its StandardButton number.
                    return int(box->buttonRole(button));
                }
            // Without a matching caption nothing is clicked, and the answer is the same Ok that is
            // given when m_boxAnswer is empty.
            return int(QMessageBox::Ok);
        };
    }

    QTemporaryDir m_home;
    QTemporaryDir m_install;
    QString m_sPreviousHome;
    QString m_sPreviousInstall;
    std::unique_ptr<CPresetsHost> m_host;
    HDRPresetsDockWidget* m_dock = nullptr;
    // Declared after m_host and therefore destroyed before it. The reset in TearDown makes sure
    // the dock is gone by then.
    CDocument m_document;
    QStringList m_boxes;
    // Looked up anew for each box, so a test can change it between two steps.
    std::function<int(QMessageBox*)> m_boxAnswer;
    std::unique_ptr<HDROptionsWindow> m_options;
    CPresetsCatalogue m_catalogue;
    IHostServices* m_previousServices = nullptr;
};
