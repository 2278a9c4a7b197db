// The option store: "options.ini" created at first start with its 32 keys, what applying hands to the
// engine, and how each stored key is read back (missing, out of range, non-finite, both float forms).
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>

#include <cmath>
#include <functional>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "options_support.h"
#include "settings/CAppOptions.h"

namespace
{
// The complete set of keys in the file, written as group/name. Some names are those of controls
// and still belong to the file format: renaming one would lose the value in existing files. A new
// option needs its key here and in the count checked below.
const QStringList kAllKeys = {
    "paths/projects",
    "paths/series",
    "paths/single",
    "paths/results",
    "paths/presets",
    "external/useoriginalpath",
    "external/saveformat",
    "external/editor",
    "external/editor_cs6",
    "external/editor_lr4",
    "external/editor_ele11",
    "external/index",
    "external/exportprefix",
    "external/exportsuffix",
    "gamma/value",
    "gamma/view",
    "OpenCL/activated",
    "compression/level",
    "compression/undosave",
    "compression/undoamountindex",
    "compression/undosafetymem",
    "previewsize/value",
    "previewsize/mode",
    "ToolTips/enabled",
    "automatics/m_pAutoFirstImageComboBox",
    "automatics/m_pResetHDRAlgorithmCheckBox",
    "automatics/m_pAutoSafeBoxCheckBox",
    "automatics/m_pAutoUndoRAWCheckBox",
    "automatics/m_pAutoUndoHDRpaintCheckBox",
    "automatics/m_pAutoUndoStencilCheckBox",
    "automatics/m_pAutoUndoSelectivePaintCheckBox",
    "automatics/m_pAutoRawDevOnImportCheckBox",
};

// Sorts its own copy, so key lists can be compared whatever order the file gives them in.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

using OptionsStore = OptionsWindowTest;

// Construction without a file writes the defaults and passes them to the engine, with no click on
// Apply.
TEST_F(OptionsStore, FirstStartWritesAllKeysAndHandsTheDefaultsToTheEngine)
{
    ASSERT_FALSE(QFile::exists(IniPath()));
    // Each engine value starts away from its default, so a default found afterwards proves that
    // the window set it.
    MP_UI_SetHDRGammaValue(1.0f);
    MP_UI_SetCompressionLevel(4);
    MP_UI_SetPreviewSize(2.0f);
    MP_UI_SetPreviewScaleMode(2);
    MP_UI_SetSaveTimeLineMode(1);
    HDROptionsWindow* w = Build();
    // The constructor also registers the window in the global pointer.
    EXPECT_EQ(g_pOptionsWindow, w);
    ASSERT_EQ(kAllKeys.size(), 32);
    // Comparing the whole sorted list finds missing keys as well as surplus ones. It also covers
    // the empty values below, since a missing key would read as an empty string too.
    EXPECT_EQ(Sorted(StoredKeys()), Sorted(kAllKeys));
    EXPECT_FLOAT_EQ(MP_UI_GetHDRGammaValue(), 2.2f);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 1.0f);
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 0);
    EXPECT_EQ(MP_UI_GetSaveTimeLineMode(), 0);
    EXPECT_TRUE(w->IsApplied());
    EXPECT_FALSE(w->m_pApplyButton->isEnabled());
    // Stored values, read back as the types they were written with.
    EXPECT_EQ(Stored("external/exportsuffix").toString(), QStringLiteral("Lumivex"));
    EXPECT_EQ(Stored("external/exportprefix").toString(), QString());
    EXPECT_EQ(Stored("external/index").toInt(), 0);
    // The level is stored as a fraction of the highest level: 1 of 5 is 0.2.
    EXPECT_FLOAT_EQ(Stored("compression/level").toFloat(), 0.2f);
    EXPECT_EQ(Stored("compression/undoamountindex").toInt(), 5);
    // The tooltip switch is stored as a number, where 2 is on and 0 is off, and not as a boolean
    // like the automatics.
    EXPECT_EQ(Stored("ToolTips/enabled").toInt(), 2);
    EXPECT_TRUE(Stored("automatics/m_pAutoSafeBoxCheckBox").toBool());
    EXPECT_FALSE(Stored("automatics/m_pAutoUndoRAWCheckBox").toBool());
    // The language goes to language.ini, never here.
    EXPECT_FALSE(StoredKeys().join(' ').contains(QStringLiteral("locale"), Qt::CaseInsensitive));
    EXPECT_TRUE(m_notices.isEmpty());
}

// Writing replaces the whole set of keys, so what the window does not know disappears from the
// file, both at construction and at a later apply.
TEST_F(OptionsStore, ApplyDropsKeysOfOtherOrigin)
{
    WriteIniText("[paths]\nprojects=/tmp\n[foreign]\nkey=1\n");
    HDROptionsWindow* w = Build();
    EXPECT_EQ(Sorted(StoredKeys()), Sorted(kAllKeys));
    w->m_pPathLineEdit[HDROptionsWindow::ePathSeries]->setText(QStringLiteral("/x"));
    // The temporary QSettings object ends with this statement and writes its key to the file, so
    // the key is there before the apply.
    QSettings(IniPath(), QSettings::IniFormat).setValue(QStringLiteral("other/key"), 3);
    w->applyClicked();
    EXPECT_EQ(Sorted(StoredKeys()), Sorted(kAllKeys));
    EXPECT_EQ(Stored("paths/series").toString(), QStringLiteral("/x"));
}

// Each case stores just the keys it is about. Everything else is missing from the file and so
// falls back to its default.
TEST_F(OptionsStore, StoredKeysAreReadByTheirRules)
{
    struct Case
    {
        const char* name;
        QByteArray ini;
        // Gets the window built from the case's text and checks controls, getters and engine
        // together.
        std::function<void(HDROptionsWindow*)> check;
    };
    const Case cases[] = {
        {"projects alone", "[paths]\nprojects=/data/projects\n",
         [](HDROptionsWindow* w)
         {
             EXPECT_EQ(w->m_pPathLineEdit[0]->text(), QStringLiteral("/data/projects"));
             for (int i = 1; i < HDROptionsWindow::ePathCount; ++i)
                 EXPECT_TRUE(w->m_pPathLineEdit[i]->text().isEmpty());
             EXPECT_TRUE(w->m_pExternalLineEdit[0]->text().isEmpty());
             EXPECT_FALSE(w->m_pHDRGammaViewCheckBox->isChecked());
             EXPECT_FALSE(w->m_pOpenCLCheckBox->isChecked());
             EXPECT_EQ(w->GetExternalIndex(), 0u);
             // Every other control keeps its default.
             EXPECT_DOUBLE_EQ(w->m_pHDRGammaSpinBox->value(), 2.2);
             EXPECT_EQ(w->m_pSuffixLineEdit->text(), QStringLiteral("Lumivex"));
             EXPECT_EQ(w->m_pCompressionSlider->GetValueInt(), 1);
             EXPECT_TRUE(w->m_pAutoSafeBoxCheckBox->isChecked());
             EXPECT_TRUE(w->m_pToolTipsCheckBox->isChecked());
         }},
        {"index 7", "[external]\nindex=7\n",
         [](HDROptionsWindow* w)
         {
             // An index above or below the four slots reads as slot 0, so one box is on even with
             // a damaged value.
             EXPECT_EQ(w->GetExternalIndex(), 0u);
             EXPECT_TRUE(w->m_pExternalCheckBox[0]->isChecked());
         }},
        {"index -1", "[external]\nindex=-1\n",
         [](HDROptionsWindow* w)
         {
             EXPECT_EQ(w->GetExternalIndex(), 0u);
             EXPECT_TRUE(w->m_pExternalCheckBox[0]->isChecked());
             EXPECT_FALSE(w->m_pExternalCheckBox[1]->isChecked());
         }},
        {"index 2", "[external]\nindex=2\n",
         [](HDROptionsWindow* w)
         {
             EXPECT_EQ(w->GetExternalIndex(), 2u);
             for (int i = 0; i < 4; ++i)
                 EXPECT_EQ(w->m_pExternalCheckBox[i]->isChecked(), i == 2);
         }},
        {"preview mode 2", "[previewsize]\nmode=2\n",
         [](HDROptionsWindow* w)
         {
             // Mode 2 presses the fast button, and the free size is locked at once, just as after
             // a click.
             EXPECT_TRUE(w->m_pPreviewFastButton->isChecked());
             EXPECT_FALSE(w->m_pPreviewOneToOneButton->isChecked());
             EXPECT_FALSE(w->m_pPreviewSizeSpinBox->isEnabled());
             EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 2);
         }},
        {"preview mode 9", "[previewsize]\nmode=9\n",
         [](HDROptionsWindow* w)
         {
             // An unknown mode counts as mode 0: no button is pressed, the size can be edited, and
             // the engine does not get the 9.
             EXPECT_FALSE(w->m_pPreviewFastButton->isChecked());
             EXPECT_FALSE(w->m_pPreviewOneToOneButton->isChecked());
             EXPECT_TRUE(w->m_pPreviewSizeSpinBox->isEnabled());
             EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 0);
         }},
        {"tooltips 2", "[ToolTips]\nenabled=2\n",
         [](HDROptionsWindow* w) { EXPECT_TRUE(w->IsToolTipsOn()); }},
        {"tooltips 0", "[ToolTips]\nenabled=0\n",
         [](HDROptionsWindow* w) { EXPECT_FALSE(w->IsToolTipsOn()); }},
        {"gamma not finite", "[gamma]\nvalue=nan\nview=true\n",
         [](HDROptionsWindow* w)
         {
             // A value that is not a number is dropped for the default 2.2, but the other key of
             // the group is still read.
             EXPECT_DOUBLE_EQ(w->m_pHDRGammaSpinBox->value(), 2.2);
             EXPECT_TRUE(w->IsHDRGammaViewOn());
         }},
        {"gamma 3.5", "[gamma]\nvalue=3.5\n",
         [](HDROptionsWindow* w)
         {
             EXPECT_DOUBLE_EQ(w->m_pHDRGammaSpinBox->value(), 3.5);
             EXPECT_FLOAT_EQ(MP_UI_GetHDRGammaValue(), 3.5f);
         }},
        {"combo indexes outside their lists", "[external]\nsaveformat=9\n[compression]\nundoamountindex=-3\n",
         [](HDROptionsWindow* w)
         {
             // Each list falls back to its own default instead of the nearest valid entry: 9
             // becomes 0 here, and -3 becomes 5 below.
             EXPECT_EQ(w->GetExportFormatIndex(), 0);
             EXPECT_EQ(w->GetUndoMaxAmountIndex(), 5);
         }},
        {"automatics", "[automatics]\nm_pAutoUndoRAWCheckBox=true\nm_pAutoRawDevOnImportCheckBox=false\n",
         [](HDROptionsWindow* w)
         {
             EXPECT_TRUE(w->m_pAutoUndoRAWCheckBox->isChecked());
             EXPECT_FALSE(w->m_pAutoRawDevOnImportCheckBox->isChecked());
             EXPECT_TRUE(AppOptions()->Get()->automatics.bAutoUndoRAW);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The text has to be written before Build(), which reads it and then writes the complete
        // file over it.
        WriteIniText(c.ini);
        c.check(Build());
        // Releasing the window here keeps it from being alive while the next case replaces the
        // file.
        m_window.reset();
    }
    // None of the cases switches the safety questions off or changes the language after
    // construction, so nothing may ask or warn.
    EXPECT_TRUE(m_notices.isEmpty());
}

// Both notations of a level have to give the same slider position and the same engine value.
TEST_F(OptionsStore, CompressionLevelReadsInBothFloatForms)
{
    // Qt 4 wrote the single-precision float as a serialised variant: type 135, four big-endian bytes.
    const char* const variants[6] = {"\\0\\0\\0\\x87\\0\\0\\0\\0",     "\\0\\0\\0\\x87>L\\xcc\\xcd",
                                     "\\0\\0\\0\\x87>\\xcc\\xcc\\xcd", "\\0\\0\\0\\x87?\\x19\\x99\\x9a",
                                     "\\0\\0\\0\\x87?L\\xcc\\xcd",     "\\0\\0\\0\\x87?\\x80\\0\\0"};
    for (int level = 0; level <= 5; ++level)
    {
        // The plain form is the level divided by five: level 3 is written as 0.6, and levels 0 and
        // 5 as 0 and 1.
        const QByteArray plain = QByteArray::number(level / 5.0, 'g', 6);
        const QByteArray forms[2] = {plain, QByteArray("@Variant(") + variants[level] + ")"};
        for (const QByteArray& form : forms)
        {
            SCOPED_TRACE(form.constData());
            WriteIniText("[compression]\nlevel=" + form + "\n");
            // Checks the file on its own first. If this holds and the slider is wrong, the fault
            // lies in the window's reading and not in the text of the case.
            ASSERT_FLOAT_EQ(Stored("compression/level").toFloat(), static_cast<float>(level) / 5.0f);
            // The engine is set to a level other than the expected one: 5 for level 0, and 0 for
            // the rest. A window that failed to pass the level on would be noticed.
            MP_UI_SetCompressionLevel(level == 0 ? 5 : 0);
            HDROptionsWindow* w = Build();
            // The fraction has to become a whole step again: 0.6 times five is level 3, even
            // though 0.6 has no exact float form.
            EXPECT_EQ(w->m_pCompressionSlider->GetValueInt(), level);
            EXPECT_EQ(MP_UI_GetCompressionLevel(), level);
            m_window.reset();
        }
    }
}

// FromSettings() passes the stored mode to the engine by itself; no apply is needed.
TEST_F(OptionsStore, ReadingHandsTheStoredPreviewModeAtOnce)
{
    HDROptionsWindow* w = Build();
    // Both engine and window stand at mode 0, so the 1 found later can come only from the changed
    // file.
    MP_UI_SetPreviewScaleMode(0);
    QSettings(IniPath(), QSettings::IniFormat).setValue(QStringLiteral("previewsize/mode"), 1);
    w->FromSettings();
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 1);
    EXPECT_TRUE(w->m_pPreviewOneToOneButton->isChecked());
    EXPECT_FALSE(w->m_pPreviewSizeSpinBox->isEnabled());
}

// With mode 1 the stored "on" is overruled: the box is off and disabled, its group is hidden, and
// the file is corrected to 0.
TEST_F(OptionsStore, CalculationForcedToTheProcessorKeepsOpenCLOff)
{
    WriteIniText("[OpenCL]\nactivated=2\n");
    // The mode has to be set before Build(), because availability is decided during construction.
    MP_UI_SetCalcForceMode(1);
    HDROptionsWindow* w = Build();
    EXPECT_FALSE(w->m_pOpenCLCheckBox->isEnabled());
    EXPECT_FALSE(w->m_pOpenCLCheckBox->isChecked());
    auto* group = qobject_cast<QGroupBox*>(w->m_pOpenCLCheckBox->parentWidget());
    // The title and visibility below are read through this pointer, so the test stops here if the
    // parent is no group box.
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isHidden());
    EXPECT_TRUE(group->title().endsWith(QStringLiteral(" (OpenCL nicht verfügbar)")));
    // Each round releases the engine to mode 0 and applies. The second round shows that the forced
    // mode is set at each apply, not just at the first.
    for (int i = 0; i < 2; ++i)
    {
        MP_UI_SetCalcForceMode(0);
        w->applyClicked();
        EXPECT_EQ(MP_UI_GetCalcForceMode(), 1);
        EXPECT_EQ(Stored("OpenCL/activated").toInt(), 0);
    }
}

// While OpenCL is available, the box starts on even though the file says off, and construction
// writes that choice back as 2.
TEST_F(OptionsStore, OpenCLAvailableShowsTheBoxOnWhateverTheFileHolds)
{
    WriteIniText("[OpenCL]\nactivated=0\n");
    MP_UI_SetCalcForceMode(0);
    HDROptionsWindow* w = Build();
    EXPECT_TRUE(w->m_pOpenCLCheckBox->isEnabled());
    EXPECT_TRUE(w->m_pOpenCLCheckBox->isChecked());
    EXPECT_FALSE(qobject_cast<QGroupBox*>(w->m_pOpenCLCheckBox->parentWidget())->isHidden());
    EXPECT_EQ(Stored("OpenCL/activated").toInt(), 2);
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);

    // Once the engine is forced, the file decides again: 2 and 0 read as on and off.
    MP_UI_SetCalcForceMode(1);
    // The order matters: the last value is 0, so the box is off when the apply after the loop
    // runs.
    for (const int stored : {2, 0})
    {
        QSettings(IniPath(), QSettings::IniFormat).setValue(QStringLiteral("OpenCL/activated"), stored);
        w->FromSettings();
        EXPECT_EQ(w->m_pOpenCLCheckBox->isChecked(), stored == 2) << stored;
    }
    // Off hands the forced processor mode to the engine.
    w->applyClicked();
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 1);
}

// Reading a stored "off" changes the box from its default and so raises the same warning as a
// click.
TEST_F(OptionsStore, StoredSafetyOffWarnsOnceDuringConstruction)
{
    WriteIniText("[automatics]\nm_pAutoSafeBoxCheckBox=false\n");
    HDROptionsWindow* w = Build();
    EXPECT_FALSE(w->IsSafetyQuestionOn());
    // Comparing the whole list also checks the count: the reading and writing during construction
    // together must not warn twice.
    EXPECT_EQ(m_notices,
              QStringList{QStringLiteral("Das Abschalten der Sicherheitsabfragen ist gefährlich.")});
    EXPECT_FALSE(AppOptions()->Get()->automatics.bSafetyQuestions);
}
