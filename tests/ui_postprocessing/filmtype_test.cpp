// The film type panel: the film-type file found beside the program's folder (the shipped one and small
// fixtures), choosing, resetting, the before/after switch, the published snapshot as a render thread
// reads it while the user switches types, the film-type browser, and the film a project keeps.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "series/CExposureSeries.h"
#include "host/COptions.h"
#include "project/CProjectFile.h"
#include "postprocessing/CPostProcessingRender.h"
#include "MP_calc.h"
#include "catalogue_support.h"
#include "dock_fixture.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"
#include "kit/HDRSlider.h"
#include "settings/CDocumentSettings.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "modes_support.h"

using namespace modes_support;

using namespace dock_fixture;

namespace
{
// Builds one list entry. The visible parameter is just the attribute's value, but version is the
// whole attribute, so an empty string leaves it out. Type("Eins", "gradation=\"0.25\"") gives
// <operator visible="1" version="0" name="Eins" gradation="0.25"/>. Nothing is escaped, so a name
// with a quote or an ampersand would break the XML.
QString Type(const QString& name, const QString& extra = QString(),
             const QString& visible = QStringLiteral("1"),
             const QString& version = QStringLiteral("version=\"0\""))
{
    return QStringLiteral("<operator visible=\"%1\" %2 name=\"%3\" %4/>\n")
        .arg(visible, version, name, extra);
}

// Each test points the dock at a film-type list, builds it and works its controls as a user would.
// A choice travels from the combo box to the dock's sliders and on to
// DocumentSettings()->FilmType(), the snapshot a render reads. The program folder, the
// before/after mode and that snapshot outlive the dock, so SetUp and TearDown put them into a
// known state for the next test.
class FilmType : public DockTest
{
protected:
    void SetUp() override
    {
        DockTest::SetUp();
        ASSERT_TRUE(m_program.isValid());
        // The mode is shared beyond this test, so its value is kept for TearDown. Starting from
        // "before" lets the tests predict what the first click on the switch does.
        m_afterBefore = Modes().bFilmTypeAfter;
        SetModes([](SPostProcessingModes& m) { m.bFilmTypeAfter = false; });
    }
    void TearDown() override
    {
        // Some tests bind a CPostProcessing that lives on their own stack. It is gone by now, so
        // the dock must drop the pointer before the base class tears it down.
        if (m_dock)
            m_dock->m_pCurrentPostProcessing = nullptr;
        DockTest::TearDown();
        // This static setting would otherwise keep pointing into the temporary folder, which is
        // deleted along with the test object.
        HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(QString());
        SetModes([this](SPostProcessingModes& m) { m.bFilmTypeAfter = m_afterBefore; });
        DocumentSettings()->SetFilmType(SFilmTypeSettings());
    }

    // Writes the film-type file beside a program folder "<tmp>/bin" and builds the dock; its output.
    std::string BuildWith(const QString& body, bool wrap = true)
    {
        // The dock looks for the list in a settings folder beside the program folder. The "bin"
        // folder named below is not created here, because it serves just as the starting point of
        // that path.
        QDir().mkpath(m_program.path() + QStringLiteral("/settings"));
        QFile f(m_program.path() + QStringLiteral("/settings/filmtypes_lumivex.xml"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // With wrap off, the body is written as it stands, which lets a test supply a broken
        // document. The text goes out as UTF-8, so names with umlauts survive.
        f.write((wrap ? QStringLiteral("<?xml version=\"1.0\"?>\n<filmtypes>\n") + body +
                            QStringLiteral("</filmtypes>\n")
                      : body)
                    .toUtf8());
        // Closing flushes the file. This and the folder setting must come before Build(), because
        // the dock reads the list while it is being built.
        f.close();
        HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(m_program.path() + QStringLiteral("/bin"));
        return Build();
    }

    // The panel as the user opens it: expert mode, then its section's header; the panel shows whole.
    void OpenFilmSection()
    {
        Show();
        QTest::mouseClick(m_dock->m_pExpertModeButton, Qt::LeftButton);
        HDRCollapsible* section = m_dock->m_apLookCollapsibles[1];
        // A header click switches the section between open and closed, so it is sent just when the
        // section is still closed.
        if (!section->IsOpened())
            QTest::mouseClick(section->m_pHeader, Qt::LeftButton);
        QCoreApplication::processEvents();
        // isVisible() is true only if the parents are shown as well, so these checks also catch a
        // section that did not open. The casts give the braced list one common element type.
        for (QWidget* part : {static_cast<QWidget*>(Combo()), static_cast<QWidget*>(m_dock->m_pFilmTypeResetButton),
                              static_cast<QWidget*>(m_dock->m_pFilmTypePreButton),
                              static_cast<QWidget*>(m_dock->m_pFilmTypeIntensitySlider),
                              static_cast<QWidget*>(m_dock->m_pFilmTypeGrainSlider)})
            EXPECT_TRUE(part->isVisible()) << part->metaObject()->className();
    }
    GUI::CComboBox* Combo() const { return m_dock->m_pFilmTypeComboBox; }
    // Turns the list into comparable text: a film type becomes "name=id", an entry without item
    // data, which is a separator, becomes "--". "Eins" with id 0 reads "Eins=0".
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < Combo()->count(); ++i)
            items << (Combo()->itemData(i).isValid() ? Combo()->itemText(i) + QLatin1Char('=') +
                                                           QString::number(Combo()->itemData(i).toInt())
                                                     : QStringLiteral("--"));
        return items;
    }

    // The folder and its contents are deleted when the test object is destroyed.
    QTemporaryDir m_program;
    // Holds true until SetUp has read the real mode, so TearDown has a defined value to restore
    // even if SetUp stops early.
    bool m_afterBefore = true;
};

TEST_F(FilmType, TheShippedFileParsesWithConsecutiveIdsAndFiniteValues)
{
    // The repository's resources folder stands for the installation: "<resources>/bin" is the program.
    HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(
        QDir::cleanPath(QStringLiteral(HALVERO_EFFECTS_XML) + QStringLiteral("/../../../../bin")));
    const std::string out = Build();
    EXPECT_EQ(out.find("ERROR"), std::string::npos);
    // next is both the id expected from the following film type and, after the loop, the number of
    // film types found.
    int next = 0, separators = 0;
    for (int i = 0; i < Combo()->count(); ++i)
    {
        // Separators take a place in the list but no id, so they must not advance next.
        if (!Combo()->itemData(i).isValid())
        {
            ++separators;
            continue;
        }
        EXPECT_FALSE(Combo()->itemText(i).isEmpty());
        // The ids must run from 0 without gaps because they index m_aFilmTypes, as the loop below
        // does. The macro evaluates its arguments once, so the increment is sound here.
        EXPECT_EQ(Combo()->itemData(i).toInt(), next++);
    }
    EXPECT_GE(next, 13); // none and a dozen film types
    EXPECT_GE(separators, 3);
    // Checks the values after parsing, where each has to be finite and within -1 to 1.
    for (int id = 0; id < next; ++id)
        for (float v : m_dock->m_aFilmTypes[id].afValues)
        {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(v, -1.0f);
            EXPECT_LE(v, 1.0f);
        }
}

// The shipped film types in each language: the list shows the names in the user's language, the file's
// names stay its keys (the log line names them), and what a project and the renderer keep of the
// user's choice is the same in every language. The open list is grabbed in each language.
TEST_F(FilmType, TheShippedNamesShowInTheUsersLanguageAndTheStoredChoiceStaysTheSame)
{
    // The position of a name in each table is its film type id, with 0 for no film type.
    constexpr int kNames = 13;
    const struct
    {
        const char* locale;
        const char* names[kNames];
    } languages[] = {
        {"de_DE",
         {"Kein Filmtyp", "Farbe - Diafilm brillant", "Farbe - Diafilm sanft", "Farbe - Negativfilm Portrait",
          "Farbe - Negativfilm Alltag", "Kino - Kunstlicht", "Kino - Bleichbadüberbrückung",
          "Kino - Technicolor", "Schwarzweiß - Klassisch", "Schwarzweiß - Hoher Kontrast",
          "Schwarzweiß - Feinkorn", "Spezial - Infrarot", "Spezial - Sofortbild"}},
        {"en_GB",
         {"No film type", "Colour - Vivid slide film", "Colour - Soft slide film",
          "Colour - Portrait negative film", "Colour - Everyday negative film", "Cinema - Tungsten light",
          "Cinema - Bleach bypass", "Cinema - Technicolor", "Black and white - Classic",
          "Black and white - High contrast", "Black and white - Fine grain", "Special - Infrared",
          "Special - Instant film"}},
        {"fr_FR",
         {"Aucun type de film", "Couleur - Diapositive éclatante", "Couleur - Diapositive douce",
          "Couleur - Négatif portrait", "Couleur - Négatif courant", "Cinéma - Lumière artificielle",
          "Cinéma - Sans blanchiment", "Cinéma - Technicolor", "Noir et blanc - Classique",
          "Noir et blanc - Contraste élevé", "Noir et blanc - Grain fin", "Spécial - Infrarouge",
          "Spécial - Instantané"}}};
    // The first ".." removes the XML file's own name, the other three climb folders. cleanPath
    // does this on the text alone, which is needed because a file name followed by ".." is no real
    // folder.
    const QString shipped =
        QDir::cleanPath(QStringLiteral(HALVERO_EFFECTS_XML) + QStringLiteral("/../../../.."));
    HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(shipped + QStringLiteral("/bin"));
    const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(grabs);
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.locale);
        // The names are translated while the dock is built, so the catalogue has to be installed
        // before Build(). It can go straight afterwards, since the entries keep their text. The
        // dock from the previous language is destroyed first.
        CInstalledCatalogue catalogue(language.locale);
        ASSERT_TRUE(catalogue.IsLoaded());
        m_dock.reset();
        const std::string out = Build();
        catalogue.Remove();
        // The log line has the file's German names under each of the three catalogues, which shows
        // that translation touches the display and not the keys.
        EXPECT_NE(out.find("filmtypes: Kein Filmtyp, Separator Farbe, Farbe - Diafilm brillant, "),
                  std::string::npos)
            << out;

        QStringList shown, expected;
        // Separators are left out, so the comparison covers names, order and ids: for en_GB the
        // first two are "No film type=0" and "Colour - Vivid slide film=1".
        for (int i = 0; i < Combo()->count(); ++i)
            if (Combo()->itemData(i).isValid())
                shown << Combo()->itemText(i) + QLatin1Char('=') +
                             QString::number(Combo()->itemData(i).toInt());
        for (int id = 0; id < kNames; ++id)
            expected << QString::fromUtf8(language.names[id]) + QLatin1Char('=') + QString::number(id);
        EXPECT_EQ(shown, expected);

        // The user opens the film type section in expert mode and steps down the list to the bleach
        // bypass (six steps past the two separators above it).
        Show();
        QTest::mouseClick(m_dock->m_pExpertModeButton, Qt::LeftButton);
        QTest::mouseClick(m_dock->m_apLookCollapsibles[1]->m_pHeader, Qt::LeftButton);
        ASSERT_TRUE(Combo()->isVisible());
        Combo()->setFocus();
        // The arrow key skips separators, so six steps from the first entry end at id 6.
        for (int step = 0; step < 6; ++step)
            QTest::keyClick(Combo(), Qt::Key_Down);
        EXPECT_EQ(Combo()->currentText(), QString::fromUtf8(language.names[6]));
        EXPECT_EQ(DocumentSettings()->FilmType().iType, 6);
        QSettings project(m_home.path() + QStringLiteral("/project-") + QLatin1String(language.locale) +
                              QStringLiteral(".ini"),
                          QSettings::IniFormat);
        m_dock->SaveProject(project, QString());
        // The project stores the position in the list, not the id. Two separators stand above this
        // entry, so id 6 is saved as 6 + 2 = 8.
        EXPECT_EQ(project.value(QStringLiteral("PostProcessingDock/FilmTyp")).toInt(), 8);

        Combo()->showPopup();
        // The open list is a window of its own, so it is grabbed separately from the dock, and
        // only once it is exposed.
        QWidget* popup = Combo()->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        EXPECT_TRUE(popup->grab().save(grabs + QStringLiteral("/film_type_names_") +
                                       QLatin1String(language.locale) + QStringLiteral(".png")));
        Combo()->hidePopup();
    }
}

// The list drops entries whose visible value is not exactly "1" (" 1" and "ja") and those with a
// version above 300. An entry without a version stays, and so does one without a name, which gets
// an empty label and its own id. "Separator" anywhere in a name makes a separator.
TEST_F(FilmType, EntriesAreTakenByVisibilityVersionAndNameWithRecordsFromTheirAttributes)
{
    const std::string out = BuildWith(
        Type(QStringLiteral("Separator Anfang")) +
        Type(QStringLiteral("Eins"), QStringLiteral("gradation=\"0.25\"")) +
        Type(QStringLiteral("Unsichtbar"), QString(), QStringLiteral(" 1")) +
        Type(QStringLiteral("Wort"), QString(), QStringLiteral("ja")) +
        Type(QStringLiteral("Ohne Version"), QStringLiteral("grainstrength=\"0.37\""), QStringLiteral("1"),
             QString()) +
        Type(QStringLiteral("Zu neu"), QString(), QStringLiteral("1"), QStringLiteral("version=\"301\"")) +
        Type(QStringLiteral("Grenze"), QString(), QStringLiteral("1"), QStringLiteral("version=\"300\"")) +
        Type(QStringLiteral("Gruppe Separator Mitte")) +
        // Outside input: nan and inf read as 0, values outside the kernels' range are clamped.
        Type(QStringLiteral("Schief"),
             QStringLiteral("brightness=\"nan\" contrast=\"inf\" saturation=\"-inf\" "
                            "temperature=\"x\" gradation=\"-7\" grainstrength=\"1.7\"")) +
        QStringLiteral("<operator visible=\"1\" version=\"0\"/>\n") + Type(QStringLiteral("Letzter")));
    EXPECT_NE(
        out.find("filmtypes: Separator Anfang, Eins, Ohne Version, Grenze, Gruppe Separator Mitte, Schief, , "
                 "Letzter, "),
        std::string::npos)
        << out;
    // List position and id drift apart with each separator: "Schief" stands at position 5 but has
    // id 3, because two separators precede it.
    EXPECT_EQ(Items(),
              (QStringList{QStringLiteral("--"), QStringLiteral("Eins=0"), QStringLiteral("Ohne Version=1"),
                           QStringLiteral("Grenze=2"), QStringLiteral("--"), QStringLiteral("Schief=3"),
                           QStringLiteral("=4"), QStringLiteral("Letzter=5")}));
    // The record has a fixed order: index 0 is gradation, 1 brightness, 2 contrast, 4 saturation,
    // 5 temperature and 6 grainstrength.
    EXPECT_FLOAT_EQ(m_dock->m_aFilmTypes[0].afValues[0], 0.25f);
    EXPECT_FLOAT_EQ(m_dock->m_aFilmTypes[1].afValues[6], 0.37f);
    const float* schief = m_dock->m_aFilmTypes[3].afValues;
    EXPECT_EQ(schief[1], 0.0f);
    EXPECT_EQ(schief[2], 0.0f);
    EXPECT_EQ(schief[4], 0.0f);
    EXPECT_EQ(schief[5], 0.0f);
    // Gradation -7 is cut to -1, and below it grainstrength 1.7 is cut to 1, which later shows up
    // as grain 100.
    EXPECT_EQ(schief[0], -1.0f);
    EXPECT_EQ(schief[6], 1.0f);

    // A separator first: the reset button selects it and the id reads as 0.
    Show();
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(m_dock->CurrentFilmTypeId(), 0);
    EXPECT_FALSE(m_dock->m_pFilmTypeResetButton->isEnabled());

    // Choosing: intensity back to 100, grain trunc(100 x grainstrength), one render, the snapshot.
    CPostProcessing stack;
    m_dock->SetCurrentPostProcessing(&stack);
    // Counting starts after the stack is bound. The two sliders then get values that no case
    // expects, so a choice that failed to overwrite them would be noticed.
    m_renders = 0;
    m_dock->m_pFilmTypeIntensitySlider->SetValueInt(30);
    m_dock->m_pFilmTypeGrainSlider->SetValueInt(90);
    struct Case
    {
        int index, id, grain;
    };
    // The cases give the list position, the id and the grain: 0.37 becomes 37, the cut value 1
    // becomes 100, and an entry without grain gives 0. The last one has id 0, which counts as no
    // film type even though its record holds a gradation of 0.25.
    for (const Case& c : {Case{2, 1, 37}, Case{5, 3, 100}, Case{1, 0, 0}})
    {
        // Taken anew for each case, so setting the sliders above or an earlier choice cannot count
        // towards this one's single render.
        const int renders = m_renders;
        Combo()->setCurrentIndex(c.index);
        EXPECT_EQ(m_dock->CurrentFilmTypeId(), c.id);
        EXPECT_EQ(m_dock->m_pFilmTypeIntensitySlider->GetValueInt(), 100);
        EXPECT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueInt(), c.grain);
        EXPECT_EQ(m_renders - renders, 1);
        EXPECT_EQ(stack.m_iFilmTyp, c.id);
        const SFilmTypeSettings seen = DocumentSettings()->FilmType();
        EXPECT_EQ(seen.iType, c.id);
        EXPECT_FLOAT_EQ(seen.fIntensity, 1.0f);
        // The slider works in hundredths, so the tolerance is a little over half a step.
        EXPECT_NEAR(seen.fGraining, c.grain / 100.0f, 0.006f);
        EXPECT_EQ(seen.afRecord[0], m_dock->m_aFilmTypes[c.id].afValues[0]);
        EXPECT_EQ(m_dock->m_pFilmTypeResetButton->isEnabled(), c.id != 0);
    }
    // The last case chose id 0 and left the button disabled, and a disabled button ignores the
    // click. Enabling it by hand allows the move from position 1 back to the separator at position
    // 0.
    m_dock->m_pFilmTypeResetButton->setEnabled(true);
    QTest::mouseClick(m_dock->m_pFilmTypeResetButton, Qt::LeftButton);
    EXPECT_EQ(Combo()->currentIndex(), 0);
    EXPECT_EQ(DocumentSettings()->FilmType().iType, 0);
    // The stack is destroyed at the end of this body, before TearDown runs, so the dock lets go of
    // it here.
    m_dock->m_pCurrentPostProcessing = nullptr;
}

TEST_F(FilmType, MoreThan512TypesKeep512Ids)
{
    QString body;
    // Names T0 to T512 make 513 entries. The limit keeps the first 512, so the last id is 511, and
    // with no separators it equals the position.
    for (int i = 0; i < 513; ++i)
        body += Type(QStringLiteral("T%1").arg(i));
    BuildWith(body);
    ASSERT_EQ(Combo()->count(), 512);
    EXPECT_EQ(Combo()->itemData(511).toInt(), 511);
}

TEST_F(FilmType, AMalformedFileIsReportedAndLeavesTheComboEmpty)
{
    // Neither element is closed, so parsing fails after a valid-looking entry has already been
    // read. That entry must not reach the list.
    const std::string out =
        BuildWith(QStringLiteral("<filmtypes>\n<operator visible=\"1\" name=\"x\">\n"), false);
    EXPECT_NE(out.find("ERROR in filmtypes.xml: "), std::string::npos) << out;
    EXPECT_NE(out.find(" at line "), std::string::npos);
    EXPECT_NE(out.find(" column "), std::string::npos);
    EXPECT_EQ(Combo()->count(), 0);
    // An empty combo box has no current entry, yet the id still reads as 0, so callers can use it
    // without a special case.
    EXPECT_EQ(m_dock->CurrentFilmTypeId(), 0);
}

TEST_F(FilmType, BeforeAfterSwitchRendersOnlyWithAFilmType)
{
    BuildWith(Type(QStringLiteral("Keiner")) + Type(QStringLiteral("Eins")));
    OpenFilmSection();
    // Film type 0: the engine setting flips, nothing renders.
    QTest::mouseClick(m_dock->m_pFilmTypePreButton, Qt::LeftButton);
    // SetUp started from "before", so this first click moves to "after". The same button switches
    // in both directions, as the second click below shows.
    EXPECT_TRUE(Modes().bFilmTypeAfter);
    EXPECT_TRUE(m_dock->m_pFilmTypePostButton->isChecked());
    EXPECT_EQ(m_renders, 0);
    Combo()->setCurrentIndex(1);
    // Choosing the entry renders by itself, so the count is cleared to leave just the switch's own
    // render.
    m_renders = 0;
    QTest::mouseClick(m_dock->m_pFilmTypePreButton, Qt::LeftButton);
    EXPECT_FALSE(Modes().bFilmTypeAfter);
    EXPECT_FALSE(m_dock->m_pFilmTypePostButton->isChecked());
    EXPECT_EQ(m_renders, 1);
    const QString folder =
        QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    m_dock->m_pFilmTypeGroupBox->grab().save(folder + QStringLiteral("/film_type.png"));
}

TEST_F(FilmType, ARenderThreadReadsWholeSnapshotsWhileTheUserSwitchesTypes)
{
    // Each type carries the same number in the first and the last place of its record, and it
    // follows from the id: type 3 has 0.3 in both. A snapshot mixed from two types breaks one of
    // these relations.
    QString body;
    for (int i = 0; i < 8; ++i)
        body += Type(QStringLiteral("T%1").arg(i),
                     QStringLiteral("gradation=\"%1\" infrared=\"%1\"").arg(i / 10.0));
    BuildWith(body);
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0}, torn{0};
    // The thread must be joined before the body ends, since destroying a joinable std::thread
    // terminates the program. A check that returns early therefore has no place between here and
    // the join.
    std::thread reader(
        [&]
        {
            while (!stop)
            {
                const SFilmTypeSettings film = DocumentSettings()->FilmType();
                // The id is tested first because the expected record value is worked out from it.
                if (film.iType < 0 || film.iType >= 8 ||
                    std::fabs(film.afRecord[0] - film.iType / 10.0f) > 1e-6f ||
                    film.afRecord[0] != film.afRecord[16])
                    ++torn;
                ++reads;
            }
        });
    for (int round = 0; round < 40; ++round)
        Combo()->setCurrentIndex(round % 8);
    // Without this wait the switches could finish before the reader has done much, and the check
    // would pass on next to no reads.
    while (reads < 100)
        std::this_thread::yield();
    stop = true;
    reader.join();
    // Read after the join, so the reader can no longer add to the count.
    EXPECT_EQ(torn, 0);
}

TEST_F(FilmType, TheBrowserSkipsSeparatorsAndAppliesTheChosenType)
{
    BuildWith(Type(QStringLiteral("Keiner")) + Type(QStringLiteral("Separator")) +
              Type(QStringLiteral("Eins")) + Type(QStringLiteral("Zwei")));
    Show();
    HDRAlgorithmBrowser browser(nullptr);
    browser.SetViewSize(240, 120);
    m_host.browser = &browser;
    COptions::getInstance()->m_bPreviewMode = true;
    // The timer is started before the click because the browser has to be answered while the click
    // is still being handled. As a child of the browser it is deleted along with it.
    auto* timer = new QTimer(&browser);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [&]
                     {
                         // Polls until the browser is on screen, then picks one tile and stops
                         // itself first, so the choice is made once.
                         if (!browser.isVisible())
                             return;
                         timer->stop();
                         // Tile 1 is "Eins", because the browser's tiles leave out the separator.
                         // The same film type is position 2 in the combo box and id 1, as checked
                         // below.
                         browser.m_iHoverIndex = 1;
                         browser.doubleClick();
                     });
    timer->start(5);
    ::testing::internal::CaptureStdout();
    m_dock->m_pFilmTypeBrowserButton->click();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Create Images: "), std::string::npos);
    EXPECT_EQ(browser.m_iCount, 3);
    EXPECT_EQ(browser.m_slLabels,
              (QStringList{QStringLiteral("Keiner"), QStringLiteral("Eins"), QStringLiteral("Zwei")}));
    EXPECT_EQ(Combo()->currentIndex(), 2);
    EXPECT_EQ(DocumentSettings()->FilmType().iType, 1);
    // The browser is a local object, so the host must not keep its address beyond this body.
    m_host.browser = nullptr;
}

// A colourful 16-bit picture: red across, green down, blue along the diagonal.
std::vector<unsigned short> Colourful(int w, int h)
{
    // Both sides must be at least 2, because the ramps divide by w - 1 and h - 1. The size is
    // computed as size_t to avoid an int overflow.
    std::vector<unsigned short> picture(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned short* p = &picture[(size_t(y) * w + x) * 3];
            // The ramps stay inside 16 bits: red runs from 8000 to 58000, green from 6000 to 46000
            // and blue from 20000 to 50000. In the last pixel x + y equals w + h - 2, so blue
            // reaches its end exactly.
            p[0] = static_cast<unsigned short>(8000 + 50000 * x / (w - 1));
            p[1] = static_cast<unsigned short>(6000 + 40000 * y / (h - 1));
            p[2] = static_cast<unsigned short>(20000 + 30000 * (x + y) / (w + h - 2));
        }
    return picture;
}

// Mean grey level and mean spread between the strongest and the weakest channel of a picture.
std::pair<double, double> LevelAndChroma(const QImage& image)
{
    // Both results are on the 0 to 255 scale. A pixel of (200, 100, 60) adds 120 to the level and
    // 140 to the chroma, while a grey pixel adds nothing to the chroma. The picture must not be
    // empty, since the sums are divided by its pixel count.
    double level = 0.0, chroma = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            level += (c.red() + c.green() + c.blue()) / 3.0;
            chroma += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
        }
    const double n = double(image.width()) * image.height();
    return {level / n, chroma / n};
}

TEST_F(FilmType, ARealRenderAppliesTheChosenTypesRecordFromTheFile)
{
    // Brighter and more saturated; everything else at its neutral value, no grain.
    const float record[17] = {0.0f, 0.7f, 0.5f, 0.0f, 0.9f, 0.36f, 0.0f, 0.5f, 0.5f,
                              0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f};
    // Each name stands at the index its value has in the record, so the two arrays must be changed
    // together.
    const char* const names[17] = {"gradation", "brightness", "contrast", "denoisesharp", "saturation",
                                   "temperature", "grainstrength", "grainsize", "pal_red", "pal_ora",
                                   "pal_yel", "pal_grn", "pal_cya", "pal_blu", "pal_pur", "pal_mag",
                                   "infrared"};
    QString attributes;
    // The numbers are written with up to six significant digits, enough for these short values to
    // read back as the same floats. The exact picture comparison further down relies on that.
    for (int v = 0; v < 17; ++v)
        attributes += QStringLiteral("%1=\"%2\" ").arg(QLatin1String(names[v])).arg(double(record[v]));
    BuildWith(Type(QStringLiteral("Keiner")) + Type(QStringLiteral("Separator")) +
              Type(QStringLiteral("Leuchtend"), attributes));
    Show();
    m_dock->m_pFilmTypeGroupBox->show();
    QCoreApplication::processEvents();

    // The main window renders the bound stack on every change notice; here the same render runs.
    const int w = 48, h = 32;
    const std::vector<unsigned short> source = Colourful(w, h);
    CPostProcessingRender::SRequest request;
    // The request holds a bare pointer to the pixels, so source has to live as long as renders can
    // still happen.
    request.pSource = source.data();
    request.sourceSize = request.targetSize = QSize(w, h);
    request.bPreview = true;
    request.bSampleBorder = false;
    CPostProcessing stack;
    // Bound before the signal is connected, so binding cannot trigger a render through the handler
    // below.
    m_dock->SetCurrentPostProcessing(&stack);
    QImage rendered;
    const QMetaObject::Connection renders = QObject::connect(
        m_dock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing, m_dock.get(),
                     [&]
                     {
                         // Runs on each change notice and keeps the latest picture. The assertion
                         // leaves only this handler, not the test.
                         const CPostProcessingRender::SResult r = CPostProcessingRender::Render(stack, request);
                         ASSERT_TRUE(r.bOk);
                         rendered = r.image;
                     });
    const auto renderWith = [&](const SFilmTypeSettings& film)
    {
        // The request has no field set for the film; the render takes it from the document
        // settings, so the film is published first. It stays published afterwards, which matters
        // to whatever renders next.
        DocumentSettings()->SetFilmType(film);
        const CPostProcessingRender::SResult r = CPostProcessingRender::Render(stack, request);
        EXPECT_TRUE(r.bOk);
        return r.image;
    };
    const QImage plain = renderWith(SFilmTypeSettings());

    // The user picks the film type: one step down the list, past the separator.
    Combo()->setFocus();
    // The list stands at "Keiner", and the key skips the separator at position 1, so it lands on
    // position 2 with id 1.
    QTest::keyClick(Combo(), Qt::Key_Down);
    ASSERT_EQ(m_dock->CurrentFilmTypeId(), 1);
    // The picture was null until now, so this shows that the key press itself sent a change
    // notice.
    ASSERT_FALSE(rendered.isNull());
    const QImage film = rendered;
    ASSERT_EQ(film.size(), QSize(w, h));

    // The render ran the film type: brighter and more colourful than without it.
    const auto [plainLevel, plainChroma] = LevelAndChroma(plain);
    const auto [filmLevel, filmChroma] = LevelAndChroma(film);
    // The margin of 5 grey levels out of 255 keeps mere rounding differences from passing as an
    // effect.
    EXPECT_GT(filmLevel, plainLevel + 5.0);
    EXPECT_GT(filmChroma, plainChroma + 5.0);

    // Bit for bit the render of the file's values at full intensity and without grain.
    SFilmTypeSettings byHand;
    byHand.iType = 1;
    byHand.fIntensity = 1.0f;
    byHand.fGraining = 0.0f;
    // Filled from the test's own array and not from the dock, so a mistake in reading the file
    // would make the pictures differ.
    std::copy(record, record + 17, byHand.afRecord);
    EXPECT_EQ(renderWith(byHand), film);
    byHand.fIntensity = 0.5f;
    // Half the intensity must give another picture, which shows that the equality above is not met
    // by just anything.
    EXPECT_NE(renderWith(byHand), film);

    // The reset button goes back to no film type: the plain picture again.
    rendered = QImage();
    QTest::mouseClick(m_dock->m_pFilmTypeResetButton, Qt::LeftButton);
    EXPECT_EQ(m_dock->CurrentFilmTypeId(), 0);
    // The picture was cleared before the click, so equality also proves that the reset rendered
    // again. That click replaced the half-intensity film the last renderWith left published.
    EXPECT_EQ(rendered, plain);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(film.save(folder + QStringLiteral("/film_type_render.png")));
    EXPECT_TRUE(plain.save(folder + QStringLiteral("/film_type_render_plain.png")));
    // The handler refers to locals of this body while the dock lives on until TearDown, so it has
    // to be cut off first.
    QObject::disconnect(renders);
    m_dock->m_pCurrentPostProcessing = nullptr;
}

// A bracket of two small exposures, enough for a project file.
std::unique_ptr<CExposureSeries> SmallSeries()
{
    auto series = std::make_unique<CExposureSeries>();
    for (int i = 0; i < 2; ++i)
    {
        auto* e = new CExposure();
        // The four sizes must be set before CreateBuffer, which takes no arguments. The fills
        // below rely on width x height x 3 values: 144 for the picture and 36 for the preview.
        e->m_uiWidth = 8;
        e->m_uiHeight = 6;
        e->m_uiPreviewWidth = 4;
        e->m_uiPreviewHeight = 3;
        EXPECT_TRUE(e->CreateBuffer());
        // The two exposures differ clearly: 9000 for the first and 29000 for the second, with
        // average luminance 0.2 and 0.6 to match.
        std::fill(e->m_pusBuffer, e->m_pusBuffer + 8 * 6 * 3, static_cast<unsigned short>(9000 + 20000 * i));
        std::fill(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + 4 * 3 * 3,
                  static_cast<unsigned short>(9000 + 20000 * i));
        e->m_fAvgLuminance = 0.2f + 0.4f * float(i);
        e->m_fExposureValue = float(i);
        e->m_bActive = true;
        e->m_strFileName = QStringLiteral("film%1.tif").arg(i);
        series->AddExposure(e);
    }
    series->SetMaster(series->m_vecExposures[0]);
    return series;
}

TEST_F(FilmType, AProjectKeepsTheFilmValuesAndReopensWithThem)
{
    BuildWith(Type(QStringLiteral("Keiner")) + Type(QStringLiteral("Separator")) +
              Type(QStringLiteral("Körnig"), QStringLiteral("grainstrength=\"0.3\" brightness=\"0.6\"")));
    OpenFilmSection();

    // The user's film: the type, a weaker intensity, more grain, after the effects.
    Combo()->setFocus();
    QTest::keyClick(Combo(), Qt::Key_Down);
    ASSERT_EQ(m_dock->CurrentFilmTypeId(), 1);
    // Choosing the type set the grain from its grainstrength of 0.3. This is the starting point
    // the arrow key below moves away from.
    ASSERT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueInt(), 30);
    m_dock->m_pFilmTypeIntensitySlider->Bar()->setFocus();
    QTest::keyClick(m_dock->m_pFilmTypeIntensitySlider->Bar(), Qt::Key_Left);
    m_dock->m_pFilmTypeGrainSlider->Bar()->setFocus();
    QTest::keyClick(m_dock->m_pFilmTypeGrainSlider->Bar(), Qt::Key_Right);
    // The values are read back instead of assumed, so the test does not depend on how far one key
    // press moves a slider. The assertions just make sure that both moved in the intended
    // direction.
    const int intensity = m_dock->m_pFilmTypeIntensitySlider->GetValueInt();
    const int grain = m_dock->m_pFilmTypeGrainSlider->GetValueInt();
    ASSERT_LT(intensity, 100);
    ASSERT_GT(grain, 30);
    QTest::mouseClick(m_dock->m_pFilmTypePreButton, Qt::LeftButton);
    ASSERT_TRUE(Modes().bFilmTypeAfter);
    // The state to be restored, taken after the last edit and before anything is saved.
    const SFilmTypeSettings before = DocumentSettings()->FilmType();
    EXPECT_EQ(before.iType, 1);
    EXPECT_EQ(before.fIntensity, m_dock->m_pFilmTypeIntensitySlider->GetValueF());

    const QString path = m_home.path() + QStringLiteral("/Film.lumivexProject");
    {
        const std::unique_ptr<CExposureSeries> series = SmallSeries();
        CProjectFile::SSave request;
        // Save writes both participants, while the load below is given the dock alone and hands
        // back a newly made series.
        request.vecParticipants = QVector<IProject*>{m_dock.get(), series.get()};
        ASSERT_EQ(CProjectFile::Save(path, request), CProjectFile::ESave::Saved);
    }
    {
        // The file holds the film values as the dock had them; the floats read back bit for bit.
        QSettings file(path, QSettings::IniFormat);
        // The stored number is the list position, so id 1 behind one separator is saved as 2.
        EXPECT_EQ(file.value(QStringLiteral("PostProcessingDock/FilmTyp")).toInt(), 2);
        EXPECT_EQ(file.value(QStringLiteral("PostProcessingDock/FilmTypPrePost")).toInt(), 1);
        EXPECT_EQ(file.value(QStringLiteral("PostProcessingDock/FilmTypIntensitySlider")).toFloat(),
                  before.fIntensity);
        EXPECT_EQ(file.value(QStringLiteral("PostProcessingDock/FilmTypGrainingSlider")).toFloat(),
                  m_dock->m_pFilmTypeGrainSlider->GetValueF());
    }

    // Changed before the reopen: no film type, the order back to before the effects.
    QTest::mouseClick(m_dock->m_pFilmTypeResetButton, Qt::LeftButton);
    QTest::mouseClick(m_dock->m_pFilmTypePreButton, Qt::LeftButton);
    ASSERT_EQ(DocumentSettings()->FilmType().iType, 0);
    ASSERT_FALSE(Modes().bFilmTypeAfter);
    // The two clicks above can render, so the count starts again just before the load.
    m_renders = 0;

    CExposureSeries* loaded = nullptr;
    EXPECT_TRUE(CProjectFile::Load(path, &loaded, QVector<IProject*>{m_dock.get()}));
    // Takes over the loaded series before the assertion, so it is freed even if the test stops
    // there. A null pointer does no harm.
    const std::unique_ptr<CExposureSeries> keep(loaded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_vecExposures.size(), 2);
    // The film and its order come back, and so what a render reads; the load itself renders nothing.
    EXPECT_TRUE(Modes().bFilmTypeAfter);
    EXPECT_TRUE(m_dock->m_pFilmTypePostButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFilmTypePreButton->isChecked());
    EXPECT_EQ(Combo()->currentIndex(), 2);
    EXPECT_EQ(Combo()->currentText(), QStringLiteral("Körnig"));
    EXPECT_EQ(m_dock->CurrentFilmTypeId(), 1);
    EXPECT_TRUE(m_dock->m_pFilmTypeResetButton->isEnabled());
    EXPECT_EQ(m_dock->m_pFilmTypeIntensitySlider->GetValueInt(), intensity);
    EXPECT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueInt(), grain);
    const SFilmTypeSettings after = DocumentSettings()->FilmType();
    EXPECT_EQ(after.iType, before.iType);
    EXPECT_EQ(after.fIntensity, before.fIntensity);
    EXPECT_EQ(after.fGraining, before.fGraining);
    // Compares the whole record byte by byte, which is stricter than comparing the floats with a
    // tolerance.
    EXPECT_EQ(std::memcmp(after.afRecord, before.afRecord, sizeof after.afRecord), 0);
    EXPECT_EQ(m_renders, 0);
    // A later change of the entry starts from the restored grain's film, not from the project's values.
    QTest::mouseClick(m_dock->m_pFilmTypeResetButton, Qt::LeftButton);
    // "Keiner" has no grainstrength, so its grain is 0. A value left over from the project would
    // show here.
    EXPECT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueInt(), 0);
}

// What a load takes of the stored film entry (the list's index) and its two slider positions, from
// files written by hand or by another list: an entry that is no film type of this list gives none and
// one log line naming it; a position outside 0..1 is clamped, one that is no number is refused (the
// slider keeps the value the entry starts with); either is logged. No key: no film type, as ever.
TEST_F(FilmType, StoredEntriesAndSliderPositionsAreCheckedOnLoad)
{
    BuildWith(Type(QStringLiteral("Keiner")) + Type(QStringLiteral("Separator")) +
              Type(QStringLiteral("Körnig"), QStringLiteral("grainstrength=\"0.3\"")) +
              Type(QStringLiteral("Fein"), QStringLiteral("grainstrength=\"0.1\"")));
    const QString entry = QStringLiteral("PostProcessingDock/FilmTyp");
    const QString intensity = QStringLiteral("PostProcessingDock/FilmTypIntensitySlider");
    const QString grain = QStringLiteral("PostProcessingDock/FilmTypGrainingSlider");
    // An invalid QVariant marks a key that is not to be written at all, which differs from a key
    // with an unusable value.
    const QVariant none;
    const struct
    {
        const char* name;
        // The first three are the values stored in the project, followed by the position, id and
        // slider values expected after loading. The reset values come from the entry: position 2
        // starts with 100 and 30, position 3 with 100 and 10.
        QVariant entry, intensity, grain;
        int index, id, intensityValue, grainValue;
        const char* logged; // empty: no line
    } cases[] = {
        {"chosen", 3, 0.4f, 0.55f, 3, 2, 40, 55, ""},
        {"none chosen keeps its sliders", 0, 0.4f, 0.55f, 0, 0, 40, 55, ""},
        {"entry without sliders", 2, none, none, 2, 1, 100, 30, ""},
        {"written as text", QStringLiteral("2"), QStringLiteral("0.25"), none, 2, 1, 25, 30, ""},
        {"no entry: the sliders are not taken", none, 0.4f, 0.55f, 0, 0, 77, 0, ""},
        {"empty list's index", -1, 0.4f, 0.55f, 0, 0, 77, 0, ""},
        {"separator", 1, 0.4f, 0.55f, 0, 0, 77, 0, "Project: film type 1 is not in the list; no film type"},
        {"beyond the list", 9, 0.4f, 0.55f, 0, 0, 77, 0,
         "Project: film type 9 is not in the list; no film type"},
        {"negative", -5, none, none, 0, 0, 77, 0, "Project: film type -5 is not in the list; no film type"},
        {"garbage", QStringLiteral("Diafilm\nbrillant"), none, none, 0, 0, 77, 0,
         "Project: film type Diafilm?brillant is not in the list; no film type"},
        {"above the range", 3, 1.7f, 0.5f, 3, 2, 100, 50,
         "Project: PostProcessingDock/FilmTypIntensitySlider 1.7 is outside 0..1; taken as 1"},
        {"below the range", 3, 0.5f, -0.25f, 3, 2, 50, 0,
         "Project: PostProcessingDock/FilmTypGrainingSlider -0.25 is outside 0..1; taken as 0"},
        {"no number", 3, QStringLiteral("viel"), 0.5f, 3, 2, 100, 50,
         "Project: PostProcessingDock/FilmTypIntensitySlider \"viel\" is no slider position; the slider "
         "keeps its reset value"},
        {"not finite", 3, 0.5f, QStringLiteral("nan"), 3, 2, 50, 10,
         "Project: PostProcessingDock/FilmTypGrainingSlider \"nan\" is no slider position; the slider keeps "
         "its reset value"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Before each load: another film and intensity 77 %.
        Combo()->setCurrentIndex(2);
        // 77 marks an intensity the load has not touched. It stays where no usable entry is
        // stored, while the grain drops to the 0 of "Keiner". A stored entry 0 is a real choice,
        // so that case takes its sliders, 40 and 55.
        m_dock->m_pFilmTypeIntensitySlider->SetValueInt(77);
        // Cleared after the preparation, because choosing the entry above renders.
        m_renders = 0;
        QList<QPair<QString, QVariant>> keys;
        // Writes just the keys the case provides, so a load without a key is really tried out.
        for (const auto& [key, value] : {qMakePair(entry, c.entry), qMakePair(intensity, c.intensity),
                                         qMakePair(grain, c.grain)})
            if (value.isValid())
                keys << qMakePair(key, value);
        ::testing::internal::CaptureStdout();
        LoadKeys(keys);
        const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
        // Other output is ignored, but the lines kept must match exactly, so a second message for
        // the same load fails too. The line break inside "Diafilm\nbrillant" has to be logged as
        // "?", otherwise the message would be split in two.
        const QStringList lines = out.split(QLatin1Char('\n')).filter(QStringLiteral("Project: "));
        EXPECT_EQ(lines, *c.logged ? QStringList{QString::fromUtf8(c.logged)} : QStringList())
            << out.toStdString();
        EXPECT_EQ(Combo()->currentIndex(), c.index);
        EXPECT_EQ(m_dock->CurrentFilmTypeId(), c.id);
        EXPECT_EQ(m_dock->m_pFilmTypeResetButton->isEnabled(), c.id != 0);
        EXPECT_EQ(m_dock->m_pFilmTypeIntensitySlider->GetValueInt(), c.intensityValue);
        EXPECT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueInt(), c.grainValue);
        const SFilmTypeSettings film = DocumentSettings()->FilmType();
        EXPECT_EQ(film.iType, c.id);
        EXPECT_EQ(film.fIntensity, m_dock->m_pFilmTypeIntensitySlider->GetValueF());
        EXPECT_EQ(film.fGraining, m_dock->m_pFilmTypeGrainSlider->GetValueF());
        // The record comes from the current list, not from the project's slider. In the case
        // "chosen" the graining is 0.55 while the record keeps the file's 0.1.
        EXPECT_EQ(film.afRecord[6], m_dock->m_aFilmTypes[c.id].afValues[6]);
        // Restoring the film changes the combo box and both sliders, yet none of this may send a
        // render.
        EXPECT_EQ(m_renders, 0);
    }
}
} // namespace
