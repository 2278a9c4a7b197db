// The series rows: their thumbnail places, the throttled rebuilds, their titles, the context menu in
// each state, the hover picture, and a double click that opens the series as the document.
#include <QAction>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "batch/CBatchFiles.h"
#include "batch_support.h"

namespace rows_test
{
using namespace BatchTest;

// Tests a series row by itself and inside the batch window. The first test builds a row without a
// window and feeds it prepared exposures, watching its thumbnail places, rebuild count and title.
// The others go through the window: rows made directly for the menu cases, or scanned from a
// folder for hovering and opening. Real mouse events drive them, and the results are read from the
// widgets, from the window's static members and from the main document. Those statics and the
// modal runner outlive a single test, so whatever a test changes there it has to put back.
class BatchRows : public BatchWindowTest
{
protected:
    // A prepared batch exposure of a sample file under another name (the row's title is built from
    // the names).
    static CExposureBatch* Exposure(const QString& file, const QString& name)
    {
        // The pixels come from a real sample while the exposure carries an invented name, so
        // titles can be tested without files of those names.
        FIBITMAP* bitmap = BatchFiles::DecodeForBatch(file);
        // EXPECT rather than ASSERT, since a fatal GoogleTest assertion cannot be used in a
        // function that returns a value.
        EXPECT_NE(bitmap, nullptr);
        auto* e = new CExposureBatch;
        EXPECT_TRUE(e->Load(name, bitmap));
        EXPECT_TRUE(e->Prepare(bitmap, -1.0f));
        // The bitmap stays the helper's own through Load and Prepare and is freed here; the
        // exposure goes to the caller, who hands it to a row.
        FreeImage_Unload(bitmap);
        return e;
    }
    static int Framed(const HDRBatchExposureWidget& row)
    {
        int n = 0;
        // isVisibleTo asks whether the label would show if the row did, so the count also works
        // for a row that is never shown. A place counts as framed only with a picture and a line
        // width of 2.
        for (const HDRExposureLabel* l : row.m_ExposureLabels)
            n += l->isVisibleTo(&row) && l->lineWidth() == 2 && !l->pixmap().isNull() ? 1 : 0;
        return n;
    }
    static int Empty(const HDRBatchExposureWidget& row)
    {
        int n = 0;
        for (const HDRExposureLabel* l : row.m_ExposureLabels)
            n += l->isVisibleTo(&row) && l->pixmap().isNull() ? 1 : 0;
        return n;
    }
};

TEST_F(BatchRows, PlacesRebuildsAndTitlesFollowTheSeries)
{
    // Declared before the row, which receives its address, so that it is destroyed after the row.
    SBatchPreviewInputs inputs;
    inputs.merge = Main()->m_pHDROperatorDock->TakeMergeSettings();
    HDRBatchExposureWidget row(0, &inputs);
    row.RefreshExposureSeries(true);
    EXPECT_EQ(Framed(row), 0);
    // A row without images shows 17 empty places. Five images later it is 5 framed and 12 empty:
    // pictures fill places and the total stays 17.
    EXPECT_EQ(Empty(row), 17);
    const QString file = Sample("a", "ev+0");
    QStringList titles;
    for (int i = 1; i <= 12; ++i)
    {
        // Comparing the counter around one insertion shows whether that insertion rebuilt the row:
        // images 10 and 11 leave it unchanged, image 12 raises it.
        const int before = row.m_iRebuilds;
        ASSERT_TRUE(row.AddExposureBatch(Exposure(file, QStringLiteral("/x/IMG_%1.jpg").arg(i, 2, 10, QLatin1Char('0')))));
        const bool rebuilt = row.m_iRebuilds != before;
        // Every image up to 9 rebuilds; from 10 on only multiples of 3.
        EXPECT_EQ(rebuilt, i <= 9 || i == 12) << i;
        titles << row.title();
        if (i == 5)
        {
            EXPECT_EQ(Framed(row), 5);
            EXPECT_EQ(Empty(row), 12);
        }
    }
    // The title follows every image, with the extension in automatic grouping.
    EXPECT_EQ(titles.removeDuplicates(), 0);
    EXPECT_TRUE(row.title().endsWith(QStringLiteral("_jpg"))) << row.title().toStdString();
    // 0 stands for automatic grouping and 3 for a fixed size. The title is generated again to pick
    // up the change, and the static is set back to 0 for the tests that follow.
    HDRBatchWindow::s_uiNumExposuresPerSeries = 3;
    row.GenerateFileName();
    EXPECT_FALSE(row.title().endsWith(QStringLiteral("_jpg")));
    HDRBatchWindow::s_uiNumExposuresPerSeries = 0;
    // The series is the row's own.
    EXPECT_TRUE(row.m_pExposureSeries->IsDetached());
}

TEST_F(BatchRows, TheMenuOffersWhatTheRowAndTheMouseAllow)
{
    struct SCase
    {
        const char* pName;
        int iWindowMode;
        int iImages;
        bool bReady;
        bool bOnThumbnail;
        QStringList enabled; // the menu's enabled entries, in order
        QStringList disabled;
    };
    // An entry in neither list must be missing from the menu, not greyed: the browser has no
    // entries to deactivate or remove a series, and a row that is not ready offers a single entry.
    // Pasting stays disabled where it appears, as no case cuts an image first.
    const SCase cases[] = {
        {"batch, two images, on a thumbnail", 0, 2, true, true,
         {"Als Projekt öffnen", "Belichtungsreihe deaktivieren", "Belichtungsreihe entfernen",
          "Bild in neue Reihe verschieben", "Bild ausschneiden", "Bild entfernen"},
         {"Bild einfügen"}},
        {"no thumbnail under the mouse", 0, 2, true, false,
         {"Als Projekt öffnen", "Belichtungsreihe deaktivieren", "Belichtungsreihe entfernen"},
         {"Bild in neue Reihe verschieben", "Bild ausschneiden", "Bild einfügen", "Bild entfernen"}},
        {"one image", 0, 1, true, true,
         {"Als Projekt öffnen", "Belichtungsreihe deaktivieren", "Belichtungsreihe entfernen", "Bild ausschneiden",
          "Bild entfernen"},
         {"Bild in neue Reihe verschieben", "Bild einfügen"}},
        {"browser", 1, 2, true, true,
         {"Als Projekt öffnen", "Bild in neue Reihe verschieben", "Bild ausschneiden", "Bild entfernen"},
         {"Bild einfügen"}},
        {"not ready", 0, 2, false, true, {"Belichtungsreihe deaktivieren"}, {}},
    };
    Show(0, 0);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        B()->clearBatchExposures();
        // Set before the row is made, and the row's check box is then expected to match: present
        // in mode 0, absent in mode 1.
        B()->m_iWindowMode = c.iWindowMode;
        HDRBatchExposureWidget* row = B()->addBatchExposureSeries(Exposure(Sample("b", "ev+0"), QStringLiteral("/x/m1.jpg")));
        // Index 0 is the row just added, because the list was cleared at the start of the case.
        for (int i = 1; i < c.iImages; ++i)
            B()->appendToBatchExposureSeries(0, Exposure(Sample("b", "ev-2"), QStringLiteral("/x/m2.jpg")));
        row->m_bReady = c.bReady;
        QCoreApplication::processEvents();
        EXPECT_EQ(row->isCheckable(), c.iWindowMode == 0);
        QWidget* target = c.bOnThumbnail ? static_cast<QWidget*>(row->m_ExposureLabels[0]) : row;
        // Without a thumbnail the click goes 120 pixels in from the row's right edge, at half
        // height.
        const QPoint at = c.bOnThumbnail ? target->rect().center() : QPoint(row->width() - 120, row->height() / 2);
        QStringList enabled, disabled;
        // Armed before the click, because an open menu can hold the click in its own event loop,
        // where the timer still fires. A failed ASSERT leaves only this lambda; both lists then
        // stay empty and the comparison of the enabled entries fails.
        QTimer::singleShot(50, [&]
                           {
                               auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               ASSERT_NE(menu, nullptr);
                               for (QAction* a : menu->actions())
                                   if (!a->isSeparator())
                                       (a->isEnabled() ? enabled : disabled) << a->text();
                               if (c.bOnThumbnail && c.iWindowMode == 0 && c.iImages == 2 && c.bReady)
                                   Grab(menu, QStringLiteral("batch_row_menu"));
                               menu->close();
                           });
        // Through the window, as the system delivers a click: the press opens the context menu.
        QWidget* top = target->window();
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, target->mapTo(top, at));
        // Longer than the timer's 50 ms, so the lambda has run before the lists it fills by
        // reference are compared and go out of scope.
        QTest::qWait(100);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(disabled, c.disabled);
        EXPECT_FALSE(HDRBatchWindow::s_bContextMenuOpen);
    }
    B()->m_iWindowMode = 0;
}

TEST_F(BatchRows, HoverShowsTheThumbnailsPictureAndLeavingShrinksTheLabel)
{
    const QString folder = Folder(QStringLiteral("hover"));
    for (const QString& file : Bracket("a"))
        CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    Show(0, 0);
    TypeSource(folder);
    ASSERT_TRUE(WaitForScan());
    // Automatic grouping: the bracket is one row.
    ASSERT_EQ(Rows(), 1);
    HDRBatchExposureWidget* row = B()->m_BatchExposures[0];
    HDRExposureLabel* thumbnail = row->m_ExposureLabels[0];
    QTest::mouseMove(thumbnail, thumbnail->rect().center());
    QTest::qWait(50);
    ASSERT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, thumbnail);
    EXPECT_EQ(HDRBatchWindow::s_pPreviewLabel->size(), thumbnail->pixmap().size());
    // Equal cache keys mean that the preview label shows the very same pixmap, not a scaled or
    // redrawn copy.
    EXPECT_EQ(HDRBatchWindow::s_pPreviewLabel->pixmap().cacheKey(), thumbnail->pixmap().cacheKey());
    Grab(B(), QStringLiteral("batch_rows_hover"));
    // Moving onto another widget makes the thumbnail receive its leave event; the wait lets it be
    // handled before the statics are read.
    QTest::mouseMove(B()->m_pStatusLabel, B()->m_pStatusLabel->rect().center());
    QTest::qWait(50);
    EXPECT_EQ(HDRBatchWindow::s_pCurrentExposureLabel, nullptr);
    EXPECT_EQ(HDRBatchWindow::s_pPreviewLabel->size(), QSize(1, 1));
}

TEST_F(BatchRows, ADoubleClickOnAReadyPreviewOpensTheSeriesAsTheDocument)
{
    const QString folder = Folder(QStringLiteral("open"));
    for (const QString& file : Bracket("c"))
        CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    bool opened = false;
    // The runner stands in for the modal loop, so it shows the window itself and does the user's
    // part before ExposureSeriesBrowse returns. A failed ASSERT inside ends only the lambda;
    // opened then stays false and is caught below.
    CToolWindowOpeners::SetModalRunner(
        [&](QDialog* window)
        {
            ASSERT_EQ(window, B());
            B()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(B()));
            ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
            TypeSource(folder);
            ASSERT_TRUE(WaitForScan());
            ASSERT_EQ(Rows(), 1);
            Grab(B(), QStringLiteral("batch_browser_rows"));
            QTest::mouseDClick(B()->m_BatchExposures[0]->m_pPreviewLabel, Qt::LeftButton);
            EXPECT_EQ(B()->m_SeriesToOpen.size(), 3);
            QTest::qWait(100);
            opened = !B()->isVisible();
        });
    Main()->ToolWindows().ExposureSeriesBrowse();
    // Removed before the first ASSERT of the outer body, which could return early and leave behind
    // a runner with references to dead locals.
    CToolWindowOpeners::SetModalRunner(nullptr);
    // The double-click closed the window before its last release reached it: the button is let go
    // over the main window, or every later move in this program would be a drag.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        QTest::mouseRelease(Main()->windowHandle(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    EXPECT_TRUE(opened);
    ASSERT_NE(Main()->Document()->Series(), nullptr);
    QStringList loaded;
    // Synthetic exposures in the series are passed over, so just the three loaded files are
    // compared; sorted, plus comes before minus, which puts c_ev-2.jpg last.
    for (const CExposure* e : Main()->Document()->Series()->m_vecExposures)
        if (!e->m_bSynthetic)
            loaded << e->m_strFileName;
    loaded.sort();
    EXPECT_EQ(loaded, (QStringList{"c_ev+0.jpg", "c_ev+2.jpg", "c_ev-2.jpg"}));
    delete Main()->Document()->Series();
    Main()->Document()->TakeSeries();
}
} // namespace rows_test
