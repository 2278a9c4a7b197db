// The add-on manager on its own, without a main window: the import, the acceptance at the next start,
// the docks' answers and the removal work on the user data folder it is given.
#include <QFile>
#include <QTest>

#include "addons_support.h"

namespace addon_manager_test
{
using namespace addons_support;

class AddOnManagerAlone : public AddonFixture
{
protected:
    void SetUp() override
    {
        AddonFixture::SetUp();
        // Only the package of the test: the shipped factory packages stay out.
        m_hadNoFactory = qEnvironmentVariableIsSet("HALVERO_TEST_NO_FACTORY_ADDON");
        qputenv("HALVERO_TEST_NO_FACTORY_ADDON", "1");
        QDir().mkpath(Data());
    }
    void TearDown() override
    {
        if (!m_hadNoFactory)
            qunsetenv("HALVERO_TEST_NO_FACTORY_ADDON");
        AddonFixture::TearDown();
    }
    bool m_hadNoFactory = false;
    QString Data() const { return m_home.path() + "/home/Lumivex Halvero Pro/"; }
    QString Addons() const { return Data() + "Addons/"; }
    void Start(CAddOnManager& manager)
    {
        ::testing::internal::CaptureStdout();
        manager.LoadAtStart();
        ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(AddOnManagerAlone, ImportIsAcceptedAtTheNextStartAndRemovedAgain)
{
    const QString source = m_home.path() + "/source";
    WriteFile(source + "/xml/effects.xml", "<operators/>");
    WriteFile(source + "/settings/pre_a.ini", "[a]\n");
    WriteFile(source + "/textures/2d_cubes.dat", QByteArray(24, 't'));

    CAddOnManager manager(nullptr, Data());
    manager.Import(MakePackage(source, "fx.hvaddon", OwnKeys("Effects")));
    EXPECT_EQ(manager.ImportedNames(), QStringList{"fx.hvaddon"});
    EXPECT_TRUE(QFile::exists(Addons() + "textures/2d_cubes.dat"));
    // The table is the start's: the import takes effect with the next one.
    EXPECT_FALSE(manager.IsValid(0));

    Start(manager);
    EXPECT_TRUE(manager.ImportedNames().isEmpty());
    ASSERT_TRUE(manager.IsValid(0));
    EXPECT_EQ(manager.Addon(0).strName, "Effects");
    EXPECT_TRUE(manager.Addon(0).bValid);
    EXPECT_EQ(manager.XmlName(0), "effects.xml");
    EXPECT_EQ(manager.PresetPrefix(0), "pre_");
    EXPECT_FALSE(manager.IsValid(1));
    EXPECT_EQ(manager.InformationText(), "<font color=\"#5fbf5f\">Addon -> Effects -  aktiv</font><br/><br/>");

    m_fileAnswer = Addons() + "fx.hvaddon";
    m_answer = "Ja";
    manager.RemoveThroughDialog();
    EXPECT_EQ(manager.RemovedNames(), QStringList{"fx.hvaddon"});
    for (const char* gone : {"fx.hvaddon", "xml/effects.xml", "fx.ini"})
        EXPECT_FALSE(QFile::exists(Addons() + gone)) << gone;

    // The next start finds nothing: the unclaimed texture and preset go, the folder with them.
    Start(manager);
    EXPECT_FALSE(manager.IsValid(0));
    EXPECT_FALSE(QDir(Addons()).exists());
    EXPECT_EQ(manager.InformationText(), "Es konnten keine importierten Addons gefunden werden.");
}
} // namespace addon_manager_test
