// The buffer containers: geometric tasks, creation and destruction, buffer files and their checks.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MP_calc.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"

namespace containers_test
{
using D = CSePa_MaskDescription;

// A sample value that names its pixel and channel, so that any misplaced pixel shows.
unsigned short Pattern(int x, int y, int c, int seed)
{
    // The sum is cut to its low 16 bits: Pattern(5, 6, 0, 3) is 655 + 47514 + 3000 = 51169, while
    // 9 * 7919 = 71271 wraps to 5735. In a large buffer two pixels can therefore share a value. A
    // seed of 1 or more keeps the first sample of these small seeds non-zero, so a filled buffer
    // never passes as blank.
    return static_cast<unsigned short>((x * 131 + y * 7919 + c * 17 + seed * 1000) & 0xFFFF);
}

// Needs a created buffer, since it writes straight through Data().
template <class B> void Fill(B& buffer, int seed)
{
    unsigned short* p = buffer.Data();
    // Samples lie row by row with the channels of a pixel side by side and no padding: in a 4
    // pixel wide image, channel 2 of pixel (1, 1) is sample (4 + 1) * 3 + 2 = 17.
    for (int y = 0; y < buffer.Height(); ++y)
        for (int x = 0; x < buffer.Width(); ++x)
            for (int c = 0; c < B::kSamples; ++c)
                p[(static_cast<size_t>(y) * buffer.Width() + x) * B::kSamples + c] = Pattern(x, y, c, seed);
    // Crops carry over the pixels of occupied buffers and saving writes files only for them, so
    // the tests depend on this flag as much as on the samples.
    buffer.SetOccupied(true);
}

// Uses the same index as Fill() and checks no range, so a test must be sure of the buffer's size
// before it loops over pixels. The default channel suits masks, which have one sample per pixel.
template <class B> unsigned short At(const B& buffer, int x, int y, int c = 0)
{
    return buffer.Data()[(static_cast<size_t>(y) * buffer.Width() + x) * B::kSamples + c];
}

// A buffer with no samples counts as blank too, so tests that expect blank pixels at a certain
// size have to check the size separately.
template <class B> bool IsBlank(const B& buffer)
{
    for (std::uint64_t i = 0; i < buffer.SampleCount(); ++i)
        if (buffer.Data()[i] != 0)
            return false;
    return true;
}

// The copy is independent of the buffer, so it can still be compared after the buffer has been
// turned, cropped or destroyed.
template <class B> std::vector<unsigned short> Samples(const B& buffer)
{
    return std::vector<unsigned short>(buffer.Data(), buffer.Data() + buffer.SampleCount());
}

// The values pass through unchanged. tCrop() takes right and bottom as exclusive, so left 10 and
// right 110 mean a width of 100.
Helper::CRect Edges(int left, int top, int right, int bottom)
{
    Helper::CRect r;
    r.setLeft(left);
    r.setTop(top);
    r.setRight(right);
    r.setBottom(bottom);
    return r;
}

class SePaContainers : public ::testing::Test
{
protected:
    // The compression mode lives outside the fixture and some tests change it. Saving it here and
    // putting it back in TearDown(), which runs even after a failed ASSERT, keeps one test from
    // changing the file format of the next.
    void SetUp() override { m_iCompression = MP_UI_GetBufferCompressionMode(); }
    void TearDown() override { MP_UI_SetBufferCompressionMode(m_iCompression); }

    // Looks the mask up on each call, so a test sees the buffer the container holds now, also
    // after a crop, a turn or a load.
    CSePa_MaskBuffer* Std(int i) { return m_Masks.AccessMask(D(D::eSTANDARD, static_cast<unsigned>(i))); }
    CSePa_MaskContainer m_Masks{nullptr};
    CSePa_ImageContainer m_Images{nullptr};
    int m_iCompression = 0;
};

TEST_F(SePaContainers, CropTakesTheRectangleOfOccupiedBuffers)
{
    m_Masks.tCreateMasks(Helper::CSize(200, 100));
    m_Images.tCreateImages(Helper::CSize(200, 100));
    // One buffer per container is filled and the rest stay unoccupied, so both ways a crop can
    // treat a buffer are covered.
    Fill(*Std(3), 1);
    Fill(*m_Images.AccessCompositeImage(2), 2);
    m_Masks.tCrop(Edges(10, 20, 110, 70));
    m_Images.tCrop(Edges(10, 20, 110, 70));
    EXPECT_EQ(m_Masks.GetSize(), Helper::CSize(100, 50));
    EXPECT_EQ(m_Images.GetSize(), Helper::CSize(100, 50));
    const CSePa_MaskBuffer& m = *Std(3);
    const CSePa_ImageBuffer& im = *m_Images.AccessCompositeImage(2);
    // The sizes are asserted first because At() would read outside the samples if a buffer were
    // smaller than the loops below.
    ASSERT_EQ(m.GetSize(), Helper::CSize(100, 50));
    ASSERT_EQ(im.GetSize(), Helper::CSize(100, 50));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
        {
            // Pixel (0, 0) must hold old pixel (10, 20), and the last one, (99, 49), old pixel
            // (109, 69), just inside the exclusive edges 110 and 70.
            ASSERT_EQ(At(m, x, y), Pattern(x + 10, y + 20, 0, 1));
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(At(im, x, y, c), Pattern(x + 10, y + 20, c, 2));
        }
    // Unoccupied buffers are blank at the new size; the container's own masks too.
    EXPECT_EQ(Std(4)->GetSize(), Helper::CSize(100, 50));
    EXPECT_TRUE(IsBlank(*Std(4)));
    EXPECT_EQ(m_Masks.AccessOverlayMask()->GetSize(), Helper::CSize(100, 50));
    // The work buffer serves only while pixels are moved and must hold no block once the crop is
    // over.
    EXPECT_FALSE(m_Masks.GetWorkBuffer().IsValid());
}

TEST_F(SePaContainers, CropEdgesAreExclusive)
{
    m_Masks.tCreateMasks(Helper::CSize(20, 10));
    Fill(*Std(0), 3);
    // From 5 to 6 and from 6 to 7 is one column and one row, so exactly old pixel (5, 6) remains.
    m_Masks.tCrop(Edges(5, 6, 6, 7));
    EXPECT_EQ(m_Masks.GetSize(), Helper::CSize(1, 1));
    EXPECT_EQ(At(*Std(0), 0, 0), Pattern(5, 6, 0, 3));
    const std::vector<unsigned short> before = Samples(*Std(0));
    // Zero width and zero height are each refused, although both rectangles lie inside the buffer.
    EXPECT_THROW(m_Masks.tCrop(Edges(0, 0, 0, 1)), Helper::CExceptionInvalidParameter);
    EXPECT_THROW(m_Masks.tCrop(Edges(0, 0, 1, 0)), Helper::CExceptionInvalidParameter);
    EXPECT_EQ(m_Masks.GetSize(), Helper::CSize(1, 1));
    EXPECT_EQ(Samples(*Std(0)), before);
    EXPECT_TRUE(Std(0)->IsOccupied());
}

// A crop reaching outside the buffers used to blank every occupied buffer; it is refused now and
// nothing changes.
TEST_F(SePaContainers, CropReachingOutsideIsRefusedAndNothingChanges)
{
    m_Masks.tCreateMasks(Helper::CSize(30, 20));
    m_Images.tCreateImages(Helper::CSize(30, 20));
    Fill(*Std(1), 4);
    Fill(*m_Images.AccessCompositeImage(0), 5);
    m_Masks.OnSelectMask(D(D::eSTANDARD, 1u)); // not initialised: ignored
    const std::vector<unsigned short> mask = Samples(*Std(1));
    const std::vector<unsigned short> image = Samples(*m_Images.AccessCompositeImage(0));
    // Each rectangle breaks one limit by a single pixel: right 31 of 30, bottom 21 of 20, left -1.
    // Edges equal to the width or height, such as the bottom 20 in the first, are still allowed.
    for (const Helper::CRect& r : {Edges(20, 0, 31, 20), Edges(0, 15, 30, 21), Edges(-1, 0, 10, 10)})
    {
        EXPECT_THROW(m_Masks.tCrop(r), Helper::CExceptionInvalidParameter);
        EXPECT_THROW(m_Images.tCrop(r), Helper::CExceptionInvalidParameter);
    }
    EXPECT_EQ(m_Masks.GetSize(), Helper::CSize(30, 20));
    EXPECT_EQ(Samples(*Std(1)), mask);
    EXPECT_EQ(Samples(*m_Images.AccessCompositeImage(0)), image);
    EXPECT_TRUE(Std(1)->IsOccupied());
    // The container's own masks must keep the old size as well, or they would no longer match the
    // picture.
    EXPECT_EQ(m_Masks.AccessClipboardMask()->GetSize(), Helper::CSize(30, 20));
}

TEST_F(SePaContainers, RotationsFlipAndMirrorAreExact)
{
    // The sides differ, so a turn that forgot to swap width and height would show.
    m_Masks.tCreateMasks(Helper::CSize(4, 2));
    m_Images.tCreateImages(Helper::CSize(4, 2));
    Fill(*Std(0), 6);
    Fill(*m_Images.AccessCompositeImage(1), 7);
    const std::vector<unsigned short> mask = Samples(*Std(0));
    const std::vector<unsigned short> image = Samples(*m_Images.AccessCompositeImage(1));
    m_Masks.tRotateRight();
    m_Images.tRotateRight();
    ASSERT_EQ(Std(0)->GetSize(), Helper::CSize(2, 4));
    EXPECT_EQ(m_Masks.GetSize(), Helper::CSize(2, 4));
    // The old top-left pixel ends at the top-right corner; (x, y) goes to (H - 1 - y, x).
    EXPECT_EQ(At(*Std(0), 1, 0), Pattern(0, 0, 0, 6));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // With a height of 2, old pixel (3, 1) must be found at (0, 3).
            EXPECT_EQ(At(*Std(0), 1 - y, x), Pattern(x, y, 0, 6));
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(At(*m_Images.AccessCompositeImage(1), 1 - y, x, c), Pattern(x, y, c, 7));
        }
    // A left turn undoes a right turn, so every sample must be back at its first place. This also
    // restores the start state that the flip and mirror checks below rely on.
    m_Masks.tRotateLeft();
    m_Images.tRotateLeft();
    EXPECT_EQ(Samples(*Std(0)), mask);
    EXPECT_EQ(Samples(*m_Images.AccessCompositeImage(1)), image);

    // Flip reverses the rows, so y becomes 1 - y; mirror reverses the columns, so x becomes 3 - x.
    // Neither changes the size.
    m_Masks.tFlip();
    m_Images.tMirror();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_EQ(At(*Std(0), x, 1 - y), Pattern(x, y, 0, 6));
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(At(*m_Images.AccessCompositeImage(1), 3 - x, y, c), Pattern(x, y, c, 7));
        }
}

// Larger than one tile of the turn in both directions, with odd sides.
TEST_F(SePaContainers, RotationOfLargeOddBuffersMatchesTheDefinition)
{
    const int w = 131, h = 77;
    m_Images.tCreateImages(Helper::CSize(w, h));
    Fill(*m_Images.AccessCompositeImage(3), 8);
    m_Images.tRotateLeft();
    const CSePa_ImageBuffer& im = *m_Images.AccessCompositeImage(3);
    ASSERT_EQ(im.GetSize(), Helper::CSize(h, w));
    // A left turn takes (x, y) to (y, w - 1 - x): the old top-left pixel goes to (0, 130), the
    // bottom-left corner.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(At(im, y, w - 1 - x, c), Pattern(x, y, c, 8));
}

TEST_F(SePaContainers, BlocklessAndUncreatedStayAsTheyAre)
{
    // Before creation these calls do nothing and do not throw. Even the empty rectangle passes,
    // which a created container refuses.
    m_Masks.tRotateRight();
    m_Masks.tCrop(Edges(0, 0, 0, 0));
    m_Images.tFlip();
    EXPECT_FALSE(m_Masks.IsCreated());
    EXPECT_EQ(m_Masks.GetSize(), Helper::CSize(0, 0));

    // A buffer without a block stays without one: the spare through the per-buffer task.
    m_Masks.tCreateMasks(Helper::CSize(3, 5));
    CSePa_MaskBuffer blockless(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    // The flag claims pixels that do not exist, so a task that trusted it without looking at the
    // block would read through a null pointer.
    blockless.SetOccupied(true);
    CSePa_MaskBuffer work(SSePa_ParamBase::eNONE, 0xFFFFFFFFu);
    // The work buffer has the turned size, 5 x 3 for a container of 3 x 5.
    work.Create(Helper::CSize(5, 3));
    // The qualified name picks the base class's task for a single buffer. A turn needs no
    // rectangle, so an empty one is passed.
    m_Masks.CSePa_BufferContainer<CSePa_MaskBuffer>::tPerformTask(CSePa_MaskContainer::eROTATE_RIGHT,
                                                                  Helper::CRect(), work, blockless);
    EXPECT_EQ(blockless.GetBuffer(), nullptr);
    EXPECT_EQ(blockless.GetSize(), Helper::CSize(0, 0));
}

TEST_F(SePaContainers, RotationClearsClipboardUndoOverlayAndTurnsCompositeSizes)
{
    m_Masks.tCreateMasks(Helper::CSize(6, 4));
    // The order matters: a selection is ignored until tInit() has run, and tInit() needs created
    // masks. The copies to undo and clipboard below then take the selected mask, which must be
    // filled first.
    m_Masks.tInit();
    m_Masks.OnSelectMask(D(D::eSTANDARD, 2u));
    Fill(*Std(2), 9);
    m_Masks.CopySelectedMaskToUndo();
    m_Masks.CopySelectedMaskToClipboard();
    Fill(*m_Masks.AccessOverlayMask(), 10);
    // Each composite gets its own width, 100 to 103, so sizes swapped between entries would show
    // as well as sizes not turned.
    for (unsigned i = 0; i < 4; ++i)
    {
        m_Masks.GetParam(D(D::eCOMPOSITE, i))->iCOM_OriginalWidth = 100 + static_cast<int>(i);
        m_Masks.GetParam(D(D::eCOMPOSITE, i))->iCOM_OriginalHeight = 50;
    }
    // Without these two checks the negative ones after the turn could pass because nothing had
    // been copied at all.
    ASSERT_TRUE(m_Masks.IsUndoAvailable());
    ASSERT_TRUE(m_Masks.IsClipboardAvailable());
    m_Masks.tRotateLeft();
    EXPECT_FALSE(m_Masks.IsUndoAvailable());
    EXPECT_FALSE(m_Masks.IsClipboardAvailable());
    // With nothing available the copies report false instead of putting pixels of the old
    // orientation into the selected mask.
    EXPECT_FALSE(m_Masks.CopyUndoToSelectedMask());
    EXPECT_FALSE(m_Masks.CopyClipboardToSelectedMask());
    for (CSePa_MaskBuffer* own :
         {m_Masks.AccessClipboardMask(), m_Masks.AccessUndoMask(), m_Masks.AccessOverlayMask()})
    {
        EXPECT_EQ(own->GetSize(), Helper::CSize(4, 6));
        EXPECT_TRUE(IsBlank(*own));
    }
    // Width and height trade places: composite 2 goes from 102 x 50 to 50 x 102.
    for (unsigned i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_Masks.GetParam(D(D::eCOMPOSITE, i))->iCOM_OriginalWidth, 50);
        EXPECT_EQ(m_Masks.GetParam(D(D::eCOMPOSITE, i))->iCOM_OriginalHeight, 100 + static_cast<int>(i));
    }
}

TEST_F(SePaContainers, CreationKeepsContentsAtOneSizeAndAccessGivesTheSpare)
{
    m_Images.tCreateImages(Helper::CSize(8, 8));
    Fill(*m_Images.AccessCompositeImage(1), 11);
    const std::vector<unsigned short> before = Samples(*m_Images.AccessCompositeImage(1));
    // Asking again for the present size leaves the buffers alone, so callers may repeat the call
    // without losing pixels.
    m_Images.tCreateImages(Helper::CSize(8, 8));
    EXPECT_EQ(Samples(*m_Images.AccessCompositeImage(1)), before);
    EXPECT_TRUE(m_Images.AccessCompositeImage(1)->IsOccupied());
    // The valid indexes are 0 to 3. Any other access here yields a spare buffer rather than a null
    // pointer, so callers must test IsValid() to tell the two apart.
    CSePa_ImageBuffer* spare = m_Images.AccessCompositeImage(4);
    EXPECT_FALSE(spare->IsValid());
    EXPECT_FALSE(spare->IsOccupied());
    EXPECT_EQ(Samples(*m_Images.AccessCompositeImage(1)), before);
    // One changed side is enough to replace all buffers by blank, unoccupied ones.
    m_Images.tCreateImages(Helper::CSize(9, 8));
    EXPECT_TRUE(IsBlank(*m_Images.AccessCompositeImage(1)));
    EXPECT_FALSE(m_Images.AccessCompositeImage(1)->IsOccupied());
    EXPECT_EQ(m_Images.GetBufferCount(), 4u);
    // Four images of 72 pixels with three samples of two bytes each make 1728 bytes.
    EXPECT_EQ(m_Images.GetMemorySize(), 4u * 9 * 8 * 6);
    // Unlike a refused crop, a refused creation does not keep the old state: the container ends up
    // without buffers.
    EXPECT_THROW(m_Images.tCreateImages(Helper::CSize(0, 8)), Helper::CExceptionInvalidParameter);
    EXPECT_FALSE(m_Images.IsCreated());
    EXPECT_FALSE(m_Images.AccessCompositeImage(0)->IsValid());
    EXPECT_THROW(m_Images.tInit(), CSePa_ExceptionImagesNotAvailable);
    EXPECT_THROW(m_Masks.tInit(), CSePa_ExceptionMasksNotAvailable);
    EXPECT_THROW(m_Masks.tCreateMasks(Helper::CSize(4, 0)), Helper::CExceptionInvalidParameter);
    EXPECT_FALSE(m_Masks.IsCreated());
}

TEST_F(SePaContainers, FileBatchSetUp)
{
    Helper::CImageBufferIO<CSePa_MaskBuffer> io;
    // A batch without any request cannot be set up.
    EXPECT_THROW(io.tSetUpIOBuffer(), Helper::CExceptionIOFailure);
    CSePa_MaskBuffer a(SSePa_ParamBase::eNONE, 0), b(SSePa_ParamBase::eNONE, 1), c(SSePa_ParamBase::eNONE, 2);
    a.Create(Helper::CSize(3, 2));
    c.Create(Helper::CSize(1, 1));
    io.AddIOParam("/x/a.dat", &a);
    io.AddIOParam("/x/b.dat", &b);
    io.AddIOParam("/x/c.dat", &c);
    // The buffer b was never created, yet its request counts like the others.
    EXPECT_EQ(io.tSetUpIOBuffer(), 3);
    EXPECT_EQ(io.RequestCount(), 3);
    // Again: the lists are rebuilt, not appended to.
    EXPECT_EQ(io.tSetUpIOBuffer(), 3);
    EXPECT_EQ(io.RequestCount(), 3);
}

TEST_F(SePaContainers, CreationLinesOnlyWhenBuffersAreMade)
{
    ::testing::internal::CaptureStdout();
    m_Images.tCreateImages(Helper::CSize(8, 8));
    const std::string first = ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    m_Images.tCreateImages(Helper::CSize(8, 8));
    const std::string second = ::testing::internal::GetCapturedStdout();
    // The expected text ends before the memory figure, so the check depends only on the count and
    // the size.
    EXPECT_NE(first.find("CSePa_BufferContainer::SetCreated() -> 4 Buffer created (8/8 = "),
              std::string::npos)
        << first;
    EXPECT_EQ(second.find("Buffer created"), std::string::npos) << second;
    ::testing::internal::CaptureStdout();
    m_Images.DestroyImages();
    m_Images.DestroyImages();
    const std::string destroyed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(destroyed.find("CommitDestroy() -> 4 Buffer destroyed"), std::string::npos) << destroyed;
    // The first and the last occurrence are the same, so the second DestroyImages() reported
    // nothing.
    EXPECT_EQ(destroyed.find("Buffer destroyed"), destroyed.rfind("Buffer destroyed"));
}

// With fewer kinds enabled, only their masks exist and only their groups are stored.
TEST(SePaContainerKinds, OnlyEnabledKindsAreCreatedTurnedAndStored)
{
    // The lists are static and apply to every container in the process until they are restored at
    // the end. An ASSERT in this test would return early and skip that, so only EXPECT is used.
    D::sInstallSubTypeLists({D::eBLUR}, {}, {D::eTEXTURE_2, D::eTEXTURE_5});
    {
        CSePa_MaskContainer masks(nullptr);
        CSePa_ImageContainer images(nullptr);
        masks.tCreateMasks(Helper::CSize(4, 3));
        // One standard kind and two textures make three masks, to which come the container's own
        // clipboard, undo and overlay masks.
        EXPECT_EQ(masks.GetBufferCount(), 3u + 3u);
        EXPECT_THROW(masks.tCreateMasks(Helper::CSize(0, 3)), Helper::CExceptionInvalidParameter);
        // The refused size above destroyed the masks, so they are made again.
        masks.tCreateMasks(Helper::CSize(4, 3));
        images.tCreateImages(Helper::CSize(4, 3));
        // With no composite kind enabled, creation succeeds with zero buffers, so IsCreated() does
        // not imply that any image exists.
        EXPECT_TRUE(images.IsCreated());
        EXPECT_EQ(images.GetBufferCount(), 0u);
        // Enabled textures are counted by their place in the list, here 0 and 1, while blur keeps
        // its own number and is stored as 07.
        EXPECT_TRUE(masks.AccessMask(D(D::eTEXTURE, 1u))->IsValid());
        EXPECT_TRUE(masks.AccessMask(D(D::eSTANDARD, D::eBLUR))->IsValid());
        EXPECT_FALSE(masks.AccessMask(D(D::eSTANDARD, D::eSHARPEN))->IsValid());
        EXPECT_FALSE(masks.AccessMask(D(D::eTEXTURE, 2u))->IsValid());
        masks.tRotateRight();
        EXPECT_EQ(masks.AccessMask(D(D::eTEXTURE, 1u))->GetSize(), Helper::CSize(3, 4));
        QTemporaryDir dir;
        QSettings s(dir.filePath("p.ini"), QSettings::IniFormat);
        masks.tSave(s, dir.path());
        s.sync();
        // Three kinds with two groups each give six names. Comparing the whole list also catches
        // groups written for disabled kinds.
        EXPECT_EQ(s.childGroups(), QStringList({"Mask_Standard_07", "Mask_Texture_00", "Mask_Texture_01",
                                                "Type_Standard_07", "Type_Texture_00", "Type_Texture_01"}));
    }
    // The containers went out of scope first, so none of them outlives the lists it was built
    // with.
    D::sRestoreSubTypeLists();
}

// ---- project files ------------------------------------------------------------------------------

class SePaContainerFiles : public SePaContainers
{
protected:
    QString Ini() const { return m_dir.filePath("SelectivePainter.ini"); }
    QString Folder() const { return m_dir.path(); }
    // Each test gets a new fixture and so an empty folder, which is removed with its files when
    // the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(SePaContainerFiles, SizesOfFilesWithoutCompression)
{
    MP_UI_SetBufferCompressionMode(0);
    m_Masks.tCreateMasks(Helper::CSize(640, 480));
    m_Images.tCreateImages(Helper::CSize(640, 480));
    Fill(*Std(3), 1);
    Fill(*m_Images.AccessCompositeImage(2), 2);
    {
        // The end of the scope destroys the QSettings object, which writes its pending keys to the
        // file before the checks read it.
        QSettings s(Ini(), QSettings::IniFormat);
        m_Masks.tSave(s, Folder());
        m_Images.tSave(s, Folder());
    }
    // Uncompressed files hold the bare samples: 640 * 480 * 2 = 614400 bytes for a mask and three
    // times that for an image.
    EXPECT_EQ(QFileInfo(Folder() + "/StandardMask03.dat").size(), 614400);
    EXPECT_EQ(QFileInfo(Folder() + "/CompositeImage02.dat").size(), 1843200);
    // Only the two filled buffers have files; the unoccupied ones are known from their flags
    // alone.
    QStringList files = QDir(Folder()).entryList({"*.dat"}, QDir::Files);
    EXPECT_EQ(files, QStringList({"CompositeImage02.dat", "StandardMask03.dat"}));
    QSettings s(Ini(), QSettings::IniFormat);
    EXPECT_EQ(s.value("CompositeImageResolution").toSize(), QSize(640, 480));
    EXPECT_EQ(s.value("MaskResolution").toSize(), QSize(640, 480));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            s.value(QStringLiteral("Image_Composite_%1/bOccupied").arg(i, 2, 10, QLatin1Char('0'))).toBool(),
            i == 2);
    // Per enabled kind the parameter group and the flag group.
    const QStringList groups = s.childGroups();
    // Four image groups and two for each of the 32 mask kinds make 68. The two resolution keys
    // stand outside any group and do not count.
    EXPECT_EQ(groups.size(), 4 + 2 * 32);
    EXPECT_TRUE(groups.contains("Type_Texture_15"));
    EXPECT_TRUE(groups.contains("Mask_Texture_15"));
    EXPECT_TRUE(groups.contains("Type_Composite_03"));
    EXPECT_TRUE(groups.contains("Mask_Standard_00"));
}

TEST_F(SePaContainerFiles, NotCreatedWritesNothing)
{
    {
        QSettings s(Ini(), QSettings::IniFormat);
        m_Masks.tSave(s, Folder());
        m_Images.tSave(s, Folder());
    }
    QSettings s(Ini(), QSettings::IniFormat);
    // Not even a size key is written, and loading takes its absence to mean that there are no
    // buffers.
    EXPECT_TRUE(s.allKeys().isEmpty());
}

TEST_F(SePaContainerFiles, RoundTripsRawAndCompressed)
{
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        MP_UI_SetBufferCompressionMode(mode);
        // A folder for each mode keeps files of the first pass from being read in the second.
        QTemporaryDir dir;
        const QString ini = dir.filePath("SelectivePainter.ini");
        std::vector<unsigned short> mask, texture, image;
        {
            CSePa_MaskContainer masks(nullptr);
            CSePa_ImageContainer images(nullptr);
            masks.tCreateMasks(Helper::CSize(37, 23));
            images.tCreateImages(Helper::CSize(37, 23));
            Fill(*masks.AccessMask(D(D::eSTANDARD, 11u)), 1);
            Fill(*masks.AccessMask(D(D::eTEXTURE, 15u)), 2);
            Fill(*images.AccessCompositeImage(3), 3);
            // 0.625 is 5/8 and exact in binary, so the loaded value can be compared for equality.
            masks.GetParam(D(D::eTEXTURE, 15u))->fTXT_ScaleRel = 0.625f;
            masks.GetParam(D(D::eTEXTURE, 15u))->bActive = true;
            mask = Samples(*masks.AccessMask(D(D::eSTANDARD, 11u)));
            texture = Samples(*masks.AccessMask(D(D::eTEXTURE, 15u)));
            image = Samples(*images.AccessCompositeImage(3));
            QSettings s(ini, QSettings::IniFormat);
            masks.tSave(s, dir.path());
            images.tSave(s, dir.path());
        }
        QSettings s(ini, QSettings::IniFormat);
        CSePa_MaskContainer masks(nullptr);
        CSePa_ImageContainer images(nullptr);
        // The containers are new and uncreated; the load itself makes the buffers from the stored
        // size.
        masks.tLoad(s, dir.path());
        images.tLoad(s, dir.path());
        EXPECT_EQ(masks.GetSize(), Helper::CSize(37, 23));
        EXPECT_EQ(Samples(*masks.AccessMask(D(D::eSTANDARD, 11u))), mask);
        EXPECT_EQ(Samples(*masks.AccessMask(D(D::eTEXTURE, 15u))), texture);
        EXPECT_TRUE(masks.AccessMask(D(D::eTEXTURE, 15u))->IsOccupied());
        // The neighbour of the stored texture must stay empty, which shows that pixels reach the
        // right index.
        EXPECT_FALSE(masks.AccessMask(D(D::eTEXTURE, 14u))->IsOccupied());
        EXPECT_TRUE(IsBlank(*masks.AccessMask(D(D::eTEXTURE, 14u))));
        EXPECT_EQ(masks.GetParam(D(D::eTEXTURE, 15u))->fTXT_ScaleRel, 0.625f);
        EXPECT_TRUE(masks.GetParam(D(D::eTEXTURE, 15u))->bActive);
        EXPECT_EQ(Samples(*images.AccessCompositeImage(3)), image);
    }
}

TEST_F(SePaContainerFiles, FilesLoadUnderEitherCompressionMode)
{
    for (int written : {0, 1})
    {
        SCOPED_TRACE(written);
        QTemporaryDir dir;
        const QString ini = dir.filePath("SelectivePainter.ini");
        std::vector<unsigned short> mask;
        {
            MP_UI_SetBufferCompressionMode(written);
            CSePa_MaskContainer masks(nullptr);
            masks.tCreateMasks(Helper::CSize(16, 9));
            Fill(*masks.AccessMask(D(D::eCOMPOSITE, 1u)), 4);
            mask = Samples(*masks.AccessMask(D(D::eCOMPOSITE, 1u)));
            QSettings s(ini, QSettings::IniFormat);
            masks.tSave(s, dir.path());
        }
        // Turns 0 into 1 and 1 into 0, so each file is read under the mode it was not written
        // with. The reader must judge by the file and not by the current setting.
        MP_UI_SetBufferCompressionMode(1 - written);
        QSettings s(ini, QSettings::IniFormat);
        CSePa_MaskContainer masks(nullptr);
        masks.tLoad(s, dir.path());
        EXPECT_EQ(Samples(*masks.AccessMask(D(D::eCOMPOSITE, 1u))), mask);
    }
}

TEST_F(SePaContainerFiles, LoadWithoutSizeKeyDestroysEverything)
{
    m_Masks.tCreateMasks(Helper::CSize(5, 5));
    m_Images.tCreateImages(Helper::CSize(5, 5));
    Fill(*Std(0), 1);
    m_Masks.GetParam(D(D::eSTANDARD, 0u))->bActive = true;
    m_Masks.GetParam(D(D::eTEXTURE, 3u))->fTXT_ScaleRel = 0.9f;
    QSettings s(Ini(), QSettings::IniFormat);
    // The settings file does not exist, so the size key is absent. This is not an error: the load
    // returns normally and leaves the container uncreated.
    m_Masks.tLoad(s, Folder());
    m_Images.tLoad(s, Folder());
    EXPECT_FALSE(m_Masks.IsCreated());
    EXPECT_FALSE(m_Images.IsCreated());
    EXPECT_EQ(Std(0)->GetBuffer(), nullptr);
    const SSePa_MaskParam fresh(SSePa_ParamBase::eNONE, 0);
    // Parameters are looked at once masks exist again, so values that had survived the load would
    // show.
    m_Masks.tCreateMasks(Helper::CSize(5, 5));
    EXPECT_FALSE(m_Masks.GetParam(D(D::eSTANDARD, 0u))->bActive);
    EXPECT_FALSE(m_Masks.GetParam(D(D::eTEXTURE, 3u))->AreParamModified(fresh));
}

TEST_F(SePaContainerFiles, UnoccupiedGroupsCreateBlankImagesAndReadNoFile)
{
    {
        QSettings s(Ini(), QSettings::IniFormat);
        // Only image 1 has a flag, and it is false; the other three have no group at all. The
        // folder holds no image file, so any attempt to read one would make the load fail.
        s.setValue("CompositeImageResolution", QSize(7, 3));
        s.setValue("Image_Composite_01/bOccupied", false);
    }
    QSettings s(Ini(), QSettings::IniFormat);
    m_Images.tLoad(s, Folder());
    EXPECT_TRUE(m_Images.IsCreated());
    EXPECT_EQ(m_Images.AccessCompositeImage(1)->GetSize(), Helper::CSize(7, 3));
    EXPECT_TRUE(IsBlank(*m_Images.AccessCompositeImage(1)));
}

// Missing, short, long and lying files are refused before anything is allocated or destroyed; the
// message names the file.
TEST_F(SePaContainerFiles, DamagedFilesAreRefusedWithTheirName)
{
    MP_UI_SetBufferCompressionMode(0);
    {
        CSePa_MaskContainer masks(nullptr);
        masks.tCreateMasks(Helper::CSize(20, 10));
        Fill(*masks.AccessMask(D(D::eSTANDARD, 5u)), 1);
        QSettings s(Ini(), QSettings::IniFormat);
        masks.tSave(s, Folder());
    }
    const QString file = Folder() + "/StandardMask05.dat";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    // 20 * 10 samples of two bytes. The short and long cases below miss this length by one byte
    // each way.
    ASSERT_EQ(good.size(), 400);
    // The first four bytes, read with the highest first, claim a length of 2147483647, though only
    // 60 bytes follow.
    const QByteArray liar = QByteArray::fromHex("7FFFFFFF") + QByteArray(60, 'x');
    struct
    {
        const char* name;
        bool present;
        QByteArray bytes;
    } cases[] = {{"missing", false, {}},
                 {"short", true, good.left(399)},
                 {"long", true, good + "z"},
                 {"prefix 0x7FFFFFFF", true, liar}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing the file first makes each case independent of the one before; the first case
        // consists of nothing else.
        QFile::remove(file);
        if (c.present)
        {
            QFile w(file);
            ASSERT_TRUE(w.open(QIODevice::WriteOnly));
            w.write(c.bytes);
        }
        CSePa_MaskContainer masks(nullptr);
        // The size and the filled texture differ from what is stored, so a load that failed
        // halfway would leave a trace in the checks below.
        masks.tCreateMasks(Helper::CSize(3, 3));
        Fill(*masks.AccessMask(D(D::eTEXTURE, 0u)), 9);
        const std::vector<unsigned short> kept = Samples(*masks.AccessMask(D(D::eTEXTURE, 0u)));
        QSettings s(Ini(), QSettings::IniFormat);
        try
        {
            // A try block is used because the message has to be examined as well as the type of
            // the exception.
            masks.tLoad(s, Folder());
            ADD_FAILURE() << "loaded";
        }
        catch (const Helper::CExceptionIOFailure& e)
        {
            EXPECT_NE(std::string(e.what()).find("StandardMask05.dat"), std::string::npos) << e.what();
        }
        EXPECT_EQ(masks.GetSize(), Helper::CSize(3, 3));
        EXPECT_EQ(Samples(*masks.AccessMask(D(D::eTEXTURE, 0u))), kept);
    }
}

TEST_F(SePaContainerFiles, StoredSizesBeyondAnyPictureAreRefused)
{
    m_Images.tCreateImages(Helper::CSize(4, 4));
    // In 32 bits 65536 * 65536 wraps to 0 and 100000 * 100000 to 1410065408, so a check made after
    // such a multiplication could let them through. 2147483647 * 2 is 4294967294, beyond a signed
    // 32-bit number.
    for (const QSize& size : {QSize(100000, 100000), QSize(65536, 65536), QSize(2147483647, 2)})
    {
        {
            QSettings s(Ini(), QSettings::IniFormat);
            s.setValue("CompositeImageResolution", size);
            s.setValue("MaskResolution", size);
        }
        QSettings s(Ini(), QSettings::IniFormat);
        EXPECT_THROW(m_Images.tLoad(s, Folder()), Helper::CExceptionIOFailure);
        EXPECT_THROW(m_Masks.tLoad(s, Folder()), Helper::CExceptionIOFailure);
        // The refusal comes before the old images are given up.
        EXPECT_EQ(m_Images.GetSize(), Helper::CSize(4, 4));
    }
}
} // namespace containers_test
