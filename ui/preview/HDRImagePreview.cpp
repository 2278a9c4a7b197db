/*
 * Shows a picture in a scroll area and fills a tool bar with the buttons and the zoom slider that
 * control it. SetPixmap stores the picture's size, the zoom commands put a percentage into the
 * slider, and resizeLabel turns the two into the label's size, to which the label scales the
 * pixmap. A pressed fit button is a lasting mode: the zoom is worked out anew at each resize of
 * the area until another zoom command releases it. The display switches are written to the
 * application options, while the crop, mirror, rotate and align buttons change nothing here and
 * are passed on as signals. SetIsHistogram has to follow SetPixmap, which resets that mark.
 */
#include "preview/HDRImagePreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "kit/support/HDRCursor.h"
#include "host/IHostServices.h"
#include "theme/HDRTheme.h"
#include "preview/HDRPreviewLabel.h"
#include "preview/HDRPreviewScrollArea.h"
#include "kit/HDRSlider.h"
#include "settings/CAppOptions.h"

// Set at the end of the constructor and cleared by the destructor, so it is null while no preview
// exists and has to be checked before use.
HDRImagePreview* g_pHDRImagePreview = nullptr;

namespace
{
// The zoom values are percentages of the picture's own size: 100 shows one picture pixel per label
// pixel.
constexpr int kZoomMinimum = 5;
constexpr int kZoomMaximum = 1000;
constexpr int kZoomCentre = 100;
// The width of the placeholder in the constructor depends on this size; change both together.
constexpr int kButtonSize = 34;
constexpr int kZoomCaptionGap = 4;

// An invisible widget that takes up the free room. One at either end of the tool bar keeps the
// controls centred. The parent owns it.
QWidget* Spacer(QWidget* parent)
{
    QWidget* spacer = new QWidget(parent);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    spacer->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    return spacer;
}
} // namespace

// The button becomes a child of m_pImageToolBar, which therefore has to be set before the first
// call. The tip key is only marked by QT_TR_NOOP at the call and is translated here, so a key
// without that mark would not be collected for translation. An icon missing from the theme leaves
// the button without a picture.
QPushButton* HDRImagePreview::MakeButton(const char* icon, const char* tipKey, bool checkable)
{
    QPushButton* button = new QPushButton(m_pImageToolBar);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    button->setToolTip(QStringLiteral("<H3><p>") + tr(tipKey) + QStringLiteral("</p></H3><p></p>"));
    button->setCheckable(checkable);
    return button;
}

HDRImagePreview::HDRImagePreview(QWidget* parent, QToolBar* toolBar, QToolBar* secondToolBar)
    : QWidget(parent), m_pImageToolBar(toolBar), m_pSecondToolBar(secondToolBar)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Without a tool bar (never in the program) the controls live in one of the preview's own.
    if (!m_pImageToolBar)
        m_pImageToolBar = new QToolBar(this);
    // From here on the bar exists, given or own, as MakeButton needs it for its parent.
    QToolBar* bar = m_pImageToolBar;

    bar->addWidget(Spacer(bar));
    m_pPreviewModeButton = MakeButton("PreviewMode", QT_TR_NOOP("Vorschaumodus an/aus"), true);
    // Set before the signals are connected, so taking over the stored mode does not announce a
    // change.
    m_pPreviewModeButton->setChecked(COptions::getInstance()->m_bPreviewMode);
    // The action is kept because a tool bar shows and hides an added widget through its action;
    // hiding just the button is not enough.
    m_pPreviewModeAction = bar->addWidget(m_pPreviewModeButton);
    bar->addSeparator();
    m_pDisplayQualityButton = MakeButton("DisplayQuality", QT_TR_NOOP("Tooltip DisplayQuality"), true);
    m_pDisplayQualityButton->setChecked(true);
    // The options are brought in line with the two switches as they start: smooth display on,
    // heatmap off. Checking a button from code raises no clicked signal, so updateDisplayQuality
    // would not do it.
    SetDisplayModes(true, false);
    m_pDisplayQualityAction = bar->addWidget(m_pDisplayQualityButton);
    bar->addSeparator();
    m_pHeatmapButton = MakeButton("LuminanceMap", QT_TR_NOOP("Luminance Map anzeigen"), true);
    m_pHeatmapButton->setChecked(false);
    m_pHeatmapAction = bar->addWidget(m_pHeatmapButton);
    bar->addSeparator();
    m_pActualSizeButton = MakeButton("Zoom1to1", QT_TR_NOOP("Originalgröße"), false);
    bar->addWidget(m_pActualSizeButton);

    m_pZoomSlider = new HDRSlider(nullptr, tr("Zoomfaktor"), tr("kleiner"), tr("größer"), QStringLiteral("%"),
                                  kZoomMinimum, kZoomMaximum, 5, 1, false, QStringLiteral(" "), false);
    m_pZoomSlider->setParent(bar);
    // At least 220 pixels, and as wide as its captions need in this language and the theme's fonts,
    // which arrive later ("grand" was cut in French at a fixed 220). The floor is the bar's: one on the
    // slider itself would let a tight tool bar squeeze it below its captions. The captions keep a few
    // pixels from the buttons either side, which the tool bar sets edge to edge.
    m_pZoomSlider->Bar()->setMinimumWidth(220);
    m_pZoomSlider->setContentsMargins(kZoomCaptionGap, 0, kZoomCaptionGap, 0);
    m_pZoomSlider->setSizePolicy(QSizePolicy::Fixed, m_pZoomSlider->sizePolicy().verticalPolicy());
    // The centre value is what actualSizeClicked and Clear return to, so it has to stay at 100
    // percent for the "Originalgröße" button to be right.
    m_pZoomSlider->SetCenterValueInt(kZoomCentre);
    m_pZoomSlider->SetValueInt(kZoomCentre);
    m_pZoomSlider->m_bContinuousUpdate = true;
    m_pZoomSlider->m_bDoubleClickToCenter = false;
    bar->addWidget(m_pZoomSlider);

    m_pFitButton = MakeButton("ZoomFit2Screen", QT_TR_NOOP("passende Größe"), true);
    bar->addWidget(m_pFitButton);
    bar->addSeparator();
    m_pAdditionalButton = MakeButton("Geometrie", QT_TR_NOOP("Zusatzfunktionen ein-/ausblenden"), true);
    bar->addWidget(m_pAdditionalButton);
    QWidget* placeholder = new QWidget(bar);
    // Stands in for the additional buttons while they are hidden, so that the centred controls do
    // not move when the group is switched. The width is nine buttons of 34 pixels, 9 * 34 = 306;
    // it has to follow a change in the number of buttons or in kButtonSize.
    placeholder->setFixedWidth(306);
    placeholder->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_pPlaceholderAction = bar->addWidget(placeholder);

    QPushButton* crop = MakeButton("ImageCrop", QT_TR_NOOP("Belichtungsreihe zuschneiden"), false);
    crop->setObjectName(QStringLiteral("image_crop_button"));
    // The actions in this list follow the additional button. The separators between them are not
    // in it and stay visible.
    m_listAdditionalActions << bar->addWidget(crop);
    bar->addSeparator();
    m_pMirrorButton = MakeButton("Mirror", QT_TR_NOOP("horizontal spiegeln"), false);
    m_listAdditionalActions << bar->addWidget(m_pMirrorButton);
    m_pVerticalFlipButton = MakeButton("Flip", QT_TR_NOOP("vertikal spiegeln"), false);
    m_listAdditionalActions << bar->addWidget(m_pVerticalFlipButton);
    m_pRotateLeftButton = MakeButton("RotateLeft", QT_TR_NOOP("90 Grad nach links drehen"), false);
    m_listAdditionalActions << bar->addWidget(m_pRotateLeftButton);
    m_pRotateRightButton = MakeButton("RotateRight", QT_TR_NOOP("90 Grad nach rechts drehen"), false);
    m_listAdditionalActions << bar->addWidget(m_pRotateRightButton);
    bar->addSeparator();
    m_pAlignScrollButton = MakeButton("AlignScroll", QT_TR_NOOP("Align Verschiebung"), false);
    m_listAdditionalActions << bar->addWidget(m_pAlignScrollButton);
    m_pAlignRotateButton = MakeButton("AlignRotate", QT_TR_NOOP("Align Rotate"), false);
    m_listAdditionalActions << bar->addWidget(m_pAlignRotateButton);
    m_pAlignZoomButton = MakeButton("AlignZoom", QT_TR_NOOP("Align Zoom"), false);
    m_listAdditionalActions << bar->addWidget(m_pAlignZoomButton);
    m_pAlignMikroButton = MakeButton("AlignMikro", QT_TR_NOOP("Align MikroDetail"), false);
    m_listAdditionalActions << bar->addWidget(m_pAlignMikroButton);
    bar->addWidget(Spacer(bar));

    // Checked now and unchecked after the connections below: setChecked emits toggled only on a
    // real change, and it is this change that hides the additional actions and shows the
    // placeholder at the start.
    m_pAdditionalButton->setChecked(true);
    // The document's owner hears of the mode first, then the view adapts.
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &HDRImagePreview::previewModeButtonToggled);
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &HDRImagePreview::previewModeToggled);
    // The display switches listen to clicked, not toggled, so they react to the user alone. Code
    // that calls setChecked on them has to call SetDisplayModes itself.
    connect(m_pDisplayQualityButton, &QPushButton::clicked, this, &HDRImagePreview::updateDisplayQuality);
    connect(m_pHeatmapButton, &QPushButton::clicked, this, &HDRImagePreview::updateShowHeatmap);
    connect(m_pActualSizeButton, &QPushButton::clicked, this, &HDRImagePreview::actualSizeClicked);
    connect(m_pZoomSlider, &HDRSlider::valueUpdated, this, &HDRImagePreview::sliderValueUpdated);
    connect(m_pFitButton, &QPushButton::clicked, this, &HDRImagePreview::fitToScreenClicked);
    connect(m_pAdditionalButton, &QPushButton::toggled, this, &HDRImagePreview::additionalButtonToggled);
    for (QAction* action : m_listAdditionalActions)
        connect(m_pAdditionalButton, &QPushButton::toggled, action, &QAction::setVisible);
    // The crop command belongs to the processing control.
    connect(crop, &QPushButton::clicked, this, &HDRImagePreview::cropClicked);
    connect(m_pMirrorButton, &QPushButton::clicked, this, &HDRImagePreview::updateMirror);
    connect(m_pVerticalFlipButton, &QPushButton::clicked, this, &HDRImagePreview::updateFlip);
    connect(m_pRotateLeftButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateLeft);
    connect(m_pRotateRightButton, &QPushButton::clicked, this, &HDRImagePreview::updateRotateRight);
    connect(m_pAlignScrollButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignScroll);
    connect(m_pAlignRotateButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignRotate);
    connect(m_pAlignZoomButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignZoom);
    connect(m_pAlignMikroButton, &QPushButton::clicked, this, &HDRImagePreview::updateAlignMikro);
    m_pAdditionalButton->setChecked(false);
    // The mode button got its state before its signal was connected, so its icon has not followed
    // yet.
    SetButtonIconsByState();

    QHBoxLayout* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_pPreviewScrollArea = new _QScrollArea(this);
    m_pPreviewScrollArea->setAlignment(Qt::AlignCenter);
    m_pPreviewScrollArea->setCursor(HDRCursor::OpenHand);
    // The bars are never shown but still hold the scroll position: dragging and resizeLabel work
    // through their values.
    m_pPreviewScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPreviewScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(m_pPreviewScrollArea);
    layout->addLayout(row, 1);
    connect(m_pPreviewScrollArea, &_QScrollArea::cursorDrag, this, &HDRImagePreview::cursorDrag);
    connect(m_pPreviewScrollArea, &_QScrollArea::sizeUpdated, this, &HDRImagePreview::fitToScreenResize);
    connect(m_pPreviewScrollArea, &_QScrollArea::doubleClick, this, &HDRImagePreview::doubleClick);
    connect(m_pPreviewScrollArea, &_QScrollArea::SigSwapImage, this, &HDRImagePreview::OnSwapImage);

    m_pPreviewLabel = new _QPreviewLabel(m_pPreviewScrollArea);
    m_pPreviewScrollArea->setWidget(m_pPreviewLabel);
    // With scaled contents the label stretches the pixmap to its own size, so zooming is nothing
    // more than resizing the label. The scroll area leaves that size alone because its
    // widgetResizable property stays at the default, off.
    m_pPreviewLabel->setScaledContents(true);
    connect(m_pPreviewLabel, &_QPreviewLabel::wheelZoom, this, &HDRImagePreview::wheelZoom);
    connect(m_pPreviewLabel, &_QPreviewLabel::moveSignal, this, &HDRImagePreview::updateStatusBar);
    connect(m_pPreviewLabel, &_QPreviewLabel::leaveSignal, this, &HDRImagePreview::clearStatusBar);

    CreateStatusBar(layout);

    // Published last, so whoever reads the two globals finds a fully built preview.
    g_pHDRImagePreview = this;
    g_pPreviewImage = m_pPreviewLabel;
}

HDRImagePreview::~HDRImagePreview()
{
    // Cleared only if they still point to this preview: one created later has already put itself
    // there and must stay. The label is still alive here, as child widgets are deleted after this
    // body has run.
    if (g_pHDRImagePreview == this)
        g_pHDRImagePreview = nullptr;
    if (g_pPreviewImage == m_pPreviewLabel)
        g_pPreviewImage = nullptr;
}

int HDRImagePreview::ZoomValue() const
{
    return m_pZoomSlider->GetValueInt();
}

void HDRImagePreview::SetZoom(int value)
{
    m_pZoomSlider->SetValueInt(value);
}

// Can be called from any thread. On the preview's own thread the size is read afresh; elsewhere it
// is the one stored by the last RememberAreaSize.
QSize HDRImagePreview::PreviewAreaSize() const
{
    // Other threads get the size the GUI thread saw last: no widget is read off its thread.
    if (QThread::currentThread() == thread())
        RememberAreaSize();
    return QSize(m_iAreaWidth.load(), m_iAreaHeight.load());
}

void HDRImagePreview::RememberAreaSize() const
{
    m_iAreaWidth = m_pPreviewScrollArea->width();
    m_iAreaHeight = m_pPreviewScrollArea->height();
}

// --- Zoom ----------------------------------------------------------------------------------------

void HDRImagePreview::sliderValueUpdated()
{
    // Moving the slider ends the fit mode; otherwise the next resize of the area would overwrite
    // the zoom just chosen.
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::zoomInClicked()
{
    ++m_iZoomCalls;
    const int z = ZoomValue();
    // Goes to the next multiple of 25 above the current zoom: 110 gives 4 * 25 + 25 = 125, and
    // 100, already a multiple, gives 125 too.
    SetZoom((z / 25) * 25 + 25);
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::zoomOutClicked()
{
    ++m_iZoomCalls;
    const int z = ZoomValue();
    // Goes to the next multiple of 25 below. The extra 1 is taken off only when the zoom already
    // is a multiple: 110 gives 4 * 25 = 100, while 100 gives (4 - 1) * 25 = 75.
    const int next = (z / 25 - (z % 25 == 0 ? 1 : 0)) * 25;
    // From 25 or less the step arrives at 0, which would make the picture vanish, so the minimum
    // of 5 is used.
    SetZoom(next <= 0 ? kZoomMinimum : next);
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::actualSizeClicked()
{
    ++m_iZoomCalls;
    m_pZoomSlider->SetToCenterValue();
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::wheelZoom(qint32 iDelta, QPoint)
{
    // Only the sign of the steps matters below: a large delta changes the zoom by the same factor
    // as a single wheel notch.
    const float steps = static_cast<float>(iDelta) / 120.0f;
    const int z = ZoomValue();
    int n = z;
    if (steps < 0.0f)
    {
        // Both directions truncate: 100 goes down to 90 and up to 110, so one turn each way need
        // not return to the same value (90 goes up to 99).
        n = static_cast<int>(static_cast<float>(z) * 0.9090909f);
        if (n == z)
            --n;
    }
    else if (steps > 0.0f)
    {
        n = static_cast<int>(static_cast<float>(z) * 1.101f);
        // Below 10 the growth is less than one percent point and is lost in truncation, 5 * 1.101
        // = 5.505 giving 5 again. Without this step the wheel could not zoom in from there.
        if (n == z)
            ++n;
    }
    SetZoom(n);
    m_pFitButton->setChecked(false);
    resizeLabel(true);
}

void HDRImagePreview::fitToScreenClicked()
{
    const float wv = static_cast<float>(m_pPreviewScrollArea->width());
    const float hv = static_cast<float>(m_pPreviewScrollArea->height());
    const float wi = static_cast<float>(m_ImageSize.width());
    const float hi = static_cast<float>(m_ImageSize.height());
    // The side that runs out first decides. A view of 800 x 600 has the ratio 1.33, a picture of
    // 4000 x 2000 has 2, so the width limits: r = 800 / 4000 = 0.2. The zoom becomes 19 (19.8
    // truncated) and the label 760 x 380.
    const float r = wv / hv >= wi / hi ? hv / hi : wv / wi;
    // 99, not 100: the fitted picture stays a little smaller than the view.
    SetZoom(static_cast<int>(99.0f * r));
    resizeLabel(false);
}

void HDRImagePreview::fitToScreenResize()
{
    // Stored whether or not the picture is fitted, because PreviewAreaSize hands this size to
    // other threads.
    RememberAreaSize();
    if (m_pFitButton->isChecked())
        fitToScreenClicked();
}

// Fits the picture and switches the fit mode on, as a click on the released button would. The
// button is checked after the fit, so that a slider signal during it, which releases the button in
// sliderValueUpdated, cannot have the last word.
void HDRImagePreview::FitToScreen()
{
    ++m_iFitCalls;
    fitToScreenClicked();
    const QSignalBlocker block(m_pFitButton);
    m_pFitButton->setChecked(true);
}

// Switches between fitted and actual size by clicking the buttons, so that their checked state and
// slots run as for the user: the fit button checks itself, and actualSizeClicked releases it.
void HDRImagePreview::doubleClick()
{
    if (m_pFitButton->isChecked())
        m_pActualSizeButton->click();
    else
        m_pFitButton->click();
}

// Gives the label the size of picture times zoom and restores the scroll position as a share of
// the range. A bar at 300 of 600 stands at 0.5 and goes to 500 when the range grows to 1000.
// Without bKeepScrollBarPos the view is centred.
void HDRImagePreview::resizeLabel(bool bKeepScrollBarPos)
{
    QScrollBar* bars[] = {m_pPreviewScrollArea->horizontalScrollBar(),
                          m_pPreviewScrollArea->verticalScrollBar()};
    // One half is also kept for a bar without a range: a picture that fitted so far opens at its
    // middle when it outgrows the view. The test for maximum >= 1 avoids a division by zero as
    // well.
    float relative[2] = {0.5f, 0.5f};
    if (bKeepScrollBarPos)
        for (int i = 0; i < 2; ++i)
            if (bars[i]->maximum() >= 1)
                relative[i] = static_cast<float>(bars[i]->value()) / static_cast<float>(bars[i]->maximum());
    // Before the first picture there is no size to zoom.
    if (m_ImageSize.width() > 0 && m_ImageSize.height() > 0)
    {
        const float z = static_cast<float>(ZoomValue()) / 100.0f;
        m_pPreviewLabel->resize(static_cast<int>(static_cast<float>(m_ImageSize.width()) * z),
                                static_cast<int>(static_cast<float>(m_ImageSize.height()) * z));
    }
    for (int i = 0; i < 2; ++i)
        bars[i]->setValue(static_cast<int>(static_cast<float>(bars[i]->maximum()) * relative[i]));
}

void HDRImagePreview::cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX,
                                 quint32 uiScrollStartY)
{
    // Counted from the start position that comes with the signal, not from the bar's present
    // value, so successive signals of one drag do not add up. The scroll bar limits the result to
    // its range.
    m_pPreviewScrollArea->horizontalScrollBar()->setValue(static_cast<int>(uiScrollStartX) + iDeltaX);
    m_pPreviewScrollArea->verticalScrollBar()->setValue(static_cast<int>(uiScrollStartY) + iDeltaY);
}

// --- Pictures ------------------------------------------------------------------------------------

void HDRImagePreview::SetPixmap(const QPixmap& pixmap)
{
    ++m_iSetPixmapCalls;
    m_Pixmap = pixmap;
    // Size and scroll position are taken before anything changes, as resizeLabel(false) below
    // centres the view.
    const QSize oldLabel = m_pPreviewLabel->size();
    const int oldX = m_pPreviewScrollArea->horizontalScrollBar()->value();
    const int oldY = m_pPreviewScrollArea->verticalScrollBar()->value();
    m_ImageSize = pixmap.size();
    m_pPreviewLabel->setPixmap(pixmap);
    // The background colour is copied before ApplyFrameColor uses it, so an ambient frame follows
    // the colour that is current for this picture.
    for (int i = 0; i < 3; ++i)
        m_FrameColor[i] = IExposure::sm_pbBackgroundColor[i];
    ApplyFrameColor(m_bAmbientFrame);
    resizeLabel(false);
    // A picture that gives the same label size, such as a refreshed result or the other side of a
    // comparison, keeps the place the user was looking at. With another size the old position
    // would mean nothing, and the view stays centred.
    if (m_pPreviewLabel->size() == oldLabel)
    {
        m_pPreviewScrollArea->horizontalScrollBar()->setValue(oldX);
        m_pPreviewScrollArea->verticalScrollBar()->setValue(oldY);
    }
    // A picture counts as an ordinary one until SetIsHistogram(true) is called after it.
    m_bIsHistogram = false;
    emit pictureShown();
}

// Empties the view and returns to the centre zoom with the fit mode off, so the next picture
// starts at 100 percent unless the caller fits it.
void HDRImagePreview::Clear()
{
    ++m_iClearCalls;
    m_Pixmap = QPixmap();
    m_pPreviewLabel->clear();
    m_pPreviewLabel->adjustSize();
    m_pZoomSlider->SetValueInt(m_pZoomSlider->GetCenterValueInt());
    m_pFitButton->setChecked(false);
    clearStatusBar();
}

// Fits the picture whenever the kind changes. As SetPixmap resets the mark, calling this with true
// after a new picture always fits it, and calling it with false leaves the zoom alone. Called
// before SetPixmap, a true would be lost.
void HDRImagePreview::SetIsHistogram(bool isHistogram)
{
    if (isHistogram != m_bIsHistogram)
        fitToScreenClicked();
    m_bIsHistogram = isHistogram;
}

// Fetches the picture through the m_swapPictures callback, with bSource choosing which one;
// without a callback nothing happens. Pictures of equal size swap in place, since SetPixmap then
// keeps the scroll position.
void HDRImagePreview::OnSwapImage(bool bSource)
{
    if (!m_swapPictures)
        return;
    const QPixmap picture = m_swapPictures(bSource);
    // Without a document there is nothing to compare: the view keeps what it shows.
    if (!picture.isNull())
        SetPixmap(picture);
}

// --- Document state ------------------------------------------------------------------------------

void HDRImagePreview::SetRefreshButtonEnabled(bool enable)
{
    ++m_iRefreshButtonCalls;
    m_bRefreshEnabled = enable;
    // The change is announced on every enabling call, even if the state was enabled before, and
    // never on disabling. The connection test keeps the counter to notifications that had a
    // receiver.
    if (enable && isSignalConnected(QMetaMethod::fromSignal(&HDRImagePreview::documentChanged)))
    {
        ++m_iChangeNotifications;
        emit documentChanged();
    }
}

void HDRImagePreview::SetInitialButtonState()
{
    SetPreviewButtonVisible(true);
    {
        // Blocked, because toggled would report the reset to the owner as a mode change by the
        // user. The blocked signal also skips previewModeToggled, hence the direct call of
        // SetButtonIconsByState below.
        const QSignalBlocker block(m_pPreviewModeButton);
        m_pPreviewModeButton->setChecked(COptions::getInstance()->m_bPreviewMode);
    }
    SetButtonIconsByState();
    m_pFitButton->setChecked(false);
    m_pDisplayQualityButton->setChecked(true);
    m_pDisplayQualityAction->setVisible(true);
    m_pHeatmapButton->setChecked(false);
    // Needed because the setChecked calls above do not raise clicked and so leave the options
    // untouched.
    SetDisplayModes(true, false);
    m_pHeatmapAction->setVisible(true);
}

void HDRImagePreview::SetPreviewButtonVisible(bool visible)
{
    m_pPreviewModeButton->setVisible(visible);
    m_pPreviewModeAction->setVisible(visible);
}

void HDRImagePreview::EnableShowHeatmap()
{
    m_pHeatmapButton->setVisible(true);
    m_pHeatmapAction->setVisible(true);
}

// Switches the heatmap off before hiding its button; otherwise the option could stay on with no
// visible way to turn it off. The smooth display keeps its state. EnableShowHeatmap brings the
// button back unchecked.
void HDRImagePreview::DisableShowHeatmap()
{
    m_pHeatmapButton->setChecked(false);
    SetDisplayModes(m_pDisplayQualityButton->isChecked(), false);
    m_pHeatmapButton->setVisible(false);
    m_pHeatmapAction->setVisible(false);
}

void HDRImagePreview::SetButtonIconsByState()
{
    m_pPreviewModeButton->setIcon(QIcon::fromTheme(
        m_pPreviewModeButton->isChecked() ? QStringLiteral("PreviewMode") : QStringLiteral("PreviewMode_off"),
        QIcon()));
}

void HDRImagePreview::previewModeToggled(bool)
{
    SetButtonIconsByState();
}

void HDRImagePreview::updateFrameColor(bool bAmbient)
{
    ++m_iUpdateFrameColorCalls;
    // Remembers the last explicit request. SetPixmap calls ApplyFrameColor directly, so redrawing
    // the frame for a new picture does not count as one.
    m_bLastFrameColor = bAmbient;
    ApplyFrameColor(bAmbient);
}

// Builds the frame's style sheet: the ambient form takes the picture's background colour, for
// example rgb(32, 64, 96), and the other the theme's background. The #STYLE_ codes are no valid
// style sheet values and have to be resolved before the sheet is set.
void HDRImagePreview::ApplyFrameColor(bool bAmbient)
{
    const QString text =
        bAmbient
            ? QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: rgb(%1, "
                             "%2, %3); }")
                  .arg(m_FrameColor[0])
                  .arg(m_FrameColor[1])
                  .arg(m_FrameColor[2])
            : QStringLiteral("QScrollArea { border: 2px inset #STYLE_BORDERCOLOR; background-color: "
                             "#STYLE_BACKGROUND; }");
    // The codes need the application's theme; a preview without it keeps its own look.
    // Setting a style sheet polishes the area and its children anew, which costs milliseconds at every
    // picture: it is set only when the frame looks different.
    if (Theme::HasThemeSource())
    {
        const QString sheet = Theme::ResolveCurrent(text);
        if (m_pPreviewScrollArea->styleSheet() != sheet)
            m_pPreviewScrollArea->setStyleSheet(sheet);
    }
    // Kept even when no theme is there, as SetPixmap applies this mode again for the next picture.
    m_bAmbientFrame = bAmbient;
}

// Writes both switches in one change, so a caller that means to alter one has to pass the present
// state of the other.
void HDRImagePreview::SetDisplayModes(bool smooth, bool heatmap)
{
    AppOptions()->SetDisplay(
        [&](SAppOptions::SDisplay& d)
        {
            d.bSmoothDisplay = smooth;
            d.bHeatmap = heatmap;
        });
}

void HDRImagePreview::updateDisplayQuality()
{
    SetDisplayModes(m_pDisplayQualityButton->isChecked(), m_pHeatmapButton->isChecked());
    // The pixmap stays the same, so the label has to be told to repaint.
    m_pPreviewLabel->update();
}

void HDRImagePreview::updateShowHeatmap()
{
    const bool on = m_pHeatmapButton->isChecked();
    SetDisplayModes(m_pDisplayQualityButton->isChecked(), on);
    // Only switching on is counted as a view. The signal below goes out both ways, after the
    // options have been written, so its receivers already find the new state.
    if (on)
        HostServices()->HandleStatistic(QStringLiteral("m_iLuminanceMapViewed"), 1);
    emit showHeatmapClicked();
}

void HDRImagePreview::additionalButtonToggled(bool bChecked)
{
    // The opposite of the additional actions, which the same signal shows: either the buttons or
    // the placeholder take up the 306 pixels.
    m_pPlaceholderAction->setVisible(!bChecked);
}

// This slot and those below pass a button's click on as a signal of the preview. The shown picture
// stays as it is until the receiver delivers a new one through SetPixmap.
void HDRImagePreview::updateMirror()
{
    emit mirrorClicked();
}
void HDRImagePreview::updateFlip()
{
    emit flipClicked();
}
void HDRImagePreview::updateRotateLeft()
{
    emit rotateLeftClicked();
}
void HDRImagePreview::updateRotateRight()
{
    emit rotateRightClicked();
}
void HDRImagePreview::updateAlignScroll()
{
    emit alignScrollClicked();
}
void HDRImagePreview::updateAlignRotate()
{
    emit alignRotateClicked();
}
void HDRImagePreview::updateAlignZoom()
{
    emit alignZoomClicked();
}
void HDRImagePreview::updateAlignMikro()
{
    emit alignMikroClicked();
}
