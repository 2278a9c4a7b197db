/*
 * Shows one exposure as a row and turns clicks and slider moves into signals that carry the bound
 * exposure. SetExposure does the binding: it fills the title, pictures and controls and stores the
 * pointer that the handlers test before they act, so an empty row stays silent. SetReference must
 * come before it, as the title compares the exposure with that reference. A thumbnail click only
 * records whether the row is extended; the extra controls appear or vanish with the next full
 * binding. Setting the master is the one action that changes the series directly, after which the
 * host is told to update.
 */
#include "docks/exposure/HDRExposureGroupBox.h"

#include <cmath>


#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "exposure/ExposureStops.h"
#include "series/CExposureSeries.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"
#include "docks/exposure/IExposureDockHost.h"

namespace
{
// Rich text makes Qt wrap a long tool tip; the text is inserted without escaping.
QString GroupBoxRichTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// The master row is framed square with a dotted line; the others carry no frame line.
QString BorderSheet(bool master)
{
    // The STYLE_ names are placeholders of the theme, not valid style sheet values, so the result
    // has to pass through Theme::ResolveCurrent before a widget gets it. The master gets radius
    // 0px and a 2px line, other rows a line width of 0.
    return QStringLiteral(
               "QGroupBox { border-radius: %1; border-style: dotted; border-width: %2px; border-color: "
               "#STYLE_BACKGROUND+9; }")
        .arg(master ? QStringLiteral("0px") : QStringLiteral("STYLE_BORDERRADIUS-2"))
        .arg(master ? 2 : 0);
}
} // namespace

HDRExposureGroupBox::HDRExposureGroupBox(QWidget* parent) : QGroupBox(parent)
{
    // clicked reports user actions only, not setChecked(), so binding an exposure does not ask the
    // host to activate it. The synthetic check box below is connected the same way for the same
    // reason.
    connect(this, &QGroupBox::clicked, this, &HDRExposureGroupBox::activateClicked);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(4, 5, 4, 5);
    layout->setSpacing(5);

    auto* pictures = new QHBoxLayout();
    pictures->setContentsMargins(0, 1, 0, 1);
    pictures->setSpacing(2);
    m_pImageLabel = new HDRExposureLabel(this);
    m_pImageLabel->setToolTip(GroupBoxRichTip(tr("tooltip Belichtungsreihenbild")));
    m_pWeightmapLabel = new HDRExposureLabel(this);
    m_pWeightmapLabel->setToolTip(GroupBoxRichTip(tr("tooltip Gewichtungsbild")));
    // Both thumbnails share one slot, which tells them apart by the sender.
    connect(m_pImageLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    connect(m_pWeightmapLabel, &HDRExposureLabel::clicked, this, &HDRExposureGroupBox::labelClicked);
    pictures->addWidget(m_pImageLabel);
    pictures->addWidget(m_pWeightmapLabel);
    layout->addLayout(pictures);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    m_pMasterButton = new QPushButton(this);
    m_pMasterButton->setIcon(QIcon::fromTheme(QStringLiteral("ExposureSetMaster")));
    m_pMasterButton->setMaximumSize(18, 18);
    m_pMasterButton->setToolTip(GroupBoxRichTip(tr("Tooltip Als Master setzen")));
    connect(m_pMasterButton, &QPushButton::clicked, this, &HDRExposureGroupBox::setMasterClicked);
    buttons->addWidget(m_pMasterButton, 0, Qt::AlignLeft);
    buttons->addSpacing(4);
    m_pMasterLabel = new QLabel(tr("Master"), this);
    buttons->addWidget(m_pMasterLabel);
    m_pSyntheticCheckBox = new QCheckBox(tr("Synthetisch"), this);
    m_pSyntheticCheckBox->setToolTip(GroupBoxRichTip(tr("tooltip Synthetisch checkbox")));
    connect(m_pSyntheticCheckBox, &QCheckBox::clicked, this, &HDRExposureGroupBox::syntheticClicked);
    buttons->addWidget(m_pSyntheticCheckBox);
    buttons->addStretch();
    m_pDeleteButton = new QPushButton(this);
    m_pDeleteButton->setIcon(QIcon::fromTheme(QStringLiteral("ExposureDelete")));
    m_pDeleteButton->setMaximumSize(18, 18);
    m_pDeleteButton->setToolTip(GroupBoxRichTip(tr("Bild entfernen")));
    connect(m_pDeleteButton, &QPushButton::clicked, this, &HDRExposureGroupBox::deleteClicked);
    buttons->addWidget(m_pDeleteButton, 0, Qt::AlignRight);
    layout->addLayout(buttons);

    m_pWeightSlider =
        new HDRSlider(this, tr("Globales Gewicht"), tr("schwach"), tr("stark"), QStringLiteral("%"), 0, 100,
                      5, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pWeightSlider->setToolTip(GroupBoxRichTip(tr("tooltip Global weight slider")));
    connect(m_pWeightSlider, &HDRSlider::valueUpdated, this, &HDRExposureGroupBox::sliderWeightValueChanged);
    m_pWeightSlider->SetCenterValueInt(50);
    layout->addWidget(m_pWeightSlider);

    m_pExposureValueSlider =
        new HDRSlider(this, tr("Belichtungswert"), tr("dunkel"), tr("hell"), QStringLiteral("%"), -100, 100,
                      10, 1, false, QStringLiteral("stop:0 #0f0f0f, stop:1 #efefef"), false);
    m_pExposureValueSlider->setToolTip(GroupBoxRichTip(tr("tooltip EV slider")));
    m_pExposureValueSlider->SetCenterValueInt(0);
    connect(m_pExposureValueSlider, &HDRSlider::valueUpdated, this,
            &HDRExposureGroupBox::sliderSynExposureValueChanged);
    layout->addWidget(m_pExposureValueSlider);

    m_pPlaceholder = new QWidget(this);
    m_pPlaceholder->setFixedHeight(80);
    layout->addWidget(m_pPlaceholder);
    m_pWeightSlider->setFixedWidth(kWidth);
    m_pExposureValueSlider->setFixedWidth(kWidth);

    // A new row starts unbound: disabled, not checkable and without its extra controls until
    // SetExposure gives it an exposure.
    m_pMasterLabel->hide();
    m_pSyntheticCheckBox->hide();
    m_pDeleteButton->hide();
    m_pExposureValueSlider->hide();
    setCheckable(false);
    setChecked(false);
    setEnabled(false);
}

// Both pointers are only borrowed, and each is tested for null before use.
void HDRExposureGroupBox::SetHost(IExposureDockHost* host, QComboBox* presets)
{
    m_pHost = host;
    m_pPresetComboBox = presets;
}

// The pointer is guarded: it turns null when the document is destroyed, and the handlers then find
// no series.
void HDRExposureGroupBox::setDocument(CDocument* document)
{
    m_pDocument = document;
}

// The exposure must not be null. Both pictures are rendered at the labels' current size, so a
// resized label needs a redraw to fill it.
void HDRExposureGroupBox::DrawPictures(CExposure* exposure)
{
    m_pImageLabel->setPixmap(
        QPixmap::fromImage(exposure->CreatePixmap(m_pImageLabel->width(), m_pImageLabel->height())));
    m_pWeightmapLabel->setPixmap(
        QPixmap::fromImage(exposure->CreatePixmapFromWeightmap(m_pWeightmapLabel->width(), m_pWeightmapLabel->height())));
}

QString HDRExposureGroupBox::Title(const CExposure* exposure, const CExposure* reference,
                                   const QVector<CExposure*>& bracket)
{
    if (!exposure)
        return QString();
    // The condition covers both tests: an image without a file name is titled like a synthetic
    // one.
    QString title = exposure->m_bSynthetic || exposure->m_strFileName.isEmpty() ? tr("Synthetisch")
                                                                                : exposure->m_strFileName;
    if (exposure->m_bMaster)
        title.prepend(QStringLiteral("* "));
    // NaN stands for an unknown difference. It stays when there is no reference, and the title
    // then ends without an EV value.
    double ev = std::nan("");
    // Each doubling of the exposure time is one EV: 0.5 s against a reference of 0.125 s gives
    // log2(4) = 2, shown as "+2.0 EV". A synthetic exposure does not use its time; it gets 0 if it
    // is the reference itself and is otherwise measured on the pixels.
    if (reference && !exposure->m_bSynthetic && exposure->m_fExposureTime > 0.0f && reference->m_fExposureTime > 0.0f)
        ev = std::log2(static_cast<double>(exposure->m_fExposureTime) / reference->m_fExposureTime);
    else if (exposure == reference)
        ev = 0.0;
    else if (reference)
    {
        // No exposure times: the pixels the images show well exposed tell the difference, along the
        // bracket's real frames in their order of brightness where it holds both images.
        std::vector<const IExposure*> frames;
        // Positions in the filtered list, not in the bracket. With the bracket A, a synthetic
        // image, B, C, the entry for C is 2, because the synthetic one is skipped.
        size_t at = 0, from = 0;
        bool hasExposure = false, hasReference = false;
        for (const CExposure* e : bracket)
        {
            if (!e || e->m_bSynthetic)
                continue;
            if (e == exposure)
            {
                at = frames.size();
                hasExposure = true;
            }
            if (e == reference)
            {
                from = frames.size();
                hasReference = true;
            }
            frames.push_back(e);
        }
        // Needs both images among the real frames, since at and from would otherwise point to the
        // wrong entry. One stop per frame is expected, as the result is indexed by at; an empty
        // result falls back to comparing the two images alone.
        const std::vector<double> stops =
            hasExposure && hasReference ? ExposureStops::Bracket(frames, from) : std::vector<double>();
        ev = stops.empty() ? ExposureStops::Between(*exposure, *reference) : stops[at];
    }
    if (std::isfinite(ev))
    {
        // One decimal; a value that rounds to nothing shows without a sign.
        const double rounded = std::round(ev * 10.0) / 10.0;
        // A difference of -0.04 rounds to negative zero, which compares equal to 0.0 and so prints
        // as "0". Negative values bring their own sign from QLocale, so only the plus is added
        // here.
        const QString value = rounded == 0.0 ? QStringLiteral("0")
                                             : (rounded > 0.0 ? QStringLiteral("+") : QString()) +
                                                   QLocale().toString(rounded, 'f', 1);
        title += QStringLiteral("  (") + tr("%1 EV").arg(value) + QLatin1Char(')');
    }
    return title;
}

void HDRExposureGroupBox::SetBorder(bool master)
{
    setStyleSheet(Theme::ResolveCurrent(BorderSheet(master)));
}

// A refresh draws the exposure it is given and leaves the binding, title and controls as they are.
// The full path first shows all controls and then hides those that do not fit the state, so
// nothing hidden by an earlier binding is left over.
void HDRExposureGroupBox::SetExposure(CExposure* exposure, bool refreshOnly)
{
    if (refreshOnly)
    {
        if (exposure)
            DrawPictures(exposure);
        return;
    }

    m_pMasterLabel->show();
    m_pSyntheticCheckBox->setText(tr("Synthetisch"));
    m_pSyntheticCheckBox->show();
    m_pDeleteButton->show();
    m_pImageLabel->show();
    m_pWeightmapLabel->show();
    m_pWeightSlider->show();
    m_pExposureValueSlider->show();

    if (exposure)
    {
        show();
        // Making a group box checkable also ticks it, so the exposure's own state has to be set
        // afterwards.
        setCheckable(true);
        setChecked(exposure->m_bActive);
        setEnabled(true);
        const bool master = exposure->m_bMaster;
        SetBorder(master);
        // The exposure times come with the EXIF data, which is read on first use.
        for (CExposure* e : {exposure, m_pReference})
            if (e && !e->m_bSynthetic && !e->m_bExifLoaded && !e->m_strFilePath.isEmpty())
                e->GetExif();
        setTitle(Title(exposure, m_pReference, m_vecBracket));
        // An unchecked group box disables its children. Enabling this button after setChecked
        // keeps it usable on an inactive exposure, which can thus still be made the master.
        m_pMasterButton->setEnabled(true);
        m_pMasterButton->setVisible(m_bExtended);
        // The master row shows its label in place of the synthetic box and the delete button, so
        // the master can be neither deleted nor switched to synthetic from its own row.
        m_pMasterLabel->setVisible(m_bExtended && master);
        m_pSyntheticCheckBox->setVisible(m_bExtended && !master);
        m_pDeleteButton->setVisible(m_bExtended && !master);
        m_pExposureValueSlider->setVisible(m_bExtended);
        m_pWeightSlider->show();
        m_pSyntheticCheckBox->setChecked(exposure->m_bSynthetic);

        // The delete button, both thumbnails and both sliders follow the active state; an inactive
        // row still shows its pictures and values.
        const bool enabled = isChecked();
        m_pDeleteButton->setEnabled(enabled);
        m_pImageLabel->setEnabled(enabled);
        m_pWeightmapLabel->setEnabled(enabled);
        DrawPictures(exposure);
        m_pWeightSlider->SetEnabled(enabled);
        m_pWeightSlider->SetValueF(exposure->m_fGlobalWeight);
        m_pExposureValueSlider->SetEnabled(enabled);
        m_pExposureValueSlider->SetValueF(exposure->m_fExposureValue);
    }
    else
    {
        // Has to run before hide(), after which the row no longer counts as visible.
        if (isVisible())
            SetBorder(false);
        hide();
        setCheckable(false);
        setChecked(false);
        setEnabled(false);
        setTitle(QString());
        m_pMasterLabel->hide();
        m_pSyntheticCheckBox->setChecked(false);
        m_pMasterButton->hide();
        m_pMasterButton->setEnabled(false);
        m_pImageLabel->clear();
        m_pWeightmapLabel->clear();
    }
    m_pPlaceholder->hide();
    // Until this point the handlers still see the previous exposure. Null for an empty row makes
    // each of them return without a signal.
    m_pExposure = exposure;
}

void HDRExposureGroupBox::SetLabelHighlights(bool image, bool weightmap)
{
    m_pImageLabel->SetChecked(image);
    m_pWeightmapLabel->SetChecked(weightmap);
}

// Leaves the master button and the thumbnails alone, unlike the full binding, which sets the
// thumbnails too.
void HDRExposureGroupBox::EnableEdits(bool enabled)
{
    m_pDeleteButton->setEnabled(enabled);
    m_pWeightSlider->SetEnabled(enabled);
    m_pExposureValueSlider->SetEnabled(enabled);
}

void HDRExposureGroupBox::activateClicked(bool checked)
{
    if (!m_pExposure)
        return;
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    // The group box is already unticked here, while m_bActive still holds the old state because
    // the host has not been told. With two active images the click passes; with one it is undone
    // below. Without a series the click is passed on unchecked.
    if (!checked && series && m_pExposure->m_bActive && series->GetNumActive() <= 1)
    {
        // The merge needs one image: the last active one stays on.
        const QSignalBlocker block(this);
        setChecked(true);
        return;
    }
    // The host is told first; the row then adjusts its own controls without waiting for a new
    // binding.
    emit activateExposure(m_pExposure, checked);
    EnableEdits(checked);
}

void HDRExposureGroupBox::setMasterClicked()
{
    // Exists makes sure the row's exposure still belongs to the series before it becomes the
    // master.
    CExposureSeries* series = m_pDocument ? m_pDocument->SettledSeries() : nullptr;
    if (!m_pExposure || !series || !series->Exists(m_pExposure))
        return;
    // The master is set before the weights are computed, so the preset works with the new one.
    // Without a combo box preset 0 is used.
    series->SetMaster(m_pExposure);
    series->CalcGlobalHDRWeights(m_pPresetComboBox ? m_pPresetComboBox->currentIndex() : 0);
    if (m_pHost)
        m_pHost->UpdateHDRForced(true);
}

// The signal carries the exposure but not the state of the check box; the next full binding sets
// the box from m_bSynthetic.
void HDRExposureGroupBox::syntheticClicked()
{
    if (m_pExposure)
        emit syntheticExposure(m_pExposure);
}

void HDRExposureGroupBox::deleteClicked()
{
    if (!m_pExposure)
        return;
    // The selection is cleared while the exposure still exists. The signal comes last because the
    // receiver may remove the exposure, and nothing here touches it afterwards.
    if (m_pHost)
        m_pHost->ClearAllSelectedExposureDockStates();
    emit deleteExposure(m_pExposure);
}

void HDRExposureGroupBox::labelClicked()
{
    if (!m_pExposure)
        return;
    // A direct call has no sender and therefore does nothing.
    auto* label = qobject_cast<HDRExposureLabel*>(sender());
    if (!label)
        return;
    // Clearing comes before this row's flag is set, since it can reset the flags of all rows,
    // including this one. Clicking an unmarked thumbnail then extends the row, and clicking a
    // marked one collapses it.
    if (m_pHost)
        m_pHost->ClearAllSelectedExposureDockStates();
    // The label toggles right after this signal: the row is expanded while its thumbnail is marked.
    m_bExtended = !label->m_bChecked;
    if (label == m_pImageLabel)
        emit displayExposureColour(m_pExposure);
    else
        emit displayExposureWeightmap(m_pExposure);
}

// Also called directly by the dock to send out a preset, so it must not depend on a sender.
void HDRExposureGroupBox::sliderWeightValueChanged()
{
    if (m_pExposure)
        emit globalWeightChanged(m_pExposure, m_pWeightSlider->GetValueF());
}

// Unlike the weight handler, this one reacts only to its own slider; a direct call sends nothing.
void HDRExposureGroupBox::sliderSynExposureValueChanged()
{
    if (m_pExposure && sender() == m_pExposureValueSlider)
        emit synExposureValueChanged(m_pExposure, m_pExposureValueSlider->GetValueF());
}

void HDRExposureGroupBox::showEvent(QShowEvent* event)
{
    // The first showing resolves the theme colours and fits the size once; later showings skip
    // this, so the row keeps the label style resolved then.
    if (!m_bShownOnce)
    {
        m_bShownOnce = true;
        m_pMasterLabel->setStyleSheet(
            Theme::ResolveCurrent(QStringLiteral("font-weight: bold; color: #STYLE_TEXTCOLOR+2;")));
        m_pPlaceholder->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
        adjustSize();
    }
    QGroupBox::showEvent(event);
}
