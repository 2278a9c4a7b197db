// Mask kinds, the stored parameter records and the paint parameters.
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/masks/SSePa_Data.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"

namespace kinds_params_test
{
using D = CSePa_MaskDescription;

// The program's lists hold 12 standard, 4 composite and 16 texture masks, 32 in all. The test
// walks each type by index and ties the index to the sub-type value.
TEST(SePaMaskKinds, ProgramListsHoldAllThirtyTwoMasksInIndexOrder)
{
    EXPECT_EQ(D::sNumEnabled(D::eSTANDARD), 12);
    EXPECT_EQ(D::sNumEnabled(D::eCOMPOSITE), 4);
    EXPECT_EQ(D::sNumEnabled(D::eTEXTURE), 16);
    // For standard masks index and sub-type value are the same number, 0 to 11.
    for (unsigned i = 0; i < 12; ++i)
        EXPECT_EQ(D::sSubType(D::eSTANDARD, i), static_cast<D::ESubType>(i));
    for (unsigned i = 0; i < 4; ++i)
    {
        EXPECT_EQ(D::sSubType(D::eCOMPOSITE, i), static_cast<D::ESubType>(D::eCOMPOSITE_1 + i));
        // The way back from sub-type to index: it counts from the first kind of its type, so
        // eCOMPOSITE_1 gives 0 and not its enum value.
        EXPECT_EQ(D::sSubTypeIdx(D::eCOMPOSITE, static_cast<D::ESubType>(D::eCOMPOSITE_1 + i)),
                  static_cast<int>(i));
        EXPECT_TRUE(D(D::eCOMPOSITE, i).IsValid());
    }
    for (unsigned i = 0; i < 16; ++i)
    {
        EXPECT_EQ(D::sSubType(D::eTEXTURE, i), static_cast<D::ESubType>(D::eTEXTURE_1 + i));
        // Texture values lie above the last standard one, 11, so a texture kind cannot be taken
        // for a standard kind by its number.
        EXPECT_GT(static_cast<int>(D::sSubType(D::eTEXTURE, i)), 11);
        EXPECT_TRUE(D(D::eTEXTURE, i).IsValid());
    }
    // One past the last texture index: -1 is the answer for no such kind, and callers have to test
    // for it before using the value.
    EXPECT_EQ(D::sSubType(D::eTEXTURE, 16), -1);
}

TEST(SePaMaskKinds, TableCases)
{
    // A default description is unset: not valid, and without any sub-types.
    const D none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.MaxSubTypes(), 0);
    EXPECT_EQ(D::sSubType(D::eSTANDARD, 11), D::eCONTRAST_NEG);
    EXPECT_EQ(D::sSubType(D::eSTANDARD, 12), -1);
    EXPECT_EQ(D::sSubTypeIdx(D::eSTANDARD, static_cast<D::ESubType>(-1)), -1);
    EXPECT_EQ(D::sSubTypeIdx(static_cast<D::EType>(3), D::eBLUR), -1);

    // Enabled, but of another type: set, yet not valid.
    D crossed;
    EXPECT_TRUE(crossed.Set(D::eSTANDARD, D::eTEXTURE_1));
    EXPECT_FALSE(crossed.IsValid());

    // The sweep starts below zero and runs past the 32 kinds. With a type outside the three known
    // ones, each value has to be refused.
    for (int s = -1; s < 40; ++s)
        EXPECT_FALSE(D::sIsEnabled(static_cast<D::EType>(3), static_cast<D::ESubType>(s)));
    EXPECT_EQ(D::sNumEnabled(static_cast<D::EType>(3)), 0);
    EXPECT_EQ(D::sMaxSubTypes(static_cast<D::EType>(-1)), 0);

    // Equal whether valid or not.
    EXPECT_EQ(crossed, D(D::eSTANDARD, D::eTEXTURE_1));
    EXPECT_NE(crossed, D(D::eSTANDARD, D::eBLUR));
    // The unsigned argument selects the constructor that takes an index, the enum value the one
    // that takes a kind. Index 7 in the standard list is eBLUR, so both describe the same mask.
    EXPECT_EQ(D(D::eSTANDARD, 7u), D(D::eSTANDARD, D::eBLUR));
}

// Other lists installed for the cases the program's lists cannot show.
class SePaMaskKindLists : public ::testing::Test
{
protected:
    // The lists are static and shared by the whole program. Without the restore, later tests would
    // run on the lists installed here. TearDown also runs after a failed ASSERT.
    void TearDown() override { D::sRestoreSubTypeLists(); }
};

TEST_F(SePaMaskKindLists, FifthCompositeEntryIsListedButNeverEnabled)
{
    D::sInstallSubTypeLists(
        {D::eORIGINAL_BLEND, D::eBLUR},
        {D::eCOMPOSITE_1, D::eCOMPOSITE_2, D::eCOMPOSITE_3, D::eCOMPOSITE_4, D::eTEXTURE_9}, {D::eTEXTURE_1});
    // The lookup by index reads the installed list and finds the fifth entry, while the enabled
    // check refuses index 4 and Set refuses the kind. Being listed is therefore not enough for a
    // composite mask.
    EXPECT_EQ(D::sSubType(D::eCOMPOSITE, 4), D::eTEXTURE_9);
    EXPECT_FALSE(D::sIsEnabled(D::eCOMPOSITE, 4u));
    D d;
    EXPECT_FALSE(d.Set(D::eCOMPOSITE, D::eTEXTURE_9));
    // The standard mapping ignores the list; only listed standard kinds are enabled.
    EXPECT_EQ(D::sSubType(D::eSTANDARD, 5), D::eHUE_SHIFT);
    // Only two of the standard kinds are in the installed list, so two are enabled, although each
    // index still maps to its kind.
    EXPECT_EQ(D::sNumEnabled(D::eSTANDARD), 2);
    EXPECT_EQ(D::sNumEnabled(D::eTEXTURE), 1);
}

TEST_F(SePaMaskKindLists, RefusedSetUnsetsASetDescription)
{
    // Set while the program's lists are in force. After the next list is installed, this same pair
    // would be refused.
    D d(D::eSTANDARD, D::eBLUR);
    ASSERT_TRUE(d.IsValid());
    D::sInstallSubTypeLists({D::eORIGINAL_BLEND}, {}, {});
    EXPECT_FALSE(d.Set(D::eSTANDARD, D::eBLUR));
    // A refused Set does not keep the earlier kind: the description equals a default one. Callers
    // cannot count on the old value after a failure.
    EXPECT_EQ(d, D());
    EXPECT_EQ(D::sNumEnabled(D::eCOMPOSITE), 0);
    EXPECT_FALSE(D(D::eCOMPOSITE, 0u).IsValid());
}

// ---- parameters ---------------------------------------------------------------------------------

class SePaParamsFile : public ::testing::Test
{
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("SelectivePainter.ini")); }
    // Each test has its own folder, so it starts without a file and leaves none behind.
    QTemporaryDir m_dir;
};

TEST(SePaParams, GroupNames)
{
    // The name joins both words and the index with underscores. The index is padded to two digits,
    // so 3 becomes 03.
    EXPECT_EQ(SSePa_ParamBase(SSePa_ParamBase::eTYPE_STANDARD, 3).GroupName("Type", "Standard"),
              "Type_Standard_03");
    EXPECT_EQ(SSePa_ParamBase(SSePa_ParamBase::eMASK_TEXTURE, 15).GroupName("Mask", "Texture"),
              "Mask_Texture_15");
    EXPECT_EQ(SSePa_ParamBase(SSePa_ParamBase::eIMAGE_COMPOSITE, 3).GroupName("Image", "Composite"),
              "Image_Composite_03");
    // The largest unsigned value stands for an unset index. It gives a fixed name instead of a
    // number.
    EXPECT_EQ(SSePa_ParamBase(SSePa_ParamBase::eTYPE_STANDARD, 0xFFFFFFFFu).GroupName("Type", "Standard"),
              "FALLBACK");
    // Two digits are the least and not the limit: 123 is written in full.
    EXPECT_EQ(SSePa_ParamBase(SSePa_ParamBase::eTYPE_STANDARD, 123).GroupName("Type", "Standard"),
              "Type_Standard_123");
}

TEST_F(SePaParamsFile, RecordsWriteExactlyTheirKeys)
{
    {
        // The inner block ends the writing object before the file is opened again, so that the
        // checks read what was stored.
        QSettings s(Path(), QSettings::IniFormat);
        // A record without a kind, or with the unset index on the next line, saves nothing.
        // Neither appears among the groups below.
        SSePa_MaskParam(SSePa_ParamBase::eNONE, 0).Save(s);
        SSePa_BufferParam(SSePa_ParamBase::eNONE, 0xFFFFFFFFu).Save(s);
        SSePa_MaskParam(SSePa_ParamBase::eTYPE_STANDARD, 3).Save(s);
        SSePa_MaskParam(SSePa_ParamBase::eTYPE_COMPOSITE, 1).Save(s);
        SSePa_MaskParam(SSePa_ParamBase::eTYPE_TEXTURE, 15).Save(s);
        SSePa_BufferParam(SSePa_ParamBase::eMASK_TEXTURE, 15).Save(s);
        // A mask-buffer kind on a parameter record: its group, but no parameter keys.
        SSePa_MaskParam(SSePa_ParamBase::eMASK_STANDARD, 2).Save(s);
        // Forces the write now, so that the status covers writing the file and not just filling
        // the object.
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    QSettings s(Path(), QSettings::IniFormat);
    // Seven saves leave four groups. The mask-buffer kind on a parameter record is missing too,
    // since QSettings lists a group only if it holds a key.
    EXPECT_EQ(s.childGroups(),
              QStringList({"Mask_Texture_15", "Type_Composite_01", "Type_Standard_03", "Type_Texture_15"}));
    EXPECT_TRUE(s.childKeys().isEmpty());
    s.beginGroup("Type_Standard_03");
    EXPECT_EQ(s.childKeys(), QStringList({"bActive", "fIntensityRel"}));
    s.endGroup();
    s.beginGroup("Type_Composite_01");
    // Twelve keys: the two that standard masks store, bActive and fIntensityRel, and the ten named
    // below. Texture masks have the same two and eight of their own, ten in all.
    EXPECT_EQ(s.childKeys().size(), 12);
    for (const char* k :
         {"strCOM_ImagePath", "bCOM_Tiling", "bCOM_AutoAspect", "iCOM_OriginalWidth", "iCOM_OriginalHeight",
          "fCOM_ZoomRel", "fCOM_ScrollHRel", "fCOM_ScrollVRel", "fCOM_LuminanceRel", "fCOM_AspectRel"})
        EXPECT_TRUE(s.contains(k)) << k;
    s.endGroup();
    s.beginGroup("Type_Texture_15");
    EXPECT_EQ(s.childKeys().size(), 10);
    for (const char* k :
         {"iTXT_TextureIdx", "fTXT_ScaleRel", "fTXT_SpecularityRel", "fTXT_LuminanceRel",
          "fTXT_ImageStructureRel", "fTXT_DistortHRel", "fTXT_DistortVRel", "fTXT_ColorSourceRel"})
        EXPECT_TRUE(s.contains(k)) << k;
    s.endGroup();
    s.beginGroup("Mask_Texture_15");
    EXPECT_EQ(s.childKeys(), QStringList({"bOccupied"}));
}

TEST_F(SePaParamsFile, EmptyFileGivesTheDefaults)
{
    QSettings s(Path(), QSettings::IniFormat);
    SSePa_MaskParam p(SSePa_ParamBase::eTYPE_TEXTURE, 4);
    // Values other than the defaults go in first, so that the checks fail if Load leaves a field
    // alone when its key is missing.
    p.bActive = true;
    p.iTXT_TextureIdx = 9;
    p.fTXT_DistortVRel = 0.1f;
    p.Load(s);
    EXPECT_FALSE(p.bActive);
    EXPECT_EQ(p.fIntensityRel, 1.0f);
    EXPECT_EQ(p.iTXT_TextureIdx, -1);
    EXPECT_EQ(p.fTXT_DistortVRel, 0.75f);
    // The stored value is relative and the getter converts it: the default 0.75 is read as a
    // distortion of 0.5.
    EXPECT_EQ(p.TXT_DistortV(), 0.5f);
    EXPECT_EQ(p.TXT_DistortH(), 0.0f);
    EXPECT_EQ(p.COM_Zoom(), 1.0f);
    EXPECT_EQ(p.TXT_Scale(), 1.0f);
    EXPECT_EQ(p.TXT_Specularity(), 1.0f);
    // The comparison looks at the parameters only: a texture record equals one without a kind.
    EXPECT_FALSE(p.AreParamModified(SSePa_MaskParam(SSePa_ParamBase::eNONE, 0)));
    SSePa_BufferParam b(SSePa_ParamBase::eMASK_STANDARD, 0);
    b.bOccupied = true;
    b.Load(s);
    EXPECT_FALSE(b.bOccupied);
}

TEST_F(SePaParamsFile, StoredValuesRoundTripAndRangesStayAsStored)
{
    SSePa_MaskParam c(SSePa_ParamBase::eTYPE_COMPOSITE, 2);
    c.bActive = true;
    c.fIntensityRel = 0.3f;
    // The space and the letter outside ASCII check that the path survives the encoding of the
    // settings file.
    c.strCOM_ImagePath = QStringLiteral("/tmp/über bild.png");
    c.bCOM_Tiling = true;
    c.bCOM_AutoAspect = true;
    c.iCOM_OriginalWidth = 4000;
    c.iCOM_OriginalHeight = 3000;
    c.fCOM_ZoomRel = 2.0f;
    c.fCOM_ScrollHRel = 0.1f;
    c.fCOM_ScrollVRel = 0.2f;
    c.fCOM_LuminanceRel = 0.7f;
    // More digits than a float can hold: the stored text has to be precise enough to give back the
    // very same float, as the exact comparison below demands.
    c.fCOM_AspectRel = 0.123456789f;
    SSePa_MaskParam t(SSePa_ParamBase::eTYPE_TEXTURE, 7);
    t.iTXT_TextureIdx = 1023;
    t.fTXT_ScaleRel = 0.25f;
    t.fTXT_SpecularityRel = 1.0f / 3.0f;
    t.fTXT_LuminanceRel = -0.5f;
    t.fTXT_ImageStructureRel = 0.9f;
    t.fTXT_DistortHRel = 0.05f;
    t.fTXT_DistortVRel = 0.95f;
    t.fTXT_ColorSourceRel = 0.6f;
    {
        QSettings s(Path(), QSettings::IniFormat);
        c.Save(s);
        t.Save(s);
    }
    QSettings s(Path(), QSettings::IniFormat);
    // Kind and index have to match the saved record, because together they name the group that
    // Load reads.
    SSePa_MaskParam c2(SSePa_ParamBase::eTYPE_COMPOSITE, 2);
    c2.Load(s);
    SSePa_MaskParam t2(SSePa_ParamBase::eTYPE_TEXTURE, 7);
    t2.Load(s);
    EXPECT_TRUE(c2.bActive);
    EXPECT_EQ(c2.fIntensityRel, 0.3f);
    EXPECT_EQ(c2.strCOM_ImagePath, c.strCOM_ImagePath);
    EXPECT_TRUE(c2.bCOM_Tiling);
    EXPECT_TRUE(c2.bCOM_AutoAspect);
    EXPECT_EQ(c2.iCOM_OriginalWidth, 4000);
    EXPECT_EQ(c2.iCOM_OriginalHeight, 3000);
    EXPECT_EQ(c2.fCOM_ZoomRel, 2.0f);
    // The stored 2.0 comes back unchanged and only the getter limits it: the zoom is 1.5, where
    // the default 0.5 gives 1.0. In the same way a stored luminance of -0.5 is kept but read as 0.
    EXPECT_EQ(c2.COM_Zoom(), 1.5f);
    EXPECT_EQ(c2.fCOM_ScrollHRel, 0.1f);
    EXPECT_EQ(c2.fCOM_ScrollVRel, 0.2f);
    EXPECT_EQ(c2.fCOM_LuminanceRel, 0.7f);
    EXPECT_EQ(c2.fCOM_AspectRel, 0.123456789f);
    EXPECT_FALSE(c2.AreParamModified(c));
    EXPECT_EQ(t2.iTXT_TextureIdx, 1023);
    EXPECT_EQ(t2.fTXT_ScaleRel, 0.25f);
    EXPECT_EQ(t2.fTXT_SpecularityRel, 1.0f / 3.0f);
    EXPECT_EQ(t2.fTXT_LuminanceRel, -0.5f);
    EXPECT_EQ(t2.TXT_Luminance(), 0.0f);
    EXPECT_EQ(t2.fTXT_ImageStructureRel, 0.9f);
    EXPECT_EQ(t2.fTXT_DistortHRel, 0.05f);
    EXPECT_EQ(t2.fTXT_DistortVRel, 0.95f);
    EXPECT_EQ(t2.fTXT_ColorSourceRel, 0.6f);
    EXPECT_FALSE(t2.AreParamModified(t));
}

TEST_F(SePaParamsFile, NonFiniteStoredFloatsTakeTheirDefaults)
{
    {
        // Written as plain text, because the test needs values that a record would not normally
        // hold.
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Type_Texture_00]\nfIntensityRel=nan\nfTXT_ScaleRel=inf\nfTXT_DistortVRel=-inf\n"
                "fTXT_LuminanceRel=0.25\nfTXT_ColorSourceRel=abc\n");
    }
    QSettings s(Path(), QSettings::IniFormat);
    SSePa_MaskParam p(SSePa_ParamBase::eTYPE_TEXTURE, 0);
    p.Load(s);
    // Non-finite values are replaced by the default of their own key and not moved to the nearest
    // limit: the infinite scale becomes 0, not 1. The valid luminance beside them is kept, so each
    // key is judged alone.
    EXPECT_EQ(p.fIntensityRel, 1.0f);
    EXPECT_EQ(p.fTXT_ScaleRel, 0.0f);
    EXPECT_EQ(p.fTXT_DistortVRel, 0.75f);
    EXPECT_EQ(p.fTXT_LuminanceRel, 0.25f);
    EXPECT_EQ(p.fTXT_ColorSourceRel, 0.5f);
}

TEST(SePaParams, DefaultsAndModification)
{
    EXPECT_EQ(SSePa_MaskParam::sDefaultIntensityRel(), 1.0f);
    EXPECT_EQ(SSePa_MaskParam::sCOM_DefaultZoomRel(), 0.5f);
    EXPECT_EQ(SSePa_MaskParam::sCOM_DefaultLuminanceRel(), 0.5f);
    EXPECT_EQ(SSePa_MaskParam::sTXT_DefaultScaleRel(), 0.0f);
    EXPECT_EQ(SSePa_MaskParam::sTXT_DefaultSpecularityRel(), 0.0f);
    EXPECT_EQ(SSePa_MaskParam::sTXT_DefaultDistortVRel(), 0.75f);
    const SSePa_MaskParam fresh(SSePa_ParamBase::eNONE, 0);
    SSePa_MaskParam p(SSePa_ParamBase::eTYPE_TEXTURE, 1);
    p.fCOM_ZoomRel = 0.9f;
    p.Reset();
    EXPECT_FALSE(p.AreParamModified(fresh));
    p.bActive = true;
    p.fIntensityRel = 0.2f;
    p.iTXT_TextureIdx = 5;
    p.strCOM_ImagePath = "x";
    // Activity, intensity, texture index and image path do not count as a modification. All four
    // differ from the fresh record here.
    EXPECT_FALSE(p.AreParamModified(fresh));
    // A step of 0.01 from the default 0.5 is already enough to count.
    p.fTXT_ColorSourceRel = 0.51f;
    EXPECT_TRUE(p.AreParamModified(fresh));
    // Puts the compared parameters back but leaves the activity and the chosen texture alone,
    // unlike Load on an empty file, which resets those as well.
    p.SetParamDefaults();
    EXPECT_FALSE(p.AreParamModified(fresh));
    EXPECT_TRUE(p.bActive);
    EXPECT_EQ(p.iTXT_TextureIdx, 5);
    // NaN is unequal to every number, so a record holding one counts as modified.
    p.fCOM_AspectRel = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(p.AreParamModified(fresh));
}

TEST(SePaPaintParam, BrushSizesAndRecord)
{
    CSePa_PaintParam p;
    EXPECT_EQ(p.GetBrushSize(), 2);
    // The largest size is the reference times 1024, held between 2 and 1024: 0.25 gives 256, while
    // 0.001 gives about 1 and is raised to 2. NaN falls to the lower limit, infinity to the upper
    // one.
    struct
    {
        float reference;
        int largest;
    } cases[] = {{0.5f, 512},
                 {0.001f, 2},
                 {3.0f, 1024},
                 {-1.0f, 2},
                 {std::numeric_limits<float>::quiet_NaN(), 2},
                 {std::numeric_limits<float>::infinity(), 1024},
                 {0.25f, 256}};
    for (const auto& c : cases)
    {
        p.Init(c.reference);
        EXPECT_EQ(p.GetLargestBrushSize(), c.largest) << c.reference;
        EXPECT_EQ(p.GetSmallestBrushSize(), 2);
    }
    p.Init(0.5f);
    p.SetBrushSizeRel(0.5f);
    // The relative size runs between the smallest and the largest brush: 2 + 0.5 * (512 - 2) =
    // 257.
    EXPECT_EQ(p.GetBrushSize(), 257);
    CSePa_PaintParam::SParam r = p.GetParam();
    EXPECT_EQ(r.iBrushSize, 257);
    // In the record the size is relative to 1024 and not to the current largest brush of 512. At
    // full size the record below therefore holds 512 / 1024 = 0.5.
    EXPECT_EQ(r.fBrushSizeRel, 257.0f / 1024.0f);
    EXPECT_EQ(r.iPickMode, 1);
    EXPECT_EQ(r.iBrushMode, 2);
    EXPECT_EQ(r.fOpacity, 0.5f);
    p.EnableRayCast(true);
    p.EnablePickLuminance(true);
    // Setters limit their value to 0 to 1: 7 is read back as 1, and the tolerance of -1 as 0.
    p.SetOpacityRel(7.0f);
    p.SetToleranceRel(-1.0f);
    p.SetBrushSizeRel(1.0f);
    r = p.GetParam();
    EXPECT_EQ(r.iPickMode, 2);
    EXPECT_EQ(r.iBrushMode, 1);
    EXPECT_EQ(r.fOpacity, 1.0f);
    EXPECT_EQ(r.fTolerance, 0.0f);
    EXPECT_EQ(r.iBrushSize, 512);
    EXPECT_EQ(r.fBrushSizeRel, 0.5f);
    // Also takes back what Init set: the largest brush is 2 again, as in a new object, so Init has
    // to follow before painting.
    p.Reset();
    EXPECT_EQ(p.GetLargestBrushSize(), 2);
    EXPECT_EQ(p.GetParam().iBrushMode, 2);
}

TEST(SePaRecords, BrushAndData)
{
    SSePa_Brush b;
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.ImagePos, Helper::CPoint(-1, -1));
    QImage preview(4, 4, QImage::Format_ARGB32);
    // The second point, 30 and 40, is the one SSePa_Data later takes over as the brush position.
    b.Set(Helper::CPoint(1, 2), Helper::CPoint(30, 40), 10, 10.0f / 1024.0f, preview);
    EXPECT_TRUE(b.IsValid());
    // Each check spoils one thing in a valid brush, so a failure points to one condition: size
    // zero, a negative image position or an empty preview.
    SSePa_Brush bad = b;
    bad.iSize = 0;
    EXPECT_FALSE(bad.IsValid());
    bad = b;
    bad.ImagePos = Helper::CPoint(-1, 3);
    EXPECT_FALSE(bad.IsValid());
    bad.Set(Helper::CPoint(1, 2), Helper::CPoint(30, 40), 10, 0.1f, QImage());
    EXPECT_FALSE(bad.IsValid());

    SSePa_Data d;
    EXPECT_EQ(d.iBrushX, -1);
    EXPECT_EQ(d.iBrushY, -1);
    // The last of the 16 texture slots, which shows that the whole array is filled with -1 and not
    // just its start.
    EXPECT_EQ(d.aiTXT_TextureIdx[15], -1);
    d.SetBrush(b);
    d.SetMaskResolution(Helper::CSize(640, 480));
    d.SetImageResolution(Helper::CSize(64, 48));
    d.aiStandardActive[3] = 1;
    EXPECT_EQ(d.iBrushX, 30);
    EXPECT_EQ(d.fBrushSizeRel, 10.0f / 1024.0f);
    EXPECT_EQ(d.MaskResolution(), Helper::CSize(640, 480));
    // Unset has two forms after Reset: positions go back to -1, since 0 is a valid coordinate,
    // while activity flags and resolutions go back to 0.
    d.Reset();
    EXPECT_EQ(d.iBrushX, -1);
    EXPECT_EQ(d.aiStandardActive[3], 0);
    EXPECT_EQ(d.MaskResolution(), Helper::CSize(0, 0));
}
} // namespace kinds_params_test
