// Automatic grouping's decision and its rows, the rows' menu edits (cut and paste, a new row, removing
// an image), and the paced previews.
#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <vector>

#include "exposure/CExposure.h"
#include "batch_support.h"

namespace grouping_test
{
using namespace BatchTest;

// Tests how the batch window sorts images into rows, how the rows' context menu moves images
// between them, and how previews are requested afterwards. The decision is tested alone on a table
// of numbers; the other tests fill a folder, choose a grouping, enter the folder and wait, then
// read the rows, titles, labels and counters of the window. That window and its static cut
// pointers are shared by the suite, so a test that changes the window mode or a flag by hand puts
// it back. The menu helpers need a shown window with rows.
class BatchGrouping : public BatchWindowTest
{
protected:
    // Opens a row's menu with a right click on a thumbnail and clicks the entry of that text.
    static void MenuPick(HDRBatchExposureWidget* row, int thumbnail, const QString& entry)
    {
        // The timer lambda holds references to this flag and to the entry text, so the function
        // must not return before it has run: it fires after 50 ms, and the wait of 100 ms below
        // covers that.
        bool picked = false;
        // Set before the right click, so that it still fires if the click does not return until
        // the menu is closed.
        QTimer::singleShot(50, [&]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               // A fatal assertion in here leaves the lambda, not the test; the
                               // check of the flag at the end reports the failure against the
                               // entry's text.
                               ASSERT_NE(menu, nullptr);
                               for (QAction* a : menu->actions())
                                   if (a->text() == entry && a->isEnabled())
                                   {
                                       QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                                       picked = true;
                                       // Leaves at once after the click, since the entry's action
                                       // may have changed the menu whose actions are being walked.
                                       return;
                                   }
                               // Reached when the entry is absent or disabled: the menu is closed
                               // so that it does not stay open over the next steps, and the flag
                               // stays false.
                               menu->close();
                           });
        QWidget* target = row->m_ExposureLabels[thumbnail];
        QWidget* top = target->window();
        // The click goes to the native window, with the thumbnail's centre mapped to its
        // coordinates. Qt then makes the context menu event from it, which a mouse event sent
        // straight to the widget would not give.
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, target->mapTo(top, target->rect().center()));
        QTest::qWait(100);
        EXPECT_TRUE(picked) << entry.toStdString();
    }
    // Tells whether the menu on the row's first thumbnail holds the entry enabled; a disabled
    // entry counts as not offered. The menu is closed without a choice, so rows and a pending cut
    // stay as they are.
    static bool MenuOffers(HDRBatchExposureWidget* row, const QString& entry)
    {
        bool offered = false;
        QTimer::singleShot(50, [&]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               ASSERT_NE(menu, nullptr);
                               for (QAction* a : menu->actions())
                                   offered = offered || (a->text() == entry && a->isEnabled());
                               menu->close();
                           });
        QWidget* target = row->m_ExposureLabels[0];
        QWidget* top = target->window();
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, target->mapTo(top, target->rect().center()));
        QTest::qWait(100);
        return offered;
    }
    // A failed wait ends only this helper, not the test that called it, so callers assert the row
    // count next.
    void ScanInto(const QString& folder, const QString& mode)
    {
        ChooseMatchMode(mode);
        TypeSource(folder);
        ASSERT_TRUE(WaitForScan());
    }
    void CopyBrackets(const QString& folder, std::initializer_list<const char*> brackets)
    {
        // Keeps the part after the last slash as the name, for example "a_ev-2.jpg", so frames of
        // several brackets do not overwrite each other in one folder.
        for (const char* b : brackets)
            for (const QString& file : Bracket(b))
                CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    }
};

// Runs without the window: the choice needs just a luminance, a row count and a callback giving
// the match of row i. The order of the callback's calls is checked as well as the result, because
// it decides ties and where the walk stops.
TEST(BatchGroupingDecision, LuminanceThresholdAndTheRowsMatchesDecide)
{
    const float nan = std::nanf("");
    struct SCase
    {
        const char* name;
        float luminance;
        std::vector<float> matches; // by creation; negative: not offered
        int expected;
        std::vector<int> asked; // rows asked, in order
    };
    const int fresh = HDRBatchWindow::kSeriesRowNew, dropped = HDRBatchWindow::kSeriesRowDropped;
    // Rows are asked from the last created to the first, and a later answer must be strictly
    // better to win. With 0.7 and 0.7, row 1 is asked first and row 0 does not displace it. With
    // 0.95, 0.99 and 0.6, row 2 gives 0.6, row 1 gives 0.99 and ends the walk, and row 0 is not
    // asked. A dropped frame asks no row.
    const SCase cases[] = {
        {"nearly black", 0.005f, {0.9f}, dropped, {}},
        {"nearly white", 0.97f, {0.9f}, dropped, {}},
        {"no luminance", nan, {0.9f}, dropped, {}},
        {"bright frame joins at 0.41", 0.9f, {0.41f}, 0, {0}},
        {"but not at 0.39", 0.9f, {0.39f}, fresh, {0}},
        {"mid frame needs more than 0.5", 0.5f, {0.5f}, fresh, {0}},
        {"and joins above", 0.5f, {0.51f}, 0, {0}},
        {"dark frame joins at 0.41", 0.1f, {0.41f}, 0, {0}},
        {"equal matches: the later-created row", 0.5f, {0.7f, 0.7f}, 1, {1, 0}},
        {"the best match", 0.5f, {0.9f, 0.6f}, 0, {1, 0}},
        {"0.99 ends the walk", 0.5f, {0.95f, 0.99f, 0.6f}, 1, {2, 1}},
        {"a full row is not offered", 0.5f, {-1.0f}, fresh, {0}},
        {"no rows", 0.5f, {}, fresh, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        const int chosen = HDRBatchWindow::ChooseSeriesRow(c.luminance, static_cast<int>(c.matches.size()),
                                                           [&](int i)
                                                           {
                                                               asked.push_back(i);
                                                               return c.matches[static_cast<size_t>(i)];
                                                           });
        EXPECT_EQ(chosen, c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(BatchGrouping, AutomaticGroupingFindsTheBracketsOfAMixedFolder)
{
    // Three brackets, each of its own size, in one folder.
    const QString folder = Folder(QStringLiteral("mixed"));
    // Different sizes keep the brackets apart, as frames of unequal size do not belong in one row.
    const QSize sizes[] = {{640, 512}, {660, 520}, {680, 530}};
    const char* names[] = {"p", "q", "r"};
    for (int i = 0; i < 3; ++i)
        WriteSample(folder, QLatin1String(names[i]), sizes[i].width(), sizes[i].height());
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself here.
    if (HasFatalFailure())
        return;
    Show(0, 0);
    ScanInto(folder, QStringLiteral("Automatische Zuordnung"));
    ASSERT_EQ(Rows(), 3);
    QStringList automatic;
    for (HDRBatchExposureWidget* row : B()->m_BatchExposures)
    {
        EXPECT_EQ(row->NumImages(), 3);
        EXPECT_TRUE(row->title().endsWith(QStringLiteral("_jpg"))) << row->title().toStdString();
        // Cuts the four characters "_jpg" that automatic grouping puts at the end, to compare with
        // the titles of the fixed grouping, which lack them.
        automatic << row->title().chopped(4);
    }
    EXPECT_EQ(B()->m_pSeriesGroupBox->title(), QStringLiteral("Belichtungsreihen: 3"));
    ScanInto(folder, QStringLiteral("3-Bilder Gruppierung"));
    QStringList fixed;
    for (HDRBatchExposureWidget* row : B()->m_BatchExposures)
        fixed << row->title();
    // Compares the lists in order, so both groupings must give the same titles in the same
    // sequence of rows.
    EXPECT_EQ(fixed, automatic);
}

TEST_F(BatchGrouping, WithoutCaptureTimesOnlyFramesOfOneSceneShareARow)
{
    // Three brackets of one size and without capture times: two stretches of the sample writer's
    // street, and a third whose last frame moved as a hand-held camera does. Their threshold bitmaps
    // match more than half (sky above, street below); their contents do not.
    const QString folder = Folder(QStringLiteral("scenes"));
    struct SScene
    {
        const char* name;
        float street;
        float shift, turn;
    };
    for (const SScene& scene : {SScene{"p", 0.0f, 0.0f, 0.0f}, SScene{"q", 3.0f, 0.0f, 0.0f}, SScene{"r", 6.5f, 4.0f, 1.0f}})
    {
        SampleWriter::SSettings s;
        s.iWidth = 640;
        s.iHeight = 512;
        s.strFolder = folder;
        s.strName = QLatin1String(scene.name);
        s.fStreet = scene.street;
        s.fShiftX = scene.shift;
        s.fTurn = scene.turn;
        // Without times the grouping has to rely on the pictures; the check for -1 below proves
        // that none was read from the files.
        s.bCaptureTimes = false;
        QString error;
        ASSERT_TRUE(SampleWriter::Write(s, nullptr, &error)) << error.toStdString();
    }
    Show(0, 0);
    ScanInto(folder, QStringLiteral("Automatische Zuordnung"));
    ASSERT_EQ(Rows(), 3);
    QStringList rows;
    for (HDRBatchExposureWidget* row : B()->m_BatchExposures)
    {
        QStringList names;
        for (const CExposure* e : row->m_pExposureSeries->m_vecExposures)
        {
            EXPECT_EQ(e->m_iDateTime, -1);
            names << CExposure::ExtractFileName(e->m_strFilePath);
        }
        // Sorted because the order within a row is not under test. '+' sorts before '-', hence
        // "p_ev+0.jpg", "p_ev+2.jpg", "p_ev-2.jpg" in the expected text.
        names.sort();
        rows << names.join(QLatin1Char(' '));
    }
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"p_ev+0.jpg p_ev+2.jpg p_ev-2.jpg", "q_ev+0.jpg q_ev+2.jpg q_ev-2.jpg",
                                 "r_ev+0.jpg r_ev+2.jpg r_ev-2.jpg"}));
}

TEST_F(BatchGrouping, MenuEditsMoveOnlyWhatTheyNameAndRecomputeOnlyTheirRows)
{
    const QString folder = Folder(QStringLiteral("edits"));
    CopyBrackets(folder, {"a", "b", "c"});
    Show(0, 0);
    ScanInto(folder, QStringLiteral("3-Bilder Gruppierung"));
    ASSERT_EQ(Rows(), 3);
    // These pointers are used through the whole test, so the edits must keep the row objects
    // alive, even a row that ends up hidden.
    HDRBatchExposureWidget* r0 = B()->m_BatchExposures[0];
    HDRBatchExposureWidget* r1 = B()->m_BatchExposures[1];
    HDRBatchExposureWidget* r2 = B()->m_BatchExposures[2];

    // A second cut re-enables the first; only the second moves.
    MenuPick(r0, 0, QStringLiteral("Bild ausschneiden"));
    HDRExposureLabel* first = r0->m_ExposureLabels[0];
    EXPECT_FALSE(first->isEnabled());
    MenuPick(r0, 1, QStringLiteral("Bild ausschneiden"));
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutExposureLabel, r0->m_ExposureLabels[1]);
    // Read before the paste: afterwards index 1 of this row is another image, or none.
    const QString moved = r0->m_pExposureSeries->m_vecExposures[1]->m_strFilePath;
    MenuPick(r1, 0, QStringLiteral("Bild einfügen"));
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(r0->NumImages(), 2);
    EXPECT_EQ(r1->NumImages(), 4);
    bool found = false;
    for (const CExposure* e : r1->m_pExposureSeries->m_vecExposures)
        found = found || e->m_strFilePath == moved;
    EXPECT_TRUE(found);
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutBatchExposure, nullptr);

    // Moving an image into a new row recomputes only that row's preview.
    const qint64 keep0 = r0->m_pPreviewLabel->pixmap().cacheKey();
    const qint64 keep2 = r2->m_pPreviewLabel->pixmap().cacheKey();
    const int requests = B()->m_iPreviewRequests;
    MenuPick(r1, 0, QStringLiteral("Bild in neue Reihe verschieben"));
    ASSERT_TRUE(WaitForScan());
    ASSERT_EQ(B()->m_BatchExposures.size(), 4);
    HDRBatchExposureWidget* added = B()->m_BatchExposures[3];
    EXPECT_EQ(added->NumImages(), 1);
    EXPECT_TRUE(added->m_bReady);
    EXPECT_FALSE(added->m_pPreviewLabel->pixmap().isNull());
    EXPECT_EQ(r1->NumImages(), 3);
    EXPECT_EQ(r0->m_pPreviewLabel->pixmap().cacheKey(), keep0);
    EXPECT_EQ(r2->m_pPreviewLabel->pixmap().cacheKey(), keep2);
    // The round makes one request per row, three old and one new, although the keys above show
    // that r0 and r2 kept their pictures.
    EXPECT_EQ(B()->m_iPreviewRequests - requests, 4);
    EXPECT_EQ(B()->m_pSeriesGroupBox->title(), QStringLiteral("Belichtungsreihen: 4"));

    // No paste into a row of another size: the new row (one image, same size) takes it, a full-size
    // mismatch does not. Here: cut from the new row, the paste is offered in r2 (same size).
    MenuPick(added, 0, QStringLiteral("Bild ausschneiden"));
    EXPECT_TRUE(MenuOffers(r2, QStringLiteral("Bild einfügen")));
    // Changes only the recorded width, which is enough to make the sizes differ without a second
    // set of files; it is set back below so the row is consistent again.
    r2->m_pExposureSeries->m_uiWidth += 2;
    EXPECT_FALSE(MenuOffers(r2, QStringLiteral("Bild einfügen")));
    r2->m_pExposureSeries->m_uiWidth -= 2;

    // Removing a row's last image hides the row and lowers the count.
    MenuPick(added, 0, QStringLiteral("Bild entfernen"));
    EXPECT_FALSE(added->isVisible());
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutBatchExposure, nullptr);
    EXPECT_EQ(B()->m_pSeriesGroupBox->title(), QStringLiteral("Belichtungsreihen: 3"));
}

// A row of 33 images is full: the placement does not ask it (the 34th image starts a row of its own),
// its menu offers no paste, and a paste that reaches the window anyway is refused.
TEST_F(BatchGrouping, ARowOfThirtyThreeIsNotAskedAndTakesNoPaste)
{
    const QString folder = Folder(QStringLiteral("full"));
    // 34 copies of one frame match each other fully, so the limit alone splits them: 33 and 1. The
    // padded numbers, "s00.jpg" to "s33.jpg", keep name order equal to number order.
    for (int i = 0; i < 34; ++i)
        CopyInto(folder, Sample("a", "ev+0"), QStringLiteral("s%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    Show(0, 0);
    ScanInto(folder, QStringLiteral("Automatische Zuordnung"));
    ASSERT_EQ(Rows(), 2);
    HDRBatchExposureWidget* full = B()->m_BatchExposures[0];
    HDRBatchExposureWidget* single = B()->m_BatchExposures[1];
    ASSERT_EQ(full->NumImages(), 33);
    ASSERT_EQ(single->NumImages(), 1);
    MenuPick(single, 0, QStringLiteral("Bild ausschneiden"));
    HDRExposureLabel* cut = single->m_ExposureLabels[0];
    EXPECT_FALSE(cut->isEnabled());
    EXPECT_FALSE(MenuOffers(full, QStringLiteral("Bild einfügen")));
    // Emits the signal directly, past the menu that offers no entry. The refusal must leave both
    // rows unchanged and also end the cut, so the thumbnail is enabled again.
    emit full->pasteExposure();
    EXPECT_EQ(full->NumImages(), 33);
    EXPECT_EQ(single->NumImages(), 1);
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutExposureLabel, nullptr);
    EXPECT_EQ(HDRBatchWindow::s_pCurrentlyCutBatchExposure, nullptr);
}

TEST_F(BatchGrouping, PreviewsArePacedOneRequestPerRowAndFillTheLastFifthOfTheBar)
{
    const QString folder = Folder(QStringLiteral("four"));
    for (const QString& file : Bracket("a"))
        CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    CopyInto(folder, Sample("b", "ev+0"), QStringLiteral("b_ev+0.jpg"));
    Show(0, 0);
    ChooseMatchMode(QStringLiteral("Einzelbilder"));
    // Taken before the folder is entered, as previews may start as soon as the scan ends.
    const int before = B()->m_iPreviewRequests;
    TypeSource(folder);
    QElapsedTimer timer;
    timer.start();
    // Waits for the scan alone; WaitForScan would also wait for the previews, and their progress
    // could not be watched.
    while (B()->m_bLoading && timer.elapsed() < 120000)
        QTest::qWait(5);
    // Starting previews during a scan does nothing; here the scan is over and the round is running.
    ASSERT_EQ(Rows(), 4);
    std::vector<int> bar;
    while (!B()->m_bPreviewsDone && timer.elapsed() < 120000)
    {
        bar.push_back(B()->m_pProgressBar->value());
        if (bar.size() == 1)
            Grab(B(), QStringLiteral("previews-running"));
        QTest::qWait(1);
    }
    EXPECT_EQ(B()->m_iPreviewRequests - before, 4);
    // Empty if the previews were over before the first look; the assertion also protects the call
    // of front() below.
    ASSERT_FALSE(bar.empty());
    // The scan fills the bar up to 80, so the first value seen during the previews may not lie
    // below that; the end must be exactly 100.
    EXPECT_GE(bar.front(), 80);
    EXPECT_EQ(B()->m_pProgressBar->value(), 100);
    EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Belichtungsreihen anpassen oder Berechnung starten"));

    // During a scan a start of previews is ignored.
    B()->m_bLoading = true;
    const int requests = B()->m_iPreviewRequests;
    B()->startPreviewCalculation(-1, -1, true);
    QTest::qWait(50);
    EXPECT_EQ(B()->m_iPreviewRequests, requests);
    B()->m_bLoading = false;

    // No rows: the text and done at once.
    B()->clearBatchExposures();
    B()->startPreviewCalculation(-1, -1, true);
    // Checked without a wait: with no rows the call itself has to set the flag and the text.
    EXPECT_TRUE(B()->m_bPreviewsDone);
    EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Der Quellordner enthält keine Bilddateien."));

    // The browser's last text.
    B()->close();
    Show(1, 0);
    ChooseMatchMode(QStringLiteral("Einzelbilder"));
    TypeSource(folder);
    ASSERT_TRUE(WaitForScan());
    EXPECT_EQ(B()->m_pStatusLabel->text(), QStringLiteral("Bildersuche abgeschlossen"));
    // Back to mode 0, since the following tests use the same window.
    B()->setWindowMode(0);
}
} // namespace grouping_test
