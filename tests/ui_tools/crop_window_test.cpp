// The crop window in both modes over a flat result host: construction, preset and value controls,
// the apply button, reset, showing again, accepting and the controlled close, with real mouse and
// key events; the windows' pictures are saved.
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "kit/GUIBaseWidgets.h"
#include "views/MP_views.h"
#include "tools_support.h"
#include "windows/crop/CCropWindow.h"

namespace crop_window_test
{
using namespace tools_support;

class CropWindowTest : public ::testing::Test
{
protected:
    void Open(CCropWindow::EMode mode)
    {
        window = std::make_unique<CCropWindow>(nullptr, mode);
        window->SetHost(&host);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->Update(1);
    }
    CCropLabel* Label() const { return window->m_pLabel; }
    CCropSelection* Sel() const { return window->m_pLabel->m_pSelection; }
    void Drag(const QPoint& from, const QPoint& to)
    {
        Hover(Label(), from);
        QTest::mousePress(Label(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Label(), to);
        QTest::mouseRelease(Label(), Qt::LeftButton, Qt::NoModifier, to);
    }
    // Drags the left handle a quarter of the frame to the right.
    void ShrinkFromTheLeft()
    {
        const QPoint h = Sel()->m_pHandles[6]->GetPos();
        Drag(h, h + QPoint(Sel()->m_Frame.Width() / 4, 0));
    }
    void EnterValue(int index, const QString& text)
    {
        QDoubleSpinBox* box = window->m_pAspectValue[index];
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    int ComboIndexOf(int id) const
    {
        for (int i = 0; i < window->m_pAspectCombo->count(); ++i)
        {
            const QVariant v = window->m_pAspectCombo->itemData(i);
            if (v.isValid() && static_cast<int>(v.value<CAspectRatio::ERatios>()) == id)
                return i;
        }
        return -1;
    }

    // The label's picture differs from the engine's two passes (frame, then the label's selection) at
    // the size of the label's inside (within its margin) in this many pixels (alpha included); -1 when
    // the sizes differ.
    int PixelsOffTheEngine() const
    {
        const int vw = Label()->width() - 2 * CCropLabel::iMARGIN,
                  vh = Label()->height() - 2 * CCropLabel::iMARGIN;
        const QImage shown = Label()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        if (shown.size() != QSize(vw, vh))
            return -1;
        std::vector<uint32_t> expected(static_cast<size_t>(vw) * vh);
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        MP_UI_previewCropView(vw, vh, expected.data(), host.m_iW, host.m_iH, host.m_image.data(), 0.0f, 0.0f, 1.0f,
                              1.0f, &l, &t, &r, &b);
        const Helper::SRangedRectRel sel = Label()->GetSelectionRel();
        MP_UI_previewCropView(vw, vh, expected.data(), host.m_iW, host.m_iH, host.m_image.data(), sel.Left(),
                              sel.Top(), sel.Right(), sel.Bottom(), nullptr, nullptr, nullptr, nullptr);
        int off = 0;
        for (int y = 0; y < vh; ++y)
        {
            const auto* row = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
            for (int x = 0; x < vw; ++x)
                off += row[x] != expected[static_cast<size_t>(y) * vw + x];
        }
        return off;
    }

    // Presses a handle, drags it by `by` in a hand's small steps and lets go. Returns in how many
    // pixels the screen differed, just before the release, from a repaint of the whole label (the
    // release itself repaints everything).
    int DragInSteps(int handle, const QPoint& by, int steps)
    {
        const QPoint from = Sel()->m_pHandles[handle]->GetPos();
        Hover(Label(), from);
        QTest::mousePress(Label(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(Label(), from + by * i / steps);
        const int off = PixelsOffAWholeRepaint();
        QTest::mouseRelease(Label(), Qt::LeftButton, Qt::NoModifier, from + by);
        return off;
    }
    int PixelsOffAWholeRepaint()
    {
        const QImage shown = LabelOnScreen();
        Label()->repaint();
        return PixelsOff(shown, LabelOnScreen());
    }
    // What the screen shows of the label: the window's backing store, not a fresh rendering.
    QImage LabelOnScreen() const
    {
        QWindow* w = window->windowHandle();
        const QImage all = w->screen()->grabWindow(w->winId()).toImage();
        return all.copy(QRect(Label()->mapTo(window.get(), QPoint(0, 0)), Label()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    static int PixelsOff(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return -1;
        int off = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                off += a.pixel(x, y) != b.pixel(x, y);
        return off;
    }

    CProgramIcons icons;
    CFlatResultHost host{480, 320};
    std::unique_ptr<CCropWindow> window;
};
} // namespace crop_window_test

using namespace crop_window_test;

TEST_F(CropWindowTest, BuiltAtEightyPercentOfTheScreenInBothModes)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (CCropWindow::EMode mode : {CCropWindow::eMODE_IMAGE, CCropWindow::eMODE_SERIES})
    {
        Open(mode);
        EXPECT_EQ(window->size(), QSize(int(screen.width() * 0.8), int(screen.height() * 0.8)));
        EXPECT_EQ(window->objectName(),
                  mode == CCropWindow::eMODE_SERIES ? QStringLiteral("crop_window_es") : QStringLiteral("crop_window"));
        EXPECT_EQ(window->m_pTextPanel->isVisible(), mode == CCropWindow::eMODE_IMAGE);
        EXPECT_EQ(window->m_pApplyButton != nullptr, mode == CCropWindow::eMODE_SERIES);
        EXPECT_EQ(window->windowFlags() & 0x0A001103, Qt::WindowFlags(0x0A001103));
        EXPECT_TRUE(window->m_pHelperButtons[0]->isChecked());
        EXPECT_TRUE(window->m_pSizeButtons[1]->isChecked());
        EXPECT_TRUE(window->m_pPositionButtons[0]->isChecked());
        EXPECT_FALSE(window->m_pHelperButtons[0]->icon().isNull()) << "icons from the program's theme";
        EXPECT_FALSE(window->m_pAspectResetButton->icon().isNull());
        EXPECT_TRUE(window->m_pHelperButtons[1]->toolTip().startsWith(QStringLiteral("<H3><p>")));
        EXPECT_GT(window->m_iRenderCount, 0);
        EXPECT_FALSE(Label()->pixmap().isNull());
        // The preview shows the gradient inside the frame and the background outside it.
        Grab(window.get(), mode == CCropWindow::eMODE_SERIES ? QStringLiteral("crop_window_series")
                                                              : QStringLiteral("crop_window_image"));
    }
}

TEST_F(CropWindowTest, ThePreviewShowsTheEnginesPixelsAfterADragAndAtALargerSize)
{
    Open(CCropWindow::eMODE_SERIES);
    ShrinkFromTheLeft();
    ASSERT_TRUE(Label()->HasSelection());
    EXPECT_EQ(PixelsOffTheEngine(), 0);
    // Each move renders into the same buffer: the picture shown is the latest one, not a stale copy.
    const QPoint h = Sel()->m_pHandles[6]->GetPos();
    Hover(Label(), h);
    QTest::mousePress(Label(), Qt::LeftButton, Qt::NoModifier, h);
    QTest::mouseMove(Label(), h + QPoint(30, 0));
    EXPECT_EQ(PixelsOffTheEngine(), 0) << "mid-drag";
    QTest::mouseRelease(Label(), Qt::LeftButton, Qt::NoModifier, h + QPoint(30, 0));

    // A larger window needs a larger buffer: the picture follows at the new size and paints.
    const QSize before = Label()->size();
    window->setFixedSize(window->size() + QSize(64, 48));
    QCoreApplication::processEvents();
    ASSERT_GT(Label()->width(), before.width());
    window->Update(0);
    EXPECT_EQ(PixelsOffTheEngine(), 0) << "larger";
    EXPECT_FALSE(window->grab().isNull());
}

// A mouse move repaints only the bands round the selection edges that moved and the border between
// the old and the new selection (both selections whole while a guide or a caption is drawn inside).
// What the screen then shows, mid-drag and after a hover, must be exactly what a repaint of the whole
// label shows: dimmed border, outline, handles, guide and caption all followed.
TEST_F(CropWindowTest, AfterDragsTheScreenShowsWhatAWholeRepaintShows)
{
    struct SCase
    {
        CCropWindow::EMode eMode;
        int iHelperButton;
        const char* szCaption;
    };
    const SCase cases[] = {{CCropWindow::eMODE_SERIES, 0, ""},
                           {CCropWindow::eMODE_SERIES, 3, ""},
                           {CCropWindow::eMODE_IMAGE, 2, "Abendlicht"}};
    for (const SCase& c : cases)
    {
        Open(c.eMode);
        if (c.iHelperButton > 0)
            QTest::mouseClick(window->m_pHelperButtons[c.iHelperButton], Qt::LeftButton);
        if (*c.szCaption)
        {
            window->m_pSubTitleEdit->setFocus();
            QTest::keyClicks(window->m_pSubTitleEdit, QString::fromLatin1(c.szCaption));
        }
        const QString name = QStringLiteral("mode %1, guide %2").arg(int(c.eMode)).arg(c.iHelperButton);
        const std::string n = name.toStdString();
        EXPECT_EQ(DragInSteps(6, QPoint(70, 0), 9), 0) << n << ", left edge in";
        EXPECT_EQ(DragInSteps(2, QPoint(-45, -33), 7), 0) << n << ", bottom right corner in";
        EXPECT_EQ(DragInSteps(8, QPoint(23, 17), 5), 0) << n << ", the whole selection moved";
        EXPECT_EQ(DragInSteps(4, QPoint(0, -400), 6), 0) << n << ", top edge out to the frame";
        EXPECT_EQ(DragInSteps(6, QPoint(-400, 0), 4), 0) << n << ", left edge out to the frame";
        Hover(Label(), Sel()->m_pHandles[1]->GetPos());
        EXPECT_EQ(PixelsOffAWholeRepaint(), 0) << n << ", a handle lit";
        Hover(Label(), Sel()->m_pHandles[8]->GetPos());
        EXPECT_EQ(PixelsOffAWholeRepaint(), 0) << n << ", the handle put out";
        ASSERT_TRUE(Label()->HasSelection()) << n;
        EXPECT_EQ(PixelsOffTheEngine(), 0) << n;
        Grab(window.get(),
             QStringLiteral("crop_window_after_drags_%1_%2").arg(int(c.eMode)).arg(c.iHelperButton));
    }
}

TEST_F(CropWindowTest, FreeEntryShowsDashesAndPresetsLockTheSelection)
{
    Open(CCropWindow::eMODE_SERIES);
    for (QDoubleSpinBox* box : window->m_pAspectValue)
    {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->text(), QStringLiteral("----"));
    }
    EXPECT_FALSE(window->m_pAspectColon->isEnabled());
    EXPECT_TRUE(window->m_pAspectCombo->isEnabled());
    EXPECT_FALSE(window->m_pFlipXButton->isEnabled());

    // A square preset: at once the largest centred square.
    window->m_pAspectCombo->setCurrentIndex(ComboIndexOf(27));
    EXPECT_EQ(window->GetCropData().fAspect, 1.0f);
    const auto& s = Sel()->m_Selection;
    EXPECT_EQ(s.Width(), s.Height());
    EXPECT_EQ(s.Height(), Sel()->m_Frame.Height());
    EXPECT_TRUE(window->m_pAspectValue[0]->isEnabled());
    EXPECT_EQ(window->m_pAspectValue[0]->value(), 28.0);
    EXPECT_FALSE(window->m_pAspectResetButton->isEnabled()) << "the default selection";
    Grab(window.get(), QStringLiteral("crop_window_square_preset"));
}

TEST_F(CropWindowTest, EditedValuesMoveToTheFreeEntryWithinTheRatioBounds)
{
    Open(CCropWindow::eMODE_SERIES);
    window->m_pAspectCombo->setCurrentIndex(ComboIndexOf(2));
    const int selectedCalls = window->m_iAspectSelectedCalls;
    EnterValue(1, QStringLiteral("2"));
    EnterValue(0, QStringLiteral("3"));
    EXPECT_EQ(window->m_pAspectValue[0]->value(), 3.0);
    EXPECT_EQ(window->m_pAspectValue[1]->value(), 2.0) << "B inside its bounds stays";
    EXPECT_EQ(window->GetCropData().fAspect, 1.5f);
    EXPECT_EQ(window->m_pAspectCombo->currentIndex(), 1) << "the free A:B entry";
    EXPECT_EQ(window->m_iAspectSelectedCalls, selectedCalls) << "moved there silently";
    EXPECT_EQ(window->m_AspectRatio.GetId(), 2) << "the preset id stays";

    // A far beyond the bounds: B follows to A / maximum ratio, rounded to 2 decimals.
    const float hi = Sel()->m_fMaxRatio;
    EnterValue(0, QStringLiteral("999"));
    EXPECT_NEAR(window->m_pAspectValue[1]->value(), Helper::MathRound(999.0f / hi, 2), 1e-4);
    EXPECT_NEAR(window->GetCropData().fAspect, hi, 0.05);
}

TEST_F(CropWindowTest, ApplyOnlyForARealSelectionAndOffAfterADoubleClick)
{
    Open(CCropWindow::eMODE_SERIES);
    EXPECT_FALSE(window->m_pApplyButton->isEnabled());
    ShrinkFromTheLeft();
    EXPECT_TRUE(Label()->HasSelection());
    EXPECT_TRUE(window->m_pApplyButton->isEnabled());
    EXPECT_TRUE(window->m_pAspectResetButton->isEnabled());
    Grab(window.get(), QStringLiteral("crop_window_selection"));
    const QRect f = QRect(Sel()->m_Frame);
    QTest::mouseDClick(Label(), Qt::LeftButton, Qt::NoModifier, f.center() + QPoint(f.width() / 8, 0));
    EXPECT_FALSE(Label()->HasSelection());
    EXPECT_FALSE(window->m_pApplyButton->isEnabled());
}

TEST_F(CropWindowTest, ResetClearsTheCaptionAndChecksBottomAndMedium)
{
    Open(CCropWindow::eMODE_IMAGE);
    QTest::keyClicks(window->m_pSubTitleEdit, QStringLiteral("Hafen"));
    QTest::mouseClick(window->m_pSizeButtons[2], Qt::LeftButton);
    QTest::mouseClick(window->m_pPositionButtons[1], Qt::LeftButton);
    QTest::mouseClick(window->m_pBackgroundButton, Qt::LeftButton);
    QTest::mouseClick(window->m_pHelperButtons[3], Qt::LeftButton);
    QTest::mouseClick(window->m_pFlipXButton, Qt::LeftButton);
    const SCropData& d = window->GetCropData();
    EXPECT_EQ(d.strText, QStringLiteral("Hafen"));
    EXPECT_EQ(d.uiTextSize, 2u);
    EXPECT_FALSE(d.bTextBottom);
    EXPECT_TRUE(d.bTextBackground);
    EXPECT_EQ(d.iHelper, 2);
    EXPECT_TRUE(d.bHelperFlipX);
    EXPECT_TRUE(window->m_pFlipXButton->isEnabled());
    ShrinkFromTheLeft();
    Grab(window.get(), QStringLiteral("crop_window_caption_spiral"));

    QTest::mouseClick(window->m_pResetButton, Qt::LeftButton);
    EXPECT_TRUE(window->m_pSubTitleEdit->text().isEmpty());
    EXPECT_TRUE(d.strText.isEmpty());
    EXPECT_TRUE(window->m_pSizeButtons[1]->isChecked());
    EXPECT_TRUE(window->m_pPositionButtons[0]->isChecked());
    EXPECT_FALSE(window->m_pBackgroundButton->isChecked());
    EXPECT_TRUE(window->m_pHelperButtons[0]->isChecked());
    EXPECT_FALSE(window->m_pFlipXButton->isChecked());
    EXPECT_EQ(d.iHelper, 0);
    EXPECT_FALSE(d.bHelperFlipX);
    EXPECT_FALSE(Label()->HasSelection());
}

TEST_F(CropWindowTest, ShowReturnsTheSelectionAndCaptionOnlyWhenAccepted)
{
    window = std::make_unique<CCropWindow>(nullptr, CCropWindow::eMODE_IMAGE);
    window->SetHost(&host);
    // Accepted with a selection and a caption.
    QTimer::singleShot(0, window.get(), [this] {
        ShrinkFromTheLeft();
        QTest::keyClicks(window->m_pSubTitleEdit, QStringLiteral("Mole"));
        window->m_pAspectCombo->setCurrentIndex(1);
        ShrinkFromTheLeft();
        QTest::mouseClick(window->m_pAcceptButton, Qt::LeftButton);
    });
    SCropResult r = window->Show();
    EXPECT_FALSE(r.bInvalid);
    EXPECT_TRUE(r.sData.bCrop);
    EXPECT_EQ(r.sData.strText, QStringLiteral("Mole"));
    EXPECT_EQ(r.sData.fAspect, 1.0f);
    EXPECT_GT(r.sData.rcSelection.Left(), 0.0f);
    EXPECT_EQ(r.sData.iHelper, 0) << "guides stay in the window";
    const Helper::SRangedRectRel kept = Label()->GetSelectionRel();
    EXPECT_TRUE(Label()->pixmap().isNull()) << "hiding frees the preview";

    // Shown again: the same selection; rejected: invalid.
    QTimer::singleShot(0, window.get(), [this, kept] {
        const Helper::SRangedRectRel now = Label()->GetSelectionRel();
        EXPECT_EQ(now.Left(), kept.Left());
        EXPECT_EQ(now.Right(), kept.Right());
        QTest::mouseClick(window->m_pRejectButton, Qt::LeftButton);
    });
    EXPECT_TRUE(window->Show().bInvalid);

    // Accepted without a selection: valid, no crop, the caption still applies.
    window->Reset();
    QTimer::singleShot(0, window.get(), [this] {
        QTest::keyClicks(window->m_pSubTitleEdit, QStringLiteral("Kai"));
        QTest::mouseClick(window->m_pAcceptButton, Qt::LeftButton);
    });
    r = window->Show();
    EXPECT_FALSE(r.bInvalid);
    EXPECT_FALSE(r.sData.bCrop);
    EXPECT_EQ(r.sData.strText, QStringLiteral("Kai"));

    // A controlled close is no answer.
    QTimer::singleShot(0, window.get(), [this] { window->CloseControlled(); });
    EXPECT_TRUE(window->Show().bInvalid);
}

TEST_F(CropWindowTest, WithoutAResultNothingRendersButTheControlsFollow)
{
    host.m_bPresent = false;
    Open(CCropWindow::eMODE_SERIES);
    EXPECT_EQ(window->m_iRenderCount, 0);
    EXPECT_TRUE(Label()->pixmap().isNull());
    EXPECT_FALSE(window->m_pAspectCombo->isEnabled()) << "no frame, no aspect";
    QTest::mouseClick(window->m_pHelperButtons[2], Qt::LeftButton);
    EXPECT_EQ(window->GetCropData().fHelperRatio, 0.33333334f);
    Grab(window.get(), QStringLiteral("crop_window_no_result"));
}
