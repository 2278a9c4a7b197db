// The batch window as a window: every way out puts back what showing it changed, once; what a show
// in each HDR mode starts with; the defaults; the browser's layout; a dropped folder; the RAW
// development window closing while the batch window is hidden.
#include <QCheckBox>
#include "windows/tools/CToolWindowOpeners.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>

#include "batch_support.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
#include "services/HDRStatistic.h"
#include <QAction>
#include <QMap>

namespace window_test
{
using namespace BatchTest;

// Drives the one batch window the fixture hands out through B() and checks what showing, leaving
// and reopening it does to the window itself and to state outside it. Most cases set that outside
// state, call Show(window mode, HDR mode), act on a control and compare widgets or globals
// afterwards. Window mode 0 is the batch, 1 the browser. The engine modes, the docks and the
// window outlive a single case, so several cases end by setting values back, and that order
// matters to whatever runs next.
class BatchWindow : public BatchWindowTest
{
};

// A snapshot of four engine modes and the post-processing dock's structure type, taken as one
// value so that a single EXPECT_EQ covers all five.
struct SEngineState
{
    int iBatch, iPanorama, iKernelOutput, iMultiple, iStructure;
    bool operator==(const SEngineState& o) const
    {
        return iBatch == o.iBatch && iPanorama == o.iPanorama && iKernelOutput == o.iKernelOutput &&
               iMultiple == o.iMultiple && iStructure == o.iStructure;
    }
};

// Found by googletest through the namespace, so a failed comparison prints named values instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const SEngineState& s)
{
    return os << "batch " << s.iBatch << " panorama " << s.iPanorama << " kernel output " << s.iKernelOutput
              << " multiple " << s.iMultiple << " structure " << s.iStructure;
}

// Reads the live values at the moment of the call. The braces fill the struct by position and all
// five fields are int, so a swapped getter would still compile; keep the order of the declaration.
SEngineState State()
{
    return {MP_UI_GetIsBatchMode(), MP_UI_GetPanoramaMode(), MP_UI_GetShowExexcuteKernelOutput(),
            MP_UI_GetTonemappingMultipleMode(), g_pHDRPostProcessingDockWidget->getStructureType()};
}

TEST_F(BatchWindow, EveryWayOutPutsBackWhatShowingChangedOnce)
{
    struct SWay
    {
        const char* pName;
        int iWindowMode;
        std::function<void(HDRBatchWindow*)> leave;
    };
    // Each way carries the window mode it needs: the browser's close button is hidden in mode 0,
    // so that entry alone shows the window in mode 1.
    const SWay ways[] = {
        {"close button", 0, [](HDRBatchWindow* w) { w->close(); }},
        {"Abbrechen", 0, [](HDRBatchWindow* w) { QTest::mouseClick(w->m_pCancelButton, Qt::LeftButton); }},
        {"Escape", 0, [](HDRBatchWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"Batchbutton Beenden", 1,
         [](HDRBatchWindow* w) { QTest::mouseClick(w->m_pCloseBrowserButton, Qt::LeftButton); }},
        {"close, then done", 0,
         [](HDRBatchWindow* w)
         {
             w->close();
             // Changed after the close: a second restore would undo it.
             MP_UI_SetPanoramaMode(1);
             w->done(QDialog::Rejected);
         }},
    };
    for (const SWay& way : ways)
    {
        SCOPED_TRACE(way.pName);
        // Seeded again for each way, so none inherits what the one before left. The non-zero
        // values differ from one another, which makes a mixed-up restore visible.
        MP_UI_SetIsBatchMode(0);
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_SetTonemappingMultipleMode(2);
        g_pHDRPostProcessingDockWidget->setStructureType(3);
        const SEngineState before = State();
        // Proves that the setters took effect; without it, a setter that did nothing could make
        // the later comparisons misleading.
        ASSERT_EQ(before, (SEngineState{0, 0, 1, 2, 3}));
        MP_UI_SetPanoramaMode(1);
        Show(way.iWindowMode, 0);
        // Showing leaves the engine's modes alone: the batch's previews and run set their own.
        EXPECT_EQ(State(), (SEngineState{0, 1, 1, 2, 0}));
        way.leave(B());
        // Lets the event loop run briefly, so work queued by the closing is done before visibility
        // and state are read.
        QTest::qWait(10);
        EXPECT_FALSE(B()->isVisible());
        // The structure type is back at 3 and the other four values are as they were before the
        // show.
        EXPECT_EQ(State(), (SEngineState{0, 1, 1, 2, 3}));
        MP_UI_SetPanoramaMode(0);
    }
    // The dock and the engine modes are global, so the seeded values must not reach later cases.
    g_pHDRPostProcessingDockWidget->setStructureType(0);
    MP_UI_SetTonemappingMultipleMode(0);
}

TEST_F(BatchWindow, AShowStartsEmptyInItsModesFormatsAndTheDefaultsPickTheSecondFormat)
{
    struct SMode
    {
        int iHDRMode;
        const char* pFirst;
        const char* pDefault;
        int iFormats;
    };
    const SMode modes[] = {{0, "TIF 8-Bit (*.tif)", "Jpeg 8-Bit (*.jpg)", 9}, {1, "Radiance RGBE (*.hdr)", "Open EXR (*.exr)", 4}};
    for (const SMode& m : modes)
    {
        SCOPED_TRACE(m.iHDRMode);
        Show(0, m.iHDRMode);
        EXPECT_TRUE(B()->m_pSourceLineEdit->text().isEmpty());
        EXPECT_TRUE(B()->m_pTargetLineEdit->text().isEmpty());
        EXPECT_EQ(B()->m_pMatchModeComboBox->currentText(), QStringLiteral("Automatische Zuordnung"));
        EXPECT_EQ(B()->m_pFormatComboBox->currentText(), QLatin1String(m.pFirst));
        EXPECT_EQ(B()->m_pFormatComboBox->count(), m.iFormats);
        EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
        EXPECT_EQ(B()->m_pStartButton->text(), QStringLiteral("Starten"));
        EXPECT_FALSE(B()->m_pPanoramaCheckBox->isChecked());
        // isVisible() is true only while the window itself is shown, so this has to be read before
        // the close at the end of the pass.
        EXPECT_EQ(B()->m_pPanoramaCheckBox->isVisible(), m.iHDRMode == 0);
        // In HDR mode 0 this moves the selection from "TIF 8-Bit (*.tif)" to "Jpeg 8-Bit (*.jpg)",
        // in mode 1 from Radiance to Open EXR.
        QTest::mouseClick(B()->m_pDefaultButton, Qt::LeftButton);
        EXPECT_EQ(B()->m_pFormatComboBox->currentText(), QLatin1String(m.pDefault));
        // Another HDR mode shows at the next show only.
        B()->setHDRMode(1 - m.iHDRMode);
        // After setHDRMode(1) on a window shown in mode 0, the list still holds 9 formats; the 4
        // of mode 1 come with the Show of the next pass.
        EXPECT_EQ(B()->m_pFormatComboBox->count(), m.iFormats);
        if (m.iHDRMode == 0)
            Grab(B(), QStringLiteral("batch_window_hdr0"));
        B()->close();
    }
    // The browser has no target folder and is no batch: its title and prompt say so, and the batch's
    // come back with the batch.
    for (const int windowMode : {1, 0})
    {
        SCOPED_TRACE(windowMode);
        Show(windowMode, 0);
        EXPECT_EQ(B()->windowTitle(), windowMode == 1 ? QStringLiteral("Belichtungsreihen-Browser")
                                                      : QStringLiteral("Stapelverarbeitung"));
        EXPECT_EQ(B()->m_pStatusLabel->text(), windowMode == 1
                                                   ? QStringLiteral("Bitte gültigen Quellordner wählen...")
                                                   : QStringLiteral("Bitte gültigen Quell & Zielordner wählen..."));
        B()->close();
    }
}

TEST_F(BatchWindow, TheDocksCustomEntryLeavesBothPresetListsEmpty)
{
    QComboBox* dock = Main()->m_pHDROperatorDock->m_pPresetsComboBox;
    // Entry 3 is selected below, which needs at least four entries in the dock's list.
    ASSERT_GT(dock->count(), 3);
    ASSERT_EQ(B()->m_pHDRPresetComboBox->count(), dock->count() - 1);
    for (int entry : {0, 3})
    {
        SCOPED_TRACE(entry);
        dock->setCurrentIndex(entry);
        // Read before the show, because showing can change the dock's own selection: with entry 0
        // it ends at -1.
        const QString text = dock->currentText();
        Show(0, 0);
        if (entry == 0)
        {
            EXPECT_EQ(B()->m_pHDRPresetComboBox->currentIndex(), -1);
            EXPECT_EQ(dock->currentIndex(), -1);
        }
        else
        {
            // Compared by text and not by index, since the batch list is one entry shorter and the
            // same preset may sit at another position.
            EXPECT_EQ(B()->m_pHDRPresetComboBox->currentText(), text);
            EXPECT_EQ(dock->currentText(), text);
        }
        B()->close();
    }
    dock->setCurrentIndex(0);
}

TEST_F(BatchWindow, TheBrowserShowsItsControlsWithTheListSizedByTheMainWindow)
{
    // The list heights expected below, 415 and 315, hold for a main window 800 high; another
    // height should stop the case here and not fail as a layout error.
    ASSERT_EQ(Main()->height(), 800);
    Show(1, 0);
    EXPECT_TRUE(B()->m_pSourceGroupBox->isVisible());
    EXPECT_TRUE(B()->m_pSeriesGroupBox->isVisible());
    EXPECT_TRUE(B()->m_pStatusLabel->isVisible());
    EXPECT_TRUE(B()->m_pProgressBar->isVisible());
    EXPECT_TRUE(B()->m_pCloseBrowserButton->isVisible());
    // The element type is spelled out because the members are pointers to different widget
    // classes, from which no common type can be deduced.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             B()->m_pOutputGroupBox, B()->m_pProcessingGroupBox, B()->m_pAllActiveButton, B()->m_pAllInactiveButton,
             B()->m_pRemoveOnePicButton, B()->m_pDefaultButton, B()->m_pCancelButton, B()->m_pStartButton})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(B()->m_pSeriesScrollArea->height(), 415);
    EXPECT_EQ(B()->m_pSourceLineEdit->width(), 627);
    Grab(B(), QStringLiteral("batch_browser_empty"));
    B()->close();
    Show(0, 0);
    // The same window shown as a batch gives the list 100 pixels less than as a browser.
    EXPECT_EQ(B()->m_pSeriesScrollArea->height(), 315);
    EXPECT_FALSE(B()->m_pCloseBrowserButton->isVisible());
    EXPECT_TRUE(B()->m_pStartButton->isVisible());
}

TEST_F(BatchWindow, ADroppedFolderIsScannedOnceAtTheNextShow)
{
    const QString folder = Folder(QStringLiteral("dropped"));
    CopyInto(folder, Sample("a", "ev+0"), QStringLiteral("one.jpg"));
    // Handed over while the window is hidden; the next show puts it into the source field and
    // starts the scan.
    B()->setDragDropFolder(folder);
    Show(0, 0);
    EXPECT_EQ(B()->m_pSourceLineEdit->text(), folder);
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(Rows(), 1);
    B()->close();
    // Closing emptied the rows; the next show forgot the folder.
    EXPECT_EQ(Rows(), 0);
    Show(0, 0);
    EXPECT_TRUE(B()->m_pSourceLineEdit->text().isEmpty());
    EXPECT_EQ(Rows(), 0);
}

TEST_F(BatchWindow, TheRawWindowClosingWhileTheBatchWindowIsHiddenChangesNothing)
{
    ASSERT_NE(g_pRAWDevelopment, nullptr);
    ASSERT_FALSE(B()->isVisible());
    g_pInfoDockWidget->UpdateText(QStringLiteral("before"));
    // Three different texts, "before", "kept" and "saved", so each check tells which one ended up
    // where.
    B()->m_strInfoDockText = QStringLiteral("kept");
    B()->m_strSavedInfoText = QStringLiteral("saved");
    const bool infoChecked = B()->m_pInfoButton->isChecked();
    // The signal is emitted directly, so the RAW window need not be opened for its handler in the
    // batch window to run.
    emit g_pRAWDevelopment->closed();
    EXPECT_EQ(B()->m_strInfoDockText, QStringLiteral("kept"));
    EXPECT_EQ(g_pInfoDockWidget->m_sText, QStringLiteral("before"));
    EXPECT_EQ(B()->m_pInfoButton->isChecked(), infoChecked);
    // Shown, the RAW window's text is what returns after the batch window.
    Show(0, 0);
    emit g_pRAWDevelopment->closed();
    // With the window shown, the same signal moves the saved text into m_strInfoDockText, and the
    // close then writes that text to the info dock.
    EXPECT_EQ(B()->m_strInfoDockText, QStringLiteral("saved"));
    B()->close();
    EXPECT_EQ(g_pInfoDockWidget->m_sText, QStringLiteral("saved"));
    B()->m_strSavedInfoText.clear();
}
} // namespace window_test

namespace window_test
{
// Adds up reported values by name and keeps them in memory. QMap's operator[] starts a new name at
// 0, so the first report counts in full and a repeated one shows as 2.
class RecordingStatistic : public HDRStatistic
{
public:
    void HandleValue(const QString& name, int value) override { m_values[name] += value; }
    QMap<QString, int> m_values;
};

TEST_F(BatchWindow, TheMenuEntriesRunTheWindowInTheirModesTheBatchRunsAfterTheRawWindow)
{
    struct SEntry
    {
        const char* pName;
        QAction* pAction;
        bool bRawFirst;
        int iWindowMode;
        int iHDRMode;
        const char* pCounter;
    };
    const SEntry entries[] = {
        {"batch", Main()->batchProcessingAct, true, 0, 0, "m_iBatchProcessingOpened"},
        {"32-bit batch", Main()->batchProcessingHDR32Act, true, 0, 1, "m_iBatchProcessingOpened"},
        {"browser", Main()->exposureSeriesBrowseAct, false, 1, 0, "m_iImageBrowserOpened"},
    };
    RecordingStatistic statistic;
    // Points the main window at an object on this stack frame, so the pointer has to be cleared
    // before the case returns. The loop uses EXPECT and no ASSERT, which would return early and
    // skip that.
    Main()->m_pHDRStatistic = &statistic;
    for (const SEntry& e : entries)
    {
        SCOPED_TRACE(e.pName);
        QList<QDialog*> opened;
        // -1 is no expected mode, so a runner that was not called shows up in the checks.
        int mode = -1, hdr = -1;
        // Stands in for running the dialogs modally: it notes each window and returns at once, so
        // trigger() comes back without input. For the batch entries it runs twice, and the modes
        // kept are those read when the batch window came, after the RAW window. It captures locals
        // of this pass by reference and must be taken out before they go.
        CToolWindowOpeners::SetModalRunner(
            [&](QDialog* window)
            {
                opened << window;
                mode = B()->m_iWindowMode;
                hdr = B()->m_iHDRMode;
            });
        statistic.m_values.clear();
        e.pAction->trigger();
        CToolWindowOpeners::SetModalRunner(nullptr);
        QList<QDialog*> expected;
        if (e.bRawFirst)
            expected << Main()->m_pRAWDevelopmentWindow;
        expected << B();
        // List equality covers order too: the RAW window first, then the batch window; for the
        // browser only the latter.
        EXPECT_EQ(opened, expected);
        EXPECT_EQ(mode, e.iWindowMode);
        EXPECT_EQ(hdr, e.iHDRMode);
        // The whole map is compared, so a second counter or a double count fails as well.
        EXPECT_EQ(statistic.m_values, (QMap<QString, int>{{QLatin1String(e.pCounter), 1}}));
    }
    Main()->m_pHDRStatistic = nullptr;
}
} // namespace window_test
