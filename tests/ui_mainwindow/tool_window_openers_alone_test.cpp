// The tool-window openers on plain dialogs and a recording host, without a main window: each menu
// command runs its own window and counts its use, the selective painter wants a post-processed result
// and loads its textures once, the options ask for a new merge only when applied, and the batch
// window's choice reaches the host after the RAW development dialog.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "io/CTextureTable.h"
#include "kit/GUIOpacityWidgets.h"
#include "series/CExposureSeries.h"
#include "services/CDialogAnswerer.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/tools/CToolWindowOpeners.h"
#include "windows/tools/IToolWindowHost.h"

namespace tool_window_openers_alone
{
class CRecordingHost : public IToolWindowHost
{
public:
    void CountToolUsage(const char* key) override { m_calls << QStringLiteral("count:") + QLatin1String(key); }
    void SetUndo() override { m_calls << QStringLiteral("undo"); }
    bool HasPostProcessedResult() const override { return m_bHasResult; }
    void LoadPainterTexture(const STextureEntry& row) override { m_loadedSlots << row.slot; }
    void OptionsApplied() override { m_calls << QStringLiteral("options applied"); }
    void RunRawDevelopment() override { m_calls << QStringLiteral("raw development"); }
    void OpenBatchBracket(QVector<SExposure> bracket) override
    {
        m_calls << QStringLiteral("bracket:%1").arg(bracket.size());
    }

    QStringList m_calls;
    QList<int> m_loadedSlots;
    bool m_bHasResult = false;
};

class ToolWindowOpenersAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CToolWindowOpeners::SetModalRunner([this](QDialog* window) { m_opened << window; });
        m_openers.SetWindows({&m_about, &m_panorama, &m_sequence, &m_benchmark, &m_statistic, &m_shortcut,
                              &m_rawformat});
    }
    void TearDown() override
    {
        CToolWindowOpeners::SetModalRunner(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
    }

    CRecordingHost m_host;
    CToolWindowOpeners m_openers{m_host};
    QDialog m_about, m_panorama, m_benchmark, m_statistic, m_shortcut, m_rawformat;
    GUI::CDialog m_sequence{nullptr};
    QList<QDialog*> m_opened;
};

TEST_F(ToolWindowOpenersAlone, EachCommandRunsItsOwnWindowAndCountsItsUse)
{
    struct SCase
    {
        const char* pName;
        void (CToolWindowOpeners::*pSlot)();
        QDialog* pWindow;
        const char* pCounter; // null: not counted
    };
    const SCase cases[] = {
        {"about", &CToolWindowOpeners::About, &m_about, "m_iAboutOpened"},
        {"panorama", &CToolWindowOpeners::PanoramaView, &m_panorama, "m_iPanoramaViewerOpened"},
        {"sequence", &CToolWindowOpeners::SequencePlayer, &m_sequence, "m_iSequencePlayerOpened"},
        {"benchmark", &CToolWindowOpeners::Benchmark, &m_benchmark, "m_iBenchmarkOpened"},
        {"statistic", &CToolWindowOpeners::Statistic, &m_statistic, nullptr},
        {"shortcut", &CToolWindowOpeners::Shortcut, &m_shortcut, nullptr},
        {"rawformat", &CToolWindowOpeners::Rawformat, &m_rawformat, nullptr},
    };
    // Reached as the menus reach them: a menu entry chosen with the keyboard.
    QMenu menu;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_opened.clear();
        m_host.m_calls.clear();
        menu.clear();
        QAction* entry = menu.addAction(QLatin1String(c.pName));
        QObject::connect(entry, &QAction::triggered, &m_openers, c.pSlot);
        menu.popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
        EXPECT_EQ(m_opened, QList<QDialog*>{c.pWindow});
        EXPECT_EQ(m_host.m_calls,
                  c.pCounter ? QStringList{QStringLiteral("count:") + QLatin1String(c.pCounter)} : QStringList());
    }
}

TEST_F(ToolWindowOpenersAlone, WindowsNotHandedInOpenNothing)
{
    CToolWindowOpeners bare(m_host);
    for (void (CToolWindowOpeners::*slot)() :
         {&CToolWindowOpeners::About, &CToolWindowOpeners::Properties, &CToolWindowOpeners::PresetCombine,
          &CToolWindowOpeners::SelectivePainter, &CToolWindowOpeners::BatchProcessing,
          &CToolWindowOpeners::RawModule})
        (bare.*slot)();
    EXPECT_TRUE(m_opened.isEmpty());
    // The batch without its window is counted, but neither asks for the RAW settings nor opens a thing.
    EXPECT_FALSE(m_host.m_calls.contains(QStringLiteral("raw development")));
    EXPECT_FALSE(m_host.m_calls.join(QLatin1Char(' ')).contains(QStringLiteral("bracket")));
    EXPECT_FALSE(m_host.m_calls.contains(QStringLiteral("options applied")));
}

TEST_F(ToolWindowOpenersAlone, SelectivePainterWantsAResultAndLoadsItsTexturesOnce)
{
    CSelectivePainter painter(nullptr);
    CToolWindowOpeners openers(m_host);
    CToolWindowOpeners::SWindows windows;
    windows.pSelectivePainter = &painter;
    openers.SetWindows(windows);
    QStringList boxes;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            boxes << box->windowTitle();
            return 0;
        });

    // Without a post-processed result a box says so, and the painter stays closed.
    openers.SelectivePainter();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Selective Painter Window")});
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(m_host.m_loadedSlots.isEmpty());

    m_host.m_bHasResult = true;
    QList<int> painterSlots;
    for (const STextureEntry& row : TextureTable::PainterRows())
        painterSlots << row.slot;
    ASSERT_FALSE(painterSlots.isEmpty());
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        openers.SelectivePainter();
        EXPECT_EQ(m_opened.size(), pass + 1);
        EXPECT_EQ(m_opened.last(), &painter);
        // The textures come with the first opening only.
        EXPECT_EQ(m_host.m_loadedSlots, painterSlots);
    }
    EXPECT_EQ(boxes.size(), 1);
}
} // namespace tool_window_openers_alone
