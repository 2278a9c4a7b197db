// The preview's picture label: draws the picture stretched to its own size with a navigator while
// the picture is dragged, the heat map's colour scale and the messages of long engine runs; reports
// the pointer in picture pixels, turns wheel turns into zoom requests and shows a magnifier while a
// colour is picked.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QRgb>

class _QScrollArea;

class _QPreviewLabel : public QLabel
{
    Q_OBJECT
public:
    explicit _QPreviewLabel(QWidget* parent);
    ~_QPreviewLabel() override;

    // The texts of the generation messages for a progress p (0..1) and its time in ms; exposed for
    // the status of long runs and for tests.
    static QString GenerationTitle(int mode, float progress);
    static QString GenerationSubtitle(int mode, float progress);
    static QString RemainingTimeText(float progress, float milliseconds);

    _QScrollArea* m_pOwnerScrollArea = nullptr;
    QLabel* m_pMagnifier = nullptr;
    bool m_bNavigatorShown = false;
    QImage m_HeatmapScale;

signals:
    void moveSignal(QPoint pos, QRgb rgb);
    void leaveSignal();
    void wheelZoom(qint32 iDelta, QPoint iPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint FromViewport(int x, int y) const;
    void UpdateMagnifier(const QPixmap& pixmap, int px, int py, const QPoint& globalPos);
    void DrawShadowedText(QPainter& p, const QString& text, int pointSize, int height, const QColor& colour);
};

// The process-wide picture label of the one preview.
extern _QPreviewLabel* g_pPreviewImage;
