/*
 * Develops an exposure on a worker thread and shows the result in a label, with zoom, panning, a
 * grid and a colour pipette in the large preview. StartCalc chooses source and target buffers and
 * hands a job to the shared thread; its finished signal comes back to OnCalcFinished, which shows
 * the picture and lets the controls be used again. In the large preview a histogram event and a
 * paint follow. Painting compares render states to decide between drawing anew and copying the
 * back buffer. One calculation runs at a time across all labels, marked by g_pCalcThread.
 */
#include "windows/raw/CRawModuleImage.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/support/HDRCursor.h"
#include "kit/support/Helper.h"
#include "runtime/MP_enginelock.h"
#include "runtime/kernelthreads.h"
#include "sampling/MP_scalepicture.h"
#include "sampling/MP_zoom.h"
#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleControls.h"
#include "windows/raw/CRawModuleParts.h"
#include "windows/raw/CRawModuleWidgets.h"

// Set only while a label's calculation is under way. It is shared by the labels, so StartCalc
// returns at once in one label while another is calculating.
CRawModuleCalcThread* CRawModuleLabel::g_pCalcThread = nullptr;
Helper::CGrowingBuffer<unsigned short> CRawModuleImage::g_usImageBuffer;

// The thread itself, which outlives single calculations: Worker makes it on first use and
// WaitForCalcThread ends it.
CRawModuleCalcThread* CRawModuleLabel::s_pWorker = nullptr;

CRawModuleCalcThread::CRawModuleCalcThread(QObject* parent) : QThread(parent)
{
    setObjectName(QStringLiteral("CRawModuleCalcThread"));
}

// The flag is set under the mutex so that the thread cannot miss it between testing its condition
// and falling asleep. wait() then blocks until run has returned; destroying a running QThread is
// not allowed.
CRawModuleCalcThread::~CRawModuleCalcThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_cvJob.notify_all();
    wait();
}

// Copies the parameters, but the buffers they point to must stay alive until the job is done. Busy
// is set here and not in run, so a WaitForCalculation that follows at once really waits. A job not
// yet fetched would be replaced; the g_pCalcThread test in StartCalcThread keeps it to one at a
// time.
void CRawModuleCalcThread::Calculate(const SRawModuleCalcThreadParam& param)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pJob = std::make_unique<SRawModuleCalcThreadParam>(param);
        m_bBusy = true;
    }
    m_cvJob.notify_one();
}

// Returns at once when idle. The finished signal is sent only after the waiters are woken, so it
// may still arrive after this returns.
void CRawModuleCalcThread::WaitForCalculation()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_cvIdle.wait(lock, [this] { return !m_bBusy; });
}

void CRawModuleCalcThread::run()
{
    for (;;)
    {
        std::unique_ptr<SRawModuleCalcThreadParam> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // A job already handed over is still carried out after m_bQuit is set: the loop ends
            // only when it wakes without one.
            m_cvJob.wait(lock, [this] { return m_bQuit || m_pJob; });
            if (!m_pJob)
                return;
            job = std::move(m_pJob);
        }
        Develop(*job);
        job.reset();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bBusy = false;
        }
        m_cvIdle.notify_all();
        emit SigFinished();
    }
}

void CRawModuleCalcThread::Develop(const SRawModuleCalcThreadParam& param)
{
    // The conversion drives the task pool as the chain does: the lock covers both.
    MP::EngineLock lock;
    // The series develops only when source and target have the same size. Otherwise just the
    // conversion below runs, on what the target buffer already holds.
    CExposureSeries* series = param.pSeries;
    if (series && param.IsValid() && param.sSource.sizeImage == param.sTarget.sizeImage)
    {
        // The chain makes the picture itself, inside its last pass where it can.
        series->CalcRAWAdjustOnBuffer(param.sData.sData,
                                      static_cast<unsigned>(param.sSource.sizeImage.width()),
                                      static_cast<unsigned>(param.sSource.sizeImage.height()),
                                      param.sSource.pusImage, param.sTarget.pusImage, -1, 0.0f, 1.0f, 1.0f,
                                      param.puiPicture);
        return;
    }
    if (param.puiPicture && param.sTarget.IsValid())
        MP_UI_ConvertRGB48toARGB8888(param.sTarget.sizeImage.width(), param.sTarget.sizeImage.height(),
                                     param.sTarget.pusImage, param.puiPicture);
}

CRawModuleLabel::CRawModuleLabel(QWidget* parent, bool thumbnail)
    : GUI::CBaseLabel(parent), m_bThumbnail(thumbnail)
{
    Init();
    // This timer has no slot; OnProgressTimeout only asks whether it is still active. The
    // indicator therefore appears after half a second, and shorter calculations do not flash it.
    m_pDelayTimer = new QTimer(this);
    m_pDelayTimer->setSingleShot(true);
    m_pDelayTimer->setInterval(500);
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setSingleShot(true);
    m_pProgressTimer->setInterval(100);
    connect(m_pProgressTimer, &QTimer::timeout, this, &CRawModuleLabel::OnProgressTimeout);
}

void CRawModuleLabel::setDocument(CDocument* document)
{
    m_pDocument = document;
}

CExposureSeries* CRawModuleLabel::Series() const
{
    return m_pDocument ? m_pDocument->SettledSeries() : nullptr;
}

CRawModuleLabel::~CRawModuleLabel()
{
    // A label going while its calculation runs: the thread must not report to it afterwards.
    if (m_bCalculating && s_pWorker)
    {
        // The wait comes first because the thread may still be writing into this label's picture
        // and reading its reduced exposure.
        s_pWorker->WaitForCalculation();
        disconnect(s_pWorker, nullptr, this, nullptr);
        // OnCalcFinished will not run for this label any more, so the mark is cleared here; left
        // set, it would keep the other labels from starting a calculation.
        g_pCalcThread = nullptr;
    }
}

CRawModuleCalcThread* CRawModuleLabel::Worker()
{
    if (!s_pWorker)
    {
        s_pWorker = new CRawModuleCalcThread(nullptr);
        s_pWorker->start(QThread::InheritPriority);
    }
    return s_pWorker;
}

void CRawModuleLabel::ReleasePictures()
{
    // Gives up only this label's references. During a calculation m_imgCalcPicture still holds the
    // picture being written, so its pixels stay valid.
    m_aPictures[0] = QImage();
    m_aPictures[1] = QImage();
    // A running calculation still reads the reduced exposure and writes its picture.
    if (m_bCalculating)
        return;
    m_imgCalcPicture = QImage();
    // Swapping with an empty vector returns the memory, which clear() would not. The cleared key
    // below makes StartCalc reduce the exposure again.
    std::vector<unsigned short>().swap(m_vecReduced);
    m_pReducedFrom = nullptr;
    m_sizeReducedFrom = QSize();
    m_sizeReduced = QSize();
}

void CRawModuleLabel::Init()
{
    m_bNeedsCalc = false;
    m_bCalculating = false;
    m_bShowProgress = false;
    m_iCalcIdx = -1;
    m_iProgressStep = 0;
    // 0 stands for no picture, 1 for the source and 2 for the developed result.
    m_iShownImage = 0;
    m_sSourceParam.Clr();
    m_sCalcParam.Clr();
}

// Each request hides the indicator and starts the half-second delay afresh, so a quick series of
// changes does not bring it up. Passing false does not stop the progress timer; its next timeout
// sees the cleared flag and ends the cycle.
void CRawModuleLabel::SetNeedsCalc(bool needs)
{
    m_bNeedsCalc = needs;
    // The indicator goes with the next paint.
    if (m_bShowProgress)
        update();
    m_bShowProgress = false;
    if (needs)
    {
        m_iProgressStep = 0;
        m_pDelayTimer->start();
        m_pProgressTimer->start();
    }
}

// Blocks until the running job is done, then ends the thread. The next calculation makes a new one
// through Worker.
void CRawModuleLabel::WaitForCalcThread()
{
    if (!s_pWorker)
        return;
    s_pWorker->WaitForCalculation();
    delete s_pWorker; // ends the thread
    s_pWorker = nullptr;
    g_pCalcThread = nullptr;
}

// Prepares source, target and picture for one exposure and starts the thread. A thumbnail develops
// a reduced copy of the preview; the large label takes the preview or the full exposure, depending
// on the options. An early return for a busy thread or engine leaves m_bNeedsCalc set, so a later
// update tries again.
void CRawModuleLabel::StartCalc(unsigned int idx, const SRawModuleData& data)
{
    if (g_pCalcThread)
        return;
    CExposureSeries* series = Series();
    if (!series || idx >= static_cast<unsigned>(series->m_vecExposures.size()))
        return;
    CExposure* exposure = series->m_vecExposures[static_cast<int>(idx)];
    if (!exposure)
        return;
    Helper::CGrowingBuffer<unsigned short>* buffer = GetCalcBuffer();
    SRawModuleImageParam source;
    SRawModuleImageParam target;
    const bool previewMode =
        !g_pRawModule || !g_pRawModule->m_pOptions || g_pRawModule->m_pOptions->m_bPreviewMode;
    unsigned short* image =
        (m_bThumbnail || previewMode) ? exposure->m_pusPreviewBuffer : exposure->m_pusBuffer;
    const unsigned iw = (m_bThumbnail || previewMode) ? exposure->m_uiPreviewWidth : exposure->m_uiWidth;
    const unsigned ih = (m_bThumbnail || previewMode) ? exposure->m_uiPreviewHeight : exposure->m_uiHeight;
    if (!image || iw == 0 || ih == 0)
    {
        // Nothing to develop: show nothing rather than an earlier exposure's result.
        m_sSourceParam.Clr();
        m_sCalcParam.Clr();
        SetNeedsCalc(false);
        m_iShownImage = 0;
        setPixmap(QPixmap());
        update();
        return;
    }
    if (m_bThumbnail)
    {
        unsigned w = 0;
        unsigned h = 0;
        CExposureSeries::CalcRAWAdjustMinimumSize(iw, ih, &w, &h);
        if (w == 0 || h == 0)
            return;
        {
            // Only tries the lock, because waiting for the engine here would freeze the window.
            MP::EngineTryLock lock;
            if (!lock.ownsLock())
            {
                // The engine is busy elsewhere: try again on a later turn of the event loop.
                QTimer::singleShot(50, this, [this] { emit SigUpdate(0); });
                return;
            }
            const QSize reduced(static_cast<int>(w), static_cast<int>(h));
            const QSize from(static_cast<int>(iw), static_cast<int>(ih));
            // The reduction is kept between calculations, so changing a setting develops the same
            // small copy again without another zoom. The key is the buffer's address and the
            // sizes, not the contents; ReleasePictures clears it.
            if (m_pReducedFrom != image || m_sizeReducedFrom != from || m_sizeReduced != reduced)
            {
                m_vecReduced.resize(static_cast<size_t>(w) * h * 3);
                MP_MT_zoomPreviewPicture(image, m_vecReduced.data(), static_cast<float>(w),
                                         static_cast<float>(h), static_cast<float>(w), static_cast<float>(iw),
                                         static_cast<float>(ih), 0.0f, 0.0f, static_cast<float>(iw),
                                         static_cast<float>(ih));
                m_pReducedFrom = image;
                m_sizeReducedFrom = from;
                m_sizeReduced = reduced;
            }
            buffer->Allocate(static_cast<std::uint64_t>(w) * h * 3);
        }
        const QSize size(static_cast<int>(w), static_cast<int>(h));
        source = SRawModuleImageParam(m_vecReduced.data(), size);
        target = SRawModuleImageParam(buffer->GetBuffer(), size);
    }
    else
    {
        // Three samples per pixel. The cast comes before the multiplication because 32 bits can
        // overflow: 40000 by 40000 pixels need 4,800,000,000 samples. The buffer's address is
        // taken only afterwards, since Allocate may move it.
        buffer->Allocate(static_cast<std::uint64_t>(iw) * ih * 3);
        source = SRawModuleImageParam(image, QSize(static_cast<int>(iw), static_cast<int>(ih)));
        target = SRawModuleImageParam(buffer->GetBuffer(), source.sizeImage);
    }
    m_sSourceParam = source;
    m_sCalcParam = target;
    SRawModuleCalcThreadParam param(source, target, data);
    param.pSeries = series;
    // The result is converted on the calculation thread into a picture nothing else shares.
    if (QImage* picture = FreePicture(target.sizeImage))
    {
        // The address must be taken before the assignment below. Once two QImages share the
        // pixels, bits() would detach into a copy and the thread would write where
        // m_imgCalcPicture does not look. The second reference also stops FreePicture from
        // offering this picture during the calculation.
        param.puiPicture = reinterpret_cast<std::uint32_t*>(picture->bits());
        m_imgCalcPicture = *picture;
    }
    StartCalcThread(param);
    // StartCalcThread can decline; the reference is then dropped so that the picture counts as
    // free again.
    if (!m_bCalculating)
        m_imgCalcPicture = QImage();
    m_iCalcIdx = static_cast<int>(idx);
}

void CRawModuleLabel::StartCalcThread(const SRawModuleCalcThreadParam& param)
{
    // DisableControls stands last because it has an effect: it must be called only when the
    // calculation will really start. OnCalcFinished undoes it with EnableControls.
    if (g_pCalcThread || !g_pRawModule || !g_pRawModule->DisableControls(nullptr))
        return;
    m_bCalculating = true;
    MP_UI_ResetGlobalCalculationProgress();
    g_pCalcThread = Worker();
    // Connected anew for each calculation, so only the label that started it is told. The signal
    // comes from the worker thread; the queued connection runs the slot in the label's own thread,
    // where widgets may be used.
    connect(g_pCalcThread, &CRawModuleCalcThread::SigFinished, this, &CRawModuleLabel::OnCalcFinished,
            Qt::QueuedConnection);
    g_pCalcThread->Calculate(param);
}

void CRawModuleLabel::OnCalcFinished()
{
    // The mark may be gone already: WaitForCalcThread can clear it after the signal was queued,
    // and the queued call still arrives.
    if (g_pCalcThread)
    {
        disconnect(g_pCalcThread, &CRawModuleCalcThread::SigFinished, this, &CRawModuleLabel::OnCalcFinished);
        g_pCalcThread = nullptr;
    }
    // Both flags must be down before ShowCalcImage, which returns without showing anything while
    // either is set.
    SetNeedsCalc(false);
    m_bCalculating = false;
    ShowCalcImage();
    // The result goes to the screen before the rest of the window is brought up to date.
    if (isVisible())
        repaint();
    if (g_pRawModule)
        g_pRawModule->EnableControls();
    emit SigUpdate(4);
}

QImage* CRawModuleLabel::FreePicture(const QSize& size)
{
    // The pixels go into a picture of the label's own that the pixmap then shares (every pixel is
    // opaque: as RGB32 it needs no premultiplied copy). The picture written is one nothing else holds;
    // the other may still be shown.
    QImage* picture = nullptr;
    for (QImage& candidate : m_aPictures)
        if (candidate.size() == size && candidate.isDetached())
            picture = &candidate;
    if (!picture)
    {
        // Without a match one of the two pictures is replaced: the first if nobody shares it or it
        // is empty, else the second. Replacing a shared one only drops this label's reference; a
        // pixmap showing it keeps its pixels.
        picture = m_aPictures[0].isDetached() || m_aPictures[0].isNull() ? &m_aPictures[0] : &m_aPictures[1];
        *picture = QImage(size, QImage::Format_RGB32);
    }
    // The conversion is given no row length, so rows must follow each other without padding: 101
    // pixels must take exactly 404 bytes. A failed allocation gives a null picture and ends here
    // too.
    if (picture->isNull() || picture->bytesPerLine() != size.width() * 4)
        return nullptr;
    return picture;
}

void CRawModuleLabel::ShowPicture(const QImage& picture, const SRawModuleImageParam& param)
{
    setPixmap(QPixmap::fromImage(picture));
    SpecialUpdate(param);
}

// Converts on the calling thread. With invalid parameters or no picture to write to, the label
// keeps showing what it had.
void CRawModuleLabel::ShowImageBuffer(const SRawModuleImageParam& param)
{
    if (!param.IsValid())
        return;
    QImage* picture = FreePicture(param.sizeImage);
    if (!picture)
        return;
    MP_UI_ConvertRGB48toARGB8888(param.sizeImage.width(), param.sizeImage.height(), param.pusImage,
                                 reinterpret_cast<uint32_t*>(picture->bits()));
    ShowPicture(*picture, param);
}

void CRawModuleLabel::ShowCalcImage()
{
    if (m_bNeedsCalc || m_bCalculating)
        return;
    if (!m_imgCalcPicture.isNull() && m_imgCalcPicture.size() == m_sCalcParam.sizeImage &&
        m_sCalcParam.IsValid())
    {
        // Converted on the calculation thread already.
        const QImage picture = m_imgCalcPicture;
        // Emptied before showing, because a reference left here would keep the picture from
        // becoming free later. The local copy holds the pixels until the pixmap shares them.
        m_imgCalcPicture = QImage();
        ShowPicture(picture, m_sCalcParam);
    }
    else
    {
        m_imgCalcPicture = QImage();
        ShowImageBuffer(m_sCalcParam);
    }
    m_iShownImage = 2;
}

void CRawModuleLabel::ShowSourceImage()
{
    ShowImageBuffer(m_sSourceParam);
    m_iShownImage = 1;
}

// The timer is single-shot and restarted here, so the cycle runs on by itself until m_bNeedsCalc
// is cleared. One step per 100 ms takes the white dot round the 16 positions in about 1.6 seconds;
// counting down makes it move clockwise.
void CRawModuleLabel::OnProgressTimeout()
{
    if (!m_bNeedsCalc)
        return;
    if (!m_pDelayTimer->isActive())
    {
        m_bShowProgress = true;
        m_iProgressStep = Helper::MathLoop(m_iProgressStep - 1, 0, 15);
    }
    m_pProgressTimer->start();
    repaint();
}

void CRawModuleLabel::paintEvent(QPaintEvent* event)
{
    GUI::CBaseLabel::paintEvent(event);
    QPainter painter(this);
    DrawProgress(painter);
}

void CRawModuleLabel::DrawProgress(QPainter& painter) const
{
    if (!m_bShowProgress)
        return;
    // Radius of the circle of dots and of one dot. The large preview needs at least 90 pixels (2 *
    // (40 + 5)) on its shorter side, a thumbnail 54; in less room nothing is drawn.
    const int R = m_bThumbnail ? 24 : 40;
    const int r = m_bThumbnail ? 3 : 5;
    const QRect cr = contentsRect();
    const double w = cr.width();
    const double h = cr.height();
    if (0.5 * std::min(w, h) < R + r)
        return;
    const QPointF c(cr.x() + 0.5 * w, cr.y() + 0.5 * h);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(0x50, 0x50, 0x50));
    for (int i = 0; i < 16; ++i)
    {
        const double a = i * 22.5 * M_PI / 180.0;
        const QPointF p(c.x() + R * std::cos(a), c.y() - R * std::sin(a));
        painter.setBrush(i == m_iProgressStep ? Qt::white : Qt::black);
        painter.drawEllipse(p, r, r);
    }
    if (!m_bThumbnail && m_bCalculating && R > 10)
    {
        const int a = R - 10;
        const QPoint centre((cr.left() + cr.right()) / 2, (cr.top() + cr.bottom()) / 2);
        const QRect outer(centre.x() - a, centre.y() - a, 2 * a + 2, 2 * a + 2);
        const QRect inner = outer.adjusted(6, 6, -6, -6);
        QPainterPath ring;
        ring.addRect(outer);
        QPainterPath hole;
        hole.addEllipse(inner);
        // Clipping to the area outside the inner circle lets plain filled ellipses and pies appear
        // as a ring 6 pixels wide.
        painter.setClipPath(ring.subtracted(hole));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawEllipse(outer);
        const int d = static_cast<int>(MP_UI_GetGlobalCalculationProgress() * 360.0f);
        if (d > 1)
        {
            painter.setPen(Qt::white);
            painter.setBrush(Qt::white);
            // Qt counts in sixteenths of a degree, anticlockwise from three o'clock. The pie
            // starts at twelve o'clock and the negative span runs clockwise: a progress of 0.25
            // gives d = 90, a quarter turn.
            painter.drawPie(outer, 90 * 16, -d * 16);
        }
        painter.setClipping(false);
        painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(outer);
        painter.drawEllipse(inner);
    }
    painter.restore();
}

namespace
{
QEvent::Type RawModuleHistogramEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
} // namespace

namespace RawModuleZoom
{
// Zoom 1 is the picture fitted into the view, and the limit shows one picture pixel as about ten
// view pixels. For a 3000 by 2000 picture in a 1000 by 800 view the terms are 30 and 25, so the
// limit is 30. An empty view or picture gives 0, which SetZoomFactor takes as no zoom possible.
float FactorMax(const QSizeF& view, const QSizeF& pixmap)
{
    if (view.width() <= 0 || view.height() <= 0 || pixmap.width() <= 0 || pixmap.height() <= 0)
        return 0.0f;
    return Helper::MathMax(static_cast<float>(10.0 * pixmap.width() / view.width()),
                           static_cast<float>(10.0 * pixmap.height() / view.height()), 1.0f);
}

// Maps the zoom to 0..1 on a logarithmic scale, so equal steps multiply the zoom by equal factors.
// With a limit of 25, a zoom of 5 gives 0.5. FromStrengthRel is the inverse.
float StrengthRel(float zoom, float max)
{
    const float l = Helper::MathLogB(1.1f, max);
    return Helper::MathPos(0.0f, l, Helper::MathLogB(1.1f, zoom));
}

float FromStrengthRel(float rel, float max)
{
    const float l = Helper::MathLogB(1.1f, max);
    return std::pow(1.1f, Helper::MathLerp<float>(0.0f, l, rel));
}
} // namespace RawModuleZoom

CRawModuleImage::CRawModuleImage(QWidget* parent) : CRawModuleLabel(parent, false)
{
    // The paint covers the whole label: the window's background beneath it is not drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    SetBorderSize(3.0f);
    Init();
}

void CRawModuleImage::Init()
{
    RawModuleControls::NoteInit("preview");
    // Must come before the base class's Init: ReleasePictures looks at m_bCalculating to spare the
    // buffers of a running calculation, and that Init clears the flag.
    Exit();
    CRawModuleLabel::Init();
    // Mode 0 is idle, 1 is panning with the left button, 2 is the pipette.
    m_iMode = 0;
    m_bOnImage = false;
    m_bResetZoom = false;
    m_bGridDrawn = false;
    m_fZoom = 1.0f;
    m_ptCenter = QPointF(0.5, 0.5);
    m_dRatioX = 1.0;
    m_dRatioY = 1.0;
    m_ptLast = QPointF();
    m_rectImage = QRectF();
}

void CRawModuleImage::Exit()
{
    m_imgBuffer = QImage();
    m_bBufferCurrent = false;
    m_bBufferBehind = false;
    setPixmap(QPixmap());
    ReleasePictures();
    m_sHistogramParam.Clr();
}

// With calc set, a new development is requested. Otherwise the label is repainted only if its
// render state has changed. A request still open from an earlier call is tried again here even
// when calc is false, which is how a start put off by a busy engine is made up for.
void CRawModuleImage::Update(bool calc, unsigned int idx, const SRawModuleData& data)
{
    const CExposureSeries* series = Series();
    if (!series || idx >= static_cast<unsigned>(series->m_vecExposures.size()))
    {
        // No exposure selected: nothing to show, and nothing to wait for.
        SetNeedsCalc(false);
        if (!pixmap().isNull())
            setPixmap(QPixmap());
        update();
        return;
    }
    if (calc)
        SetNeedsCalc(true);
    else if (!NeedsCalc() && (!(m_bBufferCurrent || m_bBufferBehind) ||
                              !(CurrentRenderState(BackgroundColor()) == m_sRenderState)))
        update(); // the view changed (zoom, panning, grid, smoothing); an unchanged one is not painted again
    if (NeedsCalc())
    {
        // The calculation may grow (and so move) the buffer a queued histogram would read.
        m_sHistogramParam.Clr();
        StartCalc(idx, data);
    }
    else if (m_iMode == 2)
    {
        QApplication::changeOverrideCursor(m_bOnImage ? HDRCursor::Pipette : QCursor(Qt::ForbiddenCursor));
    }
}

void CRawModuleImage::SpecialUpdate(const SRawModuleImageParam& param)
{
    // The picture reaches the screen first; the histogram follows on a later turn of the event
    // loop, posted below the repaint's priority so that the repaint comes first (it reads the
    // buffer under the engine's lock, so a calculation started meanwhile makes it wait for the next
    // picture).
    m_sHistogramParam = param;
    // At most one event is queued. If another picture arrives before it is handled, the parameters
    // stored above are simply the newer ones.
    if (!m_bHistogramPending)
    {
        m_bHistogramPending = true;
        QCoreApplication::postEvent(this, new QEvent(RawModuleHistogramEventType()),
                                    Qt::LowEventPriority - 1);
    }
    // Done only now because the zoom limit depends on the size of the new pixmap. Preview mode
    // starts fitted, the full exposure at one picture pixel per view pixel.
    if (m_bResetZoom)
    {
        const bool previewMode =
            !g_pRawModule || !g_pRawModule->m_pOptions || g_pRawModule->m_pOptions->m_bPreviewMode;
        if (previewMode)
            SetZoomFactor(1.0f);
        else
            SetZoom(QPointF(0.5, 0.5), 1.0f);
        m_bResetZoom = false;
    }
}

bool CRawModuleImage::event(QEvent* event)
{
    if (event->type() == RawModuleHistogramEventType())
    {
        OnHistogram();
        return true;
    }
    return CRawModuleLabel::event(event);
}

// Clearing m_sHistogramParam, as Update and Exit do, is the way to cancel a queued histogram: the
// event still arrives but finds nothing valid to read.
void CRawModuleImage::OnHistogram()
{
    m_bHistogramPending = false;
    if (m_sHistogramParam.IsValid() && g_pRawModule && g_pRawModule->m_pTopControls)
        g_pRawModule->m_pTopControls->UpdateHistogramm(m_sHistogramParam);
}

QSizeF CRawModuleImage::ViewSize() const
{
    return fSafeContentsRect().size();
}

QSizeF CRawModuleImage::PixmapSize() const
{
    return QSizeF(pixmap().size());
}

float CRawModuleImage::GetZoomFactorMax() const
{
    return RawModuleZoom::FactorMax(ViewSize(), PixmapSize());
}

void CRawModuleImage::SetZoomFactor(float zoom)
{
    const float max = GetZoomFactorMax();
    // Without a view or picture the limit is 0, and std::clamp must not be called with an upper
    // bound below the lower one.
    if (max <= 0.0f)
        return;
    m_fZoom = std::clamp(zoom, 1.0f, max);
}

// The scale is view pixels per picture pixel: a 3000 by 2000 picture in a 1000 by 800 view gets
// max(3, 2.5) = 3 for scale 1, and three times the fitted width of 1000 is the full 3000. The
// centre is relative to the picture and is limited later, in CalcParam.
void CRawModuleImage::SetZoom(const QPointF& centre, float scale)
{
    const QSizeF v = ViewSize();
    const QSizeF p = PixmapSize();
    if (v.width() <= 0 || v.height() <= 0 || p.width() <= 0 || p.height() <= 0)
        return;
    SetZoomFactor(std::max(static_cast<float>(p.width() / v.width()) * scale,
                           static_cast<float>(p.height() / v.height()) * scale));
    m_ptCenter = centre;
}

void CRawModuleImage::Zoom(float factor)
{
    SetZoomFactor(factor * m_fZoom);
}

float CRawModuleImage::GetZoomStrengthRel() const
{
    return RawModuleZoom::StrengthRel(m_fZoom, GetZoomFactorMax());
}

void CRawModuleImage::SetZoomStrengthRel(float rel)
{
    if (GetZoomFactorMax() <= 0.0f)
        return;
    SetZoomFactor(RawModuleZoom::FromStrengthRel(rel, GetZoomFactorMax()));
}

void CRawModuleImage::OnWheel(int delta)
{
    if (m_iMode != 0)
        return;
    // The two factors are reciprocal, so a step in and a step out cancel each other, except where
    // the zoom limits cut in.
    Zoom(delta >= 0 ? 1.1f : 0.9090909f);
    emit SigUpdate(4);
}

// Gives the position within the picture, 0 to 1 on each axis, using the rectangle from the last
// CalcParam. The 3.0 repeats the border size set in the constructor, and the two must change
// together. With no picture the result is (-1, -1), off the image.
QPointF CRawModuleImage::GetImagePosRel(const QPoint& pos) const
{
    const QSizeF v = ViewSize();
    if (v.width() <= 0 || v.height() <= 0 || m_rectImage.width() <= 0 || m_rectImage.height() <= 0)
        return QPointF(-1, -1);
    const QPointF rel = MousePosToRel(pos);
    const double cw = v.width() + 2.0 * 3.0;
    const double ch = v.height() + 2.0 * 3.0;
    return QPointF((rel.x() * cw - m_rectImage.left()) / m_rectImage.width(),
                   (rel.y() * ch - m_rectImage.top()) / m_rectImage.height());
}

void CRawModuleImage::CalcParam()
{
    m_rectImage = QRectF();
    const QRectF view = fSafeContentsRect();
    const QSizeF p = PixmapSize();
    if (view.width() <= 0 || view.height() <= 0 || p.width() <= 0 || p.height() <= 0 || m_fZoom <= 0)
        return;
    const double W = view.width();
    const double H = view.height();
    const QSizeF fitted = Helper::MathAdjustAspect(view.size(), p);
    // Above 1 on the axis where the fitted picture leaves room. mouseMoveEvent uses the ratios to
    // turn a movement across the view into one across the picture.
    m_dRatioX = W / fitted.width();
    m_dRatioY = H / fitted.height();
    const float rw = m_fZoom * static_cast<float>(fitted.width());
    const float rh = m_fZoom * static_cast<float>(fitted.height());
    // Limits the centre and returns the picture's offset, which works out as half the view minus
    // centre times picture size. For a view of 1000 and a picture of 4000, the centre may lie
    // between 0.125 and 0.875: at 0.125 the offset is 0, at 0.5 it is -1500, so no edge comes
    // inside the view. A picture that fits has its centre forced to 0.5.
    auto axis = [](float room, float size, float zoomed, qreal* centre)
    {
        const float a = room - 0.5f * size;
        const float b = 0.5f * size;
        float lo = 0.5f;
        float hi = 0.5f;
        if (room < 0)
        {
            lo = Helper::MathPos(a, b, room);
            hi = Helper::MathPos(a, b, 0.0f);
        }
        (void)zoomed;
        *centre = std::clamp(static_cast<float>(*centre), lo, hi);
        return Helper::MathLerp<float>(a, b, 1.0f - static_cast<float>(*centre));
    };
    qreal cx = m_ptCenter.x();
    qreal cy = m_ptCenter.y();
    const float ox = axis(static_cast<float>(W) - rw, static_cast<float>(W), rw, &cx);
    const float oy = axis(static_cast<float>(H) - rh, static_cast<float>(H), rh, &cy);
    // Stores the limited centre, so dragging past an edge does not build up a distance that must
    // be dragged back first.
    m_ptCenter = QPointF(cx, cy);
    m_rectImage = QRectF(view.x() + ox, view.y() + oy, rw, rh);
}

// Gathers what decides the pixels of a drawing. A new setting that affects Render must be added
// here, or paints will go on showing the old drawing. The call also refreshes m_rectImage and
// m_ptCenter through CalcParam.
CRawModuleImage::SRenderState CRawModuleImage::CurrentRenderState(const QColor& background)
{
    CalcParam();
    const bool smooth =
        !g_pRawModule || !g_pRawModule->m_pOptions || g_pRawModule->m_pOptions->m_bSmoothTransform;
    const CRawModuleControls* controls = g_pRawModule ? g_pRawModule->m_pControls : nullptr;
    return SRenderState{pixmap().cacheKey(),
                        m_rectImage,
                        fSafeContentsRect(),
                        smooth,
                        controls && controls->IsGridEnabled(),
                        controls ? controls->m_fGridSize : 0.0f,
                        background.rgba()};
}

MP::SPictureScale CRawModuleImage::ScaleJob(const QImage& picture, QImage& buffer, const QRect& contents,
                                            const QRectF& view, const QRectF& target)
{
    // The buffer holds the label's contents: positions and clip move by their corner.
    const QRect clip = view.toAlignedRect().translated(-contents.topLeft()).intersected(buffer.rect());
    MP::SPictureScale job;
    job.src = reinterpret_cast<const std::uint32_t*>(picture.constBits());
    job.srcW = picture.width();
    job.srcH = picture.height();
    job.srcStride = picture.bytesPerLine() / 4;
    job.dst = reinterpret_cast<std::uint32_t*>(buffer.bits());
    job.dstW = buffer.width();
    job.dstH = buffer.height();
    job.dstStride = buffer.bytesPerLine() / 4;
    job.x = target.x() - contents.x();
    job.y = target.y() - contents.y();
    job.w = target.width();
    job.h = target.height();
    job.clipX0 = clip.left();
    job.clipY0 = clip.top();
    // The right and bottom limits are exclusive, while QRect::right() names the last pixel inside.
    job.clipX1 = clip.left() + clip.width();
    job.clipY1 = clip.top() + clip.height();
    return job;
}

void CRawModuleImage::DrawPicture(QPainter& p, QImage& buffer, const QRectF& view, const QRectF& target, bool smooth)
{
    // The painter keeps the view's clip afterwards (the grid is drawn inside it).
    p.setClipRect(view);
    const QImage picture = pixmap().toImage();
    // The scaler writes straight into the pixels and knows nothing of the painter's clip, so the
    // job carries the clip itself. It handles whole 32-bit pixels; other formats take the
    // painter's way below.
    if (smooth && picture.format() == QImage::Format_RGB32 && buffer.format() == QImage::Format_RGB32)
    {
        // Smooth scaling with the engine's bilinear scaler, in row bands on the task pool while the
        // engine is free (alone on this thread otherwise: the pixels are the same either way).
        const MP::SPictureScale job = ScaleJob(picture, buffer, contentsRect(), view, target);
        const int threads = MP_UI_GetIdealThreadCount();
        if (threads > 1)
        {
            MP::EngineTryLock lock;
            MP::ScalePicture(job, lock.ownsLock() ? threads : 1);
        }
        else
        {
            MP::ScalePicture(job, 1);
        }
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    p.drawImage(target, picture, QRectF(picture.rect()));
}

// Draws into a picture whose origin is the corner of the contents; the translation lets the
// painter use label coordinates. With drawImage false only the border and the strip around the
// view are renewed, and the previous picture stays in the view.
void CRawModuleImage::Render(QImage& buffer, const SRenderState& state, const QColor& background, bool drawImage)
{
    const QRect cr = contentsRect();
    QPainter p(&buffer);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.translate(-cr.topLeft());
    // Between the border's line and the view the background shows (the grid's lines cross it): laid
    // again at every drawing, whatever the pixels held before.
    const QRectF view = state.rectView;
    for (const QRect& r : QRegion(cr) - QRegion(view.toAlignedRect()))
        p.fillRect(r, background);
    DrawBorder(p);
    m_bGridDrawn = false;
    if (!drawImage)
        return;
    // Only the part of the view the picture leaves free needs the background.
    QRegion free(view.toAlignedRect());
    if (!pixmap().isNull())
        free -= state.rectImage.toRect().adjusted(1, 1, -1, -1);
    for (const QRect& r : free)
        p.fillRect(r, background);
    if (!pixmap().isNull())
        DrawPicture(p, buffer, view, state.rectImage, state.bSmooth);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(0.5);
    DrawGrid(p);
}

QImage CRawModuleImage::DirectTarget(QPainter& painter, const QRegion& region) const
{
    // The contents' pixels in the picture the painter paints (the window's backing store, or the
    // picture of a grab), when that is a plain 32-bit picture the paint may cover whole: the contents
    // are then drawn there as into the back buffer, at the same coordinates, without the copy.
    const QRect cr = contentsRect();
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || cr.isEmpty())
        return QImage();
    auto* target = static_cast<QImage*>(device);
    const QTransform t = painter.deviceTransform();
    // The pixels are written directly below, so the format must match, no scaling may apply and
    // the shift must be in whole pixels. isDetached matters because constBits makes no copy of its
    // own: with a shared picture, other holders would see the change.
    if (target->format() != QImage::Format_RGB32 || target->devicePixelRatio() != 1.0 || !target->isDetached() ||
        t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return QImage();
    const QRect onDevice = cr.translated(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    // The whole contents must be this paint's to write: inside the picture, the region asked for and
    // the engine's clip (nothing lies over them).
    const QRegion clip = engine->systemClip();
    if (!target->rect().contains(onDevice) || !(QRegion(cr) - region).isEmpty() ||
        (!clip.isEmpty() && !(QRegion(onDevice) - clip).isEmpty()))
        return QImage();
    uchar* bits = const_cast<uchar*>(target->constBits()) + static_cast<qsizetype>(onDevice.y()) * target->bytesPerLine() +
                  static_cast<qsizetype>(onDevice.x()) * 4;
    // Wraps the target's memory without owning it, so the result is valid only during this paint.
    // An empty image tells paintEvent to use the back buffer.
    return QImage(bits, onDevice.width(), onDevice.height(), target->bytesPerLine(), QImage::Format_RGB32);
}

// Three stages follow a change of view. The first paint goes straight to the screen and sets
// m_bBufferBehind; a second paint of the same state renders into the back buffer and sets
// m_bBufferCurrent; further ones only copy the buffer. Where DirectTarget gives nothing, the first
// paint goes through the buffer at once.
void CRawModuleImage::paintEvent(QPaintEvent* event)
{
    // The theme's colour is looked up once a paint (a lookup resolves the theme's codes).
    const QColor background = BackgroundColor();
    const QRect cr = contentsRect();
    if (m_imgBuffer.isNull() || m_imgBuffer.size() != cr.size())
    {
        m_imgBuffer = QImage(cr.size(), QImage::Format_RGB32);
        m_imgBuffer.fill(background);
        m_bBufferCurrent = false;
        m_bBufferBehind = false;
    }
    // What the back buffer shows: a paint that would draw the same again (a refresh of the window,
    // the pointer moving over the preview) only puts the buffer on the screen.
    const SRenderState state = CurrentRenderState(background);
    const QRectF view = state.rectView;
    const bool drawImage = !NeedsCalc() && view.width() > 0 && view.height() > 0;
    QPainter painter(this);
    if (cr != rect())
    {
        // The label is marked opaque, so Qt does not clear it beforehand and the area outside the
        // contents must be filled here.
        const QRegion margins = QRegion(rect()) - QRegion(cr);
        for (const QRect& r : margins)
            painter.fillRect(r, background);
    }
    const bool changed = !m_bBufferCurrent || !(state == m_sRenderState);
    // Drawn straight last time and asked again unchanged (a refresh of the window): the back buffer
    // takes it now, so that later refreshes only copy it.
    const bool refresh = m_bBufferBehind && state == m_sRenderState;
    if (drawImage && changed && !refresh)
    {
        // A new picture or view goes straight to the screen; the back buffer follows when a paint
        // needs it.
        QImage direct = DirectTarget(painter, event->region());
        if (!direct.isNull())
        {
            Render(direct, state, background, true);
            m_sRenderState = state;
            m_bBufferCurrent = false;
            m_bBufferBehind = true;
            DrawProgress(painter);
            return;
        }
    }
    // Otherwise the buffer would show whatever it held before that picture. The stored state is
    // used, not the present one, and the key makes sure the pixmap is still the same.
    if (!drawImage && m_bBufferBehind && m_sRenderState.iPixmapKey == pixmap().cacheKey())
    {
        // A calculation is awaited over the picture last drawn straight: the buffer shows it now.
        Render(m_imgBuffer, m_sRenderState, background, true);
    }
    m_bBufferBehind = false;
    if (!drawImage || changed)
    {
        Render(m_imgBuffer, state, background, drawImage);
        // While a calculation is wanted the buffer keeps the previous picture.
        m_bBufferCurrent = drawImage;
        if (drawImage)
            m_sRenderState = state;
    }
    painter.drawImage(cr.topLeft(), m_imgBuffer);
    // Drawn on the screen and not into the buffer, so the dots leave no trace in later copies.
    DrawProgress(painter);
}

void CRawModuleImage::DrawGrid(QPainter& painter)
{
    if (!g_pRawModule || !g_pRawModule->m_pControls || !g_pRawModule->m_pControls->IsGridEnabled())
        return;
    const QRect cr = contentsRect();
    const int c = std::min(cr.width(), cr.height());
    const float t = Helper::MathLerp<float>(0.15f, 1.0f, g_pRawModule->m_pControls->m_fGridSize);
    // The squared t makes the slider finer at small sizes. For a shorter side of 600 the spacing
    // lies between 10 and 120: size 0 gives about 12, 0.5 about 46 and 1 gives 120. It must be at
    // least 1, or the loops below would not advance.
    const int g = std::max(1, Helper::MathLerp<int>(std::max(c / 60, 3), std::max(c / 5, 3), t * t));
    painter.setPen(QPen(Qt::white, 1));
    const QPoint centre = cr.center();
    // Lines start half a spacing from the centre on either side, so the middle of the contents
    // lies inside a cell and not on a line.
    for (int y = centre.y() - g / 2; y >= cr.top(); y -= g)
        GUI::DrawShadowedLine(painter, QLine(cr.left(), y, cr.right(), y), 1);
    for (int y = centre.y() + g / 2; y <= cr.bottom(); y += g)
        GUI::DrawShadowedLine(painter, QLine(cr.left(), y, cr.right(), y), 1);
    for (int x = centre.x() - g / 2; x >= cr.left(); x -= g)
        GUI::DrawShadowedLine(painter, QLine(x, cr.top(), x, cr.bottom()), 1);
    for (int x = centre.x() + g / 2; x <= cr.right(); x += g)
        GUI::DrawShadowedLine(painter, QLine(x, cr.top(), x, cr.bottom()), 1);
    m_bGridDrawn = true;
}

bool CRawModuleImage::PickColor(QColor& colour, const QPointF& p) const
{
    colour = QColor(0, 0, 0);
    const QPixmap pm = pixmap();
    if (pm.isNull() || pm.width() < 1 || pm.height() < 1)
        return false;
    // The position 1.0 would fall just outside: with a width of 800 it gives 800, limited to 799.
    // Only that one pixel is then copied and converted, not the whole pixmap.
    const int px = std::clamp(Helper::MathRound(static_cast<float>(pm.width() * p.x())), 0, pm.width() - 1);
    const int py = std::clamp(Helper::MathRound(static_cast<float>(pm.height() * p.y())), 0, pm.height() - 1);
    const QImage one = pm.copy(px, py, 1, 1).toImage();
    if (one.width() != 1 || one.height() != 1)
        return false;
    colour = QColor::fromRgb(one.pixel(0, 0));
    return true;
}

void CRawModuleImage::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = GetImagePosRel(event->pos());
    if (event->button() == Qt::LeftButton && IsOnImage(p))
    {
        if (m_iMode == 0)
        {
            m_ptLast = MousePosToRel(event->pos());
            m_iMode = 1;
        }
        else if (m_iMode == 2)
        {
            QColor colour;
            if (PickColor(colour, p))
            {
                // Asks for the end of the pipette first and passes on the colour afterwards.
                emit SigPipette(false);
                emit SigSetColor(colour);
            }
        }
    }
    else if (event->button() == Qt::RightButton && m_iMode == 0)
    {
        // Shows the undeveloped source while the right button is held; mouseReleaseEvent brings
        // the result back.
        ShowSourceImage();
    }
    emit SigUpdate(4);
    CRawModuleLabel::mousePressEvent(event);
}

void CRawModuleImage::mouseMoveEvent(QMouseEvent* event)
{
    m_bOnImage = IsOnImage(GetImagePosRel(event->pos()));
    if (m_iMode == 1 && m_fZoom > 0)
    {
        const QPointF q = MousePosToRel(event->pos());
        // The subtraction makes the picture follow the pointer. At zoom 4 and a ratio of 1, a drag
        // over a tenth of the width moves the centre by 0.025. CalcParam applies the limits
        // afterwards.
        m_ptCenter.ry() -= (q.y() - m_ptLast.y()) * m_dRatioY / m_fZoom;
        m_ptCenter.rx() -= (q.x() - m_ptLast.x()) * m_dRatioX / m_fZoom;
        m_ptLast = q;
    }
    emit SigUpdate(0);
    CRawModuleLabel::mouseMoveEvent(event);
}

void CRawModuleImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_iShownImage != 2)
        ShowCalcImage();
    // Releasing a button ends a pan but not the pipette, which stays active until
    // OnPipette(false).
    m_iMode = m_iMode == 2 ? 2 : 0;
    m_ptLast = QPointF();
    emit SigUpdate(4);
    CRawModuleLabel::mouseReleaseEvent(event);
}

void CRawModuleImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        const QPointF p = GetImagePosRel(event->pos());
        // Toggles between the fitted view and one picture pixel per view pixel, centred on the
        // clicked point.
        if (Helper::MathIsEqualFlt(m_fZoom, 1.0f))
        {
            if (IsOnImage(p))
                SetZoom(p, 1.0f);
        }
        else
        {
            SetZoomFactor(1.0f);
        }
        emit SigUpdate(4);
    }
    // Not handed to the base: it would take the second press of the pair for the start of a pan.
    event->accept();
}

void CRawModuleImage::wheelEvent(QWheelEvent* event)
{
    OnWheel(event->angleDelta().y());
    CRawModuleLabel::wheelEvent(event);
}

void CRawModuleImage::leaveEvent(QEvent* event)
{
    m_bOnImage = false;
    emit SigUpdate(0);
    CRawModuleLabel::leaveEvent(event);
}

// Switching on works only from the idle mode and only if DisableControls agrees. Switching off
// returns early unless the pipette is active, so a repeated call does not enable the controls a
// second time.
void CRawModuleImage::OnPipette(bool on)
{
    if (on)
    {
        if (m_iMode != 0 || !g_pRawModule || !g_pRawModule->DisableControls(this))
            return;
        m_iMode = 2;
    }
    else
    {
        if (m_iMode != 2)
            return;
        if (g_pRawModule)
            g_pRawModule->EnableControls();
        if (QWidget* w = QApplication::widgetAt(QCursor::pos()))
            w->repaint();
        m_iMode = 0;
    }
}

// Only sends the request; m_iMode stays as it is until OnPipette(false) is called.
void CRawModuleImage::OnAbort()
{
    emit SigPipette(false);
}
