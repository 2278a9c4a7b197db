/*
 * Shows a progress window while a long task runs and collects progress and log messages from any
 * thread. The window lives in the thread that creates the service; the service's own thread merely
 * times the delayed showing and stays alive until the end. Reporters pin the newest service,
 * update its category list under a mutex and emit queued signals that the window receives when its
 * thread processes events. Services can nest: each remembers the one before it and gives the place
 * back when destroyed. Ending a service after a message of level 2 or higher waits until the user
 * clicks continue.
 */
#include "kit/HDRProgressThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMoveEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "theme/HDRTheme.h"

// Negative sizes mean "not set yet". Both rectangles are static, so a place the user chose carries
// over to later windows.
QRect HDRProgressWindow::ProgressInitialPosition(-1, -1, -1, -1);
QRect HDRProgressWindow::ProgressScreenPosition(-1, -1, -1, -1);

// The newest service, head of the chain linked through m_pPrevious. It is written under
// g_InstanceMutex and read without it for quick checks.
std::atomic<HDRProgressThread*> HDRProgressThread::s_pInstance{nullptr};

namespace
{
// Guards the chain of services (which one runs, which ran before) and the hand-out of the running
// one to reporters; held only for a few pointer operations, never while events are pumped.
std::mutex g_InstanceMutex;

// The window's own sheets, written with theme codes.
const char kLogSheet[] =
    "QTextEdit { border: 1px solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2) } QScrollBar:vertical { border: 1px "
    "solid #STYLE_BORDERCOLOR; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 "
    "#STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+2); width: 11px; margin: 22px 0 22px 0; } "
    "QScrollBar::handle:vertical { border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 0.5 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR-1); min-height: 20px; } "
    "QScrollBar::handle:vertical:hover { border: 1px solid #STYLE_BORDERCOLOR; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 "
    "#STYLE_MAINCOLOR, stop: 0.5 #STYLE_MAINCOLOR+2, stop: 1 #STYLE_MAINCOLOR+1); min-height: 20px; } "
    "QScrollBar::add-line:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; border-radius: "
    "STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop:0 "
    "#STYLE_BACKGROUND+6, stop:1 #STYLE_BACKGROUND+3); height: 20px; subcontrol-position: bottom; "
    "subcontrol-origin: margin; } QScrollBar::sub-line:vertical { border: 1px solid "
    "#STYLE_BORDERCOLOR+1; border-radius: STYLE_BORDERRADIUS-2; background: qlineargradient(x1: 0, y1: "
    "0, x2: 0, y2: 1, stop:0 #STYLE_BACKGROUND+3, stop:1 #STYLE_BACKGROUND+6); height: 20px; "
    "subcontrol-position: top; subcontrol-origin: margin; } QScrollBar::up-arrow:vertical, "
    "QScrollBar::down-arrow:vertical { border: 1px solid #STYLE_BORDERCOLOR+1; width: 3px; height: 3px; "
    "background: white; } QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: "
    "none; }";
// Like the other sheets, this is usable by Qt only after Theme::ResolveCurrent() has replaced the
// STYLE_ codes.
const char kBarSheet[] =
    "QProgressBar { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND, "
    "stop: 0.50 #STYLE_BACKGROUND+1, stop: 1.0 #STYLE_BACKGROUND); border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS; color: #STYLE_PROBARTEXTCOL; font: bold 11px; text-align: "
    "center; } QProgressBar::chunk { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: "
    "0 #STYLE_MAINCOLOR-1, stop: 0.50 #STYLE_MAINCOLOR+3, stop: 1.0 #STYLE_MAINCOLOR-2);  border-radius: "
    "STYLE_BORDERRADIUS-2; margin:  2px;  color: #STYLE_PROBARTEXTCOL; }";
const char kButtonSheet[] =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid #STYLE_BORDERCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:disabled { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+4, stop: 1 "
    "#STYLE_BACKGROUND+5); border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  "
    "color: #STYLE_TEXTCOLOR-4; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid "
    "#STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } "
    "QPushButton:hover:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; } QPushButton:checked { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR, stop: 1 "
    "#STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRADIUS-1;  "
    "color: #STYLE_TEXTCOLOR+1; } QPushButton:pressed { background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-1); border: 1px solid "
    "#STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }";

QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// Level 1 is yellow and level 2 red; every other value, 0 included, is green.
QColor LevelColor(quint32 level)
{
    switch (level)
    {
    case 1:
        return QColor(255, 255, 128, 255);
    case 2:
        return QColor(255, 128, 128, 255);
    default:
        return QColor(128, 255, 128, 255);
    }
}

// Queued signals copy their arguments through Qt's meta-type system, which must know these types
// by the names used in the signals. Init() therefore calls this before connecting.
void RegisterMetaTypes()
{
    qRegisterMetaType<SMessage>("SMessage");
    qRegisterMetaType<f32>("f32");
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Window

HDRProgressWindow::HDRProgressWindow()
    : QWidget(nullptr, Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("HDRProgressWindow"));
    // While visible, the window blocks input to the application's other windows.
    setWindowModality(Qt::ApplicationModal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    auto* row1 = new QHBoxLayout();
    row1->setContentsMargins(0, 0, 0, 0);
    auto* row2 = new QHBoxLayout();
    row2->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row1);
    layout->addLayout(row2);

    m_pTextEdit = new QTextEdit(this);
    m_pTextEdit->setReadOnly(true);
    m_pTextEdit->setFixedHeight(200);
    // The log fills up while hidden and is shown by EnableCancelButton(true) or
    // EnableContinueButton().
    m_pTextEdit->hide();
    row1->addWidget(m_pTextEdit);

    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setFixedWidth(400);
    m_pProgressBar->setTextVisible(true);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    row2->addWidget(m_pProgressBar);

    m_pWaitLabel = new QLabel(this);
    m_pWaitLabel->setFixedSize(34, 34);
    m_pWaitLabel->setPixmap(QIcon::fromTheme(QStringLiteral("ProgressWait")).pixmap(32, 32));
    m_pWaitLabel->setAlignment(Qt::AlignCenter);
    m_pWaitLabel->setScaledContents(false);
    row2->addWidget(m_pWaitLabel);

    // The icon buttons carry their names for the screen reader and for the started program's test
    // steps.
    m_pContinueButton = new QPushButton(this);
    m_pContinueButton->setObjectName(QStringLiteral("progressContinueButton"));
    m_pContinueButton->setFixedSize(34, 34);
    m_pContinueButton->setIcon(QIcon::fromTheme(QStringLiteral("ProgressContinue")));
    m_pContinueButton->setToolTip(ToolTip(tr("Fortfahren")));
    m_pContinueButton->setAccessibleName(tr("Fortfahren"));
    m_pContinueButton->hide();
    row2->addWidget(m_pContinueButton);

    m_pCancelButton = new QPushButton(this);
    m_pCancelButton->setObjectName(QStringLiteral("progressCancelButton"));
    m_pCancelButton->setFixedSize(34, 34);
    m_pCancelButton->setIcon(QIcon::fromTheme(QStringLiteral("ProgressStop")));
    m_pCancelButton->setToolTip(ToolTip(tr("Abbrechen")));
    m_pCancelButton->setAccessibleName(tr("Abbrechen"));
    m_pCancelButton->setEnabled(false);
    m_pCancelButton->hide();
    row2->addWidget(m_pCancelButton);

    m_pTextEdit->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kLogSheet)));
    m_pProgressBar->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kBarSheet)));
    m_pContinueButton->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kButtonSheet)));
    m_pCancelButton->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kButtonSheet)));

    MoveToScreenPosition();
    // Freezes the size that adjustSize() has just computed inside MoveToScreenPosition(), so it
    // must come second.
    setFixedSize(width(), height());
}

HDRProgressWindow::~HDRProgressWindow() = default;

void HDRProgressWindow::SetWindowTitle(const QString& title)
{
    m_sWindowTitle = title;
    setWindowTitle(title);
}

void HDRProgressWindow::updateWindowTitle(QString WindowTitle)
{
    // Starts from the stored base title, so a new suffix replaces the previous one: "Fortschritt"
    // and "A" give "Fortschritt A", and a following "B" gives "Fortschritt B".
    setWindowTitle(m_sWindowTitle + QLatin1Char(' ') + WindowTitle);
}

void HDRProgressWindow::receiveMessage(SMessage sMessage, f32 fOverallProgress)
{
    // A message without text moves the bar and adds no empty log line. The colour is set before
    // append() because it applies to text added afterwards.
    if (!sMessage.sText.isEmpty())
    {
        m_pTextEdit->setTextColor(LevelColor(sMessage.uiLevel));
        m_pTextEdit->append(sMessage.sText);
    }
    // Zero and negative values leave the bar where it is. The conversion cuts off decimals: 0.375
    // becomes 37.
    if (fOverallProgress > 0.0f)
        m_pProgressBar->setValue(static_cast<int>(fOverallProgress * 100.0f));
    // Quit() reads this maximum to decide whether the user has to confirm.
    if (sMessage.uiLevel > m_uiMaxLevel)
        m_uiMaxLevel = sMessage.uiLevel;
}

// Swaps the wait picture for the cancel button. Nothing is connected to the button here; it is
// returned so that the caller can do so.
QPushButton* HDRProgressWindow::EnableCancelButton(bool showLog)
{
    m_pWaitLabel->hide();
    m_pContinueButton->hide();
    m_pCancelButton->setEnabled(true);
    m_pCancelButton->show();
    if (showLog)
        m_pTextEdit->show();
    MoveToScreenPosition();
    return m_pCancelButton;
}

void HDRProgressWindow::EnableContinueButton()
{
    m_pWaitLabel->hide();
    m_pContinueButton->show();
    // Straight into this window: the prompt belongs to the service that ends, whichever runs now.
    SMessage prompt;
    // Level 2 writes the prompt in red, and the negative overall progress leaves the bar
    // unchanged.
    prompt.uiCategory = 0;
    prompt.sText = tr("Es ist ein Fehler aufgetreten, Protokoll oder fortfahren");
    prompt.uiLevel = 2;
    prompt.fProgress = -1.0f;
    receiveMessage(prompt, -1.0f);
    m_pTextEdit->show();
    MoveToScreenPosition();
}

void HDRProgressWindow::MoveToScreenPosition()
{
    adjustSize();
    QRect geometry = frameGeometry();
    // A positive width means that moveEvent() has recorded a place; just its top left corner is
    // used. Otherwise the window is centred in the primary screen's available area, which leaves
    // out task bars. With no screen it keeps its current position.
    if (ProgressScreenPosition.width() > 0)
    {
        geometry = ProgressScreenPosition;
    }
    else if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        const QRect area = screen->availableGeometry();
        geometry.moveCenter(QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2));
    }
    move(geometry.topLeft());
}

void HDRProgressWindow::closeEvent(QCloseEvent* event)
{
    // Refuses closing by the window system, for example by a keyboard shortcut; the window goes
    // when its service is destroyed.
    event->ignore();
}

void HDRProgressWindow::showEvent(QShowEvent* event)
{
    Q_UNUSED(event);
}

void HDRProgressWindow::moveEvent(QMoveEvent* event)
{
    Q_UNUSED(event);
    const QRect current = frameGeometry();
    // The first move event sets the reference, which then stays for the whole program run. A frame
    // that differs from it counts as a new place and is stored for the next positioning.
    if (ProgressInitialPosition.width() < 0 || ProgressInitialPosition.height() < 0)
        ProgressInitialPosition = current;
    if (current != ProgressInitialPosition)
        ProgressScreenPosition = current;
}

// ---------------------------------------------------------------------------------------------
// Service

HDRProgressThread::HDRProgressThread(quint32 categoryCount, quint32 showDelayMs)
{
    Init(categoryCount, showDelayMs);
}

std::function<void(quint32, quint32)> HDRProgressThread::sm_startedForTesting;
std::function<void(quint32)> HDRProgressThread::sm_categoryOpenedForTesting;
std::function<void(const QString&)> HDRProgressThread::sm_titleForTesting;

void HDRProgressThread::Init(quint32 categoryCount, quint32 showDelayMs)
{
    // The test hook gets the values as passed in, before the category count is raised to at least
    // 1.
    if (sm_startedForTesting)
        sm_startedForTesting(categoryCount, showDelayMs);
    // Report() divides by this count, so it must not be 0.
    m_uiCategoryCount = std::max<quint32>(1, categoryCount);
    m_uiShowDelay = showDelayMs;

    m_pWindow = new HDRProgressWindow();
    m_pWindow->SetWindowTitle(tr("Fortschritt"));
    // Resolved through the theme record, so a service also works before the main window exists.
    m_pWindow->setStyleSheet(
        Theme::ResolveCurrent(QStringLiteral("QWidget { background-color: #STYLE_BACKGROUND; }")));

    RegisterMetaTypes();
    // Queued, because the signals come from the service's thread and from reporting threads, while
    // widgets may be touched in the GUI thread alone. Nothing reaches the window until that thread
    // processes events.
    connect(this, &HDRProgressThread::showWindow, m_pWindow, &QWidget::show, Qt::QueuedConnection);
    connect(this, &HDRProgressThread::repaintWindow, m_pWindow, qOverload<>(&QWidget::update),
            Qt::QueuedConnection);
    connect(this, &HDRProgressThread::sendMessage, m_pWindow, &HDRProgressWindow::receiveMessage,
            Qt::QueuedConnection);
    connect(this, &HDRProgressThread::updateWindowTitle, m_pWindow, &HDRProgressWindow::updateWindowTitle,
            Qt::QueuedConnection);
    // The thread object belongs to the thread that created it, not to the one it runs. The click
    // is therefore handled there, by the event loop inside Quit().
    connect(m_pWindow->m_pContinueButton, &QPushButton::clicked, this, &HDRProgressThread::continueClicked,
            Qt::QueuedConnection);

    {
        // Reading the old head and storing the new one form one step under the lock, so two
        // services starting together cannot lose a link.
        std::lock_guard<std::mutex> lock(g_InstanceMutex);
        m_pPrevious = s_pInstance.load();
        s_pInstance.store(this);
    }

    // Without a delay the window should appear before the caller starts to compute, so the queued
    // show is delivered at once. User input is held back so that no click is handled in the middle
    // of the construction. run() emits showWindow() again, which changes nothing for a visible
    // window.
    if (m_uiShowDelay == 0)
    {
        emit showWindow();
        QTimer::singleShot(500, m_pWindow, qOverload<>(&QWidget::update));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // Comes last, since run() can emit signals as soon as the thread starts and needs the
    // connections in place.
    start(QThread::InheritPriority);
}

HDRProgressThread::~HDRProgressThread()
{
    // The thread must have ended before its object and window go. After a message of level 2 or
    // higher this blocks until the user clicks continue.
    Quit();
    {
        // Hand the place back to the service that ran before, or unlink this one from the chain
        // when a newer service still runs; either way no reporter can take this one any more.
        std::lock_guard<std::mutex> lock(g_InstanceMutex);
        if (s_pInstance.load() == this)
        {
            s_pInstance.store(m_pPrevious);
        }
        else
        {
            // With services A, B and C started in that order, destroying B finds it as C's
            // predecessor and links C to A. Reports keep going to C.
            for (HDRProgressThread* p = s_pInstance.load(); p; p = p->m_pPrevious)
            {
                if (p->m_pPrevious == this)
                {
                    p->m_pPrevious = m_pPrevious;
                    break;
                }
            }
        }
    }
    // Reports that took this service before it was unlinked finish before the window goes.
    while (m_iReportsInside.load(std::memory_order_acquire) > 0)
        QThread::yieldCurrentThread();
    // Queued signals still waiting for the window are dropped by Qt along with it.
    delete m_pWindow;
    m_pWindow = nullptr;
}

// Returns the pointer without counting the caller in, so unlike EnterReport() it does not hold off
// the destructor.
HDRProgressThread* HDRProgressThread::Instance()
{
    return s_pInstance.load(std::memory_order_acquire);
}

HDRProgressThread* HDRProgressThread::EnterReport()
{
    // Kernels report per stripe: without a service no lock is taken.
    if (!s_pInstance.load(std::memory_order_acquire))
        return nullptr;
    // The pointer is read again under the lock, because the service seen above may have been
    // unlinked meanwhile. Counting in under the same lock that the destructor uses for unlinking
    // means that it either sees this reporter or the reporter never gets the service. Each
    // non-null result needs exactly one LeaveReport().
    std::lock_guard<std::mutex> lock(g_InstanceMutex);
    HDRProgressThread* p = s_pInstance.load(std::memory_order_acquire);
    if (p)
        p->m_iReportsInside.fetch_add(1, std::memory_order_acq_rel);
    return p;
}

void HDRProgressThread::LeaveReport()
{
    m_iReportsInside.fetch_sub(1, std::memory_order_acq_rel);
}

// Runs in the service's own thread and does no work of the task. It sleeps through the show delay,
// asks for the window, then waits for Quit() and, if needed, for the continue click.
void HDRProgressThread::run()
{
    {
        QMutexLocker lock(&m_Mutex);
        // A service that ends before its delay is over never shows a window. If an error has to be
        // confirmed, the thread goes on so that the window does appear.
        if (m_bQuit && !m_bWaitForContinue)
            return;
        // Quit() wakes this wait early, so a short task does not have to sit out the delay.
        if (m_uiShowDelay > 0)
            m_WaitCondition.wait(&m_Mutex, m_uiShowDelay);
        if (m_bQuit && !m_bWaitForContinue)
            return;
    }
    emit showWindow();
    QMutexLocker lock(&m_Mutex);
    // The flag is the real condition; the 250 ms limit merely makes the loop look at it again
    // regularly.
    while (!m_bQuit)
        m_WaitCondition.wait(&m_Mutex, 250);
    // Staying in run() keeps isRunning() true, which is what the event loop in Quit() watches.
    // continueClicked() ends both.
    while (m_bWaitForContinue)
        m_WaitCondition.wait(&m_Mutex, 250);
}

void HDRProgressThread::Quit()
{
    // A second call returns at once: the destructor after ForcedQuit(), or a call that arrives
    // through the events processed below.
    if (m_bQuitDone)
        return;
    m_bQuitDone = true;

    // Messages queued by workers count even when the window has not received them yet.
    QCoreApplication::sendPostedEvents(m_pWindow, QEvent::MetaCall);
    // Two sources count: the window's maximum covers what it has received, the atomic one covers
    // each accepted report, delivered or not.
    const quint32 maxLevel = std::max(m_pWindow->m_uiMaxLevel, m_uiReportedMaxLevel.load());

    bool wait = false;
    {
        QMutexLocker lock(&m_Mutex);
        m_bQuit = true;
        // Levels 0 and 1 end without asking. The wait flag is set in the same locked section as
        // m_bQuit; otherwise run() could leave its first loop, find no wait flag and finish before
        // the user has read the log.
        if (maxLevel > 1)
        {
            m_bWaitForContinue = true;
            wait = true;
        }
        m_WaitCondition.wakeAll();
    }
    if (wait)
    {
        m_pWindow->EnableContinueButton();
        // The user reads the log and clicks continue; every event is processed meanwhile.
        while (isRunning())
        {
            {
                // The lock has its own scope because the event processing below may run
                // continueClicked(), which takes the same mutex; holding it there would deadlock.
                // The 50 ms wait keeps the loop from spinning while the window still reacts
                // promptly.
                QMutexLocker lock(&m_Mutex);
                if (m_bWaitForContinue)
                    m_WaitCondition.wait(&m_Mutex, 50);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    // Joins the thread, and returns immediately when it has already finished. The class name is
    // needed because the local variable hides wait().
    QThread::wait();
}

void HDRProgressThread::continueClicked()
{
    QMutexLocker lock(&m_Mutex);
    m_bWaitForContinue = false;
    m_WaitCondition.wakeAll();
}

void HDRProgressThread::ForcedQuit()
{
    // Ends the newest service alone. The object remains in the chain until it is destroyed.
    if (HDRProgressThread* p = Instance())
        p->Quit();
}

void HDRProgressThread::OpenCategory(quint32 id, bool close)
{
    HDRProgressThread* p = EnterReport();
    if (!p)
        return;
    if (sm_categoryOpenedForTesting)
        sm_categoryOpenedForTesting(id);
    {
        // Adding a known id keeps its progress. Once a call has passed close as true the list
        // stays closed: further calls add nothing, and passing false does not open it again.
        std::lock_guard<std::mutex> lock(p->m_CategoryMutex);
        if (!p->m_bCategoriesClosed)
        {
            const bool exists = std::any_of(p->m_Categories.begin(), p->m_Categories.end(),
                                            [id](const SCategory& c) { return c.uiCategory == id; });
            if (!exists)
                p->m_Categories.push_back(SCategory{id, 0.0f});
            p->m_bCategoriesClosed = close;
        }
    }
    p->LeaveReport();
}

// Works out the overall progress and hands the message on to the window. The caller must have the
// service pinned through EnterReport(), as the destructor could otherwise run meanwhile.
void HDRProgressThread::Report(const SMessage& message)
{
    float sum = 0.0f;
    {
        std::lock_guard<std::mutex> lock(m_CategoryMutex);
        auto it = std::find_if(m_Categories.begin(), m_Categories.end(),
                               [&](const SCategory& c) { return c.uiCategory == message.uiCategory; });
        if (it != m_Categories.end())
        {
            // Progress never runs backwards: after 0.6 a late 0.4 is ignored. Negative values mark
            // a message that carries text alone.
            if (message.fProgress >= 0.0f && message.fProgress >= it->fProgress)
                it->fProgress = message.fProgress;
        }
        else if (m_bCategoriesClosed)
        {
            // With a closed list, a message of an unlisted category is dropped entirely and its
            // level does not count either. While the list is open, such a message is passed on but
            // adds nothing to the sum.
            return;
        }
        for (const SCategory& c : m_Categories)
            sum += c.fProgress;
    }
    // With four expected categories, of which one is at 1.0 and one at 0.5, the result is 1.5 / 4
    // = 0.375. Categories not opened yet thus count as 0, and opening more than expected cannot
    // exceed 1.
    const float overall = std::clamp(sum / static_cast<float>(m_uiCategoryCount), 0.0f, 1.0f);

    // Raises the maximum without a lock. A failed exchange loads the current value into seen, so
    // the loop ends once this level is stored or another thread has stored one at least as high.
    quint32 seen = m_uiReportedMaxLevel.load();
    while (message.uiLevel > seen && !m_uiReportedMaxLevel.compare_exchange_weak(seen, message.uiLevel))
    {
    }
    emit sendMessage(message, overall);
    emit repaintWindow();
}

void HDRProgressThread::AddMessage(const SMessage& message)
{
    HDRProgressThread* p = EnterReport();
    if (!p)
        return;
    p->Report(message);
    // Must come before the events are processed: they may lead to the destruction of this service,
    // whose destructor would wait forever for a count that this very thread still holds. p must
    // not be used after this line.
    p->LeaveReport();
    // On the GUI thread this delivers the queued signals at once, so the window keeps up even while
    // the GUI thread computes. Threads without an event dispatcher have nothing to process.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HDRProgressThread::AddMessage(quint32 id, const QString& text, quint32 level, float progress)
{
    SMessage message;
    message.uiCategory = id;
    message.sText = text;
    message.uiLevel = level;
    message.fProgress = progress;
    AddMessage(message);
}

// Empty text and level 0: the bar may move, but the log gets no line and no confirmation is
// triggered.
void HDRProgressThread::AddMessage(quint32 id, float progress)
{
    AddMessage(id, QString(), 0, progress);
}

// The progress of -1 leaves the category's value as it is.
void HDRProgressThread::AddMessage(quint32 id, const QString& text, quint32 level)
{
    AddMessage(id, text, level, -1.0f);
}

void HDRProgressThread::SetTitle(const QString& suffix)
{
    HDRProgressThread* p = EnterReport();
    if (!p)
        return;
    if (sm_titleForTesting)
        sm_titleForTesting(suffix);
    // Queued like the messages, but no events are processed here, so the title changes when the
    // window's thread next handles its events.
    emit p->updateWindowTitle(suffix);
    emit p->repaintWindow();
    p->LeaveReport();
}

// A plain function with built-in types, so code can report through a function pointer without
// knowing the class. Without a running service the call has no effect.
void HDRProgressSink(unsigned int category, float progress)
{
    HDRProgressThread::AddMessage(category, progress);
}
