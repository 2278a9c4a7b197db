// The picker of an operator parameter that is not a single number: a point on the picture, a line, a
// tone curve, a colour on the colour disc or the geometries of an operator. It shows its value on a
// 262 x 262 display over the preview picture; point and colour pickers can also take their value from
// a click into the central preview while one of their pick buttons is armed. The preview's picture
// label reads the picking mode to show its magnifier while a colour is picked.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "services/CGlobalState.h"

class CDocument;
class CExposureSeries;
class CPostProcessing;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
namespace GUI
{
class CComboBox;
}

typedef float f32;

// The display: reports the pointer relative to its own size, each coordinate clamped to 0..1.
class HDRPositionPickerLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HDRPositionPickerLabel(QWidget* parent);

signals:
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Relative(const QPointF& pos, f32* fx, f32* fy) const;
};

class HDRPositionPicker : public QWidget, public IGlobalStateReceiver
{
    Q_OBJECT
public:
    enum EMode
    {
        ePoint = 0,
        eLine = 1,
        eCurve = 3,
        eColor = 4,
        eGeometry = 5
    };
    enum ESplineMode
    {
        eGradation = 0,
        eEffect = 1
    };
    // What the preview is picking for right now: -1 nothing, 0 a position, 4 a colour.
    enum EPickingMode
    {
        eNone = -1,
        ePosition = 0,
        eColour = 4
    };
    static inline int s_ePickingMode = eNone;

    static constexpr int kPoints = 128;
    static constexpr int kValues = 2 * kPoints;
    static constexpr int kPresets = 11;
    static constexpr int kDisplaySize = 262;
    static const float (&s_ppppfSplineDefaults)[2][kPresets][kPoints][2];

    HDRPositionPicker(EMode mode, const QString& name, QWidget* parent, ESplineMode splineMode = eGradation);
    ~HDRPositionPicker() override;

    void SetDefaultValue(float x, float y, unsigned index);
    void SetDefaultValue(int r, int g, int b);
    void SetDefaultValue(float r, float g, float b);
    void SetPositionType(unsigned type) { m_uiPositionType = type; }
    void SetDisplayColorMode(unsigned mode) { m_uiDisplayColorMode = mode; }
    void SetSplineMode(ESplineMode mode, unsigned presetIndex);
    void ResetToDefaultValues(bool refresh);

    void GetValues(float* values) const;
    void GetDefaultValues(float* values) const;
    void SetPos(float x, float y, unsigned index);
    void SetColor(int r, int g, int b);
    void SetColor(float r, float g, float b);
    void RefreshComboBox();
    void UpdateDisplay();
    // The document whose series' preview picture the display shows under the value; null: a grey
    // display.
    void setDocument(CDocument* document);
    // The display's height and the spin boxes' ranges follow the document's series.
    void UpdateExposureSeries();
    void SetPostProcessing(CPostProcessing* pp) { m_pPostProcessing = pp; }
    CPostProcessing* GetPostProcessing() const { return m_pPostProcessing; }
    void ForceValueUpdate() { emit valueUpdated(); }

    void GetGeometry(float* type, float* v1, float* v2, float* v3, float* v4, float* v5, float* v6, float* v7,
                     unsigned index) const;
    void SetGeometry(float type, float v1, float v2, float v3, float v4, float v5, float v6, float v7,
                     unsigned index);

    // The colour of a disc position and the disc position nearest to a colour (channels 0..255).
    static void PosToColor(float x, float y, int* r, int* g, int* b);
    static void ColorToPos(int r, int g, int b, float* x, float* y);

    int Mode() const { return m_iMode; }
    ESplineMode SplineMode() const { return m_eSplineMode; }
    int HoveredIndex() const { return m_iHovered; }
    // Redraws done and redraws waiting for the engine (a redraw never waits for it).
    int m_iRedraws = 0;
    bool RedrawPending() const;

    // Parts, for the dock and for tests.
    QLabel* m_pCaptionLabel = nullptr;
    QStackedWidget* m_pControlStack = nullptr;
    QWidget* m_pButtonPage = nullptr;
    QPushButton* m_pPipetteButton = nullptr;
    QPushButton* m_pPositionButton = nullptr;
    QLabel* m_apCaptions[3] = {};
    QSpinBox* m_apSpinBoxes[3] = {};
    GUI::CComboBox* m_pGradationComboBox = nullptr;
    GUI::CComboBox* m_pEffectComboBox = nullptr;
    HDRPositionPickerLabel* m_pDisplay = nullptr;

signals:
    void valueUpdated();

public slots:
    void spinboxEditingFinished();
    void comboBoxIndexChanged(int index);
    void mouseMove(f32 fx, f32 fy);
    void mouseDrag(f32 fx, f32 fy);
    void mousePress(f32 fx, f32 fy);
    void mouseRelease(f32 fx, f32 fy);
    void pipetteButtonClicked();
    void OnPositionButtonClicked();

public:
    bool eventFilter(QObject* object, QEvent* event) override;
    void eventActivate() override;
    void eventDeactivate() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetMode(int mode);
    void setPos(float x, float y, unsigned index);
    void setColor(int r, int g, int b);
    void ClampMinDist(float& x, float& y, unsigned index) const;
    void SetSpinBoxValue(QSpinBox* box, int value);
    void LoadPreset(int splineMode, int preset);
    void PickButtonClicked(QPushButton* button, bool& wasHovered);
    void Render();
    CExposureSeries* Series() const;

    QPointer<CDocument> m_pDocument;
    bool m_bFirstShown = false;
    int m_iMode = -1;
    float m_afValues[kValues] = {};
    float m_afDefaults[kValues] = {};
    ESplineMode m_eSplineMode = eGradation;
    unsigned m_uiSplinePresetIndex = 1;
    unsigned m_uiDisplayColorMode = 0;
    unsigned m_uiPositionType = 0;
    int m_iHovered = -1;
    CPostProcessing* m_pPostProcessing = nullptr;
    bool m_bPressTaken = false;
    bool m_bPipetteWasHovered = false;
    bool m_bPositionWasHovered = false;
    // The target of the event the filter answers last; an event that ends the grab leaves it set.
    QObject* m_pGrabEndTarget = nullptr;
    // A redraw the busy engine deferred; retried until the engine is free.
    QTimer* m_pRedrawTimer = nullptr;
    // The display shows an older value: drawn when the picker is next shown.
    bool m_bDisplayStale = true;
};
