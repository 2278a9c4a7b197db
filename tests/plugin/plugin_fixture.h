// Shared pieces of the export module's tests: a fresh home, runtime and temporary folder per test (set
// in the environment the module reads), a plugin.ini that points at the stub editor, the loaded module
// in a test host and file helpers.
#pragma once

#include "TestHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace PluginTest
{
inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Waits up to five seconds for a file to appear (a started program writes it).
inline bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 500; ++i)
    {
        if (Exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class CEnvironmentVariable
{
public:
    explicit CEnvironmentVariable(const char* name) : m_sName(name)
    {
        const char* value = std::getenv(name);
        m_bSet = value != nullptr;
        if (value)
            m_sValue = value;
    }
    ~CEnvironmentVariable()
    {
        if (m_bSet)
            ::setenv(m_sName.c_str(), m_sValue.c_str(), 1);
        else
            ::unsetenv(m_sName.c_str());
    }

private:
    std::string m_sName;
    std::string m_sValue;
    bool m_bSet = false;
};
} // namespace PluginTest

class PluginFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Below the test program's own temporary folder, which goes at its end even where a test
        // leaves early.
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/halvero-plugin-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_sRoot = pattern;
        m_sHome = m_sRoot + "/home";
        m_sRuntime = m_sRoot + "/run";
        m_sTemp = m_sRoot + "/tmp";
        ASSERT_EQ(::mkdir(m_sHome.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(m_sRuntime.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(m_sTemp.c_str(), 0700), 0);
        ::setenv("HOME", m_sHome.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", m_sRuntime.c_str(), 1);
        ::setenv("TMPDIR", m_sTemp.c_str(), 1);
        m_sStubLog = m_sRoot + "/stub.log";
        ::setenv("HALVERO_STUB_LOG", m_sStubLog.c_str(), 1);
        WritePluginIni("[General]\r\nApplicationPath=" + std::string(HALVERO_STUB_EDITOR_DIR) + "\r\n");
        m_pHost = std::make_unique<CTestHost>(HALVERO_PLUGIN_MODULE);
        ASSERT_TRUE(m_pHost->Loaded()) << m_pHost->LoadError();
    }

    void TearDown() override
    {
        m_pHost.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_sRoot, ignored);
    }

    std::string IniFolder() const { return m_sHome + "/Lumivex Halvero Pro"; }
    void WritePluginIni(const std::string& text) const
    {
        ::mkdir(IniFolder().c_str(), 0700);
        PluginTest::WriteAll(IniFolder() + "/plugin.ini", text);
    }
    std::string ImportFolder() const { return m_sRuntime + "/lumivexhalveroimport"; }

    // A document of the given kind whose samples are all zero.
    static STestDocument Document(int32_t width, int32_t height, bool grey, int16_t depth,
                                  const std::string& name = "test.psd")
    {
        STestDocument document;
        document.width = width;
        document.height = height;
        document.depth = depth;
        document.planes = grey ? 1 : 3;
        document.mode = grey ? (depth == 8 ? kHostModeGrayScale : (depth == 16 ? kHostModeGray16 : kHostModeGray32))
                             : (depth == 8 ? kHostModeRGBColor : (depth == 16 ? kHostModeRGB48 : kHostModeRGB96));
        document.fileName = name;
        document.Allocate();
        return document;
    }

    CTestHost& Host() { return *m_pHost; }

    PluginTest::CEnvironmentVariable m_Home{"HOME"};
    PluginTest::CEnvironmentVariable m_RuntimeVariable{"XDG_RUNTIME_DIR"};
    PluginTest::CEnvironmentVariable m_TempVariable{"TMPDIR"};
    PluginTest::CEnvironmentVariable m_StubVariable{"HALVERO_STUB_LOG"};
    std::string m_sRoot;
    std::string m_sHome;
    std::string m_sRuntime;
    std::string m_sTemp;
    std::string m_sStubLog;
    std::unique_ptr<CTestHost> m_pHost;
};
