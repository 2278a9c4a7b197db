// The options window's program and export pages: standard folders, gamma, language, OpenCL, tooltips,
// project compression, undo limits, preview size; export format, file-name parts and external editors.
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "host/COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/options/HDROptionsWindow.h"
#include "kit/HDRSlider.h"
#include "MP_calc.h"

namespace
{
// One language choice: name is the source text shown through Tr, locale the code kept as the
// entry's data and compared with the stored locale in FromLocale.
struct SLanguage
{
    const char* name;
    const char* locale;
};
// The order here is the order in the combo box. The strings sit outside the class, so the macro
// names the translation context explicitly; it has to match the one Tr uses.
constexpr SLanguage kLanguages[] = {{QT_TRANSLATE_NOOP("HDROptionsWindow", "Deutsch"), "de_DE"},
                                    {QT_TRANSLATE_NOOP("HDROptionsWindow", "English GB"), "en_GB"},
                                    {QT_TRANSLATE_NOOP("HDROptionsWindow", "English US"), "en_US"},
                                    {QT_TRANSLATE_NOOP("HDROptionsWindow", "French"), "fr_FR"},
                                    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Italian"), "it_IT"},
                                    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Espanol"), "es_ES"}};

// Texts of one standard-folder row, both as untranslated source strings. A null tip means the line
// edit gets no tool tip.
struct SPathRow
{
    const char* label;
    const char* tip;
};
// Indexed by the window's ePath values, so the entries must keep that order. The array length is
// fixed by ePathCount: a value added there without an entry here would leave a null label.
constexpr SPathRow kPathRows[HDROptionsWindow::ePathCount] = {
    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Projekte"),
     QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_PROJECTS")},
    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Belichtungsreihen"),
     QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_SERIES")},
    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Einzelbilder"),
     QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_SINGLE")},
    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Ergebnisbilder"),
     QT_TRANSLATE_NOOP("HDROptionsWindow", "PATH_RESULTS")},
    {QT_TRANSLATE_NOOP("HDROptionsWindow", "Voreinstellungen"), nullptr}};

// Gives a page its layout and must run before the first NewGroup on that page. The margins are
// left at the style's defaults.
QVBoxLayout* NewPageLayout(QWidget* page)
{
    page->setFixedWidth(798);
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(20);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

// A group's single row inside its vertical layout with the page's margins.
QHBoxLayout* GroupRow(QGroupBox* group)
{
    // The group owns the column and the column owns the row, so only the row needs to be returned
    // to the caller.
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(12, 1, 12, 1);
    column->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* row = new QHBoxLayout();
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(row);
    return row;
}

// A label of the given width that lines up with the rows above and below it; a translation longer
// than that widens it (as the style sheet's font draws it) rather than being cut.
QLabel* FixedLabel(const QString& text, QWidget* parent, int width)
{
    auto* label = new QLabel(text, parent);
    // A width of 0 asks for a plain label that takes its natural size, as used for the notes
    // beside the controls.
    if (width > 0)
    {
        label->setMinimumWidth(width);
        // The fixed policy stops the label from taking spare room in its row, while the minimum
        // alone leaves it free to exceed the given width. With 157 requested, a text needing 120
        // pixels gets 157 and one needing 180 gets 180.
        label->setSizePolicy(QSizePolicy::Fixed, label->sizePolicy().verticalPolicy());
    }
    return label;
}

// Creates a number field without a range; Qt's default would end at 99.99, so each caller sets its
// own limits.
QDoubleSpinBox* NewSpinBox(QWidget* parent, int width, int height)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setFixedSize(width, height);
    // Holding an arrow key or button speeds up the stepping, which helps with wide ranges such as
    // the disk-space limit.
    box->setAccelerated(true);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    return box;
}

// Finds which entry of a widget array sent the current signal. The array length N is deduced from
// the argument, so the loop cannot run past the end. Both sides are compared as QObject pointers,
// which lets one template serve buttons and check boxes. The result is -1 when nothing matches,
// for example after a direct call, and callers must handle that before indexing.
template <typename T, int N> int IndexOfSender(const QObject* sender, T* const (&list)[N])
{
    for (int i = 0; i < N; ++i)
        if (static_cast<const QObject*>(list[i]) == sender)
            return i;
    return -1;
}
} // namespace

// Adds a titled group at the bottom of a page, so the order of calls is the order on screen. The
// page must already have its layout, because the pointer from layout() is used unchecked. The
// group is a child of the page and is deleted with it.
QGroupBox* HDROptionsWindow::NewGroup(QWidget* page, const QString& title)
{
    auto* group = new QGroupBox(title, page);
    group->setFixedWidth(798);
    page->layout()->addWidget(group);
    return group;
}

// Builds the groups from top to bottom. Within each group the starting values are set before the
// signals are connected, so building the page does not report changes. Only the language is
// preselected from the stored options here, through FromLocale.
void HDROptionsWindow::BuildProgramPage()
{
    m_pProgramPage = new QWidget();
    m_pProgramPage->setObjectName(QStringLiteral("properties_program"));
    NewPageLayout(m_pProgramPage);
    QWidget* page = m_pProgramPage;

    // Standard folders.
    QGroupBox* paths = NewGroup(page, tr("Standardpfade"));
    auto* pathsRow = new QHBoxLayout(paths);
    pathsRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pathsRow->setSizeConstraint(QLayout::SetFixedSize);
    auto* rows = new QVBoxLayout();
    rows->setSpacing(6);
    pathsRow->addLayout(rows);
    pathsRow->addSpacing(100);
    // Label, line edit and button of a row share one index, which is also the folder's ePath
    // value; selectPathClicked relies on this to get from the clicked button to its text field.
    for (int i = 0; i < ePathCount; ++i)
    {
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        rows->addLayout(row);
        m_pPathLabel[i] = FixedLabel(Tr(kPathRows[i].label), paths, 194);
        m_pPathLineEdit[i] = new GUI::QLineEditExt(paths);
        m_pPathLineEdit[i]->setFixedSize(400, 24);
        m_pPathLineEdit[i]->setContextMenuPolicy(Qt::NoContextMenu);
        if (kPathRows[i].tip)
            m_pPathLineEdit[i]->setToolTip(Tip(kPathRows[i].tip));
        m_pPathButton[i] = new QPushButton(QStringLiteral("..."), paths);
        m_pPathButton[i]->setFixedSize(64, 24);
        m_pPathButton[i]->setFlat(true);
        m_pPathButton[i]->setToolTip(Tip("Pfad auswählen"));
        row->addWidget(m_pPathLabel[i]);
        row->addWidget(m_pPathLineEdit[i]);
        row->addWidget(m_pPathButton[i], 0, Qt::AlignRight | Qt::AlignVCenter);
        // textChanged covers typing as well as setText, so a folder chosen in the dialog is
        // reported through this connection and selectPathClicked need not call anythingChanged
        // itself.
        connect(m_pPathLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        connect(m_pPathButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectPathClicked);
    }
    // The presets row is hidden instead of left out, which keeps the three arrays complete for
    // loops over ePathCount and for IndexOfSender.
    m_pPathLabel[ePathPresets]->hide();
    m_pPathLineEdit[ePathPresets]->hide();
    m_pPathButton[ePathPresets]->hide();

    // Gamma.
    QGroupBox* gamma = NewGroup(page, tr("Gamma Optionen"));
    QHBoxLayout* row = GroupRow(gamma);
    row->addWidget(FixedLabel(tr("HDR Gamma-Wert"), gamma, 157));
    m_pHDRGammaSpinBox = NewSpinBox(gamma, 50, 24);
    // The lower limit of 0.1 rules out a gamma of zero, and with one decimal the step of 0.1
    // reaches each value the field can show.
    m_pHDRGammaSpinBox->setRange(0.1, 9.9);
    m_pHDRGammaSpinBox->setSingleStep(0.1);
    m_pHDRGammaSpinBox->setDecimals(1);
    m_pHDRGammaSpinBox->setToolTip(Tip("Tooltip HDR Gamma Wert"));
    row->addWidget(m_pHDRGammaSpinBox);
    row->addSpacing(107);
    QLabel* floatNote = FixedLabel(tr("Wird nur bei Fließkomma-Bildformaten genutzt."), gamma, 0);
    row->addWidget(floatNote);
    floatNote->hide();
    m_pHDRGammaViewCheckBox = new QCheckBox(tr("HDR-Gamma in der Bildanzeige"), gamma);
    m_pHDRGammaViewCheckBox->setToolTip(Tip("Tooltip HDR Gamma View"));
    row->addWidget(m_pHDRGammaViewCheckBox);
    connect(m_pHDRGammaSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pHDRGammaViewCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);

    // Language: the entries whose translation is installed, "English GB" when there is none.
    QGroupBox* language = NewGroup(page, tr("Sprache"));
    row = GroupRow(language);
    m_pLanguageLabel = FixedLabel(tr("Anzeigesprache"), language, 160);
    m_pLanguageComboBox = new GUI::CComboBox(language);
    m_pLanguageComboBox->setFixedWidth(150);
    m_pLanguageRestartLabel = FixedLabel(tr("Erfordert einen Neustart des Programms."), language, 0);
    row->addWidget(m_pLanguageLabel);
    row->addWidget(m_pLanguageComboBox);
    row->addSpacing(10);
    row->addWidget(m_pLanguageRestartLabel);
    COptions* options = COptions::getInstance();
    // Skipped languages make the combo box index differ from the index in kLanguages; the locale
    // stored as item data is what identifies an entry.
    for (const SLanguage& l : kLanguages)
        if (options->IsLocaleAvailable(QLatin1String(l.locale)))
            m_pLanguageComboBox->addItem(Tr(l.name), QString::fromLatin1(l.locale));
    if (m_pLanguageComboBox->count() == 0)
        m_pLanguageComboBox->addItem(tr("English GB"), QStringLiteral("en_GB"));
    // Runs before the connection below, so preselecting the stored language does not count as a
    // change by the user.
    FromLocale();
    connect(m_pLanguageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROptionsWindow::anythingChanged);

    // OpenCL: usable only when the engine's start-up left the calculation unforced.
    QGroupBox* gpu = NewGroup(page, tr("GPU Beschleunigung"));
    row = GroupRow(gpu);
    m_pOpenCLCheckBox = new QCheckBox(tr("OpenCL verwenden"), gpu);
    m_pOpenCLCheckBox->setToolTip(Tip("OpenCL aktivieren/deaktivieren"));
    row->addWidget(m_pOpenCLCheckBox);
    // Any force mode other than 0 disables the box. The check just below then adds the reason to
    // the group's title and hides the group, while the box itself still exists for code that reads
    // it.
    m_pOpenCLCheckBox->setEnabled(MP_UI_GetCalcForceMode() == 0);
    if (!m_pOpenCLCheckBox->isEnabled())
    {
        gpu->setTitle(gpu->title() + QStringLiteral(" (") + tr("OpenCL nicht verfügbar") + QLatin1Char(')'));
        gpu->hide();
    }
    connect(m_pOpenCLCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);

    // Tooltips.
    QGroupBox* tips = NewGroup(page, tr("Groupbox ToolTips"));
    auto* tipsRow = new QHBoxLayout(tips);
    m_pToolTipsCheckBox = new QCheckBox(tr("ToolTips Aktivieren"), tips);
    m_pToolTipsCheckBox->setToolTip(Tip("ToolTips aktivieren/deaktivieren"));
    m_pToolTipsCheckBox->setChecked(true);
    tipsRow->addWidget(m_pToolTipsCheckBox);
    // Every state counts (a partly checked box shows no tool tips).
    connect(m_pToolTipsCheckBox, &QCheckBox::stateChanged, this, &HDROptionsWindow::anythingChanged);

    // Project compression.
    QGroupBox* projects = NewGroup(page, tr("Projekte"));
    row = GroupRow(projects);
    row->addWidget(FixedLabel(tr("Kompression"), projects, 157));
    // Levels run from 0, labelled as off, to 5 in whole steps, with 2 passed as the centre value.
    m_pCompressionSlider =
        new HDRSlider(projects, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0, 5, 1, 1, true,
                      QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"), false);
    m_pCompressionSlider->SetCenterValueInt(2);
    m_pCompressionSlider->setFixedWidth(220);
    m_pCompressionSlider->setToolTip(Tip("Tooltip Projektkompression"));
    row->addWidget(m_pCompressionSlider);
    row->addSpacing(107);
    connect(m_pCompressionSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::CompressionLevelChanged);

    // Undo limits (never shown; the values are stored all the same).
    QGroupBox* undo = NewGroup(page, tr("Undo"));
    auto* undoColumn = new QVBoxLayout(undo);
    undoColumn->setContentsMargins(12, 1, 12, 1);
    auto* undoRow1 = new QHBoxLayout();
    auto* undoRow2 = new QHBoxLayout();
    undoColumn->addLayout(undoRow1);
    undoColumn->addLayout(undoRow2);
    undoRow1->addWidget(FixedLabel(tr("Undo-Speicherung"), undo, 157));
    m_pUndoSaveCheckBox = new QCheckBox(tr("Undo Stufen in Projekten speichern"), undo);
    // Projects keep no undo points, so the box offers no choice: off, disabled, and its tooltip says why.
    m_pUndoSaveCheckBox->setChecked(false);
    m_pUndoSaveCheckBox->setEnabled(false);
    m_pUndoSaveCheckBox->setToolTip(Tip("Tooltip Undo in Projekten nicht gespeichert"));
    undoRow1->addWidget(m_pUndoSaveCheckBox);
    undoRow1->addSpacing(107);
    // An empty label as wide as the caption in the row above, which indents the second row so that
    // its controls start below the first row's check box.
    undoRow2->addWidget(FixedLabel(QString(), undo, 157));
    undoRow2->addWidget(FixedLabel(tr("maximale Undo-Stufen"), undo, 152));
    m_pUndoMaxAmount = new GUI::CComboBox(undo);
    m_pUndoMaxAmount->setFixedWidth(115);
    // All entries go through Tr, but only the last one is marked for extraction, since the numbers
    // read the same in each language. No data is attached, so the position counts: index 0 means 1
    // step, index 5 no fixed limit.
    for (const char* item : {"1", "5", "10", "20", "50", QT_TR_NOOP("beliebig")})
        m_pUndoMaxAmount->addItem(Tr(item));
    m_pUndoMaxAmount->setToolTip(Tip("tooltip m_pUndoMaxAmount"));
    undoRow2->addWidget(m_pUndoMaxAmount);
    undoRow2->addWidget(FixedLabel(QString(), undo, 20));
    undoRow2->addWidget(FixedLabel(tr("minimal freier Speicherplatz"), undo, 197));
    m_pUndoSafetySpinBox = NewSpinBox(undo, 70, 24);
    m_pUndoSafetySpinBox->setSuffix(tr(" GB"));
    m_pUndoSafetySpinBox->setSingleStep(1.0);
    m_pUndoSafetySpinBox->setDecimals(0);
    m_pUndoSafetySpinBox->setToolTip(Tip("Tooltip UndoSafetySpeicherplatz"));
    // The negative start value stands for an unknown size and survives if the query leaves it
    // untouched. The range below cuts the total to whole gigabytes, as the field shows no
    // decimals: 465.7 gives 1 to 465, while 0.8 gives 1 to 1.
    double total = -1.0;
    double free = -1.0;
    // The encoded path is held in a named variable because constData() points into it and must
    // stay valid during the call.
    const QByteArray folder = QFile::encodeName(CAppPaths::UserDataFolder() + QLatin1Char('/'));
    MP_UI_GetDiskSpaceInformationInGB(folder.constData(), &total, &free);
    // An unknown volume size collapses the range to 1..1.
    m_pUndoSafetySpinBox->setRange(1.0, total >= 1.0 ? std::trunc(total) : 1.0);
    undoRow2->addWidget(m_pUndoSafetySpinBox);
    undo->hide();
    // clicked reacts to the user only, so setChecked from code does not reach UndoSaveChanged.
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    connect(m_pUndoMaxAmount, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROptionsWindow::anythingChanged);
    connect(m_pUndoSafetySpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);

    // Preview size.
    QGroupBox* preview = NewGroup(page, tr("Groupbox Previewgröße"));
    row = GroupRow(preview);
    row->addWidget(FixedLabel(tr("Previewgröße"), preview, 157));
    m_pPreviewOneToOneButton = new QPushButton(tr("1:1 Pixel"), preview);
    m_pPreviewOneToOneButton->setToolTip(Tip("Tooltip 1:1 Pixel"));
    m_pPreviewFastButton = new QPushButton(tr("schnell"), preview);
    m_pPreviewFastButton->setToolTip(Tip("Tooltip Schnell"));
    // The buttons are checkable but not in an exclusive group. This allows a third state with both
    // off, in which the size comes from the spin box; previewSizeClicked keeps them from being on
    // together.
    for (QPushButton* b : {m_pPreviewOneToOneButton, m_pPreviewFastButton})
    {
        b->setCheckable(true);
        b->setFixedSize(120, 18);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, &HDROptionsWindow::previewSizeClicked);
    }
    row->addSpacing(30);
    row->addWidget(FixedLabel(QString(), preview, 0));
    m_pPreviewSizeSpinBox = NewSpinBox(preview, 150, 24);
    m_pPreviewSizeSpinBox->setSuffix(QStringLiteral(" ") + tr("Megapixel"));
    // Two decimals with a step of 0.1 mean that the arrows move in tenths while typing allows
    // finer values such as 1.25, within 0.3 to 2.5.
    m_pPreviewSizeSpinBox->setRange(0.3, 2.5);
    m_pPreviewSizeSpinBox->setSingleStep(0.1);
    m_pPreviewSizeSpinBox->setDecimals(2);
    m_pPreviewSizeSpinBox->setToolTip(Tip("Tooltip HDR Preview Size"));
    row->addWidget(m_pPreviewSizeSpinBox);
    connect(m_pPreviewSizeSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
}

// Selects the entry whose data equals the stored locale. Without a match, for instance when that
// translation is not installed, the selection stays as it was, which after filling is the first
// entry. Called after the page is built, a changed selection would run anythingChanged.
void HDROptionsWindow::FromLocale()
{
    const QString locale = COptions::getInstance()->m_sLocale;
    for (int i = 0; i < m_pLanguageComboBox->count(); ++i)
        if (m_pLanguageComboBox->itemData(i).toString() == locale)
        {
            m_pLanguageComboBox->setCurrentIndex(i);
            break;
        }
}

// Switches off the button that was not clicked and derives the spin box's state from both.
// setChecked emits no clicked signal, so the slot does not trigger itself.
void HDROptionsWindow::previewSizeClicked()
{
    QObject* from = sender();
    if (from == m_pPreviewOneToOneButton)
        m_pPreviewFastButton->setChecked(false);
    else if (from == m_pPreviewFastButton)
        m_pPreviewOneToOneButton->setChecked(false);
    // A click on the active button turns it off, leaving both off, and the field becomes editable
    // again. Disabling the field does not alter its number, so the earlier size is still there
    // afterwards.
    m_pPreviewSizeSpinBox->setEnabled(!m_pPreviewOneToOneButton->isChecked() &&
                                      !m_pPreviewFastButton->isChecked());
    anythingChanged();
}

void HDROptionsWindow::UndoSaveChanged()
{
    // Undo steps are not kept in projects, whatever the box shows (the options record's engine share
    // says so).
    anythingChanged();
}

void HDROptionsWindow::CompressionLevelChanged()
{
    // The engine's level follows the options record.
    anythingChanged();
}

// Builds a single group with the export format, the file-name parts and one row per external
// editor. The loop fills three parallel arrays whose shared index is the editor slot used by the
// two selectExternal slots.
void HDROptionsWindow::BuildExportPage()
{
    m_pExportPage = new QWidget();
    m_pExportPage->setObjectName(QStringLiteral("properties_program"));
    NewPageLayout(m_pExportPage);
    QGroupBox* group = NewGroup(m_pExportPage, tr("Externe Programme"));
    auto* outer = new QHBoxLayout(group);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* column = new QVBoxLayout();
    outer->addLayout(column);
    outer->addSpacing(100);

    auto* row1 = new QHBoxLayout();
    row1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(row1);
    m_pExportFormatLabel = FixedLabel(tr("Exportformat:"), group, 208);
    m_pExportFormatComboBox = new GUI::CComboBox(group);
    m_pExportFormatComboBox->setFixedWidth(155);
    // The item data is the format's key, independent of the translated caption. It is not always a
    // file extension: the first entry has .tif32 although its caption promises *.tif.
    m_pExportFormatComboBox->addItem(tr("TIFF 32-Bit (*.tif)"), QStringLiteral(".tif32"));
    m_pExportFormatComboBox->addItem(tr("Open EXR (*.exr)"), QStringLiteral(".exr"));
    m_pExportFormatComboBox->addItem(tr("Radiance RGBE (*.hdr)"), QStringLiteral(".hdr"));
    m_pExportFormatComboBox->setToolTip(Tip("tooltip Exportformat"));
    m_pUseOriginalPathCheckBox = new QCheckBox(tr("Exportdateien im Originalpfad speichern"), group);
    m_pUseOriginalPathCheckBox->setToolTip(Tip("Tooltip im Originalpfad speichern"));
    row1->addWidget(m_pExportFormatLabel);
    row1->addWidget(m_pExportFormatComboBox);
    // Takes up the spare width of the row and so pushes the check box to the right-hand side.
    row1->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row1->addWidget(m_pUseOriginalPathCheckBox);
    row1->addSpacing(10);

    auto* row2 = new QHBoxLayout();
    row2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(row2);
    m_pPrefixLabel = FixedLabel(tr("Datei-Prefix:"), group, 90);
    m_pPrefixLineEdit = new GUI::QLineEditExt(group);
    m_pPrefixLineEdit->setToolTip(Tip("Prefix eingeben"));
    m_pSuffixLabel = FixedLabel(tr("Datei-Suffix:"), group, 90);
    m_pSuffixLineEdit = new GUI::QLineEditExt(group);
    m_pSuffixLineEdit->setToolTip(Tip("Suffix eingeben"));
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(m_pPrefixLineEdit), static_cast<QLineEdit*>(m_pSuffixLineEdit)})
    {
        edit->setFixedSize(110, 24);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
    }
    // The example follows what the user types: its room stays as it is, the page does not grow with it.
    m_pFileNameExampleLabel = new QLabel(group);
    m_pFileNameExampleLabel->setFixedWidth(210);
    row2->addWidget(m_pPrefixLabel);
    row2->addWidget(m_pPrefixLineEdit);
    row2->addSpacing(20);
    row2->addWidget(m_pSuffixLabel);
    row2->addWidget(m_pSuffixLineEdit);
    row2->addSpacing(20);
    row2->addWidget(m_pFileNameExampleLabel);
    row2->addSpacing(10);

    // Applies to the whole column, including the two rows already added, not just to the editor
    // rows that follow.
    column->setSpacing(0);
    // The position is the editor slot and has to agree with the eExternal values, such as
    // eExternalEditorELE11, which is used as an index below. Slot 0 is also the fallback choice in
    // both selectExternal slots.
    const char* const names[eExternalCount] = {QT_TR_NOOP("Bildbearbeiter"), QT_TR_NOOP("Bildbearbeiter CS6"),
                                               QT_TR_NOOP("Bildbearbeiter LR4"),
                                               QT_TR_NOOP("Bildbearbeiter ELE11")};
    for (int i = 0; i < eExternalCount; ++i)
    {
        // The translated name is kept in a member as well as on the check box; it is fetched when
        // the page is built and is not refreshed here later.
        m_sExternalName[i] = Tr(names[i]);
        auto* row = new QHBoxLayout();
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        column->addLayout(row);
        m_pExternalCheckBox[i] = new QCheckBox(m_sExternalName[i], group);
        m_pExternalCheckBox[i]->setFixedWidth(204);
        m_pExternalLineEdit[i] = new GUI::QLineEditExt(group);
        m_pExternalLineEdit[i]->setFixedSize(400, 24);
        m_pExternalLineEdit[i]->setContextMenuPolicy(Qt::NoContextMenu);
        if (i == 0)
            m_pExternalLineEdit[i]->setToolTip(Tip("EXTERNAL_EDITOR"));
        m_pExternalButton[i] = new QPushButton(QStringLiteral("..."), group);
        m_pExternalButton[i]->setFixedSize(64, 24);
        m_pExternalButton[i]->setToolTip(Tip("Programm auswählen"));
        row->addWidget(m_pExternalCheckBox[i]);
        row->addWidget(m_pExternalLineEdit[i]);
        row->addWidget(m_pExternalButton[i], 0, Qt::AlignRight | Qt::AlignVCenter);
        // clicked is used because the slot changes the other boxes with setChecked; with toggled,
        // each of those changes would call the slot again.
        connect(m_pExternalCheckBox[i], &QCheckBox::clicked, this,
                &HDROptionsWindow::selectExternalCheckboxClicked);
        connect(m_pExternalLineEdit[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
        connect(m_pExternalButton[i], &QPushButton::clicked, this, &HDROptionsWindow::selectExternalClicked);
    }
    // This slot is built like the others and then hidden, so the arrays stay complete; the user
    // cannot pick it, but the loops still uncheck it.
    m_pExternalCheckBox[eExternalEditorELE11]->hide();
    m_pExternalLineEdit[eExternalEditorELE11]->hide();
    m_pExternalButton[eExternalEditorELE11]->hide();

    connect(m_pExportFormatComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HDROptionsWindow::anythingChanged);
    connect(m_pUseOriginalPathCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    connect(m_pPrefixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pSuffixLineEdit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
}

// Opens a folder dialog for the row whose button was pressed, starting from the path now in its
// field. Called without a button as sender, it falls back to row 0.
void HDROptionsWindow::selectPathClicked()
{
    int row = IndexOfSender(sender(), m_pPathButton);
    if (row < 0)
        row = 0;
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eFolder;
    request.sCaption = tr("Pfad auswählen");
    request.sFolder = m_pPathLineEdit[row]->text();
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    // A cancelled dialog may give an empty list or an empty first entry; in both cases the old
    // path stays.
    if (!chosen.isEmpty() && !chosen.first().isEmpty())
        m_pPathLineEdit[row]->setText(chosen.first());
}

// Keeps one editor selected by hand, as the boxes have no exclusive group. After each click
// exactly one box is checked: the clicked one, or slot 0 if the click switched the chosen one off.
void HDROptionsWindow::selectExternalCheckboxClicked()
{
    // The index must be turned into a valid slot before it is used below; -1 occurs when the
    // sender is none of the boxes.
    int slot = IndexOfSender(sender(), m_pExternalCheckBox);
    if (slot < 0)
        slot = 0;
    // The clicked box is left alone, because the check that follows needs to see whether the click
    // turned it on or off. Clicking slot 0 while it is on switches it off and the check switches
    // it straight back on.
    for (int i = 0; i < eExternalCount; ++i)
        if (i != slot)
            m_pExternalCheckBox[i]->setChecked(false);
    // A click on the chosen box unchecks it: the first slot becomes the choice.
    if (!m_pExternalCheckBox[slot]->isChecked())
        m_pExternalCheckBox[0]->setChecked(true);
    anythingChanged();
}

// Lets the user pick the program for a slot. The slot is that of the pressed button; the check
// boxes play no part then, so an editor can be set up without being the chosen one.
void HDROptionsWindow::selectExternalClicked()
{
    int slot = IndexOfSender(sender(), m_pExternalButton);
    // Without a button as sender, the slot of the checked editor is used, and slot 0 if none is
    // checked.
    if (slot < 0)
    {
        slot = 0;
        for (int i = 0; i < eExternalCount; ++i)
            if (m_pExternalCheckBox[i]->isChecked())
            {
                slot = i;
                break;
            }
    }
    // The editor is any executable file; its native path is stored and later started directly, with
    // the result files as arguments.
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFile;
    request.sCaption = tr("Programm auswählen");
    request.sFolder = m_pExternalLineEdit[slot]->text();
    request.sFilter = tr("Programme (*)");
    // Runs the dialog and waits for its result. Only a non-empty first entry replaces the stored
    // program, so cancelling changes nothing. The new text reaches anythingChanged through the
    // line edit's textChanged signal, and toNativeSeparators turns slashes into backslashes on
    // Windows and leaves the path as it is elsewhere.
    const QStringList chosen = CDialogAnswerer::RunFileDialog(this, request);
    if (!chosen.isEmpty() && !chosen.first().isEmpty())
        m_pExternalLineEdit[slot]->setText(QDir::toNativeSeparators(chosen.first()));
}
