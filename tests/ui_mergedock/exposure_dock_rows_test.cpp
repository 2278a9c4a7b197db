// The exposure dock's rows on a shown dock: what a bracket of five shows, the master row, expanding
// a row by its thumbnails, switching images on and off, the row's buttons, and the thumbnail label on
// its own.
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

#include "exposure_dock_support.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

#include "lib/sample_writer.h"

namespace
{
using Call = RecordingHost::SCall;

// Shown controls of a row, in a fixed order: master button, caption, synthetic box, delete button,
// image, weight map, weight slider, exposure-value slider, placeholder.
std::vector<bool> Shown(HDRExposureGroupBox* row)
{
    // isVisible() is false for a control whose row or dock is not shown, so these lists mean
    // something only after the dock has been shown. Tests compare the whole vector, so a new
    // control added here changes every expected list.
    return {row->m_pMasterButton->isVisible(),      row->m_pMasterLabel->isVisible(),
            row->m_pSyntheticCheckBox->isVisible(), row->m_pDeleteButton->isVisible(),
            row->m_pImageLabel->isVisible(),        row->m_pWeightmapLabel->isVisible(),
            row->m_pWeightSlider->isVisible(),      row->m_pExposureValueSlider->isVisible(),
            row->m_pPlaceholder->isVisible()};
}

// Each case builds a fresh label, so no mark or flag carries over, and gives it one real mouse
// click. The test compares the number of clicked() emissions, the state during the emission and
// the state after it.
TEST(ExposureLabel, ClicksReportFirstThenToggleByTheirFlags)
{
    ManualClock clock;
    struct Case
    {
        const char* name;
        bool keep, ignore, checkable, start;
        int clicks;   // clicked() emissions for one press
        bool checked; // state afterwards
    };
    // The "marked" case starts true: receivers still see true, then the mark goes to false. With
    // keep-checked the same click leaves it true. Ignoring clicks suppresses the signal as well as
    // the change, while a label that is not checkable still reports the click but keeps its state.
    const Case cases[] = {
        {"unmarked", false, false, true, false, 1, true},
        {"marked", false, false, true, true, 1, false},
        {"marked, keep-checked", true, false, true, true, 1, true},
        {"unmarked, keep-checked", true, false, true, false, 1, true},
        {"ignore-clicks", false, true, true, false, 0, false},
        {"not checkable", false, false, false, false, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HDRExposureLabel label;
        EXPECT_EQ(label.size(), QSize(104, 60));
        EXPECT_TRUE(label.styleSheet().isEmpty());
        label.SetChecked(c.start);
        label.m_bKeepChecked = c.keep;
        label.m_bIgnoreClicks = c.ignore;
        label.m_bCheckable = c.checkable;
        label.show();
        QVector<bool> seen; // the state the receivers see
        // The connection is direct within one thread, so the lambda runs inside the emission and
        // reads the mark as it is at that moment, not after the click has been handled.
        QObject::connect(&label, &HDRExposureLabel::clicked, [&] { seen << label.m_bChecked; });
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(seen.size(), c.clicks);
        // With ignored clicks nothing is recorded, and first() must not be called on an empty
        // vector.
        if (!seen.isEmpty())
        {
            // Seeing the start state here proves that the signal goes out before the toggle.
            // Receivers that clear all marks in response depend on that order.
            EXPECT_EQ(seen.first(), c.start);
        }
        EXPECT_EQ(label.m_bChecked, c.checked);
    }
}

TEST(ExposureLabel, StyleShowsTheMarkWithResolvedCodes)
{
    HDRExposureLabel label;
    label.SetChecked(true);
    const QString marked = label.styleSheet();
    EXPECT_TRUE(marked.contains(QLatin1String("border-width: 4px"))) << marked.toStdString();
    // Assigning the plain field does not restyle anything, so UpdateStyle() has to follow. The
    // marked frame is drawn two pixels wider than the field: 5 gives 7px.
    label.m_iBorderWidth = 5;
    label.UpdateStyle(true);
    EXPECT_TRUE(label.styleSheet().contains(QLatin1String("border-width: 7px")));
    label.SetChecked(false);
    const QString plain = label.styleSheet();
    EXPECT_TRUE(plain.contains(QLatin1String("border-width: 1px"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QLatin1String("qlineargradient")));
    // The style text is built from codes that begin with STYLE_. One left in either sheet would
    // mean that a value was never filled in.
    for (const QString& sheet : {marked, plain})
        EXPECT_FALSE(sheet.contains(QLatin1String("STYLE_"))) << sheet.toStdString();
    label.SetFixedSize(80, 50);
    EXPECT_EQ(label.size(), QSize(80, 50));
}

using ExposureDockRows = ExposureDockTest;

// Walks the dock from filled to highlighted to emptied. It checks the shown rows against the
// series and the remaining rows for being hidden and unbound.
TEST_F(ExposureDockRows, BracketOfFiveShowsFiveRowsTitleAndHeight)
{
    // No series is loaded yet, so this is the plain title that must return once the dock is
    // emptied further down.
    EXPECT_EQ(dock->m_sTitle, QStringLiteral("Belichtungsreihe"));
    LoadSeries(5);
    // LoadSeries() has already updated the display once. Showing the same series again must not
    // add rows or change the title.
    dock->UpdateDisplay(m_series.get(), false);
    EXPECT_EQ(dock->m_iShownRows, 5);
    // The layout is applied when events are processed, and the geometry read below would be stale
    // without this.
    QCoreApplication::processEvents();
    // The list holds the weight presets and every shown row.
    const int bottom = Row(4)->geometry().bottom();
    EXPECT_GT(Row(0)->geometry().top(), dock->m_pPresetGroupBox->geometry().bottom());
    EXPECT_GE(dock->m_pContentWidget->height(), bottom);
    EXPECT_EQ(dock->m_sTitle, QStringLiteral("Belichtungsreihe mit 5 Bild(ern)"));
    EXPECT_EQ(dock->windowTitle(), dock->m_sTitle);
    // The highlight is put around the window title as it stands, so the image count has to survive
    // inside the marks.
    dock->SetHighlighted(true);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral(">> Belichtungsreihe mit 5 Bild(ern) <<"));
    QCoreApplication::processEvents();
    int hidden = 0;
    for (int i = 0; i < HDRExposureDockWidget::kRows; ++i)
    {
        SCOPED_TRACE(i);
        HDRExposureGroupBox* row = Row(i);
        EXPECT_EQ(row->width(), 282);
        if (i < 5)
        {
            EXPECT_TRUE(row->isVisible());
            EXPECT_EQ(row->m_pExposure, Exposure(i));
            EXPECT_TRUE(row->isCheckable());
            EXPECT_TRUE(row->isChecked());
            // The name and the exposure value against the master.
            const QString name = Exposure(i)->m_strFileName;
            const CExposure* master = m_series->m_pMaster;
            // The pictures are PNG files of differing grey, so the sign follows brightness: a
            // frame with a lower average luminance than the master starts its value with a minus.
            // Only the sign is checked here, not the amount.
            if (Exposure(i)->m_bMaster)
                EXPECT_EQ(row->title(), QStringLiteral("* ") + name + QStringLiteral("  (0 EV)"));
            else
                EXPECT_TRUE(row->title().startsWith(
                    name + (Exposure(i)->m_fAvgLuminance < master->m_fAvgLuminance ? QStringLiteral("  (-")
                                                                                     : QStringLiteral("  (+"))))
                    << row->title().toStdString();
            EXPECT_TRUE(row->title().endsWith(QStringLiteral(" EV)"))) << row->title().toStdString();
            const QSize picture = row->m_pImageLabel->pixmap().size();
            EXPECT_FALSE(row->m_pImageLabel->pixmap().isNull());
            EXPECT_FALSE(row->m_pWeightmapLabel->pixmap().isNull());
            // The picture is scaled to fit the label's 104 x 60 area. One side may be smaller
            // because the pictures are square.
            EXPECT_TRUE(picture.width() <= 104 && picture.height() <= 60)
                << picture.width() << "x" << picture.height();
            // The slider's integer is the weight times 101 with the fraction cut off: a weight of
            // 0.5 gives 50.5 and therefore 50.
            EXPECT_EQ(row->m_pWeightSlider->GetValueInt(),
                      static_cast<int>(101.0f * Exposure(i)->m_fGlobalWeight));
            // Not expanded: the thumbnails and the weight slider only.
            EXPECT_EQ(Shown(row),
                      std::vector<bool>({false, false, false, false, true, true, true, false, false}));
        }
        else
        {
            // isHidden() tells whether the row itself was hidden, whatever the state of its
            // parents, which is what has to hold for a row without an exposure.
            hidden += row->isHidden() ? 1 : 0;
            EXPECT_EQ(row->m_pExposure, nullptr);
        }
    }
    // Together with the five shown rows this makes 33, so the dock keeps all its rows built and
    // only hides those it does not need.
    EXPECT_EQ(hidden, 28);

    // An empty series: every row goes, the plain title comes back, the shown-row count stays.
    std::unique_ptr<CExposureSeries> empty = std::make_unique<CExposureSeries>();
    // An empty series and no series at all must look the same. The cast gives both list elements
    // one pointer type, without which the loop's list could not be deduced.
    for (CExposureSeries* s : {empty.get(), static_cast<CExposureSeries*>(nullptr)})
    {
        // Fills the rows again before each pass, so that the second pass also starts from bound
        // rows and does not merely find them cleared by the first.
        dock->UpdateDisplay(m_series.get(), false);
        dock->UpdateDisplay(s, false);
        EXPECT_EQ(dock->m_sTitle, QStringLiteral("Belichtungsreihe"));
        EXPECT_EQ(dock->m_iShownRows, 5);
        for (HDRExposureGroupBox* row : dock->m_pExposureGroupBoxes)
        {
            EXPECT_TRUE(row->isHidden());
            EXPECT_EQ(row->m_pExposure, nullptr);
            EXPECT_TRUE(row->m_pImageLabel->pixmap().isNull());
        }
    }
    // The last pass handed the dock a null series, so the empty one is released only after the
    // dock has been given something else.
    empty.reset();
    EXPECT_TRUE(m_host->Take().isEmpty());
}

// Follows one selection through the dock: a first click opens a row, a click in another row moves
// both the mark and the expansion there, and a repeated click takes both away.
TEST_F(ExposureDockRows, ThumbnailClicksExpandOneRowAndMarkOneThumbnail)
{
    LoadSeries(5);
    const int master = static_cast<int>(m_series->m_vecExposures.indexOf(m_series->m_pMaster));
    // indexOf() gives -1 when the series has no master or the master is not in its list, and Row()
    // would then be indexed out of range.
    ASSERT_GE(master, 0);
    // Any row but the master's will do: row 1 if the master is first, otherwise row 0.
    const int other = master == 0 ? 1 : 0;
    HDRExposureGroupBox* m = Row(master);
    HDRExposureGroupBox* o = Row(other);

    // The master row: square dotted frame of width 2, "* " title; expanded with the bold caption and
    // neither synthetic box nor delete button.
    EXPECT_TRUE(m->styleSheet().contains(
        QLatin1String("border-radius: 0px; border-style: dotted; border-width: 2px")))
        << m->styleSheet().toStdString();
    EXPECT_TRUE(o->styleSheet().contains(QLatin1String("border-width: 0px")));
    QTest::mouseClick(m->m_pImageLabel, Qt::LeftButton);
    // The order matters: the clear request runs back into the dock and closes every row, so it has
    // to come before the display request. The other way round it would wipe the new selection. Its
    // entry carries no exposure, hence the null pointer and zeros.
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"ClearAllSelectedExposureDockStates", nullptr, 0, 0},
                                             {"displayExposureColour", Exposure(master), 0,
                                              Exposure(master)->m_fGlobalWeight}}));
    EXPECT_TRUE(m->m_bExtended);
    EXPECT_EQ(Shown(m), std::vector<bool>({true, true, false, false, true, true, true, true, false}));
    EXPECT_TRUE(m->m_pMasterLabel->styleSheet().contains(QLatin1String("font-weight: bold")));
    EXPECT_EQ(m->m_pMasterLabel->text(), QStringLiteral("Master"));
    // The recording host refreshes the rows during the display request, so the mark must survive
    // that refresh too.
    EXPECT_TRUE(m->m_pImageLabel->m_bChecked);

    // Another row's weight map: that row expands with synthetic box and delete button, the master row
    // closes, and only the new thumbnail is marked.
    QTest::mouseClick(o->m_pWeightmapLabel, Qt::LeftButton);
    EXPECT_EQ(m_host->Take().last().sName, QStringLiteral("displayExposureWeightmap"));
    EXPECT_FALSE(m->m_bExtended);
    EXPECT_EQ(Shown(m), std::vector<bool>({false, false, false, false, true, true, true, false, false}));
    EXPECT_EQ(Shown(o), std::vector<bool>({true, false, true, true, true, true, true, true, false}));
    int marked = 0;
    // Counts both thumbnails of all rows, hidden ones included, so a mark left behind in the
    // master row would give 2.
    for (HDRExposureGroupBox* row : dock->m_pExposureGroupBoxes)
        marked += (row->m_pImageLabel->m_bChecked ? 1 : 0) + (row->m_pWeightmapLabel->m_bChecked ? 1 : 0);
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(o->m_pWeightmapLabel->m_bChecked);

    // The marked thumbnail again: the host is asked once more (it shows the result), nothing stays
    // marked and the row closes.
    QTest::mouseClick(o->m_pWeightmapLabel, Qt::LeftButton);
    // The label reports the click while it is still marked, so the dock can tell a repeated click
    // from a new one and clear the selection after passing the request on.
    EXPECT_EQ(m_host->Take().last(),
              (Call{"displayExposureWeightmap", Exposure(other), 0, Exposure(other)->m_fGlobalWeight}));
    EXPECT_FALSE(o->m_pWeightmapLabel->m_bChecked);
    EXPECT_FALSE(o->m_bExtended);
    EXPECT_EQ(Shown(o), std::vector<bool>({false, false, false, false, true, true, true, false, false}));
}

// Exposures 0 and 1 stay active at first. Switching off 1 leaves 0 as the last one, which the dock
// must then refuse to switch off.
TEST_F(ExposureDockRows, TheLastActiveImageStaysOnAndAnotherSwitchesOffWithItsEdits)
{
    LoadSeries(5);
    for (int i = 2; i < 5; ++i)
        Exposure(i)->m_bActive = false;
    // The flags were changed directly in the series, past the host, so the rows learn of it only
    // through this update.
    dock->UpdateDisplay(m_series.get(), false);
    EXPECT_FALSE(Row(2)->isChecked());
    EXPECT_FALSE(Row(2)->m_pWeightSlider->isEnabled());

    // One of two: the host hears of it and the row's edits are off.
    ClickCheckBox(Row(1));
    // The value 0 stands for off. The host stores the flag and rebinds the rows, and the checks
    // below see the state after that round trip.
    EXPECT_EQ(m_host->Take(),
              QVector<Call>({{"activateExposure", Exposure(1), 0, Exposure(1)->m_fGlobalWeight}}));
    EXPECT_FALSE(Exposure(1)->m_bActive);
    EXPECT_FALSE(Row(1)->isChecked());
    // The controls have different pointer types, so the list's element type is spelled out as
    // their common base.
    for (QWidget* edit : std::initializer_list<QWidget*>{Row(1)->m_pDeleteButton, Row(1)->m_pWeightSlider,
                                                         Row(1)->m_pExposureValueSlider})
        EXPECT_FALSE(edit->isEnabled());

    // The only one left: it stays checked and nothing is sent.
    ClickCheckBox(Row(0));
    // The refusal must leave three things in agreement: the check box, the exposure's flag and the
    // enabled slider.
    EXPECT_TRUE(Row(0)->isChecked());
    EXPECT_TRUE(Exposure(0)->m_bActive);
    EXPECT_TRUE(Row(0)->m_pWeightSlider->isEnabled());
    EXPECT_TRUE(m_host->Take().isEmpty());

    // Back on.
    ClickCheckBox(Row(1));
    // An unchecked group box disables its children but not its own check box, which is why the row
    // can still be clicked back on.
    EXPECT_EQ(m_host->Take(),
              QVector<Call>({{"activateExposure", Exposure(1), 1, Exposure(1)->m_fGlobalWeight}}));
    EXPECT_TRUE(Row(1)->m_pWeightSlider->isEnabled());
}

// Uses each control of one expanded row in turn. The recording host only notes the synthetic and
// delete requests, so the target stays in the series and can become the master at the end.
TEST_F(ExposureDockRows, ButtonsAndSlidersOfAnExpandedRowReachTheHost)
{
    LoadSeries(3);
    // Selects the preset without computing weights. The new weights must therefore come from the
    // master button further down, not from this call.
    dock->ResetPresetToIndex(5);
    CExposure* target = nullptr;
    int index = 0;
    // Takes the first row that is not the master's, because the master row offers neither
    // synthetic box nor delete button when expanded.
    for (; index < 3; ++index)
        if (!Exposure(index)->m_bMaster)
            break;
    target = Exposure(index);
    HDRExposureGroupBox* row = Row(index);
    // The click expands the row so that its buttons can be hit. The requests it causes are dropped
    // to keep the following comparisons exact.
    QTest::mouseClick(row->m_pImageLabel, Qt::LeftButton);
    m_host->Take();

    QTest::mouseClick(row->m_pSyntheticCheckBox, Qt::LeftButton);
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"syntheticExposure", target, 0, target->m_fGlobalWeight}}));

    // The slider position is shifted by 100 and divided by 200 before it is sent: 50 becomes 150 /
    // 200 = 0.75.
    ClickSliderTo(row->m_pExposureValueSlider, 50);
    const QVector<Call> ev = m_host->Take();
    ASSERT_EQ(ev.size(), 1);
    EXPECT_EQ(ev[0].sName, QStringLiteral("synExposureValueChanged"));
    EXPECT_FLOAT_EQ(ev[0].fValue, 150.0f / 200.0f);

    // Deleting clears the selection first, so no row stays expanded for an exposure that is about
    // to go.
    QTest::mouseClick(row->m_pDeleteButton, Qt::LeftButton);
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"ClearAllSelectedExposureDockStates", nullptr, 0, 0},
                                             {"deleteExposure", target, 0, target->m_fGlobalWeight}}));
    EXPECT_FALSE(row->m_bExtended);

    // The master button: the series takes the new master, the weights follow the chosen preset
    // (master dominant) and the host merges again.
    QTest::mouseClick(row->m_pImageLabel, Qt::LeftButton);
    m_host->Take();
    dock->UpdateDisplay(m_series.get(), false);
    QTest::mouseClick(row->m_pMasterButton, Qt::LeftButton);
    // One request covers the whole change. Unlike choosing a preset in the box, this path sends no
    // globalWeightChanged for the first exposure.
    EXPECT_EQ(m_host->Take(), QVector<Call>({{"UpdateHDRForced", nullptr, 1, 0}}));
    EXPECT_EQ(m_series->m_pMaster, target);
    // With three images the new master gets 1 and the others 1 / (3 - 1) = 0.5 each. Four images
    // would give the others a third.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Exposure(i)->m_fGlobalWeight, i == index ? 1.0f : 0.5f);
    EXPECT_EQ(row->title(), QStringLiteral("* ") + target->m_strFileName + QStringLiteral("  (0 EV)"));
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 5);
}

// Calls the static title function on hand-made exposures without a dock, covering exposure times,
// missing data, the master itself, a synthetic image and a missing master.
TEST(ExposureRowTitle, NamesTheImageAndItsExposureValueAgainstTheMaster)
{
    CExposure master, other, synthetic, bare;
    master.m_strFileName = QStringLiteral("m.jpg");
    master.m_bMaster = true;
    master.m_fExposureTime = 1.0f / 100.0f;
    master.m_fAvgLuminance = 0.4f;
    other.m_strFileName = QStringLiteral("o.jpg");
    synthetic.m_bSynthetic = true;
    synthetic.m_fAvgLuminance = 0.2f;
    bare.m_strFileName = QStringLiteral("b.jpg");
    // With both times known the value is the base-2 logarithm of their ratio. Against the master's
    // 1/100 s, 1/25 s is four times as long and gives +2.0, and 1/400 s gives -2.0. 1/101 s gives
    // about -0.014, which is shown as a bare 0 without sign or decimals.
    const struct
    {
        float time, luminance;
        const char* title;
    } cases[] = {
        {1.0f / 25.0f, 0.9f, "o.jpg  (+2.0 EV)"}, // exposure times win over brightness
        {1.0f / 400.0f, 0.9f, "o.jpg  (-2.0 EV)"},
        {1.0f / 101.0f, 0.0f, "o.jpg  (0 EV)"}, // rounds to nothing
        // No time and no pixels: an average brightness alone tells no exposure value.
        {0.0f, 0.8f, "o.jpg"},
        {0.0f, 0.0f, "o.jpg"},
    };
    for (const auto& c : cases)
    {
        // The same object serves every case, so both fields are written each time and nothing is
        // left over from the case before.
        other.m_fExposureTime = c.time;
        other.m_fAvgLuminance = c.luminance;
        EXPECT_EQ(HDRExposureGroupBox::Title(&other, &master), QString::fromUtf8(c.title)) << c.title;
    }
    EXPECT_EQ(HDRExposureGroupBox::Title(&master, &master), QStringLiteral("* m.jpg  (0 EV)"));
    EXPECT_EQ(HDRExposureGroupBox::Title(&synthetic, &master), QStringLiteral("Synthetisch"));
    // Without a master there is nothing to compare with, so the name stands alone.
    EXPECT_EQ(HDRExposureGroupBox::Title(&bare, nullptr), QStringLiteral("b.jpg"));
}

// Frames without exposure times: each labelled along the bracket's order of brightness against the
// master, whatever the order of the files; without the bracket, against the master alone.
TEST(ExposureRowTitle, FramesWithoutTimesAreLabelledAlongTheBracket)
{
    const unsigned w = 400, h = 30;
    const auto frame = [w, h](CExposure& e, const char* name, int ev)
    {
        e.m_strFileName = QString::fromLatin1(name);
        e.m_uiPreviewWidth = w;
        e.m_uiPreviewHeight = h;
        // Three 16-bit channels per pixel, stored row after row without padding: 400 * 30 * 3
        // values.
        e.m_pusPreviewBuffer = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * w * h * 3));
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                // Linear light over three decades, exposed by 2^ev, through the sRGB curve.
                const double l = std::min(1.0, std::pow(10.0, -3.0 + 3.0 * x / (w - 1)) * std::ldexp(0.5, ev));
                // At ev 0 the light runs from 0.0005 to 0.5, so both the straight and the curved
                // part of the formula are used. At ev 2 it would reach 2.0, and the cap at 1 clips
                // about the last tenth of the columns. The cap also keeps the result within 65535,
                // the largest value the buffer can hold.
                const double v = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
                for (unsigned c = 0; c < 3; ++c)
                    e.m_pusPreviewBuffer[(y * w + x) * 3 + c] = static_cast<unsigned short>(std::lround(v * 65535.0));
            }
    };
    CExposure bright, dark, master;
    frame(bright, "b.png", 2);
    frame(dark, "d.png", -2);
    frame(master, "m.png", 0);
    master.m_bMaster = true;
    // The frames differ by factors of four in light, which is two stops on either side of the
    // master. The list is deliberately not sorted by brightness.
    const QVector<CExposure*> bracket = {&bright, &dark, &master};
    EXPECT_EQ(HDRExposureGroupBox::Title(&bright, &master, bracket), QStringLiteral("b.png  (+2.0 EV)"));
    EXPECT_EQ(HDRExposureGroupBox::Title(&dark, &master, bracket), QStringLiteral("d.png  (-2.0 EV)"));
    EXPECT_EQ(HDRExposureGroupBox::Title(&master, &master, bracket), QStringLiteral("* m.png  (0 EV)"));
    EXPECT_EQ(HDRExposureGroupBox::Title(&dark, &master), QStringLiteral("d.png  (-2.0 EV)"));
}

// SetExposure() with a null exposure has two meanings, chosen by its second argument: true is a
// refresh and leaves the row untouched, false unbinds and hides it.
TEST_F(ExposureDockRows, EmptyingARowClearsItButARefreshWithoutExposureDoesNothing)
{
    LoadSeries(3);
    HDRExposureGroupBox* row = Row(1);
    const QString title = row->title();
    row->SetExposure(nullptr, true);
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->title(), title);
    EXPECT_EQ(row->m_pExposure, Exposure(1));
    EXPECT_TRUE(row->isChecked());
    EXPECT_FALSE(row->m_pImageLabel->pixmap().isNull());
    EXPECT_FALSE(row->m_pWeightmapLabel->pixmap().isNull());

    // A refresh redraws the pictures of the bound rows only.
    row->m_pImageLabel->clear();
    dock->UpdateDisplay(m_series.get(), true);
    EXPECT_FALSE(row->m_pImageLabel->pixmap().isNull());
    EXPECT_TRUE(Row(3)->m_pImageLabel->pixmap().isNull());

    // Everything the row showed has to go, including the title and the check box, because a row is
    // reused when a later series needs it.
    row->SetExposure(nullptr, false);
    EXPECT_TRUE(row->isHidden());
    EXPECT_EQ(row->m_pExposure, nullptr);
    EXPECT_TRUE(row->title().isEmpty());
    EXPECT_FALSE(row->isCheckable());
    EXPECT_FALSE(row->isEnabled());
    EXPECT_TRUE(row->m_pImageLabel->pixmap().isNull());
    EXPECT_TRUE(row->m_pWeightmapLabel->pixmap().isNull());
    EXPECT_TRUE(row->m_pMasterButton->isHidden());
    EXPECT_TRUE(row->styleSheet().contains(QLatin1String("border-width: 0px")));
    EXPECT_TRUE(m_host->Take().isEmpty());
}
} // namespace

namespace
{
// The exposure value a row's title shows, NaN when it shows none.
double TitleEv(const QString& title)
{
    // Anchored to the end of the title, so brackets or digits in a file name are not taken for the
    // value. Sign and decimal are optional because the master shows a plain "(0 EV)".
    static const QRegularExpression ev(QStringLiteral("\\(([-+]?[0-9]+(?:[.,][0-9])?) EV\\)$"));
    const QRegularExpressionMatch m = ev.match(title);
    // NaN fails every EXPECT_NEAR, so a row that shows no value cannot pass as zero.
    if (!m.hasMatch())
        return std::nan("");
    return m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}
} // namespace

// PNG brackets of known spacing under camera-like curves, without exposure times: every row shows its
// frame's exposure against the master within 0.3 EV (a 2-stop spacing within 0.5), however much of the
// bright frames is clipped.
TEST_F(ExposureDockRows, BracketsWithoutExposureTimesShowTheirSpacing)
{
    struct SCase
    {
        const char* pName;
        bool bSeven;
        SampleWriter::SSettings::EResponse eResponse;
        double fTolerance;
    };
    const SCase cases[] = {
        {"three frames two stops apart, sRGB curve", false, SampleWriter::SSettings::EResponse::Srgb, 0.3},
        {"seven frames one stop apart, sRGB curve", true, SampleWriter::SSettings::EResponse::Srgb, 0.3},
        {"three frames two stops apart, filmic curve", false, SampleWriter::SSettings::EResponse::Filmic, 0.5},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SampleWriter::SSettings s;
        s.iWidth = 480;
        s.iHeight = 320;
        s.bPng = true;
        s.bSeven = c.bSeven;
        s.eResponse = c.eResponse;
        // Each case writes to a folder named after itself, which keeps the frames of one bracket
        // out of the next.
        s.strFolder = m_dir.filePath(QString::fromLatin1(c.pName).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVector<SampleWriter::SWritten> written;
        QString error;
        ASSERT_TRUE(SampleWriter::Write(s, &written, &error)) << error.toStdString();
        QVector<SExposure> entries;
        // Maps file names to their known exposure steps, so the comparison below does not depend
        // on the order in which the series holds its frames.
        QMap<QString, int> evs;
        for (const SampleWriter::SWritten& w : written)
        {
            SExposure e;
            e.strFilePath = w.strPath;
            entries << e;
            evs[QFileInfo(w.strPath).fileName()] = w.iEv;
        }
        // The document must let go of the previous case's series first, because the assignment
        // below destroys it.
        Present(nullptr);
        m_series = std::make_unique<CExposureSeries>();
        m_series->m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
        ::testing::internal::CaptureStdout();
        // Standard output is captured around the loader so that its messages do not mix with the
        // test's report.
        m_series->AddSeries(entries);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(m_series->m_vecExposures.size(), entries.size());
        Present(m_series.get());
        m_host->m_pSeries = m_series.get();
        dock->UpdateDisplay(m_series.get(), false);
        QCoreApplication::processEvents();
        const CExposure* master = m_series->m_pMaster;
        ASSERT_NE(master, nullptr);
        // A zero time confirms that the shown values were derived from the pictures and not from
        // stored exposure times.
        EXPECT_EQ(master->m_fExposureTime, 0.0f);
        QStringList shown;
        for (int i = 0; i < entries.size(); ++i)
        {
            const CExposure* e = Exposure(i);
            // Only the distance to the master counts: a frame written at +2 with the master at -1
            // would have to show 3.
            const double expected = evs.value(e->m_strFileName) - evs.value(master->m_strFileName);
            const double ev = TitleEv(Row(i)->title());
            shown << Row(i)->title();
            EXPECT_NEAR(ev, expected, c.fTolerance) << Row(i)->title().toStdString();
        }
        // Takes the dock's content without its frame, or the dock itself if it has no content
        // widget.
        QWidget* grabbed = dock->widget() ? dock->widget() : dock;
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_mergedock-grabs");
        QDir().mkpath(folder);
        // The picture goes beside the test program rather than into the temporary folder, so it is
        // still there after the run. The name parts give each case its own file, and a failed save
        // prints all row titles.
        EXPECT_TRUE(grabbed->grab().save(folder + QStringLiteral("/exposure-values-") +
                                         QLatin1String(c.bSeven ? "seven" : "three") +
                                         QLatin1String(c.eResponse == SampleWriter::SSettings::EResponse::Filmic
                                                           ? "-filmic"
                                                           : "") +
                                         QStringLiteral(".png")))
            << shown.join(QLatin1Char('\n')).toStdString();
    }
}
