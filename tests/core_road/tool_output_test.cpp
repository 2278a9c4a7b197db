// What the command-line tools print. By default a tool's own lines in English (what it wrote, its
// report) on standard output and each failure with its reason on standard error; the engine's log
// lines come with --verbose; a wrong argument gives its reason and nothing else.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "road_support.h"

namespace tool_output_test
{
using RoadTest::SRawRun;

// The program run in folder (its home and runtime folder as well).
SRawRun RunTool(const char* program, const QStringList& args, const QString& folder)
{
    // The arguments go over as bytes in the file name encoding, so a path reaches the tool as the
    // file system spells it.
    std::vector<QByteArray> bytes;
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    return RoadTest::RunRaw(QByteArray(program), bytes, folder, 300);
}

// Lines of the engine's log: every engine start prints the zoom table's, the alignment of the
// editor's default loading its quality.
constexpr const char* kEngineLines[] = {"MP_UI_CalcZoomTable", "Align Quality"};

// The editor's German: its letters, or words of its source texts that the tools' lines never hold.
bool HasGerman(const QString& text)
{
    // Built once and kept for later calls. The words match whole and with their case: "Bild" is
    // found, "Bilder" is not; a single umlaut anywhere is enough.
    static const QRegularExpression german(
        QStringLiteral("[äöüÄÖÜß]|\\b(wird|gespeichert|Speichern|erfolgreich|Berechne|Bild|Datei|Lade)\\b"));
    return german.match(text).hasMatch();
}

QStringList Lines(const QString& text)
{
    // Skipping empty parts drops the piece after the last line break, which would match no form;
    // blank lines between others go unchecked for the same reason.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs the road and the batch twice each, without and with --verbose. Both runs must succeed with
// an empty standard error and a single " wrote " line; only the default run's output is then held
// line by line against the case's forms. The sample writer and the probe follow, with one run
// each.
TEST(ToolOutput, ByDefaultTheToolsOwnLinesInEnglishAndWithVerboseTheEnginesToo)
{
    // Holds three exposures, which the road's series line below names as a fixed count.
    const QStringList bracket = TestSupport::BatchSampleBracket();
    struct SCase
    {
        const char* name;
        const char* program;
        QStringList args;
        // What the tool's own lines may be, each line one of them; the file it wrote is one.
        QStringList forms;
        // Removed before each run and expected after it; its path has to agree with the one the
        // tool derives from args.
        QString written;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString road = dir.filePath(QStringLiteral("road.tiff"));
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString samples = dir.filePath(QStringLiteral("samples"));
    // Each form is anchored at both ends, so it has to cover a whole line and extra text on a
    // known line fails. The path is escaped because its dots would otherwise match any character.
    const QStringList roadForms{
        QStringLiteral("^Series: \\d+ x \\d+, preview \\d+ x \\d+, 3 exposures$"),
        QStringLiteral("^  sample_ev[-+]\\d\\.jpg +luminance 0\\.\\d{4}  exposure time .*$"),
        QStringLiteral("^ *\\d+\\.\\d{4} ms [A-Z][a-z].*$"),
        QStringLiteral("^halvero-road: wrote ") + QRegularExpression::escape(road) + QStringLiteral("$")};
    // The batch makes the file name from the row's name and the format: --row Row with --format
    // tiff gives Row.tiff in the target folder. The second form is its closing count for a single
    // row.
    const QStringList batchForms{QStringLiteral("^halvero-batch: wrote ") +
                                     QRegularExpression::escape(target + QStringLiteral("/Row.tiff")) +
                                     QStringLiteral("$"),
                                 QStringLiteral("^halvero-batch: 1 of 1 written$")};
    // The road runs with --editor-defaults because the second engine line, "Align Quality", comes
    // from the alignment of that loading; without it the verbose run would lack the line.
    const SCase cases[] = {
        {"road", HALVERO_ROAD_EXE,
         QStringList{QStringLiteral("--editor-defaults"), QStringLiteral("-o"), road} + bracket, roadForms,
         road},
        {"batch", HALVERO_BATCH_EXE,
         QStringList{QStringLiteral("--target"), target, QStringLiteral("--format"), QStringLiteral("tiff"),
                     QStringLiteral("--row"), QStringLiteral("Row")} +
             bracket,
         batchForms, target + QStringLiteral("/Row.tiff")},
    };
    // Only the batch's target is made beforehand; the samples folder is left for the sample writer
    // to create.
    ASSERT_TRUE(QDir().mkpath(target));
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool verbose : {false, true})
        {
            SCOPED_TRACE(verbose ? "verbose" : "default");
            // Without this the file of the default run would still be there, and the check after
            // the verbose run would prove nothing.
            QFile::remove(c.written);
            const SRawRun r = RunTool(
                c.program, (verbose ? QStringList{QStringLiteral("--verbose")} : QStringList()) + c.args,
                dir.path());
            ASSERT_TRUE(r.finished);
            ASSERT_EQ(0, r.exitCode) << r.err.toStdString() << r.out.toStdString();
            EXPECT_TRUE(QFile::exists(c.written));
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            // The spaces matter: the batch's closing "1 of 1 written" does not count as a second
            // one.
            EXPECT_EQ(r.out.count(QStringLiteral(" wrote ")), 1) << r.out.toStdString();
            // Tests both directions: with --verbose each of these texts has to appear, by default
            // none of them may.
            for (const char* line : kEngineLines)
                EXPECT_EQ(r.out.contains(QLatin1String(line)), verbose) << line << "\n"
                                                                        << r.out.toStdString();
            // The engine's lines fit none of the forms, so the language and form checks apply to
            // the default run alone.
            if (verbose)
                continue;
            EXPECT_FALSE(HasGerman(r.out)) << r.out.toStdString();
            for (const QString& line : Lines(r.out))
            {
                // One matching form is enough, in any order; a form that no line uses is not
                // reported.
                bool known = false;
                for (const QString& form : c.forms)
                    known = known || QRegularExpression(form).match(line).hasMatch();
                EXPECT_TRUE(known) << line.toStdString();
            }
        }
    }
    // The tools without the engine print what they wrote or found, and nothing else.
    const SRawRun sample =
        RunTool(HALVERO_SAMPLE_EXE, {QStringLiteral("--size"), QStringLiteral("64x48"), samples}, dir.path());
    ASSERT_EQ(0, sample.exitCode) << sample.err.toStdString();
    EXPECT_TRUE(sample.err.isEmpty()) << sample.err.toStdString();
    const QStringList sampleLines = Lines(sample.out);
    // One line for each of the three sample files; a different count stops the test here.
    ASSERT_EQ(sampleLines.size(), 3) << sample.out.toStdString();
    for (const QString& line : sampleLines)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(samples) +
                                       QStringLiteral("/sample_ev[-+]\\d\\.jpg  \\([-+]\\d EV, 1/\\d+ s\\)$"))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    // Run without arguments. Its exit code is not compared, only that it ended and gave its one
    // line of lower-case words. The output is matched unsplit, so the line break belongs to the
    // form.
    const SRawRun probe = RunTool(HALVERO_CLCHECK_EXE, {}, dir.path());
    ASSERT_TRUE(probe.finished);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^halvero-clcheck: [a-z ]+\\n$")).match(probe.out).hasMatch())
        << probe.out.toStdString();
    EXPECT_TRUE(probe.err.isEmpty()) << probe.err.toStdString();
}

// Each case runs one tool with one thing wrong and compares the whole standard error with the
// expected text, exit code 1 and an empty standard output. A listing of the folder before and
// after shows that no file or folder was added or removed.
TEST(ToolOutput, AWrongArgumentPrintsItsReasonAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList bracket = TestSupport::BatchSampleBracket();
    struct SCase
    {
        const char* program;
        QStringList args;
        QString err;
    };
    // Never created, so the preset case has a path that is certain not to exist.
    const QString missing = dir.filePath(QStringLiteral("missing.ini"));
    // Outputs that cannot be written (a file where the folder should be, a folder where a file should
    // be), two outputs on one file, an unknown operator and an input that is no image: one line each,
    // naming the file and the reason, and nothing read or written.
    const QString afile = dir.filePath(QStringLiteral("afile"));
    // Carries an image's extension but holds plain text, so the refusal has to come from its
    // content.
    const QString note = dir.filePath(QStringLiteral("note.png"));
    const QString samples = dir.filePath(QStringLiteral("samples"));
    // The text is 12 bytes long, so a short write fails here. Each file closes at the end of its
    // pass, which puts the bytes on disk before a tool reads them.
    for (const QString& f : {afile, note})
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not an image") == 12);
    }
    // Makes the samples folder too, and in it a folder with the name of a file the sample writer
    // has to write.
    ASSERT_TRUE(QDir().mkpath(samples + QStringLiteral("/sample_ev+0.jpg")));
    const QString same = dir.filePath(QStringLiteral("same.exr"));
    // The message gives the resolved path, which differs from same when the temporary folder is
    // reached through a link. The folder is resolved and the name added afterwards, since
    // canonicalFilePath() returns an empty string for a file that does not exist.
    const QString sameReal = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/same.exr");
    // Taken from the system, not spelled out, so the expected text follows the C library's
    // wording. It applies wherever afile stands in a folder's place.
    const char* const notADirectory = std::strerror(ENOTDIR);
    // Most cases carry the good bracket as well, so that the named argument is the only thing to
    // refuse. Where a message takes two values, both go into one arg() call: a "%1" inside a path
    // is then not replaced in turn, and one value can fill several places, as -o %1 and --float %1
    // do.
    const SCase cases[] = {
        {HALVERO_ROAD_EXE, QStringList{QStringLiteral("-o"), afile + QStringLiteral("/out.tiff")} + bracket,
         QStringLiteral("halvero-road: cannot write %1/out.tiff: %2\n").arg(afile, QLatin1String(notADirectory))},
        {HALVERO_ROAD_EXE, QStringList{QStringLiteral("--float"), same, QStringLiteral("-o"), same} + bracket,
         QStringLiteral("halvero-road: -o %1 and --float %1 both write %2: nothing done\n").arg(same, sameReal)},
        {HALVERO_ROAD_EXE, QStringList{QStringLiteral("--tonemap"), QStringLiteral("foo")} + bracket,
         QStringLiteral("halvero-road: unknown tone-mapping operator foo; one of MP_calcPixelTMmeanlog, "
                        "MP_calcPixelTMmeandiff, MP_calcPixelTMlummeangrad, MP_calcPixelTMsigmoid, "
                        "MP_calcPixelTMintense, MP_calcPixelTMfattal, MP_calcPixelTMgradlum, "
                        "MP_calcPixelTMconstgradlum, MP_calcPixelTMmeanexp, MP_calcPixelTMmeanlin\n")},
        {HALVERO_ROAD_EXE, bracket + QStringList{note},
         QStringLiteral("halvero-road: cannot read %1: The file header is damaged\n").arg(note)},
        {HALVERO_SAMPLE_EXE,
         {QStringLiteral("--size"), QStringLiteral("64x48"), afile},
         QStringLiteral("halvero-sample: cannot write into the folder %1: %2\n").arg(afile, QLatin1String(notADirectory))},
        {HALVERO_SAMPLE_EXE,
         {QStringLiteral("--size"), QStringLiteral("64x48"), afile + QStringLiteral("/new")},
         QStringLiteral("halvero-sample: cannot write into the folder %1/new: %2\n").arg(afile, QLatin1String(notADirectory))},
        {HALVERO_SAMPLE_EXE,
         {QStringLiteral("--size"), QStringLiteral("64x48"), samples},
         QStringLiteral("halvero-sample: cannot write %1/sample_ev+0.jpg: a folder, not a file\n").arg(samples)},
        {HALVERO_BATCH_EXE,
         QStringList{QStringLiteral("--target"), afile, QStringLiteral("--format"), QStringLiteral("png"),
                     QStringLiteral("--row"), QStringLiteral("R")} +
             bracket,
         QStringLiteral("halvero-batch: cannot write into the target folder %1: %2\n").arg(afile, QLatin1String(notADirectory))},
        {HALVERO_ROAD_EXE,
         {QStringLiteral("--bogus")},
         QStringLiteral("halvero-road: unknown option --bogus (see --help)\n")},
        {HALVERO_ROAD_EXE, QStringList{QStringLiteral("--fusion"), QStringLiteral("both")} + bracket,
         QStringLiteral("halvero-road: --fusion takes discrete or integral, not both\n")},
        {HALVERO_BATCH_EXE,
         {QStringLiteral("--bogus")},
         QStringLiteral("halvero-batch: unknown argument --bogus\n(see halvero-batch --help)\n")},
        {HALVERO_BATCH_EXE,
         QStringList{QStringLiteral("--target"), dir.path(), QStringLiteral("--row"), QStringLiteral("R")} +
             bracket,
         QStringLiteral("halvero-batch: no format given (--format EXT)\n(see halvero-batch --help)\n")},
        {HALVERO_BATCH_EXE,
         QStringList{QStringLiteral("--target"), dir.path(), QStringLiteral("--format"),
                     QStringLiteral("png"), QStringLiteral("--preset"), missing, QStringLiteral("--row"),
                     QStringLiteral("R")} +
             bracket,
         QStringLiteral("halvero-batch: the preset %1: not found\n(see halvero-batch --help)\n")
             .arg(missing)},
        {HALVERO_SAMPLE_EXE,
         {QStringLiteral("--size"), QStringLiteral("1x1"), dir.path()},
         QStringLiteral("halvero-sample: --size takes WxH with sides 16..20000, not 1x1\n")},
    };
    // Hidden and system entries are included so that a leftover temporary or a dangling link shows
    // up too. The list is sorted because the iterator promises no order. It holds paths only, so a
    // changed content would not be noticed.
    const auto names = [&dir]
    {
        QStringList all;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        all.sort();
        return all;
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.program);
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Taken anew for each case, as all of them share one folder and the first run adds files
        // to it.
        const QStringList before = names();
        const SRawRun r = RunTool(c.program, c.args, dir.path());
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(r.err, c.err);
        // The runner's own output files come with the first run.
        QStringList after = names();
        // Say the first case starts without child.out: the run adds it, and it is taken out of
        // after. From the second case on it is in before, so it stays in both lists and they still
        // agree.
        for (const char* own : {"child.out", "child.err"})
            if (!before.contains(dir.filePath(QLatin1String(own))))
                after.removeAll(dir.filePath(QLatin1String(own)));
        EXPECT_EQ(before, after);
    }
}
} // namespace tool_output_test
