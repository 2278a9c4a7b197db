// The progress and message service: a scoped object that long operations create on the GUI thread;
// any thread reports through its static calls, which reach the window on the GUI thread by queued
// signals. The thread only times the window's appearance and the final wait for the user.
#pragma once

#include <QMutex>
#include <QMetaType>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <QWidget>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class QLabel;
class QProgressBar;
class QTextEdit;

typedef float f32;

// One progress message. Level 0 information, 1 notice, 2 error; a negative progress means none.
struct SMessage
{
    quint32 uiCategory = 0;
    QString sText;
    quint32 uiLevel = 0;
    float fProgress = -1.0f;
};
Q_DECLARE_METATYPE(SMessage)

class HDRProgressWindow : public QWidget
{
    Q_OBJECT

public:
    HDRProgressWindow();
    ~HDRProgressWindow() override;

    void SetWindowTitle(const QString& title);
    // Shows the stop button; the caller connects its clicked() to its own cancel handling.
    QPushButton* EnableCancelButton(bool showLog);
    void EnableContinueButton();
    void MoveToScreenPosition();

    QTextEdit* m_pTextEdit = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QLabel* m_pWaitLabel = nullptr;
    QPushButton* m_pContinueButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    quint32 m_uiMaxLevel = 0;
    QString m_sWindowTitle;

    // The first place any progress window appeared, and where the user last moved one to; kept for
    // the run of the program only.
    static QRect ProgressInitialPosition;
    static QRect ProgressScreenPosition;

public slots:
    void receiveMessage(SMessage sMessage, f32 fOverallProgress);
    void updateWindowTitle(QString WindowTitle);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};

class HDRProgressThread : public QThread
{
    Q_OBJECT

public:
    struct SCategory
    {
        quint32 uiCategory = 0;
        float fProgress = 0.0f;
    };

    HDRProgressThread(quint32 categoryCount, quint32 showDelayMs);
    ~HDRProgressThread() override;

    // Ends the service; after an error it waits for the user's continue click.
    void Quit();
    static void ForcedQuit();

    static void OpenCategory(quint32 id, bool close);
    static void AddMessage(const SMessage& message);
    static void AddMessage(quint32 id, const QString& text, quint32 level, float progress);
    static void AddMessage(quint32 id, float progress);
    static void AddMessage(quint32 id, const QString& text, quint32 level);
    static void SetTitle(const QString& suffix);

    // The running service, or null.
    static HDRProgressThread* Instance();

    // Tests: told the category count and show delay of every service started while set.
    static std::function<void(quint32 categoryCount, quint32 showDelayMs)> sm_startedForTesting;
    // Tests: told every category opened and every title set while a service runs.
    static std::function<void(quint32 category)> sm_categoryOpenedForTesting;
    static std::function<void(const QString& title)> sm_titleForTesting;

    HDRProgressWindow* m_pWindow = nullptr;

signals:
    void showWindow();
    void repaintWindow();
    void sendMessage(SMessage message, f32 overallProgress);
    void updateWindowTitle(QString suffix);

public slots:
    void continueClicked();

protected:
    void run() override;

private:
    void Init(quint32 categoryCount, quint32 showDelayMs);
    void Report(const SMessage& message);
    // Takes the running service for one report; null when none runs. Release with LeaveReport.
    static HDRProgressThread* EnterReport();
    void LeaveReport();

    std::vector<SCategory> m_Categories;
    quint32 m_uiCategoryCount = 1;
    bool m_bCategoriesClosed = false;
    // Reports may come from several threads at once; never held while events are pumped.
    std::mutex m_CategoryMutex;
    QMutex m_Mutex;
    bool m_bQuit = false;
    bool m_bWaitForContinue = false;
    quint32 m_uiShowDelay = 0;
    QWaitCondition m_WaitCondition;
    bool m_bQuitDone = false;

    // Highest level reported so far, also from reports whose queued signal has not arrived yet.
    std::atomic<quint32> m_uiReportedMaxLevel{0};
    // Reports currently inside this service; the destructor waits for them.
    std::atomic<int> m_iReportsInside{0};
    // The service that ran before this one; it runs again when this one ends.
    HDRProgressThread* m_pPrevious = nullptr;

    static std::atomic<HDRProgressThread*> s_pInstance;
};

// The sink the start-up installs with MP::SetProgressSink, so that the engine's C_AddMessage reaches
// the service.
void HDRProgressSink(unsigned int category, float progress);
