// The post-processing dock's film type panel: the film types read once from "filmtypes_lumivex.xml" in
// the settings folder beside the program's folder, the chosen type with its intensity and grain, the
// before/after switch, the film-type browser and the film a project brings back. Every change
// republishes the film-type snapshot that the effect stacks read on whatever thread renders.
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "settings/ShownNames.h"

using namespace PostProcessingDockParts;

namespace
{
// Turns the film-type file into a list and a table of records, and turns the panel's widgets into
// one published settings record. ReadFilmTypes gives each accepted film an id, which is both the
// list entry's user data and the index into m_aFilmTypes; the list index differs from it because
// it also counts separators. User changes are published first and refreshed afterwards, so that
// rendering finds the new values. FilmTypeFromProject sets the same widgets from a project and
// publishes once at its end. This folder has to be set before InitializeFilmtypes, which reads the
// file; while it is empty, the application's own folder is used.
QString g_sFilmTypeProgramFolder;

// The attributes of a film type in record order, with the range its kernels take.
struct SFilmAttribute
{
    // Looked up as an attribute name on the "operator" element; low and high are inclusive bounds.
    const char* name;
    float low;
    float high;
};
// A row's position here is the value's position in afValues, so the order is fixed:
// FilmTypeGrainStrength reads index 6, which is "grainstrength". A row inserted before it would
// shift that index. Two rows, "gradation" and "denoisesharp", reach below 0.
constexpr SFilmAttribute kFilmAttributes[HDRPostProcessingDockWidget::kFilmTypeValues] = {
    {"gradation", -1.0f, 1.0f},    {"brightness", 0.0f, 1.0f}, {"contrast", 0.0f, 1.0f},
    {"denoisesharp", -1.0f, 1.0f}, {"saturation", 0.0f, 1.0f}, {"temperature", 0.0f, 1.0f},
    {"grainstrength", 0.0f, 1.0f}, {"grainsize", 0.0f, 1.0f},  {"pal_red", 0.0f, 1.0f},
    {"pal_ora", 0.0f, 1.0f},       {"pal_yel", 0.0f, 1.0f},    {"pal_grn", 0.0f, 1.0f},
    {"pal_cya", 0.0f, 1.0f},       {"pal_blu", 0.0f, 1.0f},    {"pal_pur", 0.0f, 1.0f},
    {"pal_mag", 0.0f, 1.0f},       {"infrared", 0.0f, 1.0f}};

// A float attribute of the film-type file: missing, unparsable, "nan" and "inf" read as 0; the rest is
// kept within the kernel's range.
float FilmValue(const QDomElement& element, const SFilmAttribute& attribute)
{
    // The finite test is needed besides ok, because toFloat accepts "nan" and "inf", and clamp
    // would let a NaN through. For example, "-0.4" stays -0.4 as gradation but becomes 0 as
    // brightness, and "1.7" as contrast becomes 1.
    bool ok = false;
    const float value = element.attribute(QLatin1String(attribute.name)).toFloat(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0f;
    return std::clamp(value, attribute.low, attribute.high);
}

// A stored value as one line of the log: cut to a readable length, control characters shown as "?".
QByteArray LogValue(const QVariant& value)
{
    // The text is cut first, so the loop runs over the short copy. Replacing control characters
    // keeps a stored line break from splitting the log entry.
    QString text = ShownNames::Cut(value.toString());
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return text.toLocal8Bit();
}

// A film slider's position from a project (0..1, as the slider reports it): a value beyond the range
// is clamped to it, anything but a finite number is refused (none: the slider keeps its reset value).
// Either is logged.
std::optional<float> FilmSliderFromProject(const QSettings& settings, const QString& key)
{
    // A missing key returns none without a log line; older or partial settings are no error here,
    // unlike a value that cannot be read.
    if (!settings.contains(key))
        return std::nullopt;
    const QVariant stored = settings.value(key);
    bool ok = false;
    const float value = stored.toFloat(&ok);
    if (!ok || !std::isfinite(value))
    {
        std::printf("Project: %s \"%s\" is no slider position; the slider keeps its reset value\n",
                    key.toLatin1().constData(), LogValue(stored).constData());
        // Flushed so that the line appears at once even where stdout is a fully buffered pipe or
        // file.
        std::fflush(stdout);
        return std::nullopt;
    }
    // A stored 1.4 is logged and returned as 1, while 0.35 passes unchanged and without a log
    // line.
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped != value)
    {
        std::printf("Project: %s %g is outside 0..1; taken as %g\n", key.toLatin1().constData(),
                    static_cast<double>(value), static_cast<double>(clamped));
        std::fflush(stdout);
    }
    return clamped;
}

// The tooltip key arrives untranslated and is translated here. Callers wrap the literal in
// QT_TRANSLATE_NOOP, since the translation tools collect literals and cannot follow a variable
// passed to Tr.
QPushButton* SmallButton(QWidget* parent, const char* icon, const char* tooltipKey)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(17, 20);
    button->setToolTip(ToolTip(Tr(tooltipKey)));
    button->setIcon(QIcon::fromTheme(QLatin1String(icon), QIcon()));
    return button;
}
} // namespace

void HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(const QString& folder)
{
    // Takes effect the next time the path is built; a list that has already been read stays as it
    // is.
    g_sFilmTypeProgramFolder = folder;
}

QString HDRPostProcessingDockWidget::FilmTypeFilePath()
{
    QString folder = g_sFilmTypeProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                        : g_sFilmTypeProgramFolder;
    // Drops the last path component to reach the parent: "/opt/app/bin" becomes "/opt/app". The
    // folder must come without a trailing slash, because "/opt/app/bin/" would lose just that
    // slash and stay in "bin". A folder without any slash is kept whole.
    const int cut = folder.lastIndexOf(QLatin1Char('/'));
    if (cut >= 0)
        folder.truncate(cut);
    return folder + QStringLiteral("/settings/") + QStringLiteral("/filmtypes_lumivex.xml");
}

void HDRPostProcessingDockWidget::ReadFilmTypes()
{
    QDomDocument doc;
    QFile file(FilmTypeFilePath());
    // Without a readable file the list stays empty, and CurrentFilmTypeId then answers 0.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(&file, &message, &line, &column))
    {
        std::cout << "ERROR in filmtypes.xml: " << message.toStdString() << " at line " << line << " column "
                  << column << std::endl;
        // An empty document replaces the failed one, so the loop below finds no elements and a
        // half-parsed file adds nothing to the list.
        doc = QDomDocument();
    }
    std::cout << "filmtypes: ";
    const QDomNodeList entries = doc.elementsByTagName(QStringLiteral("operator"));
    // Counts accepted films, whereas i counts elements in the file. With two films, a separator
    // and a third film, the films get ids 0, 1 and 2 but stand at list indices 0, 1 and 3.
    int id = 0;
    for (int i = 0; i < entries.size(); ++i)
    {
        const QDomElement element = entries.at(i).toElement();
        // A missing attribute hides the entry as well. Hidden entries use up no id, so the films
        // after them move up.
        if (element.attribute(QStringLiteral("visible")) != QLatin1String("1"))
            continue;
        bool ok = false;
        // A missing or non-numeric version counts as 0 and so passes the limit below.
        int version = element.attribute(QStringLiteral("version")).toInt(&ok, 10);
        if (!ok)
            version = 0;
        // Version 300 is still accepted and 301 is not. The id limit keeps the writes to
        // m_aFilmTypes within the array; once it is reached, later separators are skipped too.
        if (version > 300 || id >= kFilmTypes)
            continue;
        const QString name = element.attribute(QStringLiteral("name"));
        // A separator gets neither an id nor user data. FilmTypeFromProject relies on the missing
        // data to refuse it, and the browser on its empty text to pass over it.
        if (name.contains(QLatin1String("Separator")))
            m_pFilmTypeComboBox->insertSeparator(m_pFilmTypeComboBox->count());
        else
        {
            // The file's names are keys: projects and presets keep the id, the list shows the name in
            // the user's language.
            m_pFilmTypeComboBox->addItem(
                QIcon(), QCoreApplication::translate("PPFilmType", name.toUtf8().constData()), id);
            // Values are stored under the id given to the list entry just above, so id may be
            // raised only after this loop.
            for (int v = 0; v < kFilmTypeValues; ++v)
                m_aFilmTypes[id].afValues[v] = FilmValue(element, kFilmAttributes[v]);
            ++id;
        }
        std::cout << name.toStdString() << ", ";
    }
    std::cout << std::endl;
}

void HDRPostProcessingDockWidget::InitializeFilmtypes()
{
    m_pFilmTypeGroupBox = new QGroupBox(Tr("Filmtyp"), this);
    m_pFilmTypeGroupBox->setMaximumWidth(285);
    m_pContentLayout->addWidget(m_pFilmTypeGroupBox);
    auto* layout = new QVBoxLayout(m_pFilmTypeGroupBox);
    layout->setContentsMargins(11, 5, 11, 11);

    m_pFilmTypeResetButton =
        SmallButton(m_pFilmTypeGroupBox, "FilmTypeToDefault",
                    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp ResetButton"));
    m_pFilmTypeResetButton->setEnabled(false);
    m_pFilmTypeResetButton->setCheckable(false);
    connect(m_pFilmTypeResetButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypResetButtonClicked);

    m_pFilmTypeBrowserButton = new QPushButton(m_pFilmTypeGroupBox);
    m_pFilmTypeBrowserButton->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser"), QIcon()));
    m_pFilmTypeBrowserButton->setToolTip(ToolTip(Tr("Tooltip FilmType Browser Button")));
    m_pFilmTypeBrowserButton->setFixedSize(32, 26);
    m_pFilmTypeBrowserButton->setCheckable(false);
    m_pFilmTypeBrowserButton->setFlat(false);
    connect(m_pFilmTypeBrowserButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked);
    m_pFilmTypeBrowserButton->hide();

    m_pFilmTypeComboBox = new GUI::CComboBox(m_pFilmTypeGroupBox);
    m_pFilmTypeComboBox->setToolTip(ToolTip(Tr("Tooltip Filmtyp")));
    // Has to come before the connect below. Adding the first entry moves the current index from -1
    // to 0, and the connected slot would then use sliders that do not exist yet.
    ReadFilmTypes();
    m_pFilmTypeComboBox->setMaxVisibleItems(30);
    m_pFilmTypeComboBox->setFixedHeight(26);
    m_pFilmTypeComboBox->setStyleSheet(QStringLiteral("font: 10px;"));
    connect(m_pFilmTypeComboBox, &QComboBox::currentIndexChanged, this,
            &HDRPostProcessingDockWidget::filmTypIndexChanged);

    // The stored mode decides the start state; the two buttons are set to opposite values from it.
    const bool after = Modes().bFilmTypeAfter;
    m_pFilmTypePreButton =
        SmallButton(m_pFilmTypeGroupBox, "FilmTypPre",
                    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp PreButton"));
    m_pFilmTypePreButton->setCheckable(true);
    m_pFilmTypePreButton->setChecked(!after);
    connect(m_pFilmTypePreButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypPreButtonClicked);
    m_pFilmTypePostButton =
        SmallButton(m_pFilmTypeGroupBox, "FilmTypPost",
                    QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip Filmtyp PostButton"));
    m_pFilmTypePostButton->setCheckable(true);
    m_pFilmTypePostButton->setChecked(after);
    connect(m_pFilmTypePostButton, &QPushButton::clicked, this,
            &HDRPostProcessingDockWidget::filmTypPostButtonClicked);
    // With this button hidden, the user works the switch through the Pre button alone. Its slot
    // still keeps this one at the opposite state.
    m_pFilmTypePostButton->hide();

    auto* row = new QHBoxLayout();
    row->addWidget(m_pFilmTypeBrowserButton);
    row->addWidget(m_pFilmTypeResetButton);
    row->addWidget(m_pFilmTypeComboBox);
    row->addWidget(m_pFilmTypePreButton);
    row->addWidget(m_pFilmTypePostButton);
    layout->addLayout(row);

    m_pFilmTypeIntensitySlider =
        new HDRSlider(m_pFilmTypeGroupBox, Tr("Intensität"), Tr("schwach"), Tr("stark"), QStringLiteral("%"),
                      0, 100, 10, 1, false, QStringLiteral("stop:0 #1f1f1f, stop:1 #dfdfdf"), false);
    m_pFilmTypeIntensitySlider->setToolTip(ToolTip(Tr("tooltip Filmtype Intensity Slider")));
    // Slider positions are fractions, so 1.0 is the 100 % end of the scale: a film type starts at
    // full intensity.
    m_pFilmTypeIntensitySlider->SetCenterValueF(1.0f);
    m_pFilmTypeIntensitySlider->SetToCenterValue();
    layout->addWidget(m_pFilmTypeIntensitySlider);
    connect(m_pFilmTypeIntensitySlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypIntensitySliderChanged);

    m_pFilmTypeGrainSlider = new HDRSlider(
        m_pFilmTypeGroupBox, Tr("Körnung"), Tr("gering"), Tr("hoch"), QStringLiteral("%"), 0, 100, 10, 1,
        false,
        QStringLiteral(
            "stop:0 #6f6f6f, stop:0.1 #8f8f8f, stop:0.2 #5f5f5f, stop:0.3 #9f9f9f, stop:0.4 #5f5f5f, "
            "stop:0.5 #afafaf, stop:0.6 #4f4f4f, stop:0.7 #bfbfbf, stop:0.8 #3f3f3f, "
            "stop:0.9 #cfcfcf, stop:1 #2f2f2f"),
        false);
    m_pFilmTypeGrainSlider->setToolTip(ToolTip(Tr("tooltip Filmtype Graining Slider")));
    // A starting value of 20 %. Choosing a film replaces this centre with the grain strength from
    // the film's own record.
    m_pFilmTypeGrainSlider->SetCenterValueF(0.2f);
    m_pFilmTypeGrainSlider->SetToCenterValue();
    layout->addWidget(m_pFilmTypeGrainSlider);
    connect(m_pFilmTypeGrainSlider, &HDRSlider::valueUpdated, this,
            &HDRPostProcessingDockWidget::filmTypGrainingSliderChanged);

    m_pFilmTypeGroupBox->hide();
    // Publishes the start state, so the snapshot matches the panel before the first user action.
    // It has to follow the creation of the list and both sliders, whose values it reads.
    PublishFilmTypeFromPanel();
}

int HDRPostProcessingDockWidget::CurrentFilmTypeId() const
{
    // Covers a call before the list exists as well as an empty list, whose index is -1.
    if (!m_pFilmTypeComboBox || m_pFilmTypeComboBox->currentIndex() < 0)
        return 0;
    // An entry without user data converts to 0. Together with the range check this makes the
    // result a valid index into m_aFilmTypes in every case, and 0 doubles as "no film type".
    const int id = m_pFilmTypeComboBox->currentData(Qt::UserRole).toInt();
    return id >= 0 && id < kFilmTypes ? id : 0;
}

float HDRPostProcessingDockWidget::FilmTypeGrainStrength(int id) const
{
    // Index 6 is the "grainstrength" row of kFilmAttributes; an id out of range gives no grain.
    return id >= 0 && id < kFilmTypes ? m_aFilmTypes[id].afValues[6] : 0.0f;
}

void HDRPostProcessingDockWidget::PublishFilmTypeFromPanel()
{
    // The snapshot carries a full copy of the film's record next to the slider values, so its
    // reader needs neither the widgets nor m_aFilmTypes. A slider not yet built counts as 0.
    SFilmTypeSettings film;
    film.iType = CurrentFilmTypeId();
    film.fIntensity = m_pFilmTypeIntensitySlider ? m_pFilmTypeIntensitySlider->GetValueF() : 0.0f;
    film.fGraining = m_pFilmTypeGrainSlider ? m_pFilmTypeGrainSlider->GetValueF() : 0.0f;
    std::copy(std::begin(m_aFilmTypes[film.iType].afValues), std::end(m_aFilmTypes[film.iType].afValues),
              film.afRecord);
    PublishFilmTypeSettings(film);
}

void HDRPostProcessingDockWidget::FilmTypeFromProject(const QSettings& settings)
{
    const QString entryKey = QStringLiteral("PostProcessingDock/FilmTyp");
    // The list's index as the dock saved it: 0 is the first entry (no film type), -1 what a dock
    // without film types writes. An index that is no film type of this list (a removed entry, a
    // separator, garbage) gives no film type; its intensity and graining are then not taken either.
    int index = 0;
    // Kept apart from index because 0 has two meanings: a saved choice of the first entry, whose
    // slider values are restored, and the fallback for a refused entry, whose slider values are
    // ignored.
    bool restore = false;
    if (settings.contains(entryKey))
    {
        const QVariant stored = settings.value(entryKey);
        bool ok = false;
        const int entry = stored.toInt(&ok);
        // Entry 0 is accepted without asking the list, so it also holds when no films were loaded.
        // A positive entry needs user data, which rules out separators. A stored -1 falls back
        // silently, while -2 or text is logged.
        if (ok && entry == 0)
            restore = true;
        else if (ok && entry > 0 && entry < m_pFilmTypeComboBox->count() &&
                 m_pFilmTypeComboBox->itemData(entry, Qt::UserRole).isValid())
        {
            index = entry;
            restore = true;
        }
        else if (!ok || entry != -1)
        {
            std::printf("Project: film type %s is not in the list; no film type\n",
                        LogValue(stored).constData());
            std::fflush(stdout);
        }
    }
    {
        // Blocked because the list's slot would reset the sliders and refresh the gallery in the
        // middle of the restore. The tile signal, the reset button and the grain centre are
        // therefore handled by the lines after this block.
        const QSignalBlocker block(m_pFilmTypeComboBox);
        m_pFilmTypeComboBox->setCurrentIndex(index);
    }
    const int id = CurrentFilmTypeId();
    emit tileFilmTypeChanged(id);
    m_pFilmTypeResetButton->setEnabled(id != 0);
    // As a choice of the entry leaves them, unless the project has the user's values.
    m_pFilmTypeGrainSlider->SetCenterValueF(FilmTypeGrainStrength(id));
    m_pFilmTypeGrainSlider->SetToCenterValue();
    if (restore)
    {
        const QString intensityKey = QStringLiteral("PostProcessingDock/FilmTypIntensitySlider");
        // A missing or refused intensity becomes full intensity. A missing grain value instead
        // leaves the slider at the film's own strength, set just above.
        m_pFilmTypeIntensitySlider->SetValueF(FilmSliderFromProject(settings, intensityKey).value_or(1.0f));
        if (const std::optional<float> grain =
                FilmSliderFromProject(settings, QStringLiteral("PostProcessingDock/FilmTypGrainingSlider")))
            m_pFilmTypeGrainSlider->SetValueF(*grain);
    }
    // Comes last, so the snapshot takes the list and both sliders in their restored state.
    PublishFilmTypeFromPanel();
}

void HDRPostProcessingDockWidget::FilmTypeRefresh()
{
    // The gallery is asked to stop before the change is announced and to restart after it. Callers
    // publish the new settings before they come here.
    emit galleryStopRequested();
    ChangeNotice();
    emit galleryRestartRequested(false);
}

// Applies the current entry without refreshing, so that the list's slot and the browser can share
// it. Slider positions set for the previous film are dropped: intensity returns to full and grain
// to the new film's own strength. Publishing comes at the end because it reads those widgets.
void HDRPostProcessingDockWidget::handleFilmTypIndexChanged()
{
    const int id = CurrentFilmTypeId();
    m_pFilmTypeResetButton->setEnabled(id != 0);
    m_pFilmTypeIntensitySlider->SetValueF(1.0f);
    m_pFilmTypeGrainSlider->SetCenterValueF(FilmTypeGrainStrength(id));
    m_pFilmTypeGrainSlider->SetToCenterValue();
    emit tileFilmTypeChanged(id);
    if (m_pCurrentPostProcessing)
        m_pCurrentPostProcessing->SetFilmTyp(id);
    PublishFilmTypeFromPanel();
}

void HDRPostProcessingDockWidget::filmTypIndexChanged()
{
    handleFilmTypIndexChanged();
    FilmTypeRefresh();
}

void HDRPostProcessingDockWidget::filmTypResetButtonClicked()
{
    // The work happens through the list's index signal, which runs filmTypIndexChanged. If entry 0
    // is already current, no signal comes and nothing changes.
    m_pFilmTypeComboBox->setCurrentIndex(0);
}

void HDRPostProcessingDockWidget::filmTypPreButtonClicked()
{
    // setChecked does not emit clicked, the signal both slots are connected to, so the two buttons
    // cannot call each other in a loop.
    m_pFilmTypePostButton->setChecked(!m_pFilmTypePreButton->isChecked());
    SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::filmTypPostButtonClicked()
{
    m_pFilmTypePreButton->setChecked(!m_pFilmTypePostButton->isChecked());
    SetFilmTypPrePost();
}

void HDRPostProcessingDockWidget::SetFilmTypPrePost()
{
    // Read from the Pre button, which both slots have brought up to date by now.
    WriteModes([this](SPostProcessingModes& m) { m.bFilmTypeAfter = !m_pFilmTypePreButton->isChecked(); });
    // Without a film the order makes no difference to the image, so the mode is stored but nothing
    // is refreshed.
    if (CurrentFilmTypeId() >= 1)
        FilmTypeRefresh();
}

void HDRPostProcessingDockWidget::filmTypIntensitySliderChanged()
{
    // Published before the refresh, since rendering takes the intensity from the snapshot and not
    // from the slider.
    PublishFilmTypeFromPanel();
    FilmTypeRefresh();
}

void HDRPostProcessingDockWidget::filmTypGrainingSliderChanged()
{
    PublishFilmTypeFromPanel();
    FilmTypeRefresh();
}

void HDRPostProcessingDockWidget::filmTypeTypBrowserButtonClicked()
{
    SVariantBrowser run;
    run.n = m_pFilmTypeComboBox->count();
    run.s = m_pFilmTypeComboBox->currentIndex();
    run.name = [this](int k) { return m_pFilmTypeComboBox->itemText(k); };
    // Separators have no text, which is how they are left out of the run.
    run.skip = [this](int k) { return m_pFilmTypeComboBox->itemText(k).isEmpty(); };
    const auto select = [this](int k)
    {
        {
            // With the signal blocked, the list's slot does not stop and restart the gallery for
            // each entry tried. The shared handler is called directly instead, after the block has
            // ended.
            const QSignalBlocker block(m_pFilmTypeComboBox);
            m_pFilmTypeComboBox->setCurrentIndex(k);
        }
        handleFilmTypIndexChanged();
    };
    // Selects an entry and announces it at once. The applyChoice callback selects without a
    // notice, which the render callback supplies separately.
    run.applyEntry = [this, select](int k)
    {
        select(k);
        ChangeNotice();
    };
    run.applyChoice = select;
    run.render = [this] { ChangeNotice(); };
    run.timeTrace = true;
    RunVariantBrowser(run);
}
