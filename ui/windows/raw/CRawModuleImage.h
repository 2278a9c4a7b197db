// The previews of the RAW adjustment window: a label that develops one exposure on a worker thread
// (one calculation at a time in the whole window, input blocked meanwhile) and shows a spinning
// indicator while it waits, and the large preview with zoom, panning, the before view, grid and
// colour pipette.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QThread>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "exposure/SRawModuleData.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/support/HelperBuffers.h"
#include "sampling/MP_scalepicture.h"

class CDocument;
class CExposureSeries;
class CShortcutHelper;
class QTimer;

struct SRawModuleImageParam
{
    SRawModuleImageParam() = default;
    SRawModuleImageParam(unsigned short* image, const QSize& size) : pusImage(image), sizeImage(size) {}
    void Clr()
    {
        pusImage = nullptr;
        sizeImage = QSize(0, 0);
    }
    bool IsValid() const { return pusImage && sizeImage.width() > 0 && sizeImage.height() > 0; }

    unsigned short* pusImage = nullptr;
    QSize sizeImage = QSize(0, 0);
};

struct SRawModuleCalcThreadParam
{
    SRawModuleCalcThreadParam(const SRawModuleImageParam& source, const SRawModuleImageParam& target,
                              const SRawModuleData& data)
        : sSource(source), sTarget(target), sData(data)
    {
    }
    bool IsValid() const { return sSource.IsValid() && sTarget.IsValid(); }

    SRawModuleImageParam sSource;
    SRawModuleImageParam sTarget;
    SRawModuleData sData;
    // The series whose adjustment chain develops the picture; null: the source is only converted.
    CExposureSeries* pSeries = nullptr;
    // The 32-bit picture (rows of the target's width) the result is converted into on the calculation
    // thread, while the task pool is still awake; null: the label converts it itself.
    std::uint32_t* puiPicture = nullptr;
};

// The window's calculation thread: started once and kept, it sleeps until a preview hands it a
// calculation, runs the adjustment chain and signals the end. A thread started for every
// calculation waits for the scheduler before it runs (milliseconds on a busy machine); a sleeping
// one is woken at once.
class CRawModuleCalcThread : public QThread
{
    Q_OBJECT
public:
    explicit CRawModuleCalcThread(QObject* parent);
    ~CRawModuleCalcThread() override;

    // Hands one calculation over; the thread must be idle.
    void Calculate(const SRawModuleCalcThreadParam& param);
    // Blocks until the calculation handed over has ended.
    void WaitForCalculation();

signals:
    // A calculation has ended (emitted on this thread).
    void SigFinished();

protected:
    void run() override;

private:
    static void Develop(const SRawModuleCalcThreadParam& param);

    std::mutex m_mutex;
    std::condition_variable m_cvJob;
    std::condition_variable m_cvIdle;
    std::unique_ptr<SRawModuleCalcThreadParam> m_pJob;
    bool m_bBusy = false;
    bool m_bQuit = false;
};

class CRawModuleLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    CRawModuleLabel(QWidget* parent, bool thumbnail);
    ~CRawModuleLabel() override;

    void Init();
    // The document whose series' exposures the label develops; null: the label shows nothing.
    void setDocument(CDocument* document);
    CExposureSeries* Series() const;
    bool NeedsCalc() const { return m_bNeedsCalc; }
    void SetNeedsCalc(bool needs);
    bool IsCalculating() const { return m_bCalculating; }
    bool IsShowingProgress() const { return m_bShowProgress; }
    int ProgressStep() const { return m_iProgressStep; }
    int ShownImage() const { return m_iShownImage; }
    int CalcIdx() const { return m_iCalcIdx; }
    void StartCalc(unsigned int idx, const SRawModuleData& data);
    void StartCalcThread(const SRawModuleCalcThreadParam& param);
    void ShowImageBuffer(const SRawModuleImageParam& param);
    void ShowCalcImage();
    void ShowSourceImage();

    virtual Helper::CGrowingBuffer<unsigned short>* GetCalcBuffer() = 0;
    virtual void SpecialUpdate(const SRawModuleImageParam& param) = 0;

    // The thread while it calculates; null when no calculation runs.
    static CRawModuleCalcThread* g_pCalcThread;
    // Waits for a running calculation, then ends the calculation thread (the window going away).
    static void WaitForCalcThread();

signals:
    void SigUpdate(quint32 flags);

public slots:
    void OnProgressTimeout();
    void OnCalcFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The dots (and on the preview the ring) over the contents while a calculation is awaited.
    void DrawProgress(QPainter& painter) const;
    // Lets go of the pictures kept for the pixmaps and of a thumbnail's reduced exposure.
    void ReleasePictures();

    bool m_bThumbnail;
    bool m_bNeedsCalc = false;
    bool m_bCalculating = false;
    bool m_bShowProgress = false;
    int m_iProgressStep = 0;
    int m_iCalcIdx = -1;
    int m_iShownImage = 0;
    SRawModuleImageParam m_sSourceParam;
    SRawModuleImageParam m_sCalcParam;
    QTimer* m_pDelayTimer = nullptr;
    QTimer* m_pProgressTimer = nullptr;

private:
    QPointer<CDocument> m_pDocument;
    static CRawModuleCalcThread* Worker();
    static CRawModuleCalcThread* s_pWorker;
    // A picture of the size no other holder shares (the shown pixmap keeps the other one).
    QImage* FreePicture(const QSize& size);
    void ShowPicture(const QImage& picture, const SRawModuleImageParam& param);
    // Two pictures the results are converted into: the pixmap shares one while the next result
    // goes into the other, so a refresh neither allocates nor touches fresh pages.
    QImage m_aPictures[2];
    // The picture the running calculation converts its result into (held so that nothing else
    // writes it meanwhile); null once shown.
    QImage m_imgCalcPicture;
    // A thumbnail's exposure reduced to its size: the chain develops from it into the calculation
    // buffer, so a new record needs no new reduction. Made again when the exposure's buffer changes.
    std::vector<unsigned short> m_vecReduced;
    const unsigned short* m_pReducedFrom = nullptr;
    QSize m_sizeReducedFrom;
    QSize m_sizeReduced;
};

namespace RawModuleZoom
{
// At most ten screen pixels per image pixel; 0 for an empty view or pixmap.
float FactorMax(const QSizeF& view, const QSizeF& pixmap);
// The zoom's place between 1 and max on a logarithmic scale (0..1), and back.
float StrengthRel(float zoom, float max);
float FromStrengthRel(float rel, float max);
} // namespace RawModuleZoom

class CRawModuleImage : public CRawModuleLabel
{
    Q_OBJECT
public:
    // The engine scaler's job that draws the picture into a buffer of the label's contents (corner at
    // contents' top left) inside the view.
    static MP::SPictureScale ScaleJob(const QImage& picture, QImage& buffer, const QRect& contents, const QRectF& view,
                                      const QRectF& target);
    explicit CRawModuleImage(QWidget* parent);

    void Init();
    void Exit();
    void Update(bool calc, unsigned int idx, const SRawModuleData& data);
    Helper::CGrowingBuffer<unsigned short>* GetCalcBuffer() override { return &g_usImageBuffer; }
    void SpecialUpdate(const SRawModuleImageParam& param) override;
    void CreateShortcuts(CShortcutHelper* registry);

    float GetZoomFactorMax() const;
    void SetZoomFactor(float zoom);
    void SetZoom(const QPointF& centre, float scale);
    void Zoom(float factor);
    float GetZoomStrengthRel() const;
    void SetZoomStrengthRel(float rel);
    float ZoomFactor() const { return m_fZoom; }
    QPointF Center() const { return m_ptCenter; }
    int Mode() const { return m_iMode; }
    bool GridDrawn() const { return m_bGridDrawn; }
    bool ResetZoomPending() const { return m_bResetZoom; }
    // The last picture went straight to the screen and the back buffer has not taken it yet.
    bool BufferBehind() const { return m_bBufferBehind; }
    QRectF ImageRect() const { return m_rectImage; }

    // The preview shows its picture scaled to whatever room it gets: its size never follows the
    // picture's (a label would ask for the picture's size and push the other columns out).
    QSize sizeHint() const override { return QSize(240, 180); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static bool IsOnImage(const QPointF& p) { return p.x() >= 0 && p.x() < 1 && p.y() >= 0 && p.y() < 1; }
    QPointF GetImagePosRel(const QPoint& pos) const;
    bool PickColor(QColor& colour, const QPointF& p) const;
    void CalcParam();

    static Helper::CGrowingBuffer<unsigned short> g_usImageBuffer;

signals:
    void SigSetColor(QColor colour);
    void SigPipette(bool on);

public slots:
    void OnWheel(int delta);
    void OnZoomIn() { OnWheel(1); }
    void OnZoomOut() { OnWheel(-1); }
    void OnPipette(bool on);
    void OnResetZoom() { m_bResetZoom = true; }
    void OnAbort();
    // The histogram of the picture shown last (a turn of the event loop after it was shown).
    void OnHistogram();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void DrawGrid(QPainter& painter);
    // Draws the shown picture scaled into target within buffer (the contents' pixels: the back buffer
    // or the screen's). Smoothly: the engine's bilinear scaler, in row bands on the task pool while the
    // engine is free (the same pixels however many bands); plainly: the painter.
    void DrawPicture(QPainter& painter, QImage& buffer, const QRectF& view, const QRectF& target, bool smooth);
    QSizeF ViewSize() const;
    QSizeF PixmapSize() const;

    int m_iMode = 0;
    bool m_bOnImage = false;
    bool m_bResetZoom = false;
    bool m_bGridDrawn = false;
    float m_fZoom = 1.0f;
    QPointF m_ptCenter = QPointF(0.5, 0.5);
    double m_dRatioX = 1.0;
    double m_dRatioY = 1.0;
    QPointF m_ptLast;
    QRectF m_rectImage;
    QImage m_imgBuffer;
    // What the back buffer was last drawn from.
    struct SRenderState
    {
        qint64 iPixmapKey = 0;
        QRectF rectImage;
        QRectF rectView;
        bool bSmooth = false;
        bool bGrid = false;
        float fGridSize = 0.0f;
        QRgb uiBackground = 0;
        bool operator==(const SRenderState& o) const
        {
            return iPixmapKey == o.iPixmapKey && rectImage == o.rectImage && rectView == o.rectView &&
                   bSmooth == o.bSmooth && bGrid == o.bGrid && fGridSize == o.fGridSize &&
                   uiBackground == o.uiBackground;
        }
    };
    SRenderState m_sRenderState;
    // Draws the contents (border, background, picture, grid; the border only without the picture)
    // into buffer, the contents' pixels.
    void Render(QImage& buffer, const SRenderState& state, const QColor& background, bool drawImage);
    // The contents' pixels in the picture the painter paints, where the paint may write them all
    // straight; a null picture otherwise.
    QImage DirectTarget(QPainter& painter, const QRegion& region) const;
    // What the back buffer would show now (places the picture first).
    SRenderState CurrentRenderState(const QColor& background);
    bool m_bBufferCurrent = false;
    // The last picture and view went straight to the screen: the back buffer does not hold them yet.
    bool m_bBufferBehind = false;
    // The picture the histogram is to show, and whether its turn is already queued.
    SRawModuleImageParam m_sHistogramParam;
    bool m_bHistogramPending = false;
};
