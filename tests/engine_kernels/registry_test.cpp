// Kernel registry: table invariants and the per-name answers the execution layer relies on.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "MP_calc.h"
#include "kernels/MP_registry.h"

namespace
{
// Stands for a damaged slider or scale value in the size, skip and pack tests.
const float kRegistryNaN = std::numeric_limits<float>::quiet_NaN();

// With the block cleared, the preview scale and the kernel multiplier are 0 as well, so tests
// whose result is multiplied by them have to set them first.
struct ZeroedRegistryParams
{
    ZeroedRegistryParams() { std::memset(&block, 0, sizeof(block)); }
    MP_Params block;
};

// Rows 0..7 of the first entry to one value.
void Rows8(MP_Params& b, float v)
{
    // Only column 0 is set. Tests call this first and then change single rows to see which ones
    // the skip rule reads.
    for (int i = 0; i < 8; ++i)
        b.p[i][0] = v;
}

std::string Full(const char* shortName)
{
    // The names in the tests omit the common 12-character prefix; lookups need the full name.
    return std::string("MP_calcPixel") + shortName;
}

// Restores the global switches a test changes.
struct RegistrySwitches : ::testing::Test
{
    void SetUp() override
    {
        adaptive = MP_UI_GetAdaptiveLumPerPixelMode();
        pack = MP_UI_GetPixelPerKernelPack();
        // Adaptive mode moves some kernels to the processor, so tests start with it off. The pack
        // size is only saved here; a test that depends on it sets its own.
        MP_UI_SetAdaptiveLumPerPixelMode(0);
    }
    void TearDown() override
    {
        MP_UI_SetAdaptiveLumPerPixelMode(adaptive);
        MP_UI_SetPixelPerKernelPack(pack);
    }
    int adaptive = 0;
    int pack = 0;
};
} // namespace

TEST(RegistryTable, DispatcherRowsComeInSubsystemGroupsThenTheExtraNames)
{
    const MP::KernelRow* rows = MP::KernelTable();
    // Counting into a map makes the comparison strict both ways: a missing group, an unexpected
    // subsystem number or a wrong count each fail it. The expected counts add up to 256.
    std::map<int, int> groups;
    for (int i = 0; i < MP::kDispatcherRows; ++i)
        ++groups[rows[i].subsystem];
    const std::map<int, int> expected = {{2, 5},   {3, 24},  {4, 12},  {11, 50},
                                         {12, 35}, {13, 48}, {14, 32}, {15, 50}};
    EXPECT_EQ(groups, expected);
    // Rows after the dispatcher part carry subsystem 0, which does not occur among the groups
    // above, so the two parts stay distinguishable.
    for (int i = MP::kDispatcherRows; i < MP::kKernelTableRows; ++i)
        EXPECT_EQ(rows[i].subsystem, 0) << rows[i].name;
    EXPECT_EQ(MP::kKernelTableRows, 256 + 5 + 11);
}

// Compares each ordered pair of rows over the length of the first name. A match means one name is
// the start of another, or that a name occurs twice, since equal names also match. A new kernel
// name has to keep this property.
TEST(RegistryTable, NoFullNameBeginsAnother)
{
    const MP::KernelRow* rows = MP::KernelTable();
    for (int i = 0; i < MP::kKernelTableRows; ++i)
    {
        // Asserted rather than expected, so the pair comparison only runs on names that have the
        // prefix.
        ASSERT_EQ(std::strncmp(rows[i].name, "MP_calcPixel", 12), 0) << rows[i].name;
        for (int j = 0; j < MP::kKernelTableRows; ++j)
        {
            if (i != j)
            {
                EXPECT_NE(std::strncmp(rows[j].name, rows[i].name, std::strlen(rows[i].name)), 0)
                    << rows[i].name << " begins " << rows[j].name;
            }
        }
    }
}

TEST_F(RegistrySwitches, CpuColumnLetsThroughExactlyTheDeviceTwinsToneMappingAndFocusStacking)
{
    // Device twins the kernel source compiles (bwpoint has one but stays on the processor), plus the
    // tone-mapping and focus-stacking kernels whose device attempt falls back to the processor.
    const std::set<std::string> expected = {Full("ColorSpaceConversion"),
                                            Full("SyntheticExposePicture"),
                                            Full("ReExposePicture"),
                                            Full("LocalContrast"),
                                            Full("DeNoiseMedian"),
                                            Full("DeNoiseLumHD"),
                                            Full("ColorClouds"),
                                            Full("DeNoiseBanding"),
                                            Full("HDLumSharpen"),
                                            Full("ColorIntensity"),
                                            Full("ChromaticAberration"),
                                            Full("Rotate"),
                                            Full("HDRlinear"),
                                            Full("HDRlumrgb"),
                                            Full("HDRloglinear"),
                                            Full("HDRquadriclinear"),
                                            Full("HDRsatlig"),
                                            Full("HDRlumentropy"),
                                            Full("TMmeandiff"),
                                            Full("TMmeanlog"),
                                            Full("TMmeanlin"),
                                            Full("TMmeanexp"),
                                            Full("TMfattal"),
                                            Full("TMintense"),
                                            Full("TMgradlum"),
                                            Full("TMconstgradlum"),
                                            Full("TMsigmoid"),
                                            Full("TMlummeangrad"),
                                            Full("HDRfocusstacklin"),
                                            Full("HDRfocusstacklum"),
                                            Full("HDRfocusstackrgb"),
                                            Full("HDRfocusstackvar"),
                                            Full("HDRfocusstackmse"),
                                            Full("HDRfocusstackmce")};
    // A name entered twice would vanish silently in a set, so the size is checked before the
    // comparison.
    ASSERT_EQ(expected.size(), 34u);
    std::set<std::string> through;
    const MP::KernelRow* rows = MP::KernelTable();
    // Only the dispatcher rows are scanned. Other names, such as those starting with 3d, answer 0
    // too and would enlarge the set.
    for (int i = 0; i < MP::kDispatcherRows; ++i)
        if (MP_UI_checkKernelForcesCPU(rows[i].name) == 0)
            through.insert(rows[i].name);
    EXPECT_EQ(through, expected);
    // Checked by name as well, because it is the exception: it has a device twin, yet must answer
    // 1.
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelbwpoint"), 1);
}

TEST(RegistryTable, SpecificMultiplierIsPointNineForExactlyEightToneMappers)
{
    // Two of the TM kernels that pass the processor check, TMintense and TMsigmoid, are absent
    // here and keep 1.0. The factor enters the loop step divisor: 17.5 * 0.65 * 0.9 truncates to
    // 10 instead of 11, so marked kernels step slightly coarser for large radii.
    const std::set<std::string> expected = {Full("TMfattal"),  Full("TMgradlum"), Full("TMconstgradlum"),
                                            Full("TMmeanlog"), Full("TMmeanexp"), Full("TMlummeangrad"),
                                            Full("TMmeanlin"), Full("TMmeandiff")};
    std::set<std::string> marked;
    const MP::KernelRow* rows = MP::KernelTable();
    for (int i = 0; i < MP::kKernelTableRows; ++i)
    {
        const float m = MP_UI_getSpecificKernelMultiplier(rows[i].name);
        // The exact float comparison works because the value is the same constant 0.9f, not the
        // result of a calculation. Anything other than 0.9 or 1.0 fails.
        if (m == 0.9f)
            marked.insert(rows[i].name);
        else
            EXPECT_EQ(m, 1.0f) << rows[i].name;
    }
    EXPECT_EQ(marked, expected);
}

TEST(RegistryTable, FamilyQueriesListTheirKernels)
{
    // Runs a yes/no query over the whole table, extra names included, and returns the names it
    // accepts. Comparing complete sets also catches a kernel that was wrongly added to a family.
    auto listed = [](int (*query)(const char*))
    {
        std::set<std::string> names;
        const MP::KernelRow* rows = MP::KernelTable();
        for (int i = 0; i < MP::kKernelTableRows; ++i)
            if (query(rows[i].name))
                names.insert(rows[i].name);
        return names;
    };
    EXPECT_EQ(listed(MP_UI_checkKernelIsDetailRemove),
              (std::set<std::string>{Full("DetailMedian"), Full("DetailRGBMedian"), Full("DetailMultiMedian"),
                                     Full("DetailLumBubble"), Full("DetailCreateLUM")}));
    EXPECT_EQ(listed(MP_UI_checkKernelIsOriginalBlend),
              (std::set<std::string>{Full("OriginalBlend"), Full("DeNoiseRecover")}));
    // These two families are pinned by size plus one member each. Retinex counts as a tone mapper
    // although its name lacks the TM part, so membership cannot be read off the name.
    EXPECT_EQ(listed(MP_UI_checkKernelIsFocusStacking).size(), 8u);
    EXPECT_EQ(listed(MP_UI_checkKernelIsTonemapping).size(), 12u);
    EXPECT_EQ(MP_UI_checkKernelIsTonemapping("MP_calcPixelRetinex"), 1);
    EXPECT_EQ(MP_UI_checkKernelIsFocusStacking("MP_calcPixelHDRfocusstackpyramidmce"), 1);
}

TEST_F(RegistrySwitches, NamesOutsideTheTableGetEveryDefault)
{
    ZeroedRegistryParams zp;
    // Both factors must be 1 here: a zero multiplier would shrink the radius to 0 and select the
    // 128-pack bucket instead of the 32 expected for radius 500.
    zp.block.unit_kernel_multiplier = 1.0f;
    zp.block.kernel_exponent = 1.0f;
    // With one pixel per pack the last check reads the number of packs directly. Adaptive mode is
    // switched on to show that an unknown name does not move to the processor even then.
    MP_UI_SetPixelPerKernelPack(1);
    MP_UI_SetAdaptiveLumPerPixelMode(1);
    // Unknown, empty, truncated, extended and differently cased names, and no name at all. Under a
    // prefix rule the truncated ones would pick up Sharpen's values (radius 1, skipped when zero).
    const char* names[] = {"MP_calcPixelNoSuchKernel",
                           "",
                           "MP_calcPixel",
                           "MP_calcPixelSharpe",
                           "MP_calcPixelS",
                           "MP_calcPixelSharpenX",
                           "mp_calcpixelsharpen",
                           "MP_calcPixelManualRGB",
                           "MP_calcPixelTMfattal ",
                           nullptr};
    // An unknown name has to give an answer that lets the kernel run: execution needed, scaling
    // allowed, no slow override and the largest default size. A null pointer takes the same path
    // as an empty name.
    for (const char* name : names)
    {
        SCOPED_TRACE(name ? name : "(null)");
        EXPECT_EQ(MP_UI_getKernelSize(name, &zp.block), 500);
        EXPECT_EQ(MP_UI_getKernelSplineIndex(name), -1);
        EXPECT_EQ(MP_UI_getKernelGeometryIndex(name), -1);
        EXPECT_EQ(MP_UI_getKernelImportance(name), 3);
        EXPECT_EQ(MP_UI_getSpecificKernelMultiplier(name), 1.0f);
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(name), 0);
        EXPECT_EQ(MP_UI_checkKernelNeedFullSize(name), 0);
        EXPECT_EQ(MP_UI_checkKernelAllowsScaling(name), 1);
        EXPECT_EQ(MP_UI_checkKernelIsTonemapping(name), 0);
        EXPECT_EQ(MP_UI_checkKernelIsFocusStacking(name), 0);
        EXPECT_EQ(MP_UI_checkKernelIsOriginalBlend(name), 0);
        EXPECT_EQ(MP_UI_checkKernelIsDetailRemove(name), 0);
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(name, &zp.block), 1);
        EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution(name, &zp.block), 0);
        // Radius 500: 32 packs times the exponent factor 1.
        EXPECT_EQ(MP_UI_getMaxPixelPerKernel(name, &zp.block), 32);
    }
}

TEST(RegistryQueries, ThreeDimensionalNamesHaveOnlyAGeometryRow)
{
    ZeroedRegistryParams zp;
    const std::pair<const char*, int> rows[] = {{"3ddepthfog", 4}, {"3ddof", 9},      {"3dfocallength", 4},
                                                {"3dlight", 6},    {"3draytrace", 9}, {"3drotation", 9},
                                                {"3dshowz", 2},    {"3dsmooth", 3},   {"3dsnowcover", 6},
                                                {"3dstereo", 3},   {"3dstructure", 7}};
    for (const auto& row : rows)
    {
        const std::string name = Full(row.first);
        EXPECT_EQ(MP_UI_getKernelGeometryIndex(name.c_str()), row.second) << name;
        // The preview scale in the cleared block is 0, so 500 also shows that the default size is
        // not multiplied by it.
        EXPECT_EQ(MP_UI_getKernelSize(name.c_str(), &zp.block), 500) << name;
        EXPECT_EQ(MP_UI_getKernelSplineIndex(name.c_str()), -1) << name;
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(name.c_str()), 0) << name;
        EXPECT_EQ(MP_UI_checkKernelIsDetailRemove(name.c_str()), 0) << name;
    }
}

TEST(RegistryQueries, KernelSizeFollowsTheSizeRules)
{
    struct Case
    {
        const char* name;
        float p00;
        float scale;
        int expected;
    };
    // Covers fixed sizes, a size taken straight from the slider and sizes scaled by slider,
    // preview or both. HDRlinBlurHorVer truncates toward zero and ignores the scale: 7.9 at scale
    // 0.5 gives 7, and -2.5 gives -2. DeNoiseColor computes 50 * 0.7 / 3 * 0.9 = 10.5 and returns
    // 10. The brackets in the expected values fix the order of the float operations, since another
    // order could round across an integer.
    const Case cases[] = {
        {"ManualRGBpoint", 0.9f, 1.0f, 0},
        {"bwpoint", 0.9f, 1.0f, 0},
        {"CombinedPrePass", 0.9f, 0.3f, 2},
        {"DeNoiseHD", 0.1f, 0.1f, 80},
        {"HDRlinBlurHorVer", 7.9f, 0.5f, 7},
        {"HDRlinBlurHorVer", -2.5f, 1.0f, -2},
        {"Enhance", 0.3f, 0.7f, static_cast<int>((500.0f * 0.3f) * 0.7f)},
        {"LocalContrast", 0.123f, 0.77f, static_cast<int>((500.0f * 0.123f) * 0.77f)},
        {"HDRlumentropy", 0.61f, 0.9f, static_cast<int>((50.0f * 0.61f) * 0.9f)},
        {"ChromaticAberration", 0.5f, 0.33f, static_cast<int>((30.0f * 0.5f) * 0.33f)},
        {"DeNoiseColor", 0.7f, 0.9f, static_cast<int>(((50.0f * 0.7f) / 3.0f) * 0.9f)},
        {"PencilPaint", 0.9f, 0.37f, static_cast<int>(25.0f * 0.37f)},
        {"StyleHolga", 0.0f, 0.61f, static_cast<int>(80.0f * 0.61f)},
        {"Paintbrush", 0.0f, 0.99f, 4},
    };
    for (const Case& c : cases)
    {
        ZeroedRegistryParams zp;
        zp.block.p[0][0] = c.p00;
        zp.block.previewscalingfactor = c.scale;
        EXPECT_EQ(MP_UI_getKernelSize(Full(c.name).c_str(), &zp.block), c.expected) << c.name;
    }
}

TEST(RegistryQueries, CorruptSliderValuesSaturateAndNaNGivesZero)
{
    struct Case
    {
        const char* name;
        float p00;
        float scale;
        int expected;
    };
    // Converting an out-of-range float or a NaN to int is undefined in C++, so the limits have to
    // be applied before the cast. 3.0e9 lies above INT_MAX, about 2.147e9. The slider and the
    // preview scale are each tried as the source of the bad value.
    const Case cases[] = {
        {"HDRlinBlurHorVer", kRegistryNaN, 1.0f, 0},
        {"HDRlinBlurHorVer", 3.0e9f, 1.0f, INT_MAX},
        {"HDRlinBlurHorVer", -3.0e9f, 1.0f, INT_MIN},
        {"HDRlinBlurHorVer", std::numeric_limits<float>::infinity(), 1.0f, INT_MAX},
        {"Enhance", 1.0e30f, 1.0f, INT_MAX},
        {"Enhance", -1.0e30f, 1.0f, INT_MIN},
        {"Enhance", 0.5f, kRegistryNaN, 0},
        {"PencilPaint", 0.0f, 1.0e30f, INT_MAX},
        {"DeNoiseColor", kRegistryNaN, 1.0f, 0},
    };
    for (const Case& c : cases)
    {
        ZeroedRegistryParams zp;
        zp.block.p[0][0] = c.p00;
        zp.block.previewscalingfactor = c.scale;
        EXPECT_EQ(MP_UI_getKernelSize(Full(c.name).c_str(), &zp.block), c.expected) << c.name << " " << c.p00;
    }
}

TEST(RegistryQueries, FullSizeAndScalingColumns)
{
    // The two columns are independent: RAWGeometry needs full size and forbids scaling, Vignette
    // needs full size but allows it, and DeNoiseAverage needs neither yet forbids it. With the
    // default of 0 and 1, all four combinations occur, so one cannot be derived from the other.
    EXPECT_EQ(MP_UI_checkKernelNeedFullSize("MP_calcPixelRAWGeometry"), 1);
    EXPECT_EQ(MP_UI_checkKernelAllowsScaling("MP_calcPixelRAWGeometry"), 0);
    EXPECT_EQ(MP_UI_checkKernelNeedFullSize("MP_calcPixelAddFrame"), 1);
    EXPECT_EQ(MP_UI_checkKernelAllowsScaling("MP_calcPixelAddFrame"), 0);
    EXPECT_EQ(MP_UI_checkKernelNeedFullSize("MP_calcPixelVignette"), 1);
    EXPECT_EQ(MP_UI_checkKernelAllowsScaling("MP_calcPixelVignette"), 1);
    EXPECT_EQ(MP_UI_checkKernelNeedFullSize("MP_calcPixelDeNoiseAverage"), 0);
    EXPECT_EQ(MP_UI_checkKernelAllowsScaling("MP_calcPixelDeNoiseAverage"), 0);
    EXPECT_EQ(MP_UI_getKernelSplineIndex("MP_calcPixelSoftBorderlight"), 2);
    EXPECT_EQ(MP_UI_getKernelGeometryIndex("MP_calcPixelLightPaint"), 4);
    EXPECT_EQ(MP_UI_getKernelImportance("MP_calcPixelDeNoiseMedian"), 1);
}

TEST_F(RegistrySwitches, SpeedFlagsAndAdaptiveModeMoveKernelsToTheProcessor)
{
    // Pairs each kernel with its own global flag; the pointer lets one loop switch them in turn.
    const std::pair<const char*, int*> flagged[] = {
        {"ReExposePicture", &forceCPU_MP_calcPixelReExposePicture},
        {"SyntheticExposePicture", &forceCPU_MP_calcPixelSyntheticExposePicture},
        {"ColorIntensity", &forceCPU_MP_calcPixelColorIntensity},
        {"DeNoiseMedian", &forceCPU_MP_calcPixelDeNoiseMedian},
        {"ColorSpaceConversion", &forceCPU_MP_calcPixelColorSpaceConversion},
        {"DeNoiseLumHD", &forceCPU_MP_calcPixelDeNoiseLumHD},
        {"HDLumSharpen", &forceCPU_MP_calcPixelHDLumSharpen},
        {"HDRlumentropy", &forceCPU_MP_calcPixelHDRlumentropy},
        {"HDRlumrgb", &forceCPU_MP_calcPixelHDRlumrgb},
        {"HDRlinear", &forceCPU_MP_calcPixelHDRlinear},
        {"HDRloglinear", &forceCPU_MP_calcPixelHDRloglinear},
        {"HDRquadriclinear", &forceCPU_MP_calcPixelHDRquadriclinear},
        {"HDRsatlig", &forceCPU_MP_calcPixelHDRsatlig},
    };
    // The fixture does not save these flags. The loop clears each one itself and uses EXPECT
    // instead of ASSERT, so a failed check still reaches the reset; an early return would leave
    // the kernel forced for later tests.
    for (const auto& f : flagged)
    {
        const std::string name = Full(f.first);
        // The flag has to start at 0, otherwise the following check that the kernel may leave the
        // processor would fail for the wrong reason.
        EXPECT_EQ(*f.second, 0) << name;
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(name.c_str()), 0) << name;
        *f.second = 1;
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(name.c_str()), 1) << name;
        // Only its own kernel moves.
        EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelRotate"), 0);
        *f.second = 0;
    }
    // Sharpen has a flag of its own but always runs on the processor.
    EXPECT_EQ(forceCPU_MP_calcPixelSharpen, 0);
    EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelSharpen"), 1);

    for (const char* name : {"TMfattal", "TMsigmoid", "LocalContrast"})
    {
        const std::string full = Full(name);
        MP_UI_SetAdaptiveLumPerPixelMode(0);
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(full.c_str()), 0) << name;
        // A negative mode counts as off; only values above 0 move these kernels.
        MP_UI_SetAdaptiveLumPerPixelMode(-3);
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(full.c_str()), 0) << name;
        // 0x100 has a zero low byte, so a mode cut down to 8 bits would wrongly read as off.
        MP_UI_SetAdaptiveLumPerPixelMode(0x100);
        EXPECT_EQ(MP_UI_checkKernelForcesCPU(full.c_str()), 1) << name;
        // ColorClouds does not react to the mode, so the switch must not act on the device kernels
        // as a whole.
        EXPECT_EQ(MP_UI_checkKernelForcesCPU("MP_calcPixelColorClouds"), 0);
    }
}

TEST(RegistryQueries, NeutralParametersSkipTheKernel)
{
    struct Case
    {
        const char* name;
        // Captureless lambdas convert to this plain function pointer, so each row can set exactly
        // the sliders it needs in a cleared block.
        void (*fill)(MP_Params&);
        int expected;
    };
    // An expected 0 means the kernel would change nothing and may be skipped. Tolerances differ by
    // kernel: Sharpen is skipped up to 0.001 while ColorMix needs exactly 0. Negative amounts are
    // neutral for RedEyes. A NaN makes Sharpen run, because it is not below the limit.
    const Case cases[] = {
        {"Sharpen", [](MP_Params& b) { b.p[0][0] = 0.001f; }, 0},
        {"Sharpen", [](MP_Params& b) { b.p[0][0] = 0.0011f; }, 1},
        {"RedEyes", [](MP_Params& b) { b.p[0][0] = -1.0f; }, 0},
        {"Sharpen", [](MP_Params& b) { b.p[0][0] = std::numeric_limits<float>::quiet_NaN(); }, 1},
        {"ColorMix", [](MP_Params& b) { b.p[0][0] = 0.0f; }, 0},
        {"ColorMix", [](MP_Params& b) { b.p[0][0] = 0.0001f; }, 1},
        {"ImageBloom",
         [](MP_Params& b)
         {
             // Row 0 is far from neutral on purpose: for ImageBloom only row 1 decides, so 0.9
             // here must not keep the kernel running.
             b.p[0][0] = 0.9f;
             b.p[1][0] = 0.001f;
         },
         0},
        {"ImageBloom", [](MP_Params& b) { b.p[1][0] = 0.002f; }, 1},
        {"manualbwpoint",
         [](MP_Params& b)
         {
             // Neutral means black point near 0 and white point near 1, each within about 0.001;
             // both have to hold, and 0.998 in the next case breaks the second.
             b.p[0][0] = 0.001f;
             b.p[1][0] = 0.999f;
         },
         0},
        {"manualbwpoint",
         [](MP_Params& b)
         {
             b.p[0][0] = 0.001f;
             b.p[1][0] = 0.998f;
         },
         1},
        {"LightShadow",
         [](MP_Params& b)
         {
             // The neutral setting is 1, 0, 0.5, 0.5. The values sit at the edge of the tolerance,
             // and the next case exceeds it by moving row 2 from 0.501 to 0.5011.
             b.p[0][0] = 0.999f;
             b.p[1][0] = 0.0f;
             b.p[2][0] = 0.501f;
             b.p[3][0] = 0.499f;
         },
         0},
        {"LightShadow",
         [](MP_Params& b)
         {
             b.p[0][0] = 0.999f;
             b.p[1][0] = 0.0f;
             b.p[2][0] = 0.5011f;
             b.p[3][0] = 0.5f;
         },
         1},
        {"RadialBlur",
         [](MP_Params& b)
         {
             // The two rows have different neutral values, 0 and 0.5. Moving just the second to
             // 0.6 in the next case makes the kernel run.
             b.p[0][0] = 0.0f;
             b.p[1][0] = 0.5f;
         },
         0},
        {"RadialBlur",
         [](MP_Params& b)
         {
             b.p[0][0] = 0.0f;
             b.p[1][0] = 0.6f;
         },
         1},
        {"ColorLightShadow",
         [](MP_Params& b)
         {
             b.p[0][0] = 0.5f;
             b.p[1][0] = 0.5f;
             // Row 2 plays no part in the decision, so 0.9 does not prevent the skip.
             b.p[2][0] = 0.9f;
         },
         0},
        {"HSL", [](MP_Params& b) { Rows8(b, 0.5005f); }, 0},
        {"BWcorrection", [](MP_Params& b) { Rows8(b, 0.5005f); }, 1},
        {"BWcorrection", [](MP_Params& b) { Rows8(b, 0.5f); }, 0},
        {"HueShift",
         [](MP_Params& b)
         {
             // Rows8 sets eight rows, but HueShift ignores row 6, so a 0 there still skips. The
             // next case puts the 0 into row 5, which does count.
             Rows8(b, 0.5f);
             b.p[6][0] = 0.0f;
         },
         0},
        {"HueShift",
         [](MP_Params& b)
         {
             Rows8(b, 0.5f);
             b.p[5][0] = 0.0f;
         },
         1},
        {"ColorPalette",
         [](MP_Params& b)
         {
             // Unlike HueShift, this kernel reads the last of the eight rows, so the changed row 7
             // makes it run.
             Rows8(b, 0.5f);
             b.p[7][0] = 0.0f;
         },
         1},
        {"Whitebalance",
         [](MP_Params& b)
         {
             // No fixed neutral value exists here: the kernel is skipped when the three entries
             // are nearly equal. They spread by 0.0009 in this case and by 0.002 in the next,
             // which is too much.
             b.p[0][2] = 0.3f;
             b.p[0][3] = 0.3005f;
             b.p[0][4] = 0.3009f;
         },
         0},
        {"Whitebalance",
         [](MP_Params& b)
         {
             b.p[0][2] = 0.3f;
             b.p[0][3] = 0.3005f;
             b.p[0][4] = 0.302f;
         },
         1},
        {"ColorTemperature", [](MP_Params& b) { b.p[0][0] = 0.354f; }, 0},
        {"ColorTemperature", [](MP_Params& b) { b.p[0][0] = 0.356f; }, 1},
        {"GradationLagrange",
         [](MP_Params& b)
         {
             // The first row holds six curve points as alternating x and y. With x equal to y at
             // 0, 0.2 and so on up to 1, the curve is the identity and changes nothing.
             for (int k = 0; k < 6; ++k)
                 b.p[0][2 * k] = b.p[0][2 * k + 1] = 0.2f * k;
         },
         0},
        {"GradationLagrange",
         [](MP_Params& b)
         {
             for (int k = 0; k < 6; ++k)
                 b.p[0][2 * k] = b.p[0][2 * k + 1] = 0.2f * k;
             // Entry 7 is the y of the fourth point, so 0.6 becomes 0.7 and the curve leaves the
             // diagonal.
             b.p[0][7] = 0.7f;
         },
         1},
        {"SoftDetail", [](MP_Params& b) { b.p[1][0] = 0.5f; }, 0},
        {"SoftDetail", [](MP_Params& b) { b.p[1][0] = 0.25f; }, 1},
        {"ColorContrast", [](MP_Params& b) { b.p[1][0] = 0.25f; }, 0},
        {"SoftRGBContrast", [](MP_Params& b) { b.p[1][0] = 0.0f; }, 0},
        {"SoftRGBContrast", [](MP_Params& b) { b.p[1][0] = 0.01f; }, 1},
        {"LocalContrast", [](MP_Params& b) { b.p[1][0] = 0.5f; }, 1},
        {"Vignette", [](MP_Params&) {}, 1},
    };
    for (const Case& c : cases)
    {
        ZeroedRegistryParams zp;
        c.fill(zp.block);
        // The neutral value belongs to the kernel, not to the slider: 0.25 in row 1 is a change
        // for SoftDetail but neutral for ColorContrast. LocalContrast and Vignette run even with
        // settings that would be neutral elsewhere.
        EXPECT_EQ(MP_UI_isKernelExecutionNeeded(Full(c.name).c_str(), &zp.block), c.expected) << c.name;
    }
}

TEST(RegistryQueries, SlowOpenCLKernelsGetPacksByQualityLevel)
{
    // The HD group gets fewer packs as the level rises, from 64 at level 1 or below to 4 above
    // level 7.
    auto hdPacks = [](int q) { return q <= 1 ? 64 : q <= 3 ? 32 : q <= 5 ? 16 : q <= 7 ? 8 : 4; };
    // The UHD group is graded by negative levels instead: 2 packs for any level from 0 up and at
    // most 8 for strongly negative ones.
    auto uhdPacks = [](int q) { return q >= 0 ? 2 : q >= -4 ? 4 : q >= -7 ? 6 : 8; };
    const float values[] = {0.0f, 0.1f, 0.2f, 0.3f,   0.35f, 0.5f,  0.6f,  0.75f, 0.8f,
                            0.9f, 1.0f, 5.0f, -0.05f, -0.2f, -0.5f, -0.7f, -0.9f, -5.0f};
    for (float v : values)
    {
        ZeroedRegistryParams zp;
        zp.block.p[1][0] = v;
        // Added before truncation, the 0.1 keeps products just below a whole number from dropping
        // a level. 0.2 gives 1.9 and level 1, while 0.5 gives 4.6 and level 4. Small negative
        // values truncate to level 0. The test repeats the expression in float so borderline
        // values round alike.
        const int q = static_cast<int>(9.0f * v + 0.1f);
        for (const char* name :
             {"DeNoiseHD", "DeNoiseLumHD", "DeNoiseLumIterHD", "HDSharpen", "HDLumSharpen"})
            EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution(Full(name).c_str(), &zp.block), hdPacks(q))
                << name << " " << v;
        for (const char* name : {"DeNoiseLumUHD", "UHDLumSharpen"})
            EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution(Full(name).c_str(), &zp.block), uhdPacks(q))
                << name << " " << v;
        // Despite its similar name this kernel has no override, and 0 means the packs follow from
        // the radius instead.
        EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelDeNoiseLumClassHD", &zp.block), 0);
    }
    ZeroedRegistryParams zp;
    zp.block.p[1][0] = 0.2f;
    EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelDeNoiseHD", &zp.block), 64);
    zp.block.p[1][0] = 1.0f;
    EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelDeNoiseHD", &zp.block), 4);
    // Corrupt values: NaN is level 0, huge values saturate.
    zp.block.p[1][0] = kRegistryNaN;
    EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelDeNoiseHD", &zp.block), 64);
    EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelUHDLumSharpen", &zp.block), 2);
    // Saturation picks the outermost level, so a huge value yields the same 4 packs as 1.0, and a
    // hugely negative one the 8 packs of the lowest UHD level.
    zp.block.p[1][0] = 1.0e30f;
    EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelHDSharpen", &zp.block), 4);
    zp.block.p[1][0] = -1.0e30f;
    EXPECT_EQ(MP_UI_checkKernelForcesSlowGPUExecution("MP_calcPixelUHDLumSharpen", &zp.block), 8);
}

TEST_F(RegistrySwitches, PixelsPerWorkPackFollowTheRadius)
{
    // A pack size other than 1 shows that the bucket is multiplied by it. The expected results are
    // packs times 1000.
    MP_UI_SetPixelPerKernelPack(1000);
    // HDRlinBlurHorVer reports its first slider as radius, so the radius is set directly.
    const std::pair<float, int> buckets[] = {
        {0, 128},  {2, 128},  {3, 112},  {10, 112}, {11, 96},  {20, 96},     {21, 88},  {30, 88},  {31, 80},
        {50, 80},  {51, 72},  {70, 72},  {71, 64},  {110, 64}, {111, 56},    {150, 56}, {151, 48}, {250, 48},
        {251, 40}, {350, 40}, {351, 36}, {450, 36}, {451, 32}, {100000, 32}, {-50, 128}};
    for (const auto& b : buckets)
    {
        ZeroedRegistryParams zp;
        zp.block.p[0][0] = b.first;
        zp.block.unit_kernel_multiplier = 1.0f;
        zp.block.kernel_exponent = 1.0f;
        EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &zp.block), b.second * 1000)
            << "radius " << b.first;
    }

    // The cleared slider gives radius 0 for the first check below. The same block is then reused,
    // so each later check depends on the fields set before it.
    ZeroedRegistryParams zp;
    zp.block.unit_kernel_multiplier = 1.0f;
    zp.block.kernel_exponent = 4.0f;
    // Radius 0: no exponent factor.
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelManualRGBpoint", &zp.block), 128 * 1000);
    // Radius 3, exponent 4: (int)(112 * 2.5) = 280, clamped to 256.
    zp.block.p[0][0] = 3.0f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &zp.block), 256 * 1000);
    // An exponent below 1 reduces the packs: the factor is (1 + 0.4) / 2 = 0.7, and 112 * 0.7 =
    // 78.4 truncates to 78.
    zp.block.kernel_exponent = 0.4f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &zp.block),
              static_cast<int>(112.0f * ((1.0f + 0.4f) * 0.5f)) * 1000);
    // Factors that would leave fewer than 2 packs, or no number at all, give 2.
    zp.block.kernel_exponent = -0.99f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &zp.block), 2 * 1000);
    zp.block.kernel_exponent = kRegistryNaN;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &zp.block), 2 * 1000);
    // The product is far beyond int, so it has to be limited to 256 before conversion.
    zp.block.kernel_exponent = 1.0e30f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelHDRlinBlurHorVer", &zp.block), 256 * 1000);
    // The multiplier scales the radius: 80 * 0.5 = 40 -> 80 packs.
    zp.block.kernel_exponent = 1.0f;
    // DeNoiseLumClassHD is used because it has a fixed radius of 80 and no slow override that
    // would hide the bucket. Without the multiplier, radius 80 would select 64 packs.
    zp.block.unit_kernel_multiplier = 0.5f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelDeNoiseLumClassHD", &zp.block), 80 * 1000);

    // The slow override replaces the packs whatever the radius.
    zp.block.unit_kernel_multiplier = 1.0f;
    // From here on the quality level in row 1 decides: 0.2 is level 1 with 64 packs, and 1.0 is
    // level 9 with 4.
    zp.block.p[1][0] = 0.2f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelDeNoiseHD", &zp.block), 64 * 1000);
    zp.block.p[1][0] = 1.0f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelDeNoiseHD", &zp.block), 4 * 1000);
    // The scaled radius is now 80 * 0.01 = 0.8, which truncates to 0 and would select 128 packs by
    // bucket. The result stays at 4 packs, so the override wins over the radius rule.
    zp.block.unit_kernel_multiplier = 0.01f;
    EXPECT_EQ(MP_UI_getMaxPixelPerKernel("MP_calcPixelDeNoiseHD", &zp.block), 4 * 1000);
}
