// The structure assistant: ten scene types with up to four image classes each, a value per class
// remembered per scene type, a common smoothing, and the show-detection switch; all handed to every
// gallery tile.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "postprocessing/CPostProcessing.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"

using namespace PostProcessingDockParts;

namespace
{
// One image class of a scene type. setStructureType turns the name into a slider label, the groove
// into the slider's gradient and the colour into an entry of m_aiStructureColors. The two colours
// are independent: the groove may be paler, as with 7fdf7f beside 0x1fdf1f.
struct SClass
{
    const char* name;
    // Six hex digits without the leading #, because setStructureType puts the # in front when it
    // builds the gradient text.
    const char* groove; // end colour of the groove gradient
    int colour;
};
// One row of kSceneTypes. Each row carries four classes even where only three are shown, so loops
// over the classes can run from 0 to 3 without a count.
struct SSceneType
{
    // Null for type 0, whose button shows a text instead of an icon.
    const char* icon;
    const char* tooltip;
    SClass classes[4];
    // False hides the fourth slider only. Its value and colour are still stored and handed on with
    // the others.
    bool fourthShown;
};

// The index is the scene type itself: it selects the button, the row of remembered values and the
// number handed to the tiles, so reordering rows changes what a type number means. Row 0 stands
// for no scene type. QT_TRANSLATE_NOOP only marks the literals for extraction; the translation
// happens when they pass through Tr.
const SSceneType kSceneTypes[11] = {
    {nullptr,
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ keiner"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xffffff},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "", 0xffffff}},
     true},
    {"StrukturTyp_01_Wiese",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Landschaft"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Nebel"), "dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_02_Altstadt",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Altstadt"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Holz/Steine"), "dfaf7f", 0xdfaf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Beton/Wolken"), "dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_03_Strand",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Strand"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand"), "dfbf7f", 0xdfbf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wasser/Himmel"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Wolken/Gischt"), "dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_04_Blume",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Blumen"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blüten"), "df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_05_Wald",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wald"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "grünes Laub"), "7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Herbstlaub"), "df9f7f", 0xdf5f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_06_Wuste",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Wüste"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Sand/Steine"), "dfaf7f", 0xdf8f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Himmel/Wolken"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_07_Schneeberg",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schneeberge"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schnee/Wolken"), "dfdfdf", 0xdfdfdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "blauer Himmel"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "organisch"), "7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "andere"), "df7fdf", 0xdf1fdf}},
     true},
    {"StrukturTyp_08_Sharpness",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Schärfe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "hohe Schärfe"), "df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "mittlere Schärfe"), "7fdf7f", 0x1fdf1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "geringe Schärfe"), "7f7fdf", 0x1f1fdf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf", 0x0f0f0f}},
     false},
    {"StrukturTyp_09_Luminanz",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Helligkeit"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Lichter"), "dfdf7f", 0xdfdf7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Mitteltöne"), "bfbfbf", 0xbfbfbf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Schatten"), "7f7fdf", 0x1f1f7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf", 0x0f0f0f}},
     false},
    {"StrukturTyp_10_Saturation",
     QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "tooltip Struktur Typ Farbe"),
     {{QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "kräftige Farbe"), "df7f7f", 0xdf1f1f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "normale Farbe"), "afaf5f", 0xdfdf7f},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "gringe Farbe"), "afafaf", 0xafafaf},
      {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "leer"), "dfdfdf", 0x0f0f0f}},
     false}};

// Builds a two pixel line that starts hidden, since no scene type is chosen at first;
// setStructureType shows it later. The colour token is not Qt stylesheet syntax, so it has to be
// resolved before the sheet is set. The parent owns the widget.
QWidget* Separator(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(2);
    line->setStyleSheet(Theme::ResolveCurrent(QStringLiteral("border: 1px solid #STYLE_BORDERCOLOR+1;")));
    line->hide();
    return line;
}
} // namespace

// Builds the whole group in its state for type 0: only the type buttons can be used, and sliders
// and separators are hidden. All eleven type buttons and all five sliders must exist before any
// other method here runs, because those use the pointers without a null check.
void HDRPostProcessingDockWidget::InitializeStructureDetection()
{
    m_pStructureGroupBox = new QGroupBox(Tr("Struktur-Assistent"), this);
    m_pStructureGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pStructureGroupBox);
    m_pStructureGroupBox->setToolTip(ToolTip(Tr("tooltip Struktur-Assistent")));
    auto* layout = new QVBoxLayout(m_pStructureGroupBox);

    // Creates the button for one type and files it under its type number, the link by which the
    // click handler gets from the sender back to a type.
    const auto typeButton = [this](int type)
    {
        auto* button = new QPushButton(m_pStructureGroupBox);
        button->setToolTip(ToolTip(Tr(kSceneTypes[type].tooltip)));
        if (type == 0)
        {
            button->setText(Tr("-"));
            button->setFixedSize(20, 22);
        }
        else
        {
            button->setIcon(QIcon::fromTheme(QLatin1String(kSceneTypes[type].icon), QIcon()));
            button->setFixedSize(32, 22);
        }
        button->setCheckable(true);
        // Type 0 starts checked, so getStructureType and the buttons agree from the beginning.
        button->setChecked(type == 0);
        connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::structureTypButtonClicked);
        m_apStructureTypeButtons[type] = button;
        return button;
    };
    // These buttons act on a chosen scene type, so they start disabled and setStructureType
    // enables them for types 1 to 10.
    const auto toolButton = [this](const char* icon, const QString& tip, int width, int height)
    {
        auto* button = new QPushButton(m_pStructureGroupBox);
        button->setToolTip(ToolTip(tip));
        button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
        button->setFixedSize(width, height);
        button->setEnabled(false);
        return button;
    };

    auto* first = new QHBoxLayout();
    first->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    first->setSpacing(21);
    layout->addLayout(first);
    for (int type = 0; type <= 5; ++type)
        first->addWidget(typeButton(type));
    m_pStructureShowButton = toolButton("StructureShowDetection", Tr("tooltip Struktur anzeigen"), 20, 22);
    m_pStructureShowButton->setCheckable(true);
    m_pStructureShowButton->setChecked(false);
    connect(m_pStructureShowButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypButtonClicked);
    first->addWidget(m_pStructureShowButton);

    // The second row mirrors the first: both hold 20 + 5 × 32 + 20 = 200 pixels of buttons with
    // six equal gaps, so the columns line up.
    auto* second = new QHBoxLayout();
    second->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    second->setSpacing(21);
    layout->addLayout(second);
    m_pStructureToZeroButton = toolButton("StrukturSetValue", Tr("tooltip Struktur Typ Zero"), 20, 18);
    connect(m_pStructureToZeroButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToZeroButtonClicked);
    second->addWidget(m_pStructureToZeroButton);
    for (int type = 6; type <= 10; ++type)
        second->addWidget(typeButton(type));
    m_pStructureToFullButton = toolButton("StrukturSetValue", Tr("tooltip Struktur Typ Full"), 20, 18);
    connect(m_pStructureToFullButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::structureTypToFullButtonClicked);
    second->addWidget(m_pStructureToFullButton);

    m_pStructureSeparatorTop = Separator(m_pStructureGroupBox);
    layout->addWidget(m_pStructureSeparatorTop);
    // The loop variable is a reference to the pointer, so the new slider lands in the member
    // array. Label and gradient are placeholders that setStructureType replaces.
    for (HDRSlider*& slider : m_apStructureValueSliders)
    {
        slider = new HDRSlider(m_pStructureGroupBox, QStringLiteral(" "), Tr("0%"), Tr("100%"), Tr("%"), 0, 100, 10,
                               1, false, QStringLiteral("stop:0 #3f3f3f, stop:1 #bfbfbf"), false);
        slider->setToolTip(ToolTip(Tr("tooltip Struktur Slider")));
        slider->SetValueF(1.0f);
        slider->hide();
        slider->Bar()->m_dKeyDelay = 400.0;
        // Connected only after the start value is set. A signal during construction would run
        // structureSliderChanged, which reads all four sliders and the smoothing slider while some
        // of them do not exist yet.
        connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::structureSliderChanged);
        layout->addWidget(slider);
    }
    m_pStructureSeparatorBottom = Separator(m_pStructureGroupBox);
    layout->addWidget(m_pStructureSeparatorBottom);
    m_pStructureSmoothSlider = new HDRSlider(
        m_pStructureGroupBox, Tr("Glättung"), Tr("0%"), Tr("100%"), Tr("%"), 0, 100, 10, 1, false,
        QStringLiteral("stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, "
                       "stop:0.35 #bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, "
                       "stop:0.82 #bfbfbf, stop:1 #3f3f3f"),
        false);
    m_pStructureSmoothSlider->setToolTip(ToolTip(Tr("tooltip Struktur Glättung Slider")));
    // Smoothing starts at a quarter, which is also its centre value. It is shared by all scene
    // types and is not part of the remembered values.
    m_pStructureSmoothSlider->SetValueF(0.25f);
    m_pStructureSmoothSlider->SetCenterValueF(0.25f);
    m_pStructureSmoothSlider->hide();
    m_pStructureSmoothSlider->Bar()->m_dKeyDelay = 400.0;
    connect(m_pStructureSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::structureSliderChanged);
    layout->addWidget(m_pStructureSmoothSlider);
    m_pStructureGroupBox->hide();
}

// Reads the type from the buttons, as no separate field holds it. With none checked the result is
// 0; with two checked the higher index wins. That happens during a click: going from 7 to 3 leaves
// both checked for a moment and gives 7, so the click handler compares with the sender instead.
int HDRPostProcessingDockWidget::getStructureType() const
{
    int type = 0;
    for (int i = 0; i < 11; ++i)
        if (m_apStructureTypeButtons[i]->isChecked())
            type = i;
    return type;
}

// Brings buttons, sliders and class colours in line with a type. It neither sets slider values nor
// passes anything on, so a caller restores the values itself and calls HandOnStructureData
// afterwards. setChecked does not emit clicked, so the click handler is not entered again.
void HDRPostProcessingDockWidget::setStructureType(int type)
{
    for (QPushButton* button : m_apStructureTypeButtons)
        button->setChecked(false);
    // A type outside 0 to 10 leaves every type button unchecked and the other controls as they
    // were; getStructureType then reports 0.
    if (type < 0 || type > 10)
        return;
    const bool scene = type != 0;
    // Without a scene type the show button gets disabled, so it is released here; otherwise it
    // would stay pressed with no way for the user to release it.
    if (!scene)
        m_pStructureShowButton->setChecked(false);
    m_pStructureShowButton->setEnabled(scene);
    m_pStructureToZeroButton->setEnabled(scene);
    m_pStructureToFullButton->setEnabled(scene);
    m_apStructureTypeButtons[type]->setChecked(true);
    m_pStructureSeparatorTop->setVisible(scene);
    m_pStructureSeparatorBottom->setVisible(scene);
    m_pStructureSmoothSlider->setVisible(scene);
    const SSceneType& t = kSceneTypes[type];
    for (int i = 0; i < 4; ++i)
    {
        HDRSlider* slider = m_apStructureValueSliders[i];
        // Type 8, for example, shows sliders 0 to 2 and hides slider 3, while type 0 hides all
        // four.
        slider->setVisible(scene && (i < 3 || t.fourthShown));
        slider->SetName(Tr(t.classes[i].name));
        slider->SetStyleSheet(scene ? QStringLiteral("stop:0 #3f3f3f, stop:1 #") + QLatin1String(t.classes[i].groove)
                                    : QString());
        // Kept in a member because HandOnStructureData sends the colours long after the type was
        // chosen, such as on a slider move.
        m_aiStructureColors[i] = t.classes[i].colour;
    }
}

// Sends one complete set of values to the tiles and to the current stack. Type comes from the
// caller, but the colours are those of the last setStructureType, so on a change of type that call
// must come first or the new type goes out with the old colours.
void HDRPostProcessingDockWidget::HandOnStructureData(int type)
{
    const float smooth = m_pStructureSmoothSlider->GetValueF();
    const float v[4] = {m_apStructureValueSliders[0]->GetValueF(), m_apStructureValueSliders[1]->GetValueF(),
                        m_apStructureValueSliders[2]->GetValueF(), m_apStructureValueSliders[3]->GetValueF()};
    const bool show = m_pStructureShowButton->isChecked();
    emit tileStructureChanged(type, smooth, v[0], v[1], v[2], v[3], show, m_aiStructureColors[0],
                              m_aiStructureColors[1], m_aiStructureColors[2], m_aiStructureColors[3]);
    // The stack on screen renders with it as well, whether or not a gallery tile holds it.
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->SetStructureData(type, smooth, v[0], v[1], v[2], v[3], show,
                                                   m_aiStructureColors[0], m_aiStructureColors[1],
                                                   m_aiStructureColors[2], m_aiStructureColors[3]);
}

// Serves the type buttons and the show button alike and tells them apart by the sender. For a type
// button it saves the old slider values, loads those of the new type and switches the controls;
// both cases then hand on the data and refresh the picture.
void HDRPostProcessingDockWidget::structureTypButtonClicked()
{
    const QObject* source = sender();
    const int current = getStructureType();
    int chosen = current;
    if (source != m_pStructureShowButton)
    {
        // Qt has already toggled the clicked button when this runs, so on a change of type the old
        // button is still checked too. The one that is checked but is not the sender is the type
        // being left.
        int previous = current;
        for (int i = 0; i <= 10; ++i)
            if (m_apStructureTypeButtons[i] != source && m_apStructureTypeButtons[i]->isChecked())
                previous = i;
        // Saving has to come before loading, because the sliders hold the only live copy. Going
        // from 3 to 7 writes the sliders into row 3, then fills them from row 7. This also stores
        // values set by the zero and full buttons, which do not write the rows themselves.
        for (int i = 0; i < 4; ++i)
            m_afStructureRecoverValues[previous][i] = m_apStructureValueSliders[i]->GetValueF();
        for (int i = 0; i <= 10; ++i)
            if (m_apStructureTypeButtons[i] == source)
                chosen = i;
        for (int i = 0; i < 4; ++i)
        {
            // Old and new button are still both checked here. A slider signal would run
            // structureSliderChanged, which could store half-loaded values under the wrong type:
            // going from 7 to 3 it would write into row 7.
            const QSignalBlocker block(m_apStructureValueSliders[i]);
            m_apStructureValueSliders[i]->SetValueF(m_afStructureRecoverValues[chosen][i]);
        }
        // Unchecks the old button and checks the chosen one. Clicking the active type again had
        // just unchecked it, so this also keeps it selected.
        setStructureType(chosen);
    }
    HandOnStructureData(chosen);
    // While the detection is shown the gallery keeps its pictures.
    const bool showing = m_pStructureShowButton->isChecked();
    if (!showing)
        emit galleryStopRequested();
    // The flags are set before the signal, so a directly connected receiver already finds them.
    // With no current stack the signal still goes out.
    if (m_pCurrentPostProcessing)
    {
        m_pCurrentPostProcessing->m_bChanged = true;
        m_pCurrentPostProcessing->m_bSettingsChanged = true;
    }
    emit updateCurrentPostProcessing();
    if (!showing)
        emit galleryRestartRequested(false);
}

// Runs for the four value sliders and for the smoothing slider. The class values are remembered
// under the active type at once; smoothing is only handed on.
void HDRPostProcessingDockWidget::structureSliderChanged()
{
    const int type = getStructureType();
    for (int i = 0; i < 4; ++i)
        m_afStructureRecoverValues[type][i] = m_apStructureValueSliders[i]->GetValueF();
    HandOnStructureData(type);
    RefreshAfterLookChange();
}

// Sets all four class values to 0 and leaves the smoothing alone.
void HDRPostProcessingDockWidget::structureTypToZeroButtonClicked()
{
    // A hidden fourth slider counts too: 0, 0, 0 and 1 still goes on, whereas four zeros return
    // without a needless refresh.
    bool allZero = true;
    for (HDRSlider* slider : m_apStructureValueSliders)
        allZero = allZero && slider->GetValueF() == 0.0f;
    if (allZero)
        return;
    for (HDRSlider* slider : m_apStructureValueSliders)
    {
        // Blocking the signals gives one hand-on and one refresh after the loop, instead of one
        // for each slider with a mix of old and new values.
        const QSignalBlocker block(slider);
        slider->SetValueF(0.0f);
    }
    HandOnStructureData(getStructureType());
    RefreshAfterLookChange();
}

// Counterpart of the zero button: raises all four class values to 1, which is 100%.
void HDRPostProcessingDockWidget::structureTypToFullButtonClicked()
{
    // One value below 1 is enough to go on: 1, 1, 0.5 and 1 does, four times 1 returns early.
    bool anyBelow = false;
    for (HDRSlider* slider : m_apStructureValueSliders)
        anyBelow = anyBelow || slider->GetValueF() < 1.0f;
    if (!anyBelow)
        return;
    for (HDRSlider* slider : m_apStructureValueSliders)
    {
        const QSignalBlocker block(slider);
        slider->SetValueF(1.0f);
    }
    // Comes after the loop because HandOnStructureData reads the values back from the sliders.
    HandOnStructureData(getStructureType());
    RefreshAfterLookChange();
}
