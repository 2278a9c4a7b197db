// The mask panel in the selective painter's right-hand column. The user chooses the mask painting acts
// on (a type with the buttons, then one of its enabled sub-types in the list), switches it on or off,
// sets its intensity, removes it and runs the edit actions (undo, invert, clear, copy, paste, save,
// load) on it. Below sits one page per type: the composite page (picture, tiling, aspect and the
// composite sliders), the texture page (texture and its sliders) and the empty standard page.
//
// The panel keeps no mask data: every value it shows is read from the selected mask's parameters in
// the mask container and every change is written straight back, after which the painter recalculates
// the result and the panel tells the window through SigUpdate.
#pragma once

#include <QIcon>
#include <QScrollArea>
#include <QString>
#include <QVarLengthArray>

#include "kit/GUIBaseWidgets.h"
#include "windows/selectivepainter/controls/CSePa_ControlBase.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"

class CShortcutHelper;
class ISePa_CompositeImageHost;
class CSePa_Thumbnail;
class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QShowEvent;
struct SSePa_MaskParam;
namespace GUI
{
class CSlider;
}

class CSePa_MaskControls : public CSePa_ControlBase<QScrollArea>
{
    Q_OBJECT

public:
    // The pages of the three types under one stack (defined in CSePa_TypeControl.h).
    class CTypeControlStack;

    // The types in the order of their type index.
    static const CSePa_MaskDescription::EType s_pType[3];
    static constexpr int kTypeCount = 3;

    explicit CSePa_MaskControls(CSelectivePainter* pSelectivePainter);
    ~CSePa_MaskControls() override;

    // Sets the sub-type markers and every control from the selected mask, then enables the panel
    // exactly while the window shows the painting view.
    void Update();
    // The "undo" key of the current category acts as the undo button; nothing without a table.
    void CreateShortcuts(CShortcutHelper* pShortcuts);
    // The composite page's file dialog and picture loader (the main window); without one a click on
    // the composite picture does nothing.
    void SetCompositeImageHost(ISePa_CompositeImageHost* pHost);

    // Queries of the type and sub-type tables.
    bool IsTypeIdxValid(int iTypeIdx) const;
    // The sub-type index listed at position i of the type's list; -1 when there is none.
    int MapToSubTypeIdx(int iTypeIdx, unsigned int i) const;
    // The shown name of a sub-type; "___UNKNOWN___" for an invalid type index or unknown sub-type.
    QString SubTypeName(int iTypeIdx, unsigned int uiSubTypeIdx) const;

    // The panel's parts, for the window and the tests.
    quint32 NumTypes() const { return m_uiNumTypes; }
    int InitialTypeIdx() const { return m_iInitialTypeIdx; }
    // The type index the panel currently works on (-1 before the first choice).
    int CurrentTypeIdx() const;
    const QIcon& EmptyMarker() const { return m_EmptyMarker; }
    const QIcon& ActiveMarker() const { return m_ActiveMarker; }
    GUI::CComboBox* SubTypeSelector() const { return m_pSubTypeSelector; }
    GUI::CPushButton* ActivateButton() const { return m_pActivateButton; }
    GUI::CPushButton* RemoveButton() const { return m_pRemoveButton; }
    GUI::CSlider* IntensitySlider() const { return m_pIntensitySlider; }
    GUI::CPushButton* COM_TilingButton() const { return m_pCOM_TilingButton; }
    GUI::CPushButton* COM_AutoAspectButton() const { return m_pCOM_AutoAspectButton; }
    GUI::CSlider* COM_ZoomSlider() const { return m_pCOM_ZoomSlider; }
    GUI::CSlider* COM_ScrollHSlider() const { return m_pCOM_ScrollHSlider; }
    GUI::CSlider* COM_ScrollVSlider() const { return m_pCOM_ScrollVSlider; }
    GUI::CSlider* COM_LuminanceSlider() const { return m_pCOM_LuminanceSlider; }
    GUI::CSlider* COM_AspectSlider() const { return m_pCOM_AspectSlider; }
    GUI::CSlider* TXT_ScaleSlider() const { return m_pTXT_ScaleSlider; }
    GUI::CSlider* TXT_SpecularitySlider() const { return m_pTXT_SpecularitySlider; }
    GUI::CSlider* TXT_LuminanceSlider() const { return m_pTXT_LuminanceSlider; }
    GUI::CSlider* TXT_ImageStructureSlider() const { return m_pTXT_ImageStructureSlider; }
    GUI::CSlider* TXT_DistortHSlider() const { return m_pTXT_DistortHSlider; }
    GUI::CSlider* TXT_DistortVSlider() const { return m_pTXT_DistortVSlider; }
    GUI::CSlider* TXT_ColorSourceSlider() const { return m_pTXT_ColorSourceSlider; }
    GUI::CPushButton* COM_DefaultsButton() const { return m_pCOM_DefaultsButton; }
    GUI::CPushButton* TXT_DefaultsButton() const { return m_pTXT_DefaultsButton; }
    GUI::CPushButton* UndoButton() const { return m_pUndoButton; }
    GUI::CPushButton* InvertButton() const { return m_pInvertButton; }
    GUI::CPushButton* ClearButton() const { return m_pClearButton; }
    GUI::CPushButton* CopyButton() const { return m_pCopyButton; }
    GUI::CPushButton* PasteButton() const { return m_pPasteButton; }
    GUI::CPushButton* SaveButton() const { return m_pSaveButton; }
    GUI::CPushButton* LoadButton() const { return m_pLoadButton; }
    CSePa_Thumbnail* COM_Thumbnail() const { return m_pCOM_Thumbnail; }
    CSePa_Thumbnail* TXT_Thumbnail() const { return m_pTXT_Thumbnail; }
    CTypeControlStack* TypeControlStack() const { return m_pTypeControlStack; }
    QPushButton* TypeButton(int iTypeIdx) const;

signals:
    void SigSelected(CSePa_MaskDescription mask);
    void SigSelectTexture(int iTextureIdx);
    void SigStopPainting();
    void SigUpdate(quint32 uiUpdateFlags);

public slots:
    void OnTypeSelected(int iTypeIdx, bool bForce = false);
    void OnSubTypeSelected(int iCBIdx);
    void OnActivate();
    void OnIntensity();
    void OnRemove();
    void OnUndo();
    void OnInvert();
    void OnClear();
    void OnCopy();
    void OnPaste();
    void OnSave();
    void OnLoad();
    // The composite and texture pages (CSePa_MaskControls_pages.cpp).
    void COM_OnImageClicked();
    void COM_OnZoom();
    void COM_OnScrollH();
    void COM_OnScrollV();
    void COM_OnLuminance();
    void COM_OnAspect();
    void COM_OnTiling();
    void COM_OnAutoAspect();
    void TXT_OnTextureClicked();
    void OnTextureSelected(int iTextureIdx);
    void TXT_OnScale();
    void TXT_OnSpecularity();
    void TXT_OnLuminance();
    void TXT_OnImageStructure();
    void TXT_OnDistortH();
    void TXT_OnDistortV();
    void TXT_OnColorSource();
    void Common_OnDefaults();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateTypeSelector(QGroupBox* pGroupBox);
    void CreateSubTypeSelector(QGroupBox* pGroupBox);
    void CreateMaskControls(QGroupBox* pGroupBox);
    void CreateGeneralControls(QGroupBox* pGroupBox);
    void CreateTypeControls(QGroupBox* pGroupBox);
    void CreateStandardControls(QBoxLayout* pLayout);
    void CreateCommonControls(QBoxLayout* pLayout, GUI::CPushButton** ppButton);
    void CreateCompositeControls(QBoxLayout* pLayout);
    void CreateTextureControls(QBoxLayout* pLayout);
    void InitTypeSelector();
    void InitSubTypeSelector();
    void InitTypeControls();
    void UpdateControls();
    // The page part of UpdateControls for the selected mask and a copy of its parameters.
    void UpdateCompositeControls(const CSePa_MaskDescription& mask, const SSePa_MaskParam& param);
    void UpdateTextureControls(const CSePa_MaskDescription& mask, const SSePa_MaskParam& param);
    bool LoadImage();

    // The value cycle's steps shared by the slots: the selected mask's parameters (the container's
    // spare record when none is selected; null only without a window), and the painter's whole
    // recalculation of the result.
    SSePa_MaskParam* SelectedMaskParam() const;
    void Recalculate();
    // The tool tip around the translated key.
    static QString ToolTip(const QString& text);
    // A 30 x 30 button with a theme icon and tool tip, whose clicked() goes to the slot.
    GUI::CPushButton* CreateButton(QWidget* parent, const char* pIcon, const QString& toolTip, bool bCheckable);
    // A relative slider 0..100 with the captions "-" and "+", the panel's groove and the reset value.
    GUI::CSlider* CreateSlider(QWidget* parent, const QString& name, const QString& toolTip, float fResetRel);
    // One slider of a page: where it goes, its name and tool tip keys, its reset value and its slot.
    struct SPageSlider
    {
        GUI::CSlider** ppSlider;
        const char* pName;
        const char* pToolTip;
        float fReset;
        void (CSePa_MaskControls::*pSlot)();
    };
    // Makes the page's sliders in their order, each connected to its slot, into the page's layout.
    void AddPageSliders(QBoxLayout* pLayout, const SPageSlider* pSliders, int iCount);

    quint32 m_uiNumTypes = 0;
    int m_iInitialTypeIdx = -1;
    QIcon m_EmptyMarker;
    QIcon m_ActiveMarker;
    QVarLengthArray<int, 256> m_StandardOrder;
    GUI::CComboBox* m_pSubTypeSelector = nullptr;
    GUI::CPushButton* m_pActivateButton = nullptr;
    GUI::CPushButton* m_pRemoveButton = nullptr;
    GUI::CSlider* m_pIntensitySlider = nullptr;
    // Composite page.
    GUI::CPushButton* m_pCOM_TilingButton = nullptr;
    GUI::CPushButton* m_pCOM_AutoAspectButton = nullptr;
    GUI::CSlider* m_pCOM_ZoomSlider = nullptr;
    GUI::CSlider* m_pCOM_ScrollHSlider = nullptr;
    GUI::CSlider* m_pCOM_ScrollVSlider = nullptr;
    GUI::CSlider* m_pCOM_LuminanceSlider = nullptr;
    GUI::CSlider* m_pCOM_AspectSlider = nullptr;
    // Texture page.
    GUI::CSlider* m_pTXT_ScaleSlider = nullptr;
    GUI::CSlider* m_pTXT_SpecularitySlider = nullptr;
    GUI::CSlider* m_pTXT_LuminanceSlider = nullptr;
    GUI::CSlider* m_pTXT_ImageStructureSlider = nullptr;
    GUI::CSlider* m_pTXT_DistortHSlider = nullptr;
    GUI::CSlider* m_pTXT_DistortVSlider = nullptr;
    GUI::CSlider* m_pTXT_ColorSourceSlider = nullptr;
    GUI::CPushButton* m_pCOM_DefaultsButton = nullptr;
    GUI::CPushButton* m_pTXT_DefaultsButton = nullptr;
    // Edit actions.
    GUI::CPushButton* m_pUndoButton = nullptr;
    GUI::CPushButton* m_pInvertButton = nullptr;
    GUI::CPushButton* m_pClearButton = nullptr;
    GUI::CPushButton* m_pCopyButton = nullptr;
    GUI::CPushButton* m_pPasteButton = nullptr;
    GUI::CPushButton* m_pSaveButton = nullptr;
    GUI::CPushButton* m_pLoadButton = nullptr;
    CSePa_Thumbnail* m_pCOM_Thumbnail = nullptr;
    CSePa_Thumbnail* m_pTXT_Thumbnail = nullptr;
    CTypeControlStack* m_pTypeControlStack = nullptr;
    QButtonGroup* m_pTypeButtonGroup = nullptr;
    QPushButton* m_apTypeButtons[kTypeCount] = {};
    ISePa_CompositeImageHost* m_pCompositeImageHost = nullptr;
};
