// Starting the editor: its arguments, the descriptors it inherits, no child left behind, and what is
// not started.
#include "plugin_fixture.h"

#include "HandOver.h"

#include <fcntl.h>
#include <sys/wait.h>

namespace
{
class PluginLaunch : public PluginFixture
{
};

// The stub's record: its arguments and its descriptors.
struct SLaunchRecord
{
    std::vector<std::string> arguments;
    std::vector<int> descriptors;
};

SLaunchRecord LaunchReadRecord(const std::string& text)
{
    SLaunchRecord record;
    size_t at = text.find('\n');
    if (at == std::string::npos)
        return record;
    const int count = std::stoi(text.substr(0, at));
    ++at;
    for (int i = 0; i < count; ++i)
    {
        const size_t blank = text.find(' ', at);
        const size_t length = std::stoul(text.substr(at, blank - at));
        record.arguments.push_back(text.substr(blank + 1, length));
        at = blank + 1 + length + 1;
    }
    while (at < text.size())
    {
        const size_t end = text.find('\n', at);
        record.descriptors.push_back(std::stoi(text.substr(at + 3, end - at - 3)));
        at = end + 1;
    }
    return record;
}
} // namespace

TEST_F(PluginLaunch, EditorGetsExactlyItsProgramAndThePath)
{
    const std::string handOver = m_sRoot + "/two  blanks\ta \"quote\"/data.lif";
    // A descriptor above 2 without close-on-exec, whatever the test was started with.
    const int opened = ::open("/dev/null", O_RDONLY);
    const int inherited = ::fcntl(opened, F_DUPFD, 10);
    ::close(opened);
    ASSERT_GE(inherited, 10);
    ASSERT_EQ(::fcntl(inherited, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(StartEditor(handOver), 0);
    ::close(inherited);

    int status = 0;
    errno = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    ASSERT_TRUE(PluginTest::WaitForFile(m_sStubLog));
    const SLaunchRecord record = LaunchReadRecord(PluginTest::ReadAll(m_sStubLog));
    EXPECT_EQ(record.arguments,
              (std::vector<std::string>{std::string(HALVERO_STUB_EDITOR_DIR) + "/lumivex-halvero", handOver}));
    // Standard input, output and error as the host had them, nothing else.
    ASSERT_FALSE(record.descriptors.empty());
    for (const int fd : record.descriptors)
        EXPECT_LE(fd, 2);
}

TEST_F(PluginLaunch, OnlyARegularExecutableIsStarted)
{
    const std::string folder = m_sRoot + "/editor";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    WritePluginIni("[General]\nApplicationPath=" + folder + "\n");
    const std::string program = folder + "/lumivex-halvero";
    // Missing.
    EXPECT_EQ(StartEditor(m_sRoot + "/data.lif"), kHostEditorNotStarted);
    // A folder in its place.
    ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
    EXPECT_EQ(StartEditor(m_sRoot + "/data.lif"), kHostEditorNotStarted);
    ASSERT_EQ(::rmdir(program.c_str()), 0);
    // A file nobody may execute.
    PluginTest::WriteAll(program, "#!/bin/sh\ntouch '" + m_sStubLog + "'\n");
    ASSERT_EQ(::chmod(program.c_str(), 0644), 0);
    EXPECT_EQ(StartEditor(m_sRoot + "/data.lif"), kHostEditorNotStarted);
    // An executable file that is no program the system can start.
    PluginTest::WriteAll(program, std::string("\x7f" "ELF garbage", 12));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    EXPECT_EQ(StartEditor(m_sRoot + "/data.lif"), kHostEditorNotStarted);
    int status = 0;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_FALSE(PluginTest::Exists(m_sStubLog));
}

TEST_F(PluginLaunch, FailedStartFailsTheExportButKeepsItsFiles)
{
    WritePluginIni("[General]\nMaxImages=33\n");
    Host().SetDocument(Document(2, 2, false, 8));
    EXPECT_EQ(Host().RunExport(), kHostEditorNotStarted);
    EXPECT_TRUE(PluginTest::Exists(ImportFolder() + "/test.ppm"));
    EXPECT_TRUE(PluginTest::Exists(ImportFolder() + "/data.lif"));
}
