// The selective painter's part of a project: saved through the project's commit (a second save with
// fewer masks leaves only its own files), saved on its own, and loaded by version, with a missing
// folder, and refused when a stored size is beyond the project's picture.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include "project/CProjectFile.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "fresh_ini.h"
#include "painter_support.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"

namespace window_project_test
{
using namespace painter_support;

// Drives the painter window's project saving and loading on a temporary folder, then checks both
// the files on disk and the masks in memory. The tests mark masks with Occupy, save them, change
// the ini or the project file where a case needs it, and load through Load. That leaves the
// outcome in m_bIncomplete, while the box answerer collects message texts in m_Boxes. Tests that
// expect masks back write the series size into the project file before loading, because stored
// sizes are checked against it.
QStringList Entries(const QString& folder)
{
    // Hidden entries are listed too, so a leftover with a dot name would show up, and sorting by
    // name lets the result be compared with a literal list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

class SePaWindowProject : public CPainterFixture
{
protected:
    void SetUp() override
    {
        CPainterFixture::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_Boxes << box->text();
                return static_cast<int>(QMessageBox::Ok);
            });
    }
    void TearDown() override
    {
        // The answerer's lambda holds this fixture's address, so it is taken out before the
        // fixture is destroyed.
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CPainterFixture::TearDown();
    }
    // Marks the standard masks of these indexes occupied, each filled with its own value.
    void Occupy(std::initializer_list<unsigned> indexes)
    {
        // Clearing all twelve first makes the given indexes the exact set of occupied masks. Only
        // the flag is dropped here; the old samples stay in their buffers.
        for (unsigned i = 0; i < 12; ++i)
            Masks()->AccessMask(D(D::eSTANDARD, i))->SetOccupied(false);
        for (unsigned i : indexes)
        {
            CSePa_MaskBuffer* m = Masks()->AccessMask(D(D::eSTANDARD, i));
            // The value names the index, so mask 7 holds 1007 and content that landed in another
            // mask's slot would be noticed.
            std::fill(m->Data(), m->Data() + m->SampleCount(), static_cast<unsigned short>(1000 + i));
            m->SetOccupied(true);
        }
    }
    QString Project() const { return m_Dir.filePath(QStringLiteral("Work.lumivexProject")); }
    QString DataFolder() const { return CProjectFile::DataFolderOf(Project()); }
    QString PainterFolder() const { return DataFolder() + QStringLiteral("/SelectivePainter"); }
    // The project file's series size, as a saved document has it.
    void WriteSeriesSize(int w, int h)
    {
        // The settings object is local: its destructor writes the values to disk, so they are in
        // the file when Load reads it.
        QSettings project(Project(), QSettings::IniFormat);
        project.setValue(QStringLiteral("ExposureSeries/Width"), w);
        project.setValue(QStringLiteral("ExposureSeries/Height"), h);
    }
    void Load()
    {
        CFreshIni project(Project());
        // LoadProject returns true for a complete load, hence the negation. True doesn't mean that
        // masks were loaded: a project with another major version also counts as complete.
        m_bIncomplete = !Window()->LoadProject(*project, DataFolder());
    }
    // The project save with the painter as its one participant.
    CProjectFile::SSave PainterSave() const
    {
        CProjectFile::SSave request;
        request.vecParticipants = {Window()};
        return request;
    }

    QTemporaryDir m_Dir;
    QStringList m_Boxes;
    bool m_bIncomplete = false;
};

TEST_F(SePaWindowProject, ASecondSaveWithFewerMasksLeavesOnlyItsOwnFiles)
{
    for (int compression : {0, 1})
    {
        // Both rounds use the same project path, so the first save of round 1 must also remove the
        // StandardMask07.dat that round 0 left.
        SCOPED_TRACE(compression);
        MP_UI_SetBufferCompressionMode(compression);
        Occupy({0, 1, 5});
        ASSERT_EQ(CProjectFile::Save(Project(), PainterSave()), CProjectFile::ESave::Saved);
        EXPECT_EQ(Entries(PainterFolder()),
                  (QStringList{"SelectivePainter.ini", "StandardMask00.dat", "StandardMask01.dat", "StandardMask05.dat"}));
        Occupy({7});
        ASSERT_EQ(CProjectFile::Save(Project(), PainterSave()), CProjectFile::ESave::Saved);
        EXPECT_EQ(Entries(PainterFolder()), (QStringList{"SelectivePainter.ini", "StandardMask07.dat"}));
        // Nothing set aside or half written is left beside it.
        EXPECT_EQ(Entries(DataFolder()), QStringList{"SelectivePainter"});
        const CFreshIni ini(PainterFolder() + QStringLiteral("/SelectivePainter.ini"));
        EXPECT_EQ(ini->value(QStringLiteral("VersionMajor")).toInt(), 1);
        EXPECT_EQ(ini->value(QStringLiteral("VersionMinor")).toInt(), 3);
        EXPECT_TRUE(m_Boxes.isEmpty());

        // It loads back: the one mask, with its content.
        WriteSeriesSize(kW, kH);
        Load();
        EXPECT_FALSE(m_bIncomplete);
        EXPECT_TRUE(Masks()->AccessMask(D(D::eSTANDARD, 7u))->IsOccupied());
        EXPECT_FALSE(Masks()->AccessMask(D(D::eSTANDARD, 0u))->IsOccupied());
        // The last sample is compared: in a 400 x 300 mask that is index 119999, holding 1000 + 7.
        EXPECT_EQ(Masks()->AccessMask(D(D::eSTANDARD, 7u))->Data()[kW * kH - 1], 1007);
    }
    // The mode is set through a free function and outlives the fixture, so it is put back for the
    // tests that follow.
    MP_UI_SetBufferCompressionMode(0);
}

TEST_F(SePaWindowProject, ASaveOfItsOwnReplacesTheFolderWhole)
{
    QSettings project(Project(), QSettings::IniFormat);
    QDir().mkpath(DataFolder());
    Occupy({2, 3});
    EXPECT_TRUE(Window()->SaveProject(project, DataFolder()));
    Occupy({4});
    EXPECT_TRUE(Window()->SaveProject(project, DataFolder()));
    EXPECT_EQ(Entries(PainterFolder()), (QStringList{"SelectivePainter.ini", "StandardMask04.dat"}));
    EXPECT_EQ(Entries(DataFolder()), QStringList{"SelectivePainter"});

    // A data folder that can't hold a sub-folder: nothing written, nothing told, the save incomplete.
    const QString notAFolder = m_Dir.filePath(QStringLiteral("plain-file"));
    {
        // Leaving the block closes the file, which then exists as a plain file under the path used
        // as data folder.
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(Window()->SaveProject(project, notAFolder));
    EXPECT_TRUE(m_Boxes.isEmpty());
    EXPECT_EQ(Entries(PainterFolder()), (QStringList{"SelectivePainter.ini", "StandardMask04.dat"}));
}

TEST_F(SePaWindowProject, TheMajorVersionDecidesWhetherItLoads)
{
    Occupy({6});
    ASSERT_EQ(CProjectFile::Save(Project(), PainterSave()), CProjectFile::ESave::Saved);
    WriteSeriesSize(kW, kH);
    const QString ini = PainterFolder() + QStringLiteral("/SelectivePainter.ini");
    const struct
    {
        // An invalid QVariant stands for a missing key: the loop below removes the key instead of
        // writing it.
        QVariant major;
        QVariant minor;
        bool bLoads;
    } cases[] = {{1, 3, true}, {1, 0, true}, {1, 99, true}, {1, QVariant(), true},
                 {2, 3, false}, {0, 3, false}, {QVariant(), 3, false}, {QStringLiteral("one"), 3, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.major.toString().toStdString() + "." + c.minor.toString().toStdString());
        {
            // The inner block ends the settings object's life, so the changed version is on disk
            // before Load.
            QSettings s(ini, QSettings::IniFormat);
            for (const auto& [key, value] : {std::pair{QStringLiteral("VersionMajor"), c.major},
                                             std::pair{QStringLiteral("VersionMinor"), c.minor}})
                if (value.isValid())
                    s.setValue(key, value);
                else
                    s.remove(key);
        }
        // The window holds other masks before: a load clears them whatever it finds.
        ASSERT_TRUE(Window()->Init());
        // Init has to come before this, since a refused case leaves no masks created for the next
        // round to fill.
        Occupy({9});
        Load();
        // A refused version is not reported as incomplete and shows no box; only IsCreated tells
        // it from a load that worked.
        EXPECT_FALSE(m_bIncomplete);
        EXPECT_FALSE(Masks()->AccessMask(D(D::eSTANDARD, 9u))->IsOccupied());
        EXPECT_EQ(Masks()->IsCreated(), c.bLoads);
        if (c.bLoads)
        {
            EXPECT_EQ(Masks()->AccessMask(D(D::eSTANDARD, 6u))->Data()[0], 1006);
        }
    }

    // No sub-folder: cleared.
    ASSERT_TRUE(QDir(PainterFolder()).removeRecursively());
    // The last case above was refused, so the masks must be created again before one can be
    // occupied.
    ASSERT_TRUE(Window()->Init());
    Occupy({9});
    Load();
    EXPECT_FALSE(Masks()->IsCreated());
    EXPECT_TRUE(m_Boxes.isEmpty());
}

TEST_F(SePaWindowProject, AStoredSizeBeyondTheProjectsPictureIsRefusedBeforeAnythingIsMade)
{
    Occupy({1});
    ASSERT_EQ(CProjectFile::Save(Project(), PainterSave()), CProjectFile::ESave::Saved);
    const QString ini = PainterFolder() + QStringLiteral("/SelectivePainter.ini");
    // The series size is an upper limit for the stored sizes, not an exact match: masks of 400 x
    // 300 load into a series of 800 x 600 but not into one 399 wide. A null key leaves the ini as
    // saved.
    const struct
    {
        int iSeriesW, iSeriesH;
        const char* pKey;
        QSize stored;
        bool bRefused;
    } cases[] = {{kW, kH, nullptr, QSize(), false},
                 {kW - 1, kH, nullptr, QSize(), true},
                 {kW, kH - 1, nullptr, QSize(), true},
                 {kW, kH, "MaskResolution", QSize(60000, 50000), true},
                 {kW, kH, "CompositeImageResolution", QSize(kW + 1, kH), true},
                 {kW * 2, kH * 2, nullptr, QSize(), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.iSeriesW << " x " << c.iSeriesH << " " << (c.pKey ? c.pKey : ""));
        // The raw bytes are kept so that each case starts from the ini exactly as the save wrote
        // it.
        const QByteArray original = [&] {
            QFile f(ini);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // The temporary settings object is destroyed at the end of this statement, which writes
        // the changed size to the file.
        if (c.pKey)
            QSettings(ini, QSettings::IniFormat).setValue(QLatin1String(c.pKey), c.stored);
        WriteSeriesSize(c.iSeriesW, c.iSeriesH);
        m_Boxes.clear();
        Load();
        EXPECT_EQ(m_bIncomplete, c.bRefused);
        // There is no Init between cases, so the last one, coming after refusals, also shows that
        // a load creates the masks itself.
        EXPECT_EQ(Masks()->IsCreated(), !c.bRefused);
        if (c.bRefused)
        {
            ASSERT_EQ(m_Boxes.size(), 1);
            EXPECT_TRUE(m_Boxes[0].contains(ini)) << m_Boxes[0].toStdString();
        }
        else
            EXPECT_TRUE(m_Boxes.isEmpty()) << m_Boxes.join('\n').toStdString();
        // Truncating drops whatever a changed ini had beyond the original length, and the file is
        // closed at the end of the round, before the next case reads it.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
    }
}
} // namespace window_project_test
