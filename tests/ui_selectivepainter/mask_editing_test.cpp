// The mask container's editing: selection, undo, clipboard, clear, invert, the rendered pictures and
// their sizes after a geometric task.
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"

namespace mask_editing_test
{
using D = CSePa_MaskDescription;

// Writes the samples alone and leaves the occupied flag as it is, so a test that needs the flag
// sets it with SetOccupied.
void FillValue(CSePa_MaskBuffer& m, unsigned short v)
{
    for (std::uint64_t i = 0; i < m.SampleCount(); ++i)
        m.Data()[i] = v;
}

// A snapshot that owns its samples: later edits, clears or pastes in the buffer do not change it.
std::vector<unsigned short> Copy(const CSePa_MaskBuffer& m)
{
    return std::vector<unsigned short>(m.Data(), m.Data() + m.SampleCount());
}

// Passes the same point twice, so the brush has no stretch between two positions. The relative
// size is the size divided by 1024: 1024 gives 1.0 and 256 gives 0.25.
SSePa_Brush Brush(int x, int y, int size)
{
    SSePa_Brush b;
    QImage preview(8, 8, QImage::Format_ARGB32);
    preview.fill(Qt::white);
    b.Set(Helper::CPoint(x, y), Helper::CPoint(x, y), size, static_cast<float>(size) / 1024.0f, preview);
    return b;
}

class SePaMaskEditing : public ::testing::Test
{
protected:
    // Both calls are needed, in this order: as the first test shows, a container with created
    // masks still refuses a selection until tInit has run. The 40 x 30 masks hold 1200 samples
    // each, so the last index is 1199.
    void SetUp() override
    {
        m_Masks.tCreateMasks(Helper::CSize(40, 30));
        m_Masks.tInit();
    }
    CSePa_MaskContainer m_Masks{nullptr};
    // Two kinds of different groups, so that a test can tell state kept for one kind from state
    // shared by the whole container.
    const D m_Blur{D::eSTANDARD, D::eBLUR};
    const D m_Texture{D::eTEXTURE, 3u};
};

TEST_F(SePaMaskEditing, SelectionBeforeStartAndInvalidKinds)
{
    CSePa_MaskContainer masks(nullptr);
    QSignalSpy updates(&masks, &CSePa_MaskContainer::SigUpdate);
    // With no masks created, the call must have no effect at all: neither a signal nor a
    // selection.
    masks.OnSelectMask(m_Blur);
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(masks.IsMaskSelected());
    masks.tCreateMasks(Helper::CSize(4, 4));
    // Created masks are not enough. Without tInit the selection is still refused.
    masks.OnSelectMask(m_Blur);
    EXPECT_FALSE(masks.IsMaskSelected());

    QSignalSpy spy(&m_Masks, &CSePa_MaskContainer::SigUpdate);
    int recalculated = 0;
    m_Masks.SetRecalculateHook([&] { ++recalculated; });
    // On a started container an invalid kind counts as deselecting: the update signal is still
    // sent, with 1 as its first argument, and the recalculation hook runs once, but no mask is
    // selected and the picture is null.
    m_Masks.OnSelectMask(D());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toUInt(), 1u);
    EXPECT_EQ(recalculated, 1);
    EXPECT_FALSE(m_Masks.IsMaskSelected());
    EXPECT_TRUE(m_Masks.GetSelectedMaskImage().isNull());
    m_Masks.OnSelectMask(m_Blur);
    EXPECT_TRUE(m_Masks.IsMaskSelected());
    EXPECT_EQ(m_Masks.GetSelectedMaskImage().size(), QSize(40, 30));
    // An invalid kind reaches the spare only: nothing belonging to a kind changes.
    m_Masks.GetParam(D())->bActive = true;
    // The flag written through the pointer just before is gone at the next access, so nothing can
    // be stored under an invalid kind.
    EXPECT_FALSE(m_Masks.GetParam(D())->bActive);
    SSePa_MaskParam p(SSePa_ParamBase::eTYPE_STANDARD, 7);
    p.fIntensityRel = 0.25f;
    m_Masks.SetParam(D(), p);
    // Only the set with a valid kind is read back. 0.25 has an exact float representation, so
    // comparing for equality is sound.
    m_Masks.SetParam(m_Blur, p);
    EXPECT_EQ(m_Masks.GetParam(m_Blur)->fIntensityRel, 0.25f);
}

TEST_F(SePaMaskEditing, UndoBelongsToOneKindAndIsOneStepDeep)
{
    m_Masks.OnSelectMask(m_Blur);
    // This reference stays bound to the blur mask's buffer while the selection moves to the
    // texture kind and back, so the checks at the end still look at the same samples.
    CSePa_MaskBuffer& blur = *m_Masks.AccessSelectedMask();
    FillValue(blur, 1234);
    blur.SetOccupied(true);
    const std::vector<unsigned short> painted = Copy(blur);
    // Must come before the clear: the undo step holds the samples as they are at this call, which
    // is the state brought back below.
    m_Masks.CopySelectedMaskToUndo();
    ASSERT_TRUE(m_Masks.ClearSelectedMask());
    EXPECT_FALSE(blur.IsOccupied());
    EXPECT_EQ(blur.Data()[0], 0);
    EXPECT_TRUE(m_Masks.IsUndoAvailable());
    // With another kind selected the stored step is neither offered nor applied, otherwise one
    // kind's samples would land in another's mask.
    m_Masks.OnSelectMask(m_Texture);
    EXPECT_FALSE(m_Masks.IsUndoAvailable());
    EXPECT_FALSE(m_Masks.CopyUndoToSelectedMask());
    // The detour over the other kind, including its refused undo, has not used up the step.
    m_Masks.OnSelectMask(m_Blur);
    EXPECT_TRUE(m_Masks.IsUndoAvailable());
    EXPECT_TRUE(m_Masks.CopyUndoToSelectedMask());
    EXPECT_EQ(Copy(blur), painted);
    // The undo brings back the occupied flag as well as the samples; the clear had reset both.
    EXPECT_TRUE(blur.IsOccupied());
    // The first restore consumed the step, so a second one in a row has nothing to apply.
    EXPECT_FALSE(m_Masks.CopyUndoToSelectedMask());
}

TEST_F(SePaMaskEditing, PasteIntoAnotherKindSetsItsActiveFlagAndClipboardStays)
{
    m_Masks.OnSelectMask(m_Blur);
    FillValue(*m_Masks.AccessSelectedMask(), 777);
    m_Masks.CopySelectedMaskToClipboard();
    m_Masks.OnSelectMask(m_Texture);
    // Checked before the paste, so that the flag found set afterwards can only come from the
    // paste.
    EXPECT_FALSE(m_Masks.GetParam(m_Texture)->bActive);
    ASSERT_TRUE(m_Masks.CopyClipboardToSelectedMask());
    EXPECT_EQ(Copy(*m_Masks.AccessMask(m_Texture)), Copy(*m_Masks.AccessMask(m_Blur)));
    EXPECT_TRUE(m_Masks.GetParam(m_Texture)->bActive);
    EXPECT_TRUE(m_Masks.AccessMask(m_Texture)->IsOccupied());
    const D other(D::eCOMPOSITE, 2u);
    m_Masks.OnSelectMask(other);
    // The first paste did not empty the clipboard, so the same content can go into a third mask.
    EXPECT_TRUE(m_Masks.IsClipboardAvailable());
    EXPECT_TRUE(m_Masks.CopyClipboardToSelectedMask());
    EXPECT_EQ(m_Masks.AccessMask(other)->Data()[5], 777);
    // A geometric task drops the clipboard.
    m_Masks.tMirror();
    EXPECT_FALSE(m_Masks.IsClipboardAvailable());
}

TEST_F(SePaMaskEditing, InvertOfABlankMaskIsFullAndOccupied)
{
    // Without a selection there is nothing to invert, and the call reports that by returning
    // false.
    EXPECT_FALSE(m_Masks.InvertSelectedMask());
    m_Masks.OnSelectMask(m_Texture);
    // Makes sure the mask starts out blank, so that the occupied flag checked later is the work of
    // the inversion. Each sample goes from 0 to 65535 - 0 = 65535.
    ASSERT_FALSE(m_Masks.AccessSelectedMask()->IsOccupied());
    ASSERT_TRUE(m_Masks.InvertSelectedMask());
    for (unsigned short v : Copy(*m_Masks.AccessSelectedMask()))
        ASSERT_EQ(v, 65535);
    EXPECT_TRUE(m_Masks.AccessSelectedMask()->IsOccupied());
    // Full and white: alpha 255 - the engine's table maps the high byte - everywhere.
    const QImage image = m_Masks.GetSelectedMaskImage();
    ASSERT_EQ(image.size(), QSize(40, 30));
    // Compares two opposite corners, the first and the last pixel, so an inversion rendered only
    // in part would show.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), qAlpha(image.pixel(39, 29)));
    EXPECT_GT(qAlpha(image.pixel(0, 0)), 250);
}

// A mask of zeros leaves its picture fully transparent, which the view then skips: the picture must
// hold only zeros whenever it is called blank, whatever was rendered into its pixels before.
TEST_F(SePaMaskEditing, AMaskOfZerosGivesABlankPictureEvenAfterAPaintedOne)
{
    // Compares the whole ARGB value with 0, not the alpha alone, and stops at the first pixel that
    // differs.
    const auto allZero = [](const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != 0u)
                    return false;
        return true;
    };
    m_Masks.OnSelectMask(m_Blur);
    EXPECT_TRUE(m_Masks.IsSelectedMaskImageBlank());
    EXPECT_TRUE(allZero(m_Masks.GetSelectedMaskImage()));
    // A painted mask, then an empty one selected: its pixels are rendered again.
    FillValue(*m_Masks.AccessSelectedMask(), 40000);
    // Writing samples through Data() does not touch the picture; it shows them only after this
    // refresh. Selecting a mask, as done below, renders without a separate call.
    m_Masks.RefreshSelectedMaskImage();
    EXPECT_FALSE(m_Masks.IsSelectedMaskImageBlank());
    EXPECT_FALSE(allZero(m_Masks.GetSelectedMaskImage()));
    m_Masks.OnSelectMask(m_Texture);
    EXPECT_TRUE(m_Masks.IsSelectedMaskImageBlank());
    EXPECT_TRUE(allZero(m_Masks.GetSelectedMaskImage()));
    // A brush on the empty mask is not blank any more, nor is one sample in the mask's last corner.
    ASSERT_TRUE(m_Masks.UtilizeSelectedMask(Brush(20, 15, 6)));
    // No sample of this mask was written, yet the picture no longer counts as blank: a brush call
    // ends the blank state whatever it finds in the mask.
    EXPECT_FALSE(m_Masks.IsSelectedMaskImageBlank());
    m_Masks.ClearSelectedMask();
    m_Masks.RefreshSelectedMaskImage();
    EXPECT_TRUE(m_Masks.IsSelectedMaskImageBlank());
    EXPECT_TRUE(allZero(m_Masks.GetSelectedMaskImage()));
    // Index 40 * 30 - 1 = 1199 is column 39 of row 29, the last sample, so a blank check that
    // stops early would miss it.
    m_Masks.AccessSelectedMask()->Data()[40 * 30 - 1] = 65535;
    m_Masks.RefreshSelectedMaskImage();
    EXPECT_FALSE(m_Masks.IsSelectedMaskImageBlank());
    EXPECT_GT(qAlpha(m_Masks.GetSelectedMaskImage().pixel(39, 29)), 250);
}

TEST_F(SePaMaskEditing, BrushUpdatesOnlyItsClampedSquare)
{
    m_Masks.OnSelectMask(m_Blur);
    CSePa_MaskBuffer& mask = *m_Masks.AccessSelectedMask();
    FillValue(mask, 65535);
    m_Masks.RefreshSelectedMaskImage();
    // A deep copy, so that rendering into the container's picture later cannot change the
    // reference pixels.
    const QImage before = m_Masks.GetSelectedMaskImage().copy();
    // The samples are zeroed without a refresh, so the picture still shows the full mask. Whatever
    // turns transparent after the brush call was therefore rendered by that call, and the rest
    // must keep its old pixels.
    FillValue(mask, 0);
    ASSERT_TRUE(m_Masks.UtilizeSelectedMask(Brush(0, 0, 10)));
    // Using the brush also switches the kind's active flag on.
    EXPECT_TRUE(m_Masks.GetParam(m_Blur)->bActive);
    const QImage after = m_Masks.GetSelectedMaskImage();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // The brush of size 10 sits at the corner (0, 0). The part of its square with negative
            // coordinates is cut off, leaving columns and rows 0 to 6, or 49 pixels.
            const bool inside = x <= 6 && y <= 6;
            if (inside)
                ASSERT_EQ(qAlpha(after.pixel(x, y)), 0) << x << "," << y;
            else
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
}

// The display pictures follow the masks' size: a render after a turn writes within them.
TEST(SePaMaskRendering, RenderingAfterARotationStaysInsideItsBuffers)
{
    CSePa_MaskContainer masks(nullptr);
    // Width and height differ, so pictures that kept their old size after the turn would be too
    // narrow or too short for the new masks.
    masks.tCreateMasks(Helper::CSize(300, 200));
    masks.tInit();
    const D kind(D::eSTANDARD, 0u);
    masks.OnSelectMask(kind);
    FillValue(*masks.AccessSelectedMask(), 40000);
    masks.AccessSelectedMask()->SetOccupied(true);
    masks.RefreshSelectedMaskImage();
    // The overlay has its own samples and picture, independent of the selected mask, and is
    // rendered by its own call.
    FillValue(*masks.AccessOverlayMask(), 30000);
    masks.UtilizeOverlayMask();
    masks.tRotateRight();
    masks.RefreshSelectedMaskImage();
    EXPECT_EQ(masks.GetSelectedMaskImage().size(), QSize(200, 300));
    // The turned mask is 200 x 300, so (199, 299) is its last pixel and the brush reaches past two
    // edges. The next brush, of size 1024, is larger than the whole mask.
    ASSERT_TRUE(masks.UtilizeSelectedMask(Brush(199, 299, 60)));
    ASSERT_TRUE(masks.UtilizeSelectedMask(Brush(0, 299, 1024)));
    masks.UtilizeOverlayMask();
    EXPECT_EQ(masks.GetOverlayMaskImage().size(), QSize(200, 300));
    // Left 10 and right 50 give a width of 40, top 10 and bottom 40 a height of 30, so (39, 29)
    // below is the last pixel after the crop.
    masks.tCrop(
        []
        {
            Helper::CRect r;
            r.setLeft(10);
            r.setTop(10);
            r.setRight(50);
            r.setBottom(40);
            return r;
        }());
    masks.UtilizeSelectedMask(Brush(39, 29, 8));
    masks.RefreshSelectedMaskImage();
    EXPECT_EQ(masks.GetSelectedMaskImage().size(), QSize(40, 30));
    masks.UtilizeOverlayMask();
    EXPECT_EQ(masks.GetOverlayMaskImage().size(), QSize(40, 30));
    // Clearing the overlay also clears its picture; no render call is needed in between.
    masks.ClearOverlayMask();
    EXPECT_EQ(qAlpha(masks.GetOverlayMaskImage().pixel(3, 3)), 0);
    // Exit drops the pictures too, so the selected mask's image is null afterwards.
    masks.Exit();
    EXPECT_TRUE(masks.GetSelectedMaskImage().isNull());
}

// The selected mask and the pick overlay drawn over a picture, as the painting view shows them.
TEST(SePaMaskRendering, MaskAndOverlayOverAPicture)
{
    const int w = 320, h = 200;
    CSePa_MaskContainer masks(nullptr);
    // Red is well above green in this colour, which is what the check on the disc's centre relies
    // on.
    masks.SetMaskColourHook([] { return QColor(255, 64, 32); });
    masks.tCreateMasks(Helper::CSize(w, h));
    masks.tInit();
    masks.OnSelectMask(D(D::eSTANDARD, 1u));
    unsigned short* m = masks.AccessSelectedMask()->Data();
    unsigned short* o = masks.AccessOverlayMask()->Data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int dx = x - 110, dy = y - 100;
            // The mask is a disc of radius 80 around (110, 100) that fades with the squared
            // distance: 65535 at the centre, 65535 - 32767 = 32768 at d2 = 3200, and 0 from d2 =
            // 6400 on. The product is at most 6399 * 65535, which fits an int. The overlay rises
            // from 201 * 200 = 40200 to 289 * 200 = 57800, within 16 bits.
            const int d2 = dx * dx + dy * dy;
            m[y * w + x] = d2 < 80 * 80 ? static_cast<unsigned short>(65535 - d2 * 65535 / (80 * 80)) : 0;
            o[y * w + x] =
                (x > 200 && x < 290 && y > 40 && y < 160) ? static_cast<unsigned short>(x * 200) : 0;
        }
    masks.RefreshSelectedMaskImage();
    masks.UtilizeOverlayMask();
    QImage picture(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    {
        // The inner block ends the painter before the picture is saved. The overlay is drawn
        // second and so lies above the mask.
        QPainter painter(&picture);
        painter.drawImage(0, 0, masks.GetSelectedMaskImage());
        painter.drawImage(0, 0, masks.GetOverlayMaskImage());
    }
    const QString out = QDir::temp().filePath(QStringLiteral("halvero-sepa-mask-overlay.png"));
    ASSERT_TRUE(picture.save(out));
    // Centre of the disc: the mask's colour at full strength; far corner: the picture alone.
    const QImage sel = masks.GetSelectedMaskImage();
    EXPECT_GT(qAlpha(sel.pixel(110, 100)), 250);
    EXPECT_GT(qRed(sel.pixel(110, 100)), qGreen(sel.pixel(110, 100)));
    // (0, 199) is 110 columns and 99 rows from the centre, so d2 = 21901, far outside the disc.
    EXPECT_EQ(qAlpha(sel.pixel(0, 199)), 0);
    EXPECT_EQ(qAlpha(masks.GetOverlayMaskImage().pixel(10, 10)), 0);
    // The overlay's sample here is 280 * 200 = 56000, whose high byte is 218.
    EXPECT_GT(qAlpha(masks.GetOverlayMaskImage().pixel(280, 100)), 200);
}
} // namespace mask_editing_test
