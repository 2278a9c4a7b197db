/*
 * Holds one exposure series as a row of thumbnails with a rendered preview, and turns mouse and
 * menu input on the row into signals. Adding or removing an image changes the series first and
 * then runs RefreshExposureSeries, which redraws thumbnails and preview at steps that widen as the
 * series grows. Thumbnail i stands for image i of the series, and lookups and removals rely on
 * that. Hovering and cut and paste go through static members of HDRBatchWindow that the rows
 * share, while merge and render inputs are read through a pointer the row does not own.
 */
#include "windows/batch/HDRBatchExposureWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

#include "batch/CBatchCalculation.h"
#include "host/COptions.h"
#include "windows/batch/HDRBatchWindow.h"
#include "theme/HDRTheme.h"

namespace
{
QString BatchRowToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

QPixmap BatchRowPixmap(const QImage& image)
{
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
} // namespace

// Does not call the base class, so setScaledContents has no effect on the drawing and the picture
// is never stretched out of its aspect.
void _HDRExposureLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame and background of the style sheet, then the picture scaled into the label with its
    // aspect kept, fast, centred.
    QStyleOption option;
    // PE_Widget draws the style sheet's box for a widget that paints itself. It has to come before
    // the picture, which its background would otherwise cover.
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    // One pixel stays free on each side: a 300 x 200 picture in a 44 x 34 thumbnail is fitted into
    // 42 x 32, becomes 42 x 28 and is drawn at (1, 3).
    const QSize fitted = picture.size().scaled(width() - 2, height() - 2, Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                             fitted.height()),
                       picture);
}

void HDRPreviewLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit SigDoubleClicked();
    _HDRExposureLabel::mouseDoubleClickEvent(event);
}

// Builds all labels and actions once; later refreshes only fill, empty, show or hide them. Outside
// mode 0 the group box has no check box, so such a row cannot be deactivated.
HDRBatchExposureWidget::HDRBatchExposureWidget(int iBrowserMode, const SBatchPreviewInputs* inputs, QWidget* parent)
    : QGroupBox(parent), m_iBrowserMode(iBrowserMode), m_pInputs(inputs)
{
    setCheckable(iBrowserMode == 0);
    setChecked(true);
    setToolTip(BatchRowToolTip(iBrowserMode == 0 ? tr("gefundene Belichtungsreihe")
                                                 : tr("gefundene Belichtungsreihe Browser")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    auto* thumbnails = new QVBoxLayout();
    thumbnails->setSpacing(0);
    layout->addLayout(thumbnails);
    // The lines add up to 15 + 15 + 3 = 33, the value of kThumbnails; change both together.
    const int perLine[3] = {15, 15, 3};
    m_ExposureLabels.reserve(kThumbnails);
    for (int line = 0; line < 3; ++line)
    {
        auto* row = new QHBoxLayout();
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->setSpacing(-2);
        thumbnails->addLayout(row);
        for (int i = 0; i < perLine[line]; ++i)
        {
            auto* label = new _HDRExposureLabel(this);
            label->setFixedSize(44, 34);
            label->setScaledContents(true);
            label->setLineWidth(0);
            label->m_bCheckable = false;
            // The size is read before append, so labels 0 to 14, the first line, start visible and
            // the others hidden.
            label->setVisible(m_ExposureLabels.size() < 15);
            // labelEntered and labelLeft find their label through sender(), so they work only when
            // reached by a signal, not by a plain call.
            connect(label, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered, Qt::DirectConnection);
            connect(label, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft, Qt::DirectConnection);
            row->addWidget(label);
            m_ExposureLabels.append(label);
        }
    }
    layout->addSpacing(40);
    m_pPreviewLabel = new HDRPreviewLabel(this);
    m_pPreviewLabel->setFixedSize(84, 68);
    m_pPreviewLabel->setScaledContents(true);
    m_pPreviewLabel->m_bCheckable = false;
    m_pPreviewLabel->setStyleSheet(Theme::ResolveCurrent(
        QStringLiteral("QLabel { border: 1px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; background: "
                       "#STYLE_BACKGROUND; } QLabel:hover { border-color: #STYLE_MAINCOLOR+1; background: "
                       "#STYLE_MAINCOLOR-2; }")));
    connect(m_pPreviewLabel, &HDRExposureLabel::entered, this, &HDRBatchExposureWidget::labelEntered);
    connect(m_pPreviewLabel, &HDRExposureLabel::left, this, &HDRBatchExposureWidget::labelLeft);
    connect(m_pPreviewLabel, &HDRPreviewLabel::SigDoubleClicked, this, &HDRBatchExposureWidget::OnPreviewDoubleClicked);
    layout->addWidget(m_pPreviewLabel);

    // Every action ends in contextMenuClicked, which compares sender() with the members assigned
    // below; a new action needs its own branch there.
    const auto action = [this](const char* icon, const QString& text)
    {
        QAction* a = new QAction(QIcon::fromTheme(QLatin1String(icon), QIcon()), text, this);
        connect(a, &QAction::triggered, this, &HDRBatchExposureWidget::contextMenuClicked);
        return a;
    };
    m_pActionOpenAsProject = action("BatchSeriesLoad", tr("Als Projekt öffnen"));
    m_pActionDeactivate = action("BatchSeriesDeactivate", tr("Belichtungsreihe deaktivieren"));
    m_pActionRemoveSeries = action("BatchSeriesDelete", tr("Belichtungsreihe entfernen"));
    m_pActionNewSeries = action("BatchSeriesNew", tr("Bild in neue Reihe verschieben"));
    m_pActionCut = action("BatchImageCut", tr("Bild ausschneiden"));
    m_pActionPaste = action("BatchImagePaste", tr("Bild einfügen"));
    m_pActionRemoveImage = action("BatchImageDelete", tr("Bild entfernen"));

    m_pExposureSeries = new CExposureSeries(CExposureSeries::SDetached{});
}

HDRBatchExposureWidget::~HDRBatchExposureWidget()
{
    DeleteExposureSeries();
}

int HDRBatchExposureWidget::NumImages() const
{
    return m_pExposureSeries ? static_cast<int>(m_pExposureSeries->m_vecExposures.size()) : 0;
}

// Refusal by the series is recognised by the count: 5 images before and still 5 after means the
// exposure was not taken, and the row is left undrawn and false returned.
bool HDRBatchExposureWidget::AddExposureBatch(CExposureBatch* exposure)
{
    if (!m_pExposureSeries || !exposure)
        return false;
    const int before = NumImages();
    m_pExposureSeries->AddExposure(exposure);
    if (NumImages() == before)
        return false;
    RefreshExposureSeries(false);
    return true;
}

// The label's index picks the image, and the search ends at the number of images, so an unfilled
// label matches nothing. With bDelete false the exposure is handed to the caller; null means that
// it was deleted or that no thumbnail matched.
CExposure* HDRBatchExposureWidget::RemoveExposureBatch(HDRExposureLabel* label, bool bDelete)
{
    const int n = std::min(NumImages(), static_cast<int>(m_ExposureLabels.size()));
    for (int i = 0; i < n; ++i)
    {
        if (m_ExposureLabels[i] != label)
            continue;
        CExposure* exposure = m_pExposureSeries->m_vecExposures[i];
        m_pExposureSeries->Remove(exposure, bDelete, true);
        RefreshExposureSeries(false);
        return bDelete ? nullptr : exposure;
    }
    return nullptr;
}

// Below 10 images each change rebuilds the row. From 10 to 15 the step is 3, so rebuilds come at
// 12 and 15, then at 16, 20 and 24, and from 150 on at multiples of 50.
int HDRBatchExposureWidget::RefreshStep(int n)
{
    if (n < 10)
        return 0;
    if (n <= 15)
        return 3;
    if (n <= 24)
        return 4;
    if (n <= 35)
        return 5;
    if (n <= 49)
        return 6;
    if (n <= 74)
        return 10;
    if (n <= 99)
        return 15;
    if (n <= 149)
        return 25;
    return 50;
}

// bForce overrides the step for callers that need a current row at any count. Without it, 11
// images give step 3 and 11 % 3 = 2, so thumbnails and preview stay and only the title is renewed.
void HDRBatchExposureWidget::RefreshExposureSeries(bool bForce)
{
    const int n = NumImages();
    const int step = RefreshStep(n);
    const bool rebuild = bForce || step == 0 || n % step == 0;
    if (rebuild)
    {
        ++m_iRebuilds;
        // Every label is emptied first, so a series that has shrunk leaves no picture of a former
        // image behind.
        for (int i = 0; i < m_ExposureLabels.size(); ++i)
        {
            HDRExposureLabel* label = m_ExposureLabels[i];
            label->setStyleSheet(QString());
            label->setPixmap(QPixmap());
            label->setLineWidth(0);
            label->setVisible(i < 17);
        }
        const QString sheet = Theme::ResolveCurrent(
            QStringLiteral("QLabel { border: 2px solid #STYLE_BORDERCOLOR; border-radius: STYLE_BORDERRADIUS; "
                           "background: rgb(%1, %2, %3); } QLabel:hover { border-color: #STYLE_MAINCOLOR+1;  "
                           "background: #STYLE_MAINCOLOR-2; } QLabel:disabled { border-color: #STYLE_BORDERCOLOR+3; }")
                .arg(46)
                .arg(46)
                .arg(46));
        for (int i = 0; i < n && i < m_ExposureLabels.size(); ++i)
        {
            CExposure* e = m_pExposureSeries->m_vecExposures[i];
            HDRExposureLabel* label = m_ExposureLabels[i];
            label->setPixmap(BatchRowPixmap(e->CreatePixmap(static_cast<int>(e->m_uiPreviewWidth),
                                                            static_cast<int>(e->m_uiPreviewHeight))));
            label->setStyleSheet(sheet);
            label->setLineWidth(2);
            label->setVisible(true);
        }
        if (n > 0)
        {
            CalculateHDR();
            const bool preview = COptions::getInstance()->m_bPreviewMode;
            // CalculateHDR can return without merging, so the buffer that belongs to the current
            // mode is tested before anything is rendered from it.
            if (preview ? m_pExposureSeries->m_pusPreviewBuffer : m_pExposureSeries->m_pusBuffer)
            {
                // Without a preset this shows the bare merge; CalculatePreview later applies the
                // chosen look. A null picture leaves the old preview standing.
                const QImage picture = BatchCalc::RenderPicture(*m_pExposureSeries, nullptr);
                if (!picture.isNull())
                    m_pPreviewLabel->setPixmap(QPixmap::fromImage(picture));
            }
        }
    }
    if (n > 0)
        GenerateFileName();
}

void HDRBatchExposureWidget::GenerateFileName()
{
    if (NumImages() == 0)
        return;
    const QString name = m_pExposureSeries->m_vecExposures.first()->m_strFileName;
    // For IMG_1.CR2 the last dot is at 5 and mid(6) gives CR2. A name without a dot gives -1 + 1 =
    // 0 and so the whole name.
    const QString extension = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    QString title = m_pExposureSeries->GetMergedFilename(80);
    if (HDRBatchWindow::s_uiNumExposuresPerSeries == 0)
        title += QLatin1Char('_') + extension;
    setTitle(title);
}

// Copies the paths into the row, so the list survives DeleteExposureSeries. Call it before that:
// without a series the list comes out empty.
void HDRBatchExposureWidget::RememberFilePaths()
{
    m_FilePaths.clear();
    for (int i = 0; i < NumImages(); ++i)
    {
        SExposure entry;
        entry.strFilePath = m_pExposureSeries->m_vecExposures[i]->m_strFilePath;
        m_FilePaths.append(entry);
    }
}

// The pointer must become null, because the destructor deletes again and NumImages, CalculateMatch
// and the calculations take null as no series.
void HDRBatchExposureWidget::DeleteExposureSeries()
{
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
}

// Tells whether the row currently uses a label: the preview, or a thumbnail with an image behind
// it. Only addresses are compared, so null or a foreign label gives null.
HDRExposureLabel* HDRBatchExposureWidget::FindExposureLabel(HDRExposureLabel* label) const
{
    if (!label)
        return nullptr;
    if (label == m_pPreviewLabel)
        return label;
    const int n = std::min(NumImages(), static_cast<int>(m_ExposureLabels.size()));
    for (int i = 0; i < n; ++i)
        if (m_ExposureLabels[i] == label)
            return label;
    return nullptr;
}

bool HDRBatchExposureWidget::ExposureLabelIsChecked(int index) const
{
    return index >= 0 && index < m_ExposureLabels.size() && m_ExposureLabels[index]->m_bChecked;
}

float HDRBatchExposureWidget::CalculateMatch(CExposureBatch* exposure)
{
    return m_pExposureSeries ? m_pExposureSeries->CalcCongruence(exposure) : 0.0f;
}

void HDRBatchExposureWidget::CalculateHDR()
{
    // No merge method (settings never taken): the series keeps the result it has.
    if (!m_pExposureSeries || !m_pInputs || m_pInputs->merge.strKernelName.isEmpty())
        return;
    // Both objects live until the function returns, so the panorama mode and the pinned settings
    // cover the whole merge; a narrower scope would end them too early.
    const BatchCalc::CEngineModes modes(m_pInputs->bPanorama);
    const CPinnedDocumentSettings pinned(m_pInputs->settings);
    BatchCalc::Merge(*m_pExposureSeries, m_pInputs->merge);
}

// Renders the preview with the chosen look and merges first only on request. A hidden row is
// skipped, so its preview has to be asked for again once it is visible.
void HDRBatchExposureWidget::CalculatePreview(bool bRecalcHDR)
{
    if (!m_pExposureSeries || NumImages() == 0 || !isVisible() || !m_pInputs)
        return;
    const BatchCalc::CEngineModes modes(m_pInputs->bPanorama);
    if (bRecalcHDR)
        CalculateHDR();
    const CPinnedDocumentSettings pinned(m_pInputs->settings);
    const QImage picture = BatchCalc::RenderPicture(*m_pExposureSeries, m_pInputs->pPreset);
    if (!picture.isNull())
        m_pPreviewLabel->setPixmap(QPixmap::fromImage(picture));
}

void HDRBatchExposureWidget::OnPreviewDoubleClicked()
{
    if (m_bReady)
        emit openSeriesAsProject();
}

// Shows the stored pixmap at its own size in the window's shared label, not at the thumbnail's 44
// x 34. Remembering the label skips a repeated enter and lets labelLeft recognise its partner.
void HDRBatchExposureWidget::labelEntered()
{
    if (!m_bReady || HDRBatchWindow::s_bContextMenuOpen || !HDRBatchWindow::s_pPreviewLabel)
        return;
    HDRExposureLabel* label = FindExposureLabel(qobject_cast<HDRExposureLabel*>(sender()));
    if (!label || label->pixmap().isNull() || label == HDRBatchWindow::s_pCurrentExposureLabel)
        return;
    const QPixmap pixmap = label->pixmap();
    HDRBatchWindow::s_pPreviewLabel->setPixmap(pixmap);
    HDRBatchWindow::s_pPreviewLabel->setFixedSize(pixmap.size());
    HDRBatchWindow::s_pCurrentExposureLabel = label;
}

void HDRBatchExposureWidget::labelLeft()
{
    if (!m_bReady || HDRBatchWindow::s_bContextMenuOpen || !HDRBatchWindow::s_pPreviewLabel)
        return;
    // If the mouse moves from A to B and B's enter arrives before A's leave, B is current by now,
    // and this test keeps A from wiping B's picture.
    if (FindExposureLabel(qobject_cast<HDRExposureLabel*>(sender())) != HDRBatchWindow::s_pCurrentExposureLabel)
        return;
    HDRBatchWindow::s_pPreviewLabel->clear();
    HDRBatchWindow::s_pPreviewLabel->setFixedSize(1, 1);
    HDRBatchWindow::s_pCurrentExposureLabel = nullptr;
}

// The chosen action's slot runs while exec is still active, so a receiver of the row's signals
// must not delete the row before exec has returned.
void HDRBatchExposureWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // With no current label the next enter after the menu counts as new; the flag holds off
    // labelEntered and labelLeft until the menu has closed.
    HDRBatchWindow::s_pCurrentExposureLabel = nullptr;
    HDRBatchWindow::s_bContextMenuOpen = true;
    setChecked(true);
    QMenu menu(this);
    const bool batch = m_iBrowserMode == 0;
    if (!m_bReady)
    {
        if (batch)
            menu.addAction(m_pActionDeactivate);
    }
    else
    {
        // Stays null when the click missed the filled thumbnails, which disables the actions that
        // pass this label on.
        m_pContextLabel = nullptr;
        const int n = std::min(NumImages(), static_cast<int>(m_ExposureLabels.size()));
        for (int i = 0; i < n && !m_pContextLabel; ++i)
        {
            HDRExposureLabel* label = m_ExposureLabels[i];
            if (label->isVisible() && label->rect().contains(label->mapFromGlobal(event->globalPos())))
                m_pContextLabel = label;
        }
        menu.addAction(m_pActionOpenAsProject);
        menu.addSeparator();
        if (batch)
        {
            menu.addAction(m_pActionDeactivate);
            menu.addAction(m_pActionRemoveSeries);
        }
        menu.addSeparator();
        // Moving the only image out would just replace one single-image series by another.
        m_pActionNewSeries->setEnabled(m_pContextLabel && NumImages() > 1);
        menu.addAction(m_pActionNewSeries);
        menu.addSeparator();
        m_pActionCut->setEnabled(m_pContextLabel != nullptr);
        const HDRBatchExposureWidget* cut = HDRBatchWindow::s_pCurrentlyCutBatchExposure;
        // Paste needs an image cut in another row, room below kMaxExposures, and the same width
        // and height in both series.
        m_pActionPaste->setEnabled(HDRBatchWindow::s_pCurrentlyCutExposureLabel && cut && cut != this &&
                                   cut->m_pExposureSeries && m_pExposureSeries &&
                                   NumImages() < CExposureSeries::kMaxExposures &&
                                   cut->m_pExposureSeries->m_uiWidth == m_pExposureSeries->m_uiWidth &&
                                   cut->m_pExposureSeries->m_uiHeight == m_pExposureSeries->m_uiHeight);
        m_pActionRemoveImage->setEnabled(m_pContextLabel != nullptr);
        menu.addAction(m_pActionCut);
        menu.addAction(m_pActionPaste);
        menu.addAction(m_pActionRemoveImage);
    }
    menu.exec(event->globalPos());
    HDRBatchWindow::s_bContextMenuOpen = false;
    QGroupBox::contextMenuEvent(event);
}

// Deactivation is done here; the other actions reach beyond the row and leave as signals, with the
// label found when the menu was built.
void HDRBatchExposureWidget::contextMenuClicked()
{
    QObject* action = sender();
    if (action == m_pActionOpenAsProject)
        emit openSeriesAsProject();
    else if (action == m_pActionDeactivate)
        setChecked(false);
    else if (action == m_pActionRemoveSeries)
        emit removeSeries();
    else if (action == m_pActionNewSeries)
        emit createNewSeries(m_pContextLabel);
    else if (action == m_pActionCut)
        emit cutExposure(m_pContextLabel);
    else if (action == m_pActionPaste)
        emit pasteExposure();
    else if (action == m_pActionRemoveImage)
        emit removeExposure(m_pContextLabel);
}
