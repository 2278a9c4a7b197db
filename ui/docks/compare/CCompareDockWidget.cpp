/*
 * Lets the user compare two pictures along a movable divider and mark luminance ranges in them.
 * Each control changes a small piece of state (side flip, luminance switch and mode, orientation)
 * and then calls Update, which hands that state to the two labels that draw. Update needs the
 * engine lock; if it is taken, a single-shot timer calls Update again later. Reset brings
 * controls, state and icons back to their defaults together and also completes the construction.
 */
#include "docks/compare/CCompareDockWidget.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "docks/compare/CCompareLabel.h"
#include "docks/compare/CLuminanceLabel.h"
#include "kit/support/GUIDrawHelpers.h"
#include "runtime/MP_enginelock.h"

namespace CCompareDockWidget_local
{
QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// The layout that receives the spacer owns it. One at each end of a row takes up the spare width
// and keeps the buttons centred.
QSpacerItem* Spacer()
{
    return new QSpacerItem(GUI::AdjustWidth(0), 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

QIcon ThemeIcon(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QIcon());
}

// The row is the button id and the column tells whether the sides are flipped, so the order must
// match the tool tips in CreateUpperControls.
const char* const kOrientationIcons[4][2] = {{"CompareVertikal", "CompareVertikalFlipped"},
                                             {"CompareHorizontal", "CompareHorizontalFlipped"},
                                             {"CompareDiagonal1", "CompareDiagonal1Flipped"},
                                             {"CompareDiagonal2", "CompareDiagonal2Flipped"}};
const char* const kModeIcons[3] = {"CompareLuminanceSelect1", "CompareLuminanceSelect2",
                                   "CompareLuminanceSelect3"};
} // namespace CCompareDockWidget_local

using namespace CCompareDockWidget_local;

CCompareDockWidget::CCompareDockWidget(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags)
{
    m_strTitle = tr("Compare Window");
    setWindowTitle(m_strTitle);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setContentsMargins(0, 0, 0, 0);
    SetFixedSize();

    m_pRetryTimer = new QTimer(this);
    m_pRetryTimer->setSingleShot(true);
    m_pRetryTimer->setInterval(iRETRY_INTERVAL);
    connect(m_pRetryTimer, &QTimer::timeout, this, &CCompareDockWidget::OnUpdate);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    GUI::AdjustLayout(layout);
    setWidget(content);
    CreateUpperControls(layout);
    CreateImage(layout);
    CreateLowerControls(layout);
    // Comes last because it reaches into the buttons and labels that the three Create methods
    // make.
    Reset();
}

void CCompareDockWidget::CreateUpperControls(QVBoxLayout* layout)
{
    // QT_TR_NOOP only marks the texts for the translation catalogue; tr looks them up when the
    // buttons are made.
    static const char* const toolTips[4] = {
        QT_TR_NOOP("tooltip Compare Window Vertikal"), QT_TR_NOOP("tooltip Compare Window Horizontal"),
        QT_TR_NOOP("tooltip Compare Window Diagonal1"), QT_TR_NOOP("tooltip Compare Window Diagonal2")};
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    row->addItem(Spacer());
    m_pOrientationGroup = new QButtonGroup(this);
    m_pOrientationGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i)
    {
        auto* button = new QPushButton(this);
        button->setFixedSize(iBUTTON_SIZE, iBUTTON_SIZE);
        button->setCheckable(true);
        button->setChecked(false);
        button->setToolTip(ToolTip(tr(toolTips[i])));
        m_pOrientationGroup->addButton(button, i);
        m_apOrientationButtons[i] = button;
        row->addWidget(button, 0, Qt::AlignHCenter);
    }
    // idPressed acts as the mouse button goes down and is not sent by setChecked, so Reset has to
    // set the orientation itself.
    connect(m_pOrientationGroup, &QButtonGroup::idPressed, this, &CCompareDockWidget::OnOrientationChanged);
    row->addSpacing(GUI::AdjustWidth(10));
    m_pFlipButton = new QPushButton(this);
    m_pFlipButton->setFixedSize(iBUTTON_SIZE, iBUTTON_SIZE);
    m_pFlipButton->setCheckable(true);
    m_pFlipButton->setChecked(false);
    m_pFlipButton->setIcon(ThemeIcon("CompareBufferFlip"));
    m_pFlipButton->setToolTip(ToolTip(tr("tooltip Compare Window Buffer Flip")));
    // toggled is also sent when the program changes the state, so a Reset that releases a pressed
    // button runs OnFlipSide and draws.
    connect(m_pFlipButton, &QPushButton::toggled, this, &CCompareDockWidget::OnFlipSide);
    row->addWidget(m_pFlipButton, 0, Qt::AlignHCenter);
    row->addItem(Spacer());
    layout->addLayout(row);
    layout->addSpacing(3);
}

void CCompareDockWidget::CreateImage(QVBoxLayout* layout)
{
    m_pCompareLabel = new CCompareLabel(this);
    layout->addWidget(m_pCompareLabel, 0);
    connect(m_pCompareLabel, &CCompareLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
}

void CCompareDockWidget::CreateLowerControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    row->addItem(Spacer());
    m_pLuminanceToggleButton = new QPushButton(this);
    m_pLuminanceToggleButton->setFixedSize(iBUTTON_SIZE, iBUTTON_SIZE);
    m_pLuminanceToggleButton->setCheckable(true);
    m_pLuminanceToggleButton->setChecked(false);
    m_pLuminanceToggleButton->setIcon(ThemeIcon("CompareLuminanceSelectOnOff"));
    m_pLuminanceToggleButton->setToolTip(ToolTip(tr("tooltip Compare Window Luminance Toggle")));
    connect(m_pLuminanceToggleButton, &QPushButton::toggled, this, &CCompareDockWidget::OnLuminanceEnable);
    row->addWidget(m_pLuminanceToggleButton, 0, Qt::AlignRight);
    m_pLuminanceModeButton = new QPushButton(this);
    m_pLuminanceModeButton->setFixedSize(iBUTTON_SIZE, iBUTTON_SIZE);
    m_pLuminanceModeButton->setToolTip(ToolTip(tr("tooltip Compare Window Luminance Mode")));
    connect(m_pLuminanceModeButton, &QPushButton::pressed, this, &CCompareDockWidget::OnLuminanceMode);
    row->addWidget(m_pLuminanceModeButton, 0, Qt::AlignRight);
    m_pLuminanceLabel = new CLuminanceLabel(this);
    m_pLuminanceLabel->setFixedHeight(iBAR_HEIGHT);
    m_pLuminanceLabel->setMinimumWidth(30);
    m_pLuminanceLabel->setMaximumWidth(600);
    m_pLuminanceLabel->setToolTip(ToolTip(tr("tooltip Compare Window Luminance Thresholds")));
    connect(m_pLuminanceLabel, &CLuminanceLabel::SigUpdate, this, &CCompareDockWidget::OnUpdate);
    row->addWidget(m_pLuminanceLabel, 1, Qt::AlignBottom);
    row->addItem(Spacer());
    layout->addLayout(row);
}

// The host goes straight to the compare label; the dock keeps no pointer of its own.
void CCompareDockWidget::SetHost(const ICompareDockHost* host)
{
    m_pCompareLabel->SetHost(host);
}

void CCompareDockWidget::Reset()
{
    m_pCompareLabel->Reset();
    m_pLuminanceLabel->Reset();
    m_apOrientationButtons[0]->setChecked(true);
    m_pCompareLabel->SetOrientation(CCompareDivider::eORIENTATION_VERTICAL);
    m_pFlipButton->setChecked(false);
    m_pLuminanceToggleButton->setChecked(false);
    // Set explicitly because toggled is sent only on a change: buttons that were already released,
    // as during construction, would not run their slots.
    m_bFlipSide = false;
    m_bLuminanceEnabled = false;
    m_uiLuminanceMode = 0;
    SetOrientationModeIcon();
    SetLuminanceModeIcon();
}

// A hidden dock draws nothing and returns false; showEvent catches up later. True means that an
// update was asked for, though it may still be waiting for the retry timer.
bool CCompareDockWidget::Refresh()
{
    if (!isVisible())
        return false;
    Update();
    return true;
}

void CCompareDockWidget::SetFixedSize()
{
    setFixedSize(iDOCK_SIZE, iDOCK_SIZE);
}

// setFixedSize had pinned both the minimum and the maximum, so both must be set again before a
// floating dock can be resized.
void CCompareDockWidget::SetDynamicSize()
{
    setMinimumSize(iDOCK_SIZE, iDOCK_SIZE);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// A docked window gets the fixed size and a floating one may grow. With adjust false, a floating
// window keeps the size the user gave it.
void CCompareDockWidget::SetDefaultSizing(bool adjust)
{
    if (!isFloating())
    {
        SetFixedSize();
        return;
    }
    SetDynamicSize();
    if (adjust)
        adjustSize();
}

// Shifts the mode by one so that 0 can mean off: mode 2 gives 3 while luminance is enabled and 0
// while it is not.
unsigned CCompareDockWidget::RenderMode() const
{
    return m_bLuminanceEnabled ? m_uiLuminanceMode + 1 : 0;
}

void CCompareDockWidget::Update()
{
    // The renderers run on the engine's task pool: while a merge holds it, the dock does not wait
    // but draws again shortly.
    MP::EngineTryLock lock;
    if (!lock.ownsLock())
    {
        // Starting an active timer again would push its timeout back, so a stream of calls, as
        // during resizing, could delay the retry over and over.
        if (!m_pRetryTimer->isActive())
            m_pRetryTimer->start();
        return;
    }
    // This drawing makes a pending retry needless. The mode is then read once, so both labels work
    // with the same value.
    m_pRetryTimer->stop();
    const unsigned mode = RenderMode();
    UpdateTitle();
    m_pLuminanceLabel->Update(mode);
    // The compare label is given the luminance label, so that one has to be up to date first.
    m_pCompareLabel->Update(mode, m_bFlipSide, m_pLuminanceLabel);
    ++m_iRenderCount;
    EnableControls();
    repaint();
}

void CCompareDockWidget::UpdateTitle()
{
    setWindowTitle(m_strTitle);
}

// Orientation and flip need something to compare, while mode and thresholds depend on the
// luminance switch. The switch itself stays enabled, or luminance could not be turned on again.
void CCompareDockWidget::EnableControls()
{
    const bool available = m_pCompareLabel->IsCompareAvailable();
    for (QPushButton* b : m_apOrientationButtons)
        b->setEnabled(available);
    m_pFlipButton->setEnabled(available);
    m_pLuminanceModeButton->setEnabled(m_bLuminanceEnabled);
    m_pLuminanceLabel->setEnabled(m_bLuminanceEnabled);
    m_pLuminanceToggleButton->setEnabled(true);
}

void CCompareDockWidget::SetOrientationModeIcon()
{
    for (int i = 0; i < 4; ++i)
        m_apOrientationButtons[i]->setIcon(ThemeIcon(kOrientationIcons[i][m_bFlipSide ? 1 : 0]));
}

void CCompareDockWidget::SetLuminanceModeIcon()
{
    m_pLuminanceModeButton->setIcon(ThemeIcon(kModeIcons[m_uiLuminanceMode % 3]));
}

void CCompareDockWidget::OnUpdate()
{
    Update();
}

// Button ids run from 0 to 3 and the orientation values from 1 to 4, hence the added one. An id
// outside that range keeps the orientation but still draws.
void CCompareDockWidget::OnOrientationChanged(int iOrientationId)
{
    if (iOrientationId >= 0 && iOrientationId <= 3)
        m_pCompareLabel->SetOrientation(static_cast<CCompareDivider::EOrientation>(iOrientationId + 1));
    Update();
}

// The icons of all four orientation buttons change along, since each has a flipped variant.
void CCompareDockWidget::OnFlipSide(bool bChecked)
{
    m_bFlipSide = bChecked;
    SetOrientationModeIcon();
    Update();
}

void CCompareDockWidget::OnLuminanceEnable(bool bChecked)
{
    m_bLuminanceEnabled = bChecked;
    Update();
}

// Steps through 0, 1, 2 and back to 0, which keeps the value a valid index for the mode icons.
void CCompareDockWidget::OnLuminanceMode()
{
    m_uiLuminanceMode = (m_uiLuminanceMode + 1) % 3;
    SetLuminanceModeIcon();
    Update();
}

void CCompareDockWidget::resizeEvent(QResizeEvent* event)
{
    Update();
    QDockWidget::resizeEvent(event);
}

// Docking or floating hides the dock and shows it again, so this is where the size rules catch up
// with the new state before drawing.
void CCompareDockWidget::showEvent(QShowEvent* event)
{
    SetDefaultSizing(false);
    Update();
    QDockWidget::showEvent(event);
}

// Reached when the dock is closed; merely hiding it does not send SigClosed.
void CCompareDockWidget::closeEvent(QCloseEvent* event)
{
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
