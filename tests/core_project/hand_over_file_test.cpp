// The plug-in's hand-over file: the parse of literal files, the file check, the images kept inside
// their import folder and the write-back target.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "host/CAppPaths.h"
#include "io/CHandOverFile.h"
#include "exposure/CImageLoader.h"
#include "fifo_support.h"

namespace
{
// Both ends are included. The element name is padded to four digits, the file name is not: (1, 1)
// gives <Image0001>p1.jpg</Image0001>.
QByteArray HandOverImages(int from, int to)
{
    QByteArray list;
    for (int i = from; i <= to; ++i)
        list += QByteArray("<Image") + QString::asprintf("%04d", i).toLatin1() + ">p" + QByteArray::number(i) +
                ".jpg</Image" + QString::asprintf("%04d", i).toLatin1() + ">";
    return list;
}

// Comparing the written count with the size catches a short write, which would otherwise look like
// a parser or size-check error. A failure ends only this helper; the calling test continues.
void HandOverWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
} // namespace

TEST(HandOverParse, ImageElementsFollowTheCountAndThePathReadBeforeThem)
{
    struct Case
    {
        const char* what;
        QByteArray xml;
        QStringList images;
    };
    // The expected names for a file without a count. The default is 33, so indexes 0 to 32 are
    // taken, although the XML of that case lists 34 images.
    QStringList first33;
    for (int i = 0; i <= 32; ++i)
        first33 << QStringLiteral("/in/p%1.jpg").arg(i);
    // An image is taken when its index is below the count, whatever other indexes are present:
    // Image9999 or Image0003 may stand alone. The path is the ImportPath read so far, a slash and
    // the name, so an image listed before ImportPath becomes "/p0.jpg". Five digits, a small first
    // letter, a hexadecimal form or a sign do not make an image element. None of these cases is a
    // syntax error, hence the check of bInvalidToken for each one.
    const Case cases[] = {
        {"no count: 0000..0032, not 0033",
         "<?xml version=\"1.0\"?><Lif><ImportPath>/in</ImportPath><Images>" + HandOverImages(0, 33) +
             "</Images></Lif>",
         first33},
        {"count 2: 0002 is ignored",
         "<Lif><ImageCount>2</ImageCount><ImportPath>/in</ImportPath>" + HandOverImages(0, 2) + "</Lif>",
         {"/in/p0.jpg", "/in/p1.jpg"}},
        {"the largest count takes Image9999 at once",
         "<Lif><ImageCount>2147483647</ImageCount><ImportPath>/in</ImportPath>" + HandOverImages(9999, 9999) +
             "</Lif>",
         {"/in/p9999.jpg"}},
        {"a count that is no number is 0",
         "<Lif><ImageCount>two</ImageCount><ImportPath>/in</ImportPath>" + HandOverImages(0, 1) + "</Lif>",
         {}},
        {"ImportPath acts on the images after it",
         "<Lif>" + HandOverImages(0, 0) + "<ImportPath>/in</ImportPath>" + HandOverImages(1, 1) + "</Lif>",
         {"/p0.jpg", "/in/p1.jpg"}},
        {"only the written form of an index",
         "<Lif><ImportPath>/in</ImportPath><Image00001>a.jpg</Image00001><image0001>b.jpg</image0001>"
         "<Image0x01>c.jpg</Image0x01><Image-001>d.jpg</Image-001><Image0003>e.jpg</Image0003></Lif>",
         {"/in/e.jpg"}},
    };
    for (const Case& c : cases)
    {
        const CHandOverFile::SContent content = CHandOverFile::Parse(c.xml);
        EXPECT_EQ(content.listImages, c.images) << c.what;
        EXPECT_FALSE(content.bInvalidToken) << c.what;
    }
}

TEST(HandOverParse, ValuesAreDecodedAndTheSourcePathGetsItsSlash)
{
    const CHandOverFile::SContent content = CHandOverFile::Parse(
        "<Lif><SourceApplication>Photo&amp;shop   CC&#x20;&#x20;2</SourceApplication>"
        "<PluginType>FILTER</PluginType><ExportPath>/out/dir</ExportPath>"
        "<ExportImage>r\xC3\xA9sult.tif</ExportImage><SourcePath>/home/u/Bilder</SourcePath></Lif>");
    // Runs of blanks shrink to one after decoding: the three typed blanks and the two written as
    // &#x20; are treated alike.
    EXPECT_EQ(content.strSourceApplication, QStringLiteral("Photo&shop CC 2"));
    EXPECT_EQ(content.strPluginType, QStringLiteral("FILTER"));
    EXPECT_EQ(content.strExportPath, QStringLiteral("/out/dir"));
    EXPECT_EQ(content.strExportImage, QString::fromUtf8("résult.tif"));
    // The slash is added so that a file name can be appended directly.
    EXPECT_EQ(content.strSourcePath, QStringLiteral("/home/u/Bilder/"));
    // The default stands, as the XML has no ImageCount element.
    EXPECT_EQ(content.iImageCount, 33);

    // Three cases to keep apart: "NA" means no path and gives an empty string, an empty element
    // still gets its slash and becomes "/", and an absent element leaves the value empty.
    EXPECT_EQ(CHandOverFile::Parse("<Lif><SourcePath>NA</SourcePath></Lif>").strSourcePath, QString());
    EXPECT_EQ(CHandOverFile::Parse("<Lif><SourcePath></SourcePath></Lif>").strSourcePath, QStringLiteral("/"));
    EXPECT_EQ(CHandOverFile::Parse("<Lif></Lif>").strSourcePath, QString());
}

TEST(HandOverParse, PathsAndFileNamesKeepTheirBlanksAndTheirText)
{
    // A runtime folder named with two blanks and "&": every path keeps its text as the XML gives it,
    // while a host name is still folded.
    const CHandOverFile::SContent content = CHandOverFile::Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Lif><SourceApplication>Photo  shop</SourceApplication>"
        "<ImportPath>/run/a  b &amp; c/lumivexhalveroimport</ImportPath>"
        "<ExportPath>/run/a  b &amp; c/lumivexhalveroimport</ExportPath>"
        "<ExportImage>my  result &amp;amp;.tif</ExportImage><SourcePath>/home/u/x  y</SourcePath>"
        "<Image0000>two  blanks\t&lt;x&gt;.ppm</Image0000></Lif>");
    const QString folder = QStringLiteral("/run/a  b & c/lumivexhalveroimport");
    EXPECT_EQ(content.strSourceApplication, QStringLiteral("Photo shop"));
    EXPECT_EQ(content.strImportPath, folder);
    EXPECT_EQ(content.strExportPath, folder);
    // Decoded once, by the XML reader: &amp;amp; becomes the text &amp; and stays so. A second
    // decoding would change the file name and point to another file.
    EXPECT_EQ(content.strExportImage, QStringLiteral("my  result &amp;.tif"));
    EXPECT_EQ(content.strSourcePath, QStringLiteral("/home/u/x  y/"));
    // The bare name and the joined path are kept in two lists; blanks, the tab and the angle
    // brackets must survive in both.
    EXPECT_EQ(content.listImageNames, QStringList{QStringLiteral("two  blanks\t<x>.ppm")});
    EXPECT_EQ(content.listImages, QStringList{folder + QStringLiteral("/two  blanks\t<x>.ppm")});
}

TEST(HandOverParse, ValuesAreTextAndMarkupInThemIsNeverLaidOut)
{
    // Markup in a value (escaped in the XML) stays text; entities after it are still decoded.
    const CHandOverFile::SContent small = CHandOverFile::Parse(
        "<Lif><SourceApplication>&lt;b&gt;Photo&lt;/b&gt;shop &amp;amp;   CC</SourceApplication>"
        "<PluginType>&lt;i&gt;FILTER&lt;/i&gt;</PluginType></Lif>");
    // Unlike file names, this value has its entities decoded a second time: &amp;amp; leaves the
    // XML reader as &amp; and ends up as &. The tags are already plain characters by then and must
    // come through unchanged.
    EXPECT_EQ(small.strSourceApplication, QStringLiteral("<b>Photo</b>shop & CC"));
    EXPECT_EQ(small.strPluginType, QStringLiteral("<i>FILTER</i>"));

    // Twenty thousand nested tables in one value, near the largest hand-over file: read as the text
    // it is (the rich-text reader would lay the tables out for minutes).
    const int depth = 20000;
    QByteArray tables;
    for (int i = 0; i < depth; ++i)
        tables += "&lt;table&gt;&lt;tr&gt;&lt;td&gt;";
    tables += "x";
    // Each level takes 33 escaped bytes, about 660,000 in total, so the input stays below the size
    // limit. The 100 extra bytes cover the surrounding elements.
    ASSERT_LT(tables.size() + 100, CHandOverFile::kMaxBytes);
    const CHandOverFile::SContent deep =
        CHandOverFile::Parse("<Lif><SourceApplication>" + tables + "</SourceApplication></Lif>");
    // <table><tr><td> has 15 characters, so 20000 levels and the final x give 300001. The exact
    // length shows that nothing was dropped or folded.
    ASSERT_EQ(deep.strSourceApplication.size(), depth * 15 + 1);
    EXPECT_TRUE(deep.strSourceApplication.startsWith(QStringLiteral("<table><tr><td><table>")));
    EXPECT_FALSE(deep.bInvalidToken);
}

TEST(HandOverParse, ABrokenFileKeepsWhatCameBeforeTheFault)
{
    // Image0001 is closed by the tag of Image0002, which ends the parse. b.jpg is not listed
    // because its element never closed properly, and c.jpg because it comes after the fault. The
    // images found earlier stay in the list, so a caller has to look at bInvalidToken as well.
    const CHandOverFile::SContent content =
        CHandOverFile::Parse("<Lif><ImportPath>/in</ImportPath><Image0000>a.jpg</Image0000><Image0001>b.jpg</Ima"
                             "ge0002><Image0002>c.jpg</Image0002></Lif>");
    EXPECT_TRUE(content.bInvalidToken);
    EXPECT_EQ(content.listImages, QStringList{QStringLiteral("/in/a.jpg")});
    // Empty input has no root element and counts as broken too.
    EXPECT_TRUE(CHandOverFile::Parse("").bInvalidToken);
}

TEST(HandOverFile, OnlyTheUsersOwnPlainFileOfAtMostOneMebibyteIsRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("data.lif"));
    // The smallest usable content: ReadFile judges the file and returns its bytes; parsing them is
    // a separate step.
    HandOverWrite(own, "<Lif/>");
    QByteArray bytes;
    EXPECT_EQ(CHandOverFile::ReadFile(own, &bytes), CHandOverFile::eFileOk);
    EXPECT_EQ(bytes, QByteArray("<Lif/>"));

    // A link to the user's own file is followed.
    const QString link = dir.filePath(QStringLiteral("link.lif"));
    ASSERT_TRUE(QFile::link(own, link));
    EXPECT_EQ(CHandOverFile::ReadFile(link, &bytes), CHandOverFile::eFileOk);

    const QString big = dir.filePath(QStringLiteral("big.lif"));
    HandOverWrite(big, QByteArray(CHandOverFile::kMaxBytes + 1, ' '));
    EXPECT_EQ(CHandOverFile::ReadFile(big, &bytes), CHandOverFile::eFileTooLarge);
    // The buffer still held the bytes of the previous successful read, so this shows that a
    // refusal clears it.
    EXPECT_TRUE(bytes.isEmpty());
    const QString exact = dir.filePath(QStringLiteral("exact.lif"));
    // Exactly kMaxBytes is still accepted; one byte more, as above, is too large.
    HandOverWrite(exact, QByteArray(CHandOverFile::kMaxBytes, ' '));
    EXPECT_EQ(CHandOverFile::ReadFile(exact, &bytes), CHandOverFile::eFileOk);

    EXPECT_EQ(CHandOverFile::ReadFile(dir.filePath(QStringLiteral("none.lif")), &bytes), CHandOverFile::eFileMissing);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lif")));
    EXPECT_EQ(CHandOverFile::ReadFile(dir.filePath(QStringLiteral("folder.lif")), &bytes),
              CHandOverFile::eFileNotRegular);
    // A FIFO, and a link to one, is refused at once: opening it would wait for a writer for ever.
    const QString fifo = dir.filePath(QStringLiteral("fifo.lif"));
    const QString fifoLink = dir.filePath(QStringLiteral("fifo-link.lif"));
    ASSERT_TRUE(TestSupport::MakeFifo(fifo));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    for (const QString& path : {fifo, fifoLink})
    {
        // Starts with the value for success, so the check below fails if the call never stores its
        // result.
        CHandOverFile::EFileState state = CHandOverFile::eFileOk;
        EXPECT_TRUE(TestSupport::ReturnsWithoutAWriter({fifo}, [&] { state = CHandOverFile::ReadFile(path, &bytes); }));
        EXPECT_EQ(state, CHandOverFile::eFileNotRegular);
        EXPECT_TRUE(bytes.isEmpty());
    }

    // GTEST_SKIP leaves the test at once, so the part that needs root has to stay at the end.
    if (::getuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    const QString foreign = dir.filePath(QStringLiteral("foreign.lif"));
    HandOverWrite(foreign, "<Lif/>");
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    EXPECT_EQ(CHandOverFile::ReadFile(foreign, &bytes), CHandOverFile::eFileForeign);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(HandOverFile, ImagesOutsideTheirImportFolderAreRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(in + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(out));
    for (const QString& file : {in + QStringLiteral("/a.jpg"), in + QStringLiteral("/sub/b.jpg"),
                                out + QStringLiteral("/x.jpg")})
        HandOverWrite(file, "x");
    // Two links inside the folder: away.jpg leads out of it and must be refused, near.jpg leads to
    // a.jpg and may stay. The decision follows the target, not the place of the link.
    ASSERT_TRUE(QFile::link(out + QStringLiteral("/x.jpg"), in + QStringLiteral("/away.jpg")));
    ASSERT_TRUE(QFile::link(in + QStringLiteral("/a.jpg"), in + QStringLiteral("/near.jpg")));

    const QByteArray xml = "<Lif><ImportPath>" + in.toUtf8() +
                           "</ImportPath><Image0000>a.jpg</Image0000><Image0001>../out/x.jpg</Image0001>"
                           "<Image0002>/abs/x.jpg</Image0002><Image0003>away.jpg</Image0003>"
                           "<Image0004>sub/b.jpg</Image0004><Image0005>near.jpg</Image0005>"
                           "<Image0006>missing.jpg</Image0006><Image0007>sub/../../out/x.jpg</Image0007></Lif>";
    CHandOverFile::SContent content = CHandOverFile::Parse(xml);
    // Edits the list in place and returns the removed paths in their listed order, here indexes 1,
    // 2, 3 and 7. Index 2 is a special case: joined to the folder it reads in//abs/x.jpg, which
    // would lie inside, yet an absolute name is refused. Index 7 enters sub first and leaves
    // through two steps up.
    const QStringList refused = CHandOverFile::RemoveImagesOutsideImportPath(&content, in);
    EXPECT_EQ(refused, (QStringList{in + QStringLiteral("/../out/x.jpg"), in + QStringLiteral("//abs/x.jpg"),
                                    in + QStringLiteral("/away.jpg"), in + QStringLiteral("/sub/../../out/x.jpg")}));
    // A missing file stays for the loader's check, which names it.
    EXPECT_EQ(content.listImages,
              (QStringList{in + QStringLiteral("/a.jpg"), in + QStringLiteral("/sub/b.jpg"),
                           in + QStringLiteral("/near.jpg"), in + QStringLiteral("/missing.jpg")}));

    // Without an absolute ImportPath no image is inside the folder.
    CHandOverFile::SContent relative = CHandOverFile::Parse("<Lif><Image0000>a.jpg</Image0000></Lif>");
    // With no ImportPath the joined path is just "/a.jpg", so it is refused even though a folder
    // is passed in.
    EXPECT_EQ(CHandOverFile::RemoveImagesOutsideImportPath(&relative, in), QStringList{QStringLiteral("/a.jpg")});
    EXPECT_TRUE(relative.listImages.isEmpty());

    // Every image is held against the import folder given, not against the ImportPath it was listed
    // under: an earlier ImportPath naming another folder lets none of its images through.
    CHandOverFile::SContent earlier = CHandOverFile::Parse(
        "<Lif><ImportPath>" + out.toUtf8() + "</ImportPath><Image0000>x.jpg</Image0000><ImportPath>" + in.toUtf8() +
        "</ImportPath><Image0001>a.jpg</Image0001></Lif>");
    EXPECT_EQ(CHandOverFile::RemoveImagesOutsideImportPath(&earlier, in), QStringList{out + QStringLiteral("/x.jpg")});
    EXPECT_EQ(earlier.listImages, QStringList{in + QStringLiteral("/a.jpg")});
    CHandOverFile::SContent later = CHandOverFile::Parse(
        "<Lif><ImportPath>" + in.toUtf8() + "</ImportPath><Image0000>a.jpg</Image0000><ImportPath>" + out.toUtf8() +
        "</ImportPath><Image0001>x.jpg</Image0001></Lif>");
    // The same two folders in reverse order: the outcome depends neither on the first ImportPath
    // nor on the last one, only on the folder argument.
    EXPECT_EQ(CHandOverFile::RemoveImagesOutsideImportPath(&later, in), QStringList{out + QStringLiteral("/x.jpg")});
    EXPECT_EQ(later.listImages, QStringList{in + QStringLiteral("/a.jpg")});
    // No import folder: nothing is inside it.
    CHandOverFile::SContent none = CHandOverFile::Parse(xml);
    // All eight images are refused, including those accepted above with a real folder.
    EXPECT_EQ(CHandOverFile::RemoveImagesOutsideImportPath(&none, QString()).size(), 8);
}

TEST(HandOverFile, AWriteBackGoesOnlyIntoThePrivateImportFolderAsAPlainImageName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString import = dir.filePath(QStringLiteral("lumivexhalveroimport"));
    // The folder must exist with private permissions before the table runs, or even the cases
    // marked as allowed would be refused.
    ASSERT_TRUE(CAppPaths::MakePrivateFolder(import));
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(import, link));

    struct Case
    {
        QString path;
        QString image;
        bool allowed;
    };
    // Both parts must pass: the path has to be the import folder itself, with or without a final
    // slash, and the image a bare name with a known image extension in either letter case. The
    // link is tried with a slash too, because the system then resolves it to the real folder and a
    // plain link check would miss it. A backslash is refused although it is an ordinary character
    // in file names here.
    const Case cases[] = {
        {import, QStringLiteral("a.tif"), true},
        {import + QLatin1Char('/'), QStringLiteral("a.TIFF"), true},
        {import, QStringLiteral("a.jpg"), true},
        {other, QStringLiteral("a.tif"), false},
        {link, QStringLiteral("a.tif"), false},
        {link + QLatin1Char('/'), QStringLiteral("a.tif"), false},
        {import, QStringLiteral("../a.tif"), false},
        {import, QStringLiteral("a/b.tif"), false},
        {import, QStringLiteral("a\\b.tif"), false},
        {import, QStringLiteral("a.xyz"), false},
        {import, QStringLiteral("a"), false},
        {import, QString(), false},
        {QString(), QStringLiteral("a.tif"), false},
    };
    for (const Case& c : cases)
    {
        CHandOverFile::SContent content;
        content.strPluginType = QStringLiteral("FILTER");
        content.strExportPath = c.path;
        content.strExportImage = c.image;
        EXPECT_EQ(CHandOverFile::IsWriteBackAllowed(content, import), c.allowed)
            << c.path.toStdString() << " | " << c.image.toStdString();
    }

    // An import folder that others may enter is no private one.
    ASSERT_EQ(::chmod(QFile::encodeName(import).constData(), 0755), 0);
    CHandOverFile::SContent content;
    content.strExportPath = import;
    content.strExportImage = QStringLiteral("a.tif");
    EXPECT_FALSE(CHandOverFile::IsWriteBackAllowed(content, import));
}

TEST(AppPaths, PrivateFoldersAndTheFoldersOfTheHandOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath(QStringLiteral("made"));
    EXPECT_TRUE(CAppPaths::MakePrivateFolder(made));
    EXPECT_EQ(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    // Calling it again on a folder that is already private succeeds, so callers need not check
    // whether it exists.
    EXPECT_TRUE(CAppPaths::MakePrivateFolder(made));
    // An open folder or a link in the folder's place is left as it is and refused.
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    EXPECT_FALSE(CAppPaths::MakePrivateFolder(open));
    // The write bit for others is still set: an existing open folder is not tightened, the call
    // only reports failure.
    EXPECT_EQ(QFileInfo(open).permissions() & QFile::WriteOther, QFile::WriteOther);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(made, link));
    // The link leads to a private folder and is refused all the same, as whoever owns the link
    // could redirect it later.
    EXPECT_FALSE(CAppPaths::MakePrivateFolder(link));
    EXPECT_FALSE(CAppPaths::IsPrivateFolder(link));

    const QString uid = QString::number(::getuid());
    // Kept so that the variable can be put back below; it belongs to the whole process and later
    // tests read it too.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(made));
    EXPECT_EQ(CAppPaths::PluginImportFolder(), made + QStringLiteral("/lumivexhalveroimport"));
    // A runtime folder open to others is passed over just like an unset variable. The fallback in
    // the shared temporary folder carries the user id, which keeps the users' folders apart.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    EXPECT_EQ(CAppPaths::PluginImportFolder(), QDir::tempPath() + QStringLiteral("/lumivexhalveroimport-") + uid);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(CAppPaths::PluginImportFolder(), QDir::tempPath() + QStringLiteral("/lumivexhalveroimport-") + uid);
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    // The result ends with a slash, unlike that of PluginImportFolder, so file names are appended
    // directly.
    EXPECT_EQ(CAppPaths::ExportFolder(), QDir::tempPath() + QStringLiteral("/LumivexHalveroExport-") + uid +
                                             QLatin1Char('/'));
}

TEST(HandOverFile, ThePlugInsPfmKeepsItsTopRowAndAnOrdinaryPfmIsTurned)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // Owner-only permissions are needed here, as PluginImportFolder would otherwise fall back to
    // the temporary folder. The assertion on its result guards against that.
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Tells an unset variable from an empty one, so that the end of the test can restore either
    // state.
    const bool runtimeSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString import = CAppPaths::PluginImportFolder();
    ASSERT_TRUE(import.startsWith(runtime.path())) << import.toStdString();
    ASSERT_TRUE(CAppPaths::MakePrivateFolder(import));

    // 1 x 2, grey, little-endian: the first row in the file 0.25, the second 0.75.
    QByteArray pfm = "PF\n1 2\n-1.0\n";
    // Two pixels of three equal floats each, 24 bytes after the header. They are written in the
    // byte order of the machine, which has to match the negative scale in the header.
    for (const float v : {0.25f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f})
        pfm.append(reinterpret_cast<const char*>(&v), sizeof v);
    const QString plugIn = import + QStringLiteral("/Unknown.pfm");
    // Same file name and same bytes as the other copy, so only the folder can make the difference.
    const QString ordinary = runtime.filePath(QStringLiteral("Unknown.pfm"));
    const QString linked = runtime.filePath(QStringLiteral("link"));
    HandOverWrite(plugIn, pfm);
    HandOverWrite(ordinary, pfm);
    ASSERT_TRUE(QFile::link(import, linked));

    // FreeImage's last scan line is the picture's top row.
    const auto topRow = [](const QString& path) {
        // A failed load gives -1, which matches neither expected value, so it cannot pass for a
        // row.
        FIBITMAP* bitmap = LoadImageToFiBitmap(path, nullptr);
        if (!bitmap)
            return -1.0f;
        const float top = reinterpret_cast<const float*>(FreeImage_GetScanLine(bitmap, 1))[0];
        FreeImage_Unload(bitmap);
        return top;
    };
    EXPECT_TRUE(IsPluginImportImage(plugIn));
    // Here a path through a link to the import folder is accepted, whereas IsWriteBackAllowed
    // refuses such a link as a target.
    EXPECT_TRUE(IsPluginImportImage(linked + QStringLiteral("/Unknown.pfm")));
    EXPECT_FALSE(IsPluginImportImage(ordinary));
    // The folder itself is not an image in it.
    EXPECT_FALSE(IsPluginImportImage(import));
    // An ordinary PFM stores its bottom row first, so 0.75, the second row in the file, is on top
    // after loading. The copy in the import folder is read with its first row on top, which gives
    // 0.25.
    EXPECT_EQ(topRow(plugIn), 0.25f);
    EXPECT_EQ(topRow(ordinary), 0.75f);

    if (runtimeSet)
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
