// The central preview: its tool bar, zoom rules, fitting, scroll keeping, double click, the change
// notification, the picture label's overlays and pointer reports, and the status bar.
#include <QAction>
#include "document/CDocument.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "../ui_mainwindow/mainwindow_support.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "preview/HDRImagePreview.h"
#include "preview/HDRPositionPicker.h"
#include "preview/HDRPreviewLabel.h"
#include "preview/HDRPreviewScrollArea.h"
#include "kit/HDRSlider.h"
#include "docks/HDRTimelineDockWidget.h"
#include "host/IHostServices.h"
#include "MP_calc.h"

namespace
{
// Drives the preview widget at three levels and checks its zoom, scrolling, overlays and status
// texts by exact numbers. The first group builds a bare preview with its own tool bar, fixes the
// view's outer size and sends mouse and wheel events straight to the viewport or the picture
// label, then reads the zoom slider, scroll bars and grabbed pixels. The status bar group adds a
// document with a hand-built series that the test owns and must take back before deleting it. The
// last group reads a preview inside one main window shared by its tests. Several modes live in
// global engine state, so a test that switches one has to put it back for those that follow.
QPixmap Solid(int w, int h, QColor colour)
{
    QPixmap pixmap(w, h);
    pixmap.fill(colour);
    return pixmap;
}

// A preview of its own with a view of the given outer size.
class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bar = std::make_unique<QToolBar>();
        m_preview = std::make_unique<HDRImagePreview>(nullptr, m_bar.get(), nullptr);
        p = m_preview.get();
        p->show();
        SetView(800, 600);
    }
    // The heat map mode is global and would draw its scale over the pictures of later tests. The
    // preview goes before the tool bar because it was built with a plain pointer to it.
    void TearDown() override
    {
        MP_UI_SetHeatmapMode(0);
        m_preview.reset();
        m_bar.reset();
    }
    // Fixes the outer size of the scroll area, frame included, since the fit expectations are
    // computed from that size. The preview itself gets 20 and 80 pixels more so that the area has
    // room. The events are processed here so that the layout and any refit are done before the
    // caller reads a zoom. A failing ASSERT leaves only this helper; the calling test goes on.
    void SetView(int w, int h)
    {
        p->m_pPreviewScrollArea->setFixedSize(w, h);
        p->resize(w + 20, h + 80);
        QCoreApplication::processEvents();
        ASSERT_EQ(p->m_pPreviewScrollArea->size(), QSize(w, h));
    }
    int Zoom() const { return p->m_pZoomSlider->GetValueInt(); }
    QScrollBar* HBar() const { return p->m_pPreviewScrollArea->horizontalScrollBar(); }
    QScrollBar* VBar() const { return p->m_pPreviewScrollArea->verticalScrollBar(); }
    QWidget* Viewport() const { return p->m_pPreviewScrollArea->viewport(); }
    // The button is the one that changed, while held is the state after the event: a press names
    // its button in both, a move passes NoButton with the dragged button held, and a release
    // passes NoButton as held. The event is delivered synchronously, so the effect can be read on
    // the next line.
    void ViewportMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        QMouseEvent event(type, at, Viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &event);
    }

    std::unique_ptr<QToolBar> m_bar;
    std::unique_ptr<HDRImagePreview> m_preview;
    // Plain alias of m_preview to keep the tests short; it owns nothing and dangles once TearDown
    // has reset the pointer.
    HDRImagePreview* p = nullptr;
};

// The zoom slider's captions show whole in every language: each label is as wide as its text, in
// French too (its "grand" was cut at the fit button). The French tool bar is grabbed.
TEST(PreviewZoomCaptions, FitInEveryLanguage)
{
    for (const char* locale : {"de_DE", "en_GB", "fr_FR"})
    {
        SCOPED_TRACE(locale);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrhalvero_") + QLatin1String(locale),
                                    QCoreApplication::applicationDirPath() + QStringLiteral("/../translations")));
        // The translator is installed only around the construction, so the captions made there
        // carry this language and the next round does not start with two translators stacked.
        QCoreApplication::installTranslator(&translator);
        QToolBar bar;
        HDRImagePreview preview(nullptr, &bar, nullptr);
        QCoreApplication::removeTranslator(&translator);
        // The theme's fonts arrive after the tool bar was built.
        bar.setStyleSheet(QStringLiteral("QLabel { font-size: 15px; }"));
        // The bar gets its full hinted width and 20 pixels more, so a cut caption points at the
        // slider's own layout and not at a bar that is too narrow.
        bar.resize(bar.sizeHint().width() + 20, 44);
        bar.show();
        QCoreApplication::processEvents();
        int captions = 0;
        for (QLabel* label : preview.m_pZoomSlider->findChildren<QLabel*>())
        {
            if (!label->isVisible() || label->text().trimmed().isEmpty())
                continue;
            ++captions;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << label->text().toStdString();
            // The label sits inside the slider and the button elsewhere in the bar, so both
            // rectangles are mapped to the bar's coordinates before they are compared.
            const QRect at(label->mapTo(&bar, QPoint(0, 0)), label->size());
            const QRect fit(preview.m_pFitButton->mapTo(&bar, QPoint(0, 0)), preview.m_pFitButton->size());
            EXPECT_FALSE(at.intersects(fit)) << label->text().toStdString();
        }
        // Guards the loop above: if the captions were hidden or empty, every label would be
        // skipped and the checks would pass without having looked at anything.
        EXPECT_GE(captions, 2);
        if (QLatin1String(locale) == QLatin1String("fr_FR"))
            EXPECT_TRUE(bar.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ui_documents_zoom_fr.png")));
    }
}

TEST_F(Preview, ZoomCommandsFollowTheirSteps)
{
    struct Row
    {
        const char* what;
        int from;
        int to;
    };
    // The buttons move between fixed stops, such as 100 to 125 or 75, and 110 down to 100. The
    // wheel moves by a tenth of the current zoom but by at least one: 100 goes to 110, and 9 goes
    // to 10 although its tenth is below one. The limits are 5 and 1000 percent, and a command at a
    // limit stays there.
    const Row rows[] = {{"in", 990, 1000}, {"in", 1000, 1000}, {"in", 100, 125},  {"out", 100, 75},
                        {"out", 110, 100}, {"out", 25, 5},     {"out", 5, 5},     {"up", 100, 110},
                        {"up", 10, 11},    {"up", 9, 10},      {"down", 100, 90}, {"down", 10, 9},
                        {"down", 5, 5},    {"1:1", 400, 100}};
    // With 200 x 100 pixels every whole percentage gives whole label pixels, so the size check
    // below needs no rounding: 125 percent is 250 x 125 and 5 percent is 10 x 5.
    p->SetPixmap(Solid(200, 100, Qt::gray));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.what) + " from " + std::to_string(row.from));
        p->m_pZoomSlider->SetValueInt(row.from);
        // Checked before each command so that the row shows the command releasing it. This holds
        // even where the zoom cannot change, as with "in" at 1000.
        p->m_pFitButton->setChecked(true);
        const QString what = QLatin1String(row.what);
        if (what == QStringLiteral("in"))
            p->zoomInClicked();
        else if (what == QStringLiteral("out"))
            p->zoomOutClicked();
        else if (what == QStringLiteral("up"))
            p->wheelZoom(120, QPoint());
        else if (what == QStringLiteral("down"))
            p->wheelZoom(-120, QPoint());
        else
            p->m_pActualSizeButton->click();
        EXPECT_EQ(Zoom(), row.to);
        EXPECT_FALSE(p->m_pFitButton->isChecked());
        EXPECT_EQ(p->m_pPreviewLabel->size(), QSize(200 * row.to / 100, 100 * row.to / 100));
    }
}

TEST_F(Preview, FitUsesNinetyNinePercentAndRefitsOnResizeOnlyWhileChecked)
{
    p->SetPixmap(Solid(1000, 500, Qt::gray));
    p->FitToScreen();
    // The tighter side decides: 800 / 1000 is 0.8 and 600 / 500 is 1.2, so the zoom is 0.8 * 99 =
    // 79.2, cut to 79. The label then measures 790 x 395. At a view width of 400 the same sum
    // gives 39.6, cut to 39.
    EXPECT_EQ(Zoom(), 79);
    EXPECT_TRUE(p->m_pFitButton->isChecked());
    EXPECT_EQ(p->m_pPreviewLabel->size(), QSize(790, 395));
    SetView(400, 600);
    EXPECT_EQ(Zoom(), 39);
    // Zooming by hand goes from the fitted 39 to the next stop, 50, and releases the fit button.
    // That is why widening the view again no longer refits.
    p->zoomInClicked();
    EXPECT_EQ(Zoom(), 50);
    SetView(800, 600);
    EXPECT_EQ(Zoom(), 50) << "after a zoom change the view keeps its zoom";

    // A histogram is always fitted; the flag then goes with the next picture.
    p->SetPixmap(Solid(256, 100, Qt::gray));
    p->SetIsHistogram(true);
    // The width limits here too: 800 / 256 is 3.125 against 600 / 100 for the height, so the zoom
    // is 309.375, cut to 309. A fit may therefore enlarge a small picture.
    EXPECT_EQ(Zoom(), static_cast<int>(99.0f * (800.0f / 256.0f)));
    EXPECT_TRUE(p->GetIsHistogram());
    p->SetPixmap(Solid(256, 100, Qt::gray));
    EXPECT_FALSE(p->GetIsHistogram());
}

TEST_F(Preview, SameSizedPictureKeepsTheScrollAnotherIsCentred)
{
    p->SetPixmap(Solid(1000, 500, Qt::gray));
    // At 400 percent the label is 4000 x 2000, far larger than the 800 x 600 view, so both scroll
    // bars have range enough to tell a kept position from a centred one.
    p->m_pZoomSlider->SetValueInt(400);
    p->resizeLabel(false);
    ASSERT_GT(HBar()->maximum(), 1000);
    EXPECT_EQ(HBar()->value(), HBar()->maximum() / 2);
    HBar()->setValue(100);
    VBar()->setValue(50);
    p->SetPixmap(Solid(1000, 500, Qt::darkGray));
    EXPECT_EQ(HBar()->value(), 100);
    EXPECT_EQ(VBar()->value(), 50);
    // Only the height differs from the picture before, yet both bars are centred again: the
    // position survives only when width and height are both unchanged.
    p->SetPixmap(Solid(1000, 600, Qt::darkGray));
    EXPECT_EQ(HBar()->value(), static_cast<int>(static_cast<float>(HBar()->maximum()) * 0.5f));
    EXPECT_EQ(VBar()->value(), static_cast<int>(static_cast<float>(VBar()->maximum()) * 0.5f));

    // Dragging moves the view with the pointer.
    ViewportMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(300, 300));
    // Taken after the press, so the differences below come from the move alone. The pointer goes
    // 50 to the left and 20 down, and the bars move the opposite way, +50 and -20, which keeps the
    // picture under the pointer. Starting from the centred position leaves room in both
    // directions.
    const int x = HBar()->value(), y = VBar()->value();
    ViewportMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(250, 320));
    EXPECT_EQ(HBar()->value(), x + 50);
    EXPECT_EQ(VBar()->value(), y - 20);
    ViewportMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(250, 320));
    EXPECT_FALSE(p->m_pPreviewScrollArea->m_bPressed);
}

TEST_F(Preview, DoubleClickSwitchesBetweenFitAndActualSize)
{
    p->SetPixmap(Solid(1000, 500, Qt::gray));
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(p->m_pFitButton->isChecked());
    EXPECT_EQ(Zoom(), 79);
    QTest::mouseDClick(Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(p->m_pFitButton->isChecked());
    EXPECT_EQ(Zoom(), 100);
}

TEST_F(Preview, ClearEmptiesTheLabelAndResetsZoomAndFit)
{
    p->SetPixmap(Solid(1000, 500, Qt::gray));
    // Fitting first takes the zoom to 79 and checks the button, so that the values expected after
    // Clear cannot simply be those left from the start.
    p->FitToScreen();
    p->Clear();
    EXPECT_EQ(Zoom(), 100);
    EXPECT_FALSE(p->m_pFitButton->isChecked());
    EXPECT_TRUE(p->m_pPreviewLabel->pixmap().isNull());
    // The preview keeps its own picture besides the one set on the label, so both have to be empty
    // after Clear.
    EXPECT_TRUE(p->m_Pixmap.isNull());
}

// --- Picture label -------------------------------------------------------------------------------

// Bounding box of the pixels that differ from the background colour.
QRect Marked(const QImage& image, QRgb background)
{
    // Starts as a null rectangle and grows by one-pixel rectangles. When no pixel differs it stays
    // equal to QRect(), which the callers compare with to say that nothing was drawn. The masks
    // leave the alpha byte out of the comparison.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != (background & 0xffffff))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(Preview, NavigatorShowsWhileDraggingAPictureLargerThanTheView)
{
    SetView(1000, 800);
    const QRgb green = qRgb(0, 255, 0);
    p->SetPixmap(Solid(4000, 2000, QColor(green)));
    ASSERT_EQ(p->m_pPreviewLabel->size(), QSize(4000, 2000));
    const int AH = p->m_pPreviewScrollArea->height();

    EXPECT_EQ(Marked(Viewport()->grab().toImage(), green), QRect()) << "nothing without a press";
    ViewportMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(500, 400));
    const QImage shown = Viewport()->grab().toImage();
    shown.save(QDir::tempPath() + QStringLiteral("/halvero-preview-navigator.png"));
    // In a view 800 high the thumbnail of 350 x 175 begins at x 20 and fills rows 605 to 779,
    // which leaves 20 rows below it. With the outline the marked box runs from column 19 to 369
    // and from row 604 to 779, hence 351 x 176.
    const QRect navigator = Marked(shown, green);
    // The outline lies one pixel outside the thumbnail at the top and left.
    EXPECT_EQ(navigator.left(), 19);
    EXPECT_EQ(navigator.top(), AH - 20 - 175 - 1);
    EXPECT_EQ(navigator.width(), 351);
    EXPECT_EQ(navigator.height(), 176);
    EXPECT_EQ(navigator.bottom(), AH - 20 - 1);
    // Outside the visible part the overview is darkened by half.
    EXPECT_NEAR(qGreen(shown.pixel(25, AH - 100)), 127, 2);
    // The sampled point lies 5 pixels inside the thumbnail's left edge. The view shows 1000 of
    // 4000 columns, about 87 of the thumbnail's 350, and sits in the middle, so the point belongs
    // to the darkened part. Red at 0 shows that the green was dimmed and no grey was laid over it.
    EXPECT_EQ(qRed(shown.pixel(25, AH - 100)), 0);
    ViewportMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(500, 400));
    EXPECT_EQ(Marked(Viewport()->grab().toImage(), green), QRect());

    // The middle button shows it only beyond a squared distance of 24.
    ViewportMouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, QPoint(500, 400));
    EXPECT_EQ(Marked(Viewport()->grab().toImage(), green), QRect());
    ViewportMouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(503, 403));
    EXPECT_EQ(p->m_pPreviewScrollArea->m_iDragDistanceSq, 18);
    EXPECT_EQ(Marked(Viewport()->grab().toImage(), green), QRect());
    // The distance counts from the press at (500, 400), not from the move before. (503, 403) gave
    // 9 + 9 = 18, still below the limit, while (505, 400) gives 25 + 0 = 25. Measured from the
    // previous point it would be only 4 + 9 = 13.
    ViewportMouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, QPoint(505, 400));
    EXPECT_EQ(p->m_pPreviewScrollArea->m_iDragDistanceSq, 25);
    EXPECT_EQ(Marked(Viewport()->grab().toImage(), green).width(), 351);
    ViewportMouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, QPoint(505, 400));

    // Never for a picture inside the view.
    p->SetPixmap(Solid(400, 200, QColor(green)));
    ViewportMouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(500, 400));
    // Grabs the label and not the viewport: the picture covers only 400 x 200 of the view, and
    // Marked would count the background around it as drawn.
    const QImage label = p->m_pPreviewLabel->grab().toImage();
    EXPECT_EQ(Marked(label, green), QRect());
    ViewportMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(500, 400));
}

TEST_F(Preview, HeatMapScaleSitsInsideThePicturesLowerRightCorner)
{
    SetView(1000, 800);
    const QRgb grey = qRgb(128, 128, 128);
    p->SetPixmap(Solid(400, 300, QColor(grey)));
    ASSERT_FALSE(p->m_pPreviewLabel->m_HeatmapScale.isNull());
    EXPECT_EQ(p->m_pPreviewLabel->m_HeatmapScale.size(), QSize(46, 217));
    // The scale's picture is ready from the start but is drawn only while the heat map mode is on,
    // so the plain grey picture shows no mark yet.
    EXPECT_EQ(Marked(p->m_pPreviewLabel->grab().toImage(), grey), QRect());
    MP_UI_SetHeatmapMode(1);
    const QImage label = p->m_pPreviewLabel->grab().toImage();
    const QRect scale = Marked(label, grey);
    ASSERT_FALSE(scale.isEmpty());
    // The view's frame puts the viewport a few pixels inside the outer size the scale is placed by.
    // The picture's transparent margin decides whether its last columns count as drawn.
    const int frame = (p->m_pPreviewScrollArea->width() - Viewport()->width()) / 2;
    // The scale keeps 20 pixels from the picture's right and lower edges, so its last column is at
    // most 400 - 20 - 1 = 379, shifted by the frame. Up to five transparent columns or rows are
    // allowed for; with a frame of 1 the right edge may lie between 375 and 380.
    EXPECT_GE(scale.right(), 400 - 20 - 6 + frame);
    EXPECT_LE(scale.right(), 400 - 20 - 1 + frame);
    EXPECT_GE(scale.bottom(), 300 - 20 - 6 + frame);
    EXPECT_LE(scale.bottom(), 300 - 20 - 1 + frame);
    EXPECT_GT(scale.height(), 150);
    EXPECT_LE(scale.width(), 46);
    // Red at the top of the bar, violet at its bottom.
    const QRgb top = label.pixel(scale.left() + 8, scale.top() + 6);
    EXPECT_GT(qRed(top), 200);
    EXPECT_LT(qBlue(top), 80);
}

TEST_F(Preview, GenerationTexts)
{
    // The percentage is padded to three characters, which gives two spaces before 25% and one
    // before 100%, so the text keeps its length while the number grows. A mode without a title, 3
    // here, gives an empty text.
    EXPECT_EQ(_QPreviewLabel::GenerationTitle(1, 0.25f),
              QStringLiteral("Vorschaubilder werden erzeugt ...  25%"));
    EXPECT_EQ(_QPreviewLabel::GenerationTitle(2, 1.0f), QStringLiteral("Galerie wird erstellt ... 100%"));
    EXPECT_EQ(_QPreviewLabel::GenerationTitle(3, 0.5f), QString());
    EXPECT_EQ(_QPreviewLabel::GenerationSubtitle(1, 0.25f),
              QStringLiteral(". . Bitte einen Moment Geduld . ."));
    EXPECT_EQ(_QPreviewLabel::GenerationSubtitle(2, 0.05f), QStringLiteral("ESC zum abbrechen"));
    const QString head = QStringLiteral("verbleibende Berechnungszeit: ");
    // The second argument is in milliseconds. At half progress the three results equal that time
    // plus a tenth plus one second: 10 s gives 12, 100 s gives 111 (1 minute 51) and 200 s gives
    // 221 (3 minutes 41). The minute's word follows its number, and under a minute only seconds
    // are named.
    EXPECT_EQ(_QPreviewLabel::RemainingTimeText(0.5f, 10000.0f), head + QStringLiteral("12 Sekunden"));
    EXPECT_EQ(_QPreviewLabel::RemainingTimeText(0.5f, 100000.0f),
              head + QStringLiteral("1 Minute 51 Sekunden"));
    EXPECT_EQ(_QPreviewLabel::RemainingTimeText(0.5f, 200000.0f),
              head + QStringLiteral("3 Minuten 41 Sekunden"));
    // Without progress or without elapsed time there is nothing to project from, so the text stays
    // empty.
    EXPECT_EQ(_QPreviewLabel::RemainingTimeText(0.0f, 10000.0f), QString());
    EXPECT_EQ(_QPreviewLabel::RemainingTimeText(0.5f, 0.0f), QString());

    // Drawn over the picture while a generation runs.
    const QRgb grey = qRgb(128, 128, 128);
    p->SetPixmap(Solid(400, 300, QColor(grey)));
    MP_UI_SetShowPreviewGenerationMode(1);
    MP_UI_SetPreviewGenerationProgress(0.25f);
    const QRect text = Marked(p->m_pPreviewLabel->grab().toImage(), grey);
    // Mode and progress are global and TearDown does not reset them, so they are put back before
    // the result is checked; otherwise the text would be drawn over the pictures of later tests.
    MP_UI_SetShowPreviewGenerationMode(0);
    MP_UI_SetPreviewGenerationProgress(0.0f);
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(Preview, PointerMovesAndWheelReportPicturePixels)
{
    QImage picture(2000, 1000, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // The only pixel of this colour. A position that is off by a single picture pixel would report
    // the background colour instead.
    picture.setPixel(200, 100, qRgb(200, 100, 50));
    p->SetPixmap(QPixmap::fromImage(picture));
    p->m_pZoomSlider->SetValueInt(50);
    p->resizeLabel(false);
    ASSERT_EQ(p->m_pPreviewLabel->width(), 1000);
    QSignalSpy moves(p->m_pPreviewLabel, &_QPreviewLabel::moveSignal);
    QSignalSpy wheels(p->m_pPreviewLabel, &_QPreviewLabel::wheelZoom);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), QPointF(100, 50), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p->m_pPreviewLabel, &move);
    ASSERT_EQ(moves.count(), 1);
    // At 50 percent label point (100, 50) is picture pixel (200, 100): label positions are divided
    // by the zoom before they are reported.
    EXPECT_EQ(moves.at(0).at(0).toPoint(), QPoint(200, 100));
    EXPECT_EQ(moves.at(0).at(1).value<QRgb>() & 0xffffff, qRgb(200, 100, 50) & 0xffffff);
    QWheelEvent wheel(QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(p->m_pPreviewLabel, &wheel);
    ASSERT_EQ(wheels.count(), 1);
    EXPECT_EQ(wheels.at(0).at(0).toInt(), 120);
    // The position still belongs to the zoom before the step; at the new 55 percent the same label
    // point would be near column 181. The zoom itself shows that the preview listens to the
    // label's signal: 50 plus its tenth is 55.
    EXPECT_EQ(wheels.at(0).at(1).toPoint(), QPoint(200, 100));
    EXPECT_EQ(Zoom(), 55);
    EXPECT_TRUE(wheel.isAccepted()) << "the view does not scroll by the wheel";
}

TEST_F(Preview, MagnifierReadsTheBlockInsideThePicture)
{
    // Column 0 red, the next six green, the rest blue.
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 7; ++x)
            picture.setPixel(x, y, x == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    p->SetPixmap(QPixmap::fromImage(picture));
    // Override cursor and picking mode are both application-wide, so they are taken back right
    // after the event and before any check that could leave the test early.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    HDRPositionPicker::s_ePickingMode = HDRPositionPicker::eColour;
    QMouseEvent move(QEvent::MouseMove, QPointF(0, 50), QPointF(0, 50), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p->m_pPreviewLabel, &move);
    HDRPositionPicker::s_ePickingMode = HDRPositionPicker::eNone;
    QApplication::restoreOverrideCursor();
    const QImage grid = p->m_pPreviewLabel->m_pMagnifier->pixmap().toImage();
    // 105 pixels are seven cells of 15, so the block is 7 x 7 source pixels. Centred on column 0
    // it would reach from -3 to 3; it is moved to 0 to 6 instead, and the pixel pointed at lands
    // in the first cell, not the middle one. The samples at 7, 52 and 97 are the centres of cells
    // 0, 3 and 6. A blue last cell would mean a block one column too far right.
    ASSERT_EQ(grid.size(), QSize(105, 105));
    // One 15-pixel cell per source pixel: the first cell is column 0, the last column 6.
    EXPECT_EQ(grid.pixel(7, 52) & 0xffffff, 0xff0000u);
    EXPECT_EQ(grid.pixel(52, 52) & 0xffffff, 0x00ff00u);
    EXPECT_EQ(grid.pixel(97, 52) & 0xffffff, 0x00ff00u);

    // Without picking the magnifier hides.
    QApplication::sendEvent(p->m_pPreviewLabel, &move);
    EXPECT_TRUE(p->m_pPreviewLabel->m_pMagnifier->isHidden());
}

// --- Status bar ----------------------------------------------------------------------------------

class StatusBar : public Preview
{
protected:
    void SetUp() override
    {
        Preview::SetUp();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        m_sizeMode = MP_UI_GetImageSizeMode();
        m_series = std::make_unique<CExposureSeries>();
        // The preview is handed a document showing the series (the test keeps owning it).
        m_document.AdoptSeries(m_series.get());
        p->setDocument(&m_document);
    }
    void TearDown() override
    {
        // The document gives up the series first, so it holds no pointer to what is deleted next.
        // The exposures are then deleted here, and the list and the master are emptied before the
        // series goes, so that its destructor finds no dangling pointers. The preview is destroyed
        // last, by the base class, while the document it points to still exists as a member.
        m_document.TakeSeries();
        for (CExposure* e : m_series->m_vecExposures)
            delete e;
        m_series->m_vecExposures.clear();
        m_series->m_pMaster = nullptr;
        m_series.reset();
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        MP_UI_SetImageSizeMode(m_sizeMode);
        Preview::TearDown();
    }
    // The returned pointer belongs to the series' list, and TearDown deletes what is in that list.
    // A master must therefore be one of the exposures added here; one created elsewhere would
    // never be freed.
    CExposure* Add(const QString& path, int iso, const QString& model)
    {
        CExposure* e = new CExposure();
        e->m_strFilePath = path;
        e->m_iISOSpeedRatings = iso;
        e->m_strCameraModel = model;
        m_series->m_vecExposures << e;
        return e;
    }
    // Full size first, then preview size. The ratio of the two is what turns a preview position
    // into a position in the full picture.
    void Size(unsigned w, unsigned h, unsigned pw, unsigned ph)
    {
        m_series->m_uiWidth = w;
        m_series->m_uiHeight = h;
        m_series->m_uiPreviewWidth = pw;
        m_series->m_uiPreviewHeight = ph;
    }
    CDocument m_document;
    std::unique_ptr<CExposureSeries> m_series;
    bool m_previewMode = true;
    int m_sizeMode = 1;
};

TEST_F(StatusBar, BracketTextsByWhatTheMasterKnows)
{
    COptions::getInstance()->m_bPreviewMode = false;
    Size(4000, 3000, 400, 300);
    m_series->m_pMaster = Add(QStringLiteral("/p/a.jpg"), -1, QString());
    p->updateStatusBar(QPoint(0, 0), qRgb(1, 2, 3));
    // 4000 * 3000 is 12,000,000 pixels, shown as 12.00. With one exposure, no ISO value and no
    // model, neither the file name nor an EXIF text appears.
    EXPECT_EQ(p->m_pImageInfoLabel->text(), QStringLiteral("4000x3000 Pixel (12.00 Abkürzung Megapixel)"));
    EXPECT_EQ(p->m_pExifInfoLabel->text(), QString());

    m_series->m_pMaster->m_iISOSpeedRatings = 100;
    m_series->m_pMaster->m_strCameraModel = QStringLiteral("Model X");
    Add(QStringLiteral("/p/b.jpg"), 200, QString());
    Add(QStringLiteral("/p/c.jpg"), 400, QString());
    p->updateStatusBar(QPoint(0, 0), qRgb(1, 2, 3));
    // The number in brackets counts the exposures besides the master: three in the series give +2.
    // The ISO shown is the master's 100, not that of the exposures added after it.
    EXPECT_EQ(p->m_pImageInfoLabel->text(),
              QStringLiteral("/p/a.jpg (+2) - 4000x3000 Pixel (12.00 Abkürzung Megapixel)"));
    EXPECT_EQ(p->m_pExifInfoLabel->text(), QStringLiteral(" - ISO 100 - Model X"));
    // Zero is still shown as a value; only -1 stands for an unknown ISO and drops that part,
    // leaving the model alone.
    m_series->m_pMaster->m_iISOSpeedRatings = 0;
    p->updateStatusBar(QPoint(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(p->m_pExifInfoLabel->text(), QStringLiteral(" - ISO 0 - Model X"));
    m_series->m_pMaster->m_iISOSpeedRatings = -1;
    p->updateStatusBar(QPoint(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(p->m_pExifInfoLabel->text(), QStringLiteral(" - Model X"));

    // A series without a master shows the short form.
    m_series->m_pMaster = nullptr;
    p->updateStatusBar(QPoint(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(p->m_pImageInfoLabel->text(), QStringLiteral("4000x3000 Pixel (12.00 Abkürzung Megapixel)"));
    EXPECT_EQ(p->m_pRedLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(p->m_pBlueLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(
        p->m_pColourSwatchLabel->styleSheet(),
        QStringLiteral("QLabel { background: rgb(1, 2, 3); border: 1px solid; border-color: #6f6f7f; }"));
}

TEST_F(StatusBar, PositionInSourceFilePixelsAndLeaving)
{
    m_series->m_pMaster = Add(QStringLiteral("/p/a.jpg"), 100, QString());
    COptions::getInstance()->m_bPreviewMode = true;
    struct Row
    {
        unsigned W;
        int factor;
    };
    // Both rows describe a file 4000 pixels wide: once loaded in full, once at 2000 with a size
    // factor of 2. One preview pixel covers 4 file pixels either way, and the middle of that block
    // is shown: 499 * 4 + 2 = 1998 and 0 * 4 + 2 = 2. The text must therefore not depend on the
    // size mode.
    for (const Row row : {Row{4000, 1}, Row{2000, 2}})
    {
        SCOPED_TRACE(row.W);
        Size(row.W, row.W / 2, 1000, 500);
        MP_UI_SetImageSizeMode(row.factor);
        p->updateStatusBar(QPoint(499, 0), qRgb(255, 128, 0));
        EXPECT_EQ(p->m_pPositionLabel->text(), QStringLiteral("(1998,2) -"));
        EXPECT_EQ(p->m_pPositionCaptionLabel->text(), QStringLiteral("Position"));
    }
    // Leaving the picture empties the texts and the swatch; the values keep their colours.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(p->m_pPreviewLabel, &leave);
    for (QLabel* label : {p->m_pImageInfoLabel, p->m_pExifInfoLabel, p->m_pPositionCaptionLabel,
                          p->m_pPositionLabel, p->m_pRedLabel, p->m_pGreenLabel, p->m_pBlueLabel})
        EXPECT_EQ(label->text(), QString());
    EXPECT_EQ(p->m_pColourSwatchLabel->styleSheet(), QString());
    EXPECT_EQ(p->m_pRedLabel->styleSheet(), QStringLiteral("QLabel { color: #ff3f3f; }"));

    // Without a series nothing changes.
    m_document.TakeSeries();
    p->updateStatusBar(QPoint(1, 1), qRgb(1, 1, 1));
    EXPECT_EQ(p->m_pRedLabel->text(), QString());
    // Handed back so that TearDown can take the series from the document as after the other tests.
    m_document.AdoptSeries(m_series.get());
}

// --- In the main window --------------------------------------------------------------------------

// The tests read the preview's tool bar and the window's answers, and none reads what another changes:
// they share one window.
class PreviewInWindow : public FreshHome
{
protected:
    // Built once for the whole suite, not per test, so widget state carries over. A test that
    // switches something another one reads has to switch it back itself.
    static void SetUpTestSuite() { s_window.Build(); }
    static void TearDownTestSuite() { s_window.Release(); }
    static CSharedWindow s_window;
};
CSharedWindow PreviewInWindow::s_window;

TEST_F(PreviewInWindow, ToolBarRowsInOrderWithTheGroupHiddenAtStart)
{
    HDRMainWindow* w = s_window.Get();
    HDRImagePreview* p = w->m_pImagePreview;
    ASSERT_EQ(g_pHDRImagePreview, p);
    ASSERT_EQ(g_pPreviewImage, p->m_pPreviewLabel);
    QToolBar* bar = w->toolBarImage;
    QStringList kinds;
    for (QAction* action : bar->actions())
    {
        QWidget* widget = bar->widgetForAction(action);
        // Separators are asked for first; further down they would fall through to the last branch
        // and be listed as spacers. The zoom slider and the placeholder are told apart by
        // identity, the buttons by the name of their icon.
        if (action->isSeparator())
            kinds << QStringLiteral("|");
        else if (widget == p->m_pZoomSlider)
            kinds << QStringLiteral("zoom");
        else if (action == p->m_pPlaceholderAction)
            kinds << QStringLiteral("placeholder");
        else if (QPushButton* button = qobject_cast<QPushButton*>(widget))
            kinds << button->icon().name();
        else
            kinds << QStringLiteral("spacer");
    }
    EXPECT_EQ(kinds.join(QLatin1Char(' ')),
              QStringLiteral(
                  "spacer PreviewMode_off | DisplayQuality | LuminanceMap | Zoom1to1 zoom ZoomFit2Screen | "
                  "Geometrie placeholder ImageCrop | Mirror Flip RotateLeft RotateRight | AlignScroll "
                  "AlignRotate AlignZoom AlignMikro spacer")
                  .replace(QStringLiteral("PreviewMode_off"), COptions::getInstance()->m_bPreviewMode
                                                                  ? QStringLiteral("PreviewMode")
                                                                  : QStringLiteral("PreviewMode_off")));
    // Nine matches the buttons after the placeholder: the crop, four for mirroring and turning,
    // and four for aligning. The placeholder is visible exactly while this group is hidden.
    ASSERT_EQ(p->m_listAdditionalActions.size(), 9);
    for (QAction* action : p->m_listAdditionalActions)
        EXPECT_FALSE(action->isVisible());
    EXPECT_TRUE(p->m_pPlaceholderAction->isVisible());
    EXPECT_EQ(p->m_pFitButton->toolTip(), QStringLiteral("<H3><p>passende Größe</p></H3><p></p>"));
    EXPECT_EQ(p->m_pFitButton->size(), QSize(34, 34));
    EXPECT_TRUE(p->m_pDisplayQualityButton->isChecked());
    EXPECT_EQ(MP_UI_GetDisplayQualityMode(), 1);
    p->m_pAdditionalButton->setChecked(true);
    for (QAction* action : p->m_listAdditionalActions)
        EXPECT_TRUE(action->isVisible());
    EXPECT_FALSE(p->m_pPlaceholderAction->isVisible());
    // Folds the group again, because the window is shared with the tests that follow.
    p->m_pAdditionalButton->setChecked(false);
}

TEST_F(PreviewInWindow, RightButtonWithoutADocumentKeepsThePicture)
{
    HDRMainWindow* w = s_window.Get();
    HDRImagePreview* p = w->m_pImagePreview;
    p->show();
    // Without a series there is no unprocessed picture to switch to. The unusual size makes any
    // swap visible, and an emptied picture would report 0 x 0.
    p->SetPixmap(Solid(300, 200, Qt::red));
    QWidget* viewport = p->m_pPreviewScrollArea->viewport();
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(p->m_Pixmap.size(), QSize(300, 200));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(p->m_Pixmap.size(), QSize(300, 200));
    EXPECT_FALSE(p->m_pPreviewLabel->pixmap().isNull());
}

TEST_F(PreviewInWindow, HostServicesAnswerTheViewSizeOnEveryThread)
{
    HDRMainWindow* w = s_window.Get();
    w->resize(900, 700);
    w->show();
    w->m_pImagePreview->show();
    QCoreApplication::processEvents();
    const QSize view = w->m_pImagePreview->m_pPreviewScrollArea->size();
    ASSERT_GT(view.width(), 0);
    int width = 0, height = 0;
    EXPECT_TRUE(HostServices()->GetPreviewAreaSize(&width, &height));
    EXPECT_EQ(QSize(width, height), view);
    int workerWidth = 0, workerHeight = 0;
    std::thread worker([&] { HostServices()->GetPreviewAreaSize(&workerWidth, &workerHeight); });
    // The main thread waits here without handling events, so the worker's answer must not depend
    // on the main event loop; a call queued to this thread and waited for would never return. The
    // join also makes the worker's writes visible to the check below.
    worker.join();
    EXPECT_EQ(QSize(workerWidth, workerHeight), view);
}

TEST_F(PreviewInWindow, ChangeNotificationCountsAndUnselectsTheTimelineAboveTwo)
{
    HDRMainWindow* w = s_window.Get();
    HDRImagePreview* p = w->m_pImagePreview;
    // The counter belongs to the shared window's timeline, so the checks compare with this
    // starting value and not with zero.
    const int unselects = w->m_pTimelineDock->m_iSetAllUnselectedCalls;
    w->saveProjectAct->setEnabled(false);
    p->SetRefreshButtonEnabled(false);
    // A notification with false is no change: it neither raises the count nor enables saving. The
    // expected 0 also relies on no earlier test having counted a change in this window.
    EXPECT_EQ(w->Document()->ChangeCount(), 0);
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    p->SetRefreshButtonEnabled(true);
    EXPECT_EQ(w->Document()->ChangeCount(), 1);
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_EQ(w->m_pTimelineDock->m_iSetAllUnselectedCalls, unselects);
    // Set to the limit itself, so the next notification makes 3, the first count above two, and
    // unselects the timeline exactly once.
    w->Document()->SetChangeCount(2);
    p->SetRefreshButtonEnabled(true);
    EXPECT_EQ(w->Document()->ChangeCount(), 3);
    EXPECT_EQ(w->m_pTimelineDock->m_iSetAllUnselectedCalls, unselects + 1);
}
} // namespace
