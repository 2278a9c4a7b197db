/*
 * Answers the series model's requests to its host when no window has taken over. One atomic
 * pointer selects the receiver, and callers fetch it through HostServices for each use. The
 * headless receiver turns calls into entries of three lists and a counter, all guarded by one
 * mutex, which the reading methods copy out and Clear resets.
 */
#include "host/IHostServices.h"

#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "settings/CDocumentSettings.h"
#include "MP_calc.h"
#include "views/MP_painters.h"

namespace
{
std::atomic<IHostServices*> g_pHostServices{nullptr};
} // namespace

IHostServices* HostServices()
{
    // Loaded once into a local: a second load for the return could yield null if another thread
    // uninstalled the services in between.
    IHostServices* s = g_pHostServices.load();
    return s ? s : HeadlessHostServices();
}

void SetHostServices(IHostServices* services)
{
    // Only the pointer is kept, so the caller still owns the object and must keep it alive while
    // any thread may use it.
    g_pHostServices.store(services);
}

CHeadlessHostServices* HeadlessHostServices()
{
    // Built on the first call; the language makes this initialisation thread-safe.
    static CHeadlessHostServices s_headless;
    return &s_headless;
}

void CHeadlessHostServices::AddMessage(int category, const QString& text, int level, float progress)
{
    QMutexLocker lock(&m_mutex);
    SProgressPost post;
    post.eKind = SProgressPost::Message;
    post.iCategory = category;
    post.strText = text;
    post.iLevel = level;
    post.fProgress = progress;
    m_vecPosts.append(post);
}

void CHeadlessHostServices::AddProgress(int category, float progress)
{
    QMutexLocker lock(&m_mutex);
    SProgressPost post;
    post.eKind = SProgressPost::Progress;
    post.iCategory = category;
    post.fProgress = progress;
    m_vecPosts.append(post);
}

void CHeadlessHostServices::OpenCategory(int category, bool closeSet)
{
    QMutexLocker lock(&m_mutex);
    SProgressPost post;
    post.eKind = SProgressPost::OpenCategory;
    post.iCategory = category;
    // The flag travels in iLevel, while fProgress keeps its default of -1.
    post.iLevel = closeSet ? 1 : 0;
    m_vecPosts.append(post);
}

void CHeadlessHostServices::SetTitle(const QString& title)
{
    QMutexLocker lock(&m_mutex);
    SProgressPost post;
    post.eKind = SProgressPost::Title;
    post.strText = title;
    m_vecPosts.append(post);
}

void CHeadlessHostServices::HandleStatistic(const QString& key, double value)
{
    QMutexLocker lock(&m_mutex);
    m_vecStatistics.append(qMakePair(key, value));
}

void CHeadlessHostServices::SetLuminanceRGBBySliderValues()
{
    ApplyLuminanceWeights(DocumentSettings()->PostProcessingModes());
}

void CHeadlessHostServices::NotifyChanged()
{
    QMutexLocker lock(&m_mutex);
    ++m_iChangeCount;
    m_listNotifications.append(QStringLiteral("changed"));
    // Counted after the increment: from 0, the first two calls add only "changed", the third adds
    // "changed" and then "unselect".
    if (m_iChangeCount > 2)
        m_listNotifications.append(QStringLiteral("unselect"));
}

void CHeadlessHostServices::FitToScreenOnFirstCalculation()
{
    QMutexLocker lock(&m_mutex);
    m_listNotifications.append(QStringLiteral("fit"));
}

void CHeadlessHostServices::UpdateCompareWindow()
{
    QMutexLocker lock(&m_mutex);
    m_listNotifications.append(QStringLiteral("compare"));
}

bool CHeadlessHostServices::GetPreviewAreaSize(int* width, int* height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return false;
}

QVector<SProgressPost> CHeadlessHostServices::Posts() const
{
    QMutexLocker lock(&m_mutex);
    // The copy is made before the lock is released, so later posts don't alter it.
    return m_vecPosts;
}

QVector<QPair<QString, double>> CHeadlessHostServices::Statistics() const
{
    QMutexLocker lock(&m_mutex);
    return m_vecStatistics;
}

QStringList CHeadlessHostServices::Notifications() const
{
    QMutexLocker lock(&m_mutex);
    return m_listNotifications;
}

int CHeadlessHostServices::ChangeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_iChangeCount;
}

void CHeadlessHostServices::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_vecPosts.clear();
    m_vecStatistics.clear();
    m_listNotifications.clear();
    m_iChangeCount = 0;
}

void IHostServices::ShowCriticalError(const QString& title, const QString& text)
{
    // A virtual call, so an implementation that overrides only AddMessage still receives the
    // error.
    AddMessage(0, title + QStringLiteral(": ") + text, 2, -1.0f);
}

