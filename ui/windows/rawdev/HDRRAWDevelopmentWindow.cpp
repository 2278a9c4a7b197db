/*
 * Runs the dialog of the RAW development options and turns its controls into one SRawDevSettings
 * record. The constructor builds the columns, connects the slots and applies the defaults; once
 * m_bBuilt is set, Publish copies the controls into the document settings on their change signals.
 * Other threads must not read the widgets and get the record through PublishedSettings instead.
 * The de-ghosting values also travel the other way, from the document settings back into the
 * controls. While the window is shown it puts its own text into the info dock, and done() puts the
 * old text back.
 */
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/CAppPaths.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "settings/CAppOptions.h"
#include "settings/CDocumentSettings.h"
#include "theme/HDRTheme.h"
#include "kit/HDRSlider.h"
#include "MP_calc.h"
#include "views/MP_painters.h"

// Points to the window while it exists: the constructor sets it after the first defaultClicked,
// and the destructor clears it if it still names that window. It is therefore null while the
// controls are being built.
HDRRAWDevelopmentWindow* g_pRAWDevelopment = nullptr;

namespace
{
const char* const kTooltipHead = "<H3><p>";
const char* const kTooltipTail = "</p></H3><p></p>";

// The ends of the colour-temperature bar. The spin box's range and the two labels beside it repeat
// 1000 and 16500 as plain numbers in BuildLeftColumn, so a change here has to be made there as
// well.
constexpr float kKelvinLow = 1000.0f;
constexpr float kKelvinHigh = 16500.0f;
// The size the strip is painted at, in pixels; the label scales its contents and stretches the
// strip to its own greater width.
constexpr int kStripWidth = 100;
constexpr int kStripHeight = 30;

// The number in the theme's text colour, for a preset with a temperature. This sheet and the next
// contain #STYLE_ placeholders, which Qt cannot parse, so they have to pass through ThemeSheet
// before they are applied.
const char* const kSheetPreset =
    "QSpinBox { color: #STYLE_TEXTCOLOR; } QSpinBox::up-button { width: 0px; height: 0px; } "
    "QSpinBox::down-button { width: 0px; height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";
// Makes the number invisible. A spin box always holds some number, and with the automatic preset
// that number is not one the user chose.
const char* const kSheetAutomatic =
    "QSpinBox { color: transparent; } QSpinBox::up-button { width: 0px; height: 0px; } "
    "QSpinBox::down-button { width: 0px; height: 0px; } QToolTip { background: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); }";
// The number in black while it is edited or has just changed. It has no placeholders, so
// whiteBalanceSpinboxChanged applies it without ThemeSheet.
const char* const kSheetEditing =
    "QSpinBox { color: black; } QSpinBox::up-button { width: 0px; height: 0px; } "
    "QSpinBox::down-button { width: 0px; height: 0px; }";

// Whether the window has written its controls into the document settings (worker threads read the
// record there at any time).
QMutex g_publishedMutex;
// Guarded by g_publishedMutex. Publish sets it and the destructor clears it; while it is false,
// PublishedSettings hands out nothing.
bool g_bPublished = false;

QString ThemeSheet(const char* sheet)
{
    const QString text = QString::fromLatin1(sheet);
    return Theme::ResolveCurrent(text);
}

// Qt widgets may be used only on the GUI thread, so SettingsFromControls and the index getters
// call this first. Q_ASSERT disappears when QT_NO_DEBUG is defined, so a call from the wrong
// thread is then not stopped. Without an application object the check passes.
void AssertGuiThread()
{
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    m_fWhiteBalanceTemperature = -1.0f;

    setWindowIcon(QIcon::fromTheme(QStringLiteral("rawdevelopment"), QIcon()));
    setWindowTitle(tr("RAW-Entwicklung lumivex"));
    // Ties the window to the size hint of its layout: the user cannot resize it, and groups that
    // are hidden take up no room.
    m_pMainLayout->setSizeConstraint(QLayout::SetFixedSize);

    QVBoxLayout* content = new QVBoxLayout();
    m_pMainLayout->addLayout(content);

    BuildImageTypes(content);

    QHBoxLayout* columns = new QHBoxLayout();
    content->addLayout(columns);
    QVBoxLayout* left = new QVBoxLayout();
    QVBoxLayout* right = new QVBoxLayout();
    columns->addLayout(left);
    columns->addLayout(right);
    BuildLeftColumn(left);
    BuildRightColumn(right);

    BuildButtonRow(content);
    columns->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    connect(m_pWhiteBalanceListWidget, &QListWidget::currentRowChanged, this,
            qOverload<int>(&HDRRAWDevelopmentWindow::whiteBalanceSelected));
    connect(m_pWhiteBalanceSpinBox, &QAbstractSpinBox::editingFinished, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated);
    // A connection by text compares the signatures as written, so both sides must say f32 and not
    // the type behind it. The argument in the text is also what picks the float overload of
    // whiteBalanceSelected.
    connect(m_pWhiteBalanceColorLabel, SIGNAL(valueSelected(f32)), this, SLOT(whiteBalanceSelected(f32)));
    connect(m_pWhiteBalanceSpinBox, &HDRWhiteBalanceSpinBox::gotFocus, this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);
    connect(m_pWhiteBalanceSpinBox, qOverload<int>(&QSpinBox::valueChanged), this,
            &HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged);

    // Runs while m_bBuilt is still false, so the many change signals it sets off reach Publish
    // without writing anything into the document settings.
    defaultClicked();
    adjustSize();
    g_pRAWDevelopment = this;
    m_pContinueButton->setFocus(Qt::OtherFocusReason);
    CreateInfoArea();

    // Must come before ConnectPublishing, which ends with a Publish; with the flag still false
    // that first record would not be written.
    m_bBuilt = true;
    ConnectPublishing();
    // The merge dock writes the de-ghosting values as well: the controls show the record.
    connect(DocumentSettings(), &CDocumentSettings::changed, this,
            [this](int parts)
            {
                // parts is a bit mask, and changes to other parts of the settings are ignored.
                // Should the window's own Publish come back through this signal, the chain ends
                // here, because the controls are then set with their signals blocked.
                if (parts & CDocumentSettings::eRawDev)
                    SetDeGhostValuesFromHDROperator();
            });
    FromSettings();
}

HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow()
{
    // The base's destructor hides the window, and the focus leaving the spin box would still call
    // this class's slots: cut the children's connections to it first.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    {
        // From here on PublishedSettings answers false again, until a new window has published its
        // controls.
        QMutexLocker lock(&g_publishedMutex);
        g_bPublished = false;
    }
    // Another window may have taken the pointer over in the meantime; its entry must stay.
    if (g_pRAWDevelopment == this)
        g_pRAWDevelopment = nullptr;
}

// Expects the untranslated key, since the lookup happens here. A text that was already translated
// would be looked up a second time and not be found. Keys kept in tables are marked with
// QT_TR_NOOP, which leaves them untranslated but visible to the translation tool.
QString HDRRAWDevelopmentWindow::Tip(const char* key) const
{
    return QLatin1String(kTooltipHead) + tr(key) + QLatin1String(kTooltipTail);
}

// Maps 0 to 8 to the nine members and gives null for other indices. The loops in this class stay
// inside that range and use the result without a check, so BuildImageTypes must have run before
// them.
QPushButton* HDRRAWDevelopmentWindow::TypeButton(int i) const
{
    QPushButton* const buttons[9] = {Typ1Button, Typ2Button, Typ3Button, Typ4Button, Typ5Button,
                                     Typ6Button, Typ7Button, Typ8Button, Typ9Button};
    return i >= 0 && i < 9 ? buttons[i] : nullptr;
}

void HDRRAWDevelopmentWindow::BuildImageTypes(QVBoxLayout* content)
{
    QHBoxLayout* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft);
    content->addLayout(row);

    m_pImageTypeGroupBox = new QGroupBox(tr("ImageType"), this);
    m_pImageTypeGroupBox->setFixedWidth(656);
    m_pImageTypeGroupBox->setToolTip(Tip("Tooltip Groupbox ImageType"));
    QHBoxLayout* layout = new QHBoxLayout(m_pImageTypeGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    struct
    {
        // The address of the member, so that the loop below can store each new button in its own
        // member.
        QPushButton** button;
        const char* icon;
        const char* tip;
    } const types[9] = {
        {&Typ1Button, "ImageType_01_Landschaft", QT_TR_NOOP("Tooltip ImageType Landschaft")},
        {&Typ2Button, "ImageType_02_Architektur", QT_TR_NOOP("Tooltip ImageType Architektur")},
        {&Typ3Button, "ImageType_03_Nachtaufnahme", QT_TR_NOOP("Tooltip ImageType Nachtaufnahme")},
        {&Typ4Button, "ImageType_04_Portrait", QT_TR_NOOP("Tooltip ImageType Portrait")},
        {&Typ5Button, "ImageType_05_Gewoelbe", QT_TR_NOOP("Tooltip ImageType alteGewölbe")},
        {&Typ6Button, "ImageType_06_Innenraum", QT_TR_NOOP("Tooltip ImageType Innenaufnahmen")},
        {&Typ7Button, "ImageType_07_Botanik", QT_TR_NOOP("Tooltip ImageType Botanik")},
        {&Typ8Button, "ImageType_08_Gewaesser", QT_TR_NOOP("Tooltip ImageType Gewaesser")},
        {&Typ9Button, "ImageType_09_Makroaufnahme", QT_TR_NOOP("Tooltip ImageType Makroaufnahme")},
    };
    for (const auto& t : types)
    {
        QPushButton* b = new QPushButton(this);
        *t.button = b;
        b->setIcon(QIcon::fromTheme(QLatin1String(t.icon), QIcon()));
        b->setCheckable(true);
        b->setFixedSize(70, 34);
        b->setToolTip(Tip(t.tip));
        layout->addWidget(b);
        // Connected to clicked rather than toggled: the slot unchecks the other buttons with
        // setChecked, which emits toggled but not clicked, so it does not set itself off again.
        connect(b, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::imageTypeClicked);
    }
    row->addWidget(m_pImageTypeGroupBox, 0, Qt::AlignLeft | Qt::AlignBottom);
    // The layout has made the buttons children of the box, so they disappear with it. They still
    // exist, and getImageTypeIndex still reads them.
    m_pImageTypeGroupBox->hide();
}

void HDRRAWDevelopmentWindow::BuildLeftColumn(QVBoxLayout* column)
{
    // Scaling (hidden: its values are still stored and read).
    m_pScaleGroupBox = new QGroupBox(tr("Skalierung"), this);
    m_pScaleGroupBox->setFixedWidth(320);
    m_pScaleGroupBox->setToolTip(Tip("RAW Skalierung Groupbox"));
    QHBoxLayout* scale = new QHBoxLayout(m_pScaleGroupBox);
    m_pScaleSpinBox = new QDoubleSpinBox(this);
    m_pScaleSpinBox->setRange(10.0, 400.0);
    m_pScaleSpinBox->setSingleStep(10.0);
    m_pScaleSpinBox->setDecimals(0);
    m_pScaleSpinBox->setPrefix(QStringLiteral(" "));
    m_pScaleSpinBox->setSuffix(QStringLiteral(" %"));
    m_pScaleSpinBox->setAccelerated(true);
    m_pScaleSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScaleSpinBox->setFixedSize(80, 24);
    m_pScaleSpinBox->setToolTip(Tip("RAW Skalierung Spinbox"));
    scale->addWidget(m_pScaleSpinBox, 0, Qt::AlignLeft);
    m_pScaleComboBox = new GUI::CComboBox(this);
    m_pScaleComboBox->setFixedSize(195, 24);
    // The position in this list is what the record stores as iScaleFilter, and defaultClicked
    // picks 4, the O-Spline. An entry inserted in the middle would change the meaning of both.
    for (const char* m :
         {QT_TR_NOOP("1st order BSpline"), QT_TR_NOOP("bilinear"), QT_TR_NOOP("cubic bspline"),
          QT_TR_NOOP("cubic"), QT_TR_NOOP("O-Spline"), QT_TR_NOOP("sinc filter")})
        m_pScaleComboBox->addItem(QIcon(), tr(m));
    m_pScaleComboBox->setMaxVisibleItems(6);
    m_pScaleComboBox->setToolTip(Tip("RAW Skalierung Methode"));
    scale->addWidget(m_pScaleComboBox, 0, Qt::AlignRight);
    column->addWidget(m_pScaleGroupBox);
    m_pScaleGroupBox->hide();

    // Colour space.
    m_pColorspaceGroupBox = new QGroupBox(tr("Farbraum"), this);
    // Switching a checkable group off only disables the controls in it; they keep their values.
    // That is why the record carries both the group's own flag and the values inside the group.
    m_pColorspaceGroupBox->setCheckable(true);
    m_pColorspaceGroupBox->setFixedWidth(320);
    m_pColorspaceGroupBox->setToolTip(Tip("RAW Farbraum Groupbox"));
    QVBoxLayout* colour = new QVBoxLayout(m_pColorspaceGroupBox);
    colour->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pColorspaceComboBox = new GUI::CComboBox(this);
    m_pColorspaceComboBox->setFixedWidth(300);
    m_pColorspaceComboBox->setToolTip(Tip("RAW Farbraum"));
    // The record stores the position as iColorspaceIndex, and defaultClicked picks 1, Adobe RGB,
    // so the order of the entries matters.
    for (const char* c : {QT_TR_NOOP("Colorspace sRGB"), QT_TR_NOOP("Colorspace Adobe RGB"),
                          QT_TR_NOOP("Colorspace ProPhoto RGB"), QT_TR_NOOP("Colorspace Apple RGB"),
                          QT_TR_NOOP("Colorspace Best RGB"), QT_TR_NOOP("Colorspace Wide Gamut RGB"),
                          QT_TR_NOOP("Colorspace Colormatch RGB"), QT_TR_NOOP("Colorspace NTSC RGB"),
                          QT_TR_NOOP("Colorspace PAL/SECAM RGB"), QT_TR_NOOP("Colorspace Beta RGB"),
                          QT_TR_NOOP("Colorspace Bruce RGB"), QT_TR_NOOP("Colorspace CIE RGB"),
                          QT_TR_NOOP("Colorspace Don RGB 4"), QT_TR_NOOP("Colorspace ECI RGB"),
                          QT_TR_NOOP("Colorspace Ekta Space PS5"), QT_TR_NOOP("Colorspace SMPTE-C RGB")})
        m_pColorspaceComboBox->addItem(QIcon(), tr(c));
    m_pColorspaceComboBox->setMaxVisibleItems(24);
    colour->addWidget(m_pColorspaceComboBox);
    column->addWidget(m_pColorspaceGroupBox);

    // White balance: presets, the Kelvin box and the colour-temperature bar.
    m_pWhiteBalanceGroupBox = new QGroupBox(tr("Weißabgleich"), this);
    m_pWhiteBalanceGroupBox->setCheckable(true);
    m_pWhiteBalanceGroupBox->setFixedWidth(320);
    m_pWhiteBalanceGroupBox->setToolTip(Tip("RAW WhiteBalance Groupbox"));
    QVBoxLayout* wb = new QVBoxLayout(m_pWhiteBalanceGroupBox);
    wb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_pWhiteBalanceListWidget = new QListWidget(this);
    m_pWhiteBalanceListWidget->setFixedHeight(250);
    m_pWhiteBalanceListWidget->setToolTip(Tip("RAW WhiteBalance Listbox"));
    // The order matters too: whiteBalanceSelected treats row 0 as the automatic one and gives it
    // the sheet that hides the number. Its -1 marks that no temperature belongs to it; the other
    // rows hold Kelvin values.
    struct
    {
        const char* text;
        int kelvin;
    } const presets[14] = {
        {QT_TR_NOOP("automatisch"), -1},
        {QT_TR_NOOP("Kerzenschein"), 1500},
        {QT_TR_NOOP("Glühbirne 60 Watt"), 2680},
        {QT_TR_NOOP("Glühbirne 100 Watt"), 2800},
        {QT_TR_NOOP("Glühbirne 200 Watt"), 3000},
        {QT_TR_NOOP("Halogenlampe"), 3200},
        {QT_TR_NOOP("Leuchtstofflampe"), 4000},
        {QT_TR_NOOP("Morgen-/Abendsonne"), 5000},
        {QT_TR_NOOP("Vor-/Nachmittagssonne"), 5500},
        {QT_TR_NOOP("Mittagssonne"), 5700},
        {QT_TR_NOOP("bedeckter Himmel"), 7000},
        {QT_TR_NOOP("Nebel"), 8000},
        {QT_TR_NOOP("Blauer Himmel (Schatten)"), 9000},
        {QT_TR_NOOP("nördliches Himmelslicht"), 15000},
    };
    for (const auto& p : presets)
        m_pWhiteBalanceListWidget->addItem(createListWidgetItem(tr(p.text), p.kelvin));
    // The row the spin box and the bar select: no visible preset is highlighted then.
    m_pWhiteBalanceListWidget->addItem(createListWidgetItem(QStringLiteral("###invisible###"), 0));
    const int rows = m_pWhiteBalanceListWidget->count();
    // With 14 presets this is row 14. The user cannot click it, and whiteBalanceSelected ignores
    // it, so selecting it from code leaves the temperature alone.
    m_pWhiteBalanceListWidget->item(rows - 1)->setHidden(true);
    // Starts at 1 because the automatic row has no temperature to show and keeps the plain
    // background.
    for (int r = 1; r < rows; ++r)
    {
        QListWidgetItem* item = m_pWhiteBalanceListWidget->item(r);
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        // The colour parts are taken as 0 to 1 and scaled to 0 to 255. The alpha of 64 lays the
        // colour on at about a quarter of its strength, so the row's text stays readable.
        MP_UI_GetRGBFromTemperatur(&red, &green, &blue, item->data(Qt::UserRole).toFloat());
        item->setBackground(QColor(static_cast<int>(red * 255.0f), static_cast<int>(green * 255.0f),
                                   static_cast<int>(blue * 255.0f), 64));
    }
    wb->addWidget(m_pWhiteBalanceListWidget);

    QWidget* pickers = new QWidget(this);
    pickers->setStyleSheet(QStringLiteral("background-color: transparent;"));
    pickers->setFixedHeight(75);
    QGridLayout* grid = new QGridLayout(pickers);
    // The row's room goes to its texts (the caption is the longest in French): no side margins.
    grid->setContentsMargins(0, grid->contentsMargins().top(), 0, grid->contentsMargins().bottom());
    grid->setHorizontalSpacing(4);
    m_pWhiteBalanceMinLabel = new QLabel(QStringLiteral("%1K").arg(1000), this);
    m_pWhiteBalanceMinLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceMinLabel, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pWhiteBalanceTitleLabel = new QLabel(tr("Farbtemperatur"), this);
    m_pWhiteBalanceTitleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A long translated caption widens the label beyond 100 pixels instead of being cut off.
    m_pWhiteBalanceTitleLabel->setMinimumWidth(std::max(100, m_pWhiteBalanceTitleLabel->sizeHint().width()));
    grid->addWidget(m_pWhiteBalanceTitleLabel, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_pWhiteBalanceSpinBox = new HDRWhiteBalanceSpinBox(this);
    m_pWhiteBalanceSpinBox->setFixedWidth(45);
    m_pWhiteBalanceSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pWhiteBalanceSpinBox->setRange(1000, 16500);
    m_pWhiteBalanceSpinBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_pWhiteBalanceSpinBox->setToolTip(Tip("RAW WhiteBalance Temperatur Slider"));
    grid->addWidget(m_pWhiteBalanceSpinBox, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    m_pWhiteBalanceMaxLabel = new QLabel(QStringLiteral("%1K").arg(16500), this);
    m_pWhiteBalanceMaxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_pWhiteBalanceMaxLabel, 0, 3, Qt::AlignRight | Qt::AlignBottom);
    m_pWhiteBalanceColorLabel = new HDRWhiteBalanceLabel(this);
    m_pWhiteBalanceColorLabel->setScaledContents(true);
    // The group's width was fixed at 320 above, which makes the bar 270 wide. Moved ahead of that
    // setFixedWidth, this line would work with a different width.
    m_pWhiteBalanceColorLabel->setFixedSize(m_pWhiteBalanceGroupBox->width() - 50, 30);
    m_pWhiteBalanceColorLabel->setStyleSheet(
        QStringLiteral("QLabel { border-style: solid; border-width: 2px; border-color: black; }"));
    grid->addWidget(m_pWhiteBalanceColorLabel, 1, 0, 1, 4, Qt::AlignHCenter | Qt::AlignTop);
    wb->addWidget(pickers);
    column->addWidget(m_pWhiteBalanceGroupBox);

    column->addSpacing(6);

    // Orientation.
    m_pOrientationGroupBox = new QGroupBox(tr("Exif Orientierung in RAW-Dateien"), this);
    m_pOrientationGroupBox->setFixedWidth(320);
    m_pOrientationGroupBox->setToolTip(Tip("RAW Exif Orientation Groupbox"));
    QVBoxLayout* orientation = new QVBoxLayout(m_pOrientationGroupBox);
    orientation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pOrientationCheckBox = new QCheckBox(tr("automatische Drehung"), this);
    m_pOrientationCheckBox->setToolTip(Tip("RAW Exif Orientation Automatic Rotate"));
    orientation->addWidget(m_pOrientationCheckBox);
    column->addWidget(m_pOrientationGroupBox);
}

namespace
{
// Makes a group that can be switched on and off, and hands back its column layout through the last
// parameter. The group owns that layout. BuildRightColumn passes the same variable for each group,
// so a group's widgets must be added before the next call replaces the pointer.
QGroupBox* CheckableGroup(QWidget* owner, const QString& title, const QString& tip, Qt::Alignment a,
                          QVBoxLayout** layout)
{
    QGroupBox* g = new QGroupBox(title, owner);
    g->setCheckable(true);
    g->setFixedWidth(320);
    g->setToolTip(tip);
    *layout = new QVBoxLayout(g);
    (*layout)->setAlignment(a);
    return g;
}
} // namespace

void HDRRAWDevelopmentWindow::BuildRightColumn(QVBoxLayout* column)
{
    auto check = [this](const char* caption, const char* tip)
    {
        QCheckBox* c = new QCheckBox(tr(caption), this);
        c->setToolTip(Tip(tip));
        return c;
    };
    // The buttons are checkable but know nothing of each other; it is the slot that keeps only one
    // of them checked. It hangs on clicked, so its own setChecked calls do not start it again.
    auto quality = [this](const char* caption, const char* tip, void (HDRRAWDevelopmentWindow::*slot)())
    {
        QPushButton* b = new QPushButton(tr(caption), this);
        b->setCheckable(true);
        b->setFixedHeight(22);
        b->setToolTip(Tip(tip));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // Name, end captions and tooltip are given as translation keys, while the unit is shown
    // exactly as passed.
    auto slider = [this](const char* name, const char* left, const char* right, const char* unit, int lo,
                         int hi, const char* tip)
    {
        HDRSlider* s = new HDRSlider(this, tr(name), tr(left), tr(right), QLatin1String(unit), lo, hi, 5, 1,
                                     false, QString(), false);
        s->setToolTip(Tip(tip));
        return s;
    };

    // Noise reduction.
    QVBoxLayout* layout = nullptr;
    m_pDenoiseGroupBox = CheckableGroup(this, tr("Entrauschen"), Tip("RAW DeNoise Groupbox"),
                                        Qt::AlignHCenter | Qt::AlignTop, &layout);
    QHBoxLayout* dq = new QHBoxLayout();
    layout->addLayout(dq);
    m_pDenoiseQualityButton1 =
        quality(QT_TR_NOOP("Qualität normal"), QT_TR_NOOP("Tooltip DeNoise Quality normal"),
                &HDRRAWDevelopmentWindow::denoiseQualityClicked);
    m_pDenoiseQualityButton2 =
        quality(QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Tooltip DeNoise Quality hoch"),
                &HDRRAWDevelopmentWindow::denoiseQualityClicked);
    m_pDenoiseQualityButton3 =
        quality(QT_TR_NOOP("Qualität ultra"), QT_TR_NOOP("Tooltip DeNoise Quality ultra"),
                &HDRRAWDevelopmentWindow::denoiseQualityClicked);
    dq->addWidget(m_pDenoiseQualityButton1);
    dq->addWidget(m_pDenoiseQualityButton2);
    dq->addWidget(m_pDenoiseQualityButton3);
    // Holds only until the constructor runs defaultClicked, which selects the second button. The
    // lasting default has to be changed there.
    m_pDenoiseQualityButton1->setChecked(true);
    m_pDenoiseSlider = slider(QT_TR_NOOP("Schärfe"), QT_TR_NOOP("scharf"), QT_TR_NOOP("weich"), "%", 1, 100,
                              QT_TR_NOOP("RAW DeNoise Slider Schärfe"));
    // The centre value is also the default, since defaultClicked resets the slider with
    // SetToCenterValue.
    m_pDenoiseSlider->SetCenterValueInt(25);
    layout->addWidget(m_pDenoiseSlider);
    m_pDenoiseDarkCheckBox =
        check(QT_TR_NOOP("dunkle Bilder stärker entrauschen"), QT_TR_NOOP("RAW DeNoise dunklere Bilder"));
    layout->addWidget(m_pDenoiseDarkCheckBox);
    m_pDenoiseHotPixelCheckBox =
        check(QT_TR_NOOP("Hotpixel korrigieren"), QT_TR_NOOP("RAW DeNoise HotPixel"));
    layout->addWidget(m_pDenoiseHotPixelCheckBox);
    column->addWidget(m_pDenoiseGroupBox);

    // Exposure optimisation.
    m_pOptimizeGroupBox = CheckableGroup(this, tr("Optimierung der Belichtung"), Tip("RAW Optimize Groupbox"),
                                         Qt::AlignLeft | Qt::AlignTop, &layout);
    m_pOptimizeExposureCheckBox =
        check(QT_TR_NOOP("Belichtung optimieren"), QT_TR_NOOP("RAW Optimize Belichtung optimieren"));
    m_pOptimizeDarkGreyCheckBox =
        check(QT_TR_NOOP("dunkle Bereiche farblich optimieren"), QT_TR_NOOP("RAW Optimize Darkgrey"));
    m_pOptimizeLightsCheckBox =
        check(QT_TR_NOOP("Details in Lichtern extrahieren"), QT_TR_NOOP("RAW Optimize Lights"));
    m_pOptimizeUseSensorDataCheckBox =
        check(QT_TR_NOOP("original Sensordaten verwenden (RAW)"), QT_TR_NOOP("RAW Optimize SensorData"));
    for (QCheckBox* c : {m_pOptimizeExposureCheckBox, m_pOptimizeDarkGreyCheckBox, m_pOptimizeLightsCheckBox,
                         m_pOptimizeUseSensorDataCheckBox})
        layout->addWidget(c);
    // Hidden, though defaultClicked still checks it. SettingsFromControls does not read it, so its
    // state never enters the record.
    m_pOptimizeUseSensorDataCheckBox->hide();
    column->addWidget(m_pOptimizeGroupBox);

    // Alignment.
    m_pAlignmentGroupBox = CheckableGroup(this, tr("Ausrichtung"), Tip("RAW Alignment Groupbox"),
                                          Qt::AlignLeft | Qt::AlignTop, &layout);
    // Four captions do not fit one row of the group's fixed width: two rows of two.
    QGridLayout* aq = new QGridLayout();
    layout->addLayout(aq);
    m_pAlignmentQualityButton1 =
        quality(QT_TR_NOOP("Qualität schnell"), QT_TR_NOOP("Tooltip Align Quality low"),
                &HDRRAWDevelopmentWindow::alignQualityClicked);
    m_pAlignmentQualityButton2 =
        quality(QT_TR_NOOP("Qualität normal"), QT_TR_NOOP("Tooltip Align Quality normal"),
                &HDRRAWDevelopmentWindow::alignQualityClicked);
    m_pAlignmentQualityButton3 =
        quality(QT_TR_NOOP("Qualität hoch"), QT_TR_NOOP("Tooltip Align Quality high"),
                &HDRRAWDevelopmentWindow::alignQualityClicked);
    m_pAlignmentQualityButton4 =
        quality(QT_TR_NOOP("Qualität ultra"), QT_TR_NOOP("Tooltip Align Quality Ultra"),
                &HDRRAWDevelopmentWindow::alignQualityClicked);
    int cell = 0;
    for (QPushButton* b : {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2, m_pAlignmentQualityButton3,
                           m_pAlignmentQualityButton4})
    {
        // Fills the grid row by row: cells 0 and 1 go to row 0, cells 2 and 3 to row 1, each in
        // columns 0 and 1.
        aq->addWidget(b, cell / 2, cell % 2);
        ++cell;
    }
    m_pAlignmentQualityButton2->setChecked(true);
    m_pAlignmentAutoCropCheckBox = check(QT_TR_NOOP("automatischer Beschnitt ausgerichteter Bilder"),
                                         QT_TR_NOOP("RAW automatischer Beschnitt"));
    layout->addWidget(m_pAlignmentAutoCropCheckBox);
    QHBoxLayout* interp = new QHBoxLayout();
    layout->addLayout(interp);
    QLabel* interpLabel = new QLabel(tr("Interpolation:"));
    interpLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    interp->addWidget(interpLabel);
    m_pAlignmentReduceArtifactsComboBox = new GUI::CComboBox(this);
    m_pAlignmentReduceArtifactsComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_pAlignmentReduceArtifactsComboBox->setToolTip(Tip("RAW tooltip Ausrichtungsartefakte reduzieren"));
    // The position is stored as iAlignmentInterpolation; defaultClicked picks 6, the last entry.
    for (const char* i :
         {QT_TR_NOOP("Interpolation keine"), QT_TR_NOOP("Interpolation linear"),
          QT_TR_NOOP("Interpolation quadratisch"), QT_TR_NOOP("Interpolation kubisch"),
          QT_TR_NOOP("Interpolation S-Kurve"), QT_TR_NOOP("Interpolation S-Kurve quadratisch"),
          QT_TR_NOOP("Interpolation S-Kurve kubisch")})
        m_pAlignmentReduceArtifactsComboBox->addItem(QIcon(), tr(i));
    interp->addWidget(m_pAlignmentReduceArtifactsComboBox);
    // Copies the layout pointer as it is now, that of the alignment group. It has to be defined
    // after that group is made, and the later change of the variable to the de-ghosting group does
    // not affect it.
    auto spacer = [this, layout]()
    {
        QWidget* w = new QWidget(this);
        w->setFixedSize(5, 5);
        w->setStyleSheet(QStringLiteral(".QWidget { background-color: transparent; }"));
        layout->addWidget(w);
    };
    spacer();
    m_pAlignmentDisplacementCheckBox =
        check(QT_TR_NOOP("Verschiebung korrigieren"), QT_TR_NOOP("RAW Align Verschiebung"));
    m_pAlignmentRotateCheckBox =
        check(QT_TR_NOOP("Kamerarotation korrigieren"), QT_TR_NOOP("RAW Align Rotate"));
    m_pAlignmentZoomCheckBox = check(QT_TR_NOOP("Kamerazoom korrigieren"), QT_TR_NOOP("RAW Align Rotate"));
    m_pAlignmentDetailCheckBox = check(QT_TR_NOOP("Bewegung/ Scherung/ Drehung korrigieren"),
                                       QT_TR_NOOP("RAW Align Ghosting/Details"));
    m_pAlignmentMicroDetailsCheckBox =
        check(QT_TR_NOOP("Mikrodetails korrigieren"), QT_TR_NOOP("RAW Align Mikrodetails"));
    for (QCheckBox* c :
         {m_pAlignmentDisplacementCheckBox, m_pAlignmentRotateCheckBox, m_pAlignmentZoomCheckBox,
          m_pAlignmentDetailCheckBox, m_pAlignmentMicroDetailsCheckBox})
    {
        layout->addWidget(c);
        // Uses toggled so that setChecked from code, as in defaultClicked, updates the dependent
        // box too. The slot needs m_pAlignmentAlignGeneticCheckBox, which is created further down,
        // so none of these boxes may be toggled before that.
        connect(c, &QCheckBox::toggled, this, &HDRRAWDevelopmentWindow::alignmentAlgorithmSelected);
    }
    m_pAlignmentAccuracySlider = slider(QT_TR_NOOP("Genauigkeit"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"),
                                        "%", 1, 100, QT_TR_NOOP("RAW Align Genauigkeit Slider"));
    m_pAlignmentAccuracySlider->SetCenterValueF(0.5f);
    layout->addWidget(m_pAlignmentAccuracySlider);
    m_pAlignmentSearchRadiusSlider =
        slider(QT_TR_NOOP("Suchradius"), QT_TR_NOOP("gering"), QT_TR_NOOP("hoch"), "px", 0, 100,
               QT_TR_NOOP("RAW Align Suchradius Slider"));
    m_pAlignmentSearchRadiusSlider->SetCenterValueF(0.5f);
    layout->addWidget(m_pAlignmentSearchRadiusSlider);
    spacer();
    m_pAlignmentAlignGeneticCheckBox =
        check(QT_TR_NOOP("genetischen Algorithmus verwenden"), QT_TR_NOOP("RAW genetischer Algorithmus"));
    layout->addWidget(m_pAlignmentAlignGeneticCheckBox);
    // These four stay hidden but keep their values, and SettingsFromControls copies them into the
    // record like the visible ones. The detail box also still counts in
    // alignmentAlgorithmSelected.
    m_pAlignmentDetailCheckBox->hide();
    m_pAlignmentAccuracySlider->hide();
    m_pAlignmentSearchRadiusSlider->hide();
    m_pAlignmentAlignGeneticCheckBox->hide();
    column->addWidget(m_pAlignmentGroupBox);

    // De-ghosting.
    m_pDeGhostGroupBox = CheckableGroup(this, tr("Geisterbildkorrektur"), Tip("RAW DeGhost Groupbox"),
                                        Qt::AlignHCenter | Qt::AlignTop, &layout);
    // The scene box depends on both the group and the local check box, so clicks on either of them
    // lead to the same slot.
    connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    QHBoxLayout* local = new QHBoxLayout();
    layout->addLayout(local);
    m_pDeGhostLocalCheckBox = check(QT_TR_NOOP("use local MTB"), QT_TR_NOOP("tooltip use local MTB"));
    connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this,
            &HDRRAWDevelopmentWindow::deGhostLocalClicked);
    local->addWidget(m_pDeGhostLocalCheckBox);
    m_pDeGhostLocalComboBox = new GUI::CComboBox(this);
    // As wide as its longest scene in the language shown.
    m_pDeGhostLocalComboBox->setFixedHeight(24);
    m_pDeGhostLocalComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_pDeGhostLocalComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pDeGhostLocalComboBox->setToolTip(Tip("LocalMTB Method"));
    for (const char* k : {QT_TR_NOOP("Landschaft/Himmel"), QT_TR_NOOP("Straßen/Gebäude"),
                          QT_TR_NOOP("Menschen/Tiere"), QT_TR_NOOP("Sportwagen/Feuer")})
        m_pDeGhostLocalComboBox->addItem(QIcon(), tr(k));
    m_pDeGhostLocalComboBox->setMaxVisibleItems(4);
    // The same scene that defaultClicked selects; the two should be changed together.
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    local->addWidget(m_pDeGhostLocalComboBox, 0, Qt::AlignRight);
    m_pDeGhostBlendSlider = slider(QT_TR_NOOP("Intensität"), QT_TR_NOOP("schwach"), QT_TR_NOOP("stark"), "%",
                                   0, 200, QT_TR_NOOP("RAW DeGhost Slider Intensität"));
    m_pDeGhostBlendSlider->SetCenterValueF(0.5f);
    layout->addWidget(m_pDeGhostBlendSlider);
    m_pDeGhostSlider = slider(QT_TR_NOOP("Schärfe"), QT_TR_NOOP("weich"), QT_TR_NOOP("scharf"), "%", 1, 100,
                              QT_TR_NOOP("RAW DeGhost Slider Schärfe"));
    m_pDeGhostSlider->SetCenterValueF(0.5f);
    layout->addWidget(m_pDeGhostSlider);
    m_pDeGhostPanoramaCheckBox =
        check(QT_TR_NOOP("panorama checkbox"), QT_TR_NOOP("tooltip panorama checkbox"));
    layout->addWidget(m_pDeGhostPanoramaCheckBox);
    m_pDeGhostPanoramaCheckBox->hide();
    column->addWidget(m_pDeGhostGroupBox);
}

// The default button leaves the window open and goes through the same defaultClicked as the
// constructor. The continue button closes the window through confirmClicked.
void HDRRAWDevelopmentWindow::BuildButtonRow(QVBoxLayout* content)
{
    QHBoxLayout* row = new QHBoxLayout();
    content->addLayout(row);
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setIcon(QIcon::fromTheme(QStringLiteral("SetDefault"), QIcon()));
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(Tip("RAW auf Standardwerte zurücksetzen"));
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::defaultClicked);
    row->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pShowAgainCheckBox = new QCheckBox(tr("Fenster immer anzeigen"), this);
    m_pShowAgainCheckBox->setToolTip(Tip("Tooltip Fenster immer anzeigen"));
    row->addWidget(m_pShowAgainCheckBox, 0, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);
    m_pContinueButton = new QPushButton(this);
    m_pContinueButton->setObjectName(QStringLiteral("m_pContinueButton"));
    m_pContinueButton->setIcon(QIcon::fromTheme(QStringLiteral("Continue"), QIcon()));
    m_pContinueButton->setFixedSize(34, 34);
    m_pContinueButton->setToolTip(Tip("RAW Bestätigen"));
    connect(m_pContinueButton, &QPushButton::clicked, this, &HDRRAWDevelopmentWindow::confirmClicked);
    row->addWidget(m_pContinueButton, 0, Qt::AlignRight | Qt::AlignBottom);
}

// Makes an item without a list; the list that it is added to takes ownership. The value sits under
// UserRole, where whiteBalanceSelected and the colouring of the rows read it back.
QListWidgetItem* HDRRAWDevelopmentWindow::createListWidgetItem(const QString& text, int value)
{
    QListWidgetItem* item = new QListWidgetItem();
    item->setData(Qt::DisplayRole, text);
    item->setData(Qt::UserRole, value);
    return item;
}

// ---- white balance ----

void HDRRAWDevelopmentWindow::updateWhiteBalanceColorLabel(float kelvin)
{
    // The place on the bar, with 0 at 1000 K and 1 at 16500 K: 5500 K gives 4500 / 15500, about
    // 0.29. The automatic row passes -1 and so gets a place slightly below 0.
    const float position = (kelvin - kKelvinLow) / (kKelvinHigh - kKelvinLow);
    std::vector<uint32_t> strip(static_cast<size_t>(kStripWidth) * kStripHeight);
    // The member takes the temperature that the painter returns, not the one passed in. This is
    // the value that goes into the record, so each white balance choice has to come through here.
    m_fWhiteBalanceTemperature = MP_UI_paintColorTemperatur(strip.data(), kStripWidth, kStripHeight,
                                                            kStripWidth, kKelvinLow, kKelvinHigh, position);
    // QImage only wraps the buffer and does not copy it, so strip has to live until the pixmap has
    // been made. One line takes 100 pixels of 4 bytes, or 400 bytes.
    QImage image(reinterpret_cast<const uchar*>(strip.data()), kStripWidth, kStripHeight, kStripWidth * 4,
                 QImage::Format_ARGB32);
    m_pWhiteBalanceColorLabel->setPixmap(QPixmap::fromImage(image));
    // Comes after the member is set, because the record takes the temperature from there. The spin
    // box may still show the old number at this point, which does no harm for the same reason.
    Publish();
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(int row)
{
    // Leaves out -1, which Qt reports when no row is current, and the hidden last row. The other
    // two ways of choosing a temperature select that row and so come back here through
    // currentRowChanged; without this test its 0 would overwrite their temperature.
    if (row < 0 || row >= m_pWhiteBalanceListWidget->count() - 1)
        return;
    updateWhiteBalanceColorLabel(m_pWhiteBalanceListWidget->item(row)->data(Qt::UserRole).toFloat());
    // The box limits what it is given to 1000 to 16500, so a value outside that range is shown as
    // the nearer end.
    m_pWhiteBalanceSpinBox->setValue(static_cast<int>(m_fWhiteBalanceTemperature));
    // Must follow setValue: a changed number emits valueChanged, and whiteBalanceSpinboxChanged
    // then applies the editing sheet, which would make the number of the automatic row visible.
    m_pWhiteBalanceSpinBox->setStyleSheet(ThemeSheet(row == 0 ? kSheetAutomatic : kSheetPreset));
}

void HDRRAWDevelopmentWindow::whiteBalanceSelected(f32 fValue)
{
    // Limiting the value first keeps the marker's place between 0 and 1.
    updateWhiteBalanceColorLabel(MP_clamp(fValue, kKelvinLow, kKelvinHigh));
    // Takes the highlight off the presets. The row signal this causes ends at the test in the int
    // overload.
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
    // The box shows whole Kelvin, while the record keeps the fraction: 5500.7 is shown as 5500.
    m_pWhiteBalanceSpinBox->setValue(static_cast<int>(m_fWhiteBalanceTemperature));
}

// Takes over a typed temperature. Qt emits editingFinished on Return and when the box loses the
// focus, so numbers that are still being typed do not move the bar or reach the record.
void HDRRAWDevelopmentWindow::whiteBalanceSpinboxUpdated()
{
    updateWhiteBalanceColorLabel(static_cast<float>(m_pWhiteBalanceSpinBox->value()));
    m_pWhiteBalanceListWidget->setCurrentRow(m_pWhiteBalanceListWidget->count() - 1);
}

// Runs when the box gets the focus or its number changes, and only restyles it. This makes the
// number visible again if the automatic preset had hidden it.
void HDRRAWDevelopmentWindow::whiteBalanceSpinboxChanged()
{
    m_pWhiteBalanceSpinBox->setStyleSheet(QString::fromLatin1(kSheetEditing));
}

// ---- buttons and dependent controls ----

void HDRRAWDevelopmentWindow::imageTypeClicked()
{
    // The clicked button keeps the state the click gave it. Clicking the checked button once more
    // therefore leaves none checked, and getImageTypeIndex then returns 0.
    for (int i = 0; i < 9; ++i)
        if (TypeButton(i) != sender())
            TypeButton(i)->setChecked(false);
    Publish();
}

void HDRRAWDevelopmentWindow::denoiseQualityClicked()
{
    QPushButton* const buttons[3] = {m_pDenoiseQualityButton1, m_pDenoiseQualityButton2,
                                     m_pDenoiseQualityButton3};
    // Clearing all three and then checking the clicked one keeps exactly one on, even when the
    // checked button is clicked again and Qt has just unchecked it.
    for (QPushButton* b : buttons)
        b->setChecked(false);
    for (QPushButton* b : buttons)
        if (b == sender())
            b->setChecked(true);
    // The toggled signals publish along the way. Going from ultra to normal, the record holds 2
    // until the third button is cleared, then the fallback 1, and finally 0; this call writes the
    // finished choice.
    Publish();
}

void HDRRAWDevelopmentWindow::alignQualityClicked()
{
    QPushButton* const buttons[4] = {m_pAlignmentQualityButton1, m_pAlignmentQualityButton2,
                                     m_pAlignmentQualityButton3, m_pAlignmentQualityButton4};
    // Works like denoiseQualityClicked, with four buttons: a second click on the checked button
    // cannot switch it off.
    for (QPushButton* b : buttons)
        b->setChecked(false);
    for (QPushButton* b : buttons)
        if (b == sender())
            b->setChecked(true);
    Publish();
}

void HDRRAWDevelopmentWindow::alignmentAlgorithmSelected()
{
    // The genetic option is offered only while at least one correction is on. Disabling its box
    // does not uncheck it, so the record keeps its last value.
    const bool any = m_pAlignmentDisplacementCheckBox->isChecked() ||
                     m_pAlignmentRotateCheckBox->isChecked() || m_pAlignmentZoomCheckBox->isChecked() ||
                     m_pAlignmentDetailCheckBox->isChecked() || m_pAlignmentMicroDetailsCheckBox->isChecked();
    m_pAlignmentAlignGeneticCheckBox->setEnabled(any);
    Publish();
}

void HDRRAWDevelopmentWindow::deGhostLocalClicked()
{
    // clicked is emitted only for the user's own clicks, so code that sets these boxes with
    // setChecked has to see to this state itself: defaultClicked calls this slot, and
    // SetDeGhostValuesFromHDROperator repeats the condition.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostGroupBox->isChecked() &&
                                        m_pDeGhostLocalCheckBox->isChecked());
    Publish();
}

// ---- defaults, getters, group memory ----

void HDRRAWDevelopmentWindow::defaultClicked()
{
    // Counts the runs made while no window is registered, as in the constructor.
    if (!g_pRAWDevelopment)
        ++m_iDefaultsBeforePointer;
    // Once the window is built, the controls that change here publish one by one, so the record
    // passes through mixtures of old and new values. The call at the end writes the complete set.
    m_pScaleSpinBox->setValue(100.0);
    m_pScaleComboBox->setCurrentIndex(4);
    m_pDeGhostBlendSlider->SetToCenterValue();
    m_pShowAgainCheckBox->setChecked(false);
    m_pOrientationCheckBox->setChecked(false);
    for (int i = 0; i < 9; ++i)
        TypeButton(i)->setChecked(false);
    m_pColorspaceGroupBox->setChecked(false);
    m_pColorspaceComboBox->setCurrentIndex(1);
    m_pWhiteBalanceGroupBox->setChecked(false);
    m_pWhiteBalanceListWidget->setCurrentRow(0);
    // setCurrentRow emits nothing when row 0 is already current. The direct call makes sure that
    // the bar, the temperature and the sheet of the spin box are reset in that case too.
    whiteBalanceSelected(0);
    m_pDenoiseQualityButton1->setChecked(false);
    m_pDenoiseQualityButton2->setChecked(true);
    m_pDenoiseQualityButton3->setChecked(false);
    // The boxes inside a group are set whether the group is on or off, so a group that starts
    // switched off, like the optimisation below, already has sensible values when the user turns
    // it on.
    m_pDenoiseGroupBox->setChecked(true);
    m_pDenoiseSlider->SetToCenterValue();
    m_pDenoiseDarkCheckBox->setChecked(true);
    m_pDenoiseHotPixelCheckBox->setChecked(false);
    m_pOptimizeGroupBox->setChecked(false);
    m_pOptimizeExposureCheckBox->setChecked(true);
    m_pOptimizeDarkGreyCheckBox->setChecked(false);
    m_pOptimizeLightsCheckBox->setChecked(false);
    m_pOptimizeUseSensorDataCheckBox->setChecked(true);
    // Alignment starts switched on at normal quality, with displacement, rotation and zoom
    // corrected; details and micro details stay off.
    m_pAlignmentGroupBox->setChecked(true);
    m_pAlignmentQualityButton1->setChecked(false);
    m_pAlignmentQualityButton2->setChecked(true);
    m_pAlignmentQualityButton3->setChecked(false);
    m_pAlignmentQualityButton4->setChecked(false);
    m_pAlignmentDisplacementCheckBox->setChecked(true);
    m_pAlignmentRotateCheckBox->setChecked(true);
    m_pAlignmentZoomCheckBox->setChecked(true);
    m_pAlignmentDetailCheckBox->setChecked(false);
    m_pAlignmentMicroDetailsCheckBox->setChecked(false);
    m_pAlignmentAccuracySlider->SetToCenterValue();
    m_pAlignmentSearchRadiusSlider->SetToCenterValue();
    m_pAlignmentAlignGeneticCheckBox->setChecked(true);
    m_pAlignmentAutoCropCheckBox->setChecked(true);
    m_pAlignmentReduceArtifactsComboBox->setCurrentIndex(6);
    m_pDeGhostGroupBox->setChecked(false);
    m_pDeGhostLocalCheckBox->setChecked(true);
    m_pDeGhostLocalComboBox->setCurrentIndex(2);
    m_pDeGhostSlider->SetToCenterValue();
    // Brings the enabled state of the scene box in line with the two boxes set above and publishes
    // the result.
    deGhostLocalClicked();
}

// Gives 0 to 3 for the first to the fourth button. The highest is tested first, so it wins during
// the short time in which a click has two buttons checked.
int HDRRAWDevelopmentWindow::GetAlignQualityByCheckdState() const
{
    AssertGuiThread();
    if (m_pAlignmentQualityButton4->isChecked())
        return 3;
    if (m_pAlignmentQualityButton3->isChecked())
        return 2;
    if (m_pAlignmentQualityButton2->isChecked())
        return 1;
    if (m_pAlignmentQualityButton1->isChecked())
        return 0;
    // No button checked, as in the middle of alignQualityClicked: counts as normal quality.
    return 1;
}

// Gives 0 to 2 for normal, high and ultra, again with the highest tested first.
int HDRRAWDevelopmentWindow::GetDenoiseQualityByCheckdState() const
{
    AssertGuiThread();
    if (m_pDenoiseQualityButton3->isChecked())
        return 2;
    if (m_pDenoiseQualityButton2->isChecked())
        return 1;
    if (m_pDenoiseQualityButton1->isChecked())
        return 0;
    // Without a checked button the result is high, which is also the choice of defaultClicked.
    return 1;
}

// Counts from 1, so that 0 is free to mean that no type is chosen: the third button gives 3.
int HDRRAWDevelopmentWindow::getImageTypeIndex() const
{
    AssertGuiThread();
    for (int i = 0; i < 9; ++i)
        if (TypeButton(i)->isChecked())
            return i + 1;
    return 0;
}

// Notes which of the six checkable groups are on, for recoverGroupboxStates. It has to run before
// disableAllGroupboxStates; run afterwards, it would note all of them as off. Orientation, scaling
// and image type cannot be switched off and are not part of this.
void HDRRAWDevelopmentWindow::rememberGroupboxStates()
{
    m_bColorspaceGroupBoxState = m_pColorspaceGroupBox->isChecked();
    m_bWhiteBalanceGroupBoxState = m_pWhiteBalanceGroupBox->isChecked();
    m_bDenoiseGroupBoxState = m_pDenoiseGroupBox->isChecked();
    m_bOptimizeGroupBoxState = m_pOptimizeGroupBox->isChecked();
    m_bAlignmentGroupBoxState = m_pAlignmentGroupBox->isChecked();
    m_bDeGhostGroupBoxState = m_pDeGhostGroupBox->isChecked();
}

// Switches off the six groups but leaves the values inside them alone, so recoverGroupboxStates
// only has to restore the switches. Each group that changes also publishes on its own through
// toggled.
void HDRRAWDevelopmentWindow::disableAllGroupboxStates()
{
    for (QGroupBox* g : {m_pColorspaceGroupBox, m_pWhiteBalanceGroupBox, m_pDenoiseGroupBox,
                         m_pOptimizeGroupBox, m_pAlignmentGroupBox, m_pDeGhostGroupBox})
        g->setChecked(false);
    Publish();
}

// Puts back what the last rememberGroupboxStates noted. Changes made to the groups since then are
// lost.
void HDRRAWDevelopmentWindow::recoverGroupboxStates()
{
    m_pColorspaceGroupBox->setChecked(m_bColorspaceGroupBoxState);
    m_pWhiteBalanceGroupBox->setChecked(m_bWhiteBalanceGroupBoxState);
    m_pDenoiseGroupBox->setChecked(m_bDenoiseGroupBoxState);
    m_pOptimizeGroupBox->setChecked(m_bOptimizeGroupBoxState);
    m_pAlignmentGroupBox->setChecked(m_bAlignmentGroupBoxState);
    m_pDeGhostGroupBox->setChecked(m_bDeGhostGroupBoxState);
    Publish();
}

// ---- showing, confirming, closing ----

void HDRRAWDevelopmentWindow::showEvent(QShowEvent* event)
{
    // The old text must be saved before UpdateText below replaces it, so that done() can put it
    // back.
    if (g_pInfoDockWidget)
        m_sSavedInfoText = g_pInfoDockWidget->m_sText;
    // Cleared at each showing, so that an earlier confirmation does not count for this one.
    m_bConfirmed = false;
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(tr("HDRRAWDevelopmentWindow lumivex Topic") +
                                      tr("HDRRAWDevelopmentWindow lumivex") +
                                      tr("HDRRAWDevelopmentWindow Exif-Orientation"));
    // This value comes from the application options, not from the last state of the hidden box;
    // confirmClicked writes it back there. If it changes the box, toggled publishes it as well.
    m_pDeGhostPanoramaCheckBox->setChecked(AppOptions()->Get()->display.bPainterPanorama);
    HDRInfoDialog::showEvent(event);
}

void HDRRAWDevelopmentWindow::confirmClicked()
{
    // Read before the call, so that the function passed to SetDisplay works on a plain copy and
    // needs no widget.
    const bool panorama = m_pDeGhostPanoramaCheckBox->isChecked();
    AppOptions()->SetDisplay([panorama](SAppOptions::SDisplay& d) { d.bPainterPanorama = panorama; });
    // Set before close(), since the closing runs done() and with it closed(), whose receivers can
    // then tell a confirmed window from one that was just dismissed. The result code does not show
    // this: QDialog treats close() as a rejection.
    m_bConfirmed = true;
    close();
}

// The common end of confirming and dismissing, so the old info text returns and the settings are
// stored in both cases.
void HDRRAWDevelopmentWindow::done(int r)
{
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(m_sSavedInfoText);
    HDRInfoDialog::done(r);
    // Comes before closed(), so the receivers of the signal run after ToSettings has done its
    // work.
    ToSettings();
    emit closed();
}

void HDRRAWDevelopmentWindow::SetDeGhostValuesFromHDROperator()
{
    // The de-ghosting values live in the document settings, which the merge dock writes as well.
    const SRawDevSettings r = DocumentSettings()->RawDev();
    {
        // With signals blocked, none of these changes reaches Publish. Otherwise the first one
        // would write a record made of one new value and the remaining old ones, and the change
        // signal could lead straight back here.
        const QSignalBlocker b0(m_pDeGhostGroupBox), b1(m_pDeGhostLocalCheckBox), b2(m_pDeGhostLocalComboBox),
            b3(m_pDeGhostBlendSlider), b4(m_pDeGhostSlider), b5(m_pDeGhostPanoramaCheckBox);
        m_pDeGhostGroupBox->setChecked(r.bDeGhostGroup);
        m_pDeGhostLocalCheckBox->setChecked(r.bDeGhostLocal);
        m_pDeGhostLocalComboBox->setCurrentIndex(r.iDeGhostLocalMethod);
        m_pDeGhostBlendSlider->SetValueF(r.fDeGhostBlend);
        m_pDeGhostSlider->SetValueF(r.fDeGhostSharpness);
        m_pDeGhostPanoramaCheckBox->setChecked(r.bDeGhostPanorama);
    }
    // deGhostLocalClicked is not called because it would publish; only its condition is repeated.
    // This stands outside the block because enabling a box emits none of the signals connected to
    // Publish.
    m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() &&
                                        m_pDeGhostGroupBox->isChecked());
}

// ---- the published record ----

SRawDevSettings HDRRAWDevelopmentWindow::SettingsFromControls() const
{
    // The one place where the record is put together from the controls, hidden ones included. The
    // image type, the sensor data box and the box for showing the window again have no field here.
    AssertGuiThread();
    SRawDevSettings s;
    s.bDenoiseGroup = m_pDenoiseGroupBox->isChecked();
    s.bOptimizeGroup = m_pOptimizeGroupBox->isChecked();
    s.bWhiteBalanceGroup = m_pWhiteBalanceGroupBox->isChecked();
    s.bColorspaceGroup = m_pColorspaceGroupBox->isChecked();
    s.bAlignmentGroup = m_pAlignmentGroupBox->isChecked();
    s.bDenoiseDark = m_pDenoiseDarkCheckBox->isChecked();
    s.bDenoiseHotPixel = m_pDenoiseHotPixelCheckBox->isChecked();
    s.bOptimizeDarkGrey = m_pOptimizeDarkGreyCheckBox->isChecked();
    s.bOptimizeLights = m_pOptimizeLightsCheckBox->isChecked();
    s.bAlignmentDisplacement = m_pAlignmentDisplacementCheckBox->isChecked();
    s.bAlignmentDetail = m_pAlignmentDetailCheckBox->isChecked();
    s.bAlignmentMicroDetails = m_pAlignmentMicroDetailsCheckBox->isChecked();
    s.fDenoiseSlider = m_pDenoiseSlider->GetValueF();
    s.iColorspaceIndex = m_pColorspaceComboBox->currentIndex();
    // Taken from the member and not from the spin box, which holds whole numbers from 1000 to
    // 16500 only and may not have caught up when updateWhiteBalanceColorLabel publishes.
    s.fWhiteBalanceTemperature = m_fWhiteBalanceTemperature;
    s.iDenoiseQuality = GetDenoiseQualityByCheckdState();
    s.iAlignQuality = GetAlignQualityByCheckdState();
    s.dScalePercent = m_pScaleSpinBox->value();
    s.iScaleFilter = m_pScaleComboBox->currentIndex();
    s.bAutoRotate = m_pOrientationCheckBox->isChecked();
    s.bAlignmentRotate = m_pAlignmentRotateCheckBox->isChecked();
    s.bAlignmentZoom = m_pAlignmentZoomCheckBox->isChecked();
    s.bAlignmentAutoCrop = m_pAlignmentAutoCropCheckBox->isChecked();
    s.iAlignmentInterpolation = m_pAlignmentReduceArtifactsComboBox->currentIndex();
    s.bAlignmentGenetic = m_pAlignmentAlignGeneticCheckBox->isChecked();
    s.fAlignmentAccuracy = m_pAlignmentAccuracySlider->GetValueF();
    s.fAlignmentSearchRadius = m_pAlignmentSearchRadiusSlider->GetValueF();
    s.bOptimizeExposure = m_pOptimizeExposureCheckBox->isChecked();
    s.bDeGhostGroup = m_pDeGhostGroupBox->isChecked();
    s.bDeGhostLocal = m_pDeGhostLocalCheckBox->isChecked();
    s.iDeGhostLocalMethod = m_pDeGhostLocalComboBox->currentIndex();
    s.fDeGhostBlend = m_pDeGhostBlendSlider->GetValueF();
    s.fDeGhostSharpness = m_pDeGhostSlider->GetValueF();
    s.bDeGhostPanorama = m_pDeGhostPanoramaCheckBox->isChecked();
    return s;
}

void HDRRAWDevelopmentWindow::Publish()
{
    // While the constructor is at work some controls hold passing values, and the slots already
    // run. Nothing is written until they are all built and set.
    if (!m_bBuilt)
        return;
    // Read before the lock is taken, so other threads never wait for the widgets.
    const SRawDevSettings s = SettingsFromControls();
    {
        // The lock covers just the flag and ends before SetRawDev. QMutex cannot be locked twice
        // by one thread, so a listener started by SetRawDev that asks PublishedSettings would
        // otherwise block itself.
        QMutexLocker lock(&g_publishedMutex);
        g_bPublished = true;
    }
    DocumentSettings()->SetRawDev(s);
}

// How code outside the GUI thread gets at the options: it touches no widget, only the flag and the
// document settings. False means that no window has published, and settings is then left as it
// was.
bool HDRRAWDevelopmentWindow::PublishedSettings(SRawDevSettings* settings)
{
    {
        QMutexLocker lock(&g_publishedMutex);
        if (!g_bPublished)
            return false;
    }
    // A null pointer is allowed, for callers that only want to know whether there is a record.
    if (settings)
        *settings = DocumentSettings()->RawDev();
    return true;
}

// Connects the controls that exist at the time of the call, so it has to run after all columns are
// built; a control added later would not publish by itself. The white balance spin box is left out
// on purpose of the typed numbers: they reach the record through whiteBalanceSpinboxUpdated.
void HDRRAWDevelopmentWindow::ConnectPublishing()
{
    // Changes the user makes in controls without a slot of their own: every change signal rewrites
    // the record, so no reader ever sees a state the controls no longer hold.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        connect(g, &QGroupBox::toggled, this, &HDRRAWDevelopmentWindow::Publish);
    // Covers push buttons and check boxes alike, since both derive from QAbstractButton. For those
    // with a slot of their own this means more than one Publish per click, the last of them with
    // the final state.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, &HDRRAWDevelopmentWindow::Publish);
    for (QComboBox* c : findChildren<QComboBox*>())
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &HDRRAWDevelopmentWindow::Publish);
    // QDoubleSpinBox is neither a button nor a combo box, so the loops above do not find it.
    connect(m_pScaleSpinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HDRRAWDevelopmentWindow::Publish);
    for (HDRSlider* sl : {m_pDenoiseSlider, m_pAlignmentAccuracySlider, m_pAlignmentSearchRadiusSlider,
                          m_pDeGhostBlendSlider, m_pDeGhostSlider})
    {
        connect(sl, &HDRSlider::valueUpdated, this, &HDRRAWDevelopmentWindow::Publish);
        connect(sl, &HDRSlider::controlFinished, this, &HDRRAWDevelopmentWindow::Publish);
        // A second press restores the centre with the slider's signals blocked.
        connect(sl->Bar(), &QSlider::sliderPressed, this, &HDRRAWDevelopmentWindow::Publish);
        // Releasing the handle publishes once more, so the record matches the place where the
        // handle was let go.
        connect(sl->Bar(), &QSlider::sliderReleased, this, &HDRRAWDevelopmentWindow::Publish);
    }
    // Writes the first record, so PublishedSettings has something to give before the user touches
    // a control.
    Publish();
}
