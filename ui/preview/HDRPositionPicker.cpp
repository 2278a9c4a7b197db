/*
 * Edits a point, a line, a curve, a set of geometry values or a colour on a small display, with
 * number boxes or a preset list beside it for some of the modes. The current state lies in
 * m_afValues as x/y pairs, in colour mode as a disc position followed by three channels. The
 * display label turns mouse events into relative coordinates; the picker limits them, stores them
 * and asks for a redraw, which waits while the engine is busy or the widget is hidden. Listeners
 * hear valueUpdated when a user's change is complete, not during a drag. Point and colour can also
 * be picked from the main preview while CGlobalState has this picker as its receiver.
 */
#include "preview/HDRPositionPicker.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "services/HDRPixmapCreator.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/support/HDRCursor.h"
#include "preview/HDRPreviewLabel.h"
#include "runtime/MP_enginelock.h"
#include "theme/HDRTheme.h"
#include "views/MP_painters.h"

namespace
{
// Qt shows a tool tip as rich text once it contains tags, so the text appears as a heading.
QString PickerToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// Setting a style sheet replaces the former one as a whole, so this part is joined to whatever
// other rules a box gets.
const char* const kNoArrows =
    "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";

// Curve presets: the six nodes of each, the remaining points stay 0.
constexpr float kPresetNodes[2][HDRPositionPicker::kPresets][6][2] = {
    {{{0, 0}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.6f}, {0.8f, 0.8f}, {1, 1}},
     {{0, 0}, {0.2f, 0.27f}, {0.4f, 0.52f}, {0.6f, 0.74f}, {0.8f, 0.9f}, {1, 1}},
     {{0, 0}, {0.2f, 0.08f}, {0.4f, 0.2f}, {0.6f, 0.39f}, {0.8f, 0.7f}, {1, 1}},
     {{0, 0}, {0.2f, 0.26f}, {0.4f, 0.45f}, {0.6f, 0.55f}, {0.8f, 0.75f}, {1, 1}},
     {{0, 0}, {0.2f, 0.1f}, {0.4f, 0.35f}, {0.6f, 0.65f}, {0.8f, 0.9f}, {1, 1}},
     {{0, 0}, {0.2f, 0.4f}, {0.4f, 0.49f}, {0.6f, 0.51f}, {0.8f, 0.6f}, {1, 1}},
     {{0, 0.2f}, {0.2f, 0}, {0.4f, 0.3f}, {0.6f, 0.7f}, {0.8f, 1}, {1, 0.8f}},
     {{0, 0}, {0.2f, 0.2f}, {0.4f, 0.4f}, {0.6f, 0.65f}, {0.8f, 0.88f}, {1, 1}},
     {{0, 0}, {0.2f, 0.12f}, {0.4f, 0.35f}, {0.6f, 0.6f}, {0.8f, 0.8f}, {1, 1}},
     {{0, 0}, {0.2f, 0.16f}, {0.27f, 0.33f}, {0.73f, 0.67f}, {0.8f, 0.84f}, {1, 1}},
     {{0, 1}, {0.2f, 0.8f}, {0.4f, 0.6f}, {0.6f, 0.4f}, {0.8f, 0.2f}, {1, 0}}},
    {{{0, 1}, {0.2f, 1}, {0.4f, 1}, {0.6f, 1}, {0.8f, 1}, {1, 1}},
     {{0, 0}, {0.2f, 0.02f}, {0.4f, 0.04f}, {0.6f, 0.2f}, {0.8f, 0.8f}, {1, 1}},
     {{0, 0}, {0.2f, 0.15f}, {0.4f, 0.85f}, {0.6f, 0.85f}, {0.8f, 0.15f}, {1, 0}},
     {{0, 1}, {0.2f, 0.8f}, {0.4f, 0.2f}, {0.6f, 0.04f}, {0.8f, 0.02f}, {1, 0}},
     {{0, 1}, {0.15f, 0.8f}, {0.3f, 0.3f}, {0.7f, 0.3f}, {0.85f, 0.8f}, {1, 1}},
     {{0, 0}, {0.2f, 0.1f}, {0.4f, 0.35f}, {0.6f, 0.65f}, {0.8f, 0.9f}, {1, 1}},
     {{0, 1}, {0.2f, 0.9f}, {0.4f, 0.65f}, {0.6f, 0.35f}, {0.8f, 0.1f}, {1, 0}},
     {{0, 1}, {0.2f, 1}, {0.4f, 1}, {0.6f, 1}, {0.8f, 0.8f}, {1, 0}},
     {{0, 0}, {0.2f, 0.8f}, {0.4f, 1}, {0.6f, 1}, {0.8f, 1}, {1, 1}},
     {{0, 0}, {0.2f, 0.8f}, {0.4f, 1}, {0.6f, 1}, {0.8f, 0.8f}, {1, 0}},
     {{0, 0.5f}, {0.2f, 0.9f}, {0.4f, 1}, {0.6f, 1}, {0.8f, 0.9f}, {1, 0.5f}}}};

// Widens the six-node presets to full point lists at compile time, so that loading and comparing
// can run over all kPoints without a special case. The first index is 0 for gradation and 1 for
// effect; preset p belongs to entry p + 1 of the preset box.
struct SSplineTable
{
    // The empty initialiser supplies the zeros of the points after the sixth, which the
    // constructor does not write.
    float v[2][HDRPositionPicker::kPresets][HDRPositionPicker::kPoints][2] = {};
    constexpr SSplineTable()
    {
        for (int m = 0; m < 2; ++m)
            for (int p = 0; p < HDRPositionPicker::kPresets; ++p)
                for (int n = 0; n < 6; ++n)
                {
                    v[m][p][n][0] = kPresetNodes[m][p][n][0];
                    v[m][p][n][1] = kPresetNodes[m][p][n][1];
                }
    }
};
constexpr SSplineTable kSplineTable;

// Entry 0 stands for a curve that is no preset; the others follow the order of the gradation rows
// in kPresetNodes and must be moved together with them. The macro just marks the texts for
// translation, tr in the constructor looks them up.
const char* const kGradationTexts[12] = {
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation custom"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation linear"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation over exposed"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation under exposed"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation expand"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation compress intense"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation overexpand"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation bright light"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation deep shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation Artwork"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplGradation inverted")};
// Same arrangement as the gradation texts, for the second block of kPresetNodes.
const char* const kEffectTexts[12] = {
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect custom"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect flat"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect lights"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect midtones"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect shadows"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect extremes"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect constant low"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect cut extremes"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect protect light&shadow"),
    QT_TRANSLATE_NOOP("HDRPositionPicker", "eSplEffect centered")};

// How often a redraw the busy engine deferred is retried (ms).
constexpr int kRedrawRetryMs = 15;
} // namespace

// A reference to the compile-time table, not a copy, indexed by kind, preset, point and then x or
// y.
const float (&HDRPositionPicker::s_ppppfSplineDefaults)[2][kPresets][kPoints][2] = kSplineTable.v;

// ---------------------------------------------------------------------------------------------------

HDRPositionPickerLabel::HDRPositionPickerLabel(QWidget* parent) : QLabel(parent)
{
    // Without tracking Qt reports moves only while a button is held, and the hover test that
    // chooses the point to drag would get no events.
    setMouseTracking(true);
    setScaledContents(false);
    setFixedSize(HDRPositionPicker::kDisplaySize, HDRPositionPicker::kDisplaySize);
}

// Turns a label position into 0..1 on both axes. The clamp matters during a drag, when Qt keeps
// sending positions from outside the label: in a label 262 wide, x = 300 becomes 1 and x = -5
// becomes 0.
void HDRPositionPickerLabel::Relative(const QPointF& pos, f32* fx, f32* fy) const
{
    // At least 1, so that a label without extent does not cause a division by zero.
    const float w = static_cast<float>(std::max(1, width()));
    const float h = static_cast<float>(std::max(1, height()));
    *fx = std::clamp(static_cast<float>(pos.x()) / w, 0.0f, 1.0f);
    *fy = std::clamp(static_cast<float>(pos.y()) / h, 0.0f, 1.0f);
}

void HDRPositionPickerLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    f32 fx, fy;
    Relative(event->position(), &fx, &fy);
    // The held buttons are asked, because a move event carries no button of its own. Moves with
    // another button held count as hovering.
    if (event->buttons() & Qt::LeftButton)
        emit mouseDrag(fx, fy);
    else
        emit mouseMove(fx, fy);
}

void HDRPositionPickerLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    f32 fx, fy;
    Relative(event->position(), &fx, &fy);
    emit mousePress(fx, fy);
}

void HDRPositionPickerLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    f32 fx, fy;
    Relative(event->position(), &fx, &fy);
    emit mouseRelease(fx, fy);
}

// ---------------------------------------------------------------------------------------------------

HDRPositionPicker::HDRPositionPicker(EMode mode, const QString& name, QWidget* parent, ESplineMode splineMode)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The widget follows its size hint, so it adapts by itself when UpdateExposureSeries changes
    // the height of the display.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout();
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSizeConstraint(QLayout::SetFixedSize);
    m_pCaptionLabel = new QLabel(name, this);
    m_pCaptionLabel->setStyleSheet(QStringLiteral("font-size: 11px;"));
    top->addWidget(m_pCaptionLabel, 1, Qt::AlignLeft | Qt::AlignVCenter);
    m_pControlStack = new QStackedWidget(this);
    m_pControlStack->setMaximumWidth(160);
    top->addWidget(m_pControlStack, 2);
    layout->addLayout(top);

    m_pButtonPage = new QWidget(m_pControlStack);
    auto* row = new QHBoxLayout(m_pButtonPage);
    row->setSpacing(0);
    row->setContentsMargins(2, 2, 2, 2);
    row->setAlignment(Qt::AlignRight);
    m_pPipetteButton = new QPushButton(m_pButtonPage);
    m_pPositionButton = new QPushButton(m_pButtonPage);
    // Both buttons start hidden; SetMode shows the one its mode uses, the position button for a
    // point and the pipette for a colour.
    for (QPushButton* button : {m_pPipetteButton, m_pPositionButton})
    {
        button->setFixedSize(22, 22);
        button->setCheckable(true);
        button->hide();
        row->addWidget(button);
    }
    m_pPipetteButton->setObjectName(QStringLiteral("m_pPipetteButton"));
    m_pPositionButton->setObjectName(QStringLiteral("m_pPositionButton"));
    m_pPipetteButton->setIcon(QIcon::fromTheme(QStringLiteral("Pipette")));
    m_pPipetteButton->setToolTip(PickerToolTip(tr("Pipette")));
    connect(m_pPipetteButton, &QPushButton::clicked, this, &HDRPositionPicker::pipetteButtonClicked);
    m_pPositionButton->setIcon(QIcon::fromTheme(QStringLiteral("PositionPicker")));
    m_pPositionButton->setToolTip(PickerToolTip(tr("tooltip Position Picker Position Pick Button")));
    connect(m_pPositionButton, &QPushButton::clicked, this, &HDRPositionPicker::OnPositionButtonClicked);
    // The three boxes serve two modes: x and y of a point, or red, green and blue. The range 0 to
    // 255 fits the colour; UpdateExposureSeries sets the first two to the picture size.
    for (int i = 0; i < 3; ++i)
    {
        m_apCaptions[i] = new QLabel(QStringLiteral("#:"), m_pButtonPage);
        m_apCaptions[i]->setFixedWidth(20);
        m_apCaptions[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(m_apCaptions[i]);
        QSpinBox* box = new QSpinBox(m_pButtonPage);
        box->setFixedWidth(45);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setRange(0, 255);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // Without this, typing 120 would report 1, 12 and 120 in turn, each with a redraw and a
        // valueUpdated.
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, &HDRPositionPicker::spinboxEditingFinished);
        row->addWidget(box);
        m_apSpinBoxes[i] = box;
    }
    m_pControlStack->addWidget(m_pButtonPage);

    // Just one of the two preset boxes is created, for the kind of curve asked for. The other
    // pointer gets no box here, which is why the code below tests both before use.
    if (mode == eCurve)
    {
        const bool gradation = splineMode == eGradation;
        auto* combo = new GUI::CComboBox(m_pControlStack);
        const char* const* texts = gradation ? kGradationTexts : kEffectTexts;
        for (int i = 0; i < 12; ++i)
            combo->addItem(tr(texts[i]));
        combo->setMaxVisibleItems(12);
        // Connected after filling, since adding the first entry already moves the index from -1 to
        // 0.
        connect(combo, &QComboBox::currentIndexChanged, this, &HDRPositionPicker::comboBoxIndexChanged);
        m_pControlStack->addWidget(combo);
        (gradation ? m_pGradationComboBox : m_pEffectComboBox) = combo;
        // The curve is of the kind its preset box offers.
        m_eSplineMode = splineMode;
    }

    m_pDisplay = new HDRPositionPickerLabel(this);
    layout->addWidget(m_pDisplay);
    connect(m_pDisplay, &HDRPositionPickerLabel::mouseMove, this, &HDRPositionPicker::mouseMove);
    connect(m_pDisplay, &HDRPositionPickerLabel::mouseDrag, this, &HDRPositionPicker::mouseDrag);
    connect(m_pDisplay, &HDRPositionPickerLabel::mousePress, this, &HDRPositionPicker::mousePress);
    connect(m_pDisplay, &HDRPositionPickerLabel::mouseRelease, this, &HDRPositionPicker::mouseRelease);

    m_pRedrawTimer = new QTimer(this);
    // Single shot: UpdateDisplay starts it again itself if the engine is still busy.
    m_pRedrawTimer->setSingleShot(true);
    m_pRedrawTimer->setInterval(kRedrawRetryMs);
    connect(m_pRedrawTimer, &QTimer::timeout, this, &HDRPositionPicker::UpdateDisplay);

    // Comes after all controls are built, because it shows, hides and labels them.
    SetMode(mode);
    m_bFirstShown = false;
}

HDRPositionPicker::~HDRPositionPicker()
{
    // A grab must not outlive its receiver.
    if (CGlobalState::s_pInstance && CGlobalState::s_pInstance->m_pReceiver == this)
        CGlobalState::DeleteInstance();
    // The mode is tested together with this picker's own buttons, so destroying an idle picker
    // does not end the picking of another. One restore matches the one cursor set in
    // eventActivate.
    if (s_ePickingMode != eNone && (m_pPipetteButton->isChecked() || m_pPositionButton->isChecked()))
    {
        s_ePickingMode = eNone;
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

// Arranges the controls for a mode. Each branch applies just its differences from the freshly
// built state and does not undo those of another mode: after eLine, for example, the control stack
// would stay hidden. It therefore belongs on new controls, as in the constructor.
void HDRPositionPicker::SetMode(int mode)
{
    switch (mode)
    {
    case ePoint:
        for (int i = 0; i < 3; ++i)
        {
            m_apSpinBoxes[i]->setStyleSheet(QLatin1String(kNoArrows));
            m_apCaptions[i]->setStyleSheet(QStringLiteral("font-size: 11px;"));
        }
        m_pControlStack->setCurrentWidget(m_pButtonPage);
        m_apCaptions[0]->setText(QStringLiteral(" X:"));
        m_apCaptions[1]->setText(QStringLiteral(" Y:"));
        m_apCaptions[2]->hide();
        m_apSpinBoxes[2]->hide();
        m_pPositionButton->show();
        break;
    // Lines and geometry have no number entry, so the whole stack goes.
    case eLine:
    case eGeometry:
        m_pControlStack->hide();
        break;
    case eCurve:
        if (QWidget* combo = m_pGradationComboBox ? m_pGradationComboBox : m_pEffectComboBox)
            m_pControlStack->setCurrentWidget(combo);
        break;
    case eColor:
    {
        m_pControlStack->setCurrentWidget(m_pButtonPage);
        // Three boxes of 45, the pipette of 22 and the blank caption of 20 take 177 pixels, more
        // than the 160 that suffice for the other modes.
        m_pControlStack->setMinimumWidth(180);
        m_pPipetteButton->show();
        m_apCaptions[0]->setText(QStringLiteral(" "));
        m_apCaptions[1]->hide();
        m_apCaptions[2]->hide();
        m_apCaptions[0]->setStyleSheet(QStringLiteral("font-size: 11px;"));
        // These are style sheet colour names and must not be translated. The borders tell the
        // channels apart, as the boxes have no captions in this mode.
        const char* const colours[3] = {"red", "green", "blue"};
        for (int i = 0; i < 3; ++i)
            m_apSpinBoxes[i]->setStyleSheet(
                QStringLiteral("QSpinBox { border-style: solid; border-width: 2px; border-color: %1; }")
                    .arg(QLatin1String(colours[i])) +
                QLatin1String(kNoArrows));
        break;
    }
    default:
        break;
    }
    m_iMode = mode;
}

// ---------------------------------------------------------------------------------------------------
// Values

void HDRPositionPicker::SetDefaultValue(float x, float y, unsigned index)
{
    // Point n lies at 2n and 2n + 1. The default alone is stored; the current value changes with
    // ResetToDefaultValues.
    if (index >= static_cast<unsigned>(kPoints))
        return;
    m_afDefaults[2 * index] = x;
    m_afDefaults[2 * index + 1] = y;
}

// The colour layout, shared with m_afValues: 0 and 1 hold the disc position, 2 to 4 the channels
// divided by 255.
void HDRPositionPicker::SetDefaultValue(int r, int g, int b)
{
    if (m_iMode != eColor)
        return;
    ColorToPos(r, g, b, &m_afDefaults[0], &m_afDefaults[1]);
    m_afDefaults[2] = static_cast<float>(r) / 255.0f;
    m_afDefaults[3] = static_cast<float>(g) / 255.0f;
    m_afDefaults[4] = static_cast<float>(b) / 255.0f;
}

// Takes channels from 0 to 1 and cuts the fraction: 0.5 becomes 127.5 and then 127, so 127 / 255
// is what gets stored.
void HDRPositionPicker::SetDefaultValue(float r, float g, float b)
{
    if (m_iMode != eColor)
        return;
    SetDefaultValue(static_cast<int>(r * 255.0f), static_cast<int>(g * 255.0f), static_cast<int>(b * 255.0f));
}

// The array must have room for kValues floats; what they mean depends on the mode.
void HDRPositionPicker::GetValues(float* values) const
{
    std::copy(m_afValues, m_afValues + kValues, values);
}

void HDRPositionPicker::GetDefaultValues(float* values) const
{
    std::copy(m_afDefaults, m_afDefaults + kValues, values);
}

// Writes a number without its signal. Otherwise spinboxEditingFinished would take the program's
// own update for user input, set the position again from the rounded number and emit valueUpdated.
void HDRPositionPicker::SetSpinBoxValue(QSpinBox* box, int value)
{
    const QSignalBlocker block(box);
    box->setValue(value);
}

// Stores a point and updates the boxes, without limits and without a redraw; setPos adds both. In
// colour mode the point is a disc position that also determines the channels, and index is
// ignored.
void HDRPositionPicker::SetPos(float x, float y, unsigned index)
{
    if (m_iMode == eColor)
    {
        m_afValues[0] = x;
        m_afValues[1] = y;
        int rgb[3];
        PosToColor(x, y, &rgb[0], &rgb[1], &rgb[2]);
        for (int i = 0; i < 3; ++i)
        {
            // The channel is taken from the whole number, so the stored colour equals what the box
            // shows.
            m_afValues[2 + i] = static_cast<float>(rgb[i]) / 255.0f;
            SetSpinBoxValue(m_apSpinBoxes[i], rgb[i]);
        }
        return;
    }
    if (index >= static_cast<unsigned>(kPoints))
        return;
    m_afValues[2 * index] = x;
    m_afValues[2 * index + 1] = y;
    // The box clamps to its range; the product is bounded before it becomes an int.
    const auto boxValue = [](QSpinBox* box, float v)
    { return static_cast<int>(std::clamp((box->maximum() + 1.0f) * v, -1.0e9f, 1.0e9f)); };
    // The factor is the maximum plus one, so that a typed number survives the way through the
    // relative value. With a maximum of 6000, 3000 is stored as 0.5 and comes back as 6001 * 0.5 =
    // 3000.5, cut to 3000. A position of 1 gives 6001, which the box limits to 6000.
    SetSpinBoxValue(m_apSpinBoxes[0], boxValue(m_apSpinBoxes[0], x));
    SetSpinBoxValue(m_apSpinBoxes[1], boxValue(m_apSpinBoxes[1], y));
}

// The opposite way to SetPos: the disc position is derived from the colour, while the channels
// keep the given numbers and are not recomputed from that position. It does not redraw.
void HDRPositionPicker::SetColor(int r, int g, int b)
{
    if (m_iMode != eColor)
        return;
    ColorToPos(r, g, b, &m_afValues[0], &m_afValues[1]);
    const int rgb[3] = {r, g, b};
    for (int i = 0; i < 3; ++i)
    {
        m_afValues[2 + i] = static_cast<float>(rgb[i]) / 255.0f;
        SetSpinBoxValue(m_apSpinBoxes[i], rgb[i]);
    }
}

void HDRPositionPicker::SetColor(float r, float g, float b)
{
    SetColor(static_cast<int>(r * 255.0f), static_cast<int>(g * 255.0f), static_cast<int>(b * 255.0f));
}

// Channels are scaled by 255 and cut, not rounded.
void HDRPositionPicker::PosToColor(float x, float y, int* r, int* g, int* b)
{
    float c[3];
    MP_UI_PostoRGB(&c[0], &c[1], &c[2], x, y);
    *r = static_cast<int>(c[0] * 255.0f);
    *g = static_cast<int>(c[1] * 255.0f);
    *b = static_cast<int>(c[2] * 255.0f);
}

void HDRPositionPicker::ColorToPos(int r, int g, int b, float* x, float* y)
{
    MP_UI_RGBtoPos(x, y, static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                   static_cast<float>(b) / 255.0f);
}

// Applies the limits of the mode to a wanted position. It compares with the stored points, so it
// has to run before SetPos overwrites them. Points and geometry values pass unchanged.
void HDRPositionPicker::ClampMinDist(float& x, float& y, unsigned index) const
{
    switch (m_iMode)
    {
    case eColor:
    {
        const float dx = x - 0.5f, dy = y - 0.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The colours fill a disc of radius 0.5 around the centre. A position outside is drawn
        // back along its radius: (1, 1) has the distance 0.707 and becomes about (0.854, 0.854).
        if (d > 0.5f)
        {
            x = 0.5f + dx * 0.5f / d;
            y = 0.5f + dy * 0.5f / d;
        }
        break;
    }
    case eLine:
    {
        if (index > 1)
            break;
        const unsigned other = 1 - index;
        const float dx = x - m_afValues[2 * other], dy = y - m_afValues[2 * other + 1];
        // Ends at 0.05 or closer do not slide, the move is refused: with the other end at (0.5,
        // 0.5), a move to (0.52, 0.5) leaves this end where it was. The negated comparison also
        // refuses a distance that is not a number.
        if (!(std::sqrt(dx * dx + dy * dy) > 0.05f))
        {
            x = m_afValues[2 * index];
            y = m_afValues[2 * index + 1];
        }
        break;
    }
    case eCurve:
    {
        if (index > 5)
            break;
        // Nodes keep their order and a gap of 0.05 in x. If node 1 is at 0.2 and node 2 at 0.4,
        // dragging node 2 to 0.22 falls below 0.25, so its x stays 0.4 while y still follows the
        // pointer.
        if (index > 0 && x < m_afValues[2 * (index - 1)] + 0.05f)
            x = m_afValues[2 * index];
        if (index < 5 && x > m_afValues[2 * (index + 1)] - 0.05f)
            x = m_afValues[2 * index];
        // The outer nodes move in y alone, so the curve spans the whole range from 0 to 1.
        if (index == 0)
            x = 0.0f;
        if (index == 5)
            x = 1.0f;
        break;
    }
    default:
        break;
    }
}

// Limits, stores and redraws. It does not emit valueUpdated; the input handlers do that when a
// change is complete.
void HDRPositionPicker::setPos(float x, float y, unsigned index)
{
    ClampMinDist(x, y, index);
    SetPos(x, y, index);
    UpdateDisplay();
}

void HDRPositionPicker::setColor(int r, int g, int b)
{
    if (m_iMode != eColor)
        return;
    SetColor(r, g, b);
    UpdateDisplay();
}

// Reads one of 32 entries of eight values each. Pointers may be null for values the caller does
// not need, and an index out of range leaves the outputs untouched.
void HDRPositionPicker::GetGeometry(float* type, float* v1, float* v2, float* v3, float* v4, float* v5,
                                    float* v6, float* v7, unsigned index) const
{
    if (index >= 32)
        return;
    float* out[8] = {type, v1, v2, v3, v4, v5, v6, v7};
    for (int i = 0; i < 8; ++i)
        if (out[i])
            *out[i] = m_afValues[8 * index + i];
}

void HDRPositionPicker::SetGeometry(float type, float v1, float v2, float v3, float v4, float v5, float v6,
                                    float v7, unsigned index)
{
    if (index >= 32)
        return;
    // The eight values are stored as four points: entry 2 fills the points 8 to 11, which are the
    // values 16 to 23 that GetGeometry reads at 8 * 2. Nothing is redrawn here.
    SetPos(type, v1, 4 * index);
    SetPos(v2, v3, 4 * index + 1);
    SetPos(v4, v5, 4 * index + 2);
    SetPos(v6, v7, 4 * index + 3);
}

// ---------------------------------------------------------------------------------------------------
// Curve presets

void HDRPositionPicker::LoadPreset(int splineMode, int preset)
{
    if (splineMode < 0 || splineMode > 1 || preset < 0 || preset >= kPresets)
        return;
    // Uses SetPos and not setPos: the gap check would compare the new nodes with neighbours that
    // still belong to the old curve and could refuse them. The zeros after the sixth node are
    // copied as well.
    for (int k = 0; k < kPoints; ++k)
        SetPos(kSplineTable.v[splineMode][preset][k][0], kSplineTable.v[splineMode][preset][k][1],
               static_cast<unsigned>(k));
}

void HDRPositionPicker::comboBoxIndexChanged(int index)
{
    if (m_iMode != eCurve)
        return;
    // The kind comes from the box that sent the signal, so a direct call, which has no sender,
    // changes nothing.
    QObject* from = sender();
    int splineMode = -1;
    if (from && from == m_pGradationComboBox)
        splineMode = 0;
    else if (from && from == m_pEffectComboBox)
        splineMode = 1;
    // Entry 0 is the custom curve and keeps the nodes as they are. mouseDrag relies on this when
    // it sets the box to 0 after moving a node.
    if (splineMode < 0 || index <= 0)
        return;
    LoadPreset(splineMode, index - 1);
    UpdateDisplay();
    emit valueUpdated();
}

// Finds the preset entry for the present nodes, the reverse of LoadPreset. The first preset with
// every coordinate within 0.05 wins, otherwise entry 0 is shown. For a linear node at (0.4, 0.4),
// a y of 0.43 still matches and 0.46 does not.
void HDRPositionPicker::RefreshComboBox()
{
    if (m_iMode != eCurve)
        return;
    const int m = m_eSplineMode == eEffect ? 1 : 0;
    int selected = 0;
    for (int p = 0; p < kPresets && selected == 0; ++p)
    {
        bool match = true;
        for (int k = 0; k < kPoints && match; ++k)
            match = std::fabs(m_afValues[2 * k] - kSplineTable.v[m][p][k][0]) <= 0.05f &&
                    std::fabs(m_afValues[2 * k + 1] - kSplineTable.v[m][p][k][1]) <= 0.05f;
        if (match)
            selected = p + 1;
    }
    if (GUI::CComboBox* combo = m == 0 ? m_pGradationComboBox : m_pEffectComboBox)
    {
        // Blocked, because the change would load the exact preset over nodes that merely come near
        // it and emit valueUpdated.
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(selected);
    }
}

void HDRPositionPicker::SetSplineMode(ESplineMode mode, unsigned presetIndex)
{
    // The mode first: the preset the box loads is drawn in it.
    m_eSplineMode = mode;
    if (m_iMode == eCurve)
    {
        GUI::CComboBox* shown = mode == eGradation ? m_pGradationComboBox : m_pEffectComboBox;
        GUI::CComboBox* other = mode == eGradation ? m_pEffectComboBox : m_pGradationComboBox;
        // Not blocked, since the index change is what loads the preset, through
        // comboBoxIndexChanged, which also redraws and emits valueUpdated. An index the box
        // already shows sends no signal and loads nothing. The bound keeps a large unsigned value
        // from turning negative.
        if (shown)
            shown->setCurrentIndex(static_cast<int>(std::min(presetIndex, 0x7FFFFFFFu)));
        if (other)
        {
            other->hide();
            other->setEnabled(false);
        }
        if (shown)
            m_pControlStack->setCurrentWidget(shown);
    }
    m_eSplineMode = mode;
    m_uiSplinePresetIndex = presetIndex;
    // The nodes just loaded become the defaults, and the mode and index are kept for
    // ResetToDefaultValues.
    std::copy(m_afValues, m_afValues + kValues, m_afDefaults);
}

// Restores the defaults of the mode without emitting valueUpdated, except for a curve, where the
// preset box may do so. The curve case returns early and does not look at refresh.
void HDRPositionPicker::ResetToDefaultValues(bool refresh)
{
    switch (m_iMode)
    {
    case ePoint:
        SetPos(m_afDefaults[0], m_afDefaults[1], 0);
        break;
    case eLine:
        SetPos(m_afDefaults[0], m_afDefaults[1], 0);
        SetPos(m_afDefaults[2], m_afDefaults[3], 1);
        break;
    case eGeometry:
        for (int k = 0; k < kPoints; ++k)
            SetPos(m_afDefaults[2 * k], m_afDefaults[2 * k + 1], static_cast<unsigned>(k));
        break;
    case eColor:
        // The default colour with its disc position.
        SetColor(m_afDefaults[2], m_afDefaults[3], m_afDefaults[4]);
        // SetColor has just derived a position from the colour; the stored one replaces it, so the
        // marker returns exactly to its default place.
        m_afValues[0] = m_afDefaults[0];
        m_afValues[1] = m_afDefaults[1];
        break;
    case eCurve:
        // A drag leaves the preset box at entry 0, so selecting the stored preset again is a real
        // change and reloads its nodes.
        SetSplineMode(m_eSplineMode, m_uiSplinePresetIndex);
        return;
    default:
        break;
    }
    if (refresh)
        UpdateDisplay();
}

// ---------------------------------------------------------------------------------------------------
// Display

bool HDRPositionPicker::RedrawPending() const
{
    // Covers just the wait for the engine; a redraw put off because the widget is hidden does not
    // count.
    return m_pRedrawTimer->isActive();
}

// Asks for a redraw of whatever is stored when it happens: at once, on a later timer tick if the
// engine is busy, or at the next show if the widget is hidden. Several requests can therefore end
// in one drawing. If the widget is hidden during the wait, the tick ends in the stale flag and
// showEvent takes over.
void HDRPositionPicker::UpdateDisplay()
{
    // A picker nobody sees (a page of the stack not shown) draws when it is shown.
    if (!isVisible())
    {
        m_bDisplayStale = true;
        return;
    }
    // The display renders with the engine's scratch memory: while another thread runs the engine the
    // redraw waits for it on a timer instead of blocking the interface; the value is stored already.
    MP::EngineTryLock lock;
    if (!lock.ownsLock())
    {
        // A running timer is left alone; restarting it with each mouse move would push the retry
        // back for as long as the drag lasts.
        if (!m_pRedrawTimer->isActive())
            m_pRedrawTimer->start();
        return;
    }
    // This drawing also serves a waiting retry. The lock object lives to the end of the function,
    // so Render runs under it.
    m_pRedrawTimer->stop();
    m_bDisplayStale = false;
    Render();
}

// Draws the stored values at the exact size of the display. It takes no lock itself, so it must be
// called with the engine lock held, as UpdateDisplay does.
void HDRPositionPicker::Render()
{
    const int w = m_pDisplay->width();
    const int h = m_pDisplay->height();
    if (w < 1 || h < 1)
        return;
    QImage image(w, h, QImage::Format_ARGB32);
    // If the image cannot be allocated, the display keeps its former picture.
    if (image.isNull())
        return;
    const uint16_t* src = nullptr;
    int srcWidth = 0, srcHeight = 0;
    const CExposureSeries* series = Series();
    // Point, line and curve are drawn over the preview picture when there is one. Geometry and
    // colour, or a missing buffer, leave src null, and the engine gets a plain grey instead.
    if ((m_iMode == ePoint || m_iMode == eLine || m_iMode == eCurve) && series && series->m_pusPreviewBuffer &&
        series->m_uiPreviewWidth > 0 && series->m_uiPreviewHeight > 0)
    {
        src = series->m_pusPreviewBuffer;
        srcWidth = static_cast<int>(series->m_uiPreviewWidth);
        srcHeight = static_cast<int>(series->m_uiPreviewHeight);
    }
    const bool hasImage = src != nullptr;
    const int grey = 11776;
    // The image's rows are 4-byte aligned ARGB, w x 4 bytes a row.
    MP_UI_positionBox(srcWidth, srcHeight, src, w, h, reinterpret_cast<uint32_t*>(image.bits()), m_afValues, grey,
                      grey, grey, hasImage ? 0 : 1, hasImage ? 1 : 0, m_iMode == ePoint, m_iMode == eLine, 0,
                      m_iMode == eCurve, m_iMode == eColor, static_cast<int>(m_uiPositionType),
                      static_cast<int>(m_uiDisplayColorMode), m_eSplineMode == eGradation ? 1 : 0);
    HDRPixmapCreator creator(&image);
    m_pDisplay->setPixmap(creator.m_Pixmap);
    ++m_iRedraws;
}

// Just takes the document. The box ranges and the display follow with the next
// UpdateExposureSeries and UpdateDisplay.
void HDRPositionPicker::setDocument(CDocument* document)
{
    m_pDocument = document;
}

// Null without a document; callers must also expect a document that returns no series.
CExposureSeries* HDRPositionPicker::Series() const
{
    return m_pDocument ? m_pDocument->SettledSeries() : nullptr;
}

void HDRPositionPicker::UpdateExposureSeries()
{
    const CExposureSeries* series = Series();
    // The width is a divisor below, so an empty series keeps the former ranges and height.
    if (!series || series->m_uiWidth == 0)
        return;
    m_apSpinBoxes[0]->setMaximum(static_cast<int>(std::min(series->m_uiWidth, 0x7FFFFFFEu)));
    m_apSpinBoxes[1]->setMaximum(static_cast<int>(std::min(series->m_uiHeight, 0x7FFFFFFEu)));
    // The height follows the picture between 4:3 and square. 6000 x 4000 gives 174, raised to
    // 196.5 and cut to 196; 4000 x 6000 gives 393, lowered to 262.
    const double byRatio = std::trunc(262.0 * series->m_uiHeight / series->m_uiWidth);
    const int height = static_cast<int>(std::min(std::max(byRatio, 196.5), 262.0));
    m_pDisplay->setFixedSize(kDisplaySize, height);
}

void HDRPositionPicker::showEvent(QShowEvent* event)
{
    // Each show may follow a change of theme; an unchanged sheet is not set again.
    const QString sheet =
        Theme::ResolveCurrent(QStringLiteral(".QWidget { background-color: #STYLE_BOXCOLOR+1; }"));
    if (m_pButtonPage->styleSheet() != sheet)
        m_pButtonPage->setStyleSheet(sheet);
    if (!m_bFirstShown)
    {
        m_bFirstShown = true;
        adjustSize();
    }
    QWidget::showEvent(event);
    // Qt already counts the widget as visible inside its show event, so UpdateDisplay draws now
    // instead of setting the flag again.
    if (m_bDisplayStale)
        UpdateDisplay();
}

// ---------------------------------------------------------------------------------------------------
// Mouse on the display

void HDRPositionPicker::mouseMove(f32 fx, f32 fy)
{
    // Hovering decides what a later drag moves: m_iHovered is the point under the pointer, or -1,
    // and mouseDrag and mouseRelease act on it.
    m_iHovered = -1;
    int count = 0;
    switch (m_iMode)
    {
    case ePoint:
    case eColor: count = 1; break;
    case eLine: count = 2; break;
    case eCurve: count = 6; break;
    case eGeometry: count = kPoints; break;
    default: break;
    }
    // The catch range is 6 display pixels to each side in relative units, on a width of 262 about
    // 0.023. It is taken per axis, since the display need not be square.
    const float tx = 6.0f / static_cast<float>(std::max(1, m_pDisplay->width()));
    const float ty = 6.0f / static_cast<float>(std::max(1, m_pDisplay->height()));
    for (int k = 0; k < count; ++k)
    {
        const float px = m_afValues[2 * k];
        // Curve values grow upwards while display coordinates grow downwards: a node with y = 0.8
        // is drawn at 0.2.
        const float py = m_iMode == eCurve ? 1.0f - m_afValues[2 * k + 1] : m_afValues[2 * k + 1];
        if (px - tx < fx && fx < px + tx && py - ty < fy && fy < py + ty)
        {
            m_iHovered = k;
            // Where catch ranges overlap, the point with the lowest index is taken.
            break;
        }
    }
    if (m_iHovered >= 0)
        m_pDisplay->unsetCursor();
    else
        m_pDisplay->setCursor(HDRCursor::Cross);
}

void HDRPositionPicker::mousePress(f32 fx, f32 fy)
{
    // A single point or colour jumps to the pressed place. In the other modes a press must hit an
    // existing point, which the preceding hover has found.
    if (m_iMode != ePoint && m_iMode != eColor)
        return;
    setPos(fx, fy, 0);
    // The point now lies under the pointer, so the hover test is repeated to let a drag go on from
    // here without a new press.
    mouseMove(fx, fy);
    // A press outside the disc puts the marker at its rim, possibly away from the pointer, where
    // the hover test misses it. Setting 0 lets the drag continue all the same.
    if (m_iMode == eColor)
        m_iHovered = 0;
}

void HDRPositionPicker::mouseDrag(f32 fx, f32 fy)
{
    if (m_iHovered < 0)
        return;
    // Back from display direction to curve direction, the reverse of the flip in mouseMove.
    if (m_iMode == eCurve)
        fy = 1.0f - fy;
    const unsigned index = static_cast<unsigned>(m_iHovered);
    const float beforeX = m_afValues[2 * index], beforeY = m_afValues[2 * index + 1];
    setPos(fx, fy, index);
    // The wanted position is compared with the one before the move. Once they differ, the curve
    // counts as custom; entry 0 loads nothing, so the moved node stays.
    if (m_iMode == eCurve && (fx != beforeX || fy != beforeY))
        for (GUI::CComboBox* combo : {m_pGradationComboBox, m_pEffectComboBox})
            if (combo)
                combo->setCurrentIndex(0);
}

// One valueUpdated at the end of the drag, so listeners do not have to follow each step of it.
void HDRPositionPicker::mouseRelease(f32, f32)
{
    if (m_iHovered >= 0)
        emit valueUpdated();
}

// ---------------------------------------------------------------------------------------------------
// Number boxes

void HDRPositionPicker::spinboxEditingFinished()
{
    QObject* from = sender();
    if (m_iMode == ePoint)
    {
        // The box value as a share of its maximum, 3000 of 6000 being 0.5. A maximum of 0 gives 0
        // instead of a division by zero.
        const auto relative = [](QSpinBox* box)
        { return box->maximum() > 0 ? static_cast<float>(box->value()) / static_cast<float>(box->maximum()) : 0.0f; };
        if (from == m_apSpinBoxes[0])
            setPos(relative(m_apSpinBoxes[0]), m_afValues[1], 0);
        else if (from == m_apSpinBoxes[1])
            setPos(m_afValues[0], relative(m_apSpinBoxes[1]), 0);
        emit valueUpdated();
    }
    else if (m_iMode == eColor)
    {
        // Whichever box changed, all three are read, because the disc position depends on the
        // whole colour.
        if (from == m_apSpinBoxes[0] || from == m_apSpinBoxes[1] || from == m_apSpinBoxes[2])
            setColor(m_apSpinBoxes[0]->value(), m_apSpinBoxes[1]->value(), m_apSpinBoxes[2]->value());
        emit valueUpdated();
    }
}

// ---------------------------------------------------------------------------------------------------
// Picking on the preview

void HDRPositionPicker::PickButtonClicked(QPushButton* button, bool& wasHovered)
{
    // Set by eventDeactivate when the grab ended on this button. The click has meanwhile checked
    // the button again, so it is unchecked and the flag used up; the next click picks as usual.
    if (wasHovered)
    {
        // The click that ended a grab must not start a new one.
        wasHovered = false;
        button->setChecked(false);
        return;
    }
    // A checkable button changes state before clicked is sent, so this is the new state: checked
    // means picking starts.
    if (button->isChecked())
        CGlobalState::Activate(this);
}

void HDRPositionPicker::pipetteButtonClicked()
{
    PickButtonClicked(m_pPipetteButton, m_bPipetteWasHovered);
}

void HDRPositionPicker::OnPositionButtonClicked()
{
    PickButtonClicked(m_pPositionButton, m_bPositionWasHovered);
}

// Starts picking for whichever button is checked. The override cursor applies to the whole
// application and is stacked by Qt, so each one set here needs one restore in eventDeactivate.
void HDRPositionPicker::eventActivate()
{
    m_bPressTaken = false;
    if (m_pPipetteButton->isChecked())
    {
        QApplication::setOverrideCursor(HDRCursor::Pipette);
        s_ePickingMode = eColour;
    }
    if (m_pPositionButton->isChecked())
    {
        QApplication::setOverrideCursor(HDRCursor::Cross);
        s_ePickingMode = ePosition;
    }
}

void HDRPositionPicker::eventDeactivate()
{
    // The event that ended the grab may be a click on a pick button itself: that button counts as
    // under the mouse whatever the window system has reported of the pointer so far.
    m_bPipetteWasHovered = m_pPipetteButton->underMouse() || m_pGrabEndTarget == m_pPipetteButton;
    m_bPositionWasHovered = m_pPositionButton->underMouse() || m_pGrabEndTarget == m_pPositionButton;
    m_pGrabEndTarget = nullptr;
    // Read before the buttons are unchecked, because it tells whether a cursor was set that has to
    // be taken back.
    const bool armed = m_pPipetteButton->isChecked() || m_pPositionButton->isChecked();
    m_pPipetteButton->setChecked(false);
    m_pPositionButton->setChecked(false);
    s_ePickingMode = eNone;
    if (armed && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Handles the events of a grab. It returns false just for a left press on the preview label and
// for the release that follows it, and true for everything else.
bool HDRPositionPicker::eventFilter(QObject* object, QEvent* event)
{
    // Remembers the receiver of the latest event, so that eventDeactivate can tell whether it was
    // one of the pick buttons.
    m_pGrabEndTarget = object;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        _QPreviewLabel* preview = g_pPreviewImage;
        if (!(mouse->buttons() & Qt::LeftButton) || !preview || object != preview)
            return true;
        m_bPressTaken = true;
        if (m_iMode == eColor)
        {
            const QPixmap pixmap = preview->pixmap();
            if (preview->width() > 0 && !pixmap.isNull())
            {
                // From label pixels to pixmap pixels: a pixmap 1000 wide in a label 500 wide gives
                // 2, so a click at (100, 50) reads pixel (200, 100). The one factor serves both
                // axes and relies on an undistorted picture.
                const float s = static_cast<float>(pixmap.width()) / static_cast<float>(preview->width());
                const QPoint p = mouse->position().toPoint();
                const int px = static_cast<int>(static_cast<float>(p.x()) * s);
                const int py = static_cast<int>(static_cast<float>(p.y()) * s);
                if (px >= 0 && py >= 0 && px < pixmap.width() && py < pixmap.height())
                {
                    // One pixel is cut out first, so the conversion to an image does not have to
                    // process the whole picture.
                    const QColor c = pixmap.copy(px, py, 1, 1).toImage().pixelColor(0, 0);
                    setColor(c.red(), c.green(), c.blue());
                    emit valueUpdated();
                }
            }
        }
        else if (m_iMode == ePoint)
        {
            const int w = preview->width(), h = preview->height();
            if (w > 0 && h > 0)
            {
                const QPointF p = mouse->position();
                // The position is relative to the label, so the zoom does not matter: (250, 100)
                // on 500 x 400 gives (0.5, 0.25).
                setPos(std::clamp(static_cast<float>(p.x() / w), 0.0f, 1.0f),
                       std::clamp(static_cast<float>(p.y() / h), 0.0f, 1.0f), 0);
                emit valueUpdated();
            }
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        // A release is passed as part of the pick just when its press was taken; the flag is
        // cleared so that a later release on its own is not.
        if (m_bPressTaken)
        {
            m_bPressTaken = false;
            return false;
        }
        return true;
    default:
        return true;
    }
}
