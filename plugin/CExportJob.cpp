/*
 * Writes the host's document to an image file as a text header followed by converted pixel rows.
 * WriteImage drives the work: it picks a converter for the document's kind, then for each piece of
 * a row asks the host for pixels, converts them, appends the result to the file and looks for a
 * cancel. The steps share the attached record, the open file and the current converter, so Attach,
 * a stored image path and OpenImageFile must come before WriteImage. The first failure ends the
 * loop with its host error code.
 */
#include "CExportJob.h"

#include <cstdio>
#include <cstring>
#include <new>

const float g_fConvertScaleUp = static_cast<float>(65535.0 / 32768);
// The .0 keeps this a floating-point division; 32768 / 65535 in integers would be 0. The two
// factors are inverses: 32768 times the first gives 65535, and 65535 times this one gives 32768.
const float g_fConvertScaleDown = static_cast<float>(32768 / 65535.0);

// The mode selects colour or grey and the depth alone selects the sample type, so kHostModeRGB48
// with depth 8 still yields kImageKindRGB8. Extra planes pass here, but WriteImage later insists
// that the plane count equals the converter's channel count.
int GetImageKind(const ExportRecord* record)
{
    Require(record != nullptr);
    const int mode = record->imageMode;
    if ((mode == kHostModeRGBColor || mode == kHostModeRGB48 || mode == kHostModeRGB96) && record->planes >= 3)
        return record->depth == 8 ? kImageKindRGB8
                                  : (record->depth == 16 ? kImageKindRGB16
                                                         : (record->depth == 32 ? kImageKindRGB32 : kImageKindNone));
    if ((mode == kHostModeGrayScale || mode == kHostModeGray16 || mode == kHostModeGray32) && record->planes >= 1)
        return record->depth == 8
                   ? kImageKindGrey8
                   : (record->depth == 16 ? kImageKindGrey16 : (record->depth == 32 ? kImageKindGrey32 : kImageKindNone));
    return kImageKindNone;
}

SImageSize GetImageSize(const ExportRecord* record)
{
    Require(record != nullptr);
    SImageSize size;
    if (record->HostSupports32BitCoordinates == 1)
    {
        size.height = record->imageSize32.v;
        size.width = record->imageSize32.h;
    }
    else
    {
        size.height = record->imageSize.v;
        size.width = record->imageSize.h;
    }
    if (size.height < 0)
        size.height = 0;
    if (size.width < 0)
        size.width = 0;
    return size;
}

CExportJob* CExportJob::Init(void* memory)
{
    Require(memory != nullptr);
    // Placement new builds the job inside the caller's block, which must be large enough and
    // aligned for it. The job does not own that block, so delete must not be used on the result.
    return new (memory) CExportJob();
}

void CExportJob::Attach(int16_t* result, ExportRecord* record)
{
    m_pResult = result;
    m_pRecord = record;
}

ExportRecord* CExportJob::Record() const
{
    Require(m_pRecord != nullptr);
    return m_pRecord;
}

bool CExportJob::StorePath(char (&buffer)[kPathSize], const std::string& path)
{
    std::memset(buffer, 0, kPathSize);
    // The limit leaves room for the closing zero: 259 characters fit, 260 do not. An embedded zero
    // is refused because readers of the buffer would see a shortened path.
    if (path.empty() || path.size() >= kPathSize || path.find('\0') != std::string::npos)
        return false;
    std::memcpy(buffer, path.data(), path.size());
    return true;
}

bool CExportJob::SelectConverter()
{
    // The previous converter goes first, so a kind without a converter or a failed allocation
    // leaves m_pConverter null and the method returns false.
    ReleaseConverter();
    const int kind = GetImageKind(Record());
    switch (kind)
    {
    case kImageKindRGB8:
    case kImageKindGrey8:
        m_pConverter = new (std::nothrow) CConvert8ToFile(kImageKindRGB16, kind);
        break;
    case kImageKindRGB16:
    case kImageKindGrey16:
        m_pConverter = new (std::nothrow) CConvert16ToFile(kImageKindRGB16, kind);
        break;
    case kImageKindRGB32:
    case kImageKindGrey32:
        m_pConverter = new (std::nothrow) CConvertFloatToFile(kImageKindRGB32, kind);
        break;
    default:
        break;
    }
    return m_pConverter != nullptr;
}

void CExportJob::ReleaseConverter()
{
    delete m_pConverter;
    m_pConverter = nullptr;
}

int16_t CExportJob::OpenImageFile()
{
    Record();
    if (!m_ImageFile.Close())
        return kHostOpenErr;
    return m_ImageFile.OpenWrite(CPath(m_aImagePath)) ? kHostNoErr : kHostOpenErr;
}

int16_t CExportJob::CloseImageFile()
{
    return m_ImageFile.Close() ? kHostNoErr : kHostParamErr;
}

int16_t CExportJob::WriteBytes(const void* block, size_t length)
{
    Record();
    Require(block != nullptr && length > 0);
    return m_ImageFile.Write(block, length) ? kHostNoErr : kHostWritErr;
}

int16_t CExportJob::WriteFormatted(const char* text)
{
    const size_t length = std::strlen(text);
    // At most 31 characters plus the line feed go out, 32 bytes in all; the closing zero is not
    // written to the file.
    if (length >= 32)
        return kHostParamErr;
    char line[33];
    std::memcpy(line, text, length);
    line[length] = '\n';
    return WriteBytes(line, length + 1);
}

int16_t CExportJob::WriteLine(const char* format, const char* text)
{
    Require(format != nullptr && text != nullptr);
    char buffer[33];
    std::memset(buffer, 0, sizeof(buffer));
    const int n = std::snprintf(buffer, sizeof(buffer), format, text);
    // snprintf returns the length the full text would need, so 32 or more means it is too long for
    // a line and is refused rather than written cut off.
    return n < 0 || n >= 32 ? static_cast<int16_t>(kHostParamErr) : WriteFormatted(buffer);
}

int16_t CExportJob::WriteLine(const char* format, int value)
{
    Require(format != nullptr);
    char buffer[33];
    std::memset(buffer, 0, sizeof(buffer));
    const int n = std::snprintf(buffer, sizeof(buffer), format, value);
    return n < 0 || n >= 32 ? static_cast<int16_t>(kHostParamErr) : WriteFormatted(buffer);
}

int16_t CExportJob::WriteHeader(const SImageHeader& header)
{
    int16_t code = WriteLine("%s", header.magic);
    if (code == kHostNoErr)
        code = WriteLine("%i", header.width);
    if (code == kHostNoErr)
        code = WriteLine("%i", header.height);
    if (code == kHostNoErr)
        code = WriteLine("%i", header.maxValue);
    return code;
}

int16_t CExportJob::CheckAbort()
{
    ExportRecord* record = Record();
    return record->abortProc && record->abortProc() ? kHostUserCanceledErr : kHostNoErr;
}

int16_t CExportJob::RequestRegion(const SRegion& region, const void** data, int32_t* rowBytes)
{
    ExportRecord* record = Record();
    Require(data != nullptr && rowBytes != nullptr);
    *data = nullptr;
    *rowBytes = 0;
    if (!record->advanceState)
    {
        std::fprintf(stderr, "%s\n", "This plug-in requires Adobe Photoshop\xC2\xAE 3.0 or later functionality.");
        return kHostParamErr;
    }
    record->theRect32.top = region.top;
    record->theRect32.left = region.left;
    record->theRect32.bottom = region.bottom;
    record->theRect32.right = region.right;
    record->loPlane = region.loPlane;
    record->hiPlane = region.hiPlane;
    // The host reads the rectangle and planes during this call and fills data and rowBytes, so the
    // fields must be set before it and the results read after it.
    const int16_t code = record->advanceState();
    if (code != kHostNoErr)
        return code;
    *data = record->data;
    *rowBytes = record->rowBytes;
    return kHostNoErr;
}

int16_t CExportJob::ConvertRegion(const void* data, int32_t rowBytes, uint32_t count, const void** target,
                                  uint32_t* bytes)
{
    Record();
    Require(data != nullptr && count > 0 && m_pConverter != nullptr && target != nullptr && bytes != nullptr);
    const uint32_t available = rowBytes > 0 ? static_cast<uint32_t>(rowBytes) : 0;
    if (!m_pConverter->SetSource(data, available, count) || !m_pConverter->Convert(count) ||
        !m_pConverter->GetTarget(target, bytes, count))
        return kHostParamErr;
    return kHostNoErr;
}

int16_t CExportJob::WriteImage()
{
    ExportRecord* record = Record();
    if (!SelectConverter())
        return kHostParamErr;
    if (!m_pConverter->Init())
    {
        ReleaseConverter();
        return kHostParamErr;
    }
    const uint32_t maxPixels = m_pConverter->GetMaxPixels();
    const uint32_t channels = m_pConverter->GetSourceChannels();
    // maxPixels is a divisor below, so 0 must stop here. The plane test refuses a document whose
    // planes do not match what the converter takes, such as RGB with an extra plane when it
    // reports 3 channels.
    if (maxPixels == 0 || record->planes < 0 || channels != static_cast<uint32_t>(record->planes))
    {
        ReleaseConverter();
        return kHostParamErr;
    }
    const SImageSize size = GetImageSize(record);
    const int64_t width = size.width;
    // Rounds up: width 5000 with maxPixels 2048 gives 2 + 1 = 3 pieces, covering 0 to 2048, 2048
    // to 4096 and 4096 to 5000.
    const int64_t pieces = width / maxPixels + (width % maxPixels != 0 ? 1 : 0);

    SImageHeader header;
    m_pConverter->GetTargetHeader(header, size);
    int16_t code = WriteHeader(header);
    if (code != kHostNoErr)
    {
        ReleaseConverter();
        return code;
    }

    for (int32_t row = 0;; ++row)
    {
        for (int64_t piece = 0;; ++piece)
        {
            SRegion region;
            region.top = row;
            region.bottom = row + 1;
            region.left = static_cast<int32_t>(piece * maxPixels);
            // The product is formed in 64 bits because the end of the last piece can lie beyond
            // the int32_t range before it is clipped to the width.
            const int64_t right = static_cast<int64_t>(maxPixels) * (piece + 1);
            region.right = static_cast<int32_t>(right < width ? right : width);
            region.loPlane = 0;
            // hiPlane is inclusive: 3 planes are requested as 0 to 2.
            region.hiPlane = static_cast<int16_t>(record->planes - 1 < 0 ? 0 : record->planes - 1);

            const void* pixels = nullptr;
            int32_t rowBytes = 0;
            code = RequestRegion(region, &pixels, &rowBytes);
            const void* converted = nullptr;
            uint32_t bytes = 0;
            if (code == kHostNoErr)
            {
                const uint32_t count =
                    region.bottom - region.top == 1 ? static_cast<uint32_t>(region.right - region.left) : 0;
                code = ConvertRegion(pixels, rowBytes, count, &converted, &bytes);
            }
            if (code == kHostNoErr)
                code = WriteBytes(converted, bytes);
            if (code == kHostNoErr)
                code = CheckAbort();
            if (code != kHostNoErr || piece + 1 >= pieces)
                break;
        }
        // Reported once per row, also for a row that failed or was cancelled, since the exit test
        // comes after it.
        if (record->progressProc)
            record->progressProc(row, size.height);
        if (code != kHostNoErr || row + 1 >= size.height)
            break;
    }
    ReleaseConverter();
    return code;
}

int16_t CExportJob::EndTransfer()
{
    // Tested here instead of through Record(), so a missing record yields an error code rather
    // than a failed Require.
    if (!m_pRecord)
        return kHostParamErr;
    m_pRecord->theRect32.top = 0;
    m_pRecord->theRect32.left = 0;
    m_pRecord->theRect32.bottom = 0;
    m_pRecord->theRect32.right = 0;
    return kHostNoErr;
}
