// The exposure dock handed a document, without a main window: it lists the document's series, follows
// the series the document signals (made, replaced, released), lets the user switch frames off through
// the rows until the document's last active one, and shows nothing once its document is taken away.
#include "document/CDocument.h"
#include "exposure_dock_support.h"
#include "sample_bracket.h"

namespace exposure_dock_document_test
{
using Call = RecordingHost::SCall;

void RoadMethod(CExposureSeries& series)
{
    series.m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
}

QVector<SExposure> Requests(int count)
{
    QVector<SExposure> requests;
    for (const QString& file : TestSupport::SmallSampleBracket().mid(0, count))
    {
        SExposure e;
        e.strFilePath = file;
        requests << e;
    }
    return requests;
}

class ExposureDockDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        COptions::getInstance()->m_bPreviewMode = true;
        m_document.SetMergeMethodSource(&RoadMethod);
        dock = new HDRExposureDockWidget(QStringLiteral("Belichtungsreihe"), &m_host);
        m_host.m_pDock = dock;
        dock->setDocument(&m_document);
        m_host.resize(400, 900);
        dock->resize(HDRDockWidget::kDockWidth, 900);
        dock->show();
        m_host.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_document.ReleaseSeries();
        MP_ClearBuffer();
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
    }
    void Load(int count)
    {
        QVector<SExposure> requests = Requests(count);
        ASSERT_EQ(requests.size(), count);
        ::testing::internal::CaptureStdout();
        const bool loaded = m_document.AddImages(requests, 1);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        m_host.m_pSeries = m_document.Series();
        QCoreApplication::processEvents();
    }
    // The exposures the rows are bound to, in row order, up to the first empty row.
    QVector<CExposure*> Shown() const
    {
        QVector<CExposure*> shown;
        for (HDRExposureGroupBox* row : dock->m_pExposureGroupBoxes)
        {
            if (!row->m_pExposure)
                break;
            EXPECT_TRUE(row->isVisible());
            shown << row->m_pExposure;
        }
        return shown;
    }

    RecordingHost m_host;
    CDocument m_document;
    HDRExposureDockWidget* dock = nullptr;
    bool m_previewMode = true;
};

TEST_F(ExposureDockDocument, ListsFollowsAndClearsTheDocumentsSeries)
{
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungsreihe"));

    // The document loads a bracket: the dock lists its frames without being told.
    Load(3);
    CExposureSeries* series = m_document.Series();
    EXPECT_EQ(Shown(), series->m_vecExposures);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungsreihe mit 3 Bild(ern)"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dock->m_pExposureGroupBoxes[i]->title(),
                  HDRExposureGroupBox::Title(series->m_vecExposures[i], series->m_pMaster));
    EXPECT_FALSE(dock->m_pExposureGroupBoxes[3]->isVisible());

    // The user switches frames off by their check boxes; the document's last active frame stays on.
    ClickCheckBox(dock->m_pExposureGroupBoxes[0]);
    ClickCheckBox(dock->m_pExposureGroupBoxes[1]);
    const QVector<Call> calls = m_host.Take();
    ASSERT_EQ(calls.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(calls[i].sName, QStringLiteral("activateExposure"));
        EXPECT_EQ(calls[i].pExposure, series->m_vecExposures[i]);
        EXPECT_EQ(calls[i].fValue, 0.0f);
    }
    EXPECT_EQ(series->GetNumActive(), 1);
    ClickCheckBox(dock->m_pExposureGroupBoxes[2]);
    EXPECT_TRUE(m_host.Take().isEmpty());
    EXPECT_TRUE(dock->m_pExposureGroupBoxes[2]->isChecked());
    EXPECT_TRUE(series->m_vecExposures[2]->m_bActive);

    // The document releases its series and loads another bracket: the dock follows both.
    m_document.ReleaseSeries();
    m_host.m_pSeries = nullptr;
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungsreihe"));
    Load(2);
    const QVector<CExposure*> frames = m_document.Series()->m_vecExposures;
    EXPECT_EQ(Shown(), frames);
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungsreihe mit %1 Bild(ern)").arg(frames.size()));

    // Without a document the dock is empty, and the document's later series no longer reach it.
    dock->setDocument(nullptr);
    m_host.m_pSeries = nullptr;
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(dock->windowTitle(), QStringLiteral("Belichtungsreihe"));
    m_document.ReleaseSeries();
    Load(3);
    m_host.m_pSeries = nullptr;
    EXPECT_TRUE(Shown().isEmpty());

    // Handed again, it shows the document's series at once.
    dock->setDocument(&m_document);
    EXPECT_EQ(Shown(), m_document.Series()->m_vecExposures);
}
} // namespace exposure_dock_document_test
