// The previews of the RAW adjustment window: a label that develops one exposure on a worker thread
// (one calculation at a time in the whole window, input blocked meanwhile) and shows a spinning
// indicator while it waits, and the large preview with zoom, panning, the before view, grid and
// colour pipette.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QThread>

#include "SRawModuleData.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HelperBuffers.h"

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
};

class CRawModuleCalcThread : public QThread
{
    Q_OBJECT
public:
    CRawModuleCalcThread(QObject* parent, const SRawModuleCalcThreadParam& param);

protected:
    void run() override;

private:
    SRawModuleCalcThreadParam m_sParam;
};

class CRawModuleLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    CRawModuleLabel(QWidget* parent, bool thumbnail);

    void Init();
    bool NeedsCalc() const { return m_bNeedsCalc; }
    void SetNeedsCalc(bool needs);
    bool IsCalculating() const { return m_bCalculating; }
    bool IsShowingProgress() const { return m_bShowProgress; }
    int ShownImage() const { return m_iShownImage; }
    int CalcIdx() const { return m_iCalcIdx; }
    void StartCalc(unsigned int idx, const SRawModuleData& data);
    void StartCalcThread(const SRawModuleCalcThreadParam& param);
    void ShowImageBuffer(const SRawModuleImageParam& param);
    void ShowCalcImage();
    void ShowSourceImage();

    virtual Helper::CGrowingBuffer<unsigned short>* GetCalcBuffer() = 0;
    virtual void SpecialUpdate(const SRawModuleImageParam& param) = 0;

    // The one running calculation.
    static CRawModuleCalcThread* g_pCalcThread;
    // Waits for a running calculation and deletes it (the window going away mid-run).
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
    QRectF ImageRect() const { return m_rectImage; }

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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawGrid(QPainter& painter);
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
};
