#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "project/CProjectFile.h"
#include "project/CProjectParticipants.h"

namespace
{
// Writes and reads one key of its own and notes its turn; a participant told to fail reports it.
class CParticipant : public IProject
{
public:
    CParticipant(int id, std::vector<int>* order) : m_id(id), m_pOrder(order) {}
    bool SaveProject(QSettings& settings, const QString&) const override
    {
        m_pOrder->push_back(m_id);
        settings.setValue(QStringLiteral("P%1/Value").arg(m_id), m_id * 10);
        return !bFail;
    }
    bool LoadProject(QSettings& settings, const QString&) override
    {
        m_pOrder->push_back(m_id);
        loadingSeen = s_bLoading;
        iLoaded = settings.value(QStringLiteral("P%1/Value").arg(m_id), -1).toInt();
        return !bFail;
    }
    int m_id;
    std::vector<int>* m_pOrder;
    bool bFail = false;
    bool loadingSeen = false;
    int iLoaded = -1;
};

class ProjectParticipants : public ::testing::Test
{
protected:
    QVector<IProject*> Make(int count)
    {
        QVector<IProject*> list;
        for (int i = 0; i < count; ++i)
        {
            m_parts.emplace_back(new CParticipant(i, &m_order));
            list.append(m_parts.back().get());
        }
        return list;
    }
    CParticipant* Part(int i) { return m_parts[static_cast<size_t>(i)].get(); }
    QTemporaryDir m_dir;
    std::vector<int> m_order;
    std::vector<std::unique_ptr<CParticipant>> m_parts;
};
} // namespace

// More participants than the former eight slots: every one is registered once, in the order of
// registration, and an unregistered one leaves its place without disturbing the others.
TEST_F(ProjectParticipants, RegistrationKeepsOrderWithoutLimit)
{
    const QVector<IProject*> parts = Make(12);
    CProjectParticipants list;
    for (int i = 11; i >= 0; --i)
        list.Register(parts[i]);
    list.Register(parts[5]); // again: stays at its first place
    ASSERT_EQ(list.List().size(), 12);
    list.Unregister(parts[3]);
    EXPECT_FALSE(list.Contains(parts[3]));

    QSettings settings(m_dir.filePath("p.ini"), QSettings::IniFormat);
    EXPECT_TRUE(CProjectParticipants::Save(list.List(), settings, m_dir.path()));
    const std::vector<int> expected{11, 10, 9, 8, 7, 6, 5, 4, 2, 1, 0};
    EXPECT_EQ(m_order, expected);
    m_order.clear();
    EXPECT_FALSE(IProject::s_bLoading);
    EXPECT_TRUE(CProjectParticipants::Load(list.List(), settings, m_dir.path()));
    EXPECT_EQ(m_order, expected);
    EXPECT_FALSE(IProject::s_bLoading);
    for (int i : expected)
    {
        EXPECT_TRUE(Part(i)->loadingSeen);
        EXPECT_EQ(Part(i)->iLoaded, i * 10);
    }
    EXPECT_EQ(Part(3)->iLoaded, -1) << "an unregistered participant is not loaded";
}

// A participant that fails makes the save return false; the others still ran. Through the project
// file the earlier project stays as it was.
TEST_F(ProjectParticipants, FailingParticipantFailsTheSaveAndKeepsTheOldProject)
{
    const QVector<IProject*> parts = Make(10);
    const QString path = m_dir.filePath("work.lumivexProject");
    CProjectFile::SSave request;
    request.vecParticipants = parts;
    ASSERT_EQ(CProjectFile::Save(path, request), CProjectFile::ESave::Saved);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    EXPECT_TRUE(before.contains("P9"));

    struct SCase
    {
        int iFailing;
    };
    for (const SCase c : {SCase{0}, SCase{4}, SCase{9}})
    {
        SCOPED_TRACE(c.iFailing);
        Part(c.iFailing)->bFail = true;
        Part(c.iFailing)->m_id = 100 + c.iFailing; // a different key: a written file would show it
        m_order.clear();
        EXPECT_EQ(CProjectFile::Save(path, request), CProjectFile::ESave::Incomplete);
        EXPECT_EQ(m_order.size(), 10u) << "every participant is saved";
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        Part(c.iFailing)->bFail = false;
        Part(c.iFailing)->m_id = c.iFailing;
    }

    QSettings settings(m_dir.filePath("q.ini"), QSettings::IniFormat);
    Part(2)->bFail = true;
    EXPECT_FALSE(CProjectParticipants::Load(parts, settings, m_dir.path()));
    EXPECT_FALSE(IProject::s_bLoading);
}
