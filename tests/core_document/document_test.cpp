// The document without any window: it loads the sample writer's small bracket, merges it, renders a
// stack over the result synchronously, saves itself as a project and a second document opens that
// project to the same exposures, the same merged result and the same rendered picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <ostream>
#include <utility>
#include <vector>

#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "postprocessing/CPostProcessing.h"
#include "sample_bracket.h"
#include "series/CExposureSeries.h"
#include "series_support.h"

namespace document_test
{
// The merge method the editor's merge dock would hand in: the road's kernel and parameter rows.
void RoadMethod(CExposureSeries& series)
{
    series.m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    const float rows[5] = {0.01f, 0.5f, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        series.m_fParameters[r][0] = rows[r];
}

// A stack of two operators with one value each.
void SharpStack(CPostProcessing& stack)
{
    for (const auto& [kernel, value] :
         {std::pair{"MP_calcPixelLocalContrast", 0.5f}, {"MP_calcPixelSharpen", 0.6f}})
    {
        stack.m_vOperators.resize(stack.m_vOperators.size() + 1);
        SOperator& op = stack.m_vOperators.last();
        op.sKernel = QString::fromLatin1(kernel);
        op.sName = op.sKernel;
        op.bActive = true;
        op.vParameters.resize(1);
        op.vParameters.last().eType = 0;
        op.vParameters.last().pfValues[0] = value;
    }
}

std::vector<unsigned short> MergedPreview(const CExposureSeries& s)
{
    if (!s.m_pusPreviewBuffer)
        return {};
    return std::vector<unsigned short>(
        s.m_pusPreviewBuffer, s.m_pusPreviewBuffer + size_t(s.m_uiPreviewWidth) * s.m_uiPreviewHeight * 3);
}

// What the project keeps of an exposure.
struct SFrame
{
    QString file;
    bool active = false;
    bool master = false;
    float weight = 0.0f;
    float value = 0.0f;
    bool operator==(const SFrame& o) const
    {
        return file == o.file && active == o.active && master == o.master && weight == o.weight &&
               value == o.value;
    }
};
std::ostream& operator<<(std::ostream& os, const SFrame& f)
{
    return os << f.file.toStdString() << " active " << f.active << " master " << f.master << " weight "
              << f.weight << " value " << f.value;
}
std::vector<SFrame> Frames(const CExposureSeries& s)
{
    std::vector<SFrame> frames;
    for (const CExposure* e : s.m_vecExposures)
        frames.push_back(
            {e->m_strFilePath, e->m_bActive, e->m_bMaster, e->m_fGlobalWeight, e->m_fExposureValue});
    return frames;
}

class Document : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SeriesTest::ResetHost();
        ASSERT_TRUE(m_dir.isValid());
        for (CDocument* document : {&m_first, &m_second})
        {
            document->SetMergeMethodSource(&RoadMethod);
            QObject::connect(document, &CDocument::seriesChanged,
                             [this](CExposureSeries* s) { m_seriesSignals << s; });
        }
    }
    void TearDown() override
    {
        m_first.ReleaseSeries();
        m_second.ReleaseSeries();
        SeriesTest::ResetHost();
    }

    QTemporaryDir m_dir;
    CDocument m_first;
    CDocument m_second;
    QVector<CExposureSeries*> m_seriesSignals;
};

TEST_F(Document, LoadsMergesRendersSavesAndOpensIntoASecondDocument)
{
    QVector<SExposure> requests;
    for (const QString& file : TestSupport::SmallSampleBracket())
    {
        SExposure e;
        e.strFilePath = file;
        requests << e;
    }
    ASSERT_EQ(requests.size(), 3);
    ASSERT_TRUE(m_first.AddImages(requests, 1));
    CExposureSeries* series = m_first.Series();
    ASSERT_NE(series, nullptr);
    // Signalled when made and again when filled.
    ASSERT_EQ(m_seriesSignals, (QVector<CExposureSeries*>{series, series}));
    ASSERT_EQ(series->m_vecExposures.size(), 3);
    EXPECT_EQ(series->m_strKernelName, QStringLiteral("MP_calcPixelFastHDRentropy"));

    // A forced merge runs (real-time mode) and is announced.
    QVector<CDocument::EMerge> merges;
    QObject counting; // the count ends with the test, the document lives on in the fixture
    QObject::connect(&m_first, &CDocument::mergeFinished, &counting, [&merges](CDocument::EMerge m) { merges << m; });
    EXPECT_EQ(m_first.Merge(true), CDocument::EMerge::Merged);
    EXPECT_EQ(merges, QVector<CDocument::EMerge>{CDocument::EMerge::Merged});
    const std::vector<unsigned short> merged = MergedPreview(*series);
    ASSERT_EQ(merged.size(), size_t(series->m_uiPreviewWidth) * series->m_uiPreviewHeight * 3);
    ASSERT_GT(merged.size(), 0u);

    // The main picture, rendered on this thread: announced and kept as the document's result.
    CPostProcessing stack;
    SharpStack(stack);
    QVector<QImage> announced;
    QObject::connect(&m_first, &CDocument::resultReady,
                     [&announced](const QImage& image) { announced << image; });
    const CPostProcessingRender::SResult first = m_first.RenderNow(stack, CDocument::SRender());
    ASSERT_TRUE(first.bOk);
    EXPECT_EQ(first.image.size(), m_first.SeriesSize());
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0], first.image);
    ASSERT_TRUE(m_first.ResultSamples());
    EXPECT_EQ(m_first.ResultSamples(), first.samples);

    // Saved as a project and opened into a second document: the same exposures, merge and picture.
    m_first.SetProjectPath(m_dir.filePath(QStringLiteral("Work.lumivexProject")));
    ASSERT_EQ(m_first.SaveProject(false), CProjectFile::ESave::Saved);
    const CProjectFile::SCheck check = CProjectFile::Check(m_first.ProjectPath());
    ASSERT_EQ(check.eResult, CProjectFile::ECheck::Ok) << check.strProblem.toStdString();
    m_second.SetProjectPath(m_first.ProjectPath());
    bool complete = false;
    ASSERT_TRUE(m_second.OpenProject(check, &complete));
    EXPECT_TRUE(complete);
    CExposureSeries* reopened = m_second.Series();
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened, series);
    EXPECT_EQ(m_seriesSignals.last(), reopened);
    EXPECT_EQ(Frames(*reopened), Frames(*series));
    EXPECT_EQ(MergedPreview(*reopened), merged);
    const CPostProcessingRender::SResult second = m_second.RenderNow(stack, CDocument::SRender());
    ASSERT_TRUE(second.bOk);
    EXPECT_EQ(second.image, first.image);
    // The first document kept its own series throughout.
    EXPECT_EQ(m_first.Series(), series);
}

TEST_F(Document, WithoutASeriesNothingMergesRendersOrLoads)
{
    CPostProcessing stack;
    SharpStack(stack);
    EXPECT_EQ(m_first.Merge(true), CDocument::EMerge::None);
    EXPECT_FALSE(m_first.RenderNow(stack, CDocument::SRender()).bOk);
    EXPECT_FALSE(m_first.ResultSamples());

    // Files that are no pictures: nothing loads, and the series made for them goes again.
    QVector<SExposure> requests(1);
    requests[0].strFilePath = m_dir.filePath(QStringLiteral("missing.jpg"));
    EXPECT_FALSE(m_first.AddImages(requests, 1));
    EXPECT_EQ(m_first.Series(), nullptr);
    ASSERT_EQ(m_seriesSignals.size(), 2);
    EXPECT_NE(m_seriesSignals.first(), nullptr);
    EXPECT_EQ(m_seriesSignals.last(), nullptr);
}
} // namespace document_test
