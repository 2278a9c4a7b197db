// The selective painter's paint strip and mask display strip on the window, driven by real mouse and
// key events: what each painter mode shows, the paint-mode group's rules, the brush-size range, the
// opacity overrides, and the keys of the factory "shortcuts.ini" and of broken ones.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "windows/selectivepainter/CSelectivePainter.h"
#include "kit/GUIHideCapsule.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "kit/CShortcutHelper.h"
#include "window_grab_support.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/controls/CSePa_MaskDisplayControls.h"
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"
#include "windows/selectivepainter/CSePa_Painter.h"

namespace controls_test
{
using D = CSePa_MaskDescription;
using M = CSePa_Painter;

// First argument of each GrabInto call below, so the pictures of both strips and of the window
// share one folder name.
const QString kGrabFolder = QStringLiteral("selectivepainter_grabs");

QString FactoryShortcuts()
{
    // HALVERO_TEST_DATA_DIR has to be a string literal from the build, because it is joined to the
    // rest by literal concatenation. The path climbs two levels from it to the settings the
    // program ships.
    return QStringLiteral(HALVERO_TEST_DATA_DIR "/../../resources/settings/shortcuts.ini");
}

// Writes text as the shortcuts.ini of dir and returns its path. A second call on the same folder
// replaces the first file. The file lives only as long as dir, which removes its folder when it is
// destroyed, so the caller keeps dir alive while the path is in use.
QString WriteShortcuts(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.path() + QStringLiteral("/shortcuts.ini");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(text.toUtf8());
    return path;
}

// A 16-bit picture with a hard vertical edge: dark left half, bright right half.
std::vector<unsigned short> EdgePicture(int w, int h)
{
    // Interleaved colour, row by row. The size_t cast comes before the multiplication, so the
    // product is not formed in int. With w = 96 the edge lies at x = 48: in row 0, samples 0 to
    // 143 are 6000 and samples 144 to 287 are 60000.
    std::vector<unsigned short> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = x < w / 2 ? 6000 : 60000;
    return rgb;
}

// Each test gets a fresh window without a picture or keys and calls what it needs: Start for
// picture and mask, InstallShortcuts for the keys, ShowActive before real key events. A test that
// skips Start checks the state right after construction.
class SePaControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Picture = EdgePicture(kW, kH);
        m_pWindow = std::make_unique<CSelectivePainter>(nullptr);
        Paint()->setObjectName(QStringLiteral("paint"));
    }

    // The picture goes in as the post-processing result (the merged picture as well); the window
    // starts on it and the mask container selects a mask.
    void Start(bool selectMask = true)
    {
        // The metric is made from the raw pointer of m_Picture, which is a member so that the
        // samples stay in place for the whole test.
        const Helper::SImageMetric picture(m_Picture.data(), Helper::CSize(kW, kH));
        W()->HandInImages(picture, picture);
        // A failing ASSERT leaves only Start, not the test that called it. It also needs a
        // function returning void, so Start cannot return a value.
        ASSERT_TRUE(W()->Init());
        if (selectMask)
            W()->m_pMaskContainer->OnSelectMask(D(D::eSTANDARD, D::eBLUR));
        // Runs after the selection, so that the update sees both picture and mask. Tests read or
        // click the mode buttons straight after Start and rely on this order.
        W()->Update(0);
    }

    // Shown and active, so that the window's keys reach their shortcuts.
    void ShowActive()
    {
        // The order matters: a shortcut bound to a window answers only while that window is
        // active, and a hidden window cannot be active. The events are processed last, so that
        // showing and activation are complete before a test presses a key.
        W()->show();
        QApplication::setActiveWindow(W());
        QCoreApplication::processEvents();
    }

    void InstallShortcuts(const QString& path)
    {
        // The table is a local object, gone when this method returns. CreateShortcuts therefore
        // has to take what it needs from it during the call. The window hands the table on to both
        // strips, as the key tests below show.
        CShortcutHelper shortcuts(path);
        W()->CreateShortcuts(&shortcuts);
    }

    // The accessors ask m_pWindow anew at each call. That matters where a test replaces the
    // window: a strip pointer kept from the old window would dangle.
    CSelectivePainter* W() const { return m_pWindow.get(); }
    CSePa_PaintControls* Paint() const { return m_pWindow->m_pPaintControls; }
    CSePa_MaskDisplayControls* Display() const { return m_pWindow->m_pMaskDisplayControls; }
    M* Painter() const { return m_pWindow->m_pPainter; }

    // Which object each capsule shows: -1 for none.
    static int Shown(QStackedWidget* capsule) { return capsule->currentIndex() - 1; }

    // The even width puts the edge of the picture exactly in the middle, at x = 48.
    // InitSetsTheLargestBrushByPictureSize repeats 96 x 64 as its smallest picture.
    static constexpr int kW = 96;
    static constexpr int kH = 64;
    window_grab_support::CProgramIcons m_Icons;
    std::vector<unsigned short> m_Picture;
    // Declared last on purpose: members are destroyed in reverse order, so the window goes before
    // the picture samples and the icons it was built with.
    std::unique_ptr<CSelectivePainter> m_pWindow;
};

// ---- paint strip -------------------------------------------------------------------------------------

TEST_F(SePaControls, EachModeShowsItsControls)
{
    Start();
    struct SCase
    {
        M::EMode eMode;
        int iModeCapsules; // 0 brush kind, 1 pick source, -1 none
        // Size and tolerance share one capsule: 0 is the size slider, 1 the tolerance slider, -1
        // neither.
        int iSizeTolerance;
        int iOpacity;
        int iEdgeAndSoftness;
    };
    // The numbers are object indices as Shown returns them. Pick, for example, is {1, 1, -1, -1}:
    // pick source and tolerance slider, but no opacity, edge detection or softness. Fill keeps the
    // opacity slider alone, and the five brush modes share one row of zeros.
    const SCase cases[] = {
        {M::eNONE, -1, -1, -1, -1}, {M::eADD, 0, 0, 0, 0},           {M::eADD_CLIP, 0, 0, 0, 0},
        {M::eSUBTRACT, 0, 0, 0, 0}, {M::eSUBTRACT_CLIP, 0, 0, 0, 0}, {M::eSMOOTH, 0, 0, 0, 0},
        {M::ePICK, 1, 1, -1, -1},   {M::eFILL, -1, -1, 0, -1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.eMode));
        // Setting the mode on the painter bypasses the strip's buttons, so EnableControls has to
        // be called for the strip to follow.
        Painter()->SetActive(c.eMode);
        Paint()->EnableControls();
        // The two mode capsules switch together. Shown takes one off the page index because page 0
        // is the hidden state: page 2 gives 1, the pick source buttons.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Shown(Paint()->ModeCapsule(i)), c.iModeCapsules);
        EXPECT_EQ(Shown(Paint()->SizeToleranceCapsule()), c.iSizeTolerance);
        EXPECT_EQ(Shown(Paint()->OpacityCapsule()), c.iOpacity);
        EXPECT_EQ(Shown(Paint()->EdgeDetectCapsule()), c.iEdgeAndSoftness);
        EXPECT_EQ(Shown(Paint()->SoftnessCapsule()), c.iEdgeAndSoftness);
        // Only the shown slider is enabled.
        EXPECT_EQ(Paint()->SizeSlider()->IsEnabled(), c.iSizeTolerance == 0);
        EXPECT_EQ(Paint()->ToleranceSlider()->IsEnabled(), c.iSizeTolerance == 1);
        EXPECT_EQ(Paint()->OpacitySlider()->IsEnabled(), c.iOpacity == 0);
        // Mode buttons depend on the selected mask and not on the mode, so they stay usable in
        // eNONE too.
        EXPECT_TRUE(Paint()->PaintModeButton(0)->isEnabled());
    }
}

// Two rules are kept apart here: the mode buttons need a selected mask, while the capsules follow
// the painter's mode whether there is a mask or not.
TEST_F(SePaControls, WithoutMaskTheModesAreLockedAndTheCapsulesStillFollow)
{
    Start(false);
    // These five ids are the ones with a button. Ids 4 and 5 are smooth and pick, for which
    // PaintModeButton returns null, so the loops over buttons leave them out.
    for (int id : {0, 1, 2, 3, 6})
        EXPECT_FALSE(Paint()->PaintModeButton(id)->isEnabled()) << id;
    Painter()->SetActive(M::ePICK);
    Paint()->EnableControls();
    EXPECT_EQ(Shown(Paint()->ModeCapsule(0)), 1);
    EXPECT_EQ(Shown(Paint()->SizeToleranceCapsule()), 1);
    // A click on a locked button changes nothing.
    QSignalSpy updates(Paint(), &CSePa_PaintControls::SigUpdate);
    // Qt gives a disabled button no click, so neither the signal nor the mode may move. The mode
    // was set to pick above, which makes a wrong switch to add visible.
    QTest::mouseClick(Paint()->PaintModeButton(0), Qt::LeftButton);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(Painter()->GetMode(), M::ePICK);
}

// The mode buttons behave as an exclusive group that can also be empty: a click on another button
// moves the check, a click on the checked one clears it and sets the painter to eNONE.
TEST_F(SePaControls, ModeButtonsSetThePainterAndAClickOnTheCheckedOneStops)
{
    Start();
    ShowActive();
    QSignalSpy updates(Paint(), &CSePa_PaintControls::SigUpdate);
    const struct
    {
        int iId;
        M::EMode eMode;
        quint32 uiFlags;
    } rows[] = {{0, M::eADD, 4},
                {1, M::eADD_CLIP, 4},
                {2, M::eSUBTRACT, 4},
                {3, M::eSUBTRACT_CLIP, 4},
                {6, M::eFILL, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.iId);
        // Emptied before each click, so that the count of one belongs to this row alone.
        updates.clear();
        QTest::mouseClick(Paint()->PaintModeButton(row.iId), Qt::LeftButton);
        EXPECT_EQ(Painter()->GetMode(), row.eMode);
        // ASSERT and not EXPECT, because at(0) on an empty spy would read out of range.
        ASSERT_EQ(updates.count(), 1);
        EXPECT_EQ(updates.at(0).at(0).toUInt(), row.uiFlags);
        // Exactly the clicked button is checked, which shows that the previous row's button was
        // released.
        for (int other : {0, 1, 2, 3, 6})
            EXPECT_EQ(Paint()->PaintModeButton(other)->isChecked(), other == row.iId);
    }
    window_grab_support::GrabInto(kGrabFolder, Paint(), QStringLiteral("paint_strip_fill"));
    QTest::mouseClick(Paint()->PaintModeButton(0), Qt::LeftButton);
    window_grab_support::GrabInto(kGrabFolder, Paint(), QStringLiteral("paint_strip_add"));

    // The checked button again: nothing checked, no mode, sliders and mode buttons hidden.
    updates.clear();
    // Add is checked from the click before the grab, so this click releases it. One update still
    // goes out, now with 0 where entering add mode sent 4.
    QTest::mouseClick(Paint()->PaintModeButton(0), Qt::LeftButton);
    EXPECT_EQ(Painter()->GetMode(), M::eNONE);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0u);
    for (int id : {0, 1, 2, 3, 6})
        EXPECT_FALSE(Paint()->PaintModeButton(id)->isChecked());
    // The explicit element type turns each accessor's result into the QStackedWidget pointer that
    // Shown takes.
    for (QStackedWidget* capsule : std::initializer_list<QStackedWidget*>{
             Paint()->ModeCapsule(0), Paint()->ModeCapsule(1), Paint()->SizeToleranceCapsule(),
             Paint()->OpacityCapsule(), Paint()->EdgeDetectCapsule(), Paint()->SoftnessCapsule()})
        EXPECT_EQ(Shown(capsule), -1);

    // Stopping from outside: none checked, no mode.
    QTest::mouseClick(Paint()->PaintModeButton(2), Qt::LeftButton);
    // Stopping proves something only from a running mode, so the test ends here if the click did
    // not start one.
    ASSERT_EQ(Painter()->GetMode(), M::eSUBTRACT);
    Paint()->OnStopPainting();
    EXPECT_EQ(Painter()->GetMode(), M::eNONE);
    for (int id : {0, 1, 2, 3, 6})
        EXPECT_FALSE(Paint()->PaintModeButton(id)->isChecked());
    window_grab_support::GrabInto(kGrabFolder, Paint(), QStringLiteral("paint_strip_none"));
}

// Smooth and pick can be reached through OnEdit with their ids, but not by the user: they have no
// button, and keys stored under their names make no shortcut.
TEST_F(SePaControls, SmoothAndPickHaveNoButtonButKeepTheirModes)
{
    Start();
    // Null is the regular answer for these two ids, so code that walks the ids has to check the
    // result before using it.
    EXPECT_EQ(Paint()->PaintModeButton(CSePa_PaintControls::eBUTTON_SMOOTH), nullptr);
    EXPECT_EQ(Paint()->PaintModeButton(CSePa_PaintControls::eBUTTON_PICK), nullptr);
    QSignalSpy updates(Paint(), &CSePa_PaintControls::SigUpdate);
    Paint()->OnEdit(4);
    EXPECT_EQ(Painter()->GetMode(), M::eSMOOTH);
    Paint()->OnEdit(5);
    EXPECT_EQ(Painter()->GetMode(), M::ePICK);
    // An id outside the known ones ends painting instead of being ignored: the mode becomes eNONE
    // and an update is sent all the same, the third one counted below.
    Paint()->OnEdit(99);
    EXPECT_EQ(Painter()->GetMode(), M::eNONE);
    ASSERT_EQ(updates.count(), 3);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 4u);
    EXPECT_EQ(updates.at(1).at(0).toUInt(), 8u);
    EXPECT_EQ(updates.at(2).at(0).toUInt(), 0u);

    // Keys stored for them give nothing.
    QTemporaryDir dir;
    InstallShortcuts(
        WriteShortcuts(dir, QStringLiteral("[SelectivePainter]\npaintModeSmooth=K\npaintModePick=L\n")));
    // The painter is in eNONE from the unknown id above, so any mode left after the two key
    // presses would have come from them.
    ShowActive();
    QTest::keyClick(W(), Qt::Key_K);
    QTest::keyClick(W(), Qt::Key_L);
    EXPECT_EQ(Painter()->GetMode(), M::eNONE);
}

// Brush kind and pick source are stored in the paint parameters, not in the painter's mode. The
// test changes both through their buttons and then checks that Init reads them back into the
// buttons.
TEST_F(SePaControls, BrushAndPickButtonsSetTheParameters)
{
    Start();
    ShowActive();
    QSignalSpy updates(Paint(), &CSePa_PaintControls::SigUpdate);
    // The brush kind buttons are shown only in the brush modes, so a mode has to be started before
    // they can be clicked.
    QTest::mouseClick(Paint()->PaintModeButton(0), Qt::LeftButton);
    EXPECT_TRUE(Paint()->BrushModeButton(0)->isChecked());
    updates.clear();
    QTest::mouseClick(Paint()->BrushModeButton(1), Qt::LeftButton);
    EXPECT_TRUE(Paint()->GetPaintParam()->IsRayCast());
    EXPECT_TRUE(Paint()->BrushModeButton(1)->isChecked());
    EXPECT_FALSE(Paint()->BrushModeButton(0)->isChecked());
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 4u);

    // Pick has no button, so the mode is entered through its id. This swaps the brush kind buttons
    // for the pick source buttons that the next click needs.
    Paint()->OnEdit(5);
    updates.clear();
    QTest::mouseClick(Paint()->PickModeButton(1), Qt::LeftButton);
    EXPECT_TRUE(Paint()->GetPaintParam()->IsPickLuminance());
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0u);
    window_grab_support::GrabInto(kGrabFolder, Paint(), QStringLiteral("paint_strip_pick"));

    // A new start checks the buttons from the parameters, without a signal, and releases the modes.
    Paint()->PaintModeButton(0)->SetChecked(true, true);
    // Drops whatever the preparation sent, so that the count of zero below speaks for Init alone.
    updates.clear();
    // Init keeps the ray cast and luminance choices made above and brings the buttons to them, but
    // it does not keep the paint mode.
    Paint()->Init();
    EXPECT_TRUE(Paint()->BrushModeButton(1)->isChecked());
    EXPECT_TRUE(Paint()->PickModeButton(1)->isChecked());
    EXPECT_FALSE(Paint()->PaintModeButton(0)->isChecked());
    EXPECT_EQ(updates.count(), 0);
}

// The widths 1499 and 1500 sit on both sides of the switch: below 1500 the spacings are 0 and 10,
// from 1500 on they are 30 and 20. Moving the limit by one pixel would fail a row.
TEST_F(SePaControls, SpacingsFollowTheWindowWidth)
{
    for (const auto& c :
         {std::make_pair(1000, std::make_pair(0, 10)), std::make_pair(1499, std::make_pair(0, 10)),
          std::make_pair(1500, std::make_pair(30, 20)), std::make_pair(1728, std::make_pair(30, 20))})
    {
        // Set before the strip is constructed, so that each row's strip is built for that row's
        // width. The window's own strip is not touched.
        W()->m_iWidth = c.first;
        CSePa_PaintControls strip(W());
        EXPECT_EQ(strip.GroupSpacing(), c.second.first) << c.first;
        EXPECT_EQ(strip.SliderSpacing(), c.second.second) << c.first;
    }
}

// The limit grows with the picture up to a cap: 3000 x 2000 gives 512, 6000 x 4000 gives 1024, and
// 8000 x 6000 stays at 1024. Without a picture it is 512, and the small test picture gets 16.
TEST_F(SePaControls, InitSetsTheLargestBrushByPictureSize)
{
    // Only the size is read: a small buffer stands in for the large pictures.
    const struct
    {
        int iW, iH;
        int iLargest;
    } cases[] = {{0, 0, 512}, {6000, 4000, 1024}, {8000, 6000, 1024}, {3000, 2000, 512}, {96, 64, 16}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.iW);
        W()->HandInImages(c.iW > 0 ? Helper::SImageMetric(m_Picture.data(), Helper::CSize(c.iW, c.iH))
                                   : Helper::SImageMetric(),
                          Helper::SImageMetric());
        // Init is what reads the new size, so without this call the limit of the previous row
        // would remain.
        Paint()->Init();
        EXPECT_EQ(Paint()->GetPaintParam()->GetLargestBrushSize(), c.iLargest);
    }
}

// Parameters are not tied to a running mode: a slider that is hidden and disabled in eNONE still
// stores its value and announces it when set by code.
TEST_F(SePaControls, SlidersSendTheirValueOutsideADrawModeToo)
{
    Start();
    QSignalSpy updates(Paint(), &CSePa_PaintControls::SigUpdate);
    ASSERT_EQ(Painter()->GetMode(), M::eNONE);
    // With false as second argument the change is announced, which the single update below
    // confirms. The slider counts in hundredths: 70 is stored as 0.7.
    Paint()->SizeSlider()->SetValue(70, false);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 20u);
    EXPECT_FLOAT_EQ(Paint()->GetPaintParam()->GetBrushSizeRel(), 0.7f);
    const struct
    {
        GUI::CSlider* pSlider;
        // A function for each row, because each slider writes a parameter with its own getter. It
        // looks the parameter up when called, so it reads the value after the change.
        std::function<float()> get;
    } rows[] = {
        {Paint()->ToleranceSlider(), [this] { return Paint()->GetPaintParam()->GetToleranceRel(); }},
        {Paint()->OpacitySlider(), [this] { return Paint()->GetPaintParam()->GetOpacityRel(); }},
        {Paint()->EdgeDetectSlider(), [this] { return Paint()->GetPaintParam()->GetEdgeDetectRel(); }},
        {Paint()->SoftnessSlider(), [this] { return Paint()->GetPaintParam()->GetSoftnessRel(); }}};
    for (const auto& row : rows)
    {
        updates.clear();
        row.pSlider->SetValue(25, false);
        ASSERT_EQ(updates.count(), 1);
        EXPECT_EQ(updates.at(0).at(0).toUInt(), 20u);
        EXPECT_FLOAT_EQ(row.get(), 0.25f);
    }
    // The window's update brings the sliders back to the parameters, silently.
    Paint()->Clear();
    // Emptied after Clear, so that the zero below covers Update only. Were Update to signal, the
    // strip would answer its own refresh with another update.
    updates.clear();
    Paint()->Update();
    // Clear put the relative brush size back to 0.5, which the slider shows as 50. The 70 and 25
    // set above are gone.
    EXPECT_EQ(Paint()->SizeSlider()->GetValue(), 50);
    EXPECT_EQ(Paint()->SoftnessSlider()->GetValue(), 50);
    EXPECT_EQ(updates.count(), 0);
}

// The open selector takes precedence over mask and mode: a mask is selected and the painter is in
// add mode, yet the mode buttons are locked and both mode capsules are hidden.
TEST_F(SePaControls, WhileTheSelectorIsOpenTheStripShowsNothing)
{
    Start();
    Painter()->SetActive(M::eADD);
    // The selector is shown in the window's central area.
    W()->m_pCentralControls->ShowArea(CSePa_CentralControls::eSELECTOR_AREA);
    Paint()->EnableControls();
    for (int id : {0, 1, 2, 3, 6})
        EXPECT_FALSE(Paint()->PaintModeButton(id)->isEnabled());
    EXPECT_EQ(Shown(Paint()->ModeCapsule(0)), -1);
    EXPECT_EQ(Shown(Paint()->ModeCapsule(1)), -1);
    // The sliders follow the mode alone.
    EXPECT_EQ(Shown(Paint()->SizeToleranceCapsule()), 0);
}

// ---- mask display strip --------------------------------------------------------------------------------

TEST_F(SePaControls, DisplayStartsHalfWhiteWithTheGreyGroove)
{
    // Read without Start: the strip has its defaults from construction and needs neither picture
    // nor mask.
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.5f);
    EXPECT_EQ(Display()->GetMaskColor(), QColor(Qt::white));
    // Brings the slider to the stored opacity, 0.5 to 50, and unlocks it, since no key override is
    // active.
    Display()->Update(0);
    EXPECT_EQ(Display()->OpacitySlider()->GetValue(), 50);
    EXPECT_TRUE(Display()->OpacitySlider()->IsEnabled());
    // The groove's style and the widths are read from a shown window, because a child gets its
    // final size from the layout only then.
    ShowActive();
    EXPECT_TRUE(Display()->OpacitySlider()->Bar()->styleSheet().contains(
        QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf")));
    EXPECT_EQ(Display()->width(), 250);
    EXPECT_EQ(Display()->OpacitySlider()->width(), 224);
    window_grab_support::GrabInto(kGrabFolder, Display(), QStringLiteral("display_strip"));
}

// The plain key and the Shift key each stand for an override, 0 and 1. Pressing the key of the
// active override ends it, pressing the other one switches over directly. The slider's own value
// of 30 survives all of this and is what the strip returns to.
TEST_F(SePaControls, OpacityKeysOverrideAndReturn)
{
    Start();
    InstallShortcuts(FactoryShortcuts());
    ShowActive();
    QSignalSpy updates(Display(), &CSePa_MaskDisplayControls::SigUpdate);
    // Any value other than the default 50 will do: it shows that an ended override returns to the
    // slider and not to the default.
    Display()->OpacitySlider()->SetValue(30, false);
    ASSERT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.3f);

    // Plain twice: hidden with the slider locked, then back.
    QTest::keyClick(W(), Qt::Key_M);
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.0f);
    // Locked during an override, so that the slider cannot be moved while its value has no effect
    // on the mask shown.
    EXPECT_FALSE(Display()->OpacitySlider()->IsEnabled());
    window_grab_support::GrabInto(kGrabFolder, Display(), QStringLiteral("display_strip_locked"));
    QTest::keyClick(W(), Qt::Key_M);
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.3f);
    EXPECT_TRUE(Display()->OpacitySlider()->IsEnabled());

    // Plain, then Shift switches straight to opaque; Shift again returns to the slider.
    QTest::keyClick(W(), Qt::Key_M);
    QTest::keyClick(W(), Qt::Key_M, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 1.0f);
    EXPECT_FALSE(Display()->OpacitySlider()->IsEnabled());
    QTest::keyClick(W(), Qt::Key_M, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.3f);
    EXPECT_EQ(Display()->OpacitySlider()->GetValue(), 30);
    // One update from the slider and one for each of the five key presses: plain, plain, plain,
    // Shift, Shift. The direct switch from hidden to opaque sends one, not two.
    EXPECT_EQ(updates.count(), 1 + 5);
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(update.at(0).toUInt(), 0u);

    // Clear ends an override; the slider is free again at the next update.
    QTest::keyClick(W(), Qt::Key_M, Qt::ShiftModifier);
    Display()->Clear();
    // Clear drops the slider's value as well as the override: the result is the default 0.5 and
    // not the 0.3 from before.
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.5f);
    Display()->Update(0);
    EXPECT_TRUE(Display()->OpacitySlider()->IsEnabled());
    EXPECT_EQ(Display()->OpacitySlider()->GetValue(), 50);
}

TEST_F(SePaControls, DraggingTheOpacitySendsEveryStep)
{
    // The theme's handle, which the program's style sheet gives every slider.
    W()->setStyleSheet(
        QStringLiteral("QSlider::handle:horizontal { width: 11px; margin-top: -5px; margin-bottom: -5px; }"));
    ShowActive();
    // Puts the handle in the middle and enables the slider. A disabled slider would take no mouse
    // events.
    Display()->Update(0);
    GUI::COpacitySlider* bar = Display()->OpacitySlider()->Bar();
    QSignalSpy updates(Display(), &CSePa_MaskDisplayControls::SigUpdate);
    // The press lands on the handle's middle.
    const int y = bar->height() / 2;
    // The handle is searched pixel by pixel along the middle row, since its place depends on style
    // and width. The first and last hit give its extent, and the press goes halfway between them.
    int left = -1, right = -1;
    for (int x = 0; x < bar->width(); ++x)
        if (bar->IsOnHandle(QPoint(x, y)))
        {
            if (left < 0)
                left = x;
            right = x;
        }
    ASSERT_GE(left, 0);
    const QPoint handle((left + right) / 2, y);
    // Events are built by hand because button and held buttons differ by type: a move carries no
    // button of its own but the left one as held, and a release the other way round.
    auto send = [bar](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(bar->mapToGlobal(pos)), button, buttons,
                          Qt::NoModifier);
        // sendEvent delivers at once and does not take the event over, so a local object is enough
        // and the updates are already counted on return.
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, handle, Qt::LeftButton, Qt::LeftButton);
    // Confirms that the press caught the handle. A press on the groove would make the moves below
    // meaningless.
    ASSERT_TRUE(bar->isSliderDown());
    std::vector<float> seen;
    // Records the opacity at the moment of each update, which shows that the new value is stored
    // before the signal goes out.
    QObject::connect(Display(), &CSePa_MaskDisplayControls::SigUpdate, W(),
                     [this, &seen](quint32) { seen.push_back(Display()->GetMaskOpacity()); });
    // Ten moves, from 4 to 40 pixels. Four pixels have to be worth at least one slider step,
    // otherwise two moves would give the same value and the count of ten would not be reached.
    for (int dx = 4; dx <= 40; dx += 4)
    {
        send(QEvent::MouseMove, handle + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
    }
    // Taken before the release, so that an update sent on letting go cannot hide a missing one
    // during the drag.
    const int duringDrag = updates.count();
    send(QEvent::MouseButtonRelease, handle + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    // Every move to a new value sent one update while the button was still down.
    EXPECT_EQ(duringDrag, 10);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_GT(Display()->GetMaskOpacity(), 0.5f);
}

// ---- keys ----------------------------------------------------------------------------------------------

TEST_F(SePaControls, EveryFactoryKeyClicksOrStepsItsControl)
{
    Start();
    InstallShortcuts(FactoryShortcuts());
    ShowActive();
    // A second reader of the same file tells the test which keys to press. Changing a factory key
    // therefore does not break the test, while a missing one does.
    CShortcutHelper factory(FactoryShortcuts());
    factory.SetCategory(QStringLiteral("SelectivePainter"));
    // Returns nothing, as ASSERT requires; a missing key ends this call only. Just the first chord
    // of a sequence is pressed, with its modifiers passed separately.
    auto press = [this, &factory](const char* name)
    {
        const QKeySequence sequence = factory.GetShortcut(QLatin1String(name), 0);
        ASSERT_FALSE(sequence.isEmpty()) << name;
        const QKeyCombination key = sequence[0];
        QTest::keyClick(W(), key.key(), key.keyboardModifiers());
    };
    struct SModeKey
    {
        const char* pName;
        M::EMode eMode;
    };
    // Add comes last on purpose: the brush kind and slider keys below need a brush mode. No mode
    // follows itself, since a repeated key would release it.
    for (const SModeKey& k :
         {SModeKey{"paintModeAddClip", M::eADD_CLIP}, SModeKey{"paintModeSubtract", M::eSUBTRACT},
          SModeKey{"paintModeSubtractClip", M::eSUBTRACT_CLIP}, SModeKey{"paintModeFill", M::eFILL},
          SModeKey{"paintModeAdd", M::eADD}})
    {
        press(k.pName);
        EXPECT_EQ(Painter()->GetMode(), k.eMode) << k.pName;
    }
    press("brushModeRaycast");
    EXPECT_TRUE(Paint()->GetPaintParam()->IsRayCast());
    press("brushModeFill");
    EXPECT_FALSE(Paint()->GetPaintParam()->IsRayCast());

    struct SStepKey
    {
        const char* pName;
        GUI::CSlider* pSlider;
        int iStep;
    };
    // Each group of steps returns to its start, so no slider runs into the end of its range: the
    // size goes 50, 55, 60, 55, 50. The A and B names are two keys for the same step.
    for (const SStepKey& k : {SStepKey{"brushSizePlusA", Paint()->SizeSlider(), 5},
                              SStepKey{"brushSizePlusB", Paint()->SizeSlider(), 5},
                              SStepKey{"brushSizeMinusA", Paint()->SizeSlider(), -5},
                              SStepKey{"brushSizeMinusB", Paint()->SizeSlider(), -5},
                              SStepKey{"brushOpacityPlus", Paint()->OpacitySlider(), 5},
                              SStepKey{"brushOpacityMinus", Paint()->OpacitySlider(), -5},
                              SStepKey{"brushEdgeDetectPlus", Paint()->EdgeDetectSlider(), 5},
                              SStepKey{"brushEdgeDetectMinus", Paint()->EdgeDetectSlider(), -5},
                              SStepKey{"brushSoftnessPlus", Paint()->SoftnessSlider(), 5},
                              SStepKey{"brushSoftnessMinus", Paint()->SoftnessSlider(), -5}})
    {
        const int before = k.pSlider->GetValue();
        press(k.pName);
        EXPECT_EQ(k.pSlider->GetValue(), before + k.iStep) << k.pName;
    }
    // The add key again releases the mode.
    press("paintModeAdd");
    EXPECT_EQ(Painter()->GetMode(), M::eNONE);
    press("toggleMaskOpacity");
    EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.0f);

    // The group names a key for each of the strips' and the view's names, and no two share one.
    QSettings ini(FactoryShortcuts(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("SelectivePainter"));
    const QStringList names = {"paintModeAdd",
                               "paintModeAddClip",
                               "paintModeSubtract",
                               "paintModeSubtractClip",
                               "paintModeFill",
                               "brushModeFill",
                               "brushModeRaycast",
                               "brushSizePlusA",
                               "brushSizePlusB",
                               "brushSizeMinusA",
                               "brushSizeMinusB",
                               "brushOpacityPlus",
                               "brushOpacityMinus",
                               "brushEdgeDetectPlus",
                               "brushEdgeDetectMinus",
                               "brushSoftnessPlus",
                               "brushSoftnessMinus",
                               "toggleMaskOpacity",
                               "zoomIn",
                               "zoomOut",
                               "zoom1To1",
                               "undo"};
    // Works together with the loop below: each listed name must have a key and the counts must
    // agree, so an extra name in the file fails too. A new shortcut has to be added to the list
    // above.
    EXPECT_EQ(ini.childKeys().size(), names.size());
    QList<QKeySequence> sequences;
    for (const QString& name : names)
    {
        const QKeySequence s = factory.GetShortcut(name, 0);
        EXPECT_FALSE(s.isEmpty()) << name.toStdString();
        // Checked before the append, so that a key is compared only with those before it and not
        // with itself.
        EXPECT_FALSE(sequences.contains(s)) << name.toStdString();
        sequences.append(s);
    }
    // The Shift form of the opacity key is made in code and not listed in the file, so it needs
    // its own check against the 22 stored keys.
    EXPECT_FALSE(
        sequences.contains(factory.GetShortcut(QStringLiteral("toggleMaskOpacity"), Qt::ShiftModifier)));
}

// Each case installs one odd file and presses A, M and Shift+M. The number of shortcuts made is
// checked as well, which tells a key that was not created from one that exists but does not
// answer.
TEST_F(SePaControls, BrokenShortcutFilesGiveNoKeyOrOne)
{
    Start();
    struct SCase
    {
        const char* pName;
        const char* pText;
        bool bWorks;    // A switches to add mode
        int iShortcuts; // made on the paint strip
    };
    // Of two values under one name the later one counts, so A wins over B. A repeated group is
    // read as one group, so A wins over X in the same way. Both leave a single shortcut.
    const SCase cases[] = {
        {"empty file", "", false, 0},
        {"empty value", "[SelectivePainter]\npaintModeAdd=\n", false, 0},
        {"unknown key",
         "[SelectivePainter]\npaintModeAdd=Qt::Key_Nonsense\ntoggleMaskOpacity=Qt::Key_Nonsense\n", false, 0},
        // Qt reads what it can of it: one key, not A.
        {"garbage", "[SelectivePainter]\npaintModeAdd=\"Ctrl+Nonsense+\"\n", false, 1},
        {"doubled key", "[SelectivePainter]\npaintModeAdd=B\npaintModeAdd=A\n", true, 1},
        {"another group only", "[Other]\npaintModeAdd=A\n[RawModule]\ntoggleMaskOpacity=M\n", false, 0},
        {"doubled group", "[SelectivePainter]\npaintModeAdd=X\n[SelectivePainter]\npaintModeAdd=A\n", true,
         1},
        // Two names on one key: Qt calls the key ambiguous and neither answers.
        {"one key for two names", "[SelectivePainter]\npaintModeAdd=A\npaintModeFill=A\n", false, 2},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // A new window for each case, since the shortcuts of the last case belong to the old
        // window's strips and would still answer. The new window also needs its own Start, or the
        // add button would be locked.
        m_pWindow = std::make_unique<CSelectivePainter>(nullptr);
        Start();
        QTemporaryDir dir;
        InstallShortcuts(WriteShortcuts(dir, QString::fromLatin1(c.pText)));
        ShowActive();
        QTest::keyClick(W(), Qt::Key_A);
        QTest::keyClick(W(), Qt::Key_M);
        QTest::keyClick(W(), Qt::Key_M, Qt::ShiftModifier);
        // No mask opacity key of another group and no stray key works.
        EXPECT_FLOAT_EQ(Display()->GetMaskOpacity(), 0.5f);
        EXPECT_EQ(Painter()->GetMode(), c.bWorks ? M::eADD : M::eNONE);
        EXPECT_EQ(Paint()->findChildren<QShortcut*>().size(), c.iShortcuts);
        // An unknown key with Shift leaves a modifier-only sequence, which no key press matches.
        for (const QShortcut* shortcut : Display()->findChildren<QShortcut*>())
            EXPECT_EQ(shortcut->key(), QKeySequence(Qt::ShiftModifier));
    }
}

// ---- the window --------------------------------------------------------------------------------------

TEST_F(SePaControls, TheWindowHoldsTheStripsAroundTheViewAndReadsThem)
{
    Start();
    InstallShortcuts(FactoryShortcuts());
    // The test screen is 800 pixels wide; the window gets the size it has on a common one.
    W()->setFixedSize(1400, 760);
    ShowActive();
    // Waits until the window is really on screen, so that the layout has placed the strips before
    // their geometry is compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W()));
    // The paint strip above the view, the display strip beside it.
    const QRect paint = Paint()->geometry();
    // The view lies inside the central area: its place in the window's coordinates.
    const QRect view(W()->GetImageView()->mapTo(W(), QPoint(0, 0)), W()->GetImageView()->size());
    const QRect display = Display()->geometry();
    // QRect::bottom() is the last row inside the strip, so a view directly below starts one higher
    // than that. The same holds for right() and the display strip.
    EXPECT_LE(paint.bottom(), view.top());
    EXPECT_GE(display.left(), view.right());
    EXPECT_EQ(Display()->width(), 250);

    // A stroke in add mode over the hard edge, with the brush's values from the paint strip.
    QTest::mouseClick(Paint()->PaintModeButton(0), Qt::LeftButton);
    ASSERT_EQ(Painter()->GetMode(), M::eADD);
    // The same object and not an equal copy: what the strip's sliders change is at once what the
    // window gives out for painting.
    EXPECT_EQ(W()->GetPaintParam(), Paint()->GetPaintParam());
    QWidget* v = W()->GetImageView();
    // The stroke covers the middle third of the view, a sixth of its width to each side of the
    // centre. In a view 600 wide it runs from 100 left to 100 right of the centre.
    const QPoint from = v->rect().center() - QPoint(v->width() / 6, 0);
    const QPoint to = v->rect().center() + QPoint(v->width() / 6, 0);
    QTest::mouseMove(v, from);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, from);
    // Eight equal steps instead of one jump. The difference is multiplied before it is divided, so
    // step 8 lands exactly on the end point.
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(v, from + (to - from) * i / 8);
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, to);
    const CSePa_MaskBuffer* mask = W()->m_pMaskContainer->AccessSelectedMask();
    ASSERT_NE(mask, nullptr);
    // One sample above zero is enough: the test asks whether the stroke reached the selected mask,
    // not what shape it left.
    EXPECT_GT(*std::max_element(mask->Data(), mask->Data() + mask->SampleCount()), 0);
    window_grab_support::GrabInto(kGrabFolder, W(), QStringLiteral("window_after_stroke"));

    // The view draws the mask with the display strip's opacity; its key reaches it through the window.
    EXPECT_FLOAT_EQ(W()->GetMaskOpacity(), 0.5f);
    QTest::keyClick(W(), Qt::Key_M, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(W()->GetMaskOpacity(), 1.0f);
    EXPECT_EQ(W()->GetMaskColor(), QColor(Qt::white));
    window_grab_support::GrabInto(kGrabFolder, W(), QStringLiteral("window_mask_opaque"));

    // Clearing the window clears both strips.
    Paint()->SizeSlider()->SetValue(80, false);
    // The opaque override and a brush size of 0.8 are both active here, so each of the two
    // defaults below proves that its strip was cleared.
    W()->Clear();
    EXPECT_FLOAT_EQ(W()->GetMaskOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(Paint()->GetPaintParam()->GetBrushSizeRel(), 0.5f);
}

// A missing table is allowed at all three entry points and leaves the strips without shortcuts. No
// picture is needed either, as Start is not called.
TEST_F(SePaControls, NoShortcutTableMakesNoKeys)
{
    W()->CreateShortcuts(nullptr);
    Paint()->CreateShortcuts(nullptr);
    Display()->CreateShortcuts(nullptr);
    EXPECT_TRUE(Paint()->findChildren<QShortcut*>().isEmpty());
    EXPECT_TRUE(Display()->findChildren<QShortcut*>().isEmpty());
}
} // namespace controls_test
