// The geometry painter and its canvas on a real position picker over a flat result host: the set of 32
// slots, handles and hit circles, mouse moves and resizes, the array handed on per display mode, the
// flashing markers, the window's results, enable table, reset question, sliders and leaving; pictures
// are saved.
#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "settings/CAppOptions.h"
#include "services/CDialogAnswerer.h"
#include "box_answer.h"
#include "kit/HDRSlider.h"
#include "preview/HDRPositionPicker.h"
#include "tools_support.h"
#include "windows/geometry/CGeometryPainter.h"
#include "windows/options/HDROptionsWindow.h"

namespace geometry_painter_test
{
using namespace tools_support;

// Builds a picker, a painter and a flat 300 x 200 host for each test, then drives the painter from
// inside its own modal loop. A test hands RunShow a step; the step runs once the window is
// exposed, sends mouse and key events or edits the slots directly, and has to close the window so
// that Show can return. Results are read in two places: the canvas slots hold the live edit, while
// PickerFloat and the writes counter show what has reached the picker. The tests depend on that
// difference, because some actions change only the canvas.
class GeometryPainterTest : public ::testing::Test
{
protected:
    // The options window comes before SetSafetyQuestions, which dereferences its checkbox.
    // Questions start switched off, so a test meets one only after turning them on.
    void SetUp() override
    {
        icons = std::make_unique<CProgramIcons>();
        options = std::make_unique<HDROptionsWindow>(nullptr);
        SetSafetyQuestions(false);
        // The answerer keeps the addresses of two fixture members: it logs into boxes and reads
        // answerYes, so both must outlive it. TearDown therefore uninstalls it.
        CDialogAnswerer::SetBoxAnswerer(box_answer::YesOrNo(&boxes, &answerYes));
        picker = std::make_unique<HDRPositionPicker>(HDRPositionPicker::eGeometry, QStringLiteral("geo"), nullptr);
        painter = std::make_unique<CGeometryPainter>(nullptr);
        painter->SetHost(&host);
        // The size the window takes on a 1920 x 1080 screen (the offscreen screen is smaller).
        painter->m_iWidth = 1536;
        // 1536 x 864 is 0.8 of 1920 x 1080. The two members and the fixed size are set to the same
        // values so that the window's own idea of its size agrees with the widget.
        painter->m_iHeight = 864;
        painter->setFixedSize(1536, 864);
        // Counts valueUpdated, the signal the tests take as one write to the picker. Tests compare
        // it with an earlier reading or with a total counted from zero.
        QObject::connect(picker.get(), &HDRPositionPicker::valueUpdated, [this] { ++writes; });
    }
    // The painter goes first because Show gave it a raw pointer to the picker. The answerer is
    // cleared while the fixture members it points to still exist.
    void TearDown() override
    {
        painter.reset();
        picker.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        options.reset();
    }
    void SetSafetyQuestions(bool on)
    {
        // Keeps the checkbox from emitting until the function returns, so nothing connected to it
        // reacts to the change.
        const QSignalBlocker block(options->m_pAutoSafeBoxCheckBox);
        options->m_pAutoSafeBoxCheckBox->setChecked(on);
        // The box is set without its notice; the options record is what the tools read.
        AppOptions()->Change(CAppOptions::eAutomatics, [on](SAppOptions& o) { o.automatics.bSafetyQuestions = on; });
    }
    // Runs Show with step called inside the window's event loop; the step ends the window (else a
    // watchdog accepts it after 30 s).
    bool RunShow(const std::function<void()>& step, HDRPositionPicker* p = nullptr)
    {
        CGeometryPainter* w = painter.get();
        // The timer is queued before Show is called because Show blocks in its event loop; the
        // step then runs from inside that loop. The window is the timer's context object, so a
        // pending call dies with it.
        QTimer::singleShot(0, w,
                           [this, w, step]
                           {
                               EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
                               // The drawings and the array are hidden while the mouse is outside
                               // the window, so every step starts with the mouse reported as
                               // inside.
                               Enter();
                               step();
                           });
        // A step that returns without closing the window would otherwise leave Show waiting. The
        // delay is 600000 ms, which is ten minutes.
        QTimer::singleShot(600000, w, [w] { w->accept(); });
        return painter->Show(p ? p : picker.get(), QStringLiteral("Tonemapping"));
    }
    // The event is delivered directly and synchronously, so the result does not depend on where
    // the real cursor is. All the positions name the same point, 10 pixels in from the window's
    // corner.
    void Enter()
    {
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), painter->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(painter.get(), &enter);
    }
    CGeometryLabel* Canvas() const { return painter->m_pGeometryLabel; }
    CGeometry* Slot(unsigned i) const { return Canvas()->Geometry(i); }
    // Puts a geometry of type 1 into slot i with its centre and radii in canvas pixels.
    void Place(unsigned i, QPoint centre, QPoint radius)
    {
        // Starts from the defaults so that a case inherits nothing from the geometry placed in
        // this slot before. Update comes last, when both centre and radii are set, since the
        // handles depend on both.
        SGeometryData d;
        d.SetDefaults(true);
        Slot(i)->SetData(d);
        Slot(i)->SetPos(centre);
        Slot(i)->SetRadius(radius);
        Slot(i)->Update();
    }
    QPoint Middle() const { return Canvas()->GetImageFrame().center(); }
    int VisibleHandles(unsigned i) const
    {
        int n = 0;
        for (int k = 0; k < 8; ++k)
            n += Slot(i)->SizeControl()->Handle(k)->IsVisible() ? 1 : 0;
        return n;
    }
    // Reads the picker, not the canvas, so it shows what was really written. The eight values are
    // numbered in GetGeometry's argument order: 0 is the type (0 unused, 1 or 2 in use) and 5 is
    // the intensity. k must lie in 0 to 7.
    float PickerFloat(unsigned geometry, int k) const
    {
        float f[8] = {};
        picker->GetGeometry(&f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], geometry);
        return f[k];
    }

    CFlatResultHost host{300, 200};
    std::unique_ptr<CProgramIcons> icons;
    std::unique_ptr<HDROptionsWindow> options;
    std::unique_ptr<HDRPositionPicker> picker;
    std::unique_ptr<CGeometryPainter> painter;
    QStringList boxes;
    // False answers a question box with "Nein".
    bool answerYes = false;
    int writes = 0;
};

// Works on the canvas without showing the window. The five adds give slots 0 to 4 the types 1, 2,
// 1, 2, 1, so a slot that moves can be recognised by its type.
TEST_F(GeometryPainterTest, SetOperationsOnTheThirtyTwoSlots)
{
    CGeometryLabel* c = Canvas();
    for (int i = 0; i < 5; ++i)
        c->AddGeometry(i % 2 == 0);
    Slot(3)->SetPos(QPoint(1, 1)); // mark the slots that move down
    c->SelectGeometry(2);
    // Deleting slot 2 closes the gap: old slot 3 (type 2) becomes 2 and old slot 4 (type 1)
    // becomes 3. Four remain, in slots 0 to 3, and the selection lands on 3.
    c->DeleteSelectedGeometry();
    EXPECT_EQ(c->GetNumGeometries(), 4u);
    EXPECT_EQ(c->GetSelectedGeometry(), 3u) << "the last one, not the one that moved into the gap";
    EXPECT_EQ(Slot(2)->GetData().iType, 2) << "the former slot 3 moved down";
    EXPECT_FALSE(Slot(4)->IsInUse());

    // Writing sends all 32; a deleted geometry goes as a type 0.0 with zeros.
    picker->SetGeometry(1.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 4);
    // Despite its name this copies from the canvas into the picker; SetGeometries goes the other
    // way. The picker's slot 4 was filled with non-zero values just before, so the zeros below can
    // only come from this call.
    c->GetGeometries(picker.get());
    EXPECT_EQ(PickerFloat(4, 0), 0.0f);
    EXPECT_EQ(PickerFloat(4, 7), 0.0f);
    EXPECT_EQ(PickerFloat(2, 0), 2.0f);

    // Loading selects nothing; a gap (slots 0 and 2) keeps a forward step on slot 0.
    picker->ResetToDefaultValues(true);
    picker->SetGeometry(1.0f, 0.2f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0);
    picker->SetGeometry(2.0f, 0.2f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 2);
    c->SetGeometries(picker.get());
    EXPECT_FALSE(c->IsGeometrySelected());
    EXPECT_EQ(c->GetNumGeometries(), 2u);
    c->SelectGeometry(0);
    // Slot 1 is empty, so the step forward does not reach slot 2 and the selection stays where it
    // was.
    c->SelectOther(true);
    EXPECT_EQ(c->GetSelectedGeometry(), 0u);
    c->SelectOther(false);
    EXPECT_EQ(c->GetSelectedGeometry(), 2u) << "back from slot 0 wraps to the highest";

    // Invert and duplicate.
    c->InvertSelectedGeometry();
    // Slot 2 was loaded as type 2; inverting swaps the two types and keeps the selection.
    EXPECT_EQ(Slot(2)->GetData().iType, 1);
    EXPECT_TRUE(Slot(2)->IsSelected());
    c->DuplicateSelectedGeometry();
    // The copy fills the gap at slot 1 instead of going behind slot 2, becomes the selected
    // geometry and carries the inverted type 1.
    EXPECT_EQ(c->GetSelectedGeometry(), 1u);
    EXPECT_EQ(Slot(1)->GetData().iType, 1);
    EXPECT_EQ(float(Slot(1)->GetData().sCenterX), 0.5f);

    // 32 in use: adding and duplicating do nothing.
    while (c->IsGeometryUnused())
        c->AddGeometry(false);
    // Slot 5 is neither the first nor the last, so an add or a duplicate that moved the selection
    // would show up.
    c->SelectGeometry(5);
    c->AddGeometry(true);
    c->DuplicateSelectedGeometry();
    EXPECT_EQ(c->GetNumGeometries(), 32u);
    EXPECT_EQ(c->GetSelectedGeometry(), 5u);
}

TEST_F(GeometryPainterTest, HandlesHitCirclesAndMouseEdits)
{
    // The step ends with CloseControlled, for which Show returns false.
    ASSERT_FALSE(RunShow(
        [this]
        {
            CGeometryLabel* c = Canvas();
            const QRect f = c->GetImageFrame();
            // With more than 200 x 150 pixels, a radius of 60 round the middle stays clear of the
            // edges, so the cases below are not clamped. A failing ASSERT leaves only the lambda:
            // the closing call is skipped and the watchdog has to end Show.
            ASSERT_GT(f.width(), 200);
            ASSERT_GT(f.height(), 150);
            const QPoint m = Middle();
            struct Case
            {
                QPoint radius;
                int visible;
                int hitRadius; // of the top left corner; -1 when hidden
            };
            // Each pair straddles a limit. At a radius of 9 no handle shows and at 10 the four
            // corners do; at 43 the edge handles join, two for each axis that is long enough,
            // hence 6 for 43 x 20. Between 42 and 43 the corner's hit radius drops from 30 to 20,
            // as the edge handles now share the outline.
            const Case cases[] = {{{9, 9}, 0, -1},   {{10, 10}, 4, 10}, {{42, 42}, 4, 30},
                                  {{43, 43}, 8, 20}, {{43, 20}, 6, 19}, {{60, 60}, 8, 29}};
            for (const Case& k : cases)
            {
                Place(0, m, k.radius);
                EXPECT_EQ(VisibleHandles(0), k.visible) << k.radius.x() << "," << k.radius.y();
                if (k.hitRadius > 0)
                {
                    EXPECT_EQ(Slot(0)->SizeControl()->Handle(0)->GetHitDistance(), k.hitRadius) << k.radius.x();
                }
            }
            // At the image's left edge the handles on that edge need 22 pixels.
            Place(0, QPoint(f.left() + 21, m.y()), QPoint(40, 40));
            // The left side is clamped to the frame, so the space from the centre to these handles
            // is 21 pixels, not the radius of 40. One pixel more and the corner shows.
            EXPECT_FALSE(Slot(0)->SizeControl()->Handle(0)->IsVisible());
            Place(0, QPoint(f.left() + 22, m.y()), QPoint(40, 40));
            EXPECT_TRUE(Slot(0)->SizeControl()->Handle(0)->IsVisible());
            EXPECT_EQ(Slot(0)->GetDimension().left(), f.left()) << "clamped to the frame";

            // A click on an idle marker does nothing; hovered first, the press selects and moves.
            c->DeselectGeometries();
            Place(0, m, QPoint(60, 60));
            QSignalSpy edits(Slot(0), &CGeometry::SigUpdateGeometry);
            QSignalSpy selections(Slot(0), &CGeometry::SigSelectionChanged);
            // No mouse move came before this press, so the marker is still idle and does not take
            // it.
            QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, m + QPoint(20, 0));
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eIDLE);
            QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, m + QPoint(20, 0));
            Hover(c, m + QPoint(20, 0));
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eHOVER);
            const int before = writes;
            QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, m + QPoint(20, 0));
            // Pressing a hovered marker selects it and starts a move at once, before the mouse has
            // travelled.
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eMOVE);
            EXPECT_EQ(selections.count(), 1);
            QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, m + QPoint(20, 0));
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eSELECTED);
            EXPECT_EQ(edits.count(), 1) << "an unmoved release still ends the edit";
            EXPECT_EQ(writes, before + 1) << "the painter wrote the picker";
            // The press was 20 pixels right of the centre; the centre must not jump to the
            // pointer.
            EXPECT_EQ(Slot(0)->GetCenter(), m);

            // A drag moves the centre, held on the image's edge.
            QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, m);
            // The target lies 40 pixels left of the frame, so the relative centre is held at 0.0
            // instead of going negative.
            QTest::mouseMove(c, QPoint(f.left() - 40, m.y() + 10));
            QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(f.left() - 40, m.y() + 10));
            EXPECT_EQ(float(Slot(0)->GetData().sCenterX), 0.0f);
            // Puts the marker back in the middle for the resize. Setting the position in code does
            // not count as an edit, which the total of 3 below confirms.
            Slot(0)->SetPos(m);
            c->Update();

            // A corner dragged past the centre stops at 11 pixels on both axes.
            const QPoint corner = Slot(0)->SizeControl()->Handle(0)->GetPos();
            // The handle has to be under the mouse before the press; that is what turns the press
            // into a resize instead of a move.
            Hover(c, corner);
            ASSERT_TRUE(Slot(0)->SizeControl()->Handle(0)->IsMouseOver());
            QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, corner);
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eRESIZE);
            // From the top left corner this passes the centre by 30 pixels. The radius stays at
            // its lower limit and does not grow again on the far side.
            QTest::mouseMove(c, m + QPoint(30, 30));
            QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, m + QPoint(30, 30));
            EXPECT_EQ(Slot(0)->GetRadius(), QPoint(11, 11));
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eSELECTED);
            // The three edits are the unmoved click, the drag and the resize.
            EXPECT_EQ(edits.count(), 3);

            // A right-button press changes nothing; a press off the geometry deselects without a signal.
            QTest::mousePress(c, Qt::RightButton, Qt::NoModifier, f.topLeft() + QPoint(3, 3));
            QTest::mouseRelease(c, Qt::RightButton, Qt::NoModifier, f.topLeft() + QPoint(3, 3));
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eSELECTED);
            QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, f.topLeft() + QPoint(3, 3));
            EXPECT_EQ(Slot(0)->GetState(), CGeometry::eIDLE);
            QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, f.topLeft() + QPoint(3, 3));
            // Still the one signal from the first press; later presses on the selected geometry
            // and the deselection added none.
            EXPECT_EQ(selections.count(), 1);
            painter->CloseControlled();
        }));
}

TEST_F(GeometryPainterTest, DisplayModesAndFlashingMarkers)
{
    RunShow(
        [this]
        {
            CGeometryLabel* c = Canvas();
            QTest::mouseClick(painter->m_pAddPosButton, Qt::LeftButton);
            QTest::mouseClick(painter->m_pAddNegButton, Qt::LeftButton);
            Slot(0)->SetPos(Middle() - QPoint(80, 0));
            Slot(1)->SetPos(Middle() + QPoint(80, 0));
            c->SelectGeometry(1);
            painter->Update();
            EXPECT_EQ(c->GeometryArrayCount(), 0) << "mode 0: no array";
            QTest::mouseClick(painter->m_pDisplayButton[1], Qt::LeftButton);
            EXPECT_EQ(painter->DisplayGeometriesMode(), 1);
            // 32 slots of 8 floats each. Slot i starts at index 8 * i with its type, so [0]
            // belongs to slot 0 and [8] to slot 1.
            EXPECT_EQ(c->GeometryArrayCount(), 256);
            EXPECT_EQ(c->GeometryArray()[0], 0.0f) << "the idle slot 0 is left out";
            EXPECT_EQ(c->GeometryArray()[8], 2.0f) << "the selected slot 1";
            Grab(painter.get(), QStringLiteral("geometry_painter_selected"));
            // Mode 2 hands on the idle geometries as well as the selected one.
            QTest::mouseClick(painter->m_pDisplayButton[2], Qt::LeftButton);
            EXPECT_EQ(c->GeometryArray()[0], 1.0f);
            EXPECT_EQ(c->GeometryArray()[8], 2.0f);
            QTest::mouseClick(painter->m_pDisplayButton[0], Qt::LeftButton);
            EXPECT_EQ(c->GeometryArrayCount(), 0);

            // The idle marker pulses: dark grey at the phase 0, the geometry colour a second later.
            c->DeselectGeometries();
            // The flash time wraps at 2000 ms. Adding just what is missing brings it to exactly 0,
            // whatever the window's own timer has added so far.
            c->OnTimer(2000.0f - c->FlashTime());
            EXPECT_EQ(c->FlashTime(), 0.0f);
            EXPECT_EQ(Slot(0)->CenterFillColor(), QColor(64, 64, 64));
            // Half of the 2000 ms period, where the markers show their full colour: green for type
            // 1, red for type 2.
            c->OnTimer(1000.0f);
            EXPECT_EQ(Slot(0)->CenterFillColor(), QColor(128, 255, 128));
            EXPECT_EQ(Slot(1)->CenterFillColor(), QColor(255, 128, 128));
            painter->repaint();
            const QImage shot = c->grab().toImage();
            // Checks the painted picture too, not just the colour the slot reports.
            EXPECT_EQ(QColor(shot.pixel(Slot(0)->GetCenter() + QPoint(3, 0))), QColor(128, 255, 128));
            Grab(painter.get(), QStringLiteral("geometry_painter_idle"));

            // Leaving the window hides the drawings and the array.
            QTest::mouseClick(painter->m_pDisplayButton[2], Qt::LeftButton);
            // The real cursor is moved out as well, so that its position agrees with the Leave
            // event sent by hand.
            QCursor::setPos(painter->mapToGlobal(QPoint(-200, -200)));
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(painter.get(), &leave);
            EXPECT_FALSE(painter->ShowGeometries());
            EXPECT_EQ(c->GeometryArrayCount(), 0);
            Enter();
            // The display mode survives the absence: mode 2 is in force again without another
            // click.
            EXPECT_EQ(c->GeometryArrayCount(), 256);
            QTest::mouseClick(painter->m_pFinishButton, Qt::LeftButton);
        });
}

TEST_F(GeometryPainterTest, ShowResultsAndTheEnableTable)
{
    // Without a picker Show returns false at once and never opens the window, so no step is needed
    // to end it.
    EXPECT_FALSE(painter->Show(nullptr, QString()));
    EXPECT_FALSE(painter->isVisible());
    // The finish button, Escape and an ordinary close all count as a normal end and return true;
    // only CloseControlled, at the end of this test, returns false.
    EXPECT_TRUE(RunShow([this] { QTest::mouseClick(painter->m_pFinishButton, Qt::LeftButton); }));
    EXPECT_TRUE(RunShow([this] { QTest::keyClick(painter.get(), Qt::Key_Escape); }));
    EXPECT_TRUE(RunShow([this] { painter->close(); }));
    EXPECT_TRUE(RunShow(
        [this]
        {
            // One digit per control, in the order exponent slider, reset, add, duplicate, delete,
            // next. "001000" therefore means that only adding is possible.
            auto enabled = [this]
            {
                QString s;
                for (QWidget* w : std::initializer_list<QWidget*>{
                         painter->m_pExponentSlider, painter->m_pResetButton, painter->m_pAddPosButton,
                         painter->m_pDuplicateButton, painter->m_pDeleteButton, painter->m_pNextButton})
                    s += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
                return s;
            };
            EXPECT_EQ(enabled(), QStringLiteral("001000"));
            QTest::mouseClick(painter->m_pAddPosButton, Qt::LeftButton);
            EXPECT_EQ(enabled(), QStringLiteral("111110")) << "one geometry: no stepping";
            // The first write of the whole test: opening and closing the window three times before
            // wrote nothing.
            EXPECT_EQ(writes, 1);
            while (Canvas()->IsGeometryUnused())
                QTest::mouseClick(painter->m_pAddNegButton, Qt::LeftButton);
            EXPECT_EQ(enabled(), QStringLiteral("110011")) << "32: no adding, no duplicate";
            Canvas()->DeselectGeometries();
            // The selection was changed directly on the canvas, so the painter is told to bring
            // its controls into line.
            painter->Update();
            EXPECT_EQ(enabled(), QStringLiteral("010001")) << "nothing selected: sliders off";
            QTest::mouseClick(painter->m_pFinishButton, Qt::LeftButton);
        }));
    // Read after Show has returned: slot 0 came from the first add button and slots 1 to 31 from
    // the other one.
    EXPECT_EQ(PickerFloat(31, 0), 2.0f) << "the edits stay in the picker";
    EXPECT_EQ(PickerFloat(0, 0), 1.0f);
    EXPECT_FALSE(RunShow([this] { painter->CloseControlled(); }));
}

TEST_F(GeometryPainterTest, ResetQuestionSlidersAndSelection)
{
    RunShow(
        [this]
        {
            QTest::mouseClick(painter->m_pAddPosButton, Qt::LeftButton);
            QTest::mouseClick(painter->m_pAddNegButton, Qt::LeftButton);
            // A copy is changed and handed back. The values are put on slot 1, the geometry added
            // last.
            SGeometryData d = Canvas()->GetSelectedData();
            d.sExponent = 0.2f;
            d.sSharpness = 0.9f;
            d.sIntensity = 0.5f;
            Canvas()->SetSelectedData(d);
            // Selecting moves the sliders and writes nothing.
            const int before = writes;
            // With two geometries, next goes from slot 1 round to 0 and then back to 1. The
            // sliders must therefore have picked up slot 1's values again.
            QTest::mouseClick(painter->m_pNextButton, Qt::LeftButton);
            EXPECT_EQ(Canvas()->GetSelectedGeometry(), 0u);
            QTest::mouseClick(painter->m_pNextButton, Qt::LeftButton);
            EXPECT_EQ(Canvas()->GetSelectedGeometry(), 1u);
            EXPECT_NEAR(painter->m_pExponentSlider->GetValueF(), 0.2f, 0.01f);
            EXPECT_NEAR(painter->m_pSharpnessSlider->GetValueF(), 0.9f, 0.01f);
            EXPECT_EQ(writes, before);

            // A slider drag changes the geometry on the way and writes the picker once, on release.
            QSlider* bar = painter->m_pIntensitySlider->Bar();
            ASSERT_NE(bar, nullptr);
            const float pickerBefore = PickerFloat(1, 5);
            // The bar's own drag path (pressed, moved, released); a mouse press on its handle did not take
            // in this window, which is larger than the offscreen screen.
            bar->setSliderDown(true);
            // Two values while the slider is held down stand for a drag in progress: the canvas
            // takes them, the picker does not.
            bar->setValue(70);
            bar->setValue(85);
            EXPECT_GT(float(Canvas()->GetSelectedData().sIntensity), 0.7f) << "follows while dragging";
            EXPECT_EQ(writes, before);
            EXPECT_EQ(PickerFloat(1, 5), pickerBefore);
            // Letting go is what triggers the single write, and the picker then holds the canvas
            // value.
            bar->setSliderDown(false);
            EXPECT_EQ(writes, before + 1);
            EXPECT_EQ(PickerFloat(1, 5), float(Canvas()->GetSelectedData().sIntensity));
            EXPECT_EQ(float(Canvas()->GetSelectedData().sRadiusX), 0.25f) << "sliders leave the radii";

            // Reset: with the question on and "Nein", nothing; with it off, no question.
            SetSafetyQuestions(true);
            // answerYes is still false, so the box is logged and answered "Nein", and both
            // geometries stay.
            QTest::mouseClick(painter->m_pResetButton, Qt::LeftButton);
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_EQ(Canvas()->GetNumGeometries(), 2u);
            SetSafetyQuestions(false);
            QTest::mouseClick(painter->m_pResetButton, Qt::LeftButton);
            // The count is still 1: the second reset ran without asking. It emptied the canvas and
            // also wrote the empty set to the picker.
            EXPECT_EQ(boxes.size(), 1);
            EXPECT_EQ(Canvas()->GetNumGeometries(), 0u);
            EXPECT_EQ(PickerFloat(0, 0), 0.0f);
            QTest::keyClick(painter.get(), Qt::Key_Escape);
        });
}
} // namespace geometry_painter_test
