// The theme memory and the file-dialog memory in the per-user data folder.
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include "host/CAppPaths.h"
#include "mainwindow/HDRMainWindow.h"
#include "theme/HDRThemeChooser.h"
#include "theme/HDRThemeSettings.h"

namespace
{
// Runs the stored settings through real ini files in the user data folder, with both files removed
// before and after each test. The tests separate three states that give different results: no
// file, a file without the key, and a stored value. They write through the settings functions, or
// through QSettings directly where a state is needed that those functions would not produce, and
// read back through the public readers. The last test goes through the main window and checks that
// its members and the file agree.
class ThemeSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(CAppPaths::UserDataFolder());
        QFile::remove(Path("stylecode.ini"));
        QFile::remove(Path("lastsaveformat.ini"));
    }
    // The clean-up is the same as the preparation, so no stored theme or folder reaches the next
    // test or a window built later.
    void TearDown() override { SetUp(); }
    static QString Path(const char* name) { return CAppPaths::UserDataFolder() + QLatin1Char('/') + QLatin1String(name); }
};
} // namespace

TEST_F(ThemeSettingsTest, MissingFileGivesTheFreshTheme)
{
    // The capture has to start before the read, because the colour is printed while the theme is
    // loaded.
    testing::internal::CaptureStdout();
    const Theme::SThemeState state = ThemeSettings::ThemeFromFolderSettings();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(state.iStyleCode, 99);
    EXPECT_EQ(state.iStyleColor, 0x5B5F63);
    EXPECT_TRUE(state.bStyleBorder);
    EXPECT_EQ(state.iStyleFontSize, 1);
    EXPECT_NE(out.find("StyleColorFromFolderSettings: 5b5f63\n"), std::string::npos) << out;
}

TEST_F(ThemeSettingsTest, MissingKeysGiveZero)
{
    {
        // The block ends the QSettings object's life, and its destructor writes the value out
        // before the theme is read.
        QSettings settings(Path("stylecode.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("stylecode"), 3);
    }
    const Theme::SThemeState state = ThemeSettings::ThemeFromFolderSettings();
    EXPECT_EQ(state.iStyleCode, 3);
    // The fresh values stand in only for a missing file. Once it exists, an absent colour reads as
    // 0, not as 0x5B5F63.
    EXPECT_EQ(state.iStyleColor, 0);
    EXPECT_FALSE(state.bStyleBorder);
    EXPECT_EQ(state.iStyleFontSize, 0);

    ThemeSettings::StyleCodeToFolderSettings(99, 0x123456, true, 2);
    const Theme::SThemeState written = ThemeSettings::ThemeFromFolderSettings();
    EXPECT_EQ(written.iStyleCode, 99);
    EXPECT_EQ(written.iStyleColor, 0x123456);
    EXPECT_TRUE(written.bStyleBorder);
    EXPECT_EQ(written.iStyleFontSize, 2);
}

TEST_F(ThemeSettingsTest, DialogFolder)
{
    EXPECT_EQ(ThemeSettings::pathfromFolderSettings(QStringLiteral("lastDialogPath")), QString());
    struct Case
    {
        const char* path;
        bool isFile;
        const char* stored;
    };
    // Backslashes become slashes, and for a file the part from the last slash on is cut off. A
    // bare "a.tif" has no slash and is kept whole.
    const Case cases[] = {{"C:\\Images\\a.tif", true, "C:/Images"},
                          {"C:\\Images\\Sub", false, "C:/Images/Sub"},
                          {"a.tif", true, "a.tif"},
                          {"/home/u/pics/b.jpg", true, "/home/u/pics"}};
    for (const Case& c : cases)
    {
        ThemeSettings::pathToFolderSettings(QString::fromLatin1(c.path), QStringLiteral("lastDialogPath"), c.isFile);
        EXPECT_EQ(ThemeSettings::pathfromFolderSettings(QStringLiteral("lastDialogPath")), QLatin1String(c.stored))
            << c.path;
    }
}

TEST_F(ThemeSettingsTest, SavedFormat)
{
    struct Case
    {
        const char* name;
        int value;
    };
    // The value is the format's number, and the extension must match as a whole and in lower case:
    // tif, tiff and tif32 give 0, 2 and 5, while TIF gives -1.
    const Case cases[] = {{"a.tif", 0},  {"a.jpg", 1}, {"a.tiff", 2}, {"a.hdr", 3}, {"a.exr", 4},
                          {"a.tif32", 5}, {"a.pfm", 6}, {"a.png", 7},  {"a.jp2", 8}, {"a.ppm", 9},
                          {"a.TIF", -1}, {"a.bmp", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ThemeSettings::SavedFormatFromFileName(QLatin1String(c.name)), c.value) << c.name;

    // Nothing remembered (no file, then no key): the caller's first choice.
    EXPECT_EQ(ThemeSettings::LastSaveFilter(), QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    // With nothing stored the caller's own default comes back, here 5.
    EXPECT_EQ(ThemeSettings::LastSavedFormat(ThemeSettings::kFloatTiffFormat), 5);
    // Stores a folder but no format; a remembered folder must not be taken for a remembered
    // format.
    ThemeSettings::pathToFolderSettings(QStringLiteral("/x/y.tif"), QStringLiteral("lastDialogPath"), true);
    EXPECT_EQ(ThemeSettings::LastSaveFilter(), QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_EQ(ThemeSettings::LastSavedFormat(ThemeSettings::kFloatTiffFormat), 5);
    ThemeSettings::StoreSavedFormat(QStringLiteral("out.tiff"));
    EXPECT_EQ(ThemeSettings::LastSaveFilter(), QStringLiteral("TIFF 16-Bit (*.tiff)"));
    // An unknown extension gives -1 and is not stored, so the 2 from out.tiff stays.
    ThemeSettings::StoreSavedFormat(QStringLiteral("out.bmp"));
    EXPECT_EQ(ThemeSettings::LastSaveFilter(), QStringLiteral("TIFF 16-Bit (*.tiff)"));
    // A value from outside the table never indexes past it.
    {
        QSettings settings(Path("lastsaveformat.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("lastSavedFormat"), 4711);
    }
    // Out of range falls back to entry 0, unlike a missing value, which gives the Jpeg filter.
    EXPECT_EQ(ThemeSettings::LastSaveFilter(), QStringLiteral("TIF 8-Bit (*.tif)"));
    EXPECT_EQ(ThemeSettings::SaveFilterForFormat(-2), QStringLiteral("TIF 8-Bit (*.tif)"));
}

TEST_F(ThemeSettingsTest, WindowStoresTheThemeInFileAndMembers)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("test"));
    // One call has to change both the chooser's state and the file; the readers below fetch each
    // value from the file separately.
    window.ThemeChooser().StyleCodeToFolderSettings(4, 0x102030, false, 2);
    EXPECT_EQ(window.ThemeChooser().State().iStyleCode, 4);
    EXPECT_EQ(window.ThemeChooser().State().iStyleColor, 0x102030);
    EXPECT_FALSE(window.ThemeChooser().State().bStyleBorder);
    EXPECT_EQ(window.ThemeChooser().State().iStyleFontSize, 2);
    EXPECT_EQ(ThemeSettings::StyleCodeFromFolderSettings(), 4);
    EXPECT_EQ(ThemeSettings::StyleColorFromFolderSettings(), 0x102030);
    EXPECT_FALSE(ThemeSettings::StyleBorderFromFolderSettings());
    EXPECT_EQ(ThemeSettings::StyleFontSizeFromFolderSettings(), 2);

    // The window's forwarding members must treat the path like the functions themselves: slashes
    // turned, file name cut.
    window.pathToFolderSettings(QStringLiteral("C:\\Bilder\\Reise\\a.jpg"), QStringLiteral("lastDialogPath"), true);
    EXPECT_EQ(window.pathfromFolderSettings(QStringLiteral("lastDialogPath")), QStringLiteral("C:/Bilder/Reise"));
}
