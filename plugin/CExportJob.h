// The state of one export, kept in the memory the host holds for the module between calls, and the row
// loop that requests the document piece by piece and writes it into a PPM or PFM file.
#pragma once

#include "CConvertBuffer.h"
#include "HandOver.h"
#include "HostExport.h"
#include "PluginTypes.h"

#include <cstddef>
#include <cstdint>

int GetImageKind(const ExportRecord* record);
SImageSize GetImageSize(const ExportRecord* record);

class CExportJob
{
public:
    static constexpr size_t kPathSize = 260;

    // Builds the job in the host's fresh memory block.
    static CExportJob* Init(void* memory);

    void Attach(int16_t* result, ExportRecord* record);
    int16_t* Result() const { return m_pResult; }
    ExportRecord* Record() const;

    bool SelectConverter();
    void ReleaseConverter();
    int16_t OpenImageFile();
    int16_t WriteImage();
    int16_t WriteHeader(const SImageHeader& header);
    int16_t WriteLine(const char* format, const char* text);
    int16_t WriteLine(const char* format, int value);
    int16_t RequestRegion(const SRegion& region, const void** data, int32_t* rowBytes);
    int16_t ConvertRegion(const void* data, int32_t rowBytes, uint32_t count, const void** target,
                          uint32_t* bytes);
    int16_t WriteBytes(const void* block, size_t length);
    int16_t CheckAbort();
    int16_t CloseImageFile();
    // Ends the transfer: the host requests no further region.
    int16_t EndTransfer();

    int PluginType() const { return m_iType; }
    const char* ImagePath() const { return m_aImagePath; }
    const char* HandOverPath() const { return m_aHandOverPath; }
    // Copies a path into one of the buffers; false (and the buffer emptied) when it does not fit.
    static bool StorePath(char (&buffer)[kPathSize], const std::string& path);
    char (&ImagePathBuffer())[kPathSize] { return m_aImagePath; }
    char (&HandOverPathBuffer())[kPathSize] { return m_aHandOverPath; }

private:
    CExportJob() = default;
    int16_t WriteFormatted(const char* text);

    int16_t* m_pResult = nullptr;
    ExportRecord* m_pRecord = nullptr;
    int m_iType = 0;
    CRawFile m_ImageFile;
    IConvertBuffer* m_pConverter = nullptr;
    char m_aImagePath[kPathSize] = {};
    char m_aHandOverPath[kPathSize] = {};
};
