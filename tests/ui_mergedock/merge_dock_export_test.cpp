// The export-to-host area: which buttons a hand-over shows, what they ask of the main window, and
// that a theme change keeps them as they are.
#include <QPushButton>
#include <QTest>

#include "preview/HDRImagePreview.h"
#include "mainwindow/HDRMainWindow.h"
#include "mergedock_host_support.h"

namespace
{
using MergeDockExport = MergeDockHostTest;

// Drives the merge dock's export area through its real buttons and checks both what is shown and
// what the main window is asked to do. SetExportAreaByImportApplication picks the visible buttons
// from the host name and plug-in type; a click then ends up as an entry in the host's call list.
// The first tests run against the fixture's recording host, the last one builds a real
// HDRMainWindow and reaches the same calls through its IMergeDockHost side. That last test also
// touches the COptions singleton, so it puts the preview mode back when done.
TEST_F(MergeDockExport, HandOverShowsTheMatchingButtons)
{
    BuildHosted();
    struct Case
    {
        const char* application;
        const char* pluginType;
        bool lr, ps, pse, cancel;
    };
    // Host names compare exactly, case included; the cancel button follows the type alone.
    const Case cases[] = {
        {"Lightroom", "EXPORT", true, false, false, false},
        {"Lightroom", "FILTER", true, false, false, true},
        {"Photoshop", "EXPORT", false, true, false, false},
        {"Photoshop Elements", "FILTER", false, false, true, true},
        {"lightroom", "FILTER", false, false, false, true},
        {"Photoshop elements", "EXPORT", false, false, false, false},
        {"Photoshop ", "filter", false, false, false, false},
        {"GIMP", "FILTER", false, false, false, true},
        {"", "", false, false, false, false},
    };
    // One dock serves the whole table, so a row also proves that buttons shown by the row before
    // it are hidden again. "Photoshop " with its trailing space and the lower-case "filter" show
    // nothing, since neither string is trimmed or case-folded.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.application << "\" / " << c.pluginType);
        dock->SetExportAreaByImportApplication(QString::fromUtf8(c.application),
                                               QString::fromUtf8(c.pluginType));
        EXPECT_EQ(dock->m_pExportLRButton->isVisible(), c.lr);
        EXPECT_EQ(dock->m_pExportPSButton->isVisible(), c.ps);
        EXPECT_EQ(dock->m_pExportPSEButton->isVisible(), c.pse);
        EXPECT_EQ(dock->m_pExportCancelButton->isVisible(), c.cancel);
    }
}

TEST_F(MergeDockExport, ThemeChangeKeepsVisibilityAndReappliesTheSheets)
{
    BuildHosted();
    dock->SetExportAreaByImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    // Emptying the sheets first means that whatever is found below was set by
    // SetDynamicStylesheets and is not left from construction.
    for (QPushButton* b : {dock->m_pExportLRButton, dock->m_pExportPSButton, dock->m_pExportPSEButton,
                           dock->m_pExportCancelButton, dock->m_pDeGhostOptimizeButton})
        b->setStyleSheet(QString());
    dock->SetDynamicStylesheets();
    EXPECT_FALSE(dock->m_pExportLRButton->isVisible());
    EXPECT_TRUE(dock->m_pExportPSButton->isVisible());
    EXPECT_FALSE(dock->m_pExportPSEButton->isVisible());
    EXPECT_TRUE(dock->m_pExportCancelButton->isVisible());
    // The Photoshop button's sheet is the reference: its beginning is checked literally, the other
    // green buttons only have to equal it.
    const QString green = dock->m_pExportPSButton->styleSheet();
    EXPECT_TRUE(
        green.startsWith(QStringLiteral("QPushButton { background-color: qlineargradient(x1: 0, y1: 0, "
                                        "x2: 0, y2: 1, stop: 0 #6f8f6f, stop: 1 #5f7f5f);")))
        << green.toStdString();
    EXPECT_FALSE(green.contains(QStringLiteral("STYLE_"))) << "codes resolved";
    EXPECT_EQ(dock->m_pExportLRButton->styleSheet(), green);
    EXPECT_EQ(dock->m_pExportPSEButton->styleSheet(), green);
    EXPECT_EQ(dock->m_pDeGhostOptimizeButton->styleSheet(), green);
    // The red sheet is derived from the green one by swapping the two gradient stops, so the
    // cancel button must match the others in the whole remaining text. A new colour in only one of
    // the two sheets breaks this comparison.
    QString red = green;
    red.replace(QStringLiteral("#6f8f6f"), QStringLiteral("#8f6f6f"))
        .replace(QStringLiteral("#5f7f5f"), QStringLiteral("#7f5f5f"));
    EXPECT_EQ(dock->m_pExportCancelButton->styleSheet(), red);
}

TEST_F(MergeDockExport, ButtonsSendOrCancel)
{
    BuildHosted();
    struct Case
    {
        const char* application;
        // A pointer to member names the button without tying the table to one dock object;
        // dock->*c.button resolves it at the click.
        QPushButton* HDROperatorDockWidget::*button;
    };
    const Case cases[] = {{"Lightroom", &HDROperatorDockWidget::m_pExportLRButton},
                          {"Photoshop", &HDROperatorDockWidget::m_pExportPSButton},
                          {"Photoshop Elements", &HDROperatorDockWidget::m_pExportPSEButton}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.application);
        // The list is emptied for each case so that the comparison below means exactly one call,
        // not one more than before.
        host->m_listCalls.clear();
        // The type is FILTER here, so the cancel button is on show as well and can be clicked
        // after the loop.
        dock->SetExportAreaByImportApplication(QString::fromUtf8(c.application), QStringLiteral("FILTER"));
        QTest::mouseClick(dock->*c.button, Qt::LeftButton);
        EXPECT_EQ(host->m_listCalls, QStringList{QStringLiteral("SendToImportApplication")});
    }
    host->m_listCalls.clear();
    // Asking is switched on beforehand; the 0 the host has noted at exit can then only come from
    // the click itself.
    MP_UI_SetAskForSaveProjectMode(1);
    QTest::mouseClick(dock->m_pExportCancelButton, Qt::LeftButton);
    EXPECT_EQ(host->m_listCalls, QStringList{QStringLiteral("exit")});
    // Switched off before closing, so the closing main window does not ask to save.
    EXPECT_EQ(host->m_iAskForSaveAtExit, 0);
    // Sending and cancelling are pure requests to the host: neither the forced nor the plain
    // update signal may come out of the dock.
    EXPECT_EQ(Forced() + Updated(), 0);
}
} // namespace

namespace
{
// The main window serves its dock: it is the dock's host from the start and forwards to its own
// members.
TEST(MergeDockMainWindowHost, MainWindowIsTheDocksHost)
{
    const bool previewMode = COptions::getInstance()->m_bPreviewMode;
    ::testing::internal::CaptureStdout();
    // Standard output is captured around the construction to keep the window's start-up messages
    // out of the test log.
    auto window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
    ::testing::internal::GetCapturedStdout();
    HDROperatorDockWidget* dock = window->m_pHDROperatorDock;
    ASSERT_NE(dock, nullptr);
    // The calls below go through the interface pointer, the same way the dock reaches its main
    // window.
    IMergeDockHost* host = window.get();
    EXPECT_EQ(dock->Host(), host);

    // Without a series there is no result.
    int width = -1, height = -1;
    // Both sizes start at -1, so the zeros show that they are written even though the returned
    // buffer is null.
    EXPECT_EQ(host->GetActualHDRBuffer(&width, &height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);

    // The preview-mode button: shown as the preview decides, toggled as a click would.
    QPushButton* button = window->m_pImagePreview->m_pPreviewModeButton;
    // Trying both values guarantees at least one real change, whatever state the button starts in.
    for (bool visible : {true, false})
    {
        window->m_pImagePreview->SetPreviewModeButtonVisible(visible);
        EXPECT_EQ(host->IsPreviewModeButtonVisible(), visible);
    }
    // Toggling twice checks the change and the way back, and leaves the button as it was found.
    const bool checked = button->isChecked();
    host->TogglePreviewModeButton();
    EXPECT_NE(button->isChecked(), checked);
    host->TogglePreviewModeButton();
    EXPECT_EQ(button->isChecked(), checked);

    window->m_listHookCalls.clear();
    dock->SetExportAreaByImportApplication(QStringLiteral("Lightroom"), QString());
    // click() works on an enabled button without the window being on screen, which a simulated
    // mouse click would depend on.
    dock->m_pExportLRButton->click();
    EXPECT_EQ(window->m_listHookCalls, QStringList{QStringLiteral("SendToImportApplication")});
    // The window goes before the option is restored, so anything it does to the preview mode while
    // closing is overwritten too.
    window.reset();
    COptions::getInstance()->m_bPreviewMode = previewMode;
}
} // namespace
