// Shadowed primitives checked by pixels, text shortening, size texts and the folder copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "kit/support/GUIDrawHelpers.h"

namespace {
// Pixels are compared for exact equality, which works because QPainter draws shapes without
// antialiasing unless asked: a pixel has the full colour or none of it.
const QRgb kShadow = qRgb(0x2E, 0x2E, 0x2E);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// The image has to be filled because QImage leaves new pixels uninitialised. Format_RGB32 makes
// pixel() return opaque values, so they compare equal to qRgb() constants.
QImage Canvas()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

// Succeeds only when the whole array was written. The QFile closes as it goes out of scope, so the
// data is on file before the caller reads or copies it.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened and an empty file both give an empty array, so the tests compare
// with non-empty contents, which also proves that the file exists.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(DrawHelpers, ShadowedLineSitsOnePixelRightAndDown)
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::green);
    GUI::DrawShadowedLine(painter, QLine(5, 10, 30, 10), 0);
    // Caller's state is back.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::white));
    // Pen and brush can only be queried while the painter is active, so the state checks come
    // before end().
    EXPECT_EQ(painter.pen().width(), 1);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::green));
    painter.end();
    EXPECT_EQ(image.pixel(15, 10), kWhite);
    // The line lies in row 10 and its shadow in row 11. Row 12 staying black shows a shadow one
    // pixel thick, and x = 31 is one past the line's end at 30, which shows the shift to the
    // right.
    EXPECT_EQ(image.pixel(15, 11), kShadow);
    EXPECT_EQ(image.pixel(15, 12), kBlack);
    EXPECT_EQ(image.pixel(31, 11), kShadow);
}

TEST(DrawHelpers, ShadowWidthZeroKeepsThePenWidth)
{
    for (int shadowWidth : {0, 1}) {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::FlatCap));
        // A vertical line; a 3-pixel shadow reaches x = 21, a 1-pixel one only x = 21's left neighbour.
        GUI::DrawShadowedLine(painter, QLine(10, 5, 10, 30), shadowWidth);
        painter.end();
        if (shadowWidth == 0) {
            // The 3-pixel line at x = 10 covers columns 9 to 11. Its shadow is centred on 11 and,
            // at the pen's own width, covers 10 to 12, so column 12 shows it.
            EXPECT_EQ(image.pixel(12, 20), kShadow);
        } else {
            // A 1-pixel shadow lies in column 11 alone, under the line. White there proves that
            // the line is painted after its shadow.
            EXPECT_EQ(image.pixel(11, 20), kWhite);
            EXPECT_EQ(image.pixel(12, 20), kBlack);
        }
    }
}

TEST(DrawHelpers, RadiusZeroDrawsNothing)
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 1));
    // Pen and brush are both white, so even a single stray dot would differ from the black canvas
    // in the comparison of whole images below.
    painter.setBrush(Qt::white);
    GUI::DrawEllipse(painter, QPoint(20, 20), 0);
    GUI::DrawArc(painter, QPoint(20, 20), 0, 0, 360);
    GUI::DrawShadowedEllipse(painter, QPoint(20, 20), 0, 1);
    GUI::DrawShadowedArc(painter, QPoint(20, 20), 0, 0, 360, 1);
    // A null pointer is accepted together with a count of 0.
    GUI::DrawPolygon(painter, nullptr, 0);
    painter.end();
    QImage black = Canvas();
    EXPECT_EQ(image, black);

    QImage circle = Canvas();
    QPainter p2(&circle);
    p2.setPen(QPen(Qt::white, 1));
    GUI::DrawShadowedEllipse(p2, QPoint(20, 20), 5, 1);
    p2.end();
    // In the centre column the shadow's lowest pixel lies one below the circle's.
    int lowestWhite = -1, lowestShadow = -1;
    // Each match overwrites the last one, so the scan ends with the lowest row. The shadow is
    // searched in column 21 because its centre is shifted right as well.
    for (int y = 0; y < circle.height(); ++y) {
        if (circle.pixel(20, y) == kWhite)
            lowestWhite = y;
        if (circle.pixel(21, y) == kShadow)
            lowestShadow = y;
    }
    // Above 20 means the bottom of the circle was found, not just its top; -1 would mean that
    // nothing was drawn.
    ASSERT_GT(lowestWhite, 20);
    EXPECT_EQ(lowestShadow, lowestWhite + 1);
}

TEST(DrawHelpers, PolygonFillStaysInsideItsOutline)
{
    // The right-angle vertex at (30, 30) would move to (31, 31), outside the triangle: it stays.
    const QPoint triangle[3] = {QPoint(5, 30), QPoint(30, 5), QPoint(30, 30)};
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(Qt::red));
    GUI::DrawPolygon(painter, triangle, 3);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::red));
    painter.end();
    // The slanted edge runs along x + y = 35, so (25, 25) with its sum of 50 lies well inside the
    // fill, while (30, 20) lies on the vertical edge.
    EXPECT_EQ(image.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(30, 20), kWhite);
    EXPECT_EQ(image.pixel(31, 31), kBlack);
    EXPECT_EQ(image.pixel(31, 20), kBlack);
}

TEST(TextHelpers, SplitTruncateAndSizes)
{
    // The limit counts the kept characters without the separator: 5 keeps two in front and three
    // behind, so the result is 8 long. A text no longer than the limit comes back unchanged.
    EXPECT_EQ(GUI::SplitString("abcdefgh", "...", 5), "ab...fgh");
    EXPECT_EQ(GUI::SplitString("abcdefgh", "...", 8), "abcdefgh");
    EXPECT_EQ(GUI::SplitString("abcdefgh", "...", 20), "abcdefgh");
    EXPECT_EQ(GUI::SplitString("abcdefgh", "...", 1), "");
    EXPECT_EQ(GUI::SplitString("", "...", 0), "");

    QFont font("DejaVu Sans", 10);
    const QFontMetrics metrics(font);
    // Two average characters are held back as a margin, as the last check on the cut text shows,
    // so this width leaves no room at all and the result is empty.
    EXPECT_EQ(GUI::TruncateString("abcdefgh", "...", font, 2 * metrics.averageCharWidth()), "");
    EXPECT_EQ(GUI::TruncateString("abc", "...", font, 1000), "abc");
    const QString cut = GUI::TruncateString("a rather long file name.tif", "...", font, 100);
    EXPECT_TRUE(cut.contains("...")) << cut.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(cut), 100 - 2 * metrics.averageCharWidth());

    // A megabyte is 1048576 bytes, but a gigabyte is 1000 of those: 1572864000 bytes are 1500 MB,
    // shown as 1.5 GB. 999.96 MB rounds up to 1000 and still keeps the MB unit; 512.25 becomes
    // 512.3, and a zero decimal is dropped.
    struct { unsigned long bytes; const char* expected; } sizes[] = {
        {1048576UL, "1 MB"}, {1572864000UL, "1.5 GB"}, {104857600UL, "100 MB"},
        {static_cast<unsigned long>(999.96 * 1048576.0), "1000 MB"},
        {static_cast<unsigned long>(512.25 * 1048576.0), "512.3 MB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(GUI::CreateMemorySizeString(c.bytes), c.expected) << c.bytes;
}

TEST(InputHelpers, ButtonsSizesAndLayouts)
{
    EXPECT_TRUE(GUI::IsActionButton(Qt::LeftButton));
    EXPECT_FALSE(GUI::IsActionButton(Qt::MiddleButton));
    EXPECT_FALSE(GUI::IsActionButton(Qt::RightButton));
    EXPECT_TRUE(GUI::IsContextButton(Qt::RightButton));
    // Takes the whole set of held buttons, so the right button held as well does not matter.
    EXPECT_TRUE(GUI::IsActionButtonPressed(Qt::LeftButton | Qt::RightButton));
    EXPECT_FALSE(GUI::IsActionButtonPressed(Qt::RightButton));
    EXPECT_FALSE(GUI::IsPixmapValid(nullptr));
    // A default-constructed QPixmap is null, so a non-null pointer alone does not make a pixmap
    // valid.
    QPixmap empty;
    EXPECT_FALSE(GUI::IsPixmapValid(&empty));
    EXPECT_EQ(GUI::AdjustWidth(100), 136);
    EXPECT_EQ(GUI::AdjustHeight(15), 20);
    QGridLayout grid;
    GUI::AdjustLayout(&grid);
    EXPECT_EQ(grid.horizontalSpacing(), 20);
    EXPECT_EQ(Helper::GetAppDataPath(), "");
    // The escaped bytes keep the expected text independent of this source file's encoding.
    EXPECT_STREQ(GUI::pcUTF8_PER_MILL, "\xE2\x80\xB0");
}

TEST(FileHelpers, CopyPathKeepsOrOverwritesAndCopiesTrees)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath("src.txt");
    const QString dst = tmp.filePath("dst.txt");
    ASSERT_TRUE(WriteFile(src, "new"));
    ASSERT_TRUE(WriteFile(dst, "old"));
    // An existing destination that may not be overwritten counts as success and keeps its
    // contents, so the return value does not tell whether anything was copied.
    EXPECT_TRUE(Helper::CopyPath(src, dst, false));
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_TRUE(Helper::CopyPath(src, dst, true));
    EXPECT_EQ(ReadFile(dst), "new");
    EXPECT_FALSE(Helper::CopyPath(tmp.filePath("missing"), tmp.filePath("x"), false));

    // The tree holds what a simple directory listing easily misses: a dot file, which QDir hides
    // on Unix unless asked for, and a folder without any files.
    QDir(tmp.path()).mkpath("tree/sub/empty");
    ASSERT_TRUE(WriteFile(tmp.filePath("tree/a.txt"), "A"));
    ASSERT_TRUE(WriteFile(tmp.filePath("tree/sub/.hidden"), "H"));
    EXPECT_TRUE(Helper::CopyPath(tmp.filePath("tree"), tmp.filePath("copy"), false));
    EXPECT_EQ(ReadFile(tmp.filePath("copy/a.txt")), "A");
    EXPECT_EQ(ReadFile(tmp.filePath("copy/sub/.hidden")), "H");
    EXPECT_TRUE(QDir(tmp.filePath("copy/sub/empty")).exists());
    // A destination whose parent is missing cannot be created one level deep.
    EXPECT_FALSE(Helper::CopyPath(tmp.filePath("tree"), tmp.filePath("no/such/place"), false));
}

TEST(DrawHelpers, ShadowedCrossAndText)
{
    QImage image = Canvas();
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 1));
    GUI::DrawShadowedCross(painter, QPointF(19.6, 20.4), 10.0f, 1); // centre rounds to (20, 20)
    painter.end();
    // Size 10 gives arms of 5 to each side of (20, 20), so the diagonals run between 15 and 25.
    // Their shadows end one pixel further right and down: (25, 25) gives (26, 26) and (15, 25)
    // gives (16, 26).
    EXPECT_EQ(image.pixel(15, 15), kWhite);
    EXPECT_EQ(image.pixel(25, 25), kWhite);
    EXPECT_EQ(image.pixel(26, 26), kShadow);
    EXPECT_EQ(image.pixel(25, 15), kWhite);
    EXPECT_EQ(image.pixel(16, 26), kShadow);

    QImage text(80, 30, QImage::Format_RGB32);
    text.fill(kBlack);
    QPainter p2(&text);
    p2.setFont(QFont("DejaVu Sans", 14));
    // Width 4 differs from the default of 1, so a pen that was replaced and not restored would be
    // noticed.
    p2.setPen(QPen(Qt::white, 4));
    GUI::DrawShadowedText(p2, 5, 20, "Hi");
    EXPECT_EQ(p2.pen().color(), QColor(Qt::white));
    EXPECT_EQ(p2.pen().width(), 4);
    p2.end();
    // Glyph edges may be blended and their positions depend on the installed font, so the test
    // only asks that some pixels of each pure colour exist.
    int shadow = 0, white = 0;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) {
            shadow += text.pixel(x, y) == kShadow;
            white += text.pixel(x, y) == kWhite;
        }
    EXPECT_GT(shadow, 0);
    EXPECT_GT(white, 0);
}
