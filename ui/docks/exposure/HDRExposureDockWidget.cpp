/*
 * Builds the scrollable list of exposure rows under the weight presets and keeps it bound to the
 * series of the current document. Data flows down through UpdateDisplay, which hands each row its
 * reference and exposure; requests flow up, as the rows' signals are forwarded to the host.
 * setDocument subscribes to seriesChanged, so a new series rebinds the rows without a further
 * call. A chosen preset recomputes the weights in the series and then goes out through the first
 * row's weight signal, like a weight moved by hand. The rows are created once; spare ones are
 * emptied and hidden, not destroyed.
 */
#include "docks/exposure/HDRExposureDockWidget.h"

#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "kit/GUIBaseWidgets.h"
#include "docks/exposure/HDRExposureGroupBox.h"
#include "kit/GUISpinBox.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "kit/HDRSlider.h"
#include "docks/exposure/IExposureDockHost.h"

namespace
{
// Written by SaveProject and read by LoadProject. With a different key, presets in existing
// projects would read as missing and fall back to index 0.
const char* const kPresetKey = "ExposureDock/Preset";

// The tags make Qt treat the tip as rich text, which wraps long lines. The text goes in unescaped,
// so markup in a translation takes effect.
QString RichTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

// The cast gives null when the parent does not implement IExposureDockHost; the rows are then
// built and filled all the same, but their requests are not forwarded.
HDRExposureDockWidget::HDRExposureDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags), m_pHost(dynamic_cast<IExposureDockHost*>(parent))
{
    // Holds the content widget at the layout's size hint, so the list follows rows being shown and
    // hidden.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(14);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);
    m_pContentLayout->addSpacing(15);

    // The 20 pixels cover the side margins of 9 and 7 set above and leave 4 to spare.
    const int rowWidth = m_pContentWidget->width() - 20;
    m_pPresetGroupBox = new QGroupBox(tr("HDR WeightPresets"), m_pContentWidget);
    m_pPresetGroupBox->setToolTip(RichTip(tr("tooltip HDRWeightPreset Groupbox")));
    m_pPresetGroupBox->setFixedHeight(60);
    m_pPresetGroupBox->setFixedWidth(rowWidth);
    auto* presetLayout = new QVBoxLayout(m_pPresetGroupBox);
    presetLayout->setContentsMargins(4, 1, 4, 5);
    m_pPresetComboBox = new GUI::CComboBox(m_pPresetGroupBox);
    m_pPresetComboBox->setMaximumWidth(270);
    presetLayout->addWidget(m_pPresetComboBox);
    // The position in this array is the index that CalcGlobalHDRWeights receives and the project
    // file stores, so reordering the entries would change what saved projects select. QT_TR_NOOP
    // only marks the texts for translation; tr() looks them up in the loop below.
    const char* const presets[kPresets] = {QT_TR_NOOP("HDR WeightPreset custom"),
                                           QT_TR_NOOP("HDR WeightPreset equal"),
                                           QT_TR_NOOP("HDR WeightPreset Luminance"),
                                           QT_TR_NOOP("HDR WeightPreset Congruence"),
                                           QT_TR_NOOP("HDR WeightPreset LuminanceCongruence"),
                                           QT_TR_NOOP("HDR WeightPreset Master dominant"),
                                           QT_TR_NOOP("HDR WeightPreset Hell dominant"),
                                           QT_TR_NOOP("HDR WeightPreset Dunkel dominant")};
    for (const char* text : presets)
        m_pPresetComboBox->addItem(tr(text));
    m_pPresetComboBox->setMaxVisibleItems(10);
    // Selected before the signal is connected, so building the dock computes no weights. A fresh
    // dock starts at index 1, whereas loading a project without the key selects index 0.
    ResetPresetToIndex(1);
    connect(m_pPresetComboBox, &QComboBox::currentIndexChanged, this,
            &HDRExposureDockWidget::comboBoxIndexChanged);
    m_pContentLayout->addWidget(m_pPresetGroupBox);

    for (HDRExposureGroupBox*& row : m_pExposureGroupBoxes)
    {
        row = new HDRExposureGroupBox(m_pContentWidget);
        row->SetHost(m_pHost, m_pPresetComboBox);
        m_pContentLayout->addWidget(row);
        row->setFixedWidth(rowWidth);
        row->setToolTip(RichTip(tr("tooltip Belichtungsreihenbild an/aus")));
        if (IExposureDockHost* host = m_pHost)
        {
            // Qt runs slots in the order they were connected, so the host's connections have to
            // stay above those that reset the highlights.
            connect(row, &HDRExposureGroupBox::activateExposure, this,
                    [host](CExposure* e, bool active) { host->activateExposure(e, active); });
            connect(row, &HDRExposureGroupBox::syntheticExposure, this,
                    [host](CExposure* e) { host->syntheticExposure(e); });
            connect(row, &HDRExposureGroupBox::deleteExposure, this,
                    [host](CExposure* e) { host->deleteExposure(e); });
            connect(row, &HDRExposureGroupBox::displayExposureColour, this,
                    [host](CExposure* e) { host->displayExposureColour(e); });
            connect(row, &HDRExposureGroupBox::displayExposureWeightmap, this,
                    [host](CExposure* e) { host->displayExposureWeightmap(e); });
            connect(row, &HDRExposureGroupBox::globalWeightChanged, this,
                    [host](CExposure* e, float weight) { host->globalWeightChanged(e, weight); });
            connect(row, &HDRExposureGroupBox::synExposureValueChanged, this,
                    [host](CExposure* e, float value) { host->synExposureValueChanged(e, value); });
        }
        // After the host has shown the picture: the clicked thumbnail marks itself afterwards.
        connect(row, &HDRExposureGroupBox::displayExposureColour, this,
                &HDRExposureDockWidget::resetLabelHighlights);
        connect(row, &HDRExposureGroupBox::displayExposureWeightmap, this,
                &HDRExposureDockWidget::resetLabelHighlights);
    }

    // The rows' weight boxes carry names, so that the started program's test steps can type into them.
    for (int i = 0; i < kRows; ++i)
        if (GUI::CSpinBox* box = m_pExposureGroupBoxes[i]->m_pWeightSlider->ValueBox())
            box->setObjectName(QStringLiteral("exposureWeight%1").arg(i));

    auto* end = new QWidget(m_pContentWidget);
    end->setFixedHeight(200);
    end->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_pContentLayout->addWidget(end);
}

// The old subscription is dropped first, otherwise a former document could still rebind the rows.
// The rows get the document before they are filled, and the first fill is done here because
// seriesChanged reports only later changes.
void HDRExposureDockWidget::setDocument(CDocument* document)
{
    if (document == m_pDocument)
        return;
    disconnect(m_seriesConnection);
    m_pDocument = document;
    for (HDRExposureGroupBox* row : m_pExposureGroupBoxes)
        row->setDocument(document);
    if (document)
        m_seriesConnection = connect(document, &CDocument::seriesChanged, this,
                                     [this](CExposureSeries* series)
                                     {
                                         UpdateDisplay(series, false);
                                         resetLabelHighlights();
                                     });
    UpdateDisplay(document ? document->Series() : nullptr, false);
    resetLabelHighlights();
}

void HDRExposureDockWidget::GetInfoText(QString& text)
{
    text = tr("HDRExposureDockWidget lumivex");
}

bool HDRExposureDockWidget::SaveProject(QSettings& settings, const QString&) const
{
    settings.setValue(QLatin1String(kPresetKey), m_pPresetComboBox->currentIndex());
    return true;
}

bool HDRExposureDockWidget::LoadProject(QSettings& settings, const QString&)
{
    // A project is outside input: an index that is not a preset reads as a missing key.
    bool ok = false;
    // toInt clears ok for text that is not a number. Valid indices run from 0 to 7, so a stored 8
    // or -1 also ends up as 0.
    int index = settings.value(QLatin1String(kPresetKey), 0).toInt(&ok);
    if (!ok || index < 0 || index >= kPresets)
        index = 0;
    ResetPresetToIndex(index);
    return true;
}

void HDRExposureDockWidget::ResetPresetToIndex(int idx)
{
    if (idx < 0 || idx >= m_pPresetComboBox->count())
        return;
    m_pPresetComboBox->SetCurrentIndex(idx, true);
}

void HDRExposureDockWidget::SetTitleText(const QString& text)
{
    // The highlight is recognised by the frame around the old title, so this test must run before
    // m_sTitle is replaced. With the title "A", a window title of ">> A <<" counts as highlighted,
    // and a new title "B" is then shown as ">> B <<".
    const bool highlighted = windowTitle() != m_sTitle &&
                             windowTitle() == QStringLiteral(">> ") + m_sTitle + QStringLiteral(" <<");
    m_sTitle = text;
    setWindowTitle(highlighted ? QStringLiteral(">> ") + m_sTitle + QStringLiteral(" <<") : m_sTitle);
}

// A null series counts as an empty one. A refresh leaves bindings, titles and list height alone,
// so it fits only while rows and images still match in number and order; after an image is added,
// removed or moved the full update is needed.
void HDRExposureDockWidget::UpdateDisplay(CExposureSeries* series, bool refreshOnly)
{
    const int count = series ? static_cast<int>(series->m_vecExposures.size()) : 0;
    if (refreshOnly)
    {
        for (int i = 0; i < kRows && i < count; ++i)
            m_pExposureGroupBoxes[i]->SetExposure(series->m_vecExposures[i], true);
        return;
    }
    if (count > 0)
    {
        // Measured on the first row before the loop rebinds it, then allotted to each shown row
        // with 20 pixels on top: a height of 150 and 5 rows give 170 * 5 = 850.
        const int h = m_pExposureGroupBoxes[0]->height();
        m_iShownRows = 0;
        for (int i = 0; i < kRows; ++i)
        {
            if (i < count)
            {
                // The reference has to be set first, because SetExposure builds the row's title
                // from it.
                m_pExposureGroupBoxes[i]->SetReference(series->m_pMaster, series->m_vecExposures);
                m_pExposureGroupBoxes[i]->SetExposure(series->m_vecExposures[i], false);
                ++m_iShownRows;
            }
            else
                m_pExposureGroupBoxes[i]->SetExposure(nullptr, false);
        }
        // The title gives the full number of images even when there are more than the 33 rows can
        // show; the count also selects the plural form in the translation.
        SetTitleText(tr("Belichtungsreihe mit %n Bild(ern)", nullptr, count));
        // The content layout's fixed-size constraint resizes the list to hold every shown row the next
        // time it settles.
        m_pContentWidget->setFixedHeight((h + 20) * m_iShownRows);
        return;
    }
    for (HDRExposureGroupBox* row : m_pExposureGroupBoxes)
        row->SetExposure(nullptr, false);
    SetTitleText(tr("Belichtungsreihe"));
}

void HDRExposureDockWidget::comboBoxIndexChanged(int index)
{
    // Without a settled series the choice stays in the combo box and no weights are computed.
    CExposureSeries* series = m_pDocument ? m_pDocument->SettledSeries() : nullptr;
    if (!series)
        return;
    series->CalcGlobalHDRWeights(index);
    if (!series->m_vecExposures.isEmpty())
    {
        CExposure* first = series->m_vecExposures.first();
        HDRExposureGroupBox* row = m_pExposureGroupBoxes[0];
        // The pass below goes through the first row: it must hold the first exposure.
        if (row->m_pExposure != first)
            UpdateDisplay(series, false);
        // The slider takes the new weight first, because the next line overwrites the stored one
        // with -1 and the signal sent by the row carries the slider's value.
        row->m_pWeightSlider->SetValueF(first->m_fGlobalWeight);
        first->m_fGlobalWeight = -1.0f;
        row->sliderWeightValueChanged();
    }
    // The preset can change the weight of more than the first image, so all rows are rebound to
    // bring their sliders up to date.
    UpdateDisplay(series, false);
}

void HDRExposureDockWidget::resetLabelHighlights()
{
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    // Covers the bound rows and one more, limited to the array: 5 images give 6 rows, 33 images
    // give 33. Without a series all rows are reset.
    const int rows =
        series ? std::min(static_cast<int>(series->m_vecExposures.size()) + 1, int(kRows)) : kRows;
    for (int i = 0; i < rows; ++i)
        m_pExposureGroupBoxes[i]->SetLabelHighlights(false, false);
}

// Only the flag is cleared; the controls stay visible until the next full UpdateDisplay applies
// it. Rows whose exposure is not in this series keep their state.
void HDRExposureDockWidget::ClearAllSelectedStates(CExposureSeries* series)
{
    if (!series)
        return;
    for (HDRExposureGroupBox* row : m_pExposureGroupBoxes)
        if (row->m_pExposure && series->m_vecExposures.contains(row->m_pExposure))
            row->m_bExtended = false;
}

// Goes to the top of the list, which is the scroll bar's value 0.
void HDRExposureDockWidget::ScrollToCenter()
{
    m_pScrollArea->verticalScrollBar()->setValue(0);
}
