// The controls panel of the RAW adjustment window: one collapsible group per control group, built
// from the description tables, carrying values between its controls and the window's record, marking
// and opening the modified groups, resetting single groups, showing all groups or the selected one,
// with the white-balance colour row (pipette) and the grid switch of the distortion group.
#pragma once

#include <QColor>
#include <QScrollArea>
#include <QVarLengthArray>

#include "exposure/SRawModuleData.h"

class CRawModuleCheckBox;
class CRawModuleGroup;
class CRawModuleSlider;
class CRawModuleSpinBox;
class QPushButton;
class QVBoxLayout;

namespace GUI
{
class CSlider;
}

class CRawModuleControls : public QScrollArea
{
    Q_OBJECT
public:
    explicit CRawModuleControls(QWidget* parent);

    void Init();
    void Update(bool show);
    bool SetValue(SRawModuleData::EValueFloat e, float value);
    bool SetValue(SRawModuleData::EValueBool b, bool value);
    void SetResetValues();
    void SetOpenModifiedGroups(bool open) { m_bOpenModifiedGroups = open; }
    int GetGroupIdx(int group) const;
    bool IsGroupModified(int group) const;
    bool IsGridEnabled() const;
    CRawModuleGroup* Group(int group) const;
    QPushButton* GroupDefaultButton(int group) const;
    QWidget* GroupSpacer(int group) const;
    const SRawModuleData& DefaultData() const { return m_sDefaultData; }

    bool m_bOpenModifiedGroups = false;
    bool m_bGroupSelectionChanged = false;
    int m_iSelectedGroup = -1;
    SRawModuleData m_sDefaultData;
    QPushButton* m_pPipetteButton = nullptr;
    QPushButton* m_pResetColorButton = nullptr;
    QVarLengthArray<CRawModuleSlider*, 256> m_aSliders;
    QVarLengthArray<CRawModuleSpinBox*, 256> m_aSpinBoxes;
    QVarLengthArray<CRawModuleCheckBox*, 256> m_aCheckBoxes;
    QVarLengthArray<CRawModuleGroup*, 256> m_aGroups;
    QVarLengthArray<QPushButton*, 256> m_aGroupDefaultButtons;
    QVarLengthArray<QWidget*, 256> m_aGroupSpacers;
    bool m_bGridEnabled = false;
    float m_fGridSize = 0.5f;
    QPushButton* m_pGridButton = nullptr;
    GUI::CSlider* m_pGridSizeSlider = nullptr;

signals:
    void SigUpdate(quint32 flags);
    void SigPipette(bool on);

public slots:
    void OnControlUpdated();
    void OnPipette(bool on);
    void OnSetColor(QColor colour);
    void OnResetColor();
    void OnGroupSelected(int group);
    void OnGridEnable(bool on);
    void OnGridSize();
    void OnCollapseGroup();
    void OnGroupDefaults(int group);

private:
    void SetUpDefaultData();
    void CreateGroups();
    void CreateCustomControls();
    void CreateSlider();
    void CreateCheckBoxes();
    void CreateColorPicker();
    void CreateGroupDefaultButtons();
    void PlaceControl(QWidget* control, int group, int spacing);
    void EnableGroup();
    void MarkModifiedGroups();
    void OpenModifiedGroups();
    void EnableGroupDefaultButtons();
    SRawModuleData* Record() const;

    QVBoxLayout* m_pLayout = nullptr;
};
