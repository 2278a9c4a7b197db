// The gallery inside the main window: connected by name to its render slots, reset by a new project.
#include <QPixmap>
#include "document/CDocument.h"
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include "../ui_mainwindow/mainwindow_support.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

namespace
{
QStringList g_warnings;

void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}

// One main window for the suite (its construction is the costly part); the warnings of its
// construction are kept for the test that reads them. Each test starts without a bracket.
class PresetsInMainWindow : public FreshHome
{
protected:
    static void SetUpTestSuite()
    {
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
        s_window.Build();
        qInstallMessageHandler(previous);
    }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_NE(s_window.Get(), nullptr);
        ASSERT_TRUE(s_window.DropBracket());
    }
    static CSharedWindow s_window;
};
CSharedWindow PresetsInMainWindow::s_window;

TEST_F(PresetsInMainWindow, NewProjectReloadsEveryPresetAndBlanksThePictures)
{
    HDRMainWindow* w = s_window.Get();
    for (const QString& warning : g_warnings)
        EXPECT_FALSE(warning.contains(QLatin1String("connect"))) << warning.toStdString();
    HDRPresetsDockWidget* dock = w->m_pPresetsDockWidget;
    ASSERT_TRUE(dock);
    EXPECT_EQ(g_pHDRPresetsDockWidget, dock);
    EXPECT_EQ(dock->m_pHost, static_cast<IPresetsDockHost*>(w));
    ASSERT_FALSE(dock->m_vPresetGroupBoxes.isEmpty());
    HDRPresetGroupBox* tile = dock->m_vPresetGroupBoxes.first();
    const QString name = tile->m_pPostProcessing->m_sDisplayName;
    tile->m_pPostProcessing->m_sDisplayName = QStringLiteral("edited");
    tile->SetReloadButtonEnabledState(true);
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    tile->SetLabelPixmap(picture);
    dock->m_PreviewTimer.start(20);

    w->Document()->AdoptSeries(new CExposureSeries());
    ASSERT_TRUE(w->newProject());
    EXPECT_EQ(tile->m_pPostProcessing->m_sDisplayName, name);
    EXPECT_FALSE(tile->m_pReloadButton->isEnabled());
    EXPECT_TRUE(tile->m_LabelPixmap.isNull());
    EXPECT_FALSE(dock->m_PreviewTimer.isActive());
}

TEST_F(PresetsInMainWindow, ANewProjectWhileTheVariantsBrowserIsOpenClosesItAndAppliesNothing)
{
    AnswerBoxesWith(QStringLiteral("Nein"));
    HDRMainWindow* w = s_window.Get();
    w->resize(1200, 900);
    w->show();
    w->loadExposureLatitude(SampleBracket(), true);
    ASSERT_TRUE(w->Document()->Series());
    ASSERT_EQ(w->Document()->Series()->m_vecExposures.size(), 3);
    // The gallery brought to the front leaves the HDR stage: the main image and the first tile drawn.
    w->m_pPresetsDockWidget->show();
    w->m_pPresetsDockWidget->raise();
    QApplication::processEvents();
    HDRPresetsDockWidget* dock = w->m_pPresetsDockWidget;
    ASSERT_TRUE(dock->isVisible());
    EXPECT_FALSE(w->IsHDRStage());
    EXPECT_TRUE(w->Document()->CurrentPostProcessing());
    HDRPresetGroupBox* first = dock->GetSelectedPresetGroupBox();
    ASSERT_TRUE(first);
    // Without the add-on's catalogue few factory presets are valid: two user copies join them.
    dock->copyPresetClicked(first, QStringLiteral("Kopie A"));
    dock->copyPresetClicked(first, QStringLiteral("Kopie B"));
    // The copies' renders run on the document's queue; the new tiles are shown once events ran.
    w->Document()->FinishRenders();
    QApplication::processEvents();
    dock->LabelClicked(first);
    dock->StopAllPreviews();
    QVector<HDRPresetGroupBox*> shown;
    for (HDRPresetGroupBox* tile : dock->m_vPresetGroupBoxes)
        if (tile->m_bVisibleState && !tile->m_bInvalid)
            shown << tile;
    ASSERT_GE(shown.size(), 3);
    ASSERT_EQ(dock->GetSelectedPresetGroupBox(), first);
    ASSERT_NE(shown.last(), first);

    HDRAlgorithmBrowser* browser = w->m_pAlgorithmBrowser;
    ASSERT_TRUE(browser);
    int picturesWhileOpen = 0;
    bool openWhenCalled = false, newProjectDone = false;
    // The renders before the browser opens let events through: the new project waits for the browser.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, w,
                       [&]
                       {
                           if (!browser->isVisible())
                               return;
                           poll.stop();
                           openWhenCalled = browser->isVisible();
                           for (int k = 0; k < browser->m_iCount; ++k)
                               picturesWhileOpen += browser->m_apBuffers[k] != nullptr;
                           QTest::qWait(60);
                           const QString folder =
                               QCoreApplication::applicationDirPath() + QStringLiteral("/ui_presets-grabs");
                           QDir().mkpath(folder);
                           browser->grab().save(folder + QStringLiteral("/variants_before_new_project.png"));
                           newProjectDone = w->newProject();
                           // A browser left open would hold the test.
                           if (browser->isVisible())
                               browser->reject();
                       });
    poll.start();
    dock->presetBrowserButtonClicked();
    poll.stop();

    EXPECT_TRUE(openWhenCalled);
    EXPECT_TRUE(newProjectDone);
    EXPECT_EQ(picturesWhileOpen, shown.size()) << "every variant had its picture";
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(browser->m_iResultIndex, -2);
    // The browser keeps no picture of the run, which is freed.
    for (int k = 0; k < HDRAlgorithmBrowser::kSlots; ++k)
    {
        ASSERT_EQ(browser->m_apBuffers[k], nullptr) << k;
        ASSERT_EQ(browser->m_aiWidth[k], 0) << k;
    }
    EXPECT_FALSE(browser->m_pTimer);
    // Nothing was applied afterwards: the last variant rendered stays marked, the one chosen before
    // the run is not applied again, the previews are not restarted and the pictures are blank.
    EXPECT_EQ(w->Document()->Series(), nullptr);
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), nullptr);
    EXPECT_EQ(dock->GetSelectedPresetGroupBox(), shown.last());
    EXPECT_FALSE(dock->m_PreviewTimer.isActive());
    for (HDRPresetGroupBox* tile : dock->m_vPresetGroupBoxes)
        EXPECT_TRUE(tile->m_LabelPixmap.isNull());
    EXPECT_FALSE(dock->isVisible());
}
} // namespace
