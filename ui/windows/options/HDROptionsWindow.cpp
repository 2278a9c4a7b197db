// The options window's frame, its store ("options.ini", defaults, apply) and the change tracking every
// control reports to. The pages are built in HDROptionsWindow_pages.cpp and HDROptionsWindow_calc.cpp.
#include "windows/options/HDROptionsWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>

#include <cmath>

#include "host/CAppPaths.h"
#include "services/CDialogAnswerer.h"
#include "host/COptions.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRDockWidget.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "services/HDRPixmapCreator.h"
#include "settings/CAppOptions.h"
#include "settings/CDocumentSettings.h"
#include "kit/HDRSlider.h"
#include "MP_calc.h"
#include "settings/SettingsValues.h"
#include "settings/CSettingsFile.h"

namespace
{
// The position in this array is also the index into m_pPathLineEdit and the published paths. The
// texts are the keys in the settings file, so changing a text or the order would lose or mix up
// paths already stored.
constexpr const char* kPathKeys[HDROptionsWindow::ePathCount] = {
    "paths/projects", "paths/series", "paths/single", "paths/results", "paths/presets"};
// One key per editor slot, in the order of m_pExternalLineEdit and the check boxes. Slot 0 is also
// the fallback when no valid choice is stored.
constexpr const char* kEditorKeys[HDROptionsWindow::eExternalCount] = {
    "external/editor", "external/editor_cs6", "external/editor_lr4", "external/editor_ele11"};

// Characters a prefix or suffix of an exported file name may hold; every other one becomes "_".
const QString kFileNameCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-+()_ #");

QString FilterFileNamePart(QString text)
{
    // Each replacement changes all occurrences of the character at once: "a/b:c/d" becomes
    // "a_b:c_d" at i = 1 and "a_b_c_d" at i = 3. The length stays the same and "_" is itself
    // allowed, so the loop ends as usual.
    for (int i = 0; i < text.size(); ++i)
        if (!kFileNameCharacters.contains(text.at(i)))
            text.replace(text.at(i), QLatin1Char('_'));
    return text;
}

void SetFilteredText(QLineEdit* edit)
{
    // The text is set only when filtering changed it. QLineEdit moves the cursor to the end on
    // setText, so setting it regardless would disturb typing in the middle of the text.
    const QString filtered = FilterFileNamePart(edit->text());
    if (filtered != edit->text())
        edit->setText(filtered);
}

// A stored combo index is outside input: one outside the list leaves the control as it is.
void SetComboIndexFrom(QComboBox* combo, const QVariant& value)
{
    bool ok = false;
    const int index = value.toInt(&ok);
    // Text such as "abc" is ignored. An empty value gets past this test with index 0 and selects
    // the first entry of a list that has one.
    if (!ok && !value.toString().isEmpty())
        return;
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

// A value that does not convert reads as 0; a non-finite one counts as absent and leaves the box.
void SetDoubleFrom(QDoubleSpinBox* box, const QVariant& value)
{
    bool ok = false;
    const float f = value.toFloat(&ok);
    // The spin box limits what it is given to its own range, so the 0 turns into the minimum where
    // that is higher.
    if (!ok)
        box->setValue(0.0);
    else if (std::isfinite(f))
        box->setValue(static_cast<double>(f));
}
} // namespace

// Builds the pages, the tabs and the buttons, then fills the controls in three layers: defaults,
// the settings file over them, and an apply that writes the merged result back and hands it on.
// The pages come first because the tabs take them over and the later steps use their controls.
HDROptionsWindow::HDROptionsWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("options_window"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("properties"), QIcon()));
    setWindowTitle(tr("Einstellungen"));
    auto* column = new QVBoxLayout();
    m_pMainLayout->addLayout(column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    BuildProgramPage();
    BuildExportPage();
    BuildCalcPage();
    BuildFileFormatPage();
    BuildAutomaticsPage();

    m_pTabWidget = new QTabWidget(this);
    column->addWidget(m_pTabWidget);
    // Three of the five pages become tabs and get the tab widget as an ancestor. The calculation
    // and file format pages exist just to hold their controls, so the destructor deletes them
    // itself.
    m_pTabWidget->addTab(m_pProgramPage, tr("Programm"));
    m_pTabWidget->addTab(m_pExportPage, tr("Export"));
    m_pTabWidget->addTab(m_pAutomaticsPage, tr("Automatiken"));
    m_pTabWidget->setObjectName(QStringLiteral("options_programm_tab"));
    // Connected after the tabs are added, as adding the first one already changes the current tab.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &HDROptionsWindow::tabChanged);

    auto* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    m_pDefaultButton = new QPushButton(this);
    m_pDefaultButton->setIcon(QIcon::fromTheme(QStringLiteral("SetDefault"), QIcon()));
    m_pDefaultButton->setFixedSize(34, 34);
    m_pDefaultButton->setToolTip(Tip("Einstellungen auf Standardwerte zurücksetzen"));
    buttons->addWidget(m_pDefaultButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_pOKButton = new QPushButton(tr("OK"), this);
    m_pOKButton->setToolTip(Tip("Einstellungen Bestätigen"));
    m_pCancelButton = new QPushButton(tr("Abbrechen"), this);
    m_pCancelButton->setToolTip(Tip("Einstellungen Abbrechen"));
    m_pApplyButton = new QPushButton(tr("Übernehmen"), this);
    m_pApplyButton->setToolTip(Tip("Einstellungen Übernehmen"));
    for (QPushButton* b : {m_pOKButton, m_pCancelButton, m_pApplyButton})
    {
        b->setFixedSize(106, 34);
        buttons->addWidget(b);
    }
    connect(m_pDefaultButton, &QPushButton::clicked, this, &HDROptionsWindow::defaultClicked);
    connect(m_pOKButton, &QPushButton::clicked, this, &HDROptionsWindow::confirmClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &HDROptionsWindow::cancelClicked);
    connect(m_pApplyButton, &QPushButton::clicked, this, &HDROptionsWindow::applyClicked);

    // Has to be set before the defaults below: PublishValues does nothing for a window that is not
    // the installed one.
    g_pOptionsWindow = this;
    OptionAnswers::Install(this);
    defaultClickedSelective(true, false, false, false, false);
    defaultClickedSelective(false, true, false, false, false);
    defaultClickedSelective(false, false, true, false, false);
    defaultClickedSelective(false, false, false, true, false);
    defaultClickedSelective(false, false, false, false, true);
    // On a first start the defaults are written out before anything is read. FromSettings treats
    // some missing keys as off or empty, such as "OpenCL/activated", and would otherwise overwrite
    // the defaults of those controls.
    if (!QFile::exists(OptionsFilePath()))
        applyClicked();
    FromSettings();
    // Writes back what was just read, so keys missing from the file are added with their defaults
    // and rejected values are replaced. It also passes the values on and disables the Apply
    // button.
    applyClicked();
    m_pOKButton->setFocus(Qt::OtherFocusReason);
    CreateInfoArea();
}

HDROptionsWindow::~HDROptionsWindow()
{
    // The pages that are never tabs have no parent.
    delete m_pCalcPage;
    delete m_pFileFormatPage;
    m_pCalcPage = nullptr;
    m_pFileFormatPage = nullptr;
    OptionAnswers::Remove(this);
    // Without the window the program works with the default automatics and weights again, as before a
    // window existed; the engine's options stay as they were handed on.
    if (g_pOptionsWindow == this)
    {
        g_pOptionsWindow = nullptr;
        AppOptions()->Change(CAppOptions::eAutomatics,
                             [](SAppOptions& o) { o.automatics = SAppOptions::SAutomatics(); });
    }
}

QString HDROptionsWindow::OptionsFilePath()
{
    return CAppPaths::UserDataFolder() + QStringLiteral("/options.ini");
}

QString HDROptionsWindow::Tr(const char* text) const
{
    return tr(text);
}

QString HDROptionsWindow::Tip(const char* key) const
{
    return QStringLiteral("<H3><p>") + tr(key) + QStringLiteral("</p></H3><p></p>");
}

// Q_ASSERT stops the program in debug builds; in ordinary release builds it compiles to nothing,
// so callers must keep to the rule themselves.
void HDROptionsWindow::AssertGuiThread() const
{
    // Widgets are read on the GUI thread only; everybody else reads the options record.
    Q_ASSERT(QThread::currentThread() == thread());
}

// The first checked slot wins, and 0 is returned when none is checked. The null test allows calls
// while the boxes are still being created.
unsigned int HDROptionsWindow::CheckedExternalIndex() const
{
    for (int i = 0; i < eExternalCount; ++i)
        if (m_pExternalCheckBox[i] && m_pExternalCheckBox[i]->isChecked())
            return static_cast<unsigned int>(i);
    return 0;
}

// Copies the controls into the shared records: the options record for paths, export, engine and
// automatics, and the document settings for file formats, gamma view and luminance weights. The
// settings file is not touched. Control changes get here through anythingChanged, so readers see a
// value before the user presses Apply, and cancelling has to publish the stored values again.
void HDROptionsWindow::PublishValues()
{
    AssertGuiThread();
    // Called while the pages are still being built, too: only complete sets are written. Of several
    // windows (tests) only the installed one writes.
    if (!m_pJpegQualitySlider || !m_pPngInterlacedCheckBox || !m_pAutoRawDevOnImportCheckBox ||
        !m_pLuminanceBSlider || !m_pHDRGammaViewCheckBox || !m_pTM3dRSlider || g_pOptionsWindow != this)
        return;
    // The four flags match the four groups filled in below. A group added to the function needs
    // its flag here as well.
    AppOptions()->Change(CAppOptions::eProgram | CAppOptions::eExport | CAppOptions::eEngine |
                             CAppOptions::eAutomatics,
                         [this](SAppOptions& o)
                         {
                             SAppOptions::SProgram& p = o.program;
                             for (int i = 0; i < ePathCount; ++i)
                                 p.astrPaths[static_cast<size_t>(i)] = m_pPathLineEdit[i]->text();
                             p.bToolTips = m_pToolTipsCheckBox->checkState() == Qt::Checked;
                             // Taken from the member and not from a control; the settings file
                             // gets the same member.
                             p.bUndoSave = m_bUndoSaveStored;
                             p.iUndoMaxAmountIndex = m_pUndoMaxAmount->currentIndex();
                             p.dUndoSafetyGB = m_pUndoSafetySpinBox->value();

                             SAppOptions::SExport& x = o.exported;
                             for (int i = 0; i < eExternalCount; ++i)
                                 x.astrEditors[static_cast<size_t>(i)] = m_pExternalLineEdit[i]->text();
                             x.uiEditorIndex = CheckedExternalIndex();
                             x.iFormatIndex = m_pExportFormatComboBox->currentIndex();
                             x.bUseOriginalPath = m_pUseOriginalPathCheckBox->isChecked();
                             x.strPrefix = m_pPrefixLineEdit->text();
                             x.strSuffix = m_pSuffixLineEdit->text();

                             SAppOptions::SEngine& e = o.engine;
                             e.dHDRGamma = m_pHDRGammaSpinBox->value();
                             e.bOpenCL = m_pOpenCLCheckBox->checkState() == Qt::Checked;
                             e.fCompressionLevel = m_pCompressionSlider->GetValueF();
                             e.dPreviewSize = m_pPreviewSizeSpinBox->value();
                             // 2 stands for the fast button, 1 for the one-to-one button and 0 for
                             // neither. Fast wins should both be checked. applyClicked stores the
                             // mode by the same rule and FromSettings turns it back into buttons.
                             e.iPreviewScaleMode = m_pPreviewFastButton->isChecked()
                                                       ? 2
                                                       : (m_pPreviewOneToOneButton->isChecked() ? 1 : 0);
                             e.fTM3dPosition = m_pTM3dRSlider->GetValueF();

                             SAppOptions::SAutomatics& a = o.automatics;
                             a.iFirstImage = m_pAutoFirstImageComboBox->currentIndex();
                             a.bResetHDRAlgorithm = m_pResetHDRAlgorithmCheckBox->isChecked();
                             a.bSafetyQuestions = m_pAutoSafeBoxCheckBox->isChecked();
                             a.bAutoUndoRAW = m_pAutoUndoRAWCheckBox->isChecked();
                             a.bAutoUndoHDRPaint = m_pAutoUndoHDRpaintCheckBox->isChecked();
                             a.bAutoUndoStencil = m_pAutoUndoStencilCheckBox->isChecked();
                             a.bAutoUndoSelectivePaint = m_pAutoUndoSelectivePaintCheckBox->isChecked();
                             a.bAutoRawDevOnImport = m_pAutoRawDevOnImportCheckBox->isChecked();
                         });
    // The save options and the gamma view are the model's: they live in the document settings.
    SFileFormatOptions f;
    // These values go to the document settings alone; applyClicked does not write them to the
    // settings file.
    f.fJpegQualityPosition = m_pJpegQualitySlider->GetValueF();
    f.bJpegOptimize = m_pJpegOptimizeCheckBox->isChecked();
    f.bJpegProgressive = m_pJpegProgressiveCheckBox->isChecked();
    f.iTiffCompressionIndex = m_pTiffCompressionComboBox->currentIndex();
    f.iPngCompressionIndex = m_pPngCompressionComboBox->currentIndex();
    f.bPngInterlaced = m_pPngInterlacedCheckBox->isChecked();
    DocumentSettings()->SetFileFormat(f);
    DocumentSettings()->SetHDRGammaView(m_pHDRGammaViewCheckBox->isChecked());
    // The luminance weights the engine takes live in the post-processing modes.
    DocumentSettings()->SetLuminanceWeights(m_pLuminanceRSlider->GetValueF(), m_pLuminanceGSlider->GetValueF(),
                                            m_pLuminanceBSlider->GetValueF());
}

// ---------------------------------------------------------------------------------------------------
// Store
// ---------------------------------------------------------------------------------------------------

void HDROptionsWindow::applyClicked()
{
    // Writes the controls to the settings file, then publishes them and hands the engine and
    // program groups on. A new option has to be added here, in FromSettings, in
    // defaultClickedSelective and, if other code reads it, in PublishValues.
    AssertGuiThread();
    // showEvent clears this flag, so after a showing it tells whether anything was applied while
    // the window was open.
    m_bApplied = true;
    // The folder may not exist yet on a first start, and the file could not be created without it.
    CAppPaths::MakeUserDataFolder();
    CSettingsFile settingsFile(OptionsFilePath());
    QSettings& settings = *settingsFile;
    // The file is rebuilt from nothing: a key that is not set below disappears from it, including
    // keys this window does not know.
    settings.clear();

    for (int i = 0; i < ePathCount; ++i)
        settings.setValue(QLatin1String(kPathKeys[i]), m_pPathLineEdit[i]->text());
    settings.setValue(QStringLiteral("external/useoriginalpath"), m_pUseOriginalPathCheckBox->isChecked());
    settings.setValue(QStringLiteral("external/saveformat"), m_pExportFormatComboBox->currentIndex());
    for (int i = 0; i < eExternalCount; ++i)
        settings.setValue(QLatin1String(kEditorKeys[i]), m_pExternalLineEdit[i]->text());
    // Stored as a slot number and not as the editor's path, so the order of the slots matters to
    // existing files.
    settings.setValue(QStringLiteral("external/index"), static_cast<int>(CheckedExternalIndex()));
    settings.setValue(QStringLiteral("external/exportprefix"), m_pPrefixLineEdit->text());
    settings.setValue(QStringLiteral("external/exportsuffix"), m_pSuffixLineEdit->text());

    settings.setValue(QStringLiteral("gamma/value"), m_pHDRGammaSpinBox->value());
    settings.setValue(QStringLiteral("gamma/view"), m_pHDRGammaViewCheckBox->isChecked());

    // The language does not go into this settings object but to COptions. The combo box carries
    // the locale as item data, so the visible name can be translated freely.
    COptions::getInstance()->SetLocale(m_pLanguageComboBox->currentData().toString());

    // Stores Qt's check state, 0 for unchecked and 2 for checked. FromSettings reads it with
    // toBool, which takes 2 as true. The tool tip option below works the same way.
    settings.setValue(QStringLiteral("OpenCL/activated"), static_cast<int>(m_pOpenCLCheckBox->checkState()));

    settings.setValue(QStringLiteral("compression/level"), m_pCompressionSlider->GetValueF());
    settings.setValue(QStringLiteral("compression/undosave"), m_bUndoSaveStored);
    settings.setValue(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    settings.setValue(QStringLiteral("compression/undosafetymem"), m_pUndoSafetySpinBox->value());

    settings.setValue(QStringLiteral("previewsize/value"), m_pPreviewSizeSpinBox->value());
    const int mode = m_pPreviewFastButton->isChecked() ? 2 : (m_pPreviewOneToOneButton->isChecked() ? 1 : 0);
    settings.setValue(QStringLiteral("previewsize/mode"), mode);

    settings.setValue(QStringLiteral("ToolTips/enabled"),
                      static_cast<int>(m_pToolTipsCheckBox->checkState()));
    // The keys repeat the names of the control members. They belong to the file format, so
    // renaming a member must leave its key alone.
    const QString a = QStringLiteral("automatics/");
    settings.setValue(a + QStringLiteral("m_pAutoFirstImageComboBox"),
                      m_pAutoFirstImageComboBox->currentIndex());
    settings.setValue(a + QStringLiteral("m_pResetHDRAlgorithmCheckBox"),
                      m_pResetHDRAlgorithmCheckBox->isChecked());
    settings.setValue(a + QStringLiteral("m_pAutoSafeBoxCheckBox"), m_pAutoSafeBoxCheckBox->isChecked());
    settings.setValue(a + QStringLiteral("m_pAutoUndoRAWCheckBox"), m_pAutoUndoRAWCheckBox->isChecked());
    settings.setValue(a + QStringLiteral("m_pAutoUndoHDRpaintCheckBox"),
                      m_pAutoUndoHDRpaintCheckBox->isChecked());
    settings.setValue(a + QStringLiteral("m_pAutoUndoStencilCheckBox"),
                      m_pAutoUndoStencilCheckBox->isChecked());
    settings.setValue(a + QStringLiteral("m_pAutoUndoSelectivePaintCheckBox"),
                      m_pAutoUndoSelectivePaintCheckBox->isChecked());
    settings.setValue(a + QStringLiteral("m_pAutoRawDevOnImportCheckBox"),
                      m_pAutoRawDevOnImportCheckBox->isChecked());

    // The controls and the file agree from here on; the next change reported to anythingChanged
    // enables the button again.
    m_pApplyButton->setEnabled(false);
    settingsFile.Save();
    PublishValues();
    // PublishValues makes the same test. A window that is not installed saves its file but leaves
    // the running program as it is.
    if (g_pOptionsWindow == this)
        AppOptions()->HandOn(CAppOptions::eEngine | CAppOptions::eProgram);
}

// Loads the file into the controls and publishes the result. For most options a missing key leaves
// the control as it was. The paths, the first editor slot, the gamma view and OpenCL are set in
// any case, so for them a missing key means empty or off. The constructor calls this on top of the
// defaults, and cancelClicked uses it to drop changes that were not applied.
void HDROptionsWindow::FromSettings()
{
    AssertGuiThread();
    // Whether the engine may use OpenCL, before the box's own changes reach the engine.
    const bool openCLAllowed = MP_UI_GetCalcForceMode() == 0;
    CSettingsFile settingsFile(OptionsFilePath(), CSettingsFile::eRead);
    QSettings& settings = *settingsFile;
    const auto has = [&settings](const char* key) { return settings.contains(QLatin1String(key)); };
    const auto value = [&settings](const char* key) { return settings.value(QLatin1String(key)); };

    for (int i = 0; i < ePathCount; ++i)
        m_pPathLineEdit[i]->setText(value(kPathKeys[i]).toString());
    if (has("external/useoriginalpath"))
        m_pUseOriginalPathCheckBox->setChecked(value("external/useoriginalpath").toBool());
    if (has("external/saveformat"))
        SetComboIndexFrom(m_pExportFormatComboBox, value("external/saveformat"));
    // Slot 0 is set even without a stored value and is then empty; the other slots keep their text
    // when their key is missing.
    m_pExternalLineEdit[0]->setText(value(kEditorKeys[0]).toString());
    for (int i = 1; i < eExternalCount; ++i)
        if (has(kEditorKeys[i]))
            m_pExternalLineEdit[i]->setText(value(kEditorKeys[i]).toString());
    // Any number outside the slots falls back to 0, as does text that is not a number. A stored 7
    // or -1 therefore selects the first editor, and the loop below leaves exactly one box checked.
    int editorIndex = 0;
    if (has("external/index"))
    {
        const int index = value("external/index").toInt();
        editorIndex = index >= 0 && index < eExternalCount ? index : 0;
    }
    for (int i = 0; i < eExternalCount; ++i)
        m_pExternalCheckBox[i]->setChecked(i == editorIndex);
    if (has("external/exportprefix"))
        m_pPrefixLineEdit->setText(value("external/exportprefix").toString());
    if (has("external/exportsuffix"))
        m_pSuffixLineEdit->setText(value("external/exportsuffix").toString());
    if (has("gamma/value"))
        SetDoubleFrom(m_pHDRGammaSpinBox, value("gamma/value"));
    // The key is tested first, and a missing one switches the view off instead of keeping the
    // current state.
    m_pHDRGammaViewCheckBox->setChecked(has("gamma/view") && value("gamma/view").toBool());
    FromLocale();

    // A disabled box does not take the stored choice, so a file written on another machine cannot
    // switch it on by itself.
    if (!m_pOpenCLCheckBox->isEnabled())
        m_pOpenCLCheckBox->setChecked(false);
    else
        m_pOpenCLCheckBox->setChecked(value("OpenCL/activated").toBool());
    // While the engine may use OpenCL the box shows on, whatever the file holds.
    if (openCLAllowed)
        m_pOpenCLCheckBox->setChecked(true);

    float level = 0.0f;
    if (ReadFiniteFloat(value("compression/level"), &level))
    {
        m_pCompressionSlider->SetValueF(level);
        CompressionLevelChanged();
    }
    if (has("compression/undosave"))
    {
        // The stored choice goes into the member that is published and saved; UndoSaveChanged is
        // then called explicitly to react to the new value.
        m_bUndoSaveStored = value("compression/undosave").toBool();
        UndoSaveChanged();
    }
    if (has("compression/undoamountindex"))
        SetComboIndexFrom(m_pUndoMaxAmount, value("compression/undoamountindex"));
    if (has("compression/undosafetymem"))
        SetDoubleFrom(m_pUndoSafetySpinBox, value("compression/undosafetymem"));
    if (has("previewsize/value"))
        SetDoubleFrom(m_pPreviewSizeSpinBox, value("previewsize/value"));
    if (has("previewsize/mode"))
    {
        int mode = value("previewsize/mode").toInt();
        // The engine knows the modes 0..2 only; any other stored number means neither button.
        if (mode < 0 || mode > 2)
            mode = 0;
        // The size box is unlocked first and locked again for modes 1 and 2. Without the first
        // step, going back from mode 2 to mode 0 would leave it locked.
        m_pPreviewSizeSpinBox->setEnabled(true);
        m_pPreviewOneToOneButton->setChecked(mode == 1);
        m_pPreviewFastButton->setChecked(mode == 2);
        if (mode != 0)
            m_pPreviewSizeSpinBox->setEnabled(false);
    }
    if (has("ToolTips/enabled"))
        m_pToolTipsCheckBox->setCheckState(value("ToolTips/enabled").toBool() ? Qt::Checked : Qt::Unchecked);
    if (has("automatics/m_pAutoFirstImageComboBox"))
        SetComboIndexFrom(m_pAutoFirstImageComboBox, value("automatics/m_pAutoFirstImageComboBox"));
    // Pairs the file keys with their boxes, so that all of them follow one rule: a missing key
    // leaves the box unchanged. The keys must match those written in applyClicked letter by
    // letter.
    const struct
    {
        const char* key;
        QCheckBox* box;
    } boxes[] = {
        {"automatics/m_pResetHDRAlgorithmCheckBox", m_pResetHDRAlgorithmCheckBox},
        {"automatics/m_pAutoSafeBoxCheckBox", m_pAutoSafeBoxCheckBox},
        {"automatics/m_pAutoUndoRAWCheckBox", m_pAutoUndoRAWCheckBox},
        {"automatics/m_pAutoUndoHDRpaintCheckBox", m_pAutoUndoHDRpaintCheckBox},
        {"automatics/m_pAutoUndoStencilCheckBox", m_pAutoUndoStencilCheckBox},
        {"automatics/m_pAutoUndoSelectivePaintCheckBox", m_pAutoUndoSelectivePaintCheckBox},
        {"automatics/m_pAutoRawDevOnImportCheckBox", m_pAutoRawDevOnImportCheckBox},
    };
    for (const auto& b : boxes)
        if (has(b.key))
            b.box->setChecked(value(b.key).toBool());
    // Runs before publishing because it replaces characters not allowed in the prefix and suffix;
    // PublishValues then copies the filtered texts.
    UpdateExportRows();
    PublishValues();
}

// Resets the controls of the chosen pages and publishes the result. The settings file keeps its
// old content until applyClicked runs, so a reset can still be cancelled for the options the file
// holds.
void HDROptionsWindow::defaultClickedSelective(bool bProgram, bool bExport, bool bCalculation,
                                               bool bFileFormat, bool bAutomatics)
{
    AssertGuiThread();
    if (bProgram)
    {
        for (GUI::QLineEditExt* edit : m_pPathLineEdit)
            edit->setText(QString());
        // OpenCL is on by default wherever the box can be used, and off where it is disabled.
        m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled());
        m_pHDRGammaSpinBox->setValue(2.2);
        m_pHDRGammaViewCheckBox->setChecked(false);
        m_pCompressionSlider->SetValueF(0.2f);
        m_bUndoSaveStored = true;
        // Both start negative, so a query that leaves them alone fails the test below and the spin
        // box keeps its value.
        double total = -1.0;
        double free = -1.0;
        // The byte array needs a name of its own: the call gets a pointer into its data, which
        // must stay valid until the call returns.
        const QByteArray folder = QFile::encodeName(CAppPaths::UserDataFolder() + QLatin1Char('/'));
        MP_UI_GetDiskSpaceInformationInGB(folder.constData(), &total, &free);
        // A tenth of the disk, cut to whole gigabytes: a total of 476.9 gives 47.
        if (total > 0.0)
            m_pUndoSafetySpinBox->setValue(std::trunc(total / 10.0));
        m_pUndoMaxAmount->setCurrentIndex(5);
        m_pPreviewSizeSpinBox->setValue(1.0);
        // The size box is freed together with clearing both mode buttons, which stands for mode 0,
        // the one in which the size can be edited.
        m_pPreviewSizeSpinBox->setEnabled(true);
        m_pPreviewOneToOneButton->setChecked(false);
        m_pPreviewFastButton->setChecked(false);
    }
    if (bExport)
    {
        m_pExportFormatComboBox->setCurrentIndex(0);
        m_pUseOriginalPathCheckBox->setChecked(true);
        // No editor is preset on this platform: every slot empty, slot 0 chosen.
        for (GUI::QLineEditExt* edit : m_pExternalLineEdit)
            edit->setText(QString());
        int editorIndex = 0;
        for (int i = 0; i < eExternalCount; ++i)
            if (!m_pExternalLineEdit[i]->text().isEmpty())
            {
                editorIndex = i;
                break;
            }
        for (int i = 0; i < eExternalCount; ++i)
            m_pExternalCheckBox[i]->setChecked(i == editorIndex);
        m_pPrefixLineEdit->setText(QString());
        m_pSuffixLineEdit->setText(QStringLiteral("Lumivex"));
        // Rebuilds the example line after the prefix, suffix and format have been set.
        UpdateExportRows();
    }
    if (bCalculation)
    {
        // The file holds none of this page's values, so they start from these defaults each time a
        // window is constructed. The same goes for the file format page below.
        m_pQualitySlider->SetToCenterValue();
        m_pSuperquadricSlider->SetToCenterValue();
        // Checks the second of the six buttons and clears the others, so that exactly one rate is
        // chosen.
        for (int i = 0; i < 6; ++i)
            m_pSampleRateButtons[i]->setChecked(i == 1);
        qualityChanged();
        m_pBlurModeComboBox->setCurrentIndex(1);
        m_pOptimizeSlider->SetToCenterValue();
        optimizeChanged();
        m_pTM3dRSlider->SetValueF(0.0f);
        // Selecting "Linear" sets the weights; when it is selected already the selection reports nothing.
        if (m_pLuminancePresetsComboBox->currentIndex() == 1)
            luminancePresetSelected();
        else
            m_pLuminancePresetsComboBox->setCurrentIndex(1);
    }
    if (bFileFormat)
    {
        m_pJpegQualitySlider->SetToCenterValue();
        m_pJpegOptimizeCheckBox->setChecked(false);
        m_pJpegProgressiveCheckBox->setChecked(false);
        m_pTiffCompressionComboBox->setCurrentIndex(3);
        m_pPngCompressionComboBox->setCurrentIndex(2);
        m_pPngInterlacedCheckBox->setChecked(false);
    }
    if (bAutomatics)
    {
        m_pAutoFirstImageComboBox->setCurrentIndex(0);
        m_pResetHDRAlgorithmCheckBox->setChecked(true);
        m_pAutoSafeBoxCheckBox->setChecked(true);
        m_pAutoUndoRAWCheckBox->setChecked(false);
        m_pAutoUndoHDRpaintCheckBox->setChecked(false);
        m_pAutoUndoStencilCheckBox->setChecked(false);
        m_pAutoUndoSelectivePaintCheckBox->setChecked(false);
        m_pAutoRawDevOnImportCheckBox->setChecked(true);
    }
    PublishValues();
}

void HDROptionsWindow::defaultClicked()
{
    // Only the page on show is reset; the never-shown pages are never visible.
    QWidget* const pages[5] = {m_pProgramPage, m_pExportPage, m_pCalcPage, m_pFileFormatPage,
                               m_pAutomaticsPage};
    // The position of a page in the array has to match the position of its flag in
    // defaultClickedSelective. The tab widget hides the pages that are not current, so one flag at
    // most ends up true.
    for (int i = 0; i < 5; ++i)
        if (pages[i] && pages[i]->isVisibleTo(this))
            defaultClickedSelective(i == 0, i == 1, i == 2, i == 3, i == 4);
}

void HDROptionsWindow::confirmClicked()
{
    // Applies even when nothing was changed, so the file is rewritten on each OK.
    applyClicked();
    accept();
}

void HDROptionsWindow::cancelClicked()
{
    // Changes were published as they were made, so closing alone would leave them in force.
    // Reading the file again restores the controls and the published values it covers.
    FromSettings();
    reject();
}

void HDROptionsWindow::CloseControlled()
{
    close();
}

// ---------------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------------

void HDROptionsWindow::ShowNotice(const QString& text)
{
    HDRMessageBox box(this, QMessageBox::Warning, QString(), text, QString(), tr("Ok"));
    CDialogAnswerer::ExecMessageBox(&box);
}

void HDROptionsWindow::anythingChanged()
{
    // The control that reported is known through sender(), which is null on a direct call. The
    // null test matters while the pages are being built: a null sender would otherwise equal a
    // control pointer that is not set yet.
    QObject* const from = sender();
    if (from && from == m_pLanguageComboBox)
        ShowNotice(tr("Messagebox Erfordert einen Neustart des Programms."));
    // The warning appears when the safety questions are switched off, not when they are switched
    // on again.
    if (from && from == m_pAutoSafeBoxCheckBox && !m_pAutoSafeBoxCheckBox->isChecked())
        ShowNotice(tr("Das Abschalten der Sicherheitsabfragen ist gefährlich."));

    // Comes before PublishValues so that the filtered prefix and suffix are published and not the
    // raw input.
    UpdateExportRows();
    // The button is created after the pages, so reports sent while they are being built find none.
    if (m_pApplyButton)
        m_pApplyButton->setEnabled(true);
    PublishValues();
}

void HDROptionsWindow::UpdateExportRows()
{
    // Reports arrive while the pages are being built, too.
    if (m_pUseOriginalPathCheckBox && m_pFileNameExampleLabel && m_pSuffixLineEdit && m_pPrefixLineEdit)
    {
        // The naming controls are shown only while the original path is in use. Their texts are
        // filtered and the example is rebuilt even when they are hidden.
        const bool rows = m_pUseOriginalPathCheckBox->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{m_pPrefixLabel, m_pPrefixLineEdit, m_pSuffixLabel,
                                                          m_pSuffixLineEdit, m_pFileNameExampleLabel})
            w->setVisible(rows);
        // Filtering writes to the edits themselves, so it has to precede reading them for the
        // example. Prefix "a/b" and suffix "v1" with the first format give "->
        // a_b_Dateiname_v1.tif" where the word is not translated.
        SetFilteredText(m_pPrefixLineEdit);
        SetFilteredText(m_pSuffixLineEdit);
        const QString prefix = m_pPrefixLineEdit->text();
        const QString suffix = m_pSuffixLineEdit->text();
        QString example = QStringLiteral("-> <b>");
        if (!prefix.isEmpty())
            example += prefix + QLatin1Char('_');
        example += tr("Dateiname");
        if (!suffix.isEmpty())
            example += QLatin1Char('_') + suffix;
        // Looked up by the position in the format combo box, so the order has to follow its
        // entries. An index outside 0 to 2, or no combo box yet, leaves the extension out.
        static const char* const extensions[3] = {".tif", ".exr", ".hdr"};
        const int format = m_pExportFormatComboBox ? m_pExportFormatComboBox->currentIndex() : -1;
        if (format >= 0 && format < 3)
            example += QLatin1String(extensions[format]);
        example += QStringLiteral("</b>");
        m_pFileNameExampleLabel->setText(example);
    }
}

void HDROptionsWindow::tabChanged(int index)
{
    QString text;
    // An index without a page gives null, which matches none of the existing pages and so ends in
    // the general program text.
    QWidget* page = m_pTabWidget ? m_pTabWidget->widget(index) : nullptr;
    if (page == m_pAutomaticsPage)
        text = tr("HDROptionsWindow Automatics");
    else if (page == m_pCalcPage)
        text = tr("HDROptionsWindow Berechnung lumivex");
    else if (page == m_pFileFormatPage)
        text = tr("HDROptionsWindow Fileformat");
    else
        text = tr("HDROptionsWindow Programm lumivex") + tr("HDROptionsWindow ToolTips") +
               tr("HDROptionsWindow GammaConversion") + tr("HDROptionsWindow Compression") +
               tr("HDROptionsWindow Previewsize");
    if (g_pInfoDockWidget)
    {
        // The dock gets the text first, and the window's own view then copies the dock's finished
        // document, so both look the same. Without a dock the view takes the text directly.
        g_pInfoDockWidget->UpdateText(text);
        if (m_pInfoBrowser)
            m_pInfoBrowser->setHtml(g_pInfoDockWidget->m_pTextBrowser->document()->toHtml());
    }
    else if (m_pInfoBrowser)
    {
        m_pInfoBrowser->setHtml(text);
    }
}

void HDROptionsWindow::showEvent(QShowEvent* event)
{
    m_bApplied = false;
    // Has to happen before the tab is selected below, because tabChanged overwrites the dock's
    // text. done() puts the remembered text back.
    m_sPreviousInfoText = g_pInfoDockWidget ? g_pInfoDockWidget->m_sText : QString();
    m_bInfoTextRemembered = true;
    // The tab widget reports a change only when the index really changes. If the first tab is
    // already current, tabChanged has to be called directly to fill in the help text.
    if (m_pTabWidget->currentIndex() != 0)
        m_pTabWidget->setCurrentIndex(0);
    else
        tabChanged(0);
    // Opening the window counts as unchanged, whatever was reported while the controls were being
    // filled.
    m_pApplyButton->setEnabled(false);
    HDRInfoDialog::showEvent(event);
}

void HDROptionsWindow::done(int r)
{
    // Only a showing remembered a text to give back.
    if (g_pInfoDockWidget && m_bInfoTextRemembered)
        g_pInfoDockWidget->UpdateText(m_sPreviousInfoText);
    // Cleared so that a further done() without a showing in between does not put an outdated text
    // into the dock.
    m_bInfoTextRemembered = false;
    HDRInfoDialog::done(r);
}

// ---------------------------------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------------------------------

QString HDROptionsWindow::GetPath(EPaths kind) const
{
    // Reads the published record and no control. The cast works by number, so both enums must list
    // the paths in the same order.
    return AppOptions()->Get()->Path(static_cast<SAppOptions::SProgram::EPath>(kind));
}

QString HDROptionsWindow::GetExternal(EExternals slot) const
{
    // Here too the slot numbers of both enums have to agree.
    return AppOptions()->Get()->Editor(static_cast<SAppOptions::SExport::EEditor>(slot));
}

unsigned int HDROptionsWindow::GetExternalIndex() const
{
    return AppOptions()->Get()->exported.uiEditorIndex;
}

// Checks one slot and clears the others, then publishes the choice. The settings file gets it with
// the next apply. The index is unsigned, so a negative number passed in becomes huge and is
// ignored like any other outside the slots.
void HDROptionsWindow::SetExternalCheckboxByIndex(unsigned int index)
{
    AssertGuiThread();
    if (index >= eExternalCount)
        return;
    for (int i = 0; i < eExternalCount; ++i)
        m_pExternalCheckBox[i]->setChecked(static_cast<unsigned int>(i) == index);
    PublishValues();
}

int HDROptionsWindow::GetExportFormatIndex() const
{
    return AppOptions()->Get()->exported.iFormatIndex;
}

bool HDROptionsWindow::IsUseOriginalPath() const
{
    return AppOptions()->Get()->exported.bUseOriginalPath;
}

QString HDROptionsWindow::GetExportPrefix() const
{
    return AppOptions()->Get()->exported.strPrefix;
}

QString HDROptionsWindow::GetExportSuffix() const
{
    return AppOptions()->Get()->exported.strSuffix;
}

bool HDROptionsWindow::IsHDRGammaViewOn() const
{
    // The gamma view is part of the document settings, where PublishValues puts it, and not of the
    // options record like the values around it.
    return DocumentSettings()->HDRGammaView();
}

bool HDROptionsWindow::IsToolTipsOn() const
{
    return AppOptions()->Get()->program.bToolTips;
}

int HDROptionsWindow::GetUndoMaxAmountIndex() const
{
    return AppOptions()->Get()->program.iUndoMaxAmountIndex;
}

double HDROptionsWindow::GetUndoSafetyGB() const
{
    return AppOptions()->Get()->program.dUndoSafetyGB;
}

bool HDROptionsWindow::IsResetHDRAlgorithmOn() const
{
    return AppOptions()->Get()->automatics.bResetHDRAlgorithm;
}

bool HDROptionsWindow::IsSafetyQuestionOn() const
{
    return AppOptions()->Get()->automatics.bSafetyQuestions;
}

bool HDROptionsWindow::IsAutoUndoStencilOn() const
{
    return AppOptions()->Get()->automatics.bAutoUndoStencil;
}

void HDROptionsWindow::SetLuminanceRGBBySliderValues()
{
    // Any thread: the weights come from the document settings, never from the sliders.
    ApplyLuminanceWeights(DocumentSettings()->PostProcessingModes());
}

void HDROptionsWindow::SetLuminanceRGBSliderValues(float r, float g, float b)
{
    AssertGuiThread();
    m_pLuminanceRSlider->SetValueF(r);
    m_pLuminanceGSlider->SetValueF(g);
    m_pLuminanceBSlider->SetValueF(b);
    // The order matters: publishing carries the slider values into the document settings, and the
    // next line applies the weights from there. What counts is what the sliders hold after being
    // set, not the arguments.
    PublishValues();
    ApplyLuminanceWeights(DocumentSettings()->PostProcessingModes());
}

void HDROptionsWindow::ShowPixmap(QLabel* label, const uint32_t* buffer, int width, int height)
{
    // This image only wraps the caller's buffer, with four bytes a pixel: a width of 640 gives
    // rows of 2560 bytes, so the rows must follow one another without padding.
    QImage image(reinterpret_cast<const uchar*>(buffer), width, height, width * 4, QImage::Format_ARGB32);
    // The deep copy separates the picture from the buffer, which stays the caller's and may be
    // freed or reused once this method returns.
    QImage copy = image.copy();
    HDRPixmapCreator creator(&copy);
    label->setPixmap(creator.m_Pixmap);
}
