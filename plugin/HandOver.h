// Files of the export: the import folder, the image file's name and path, the hand-over file
// "data.lif", the editor's "plugin.ini" and the start of the editor; with the small file, path, ini and
// XML tools these use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CExportJob;

// A path with the few operations the export needs; folders are joined with "/".
class CPath
{
public:
    CPath() = default;
    explicit CPath(std::string path) : m_sPath(std::move(path)) {}

    const std::string& Text() const { return m_sPath; }
    bool Empty() const { return m_sPath.empty(); }
    CPath Join(const std::string& right) const;
    CPath WithTrailingSlash() const;
    CPath WithoutTrailingSlash() const;
    bool Exists() const;

private:
    std::string m_sPath;
};

// One file descriptor, -1 when closed.
class CRawFile
{
public:
    CRawFile() = default;
    ~CRawFile();
    CRawFile(const CRawFile&) = delete;
    CRawFile& operator=(const CRawFile&) = delete;

    // Creates or truncates a plain file (mode 0600); a link in its place is not followed.
    bool OpenWrite(const CPath& path);
    // Opens a regular file for reading.
    bool OpenRead(const CPath& path);
    bool Close();
    bool IsOpen() const { return m_iFile >= 0; }
    bool Write(const void* block, size_t length);
    bool Read(void* block, size_t length);
    int64_t Length() const;
    int Descriptor() const { return m_iFile; }

private:
    int m_iFile = -1;
};

// The whole of a small ini file (at most 1022 bytes) and up to 16 of its sections and keys.
class CIniReader
{
public:
    static constexpr size_t kBufferSize = 1024;
    static constexpr size_t kMaxFileSize = 1022;
    static constexpr int kMaxEntries = 16;

    bool Load(const CPath& path);
    // The value of the first key named key behind the section named section; false when none.
    bool GetValue(const std::string& section, const std::string& key, std::string& value) const;
    int EntryCount() const { return m_iEntries; }

private:
    struct SEntry
    {
        int kind = 0; // 1 section, 2 key
        int name = 0;
        int value = -1;
    };
    void Clear();

    char m_aBuffer[kBufferSize] = {};
    SEntry m_aEntries[kMaxEntries];
    int m_iEntries = 0;
    bool m_bLoaded = false;
};

// Collects an XML text and writes it with one write.
class CXmlWriter
{
public:
    bool Open(const CPath& path);
    void OpenElement(const std::string& name, bool newLine);
    void CloseElement(const std::string& name);
    void WriteElement(const std::string& name, const std::string& text);
    void WriteElement(const std::string& name, int number);
    bool Flush();
    void Close();

    static std::string Escape(const std::string& text);

private:
    CRawFile m_File;
    std::string m_sText;
};

// Undoes the quoting of a value as the editor's settings writer stores it ("..." with backslash escapes).
std::string UnquoteIniValue(const std::string& value);

// The image file's base name from the host's file name (UTF-8): folders and the last extension go,
// every character outside letters, digits and "+-()_" becomes one "_"; "Unknown" for an empty name.
std::string MakeBaseName(const std::string& hostFileName);

bool PrepareImportFolder(bool empty, CPath& folder);
std::string MakeImageFileName(const CExportJob& job);
int16_t PrepareImagePath(CExportJob& job);
int16_t WriteHandOverFile(CExportJob& job);
bool FindEditorFolder(CPath& folder);
int16_t StartEditor(const std::string& handOverPath);
