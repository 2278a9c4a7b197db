/*
 * Lets the gallery run without the main window, on generated preset files, a generated image and a
 * host that paints one flat colour per preset name. SetUp() redirects the process-wide folders,
 * services and options, then a test calls Build() or BuildWithCategories(), which write the files
 * before they create host and dock. An applied preset goes through Render(), which fills the
 * result buffer and notes the name and mode; SaveImageFile() turns that buffer into a JPEG, so a
 * saved picture can be traced to its preset by colour. TearDown() takes everything apart in the
 * reverse direction and restores or clears the shared state.
 */
#include "variants_support.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>

#include <cstdlib>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/browser/HDRAlgorithmBrowser.h"

namespace variants_test
{
CFakePresetsHost::CFakePresetsHost()
{
    m_vHDR.assign(size_t(kPreviewWidth) * kPreviewHeight * 3, 0);
    // A repeatable pattern over the whole 16-bit range: entry 125 is 65375, and entry 126 would be
    // 65898 and wraps to 362.
    for (size_t i = 0; i < m_vHDR.size(); ++i)
        m_vHDR[i] = static_cast<unsigned short>((i * 523) & 0xFFFF);
    // The host is the browser's parent, so Qt deletes it together with the host.
    m_pBrowser = new HDRAlgorithmBrowser(this);
    m_pBrowser->SetViewSize(640, 320);
}

CFakePresetsHost::~CFakePresetsHost() = default;

QRgb CFakePresetsHost::PresetColour(const QString& displayName)
{
    // The hash is read as three digits to base 200, each moved up by 40, so a channel lies between
    // 40 and 239. A hash of 1234567 gives 167, 172 and 30, thus the colour 207, 212, 70.
    const uint hash = qHash(displayName);
    return qRgb(40 + int(hash % 200), 40 + int((hash / 200) % 200), 40 + int((hash / 40000) % 200));
}

void CFakePresetsHost::updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox* pPresetGroupBox)
{
    // The applied preset is the one calculated, as the main window marks it.
    if (g_pHDRPresetsDockWidget)
        g_pHDRPresetsDockWidget->resetCalculatedStates();
    // The mark must follow the reset, which would otherwise wipe it. A null tile is allowed; the
    // preset is then rendered without a mark.
    if (pPresetGroupBox)
        pPresetGroupBox->m_bCalculated = true;
    Render(pPostProcessing);
}

void CFakePresetsHost::Render(CPostProcessing* pPostProcessing)
{
    // The mode is read at each render, so after a toggle the buffer keeps its old size until the
    // next one.
    const bool preview = COptions::getInstance()->m_bPreviewMode;
    m_iResultWidth = preview ? kPreviewWidth : kFullWidth;
    m_iResultHeight = preview ? kPreviewHeight : kFullHeight;
    const QRgb colour = PresetColour(pPostProcessing->GetDisplayName());
    // The buffer may move when it grows from 32 x 24 to 64 x 48 pixels, so a pointer fetched
    // earlier must not be used after a render.
    m_vResult.resize(size_t(m_iResultWidth) * m_iResultHeight * 3);
    // A red of 207 is stored as 0xCF5A, and its high byte gives 207 again. Code that took the low
    // bytes would get 90, 165, 51 for every preset.
    for (size_t p = 0; p < m_vResult.size(); p += 3)
    {
        // The high byte carries the colour, the low byte something else.
        m_vResult[p] = static_cast<unsigned short>(qRed(colour) << 8 | 0x5A);
        m_vResult[p + 1] = static_cast<unsigned short>(qGreen(colour) << 8 | 0xA5);
        m_vResult[p + 2] = static_cast<unsigned short>(qBlue(colour) << 8 | 0x33);
    }
    m_Rendered << pPostProcessing->GetDisplayName();
    m_RenderedInPreview << preview;
    // The hook comes last, when buffer and both lists already describe this render.
    if (m_RenderHook)
        m_RenderHook(pPostProcessing->GetDisplayName());
}

// bPreview is separate from the preview mode: even with false, Render() picks the size by the
// option.
void CFakePresetsHost::updatePostProcessing(CPostProcessing* pPostProcessing, HDRPresetGroupBox*, bool bPreview)
{
    // A tile's picture leaves the result alone; the main view renders it.
    if (!bPreview)
        Render(pPostProcessing);
}

unsigned short* CFakePresetsHost::GetActualPPBuffer(int* width, int* height) const
{
    return GetActualResultBuffer(width, height);
}

unsigned short* CFakePresetsHost::GetActualResultBuffer(int* width, int* height) const
{
    *width = m_iResultWidth;
    *height = m_iResultHeight;
    // Before the first render the size is 0 x 0 and the pointer null. The memory stays the host's.
    return m_vResult.empty() ? nullptr : const_cast<unsigned short*>(m_vResult.data());
}

unsigned short* CFakePresetsHost::GetActualHDRBuffer(int* width, int* height) const
{
    *width = kPreviewWidth;
    *height = kPreviewHeight;
    return const_cast<unsigned short*>(m_vHDR.data());
}

bool CFakePresetsHost::SaveImageFile(const QString& path, unsigned short* buffer, int, bool, int width, int height,
                                     const QString&, const SCropData*)
{
    // Noted before the checks, so m_Saved also lists attempts that fail.
    m_Saved << path;
    if (!buffer || width <= 0 || height <= 0)
        return false;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Three values per pixel, row by row: at width 32 the pixel x = 1, y = 2 starts at (2
            // * 32 + 1) * 3 = 195.
            const unsigned short* p = buffer + (size_t(y) * width + x) * 3;
            image.setPixel(x, y, qRgb(p[0] >> 8, p[1] >> 8, p[2] >> 8));
        }
    // JPEG is lossy, so colours read back from the file match only approximately.
    return image.save(path, "JPG");
}

void CFakePresetsHost::TogglePreviewModeButton()
{
    // Toggling only flips the option and counts; it renders nothing.
    ++m_iToggles;
    COptions* options = COptions::getInstance();
    options->m_bPreviewMode = !options->m_bPreviewMode;
}

QByteArray PresetText(const QString& displayName, const QString& category, uint stamp, const QStringList& kernels)
{
    QByteArray text = "[General]\nTimeStamp=" + QByteArray::number(stamp) + "\nDisplayName=" + displayName.toUtf8() +
                      "\nCategory=" + category.toUtf8() +
                      "\nVersionMajor=1\nVersionMinor=15\nVersionBuild=2593\nVersionFamily=12\n";
    for (int i = 0; i < kernels.size(); ++i)
    {
        // Sections are numbered from 000000; an empty kernel list leaves just the header.
        text += "[" + QString::asprintf("Operator_%06i", i).toLatin1() + "]\n";
        text += "Kernel=" + kernels[i].toLatin1() +
                "\neType=1\nbActive=true\niprecalcSmooth=0\nbReadBWPoint=false\nbCalcBW=false\n"
                "bCalcGradation=false\n";
        // QSettings array notation, counted from 1. The value tells operators apart: 100 for the
        // first, 150 for the second.
        text += "Parameter_0\\eType=0\nParameter_0\\pfValues\\1\\uiValue=" + QByteArray::number(100 + 50 * i) +
                "\nParameter_0\\pfValues\\size=1\n";
    }
    return text;
}

void WritePreset(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A failure leaves only this function; the caller goes on with the test marked as failed. On
    // success the file is closed on return.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void VariantsFixture::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    ASSERT_TRUE(m_install.isValid());
    // The old folders are kept before they are replaced, and both replacements are in place before
    // any folder is created, so nothing lands in the real ones.
    m_previousHome = CAppPaths::HomeFolder();
    m_previousInstallation = CAppPaths::InstallationFolder();
    CAppPaths::SetHomeFolder(m_home.path());
    CAppPaths::SetInstallationFolder(m_install.path());
    ASSERT_TRUE(CAppPaths::MakeUserDataFolder());
    ASSERT_TRUE(QDir().mkpath(FactoryFolder()));
    MP_UI_Init("", 1);
    SetHostServices(&m_services);
    m_bPreviewModeBefore = COptions::getInstance()->m_bPreviewMode;

    // The program's icons, as the main window finds them.
    if (!QIcon::themeSearchPaths().contains(QStringLiteral(":/icons")))
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral(":/icons"));
    QIcon::setThemeName(QStringLiteral("silk"));

    // The current image: a gradient with a band as the series' preview.
    m_pSeries = std::make_unique<CExposureSeries>();
    m_pSeries->m_uiWidth = m_pSeries->m_uiPreviewWidth = kSeriesWidth;
    m_pSeries->m_uiHeight = m_pSeries->m_uiPreviewHeight = kSeriesHeight;
    const size_t pixels = size_t(kSeriesWidth) * kSeriesHeight;
    m_pSeries->m_pusPreviewBuffer = static_cast<unsigned short*>(std::malloc(pixels * 3 * sizeof(unsigned short)));
    for (size_t i = 0; i < pixels; ++i)
    {
        const unsigned x = unsigned(i % kSeriesWidth), y = unsigned(i / kSeriesWidth);
        // Rows 54 to 79 form the band. The largest values are 64120 for red, 63600 for green
        // outside the band and 51040 for blue, so none overflows 16 bits.
        const bool band = y > kSeriesHeight / 3 && y < kSeriesHeight / 2;
        m_pSeries->m_pusPreviewBuffer[i * 3] = static_cast<unsigned short>(x * 280);
        m_pSeries->m_pusPreviewBuffer[i * 3 + 1] = static_cast<unsigned short>(band ? 60000 : y * 400);
        m_pSeries->m_pusPreviewBuffer[i * 3 + 2] = static_cast<unsigned short>(20000 + (x + y) * 80);
    }
    m_document.AdoptSeries(m_pSeries.get());
}

void VariantsFixture::TearDown()
{
    // The host goes first and takes dock and browser with it while document, series and services
    // still exist; m_pDock would dangle afterwards and is cleared.
    m_pHost.reset();
    m_pDock = nullptr;
    // The document must let go of the series before m_pSeries deletes it.
    m_document.TakeSeries();
    m_pSeries.reset();
    SetHostServices(nullptr);
    COptions::getInstance()->m_bPreviewMode = m_bPreviewModeBefore;
    CAppPaths::SetInstallationFolder(m_previousInstallation);
    CAppPaths::SetHomeFolder(m_previousHome);
}

void VariantsFixture::Build(int factoryPresets)
{
    const char* const categories[] = {"natural", "landscape", "surreal"};
    // Runs parallel to the categories: natural presets have one operator, landscape two, surreal
    // none. With the default of four, preset 003 is natural again.
    const QStringList kernels[] = {{QStringLiteral("MP_calcPixelSharpen")},
                                   {QStringLiteral("MP_calcPixelSharpen"), QStringLiteral("MP_calcPixelDeNoiseMedian")},
                                   {}};
    for (int i = 0; i < factoryPresets; ++i)
    {
        // Padded to three digits, so 7 becomes "Preset 007". The stamps rise by one per preset, so
        // no two are equal.
        const QString name = QStringLiteral("Preset %1").arg(i, 3, 10, QLatin1Char('0'));
        WritePreset(FactoryFolder() + QStringLiteral("lumivexpp_v3_%1.ini").arg(i, 3, 10, QLatin1Char('0')),
                    PresetText(name, QLatin1String(categories[i % 3]), 1600000000u + uint(i), kernels[i % 3]));
    }
    m_pHost = std::make_unique<CFakePresetsHost>();
    m_pDock = new HDRPresetsDockWidget(QStringLiteral("Presets"), m_pHost.get());
    m_pDock->setDocument(&m_document);
    // Adding the dock makes the host its parent, which is why m_pDock is a plain pointer.
    m_pHost->addDockWidget(Qt::RightDockWidgetArea, m_pDock);
    m_pHost->resize(900, 700);
}

void VariantsFixture::BuildWithCategories(const QStringList& categories)
{
    // Numbers have four digits here, not three as in Build(), so names and files read "0000"
    // onward.
    for (int i = 0; i < categories.size(); ++i)
        WritePreset(FactoryFolder() + QStringLiteral("lumivexpp_v3_%1.ini").arg(i, 4, 10, QLatin1Char('0')),
                    PresetText(QStringLiteral("Preset %1").arg(i, 4, 10, QLatin1Char('0')), categories[i],
                               1600000000u + uint(i), {}));
    m_pHost = std::make_unique<CFakePresetsHost>();
    m_pDock = new HDRPresetsDockWidget(QStringLiteral("Presets"), m_pHost.get());
    m_pDock->setDocument(&m_document);
    m_pHost->addDockWidget(Qt::RightDockWidgetArea, m_pDock);
    m_pHost->resize(900, 700);
}

QString VariantsFixture::UserFolder() const
{
    return HDRPresetsDockWidget::UserPresetFolder();
}

QString VariantsFixture::FactoryFolder() const
{
    return HDRPresetsDockWidget::FactoryPresetFolder();
}

HDRPresetGroupBox* VariantsFixture::Tile(int index) const
{
    // Valid only after one of the build methods; before that m_pDock is null.
    return m_pDock->m_vPresetGroupBoxes.at(index);
}
} // namespace variants_test
