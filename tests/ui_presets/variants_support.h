// Shared pieces of the combiner, variants-browser and gallery-page tests: a fresh home and installation
// folder with generated factory presets, a small series as the current image, and a host window in the
// place of the main window. The host "renders" a preset by filling its result buffer with a colour of
// the preset's own (its name's hash), at the preview or the full size as the preview mode says, and
// keeps every picture the gallery page saves.
#pragma once

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "windows/browser/HDRAlgorithmBrowser.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "host/IHostServices.h"
#include "docks/presets/IPresetsDockHost.h"
#include "docks/presets/IPresetsRunHost.h"

class CPostProcessing;
class HDRAlgorithmBrowser;
class HDRPresetGroupBox;
class HDRPresetsDockWidget;

namespace variants_test
{
// Preview and full size of the fake result.
constexpr int kPreviewWidth = 32;
constexpr int kPreviewHeight = 24;
constexpr int kFullWidth = 64;
constexpr int kFullHeight = 48;
// The series' preview image the tiles render from.
constexpr int kSeriesWidth = 230;
constexpr int kSeriesHeight = 160;

// The headless services with a catalogue that lacks the kernels named missing.
class CCatalogueServices : public CHeadlessHostServices
{
public:
    bool IsKernelInCatalogue(const QString& kernel) override { return !m_Missing.contains(kernel); }
    QSet<QString> m_Missing;
};

class CFakePresetsHost : public QMainWindow, public IPresetsDockHost, public IPresetsRunHost
{
    Q_OBJECT
public:
    CFakePresetsHost();
    ~CFakePresetsHost() override;

    bool AddonIsValid(int) const override { return false; }
    QString AddonGetPresetPrefix(int) const override { return QString(); }
    QString PresetDialogFolder() const override { return m_sDialogFolder; }
    void CountPresetUsage(const QString& key) override { m_Counted << key; }
    unsigned short* GetActualPPBuffer(int* width, int* height) const override;
    unsigned short* GetActualResultBuffer(int* width, int* height) const override;
    bool SaveImageFile(const QString& path, unsigned short* buffer, int quality, bool fromExposures, int width,
                       int height, const QString& metadataSource, const SCropData* crop = nullptr) override;

    void TogglePreviewModeButton() override;
    unsigned short* GetActualHDRBuffer(int* width, int* height) const override;
    HDRAlgorithmBrowser* VariantsBrowser() override { return m_pBrowser; }

    // The colour the host renders a preset with.
    static QRgb PresetColour(const QString& displayName);

    HDRAlgorithmBrowser* m_pBrowser = nullptr;
    QString m_sDialogFolder;
    QStringList m_Counted;
    // Display names in the order rendered into the result (applied presets and main views), and whether the preview mode was on for each.
    QStringList m_Rendered;
    QVector<bool> m_RenderedInPreview;
    int m_iToggles = 0;
    // Paths given to SaveImageFile, in order.
    QStringList m_Saved;
    std::vector<unsigned short> m_vResult;
    int m_iResultWidth = 0;
    int m_iResultHeight = 0;
    std::vector<unsigned short> m_vHDR;
    // Called after every render into the result with the preset's display name.
    std::function<void(const QString&)> m_RenderHook;

private:
    void Render(CPostProcessing* pPostProcessing);

public slots:
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox);
    void updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox, bool bPreview);
};

// One preset file: a header and the listed kernels, each with one slider parameter.
QByteArray PresetText(const QString& displayName, const QString& category, uint stamp, const QStringList& kernels);
void WritePreset(const QString& path, const QByteArray& text);

class VariantsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes n factory presets "Preset 000" ... into the installation folder (categories cycle through
    // natural, landscape, surreal) unless given, then builds host and dock.
    void Build(int factoryPresets = 4);
    // Writes the factory presets with the given categories (no operators) and builds host and dock.
    void BuildWithCategories(const QStringList& categories);
    QString UserFolder() const;
    QString FactoryFolder() const;
    HDRPresetGroupBox* Tile(int index) const;

    QTemporaryDir m_home;
    QTemporaryDir m_install;
    QString m_previousHome;
    QString m_previousInstallation;
    CCatalogueServices m_services;
    std::unique_ptr<CExposureSeries> m_pSeries;
    // The dock's document; it shows m_pSeries, which the fixture keeps owning.
    CDocument m_document;
    std::unique_ptr<CFakePresetsHost> m_pHost;
    HDRPresetsDockWidget* m_pDock = nullptr;
    bool m_bPreviewModeBefore = true;
};
} // namespace variants_test
