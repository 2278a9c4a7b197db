/*
 * Plays an exposure series as a film: a relative position from 0 to 1 is turned into two
 * neighbouring exposures and a blend between them, which the engine renders into the picture, with
 * a film strip below it. SPlayParam holds the user's settings and the position, SSequenceMetric
 * derives the exposure pair from that position, and both labels read these two through the player.
 * A timer moves the position and calls CSequencePlayer::Update, which refreshes the metric first
 * and the labels after it. The labels render only when the engine's lock is free and otherwise try
 * again on a later tick. Showing the window sets up the sequence and starts the timer, hiding it
 * stops the timer.
 */
#include "windows/viewers/CSequencePlayer.h"

#include <QButtonGroup>
#include <QEnterEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "services/HDRPixmapCreator.h"
#include "kit/CKitClock.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/HDRSlider.h"
#include "runtime/MP_enginelock.h"
#include "views/MP_compare.h"

namespace CSequencePlayer_local
{
const char* const kSliderStops = "stop:0 #3f3f3f, stop:1 #dfdfdf";

// A NaN fails both comparisons and comes back unchanged, so a caller that may hold one has to test
// for it first, as SSequenceMetric::Update does.
float Clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

QSpacerItem* Spacer()
{
    return new QSpacerItem(0, 34, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

QIcon ThemeIcon(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QIcon());
}

// Grows the buffer to w x h pixels; a large enough block stays.
void Grow(Helper::CGrowingBuffer<unsigned int>& buffer, int w, int h)
{
    if (w < 1 || h < 1)
        return;
    // Both factors are widened before the multiplication, so the pixel count is formed in 64 bits
    // and not in int.
    buffer.Allocate(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h));
}

// The QImage wraps the buffer's memory without copying it, four bytes per pixel and w * 4 per row.
// The buffer must therefore already hold w x h pixels, which the labels ensure by calling Grow
// with the same size first.
QPixmap PixmapOf(Helper::CGrowingBuffer<unsigned int>& buffer, int w, int h)
{
    QImage image(reinterpret_cast<uchar*>(buffer.GetBuffer()), w, h, w * 4, QImage::Format_ARGB32);
    HDRPixmapCreator creator(&image);
    return creator.m_Pixmap;
}

bool HasPicture(const QLabel* label)
{
    // The pixmap is kept in a named variable because the check takes its address.
    const QPixmap p = label->pixmap();
    return GUI::IsPixmapValid(&p);
}

// Draws the label's picture into its placement; false when the placement is empty.
bool DrawPictureInto(QPainter& painter, const QLabel* label, const QRectF& rect)
{
    if (rect.width() <= 0.0 || rect.height() <= 0.0)
        return false;
    painter.drawPixmap(QRect(qRound(rect.x()), qRound(rect.y()), qRound(rect.width()), qRound(rect.height())),
                       label->pixmap());
    return true;
}
} // namespace CSequencePlayer_local

using namespace CSequencePlayer_local;

// ---------------------------------------------------------------------------------------------------
// Play parameters

void SPlayParam::Reset()
{
    // The speed range is only a placeholder until Init knows the number of exposures, and the
    // default speed stays 0 until then.
    m_fSpeedMin = fSPEED_MIN;
    m_fSpeedMax = fSPEED_MAX;
    m_fSpeedDefault = 0.0f;
    m_eMode = ePM_NONE;
    m_bImageBlend = false;
    m_fSpeed = 0.0f;
    m_fDirection = 0.0f;
    m_fPosRel = 0.0f;
    m_fWeightBlendRel = 0.0f;
    // Comes last because it copies m_fSpeedDefault into the speed and derives the direction from
    // the default mode.
    SetDefault();
}

// Restores what the user can set, but leaves the position and the speed range alone, so pressing
// the default button does not jump within the sequence.
void SPlayParam::SetDefault()
{
    m_bImageBlend = bDEFAULT_IMAGE_BLEND;
    m_fSpeed = m_fSpeedDefault;
    m_fWeightBlendRel = fDEFAULT_WEIGHT_BLEND_REL;
    SetPlayMode(eDEFAULT_MODE);
}

void SPlayParam::SetPlayMode(EPlayMode mode)
{
    m_eMode = mode;
    switch (mode)
    {
    case ePM_FORWARD:
        m_fDirection = 1.0f;
        break;
    case ePM_BACKWARD:
        m_fDirection = -1.0f;
        break;
    case ePM_PINGPONG:
        // Ping-pong keeps the direction it is already moving in, so choosing it again in mid-run
        // does not turn the playback round. From a standstill (0) it starts forward.
        m_fDirection = m_fDirection >= 0.0f ? 1.0f : -1.0f;
        break;
    default:
        m_fDirection = 0.0f;
        break;
    }
}

void SPlayParam::Init(int count)
{
    if (count < 2)
    {
        Reset();
        return;
    }
    const float b = static_cast<float>(count) / 2.5f;
    m_fSpeedMin = Clamp(0.2f * b, 0.2f, 1.0f);
    m_fSpeedMax = Clamp(5.0f * b, 5.0f, 500.0f);
    m_fSpeedDefault = Clamp(b, m_fSpeedMin, m_fSpeedMax);
    // A speed below fSPEED_MIN counts as not chosen yet and starts at the default. Any other speed
    // is kept from the last opening and only clamped to the new range.
    if (m_fSpeed < fSPEED_MIN)
        m_fSpeed = m_fSpeedDefault;
    m_fSpeed = Clamp(m_fSpeed, m_fSpeedMin, m_fSpeedMax);
}

// Decides whether the default button is enabled. Mode and blend are compared with fixed values, so
// these must stay in step with eDEFAULT_MODE and bDEFAULT_IMAGE_BLEND, which SetDefault uses. The
// speed may differ by one percent of its range (0.096 for a range of 0.4 to 10), which absorbs the
// rounding of the conversion to the slider and back.
bool SPlayParam::IsDefault() const
{
    return m_eMode == ePM_PINGPONG && m_bImageBlend &&
           std::fabs(m_fSpeed - m_fSpeedDefault) <= 0.01f * (m_fSpeedMax - m_fSpeedMin) &&
           std::fabs(m_fWeightBlendRel - fDEFAULT_WEIGHT_BLEND_REL) <= 0.01f;
}

// The result is a fraction from 0 to 1, not a percentage: speed 2 in a range of 0.4 to 10 gives
// 1.6 / 9.6, about 0.167. An empty range gives 0 instead of dividing by zero.
float SPlayParam::SpeedToPercent(float speed) const
{
    float r = 0.0f;
    if (m_fSpeedMax - m_fSpeedMin > 0.0f)
        r = (Clamp(speed, m_fSpeedMin, m_fSpeedMax) - m_fSpeedMin) / (m_fSpeedMax - m_fSpeedMin);
    return Clamp(r, 0.0f, 1.0f);
}

// Inverse of SpeedToPercent within the range: 0.5 in a range of 0.4 to 10 gives 5.2.
float SPlayParam::PercentToSpeed(float percent) const
{
    return Clamp(m_fSpeedMin + (m_fSpeedMax - m_fSpeedMin) * Clamp(percent, 0.0f, 1.0f), m_fSpeedMin,
                 m_fSpeedMax);
}

// ---------------------------------------------------------------------------------------------------
// Position to exposures

void SSequenceMetric::Reset()
{
    m_uiImageIdx = 0;
    m_uiImageIdxNext = 0;
    m_fBlendRel = 0.0f;
    m_fSpeedScale = 0.0f;
    m_uiSteps = 0;
    m_iCount = 0;
}

// With fewer than two exposures there is no pair to blend, so the metric stays in its reset state
// and IsValid reports false.
void SSequenceMetric::Init(int count)
{
    Reset();
    if (count <= 1)
        return;
    m_iCount = count;
    // Dividing by the count makes a longer series take longer at the same speed. Five exposures
    // give 0.0002.
    m_fSpeedScale = (1.0f / static_cast<float>(count)) * 0.001f;
    // This equals (count - 1) * 255 + 1: 255 blend steps for each neighbouring pair and one more
    // for the end. Three exposures give 511.
    m_uiSteps = static_cast<unsigned>(count) * 255u - 254u;
}

// Both indices are held at the last exposure, so for the last one they are equal. Update
// recognises the missing successor by that.
void SSequenceMetric::SetImageIdx(unsigned index)
{
    const unsigned last = m_iCount > 0 ? static_cast<unsigned>(m_iCount - 1) : 0u;
    m_uiImageIdx = std::min(index, last);
    m_uiImageIdxNext = std::min(index + 1, last);
}

void SSequenceMetric::Update(float posRel)
{
    if (m_iCount <= 1 || m_uiSteps == 0)
        return;
    // A position that is not finite is treated as the start, since converting NaN to unsigned is
    // undefined.
    const float p = std::isfinite(posRel) ? Clamp(posRel, 0.0f, 1.0f) : 0.0f;
    const unsigned s = std::min(static_cast<unsigned>(static_cast<float>(m_uiSteps) * p), m_uiSteps);
    // Three exposures at position 0.6 give s = 306 of 511, so i = 1 and the blend is 51 / 256,
    // about 0.2, between exposures 1 and 2.
    const unsigned i = s / 255u;
    SetImageIdx(i);
    if (m_uiImageIdx < m_uiImageIdxNext)
        m_fBlendRel = static_cast<float>(s - 255u * i) / 256.0f;
    else
    {
        // At the end there is no successor, so the last pair is shown with the second exposure at
        // full weight. Three exposures at position 1 give s = 511 and i = 2, which becomes the
        // pair 1 and 2 with blend 1. Without this step IsValid would reject the end position.
        SetImageIdx(static_cast<unsigned>(m_iCount - 2));
        m_fBlendRel = 1.0f;
    }
}

bool SSequenceMetric::IsIdxValid(unsigned index) const
{
    return m_iCount > 0 && index < static_cast<unsigned>(m_iCount);
}

bool SSequenceMetric::IsValid() const
{
    // The strict comparison also rejects the reset state, where both indices are 0.
    return m_uiImageIdx < m_uiImageIdxNext && IsIdxValid(m_uiImageIdx) && IsIdxValid(m_uiImageIdxNext);
}

// ---------------------------------------------------------------------------------------------------
// Picture

CSequenceImageLabel::CSequenceImageLabel(CSequencePlayer* player) : GUI::CBaseLabel(player), m_pPlayer(player)
{
    setAttribute(Qt::WA_MouseTracking);
    SetBorderSize(fBORDER_SIZE);
    Reset();
}

void CSequenceImageLabel::Reset()
{
    m_bShowFileName = false;
    m_Rect = QRectF();
}

// Places the picture and renders the current blend into it. False means only that the engine was
// busy and the call should be repeated. True also covers the cases where nothing could be
// rendered; the previous picture then stays.
bool CSequenceImageLabel::Update()
{
    m_Rect = QRectF();
    const QRectF s = fSafeContentsRect();
    if (!(s.width() > 0.0) || !(s.height() > 0.0))
        return true;
    m_Rect = s;
    int W = 0, H = 0;
    m_pPlayer->SourceSize(&W, &H);
    const QSizeF fitted = Helper::MathAdjustAspect(s.size(), QSizeF(W, H));
    m_Rect.setSize(fitted);
    // Centres the fitted picture in the free area: a width of 600 within 1000 moves it 200 to the
    // right.
    m_Rect.moveLeft(s.x() + std::max(s.width() - fitted.width(), 0.0) / 2.0);
    m_Rect.moveTop(s.y() + std::max(s.height() - fitted.height(), 0.0) / 2.0);
    const int w = qRound(m_Rect.width()), h = qRound(m_Rect.height());
    Grow(m_Buffer, w, h);
    const SSequenceMetric& metric = m_pPlayer->m_Metric;
    CExposureSeries* series = m_pPlayer->Series();
    if (!metric.IsValid() || !series || w < 1 || h < 1)
        return true;
    const int a = static_cast<int>(metric.m_uiImageIdx), b = static_cast<int>(metric.m_uiImageIdxNext);
    const unsigned short* imageA = series->GetExposureBuffer(a);
    const unsigned short* autoA = series->GetAWeightBuffer(a);
    const short* manualA = series->GetMWeightBuffer(a);
    const unsigned short* imageB = series->GetExposureBuffer(b);
    const unsigned short* autoB = series->GetAWeightBuffer(b);
    const short* manualB = series->GetMWeightBuffer(b);
    // The blend needs picture, automatic weights and manual weights of both exposures. If one is
    // missing this counts as finished, and the next regular picture tick asks again.
    if (!imageA || !autoA || !manualA || !imageB || !autoB || !manualB)
        return true;
    // The renderer runs on the engine's task pool: while another thread holds the engine the
    // picture waits for a later tick instead of blocking the window.
    MP::EngineTryLock lock;
    if (!lock.ownsLock())
        return false;
    const SPlayParam& param = m_pPlayer->m_PlayParam;
    if (MP_UI_previewSequenceBlend(W, H, imageA, autoA, manualA, imageB, metric.m_fBlendRel,
                                   param.m_fWeightBlendRel, autoB, manualB, w, h, m_Buffer.GetBuffer(), 1,
                                   param.m_bImageBlend ? 1 : 0) != 0)
        return true;
    setPixmap(PixmapOf(m_Buffer, w, h));
    return true;
}

// Called by the label's own enter and leave events and by the film strip's signal, so the name
// also appears while the mouse is over the strip.
void CSequenceImageLabel::OnShowFileName(bool bState)
{
    if (bState == m_bShowFileName)
        return;
    m_bShowFileName = bState;
    repaint();
}

void CSequenceImageLabel::enterEvent(QEnterEvent* event)
{
    OnShowFileName(true);
    GUI::CBaseLabel::enterEvent(event);
}

void CSequenceImageLabel::leaveEvent(QEvent* event)
{
    OnShowFileName(false);
    GUI::CBaseLabel::leaveEvent(event);
}

void CSequenceImageLabel::paintEvent(QPaintEvent*)
{
    if (!HasPicture(this))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(painter);
    // The name is drawn after the picture because the picture would cover it.
    if (DrawPictureInto(painter, this, m_Rect) && m_bShowFileName)
        DrawFileName(painter);
    painter.end();
}

QString CSequenceImageLabel::ShownFileName() const
{
    const SSequenceMetric& metric = m_pPlayer->m_Metric;
    CExposureSeries* series = m_pPlayer->Series();
    if (!metric.IsValid() || !series)
        return QString();
    // Names the exposure that dominates the blend: 0.2 gives the first of the pair, and from 0.5
    // on it is the second.
    const unsigned index = metric.m_fBlendRel < 0.5f ? metric.m_uiImageIdx : metric.m_uiImageIdxNext;
    return series->GetFileName(static_cast<int>(index));
}

void CSequenceImageLabel::DrawFileName(QPainter& painter)
{
    const QRect contents = contentsRect();
    const SSequenceMetric& metric = m_pPlayer->m_Metric;
    CExposureSeries* series = m_pPlayer->Series();
    if (!contents.isValid() || !metric.IsValid() || !series)
        return;
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(16);
    painter.setFont(font);
    const QRect text = contents.adjusted(16, 16, -16, -16);
    const QString name = ShownFileName();
    // The dark copy, shifted by one pixel, goes first and serves as a shadow, so the white name on
    // top stays readable over bright pictures.
    painter.setPen(QColor(0x2E2E2E));
    painter.drawText(text.translated(1, 1), Qt::AlignHCenter | Qt::AlignBottom, name);
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignBottom, name);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------------
// Film strip

CSequenceTimelineLabel::CSequenceTimelineLabel(CSequencePlayer* player)
    : GUI::CBaseLabel(player), m_pPlayer(player)
{
    SetBorderSize(fBORDER_SIZE);
    Reset();
}

void CSequenceTimelineLabel::Reset()
{
    m_bUpdateTimeline = false;
    m_bDragging = false;
    m_Rect = QRectF();
}

// Only marks the strip as outdated. The next Update renders it, so several requests in a row cost
// one rendering.
void CSequenceTimelineLabel::OnUpdateTimeline()
{
    m_bUpdateTimeline = true;
}

// Rendering the strip is tied to the flag, while the repaint at the end happens on each call that
// has room to draw, because the position line moves on nearly every tick of the playback.
void CSequenceTimelineLabel::Update()
{
    m_Rect = QRectF();
    const QRectF s = fSafeContentsRect();
    if (!(s.width() > 0.0) || !(s.height() > 0.0))
        return;
    m_Rect = s;
    const int w = qRound(m_Rect.width()), h = qRound(m_Rect.height());
    Grow(m_Buffer, w, h);
    if (m_bUpdateTimeline)
    {
        bool done = true;
        const int count = m_pPlayer->Count();
        CExposureSeries* series = m_pPlayer->Series();
        if (count > 1 && series && w > 0 && h > 0)
        {
            // Never more frames than the array holds, whatever the series' length.
            const int frames = std::min(count, iMAX_FRAMES);
            // Starts out as null pointers, so the entries behind the last frame are defined.
            const uint16_t* images[iMAX_FRAMES] = {};
            for (int i = 0; i < frames; ++i)
                images[i] = series->GetExposureBuffer(i);
            int W = 0, H = 0;
            m_pPlayer->SourceSize(&W, &H);
            MP::EngineTryLock lock;
            if (!lock.ownsLock())
                done = false; // the engine is busy: the strip is rebuilt on a later update
            else if (MP_UI_previewSequenceTimeline(W, H, w, h, frames, images, m_Buffer.GetBuffer(),
                                                   m_pPlayer->m_PlayParam.m_bImageBlend ? 1 : 0) == 0)
                setPixmap(PixmapOf(m_Buffer, w, h));
        }
        // The flag survives only a busy engine. A series that is too short or a failed rendering
        // clears it, so the strip is not attempted again on each tick.
        if (done)
            m_bUpdateTimeline = false;
    }
    repaint();
}

// Horizontal place of the position line in label coordinates, or -1 while the strip has no
// placement, which DrawTimePos takes as a sign to draw nothing. With the strip at x = 10 and 800
// wide, position 0.25 gives 210.
float CSequenceTimelineLabel::GetTimelinePos() const
{
    if (!(m_Rect.width() > 0.0) || !(m_Rect.height() > 0.0))
        return -1.0f;
    const double p = m_pPlayer->m_PlayParam.m_fPosRel * m_Rect.width() + m_Rect.x();
    return static_cast<float>(std::max(m_Rect.x(), std::min(p, m_Rect.x() + m_Rect.width())));
}

float CSequenceTimelineLabel::GetTimelinePosRel(const QPoint& point) const
{
    if (!(m_Rect.width() > 0.0) || !(m_Rect.height() > 0.0))
        return 0.0f;
    // Reverses GetTimelinePos: x = 210 gives 0.25 again. The clamp matters while dragging, when
    // the mouse may leave the strip on either side.
    return Clamp(static_cast<float>((point.x() - m_Rect.x()) / m_Rect.width()), 0.0f, 1.0f);
}

bool CSequenceTimelineLabel::IsHitting(const QPoint& point) const
{
    if (!(m_Rect.width() > 0.0) || !(m_Rect.height() > 0.0))
        return false;
    const int x0 = qRound(m_Rect.x()), y0 = qRound(m_Rect.y());
    const int w = qRound(m_Rect.width()), h = qRound(m_Rect.height());
    // The last column and row do not count. With the strip at x = 10 and 800 wide, x from 10 to
    // 808 hits; position 1 is reached by dragging on from there.
    return x0 <= point.x() && point.x() < x0 + w - 1 && y0 <= point.y() && point.y() < y0 + h - 1;
}

void CSequenceTimelineLabel::DrawTimePos(QPainter& painter)
{
    const float p = GetTimelinePos();
    if (p < 0.0f)
        return;
    painter.save();
    QPen pen(QColor(255, 255, 255, 255));
    // A cosmetic pen keeps its width of one pixel whatever transformation the painter has.
    pen.setCosmetic(true);
    pen.setWidth(1);
    painter.setPen(pen);
    const QLineF line(p, m_Rect.y(), p, m_Rect.y() + m_Rect.height());
    painter.drawLines(&line, 1);
    painter.restore();
}

void CSequenceTimelineLabel::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (IsHitting(pos))
    {
        // Only a press on the strip starts a drag. While the flag is set, CSequencePlayer::OnTimer
        // leaves the position to the mouse.
        m_bDragging = true;
        emit SigSequencePosRel(GetTimelinePosRel(pos));
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CSequenceTimelineLabel::mouseMoveEvent(QMouseEvent* event)
{
    // There is no hit test here, so a drag goes on beyond the strip's edges and stops at 0 or 1.
    if (m_bDragging)
        emit SigSequencePosRel(GetTimelinePosRel(event->position().toPoint()));
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CSequenceTimelineLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CSequenceTimelineLabel::enterEvent(QEnterEvent* event)
{
    emit SigShowFileName(true);
    GUI::CBaseLabel::enterEvent(event);
}

void CSequenceTimelineLabel::leaveEvent(QEvent* event)
{
    emit SigShowFileName(false);
    GUI::CBaseLabel::leaveEvent(event);
}

void CSequenceTimelineLabel::paintEvent(QPaintEvent*)
{
    if (!HasPicture(this))
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawBorder(painter);
    DrawPictureInto(painter, this, m_Rect);
    DrawTimePos(painter);
    painter.end();
}

// ---------------------------------------------------------------------------------------------------
// Player

CSequencePlayer::CSequencePlayer(QWidget* parent) : GUI::CDialog(parent)
{
    setObjectName(QStringLiteral("sequence_player_window"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    m_iWidth = static_cast<int>(geometry.width() * fWINDOW_SCALE);
    m_iHeight = static_cast<int>(geometry.height() * fWINDOW_SCALE);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Sequence Player"));
    setWindowOpacity(1.0);
    auto* layout = new QVBoxLayout;
    GUI::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setLayout(layout);
    // The order of the Create calls is the order of the rows from top to bottom. CreateTimeline
    // also connects to the image label and uses m_iHeight, so both must exist before it.
    CreateTimer();
    CreateUpperControls(layout);
    CreateImage(layout);
    CreatePlayControls(layout);
    CreateTimeline(layout);
    CreatePageControls(layout);
    Clear();
}

// The document is held as a plain pointer. Null is allowed: Series() then returns null and the
// player has nothing to show.
void CSequencePlayer::setDocument(CDocument* document)
{
    m_pDocument = document;
}

// Asked anew on each use instead of being cached, so callers must test for null every time.
CExposureSeries* CSequencePlayer::Series() const
{
    return m_pDocument ? m_pDocument->SettledSeries() : nullptr;
}

int CSequencePlayer::Count() const
{
    const CExposureSeries* series = Series();
    return series ? static_cast<int>(series->m_vecExposures.size()) : 0;
}

// Gives 0 x 0 without a series. The renderers receive this size together with the exposure
// buffers, so it has to describe those buffers.
void CSequencePlayer::SourceSize(int* width, int* height) const
{
    *width = *height = 0;
    const CExposureSeries* series = Series();
    if (!series)
        return;
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    *width = static_cast<int>(preview ? series->m_uiPreviewWidth : series->m_uiWidth);
    *height = static_cast<int>(preview ? series->m_uiPreviewHeight : series->m_uiHeight);
}

void CSequencePlayer::CreateTimer()
{
    m_pTimer = new QTimer(this);
    m_pTimer->setSingleShot(false);
    connect(m_pTimer, &QTimer::timeout, this, &CSequencePlayer::OnTimer);
    m_dLastTime = 0.0;
}

void CSequencePlayer::StartTimer()
{
    // Set before the start, so that the first tick does not count the time the window was hidden.
    m_dLastTime = GUI::CKitClock::Now();
    m_pTimer->start(static_cast<int>(SPlayParam::fREFRESH_INTERVAL));
}

void CSequencePlayer::StopTimer()
{
    m_pTimer->stop();
}

void CSequencePlayer::CreateUpperControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    layout->addLayout(row);
    row->addItem(Spacer());
    m_pBlendButton = new QPushButton(this);
    m_pBlendButton->setFixedSize(34, 34);
    m_pBlendButton->setCheckable(true);
    m_pBlendButton->setChecked(false);
    m_pBlendButton->setIcon(ThemeIcon("SequenceEnableBlend"));
    m_pBlendButton->setToolTip(ToolTip(tr("tooltip Sequence Player Window Enable Image Blend")));
    connect(m_pBlendButton, &QPushButton::toggled, this, &CSequencePlayer::OnEnableImageBlend);
    row->addWidget(m_pBlendButton, 0, Qt::AlignHCenter);
    row->addSpacing(GUI::AdjustWidth(34));
    m_pWeightSlider = new HDRSlider(this, tr("Gewichtung"), tr("-"), tr("+"), true);
    m_pWeightSlider->SetStyleSheet(QString::fromLatin1(kSliderStops));
    m_pWeightSlider->setFixedWidth(136);
    m_pWeightSlider->SetValueVisible(false);
    m_pWeightSlider->m_bContinuousUpdate = true;
    m_pWeightSlider->SetCenterValueFloat(SPlayParam::fDEFAULT_WEIGHT_BLEND_REL);
    m_pWeightSlider->setToolTip(ToolTip(tr("tooltip Sequence Player Window Weight Blend")));
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnWeightBlendUpdated);
    row->addWidget(m_pWeightSlider, 0, Qt::AlignHCenter);
    row->addItem(Spacer());
}

void CSequencePlayer::CreateImage(QVBoxLayout* layout)
{
    m_pImageLabel = new CSequenceImageLabel(this);
    m_pImageLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    layout->addWidget(m_pImageLabel);
}

void CSequencePlayer::CreatePlayControls(QVBoxLayout* layout)
{
    static const char* const icons[3] = {"SequenceFlipFlop", "SequenceForward", "SequenceBackward"};
    // QT_TR_NOOP only marks the texts for translation; tr() in the loop below looks them up.
    static const char* const tips[3] = {QT_TR_NOOP("tooltip Sequence Player Window Mode PingPong"),
                                        QT_TR_NOOP("tooltip Sequence Player Window Mode Forward"),
                                        QT_TR_NOOP("tooltip Sequence Player Window Mode Backward")};
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    layout->addLayout(row);
    row->addItem(Spacer());
    m_pModeGroup = new QButtonGroup(this);
    m_pModeGroup->setExclusive(true);
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new QPushButton(this);
        button->setFixedSize(34, 34);
        button->setCheckable(true);
        button->setChecked(false);
        button->setIcon(ThemeIcon(icons[i]));
        button->setToolTip(ToolTip(tr(tips[i])));
        // The index becomes the button's id, which OnModeChanged casts to EPlayMode and
        // UpdateControls uses in reverse. The order of the icons and tips must therefore match the
        // enum's values.
        m_pModeGroup->addButton(button, i);
        m_pModeButtons[i] = button;
        row->addWidget(button, 0, Qt::AlignLeft);
    }
    // Reacts to pressing and not to a change of the checked state, so UpdateControls can check a
    // button without calling OnModeChanged.
    connect(m_pModeGroup, &QButtonGroup::idPressed, this, &CSequencePlayer::OnModeChanged);
    row->addSpacing(GUI::AdjustWidth(34));
    m_pPlayButton = new QPushButton(this);
    m_pPlayButton->setFixedSize(68, 34);
    m_pPlayButton->setIcon(ThemeIcon("SequencePlay"));
    m_pPlayButton->setToolTip(ToolTip(tr("tooltip Sequence Player Window Play Pause")));
    connect(m_pPlayButton, &QPushButton::clicked, this, &CSequencePlayer::OnPlay);
    row->addWidget(m_pPlayButton, 0, Qt::AlignHCenter);
    row->addSpacing(GUI::AdjustWidth(34));
    m_pSpeedSlider = new HDRSlider(this, tr("Geschwindigkeit"), tr("-"), tr("+"), true);
    m_pSpeedSlider->SetStyleSheet(QString::fromLatin1(kSliderStops));
    m_pSpeedSlider->setFixedWidth(136);
    m_pSpeedSlider->SetValueVisible(false);
    m_pSpeedSlider->m_bContinuousUpdate = true;
    m_pSpeedSlider->setToolTip(ToolTip(tr("tooltip Sequence Player Window Speed")));
    connect(m_pSpeedSlider, &HDRSlider::valueUpdated, this, &CSequencePlayer::OnSpeedUpdated);
    row->addWidget(m_pSpeedSlider);
    row->addItem(Spacer());
}

void CSequencePlayer::CreateTimeline(QVBoxLayout* layout)
{
    m_pTimelineLabel = new CSequenceTimelineLabel(this);
    m_pTimelineLabel->setFixedHeight(m_iHeight / 16);
    m_pTimelineLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    layout->addWidget(m_pTimelineLabel);
    layout->addSpacing(GUI::AdjustHeight(17));
    connect(this, &CSequencePlayer::SigUpdateTimeline, m_pTimelineLabel,
            &CSequenceTimelineLabel::OnUpdateTimeline);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigShowFileName, m_pImageLabel,
            &CSequenceImageLabel::OnShowFileName);
    connect(m_pTimelineLabel, &CSequenceTimelineLabel::SigSequencePosRel, this,
            &CSequencePlayer::OnSequencePosRel);
}

void CSequencePlayer::CreatePageControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    layout->addLayout(row);
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setFixedSize(106, 34);
    m_pDefaultButton->setIcon(ThemeIcon("SetDefault"));
    m_pDefaultButton->setToolTip(ToolTip(tr("tooltip Sequence Player Window Defaults")));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &CSequencePlayer::OnDefault);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    m_pCloseButton->setFixedSize(106, 34);
    m_pCloseButton->setToolTip(ToolTip(tr("tooltip Sequence Player Window Close")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &CSequencePlayer::OnFinish);
    row->addWidget(m_pCloseButton, 0, Qt::AlignRight);
}

void CSequencePlayer::Clear()
{
    m_PlayParam.Reset();
    Reset();
}

// Resets the playback but not m_PlayParam, so settings and position last from one opening of the
// window to the next. Clear drops those too.
void CSequencePlayer::Reset()
{
    m_bPlaying = false;
    m_fImageTime = 0.0f;
    m_bImagePending = false;
    m_Metric.Reset();
}

void CSequencePlayer::InitSequence()
{
    const int count = Count();
    if (count <= 1)
        return;
    // The range must be known before the slider is given its centre, which is derived from it.
    m_PlayParam.Init(count);
    m_pSpeedSlider->SetCenterValueFloat(m_PlayParam.SpeedToPercent(m_PlayParam.m_fSpeedDefault));
    m_Metric.Init(count);
    Update(true, true);
    // Sent after the update, so the strip is rendered by the next Update, which showEvent calls
    // right away.
    emit SigUpdateTimeline();
}

void CSequencePlayer::Update(bool bControls, bool bImage)
{
    // Must come before the labels are updated, since the picture reads its exposure pair from the
    // metric.
    m_Metric.Update(m_PlayParam.m_fPosRel);
    if (bImage || m_bImagePending)
        m_bImagePending = !m_pImageLabel->Update();
    m_pTimelineLabel->Update();
    if (bControls)
        UpdateControls();
}

void CSequencePlayer::UpdateControls()
{
    // A change here emits toggled and so runs OnEnableImageBlend, which comes back to this method
    // once. The parameter already holds the same value, so the second call changes nothing and the
    // loop ends.
    m_pBlendButton->setChecked(m_PlayParam.m_bImageBlend);
    m_pWeightSlider->SetValueFloat(m_PlayParam.m_fWeightBlendRel);
    const int mode = static_cast<int>(m_PlayParam.m_eMode);
    if (mode >= 0 && mode < 3)
        m_pModeButtons[mode]->setChecked(true);
    else
    {
        // An exclusive group does not let its checked button be unchecked, so this is lifted while
        // all three are cleared.
        m_pModeGroup->setExclusive(false);
        for (QPushButton* b : m_pModeButtons)
            b->setChecked(false);
        m_pModeGroup->setExclusive(true);
    }
    m_pSpeedSlider->SetValueFloat(m_PlayParam.SpeedToPercent(m_PlayParam.m_fSpeed));
    m_pDefaultButton->setEnabled(!m_PlayParam.IsDefault());
}

// Moves the position on each tick but asks for a new picture only once per fIMAGE_INTERVAL, while
// the line on the strip follows each tick. This runs on during a pause too, so a position dragged
// on the strip still reaches the picture.
void CSequencePlayer::OnTimer()
{
    if (!isVisible())
        return;
    const double now = GUI::CKitClock::Now();
    const float dt = static_cast<float>(now - m_dLastTime);
    // Updated during pauses and drags as well, so playback goes on from where it stands and does
    // not leap over the time in between.
    m_dLastTime = now;
    if (m_bPlaying && !m_pTimelineLabel->m_bDragging)
    {
        SPlayParam& p = m_PlayParam;
        // With five exposures, speed 2 and dt = 16 the step is 2 * 0.0002 * 16 = 0.0064. From
        // 0.998 this leads to 1.0044: ping-pong turns round and the clamp below holds the position
        // at 1, while forward play starts again at 0.
        float pos = p.m_fSpeed * m_Metric.m_fSpeedScale * dt * p.m_fDirection + p.m_fPosRel;
        if (pos > 1.0f)
        {
            if (p.m_eMode == SPlayParam::ePM_PINGPONG)
                p.m_fDirection = -1.0f;
            else
                pos = 0.0f;
        }
        else if (pos < 0.0f)
        {
            if (p.m_eMode == SPlayParam::ePM_PINGPONG)
                p.m_fDirection = 1.0f;
            else
                pos = 1.0f;
        }
        p.m_fPosRel = Clamp(pos, 0.0f, 1.0f);
    }
    m_fImageTime += dt;
    if (m_fImageTime >= SPlayParam::fIMAGE_INTERVAL)
    {
        // Keeps the remainder so the pictures hold their average pace: with an interval of 40, a
        // sum of 47 would leave 7.
        m_fImageTime = std::max(m_fImageTime - SPlayParam::fIMAGE_INTERVAL, 0.0f);
        Update(false, true);
    }
    else
        Update(false, false);
}

void CSequencePlayer::OnPlay()
{
    // Pausing only clears the flag; the timer goes on and keeps the picture and the strip up to
    // date.
    m_bPlaying = !m_bPlaying;
    if (m_bPlaying)
        m_dLastTime = GUI::CKitClock::Now();
    Update(true, true);
}

void CSequencePlayer::OnModeChanged(int iButtonIdx)
{
    if (iButtonIdx >= 0 && iButtonIdx <= 2)
        m_PlayParam.SetPlayMode(static_cast<SPlayParam::EPlayMode>(iButtonIdx));
    Update(true, true);
}

void CSequencePlayer::OnSpeedUpdated()
{
    m_PlayParam.m_fSpeed = m_PlayParam.PercentToSpeed(m_pSpeedSlider->GetValueFloat());
    Update(true, true);
}

void CSequencePlayer::OnWeightBlendUpdated()
{
    m_PlayParam.m_fWeightBlendRel = m_pWeightSlider->GetValueFloat();
    Update(true, true);
}

void CSequencePlayer::OnEnableImageBlend(bool bState)
{
    m_PlayParam.m_bImageBlend = bState;
    Update(true, true);
    // The strip is rendered with the blend setting too, so it has to be rebuilt.
    emit SigUpdateTimeline();
}

void CSequencePlayer::OnDefault()
{
    // If this changes the blend setting, the button's toggled signal, sent from UpdateControls,
    // also has the strip rebuilt.
    m_PlayParam.SetDefault();
    Update(true, true);
}

void CSequencePlayer::OnFinish()
{
    accept();
}

void CSequencePlayer::OnSequencePosRel(float fPosRel)
{
    // Only stores the position; the next timer tick brings it to the line and the picture. Without
    // a valid exposure pair the position stays as it was.
    if (m_Metric.IsValid())
        m_PlayParam.m_fPosRel = Clamp(fPosRel, 0.0f, 1.0f);
}

void CSequencePlayer::showEvent(QShowEvent* event)
{
    Reset();
    InitSequence();
    // Needed although InitSequence updates as well: it renders the strip requested there, and it
    // sets the controls when the series has fewer than two exposures and InitSequence returned
    // early.
    Update(true, true);
    StartTimer();
    setFocus(Qt::OtherFocusReason);
    GUI::CDialog::showEvent(event);
}

void CSequencePlayer::hideEvent(QHideEvent* event)
{
    // No ticks run while the window is hidden; the next showEvent starts the timer again.
    StopTimer();
    GUI::CDialog::hideEvent(event);
}
