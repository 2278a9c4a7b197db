// "Ergebnisbild speichern..." and the depth-map export on a loaded street bracket: the format and
// folder memory of "lastsaveformat.ini", the preview-mode question, send-to saves, names without an
// extension, and the depth map as a grey picture. Files are read back by ImageMagick.
#include <QDir>
#include "document/CDocument.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "../ui_mainwindow/mainwindow_support.h"
#include "fresh_ini.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "io/CResultWriter.h"
#include "preview/HDRImagePreview.h"
#include "mainwindow/HDRMainWindow.h"
#include "MP_calc.h"
#include "settings/ShownNames.h"
#include "theme/HDRThemeSettings.h"
#include "windows/save/CResultSaveCommands.h"

namespace
{
QString Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(600000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString Identify(const QString& path, const char* format)
{
    return Tool(QStringLiteral("/usr/bin/identify"),
                {QStringLiteral("-format"), QLatin1String(format), path});
}

// One pixel's samples as ImageMagick reads them at 16 bits ("x,y: (r,g,b)").
QString Pixel(const QString& path, int x, int y)
{
    const QString crop = QStringLiteral("1x1+%1+%2").arg(x).arg(y);
    const QString text = Tool(QStringLiteral("/usr/bin/convert"),
                              {path, QStringLiteral("-crop"), crop, QStringLiteral("-depth"),
                               QStringLiteral("16"), QStringLiteral("txt:-")});
    const int open = text.indexOf(QStringLiteral("0,0: ("));
    return open < 0 ? QString() : text.mid(open + 6, text.indexOf(QLatin1Char(')'), open) - open - 6);
}

// A file's whole content (empty when it can't be read).
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another writer's file under the name: a new file beside it, renamed over whatever stands there.
void RenameInAs(const QString& side, const QString& target, const QByteArray& content)
{
    QFile f(side);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    f.close();
    ::rename(QFile::encodeName(side).constData(), QFile::encodeName(target).constData());
}

// The tests share one window, built in preview mode as each test runs: what a test leaves behind is its
// bracket, which a new document drops before the next test, and the switches the tear-down sets back.
// The save dialogs' memory lies in each test's own home folder.
class SaveResult : public FreshHome
{
protected:
    static void SetUpTestSuite()
    {
        const bool previewMode = COptions::getInstance()->m_bPreviewMode;
        COptions::getInstance()->m_bPreviewMode = true;
        s_window.Build();
        COptions::getInstance()->m_bPreviewMode = previewMode;
    }
    static void TearDownTestSuite() { s_window.Release(); }
    void SetUp() override
    {
        FreshHome::SetUp();
        ASSERT_TRUE(m_out.isValid());
        m_previewSize = MP_UI_GetPreviewSize();
        m_previewMode = COptions::getInstance()->m_bPreviewMode;
        COptions::getInstance()->m_bPreviewMode = true;
        w = s_window.Get();
        CDialogAnswerer::SetFileAnswerer(
            [this](const CDialogAnswerer::SFileDialogRequest& request)
            {
                m_requests << request;
                if (request.pChosenFilter)
                    *request.pChosenFilter = m_chosenFilter;
                return m_answers.isEmpty() ? QStringList() : QStringList(m_answers.takeFirst());
            });
        AnswerBoxesWith(QStringLiteral("Nein"));
        // The bracket an earlier test opened goes, unasked.
        if (w->Document()->Series())
        {
            ASSERT_TRUE(s_window.DropBracket());
            m_boxTexts.clear();
            m_requests.clear();
        }
        // After the window: its options hand their own preview size to the engine.
        MP_UI_SetPreviewSize(0.1f);
        w->resize(900, 700);
        w->show();
    }
    void TearDown() override
    {
        CDialogAnswerer::SetFileAnswerer(nullptr);
        MP_UI_SetHeatmapMode(0);
        FreshHome::TearDown();
        MP_UI_SetPreviewSize(m_previewSize);
        COptions::getInstance()->m_bPreviewMode = m_previewMode;
    }
    void Load()
    {
        const QString dir = QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/");
        QVector<SExposure> entries;
        for (const char* n : {"DSC_0092", "DSC_0094", "DSC_0096"})
        {
            SExposure e;
            e.strFilePath = dir + QLatin1String(n) + QStringLiteral(".jpg");
            entries << e;
        }
        ASSERT_TRUE(w->prepareExposureSeries());
        w->Document()->Series()->AddSeries(entries);
        w->postLoad(false, false, false);
        ASSERT_TRUE(w->Document()->Series()->m_pMaster);
        ASSERT_LT(MP_UI_GetPreviewScalingFactor(), 1.0f);
    }
    QString Out(const QString& name) const { return m_out.filePath(name); }
    CFreshIni Memory() const { return CFreshIni(UserFolder() + QStringLiteral("lastsaveformat.ini")); }

    static CSharedWindow s_window;
    HDRMainWindow* w = nullptr;
    QTemporaryDir m_out;
    QStringList m_answers;
    QString m_chosenFilter;
    QVector<CDialogAnswerer::SFileDialogRequest> m_requests;
    float m_previewSize = 0.0f;
    bool m_previewMode = true;
};
CSharedWindow SaveResult::s_window;
} // namespace

TEST_F(SaveResult, TheDialogRemembersFormatAndFolderButSendToDoesNot)
{
    Load();
    const QString name = w->Document()->Series()->GetMergedFilename(100);
    ASSERT_FALSE(name.isEmpty());
    const int pw = static_cast<int>(w->Document()->Series()->m_uiPreviewWidth);

    // First save of the merged image: no memory file, the float TIFF filter first; "Nein" keeps the preview size.
    m_answers << Out(QStringLiteral("x.jpg"));
    w->ResultSaving().SaveResult(QString(), false);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].eKind, CDialogAnswerer::eSaveFile);
    EXPECT_EQ(m_requests[0].sCaption, QStringLiteral("Ergebnisbild speichern"));
    EXPECT_EQ(m_requests[0].sSelectedFilter, QStringLiteral("TIFF 32-Bit (*.tif32)"));
    EXPECT_EQ(m_requests[0].sFilter, w->m_s32BitFileFilter);
    // Nothing remembered yet: the dialog opens in the bracket's own folder.
    EXPECT_EQ(m_requests[0].sFolder,
              QDir(QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg")).absolutePath() + QLatin1Char('/') +
                  name);
    EXPECT_EQ(m_boxTexts, QStringList({QStringLiteral("Preview-Modus! Neu berechnen?")}));
    EXPECT_EQ(Identify(Out(QStringLiteral("x.jpg")), "%m %w %z"), QStringLiteral("JPEG %1 8").arg(pw));
    EXPECT_EQ(Memory()->value(QStringLiteral("lastSavedFormat")).toInt(), 1);
    EXPECT_EQ(Memory()->value(QStringLiteral("lastDialogPath")).toString(), m_out.path());
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);

    // Next: the JPEG filter first (not among the dialog's filters), in the remembered folder; a
    // ".tif32" name stores 5 and gives a float ".tif".
    m_answers << Out(QStringLiteral("y.tif32"));
    w->ResultSaving().SaveResult(QString(), false);
    ASSERT_EQ(m_requests.size(), 2);
    EXPECT_EQ(m_requests[1].sSelectedFilter, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_EQ(m_requests[1].sFolder, m_out.path() + QStringLiteral("/") + name);
    EXPECT_EQ(Memory()->value(QStringLiteral("lastSavedFormat")).toInt(), 5);
    EXPECT_EQ(Identify(Out(QStringLiteral("y.tif")), "%z"), QStringLiteral("32"));
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("y.tif32"))));

    // Sending: no dialog, its own question, neither key changes.
    QTemporaryDir elsewhere;
    const QString sent = elsewhere.filePath(QStringLiteral("s.tiff"));
    m_boxTexts.clear();
    EXPECT_TRUE(w->ResultSaving().SaveResult(sent, true));
    EXPECT_EQ(m_requests.size(), 2);
    EXPECT_EQ(m_boxTexts, QStringList({QStringLiteral("Preview-Modus! Neu berechnen für SendTo?")}));
    EXPECT_EQ(Identify(sent, "%z"), QStringLiteral("16"));
    EXPECT_EQ(Memory()->value(QStringLiteral("lastSavedFormat")).toInt(), 5);
    EXPECT_EQ(Memory()->value(QStringLiteral("lastDialogPath")).toString(), m_out.path());

    // A name without an extension takes the chosen filter's first one.
    m_answers << Out(QStringLiteral("plain"));
    m_chosenFilter = QStringLiteral("Open EXR (*.exr)");
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_EQ(Identify(Out(QStringLiteral("plain.exr")), "%m"), QStringLiteral("EXR"));
    EXPECT_EQ(Memory()->value(QStringLiteral("lastSavedFormat")).toInt(), 4);

    // "TIFF 32-Bit" and a name typed as "z.tif" write a float TIFF named "z.tif", remembered as the
    // 32-bit format.
    m_answers << Out(QStringLiteral("z.tif"));
    m_chosenFilter = QStringLiteral("TIFF 32-Bit (*.tif32)");
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_EQ(Identify(Out(QStringLiteral("z.tif")), "%m %z"), QStringLiteral("TIFF 32"));
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("z.tif32"))));
    EXPECT_EQ(Memory()->value(QStringLiteral("lastSavedFormat")).toInt(), 5);
    // An extension the chosen filter does not name is written as it says.
    m_answers << Out(QStringLiteral("w.tiff"));
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_EQ(Identify(Out(QStringLiteral("w.tiff")), "%z"), QStringLiteral("16"));
    m_requests.remove(3, 2);

    // Without the key nothing is remembered: the merged image offers the float TIFF first; cancelling
    // saves and remembers nothing.
    QSettings(UserFolder() + QStringLiteral("lastsaveformat.ini"), QSettings::IniFormat)
        .remove(QStringLiteral("lastSavedFormat"));
    const QStringList before = QDir(m_out.path()).entryList(QDir::Files);
    w->ResultSaving().SaveResult(QString(), false);
    ASSERT_EQ(m_requests.size(), 4);
    EXPECT_EQ(m_requests[3].sSelectedFilter, QStringLiteral("TIFF 32-Bit (*.tif32)"));
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files), before);
    EXPECT_FALSE(Memory()->contains(QStringLiteral("lastSavedFormat")));
}

// In the post-processing stage the dialog offers all ten formats of the format memory, JPEG and 16-bit
// TIFF first, so that the remembered one is preselected among them; the HDR stage keeps its four float
// formats. The JPEG entry with a name typed without an extension writes an 8-bit JPEG.
TEST_F(SaveResult, ThePostProcessingStageOffersEveryFormatWithTheRememberedOneAmongThem)
{
    Load();
    w->postProcessingAct->trigger();
    ASSERT_FALSE(w->IsHDRStage());
    ASSERT_NE(w->Document()->CurrentPostProcessing(), nullptr);
    const QStringList expected = {QStringLiteral("Jpeg 8-Bit (*.jpg)"),
                                  QStringLiteral("TIFF 16-Bit (*.tiff)"),
                                  QStringLiteral("TIF 8-Bit (*.tif)"),
                                  QStringLiteral("PNG 16-Bit (*.png)"),
                                  QStringLiteral("JPEG 2000 16-Bit (*.jp2)"),
                                  QStringLiteral("PPM 16-Bit (*.ppm)"),
                                  QStringLiteral("Radiance RGBE (*.hdr)"),
                                  QStringLiteral("Open EXR (*.exr)"),
                                  QStringLiteral("TIFF 32-Bit (*.tif32)"),
                                  QStringLiteral("Portable Floatmap 32-Bit (*.pfm)")};
    m_answers << Out(QStringLiteral("picture"));
    m_chosenFilter = QStringLiteral("Jpeg 8-Bit (*.jpg)");
    w->ResultSaving().SaveResult(QString(), false);
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].sFilter.split(QStringLiteral(";;")), expected);
    // The first save of a tone-mapped picture, nothing remembered: JPEG first.
    EXPECT_EQ(m_requests[0].sSelectedFilter, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    // Each extension is listed under one format only.
    QStringList patterns;
    for (const QString& filter : expected)
        for (const QString& pattern : filter.section(QLatin1Char('('), 1).chopped(1).split(QLatin1Char(' ')))
        {
            EXPECT_FALSE(patterns.contains(pattern)) << pattern.toStdString();
            patterns << pattern;
        }
    // Every preselection the format memory can make is one of them.
    for (int format = 0; format <= 9; ++format)
        EXPECT_TRUE(expected.contains(ThemeSettings::SaveFilterForFormat(format))) << format;
    EXPECT_EQ(Identify(Out(QStringLiteral("picture.jpg")), "%m %z"), QStringLiteral("JPEG 8"));
    EXPECT_EQ(Memory()->value(QStringLiteral("lastSavedFormat")).toInt(), 1);

    // The next dialog preselects the JPEG entry, and it is there; the 16-bit TIFF entry writes 16 bits.
    m_answers << Out(QStringLiteral("sixteen"));
    m_chosenFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    w->ResultSaving().SaveResult(QString(), false);
    ASSERT_EQ(m_requests.size(), 2);
    EXPECT_EQ(m_requests[1].sSelectedFilter, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_TRUE(m_requests[1].sFilter.split(QStringLiteral(";;")).contains(m_requests[1].sSelectedFilter));
    EXPECT_EQ(Identify(Out(QStringLiteral("sixteen.tiff")), "%m %z"), QStringLiteral("TIFF 16"));

    // Back in the HDR stage: the float formats only.
    w->editExposureLatitudeAct->trigger();
    ASSERT_TRUE(w->IsHDRStage());
    m_answers << Out(QStringLiteral("radiance.exr"));
    m_chosenFilter = QStringLiteral("Open EXR (*.exr)");
    w->ResultSaving().SaveResult(QString(), false);
    ASSERT_EQ(m_requests.size(), 3);
    EXPECT_EQ(m_requests[2].sFilter, w->m_s32BitFileFilter);
}

TEST_F(SaveResult, YesRecalculatesAtFullSizeAndReturnsToPreviewMode)
{
    Load();
    AnswerBoxesWith(QStringLiteral("Ja"));
    // The luminance map pressed in on the preview's tool bar, as the user does.
    QPushButton* heatmap = w->m_pImagePreview->m_pHeatmapButton;
    QPushButton* previewMode = w->m_pImagePreview->m_pPreviewModeButton;
    ASSERT_TRUE(previewMode->isChecked());
    heatmap->click();
    ASSERT_TRUE(heatmap->isChecked());
    ASSERT_EQ(MP_UI_GetHeatmapMode(), 1);
    QSignalSpy heatmapClicks(heatmap, &QPushButton::clicked);
    QSignalSpy previewToggles(previewMode, &QPushButton::toggled);
    m_answers << Out(QStringLiteral("full.tiff"));
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(Identify(Out(QStringLiteral("full.tiff")), "%w %z"),
              QStringLiteral("%1 16").arg(w->Document()->Series()->m_uiWidth));
    // "Ja" toggled the preview-mode button out for the save and back in after it.
    ASSERT_EQ(previewToggles.size(), 2);
    EXPECT_FALSE(previewToggles[0][0].toBool());
    EXPECT_TRUE(previewToggles[1][0].toBool());
    EXPECT_TRUE(previewMode->isChecked());
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    // The luminance-map button was clicked out before saving and stays out.
    EXPECT_EQ(heatmapClicks.size(), 1);
    EXPECT_FALSE(heatmap->isChecked());
    EXPECT_EQ(MP_UI_GetHeatmapMode(), 0);
    // The master's metadata and resolution came along.
    EXPECT_EQ(Tool(QStringLiteral("/usr/bin/exiftool"),
                   {QStringLiteral("-s3"), QStringLiteral("-IPTC:OriginatingProgram"),
                    Out(QStringLiteral("full.tiff"))}),
              QStringLiteral("Lumivex Halvero"));

    // "Nein" saves the preview size and leaves the button alone.
    AnswerBoxesWith(QStringLiteral("Nein"));
    m_boxTexts.clear();
    previewToggles.clear();
    m_answers << Out(QStringLiteral("small.tiff"));
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_EQ(m_boxTexts.size(), 1);
    EXPECT_EQ(Identify(Out(QStringLiteral("small.tiff")), "%w"),
              QString::number(w->Document()->Series()->m_uiPreviewWidth));
    EXPECT_TRUE(previewToggles.isEmpty());

    // At scale factor 1 (preview mode off) no question is asked.
    COptions::getInstance()->m_bPreviewMode = false;
    m_boxTexts.clear();
    m_answers << Out(QStringLiteral("again.png"));
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_TRUE(m_boxTexts.isEmpty());
    EXPECT_EQ(Identify(Out(QStringLiteral("again.png")), "%w %z"),
              QStringLiteral("%1 16").arg(w->Document()->Series()->m_uiWidth));
}

TEST_F(SaveResult, WithoutABracketNothingIsAsked)
{
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_TRUE(m_requests.isEmpty());
    EXPECT_FALSE(w->ResultSaving().SaveResult(Out(QStringLiteral("n.tiff")), true));
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("n.tiff"))));
    w->SaveDepthMap();
    EXPECT_TRUE(m_requests.isEmpty());
}

TEST_F(SaveResult, TheDepthMapIsWrittenAsAGreyPicture)
{
    Load();
    CExposureSeries* s = w->Document()->Series();
    const int dw = 6, dh = 4;
    s->m_iDepthMapWidth = dw;
    s->m_iDepthMapHeight = dh;
    s->m_pDepthMap = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * dw * dh * 3));
    for (int i = 0; i < dw * dh; ++i)
    {
        s->m_pDepthMap[3 * i] = 100;
        s->m_pDepthMap[3 * i + 1] = 40000;
        s->m_pDepthMap[3 * i + 2] = 7;
    }
    const QString name = s->GetMergedFilename(100);
    const struct
    {
        const char* file;
        const char* read;
        const char* pixel;
    } cases[] = {{"d.tiff", "d.tiff", "40000,40000,40000"},
                 {"d.png", "d.png", "40000,40000,40000"},
                 {"d.tif", "d.tif", "40092,40092,40092"}, // 156 of 255, read back at 16 bits
                 {"plain", "plain.tiff", "40000,40000,40000"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        m_requests.clear();
        m_answers << Out(QLatin1String(c.file));
        w->SaveDepthMap();
        ASSERT_EQ(m_requests.size(), 1);
        EXPECT_EQ(m_requests[0].sCaption, QStringLiteral("Tiefenkarte speichern"));
        EXPECT_EQ(m_requests[0].sSelectedFilter, QStringLiteral("TIFF 16-Bit (*.tiff)"));
        EXPECT_TRUE(m_requests[0].sFolder.endsWith(QStringLiteral("/") + name + QStringLiteral("_depthmap")));
        EXPECT_EQ(Identify(Out(QLatin1String(c.read)), "%wx%h"), QStringLiteral("6x4"));
        EXPECT_EQ(Pixel(Out(QLatin1String(c.read)), 5, 3), QLatin1String(c.pixel));
        // A bare name is no metadata source: no program tags.
        EXPECT_EQ(Tool(QStringLiteral("/usr/bin/exiftool"),
                       {QStringLiteral("-s3"), QStringLiteral("-IPTC:All"), Out(QLatin1String(c.read))}),
                  QString());
    }
    EXPECT_EQ(Memory()->value(QStringLiteral("lastDialogPath")).toString(), m_out.path());

    // ".hdr": the float row, grey.
    m_answers << Out(QStringLiteral("d.hdr"));
    w->SaveDepthMap();
    EXPECT_EQ(Identify(Out(QStringLiteral("d.hdr")), "%m 6x4"), QStringLiteral("HDR 6x4"));
    const QStringList grey = Pixel(Out(QStringLiteral("d.hdr")), 0, 0).split(QLatin1Char(','));
    ASSERT_EQ(grey.size(), 3);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
}

TEST_F(SaveResult, EveryDepthSampleBecomesItsOwnGreyPixel)
{
    // A map whose depths differ from pixel to pixel (and from their red and blue samples): each
    // written pixel is the grey of the depth at its own place, rows top first. The export needs a
    // bracket, not its pictures.
    ASSERT_TRUE(w->prepareExposureSeries());
    CExposureSeries* s = w->Document()->Series();
    const int dw = 7, dh = 5;
    s->m_iDepthMapWidth = dw;
    s->m_iDepthMapHeight = dh;
    s->m_pDepthMap = static_cast<unsigned short*>(std::malloc(sizeof(unsigned short) * dw * dh * 3));
    const auto depth = [](int x, int y) { return 1000 + 9000 * x + 700 * y + (x * y) % 3; };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
        {
            unsigned short* p = s->m_pDepthMap + 3 * (y * dw + x);
            p[0] = static_cast<unsigned short>(65535 - depth(x, y));
            p[1] = static_cast<unsigned short>(depth(x, y));
            p[2] = static_cast<unsigned short>(x * 13 + y);
        }
    for (const char* file : {"g.tiff", "g.tif"})
    {
        SCOPED_TRACE(file);
        const bool eightBit = QLatin1String(file) == QLatin1String("g.tif");
        m_answers << Out(QLatin1String(file));
        w->SaveDepthMap();
        const QString text =
            Tool(QStringLiteral("/usr/bin/convert"), {Out(QLatin1String(file)), QStringLiteral("-depth"),
                                                      QStringLiteral("16"), QStringLiteral("txt:-")});
        int seen = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
        {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^(\\d+),(\\d+): \\((\\d+),(\\d+),(\\d+)\\)")).match(line);
            if (!m.hasMatch())
                continue;
            const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
            // 8 bits: the high byte, read back at 16 bits as byte x 257.
            const int expected = eightBit ? (depth(x, y) >> 8) * 257 : depth(x, y);
            EXPECT_EQ(m.captured(3).toInt(), expected) << x << "," << y;
            EXPECT_EQ(m.captured(4).toInt(), expected) << x << "," << y;
            EXPECT_EQ(m.captured(5).toInt(), expected) << x << "," << y;
            ++seen;
        }
        EXPECT_EQ(seen, dw * dh);
    }
}

TEST_F(SaveResult, AnEmptyDefaultNameProposesMyImage)
{
    // A bracket without exposures has no default name (and no master: the result is not offered).
    ASSERT_TRUE(w->prepareExposureSeries());
    ASSERT_TRUE(w->Document()->Series()->GetMergedFilename(100).isEmpty());
    w->ResultSaving().SaveResult(QString(), false);
    EXPECT_TRUE(m_requests.isEmpty());
    w->SaveDepthMap();
    ASSERT_EQ(m_requests.size(), 1);
    // Nothing remembered and no bracket folder: the pictures folder, never "/".
    EXPECT_EQ(m_requests[0].sFolder,
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/MyImage_depthmap"));
}

// Only a file the user chose to replace is replaced: a file that came under the chosen name after the
// dialog (here while the preview-mode question is open) is asked about, and kept on "Nein"; a file
// that stands at the name written (as chosen, or with the chosen format's extension added) is asked
// about before saving.
TEST_F(SaveResult, AFileThatCameAfterTheDialogIsReplacedOnlyWhenTheUserSaysSo)
{
    Load();
    w->postProcessingAct->trigger();
    m_chosenFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    const QString target = Out(QStringLiteral("late.tiff"));
    const QByteArray other("another program's picture");
    const auto put = [&](const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other);
    };
    QStringList captions;
    QString late;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            m_boxTexts << box->text();
            if (!late.isEmpty())
            {
                put(late);
                late.clear();
            }
            const QString caption = captions.isEmpty() ? QStringLiteral("Nein") : captions.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
            return 0;
        });
    const QString question =
        QStringLiteral("Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?").arg(QDir::toNativeSeparators(target));

    // "Nein" keeps the other program's file; nothing else is left in the folder.
    late = target;
    m_answers << target;
    EXPECT_FALSE(w->ResultSaving().SaveResult(QString(), false));
    ASSERT_EQ(m_boxTexts.size(), 2);
    EXPECT_EQ(m_boxTexts[1], question);
    EXPECT_EQ(Contents(target), other);
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("late.tiff")});

    // "Ja" replaces it.
    QFile::remove(target);
    m_boxTexts.clear();
    late = target;
    captions = QStringList{QStringLiteral("Nein"), QStringLiteral("Ja")};
    m_answers << target;
    EXPECT_TRUE(w->ResultSaving().SaveResult(QString(), false));
    EXPECT_EQ(m_boxTexts.size(), 2);
    EXPECT_EQ(Identify(target, "%m %z"), QStringLiteral("TIFF 16"));

    // The file stood there when it was chosen: the editor asks about it first (the dialog does not),
    // no other question.
    m_boxTexts.clear();
    put(target);
    captions = QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")};
    m_answers << target;
    EXPECT_TRUE(w->ResultSaving().SaveResult(QString(), false));
    ASSERT_EQ(m_boxTexts.size(), 2);
    EXPECT_EQ(m_boxTexts[0], question);
    EXPECT_EQ(Identify(target, "%m %z"), QStringLiteral("TIFF 16"));

    // A name without extension gets the format's: the file under that name is asked about first.
    m_boxTexts.clear();
    put(target);
    m_answers << Out(QStringLiteral("late"));
    EXPECT_FALSE(w->ResultSaving().SaveResult(QString(), false));
    EXPECT_EQ(m_boxTexts, QStringList{question});
    EXPECT_EQ(Contents(target), other);
}

// A file that takes the result's name while the picture is written (after the editor looked at the
// name, before its finished file takes it) is never replaced unasked: the editor asks, "Nein" keeps
// that file and leaves nothing of its own, "Ja" replaces that very file. So does a file that takes the
// place of the one the user confirmed replacing in the dialog, and one that comes after a "Ja".
TEST_F(SaveResult, AFileThatComesWhileThePictureIsWrittenIsReplacedOnlyWhenTheUserSaysSo)
{
    Load();
    w->postProcessingAct->trigger();
    m_chosenFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    const QString target = Out(QStringLiteral("late.tiff"));
    const auto put = [&](const QByteArray& content) { RenameInAs(Out(QStringLiteral("side")), target, content); };
    QStringList captions;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            m_boxTexts << box->text();
            const QString caption = captions.isEmpty() ? QStringLiteral("Nein") : captions.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
            return 0;
        });
    QList<QByteArray> arrivals;
    CResultWriter::SetBeforeNamingForTests(
        [&](const QString&, const QString&)
        {
            if (!arrivals.isEmpty())
                put(arrivals.takeFirst());
        });
    const QString question =
        QStringLiteral("Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?").arg(QDir::toNativeSeparators(target));
    const struct
    {
        const char* what;
        bool standsAtTheDialog;          // the user confirmed replacing it in the dialog
        QList<QByteArray> arrivals;      // a file that comes at each attempt to name the picture
        QStringList captions;            // after the preview-mode question
        int questions;                   // "Datei ersetzen?" asked
        QByteArray kept;                 // the file that stays; empty: the picture replaced it
    } cases[] = {
        {"a free name, Nein", false, {"the batch's picture"}, {"Nein"}, 1, "the batch's picture"},
        {"a free name, Ja", false, {"the batch's picture"}, {"Ja"}, 1, QByteArray()},
        {"the confirmed file replaced meanwhile, Nein", true, {"the batch's picture"}, {"Nein"}, 1,
         "the batch's picture"},
        {"the confirmed file replaced meanwhile, Ja", true, {"the batch's picture"}, {"Ja"}, 1, QByteArray()},
        {"another file after Ja, Nein", false, {"the batch's picture", "the next one"}, {"Ja", "Nein"}, 2,
         "the next one"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        // The user's file is asked about as the dialog closes, and "Ja" said; then the preview-mode
        // question.
        QStringList expectedBoxes;
        captions.clear();
        if (c.standsAtTheDialog)
        {
            put("the user's old picture");
            captions << QStringLiteral("Ja");
            expectedBoxes << question;
        }
        captions << QStringLiteral("Nein") << c.captions;
        expectedBoxes << QStringLiteral("Preview-Modus! Neu berechnen?");
        for (int i = 0; i < c.questions; ++i)
            expectedBoxes << question;
        m_boxTexts.clear();
        arrivals = c.arrivals;
        m_answers << target;
        EXPECT_EQ(w->ResultSaving().SaveResult(QString(), false), c.kept.isEmpty());
        EXPECT_TRUE(arrivals.isEmpty());
        EXPECT_EQ(m_boxTexts, expectedBoxes);
        if (c.kept.isEmpty())
        {
            EXPECT_EQ(Identify(target, "%m %z"), QStringLiteral("TIFF 16"));
        }
        else
        {
            EXPECT_EQ(Contents(target), c.kept);
        }
        EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("late.tiff")});
    }
    CResultWriter::SetBeforeNamingForTests(nullptr);
}

// The save dialog does not ask whether to replace a file; the editor asks about the file that stands
// at the name once the dialog has closed. A file that another program puts under the chosen name right
// after the dialog accepted it (here as the dialog returns) is such a file: it is asked about, kept on
// "Nein" and replaced on "Ja", whether the name was free in the dialog or held the user's own file.
TEST_F(SaveResult, AFileThatComesAsTheDialogClosesIsAskedAbout)
{
    Load();
    w->postProcessingAct->trigger();
    m_chosenFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    const QString target = Out(QStringLiteral("X.tiff"));
    const auto put = [&](const QByteArray& content) { RenameInAs(Out(QStringLiteral("side")), target, content); };
    CDialogAnswerer::SetFileAnswerer(
        [&](const CDialogAnswerer::SFileDialogRequest& request)
        {
            if (request.pChosenFilter)
                *request.pChosenFilter = m_chosenFilter;
            put("the batch's picture");
            return QStringList{target};
        });
    QStringList captions;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            m_boxTexts << box->text();
            const QString caption = captions.isEmpty() ? QStringLiteral("Nein") : captions.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
            return 0;
        });
    const QString question =
        QStringLiteral("Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?").arg(QDir::toNativeSeparators(target));
    const struct
    {
        const char* what;
        bool standsAtTheDialog; // the user's own file stood at the name while the dialog was open
        const char* answer;     // to "Datei ersetzen?"
    } cases[] = {
        {"a free name, Nein", false, "Nein"},
        {"a free name, Ja", false, "Ja"},
        {"the user's file taken over, Nein", true, "Nein"},
        {"the user's file taken over, Ja", true, "Ja"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QFile::remove(target);
        if (c.standsAtTheDialog)
            put("the user's old picture");
        m_boxTexts.clear();
        captions = QStringList{QLatin1String(c.answer), QStringLiteral("Nein")};
        const bool yes = QLatin1String(c.answer) == QLatin1String("Ja");
        EXPECT_EQ(w->ResultSaving().SaveResult(QString(), false), yes);
        ASSERT_FALSE(m_boxTexts.isEmpty());
        EXPECT_EQ(m_boxTexts[0], question);
        EXPECT_EQ(m_boxTexts.size(), yes ? 2 : 1) << "the preview-mode question follows a Ja";
        if (yes)
        {
            EXPECT_EQ(Identify(target, "%m %z"), QStringLiteral("TIFF 16"));
        }
        else
        {
            EXPECT_EQ(Contents(target), QByteArray("the batch's picture"));
        }
        EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("X.tiff")});
    }

    // The depth map's dialog, the same way.
    CExposureSeries* series = w->Document()->Series();
    series->m_iDepthMapWidth = 6;
    series->m_iDepthMapHeight = 4;
    series->m_pDepthMap = static_cast<unsigned short*>(std::calloc(6 * 4 * 3, sizeof(unsigned short)));
    for (const char* answer : {"Nein", "Ja"})
    {
        SCOPED_TRACE(answer);
        QFile::remove(target);
        m_boxTexts.clear();
        captions = QStringList{QLatin1String(answer)};
        w->SaveDepthMap();
        EXPECT_EQ(m_boxTexts, QStringList{question});
        if (QLatin1String(answer) == QLatin1String("Ja"))
        {
            EXPECT_EQ(Identify(target, "%m %wx%h"), QStringLiteral("TIFF 6x4"));
        }
        else
        {
            EXPECT_EQ(Contents(target), QByteArray("the batch's picture"));
        }
    }
}

// The user said "Ja" about the file at the name; before the picture takes the name, a link, a folder or
// a FIFO takes the file's place. Nothing is followed or written through (not even a link to the very
// file the user confirmed, moved aside), the thing at the name stays as it is, and the user is told.
TEST_F(SaveResult, ALinkAFolderOrAFifoThatTakesTheConfirmedFilesPlaceIsNeverWrittenThrough)
{
    Load();
    w->postProcessingAct->trigger();
    m_chosenFilter = QStringLiteral("TIFF 16-Bit (*.tiff)");
    const QString target = Out(QStringLiteral("late.tiff"));
    const QByteArray old("the user's old picture");
    const auto write = [](const QString& path, const QByteArray& content)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    };
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString far = outside.filePath(QStringLiteral("far.tiff"));
    const QByteArray name = QFile::encodeName(target);
    const auto link = [&](const QString& to)
    {
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_EQ(::symlink(QFile::encodeName(to).constData(), name.constData()), 0);
    };
    const struct
    {
        const char* what;
        std::function<void()> takePlace;
        const char* reason;
        QStringList entries; // the folder's files afterwards
    } cases[] = {
        {"a link to the confirmed file, moved aside",
         [&] {
             ASSERT_TRUE(QFile::rename(target, Out(QStringLiteral("moved.tiff"))));
             ASSERT_EQ(::symlink("moved.tiff", name.constData()), 0);
         },
         "ein symbolischer Verweis, keine gewöhnliche Datei", {"late.tiff", "moved.tiff"}},
        {"a link to another file of the folder",
         [&] {
             write(Out(QStringLiteral("other.tiff")), "another picture");
             link(QStringLiteral("other.tiff"));
         },
         "ein symbolischer Verweis, keine gewöhnliche Datei", {"late.tiff", "other.tiff"}},
        {"a link out of the folder",
         [&] {
             write(far, "a picture elsewhere");
             link(far);
         },
         "ein symbolischer Verweis, keine gewöhnliche Datei", {"late.tiff"}},
        {"a folder",
         [&] {
             ASSERT_TRUE(QFile::remove(target));
             ASSERT_TRUE(QDir().mkdir(target));
         },
         "ein Ordner, keine Datei", {}},
        {"a FIFO",
         [&] {
             ASSERT_TRUE(QFile::remove(target));
             ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
         },
         "eine Pipe (FIFO), keine gewöhnliche Datei", {"late.tiff"}},
    };
    QStringList captions;
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            m_boxTexts << box->text();
            const QString caption = captions.isEmpty() ? QStringLiteral("Ok") : captions.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == caption)
                    button->click();
            return 0;
        });
    const std::function<void()>* takePlace = nullptr;
    CResultWriter::SetBeforeNamingForTests(
        [&](const QString&, const QString&)
        {
            if (takePlace)
                (*takePlace)();
            takePlace = nullptr;
        });
    const QString question =
        QStringLiteral("Die Datei %1 ist schon vorhanden. Soll sie ersetzt werden?").arg(QDir::toNativeSeparators(target));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const QString& entry : QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                 QDir::NoDotAndDotDot))
        {
            QFile::remove(Out(entry));
            QDir().rmdir(Out(entry));
        }
        QFile::remove(far);
        write(target, old);
        m_boxTexts.clear();
        captions = QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")};
        takePlace = &c.takePlace;
        m_answers << target;
        EXPECT_FALSE(w->ResultSaving().SaveResult(QString(), false));
        EXPECT_EQ(takePlace, nullptr);
        ASSERT_EQ(m_boxTexts.size(), 3);
        EXPECT_EQ(m_boxTexts[0], question);
        EXPECT_EQ(m_boxTexts[2], QStringLiteral("%1 wird nicht geschrieben: %2")
                                     .arg(ShownNames::Path(target), QString::fromUtf8(c.reason)));
        // Nothing of the editor's was written anywhere.
        EXPECT_EQ(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), c.entries);
        if (QFile::exists(Out(QStringLiteral("moved.tiff"))))
        {
            EXPECT_EQ(Contents(Out(QStringLiteral("moved.tiff"))), old);
        }
        if (QFile::exists(Out(QStringLiteral("other.tiff"))))
        {
            EXPECT_EQ(Contents(Out(QStringLiteral("other.tiff"))), QByteArray("another picture"));
        }
        if (QFile::exists(far))
        {
            EXPECT_EQ(Contents(far), QByteArray("a picture elsewhere"));
        }
        if (QFileInfo(target).isDir())
        {
            EXPECT_TRUE(QDir(target).isEmpty());
        }
    }
    CResultWriter::SetBeforeNamingForTests(nullptr);
    for (const QString& entry : QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                             QDir::NoDotAndDotDot))
    {
        QFile::remove(Out(entry));
        QDir().rmdir(Out(entry));
    }
}
