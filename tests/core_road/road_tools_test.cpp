// The command-line road: halvero-sample writes a synthetic bracket the loader reads with its exposure
// times, halvero-road runs the real street bracket into 16-bit TIFF, tone-mapped TIFF and float EXR
// with step times, the OpenCL CPU device agrees with the processor, and bad arguments are refused.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "exposure/CExposure.h"
#include "fifo_support.h"
#include "MP_calc.h"
#include "lib/road.h"
#include "road_support.h"

namespace
{
using RoadTest::Run;
using RoadTest::SRun;

// With the default, empty environment Run() leaves the child's variables alone and it inherits
// those of the test. A non-empty one replaces them completely.
SRun Road(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment())
{
    return Run(QStringLiteral(HALVERO_ROAD_EXE), args, env);
}

SRun Sample(const QStringList& args)
{
    return Run(QStringLiteral(HALVERO_SAMPLE_EXE), args);
}

QString StreetFolder()
{
    return QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-png");
}

// Takes names without the extension and keeps their order, which becomes the order on the command
// line.
QStringList StreetFiles(const QStringList& names)
{
    QStringList files;
    for (const QString& n : names)
        files << QDir(StreetFolder()).filePath(n + QStringLiteral(".png"));
    return files;
}

// A decoded picture in one common form. The scale of the samples follows the type: 0 to 255 for
// 8-bit, 0 to 65535 for 16-bit, and the stored values for float. The defaults stand for a file
// that could not be read.
struct SImage
{
    FREE_IMAGE_TYPE type = FIT_UNKNOWN;
    unsigned bpp = 0, width = 0, height = 0;
    std::vector<float> samples; // RGB, top row first
};

// Does not report errors itself: an unreadable file gives the default SImage, and a pixel type
// outside the three handled here gives its type and size but no samples. Callers notice both by
// checking the type or the number of samples.
SImage ReadImage(const QString& path)
{
    SImage img;
    const QByteArray name = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(name.constData(), 0);
    FIBITMAP* bm = fif == FIF_UNKNOWN ? nullptr : FreeImage_Load(fif, name.constData(), 0);
    if (!bm)
        return img;
    img.type = FreeImage_GetImageType(bm);
    img.bpp = FreeImage_GetBPP(bm);
    img.width = FreeImage_GetWidth(bm);
    img.height = FreeImage_GetHeight(bm);
    // The cast comes first so that the product is formed in size_t and not in 32-bit unsigned.
    img.samples.reserve(static_cast<size_t>(img.width) * img.height * 3);
    for (unsigned y = 0; y < img.height; ++y)
    {
        const BYTE* line = FreeImage_GetScanLine(bm, static_cast<int>(img.height - 1 - y));
        for (unsigned x = 0; x < img.width; ++x)
        {
            if (img.type == FIT_RGB16)
            {
                const FIRGB16* p = reinterpret_cast<const FIRGB16*>(line) + x;
                // A float holds whole numbers up to 2^24 exactly, so 16-bit samples keep their
                // values and can later be compared with ==.
                img.samples.insert(img.samples.end(), {float(p->red), float(p->green), float(p->blue)});
            }
            else if (img.type == FIT_RGBF)
            {
                const FIRGBF* p = reinterpret_cast<const FIRGBF*>(line) + x;
                img.samples.insert(img.samples.end(), {p->red, p->green, p->blue});
            }
            else if (img.type == FIT_BITMAP && img.bpp == 24)
            {
                // The order of the channels in an 8-bit FreeImage pixel depends on the platform;
                // the FI_RGBA constants pick the right byte.
                const BYTE* p = line + 3 * x;
                img.samples.insert(img.samples.end(),
                                   {float(p[FI_RGBA_RED]), float(p[FI_RGBA_GREEN]), float(p[FI_RGBA_BLUE])});
            }
        }
    }
    // The samples have been copied, so the bitmap can be released here; line and p point into it
    // and end with it.
    FreeImage_Unload(bm);
    return img;
}

// The square root of the mean square minus the squared mean, over the three channels together. For
// {1, 3} the sum is 4 and the sum of squares 10, so 10 / 2 - 2 * 2 = 1 and the result is 1. An
// empty vector gives 0.
double StdDev(const std::vector<float>& v)
{
    double sum = 0, sq = 0;
    for (float s : v)
    {
        sum += s;
        // Squared in double, since the square of a 16-bit value can need more digits than a float
        // holds.
        sq += double(s) * s;
    }
    const double n = double(v.size());
    // Rounding can push the difference slightly below zero for a flat picture, and the square root
    // would then be NaN.
    return n > 0 ? std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))) : 0.0;
}

// Timing lines as the engine prints them: "%11.4f ms <step>".
bool HasTiming(const QString& log, const QString& step)
{
    // The pattern spans a whole line: it starts at the text's beginning or after a newline, and
    // ends with a newline right after the step. A step name that is merely the start of a longer
    // one therefore does not match.
    const QRegularExpression re(QStringLiteral("(^|\\n) *\\d+\\.\\d{4} ms ") + QRegularExpression::escape(step) +
                                QStringLiteral("\\n"));
    return re.match(log).hasMatch();
}

// Checks for a street-sized 16-bit picture with real contrast. A fatal failure here returns to the
// caller, which carries on, so callers that go on to index the samples compare sizes themselves.
void ExpectRGB16(const SImage& img, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(FIT_RGB16, img.type);
    EXPECT_EQ(1024u, img.width);
    EXPECT_EQ(680u, img.height);
    // Must stay ahead of the checks below: on an empty vector min_element and max_element return
    // end(), which may not be dereferenced.
    ASSERT_EQ(size_t(1024) * 680 * 3, img.samples.size());
    // Not flat: a spread of values from near black to near white.
    EXPECT_GT(StdDev(img.samples), 5000.0);
    // The limits are a tenth and nine tenths of 65535, so one sample must be dark and one bright.
    EXPECT_LT(*std::min_element(img.samples.begin(), img.samples.end()), 6554.0f);
    EXPECT_GT(*std::max_element(img.samples.begin(), img.samples.end()), 58982.0f);
}

TEST(RoadTools, StreetBracketGivesMergedToneMappedAndFloatImages)
{
    // In CI the bracket must be there: a missing folder fails.
    ASSERT_TRUE(QDir(StreetFolder()).exists()) << StreetFolder().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The order matters to no check below; the lines of the log are found by file name.
    const QStringList files =
        StreetFiles({"DSC_0092", "DSC_0094", "DSC_0096", "DSC_0098", "DSC_0100", "DSC_0102"});
    const QString merged = dir.filePath(QStringLiteral("merged.tiff"));
    const QString exr = dir.filePath(QStringLiteral("merged.exr"));
    // With the progress texts, which name every after-load step that runs.
    const SRun plain = Road(QStringList{QStringLiteral("--verbose"), QStringLiteral("-o"), merged,
                                        QStringLiteral("--float"), exr} +
                            files);
    ASSERT_EQ(0, plain.exitCode) << plain.err.toStdString() << plain.out.toStdString();
    const QString tonemapped = dir.filePath(QStringLiteral("tonemapped.tiff"));
    // This run goes without --verbose, so the timing line looked for in its output has to be
    // printed without that switch.
    const SRun tm = Road(QStringList{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelTMmeanlog"),
                                     QStringLiteral("-o"), tonemapped} +
                         files);
    ASSERT_EQ(0, tm.exitCode) << tm.err.toStdString() << tm.out.toStdString();

    // Every file with its luminance and the master, nearest the base luminance.
    for (const char* name : {"DSC_0092", "DSC_0094", "DSC_0096", "DSC_0098", "DSC_0100", "DSC_0102"})
        EXPECT_TRUE(plain.out.contains(QRegularExpression(QStringLiteral("%1\\.png +luminance 0\\.\\d{4}").arg(name))))
            << name;
    // The dot does not match a newline by default, so the luminance of 0.4 and the word master
    // must stand on the line of DSC_0094.
    EXPECT_TRUE(plain.out.contains(QRegularExpression(QStringLiteral("DSC_0094\\.png +luminance 0\\.4\\d{3} .*master"))))
        << plain.out.toStdString();
    // Together with the check above this makes DSC_0094 the one master: no other line may carry
    // the mark.
    EXPECT_EQ(1, plain.out.count(QStringLiteral(" master")));
    for (const char* step : {"Load, preparation and after-load steps", "Merge, preview pass", "Merge, full-size pass",
                             "Float fusion and saving the float image", "Saving the result", "Whole road"})
        EXPECT_TRUE(HasTiming(plain.out, QString::fromLatin1(step))) << step;
    // Without the after-load switches none of those steps runs.
    for (const char* step : {"alignment", "Alignment Pass", "optimisation", "ghosts"})
        EXPECT_FALSE(plain.out.contains(QString::fromUtf8(step))) << step;
    // The operator's timing must appear in the tone-mapped run and be absent from the plain one,
    // which shows that the switch is what runs it.
    EXPECT_TRUE(HasTiming(tm.out, QStringLiteral("MP_calcPixelTMmeanlog")));
    EXPECT_FALSE(HasTiming(plain.out, QStringLiteral("MP_calcPixelTMmeanlog")));

    const SImage m = ReadImage(merged);
    const SImage t = ReadImage(tonemapped);
    ExpectRGB16(m, "merged");
    ExpectRGB16(t, "tone-mapped");
    // The loop below uses one index for both vectors, so their lengths must agree.
    ASSERT_EQ(m.samples.size(), t.samples.size());
    size_t changed = 0;
    for (size_t i = 0; i < m.samples.size(); ++i)
        changed += std::fabs(m.samples[i] - t.samples[i]) > 256.0f;
    // Each comparison adds 0 or 1. Of the 1024 x 680 x 3 = 2088960 samples more than 522240 must
    // move by over 256 levels, about 0.4 % of full scale, which small rounding differences would
    // not reach.
    EXPECT_GT(changed, m.samples.size() / 4);

    const SImage f = ReadImage(exr);
    EXPECT_EQ(FIT_RGBF, f.type);
    EXPECT_EQ(1024u, f.width);
    EXPECT_EQ(680u, f.height);
    ASSERT_EQ(size_t(1024) * 680 * 3, f.samples.size());
    // Float results have no fixed upper end, so the checks from here on are relative to the
    // picture's own range. Infinity and NaN are ruled out because they would make the minimum,
    // maximum and spread meaningless.
    EXPECT_TRUE(std::all_of(f.samples.begin(), f.samples.end(), [](float v) { return std::isfinite(v) && v >= 0; }));
    const float lo = *std::min_element(f.samples.begin(), f.samples.end());
    const float hi = *std::max_element(f.samples.begin(), f.samples.end());
    // The added 0.001 matters when the darkest sample is 0: without it any tiny maximum would pass
    // as four times the minimum.
    EXPECT_GT(hi, lo * 4.0f + 1e-3f);
    EXPECT_GT(StdDev(f.samples), 0.05 * hi);
}

// The after-load steps through the whole road: alignment (every stage, at least two passes), exposure
// optimisation and de-ghosting, in that order before the
// merge; the cropped result keeps at least 500 x 500 pixels.
TEST(RoadTools, AfterLoadStepsRunOnTheStreetBracket)
{
    ASSERT_TRUE(QDir(StreetFolder()).exists()) << StreetFolder().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("aligned.tiff"));
    // The three switches are given together; the order in which their steps run is read from the
    // log below.
    const SRun r = Road(QStringList{QStringLiteral("--verbose"), QStringLiteral("--align"), QStringLiteral("--optimize"),
                                    QStringLiteral("--deghost"), QStringLiteral("-o"), out} +
                        StreetFiles({"DSC_0092", "DSC_0096", "DSC_0102"}));
    ASSERT_EQ(0, r.exitCode) << r.err.toStdString() << r.out.toStdString();

    // Each message present (the progress texts in the tools' English, the engine's own lines), and the
    // steps in order: alignment, optimisation, de-ghosting, merge.
    const char* const steps[] = {"Calculating image alignment",
                                 "Calculating rotation alignment",
                                 "Calculating shift alignment",
                                 "Calculating zoom alignment",
                                 "Alignment Pass 1 - avg.Improvement",
                                 "Alignment Pass 2 - avg.Improvement",
                                 "Calculating bracket optimisation",
                                 "Bracket optimisation finished",
                                 "Detecting ghosts",
                                 "Calculating HDR image"};
    // Starts at -1 because indexOf() gives -1 for a missing text: even the first message must be
    // found at 0 or later to be greater.
    qsizetype previous = -1;
    for (const char* step : steps)
    {
        const qsizetype at = r.out.indexOf(QString::fromUtf8(step));
        EXPECT_GT(at, previous) << step << "\n" << r.out.toStdString();
        // The maximum keeps a missing message from resetting the position. With places 10, -1 and
        // 5 the third is still compared with 10 and fails, where plain assignment would let it
        // pass.
        previous = std::max(previous, at);
    }

    // Alignment crops the frames, so the expected size is not known beforehand; it is taken from
    // the program's own line and compared with the written file.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Series: (\\d+) x (\\d+),")).match(r.out);
    ASSERT_TRUE(size.hasMatch()) << r.out.toStdString();
    const SImage img = ReadImage(out);
    EXPECT_EQ(FIT_RGB16, img.type);
    EXPECT_EQ(size.captured(1).toUInt(), img.width);
    EXPECT_EQ(size.captured(2).toUInt(), img.height);
    EXPECT_GE(img.width, 500u);
    EXPECT_GE(img.height, 500u);
    ASSERT_EQ(size_t(img.width) * img.height * 3, img.samples.size());
    EXPECT_GT(StdDev(img.samples), 5000.0);
}

// The weight twins on PoCL's CPU device against the processor, through the whole road. Fails when no
// OpenCL platform is there.
TEST(RoadTools, OpenCLDeviceAgreesWithTheProcessor)
{
    ASSERT_TRUE(QDir(StreetFolder()).exists()) << StreetFolder().toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = StreetFiles({"DSC_0092", "DSC_0096", "DSC_0102"});
    // Both runs name the method, so the two devices compute the same weights and differ in nothing
    // but --opencl.
    const QStringList method = {QStringLiteral("--method"), QStringLiteral("MP_calcPixelHDRlumentropy")};
    const QString cpuOut = dir.filePath(QStringLiteral("cpu.tiff")), oclOut = dir.filePath(QStringLiteral("ocl.tiff"));
    // The engine's lines name the device each kernel ran on.
    const QStringList verbose{QStringLiteral("--verbose")};
    const SRun cpu = Road(verbose + method + QStringList{QStringLiteral("-o"), cpuOut} + files);
    ASSERT_EQ(0, cpu.exitCode) << cpu.err.toStdString();
    const SRun ocl = Road(verbose + QStringList{QStringLiteral("--opencl")} + method +
                          QStringList{QStringLiteral("-o"), oclOut} + files);
    ASSERT_EQ(0, ocl.exitCode) << ocl.err.toStdString() << ocl.out.toStdString();
    // Without this check a run that quietly stayed on the processor would agree with itself and
    // pass the comparison.
    EXPECT_TRUE(ocl.out.contains(QStringLiteral("MP_calcPixelHDRlumentropy/OCL_CPU/"))) << ocl.out.toStdString();
    EXPECT_FALSE(cpu.out.contains(QStringLiteral("/OCL_CPU/")));
    EXPECT_TRUE(cpu.out.contains(QStringLiteral("MP_calcPixelHDRlumentropy/CPU/")));

    const SImage a = ReadImage(cpuOut), b = ReadImage(oclOut);
    ExpectRGB16(a, "processor");
    // ExpectRGB16 looks at the processor's picture; equal lengths are what allow the loop to index
    // the other one.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    // The weight twins' tolerance: nearly every sample within 1 %, a small mean difference.
    size_t close = 0;
    double total = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
    {
        const float d = std::fabs(a.samples[i] - b.samples[i]);
        // 655 levels are 1 % of 65535. The comparison yields 0 or 1, so close counts the samples
        // within that distance.
        close += d <= 655.0f;
        total += d;
    }
    // With 2088960 samples, at most 2088 may lie further apart than 1 %.
    EXPECT_GE(double(close), 0.999 * double(a.samples.size()));
    // The mean difference is held to 16 of 65535 levels, so a slight shift of the whole picture
    // fails although each sample stays within 1 %.
    EXPECT_LE(total / double(a.samples.size()), 16.0);
}

TEST(RoadTools, OpenCLWithoutAPlatformFails)
{
    QTemporaryDir dir, vendors;
    ASSERT_TRUE(dir.isValid() && vendors.isValid());
    // The child's environment is replaced as a whole, so it starts from the test's own variables
    // and changes one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The OpenCL loader looks for its drivers in this folder; an empty one leaves it without a
    // platform, whatever the machine has installed.
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), vendors.path());
    const SRun r = Road({QStringLiteral("--opencl"), QStringLiteral("-o"), dir.filePath(QStringLiteral("x.tiff")),
                         StreetFiles({"DSC_0094"}).first()},
                        env);
    EXPECT_NE(0, r.exitCode);
    EXPECT_TRUE(r.err.contains(QStringLiteral("OpenCL"))) << r.err.toStdString();
    // Asking for OpenCL must not end in a result computed on the processor instead.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.tiff"))));
}

// The system's words for an error number, as the tools print them.
QString SystemText(int error)
{
    // The wording depends on the system and its locale, so the expected text is asked for at run
    // time and not written into the cases.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every name under the folder (hidden ones too), for "nothing was written".
QStringList NamesUnder(const QString& folder)
{
    // QDir::System is needed to list FIFOs and links whose target does not exist, both of which
    // the refusal test creates. The iterator promises no order, so the names are sorted to make
    // two listings comparable. The contents of files are not looked at.
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

TEST(RoadTools, BadArgumentsAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real frame, so that a case with a bad option is not refused for its image.
    const QString image = StreetFiles({"DSC_0094"}).first();
    const QString out = dir.filePath(QStringLiteral("never.tiff"));
    // Outputs that cannot be written: a file where a folder should be, a missing folder, a FIFO as a
    // folder or as the file, a folder as the file, a link out of its folder, a project whose data
    // folder is a file or whose lock file is a folder; and outputs that write one file.
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    {
        // A plain file in the place of a folder: a path that goes through it gives ENOTDIR, while
        // a path through a name that does not exist gives ENOENT.
        QFile f(path("afile"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("a file") == 6);
        // The project busy.lumivexProject would need this name for its data folder.
        QFile d(path("busy.lumivexdata"));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly) && d.write("a file") == 6);
    }
    // Opening a FIFO for writing normally blocks until a reader comes, so a check that simply
    // opened its output would hang on these two.
    ASSERT_TRUE(TestSupport::MakeFifo(path("pipe")));
    ASSERT_TRUE(TestSupport::MakeFifo(path("pipe.tiff")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.tiff")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("links")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    // A folder with the name of the lock file that belongs to held.lumivexProject.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("held.lumivexProject.lock")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kept.lumivexdata")));
    // A link's target is resolved from the link's own folder, so this one leads from links to
    // other/away.tiff. Neither target has to exist for symlink() to succeed.
    ASSERT_EQ(0, ::symlink("../other/away.tiff", QFile::encodeName(path("links/away.tiff")).constData()));
    // A second name for same.exr in the same folder: comparing the path texts alone would not show
    // that both outputs write one file.
    ASSERT_EQ(0, ::symlink("same.exr", QFile::encodeName(path("alias.exr")).constData()));
    // Taken after the last of these obstacles is made, since each case below must leave exactly
    // this list behind.
    const QStringList fileNames = NamesUnder(dir.path());
    // args follows the program name and a default -o; message is a part of the expected line, not
    // the whole of it.
    struct SCase
    {
        QStringList args;
        QString message;
    };
    // The entries expecting "both write" reach one file in four ways: the same .exr path twice, a
    // detour through other/.., a link, and a .tif32 name given to both options. The entry for
    // kept.lumivexdata puts the float image into the data folder of the project written by the
    // same run.
    const SCase outputCases[] = {
        {{QStringLiteral("-o"), path("afile/out.tiff"), image}, path("afile/out.tiff") + ": " + SystemText(ENOTDIR)},
        {{QStringLiteral("-o"), path("gone/out.tiff"), image}, path("gone/out.tiff") + ": " + SystemText(ENOENT)},
        {{QStringLiteral("--float"), path("pipe/x.exr"), image}, path("pipe/x.exr") + ": " + SystemText(ENOTDIR)},
        {{QStringLiteral("-o"), path("folder.tiff"), image}, path("folder.tiff") + ": a folder, not a file"},
        {{QStringLiteral("-o"), path("pipe.tiff"), image}, path("pipe.tiff") + ": a FIFO, not a regular file"},
        {{QStringLiteral("-o"), path("links/away.tiff"), image},
         path("links/away.tiff") + ": a symbolic link that leads out of its folder"},
        {{QStringLiteral("--project"), path("afile/P.lumivexProject"), image},
         "the project " + path("afile/P.lumivexProject") + ": " + SystemText(ENOTDIR)},
        {{QStringLiteral("--project"), path("afile/new/P.lumivexProject"), image},
         "the project " + path("afile/new/P.lumivexProject") + ": " + SystemText(ENOTDIR)},
        {{QStringLiteral("--project"), path("busy.lumivexProject"), image},
         "data folder " + path("busy.lumivexdata") + ": " + SystemText(ENOTDIR)},
        {{QStringLiteral("--project"), path("held.lumivexProject"), image},
         "lock file " + path("held.lumivexProject.lock") + ": a folder, not a file"},
        {{QStringLiteral("--float"), path("same.exr"), QStringLiteral("-o"), path("same.exr"), image}, "both write"},
        {{QStringLiteral("--float"), path("same.exr"), QStringLiteral("-o"), path("other/../same.exr"), image},
         "both write"},
        {{QStringLiteral("--float"), path("same.exr"), QStringLiteral("-o"), path("alias.exr"), image}, "both write"},
        {{QStringLiteral("--float"), path("x.tif32"), QStringLiteral("-o"), path("x.tif32"), image}, "both write"},
        {{QStringLiteral("--project"), path("kept.lumivexProject"), QStringLiteral("--float"),
          path("kept.lumivexdata/x.exr"), image},
         "--float " + path("kept.lumivexdata/x.exr") + " lies in the data folder"},
        {{QStringLiteral("--tonemap"), QStringLiteral("foo"), image},
         "unknown tone-mapping operator foo; one of MP_calcPixelTMmeanlog, "},
    };
    // Some names miss a real one by a letter, others are real but of the wrong kind, such as a
    // tone-mapping operator given as merge method. Entries 0, 1, 3 and 21 are picked by index
    // further down, so a new entry belongs at the end, or those indices must follow.
    const SCase cases[] = {
        {{}, "no image files"},
        {{image, dir.filePath(QStringLiteral("missing.png"))}, "missing.png: not found"},
        {{image, dir.path()}, "a folder, not a file"},
        {{QStringLiteral("--frobnicate"), image}, "unknown option"},
        {{QStringLiteral("--method"), QStringLiteral("MP_calcPixelFastHDRentrop"), image}, "unknown merge method"},
        {{QStringLiteral("--method"), QStringLiteral("MP_calcPixelTMmeanlog"), image}, "unknown merge method"},
        {{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelTMmeanlo"), image}, "unknown tone-mapping"},
        {{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelFastHDRentropy"), image}, "unknown tone-mapping"},
        {{QStringLiteral("--metric"), QStringLiteral("7"), image}, "--metric"},
        {{QStringLiteral("--metric"), QStringLiteral("1.5"), image}, "--metric"},
        {{QStringLiteral("--metric"), QStringLiteral("-1"), image}, "--metric"},
        {{QStringLiteral("--param"), QStringLiteral("10=0.5"), image}, "--param"},
        {{QStringLiteral("--param"), QStringLiteral("2=abc"), image}, "--param"},
        {{QStringLiteral("--param"), QStringLiteral("2=nan"), image}, "--param"},
        {{QStringLiteral("--param"), QStringLiteral("2=1.5"), image}, "--param"},
        {{QStringLiteral("--param"), QStringLiteral("2"), image}, "--param"},
        {{QStringLiteral("--fusion"), QStringLiteral("integrall"), image}, "--fusion"},
        {{QStringLiteral("-o"), dir.filePath(QStringLiteral("x.bmp")), image}, ".tiff"},
        {{QStringLiteral("-o"), dir.filePath(QStringLiteral("x")), image}, ".tiff"},
        {{QStringLiteral("--float"), dir.filePath(QStringLiteral("x.jpg")), image}, ".exr"},
        {{QStringLiteral("--float"), dir.filePath(QStringLiteral("x.tiff")), image}, ".exr"},
        {{image, QStringLiteral("-o")}, "needs a value"},
    };
    // The program reads its command line with the road's ParseArguments: every case through it in
    // process (one line on standard error, nothing written), and a few through the program, whose exit
    // code and standard error carry its answer.
    std::vector<SCase> all(std::begin(cases), std::end(cases));
    // The vector holds copies, so the array stays usable by index after this.
    all.insert(all.end(), std::begin(outputCases), std::end(outputCases));
    for (const SCase& c : all)
    {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // New options for each case, so nothing parsed earlier carries over.
        Road::SOptions options;
        // Only one capture of standard error can be open at a time, so it is closed by
        // GetCapturedStderr() before the next turn.
        testing::internal::CaptureStderr();
        // The list starts with the program's name, like argv. The default -o stands before the
        // case's arguments, so a case with an -o of its own has to override it, and a trailing -o
        // really has no value after it.
        const int code =
            Road::ParseArguments(QStringList{QStringLiteral("halvero-road"), QStringLiteral("-o"), out} + c.args,
                                 &options);
        const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        EXPECT_EQ(1, code);
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
        // The prefix, the final newline and a count of one newline together mean exactly one line.
        EXPECT_TRUE(err.startsWith(QStringLiteral("halvero-road: ")) && err.endsWith(QLatin1Char('\n')) &&
                    err.count(QLatin1Char('\n')) == 1)
            << err.toStdString();
        // Compares names, so a probe file, a lock or a new folder left behind by the checks would
        // show.
        EXPECT_EQ(fileNames, NamesUnder(dir.path()));
    }
    // The tone-mapping operators the refusal names are the ones the help names and the road takes.
    {
        Road::SOptions options;
        testing::internal::CaptureStderr();
        Road::ParseArguments({QStringLiteral("halvero-road"), QStringLiteral("--tonemap"), QStringLiteral("foo"), image},
                             &options);
        const QString err = QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str());
        // The text after "; one of " is split at the commas, so "foo; one of A, B" gives A and B.
        // Trimming first removes the newline that would otherwise stay on the last name.
        const QStringList names = err.trimmed().section(QStringLiteral("; one of "), 1).split(QStringLiteral(", "));
        // Guards the split as well: a changed separator would leave one long name. Adding or
        // removing an operator means changing this number.
        EXPECT_EQ(10, names.size()) << err.toStdString();
        for (const QString& name : names)
        {
            SCOPED_TRACE(name.toStdString());
            // The name must stand alone on an indented line of the help, so a mention inside a
            // sentence does not count.
            EXPECT_TRUE(QString::fromLatin1(Road::UsageText())
                            .contains(QRegularExpression(QStringLiteral("\n +") + name + QStringLiteral("\n"))));
            Road::SOptions taken;
            EXPECT_EQ(0, Road::ParseArguments({QStringLiteral("halvero-road"), QStringLiteral("--tonemap"), name, image}, &taken));
            // Stops before the next line reads the name through the pointer.
            ASSERT_NE(nullptr, taken.pToneMapper);
            EXPECT_EQ(name, QLatin1String(taken.pToneMapper->name));
        }
    }
    // No images, a missing file, an unknown option and an option without its value.
    for (const SCase* c : {&cases[0], &cases[1], &cases[3], &cases[21]})
    {
        SCOPED_TRACE(c->args.join(QLatin1Char(' ')).toStdString());
        const SRun r = Road(QStringList{QStringLiteral("-o"), out} + c->args);
        EXPECT_EQ(1, r.exitCode);
        EXPECT_TRUE(r.err.contains(c->message)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    // A file that is no image: named with the reason its header gives, in one line, before any frame
    // is loaded.
    const QString text = dir.filePath(QStringLiteral("note.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image");
    }
    // The second list puts a good frame in front, which must not be reported or loaded before the
    // bad one is found.
    for (const QStringList& files : {QStringList{text}, QStringList{image, text}})
    {
        const SRun r = Road(QStringList{QStringLiteral("-o"), out} + files);
        EXPECT_EQ(1, r.exitCode);
        // The whole of standard error is compared here, so an extra warning fails as well.
        EXPECT_EQ(QStringLiteral("halvero-road: cannot read %1: The file header is damaged\n").arg(text), r.err);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    // A size that is too small, a size and a shift with one number, a turn of 90, an infinite
    // zoom, and no folder at all.
    const QStringList badSample[] = {
        {QStringLiteral("--size"), QStringLiteral("10x10"), dir.path()},
        {QStringLiteral("--size"), QStringLiteral("1024"), dir.path()},
        {QStringLiteral("--turn"), QStringLiteral("90"), dir.path()},
        {QStringLiteral("--shift"), QStringLiteral("3"), dir.path()},
        {QStringLiteral("--zoom"), QStringLiteral("inf"), dir.path()},
        {},
    };
    for (const QStringList& args : badSample)
    {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        // Exactly 1 is asked for, because a crash reads as -1 and must not pass as a refusal.
        EXPECT_EQ(1, Sample(args).exitCode);
    }
}

// A folder this user may not write into: a project or a result there is refused with the system's
// reason before anything is read (root writes into any folder: there the case proves nothing).
TEST(RoadTools, OutputsInAFolderThisUserMayNotWriteAreRefused)
{
    // Permission bits do not hold root back, so the folder below would be writable and the
    // refusals would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into folders of mode 0555; run as another user for this case";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = StreetFiles({"DSC_0094"}).first();
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Mode 0555 leaves reading and entering but takes away writing, so the folder is found and
    // creating a file in it gives EACCES.
    ASSERT_EQ(0, ::chmod(QFile::encodeName(locked).constData(), 0555));
    const QString project = locked + QStringLiteral("/P.lumivexProject");
    const QString result = locked + QStringLiteral("/out.tiff");
    // The expected texts are complete. arg() with two strings fills both places in one pass, so a
    // percent sign in the path is not taken for a place to fill.
    const struct
    {
        QStringList args;
        QString err;
    } cases[] = {
        {{QStringLiteral("--project"), project, image},
         QStringLiteral("halvero-road: cannot write the project %1: %2\n").arg(project, SystemText(EACCES))},
        {{QStringLiteral("-o"), result, image}, QStringLiteral("halvero-road: cannot write %1: %2\n").arg(result, SystemText(EACCES))},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        Road::SOptions options;
        testing::internal::CaptureStderr();
        // Expectations do not leave the test when they fail, so the loop reaches the line that
        // gives the folder its write permission back.
        EXPECT_EQ(1, Road::ParseArguments(QStringList{QStringLiteral("halvero-road")} + c.args, &options));
        EXPECT_EQ(c.err, QString::fromLocal8Bit(testing::internal::GetCapturedStderr().c_str()));
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    // Hidden names are listed too, so a leftover probe or lock file would be seen.
    EXPECT_TRUE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The generated JPEG bracket: three frames of the scene, darkest first, whose EXIF exposure times
// the loader reads as 1/240, 1/60 and 1/15 s; the road merges and tone-maps it.
TEST(RoadTools, SampleBracketCarriesExposureTimesAndRunsTheRoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SRun made = Sample({dir.path()});
    ASSERT_EQ(0, made.exitCode) << made.err.toStdString();
    // Neighbouring times differ by a factor of 4, which is two stops, matching the -2, +0 and +2
    // in the names.
    struct SFrame
    {
        const char* file;
        float seconds;
    } const frames[] = {{"sample_ev-2.jpg", 1.0f / 240.0f}, {"sample_ev+0.jpg", 1.0f / 60.0f}, {"sample_ev+2.jpg", 1.0f / 15.0f}};
    QStringList files;
    // Starts at -1, so the first frame needs a mean above 9 and each later one must be more than
    // 10 levels brighter than the one before.
    double previousMean = -1.0;
    for (const SFrame& f : frames)
    {
        SCOPED_TRACE(f.file);
        const QString path = dir.filePath(QString::fromLatin1(f.file));
        files << path;
        CExposure e;
        // LoadExif() takes no path of its own, so the path has to be set before it is called.
        e.SetFilePath(path);
        e.LoadExif();
        EXPECT_FLOAT_EQ(f.seconds, e.m_fExposureTime);
        // The path was appended above, so size() - 1 is the frame's index: the three frames carry
        // the seconds 00, 01 and 02.
        EXPECT_EQ(QStringLiteral("2026:06:21 12:00:0%1").arg(files.size() - 1), e.m_strDateTimeOriginal);
        const SImage img = ReadImage(path);
        EXPECT_EQ(1024u, img.width);
        EXPECT_EQ(680u, img.height);
        // The mean below divides by the number of samples, so an unreadable file has to stop the
        // test here.
        ASSERT_EQ(size_t(1024) * 680 * 3, img.samples.size());
        double mean = 0;
        for (float s : img.samples)
            mean += s;
        mean /= double(img.samples.size());
        EXPECT_GT(mean, previousMean + 10.0);
        previousMean = mean;
        // Deep shadows and clipped highlights both present across the bracket, texture everywhere.
        EXPECT_GT(StdDev(img.samples), 30.0);
    }

    const QString out = dir.filePath(QStringLiteral("sample.tiff"));
    const SRun road = Road(QStringList{QStringLiteral("--tonemap"), QStringLiteral("MP_calcPixelTMmeanlog"),
                                       QStringLiteral("-o"), out} +
                           files);
    ASSERT_EQ(0, road.exitCode) << road.err.toStdString() << road.out.toStdString();
    // The log is expected to show the time as a fraction, 1/240 s, and not as the decimal number
    // read from the frame.
    EXPECT_TRUE(road.out.contains(QRegularExpression(QStringLiteral("sample_ev-2\\.jpg +luminance 0\\.\\d+ +exposure time 1/240 s"))))
        << road.out.toStdString();
    EXPECT_TRUE(road.out.contains(QRegularExpression(QStringLiteral("sample_ev\\+2\\.jpg +luminance 0\\.\\d+ +exposure time 1/15 s"))));
    ExpectRGB16(ReadImage(out), "sample road");
}

// The moved frame: a whole-pixel shift moves the +2 EV frame's pixels exactly (16-bit TIFF with
// the bracket's exposure times).
TEST(RoadTools, SampleShiftMovesTheBrightFrame)
{
    QTemporaryDir still, moved;
    ASSERT_TRUE(still.isValid() && moved.isValid());
    // The same size and format as the moved bracket, so that the shift is the one difference
    // between the two.
    ASSERT_EQ(0, Sample({QStringLiteral("--tiff"), QStringLiteral("--size"), QStringLiteral("200x120"), still.path()}).exitCode);
    const SRun r = Sample({QStringLiteral("--tiff"), QStringLiteral("--size"), QStringLiteral("200x120"),
                           QStringLiteral("--shift"), QStringLiteral("7,-4"), moved.path()});
    ASSERT_EQ(0, r.exitCode) << r.err.toStdString();
    for (const char* name : {"sample_ev-2.tif", "sample_ev+0.tif"})
    {
        const SImage a = ReadImage(still.filePath(QString::fromLatin1(name)));
        const SImage b = ReadImage(moved.filePath(QString::fromLatin1(name)));
        EXPECT_EQ(FIT_RGB16, a.type);
        // The shift concerns the bright frame alone, so these two must agree in every sample,
        // without a tolerance.
        EXPECT_TRUE(a.samples == b.samples) << name;
    }
    // The TIFF bracket's exposure times, tagged by exiftool, read as written.
    const struct
    {
        const char* file;
        float seconds;
    } times[] = {{"sample_ev-2.tif", 1.0f / 240.0f}, {"sample_ev+0.tif", 1.0f / 60.0f}, {"sample_ev+2.tif", 1.0f / 15.0f}};
    // Read from the moved bracket, so the shifted frame is shown to keep its exposure time as
    // well.
    for (const auto& t : times)
    {
        CExposure e;
        e.SetFilePath(moved.filePath(QString::fromLatin1(t.file)));
        e.LoadExif();
        EXPECT_FLOAT_EQ(t.seconds, e.m_fExposureTime) << t.file;
    }
    const SImage a = ReadImage(still.filePath(QStringLiteral("sample_ev+2.tif")));
    const SImage b = ReadImage(moved.filePath(QStringLiteral("sample_ev+2.tif")));
    ASSERT_EQ(size_t(200) * 120 * 3, a.samples.size());
    ASSERT_EQ(a.samples.size(), b.samples.size());
    // A shift that was ignored would leave the frames equal; this catches it apart from the exact
    // comparison below.
    EXPECT_FALSE(a.samples == b.samples);
    // Moved frame (x, y) shows the still frame at (x - 7, y + 4).
    size_t mismatches = 0;
    // Covers the part both frames show: x starts at 7 so that x - 7 is not negative, and y stops
    // at 115 so that y + 4 stays within the 120 rows. Moved pixel (7, 0), at sample 21, is
    // compared with still pixel (0, 4), at sample 2400. The strips the shift uncovers are left
    // out.
    for (int y = 0; y < 116; ++y)
        for (int x = 7; x < 200; ++x)
            for (int c = 0; c < 3; ++c)
                mismatches += b.samples[(size_t(y) * 200 + x) * 3 + c] != a.samples[(size_t(y + 4) * 200 + x - 7) * 3 + c];
    // None of the 193 x 116 x 3 = 67164 compared samples may differ, since a whole-pixel shift
    // needs no interpolation.
    EXPECT_EQ(0u, mismatches);
}
} // namespace
