/*
 * Builds the merge dock from an XML description of the methods and keeps its controls, presets and
 * a thread-shared settings record in step. The constructor fills the method list and a table of
 * sliders indexed by method row and parameter position. User changes run through slots that update
 * the preset and smoothing boxes, copy the widgets into the record with PublishMergeSettings and
 * then emit operatorUpdated or operatorUpdatedForced. The getters answer from that record, so a
 * worker thread does not touch widgets. De-ghost values are mirrored to the RAW development window
 * or its record, and project load and save cover the same controls.
 */
#include "docks/HDROperatorDockWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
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

#include "app/CDialogAnswerer.h"
#include "CExposureSeries.h"
#include "COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRMessageBox.h"
#include "windows/HDROptionsWindow.h"
#include "HDRPostProcessingHDRArea.h"
#include "HDRPixmapCreator.h"
#include "windows/HDRRAWDevelopmentWindow.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"
#include "IHostServices.h"
#include "MP_calc.h"
#include "SettingsValues.h"
#include "kit/_QLabel.h"
#include "hdr/MP_calc_hdr_fusion.h"
#include "views/MP_stats.h"

// Set at the end of the constructor, so whoever finds it non-null sees a fully built dock. The
// destructor clears it only if it still points to the dock being destroyed.
HDROperatorDockWidget* g_pHDROperatorDockWidget = nullptr;

namespace
{
const char* const kResourcePath = ":/operators/HDROperators.xml";
// Translation context for texts that come from the XML description. The dock's own texts use the
// context in Tr instead, so a text has to be translated in the context it is looked up in.
const char* const kDescriptionContext = "HDROperators.xml";

// Holds the path set by SetDescriptionSource. As a function-local static it is created on first
// use, so it does not depend on the initialisation order of other globals; the reference lets one
// function write it and another read it.
QString& DescriptionSourceOverride()
{
    static QString path;
    return path;
}

QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// Free functions have no tr(), so the class context is named here. Qt returns the key itself when
// there is no translation, which is why the keys are mostly readable German.
QString Tr(const char* key)
{
    return QCoreApplication::translate("HDROperatorDockWidget", key);
}

QString TrDescription(const QString& key)
{
    // The byte array is kept in a local because translate receives a bare pointer into it.
    const QByteArray bytes = key.toUtf8();
    return QCoreApplication::translate(kDescriptionContext, bytes.constData());
}

// Unparsable integers count as 0.
int IntAttribute(const QDomElement& e, const char* name)
{
    bool ok = false;
    const int v = e.attribute(QLatin1String(name)).toInt(&ok);
    return ok ? v : 0;
}

// Labels for the rows of HDRpresets, in the same order: row 4, "HDR Preset Entropie weich", names
// the values {1, 0.01, 0.5, 0, 0.5, 0.5}. Inserting or moving a row in one table requires the same
// change in the other.
const char* const kPresetTexts[HDROperatorDockWidget::kPresetRows] = {
    "HDR Preset custom",
    "HDR Preset Durchschintt",
    "HDR Preset Entropie scharf",
    "HDR Preset Entropie normal",
    "HDR Preset Entropie weich",
    "HDR Preset Entropie sehr weich",
    "HDR Preset LumDist scharf",
    "HDR Preset LumDist normal",
    "HDR Preset LumDist weich",
    "HDR Preset LumDist sehr weich",
    "HDR Preset Farbmix scharf",
    "HDR Preset Farbmix weich",
    "HDR Preset Farbmix sehr weich",
    "HDR Preset LumEntr scharf",
    "HDR Preset LumEntr weich",
    "HDR Preset LumEntr sehr weich",
    "HDR Preset LumRGB scharf",
    "HDR Preset LumRGB weich",
    "HDR Preset LumRGB sehr weich",
    "HDR Preset linLum scharf",
    "HDR Preset linLum weich",
    "HDR Preset linLum sehr weich",
    "HDR Preset logLum scharf",
    "HDR Preset logLum weich",
    "HDR Preset logLum sehr weich",
    "HDR Preset quadLum scharf",
    "HDR Preset quadLum weich",
    "HDR Preset quadLum sehr weich",
    "HDR Preset Sat scharf",
    "HDR Preset Sat weich",
    "HDR Preset Sat sehr weich",
    "HDR Preset absDist scharf",
    "HDR Preset absDist normal",
    "HDR Preset absDist weich",
    "HDR Preset absDist sehr weich",
    "HDR Preset Detail scharf",
    "HDR Preset Detail weich",
    "HDR Preset Detail sehr weich",
    "HDR Preset rgbDetail scharf",
    "HDR Preset rgbDetail weich",
    "HDR Preset rgbDetail sehr weich",
    "HDR Preset RGBabsDist scharf",
    "HDR Preset RGBabsDist normal",
    "HDR Preset RGBabsDist weich",
    "HDR Preset RGBabsDist sehr weich",
    "HDR Preset MaxEntropie scharf",
    "HDR Preset MaxEntropie normal",
    "HDR Preset MaxEntropie weich",
    "HDR Preset MaxEntropie sehr weich",
    "HDR Preset FocusStackMSE scharf",
    "HDR Preset FocusStackMSE weich",
    "HDR Preset FocusStackMSE sehr weich",
    "HDR Preset FocusStackMCE scharf",
    "HDR Preset FocusStackMCE weich",
    "HDR Preset FocusStackMCE sehr weich",
    "HDR Preset FocusStackPMSE scharf",
    "HDR Preset FocusStackPMSE weich",
    "HDR Preset FocusStackPMSE sehr weich",
    "HDR Preset FocusStackPMCE scharf",
    "HDR Preset FocusStackPMCE weich",
    "HDR Preset FocusStackPMCE sehr weich",
    "HDR Preset FocusStackRGB scharf",
    "HDR Preset FocusStackRGB weich",
    "HDR Preset FocusStackRGB sehr weich",
    "HDR Preset FocusStackVar scharf",
    "HDR Preset FocusStackVar weich",
    "HDR Preset FocusStackVar sehr weich",
    "HDR Preset FocusStackLin scharf",
    "HDR Preset FocusStackLin weich",
    "HDR Preset FocusStackLin sehr weich",
    "HDR Preset FocusStackLum scharf",
    "HDR Preset FocusStackLum weich",
    "HDR Preset FocusStackLum sehr weich",
    "HDR Preset DetailRemoveMedian scharf",
    "HDR Preset DetailRemoveMedian normal",
    "HDR Preset DetailRemoveMedian weich",
    "HDR Preset DetailRevealLUM scharf",
    "HDR Preset DetailRevealLUM normal",
    "HDR Preset DetailRevealLUM weich",
};

// Method row of a preset table row; -1 for the custom row and for rows outside the table.
int PresetMethod(int presetRow)
{
    // Covers the -1 that a combo box reports when nothing is selected.
    if (presetRow < 0 || presetRow >= HDROperatorDockWidget::kPresetRows)
        return -1;
    // Column 0 holds the method row as a float; small whole numbers are exact, so the cast loses
    // nothing. Row 4 gives 1, row 0 gives -1.
    return static_cast<int>(HDROperatorDockWidget::HDRpresets[presetRow][0]);
}

// The four smoothing values offered for a method row (row 0 has none).
void SmoothingValues(int row, float values[4])
{
    values[1] = 0.25f;
    values[2] = 0.5f;
    values[3] = 1.0f;
    // Method row 2 gets 0.1, 0.25, 0.5, 1.0; row 4 gets 0.0, 0.25, 0.5, 1.0; row 1 falls to the
    // last branch and gets 0.0, 0.25, 0.5, 0.75. The order matches the names scharf, normal,
    // weich, sehr weich in updateSmoothingComboBox.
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

// The STYLE_ words are placeholders that Theme::ResolveCurrent replaces, so the text has to pass
// through it before it is given to a widget.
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
    // These two colours go into the plain rule alone. The disabled, hover, checked and pressed
    // rules use theme colours, so green and red buttons look alike in those states.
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
    // Between rules of equal specificity Qt lets the later one win, so the pressed rule has to
    // stand after hover and checked to show on a button that is in several states.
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
    // The rules differ in selector, two gradient stops, border and text colour; the rest of the
    // text is shared. The result still contains STYLE_ placeholders and must be resolved by the
    // caller.
    for (const SRule& r : rules)
        sheet += QLatin1String(r.selector) +
                 QStringLiteral(" { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 ") +
                 r.first + QStringLiteral(", stop: 1 ") + r.second + QStringLiteral("); border: ") +
                 r.border + QStringLiteral("; border-radius: STYLE_BORDERRADIUS-1; color: ") +
                 QLatin1String(r.text) + QStringLiteral("; }");
    return sheet;
}

const char* const kPagesSheet =
    "QWidget { background-color: transparent; } QToolTip { background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); color: #STYLE_TEXTCOLOR+1; font: "
    "11px; "
    "font-family: \"Arial\"; border-style: outset; border: 1px solid; border-color: #STYLE_MAINCOLOR+1; "
    "border-radius: STYLE_BORDERRADIUS; }";
} // namespace

// Column 0 is the method's row in the list, columns 1 to 5 are the values for slider positions 0
// to 4, so the last column is the smoothing that updateSmoothingComboBox reads at position 4. Row
// 0 is the custom entry, whose -1 means that nothing is applied. The method numbers rise down the
// table, and BuildPresetsGroup depends on that.
const float HDROperatorDockWidget::HDRpresets[HDROperatorDockWidget::kPresetRows][6] = {
    {-1, 0, 0, 0, 0, 0},
    {0, 0.01f, 0, 0.2f, 0.5f, 0},
    {1, 0.01f, 0.5f, 0, 0.5f, 0},
    {1, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {1, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {1, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {2, 0.01f, 0.5f, 0, 0.5f, 0},
    {2, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {2, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {2, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {3, 0.01f, 0.2f, 0, 0.5f, 0.25f},
    {3, 0.01f, 0.2f, 0, 0.5f, 0.5f},
    {3, 0.01f, 0.2f, 0.1f, 0.5f, 1},
    {4, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {4, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {4, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {5, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {5, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {5, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {6, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {6, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {6, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {7, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {7, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {7, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {8, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {8, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {8, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {9, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {9, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {9, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {10, 0.01f, 0.5f, 0, 0.5f, 0},
    {10, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {10, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {10, 0.01f, 0.5f, 0.1f, 0.5f, 0.75f},
    {11, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {11, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {11, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {12, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {12, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {12, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {13, 0.01f, 0.5f, 0, 0.5f, 0},
    {13, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {13, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {13, 0.01f, 0.5f, 0.1f, 0.5f, 0.75f},
    {14, 0.01f, 0.5f, 0, 0.5f, 0},
    {14, 0.01f, 0.5f, 0, 0.5f, 0.25f},
    {14, 0.01f, 0.5f, 0, 0.5f, 0.5f},
    {14, 0.01f, 0.5f, 0.1f, 0.5f, 1},
    {15, 0.75f, 0, 0, 0, 0.25f},
    {15, 0.75f, 0, 0, 0, 0.5f},
    {15, 0.75f, 0, 0, 0, 1},
    {16, 0.75f, 0, 0, 0, 0.25f},
    {16, 0.75f, 0, 0, 0, 0.5f},
    {16, 0.75f, 0, 0, 0, 1},
    {17, 0.5f, 0.5f, 0, 0, 0.25f},
    {17, 0.5f, 0.5f, 0, 0, 0.5f},
    {17, 0.5f, 0.5f, 0, 0, 1},
    {18, 0.5f, 0.5f, 0, 0, 0.25f},
    {18, 0.5f, 0.5f, 0, 0, 0.5f},
    {18, 0.5f, 0.5f, 0, 0, 1},
    {19, 0.75f, 0, 0, 0, 0.25f},
    {19, 0.75f, 0, 0, 0, 0.5f},
    {19, 0.75f, 0, 0, 0, 1},
    {20, 0.75f, 0, 0, 0, 0.25f},
    {20, 0.75f, 0, 0, 0, 0.5f},
    {20, 0.75f, 0, 0, 0, 1},
    {21, 0.75f, 0, 0, 0, 0.25f},
    {21, 0.75f, 0, 0, 0, 0.5f},
    {21, 0.75f, 0, 0, 0, 1},
    {22, 0.75f, 0, 0, 0, 0.25f},
    {22, 0.75f, 0, 0, 0, 0.5f},
    {22, 0.75f, 0, 0, 0, 1},
    {23, 0, 0.6f, 0, 0, 0.05f},
    {23, 0.05f, 0.6f, 0, 0, 0.1f},
    {23, 0.1f, 0.6f, 0, 0, 0.2f},
    {24, 0, 0.6f, 0, 0, 0.05f},
    {24, 0.05f, 0.6f, 0, 0, 0.1f},
    {24, 0.1f, 0.6f, 0, 0, 0.2f},
};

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
    // The action is compared with the sender so that another action connected to this slot would
    // not raise the reset signal.
    if (sender() == m_pResetAction)
        emit itemContextResetClicked(m_pContextItem);
}

void _QListWidgetWithContextMenu::contextMenuEvent(QContextMenuEvent* event)
{
    // Stored before the menu opens, because contextClick runs while exec is still waiting and
    // sends this item. Over an empty part of the list there is no item and no menu appears.
    m_pContextItem = itemAt(event->pos());
    if (m_pContextItem)
    {
        QMenu menu(this);
        menu.addAction(m_pResetAction);
        menu.exec(event->globalPos());
    }
    QListWidget::contextMenuEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::SetDescriptionSource(const QString& path)
{
    // Takes effect for docks built afterwards, since the constructor reads the description once.
    // An empty path returns to the built-in resource.
    DescriptionSourceOverride() = path;
}

QString HDROperatorDockWidget::DescriptionSource()
{
    const QString& path = DescriptionSourceOverride();
    return path.isEmpty() ? QLatin1String(kResourcePath) : path;
}

// The order of construction matters. The list is filled before the presets are built, the slider
// table exists before the pages fill it, and signals are connected after most initial values are
// set. Resets that run at the end are kept from the parent by blocking the dock's own signals.
HDROperatorDockWidget::HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    m_uiOperatorAmount = 0;
    // The main window (or a test's stand-in for it) serves the dock's requests.
    m_pHost = dynamic_cast<IMergeDockHost*>(parent);

    // The method description; a broken one leaves the dock without methods.
    QDomDocument document;
    {
        QFile file(DescriptionSource());
        if (file.open(QIODevice::ReadOnly))
        {
            QString message;
            int line = 0;
            int column = 0;
            if (!document.setContent(&file, &message, &line, &column))
            {
                std::printf("ERROR in HDROperators.xml: %s at line %d column %d\n",
                            message.toUtf8().constData(), line, column);
                std::fflush(stdout);
                // A failed parse may leave part of a tree behind. With an empty document the node
                // list below is empty, so the dock gets no methods instead of an arbitrary part of
                // them.
                document = QDomDocument();
            }
            file.close();
        }
    }
    const QDomNodeList operators = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    // Decides which methods exist for this dock: visible must be "1" and version at most 300, so
    // version 301 is left out, while a missing or unreadable version counts as 0 and passes. Both
    // passes use this one test, which keeps list rows, slider rows and pages aligned.
    const auto taken = [](const QDomElement& e)
    {
        bool ok = false;
        int version = e.attribute(QStringLiteral("version")).toInt(&ok);
        if (!ok)
            version = 0;
        return e.attribute(QStringLiteral("visible")) == QLatin1String("1") && version <= 300;
    };

    // The content takes its layout's size hint, so it shrinks and grows when groups or export
    // buttons are hidden and shown.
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
    for (int i = 0; i < operators.count(); ++i)
    {
        const QDomElement e = operators.at(i).toElement();
        if (!taken(e))
            continue;
        ++m_uiOperatorAmount;
        auto* item = new QListWidgetItem(TrDescription(e.attribute(QStringLiteral("name"))));
        // The kernel name travels with the list item. ReadMergeSettings takes it from here for the
        // merge, and listItemEntered builds the tooltip key from it.
        item->setData(Qt::UserRole, e.attribute(QStringLiteral("kernel")));
        m_pOperatorListWidget->addItem(item);
        // Selects the first method while no slot is connected yet, so nothing reacts to it.
        if (m_uiOperatorAmount == 1)
            m_pOperatorListWidget->setCurrentRow(0);
    }
    // Room for one row more than there are methods, at 18 pixels a row: 25 methods give 26 * 18 =
    // 468.
    m_pOperatorListWidget->setFixedHeight(static_cast<int>(m_uiOperatorAmount + 1) * 18);
    // One row of kParameterRows pointers per method. The braces set them to null, and null means
    // that the method has no slider at that position, which Slider passes on to its callers. The
    // table is sized by the first pass, so the second pass must not take more methods.
    m_pppParameterSliders = new HDRSlider**[m_uiOperatorAmount];
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        m_pppParameterSliders[r] = new HDRSlider* [kParameterRows] {};

    // Needs the filled list, because it offers the presets whose method row is below the list's
    // count.
    BuildPresetsGroup();
    m_pContentLayout->addWidget(m_pPresetsGroupBox);
    m_pContentLayout->addWidget(m_pOperatorListWidget);
    // Called before the connect below, so the initial entry is selected without applying its
    // values to sliders that do not exist yet.
    ResetPreset();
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
    // Without mouse tracking itemEntered is sent only while a button is held, and the tooltips
    // would not follow the pointer.
    m_pOperatorListWidget->setMouseTracking(true);

    // Second pass: one page per taken method, its visible sliders in ascending display order.
    unsigned int r = 0;
    // r counts taken methods, not XML elements, so it equals the list row and the page index. If
    // the second of three elements is left out, the third is i = 2 but r = 1.
    for (int i = 0; i < operators.count() && r < m_uiOperatorAmount; ++i)
    {
        const QDomElement e = operators.at(i).toElement();
        if (!taken(e))
            continue;
        auto* page = new QWidget(this);
        m_pOperatorStackedWidget->addWidget(page);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

        const QDomNodeList parameterNodes = e.elementsByTagName(QStringLiteral("parameter"));
        std::vector<QDomElement> parameters;
        for (int j = 0; j < parameterNodes.count(); ++j)
            parameters.push_back(parameterNodes.at(j).toElement());
        const int n = static_cast<int>(parameters.size());
        // Only the positions of the parameter block get sliders.
        const int positions = std::min(n, static_cast<int>(kParameterRows));
        // Goes through the display orders 0 to n - 1 and picks the matching parameters. With
        // orders 2, 0, 1 the page shows positions 1, 2, 0. Equal orders keep their order in the
        // XML, and an order outside that range yields no slider.
        for (int k = 0; k < n; ++k)
        {
            for (int j = 0; j < positions; ++j)
            {
                const QDomElement& p = parameters[static_cast<size_t>(j)];
                if (IntAttribute(p, "order") != k ||
                    p.attribute(QStringLiteral("visible")) != QLatin1String("1"))
                    continue;
                if (p.attribute(QStringLiteral("type")) != QLatin1String("slider"))
                    continue;
                const int grating = IntAttribute(p, "grating");
                bool ok = false;
                float value = p.attribute(QStringLiteral("default")).toFloat(&ok);
                // The text "nan" converts successfully, so a separate check for finite numbers is
                // needed besides ok.
                if (!ok || !std::isfinite(value))
                    value = 0.0f;
                auto* slider = new HDRSlider(page, TrDescription(p.attribute(QStringLiteral("name"))),
                                             TrDescription(p.attribute(QStringLiteral("low"))),
                                             TrDescription(p.attribute(QStringLiteral("high"))),
                                             p.attribute(QStringLiteral("unit")), IntAttribute(p, "min"),
                                             IntAttribute(p, "max"), 5,
                                             grating > 0 ? static_cast<unsigned int>(grating) : 0u, false,
                                             TrDescription(p.attribute(QStringLiteral("style"))), false);
                // Stored under the position in the XML, not under the display order. Presets,
                // project keys and the parameter block all use this position, so changing the
                // order attribute moves a slider on the page without changing its meaning.
                m_pppParameterSliders[r][j] = slider;
                pageLayout->addWidget(slider);
                slider->setToolTip(ToolTip(TrDescription(p.attribute(QStringLiteral("tooltip")))));
                // Value and centre are set before the connect, so creating sliders requests no
                // merge. The centre is what ResetValues returns to, which makes the XML default
                // the reset value.
                slider->SetValueF(value);
                slider->SetCenterValueF(value);
                connect(slider, &HDRSlider::valueUpdated, this,
                        &HDROperatorDockWidget::parameterSliderValueChanged);
            }
        }
        ++r;
    }
    SetOperatorStackedWidgetStylesheet();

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

    // The parent is known only as a QWidget, so its slots are connected by name. A parent without
    // such slots gets a runtime warning from Qt and no connection.
    if (parent)
    {
        connect(this, SIGNAL(operatorUpdated()), parent, SLOT(operatorUpdated()));
        connect(this, SIGNAL(operatorUpdatedForced()), parent, SLOT(operatorUpdatedForced()));
    }

    // The group is hidden, but its combo box still holds the current preset and is read and set by
    // the slots.
    m_pPresetsGroupBox->hide();
    {
        // Blocks the signals of the dock, not those of its children. The row change in
        // ResetAllValues still runs operatorSelected, which updates title, smoothing and record,
        // while operatorUpdated does not reach the parent.
        const QSignalBlocker block(this);
        ResetAllValues();
    }
    PublishMergeSettings();
    g_pHDROperatorDockWidget = this;
    // Done after the groups are added and hidden, so that the size fits what is shown.
    m_pContentWidget->adjustSize();
}

HDROperatorDockWidget::~HDROperatorDockWidget()
{
    if (g_pHDROperatorDockWidget == this)
        g_pHDROperatorDockWidget = nullptr;
    // Frees the pointer arrays alone. The sliders are children of their pages, and Qt deletes them
    // with the widget tree.
    if (m_pppParameterSliders)
    {
        for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
            delete[] m_pppParameterSliders[r];
        delete[] m_pppParameterSliders;
        m_pppParameterSliders = nullptr;
    }
}

// The two mode buttons are a front for the hidden fusion combo box: index 0 belongs to the first
// button, index 1 to the second. The combo box is what the record and the project file read, and
// SetHdrFusionButtonState brings the buttons in line with it.
void HDROperatorDockWidget::BuildFusionGroup()
{
    m_pFusionGroupBox = new QGroupBox(Tr("HDR Methode"), this);
    m_pFusionGroupBox->setToolTip(ToolTip(Tr("tooltip HDRFusion Groupbox")));
    auto* layout = new QVBoxLayout(m_pFusionGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* modeRow = new QHBoxLayout();
    m_pHDRMode1Button = new QPushButton(m_pFusionGroupBox);
    m_pHDRMode1Button->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode1")));
    m_pHDRMode1Button->setToolTip(ToolTip(Tr("tooltip 32-Bit HDR")));
    m_pHDRMode1Button->setFixedSize(125, 32);
    m_pHDRMode1Button->setCheckable(true);
    m_pHDRMode1Button->setChecked(false);
    // Uses clicked, which setChecked does not emit, so SetHdrFusionButtonState can set the buttons
    // without coming back here.
    connect(m_pHDRMode1Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    m_pHDRMode2Button = new QPushButton(m_pFusionGroupBox);
    m_pHDRMode2Button->setIcon(QIcon::fromTheme(QStringLiteral("HDRMode2")));
    m_pHDRMode2Button->setToolTip(ToolTip(Tr("tooltip 64-Bit ultra HDR")));
    m_pHDRMode2Button->setFixedSize(125, 32);
    m_pHDRMode2Button->setCheckable(true);
    // Matches the index 1 that the fusion combo box starts with below.
    m_pHDRMode2Button->setChecked(true);
    connect(m_pHDRMode2Button, &QPushButton::clicked, this, &HDROperatorDockWidget::hdrFusionButtonClicked);
    modeRow->addWidget(m_pHDRMode1Button);
    modeRow->addWidget(m_pHDRMode2Button);
    layout->addLayout(modeRow);

    auto* metricRow = new QHBoxLayout();
    m_pFusionMetricLabel = new _QLabel(Tr("Szenario"), m_pFusionGroupBox);
    m_pFusionMetricLabel->setFixedWidth(80);
    m_pFusionMetricComboBox = new GUI::CComboBox(m_pFusionGroupBox);
    for (const char* text :
         {"Metrik: Tageslicht", "Metrik: Landschaft", "Metrik: blaue Stunde", "Metrik: Architektur",
          "Metrik: Innenraum", "Metrik: Nachtaufnahme", "Metrik: Innen & Außen"})
        m_pFusionMetricComboBox->addItem(Tr(text));
    m_pFusionMetricComboBox->setToolTip(ToolTip(Tr("tooltip HDRFusion Metric Combobox")));
    m_pFusionMetricComboBox->setMaxVisibleItems(10);
    m_pFusionMetricComboBox->setCurrentIndex(0);
    // The record first, so that the merge the slot asks for sees the new value.
    connect(m_pFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            [this] { PublishMergeSettings(); });
    connect(m_pFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionMetricComboBoxIndexChanged);
    metricRow->addWidget(m_pFusionMetricLabel);
    metricRow->addWidget(m_pFusionMetricComboBox);
    layout->addLayout(metricRow);

    m_pFusionComboBox = new GUI::CComboBox(m_pFusionGroupBox);
    m_pFusionComboBox->addItem(Tr("Diskrete Fusion (standard)"));
    m_pFusionComboBox->addItem(Tr("Integrale Fusion (Ultra HDR)"));
    m_pFusionComboBox->setFixedWidth(262);
    m_pFusionComboBox->setCurrentIndex(1);
    m_pFusionComboBox->setToolTip(ToolTip(Tr("tooltip HDRFusion Combobox")));
    m_pFusionComboBox->setMaxVisibleItems(10);
    m_pFusionComboBox->hide();
    // Connected before the slot for the same reason as with the metric box: slots run in the order
    // of connection.
    connect(m_pFusionComboBox, &QComboBox::currentIndexChanged, this, [this] { PublishMergeSettings(); });
    connect(m_pFusionComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::fusionComboBoxIndexChanged);
    layout->addWidget(m_pFusionComboBox);
}

void HDROperatorDockWidget::BuildPresetsGroup()
{
    m_pPresetsGroupBox = new QGroupBox(Tr("HDR Presets"), this);
    m_pPresetsGroupBox->setToolTip(ToolTip(Tr("tooltip HDRPreset Groupbox")));
    m_pPresetsGroupBox->setFixedHeight(50);
    auto* layout = new QVBoxLayout(m_pPresetsGroupBox);
    layout->setContentsMargins(4, 1, 4, 5);
    m_pPresetsComboBox = new GUI::CComboBox(m_pPresetsGroupBox);
    m_pPresetsComboBox->setFixedWidth(282);
    layout->addWidget(m_pPresetsComboBox);
    // A preset names its method by row: only the leading rows whose method is listed are offered.
    m_pPresetsComboBox->addItem(Tr(kPresetTexts[0]));
    for (int row = 1; row < kPresetRows; ++row)
    {
        // The combo index is used directly as a row of HDRpresets, so there must be no gap. That
        // holds because the method numbers rise down the table and the skipped rows are at its
        // end. With 10 methods, rows 1 to 30 are offered and row 31, the first one for method 10,
        // is not.
        if (PresetMethod(row) < m_pOperatorListWidget->count())
            m_pPresetsComboBox->addItem(Tr(kPresetTexts[row]));
    }
    m_pPresetsComboBox->setMaxVisibleItems(41);
}

void HDROperatorDockWidget::BuildSmoothingGroup()
{
    m_pSmoothingGroupBox = new QGroupBox(QString(), this);
    m_pSmoothingGroupBox->setToolTip(ToolTip(Tr("tooltip HDRSmoothing Groupbox")));
    m_pSmoothingGroupBox->setFixedHeight(50);
    auto* layout = new QVBoxLayout(m_pSmoothingGroupBox);
    layout->setContentsMargins(4, 1, 4, 5);
    // Left empty here; updateSmoothingComboBox fills it with the values of the current method each
    // time that method or its sliders change.
    m_pSmoothingComboBox = new GUI::CComboBox(m_pSmoothingGroupBox);
    layout->addWidget(m_pSmoothingComboBox);
    connect(m_pSmoothingComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::smoothingSelected);
}

void HDROperatorDockWidget::BuildDeGhostGroup()
{
    m_pDeGhostGroupBox = new QGroupBox(Tr("Geisterbildkorrektur"), this);
    m_pDeGhostGroupBox->setToolTip(ToolTip(Tr("RAW DeGhost Groupbox")));
    auto* layout = new QVBoxLayout(m_pDeGhostGroupBox);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pDeGhostGroupBox->setCheckable(true);
    // A checked state set by code does not emit clicked, so copying values into the box raises no
    // question and starts no de-ghosting.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDROperatorDockWidget::deGhostGroupBoxClicked);

    auto* optimizeRow = new QHBoxLayout();
    m_pDeGhostOptimizeButton =
        new QPushButton(QStringLiteral("  ") + Tr("Automatisch optimieren"), m_pDeGhostGroupBox);
    m_pDeGhostOptimizeButton->setIcon(QIcon::fromTheme(QStringLiteral("DeGhostAutoPlay")));
    m_pDeGhostOptimizeButton->setFixedSize(256, 24);
    m_pDeGhostOptimizeButton->setToolTip(ToolTip(Tr("Tooltip DeGhost Optmize Button")));
    m_pDeGhostOptimizeButton->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kGreenButtonSheet)));
    connect(m_pDeGhostOptimizeButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::deghostOptimizeButtonClicked);
    optimizeRow->addWidget(m_pDeGhostOptimizeButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(optimizeRow);

    auto* localRow = new QHBoxLayout();
    m_pDeGhostLocalCheckBox = new QCheckBox(Tr("use local MTB"), m_pDeGhostGroupBox);
    m_pDeGhostLocalCheckBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setToolTip(ToolTip(Tr("tooltip use local MTB")));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this,
            &HDROperatorDockWidget::deGhostLocalCheckBoxClicked);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox);
    m_pDeGhostLocalComboBox->setFixedSize(130, 24);
    m_pDeGhostLocalComboBox->setToolTip(ToolTip(Tr("LocalMTB Method")));
    for (const char* text : {"Landschaft/Himmel", "Straßen/Gebäude", "Menschen/Tiere", "Sportwagen/Feuer"})
        m_pDeGhostLocalComboBox->addItem(Tr(text));
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    // Follows the local check box, which starts off; SetDeGhostComboBoxTypeDisabledState updates
    // it later.
    m_pDeGhostLocalComboBox->setEnabled(false);
    connect(m_pDeGhostLocalComboBox, &QComboBox::currentIndexChanged, this,
            &HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged);
    localRow->addWidget(m_pDeGhostLocalCheckBox);
    localRow->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);
    layout->addLayout(localRow);

    m_pDeGhostBlendSlider =
        new HDRSlider(m_pDeGhostGroupBox, Tr("Intensität"), Tr("schwach"), Tr("stark"), QStringLiteral("%"),
                      0, 200, 5, 1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
    m_pDeGhostBlendSlider->SetCenterValueF(0.5f);
    m_pDeGhostBlendSlider->setToolTip(ToolTip(Tr("RAW DeGhost Slider Intensität")));
    connect(m_pDeGhostBlendSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostBlendSliderValueChanged);
    layout->addWidget(m_pDeGhostBlendSlider);

    m_pDeGhostSlider = new HDRSlider(
        m_pDeGhostGroupBox, Tr("Schärfe"), Tr("weich"), Tr("scharf"), QStringLiteral("%"), 1, 100, 5, 1,
        false,
        QStringLiteral(
            "stop:0 #3f3f3f, stop:0.17 #ffffff, stop:0.32 #3f3f3f, stop:0.44 #ffffff, stop:0.55 #3f3f3f, "
            "stop:0.65 #ffffff, stop:0.74 #3f3f3f, stop:0.82 #ffffff, stop:0.89 #3f3f3f, stop:0.95 #ffffff, "
            "stop:1.00 #3f3f3f"),
        false);
    m_pDeGhostSlider->SetCenterValueF(0.5f);
    m_pDeGhostSlider->setToolTip(ToolTip(Tr("RAW DeGhost Slider Schärfe")));
    connect(m_pDeGhostSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::deGhostSliderValueChanged);
    layout->addWidget(m_pDeGhostSlider);

    m_pDeGhostPanoramaCheckBox = new QCheckBox(Tr("panorama checkbox"), m_pDeGhostGroupBox);
    m_pDeGhostPanoramaCheckBox->setToolTip(ToolTip(Tr("tooltip panorama checkbox")));
    m_pDeGhostPanoramaCheckBox->hide();
    connect(m_pDeGhostPanoramaCheckBox, &QCheckBox::clicked, this,
            &HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked);
    layout->addWidget(m_pDeGhostPanoramaCheckBox);
}

void HDROperatorDockWidget::BuildDepthmapGroup()
{
    m_pDepthmapGroupBox = new QGroupBox(Tr("Tiefenkarte"), this);
    auto* layout = new QVBoxLayout(m_pDepthmapGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pDepthmapInvertButton = new QPushButton(Tr("Tiefenkarte invertieren"), m_pDepthmapGroupBox);
    m_pDepthmapInvertButton->setToolTip(ToolTip(Tr("tooltip Tiefenkarte invertieren checkbox")));
    m_pDepthmapInvertButton->setFixedHeight(24);
    m_pDepthmapInvertButton->setCheckable(true);
    m_pDepthmapInvertButton->setChecked(false);
    // Any change of the checked state, clicked or set by the main window, reaches the record.
    connect(m_pDepthmapInvertButton, &QPushButton::toggled, this, [this] { PublishMergeSettings(); });
    // A click first emits toggled, which publishes the new state, and then clicked, which asks for
    // the merge. A state set by code stops after the first step.
    connect(m_pDepthmapInvertButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::depthmapInvertButtonClicked);
    layout->addWidget(m_pDepthmapInvertButton);

    m_pDepthmapSmoothSlider =
        new HDRSlider(m_pDepthmapGroupBox, Tr("Depthmap Glättung"), QStringLiteral("-"), QStringLiteral("+"),
                      QStringLiteral("%"), 0, 100, 10, 1, false, QStringLiteral(" "), false);
    m_pDepthmapSmoothSlider->SetValueF(0.5f);
    m_pDepthmapSmoothSlider->SetCenterValueF(0.5f);
    m_pDepthmapSmoothSlider->setToolTip(ToolTip(Tr("Tooltip Depthmap Smooth Slider")));
    connect(m_pDepthmapSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::depthmapSmoothSliderValueChanged);
    layout->addWidget(m_pDepthmapSmoothSlider);

    m_pDepthmapSaveButton = new QPushButton(Tr("Tiefenkarte speichern"), m_pDepthmapGroupBox);
    m_pDepthmapSaveButton->setIcon(QIcon::fromTheme(QStringLiteral("TiefenkarteSpeichern")));
    m_pDepthmapSaveButton->setToolTip(ToolTip(Tr("tooltip Tiefenkarte speichern button")));
    m_pDepthmapSaveButton->setFixedHeight(30);
    connect(m_pDepthmapSaveButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::depthmapSaveButtonClicked);
    layout->addWidget(m_pDepthmapSaveButton);
}

void HDROperatorDockWidget::BuildSigmoidGroup()
{
    m_pSigmoidGroupBox = new QGroupBox(Tr("HDR-Dynamik"), this);
    auto* layout = new QVBoxLayout(m_pSigmoidGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pSigmoidSlider =
        new HDRSlider(m_pSigmoidGroupBox, Tr("Kompression"), QStringLiteral("-"), QStringLiteral("+"),
                      QStringLiteral("%"), -100, 100, 10, 1, false, QStringLiteral(" "), false);
    // Set before the connects, because the slot redraws into m_pSigmoidLabel, which is created
    // further down.
    m_pSigmoidSlider->SetValueF(0.5f);
    m_pSigmoidSlider->SetCenterValueF(0.5f);
    m_pSigmoidSlider->setToolTip(ToolTip(Tr("HDR Dynamik Slider Tooltip")));
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this, [this] { PublishMergeSettings(); });
    connect(m_pSigmoidSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::sigmoidSliderValueChanged);
    layout->addWidget(m_pSigmoidSlider);

    auto* buttonRow = new QHBoxLayout();
    m_pSigmoidDarkButton = new QPushButton(Tr("Hochkontrast"), m_pSigmoidGroupBox);
    m_pSigmoidDarkButton->setFixedSize(83, 20);
    m_pSigmoidDarkButton->setToolTip(ToolTip(Tr("Tooltip Sigmoid Hochkontrast Button")));
    connect(m_pSigmoidDarkButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidDarkButtonClicked);
    m_pSigmoidOptimalButton = new QPushButton(Tr("Optimal"), m_pSigmoidGroupBox);
    m_pSigmoidOptimalButton->setFixedSize(75, 20);
    m_pSigmoidOptimalButton->setToolTip(ToolTip(Tr("Tooltip Sigmoid Optimal Button")));
    connect(m_pSigmoidOptimalButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidOptimalButtonClicked);
    m_pSigmoidBrightButton = new QPushButton(Tr("Komprimiert"), m_pSigmoidGroupBox);
    m_pSigmoidBrightButton->setFixedSize(83, 20);
    m_pSigmoidBrightButton->setToolTip(ToolTip(Tr("Tooltip Sigmoid Komprimiert Button")));
    connect(m_pSigmoidBrightButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::sigmoidBrightButtonClicked);
    buttonRow->addWidget(m_pSigmoidDarkButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    buttonRow->addWidget(m_pSigmoidOptimalButton, 0, Qt::AlignCenter);
    buttonRow->addWidget(m_pSigmoidBrightButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Places the buttons directly under the slider, whatever else the layout holds.
    layout->insertLayout(layout->indexOf(m_pSigmoidSlider) + 1, buttonRow);

    m_pSigmoidLabel = new _QLabel(m_pSigmoidGroupBox);
    m_pSigmoidLabel->setFixedSize(255, 150);
    m_pSigmoidLabel->setToolTip(ToolTip(Tr("tooltip HDR Dynamik Label Tooltip")));
    layout->addWidget(m_pSigmoidLabel);

    m_pHDRContrastLabel = new QLabel(m_pSigmoidGroupBox);
    m_pHDRContrastLabel->setFixedSize(255, 20);
    m_pHDRContrastLabel->setToolTip(ToolTip(Tr("tooltip HDR Dynamik anzeige")));
    layout->addWidget(m_pHDRContrastLabel);
}

void HDROperatorDockWidget::InitializeExportArea()
{
    // Describes one button: the member that receives it, its text, whether it gets leading blanks
    // and an icon, its tooltip, height, colour and slot. A new export target needs a table row,
    // plus lines in SetExportAreaByImportApplication and SetDynamicStylesheets.
    struct SButton
    {
        QPushButton** member;
        const char* text;
        bool prefixed;
        bool icon;
        const char* tooltip;
        int height;
        bool green;
        void (HDROperatorDockWidget::*slot)();
    };
    const SButton buttons[] = {
        {&m_pExportLRButton, "Export -> Lightroom", true, true, "tooltip Abschließen and Export to LR", 46,
         true, &HDROperatorDockWidget::exportLRButtonClicked},
        {&m_pExportPSButton, "Export -> Photoshop", true, true, "tooltip Abschließen and Export to Photoshop",
         46, true, &HDROperatorDockWidget::exportPSButtonClicked},
        {&m_pExportPSEButton, "Export -> Photoshop Elements", true, true,
         "tooltip Abschließen and Export to Photoshop Elements", 46, true,
         &HDROperatorDockWidget::exportPSEButtonClicked},
        {&m_pExportCancelButton, "Abbrechen", false, false, "tooltip Export Abbrechen", 36, false,
         &HDROperatorDockWidget::exportCancelButtonClicked},
    };
    for (const SButton& b : buttons)
    {
        auto* button = new QPushButton(this);
        *b.member = button;
        m_pContentLayout->addWidget(button);
        if (b.icon)
            button->setIcon(QIcon::fromTheme(QStringLiteral("sendResultImageTo"), QIcon()));
        button->setText(b.prefixed ? QStringLiteral("  ") + Tr(b.text) : Tr(b.text));
        button->setToolTip(ToolTip(Tr(b.tooltip)));
        button->setFlat(true);
        button->setFixedHeight(b.height);
        button->setStyleSheet(Theme::ResolveCurrent(ExportButtonSheet(b.green)));
        connect(button, &QPushButton::clicked, this, b.slot);
    }
    // The buttons start hidden; SetExportAreaByImportApplication shows those that fit the
    // application the images came from.
    for (const SButton& b : buttons)
        (*b.member)->hide();
}

void HDROperatorDockWidget::UpdateHDRSigmoidLabel()
{
    // Lets callers use this before the dynamics group has been built.
    if (!m_pSigmoidSlider || !m_pSigmoidLabel)
        return;
    constexpr int kWidth = 255;
    constexpr int kHeight = 150;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    MP_UI_argb_paintHDRsigmoidCurve(pixels.data(), kWidth, kHeight, kWidth, m_pSigmoidSlider->GetValueF());
    // The image uses the vector's memory without copying it, at 255 * 4 = 1020 bytes a line. The
    // vector must therefore stay alive until the pixmap has been made from the image.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), kWidth, kHeight, kWidth * 4,
                 QImage::Format_ARGB32);
    HDRPixmapCreator creator(&image);
    m_pSigmoidLabel->setPixmap(creator.m_Pixmap);
}

void HDROperatorDockWidget::GetInfoText(QString& text)
{
    text = Tr("HDROperatorDockWidget lumivex");
}

// ---------------------------------------------------------------------------------------------------
// Method, presets, smoothing and the hand-over
// ---------------------------------------------------------------------------------------------------

bool HDROperatorDockWidget::OnGuiThread() const
{
    // Compares with the thread the dock object belongs to. The widget-reading methods assert this,
    // and PublishMergeSettings uses it to decide whether it may read them.
    return QThread::currentThread() == thread();
}

int HDROperatorDockWidget::CurrentMethodRow() const
{
    Q_ASSERT(OnGuiThread());
    if (!m_pOperatorListWidget || !m_pppParameterSliders)
        return -1;
    const int row = m_pOperatorListWidget->currentRow();
    // Checked against the number of slider rows, so a result other than -1 can be used as an index
    // into the slider table as well as into the list.
    return row >= 0 && static_cast<unsigned int>(row) < m_uiOperatorAmount ? row : -1;
}

HDRSlider* HDROperatorDockWidget::Slider(int row, int position) const
{
    // Returns null both for indices out of range and for positions without a slider. Callers can
    // therefore loop over the positions of a method, or pass the -1 of CurrentMethodRow, and just
    // test the result.
    if (!m_pppParameterSliders || row < 0 || static_cast<unsigned int>(row) >= m_uiOperatorAmount ||
        position < 0 || position >= kParameterRows || !m_pppParameterSliders[row])
        return nullptr;
    return m_pppParameterSliders[row][position];
}

// Collects the settings of one merge from the widgets. Without a current method the kernel name
// and the parameters keep what a new SMergeSettings holds, while fusion, dynamics and depth map
// are still read.
HDROperatorDockWidget::SMergeSettings HDROperatorDockWidget::ReadMergeSettings() const
{
    Q_ASSERT(OnGuiThread());
    SMergeSettings s;
    const int row = CurrentMethodRow();
    if (row >= 0)
    {
        s.strKernelName = m_pOperatorListWidget->item(row)->data(Qt::UserRole).toString();
        // Parameters lie 256 floats apart in the block: position 0 goes to element 0, position 3
        // to element 768. A position without a slider keeps the block's initial value.
        for (int i = 0; i < kParameterRows; ++i)
            if (HDRSlider* slider = Slider(row, i))
                s.afParameters[static_cast<size_t>(256 * i)] = slider->GetValueF();
    }
    // The null checks here and below allow a call while the constructor has not yet built every
    // group.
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
    // Widgets may be read on the GUI thread alone. A call from another thread returns and leaves
    // the last published record in place, which is what lets TakeMergeSettings call this from both
    // sides.
    if (!OnGuiThread())
        return;
    // The widgets are read before the lock is taken, so a waiting worker is held up just for the
    // move.
    SMergeSettings s = ReadMergeSettings();
    const QMutexLocker lock(&m_mergeSettingsMutex);
    m_mergeSettings = std::move(s);
}

HDROperatorDockWidget::SMergeSettings HDROperatorDockWidget::TakeMergeSettings()
{
    // On the GUI thread the widgets are the truth, also where they were set silently.
    PublishMergeSettings();
    // The copy is made while the lock is held, so its values belong to one publish. A worker gets
    // the state of the last publish, which is why the slots publish before they emit a signal that
    // may start a merge.
    const QMutexLocker lock(&m_mergeSettingsMutex);
    return m_mergeSettings;
}

// Like the getters below, takes a fresh copy of the record. Values fetched by two separate getters
// may come from two different publishes if the user changes something in between.
QString HDROperatorDockWidget::GetKernelName()
{
    return TakeMergeSettings().strKernelName;
}

void HDROperatorDockWidget::GetParameterValues(float* block)
{
    if (!block)
        return;
    const SMergeSettings s = TakeMergeSettings();
    // Copies the whole block, including the gaps between parameters, so the caller must supply
    // room for as many floats as afParameters has.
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
    // item() returns null for a row outside the list, and the result is then an empty string.
    const QListWidgetItem* item = m_pOperatorListWidget->item(row);
    return item ? item->text() : QString();
}

QString HDROperatorDockWidget::GetOperatorName(int row) const
{
    return GetHDRAlgorithmText(row);
}

int HDROperatorDockWidget::GetCurrentHDRAlgorithmIndex() const
{
    // Without a selected row this is the list's -1; 0 is returned just when there is no list.
    return m_pOperatorListWidget ? m_pOperatorListWidget->currentRow() : 0;
}

void HDROperatorDockWidget::SetOperatorByIndex(int row)
{
    if (!m_pOperatorListWidget || row < 0 || row >= m_pOperatorListWidget->count())
        return;
    {
        // Selects the method without requesting a merge. Blocking the list also silences the page
        // switch and operatorSelected, so page, smoothing box, group title and record are brought
        // up to date by hand below. The preset box is left as it is.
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
            // Silent, since otherwise the sliders could each request a merge. The caller decides
            // whether one update is sent after the reset.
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
    // Row 1 is the method of preset row 4, the entry ResetPreset selects; with a single method row
    // 0 is taken. The row change is not silent, so a caller that wants no merge blocks the dock's
    // signals, as the constructor does.
    if (m_pOperatorListWidget && m_uiOperatorAmount > 0)
        m_pOperatorListWidget->setCurrentRow(m_uiOperatorAmount >= 2 ? 1 : 0);
    if (m_pSigmoidSlider)
        m_pSigmoidSlider->SetToCenterValue();
    UpdateHDRSigmoidLabel();
    PublishMergeSettings();
}

// Selects preset row 4, which is method row 1 with smoothing 0.5. Once the combo box is connected,
// a changed index also applies the preset through comboBoxIndexChanged; in the constructor it is
// not connected yet.
void HDROperatorDockWidget::ResetPreset()
{
    std::printf("------------------------------------\nHDROperatorDockWidget::ResetPreset()\n"
                "------------------------------------\n");
    std::fflush(stdout);
    // Without the full method list the entry is missing: the custom entry, which applies nothing.
    m_pPresetsComboBox->setCurrentIndex(m_pPresetsComboBox->count() > 4 ? 4 : 0);
}

void HDROperatorDockWidget::ResetDepthmapControls()
{
    {
        // Both controls would otherwise ask for a forced merge or publish on their own. Blocking
        // also silences the button's toggled handler, so the record is published explicitly
        // afterwards.
        const QSignalBlocker b0(m_pDepthmapSmoothSlider), b1(m_pDepthmapInvertButton);
        m_pDepthmapSmoothSlider->SetToCenterValue();
        m_pDepthmapInvertButton->setChecked(false);
    }
    PublishMergeSettings();
}

// Tells whether the controls have left the selected preset. Slider positions 0 to 4 of the
// preset's method are compared with its table row; further positions do not count. The callers
// switch to the custom entry when it returns true.
bool HDROperatorDockWidget::IsChangedToPreset() const
{
    const int r = m_pPresetsComboBox ? m_pPresetsComboBox->currentIndex() : -1;
    const int m = PresetMethod(r);
    bool changed = false;
    if (m >= 0)
    {
        for (int i = 0; i < 5; ++i)
        {
            const HDRSlider* slider = Slider(m, i);
            // A NaN counts as not equal as well.
            if (slider && !(slider->GetValueF() == HDRpresets[r][1 + i]))
                changed = true;
        }
    }
    // A current method other than the preset's counts as changed, whatever the sliders say: with
    // preset row 4 (method 1) and list row 2 the result is true. The custom entry has method -1,
    // so any selected method gives true.
    return (m_pOperatorListWidget && m_pOperatorListWidget->currentRow() == m) ? changed : true;
}

void HDROperatorDockWidget::SetOperatorStackedWidgetStylesheet()
{
    if (m_pOperatorStackedWidget)
        m_pOperatorStackedWidget->setStyleSheet(Theme::ResolveCurrent(QLatin1String(kPagesSheet)));
}

// Applies a preset: sliders, then method, then smoothing box, record and update signal. The index
// is used as the row of HDRpresets.
void HDROperatorDockWidget::comboBoxIndexChanged(int index)
{
    const int m = PresetMethod(index);
    // The custom entry, and a method the list does not hold, apply nothing.
    if (m < 0 || static_cast<unsigned int>(m) >= m_uiOperatorAmount)
        return;
    // Sliders before the row: the row change's preset check must find them matching.
    for (int i = 0; i < 5; ++i)
        if (HDRSlider* slider = Slider(m, i))
            slider->SetValueF(HDRpresets[index][1 + i]);
    // If m is already the current row the list sends no signal and operatorSelected does not run,
    // so the steps after this line are needed here too.
    m_pOperatorListWidget->setCurrentRow(m);
    updateSmoothingComboBox();
    PublishMergeSettings();
    emit operatorUpdated();
}

void HDROperatorDockWidget::operatorSelected(int index)
{
    Q_UNUSED(index);
    // An emptied list reports -1, and there is no current item to read the title from.
    if (CurrentMethodRow() < 0)
        return;
    // Selecting entry 0 calls comboBoxIndexChanged, which returns at once for the custom entry, so
    // the sliders keep their values and no loop arises.
    if (IsChangedToPreset())
        m_pPresetsComboBox->setCurrentIndex(0);
    updateSmoothingComboBox();
    m_pOperatorGroupBox->setTitle(m_pOperatorListWidget->currentItem()->text());
    PublishMergeSettings();
    emit operatorUpdated();
}

// Shared by the parameter sliders of all pages. A moved slider usually turns the preset into the
// custom entry, and the smoothing box is refreshed because the slider may be the smoothing one.
// The record is published before the signal, so the merge sees the new value.
void HDROperatorDockWidget::parameterSliderValueChanged()
{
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
    // The reset applies to the item that was clicked, which is not necessarily the current method.
    // It serves both the double click and the context menu's reset entry.
    const int row = m_pOperatorListWidget->row(item);
    if (row < 0)
        return;
    // ResetValues moves the sliders silently, so parameterSliderValueChanged does not run and its
    // steps are repeated here, with one update for the whole reset.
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
    m_pOperatorListWidget->setToolTip(
        ToolTip(TrDescription(QStringLiteral("tooltip ") + item->data(Qt::UserRole).toString())));
}

void HDROperatorDockWidget::updateSmoothingComboBox()
{
    const int row = CurrentMethodRow();
    if (row < 0)
        return;
    m_pSmoothingGroupBox->setTitle(m_pOperatorListWidget->currentItem()->text() + QStringLiteral(" ") +
                                   Tr("Glättung"));
    // Clearing, filling and selecting would otherwise call smoothingSelected, which would write
    // the slider and switch the preset to custom although the user chose nothing.
    const QSignalBlocker block(m_pSmoothingComboBox);
    m_pSmoothingComboBox->clear();
    // The first entry added to an empty combo box becomes the current one, so "individuell" stays
    // selected unless a value matches below.
    m_pSmoothingComboBox->addItem(Tr("individuell"), QVariant(-1.0f));
    // Position 4 is the smoothing slider, the same position as the last column of HDRpresets.
    const HDRSlider* slider = Slider(row, 4);
    // The average method has no smoothing; a method without a smoothing slider offers none either.
    if (row == 0 || !slider)
    {
        m_pSmoothingComboBox->setEnabled(false);
        return;
    }
    m_pSmoothingComboBox->setEnabled(true);
    float values[4];
    SmoothingValues(row, values);
    const char* const names[4] = {"scharf", "normal", "weich", "sehr weich"};
    for (int i = 0; i < 4; ++i)
        m_pSmoothingComboBox->addItem(Tr(names[i]), QVariant(values[i]));
    const float v = slider->GetValueF();
    for (int i = 0; i < 4; ++i)
    {
        // Compared with a tolerance, since the slider's value need not be exactly the listed one.
        // For method row 1 a value of 0.5 matches i = 2 and selects entry 3, "weich"; 0.6 matches
        // none and the box stays on "individuell".
        if (std::fabs(v - values[i]) < 0.01f)
        {
            m_pSmoothingComboBox->setCurrentIndex(1 + i);
            break;
        }
    }
}

void HDROperatorDockWidget::smoothingSelected(int index)
{
    // Entry 0 stands for a value set by hand and carries -1 as its data, which must not reach the
    // slider; an index of -1 means no entry.
    if (index <= 0)
        return;
    HDRSlider* slider = Slider(CurrentMethodRow(), 4);
    if (!slider)
        return;
    // The entry's data is the slider value itself, stored there by updateSmoothingComboBox for the
    // current method.
    slider->SetValueF(m_pSmoothingComboBox->itemData(index).toFloat());
    // The smoothing now comes from the user's choice, so the controls are marked as custom.
    m_pPresetsComboBox->SetCurrentIndex(0, true);
    PublishMergeSettings();
    emit operatorUpdated();
}

// ---------------------------------------------------------------------------------------------------
// Fusion mode, depth map and HDR dynamics
// ---------------------------------------------------------------------------------------------------

namespace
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
    if (g_pOptionsWindow)
        return g_pOptionsWindow->IsSafetyQuestionOn();
    return HDROptionsWindow::CurrentValues().bSafetyQuestions;
}
} // namespace

void HDROperatorDockWidget::NoteHook(const char* name)
{
    m_listHookCalls.append(QLatin1String(name));
}

void HDROperatorDockWidget::SetHost(IMergeDockHost* host)
{
    // Replaces the host that the constructor took from the parent. The dock does not own it, and
    // null is allowed: the requests to the host test the pointer first.
    m_pHost = host;
}

bool HDROperatorDockWidget::AskYesNo(const QString& title, const QString& text)
{
    // The answer is read from the box after it has run, so the box has to outlive the call that
    // executes it.
    HDRMessageBox box(this, QMessageBox::Question, title, text, Tr("Ja"), Tr("Nein"));
    box.setStyleSheet(QLatin1String(kBoxSheet));
    CDialogAnswerer::ExecMessageBox(&box);
    return box.YesClicked();
}

float HDROperatorDockWidget::MeasureResultLuminance() const
{
    int width = 0;
    int height = 0;
    // The buffer is just read here and not freed. No host, no result yet or an empty size gives 0,
    // the same value as a black picture.
    const unsigned short* buffer = m_pHost ? m_pHost->GetActualHDRBuffer(&width, &height) : nullptr;
    if (!buffer || width <= 0 || height <= 0)
        return 0.0f;
    // Measured on the whole result, so the optimisers see the effect of a control after the host
    // has merged again.
    const float l =
        MP_UI_GetAverageLuminanceFull(buffer, static_cast<float>(width), static_cast<float>(height));
    // Kept in 0..1: the optimisers raise 1 - L to a power.
    return std::isfinite(l) ? std::min(1.0f, std::max(0.0f, l)) : 0.0f;
}

void HDROperatorDockWidget::hdrFusionButtonClicked()
{
    const QObject* from = sender();
    // A changed index runs fusionComboBoxIndexChanged, which publishes and asks for a forced
    // merge. Clicking the mode that is already active changes no index and merges nothing.
    if (from == m_pHDRMode1Button)
        m_pFusionComboBox->setCurrentIndex(0);
    else if (from == m_pHDRMode2Button)
        m_pFusionComboBox->setCurrentIndex(1);
    // Needed even when the index stays the same: the click has unchecked a checkable button, and
    // this checks it again.
    SetHdrFusionButtonState();
}

void HDROperatorDockWidget::fusionComboBoxIndexChanged(int index)
{
    if (KernelOutputOn())
    {
        std::printf("fusionComboBoxIndexChanged: %d\n", index);
        std::fflush(stdout);
    }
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
    if (HDRPostProcessingHDRArea* area = g_pPostProcessingHDRArea)
    {
        // The post-processing area has a copy of this box. It is set silently, so the change is
        // not sent back from there.
        const QSignalBlocker block(area->m_pFusionMetricComboBox);
        area->m_pFusionMetricComboBox->setCurrentIndex(m_pFusionMetricComboBox->currentIndex());
    }
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

// Derives everything from the fusion combo box. With index 0 the first button is checked and the
// metric controls are hidden; with another index it is the other way round. The post-processing
// area's copies follow if that area exists.
void HDROperatorDockWidget::SetHdrFusionButtonState()
{
    const bool discrete = m_pFusionComboBox->currentIndex() == 0;
    m_pHDRMode1Button->setChecked(discrete);
    m_pHDRMode2Button->setChecked(!discrete);
    m_pFusionMetricLabel->setVisible(!discrete);
    m_pFusionMetricComboBox->setVisible(!discrete);
    if (HDRPostProcessingHDRArea* area = g_pPostProcessingHDRArea)
    {
        area->m_pHDRMode1Button->setChecked(discrete);
        area->m_pHDRMode2Button->setChecked(!discrete);
        area->m_pFusionMetricLabel->setVisible(!discrete);
        area->m_pFusionMetricComboBox->setVisible(!discrete);
        // Hidden together with the metric box it belongs to, but not shown again here when the
        // mode changes back.
        if (discrete)
            area->m_pMetricBrowserButton->hide();
    }
    // The post-processing dock sets the combos silently before calling this.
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
    // The curve is painted from the slider's current value, so it can be redrawn before the merge
    // is requested.
    UpdateHDRSigmoidLabel();
    PublishMergeSettings();
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::sigmoidDarkButtonClicked()
{
    HostServices()->HandleStatistic(QStringLiteral("m_iHDRDynamicHighUsed"), 1);
    // The exponent sets the character of the result. For a luminance of 0.5 this button gives
    // 0.5^6 = 0.016, the optimal one 0.5^2.2 = 0.22 and the compressed one 0.5^0.5 = 0.71.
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

// Searches the dynamics value that agrees with its own result: it measures the luminance L, sets
// the slider to (1 - L)^exponent, lets the host merge and measures again until L settles. This
// relies on the merge being finished when the slot returns.
void HDROperatorDockWidget::optimizeSigmoidByValue(float exponent)
{
    bool switchedPreview = false;
    // The conditions are tested from left to right: in preview mode no question appears, and the
    // host is checked last because it is needed to switch the mode.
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
    // Outside the range of a luminance, so the first difference is at least 1 and a second
    // measurement is made.
    float previous = -1.0f;
    int passes = 0;
    for (;;)
    {
        const float l = MeasureResultLuminance();
        // The slot is called directly afterwards, so the step does not depend on whether SetValueF
        // sends a signal.
        m_pSigmoidSlider->SetValueF(std::pow(1.0f - l, exponent));
        // In real-time mode the main window re-merges before this returns.
        sigmoidSliderValueChanged();
        ++passes;
        const float d = std::fabs(previous - l);
        // Goes on while L moved by more than 0.01 and fewer than 10 passes were made. With L =
        // 0.40 and then 0.405 the difference is 0.005, and the loop ends after the second pass.
        // The pass limit stops values that keep swinging.
        if (!(d > 0.01f && passes < 10))
            break;
        previous = l;
    }
    // Undone just when this call switched the mode, so a preview mode chosen by the user is left
    // on. The flag also implies that a host exists.
    if (switchedPreview)
        m_pHost->TogglePreviewModeButton();
}

void HDROperatorDockWidget::UpdateHDRContrastLabel()
{
    // Also a record of the calls, which the main window's tests count.
    NoteHook("UpdateHDRContrastLabel");
    const CExposureSeries* series = g_pExposureSeries;
    // Without a series the label keeps its last text.
    if (!series)
        return;
    const float r = series->m_fDynamicRange;
    QString text;
    // In preview mode the label says that the figure is given in full mode; a host that does not
    // show the preview button gets the figure in both cases.
    if (PreviewModeOn() && m_pHost && m_pHost->IsPreviewModeButtonVisible())
        text = QStringLiteral("Dynamik: nur im Vollbild-Modus");
    else
        text = QStringLiteral("Dynamik:") + QString::asprintf(" %.0lf:1 ", static_cast<double>(r)) +
               QStringLiteral("(") + QString::asprintf("%5.2f", static_cast<double>(std::log2(r + 1.0f))) +
               QStringLiteral(" EV)");
    m_pHDRContrastLabel->setText(text);
}

// ---------------------------------------------------------------------------------------------------
// De-ghosting
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::SetDeGhostValuesFromRAWDevelopment()
{
    // Also a record of the calls, which the RAW development window's tests count.
    NoteHook("SetDeGhostValuesFromRAWDevelopment");
    HDRRAWDevelopmentWindow* window = g_pRAWDevelopment;
    // Without the window its record is the source.
    const SRawDevSettings record = window ? SRawDevSettings() : HostServices()->RawDevSettings().Clamped();
    // The group box keeps its signal: its slot reacts to user clicks only.
    {
        // The values are coming from the other side. Unblocked, the slots could copy half-updated
        // values back and ask the host to de-ghost for each control.
        const QSignalBlocker b0(m_pDeGhostLocalCheckBox), b1(m_pDeGhostLocalComboBox),
            b2(m_pDeGhostBlendSlider), b3(m_pDeGhostSlider), b4(m_pDeGhostPanoramaCheckBox);
        if (window)
        {
            m_pDeGhostGroupBox->setChecked(window->m_pDeGhostGroupBox->isChecked());
            m_pDeGhostLocalCheckBox->setChecked(window->m_pDeGhostLocalCheckBox->isChecked());
            m_pDeGhostLocalComboBox->setCurrentIndex(window->m_pDeGhostLocalComboBox->currentIndex());
            m_pDeGhostBlendSlider->SetValueF(window->m_pDeGhostBlendSlider->GetValueF());
            m_pDeGhostSlider->SetValueF(window->m_pDeGhostSlider->GetValueF());
            m_pDeGhostPanoramaCheckBox->setChecked(window->m_pDeGhostPanoramaCheckBox->isChecked());
        }
        else
        {
            m_pDeGhostGroupBox->setChecked(record.bDeGhostGroup);
            m_pDeGhostLocalCheckBox->setChecked(record.bDeGhostLocal);
            m_pDeGhostLocalComboBox->setCurrentIndex(record.iDeGhostLocalMethod);
            m_pDeGhostBlendSlider->SetValueF(record.fDeGhostBlend);
            m_pDeGhostSlider->SetValueF(record.fDeGhostSharpness);
            m_pDeGhostPanoramaCheckBox->setChecked(record.bDeGhostPanorama);
        }
        // Comes last, since it depends on the group box and the local check box just copied.
        SetDeGhostComboBoxTypeDisabledState();
    }
    PublishMergeSettings();
}

void HDROperatorDockWidget::SetDeGhostComboBoxTypeDisabledState()
{
    // The scene choice applies to local de-ghosting, so it needs both the group and the local
    // option switched on.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() &&
                                        m_pDeGhostGroupBox->isChecked());
}

void HDROperatorDockWidget::CopyDeGhostValuesToRAWDevelopment()
{
    if (g_pRAWDevelopment)
    {
        // The open window takes the values over itself; the branch below writes the record
        // directly when there is no window.
        g_pRAWDevelopment->SetDeGhostValuesFromHDROperator();
    }
    else if (auto* record = dynamic_cast<CHeadlessHostServices*>(HostServices()))
    {
        // Without the window the host keeps the record the series reads.
        SRawDevSettings s = record->RawDevSettings();
        // s starts as a copy of the present record and just the de-ghost fields are replaced, so
        // the other RAW settings in it survive the write.
        s.bDeGhostGroup = m_pDeGhostGroupBox->isChecked();
        s.bDeGhostLocal = m_pDeGhostLocalCheckBox->isChecked();
        s.iDeGhostLocalMethod = m_pDeGhostLocalComboBox->currentIndex();
        s.fDeGhostBlend = m_pDeGhostBlendSlider->GetValueF();
        s.fDeGhostSharpness = m_pDeGhostSlider->GetValueF();
        s.bDeGhostPanorama = m_pDeGhostPanoramaCheckBox->isChecked();
        record->SetRawDevSettings(s);
    }
    SetDeGhostComboBoxTypeDisabledState();
}

// Runs for user clicks. The new state is copied first, then confirmed, then carried out by the
// host: switching on requests a full de-ghosting, switching off erases.
void HDROperatorDockWidget::deGhostGroupBoxClicked()
{
    CopyDeGhostValuesToRAWDevelopment();
    // With the group not on screen the values are still copied, but no question is asked and the
    // host is not called.
    if (!m_pDeGhostGroupBox->isVisible())
        return;
    const bool on = m_pDeGhostGroupBox->isChecked();
    if (SafetyQuestionsOn())
    {
        const bool yes =
            on ? AskYesNo(Tr("automatische Geisterbildkorrektur aktivieren?"),
                          Tr("Sollen die aktuellen Gewichte wirklich gelöscht und die automatische "
                             "Geisterbildkorrektur aktiviert werden?"))
               : AskYesNo(Tr("automatische Geisterbildkorrektur deaktivieren?"),
                          Tr("Sollen die aktuellen Gewichte wirklich gelöscht und die Geisterbildkorrektur "
                             "deaktiviert werden?"));
        if (!yes)
        {
            // Puts the box back without emitting clicked, so this slot is not entered again. The
            // copy is repeated because the refused state has already gone to the window or the
            // record.
            m_pDeGhostGroupBox->setChecked(!on);
            CopyDeGhostValuesToRAWDevelopment();
            return;
        }
    }
    if (!m_pHost)
        return;
    if (on)
        m_pHost->DeGhostFull();
    else
        m_pHost->DeGhostErase();
}

void HDROperatorDockWidget::deGhostLocalCheckBoxClicked()
{
    CopyDeGhostValuesToRAWDevelopment();
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked());
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostLocalComboBoxIndexChanged(int)
{
    // Runs for changes by code as well as by the user, unless signals are blocked.
    // deghostOptimizeButtonClicked uses that to try the scene kinds.
    CopyDeGhostValuesToRAWDevelopment();
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostPanoramaCheckBoxClicked()
{
    CopyDeGhostValuesToRAWDevelopment();
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostSliderValueChanged()
{
    // Sharpness needs a full de-ghosting, unlike the intensity slider below, which asks for the
    // merge alone.
    CopyDeGhostValuesToRAWDevelopment();
    if (m_pHost)
        m_pHost->DeGhostFull();
}

void HDROperatorDockWidget::deGhostBlendSliderValueChanged()
{
    CopyDeGhostValuesToRAWDevelopment();
    // The weights stay; only the blend changes.
    if (m_pHost)
        m_pHost->DeGhostHDROnly();
}

// Finds a scene kind and an intensity automatically. It first looks for a scene kind whose result
// reacts to the intensity, then narrows the intensity until the measured luminance reaches a
// target between the two ends. Like optimizeSigmoidByValue, it depends on the host having updated
// the result when a slot returns.
void HDROperatorDockWidget::deghostOptimizeButtonClicked()
{
    bool switchedPreview = false;
    if (!PreviewModeOn() &&
        AskYesNo(
            Tr("Automatische Geisterbild-Optimierung"),
            Tr("Es wird empfohlen die Optimierung der Geisterbildkorektur im Vorschau-Modus durchzuführen. "
               "Soll dieser zwischenzeitlich aktiviert werden?")) &&
        m_pHost)
    {
        m_pHost->TogglePreviewModeButton();
        switchedPreview = true;
    }
    // Stays set for the whole search and is reset before the last update.
    MP_UI_SetBlockUserMode(1);
    emit operatorUpdatedForced();

    // Sets the intensity and calls the slot directly, so that the result is renewed before the
    // next measurement.
    const auto setIntensity = [this](float x)
    {
        m_pDeGhostBlendSlider->SetValueF(x);
        deGhostBlendSliderValueChanged();
    };
    // click() is used rather than setChecked because the slot is connected to clicked and has to
    // copy the values and enable the scene box.
    if (!m_pDeGhostLocalCheckBox->isChecked())
        m_pDeGhostLocalCheckBox->click();

    // The first scene kind whose result reacts to the intensity by at least a tenth.
    float l0 = 0.0f;
    float l1 = 0.0f;
    float diff = 0.0f;
    for (int i = 0; i < m_pDeGhostLocalComboBox->count(); ++i)
    {
        // A changed index runs deGhostLocalComboBoxIndexChanged and with it a full de-ghosting;
        // the two measurements after it then differ by the intensity alone.
        m_pDeGhostLocalComboBox->setCurrentIndex(i);
        setIntensity(1.0f);
        l1 = MeasureResultLuminance();
        setIntensity(0.0f);
        l0 = MeasureResultLuminance();
        diff = l0 - l1;
        const float span = std::fabs(diff);
        if (KernelOutputOn())
            std::cout << "Auto DeGhost: " << l0 << "/" << l1 << " -> span: " << span << std::endl;
        // With l0 = 0.50 and l1 = 0.44 the span 0.06 is above 0.05, and the search stops at this
        // scene kind. If none reacts enough, the last one stays selected with its own l0 and l1.
        if (span >= 0.1f * l0)
            break;
    }

    // Bisection towards 20 % of the way from the strong end to the weak one.
    float x = 0.5f;
    setIntensity(x);
    float c = MeasureResultLuminance();
    // With l0 = 0.50 and l1 = 0.44 the target is 0.352 + 0.100 = 0.452 and the tolerance 0.025 *
    // 0.06 = 0.0015. Both scale with the reaction measured above.
    const float target = 0.8f * l1 + 0.2f * l0;
    const float tolerance = 0.025f * std::fabs(diff);
    // lo and hi enclose the intensity sought; aLo and aHi are the luminances measured there. Each
    // pair must be changed together, because the direction test below compares the luminances.
    float lo = 0.0f;
    float hi = 1.0f;
    float aLo = l0;
    float aHi = l1;
    const auto log = [&](int k)
    {
        if (KernelOutputOn())
            std::cout << " Iteration: " << k << " | " << aLo << " - " << aHi << " -> " << c << "/" << target
                      << std::endl;
    };
    int k = 0;
    // Ends when the luminance is close enough, or after 7 halvings, since each step costs a new
    // result.
    for (; k < 7 && std::fabs(c - target) > tolerance; ++k)
    {
        log(k);
        // The luminance may rise or fall with the intensity, so the side to move depends on the
        // slope. In the falling example with c = 0.47 above the target 0.452, the intensity is too
        // low: the lower end moves to 0.5 and the next x is 0.75. In a rising case c above the
        // target moves the upper end instead.
        const bool upperMoves = aHi > aLo ? (target >= aLo && c > target) : !(target >= aHi && c > target);
        if (upperMoves)
        {
            aHi = c;
            hi = x;
        }
        else
        {
            aLo = c;
            lo = x;
        }
        // x is the value set on the slider, so after the loop the slider already holds the best
        // intensity found and needs no further assignment.
        x = (lo + hi) / 2.0f;
        setIntensity(x);
        c = MeasureResultLuminance();
    }
    log(k);

    // Reset before the final step, so the last result is made in normal mode.
    MP_UI_SetBlockUserMode(0);
    // Either the mode change back or the forced signal follows the search; the flag again tells
    // that a host exists.
    if (switchedPreview)
        m_pHost->TogglePreviewModeButton();
    else
        emit operatorUpdatedForced();
}

// ---------------------------------------------------------------------------------------------------
// Export to the host application
// ---------------------------------------------------------------------------------------------------

void HDROperatorDockWidget::SetExportAreaByImportApplication(const QString& application,
                                                             const QString& pluginType)
{
    // The names are compared exactly, including case; with another application none of the three
    // export buttons is shown. The cancel button depends on the plug-in type alone and can be
    // shown without an export button.
    m_pExportLRButton->setVisible(application == QLatin1String("Lightroom"));
    m_pExportPSButton->setVisible(application == QLatin1String("Photoshop"));
    m_pExportPSEButton->setVisible(application == QLatin1String("Photoshop Elements"));
    m_pExportCancelButton->setVisible(pluginType == QLatin1String("FILTER"));
}

// Theme colours are written into the sheets when they are resolved, so a changed theme needs this
// to run again. The optimise button of the de-ghost group takes the same green sheet as the export
// buttons.
void HDROperatorDockWidget::SetDynamicStylesheets()
{
    const QString green = Theme::ResolveCurrent(ExportButtonSheet(true));
    m_pExportLRButton->setStyleSheet(green);
    m_pExportPSButton->setStyleSheet(green);
    m_pExportPSEButton->setStyleSheet(green);
    m_pExportCancelButton->setStyleSheet(Theme::ResolveCurrent(ExportButtonSheet(false)));
    m_pDeGhostOptimizeButton->setStyleSheet(green);
}

// The three export slots make the same request; which button is visible depends on the
// application, and the host is not told which one was pressed.
void HDROperatorDockWidget::exportLRButtonClicked()
{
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
    // Set before the host is asked to exit, so that the mode is already in force while it closes.
    MP_UI_SetAskForSaveProjectMode(0);
    if (m_pHost)
        m_pHost->exit();
}

void HDROperatorDockWidget::bwCheckBoxChanged() {}

// ---------------------------------------------------------------------------------------------------
// Project state
// ---------------------------------------------------------------------------------------------------

namespace
{
QString ParameterKey(int row, int position)
{
    // Row 1, position 4 gives "OperatorDock/Operator0001/Parameter0004". These keys are stored in
    // project files, so the format, the method order and the parameter positions have to stay
    // stable for older projects to load correctly.
    return QString::asprintf("OperatorDock/Operator%04i/Parameter%04i", row, position);
}

// An integer that is present and converts; a project file is outside input.
bool ReadInt(const QSettings& settings, const QString& key, int* out)
{
    // On a missing or unreadable value *out keeps what the caller put there, so callers set their
    // default first and may ignore the result.
    if (!settings.contains(key))
        return false;
    bool ok = false;
    const int v = settings.value(key).toInt(&ok);
    if (!ok)
        return false;
    *out = v;
    return true;
}
} // namespace

// Lists what a project stores from this dock, as keys and values. LoadProject reads the same keys,
// so an entry added here needs its counterpart there. Indices are stored rather than names, and
// the widgets must have been built.
QList<QPair<QString, QVariant>> HDROperatorDockWidget::ProjectValues() const
{
    QList<QPair<QString, QVariant>> values;
    const auto add = [&values](const char* key, const QVariant& value)
    { values.append(qMakePair(QLatin1String(key), value)); };
    add("OperatorDock/Preset", m_pPresetsComboBox->currentIndex());
    add("OperatorDock/Operator", m_pOperatorListWidget->currentRow());
    // The sliders of every method are stored, not just the current one, so settings of methods the
    // user left are restored too.
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        for (int j = 0; j < kParameterRows; ++j)
            if (const HDRSlider* slider = Slider(static_cast<int>(r), j))
                values.append(qMakePair(ParameterKey(static_cast<int>(r), j), QVariant(slider->GetValueF())));
    add("OperatorDock/Sigmoid", m_pSigmoidSlider->GetValueF());
    add("OperatorDock/DepthSmooth", m_pDepthmapSmoothSlider->GetValueF());
    add("OperatorDock/DepthInverted", m_pDepthmapInvertButton->isChecked());
    add("OperatorDock/IntegralFusion", m_pFusionComboBox->currentIndex());
    add("OperatorDock/IntegralMetricIndex", m_pFusionMetricComboBox->currentIndex());
    add("OperatorDock/m_pDeGhostGroupBox", m_pDeGhostGroupBox->isChecked());
    add("OperatorDock/m_pDeGhostLocalCheckBox", m_pDeGhostLocalCheckBox->isChecked());
    add("OperatorDock/m_pDeGhostLocalComboBox", m_pDeGhostLocalComboBox->currentIndex());
    add("OperatorDock/m_pDeGhostBlendSlider", m_pDeGhostBlendSlider->GetValueF());
    add("OperatorDock/m_pDeGhostSlider", m_pDeGhostSlider->GetValueF());
    add("OperatorDock/m_pDeGhostPanoramaCheckBox", m_pDeGhostPanoramaCheckBox->isChecked());
    return values;
}

void HDROperatorDockWidget::SaveProject(QSettings& settings, const QString&) const
{
    for (const QPair<QString, QVariant>& value : ProjectValues())
        settings.setValue(value.first, value.second);
}

void HDROperatorDockWidget::LoadProject(QSettings& settings, const QString&)
{
    // Keeps the dock's update signals from the parent while many controls change. The children's
    // signals still reach the dock's own slots, which is why the order of the steps below matters.
    const QSignalBlocker blockSelf(this);

    // A missing or non-finite parameter reads as 0, the slider's minimum.
    for (unsigned int r = 0; r < m_uiOperatorAmount; ++r)
        for (int j = 0; j < kParameterRows; ++j)
            if (HDRSlider* slider = Slider(static_cast<int>(r), j))
                slider->SetValueF(FiniteFloatOr(settings.value(ParameterKey(static_cast<int>(r), j)), 0.0f));

    // A method row or preset outside the list (a build with more methods wrote it) is ignored: the
    // current method stays.
    int row = 0;
    // Without a readable entry row stays 0, and the first method is selected.
    ReadInt(settings, QStringLiteral("OperatorDock/Operator"), &row);
    if (row >= 0 && row < m_pOperatorListWidget->count())
        m_pOperatorListWidget->setCurrentRow(row);
    int preset = 0;
    ReadInt(settings, QStringLiteral("OperatorDock/Preset"), &preset);
    // Set after the method, because a row change runs operatorSelected, which may switch the
    // preset box to the custom entry. A changed index applies the preset's table values to the
    // sliders of its method.
    if (preset >= 0 && preset < m_pPresetsComboBox->count())
        m_pPresetsComboBox->setCurrentIndex(preset);

    // Falls back to the slider's centre, its reset value, when the project has no usable number.
    m_pSigmoidSlider->SetValueF(FiniteFloatOr(settings.value(QStringLiteral("OperatorDock/Sigmoid")),
                                              m_pSigmoidSlider->GetCenterValueF()));
    UpdateHDRSigmoidLabel();
    m_pDepthmapSmoothSlider->SetValueF(
        FiniteFloatOr(settings.value(QStringLiteral("OperatorDock/DepthSmooth")),
                      m_pDepthmapSmoothSlider->GetCenterValueF()));
    m_pDepthmapInvertButton->setChecked(
        settings.value(QStringLiteral("OperatorDock/DepthInverted"), false).toBool());

    {
        // Silent, because the slot would ask for a merge and copy the index to the other area,
        // which is done by hand below. Index 0 is set first, so an unusable entry does not leave
        // the previous project's metric.
        const QSignalBlocker block(m_pFusionMetricComboBox);
        m_pFusionMetricComboBox->setCurrentIndex(0);
        int metric = 0;
        if (ReadInt(settings, QStringLiteral("OperatorDock/IntegralMetricIndex"), &metric) && metric >= 0 &&
            metric < m_pFusionMetricComboBox->count())
            m_pFusionMetricComboBox->setCurrentIndex(metric);
        if (HDRPostProcessingHDRArea* area = g_pPostProcessingHDRArea)
        {
            const QSignalBlocker blockArea(area->m_pFusionMetricComboBox);
            area->m_pFusionMetricComboBox->setCurrentIndex(m_pFusionMetricComboBox->currentIndex());
        }
    }
    {
        const QSignalBlocker block(m_pFusionComboBox);
        // A project without a usable entry gets index 0, although a new dock starts with index 1.
        m_pFusionComboBox->setCurrentIndex(0);
        int fusion = 0;
        if (ReadInt(settings, QStringLiteral("OperatorDock/IntegralFusion"), &fusion) && fusion >= 0 &&
            fusion < m_pFusionComboBox->count())
            m_pFusionComboBox->setCurrentIndex(fusion);
    }
    // Both combo boxes were set silently, so the buttons, the visibility of the metric controls
    // and the post-processing area are brought in line here.
    SetHdrFusionButtonState();

    {
        // The slots behind these controls would start a de-ghosting for each loaded value. The
        // group box is not blocked because its slot listens to clicked, which setChecked does not
        // emit.
        const QSignalBlocker b0(m_pDeGhostLocalCheckBox), b1(m_pDeGhostLocalComboBox),
            b2(m_pDeGhostBlendSlider), b3(m_pDeGhostSlider), b4(m_pDeGhostPanoramaCheckBox);
        // Starting values for entries the project lacks: correction off, local option on, scene
        // kind 2 and both sliders at their centre. Stored values replace them one by one below, so
        // nothing remains from the project shown before.
        m_pDeGhostGroupBox->setChecked(false);
        m_pDeGhostLocalCheckBox->setChecked(true);
        m_pDeGhostLocalComboBox->setCurrentIndex(2);
        m_pDeGhostBlendSlider->SetToCenterValue();
        m_pDeGhostSlider->SetToCenterValue();
        const QString group = QStringLiteral("OperatorDock/m_pDeGhostGroupBox");
        if (settings.contains(group))
            m_pDeGhostGroupBox->setChecked(settings.value(group).toBool());
        const QString local = QStringLiteral("OperatorDock/m_pDeGhostLocalCheckBox");
        if (settings.contains(local))
            m_pDeGhostLocalCheckBox->setChecked(settings.value(local).toBool());
        int scene = 0;
        if (ReadInt(settings, QStringLiteral("OperatorDock/m_pDeGhostLocalComboBox"), &scene) && scene >= 0 &&
            scene < m_pDeGhostLocalComboBox->count())
            m_pDeGhostLocalComboBox->setCurrentIndex(scene);
        float value = 0.0f;
        // value is used only after a successful read, so a missing or non-finite number leaves the
        // slider at its centre.
        if (ReadFiniteFloat(settings.value(QStringLiteral("OperatorDock/m_pDeGhostBlendSlider")), &value))
            m_pDeGhostBlendSlider->SetValueF(value);
        if (ReadFiniteFloat(settings.value(QStringLiteral("OperatorDock/m_pDeGhostSlider")), &value))
            m_pDeGhostSlider->SetValueF(value);
        const QString panorama = QStringLiteral("OperatorDock/m_pDeGhostPanoramaCheckBox");
        if (settings.contains(panorama))
            m_pDeGhostPanoramaCheckBox->setChecked(settings.value(panorama).toBool());
        // Hands the loaded values to the RAW development window or the record, and sets the
        // enabled state of the scene box from the two loaded check states.
        CopyDeGhostValuesToRAWDevelopment();
    }
    // Every merge setting changed here reaches the record the merge reads.
    PublishMergeSettings();
}
