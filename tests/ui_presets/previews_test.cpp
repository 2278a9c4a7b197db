// The preview schedule: the selected tile and the main view at once, the others two per tick with
// the active category first; the stop protocol and the pause while the engine is busy.
#include "presets_fixture.h"

#include <QScrollBar>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "runtime/MP_enginelock.h"

namespace
{
// Steps the schedule by hand and compares two things per tile: the mark that it has been drawn,
// and the picture itself. They can differ, because clearing the gallery removes pictures but
// leaves the marks.
class Previews : public PresetsFixture
{
protected:
    // Calls the timer's step by name. The direct connection runs it before invokeMethod returns,
    // so results can be checked on the next line; the assertion fails if no such method can be
    // invoked.
    void Tick() { ASSERT_TRUE(QMetaObject::invokeMethod(m_dock, "createOnePreview", Qt::DirectConnection)); }
    QList<int> Drawn() const
    {
        QList<int> result;
        for (int i = 0; i < m_dock->m_vPresetGroupBoxes.size(); ++i)
            if (Tile(i)->m_bPreviewCalculated)
                result << i;
        return result;
    }
    QList<int> WithPicture() const
    {
        QList<int> result;
        for (int i = 0; i < m_dock->m_vPresetGroupBoxes.size(); ++i)
            if (!Tile(i)->m_LabelPixmap.isNull())
                result << i;
        return result;
    }
};

TEST_F(Previews, ActiveCategoryFirstThenAnyTileTwoPerTick)
{
    QStringList categories(60, QStringLiteral("natural"));
    for (int i : {10, 20, 30, 40, 50})
        categories[i] = QStringLiteral("landscape");
    Factories(categories);
    Build();
    Show();
    SetSeries(true);
    ClickFilter(4);
    ASSERT_EQ(Highlighted(), QList<int>{10});
    // The filter click has already caused renders; they are dropped so that the list starts with
    // those of CreateAllPreviews.
    m_host->m_renders.clear();

    m_dock->CreateAllPreviews(true);
    EXPECT_TRUE(m_dock->m_PreviewTimer.isActive());
    EXPECT_EQ(m_dock->m_PreviewTimer.interval(), 20);
    // Two renders happen before any tick: the picture of the highlighted tile, then the main view.
    ASSERT_EQ(m_host->m_renders.size(), 2);
    EXPECT_EQ(m_host->m_renders[0].pTile, Tile(10));
    EXPECT_EQ(m_host->m_renders[0].iMode, 1);
    EXPECT_EQ(m_host->m_renders[1].iMode, 2);
    EXPECT_EQ(Drawn(), QList<int>{10});

    // A tick takes one tile of the active category and one from the whole gallery, lowest index
    // first: 20 and 0, then 30 and 1, 40 and 2, 50 and 3. On the fifth tick the category is used
    // up, and just tile 4 is added.
    const QList<QList<int>> expected = {{0, 10, 20},
                                        {0, 1, 10, 20, 30},
                                        {0, 1, 2, 10, 20, 30, 40},
                                        {0, 1, 2, 3, 10, 20, 30, 40, 50},
                                        {0, 1, 2, 3, 4, 10, 20, 30, 40, 50}};
    for (const QList<int>& after : expected)
    {
        Tick();
        EXPECT_EQ(Drawn(), after);
    }
    EXPECT_EQ(WithPicture(), Drawn()) << "each marked tile got its picture";
}

TEST_F(Previews, AllCategoriesTakeTheFirstTwoUnmarkedAndHiddenTilesToo)
{
    Factories({QStringLiteral("natural"), QStringLiteral("natural"), QStringLiteral("natural"),
               QStringLiteral("surreal"), QStringLiteral("natural"), QStringLiteral("natural")});
    // Names the effect that the fixture's catalogue lacks. The preset still gets a tile, and the
    // third tick below has to mark it like the others.
    Factory(QStringLiteral("zz"), QStringLiteral("Broken"), QStringLiteral("natural"), 9, {QStringLiteral("NoSuchEffect")});
    Build();
    Show();
    SetSeries(true);
    ClickLabel(Tile(3));
    m_dock->CreateAllPreviews(true);
    EXPECT_EQ(Drawn(), QList<int>{3});
    // With all categories shown, both places of a tick go to the lowest unmarked tiles: 0 and 1,
    // then 2 and 4, as 3 was drawn at the start, then 5 and 6.
    Tick();
    EXPECT_EQ(Drawn(), (QList<int>{0, 1, 3}));
    Tick();
    EXPECT_EQ(Drawn(), (QList<int>{0, 1, 2, 3, 4}));
    Tick();
    EXPECT_EQ(Drawn(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // All marked: a tick draws nothing and the timer keeps running.
    m_host->m_renders.clear();
    Tick();
    EXPECT_TRUE(m_host->m_renders.isEmpty());
    EXPECT_TRUE(m_dock->m_PreviewTimer.isActive());
}

TEST_F(Previews, WithoutHighlightTheFirstVisibleTileIsDrawnFirstAndApplied)
{
    Factories({QStringLiteral("natural"), QStringLiteral("natural"), QStringLiteral("surreal"),
               QStringLiteral("surreal")});
    Build();
    Show();
    ClickFilter(3);
    // The click highlighted tile 2 and applied it. Both traces are removed, so CreateAllPreviews
    // has neither a highlight nor a calculated mark to go by and falls back to the first visible
    // tile.
    m_dock->resetLabelHighlights();
    m_dock->resetCalculatedStates();
    m_host->m_renders.clear();
    m_dock->CreateAllPreviews(true);
    EXPECT_EQ(Highlighted(), QList<int>{2});
    ASSERT_EQ(m_host->m_renders.size(), 2);
    EXPECT_EQ(m_host->m_renders[0].pTile, Tile(2));
    EXPECT_EQ(m_host->m_renders[0].iMode, 1);
    EXPECT_EQ(m_host->m_renders[1].pTile, Tile(2));
    EXPECT_EQ(m_host->m_renders[1].iMode, 2);

    // A calculated tile is highlighted again, whatever the filter shows.
    m_dock->resetLabelHighlights();
    // Tile 1 is natural while the filter shows surreal, so the mark has to win over visibility.
    Tile(1)->m_bCalculated = true;
    m_host->m_renders.clear();
    m_dock->CreateAllPreviews(true);
    EXPECT_EQ(Highlighted(), QList<int>{1});
    EXPECT_EQ(m_host->m_renders[0].pTile, Tile(1));

    // No highlight and nothing visible: tile 0.
    for (_QPushButton* button : m_dock->m_vFilterButtons)
        button->setChecked(false);
    // setChecked alone doesn't count as a click, so the visible states are worked out again from
    // the now unchecked buttons.
    m_dock->setAllVisibleStates();
    m_dock->resetLabelHighlights();
    m_dock->resetCalculatedStates();
    m_host->m_renders.clear();
    m_dock->CreateAllPreviews(true);
    // The last fallback draws tile 0 but doesn't highlight it, unlike the two cases before.
    EXPECT_TRUE(Highlighted().isEmpty());
    EXPECT_EQ(m_host->m_renders[0].pTile, Tile(0));
}

// A render that lets events through while it runs (the main picture's progress window), or one on
// another thread (a batch run), holds the engine: a tick then draws nothing, and the next free tick
// carries on where the schedule stood.
TEST_F(Previews, TicksWhileTheEngineIsBusyDrawNothing)
{
    Factories(QStringList(4, QStringLiteral("natural")));
    Build();
    Show();
    SetSeries(true);
    m_dock->CreateAllPreviews(true);
    const QList<int> before = Drawn();
    {
        // A tick that comes from inside a render runs on the very thread that holds the engine, so
        // a hold by the own thread has to stop it too.
        MP::EngineLock here;
        Tick();
        EXPECT_EQ(Drawn(), before) << "held on this thread";
    }
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, done = false;
        std::thread other(
            [&]
            {
                // Taken before held is set, so the main thread goes on to its tick only when the
                // engine is really occupied.
                MP::EngineLock there;
                std::unique_lock<std::mutex> lock(mutex);
                held = true;
                changed.notify_all();
                // Waiting gives up the mutex but not the engine lock, which stays held until done
                // is set. The condition also covers spurious wake-ups.
                changed.wait(lock, [&] { return done; });
            });
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Checking held makes the order of the threads irrelevant: if the other one has
            // notified already, the wait returns at once.
            changed.wait(lock, [&] { return held; });
        }
        Tick();
        EXPECT_EQ(Drawn(), before) << "held by another thread";
        {
            std::lock_guard<std::mutex> guard(mutex);
            done = true;
        }
        changed.notify_all();
        // After the join the engine is free again and the locals captured by reference are no
        // longer in use.
        other.join();
    }
    Tick();
    // The refused ticks used up no turn: the first free one draws its usual two tiles.
    EXPECT_EQ(Drawn().size(), before.size() + 2);
    EXPECT_EQ(WithPicture(), Drawn());
    m_dock->m_PreviewTimer.stop();
}

TEST_F(Previews, ClearedPicturesStayBlankUntilTheNextRestart)
{
    Factories(QStringList(4, QStringLiteral("natural")));
    Build();
    Show();
    SetSeries(true);
    m_dock->CreateAllPreviews(true);
    // The start draws one tile, the first tick two and the second the last one, which makes four
    // pictures.
    Tick();
    Tick();
    ASSERT_EQ(WithPicture().size(), 4);
    QTest::qWait(20);
    // Leaves a picture of the gallery in the temporary folder to look at; no check depends on it.
    m_dock->grab().save(QDir::tempPath() + QStringLiteral("/halvero_gallery_pictures.png"));
    m_dock->ClearAllPreviews();
    EXPECT_FALSE(m_dock->m_PreviewTimer.isActive());
    EXPECT_TRUE(WithPicture().isEmpty());
    // Ticks look for unmarked tiles, and clearing kept the marks, so these two find nothing to
    // draw.
    Tick();
    Tick();
    EXPECT_TRUE(WithPicture().isEmpty());
    EXPECT_EQ(Drawn().size(), 4) << "the marks stay";
    // A restart drops the marks, which is why the same two ticks bring back all four pictures.
    m_dock->CreateAllPreviews(true);
    Tick();
    Tick();
    EXPECT_EQ(WithPicture().size(), 4);
}

TEST_F(Previews, HiddenGalleryOrNoSeriesDrawsNothing)
{
    Factories(QStringList(3, QStringLiteral("natural")));
    Build();
    SetSeries(true);
    m_dock->CreateAllPreviews(true);
    // Taken after the start, which may draw a tile itself; the checks concern what the ticks add.
    const QList<int> drawn = Drawn();
    Tick(); // not shown
    EXPECT_EQ(Drawn(), drawn);
    // The series goes before the gallery shows: showing runs the event loop, where the running
    // preview timer fires too once showing takes longer than its interval (on a loaded machine).
    SetSeries(false);
    Show();
    Tick();
    EXPECT_EQ(Drawn(), drawn);
    // A skipped tick must leave the counter at 0, because StopAllPreviews waits as long as it
    // shows a step in progress.
    EXPECT_EQ(m_dock->m_iPreviewsInProgress, 0);
}

TEST_F(Previews, StoredScrollPositionsAreAppliedOnce)
{
    Factories(QStringList(12, QStringLiteral("natural")));
    Build();
    Show();
    QTemporaryDir project;
    QSettings keys(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
    keys.setValue(QStringLiteral("PresetsDock/ScrollVerPos"), 400);
    keys.setValue(QStringLiteral("PresetsDock/ScrollHorPos"), 0);
    // Selects the filter for all categories, so that the twelve tiles are visible and make the
    // content tall enough to scroll.
    keys.setValue(QStringLiteral("Filter/Button0"), true);
    m_dock->LoadProject(keys, project.path());
    EXPECT_EQ(m_dock->m_iScrollVerPos, 400);
    QApplication::processEvents();
    QScrollBar* bar = m_dock->m_pScrollArea->verticalScrollBar();
    // A scroll bar limits values to its range, so a shorter gallery could never reach 400 and the
    // check below would prove nothing.
    ASSERT_GT(bar->maximum(), 400);
    m_dock->CreateAllPreviews(true);
    EXPECT_EQ(bar->value(), 400);
    // -1 marks the stored position as used up. The second CreateAllPreviews therefore leaves the
    // bar at 0, where it was moved in between.
    EXPECT_EQ(m_dock->m_iScrollVerPos, -1);
    EXPECT_EQ(m_dock->m_iScrollHorPos, -1);
    bar->setValue(0);
    m_dock->CreateAllPreviews(true);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(Previews, StopWaitsForARunningStepAtMostTwoSeconds)
{
    Factories({QStringLiteral("natural")});
    Build();
    double now = 0.0;
    int reads = 0;
    // A clock that advances 100 ms per reading, so the test doesn't really wait. The start reads
    // 100; the 21st reading gives 2100, which is 2000 ms later and ends the wait.
    GUI::CKitClock::SetSource(
        [&]
        {
            ++reads;
            return now += 100.0;
        });
    // Started directly, without CreateAllPreviews, so that there is a running timer to stop but no
    // drawing.
    m_dock->m_PreviewTimer.start(20);
    m_dock->m_iPreviewsInProgress = 1; // a step that never ends
    m_dock->StopAllPreviews();
    m_dock->m_iPreviewsInProgress = 0;
    EXPECT_FALSE(m_dock->m_PreviewTimer.isActive());
    EXPECT_EQ(reads, 21) << "start, then 100 ms a look up to 2000 ms";
    reads = 0;
    // With no step in progress the start time is still read, but no waiting follows, hence a
    // single reading.
    m_dock->StopAllPreviews();
    EXPECT_EQ(reads, 1);
}
} // namespace
