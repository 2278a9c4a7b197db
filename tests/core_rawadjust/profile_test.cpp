// Camera names and the profile folder.
#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include "series/CExposureSeries.h"
#include "exposure/CRawModuleProfile.h"
#include "rawadjust_support.h"

using namespace RawAdjustTest;
using V = SRawModuleData;

namespace
{
// Builds a series of one exposure and returns the profile name derived from it. With master false
// the series has an exposure but no master, which must give the same name as an empty series.
QString NameOf(const char* maker, const char* model, int iso, bool sanitize, bool master = true)
{
    CExposureSeries series;
    auto* e = new CExposure();
    e->SetCameraMaker(QString::fromUtf8(maker));
    e->SetCameraModel(QString::fromUtf8(model));
    e->SetISOSpeedRatings(iso);
    e->m_bMaster = master;
    series.m_vecExposures.append(e);
    const QString name = series.GetProfileName(sanitize);
    // The list is emptied before the exposure is deleted, so the series' destructor finds no
    // pointer to it.
    series.m_vecExposures.clear();
    delete e;
    return name;
}

// The profile folder lies in the temporary home of the base fixture, so tests do not see each
// other's files or the user's own.
class RawProfiles : public CHomeFixture
{
protected:
    // A valid profile written by the program under fileName for the camera name.
    void WriteProfile(const QString& fileName, const QString& name, float contrast)
    {
        CRawModuleProfile p;
        p.m_strFileName = fileName;
        p.m_sData = Defaults();
        p.m_sData.strName = name;
        // The hash has to be that of the file name the profile is stored under, otherwise the
        // reader rejects the file.
        p.m_sData.strHash = CRawModuleProfile::HashFilename(fileName);
        p.m_sData.SetValue(V::eEXPOSE_CONTRAST, contrast);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(p.Store());
        testing::internal::GetCapturedStdout();
    }
    // Reads the whole profile folder. The reader reports rejected files on standard output, so the
    // text is captured and handed out on request.
    CRawModuleProfileList Read(std::string* out = nullptr)
    {
        CRawModuleProfileList list;
        testing::internal::CaptureStdout();
        RawModuleReadProfiles(Defaults(), &list);
        const std::string text = testing::internal::GetCapturedStdout();
        if (out)
            *out = text;
        return list;
    }
};
} // namespace

TEST(RawProfileName, FromTheMasterExposure)
{
    // A brand that the model repeats appears once: "Nikon D800". An ISO value of 0 or -1 adds no
    // suffix, and without maker and model the name is "Unknown" even at ISO 100. The model is cut
    // to 25 characters (the Z is lost) and the maker to 20. Sanitizing replaces each unfit
    // character by one underscore: the accented letter takes two bytes in UTF-8 but gives a single
    // "_", and "../../x" becomes six underscores and the x.
    const struct
    {
        const char* maker;
        const char* model;
        int iso;
        bool sanitize;
        const char* expected;
    } cases[] = {
        {"NIKON CORPORATION", "NIKON D800", 100, false, "Nikon D800 - ISO 100"},
        {"Canon", "EOS 5D Mark III", 0, true, "Canon EOS 5D Mark III"},
        {"Sony Ericsson Mobile", "K800i", 200, true, "Sony Ericsson K800i - ISO 200"},
        {"  Pentax  ", " K-5 ", -1, true, "Pentax K-5"},
        {"X", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 64, true, "ABCDEFGHIJKLMNOPQRSTUVWXY - ISO 64"},
        {"Canon", "EOS 5D/II", 200, true, "Canon EOS 5D_II - ISO 200"},
        {"Canon", "EOS 5D/II", 200, false, "Canon EOS 5D/II - ISO 200"},
        {"Olympus", "E-M5 \xc3\xa9", 0, true, "Olympus E-M5 _"},
        {"", "", 100, true, "Unknown"},
        {"", "../../x", 0, true, "______x"},
        {"A very long maker name of a firm", "M1", 0, false, "A very long maker na M1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(c.maker, c.model, c.iso, c.sanitize), QString::fromUtf8(c.expected)) << c.model;
    EXPECT_EQ(NameOf("Canon", "EOS", 100, true, false), QStringLiteral("Unknown")); // no master
    CExposureSeries empty;
    EXPECT_EQ(empty.GetProfileName(true), QStringLiteral("Unknown"));
}

TEST_F(RawProfiles, HashTiesAProfileToItsFileName)
{
    const QString h = CRawModuleProfile::HashFilename(QStringLiteral("Cam.prf"));
    EXPECT_EQ(h.size(), 32);
    EXPECT_EQ(h, h.toLower());
    EXPECT_EQ(h, CRawModuleProfile::HashFilename(QStringLiteral("Cam.prf")));
    EXPECT_NE(h, CRawModuleProfile::HashFilename(QStringLiteral("Cam2.prf")));

    WriteProfile(QStringLiteral("Cam.prf"), QStringLiteral("Cam"), 0.7f);
    // The copy has the same bytes, including the hash of "Cam.prf", and so no longer fits its new
    // name. Renaming a profile outside the program has the same effect.
    ASSERT_TRUE(QFile::copy(ProfileDir() + "Cam.prf", ProfileDir() + "Copy.prf"));
    std::string out;
    const CRawModuleProfileList list = Read(&out);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].m_strFileName, QStringLiteral("Cam.prf"));
    // Compared exactly: the value must survive storing and reading without any rounding.
    EXPECT_EQ(list[0].m_sData.GetValue(V::eEXPOSE_CONTRAST), 0.7f);
    EXPECT_NE(out.find("Profile isn't valid: Copy.prf"), std::string::npos);
    EXPECT_NE(out.find("strHash isn't valid: "), std::string::npos);
    EXPECT_TRUE(QFile::exists(ProfileDir() + "Copy.prf")); // kept on disk
}

TEST_F(RawProfiles, InvalidFilesAreSkipped)
{
    // No profile has been stored in this test, so the folder does not exist yet.
    ASSERT_TRUE(QDir().mkpath(ProfileDir()));
    const auto write = [&](const char* name, const QByteArray& text)
    {
        QFile f(ProfileDir() + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // The old profile gets the right hash, which leaves its version as the reason for the
    // rejection.
    const QString hash = CRawModuleProfile::HashFilename(QStringLiteral("Old.prf"));
    write("NoHeader.prf", "[Param]\neEXPOSE_CONTRAST=0.3\n");
    write("Old.prf", "[Header]\niVersionMajor=0\nstrName=Old\nstrHash=" + hash.toLatin1() + "\n");
    // One byte over the limit is enough for the file to be refused.
    write("Big.prf", QByteArray(CRawModuleProfile::kMaxFileBytes + 1, ';'));
    // A file with another extension is passed over silently, so its name must not turn up in the
    // messages.
    write("NotAProfile.txt", "[Header]\n");
    std::string out;
    EXPECT_TRUE(Read(&out).isEmpty());
    EXPECT_NE(out.find("Profile isn't valid: NoHeader.prf"), std::string::npos);
    EXPECT_NE(out.find("iVersionMajor isn't valid: 0"), std::string::npos);
    EXPECT_NE(out.find("Profile isn't valid: Big.prf"), std::string::npos);
    EXPECT_EQ(out.find("NotAProfile"), std::string::npos);
}

TEST_F(RawProfiles, TwoFilesOfOneNameListTwiceAndFindTheFirst)
{
    WriteProfile(QStringLiteral("A.prf"), QStringLiteral("Same"), 0.6f);
    WriteProfile(QStringLiteral("B.prf"), QStringLiteral("Same"), 0.8f);
    const CRawModuleProfileList list = Read();
    ASSERT_EQ(list.size(), 2);
    // The lookup returns the index of the first match and -1 if there is none. It is
    // case-sensitive: "same" does not find "Same".
    const int first = RawModuleFindProfile(list, QStringLiteral("Same"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(RawModuleFindProfile(list, QStringLiteral("same")), -1);
}

TEST_F(RawProfiles, StoreReportsWhatCouldNotBeWritten)
{
    // A file cannot be opened for writing where a folder has its name, which makes Store fail
    // without touching access rights.
    ASSERT_TRUE(QDir().mkpath(ProfileDir() + "Blocked.prf")); // a folder in the profile's place
    CRawModuleProfile p;
    p.m_strFileName = QStringLiteral("Blocked.prf");
    p.m_sData = Defaults();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(p.Store());
    // A name that leads out of the profile folder is refused; the check below looks for the file
    // one level up, where it would have landed.
    p.m_strFileName = QStringLiteral("../Escape.prf");
    EXPECT_FALSE(p.Store());
    p.Clr();
    EXPECT_TRUE(p.Store()); // nothing selected: nothing to write
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(QFile::exists(m_home.path() + "/Halvero Series/Escape.prf"));
    EXPECT_FALSE(CRawModuleProfile::IsSafeFileName(QStringLiteral("..")));
    // This is the form GetProfileName gives to "../../x" when it sanitizes, so such a camera can
    // still have a profile.
    EXPECT_TRUE(CRawModuleProfile::IsSafeFileName(QStringLiteral("______x.prf")));
}
