// The recovery project offered at start: asked only without a start message, deleted after "Nein" and
// after it opened, kept when it did not open so that the crashed work is not lost.
#include <QAction>
#include "document/CDocument.h"
#include <QKeyEvent>

#include "mainwindow_support.h"

class RecoveryProject : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        WriteFile(ProjectFile(), "project");
        WriteFile(DataFolder() + QStringLiteral("/buffer0.dat"), "pixels");
    }
    QString ProjectFile() const { return UserFolder() + QStringLiteral("Recover.lumivexProject"); }
    QString DataFolder() const { return UserFolder() + QStringLiteral("Recover.lumivexdata"); }
    bool FilesKept() const
    {
        return QFile::exists(ProjectFile()) && QFile::exists(DataFolder() + "/buffer0.dat");
    }
    bool FilesGone() const { return !QFile::exists(ProjectFile()) && !QDir(DataFolder()).exists(); }
    static void WriteFile(const QString& path, const char* text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The loader's part until documents open: records what it was asked and answers as told.
    void OpenerAnswers(bool opens)
    {
        HDRMainWindow::SetProjectOpener(
            [this, opens](const QString& path)
            {
                m_openedPaths << path;
                return opens;
            });
    }
    QStringList m_openedPaths;
};

TEST_F(RecoveryProject, StartMessageMeansNoQuestionAndFilesKept)
{
    AnswerBoxesWith(QStringLiteral("Nein"));
    // A path the message names but that opens nothing (no image extension): no check pass waits.
    const QString image = m_home.path() + QStringLiteral("/a.txt");
    HDRMainWindow* w = Build(image);
    EXPECT_TRUE(m_boxTexts.isEmpty());
    EXPECT_TRUE(FilesKept());
    EXPECT_EQ(w->m_listInterpretedMessages, QStringList{image});
}

TEST_F(RecoveryProject, NoDeletesProjectAndDataFolder)
{
    AnswerBoxesWith(QStringLiteral("Nein"));
    OpenerAnswers(true);
    HDRMainWindow* w = Build();
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(m_boxTexts.first(),
              QStringLiteral(
                  "Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?"));
    EXPECT_TRUE(FilesGone());
    EXPECT_TRUE(m_openedPaths.isEmpty());
    // The empty start message is interpreted all the same.
    EXPECT_EQ(w->m_listInterpretedMessages, QStringList{QString()});
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
}

TEST_F(RecoveryProject, YesOpensAsUntitledWithSavingEnabledAndFilesGone)
{
    AnswerBoxesWith(QStringLiteral("Ja"));
    OpenerAnswers(true);
    HDRMainWindow* w = Build();
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(m_openedPaths, QStringList{ProjectFile()});
    EXPECT_TRUE(FilesGone());
    EXPECT_TRUE(w->Document()->ProjectPath().isEmpty());
    EXPECT_TRUE(w->saveProjectAct->isEnabled());
    EXPECT_GE(w->m_iTitleUpdates, 2);
}

TEST_F(RecoveryProject, YesWithProjectThatDoesNotOpenKeepsTheOnlyCopy)
{
    AnswerBoxesWith(QStringLiteral("Ja"));
    OpenerAnswers(false);
    HDRMainWindow* w = Build();
    EXPECT_EQ(m_openedPaths, QStringList{ProjectFile()});
    EXPECT_TRUE(FilesKept());
    EXPECT_FALSE(w->saveProjectAct->isEnabled());
    EXPECT_TRUE(m_constructionLines.contains(QStringLiteral("Recovery project kept: ") + ProjectFile()));

    // The next start asks again.
    m_window.reset();
    m_boxTexts.clear();
    AnswerBoxesWith(QStringLiteral("Nein"));
    Build();
    EXPECT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(FilesGone());
}

TEST_F(RecoveryProject, EscapeCountsAsNo)
{
    CDialogAnswerer::SetBoxAnswerer(
        [this](QMessageBox* box)
        {
            m_boxTexts << box->text();
            // Return answers yes here (yes is the default button); Escape is the no button.
            EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Ja"));
            box->show();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &escape);
            return 0;
        });
    OpenerAnswers(true);
    Build();
    EXPECT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_openedPaths.isEmpty());
    EXPECT_TRUE(FilesGone());
}
