/*
 * Gives the model one access point for window services and answers itself while no window has
 * installed any. HostServices() yields the installed object or the process-wide headless one,
 * which records posts, statistics and notifications under one mutex for later reading. RAW
 * settings are stored as given and brought into range on reading, so callers work on a clamped
 * copy. The EXIF rotation and the pixmap creation stand apart from that recorded state.
 */
#include "IHostServices.h"

#include <QGuiApplication>
#include <QThread>

#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ExposureKernels.h"
#include "MP_calc.h"
#include "views/MP_painters.h"

namespace
{
std::atomic<IHostServices*> g_pHostServices{nullptr};

float ClampF(float v, float lo, float hi, float fallback)
{
    // NaN and both infinities take the fallback, not the nearest limit: for the denoise slider 1.7
    // becomes 1, but infinity becomes 0.
    if (!std::isfinite(v))
        return fallback;
    return std::min(hi, std::max(lo, v));
}
} // namespace

SRawDevSettings SRawDevSettings::Clamped() const
{
    SRawDevSettings s = *this;
    s.fDenoiseSlider = ClampF(fDenoiseSlider, 0.0f, 1.0f, 0.0f);
    // A negative temperature is the automatic preset (the picture's own white); only real temperatures
    // are brought into the bar's range.
    if (!std::isfinite(fWhiteBalanceTemperature))
        s.fWhiteBalanceTemperature = -1.0f;
    else if (fWhiteBalanceTemperature >= 0.0f)
        s.fWhiteBalanceTemperature = std::min(16500.0f, std::max(1000.0f, fWhiteBalanceTemperature));
    // An index outside 0..23 goes to 0, not to the nearest entry: 24 gives 0, whereas a denoise
    // quality of 7 gives 2.
    if (iColorspaceIndex < 0 || iColorspaceIndex >= 24)
        s.iColorspaceIndex = 0;
    s.iDenoiseQuality = std::min(2, std::max(0, iDenoiseQuality));
    s.iAlignQuality = std::min(3, std::max(0, iAlignQuality));
    // There is no upper limit here; zero, negative and non-finite percentages mean full size.
    if (!std::isfinite(dScalePercent) || dScalePercent <= 0.0)
        s.dScalePercent = 100.0;
    s.iAlignmentInterpolation = std::min(6, std::max(0, iAlignmentInterpolation));
    s.iDeGhostLocalMethod = std::min(3, std::max(0, iDeGhostLocalMethod));
    s.fAlignmentAccuracy = ClampF(fAlignmentAccuracy, 0.0f, 1.0f, 0.5f);
    s.fAlignmentSearchRadius = ClampF(fAlignmentSearchRadius, 0.0f, 1.0f, 0.5f);
    s.fDeGhostBlend = ClampF(fDeGhostBlend, 0.0f, 1.0f, 0.5f);
    s.fDeGhostSharpness = ClampF(fDeGhostSharpness, 0.0f, 1.0f, 49.0f / 99.0f);
    return s;
}

float SRawDevSettings::AutomaticWhiteBalanceTemperature()
{
    // The preset's -1 K carried through the bar's relative position, as the window stores it.
    const float position = (-1.0f - 1000.0f) / 15500.0f;
    // The position is -1001 / 15500, about -0.065, so it lies left of the bar. The result must
    // stay negative, because Clamped() lets negative temperatures through as automatic but would
    // raise a small positive one to 1000.
    return MP_UI_paintColorTemperatur(nullptr, 100, 30, 100, 1000.0f, 16500.0f, position);
}

SRawDevSettings SRawDevSettings::WindowDefaults()
{
    // Fields not assigned below, such as bDeGhostPanorama, keep their initialisers. The result
    // differs from a default-constructed object, for instance in the denoise and alignment groups,
    // which are on here.
    SRawDevSettings s;
    s.bColorspaceGroup = false;
    s.iColorspaceIndex = 1;
    s.bAutoRotate = false;
    s.dScalePercent = 100.0;
    s.iScaleFilter = 4;
    s.bWhiteBalanceGroup = false;
    s.fWhiteBalanceTemperature = AutomaticWhiteBalanceTemperature();
    s.bDenoiseGroup = true;
    s.iDenoiseQuality = 1;
    s.fDenoiseSlider = 24.0f / 99.0f;
    s.bDenoiseDark = true;
    s.bDenoiseHotPixel = false;
    s.bOptimizeGroup = false;
    s.bOptimizeExposure = true;
    s.bOptimizeDarkGrey = false;
    s.bOptimizeLights = false;
    s.bAlignmentGroup = true;
    s.iAlignQuality = 1;
    s.bAlignmentAutoCrop = true;
    s.iAlignmentInterpolation = 6;
    s.bAlignmentDisplacement = true;
    s.bAlignmentRotate = true;
    s.bAlignmentZoom = true;
    s.bAlignmentDetail = false;
    s.bAlignmentMicroDetails = false;
    s.bAlignmentGenetic = true;
    s.fAlignmentAccuracy = 49.0f / 99.0f; // centre 50 of 1..100
    s.fAlignmentSearchRadius = 0.5f;
    s.bDeGhostGroup = false;
    s.bDeGhostLocal = true;
    s.iDeGhostLocalMethod = 2;
    s.fDeGhostBlend = 0.5f;
    s.fDeGhostSharpness = 49.0f / 99.0f;
    return s;
}

IHostServices* HostServices()
{
    // Loaded once, so a concurrent SetHostServices(nullptr) cannot turn the tested pointer into a
    // null result.
    IHostServices* s = g_pHostServices.load();
    return s ? s : HeadlessHostServices();
}

void SetHostServices(IHostServices* services)
{
    // Only the pointer is kept: the installer still owns the object and must keep it alive while
    // callers may use it. Null brings the headless instance back.
    g_pHostServices.store(services);
}

CHeadlessHostServices* HeadlessHostServices()
{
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
    // The flag travels in iLevel as 1 or 0, since a post has no field of its own for it.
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
    MP_UI_SetLuminanzConvRGB(0.33f, 0.33f, 0.33f);
}

SRawDevSettings CHeadlessHostServices::RawDevSettings()
{
    // The mutex is not recursive, so no method may call this one, or another locking one, while
    // holding it.
    QMutexLocker lock(&m_mutex);
    return m_rawDev.Clamped();
}

void CHeadlessHostServices::SetRawDevSettings(const SRawDevSettings& settings)
{
    QMutexLocker lock(&m_mutex);
    m_rawDev = settings;
}

FIBITMAP* CHeadlessHostServices::RotateFreeImageByExifOrientation(FIBITMAP* bitmap)
{
    // The settings lock is already released when the rotation runs, so slow bitmap work does not
    // block other threads' posts.
    if (!RawDevSettings().bAutoRotate)
        return bitmap;
    return RotateBitmapByExifOrientation(bitmap);
}

void CHeadlessHostServices::NotifyChanged()
{
    QMutexLocker lock(&m_mutex);
    ++m_iChangeCount;
    m_listNotifications.append(QStringLiteral("changed"));
    // The first two calls after construction or Clear() record only "changed"; from the third on,
    // each adds "changed" and then "unselect".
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
    // Either pointer may be null; false tells the caller that the zeros are no real size.
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return false;
}

QVector<SProgressPost> CHeadlessHostServices::Posts() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock, so posts added later do not alter what the caller
    // holds.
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
    // Back to the member initialisers, not to WindowDefaults().
    m_rawDev = SRawDevSettings();
}

FIBITMAP* RotateBitmapByExifOrientation(FIBITMAP* bitmap)
{
    if (!bitmap)
        return bitmap;
    FITAG* tag = nullptr;
    // The type and count are checked first because the value is read below as an unsigned short.
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag ||
        FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) < 1)
        return bitmap;
    const unsigned short orientation = *static_cast<const unsigned short*>(FreeImage_GetTagValue(tag));
    double angle = 0.0;
    if (orientation == 6)
        angle = -90.0; // right side, top: a quarter turn clockwise
    else if (orientation == 8)
        angle = 90.0;
    else if (orientation == 3)
        angle = 180.0;
    else
        return bitmap;
    // Positive angles turn counterclockwise. On failure the original goes back to the caller,
    // still loaded.
    FIBITMAP* rotated = FreeImage_Rotate(bitmap, angle, nullptr);
    if (!rotated)
        return bitmap;
    // The rotated bitmap gets the metadata while the source still exists; the tag is reset after
    // the copy, which would otherwise bring the old orientation back. The caller must use only the
    // returned pointer from here on.
    FreeImage_CloneMetadata(rotated, bitmap);
    ResetExifOrientation(rotated); // a later pass must not turn it again
    FreeImage_Unload(bitmap);
    return rotated;
}

void IHostServices::ShowCriticalError(const QString& title, const QString& text)
{
    // Goes through the virtual AddMessage, so the headless object records it among its posts; -1
    // is the progress value of a post that carries none.
    AddMessage(0, title + QStringLiteral(": ") + text, 2, -1.0f);
}

QPixmap IHostServices::CreatePixmapThreadSafe(const QImage& image)
{
    // Pixmaps belong to the GUI thread; without a window to hand the image to, other threads get none.
    QCoreApplication* app = QCoreApplication::instance();
    // The cast also fails for a null or non-GUI application, and the short circuit then keeps
    // app->thread() from being reached.
    if (!qobject_cast<QGuiApplication*>(app) || QThread::currentThread() != app->thread())
        return QPixmap();
    return QPixmap::fromImage(image);
}
