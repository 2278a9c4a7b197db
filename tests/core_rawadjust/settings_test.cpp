// One adjustment in a settings file: keys, skipped values, defaults and what outside files may hold.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include "exposure/SRawModuleData.h"
#include "rawadjust_support.h"

using namespace RawAdjustTest;
using V = SRawModuleData;

namespace
{
// Each test gets a fresh home from the base class and a second temporary folder for its settings
// files, so no test sees the files of another. QTemporaryDir removes its folder on destruction.
class RawSettings : public CHomeFixture
{
protected:
    QString File(const char* name = "p.prf") const
    {
        return m_dir.path() + QLatin1Char('/') + QLatin1String(name);
    }
    // The file is closed on return, so its text is on disk before a QSettings object opens it.
    // ASSERT_TRUE needs a void function and leaves only this helper, not the test that called it.
    void WriteText(const QString& path, const QByteArray& text) const
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir m_dir;
};

// Counts how often the text occurs, even several times in one line; the log writes one such
// message per line, so this equals the number of lines.
int CountLines(const std::string& out, const std::string& what)
{
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

TEST_F(RawSettings, StoredProfileHoldsHeaderAndValuesInUse)
{
    SRawModuleData d = Defaults();
    d.strName = QStringLiteral("Cam X");
    d.strHash = QStringLiteral("abc");
    d.SetValue(V::eEXPOSE_CONTRAST, 0.75f);
    // Fog is not in use, so this value must be missing from the file and come back as the default.
    d.SetValue(V::eFX_FOG, 0.9f);
    d.SetValue(V::ePANORAMA_MODE, true);
    testing::internal::CaptureStdout();
    {
        // The block ends the writer's life, and its destructor writes the pending values to the
        // file before it is read below.
        QSettings s(File(), QSettings::IniFormat);
        d.Store(s);
    }
    const std::string stored = testing::internal::GetCapturedStdout();
    // The nine floats missing from the registry, 71 less 62, are each reported once.
    EXPECT_EQ(CountLines(stored, "  SRawModuleData::WriteToSettings() -> Skipping unused value '"), 9);
    EXPECT_NE(stored.find("'eEXPOSE_DYN_BRIGHTNESS'."), std::string::npos);
    // The values are written in the order of the enumeration.
    EXPECT_LT(stored.find("eFX_FOG"), stored.find("eFX_ND_RIGHT"));

    QSettings read(File(), QSettings::IniFormat);
    read.beginGroup(QStringLiteral("Header"));
    EXPECT_EQ(read.childKeys().size(), 4);
    EXPECT_EQ(read.value(QStringLiteral("strName")).toString(), QStringLiteral("Cam X"));
    read.endGroup();
    read.beginGroup(QStringLiteral("Param"));
    const QStringList keys = read.childKeys();
    // 62 floats in use and 2 switches.
    EXPECT_EQ(keys.size(), 64);
    EXPECT_FALSE(keys.contains(QStringLiteral("eFX_FOG")));
    EXPECT_FALSE(keys.contains(QStringLiteral("eEXPOSE_DYN_BRIGHTNESS")));
    EXPECT_TRUE(keys.contains(QStringLiteral("eDISTORTION_AUTOFIT")));
    // Floats go in as single-precision variants, switches as text.
    EXPECT_EQ(read.value(QStringLiteral("eEXPOSE_CONTRAST")).typeId(), QMetaType::Float);
    EXPECT_EQ(read.value(QStringLiteral("ePANORAMA_MODE")).toString(), QStringLiteral("true"));
    read.endGroup();
    // A value parsed from an INI file would be a string, so the float type above comes from Qt's
    // cache within the process. The text on disk is therefore checked on its own.
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("eEXPOSE_CONTRAST=0.75"));

    // Back in: every value in use as stored, the unused ones from the defaults.
    SRawModuleData back;
    testing::internal::CaptureStdout();
    back.Restore(read, Defaults());
    const std::string restored = testing::internal::GetCapturedStdout();
    EXPECT_EQ(CountLines(restored, "  SRawModuleData::ReadFromSettings() -> Skipping unused value '"), 9);
    EXPECT_NE(restored.find("'eFX_ND_LEFT' -> Using default."), std::string::npos);
    EXPECT_EQ(back.GetValue(V::eEXPOSE_CONTRAST), 0.75f);
    EXPECT_EQ(back.GetValue(V::eFX_FOG), 0.0f);
    EXPECT_TRUE(back.GetValue(V::ePANORAMA_MODE));
    EXPECT_EQ(back.strName, QStringLiteral("Cam X"));
    EXPECT_EQ(back.iVersionMajor, 1);
    // Fog is the one value expected to differ, 0.9 against the default 0; once it is levelled, the
    // rest can be compared as a whole.
    d.SetValue(V::eFX_FOG, 0.0f);
    EXPECT_TRUE(back.AreSettingsEqual(d));
}

TEST_F(RawSettings, EmptyFileGivesEveryDefaultAndNoValidHeader)
{
    WriteText(File(), "");
    const QSettings s(File(), QSettings::IniFormat);
    SRawModuleData d;
    // Something other than the default, so that Restore has to overwrite it.
    d.SetValue(V::eEXPOSE_GAMMA, 0.9f);
    d.Restore(s, Defaults());
    EXPECT_TRUE(d.AreSettingsEqual(Defaults()));
    // A missing version reads as 0, not as the 1 of the default record, so a file without a header
    // can be told from a stored profile.
    EXPECT_EQ(d.iVersionMajor, 0);
    EXPECT_EQ(d.strName, QStringLiteral("___EMPTY___"));
    testing::internal::CaptureStdout();
    // The placeholder name is refused even when it is the very name asked for.
    EXPECT_FALSE(d.IsValid(QStringLiteral("___EMPTY___")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "strName isn't valid: ___EMPTY___\n");
}

TEST_F(RawSettings, HandWrittenEntries)
{
    // Finite numbers are clamped, so 1.7 gives 1. Text that is no number and an empty entry give
    // 0, while NaN and the infinities give the default. The marker -1 is free for this because no
    // stored value is negative.
    const struct
    {
        const char* text;
        float expected; // -1: the default
    } cases[] = {
        {"0.25", 0.25f},
        {"1.7", 1.0f},
        {"-0.2", 0.0f},
        {"abc", 0.0f},
        {"nan", -1.0f},
        {"inf", -1.0f},
        {"-inf", -1.0f},
        {"0.5e-1", 0.05f},
        {"", 0.0f},
        // The serialised float variant older profiles hold (type 135, big-endian bytes), and a NaN in it.
        {"@Variant(\\x00\\x00\\x00\\x87\\x3e\\x99\\x99\\x9a)", 0.3f},
        {"@Variant(\\x00\\x00\\x00\\x87\\x7f\\xc0\\x00\\x00)", -1.0f},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A file of its own per case: Qt's settings cache would take a rewrite of the same size within
        // the same moment for the file it read before.
        const QString file = File(QByteArray("p" + QByteArray::number(n++) + ".prf").constData());
        WriteText(file, QByteArray("[Param]\neEXPOSE_SHADOWS=") + c.text + "\n");
        const QSettings s(file, QSettings::IniFormat);
        SRawModuleData d;
        testing::internal::CaptureStdout();
        // Reads just this one value, without the header or the other entries.
        d.ReadFromSettings(V::eEXPOSE_SHADOWS, s, Defaults());
        testing::internal::GetCapturedStdout();
        const float expected = c.expected < 0.0f ? Defaults().GetValue(V::eEXPOSE_SHADOWS) : c.expected;
        EXPECT_FLOAT_EQ(d.GetValue(V::eEXPOSE_SHADOWS), expected) << c.text;
    }
}

TEST_F(RawSettings, MissingKeysAndUnusedValuesTakeTheDefaults)
{
    // The file does hold entries for the two unused values, and they must be ignored: fog stays 0
    // instead of 0.9, eEXPOSE_DYN_BRIGHTNESS 0.5 instead of 0.1.
    WriteText(File(), "[Param]\neFX_FOG=0.9\neEXPOSE_DYN_BRIGHTNESS=0.1\neDISTORTION_AUTOFIT=false\n");
    const QSettings s(File(), QSettings::IniFormat);
    SRawModuleData d;
    testing::internal::CaptureStdout();
    d.ReadFromSettings(V::eFX_FOG, s, Defaults());
    d.ReadFromSettings(V::eEXPOSE_DYN_BRIGHTNESS, s, Defaults());
    d.ReadFromSettings(V::eEXPOSE_GAMMA, s, Defaults());
    d.ReadFromSettings(V::eDISTORTION_AUTOFIT, s, Defaults());
    d.ReadFromSettings(V::ePANORAMA_MODE, s, Defaults());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.GetValue(V::eFX_FOG), 0.0f);
    EXPECT_EQ(d.GetValue(V::eEXPOSE_DYN_BRIGHTNESS), 0.5f);
    EXPECT_EQ(d.GetValue(V::eEXPOSE_GAMMA), 0.5f);
    // The default is true, so false can only have come from the file, while the panorama switch
    // below has no entry and takes its default.
    EXPECT_FALSE(d.GetValue(V::eDISTORTION_AUTOFIT));
    EXPECT_FALSE(d.GetValue(V::ePANORAMA_MODE));
}

TEST_F(RawSettings, IndexOutsideTheEnumerationIsSkipped)
{
    SRawModuleData d = Defaults();
    const SRawModuleData before = d;
    testing::internal::CaptureStdout();
    {
        QSettings s(File(), QSettings::IniFormat);
        // The first index past each enumeration; no key may be written under the name for unknown
        // values.
        d.WriteToSettings(static_cast<V::EValueFloat>(71), s);
        d.WriteToSettings(static_cast<V::EValueBool>(2), s);
        EXPECT_TRUE(s.allKeys().isEmpty());
        d.ReadFromSettings(static_cast<V::EValueFloat>(-1), s, SRawModuleData());
        d.ReadFromSettings(static_cast<V::EValueBool>(5), s, SRawModuleData());
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // Two writes and two reads were turned down, each with one message.
    EXPECT_EQ(CountLines(out, "Skipping unused value '___UNKNOWN___'"), 4);
    EXPECT_TRUE(d.AreSettingsEqual(before));
}
