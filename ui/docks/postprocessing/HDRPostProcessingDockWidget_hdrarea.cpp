// The post-processing dock's HDR algorithm area (fusion mode, metric and merge method, written into the
// merge record, which the merge dock shows as well, and merged again) and the variant browsers that render one variant per list entry for the
// variants browser to pick from.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cstdlib>
#include <iostream>
#include <vector>

#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "postprocessing/CPreviewRunProgress.h"
#include "MP_calc.h"
#include "docks/merge/HDRMergeMethods.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/postprocessing/_QListWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/_QLabel.h"
#include "docks/presets/IVariantsBrowser.h"

using namespace PostProcessingDockParts;

namespace
{
// Keeps the dock's merge controls and the document's merge record in step. A user's change goes
// into the record through WriteMergeSettings(), then the gallery is stopped, the host merges again
// and the change notice goes out. The record's changed signal comes back through
// ShowMergeSettings(), which blocks the combobox signals so that showing a record does not write
// one. The browser buttons fill an SVariantBrowser with callbacks and hand it to
// RunVariantBrowser(), which applies the entries in turn, copies each result into a thumbnail,
// opens the browser and applies the choice.
QPushButton* BrowserButton(QWidget* parent, const char* tooltipKey)
{
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser"), QIcon()));
    button->setToolTip(ToolTip(Tr(tooltipKey)));
    button->setFixedSize(32, 26);
    button->setFlat(true);
    button->setCheckable(false);
    button->hide();
    return button;
}

// A text of the merge dock's, which the area shows as well.
QString MergeTr(const char* key)
{
    return QCoreApplication::translate("HDROperatorDockWidget", key);
}

} // namespace

// Builds the area and ends by showing the record in it. Both comboboxes are filled before their
// signals are connected: Qt makes the first item added to an empty combobox the current one and
// emits currentIndexChanged, which would otherwise write the record and merge while the dock is
// still being built.
void HDRPostProcessingDockWidget::InitializeHDRAlgorithmArea()
{
    m_pHDRAlgorithmGroupBox = new QGroupBox(Tr("HDR Algorithmen"), this);
    m_pHDRAlgorithmGroupBox->setMaximumWidth(285);
    m_pHDRAlgorithmGroupBox->setToolTip(ToolTip(Tr("tooltip HDR Algorithmen")));
    m_pContentLayout->addWidget(m_pHDRAlgorithmGroupBox);
    auto* layout = new QVBoxLayout(m_pHDRAlgorithmGroupBox);
    layout->setSpacing(4);

    // The checked argument only holds until ShowMergeSettings() runs at the end. The buttons are
    // connected by clicked, which setChecked() does not emit, so showing a record cannot start a
    // merge.
    const auto modeButton = [this](const char* icon, const char* tooltipKey, bool checked)
    {
        auto* button = new QPushButton(m_pHDRAlgorithmGroupBox);
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        button->setToolTip(ToolTip(MergeTr(tooltipKey)));
        button->setFixedHeight(32);
        button->setCheckable(true);
        button->setChecked(checked);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::hdrFusionButtonClicked);
        return button;
    };
    auto* modeRow = new QHBoxLayout();
    m_pHDRModeDiscreteButton = modeButton("HDRMode1", "tooltip 32-Bit HDR", false);
    m_pHDRModeIntegralButton = modeButton("HDRMode2", "tooltip 64-Bit ultra HDR", true);
    modeRow->addWidget(m_pHDRModeDiscreteButton);
    modeRow->addWidget(m_pHDRModeIntegralButton);
    layout->addLayout(modeRow);

    m_pHDRFusionMetricLabel = new _QLabel(m_pHDRAlgorithmGroupBox);
    m_pHDRFusionMetricLabel->setText(MergeTr("Szenario"));
    m_pHDRFusionMetricLabel->setFixedWidth(80);
    layout->addWidget(m_pHDRFusionMetricLabel);

    auto* metricRow = new QHBoxLayout();
    // BrowserButton() gets the key as a variable, which the translation tools cannot read, so the
    // literal is marked here.
    m_pHDRFusionMetricBrowserButton = BrowserButton(
        m_pHDRAlgorithmGroupBox,
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip HDR64 Fusion Metric Browser Button"));
    connect(m_pHDRFusionMetricBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::HDRFusionMetricBrowserButtonClicked);
    m_pHDRFusionMetricComboBox = new GUI::CComboBox(m_pHDRAlgorithmGroupBox);
    m_pHDRFusionMetricComboBox->setFixedHeight(26);
    m_pHDRFusionMetricComboBox->addItems(FusionMetricNames());
    m_pHDRFusionMetricComboBox->setToolTip(ToolTip(MergeTr("tooltip HDRFusion Metric Combobox")));
    m_pHDRFusionMetricComboBox->setMaxVisibleItems(10);
    connect(m_pHDRFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::hdrFusionMetricComboBoxIndexChanged);
    metricRow->addWidget(m_pHDRFusionMetricBrowserButton);
    metricRow->addWidget(m_pHDRFusionMetricComboBox);
    layout->addLayout(metricRow);

    m_pHDRAlgorithmLabel = new _QLabel(m_pHDRAlgorithmGroupBox);
    m_pHDRAlgorithmLabel->setText(Tr("Algorithmus"));
    layout->addWidget(m_pHDRAlgorithmLabel);

    auto* methodRow = new QHBoxLayout();
    m_pHDRAlgorithmBrowserButton =
        BrowserButton(m_pHDRAlgorithmGroupBox, QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget",
                                                                 "Tooltip HDR-Algorithmen Browser Button"));
    connect(m_pHDRAlgorithmBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::HDRAlgorithmBrowserButtonClicked);
    m_pHDRAlgorithmComboBox = new GUI::CComboBox(m_pHDRAlgorithmGroupBox);
    m_pHDRAlgorithmComboBox->setToolTip(ToolTip(Tr("Tooltip Algorithm ComboBox")));
    m_pHDRAlgorithmComboBox->setFixedHeight(26);
    // The merge dock's methods, each with its kernel, which the merge record names.
    const std::vector<SMergeMethod> methods = ReadMergeMethods(MergeMethodSource(), SMergeSettings::kParameterRows);
    // The kernel name travels as item data: SelectMergeMethod() writes it into the record and
    // ShowMergeSettings() finds the row by it. The row number is not stored, so the list may
    // change its order.
    for (const SMergeMethod& method : methods)
        m_pHDRAlgorithmComboBox->addItem(method.strName, method.strKernel);
    m_pHDRAlgorithmComboBox->setMaxVisibleItems(static_cast<int>(methods.size()) + 1);
    connect(m_pHDRAlgorithmComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged);
    methodRow->addWidget(m_pHDRAlgorithmBrowserButton);
    methodRow->addWidget(m_pHDRAlgorithmComboBox);
    layout->addLayout(methodRow);

    // The area shows the merge record, which the merge dock writes as well.
    connect(DocumentSettings(), &CDocumentSettings::changed, this,
            [this](int parts)
            {
                // parts is a bit mask of what changed; a change without the merge bit leaves the
                // area alone.
                if (parts & CDocumentSettings::eMerge)
                    ShowMergeSettings(DocumentSettings()->Merge());
            });
    // The signal reports later changes only, so the present record is shown once by hand.
    ShowMergeSettings(DocumentSettings()->Merge());
}

// Brings the record into the widgets without writing it back. Fusion index 0 shows as the discrete
// mode, any other value as the integral one, and the metric controls are visible only in the
// latter.
void HDRPostProcessingDockWidget::ShowMergeSettings(const SMergeSettings& merge)
{
    const bool discrete = merge.iFusionIndex == 0;
    m_pHDRModeDiscreteButton->setChecked(discrete);
    m_pHDRModeIntegralButton->setChecked(!discrete);
    m_pHDRFusionMetricLabel->setVisible(!discrete);
    m_pHDRFusionMetricComboBox->setVisible(!discrete);
    if (discrete)
        m_pHDRFusionMetricBrowserButton->hide();
    // Without the blockers the index handlers would run, write the record again and start a merge
    // for a mere display update.
    const QSignalBlocker b0(m_pHDRFusionMetricComboBox), b1(m_pHDRAlgorithmComboBox);
    // An index outside the list leaves the metric shown before.
    if (merge.iFusionMetricIndex >= 0 && merge.iFusionMetricIndex < m_pHDRFusionMetricComboBox->count())
        m_pHDRFusionMetricComboBox->setCurrentIndex(merge.iFusionMetricIndex);
    // findData() gives -1 for a kernel the list does not hold; the method shown before then stays.
    const int method = m_pHDRAlgorithmComboBox->findData(merge.strKernelName);
    if (method >= 0)
        m_pHDRAlgorithmComboBox->setCurrentIndex(method);
}

// Reads the record, lets the callback change a copy and writes the whole copy back, so the fields
// the callback does not touch keep their values.
void HDRPostProcessingDockWidget::WriteMergeSettings(const std::function<void(SMergeSettings&)>& change)
{
    SMergeSettings merge = DocumentSettings()->Merge();
    change(merge);
    DocumentSettings()->SetMerge(merge);
}

// Marks the current post-processing as changed, then asks for an update. The flags are set before
// the signal so that its receivers already find them; without a current post-processing only the
// signal goes out.
void HDRPostProcessingDockWidget::ChangeNotice()
{
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
}

// Has the host merge with the record as it stands, so the record has to be written before this
// call. Without a host nothing happens.
void HDRPostProcessingDockWidget::MergeAgain()
{
    if (m_pHost)
        m_pHost->UpdateHDRForcedFromPostProcessing();
}

void HDRPostProcessingDockWidget::HandOverToSeries()
{
    if (m_pHost)
        m_pHost->HandOverMethodToSeries();
}

// Serves both mode buttons and tells them apart by sender(). Only the fusion index is written
// here; the other button is unchecked by ShowMergeSettings() when the record reports its change.
void HDRPostProcessingDockWidget::hdrFusionButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    // Qt toggles a checkable button before it emits clicked, so an unchecked sender means that the
    // active mode was clicked again.
    if (button && (button == m_pHDRModeDiscreteButton || button == m_pHDRModeIntegralButton) &&
        !button->isChecked())
    {
        // One of the two is always checked: the checked one clicked stays as it was.
        button->setChecked(true);
        return;
    }
    const int fusion = button == m_pHDRModeDiscreteButton ? 0 : 1;
    WriteMergeSettings([fusion](SMergeSettings& m) { m.iFusionIndex = fusion; });
    emit galleryStopRequested();
    MergeAgain();
    ChangeNotice();
    emit galleryRestartRequested(false);
}

// The new metric has to be in the record before MergeAgain() reads it, and the gallery is stopped
// before the merge and restarted only after the notice.
void HDRPostProcessingDockWidget::hdrFusionMetricComboBoxIndexChanged(int index)
{
    // Qt reports -1 when no entry is current, for instance after the list was cleared.
    if (index < 0)
        return;
    WriteMergeSettings([index](SMergeSettings& m) { m.iFusionMetricIndex = index; });
    emit galleryStopRequested();
    MergeAgain();
    ChangeNotice();
    emit galleryRestartRequested(false);
}

// Writes the kernel of a list row into the record and does not merge, so the browser and the index
// handler can each decide when that happens. The index has to be a row of the list.
void HDRPostProcessingDockWidget::SelectMergeMethod(int index)
{
    const QString kernel = m_pHDRAlgorithmComboBox->itemData(index).toString();
    WriteMergeSettings([&kernel](SMergeSettings& m) { m.strKernelName = kernel; });
}

// Takes the same path as the metric's handler, but also hands the method over to the series, after
// the record holds it and before the merge.
void HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged(int index)
{
    if (index < 0)
        return;
    SelectMergeMethod(index);
    HandOverToSeries();
    emit galleryStopRequested();
    MergeAgain();
    ChangeNotice();
    emit galleryRestartRequested(false);
}

// Renders up to kSlots entries of a list and lets the user pick one. name, applyEntry, applyChoice
// and render have to be set, as they are called untested and an empty std::function throws; skip
// and afterPreviewOn may stay empty. Without a browser or with an empty list nothing is touched.
void HDRPostProcessingDockWidget::RunVariantBrowser(const SVariantBrowser& run)
{
    IVariantsBrowser* browser = m_pHost ? m_pHost->VariantsBrowser() : nullptr;
    if (!browser || run.n <= 0)
        return;
    constexpr int kSlots = IVariantsBrowser::kSlots;

    COptions* options = COptions::getInstance();
    // Remembered so that the end of the run can tell whether it switched the preview mode on
    // itself.
    const bool previewModeBefore = options->m_bPreviewMode;
    emit galleryStopRequested();
    if (!options->m_bPreviewMode && m_pHost)
        m_pHost->TogglePreviewModeButton();
    // Called once the preview mode is on and before the first entry, so whatever it renders is
    // rendered as a preview too.
    if (run.afterPreviewOn)
        run.afterPreviewOn();

    int s = run.s;
    if (run.methodTrace)
        std::cout << "HDR-Alg.Amount: " << run.n << " - selected: " << s << std::endl;
    CPreviewRunProgress progress(CPreviewRunProgress::ePlain);
    QStringList names;
    std::vector<unsigned char*> thumbnails(kSlots, nullptr);
    std::vector<int> entryOfVariant(kSlots, -1);
    // All slots are cleared, not just those about to be filled, so no pointer or size of an
    // earlier run remains behind the new variants.
    for (int i = 0; i < kSlots; ++i)
    {
        browser->m_apBuffers[i] = nullptr;
        browser->m_aiWidth[i] = browser->m_aiHeight[i] = 0;
    }
    // -1 marks no variant as current; it stays so when the selected entry is skipped or left out.
    browser->m_iCurrentIndex = -1;
    int v = 0;

    for (int k = 0; k < run.n; ++k)
    {
        // Counted by list entry, skipped ones included: with 4 entries the first sets 0.25 and the
        // last 1.0.
        progress.SetShare(static_cast<float>(k + 1) / static_cast<float>(run.n));
        if (run.skip && run.skip(k))
            continue;
        // Tested after the skip, so skipped entries use up no slot. v is the next free slot and
        // falls behind k with each skipped entry.
        if (v == kSlots)
        {
            // The thumbnail table and the browser hold kSlots variants: the rest of the list is left out.
            std::cout << "Variant browser: " << run.n - k << " of " << run.n << " entries left out, at most "
                      << kSlots << " variants" << std::endl;
            break;
        }
        // The result buffer is read right below, so the callback must have finished its render
        // when it returns.
        run.applyEntry(k);
        progress.UpdateTime();
        int width = 0, height = 0;
        const unsigned short* result = m_pHost->GetActualResultBuffer(&width, &height);
        unsigned char* thumbnail = nullptr;
        if (result && width > 0 && height > 0)
        {
            // Three samples per pixel: a result of 200 x 100 needs 60000 bytes. The cast to size_t
            // comes first so that the product is not formed in int.
            const size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
            thumbnail = static_cast<unsigned char*>(std::malloc(samples));
            // The high byte of each 16-bit sample is kept: 65535 becomes 255, 32768 becomes 128
            // and 255 becomes 0.
            if (thumbnail)
                for (size_t i = 0; i < samples; ++i)
                    thumbnail[i] = static_cast<unsigned char>(result[i] >> 8);
        }
        // An entry without a result or without memory still takes its slot, with a null thumbnail,
        // so labels, slots and entryOfVariant stay in step.
        browser->SetImageBufferPointer(thumbnail, v, width, height);
        names << run.name(k);
        // The browser counts in variants, the list in entries: if entry 1 is skipped, the selected
        // entry 4 becomes variant 3.
        if (k == s)
            browser->m_iCurrentIndex = v;
        thumbnails[v] = thumbnail;
        entryOfVariant[v] = k;
        ++v;
    }

    progress.End();
    // Entries applied through a combobox run its handler, which asks for a gallery restart each
    // time; this stops the gallery again before the browser opens.
    emit galleryStopRequested();
    if (run.timeTrace)
        std::cout << "Create Images: " << progress.Elapsed() << " ms" << std::endl;
    // The number of filled slots, which is below run.n when entries were skipped or left out.
    browser->m_iCount = v;
    browser->m_slLabels = names;
    browser->exec();

    // The thumbnails were lent for the run only.
    for (int i = 0; i < v; ++i)
    {
        // The browser's pointer is cleared before the memory goes, so the browser keeps none to a
        // freed thumbnail. free() accepts the null of an entry without a thumbnail.
        browser->m_apBuffers[i] = nullptr;
        browser->m_aiWidth[i] = browser->m_aiHeight[i] = 0;
        std::free(thumbnails[i]);
    }

    const int chosen = browser->m_iResultIndex;
    if (chosen == -2)
        return;
    // Translated back from variant to entry, so variant 3 above gives entry 4 again. Any other
    // result keeps s, the entry selected before the run.
    if (chosen >= 0 && chosen < v)
        s = entryOfVariant[chosen];
    // Needed even when the selection stays the same, since the loop left the last rendered entry
    // applied.
    run.applyChoice(s);
    // Either the choice is rendered in the unchanged mode, or the preview mode the run switched on
    // is switched off again; not both.
    if (options->m_bPreviewMode == previewModeBefore)
        run.render();
    else if (m_pHost)
        m_pHost->TogglePreviewModeButton();
    if (run.restartGallery)
        emit galleryRestartRequested(true);
}

// Offers the merge methods. The callbacks write the record and merge directly instead of going
// through the combobox handler, which also restarts the gallery after every change.
void HDRPostProcessingDockWidget::HDRAlgorithmBrowserButtonClicked()
{
    SVariantBrowser run;
    run.n = m_pHDRAlgorithmComboBox->count();
    run.s = m_pHDRAlgorithmComboBox->currentIndex();
    run.name = [this](int k) { return m_pHDRAlgorithmComboBox->itemText(k); };
    run.applyEntry = [this](int k)
    {
        SelectMergeMethod(k);
        HandOverToSeries();
        MergeAgain();
        ChangeNotice();
    };
    run.applyChoice = [this](int s)
    {
        {
            // Unblocked, the index handler would merge right here; this callback only stores the
            // choice.
            const QSignalBlocker block(m_pHDRAlgorithmComboBox);
            m_pHDRAlgorithmComboBox->setCurrentIndex(s);
        }
        SelectMergeMethod(s);
        HandOverToSeries();
    };
    run.render = [this]
    {
        MergeAgain();
        ChangeNotice();
    };
    run.methodTrace = true;
    RunVariantBrowser(run);
}

// Offers the fusion metrics in the same way, except that its entries are applied through the
// combobox.
void HDRPostProcessingDockWidget::HDRFusionMetricBrowserButtonClicked()
{
    SVariantBrowser run;
    run.n = m_pHDRFusionMetricComboBox->count();
    run.s = m_pHDRFusionMetricComboBox->currentIndex();
    run.name = [this](int k) { return m_pHDRFusionMetricComboBox->itemText(k); };
    // The signal is wanted here: hdrFusionMetricComboBoxIndexChanged() writes the record, merges
    // and sends the notice. An entry that is already current emits nothing, and the present result
    // becomes its thumbnail.
    run.applyEntry = [this](int k) { m_pHDRFusionMetricComboBox->setCurrentIndex(k); };
    run.applyChoice = [this](int s)
    {
        {
            const QSignalBlocker block(m_pHDRFusionMetricComboBox);
            m_pHDRFusionMetricComboBox->setCurrentIndex(s);
        }
        // With the signal blocked the handler does not write the metric, so it is written here.
        WriteMergeSettings([s](SMergeSettings& m) { m.iFusionMetricIndex = s; });
        HandOverToSeries();
    };
    run.render = [this]
    {
        MergeAgain();
        ChangeNotice();
    };
    run.methodTrace = true;
    RunVariantBrowser(run);
}

// Offers the blend modes of the effect chosen in the stack, taken from the first blend mode
// combobox of its parameter set. Nothing opens without a chosen row, a parameter set or such a
// combobox.
void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked()
{
    if (!m_pChosenFilterListWidget)
        return;
    // Row -1 is raised to 0 only so that the cast to unsigned does not wrap; the test below still
    // turns a missing selection away.
    const int idx = FindOperatorListItemIdxByRow(
        static_cast<unsigned int>(std::max(0, m_pChosenFilterListWidget->currentRow())));
    if (m_pChosenFilterListWidget->currentRow() < 0 || idx < 0 || idx >= m_aParameterSets.size() ||
        m_aParameterSets[idx].m_aBlendModeComboBoxes.isEmpty())
        return;
    GUI::CComboBox* combo = m_aParameterSets[idx].m_aBlendModeComboBoxes.first();
    if (!combo)
        return;
    SVariantBrowser run;
    run.n = combo->count();
    run.s = combo->currentIndex();
    run.name = [combo](int k) { return combo->itemText(k); };
    // Entries without text are no choice and get no thumbnail.
    run.skip = [combo](int k) { return combo->itemText(k).isEmpty(); };
    // The index is set with signals on, here and for the choice, as nothing else in these
    // callbacks carries the blend mode into the effect.
    run.applyEntry = [combo](int k) { combo->setCurrentIndex(k); };
    run.applyChoice = [combo](int s) { combo->setCurrentIndex(s); };
    run.render = [this] { ChangeNotice(); };
    run.restartGallery = false;
    run.timeTrace = true;
    RunVariantBrowser(run);
}
