// The RAW development window's store, "rawdev.ini": read into the controls (outside input, each value
// checked against its control) and written from them.
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"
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
#include "settings/CDocumentSettings.h"
#include "theme/HDRTheme.h"
#include "kit/HDRSlider.h"
#include "MP_calc.h"
#include "views/MP_painters.h"
#include "settings/CSettingsFile.h"

namespace
{
// Both store methods touch widgets, so they must run on the GUI thread. The check is a Q_ASSERT,
// present only in builds with assertions on, and it passes when no application object exists.
void AssertStoreOnGuiThread()
{
    Q_ASSERT(!QCoreApplication::instance() ||
             QThread::currentThread() == QCoreApplication::instance()->thread());
}

// Counts from an outside file: only finite values of the right kind, within the control's table.
bool ReadInt(const QSettings& s, const char* key, int lo, int hi, int* value)
{
    // A missing key returns false with *value untouched, so the caller leaves its control as it
    // stands.
    if (!s.contains(QLatin1String(key)))
        return false;
    // toInt() yields 0 for text that is no number. Without the flag, a value such as "abc" would
    // pass as index 0 and select the first entry.
    bool ok = false;
    const int v = s.value(QLatin1String(key)).toInt(&ok);
    // Both bounds are inclusive. An empty combo box passes hi = -1, so with lo = 0 no value gets
    // through.
    if (!ok || v < lo || v > hi)
        return false;
    *value = v;
    return true;
}

// Works like ReadInt but knows no range: limiting the number is left to the control that receives
// it.
bool ReadDouble(const QSettings& s, const char* key, double* value)
{
    if (!s.contains(QLatin1String(key)))
        return false;
    bool ok = false;
    const double v = s.value(QLatin1String(key)).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}
} // namespace

// ---- rawdev.ini ----

QString HDRRAWDevelopmentWindow::SettingsFilePath()
{
    // Reader and writer both take the path from here, so they cannot drift apart.
    return CAppPaths::HomeFolder() + QStringLiteral("/Lumivex Halvero Pro/rawdev.ini");
}

// Restores the controls key by key. A key that is missing or rejected leaves its control at the
// state it had before the call, so an older or partly damaged file still restores the rest.
void HDRRAWDevelopmentWindow::FromSettings()
{
    AssertStoreOnGuiThread();
    const QString path = SettingsFilePath();
    if (QFile::exists(path))
    {
        // The lambdas below hold a reference into this object, so they are valid only inside this
        // block.
        CSettingsFile sFile(path, CSettingsFile::eRead);
        QSettings& s = *sFile;
        // toBool() takes empty text, "0" and "false" as false and any other text as true. Unlike
        // the numbers, a switch is therefore never rejected once its key exists.
        auto readBool = [&s](const char* key, QAbstractButton* b)
        {
            if (s.contains(QLatin1String(key)))
                b->setChecked(s.value(QLatin1String(key)).toBool());
        };
        auto readGroup = [&s](const char* key, QGroupBox* g)
        {
            if (s.contains(QLatin1String(key)))
                g->setChecked(s.value(QLatin1String(key)).toBool());
        };
        // The choice is stored by position, not by text: reordering or inserting entries changes
        // what an existing file selects. With three entries 0 to 2 are accepted, and a stored 3
        // leaves the current choice alone.
        auto readIndex = [&s](const char* key, QComboBox* c)
        {
            int v = 0;
            if (ReadInt(s, key, 0, c->count() - 1, &v))
                c->setCurrentIndex(v);
        };
        // The file's number is read as a double and narrowed to the slider's single precision. A
        // value that ToSettings wrote from a float survives this.
        auto readSlider = [&s](const char* key, HDRSlider* slider)
        {
            double v = 0.0;
            if (ReadDouble(s, key, &v))
                slider->SetValueF(static_cast<float>(v));
        };

        // Keys count from 1 and TypeButton() from 0: i = 0 reads "Typ1Button", i = 8 reads
        // "Typ9Button". The temporary byte array behind constData() lives until the call ends, so
        // the pointer must not be kept.
        for (int i = 0; i < 9; ++i)
            readBool(QStringLiteral("Typ%1Button").arg(i + 1).toLatin1().constData(), TypeButton(i));
        readGroup("m_pColorspaceGroupBox", m_pColorspaceGroupBox);
        readIndex("m_pColorspaceComboBox", m_pColorspaceComboBox);
        readBool("m_pOrientationCheckBox", m_pOrientationCheckBox);
        double scale = 0.0;
        // A stored 1000 ends as 400 and a stored 5 as 10, because setValue() clamps to the box's
        // range.
        if (ReadDouble(s, "m_pScaleSpinBox", &scale))
            m_pScaleSpinBox->setValue(scale); // the box keeps 10..400
        readIndex("m_pScaleComboBox", m_pScaleComboBox);
        readGroup("m_pWhiteBalanceGroupBox", m_pWhiteBalanceGroupBox);
        readGroup("m_pDenoiseGroupBox", m_pDenoiseGroupBox);
        // Each quality button has a key of its own, so an edited file can mark several as true.
        // They are applied in ascending order, the highest one last.
        readBool("m_pDenoiseQualityButton1", m_pDenoiseQualityButton1);
        readBool("m_pDenoiseQualityButton2", m_pDenoiseQualityButton2);
        readBool("m_pDenoiseQualityButton3", m_pDenoiseQualityButton3);
        readSlider("m_pDenoiseSlider", m_pDenoiseSlider);
        readBool("m_pDenoiseDarkCheckBox", m_pDenoiseDarkCheckBox);
        readBool("m_pDenoiseHotPixelCheckBox", m_pDenoiseHotPixelCheckBox);
        readGroup("m_pOptimizeGroupBox", m_pOptimizeGroupBox);
        readBool("m_pOptimizeExposureCheckBox", m_pOptimizeExposureCheckBox);
        readBool("m_pOptimizeDarkGreyCheckBox", m_pOptimizeDarkGreyCheckBox);
        readBool("m_pOptimizeLightsCheckBox", m_pOptimizeLightsCheckBox);
        readBool("m_pOptimizeUseSensorDataCheckBox", m_pOptimizeUseSensorDataCheckBox);
        readGroup("m_pAlignmentGroupBox", m_pAlignmentGroupBox);
        readBool("m_pAlignmentQualityButton1", m_pAlignmentQualityButton1);
        readBool("m_pAlignmentQualityButton2", m_pAlignmentQualityButton2);
        readBool("m_pAlignmentQualityButton3", m_pAlignmentQualityButton3);
        readBool("m_pAlignmentQualityButton4", m_pAlignmentQualityButton4);
        readBool("m_pAlignmentAutoCropCheckBox", m_pAlignmentAutoCropCheckBox);
        readIndex("m_pAlignmentReduceArtifactsComboBox", m_pAlignmentReduceArtifactsComboBox);
        readBool("m_pAlignmentDisplacementCheckBox", m_pAlignmentDisplacementCheckBox);
        readBool("m_pAlignmentRotateCheckBox", m_pAlignmentRotateCheckBox);
        readBool("m_pAlignmentZoomCheckBox", m_pAlignmentZoomCheckBox);
        readBool("m_pAlignmentDetailCheckBox", m_pAlignmentDetailCheckBox);
        readBool("m_pAlignmentMicroDetailsCheckBox", m_pAlignmentMicroDetailsCheckBox);
        readBool("m_pAlignmentAlignGeneticCheckBox", m_pAlignmentAlignGeneticCheckBox);
        readGroup("m_pDeGhostGroupBox", m_pDeGhostGroupBox);
        readBool("m_pDeGhostLocalCheckBox", m_pDeGhostLocalCheckBox);
        readIndex("m_pDeGhostLocalComboBox", m_pDeGhostLocalComboBox);
        readSlider("m_pDeGhostBlendSlider", m_pDeGhostBlendSlider);
        readSlider("m_pDeGhostSlider", m_pDeGhostSlider);
        readBool("m_pDeGhostPanoramaCheckBox", m_pDeGhostPanoramaCheckBox);
        readBool("m_pShowAgainCheckBox", m_pShowAgainCheckBox);
    }
    // Runs after the de-ghosting controls have their restored states, and also when there is no
    // file. It is called directly because setChecked() emits no clicked().
    deGhostLocalClicked();
}

// Writes the same keys that FromSettings reads. A control added or renamed must be changed in both
// methods, or its state is silently not restored.
void HDRRAWDevelopmentWindow::ToSettings()
{
    AssertStoreOnGuiThread();
    // The folder call comes before the settings file is opened.
    CAppPaths::MakeUserDataFolder();
    CSettingsFile sFile(SettingsFilePath());
    QSettings& s = *sFile;
    auto b = [&s](const char* key, const QAbstractButton* w)
    { s.setValue(QLatin1String(key), w->isChecked()); };
    auto g = [&s](const char* key, const QGroupBox* w) { s.setValue(QLatin1String(key), w->isChecked()); };
    // A combo box without a selection writes -1, which readIndex rejects, so the next load keeps
    // whatever is then selected.
    auto i = [&s](const char* key, const QComboBox* w) { s.setValue(QLatin1String(key), w->currentIndex()); };
    // Slider positions as single-precision values; Qt 6 writes them as plain decimals.
    auto f = [&s](const char* key, const HDRSlider* w) { s.setValue(QLatin1String(key), w->GetValueF()); };

    // The same 1-based names as in FromSettings, "Typ1Button" to "Typ9Button".
    for (int t = 0; t < 9; ++t)
        b(QStringLiteral("Typ%1Button").arg(t + 1).toLatin1().constData(), TypeButton(t));
    g("m_pColorspaceGroupBox", m_pColorspaceGroupBox);
    i("m_pColorspaceComboBox", m_pColorspaceComboBox);
    b("m_pOrientationCheckBox", m_pOrientationCheckBox);
    s.setValue(QStringLiteral("m_pScaleSpinBox"), m_pScaleSpinBox->value());
    i("m_pScaleComboBox", m_pScaleComboBox);
    g("m_pWhiteBalanceGroupBox", m_pWhiteBalanceGroupBox);
    g("m_pDenoiseGroupBox", m_pDenoiseGroupBox);
    b("m_pDenoiseQualityButton1", m_pDenoiseQualityButton1);
    b("m_pDenoiseQualityButton2", m_pDenoiseQualityButton2);
    b("m_pDenoiseQualityButton3", m_pDenoiseQualityButton3);
    f("m_pDenoiseSlider", m_pDenoiseSlider);
    b("m_pDenoiseDarkCheckBox", m_pDenoiseDarkCheckBox);
    b("m_pDenoiseHotPixelCheckBox", m_pDenoiseHotPixelCheckBox);
    g("m_pOptimizeGroupBox", m_pOptimizeGroupBox);
    b("m_pOptimizeExposureCheckBox", m_pOptimizeExposureCheckBox);
    b("m_pOptimizeDarkGreyCheckBox", m_pOptimizeDarkGreyCheckBox);
    b("m_pOptimizeLightsCheckBox", m_pOptimizeLightsCheckBox);
    b("m_pOptimizeUseSensorDataCheckBox", m_pOptimizeUseSensorDataCheckBox);
    g("m_pAlignmentGroupBox", m_pAlignmentGroupBox);
    b("m_pAlignmentQualityButton1", m_pAlignmentQualityButton1);
    b("m_pAlignmentQualityButton2", m_pAlignmentQualityButton2);
    b("m_pAlignmentQualityButton3", m_pAlignmentQualityButton3);
    b("m_pAlignmentQualityButton4", m_pAlignmentQualityButton4);
    b("m_pAlignmentAutoCropCheckBox", m_pAlignmentAutoCropCheckBox);
    i("m_pAlignmentReduceArtifactsComboBox", m_pAlignmentReduceArtifactsComboBox);
    b("m_pAlignmentDisplacementCheckBox", m_pAlignmentDisplacementCheckBox);
    b("m_pAlignmentRotateCheckBox", m_pAlignmentRotateCheckBox);
    b("m_pAlignmentZoomCheckBox", m_pAlignmentZoomCheckBox);
    b("m_pAlignmentDetailCheckBox", m_pAlignmentDetailCheckBox);
    b("m_pAlignmentMicroDetailsCheckBox", m_pAlignmentMicroDetailsCheckBox);
    b("m_pAlignmentAlignGeneticCheckBox", m_pAlignmentAlignGeneticCheckBox);
    g("m_pDeGhostGroupBox", m_pDeGhostGroupBox);
    b("m_pDeGhostLocalCheckBox", m_pDeGhostLocalCheckBox);
    i("m_pDeGhostLocalComboBox", m_pDeGhostLocalComboBox);
    f("m_pDeGhostBlendSlider", m_pDeGhostBlendSlider);
    f("m_pDeGhostSlider", m_pDeGhostSlider);
    b("m_pDeGhostPanoramaCheckBox", m_pDeGhostPanoramaCheckBox);
    b("m_pShowAgainCheckBox", m_pShowAgainCheckBox);
    // Comes after the last setValue(), so that the save covers every key. New keys belong above
    // it.
    sFile.Save();
}
