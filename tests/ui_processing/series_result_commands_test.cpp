// The commands on the series and the result without a main window: a document over the program's
// small sample bracket and a host that records what the window would have been asked.
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../ui_mainwindow/mainwindow_support.h"
#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "kit/crop/SCropData.h"
#include "series/CExposureSeries.h"
#include "services/CDialogAnswerer.h"
#include "windows/crop/CSeriesCropCommands.h"
#include "windows/geometry/CSeriesGeometryCommands.h"
#include "windows/geometry/ISeriesCommandsHost.h"
#include "windows/save/CResultSaveCommands.h"
#include "windows/save/CSendToCommands.h"
#include "windows/save/IResultSaveHost.h"

namespace series_result_commands
{
// What the window would be asked: its stage, display refreshes, usage counts, and a result buffer
// of a chosen size.
class CRecordingHost : public ISeriesCommandsHost, public IResultSaveHost
{
public:
    bool IsHDRStage() const override { return m_bHDRStage; }
    bool IsFullscreen() const override { return false; }
    void updateExposureDisplay(bool showSelected, bool redraw, bool updateRows) override
    {
        // The flags are kept in argument order, so {true, false, true} means selected view, no
        // redraw, rows updated.
        m_listDisplays.push_back({showSelected, redraw, updateRows});
    }
    void CountToolUsage(const char* key) override { m_listUsage << QLatin1String(key); }
    void CountDocumentUsage(const char* name, int) override { m_listUsage << QLatin1String(name); }
    // Both getters hand out the same buffer, so a save reads the same samples whichever of the two
    // it asks.
    unsigned short* GetActualHDRBuffer(int* width, int* height) const override { return Result(width, height); }
    unsigned short* GetActualResultBuffer(int* width, int* height) const override { return Result(width, height); }
    void previewModeToggled(bool) override {}
    void TogglePreviewModeButton() override {}
    QString ImportApplication() const override { return QString(); }
    SHandOver HandOver() const override { return m_handOver; }

    void SetResult(int width, int height)
    {
        m_iWidth = width;
        m_iHeight = height;
        // Three samples per pixel, all of one value. The cast comes first so that the product is
        // formed in size_t and not in int.
        m_result.assign(static_cast<size_t>(width) * height * 3, 20000);
    }
    unsigned short* Result(int* width, int* height) const
    {
        *width = m_iWidth;
        *height = m_iHeight;
        // Until SetResult has run the caller gets null and a size of 0 by 0. The cast is needed
        // because the interface returns a writable pointer from a const method.
        return m_result.empty() ? nullptr : const_cast<unsigned short*>(m_result.data());
    }

    bool m_bHDRStage = true;
    std::vector<std::vector<bool>> m_listDisplays;
    QStringList m_listUsage;
    SHandOver m_handOver;
    int m_iWidth = 0, m_iHeight = 0;
    std::vector<unsigned short> m_result;
};

class SeriesResultCommands : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        m_document = std::make_unique<CDocument>();
        // The command objects take plain pointers to the document and the host, so both must exist
        // before them and outlive them.
        m_geometry = std::make_unique<CSeriesGeometryCommands>(m_document.get(), &m_host);
        m_crop = std::make_unique<CSeriesCropCommands>(m_document.get(), &m_host);
        m_save = std::make_unique<CResultSaveCommands>(m_document.get(), &m_host);
        m_save->SetFilters({QStringLiteral("TIFF (*.tif *.tiff)"), QStringLiteral("TIFF 32-Bit (*.tif32)"),
                            QStringLiteral("TIFF 16-Bit (*.tiff)")});
        AnswerBoxesWith(QStringLiteral("Ok"));
    }
    void TearDown() override
    {
        // The answerer is static and the tests install lambdas that capture their locals by
        // reference. Those locals are gone once the test body has returned, so the lambda must not
        // stay installed for a later test.
        CDialogAnswerer::SetFileAnswerer(nullptr);
        // The commands go before the document they point to; the host is a member and lives until
        // the fixture itself is destroyed.
        m_save.reset();
        m_crop.reset();
        m_geometry.reset();
        m_document.reset();
        FreshHome::TearDown();
    }
    // The sample bracket as the document's series.
    void Load()
    {
        QVector<SExposure> entries;
        for (const QString& file : SampleBracket())
        {
            SExposure e;
            e.strFilePath = file;
            entries << e;
        }
        // EnsureSeries is what gives the document a series here. A test that does not call Load
        // runs its commands on a document without one.
        m_document->EnsureSeries()->AddSeries(entries);
        ASSERT_GE(Series()->m_vecExposures.size(), 2);
        // The turn test reads the master's buffer directly, so a load without a master must be
        // reported here.
        ASSERT_TRUE(Series()->m_pMaster);
    }
    CExposureSeries* Series() const { return m_document->Series(); }

    CRecordingHost m_host;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CSeriesGeometryCommands> m_geometry;
    std::unique_ptr<CSeriesCropCommands> m_crop;
    std::unique_ptr<CResultSaveCommands> m_save;
};

TEST_F(SeriesResultCommands, WithoutASeriesNoCommandTouchesTheHost)
{
    // The names serve only the failure output. The host's lists are not cleared between the
    // commands, so after a failure the first name reported is the one to look at.
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"RotateLeft", [&] { m_geometry->RotateLeft(); }},
        {"Mirror", [&] { m_geometry->Mirror(); }},
        {"AlignShift", [&] { m_geometry->AlignShift(); }},
        {"RefreshGeometry", [&] { m_geometry->RefreshGeometry(); }},
        {"ShowHeatmap", [&] { m_geometry->ShowHeatmap(); }},
        {"ShowLimits", [&] { m_geometry->ShowLimits(); }},
        {"OnImageCrop", [&] { m_crop->OnImageCrop(); }},
        {"SaveDepthMap", [&] { m_save->SaveDepthMap(); }},
    };
    bool asked = false;
    // An empty list stands for a dialog that was cancelled. The flag is what counts: it shows
    // whether a file dialog was requested at all.
    CDialogAnswerer::SetFileAnswerer([&](const CDialogAnswerer::SFileDialogRequest&) {
        asked = true;
        return QStringList();
    });
    for (const auto& [name, run] : commands)
    {
        run();
        EXPECT_TRUE(m_host.m_listDisplays.empty()) << name;
        EXPECT_TRUE(m_host.m_listUsage.isEmpty()) << name;
    }
    // With an empty path SaveResult would normally ask for a file name, so this also shows that
    // the missing series is noticed before the dialog opens.
    EXPECT_FALSE(m_save->SaveResult(QString(), false));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(m_boxTexts.isEmpty());
}

TEST_F(SeriesResultCommands, TurnsCountChangeTheSeriesAndRefreshTheMergedPicture)
{
    Load();
    const unsigned W = Series()->m_uiWidth, H = Series()->m_uiHeight;
    const size_t samples = size_t(W) * H * 3;
    // A copy is taken because the turns below work on the series itself, and the final comparison
    // needs the samples from before the first turn.
    const std::vector<unsigned short> master(Series()->m_pMaster->m_pusBuffer,
                                             Series()->m_pMaster->m_pusBuffer + samples);
    struct Case
    {
        std::function<void()> run;
        const char* counter;
        bool swapsSides;
    };
    // The cases run one after another on the same series, and each turn is undone by a partner.
    // Removing or adding a single row breaks the sample comparison after the loop.
    const std::vector<Case> cases = {
        {[&] { m_geometry->RotateLeft(); }, "m_iRotateLeftClicked", true},
        {[&] { m_geometry->RotateRight(); }, "m_iRotateRightClicked", true},
        {[&] { m_geometry->Flip(); }, "m_iVMirrorClicked", false},
        {[&] { m_geometry->Flip(); }, "m_iVMirrorClicked", false},
        {[&] { m_geometry->Mirror(); }, "m_iHMirrorClicked", false},
        {[&] { m_geometry->Mirror(); }, "m_iHMirrorClicked", false},
    };
    for (const Case& c : cases)
    {
        // Both lists start empty for each case, so the comparisons below see only what this one
        // command reported.
        m_host.m_listUsage.clear();
        m_host.m_listDisplays.clear();
        const unsigned oldWidth = Series()->m_uiWidth, oldHeight = Series()->m_uiHeight;
        c.run();
        EXPECT_EQ(m_host.m_listUsage, QStringList{QLatin1String(c.counter)});
        // The HDR stage: the merged picture redrawn once with the selected view and the rows.
        EXPECT_EQ(m_host.m_listDisplays, (std::vector<std::vector<bool>>{{true, true, true}})) << c.counter;
        // A series of 600 by 500 must be 500 wide after RotateLeft and 600 wide again after
        // RotateRight, while Flip and Mirror keep the width.
        EXPECT_EQ(Series()->m_uiWidth, c.swapsSides ? oldHeight : oldWidth) << c.counter;
    }
    // Left then right, two flips and two mirrors: the bracket is back, sample for sample.
    ASSERT_EQ(Series()->m_uiWidth, W);
    // Both sides are asserted, not just expected, because the comparison below reads as many
    // samples from the series as the old size had.
    ASSERT_EQ(Series()->m_uiHeight, H);
    EXPECT_TRUE(std::equal(master.begin(), master.end(), Series()->m_pMaster->m_pusBuffer));

    // In the post-processing stage the picture is not redrawn, and the current stack is forgotten.
    m_host.m_bHDRStage = false;
    // The last case of the loop left its own refresh in the list.
    m_host.m_listDisplays.clear();
    m_geometry->RefreshGeometry();
    EXPECT_EQ(m_host.m_listDisplays, (std::vector<std::vector<bool>>{{true, false, true}}));
    EXPECT_EQ(m_document->CurrentPostProcessing(), nullptr);
}

TEST_F(SeriesResultCommands, CropRectanglesAreWidenedToTheMinimumWithinTheSeries)
{
    // The sevens are markers: a rectangle that still held them would show that the call wrote
    // nothing.
    int v[4] = {7, 7, 7, 7};
    SCropData data;
    // No series: the default rectangle.
    EXPECT_EQ(m_crop->CalcCropRectCoordsFromCropData(&data, &v[0], &v[1], &v[2], &v[3]), -2);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{0, 500, 0, 500}));
    Load();
    EXPECT_EQ(m_crop->CalcCropRectCoordsFromCropData(nullptr, &v[0], &v[1], &v[2], &v[3]), -2);
    // The loader brings the bracket to at least 500 pixels a side. A crop of half the width and a
    // quarter of the height grows one pixel each side per step: the width stays centred, the height
    // stops at the top edge and grows downwards.
    const int W = static_cast<int>(Series()->m_uiWidth), H = static_cast<int>(Series()->m_uiHeight);
    // The numbers below rest on these sizes. Half of the width can only grow to 500 evenly on both
    // sides if the series is wider than that, and 520 leaves room for rounding.
    ASSERT_EQ(H, 500);
    ASSERT_GT(W, 520);
    // The selection is given in fractions of the series as left, top, right, bottom. At a height
    // of 500 the rows run from 125 to 250.
    data.rcSelection.Set(0.25f, 0.25f, 0.75f, 0.5f);
    const int left = static_cast<int>(0.25f * W), right = static_cast<int>(0.75f * W);
    // The missing width is shared by both sides and rounded up. For a width of 750 the crop runs
    // from 187 to 562, which is 375 pixels; 125 are missing, so 63 steps give 124 to 625, or 501
    // pixels.
    const int steps = (500 - (right - left) + 1) / 2;
    // The code -9 reports a rectangle that had to be widened; the outputs hold the widened one and
    // can be used.
    EXPECT_EQ(m_crop->CalcCropRectCoordsFromCropData(&data, &v[0], &v[1], &v[2], &v[3]), -9);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{left - steps, right + steps, 0, 500}));
    // A crop at the minimum size is taken as chosen.
    data.rcSelection.Set(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(m_crop->CalcCropRectCoordsFromCropData(&data, &v[0], &v[1], &v[2], &v[3]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{0, W, 0, H}));

    // Cutting to a widened crop warns once and cuts the series to the widened rectangle.
    data.rcSelection.Set(0.25f, 0.25f, 0.75f, 0.5f);
    m_crop->CropExposureSeriesFromCropData(&data);
    // The count covers the whole test, so a box opened by one of the calculations above would show
    // up here too.
    EXPECT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(static_cast<int>(Series()->m_uiWidth), right - left + 2 * steps);
    EXPECT_EQ(static_cast<int>(Series()->m_uiHeight), 500);
    // No crop window: no crop, no count.
    QSignalSpy cropped(m_crop.get(), &CSeriesCropCommands::seriesCropped);
    m_crop->OnImageCrop();
    EXPECT_EQ(cropped.count(), 0);
    EXPECT_TRUE(m_host.m_listUsage.isEmpty());
}

TEST_F(SeriesResultCommands, TheResultIsSavedOnlyFromABufferOfTheSeriesSize)
{
    Load();
    QTemporaryDir out;
    const QSize size = m_document->SeriesSize();
    // The host's buffer must match the series in both sides, or SaveResult refuses it, as the
    // second half of the test shows.
    m_host.SetResult(size.width(), size.height());

    // The 32-bit filter's ".tif" name is written in the 32-bit format under that name.
    QString caption;
    // The empty path passed to SaveResult below leads to this dialog. The answer sets the filter
    // as well as the name, and the filter text must be one of those given to SetFilters in SetUp.
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& r)
        {
            caption = r.sCaption;
            if (r.pChosenFilter)
                *r.pChosenFilter = QStringLiteral("TIFF 32-Bit (*.tif32)");
            return QStringList{out.filePath(QStringLiteral("chosen.tif"))};
        });
    EXPECT_TRUE(m_save->SaveResult(QString(), false));
    EXPECT_EQ(caption, QStringLiteral("Ergebnisbild speichern"));
    // QFileInfo reports size 0 for a file that does not exist, so this one check covers both a
    // missing and an empty file.
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("chosen.tif"))).size() > 0);
    EXPECT_EQ(m_host.m_listUsage, QStringList{QStringLiteral("m_iImagesSaved")});

    // A buffer of another size is no result of this bracket: nothing is written.
    m_host.SetResult(size.width() - 1, size.height());
    // One column less is enough to be refused. The path is given this time, so no dialog is
    // involved.
    const QString other = out.filePath(QStringLiteral("other.tiff"));
    EXPECT_FALSE(m_save->SaveResult(other, false));
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(SeriesResultCommands, PictureLoadsForThePainterCheckTheirArgumentsFirst)
{
    // Room for 8 by 4 pixels of three samples, 96 in all, which is also more than the grey loader
    // needs for that size.
    std::vector<unsigned short> buffer(8 * 4 * 3, 0);
    const QString path = QStringLiteral("/nonexistent/picture.png");
    struct Case
    {
        unsigned short* buffer;
        int width, height;
        QString path;
        int expected;
    };
    // Each row breaks one argument and keeps the others valid: no buffer gives -2, a side of zero
    // or less gives -7, an empty path gives -8.
    const std::vector<Case> cases = {
        {nullptr, 8, 4, path, -2},
        {buffer.data(), 0, 4, path, -7},
        {buffer.data(), 8, -1, path, -7},
        {buffer.data(), 8, 4, QString(), -8},
    };
    for (const Case& c : cases)
    {
        // The file does not exist, so the expected codes can only come from checks made before the
        // loaders try to read it. Both loaders must agree on them.
        EXPECT_EQ(m_save->LoadImageToGrey16Buffer(c.path, c.width, c.height, c.buffer), c.expected);
        EXPECT_EQ(m_save->LoadImageToRGB48Buffer(c.path, c.width, c.height, c.buffer, nullptr, nullptr, nullptr),
                  c.expected);
    }
}

// Records the programs it would start.
class CRecordingSendTo : public CSendToCommands
{
public:
    using CSendToCommands::CSendToCommands;
    // Returning true tells the caller that the program started, so the send runs on to its end
    // without a real process.
    bool StartExternalProgram(const QString& program, const QStringList& arguments) override
    {
        // Program and arguments are joined with a bar so that the test can split them again and
        // count them.
        m_listStarted << program + QLatin1Char('|') + arguments.join(QLatin1Char('|'));
        return true;
    }
    QStringList m_listStarted;
};

TEST_F(SeriesResultCommands, AWriteBackSavesIntoTheHostsFileAndEndsTheEditor)
{
    Load();
    const QSize size = m_document->SeriesSize();
    m_host.SetResult(size.width(), size.height());
    QTemporaryDir exported;
    // The plug-in type together with an export path and image name makes the next send a
    // write-back into that file.
    m_host.m_handOver.strPluginType = QStringLiteral("FILTER");
    m_host.m_handOver.strExportPath = exported.path();
    m_host.m_handOver.strExportImage = QStringLiteral("back.tif");
    CRecordingSendTo send(m_document.get(), &m_host);
    // Only the save commands are supplied; the other two parts stay null in this test.
    send.SetParts({nullptr, m_save.get(), nullptr});
    QSignalSpy quit(&send, &CSendToCommands::quitRequested);

    // The program and the extension are passed as for a normal send, yet the hand-over wins: the
    // file is back.tif and no program is started.
    send.SaveAndSend(QStringLiteral("/usr/bin/editor"), false, QStringLiteral(".tiff"));
    EXPECT_TRUE(QFileInfo(exported.filePath(QStringLiteral("back.tif"))).size() > 0);
    EXPECT_EQ(quit.count(), 1);
    EXPECT_TRUE(send.m_listStarted.isEmpty());
    // After the write-back the document counts as saved, so quitting would not raise a question
    // about it.
    EXPECT_FALSE(m_document->AsksForSave());

    // A send to a program: written into the export folder, then the program started with it.
    m_host.m_handOver = {};
    send.SaveAndSend(QStringLiteral("/usr/bin/editor"), false, QStringLiteral(".tiff"));
    // Asserted because first() must not be called on an empty list.
    ASSERT_EQ(send.m_listStarted.size(), 1);
    const QStringList started = send.m_listStarted.first().split(QLatin1Char('|'));
    ASSERT_EQ(started.size(), 2);
    EXPECT_EQ(started[0], QStringLiteral("/usr/bin/editor"));
    EXPECT_TRUE(QFileInfo(started[1]).isFile()) << started[1].toStdString();
    // Still the one request from the write-back: sending to a program leaves the editor open.
    EXPECT_EQ(quit.count(), 1);
    // The usage list was not cleared between the two sends, so the test looks for the key instead
    // of comparing the whole list.
    EXPECT_TRUE(m_host.m_listUsage.contains(QStringLiteral("m_iImagesExported")));
}
} // namespace series_result_commands
