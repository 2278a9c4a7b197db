/*
 * Lets the user choose a mask by type and sub-type and edit the selected one. The constructor
 * builds the rows from top to bottom; showEvent then selects the initial type, which fills the
 * sub-type list and announces its first entry through SigSelected. The edit slots work on the mask
 * the container holds as selected, have the painter recalculate when the mask or its settings
 * changed, and then emit SigUpdate. Update runs the other way and writes the container's state
 * into the markers, buttons and slider.
 */
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cstdio>

#include "windows/selectivepainter/CSelectivePainter.h"
#include "services/CDialogAnswerer.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/GUISlider.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/support/Helper.h"
#include "settings/CAppOptions.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"
#include "windows/selectivepainter/controls/CSePa_TypeControl.h"
#include "windows/selectivepainter/masks/SSePa_Data.h"
#include "windows/selectivepainter/masks/SSePa_Param.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

namespace
{
const char* const kMaskControlsGroove = "stop:0 #3f3f3f, stop:1 #bfbfbf";

// The keys of the standard masks' names by sub-type.
const char* const kMaskControlsStandardNames[CSePa_MaskContainer::kStandard] = {
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_originalblend"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_expose_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_expose_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_colorize_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_colorize_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_hueshift"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_sharpen"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_blur"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_details_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_details_neg"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_contrast_pos"),
    QT_TRANSLATE_NOOP("CSePa_MaskControls", "mask_standard_contrast_neg"),
};

// Asked at the moment of a removal instead of being kept in a member of the panel.
bool MaskControlsSafetyQuestionsOn()
{
    return AppOptions()->Get()->automatics.bSafetyQuestions;
}

QSpacerItem* MaskControlsExpandingSpacer()
{
    return new QSpacerItem(1, 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}
} // namespace

// The position in this table is the type index used throughout the class: it is also the button id
// in the type group and the page number in the control stack. The icons and tooltips in
// CreateTypeSelector follow the same order, so a change here has to be made there too.
const CSePa_MaskDescription::EType CSePa_MaskControls::s_pType[3] = {
    CSePa_MaskDescription::eSTANDARD, CSePa_MaskDescription::eCOMPOSITE, CSePa_MaskDescription::eTEXTURE};

CSePa_MaskControls::CSePa_MaskControls(CSelectivePainter* pSelectivePainter)
    : CSePa_ControlBase<QScrollArea>(pSelectivePainter)
{
    // The inactive marker is a transparent square of the same 5 x 5 size as the green one, so the
    // names in the list keep their indent when a mask is switched on or off.
    QPixmap marker(5, 5);
    marker.fill(QColor(0, 0, 0, 0));
    m_EmptyMarker = QIcon(marker);
    marker.fill(QColor(Qt::green));
    m_ActiveMarker = QIcon(marker);
    // Display order of the standard sub-types, each of 0 to 11 once. Hue shift (5) is moved in
    // front of the two colorize entries (3 and 4), and sharpen (6) goes to the end. A sub-type
    // missing from this list would not appear in the selector.
    for (int s : {0, 1, 2, 5, 3, 4, 7, 8, 9, 10, 11, 6})
        m_StandardOrder.append(s);

    setFixedWidth(250);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    auto* content = new QWidget();
    auto* outer = new QVBoxLayout(content);
    // The content follows its size hint, so the scroll range adapts when the type page below
    // grows, shrinks or is hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* box = new QGroupBox(tr("Mask control"), content);
    box->setFixedWidth(220);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    auto* boxLayout = new QVBoxLayout(box);
    outer->addSpacing(14);
    outer->addWidget(box);

    // Each of these calls appends to the box's layout, so their order is the order on screen. They
    // also cast that layout to QBoxLayout, which holds because it was created as a QVBoxLayout
    // just above.
    CreateTypeSelector(box);
    boxLayout->addSpacing(10);
    CreateSubTypeSelector(box);
    CreateMaskControls(box);
    CreateGeneralControls(box);
    boxLayout->addSpacing(10);
    CreateTypeControls(box);

    // Done last because a scroll area needs the content to have its layout before it is set. The
    // scroll area also takes ownership of the content, which was created without a parent.
    setWidget(content);
}

CSePa_MaskControls::~CSePa_MaskControls() = default;

// ---- building -------------------------------------------------------------------------------------------

QString CSePa_MaskControls::ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// A null icon name leaves the button blank; the activate button is made that way and gets its icon
// from UpdateControls, according to the mask's state.
GUI::CPushButton* CSePa_MaskControls::CreateButton(QWidget* parent, const char* pIcon, const QString& toolTip,
                                                   bool bCheckable)
{
    auto* button = new GUI::CPushButton(parent);
    button->setFixedSize(30, 30);
    button->setCheckable(bCheckable);
    button->setChecked(false);
    if (pIcon)
        button->setIcon(QIcon::fromTheme(QLatin1String(pIcon), QIcon()));
    button->setToolTip(ToolTip(toolTip));
    return button;
}

GUI::CSlider* CSePa_MaskControls::CreateSlider(QWidget* parent, const QString& name, const QString& toolTip,
                                               float fResetRel)
{
    auto* slider = new GUI::CSlider(parent, name, tr("-"), tr("+"));
    slider->SetStyleSheet(QLatin1String(kMaskControlsGroove));
    slider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    slider->setToolTip(ToolTip(toolTip));
    slider->SetResetValueFloat(fResetRel);
    return slider;
}

// Works in two passes, because whether a button is shown depends on the total number of enabled
// types. The first pass counts them and finds the initial type, the second creates the buttons.
void CSePa_MaskControls::CreateTypeSelector(QGroupBox* pGroupBox)
{
    for (int i = 0; i < kTypeCount; ++i)
    {
        if (CSePa_MaskDescription::sNumEnabled(s_pType[i]) == 0)
            continue;
        ++m_uiNumTypes;
        // Only the first enabled type gets in here, as the index is valid from then on. If
        // standard is disabled and composite enabled, the result is 1.
        if (!IsTypeIdxValid(m_iInitialTypeIdx))
            m_iInitialTypeIdx = i;
    }

    auto* row = new QHBoxLayout();
    static_cast<QBoxLayout*>(pGroupBox->layout())->addLayout(row);
    m_pTypeButtonGroup = new QButtonGroup(this);
    m_pTypeButtonGroup->setExclusive(true);
    // idPressed comes only from a user's press, not from setChecked, so InitTypeSelector has to
    // call OnTypeSelected itself.
    connect(m_pTypeButtonGroup, &QButtonGroup::idPressed, this, [this](int id) { OnTypeSelected(id); });

    static const char* const icons[kTypeCount] = {"SP_ModeEffects", "SP_ModeComposite", "SP_ModeTexture"};
    const QString tips[kTypeCount] = {tr("tooltip Selective Painter Window Type Select Standard"),
                                      tr("tooltip Selective Painter Window Type Select Composite"),
                                      tr("tooltip Selective Painter Window Type Select Texture")};
    for (int i = 0; i < kTypeCount; ++i)
    {
        auto* button = new QPushButton(pGroupBox);
        button->setFixedSize(30, 30);
        button->setCheckable(true);
        button->setChecked(false);
        button->setIcon(QIcon::fromTheme(QLatin1String(icons[i]), QIcon()));
        button->setToolTip(ToolTip(tips[i]));
        m_pTypeButtonGroup->addButton(button, i);
        row->addWidget(button);
        // A button is created for disabled types as well, so that m_apTypeButtons has an entry for
        // each type index. With a single enabled type there is nothing to choose and the whole row
        // stays hidden.
        button->setHidden(m_uiNumTypes < 2 || CSePa_MaskDescription::sNumEnabled(s_pType[i]) == 0);
        m_apTypeButtons[i] = button;
    }
    row->addItem(new QSpacerItem(GUI::AdjustWidth(0), 1, QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
}

void CSePa_MaskControls::CreateSubTypeSelector(QGroupBox* pGroupBox)
{
    m_pSubTypeSelector = new GUI::CComboBox(pGroupBox);
    m_pSubTypeSelector->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_pSubTypeSelector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSubTypeSelector->setToolTip(ToolTip(tr("tooltip Selective Painter Window Subtype Selector")));
    // This signal also fires when code changes the list, which is why InitSubTypeSelector blocks
    // it while refilling.
    connect(m_pSubTypeSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CSePa_MaskControls::OnSubTypeSelected);
    pGroupBox->layout()->addWidget(m_pSubTypeSelector);
}

void CSePa_MaskControls::CreateMaskControls(QGroupBox* pGroupBox)
{
    auto* row = new QHBoxLayout();
    static_cast<QBoxLayout*>(pGroupBox->layout())->addLayout(row);

    m_pActivateButton =
        CreateButton(pGroupBox, nullptr, tr("tooltip Selective Painter Window Activate Mask"), true);
    row->addWidget(m_pActivateButton, 0, Qt::AlignLeft);
    connect(m_pActivateButton, &QPushButton::clicked, this, [this] { OnActivate(); });

    m_pIntensitySlider = CreateSlider(pGroupBox, tr("Intensity"), tr("tooltip Selective Painter Window Mask Intensity"),
                                      SSePa_MaskParam::sDefaultIntensityRel());
    row->addWidget(m_pIntensitySlider);
    connect(m_pIntensitySlider, &GUI::CSlider::SigValueChanged, this, &CSePa_MaskControls::OnIntensity);

    m_pRemoveButton =
        CreateButton(pGroupBox, "SP_RemoveMask", tr("tooltip Selective Painter Window Remove Mask"), false);
    row->addWidget(m_pRemoveButton, 0, Qt::AlignRight);
    connect(m_pRemoveButton, &QPushButton::clicked, this, [this] { OnRemove(); });
}

void CSePa_MaskControls::CreateGeneralControls(QGroupBox* pGroupBox)
{
    auto* boxLayout = static_cast<QBoxLayout*>(pGroupBox->layout());
    boxLayout->addSpacing(10);
    auto* block = new QVBoxLayout();
    auto* row1 = new QHBoxLayout();
    auto* row2 = new QHBoxLayout();
    block->addLayout(row1);
    block->addLayout(row2);
    boxLayout->addLayout(block);

    m_pUndoButton = CreateButton(pGroupBox, "SP_Undo", tr("tooltip Selective Painter Window Undo"), false);
    m_pInvertButton =
        CreateButton(pGroupBox, "SP_MaskInvert", tr("tooltip Selective Painter Window Invert Mask"), false);
    m_pClearButton = CreateButton(pGroupBox, "SP_MaskClear", tr("tooltip Selective Painter Window Clear Mask"), false);
    m_pCopyButton = CreateButton(pGroupBox, "SP_MaskCopy", tr("tooltip Selective Painter Window Copy Mask"), false);
    m_pPasteButton = CreateButton(pGroupBox, "SP_MaskPaste", tr("tooltip Selective Painter Window Paste Mask"), false);
    m_pSaveButton = CreateButton(pGroupBox, "SP_save_mask", tr("tooltip Selective Painter Window Save Mask"), false);
    m_pLoadButton = CreateButton(pGroupBox, "SP_load_mask", tr("tooltip Selective Painter Window Load Mask"), false);

    row1->addWidget(m_pUndoButton, 0, Qt::AlignLeft);
    row1->addItem(MaskControlsExpandingSpacer());
    row1->addWidget(m_pInvertButton, 0, Qt::AlignRight);
    row1->addWidget(m_pClearButton, 0, Qt::AlignRight);

    row2->addSpacing(38);
    row2->addWidget(m_pCopyButton, 0, Qt::AlignLeft);
    row2->addWidget(m_pPasteButton, 0, Qt::AlignLeft);
    row2->addItem(MaskControlsExpandingSpacer());
    row2->addWidget(m_pSaveButton, 0, Qt::AlignRight);
    row2->addWidget(m_pLoadButton, 0, Qt::AlignRight);
    row2->addSpacing(38);

    connect(m_pUndoButton, &QPushButton::clicked, this, [this] { OnUndo(); });
    connect(m_pInvertButton, &QPushButton::clicked, this, [this] { OnInvert(); });
    connect(m_pClearButton, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(m_pCopyButton, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_pPasteButton, &QPushButton::clicked, this, [this] { OnPaste(); });
    connect(m_pSaveButton, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_pLoadButton, &QPushButton::clicked, this, [this] { OnLoad(); });
}

// Adds one page per entry of s_pType, in the same order, so a type index can be used directly as
// the page index. The pages of disabled types are built too, which keeps the numbering intact.
void CSePa_MaskControls::CreateTypeControls(QGroupBox* pGroupBox)
{
    m_pTypeControlStack = new CTypeControlStack(nullptr);
    m_pTypeControlStack->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    pGroupBox->layout()->addWidget(m_pTypeControlStack);

    for (int i = 0; i < kTypeCount; ++i)
    {
        auto* page = new CTypeControlStack::CTypeControl(pGroupBox);
        page->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Ignored);
        auto* layout = new QVBoxLayout(page);
        switch (s_pType[i])
        {
        case CSePa_MaskDescription::eCOMPOSITE:
            CreateCompositeControls(layout);
            break;
        case CSePa_MaskDescription::eTEXTURE:
            CreateTextureControls(layout);
            break;
        case CSePa_MaskDescription::eSTANDARD:
            CreateStandardControls(layout);
            break;
        }
        // A page without controls, such as the standard one, would otherwise still take up room
        // through its layout margins.
        if (layout->count() == 0)
            layout->setContentsMargins(0, 0, 0, 0);
        m_pTypeControlStack->addWidget(page);
    }
}

void CSePa_MaskControls::CreateStandardControls(QBoxLayout* pLayout)
{
    // The standard masks have no settings of their own: the page stays empty.
    CreateCommonControls(pLayout, nullptr);
}

// Appends the defaults button to a page and hands it back through ppButton. A null ppButton means
// that the page wants no such button: nothing is added, the layout's count stays 0 and
// CreateTypeControls removes its margins.
void CSePa_MaskControls::CreateCommonControls(QBoxLayout* pLayout, GUI::CPushButton** ppButton)
{
    if (!pLayout || !ppButton)
        return;
    // The gap separates the button from the settings above it, so an empty page does not get one.
    if (pLayout->count() > 0)
        pLayout->addSpacing(20);
    auto* row = new QHBoxLayout();
    GUI::CPushButton* button = CreateButton(this, "SP_ToDefault", tr("tooltip Selective Painter Window Defaults"), false);
    row->addWidget(button, 0, Qt::AlignLeft);
    pLayout->addLayout(row);
    *ppButton = button;
    connect(button, &QPushButton::clicked, this, [this] { Common_OnDefaults(); });
}

// ---- tables ---------------------------------------------------------------------------------------------

bool CSePa_MaskControls::IsTypeIdxValid(int iTypeIdx) const
{
    return Helper::MathIsIndexValid(iTypeIdx, kTypeCount);
}

// Turns a position in the selector into a sub-type index. For the standard type, position 3 gives
// 5 and position 11 gives 6, while position 12 gives -1. The other types keep their own order, and
// there the caller has to limit i. A negative result means there is no entry.
int CSePa_MaskControls::MapToSubTypeIdx(int iTypeIdx, unsigned int i) const
{
    if (!IsTypeIdxValid(iTypeIdx))
        return -1;
    if (s_pType[iTypeIdx] == CSePa_MaskDescription::eSTANDARD)
        return i < static_cast<unsigned int>(m_StandardOrder.size()) ? m_StandardOrder[static_cast<int>(i)] : -1;
    return static_cast<int>(i);
}

// Builds the name shown in the selector, falling back to the unknown text for a bad type index or
// a sub-type that does not resolve. Composite and texture masks are numbered from 1, so index 0
// reads as number 1.
QString CSePa_MaskControls::SubTypeName(int iTypeIdx, unsigned int uiSubTypeIdx) const
{
    QString name = QLatin1String(Helper::pcUNKNOWN);
    if (!IsTypeIdxValid(iTypeIdx))
        return name;
    const CSePa_MaskDescription::EType type = s_pType[iTypeIdx];
    const CSePa_MaskDescription::ESubType subType = CSePa_MaskDescription::sSubType(type, uiSubTypeIdx);
    switch (type)
    {
    case CSePa_MaskDescription::eCOMPOSITE:
    {
        const int idx = CSePa_MaskDescription::sSubTypeIdx(CSePa_MaskDescription::eCOMPOSITE, subType);
        if (idx >= 0)
            name = tr("mask_composite_%1").arg(idx + 1);
        break;
    }
    case CSePa_MaskDescription::eTEXTURE:
    {
        const int idx = CSePa_MaskDescription::sSubTypeIdx(CSePa_MaskDescription::eTEXTURE, subType);
        if (idx >= 0)
            name = tr("mask_texture_%1").arg(idx + 1);
        break;
    }
    case CSePa_MaskDescription::eSTANDARD:
        // Guards the name table, which is indexed by the sub-type's own value and not by its
        // position in the selector.
        if (Helper::MathIsIndexValid(static_cast<int>(subType), CSePa_MaskContainer::kStandard))
            name = tr(kMaskControlsStandardNames[static_cast<int>(subType)]);
        break;
    }
    return name;
}

// Gives -1 as long as the stack has not been built, which IsTypeIdxValid rejects like any other
// bad index.
int CSePa_MaskControls::CurrentTypeIdx() const
{
    return m_pTypeControlStack ? m_pTypeControlStack->CurrentTypeIdx() : -1;
}

QPushButton* CSePa_MaskControls::TypeButton(int iTypeIdx) const
{
    return IsTypeIdxValid(iTypeIdx) ? m_apTypeButtons[iTypeIdx] : nullptr;
}

// ---- type and sub-type choice ---------------------------------------------------------------------------

void CSePa_MaskControls::showEvent(QShowEvent* event)
{
    // Runs on each show event, so showing the panel again returns it to the initial type and the
    // first entry of its list.
    InitTypeSelector();
    QScrollArea::showEvent(event);
}

void CSePa_MaskControls::InitTypeSelector()
{
    // The index is still invalid when no type is enabled; the panel then shows without selecting a
    // mask.
    if (!IsTypeIdxValid(m_iInitialTypeIdx))
        return;
    m_apTypeButtons[m_iInitialTypeIdx]->setChecked(true);
    OnTypeSelected(m_iInitialTypeIdx, true);
}

// Switches page, list and controls to a type. Pressing the button of the current type does
// nothing, but InitTypeSelector passes bForce because the list must be filled even if the stack
// already stands on that page.
void CSePa_MaskControls::OnTypeSelected(int iTypeIdx, bool bForce)
{
    if (!IsTypeIdxValid(iTypeIdx))
        return;
    if (!bForce && iTypeIdx == m_pTypeControlStack->CurrentTypeIdx())
        return;
    // The stack holds the current type index, and InitSubTypeSelector reads it from there, so the
    // page has to change before the list is rebuilt.
    m_pTypeControlStack->SetCurrentIndex(iTypeIdx);
    InitSubTypeSelector();
    InitTypeControls();
    emit SigUpdate(0);
}

void CSePa_MaskControls::InitSubTypeSelector()
{
    // Without the blocker, clearing, adding the first item and setting the index could each report
    // a selection halfway through the refill. The one call at the end announces the finished list
    // instead.
    const QSignalBlocker blocker(m_pSubTypeSelector);
    m_pSubTypeSelector->clear();
    const int typeIdx = m_pTypeControlStack->CurrentTypeIdx();
    if (!IsTypeIdxValid(typeIdx))
        return;
    const CSePa_MaskDescription::EType type = s_pType[typeIdx];
    const int maxSubTypes = CSePa_MaskDescription::sMaxSubTypes(type);
    m_pSubTypeSelector->setMaxVisibleItems(maxSubTypes);
    for (int i = 0; i < maxSubTypes; ++i)
    {
        const int s = MapToSubTypeIdx(typeIdx, static_cast<unsigned int>(i));
        // Disabled sub-types are left out, so a row number says nothing about the sub-type behind
        // it.
        if (s < 0 || !CSePa_MaskDescription::sIsEnabled(type, static_cast<unsigned int>(s)))
            continue;
        // The sub-type index travels as item data, and OnSubTypeSelected and Update read it back
        // from there. With all standard masks enabled, row 3 carries 5.
        m_pSubTypeSelector->addItem(QIcon(), SubTypeName(typeIdx, static_cast<unsigned int>(s)),
                                    QVariant(static_cast<uint>(s)));
    }
    if (m_pSubTypeSelector->count() > 0)
    {
        m_pSubTypeSelector->setCurrentIndex(0);
        // Called by hand because the combo box is still blocked. A type without enabled sub-types
        // skips this, and the earlier selection stays announced.
        OnSubTypeSelected(0);
    }
}

void CSePa_MaskControls::OnSubTypeSelected(int iCBIdx)
{
    const int typeIdx = m_pTypeControlStack->CurrentTypeIdx();
    // A combo box reports index -1 when it has no current item, so that case has to be dropped
    // here.
    if (!IsTypeIdxValid(typeIdx) || iCBIdx < 0 || iCBIdx >= m_pSubTypeSelector->count())
        return;
    const unsigned int s = m_pSubTypeSelector->itemData(iCBIdx).toUInt();
    const CSePa_MaskDescription mask(s_pType[typeIdx], s);
    std::printf("SelectivePainterGroup::OnSubTypeSelected() -> Type: %d   Index: %d\n",
                static_cast<int>(s_pType[typeIdx]), mask.SubTypeIdx());
    std::fflush(stdout);
    // The selection goes out before the request to stop painting. Both are sent for each accepted
    // choice, including the automatic one after a refill.
    emit SigSelected(mask);
    emit SigStopPainting();
}

// ---- value changes and edit actions ---------------------------------------------------------------------

SSePa_MaskParam* CSePa_MaskControls::SelectedMaskParam() const
{
    // A missing painter window or container gives null, so callers need just one check before they
    // touch the settings.
    if (!m_pSelectivePainter || !m_pSelectivePainter->m_pMaskContainer)
        return nullptr;
    return m_pSelectivePainter->m_pMaskContainer->GetSelectedMaskParam();
}

// Recalculates the result with a default-constructed brush, since the slots that call this have no
// stroke to pass. Without a painter it does nothing.
void CSePa_MaskControls::Recalculate()
{
    if (m_pSelectivePainter && m_pSelectivePainter->m_pPainter)
        m_pSelectivePainter->m_pPainter->CalcResult(SSePa_Brush());
}

void CSePa_MaskControls::OnActivate()
{
    SSePa_MaskParam* param = SelectedMaskParam();
    if (!param)
        return;
    // A checkable button has already toggled when clicked arrives, so isChecked gives the new
    // state. Setting the button from code does not emit clicked and therefore does not get here.
    param->bActive = m_pActivateButton->isChecked();
    Recalculate();
    // The edit slots send 1 where the result may have changed and 0 where it did not. It follows
    // the recalculation, so that receivers find the new result.
    emit SigUpdate(1);
}

void CSePa_MaskControls::OnIntensity()
{
    SSePa_MaskParam* param = SelectedMaskParam();
    if (!param)
        return;
    // Written straight into the container's settings; each value the slider reports triggers a
    // full recalculation.
    param->fIntensityRel = m_pIntensitySlider->GetValueFloat();
    Recalculate();
    emit SigUpdate(1);
}

// Removes the selected mask together with its settings, whereas OnClear empties only the mask and
// can be undone. The question appears only if safety questions are switched on; otherwise the
// removal proceeds at once and leaves a log line.
void CSePa_MaskControls::OnRemove()
{
    SePa_LogLine("CSePa_MaskControls::OnRemove()");
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    if (!masks || !masks->IsMaskSelected())
        return;
    if (MaskControlsSafetyQuestionsOn())
    {
        HDRMessageBox box(this, QMessageBox::Question, tr("Maske Löschen"),
                          tr("Soll die Maske inklusive aller Einstellungen gelöscht werden?"), tr("Ja"), tr("Nein"));
        CDialogAnswerer::ExecMessageBox(&box);
        // Anything but Yes leaves mask, settings and undo as they were, and no SigUpdate is sent.
        if (!box.YesClicked())
            return;
    }
    else
    {
        SePa_LogLine("CSePa_MaskControls::OnRemove() -> Security query suppressed.");
    }
    // The stored undo step is dropped and, unlike in OnClear, no new one is taken.
    masks->ClearUndo();
    if (SSePa_MaskParam* param = masks->GetSelectedMaskParam())
        param->Reset();
    masks->ClearSelectedMask();
    Recalculate();
    emit SigUpdate(1);
}

// Recalculates only if the container reports that the undo step was copied back. Otherwise the
// update goes out with 0.
void CSePa_MaskControls::OnUndo()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    const bool done = masks && masks->CopyUndoToSelectedMask();
    if (done)
        Recalculate();
    emit SigUpdate(done ? 1 : 0);
}

void CSePa_MaskControls::OnInvert()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    if (masks)
    {
        // The copy for undo has to be taken first, as the inversion changes the mask itself.
        masks->CopySelectedMaskToUndo();
        masks->InvertSelectedMask();
        Recalculate();
    }
    emit SigUpdate(1);
}

void CSePa_MaskControls::OnClear()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    if (masks)
    {
        // Same order as in OnInvert: after clearing, there would be nothing left to keep for undo.
        // The mask's settings, such as active state and intensity, are not touched here.
        masks->CopySelectedMaskToUndo();
        masks->ClearSelectedMask();
        Recalculate();
    }
    emit SigUpdate(1);
}

void CSePa_MaskControls::OnCopy()
{
    // Copying leaves the mask unchanged, so there is no recalculation and the update carries 0.
    if (m_pSelectivePainter && m_pSelectivePainter->m_pMaskContainer)
        m_pSelectivePainter->m_pMaskContainer->CopySelectedMaskToClipboard();
    emit SigUpdate(0);
}

void CSePa_MaskControls::OnPaste()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    bool done = false;
    if (masks)
    {
        // The current content must be kept before the clipboard overwrites it. The result of the
        // paste then decides both the recalculation and the flag.
        masks->CopySelectedMaskToUndo();
        done = masks->CopyClipboardToSelectedMask();
    }
    if (done)
        Recalculate();
    emit SigUpdate(done ? 1 : 0);
}

void CSePa_MaskControls::OnSave()
{
    if (m_pSelectivePainter && m_pSelectivePainter->m_pMaskContainer)
        m_pSelectivePainter->m_pMaskContainer->SaveSelectedMask();
    emit SigUpdate(0);
}

void CSePa_MaskControls::OnLoad()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    bool done = false;
    if (masks)
    {
        // Kept before the load replaces the mask, as in OnPaste; a load that reports no success
        // causes no recalculation.
        masks->CopySelectedMaskToUndo();
        done = masks->LoadToSelectedMask();
    }
    if (done)
        Recalculate();
    emit SigUpdate(done ? 1 : 0);
}

// ---- refresh --------------------------------------------------------------------------------------------

void CSePa_MaskControls::Update()
{
    SePa_TraceUpdate("mask", -1);
    const CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    const int typeIdx = m_pTypeControlStack->CurrentTypeIdx();
    if (masks && IsTypeIdxValid(typeIdx))
    {
        // Goes by the listed rows and takes the sub-type from the item data, since the rows are
        // reordered and may have gaps.
        for (int row = 0; row < m_pSubTypeSelector->count(); ++row)
        {
            const CSePa_MaskDescription mask(s_pType[typeIdx], m_pSubTypeSelector->itemData(row).toUInt());
            if (!mask.IsValid())
                continue;
            const SSePa_MaskParam* param = masks->GetParam(mask);
            // A mask without settings in the container counts as inactive and gets the transparent
            // marker.
            m_pSubTypeSelector->setItemIcon(row, param && param->bActive ? m_ActiveMarker : m_EmptyMarker);
        }
    }
    UpdateControls();
    CSePa_ControlBase<QScrollArea>::Update();
}

void CSePa_MaskControls::UpdateControls()
{
    CSePa_MaskContainer* masks = m_pSelectivePainter ? m_pSelectivePainter->m_pMaskContainer : nullptr;
    if (!masks)
        return;
    const CSePa_MaskDescription selected = masks->GetSelectedMask();
    const SSePa_MaskParam* selectedParam = masks->GetSelectedMaskParam();
    // Without a selected mask the controls keep their last state, as nothing below is reached.
    if (!selectedParam)
        return;
    // Works on a copy, so the values stay the same from the first widget to the last.
    const SSePa_MaskParam param = *selectedParam;
    const bool active = param.bActive;
    const CSePa_MaskBuffer* buffer = masks->AccessSelectedMask();
    // Filled requires an active mask. A painted mask that has been switched off counts as not
    // filled, so clear, copy and save are greyed out until it is activated again.
    const bool filled = active && buffer && buffer->IsOccupied();

    m_pActivateButton->SetChecked(active, true);
    m_pActivateButton->setIcon(
        QIcon::fromTheme(active ? QStringLiteral("SP_MaskActive") : QStringLiteral("SP_MaskInActive"), QIcon()));
    // Set silently like the zoom slider; a reported change would run OnIntensity and with it a
    // recalculation and another update request.
    m_pIntensitySlider->SetValueFloat(param.fIntensityRel, true);
    m_pTypeControlStack->ShowCurrentIndex(active);

    // The activate button stays enabled because it is the way to switch an inactive mask back on.
    m_pActivateButton->setEnabled(true);
    m_pIntensitySlider->SetEnabled(active);
    m_pRemoveButton->setEnabled(active);
    m_pUndoButton->setEnabled(active && masks->IsUndoAvailable());
    m_pInvertButton->setEnabled(active);
    m_pClearButton->setEnabled(filled);
    m_pCopyButton->setEnabled(filled);
    // Paste depends on the clipboard alone and load on nothing, so both are also offered for an
    // inactive or empty mask.
    m_pPasteButton->setEnabled(masks->IsClipboardAvailable());
    m_pSaveButton->setEnabled(filled);
    m_pLoadButton->setEnabled(true);

    const int typeIdx = m_pTypeControlStack->CurrentTypeIdx();
    if (!IsTypeIdxValid(typeIdx))
        return;
    // Only composite and texture masks have settings to refresh; the standard page is empty and
    // needs no branch.
    if (s_pType[typeIdx] == CSePa_MaskDescription::eCOMPOSITE)
        UpdateCompositeControls(selected, param);
    else if (s_pType[typeIdx] == CSePa_MaskDescription::eTEXTURE)
        UpdateTextureControls(selected, param);
}
