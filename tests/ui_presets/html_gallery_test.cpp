// The gallery page: its lines for a fixture, the names and addresses of outside texts, and the run of
// the dock's command with its questions, its cancel and tiles or the image going while it runs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include "host/COptions.h"
#include "exposure/CExposure.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "services/CDialogAnswerer.h"
#include "services/CUrlOpener.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "docks/presets/HDRPresetsGalleryPage.h"
#include "variants_support.h"

namespace html_gallery_test
{
using namespace variants_test;
using PresetsGalleryPage::SPage;

// Checks the HTML gallery at two levels. The GalleryPage tests fill an SPage by hand, starting
// from this fixed sample, and compare the text that Page returns, without a dock or files. The
// GalleryRun tests call the dock's gallery command and inspect the folder it writes, the pictures
// under images and the address it opens. For them SetUp replaces the dialogs, message boxes,
// opener and clock with hooks, and TearDown releases them. The fixed clock lets a test work out
// the name of the folder a run writes to, and render hooks bring in Escape or deletions in the
// middle of a run.
SPage Fixture()
{
    SPage page;
    page.sProgramTitle = QStringLiteral("Halvero Pro");
    page.sGallery = QStringLiteral("Gallery");
    page.sCategory = QStringLiteral("Alle");
    page.sCamera = QStringLiteral("Kamera");
    page.sISO = QStringLiteral("ISO");
    page.sCreatedWith = QStringLiteral("created with");
    page.sAddress = QStringLiteral("https://lumivex.example/halvero");
    page.sVersion = QStringLiteral("V1.15.02593");
    page.sDate = QStringLiteral("Tue Dec 15 2026");
    // The three digits give the picture's position, with the merged image at 000. The page's label
    // is what remains without the number and the extension, so 001_A.jpg is shown as A.
    page.pictures = QStringList{QStringLiteral("000_HDR.jpg"), QStringLiteral("001_A.jpg"), QStringLiteral("002_B.jpg"),
                                QStringLiteral("003_C.jpg"), QStringLiteral("004_D.jpg")};
    return page;
}

// The three lines expected for one picture. The path appears twice in the first line, as link
// target and as image source, while the alternative text is the bare file name and the visible
// link text is the label. The folder is fixed to "Alle", so this only fits pages of that category.
QStringList Cell(const QString& name, const QString& label)
{
    const QString path = QStringLiteral("images/Alle/") + name;
    return {QStringLiteral("                <td align=\"center\"><a href=\"%1\"><img border=\"0\" src=\"%1\" alt=\"%2\" "
                           "width=\"400\"></a>")
                .arg(path, name),
            QStringLiteral("                    <br/> <a href=\"%1\">%2</a>").arg(path, label),
            QStringLiteral("                </td>")};
}

// A table holds four cells at most, so the fifth picture opens a second table with a row of its
// own. Comparing the whole text also pins down indentation and blank lines.
TEST(GalleryPage, FiveImagesMakeTwoTablesLineByLine)
{
    SPage page = Fixture();
    page.sCameraModel = QStringLiteral("EOS");
    page.iISO = 200;
    QStringList expected{QStringLiteral("<!DOCTYPE html>"),
                         QStringLiteral("    <html>"),
                         QStringLiteral("    <font face=\"Arial\">"),
                         QStringLiteral("    <head>"),
                         QStringLiteral("        <meta charset=\"utf-8\">"),
                         QStringLiteral("        <title>Halvero Pro - Gallery</title>"),
                         QStringLiteral("    </head>"),
                         QString(),
                         QStringLiteral("    <h1 align=\"center\">Halvero Pro - Gallery 'Alle'</h1>"),
                         QStringLiteral("    <hr>"),
                         QString(),
                         QStringLiteral("    <p align=\"center\">Kamera: EOS - ISO 200</p>"),
                         QString(),
                         QStringLiteral("    <body bgcolor=\"#bebebe\">"),
                         QStringLiteral("        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">"),
                         QStringLiteral("            <tr>")};
    expected << Cell(QStringLiteral("000_HDR.jpg"), QStringLiteral("HDR")) << Cell(QStringLiteral("001_A.jpg"), QStringLiteral("A"))
             << Cell(QStringLiteral("002_B.jpg"), QStringLiteral("B")) << Cell(QStringLiteral("003_C.jpg"), QStringLiteral("C"))
             << QStringLiteral("            </tr>") << QStringLiteral("        </table>") << QString()
             << QStringLiteral("        <table border=\"2\" bordercolor=\"#2e2e2e\" cellspacing=\"4\" align=\"center\">")
             << QStringLiteral("            <tr>") << Cell(QStringLiteral("004_D.jpg"), QStringLiteral("D"))
             << QStringLiteral("            </tr>") << QStringLiteral("        </table>") << QStringLiteral("    </body>")
             << QString() << QStringLiteral("    <hr>")
             << QStringLiteral("    <p align=\"center\">created with <a href=\"https://lumivex.example/halvero\">Halvero Pro "
                               "V1.15.02593</a> - Tue Dec 15 2026</p>")
             << QString() << QStringLiteral("</font>") << QStringLiteral("</html>");
    // join puts line breaks between the lines only, so the one that ends the last line is added
    // here.
    EXPECT_EQ(QString::fromUtf8(PresetsGalleryPage::Page(page)), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    // The camera paragraph: the model alone, the speed alone, or nothing for one character and 0.
    struct SCamera
    {
        const char* model;
        int iso;
        // Null stands for a page without any camera paragraph.
        const char* line;
    };
    // A model of one character counts as no model and a speed of 0 as no speed. "X" with 0
    // therefore leaves nothing to print, and the whole paragraph goes, its caption included.
    for (const SCamera& c : {SCamera{"EOS", 0, "    <p align=\"center\">Kamera: EOS</p>"},
                             SCamera{"", 400, "    <p align=\"center\">Kamera: ISO 400</p>"}, SCamera{"X", 0, nullptr}})
    {
        page.sCameraModel = QLatin1String(c.model);
        page.iISO = c.iso;
        const QString text = QString::fromUtf8(PresetsGalleryPage::Page(page));
        // The text searched for runs on to the body tag, so anything extra after the model or
        // speed makes the check fail.
        if (c.line)
            EXPECT_TRUE(text.contains(QLatin1String(c.line) + QStringLiteral("\n\n    <body"))) << c.model;
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Kamera"))) << c.model;
    }

    // The merged image alone: one table of one cell.
    page.pictures = QStringList{QStringLiteral("000_HDR.jpg")};
    const QString alone = QString::fromUtf8(PresetsGalleryPage::Page(page));
    EXPECT_EQ(alone.count(QStringLiteral("<table")), 1);
    EXPECT_EQ(alone.count(QStringLiteral("<td")), 1);
}

TEST(GalleryPage, OutsideNamesAreCleanedEscapedAndEncoded)
{
    // The name holds markup, a path that climbs a folder and a quote, because the same text ends
    // up in a file name, in an address and in HTML, and each place has its own rules.
    const QString hostile = QStringLiteral("<img src=x onerror=alert(1)>/../x\"");
    const QString file = QStringLiteral("001_") + PresetsGalleryPage::SafeFileName(hostile) + QStringLiteral(".jpg");
    // SafeFileName only replaces what would break a file name: both slashes and control characters
    // become underscores, so "/../" turns into "_.._". Angle brackets and quotes stay, which
    // leaves them for the page to escape.
    EXPECT_EQ(file, QStringLiteral("001_<img src=x onerror=alert(1)>_.._x\".jpg"));
    EXPECT_EQ(PresetsGalleryPage::SafeFileName(QStringLiteral("a\\b\tc\nd")), QStringLiteral("a_b_c_d"));

    SPage page = Fixture();
    page.sCategory = QStringLiteral("Natürlich");
    page.sCameraModel = QStringLiteral("<b>Cam</b>");
    page.pictures = QStringList{file};
    const QString text = QString::fromUtf8(PresetsGalleryPage::Page(page));
    EXPECT_FALSE(text.contains(QStringLiteral("<img src=x")));
    EXPECT_FALSE(text.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kamera: &lt;b&gt;Cam&lt;/b&gt;")));
    EXPECT_TRUE(text.contains(QStringLiteral("Gallery 'Natürlich'")));
    // In addresses every byte outside letters, digits and a few signs is percent-encoded from
    // UTF-8, so the ü becomes %C3%BC and a blank %20. Underscores and dots stay as they are.
    const QString encoded = QStringLiteral(
        "images/Nat%C3%BCrlich/001_%3Cimg%20src%3Dx%20onerror%3Dalert%281%29%3E_.._x%22.jpg");
    // Two links lead to the picture, one around the image and one around the label.
    EXPECT_EQ(text.count(QStringLiteral("href=\"") + encoded + QStringLiteral("\"")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"") + encoded + QStringLiteral("\"")));
    // Alternative text and label are escaped as HTML and not percent-encoded, so they still read
    // as the original name.
    EXPECT_TRUE(text.contains(QStringLiteral("alt=\"001_&lt;img src=x onerror=alert(1)&gt;_.._x&quot;.jpg\"")));
    EXPECT_TRUE(text.contains(QStringLiteral(">&lt;img src=x onerror=alert(1)&gt;_.._x&quot;</a>")));
}

// Runs the gallery command with scripted answers. Each hook records what it was asked, in
// m_Dialogs, m_Boxes and m_Opened, and a test steers the run through m_Answers, m_bCancelFolder
// and m_iThinkMs before it starts one.
class GalleryRun : public VariantsFixture
{
protected:
    void SetUp() override
    {
        VariantsFixture::SetUp();
        ASSERT_TRUE(m_target.isValid());
        // The folder name contains the time down to the second, so a moving clock would make it
        // unpredictable for GalleryFolder.
        PresetsGalleryPage::SetClock([] { return QDateTime(QDate(2026, 12, 15), QTime(6, 15, 0)); });
        CDialogAnswerer::SetFileAnswerer(
            [this](const CDialogAnswerer::SFileDialogRequest& request)
            {
                m_Dialogs << request.sCaption;
                // An empty list is the answer of a cancelled dialog.
                return m_bCancelFolder ? QStringList() : QStringList{m_target.path()};
            });
        CUrlOpener::SetOpener(
            [this](const QUrl& url)
            {
                m_Opened << url;
                return true;
            });
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                m_Boxes << box->windowTitle();
                // Answers are used up from the front, one for each box. A box nobody planned for
                // gets "Nein", and its title in m_Boxes shows that it came up.
                const QString caption = m_Answers.isEmpty() ? QStringLiteral("Nein") : m_Answers.takeFirst();
                if (m_iThinkMs > 0)
                    QThread::msleep(static_cast<unsigned long>(m_iThinkMs));
                // The box is answered by its button's caption, so the captions in m_Answers must
                // match the German texts exactly.
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == caption)
                        button->click();
                return 0;
            });
    }
    // The hooks capture this fixture and are stored outside it, so they are cleared before it
    // goes. The key mode is global as well, and an Escape left over would stop a gallery run in a
    // later test. The base class is taken down last, in reverse of SetUp.
    void TearDown() override
    {
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CDialogAnswerer::SetFileAnswerer(nullptr);
        CUrlOpener::SetOpener(nullptr);
        PresetsGalleryPage::SetClock({});
        MP_UI_SetKeyPressedMode(0);
        VariantsFixture::TearDown();
    }

    // A failed assertion in here only leaves this helper; the calling test would go on.
    void BuildShown(int presets)
    {
        Build(presets);
        m_pHost->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pHost.get()));
    }

    // Works out the name from the clock as it stands at the time of the call. After SetClock it
    // points to the next run's folder and no longer to the previous one.
    QString GalleryFolder() const
    {
        return m_target.path() + QStringLiteral("/") + PresetsGalleryPage::FolderName(QStringLiteral("VERSION_NAME LUMIVEX"),
                                                                                   PresetsGalleryPage::Now());
    }
    // A missing page gives an empty text, so counting cells in it yields 0 and the comparison
    // fails, without a separate check for the file.
    QString PageText(const QString& category) const
    {
        QFile file(GalleryFolder() + QStringLiteral("/") + category + QStringLiteral(".html"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Sorted by name, which is picture order thanks to the leading numbers.
    QStringList Pictures(const QString& category) const
    {
        return QDir(GalleryFolder() + QStringLiteral("/images/") + category).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_target;
    QStringList m_Dialogs;
    QStringList m_Boxes;
    QStringList m_Answers;
    QList<QUrl> m_Opened;
    bool m_bCancelFolder = false;
    int m_iThinkMs = 0;
};

TEST_F(GalleryRun, WritesEveryShownPresetAndOpensThePage)
{
    BuildShown(4);
    m_pDock->LabelClicked(Tile(2));
    // Switched off to bring up the preview question; the render made by the click above is then
    // cleared, so that m_Rendered starts with the run.
    COptions::getInstance()->m_bPreviewMode = false;
    m_pHost->m_Rendered.clear();

    // Preview size asked while preview mode is off: "Ja" renders at preview size, then off again.
    m_Answers << QStringLiteral("Ja");
    m_pDock->galleryButtonClicked();
    EXPECT_EQ(m_Boxes, QStringList{QStringLiteral("Vorschaumodus?")});
    EXPECT_EQ(m_Dialogs, QStringList{QStringLiteral("Speicherpfad auswählen")});
    EXPECT_TRUE(GalleryFolder().endsWith(QStringLiteral("VERSION_NAME LUMIVEX Gallery 20261215_061500")));
    // One toggle switches preview mode on before the run and one switches it off afterwards.
    EXPECT_EQ(m_pHost->m_iToggles, 2);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    // Four presets and the reselected tile make five renders. More are allowed, since previews
    // start again after the run.
    ASSERT_GE(m_pHost->m_Rendered.size(), 5);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_pHost->m_Rendered[i], QStringLiteral("Preset %1").arg(i, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(m_pHost->m_RenderedInPreview[i]);
    }
    // The tile selected before is selected again; previews run again.
    EXPECT_EQ(m_pHost->m_Rendered[4], QStringLiteral("Preset 002"));
    EXPECT_TRUE(Tile(2)->IsLabelHighlighted());
    EXPECT_TRUE(m_pDock->m_PreviewTimer.isActive());
    EXPECT_EQ(MP_UI_GetShowPreviewGenerationMode(), 0);

    // "Alle" is checked: Alle.html and images/Alle/ with the merged image and the four presets.
    const QStringList pictures = Pictures(QStringLiteral("Alle"));
    // The merged image and four presets.
    ASSERT_EQ(pictures.size(), 5);
    EXPECT_EQ(pictures.first(), QStringLiteral("000_HDR Ergebnis.jpg"));
    // Picture numbers run one ahead of the presets, because 000 is taken by the merged image:
    // "Preset 000" is in the file numbered 001.
    EXPECT_TRUE(pictures[1].startsWith(QStringLiteral("001_")));
    EXPECT_TRUE(pictures[1].endsWith(QStringLiteral("Preset 000.jpg")));
    const QString page = PageText(QStringLiteral("Alle"));
    // Five cells at four to a table.
    EXPECT_EQ(page.count(QStringLiteral("<table")), 2);
    EXPECT_EQ(page.count(QStringLiteral("<td")), 5);
    ASSERT_EQ(m_Opened.size(), 1);
    EXPECT_EQ(m_Opened.first(), QUrl::fromLocalFile(GalleryFolder() + QStringLiteral("/Alle.html")));

    // A cancelled folder writes nothing and leaves the mode as it was.
    m_bCancelFolder = true;
    // Preview mode is off again after the first run, so the question returns and needs its own
    // answer.
    m_Answers << QStringLiteral("Ja");
    m_pHost->m_iToggles = 0;
    m_pHost->m_Rendered.clear();
    m_pDock->galleryButtonClicked();
    // The preview question comes before the folder dialog, so the mode has already been switched
    // on when the folder is cancelled and has to be switched back.
    EXPECT_EQ(m_pHost->m_iToggles, 2);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_TRUE(m_pHost->m_Rendered.isEmpty());
    EXPECT_EQ(m_Opened.size(), 1);
}

TEST_F(GalleryRun, EscapeAsksNoGoesOnYesStops)
{
    BuildShown(4);
    m_pDock->LabelClicked(Tile(3));
    // Preview mode on: no preview question. Escape arrives while preset 1 is made.
    m_pHost->m_RenderHook = [](const QString& name)
    {
        if (name == QLatin1String("Preset 001"))
            MP_UI_SetKeyPressedMode(1);
    };
    m_Answers << QStringLiteral("Nein");
    m_iThinkMs = 300;
    // Measured around the whole command, so this time includes the wait in the question.
    const double start = MP_UI_GetActualTime();
    m_pDock->galleryButtonClicked();
    const double wall = MP_UI_CalcTimeDifference(start);
    m_iThinkMs = 0;
    // A single question although three more pictures could follow: the key press has to be used up
    // once it is answered, or it would be asked again.
    EXPECT_EQ(m_Boxes, QStringList{QStringLiteral("Berechnung abbrechen?")});
    EXPECT_EQ(Pictures(QStringLiteral("Alle")).size(), 5);
    // The question's time is not counted.
    EXPECT_LE(MP_UI_GetPreviewGenerationProgressTime(), wall - 300.0 + 1.0);

    // "Ja": no further preset, the selection back, previews again, the page with what was made.
    m_Boxes.clear();
    m_Answers << QStringLiteral("Ja");
    m_pHost->m_Rendered.clear();
    // A minute later, so that the second run gets a folder of its own and the picture counts below
    // do not include the first run's files.
    PresetsGalleryPage::SetClock([] { return QDateTime(QDate(2026, 12, 15), QTime(6, 16, 0)); });
    m_pDock->galleryButtonClicked();
    EXPECT_EQ(m_Boxes, QStringList{QStringLiteral("Berechnung abbrechen?")});
    ASSERT_GE(m_pHost->m_Rendered.size(), 3);
    // Preset 003 is not part of the gallery here; it is the tile selected before the run, rendered
    // again when the selection is restored.
    EXPECT_EQ(m_pHost->m_Rendered.mid(0, 3),
              (QStringList{QStringLiteral("Preset 000"), QStringLiteral("Preset 001"), QStringLiteral("Preset 003")}));
    EXPECT_TRUE(Tile(3)->IsLabelHighlighted());
    EXPECT_TRUE(m_pDock->m_PreviewTimer.isActive());
    // The merged image and presets 000 and 001. The preset during which Escape arrived is still
    // kept.
    EXPECT_EQ(Pictures(QStringLiteral("Alle")).size(), 3);
    EXPECT_EQ(PageText(QStringLiteral("Alle")).count(QStringLiteral("<td")), 3);
    // A stopped run opens its page too.
    EXPECT_EQ(m_Opened.size(), 2);
}

TEST_F(GalleryRun, ATileOrTheImageGoingWhileEventsRun)
{
    BuildShown(4);
    // No category checked: "gallery". A hostile preset name stays inside the picture folder.
    for (_QPushButton* button : m_pDock->m_vFilterButtons)
        button->setChecked(false);
    Tile(1)->m_pPostProcessing->SetDisplayName(QStringLiteral("<img src=x onerror=alert(1)>/../x\""));

    // While preset 0's events run, tile 2 goes.
    HDRPresetsDockWidget* dock = m_pDock;
    // The guarded pointer turns null when the tile is deleted, which the check after the run
    // relies on.
    QPointer<HDRPresetGroupBox> doomed = Tile(2);
    m_pHost->m_RenderHook = [dock, doomed](const QString& name)
    {
        if (name != QLatin1String("Preset 000"))
            return;
        // Deleting the tile inside the hook would happen during the render itself. The zero timer
        // puts it off until the run next handles events, and with the dock as context it is
        // dropped if the dock goes first.
        QTimer::singleShot(0, dock,
                           [dock, doomed]
                           {
                               // Taken out of the list before the delete, so that the list never
                               // holds a dangling pointer.
                               dock->m_vPresetGroupBoxes.removeAll(doomed.data());
                               delete doomed.data();
                           });
    };
    m_pDock->galleryButtonClicked();
    EXPECT_TRUE(doomed.isNull());
    const QStringList pictures = Pictures(QStringLiteral("gallery"));
    // The merged image and presets 0, 1 and 3; the deleted tile is skipped and the run goes on to
    // the one after it.
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_TRUE(pictures[2].startsWith(QStringLiteral("002_")));
    EXPECT_TRUE(pictures[2].endsWith(QStringLiteral("<img src=x onerror=alert(1)>_.._x\".jpg")));
    EXPECT_TRUE(pictures[3].endsWith(QStringLiteral("Preset 003.jpg")));
    const QString page = PageText(QStringLiteral("gallery"));
    EXPECT_FALSE(page.contains(QStringLiteral("<img src=x")));
    EXPECT_EQ(page.count(QStringLiteral("<td")), 4);

    // While preset 1's events run, the image goes: the run ends and the page is written.
    PresetsGalleryPage::SetClock([] { return QDateTime(QDate(2026, 12, 15), QTime(6, 17, 0)); });
    CDocument* document = &m_document;
    // Replaces the hook that deletes the tile, which must not run a second time.
    m_pHost->m_RenderHook = [dock, document](const QString& name)
    {
        if (name == QLatin1String("Preset 001"))
            QTimer::singleShot(0, dock, [document] { document->TakeSeries(); });
    };
    // The hook waits for this name, so the tile needs it back before the run.
    Tile(1)->m_pPostProcessing->SetDisplayName(QStringLiteral("Preset 001"));
    m_pHost->m_Rendered.clear();
    m_pDock->galleryButtonClicked();
    // An exact comparison: with the image gone, neither the remaining preset nor a reselected tile
    // is rendered.
    EXPECT_EQ(m_pHost->m_Rendered, (QStringList{QStringLiteral("Preset 000"), QStringLiteral("Preset 001")}));
    // The merged image and the two presets made before the image went.
    EXPECT_EQ(Pictures(QStringLiteral("gallery")).size(), 3);
    EXPECT_EQ(PageText(QStringLiteral("gallery")).count(QStringLiteral("<td")), 3);
    EXPECT_EQ(m_Opened.size(), 2);
    // Gives the document the fixture's series back, so that TearDown finds the state that Build
    // left.
    m_document.AdoptSeries(m_pSeries.get());
}

// A gallery folder of the name that stands already (a gallery of the same second, by this program or
// another) is never written into: the run takes the next free name and leaves the other as it was.
TEST_F(GalleryRun, AGalleryOfTheSameSecondKeepsItsFolder)
{
    BuildShown(2);
    // The clock stands still, so this is the very name the run will ask for first.
    const QString taken = GalleryFolder();
    ASSERT_TRUE(QDir().mkpath(taken + QStringLiteral("/images/Alle")));
    for (const char* name : {"/Alle.html", "/images/Alle/000_HDR Ergebnis.jpg"})
    {
        QFile f(taken + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the other gallery's");
    }
    // A file under the next name is passed over too.
    {
        // The inner block closes the file before the run starts. As a plain file and not a folder,
        // it checks that the name is taken whatever kind of entry holds it.
        QFile f(taken + QStringLiteral("_1"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    m_pDock->galleryButtonClicked();
    for (const char* name : {"/Alle.html", "/images/Alle/000_HDR Ergebnis.jpg"})
    {
        QFile f(taken + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("the other gallery's")) << name;
    }
    // Only the picture placed here beforehand, so the run added nothing beside it.
    EXPECT_EQ(QDir(taken + QStringLiteral("/images/Alle")).entryList(QDir::Files).size(), 1);
    // The bare name and _1 are taken, which leaves _2.
    const QString own = taken + QStringLiteral("_2");
    // The merged image and two presets.
    EXPECT_EQ(QDir(own + QStringLiteral("/images/Alle")).entryList(QDir::Files).size(), 3);
    ASSERT_EQ(m_Opened.size(), 1);
    EXPECT_EQ(m_Opened.first(), QUrl::fromLocalFile(own + QStringLiteral("/Alle.html")));
}

// The dialogs run events: an image that goes while the folder is chosen leaves nothing to show.
TEST_F(GalleryRun, TheImageGoingWhileTheFolderIsChosenWritesNothing)
{
    BuildShown(2);
    CDocument* document = &m_document;
    // Replaces the answerer from SetUp. It still returns a valid folder, so the run can only stop
    // because the image is gone and not because the dialog was cancelled.
    CDialogAnswerer::SetFileAnswerer(
        [this, document](const CDialogAnswerer::SFileDialogRequest&)
        {
            document->TakeSeries();
            return QStringList{m_target.path()};
        });
    m_pDock->galleryButtonClicked();
    EXPECT_TRUE(m_pHost->m_Rendered.isEmpty());
    // Without NoDotAndDotDot the entries for the folder itself and its parent would be listed, and
    // the result would never be empty.
    EXPECT_TRUE(QDir(m_target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(m_Opened.isEmpty());
    m_document.AdoptSeries(m_pSeries.get());
}
} // namespace html_gallery_test
