// The stencil set on its own: records, conversions, sorting, adding, deleting, clamping and the
// automatic source search with its collision handling, on a host that maps the image 1:1 onto a view
// of 400 x 300 pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "hdr/MP_stencil.h"
#include "stencil_support.h"
#include "windows/stencil/CStencilSet.h"

using namespace StencilTest;

namespace
{
// Stands in for the window around the set. The view mapping is a fixed 400 x 300 whatever the
// image size, and the public fields let a test change the image or the template between two calls.
class CStencilSetTestHost : public IStencilSetHost
{
public:
    SStencilImage StencilImage() const override { return m_sImage; }
    SStencilData StencilTemplate() const override { return m_sTemplate; }
    QPointF StencilViewPos(const QPointF& rel) const override { return QPointF(rel.x() * 400.0, rel.y() * 300.0); }
    float StencilViewRadius(float r) const override { return r * 300.0f; }
    bool StencilShowSources() const override { return m_bShowSources; }
    void StencilImageOutdated() override { ++m_iOutdated; }

    // Only the pointer and the size are stored. The picture stays with the caller, and must
    // outlive every call to the set that reads the image.
    void Use(const SPicture& p)
    {
        m_sImage.pusBuffer = p.Data();
        m_sImage.uiWidth = static_cast<unsigned>(p.w);
        m_sImage.uiHeight = static_cast<unsigned>(p.h);
    }

    SStencilImage m_sImage;
    SStencilData m_sTemplate;
    bool m_bShowSources = false;
    int m_iOutdated = 0;
};

// Best match is off by default here, unlike in a new SStencilData, so a record keeps the source it
// was given unless a test asks for the automatic search.
SStencilData StencilSetRecord(double x, double y, float radius, bool bestMatch = false)
{
    SStencilData d;
    d.fDstPosRel = QPointF(x, y);
    d.fSrcPosRel = QPointF(0.5, 0.5);
    d.fRadiusRel = radius;
    d.bBestMatch = bestMatch;
    return d;
}

// Lists the radii in slot order, so one comparison checks both the number of stencils and their
// sorting.
std::vector<float> StencilSetRadii(CStencilSet& set)
{
    std::vector<float> r;
    for (unsigned i = 0; i < set.GetNumStencils(); ++i)
        r.push_back(set.GetStencilData(i).fRadiusRel);
    return r;
}

// The set is given a pointer to the host, so the host is declared first: it is constructed before
// the set and destroyed after it.
class StencilSet : public testing::Test
{
protected:
    CStencilSetTestHost m_host;
    CStencilSet m_set{&m_host};
};

TEST(StencilRecords, DefaultsConversionsAndRawLayout)
{
    const SStencilData d;
    EXPECT_TRUE(d.bBestMatch);
    EXPECT_FLOAT_EQ(d.fRadiusRel, 0.025f);
    EXPECT_EQ(d.fDstPosRel, QPointF(0.5, 0.5));
    EXPECT_EQ(d.fSrcPosRel, QPointF(0.5, 0.5));
    // The percentage is the radius's place between 0.009 and 0.05: (0.025 - 0.009) / 0.041 =
    // 0.3902. Despite the name it runs from 0 to 1.
    EXPECT_FLOAT_EQ(SStencilData::RadiusRelToPercent(0.025f), 0.3902439f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(0.0f), 0.009f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(1.0f), 0.05f);
    // Outside values are clamped on both ways.
    EXPECT_FLOAT_EQ(SStencilData::RadiusRelToPercent(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(SStencilData::RadiusRelToPercent(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(-3.0f), 0.009f);
    EXPECT_FLOAT_EQ(SStencilData::PercentToRadiusRel(7.0f), 0.05f);

    // The record is a 4-byte count followed by five arrays of 200 four-byte values: 4 + 5 * 800 =
    // 4004 bytes without padding. The radii form the last array, after four position arrays of 800
    // bytes each.
    EXPECT_EQ(sizeof(SStencilRawData), 4004u);
    SStencilRawData raw;
    EXPECT_EQ(reinterpret_cast<char*>(&raw.fDstPosX[0]) - reinterpret_cast<char*>(&raw), 4);
    EXPECT_EQ(reinterpret_cast<char*>(&raw.fRadiusRel[0]) - reinterpret_cast<char*>(&raw), 4 + 4 * 800);

    // A position hits the image from 0 inclusive to 1 exclusive on both axes. 1.0 is already
    // outside, and NaN counts as a miss.
    CImagePosRel pos;
    pos = QPointF(0.0, 0.999);
    EXPECT_TRUE(pos.IsHittingImage());
    for (const QPointF& p : {QPointF(1.0, 0.5), QPointF(-0.01, 0.5), QPointF(0.5, 1.0), QPointF(std::nan(""), 0.5)})
    {
        pos = p;
        EXPECT_FALSE(pos.IsHittingImage()) << p.x() << "," << p.y();
    }
}

TEST_F(StencilSet, EmptyRawRecordAndSlotOrder)
{
    const SStencilRawData& empty = m_set.GetStencilRawData();
    EXPECT_EQ(empty.uiNumStencils, 0u);
    const char* bytes = reinterpret_cast<const char*>(&empty);
    // Every byte is compared, so the unused slots must be zero too and not just the count.
    for (size_t i = 0; i < sizeof(empty); ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_FALSE(m_set.IsSelected());
    EXPECT_EQ(m_set.SelectedIdx(), kStencilNone);
    // Reading an unused slot or an index far beyond the slots gives a default record. Writing to
    // index 200, one past the last slot, is ignored and leaves the count at 0.
    EXPECT_FLOAT_EQ(m_set.GetStencilData(5).fRadiusRel, 0.025f);
    EXPECT_FLOAT_EQ(m_set.GetStencilData(999).fRadiusRel, 0.025f);
    m_set.SetStencilData(200, StencilSetRecord(0.1, 0.1, 0.02));
    EXPECT_EQ(m_set.GetNumStencils(), 0u);

    m_set.SetStencilData(0, StencilSetRecord(0.1, 0.2, 0.02));
    m_set.SetStencilData(1, StencilSetRecord(0.3, 0.4, 0.04));
    const SStencilRawData& raw = m_set.GetStencilRawData();
    ASSERT_EQ(raw.uiNumStencils, 2u);
    EXPECT_FLOAT_EQ(raw.fDstPosX[1], 0.3f);
    EXPECT_FLOAT_EQ(raw.fDstPosY[1], 0.4f);
    EXPECT_FLOAT_EQ(raw.fRadiusRel[0], 0.02f);
    // The slot after the last used one is zero in the raw record, although GetStencilData would
    // return the default radius for it.
    EXPECT_EQ(raw.fDstPosX[2], 0.0f);
}

TEST_F(StencilSet, SortingAndAdding)
{
    struct SCase
    {
        std::vector<float> radii;
        std::vector<float> sorted;
        std::vector<double> orderX; // the destinations' x after sorting
    };
    // Larger radii come first. The x of each destination tells the original slot, 0.1 for slot 0,
    // 0.2 for slot 1 and so on. In the second case slot 2 moves to the front and slots 0, 1 and 3
    // follow in their old order, which an unstable sort could mix up.
    const SCase cases[] = {
        {{0.02f, 0.04f, 0.03f}, {0.04f, 0.03f, 0.02f}, {0.2, 0.3, 0.1}},
        // Equal radii keep their order.
        {{0.03f, 0.03f, 0.04f, 0.03f}, {0.04f, 0.03f, 0.03f, 0.03f}, {0.3, 0.1, 0.2, 0.4}},
    };
    for (const SCase& c : cases)
    {
        m_set.Clear();
        for (unsigned i = 0; i < c.radii.size(); ++i)
            m_set.SetStencilData(i, StencilSetRecord(0.1 * (i + 1), 0.5, c.radii[i]));
        m_set.SortStencils();
        EXPECT_EQ(StencilSetRadii(m_set), c.sorted);
        for (unsigned i = 0; i < c.orderX.size(); ++i)
            EXPECT_NEAR(m_set.GetStencilData(i).fDstPosRel.x(), c.orderX[i], 1e-9) << i;
    }

    // Adding a larger stencil puts it in front and returns that slot; a smaller one goes last.
    m_set.Clear();
    m_set.SetStencilData(0, StencilSetRecord(0.1, 0.5, 0.03));
    m_set.SetStencilData(1, StencilSetRecord(0.2, 0.5, 0.02));
    // The new stencil takes its radius from the host's template, and AddStencil sorts before it
    // returns. 0.045 is larger than 0.03 and lands in slot 0; 0.01 is the smallest of four and
    // lands in slot 3. The host has no image here, so no source search takes part.
    m_host.m_sTemplate.fRadiusRel = 0.045f;
    EXPECT_EQ(m_set.AddStencil(QPointF(0.7, 0.3)), 0u);
    EXPECT_EQ(m_set.GetStencilData(0).fDstPosRel, QPointF(0.7, 0.3));
    m_host.m_sTemplate.fRadiusRel = 0.01f;
    EXPECT_EQ(m_set.AddStencil(QPointF(0.6, 0.3)), 3u);
    EXPECT_EQ(StencilSetRadii(m_set), (std::vector<float>{0.045f, 0.03f, 0.02f, 0.01f}));

    // A full set adds nothing.
    m_set.Clear();
    for (unsigned i = 0; i < kStencilSlots; ++i)
        m_set.SetStencilData(i, StencilSetRecord(0.001 * i, 0.5, 0.02));
    // This is a copy by value, so the record fetched after the call can be compared with it byte
    // by byte. AddStencil reports the full set with 200, which is not a valid slot, so callers
    // must check the result before using it as an index.
    const SStencilRawData before = m_set.GetStencilRawData();
    EXPECT_EQ(m_set.AddStencil(QPointF(0.5, 0.5)), 200u);
    const SStencilRawData& after = m_set.GetStencilRawData();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
}

TEST_F(StencilSet, DeletingAndSelecting)
{
    // Deleting the only stencil leaves nothing selected and tells the host once that its image is
    // outdated.
    m_set.SetStencilData(0, StencilSetRecord(0.1, 0.5, 0.02));
    ASSERT_TRUE(m_set.Select(0));
    m_set.DeleteSelected();
    EXPECT_EQ(m_set.GetNumStencils(), 0u);
    EXPECT_FALSE(m_set.IsSelected());
    EXPECT_EQ(m_host.m_iOutdated, 1);

    for (unsigned i = 0; i < 3; ++i)
        m_set.SetStencilData(i, StencilSetRecord(0.1 * (i + 1), 0.5, 0.02));
    // Deleting slot 0 of three moves the others down, so the stencil at x = 0.2 is now in slot 0.
    // The selection goes to the last used slot, here 1, and not to the stencil that moved into the
    // gap.
    ASSERT_TRUE(m_set.Select(0));
    m_set.DeleteSelected();
    ASSERT_EQ(m_set.GetNumStencils(), 2u);
    EXPECT_NEAR(m_set.GetStencilData(0).fDstPosRel.x(), 0.2, 1e-9);
    EXPECT_EQ(m_set.SelectedIdx(), 1u); // the last used slot

    // Selecting beyond the slots or an empty slot selects nothing.
    EXPECT_FALSE(m_set.Select(150));
    EXPECT_FALSE(m_set.IsSelected());
    EXPECT_FALSE(m_set.Select(kStencilNone));
    m_set.SelectOther(1, true); // wraps to slot 0
    EXPECT_EQ(m_set.SelectedIdx(), 0u);
}

TEST_F(StencilSet, StencilsStayInsideTheImage)
{
    const SPicture p = MakePicture(1000, 500, {});
    m_host.Use(p);
    // Radii are relative to the image height: 0.05 * 500 = 25 pixels, which is 0.025 of the width
    // of 1000. The source disc must lie wholly inside the image, so its centre moves from (0, 0)
    // to (0.025, 0.05). The destination only needs its centre on a pixel and stops at the last
    // one, 999 / 1000 and 499 / 500.
    SStencilData d = StencilSetRecord(1.0, 1.0, 0.05);
    d.fSrcPosRel = QPointF(0.0, 0.0);
    m_set.SetStencilData(0, d);
    d.fSrcPosRel = QPointF(1.0, 1.0);
    // The radius is limited to 0.05 before the source is placed. The expected 0.975 and 0.95 leave
    // room for a radius of 0.05; with 0.2 the source would be pushed much further in.
    d.fRadiusRel = 0.2f;
    m_set.SetStencilData(1, d);
    m_set.UpdateStencils();
    const SStencilData& a = m_set.GetStencilData(0);
    EXPECT_FLOAT_EQ(static_cast<float>(a.fSrcPosRel.x()), 0.025f);
    EXPECT_FLOAT_EQ(static_cast<float>(a.fSrcPosRel.y()), 0.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(a.fDstPosRel.x()), 0.999f);
    EXPECT_FLOAT_EQ(static_cast<float>(a.fDstPosRel.y()), 0.998f);
    const SStencilData& b = m_set.GetStencilData(1);
    EXPECT_FLOAT_EQ(b.fRadiusRel, 0.05f);
    EXPECT_FLOAT_EQ(static_cast<float>(b.fSrcPosRel.x()), 0.975f);
    EXPECT_FLOAT_EQ(static_cast<float>(b.fSrcPosRel.y()), 0.95f);

    // Without an image nothing is clamped (the records are kept as they are).
    m_host.m_sImage = SStencilImage();
    d.fDstPosRel = QPointF(1.0, 1.0);
    m_set.SetStencilData(0, d);
    m_set.UpdateStencils();
    EXPECT_EQ(m_set.GetStencilData(0).fDstPosRel, QPointF(1.0, 1.0));
}

TEST_F(StencilSet, AutomaticSourcesRetouchTheDust)
{
    SPicture p = MakePicture(240, 160);
    m_host.Use(p);
    const SDust dust = p.dust[0];
    // The stencil is 1.6 times as large as the dust, so its disc covers the spot with a margin. As
    // the host has an image, AddStencil also looks for a source at once.
    m_host.m_sTemplate.fRadiusRel = static_cast<float>(dust.radius * 1.6);
    const unsigned slot = m_set.AddStencil(QPointF(dust.x, dust.y));
    ASSERT_EQ(slot, 0u);
    const SStencilData& d = m_set.GetStencilData(0);
    EXPECT_TRUE(d.bBestMatch);
    // The source lies on clean picture: away from both dust discs.
    for (const SDust& other : p.dust)
        EXPECT_GT(std::hypot((d.fSrcPosRel.x() - other.x) * p.w, (d.fSrcPosRel.y() - other.y) * p.h),
                  (other.radius + d.fRadiusRel) * p.h)
            << d.fSrcPosRel.x() << "," << d.fSrcPosRel.y();

    // The copy is retouched while the untouched picture serves as the source, so pixels already
    // replaced are not read again.
    std::vector<unsigned short> retouched = p.pixels;
    const SStencilRawData& raw = m_set.GetStencilRawData();
    MP_UI_StencilCopyAll(static_cast<int>(raw.uiNumStencils), raw.fDstPosX, raw.fDstPosY, raw.fRadiusRel,
                         raw.fSrcPosX, raw.fSrcPosY, p.w, p.h, retouched.data(), p.Data());
    const double around = p.Mean(dust, true, &retouched);
    EXPECT_LT(p.Mean(dust, false), 10000.0);
    // The dust starts below 10000 and must end within 768 of the mean around it, in 16-bit pixel
    // values.
    EXPECT_NEAR(p.Mean(dust, false, &retouched), around, 3 * 256.0);
}

TEST_F(StencilSet, CollisionsSearchAgainUnlessTheUserPlacedTheSource)
{
    SPicture p = MakePicture(240, 160);
    m_host.Use(p);
    m_host.m_sTemplate.fRadiusRel = 0.03f;
    ASSERT_EQ(m_set.AddStencil(QPointF(0.3, 0.4)), 0u);
    ASSERT_EQ(m_set.AddStencil(QPointF(0.7, 0.6)), 1u);
    const QPointF autoSource = m_set.GetStencilData(0).fSrcPosRel;

    // Stencil 1's destination moves onto stencil 0's automatic source: stencil 0 searches again and
    // leaves the new forbidden place.
    SStencilData moved = m_set.GetStencilData(1);
    moved.fDstPosRel = autoSource;
    m_set.SetStencilData(1, moved);
    // The counter is read after the record is stored, so the difference covers UpdateStencilData
    // alone: one search for stencil 1, whose best match is still on, and one for stencil 0, whose
    // source it now covers.
    const int searches = m_set.m_iSearches;
    m_set.UpdateStencilData(1, false);
    EXPECT_EQ(m_set.m_iSearches, searches + 2);
    const QPointF newSource = m_set.GetStencilData(0).fSrcPosRel;
    EXPECT_NE(newSource, autoSource);
    // Two radii of 0.03 make 0.06 of the height, or 9.6 pixels. Beyond that the new source disc no
    // longer overlaps the destination disc of stencil 1.
    EXPECT_GT(std::hypot((newSource.x() - autoSource.x()) * p.w, (newSource.y() - autoSource.y()) * p.h),
              0.06 * p.h);

    // A source the user placed stays.
    const QPointF userSource(0.15, 0.8);
    // Placing a source by hand switches best match off for this stencil, and that flag is what
    // keeps the collision check from replacing the source.
    m_set.Slot(0).SetSrcPosRel(userSource);
    EXPECT_FALSE(m_set.GetStencilData(0).bBestMatch);
    moved.fDstPosRel = userSource;
    moved.bBestMatch = false;
    m_set.SetStencilData(1, moved);
    m_set.DetectCollisions(1);
    EXPECT_EQ(m_set.GetStencilData(0).fSrcPosRel, userSource);
}

TEST_F(StencilSet, AFailedSearchKeepsTheSource)
{
    SPicture p = MakePicture(240, 160);
    m_host.Use(p);
    // SetStencilData stores the position without limiting it, so the search really starts with a
    // destination of 1.5. It finds nothing, switches best match off and leaves the old source in
    // place.
    SStencilData d = StencilSetRecord(1.5, 0.5, 0.02, true); // a destination outside the image
    d.fSrcPosRel = QPointF(0.3, 0.3);
    m_set.SetStencilData(0, d);
    m_set.FindBestMatch(0);
    EXPECT_FALSE(m_set.GetStencilData(0).bBestMatch);
    EXPECT_EQ(m_set.GetStencilData(0).fSrcPosRel, QPointF(0.3, 0.3));
    // Without an image there is no search at all.
    m_host.m_sImage = SStencilImage();
    d.fDstPosRel = QPointF(0.5, 0.5);
    m_set.SetStencilData(0, d);
    m_set.FindBestMatch(0);
    EXPECT_TRUE(m_set.GetStencilData(0).bBestMatch);
}
} // namespace
