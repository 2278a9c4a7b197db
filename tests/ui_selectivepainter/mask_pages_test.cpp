// The mask panel's composite and texture pages, driven by real clicks and keys: what each page enables
// for the selected mask, the sliders and switches writing the mask's values, the texture choice, the
// defaults, and a composite picture chosen in the file dialog: loaded and scaled into the mask's image,
// or refused with the mask, its picture and its path kept. The picture loader on its own, and through
// the main window.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <FreeImage.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "services/CDialogAnswerer.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "painter_support.h"
#include "paint/MP_paint.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSePa_Selector.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"
#include "windows/selectivepainter/controls/CSePa_TypeControl.h"
#include "windows/selectivepainter/masks/ISePa_CompositeImageHost.h"
#include "windows/selectivepainter/masks/SePa_CompositeImageFile.h"
#include "windows/save/CResultSaveCommands.h"

namespace mask_pages_test
{
using D = CSePa_MaskDescription;
using P = SSePa_MaskParam;
using painter_support::CountLines;

// Handed to GrabInto() by the grab test, so the pictures of both pages end up under one folder
// name.
const QString kGrabFolder = QStringLiteral("selectivepainter_grabs");
// The text that stands for one whole recalculation in the program's standard output.
// Recalculations() counts its lines, so this string has to follow the painter's own log text: if
// the two drift apart, every count becomes 0.
const char* const kRecalculated = "CSePa_Painter::CalcResult() -> Calculation";

// A picture of four flat quadrants: red top left, green top right, blue bottom left, white bottom
// right; 8-bit unless `deep`, then 16-bit with the samples 0 and 50000.
QImage Quadrants(int w, int h, bool deep)
{
    // The format decides the depth of the saved file: RGBX64 holds 16 bits per channel, RGB32 only
    // 8. With RGB32 a sample of 50000 would be rounded before it reached the disk.
    QImage image(w, h, deep ? QImage::Format_RGBX64 : QImage::Format_RGB32);
    // 50000 shows whether all 16 bits survive a load. Cut to its high byte it is 195, and 195 *
    // 256 gives 49920, so a loader that went through 8 bits could not return 50000.
    const QColor on = deep ? QColor::fromRgba64(50000, 50000, 50000) : QColor(255, 255, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The halves are split by integer division: at a width of 300 the columns 0 to 149 are
            // left and 150 to 299 right. An odd width gives the extra column to the right half, an
            // odd height the extra row to the bottom.
            const bool right = x >= w / 2;
            const bool bottom = y >= h / 2;
            QColor c(Qt::black);
            if (!bottom && !right)
                c = deep ? QColor::fromRgba64(50000, 0, 0) : QColor(255, 0, 0);
            else if (!bottom)
                c = deep ? QColor::fromRgba64(0, 50000, 0) : QColor(0, 255, 0);
            else if (!right)
                c = deep ? QColor::fromRgba64(0, 0, 50000) : QColor(0, 0, 255);
            else
                c = on;
            image.setPixelColor(x, y, c);
        }
    return image;
}

// The samples of pixel (x, y) of a 16-bit RGB buffer.
std::vector<int> PixelAt(const unsigned short* rgb, int w, int x, int y)
{
    // Rows follow each other without padding, three samples to a pixel. For w = 120 the pixel (10,
    // 10) starts at sample (10 * 120 + 10) * 3 = 3630. The cast makes the product size_t before it
    // can overflow an int. Neither x nor y is checked against the buffer.
    const unsigned short* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
    // Widened to int in a vector, so a pixel compares with a brace list and a failed check prints
    // its numbers.
    return {p[0], p[1], p[2]};
}

// The main window's part, answered by the file dialog's answerer and run on the same loader.
class CDialogImageHost : public ISePa_CompositeImageHost
{
public:
    // Returns the first chosen path, or an empty string when the dialog is cancelled; the panel
    // has to take the empty string as "change nothing". The dialog goes through the answerer, so
    // no real window opens and waits for a user.
    QString ImageFileDialog() override
    {
        ++m_iDialogs;
        CDialogAnswerer::SFileDialogRequest request;
        request.eKind = CDialogAnswerer::eOpenFile;
        request.sCaption = QStringLiteral("Bild einladen");
        const QStringList chosen = CDialogAnswerer::RunFileDialog(nullptr, request);
        return chosen.isEmpty() ? QString() : chosen.first();
    }
    int LoadImageToRGB48Buffer(const QString& path, int width, int height, unsigned short* pixels,
                               int* originalWidth, int* originalHeight, QString* reason) override
    {
        ++m_iLoads;
        return SePaCompositeImage::LoadRGB48(path, width, height, pixels, originalWidth, originalHeight,
                                             reason);
    }
    // Read before and after an action to show that no dialog was asked for, which an unchanged
    // mask alone would not prove.
    int m_iDialogs = 0;
    int m_iLoads = 0;
};

// The panel on a window over a small picture, its selection and updates wired as the window wires
// them; shown on its own. Files and boxes go through the dialog answerer.
class SePaMaskPages : public ::testing::Test
{
protected:
    // The size of the source picture and, as the loading test checks, also of the mask's composite
    // image. A chosen picture of another size is therefore scaled to 120 x 90.
    static constexpr int kW = 120;
    static constexpr int kH = 90;

    void SetUp() override
    {
        // The metrics below are built on this vector's raw pointer, so it is filled first and not
        // resized while the window lives.
        m_Source = painter_support::EdgePicture(kW, kH, kW / 2);
        m_pWindow = std::make_unique<CSelectivePainter>(nullptr);
        // The same buffer serves as both images, which is enough here because the tests look at
        // the mask's values and its composite image.
        m_pWindow->HandInImages(Helper::SImageMetric(m_Source.data(), Helper::CSize(kW, kH)),
                                Helper::SImageMetric(m_Source.data(), Helper::CSize(kW, kH)));
        ASSERT_TRUE(m_pWindow->Init());
        m_pPanel = std::make_unique<CSePa_MaskControls>(m_pWindow.get());
        m_pPanel->SetCompositeImageHost(&m_Host);
        // Without this connection a pressed type button would not reach the container, and Param()
        // would go on returning the mask selected before.
        QObject::connect(m_pPanel.get(), &CSePa_MaskControls::SigSelected, Masks(),
                         &CSePa_MaskContainer::OnSelectMask);
        // Each update is noted first and then answered with Update(), so a test can read the new
        // enabled states right after a click. The panel is the connection's context object, so the
        // connection ends with it.
        QObject::connect(m_pPanel.get(), &CSePa_MaskControls::SigUpdate, m_pPanel.get(),
                         [this](quint32 flags)
                         {
                             m_Flags.push_back(flags);
                             m_pPanel->Update();
                         });
        // The lambda reads m_strAnswer when the dialog is asked for, not when it is installed. A
        // test therefore only sets the member before its click; an empty one acts as a cancelled
        // dialog.
        CDialogAnswerer::SetFileAnswerer(
            [this](const CDialogAnswerer::SFileDialogRequest&)
            { return m_strAnswer.isEmpty() ? QStringList() : QStringList{m_strAnswer}; });
        // A message box would stop the test until someone pressed a button. Here its title and
        // text are kept as "title | text" and it is answered with 0 at once.
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_Boxes << box->windowTitle() + QStringLiteral(" | ") + box->text();
                return 0;
            });
        // Without a parent the panel is a top-level widget that can be shown while the painter
        // window stays hidden. Changing the parent hides a widget, so show() has to come after
        // this.
        m_pPanel->setParent(nullptr);
        m_pPanel->resize(250, 860);
        m_pPanel->show();
        // Visibility checks and clicks need a panel that is really on the screen, so the test does
        // not start before the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get()));
    }
    void TearDown() override
    {
        // Both answerers capture this fixture. They are removed first, so that no later dialog
        // calls into an object that is gone.
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        // The panel goes before the window it was built on. It also has to go before m_Host, which
        // it points to: m_Host is declared later and would be destroyed first if this were left to
        // the order of the members.
        m_pPanel.reset();
        m_pWindow.reset();
    }

    CSePa_MaskContainer* Masks() const { return m_pWindow->m_pMaskContainer; }
    CSePa_ImageContainer* Images() const { return m_pWindow->m_pImageContainer; }
    CSePa_MaskControls* Panel() const { return m_pPanel.get(); }
    // Looks the mask up anew at each call, so after another type is chosen it gives that type's
    // mask. A pointer or reference kept from an earlier call still means the earlier mask.
    P* Param() const { return Masks()->GetSelectedMaskParam(); }
    // The images are kept per sub-type, so the selected mask's sub-type index picks its image.
    // This only makes sense while a composite mask is selected.
    CSePa_ImageBuffer* CompositeImage() const
    {
        return Images()->AccessCompositeImage(static_cast<unsigned>(Masks()->GetSelectedMask().SubTypeIdx()));
    }
    // A copy of the samples and not a pointer, so it can be compared with the buffer after an
    // action that might have written into it.
    std::vector<unsigned short> CompositeCopy() const
    {
        const CSePa_ImageBuffer* image = CompositeImage();
        return std::vector<unsigned short>(image->Data(), image->Data() + image->SampleCount());
    }

    // Chooses the type by its button (its first sub-type when it was not the type shown), switches the
    // mask on and refreshes the panel.
    void SelectActive(D::EType type)
    {
        // The type's button as the user presses it; pressed again it keeps the type's mask.
        QTest::mousePress(Panel()->TypeButton(static_cast<int>(type)), Qt::LeftButton);
        QTest::mouseRelease(Panel()->TypeButton(static_cast<int>(type)), Qt::LeftButton);
        // This assertion leaves only the helper when it fails, not the calling test, which then
        // runs on with the wrong mask and reports further failures.
        ASSERT_EQ(Masks()->GetSelectedMask().Type(), type);
        // Written straight into the mask and not through the panel, so the panel knows nothing of
        // it until the Update() that follows.
        Param()->bActive = true;
        Panel()->Update();
        // Drops whatever the selection itself has signalled, so that m_Flags afterwards holds only
        // the updates of the action under test.
        m_Flags.clear();
    }
    // Runs the action with standard output captured; the number of whole recalculations it caused.
    int Recalculations(const std::function<void()>& action)
    {
        ::testing::internal::CaptureStdout();
        // Google Test allows one capture of standard output at a time, so the action must not call
        // Recalculations() itself.
        action();
        // Kept in a member because several tests search the same output for further lines, such as
        // the report of a loaded picture.
        m_strOutput = ::testing::internal::GetCapturedStdout();
        return CountLines(m_strOutput, kRecalculated);
    }
    // The file type follows from the name's ending. PNG is lossless, so the samples read back can
    // be compared exactly. The path is returned even if saving failed; the failure is reported on
    // its own.
    QString WritePicture(const QString& name, const QImage& image)
    {
        const QString path = m_Dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // A key on the slider's bar until the slider shows the value: the bar takes at most one key per
    // input delay and drops the others, so a key that comes too soon is sent again a little later.
    static void KeyUntil(GUI::CSlider* slider, Qt::Key key, int value)
    {
        // At most 50 keys with about 10 ms between them, so it gives up after roughly half a
        // second without reporting anything: the caller has to check the value. A slider that
        // already shows the value gets no key, and a caller that expects one recalculation would
        // then see none.
        for (int i = 0; i < 50 && slider->GetValue() != value; ++i)
        {
            // The key goes to the bar, the child widget that handles keys, and not to the slider
            // around it.
            QTest::keyClick(slider->Bar(), key);
            if (slider->GetValue() != value)
                QTest::qWait(10);
        }
    }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

    // Members are destroyed in reverse order, so the picture and the icons, declared ahead of the
    // window and the panel, outlive both.
    std::vector<unsigned short> m_Source;
    window_grab_support::CProgramIcons m_Icons;
    std::unique_ptr<CSelectivePainter> m_pWindow;
    std::unique_ptr<CSePa_MaskControls> m_pPanel;
    CDialogImageHost m_Host;
    std::vector<quint32> m_Flags;
    QString m_strAnswer;
    QStringList m_Boxes;
    std::string m_strOutput;
    QTemporaryDir m_Dir;
};

// ---- what the pages enable ------------------------------------------------------------------------------

TEST_F(SePaMaskPages, TheCompositePageEnablesByActivityPictureAndAutoAspect)
{
    SelectActive(D::eCOMPOSITE);
    CSePa_MaskControls* p = Panel();
    // The expected states fall into four groups: the thumbnail follows the activity alone, the
    // sliders and switches also need a path, the aspect slider also needs automatic aspect off,
    // and the defaults button also needs a changed value.
    struct SCase
    {
        const char* pName;
        std::function<void(P&)> setUp;
        bool bThumbnail, bReady, bAspect, bDefaults;
    };
    // The path is only a non-empty string here. No picture is loaded into the mask, so these cases
    // show that the controls are enabled by the path and not by the pixels.
    const SCase cases[] = {
        {"active without picture", [](P&) {}, true, false, false, false},
        {"inactive with picture",
         [](P& m)
         {
             m.bActive = false;
             m.strCOM_ImagePath = QStringLiteral("/pictures/a.png");
         },
         false, false, false, false},
        {"with picture", [](P& m) { m.strCOM_ImagePath = QStringLiteral("/pictures/a.png"); }, true, true,
         true, false},
        {"automatic aspect",
         [](P& m)
         {
             m.strCOM_ImagePath = QStringLiteral("/pictures/a.png");
             m.bCOM_AutoAspect = true;
         },
         true, true, false, false},
        {"a composite value changed",
         [](P& m)
         {
             m.strCOM_ImagePath = QStringLiteral("/pictures/a.png");
             m.fCOM_ZoomRel = 0.9f;
         },
         true, true, true, true},
        {"a texture value changed",
         [](P& m)
         {
             m.strCOM_ImagePath = QStringLiteral("/pictures/a.png");
             // A changed texture value enables the composite page's button as well. Both pages
             // share one defaults action that resets the sliders of both, so either page has to
             // offer it when any of these values is off its default.
             m.fTXT_DistortVRel = 0.1f;
         },
         true, true, true, true},
        {"a value changed without picture", [](P& m) { m.fCOM_ZoomRel = 0.9f; }, true, false, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Each case starts from a new mask that replaces the selected one as a whole. Without
        // that, the zoom or the path of one case would still be set in the next and change its
        // result.
        P fresh(P::eMASK_COMPOSITE, 0);
        fresh.bActive = true;
        c.setUp(fresh);
        *Param() = fresh;
        p->Update();
        EXPECT_EQ(p->COM_Thumbnail()->isEnabled(), c.bThumbnail);
        // These four share one state. The aspect slider is checked apart from them because
        // automatic aspect switches it off while the others stay on.
        for (GUI::CSlider* s :
             {p->COM_ZoomSlider(), p->COM_ScrollHSlider(), p->COM_ScrollVSlider(), p->COM_LuminanceSlider()})
            EXPECT_EQ(s->IsEnabled(), c.bReady);
        EXPECT_EQ(p->COM_TilingButton()->isEnabled(), c.bReady);
        EXPECT_EQ(p->COM_AutoAspectButton()->isEnabled(), c.bReady);
        EXPECT_EQ(p->COM_AspectSlider()->IsEnabled(), c.bAspect);
        EXPECT_EQ(p->COM_DefaultsButton()->isEnabled(), c.bDefaults);
        // Only an active mask shows its page.
        EXPECT_EQ(p->COM_Thumbnail()->isVisible(), fresh.bActive);
    }
    // Without a path the thumbnail is the checkerboard; the values show as they are stored.
    Param()->strCOM_ImagePath.clear();
    // A slider shows its stored share in percent: 0.25 has to appear as 25 below. The zoom of 90
    // comes from the last case of the table, whose 0.9 is still in the mask.
    Param()->fCOM_ScrollHRel = 0.25f;
    Param()->bCOM_Tiling = true;
    p->Update();
    EXPECT_EQ(p->COM_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_CHECKERBOARD);
    EXPECT_EQ(p->COM_ScrollHSlider()->GetValue(), 25);
    EXPECT_EQ(p->COM_ZoomSlider()->GetValue(), 90);
    EXPECT_TRUE(p->COM_TilingButton()->isChecked());
    // Update() sets slider and switch positions without sending SigUpdate. If it did send it, the
    // fixture's connection would call Update() again from within Update(), and every refresh would
    // count as a change by the user.
    EXPECT_TRUE(m_Flags.empty());
}

TEST_F(SePaMaskPages, TheTexturePageEnablesByActivityAndTexture)
{
    SelectActive(D::eTEXTURE);
    CSePa_MaskControls* p = Panel();
    // All seven sliders go on and off together; unlike the composite page, none of them has a
    // condition of its own.
    const std::vector<GUI::CSlider*> sliders = {p->TXT_ScaleSlider(),      p->TXT_SpecularitySlider(),
                                                p->TXT_LuminanceSlider(),  p->TXT_ImageStructureSlider(),
                                                p->TXT_DistortHSlider(),   p->TXT_DistortVSlider(),
                                                p->TXT_ColorSourceSlider()};
    struct SCase
    {
        const char* pName;
        bool bActive;
        int iTexture;
        float fScale;
        bool bReady, bDefaults;
    };
    // An index below 0 means no texture; 805 stands for a chosen one, and no texture data is
    // allocated for it in this test. A changed scale alone does not enable the defaults button: it
    // also takes an active mask and a texture.
    const SCase cases[] = {
        {"no texture", true, -1, P::sTXT_DefaultScaleRel(), false, false},
        {"no texture, a value changed", true, -1, 0.8f, false, false},
        {"a texture", true, 805, P::sTXT_DefaultScaleRel(), true, false},
        {"a texture, a value changed", true, 805, 0.8f, true, true},
        {"inactive", false, 805, 0.8f, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The cases write into one and the same mask, so each one sets all three fields it depends
        // on and nothing carries over from the case before.
        Param()->bActive = c.bActive;
        Param()->iTXT_TextureIdx = c.iTexture;
        Param()->fTXT_ScaleRel = c.fScale;
        p->Update();
        // The thumbnail needs no texture to be enabled, because clicking it is the way to choose
        // the first one.
        EXPECT_EQ(p->TXT_Thumbnail()->isEnabled(), c.bActive);
        for (GUI::CSlider* s : sliders)
            EXPECT_EQ(s->IsEnabled(), c.bReady);
        EXPECT_EQ(p->TXT_DefaultsButton()->isEnabled(), c.bDefaults);
        if (c.iTexture < 0)
            EXPECT_EQ(p->TXT_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_CHECKERBOARD);
        else
            EXPECT_EQ(p->TXT_Thumbnail()->GetIconParam(), CSePa_Thumbnail::SIconParam(c.iTexture, false));
    }
    // The last case is the inactive mask with 0.8: the slider takes over the stored value even
    // while it is disabled.
    EXPECT_EQ(p->TXT_ScaleSlider()->GetValue(), 80);
}

TEST_F(SePaMaskPages, ATypeChoiceRedrawsItsOwnPagesThumbnailOnly)
{
    // A composite picture in its thumbnail, a texture in the other page's.
    SelectActive(D::eTEXTURE);
    Param()->iTXT_TextureIdx = 805;
    Panel()->Update();
    ASSERT_EQ(Panel()->TXT_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_TEXTURE);
    SelectActive(D::eCOMPOSITE);
    m_strAnswer = WritePicture(QStringLiteral("quadrants.png"), Quadrants(300, 200, false));
    Click(Panel()->COM_Thumbnail());
    ASSERT_EQ(Panel()->COM_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_IMAGE);
    // The drawn icon as pixels, since comparing its parameters could not show whether it was drawn
    // again: they stay the same when only the buffer's content changes.
    const QImage shown = Panel()->COM_Thumbnail()->icon().pixmap(QSize(155, 113)).toImage();

    // The picture changes in place (same buffer, same size), as a project load does: a refresh alone
    // keeps the old icon, a choice of the type draws it anew.
    std::fill(CompositeImage()->Data(), CompositeImage()->Data() + CompositeImage()->SampleCount(), 20000);
    Panel()->Update();
    EXPECT_EQ(Panel()->COM_Thumbnail()->icon().pixmap(QSize(155, 113)).toImage(), shown);
    // Leaving the type and coming back is what forces the new drawing. These calls go straight to
    // the panel's slot and not through the buttons.
    Panel()->OnTypeSelected(static_cast<int>(D::eSTANDARD));
    Panel()->OnTypeSelected(static_cast<int>(D::eCOMPOSITE));
    Param()->bActive = true;
    Panel()->Update();
    EXPECT_EQ(Panel()->COM_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_IMAGE);
    EXPECT_NE(Panel()->COM_Thumbnail()->icon().pixmap(QSize(155, 113)).toImage(), shown);
    // The texture page's thumbnail was left alone by the standard and composite choices.
    EXPECT_EQ(Panel()->TXT_Thumbnail()->GetIconParam(), CSePa_Thumbnail::SIconParam(805, false));
}

// ---- the values -----------------------------------------------------------------------------------------

TEST_F(SePaMaskPages, EachSliderAndSwitchWritesItsOwnValueAndRecalculatesOnce)
{
    CSePa_MaskControls* p = Panel();
    struct SCase
    {
        D::EType eType;
        // A function and not a pointer, so the slider is fetched only after the case has chosen
        // its page.
        std::function<GUI::CSlider*()> slider;
        // A pointer to a member lets one loop read and write the field that belongs to the slider.
        // A slider wired to a neighbour's field would leave this one unchanged and fail.
        float P::*pField;
    };
    const SCase cases[] = {
        {D::eCOMPOSITE, [p] { return p->COM_AspectSlider(); }, &P::fCOM_AspectRel},
        {D::eCOMPOSITE, [p] { return p->COM_ZoomSlider(); }, &P::fCOM_ZoomRel},
        {D::eCOMPOSITE, [p] { return p->COM_ScrollHSlider(); }, &P::fCOM_ScrollHRel},
        {D::eCOMPOSITE, [p] { return p->COM_ScrollVSlider(); }, &P::fCOM_ScrollVRel},
        {D::eCOMPOSITE, [p] { return p->COM_LuminanceSlider(); }, &P::fCOM_LuminanceRel},
        {D::eTEXTURE, [p] { return p->TXT_ScaleSlider(); }, &P::fTXT_ScaleRel},
        {D::eTEXTURE, [p] { return p->TXT_SpecularitySlider(); }, &P::fTXT_SpecularityRel},
        {D::eTEXTURE, [p] { return p->TXT_LuminanceSlider(); }, &P::fTXT_LuminanceRel},
        {D::eTEXTURE, [p] { return p->TXT_ImageStructureSlider(); }, &P::fTXT_ImageStructureRel},
        {D::eTEXTURE, [p] { return p->TXT_DistortHSlider(); }, &P::fTXT_DistortHRel},
        {D::eTEXTURE, [p] { return p->TXT_DistortVSlider(); }, &P::fTXT_DistortVRel},
        {D::eTEXTURE, [p] { return p->TXT_ColorSourceSlider(); }, &P::fTXT_ColorSourceRel},
    };
    for (const SCase& c : cases)
    {
        SelectActive(c.eType);
        // Both pages are made ready whichever type the case uses, since a slider without its
        // picture or texture is disabled and would take no keys.
        Param()->strCOM_ImagePath = QStringLiteral("/pictures/a.png");
        Param()->iTXT_TextureIdx = 805;
        p->Update();
        // A copy of the whole mask before the first key; the expected state is built from it by
        // changing the one field.
        const P before = *Param();
        GUI::CSlider* slider = c.slider();
        SCOPED_TRACE(static_cast<int>(&c - cases));
        ASSERT_TRUE(slider->IsEnabled());
        // The shortest delay lets the bar accept the next key almost at once, so KeyUntil()
        // reaches its value within its 50 tries.
        slider->Bar()->SetInputDelay(1);
        // End goes to 100, which is stored as 1.0. Exactly one recalculation also means that keys
        // dropped by the bar cause none.
        EXPECT_EQ(Recalculations([&] { KeyUntil(slider, Qt::Key_End, 100); }), 1);
        EXPECT_FLOAT_EQ((*Param()).*c.pField, 1.0f);
        EXPECT_EQ(m_Flags, std::vector<quint32>{1});
        // Nothing else of the mask moved.
        P expected = before;
        expected.*c.pField = 1.0f;
        EXPECT_FALSE(Param()->AreParamModified(expected));
        // The defaults button follows the values (1 is no value's default).
        EXPECT_TRUE(
            (c.eType == D::eCOMPOSITE ? p->COM_DefaultsButton() : p->TXT_DefaultsButton())->isEnabled());
        m_Flags.clear();
        // Home goes from 100 to 0, a real change again, so it too has to recalculate once.
        EXPECT_EQ(Recalculations([&] { KeyUntil(slider, Qt::Key_Home, 0); }), 1);
        EXPECT_FLOAT_EQ((*Param()).*c.pField, 0.0f);
    }

    // The two switches, clicked on and off.
    SelectActive(D::eCOMPOSITE);
    Param()->strCOM_ImagePath = QStringLiteral("/pictures/a.png");
    p->Update();
    EXPECT_EQ(Recalculations([&] { Click(p->COM_TilingButton()); }), 1);
    EXPECT_TRUE(Param()->bCOM_Tiling);
    EXPECT_FALSE(Param()->bCOM_AutoAspect);
    EXPECT_EQ(Recalculations([&] { Click(p->COM_AutoAspectButton()); }), 1);
    EXPECT_TRUE(Param()->bCOM_AutoAspect);
    // The click has already refreshed the panel through SigUpdate, so the aspect slider is off
    // without a further Update() here.
    EXPECT_FALSE(p->COM_AspectSlider()->IsEnabled());
    Click(p->COM_TilingButton());
    EXPECT_FALSE(Param()->bCOM_Tiling);
    // Three clicks since SelectActive() cleared the list: tiling on, automatic aspect on, tiling
    // off. Each one sends a single update.
    EXPECT_EQ(m_Flags, (std::vector<quint32>{1, 1, 1}));
}

TEST_F(SePaMaskPages, DefaultsResetTheSlidersOnlyAndOnlyForASelectedMask)
{
    SelectActive(D::eCOMPOSITE);
    // The reference stays good because the selection does not change until the last part of the
    // test, which no longer uses it.
    P& m = *Param();
    m.strCOM_ImagePath = QStringLiteral("/pictures/a.png");
    // From here to the texture index come values the defaults must leave alone: the picture with
    // its size, both switches, the intensity and the chosen texture. They are set so that a reset
    // of the whole mask would be noticed.
    m.iCOM_OriginalWidth = 640;
    m.bCOM_Tiling = true;
    m.bCOM_AutoAspect = true;
    m.fIntensityRel = 0.3f;
    m.iTXT_TextureIdx = 812;
    // All twelve slider values of both pages are moved off their defaults, though only the
    // composite page's button is clicked below.
    for (float P::*f :
         {&P::fCOM_ZoomRel, &P::fCOM_ScrollHRel, &P::fCOM_ScrollVRel, &P::fCOM_LuminanceRel,
          &P::fCOM_AspectRel, &P::fTXT_ScaleRel, &P::fTXT_SpecularityRel, &P::fTXT_LuminanceRel,
          &P::fTXT_ImageStructureRel, &P::fTXT_DistortHRel, &P::fTXT_DistortVRel, &P::fTXT_ColorSourceRel})
        m.*f = 0.13f;
    Panel()->Update();
    ASSERT_TRUE(Panel()->COM_DefaultsButton()->isEnabled());
    const P before = m;

    EXPECT_EQ(Recalculations([&] { Click(Panel()->COM_DefaultsButton()); }), 1);
    EXPECT_EQ(CountLines(m_strOutput, "CSePa_MaskControls::Common_OnDefaults()"), 1);
    P expected = before;
    // The expected mask is the old one with SetParamDefaults() applied, so the panel's button has
    // to give the same slider values as the mask's own method.
    expected.SetParamDefaults();
    EXPECT_FALSE(m.AreParamModified(expected));
    // The path and the texture index still differ from those of a new mask, yet the mask counts as
    // unmodified: AreParamModified() does not take them into account. That is why the kept values
    // are checked one by one below.
    EXPECT_FALSE(m.AreParamModified(P(P::eNONE, 0xFFFFFFFFu)));
    EXPECT_TRUE(m.bActive);
    EXPECT_FLOAT_EQ(m.fIntensityRel, 0.3f);
    EXPECT_TRUE(m.bCOM_Tiling);
    EXPECT_TRUE(m.bCOM_AutoAspect);
    EXPECT_EQ(m.strCOM_ImagePath, before.strCOM_ImagePath);
    EXPECT_EQ(m.iCOM_OriginalWidth, 640);
    EXPECT_EQ(m.iTXT_TextureIdx, 812);
    // The button switches itself off, as no slider value is left to reset.
    EXPECT_FALSE(Panel()->COM_DefaultsButton()->isEnabled());
    EXPECT_EQ(Panel()->COM_ZoomSlider()->GetValue(), qRound(P::sCOM_DefaultZoomRel() * 100.0f));
    EXPECT_EQ(m_Flags, std::vector<quint32>{1});

    // Without a selected mask: the line, nothing else.
    Masks()->OnSelectMask(D());
    // A default-made description selects nothing, so from here Param() has no mask to give and
    // must not be used.
    ASSERT_FALSE(Masks()->IsMaskSelected());
    m_Flags.clear();
    // Called directly. The method still writes its line to the output, but without a mask it
    // neither recalculates nor signals.
    EXPECT_EQ(Recalculations([&] { Panel()->Common_OnDefaults(); }), 0);
    EXPECT_EQ(CountLines(m_strOutput, "CSePa_MaskControls::Common_OnDefaults()"), 1);
    EXPECT_TRUE(m_Flags.empty());
}

// ---- the texture ----------------------------------------------------------------------------------------

// Slots 800 to 863 with small flat textures (kind 1, 8-bit RGB), a colour each; freed after.
struct CPagesTestTextures
{
    CPagesTestTextures()
    {
        // 64 slots, both ends included. The destructor runs over the same range, so a change here
        // has to be made there too.
        for (int slot = 800; slot <= 863; ++slot)
        {
            MP_UI_AllocTextureData(slot, 16, 16, 3, 1);
            auto* t = static_cast<unsigned char*>(MP_UI_GetTexturePointer(slot));
            const int i = slot - 800;
            for (int k = 0; k < 16 * 16; ++k)
            {
                // Red counts the column and green the row of an 8 by 8 grid. Slot 812 has i = 12,
                // so red is 40 + 4 * 28 = 152 and green is 40 + 1 * 28 = 68. The highest value is
                // 40 + 7 * 28 = 236, which still fits into a byte.
                t[k * 3 + 0] = static_cast<unsigned char>(40 + (i & 7) * 28);
                t[k * 3 + 1] = static_cast<unsigned char>(40 + (i >> 3) * 28);
                // Blue splits each texture into a left half of 60 and a right half of 200, so a
                // thumbnail also shows which side is which.
                t[k * 3 + 2] = static_cast<unsigned char>((k % 16) < 8 ? 60 : 200);
            }
        }
    }
    ~CPagesTestTextures()
    {
        for (int slot = 800; slot <= 863; ++slot)
            MP_UI_FreeTextureData(slot);
    }
};

TEST_F(SePaMaskPages, TheThumbnailAsksForTheSelectorAndAChoiceIsTakenOnce)
{
    // Declared first so that it is destroyed last: the slots are freed only after the page and its
    // selector are gone.
    CPagesTestTextures textures;
    SelectActive(D::eTEXTURE);
    Param()->iTXT_TextureIdx = 805;
    Panel()->Update();
    // The window's wiring: the thumbnail opens the selector at the mask's texture, the selector's
    // choice comes back to the panel.
    QWidget page;
    page.resize(600, 500);
    // The page is the selector's parent and deletes it, so there is no delete here. The
    // connections made below end with the selector.
    CSePa_Selector& selector = *new CSePa_Selector(&page);
    selector.setGeometry(0, 0, 600, 500);
    QSignalSpy asked(Panel(), &CSePa_MaskControls::SigSelectTexture);
    // The selector is set to the mask's texture before its page is shown, so it appears with that
    // texture already marked.
    QObject::connect(Panel(), &CSePa_MaskControls::SigSelectTexture, &selector,
                     [&](int slot)
                     {
                         selector.Init(slot);
                         page.show();
                     });
    QObject::connect(&selector, &CSePa_Selector::SigTextureSelected, Panel(),
                     &CSePa_MaskControls::OnTextureSelected);

    const P before = *Param();
    // Opening the selector is only a question to the user: the mask stays as it is and nothing is
    // recalculated until a texture is chosen.
    EXPECT_EQ(Recalculations([&] { Click(Panel()->TXT_Thumbnail()); }), 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first().toInt(), 805);
    EXPECT_FALSE(Param()->AreParamModified(before));
    EXPECT_EQ(Param()->iTXT_TextureIdx, 805);
    EXPECT_TRUE(m_Flags.empty());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The selector's thumbnails count from slot 800, so number 5 is texture 805, the mask's own.
    EXPECT_TRUE(selector.Thumbnail(5)->GetIconParam().bSelected);

    // The thirteenth texture, by a release over it.
    CSePa_Thumbnail* thirteenth = selector.Thumbnail(12);
    EXPECT_EQ(
        Recalculations(
            [&]
            {
                QTest::mousePress(thirteenth, Qt::LeftButton, Qt::NoModifier, thirteenth->rect().center());
                QTest::mouseRelease(thirteenth, Qt::LeftButton, Qt::NoModifier, thirteenth->rect().center());
            }),
        1);
    // Thumbnail 12 counts from 800 as well, which gives 812.
    EXPECT_EQ(Param()->iTXT_TextureIdx, 812);
    EXPECT_EQ(m_Flags, std::vector<quint32>{1});
    EXPECT_EQ(Panel()->TXT_Thumbnail()->GetIconParam(), CSePa_Thumbnail::SIconParam(812, false));

    // The same texture again: no recalculation, no signal.
    m_Flags.clear();
    // The panel compares the index with the mask's before it does anything, so choosing the
    // present texture again costs no calculation.
    EXPECT_EQ(Recalculations([&] { Panel()->OnTextureSelected(812); }), 0);
    EXPECT_TRUE(m_Flags.empty());
    // No texture: the index as it comes, the sliders off.
    EXPECT_EQ(Recalculations([&] { Panel()->OnTextureSelected(-1); }), 1);
    // -1 is a real change from 812, so it is stored and recalculated once like any other choice.
    // The thumbnail stays enabled, or no texture could be chosen again.
    EXPECT_EQ(Param()->iTXT_TextureIdx, -1);
    EXPECT_FALSE(Panel()->TXT_ScaleSlider()->IsEnabled());
    EXPECT_FALSE(Panel()->TXT_DefaultsButton()->isEnabled());
    EXPECT_TRUE(Panel()->TXT_Thumbnail()->isEnabled());
}

// ---- the composite picture ------------------------------------------------------------------------------

TEST_F(SePaMaskPages, APictureChosenInTheDialogIsScaledIntoTheMasksImage)
{
    SelectActive(D::eCOMPOSITE);
    const QString path = WritePicture(QStringLiteral("quadrants.png"), Quadrants(300, 200, false));
    m_strAnswer = path;
    EXPECT_EQ(Panel()->COM_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_CHECKERBOARD);
    EXPECT_EQ(Recalculations([&] { Click(Panel()->COM_Thumbnail()); }), 1);
    // The line break belongs to the text searched for, so the path has to be the last thing on the
    // line.
    EXPECT_EQ(CountLines(m_strOutput, ("CSePa_MaskControls::LoadImage() -> Size: 300 / 200   File: " +
                                       path.toStdString() + "\n")),
              1)
        << m_strOutput;
    EXPECT_TRUE(m_Boxes.isEmpty());
    EXPECT_EQ(Param()->strCOM_ImagePath, path);
    // The size of the file and not of the scaled image: the buffer holds 120 x 90 and the original
    // 300 x 200 would otherwise be lost.
    EXPECT_EQ(Param()->iCOM_OriginalWidth, 300);
    EXPECT_EQ(Param()->iCOM_OriginalHeight, 200);
    EXPECT_TRUE(CompositeImage()->IsOccupied());
    EXPECT_EQ(m_Flags, std::vector<quint32>{1});

    // The picture at the source's size, top row first, each quadrant's inside flat.
    ASSERT_EQ(CompositeImage()->Width(), kW);
    ASSERT_EQ(CompositeImage()->Height(), kH);
    const unsigned short* rgb = CompositeImage()->Data();
    // An 8-bit sample goes into the high byte, so 255 becomes 255 * 256 = 65280 and not 65535. The
    // points lie 10 pixels from the edges, well away from the borders at x = 60 and y = 45, where
    // scaling mixes the colours.
    EXPECT_EQ(PixelAt(rgb, kW, 10, 10), (std::vector<int>{65280, 0, 0}));
    EXPECT_EQ(PixelAt(rgb, kW, kW - 10, 10), (std::vector<int>{0, 65280, 0}));
    EXPECT_EQ(PixelAt(rgb, kW, 10, kH - 10), (std::vector<int>{0, 0, 65280}));
    EXPECT_EQ(PixelAt(rgb, kW, kW - 10, kH - 10), (std::vector<int>{65280, 65280, 65280}));

    // The page is ready now and its thumbnail shows the mask's image.
    EXPECT_EQ(Panel()->COM_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_IMAGE);
    // The thumbnail refers to the mask's own buffer. A later picture in the same buffer leaves
    // pointer and size as they are, so the panel has to ask for a new drawing itself, as the
    // second picture checks.
    EXPECT_EQ(Panel()->COM_Thumbnail()->GetIconParam().ImageMetric.buffer, CompositeImage()->Data());
    EXPECT_TRUE(Panel()->COM_ZoomSlider()->IsEnabled());
    EXPECT_TRUE(Panel()->COM_AspectSlider()->IsEnabled());

    // A second picture into the same buffer: the thumbnail is drawn anew from it.
    const QString second = WritePicture(QStringLiteral("deep.png"), Quadrants(64, 48, true));
    m_strAnswer = second;
    const QImage before = Panel()->COM_Thumbnail()->icon().pixmap(QSize(155, 113)).toImage();
    Click(Panel()->COM_Thumbnail());
    EXPECT_EQ(Param()->strCOM_ImagePath, second);
    EXPECT_EQ(Param()->iCOM_OriginalWidth, 64);
    EXPECT_EQ(Param()->iCOM_OriginalHeight, 48);
    // The 16-bit picture arrives with its exact sample, so neither loading nor scaling goes
    // through 8 bits.
    EXPECT_EQ(PixelAt(CompositeImage()->Data(), kW, 10, 10), (std::vector<int>{50000, 0, 0}));
    EXPECT_NE(Panel()->COM_Thumbnail()->icon().pixmap(QSize(155, 113)).toImage(), before);
}

TEST_F(SePaMaskPages, ACancelledDialogOrAPictureThatDoesNotLoadKeepsTheMaskAsItWas)
{
    SelectActive(D::eCOMPOSITE);
    // The mask holds a picture already.
    const QString good = WritePicture(QStringLiteral("good.png"), Quadrants(300, 200, false));
    m_strAnswer = good;
    Click(Panel()->COM_Thumbnail());
    ASSERT_EQ(Param()->strCOM_ImagePath, good);
    // Taken after the good picture is in. Each case below has to leave exactly these samples, so a
    // loader may not scale into the mask's buffer before it knows that the file can be read.
    const std::vector<unsigned short> pixels = CompositeCopy();

    QFile broken(m_Dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    // The first 300 bytes still carry a PNG's signature and header, so the file is recognised as a
    // picture and fails only while its data is read. That is a later point of failure than the
    // text file's.
    broken.write(goodFile.readAll().left(300));
    // Closing writes out what is still buffered; the panel opens the file by its name and would
    // otherwise find less in it.
    broken.close();
    QFile notes(m_Dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("no picture at all\n");
    notes.close();

    struct SCase
    {
        const char* pName;
        QString strAnswer;
        bool bBox;
    };
    // A cancelled dialog is no error and shows no box, while each of the three files that cannot
    // be loaded shows one. The mask has to stay the same in all four cases.
    const SCase cases[] = {
        {"cancelled", QString(), false},
        {"cut short", broken.fileName(), true},
        {"no picture", notes.fileName(), true},
        {"missing", m_Dir.filePath(QStringLiteral("gone.png")), true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_Flags.clear();
        m_Boxes.clear();
        m_strAnswer = c.strAnswer;
        const P before = *Param();
        EXPECT_EQ(Recalculations([&] { Click(Panel()->COM_Thumbnail()); }), 0);
        EXPECT_EQ(Param()->strCOM_ImagePath, good);
        EXPECT_EQ(Param()->iCOM_OriginalWidth, 300);
        EXPECT_EQ(Param()->iCOM_OriginalHeight, 200);
        EXPECT_FALSE(Param()->AreParamModified(before));
        EXPECT_TRUE(CompositeImage()->IsOccupied());
        // Compared with == inside EXPECT_TRUE, so a failure does not print two lists of 120 * 90 *
        // 3 = 32400 samples.
        EXPECT_TRUE(CompositeCopy() == pixels);
        EXPECT_TRUE(m_Flags.empty());
        if (c.bBox)
        {
            ASSERT_EQ(m_Boxes.size(), 1);
            // The box has to name the file, so the user knows which choice was refused.
            EXPECT_TRUE(m_Boxes.first().contains(QFileInfo(c.strAnswer).fileName()))
                << m_Boxes.first().toStdString();
            // The panel writes this same line for every failed load, a missing file included,
            // whatever the cause was.
            EXPECT_EQ(CountLines(m_strOutput, "CSePa_MaskControls::LoadImage() -> MP_OUTOFMEMORY"), 1);
        }
        else
            EXPECT_TRUE(m_Boxes.isEmpty());
    }

    // A mask that is no composite one asks for no file.
    const int dialogs = m_Host.m_iDialogs;
    SelectActive(D::eTEXTURE);
    // Called directly, because the composite page's thumbnail belongs to the other type and cannot
    // be clicked now. The method has to check the type itself.
    Panel()->COM_OnImageClicked();
    EXPECT_EQ(m_Host.m_iDialogs, dialogs);
    EXPECT_TRUE(m_Flags.empty());
}

TEST_F(SePaMaskPages, BothPagesGrabbedWithAPictureAndATexture)
{
    CPagesTestTextures textures;
    SelectActive(D::eCOMPOSITE);
    m_strAnswer = WritePicture(QStringLiteral("quadrants.png"), Quadrants(300, 200, false));
    Click(Panel()->COM_Thumbnail());
    Click(Panel()->COM_AutoAspectButton());
    // The bar keeps its own input delay here, so KeyUntil() may need several keys before one is
    // accepted.
    KeyUntil(Panel()->COM_ZoomSlider(), Qt::Key_End, 100);
    ASSERT_EQ(Panel()->COM_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_IMAGE);
    window_grab_support::GrabInto(kGrabFolder, Panel(), QStringLiteral("mask_pages_composite"));
    EXPECT_TRUE(Panel()->COM_Thumbnail()->isVisible());
    EXPECT_TRUE(Panel()->COM_DefaultsButton()->isVisible());

    SelectActive(D::eTEXTURE);
    Panel()->OnTextureSelected(805);
    ASSERT_EQ(Panel()->TXT_Thumbnail()->GetIconKind(), CSePa_Thumbnail::eICON_TEXTURE);
    window_grab_support::GrabInto(kGrabFolder, Panel(), QStringLiteral("mask_pages_texture"));
    EXPECT_TRUE(Panel()->TXT_ColorSourceSlider()->isVisible());
}

// ---- the loader -----------------------------------------------------------------------------------------

TEST(SePaCompositeImageLoader, CodesSizesAndPixelKinds)
{
    QTemporaryDir dir;
    const QString flat = dir.filePath(QStringLiteral("flat.png"));
    ASSERT_TRUE(Quadrants(40, 30, false).save(flat));
    // The buffer is filled with 7 and the sizes start at -5, values that no result here produces.
    // Anything a refused call writes is therefore seen.
    std::vector<unsigned short> buffer(40 * 30 * 3, 7);
    int w = -5, h = -5;
    QString reason;
    // Bad arguments are told apart by code: -2 for no buffer, -7 for a width or height that is not
    // positive, -8 for an empty path. All are refused before the buffer or the sizes are touched.
    EXPECT_EQ(SePaCompositeImage::LoadRGB48(flat, 40, 30, nullptr, &w, &h, &reason), -2);
    EXPECT_EQ(SePaCompositeImage::LoadRGB48(flat, 0, 30, buffer.data(), &w, &h, &reason), -7);
    EXPECT_EQ(SePaCompositeImage::LoadRGB48(flat, 40, -1, buffer.data(), &w, &h, &reason), -7);
    EXPECT_EQ(SePaCompositeImage::LoadRGB48(QString(), 40, 30, buffer.data(), &w, &h, &reason), -8);
    EXPECT_EQ(w, -5);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned short s) { return s == 7; }));

    // The same size: every pixel as the converter gives it (8 bits in the high byte).
    EXPECT_EQ(SePaCompositeImage::LoadRGB48(flat, 40, 30, buffer.data(), &w, &h, nullptr), 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // At the same size no scaling mixes neighbours, so even the four corner pixels are exact.
    EXPECT_EQ(PixelAt(buffer.data(), 40, 0, 0), (std::vector<int>{65280, 0, 0}));
    EXPECT_EQ(PixelAt(buffer.data(), 40, 39, 0), (std::vector<int>{0, 65280, 0}));
    EXPECT_EQ(PixelAt(buffer.data(), 40, 0, 29), (std::vector<int>{0, 0, 65280}));
    EXPECT_EQ(PixelAt(buffer.data(), 40, 39, 29), (std::vector<int>{65280, 65280, 65280}));

    // Grey, palette and 16-bit pictures, scaled up and down, the sizes optional.
    struct SCase
    {
        const char* pName;
        QImage image;
        int iTargetW, iTargetH;
        std::vector<int> topLeft;
    };
    QImage grey(50, 20, QImage::Format_Grayscale8);
    grey.fill(200);
    QImage palette = Quadrants(50, 20, false).convertToFormat(QImage::Format_Indexed8);
    // Expected samples follow the same rule as before: grey 200 becomes 200 * 256 = 51200, while
    // the 16-bit 50000 stays as it is. The palette case grows from 50 x 20 to 100 x 40, the other
    // two shrink.
    const SCase cases[] = {
        {"grey", grey, 13, 7, {51200, 51200, 51200}},
        {"palette", palette, 100, 40, {65280, 0, 0}},
        {"16-bit", Quadrants(50, 20, true), 25, 10, {50000, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        const QString path = dir.filePath(QString::fromLatin1(c.pName) + QStringLiteral(".png"));
        ASSERT_TRUE(c.image.save(path));
        // Filled with 1, which is no expected sample, so a pixel the loader left out cannot pass
        // for a result.
        std::vector<unsigned short> out(static_cast<size_t>(c.iTargetW) * c.iTargetH * 3, 1);
        EXPECT_EQ(SePaCompositeImage::LoadRGB48(path, c.iTargetW, c.iTargetH, out.data(), nullptr, nullptr,
                                                nullptr),
                  0);
        // Pixel (1, 1) lies inside the top left quadrant at every target size, the smallest being
        // 13 x 7.
        EXPECT_EQ(PixelAt(out.data(), c.iTargetW, 1, 1), c.topLeft);
    }

    // A floating-point picture (white 1.0 left, black right), scaled; and a picture of double samples,
    // which is no picture to blend in: refused, the buffer untouched.
    {
        FIBITMAP* hdr = FreeImage_AllocateT(FIT_RGBF, 32, 16);
        ASSERT_NE(hdr, nullptr);
        for (unsigned y = 0; y < 16; ++y)
        {
            // FreeImage counts its scan lines from the bottom. That makes no difference here
            // because all rows are the same.
            auto* row = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(hdr, static_cast<int>(y)));
            for (unsigned x = 0; x < 32; ++x)
                row[x].red = row[x].green = row[x].blue = x < 16 ? 1.0f : 0.0f;
        }
        const QString path = dir.filePath(QStringLiteral("halves.hdr"));
        ASSERT_TRUE(FreeImage_Save(FIF_HDR, hdr, path.toLocal8Bit().constData(), 0));
        // The bitmap belongs to the test and is freed once it is saved; the loader reads the file
        // and not this object.
        FreeImage_Unload(hdr);
        std::vector<unsigned short> out(16 * 8 * 3, 1);
        EXPECT_EQ(SePaCompositeImage::LoadRGB48(path, 16, 8, out.data(), &w, &h, nullptr), 0);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 16);
        // White comes out near full scale (the display gamma and the kernel's border take a little).
        for (int sample : PixelAt(out.data(), 16, 1, 4))
            EXPECT_GT(sample, 64000);
        EXPECT_EQ(PixelAt(out.data(), 16, 14, 4), (std::vector<int>{0, 0, 0}));

        FIBITMAP* doubles = FreeImage_AllocateT(FIT_DOUBLE, 40, 30);
        ASSERT_NE(doubles, nullptr);
        const QString doublePath = dir.filePath(QStringLiteral("doubles.tif"));
        ASSERT_TRUE(FreeImage_Save(FIF_TIFF, doubles, doublePath.toLocal8Bit().constData(), 0));
        FreeImage_Unload(doubles);
        std::fill(buffer.begin(), buffer.end(), 7);
        reason.clear();
        EXPECT_EQ(SePaCompositeImage::LoadRGB48(doublePath, 40, 30, buffer.data(), nullptr, nullptr, &reason),
                  -1);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned short s) { return s == 7; }));
    }

    // Not loaded: the buffer and sizes untouched, a reason given.
    std::fill(buffer.begin(), buffer.end(), 7);
    w = h = -5;
    reason.clear();
    EXPECT_EQ(SePaCompositeImage::LoadRGB48(dir.filePath(QStringLiteral("none.png")), 40, 30, buffer.data(),
                                            &w, &h, &reason),
              -1);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(w, -5);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned short s) { return s == 7; }));
}

// The main window's loader and dialog behind the real panel: the dialog's caption, the picture in.
class SePaMaskPagesMainWindow : public FreshHome
{
};

TEST_F(SePaMaskPagesMainWindow, TheMainWindowChoosesAndLoadsThePicture)
{
    HDRMainWindow* main = Build();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(Quadrants(160, 60, false).save(path));
    std::vector<unsigned short> buffer(80 * 60 * 3, 0);
    int w = 0, h = 0;
    EXPECT_EQ(main->ResultSaving().LoadImageToRGB48Buffer(path, 80, 60, nullptr, &w, &h, nullptr), -2);
    EXPECT_EQ(main->ResultSaving().LoadImageToRGB48Buffer(path, 80, 0, buffer.data(), &w, &h, nullptr), -7);
    EXPECT_EQ(main->ResultSaving().LoadImageToRGB48Buffer(QString(), 80, 60, buffer.data(), &w, &h, nullptr), -8);
    EXPECT_EQ(main->ResultSaving().LoadImageToRGB48Buffer(path, 80, 60, buffer.data(), &w, &h, nullptr), 0);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 60);
    EXPECT_EQ(PixelAt(buffer.data(), 80, 5, 5), (std::vector<int>{65280, 0, 0}));

    // The panel on the main window as its host: the dialog "Bild einladen" through the answerer.
    std::vector<unsigned short> source = painter_support::EdgePicture(80, 60, 40);
    CSelectivePainter window(nullptr);
    window.HandInImages(Helper::SImageMetric(source.data(), Helper::CSize(80, 60)),
                        Helper::SImageMetric(source.data(), Helper::CSize(80, 60)));
    ASSERT_TRUE(window.Init());
    CSePa_MaskControls panel(&window);
    panel.SetCompositeImageHost(&main->ResultSaving());
    QObject::connect(&panel, &CSePa_MaskControls::SigSelected, window.m_pMaskContainer,
                     &CSePa_MaskContainer::OnSelectMask);
    panel.OnTypeSelected(static_cast<int>(D::eCOMPOSITE), true);
    window.m_pMaskContainer->GetSelectedMaskParam()->bActive = true;
    panel.Update();
    QStringList captions;
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& r)
        {
            captions << r.sCaption;
            return QStringList{path};
        });
    QSignalSpy updates(&panel, &CSePa_MaskControls::SigUpdate);
    QTest::mouseClick(panel.COM_Thumbnail(), Qt::LeftButton);
    CDialogAnswerer::SetFileAnswerer(nullptr);
    EXPECT_EQ(captions, QStringList{QStringLiteral("Bild einladen")});
    EXPECT_EQ(updates.size(), 1);
    const SSePa_MaskParam* param = window.m_pMaskContainer->GetSelectedMaskParam();
    EXPECT_EQ(param->strCOM_ImagePath, path);
    EXPECT_EQ(param->iCOM_OriginalWidth, 160);
    const CSePa_ImageBuffer* image = window.m_pImageContainer->AccessCompositeImage(0);
    EXPECT_TRUE(image->IsOccupied());
    EXPECT_EQ(PixelAt(image->Data(), 80, 70, 5), (std::vector<int>{0, 65280, 0}));
}
} // namespace mask_pages_test
