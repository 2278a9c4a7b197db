// The modal stencil painter: removes sensor dirt and scratches from the post-processing result with
// clone stencils placed in a zoomable view, beside an overview, a variation view that makes spots
// stand out and the controls of the set. It only reads the caller's image; the retouch it shows lives
// in the window's working buffer. The set stays from one opening to the next until Clear(); the
// result applies it (ResultStencils) once a run has ended, and it goes into projects and undo points
// (a project participant).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>

#include "postprocessing/CResultFinish.h"
#include "project/IProject.h"
#include "services/HDRPixmapCreator.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/support/HelperBuffers.h"
#include "windows/stencil/CStencilSet.h"

class CStencilLabel;
class CStencilPainterRadarLabel;
class HDRSlider;
class QTimer;

namespace GUI
{
class CSlider;
}

class CStencilPainter : public GUI::CDialog, public IProject
{
    Q_OBJECT
public:
    explicit CStencilPainter(QWidget* parent);
    ~CStencilPainter() override;

    // Runs the window on a 16-bit RGB image (only read); false for a null image or a zero size, or
    // when the program closed the window.
    bool Show(const unsigned short* pusBuffer, unsigned int uiWidth, unsigned int uiHeight);
    void Clear();
    void Reset();

    // Counts the changes of the set the result takes up: a run that ended (not under control), a
    // Clear, a load.
    unsigned Generation() const { return m_uiGeneration; }
    // The stencils as the result applies them: none while they are switched off (in the window or by
    // the post-processing dock's retouch switch, which shows the same state).
    CResultFinish::SStencils ResultStencils();
    // The set in the project's group "StencilPainter", with its switch as "Enabled"; a load replaces
    // the set (a project without the group has none, one without "Enabled" has it switched on) and
    // refuses a group that names more stencils than the set holds.
    bool SaveProject(QSettings& settings, const QString& dataFolder) const override;
    bool LoadProject(QSettings& settings, const QString& dataFolder) override;

    // 0 the retouched image (large view), 1 the untouched image (overview); null without an image.
    QPixmap* GetPixmap(unsigned int i);
    // Whether both views have their picture: the display images built for the image in hand, none
    // outdated and no rebuild waiting for the engine. True without an image.
    bool DisplayReady() const;
    QRectF GetZoomRect() const;
    unsigned GetNumStencils() const;

    void SetNewStencil(bool b);
    void SetShowSources(bool b);
    // Switches the set on or off for the window's view and the result.
    void SetStencilsEnabled(bool b);
    void SetVariationEnabled(bool b);

    // What the views read.
    const SStencilImage& Image() const { return m_sImage; }
    const SStencilData& NewStencilTemplate() const { return m_sTemplate; }
    bool IsNewStencil() const { return m_bNewStencil; }
    bool IsShowSources() const { return m_bShowSources; }
    bool IsStencilsEnabled() const { return m_bStencilsEnabled; }
    bool IsVariationEnabled() const { return m_bVariationEnabled; }
    bool IsPointerInside() const { return m_bPointerInside; }
    float VariationIntensity() const { return m_fVariationIntensity; }
    bool AreResourcesValid() const;

    // Rebuilds of the display images, and rebuilds put off because the engine was busy (tests).
    int m_iRebuilds = 0;
    int m_iDeferredRebuilds = 0;

    int m_iWidth = 0;
    int m_iHeight = 0;
    CStencilLabel* m_pStencilLabel = nullptr;
    CStencilPainterRadarLabel* m_pRadarLabel = nullptr;
    GUI::CSlider* m_pZoomSlider = nullptr;
    QPushButton* m_pVariationButton = nullptr;
    HDRSlider* m_pVariationIntensitySlider = nullptr;
    QPushButton* m_pStencilsActiveButton = nullptr;
    QPushButton* m_pShowSourcesButton = nullptr;
    QPushButton* m_pRecalcAllButton = nullptr;
    QPushButton* m_pDeleteAllButton = nullptr;
    GUI::COpacityGroupBox* m_pStencilGroupBox = nullptr;
    GUI::COpacityPushButton* m_pNewStencilButton = nullptr;
    GUI::CSlider* m_pNewStencilSizeSlider = nullptr;
    GUI::COpacityLabel* m_pSelectedCaption = nullptr;
    GUI::CSlider* m_pStencilSizeSlider = nullptr;
    GUI::COpacityPushButton* m_pBestMatchButton = nullptr;
    GUI::COpacityPushButton* m_pDeleteButton = nullptr;
    QPushButton* m_pFinishButton = nullptr;

signals:
    // The switch of the set changed (in the window, by a load or a clear, or from outside).
    void stencilsEnabledChanged(bool on);

public slots:
    void OnUpdate();
    void OnSetNewStencil(bool bState);
    void OnCreatePixmap();
    void OnZoomUpdated();
    void OnEnableVariation(bool b);
    void OnVariationIntensityUpdated();
    void OnEnableStencils(bool b);
    void OnShowSources(bool b);
    void OnRecalcAll();
    void OnDeleteAll();
    void OnNewStencil(bool b);
    void OnNewSizeUpdated();
    void OnSizeUpdated();
    void OnSizeUpdateFinished();
    void OnBestMatch();
    void OnToggleBestMatch();
    void OnDeleteSelected();
    void OnFinish();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Update();
    void UpdateControls();
    void UpdateSelectedSize(bool bFinished);
    void UpdateBestMatch(bool bToggle);
    bool CreateResources(unsigned w, unsigned h);
    void FreeResources();
    bool RebuildPixmap(unsigned k);
    bool AskSafety(const char* title, const char* text, const char* suppressedLine);

    float m_fVariationIntensity = 0.5f;
    bool m_bPixmapsOutdated = true;
    bool m_bPointerInside = false;
    bool m_bNewStencil = false;
    bool m_bVariationEnabled = false;
    bool m_bStencilsEnabled = true;
    bool m_bShowSources = false;
    SStencilImage m_sImage;
    SStencilData m_sTemplate;
    Helper::CGrowingBuffer<unsigned short> m_WorkBuffer;
    // The two views' images (retouched, untouched), each shared with its pixmap.
    QImage m_aDisplay[2];
    std::unique_ptr<HDRPixmapCreator> m_pPixmapCreator[2];
    QTimer* m_pRetryTimer = nullptr;
    unsigned m_uiGeneration = 0;
};
