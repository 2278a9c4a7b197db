// Every test program keeps its temporary files in a folder of its own, made before anything else runs
// and named in TMPDIR, so that the folders its tests make, and those of the programs it starts, lie
// inside it: a child killed in the middle of a save (as the kill tests do) cannot clear up after
// itself, and its parent removes what it left. Removed whole at exit, whatever the bytes of the names
// inside (the batch scan tests write names that are not UTF-8, which Qt's removal skips). Only by the
// process that made it: a forked child that ends through exit() leaves it to its parent.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
class CScratchFolder
{
public:
    CScratchFolder()
    {
        const char* parent = std::getenv("TMPDIR");
        std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/halvero-test-XXXXXX";
        if (::mkdtemp(pattern.data()))
        {
            m_sPath = pattern;
            m_iOwner = ::getpid();
            ::setenv("TMPDIR", m_sPath.c_str(), 1);
        }
    }
    ~CScratchFolder()
    {
        std::error_code ignored;
        if (!m_sPath.empty() && ::getpid() == m_iOwner)
            std::filesystem::remove_all(m_sPath, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

private:
    std::string m_sPath;
    pid_t m_iOwner = 0;
};

const CScratchFolder kScratch;
} // namespace
