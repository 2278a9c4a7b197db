// The batch window beside an open bracket: it opens without a question, a run leaves the document,
// its merge settings and its result as they were, and the document goes only when the user opens
// another bracket from the browser (asked then whether to save it).
#include <QAbstractButton>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "batch/CBatchRun.h"
#include "exposure/CExposure.h"
#include "kit/HDRProgressThread.h"
#include "services/CDialogAnswerer.h"
#include "settings/CDocumentSettings.h"
#include "batch_support.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"

namespace keep_bracket_test
{
using namespace BatchTest;

class BatchKeepsBracket : public BatchWindowTest
{
protected:
    void TearDown() override
    {
        CToolWindowOpeners::SetModalRunner(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        BatchWindowTest::TearDown();
        delete Main()->Document()->Series();
        Main()->Document()->TakeSeries();
    }

    // The document: bracket "a" of the batch's own size, in the post-processing stage with the first
    // tile's look rendered.
    void OpenDocument()
    {
        QVector<SExposure> bracket;
        for (const QString& path : Bracket("a"))
        {
            SExposure e;
            e.strFilePath = path;
            bracket << e;
        }
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(Main()->prepareExposureSeries());
        Main()->Document()->Series()->AddSeries(bracket);
        Main()->postLoad(false, false, false);
        Main()->postProcessing();
        ::testing::internal::GetCapturedStdout();
        HDRPresetsDockWidget* presets = Main()->m_pPresetsDockWidget;
        HDRPresetGroupBox* tile = nullptr;
        for (HDRPresetGroupBox* t : presets->m_vPresetGroupBoxes)
            if (!tile && t && !t->m_bInvalid && t->m_pPostProcessing)
                tile = t;
        ASSERT_NE(tile, nullptr);
        tile->m_pPostProcessing->m_bFullRunPending = true;
        Main()->updatePostProcessing(tile->m_pPostProcessing, tile);
        Main()->Document()->FinishRenders();
        ASSERT_FALSE(Main()->IsHDRStage());
        ASSERT_EQ(Main()->Document()->CurrentPostProcessing(), tile->m_pPostProcessing);
    }

    static std::vector<unsigned short> Result(QSize* size)
    {
        int w = 0, h = 0;
        const unsigned short* buffer = Main()->GetActualResultBuffer(&w, &h);
        *size = QSize(w, h);
        if (!buffer)
            return {};
        return std::vector<unsigned short>(buffer, buffer + static_cast<size_t>(w) * h * 3);
    }

    // Counts the questions; each is answered by a click on the button of that text.
    void AnswerWith(const QString& text)
    {
        m_iAsked = 0;
        CDialogAnswerer::SetBoxAnswerer(
            [this, text](QMessageBox* box)
            {
                ++m_iAsked;
                box->show();
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == text)
                        QTest::mouseClick(button, Qt::LeftButton);
                return 0;
            });
    }

    void ScanFolder(const QString& folder, std::initializer_list<const char*> brackets)
    {
        for (const char* b : brackets)
            for (const QString& file : Bracket(b))
                CopyInto(folder, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
        ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
        TypeSource(folder);
        ASSERT_TRUE(WaitForScan());
    }

    int m_iAsked = 0;
};

TEST_F(BatchKeepsBracket, ARunBesideAnOpenBracketKeepsItsMergeSettingsAndItsResult)
{
    OpenDocument();
    CExposureSeries* document = Main()->Document()->Series();
    const int exposures = document->m_vecExposures.size();
    Main()->saveProjectAct->setEnabled(true);
    QSize size;
    const std::vector<unsigned short> before = Result(&size);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(size, QSize(640, 512));
    HDROperatorDockWidget* dock = Main()->m_pHDROperatorDock;
    const int preset = dock->m_pPresetsComboBox->currentIndex();
    const int method = dock->m_pOperatorListWidget->currentRow();
    const SMergeSettings merge = DocumentSettings()->Merge();
    AnswerWith(QStringLiteral("Nein"));

    const QString target = Folder(QStringLiteral("out"));
    QList<QDialog*> opened;
    QString summary;
    CToolWindowOpeners::SetModalRunner(
        [&](QDialog* window)
        {
            opened << window;
            if (window != B())
                return;
            B()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(B()));
            ScanFolder(Folder(QStringLiteral("src")), {"b", "c"});
            ASSERT_EQ(Rows(), 2);
            // The batch merges with another preset than the document's.
            const int other = B()->m_pHDRPresetComboBox->currentIndex() == 2 ? 3 : 2;
            B()->m_pHDRPresetComboBox->setCurrentIndex(other);
            ASSERT_TRUE(WaitForScan());
            ASSERT_NE(dock->m_pPresetsComboBox->currentIndex(), preset);
            B()->m_pTargetLineEdit->setText(target);
            QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
            QElapsedTimer timer;
            timer.start();
            while ((B()->m_pProcessThread || B()->m_pProgressThread) && timer.elapsed() < 300000)
                QTest::qWait(10);
            summary = B()->m_pStatusLabel->text();
            Grab(B(), QStringLiteral("batch_beside_open_bracket"));
            QTest::mouseClick(B()->m_pCancelButton, Qt::LeftButton);
        });
    Main()->batchProcessingAct->trigger();

    EXPECT_EQ(opened, (QList<QDialog*>{static_cast<QDialog*>(Main()->m_pRAWDevelopmentWindow), B()}));
    EXPECT_FALSE(B()->isVisible());
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(summary, QStringLiteral("Stapelverarbeitung beendet: 2 gespeichert, 0 übersprungen, 0 fehlgeschlagen"));
    // Nobody was asked, and the document is the one it was.
    EXPECT_EQ(m_iAsked, 0);
    ASSERT_EQ(Main()->Document()->Series(), document);
    EXPECT_EQ(document->m_vecExposures.size(), exposures);
    EXPECT_FALSE(Main()->IsHDRStage());
    // The merge dock is back at the document's preset and method, with the document's settings.
    EXPECT_EQ(dock->m_pPresetsComboBox->currentIndex(), preset);
    EXPECT_EQ(dock->m_pOperatorListWidget->currentRow(), method);
    EXPECT_TRUE(DocumentSettings()->Merge() == merge);
    // What is shown and saved is the document's result, not the batch's last one of the same size.
    Main()->Document()->FinishRenders();
    QSize after;
    EXPECT_TRUE(Result(&after) == before);
    EXPECT_EQ(after, size);
}

// From the browser: closed without a choice, the document stays and nobody is asked; a series opened
// asks whether to save the document, and "Nein" replaces it by the chosen series.
TEST_F(BatchKeepsBracket, TheBrowserReplacesTheDocumentOnlyWithAChosenSeries)
{
    OpenDocument();
    const QString folder = Folder(QStringLiteral("browse"));
    struct SCase
    {
        const char* pName;
        bool bOpenSeries;
        int iAsked;
        bool bReplaced;
    };
    const SCase cases[] = {
        {"closed without a choice", false, 0, false},
        {"a series opened, the document not saved", true, 1, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CExposureSeries* document = Main()->Document()->Series();
        ASSERT_NE(document, nullptr);
        Main()->saveProjectAct->setEnabled(true);
        AnswerWith(QStringLiteral("Nein"));
        CToolWindowOpeners::SetModalRunner(
            [&](QDialog* window)
            {
                ASSERT_EQ(window, B());
                B()->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(B()));
                ScanFolder(folder, {"c"});
                ASSERT_EQ(Rows(), 1);
                Grab(B(), QStringLiteral("browser_beside_open_bracket"));
                if (c.bOpenSeries)
                    QTest::mouseDClick(B()->m_BatchExposures[0]->m_pPreviewLabel, Qt::LeftButton);
                else
                    QTest::mouseClick(B()->m_pCloseBrowserButton, Qt::LeftButton);
                EXPECT_TRUE(QTest::qWaitFor([] { return !B()->isVisible(); }, 600000));
            });
        Main()->exposureSeriesBrowseAct->trigger();
        CToolWindowOpeners::SetModalRunner(nullptr);
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(Main()->windowHandle(), Qt::LeftButton);
        EXPECT_FALSE(B()->isVisible());
        EXPECT_EQ(m_iAsked, c.iAsked);
        ASSERT_NE(Main()->Document()->Series(), nullptr);
        QStringList loaded;
        for (const CExposure* e : Main()->Document()->Series()->m_vecExposures)
            if (!e->m_bSynthetic)
                loaded << e->m_strFileName;
        loaded.sort();
        EXPECT_EQ(loaded, c.bReplaced ? (QStringList{"c_ev+0.jpg", "c_ev+2.jpg", "c_ev-2.jpg"})
                                      : (QStringList{"a_ev+0.jpg", "a_ev+2.jpg", "a_ev-2.jpg"}));
    }
}
} // namespace keep_bracket_test
