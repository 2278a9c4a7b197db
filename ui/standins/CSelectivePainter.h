// Stand-in for the selective painter window until it is built: a dialog holding the mask and image
// containers, the painter, the paint controls above the painting view and the mask display controls
// beside it, which reach each other through it. It takes its
// pictures from the main window's current results (a test may hand its own in), relays the parts'
// update flags and runs the painter on the selected mask. Nothing in the editor opens it yet.
#pragma once

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <exception>

class CShortcutHelper;

#include "StandinContent.h"
#include "app/CDialogAnswerer.h"
#include "kit/GUIOpacityWidgets.h"
#include "kit/GUISlider.h"
#include "paint/MP_paint.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/CSePa_ImageContainer.h"
#include "windows/selectivepainter/CSePa_MaskContainer.h"
#include "windows/selectivepainter/CSePa_MaskDescription.h"
#include "windows/selectivepainter/CSePa_MaskDisplayControls.h"
#include "windows/selectivepainter/CSePa_PaintControls.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/SSePa_Param.h"

class CSelectivePainter : public GUI::CDialog
{
    Q_OBJECT

public:
    explicit CSelectivePainter(QWidget* parent) : GUI::CDialog(parent)
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
        m_iWidth = static_cast<int>(static_cast<float>(geometry.width()) * 0.9f);
        m_iHeight = static_cast<int>(static_cast<float>(geometry.height()) * 0.9f);
        setObjectName(QStringLiteral("selective_painter_window"));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
        setWindowModality(Qt::WindowModal);
        setFixedSize(m_iWidth, m_iHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setWindowTitle(tr("Selective Painter Window"));
        qRegisterMetaType<Helper::CRectF>("CRectF");
        qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");

        m_pMaskContainer = new CSePa_MaskContainer(this);
        m_pImageContainer = new CSePa_ImageContainer(this);
        m_pPainter = new CSePa_Painter(this);
        m_pPaintControls = new CSePa_PaintControls(this);
        m_pImage = new CSePa_Image(this);
        m_pMaskDisplayControls = new CSePa_MaskDisplayControls(this);
        BuildLayout();

        // The mask pictures take the display colour; a newly selected mask is rendered whole.
        m_pMaskContainer->SetMaskColourHook([this] { return GetMaskColor(); });
        m_pMaskContainer->SetRecalculateHook([this] { m_pPainter->CalcResult(SSePa_Brush()); });

        connect(m_pMaskContainer, &CSePa_MaskContainer::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(m_pPainter, &CSePa_Painter::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(m_pPaintControls, &CSePa_PaintControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(m_pImage, &CSePa_Image::SigUpdate, this, &CSelectivePainter::OnUpdate);
        connect(m_pMaskDisplayControls, &CSePa_MaskDisplayControls::SigUpdate, this,
                &CSelectivePainter::OnUpdate);
        Clear();
    }

    ~CSelectivePainter() override
    {
        Clear();
        delete m_pMaskDisplayControls;
        m_pMaskDisplayControls = nullptr;
        delete m_pImage;
        m_pImage = nullptr;
        delete m_pPaintControls;
        m_pPaintControls = nullptr;
        delete m_pPainter;
        m_pPainter = nullptr;
        delete m_pImageContainer;
        m_pImageContainer = nullptr;
        delete m_pMaskContainer;
        m_pMaskContainer = nullptr;
    }

    // ---- pictures ---------------------------------------------------------------------------------------

    // The main window's current post-processing result, or the test's picture.
    Helper::SImageMetric GetSourceImage() const
    {
        if (m_bHandedIn)
            return m_HandedSource;
        return MainWindowImage(&HDRMainWindow::GetActualPPBuffer);
    }
    // The main window's current merged picture, or the test's.
    Helper::SImageMetric GetHDRImage() const
    {
        if (m_bHandedIn)
            return m_HandedHDR;
        return MainWindowImage(&HDRMainWindow::GetActualHDRBuffer);
    }
    // Pictures of the caller's (which keeps them alive) in place of the main window's.
    void HandInImages(const Helper::SImageMetric& source, const Helper::SImageMetric& hdr)
    {
        m_bHandedIn = true;
        m_HandedSource = source;
        m_HandedHDR = hdr;
    }

    SSePa_Data* GetData() const { return m_pPainter->GetData(); }

    // ---- display and paint settings -------------------------------------------------------------------
    // The mask display controls keep the mask's colour and opacity, the paint controls the paint
    // parameters.

    QColor GetMaskColor() const { return m_pMaskDisplayControls->GetMaskColor(); }
    float GetMaskOpacity() const { return m_pMaskDisplayControls->GetMaskOpacity(); }
    // Moves the opacity slider as the user would (for tests).
    void SetMaskOpacity(float opacity)
    {
        m_pMaskDisplayControls->OpacitySlider()->SetValueFloat(opacity, false);
    }
    const CSePa_PaintParam* GetPaintParam() const { return m_pPaintControls->GetPaintParam(); }
    CSePa_PaintParam* AccessPaintParam() { return m_pPaintControls->AccessPaintParam(); }

    // Whether the central area shows the painting view; the window's texture selector switches it,
    // here it always does.
    bool IsImageActive() const { return m_bImageAreaShown; }
    bool m_bImageAreaShown = true;

    // Installs the keys of the shortcut table's group "SelectivePainter": the mask display controls',
    // the painting view's and the paint controls'; nothing without a table.
    void CreateShortcuts(CShortcutHelper* pShortcuts);

    // ---- life cycle -------------------------------------------------------------------------------------

    // Prepares masks, images, painter and view for the current source picture; false (the window
    // cleared, the reason shown) when one of them can't start.
    bool Init()
    {
        try
        {
            const Helper::CSize size = GetSourceImage().size;
            m_pMaskContainer->tCreateMasks(size);
            m_pMaskContainer->tInit();
            m_pImageContainer->tCreateImages(size);
            m_pImageContainer->tInit();
            m_pPainter->tInit();
            m_pImage->Init();
            m_pPaintControls->Init();
            return true;
        }
        catch (const std::exception& e)
        {
            ProcessException(e, true);
            return false;
        }
    }

    void Exit()
    {
        m_pImage->Exit();
        m_pPainter->Exit();
        m_pImageContainer->Exit();
        m_pMaskContainer->Exit();
    }

    bool Show()
    {
        const bool started = Init();
        GUI::CDialog::EResult result = GUI::CDialog::eCONTROLLED_CLOSED;
        if (started)
            result = GUI::CDialog::Show();
        Exit();
        std::printf("CSelectivePainter::Show() -> Return value: %d\n",
                    result != GUI::CDialog::eCONTROLLED_CLOSED ? 1 : 0);
        std::fflush(stdout);
        return started && result != GUI::CDialog::eCONTROLLED_CLOSED;
    }

    void Clear()
    {
        std::printf("CSelectivePainter::Clear()\n");
        std::fflush(stdout);
        m_pMaskDisplayControls->Clear();
        m_pPaintControls->Clear();
        m_pPainter->ResetData();
        m_pMaskContainer->DestroyMasks();
        m_pImageContainer->DestroyImages();
    }

    // Passes the update flags to the parts, in the window's order: the central area (the view), the
    // overview, the mask display controls, then the paint controls, the mask controls and the bottom
    // panel (the last three refresh whatever the flags).
    void Update(unsigned flags)
    {
        m_pImage->Update(flags);
        m_pMaskDisplayControls->Update(flags);
        m_pPaintControls->Update();
    }

    void ProcessException(const std::exception& e, bool clear)
    {
        if (clear)
            Clear();
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Critical Error"),
                        QStringLiteral("Something just went wrong: %1.").arg(QString::fromUtf8(e.what())),
                        QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::NoButton);
        CDialogAnswerer::ExecMessageBox(&box);
    }

    int m_iWidth = 0;
    int m_iHeight = 0;
    CSePa_MaskContainer* m_pMaskContainer = nullptr;
    CSePa_ImageContainer* m_pImageContainer = nullptr;
    CSePa_Painter* m_pPainter = nullptr;
    CSePa_PaintControls* m_pPaintControls = nullptr;
    CSePa_Image* m_pImage = nullptr;
    CSePa_MaskDisplayControls* m_pMaskDisplayControls = nullptr;

public slots:
    void OnUpdate(quint32 uiUpdateFlags) { Update(uiUpdateFlags); }

protected:
    void showEvent(QShowEvent* event) override
    {
        Update(3);
        GUI::CDialog::showEvent(event);
    }

private:
    // ---- layout -----------------------------------------------------------------------------------------
    // The window's columns: the left one holds the paint controls above the painting view (the central
    // area), the right one the overview, the mask display controls, the mask controls and the close
    // button. The panels still to come are added here.
    void BuildLayout()
    {
        auto* layout = new QHBoxLayout(this);
        m_pLeftColumn = new QVBoxLayout();
        m_pRightColumn = new QVBoxLayout();
        layout->addLayout(m_pLeftColumn);
        layout->addLayout(m_pRightColumn);
        m_pLeftColumn->addWidget(m_pPaintControls, 0);
        m_pLeftColumn->addWidget(m_pImage, 0);
        m_pRightColumn->addWidget(m_pMaskDisplayControls, 0);
        m_pRightColumn->addStretch(1);
    }

    template <typename Getter> static Helper::SImageMetric MainWindowImage(Getter getter)
    {
        if (!g_pHDRMainWindow)
            return Helper::SImageMetric();
        int w = 0, h = 0;
        unsigned short* buffer = (g_pHDRMainWindow->*getter)(&w, &h);
        if (!buffer || w < 1 || h < 1)
            return Helper::SImageMetric();
        return Helper::SImageMetric(buffer, Helper::CSize(w, h));
    }

    QVBoxLayout* m_pLeftColumn = nullptr;
    QVBoxLayout* m_pRightColumn = nullptr;
    bool m_bHandedIn = false;
    Helper::SImageMetric m_HandedSource;
    Helper::SImageMetric m_HandedHDR;
};
