/*
 * Runs the merge controls and turns fusion mode, method, sliders, preset, smoothing and HDR
 * dynamics into one settings record. A user's change typically brings the dependent widgets in
 * line, is written by PublishMergeSettings and only then announced with operatorUpdated or
 * operatorUpdatedForced, so that receivers find the new values through the getters, which read the
 * record. Changes by other writers come back through ShowMergeSettings. A method has the same row
 * number in the list, the slider table and the stacked pages; the three must stay in step. Widgets
 * are read on the GUI thread.
 */
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/merge/HDRMergeMethods.h"
#include "docks/merge/HDRMergePresets.h"
#include "docks/merge/HDROperatorDockWidget_parts.h"
#include "kit/HDRProgressThread.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QThread>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "services/CDialogAnswerer.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "services/COptionAnswers.h"
#include "services/HDRPixmapCreator.h"
#include "settings/CDocumentSettings.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"
#include "host/IHostServices.h"
#include "MP_calc.h"
#include "settings/SettingsValues.h"
#include "kit/_QLabel.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "views/MP_stats.h"

HDROperatorDockWidget* g_pHDROperatorDockWidget = nullptr;

namespace MergeDockParts
{
const char* const kBoxSheet = "QPushButton{min-width:50px; min-height: 20px}";

bool PreviewModeOn()
{
    return COptions::getInstance()->m_bPreviewMode;
}

bool KernelOutputOn()
{
    return MP_UI_GetShowExexcuteKernelOutput() != 0;
}

// "Sicherheitsabfragen immer anzeigen": the window's check box, else the values it last stored.
bool SafetyQuestionsOn()
{
    return OptionAnswers::SafetyQuestions();
}

const char* const kDescriptionContext = "HDROperators.xml";

QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

QString Tr(const char* key)
{
    return QCoreApplication::translate("HDROperatorDockWidget", key);
}

QString TrDescription(const QString& key)
{
    const QByteArray bytes = key.toUtf8();
    return QCoreApplication::translate(kDescriptionContext, bytes.constData());
}

// The four smoothing values offered for a method row (row 0 has none).
void SmoothingValues(int row, float values[4])
{
    // The middle values are common to all rows, only the ends differ. Row 2 gets 0.1, 0.25, 0.5
    // and 1; row 4 gets 0, 0.25, 0.5 and 1; row 1 gets 0, 0.25, 0.5 and 0.75. The row is the
    // method's place in the list, so reordering the description changes which set a method is
    // offered.
    values[1] = 0.25f;
    values[2] = 0.5f;
    values[3] = 1.0f;
    if (row == 2 || row == 3 || row == 5)
        values[0] = 0.1f;
    else if (row == 4 || row == 6)
        values[0] = 0.0f;
    else
    {
        values[0] = 0.0f;
        values[3] = 0.75f;
    }
}

const char* const kGreenButtonSheet =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #6f8f6f, stop: 1 "
    "#5f7f5f); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #1f1f1f, stop: 1 "
    "#3f3f3f); border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }QPushButton:disabled { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+4, stop: 1 "
    "#STYLE_BACKGROUND+5); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR-4; }QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR+3; "
    "border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }QPushButton:hover:checked { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR+1, stop: 1 "
    "#STYLE_MAINCOLOR+3); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; }QPushButton:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, "
    "stop: 0 #STYLE_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR; "
    "border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }QPushButton:pressed { "
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 "
    "#STYLE_MAINCOLOR-1); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1;  color: "
    "#STYLE_TEXTCOLOR+1; }";

// The export area's sheets: six rules each, green for the export buttons, red for cancelling.
QString ExportButtonSheet(bool green)
{
    const QString first = green ? QStringLiteral("#6f8f6f") : QStringLiteral("#8f6f6f");
    const QString second = green ? QStringLiteral("#5f7f5f") : QStringLiteral("#7f5f5f");
    const QString darkBorder = QStringLiteral(
        "1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #1f1f1f, stop: 1 #3f3f3f)");
    const QString themeBorder =
        QStringLiteral("1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
                       "#STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3)");
    struct SRule
    {
        const char* selector;
        QString first, second, border;
        const char* text;
    };
    // The order of the rules matters: among equally specific style sheet rules the later one wins,
    // so "pressed" has to follow "hover" to show while the mouse is over the button.
    const SRule rules[] = {
        {"QPushButton", first, second, darkBorder, "#STYLE_TEXTCOLOR+1"},
        {"QPushButton:disabled", QStringLiteral("#STYLE_BACKGROUND+4"), QStringLiteral("#STYLE_BACKGROUND+5"),
         themeBorder, "#STYLE_TEXTCOLOR-4"},
        {"QPushButton:hover", QStringLiteral("#STYLE_MAINCOLOR"), QStringLiteral("#STYLE_MAINCOLOR+1"),
         QStringLiteral("1px solid #STYLE_MAINCOLOR+3"), "#STYLE_TEXTCOLOR+1"},
        {"QPushButton:hover:checked", QStringLiteral("#STYLE_MAINCOLOR+1"),
         QStringLiteral("#STYLE_MAINCOLOR+3"), QStringLiteral("1px solid #STYLE_MAINCOLOR+3"),
         "#STYLE_TEXTCOLOR+1"},
        {"QPushButton:checked", QStringLiteral("#STYLE_MAINCOLOR"), QStringLiteral("#STYLE_MAINCOLOR+1"),
         QStringLiteral("1px solid #STYLE_MAINCOLOR"), "#STYLE_TEXTCOLOR+1"},
        {"QPushButton:pressed", QStringLiteral("#STYLE_MAINCOLOR-2"), QStringLiteral("#STYLE_MAINCOLOR-1"),
         themeBorder, "#STYLE_TEXTCOLOR+1"},
    };
    QString sheet;
    // The bound is the number of rules in the table and must follow it when a rule is added or
    // removed.
    for (int i = 0; i < 6; ++i)
    {
        const SRule& r = rules[i];
        // The last three rules carry two blanks before "color".
        sheet += QLatin1String(r.selector) +
                 QStringLiteral(" { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 ") +
                 r.first + QStringLiteral(", stop: 1 ") + r.second + QStringLiteral("); border: ") +
                 r.border + QStringLiteral("; border-radius: STYLE_BORDERRADIUS-1;") +
                 (i >= 3 ? QStringLiteral("  color: ") : QStringLiteral(" color: ")) + QLatin1String(r.text) +
                 QStringLiteral("; }");
    }
    return sheet;
}

const char* const kPagesSheet =
    "QWidget { background-color: transparent; } QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); color: #STYLE_TEXTCOLOR+1; font: "
    "11px; "
    "font-family: \"Arial\"; border-style: outset; border: 1px solid; border-color: #STYLE_MAINCOLOR+1; "
    "border-radius: STYLE_BORDERRADIUS; }";
} // namespace MergeDockParts

using namespace MergeDockParts;

// ---------------------------------------------------------------------------------------------------
// The method list
// ---------------------------------------------------------------------------------------------------

_QListWidgetWithContextMenu::_QListWidgetWithContextMenu(QWidget* parent) : QListWidget(parent)
{
    m_pResetAction =
        new QAction(QIcon::fromTheme(QStringLiteral("KontextMenuToDefault")),
                    QCoreApplication::translate("_QListWidgetWithContextMenu", "zurücksetzen"), this);
    connect(m_pResetAction, &QAction::triggered, this, &_QListWidgetWithContextMenu::contextClick);
}

void _QListWidgetWithContextMenu::contextClick()
{
    if (sender() == m_pResetAction)
        emit itemContextResetClicked(m_pContextItem);
}

void _QListWidgetWithContextMenu::contextMenuEvent(QContextMenuEvent* event)
{
    // Null over the empty part of the list, in which case no menu opens. The item is kept in a
    // member because the action's signal does not carry it.
    m_pContextItem = itemAt(event->pos());
    if (m_pContextItem)
    {
        QMenu menu(this);
        menu.addAction(m_pResetAction);
        // exec returns only when the menu has closed, so contextClick runs while m_pContextItem is
        // still the item that was clicked.
        menu.exec(event->globalPos());
    }
    QListWidget::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::SetDescriptionSource(const QString& path)
{
    SetMergeMethodSource(path);
}

QString HDROperatorDockWidget::DescriptionSource()
{
    return MergeMethodSource();
}

HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_uiOperatorAmount = 0;
    // The main window (or a test's stand-in for it) serves the dock's requests.
    m_pHost = dynamic_cast<IMergeDockHost*>(parent);

    // The method description; a broken one leaves the dock without methods.
    const std::vector<SMergeMethod> methods = ReadMergeMethods(DescriptionSource(), kParameterRows);

    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_pContentLayout->setSpacing(14);
    m_pContentLayout->setContentsMargins(9, 11, 7, 11);

    InitializeExportArea();
    m_pContentLayout->addSpacing(12);
    BuildFusionGroup();
    m_pContentLayout->addWidget(m_pFusionGroupBox);

    // Method list, first pass over the methods, slider table.
    m_pOperatorListWidget = new _QListWidgetWithContextMenu(this);
    m_pOperatorListWidget->setFixedWidth(kContentWidth - 20);
    for (const SMergeMethod& method : methods)
    {
        ++m_uiOperatorAmount;
        auto* item = new QListWidgetItem(method.strName);
        // The kernel name travels with the row as user data. ReadMergeSettings takes it from here
        // and ShowMergeSettings finds a method's row by it, so the translated text never serves as
        // a key.
        item->setData(Qt::UserRole, method.strKernel);
        m_pOperatorListWidget->addItem(item);
        // Selects the first method as soon as it exists. The list's connections are made further
        // down, so operatorSelected does not run before the widgets it touches have been built.
        if (m_uiOperatorAmount == 1)
            m_pOperatorListWidget->setCurrentRow(0);
    }
    // Room for one row more than there are methods, at 18 pixels each: 6 methods give 126 pixels.
    m_pOperatorListWidget->setFixedHeight(static_cast<int>(m_uiOperatorAmount + 1) * 18);
    // One array of slider pointers per method, indexed by parameter position. The entries start as
    // null, and those without a slider stay null, which Slider() passes on to its callers. The
    // table must be sized after the list is filled, because the method count is final only then.
    m_pppParameterSliders = new HDRSlider**[m_uiOperatorAmount];
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        m_pppParameterSliders[r] = new HDRSlider* [kParameterRows] {};

    BuildPresetsGroup();
    m_pContentLayout->addWidget(m_pPresetsGroupBox);
    m_pContentLayout->addWidget(m_pOperatorListWidget);
    ResetPreset();
    // Connected after ResetPreset on purpose: the slot refreshes the smoothing group, which is
    // built only below, and would look for sliders that do not exist yet.
    connect(m_pPresetsComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::comboBoxIndexChanged);

    m_pContentLayout->addSpacing(-5);
    m_pContentLayout->addSpacing(10);
    BuildSmoothingGroup();
    m_pContentLayout->addWidget(m_pSmoothingGroupBox);
    m_pContentLayout->addSpacing(7);

    m_pOperatorGroupBox = new QGroupBox(QString(), this);
    auto* operatorLayout = new QVBoxLayout(m_pOperatorGroupBox);
    operatorLayout->setContentsMargins(0, 0, 0, 0);
    m_pOperatorStackedWidget = new QStackedWidget(m_pOperatorGroupBox);
    // The pages' sheet before the pages: set afterwards, it would restyle every page and slider built
    // (and partly polished) under it.
    SetOperatorStackedWidgetStylesheet();
    operatorLayout->addWidget(m_pOperatorStackedWidget);
    m_pContentLayout->addWidget(m_pOperatorGroupBox);

    // The page switch first, so that a new row shows its page before the dock reacts.
    connect(m_pOperatorListWidget, &QListWidget::currentRowChanged, m_pOperatorStackedWidget,
            &QStackedWidget::setCurrentIndex);
    connect(m_pOperatorListWidget, &QListWidget::currentRowChanged, this,
            &HDROperatorDockWidget::operatorSelected);
    connect(m_pOperatorListWidget, &QListWidget::itemDoubleClicked, this,
            &HDROperatorDockWidget::itemDoubleClicked);
    connect(m_pOperatorListWidget, &_QListWidgetWithContextMenu::itemContextResetClicked, this,
            &HDROperatorDockWidget::itemDoubleClicked);
    connect(m_pOperatorListWidget, &QListWidget::itemEntered, this, &HDROperatorDockWidget::listItemEntered);
    // Without mouse tracking the list reports itemEntered only while a button is held, and
    // listItemEntered could not set the tooltip on plain hovering.
    m_pOperatorListWidget->setMouseTracking(true);

    // Second pass: one page per taken method, its visible sliders in ascending display order.
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
    {
        // Pages are added in the order of the list, because the list's row is used directly as the
        // page index. A method without sliders still needs its empty page, or all later rows would
        // show the wrong one.
        auto* page = new QWidget(this);
        m_pOperatorStackedWidget->addWidget(page);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        for (const SMergeMethod::SSlider& d : methods[r].sliders)
        {
            auto* slider = new HDRSlider(page, d.strName, d.strLow, d.strHigh, d.strUnit, d.iMin, d.iMax, 5,
                                         d.uiGrating, false, d.strStyle, false);
            // Stored under the parameter's position, not under its place on the page. A page that
            // shows positions 1, 2, 0 from top to bottom still fills the table so that position 0
            // sets the first parameter row.
            m_pppParameterSliders[r][d.iPosition] = slider;
            pageLayout->addWidget(slider);
            slider->setToolTip(ToolTip(d.strToolTip));
            // Value and centre are set before the connection is made, so the defaults cannot reach
            // parameterSliderValueChanged. The centre is what ResetValues returns to later.
            slider->SetValueF(d.fValue);
            slider->SetCenterValueF(d.fValue);
            connect(slider, &HDRSlider::valueUpdated, this,
                    &HDROperatorDockWidget::parameterSliderValueChanged);
        }
    }

    BuildDeGhostGroup();
    m_pContentLayout->addWidget(m_pDeGhostGroupBox);
    BuildDepthmapGroup();
    m_pContentLayout->addWidget(m_pDepthmapGroupBox);
    m_pDepthmapGroupBox->hide();
    m_pContentLayout->addSpacing(7);
    BuildSigmoidGroup();
    m_pContentLayout->addWidget(m_pSigmoidGroupBox);
    UpdateHDRSigmoidLabel();
    m_pHDRContrastLabel->hide();
    BuildPostProcessingButton();

    if (parent)
    {
        // Connected by name, since the parent is known here only as a QWidget. It has to declare
        // both slots with these signatures; a mismatch shows up as a warning at run time and not
        // when compiling.
        connect(this, SIGNAL(operatorUpdated()), parent, SLOT(operatorUpdated()));
        connect(this, SIGNAL(operatorUpdatedForced()), parent, SLOT(operatorUpdatedForced()));
    }

    m_pPresetsGroupBox->hide();
    {
        // Silences the dock's own signals, not those of its widgets: the slots still run and keep
        // the controls consistent, but no merge request reaches the parent during construction.
        const QSignalBlocker block(this);
        ResetAllValues();
    }
    PublishMergeSettings();
    // The RAW development window writes the de-ghosting values as well, and the post-processing dock's
    // HDR area the fusion and the method: the controls show the record.
    connect(DocumentSettings(), &CDocumentSettings::changed, this,
            [this](int parts)
            {
                // parts is a set of flags, so one change may concern both areas; hence two
                // separate tests and no else.
                if (parts & CDocumentSettings::eRawDev)
                    ShowDeGhostValues();
                if (parts & CDocumentSettings::eMerge)
                    ShowMergeSettings(DocumentSettings()->Merge());
            });
    // The pointer names the dock built last. The destructor clears it only if it still names the
    // dock being destroyed, so that a newer one stays reachable.
    g_pHDROperatorDockWidget = this;
    m_pContentWidget->adjustSize();
}

HDROperatorDockWidget::~HDROperatorDockWidget()
{
    // The search's worker may still run over the series: it ends before the dock goes, and the user's
    // input is no longer held back for it.
    if (IsDeGhostOptimisationRunning())
    {
        WaitForDeGhostOptimisation();
        emit userBlockedChanged(false);
    }
    if (g_pHDROperatorDockWidget == this)
        g_pHDROperatorDockWidget = nullptr;
    if (m_pppParameterSliders)
    {
        // Frees just the pointer arrays. The sliders were created as children of their pages and
        // are deleted by Qt with them; deleting them here as well would free them twice.
        for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
            delete[] m_pppParameterSliders[r];
        delete[] m_pppParameterSliders;
        m_pppParameterSliders = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// Method, presets, smoothing and the hand-over
// ---------------------------------------------------------------------------------------------------

bool HDROperatorDockWidget::OnGuiThread() const
{
    return QThread::currentThread() == thread();
}

int HDROperatorDockWidget::CurrentMethodRow() const
{
    Q_ASSERT(OnGuiThread());
    // Answers -1 as long as the slider table is missing, so a returned row can be used with both
    // the list and the table.
    if (!m_pOperatorListWidget || !m_pppParameterSliders)
        return -1;
    const int row = m_pOperatorListWidget->currentRow();
    return row >= 0 && static_cast<unsigned int>(row) < m_uiOperatorAmount ? row : -1;
}

HDRSlider* HDROperatorDockWidget::Slider(int row, int position) const
{
    // Every index is checked here, which lets callers loop over all positions and simply test for
    // null. Null means either an index out of range or a parameter that has no slider.
    if (!m_pppParameterSliders || row < 0 || static_cast<unsigned int>(row) >= m_uiOperatorAmount ||
        position < 0 || position >= kParameterRows || !m_pppParameterSliders[row])
        return nullptr;
    return m_pppParameterSliders[row][position];
}

HDROperatorDockWidget::SMergeSettings HDROperatorDockWidget::ReadMergeSettings() const
{
    Q_ASSERT(OnGuiThread());
    SMergeSettings s;
    const int row = CurrentMethodRow();
    if (row >= 0)
    {
        s.strKernelName = m_pOperatorListWidget->item(row)->data(Qt::UserRole).toString();
        // Consecutive parameters lie 256 floats apart in the block: position 0 goes to index 0,
        // position 2 to index 512. Positions without a slider, and the whole block when no method
        // is current, keep what the new record was initialised with.
        for (int i = 0; i < kParameterRows; ++i)
            if (HDRSlider* slider = Slider(row, i))
                s.afParameters[static_cast<size_t>(256 * i)] = slider->GetValueF();
    }
    if (m_pFusionComboBox)
        s.iFusionIndex = m_pFusionComboBox->currentIndex();
    if (m_pFusionMetricComboBox)
        s.iFusionMetricIndex = m_pFusionMetricComboBox->currentIndex();
    if (m_pSigmoidSlider)
        s.fHDRDynamic = m_pSigmoidSlider->GetValueF();
    if (m_pDepthmapInvertButton)
        s.bDepthMapInverted = m_pDepthmapInvertButton->isChecked();
    return s;
}

void HDROperatorDockWidget::PublishMergeSettings()
{
    // Widgets may be read only on the GUI thread, so a call from another thread leaves the record
    // as it is.
    if (!OnGuiThread())
        return;
    DocumentSettings()->SetMerge(ReadMergeSettings());
}

HDROperatorDockWidget::SPresetChoice HDROperatorDockWidget::RememberPresetChoice() const
{
    SPresetChoice choice;
    choice.iPreset = m_pPresetsComboBox ? m_pPresetsComboBox->currentIndex() : -1;
    choice.iMethodRow = CurrentMethodRow();
    for (unsigned int m = 0; m < m_uiOperatorAmount; ++m)
        for (int i = 0; i < 5; ++i)
        {
            // The values form one flat list with five entries per method: slider 2 of method 3 is
            // entry 3 * 5 + 2 = 17. A missing slider adds 0 to keep its place, otherwise the
            // entries behind it would shift when they are restored.
            const HDRSlider* slider = Slider(static_cast<int>(m), i);
            choice.afSliders.append(slider ? slider->GetValueF() : 0.0f);
        }
    return choice;
}

void HDROperatorDockWidget::RestorePresetChoice(const SPresetChoice& choice)
{
    // A list of another length was remembered with a different number of methods. Its entries
    // would land on the wrong sliders, so nothing is applied at all.
    if (!m_pPresetsComboBox || !m_pOperatorListWidget ||
        choice.afSliders.size() != static_cast<int>(m_uiOperatorAmount) * 5)
        return;
    // No merge is asked for: the document's result was made with these values.
    const QSignalBlocker blockSelf(this);
    // All methods get their values back, not just the chosen one, since each keeps its own slider
    // positions while another is selected.
    for (unsigned int m = 0; m < m_uiOperatorAmount; ++m)
        for (int i = 0; i < 5; ++i)
            if (HDRSlider* slider = Slider(static_cast<int>(m), i))
                slider->SetValueF(choice.afSliders[static_cast<int>(m) * 5 + i]);
    // Selecting the row is not blocked on the list, so the page switches and operatorSelected
    // runs. That slot can set the preset box to the custom entry, which is why the preset is
    // restored after it.
    if (choice.iMethodRow >= 0 && choice.iMethodRow < m_pOperatorListWidget->count())
        m_pOperatorListWidget->setCurrentRow(choice.iMethodRow);
    {
        // Blocked so that comboBoxIndexChanged does not write the preset's values over the sliders
        // just restored. An index beyond the present entries clears the selection.
        const QSignalBlocker blockList(m_pPresetsComboBox);
        m_pPresetsComboBox->setCurrentIndex(choice.iPreset < m_pPresetsComboBox->count() ? choice.iPreset : -1);
    }
    updateSmoothingComboBox();
    PublishMergeSettings();
}

HDROperatorDockWidget::SMergeSettings HDROperatorDockWidget::TakeMergeSettings()
{
    // The record is the truth: every change of a widget is written into it, and the widgets show
    // every change another writer makes.
    return DocumentSettings()->Merge();
}

void HDROperatorDockWidget::ShowMergeSettings(const SMergeSettings& s)
{
    // Writing the record can lead back here through the changed signal. The comparison ends that
    // circle once widgets and record agree, and the flag stops a nested call while the widgets are
    // only partly updated.
    if (!OnGuiThread() || m_bShowingMergeSettings || ReadMergeSettings() == s)
        return;
    m_bShowingMergeSettings = true;
    {
        // With the widgets silent, no slot publishes a half-applied mixture of old and new values
        // and no merge is requested. The price is that whatever the slots would have refreshed
        // must be done by hand below.
        const QSignalBlocker b0(m_pFusionComboBox), b1(m_pFusionMetricComboBox), b2(m_pOperatorListWidget),
            b3(m_pSigmoidSlider), b4(m_pDepthmapInvertButton);
        if (s.iFusionIndex >= 0 && s.iFusionIndex < m_pFusionComboBox->count())
            m_pFusionComboBox->setCurrentIndex(s.iFusionIndex);
        if (s.iFusionMetricIndex >= 0 && s.iFusionMetricIndex < m_pFusionMetricComboBox->count())
            m_pFusionMetricComboBox->setCurrentIndex(s.iFusionMetricIndex);
        // Stays -1 when no row has the kernel, and method and sliders are then left alone. If
        // several rows share a kernel name, the last one is taken.
        int row = -1;
        for (int r = 0; r < m_pOperatorListWidget->count(); ++r)
            if (m_pOperatorListWidget->item(r)->data(Qt::UserRole).toString() == s.strKernelName)
                row = r;
        if (row >= 0 && row != CurrentMethodRow())
        {
            // Another method: it keeps its own slider values, which the record takes over below.
            m_pOperatorListWidget->setCurrentRow(row);
            // The list is blocked, so its connection to the stacked pages does not fire and the
            // page has to be switched explicitly.
            m_pOperatorStackedWidget->setCurrentIndex(row);
            if (QListWidgetItem* item = m_pOperatorListWidget->currentItem())
                m_pOperatorGroupBox->setTitle(item->text());
        }
        else if (row >= 0)
        {
            for (int i = 0; i < kParameterRows; ++i)
                if (HDRSlider* slider = Slider(row, i))
                {
                    // Each slider is blocked separately, because the blockers above do not cover
                    // the parameter sliders; otherwise parameterSliderValueChanged could run in
                    // the middle of the loop and publish incomplete values.
                    const QSignalBlocker block(slider);
                    slider->SetValueF(s.afParameters[static_cast<size_t>(256 * i)]);
                }
        }
        m_pSigmoidSlider->SetValueF(s.fHDRDynamic);
        m_pDepthmapInvertButton->setChecked(s.bDepthMapInverted);
    }
    // These three derive their display from the widgets, so they come after all values have been
    // set.
    updateSmoothingComboBox();
    UpdateHDRSigmoidLabel();
    ShowFusionMode();
    m_bShowingMergeSettings = false;
    // What the widgets could not take (a method the list lacks, the new method's own sliders, a
    // slider's step) goes back into the record.
    PublishMergeSettings();
}

QString HDROperatorDockWidget::GetKernelName()
{
    // Reads the record and touches no widget; the same goes for the getters that follow, down to
    // GetDepthMapInverted.
    return TakeMergeSettings().strKernelName;
}

void HDROperatorDockWidget::GetParameterValues(float* block)
{
    if (!block)
        return;
    const SMergeSettings s = TakeMergeSettings();
    // Copies the complete parameter block with its gaps, so the caller's buffer must hold as many
    // floats as afParameters has entries.
    std::copy(s.afParameters.begin(), s.afParameters.end(), block);
}

int HDROperatorDockWidget::GetFusionIndex()
{
    return TakeMergeSettings().iFusionIndex;
}

int HDROperatorDockWidget::GetFusionMetricIndex()
{
    return TakeMergeSettings().iFusionMetricIndex;
}

float HDROperatorDockWidget::GetHDRDynamicValue()
{
    return TakeMergeSettings().fHDRDynamic;
}

bool HDROperatorDockWidget::GetDepthMapInverted()
{
    return TakeMergeSettings().bDepthMapInverted;
}

int HDROperatorDockWidget::GetHDRAlgorithmAmount() const
{
    return m_pOperatorListWidget ? m_pOperatorListWidget->count() : 0;
}

QString HDROperatorDockWidget::GetHDRAlgorithmText(int row) const
{
    if (!m_pOperatorListWidget)
        return QString();
    // The list returns null for a row out of range, which becomes an empty text.
    const QListWidgetItem* item = m_pOperatorListWidget->item(row);
    return item ? item->text() : QString();
}

QString HDROperatorDockWidget::GetOperatorName(int row) const
{
    return GetHDRAlgorithmText(row);
}

int HDROperatorDockWidget::GetCurrentHDRAlgorithmIndex() const
{
    // Gives -1 when the list has no current row, but 0 when there is no list.
    return m_pOperatorListWidget ? m_pOperatorListWidget->currentRow() : 0;
}

void HDROperatorDockWidget::SetOperatorByIndex(int row)
{
    if (!m_pOperatorListWidget || row < 0 || row >= m_pOperatorListWidget->count())
        return;
    {
        // Blocked so that operatorSelected does not run: this call changes the method without
        // emitting operatorUpdated. Page, smoothing box and title are then brought in line by
        // hand.
        const QSignalBlocker block(m_pOperatorListWidget);
        m_pOperatorListWidget->setCurrentRow(row);
    }
    m_pOperatorStackedWidget->setCurrentIndex(row);
    updateSmoothingComboBox();
    if (QListWidgetItem* item = m_pOperatorListWidget->currentItem())
        m_pOperatorGroupBox->setTitle(item->text());
    PublishMergeSettings();
}

void HDROperatorDockWidget::ResetValues(unsigned int row)
{
    if (!m_pppParameterSliders || row >= m_uiOperatorAmount || !m_pppParameterSliders[row])
        return;
    for (int i = 0; i < kParameterRows; ++i)
    {
        if (HDRSlider* slider = m_pppParameterSliders[row][i])
        {
            // Without the block, resetting could run parameterSliderValueChanged once per slider.
            // The record is written once after the loop instead, and asking for a merge is left to
            // the caller.
            const QSignalBlocker block(slider);
            slider->SetToCenterValue();
        }
    }
    PublishMergeSettings();
}

void HDROperatorDockWidget::ResetAllValues()
{
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        ResetValues(r);
    // Prefers the second method, as the first one is the average without smoothing; with a single
    // method that one is taken. The list is not blocked, so a real change of row also runs
    // operatorSelected, and a caller that wants no merge has to block the dock's signals.
    if (m_pOperatorListWidget && m_uiOperatorAmount > 0)
        m_pOperatorListWidget->setCurrentRow(m_uiOperatorAmount >= 2 ? 1 : 0);
    if (m_pSigmoidSlider)
        m_pSigmoidSlider->SetToCenterValue();
    UpdateHDRSigmoidLabel();
    PublishMergeSettings();
}

void HDROperatorDockWidget::ResetPreset()
{
    // The values are not set in this function. Changing the box's index makes comboBoxIndexChanged
    // apply them, once that slot is connected and only if the index really changes.
    std::printf("------------------------------------\nHDROperatorDockWidget::ResetPreset()\n"
                "------------------------------------\n");
    std::fflush(stdout);
    // Without the full method list the entry is missing: the custom entry, which applies nothing.
    m_pPresetsComboBox->setCurrentIndex(m_pPresetsComboBox->count() > 4 ? 4 : 0);
}

void HDROperatorDockWidget::ResetDepthmapControls()
{
    {
        // Both controls change silently and the record is written once; no merge is requested
        // here.
        const QSignalBlocker b0(m_pDepthmapSmoothSlider), b1(m_pDepthmapInvertButton);
        m_pDepthmapSmoothSlider->SetToCenterValue();
        m_pDepthmapInvertButton->setChecked(false);
    }
    PublishMergeSettings();
}

bool HDROperatorDockWidget::IsChangedToPreset() const
{
    const int r = m_pPresetsComboBox ? m_pPresetsComboBox->currentIndex() : -1;
    const int m = MergePresets::Method(r);
    bool changed = false;
    if (m >= 0)
    {
        // Column 0 of a preset row is skipped and the five slider values are compared from column
        // 1 on. The comparison is exact, so the smallest deviation counts as a change; positions
        // without a slider are passed over.
        for (int i = 0; i < 5; ++i)
        {
            const HDRSlider* slider = Slider(m, i);
            // A NaN counts as not equal as well.
            if (slider && !(slider->GetValueF() == HDRpresets[r][1 + i]))
                changed = true;
        }
    }
    // Another method than the preset's counts as changed whatever the sliders say. For the custom
    // entry m is -1, which no selected row equals, so the answer is then true as well.
    return (m_pOperatorListWidget && m_pOperatorListWidget->currentRow() == m) ? changed : true;
}

void HDROperatorDockWidget::SetOperatorStackedWidgetStylesheet()
{
    if (m_pOperatorStackedWidget)
        m_pOperatorStackedWidget->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kPagesSheet)));
}

void HDROperatorDockWidget::comboBoxIndexChanged(int index)
{
    const int m = MergePresets::Method(index);
    // The custom entry, and a method the list does not hold, apply nothing.
    if (m < 0 || static_cast<unsigned int>(m) >= m_uiOperatorAmount)
        return;
    // Sliders before the row: the row change's preset check must find them matching.
    for (int i = 0; i < 5; ++i)
        if (HDRSlider* slider = Slider(m, i))
            slider->SetValueF(HDRpresets[index][1 + i]);
    // If the row changes, the list switches the page and runs operatorSelected, whose preset check
    // now finds row and sliders matching and leaves the chosen preset in place.
    m_pOperatorListWidget->setCurrentRow(m);
    updateSmoothingComboBox();
    PublishMergeSettings();
    // Needed even though operatorSelected emits it too: when the preset's method was already
    // selected, the list reports no change and this is the request that follows the new slider
    // values.
    emit operatorUpdated();
}

void HDROperatorDockWidget::operatorSelected(int index)
{
    Q_UNUSED(index);
    if (CurrentMethodRow() < 0)
        return;
    // Entry 0 is the custom one. Switching to it runs comboBoxIndexChanged, which returns at once,
    // so the user's own values are not overwritten.
    if (IsChangedToPreset())
        m_pPresetsComboBox->setCurrentIndex(0);
    updateSmoothingComboBox();
    m_pOperatorGroupBox->setTitle(m_pOperatorListWidget->currentItem()->text());
    PublishMergeSettings();
    emit operatorUpdated();
}

void HDROperatorDockWidget::parameterSliderValueChanged()
{
    // One slider off the preset is enough to make the settings custom. Moving it back by hand does
    // not select the preset again.
    if (IsChangedToPreset())
        m_pPresetsComboBox->setCurrentIndex(0);
    updateSmoothingComboBox();
    PublishMergeSettings();
    emit operatorUpdated();
}

void HDROperatorDockWidget::itemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int row = m_pOperatorListWidget->row(item);
    if (row < 0)
        return;
    // The item need not be the selected one, because the context menu's reset arrives here too.
    // ResetValues works on the item's row and leaves the selection alone.
    ResetValues(static_cast<unsigned int>(row));
    if (IsChangedToPreset())
        m_pPresetsComboBox->setCurrentIndex(0);
    updateSmoothingComboBox();
    PublishMergeSettings();
    emit operatorUpdated();
}

void HDROperatorDockWidget::listItemEntered(QListWidgetItem* item)
{
    if (!item)
        return;
    // The lookup key is the word "tooltip", a blank and the kernel name; a kernel called abc is
    // looked up as "tooltip abc". If there is no translation, Qt returns the key itself and that
    // is shown.
    m_pOperatorListWidget->setToolTip(
        ToolTip(TrDescription(QStringLiteral("tooltip ") + item->data(Qt::UserRole).toString())));
}

void HDROperatorDockWidget::updateSmoothingComboBox()
{
    const int row = CurrentMethodRow();
    if (row < 0)
        return;
    // The order of method and word is the language's.
    m_pSmoothingGroupBox->setTitle(tr("%1 Glättung").arg(m_pOperatorListWidget->currentItem()->text()));
    // Clearing and refilling changes the current index several times. Unblocked, smoothingSelected
    // could take this for the user's choice and move the slider.
    const QSignalBlocker block(m_pSmoothingComboBox);
    m_pSmoothingComboBox->clear();
    m_pSmoothingComboBox->addItem(Tr("individuell"), QVariant(-1.0f));
    const HDRSlider* slider = Slider(row, 4);
    // The average method has no smoothing; a method without a smoothing slider offers none either.
    if (row == 0 || !slider)
    {
        // Leaves the box with just the "individuell" entry, which became current when it was
        // added.
        m_pSmoothingComboBox->setEnabled(false);
        return;
    }
    m_pSmoothingComboBox->setEnabled(true);
    float values[4];
    SmoothingValues(row, values);
    const char* const names[4] = {QT_TR_NOOP("scharf"), QT_TR_NOOP("normal"), QT_TR_NOOP("weich"),
                                  QT_TR_NOOP("sehr weich")};
    for (int i = 0; i < 4; ++i)
        m_pSmoothingComboBox->addItem(Tr(names[i]), QVariant(values[i]));
    const float v = slider->GetValueF();
    // Shows the entry that lies within 0.01 of the slider at position 4. A value of 0.495 selects
    // the third entry, "normal" at 0.5; a value of 0.3 is near none of them and the box stays on
    // "individuell".
    for (int i = 0; i < 4; ++i)
    {
        if (std::fabs(v - values[i]) < 0.01f)
        {
            m_pSmoothingComboBox->setCurrentIndex(1 + i);
            break;
        }
    }
}

void HDROperatorDockWidget::smoothingSelected(int index)
{
    // Entry 0 stands for a value set by hand and has nothing to apply; -1 means that the box has
    // no selection.
    if (index <= 0)
        return;
    HDRSlider* slider = Slider(CurrentMethodRow(), 4);
    if (!slider)
        return;
    // The value comes from the entry's data, where updateSmoothingComboBox stored it for the
    // current method. It must be read before anything refills the box.
    slider->SetValueF(m_pSmoothingComboBox->itemData(index).toFloat());
    m_pPresetsComboBox->SetCurrentIndex(0, true);
    PublishMergeSettings();
    emit operatorUpdated();
}

// ---------------------------------------------------------------------------------------------------
// Fusion mode, depth map and HDR dynamics
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::NoteHook(const char* name)
{
    m_listHookCalls.append(QLatin1String(name));
}

void HDROperatorDockWidget::SetHost(IMergeDockHost* host)
{
    m_pHost = host;
}

bool HDROperatorDockWidget::AskYesNo(const QString& title, const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Question, title, text, Tr("Ja"), Tr("Nein"));
    box.setStyleSheet(QLatin1String(kBoxSheet));
    CDialogAnswerer::ExecMessageBox(&box);
    return box.YesClicked();
}

float HDROperatorDockWidget::MeasureResultLuminance() const
{
    int width = 0;
    int height = 0;
    const unsigned short* buffer = m_pHost ? m_pHost->GetActualHDRBuffer(&width, &height) : nullptr;
    // Without a host or a result the luminance counts as 0. optimizeSigmoidByValue then sets the
    // slider to 1 whatever the exponent, since 1 to any power is 1.
    if (!buffer || width <= 0 || height <= 0)
        return 0.0f;
    const float l =
        MP_UI_GetAverageLuminanceFull(buffer, static_cast<float>(width), static_cast<float>(height));
    // Kept in 0..1: the optimisers raise 1 - L to a power.
    return std::isfinite(l) ? std::min(1.0f, std::max(0.0f, l)) : 0.0f;
}

void HDROperatorDockWidget::hdrFusionButtonClicked()
{
    const QObject* from = sender();
    if (from == m_pHDRMode1Button)
        m_pFusionComboBox->setCurrentIndex(0);
    else if (from == m_pHDRMode2Button)
        m_pFusionComboBox->setCurrentIndex(1);
    // Also needed when the index stays the same: clicking the mode already in use can toggle its
    // button, and this sets both buttons from the box again.
    SetHdrFusionButtonState();
}

void HDROperatorDockWidget::fusionComboBoxIndexChanged(int index)
{
    if (KernelOutputOn())
    {
        std::printf("fusionComboBoxIndexChanged: %d\n", index);
        std::fflush(stdout);
    }
    // Published before the signal, because receivers fetch the fusion index from the record and
    // would otherwise merge with the old one.
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::fusionMetricComboBoxIndexChanged(int index)
{
    if (KernelOutputOn())
    {
        std::printf("fusionMetricComboBoxIndexChanged: %d\n", index);
        std::fflush(stdout);
    }
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::ShowFusionMode()
{
    // Entry 0 is the discrete mode. Any other index counts as the second mode, and only that one
    // shows the metric choice.
    const bool discrete = m_pFusionComboBox->currentIndex() == 0;
    m_pHDRMode1Button->setChecked(discrete);
    m_pHDRMode2Button->setChecked(!discrete);
    m_pFusionMetricLabel->setVisible(!discrete);
    m_pFusionMetricComboBox->setVisible(!discrete);
}

void HDROperatorDockWidget::SetHdrFusionButtonState()
{
    ShowFusionMode();
    PublishMergeSettings();
}

void HDROperatorDockWidget::SetDepthmapGroupboxVisible(bool) {}

void HDROperatorDockWidget::depthmapInvertButtonClicked()
{
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::depthmapSmoothSliderValueChanged()
{
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::depthmapSaveButtonClicked()
{
    if (m_pHost)
        m_pHost->SaveDepthMap();
}

void HDROperatorDockWidget::sigmoidSliderValueChanged()
{
    // optimizeSigmoidByValue calls this slot directly as well, so label, record and merge request
    // stay together for both ways of changing the slider.
    UpdateHDRSigmoidLabel();
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::sigmoidDarkButtonClicked()
{
    HostServices()->HandleStatistic(QStringLiteral("m_iHDRDynamicHighUsed"), 1);
    optimizeSigmoidByValue(6.0f);
}

void HDROperatorDockWidget::sigmoidOptimalButtonClicked()
{
    HostServices()->HandleStatistic(QStringLiteral("m_iHDRDynamicOptimalUsed"), 1);
    optimizeSigmoidByValue(2.2f);
}

void HDROperatorDockWidget::sigmoidBrightButtonClicked()
{
    HostServices()->HandleStatistic(QStringLiteral("m_iHDRDynamicCompressedUsed"), 1);
    optimizeSigmoidByValue(0.5f);
}

void HDROperatorDockWidget::optimizeSigmoidByValue(float exponent)
{
    bool switchedPreview = false;
    // The question comes up only outside preview mode. The host is part of the condition, so
    // switchedPreview is never true without one and the call after the loop needs no check of its
    // own.
    if (!PreviewModeOn() &&
        AskYesNo(
            Tr("HDR-Dynamik Optimierung"),
            Tr("Es wird empfohlen die HDR-Dynamik Optimierung im Vorschau-Modus durchzuführen. Soll dieser "
               "zwischenzeitlich aktiviert werden?")) &&
        m_pHost)
    {
        m_pHost->TogglePreviewModeButton();
        switchedPreview = true;
    }
    // Lies outside the 0 to 1 range of the luminance, so the first difference is at least 1 and a
    // second pass always follows.
    float previous = -1.0f;
    int passes = 0;
    for (;;)
    {
        const float l = MeasureResultLuminance();
        // The darker the result, the higher the value, and a larger exponent pushes it down. At a
        // luminance of 0.5 the exponents 6, 2.2 and 0.5 give about 0.016, 0.22 and 0.71.
        m_pSigmoidSlider->SetValueF(std::pow(1.0f - l, exponent));
        // In real-time mode the main window re-merges before this returns.
        sigmoidSliderValueChanged();
        ++passes;
        const float d = std::fabs(previous - l);
        // The new slider value changes the result it was derived from, so the loop repeats until
        // the luminance settles, at most ten times. Readings of 0.40, 0.45 and 0.452 differ by
        // 1.4, 0.05 and 0.002 and end it after the third pass. If no new merge happens in between,
        // the second reading equals the first and it ends there.
        if (!(d > 0.01f && passes < 10))
            break;
        previous = l;
    }
    if (switchedPreview)
        m_pHost->TogglePreviewModeButton();
}

void HDROperatorDockWidget::setDocument(CDocument* document)
{
    // Only the pointer is kept. The contrast label follows the new document at its next update,
    // and a null document is allowed there.
    m_pDocument = document;
}

void HDROperatorDockWidget::UpdateHDRContrastLabel()
{
    // Also a record of the calls, which the main window's tests count.
    NoteHook("UpdateHDRContrastLabel");
    const CExposureSeries* series = m_pDocument ? m_pDocument->Series() : nullptr;
    if (!series)
        return;
    // Adding 1 before the logarithm keeps a range of 0 at 0 EV instead of minus infinity. A range
    // of 1023 is shown as "Dynamik: 1023:1 (10.00 EV)". In preview mode, with its button visible,
    // the label says instead that the value is available only in full image mode.
    const float r = series->m_fDynamicRange;
    QString text;
    if (PreviewModeOn() && m_pHost && m_pHost->IsPreviewModeButtonVisible())
        text = QStringLiteral("Dynamik: nur im Vollbild-Modus");
    else
        text = QStringLiteral("Dynamik:") + QString::asprintf(" %.0lf:1 ", static_cast<double>(r)) +
               QStringLiteral("(") + QString::asprintf("%5.2f", static_cast<double>(std::log2(r + 1.0f))) +
               QStringLiteral(" EV)");
    m_pHDRContrastLabel->setText(text);
}

// ---------------------------------------------------------------------------------------------------
// Export to the host application
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::SetExportAreaByImportApplication(const QString& application,
                                                             const QString& pluginType)
{
    // The names are compared exactly, so at most one of the three export buttons appears and an
    // unknown application shows none. Cancelling depends on the plugin type alone.
    m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(pluginType == QLatin1String("FILTER"));
}

void HDROperatorDockWidget::SetDynamicStylesheets()
{
    // The placeholders are replaced with the theme in force at the time of the call, so a change
    // of theme calls for another run. The stacked pages have their own sheet and are served by
    // SetOperatorStackedWidgetStylesheet.
    const QString green = Theme::ResolveCurrent(ExportButtonSheet(true));
    m_pExportLRButton->setStyleSheet(green);
    m_pExportPSButton->setStyleSheet(green);
    m_pExportPSEButton->setStyleSheet(green);
    m_pExportCancelButton->setStyleSheet(Theme::ResolveCurrent(ExportButtonSheet(false)));
    m_pDeGhostOptimizeButton->setStyleSheet(green);
    m_pPostProcessingButton->setStyleSheet(green);
}

void HDROperatorDockWidget::exportLRButtonClicked()
{
    // The three export buttons do the same thing and differ only in the application they are shown
    // for; the host decides where the image goes.
    if (m_pHost)
        m_pHost->SendToImportApplication();
}

void HDROperatorDockWidget::exportPSButtonClicked()
{
    if (m_pHost)
        m_pHost->SendToImportApplication();
}

void HDROperatorDockWidget::exportPSEButtonClicked()
{
    if (m_pHost)
        m_pHost->SendToImportApplication();
}

void HDROperatorDockWidget::exportCancelButtonClicked()
{
    // Sent before the host is told to exit, so that receivers connected directly have the flag by
    // the time the program closes.
    emit askForSaveChanged(false);
    if (m_pHost)
        m_pHost->exit();
}

void HDROperatorDockWidget::bwCheckBoxChanged() {}
