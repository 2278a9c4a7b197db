// The EXIF dock on JPEG fixtures tagged with exiftool, and the histogram dock's switches and picture.
#include <QCheckBox>
#include <QImage>
#include <QMainWindow>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <memory>

#include "exposure/CExposure.h"
#include "compare_support.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/HDRHistogramDockWidget.h"
#include "kit/HDRCollapsible.h"
#include "kit/_QLabel.h"

namespace info_docks_test
{
// Runs exiftool quietly and without leaving backup copies, and waits up to 600000 ms, ten minutes.
// The result is true only for a normal exit with code 0; a program that can't be started, crashes
// or runs too long gives false.
bool ExifTool(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/exiftool"),
            QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + arguments);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A small JPEG without metadata, then the given tags.
QString Fixture(const QTemporaryDir& dir, const QString& name, const QStringList& tags)
{
    // An empty string stands for failure at any step, and SetUp checks for it. Clearing with -all=
    // first means that the file holds just the tags from the list and what exiftool adds with
    // them.
    const QString path = dir.filePath(name);
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::gray);
    if (!image.save(path, "JPG") || !ExifTool({QStringLiteral("-all="), path}))
        return QString();
    // An empty list skips the second run, because the file is then already as wanted.
    if (!tags.isEmpty() && !ExifTool(QStringList(tags) << path))
        return QString();
    return path;
}

// The two files are made once for the suite, as each needs several runs of exiftool, and are only
// read by the tests. The exposures and the dock are new for each test, so open sections and sizes
// don't carry over. The exposures are declared before the dock, so the dock is destroyed first,
// while the records it was given still exist.
class ExifDock : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        // GPS only: the mandatory IFD0 tags exiftool adds are taken away again.
        s_gps = Fixture(*s_dir, QStringLiteral("gps.jpg"),
                        {QStringLiteral("-GPSLatitude=48.1"), QStringLiteral("-GPSLatitudeRef=N")});
        // Left in place, these tags would fill the main section too, and the GPS test expects
        // section 2 alone.
        ExifTool({QStringLiteral("-IFD0:XResolution="), QStringLiteral("-IFD0:YResolution="),
                  QStringLiteral("-IFD0:ResolutionUnit="), QStringLiteral("-IFD0:YCbCrPositioning="), s_gps});
        // Ten main rows (six here, four mandatory ones), a comment, XMP and a tag with markup.
        s_ten = Fixture(*s_dir, QStringLiteral("ten.jpg"),
                        {QStringLiteral("-Make=Halvero"), QStringLiteral("-Model=Fixture"),
                         QStringLiteral("-Software=Test"), QStringLiteral("-Artist=<b>x</b><tr>"),
                         QStringLiteral("-Copyright=none"), QStringLiteral("-ImageDescription=ten rows"),
                         QStringLiteral("-Comment=a comment"), QStringLiteral("-XMP:Title=xmp title"),
                         QStringLiteral("-GPSLatitude=10"), QStringLiteral("-GPSLatitudeRef=S"),
                         QStringLiteral("-ExposureTime=1/60")});
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a missing exiftool shows up as
        // this assertion and not as puzzling section lists.
        ASSERT_FALSE(s_gps.isEmpty());
        ASSERT_FALSE(s_ten.isEmpty());
        gps.SetFilePath(s_gps);
        ten.SetFilePath(s_ten);
    }
    // Lists the section indices in rising order. isHidden() asks for the section's own flag, so
    // the answer doesn't depend on whether the dock itself is on screen.
    std::vector<int> Shown() const
    {
        std::vector<int> v;
        for (int s = 0; s < 8; ++s)
            if (!dock.m_apSections[s]->isHidden())
                v.push_back(s);
        return v;
    }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static QString s_gps, s_ten;
    CExposure gps, ten;
    HDRExifDockwidget dock{QStringLiteral("Exif-Informationen"), nullptr};
};
std::unique_ptr<QTemporaryDir> ExifDock::s_dir;
QString ExifDock::s_gps, ExifDock::s_ten;
} // namespace info_docks_test

using namespace info_docks_test;

TEST_F(ExifDock, GpsOnlyShowsItsSectionAlone)
{
    dock.show();
    dock.UpdateExif(&gps);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    EXPECT_FALSE(dock.m_apSections[2]->IsOpened()) << "closed unless opened before";
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Exif-Informationen: gps.jpg"));
    // 50 is the height of a closed section; the other tests compare with the same figure.
    EXPECT_EQ(dock.m_apSections[2]->height(), 50);
    // Section 0 never sized: the dock may still be widened to the sections' width.
    EXPECT_EQ(dock.maximumWidth(), 620);
    EXPECT_GE(dock.width(), 312);
    compare_support::Grab(&dock, QStringLiteral("exif_gps_only"));
}

TEST_F(ExifDock, TenRowsOpenAndClosedHeightsAndNoCommentsOrXmp)
{
    dock.show();
    dock.UpdateExif(&ten);
    const std::vector<int> shown = Shown();
    // The fixture does carry an XMP title and a comment, so these two checks can't pass merely for
    // lack of data.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 6), 0) << "the XMP section never shows";
    ASSERT_EQ(std::count(shown.begin(), shown.end(), 0), 1);
    for (int s = 0; s < 8; ++s)
        EXPECT_NE(dock.m_apSections[s]->m_pTitleLabel->text(), QStringLiteral("Comments")) << s;
    // The tag with markup shows as written and adds no row.
    const QString table = dock.m_Exif.second.value(1);
    // Six tags and four mandatory ones make ten rows. If the artist's text went into the table
    // unescaped, its <tr> would be counted as an eleventh.
    EXPECT_EQ(table.count(QStringLiteral("<tr>"), Qt::CaseInsensitive), 10) << table.toStdString();
    EXPECT_TRUE(dock.m_apTextBrowsers[0]->toPlainText().contains(QStringLiteral("<b>x</b><tr>")));
    EXPECT_EQ(dock.m_apSections[0]->height(), 237);
    EXPECT_EQ(dock.m_apSections[0]->width(), 580);
    // A press on the header closes the section: 50 high.
    QTest::mousePress(dock.m_apSections[0]->m_pHeader, Qt::LeftButton);
    EXPECT_FALSE(dock.m_apSections[0]->IsOpened());
    EXPECT_EQ(dock.m_apSections[0]->height(), 50);
    QTest::mousePress(dock.m_apSections[0]->m_pHeader, Qt::LeftButton);
    EXPECT_EQ(dock.m_apSections[0]->height(), 237);
    compare_support::Grab(&dock, QStringLiteral("exif_ten_rows"));
}

TEST_F(ExifDock, DefaultCategoriesReopenWithoutAResize)
{
    dock.show();
    dock.UpdateExif(&ten);
    // The two presses close section 0 and open section 2, the reverse of the default state, in
    // which only sections 0 and 1 are open. Each of the two must therefore change below.
    QTest::mousePress(dock.m_apSections[0]->m_pHeader, Qt::LeftButton);
    QTest::mousePress(dock.m_apSections[2]->m_pHeader, Qt::LeftButton);
    ASSERT_TRUE(dock.m_apSections[2]->IsOpened());
    // Taken after the presses: section 0 is closed here, and it has to keep this height even once
    // it counts as open again.
    const int h0 = dock.m_apSections[0]->height(), h2 = dock.m_apSections[2]->height();
    const int content = dock.m_pContentWidget->height();
    dock.ShowDefaultCategories();
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(dock.m_apSections[s]->IsOpened(), s < 2) << s;
    EXPECT_EQ(dock.m_apSections[0]->height(), h0);
    EXPECT_EQ(dock.m_apSections[2]->height(), h2);
    EXPECT_EQ(dock.m_pContentWidget->height(), content);
    // The open state survives an update; the next update sizes the sections.
    dock.m_apSections[3]->Collapse(true);
    dock.UpdateExif(&gps);
    EXPECT_TRUE(dock.m_apSections[3]->IsOpened());
    EXPECT_EQ(dock.m_apSections[2]->height(), 50);
}

TEST_F(ExifDock, HiddenContentIsFiftyHighAndTheShowSizesIt)
{
    // The order is the point here: the update comes before the first show, so the content still
    // has its closed height of 50 until the dock appears.
    dock.UpdateExif(&ten);
    EXPECT_EQ(dock.m_pContentWidget->height(), 50);
    dock.show();
    // 237 is the height of the open main section alone, so a larger value means the content has
    // made room for the other sections as well.
    EXPECT_GT(dock.m_pContentWidget->height(), 237);
    EXPECT_EQ(dock.m_pContentWidget->width(), 600);
}

TEST_F(ExifDock, DockedFixedWidthFloatingUpToTheContent)
{
    dock.show();
    dock.UpdateExif(&ten);
    ASSERT_TRUE(dock.isFloating());
    // Hiding and showing again makes the dock set its limits once more, now with the sections
    // already sized.
    dock.hide();
    dock.show();
    EXPECT_EQ(dock.minimumWidth(), 312);
    EXPECT_EQ(dock.maximumWidth(), 620);
    // Qt cuts the requested 900 down to the maximum width of 620.
    dock.resize(900, 400);
    EXPECT_EQ(dock.width(), 620);

    QMainWindow window;
    window.resize(1000, 700);
    // The dock is a child of the window but lives on the stack. Being declared after the window it
    // is destroyed first and leaves its parent's list, so the window doesn't delete it a second
    // time.
    HDRExifDockwidget docked(QStringLiteral("Exif-Informationen"), &window);
    window.addDockWidget(Qt::RightDockWidgetArea, &docked);
    window.show();
    docked.UpdateExif(&ten);
    docked.hide();
    docked.show();
    ASSERT_FALSE(docked.isFloating());
    // In a window the width is exactly 312, the lower limit of the floating dock.
    EXPECT_EQ(docked.width(), 312);
    compare_support::Grab(&window, QStringLiteral("exif_docked"));
}

TEST_F(ExifDock, ForgottenRecordLeavesNothingOfTheOldDocument)
{
    dock.show();
    {
        CExposure gone;
        gone.SetFilePath(s_ten);
        dock.UpdateExif(&gone);
        // This call has to come before the closing brace, where the exposure dies. Anything the
        // dock kept from it would be used after its end by the header press and the show that
        // follow.
        dock.ForgetExposure();
    }
    EXPECT_EQ(Shown(), std::vector<int>{});
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("Exif-Informationen"));
    // A header press and a new show afterwards find nothing of it.
    QTest::mousePress(dock.m_apSections[0]->m_pHeader, Qt::LeftButton);
    dock.hide();
    dock.show();
    for (QTextBrowser* b : dock.m_apTextBrowsers)
        EXPECT_TRUE(b->toPlainText().isEmpty());
    EXPECT_FALSE(dock.HasExif());
}

TEST(HistogramDock, SwitchesPictureAndHeight)
{
    HDRHistogramDockWidget dock(QStringLiteral("HDR-Histogramm"), nullptr);
    QSignalSpy updates(&dock, &HDRHistogramDockWidget::updateHistogram);
    QSignalSpy shows(&dock, &HDRHistogramDockWidget::showHistogram);
    // The order matches the texts below. The first four boxes start checked and the last, the
    // cumulative one, does not, hence i < 4.
    QCheckBox* boxes[] = {dock.m_pLuminanceCheckBox, dock.m_pRedCheckBox, dock.m_pGreenCheckBox,
                          dock.m_pBlueCheckBox, dock.m_pCumulativeCheckBox};
    const char* texts[] = {"Luminanz", "R", "G", "B", "kumulativ"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(boxes[i]->isChecked(), i < 4) << i;
        EXPECT_EQ(boxes[i]->text(), QString::fromUtf8(texts[i]));
        EXPECT_TRUE(boxes[i]->toolTip().startsWith(QStringLiteral("<H3><p>")));
    }
    // Building the dock and setting the initial checks must not ask for a new histogram.
    EXPECT_EQ(updates.count(), 0);
    dock.show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i)
    {
        // The click goes 5 pixels in from the left, onto the box itself. A QCheckBox ignores
        // clicks beyond its box and text, so the centre of a wide one could miss.
        QTest::mouseClick(boxes[i], Qt::LeftButton, {}, QPoint(5, boxes[i]->height() / 2));
        EXPECT_EQ(updates.count(), i + 1) << i;
    }
    EXPECT_EQ(dock.m_pPictureLabel->size(), QSize(270, 160));
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    {
        QTest::mousePress(dock.m_pPictureLabel, b);
        QTest::mouseRelease(dock.m_pPictureLabel, b);
    }
    // One signal for each press and release pair, whichever of the three buttons it was.
    EXPECT_EQ(shows.count(), 3);
    QPixmap picture(270, 160);
    picture.fill(Qt::darkCyan);
    dock.SetPixmap(picture);
    // Equal cache keys mean the label holds the very pixmap it was given, not a scaled or redrawn
    // one.
    EXPECT_EQ(dock.m_pPictureLabel->pixmap().cacheKey(), picture.cacheKey());
    // The height follows the content and does not stretch.
    EXPECT_EQ(dock.minimumHeight(), dock.maximumHeight());
    const int h = dock.height();
    dock.resize(dock.width(), h + 200);
    EXPECT_EQ(dock.height(), h);
    compare_support::Grab(&dock, QStringLiteral("histogram_dock"));
}
