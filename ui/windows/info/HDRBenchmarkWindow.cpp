/*
 * Runs a timed benchmark in which the clock, not a count of ticks, decides what is calculated.
 * showEvent clears the counters, makes one tick itself and starts the timer; every timeout calls
 * calcView. A tick copies a window of the test strip into the 16-bit buffer, lets RunPhase process
 * it in place, converts it for display and adds the measured kernel time to the current phase.
 * SetText turns these per-phase sums into rates and, once the scored time is over, into a score
 * with stars. The gauge label receives the last tick time and eases its needle toward it while
 * painting. done() stops the timer.
 */
#include "windows/info/HDRBenchmarkWindow.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "host/CEngineModes.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "services/HDRPixmapCreator.h"
#include "services/HDRVersion.h"
#include "kernels/MP_params.h"
#include "kit/CKitClock.h"
#include "views/MP_views.h"

namespace
{
// Side of the square panel in pixels, for the buffers as well as the label. The scroll targets in
// RunPhase and the factors in PhaseRate are separate literals that must be changed along with it.
constexpr int kPanel = 512;
constexpr float kPhaseLength = 7500.0f;
// Five phases of 7500 ms end at 37500 ms, so this value has to follow the phase length and the
// number of phases.
constexpr double kScoredEnd = 37500.0;

// Indexed by phase number. The strings are only marked for translation here; SetText looks them up
// under the same "Benchmark" context, so both places must agree on it.
const char* const kPhaseTitles[5] = {
    QT_TRANSLATE_NOOP("Benchmark", "Tonemapping"), QT_TRANSLATE_NOOP("Benchmark", "Geometrie"),
    QT_TRANSLATE_NOOP("Benchmark", "Details extrahieren"), QT_TRANSLATE_NOOP("Benchmark", "Farbtöne"),
    QT_TRANSLATE_NOOP("Benchmark", "Skizze")};

// sin and cos of k x t: the product in double precision, the rest in single precision.
float S(double k, double t)
{
    return std::sin(static_cast<float>(k * t));
}
float C(double k, double t)
{
    return std::cos(static_cast<float>(k * t));
}

// A six-point curve over x = 0, 0.2, .. 1 with the given heights.
void Curve(float* row, const float y[6])
{
    static const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        // Positions and heights alternate, so a curve fills the first twelve floats of a parameter
        // row; the fourth height, for example, lands in row[7].
        row[2 * i] = x[i];
        row[2 * i + 1] = y[i];
    }
}

void FlatCurve(float* row)
{
    const float ones[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    Curve(row, ones);
}

// The same buffer is passed as source and destination, so when a phase makes several calls, each
// one continues from the result of the call before.
void Run(const char* kernel, unsigned short* buffer, MP_Params* params)
{
    RunPostProcessingKernel(kernel, kPanel, kPanel, buffer, buffer, params, -1, 0.0f, 0.0f, true, true);
}

// The scored phase whose open window holds t, else -1 (the closing phase, t <= 0 and the boundaries).
int ScoredPhase(double t)
{
    // Both ends are exclusive: at exactly t = 7500 neither phase 0 nor phase 1 matches, and that
    // tick runs no kernel and is not counted.
    for (int k = 0; k < 5; ++k)
        if (t > k * static_cast<double>(kPhaseLength) && t < (k + 1) * static_cast<double>(kPhaseLength))
            return k;
    return -1;
}

QString Star(int quarters)
{
    // Quarters 0 to 4 become the three-digit file numbers 000, 025, 050, 075 and 100; one quarter
    // gives Star025.png.
    return QStringLiteral("<img src=\":images/Star%1.png\">").arg(quarters * 25, 3, 10, QLatin1Char('0'));
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// The gauge
// ---------------------------------------------------------------------------------------------------

benchmarkQLabel::benchmarkQLabel(QWidget* parent) : QLabel(parent) {}

float benchmarkQLabel::TargetAngle(float frameTime)
{
    // A tick of no measurable time would make the angle infinite and the eased one NaN for good.
    const float time = std::max(frameTime, 0.001f);
    // The logarithm makes equal speed ratios equal needle steps. A tick of 10 ms gives ln(101) /
    // ln(1.35) = 15.38, hence 153.8 - 120, about 34 degrees.
    return 10.0f * std::log(1000.0f / time + 1.0f) / std::log(1.35f) - 120.0f;
}

QColor benchmarkQLabel::NeedleColour(float angle)
{
    // Maps -120..+120 degrees to 0..2, where the whole part picks a pair of table colours and the
    // fraction blends them. At 60 degrees h is 1.5, halfway from yellow to green, which gives
    // (127, 255, 0).
    const float h = 2.0f * (120.0f + angle) / 240.0f;
    int i = 0;
    float f = 0.0f;
    if (h < 0.0f)
    {
        i = 0;
        f = 0.0f;
    }
    else if (h > 1.9999f)
    {
        // Stopping just short of 2 keeps i + 1 inside the three-row table for angles of +120 and
        // beyond.
        i = 1;
        f = 0.9999f;
    }
    else
    {
        i = static_cast<int>(h);
        f = h - static_cast<float>(i);
    }
    static const int table[3][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}};
    int rgb[3];
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<int>(static_cast<float>(table[i][c]) * (1.0f - f) +
                                  static_cast<float>(table[i + 1][c]) * f);
    return QColor(rgb[0], rgb[1], rgb[2], 255);
}

void benchmarkQLabel::StepAngle()
{
    m_fTargetAngle = TargetAngle(m_fFrameTime);
    // Eases in proportion to the remaining distance: from -120 toward 34 the first step is 0.075 x
    // 154, about 11.5 degrees, and about nine paints halve the gap.
    m_fAngle = m_fAngle + (m_fTargetAngle - m_fAngle) * 0.075f;
}

void benchmarkQLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The panel replaces the pixels beneath it without blending; the gauge and the needle after it
    // need normal blending for their transparent parts and smooth edges.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QPixmap panel = pixmap();
    if (!panel.isNull())
        painter.drawPixmap(QRect(0, 0, width(), height()), panel, panel.rect());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawImage(QPoint(4, 4), m_TachoImage);

    // The needle moves as part of painting, so its speed follows the number of repaints, including
    // those the window system asks for.
    StepAngle();

    painter.setPen(QPen(QColor(16, 16, 16, 255), 1, Qt::SolidLine));
    painter.setBrush(QBrush(NeedleColour(m_fAngle), Qt::SolidPattern));
    // The origin goes to the gauge's centre, with the same 4-pixel offset as the image, before the
    // rotation; in the reverse order the needle would swing around the label's corner.
    painter.translate(m_TachoImage.width() / 2 + 4, m_TachoImage.height() / 2 + 4);
    painter.rotate(m_fAngle);
    const QPoint needle[4] = {QPoint(0, -26), QPoint(-5, 10), QPoint(0, 5), QPoint(5, 10)};
    painter.drawPolygon(needle, 4, Qt::OddEvenFill);
}

// ---------------------------------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------------------------------

HDRBenchmarkWindow::HDRBenchmarkWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("benchmark_window"));
    m_dStartTime = GUI::CKitClock::Now();
    setWindowTitle(tr("Benchmark Window Title"));

    auto* column = new QVBoxLayout();
    m_pMainLayout->addLayout(column);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* top = new QHBoxLayout();
    column->addLayout(top);
    m_pTachoLabel = new benchmarkQLabel(this);
    m_pTachoLabel->setMouseTracking(false);
    m_pTachoLabel->m_TachoImage = QImage(QStringLiteral(":/images/Tacho.png"));
    m_pTachoLabel->setScaledContents(true);
    m_pTachoLabel->setFixedSize(kPanel, kPanel);
    top->addWidget(m_pTachoLabel);
    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(400, kPanel);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->setOpenExternalLinks(true);
    top->addWidget(m_pTextBrowser);

    auto* bottom = new QHBoxLayout();
    column->addLayout(bottom);
    m_pExitButton = new QPushButton(tr("Benchmark Exit"), this);
    m_pExitButton->setFixedSize(106, 34);
    m_pExitButton->setToolTip(QStringLiteral("<H3><p>") + tr("tooltip BenchnarkWindow verlassen") +
                              QStringLiteral("</p></H3><p></p>"));
    bottom->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRBenchmarkWindow::exitClicked);

    // Three 16-bit channels per pixel here, one 32-bit pixel in the view buffer. A failed
    // allocation leaves a null pointer, on which calcView skips copying, kernels and display but
    // still refreshes the text.
    m_pImageBuffer = new (std::nothrow) unsigned short[static_cast<size_t>(kPanel) * kPanel * 3];
    m_pViewBuffer = new (std::nothrow) unsigned int[static_cast<size_t>(kPanel) * kPanel];
    m_sText = QString();
}

HDRBenchmarkWindow::~HDRBenchmarkWindow()
{
    delete[] m_pImageBuffer;
    delete[] m_pViewBuffer;
}

// Only stores the texts; they appear with the next SetText, so they should be set before the
// window is shown.
void HDRBenchmarkWindow::SetSystemTexts(const QString& operatingSystem, const QString& openCLDevice)
{
    m_sOsText = operatingSystem;
    m_sOpenCLText = openCLDevice;
}

// Each show event begins a new run with empty counters, even if the window had merely been hidden.
// The test picture is loaded once and kept.
void HDRBenchmarkWindow::showEvent(QShowEvent* event)
{
    if (m_TestImage.isNull())
        m_TestImage = QImage(QStringLiteral(":/images/Benchmark1.png"));
    // Restarted after the picture is loaded, so neither the time since construction nor the
    // loading uses up part of the first phase.
    m_dStartTime = GUI::CKitClock::Now();
    m_dElapsedTime = 0.0;
    std::fill(std::begin(m_fPhaseTicks), std::end(m_fPhaseTicks), 0.0f);
    std::fill(std::begin(m_fPhaseTime), std::end(m_fPhaseTime), 0.0f);
    m_fScrollPos = 0.0f;
    m_fScrollTarget = 0.0f;
    // One tick ahead of the timer, so that the panel and the page have content when the window
    // appears.
    calcView();
    SetText();
    m_fTimerInterval = 1.0f;
    // A timer can be left over if the window was hidden without done(); without this delete two
    // timers would drive the run.
    delete m_pTimer;
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &HDRBenchmarkWindow::calcView);
    m_pTimer->start(static_cast<int>(m_fTimerInterval));
    QDialog::showEvent(event);
}

void HDRBenchmarkWindow::CopyPanel()
{
    // Every tick starts again from the unprocessed picture; outside it (no picture, or a smaller one)
    // the panel is black.
    std::memset(m_pImageBuffer, 0, static_cast<size_t>(kPanel) * kPanel * 3 * sizeof(unsigned short));
    if (m_TestImage.isNull())
        return;
    // The converted picture is stored back in the member, so the conversion happens at most once;
    // the loop below relies on 32-bit pixels.
    if (m_TestImage.format() != QImage::Format_RGB32)
        m_TestImage = m_TestImage.convertToFormat(QImage::Format_RGB32);
    const int x0 = static_cast<int>(m_fScrollPos);
    const int rows = std::min(kPanel, m_TestImage.height());
    // Columns that would fall outside the picture are cut off at both ends and stay black. For a
    // width of 2560, x0 = 2048 still fills all 512 columns, while x0 = 2100 fills only 460.
    const int first = std::max(0, -x0);
    const int last = std::min(kPanel, m_TestImage.width() - x0);
    for (int y = 0; y < rows; ++y)
    {
        const QRgb* line = reinterpret_cast<const QRgb*>(m_TestImage.constScanLine(y));
        unsigned short* out = m_pImageBuffer + static_cast<size_t>(y) * kPanel * 3;
        for (int x = first; x < last; ++x)
        {
            const QRgb c = line[x0 + x];
            // Moves the 8-bit value into the high byte of the 16-bit channel: 255 becomes 65280.
            out[3 * x] = static_cast<unsigned short>(qRed(c) << 8);
            out[3 * x + 1] = static_cast<unsigned short>(qGreen(c) << 8);
            out[3 * x + 2] = static_cast<unsigned short>(qBlue(c) << 8);
        }
    }
}

// Sets up the parameters and runs the kernels that belong to time t. The block is shared by all
// calls of a tick, so rows one call filled remain in place for the next unless overwritten; keep
// that in mind when reordering calls or adding a kernel.
void HDRBenchmarkWindow::RunPhase(double t)
{
    MP_Params block;
    std::memset(&block, 0, sizeof(block));
    block.loopstep = MP_UI_GetLoopstep();
    MP_UI_GetLuminanzConvRGB(&block.lumr, &block.lumg, &block.lumb);
    block.lummin = 0.1f;
    block.lummax = 0.9f;
    block.previewscalingfactor = 1.0f;
    block.kernel_exponent = MP_UI_GetKernelExponent();
    auto& p = block.p;
    unsigned short* buffer = m_pImageBuffer;

    if (t <= 0.0)
        return;
    const int phase = ScoredPhase(t);
    if (phase == 0)
    {
        // Each scored phase scrolls to its own 512-pixel section of the strip, from 0 to 2048, the
        // last position where a full panel fits into 2560.
        m_fScrollTarget = 0.0f;
        p[0][0] = 0.0f;
        // These sweeps cover 0 to 1. With t in milliseconds, a factor of 0.0017 repeats about
        // every 3.7 seconds, twice within the phase.
        p[1][0] = 0.5f + 0.5f * S(0.0017, t);
        p[2][0] = 0.5f + 0.5f * S(0.0009, t);
        p[3][0] = 0.5f + 0.5f * S(0.0031, t);
        p[4][0] = 0.0f;
        FlatCurve(p[5]);
        Run("MP_calcPixelTMmeanlog", buffer, &block);
        p[0][0] = 0.0f;
        p[1][0] = 0.5f + 0.25f * S(0.0013, t);
        p[2][0] = 0.25f;
        p[3][0] = 0.0f;
        p[4][0] = 0.0f;
        FlatCurve(p[5]);
        Run("MP_calcPixelTMmeanlog", buffer, &block);
        float strength = 0.5f + 0.2f * S(0.0015, t);
        // Keeps the strength away from the exact middle: a value such as 0.4995 is raised to
        // 0.501.
        if (std::fabs(strength - 0.5f) < 0.001f)
            strength = 0.501f;
        p[0][0] = strength;
        FlatCurve(p[1]);
        Run("MP_calcPixelColorIntensity", buffer, &block);
    }
    else if (phase == 1)
    {
        m_fScrollTarget = 512.0f;
        p[0][0] = 0.5f + 0.05f * S(0.0017, t);
        p[1][0] = 0.5f + 0.15f * S(0.0025, t);
        p[2][0] = 0.2f + 0.1f * S(0.0011, t);
        p[3][0] = 0.5f;
        p[3][1] = 0.5f;
        Run("MP_calcPixelRotate", buffer, &block);
    }
    else if (phase == 2)
    {
        m_fScrollTarget = 1024.0f;
        p[0][0] = 0.1f;
        p[1][0] = 0.63f + 0.37f * S(0.0037, t);
        FlatCurve(p[2]);
        Run("MP_calcPixelLocalContrast", buffer, &block);
        p[0][0] = 0.25f;
        p[1][0] = 0.63f + 0.37f * S(0.0025, t);
        FlatCurve(p[2]);
        Run("MP_calcPixelColorContrast", buffer, &block);
    }
    else if (phase == 3)
    {
        m_fScrollTarget = 1536.0f;
        p[0][0] = 0.5f + 0.25f * S(0.0029, t);
        FlatCurve(p[1]);
        Run("MP_calcPixelColorIntensity", buffer, &block);
        // The six factors run from 0.0011 to 0.0016, so the values start together and drift apart
        // during the phase.
        for (int i = 0; i < 6; ++i)
            p[i][0] = 0.5f + 0.35f * S(0.0011 + 0.0001 * i, t);
        Run("MP_calcPixelHueShift", buffer, &block);
    }
    else if (phase == 4)
    {
        m_fScrollTarget = 2048.0f;
        p[0][0] = 0.75f;
        p[1][0] = 0.5f + 0.25f * S(0.0027, t);
        float heights[6];
        for (int i = 0; i < 6; ++i)
            heights[i] = 0.5f + 0.5f * S(0.0011 + 0.0002 * i, t);
        Curve(p[2], heights);
        Run("MP_calcPixelPencilPaint", buffer, &block);
    }
    else if (t > kScoredEnd)
    {
        // The cosine starts at 1, so the view sets out from 2047, next to where the last scored
        // phase ends, reaches 0 after about 55 seconds and then swings back.
        const float d = 0.5f + 0.5f * std::cos(static_cast<float>(0.000057 * (t - kScoredEnd)));
        m_fScrollTarget = 2047.0f * d;
        // Sets the position directly, which leaves calcView no distance to ease over.
        m_fScrollPos = m_fScrollTarget;
        p[0][0] = 0.5f;
        p[1][0] = 0.5f + 0.05f * S(0.00031, t);
        p[2][0] = 0.3f + 0.1f * S(0.00043, t);
        p[3][0] = 0.5f;
        p[3][1] = 0.5f;
        Run("MP_calcPixelRotate", buffer, &block);
        p[0][0] = 0.4f;
        p[1][0] = 0.9f;
        p[2][0] = 0.5f + 0.35f * S(0.00051, t);
        p[2][1] = 0.5f + 0.35f * C(0.00063, t);
        FlatCurve(p[3]);
        Run("MP_calcPixelWarp", buffer, &block);
    }
}

void HDRBenchmarkWindow::calcView()
{
    // The tick calculates with the benchmark's own engine settings: only while no other thread drives
    // the engine, which it then holds until the settings are back.
    const bool buffers = m_pImageBuffer && m_pViewBuffer;
    // Stays alive until the function returns, so the SetText call below still asks for the
    // calculation mode while these settings are in place.
    std::optional<CBenchmarkRunSettings> settings;
    if (buffers)
        settings.emplace();
    // Without the engine the panel appears unprocessed and nothing is counted, yet the clock runs
    // on; a phase that never gets the engine ends with a rate of 0.
    const bool run = settings && settings->ownsEngine();

    if (buffers)
        CopyPanel();
    const double t = GUI::CKitClock::Now() - m_dStartTime;
    m_dElapsedTime = t;

    float tickTime = 0.0f;
    if (run)
    {
        // Only RunPhase is timed; copying the panel and converting it for display do not enter the
        // rating.
        const double tickStart = GUI::CKitClock::Now();
        RunPhase(t);
        tickTime = static_cast<float>(GUI::CKitClock::Now() - tickStart);
    }

    if (buffers)
    {
        MP_UI_previewColorSimple(m_pImageBuffer, m_pViewBuffer, kPanel, kPanel, kPanel, kPanel, 0.0f, 0.0f, 0.0f,
                                 static_cast<float>(kPanel), static_cast<float>(kPanel));
        // Wraps the view buffer without copying it, so the buffer must stay allocated and
        // unchanged while this image is in use.
        QImage view(reinterpret_cast<uchar*>(m_pViewBuffer), kPanel, kPanel, kPanel * 4, QImage::Format_RGB32);
        HDRPixmapCreator creator(&view);
        m_pTachoLabel->setPixmap(creator.m_Pixmap);
    }

    if (run)
    {
        // The step grows with the distance and the tick time: 512 pixels away at 10 ms gives 25.6
        // pixels. It is at least one pixel, so the target is reached, and is clamped to it, since
        // ticks over 200 ms would overshoot.
        const float step = (m_fScrollTarget - m_fScrollPos) * 0.005f * tickTime;
        if (step > 0.0f)
            m_fScrollPos = std::min(m_fScrollTarget, m_fScrollPos + std::max(step, 1.0f));
        else if (step < 0.0f)
            m_fScrollPos = std::max(m_fScrollTarget, m_fScrollPos + std::min(step, -1.0f));
        // Uses the same t as RunPhase, so a tick that ends after a phase boundary still counts for
        // the phase whose kernels it ran.
        const int phase = ScoredPhase(t);
        if (phase >= 0)
        {
            m_fPhaseTicks[phase] += 1.0f;
            m_fPhaseTime[phase] += tickTime;
        }
    }

    SetText();

    if (run)
    {
        // Skipped without a run because tickTime is then 0, which the gauge would take for an
        // extreme speed.
        m_pTachoLabel->m_fFrameTime = tickTime;
        m_pTachoLabel->update();
    }
}

float HDRBenchmarkWindow::PhaseRate(float ticks, float time)
{
    // Guards the division below; the negated comparison also catches a NaN count.
    if (!(ticks > 0.0f))
        return 0.0f;
    float a = time / ticks;
    // Keeps the rate finite when the measured time is 0. For a mean of 10 ms, 2560 x 512 x 512 /
    // 10.001 / 1000000 gives 67.10.
    a = a + 0.001f;
    float r = 2560.0f / a;
    r = r * 512.0f;
    r = 512.0f * r;
    r = r / 1000000.0f;
    return r;
}

QString HDRBenchmarkWindow::Rating(float score)
{
    // Band i covers [bounds[i - 1], bounds[i]) and rates 1 + i / 4 stars.
    static const float bounds[16] = {1000.0f, 1300.0f, 1700.0f, 2200.0f,  2800.0f,  3500.0f,  4300.0f,  5200.0f,
                                     6200.0f, 7300.0f, 8500.0f, 9800.0f, 11200.0f, 12700.0f, 14300.0f, 16000.0f};
    // A score of 2000 passes three bounds, so band 3 gives 7 quarters: one full star, one of three
    // quarters, three empty ones and "(1.75/5)". Scores under 1000 still get one star, and 16000
    // or more gets all five.
    int band = 0;
    while (band < 16 && score >= bounds[band])
        ++band;
    const int quarters = 4 + band; // of 20
    QString stars;
    const int full = quarters / 4;
    for (int i = 0; i < full; ++i)
        stars += Star(4);
    if (full < 5)
    {
        // With no quarters left over this is an empty star, so the row always has five.
        stars += Star(quarters % 4);
        for (int i = full + 1; i < 5; ++i)
            stars += Star(0);
    }
    const QString rating = QString::number(quarters / 4.0, 'g', 3);
    return stars + QStringLiteral(" (") + rating + QStringLiteral("/5)");
}

void HDRBenchmarkWindow::SetText()
{
    const double t = m_dElapsedTime;
    const QString name = QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX");
    const QString heading = name + QLatin1Char(' ') + QCoreApplication::translate("Program", "EDITION_NAME_FULL") +
                            QStringLiteral(" - ") + QLatin1String(kVersionText);
    m_sText = QString();
    m_sText += QStringLiteral("<center>");
    m_sText += QStringLiteral("<font size=\"4\">");
    m_sText += QStringLiteral("<u>") + heading + QStringLiteral("</u>") + QStringLiteral("<br/><br/>");
    m_sText += QStringLiteral("</font>");
    m_sText += QStringLiteral("<font size=\"6\">");
    m_sText += QCoreApplication::translate("Benchmark", "Benchmark") + QStringLiteral("<br/>");
    m_sText += QStringLiteral("</font>");
    m_sText += QStringLiteral("<font size=\"4\">");
    m_sText += m_sOsText;
    // The device is named only in calculation mode 3, and only if a text was set.
    if (!m_sOpenCLText.isEmpty() && MP_UI_GetCalcMode() == 3)
        m_sText += QStringLiteral(" - ") + m_sOpenCLText;
    m_sText += QStringLiteral("<br/>");
    // The date as the interface's language writes it ("17 December 2026", "17. Dezember 2026").
    m_sText += QLocale().toString(QDate::currentDate(), QLocale::LongFormat) + QStringLiteral(" - ") +
               QTime::currentTime().toString(Qt::TextDate);
    m_sText += QStringLiteral("<br/><br/>");
    m_sText += QStringLiteral("</font>");

    float rates[5];
    for (int k = 0; k < 5; ++k)
    {
        // Calculated even for phases that are not listed, because the score below adds up all five
        // rates.
        rates[k] = PhaseRate(m_fPhaseTicks[k], m_fPhaseTime[k]);
        if (!(m_fPhaseTicks[k] > 0.0f))
            continue;
        const bool running = t >= k * static_cast<double>(kPhaseLength) && t < (k + 1) * static_cast<double>(kPhaseLength);
        m_sText += QStringLiteral("<font size=\"4\">");
        m_sText += QStringLiteral("<b>") + QCoreApplication::translate("Benchmark", kPhaseTitles[k]) +
                   QStringLiteral("</b><br/>");
        if (running)
            m_sText += QStringLiteral("<font color=\"#4f0f0f\">");
        m_sText += QString::asprintf("%6.2f ", static_cast<double>(rates[k])) +
                   QCoreApplication::translate("Statistic", "Megapixel/Sekunde") + QStringLiteral("<br/>");
        if (running)
            m_sText += QStringLiteral("</font>");
        m_sText += QStringLiteral("</font>");
        m_sText += QStringLiteral("<font size=\"3\"><br/></font>");
    }

    if (t > kScoredEnd)
    {
        // Shown only after the scored time, when the counters no longer change, so the score stays
        // the same on later ticks. Five rates of 50 give 250 x 9.80665, about 2452, which rates
        // two stars.
        const float score = (rates[0] + rates[1] + rates[2] + rates[3] + rates[4]) * 9.80665f;
        m_sText += QStringLiteral("<br/>");
        m_sText += QStringLiteral("<font size=\"5\">");
        m_sText += QStringLiteral("<b>") + tr("Ihr Ergebnis") + QStringLiteral("</b><br/>");
        m_sText += QString::asprintf("%6.0f ", static_cast<double>(score)) + QStringLiteral(" ") + name +
                   QStringLiteral("-") + tr("Marks");
        m_sText += QStringLiteral("<br/>");
        m_sText += Rating(score);
        m_sText += QStringLiteral("<br/>");
    }
    m_sText += QStringLiteral("</font>");
    m_sText += QStringLiteral("</center>");
    m_pTextBrowser->setHtml(m_sText);
}

void HDRBenchmarkWindow::exitClicked()
{
    // Puts the needle back to rest, so a later show starts from there; showEvent does not reset
    // it.
    m_pTachoLabel->m_fTargetAngle = -120.0f;
    m_pTachoLabel->m_fAngle = -120.0f;
    close();
}

void HDRBenchmarkWindow::CloseControlled()
{
    exitClicked();
}

void HDRBenchmarkWindow::SetGeometryToParams(MP_Params* params, qint32 par, float p1, float p2, float p3, float p4,
                                             float p5, float p6, float p7, float p8)
{
    // A null block or a row outside the table is ignored without a report. Otherwise the first
    // eight values of the row are overwritten and the rest are kept.
    if (!params || par < 0 || par >= MP_MAX_PARAMETER)
        return;
    const float values[8] = {p1, p2, p3, p4, p5, p6, p7, p8};
    std::copy(values, values + 8, params->p[par]);
}

void HDRBenchmarkWindow::done(int r)
{
    // Ends the ticks before the dialog completes, and the null pointer lets the next showEvent
    // delete it harmlessly. The counters keep their values until then.
    delete m_pTimer;
    m_pTimer = nullptr;
    QDialog::done(r);
}
