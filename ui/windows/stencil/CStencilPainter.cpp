/*
 * Runs the window in which stencils are placed on a 16-bit RGB picture, and hands the set to the
 * result and the project file. The stencil label holds the stencils, the selection and the zoom;
 * this class holds the controls, the switches and two pixmaps, 0 for the worked picture and 1 for
 * the untouched one. A change that affects the picture sets m_bPixmapsOutdated, and GetPixmap()
 * rebuilds on the next request, provided the engine is free. Show() allocates the buffers, borrows
 * the caller's picture for the run of the dialog and lets go of both afterwards.
 */
#include "windows/stencil/CStencilPainter.h"

#include <algorithm>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "kit/HDRProgressThread.h"
#include "hdr/MP_stencil.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/GUISlider.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "kit/HDRSlider.h"
#include "runtime/MP_enginelock.h"
#include "sampling/MP_zoom.h"
#include "windows/stencil/CStencilView.h"
#include "settings/CAppOptions.h"

namespace
{
constexpr int kStencilPainterGroupWidth = 252;
constexpr int kStencilPainterRetryMs = 40;
const char* const kStencilPainterGroove = "stop:0 #3f3f3f, stop:1 #dfdfdf";

// The keys are marked with QT_TR_NOOP inside the class's members and so belong to the context
// CStencilPainter. The lookup here has to name the same context, or the raw key is shown.
QString StencilPainterToolTip(const char* key)
{
    return QStringLiteral("<H3><p>") + QCoreApplication::translate("CStencilPainter", key) +
           QStringLiteral("</p></H3><p></p>");
}

bool StencilPainterSafetyQuestionsOn()
{
    return AppOptions()->Get()->automatics.bSafetyQuestions;
}

template <typename TButton> TButton* StencilPainterButton(QWidget* parent, const char* icon, const char* tip, int w, int h,
                                                         bool checkable)
{
    auto* button = new TButton(parent);
    if (icon)
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    button->setToolTip(StencilPainterToolTip(tip));
    button->setFixedSize(w, h);
    button->setCheckable(checkable);
    return button;
}

// Hands the new layout back through the pointer. The constructor uses one variable for all groups,
// so widgets added after a call land in the group made last.
QGroupBox* StencilPainterGroup(QGroupBox* box, QVBoxLayout** layout)
{
    box->setFixedWidth(kStencilPainterGroupWidth);
    *layout = new QVBoxLayout(box);
    (*layout)->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return box;
}
} // namespace

CStencilPainter::CStencilPainter(QWidget* parent) : GUI::CDialog(parent)
{
    setObjectName(QStringLiteral("stencil_painter_window"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
    // 85 percent of the screen, cut to whole pixels: 1920 x 1080 gives 1632 x 918. The size is
    // fixed from here on, and the radar's proportions below depend on it.
    m_iWidth = static_cast<int>(geometry.width() * 0.85);
    m_iHeight = static_cast<int>(geometry.height() * 0.85);
    setWindowFlags(Qt::WindowFlags(0x0A001103));
    setWindowModality(Qt::WindowModal);
    setFixedSize(m_iWidth, m_iHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setWindowTitle(tr("Stencil Painter"));
    setWindowOpacity(1.0);

    // Single shot: GetPixmap() starts it when the engine is busy, and the timeout calls Update()
    // so that the labels refresh. Starting it again while it runs only restarts the wait, so
    // retries do not pile up.
    m_pRetryTimer = new QTimer(this);
    m_pRetryTimer->setSingleShot(true);
    m_pRetryTimer->setInterval(kStencilPainterRetryMs);
    connect(m_pRetryTimer, &QTimer::timeout, this, [this] { Update(); });

    auto* main = new QHBoxLayout(this);
    main->setSpacing(20);
    main->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* left = new QVBoxLayout();
    m_pStencilLabel = new CStencilLabel(this);
    left->addWidget(m_pStencilLabel);
    // The stretch of 1 gives the picture the width that the fixed control column leaves.
    main->addLayout(left, 1);
    // The controls' column scrolls when the window is too low for it (small screens) rather than
    // letting its groups overlap.
    auto* column = new QWidget(this);
    auto* right = new QVBoxLayout(column);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(4);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    main->addWidget(scroll);

    // Overview, zoom, variation view and the two view switches.
    QVBoxLayout* layout = nullptr;
    QGroupBox* overview = StencilPainterGroup(new QGroupBox(this), &layout);
    m_pRadarLabel = new CStencilPainterRadarLabel(this);
    // Keeps the window's own proportions at a width of 226: for 1632 x 918 the height is 0.5625 x
    // 226 = 127.125, rounded to 127.
    m_pRadarLabel->setFixedSize(226, qRound(static_cast<double>(m_iHeight) / m_iWidth * 226.0));
    layout->addWidget(m_pRadarLabel);
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), QStringLiteral("-"), QStringLiteral("+"));
    m_pZoomSlider->SetSmoothUpdate(true);
    m_pZoomSlider->setToolTip(StencilPainterToolTip(QT_TR_NOOP("tooltip Stencil Window Zoom")));
    layout->addWidget(m_pZoomSlider);
    layout->addSpacing(GUI::AdjustHeight(20));
    auto* variationRow = new QHBoxLayout();
    m_pVariationButton = StencilPainterButton<QPushButton>(this, "StencilShowVariation",
                                                           QT_TR_NOOP("tooltip Stencil Window Show Variation"), 34, 34, true);
    m_pVariationIntensitySlider = new HDRSlider(this, QStringLiteral("-"), QStringLiteral("+"));
    m_pVariationIntensitySlider->setFixedWidth(158);
    m_pVariationIntensitySlider->SetValueVisible(false);
    m_pVariationIntensitySlider->SetCenterValueF(0.5f);
    m_pVariationIntensitySlider->m_bContinuousUpdate = true;
    m_pVariationIntensitySlider->SetStyleSheet(QLatin1String(kStencilPainterGroove));
    m_pVariationIntensitySlider->setToolTip(StencilPainterToolTip(QT_TR_NOOP("tooltip Stencil Window Variation Intensity")));
    variationRow->addWidget(m_pVariationButton);
    variationRow->addWidget(m_pVariationIntensitySlider);
    layout->addLayout(variationRow);
    layout->addSpacing(GUI::AdjustHeight(4));
    auto* viewRow = new QHBoxLayout();
    m_pStencilsActiveButton = StencilPainterButton<QPushButton>(this, "StencilActive",
                                                                QT_TR_NOOP("tooltip Stencil Window Stencil Active"), 106, 34, true);
    m_pShowSourcesButton = StencilPainterButton<QPushButton>(this, "StencilShowSources",
                                                             QT_TR_NOOP("tooltip Stencil Window Show Sources"), 106, 34, true);
    viewRow->addWidget(m_pStencilsActiveButton);
    viewRow->addWidget(m_pShowSourcesButton);
    layout->addLayout(viewRow);
    right->addWidget(overview);

    // The whole set.
    QGroupBox* general = StencilPainterGroup(new QGroupBox(this), &layout);
    auto* generalRow = new QHBoxLayout();
    m_pRecalcAllButton = StencilPainterButton<QPushButton>(this, "StencilRecalcAll",
                                                           QT_TR_NOOP("tooltip Stencil Window Recalc All"), 106, 34, false);
    m_pDeleteAllButton = StencilPainterButton<QPushButton>(this, "StencilDeleteAll",
                                                           QT_TR_NOOP("tooltip Stencil Window Delete All"), 106, 34, false);
    generalRow->addWidget(m_pRecalcAllButton);
    generalRow->addWidget(m_pDeleteAllButton);
    layout->addLayout(generalRow);
    right->addWidget(general);
    right->addSpacing(4);

    // New stencils and the selected one.
    m_pStencilGroupBox = new GUI::COpacityGroupBox(this);
    StencilPainterGroup(m_pStencilGroupBox, &layout);
    auto* newRow = new QHBoxLayout();
    m_pNewStencilButton = StencilPainterButton<GUI::COpacityPushButton>(
        this, "StencilNew", QT_TR_NOOP("tooltip Stencil Window New Stencil"), 34, 34, true);
    m_pNewStencilSizeSlider = new GUI::CSlider(this, tr("Größe"), QStringLiteral("-"), QStringLiteral("+"));
    m_pNewStencilSizeSlider->setFixedWidth(158);
    m_pNewStencilSizeSlider->SetSmoothUpdate(true);
    m_pNewStencilSizeSlider->SetStyleSheet(QLatin1String(kStencilPainterGroove));
    // Set once from the template's starting radius. Moving the slider changes m_sTemplate later,
    // but not this reset value.
    m_pNewStencilSizeSlider->SetResetValueFloat(SStencilData::RadiusRelToPercent(m_sTemplate.fRadiusRel));
    m_pNewStencilSizeSlider->setToolTip(StencilPainterToolTip(QT_TR_NOOP("tooltip Stencil Window New Stencil Size")));
    newRow->addWidget(m_pNewStencilButton);
    newRow->addWidget(m_pNewStencilSizeSlider);
    layout->addLayout(newRow);
    layout->addSpacing(GUI::AdjustHeight(40));
    m_pSelectedCaption = new GUI::COpacityLabel(tr("Selektierter Bereich"), this);
    m_pSelectedCaption->SetStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    layout->addWidget(m_pSelectedCaption);
    m_pStencilSizeSlider = new GUI::CSlider(this, tr("Größe"), QStringLiteral("-"), QStringLiteral("+"));
    m_pStencilSizeSlider->setFixedWidth(226);
    m_pStencilSizeSlider->SetSmoothUpdate(true);
    m_pStencilSizeSlider->SetStyleSheet(QLatin1String(kStencilPainterGroove));
    m_pStencilSizeSlider->SetResetValueFloat(SStencilData::RadiusRelToPercent(m_sTemplate.fRadiusRel));
    m_pStencilSizeSlider->setToolTip(StencilPainterToolTip(QT_TR_NOOP("tooltip Stencil Window Stencil Size")));
    layout->addWidget(m_pStencilSizeSlider);
    layout->addSpacing(GUI::AdjustHeight(20));
    auto* selectedRow = new QHBoxLayout();
    m_pBestMatchButton = StencilPainterButton<GUI::COpacityPushButton>(
        this, "StencilBestMatch", QT_TR_NOOP("tooltip Stencil Window Best Match"), 106, 34, false);
    m_pDeleteButton = StencilPainterButton<GUI::COpacityPushButton>(this, "StencilDelete",
                                                                    QT_TR_NOOP("tooltip Stencil Window Delete"), 106, 34, false);
    selectedRow->addWidget(m_pBestMatchButton);
    selectedRow->addWidget(m_pDeleteButton);
    layout->addLayout(selectedRow);
    right->addWidget(m_pStencilGroupBox);
    // The expanding spacer takes up the free height and keeps the finish button's group at the
    // bottom of the column.
    right->addSpacerItem(new QSpacerItem(226, 1, QSizePolicy::Fixed, QSizePolicy::Expanding));

    QGroupBox* page = StencilPainterGroup(new QGroupBox(this), &layout);
    m_pFinishButton = new QPushButton(tr("Beenden"), this);
    m_pFinishButton->setFixedSize(226, 34);
    m_pFinishButton->setToolTip(StencilPainterToolTip(QT_TR_NOOP("tooltip Stencil Window Finish")));
    layout->addWidget(m_pFinishButton);
    right->addWidget(page);

    // The groups, the scroll bar and the area's own frame on both sides: nothing is cut at the right.
    // The theme's style sheet gives the area its frame only when it is polished, after this.
    scroll->setFixedWidth(column->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() +
                          2 * std::max(1, scroll->frameWidth()));

    connect(m_pStencilLabel, &CStencilLabel::SigUpdate, this, &CStencilPainter::OnUpdate);
    // Direct, so m_bNewStencil and the button have already changed when the label's emit returns.
    connect(m_pStencilLabel, &CStencilLabel::SigSetNewStencil, this, &CStencilPainter::OnSetNewStencil,
            Qt::DirectConnection);
    connect(m_pStencilLabel, &CStencilLabel::SigToggleBestMatch, this, &CStencilPainter::OnToggleBestMatch);
    // Direct as well: m_bPixmapsOutdated has to be set before the label goes on, or a repaint that
    // follows at once could still take the old pixmap as current.
    connect(m_pStencilLabel, &CStencilLabel::SigCreatePixmap, this, &CStencilPainter::OnCreatePixmap,
            Qt::DirectConnection);
    // The radar's input goes straight to the label, which holds the zoom; this class has no slot
    // for it.
    connect(m_pRadarLabel, &CStencilPainterRadarLabel::SigSetZoomCenter, m_pStencilLabel, &CStencilLabel::OnSetZoomCenter);
    connect(m_pRadarLabel, &CStencilPainterRadarLabel::SigWheel, m_pStencilLabel, &CStencilLabel::OnWheel);
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnZoomUpdated);
    connect(m_pVariationButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableVariation);
    connect(m_pVariationIntensitySlider, &HDRSlider::valueUpdated, this, &CStencilPainter::OnVariationIntensityUpdated);
    connect(m_pStencilsActiveButton, &QPushButton::toggled, this, &CStencilPainter::OnEnableStencils);
    connect(m_pShowSourcesButton, &QPushButton::toggled, this, &CStencilPainter::OnShowSources);
    connect(m_pRecalcAllButton, &QPushButton::clicked, this, &CStencilPainter::OnRecalcAll);
    connect(m_pDeleteAllButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteAll);
    connect(m_pNewStencilButton, &QPushButton::toggled, this, &CStencilPainter::OnNewStencil);
    connect(m_pNewStencilSizeSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnNewSizeUpdated);
    connect(m_pStencilSizeSlider, &GUI::CSlider::SigValueChanged, this, &CStencilPainter::OnSizeUpdated);
    connect(m_pStencilSizeSlider, &GUI::CSlider::SigControlFinished, this, &CStencilPainter::OnSizeUpdateFinished);
    connect(m_pBestMatchButton, &QPushButton::clicked, this, &CStencilPainter::OnBestMatch);
    connect(m_pDeleteButton, &QPushButton::clicked, this, &CStencilPainter::OnDeleteSelected);
    connect(m_pFinishButton, &QPushButton::clicked, this, &CStencilPainter::OnFinish);

    // Has to stay last. Checking the stencil button here fires toggled, and OnEnableStencils()
    // then runs Update(), which reaches into both labels and nearly all controls made above.
    Clear();
}

CStencilPainter::~CStencilPainter()
{
    // The retry timer is a child object and is deleted only in the QObject base destructor, so
    // stopping it here still works.
    FreeResources();
}

// Blocks until the dialog closes. The picture is borrowed, not copied: pusBuffer must stay valid
// and unchanged until the return, since each rebuild reads it again. False means bad arguments,
// failed allocation or a controlled close.
bool CStencilPainter::Show(const unsigned short* pusBuffer, unsigned int uiWidth, unsigned int uiHeight)
{
    if (!pusBuffer || uiWidth == 0 || uiHeight == 0)
        return false;
    bool result = false;
    if (CreateResources(uiWidth, uiHeight))
    {
        // Set before the dialog opens, because showEvent() already calls Update(), and GetPixmap()
        // gives null without a valid image.
        m_sImage.pusBuffer = pusBuffer;
        m_sImage.uiWidth = uiWidth;
        m_sImage.uiHeight = uiHeight;
        result = GUI::CDialog::Show() != GUI::CDialog::eCONTROLLED_CLOSED;
    }
    // Every end but a controlled close counts: the result takes the set up.
    if (result)
        ++m_uiGeneration;
    // Only the buffers and pixmaps go. The stencils live in the label, where ResultStencils() and
    // SaveProject() read them after the window has closed.
    FreeResources();
    // The caller's buffer is not ours to keep.
    m_sImage = SStencilImage();
    std::printf("CStencilPainter::Show() -> Return value: %d\n", result ? 1 : 0);
    std::fflush(stdout);
    return result;
}

// Returns to an empty set with default switches, intensity and template; LoadProject() starts from
// here. The generation counter moves because the set is replaced, as it does after an accepted
// Show().
void CStencilPainter::Clear()
{
    ++m_uiGeneration;
    m_pStencilLabel->Clear();
    m_fVariationIntensity = 0.5f;
    m_sTemplate.Reset();
    SetVariationEnabled(false);
    SetStencilsEnabled(true);
    SetShowSources(false);
    Reset();
}

// The lighter form, which also runs at each showEvent(): it resets the label's state, leaves the
// new-stencil mode and asks for a fresh worked image, but keeps the switches, the intensity and
// the template.
void CStencilPainter::Reset()
{
    m_pStencilLabel->Reset();
    m_bPixmapsOutdated = true;
    SetNewStencil(false);
}

// Frees what an earlier call left, so it can be called again. Each handled failure frees the rest
// too: after false there are no half-made resources.
bool CStencilPainter::CreateResources(unsigned w, unsigned h)
{
    FreeResources();
    if (w == 0 || h == 0)
        return false;
    // A display line takes 4 bytes a pixel and its length must fit a signed 32-bit number, so the
    // width may be at most 536870911. The height is cast to int below.
    if (w > 0x7FFFFFFFu / 4 || h > 0x7FFFFFFFu)
        return false;
    try
    {
        // Widened before multiplying: 60000 x 60000 x 3 is 10.8 billion samples, more than 32 bits
        // can count.
        m_WorkBuffer.Allocate(static_cast<std::uint64_t>(w) * h * 3);
    }
    catch (const Helper::CExceptionInvalidParameter&)
    {
        FreeResources();
        return false;
    }
    // One display image per view, 32 bits a pixel, lines without gaps.
    for (QImage& display : m_aDisplay)
    {
        display = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
        // The engine's conversion gets a width and a height but no line length, so it can only
        // write the lines back to back. Any padding would shift each further line.
        if (display.isNull() || display.bytesPerLine() != static_cast<qsizetype>(4) * w)
        {
            FreeResources();
            return false;
        }
    }
    for (auto& creator : m_pPixmapCreator)
        creator = std::make_unique<HDRPixmapCreator>();
    return true;
}

// The pixmaps go first because they share the pixels of the display images. Stopping the timer
// keeps a pending retry from calling Update() after the window has closed.
void CStencilPainter::FreeResources()
{
    for (auto& creator : m_pPixmapCreator)
        creator.reset();
    for (QImage& display : m_aDisplay)
        display = QImage();
    m_WorkBuffer.Destroy();
    m_pRetryTimer->stop();
}

bool CStencilPainter::AreResourcesValid() const
{
    return m_WorkBuffer.GetBuffer() && !m_aDisplay[0].isNull() && !m_aDisplay[1].isNull() && m_pPixmapCreator[0] &&
           m_pPixmapCreator[1];
}

// Expects valid resources, a valid image and the engine lock held, as GetPixmap() ensures. It
// starts from a fresh copy each time, so a deleted or moved stencil leaves no trace and the
// variation is not applied twice. Image 1 stops at the copy, which is why no switch can outdate
// it.
bool CStencilPainter::RebuildPixmap(unsigned k)
{
    const int w = static_cast<int>(m_sImage.uiWidth), h = static_cast<int>(m_sImage.uiHeight);
    unsigned short* work = m_WorkBuffer.GetBuffer();
    MP_UI_CopyRGB48(w, h, m_sImage.pusBuffer, work);
    if (k == 0)
    {
        if (m_bStencilsEnabled)
        {
            // The untouched picture is passed beside the work buffer, so the pixels to copy from
            // are at hand even where an earlier stencil has already written.
            const SStencilRawData& raw = m_pStencilLabel->GetStencilRawData();
            MP_UI_StencilCopyAll(static_cast<int>(raw.uiNumStencils), raw.fDstPosX, raw.fDstPosY, raw.fRadiusRel,
                                 raw.fSrcPosX, raw.fSrcPosY, w, h, work, m_sImage.pusBuffer);
        }
        // Comes after the stencils, so the variation shows the corrected picture. It works in
        // place, with the work buffer as both input and output.
        if (m_bVariationEnabled)
            MP_UI_StencilCalcVariationToBuffer(w, h, work, work, m_fVariationIntensity);
    }
    // The pixmap shares its display image's pixels: it lets go of them first, so that the image is
    // written in place (every pixel opaque, as RGB32 no premultiplying pass) and shared again.
    m_pPixmapCreator[k]->m_Pixmap = QPixmap();
    QImage& display = m_aDisplay[k];
    MP_UI_ConvertRGB48toARGB8888(w, h, work, reinterpret_cast<std::uint32_t*>(display.bits()));
    m_pPixmapCreator[k]->Create(&display);
    return true;
}

// The pointer belongs to this class and is not for the caller to delete. The pixmap behind it is
// replaced by a rebuild and gone after FreeResources(), so ask again for each use. Null means a
// bad index, no open picture or an image not made yet.
QPixmap* CStencilPainter::GetPixmap(unsigned int i)
{
    if (i >= 2 || !AreResourcesValid() || !m_sImage.IsValid())
        return nullptr;
    const bool missing0 = m_pPixmapCreator[0]->m_Pixmap.isNull();
    const bool missing1 = m_pPixmapCreator[1]->m_Pixmap.isNull();
    // The untouched image never changes while the window is open: it is made once.
    if (m_bPixmapsOutdated || missing0 || missing1)
    {
        // The engine's stencil routines wait for the engine; the GUI thread does not: while another
        // thread's operation runs, the old images stay and the rebuild is tried again shortly.
        MP::EngineTryLock lock;
        if (!lock.ownsLock())
        {
            // The outdated flag stays set, so the Update() that the timer triggers finds the same
            // work still to do.
            ++m_iDeferredRebuilds;
            m_pRetryTimer->start();
        }
        else
        {
            ++m_iRebuilds;
            // Image 0 follows each change, image 1 is made only when it is missing. The flag is
            // cleared after the rebuild, while the lock is still held.
            if (m_bPixmapsOutdated || missing0)
                RebuildPixmap(0);
            if (missing1)
                RebuildPixmap(1);
            m_bPixmapsOutdated = false;
        }
    }
    // After a deferred rebuild this can be the previous image, so the view keeps a picture instead
    // of going blank.
    QPixmap* pixmap = &m_pPixmapCreator[i]->m_Pixmap;
    return pixmap->isNull() ? nullptr : pixmap;
}

// True also when no picture is open: nothing is pending then, and a caller waiting for the display
// would otherwise wait for images that never come.
bool CStencilPainter::DisplayReady() const
{
    if (!AreResourcesValid() || !m_sImage.IsValid())
        return true;
    return !m_bPixmapsOutdated && !m_pRetryTimer->isActive() && !m_pPixmapCreator[0]->m_Pixmap.isNull() &&
           !m_pPixmapCreator[1]->m_Pixmap.isNull();
}

QRectF CStencilPainter::GetZoomRect() const
{
    return m_pStencilLabel->GetZoomRect();
}

unsigned CStencilPainter::GetNumStencils() const
{
    return m_pStencilLabel->GetNumStencils();
}

// The field is written directly because setChecked() fires toggled only when the state changes.
// When it does, OnNewStencil() runs too and drops the selection.
void CStencilPainter::SetNewStencil(bool b)
{
    m_bNewStencil = b;
    m_pNewStencilButton->setChecked(b);
}

void CStencilPainter::SetShowSources(bool b)
{
    m_bShowSources = b;
    m_pShowSourcesButton->setChecked(b);
}

// Emits on its own because the button stays silent, and OnEnableStencils() with it, when it
// already has this state.
void CStencilPainter::SetStencilsEnabled(bool b)
{
    m_bStencilsEnabled = b;
    m_pStencilsActiveButton->setChecked(b);
    emit stencilsEnabledChanged(b);
}

void CStencilPainter::SetVariationEnabled(bool b)
{
    m_bVariationEnabled = b;
    m_pVariationButton->setChecked(b);
}

void CStencilPainter::Update()
{
    m_pStencilLabel->Update();
    m_pRadarLabel->Update();
    UpdateControls();
}

// Derives the state of the controls from the label and the fields, starting with everything
// locked. Without edit mode the stencil group stays at opacity 0.25 and its controls are off,
// while recalculating and deleting all depend only on the number of stencils.
void CStencilPainter::UpdateControls()
{
    const unsigned n = m_pStencilLabel->GetNumStencils();
    const bool edit = m_pStencilLabel->IsStencilEditEnabled();
    bool canAdd = false;
    float opacity = 0.25f;
    bool newSize = false, selectedSize = false, erase = false, bestMatch = false;
    if (edit)
    {
        canAdd = n < kStencilSlots;
        opacity = 1.0f;
        // New-stencil mode goes before a selection, so at most one of the two size sliders is
        // enabled.
        if (m_bNewStencil)
            newSize = true;
        else if (m_pStencilLabel->IsSelected())
        {
            const SStencilData& d = m_pStencilLabel->GetStencilData(m_pStencilLabel->SelectedIdx());
            m_pStencilSizeSlider->SetValueFloat(SStencilData::RadiusRelToPercent(d.fRadiusRel), true);
            selectedSize = erase = true;
            // Offered only while the selected stencil is not on best match, since the button can
            // only switch it on.
            bestMatch = !d.bBestMatch;
        }
    }
    m_pNewStencilSizeSlider->SetEnabled(newSize);
    m_pStencilSizeSlider->SetEnabled(selectedSize);
    m_pDeleteButton->setEnabled(erase);
    m_pBestMatchButton->setEnabled(bestMatch);
    m_pZoomSlider->SetValueFloat(m_pStencilLabel->GetZoomStrengthRel(), true);

    m_pStencilGroupBox->SetOpacity(opacity);
    m_pNewStencilButton->SetOpacity(opacity);
    m_pBestMatchButton->SetOpacity(opacity);
    m_pDeleteButton->SetOpacity(opacity);
    m_pNewStencilSizeSlider->SetOpacity(opacity);
    m_pStencilSizeSlider->SetOpacity(opacity);
    m_pSelectedCaption->SetOpacity(opacity);

    m_pVariationIntensitySlider->SetEnabled(m_bVariationEnabled);
    {
        // Without the blocker, setting the value could fire valueUpdated.
        // OnVariationIntensityUpdated() would then mark the image as outdated and call Update()
        // again from within this update.
        const QSignalBlocker block(m_pVariationIntensitySlider);
        m_pVariationIntensitySlider->SetValueF(m_fVariationIntensity);
    }
    m_pStencilGroupBox->setTitle(tr("Korrektureinheiten") + QStringLiteral("  ") +
                                 QString::asprintf("( %u/%u )", n, kStencilSlots));
    m_pNewStencilSizeSlider->SetValueFloat(SStencilData::RadiusRelToPercent(m_sTemplate.fRadiusRel), true);
    m_pNewStencilButton->setEnabled(canAdd);
    m_pRecalcAllButton->setEnabled(n > 0);
    m_pDeleteAllButton->setEnabled(n > 0);
}

// Changes a copy of the selected stencil and writes it back. Each size change also turns best
// match on; the recalculation itself runs only with bFinished, so dragging the slider merely
// stores the radius.
void CStencilPainter::UpdateSelectedSize(bool bFinished)
{
    const unsigned k = m_pStencilLabel->SelectedIdx();
    // An index at or past the slot count means that there is no selection to work on.
    if (k >= kStencilSlots)
        return;
    SStencilData d = m_pStencilLabel->GetStencilData(k);
    d.fRadiusRel = SStencilData::PercentToRadiusRel(m_pStencilSizeSlider->GetValueFloat());
    d.bBestMatch = true;
    m_pStencilLabel->SetStencilData(k, d);
    if (bFinished)
        m_pStencilLabel->UpdateStencilData(k, true);
}

// With bToggle the flag flips, without it the flag is set. Switching it off leaves the stored
// source position alone; only switching it on starts a recalculation.
void CStencilPainter::UpdateBestMatch(bool bToggle)
{
    const unsigned k = m_pStencilLabel->SelectedIdx();
    if (k >= kStencilSlots)
        return;
    SStencilData d = m_pStencilLabel->GetStencilData(k);
    d.bBestMatch = bToggle ? !d.bBestMatch : true;
    m_pStencilLabel->SetStencilData(k, d);
    if (d.bBestMatch)
        m_pStencilLabel->UpdateStencilData(k, false);
}

// With the safety questions turned off in the options this counts as a yes and only leaves a line
// in the output. The callers test first that there is something to delete, so no question appears
// for nothing.
bool CStencilPainter::AskSafety(const char* title, const char* text, const char* suppressedLine)
{
    if (!StencilPainterSafetyQuestionsOn())
    {
        std::printf("%s\n", suppressedLine);
        std::fflush(stdout);
        return true;
    }
    HDRMessageBox box(this, QMessageBox::Question, tr(title), tr(text), tr("Ja"), tr("Nein"));
    CDialogAnswerer::ExecMessageBox(&box);
    return box.YesClicked();
}

void CStencilPainter::OnUpdate()
{
    Update();
}

void CStencilPainter::OnSetNewStencil(bool bState)
{
    SetNewStencil(bState);
}

void CStencilPainter::OnCreatePixmap()
{
    // Only marks; the work waits for the next GetPixmap(), so several changes in a row cost one
    // rebuild.
    m_bPixmapsOutdated = true;
}

void CStencilPainter::OnZoomUpdated()
{
    // The label has the last word on the zoom: Update() reads its strength back and sets the
    // slider to it.
    m_pStencilLabel->SetZoomStrengthRel(m_pZoomSlider->GetValueFloat());
    Update();
}

void CStencilPainter::OnEnableVariation(bool b)
{
    m_bVariationEnabled = b;
    // The variation is drawn into image 0 itself, so the switch needs a rebuild and not just a
    // repaint.
    m_bPixmapsOutdated = true;
    Update();
}

void CStencilPainter::OnVariationIntensityUpdated()
{
    m_fVariationIntensity = m_pVariationIntensitySlider->GetValueF();
    m_bPixmapsOutdated = true;
    Update();
}

void CStencilPainter::OnEnableStencils(bool b)
{
    m_bStencilsEnabled = b;
    m_bPixmapsOutdated = true;
    Update();
    emit stencilsEnabledChanged(b);
}

void CStencilPainter::OnShowSources(bool b)
{
    m_bShowSources = b;
    m_bPixmapsOutdated = true;
    Update();
}

void CStencilPainter::OnRecalcAll()
{
    const unsigned n = m_pStencilLabel->GetNumStencils();
    // Also guards the division by n in the loop.
    if (n > 0)
    {
        // Has to live until the end of the block, since the category, title and messages below
        // belong to its run.
        HDRProgressThread progress(1, 0);
        HDRProgressThread::OpenCategory(19, false);
        HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Neuberechnung"));
        QElapsedTimer timer;
        timer.start();
        unsigned done = 0;
        // Visits every slot because stencils need not lie in the first n. Only slots that the
        // label reports as updated count: with 4 stencils the second success gives 2 / 4 = 0.5,
        // however many empty slots lie between.
        for (unsigned slot = 0; slot < kStencilSlots; ++slot)
        {
            if (m_pStencilLabel->UpdateStencilData(slot, false))
                ++done;
            HDRProgressThread::AddMessage(19, static_cast<float>(done) / static_cast<float>(n));
        }
        std::printf("OnRecalcAll: %lld ms\n", static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);
        // The progress object is still alive here, so its final state stands for another quarter
        // of a second.
        QThread::msleep(250);
    }
    Update();
}

void CStencilPainter::OnDeleteAll()
{
    if (m_pStencilLabel->GetNumStencils() > 0 &&
        AskSafety(QT_TR_NOOP("Alle Korrekturen löschen"), QT_TR_NOOP("Sollen alle Korrekturen wirklich gelöscht werden?"),
                  "CStencilPainter::OnDeleteAll() -> Security query suppressed."))
    {
        // Empties the label only. Unlike this class's own Clear(), it keeps the switches, the
        // variation intensity and the size for new stencils.
        m_pStencilLabel->Clear();
        m_bPixmapsOutdated = true;
    }
    Update();
}

void CStencilPainter::OnNewStencil(bool b)
{
    // New-stencil mode and a selection exclude each other, so the selection goes before the mode
    // is set and the controls are updated.
    if (b)
        m_pStencilLabel->Deselect();
    m_bNewStencil = b;
    Update();
}

void CStencilPainter::OnNewSizeUpdated()
{
    // Changes the template alone; stencils already placed keep their radius.
    m_sTemplate.fRadiusRel = SStencilData::PercentToRadiusRel(m_pNewStencilSizeSlider->GetValueFloat());
    Update();
}

// Runs while the slider moves and only stores the radius. OnSizeUpdateFinished() follows with the
// recalculation once the slider is let go.
void CStencilPainter::OnSizeUpdated()
{
    UpdateSelectedSize(false);
    Update();
}

void CStencilPainter::OnSizeUpdateFinished()
{
    UpdateSelectedSize(true);
    Update();
}

// The button forces best match on, while the label's signal, handled in OnToggleBestMatch(), flips
// it.
void CStencilPainter::OnBestMatch()
{
    UpdateBestMatch(false);
    Update();
}

void CStencilPainter::OnToggleBestMatch()
{
    UpdateBestMatch(true);
    Update();
}

void CStencilPainter::OnDeleteSelected()
{
    if (m_pStencilLabel->IsSelected() &&
        AskSafety(QT_TR_NOOP("Korrektur löschen"), QT_TR_NOOP("Soll die ausgewählte Korrektur wirklich gelöscht werden?"),
                  "CStencilPainter::OnDeleteSelected() -> Security query suppressed."))
    {
        m_pStencilLabel->DeleteSelected();
        m_bPixmapsOutdated = true;
    }
    Update();
}

void CStencilPainter::OnFinish()
{
    accept();
}

void CStencilPainter::enterEvent(QEnterEvent* event)
{
    m_bPointerInside = true;
    Update();
    GUI::CDialog::enterEvent(event);
}

void CStencilPainter::leaveEvent(QEvent* event)
{
    // A leave event can also arrive while the pointer is still over the window's rectangle, for
    // instance when a popup covers it. Only a position outside counts as leaving; both values are
    // screen coordinates.
    if (!geometry().contains(QCursor::pos()))
    {
        m_bPointerInside = false;
        Update();
    }
    GUI::CDialog::leaveEvent(event);
}

// The order matters: the label gets its initial zoom first, then that strength becomes the zoom
// slider's reset value, and Update() brings the controls in line with both.
void CStencilPainter::showEvent(QShowEvent* event)
{
    Reset();
    m_pStencilLabel->SetInitialZoom();
    m_pZoomSlider->SetResetValueFloat(m_pStencilLabel->GetZoomStrengthRel());
    Update();
    setFocus();
    GUI::CDialog::showEvent(event);
}

// ---- the result and the project ------------------------------------------------------------------------

CResultFinish::SStencils CStencilPainter::ResultStencils()
{
    CResultFinish::SStencils stencils;
    // With the stencils switched off the result gets an empty set, matching what image 0 shows,
    // while the label keeps its stencils.
    if (!m_bStencilsEnabled)
        return stencils;
    const SStencilRawData& raw = m_pStencilLabel->GetStencilRawData();
    // Caps the count at the slot number before the raw arrays are read. The five lists have equal
    // length, and index i means the same stencil in each.
    const unsigned n = std::min<unsigned>(raw.uiNumStencils, kStencilSlots);
    stencils.dstX.assign(raw.fDstPosX, raw.fDstPosX + n);
    stencils.dstY.assign(raw.fDstPosY, raw.fDstPosY + n);
    stencils.srcX.assign(raw.fSrcPosX, raw.fSrcPosX + n);
    stencils.srcY.assign(raw.fSrcPosY, raw.fSrcPosY + n);
    stencils.radius.assign(raw.fRadiusRel, raw.fRadiusRel + n);
    return stencils;
}

namespace
{
// Saving and loading share these two names; changing one makes stencils in existing projects
// unreadable.
const QString kStencilGroup = QStringLiteral("StencilPainter");
const QString kStencilArray = QStringLiteral("Stencils");

// A stored position: a finite fraction 0..1.
bool ReadFraction(const QSettings& settings, const QString& key, double* value)
{
    bool ok = false;
    *value = settings.value(key).toDouble(&ok);
    // A missing key or plain text leaves ok false. Text such as nan or 1.2 does convert and is
    // stopped by the other tests. *value is overwritten even on false.
    return ok && std::isfinite(*value) && *value >= 0.0 && *value <= 1.0;
}
} // namespace

bool CStencilPainter::SaveProject(QSettings& settings, const QString&) const
{
    settings.beginGroup(kStencilGroup);
    // An empty key removes everything in the current group. Otherwise, saving 2 stencils over an
    // earlier 5 would leave entries 3 to 5 behind in the file.
    settings.remove(QString());
    settings.setValue(QStringLiteral("Enabled"), m_bStencilsEnabled);
    settings.beginWriteArray(kStencilArray);
    int written = 0;
    for (unsigned i = 0; i < kStencilSlots; ++i)
    {
        if (!m_pStencilLabel->IsStencilValid(i))
            continue;
        const SStencilData& d = m_pStencilLabel->Slot(i).GetData();
        // Numbers the entries without gaps: slots 0, 2 and 5 become entries 0, 1 and 2. endArray()
        // derives the stored count from the highest index used.
        settings.setArrayIndex(written++);
        settings.setValue(QStringLiteral("DstX"), d.fDstPosRel.x());
        settings.setValue(QStringLiteral("DstY"), d.fDstPosRel.y());
        settings.setValue(QStringLiteral("SrcX"), d.fSrcPosRel.x());
        settings.setValue(QStringLiteral("SrcY"), d.fSrcPosRel.y());
        settings.setValue(QStringLiteral("Radius"), static_cast<double>(d.fRadiusRel));
        settings.setValue(QStringLiteral("BestMatch"), d.bBestMatch);
    }
    settings.endArray();
    settings.endGroup();
    return true;
}

// Replaces the current set, even when the settings hold none: then the window ends up empty with
// stencils enabled, and the return is true. False means that something was left out, not that
// nothing was loaded.
bool CStencilPainter::LoadProject(QSettings& settings, const QString&)
{
    Clear();
    settings.beginGroup(kStencilGroup);
    const bool enabled = settings.value(QStringLiteral("Enabled"), true).toBool();
    const int count = settings.beginReadArray(kStencilArray);
    // More entries than slots rejects the whole array instead of cutting it short; the loop then
    // does not run at all.
    const bool fits = count >= 0 && count <= static_cast<int>(kStencilSlots);
    bool whole = fits;
    unsigned slot = 0;
    for (int i = 0; fits && i < count; ++i)
    {
        settings.setArrayIndex(i);
        double dx = 0.0, dy = 0.0, sx = 0.0, sy = 0.0;
        bool okRadius = false;
        // The range test below allows 1e-6 on both sides because a radius at a limit may have
        // passed through float: 0.1 comes back as about 0.1000000015. Written as a negated range,
        // it also turns away nan.
        const double radius = settings.value(QStringLiteral("Radius")).toDouble(&okRadius);
        // A stencil out of the picture or of the radius range is left out; the others stay.
        if (!ReadFraction(settings, QStringLiteral("DstX"), &dx) || !ReadFraction(settings, QStringLiteral("DstY"), &dy) ||
            !ReadFraction(settings, QStringLiteral("SrcX"), &sx) || !ReadFraction(settings, QStringLiteral("SrcY"), &sy) ||
            !okRadius || !(radius >= kStencilRadiusMin - 1e-6 && radius <= kStencilRadiusMax + 1e-6))
        {
            whole = false;
            continue;
        }
        SStencilData d;
        d.fDstPosRel = QPointF(dx, dy);
        d.fSrcPosRel = QPointF(sx, sy);
        d.fRadiusRel = static_cast<float>(radius);
        d.bBestMatch = settings.value(QStringLiteral("BestMatch"), false).toBool();
        // The slot advances only for accepted entries: if entry 1 of three is left out, entries 0
        // and 2 fill slots 0 and 1.
        m_pStencilLabel->SetStencilData(slot++, d);
    }
    settings.endArray();
    settings.endGroup();
    if (count > static_cast<int>(kStencilSlots))
    {
        std::printf("CStencilPainter::LoadProject() -> %d stencils, at most %u are kept: none loaded\n", count,
                    kStencilSlots);
        std::fflush(stdout);
    }
    // Comes after Clear(), which switches the stencils on, so that the stored state is the one
    // that remains and is signalled last.
    SetStencilsEnabled(enabled);
    return whole;
}
