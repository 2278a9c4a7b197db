// The add-on table at start: the clean-up, the acceptance of installed packages, the getters, the
// information list (also as a shown box) and the removal.
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QStatusBar>

#include <functional>

#include <sys/resource.h>

#include "addons_support.h"
#include "fifo_support.h"

namespace addon_start_test
{
using namespace addons_support;

class AddonStart : public AddonFixture
{
protected:
    // Installs a package through the import of a first window; the next Build() starts with it.
    void Install(const QString& fileName, const Keys& keys, const QByteArray& texture = QByteArray(24, 't'),
                 const QString& textureName = "2d_cubes.dat")
    {
        const QString folder = Source() + "/" + fileName;
        WriteFile(folder + "/xml/effects.xml", "<operators/>");
        WriteFile(folder + "/settings/pre_a.ini", "[a]\n");
        WriteFile(folder + "/textures/" + textureName, texture);
        if (!m_window)
            Build();
        Import(MakePackage(folder, fileName, keys));
    }
    bool HasLine(const QString& line) const { return m_lines.contains(line); }
};

TEST_F(AddonStart, CleanupDeletesUnclaimedFilesAndEmptyFolders)
{
    Install("fx.hvaddon", OwnKeys("Effects"));
    WriteFile(Addons() + "textures/stray.dat", "x");
    WriteFile(Addons() + "settings/stray.ini", "x");
    WriteFile(Addons() + "xml/stray.xml", "x");
    // An ini naming a file under another data folder claims nothing here.
    WriteBookkeeping(Addons() + "moved.ini", {"/elsewhere/Lumivex Halvero Pro/Addons/moved.hvaddon",
                                              "/elsewhere/Lumivex Halvero Pro/Addons/textures/moved.dat"});
    WriteFile(Addons() + "textures/moved.dat", "m");
    Build();
    EXPECT_TRUE(HasLine("Removing unused Addon files..."));
    EXPECT_TRUE(HasLine(" Removing: " + Addons() + "textures/stray.dat"));
    EXPECT_TRUE(HasLine(" Removing: " + Addons() + "settings/stray.ini"));
    EXPECT_TRUE(HasLine(" Removing: " + Addons() + "textures/moved.dat"));
    EXPECT_TRUE(HasLine("Removing unused Addon directories..."));
    // The clean-up and the add-on list each end with a rule (the family listing before them has its own).
    EXPECT_EQ(m_lines.mid(m_lines.indexOf("Removing unused Addon files...")).count(QString(61, '_')), 2);
    EXPECT_FALSE(QFile::exists(Addons() + "textures/stray.dat"));
    EXPECT_FALSE(QFile::exists(Addons() + "textures/moved.dat"));
    EXPECT_TRUE(QFile::exists(Addons() + "xml/stray.xml"));
    EXPECT_TRUE(QFile::exists(Addons() + "textures/2d_cubes.dat"));
    EXPECT_TRUE(QFile::exists(Addons() + "settings/pre_a.ini"));
    EXPECT_TRUE(HasLine(" Addon 'Effects' accepted"));
    EXPECT_TRUE(m_window->AddonIsValid(0));
    EXPECT_EQ(m_window->AddonGetXmlName(0), "effects.xml");
    EXPECT_EQ(m_window->AddonGetPresetPrefix(0), "pre_");
    EXPECT_LT(m_lines.indexOf("Loading Addons..."), m_lines.indexOf(" Addon 'Effects' accepted"));
    for (int i : {-1, 128})
    {
        EXPECT_FALSE(m_window->AddonIsValid(i));
        EXPECT_TRUE(m_window->AddonGetXmlName(i).isEmpty());
        EXPECT_TRUE(m_window->AddonGetPresetPrefix(i).isEmpty());
    }
}

TEST_F(AddonStart, AnEmptyAddonFolderGoesEntirely)
{
    QDir().mkpath(Addons() + "textures");
    WriteFile(Addons() + "textures/stray.dat", "x");
    Build();
    EXPECT_FALSE(QDir(Addons()).exists());
    EXPECT_TRUE(HasLine(Addons() + "textures/"));
    EXPECT_TRUE(HasLine(Addons()));
}

TEST_F(AddonStart, VersionStateAndInformation)
{
    Install("a.hvaddon", OwnKeys("Fits"));
    Keys newer = OwnKeys("Newer");
    newer["buildversion"] = "2594";
    Install("b.hvaddon", newer);
    // The import refused the newer one: install it by hand with a bookkeeping ini.
    MakePackage(Addons(), "b.hvaddon", newer);
    WriteBookkeeping(Addons() + "b.ini", {Addons() + "b.hvaddon", Addons() + "xml/effects.xml"});
    Install("c.hvaddon", OwnKeys("Changed"), QByteArray(10, 'c'), "an_tone01.dat");
    WriteFile(Addons() + "textures/an_tone01.dat", QByteArray(11, 'x'));
    Build();
    EXPECT_TRUE(m_window->AddonIsValid(0));
    EXPECT_EQ(m_window->AddOns().Addon(1).iState, 1);
    EXPECT_FALSE(m_window->AddonIsValid(1));
    EXPECT_EQ(m_window->AddOns().Addon(2).iState, 2);
    EXPECT_EQ(m_lines.filter(" Addon File ").size(), 1);
    EXPECT_TRUE(HasLine(" Addon File " + Addons() + "textures/an_tone01.dat -> wrong size: 10/11"));
    EXPECT_TRUE(HasLine(" Addon 'Newer' rejected"));
    const QString text = m_window->AddOns().InformationText();
    const QString display = QString("%1 %2").arg(QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX"),
                                                 QCoreApplication::translate("Program", "EDITION_NAME_FULL"));
    const QString expected =
        "<font color=\"#5fbf5f\">Addon -> Fits -  aktiv</font><br/><br/>"
        "<font color=\"#bf5f5f\">Addon -> Newer -  deaktiviert - erfordert " + display +
        " V1.15.02593</font><br/><br/>"
        "<font color=\"#bf5f5f\">Addon -> Changed -  deaktiviert - veränderte Dateien wurden festgestellt.</font>"
        "<br/><br/>";
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

TEST_F(AddonStart, AnEditedPresetRejectsNothing)
{
    Install("fx.hvaddon", OwnKeys("Presets"));
    WriteFile(Addons() + "settings/pre_a.ini", "[a]\nlonger=1\n");
    Build();
    EXPECT_TRUE(m_window->AddonIsValid(0));
}

TEST_F(AddonStart, DamagedBookkeepingIsSetAsideAndItsFilesStay)
{
    // Each damage of an installed add-on's ini: the add-on is not accepted, the ini is kept as
    // "fx.ini.bad", and the clean-up deletes nothing, not even a file no ini claims.
    struct Case
    {
        const char* what;
        std::function<QByteArray(const QByteArray&)> damage;
    };
    const auto without = [](const QByteArray& ini, const QByteArray& key)
    {
        QByteArray out;
        for (const QByteArray& line : ini.split('\n'))
            if (!line.isEmpty() && !line.startsWith(key))
                out += line + '\n';
        return out;
    };
    const auto amount = [&](const QByteArray& ini, const QByteArray& value)
    { return without(ini, "Amount=") + "Amount=" + value + '\n'; };
    const Case cases[] = {
        {"empty", [](const QByteArray&) { return QByteArray(); }},
        {"no Amount", [&](const QByteArray& ini) { return without(ini, "Amount="); }},
        {"Amount not a number", [&](const QByteArray& ini) { return amount(ini, "six"); }},
        {"Amount 0", [&](const QByteArray& ini) { return amount(ini, "0"); }},
        {"Amount beyond its entries", [&](const QByteArray& ini) { return amount(ini, "9"); }},
        {"Amount above 65536", [&](const QByteArray& ini) { return amount(ini, "65537"); }},
        {"a size missing", [&](const QByteArray& ini) { return without(ini, "size3="); }},
        {"cut in the middle", [](const QByteArray& ini) { return ini.left(ini.size() / 2); }},
        {"cut in its last line", [](const QByteArray& ini) { return ini.chopped(3); }},
    };
    Install("fx.hvaddon", OwnKeys("Effects"));
    QFile file(Addons() + "fx.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    ASSERT_TRUE(whole.contains("Amount=4\n")) << whole.constData();
    WriteFile(Addons() + "textures/stray.dat", "x");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each start finds only this damage (the copy of the one before is gone).
        QFile::remove(Addons() + "fx.ini.bad");
        WriteFile(Addons() + "fx.ini", c.damage(whole));
        Build();
        EXPECT_FALSE(m_window->AddonIsValid(0));
        EXPECT_EQ(m_window->AddOns().Addon(0).iState, 0);
        EXPECT_TRUE(HasLine(" Addon 'Effects' rejected"));
        EXPECT_FALSE(HasLine(" Addon 'Effects' accepted"));
        EXPECT_TRUE(m_lines.filter(" Removing: ").isEmpty()) << m_lines.join('\n').toStdString();
        EXPECT_EQ(m_lines.filter(" Addon bookkeeping " + Addons() + "fx.ini is damaged").size(), 1);
        EXPECT_TRUE(m_window->statusBar()->currentMessage().contains("fx.ini.bad"));
        EXPECT_FALSE(QFile::exists(Addons() + "fx.ini"));
        QFile bad(Addons() + "fx.ini.bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), c.damage(whole));
        for (const char* kept : {"fx.hvaddon", "xml/effects.xml", "settings/pre_a.ini", "textures/2d_cubes.dat",
                                 "textures/stray.dat"})
            EXPECT_TRUE(QFile::exists(Addons() + kept)) << kept;
    }

    // The next start still deletes nothing while the set-aside copy lies there.
    Build();
    EXPECT_TRUE(m_lines.filter(" Removing: ").isEmpty());
    EXPECT_TRUE(QFile::exists(Addons() + "textures/2d_cubes.dat"));
    EXPECT_TRUE(QFile::exists(Addons() + "textures/stray.dat"));
    // Importing the add-on again books its files whole and drops the copy: the next start accepts
    // it and deletes only the file that no ini claims.
    Import(Source() + "/fx.hvaddon/fx.hvaddon");
    EXPECT_FALSE(QFile::exists(Addons() + "fx.ini.bad"));
    Build();
    EXPECT_TRUE(m_window->AddonIsValid(0));
    EXPECT_EQ(m_lines.filter(" Removing: ").size(), 1);
    EXPECT_TRUE(HasLine(" Removing: " + Addons() + "textures/stray.dat"));
    EXPECT_TRUE(QFile::exists(Addons() + "textures/2d_cubes.dat"));
    EXPECT_TRUE(QFile::exists(Addons() + "settings/pre_a.ini"));
}

TEST_F(AddonStart, AHugePackageIsNeitherReadAtStartNorImported)
{
    // 1 GiB without writing it: a sparse file. The start and the import only look at its size.
    const auto sparse = [](const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.write("[Addon]\nname=Huge\n") > 0);
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    };
    Install("fx.hvaddon", OwnKeys("Effects"));
    sparse(Addons() + "big.hvaddon");
    WriteBookkeeping(Addons() + "big.ini", {Addons() + "big.hvaddon", Addons() + "xml/big.xml"});
    const auto peakKilobytes = []
    {
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<long>(usage.ru_maxrss);
    };
    const long before = peakKilobytes();
    Build();
    EXPECT_TRUE(HasLine(" Addon file " + Addons() + "big.hvaddon is not read: larger than 1048576 bytes"))
        << m_lines.join('\n').toStdString();
    EXPECT_FALSE(m_window->AddonIsValid(0));
    EXPECT_EQ(m_window->AddOns().Addon(0).iState, 0);
    EXPECT_TRUE(m_window->AddonIsValid(1));
    EXPECT_EQ(m_window->AddonGetXmlName(1), "effects.xml");

    sparse(Source() + "/huge/huge.hvaddon");
    m_boxes.clear();
    Import(Source() + "/huge/huge.hvaddon");
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0], "Warnung|Diese Datei ist größer als 1 MiB und damit kein Addon; sie wird nicht gelesen.");
    EXPECT_FALSE(QFile::exists(Addons() + "huge.hvaddon"));
    EXPECT_TRUE(m_window->AddOns().ImportedNames().isEmpty());
    // Neither was held in memory.
    EXPECT_LT(peakKilobytes() - before, 256L * 1024L);
}

// A bookkeeping ini that is a FIFO, or names one to check, holds neither the start nor the import:
// the FIFO is not read, the add-on is not accepted, and the FIFO stays.
TEST_F(AddonStart, FifosInTheBookkeepingHoldNothing)
{
    Install("fx.hvaddon", OwnKeys("Effects"));
    const QString ini = Addons() + "fx.ini";
    const QString named = Addons() + "textures/2d_cubes.dat";
    ASSERT_TRUE(QFile::remove(ini));
    ASSERT_TRUE(TestSupport::MakeFifo(ini));
    EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({ini}, [&] { Build(); }));
    EXPECT_FALSE(m_window->AddonIsValid(0));
    EXPECT_TRUE(HasLine(" Addon 'Effects' rejected"));
    // The FIFO is no whole bookkeeping: it is set aside as it is, never opened.
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_TRUE(TestSupport::IsFifo(ini + ".bad"));
    // An ini that could not be read may claim any file: the clean-up removes none.
    EXPECT_TRUE(QFile::exists(named));
    EXPECT_TRUE(QFile::exists(Addons() + "settings/pre_a.ini"));

    // A whole ini names a FIFO whose size it checks.
    ASSERT_TRUE(QFile::remove(ini + ".bad"));
    {
        QSettings writer(ini, QSettings::IniFormat);
        writer.setValue("Amount", 2);
        writer.setValue("name0", named);
        writer.setValue("size0", 24);
        writer.setValue("remove0", true);
        writer.setValue("checksize0", true);
        writer.setValue("name1", Addons() + "settings/pre_a.ini");
        writer.setValue("size1", QFileInfo(Addons() + "settings/pre_a.ini").size());
        writer.setValue("remove1", true);
        writer.setValue("checksize1", false);
    }
    ASSERT_TRUE(QFile::remove(named));
    ASSERT_TRUE(TestSupport::MakeFifo(named));
    EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({named}, [&] { Build(); }));
    EXPECT_FALSE(m_window->AddonIsValid(0));
    EXPECT_EQ(m_window->AddOns().Addon(0).iState, 2);
    EXPECT_TRUE(TestSupport::IsFifo(named));

    // A package whose presets folder holds a FIFO imports its other files and leaves the FIFO.
    const QString folder = Source() + "/more.hvaddon";
    WriteFile(folder + "/xml/effects.xml", "<operators/>");
    WriteFile(folder + "/settings/pre_a.ini", "[a]\n");
    ASSERT_TRUE(TestSupport::MakeFifo(folder + "/settings/pre_fifo.ini"));
    const QString package = MakePackage(folder, "more.hvaddon", OwnKeys("More"));
    EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({folder + "/settings/pre_fifo.ini"}, [&] { Import(package); }));
    EXPECT_TRUE(QFile::exists(Addons() + "settings/pre_a.ini"));
    EXPECT_FALSE(QFileInfo::exists(Addons() + "settings/pre_fifo.ini"));
}

TEST_F(AddonStart, OnlyTheFirst128PackagesLoad)
{
    QDir().mkpath(Addons());
    for (int i = 0; i < 130; ++i)
        MakePackage(Addons(), QString("p%1.hvaddon").arg(i, 3, 10, QChar('0')), {{"name", QString("P%1").arg(i)}});
    Build();
    int printed = 0;
    for (const QString& l : m_lines)
        printed += l.startsWith(" Addon 'P") ? 1 : 0;
    EXPECT_EQ(printed, 128);
    EXPECT_TRUE(HasLine(" Addon 'P127' rejected"));
    EXPECT_FALSE(HasLine(" Addon 'P128' rejected"));
    EXPECT_EQ(m_window->AddOns().Addon(127).iState, 1);
}

TEST_F(AddonStart, RemovalThenInformation)
{
    // No known slot, but a package in the folder: the warning and no dialog.
    MakePackage(Addons(), "hand.hvaddon", OwnKeys("Hand"));
    Build();
    m_window->removeAddonAct->trigger();
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0], "Warnung|Es konnten keine importierten Addons gefunden werden.");
    EXPECT_TRUE(m_fileRequests.isEmpty());
    QFile::remove(Addons() + "hand.hvaddon");

    Install("fx.hvaddon", OwnKeys("Effects"));
    // An ini entry naming a file outside the add-on folder is never deleted.
    WriteFile(Data() + "outside.txt", "keep");
    {
        QSettings ini(Addons() + "fx.ini", QSettings::IniFormat);
        const int n = ini.value("Amount").toInt();
        ini.setValue("Amount", n + 2);
        for (int k : {n, n + 1})
        {
            ini.setValue(QString("name%1").arg(k), k == n ? Addons() + "../outside.txt" : Data() + "outside.txt");
            ini.setValue(QString("size%1").arg(k), 4);
            ini.setValue(QString("remove%1").arg(k), true);
            ini.setValue(QString("checksize%1").arg(k), false);
        }
        ini.sync();
    }
    Build();
    ASSERT_TRUE(m_window->AddonIsValid(0));
    m_boxes.clear();
    m_fileAnswer = "C:\\somewhere\\fx.hvaddon";
    m_answer = "Nein";
    m_window->removeAddonAct->trigger();
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0], "Addon entfernen|fx.hvaddon\r\n\r\nWollen Sie das Addon wirklich entfernen?");
    EXPECT_TRUE(QFile::exists(Addons() + "fx.hvaddon"));
    m_answer = "Ja";
    m_boxes.clear();
    m_window->removeAddonAct->trigger();
    ASSERT_EQ(m_boxes.size(), 2);
    EXPECT_TRUE(m_boxes[1].startsWith("Addon entfernt|Das Addon wurde erfolgtreich entfernt."));
    EXPECT_TRUE(m_fileRequests.last().startsWith("Addon entfernen|" + Addons() + "|"));
    EXPECT_FALSE(QFile::exists(Addons() + "fx.hvaddon"));
    EXPECT_FALSE(QFile::exists(Addons() + "xml/effects.xml"));
    EXPECT_FALSE(QFile::exists(Addons() + "fx.ini"));
    EXPECT_TRUE(QFile::exists(Addons() + "textures/2d_cubes.dat")); // until the next start
    EXPECT_TRUE(QFile::exists(Data() + "outside.txt"));
    const QString text = m_window->AddOns().InformationText();
    EXPECT_TRUE(text.startsWith("<font color=\"#5fbf5f\">Addon -> Effects -  aktiv</font>")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("<br/><font color=\"#bfbf5f\">NEUSTART erforderlich</font><br/><br/>"
                              "<font color=\"#bf5f5f\">fx.hvaddon - Deaktivierung</font><br/><br/>"))
        << text.toStdString();
    Build();
    EXPECT_FALSE(QFile::exists(Addons() + "textures/2d_cubes.dat"));
    EXPECT_EQ(m_window->AddOns().InformationText(), "Es konnten keine importierten Addons gefunden werden.");
}

TEST_F(AddonStart, TheInformationBoxShowsTheTable)
{
    Install("fx.hvaddon", OwnKeys("Halvero Effekte"));
    Build();
    m_window->show();
    // The box runs for real: found once shown, grabbed and closed with a click on its button.
    CDialogAnswerer::SetBoxAnswerer(nullptr);
    QString grabbed;
    bool clicked = false;
    QTimer::singleShot(0, [&]
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            {
                grabbed = box->text();
                const QString png = QDir::tempPath() + "/halvero_addon_information.png";
                box->grab().save(png);
                const QImage img(png);
                EXPECT_FALSE(img.isNull());
                QPushButton* ok = qobject_cast<QPushButton*>(box->buttons().value(0));
                ASSERT_NE(ok, nullptr);
                EXPECT_EQ(ok->text(), "Ok");
                QTest::mouseClick(ok, Qt::LeftButton);
                clicked = true;
            }
    });
    m_window->infoAddonAct->trigger();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(grabbed.contains("<font color=\"#5fbf5f\">Addon -> Halvero Effekte -  aktiv</font>"));
}
} // namespace addon_start_test
