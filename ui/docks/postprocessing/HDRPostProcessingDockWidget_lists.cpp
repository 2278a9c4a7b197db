// The post-processing dock around the stack: filling the catalogue lists, the category filter, the help
// text on hover, the finishing and expert modes, the radius and panorama switches, and the dock's show,
// paint and size handling.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>

#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/postprocessing/_QListWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"

using namespace PostProcessingDockParts;

// Fills and filters the lists of effects and switches the dock between its modes.
// AddEffectsToListWidgets() sorts the items by name within their type and puts them into the
// tone-mapping or the post-process list; updateFilterList() later hides and shows the latter's
// items by category colour and panorama ability without removing them. SetupDockWidgetByMode()
// derives the visible panels from the two mode buttons alone. The radius and panorama switches
// write the document's modes first and ask for an update afterwards.
bool HDRPostProcessingDockWidget::caseInsensitiveLessThan(const QString& a, const QString& b)
{
    return a.toLower() < b.toLower();
}

// Adds the items type by type in the order of m_TypeList, so each type stays together and only its
// own items are sorted. The lists own the items once they are added.
void HDRPostProcessingDockWidget::AddEffectsToListWidgets()
{
    for (const QString& type : m_TypeList)
    {
        QList<QListWidgetItem*> items = m_TypeItemMap.value(type);
        // A copy of the map's list is sorted. Names that differ only in case keep their order, and
        // the comparison goes by character code, so "Ä" comes after "z".
        std::stable_sort(items.begin(), items.end(),
                         [](const QListWidgetItem* a, const QListWidgetItem* b)
                         { return caseInsensitiveLessThan(a->text(), b->text()); });
        QListWidget* list = type == QLatin1String("tonemapping")
                                ? static_cast<QListWidget*>(m_pTonemappingListWidget)
                                : static_cast<QListWidget*>(m_pPostProcessListWidget);
        for (QListWidgetItem* item : items)
            list->addItem(item);
    }
}

// Categories run from 1 to 6, matching the indices of s_PPOperatorColors. Any other number gives
// null, which the loops here do not test for because they stay in that range.
QPushButton* HDRPostProcessingDockWidget::CategoryButton(int category) const
{
    switch (category)
    {
    case 1:
        return m_pFilterEnhanceButton;
    case 2:
        return m_pFilterGeometryButton;
    case 3:
        return m_pFilterExposureButton;
    case 4:
        return m_pFilterColorizeButton;
    case 5:
        return m_pFilterSmoothButton;
    case 6:
        return m_pFilterArtisticButton;
    default:
        return nullptr;
    }
}

// "All" and "none" set the six category buttons first; a click on a category button changes only
// its own state. The list is filtered again in each case.
void HDRPostProcessingDockWidget::filterButtonClicked()
{
    const QObject* source = sender();
    if (source == m_pFilterAllButton || source == m_pFilterNoneButton)
        for (int k = 1; k <= 6; ++k)
            CategoryButton(k)->setChecked(source == m_pFilterAllButton);
    updateFilterList();
}

void HDRPostProcessingDockWidget::updateFilterList()
{
    for (int i = 0; i < m_pPostProcessListWidget->count(); ++i)
    {
        QListWidgetItem* item = m_pPostProcessListWidget->item(i);
        const QColor colour = item->background().color();
        // The background colour is what tells an item's category. An item with none of the six
        // colours is neither hidden nor shown here.
        for (int k = 1; k <= 6; ++k)
            if (colour == s_PPOperatorColors[k])
                item->setHidden(!CategoryButton(k)->isChecked());
        // Runs after the categories because it can only hide: an effect of a checked category
        // still disappears if it is not fit for panoramas.
        if (m_pFilterPanoramaButton->isChecked())
        {
            const int idx = FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt());
            if (idx < m_vOperators.size() && !m_vOperators[idx].bPano)
                item->setHidden(true);
        }
    }
    // Comes last, when the hidden states of all items are settled.
    updateListHeader();
}

void HDRPostProcessingDockWidget::ResetAllFilterButtons()
{
    // A real click, since setChecked() would not emit clicked and the filter would not run.
    m_pFilterAllButton->click();
}

// Puts the help text of the item under the mouse on the list itself. The catalogue index stored in
// the item is preferred; an item without one is looked up by its operator number.
void HDRPostProcessingDockWidget::listItemEntered(QListWidgetItem* item)
{
    if (!item)
        return;
    const QVariant stored = item->data(kCatalogueIndexRole);
    const int idx =
        stored.isValid() ? stored.toInt() : FindOperatorListItemIdx(item->data(Qt::UserRole).toUInt());
    if (idx < 0 || idx >= m_vOperators.size())
        return;
    // The kernel name forms the key, so a kernel "Blur" would look up "tooltip Blur". translate()
    // returns the key itself if there is no text for it.
    const QByteArray key = (QStringLiteral("tooltip ") + m_vOperators[idx].sKernel).toUtf8();
    const QString text = QCoreApplication::translate("PPOperators.xml", key.constData());
    QWidget* list = qobject_cast<QWidget*>(sender());
    // Called other than by a signal there is no sender, so the item's own list is taken.
    if (!list)
        list = item->listWidget();
    if (list)
        list->setToolTip(ToolTip(text));
}

// Keeps exactly one of the two modes checked, also when the active one is clicked again and Qt has
// just unchecked it.
void HDRPostProcessingDockWidget::modeButtonClicked()
{
    const bool expert = sender() == m_pExpertModeButton;
    m_pExpertModeButton->setChecked(expert);
    m_pFinishModeButton->setChecked(!expert);
    SetupDockWidgetByMode();
}

// Sets the visibility of the panels from the mode buttons and can be called at any time to bring
// them back in line. Both modes hide the two effect lists; they differ in the look panels, the
// chosen effects and the parameters.
void HDRPostProcessingDockWidget::SetupDockWidgetByMode()
{
    // The look panels show in expert mode, each in its section, folded as the user left it.
    const auto showLooks = [this](bool show)
    {
        for (int section = 0; section < kLookSections; ++section)
        {
            HDRCollapsible* collapsible = m_apLookCollapsibles[section];
            if (!collapsible)
                continue;
            collapsible->setVisible(show);
            // A panel shows only if its section does and is open, so a folded section stays folded
            // after a change of mode.
            LookPanel(section)->setVisible(show && collapsible->IsOpened());
        }
        // The editor writes no web animations: their area stays hidden in both modes.
        m_pWebAnimGroupBox->hide();
    };
    if (m_pExpertModeButton->isChecked())
    {
        m_pTonemappingCollapsible->hide();
        m_pPostProcessCollapsible->hide();
        showLooks(true);
        m_pHDRAlgorithmGroupBox->show();
        m_pChosenFilterGroupBox->show();
        // With no effect chosen there are no parameters to show.
        m_pParameterStackedWidget->setVisible(m_pChosenFilterListWidget->count() > 0);
    }
    if (m_pFinishModeButton->isChecked())
    {
        m_pTonemappingCollapsible->hide();
        m_pPostProcessCollapsible->hide();
        m_pHDRAlgorithmGroupBox->show();
        showLooks(false);
        m_pChosenFilterGroupBox->hide();
        m_pParameterStackedWidget->hide();
    }
}

void HDRPostProcessingDockWidget::radiusDisplayClicked()
{
    WriteModes([this](SPostProcessingModes& m) { m.bRadiusDisplay = m_pRadiusDisplayButton->isChecked(); });
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
}

// The flag has to be in the modes before the host merges again, and the update is asked for only
// after that merge.
void HDRPostProcessingDockWidget::panoramaModeClicked()
{
    WriteModes([this](SPostProcessingModes& m) { m.bPanorama = m_pPanoramaModeCheckBox->isChecked(); });
    if (m_pHost)
        m_pHost->MergeAgainForPanoramaMode();
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
}

// Brings the merge controls up to the present record each time the dock appears.
void HDRPostProcessingDockWidget::showEvent(QShowEvent* event)
{
    ShowMergeSettings(DocumentSettings()->Merge());
    HDRDockWidget::showEvent(event);
}

void HDRPostProcessingDockWidget::paintEvent(QPaintEvent* event)
{
    HDRDockWidget::paintEvent(event);
}

void HDRPostProcessingDockWidget::Resize()
{
    m_pContentWidget->adjustSize();
}

void HDRPostProcessingDockWidget::removeFilterButtonMargins()
{
    m_pFilterButtonLayout->setSpacing(0);
    m_pFilterButtonLayout->setContentsMargins(0, 0, 0, 0);
}

// The folder the optimiser's reset uses when there is no host. A file name is appended to it
// directly, so it has to end with a separator.
void HDRPostProcessingDockWidget::SetInitialUserPath(const QString& path)
{
    m_sUserPath = path;
}
