// The pictures the merge worker draws of the merged series (the preview picture with its border
// colour, the two histograms) are the ones the GUI thread draws of the same series, for each of the
// values the window hands in; they come with the outcome of their own merge only, each merge drawing
// with the values taken when it was handed to the worker.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "document/CDocument.h"
#include "document_support.h"
#include "exposure/CExposure.h"
#include "host/COptions.h"
#include "sample_bracket.h"
#include "series/CExposureSeries.h"
#include "series_support.h"
#include "settings/CDocumentSettings.h"

namespace document_pictures_test
{
using DocumentTest::g_rowOne;
using DocumentTest::Method;

SMergePictureSource Source(bool previewMode, int gamma, QSize histogram, std::initializer_list<bool> flags)
{
    SMergePictureSource s;
    s.bDraw = true;
    s.bPreviewMode = previewMode;
    s.iGamma = gamma;
    s.histogram = histogram;
    std::copy(flags.begin(), flags.end(), s.flags);
    return s;
}

class DocumentPictures : public DocumentTest::CoreAppSuite
{
protected:
    void SetUp() override
    {
        SeriesTest::ResetHost();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        COptions::getInstance()->m_bRealTimeMode = true;
        COptions::getInstance()->m_bPreviewMode = true;
        g_rowOne = 0.5f;
        m_document.SetMergeMethodSource(&Method);
        m_document.SetMergePictureSource([this] { return m_source; });
        QVector<SExposure> requests;
        for (const QString& file : TestSupport::SmallSampleBracket())
        {
            SExposure e;
            e.strFilePath = file;
            requests << e;
        }
        ASSERT_TRUE(m_document.AddImages(requests, 1));
        ASSERT_EQ(m_document.Merge(true), CDocument::EMerge::Merged);
        // What the outcome carries, taken while it is announced.
        QObject::connect(&m_document, &CDocument::mergeFinished, &m_receiver,
                         [this](CDocument::EMerge)
                         {
                             const SMergePictures* p = m_document.MergePictures();
                             m_delivered.push_back(p ? std::make_shared<SMergePictures>(*p) : nullptr);
                         });
    }
    void TearDown() override
    {
        CDocument::SetMergeWorkerHookForTesting(nullptr);
        m_document.ReleaseSeries();
        DocumentSettings()->SetHDRGammaView(false);
        m_document.SetHDRStageView(false);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
        SeriesTest::ResetHost();
    }
    // The worker merges the next value of row 1.
    void RequestNextValue()
    {
        g_rowOne += 0.05f;
        m_document.RequestMerge(false);
    }
    // The pictures as the GUI thread draws them of the series now, with the source's values set where
    // the GUI thread reads them.
    void ExpectDrawnAsTheGUIThreadDraws(const SMergePictures& p, const SMergePictureSource& s)
    {
        COptions::getInstance()->m_bPreviewMode = s.bPreviewMode;
        DocumentSettings()->SetHDRGammaView(s.iGamma != 0);
        m_document.SetHDRStageView(s.iGamma != 0);
        ASSERT_EQ(IExposure::PictureGamma(), s.iGamma);
        CExposureSeries* series = m_document.Series();
        std::fill(std::begin(IExposure::sm_pbBackgroundColor), std::end(IExposure::sm_pbBackgroundColor), 1);
        const QImage picture = series->CreatePixmap(-1, -1);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(p.picture, picture);
        EXPECT_EQ(p.picture.format(), picture.format());
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(p.border[c], IExposure::sm_pbBackgroundColor[c]) << "channel " << c;
        const bool(&f)[5] = s.flags;
        const QImage histogram =
            series->CreateHistogram(s.histogram.width(), s.histogram.height(), f[0], f[1], f[2], f[3], f[4]);
        EXPECT_EQ(p.histogram, histogram);
        EXPECT_EQ(p.smallHistogram, series->CreateHistogram(32, 28, f[0], f[1], f[2], f[3], f[4]));
        EXPECT_EQ(p.histogram.isNull(), histogram.isNull());
    }

    CDocument m_document;
    QObject m_receiver; // ends before the document
    SMergePictureSource m_source;
    std::vector<std::shared_ptr<SMergePictures>> m_delivered;
    bool m_previewMode = true;
};

TEST_F(DocumentPictures, TheWorkersPicturesAreTheGUIThreadsForEachSource)
{
    struct SCase
    {
        const char* name;
        SMergePictureSource source;
    };
    const SCase cases[] = {
        {"preview, plain view, all curves", Source(true, 0, QSize(256, 120), {true, true, true, true, false})},
        {"preview, gamma view, cumulative luminance", Source(true, 1, QSize(200, 90), {true, false, false, false, true})},
        {"full size, gamma view, red and blue", Source(false, 1, QSize(300, 100), {false, true, false, true, false})},
        {"full size, plain view, no dock (no histogram)", Source(false, 0, QSize(0, 0), {true, true, true, true, false})},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The merge runs in the mode the source was taken in.
        COptions::getInstance()->m_bPreviewMode = c.source.bPreviewMode;
        m_source = c.source;
        m_delivered.clear();
        RequestNextValue();
        m_document.FinishMerge();
        ASSERT_EQ(m_delivered.size(), 1u);
        ASSERT_TRUE(m_delivered[0]);
        EXPECT_TRUE(m_delivered[0]->source == c.source);
        ExpectDrawnAsTheGUIThreadDraws(*m_delivered[0], c.source);
        // Outside the announcement there are none.
        EXPECT_EQ(m_document.MergePictures(), nullptr);
    }

    // A source that asks for none, and a merge made at once, deliver none.
    m_delivered.clear();
    m_source = SMergePictureSource();
    RequestNextValue();
    m_document.FinishMerge();
    g_rowOne += 0.05f;
    m_source = Source(true, 0, QSize(64, 32), {true, true, true, true, false});
    EXPECT_EQ(m_document.Merge(false), CDocument::EMerge::Merged);
    ASSERT_EQ(m_delivered.size(), 2u);
    EXPECT_FALSE(m_delivered[0]);
    EXPECT_FALSE(m_delivered[1]);
}

// A request made while a merge runs is merged after it with the values taken then: each outcome
// carries the pictures of its own merge, and the last ones are those of the last values.
TEST_F(DocumentPictures, ANewerRequestDrawsWithTheValuesTakenForIt)
{
    std::atomic<bool> open{false};
    std::atomic<int> started{0};
    CDocument::SetMergeWorkerHookForTesting(
        [&]
        {
            ++started;
            while (!open.load())
                std::this_thread::yield();
        });
    const SMergePictureSource first = Source(true, 0, QSize(128, 60), {true, true, true, true, false});
    const SMergePictureSource second = Source(true, 1, QSize(96, 40), {false, false, true, false, true});
    m_source = first;
    RequestNextValue();
    while (started.load() < 1)
        QCoreApplication::processEvents();
    m_source = second;
    for (int i = 0; i < 3; ++i)
    {
        RequestNextValue();
        QCoreApplication::processEvents();
    }
    // A change the picture shows plainly: a frame leaves the merge.
    EXPECT_EQ(m_document.SetExposureActive(m_document.Series()->m_vecExposures[0], false),
              CDocument::EMerge::Queued);
    open = true;
    m_document.FinishMerge();
    CDocument::SetMergeWorkerHookForTesting(nullptr);

    ASSERT_EQ(m_delivered.size(), 2u);
    ASSERT_TRUE(m_delivered[0] && m_delivered[1]);
    EXPECT_TRUE(m_delivered[0]->source == first);
    EXPECT_TRUE(m_delivered[1]->source == second);
    EXPECT_EQ(m_document.Series()->m_fParameters[1][0], g_rowOne);
    ExpectDrawnAsTheGUIThreadDraws(*m_delivered[1], second);
    // The first merge's picture is of an older value: not the one of the series now.
    DocumentSettings()->SetHDRGammaView(false);
    m_document.SetHDRStageView(false);
    EXPECT_NE(m_delivered[0]->picture, m_document.Series()->CreatePixmap(-1, -1));
}
} // namespace document_pictures_test
