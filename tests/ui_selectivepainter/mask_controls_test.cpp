// The mask panel: which type buttons it shows and which type it starts on, the order of the sub-type
// list, what choosing a type or a row sends, which controls an inactive, active or filled mask
// enables, removal with and without the safety question, the edit actions and their update flags,
// the row markers and the sub-type names. The panel runs on the selective painter's window (its masks
// and painter) but stands as a window of its own, driven by real clicks and keys.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "settings/CAppOptions.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "services/CDialogAnswerer.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/CShortcutHelper.h"
#include "window_grab_support.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/controls/CSePa_TypeControl.h"
#include "windows/selectivepainter/masks/ISePa_MaskFileHost.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

namespace mask_controls_test
{
using D = CSePa_MaskDescription;
using Panel = CSePa_MaskControls;

const QString kGrabFolder = QStringLiteral("selectivepainter_grabs");

// Counts through the enum from eORIGINAL_BLEND to eCONTRAST_NEG, both ends included, so it relies
// on those values being consecutive. The result is in enum order, which is not the order the panel
// lists them in.
std::vector<D::ESubType> AllStandard()
{
    std::vector<D::ESubType> list;
    for (int i = D::eORIGINAL_BLEND; i <= D::eCONTRAST_NEG; ++i)
        list.push_back(static_cast<D::ESubType>(i));
    return list;
}
// Gives count neighbouring sub-types beginning at first: KindRun(D::eCOMPOSITE_1, 4) yields
// eCOMPOSITE_1 to eCOMPOSITE_4. The caller must keep the run inside one kind, since nothing here
// checks where it ends.
std::vector<D::ESubType> KindRun(int first, int count)
{
    std::vector<D::ESubType> list;
    for (int i = 0; i < count; ++i)
        list.push_back(static_cast<D::ESubType>(first + i));
    return list;
}

// A mask file dialog and loader of the test's own: the next load fills the mask with a value or fails.
class CFakeMaskFiles : public ISePa_MaskFileHost
{
public:
    // Answers at once with a fixed path. The file need not exist, because the loader below ignores
    // the path it is given.
    QString ImageFileDialog() override { return m_sPath; }
    // 0 means success and fills all width * height values; any other result leaves the buffer
    // untouched, so a test can tell a failed load from one that wrote data. The cast comes before
    // the multiplication so that the size is worked out in size_t.
    int LoadImageToGrey16Buffer(const QString&, int width, int height, unsigned short* buffer) override
    {
        if (m_iResult == 0)
            std::fill(buffer, buffer + static_cast<size_t>(width) * height, m_uiValue);
        return m_iResult;
    }
    // Writes no file; the count is all a test needs to see that the save action arrived here.
    void SaveGrey16BufferToImage(int, int, unsigned short*) override { ++m_iSaves; }

    QString m_sPath = QStringLiteral("/nowhere/mask.png");
    int m_iResult = 0;
    // Differs from both 0 (empty) and 65535 (inverted empty), so a loaded mask cannot be mistaken
    // for the outcome of another edit action.
    unsigned short m_uiValue = 40000;
    int m_iSaves = 0;
};

// Dark left half, bright right half, 16-bit RGB.
std::vector<unsigned short> EdgePicture(int w, int h)
{
    // Three values per pixel, row by row without padding; SourceSum() and ResultSum() count on
    // that same layout of w * h * 3 values.
    std::vector<unsigned short> rgb(static_cast<size_t>(w) * h * 3);
    // The value depends on x alone. With w = 64 the columns 0 to 31 are dark and 32 to 63 bright,
    // so in the first row the bright part begins at index 32 * 3 = 96.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = x < w / 2 ? 9000 : 30000;
    return rgb;
}

// Nothing is built in SetUp: a test calls Build() with the sub-types it wants, attaches its signal
// spies if the first selection matters, and then calls Show(). The accessors at the end
// dereference the window, so they may be used only between Build() and TearDown().
class SePaMaskControls : public ::testing::Test
{
protected:
    // Also called by hand at the end of each round in the tests that build several panels, and
    // then once more by the framework. That works because resetting an empty pointer does nothing.
    // The panel goes before the window whose masks its connections and accessors use, and the box
    // answerer is dropped because it may refer to a test's local variables.
    void TearDown() override
    {
        m_pPanel.reset();
        m_pWindow.reset();
        m_pOptions.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        D::sRestoreSubTypeLists();
    }

    // The window on the test's picture and the panel on the window, standing alone (the window stays
    // hidden). The panel's choices select masks and its update requests refresh it, as in the window.
    void Build(const std::vector<D::ESubType>& standard = AllStandard(),
               const std::vector<D::ESubType>& composite = KindRun(D::eCOMPOSITE_1, 4),
               const std::vector<D::ESubType>& texture = KindRun(D::eTEXTURE_1, 16))
    {
        // The sub-type lists are static, not part of a window, so they are installed before the
        // window and panel are constructed. TearDown() restores them, or one test's choice would
        // reach the next.
        D::sInstallSubTypeLists(standard, composite, texture);
        m_Picture = EdgePicture(kW, kH);
        m_pWindow = std::make_unique<CSelectivePainter>(nullptr);
        // The metric points into m_Picture's storage. The vector is therefore a member that
        // outlives the window, and it must not be resized while the window exists.
        const Helper::SImageMetric picture(m_Picture.data(), Helper::CSize(kW, kH));
        m_pWindow->HandInImages(picture, picture);
        // A fatal assertion leaves only the function it stands in and needs that function to
        // return void, which is why Build(), Show() and Click() all do.
        ASSERT_TRUE(m_pWindow->Init());
        Masks()->SetMaskFileHost(&m_Files);
        m_pPanel = std::make_unique<Panel>(m_pWindow.get());
        // As a child of the hidden window the panel could never become visible, and Click()
        // demands visible buttons. Without a parent it is a top-level window, and m_pPanel is its
        // only owner.
        m_pPanel->setParent(nullptr);
        m_pPanel->resize(250, 640);
        QObject::connect(m_pPanel.get(), &Panel::SigSelected, Masks(), &CSePa_MaskContainer::OnSelectMask);
        // The flags are stored before the refresh, so m_Flags keeps the requests in the order they
        // were sent. The panel doesn't refresh itself through this signal; without the Update()
        // call here the button states would lag behind the edits.
        QObject::connect(m_pPanel.get(), &Panel::SigUpdate, m_pPanel.get(),
                         [this](quint32 flags)
                         {
                             m_Flags.push_back(flags);
                             m_pPanel->Update();
                         });
        // The panel is the context object of this connection, so Qt drops it when the panel is
        // destroyed, and the masks, which live longer, cannot call into a panel that is gone.
        QObject::connect(Masks(), &CSePa_MaskContainer::SigUpdate, m_pPanel.get(), [this] { m_pPanel->Update(); });
    }

    // Showing is what makes the panel choose its starting type and first row. A spy that should
    // see that selection must exist before this call; one that should ignore it must be made
    // afterwards.
    void Show()
    {
        m_pPanel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get()));
        QCoreApplication::processEvents();
    }

    // Only visibility is checked. Qt discards mouse clicks on a disabled widget, so a step that
    // expects an effect also needs its button enabled; slots of disabled buttons are called
    // directly instead.
    void Click(QAbstractButton* button)
    {
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // The sub-type indexes the list holds, top to bottom.
    std::vector<int> Rows() const
    {
        // Reads the number stored in each item's data, which is not the row number: in the full
        // standard list row 3 holds 5, the hue shift.
        std::vector<int> rows;
        for (int i = 0; i < P()->SubTypeSelector()->count(); ++i)
            rows.push_back(static_cast<int>(P()->SubTypeSelector()->itemData(i).toUInt()));
        return rows;
    }

    // Whether the row's marker is the green square (else it must be the empty one).
    bool RowIsGreen(int row) const
    {
        // The centre of a 5 by 5 marker is enough to tell the two apart. A centre that is neither
        // pure green nor fully transparent fails the test here, and the function then still
        // returns false.
        const QImage marker = P()->SubTypeSelector()->itemIcon(row).pixmap(5, 5).toImage();
        const QRgb centre = marker.pixel(2, 2);
        EXPECT_TRUE(centre == qRgba(0, 255, 0, 255) || qAlpha(centre) == 0) << std::hex << centre;
        return centre == qRgba(0, 255, 0, 255);
    }

    // The painter's result summed over the picture.
    double ResultSum() const
    {
        // Sums 64 * 48 * 3 = 9216 values. One number is enough to tell whether the masks left the
        // picture alone, brightened it or did so less strongly than before.
        const Helper::SImageMetric r = Painter()->GetDestImage();
        double sum = 0.0;
        for (size_t i = 0; i < static_cast<size_t>(kW) * kH * 3; ++i)
            sum += r.buffer[i];
        return sum;
    }
    double SourceSum() const
    {
        // Half of the 9216 values are 9000 and half 30000, which gives 179,712,000. Whole numbers
        // of this size are exact in a double, so an untouched result can be compared for equality.
        double sum = 0.0;
        for (unsigned short v : m_Picture)
            sum += v;
        return sum;
    }

    Panel* P() const { return m_pPanel.get(); }
    CSePa_MaskContainer* Masks() const { return m_pWindow->m_pMaskContainer; }
    CSePa_Painter* Painter() const { return m_pWindow->m_pPainter; }
    // Looks the parameters up afresh on each call, so it follows the selection; a pointer kept
    // from it belongs to the mask selected at that moment.
    SSePa_MaskParam* Selected() const { return Masks()->GetSelectedMaskParam(); }

    static constexpr int kW = 64;
    static constexpr int kH = 48;
    window_grab_support::CProgramIcons m_Icons;
    std::vector<unsigned short> m_Picture;
    // Members are destroyed in reverse order, so the window goes before the file host and the
    // picture it was given, even if TearDown() had not released it first.
    CFakeMaskFiles m_Files;
    std::unique_ptr<CSelectivePainter> m_pWindow;
    std::unique_ptr<Panel> m_pPanel;
    std::unique_ptr<HDROptionsWindow> m_pOptions;
    // Collects the flags of each SigUpdate since the fixture began. Tests that count requests
    // clear it first; the others look only at the last entry.
    std::vector<quint32> m_Flags;
};

// ---- types and the sub-type list -----------------------------------------------------------------------

TEST_F(SePaMaskControls, TypeButtonsAndTheStartingTypeFollowTheEnabledKinds)
{
    // One set of enabled sub-types and what the panel should make of it: visible holds the three
    // type buttons by type index, iInitial the starting type, uiTypes the number of types with at
    // least one sub-type, and first the mask selected on showing.
    struct SCase
    {
        const char* pName;
        std::vector<D::ESubType> standard, composite, texture;
        bool visible[3];
        int iInitial;
        quint32 uiTypes;
        D first;
    };
    // With a single type there is nothing to choose, so no button shows, although uiTypes is 1.
    // The starting type is the lowest enabled index: 1 when only composite and texture exist. The
    // last case installs sharpen before blur yet expects blur first, because the standard rows
    // follow the panel's order and not that of the installed list.
    const SCase cases[] = {
        {"all three", AllStandard(), KindRun(D::eCOMPOSITE_1, 4), KindRun(D::eTEXTURE_1, 16), {true, true, true}, 0, 3,
         D(D::eSTANDARD, D::eORIGINAL_BLEND)},
        {"texture only", {}, {}, {D::eTEXTURE_3, D::eTEXTURE_9}, {false, false, false}, 2, 1,
         D(D::eTEXTURE, D::eTEXTURE_3)},
        {"composite and texture", {}, KindRun(D::eCOMPOSITE_1, 4), {D::eTEXTURE_1}, {false, true, true}, 1, 2,
         D(D::eCOMPOSITE, D::eCOMPOSITE_1)},
        {"standard only", {D::eSHARPEN, D::eBLUR}, {}, {}, {false, false, false}, 0, 1, D(D::eSTANDARD, D::eBLUR)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Build(c.standard, c.composite, c.texture);
        EXPECT_EQ(P()->NumTypes(), c.uiTypes);
        EXPECT_EQ(P()->InitialTypeIdx(), c.iInitial);
        // Attached before Show(), since the one selection expected below is sent while the panel
        // is being shown.
        QSignalSpy selected(P(), &Panel::SigSelected);
        Show();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(P()->TypeButton(i)->isVisible(), c.visible[i]) << i;
        EXPECT_EQ(P()->CurrentTypeIdx(), c.iInitial);
        EXPECT_TRUE(P()->TypeButton(c.iInitial)->isChecked());
        ASSERT_EQ(selected.count(), 1);
        EXPECT_EQ(selected.at(0).at(0).value<D>(), c.first);
        EXPECT_EQ(Masks()->GetSelectedMask(), c.first);

        // Another type or row chosen, then the panel shown again: the starting type and its first row.
        if (c.visible[2] && c.iInitial != 2)
            Click(P()->TypeButton(2));
        P()->SubTypeSelector()->setFocus();
        // Moves one row down where the list has one. In the composite and texture case the texture
        // list has a single row, so the key changes nothing there, but the type click before it
        // has already left the first mask.
        QTest::keyClick(P()->SubTypeSelector(), Qt::Key_Down);
        EXPECT_NE(Masks()->GetSelectedMask(), c.first);
        P()->hide();
        Show();
        EXPECT_EQ(P()->CurrentTypeIdx(), c.iInitial);
        EXPECT_TRUE(P()->TypeButton(c.iInitial)->isChecked());
        EXPECT_EQ(P()->SubTypeSelector()->currentIndex(), 0);
        EXPECT_EQ(Masks()->GetSelectedMask(), c.first);
        // Releases this round's panel and window before the next Build() installs other lists; the
        // framework's own call after the loop handles only what the last round left.
        TearDown();
    }
}

TEST_F(SePaMaskControls, WithoutAnyEnabledKindThePanelStaysEmpty)
{
    Build({}, {}, {});
    QSignalSpy selected(P(), &Panel::SigSelected);
    // Both spies exist before the panel is shown, so the zero counts below also cover the showing
    // itself, which otherwise sends a selection.
    QSignalSpy updates(P(), &Panel::SigUpdate);
    Show();
    EXPECT_EQ(P()->NumTypes(), 0u);
    EXPECT_EQ(P()->InitialTypeIdx(), -1);
    EXPECT_EQ(P()->CurrentTypeIdx(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(P()->TypeButton(i)->isVisible());
    EXPECT_EQ(P()->SubTypeSelector()->count(), 0);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(updates.count(), 0);
    // Nothing is selected: removal asks nothing and changes nothing.
    int boxes = 0;
    // Counts the box and returns without pressing a button. The count must stay 0, as OnRemove()
    // is called directly here, past any disabled button.
    CDialogAnswerer::SetBoxAnswerer([&boxes](QMessageBox*) { return ++boxes, 0; });
    P()->OnRemove();
    EXPECT_EQ(boxes, 0);
}

TEST_F(SePaMaskControls, TheListsHoldTheEnabledSubTypesInTheirOrder)
{
    // rows holds the numbers stored in the items from top to bottom; iMaxVisible is how many rows
    // the open list may show without scrolling.
    struct SCase
    {
        const char* pName;
        std::vector<D::ESubType> standard, composite, texture;
        int iType;
        std::vector<int> rows;
        int iMaxVisible;
    };
    // Hue shift (5) stands after exposure minus (2), and sharpen (6) comes last; disabled
    // sub-types are left out without a gap. Standard rows keep the sub-type's own index, while
    // texture rows are counted through: textures 2, 16 and 7 give 0, 1, 2. The visible row limit
    // depends on the type and not on the row count, so five standard rows still give 12 and three
    // textures 16.
    const SCase cases[] = {
        {"all standard", AllStandard(), {}, {}, 0, {0, 1, 2, 5, 3, 4, 7, 8, 9, 10, 11, 6}, 12},
        {"some standard, no gaps",
         {D::eSHARPEN, D::eEXPOSE_POS, D::eHUE_SHIFT, D::eORIGINAL_BLEND, D::eCONTRAST_NEG},
         {},
         {},
         0,
         {0, 1, 5, 11, 6},
         12},
        {"composite", {}, KindRun(D::eCOMPOSITE_1, 4), {}, 1, {0, 1, 2, 3}, 4},
        {"texture, some", {}, {}, {D::eTEXTURE_2, D::eTEXTURE_16, D::eTEXTURE_7}, 2, {0, 1, 2}, 16},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        Build(c.standard, c.composite, c.texture);
        Show();
        ASSERT_EQ(P()->CurrentTypeIdx(), c.iType);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(P()->SubTypeSelector()->maxVisibleItems(), c.iMaxVisible);
        // The text has to match the number stored in the same row, so a list whose names and data
        // were ordered differently would fail even if each was complete.
        for (int i = 0; i < P()->SubTypeSelector()->count(); ++i)
            EXPECT_EQ(P()->SubTypeSelector()->itemText(i),
                      P()->SubTypeName(c.iType, static_cast<unsigned>(c.rows[static_cast<size_t>(i)])));
        TearDown();
    }
}

TEST_F(SePaMaskControls, ChoosingATypeRebuildsTheListAndSelectsItsFirstRowOnce)
{
    Build();
    Show();
    // Made after Show(), so the selection sent on showing is not in these counts.
    QSignalSpy selected(P(), &Panel::SigSelected);
    QSignalSpy stops(P(), &Panel::SigStopPainting);
    QSignalSpy updates(P(), &Panel::SigUpdate);

    Click(P()->TypeButton(1));
    EXPECT_EQ(P()->CurrentTypeIdx(), 1);
    EXPECT_EQ(Rows(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(P()->SubTypeSelector()->currentIndex(), 0);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<D>(), D(D::eCOMPOSITE, D::eCOMPOSITE_1));
    EXPECT_EQ(stops.count(), 1);
    ASSERT_EQ(updates.count(), 1);
    // Flag 0 refreshes the panel only; the edit actions that change a mask send 1.
    EXPECT_EQ(updates.at(0).at(0).toUInt(), 0u);
    EXPECT_EQ(Masks()->GetSelectedMask(), D(D::eCOMPOSITE, D::eCOMPOSITE_1));

    // A row chosen by key selects its mask and stops painting.
    P()->SubTypeSelector()->setFocus();
    // Two presses go from row 0 over row 1 to row 2, and each step selects a mask. With the type
    // click that makes three selections and three stops.
    QTest::keyClick(P()->SubTypeSelector(), Qt::Key_Down);
    QTest::keyClick(P()->SubTypeSelector(), Qt::Key_Down);
    EXPECT_EQ(Masks()->GetSelectedMask(), D(D::eCOMPOSITE, D::eCOMPOSITE_3));
    EXPECT_EQ(selected.count(), 3);
    EXPECT_EQ(stops.count(), 3);

    // The current type's button again: nothing is rebuilt, the chosen row stays.
    Click(P()->TypeButton(1));
    EXPECT_EQ(P()->SubTypeSelector()->currentIndex(), 2);
    EXPECT_EQ(selected.count(), 3);
    EXPECT_EQ(stops.count(), 3);
    // Still the single request from the type click: neither moving between rows nor pressing the
    // current type's button sends SigUpdate.
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(Masks()->GetSelectedMask(), D(D::eCOMPOSITE, D::eCOMPOSITE_3));

    // A row index at the row count (or below 0) does nothing.
    P()->OnSubTypeSelected(P()->SubTypeSelector()->count());
    P()->OnSubTypeSelected(-1);
    EXPECT_EQ(selected.count(), 3);
    EXPECT_EQ(stops.count(), 3);
    EXPECT_EQ(Masks()->GetSelectedMask(), D(D::eCOMPOSITE, D::eCOMPOSITE_3));

    // Invalid type indexes do nothing; a forced choice of the current type rebuilds.
    P()->OnTypeSelected(3);
    P()->OnTypeSelected(-1, true);
    EXPECT_EQ(selected.count(), 3);
    P()->OnTypeSelected(1, true);
    EXPECT_EQ(selected.count(), 4);
    EXPECT_EQ(P()->SubTypeSelector()->currentIndex(), 0);
}

TEST_F(SePaMaskControls, NamesAndListPositionsOfTheSubTypes)
{
    Build();
    // pKey is null where the unknown marker is expected, and iArg is -1 for names that carry no
    // number.
    struct SCase
    {
        int iType;
        unsigned uiSubType;
        const char* pKey;
        int iArg;
    };
    // Numbers in names start at 1 while indexes start at 0, so texture index 15 is shown as 16.
    // The last five rows try each limit from outside: types -1 and 3, and the first sub-type past
    // the end of each type (12, 4 and 16).
    const SCase names[] = {
        {2, 15, "mask_texture_%1", 16},
        {2, 0, "mask_texture_%1", 1},
        {1, 3, "mask_composite_%1", 4},
        {0, 0, "mask_standard_originalblend", -1},
        {0, 5, "mask_standard_hueshift", -1},
        {0, 6, "mask_standard_sharpen", -1},
        {0, 11, "mask_standard_contrast_neg", -1},
        {-1, 0, nullptr, -1},
        {3, 0, nullptr, -1},
        {0, 12, nullptr, -1},
        {1, 4, nullptr, -1},
        {2, 16, nullptr, -1},
    };
    for (const SCase& c : names)
    {
        QString expected = QStringLiteral("___UNKNOWN___");
        if (c.pKey)
        {
            // The expected name goes through the same translation context as the panel's, so the
            // comparison holds whether or not a catalogue is loaded.
            expected = QCoreApplication::translate("CSePa_MaskControls", c.pKey);
            if (c.iArg >= 0)
                expected = expected.arg(c.iArg);
        }
        EXPECT_EQ(P()->SubTypeName(c.iType, c.uiSubType), expected) << c.iType << " " << c.uiSubType;
    }
    // Without a catalogue the key itself shows.
    if (QCoreApplication::translate("CSePa_MaskControls", "mask_texture_%1") == QLatin1String("mask_texture_%1"))
    {
        EXPECT_EQ(P()->SubTypeName(2, 15), QStringLiteral("mask_texture_16"));
    }

    // Turns a list position into a sub-type index: position 3 gives 5. Composite and texture
    // positions map to themselves, and an invalid type or a position past the standard list gives
    // -1.
    const int standard[] = {0, 1, 2, 5, 3, 4, 7, 8, 9, 10, 11, 6};
    for (unsigned i = 0; i < 12; ++i)
        EXPECT_EQ(P()->MapToSubTypeIdx(0, i), standard[i]) << i;
    EXPECT_EQ(P()->MapToSubTypeIdx(0, 12), -1);
    EXPECT_EQ(P()->MapToSubTypeIdx(1, 3), 3);
    EXPECT_EQ(P()->MapToSubTypeIdx(2, 15), 15);
    EXPECT_EQ(P()->MapToSubTypeIdx(-1, 0), -1);
    EXPECT_EQ(P()->MapToSubTypeIdx(3, 0), -1);
}

// ---- the selected mask's controls ------------------------------------------------------------------------

TEST_F(SePaMaskControls, ControlsFollowTheSelectedMasksState)
{
    Build();
    Show();
    // Exposure plus: the second row.
    P()->SubTypeSelector()->setFocus();
    QTest::keyClick(P()->SubTypeSelector(), Qt::Key_Down);
    ASSERT_EQ(Masks()->GetSelectedMask(), D(D::eSTANDARD, D::eEXPOSE_POS));

    // The expected enabled state of each control, in the order in which the lambda checks them.
    // iPage is 0 for an inactive mask and otherwise the type index plus one, so an active
    // composite mask (type 1) shows page 2.
    struct SState
    {
        bool activate, intensity, remove, undo, invert, clear, copy, paste, save, load;
        int iPage;
    };
    // Reads the live panel on each call, so it must run after the step it describes. The activate
    // button is compared with the parameter itself and needs no expected value in the struct.
    const auto expect = [this](const char* name, const SState& s)
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(P()->ActivateButton()->isEnabled() == s.activate);
        EXPECT_EQ(P()->IntensitySlider()->IsEnabled(), s.intensity);
        EXPECT_EQ(P()->RemoveButton()->isEnabled(), s.remove);
        EXPECT_EQ(P()->UndoButton()->isEnabled(), s.undo);
        EXPECT_EQ(P()->InvertButton()->isEnabled(), s.invert);
        EXPECT_EQ(P()->ClearButton()->isEnabled(), s.clear);
        EXPECT_EQ(P()->CopyButton()->isEnabled(), s.copy);
        EXPECT_EQ(P()->PasteButton()->isEnabled(), s.paste);
        EXPECT_EQ(P()->SaveButton()->isEnabled(), s.save);
        EXPECT_EQ(P()->LoadButton()->isEnabled(), s.load);
        EXPECT_EQ(P()->TypeControlStack()->currentIndex(), s.iPage);
        EXPECT_EQ(P()->ActivateButton()->isChecked(), Selected()->bActive);
    };

    expect("inactive", {true, false, false, false, false, false, false, false, false, true, 0});
    // An inactive mask leaves the picture exactly as it was, which gives the baseline for the sums
    // below.
    EXPECT_DOUBLE_EQ(ResultSum(), SourceSum());

    Click(P()->ActivateButton());
    EXPECT_TRUE(Selected()->bActive);
    EXPECT_EQ(m_Flags.back(), 1u);
    // Being active is enough for intensity, removal and inverting. Clear, copy and save wait for
    // content, undo for an undo copy, and paste for the clipboard.
    expect("active, empty", {true, true, true, false, true, false, false, false, false, true, 1});

    // Inverting the empty mask fills it: the effect brightens the result.
    Click(P()->InvertButton());
    EXPECT_TRUE(Masks()->AccessSelectedMask()->IsOccupied());
    expect("active, filled", {true, true, true, true, true, true, true, false, true, true, 1});
    const double brightened = ResultSum();
    // The result must pass 179,712,000 * 1.05 = 188,697,600, a margin that mere rounding in the
    // calculation could not reach.
    EXPECT_GT(brightened, SourceSum() * 1.05);

    // The intensity by key: the parameter follows the slider and the result is recalculated.
    GUI::COpacitySlider* bar = P()->IntensitySlider()->Bar();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_LT(Selected()->fIntensityRel, 1.0f);
    EXPECT_FLOAT_EQ(Selected()->fIntensityRel, P()->IntensitySlider()->GetValueFloat());
    EXPECT_LT(ResultSum(), brightened);
    // Between the two sums: a lower intensity weakens the effect but doesn't switch it off.
    EXPECT_GT(ResultSum(), SourceSum());

    Click(P()->CopyButton());
    // Paste depends on the clipboard and not on this mask, so from here on it stays enabled for
    // other masks and types, and even while the mask is inactive.
    expect("filled, clipboard", {true, true, true, true, true, true, true, true, true, true, 1});

    Click(P()->ActivateButton());
    EXPECT_FALSE(Selected()->bActive);
    expect("inactive, filled, clipboard", {true, false, false, false, false, false, false, true, false, true, 0});
    // Switching off takes the mask out of the result but keeps its content; the undo copy from the
    // inversion is likewise out of reach until the mask is active again.
    EXPECT_DOUBLE_EQ(ResultSum(), SourceSum());

    // Another, untouched mask: still only activate, load and paste.
    QTest::keyClick(P()->SubTypeSelector(), Qt::Key_Down);
    ASSERT_EQ(Masks()->GetSelectedMask(), D(D::eSTANDARD, D::eEXPOSE_NEG));
    // Choosing a row sends no SigUpdate from the panel, so the refresh that the fixture would do
    // on that signal is requested here.
    P()->Update();
    expect("other mask, clipboard", {true, false, false, false, false, false, false, true, false, true, 0});

    // A composite mask, active, shows its type's page.
    Click(P()->TypeButton(1));
    Click(P()->ActivateButton());
    expect("composite, active", {true, true, true, false, true, false, false, true, false, true, 2});
    EXPECT_TRUE(P()->TypeControlStack()->widget(2)->isVisible());
    // A stacked layout takes its size from the largest page but counts an Ignored height as 0.
    // Setting the hidden pages to Ignored lets the box shrink to the page that is showing.
    EXPECT_EQ(P()->TypeControlStack()->widget(2)->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(P()->TypeControlStack()->widget(0)->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
}

TEST_F(SePaMaskControls, EditActionsSendTheirFlagsAndKeepOneUndo)
{
    Build();
    Show();
    Click(P()->ActivateButton());
    // One pointer serves the whole test because the selection never changes. The first value
    // stands for the whole mask, as each step here sets all its values alike.
    CSePa_MaskBuffer* mask = Masks()->AccessSelectedMask();
    const auto value = [mask] { return mask->Data()[0]; };

    // One click and its outcome. button is a pointer to the panel's getter, resolved on the panel
    // when the step runs; iLoadResult matters only to the load steps.
    struct SStep
    {
        const char* pName;
        GUI::CPushButton* (Panel::*button)() const;
        int iLoadResult;
        quint32 uiFlag;
        unsigned short uiAfter;
        bool bUndo;
    };
    // The mask starts empty (0); a load that succeeds writes 40000.
    const SStep steps[] = {
        {"invert", &Panel::InvertButton, 0, 1, 65535, true},
        {"undo", &Panel::UndoButton, 0, 1, 0, false},
        {"load", &Panel::LoadButton, 0, 1, 40000, true},
        {"copy", &Panel::CopyButton, 0, 0, 40000, true},
        {"clear", &Panel::ClearButton, 0, 1, 0, true},
        {"paste", &Panel::PasteButton, 0, 1, 40000, true},
        {"failed load keeps its undo copy", &Panel::LoadButton, -1, 0, 40000, true},
        {"undo of the failed load", &Panel::UndoButton, 0, 1, 40000, false},
        {"save", &Panel::SaveButton, 0, 0, 40000, false},
    };
    // The steps build on each other. Undo consumes its copy, so it works once. The failed load
    // shows when the copy is taken: after the paste the undo copy held 0, yet undoing the failed
    // load gives 40000, so the copy was renewed from the current mask before the load was tried.
    for (const SStep& s : steps)
    {
        SCOPED_TRACE(s.pName);
        m_Files.m_iResult = s.iLoadResult;
        // Cleared before each click, so the size check proves that the action sent exactly one
        // request.
        m_Flags.clear();
        Click((P()->*s.button)());
        ASSERT_EQ(m_Flags.size(), 1u);
        EXPECT_EQ(m_Flags[0], s.uiFlag);
        EXPECT_EQ(value(), s.uiAfter);
        EXPECT_EQ(Masks()->IsUndoAvailable(), s.bUndo);
        EXPECT_EQ(P()->UndoButton()->isEnabled(), s.bUndo);
    }
    EXPECT_EQ(m_Files.m_iSaves, 1);

    // Without an undo copy the slot sends 0 and leaves the mask.
    m_Flags.clear();
    // Called as a slot because the button is disabled at this point and a click would never reach
    // it.
    P()->OnUndo();
    ASSERT_EQ(m_Flags.size(), 1u);
    EXPECT_EQ(m_Flags[0], 0u);
    EXPECT_EQ(value(), 40000);
}

TEST_F(SePaMaskControls, TheUndoKeyActsLikeTheButton)
{
    Build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shortcuts.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("[SelectivePainter]\nundo=Ctrl+Z\n");
    // Closing writes the buffered text to disk before the shortcut helper reads the file.
    file.close();
    {
        // The helper exists only inside this block, so the key presses further down also show that
        // the shortcut works after the helper is gone.
        CShortcutHelper shortcuts(path);
        shortcuts.SetCategory(QStringLiteral("SelectivePainter"));
        P()->CreateShortcuts(&shortcuts);
        // A null helper must leave the shortcut created just before in place; the last key press
        // depends on it.
        P()->CreateShortcuts(nullptr);
    }
    Show();
    // Qt delivers shortcuts only within the active window, and a window shown by a test isn't
    // certain to become active by itself.
    QApplication::setActiveWindow(P());
    Click(P()->ActivateButton());
    Click(P()->InvertButton());
    ASSERT_EQ(Masks()->AccessSelectedMask()->Data()[0], 65535);

    // Disabled while the mask is inactive: the key does nothing.
    Click(P()->ActivateButton());
    ASSERT_FALSE(P()->UndoButton()->isEnabled());
    QTest::keyClick(P(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Masks()->AccessSelectedMask()->Data()[0], 65535);

    // Activating again brings undo back, as switching the mask off and on keeps both its content
    // and its undo copy. The key then returns the mask from 65535 to the 0 it held before the
    // inversion.
    Click(P()->ActivateButton());
    QTest::keyClick(P(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Masks()->AccessSelectedMask()->Data()[0], 0);
    EXPECT_FALSE(Masks()->IsUndoAvailable());
}

// ---- removal -----------------------------------------------------------------------------------------------

TEST_F(SePaMaskControls, RemovalAsksWhenTheSafetyOptionIsOnAndResetsTheMask)
{
    Build();
    m_pOptions = std::make_unique<HDROptionsWindow>(nullptr);
    Show();
    Click(P()->TypeButton(2));
    Click(P()->ActivateButton());
    Click(P()->InvertButton());
    const D texture = Masks()->GetSelectedMask();
    ASSERT_EQ(texture, D(D::eTEXTURE, D::eTEXTURE_1));

    // bSafety is the option, bAnswerYes the button pressed in the box, and bRemoved whether the
    // mask should be gone. Without the question the answer is never used.
    struct SCase
    {
        const char* pName;
        bool bSafety;
        bool bAnswerYes;
        bool bRemoved;
    };
    const SCase cases[] = {
        {"asked, no", true, false, false},
        {"asked, yes", true, true, true},
        {"not asked", false, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // An active, filled mask with changed settings and an undo copy.
        SSePa_MaskParam* param = Selected();
        // These values are written past the panel, which learns of them only through the Update()
        // below; until then its buttons may still show the state of the previous round.
        param->bActive = true;
        param->fIntensityRel = 0.3f;
        param->iTXT_TextureIdx = 7;
        param->fTXT_ScaleRel = 0.9f;
        param->fCOM_ZoomRel = 0.1f;
        param->bCOM_Tiling = true;
        P()->Update();
        // Filled, with an undo copy.
        if (Masks()->AccessSelectedMask()->Data()[0] != 0)
            Click(P()->InvertButton());
        // The mask must end filled with a fresh undo copy. If it is still filled, as after the
        // answer no, the conditional click first takes it to 0 and this one back to 65535; after a
        // removal it is already 0 and this click alone fills it.
        Click(P()->InvertButton());
        ASSERT_TRUE(Masks()->IsUndoAvailable());
        ASSERT_EQ(Masks()->AccessSelectedMask()->Data()[0], 65535);

        {
            // Blocks the check box's signals so that setting it triggers no handlers; the option
            // is changed only by the explicit call below.
            const QSignalBlocker quiet(m_pOptions->m_pAutoSafeBoxCheckBox);
            m_pOptions->m_pAutoSafeBoxCheckBox->setChecked(c.bSafety);
            AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = m_pOptions->m_pAutoSafeBoxCheckBox->isChecked(); });
        }
        QStringList seen;
        CDialogAnswerer::SetBoxAnswerer(
            [&seen, &c](QMessageBox* box)
            {
                // The checks in this lambda are non-fatal ones, because a fatal assertion cannot
                // be used in a function that returns a value; the null case therefore needs its
                // own return.
                auto* hdr = dynamic_cast<HDRMessageBox*>(box);
                EXPECT_TRUE(hdr);
                if (!hdr)
                    return 0;
                seen << box->windowTitle() << box->text();
                EXPECT_EQ(box->icon(), QMessageBox::Question);
                EXPECT_EQ(hdr->m_pYesButton->text(), QStringLiteral("Ja"));
                EXPECT_EQ(hdr->m_pNoButton->text(), QStringLiteral("Nein"));
                // No is the default, so confirming the box without looking keeps the mask.
                EXPECT_EQ(box->defaultButton(), hdr->m_pNoButton);
                (c.bAnswerYes ? hdr->m_pYesButton : hdr->m_pNoButton)->click();
                return 0;
            });
        ::testing::internal::CaptureStdout();
        Click(P()->RemoveButton());
        const std::string out = ::testing::internal::GetCapturedStdout();
        // The answerer refers to seen and c, which end with this round, so it is taken away before
        // they do.
        CDialogAnswerer::SetBoxAnswerer(nullptr);

        EXPECT_NE(out.find("CSePa_MaskControls::OnRemove()"), std::string::npos);
        if (c.bSafety)
            EXPECT_EQ(seen, QStringList({QStringLiteral("Maske Löschen"),
                                         QStringLiteral("Soll die Maske inklusive aller Einstellungen gelöscht werden?")}));
        else
            EXPECT_TRUE(seen.isEmpty());
        // Both sides are truth values: the message must appear when the question is switched off
        // and must be absent when it was asked.
        EXPECT_EQ(out.find("Security query suppressed.") != std::string::npos, !c.bSafety);

        EXPECT_EQ(Masks()->GetSelectedMask(), texture);
        // Looked up again after the removal, so the checks don't depend on the earlier pointer
        // still being the one in use.
        param = Selected();
        if (!c.bRemoved)
        {
            EXPECT_TRUE(param->bActive);
            EXPECT_FLOAT_EQ(param->fIntensityRel, 0.3f);
            EXPECT_EQ(param->iTXT_TextureIdx, 7);
            EXPECT_EQ(Masks()->AccessSelectedMask()->Data()[0], 65535);
            EXPECT_TRUE(Masks()->IsUndoAvailable());
            EXPECT_TRUE(P()->RemoveButton()->isEnabled());
            // The kept mask goes into the next round still filled, which the double inversion at
            // the start of the round allows for.
            continue;
        }
        // A newly constructed parameter set is the reference, so a default that changes later
        // needs no change here.
        const SSePa_MaskParam defaults(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
        EXPECT_FALSE(param->bActive);
        EXPECT_FLOAT_EQ(param->fIntensityRel, SSePa_MaskParam::sDefaultIntensityRel());
        EXPECT_EQ(param->iTXT_TextureIdx, -1);
        EXPECT_FALSE(param->bCOM_Tiling);
        EXPECT_FALSE(param->AreParamModified(defaults));
        EXPECT_FALSE(Masks()->AccessSelectedMask()->IsOccupied());
        EXPECT_EQ(Masks()->AccessSelectedMask()->Data()[0], 0);
        // Removal also discards the undo copy, so a removed mask cannot be brought back with undo.
        EXPECT_FALSE(Masks()->IsUndoAvailable());
        EXPECT_FALSE(P()->UndoButton()->isEnabled());
        EXPECT_FALSE(P()->ActivateButton()->isChecked());
        EXPECT_EQ(m_Flags.back(), 1u);
        EXPECT_DOUBLE_EQ(ResultSum(), SourceSum());
    }
}

// ---- markers and the picture -------------------------------------------------------------------------------

TEST_F(SePaMaskControls, RowsOfActiveMasksCarryTheGreenMarker)
{
    Build();
    Show();
    // Row 0 (original blend) through the button, row 3 (hue shift, listed after exposure minus)
    // straight in its parameters.
    Click(P()->ActivateButton());
    // Set directly in the parameters of a mask that isn't selected, which shows that the markers
    // are read from each row's own mask. The Update() after it redraws them.
    Masks()->GetParam(D(D::eSTANDARD, D::eHUE_SHIFT))->bActive = true;
    P()->Update();
    const std::vector<int> rows = Rows();
    // Compares by the sub-type stored in the row, so the loop holds for any list order; the check
    // after it ties hue shift to row 3.
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        EXPECT_EQ(RowIsGreen(row), rows[static_cast<size_t>(row)] == D::eORIGINAL_BLEND ||
                                       rows[static_cast<size_t>(row)] == D::eHUE_SHIFT)
            << row;
    EXPECT_TRUE(RowIsGreen(3));

    // Switched off again: the marker goes.
    Click(P()->ActivateButton());
    EXPECT_FALSE(RowIsGreen(0));
    EXPECT_TRUE(RowIsGreen(3));

    // The panel and its open list, with two markers.
    Click(P()->ActivateButton());
    window_grab_support::GrabInto(kGrabFolder, P(), QStringLiteral("mask_controls_standard"));
    P()->SubTypeSelector()->showPopup();
    QCoreApplication::processEvents();
    // The open list is a top-level window of its own, not part of the panel, so it is reached
    // through the view and grabbed separately.
    QWidget* popup = P()->SubTypeSelector()->view()->window();
    ASSERT_TRUE(popup->isVisible());
    window_grab_support::GrabInto(kGrabFolder, popup, QStringLiteral("mask_controls_standard_list"));
    P()->SubTypeSelector()->hidePopup();
}

TEST_F(SePaMaskControls, AnActiveTypePageContinuesTheBoxBackground)
{
    Build();
    Show();
    Click(P()->TypeButton(2));
    Click(P()->ActivateButton());
    // Page 3 belongs to the texture type, index 2 plus one, since page 0 is the empty page.
    QWidget* page = P()->TypeControlStack()->widget(3);
    ASSERT_TRUE(page->isVisible());
    // The style sheet's #TypeControl selector matches by object name. With another name the page
    // would lose its background without any error.
    EXPECT_EQ(page->objectName(), QStringLiteral("TypeControl"));
    const QString sheet = page->styleSheet();
    // The gradient runs from top to bottom, as x stays 0 while y goes from 0 to 1. The text is
    // compared only up to the first colour's #, so the colours themselves are free to change.
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("#TypeControl { background: qlineargradient(x1: 0, y1: 0, x2: 0, "
                                                 "y2: 1, stop: 0 #")))
        << sheet.toStdString();
    // The empty page has no box and keeps no sheet.
    EXPECT_TRUE(P()->TypeControlStack()->widget(0)->styleSheet().isEmpty());
    window_grab_support::GrabInto(kGrabFolder, P(), QStringLiteral("mask_controls_texture_active"));
}
} // namespace mask_controls_test
