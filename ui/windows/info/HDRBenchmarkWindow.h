// The benchmark: a fixed mix of the engine's pixel kernels run through the kernel dispatcher over a
// 512 x 512 panel of a built-in 2560 x 512 test strip on every tick of a 1 ms timer, the processed
// panel shown live under a speed gauge, and the machine rated per phase and as a whole.
#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

#include "kit/dialogs/HDRInfoDialog.h"

struct MP_Params;
class QPushButton;
class QShowEvent;
class QTextBrowser;
class QTimer;

// The processed panel with the speed gauge drawn over its top left corner.
class benchmarkQLabel : public QLabel
{
    Q_OBJECT
public:
    explicit benchmarkQLabel(QWidget* parent = nullptr);

    // The needle angle in degrees (0 up, clockwise positive) for a tick time in milliseconds: ten
    // degrees per factor 1.35 of the tick rate plus one, -120 for no ticks at all. Tick times below
    // 0.001 ms count as 0.001 ms.
    static float TargetAngle(float frameTime);
    // The needle's colour at an angle: red at -120, yellow upright, green at +120.
    static QColor NeedleColour(float angle);
    // Moves the drawn angle 7.5 % of the way toward the target the frame time calls for (one paint).
    void StepAngle();

    float m_fFrameTime = 1000.0f;
    QImage m_TachoImage;
    float m_fTargetAngle = -120.0f;
    float m_fAngle = -120.0f;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class HDRBenchmarkWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRBenchmarkWindow(QWidget* parent);
    ~HDRBenchmarkWindow() override;

    // The operating system's name and the OpenCL device's text for the page's header.
    void SetSystemTexts(const QString& operatingSystem, const QString& openCLDevice);
    // Rebuilds the result page from the run's counters and the clock and shows it.
    void SetText();
    // Closes the window as the exit button does (a new project starts).
    void CloseControlled();

    // Megapixels per second of a phase: the strip's 2560 x 512 x 512 over the mean tick time (plus
    // 0.001 ms) in milliseconds, in single precision; 0 without ticks.
    static float PhaseRate(float ticks, float time);
    // The score's stars and band text, " (2.25/5)" and the like.
    static QString Rating(float score);

    benchmarkQLabel* m_pTachoLabel = nullptr;
    QTextBrowser* m_pTextBrowser = nullptr;
    QPushButton* m_pExitButton = nullptr;
    unsigned short* m_pImageBuffer = nullptr;
    unsigned int* m_pViewBuffer = nullptr;
    double m_dStartTime = 0.0;
    double m_dElapsedTime = 0.0;
    QTimer* m_pTimer = nullptr;
    float m_fTimerInterval = 1.0f;
    float m_fScrollPos = 0.0f;
    float m_fScrollTarget = 0.0f;
    QImage m_TestImage;
    QString m_sText;
    float m_fPhaseTicks[5] = {};
    float m_fPhaseTime[5] = {};

public slots:
    // One tick of the run.
    void calcView();
    void exitClicked();
    void SetGeometryToParams(MP_Params* params, qint32 par, float p1, float p2, float p3, float p4, float p5,
                             float p6, float p7, float p8);
    // Stops the run and closes: the plain dialog's, the window has no information area.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Steps 6 and 7 of a tick: the parameter set-up and the phase's kernels at run time t.
    void RunPhase(double t);
    void CopyPanel();

    QString m_sOsText;
    QString m_sOpenCLText;
};
