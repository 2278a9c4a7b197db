// The import folder: where it is, what makes it usable and what an export may delete in it.
#include "plugin_fixture.h"

#include "HalveroImportFolder.h"

namespace
{
class PluginImportFolder : public PluginFixture
{
protected:
    std::string FallbackFolder() const
    {
        return m_sTemp + "/lumivexhalveroimport-" + std::to_string(::getuid());
    }
    static unsigned ImportMode(const std::string& path)
    {
        // lstat judges a link itself, not its target; a missing path gives 0, which a check for
        // 0700 does not accept.
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
    }
    int16_t ImportExport()
    {
        Host().SetDocument(Document(2, 1, false, 8));
        return Host().RunExport();
    }
};
} // namespace

// Each step builds on the environment the former one left: the variables and the folder's mode are
// changed and put back in turn, so moving a block changes what the next one tests.
TEST_F(PluginImportFolder, PrivateRuntimeFolderElseThePerUserTemporaryFolder)
{
    EXPECT_EQ(HalveroImport::ImportFolderPath(), ImportFolder());
    ::setenv("XDG_RUNTIME_DIR", (m_sRuntime + "//").c_str(), 1);
    EXPECT_EQ(HalveroImport::ImportFolderPath(), ImportFolder());

    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(HalveroImport::ImportFolderPath(), FallbackFolder());
    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_EQ(HalveroImport::ImportFolderPath(), FallbackFolder());
    // A runtime folder others may enter, or a link to a private one, is not private.
    const std::string link = m_sRoot + "/run-link";
    ASSERT_EQ(::symlink(m_sRuntime.c_str(), link.c_str()), 0);
    ::setenv("XDG_RUNTIME_DIR", link.c_str(), 1);
    EXPECT_EQ(HalveroImport::ImportFolderPath(), FallbackFolder());
    ::setenv("XDG_RUNTIME_DIR", m_sRuntime.c_str(), 1);
    ASSERT_EQ(::chmod(m_sRuntime.c_str(), 0755), 0);
    EXPECT_EQ(HalveroImport::ImportFolderPath(), FallbackFolder());
    // Asked for another user, this user's runtime folder is not theirs.
    ASSERT_EQ(::chmod(m_sRuntime.c_str(), 0700), 0);
    const uid_t other = ::getuid() + 4242;
    EXPECT_EQ(HalveroImport::ImportFolderPath(other), m_sTemp + "/lumivexhalveroimport-" + std::to_string(other));
    ::unsetenv("TMPDIR");
    EXPECT_EQ(HalveroImport::ImportFolderPath(other), "/tmp/lumivexhalveroimport-" + std::to_string(other));

    // The export goes to the fallback folder, made private.
    ::setenv("TMPDIR", m_sTemp.c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    // TMPDIR is set again by now, so the fallback lies in the fixture's temporary folder and not
    // in /tmp.
    EXPECT_EQ(ImportExport(), 0);
    EXPECT_EQ(ImportMode(FallbackFolder()), 0700u);
    EXPECT_TRUE(PluginTest::Exists(FallbackFolder() + "/test.ppm"));
    EXPECT_TRUE(PluginTest::WaitForFile(m_sStubLog));
}

// With umask 0 nothing is masked off the modes asked for, so the 0700 has to come from the export
// itself; under 022 a folder asked for with 0777 would become 0755. The mask is put back before
// the checks.
TEST_F(PluginImportFolder, NewFolderIsPrivate)
{
    ::umask(0);
    const int16_t code = ImportExport();
    ::umask(022);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ImportMode(ImportFolder()), 0700u);
    // 077 picks the bits of group and others: 0600 & 077 is 0, while 0644 & 077 would be 044.
    EXPECT_EQ(ImportMode(ImportFolder() + "/test.ppm") & 077, 0u);
    EXPECT_TRUE(PluginTest::WaitForFile(m_sStubLog));
}

// Three things that must not be used take turns at the import path: a link, a folder open to
// everybody and a plain file. Each is cleared away before the next is made, and the files behind a
// refused folder must be unchanged.
TEST_F(PluginImportFolder, FolderThatIsALinkOrOpenToOthersIsRefused)
{
    const std::string decoys = m_sRoot + "/decoys";
    ASSERT_EQ(::mkdir(decoys.c_str(), 0700), 0);
    PluginTest::WriteAll(decoys + "/keep.txt", "mine");
    ASSERT_EQ(::symlink(decoys.c_str(), ImportFolder().c_str()), 0);
    EXPECT_EQ(ImportExport(), kHostParamErr);
    EXPECT_EQ(PluginTest::ReadAll(decoys + "/keep.txt"), "mine");
    EXPECT_FALSE(PluginTest::Exists(decoys + "/test.ppm"));
    // The refusal has to come before the module asks the host for a single region.
    EXPECT_TRUE(Host().requests.empty());

    ASSERT_EQ(::unlink(ImportFolder().c_str()), 0);
    ASSERT_EQ(::mkdir(ImportFolder().c_str(), 0700), 0);
    // A separate chmod, because the umask would cut the mode given to mkdir.
    ASSERT_EQ(::chmod(ImportFolder().c_str(), 0777), 0);
    PluginTest::WriteAll(ImportFolder() + "/old.ppm", "old");
    EXPECT_EQ(ImportExport(), kHostParamErr);
    EXPECT_EQ(PluginTest::ReadAll(ImportFolder() + "/old.ppm"), "old");

    // A folder of another user (the check asked with another uid).
    ASSERT_EQ(::chmod(ImportFolder().c_str(), 0700), 0);
    EXPECT_GE(HalveroImport::OpenImportFolder(ImportFolder(), ::getuid(), false), 0);
    // The folder is acceptable now, as the call before shows; only the user id asked for differs,
    // and -1 must come with either value of the last argument.
    EXPECT_EQ(HalveroImport::OpenImportFolder(ImportFolder(), ::getuid() + 4242, false), -1);
    EXPECT_EQ(HalveroImport::OpenImportFolder(ImportFolder(), ::getuid() + 4242, true), -1);
    EXPECT_EQ(PluginTest::ReadAll(ImportFolder() + "/old.ppm"), "old");
    // A plain file in its place.
    ASSERT_EQ(::unlink((ImportFolder() + "/old.ppm").c_str()), 0);
    ASSERT_EQ(::rmdir(ImportFolder().c_str()), 0);
    PluginTest::WriteAll(ImportFolder(), "file");
    EXPECT_EQ(ImportExport(), kHostParamErr);
    // Checked once for all three refused exports: none may have left the stub's log.
    EXPECT_FALSE(PluginTest::Exists(m_sStubLog));
}

// Sets out what the export can meet in the folder: plain files, which go; a subfolder with
// content, which stays; and links, which may go themselves but must leave the file they point to
// alone.
TEST_F(PluginImportFolder, ExportEmptiesOnlyPlainFilesAndFollowsNoLink)
{
    ASSERT_EQ(::mkdir(ImportFolder().c_str(), 0700), 0);
    PluginTest::WriteAll(ImportFolder() + "/old.ppm", "old");
    PluginTest::WriteAll(ImportFolder() + "/data.lif", "old");
    ASSERT_EQ(::mkdir((ImportFolder() + "/sub").c_str(), 0700), 0);
    PluginTest::WriteAll(ImportFolder() + "/sub/inner", "kept");
    const std::string target = m_sRoot + "/target.ppm";
    PluginTest::WriteAll(target, "target");
    ASSERT_EQ(::symlink(target.c_str(), (ImportFolder() + "/link.ppm").c_str()), 0);
    // A link under the image file's own name: neither followed nor written through.
    ASSERT_EQ(::symlink(target.c_str(), (ImportFolder() + "/test.ppm").c_str()), 0);

    EXPECT_EQ(ImportExport(), 0);
    // Both links lead to this file, so its text would change if the clearing or the writing of
    // test.ppm went through one of them.
    EXPECT_EQ(PluginTest::ReadAll(target), "target");
    EXPECT_FALSE(PluginTest::Exists(ImportFolder() + "/old.ppm"));
    EXPECT_FALSE(PluginTest::Exists(ImportFolder() + "/link.ppm"));
    EXPECT_EQ(PluginTest::ReadAll(ImportFolder() + "/sub/inner"), "kept");
    // P6 is the first line of a binary PPM, so test.ppm now holds a new image and not the text
    // behind the link.
    EXPECT_EQ(PluginTest::ReadAll(ImportFolder() + "/test.ppm").substr(0, 3), "P6\n");
    EXPECT_NE(PluginTest::ReadAll(ImportFolder() + "/data.lif"), "old");
    EXPECT_TRUE(PluginTest::WaitForFile(m_sStubLog));
}

TEST_F(PluginImportFolder, ReadingTakesOnlyPlainFilesOfTheFolder)
{
    ASSERT_EQ(::mkdir(ImportFolder().c_str(), 0700), 0);
    PluginTest::WriteAll(ImportFolder() + "/data.lif", "<xml/>");
    PluginTest::WriteAll(m_sRoot + "/outside.ppm", "outside");
    ASSERT_EQ(::symlink((m_sRoot + "/outside.ppm").c_str(), (ImportFolder() + "/link.ppm").c_str()), 0);
    ASSERT_EQ(::mkdir((ImportFolder() + "/sub").c_str(), 0700), 0);

    std::string content;
    EXPECT_TRUE(HalveroImport::ReadImportFile("data.lif", content, 100));
    EXPECT_EQ(content, "<xml/>");
    // The file has 6 bytes, one over this limit.
    EXPECT_FALSE(HalveroImport::ReadImportFile("data.lif", content, 5)); // larger than allowed
    for (const char* name : {"link.ppm", "../outside.ppm", "sub", "", ".", "..", "missing"})
    {
        EXPECT_FALSE(HalveroImport::ReadImportFile(name, content, 100)) << name;
        // A refused read must leave the string empty, so a caller cannot take text from an earlier
        // read for this file's.
        EXPECT_EQ(content, "");
    }

    std::string name;
    // Only a full path directly below the import folder is split: /sub/x lies too deep, a path
    // ending in the slash has no name, and data.lif alone names no folder.
    EXPECT_TRUE(HalveroImport::SplitImportPath(ImportFolder() + "/data.lif", name));
    EXPECT_EQ(name, "data.lif");
    EXPECT_FALSE(HalveroImport::SplitImportPath(m_sRoot + "/data.lif", name));
    EXPECT_FALSE(HalveroImport::SplitImportPath(ImportFolder() + "/sub/x", name));
    EXPECT_FALSE(HalveroImport::SplitImportPath(ImportFolder() + "/", name));
    EXPECT_FALSE(HalveroImport::SplitImportPath("data.lif", name));
    // Not private any more: nothing is read.
    ASSERT_EQ(::chmod(ImportFolder().c_str(), 0755), 0);
    // Same file and limit as the first read above, so only the folder's mode, 0755 instead of
    // 0700, can cause the refusal.
    EXPECT_FALSE(HalveroImport::ReadImportFile("data.lif", content, 100));
    EXPECT_FALSE(HalveroImport::SplitImportPath(ImportFolder() + "/data.lif", name));
}
