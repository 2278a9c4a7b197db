/*
 * Turns mouse input into the motion of a virtual camera and draws the current result through it.
 * The scroll area reports drags and wheel turns as signals; the slots they reach, and the buttons,
 * set only speeds, targets and flags. calcView(), run by a timer, moves the camera by them, asks
 * the engine for the projection and puts the picture on the label. The timer exists from
 * showEvent() to done(), and its interval is also the time step of the motion. The two mouse
 * inversion flags are kept in a settings file, read on show and written on each click.
 */
#include "windows/viewers/HDRPanoramaView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "host/CAppPaths.h"
#include "MP_calc.h"
#include "services/HDRPixmapCreator.h"
#include "kit/CKitClock.h"
#include "kit/support/HDRCursor.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_panorama.h"
#include "windows/IResultImageHost.h"
#include "settings/CSettingsFile.h"

namespace
{
// The key is only known at run time here, so each caller wraps its literal in QT_TR_NOOP; without
// that the translation tools would not collect it.
QString PanoramaTip(const char* key)
{
    return QStringLiteral("<H3><p>") + HDRPanoramaView::tr(key) + QStringLiteral("</p></H3><p></p>");
}

// These are the names stored in the user's settings file, so a changed spelling would lose the
// saved choice.
const char* const kPanoramaKeyVertical = "mousevertikalinvert";
const char* const kPanoramaKeyHorizontal = "mousehorizontalinvert";
} // namespace

// ---------------------------------------------------------------------------------------------------
// View area and view label
// ---------------------------------------------------------------------------------------------------

void panoviewQScrollArea::mousePressEvent(QMouseEvent* event)
{
    m_ptPress = event->position().toPoint();
    QScrollArea::mousePressEvent(event);
}

void panoviewQScrollArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The offset is measured from the press point, not from the last move, so holding the mouse
    // further away turns the camera faster. Moving left or up gives positive values.
    emit cursorDrag(m_ptPress.x() - p.x(), m_ptPress.y() - p.y());
    QScrollArea::mouseMoveEvent(event);
}

void panoviewQScrollArea::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollArea::mouseReleaseEvent(event);
}

void panoviewQScrollArea::wheelEvent(QWheelEvent* event)
{
    // A wheel turned while dragging is dropped.
    if (event->buttons() & Qt::LeftButton)
    {
        event->accept();
        return;
    }
    // The base handler is not called and the event is accepted, so the wheel neither scrolls the
    // area nor reaches a parent widget.
    emit wheelZoom(event->angleDelta().y());
    event->accept();
}

void panoviewQScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
}

void panoviewQLabel::paintEvent(QPaintEvent*)
{
    const QPixmap p = pixmap();
    if (p.isNull())
        return;
    QPainter painter(this);
    // Source mode overwrites the label's pixels instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(QRect(0, 0, width(), height()), p);
}

// ---------------------------------------------------------------------------------------------------
// HDRPanoramaView
// ---------------------------------------------------------------------------------------------------

HDRPanoramaView::HDRPanoramaView(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("panorama_window"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    float s = 0.9f;
    // Looks for a view with sides of about 2:1 that is lower than the screen, shrinking by 5% of
    // the screen width per round, from 90% down to about 10%. The mask rounds both sides down to
    // multiples of 32. A 1366 x 768 screen passes at once: 1229 x 614 becomes 1216 x 608. Only
    // screens much wider than 2:1 need further rounds.
    for (int i = 0; i < 17; ++i)
    {
        m_iViewWidth = static_cast<int>(s * static_cast<float>(geometry.width())) & ~31;
        m_iViewHeight = static_cast<int>(0.5f * s * static_cast<float>(geometry.width())) & ~31;
        if (m_iViewHeight < geometry.height())
            break;
        s -= 0.05f;
    }
    setWindowTitle(tr("Panorama Viewer"));

    auto* column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pMainLayout->addLayout(column);

    m_pScrollArea = new panoviewQScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("panorama_view_area"));
    m_pScrollArea->setAlignment(Qt::AlignCenter);
    m_pScrollArea->setCursor(HDRCursor::DragDirection);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setMouseTracking(true);
    connect(m_pScrollArea, &panoviewQScrollArea::wheelZoom, this, &HDRPanoramaView::wheelZoom);
    connect(m_pScrollArea, &panoviewQScrollArea::cursorDrag, this, &HDRPanoramaView::cursorDrag);
    m_pViewLabel = new panoviewQLabel(m_pScrollArea);
    // Without tracking the label gets move events only while a button is held. That matters
    // because mouseMoveEvent() tests no button and takes every move it receives as a drag.
    m_pViewLabel->setMouseTracking(false);
    m_pViewLabel->setScaledContents(true);
    m_pViewLabel->setFixedSize(m_iViewWidth, m_iViewHeight);
    m_pScrollArea->setWidget(m_pViewLabel);
    column->addWidget(m_pScrollArea);

    auto* row = new QHBoxLayout;
    m_pResetButton = new QPushButton(tr("Panorama Reset"), this);
    m_pResetButton->setFixedSize(106, 34);
    m_pResetButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview reset")));
    connect(m_pResetButton, &QPushButton::clicked, this, &HDRPanoramaView::resetClicked);
    row->addWidget(m_pResetButton, 0, Qt::AlignLeft | Qt::AlignVCenter);

    m_pMouseVertikalInvertButton = new QPushButton(this);
    m_pMouseVertikalInvertButton->setFixedSize(34, 34);
    m_pMouseVertikalInvertButton->setCheckable(true);
    m_pMouseVertikalInvertButton->setIcon(QIcon::fromTheme(QStringLiteral("MouseInvertVertikal"), QIcon()));
    m_pMouseVertikalInvertButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview MouseVertikalInvert")));
    connect(m_pMouseVertikalInvertButton, &QPushButton::clicked, this, &HDRPanoramaView::mouseVertikalInvertClicked);
    row->addWidget(m_pMouseVertikalInvertButton, 0, Qt::AlignRight);

    m_pMouseHorizontalInvertButton = new QPushButton(this);
    m_pMouseHorizontalInvertButton->setFixedSize(34, 34);
    m_pMouseHorizontalInvertButton->setCheckable(true);
    m_pMouseHorizontalInvertButton->setIcon(QIcon::fromTheme(QStringLiteral("MouseInvertHorizontal"), QIcon()));
    m_pMouseHorizontalInvertButton->setToolTip(
        PanoramaTip(QT_TR_NOOP("tooltip Panoramaview MouseHorizontalInvert")));
    connect(m_pMouseHorizontalInvertButton, &QPushButton::clicked, this,
            &HDRPanoramaView::mouseHorizontalInvertClicked);
    row->addWidget(m_pMouseHorizontalInvertButton, 0, Qt::AlignLeft);

    m_pAutoButton = new QPushButton(tr("Panorama Automatic"), this);
    m_pAutoButton->setFixedSize(106, 34);
    m_pAutoButton->setCheckable(true);
    m_pAutoButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview automatic")));
    connect(m_pAutoButton, &QPushButton::clicked, this, &HDRPanoramaView::autoClicked);
    row->addWidget(m_pAutoButton, 0, Qt::AlignLeft);

    m_pExitButton = new QPushButton(tr("Panorama Exit"), this);
    m_pExitButton->setFixedSize(106, 34);
    m_pExitButton->setToolTip(PanoramaTip(QT_TR_NOOP("tooltip Panoramaview verlassen")));
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRPanoramaView::exitClicked);
    row->addWidget(m_pExitButton, 0, Qt::AlignRight);
    column->addLayout(row);

    // Has to come after the buttons are built, since it unchecks the automatic button.
    resetClicked();
    // resetClicked() leaves this counter alone, so after a reset or a drag the automatic path
    // later resumes at the step where it stopped.
    m_iAutoStep = 0;
}

QString HDRPanoramaView::SettingsPath()
{
    return CAppPaths::UserDataFolder() + QStringLiteral("/panorama.ini");
}

void HDRPanoramaView::resetClicked()
{
    m_fYaw = -1.57f;
    m_fPitch = 0.0f;
    // The view opens with a slow turn that the damping in calcView() lets fade, while the zoom
    // eases from 1.3 to 1.0.
    m_fYawSpeed = 0.003f;
    m_fPitchSpeed = 0.0f;
    m_fZoom = 1.3f;
    m_fZoomTarget = 1.0f;
    m_bForceUpdate = true;
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::exitClicked()
{
    close();
}

void HDRPanoramaView::autoClicked()
{
    if (m_pAutoButton->isChecked())
    {
        m_bAutomatic = true;
        // The automatic path sets yaw and pitch directly. With the speeds at zero the camera
        // stands still where the path left it once the mode is switched off.
        m_fYawSpeed = 0.0f;
        m_fPitchSpeed = 0.0f;
        m_fZoomTarget = 1.0f;
    }
    else
        m_bAutomatic = false;
}

void HDRPanoramaView::cursorDrag(qint32 iDeltaX, qint32 iDeltaY)
{
    // Dividing by the root of the zoom slows the turn in a magnified view: a drag of 150 pixels to
    // the left gives a yaw speed of 0.02 at zoom 1 and 0.01 at zoom 4.
    const float s = std::sqrt(m_fZoom);
    m_fYawSpeed = static_cast<float>(iDeltaX) / 15000.0f / s * 2.0f;
    if (m_bMouseHorizontalInvert)
        m_fYawSpeed = -m_fYawSpeed;
    // Pitch reacts twice as strongly as yaw for the same distance, and its sign is reversed unless
    // inversion is on.
    m_fPitchSpeed = m_bMouseVertikalInvert ? static_cast<float>(iDeltaY) / 7500.0f / s * 2.0f
                                           : static_cast<float>(iDeltaY) / -7500.0f / s * 2.0f;
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::wheelZoom(qint32 iDelta)
{
    // The factor applies to the zoom reached so far, not to the pending target, so quick turns
    // during the easing do not multiply fully. A usual notch of 120 gives 1.48, taking 1.3 to
    // about 1.92; -120 gives 0.52. A large negative delta can make the product negative, which the
    // lower bound catches.
    m_fZoomTarget = (static_cast<float>(iDelta) * 0.004f + 1.0f) * m_fZoom;
    if (m_fZoomTarget < 0.5f)
        m_fZoomTarget = 0.5f;
    if (m_fZoomTarget > 5.0f)
        m_fZoomTarget = 5.0f;
    m_bAutomatic = false;
    m_pAutoButton->setChecked(false);
}

void HDRPanoramaView::mouseVertikalInvertClicked()
{
    m_bMouseVertikalInvert = m_pMouseVertikalInvertButton->isChecked();
    MouseInvertToSettings();
}

void HDRPanoramaView::mouseHorizontalInvertClicked()
{
    m_bMouseHorizontalInvert = m_pMouseHorizontalInvertButton->isChecked();
    MouseInvertToSettings();
}

void HDRPanoramaView::MouseInvertFromSettings()
{
    const QString path = SettingsPath();
    // Before the first save there is no file, and the flags and buttons stay as they are.
    if (!QFile::exists(path))
        return;
    CSettingsFile settingsFile(path, CSettingsFile::eRead);
    const QSettings& settings = *settingsFile;
    m_bMouseVertikalInvert = settings.value(QLatin1String(kPanoramaKeyVertical), false).toBool();
    m_bMouseHorizontalInvert = settings.value(QLatin1String(kPanoramaKeyHorizontal), false).toBool();
    // setChecked() does not emit clicked, so loading the choice does not write it back to the
    // file.
    m_pMouseVertikalInvertButton->setChecked(m_bMouseVertikalInvert);
    m_pMouseHorizontalInvertButton->setChecked(m_bMouseHorizontalInvert);
}

void HDRPanoramaView::MouseInvertToSettings() const
{
    // The folder may not exist yet when the first choice is saved; mkpath() accepts one that does.
    QDir().mkpath(CAppPaths::UserDataFolder());
    CSettingsFile settingsFile(SettingsPath());
    QSettings& settings = *settingsFile;
    settings.setValue(QLatin1String(kPanoramaKeyVertical), m_bMouseVertikalInvert);
    settings.setValue(QLatin1String(kPanoramaKeyHorizontal), m_bMouseHorizontalInvert);
    settingsFile.Save();
}

void HDRPanoramaView::calcView()
{
    const double start = GUI::CKitClock::Now();
    const float t = m_fFrameTime;
    const float z0 = m_fZoom;
    // The timer keeps ticking while the camera rests, and this test makes such ticks cheap. Code
    // that changes the picture by other means than speed, zoom target or automatic mode must set
    // m_bForceUpdate, as resetClicked() does.
    if (std::fabs(m_fZoom - m_fZoomTarget) < 0.01f && std::fabs(m_fYawSpeed) < 0.0001f &&
        std::fabs(m_fPitchSpeed) < 0.0001f && !m_bForceUpdate && !m_bAutomatic)
        return;
    // Speeds are radians per 30 ms, so t / 30 keeps the motion about equally fast whatever the
    // timer interval. Yaw is not wrapped and may grow past a full turn.
    m_fYaw += m_fYawSpeed * t / 30.0f;
    m_fPitch += m_fPitchSpeed * t / 30.0f;
    if (m_fPitch <= -fPITCH_LIMIT)
    {
        m_fPitch = -fPITCH_LIMIT;
        // Dropping the speed at the pole lets the view come to rest there; otherwise the leftover
        // speed would keep the idle test from passing.
        m_fPitchSpeed = 0.0f;
    }
    else if (m_fPitch >= fPITCH_LIMIT)
    {
        m_fPitch = fPITCH_LIMIT;
        m_fPitchSpeed = 0.0f;
    }
    if (m_bAutomatic)
    {
        m_iAutoStep += 4;
        const float a = 1.3f * static_cast<float>(m_iAutoStep);
        const float b = 1.2f * static_cast<float>(m_iAutoStep);
        const double pi = static_cast<double>(3.14159265f);
        const double td = static_cast<double>(t) / 30.0;
        // Two slow waves of different frequency are added for each angle, so the path does not
        // repeat soon. Pitch stays within 0.24 either way, far inside the limit, which is why it
        // needs no clamping after this point.
        m_fYaw = static_cast<float>(pi * std::sin(static_cast<double>(a) * 0.000473 * td) +
                                    0.7721 * pi * std::cos(static_cast<double>(a) * 0.000179 * td));
        m_fPitch = static_cast<float>(0.12 * std::cos(static_cast<double>(b) * 0.0037 * td) +
                                      0.12 * std::sin(static_cast<double>(b) * 0.0017 * td));
    }
    else
    {
        // At a 30 ms interval each tick keeps 95% of the speed. The opening yaw speed of 0.003
        // thus falls below the idle threshold of 0.0001 after about 67 ticks.
        const float g = 1.0f - 0.05f * t / 30.0f;
        m_fYawSpeed *= g;
        m_fPitchSpeed *= g;
    }
    // Closes a tenth of the remaining distance per 30 ms: from 1.3 towards 1.0 the first such step
    // gives 1.27. The approach never quite arrives, hence the tolerance of 0.01 in the idle test.
    m_fZoom = z0 + (m_fZoomTarget - z0) * 0.1f * t / 30.0f;

    bool busy = false;
    int iw = 0, ih = 0;
    const unsigned short* result = m_pHost ? m_pHost->GetActualResultBuffer(&iw, &ih) : nullptr;
    if (result && iw > 0 && ih > 0 && m_iViewWidth > 0 && m_iViewHeight > 0)
    {
        // A timer frame never waits for another thread's engine operation: it is skipped instead.
        MP::EngineTryLock lock;
        if (!lock.ownsLock())
        {
            busy = true;
            ++m_iBusySkips;
        }
        else if (void* buffer = MP_UpdateBuffer(static_cast<uint64_t>(m_iViewWidth) * m_iViewHeight * 4))
        {
            auto* view = static_cast<uint32_t*>(buffer);
            MP_MT_CalcPanoramaView(m_iViewWidth, m_iViewHeight, m_iViewWidth, iw, ih, result, m_fYaw, m_fPitch,
                                   m_fZoom, view);
            // QImage wraps the buffer without copying or owning it, so the memory must stay valid
            // while the image is in use.
            QImage image(reinterpret_cast<uchar*>(view), m_iViewWidth, m_iViewHeight, m_iViewWidth * 4,
                         QImage::Format_RGB32);
            HDRPixmapCreator creator(&image);
            m_pViewLabel->setPixmap(creator.m_Pixmap);
            ++m_iRenderCount;
        }
    }
    m_pViewLabel->m_fRenderTime = static_cast<float>(GUI::CKitClock::Now() - start);
    // A frame the busy engine kept from rendering is tried again on the next tick.
    m_bForceUpdate = busy;
}

void HDRPanoramaView::showEvent(QShowEvent* event)
{
    // Forces a full pass so that the render time used below is freshly measured.
    m_bForceUpdate = true;
    calcView();
    // A render of 20 ms gives an interval of 31 ms, which leaves the event loop time between
    // frames. The value stays fixed until the next show.
    m_fFrameTime = 1.5f * m_pViewLabel->m_fRenderTime + 1.0f;
    // A dialog can be shown again without done() in between; replacing the timer keeps two from
    // driving calcView() at once.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRPanoramaView::calcView);
    m_pTimer->start(static_cast<int>(m_fFrameTime));
    MouseInvertFromSettings();
    QDialog::showEvent(event);
}

void HDRPanoramaView::done(int r)
{
    // QDialog's accept() and reject() both end here, so a closed viewer renders no more.
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(r);
}
