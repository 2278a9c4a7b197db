/*
 * Owns the mask and image containers, the painter and the control panels, and wires them together
 * so that a change reported by one part refreshes the others through OnUpdate. Show runs one
 * session: Init prepares containers, painter and views in that order, the dialog runs, and Exit
 * winds them down while the painting stays in the containers. Clear is what discards the painting.
 * The transform commands change masks and composite images together, and m_uiGeneration counts up
 * whenever the painting is dropped, taken up or transformed.
 */
#include "windows/selectivepainter/CSelectivePainter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cstdio>

#include "services/CDialogAnswerer.h"
#include "kit/GUISlider.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/controls/CSePa_MainControls.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/controls/CSePa_MaskDisplayControls.h"
#include "windows/selectivepainter/controls/CSePa_PageControls.h"
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSePa_Radar.h"
#include "windows/selectivepainter/CSePa_Selector.h"
#include "windows/selectivepainter/masks/SePa_Log.h"

const QString CSelectivePainter::STR_DIR_NAME = QStringLiteral("SelectivePainter");
const QString CSelectivePainter::ID_FILE_VERSION_MAJOR = QStringLiteral("VersionMajor");
const QString CSelectivePainter::ID_FILE_VERSION_MINOR = QStringLiteral("VersionMinor");

CSelectivePainter::CSelectivePainter(QWidget* parent) : GUI::CDialog(parent), IProject()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fallback serves a start without a screen. The fraction is cut off, not rounded: a height
    // of 1024 gives 921.
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    m_iWidth = static_cast<int>(static_cast<float>(geometry.width()) * 0.9f);
    m_iHeight = static_cast<int>(static_cast<float>(geometry.height()) * 0.9f);

    setObjectName(QStringLiteral("selective_painter_window"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Selective Painter Window"));
    setWindowOpacity(1.0);

    // Registered so that signals carrying these types can also be delivered through queued
    // connections.
    qRegisterMetaType<Helper::CRectF>("CRectF");
    qRegisterMetaType<CSePa_MaskDescription>("CSePa_MaskDescription");

    m_pMaskContainer = new CSePa_MaskContainer(this);
    m_pImageContainer = new CSePa_ImageContainer(this);
    m_pPainter = new CSePa_Painter(this);
    // The mask pictures take the display colour; a newly selected mask is rendered whole.
    m_pMaskContainer->SetMaskColourHook([this] { return GetMaskColor(); });
    // Both hooks look their targets up when called. The display controls are created further down,
    // so no mask picture may be asked for before then.
    m_pMaskContainer->SetRecalculateHook([this] { m_pPainter->CalcResult(SSePa_Brush()); });

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    layout->addLayout(left);
    layout->addLayout(right);

    m_pPaintControls = new CSePa_PaintControls(this);
    left->addWidget(m_pPaintControls, 0);
    m_pCentralControls = new CSePa_CentralControls(this);
    left->addWidget(m_pCentralControls, 0);
    m_pMainControls = new CSePa_MainControls(this);
    right->addWidget(m_pMainControls, 0);
    m_pMaskDisplayControls = new CSePa_MaskDisplayControls(this);
    right->addWidget(m_pMaskDisplayControls, 0);
    m_pMaskControls = new CSePa_MaskControls(this);
    right->addWidget(m_pMaskControls, 0);
    m_pPageControls = new CSePa_PageControls(this);
    right->addWidget(m_pPageControls, 0);

    CSePa_Image* view = m_pCentralControls->m_pImage;
    CSePa_Radar* radar = m_pMainControls->m_pRadar;
    // The SigUpdate signals of the parts meet in OnUpdate, which passes the flags on to the
    // panels; parts need not know who else shows their data.
    connect(m_pMaskContainer, &CSePa_MaskContainer::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pPainter, &CSePa_Painter::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pPaintControls, &CSePa_PaintControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pCentralControls, &CSePa_CentralControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(view, &CSePa_Image::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pCentralControls, &CSePa_CentralControls::SigStopPainting, m_pPaintControls,
            &CSePa_PaintControls::OnStopPainting);
    // The view tells the radar which part is visible; the radar's clicks and wheel turns go back
    // to the view in the connections below.
    connect(view, &CSePa_Image::SigSetZoomAera, radar, &CSePa_Radar::OnSetZoomAera);
    // Second half of the texture choice: SigSelectTexture from the mask controls opens the
    // selector, and the chosen slot returns to them here.
    connect(m_pCentralControls->m_pSelector, &CSePa_Selector::SigTextureSelected, m_pMaskControls,
            &CSePa_MaskControls::OnTextureSelected);
    connect(m_pMainControls, &CSePa_MainControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(radar, &CSePa_Radar::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(radar, &CSePa_Radar::SigSetZoomCenter, view, &CSePa_Image::OnSetZoomCenter);
    connect(radar, &CSePa_Radar::SigWheel, view, &CSePa_Image::OnWheel);
    connect(m_pMaskDisplayControls, &CSePa_MaskDisplayControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pMaskControls, &CSePa_MaskControls::SigStopPainting, m_pPaintControls,
            &CSePa_PaintControls::OnStopPainting);
    connect(m_pMaskControls, &CSePa_MaskControls::SigSelected, m_pMaskContainer,
            &CSePa_MaskContainer::OnSelectMask);
    connect(m_pMaskControls, &CSePa_MaskControls::SigUpdate, this, &CSelectivePainter::OnUpdate);
    connect(m_pMaskControls, &CSePa_MaskControls::SigSelectTexture, m_pCentralControls,
            &CSePa_CentralControls::OnOpenSelector);

    // Has to come last, since Clear uses the panels, the painter and both containers.
    Clear();
}

// Clear still needs the parts, so it runs first. They are then deleted in the reverse order of
// their creation, users before the containers they use. Left to Qt, the children would be deleted
// in the base class destructor, when this class's own members are already gone.
CSelectivePainter::~CSelectivePainter()
{
    Clear();
    delete m_pPageControls;
    m_pPageControls = nullptr;
    delete m_pMaskControls;
    m_pMaskControls = nullptr;
    delete m_pMaskDisplayControls;
    m_pMaskDisplayControls = nullptr;
    delete m_pMainControls;
    m_pMainControls = nullptr;
    delete m_pCentralControls;
    m_pCentralControls = nullptr;
    delete m_pPaintControls;
    m_pPaintControls = nullptr;
    delete m_pPainter;
    m_pPainter = nullptr;
    delete m_pImageContainer;
    m_pImageContainer = nullptr;
    delete m_pMaskContainer;
    m_pMaskContainer = nullptr;
}

// ---- pictures ----------------------------------------------------------------------------------------

void CSelectivePainter::SetImageSources(ImageSource source, ImageSource hdr)
{
    // The functions are called anew at each request, so a source may return a different picture
    // from one call to the next.
    m_SourceImage = std::move(source);
    m_HDRImage = std::move(hdr);
}

void CSelectivePainter::HandInImages(const Helper::SImageMetric& source, const Helper::SImageMetric& hdr)
{
    // Unlike a live source, these functions return the same captured metric each time until new
    // sources are set.
    SetImageSources([source] { return source; }, [hdr] { return hdr; });
}

void CSelectivePainter::SetMaskFileHost(ISePa_MaskFileHost* host)
{
    m_pMaskContainer->SetMaskFileHost(host);
}

void CSelectivePainter::SetCompositeImageHost(ISePa_CompositeImageHost* host)
{
    m_pMaskControls->SetCompositeImageHost(host);
}

Helper::SImageMetric CSelectivePainter::GetSourceImage() const
{
    // Without a source the caller gets a default metric, not an error.
    return m_SourceImage ? m_SourceImage() : Helper::SImageMetric();
}

Helper::SImageMetric CSelectivePainter::GetHDRImage() const
{
    return m_HDRImage ? m_HDRImage() : Helper::SImageMetric();
}

SSePa_Data* CSelectivePainter::GetData() const
{
    // The record is a member of the painter and Clear resets it in place, so the pointer holds
    // until this window is destroyed.
    return m_pPainter->GetData();
}

QString CSelectivePainter::SettingsFilepath(const QString& folder) const
{
    return folder + QStringLiteral("/") + STR_DIR_NAME + QStringLiteral(".ini");
}

// ---- what the parts ask of each other ---------------------------------------------------------------

QColor CSelectivePainter::GetMaskColor() const
{
    return m_pMaskDisplayControls->GetMaskColor();
}

float CSelectivePainter::GetMaskOpacity() const
{
    return m_pMaskDisplayControls->GetMaskOpacity();
}

void CSelectivePainter::SetMaskOpacity(float opacity)
{
    m_pMaskDisplayControls->OpacitySlider()->SetValueFloat(opacity, false);
}

const CSePa_PaintParam* CSelectivePainter::GetPaintParam() const
{
    return m_pPaintControls->GetPaintParam();
}

CSePa_PaintParam* CSelectivePainter::AccessPaintParam()
{
    return m_pPaintControls->AccessPaintParam();
}

bool CSelectivePainter::IsImageActive() const
{
    // The central controls are null after their deletion in the destructor, and a part being torn
    // down may still ask.
    return m_pCentralControls && m_pCentralControls->IsImageActive();
}

CSePa_Image* CSelectivePainter::GetImageView() const
{
    return m_pCentralControls ? m_pCentralControls->m_pImage : nullptr;
}

// ---- life cycle ---------------------------------------------------------------------------------------

bool CSelectivePainter::CheckOccupiedSize(const Helper::CSize& source)
{
    // Protects painted work from a picture of another size: if a mask or composite image has
    // content and its container's size differs from the source, the session is refused. With masks
    // of 4000 x 3000 and a picture of 2000 x 1500, one occupied mask gives false, while masks that
    // are all empty give true.
    bool occupied = false;
    Helper::CSize stored(0, 0);
    if (m_pMaskContainer->IsCreated() && m_pMaskContainer->GetSize() != source)
    {
        for (int t = 0; t < 3 && !occupied; ++t)
        {
            const auto type = static_cast<CSePa_MaskDescription::EType>(t);
            // Subtypes that are not enabled are skipped before AccessMask is called for them.
            for (int i = 0; i < CSePa_MaskDescription::sMaxSubTypes(type) && !occupied; ++i)
                if (CSePa_MaskDescription::sIsEnabled(type, static_cast<unsigned>(i)))
                    occupied = m_pMaskContainer->AccessMask(CSePa_MaskDescription(type, static_cast<unsigned>(i)))
                                   ->IsOccupied();
        }
        stored = m_pMaskContainer->GetSize();
    }
    // Asked only if no mask objected, so that stored ends up with the size of the container that
    // caused the refusal and the message names the right one.
    if (!occupied && m_pImageContainer->IsCreated() && m_pImageContainer->GetSize() != source)
    {
        for (unsigned i = 0; i < static_cast<unsigned>(CSePa_ImageContainer::kImages) && !occupied; ++i)
            occupied = m_pImageContainer->AccessCompositeImage(i)->IsOccupied();
        stored = m_pImageContainer->GetSize();
    }
    if (!occupied)
        return true;
    std::printf("CSelectivePainter::Init() -> Masks of %d x %d, picture of %d x %d\n", stored.width(),
                stored.height(), source.width(), source.height());
    std::fflush(stdout);
    QMessageBox box(QMessageBox::Critical, tr("Selective Painter Window"),
                    tr("Die Masken haben die Größe %1 x %2, das Bild hat %3 x %4 Pixel. Die Masken bleiben "
                       "erhalten; der Selective Painter öffnet erst wieder bei gleicher Größe.")
                        .arg(stored.width())
                        .arg(stored.height())
                        .arg(source.width())
                        .arg(source.height()),
                    QMessageBox::Ok);
    CDialogAnswerer::ExecMessageBox(&box);
    return false;
}

bool CSelectivePainter::Init()
{
    try
    {
        const Helper::CSize size = GetSourceImage().size;
        // Must precede tCreateMasks and tCreateImages. This refusal returns without Clear, so the
        // existing painting survives it.
        if (!CheckOccupiedSize(size))
            return false;
        m_pMaskContainer->tCreateMasks(size);
        m_pMaskContainer->tInit();
        m_pImageContainer->tCreateImages(size);
        m_pImageContainer->tInit();
        // Needs the masks and images from the steps above: the painter throws when masks are
        // missing or the images differ in size.
        m_pPainter->tInit();
        m_pCentralControls->Init();
        m_pMainControls->Init();
        m_pPaintControls->Init();
        return true;
    }
    catch (const std::exception& e)
    {
        // Any step may have left the parts half prepared, so everything is cleared, in contrast to
        // the size refusal above.
        ProcessException(e, true);
        return false;
    }
}

// Ends the session from the views back to the containers. The masks and images are not destroyed
// here, which lets a later Show go on with the same painting.
void CSelectivePainter::Exit()
{
    m_pMainControls->Exit();
    m_pCentralControls->Exit();
    m_pPainter->Exit();
    m_pImageContainer->Exit();
    m_pMaskContainer->Exit();
}

bool CSelectivePainter::Show()
{
    // The gallery's tiles render into the result this window reads: none starts while it is open.
    const bool started = Init();
    GUI::CDialog::EResult result = GUI::CDialog::eCONTROLLED_CLOSED;
    if (started)
        result = GUI::CDialog::Show();
    // Runs after a failed Init too, so the Exit methods must cope with parts that were never
    // started.
    Exit();
    const bool ok = started && result != GUI::CDialog::eCONTROLLED_CLOSED;
    // Every end but a controlled close counts: the result takes the painting up.
    if (ok)
        ++m_uiGeneration;
    std::printf("CSelectivePainter::Show() -> Return value: %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    return ok;
}

void CSelectivePainter::Clear()
{
    SePa_LogLine("CSelectivePainter::Clear()");
    // Together with Show and RunTransform this makes a generation number noted earlier stop
    // matching once the painting has changed. A transform that fails counts twice, once for itself
    // and once here.
    ++m_uiGeneration;
    m_pMaskDisplayControls->Clear();
    m_pPaintControls->Clear();
    // The engine's record is filled from the masks and images, so it is emptied before they are
    // destroyed. The picture sources are not touched.
    m_pPainter->ResetData();
    m_pMaskContainer->DestroyMasks();
    m_pImageContainer->DestroyImages();
}

// Exceptions pass through to the caller, and the panels after the one that threw are then not
// refreshed.
void CSelectivePainter::Update(unsigned uiUpdateFlags)
{
    m_pCentralControls->Update(uiUpdateFlags);
    m_pMainControls->Update(uiUpdateFlags);
    m_pMaskDisplayControls->Update(uiUpdateFlags);
    m_pPaintControls->Update();
    m_pMaskControls->Update();
    m_pPageControls->Update();
}

void CSelectivePainter::OnUpdate(quint32 uiUpdateFlags)
{
    // A part that can't follow (a picture too narrow for the overview) must not end the program from
    // inside a Qt handler: it is told, and the window stays as it is.
    try
    {
        Update(uiUpdateFlags);
    }
    catch (const std::exception& e)
    {
        // False keeps the masks: a display that can't be refreshed is no reason to lose the
        // painting.
        ProcessException(e, false);
    }
}

void CSelectivePainter::showEvent(QShowEvent* event)
{
    try
    {
        // Both low flags are set; 2 is the one on which CSePa_Radar::Update rebuilds its picture,
        // which has to exist before the first paint.
        Update(3);
    }
    catch (const std::exception& e)
    {
        ProcessException(e, false);
    }
    GUI::CDialog::showEvent(event);
}

void CSelectivePainter::reject()
{
    // While the central controls do not report the image as active, the request to close is
    // ignored and the window stays open.
    if (!IsImageActive())
        return;
    GUI::CDialog::reject();
}

void CSelectivePainter::OnClose()
{
    accept();
}

void CSelectivePainter::ProcessException(const std::exception& e, bool clear)
{
    // Clearing comes before the box because the box runs its own event loop, during which the
    // window can already be asked to repaint.
    if (clear)
        Clear();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Critical Error"),
                    QStringLiteral("Something just went wrong: %1.").arg(QString::fromUtf8(e.what())),
                    QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::NoButton);
    CDialogAnswerer::ExecMessageBox(&box);
}

// ---- transform commands ------------------------------------------------------------------------------

template <typename F> void CSelectivePainter::RunTransform(const char* name, F&& command)
{
    // Shared frame of the transform commands. The name serves the log only; the command runs
    // before this returns, so it may capture the caller's arguments by reference.
    std::printf("CSelectivePainter::%s()\n", name);
    std::fflush(stdout);
    ++m_uiGeneration;
    try
    {
        command();
        // The transformed masks have to be entered in the engine's record again; false leaves the
        // images out, since no session needs to be running.
        m_pPainter->PrepareData(false);
    }
    catch (const std::exception& e)
    {
        // The masks may already be transformed while the composite images are not, so a failure
        // discards both.
        ProcessException(e, true);
    }
}

// Masks and composite images get the same operation, as in the commands below, because
// CheckOccupiedSize later compares both sizes with the picture's.
void CSelectivePainter::RotateRight()
{
    RunTransform("RotateRight",
                 [this]
                 {
                     m_pMaskContainer->tRotateRight();
                     m_pImageContainer->tRotateRight();
                 });
}

void CSelectivePainter::RotateLeft()
{
    RunTransform("RotateLeft",
                 [this]
                 {
                     m_pMaskContainer->tRotateLeft();
                     m_pImageContainer->tRotateLeft();
                 });
}

void CSelectivePainter::Flip()
{
    RunTransform("Flip",
                 [this]
                 {
                     m_pMaskContainer->tFlip();
                     m_pImageContainer->tFlip();
                 });
}

void CSelectivePainter::Mirror()
{
    RunTransform("Mirror",
                 [this]
                 {
                     m_pMaskContainer->tMirror();
                     m_pImageContainer->tMirror();
                 });
}

// The one command that removes content: what lies outside the rectangle is gone from masks and
// composite images alike, and the same rectangle goes to both so that their sizes stay equal.
void CSelectivePainter::Crop(const Helper::CRect& rect)
{
    RunTransform("Crop",
                 [this, &rect]
                 {
                     m_pMaskContainer->tCrop(rect);
                     m_pImageContainer->tCrop(rect);
                 });
}
