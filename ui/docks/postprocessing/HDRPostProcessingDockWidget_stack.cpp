// The post-processing dock and the bound effect stack: binding, the value flow between the stack and
// the parameter pages, the reset of one operator, activation by check box and stack buttons, the
// headers, and the geometry and texture tool buttons.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <cmath>
#include <cstdio>

#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/postprocessing/_QListWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRSlider.h"
#include "preview/HDRPositionPicker.h"

using namespace PostProcessingDockParts;

namespace
{
// Parameter kinds of an operator record.
enum EKind
{
    // The numbers are compared directly with SParameter::eType and index the counter arrays of
    // seven entries further down. A new kind needs larger counters and wider range checks there.
    eSlider = 0,
    ePosition = 1,
    eCurve = 2,
    eColour = 3,
    eLine = 4,
    eBlend = 5,
    eGeometry = 6
};

// The k-th parameter of a kind in an operator's list (counted per kind); null when it has none.
SParameter* NthOfKind(SOperator& op, int kind, int k)
{
    // k goes down only on a parameter of the wanted kind, because the && stops before the
    // decrement otherwise. For slider, curve, slider and k = 1, the first slider lowers k to 0,
    // the curve is passed over and the second slider is returned. The pointer refers into the
    // operator's own list and is valid only until that list changes.
    for (SParameter& p : op.vParameters)
        if (p.eType == kind && k-- == 0)
            return &p;
    return nullptr;
}

// Values a picker kind compares for "changed".
int ComparedValues(int kind)
{
    // The counts follow the layout LoadPicker() reads: one point is 2 values, a line of two points
    // 4, a curve of six points 12, and 128 geometry points 256.
    switch (kind)
    {
    case ePosition:
        return 2;
    case eLine:
        return 4;
    case eCurve:
        return 12;
    // Five values are compared, although LoadPicker() passes only the last three of them to the
    // picker.
    case eColour:
        return 5;
    default:
        return 256;
    }
}

// Pushes a parameter's stored values into its picker. The array must be long enough for the kind,
// up to 256 floats for geometry. All points are set first and the display is refreshed once at the
// end; an unlisted kind returns without touching the picker.
void LoadPicker(HDRPositionPicker* picker, int kind, const float* v)
{
    switch (kind)
    {
    case ePosition:
        picker->SetPos(v[0], v[1], 0);
        break;
    case eLine:
        picker->SetPos(v[0], v[1], 0);
        picker->SetPos(v[2], v[3], 1);
        break;
    // Point i occupies v[2 * i] and v[2 * i + 1], so the last point, 5, reads v[10] and v[11].
    case eCurve:
        for (unsigned i = 0; i < 6; ++i)
            picker->SetPos(v[2 * i], v[2 * i + 1], i);
        break;
    case eColour:
        picker->SetColor(v[2], v[3], v[4]);
        break;
    case eGeometry:
        for (unsigned i = 0; i < 128; ++i)
            picker->SetPos(v[2 * i], v[2 * i + 1], i);
        break;
    default:
        return;
    }
    picker->UpdateDisplay();
    if (kind == eCurve)
        picker->RefreshComboBox();
}

// The picker group of a kind in a parameter set; null for sliders and blends.
const QVarLengthArray<HDRPositionPicker*, 256>*
PickerGroup(const HDRPostProcessingDockWidget::SParameterSet& set, int kind)
{
    // The result points into the given set and lives no longer than that. Sliders and blends give
    // null because they are held in other lists; callers that loop over fixed picker kinds
    // dereference the result without a test.
    switch (kind)
    {
    case ePosition:
        return &set.m_aPositionPickers;
    case eLine:
        return &set.m_aLinePickers;
    case eCurve:
        return &set.m_aSplinePickers;
    case eColour:
        return &set.m_aColorPickers;
    case eGeometry:
        return &set.m_aGeometryPickers;
    default:
        return nullptr;
    }
}

void ShowBlend(GUI::CComboBox* box, QDoubleSpinBox* opacity, float id, float percent)
{
    {
        // Blocked so that showing a stored value is not taken for a user's change and written
        // back.
        const QSignalBlocker block(box);
        const int wanted = static_cast<int>(id);
        // The index moves along with the search and stops at the match. With ids 3, 7, 9 and a
        // wanted 7 it visits entries 0 and 1. If no id matches, the last entry stays selected, and
        // an empty box is left alone.
        for (int k = 0; k < box->count(); ++k)
        {
            box->setCurrentIndex(k);
            if (box->itemData(k, Qt::UserRole).toInt() == wanted)
                break;
        }
        box->update();
    }
    const QSignalBlocker block(opacity);
    opacity->setValue(percent);
    opacity->update();
}
} // namespace

// ---------------------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------------------

int HDRPostProcessingDockWidget::FindOperatorListItemIdx(unsigned int id) const
{
    for (int i = 0; i < m_aOperatorListItems.size(); ++i)
        if (m_aOperatorListItems[i]->data(Qt::UserRole).toUInt() == id)
            return i;
    // An unknown id also gives 0, which cannot be told apart from a hit on the first entry. Code
    // that must recognise unknown operators uses FindCatalogueIndex(), which returns -1.
    return 0;
}

// Null only for an empty catalogue. An unknown id yields the first item, because the index lookup
// falls back to 0.
QListWidgetItem* HDRPostProcessingDockWidget::FindOperatorListItem(unsigned int id) const
{
    if (m_aOperatorListItems.isEmpty())
        return nullptr;
    return m_aOperatorListItems[FindOperatorListItemIdx(id)];
}

int HDRPostProcessingDockWidget::FindOperatorListItemIdxByRow(unsigned int row) const
{
    const QListWidgetItem* item = m_pChosenFilterListWidget->item(static_cast<int>(row));
    if (!item)
        return -1;
    // The index stored on the row comes first and may be -1 for an operator without a page. The
    // lookup by id is just for rows that lack this role and does not give -1.
    const QVariant index = item->data(kCatalogueIndexRole);
    if (index.isValid())
        return index.toInt();
    return FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt());
}

int HDRPostProcessingDockWidget::FindCatalogueIndex(const SOperator& op) const
{
    // The exact id is tried over the whole catalogue before any name is compared, so a name that
    // differs only in case cannot win over a true match.
    for (int i = 0; i < m_aOperatorListItems.size(); ++i)
        if (m_aOperatorListItems[i]->data(Qt::UserRole).toUInt() == op.uiId)
            return i;
    // The id is the hash of the exact kernel name; the catalogue compares names without case.
    for (int i = 0; i < m_vOperators.size() && i < m_aOperatorListItems.size(); ++i)
        if (m_vOperators[i].sKernel.compare(op.sKernel, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::SetCurrentPostProcessing(CPostProcessing* preset)
{
    // A null preset is ignored and the present binding stays.
    if (!preset)
        return;
    m_sTitle = Tr("Expertenmodus") + QStringLiteral(": ") + preset->GetDisplayName();
    SetHighlighted(false);
    // Set before the rows are built, because adding the last row selects it, and selection loads
    // the values from this pointer.
    m_pCurrentPostProcessing = preset;
    // From here to the optimizer settings, the dock's look values are written into the preset.
    // Binding therefore replaces the preset's own look values with what the panels show.
    preset->SetGreyScaleColor(m_pGreyScaleHueSlider->GetValueF());
    preset->SetGreyScaleSaturation(m_pGreyScaleIntensitySlider->GetValueF());
    preset->SetFilmTyp(m_pFilmTypeComboBox->currentData(Qt::UserRole).toInt());
    preset->SetStructureData(getStructureType(), m_pStructureSmoothSlider->GetValueF(),
                             m_apStructureValueSliders[0]->GetValueF(), m_apStructureValueSliders[1]->GetValueF(),
                             m_apStructureValueSliders[2]->GetValueF(), m_apStructureValueSliders[3]->GetValueF(),
                             m_pStructureShowButton->isChecked(), m_aiStructureColors[0], m_aiStructureColors[1],
                             m_aiStructureColors[2], m_aiStructureColors[3]);
    preset->SetOptimizerSettings(OptimizerSettings());

    // The rows are rebuilt in the order of m_vOperators. Row i must stand for operator i, since
    // loading, write-back, reset and activation all use the row number as the operator index.
    m_pChosenFilterListWidget->clear();
    const int n = preset->m_vOperators.size();
    for (int i = 0; i < n; ++i)
    {
        const SOperator& op = preset->m_vOperators.at(i);
        const int index = FindCatalogueIndex(op);
        if (index >= 0)
        {
            // A temporary copy that carries the catalogue index. addOperator() makes its own copy
            // for the list, so this one may end with the block.
            QListWidgetItem source(*m_aOperatorListItems[index]);
            source.setData(kCatalogueIndexRole, index);
            addOperator(&source, i == n - 1);
        }
        else
        {
            // Unknown to the catalogue: the row keeps the operator's name and has no page.
            QListWidgetItem source(op.sName);
            source.setData(Qt::UserRole, op.uiId);
            // Stored explicitly as -1: with the role absent, the row lookup would fall back to the
            // id search and end up on catalogue entry 0.
            source.setData(kCatalogueIndexRole, -1);
            addOperator(&source, i == n - 1);
        }
    }
    // Runs after all rows exist. The operator takes over the row's text as its name, and inactive
    // operators lose the check mark that addOperator() gives each new row.
    for (int j = 0; j < n && j < m_pChosenFilterListWidget->count(); ++j)
    {
        QListWidgetItem* row = m_pChosenFilterListWidget->item(j);
        SOperator& op = preset->m_vOperators[j];
        op.sName = row->text();
        if (!op.bActive)
        {
            // Blocked so that unchecking a row sends no item-changed signal while the stack is
            // still being bound.
            const QSignalBlocker block(m_pChosenFilterListWidget);
            row->setCheckState(Qt::Unchecked);
        }
    }
    // Pages without widgets yet are bound when they get them.
    m_bPickersBound = true;
    // Covers only the picker kinds named in the loop; colour pickers are not bound to the preset.
    // Each of these kinds has a group, so the result of PickerGroup() needs no null test.
    for (int i = 0; i < m_aParameterSets.size(); ++i)
        for (int kind : {ePosition, eLine, eCurve, eGeometry})
            for (HDRPositionPicker* picker : *PickerGroup(m_aParameterSets.Built(i), kind))
            {
                picker->UpdateExposureSeries();
                picker->SetPostProcessing(preset);
            }
    // Moves from the last row to the first and, just as important, rebuilds m_abActiveStates. The
    // selection made while adding ran before inactive rows were unchecked and so recorded them as
    // active.
    selectOperator(0);
    updateListHeader();
}

// Appends a checked copy of the given item and returns it. The list owns the copy and the caller
// keeps the original. Only the list changes here: the matching entry in m_vOperators is the
// caller's concern.
QListWidgetItem* HDRPostProcessingDockWidget::addOperator(QListWidgetItem* pListWidgetItem, bool bSelect)
{
    if (!pListWidgetItem)
        return nullptr;
    auto* item = new QListWidgetItem(*pListWidgetItem);
    if (!item->data(kCatalogueIndexRole).isValid())
        item->setData(kCatalogueIndexRole, FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt()));
    // Flags and check state are set before the item joins the list, so they raise no item-changed
    // signal.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Checked);
    m_pChosenFilterListWidget->addItem(item);
    if (bSelect)
    {
        // The new row is the last one, hence count - 1.
        selectOperator(m_pChosenFilterListWidget->count() - 1);
        if (m_pExpertModeButton->isChecked())
            m_pParameterStackedWidget->setVisible(m_pChosenFilterListWidget->count() > 0);
    }
    return item;
}

void HDRPostProcessingDockWidget::selectOperator(int row)
{
    // A list reports row -1 when it loses its current item, for example while it is being cleared,
    // and that is ignored. A direct call with a row out of range passes on and still refreshes the
    // active states.
    if (sender() == m_pChosenFilterListWidget && row < 0)
        return;
    const int rows = m_pChosenFilterListWidget->count();
    if (rows == 0)
    {
        if (m_pExpertModeButton->isChecked())
            m_pParameterStackedWidget->hide();
    }
    else if (row >= 0 && row < rows)
    {
        const int idx = FindOperatorListItemIdxByRow(static_cast<unsigned>(row));
        if (idx >= 0 && idx < m_pParameterStackedWidget->count())
        {
            // The page must have its widgets before it is shown, and LoadParameters() below fills
            // those same widgets.
            BuildParameterPage(idx);
            m_pParameterStackedWidget->setCurrentIndex(idx);
            if (m_pExpertModeButton->isChecked())
                m_pParameterStackedWidget->show();
        }
        else
            m_pParameterStackedWidget->hide();
        {
            // Without the blocker, setting the current row could signal the change and lead back
            // into this method.
            const QSignalBlocker block(m_pChosenFilterListWidget);
            m_pChosenFilterListWidget->setCurrentRow(row);
        }
        if (idx >= 0 && idx < m_aParameterSets.size())
            LoadParameters(row, idx);
    }
    // Records the check marks as the baseline that operatorItemChanged() compares with. It is
    // rebuilt on every selection, also for an empty stack, where it ends up empty.
    m_abActiveStates.clear();
    for (int i = 0; i < rows; ++i)
        m_abActiveStates.append(m_pChosenFilterListWidget->item(i)->checkState() == Qt::Checked);
    Resize();
}

// Copies the values of the row's operator into the widgets of page idx. Parameters and widgets are
// matched by their rank within a kind: for slider, curve, slider, the parameters go to slider 0,
// curve 0 and slider 1.
void HDRPostProcessingDockWidget::LoadParameters(int row, int idx)
{
    if (!m_pCurrentPostProcessing || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    const SParameterSet& set = m_aParameterSets[idx];
    // Read through at() and a const reference, so that merely showing values does not detach the
    // shared vector.
    const SOperator& op = m_pCurrentPostProcessing->m_vOperators.at(row);
    int counters[7] = {};
    for (const SParameter& p : op.vParameters)
    {
        // Any other kind would index outside the seven counters.
        if (p.eType < 0 || p.eType > 6)
            continue;
        // The counter advances even if the page has no widget of that rank, which keeps the later
        // parameters of the kind aligned with theirs.
        const int k = counters[p.eType]++;
        if (p.eType == eSlider)
        {
            if (k < set.m_aSliders.size())
                set.m_aSliders[k]->SetResetToValueF(p.pfValues[0]);
        }
        else if (p.eType == eBlend)
        {
            if (k < set.m_aBlendModeComboBoxes.size() && k < set.m_aOpacitySpinBoxes.size())
                ShowBlend(set.m_aBlendModeComboBoxes[k], set.m_aOpacitySpinBoxes[k], p.pfValues[0],
                          p.pfValues[1]);
        }
        else if (const auto* group = PickerGroup(set, p.eType); group && k < group->size())
            LoadPicker((*group)[k], p.eType, p.pfValues);
    }
}

// ---------------------------------------------------------------------------------------------------
// Write-back and reset
// ---------------------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::opactiySpinBoxValueChanged()
{
    // Changes of the opacity box are dropped while the calculating mode is 1. Otherwise the call
    // goes on directly, and sender() in parameterValueChanged() still names the spin box.
    if (MP_UI_GetIsCalculatingMode() == 1)
        return;
    parameterValueChanged();
}

void HDRPostProcessingDockWidget::parameterValueChanged()
{
    // Values set while a page is being built are not user input and must not reach the stack.
    if (m_bBuildingParameterPage || !m_pCurrentPostProcessing || m_pChosenFilterListWidget->count() == 0)
        return;
    const int row = m_pChosenFilterListWidget->currentRow();
    if (row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    const int idx = FindOperatorListItemIdxByRow(static_cast<unsigned>(row));
    if (idx < 0 || idx >= m_aParameterSets.size())
        return;
    const SParameterSet& set = m_aParameterSets[idx];
    const QObject* source = sender();

    // The widget that sent the signal is searched for in the page of the current row. The result
    // is its kind and its rank within that kind, and the test on kind ends every later search once
    // one has matched.
    int kind = -1, rank = -1;
    for (int k = 0; k < set.m_aSliders.size() && kind < 0; ++k)
        if (set.m_aSliders[k] == source)
            kind = eSlider, rank = k;
    for (int candidate : {ePosition, eLine, eCurve, eColour})
        for (int k = 0; k < PickerGroup(set, candidate)->size() && kind < 0; ++k)
            if ((*PickerGroup(set, candidate))[k] == source)
                kind = candidate, rank = k;
    // The combo box and the opacity box at the same index form one blend parameter, so a signal
    // from either gives the same rank.
    for (int k = 0; k < set.m_aBlendModeComboBoxes.size() && kind < 0; ++k)
        if (set.m_aBlendModeComboBoxes[k] == source ||
            (k < set.m_aOpacitySpinBoxes.size() && set.m_aOpacitySpinBoxes[k] == source))
            kind = eBlend, rank = k;
    for (int k = 0; k < set.m_aGeometryPickers.size() && kind < 0; ++k)
        if (set.m_aGeometryPickers[k] == source)
            kind = eGeometry, rank = k;
    // The sender is not on this page, or the method was called without one.
    if (kind < 0)
        return;

    // The operator must carry a parameter of this kind and rank; the walk is the one selection takes.
    // Checked before the stack is written to, so that nothing detaches for a parameter it lacks.
    {
        const SOperator& op = m_pCurrentPostProcessing->m_vOperators.at(row);
        // Counts the parameters of this kind. Rank 1 is the second one, so at least two are needed
        // to go on.
        int seen = 0;
        for (const SParameter& p : op.vParameters)
            seen += p.eType == kind;
        if (seen <= rank)
            return;
    }
    // The non-const access may detach the shared vector, which is why the read-only checks come
    // before it.
    SParameter* p = NthOfKind(m_pCurrentPostProcessing->m_vOperators[row], kind, rank);
    if (!p)
        return;
    // An unchecked operator does not take part in the result. Its new value is still stored, but
    // it neither marks the preset as changed nor asks for an update.
    const bool active = m_pChosenFilterListWidget->item(row)->checkState() == Qt::Checked;
    bool& changed = m_pCurrentPostProcessing->m_bChanged;
    if (kind == eSlider)
    {
        const float value = set.m_aSliders[rank]->GetValueF();
        // A step below 0.0002 counts as slider rounding. Going from 0.5 to 0.5001 stores the new
        // value and requests an update, yet leaves the changed flag as it was.
        if (std::fabs(p->pfValues[0] - value) >= 2e-4f && active)
            changed = true;
        p->pfValues[0] = value;
    }
    else if (kind == eBlend)
    {
        const int id = set.m_aBlendModeComboBoxes[rank]->currentData(Qt::UserRole).toInt();
        // Without a matching opacity box the stored opacity is kept.
        const float opacity = rank < set.m_aOpacitySpinBoxes.size()
                                  ? static_cast<float>(set.m_aOpacitySpinBoxes[rank]->value())
                                  : p->pfValues[1];
        if ((std::fabs(p->pfValues[0] - static_cast<float>(id)) >= 0.002f ||
             std::fabs(p->pfValues[1] - opacity) >= 0.001f) &&
            active)
            changed = true;
        p->pfValues[0] = static_cast<float>(id);
        p->pfValues[1] = opacity;
    }
    else
    {
        // The picker fills all kValues entries and all of them are copied back. Only the
        // comparison is limited to the values that the kind uses.
        float values[HDRPositionPicker::kValues];
        (*PickerGroup(set, kind))[rank]->GetValues(values);
        const int n = ComparedValues(kind);
        bool differs = false;
        // Exact comparison without a tolerance. Written as the negation of ==, it also counts a
        // NaN as different.
        for (int i = 0; i < n && !differs; ++i)
            differs = !(values[i] == p->pfValues[i]);
        if (differs && active)
            changed = true;
        std::copy(values, values + HDRPositionPicker::kValues, p->pfValues);
    }
    if (active)
        emit updateCurrentPostProcessing();
}

// Writes the page's default values into the operator and shows them in the widgets. The row comes
// from the item passed in, so it need not be the current one. The walk counts ranks per kind just
// as LoadParameters() does, so both reach the same widgets.
void HDRPostProcessingDockWidget::resetOperator(QListWidgetItem* pListWidgetItem)
{
    if (!pListWidgetItem || !m_pCurrentPostProcessing)
        return;
    const int row = m_pChosenFilterListWidget->row(pListWidgetItem);
    if (row < 0 || row >= m_pCurrentPostProcessing->m_vOperators.size())
        return;
    const int idx = FindOperatorListItemIdxByRow(static_cast<unsigned>(row));
    if (idx >= 0 && idx < m_aParameterSets.size())
    {
        const SParameterSet& set = m_aParameterSets[idx];
        SOperator& op = m_pCurrentPostProcessing->m_vOperators[row];
        int counters[7] = {};
        for (SParameter& p : op.vParameters)
        {
            if (p.eType < 0 || p.eType > 6)
                continue;
            const int k = counters[p.eType]++;
            if (p.eType == eSlider)
            {
                // A parameter without a widget has no source for a default, so it keeps its value.
                if (k >= set.m_aSliders.size())
                    continue;
                // The slider's centre serves as the default. It goes into the operator first and
                // is then shown from there.
                p.pfValues[0] = set.m_aSliders[k]->GetCenterValueF();
                set.m_aSliders[k]->SetResetToValueF(p.pfValues[0]);
            }
            else if (p.eType == eBlend)
            {
                if (k >= set.m_aBlendModeComboBoxes.size() || k >= set.m_aOpacitySpinBoxes.size())
                    continue;
                GUI::CComboBox* box = set.m_aBlendModeComboBoxes[k];
                QDoubleSpinBox* opacity = set.m_aOpacitySpinBoxes[k];
                {
                    // Blocked because the operator is written directly below; otherwise each of
                    // the two changes could trigger a write-back of its own.
                    const QSignalBlocker b1(box), b2(opacity);
                    box->setCurrentIndex(0);
                    opacity->setValue(100.0);
                }
                p.pfValues[0] = box->itemData(0, Qt::UserRole).toFloat();
                // Read back from the box, so the operator gets what the box really holds, within
                // its range and decimals.
                p.pfValues[1] = static_cast<float>(opacity->value());
            }
            else if (const auto* group = PickerGroup(set, p.eType); group && k < group->size())
            {
                (*group)[k]->GetDefaultValues(p.pfValues);
                // The defaults were written into the operator's own array, and the picker is
                // loaded from that array, so both show the same values.
                LoadPicker((*group)[k], p.eType, p.pfValues);
            }
        }
    }
    // An operator that is switched off has no effect on the result, so its reset needs no new
    // calculation. This step also runs for a checked row that has no parameter page.
    if (pListWidgetItem->checkState() == Qt::Checked)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        emit updateCurrentPostProcessing();
    }
    updateListHeader();
}

// ---------------------------------------------------------------------------------------------------
// Activation and headers
// ---------------------------------------------------------------------------------------------------

void HDRPostProcessingDockWidget::operatorItemChanged(QListWidgetItem* pListWidgetItem)
{
    // The item is not in the list, so there is no operator it could stand for.
    const int row = m_pChosenFilterListWidget->row(pListWidgetItem);
    if (row < 0)
        return;
    const bool checked = pListWidgetItem->checkState() == Qt::Checked;
    // Compared through at() first, so the vector is written to, and possibly detached, only when
    // the flag really differs.
    if (m_pCurrentPostProcessing && row < m_pCurrentPostProcessing->m_vOperators.size() &&
        m_pCurrentPostProcessing->m_vOperators.at(row).bActive != checked)
        m_pCurrentPostProcessing->m_vOperators[row].bActive = checked;
    // Rows can be added without a new baseline. They start out checked, so the gap is filled with
    // true: with 2 entries and row 4, three are appended.
    while (m_abActiveStates.size() <= row)
        m_abActiveStates.append(true);
    // The list reports any change to an item, its text included. Comparing with the recorded state
    // lets only a changed check mark lead to an update.
    if (m_abActiveStates[row] != checked)
    {
        if (m_pCurrentPostProcessing)
            m_pCurrentPostProcessing->m_bChanged = true;
        emit updateCurrentPostProcessing();
    }
    m_abActiveStates[row] = checked;
    updateListHeader();
}

void HDRPostProcessingDockWidget::choosenFilterButtonClicked()
{
    const QObject* source = sender();
    _QListWidget* list = m_pChosenFilterListWidget;
    const int rows = list->count();
    {
        // Each check mark would otherwise send its own signal and could start one update per row.
        // The lines after this block do that work once for the whole stack.
        const QSignalBlocker block(list);
        if (source == m_pStackAllActiveButton)
        {
            for (int i = 0; i < rows; ++i)
                list->item(i)->setCheckState(Qt::Checked);
        }
        else if (source == m_pStackUpToThisButton)
        {
            // Takes the last selected row. With five rows and row 2 selected, rows 0 to 2 are
            // checked and 3 and 4 unchecked. With no selection it stays 0, so just the first row
            // remains on.
            int selected = 0;
            for (int i = 0; i < rows; ++i)
                if (list->item(i)->isSelected())
                    selected = i;
            for (int i = 0; i < rows; ++i)
                list->item(i)->setCheckState(i <= selected ? Qt::Checked : Qt::Unchecked);
        }
        else if (source == m_pStackOnlyThisButton)
        {
            for (int i = 0; i < rows; ++i)
                list->item(i)->setCheckState(list->item(i)->isSelected() ? Qt::Checked : Qt::Unchecked);
        }
        else if (source == m_pStackAllInactiveButton)
        {
            for (int i = 0; i < rows; ++i)
                list->item(i)->setCheckState(Qt::Unchecked);
        }
    }
    // The item signals were blocked, so the baseline and the operators' flags have to be brought
    // up to date here.
    m_abActiveStates.clear();
    for (int i = 0; i < rows; ++i)
        m_abActiveStates.append(list->item(i)->checkState() == Qt::Checked);
    if (m_pCurrentPostProcessing)
    {
        QVector<SOperator>& ops = m_pCurrentPostProcessing->m_vOperators;
        for (int i = 0; i < rows && i < ops.size(); ++i)
            if (ops.at(i).bActive != m_abActiveStates[i])
                ops[i].bActive = m_abActiveStates[i];
        // Set even when the button left every check mark as it was, so the update that follows has
        // the preset marked as changed in every case.
        m_pCurrentPostProcessing->m_bChanged = true;
    }
    emit updateCurrentPostProcessing();
    updateListHeader();
}

void HDRPostProcessingDockWidget::updateListHeader()
{
    m_pTonemappingCollapsible->SetHeader(Tr("Tonemapping") +
                                         QStringLiteral(" (%1)").arg(m_pTonemappingListWidget->count()));
    // Counts the rows that are not hidden, so the header shows how many of the filters are
    // visible: 12 of 40 reads "(12/40)".
    int visible = 0;
    for (int i = 0; i < m_pPostProcessListWidget->count(); ++i)
        visible += !m_pPostProcessListWidget->item(i)->isHidden();
    m_pPostProcessCollapsible->SetHeader(
        Tr("Post-Processing Filter") +
        QStringLiteral(" (%1/%2)").arg(visible).arg(m_pPostProcessListWidget->count()));
    const int rows = m_pChosenFilterListWidget->count();
    int checked = 0;
    for (int i = 0; i < rows; ++i)
        checked += m_pChosenFilterListWidget->item(i)->checkState() == Qt::Checked;
    // Checked rows out of all rows: three of five active reads "(3/5)".
    m_pChosenFilterGroupBox->setTitle(Tr("gewählte Filter") +
                                      QStringLiteral(" (%1/%2)").arg(checked).arg(rows));
    // Single precision on purpose: the height must not depend on how the product is rounded elsewhere.
    const float shown = static_cast<float>(std::max(1, std::min(rows + 1, m_iMaxChosenFilterRows)));
    // The list is one row taller than its content, up to the maximum and at least one row. Four
    // rows under a maximum of five or more give 5 * 20.9 = 104.5, cut to 104, plus 2 makes 106. An
    // empty list gives 20 + 2 = 22.
    const float height = shown * 20.9f;
    m_pChosenFilterListWidget->setFixedHeight(static_cast<int>(height) + 2);
}

// ---------------------------------------------------------------------------------------------------
// Tool buttons of the pages
// ---------------------------------------------------------------------------------------------------

bool HDRPostProcessingDockWidget::AskYesNo(const QString& title, const QString& text)
{
    // The box runs through CDialogAnswerer rather than being executed directly. The answer is read
    // from it afterwards, so it has to outlive that call.
    HDRMessageBox box(this, QMessageBox::Question, title, text, Tr("Ja"), Tr("Nein"));
    box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    CDialogAnswerer::ExecMessageBox(&box);
    return box.YesClicked();
}

void HDRPostProcessingDockWidget::geometryButtonPressed()
{
    const int row = m_pChosenFilterListWidget->currentRow();
    if (row < 0)
        return;
    const int idx = FindOperatorListItemIdxByRow(static_cast<unsigned>(row));
    if (idx < 0 || idx >= m_aParameterSets.size())
        return;
    const SParameterSet& set = m_aParameterSets[idx];
    const QObject* source = sender();
    enum
    {
        eNone,
        eEdit,
        eCopy,
        ePaste,
        eDelete
    } action = eNone;
    HDRPositionPicker* picker = nullptr;
    // Button j of each list belongs to geometry picker j. The button lists may be shorter than the
    // picker list, hence the bounds test before each access.
    for (int j = 0; j < set.m_aGeometryPickers.size() && action == eNone; ++j)
    {
        if (j < set.m_aGeometryEditButtons.size() && set.m_aGeometryEditButtons[j] == source)
            action = eEdit;
        else if (j < set.m_aGeometryCopyButtons.size() && set.m_aGeometryCopyButtons[j] == source)
            action = eCopy;
        else if (j < set.m_aGeometryPasteButtons.size() && set.m_aGeometryPasteButtons[j] == source)
            action = ePaste;
        else if (j < set.m_aGeometryDeleteButtons.size() && set.m_aGeometryDeleteButtons[j] == source)
            action = eDelete;
        if (action != eNone)
            picker = set.m_aGeometryPickers[j];
    }
    if (action == eNone)
        return;
    std::printf("corresponding GeometryPicker found\n");
    std::fflush(stdout);
    switch (action)
    {
    case eEdit:
    {
        if (!m_pHost)
            return;
        // Remembers the preview mode so it can be put back. The editor is opened with preview on;
        // if it was off before, the mode is toggled back, but only when ShowGeometryEditor()
        // returns true.
        const bool was = PreviewModeOn();
        if (!was)
            m_pHost->TogglePreviewModeButton();
        QString name;
        if (m_pCurrentPostProcessing && row < m_pCurrentPostProcessing->m_vOperators.size())
            name = m_pCurrentPostProcessing->m_vOperators.at(row).sName;
        if (m_pHost->ShowGeometryEditor(picker, name) && PreviewModeOn() != was)
            m_pHost->TogglePreviewModeButton();
        break;
    }
    case eCopy:
        // Pages without widgets yet enable theirs when they get them.
        m_bGeometryCopied = true;
        // One copy enables pasting on all built pages, not just this one, because the buffer
        // belongs to the dock. Geometries can thus be carried from one operator to another.
        for (int i = 0; i < m_aParameterSets.size(); ++i)
            for (QPushButton* paste : m_aParameterSets.Built(i).m_aGeometryPasteButtons)
                paste->setEnabled(true);
        // The buffer holds 32 geometries of 8 floats, 256 in all. Geometry i starts at 8 * i, so
        // geometry 3 uses entries 24 to 31. Pasting reads the same layout.
        for (unsigned i = 0; i < 32; ++i)
        {
            float* g = m_afGeometryBuffer + 8 * i;
            picker->GetGeometry(&g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], i);
        }
        break;
    case ePaste:
        // The question appears only if the option asks for it; with the option off the paste goes
        // ahead at once. Answering no leaves the picker untouched.
        if (SafetyQuestionsOn() &&
            !AskYesNo(Tr("Geometrien einfügen"),
                      Tr("Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?")))
            return;
        for (unsigned i = 0; i < 32; ++i)
        {
            const float* g = m_afGeometryBuffer + 8 * i;
            picker->SetGeometry(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], i);
        }
        // Called once, after all 32 geometries are in place, so no half-pasted set is passed on.
        picker->ForceValueUpdate();
        break;
    case eDelete:
        // The same rule as for pasting: no question when the option is off, and no change after a
        // no.
        if (SafetyQuestionsOn() && !AskYesNo(Tr("Alle Geometrien löschen"),
                                             Tr("Sollen alle Geometrien für diesen Effekt entfernt werden?")))
            return;
        picker->ResetToDefaultValues(true);
        picker->ForceValueUpdate();
        break;
    case eNone:
        break;
    }
}

void HDRPostProcessingDockWidget::textureButtonPressed()
{
    const int row = m_pChosenFilterListWidget->currentRow();
    if (row < 0)
        return;
    const int idx = FindOperatorListItemIdxByRow(static_cast<unsigned>(row));
    if (idx < 0 || idx >= m_aParameterSets.size())
        return;
    const SParameterSet& set = m_aParameterSets[idx];
    const QObject* source = sender();
    HDRSlider* slider = nullptr;
    // Each texture button carries its slider in the dynamic property "textureSlider" as a QObject
    // pointer. If the property is missing or holds something else, the cast gives null and the
    // method ends.
    for (QPushButton* button : set.m_aTextureButtons)
        if (button == source)
            slider = dynamic_cast<HDRSlider*>(button->property("textureSlider").value<QObject*>());
    if (!slider)
        return;
    // Without a host the slider's present value is used again. A negative result means that no
    // texture was chosen, and the slider stays as it is.
    const int value = m_pHost ? m_pHost->ShowTextureSelector(slider) : slider->GetValueInt();
    if (value < 0)
        return;
    {
        // The value is set silently and announced once below. The signal is emitted from the
        // slider itself, so a connected slot sees the slider as its sender, which is what
        // parameterValueChanged() searches for.
        const QSignalBlocker block(slider);
        slider->SetValueInt(value);
    }
    emit slider->valueUpdated();
}
