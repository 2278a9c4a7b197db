// The sequence player: a modal window that animates the exposures of the loaded bracket. A play
// position runs over the series, back and forth or in a loop; the picture shows the two exposures
// beside the position cross-faded and modulated by their merge weights, and a film strip of the
// series under it marks the position and lets the user pick it. The main window builds it; its
// opening action stays disabled.
#pragma once

#include <QPointer>
#include <QRectF>

#include "kit/GUIBaseWidgets.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/support/HelperBuffers.h"

class QButtonGroup;
class QEnterEvent;
class QPushButton;
class QTimer;
class QVBoxLayout;
class CDocument;
class CExposureSeries;
class CSequencePlayer;
class HDRSlider;

// The play parameters; they live in memory until the next Clear().
struct SPlayParam
{
    enum EPlayMode
    {
        ePM_PINGPONG = 0,
        ePM_FORWARD = 1,
        ePM_BACKWARD = 2,
        ePM_NONE = 3
    };
    static constexpr float fREFRESH_INTERVAL = 10.0f;
    static constexpr float fIMAGE_INTERVAL = 50.0f;
    static constexpr float fDEFAULT_WEIGHT_BLEND_REL = 0.75f;
    static constexpr float fSPEED_MIN = 0.2f;
    static constexpr float fSPEED_MAX = 500.0f;
    static constexpr EPlayMode eDEFAULT_MODE = ePM_PINGPONG;
    static constexpr bool bDEFAULT_IMAGE_BLEND = true;

    SPlayParam() { Reset(); }
    void Reset();
    // Blend, speed, weighting and mode back to their defaults; position and speed range stay.
    void SetDefault();
    void SetPlayMode(EPlayMode mode);
    // Speed range and default for a series of count exposures; a chosen speed is pulled into it.
    void Init(int count);
    bool IsDefault() const;
    float SpeedToPercent(float speed) const;
    float PercentToSpeed(float percent) const;

    EPlayMode m_eMode = ePM_NONE;
    bool m_bImageBlend = false;
    float m_fSpeed = 0.0f;
    float m_fDirection = 0.0f;
    float m_fPosRel = 0.0f;
    float m_fWeightBlendRel = 0.0f;
    float m_fSpeedMin = fSPEED_MIN;
    float m_fSpeedMax = fSPEED_MAX;
    float m_fSpeedDefault = 0.0f;
};

// The play position mapped to the pair of exposures shown and the share of the second.
struct SSequenceMetric
{
    SSequenceMetric() { Reset(); }
    void Reset();
    void Init(int count);
    void SetImageIdx(unsigned index);
    void Update(float posRel);
    bool IsValid() const;
    bool IsIdxValid(unsigned index) const;

    unsigned m_uiImageIdx = 0;
    unsigned m_uiImageIdxNext = 0;
    float m_fBlendRel = 0.0f;
    float m_fSpeedScale = 0.0f;
    unsigned m_uiSteps = 0;
    // The exposure count the metric was made for.
    int m_iCount = 0;
};

class CSequenceImageLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    static constexpr float fBORDER_SIZE = 3.0f;

    explicit CSequenceImageLabel(CSequencePlayer* player);
    void Reset();
    // Lays out and renders the frame; false when the engine was busy and nothing was tried.
    bool Update();
    void DrawFileName(QPainter& painter);
    // The exposure that dominates the picture: the first of the pair below a share of 0.5.
    QString ShownFileName() const;

    CSequencePlayer* m_pPlayer = nullptr;
    QRectF m_Rect;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    bool m_bShowFileName = false;

public slots:
    void OnShowFileName(bool bState);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CSequenceTimelineLabel : public GUI::CBaseLabel
{
    Q_OBJECT
public:
    static constexpr float fBORDER_SIZE = 3.0f;
    // The strip shows at most this many exposures, the longest bracket the program loads.
    static constexpr int iMAX_FRAMES = 33;

    explicit CSequenceTimelineLabel(CSequencePlayer* player);
    void Reset();
    void Update();
    float GetTimelinePos() const;
    float GetTimelinePosRel(const QPoint& point) const;
    bool IsHitting(const QPoint& point) const;
    void DrawTimePos(QPainter& painter);

    CSequencePlayer* m_pPlayer = nullptr;
    QRectF m_Rect;
    Helper::CGrowingBuffer<unsigned int> m_Buffer;
    bool m_bUpdateTimeline = false;
    bool m_bDragging = false;

signals:
    void SigShowFileName(bool bState);
    void SigSequencePosRel(float fPosRel);

public slots:
    void OnUpdateTimeline();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CSequencePlayer : public GUI::CDialog
{
    Q_OBJECT
public:
    static constexpr float fWINDOW_SCALE = 0.8f;

    explicit CSequencePlayer(QWidget* parent);

    // The play parameters back to their defaults, then Reset().
    void Clear();
    // Paused, no time accumulated, the metric reset.
    void Reset();
    void InitSequence();
    void Update(bool bControls, bool bImage);
    void UpdateControls();

    // The document whose series the player shows; null: nothing to play.
    void setDocument(CDocument* document);
    // The document's series and its exposure count.
    CExposureSeries* Series() const;
    int Count() const;
    // The source size of the series by the preview mode; 0 x 0 without a series.
    void SourceSize(int* width, int* height) const;

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bPlaying = false;
    double m_dLastTime = 0.0;
    float m_fImageTime = 0.0f;
    // A picture the busy engine could not render; the next tick tries again.
    bool m_bImagePending = false;
    SPlayParam m_PlayParam;
    SSequenceMetric m_Metric;
    QTimer* m_pTimer = nullptr;
    CSequenceImageLabel* m_pImageLabel = nullptr;
    CSequenceTimelineLabel* m_pTimelineLabel = nullptr;
    QButtonGroup* m_pModeGroup = nullptr;
    QPushButton* m_pModeButtons[3] = {};
    QPushButton* m_pBlendButton = nullptr;
    QPushButton* m_pPlayButton = nullptr;
    QPushButton* m_pDefaultButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    HDRSlider* m_pWeightSlider = nullptr;
    HDRSlider* m_pSpeedSlider = nullptr;

signals:
    void SigUpdateTimeline();

public slots:
    void OnTimer();
    void OnDefault();
    void OnFinish();
    void OnPlay();
    void OnEnableImageBlend(bool bState);
    void OnWeightBlendUpdated();
    void OnModeChanged(int iButtonIdx);
    void OnSpeedUpdated();
    void OnSequencePosRel(float fPosRel);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateTimer();
    void StartTimer();
    void StopTimer();
    void CreateUpperControls(QVBoxLayout* layout);
    void CreateImage(QVBoxLayout* layout);
    void CreatePlayControls(QVBoxLayout* layout);
    void CreateTimeline(QVBoxLayout* layout);
    void CreatePageControls(QVBoxLayout* layout);

    QPointer<CDocument> m_pDocument;
};
