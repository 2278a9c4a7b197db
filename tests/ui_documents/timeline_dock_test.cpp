// The undo timeline dock on its own, with a host that keeps its point folders in a temporary folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "services/CDialogAnswerer.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/HDRTimelineDockWidget.h"
#include "docks/ITimelineDockHost.h"
#include "kit/dialogs/HDRMessageBox.h"

namespace timeline_dock_test
{
class CHost : public ITimelineDockHost
{
public:
    explicit CHost(const QString& folder) : m_folder(folder) {}
    QString UndoPointFolder(int n) const override { return m_folder + QStringLiteral("/temp%1").arg(n); }
    bool RemoveFolder(const QString& path) override { return m_bRemoves && QDir(path).removeRecursively(); }
    int UndoLevel() const override { return m_iLevel; }
    void SetUndoLevel(int level) override { m_iLevel = level < 0 ? -1 : level; }
    int ChangeCount() const override { return m_iChanges; }
    void SaveUndoPoint() override { m_calls << QStringLiteral("save"); }
    void RestoreUndoPoint(int n) override { m_calls << QStringLiteral("restore %1").arg(n); }
    bool SafetyQuestions() const override { return m_bSafety; }

    QString m_folder;
    int m_iLevel = -1;
    int m_iChanges = 0;
    bool m_bSafety = true;
    bool m_bRemoves = true;
    QStringList m_calls;
};

class Timeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The program's icon theme, as the main window installs it.
        if (!QIcon::themeSearchPaths().contains(QStringLiteral(":/icons")))
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
        QIcon::setThemeName(QStringLiteral("silk"));
        HDRTimelineDockWidget::SetDiskQuery([this](const char*, double* total, double* free) {
            *total = 500.0;
            *free = m_free;
        });
        dock.SetHost(&host);
    }
    void TearDown() override
    {
        HDRTimelineDockWidget::SetDiskQuery(nullptr);
        HDRTimelineDockWidget::SetFolderRenamer(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
    }
    // Point n: its folder with a marker file of the given size and its entry.
    void AddPoint(int n, qint64 bytes = 10)
    {
        QDir().mkpath(host.UndoPointFolder(n));
        QFile f(host.UndoPointFolder(n) + QStringLiteral("/marker"));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::number(n));
        f.resize(bytes);
        std::vector<unsigned short> rgb(160 * 120 * 3, static_cast<unsigned short>(8000 * (n + 1)));
        dock.AddItem(rgb.data(), 160, 120, n, QStringLiteral("Point %1").arg(n), true);
        host.m_iLevel = n;
    }
    QString Marker(int n) const
    {
        QFile f(host.UndoPointFolder(n) + QStringLiteral("/marker"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(8)).remove(QChar(0)) : QString();
    }
    QStringList Titles() const
    {
        QStringList t;
        for (QGroupBox* g : dock.m_vGroupBoxes)
            t << g->title();
        return t;
    }

    QTemporaryDir m_dir;
    double m_free = 120.35;
    CHost host{m_dir.path()};
    HDRTimelineDockWidget dock{QStringLiteral("Timeline Window"), nullptr};
};
} // namespace timeline_dock_test

using namespace timeline_dock_test;

TEST_F(Timeline, TitlesCountEntriesAndSpace)
{
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Timeline Window"));
    AddPoint(0);
    // No catalogue is installed here: the count shows with the plural's source text, which the
    // catalogues word per language (ui_translations checks their forms).
    EXPECT_TRUE(dock.windowTitle().startsWith(QStringLiteral("Timeline Window - 1 Undo-Eintrag(e)")))
        << dock.windowTitle().toStdString();
    // Three points using 0.52 GB between them (sparse files).
    AddPoint(1);
    const qint64 total = qint64(0.52 * 1073741824.0) + 1;
    AddPoint(2, total - 20);
    EXPECT_EQ(dock.windowTitle().toStdString(), "Timeline Window - 3 Undo-Eintrag(e) - 0.52 GB (120.35 GB verfügbar)");
    EXPECT_FALSE(dock.m_vLoadButtons[0]->icon().isNull());
    EXPECT_FALSE(dock.m_vDeleteButtons[0]->icon().isNull());
    // The newest entry is the selected one.
    EXPECT_TRUE(dock.m_vLabels[2]->m_bChecked);
    EXPECT_FALSE(dock.m_vLabels[0]->m_bChecked);
    // Clicking a thumbnail changes nothing.
    QTest::mouseClick(dock.m_vLabels[0], Qt::LeftButton);
    EXPECT_FALSE(dock.m_vLabels[0]->m_bChecked);

    dock.resize(900, 193);
    dock.show();
    QApplication::processEvents();
    const QString picture = QDir::currentPath() + QStringLiteral("/ui_documents_timeline.png");
    EXPECT_TRUE(dock.grab().save(picture));
    dock.hide();
}

TEST_F(Timeline, DeletingRenumbersFoldersEntriesAndToolTips)
{
    for (int n = 0; n < 4; ++n)
        AddPoint(n);
    QWidget owner;
    dock.setParent(&owner);
    CDialogAnswerer::SetBoxAnswerer([](QMessageBox* box) {
        auto* question = static_cast<HDRMessageBox*>(box);
        // "Nein" is the default answer: taken first, then "Ja".
        EXPECT_EQ(box->defaultButton(), question->m_pNoButton);
        static int asked = 0;
        (asked++ == 0 ? question->m_pNoButton : question->m_pYesButton)->click();
        return 0;
    });
    QTest::mouseClick(dock.m_vDeleteButtons[1], Qt::LeftButton);
    EXPECT_EQ(dock.m_vLabels.size(), 4) << "Nein keeps the point";
    QTest::mouseClick(dock.m_vDeleteButtons[1], Qt::LeftButton);
    dock.setParent(nullptr);
    ASSERT_EQ(dock.m_vLabels.size(), 3);
    EXPECT_EQ(Titles(), (QStringList{"Point 0", "Point 2", "Point 3"}));
    EXPECT_EQ(Marker(0), QStringLiteral("0"));
    EXPECT_EQ(Marker(1), QStringLiteral("2"));
    EXPECT_EQ(Marker(2), QStringLiteral("3"));
    EXPECT_FALSE(QFileInfo(host.UndoPointFolder(3)).exists());
    EXPECT_EQ(host.m_iLevel, 2);
    EXPECT_EQ(dock.m_iLastIndex, 2);
    EXPECT_TRUE(dock.m_vToolTips[1].contains(host.UndoPointFolder(1) + QStringLiteral("/undo.jpg")));
    EXPECT_TRUE(dock.m_vToolTips[2].contains(host.UndoPointFolder(2) + QStringLiteral("/undo.jpg")));

    // A rename that fails: the timeline is rebuilt from the folders on disk, which are temp0 and temp1
    // (the former temp2) before the gap that temp3 left.
    host.m_bSafety = false;
    AddPoint(3);
    int renames = 0;
    HDRTimelineDockWidget::SetFolderRenamer([&renames](const QString& from, const QString& to) {
        return ++renames == 1 && QDir().rename(from, to);
    });
    dock.DeleteItem(1);
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(dock.m_vLabels.size(), 2);
    EXPECT_EQ(dock.m_iLastIndex, 1);
    EXPECT_EQ(host.m_iLevel, 1);
    EXPECT_EQ(Marker(1), QStringLiteral("3"));
    HDRTimelineDockWidget::SetFolderRenamer(nullptr);
}

TEST_F(Timeline, LoadSetsAPointFirstOnlyAfterChangesAndResetKeepsWhileLoading)
{
    AddPoint(0);
    AddPoint(1);
    host.m_iChanges = 3;
    QTest::mouseClick(dock.m_vLoadButtons[0], Qt::LeftButton);
    EXPECT_EQ(host.m_calls, QStringList{"restore 0"});
    EXPECT_TRUE(dock.m_vLabels[0]->m_bChecked);
    EXPECT_FALSE(dock.m_vLabels[1]->m_bChecked);
    host.m_calls.clear();
    host.m_iChanges = 4;
    QTest::mouseClick(dock.m_vLoadButtons[1], Qt::LeftButton);
    EXPECT_EQ(host.m_calls, (QStringList{"save", "restore 1"}));
    // The opening's reset keeps the entries and clears the flag; the next one empties the dock.
    EXPECT_TRUE(dock.m_bLoadingUndo);
    dock.Reset();
    EXPECT_EQ(dock.m_vLabels.size(), 2);
    EXPECT_FALSE(dock.m_bLoadingUndo);
    dock.Reset();
    EXPECT_TRUE(dock.m_vLabels.isEmpty());
    EXPECT_EQ(dock.m_iLastIndex, -1);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Timeline Window"));
}

TEST(TimelineRule, DeletionAmounts)
{
    struct
    {
        int last, max;
        double minFree, used, free;
        int amount;
    } cases[] = {
        {6, 5, 4.0, 1.0, 100.0, 2},  // two points beyond the maximum
        {3, 10, 4.0, 2.0, 3.2, 1},   // the shortage is 1.6 average points
        {3, 10, 4.0, 2.0, 3.9, 0},   // a shortage below one point
        {0, 0, 4.0, 2.0, 1.0, -1},   // one point is never deleted
        {-1, 0, 4.0, 2.0, 1.0, -1},  // none
        {3, 10, 4.0, 2.0, 100.0, -1}, // within both limits
        {6, 5, 4.0, 0.0, 100.0, -1}, // nothing used
        {6, 5, 4.0, 1.0, -1.0, -1},  // the disk query failed
    };
    for (const auto& c : cases)
        EXPECT_EQ(HDRTimelineDockWidget::AutoDeleteAmount(c.last, c.max, c.minFree, c.used, c.free), c.amount)
            << c.last << " " << c.max << " " << c.free;
}

// The deletion loop: the oldest points go until the limits hold, the last one never.
TEST_F(Timeline, AutoDeleteKeepsTheLastPoint)
{
    for (int n = 0; n < 4; ++n)
        AddPoint(n);
    dock.AutoDeleteCheck(2, 1.0, dock.GetAutoDeleteAmount(2, 1.0));
    EXPECT_EQ(dock.m_vLabels.size(), 2);
    EXPECT_EQ(Marker(0), QStringLiteral("2"));
    m_free = 0.5; // short of space: everything but the last point goes
    dock.AutoDeleteCheck(100, 1.0, 5);
    EXPECT_EQ(dock.m_vLabels.size(), 1);
    EXPECT_EQ(Marker(0), QStringLiteral("3"));
    EXPECT_EQ(host.m_iLevel, 0);
}
