// The files of an export: PPM and PFM bytes, the hand-over file and the image file's name.
#include "plugin_fixture.h"

#include "HandOver.h"

#include <QString>
#include <QXmlStreamReader>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace
{
class PluginFiles : public PluginFixture
{
protected:
    // Exit code and output of a shell command line made only of the test's own paths.
    static std::pair<int, std::string> FilesRun(const std::string& command)
    {
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        // A pipe that could not be opened gives -1, which no caller takes for success.
        if (!pipe)
            return {-1, output};
        char buffer[256];
        // fread returns 0 at the end of the output, which ends the loop; a short last block is
        // still appended.
        while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe))
            output.append(buffer, n);
        // pclose waits for the command and returns its wait status, so 0 means a normal exit with
        // code 0, but other values are not plain exit codes.
        return {::pclose(pipe), output};
    }

    // Sorted, because a directory iterator gives no fixed order. The iterator throws if the folder
    // does not exist.
    std::vector<std::string> FilesInImportFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(ImportFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
} // namespace

TEST_F(PluginFiles, EightBitRgbBecomesSixteenBitPpm)
{
    STestDocument document = Document(2, 1, false, 8);
    document.Set(0, 0, 0, 255);
    document.Set(1, 0, 2, 255);
    Host().SetDocument(document);
    ASSERT_EQ(Host().RunExport(), 0);
    const std::string path = ImportFolder() + "/test.ppm";
    const std::string file = PluginTest::ReadAll(path);
    // The header takes 3 + 2 + 2 + 6 = 13 bytes, and two pixels of three 16-bit samples take 12.
    ASSERT_EQ(file.size(), 13u + 12u);
    EXPECT_EQ(file.substr(0, 13), "P6\n2\n1\n65535\n");
    // Red of the first pixel and blue of the second were set to 255, and each widens to FF FF.
    const unsigned char pixels[] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(file.data() + 13, pixels, 12), 0);
    // An independent reader has to accept the file too. The quotes keep the path a single word for
    // the shell.
    const auto read = FilesRun("pamfile '" + path + "'");
    EXPECT_EQ(read.first, 0);
    EXPECT_NE(read.second.find("PPM raw, 2 by 1  maxval 65535"), std::string::npos) << read.second;
    // The editor runs as a process of its own, so its log may appear only after RunExport has
    // returned.
    EXPECT_TRUE(PluginTest::WaitForFile(m_sStubLog));
}

TEST_F(PluginFiles, FloatDocumentBecomesPfmTopRowFirst)
{
    STestDocument document = Document(2, 2, false, 32, "hdr.psd");
    // A negative value and values above 1 show that float samples are stored without clamping.
    const float values[2][2][3] = {{{1.5f, -2.0f, 0.25f}, {100.0f, 0.0f, 3.0f}}, {{7.0f, 8.0f, 9.0f}, {0.5f, 0.5f, 0.5f}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 3; ++c)
                document.Set(x, y, c, values[y][x][c]);
    Host().SetDocument(document);
    ASSERT_EQ(Host().RunExport(), 0);
    const std::string path = ImportFolder() + "/hdr.pfm";
    const std::string file = PluginTest::ReadAll(path);
    // In PFM the sign of the scale gives the byte order, and a negative one means little-endian
    // samples.
    const std::string header = "PF\n2\n2\n-1\n";
    ASSERT_EQ(file.size(), header.size() + 48u);
    EXPECT_EQ(file.substr(0, header.size()), header);
    float samples[12];
    std::memcpy(samples, file.data() + header.size(), 48);
    // values is laid out row, column, channel with row 0 first, so equal bytes prove both the row
    // order and the exact bit patterns.
    EXPECT_EQ(std::memcmp(samples, values, 48), 0);
    // The exit code of a pipeline is that of its last command, so a failure of pfmtopam shows
    // mainly in the text checked below.
    const auto read = FilesRun("pfmtopam '" + path + "' | pamfile");
    EXPECT_EQ(read.first, 0);
    EXPECT_NE(read.second.find("2 by 2 by 3"), std::string::npos) << read.second;
    EXPECT_TRUE(PluginTest::WaitForFile(m_sStubLog));
}

TEST_F(PluginFiles, HandOverFileIsWellFormedWithAnyFolderName)
{
    // The space tests how the path is passed to the editor; the ampersand and angle brackets must
    // be escaped in the XML.
    const std::string runtime = m_sRoot + "/run a&b <c>";
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    Host().SetDocument(Document(1, 1, true, 16, "x.tif"));
    ASSERT_EQ(Host().RunExport(), 0);
    const std::string folder = runtime + "/lumivexhalveroimport";
    const std::string escaped = m_sRoot + "/run a&amp;b &lt;c&gt;/lumivexhalveroimport";
    // Compared byte for byte, including the CRLF line ends and the order of the elements.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<General>\r\n"
                                 "<SourceApplication>Photoshop</SourceApplication>\r\n"
                                 "<PluginType>EXPORT</PluginType>\r\n"
                                 "<ImageCount>1</ImageCount>\r\n"
                                 "<ImportPath>" + escaped + "</ImportPath>\r\n"
                                 "<SourcePath>NA</SourcePath>\r\n"
                                 "<ImageList>\r\n"
                                 "<Image0000>x.ppm</Image0000>\r\n"
                                 "</ImageList>\r\n"
                                 "</General>\r\n";
    const std::string text = PluginTest::ReadAll(folder + "/data.lif");
    EXPECT_EQ(text, expected);
    // Parsing the text back shows that the escaped path decodes to the real folder, which the
    // comparison above cannot prove.
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    QString importPath;
    // atEnd also becomes true after a parse error, so a malformed file ends the loop and is
    // reported by hasError.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ImportPath"))
            importPath = xml.readElementText();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(importPath.toStdString(), folder);
    // The editor was started with the hand-over file.
    ASSERT_TRUE(PluginTest::WaitForFile(m_sStubLog));
    // The newline after the path shows that it arrived whole, not split at its spaces.
    EXPECT_NE(PluginTest::ReadAll(m_sStubLog).find(folder + "/data.lif\n"), std::string::npos);
}

TEST_F(PluginFiles, ImageFileNameComesFromTheHostsFileName)
{
    // Only the last extension is cut; other dots and spaces become underscores. A character of
    // several UTF-8 bytes gives one underscore, so the euro sign, the camera and the space make
    // three. Both kinds of slash end a folder part, and depth 32 selects .pfm.
    const struct
    {
        const char* hostName;
        int16_t depth;
        const char* file;
    } cases[] = {{"My photo.final.psd", 8, "My_photo_final.ppm"},
                 {"B\xC3\xBC.psd", 8, "B_.ppm"},
                 {"", 32, "Unknown.pfm"},
                 {"a/b/c.psd", 16, "c.ppm"},
                 {"C:\\Users\\x\\(1)+-y.psd", 8, "(1)+-y.ppm"},
                 {"\xE2\x82\xAC\xF0\x9F\x93\xB7 a.png", 8, "___a.ppm"}};
    for (const auto& c : cases)
    {
        Host().SetDocument(Document(1, 1, false, c.depth, c.hostName));
        EXPECT_EQ(Host().RunExport(), 0) << c.hostName;
        std::vector<std::string> expected{"data.lif", c.file};
        std::sort(expected.begin(), expected.end());
        // All cases share one folder, so the exact list also proves that the image of the previous
        // export is gone.
        EXPECT_EQ(FilesInImportFolder(), expected) << c.hostName;
        EXPECT_NE(PluginTest::ReadAll(ImportFolder() + "/data.lif").find(std::string("<Image0000>") + c.file + "<"),
                  std::string::npos);
    }
}

TEST_F(PluginFiles, NoNameOrATooLongPathWritesNothing)
{
    // The first name is empty once its extension is cut. The second gives a file name of 254
    // characters, to which the folder's path is still added.
    for (const std::string& name : {std::string(".psd"), std::string(250, 'n') + ".psd"})
    {
        Host().SetDocument(Document(1, 1, false, 8, name));
        EXPECT_EQ(Host().RunExport(), kHostParamErr) << name;
        EXPECT_TRUE(FilesInImportFolder().empty()) << name;
        // The name is judged before any pixels are requested from the host.
        EXPECT_TRUE(Host().requests.empty());
    }
    // A refused export must not start the editor either.
    EXPECT_FALSE(PluginTest::Exists(m_sStubLog));
}

TEST(PluginNames, BaseNameRules)
{
    EXPECT_EQ(MakeBaseName(""), "Unknown");
    EXPECT_EQ(MakeBaseName("noext"), "noext");
    // The folder is removed before the extension is looked for, so the dot in dir.x cuts nothing.
    EXPECT_EQ(MakeBaseName("dir.x/file"), "file");
    // Only .e is dropped; the tab, the semicolon and the two remaining dots turn into underscores.
    EXPECT_EQ(MakeBaseName("a\tb;c.d.e"), "a_b_c_d");
    EXPECT_EQ(MakeBaseName("\x80\xFFz.psd"), "__z"); // stray bytes each count once
}
