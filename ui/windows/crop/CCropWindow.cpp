/*
 * Builds the crop dialog and keeps three things in step: the crop record m_sCropData, the aspect
 * ratio m_AspectRatio and the preview label, which reads that record. A control's handler first
 * writes its value to the record, resets the label's selection if the aspect changed, and then
 * calls Update, which renders the preview and refreshes the dependent controls. Mouse work in the
 * label comes back through SigUpdate and takes the same path with a smaller repaint. Show runs the
 * dialog and copies record and selection into the result. Without a host that supplies an image,
 * the controls work but no preview is rendered.
 */
#include "windows/crop/CCropWindow.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdio>

#include "MP_calc.h"
#include "services/HDRPixmapCreator.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/support/GUIDrawHelpers.h"
#include "views/MP_views.h"
#include "windows/crop/CCropLabel.h"
#include "windows/IResultImageHost.h"

namespace
{
// The key is translated here at run time, in the context of CCropWindow. Callers therefore pass
// the plain key wrapped in QT_TR_NOOP, which just marks it for the translation tools.
QString CropWindowTip(const char* key)
{
    return QStringLiteral("<H3><p>") + CCropWindow::tr(key) + QStringLiteral("</p></H3><p></p>");
}

// A name the icon theme does not have gives an empty icon, so the button then shows no picture but
// keeps its tooltip and function.
QIcon CropWindowIcon(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QIcon());
}

QPushButton* CropWindowButton(QWidget* parent, int w, int h, const char* icon, const char* tip, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(w, h);
    if (icon)
        button->setIcon(CropWindowIcon(icon));
    button->setToolTip(CropWindowTip(tip));
    button->setCheckable(checkable);
    button->setChecked(false);
    return button;
}

// The spacer has no parent; the layout it is added to takes ownership.
QSpacerItem* CropWindowEdgeSpacer()
{
    return new QSpacerItem(GUI::AdjustWidth(0), 1, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
}
} // namespace

// The size is fixed at 80 percent of the primary screen, so 1920 x 1080 gives 1536 x 864, and 640
// x 480 results from the fallback when there is no screen. m_iWidth has to be known before the
// controls are built, because CreateImageControls derives the width of the caption field from it.
CCropWindow::CCropWindow(QWidget* parent, EMode mode) : GUI::CDialog(parent), m_eMode(mode)
{
    m_AspectRatio.Reset();
    setObjectName(mode == eMODE_SERIES ? QStringLiteral("crop_window_es") : QStringLiteral("crop_window"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    m_iWidth = static_cast<int>(geometry.width() * 0.8);
    m_iHeight = static_cast<int>(geometry.height() * 0.8);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetDialogTitle();
    setWindowOpacity(1.0);
    auto* layout = new QVBoxLayout;
    GUI::AdjustLayout(layout);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setLayout(layout);
    CreateTopControls(layout);
    CreateImage(layout);
    CreateImageControls(layout);
    CreateDialogControls(layout);
    // Must stay last: Reset touches the label, the caption field and the buttons, and the signals
    // it triggers run handlers that refresh the top and dialog controls, so all of these have to
    // exist by then. The window is still hidden, so no preview is rendered.
    Reset();
}

CCropWindow::~CCropWindow() = default;

void CCropWindow::SetDialogTitle()
{
    setWindowTitle(m_eMode == eMODE_SERIES ? tr("Crop Window Exposure Series Title") : tr("Crop Window Title"));
}

void CCropWindow::CreateTopControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    row->addSpacerItem(CropWindowEdgeSpacer());

    m_pAspectResetButton = CropWindowButton(this, 26, 26, "CropFormatReset",
                                            QT_TR_NOOP("tooltip Crop Window Reset Aspect Ratio"), false);
    connect(m_pAspectResetButton, &QPushButton::clicked, this, &CCropWindow::OnAspectReset);
    row->addWidget(m_pAspectResetButton);

    m_pAspectCombo = new GUI::CComboBox(this);
    m_pAspectCombo->setObjectName(QStringLiteral("crop_aspect_combo"));
    m_pAspectCombo->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window Aspect Ratio")));
    m_pAspectCombo->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pAspectCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pAspectCombo->setMaxVisibleItems(30);
    // Filled before the signal is connected: adding the first item changes the current index, and
    // OnAspectSelected would then use the label, which CreateImage creates later.
    SetUpAspectRatios();
    connect(m_pAspectCombo, &QComboBox::currentIndexChanged, this, &CCropWindow::OnAspectSelected);
    row->addWidget(m_pAspectCombo);

    static const char* const kValueTips[2] = {QT_TR_NOOP("tooltip Crop Window Aspect Ratio Value A"),
                                              QT_TR_NOOP("tooltip Crop Window Aspect Ratio Value B")};
    for (int i = 0; i < 2; ++i)
    {
        auto* box = new QDoubleSpinBox(this);
        box->setFixedHeight(26);
        box->setDecimals(2);
        // The range is set before valueChanged is connected, because a range that excludes the
        // box's initial value changes that value and emits the signal.
        box->setRange(static_cast<double>(CAspectRatio::fVALUE_MIN), static_cast<double>(CAspectRatio::fVALUE_MAX));
        // Without keyboard tracking the value is reported when typing is finished, not at each
        // key. Otherwise OnAspectValueChanged would fit the other box to half-typed numbers.
        box->setKeyboardTracking(false);
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setStyleSheet(QStringLiteral("QDoubleSpinBox::up-button { width: 0px; height: 0px; } "
                                          "QDoubleSpinBox::down-button { width: 0px; height: 0px; }"));
        box->setToolTip(CropWindowTip(kValueTips[i]));
        m_pAspectValue[i] = box;
        // The index is captured by value and tells the handler which of the two boxes was edited,
        // and so which one it may adjust.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, i](double) { OnAspectValueChanged(i); });
        row->addWidget(box);
        if (i == 0)
        {
            m_pAspectColon = new QLabel(QStringLiteral(":"), this);
            row->addWidget(m_pAspectColon);
        }
    }
    row->addSpacing(GUI::AdjustWidth(75));

    static const char* const kHelperIcons[4] = {"CropHelplines_None", "CropHelplines_GoldenerSchnitt",
                                                "CropHelplines_Drittel", "CropHelplines_GoldenSpiral"};
    static const char* const kHelperTips[4] = {QT_TR_NOOP("tooltip Crop Window Helplines None"),
                                               QT_TR_NOOP("tooltip Crop Window Helplines GoldenerSchnitt"),
                                               QT_TR_NOOP("tooltip Crop Window Helplines Drittel"),
                                               QT_TR_NOOP("tooltip Crop Window Helplines GoldenSpiral")};
    m_pHelperGroup = new QButtonGroup(this);
    m_pHelperGroup->setExclusive(true);
    for (int i = 0; i < 4; ++i)
    {
        m_pHelperButtons[i] = CropWindowButton(this, 41, 30, kHelperIcons[i], kHelperTips[i], true);
        // The ids 0 to 3 are the cases OnHelperChanged switches on, so the order of the icon and
        // tip tables must match that switch.
        m_pHelperGroup->addButton(m_pHelperButtons[i], i);
        row->addWidget(m_pHelperButtons[i], 0, Qt::AlignCenter);
    }
    // idPressed follows a press by the user, not setChecked. ResetTopControls can therefore check
    // a button without running OnHelperChanged, and the record has to be reset separately. The
    // flip buttons below use toggled, which setChecked does emit when the state changes.
    connect(m_pHelperGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnHelperChanged);
    row->addSpacing(GUI::AdjustWidth(20));

    m_pFlipXButton = CropWindowButton(this, 41, 30, "CropHelplines_flipX",
                                      QT_TR_NOOP("tooltip Crop Window Helplines GoldenSpiral FlipX"), true);
    m_pFlipYButton = CropWindowButton(this, 41, 30, "CropHelplines_flipY",
                                      QT_TR_NOOP("tooltip Crop Window Helplines GoldenSpiral FlipY"), true);
    connect(m_pFlipXButton, &QPushButton::toggled, this, &CCropWindow::OnHelperFlipX);
    connect(m_pFlipYButton, &QPushButton::toggled, this, &CCropWindow::OnHelperFlipY);
    row->addWidget(m_pFlipXButton);
    row->addWidget(m_pFlipYButton);
    row->addSpacerItem(CropWindowEdgeSpacer());
    layout->addLayout(row);
}

// Separators occupy combo indices of their own, so an item's index can be larger than its ratio
// id: with one separator before id 3, that item sits at index 4. The id is therefore stored as
// item data, where OnAspectSelected reads it.
void CCropWindow::SetUpAspectRatios()
{
    const QStringList texts = CAspectRatio::Texts();
    const int type = CAspectRatio::MetaTypeId();
    Q_UNUSED(type);
    for (int id = 0; id < texts.size(); ++id)
    {
        if (CAspectRatio::SeparatorBefore(id))
            m_pAspectCombo->insertSeparator(m_pAspectCombo->count());
        m_pAspectCombo->addItem(QIcon(), texts.at(id),
                                QVariant::fromValue(static_cast<CAspectRatio::ERatios>(id)));
    }
}

void CCropWindow::CreateImage(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    m_pLabel = new CCropLabel(this);
    m_pLabel->setObjectName(QStringLiteral("crop_label"));
    m_pLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    connect(m_pLabel, &CCropLabel::SigUpdate, this, &CCropWindow::OnUpdate);
    row->addWidget(m_pLabel);
    // This is the row with a stretch factor, so the label gets the height the other rows leave
    // over. The label's size in turn sets the size at which RenderPreview renders.
    layout->addLayout(row, 1);
}

void CCropWindow::CreateImageControls(QVBoxLayout* layout)
{
    m_pTextPanel = new QWidget(this);
    m_pTextPanel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    auto* row = new QHBoxLayout(m_pTextPanel);
    GUI::AdjustLayout(row);
    QMargins margins = row->contentsMargins();
    margins.setTop(0);
    margins.setBottom(4);
    row->setContentsMargins(margins);

    auto* caption = new QLabel(tr("Texteingabe"), m_pTextPanel);
    caption->setFixedWidth(GUI::AdjustWidth(90));
    row->addWidget(caption);
    m_pSubTitleEdit = new QLineEdit(m_pTextPanel);
    m_pSubTitleEdit->setFixedWidth(m_iWidth / 2);
    m_pSubTitleEdit->setFixedHeight(30);
    m_pSubTitleEdit->setMaxLength(1000);
    m_pSubTitleEdit->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window SubTitle")));
    connect(m_pSubTitleEdit, &QLineEdit::textChanged, this, &CCropWindow::OnSubTitleChanged);
    row->addWidget(m_pSubTitleEdit);
    row->addStretch();

    m_pBackgroundButton =
        CropWindowButton(m_pTextPanel, 30, 30, "CropTextBackground", QT_TR_NOOP("tooltip Crop Window Background"), true);
    connect(m_pBackgroundButton, &QPushButton::toggled, this, &CCropWindow::OnBackgroundChanged);
    row->addWidget(m_pBackgroundButton, 0, Qt::AlignRight);
    row->addSpacerItem(new QSpacerItem(50, 1, QSizePolicy::Maximum, QSizePolicy::Minimum));

    static const char* const kSizeIcons[3] = {"CropTextSmall", "CropTextMedium", "CropTextLarge"};
    static const char* const kSizeTips[3] = {QT_TR_NOOP("tooltip Crop Window Font Small"),
                                             QT_TR_NOOP("tooltip Crop Window Font Normal"),
                                             QT_TR_NOOP("tooltip Crop Window Font Large")};
    m_pSizeGroup = new QButtonGroup(this);
    m_pSizeGroup->setExclusive(true);
    for (int i = 0; i < 3; ++i)
    {
        m_pSizeButtons[i] = CropWindowButton(m_pTextPanel, 30, 30, kSizeIcons[i], kSizeTips[i], true);
        // The id is stored directly as uiTextSize by OnSizeChanged, and Reset uses uiTextSize as
        // an index into the same buttons, so the three orders must agree.
        m_pSizeGroup->addButton(m_pSizeButtons[i], i);
        row->addWidget(m_pSizeButtons[i]);
    }
    connect(m_pSizeGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnSizeChanged);
    row->addSpacerItem(new QSpacerItem(50, 1, QSizePolicy::Maximum, QSizePolicy::Minimum));

    static const char* const kPositionIcons[2] = {"CropTextBottom", "CropTextTop"};
    static const char* const kPositionTips[2] = {QT_TR_NOOP("tooltip Crop Window Position Bottom"),
                                                 QT_TR_NOOP("tooltip Crop Window Position Top")};
    m_pPositionGroup = new QButtonGroup(this);
    m_pPositionGroup->setExclusive(true);
    for (int i = 0; i < 2; ++i)
    {
        m_pPositionButtons[i] = CropWindowButton(m_pTextPanel, 30, 30, kPositionIcons[i], kPositionTips[i], true);
        // Id 0 is bottom and id 1 is top; OnPositionChanged and the index computed in Reset both
        // depend on this.
        m_pPositionGroup->addButton(m_pPositionButtons[i], i);
        row->addWidget(m_pPositionButtons[i]);
    }
    connect(m_pPositionGroup, &QButtonGroup::idPressed, this, &CCropWindow::OnPositionChanged);
    layout->addWidget(m_pTextPanel);
    // In series mode the panel is hidden rather than left out, because Reset still writes to its
    // caption field and buttons.
    m_pTextPanel->setVisible(m_eMode != eMODE_SERIES);
}

void CCropWindow::CreateDialogControls(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    GUI::AdjustLayout(row);
    row->addSpacing(GUI::AdjustWidth(6));
    m_pResetButton = new QPushButton(tr("Reset"), this);
    m_pResetButton->setFixedSize(106, 34);
    m_pResetButton->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window Reset")));
    connect(m_pResetButton, &QPushButton::clicked, this, &CCropWindow::OnResetClicked);
    row->addWidget(m_pResetButton, 1, Qt::AlignLeft);
    if (m_eMode == eMODE_SERIES)
        CreateDialogControlsB(row);
    else
        CreateDialogControlsA(row);
    row->addSpacing(GUI::AdjustWidth(6));
    layout->addLayout(row);
}

void CCropWindow::CreateDialogControlsA(QHBoxLayout* row)
{
    m_pAcceptButton = new QPushButton(tr("Speichern"), this);
    m_pAcceptButton->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window Speichern")));
    m_pRejectButton = new QPushButton(tr("Abbrechen"), this);
    m_pRejectButton->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window Abbrechen")));
    for (QPushButton* b : {m_pAcceptButton, m_pRejectButton})
        b->setFixedSize(106, 34);
    connect(m_pAcceptButton, &QPushButton::clicked, this, &CCropWindow::OnAccept);
    connect(m_pRejectButton, &QPushButton::clicked, this, &CCropWindow::OnReject);
    row->addWidget(m_pAcceptButton, 1, Qt::AlignRight);
    row->addWidget(m_pRejectButton, 0, Qt::AlignRight);
}

void CCropWindow::CreateDialogControlsB(QHBoxLayout* row)
{
    m_pApplyButton = new QPushButton(tr("Übernehmen"), this);
    m_pApplyButton->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window Exposure Series Übernehmen")));
    // In series mode both members point to the same button. UpdateDialogControls reaches it
    // through m_pApplyButton.
    m_pAcceptButton = m_pApplyButton;
    m_pRejectButton = new QPushButton(tr("Abbrechen"), this);
    m_pRejectButton->setToolTip(CropWindowTip(QT_TR_NOOP("tooltip Crop Window Exposure Series Abbrechen")));
    for (QPushButton* b : {m_pApplyButton, m_pRejectButton})
        b->setFixedSize(106, 34);
    connect(m_pApplyButton, &QPushButton::clicked, this, &CCropWindow::OnAccept);
    connect(m_pRejectButton, &QPushButton::clicked, this, &CCropWindow::OnReject);
    row->addWidget(m_pApplyButton, 1, Qt::AlignRight);
    row->addWidget(m_pRejectButton, 0, Qt::AlignRight);
}

// Renders in two passes into one buffer. The first covers the whole image and is needed for the
// position at which the image lies in the view; the label takes this as its frame. The second
// draws the picture with the current selection. Returns false when there is no host, no image, no
// room inside the label's margin, or when allocation or rendering fails; the render count and the
// repaint are then skipped.
bool CCropWindow::RenderPreview(bool wholeLabel)
{
    if (!m_pHost)
        return false;
    int iw = 0, ih = 0;
    const unsigned short* image = m_pHost->GetActualResultBuffer(&iw, &ih);
    if (!image || iw < 1 || ih < 1)
        return false;
    // The picture is rendered at the size the label shows it, inside its margin: painting it is a
    // plain copy rather than a scaling of every pixel.
    const int vw = m_pLabel->width() - 2 * CCropLabel::iMARGIN, vh = m_pLabel->height() - 2 * CCropLabel::iMARGIN;
    if (vw < 1 || vh < 1)
        return false;
    // Multiplied in 64 bits so that the product cannot overflow an int.
    const std::uint64_t pixels = static_cast<std::uint64_t>(vw) * static_cast<std::uint64_t>(vh);
    // The label's picture is a view of this buffer (see below): it goes before a larger block replaces it.
    if (m_PreviewBuffer.GetCapacity() < pixels)
        m_pLabel->setPixmap(QPixmap());
    try
    {
        // If this throws after the picture above was dropped, the label stays empty until a later
        // render succeeds.
        m_PreviewBuffer.Allocate(pixels);
    }
    catch (...)
    {
        return false;
    }
    uint32_t* buffer = m_PreviewBuffer.GetBuffer();
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    if (!MP_UI_previewCropView(vw, vh, buffer, iw, ih, image, 0.0f, 0.0f, 1.0f, 1.0f, &l, &t, &r, &b))
        return false;
    Helper::SRangedRectRel frame;
    frame.Set(l, t, r, b);
    m_pLabel->SetImageFrameRel(frame);
    m_pLabel->Update();
    // Read after the label has received the new frame and been updated, so that the second pass
    // uses the selection belonging to this frame. The second pass overwrites the pixels of the
    // first and needs no frame back, hence the null pointers.
    const Helper::SRangedRectRel sel = m_pLabel->GetSelectionRel();
    if (!MP_UI_previewCropView(vw, vh, buffer, iw, ih, image, sel.Left(), sel.Top(), sel.Right(), sel.Bottom(),
                               nullptr, nullptr, nullptr, nullptr))
        return false;
    // The engine's pixels are opaque (alpha 0xFF): tagged as 32-bit RGB, the pixmap takes the buffer as
    // it is. Tagged with alpha, every mouse move paid for a scan of all pixels for transparency and a
    // copy into a freshly allocated block. The label's picture thus shows this buffer: while it still
    // does (same block, same size), it shows the new render already and is not handed over again
    // (which would also mark the whole label for painting).
    const QPixmap shown = m_pLabel->pixmap();
    const bool sameView = !shown.isNull() && shown.size() == QSize(vw, vh) &&
                          shown.toImage().constBits() == reinterpret_cast<const uchar*>(buffer);
    if (!sameView)
    {
        // The image does not own its pixels: m_PreviewBuffer must keep this block as long as the
        // label shows it. Rows are packed without padding at 4 bytes per pixel, so a view 1000
        // pixels wide has a stride of 4000 bytes.
        QImage view(reinterpret_cast<uchar*>(buffer), vw, vh, vw * 4, QImage::Format_RGB32);
        HDRPixmapCreator creator(&view);
        m_pLabel->setPixmap(creator.m_Pixmap);
    }
    ++m_iRenderCount;
    // Only the preview changed here: it is painted at once (controls changed by the caller repaint
    // themselves), and of the preview only what changed since it was last painted: a dragged edge
    // repaints the band round the old and the new edges, not the whole picture.
    m_pLabel->repaint(m_pLabel->TakeChangedRegion(wholeLabel || !sameView));
    return true;
}

void CCropWindow::Update(unsigned int flags)
{
    Refresh(flags, true);
}

// Bit 0 of the flags asks for a refresh of the controls. This also happens while the window is
// hidden or when rendering fails, as the result of RenderPreview is not used. Rendering goes first
// because it gives the label its frame and updates it, and the control states are then read from
// the label's selection.
void CCropWindow::Refresh(unsigned int flags, bool wholePreview)
{
    if (isVisible())
        RenderPreview(wholePreview);
    else
    {
        std::printf("CCropWindow::Update() -> Skipping image update.\n");
        std::fflush(stdout);
    }
    if (flags & 1u)
    {
        UpdateTopControls();
        UpdateDialogControls();
    }
}

void CCropWindow::UpdateTopControls()
{
    const bool keep = m_pLabel->m_pSelection->IsKeepAspectPossible();
    m_pAspectCombo->setEnabled(keep);
    // Resetting is offered when an aspect can be kept and the selection differs from the default
    // one.
    m_pAspectResetButton->setEnabled(keep && !m_pLabel->HasDefaultSelection());
    const bool available = m_AspectRatio.InputAvailable();
    for (unsigned i = 0; i < 2; ++i)
    {
        QDoubleSpinBox* box = m_pAspectValue[i];
        // setValue below would otherwise emit valueChanged and run OnAspectValueChanged, which
        // calls Update and ends up here again. The previous blocking state is restored afterwards,
        // not simply cleared.
        const bool blocked = box->blockSignals(true);
        if (available)
        {
            box->setAlignment(Qt::AlignLeft);
            // The special text replaces the number whenever the value equals the minimum. It must
            // be cleared here, or a real ratio value at the minimum would still read "----".
            box->setSpecialValueText(QString());
            box->setValue(static_cast<double>(m_AspectRatio.GetValue(i)));
            box->setEnabled(true);
        }
        else
        {
            box->setAlignment(Qt::AlignCenter);
            box->setSpecialValueText(QStringLiteral("----"));
            // Going to the minimum is what makes the box show the dashes set above.
            box->setValue(box->minimum());
            box->setEnabled(false);
        }
        box->blockSignals(blocked);
        if (i == 0)
            m_pAspectColon->setEnabled(available);
    }
    const bool spiral = m_sCropData.iHelper == 2;
    m_pFlipXButton->setEnabled(spiral);
    m_pFlipYButton->setEnabled(spiral);
}

// In series mode the dialog can be accepted by its button only with a selection. In the other mode
// the button stays enabled, and Show can return caption settings without a crop.
void CCropWindow::UpdateDialogControls()
{
    if (m_eMode == eMODE_SERIES && m_pApplyButton)
        m_pApplyButton->setEnabled(m_pLabel->HasSelection());
}

void CCropWindow::OnUpdate(quint32 uiUpdateFlags)
{
    // The label's mouse moves (no flags) change at most the selection: only what that changed is
    // painted anew. Everything else repaints the whole preview.
    Refresh(uiUpdateFlags, uiUpdateFlags != 0);
}

void CCropWindow::OnPositionChanged(int iButtonId)
{
    if (iButtonId == 0)
        m_sCropData.bTextBottom = true;
    else if (iButtonId == 1)
        m_sCropData.bTextBottom = false;
    Update(1);
}

void CCropWindow::OnSizeChanged(int iButtonId)
{
    if (iButtonId >= 0 && iButtonId <= 2)
        m_sCropData.uiTextSize = static_cast<unsigned int>(iButtonId);
    Update(1);
}

void CCropWindow::OnSubTitleChanged(const QString& strSubTitle)
{
    m_sCropData.strText = strSubTitle;
    Update(1);
}

void CCropWindow::OnBackgroundChanged(bool bState)
{
    m_sCropData.bTextBackground = bState;
    Update(1);
}

void CCropWindow::OnHelperFlipX(bool bState)
{
    m_sCropData.bHelperFlipX = bState;
    Update(1);
}

void CCropWindow::OnHelperFlipY(bool bState)
{
    m_sCropData.bHelperFlipY = bState;
    Update(1);
}

void CCropWindow::OnHelperChanged(int iButtonId)
{
    switch (iButtonId)
    {
    case 1:
        m_sCropData.iHelper = 1;
        m_sCropData.fHelperRatio = 0.38196602f;
        break;
    case 2:
        m_sCropData.iHelper = 1;
        m_sCropData.fHelperRatio = 0.33333334f;
        break;
    case 3:
        m_sCropData.iHelper = 2;
        m_sCropData.fHelperRatio = 0.38196602f;
        break;
    default:
        m_sCropData.iHelper = 0;
        m_sCropData.fHelperRatio = -1.0f;
        break;
    }
    Update(1);
}

// Resets the selection alone; the chosen aspect ratio and the record stay as they are.
void CCropWindow::OnAspectReset()
{
    m_pLabel->Reset();
    Update(1);
}

void CCropWindow::OnAspectSelected(int iIdx)
{
    ++m_iAspectSelectedCalls;
    // Cleared first, so that an index outside the list, such as -1 for no current item, leaves the
    // reset ratio in force.
    m_AspectRatio.Reset();
    if (iIdx >= 0 && iIdx < m_pAspectCombo->count())
    {
        const QVariant data = m_pAspectCombo->itemData(iIdx);
        // An entry without a ratio id in its data, such as a separator, counts as the free ratio.
        const auto id = data.canConvert<CAspectRatio::ERatios>() ? data.value<CAspectRatio::ERatios>()
                                                                  : CAspectRatio::eRATIO_FREE;
        m_AspectRatio.Set(id);
    }
    // The record must hold the new aspect before the label is reset, because the label reads it
    // there and its selection follows the locked aspect.
    m_sCropData.fAspect = m_AspectRatio.Ratio();
    m_pLabel->Reset();
    Update(1);
}

// The edited value is kept and the other one is fitted so that a / b lies between the selection's
// smallest and largest ratio. With limits 0.5 and 2 and b = 1, entering a = 3 limits b to 1.5 to
// 6, so b becomes 1.5 and the ratio 2. With a = 1, entering b = 4 limits a to 2 to 8, so a becomes
// 2 and the ratio 0.5. The result is rounded to the two decimals the boxes show.
void CCropWindow::OnAspectValueChanged(int iIdx)
{
    const CCropSelection* selection = m_pLabel->m_pSelection;
    const float lo = selection->m_fMinRatio, hi = selection->m_fMaxRatio;
    // Both limits are divisors below. Written as negated comparisons, the test also rejects NaN.
    if (!(lo > 0.0f) || !(hi > 0.0f))
        return;
    float a = static_cast<float>(m_pAspectValue[0]->value());
    float b = static_cast<float>(m_pAspectValue[1]->value());
    if (iIdx == 0)
        b = Helper::MathRound(Helper::MathClamp(b, a / hi, a / lo), 2);
    else if (iIdx == 1)
        a = Helper::MathRound(Helper::MathClamp(a, b * lo, b * hi), 2);
    else
        return;
    if (m_pAspectCombo->currentIndex() != CAspectRatio::eRATIO_FREE_AB)
        m_pAspectCombo->SetCurrentIndex(CAspectRatio::eRATIO_FREE_AB, true);
    m_AspectRatio.Set(a, b, m_AspectRatio.GetId());
    m_sCropData.fAspect = m_AspectRatio.Ratio();
    m_pLabel->Reset();
    // Writes the fitted partner value back into its box, with signals blocked, so this handler is
    // not entered again.
    Update(1);
}

void CCropWindow::OnResetClicked()
{
    Reset();
    // The setters in Reset emit signals just for values that really change, so a refresh is
    // requested here in any case.
    Update(1);
}

void CCropWindow::OnAccept()
{
    accept();
}

void CCropWindow::OnReject()
{
    reject();
}

void CCropWindow::showEvent(QShowEvent* event)
{
    // Qt already reports the widget as visible during its show event, so this call does render. It
    // is needed because hideEvent has dropped the picture, or none was made yet.
    Update(1);
    setFocus();
    GUI::CDialog::showEvent(event);
}

void CCropWindow::hideEvent(QHideEvent* event)
{
    // The preview buffer itself is kept. On the next show RenderPreview finds no picture, wraps
    // the buffer anew and repaints the whole label.
    m_pLabel->setPixmap(QPixmap());
    std::printf("CCropWindow::hideEvent -> Pixmap has been destroyed.\n");
    std::fflush(stdout);
    GUI::CDialog::hideEvent(event);
}

void CCropWindow::ResetTopControls()
{
    m_AspectRatio.Reset();
    // Runs OnAspectSelected only if the index changes. When it is 0 already, the reset of
    // m_AspectRatio above is what clears the ratio.
    m_pAspectCombo->setCurrentIndex(0);
    m_pHelperButtons[0]->setChecked(true);
    m_pFlipXButton->setChecked(false);
    m_pFlipYButton->setChecked(false);
}

// The record is reset first, since the label and the button states below are taken from it.
// Handlers set off by the setters write back the values just applied to the controls.
void CCropWindow::Reset()
{
    std::printf("CCropWindow::Reset() - Window mode: %d\n", static_cast<int>(m_eMode));
    std::fflush(stdout);
    m_sCropData.Reset();
    m_pLabel->Reset();
    m_pSubTitleEdit->clear();
    ResetTopControls();
    m_pBackgroundButton->setChecked(m_sCropData.bTextBackground);
    // Turns the flag into a button id: true gives 1 - 1 = 0, the bottom button, and false gives 1
    // - 0 = 1, the top button.
    m_pPositionButtons[Helper::MathMin(1 - static_cast<int>(m_sCropData.bTextBottom), 1)]->setChecked(true);
    m_pSizeButtons[Helper::MathMin(m_sCropData.uiTextSize, 2u)]->setChecked(true);
}

// Runs the dialog and collects the outcome. When it is not accepted, the result is returned as
// constructed; bInvalid is cleared on the accepted path alone, so callers should check it before
// using the data.
SCropResult CCropWindow::Show()
{
    SCropResult result;
    if (!m_pLabel)
        return result;
    std::printf("CCropWindow::Show() -> %d Aspect presets found.\n", iPRESET_COUNT);
    std::fflush(stdout);
    if (GUI::CDialog::Show() != GUI::CDialog::eACCEPTED)
        return result;
    // The selection can still be read after the dialog has closed, because hiding drops the
    // picture but not the selection. Without a selection the rectangle is left untouched, while
    // the caption settings and the aspect are copied either way.
    if (m_pLabel->HasSelection())
    {
        result.sData.bCrop = true;
        result.sData.rcSelection = m_pLabel->GetSelectionRel();
    }
    result.sData.strText = m_sCropData.strText;
    result.sData.bTextBackground = m_sCropData.bTextBackground;
    result.sData.strFont = m_sCropData.strFont;
    result.sData.uiTextSize = m_sCropData.uiTextSize;
    result.sData.bTextBottom = m_sCropData.bTextBottom;
    result.sData.fAspect = m_sCropData.fAspect;
    result.bInvalid = false;
    return result;
}

// Draws the caption across the full area of whatever device the painter is on, using the label's
// own text drawing, so it is not tied to the preview's size. A painter without a device, or with
// an empty one, draws nothing.
void CCropWindow::DrawText(QPainter& painter, const SCropData& data) const
{
    const QPaintDevice* device = painter.device();
    if (!device || device->width() < 1 || device->height() < 1 || !m_pLabel)
        return;
    Helper::SRangedRect<int> rect;
    rect.SetRange(Helper::SRange<int>(0, device->width()), Helper::SRange<int>(0, device->height()));
    rect.Set(0, 0, device->width(), device->height());
    m_pLabel->DrawText(painter, rect, data, false);
}
