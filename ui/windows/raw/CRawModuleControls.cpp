/*
 * Builds the RAW window's scrolling control panel from description tables and carries values both
 * ways between its controls and the record that Record() returns. User input goes from a control's
 * signal to OnControlUpdated, through SetValue into the record, and SigUpdate reports the change.
 * Update takes the opposite path and then derives the state of the groups from the filled
 * controls. Groups must exist before controls are placed in them, and g_pRawModule with its value
 * container must be set before construction. Groups, spacers and default buttons lie in parallel
 * arrays with a common index.
 */
#include "windows/raw/CRawModuleControls.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <cstdio>

#include "exposure/CRawModuleValueContainer.h"
#include "services/CDialogAnswerer.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/GUISlider.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/support/Helper.h"
#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleImage.h"
#include "windows/raw/CRawModuleWidgets.h"

namespace
{
// A widget rather than a layout spacer, so that the space can be hidden and shown like a control.
QWidget* Gap(int w, int h)
{
    auto* g = new QWidget();
    g->setFixedSize(w, h);
    return g;
}

QPushButton* FlatButton(QWidget* parent, int size, const char* icon, const QString& toolTip)
{
    auto* b = new QPushButton(parent);
    b->setFixedSize(size, size);
    b->setFlat(true);
    b->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    b->setToolTip(RawModuleControls::ToolTip(toolTip));
    return b;
}
} // namespace

CRawModuleControls::CRawModuleControls(QWidget* parent) : QScrollArea(parent)
{
    setFixedWidth(380);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    auto* inner = new QWidget(this);
    m_pLayout = new QVBoxLayout(inner);
    m_pLayout->setSpacing(0);
    // Keeps the inner widget at the layout's size hint, so it grows and shrinks as groups open,
    // close or hide. The scroll area does not resize its widget by default, so without this the
    // panel would keep an outdated height.
    m_pLayout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(inner);
    // The order matters: groups come before whatever is placed in them, the default buttons follow
    // the other controls, and Init works on the finished groups.
    SetUpDefaultData();
    CreateGroups();
    CreateCustomControls();
    CreateSlider();
    CreateCheckBoxes();
    CreateColorPicker();
    CreateGroupDefaultButtons();
    Init();
}

// Gives the window's own record, not a copy, so writes through it take effect at once. It is null
// while there is no RAW window; callers test for that.
SRawModuleData* CRawModuleControls::Record() const
{
    return g_pRawModule ? &g_pRawModule->m_sData : nullptr;
}

void CRawModuleControls::SetUpDefaultData()
{
    m_sDefaultData = RawModuleDefaultData(*g_pRawModule->m_pValueContainer);
}

// Unused numbers are skipped, so a group's number and its array index can differ: if only number 3
// were unused, group 4 would sit at index 3. Box and spacer are appended together because
// EnableGroup walks both arrays with one index.
void CRawModuleControls::CreateGroups()
{
    for (int group = 0; group <= 9; ++group)
    {
        if (!CRawModuleValueContainer::sIsGroupInUse(group))
            continue;
        CRawModuleGroup* box = CRawModuleGroup::Create(group);
        connect(box, &HDRCollapsible::collapse, this, &CRawModuleControls::OnCollapseGroup);
        QWidget* gap = Gap(0, group == 0 ? 0 : group == 9 ? 16 : 6);
        m_pLayout->addWidget(gap);
        m_pLayout->addWidget(box);
        m_aGroups.append(box);
        m_aGroupSpacers.append(gap);
    }
}

CRawModuleGroup* CRawModuleControls::Group(int group) const
{
    const int i = GetGroupIdx(group);
    return i < 0 ? nullptr : m_aGroups[i];
}

QPushButton* CRawModuleControls::GroupDefaultButton(int group) const
{
    const int i = GetGroupIdx(group);
    return i < 0 || i >= m_aGroupDefaultButtons.size() ? nullptr : m_aGroupDefaultButtons[i];
}

QWidget* CRawModuleControls::GroupSpacer(int group) const
{
    const int i = GetGroupIdx(group);
    return i < 0 ? nullptr : m_aGroupSpacers[i];
}

// Does nothing when the group is not in use. CreateSlider and CreateCheckBoxes therefore test
// Group first and hide the control instead, which would otherwise lie unplaced on the panel.
void CRawModuleControls::PlaceControl(QWidget* control, int group, int spacing)
{
    CRawModuleGroup* box = Group(group);
    if (!box)
        return;
    if (spacing > 0)
        box->AddWidget(Gap(0, GUI::AdjustHeight(spacing)), true, true);
    box->AddWidget(control, true, true);
}

// If group 7 is not in use, the grid button and size slider stay null, which is why Update and
// OnGridSize test them.
void CRawModuleControls::CreateCustomControls()
{
    CRawModuleGroup* box = Group(7);
    if (!box)
        return;
    box->AddWidget(Gap(0, GUI::AdjustHeight(10)), true, true);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    box->InsertLayout(row, true);
    m_pGridButton = FlatButton(box, 30, "RAWadjust_grid", tr("tooltip Raw Adjust Window Grid"));
    m_pGridButton->setCheckable(true);
    connect(m_pGridButton, &QPushButton::toggled, this, &CRawModuleControls::OnGridEnable);
    row->addWidget(m_pGridButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    QWidget* gap = Gap(20, 0);
    row->addWidget(gap, 0, Qt::AlignLeft);
    m_pGridSizeSlider = new GUI::CSlider(box, tr("Größe"), tr("-"), tr("+"));
    m_pGridSizeSlider->SetStyleSheet(QStringLiteral("stop:0 #3f3f3f, stop:1 #dfdfdf"));
    m_pGridSizeSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_pGridSizeSlider->SetResetValueFloat(0.5f);
    // Init has not run yet, so this is the class's initial 0.5. The signal is connected only
    // below, so setting the start value cannot reach OnGridSize.
    m_pGridSizeSlider->SetValueFloat(m_fGridSize, true);
    m_pGridSizeSlider->SetSmoothUpdate(true);
    m_pGridSizeSlider->setToolTip(RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Grid Size")));
    connect(m_pGridSizeSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleControls::OnGridSize);
    row->addWidget(m_pGridSizeSlider);
    box->AddWidgetToHideList(m_pGridButton);
    box->AddWidgetToHideList(gap);
    box->AddWidgetToHideList(m_pGridSizeSlider);
    box->AddWidget(Gap(0, GUI::AdjustHeight(15)), true, true);
}

// A slider whose group is missing is hidden but still kept in m_aSliders, so Update and
// OnControlUpdated go on exchanging its value with the record.
void CRawModuleControls::CreateSlider()
{
    const CRawModuleSliderDescContainer& table = g_pRawModule->m_pValueContainer->m_sSliders;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const SRawModuleSliderDesc& d = table.Get(i);
        if (!CRawModuleValueContainer::sIsValueInUse(d.eValue))
            continue;
        CRawModuleSlider* s = CRawModuleSlider::Create(this, d);
        connect(s, &GUI::CSlider::SigControlFinished, this, &CRawModuleControls::OnControlUpdated);
        m_aSliders.append(s);
        if (Group(d.iGroup))
            PlaceControl(s, d.iGroup, d.iSpacing);
        else
            s->hide();
    }
}

void CRawModuleControls::CreateCheckBoxes()
{
    const CRawModuleCheckBoxDescContainer& table = g_pRawModule->m_pValueContainer->m_sCheckBoxes;
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const SRawModuleCheckBoxDesc& d = table.Get(i);
        if (!CRawModuleValueContainer::sIsValueInUse(d.eValue))
            continue;
        CRawModuleCheckBox* c = CRawModuleCheckBox::Create(this, d);
        connect(c, &GUI::CCheckBox::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
        m_aCheckBoxes.append(c);
        if (Group(d.iGroup))
            PlaceControl(c, d.iGroup, d.iSpacing);
        else
            c->hide();
    }
}

// Builds the colour row in group 0. The label's stretch of 1 takes the spare width and pushes the
// rest to the right. Without that group the two buttons stay null, while the spin boxes are still
// made, hidden, and take part in the exchange with the record.
void CRawModuleControls::CreateColorPicker()
{
    const CRawModuleSpinBoxDescContainer& table = g_pRawModule->m_pValueContainer->m_sSpinBoxes;
    CRawModuleGroup* box = Group(0);
    QHBoxLayout* row = nullptr;
    if (box)
    {
        box->AddWidget(Gap(0, GUI::AdjustHeight(15)), true, true);
        row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        box->InsertLayout(row, true);
        auto* label = new QLabel(tr("Farbe"), box);
        row->addWidget(label, 1, Qt::AlignLeft);
        box->AddWidgetToHideList(label);
        m_pPipetteButton =
            FlatButton(box, 22, "Pipette", tr("tooltip Raw Adjust Window Weißabgleich Farbe Pipette"));
        m_pPipetteButton->setCheckable(true);
        m_pPipetteButton->setChecked(false);
        connect(m_pPipetteButton, &QPushButton::toggled, this, &CRawModuleControls::OnPipette);
        row->addWidget(m_pPipetteButton, 0, Qt::AlignRight);
        box->AddWidgetToHideList(m_pPipetteButton);
        QWidget* g1 = Gap(22, 0);
        row->addWidget(g1, 0, Qt::AlignRight);
        box->AddWidgetToHideList(g1);
        m_pResetColorButton =
            FlatButton(box, 22, "Reset", tr("tooltip Raw Adjust Window Weißabgleich Farbe Zurücksetzen"));
        connect(m_pResetColorButton, &QPushButton::clicked, this, &CRawModuleControls::OnResetColor);
        row->addWidget(m_pResetColorButton, 0, Qt::AlignRight);
        box->AddWidgetToHideList(m_pResetColorButton);
        QWidget* g2 = Gap(10, 0);
        row->addWidget(g2, 0, Qt::AlignRight);
        box->AddWidgetToHideList(g2);
        setTabOrder(m_pResetColorButton, m_pPipetteButton);
    }
    for (int i = 0; i < table.GetNum(); ++i)
    {
        const SRawModuleSpinBoxDesc& d = table.Get(i);
        CRawModuleSpinBox* b = CRawModuleSpinBox::Create(box ? static_cast<QWidget*>(box) : this, d);
        connect(b, &GUI::CSpinBoxExt::SigValueChanged, this, &CRawModuleControls::OnControlUpdated);
        m_aSpinBoxes.append(b);
        CRawModuleGroup* own = Group(d.iGroup);
        if (own && own == box && row)
        {
            row->addWidget(b, 0, Qt::AlignRight);
            box->AddWidgetToHideList(b);
        }
        else
        {
            b->hide();
        }
    }
}

void CRawModuleControls::CreateGroupDefaultButtons()
{
    for (CRawModuleGroup* box : m_aGroups)
    {
        box->AddWidget(Gap(0, GUI::AdjustHeight(20)), true, true);
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 0, 0, 0);
        box->InsertLayout(row, true);
        // Turns a plain click into a call with the group's number: map() without arguments looks
        // up the sending button and emits mappedInt with the number stored by setMapping. The
        // empty qOverload picks that overload.
        auto* mapper = new QSignalMapper(box);
        connect(mapper, &QSignalMapper::mappedInt, this, &CRawModuleControls::OnGroupDefaults);
        QPushButton* b = FlatButton(box, 30, "RAWToDefault", tr("tooltip Raw Adjust Window Group Defaults"));
        row->addWidget(b, 0, Qt::AlignLeft);
        box->AddWidgetToHideList(b);
        mapper->setMapping(b, box->m_iGroup);
        connect(b, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
        m_aGroupDefaultButtons.append(b);
    }
}

// Leaves the record alone. The raised m_bGroupSelectionChanged makes the next visible Update lay
// out the groups again, and a selection of -1 shows all of them.
void CRawModuleControls::Init()
{
    RawModuleControls::NoteInit("controls");
    m_bOpenModifiedGroups = false;
    m_bGroupSelectionChanged = true;
    m_iSelectedGroup = -1;
    m_bGridEnabled = false;
    m_fGridSize = 0.5f;
    for (CRawModuleGroup* g : m_aGroups)
        g->Collapse(false);
}

// Carries the record into the controls. While the panel is hidden or show is false it does
// nothing, so a pending group selection or request to open modified groups waits for the next call
// that gets through.
void CRawModuleControls::Update(bool show)
{
    if (!isVisible() || !show)
        return;
    const SRawModuleData* record = Record();
    if (!record)
        return;
    for (CRawModuleSlider* s : m_aSliders)
        s->SetValueFloat(record->GetValue(s->m_sValueDesc.eValue), true);
    bool colourChanged = false;
    for (CRawModuleSpinBox* b : m_aSpinBoxes)
    {
        // The record holds a relative value, the spin box a whole number: with a range of 0 to
        // 200, a stored 0.5 is shown as 100.
        b->SetValue(Helper::MathLerp<int>(b->m_sValueDesc.iMin, b->m_sValueDesc.iMax,
                                          record->GetValue(b->m_sValueDesc.eValue)),
                    true);
        colourChanged = colourChanged || !b->HasResetValue();
    }
    if (m_pResetColorButton)
        m_pResetColorButton->setEnabled(colourChanged);
    for (CRawModuleCheckBox* c : m_aCheckBoxes)
        c->SetValue(record->GetValue(c->m_sValueDesc.eValue), true);
    if (m_pGridButton)
    {
        // Without the blocker setChecked would emit toggled, and OnGridEnable would send SigUpdate
        // from inside a refresh.
        const QSignalBlocker block(m_pGridButton);
        m_pGridButton->setChecked(m_bGridEnabled);
    }
    if (m_pGridSizeSlider)
    {
        m_pGridSizeSlider->SetEnabled(m_bGridEnabled);
        m_pGridSizeSlider->SetValueFloat(m_fGridSize, true);
    }
    // MarkModifiedGroups asks the controls whether they are neutral, so it must follow the filling
    // above; the two calls after it read the m_bModified flags it sets.
    EnableGroup();
    MarkModifiedGroups();
    OpenModifiedGroups();
    EnableGroupDefaultButtons();
}

// The result says whether the record really changed. OnControlUpdated relies on it to stay silent
// when a control reports the value already stored.
bool CRawModuleControls::SetValue(SRawModuleData::EValueFloat e, float value)
{
    SRawModuleData* record = Record();
    if (!record || Helper::MathIsEqualFlt(record->GetValue(e), value))
        return false;
    record->SetValue(e, value);
    return true;
}

bool CRawModuleControls::SetValue(SRawModuleData::EValueBool b, bool value)
{
    SRawModuleData* record = Record();
    if (!record || record->GetValue(b) == value)
        return false;
    record->SetValue(b, value);
    return true;
}

// Reads all controls again, whichever one sent the signal. SetValue stands before changed in each
// condition: the other way round, || would skip the remaining writes after the first change.
// However many values differ, SigUpdate goes out once.
void CRawModuleControls::OnControlUpdated()
{
    bool changed = false;
    for (CRawModuleSlider* s : m_aSliders)
        changed = SetValue(s->m_sValueDesc.eValue, s->GetValueFloat()) || changed;
    for (CRawModuleSpinBox* b : m_aSpinBoxes)
        changed = SetValue(b->m_sValueDesc.eValue, b->GetValueRel()) || changed;
    for (CRawModuleCheckBox* c : m_aCheckBoxes)
        changed = SetValue(c->m_sValueDesc.eValue, c->GetValue()) || changed;
    if (changed)
        emit SigUpdate(7);
}

// Makes the record's present values the ones that sliders and spin boxes return to, whatever group
// they belong to.
void CRawModuleControls::SetResetValues()
{
    const SRawModuleData* record = Record();
    if (!record)
        return;
    for (CRawModuleSlider* s : m_aSliders)
        s->SetResetValueFloat(record->GetValue(s->m_sValueDesc.eValue));
    for (CRawModuleSpinBox* b : m_aSpinBoxes)
        b->SetResetValue(Helper::MathLerp<int>(b->m_sValueDesc.iMin, b->m_sValueDesc.iMax,
                                               record->GetValue(b->m_sValueDesc.eValue)));
}

// Callers must index the arrays with this result, not with the group number, and handle -1 for a
// group that was not created.
int CRawModuleControls::GetGroupIdx(int group) const
{
    for (int i = 0; i < m_aGroups.size(); ++i)
        if (m_aGroups[i]->m_iGroup == group)
            return i;
    return -1;
}

bool CRawModuleControls::IsGroupModified(int group) const
{
    const int i = GetGroupIdx(group);
    return i >= 0 && m_aGroups[i]->m_bModified;
}

// With one group selected, the grid counts only if that group is 7. With all groups shown, group 7
// must also be open, so folding it takes the grid off the picture without clearing m_bGridEnabled.
bool CRawModuleControls::IsGridEnabled() const
{
    if (m_iSelectedGroup >= 0 && m_iSelectedGroup <= 9)
        return m_iSelectedGroup == 7 && m_bGridEnabled;
    const CRawModuleGroup* box = Group(7);
    return m_bGridEnabled && box && box->IsOpened();
}

// A number outside 0 to 9 stands for all groups and also asks for the modified ones to be opened.
// Both wishes are only flags here; EnableGroup and OpenModifiedGroups act on them in the next
// Update.
void CRawModuleControls::OnGroupSelected(int group)
{
    if (!m_aGroups.isEmpty() && (group < 0 || group > 9))
        m_bOpenModifiedGroups = true;
    m_bGroupSelectionChanged = true;
    m_iSelectedGroup = group;
    emit SigUpdate(4);
}

// Sets one group back to m_sDefaultData, after a question if those are switched on. It goes
// through the description tables rather than the controls, so values of the group that have no
// control are reset as well. The controls show the result with the next Update.
void CRawModuleControls::OnGroupDefaults(int group)
{
    std::printf("CRawModuleControls::OnGroupDefaults: %d\n", group);
    std::fflush(stdout);
    if (group < 0 || group > 9)
        return;
    if (RawModuleSafetyQuestionsOn())
    {
        HDRMessageBox box(
            this, QMessageBox::Question, tr("Bereich zurücksetzen"),
            tr("Sollen die Einstellungen von diesem Bereich auf Standardwerte zurückgesetzt werden?"),
            tr("Ja"), tr("Nein"));
        CDialogAnswerer::ExecMessageBox(&box);
        if (!box.YesClicked())
            return;
    }
    else
    {
        std::printf("CRawModuleControls::OnGroupDefaults() -> Security query suppressed.\n");
        std::fflush(stdout);
    }
    SRawModuleData* record = Record();
    if (!record)
        return;
    const CRawModuleValueContainer& tables = *g_pRawModule->m_pValueContainer;
    for (int i = 0; i < tables.m_sSliders.GetNum(); ++i)
        if (tables.m_sSliders.Get(i).iGroup == group)
            record->SetValue(tables.m_sSliders.Get(i).eValue,
                             m_sDefaultData.GetValue(tables.m_sSliders.Get(i).eValue));
    for (int i = 0; i < tables.m_sSpinBoxes.GetNum(); ++i)
        if (tables.m_sSpinBoxes.Get(i).iGroup == group)
            record->SetValue(tables.m_sSpinBoxes.Get(i).eValue,
                             m_sDefaultData.GetValue(tables.m_sSpinBoxes.Get(i).eValue));
    for (int i = 0; i < tables.m_sCheckBoxes.GetNum(); ++i)
        if (tables.m_sCheckBoxes.Get(i).iGroup == group)
            record->SetValue(tables.m_sCheckBoxes.Get(i).eValue,
                             m_sDefaultData.GetValue(tables.m_sCheckBoxes.Get(i).eValue));
    SetResetValues();
    emit SigUpdate(7);
}

// Compares the grid that is wanted with the one the preview last drew and asks for an update only
// if they differ, so folding a group that does not affect the grid causes no redraw.
void CRawModuleControls::OnCollapseGroup()
{
    const bool drawn = g_pRawModule && g_pRawModule->m_pImage && g_pRawModule->m_pImage->GridDrawn();
    if (IsGridEnabled() != drawn)
    {
        std::printf("CRawModuleControls::OnCollapseGroup -> Redraw grid.\n");
        std::fflush(stdout);
        emit SigUpdate(0);
    }
}

void CRawModuleControls::OnGridEnable(bool on)
{
    m_bGridEnabled = on;
    emit SigUpdate(4);
}

void CRawModuleControls::OnGridSize()
{
    if (m_pGridSizeSlider)
        m_fGridSize = m_pGridSizeSlider->GetValueFloat();
    emit SigUpdate(4);
}

// After a click the button already has the new state. For a call from elsewhere it is brought in
// line with signals blocked, since toggled would run this slot again and send SigPipette twice.
void CRawModuleControls::OnPipette(bool on)
{
    if (m_pPipetteButton && m_pPipetteButton->isChecked() != on)
    {
        const QSignalBlocker block(m_pPipetteButton);
        m_pPipetteButton->setChecked(on);
    }
    emit SigPipette(on);
}

// Takes the first three spin box entries as red, green and blue, so their order in the table is
// binding. MathPos undoes MathLerp: with a range of 0 to 200, a component of 50 is stored as 0.25.
// The spin boxes follow with the next Update.
void CRawModuleControls::OnSetColor(QColor colour)
{
    const CRawModuleSpinBoxDescContainer& table = g_pRawModule->m_pValueContainer->m_sSpinBoxes;
    const int components[3] = {colour.red(), colour.green(), colour.blue()};
    for (int i = 0; i < 3 && i < table.GetNum(); ++i)
    {
        const SRawModuleSpinBoxDesc& d = table.Get(i);
        SetValue(d.eValue, Helper::MathPos(d.iMin, d.iMax, components[i]));
    }
    emit SigUpdate(7);
}

void CRawModuleControls::OnResetColor()
{
    for (CRawModuleSpinBox* b : m_aSpinBoxes)
        b->Reset(true);
    OnControlUpdated();
}

// Acts only after a change of selection, so ordinary refreshes leave visibility alone. A chosen
// group stands alone, without spacers and with folding switched off. A selected number whose group
// was not created gives null and so shows all groups.
void CRawModuleControls::EnableGroup()
{
    if (!m_bGroupSelectionChanged)
        return;
    m_bGroupSelectionChanged = false;
    CRawModuleGroup* chosen = Group(m_iSelectedGroup);
    for (int i = 0; i < m_aGroups.size(); ++i)
    {
        if (chosen)
        {
            m_aGroupSpacers[i]->hide();
            m_aGroups[i]->setVisible(m_aGroups[i] == chosen);
            if (m_aGroups[i] == chosen)
                chosen->EnableCollapse(false);
        }
        else
        {
            m_aGroupSpacers[i]->show();
            m_aGroups[i]->show();
            m_aGroups[i]->EnableCollapse(true);
        }
    }
}

void CRawModuleControls::MarkModifiedGroups()
{
    // Each marker is set once to its new state: clearing them all first would switch the arrow of
    // every modified group off and on again, and repaint it, at each refresh.
    QVarLengthArray<int, 16> modified;
    auto note = [&modified](int group)
    {
        if (!modified.contains(group))
            modified.append(group);
    };
    for (CRawModuleSlider* s : m_aSliders)
        if (!s->HasNeutralValue())
            note(s->m_sValueDesc.iGroup);
    for (CRawModuleSpinBox* b : m_aSpinBoxes)
        if (!b->HasNeutralValue())
            note(b->m_sValueDesc.iGroup);
    for (CRawModuleCheckBox* c : m_aCheckBoxes)
        if (!c->HasNeutralValue())
            note(c->m_sValueDesc.iGroup);
    for (CRawModuleGroup* g : m_aGroups)
        g->SetModified(modified.contains(g->m_iGroup));
}

// Acts once per request, so later refreshes do not undo what the user has folded or opened since.
// It reads m_bModified, so MarkModifiedGroups must have run before.
void CRawModuleControls::OpenModifiedGroups()
{
    if (!m_bOpenModifiedGroups)
        return;
    m_bOpenModifiedGroups = false;
    for (CRawModuleGroup* g : m_aGroups)
        g->Collapse(g->m_bModified);
}

void CRawModuleControls::EnableGroupDefaultButtons()
{
    if (m_aGroupDefaultButtons.size() != m_aGroups.size() || m_aGroups.isEmpty())
        return;
    for (int i = 0; i < m_aGroups.size(); ++i)
    {
        // Disabling the widget that has the keyboard focus makes Qt move the focus to the next one
        // in the tab order; giving it up first prevents that jump.
        m_aGroupDefaultButtons[i]->clearFocus();
        m_aGroupDefaultButtons[i]->setEnabled(m_aGroups[i]->m_bModified);
    }
}
