// The started editor given the plug-in's hand-over file as its one argument: a write-back ("FILTER")
// bracket opens, the host's send-back button writes the result into the import folder and the editor
// ends without a question.
#include <QDir>
#include <QFile>

#include <FreeImage.h>

#include "editor_process.h"
#include "sample_bracket.h"

using HandOverProcess = EditorProcessTest;

TEST_F(HandOverProcess, AWriteBackHandOverEndsWithTheResultInTheImportFolder)
{
    // The import folder as the plug-in makes it in the editor's private runtime folder.
    const QString import = m_runtime.path() + QStringLiteral("/lumivexhalveroimport");
    ASSERT_TRUE(QDir().mkpath(import));
    ASSERT_EQ(::chmod(QFile::encodeName(import).constData(), 0700), 0);
    TestSupport::WriteSampleBracket(import, 160, 106);
    const QStringList images = QDir(import).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_GE(images.size(), 2);
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LumivexHandOver>\n"
                     "<SourceApplication>Photoshop</SourceApplication>\n<PluginType>FILTER</PluginType>\n"
                     "<ImportPath>" + import.toUtf8() + "</ImportPath>\n<ExportPath>" + import.toUtf8() +
                     "</ExportPath>\n<ExportImage>result.tif</ExportImage>\n<SourcePath>NA</SourcePath>\n"
                     "<ImageCount>" + QByteArray::number(images.size()) + "</ImageCount>\n<Images>\n";
    for (int i = 0; i < images.size(); ++i)
        xml += QString::asprintf("<Image%04d>", i).toUtf8() + images[i].toUtf8() +
               QString::asprintf("</Image%04d>\n", i).toUtf8();
    xml += "</Images>\n</LumivexHandOver>\n";
    const QString lif = import + QStringLiteral("/data.lif");
    {
        QFile file(lif);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    // The run would end by itself long after the send; the write-back ends it first.
    QProcessEnvironment env = Environment(240000);
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"), QStringLiteral("m_pExportPSButton"));
    const SRun run = Run({lif}, env);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // The start message is read while the start-up log is written.
    const QStringList log = LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Open .lif File: ") + lif)) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Set ImportApplication: Photoshop")));
    EXPECT_FALSE(run.out.contains("Test trigger not found")) << run.out.constData();
    // No question on the way out, and the whole run well before its own end.
    EXPECT_FALSE(run.out.contains("Projekt speichern")) << run.out.constData();
    EXPECT_LT(run.elapsedMs, 240000);

    const QString result = import + QStringLiteral("/result.tif");
    FIBITMAP* picture = FreeImage_Load(FIF_TIFF, QFile::encodeName(result).constData(), 0);
    ASSERT_TRUE(picture) << run.out.constData();
    // The bracket's 160 x 106 pictures, enlarged by the loader to its minimum height of 500 pixels.
    EXPECT_EQ(FreeImage_GetHeight(picture), 500u);
    EXPECT_NEAR(FreeImage_GetWidth(picture), 500.0 * 160.0 / 106.0, 1.0);
    FreeImage_Unload(picture);
}
