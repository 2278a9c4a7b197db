/*
 * Fills the panels around the RAW picture: a scrolling strip of exposure thumbnails, a row of
 * category buttons, a histogram and the view options. The strip is rebuilt from the document's
 * series in Init, and a thumbnail's calculation starts only while part of it is visible. User
 * actions render nothing here: they change the widget's own state or the image of g_pRawModule,
 * then emit a signal for a listener to act on. The histogram needs the engine lock but only tries
 * for it, so a busy engine leaves the old drawing in place.
 */
#include "windows/raw/CRawModuleParts.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "exposure/CRawModuleValueContainer.h"
#include "kit/support/GUIDrawHelpers.h"
#include "kit/GUISlider.h"
#include "kit/support/Helper.h"
#include "runtime/MP_enginelock.h"
#include "theme/HDRTheme.h"
#include "views/MP_stats.h"
#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleControls.h"
#include "windows/raw/CRawModuleWidgets.h"

// GetCalcBuffer hands this one buffer to every thumbnail label, so its contents must not be taken
// as belonging to a particular exposure.
Helper::CGrowingBuffer<unsigned short> CRawModuleExposureLabel::g_usImageBuffer;

// ---- thumbnail ----

CRawModuleExposureLabel::CRawModuleExposureLabel(CRawModuleExposure* exposure)
    : CRawModuleLabel(exposure, true), m_pExposure(exposure)
{
    // The paint covers the whole label: the entry beneath it is not drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Separates marking from starting. With calc set, the label is marked as outdated even if it is
// scrolled out of view; a later call with calc false then starts the work once the label can be
// seen.
void CRawModuleExposureLabel::Update(bool calc, const SRawModuleData& data)
{
    if (calc)
        SetNeedsCalc(true);
    else if (!NeedsCalc())
        return; // nothing new to show: a new picture, the selection and the indicator repaint it themselves
    // The source index is -1 until the strip assigns one; cast straight to unsigned it would
    // become a huge index, so it is clamped to 0 first.
    if (!visibleRegion().isEmpty())
        StartCalc(static_cast<unsigned>(std::max(0, m_pExposure->m_iSourceIdx)), data);
}

// Paints from back to front: margins, background, picture, selection frame, progress. Because the
// label is marked as opaque, Qt clears nothing beforehand, so each pixel of the rectangle has to
// be covered here or stale content would show.
void CRawModuleExposureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the pixels beneath instead of blending with them, so nothing from an
    // earlier paint shows through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect cr = contentsRect();
    if (cr != rect())
    {
        // The region difference leaves just the strips between the label's edge and its contents,
        // up to four rectangles, so the contents area isn't filled twice.
        const QRegion margins = QRegion(rect()) - QRegion(cr);
        for (const QRect& r : margins)
            painter.fillRect(r, BackgroundColor());
    }
    painter.fillRect(cr, BackgroundColor());
    const QPixmap pm = pixmap();
    if (!pm.isNull())
    {
        // Centres the scaled picture in the contents. For contents of 160 by 120 and a scaled size
        // of 160 by 106, x is 0 and y is lround(0.5 * 14) = 7. The clamp to 0 keeps the origin
        // inside the contents should the scaled size come out larger.
        const QSize s = Helper::MathAdjustAspect(cr.size(), pm.size());
        const int x = std::max(0, static_cast<int>(std::lround(0.5 * (cr.width() - s.width()))));
        const int y = std::max(0, static_cast<int>(std::lround(0.5 * (cr.height() - s.height()))));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(QRect(cr.x() + x, cr.y() + y, s.width(), s.height()), pm);
    }
    if (m_pExposure->m_bSelected)
        DrawSelectedFrame(painter);
    // Back to blending before the progress is drawn: in Source mode translucent or smoothed pixels
    // would replace the picture under them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawProgress(painter);
}

// Draws four nested one-pixel rectangles just inside the contents: dark, select colour, select
// colour, dark. The dark lines on both sides keep the coloured band distinct from the picture and
// from the background.
void CRawModuleExposureLabel::DrawSelectedFrame(QPainter& painter) const
{
    bool ok = false;
    // The theme value must be plain hexadecimal digits, since a leading # fails to parse. If it
    // can't be read, no frame is drawn, though the entry still counts as selected.
    const uint rgb = Theme::ResolveCurrent(QStringLiteral("STYLE_SELECTCOLOR")).toUInt(&ok, 16);
    if (!ok)
        return;
    const QColor select = QColor::fromRgb(rgb);
    const QColor dark(0x2E, 0x2E, 0x2E);
    const QRect cr = contentsRect();
    for (int inset = 0; inset < 4; ++inset)
    {
        painter.setPen(QPen(inset == 1 || inset == 2 ? select : dark, 1, Qt::SolidLine));
        // QRect's right() and bottom() are the last pixels inside, so the lines stay within the
        // contents. With contents from x = 0 to 159, inset 0 draws at 0 and 159 and inset 3 at 3
        // and 156.
        const QRect r = cr.adjusted(inset, inset, -inset, -inset);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
}

// ---- one entry ----

CRawModuleExposure::CRawModuleExposure(CRawModuleExposureSeries* series)
    : QGroupBox(nullptr), m_pExposureSeries(series)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    m_pLabel = new CRawModuleExposureLabel(this);
    m_pLabel->setFixedSize(160, 120);
    // The connection is made only at construction, so g_pRawModule has to exist before the strip
    // builds its entries if their update requests are to reach it.
    if (g_pRawModule)
        connect(m_pLabel, &CRawModuleLabel::SigUpdate, g_pRawModule, &CRawModule::OnUpdate);
    layout->addWidget(m_pLabel, 0, Qt::AlignHCenter);
    m_pMasterLabel = new QLabel(tr("Masterbild"), this);
    layout->addWidget(m_pMasterLabel, 0, Qt::AlignLeft);
    setStyleSheet(QStringLiteral("QGroupBox { margin-top: 8px; }"));
    // Has to come last, because Init uses both labels created above.
    Init();
}

// Puts the entry back into its unassigned state: no picture, not selected, not master, no source.
// The strip sets the index and the master flag after construction, so calling this later would
// lose them.
void CRawModuleExposure::Init()
{
    Exit();
    m_bSelected = false;
    m_bMaster = false;
    m_iSourceIdx = -1;
    m_pLabel->Init();
    m_pMasterLabel->hide();
    setTitle(QString::fromLatin1(SRawModuleData::pcEMPTY));
}

void CRawModuleExposure::Exit()
{
    m_pLabel->Exit();
}

// Shortens the file name to the current width, which is why it runs again on resize and show; the
// tooltip keeps the whole name. The series comes from the label, so the label needs its document
// first. If the index no longer fits the series or the slot is null, the old title stays.
void CRawModuleExposure::UpdateTitle()
{
    const CExposureSeries* series = m_pLabel->Series();
    if (!series || m_iSourceIdx < 0 || m_iSourceIdx >= series->m_vecExposures.size() ||
        !series->m_vecExposures[m_iSourceIdx])
        return;
    const QString name = series->m_vecExposures[m_iSourceIdx]->m_strFileName;
    setTitle(GUI::TruncateString(name, QStringLiteral("..."), font(), width()));
    setToolTip(RawModuleControls::ToolTip(name));
}

void CRawModuleExposure::mousePressEvent(QMouseEvent* event)
{
    // Carries no index: the strip's signal mapper knows the entry's position and passes it to
    // OnExposureClicked.
    if (event->button() == Qt::LeftButton)
        emit SigClicked();
    QGroupBox::mousePressEvent(event);
}

void CRawModuleExposure::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    UpdateTitle();
}

void CRawModuleExposure::showEvent(QShowEvent* event)
{
    // SetMaster only stores the flag and Init hides the label, so this is where the flag becomes
    // visible. Changing it on an entry already shown has no effect on screen until the next show.
    m_pMasterLabel->setVisible(m_bMaster);
    UpdateTitle();
    QGroupBox::showEvent(event);
}

// ---- the strip ----

CRawModuleExposureSeries::CRawModuleExposureSeries(QWidget* parent) : QScrollArea(parent)
{
    setFixedWidth(222);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::MinimumExpanding);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    // Scrolling can uncover thumbnails that were marked as outdated but not started while out of
    // view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CRawModuleExposureSeries::OnSliderValueChanged);
    auto* inner = new QWidget(this);
    m_pLayout = new QVBoxLayout(inner);
    GUI::AdjustLayout(m_pLayout);
    // Makes the inner widget follow the layout's size hint. The scroll area doesn't resize its
    // content itself, so without this the strip wouldn't grow as entries are added.
    m_pLayout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(inner);
    m_pSignalMapper = new QSignalMapper(this);
    connect(m_pSignalMapper, &QSignalMapper::mappedInt, this, &CRawModuleExposureSeries::OnExposureClicked);
}

void CRawModuleExposureSeries::setDocument(CDocument* document)
{
    m_pDocument = document;
}

// Rebuilds the strip from the document's current series. Two numberings meet here: the source
// index counts in the series, while the strip position counts in m_aExposures, and skipped
// exposures make them differ. Clicks and selection use the strip position; calculation and titles
// use the source index.
void CRawModuleExposureSeries::Init()
{
    RawModuleControls::NoteInit("strip");
    Exit();
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    int master = -1;
    if (series)
    {
        for (int i = 0; i < series->m_vecExposures.size(); ++i)
        {
            CExposure* e = series->m_vecExposures[i];
            // With a series of a normal, a synthetic and a master exposure, the strip gets two
            // entries with source indices 0 and 2, and master becomes strip position 1.
            if (!e || e->m_bSynthetic)
                continue;
            auto* entry = new CRawModuleExposure(this);
            // Set before the entry is shown, since UpdateTitle reads the file name through the
            // label's series.
            entry->m_pLabel->setDocument(m_pDocument);
            entry->SetSourceIdx(static_cast<unsigned>(i));
            if (e->m_bMaster)
            {
                entry->SetMaster(true);
                master = static_cast<int>(m_aExposures.size());
            }
            m_pLayout->addWidget(entry);
            m_aExposures.append(entry);
        }
    }
    for (int k = 0; k < m_aExposures.size(); ++k)
    {
        // The mapping carries the strip position, so a change in the order of m_aExposures would
        // need new mappings.
        m_pSignalMapper->setMapping(m_aExposures[k], k);
        connect(m_aExposures[k], &CRawModuleExposure::SigClicked, m_pSignalMapper,
                qOverload<>(&QSignalMapper::map));
    }
    // If no exposure is marked as master this is -1, and SelectExposure leaves the strip without a
    // selection. If several are marked, the last one is selected.
    SelectExposure(master);
    // With fewer than two entries there is nothing to choose between, so the strip hides, and
    // Update then does no work for it.
    setVisible(m_aExposures.size() > 1);
}

// Removes the entries from the mapper and the layout before deleting them. Deletion is immediate,
// so this must not run from within an entry's click signal: mousePressEvent still uses the entry
// after the emit.
void CRawModuleExposureSeries::Exit()
{
    for (CRawModuleExposure* e : m_aExposures)
    {
        m_pSignalMapper->removeMappings(e);
        m_pLayout->removeWidget(e);
        delete e;
    }
    m_aExposures.clear();
}

// While the strip is hidden the call stops here, so a request to recalculate doesn't mark the
// labels either.
void CRawModuleExposureSeries::Update(bool calc, const SRawModuleData& data)
{
    if (!isVisible())
        return;
    for (CRawModuleExposure* e : m_aExposures)
        e->Update(calc, data);
}

// Counts thumbnails still marked for calculation, including those scrolled out of view.
int CRawModuleExposureSeries::GetNumNeedsCalc() const
{
    return static_cast<int>(std::count_if(m_aExposures.begin(), m_aExposures.end(),
                                          [](const CRawModuleExposure* e) { return e->NeedsCalc(); }));
}

void CRawModuleExposureSeries::DeselectAll()
{
    for (CRawModuleExposure* e : m_aExposures)
        e->Select(false);
}

// Clearing the old selection first keeps at most one entry selected. An index out of range changes
// nothing, so the current selection survives it. No signal is emitted, which lets Init use it
// without causing an update.
void CRawModuleExposureSeries::SelectExposure(int idx)
{
    if (idx < 0 || idx >= m_aExposures.size())
        return;
    DeselectAll();
    m_aExposures[idx]->Select(true);
    // Select only stores the flag. Both the entry that loses the frame and the one that gains it
    // need a repaint, so the labels are simply all refreshed.
    for (CRawModuleExposure* e : m_aExposures)
        e->m_pLabel->update();
}

int CRawModuleExposureSeries::GetSelectedExposureIdx() const
{
    for (int i = 0; i < m_aExposures.size(); ++i)
        if (m_aExposures[i]->IsSelected())
            return i;
    return -1;
}

// Translates the strip position into the index within the series, or gives -1 when nothing is
// selected.
int CRawModuleExposureSeries::GetSelectedExposureSourceIdx() const
{
    const int i = GetSelectedExposureIdx();
    return i < 0 ? -1 : m_aExposures[i]->SourceIdx();
}

void CRawModuleExposureSeries::OnExposureClicked(int idx)
{
    SelectExposure(idx);
    emit SigUpdate(5);
}

void CRawModuleExposureSeries::OnSliderValueChanged(int)
{
    // Once no thumbnail is waiting, scrolling costs nothing more than moving the content.
    if (GetNumNeedsCalc() > 0)
        emit SigUpdate(4);
}

// Brings the selected entry into view, or goes to the top when there is none. Jumping to the
// bottom first gives a fixed starting point: ensureWidgetVisible scrolls only as far as needed, so
// the result doesn't depend on where the strip stood before. An entry above the last page ends up
// near the upper edge, with a margin of 50 pixels.
void CRawModuleExposureSeries::AdjustScrollAera()
{
    const int i = GetSelectedExposureIdx();
    if (i >= 0)
    {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        ensureWidgetVisible(m_aExposures[i], 50, 50);
    }
    else
    {
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
}

void CRawModuleExposureSeries::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    AdjustScrollAera();
}

// ---- category selector ----

CRawModuleSelector::CRawModuleSelector(QWidget* parent) : GUI::CSectionFrame(parent)
{
    setFixedWidth(380);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(18);
    layout->setContentsMargins(12, 14, 12, 18);
    layout->addSpacing(6);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(true);
    // Reacts when the button goes down, not on release. A checked state set by code doesn't
    // trigger it.
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CRawModuleSelector::OnSelection);
    // Indexed by button position, and the group is that position minus 1. The digits in the icon
    // names aren't the index: position 9, group 8, uses the icon with 10 in its name.
    static const char* const kIcons[11] = {
        "Raw_Cat00_All",          "Raw_Cat01_WhiteBalance", "Raw_Cat02_DeNoise", "Raw_Cat03_ColorBalance",
        "Raw_Cat04_Luminance",    "Raw_Cat05_Detail",       "Raw_Cat06_Color",   "Raw_Cat07_Palette",
        "Raw_Cat08_Verzeichnung", "Raw_Cat10_FX",           "Raw_Cat09_General"};
    for (int pos = 0; pos < 11; ++pos)
    {
        const int group = pos - 1;
        // An unused group gets no button, so Button() returns null for it and callers have to
        // check.
        if (group >= 0 && !CRawModuleValueContainer::sIsGroupInUse(group))
            continue;
        const QString tip = group < 0 ? tr("tooltip Raw Adjust Window Category Selector All")
                                      : tr("tooltip Raw Adjust Window Category Selector %1")
                                            .arg(CRawModuleValueContainer::sGetGroupName(group));
        CRawModuleGroupButton* b = CRawModuleGroupButton::Create(group, QLatin1String(kIcons[pos]), tip);
        b->setParent(this);
        m_pButtonGroup->addButton(b, group);
        m_aButtons.append(b);
        // The button at position 1 takes the stretch and is aligned right. Free space thus gathers
        // between the first button, which stays at the left, and the others, which sit together at
        // the right.
        if (pos == 0)
            layout->addWidget(b, 0, Qt::AlignLeft);
        else
            layout->addWidget(b, pos == 1 ? 1 : 0, Qt::AlignRight);
    }
    layout->addSpacing(6);
}

CRawModuleGroupButton* CRawModuleSelector::Button(int group) const
{
    for (CRawModuleGroupButton* b : m_aButtons)
        if (b->m_iGroup == group)
            return b;
    return nullptr;
}

// Checking the button by code doesn't emit idPressed, so the selection is announced explicitly.
void CRawModuleSelector::Init()
{
    RawModuleControls::NoteInit("selector");
    if (CRawModuleGroupButton* b = Button(-1))
        b->setChecked(true);
    OnSelection(-1);
}

void CRawModuleSelector::Update()
{
    const CRawModuleControls* panel = g_pRawModule ? g_pRawModule->m_pControls : nullptr;
    // Only groups 0 to 9 can be marked as modified. The button with group -1 stays unmarked, and
    // without a control panel the marks are cleared.
    for (CRawModuleGroupButton* b : m_aButtons)
        b->SetModified(b->m_iGroup >= 0 && b->m_iGroup <= 9 && panel && panel->IsGroupModified(b->m_iGroup));
}

// ---- histogram ----

CRawModuleHistogramm::CRawModuleHistogramm(const QSize& size, QWidget* parent)
    : QLabel(parent), m_sizeHistogramm(size)
{
    setFixedSize(size);
}

// Wraps the pixel buffer as an image without copying, so the buffer must already hold width times
// height 32-bit pixels. The row length is in bytes: a width of 356 gives 1424.
void CRawModuleHistogramm::ShowBuffer()
{
    const int w = m_sizeHistogramm.width();
    const int h = m_sizeHistogramm.height();
    const QImage image(reinterpret_cast<const uchar*>(m_uiBuffer.GetBuffer()), w, h, w * 4,
                       QImage::Format_ARGB32);
    // A copy of its own: the buffer is drawn into again at the next refresh.
    setPixmap(QPixmap::fromImage(image.copy()));
}

// Draws the histogram for the state without a picture by passing a null image of size 0 by 0. If
// the engine is busy, the label keeps what it shows.
void CRawModuleHistogramm::Init()
{
    const int w = m_sizeHistogramm.width();
    const int h = m_sizeHistogramm.height();
    if (w <= 0 || h <= 0)
        return;
    // Widened before multiplying, so the product can't overflow int. The size counts pixels, not
    // bytes: 356 by 142 needs 50552.
    m_uiBuffer.Allocate(static_cast<std::uint64_t>(w) * h);
    MP::EngineTryLock lock;
    if (!lock.ownsLock())
        return;
    MP_UI_calcHistogram(nullptr, m_uiBuffer.GetBuffer(), w, 0, 0, w, h, 1, 1, 1, 1, 0, 0);
    ShowBuffer();
}

void CRawModuleHistogramm::Update(const SRawModuleImageParam& param)
{
    const int w = m_sizeHistogramm.width();
    const int h = m_sizeHistogramm.height();
    if (w <= 0 || h <= 0 || !param.IsValid())
        return;
    m_uiBuffer.Allocate(static_cast<std::uint64_t>(w) * h);
    // Trying the lock instead of waiting for it keeps the user interface responsive during a long
    // calculation. The lock is held until the function returns.
    MP::EngineTryLock lock;
    if (!lock.ownsLock())
        return; // the engine is busy: the previous histogram stays until the next image
    // Only a result of 0 reaches the screen; with any other result the previous histogram stays,
    // even if the buffer was partly rewritten.
    if (MP_UI_calcHistogram(param.pusImage, m_uiBuffer.GetBuffer(), w, param.sizeImage.width(),
                            param.sizeImage.height(), w, h, 1, 1, 1, 1, 0, 0) == 0)
        ShowBuffer();
}

void CRawModuleTopControls::Init()
{
    RawModuleControls::NoteInit("histogram");
    m_pHistogramm->Init();
}

CRawModuleTopControls::CRawModuleTopControls(QWidget* parent) : GUI::CSectionFrame(parent)
{
    setFixedWidth(380);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    QMargins m = layout->contentsMargins();
    // Lowers the margin by 12 but never below 0: a bottom margin of 9 becomes 0, not -3.
    m.setBottom(std::max(0, m.bottom() - 12));
    layout->setContentsMargins(m);
    m_pHistogramm = new CRawModuleHistogramm(QSize(356, 142), this);
    layout->addWidget(m_pHistogramm, 0, Qt::AlignHCenter);
}

// ---- view options ----

CRawModuleOptions::CRawModuleOptions(QWidget* parent) : GUI::CSectionFrame(parent)
{
    setFixedWidth(380);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    QMargins m = layout->contentsMargins();
    m.setTop(std::max(0, m.top() - 6));
    m.setBottom(std::max(0, m.bottom() - 12));
    layout->setContentsMargins(m);
    layout->addSpacing(6);
    m_pPreviewModeButton = new QPushButton(this);
    m_pPreviewModeButton->setFixedSize(30, 30);
    m_pPreviewModeButton->setCheckable(true);
    m_pPreviewModeButton->setIcon(QIcon::fromTheme(QStringLiteral("RAWPreviewMode_off"), QIcon()));
    // Records the name of the icon in use, because a QIcon can't easily be compared.
    // UpdateControls checks this property to see whether a new icon is needed.
    m_pPreviewModeButton->setProperty("iconName", QStringLiteral("RAWPreviewMode_off"));
    m_pPreviewModeButton->setToolTip(
        RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Preview Mode")));
    connect(m_pPreviewModeButton, &QPushButton::toggled, this, &CRawModuleOptions::OnPreviewModeEnable);
    layout->addWidget(m_pPreviewModeButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addSpacing(4);
    m_pSmoothTransformButton = new QPushButton(this);
    m_pSmoothTransformButton->setFixedSize(30, 30);
    m_pSmoothTransformButton->setCheckable(true);
    m_pSmoothTransformButton->setIcon(QIcon::fromTheme(QStringLiteral("RAWDisplayQuality"), QIcon()));
    m_pSmoothTransformButton->setToolTip(
        RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Smooth Transform")));
    connect(m_pSmoothTransformButton, &QPushButton::toggled, this,
            &CRawModuleOptions::OnSmoothTransformEnable);
    layout->addWidget(m_pSmoothTransformButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addSpacing(6);
    m_pZoomSlider = new GUI::CSlider(this, tr("Zoom"), tr("-"), tr("+"));
    m_pZoomSlider->SetStyleSheet(QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"));
    m_pZoomSlider->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_pZoomSlider->SetResetValueFloat(0.0f);
    m_pZoomSlider->SetValueFloat(0.5f, true);
    m_pZoomSlider->SetSmoothUpdate(true);
    m_pZoomSlider->setToolTip(RawModuleControls::ToolTip(tr("tooltip Raw Adjust Window Zoom")));
    connect(m_pZoomSlider, &GUI::CSlider::SigValueChanged, this, &CRawModuleOptions::OnZoom);
    layout->addWidget(m_pZoomSlider);
    layout->addSpacing(6);
}

// Sets only the two fields. The buttons keep their old look until the next UpdateControls.
void CRawModuleOptions::Init()
{
    RawModuleControls::NoteInit("options");
    m_bPreviewMode = true;
    m_bSmoothTransform = true;
}

void CRawModuleOptions::UpdateControls()
{
    {
        // Without the blockers setChecked would emit toggled, and the slots would treat this
        // refresh as a user action: a changed preview mode would reset the zoom and request
        // another update.
        const QSignalBlocker b1(m_pPreviewModeButton);
        const QSignalBlocker b2(m_pSmoothTransformButton);
        m_pPreviewModeButton->setChecked(m_bPreviewMode);
        m_pSmoothTransformButton->setChecked(m_bSmoothTransform);
    }
    // The icon is looked up and set only when the mode changed (each setting repaints the button).
    const QString icon =
        m_bPreviewMode ? QStringLiteral("RAWPreviewMode") : QStringLiteral("RAWPreviewMode_off");
    if (m_pPreviewModeButton->property("iconName").toString() != icon)
    {
        m_pPreviewModeButton->setIcon(QIcon::fromTheme(icon, QIcon()));
        m_pPreviewModeButton->setProperty("iconName", icon);
    }
    // The image holds the actual zoom, which can change without the slider, so the slider is
    // brought into line with it here.
    if (g_pRawModule && g_pRawModule->m_pImage)
        m_pZoomSlider->SetValueFloat(g_pRawModule->m_pImage->GetZoomStrengthRel(), true);
}

// The field is set before the signals, so directly connected listeners already read the new mode.
// The zoom reset goes out before the update, so the update can work with the reset zoom.
void CRawModuleOptions::OnPreviewModeEnable(bool on)
{
    m_bPreviewMode = on;
    emit SigResetZoom();
    emit SigUpdate(5);
}

void CRawModuleOptions::OnSmoothTransformEnable(bool on)
{
    m_bSmoothTransform = on;
    emit SigUpdate(4);
}

// Passes the slider's value on to the image. The update is requested even when there is no image
// to receive it.
void CRawModuleOptions::OnZoom()
{
    if (g_pRawModule && g_pRawModule->m_pImage)
        g_pRawModule->m_pImage->SetZoomStrengthRel(m_pZoomSlider->GetValueFloat());
    emit SigUpdate(4);
}
