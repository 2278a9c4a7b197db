// The command-line road against the editor: a bracket loaded as the window loads it (its default
// after-load steps, merge and preview mode), merged at full size and shown through a look, gives the
// picture the road gives with --editor-defaults and the same look: the same size (the alignment's
// crop included) and nearly the same mean.
#include <QDir>
#include <QTemporaryDir>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/CDocument.h"
#include "exposure/ExposureKernels.h"
#include "host/IHostServices.h"
#include "lib/road.h"
#include "lib/sample_writer.h"
#include "postprocessing/CPostProcessing.h"
#include "processing_support.h"
#include "windows/save/CResultSaveCommands.h"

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
// The road as a user runs it with the editor's defaults and a look, writing `out`: its exit code (2
// for arguments it refuses) and what it printed.
int RunRoadWithEditorDefaults(const QStringList& files, const QString& look, const QString& out, std::string* log)
{
    Road::SOptions options;
    if (Road::ParseArguments(QStringList{QStringLiteral("halvero-road"), QStringLiteral("--editor-defaults"),
                                         QStringLiteral("--preset"), look, QStringLiteral("-o"), out} +
                                 files,
                             &options) != 0)
        return 2;
    testing::internal::CaptureStdout();
    const int code = Road::Run(options);
    *log = testing::internal::GetCapturedStdout();
    return code;
}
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
    std::string log;
    ASSERT_EQ(0, RunRoadWithEditorDefaults(files, look, out, &log)) << log;
    const SRoadPicture road = RoadAgreementRead(out);

    std::printf("editor %d x %d mean %.2f, road %d x %d mean %.2f\n", shown.size.width(), shown.size.height(), editorMean,
                road.size.width(), road.size.height(), road.mean);
    EXPECT_EQ(shown.size, road.size);
    // The same steps in the same order: the same picture but for rounding.
    EXPECT_NEAR(editorMean, road.mean, 0.1);
    // The alignment cropped the border the moved frame no longer covers.
    EXPECT_LT(road.size.width(), 640);
}

namespace
{
// A 16-bit RGB TIFF's samples, row by row from the top; empty when it is none.
std::vector<unsigned short> RoadAgreementSamples(const QString& path, QSize* size)
{
    std::vector<unsigned short> samples;
    FIBITMAP* bm = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!bm)
        return samples;
    if (FreeImage_GetImageType(bm) == FIT_RGB16)
    {
        const unsigned w = FreeImage_GetWidth(bm), h = FreeImage_GetHeight(bm);
        *size = QSize(static_cast<int>(w), static_cast<int>(h));
        for (unsigned y = 0; y < h; ++y)
        {
            const unsigned short* line =
                reinterpret_cast<const unsigned short*>(FreeImage_GetScanLine(bm, static_cast<int>(h - 1 - y)));
            samples.insert(samples.end(), line, line + static_cast<size_t>(w) * 3);
        }
    }
    FreeImage_Unload(bm);
    return samples;
}

size_t RoadAgreementDiffering(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b)
{
    if (a.size() != b.size())
        return std::max(a.size(), b.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i];
    return differing;
}
} // namespace

// The user's road: six PNG frames without exposure times, opened in the editor in its preview mode, a
// bracket within the preview size (so the save asks nothing), Post-Processing, the look Natural, saved
// as 16-bit TIFF; against halvero-road --editor-defaults with that look. The pictures differ by one step
// only: a merge in preview mode sharpens its result, a full-size merge does not. The editor's merged
// image is the road's sharpened, and with preview mode off (the recalculation a larger bracket asks
// for) the editor saves the road's picture, sample for sample.
TEST_F(RoadAgreement, TheEditorsSavedPictureIsTheRoadsButForThePreviewMergesSharpening)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SampleWriter::SSettings s;
    s.iWidth = 300;
    s.iHeight = 200;
    s.bPng = true;
    s.bSeven = true;
    s.fShiftX = 2.0f;
    s.strFolder = dir.path();
    QString error;
    QVector<SampleWriter::SWritten> written;
    ASSERT_TRUE(SampleWriter::Write(s, &written, &error)) << error.toStdString();
    ASSERT_EQ(written.size(), 7);
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << written[i].strPath;
    const QString look = QStringLiteral(HALVERO_FACTORY_SETTINGS_DIR "/lumivexpp_v3_01_natural_balanced.ini");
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

    // The editor at its default preview size, which the bracket fits into: one merge in preview mode.
    MP_UI_SetPreviewSize(1.0f);
    w->loadExposureLatitude(files, true);
    CDocument* document = w->Document();
    ASSERT_TRUE(document->Series());
    ASSERT_EQ(document->Series()->m_vecExposures.size(), 6);
    ASSERT_TRUE(COptions::getInstance()->m_bPreviewMode);
    ASSERT_GE(MP_UI_GetPreviewScalingFactor(), 1.0f);
    document->MergeNow(true);
    CExposureSeries* series = document->Series();
    const int width = static_cast<int>(series->m_uiWidth), height = static_cast<int>(series->m_uiHeight);
    ASSERT_EQ(QSize(width, height), QSize(static_cast<int>(series->m_uiPreviewWidth), static_cast<int>(series->m_uiPreviewHeight)));
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    ASSERT_TRUE(series->m_pusPreviewBuffer);
    const std::vector<unsigned short> previewMerge(series->m_pusPreviewBuffer, series->m_pusPreviewBuffer + count);
    w->postProcessingAct->trigger();
    document->FinishRenders();
    ASSERT_FALSE(w->IsHDRStage());
    const auto save = [&](const QString& name)
    {
        CDocument::SRender job;
        job.bPreview = false;
        EXPECT_TRUE(document->RenderNow(stack, job).bOk);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(w->ResultSaving().SaveResult(path, false));
        return path;
    };
    const QString editor = save(QStringLiteral("editor.tiff"));

    // The road with the editor's defaults and the same look.
    const QString out = dir.filePath(QStringLiteral("road.tiff"));
    std::string log;
    ASSERT_EQ(0, RunRoadWithEditorDefaults(files, look, out, &log)) << log;

    // The editor without preview mode: a full-size merge, unsharpened.
    COptions::getInstance()->m_bPreviewMode = false;
    document->MergeNow(true);
    series = document->Series();
    ASSERT_TRUE(series->m_pusBuffer);
    std::vector<unsigned short> sharpened(series->m_pusBuffer, series->m_pusBuffer + count);
    const QString full = save(QStringLiteral("editor-full.tiff"));

    QSize editorSize, roadSize, fullSize;
    const std::vector<unsigned short> editorSamples = RoadAgreementSamples(editor, &editorSize);
    const std::vector<unsigned short> roadSamples = RoadAgreementSamples(out, &roadSize);
    const std::vector<unsigned short> fullSamples = RoadAgreementSamples(full, &fullSize);
    ASSERT_FALSE(roadSamples.empty());
    EXPECT_EQ(editorSize, QSize(width, height));
    EXPECT_EQ(roadSize, editorSize);
    EXPECT_EQ(fullSize, editorSize);
    EXPECT_EQ(RoadAgreementDiffering(fullSamples, roadSamples), 0u);
    EXPECT_GT(RoadAgreementDiffering(editorSamples, roadSamples), count / 2);

    // The difference is the preview merge's last step: the full-size merge sharpened at 0.4 under its
    // mask curve is the preview merge.
    MP_Params params;
    std::memset(&params, 0, sizeof params);
    InitExposureParams(&params);
    params.loopstep = MP_UI_GetLoopstep();
    params.p[0][0] = 0.4f;
    const float curve[12] = {0, 0, 0.2f, 0.8f, 0.4f, 1, 0.6f, 1, 0.8f, 0.8f, 1.0f, 0};
    std::memcpy(params.p[1], curve, sizeof curve);
    ASSERT_EQ(0, RunExposureKernel("MP_calcPixelSharpen", static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   sharpened.data(), sharpened.data(), &params));
    EXPECT_EQ(RoadAgreementDiffering(sharpened, previewMerge), 0u);
}
