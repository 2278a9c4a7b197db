/*
 * Runs the dialog around the geometry canvas and carries edits between the canvas, three sliders
 * and the position picker. Show() loads the picker's geometries into the canvas, and the show
 * event then takes the size of the host's result and starts the flash timer. A button that edits
 * geometries changes the canvas first, then writes the slots back to the picker and redraws. A
 * slider changes just the canvas while it moves and reaches the picker when it is let go.
 * Selecting a geometry on the canvas goes the other way and fills the sliders.
 */
#include "windows/geometry/CGeometryPainter.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRSlider.h"
#include "preview/HDRPositionPicker.h"
#include "settings/CAppOptions.h"
#include "windows/IResultImageHost.h"

namespace
{
const char* const kGeometryPainterGroove = "stop:0 #3f3f3f, stop:1 #dfdfdf";

// The key is translated here, in the context of the class; QT_TR_NOOP at the call sites merely
// marks it for extraction, so a key without that mark would not reach the translation files.
QString GeometryPainterToolTip(const char* key)
{
    return QStringLiteral("<H3><p>") + QCoreApplication::translate("CGeometryPainter", key) +
           QStringLiteral("</p></H3><p></p>");
}

bool GeometryPainterSafetyQuestionsOn()
{
    return AppOptions()->Get()->automatics.bSafetyQuestions;
}

// The button type is a parameter because the display buttons need one with a context menu. A theme
// without the icon gives an empty icon, so the button appears blank but keeps its size and
// tooltip.
template <typename TButton> TButton* GeometryPainterIconButton(QWidget* parent, const char* icon, const char* tip)
{
    auto* button = new TButton(parent);
    button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    button->setToolTip(GeometryPainterToolTip(tip));
    button->setFixedSize(34, 34);
    button->setObjectName(QLatin1String(icon));
    return button;
}
} // namespace

CGeometryPainter::CGeometryPainter(QWidget* parent) : GUI::CDialog(parent)
{
    setObjectName(QStringLiteral("geometry_painter_window"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window is sized as for 1280 by 1024, so that the layout below
    // still gets usable numbers.
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    m_iWidth = static_cast<int>(static_cast<float>(geometry.right() - geometry.left() + 1) * fWINDOW_SCALE);
    m_iHeight = static_cast<int>(static_cast<float>(geometry.bottom() - geometry.top() + 1) * fWINDOW_SCALE);

    // The timer is only set up here; showEvent starts it and hideEvent stops it, so a hidden
    // window does no flashing.
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(100);
    m_pTimer->setSingleShot(false);
    connect(m_pTimer, &QTimer::timeout, this, &CGeometryPainter::OnTimer);

    setWindowFlags(Qt::WindowFlags(0x0A001103));
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Geometry Painter"));
    setWindowOpacity(1.0);

    auto* main = new QVBoxLayout(this);
    GUI::AdjustLayout(main);
    main->setSpacing(4);
    main->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Title
    m_pTitleLabel = new QLabel(this);
    QFont font = m_pTitleLabel->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setUnderline(true);
    m_pTitleLabel->setFont(font);
    main->addWidget(m_pTitleLabel, 0, Qt::AlignHCenter);
    main->addSpacing(15);

    // Sliders
    auto* sliderRow = new QHBoxLayout();
    GUI::AdjustLayout(sliderRow);
    sliderRow->setSpacing(20);
    const int sliderSpacing = std::max(Helper::MathRound(static_cast<float>(m_iWidth) * fSLIDER_SPACER_SCALE), 20);
    // Both slider signals are connected here for the three sliders: updates during a drag change
    // the canvas, the finish signal also writes to the picker. The texts arrive marked by
    // QT_TR_NOOP and are translated inside.
    const auto makeSlider = [this](const char* name, const char* left, const char* right, const char* tip) {
        auto* slider = new HDRSlider(this, tr(name), tr(left), tr(right), true);
        slider->SetStyleSheet(QLatin1String(kGeometryPainterGroove));
        slider->setFixedWidth(200);
        slider->SetValueWidth(28);
        slider->SetCenterValueF(0.5f);
        slider->m_bContinuousUpdate = true;
        slider->setToolTip(GeometryPainterToolTip(tip));
        connect(slider, &HDRSlider::controlUpdated, this, &CGeometryPainter::OnSliderControlUpdated);
        connect(slider, &HDRSlider::controlFinished, this, &CGeometryPainter::OnSliderControlFinished);
        return slider;
    };
    m_pExponentSlider = makeSlider(QT_TR_NOOP("Rundung"), QT_TR_NOOP("Raute"), QT_TR_NOOP("Rechteck"),
                                   QT_TR_NOOP("tooltip Geometry Window Exponent"));
    m_pSharpnessSlider = makeSlider(QT_TR_NOOP("Schärfe"), QT_TR_NOOP("Weich"), QT_TR_NOOP("Scharf"),
                                    QT_TR_NOOP("tooltip Geometry Window Sharpness"));
    m_pIntensitySlider = makeSlider(QT_TR_NOOP("Stärke"), QT_TR_NOOP("Gering"), QT_TR_NOOP("Hoch"),
                                    QT_TR_NOOP("tooltip Geometry Window Intensity"));
    sliderRow->addSpacerItem(new QSpacerItem(GUI::AdjustWidth(0), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    sliderRow->addWidget(m_pExponentSlider, 0, Qt::AlignHCenter);
    sliderRow->addSpacing(sliderSpacing);
    sliderRow->addWidget(m_pSharpnessSlider, 0, Qt::AlignHCenter);
    sliderRow->addSpacing(sliderSpacing);
    sliderRow->addWidget(m_pIntensitySlider, 0, Qt::AlignHCenter);
    sliderRow->addSpacerItem(new QSpacerItem(GUI::AdjustWidth(0), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    main->addLayout(sliderRow);

    // Canvas
    m_pGeometryLabel = new CGeometryLabel(this);
    // Replaces the fixed size policy that the canvas gives itself in its constructor; together
    // with the stretch factor it lets the canvas take the space left by the other rows.
    m_pGeometryLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    connect(m_pGeometryLabel, &CGeometryLabel::SigUpdate, this, &CGeometryPainter::OnUpdate);
    main->addWidget(m_pGeometryLabel, 1);

    // Buttons
    auto* buttonRow = new QHBoxLayout();
    GUI::AdjustLayout(buttonRow);
    buttonRow->setSpacing(20);
    buttonRow->addSpacing(9);
    m_pResetButton = new QPushButton(tr("Reset"), this);
    m_pResetButton->setFixedSize(106, 34);
    m_pResetButton->setToolTip(GeometryPainterToolTip(QT_TR_NOOP("tooltip Geometry Window Reset")));
    connect(m_pResetButton, &QPushButton::clicked, this, &CGeometryPainter::OnReset);
    buttonRow->addWidget(m_pResetButton, 1, Qt::AlignLeft);

    auto* inner = new QHBoxLayout();
    GUI::AdjustLayout(inner);
    inner->setSpacing(20);
    m_pAddPosButton = GeometryPainterIconButton<QPushButton>(this, "GeometryAddPositive",
                                                             QT_TR_NOOP("tooltip Geometry Window Add Positive"));
    m_pAddNegButton = GeometryPainterIconButton<QPushButton>(this, "GeometryAddNegative",
                                                             QT_TR_NOOP("tooltip Geometry Window Add Negative"));
    m_pInvertButton = GeometryPainterIconButton<QPushButton>(this, "GeometryInvert",
                                                             QT_TR_NOOP("tooltip Geometry Window Invert Selected"));
    m_pDuplicateButton = GeometryPainterIconButton<QPushButton>(
        this, "GeometryDuplicate", QT_TR_NOOP("tooltip Geometry Window Duplicate Selected"));
    m_pDeleteButton = GeometryPainterIconButton<QPushButton>(this, "GeometrySingleDelete",
                                                             QT_TR_NOOP("tooltip Geometry Window Delete Selected"));
    m_pInvertAllButton = GeometryPainterIconButton<QPushButton>(this, "GeometryInvertAll",
                                                                QT_TR_NOOP("tooltip Geometry Window Invert All"));
    static const char* const displayIcons[3] = {"GeometryShowNone", "GeometryShowSingle", "GeometryShowAll"};
    static const char* const displayTips[3] = {QT_TR_NOOP("tooltip Geometry Window Display Geometries None"),
                                               QT_TR_NOOP("tooltip Geometry Window Display Geometries Single"),
                                               QT_TR_NOOP("tooltip Geometry Window Display Geometries All")};
    static const int displayMenuIds[3] = {-1, 0, 0};
    m_pDisplayGroup = new QButtonGroup(this);
    m_pDisplayGroup->setExclusive(true);
    for (int i = 0; i < 3; ++i)
    {
        m_pDisplayButton[i] = GeometryPainterIconButton<GUI::CContextMenuPushButton>(this, displayIcons[i], displayTips[i]);
        m_pDisplayButton[i]->setCheckable(true);
        m_pDisplayButton[i]->SetContextMenuId(displayMenuIds[i]);
        m_pDisplayButton[i]->SetCheckedOnly(true);
        // The button id is the display mode itself: 0 shows no values, 1 those of slots that are
        // not idle, 2 those of all slots. OnDisplayGeometriesChanged relies on this order of the
        // buttons.
        m_pDisplayGroup->addButton(m_pDisplayButton[i], i);
        connect(m_pDisplayButton[i], &GUI::CContextMenuPushButton::SigContextMenu, this,
                &CGeometryPainter::OnContextmenu);
    }
    connect(m_pDisplayGroup, &QButtonGroup::idPressed, this, &CGeometryPainter::OnDisplayGeometriesChanged);
    m_pNextButton = GeometryPainterIconButton<QPushButton>(this, "GeometrySelectNext",
                                                           QT_TR_NOOP("tooltip Geometry Window Select Next Geometry"));
    m_pPreviousButton = GeometryPainterIconButton<QPushButton>(
        this, "GeometrySelectPrevious", QT_TR_NOOP("tooltip Geometry Window Select Previous Geometry"));

    inner->addWidget(m_pAddPosButton);
    inner->addWidget(m_pAddNegButton);
    inner->addSpacing(GUI::AdjustWidth(10));
    inner->addWidget(m_pInvertButton);
    inner->addWidget(m_pDuplicateButton);
    inner->addWidget(m_pDeleteButton);
    inner->addSpacing(GUI::AdjustWidth(10));
    inner->addWidget(m_pInvertAllButton);
    inner->addSpacing(GUI::AdjustWidth(50));
    for (auto* b : m_pDisplayButton)
        inner->addWidget(b);
    inner->addSpacing(GUI::AdjustWidth(50));
    inner->addWidget(m_pNextButton);
    inner->addWidget(m_pPreviousButton);
    buttonRow->addLayout(inner);

    m_pFinishButton = new QPushButton(tr("Beenden"), this);
    m_pFinishButton->setFixedSize(106, 34);
    m_pFinishButton->setToolTip(GeometryPainterToolTip(QT_TR_NOOP("tooltip Geometry Window Beenden")));
    connect(m_pFinishButton, &QPushButton::clicked, this, &CGeometryPainter::OnFinish);
    buttonRow->addWidget(m_pFinishButton, 1, Qt::AlignRight);
    buttonRow->addSpacing(9);
    main->addLayout(buttonRow);

    connect(m_pAddPosButton, &QPushButton::clicked, this, &CGeometryPainter::OnAddPos);
    connect(m_pAddNegButton, &QPushButton::clicked, this, &CGeometryPainter::OnAddNeg);
    connect(m_pInvertButton, &QPushButton::clicked, this, &CGeometryPainter::OnInvertSelected);
    connect(m_pDuplicateButton, &QPushButton::clicked, this, &CGeometryPainter::OnDuplicateSelected);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CGeometryPainter::OnDeleteSelected);
    connect(m_pInvertAllButton, &QPushButton::clicked, this, &CGeometryPainter::OnInvertAll);
    connect(m_pNextButton, &QPushButton::clicked, this, [this] { OnSelectOther(1); });
    connect(m_pPreviousButton, &QPushButton::clicked, this, [this] { OnSelectOther(0); });

    // Comes last because it sets the sliders and checks a display button, which must exist by
    // then.
    ResetsDialogControls();
}

CGeometryPainter::~CGeometryPainter() = default;

// The geometries are loaded before the dialog opens, since showEvent renders at once. Edits go to
// the picker while the dialog runs, so the result tells how it ended and does not decide whether
// they are kept. It is false without a picker and after a controlled close.
bool CGeometryPainter::Show(HDRPositionPicker* picker, const QString& text)
{
    if (!picker)
        return false;
    m_pPicker = picker;
    m_pTitleLabel->setText(text);
    m_pGeometryLabel->SetGeometries(picker);
    const bool result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    std::printf("CGeometryPainter::Show() -> Return value: %d\n", result ? 1 : 0);
    std::fflush(stdout);
    return result;
}

// A hidden window has a working size of 0 by 0, with which the canvas renders nothing, so the call
// is turned down.
bool CGeometryPainter::Refresh()
{
    if (!isVisible())
        return false;
    Update();
    return true;
}

// Renders the canvas and then derives the button states from its slots: duplicating needs both a
// selection and a free slot, stepping needs at least two geometries. The canvas's result is not
// used, so after a failed render the old picture stays while the buttons are still brought up to
// date.
void CGeometryPainter::Update()
{
    m_pGeometryLabel->Update();
    const bool s = m_pGeometryLabel->IsGeometrySelected();
    const bool u = m_pGeometryLabel->IsGeometryInUse();
    const bool f = m_pGeometryLabel->IsGeometryUnused();
    const unsigned n = m_pGeometryLabel->GetNumGeometries();
    for (HDRSlider* slider : {m_pExponentSlider, m_pSharpnessSlider, m_pIntensitySlider})
        slider->SetEnabled(s);
    m_pResetButton->setEnabled(u);
    m_pAddPosButton->setEnabled(f);
    m_pAddNegButton->setEnabled(f);
    m_pInvertButton->setEnabled(s);
    m_pDuplicateButton->setEnabled(s && f);
    m_pDeleteButton->setEnabled(s);
    m_pInvertAllButton->setEnabled(u);
    m_pNextButton->setEnabled(n > 1);
    m_pPreviousButton->setEnabled(n > 1);
    repaint();
}

void CGeometryPainter::ResetsDialogControls()
{
    for (HDRSlider* slider : {m_pExponentSlider, m_pSharpnessSlider, m_pIntensitySlider})
        slider->SetValueF(0.5f);
    // Checking a button from code does not emit idPressed, so the mode has to be set by hand to
    // match.
    m_iDisplayMode = 0;
    m_pDisplayButton[0]->setChecked(true);
}

void CGeometryPainter::OnUpdate() { Update(); }

// Writes the canvas's slots into the picker and then makes it announce them. The order matters, as
// the announcement has to carry the new values.
void CGeometryPainter::OnUpdateGeometry()
{
    if (!m_pPicker)
        return;
    m_pGeometryLabel->GetGeometries(m_pPicker);
    m_pPicker->ForceValueUpdate();
}

// Reached from the canvas whenever a slot becomes selected, so the sliders show its values before
// they are next moved.
void CGeometryPainter::OnSelectionChanged() { SyncSliderControls(true); }

// The picker is left out while the slider moves; OnSliderControlFinished passes the final value
// on.
void CGeometryPainter::OnSliderControlUpdated()
{
    SyncSliderControls(false);
    Update();
}

void CGeometryPainter::OnSliderControlFinished()
{
    SyncSliderControls(false);
    OnUpdateGeometry();
}

// Selecting the new slot inside the canvas has already filled the sliders through
// OnSelectionChanged when the picker is written. The picker comes before the redraw here and in
// the other editing handlers, so the view is refreshed after the data is settled.
void CGeometryPainter::AddGeometry(bool positive)
{
    if (!m_pPicker)
        return;
    m_pGeometryLabel->AddGeometry(positive);
    OnUpdateGeometry();
    Update();
}

void CGeometryPainter::OnAddPos() { AddGeometry(true); }

void CGeometryPainter::OnAddNeg() { AddGeometry(false); }

void CGeometryPainter::OnInvertSelected()
{
    if (!m_pPicker)
        return;
    m_pGeometryLabel->InvertSelectedGeometry();
    OnUpdateGeometry();
    Update();
}

void CGeometryPainter::OnDuplicateSelected()
{
    if (!m_pPicker)
        return;
    m_pGeometryLabel->DuplicateSelectedGeometry();
    OnUpdateGeometry();
    Update();
}

// Afterwards the canvas has selected the highest remaining geometry, if there is one, and the
// sliders show its values.
void CGeometryPainter::OnDeleteSelected()
{
    if (!m_pPicker)
        return;
    m_pGeometryLabel->DeleteSelectedGeometry();
    OnUpdateGeometry();
    Update();
}

void CGeometryPainter::OnInvertAll()
{
    if (!m_pPicker)
        return;
    m_pGeometryLabel->InvertAll();
    OnUpdateGeometry();
    Update();
}

// Changes the selection but no geometry data, so the picker is not written.
void CGeometryPainter::OnSelectOther(int iMode)
{
    m_pGeometryLabel->SelectOther(iMode != 0);
    Update();
}

void CGeometryPainter::OnDisplayGeometriesChanged(int iButtonId)
{
    // An id other than 1 or 2 falls back to mode 0.
    m_iDisplayMode = iButtonId == 1 ? 1 : iButtonId == 2 ? 2 : 0;
    Update();
}

void CGeometryPainter::OnContextmenu(int, const QPoint&) {}

// Asks first if the safety questions are switched on in the options; an answer other than yes
// leaves everything as it was.
void CGeometryPainter::OnReset()
{
    if (!m_pPicker)
        return;
    if (GeometryPainterSafetyQuestionsOn())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Alle Geometrien löschen"),
                          tr("Sollen alle Geometrien wirklich gelöscht werden?"), tr("Ja"), tr("Nein"));
        CDialogAnswerer::ExecMessageBox(&box);
        if (!box.YesClicked())
            return;
    }
    else
    {
        std::printf("CGeometryPainter::OnReset() -> Security query suppressed.\n");
        std::fflush(stdout);
    }
    // The picker is the source of the defaults: it is reset first, the canvas reloads its slots
    // from it and thereby loses its selection, and OnUpdateGeometry makes the picker announce the
    // result.
    m_pPicker->ResetToDefaultValues(true);
    m_pGeometryLabel->SetGeometries(m_pPicker);
    OnUpdateGeometry();
    Update();
}

void CGeometryPainter::OnFinish() { accept(); }

// Advances the flashing by the time that really passed, so a delayed tick does not slow it down. A
// repaint is enough, because the flashing centre marks are drawn over the finished pixmap.
void CGeometryPainter::OnTimer()
{
    if (!m_pPicker || !isVisible())
        return;
    // The difference has to be taken before the stored time is overwritten.
    const float dt = static_cast<float>(MP_UI_CalcTimeDifference(m_dLastTime));
    m_dLastTime = MP_UI_GetActualTime();
    m_pGeometryLabel->OnTimer(dt);
    repaint();
}

// Copies exponent, sharpness and intensity between the selected geometry and the sliders, to the
// sliders if the flag is set and back otherwise. Without a selection it leaves both sides alone.
void CGeometryPainter::SyncSliderControls(bool toSliders)
{
    if (!m_pGeometryLabel->IsGeometrySelected())
        return;
    // The full set is read first, so that writing back the three slider values keeps the centre,
    // radius and type.
    SGeometryData d = m_pGeometryLabel->GetSelectedData();
    if (toSliders)
    {
        m_pExponentSlider->SetValueF(d.sExponent);
        m_pSharpnessSlider->SetValueF(d.sSharpness);
        m_pIntensitySlider->SetValueF(d.sIntensity);
        return;
    }
    d.sExponent = m_pExponentSlider->GetValueF();
    d.sSharpness = m_pSharpnessSlider->GetValueF();
    d.sIntensity = m_pIntensitySlider->GetValueF();
    m_pGeometryLabel->SetSelectedData(d);
}

// The host is asked just for the size of its result; without a host it stays 0 by 0 and the canvas
// renders nothing. The size must be set before Update, which compares the result with it.
void CGeometryPainter::showEvent(QShowEvent* event)
{
    int w = 0, h = 0;
    if (m_pHost)
        m_pHost->GetActualResultBuffer(&w, &h);
    m_pGeometryLabel->SetWorkingSize(QSize(w, h));
    // Taking the time here keeps the hidden period out of the first timer step.
    m_dLastTime = MP_UI_GetActualTime();
    m_pTimer->start();
    Update();
    setFocus();
    GUI::CDialog::showEvent(event);
}

// Clearing the size makes later calls of the canvas's Update return without rendering until the
// window is shown again.
void CGeometryPainter::hideEvent(QHideEvent* event)
{
    m_pGeometryLabel->SetWorkingSize(QSize(0, 0));
    m_pTimer->stop();
    GUI::CDialog::hideEvent(event);
}

// Together with leaveEvent this shows the geometries while the pointer is over the window and the
// bare picture otherwise.
void CGeometryPainter::enterEvent(QEnterEvent* event)
{
    m_bShowGeometries = true;
    Update();
    GUI::CDialog::enterEvent(event);
}

void CGeometryPainter::leaveEvent(QEvent* event)
{
    // Leaving into a pop-up over the window keeps the geometries shown.
    if (!frameGeometry().contains(QCursor::pos()))
    {
        // The flag has to change before Update, because both the value table and the overlay
        // painting ask the canvas for it.
        m_bShowGeometries = false;
        Update();
    }
    GUI::CDialog::leaveEvent(event);
}
