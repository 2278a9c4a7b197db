// The RAW adjustment window: develops the exposures of the loaded bracket before the merge with one
// adjustment record, shown live on a large preview and on thumbnails of the exposures, kept as camera
// profiles, and handed to the series on "Anwenden". Input is blocked while a preview is calculated or
// the colour pipette is active.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "exposure/SRawModuleData.h"
#include "kit/GUIOpacityWidgets.h"

class CDocument;
class CRawModuleControls;
class CRawModuleExposureSeries;
class CRawModuleImage;
class CRawModuleOptions;
class CRawModuleProfileControls;
class CRawModuleSelector;
class CRawModuleTopControls;
class QHBoxLayout;
class CRawModuleValueContainer;
class CShortcutHelper;
class QBoxLayout;
class QPushButton;

class CRawModule;
extern CRawModule* g_pRawModule;

// Whether the safety questions are asked (the options window's check box, else the stored option).
bool RawModuleSafetyQuestionsOn();

class CRawModule : public GUI::CDialog
{
    Q_OBJECT
public:
    explicit CRawModule(QWidget* parent);
    ~CRawModule() override;

    // 90 % of the screen in each direction: the product in single precision, cut toward zero.
    static QSize FixedSizeFor(const QRect& screen);

    // The document whose series the window develops; the strip, the picture and the profiles read it.
    // Null: Show opens nothing.
    void setDocument(CDocument* document);
    void Show();
    void CreateShortcuts(CShortcutHelper* registry);
    void Update(quint32 flags);
    void UpdateControls();
    bool DisableControls(QObject* abortReceiver);
    void EnableControls();
    bool ControlsDisabled() const { return m_bControlsDisabled; }

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bControlsDisabled = false;
    CRawModuleExposureSeries* m_pExposureSeries = nullptr;
    CRawModuleValueContainer* m_pValueContainer = nullptr;
    CRawModuleOptions* m_pOptions = nullptr;
    CRawModuleTopControls* m_pTopControls = nullptr;
    CRawModuleSelector* m_pSelector = nullptr;
    CRawModuleProfileControls* m_pProfileControls = nullptr;
    CRawModuleControls* m_pControls = nullptr;
    CRawModuleImage* m_pImage = nullptr;
    QPushButton* m_pResetButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QObject* m_pAbortReceiver = nullptr;
    SRawModuleData m_sData;
    // The parts initialised by the last Show, in their order.
    QStringList m_lstInitTrace;

signals:
    void SigAbort();
    // "Anwenden": the accepted value block, for the series (the main window develops it).
    void SigApply(MP_RAWADJUST_DATA data);

public slots:
    void accept() override;
    void reject() override;
    void OnUpdate(quint32 flags) { Update(flags); }
    void OnResetToDefaults();
    void OnProfileDataSet(bool openModifiedGroups, bool updateImages);
    void OnClose() { reject(); }
    void OnFinish() { accept(); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreatePageControls(QBoxLayout* layout);
    // Narrows the profile bar when the middle column of a window this wide can't hold its usual row
    // (a 1024 x 768 screen).
    void FitMiddleColumn(int width);
    QHBoxLayout* m_pColumns = nullptr;
    QPointer<CDocument> m_pDocument;
};
