// The modal crop window: aspect presets and composition guides on top, the image with the crop
// selection, the caption controls (image mode) and the dialog buttons. It previews the current result
// through the engine, keeps one crop record its controls edit and hands a copy back when accepted.
// In series mode the accepted selection crops the loaded bracket; in image mode the window also edits
// the caption that the save path renders through DrawText.
#pragma once

#include "kit/crop/CAspectRatio.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/support/HelperBuffers.h"
#include "kit/crop/SCropData.h"

class QButtonGroup;
class QDoubleSpinBox;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QShowEvent;
class QVBoxLayout;
class CCropLabel;
class IResultImageHost;

namespace GUI {
class CComboBox;
}

class CCropWindow : public GUI::CDialog
{
    Q_OBJECT
public:
    enum EMode
    {
        eMODE_IMAGE = 0,
        eMODE_SERIES = 1
    };
    static constexpr int iPRESET_COUNT = 71;

    CCropWindow(QWidget* parent, EMode mode);
    ~CCropWindow() override;

    void SetHost(const IResultImageHost* host) { m_pHost = host; }
    SCropResult Show();
    void Reset();
    const SCropData& GetCropData() const { return m_sCropData; }
    // The caption of data over the whole paint device, white text only (the save path's contract).
    void DrawText(QPainter& painter, const SCropData& data) const;
    // Renders the preview (when visible); with bit 0 of the flags the controls are refreshed too.
    void Update(unsigned int flags);

    EMode m_eMode;
    int m_iWidth = 0;
    int m_iHeight = 0;
    SCropData m_sCropData;
    Helper::CGrowingBuffer<unsigned int> m_PreviewBuffer;
    CCropLabel* m_pLabel = nullptr;
    QLineEdit* m_pSubTitleEdit = nullptr;
    QPushButton* m_pBackgroundButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QPushButton* m_pAcceptButton = nullptr;
    QPushButton* m_pRejectButton = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pPositionButtons[2] = {};
    QPushButton* m_pSizeButtons[3] = {};
    QButtonGroup* m_pPositionGroup = nullptr;
    QButtonGroup* m_pSizeGroup = nullptr;
    QWidget* m_pTextPanel = nullptr;
    CAspectRatio m_AspectRatio;
    QDoubleSpinBox* m_pAspectValue[2] = {};
    QLabel* m_pAspectColon = nullptr;
    QPushButton* m_pAspectResetButton = nullptr;
    QPushButton* m_pHelperButtons[4] = {};
    QPushButton* m_pFlipXButton = nullptr;
    QPushButton* m_pFlipYButton = nullptr;
    QButtonGroup* m_pHelperGroup = nullptr;
    GUI::CComboBox* m_pAspectCombo = nullptr;
    // Completed preview renders and runs of the preset slot (tests).
    int m_iRenderCount = 0;
    int m_iAspectSelectedCalls = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void OnUpdate(quint32 uiUpdateFlags);
    void OnAspectSelected(int iIdx);
    void OnAspectValueChanged(int iIdx);
    void OnAspectReset();
    void OnHelperChanged(int iButtonId);
    void OnHelperFlipX(bool bState);
    void OnHelperFlipY(bool bState);
    void OnBackgroundChanged(bool bState);
    void OnSubTitleChanged(const QString& strSubTitle);
    void OnSizeChanged(int iButtonId);
    void OnPositionChanged(int iButtonId);
    void OnResetClicked();
    void OnAccept();
    void OnReject();

private:
    void SetDialogTitle();
    void CreateTopControls(QVBoxLayout* layout);
    void SetUpAspectRatios();
    void CreateImage(QVBoxLayout* layout);
    void CreateImageControls(QVBoxLayout* layout);
    void CreateDialogControls(QVBoxLayout* layout);
    void CreateDialogControlsA(class QHBoxLayout* layout);
    void CreateDialogControlsB(class QHBoxLayout* layout);
    void Refresh(unsigned int flags, bool wholePreview);
    bool RenderPreview(bool wholeLabel);
    void UpdateTopControls();
    void UpdateDialogControls();
    void ResetTopControls();

    const IResultImageHost* m_pHost = nullptr;
};
