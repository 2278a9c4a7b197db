/*
 * Hands the exported image over to the editor: it prepares a private folder, names the image,
 * writes an XML description beside it and starts the editor on that description. PrepareImagePath
 * has to run before the image is written because it empties the folder; WriteHandOverFile deletes
 * nothing, so an image already there survives. StartEditor takes the path of the XML file and
 * finds the program through an ini file in the user's home. CRawFile does the file access for both
 * the ini reader and the XML writer. The image name is derived from the host's record each time,
 * so the image path and the XML agree on it.
 */
#include "HandOver.h"

#include "CExportJob.h"
#include "HalveroImportFolder.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// ---- CPath

CPath CPath::Join(const std::string& right) const
{
    // An empty left side yields right unchanged, so no added slash turns a relative name into an
    // absolute one.
    std::string joined = m_sPath;
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    return CPath(joined + right);
}

CPath CPath::WithTrailingSlash() const
{
    return m_sPath.empty() || m_sPath.back() == '/' ? *this : CPath(m_sPath + '/');
}

CPath CPath::WithoutTrailingSlash() const
{
    std::string path = m_sPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return CPath(path);
}

bool CPath::Exists() const
{
    Require(!m_sPath.empty());
    struct stat st;
    // lstat reports a link itself, so a dangling link exists too. The trailing slash has to go
    // first, because with it the system would follow the link.
    return ::lstat(WithoutTrailingSlash().Text().c_str(), &st) == 0;
}

// ---- CRawFile

CRawFile::~CRawFile()
{
    Close();
}

bool CRawFile::OpenWrite(const CPath& path)
{
    Require(!path.Empty());
    Close();
    // A new file is accessible to the user alone. O_NOFOLLOW makes the open fail if the last part
    // of the path is a link, so the link's target is not overwritten.
    m_iFile = ::open(path.Text().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    return m_iFile >= 0;
}

bool CRawFile::OpenRead(const CPath& path)
{
    Require(!path.Empty());
    Close();
    // O_NONBLOCK keeps the open from hanging on a named pipe until the fstat check below can
    // refuse it. Links are followed here, unlike in OpenWrite.
    m_iFile = ::open(path.Text().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_iFile < 0)
        return false;
    struct stat st;
    if (::fstat(m_iFile, &st) != 0 || !S_ISREG(st.st_mode))
    {
        Close();
        return false;
    }
    return true;
}

bool CRawFile::Close()
{
    if (m_iFile < 0)
        return true;
    const bool closed = ::close(m_iFile) == 0;
    // The descriptor is forgotten even when close fails: its number may already be free, and a
    // second close could hit a file opened elsewhere in the host.
    m_iFile = -1;
    return closed;
}

namespace
{
// Moves all `length` bytes through read or write, going on after an interrupted or partial call.
template <typename Bytes, typename Call>
bool HandOverTransferAll(Bytes bytes, size_t length, Call call)
{
    size_t done = 0;
    while (done < length)
    {
        const ssize_t n = call(bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 ends the transfer as a failure, which for read means that the file ended
        // early. A partial call just advances: 60 of 100 bytes leaves 40 for the next round.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
} // namespace

bool CRawFile::Write(const void* block, size_t length)
{
    Require(m_iFile >= 0 && block != nullptr && length > 0);
    return HandOverTransferAll(static_cast<const char*>(block), length,
                               [this](const char* p, size_t n) { return ::write(m_iFile, p, n); });
}

bool CRawFile::Read(void* block, size_t length)
{
    Require(m_iFile >= 0 && block != nullptr && length > 0);
    return HandOverTransferAll(static_cast<char*>(block), length,
                               [this](char* p, size_t n) { return ::read(m_iFile, p, n); });
}

int64_t CRawFile::Length() const
{
    Require(m_iFile >= 0);
    struct stat st;
    return ::fstat(m_iFile, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// ---- CIniReader

namespace
{
bool HandOverIsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Offset of the text between begin and end (exclusive) without blanks and tabs at either end; the
// byte behind it becomes zero.
int HandOverTrim(char* buffer, int begin, int end)
{
    while (begin < end && HandOverIsBlank(buffer[begin]))
        ++begin;
    while (end > begin && HandOverIsBlank(buffer[end - 1]))
        --end;
    buffer[end] = '\0';
    return begin;
}
} // namespace

void CIniReader::Clear()
{
    std::memset(m_aBuffer, 0, sizeof(m_aBuffer));
    for (SEntry& entry : m_aEntries)
        entry = SEntry();
    m_iEntries = 0;
    m_bLoaded = false;
}

bool CIniReader::Load(const CPath& path)
{
    Clear();
    CRawFile file;
    if (path.Empty() || !file.OpenRead(path))
        return false;
    const int64_t length = file.Length();
    if (length < 1 || length > static_cast<int64_t>(kMaxFileSize))
        return false;
    if (!file.Read(m_aBuffer, static_cast<size_t>(length)))
    {
        Clear();
        return false;
    }
    const int size = static_cast<int>(length);
    m_aBuffer[size] = '\0';
    m_bLoaded = true;

    // Lines end in a line feed, with or without a carriage return before it; a last line without one
    // is not read.
    int position = 0;
    // Entries store offsets into m_aBuffer, not copies, and the loop writes zeros into that buffer
    // to end each name and value. Lines after kMaxEntries entries are ignored.
    while (m_iEntries < kMaxEntries && position < size)
    {
        const char* feed = static_cast<const char*>(std::memchr(m_aBuffer + position, '\n', size - position));
        if (!feed)
            break;
        const int next = static_cast<int>(feed - m_aBuffer) + 1;
        // For "A=b" with a carriage return and line feed at offset 0, next is 5 and end drops from
        // 4 to 3; the name then starts at 0 and the value at 2.
        int end = next - 1;
        m_aBuffer[end] = '\0';
        if (end > position && m_aBuffer[end - 1] == '\r')
            m_aBuffer[--end] = '\0';

        // A section line begins with "[" (after blanks); brackets inside a key's value (a folder
        // named "a[1]") keep it a key.
        char* line = m_aBuffer + position;
        char* open = line + std::strspn(line, " \t");
        char* close = std::strchr(line, ']');
        SEntry entry;
        if (*open == '[' && close)
        {
            *open = ' ';
            *close = ' ';
            entry.kind = 1;
            entry.name = HandOverTrim(m_aBuffer, position, end);
        }
        else if (char* equals = std::strchr(line, '='))
        {
            // The first equals sign splits the line, so a value may contain further ones.
            const int split = static_cast<int>(equals - m_aBuffer);
            *equals = '\0';
            entry.kind = 2;
            entry.name = HandOverTrim(m_aBuffer, position, split);
            entry.value = HandOverTrim(m_aBuffer, split + 1, end);
        }
        if (entry.kind != 0)
            m_aEntries[m_iEntries++] = entry;
        position = next;
    }
    return m_iEntries > 0;
}

bool CIniReader::GetValue(const std::string& section, const std::string& key, std::string& value) const
{
    Require(m_bLoaded && m_iEntries > 0);
    value.clear();
    bool inSection = false;
    for (int i = 0; i < m_iEntries; ++i)
    {
        const char* name = m_aBuffer + m_aEntries[i].name;
        if (!inSection)
        {
            inSection = section == name;
            continue;
        }
        if (m_aEntries[i].kind == 2 && key == name)
        {
            value = m_aBuffer + m_aEntries[i].value;
            return true;
        }
    }
    return false;
}

// Undoes the quoting of an ini value: double quotes are dropped wherever they stand unless
// escaped, and backslash escapes are resolved. A lone backslash at the very end is kept. For
// example, "/opt/my\x20tool" in quotes becomes /opt/my tool.
std::string UnquoteIniValue(const std::string& value)
{
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == '"')
        {
            quoted = !quoted;
            continue;
        }
        if (c != '\\' || i + 1 >= value.size())
        {
            out += c;
            continue;
        }
        const char e = value[++i];
        switch (e)
        {
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'x':
        {
            // A character code in hexadecimal, written as UTF-8.
            unsigned long code = 0;
            size_t digits = 0;
            // Takes the hex digits that follow, up to eight, which is what fits a 32-bit code; a
            // hex letter right after the code is read as part of it.
            while (i + 1 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 1])) && digits < 8)
            {
                const char d = value[++i];
                code = code * 16 + static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(d))
                                                                  ? d - '0'
                                                                  : (std::tolower(static_cast<unsigned char>(d)) - 'a' + 10));
                ++digits;
            }
            if (code < 0x80)
                out += static_cast<char>(code);
            else if (code < 0x800)
            {
                // Code E9 is split into 3 and 29 hex, giving the bytes C3 A9.
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            else if (code < 0x10000)
            {
                // Code 20AC gives the bytes E2 82 AC.
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            else
            {
                out += static_cast<char>(0xF0 | ((code >> 18) & 0x07));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            break;
        }
        default:
            out += e; // "\\", "\"", "\'", "\?" and anything else stand for themselves
            break;
        }
    }
    return out;
}

// ---- CXmlWriter

std::string CXmlWriter::Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        // Each input character is looked at once, so the ampersands added by an entity are not
        // escaped again.
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool CXmlWriter::Open(const CPath& path)
{
    Close();
    if (!m_File.OpenWrite(path))
        return false;
    // The document grows in m_sText; the file on disk stays empty until Flush.
    m_sText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    return true;
}

void CXmlWriter::OpenElement(const std::string& name, bool newLine)
{
    m_sText += "<" + name + ">";
    if (newLine)
        m_sText += "\r\n";
}

void CXmlWriter::CloseElement(const std::string& name)
{
    m_sText += "</" + name + ">\r\n";
}

void CXmlWriter::WriteElement(const std::string& name, const std::string& text)
{
    OpenElement(name, false);
    m_sText += Escape(text);
    CloseElement(name);
}

void CXmlWriter::WriteElement(const std::string& name, int number)
{
    char buffer[12];
    std::snprintf(buffer, sizeof(buffer), "%d", number);
    WriteElement(name, std::string(buffer));
}

bool CXmlWriter::Flush()
{
    if (!m_File.IsOpen() || m_sText.empty())
        return false;
    // The text is kept after writing, so a second Flush would append the whole document again.
    return m_File.Write(m_sText.data(), m_sText.size());
}

void CXmlWriter::Close()
{
    m_File.Close();
    m_sText.clear();
}

// ---- Names and folders

std::string MakeBaseName(const std::string& hostFileName)
{
    // Turns the host's file name into a plain ASCII name without folder or last extension. "pics/a
    // b.v2.psd" becomes "a_b_v2", and ".psd" becomes empty, which makes MakeImageFileName return
    // an empty name and its callers fail.
    if (hostFileName.empty())
        return "Unknown";
    std::string name = hostFileName;
    const size_t folder = name.find_last_of("/\\");
    if (folder != std::string::npos)
        name.erase(0, folder + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    static const char kAllowed[] = "aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ0123456789+-()_";
    std::string out;
    for (size_t i = 0; i < name.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // strchr also finds the closing zero of kAllowed, so a zero byte has to be excluded
        // separately.
        if (c != 0 && std::strchr(kAllowed, c))
        {
            out += static_cast<char>(c);
            continue;
        }
        out += '_';
        // The continuation bytes of a UTF-8 sequence belong to the character just replaced.
        if (c >= 0xC0)
            while (i + 1 < name.size() && (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80)
                ++i;
    }
    return out;
}

bool PrepareImportFolder(bool empty, CPath& folder)
{
    const uid_t uid = ::getuid();
    folder = CPath(HalveroImport::ImportFolderPath(uid));
    const int fd = HalveroImport::OpenImportFolder(folder.Text(), uid, true);
    if (fd < 0)
        return false;
    // Removal goes through the descriptor that was just checked, so it acts on that folder even if
    // the path is replaced meanwhile.
    if (empty)
        HalveroImport::RemovePlainFiles(fd);
    ::close(fd);
    return true;
}

std::string MakeImageFileName(const CExportJob& job)
{
    const ExportRecord* record = job.Record();
    const int kind = GetImageKind(record);
    if (kind == kImageKindNone)
        return std::string();
    // filename is a length-prefixed string: byte 0 holds the count, the text starts at byte 1 and
    // needs no closing zero.
    const size_t length = record->filename[0];
    const std::string base =
        MakeBaseName(std::string(reinterpret_cast<const char*>(record->filename + 1), length));
    if (base.empty())
        return std::string();
    const bool floats = kind == kImageKindRGB32 || kind == kImageKindGrey32;
    return base + (floats ? ".pfm" : ".ppm");
}

int16_t PrepareImagePath(CExportJob& job)
{
    job.Record();
    // Clearing first means that a failure below leaves an empty path instead of the one from an
    // earlier call.
    std::memset(job.ImagePathBuffer(), 0, CExportJob::kPathSize);
    CPath folder;
    if (!PrepareImportFolder(true, folder))
        return kHostParamErr;
    const std::string name = MakeImageFileName(job);
    if (name.empty())
        return kHostParamErr;
    return CExportJob::StorePath(job.ImagePathBuffer(), folder.Join(name).Text()) ? kHostNoErr : kHostParamErr;
}

namespace
{
const char* HandOverPluginTypeText(int type)
{
    return type == 0 ? "EXPORT" : (type == 1 ? "FILTER" : "UNKNOWN");
}
} // namespace

int16_t WriteHandOverFile(CExportJob& job)
{
    job.Record();
    CPath folder;
    // Passing false keeps the folder's files, since the image may already be among them.
    if (!PrepareImportFolder(false, folder))
        return kHostParamErr;
    const std::string name = MakeImageFileName(job);
    if (name.empty())
        return kHostParamErr;
    const CPath path = folder.Join(HalveroImport::kHandOverFileName);
    if (!CExportJob::StorePath(job.HandOverPathBuffer(), path.Text()))
        return kHostParamErr;
    CXmlWriter xml;
    if (!xml.Open(path))
    {
        std::memset(job.HandOverPathBuffer(), 0, CExportJob::kPathSize);
        return kHostParamErr;
    }
    xml.OpenElement("General", true);
    xml.WriteElement("SourceApplication", std::string("Photoshop"));
    xml.WriteElement("PluginType", std::string(HandOverPluginTypeText(job.PluginType())));
    xml.WriteElement("ImageCount", 1);
    xml.WriteElement("ImportPath", folder.WithoutTrailingSlash().Text());
    xml.WriteElement("SourcePath", std::string("NA"));
    xml.OpenElement("ImageList", true);
    xml.WriteElement("Image0000", name);
    xml.CloseElement("ImageList");
    xml.CloseElement("General");
    xml.Flush();
    xml.Close();
    return kHostNoErr;
}

// ---- The editor

bool FindEditorFolder(CPath& folder)
{
    folder = CPath();
    std::string home;
    if (const char* value = std::getenv("HOME"))
        home = value;
    if (home.empty())
    {
        struct passwd entry;
        struct passwd* found = nullptr;
        std::vector<char> buffer(16384);
        // pw_dir points into buffer, so it is copied to home before the block ends. This lookup
        // serves a host started without HOME.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty())
        return false;
    CIniReader ini;
    if (!ini.Load(CPath(home).Join("Lumivex Halvero Pro").Join("plugin.ini")))
        return false;
    std::string value;
    if (!ini.GetValue("General", "ApplicationPath", value))
        return false;
    value = UnquoteIniValue(value);
    if (value.empty())
        return false;
    folder = CPath(value).WithTrailingSlash();
    return true;
}

namespace
{
// Closes every descriptor from first on, but keep; only system calls (the caller is a forked child).
void LaunchCloseDescriptors(int keep)
{
#ifdef SYS_close_range
    // With keep 7 this closes 3 to 6 and then 8 upward. With keep 3 the lower range would be
    // empty, so it is skipped. Descriptors 0 to 2 stay open.
    if (keep > 3)
        ::syscall(SYS_close_range, 3u, static_cast<unsigned>(keep - 1), 0u);
    if (::syscall(SYS_close_range, static_cast<unsigned>(keep + 1), ~0u, 0u) == 0)
        return;
#endif
    // Reached when the system lacks close_range or refuses it: each number is closed in turn, and
    // unused ones merely fail.
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 ? limit : 65536); ++fd)
        if (fd != keep)
            ::close(static_cast<int>(fd));
}
} // namespace

int16_t StartEditor(const std::string& handOverPath)
{
    CPath folder;
    if (handOverPath.empty() || !FindEditorFolder(folder))
        return kHostEditorNotStarted;
    const std::string program = folder.Join("lumivex-halvero").Text();
    struct stat st;
    // stat follows links, so a link to an executable file is accepted. A folder can carry the
    // execute bit too, hence the regular-file test.
    if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(program.c_str(), X_OK) != 0)
        return kHostEditorNotStarted;

    // Everything the children need is made before the first fork.
    std::vector<char> programText(program.begin(), program.end());
    programText.push_back('\0');
    std::vector<char> pathText(handOverPath.begin(), handOverPath.end());
    pathText.push_back('\0');
    // In a host with several threads, the forked child may find the allocator's lock held by a
    // thread it does not have, so it must not allocate; execv gets these ready arrays.
    char* const arguments[] = {programText.data(), pathText.data(), nullptr};

    // The editor runs as a grandchild, so that it is nobody's child here; the intermediate child is
    // reaped at once. A pipe closed on exec tells whether the program started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return kHostEditorNotStarted;
    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close(report[0]);
        ::close(report[1]);
        return kHostEditorNotStarted;
    }
    if (child == 0)
    {
        ::close(report[0]);
        const pid_t editor = ::fork();
        // _exit skips the host's exit handlers and buffered output, which the forked copy would
        // otherwise run or write a second time.
        if (editor != 0)
            ::_exit(editor < 0 ? 1 : 0);
        ::setsid();
        // A signal mask survives exec, so without this the editor would start with the signals
        // blocked that the host thread had blocked.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // report[1] must survive this, as its closing by a successful exec is the parent's sign of
        // success.
        LaunchCloseDescriptors(report[1]);
        ::execv(arguments[0], arguments);
        const int failure = errno;
        ssize_t written = ::write(report[1], &failure, sizeof(failure));
        (void)written;
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    // The child exits right after its own fork, so this wait is short. status starts as 0: if the
    // host ignores SIGCHLD, waitpid fails and the pipe alone decides.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    int failure = 0;
    // The parent closed its own write end above, otherwise this read would not end after a
    // successful start. It returns 0 bytes once exec closes the last write end, or the errno value
    // when execv failed.
    ssize_t n;
    do
        n = ::read(report[0], &failure, sizeof(failure));
    while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // Both the status and the pipe are needed: if the second fork failed, the pipe also ends with
    // 0 bytes, and the exit status 1 is what tells.
    const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
    return started ? kHostNoErr : kHostEditorNotStarted;
}
