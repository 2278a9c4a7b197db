// Row converters: one piece of a document row, as the host delivers it, into the samples of the image
// file (16-bit big-endian for PPM, 32-bit float for PFM, grey repeated three times), and back. Fixed
// buffers of 3000 samples each; nothing is allocated while rows are converted.
#pragma once

#include "PluginTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Turns a run of pixels between the host's sample layout and the image file's, through two fixed
// arrays inside the object. Init derives channel counts, pixel sizes and limits from the source
// and target kinds; SetSource then copies raw samples in, Convert maps them across, and GetTarget
// hands out a view of the result. The pixel count is not remembered between those calls, so pass
// the same one to all three. Reset returns the object to its unusable state, and another Init is
// needed before converting again. The interface hides the sample types, which the template fixes
// at compile time.
class IConvertBuffer
{
public:
    virtual ~IConvertBuffer() = default;
    virtual bool Init() = 0;
    virtual void Reset() = 0;
    virtual uint32_t GetMaxPixels() const = 0;
    virtual uint32_t GetSourceChannels() const = 0;
    virtual uint32_t GetTargetChannels() const = 0;
    virtual bool SetSource(const void* data, uint32_t availableBytes, uint32_t count) = 0;
    virtual bool Convert(uint32_t count) = 0;
    virtual bool GetTarget(const void** data, uint32_t* bytes, uint32_t count) const = 0;
    virtual void GetSourceHeader(SImageHeader& header, const SImageSize& size) const = 0;
    virtual void GetTargetHeader(SImageHeader& header, const SImageSize& size) const = 0;
    virtual void* GetSourceBuffer() = 0;
    virtual const void* GetSourceBuffer() const = 0;
    virtual uint32_t GetSourceCapacity() const = 0;
    virtual uint32_t GetSourcePixelSize() const = 0;
    virtual void* GetTargetBuffer() = 0;
    virtual const void* GetTargetBuffer() const = 0;
    virtual uint32_t GetTargetCapacity() const = 0;
    virtual uint32_t GetTargetPixelSize() const = 0;
};

// Host 16-bit samples run from 0 to 32768; file samples from 0 to 65535.
extern const float g_fConvertScaleUp;
extern const float g_fConvertScaleDown;

namespace ConvertDetail
{
// Exchanges the two bytes, so 0x1234 becomes 0x3412. The same call serves both directions because
// swapping twice restores the value.
inline uint16_t Swap(uint16_t v)
{
    return static_cast<uint16_t>(((v & 255u) << 8) | (v >> 8));
}

// NaN fails both comparisons and comes back unchanged, so the limits hold only for real numbers.
inline float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// Drops the fraction rather than rounding: 12.9 gives 12. Clamp first, because converting a float
// outside the int32_t range is undefined and the mask would wrap anything above 65535.
inline uint16_t Truncate(float v)
{
    return static_cast<uint16_t>(static_cast<int32_t>(v) & 0xFFFF);
}

// Relies on the kind constants being ordered, colour and grey each forming one contiguous range.
// An unknown kind yields 0, which Init turns into a failure.
inline uint32_t ChannelsOfKind(int kind)
{
    Require(kind != kImageKindNone);
    if (kind >= kImageKindRGB8 && kind <= kImageKindRGB32)
        return 3;
    if (kind >= kImageKindGrey8 && kind <= kImageKindGrey32)
        return 1;
    return 0;
}

// Grey kinds get the same colour magic as RGB ones, matching the repetition of grey into three
// samples. A kind that fits no branch still gets its width and height, with an empty magic.
inline void HeaderOfKind(int kind, SImageHeader& header, const SImageSize& size)
{
    header = SImageHeader();
    header.width = size.width;
    header.height = size.height;
    const char* magic = "";
    if (kind == kImageKindRGB16 || kind == kImageKindGrey16)
    {
        magic = "P6";
        header.maxValue = 65535;
    }
    else if (kind == kImageKindRGB32 || kind == kImageKindGrey32)
    {
        magic = "PF";
        header.maxValue = -1;
    }
    else if (kind == kImageKindRGB8 || kind == kImageKindGrey8)
    {
        magic = "P6";
        header.maxValue = 255;
    }
    const size_t length = std::strlen(magic);
    // Copies at most one byte less than the array holds, so its last byte keeps what the default
    // header put there.
    std::memcpy(header.magic, magic, length < sizeof(header.magic) - 1 ? length : sizeof(header.magic) - 1);
}
} // namespace ConvertDetail

// The target type comes first, then the source type. bToHost only affects integer samples, where
// it decides whether bytes are swapped before or after the arithmetic.
template <typename TTarget, typename TSource, bool bToHost>
class CConvertBuffer final : public IConvertBuffer
{
public:
    static constexpr uint32_t kBufferSamples = 3000;

    // Sizes come from the template types but channels and headers from these kinds, and nothing
    // here compares the two, so the caller must pass kinds that match the sample types.
    CConvertBuffer(int targetKind, int sourceKind) : m_iSourceKind(sourceKind), m_iTargetKind(targetKind)
    {
        Reset();
    }
    ~CConvertBuffer() override { Reset(); }

    // Can be called again at any time; it starts from a full Reset, and a failure leaves the
    // object uninitialised.
    bool Init() override
    {
        Reset();
        m_uSourceChannels = ConvertDetail::ChannelsOfKind(m_iSourceKind);
        m_uTargetChannels = ConvertDetail::ChannelsOfKind(m_iTargetKind);
        if (m_uSourceChannels == 0 || m_uTargetChannels == 0)
        {
            Reset();
            return false;
        }
        m_fReciprocal = 1.0f / static_cast<float>(m_uSourceChannels);
        const uint32_t widest = m_uSourceChannels > m_uTargetChannels ? m_uSourceChannels : m_uTargetChannels;
        // The wider side sets the limit so that both arrays fit: 3 channels give 3000 / 3 = 1000
        // pixels. Grey to grey would allow 3000 but is held to 1000 as well.
        m_uMaxPixels = kBufferSamples / widest < 1000 ? kBufferSamples / widest : 1000;
        if (m_uMaxPixels == 0)
        {
            Reset();
            return false;
        }
        m_uSourcePixelSize = m_uSourceChannels * static_cast<uint32_t>(sizeof(TSource));
        m_uTargetPixelSize = m_uTargetChannels * static_cast<uint32_t>(sizeof(TTarget));
        // Capacities are in bytes, whereas the sample limits below are array indices. For 1000 RGB
        // pixels of 16 bits that is 6000 bytes but 3000 samples.
        m_uSourceCapacity = m_uMaxPixels * m_uSourcePixelSize;
        m_uTargetCapacity = m_uMaxPixels * m_uTargetPixelSize;
        m_uSourceSamples = m_uMaxPixels * m_uSourceChannels;
        m_uTargetSamples = m_uMaxPixels * m_uTargetChannels;
        return true;
    }

    // Leaves the two kinds alone, which is what lets Init run again on the same object.
    void Reset() override
    {
        m_uSourceChannels = m_uTargetChannels = m_uMaxPixels = 0;
        m_uSourcePixelSize = m_uTargetPixelSize = 0;
        m_uSourceCapacity = m_uTargetCapacity = 0;
        m_uSourceSamples = m_uTargetSamples = 0;
        m_fReciprocal = 0.0f;
        std::memset(m_aSource, 0, sizeof(m_aSource));
        std::memset(m_aTarget, 0, sizeof(m_aTarget));
    }

    uint32_t GetMaxPixels() const override
    {
        RequireInitialised();
        return m_uMaxPixels;
    }
    uint32_t GetSourceChannels() const override
    {
        RequireInitialised();
        return m_uSourceChannels;
    }
    uint32_t GetTargetChannels() const override
    {
        RequireInitialised();
        return m_uTargetChannels;
    }

    // Expects tightly packed pixels. When fewer bytes are available than count needs, it returns
    // false and the previous contents stay in place.
    bool SetSource(const void* data, uint32_t availableBytes, uint32_t count) override
    {
        RequireInitialised();
        Require(data != nullptr && availableBytes > 0 && count >= 1 && count <= m_uMaxPixels);
        // Widened to 64 bits before multiplying so the product cannot wrap before it is compared.
        const uint64_t bytes = static_cast<uint64_t>(count) * m_uSourcePixelSize;
        if (bytes > m_uSourceCapacity || bytes > availableBytes)
            return false;
        std::memcpy(m_aSource, data, static_cast<size_t>(bytes));
        return true;
    }

    // Works on whatever the source array holds, so pixels beyond those last supplied would be
    // converted from older or zeroed data.
    bool Convert(uint32_t count) override
    {
        RequireInitialised();
        Require(count >= 1 && count <= m_uMaxPixels);
        const bool sourceColour = m_iSourceKind >= kImageKindRGB8 && m_iSourceKind <= kImageKindRGB32;
        const bool sourceGrey = m_iSourceKind >= kImageKindGrey8 && m_iSourceKind <= kImageKindGrey32;
        const bool targetColour = m_iTargetKind >= kImageKindRGB8 && m_iTargetKind <= kImageKindRGB32;
        const bool targetGrey = m_iTargetKind >= kImageKindGrey8 && m_iTargetKind <= kImageKindGrey32;
        if (sourceColour && targetColour)
        {
            Require(m_uSourceChannels == m_uTargetChannels);
            for (uint32_t k = 0; k < count; ++k)
                for (uint32_t c = 0; c < m_uSourceChannels; ++c)
                    Target(k * m_uTargetChannels + c) = Map(Source(k * m_uSourceChannels + c));
            return true;
        }
        // Channels are averaged first and mapped once. With 8-bit input 10, 20, 40 the sum is 70,
        // the average about 23.3 is cut to 23, and the file sample is 23 * 257 = 5911.
        if (sourceColour && targetGrey)
        {
            for (uint32_t k = 0; k < count; ++k)
            {
                float sum = 0.0f;
                for (uint32_t c = 0; c < m_uSourceChannels; ++c)
                    sum += static_cast<float>(Source(k * m_uSourceChannels + c));
                Target(k * m_uTargetChannels) = Map(Average(sum * m_fReciprocal));
            }
            return true;
        }
        // One grey sample is mapped once and written to each target channel, which covers grey to
        // grey too, with a single pass of the inner loop.
        if (sourceGrey && (targetColour || targetGrey))
        {
            for (uint32_t k = 0; k < count; ++k)
            {
                const TTarget value = Map(Source(k));
                for (uint32_t c = 0; c < m_uTargetChannels; ++c)
                    Target(k * m_uTargetChannels + c) = value;
            }
            return true;
        }
        return false;
    }

    // The pointer refers to the object's own array: it must not outlive the object, and the next
    // Convert or Reset overwrites what it shows.
    bool GetTarget(const void** data, uint32_t* bytes, uint32_t count) const override
    {
        RequireInitialised();
        Require(data != nullptr && bytes != nullptr && count >= 1 && count <= m_uMaxPixels);
        const uint64_t length = static_cast<uint64_t>(count) * m_uTargetPixelSize;
        if (length > m_uTargetCapacity)
            return false;
        *data = m_aTarget;
        *bytes = static_cast<uint32_t>(length);
        return true;
    }

    // Needs only the kind, so both header methods work before Init.
    void GetSourceHeader(SImageHeader& header, const SImageSize& size) const override
    {
        ConvertDetail::HeaderOfKind(m_iSourceKind, header, size);
    }
    void GetTargetHeader(SImageHeader& header, const SImageSize& size) const override
    {
        ConvertDetail::HeaderOfKind(m_iTargetKind, header, size);
    }

    // Direct access lets a caller fill the source without SetSource, but then the caller must stay
    // within GetSourceCapacity. Capacities and pixel sizes read 0 until Init succeeds, as these
    // getters do not check.
    void* GetSourceBuffer() override { return m_aSource; }
    const void* GetSourceBuffer() const override { return m_aSource; }
    uint32_t GetSourceCapacity() const override { return m_uSourceCapacity; }
    uint32_t GetSourcePixelSize() const override { return m_uSourcePixelSize; }
    void* GetTargetBuffer() override { return m_aTarget; }
    const void* GetTargetBuffer() const override { return m_aTarget; }
    uint32_t GetTargetCapacity() const override { return m_uTargetCapacity; }
    uint32_t GetTargetPixelSize() const override { return m_uTargetPixelSize; }

private:
    // Reset zeroes these values and a successful Init makes them all nonzero, so together they
    // serve as the initialised flag.
    void RequireInitialised() const
    {
        Require(m_uSourceChannels != 0 && m_uTargetChannels != 0 && m_uMaxPixels != 0 && m_uSourcePixelSize != 0 &&
                m_uTargetPixelSize != 0 && m_uSourceCapacity != 0 && m_uTargetCapacity != 0 &&
                m_uSourceSamples != 0 && m_uTargetSamples != 0 && m_fReciprocal != 0.0f);
    }

    TSource Source(uint32_t index) const
    {
        Require(index < m_uSourceSamples);
        return m_aSource[index];
    }
    TTarget& Target(uint32_t index)
    {
        Require(index < m_uTargetSamples);
        return m_aTarget[index];
    }

    // The average of a colour pixel's samples, limited to the source's range.
    static TSource Average(float average)
    {
        if constexpr (std::is_floating_point_v<TSource>)
            return static_cast<TSource>(average > 1.0f ? 1.0f : average);
        else
        {
            const float top = sizeof(TSource) == 1 ? 255.0f : 65535.0f;
            return static_cast<TSource>(average > top ? top : average);
        }
    }

    // To the file, scaling comes first and the swap last; to the host, the swap comes first
    // because arithmetic needs native order. An 8-bit value is multiplied by 257, so 255 becomes
    // 65535 and 0x80 becomes 0x8080. Back to 8 bits only the high byte survives: 0x8012 gives
    // 0x80.
    static TTarget Map(TSource v)
    {
        using namespace ConvertDetail;
        // If either side is floating point the value is just cast, with no scaling, clamping or
        // byte swap.
        if constexpr (std::is_floating_point_v<TSource> || std::is_floating_point_v<TTarget>)
            return static_cast<TTarget>(v);
        else if constexpr (!bToHost && sizeof(TSource) == 1)
            return Swap(static_cast<uint16_t>(v * 257u));
        else if constexpr (!bToHost)
            return Swap(Truncate(Clamp(static_cast<float>(v) * g_fConvertScaleUp, 0.0f, 65535.0f)));
        else if constexpr (sizeof(TTarget) == 1)
            return static_cast<TTarget>(Swap(static_cast<uint16_t>(v)) >> 8);
        else
            return Truncate(Clamp(static_cast<float>(Swap(static_cast<uint16_t>(v))) * g_fConvertScaleDown, 0.0f,
                                  32768.0f));
    }

    uint32_t m_uSourceChannels = 0;
    uint32_t m_uTargetChannels = 0;
    uint32_t m_uMaxPixels = 0;
    uint32_t m_uSourcePixelSize = 0;
    uint32_t m_uTargetPixelSize = 0;
    uint32_t m_uSourceCapacity = 0;
    uint32_t m_uTargetCapacity = 0;
    uint32_t m_uSourceSamples = 0;
    uint32_t m_uTargetSamples = 0;
    float m_fReciprocal = 0.0f;
    int m_iSourceKind = 0;
    int m_iTargetKind = 0;
    // Has no initialiser of its own; the constructor's Reset clears both arrays.
    TSource m_aSource[kBufferSamples];
    TTarget m_aTarget[kBufferSamples];
};

// Each 8-bit sample grows to two bytes, so the target pixel is twice the source pixel for equal
// channel counts.
typedef CConvertBuffer<unsigned short, unsigned char, false> CConvert8ToFile;
typedef CConvertBuffer<unsigned short, unsigned short, false> CConvert16ToFile;
typedef CConvertBuffer<float, float, false> CConvertFloatToFile;
typedef CConvertBuffer<unsigned short, unsigned short, true> CConvertFileTo16;
// Reads 16-bit file samples, not 8-bit ones, so SetSource needs two bytes for each sample.
typedef CConvertBuffer<unsigned char, unsigned short, true> CConvertFileTo8;
typedef CConvertBuffer<float, float, true> CConvertFileToFloat;
