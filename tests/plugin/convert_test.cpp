// Row converters: host samples into file samples, bit for bit.
#include "CConvertBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The bytes of the first count target pixels after converting the given source samples.
template <typename TConverter, typename TSample>
std::vector<uint8_t> ConvertTestBytes(int sourceKind, int targetKind, const std::vector<TSample>& samples, uint32_t count)
{
    // The constructor takes the target kind first, while this helper takes the source kind first,
    // so the two arguments are swapped here.
    TConverter converter(targetKind, sourceKind);
    EXPECT_TRUE(converter.Init());
    // The second argument counts bytes and the third counts pixels: six uint16_t samples passed
    // for 2 pixels give 12 bytes.
    EXPECT_TRUE(converter.SetSource(samples.data(), static_cast<uint32_t>(samples.size() * sizeof(TSample)), count));
    EXPECT_TRUE(converter.Convert(count));
    const void* data = nullptr;
    uint32_t bytes = 0;
    EXPECT_TRUE(converter.GetTarget(&data, &bytes, count));
    const uint8_t* begin = static_cast<const uint8_t*>(data);
    // The bytes are copied out before the local converter, which handed out the pointer, is
    // destroyed.
    return std::vector<uint8_t>(begin, begin + bytes);
}
} // namespace

TEST(PluginConvert, EightBitSampleBecomesSixteenBitBigEndian)
{
    const std::vector<uint8_t> bytes =
        ConvertTestBytes<CConvert8ToFile, uint8_t>(kImageKindRGB8, kImageKindRGB16, {200, 0, 255}, 1);
    // Widening repeats the byte, which equals multiplying by 257: 200 * 257 = 51400 = 0xC8C8. So
    // 255 reaches exactly 65535.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xC8, 0xC8, 0x00, 0x00, 0xFF, 0xFF}));
}

TEST(PluginConvert, SixteenBitHostSamplesScaleToFullRangeTruncated)
{
    // Host samples run 0..32768; above that they are clamped.
    const std::vector<uint16_t> samples{32768, 16384, 1, 0, 40000, 0};
    const std::vector<uint8_t> bytes =
        ConvertTestBytes<CConvert16ToFile, uint16_t>(kImageKindRGB16, kImageKindRGB16, samples, 2);
    // The scale is sample * 65535 / 32768 with the fraction dropped: 16384 gives 32767.5 and so
    // 32767, 1 gives 1.99 and so 1. 40000 is first clamped to 32768 and then gives 65535.
    const std::vector<uint16_t> expected{65535, 32767, 1, 0, 65535, 0};
    ASSERT_EQ(bytes.size(), 12u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ((bytes[2 * i] << 8) | bytes[2 * i + 1], expected[i]) << "sample " << i;
}

TEST(PluginConvert, GreySampleRepeatsThreeTimes)
{
    const std::vector<uint8_t> bytes =
        ConvertTestBytes<CConvert16ToFile, uint16_t>(kImageKindGrey16, kImageKindRGB16, {1000}, 1);
    // 1000 * 65535 / 32768 is 1999.97, truncated to 1999 = 0x07CF.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x07, 0xCF, 0x07, 0xCF, 0x07, 0xCF})); // 1999 three times
}

TEST(PluginConvert, FloatIsCopiedUnclamped)
{
    const std::vector<uint8_t> bytes =
        ConvertTestBytes<CConvertFloatToFile, float>(kImageKindGrey32, kImageKindRGB32, {1.5f}, 1);
    ASSERT_EQ(bytes.size(), 12u);
    for (int c = 0; c < 3; ++c)
    {
        float v;
        std::memcpy(&v, bytes.data() + 4 * c, 4);
        EXPECT_EQ(v, 1.5f);
    }
    // The loop above reads the floats in the host's own order, so only this check pins the byte
    // order in the file: 1.5f is 0x3FC00000.
    EXPECT_EQ(bytes[3], 0x3F); // little-endian: the sign and exponent byte last
}

TEST(PluginConvert, InitDerivesSizesFromKinds)
{
    CConvert8ToFile grey(kImageKindRGB16, kImageKindGrey8);
    ASSERT_TRUE(grey.Init());
    EXPECT_EQ(grey.GetMaxPixels(), 1000u);
    EXPECT_EQ(grey.GetSourcePixelSize(), 1u);
    // Three channels of two bytes, although the grey source has one channel of one byte.
    EXPECT_EQ(grey.GetTargetPixelSize(), 6u);
    EXPECT_EQ(grey.GetSourceChannels(), 1u);
    EXPECT_EQ(grey.GetTargetChannels(), 3u);

    // An unknown kind makes Init return false, whereas kImageKindNone makes it throw.
    CConvertFloatToFile unknown(kImageKindRGB32, 7);
    EXPECT_FALSE(unknown.Init());
    CConvertFloatToFile none(kImageKindRGB32, kImageKindNone);
    EXPECT_THROW(none.Init(), EError);
}

TEST(PluginConvert, SourceLargerThanTheHostRowIsRefused)
{
    CConvert8ToFile converter(kImageKindRGB16, kImageKindRGB8);
    ASSERT_TRUE(converter.Init());
    // 101 RGB pixels of one byte per channel need 303 bytes. Stating 300 is refused by the return
    // value, not by an exception.
    std::vector<uint8_t> row(303, 7);
    EXPECT_FALSE(converter.SetSource(row.data(), 300, 101));
    EXPECT_TRUE(converter.SetSource(row.data(), 303, 101));
}

TEST(PluginConvert, CountsOutsideAPieceAndUseBeforeInitThrow)
{
    CConvert16ToFile converter(kImageKindRGB16, kImageKindRGB16);
    EXPECT_THROW(converter.Convert(1), EError); // not initialised
    ASSERT_TRUE(converter.Init());
    // EXPECT_THROW checks only the type, so the value of the error needs a catch of its own.
    try
    {
        converter.Convert(0);
        FAIL() << "no exception";
    }
    catch (EError error)
    {
        EXPECT_EQ(error, -1715);
    }
    // One more than the 1000 pixels that GetMaxPixels reports in the test above.
    EXPECT_THROW(converter.Convert(1001), EError);
    const void* data = nullptr;
    uint32_t bytes = 0;
    EXPECT_THROW(converter.GetTarget(&data, &bytes, 1001), EError);
    EXPECT_THROW(converter.SetSource(nullptr, 6, 1), EError);
}

TEST(PluginConvert, FileToHostDirectionInvertsTheScale)
{
    // 65535 big-endian back to the host's 32768, and its high byte for 8-bit.
    const std::vector<uint8_t> host16 =
        ConvertTestBytes<CConvertFileTo16, uint16_t>(kImageKindRGB16, kImageKindRGB16, {0xFFFF, 0x0080, 0}, 1);
    uint16_t first;
    std::memcpy(&first, host16.data(), 2);
    EXPECT_EQ(first, 32768);
    // On a little-endian host 0x34C8 lies in memory as C8 34, which reads as 0xC834 in big-endian
    // order. The 8-bit result is its high byte, 0xC8.
    const std::vector<uint8_t> host8 =
        ConvertTestBytes<CConvertFileTo8, uint16_t>(kImageKindRGB16, kImageKindRGB8, {0x34C8, 0, 0}, 1);
    EXPECT_EQ(host8[0], 0xC8);
}
