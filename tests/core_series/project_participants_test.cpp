#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "project/IProject.h"

namespace
{
std::vector<int>* g_order = nullptr;

class CParticipant : public IProject
{
public:
    explicit CParticipant(int id) : m_id(id) {}
    void SaveProject(QSettings&, const QString&) const override
    {
        savingSeen = s_bSaving;
        if (g_order)
            g_order->push_back(m_id);
    }
    void LoadProject(QSettings&, const QString&) override
    {
        loadingSeen = s_bLoading;
        if (g_order)
            g_order->push_back(m_id);
    }
    int m_id;
    mutable bool savingSeen = false;
    bool loadingSeen = false;
};

int SlotOf(const IProject* p)
{
    for (int i = 0; i < IProject::kSlots; ++i)
    {
        if (IProject::s_ppPtr[i] == p)
            return i;
    }
    return -1;
}

class ProjectParticipants : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (IProject* p : IProject::s_ppPtr)
            ASSERT_EQ(p, nullptr) << "a participant of another test is still registered";
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(ProjectParticipants, NoParticipantsSaveAndLoadNothing)
{
    QSettings settings(dir.filePath("p.ini"), QSettings::IniFormat);
    IProject::Save(settings, dir.path());
    IProject::Load(settings, dir.path());
    EXPECT_FALSE(IProject::s_bLoading);
    EXPECT_FALSE(IProject::s_bSaving);
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

TEST_F(ProjectParticipants, EightSlotsNinthLeftOutFreedSlotReused)
{
    std::vector<std::unique_ptr<CParticipant>> parts;
    for (int i = 0; i < 8; ++i)
    {
        parts.emplace_back(new CParticipant(i));
        EXPECT_EQ(SlotOf(parts.back().get()), i);
    }
    IProject* before[IProject::kSlots];
    std::copy(IProject::s_ppPtr, IProject::s_ppPtr + IProject::kSlots, before);
    {
        CParticipant ninth(8);
        EXPECT_EQ(SlotOf(&ninth), -1);
        EXPECT_TRUE(std::equal(before, before + IProject::kSlots, IProject::s_ppPtr));
    }
    EXPECT_TRUE(std::equal(before, before + IProject::kSlots, IProject::s_ppPtr));

    parts[2].reset();
    parts[2].reset(new CParticipant(20));
    EXPECT_EQ(SlotOf(parts[2].get()), 2);

    std::vector<int> order;
    g_order = &order;
    QSettings settings(dir.filePath("p.ini"), QSettings::IniFormat);
    IProject::Save(settings, dir.path());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 20, 3, 4, 5, 6, 7}));
    order.clear();
    IProject::Load(settings, dir.path());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 20, 3, 4, 5, 6, 7}));
    g_order = nullptr;
}

TEST_F(ProjectParticipants, LoadingAndSavingFlagsOnlyInside)
{
    CParticipant p(0);
    QSettings settings(dir.filePath("p.ini"), QSettings::IniFormat);
    EXPECT_FALSE(IProject::s_bLoading);
    IProject::Load(settings, dir.path());
    EXPECT_TRUE(p.loadingSeen);
    EXPECT_FALSE(p.savingSeen);
    EXPECT_FALSE(IProject::s_bLoading);
    IProject::Save(settings, dir.path());
    EXPECT_TRUE(p.savingSeen);
    EXPECT_FALSE(IProject::s_bSaving);
}
