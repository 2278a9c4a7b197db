// The command-line road against the editor: a bracket loaded as the window loads it (its default
// after-load steps, merge and preview mode), merged at full size and shown through a look, gives the
// picture the road gives with --editor-defaults and the same look: the same size (the alignment's
// crop included) and nearly the same mean.
#include <QDir>
#include <QTemporaryDir>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cmath>

#include "document/CDocument.h"
#include "host/IHostServices.h"
#include "lib/road.h"
#include "lib/sample_writer.h"
#include "postprocessing/CPostProcessing.h"
#include "processing_support.h"

namespace
{
struct SRoadPicture
{
    QSize size;
    double mean = -1.0; // 8-bit grey levels over all samples
};

double RoadAgreementMean(const unsigned short* samples, size_t count)
{
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += samples[i];
    return count ? sum / static_cast<double>(count) / 257.0 : -1.0;
}

SRoadPicture RoadAgreementRead(const QString& path)
{
    SRoadPicture p;
    FIBITMAP* bm = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bm)
        return p;
    if (FreeImage_GetImageType(bm) == FIT_RGB16)
    {
        const unsigned w = FreeImage_GetWidth(bm), h = FreeImage_GetHeight(bm);
        double sum = 0.0;
        for (unsigned y = 0; y < h; ++y)
        {
            const unsigned short* line = reinterpret_cast<const unsigned short*>(FreeImage_GetScanLine(bm, static_cast<int>(y)));
            sum += RoadAgreementMean(line, static_cast<size_t>(w) * 3) * w * 3;
        }
        p.size = QSize(static_cast<int>(w), static_cast<int>(h));
        p.mean = sum / (static_cast<double>(w) * h * 3);
    }
    FreeImage_Unload(bm);
    return p;
}
class CRoadAgreementCatalogue : public CHeadlessHostServices
{
public:
    bool IsKernelInCatalogue(const QString& kernel) override { return CPostProcessing::IsPostProcessingKernel(kernel); }
};
} // namespace

class RoadAgreement : public LoadedWindow
{
};

TEST_F(RoadAgreement, TheRoadWithTheEditorsDefaultsGivesTheEditorsPicture)
{
    // A bracket whose bright frame is moved: the alignment has something to do and to crop.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SampleWriter::SSettings s;
    s.iWidth = 640;
    s.iHeight = 500;
    s.fShiftX = 3.0f;
    s.fShiftY = -2.0f;
    s.strFolder = dir.path();
    QString error;
    ASSERT_TRUE(SampleWriter::Write(s, nullptr, &error)) << error.toStdString();
    const QStringList files = {dir.filePath(QStringLiteral("sample_ev-2.jpg")), dir.filePath(QStringLiteral("sample_ev+0.jpg")),
                               dir.filePath(QStringLiteral("sample_ev+2.jpg"))};
    const QString look = QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR "/lumivexpp_v3_01_natural_balanced.ini");

    // The editor: loaded in its preview mode, then merged at full size and the look rendered there,
    // as a full-size save does.
    w->loadExposureLatitude(files, true);
    ASSERT_TRUE(w->Document()->Series());
    COptions::getInstance()->m_bPreviewMode = false;
    w->Document()->MergeNow(true);
    ASSERT_TRUE(w->Document()->Series()->m_pusBuffer);
    // The look read as the road reads it: every operator this build runs (the test window's dock
    // offers a catalogue of its own).
    CPostProcessing stack;
    {
        CRoadAgreementCatalogue catalogue;
        IHostServices* former = HostServices();
        SetHostServices(&catalogue);
        stack.SetSettingsPath(look);
        const bool whole = stack.FromSettings();
        SetHostServices(former);
        ASSERT_TRUE(whole);
    }
    CDocument::SRender job;
    job.bPreview = false;
    const CPostProcessingRender::SResult shown = w->Document()->RenderNow(stack, job);
    ASSERT_TRUE(shown.bOk && shown.samples);
    const double editorMean = RoadAgreementMean(shown.samples->Data(), shown.samples->SampleCount());

    // The road with the editor's defaults and the same look.
    const QString out = dir.filePath(QStringLiteral("road.tiff"));
    Road::SOptions options;
    ASSERT_EQ(0, Road::ParseArguments(QStringList{QStringLiteral("halvero-road"), QStringLiteral("--editor-defaults"),
                                                  QStringLiteral("--preset"), look, QStringLiteral("-o"), out} +
                                          files,
                                      &options));
    testing::internal::CaptureStdout();
    const int code = Road::Run(options);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(0, code) << log;
    const SRoadPicture road = RoadAgreementRead(out);

    std::printf("editor %d x %d mean %.2f, road %d x %d mean %.2f\n", shown.size.width(), shown.size.height(), editorMean,
                road.size.width(), road.size.height(), road.mean);
    EXPECT_EQ(shown.size, road.size);
    // The same steps in the same order: the same picture but for rounding.
    EXPECT_NEAR(editorMean, road.mean, 0.1);
    // The alignment cropped the border the moved frame no longer covers.
    EXPECT_LT(road.size.width(), 640);
}
