// The supported cameras: the built-in table and its makers, the listing for all makers and for one,
// the view's size on different screens, the page handed to the browser, and the window driven by
// keys and clicks.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include "info_support.h"
#include "kit/GUIBaseWidgets.h"
#include "windows/info/HDRRawformatWindow.h"

namespace
{
// Compared as one joined string, so both the 55 names and their order count. The order is that of
// the makers' first appearance in the camera table, which is nearly but not strictly alphabetical:
// ISG stands before Ikonoskop, Lenovo before Leica.
const char* const kMakers =
    "AgfaPhoto, Alcatel, Apple, AVT, Baumer, BlackMagic, Canon, Casio, Contax, Creative, Digital, DJI, Epson, "
    "Foculus, FujiFilm, Hasselblad, HTC, Imacon, ISG, Ikonoskop, JaiPulnix, Kinefinity, Kodak, Konica, Leaf, "
    "Lenovo, Leica, Logitech, Mamiya, Matrix, Micron, Minolta, Motorola, Nikon, Nokia, Olympus, OmniVision, "
    "Panasonic, Pentax, PhaseOne, Pixelink, Polaroid, ptGrey, Ricoh, Rollei, RoverShot, Samsung, Sarnoff, Seitz, "
    "Sigma, Sinar, SMaL, Sony, STV680, SVS";

// The sections of a listing: heading name, heading count, and the paragraphs under it.
struct SSection
{
    QString sMaker;
    int iCount = 0;
    QStringList slModels;
};

// Reads a listing back from its HTML in two passes: the outer pattern finds a maker's heading with
// its count and body, the inner one picks the paragraphs out of that body. The title and the
// filter heading lack the underlined name and count, so they don't become sections.
QList<SSection> Sections(const QString& text)
{
    QList<SSection> sections;
    // The lazy body capture ends at the first closing font and center pair, so one section can't
    // swallow the next. A dot doesn't match a line break here, so a section broken over lines
    // would not be found.
    static const QRegularExpression heading(
        QStringLiteral("<br><center><p><font size=6><u>([^<]*) \\((\\d+)\\)</u></font></p></center>"
                       "<center><font size=5>(.*?)</font></center>"));
    static const QRegularExpression paragraph(QStringLiteral("<p>(.*?)</p>"));
    auto it = heading.globalMatch(text);
    while (it.hasNext())
    {
        const auto m = it.next();
        SSection s;
        s.sMaker = m.captured(1);
        s.iCount = m.captured(2).toInt();
        auto p = paragraph.globalMatch(m.captured(3));
        while (p.hasNext())
            s.slModels << p.next().captured(1);
        sections << s;
    }
    return sections;
}

// Chooses the maker through the keyboard, as a user steps down the opened selector's list.
void ChooseByKeys(HDRRawformatWindow& w, const QString& maker)
{
    GUI::CComboBox* box = w.m_pProducerComboBox;
    box->setFocus();
    // Steps downwards only, so the maker must stand at or below the current item. The limit of 80
    // exceeds the 55 makers plus the entry for all of them, and ends the loop when the name is
    // never reached.
    for (int guard = 0; guard < 80 && box->currentText() != maker; ++guard)
        QTest::keyClick(box, Qt::Key_Down);
    // A failure here leaves only this helper; the calling test goes on with the wrong maker
    // chosen.
    ASSERT_EQ(box->currentText(), maker);
}

using RawformatWindow = InfoHome;
} // namespace

TEST_F(RawformatWindow, TableHoldsTheCamerasByMakerInRuns)
{
    HDRRawformatWindow w(nullptr);
    // Stops the test on a wrong size, since first() and last() below need a list that isn't empty.
    ASSERT_EQ(w.m_slCameras.size(), 819);
    EXPECT_EQ(w.m_slCameras.first(), QStringLiteral("AgfaPhoto DC-833m"));
    EXPECT_EQ(w.m_slCameras.last(), QStringLiteral("SVS SVS625CL"));
    // removeDuplicates() edits the window's own list and returns how many entries it took out; 0
    // also means that the loop below sees the table unchanged.
    EXPECT_EQ(w.m_slCameras.removeDuplicates(), 0);
    EXPECT_EQ(w.m_slProducers.join(QStringLiteral(", ")), QLatin1String(kMakers));

    // Each maker's entries stand in one unbroken run, in the makers' order.
    QMap<QString, int> counts;
    // Index of the current run, which must also be the maker's index in m_slProducers. A maker
    // that came back after another one would raise it once more and no longer match.
    int run = 0;
    for (int i = 0; i < w.m_slCameras.size(); ++i)
    {
        const QString maker = w.m_slCameras.at(i).section(QLatin1Char(' '), 0, 0);
        if (i > 0 && maker != w.m_slCameras.at(i - 1).section(QLatin1Char(' '), 0, 0))
            ++run;
        ASSERT_LT(run, w.m_slProducers.size());
        EXPECT_EQ(maker, w.m_slProducers.at(run)) << w.m_slCameras.at(i).toStdString();
        ++counts[maker];
    }
    // Counts the changes between runs, so 55 makers give 54.
    EXPECT_EQ(run, 54);
    EXPECT_EQ(counts.value(QStringLiteral("Canon")), 109);
    EXPECT_EQ(counts.value(QStringLiteral("Nikon")), 84);
    int singles = 0;
    int largest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    {
        singles += it.value() == 1;
        // Leaves out Canon's 109, so largest ends as the second highest count, Nikon's 84.
        if (it.key() != QLatin1String("Canon"))
            largest = std::max(largest, it.value());
    }
    EXPECT_EQ(singles, 24);
    EXPECT_EQ(largest, 84);
    EXPECT_EQ(counts.value(QStringLiteral("Digital")), 2);
    // A maker is one word: both Digital Bolex cameras count under Digital.
    EXPECT_FALSE(w.m_slProducers.contains(QStringLiteral("Digital Bolex")));
    for (const char* entry : {"Sigma SD1 Merill", "Olympus STYLUS1s", "Canon EOS 300D / Digital Rebel / Kiss Digital",
                              "Imacon Ixpress 96, 96C", "Digital Bolex D16", "Digital Bolex D16M", "STV680 VGA",
                              "Leica M (Typ 240)", "OmniVision OV5647 (Raspberry Pi)", "ptGrey GRAS-50S5C"})
        EXPECT_TRUE(w.m_slCameras.contains(QLatin1String(entry))) << entry;
}

// ProducersOf() keeps the spelling and position of a maker's first entry and ignores case when
// comparing. Alpha X1, alpha X2 and ALPHA X3 give one Alpha; Lonely stays single although Alpha X1
// stands between its two entries.
TEST_F(RawformatWindow, MakersComeFromTheFirstWordWhateverItsCase)
{
    struct SCase
    {
        QStringList slCameras;
        QStringList slMakers;
    };
    const SCase cases[] = {
        {{"Alpha X1", "alpha X2", "ALPHA X3", "Beta B"}, {"Alpha", "Beta"}},
        {{"Lonely", "Alpha X1", "Lonely two"}, {"Lonely", "Alpha"}},
        {{"Digital Bolex D16", "Digital Bolex D16M"}, {"Digital"}},
        {{}, {}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(HDRRawformatWindow::ProducersOf(c.slCameras), c.slMakers) << c.slCameras.join('|').toStdString();
}

TEST_F(RawformatWindow, ListingViewFitsTheScreen)
{
    // The view is 0.7 of the screen's width and half as high as wide: 0.7 x 1920 = 1344, and 1344
    // / 2 = 672.
    EXPECT_EQ(HDRRawformatWindow::TextViewSize(QSize(1920, 1080)), QSize(1344, 672));
    EXPECT_EQ(HDRRawformatWindow::TextViewSize(QSize(800, 600)), QSize(560, 280));
    // Up to about 2.86 times as wide as high the factor stays 0.7; wider screens lower it.
    EXPECT_EQ(HDRRawformatWindow::TextViewSize(QSize(2850, 1000)), QSize(1995, 997));
    // At 2860 x 1000 the factor 0.7 would give 2002 x 1001, higher than the screen, so it must
    // drop; 2850 just fits with 1995 x 997.
    for (const QSize screen : {QSize(2860, 1000), QSize(3840, 1080), QSize(5760, 1080)})
    {
        const QSize view = HDRRawformatWindow::TextViewSize(screen);
        EXPECT_LT(view.width(), static_cast<int>(0.7 * screen.width())) << screen.width();
        EXPECT_LT(view.height(), screen.height()) << screen.width();
        EXPECT_NEAR(view.height(), view.width() / 2, 1) << screen.width();
    }
    // A screen no factor fits keeps the last try's size (a factor of about 0.1).
    const QSize flat = HDRRawformatWindow::TextViewSize(QSize(10000, 100));
    // To fit 100 pixels of height, half of 10000 times the factor, the factor would have to fall
    // below 0.02. At about 0.1 the width is still 1000.
    EXPECT_NEAR(flat.width(), 1000, 2);
}

TEST_F(RawformatWindow, ListingShowsEveryMakerOrTheChosenOne)
{
    HDRRawformatWindow w(nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString title = QStringLiteral(
        "<center><p><font size=6><b>Rawformat Title (819)</b></font></p></center>"
        "<center><p><font size=5>VERSION_NAME LUMIVEX EDITION_NAME_FULL - V1.15.02593</font></p></center>");
    ASSERT_TRUE(w.m_sText.startsWith(title)) << w.m_sText.left(300).toStdString();
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("Suchfilter")));
    const QList<SSection> all = Sections(w.m_sText);
    ASSERT_EQ(all.size(), 55);
    EXPECT_EQ(all.first().sMaker + QString::number(all.first().iCount), QStringLiteral("AgfaPhoto1"));
    EXPECT_EQ(all.last().sMaker + QString::number(all.last().iCount), QStringLiteral("SVS1"));
    int sum = 0;
    for (const SSection& s : all)
    {
        // Each heading's number must equal the paragraphs under it, and together the numbers must
        // give the table's 819, so a section lost on the way shows up.
        EXPECT_EQ(s.iCount, s.slModels.size()) << s.sMaker.toStdString();
        sum += s.iCount;
    }
    EXPECT_EQ(sum, 819);
    // Returns a copy, and an empty section for an unknown maker, so a missing one fails the
    // comparisons below instead of crashing.
    const auto section = [&all](const char* maker)
    {
        for (const SSection& s : all)
            if (s.sMaker == QLatin1String(maker))
                return s;
        return SSection();
    };
    // Only the first word is cut from an entry: Digital Bolex D16 becomes Bolex D16, and SVS
    // SVS625CL keeps the SVS inside its model name.
    EXPECT_EQ(section("Digital").slModels, QStringList({"Bolex D16", "Bolex D16M"}));
    EXPECT_EQ(section("SVS").slModels, QStringList({"SVS625CL"}));
    EXPECT_EQ(section("STV680").slModels, QStringList({"VGA"}));
    EXPECT_TRUE(section("Canon").slModels.contains(QStringLiteral("EOS 300D / Digital Rebel / Kiss Digital")));
    EXPECT_EQ(w.m_pTextBrowser->toHtml().contains(QStringLiteral("Bolex D16M")), true);
    ASSERT_TRUE(w.grab().save(InfoGrabFolder() + QStringLiteral("/rawformat_all.png")));

    ChooseByKeys(w, QStringLiteral("Canon"));
    EXPECT_TRUE(w.m_sText.startsWith(title));
    EXPECT_TRUE(w.m_sText.contains(
        QStringLiteral("<br><center><p><font size=6><i>Suchfilter: Canon</i></font></p></center>")));
    const QList<SSection> canon = Sections(w.m_sText);
    ASSERT_EQ(canon.size(), 1);
    EXPECT_EQ(canon.first().sMaker, QStringLiteral("Canon"));
    EXPECT_EQ(canon.first().iCount, 109);
    EXPECT_EQ(canon.first().slModels.size(), 109);
    EXPECT_EQ(canon.first().slModels.first(), QStringLiteral("PowerShot 600"));
    ASSERT_TRUE(w.grab().save(InfoGrabFolder() + QStringLiteral("/rawformat_canon.png")));

    // The choice survives closing: the close button, then Escape, and the window opens on Canon again.
    QTest::mouseClick(w.m_pCloseButton, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.m_pProducerComboBox->currentText(), QStringLiteral("Canon"));
    EXPECT_EQ(Sections(w.m_sText).size(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // Back to every maker: the first item.
    w.m_pProducerComboBox->setCurrentIndex(0);
    EXPECT_EQ(Sections(w.m_sText).size(), 55);
    EXPECT_FALSE(w.m_sText.contains(QStringLiteral("Suchfilter")));
}

TEST_F(RawformatWindow, BrowserGetsThePageAsShown)
{
    QList<QUrl> opened;
    // Stands in for the browser: it notes the address and reports success. It holds a reference to
    // the local list, and the fixture's TearDown() takes it out again.
    CUrlOpener::SetOpener(
        [&opened](const QUrl& url)
        {
            opened << url;
            return true;
        });
    HDRRawformatWindow w(nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ChooseByKeys(w, QStringLiteral("Sigma"));
    const QString path = UserFolder() + QStringLiteral("rawformat.html");
    // A longer old file is replaced, not overwritten in part.
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Had the window written over this without truncating, the rest of the 200000 letters
        // would follow the page and the full comparison below would fail.
        old.write(QByteArray(200000, 'x'));
    }
    QTest::mouseClick(w.m_pBrowserButton, Qt::LeftButton);
    const auto read = [&path]
    {
        QFile file(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    const QString page = read();
    // The file is the window's text with a font tag in front and a line end behind, nothing else.
    EXPECT_EQ(page, QStringLiteral("<font face=Arial,Verdana>") + w.m_sText + QLatin1Char('\n'));
    EXPECT_TRUE(page.contains(QStringLiteral("Sigma (18)")));
    EXPECT_FALSE(page.contains(QStringLiteral("Canon (")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(path));

    ChooseByKeys(w, QStringLiteral("Sinar"));
    QTest::mouseClick(w.m_pBrowserButton, Qt::LeftButton);
    const QString second = read();
    EXPECT_TRUE(second.contains(QStringLiteral("Sinar (10)")));
    EXPECT_FALSE(second.contains(QStringLiteral("Sigma (18)")));
    EXPECT_EQ(opened.size(), 2);

    // A folder in the file's place: nothing written, nothing opened, nothing said.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    QTest::mouseClick(w.m_pBrowserButton, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(opened.size(), 2);
    // Any other visible top-level window, such as a message box, would fail here.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top != &w) << top->metaObject()->className();
    EXPECT_TRUE(w.isVisible());
}
