// The post-processing dock's HDR algorithm area (fusion mode, metric and merge method, pushed into the
// merge dock and merged again) and the variant browsers that render one variant per list entry for the
// variants browser to pick from.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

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
#include "MP_calc.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/postprocessing/_QListWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/_QLabel.h"
#include "docks/presets/IVariantsBrowser.h"

using namespace PostProcessingDockParts;

namespace
{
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

void StopGallery()
{
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->StopAllPreviews();
}

void RestartGallery()
{
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->CreateAllPreviews(true);
}
} // namespace

void HDRPostProcessingDockWidget::InitializeHDRAlgorithmArea()
{
    HDROperatorDockWidget* merge = g_pHDROperatorDockWidget;

    m_pHDRAlgorithmGroupBox = new QGroupBox(Tr("HDR Algorithmen"), this);
    m_pHDRAlgorithmGroupBox->setMaximumWidth(285);
    m_pHDRAlgorithmGroupBox->setToolTip(ToolTip(Tr("tooltip HDR Algorithmen")));
    m_pContentLayout->addWidget(m_pHDRAlgorithmGroupBox);
    auto* layout = new QVBoxLayout(m_pHDRAlgorithmGroupBox);
    layout->setSpacing(4);

    const auto modeButton = [this, merge](const char* icon, QPushButton* mirrored, bool checked)
    {
        auto* button = new QPushButton(m_pHDRAlgorithmGroupBox);
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        if (merge && mirrored)
            button->setToolTip(mirrored->toolTip());
        button->setFixedHeight(32);
        button->setCheckable(true);
        button->setChecked(checked);
        button->setFlat(true);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::hdrFusionButtonClicked);
        return button;
    };
    auto* modeRow = new QHBoxLayout();
    m_pHDRModeDiscreteButton = modeButton("HDRMode1", merge ? merge->m_pHDRMode1Button : nullptr, false);
    m_pHDRModeIntegralButton = modeButton("HDRMode2", merge ? merge->m_pHDRMode2Button : nullptr, true);
    modeRow->addWidget(m_pHDRModeDiscreteButton);
    modeRow->addWidget(m_pHDRModeIntegralButton);
    layout->addLayout(modeRow);

    m_pHDRFusionMetricLabel = new _QLabel(m_pHDRAlgorithmGroupBox);
    if (merge && merge->m_pFusionMetricLabel)
        m_pHDRFusionMetricLabel->setText(merge->m_pFusionMetricLabel->text());
    m_pHDRFusionMetricLabel->setFixedWidth(80);
    layout->addWidget(m_pHDRFusionMetricLabel);

    auto* metricRow = new QHBoxLayout();
    m_pHDRFusionMetricBrowserButton = BrowserButton(
        m_pHDRAlgorithmGroupBox,
        QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip HDR64 Fusion Metric Browser Button"));
    connect(m_pHDRFusionMetricBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::HDRFusionMetricBrowserButtonClicked);
    m_pHDRFusionMetricComboBox = new GUI::CComboBox(m_pHDRAlgorithmGroupBox);
    m_pHDRFusionMetricComboBox->setFixedHeight(26);
    if (merge && merge->m_pFusionMetricComboBox)
    {
        for (int i = 0; i < merge->m_pFusionMetricComboBox->count(); ++i)
            m_pHDRFusionMetricComboBox->addItem(merge->m_pFusionMetricComboBox->itemText(i));
        m_pHDRFusionMetricComboBox->setToolTip(merge->m_pFusionMetricComboBox->toolTip());
    }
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
    if (merge)
    {
        const int n = merge->GetHDRAlgorithmAmount();
        for (int i = 0; i < n; ++i)
            m_pHDRAlgorithmComboBox->addItem(merge->GetHDRAlgorithmText(i));
        m_pHDRAlgorithmComboBox->setMaxVisibleItems(n + 1);
    }
    connect(m_pHDRAlgorithmComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged);
    methodRow->addWidget(m_pHDRAlgorithmBrowserButton);
    methodRow->addWidget(m_pHDRAlgorithmComboBox);
    layout->addLayout(methodRow);
}

void HDRPostProcessingDockWidget::ChangeNotice()
{
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
}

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

void HDRPostProcessingDockWidget::hdrFusionButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button && (button == m_pHDRModeDiscreteButton || button == m_pHDRModeIntegralButton) &&
        !button->isChecked())
    {
        // One of the two is always checked: the checked one clicked stays as it was.
        button->setChecked(true);
        return;
    }
    HDROperatorDockWidget* merge = g_pHDROperatorDockWidget;
    if (!merge || !merge->m_pFusionComboBox)
        return;
    {
        const QSignalBlocker block(merge->m_pFusionComboBox);
        merge->m_pFusionComboBox->setCurrentIndex(button == m_pHDRModeDiscreteButton ? 0 : 1);
    }
    merge->SetHdrFusionButtonState();
    StopGallery();
    MergeAgain();
    ChangeNotice();
    RestartGallery();
}

void HDRPostProcessingDockWidget::hdrFusionMetricComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* merge = g_pHDROperatorDockWidget;
    if (!merge)
        return;
    if (merge->m_pFusionMetricComboBox)
    {
        const QSignalBlocker block(merge->m_pFusionMetricComboBox);
        merge->m_pFusionMetricComboBox->setCurrentIndex(index);
    }
    merge->SetHdrFusionButtonState();
    StopGallery();
    MergeAgain();
    ChangeNotice();
    RestartGallery();
}

void HDRPostProcessingDockWidget::HDRAlgorithmComboBoxIndexChanged(int index)
{
    HDROperatorDockWidget* merge = g_pHDROperatorDockWidget;
    if (index < 0 || !merge)
        return;
    merge->SetOperatorByIndex(index);
    HandOverToSeries();
    StopGallery();
    MergeAgain();
    ChangeNotice();
    RestartGallery();
}

void HDRPostProcessingDockWidget::RunVariantBrowser(const SVariantBrowser& run)
{
    IVariantsBrowser* browser = m_pHost ? m_pHost->VariantsBrowser() : nullptr;
    if (!browser || run.n <= 0)
        return;
    constexpr int kSlots = IVariantsBrowser::kSlots;

    COptions* options = COptions::getInstance();
    const bool previewModeBefore = options->m_bPreviewMode;
    StopGallery();
    if (!options->m_bPreviewMode && m_pHost)
        m_pHost->TogglePreviewModeButton();
    if (run.afterPreviewOn)
        run.afterPreviewOn();

    int s = run.s;
    if (run.methodTrace)
        std::cout << "HDR-Alg.Amount: " << run.n << " - selected: " << s << std::endl;
    MP_UI_SetShowPreviewGenerationMode(1);
    MP_UI_SetPreviewGenerationProgressTime(0.0f);
    const double start = MP_UI_GetActualTime();
    QStringList names;
    std::vector<unsigned char*> thumbnails(kSlots, nullptr);
    std::vector<int> entryOfVariant(kSlots, -1);
    for (int i = 0; i < kSlots; ++i)
    {
        browser->m_apBuffers[i] = nullptr;
        browser->m_aiWidth[i] = browser->m_aiHeight[i] = 0;
    }
    browser->m_iCurrentIndex = -1;
    int v = 0;

    for (int k = 0; k < run.n; ++k)
    {
        MP_UI_SetPreviewGenerationProgress(static_cast<float>(k + 1) / static_cast<float>(run.n));
        if (run.skip && run.skip(k))
            continue;
        if (v == kSlots)
        {
            // The thumbnail table and the browser hold kSlots variants: the rest of the list is left out.
            std::cout << "Variant browser: " << run.n - k << " of " << run.n << " entries left out, at most "
                      << kSlots << " variants" << std::endl;
            break;
        }
        run.applyEntry(k);
        MP_UI_SetPreviewGenerationProgressTime(static_cast<float>(MP_UI_CalcTimeDifference(start)));
        int width = 0, height = 0;
        const unsigned short* result = m_pHost->GetActualResultBuffer(&width, &height);
        unsigned char* thumbnail = nullptr;
        if (result && width > 0 && height > 0)
        {
            const size_t samples = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
            thumbnail = static_cast<unsigned char*>(std::malloc(samples));
            if (thumbnail)
                for (size_t i = 0; i < samples; ++i)
                    thumbnail[i] = static_cast<unsigned char>(result[i] >> 8);
        }
        browser->SetImageBufferPointer(thumbnail, v, width, height);
        names << run.name(k);
        if (k == s)
            browser->m_iCurrentIndex = v;
        thumbnails[v] = thumbnail;
        entryOfVariant[v] = k;
        ++v;
    }

    MP_UI_SetShowPreviewGenerationMode(0);
    StopGallery();
    if (run.timeTrace)
        std::cout << "Create Images: " << MP_UI_CalcTimeDifference(start) << " ms" << std::endl;
    browser->m_iCount = v;
    browser->m_slLabels = names;
    browser->exec();

    // The thumbnails were lent for the run only.
    for (int i = 0; i < v; ++i)
    {
        browser->m_apBuffers[i] = nullptr;
        browser->m_aiWidth[i] = browser->m_aiHeight[i] = 0;
        std::free(thumbnails[i]);
    }

    const int chosen = browser->m_iResultIndex;
    if (chosen == -2)
        return;
    if (chosen >= 0 && chosen < v)
        s = entryOfVariant[chosen];
    run.applyChoice(s);
    if (options->m_bPreviewMode == previewModeBefore)
        run.render();
    else if (m_pHost)
        m_pHost->TogglePreviewModeButton();
    if (run.restartGallery && g_pHDRPresetsDockWidget && g_pHDRPresetsDockWidget->isVisible())
        g_pHDRPresetsDockWidget->CreateAllPreviews(true);
}

void HDRPostProcessingDockWidget::HDRAlgorithmBrowserButtonClicked()
{
    HDROperatorDockWidget* merge = g_pHDROperatorDockWidget;
    if (!merge)
        return;
    SVariantBrowser run;
    run.n = merge->GetHDRAlgorithmAmount();
    run.s = merge->GetCurrentHDRAlgorithmIndex();
    run.name = [merge](int k) { return merge->GetOperatorName(k); };
    run.applyEntry = [this, merge](int k)
    {
        merge->SetOperatorByIndex(k);
        HandOverToSeries();
        MergeAgain();
        ChangeNotice();
    };
    run.applyChoice = [this, merge](int s)
    {
        {
            const QSignalBlocker block(m_pHDRAlgorithmComboBox);
            m_pHDRAlgorithmComboBox->setCurrentIndex(s);
        }
        merge->SetOperatorByIndex(s);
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

void HDRPostProcessingDockWidget::HDRFusionMetricBrowserButtonClicked()
{
    SVariantBrowser run;
    run.n = m_pHDRFusionMetricComboBox->count();
    run.s = m_pHDRFusionMetricComboBox->currentIndex();
    run.name = [this](int k) { return m_pHDRFusionMetricComboBox->itemText(k); };
    run.applyEntry = [this](int k) { m_pHDRFusionMetricComboBox->setCurrentIndex(k); };
    run.applyChoice = [this](int s)
    {
        {
            const QSignalBlocker block(m_pHDRFusionMetricComboBox);
            m_pHDRFusionMetricComboBox->setCurrentIndex(s);
        }
        if (HDROperatorDockWidget* merge = g_pHDROperatorDockWidget)
            if (merge->m_pFusionMetricComboBox)
            {
                const QSignalBlocker block(merge->m_pFusionMetricComboBox);
                merge->m_pFusionMetricComboBox->setCurrentIndex(s);
            }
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

void HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked()
{
    if (!m_pChosenFilterListWidget)
        return;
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
    run.skip = [combo](int k) { return combo->itemText(k).isEmpty(); };
    run.applyEntry = [combo](int k) { combo->setCurrentIndex(k); };
    run.applyChoice = [combo](int s) { combo->setCurrentIndex(s); };
    run.render = [this] { ChangeNotice(); };
    run.restartGallery = false;
    run.timeTrace = true;
    RunVariantBrowser(run);
}
