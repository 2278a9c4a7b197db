// The adjustment record, the description tables and the in-use registry.
#include <QSet>

#include <gtest/gtest.h>

#include <cstring>

#include "exposure/CRawModuleValueContainer.h"
#include "rawadjust_support.h"

using namespace RawAdjustTest;
using V = SRawModuleData;

namespace
{
// The 73 slots of the block as the engine reads them.
struct SSlots
{
    // Copies 292 bytes (73 slots of 4) straight out of the block, so sData must be at least that
    // large. Slots 0 to 62 are floats, 63 is a switch, 64 to 71 are floats again and 72 is the
    // second switch.
    explicit SSlots(const SRawModuleData& d) { std::memcpy(raw, &d.sData, sizeof raw); }
    float F(int slot) const
    {
        // The bytes are copied rather than cast, because reading an int32_t through a float
        // pointer would break the aliasing rules.
        float f;
        std::memcpy(&f, &raw[slot], 4);
        return f;
    }
    int32_t I(int slot) const { return raw[slot]; }
    int32_t raw[73];
};
} // namespace

// Writes a different value into each float, sets both switches, then reads the raw block back. A
// changed order in the enumeration or in the block shows up here, before a kernel reads the wrong
// slot.
TEST(RawRecord, FloatsSitInTheirSlotsAroundTheAutoFitSwitch)
{
    SRawModuleData d;
    // The values run from 0.01 to 0.71: all different, so two swapped slots are noticed, and all
    // inside 0 to 1, so the clamp in SetValue leaves them alone.
    for (int e = 0; e < V::kNumFloatValues; ++e)
        d.SetValue(static_cast<V::EValueFloat>(e), static_cast<float>(e + 1) / 100.0f);
    d.SetValue(V::eDISTORTION_AUTOFIT, true);
    d.SetValue(V::ePANORAMA_MODE, true);
    const SSlots s(d);
    for (int e = 0; e < V::kNumFloatValues; ++e)
    {
        // The auto-fit switch takes slot 63, so the floats from 63 on move up by one: fog (63)
        // sits in slot 64 and eFX_ND_RIGHT (70) in slot 71, which leaves slot 72 to the panorama
        // switch.
        const int slot = e <= 62 ? e : e + 1;
        EXPECT_FLOAT_EQ(s.F(slot), static_cast<float>(e + 1) / 100.0f) << "value " << e;
        // The pointer has to lead into the block itself, not to a copy, since callers write values
        // through it.
        EXPECT_EQ(d.GetValuePtr(static_cast<V::EValueFloat>(e)), reinterpret_cast<float*>(&d.sData) + slot);
    }
    EXPECT_EQ(s.I(63), 1);
    EXPECT_EQ(s.I(72), 1);
    // Copying the block keeps the switch between shift up/down and fog.
    SRawModuleData copy;
    // Set before the copy to show that CopySettings takes over the values and leaves the name
    // alone.
    copy.strName = QStringLiteral("kept");
    copy.CopySettings(d);
    EXPECT_TRUE(copy.GetValue(V::eDISTORTION_AUTOFIT));
    EXPECT_EQ(copy.strName, QStringLiteral("kept"));
    EXPECT_TRUE(copy.AreSettingsEqual(d));
}

TEST(RawRecord, ValuesAreClampedOnWriteAndRead)
{
    SRawModuleData d;
    d.SetValue(V::eEXPOSE_CONTRAST, 1.7f);
    EXPECT_EQ(d.GetValue(V::eEXPOSE_CONTRAST), 1.0f);
    // Reading through the pointer goes past the clamp in GetValue, so this proves that SetValue
    // stored 1.0 and not 1.7.
    EXPECT_EQ(*d.GetValuePtr(V::eEXPOSE_CONTRAST), 1.0f);
    d.SetValue(V::eEXPOSE_CONTRAST, -0.2f);
    EXPECT_EQ(*d.GetValuePtr(V::eEXPOSE_CONTRAST), 0.0f);
    *d.GetValuePtr(V::eEXPOSE_GAMMA) = 1.5f; // straight into the block
    // The write above went past SetValue and left 1.5 in the block, so here the getter has to
    // clamp by itself.
    EXPECT_EQ(d.GetValue(V::eEXPOSE_GAMMA), 1.0f);
    // Indexes outside the enumerations: nothing to read or write.
    const SRawModuleData before = d;
    // Index 71 is one past the last float. Without a range check it would map to slot 72, the
    // panorama switch, so a stray write would flip a setting.
    EXPECT_EQ(d.GetValuePtr(static_cast<V::EValueFloat>(71)), nullptr);
    EXPECT_EQ(d.GetValuePtr(static_cast<V::EValueFloat>(-1)), nullptr);
    EXPECT_EQ(d.GetValuePtr(static_cast<V::EValueBool>(2)), nullptr);
    d.SetValue(static_cast<V::EValueFloat>(71), 0.5f);
    d.SetValue(static_cast<V::EValueBool>(2), true);
    EXPECT_EQ(d.GetValue(static_cast<V::EValueFloat>(71)), 0.0f);
    EXPECT_FALSE(d.GetValue(static_cast<V::EValueBool>(-1)));
    // Compares the whole block byte for byte, which also catches a stray write into a neighbouring
    // slot that the getters above would not show.
    EXPECT_EQ(std::memcmp(&before.sData, &d.sData, sizeof d.sData), 0);
}

TEST(RawRecord, NamesAreTheEnumeratorsAndUnknownOutside)
{
    QSet<QString> names;
    for (int e = 0; e < V::kNumFloatValues; ++e)
    {
        const QString n = V::GetValueName(static_cast<V::EValueFloat>(e));
        EXPECT_TRUE(n.startsWith(QLatin1Char('e'))) << qPrintable(n);
        names.insert(n);
    }
    // The set drops duplicates, so a size of 71 means that no two values share a name.
    EXPECT_EQ(names.size(), 71);
    // Samples across the enumeration, including both sides of the place where the block holds the
    // auto-fit switch (62 and 63), and the first index outside at either end.
    const struct
    {
        int e;
        const char* name;
    } cases[] = {{0, "eWHITEBALANCE_TEMPERATURE"},
                 {3, "eWHITEBALANCE_BLUE"},
                 {24, "eEXPOSE_DYN_BRIGHTNESS"},
                 {46, "ePALETTE_CYAN"},
                 {56, "eDISTORTION_TRAPEZH"},
                 {59, "eDISTORTION_STRETCHH"},
                 {62, "eDISTORTION_SCROLLV"},
                 {63, "eFX_FOG"},
                 {70, "eFX_ND_RIGHT"},
                 {71, "___UNKNOWN___"},
                 {-1, "___UNKNOWN___"}};
    for (const auto& c : cases)
        EXPECT_EQ(V::GetValueName(static_cast<V::EValueFloat>(c.e)), QLatin1String(c.name)) << c.e;
    EXPECT_EQ(V::GetValueName(V::eDISTORTION_AUTOFIT), QStringLiteral("eDISTORTION_AUTOFIT"));
    EXPECT_EQ(V::GetValueName(V::ePANORAMA_MODE), QStringLiteral("ePANORAMA_MODE"));
    EXPECT_EQ(V::GetValueName(static_cast<V::EValueBool>(2)), QStringLiteral("___UNKNOWN___"));
}

TEST(RawRecord, EqualityIgnoresNameAndToleratesOneUlpAtOne)
{
    // Name, hash and version may differ between equal records; only the adjustment values and
    // switches count.
    SRawModuleData a, b;
    a.SetValue(V::eEXPOSE_CONTRAST, 0.5f);
    b.SetValue(V::eEXPOSE_CONTRAST, 0.5f);
    b.strName = QStringLiteral("other");
    b.strHash = QStringLiteral("x");
    b.iVersionMajor = 7;
    EXPECT_TRUE(a.AreSettingsEqual(b));
    // Floats just above 0.5 lie about 6e-8 apart, so this is a difference of some 17 steps and
    // still counts as equal. Twice that, below, no longer does, which places the tolerance between
    // 1e-6 and 2e-6.
    b.SetValue(V::eEXPOSE_CONTRAST, 0.5f + 1e-6f);
    EXPECT_TRUE(a.AreSettingsEqual(b));
    b.SetValue(V::eEXPOSE_CONTRAST, 0.5f + 2e-6f);
    EXPECT_FALSE(a.AreSettingsEqual(b));
    // The contrast goes back first, so that the switch is the only difference left.
    b.SetValue(V::eEXPOSE_CONTRAST, 0.5f);
    b.SetValue(V::ePANORAMA_MODE, true);
    EXPECT_FALSE(a.AreSettingsEqual(b));
}

// Clr writes zeros and false, while the neutral record holds defaults such as a temperature of
// about 0.348 and auto-fit switched on. Code that wants a neutral adjustment must therefore start
// from the defaults, not from a cleared record.
TEST(RawRecord, ClearedRecordIsNotTheNeutralOne)
{
    SRawModuleData d = Defaults();
    d.strName = QStringLiteral("cam");
    d.iVersionMajor = 3;
    d.iVersionMinor = 4;
    d.Clr();
    EXPECT_EQ(d.GetValue(V::eWHITEBALANCE_TEMPERATURE), 0.0f);
    EXPECT_EQ(d.iVersionMajor, 1);
    EXPECT_EQ(d.iVersionMinor, 0);
    EXPECT_EQ(d.strName, QStringLiteral("___EMPTY___"));
    EXPECT_EQ(d.strHash, QStringLiteral("___EMPTY___"));
    EXPECT_FALSE(d.GetValue(V::eDISTORTION_AUTOFIT));
    EXPECT_FALSE(d.AreSettingsEqual(Defaults()));
}

TEST(RawTables, CountsRowsAndEmptyDescriptionOutside)
{
    const CRawModuleValueContainer& t = Tables();
    // 68 sliders and 3 spin boxes together describe the 71 float values; the two switches have
    // check boxes.
    EXPECT_EQ(t.m_sSliders.GetNum(), 68);
    EXPECT_EQ(t.m_sSpinBoxes.GetNum(), 3);
    EXPECT_EQ(t.m_sCheckBoxes.GetNum(), 2);
    // One index before the first row and one after the last: both give an empty description
    // instead of reading outside the table.
    for (int i : {-1, 68})
    {
        const SRawModuleSliderDesc& d = t.m_sSliders.Get(i);
        EXPECT_EQ(static_cast<int>(d.eValue), -1);
        EXPECT_EQ(d.iGroup, -1);
        EXPECT_TRUE(d.strLabel.isEmpty());
        // A default-constructed QString is null as well as empty, so the label must have been set
        // to an empty text.
        EXPECT_FALSE(d.strLabel.isNull());
        EXPECT_EQ(d.GetDefaultRel(), 0.0f);
    }
    EXPECT_EQ(static_cast<int>(t.m_sSpinBoxes.Get(-1).eValue), -1);
    EXPECT_EQ(t.m_sCheckBoxes.Get(2).iGroup, -1);
    // Table order: the spin-box values are left out, keystone and stretch run left-right first.
    EXPECT_EQ(t.m_sSliders.Get(0).eValue, V::eWHITEBALANCE_TEMPERATURE);
    // After the first row a slider's index is its value minus 3: eFX_ND_RIGHT is value 70 in row
    // 67. The swapped pairs break this, as eDISTORTION_TRAPEZH is value 56 but stands in row 54,
    // so rows must be looked up by eValue and not computed.
    EXPECT_EQ(t.m_sSliders.Get(1).eValue, V::eDENOISE_QUALITY);
    EXPECT_EQ(t.m_sSliders.Get(53).eValue, V::eDISTORTION_TRAPEZV);
    EXPECT_EQ(t.m_sSliders.Get(54).eValue, V::eDISTORTION_TRAPEZH);
    EXPECT_EQ(t.m_sSliders.Get(55).eValue, V::eDISTORTION_STRETCHH);
    EXPECT_EQ(t.m_sSliders.Get(67).eValue, V::eFX_ND_RIGHT);
    // Texts keep their trailing blanks; the quality slider has no unit.
    EXPECT_EQ(t.m_sSliders.Get(1).strRight, QStringLiteral("hoch "));
    EXPECT_TRUE(t.m_sSliders.Get(1).strUnit.isEmpty());
    EXPECT_EQ(t.m_sSliders.Get(58).strRight, QStringLiteral("rechts "));
    EXPECT_EQ(t.m_sSliders.Get(2).strUnit, QString(QChar(0x2030)));
    EXPECT_EQ(t.m_sSliders.Get(49).strUnit, QStringLiteral("'"));
    EXPECT_EQ(t.m_sSliders.Get(0).strToolTip,
              QStringLiteral("tooltip Raw Adjust Window Weißabgleich Temperatur"));
    EXPECT_EQ(t.m_sCheckBoxes.Get(1).strLabel, QStringLiteral("360-Grad Panorama-Modus"));
    EXPECT_EQ(t.m_sSpinBoxes.Get(1).strStyleSheet,
              QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: green; }"));
}

TEST(RawTables, RegistryHoldsWhatIsInUseOnce)
{
    // Makes sure the registry is filled even when this test runs alone, since the counts below
    // belong to the whole process.
    Tables();
    const CRawModuleValueContainer second(nullptr); // adds nothing
    // 71 floats less the nine unused ones: eEXPOSE_DYN_BRIGHTNESS and the eight from eFX_FOG to
    // eFX_ND_RIGHT.
    EXPECT_EQ(CRawModuleValueContainer::sDBG_GetNumberOfUsedFloatValues(), 62);
    EXPECT_EQ(CRawModuleValueContainer::sDBG_GetNumberOfUsedBoolValues(), 2);
    EXPECT_EQ(CRawModuleValueContainer::sDBG_GetNumberOfUsedGroups(), 9);
    // Group 8 is missing because it is the FX group, whose values are unused; the numbers
    // therefore have a gap and are no row index.
    EXPECT_EQ(CRawModuleValueContainer::sUsedGroups(), (QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9}));
    EXPECT_FALSE(CRawModuleValueContainer::sIsValueInUse(V::eEXPOSE_DYN_BRIGHTNESS));
    for (int e = V::eFX_FOG; e <= V::eFX_ND_RIGHT; ++e)
        EXPECT_FALSE(CRawModuleValueContainer::sIsValueInUse(static_cast<V::EValueFloat>(e)));
    EXPECT_TRUE(CRawModuleValueContainer::sIsValueInUse(V::eWHITEBALANCE_TEMPERATURE));
    EXPECT_TRUE(CRawModuleValueContainer::sIsValueInUse(V::eWHITEBALANCE_BLUE));
    EXPECT_TRUE(CRawModuleValueContainer::sIsValueInUse(V::ePANORAMA_MODE));
    EXPECT_FALSE(CRawModuleValueContainer::sIsGroupInUse(8));
    EXPECT_TRUE(CRawModuleValueContainer::sIsGroupInUse(9));
    // Marking something already in use must not count it a second time.
    CRawModuleValueContainer::sSetValueInUse(V::eWHITEBALANCE_TEMPERATURE);
    CRawModuleValueContainer::sSetGroupInUse(0);
    EXPECT_EQ(CRawModuleValueContainer::sDBG_GetNumberOfUsedFloatValues(), 62);
    EXPECT_EQ(CRawModuleValueContainer::sDBG_GetNumberOfUsedGroups(), 9);
}

TEST(RawTables, GroupNames)
{
    EXPECT_EQ(CRawModuleValueContainer::sGetGroupName(0), QStringLiteral("Weißabgleich"));
    EXPECT_EQ(CRawModuleValueContainer::sGetGroupName(8), CRawModuleValueContainer::tr("FX"));
    EXPECT_EQ(CRawModuleValueContainer::sGetGroupName(9), QStringLiteral("Allgemein"));
    EXPECT_EQ(CRawModuleValueContainer::sGetGroupName(10), QStringLiteral("___UNKNOWN___"));
    EXPECT_EQ(CRawModuleValueContainer::sGetGroupName(-1), QStringLiteral("___UNKNOWN___"));
}

TEST(RawTables, TableGrowsPastItsInlineRowsKeepingThem)
{
    CRawModuleDescContainer<SRawModuleSliderDesc> table;
    // Each row carries its own number in several fields, so a row lost, doubled or mixed up while
    // the table grows is noticed. The remainders keep value and group inside their valid ranges.
    for (int i = 0; i < 257; ++i)
        table.Add(SRawModuleSliderDesc(static_cast<V::EValueFloat>(i % 71), i % 10, -i, i, 0, i,
                                       QString::number(i), QString(), QString(), QString(), QString(),
                                       QString()),
                  false);
    ASSERT_EQ(table.GetNum(), 257);
    for (int i = 0; i < 257; ++i)
    {
        EXPECT_EQ(table.Get(i).iMin, -i);
        EXPECT_EQ(table.Get(i).iSpacing, i);
        EXPECT_EQ(table.Get(i).strLabel, QString::number(i));
    }
    // The rows above name all 71 values, yet the count stays at 62: adding with false leaves the
    // registry alone, and the other tests keep their numbers.
    EXPECT_EQ(CRawModuleValueContainer::sDBG_GetNumberOfUsedFloatValues(), 62);
}

TEST(RawTables, RelativeDefaults)
{
    const CRawModuleValueContainer& t = Tables();
    // Searches by value because the row order differs from the enumeration. The result -1 for a
    // missing row lies outside the range 0 to 1 and so fails the comparison.
    const auto rel = [&](V::EValueFloat e)
    {
        for (int i = 0; i < t.m_sSliders.GetNum(); ++i)
            if (t.m_sSliders.Get(i).eValue == e)
                return t.m_sSliders.Get(i).GetDefaultRel();
        return -1.0f;
    };
    EXPECT_NEAR(rel(V::eWHITEBALANCE_TEMPERATURE), 0.348148f, 1e-6f);
    EXPECT_EQ(rel(V::eEXPOSE_WHITEPOINT), 1.0f);
    EXPECT_EQ(rel(V::eDETAIL_CLARITY), 0.25f);
    EXPECT_EQ(rel(V::eDETAIL_MICRODETAIL), 0.25f);
    EXPECT_EQ(rel(V::eDISTORTION_ZOOM), 0.5f);
    EXPECT_NEAR(rel(V::eDENOISE_QUALITY), 2.0f / 9.0f, 1e-7f);
    int symmetric = 0;
    for (int i = 0; i < t.m_sSliders.GetNum(); ++i)
    {
        const SRawModuleSliderDesc& d = t.m_sSliders.Get(i);
        // For this range the relative default is (0 + 100) / 200 = 0.5, the middle of the slider.
        if (d.iMin == -100 && d.iMax == 100 && d.iDefault == 0)
        {
            EXPECT_EQ(d.GetDefaultRel(), 0.5f) << i;
            ++symmetric;
        }
    }
    // The count keeps the loop from passing without having checked a single row.
    EXPECT_EQ(symmetric, 30);
    // The edge cases: an empty range gives 0 instead of dividing by zero, a reversed range gives 0
    // although the plain formula would yield 0.5, and a default of 15 in 0 to 10 is held at 1
    // instead of 1.5.
    EXPECT_EQ(SRawModuleValueFloatDesc(V::eEXPOSE_GAMMA, 3, 10, 10, 10).GetDefaultRel(), 0.0f);
    EXPECT_EQ(SRawModuleValueFloatDesc(V::eEXPOSE_GAMMA, 3, 10, 0, 5).GetDefaultRel(), 0.0f);
    EXPECT_EQ(SRawModuleValueFloatDesc(V::eEXPOSE_GAMMA, 3, 0, 10, 15).GetDefaultRel(), 1.0f);

    // The neutral record covers unused values too, so a record made from it is complete for the
    // engine.
    const SRawModuleData d = Defaults();
    EXPECT_EQ(d.GetValue(V::eCOLOR_INTENSITY), 0.5f);
    for (V::EValueFloat e : {V::eWHITEBALANCE_RED, V::eWHITEBALANCE_GREEN, V::eWHITEBALANCE_BLUE})
        EXPECT_EQ(d.GetValue(e), 1.0f);
    EXPECT_EQ(d.GetValue(V::eEXPOSE_DYN_BRIGHTNESS), 0.5f); // not in use, still neutral
    EXPECT_EQ(d.GetValue(V::eFX_ND_TOP), 0.5f);
    EXPECT_TRUE(d.GetValue(V::eDISTORTION_AUTOFIT));
    EXPECT_FALSE(d.GetValue(V::ePANORAMA_MODE));
    EXPECT_EQ(d.strName, QStringLiteral("___EMPTY___"));
    EXPECT_EQ(d.iVersionMajor, 1);
}
