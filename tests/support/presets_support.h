// Preset files for the window tests: the program ends without a factory preset, so every window
// test's installation folder holds one; and a probe that counts the gallery's schedule restarts.
#pragma once

#include <QDir>
#include <QObject>
#include <QSettings>
#include <QString>

#include "postprocessing/CPostProcessing.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"

// Writes a preset file: no operators unless kernels are given (each with one slider parameter).
inline void WriteTestPreset(const QString& path, const QString& name, const QString& category,
                            unsigned stamp = 1000, const QStringList& kernels = QStringList())
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QSettings settings(path, QSettings::IniFormat);
    settings.clear();
    settings.setValue(QStringLiteral("TimeStamp"), stamp);
    settings.setValue(QStringLiteral("DisplayName"), name);
    settings.setValue(QStringLiteral("Category"), category);
    settings.setValue(QStringLiteral("VersionMajor"), 1);
    settings.setValue(QStringLiteral("VersionMinor"), 15);
    settings.setValue(QStringLiteral("VersionBuild"), 2593);
    settings.setValue(QStringLiteral("VersionFamily"), 12);
    for (int i = 0; i < kernels.size(); ++i)
    {
        settings.beginGroup(QString::asprintf("Operator_%06i", i));
        settings.setValue(QStringLiteral("Kernel"), kernels[i]);
        settings.setValue(QStringLiteral("eType"), 0);
        settings.setValue(QStringLiteral("bActive"), true);
        settings.endGroup();
    }
    settings.sync();
}

// The one factory preset of a test installation folder: an empty stack, cheap to render.
inline void WriteTestFactoryPreset(const QString& installationFolder)
{
    WriteTestPreset(installationFolder + QStringLiteral("/settings/lumivexpp_v3_test.ini"), QStringLiteral("Test"),
                    QStringLiteral("natural"));
}

// Counts the schedule's restarts (each renders the selected tile into the main view) and its pictures.
class CPresetScheduleProbe
{
public:
    explicit CPresetScheduleProbe(HDRPresetsDockWidget* dock)
    {
        m_connection = QObject::connect(
            dock, qOverload<CPostProcessing*, HDRPresetGroupBox*, bool>(&HDRPresetsDockWidget::updatePostProcessing),
            [this](CPostProcessing*, HDRPresetGroupBox*, bool preview) { ++(preview ? m_iPictures : m_iRestarts); });
    }
    ~CPresetScheduleProbe() { QObject::disconnect(m_connection); }
    CPresetScheduleProbe(const CPresetScheduleProbe&) = delete;
    CPresetScheduleProbe& operator=(const CPresetScheduleProbe&) = delete;

    int m_iRestarts = 0;
    int m_iPictures = 0;

private:
    QMetaObject::Connection m_connection;
};
