// The post-processing dock's catalogue: which operators of the built-in and the add-on descriptions it
// accepts, what it prints while reading them, and the list items, records, pages and widget sets it
// builds from literal descriptions.
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidgetItem>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "MP_calc.h"
#include "mainwindow/CEditorHostServices.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "preview/HDRPositionPicker.h"

namespace catalogue_test
{
// A window that answers the add-on questions from a table of slots.
class FakeHost : public QWidget, public IPostProcessingDockHost
{
public:
    // QMap::value returns a default-constructed value for a missing key and adds nothing to the
    // table, so a slot a test has not filled answers with an empty name.
    QString AddonGetXmlName(int slot) const override { return names.value(slot); }
    // The default is spelled out: a slot missing from the table counts as not valid, so filling in
    // a name alone does not offer an add-on.
    bool AddonIsValid(int slot) const override { return valid.value(slot, false); }
    QString PostProcessingUserDataFolder() const override { return folder; }

    // Names and validity are kept in separate tables so that a test can set one without the other,
    // for instance a valid slot with an empty name.
    QMap<int, QString> names;
    QMap<int, bool> valid;
    QString folder;
};

// Puts one operator element on one line. The two-argument form of arg substitutes in a single
// pass, so a percent sign inside the attributes or the body is not taken for a further place
// marker. The newline at the end matters to the syntax error test, which counts on one operator
// per line.
QString Operator(const QString& attributes, const QString& body = QString())
{
    return QStringLiteral("<operator %1>%2</operator>\n").arg(attributes, body);
}

QString Doc(const QString& operators)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n") + operators +
           QStringLiteral("</operators>\n");
}

// Gives each test its own temporary folder, host and dock. The dock reads the descriptions while
// it is being constructed, so a test must first set up its files and slots with AddAddon or
// UseBuiltIn and call Build afterwards; m_dock is null until then.
class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The slash at the end is part of the contract: AddAddon and several tests append
        // "Addons/xml/" to this string without a separator of their own.
        m_host.folder = m_home.path() + QLatin1Char('/');
        // Opening a QFile for writing does not create missing folders, so AddAddon could not write
        // anything without this step.
        ASSERT_TRUE(QDir().mkpath(m_host.folder + QStringLiteral("Addons/xml")));
    }
    void TearDown() override
    {
        // The dock holds a pointer to m_host, so it goes first, while the host is still alive.
        m_dock.reset();
        // The path belongs to the class and not to one dock. If it were left set, the next test
        // would be pointed at a builtin.xml whose temporary folder has already been removed.
        HDRPostProcessingDockWidget::SetBuiltInDescription(QString());
    }

    // Writes an add-on description and enters it in a slot.
    QString AddAddon(int slot, const QString& file, const QString& text, bool valid = true)
    {
        // The same string is returned to the caller, because the dock prints the full path in its
        // messages and the tests search the output for it.
        const QString path = m_host.folder + QStringLiteral("Addons/xml/") + file;
        QFile f(path);
        // An ASSERT macro returns without a value and so does not compile in a function that
        // returns a QString; EXPECT records the failure and carries on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        m_host.names[slot] = file;
        m_host.valid[slot] = valid;
        return path;
    }

    // The built-in description replaced by a literal one.
    void UseBuiltIn(const QString& text)
    {
        const QString path = m_home.path() + QStringLiteral("/builtin.xml");
        QFile f(path);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        // Closing flushes the text to disk before the path is handed over.
        f.close();
        HDRPostProcessingDockWidget::SetBuiltInDescription(path);
    }

    // Builds the dock; returns what it printed.
    std::string Build()
    {
        ::testing::internal::CaptureStdout();
        // The constructor does the reading, so a capture around it alone holds the complete
        // report. Output from later calls, such as Page, is not part of the returned string.
        m_dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"), &m_host);
        return ::testing::internal::GetCapturedStdout();
    }

    // Page i as it comes on show, with its widgets.
    QWidget* Page(int i) const
    {
        // The page is asked to build itself before it is handed out, so callers can look for its
        // child widgets and its layout. Calling this repeatedly for one index must give the same
        // widget, since some tests compare the returned pointers.
        m_dock->BuildParameterPage(i);
        return m_dock->m_pParameterStackedWidget->widget(i);
    }

    // Members are destroyed in reverse order of declaration: the dock, then the host it points to,
    // then the folder with the files. Keep this order when adding members.
    QTemporaryDir m_home;
    FakeHost m_host;
    std::unique_ptr<HDRPostProcessingDockWidget> m_dock;
};

// ------------------------------------------------------------------------------------------------
// Reading

TEST_F(Catalogue, WithoutAddOnsHoldsTheTwoBuiltInOperatorsAndPrintsTheReadingSteps)
{
    const std::string out = Build();
    // Both lists follow the order of the document, and the same index leads to the matching entry
    // in the operators, pages, parameter sets and list items.
    EXPECT_EQ(m_dock->m_KernelList,
              QStringList({QStringLiteral("MP_calcPixelTMfattal"), QStringLiteral("MP_calcPixelDeNoiseMedian")}));
    EXPECT_EQ(m_dock->m_TypeList, QStringList({QStringLiteral("tonemapping"), QStringLiteral("enhance")}));
    ASSERT_EQ(m_dock->m_vOperators.size(), 2);
    EXPECT_EQ(m_dock->m_vOperators[0].sName, QStringLiteral("Tonemapping Fattal"));
    EXPECT_EQ(m_dock->m_vOperators[0].eType, 0);
    EXPECT_TRUE(m_dock->m_vOperators[0].bPano);
    EXPECT_TRUE(m_dock->m_vOperators[0].bCalcGradation);
    EXPECT_TRUE(m_dock->m_vOperators[0].bActive);
    EXPECT_TRUE(m_dock->m_vOperators[0].vParameters.isEmpty());
    EXPECT_EQ(m_dock->m_vOperators[1].sName, QStringLiteral("Entrauschen (Median)"));
    EXPECT_EQ(m_dock->m_vOperators[1].eType, 1);
    EXPECT_FALSE(m_dock->m_vOperators[1].bCalcGradation);
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->count(), 2);
    EXPECT_EQ(m_dock->m_aParameterSets.size(), 2);
    EXPECT_EQ(m_dock->m_aOperatorListItems.size(), 2);
    const size_t builtIn = out.find(" ms - AddEffectsToStackedWidget\n");
    const size_t addons = out.find(" ms - Addons AddEffectsToStackedWidget\n");
    // Both positions are checked against npos before they are compared. As npos is the largest
    // size_t, a missing add-on line would otherwise satisfy the comparison below.
    EXPECT_NE(builtIn, std::string::npos) << out;
    EXPECT_NE(addons, std::string::npos) << out;
    EXPECT_LT(builtIn, addons);
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    // The "Addon XML" line is printed for an add-on that was read, and no slot is filled here.
    EXPECT_EQ(out.find("Addon XML"), std::string::npos) << out;
    EXPECT_EQ(g_pHDRPostProcessingDockWidget, m_dock.get());
}

TEST_F(Catalogue, AcceptsOperatorsByVisibilityVersionAndUnknownKernelOnly)
{
    const QString k = QStringLiteral("name=\"%1\" kernel=\"%2\" type=\"enhance\" %3");
    // Nine operators are offered in all, two built-in and seven here, and five remain. A missing
    // visible attribute drops the first. Version 3 passes and 4 does not, while -1 and "abc" pass
    // as well. The last two kernels differ from earlier ones in letter case alone and are dropped
    // as duplicates.
    AddAddon(0, QStringLiteral("gates.xml"),
             Doc(Operator(k.arg("Ohne visible", "K_novisible", "version=\"0\"")) +
                 Operator(k.arg("Drei", "K_v3", "visible=\"1\" version=\"3\"")) +
                 Operator(k.arg("Vier", "K_v4", "visible=\"1\" version=\"4\"")) +
                 Operator(k.arg("Minus", "K_vminus", "visible=\"1\" version=\"-1\"")) +
                 Operator(k.arg("Buchstaben", "K_vabc", "visible=\"1\" version=\"abc\"")) +
                 Operator(k.arg("Nochmal Fattal", "mp_calcpixeltmfattal", "visible=\"1\" version=\"0\"")) +
                 Operator(k.arg("Nochmal Drei", "K_V3", "visible=\"1\" version=\"0\""))));
    const std::string out = Build();
    EXPECT_EQ(m_dock->m_KernelList,
              QStringList({QStringLiteral("MP_calcPixelTMfattal"), QStringLiteral("MP_calcPixelDeNoiseMedian"),
                           QStringLiteral("K_v3"), QStringLiteral("K_vminus"), QStringLiteral("K_vabc")}));
    // The built-in description is read first, so its Fattal operator keeps its name and the
    // add-on's duplicate does not replace it.
    EXPECT_EQ(m_dock->m_vOperators[0].sName, QStringLiteral("Tonemapping Fattal"));
    EXPECT_EQ(m_dock->m_vOperators.size(), 5);
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->count(), 5);
    EXPECT_NE(out.find("Addon XML " + (m_host.folder + "Addons/xml/gates.xml").toStdString() + " successful\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

TEST_F(Catalogue, OurDescriptionAsAnAddOnAddsEachOfItsOperatorsWithoutAnError)
{
    QFile description(QStringLiteral(HALVERO_EFFECTS_XML));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(description.readAll());
    QStringList kernels;
    QXmlStreamReader xml(text);
    // The kernels are collected here by a separate reader, so the expected number follows the
    // description file and need not be updated when operators are added to it.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("operator"))
            kernels << xml.attributes().value(QLatin1String("kernel")).toString();
    // atEnd also becomes true after a parse error, so without this check a list cut short would
    // pass for the complete one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_GT(kernels.size(), 100);

    const QString path = AddAddon(0, QStringLiteral("halvero_effects.xml"), text);
    const std::string out = Build();
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
    EXPECT_NE(out.find("Addon XML " + path.toStdString() + " successful\n"), std::string::npos) << out;
    // The sum holds as long as each operator in the file passes the visibility and version gates
    // and no kernel repeats another or one of the two built-in ones, ignoring case. A new operator
    // that breaks one of these conditions fails here.
    EXPECT_EQ(m_dock->m_KernelList.size(), 2 + kernels.size());
    EXPECT_EQ(m_dock->m_vOperators.size(), 2 + kernels.size());
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->count(), 2 + kernels.size());
    for (const QString& kernel : kernels)
        EXPECT_TRUE(m_dock->IsKernelInWidgetList(kernel)) << kernel.toStdString();
}

// Pictures of pages built from our description: a texture page and a page with a colour and a curve.
TEST_F(Catalogue, OurDescriptionsTextureAndColourPagesArePictured)
{
    QFile description(QStringLiteral(HALVERO_EFFECTS_XML));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(description.readAll());
    // Only the two operators pictured: the whole description takes long to show under the sanitizers.
    QString chosen;
    for (const char* kernel : {"MP_calcPixelStructureCloth", "MP_calcPixelVignette"})
    {
        // The closing quote belongs to the search text, so a longer kernel name that starts the
        // same way does not match.
        const qsizetype at = text.indexOf(QStringLiteral("kernel=\"%1\"").arg(QLatin1String(kernel)));
        ASSERT_GE(at, 0) << kernel;
        // Searching backwards from the kernel attribute finds the opening tag of the same
        // operator, whatever attributes stand in between.
        const qsizetype from = text.lastIndexOf(QLatin1String("<operator "), at);
        const qsizetype to = text.indexOf(QLatin1String("</operator>"), at);
        ASSERT_TRUE(from >= 0 && to > at) << kernel;
        // The 11 is the length of the closing tag "</operator>", since the position in to marks
        // its first character.
        chosen += text.mid(from, to + 11 - from) + QLatin1Char('\n');
    }
    // The cut-out elements need a common root again, because an XML document may have just one
    // top-level element.
    AddAddon(0, QStringLiteral("halvero_effects.xml"), QStringLiteral("<operators>\n%1</operators>\n").arg(chosen));
    Build();
    // The dock lives in its host window.
    m_host.resize(340, 900);
    // The dock is sized separately to match its host; the host's own resize does not set the size
    // of a child that no layout manages.
    m_dock->resize(340, 900);
    m_host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    // isVisible requires the widget and its ancestors up to the window to be shown. The test shows
    // the host alone, so this also confirms that the dock sits inside it.
    ASSERT_TRUE(m_dock->isVisible());
    // The pictures go beside the test program and not into m_home, which is deleted at the end of
    // the test.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char* kernel;
        const char* file;
    } pages[] = {{"MP_calcPixelStructureCloth", "texture_page"}, {"MP_calcPixelVignette", "colour_curve_page"}};
    for (const auto& p : pages)
    {
        // The index in the kernel list is also the index of the page and of the parameter set.
        const int index = static_cast<int>(m_dock->m_KernelList.indexOf(QLatin1String(p.kernel)));
        ASSERT_GE(index, 0) << p.kernel;
        ASSERT_LT(index, m_dock->m_pParameterStackedWidget->count());
        // Here the page is brought on show through the stacked widget itself, without the Page
        // helper. The events are processed before the grab so that pending layout work is done.
        m_dock->m_pParameterStackedWidget->setCurrentIndex(index);
        QWidget* page = m_dock->m_pParameterStackedWidget->widget(index);
        QCoreApplication::processEvents();
        const QImage shot = page->grab().toImage();
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + QLatin1String(p.file) + QStringLiteral(".png")));
        EXPECT_GT(shot.height(), 100) << p.kernel;
    }
    const HDRPostProcessingDockWidget::SParameterSet& cloth =
        m_dock->m_aParameterSets[m_dock->m_KernelList.indexOf(QStringLiteral("MP_calcPixelStructureCloth"))];
    ASSERT_FALSE(cloth.m_aTextureButtons.isEmpty());
    // isHidden reports whether the widget itself was hidden, not whether it can be seen right now,
    // so it gives the right answer even when another page is on show.
    EXPECT_FALSE(cloth.m_aTextureButtons[0]->isHidden());
}

TEST_F(Catalogue, AnUnknownTypeKeepsTheCategoryOfTheOperatorBefore)
{
    // The name and the kernel share marker %1, and arg replaces both occurrences. Marker %2 takes
    // the whole type attribute, so it can also be left out.
    const QString k = QStringLiteral("visible=\"1\" version=\"0\" name=\"%1\" kernel=\"%1\" %2");
    UseBuiltIn(Doc(Operator(k.arg("First", "type=\"paint\"")) + Operator(k.arg("Colour", "type=\"color\"")) +
                   Operator(k.arg("Unknown", "type=\"Color\"")) + Operator(k.arg("Absent", "")) +
                   Operator(k.arg("Smooth", "type=\"smooth\""))));
    Build();
    ASSERT_EQ(m_dock->m_vOperators.size(), 5);
    // Traced in order: "paint" gives 1 and "color" gives 4. "Color" with a capital is not
    // recognised and keeps 4, the missing type keeps 4 too, and "smooth" sets 5.
    const int expected[5] = {1, 4, 4, 4, 5};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m_dock->m_vOperators[i].eType, expected[i]) << i;
        EXPECT_EQ(m_dock->m_aOperatorListItems[i]->background().color(),
                  HDRPostProcessingDockWidget::s_PPOperatorColors[expected[i]])
            << i;
    }
    // Categories are filed by the text as written.
    EXPECT_EQ(m_dock->m_TypeList, QStringList({QStringLiteral("paint"), QStringLiteral("color"),
                                               QStringLiteral("Color"), QString(), QStringLiteral("smooth")}));
    // One item, although three operators carry category 4: "Color" and the missing type are filed
    // under their own texts.
    EXPECT_EQ(m_dock->m_TypeItemMap.value(QStringLiteral("color")).size(), 1);
}

TEST_F(Catalogue, ASyntaxErrorInAnAddOnKeepsTheOperatorsBeforeItAndNamesThePlace)
{
    const QString op = QStringLiteral("visible=\"1\" version=\"0\" name=\"%1\" kernel=\"%1\" type=\"artwork\"");
    // The second operator opens a slider inside its own unfinished start tag, which is not
    // well-formed XML. The first operator is complete by then.
    const QString path = AddAddon(
        3, QStringLiteral("broken.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n") + Operator(op.arg("Erster")) +
            QStringLiteral("<operator visible=\"1\" version=\"0\" name=\"Zweiter\" kernel=\"Zweiter\" <slider/>\n"
                           "</operator>\n</operators>\n"));
    const std::string out = Build();
    EXPECT_TRUE(m_dock->IsKernelInWidgetList(QStringLiteral("Erster")));
    EXPECT_FALSE(m_dock->IsKernelInWidgetList(QStringLiteral("Zweiter")));
    const std::string prefix = "ERROR in " + path.toStdString() + ": ";
    const size_t at = out.find(prefix);
    ASSERT_NE(at, std::string::npos) << out;
    // Cuts out the one message line. If no newline followed, the length would exceed the rest of
    // the string and substr would stop at its end.
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_NE(line.find(" at line 4 column "), std::string::npos) << line;
    // An add-on that ends in an error does not also get the success line, even though one of its
    // operators was kept.
    EXPECT_EQ(out.find("Addon XML"), std::string::npos) << out;
}

TEST_F(Catalogue, TheLowerSlotWinsAndSlotsWithoutAFileToReadAreSkippedSilently)
{
    const QString op = QStringLiteral("visible=\"1\" version=\"0\" name=\"%1\" kernel=\"MP_Shared\" type=\"geometry\"");
    // The higher slot is entered first and the lower one second, so the result cannot come from
    // the order in which the test adds them.
    AddAddon(7, QStringLiteral("upper.xml"), Doc(Operator(op.arg("Oben"))));
    AddAddon(2, QStringLiteral("lower.xml"), Doc(Operator(op.arg("Unten"))));
    // Not accepted, no name, a file that is not there, a name that leaves the folder.
    AddAddon(0, QStringLiteral("invalid.xml"), Doc(Operator(op.arg("Ungültig").replace("MP_Shared", "K_a"))), false);
    // Slot 1 is valid but has an empty name, so the flag alone must not lead to an attempt to
    // read.
    m_host.names[1] = QString();
    m_host.valid[1] = true;
    m_host.names[4] = QStringLiteral("missing.xml");
    m_host.valid[4] = true;
    {
        // This file exists and holds an acceptable operator. If K_outside is absent from the
        // catalogue, that is because the name was refused and not because there was nothing to
        // read. The surrounding block closes the file before the dock is built.
        QFile outside(m_host.folder + QStringLiteral("Addons/x.xml"));
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write(Doc(Operator(op.arg("Draußen").replace("MP_Shared", "K_outside"))).toUtf8());
    }
    // Joined to the add-on folder, this name would lead one level up to the file just written.
    m_host.names[5] = QStringLiteral("../x.xml");
    m_host.valid[5] = true;
    m_host.names[6] = QStringLiteral("..");
    m_host.valid[6] = true;
    // Slots beyond the table are never asked.
    m_host.names[128] = QStringLiteral("lower.xml");
    m_host.valid[128] = true;

    const std::string out = Build();
    // The two built-in operators plus one for the shared kernel, which comes from slot 2 and not
    // from slot 7.
    ASSERT_EQ(m_dock->m_vOperators.size(), 3);
    EXPECT_EQ(m_dock->m_vOperators[2].sName, QStringLiteral("Unten"));
    EXPECT_FALSE(m_dock->IsKernelInWidgetList(QStringLiteral("K_a")));
    EXPECT_FALSE(m_dock->IsKernelInWidgetList(QStringLiteral("K_outside")));
    EXPECT_EQ(out.find("missing"), std::string::npos) << out;
    EXPECT_EQ(out.find("x.xml"), std::string::npos) << out;
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

TEST_F(Catalogue, KernelQuestionsIgnoreCaseAndAreAnsweredOnAnyThreadAndThroughTheHost)
{
    Build();
    EXPECT_TRUE(m_dock->IsKernelInWidgetList(QStringLiteral("MP_calcPixelTMfattal")));
    EXPECT_TRUE(m_dock->IsKernelInWidgetList(QStringLiteral("mp_calcpixeldenoisemedian")));
    EXPECT_FALSE(m_dock->IsKernelInWidgetList(QStringLiteral("MP_calcPixelTMmeanlog")));
    EXPECT_FALSE(m_dock->IsKernelInWidgetList(QString()));
    // Both start with the opposite of the expected answer, so a worker that did not run would fail
    // both checks.
    bool known = false, unknown = true;
    std::unique_ptr<QThread> worker(QThread::create(
        [&]
        {
            known = m_dock->IsKernelInWidgetList(QStringLiteral("MP_CALCPIXELTMFATTAL"));
            unknown = m_dock->IsKernelInWidgetList(QStringLiteral("MP_calcPixelSharpen"));
        }));
    worker->start();
    // This thread blocks here without handling events, so the question must be answered entirely
    // on the worker; passing it to this thread's event loop would hang. After wait returns, the
    // two results can be read without a lock.
    worker->wait();
    EXPECT_TRUE(known);
    EXPECT_FALSE(unknown);
    // The service object is not given the dock, yet its answers must agree with the dock's
    // catalogue.
    CEditorHostServices host;
    EXPECT_TRUE(host.IsKernelInCatalogue(QStringLiteral("MP_calcPixelDeNoiseMedian")));
    EXPECT_FALSE(host.IsKernelInCatalogue(QStringLiteral("MP_calcPixelSharpen")));
}

// ------------------------------------------------------------------------------------------------
// Pages and widget sets

TEST_F(Catalogue, TheBuiltInPagesHoldTheirWidgetsByKind)
{
    Build();
    const HDRPostProcessingDockWidget::SParameterSet& fattal = m_dock->m_aParameterSets[0];
    ASSERT_EQ(fattal.m_aSliders.size(), 5);
    const char* const names[5] = {"Radius", "Intensität", "Lichtkompression", "Makrodetail", "Mikrodetail"};
    for (int i = 0; i < 5; ++i)
    {
        // Sliders 1 and 2 are on show. The other three are created as well but stay hidden and
        // disabled, so the slider indices keep to the description.
        const bool shown = i == 1 || i == 2;
        EXPECT_EQ(fattal.m_aSliders[i]->isHidden(), !shown) << names[i];
        EXPECT_EQ(fattal.m_aSliders[i]->isEnabled(), shown) << names[i];
        // With no translator installed the tool tip shows its source text, including the word
        // "tooltip". The translation test at the end relies on that word to tell an untranslated
        // text.
        EXPECT_EQ(fattal.m_aSliders[i]->toolTip(),
                  QStringLiteral("<H3><p>tooltip TM %1</p></H3><p></p>").arg(QString::fromUtf8(names[i])));
    }
    EXPECT_NEAR(fattal.m_aSliders[1]->GetValueF(), 0.501f, 0.011f);
    EXPECT_NEAR(fattal.m_aSliders[2]->GetValueF(), 0.25f, 0.011f);
    ASSERT_EQ(fattal.m_aBlendModeComboBoxes.size(), 1);
    ASSERT_EQ(fattal.m_aOpacitySpinBoxes.size(), 1);
    // The blend box, the opacity box and the geometry widgets exist even when they are not shown,
    // so code that goes through the groups finds one entry in each.
    EXPECT_TRUE(fattal.m_aBlendModeComboBoxes[0]->isHidden());
    EXPECT_TRUE(fattal.m_aOpacitySpinBoxes[0]->isHidden());
    EXPECT_EQ(fattal.m_aOpacitySpinBoxes[0]->value(), 100.0);
    ASSERT_EQ(fattal.m_aGeometryPickers.size(), 1);
    EXPECT_TRUE(fattal.m_aGeometryPickers[0]->isHidden());
    EXPECT_EQ(fattal.m_aGeometryPickers[0]->Mode(), HDRPositionPicker::eGeometry);
    for (const auto* group : {&fattal.m_aGeometryEditButtons, &fattal.m_aGeometryCopyButtons,
                              &fattal.m_aGeometryPasteButtons, &fattal.m_aGeometryDeleteButtons})
    {
        ASSERT_EQ(group->size(), 1);
        EXPECT_TRUE((*group)[0]->isHidden());
    }
    ASSERT_EQ(fattal.m_aSplinePickers.size(), 1);
    HDRPositionPicker* curve = fattal.m_aSplinePickers[0];
    EXPECT_FALSE(curve->isHidden());
    EXPECT_EQ(curve->SplineMode(), HDRPositionPicker::eEffect);
    // Preset 0 of the effect curves ("flat") is value and default.
    float values[256], defaults[256];
    curve->GetValues(values);
    curve->GetDefaultValues(defaults);
    for (int k = 0; k < 6; ++k)
    {
        // The numbers are laid out in pairs, and for the flat preset the second number of each of
        // the six pairs is 1.
        EXPECT_FLOAT_EQ(values[2 * k + 1], 1.0f) << k;
        EXPECT_FLOAT_EQ(defaults[2 * k], values[2 * k]) << k;
    }
    // The row in the box is one above the preset number: preset 0 is selected at row 1.
    EXPECT_EQ(curve->m_pEffectComboBox->currentIndex(), 1);
    EXPECT_TRUE(fattal.m_aTextureButtons.isEmpty());
    EXPECT_TRUE(fattal.m_aPositionPickers.isEmpty());
    EXPECT_TRUE(fattal.m_aColorPickers.isEmpty());
    EXPECT_TRUE(fattal.m_aLinePickers.isEmpty());
    // The page is handled as a plain QWidget elsewhere. The cast is unchecked, so it depends on
    // pages being built as group boxes.
    EXPECT_EQ(static_cast<QGroupBox*>(Page(0))->title(), QStringLiteral("Tonemapping Fattal"));

    const HDRPostProcessingDockWidget::SParameterSet& median = m_dock->m_aParameterSets[1];
    EXPECT_EQ(median.m_aSliders.size(), 1);
    EXPECT_FALSE(median.m_aSliders[0]->isHidden());
    EXPECT_EQ(median.m_aSplinePickers.size(), 1);
    EXPECT_EQ(median.m_aBlendModeComboBoxes.size(), 1);
    EXPECT_EQ(median.m_aGeometryDeleteButtons.size(), 1);

    QListWidgetItem* item = m_dock->m_aOperatorListItems[0];
    // The id is the hash of the kernel name, narrowed to unsigned, and the operator record and its
    // list item must carry the same number.
    EXPECT_EQ(item->data(Qt::UserRole).toUInt(), static_cast<unsigned>(qHash(QStringLiteral("MP_calcPixelTMfattal"))));
    EXPECT_EQ(m_dock->m_vOperators[0].uiId, item->data(Qt::UserRole).toUInt());
    // The fourth number is the alpha value, so the background is a faint tint.
    EXPECT_EQ(item->background().color(), QColor(255, 127, 57, 28));
    EXPECT_EQ(item->text(), QStringLiteral("Tonemapping Fattal"));
    EXPECT_EQ(item->type(), 0);
    // The hidden catalogue list holds it.
    EXPECT_EQ(item->listWidget(), static_cast<QListWidget*>(m_dock->m_pTonemappingListWidget));
}

TEST_F(Catalogue, ABlendBoxOffersThirtyTwoModesInSixSeparatedGroups)
{
    Build();
    GUI::CComboBox* box = m_dock->m_aParameterSets[0].m_aBlendModeComboBoxes[0];
    // 32 modes plus 6 separators make 38 rows.
    ASSERT_EQ(box->count(), 38);
    EXPECT_EQ(box->maxVisibleItems(), 38);
    // A multiset keeps repeated ids, so a mode offered twice shows up in the count of that id; a
    // plain set would hide it.
    std::multiset<int> ids;
    int separators = 0;
    for (int i = 0; i < box->count(); ++i)
    {
        const QVariant data = box->itemData(i);
        // A separator row is recognised by its empty text, and it must not carry an id that could
        // be taken for a mode.
        if (box->itemText(i).isEmpty())
        {
            ++separators;
            EXPECT_FALSE(data.isValid()) << i;
        }
        else
            ids.insert(data.toInt());
    }
    EXPECT_EQ(separators, 6);
    ASSERT_EQ(ids.size(), 32u);
    for (int id = 0; id < 32; ++id)
        EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(box->itemText(0), QStringLiteral("Blendmode Normal"));
    // Row and mode id are different things: row 8 holds id 26. Code that needs the mode must read
    // the item data and not the current index.
    EXPECT_EQ(box->itemData(8).toInt(), 26);
    EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(Catalogue, AnOperatorWithoutValueElementsSaysSoOnItsPage)
{
    const QString op = QStringLiteral("visible=\"1\" version=\"0\" name=\"%1\" kernel=\"%1\" type=\"exposure\"");
    // A combo or a geometry element alone does not count as a value, so the first two pages show
    // the notice. The slider of the third does.
    UseBuiltIn(Doc(Operator(op.arg("NurCombo"), QStringLiteral("<combo visible=\"0\" tooltip=\"t\"/>")) +
                   Operator(op.arg("ComboGeometrie"),
                            QStringLiteral("<combo tooltip=\"t\"/><geometry visible=\"1\" tooltip=\"g\"/>")) +
                   Operator(op.arg("MitSchieber"), QStringLiteral("<slider visible=\"1\" name=\"s\" min=\"0\" "
                                                                  "max=\"10\" default=\"0.5\"/>"))));
    Build();
    const QString none = QStringLiteral("keine Parameter verfügbar");
    const auto hasNone = [&](int page)
    {
        // findChildren also descends into nested widgets, so the parent is compared to accept just
        // a label placed directly on the page.
        for (QLabel* label : Page(page)->findChildren<QLabel*>())
            if (label->text() == none && label->parent() == Page(page))
                return true;
        return false;
    };
    EXPECT_TRUE(hasNone(0));
    EXPECT_TRUE(hasNone(1));
    EXPECT_FALSE(hasNone(2));
    // A combo element marked as not visible still creates its blend box and its opacity box.
    EXPECT_EQ(m_dock->m_aParameterSets[0].m_aBlendModeComboBoxes.size(), 1);
    EXPECT_EQ(m_dock->m_aParameterSets[0].m_aOpacitySpinBoxes.size(), 1);
    EXPECT_EQ(m_dock->m_aParameterSets[0].m_aSliders.size(), 0);
}

TEST_F(Catalogue, PickersGoToTheirGroupsInDocumentOrderAndPositionsComeBeforeColours)
{
    // The document order is colour, position, colour, line. On the page the line comes first, then
    // the position, then the two colours in the order they were written.
    UseBuiltIn(Doc(Operator(
        QStringLiteral("visible=\"1\" version=\"0\" name=\"Licht\" kernel=\"K_light\" type=\"artwork\""),
        QStringLiteral("<color visible=\"1\" version=\"0\" name=\"Farbe A\" r=\"1\" g=\"0\" b=\"0\"/>"
                       "<position visible=\"1\" name=\"Ort\" type=\"1\" x=\"0.25\" y=\"0.75\"/>"
                       "<color visible=\"1\" name=\"Farbe B\" r=\"1\" g=\"1\" b=\"1\"/>"
                       "<line visible=\"1\" version=\"5\" name=\"Linie\" x1=\"0.1\" y1=\"0.1\" x2=\"0.9\" y2=\"0.9\"/>"))));
    Build();
    const HDRPostProcessingDockWidget::SParameterSet& set = m_dock->m_aParameterSets[0];
    ASSERT_EQ(set.m_aColorPickers.size(), 2);
    ASSERT_EQ(set.m_aPositionPickers.size(), 1);
    ASSERT_EQ(set.m_aLinePickers.size(), 1);
    EXPECT_EQ(set.m_aColorPickers[0]->m_pCaptionLabel->text(), QStringLiteral("Farbe A"));
    EXPECT_EQ(set.m_aColorPickers[1]->m_pCaptionLabel->text(), QStringLiteral("Farbe B"));
    auto* layout = static_cast<QVBoxLayout*>(Page(0)->layout());
    const int position = layout->indexOf(set.m_aPositionPickers[0]);
    EXPECT_LT(layout->indexOf(set.m_aLinePickers[0]), position);
    EXPECT_LT(position, layout->indexOf(set.m_aColorPickers[0]));
    EXPECT_LT(layout->indexOf(set.m_aColorPickers[0]), layout->indexOf(set.m_aColorPickers[1]));
    // Defaults become the values; the line of a later version is hidden and disabled.
    float v[256];
    set.m_aPositionPickers[0]->GetValues(v);
    EXPECT_FLOAT_EQ(v[0], 0.25f);
    EXPECT_FLOAT_EQ(v[1], 0.75f);
    set.m_aColorPickers[1]->GetValues(v);
    // White, given as 1, 1, 1, comes back as 0.5, 0.5, 1, so the picker's values are not the red,
    // green and blue of the description.
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 1.0f);
    // An operator of too high a version is left out of the catalogue, whereas this element still
    // gets its picker, which keeps its place in the group.
    EXPECT_TRUE(set.m_aLinePickers[0]->isHidden());
    EXPECT_FALSE(set.m_aLinePickers[0]->isEnabled());
    EXPECT_FALSE(set.m_aColorPickers[0]->isHidden());
}

TEST_F(Catalogue, TextureSlidersMarkTheEngineSlotsOfTheirRangeOnly)
{
    // The marks are held by the engine and not by the dock, so they outlast a test. They are
    // cleared before building and again at the end.
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
    const QString op = QStringLiteral("visible=\"1\" version=\"0\" name=\"%1\" kernel=\"%1\" type=\"artwork\"");
    // The markers are filled by two chained calls, the lower number first, so the first call sets
    // min and the second max.
    const QString slider =
        QStringLiteral("<slider visible=\"1\" hastexture=\"1\" name=\"Textur\" min=\"%1\" max=\"%2\"/>");
    UseBuiltIn(Doc(Operator(op.arg("Drei"), slider.arg(1).arg(3)) +
                   Operator(op.arg("Verkehrt"), slider.arg(600).arg(500)) +
                   Operator(op.arg("Versteckt"), QStringLiteral("<slider visible=\"0\" hastexture=\"1\" min=\"9\" max=\"9\"/>"))));
    Build();
    // Slots 1 to 3 come from the first slider. Slot 9 comes from the hidden one, so marking does
    // not depend on whether the slider is shown.
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(MP_UI_GetTextureNeeded(slot), (slot >= 1 && slot <= 3) || slot == 9 ? 1 : 0) << slot;
    // With min 600 above max 500 the range is empty and marks nothing.
    for (int slot = 500; slot <= 600; ++slot)
        EXPECT_EQ(MP_UI_GetTextureNeeded(slot), 0) << slot;
    const HDRPostProcessingDockWidget::SParameterSet& set = m_dock->m_aParameterSets[0];
    ASSERT_EQ(set.m_aTextureButtons.size(), 1);
    // A texture slider puts its button on show and hides the slider itself; if the element is not
    // visible, the button is hidden too.
    EXPECT_FALSE(set.m_aTextureButtons[0]->isHidden());
    EXPECT_TRUE(set.m_aSliders[0]->isHidden());
    EXPECT_TRUE(m_dock->m_aParameterSets[2].m_aTextureButtons[0]->isHidden());
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
}

TEST_F(Catalogue, TheWidestTextureRangeMarksEveryEngineSlotAndNoMore)
{
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
    // The limits are the smallest and largest 32-bit integers, so the range has to be cut to the
    // slots that exist before it is walked: stepping a 32-bit counter past the upper limit would
    // overflow. The operator also has neither version nor type and is still accepted.
    UseBuiltIn(Doc(Operator(QStringLiteral("visible=\"1\" name=\"W\" kernel=\"K_wide\""),
                            QStringLiteral("<slider visible=\"1\" hastexture=\"1\" min=\"-2147483648\" "
                                           "max=\"2147483647\"/>"))));
    Build();
    int marked = 0;
    // Each mark reads as 0 or 1, so the sum is the number of marked slots.
    for (int slot = 0; slot < 1024; ++slot)
        marked += MP_UI_GetTextureNeeded(slot);
    EXPECT_EQ(marked, 1024);
    for (int slot = 0; slot < 1024; ++slot)
        MP_UI_SetTextureNeeded(slot, 0);
}

TEST_F(Catalogue, GrowsBeyondItsInlineRoomForOperatorsAndSliders)
{
    QString ops;
    // The last operator gets no body, so its text ends in a form that the replacement below can
    // find.
    for (int i = 0; i < 300; ++i)
        ops += Operator(QStringLiteral("visible=\"1\" name=\"Op %1\" kernel=\"K_%1\" type=\"smooth\"").arg(i),
                        i == 299 ? QString() : QStringLiteral("<combo tooltip=\"t\"/>"));
    QString sliders;
    for (int i = 0; i < 300; ++i)
        sliders += QStringLiteral("<slider visible=\"1\" name=\"S%1\" min=\"0\" max=\"100\" default=\"0.5\"/>").arg(i);
    // The search text must match what Operator produces character for character. If that format
    // changes, replace finds nothing and the slider count further down fails.
    ops.replace(QStringLiteral("kernel=\"K_299\" type=\"smooth\"></operator>"),
                QStringLiteral("kernel=\"K_299\" type=\"smooth\">") + sliders + QStringLiteral("</operator>"));
    UseBuiltIn(Doc(ops));
    Build();
    ASSERT_EQ(m_dock->m_vOperators.size(), 300);
    EXPECT_EQ(m_dock->m_aParameterSets.size(), 300);
    EXPECT_EQ(m_dock->m_aOperatorListItems.size(), 300);
    EXPECT_EQ(m_dock->m_pParameterStackedWidget->count(), 300);
    EXPECT_EQ(m_dock->m_TypeItemMap.value(QStringLiteral("smooth")).size(), 300);
    EXPECT_EQ(m_dock->m_aOperatorListItems[257]->text(), QStringLiteral("Op 257"));
    const HDRPostProcessingDockWidget::SParameterSet& last = m_dock->m_aParameterSets[299];
    ASSERT_EQ(last.m_aSliders.size(), 300);
    EXPECT_EQ(last.m_aSliders[299]->parentWidget(), Page(299));
    // Copying a set copies the pointers and not the widgets, so both sets refer to the same
    // sliders, which remain children of their page.
    const HDRPostProcessingDockWidget::SParameterSet copy = last;
    EXPECT_EQ(copy.m_aSliders[280], last.m_aSliders[280]);
    EXPECT_EQ(m_dock->m_aParameterSets[0].m_aBlendModeComboBoxes[0]->parentWidget(), Page(0));
}
TEST_F(Catalogue, TheGermanTranslationNamesBlendModesPresetsAndToolTips)
{
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("hdrhalvero_de_DE"), QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
    // The translator has to be in place before Build, because the texts are looked up while the
    // widgets are made. It is removed straight afterwards so that later tests see the source texts
    // again.
    QCoreApplication::installTranslator(&german);
    Build();
    QCoreApplication::removeTranslator(&german);
    const HDRPostProcessingDockWidget::SParameterSet& fattal = m_dock->m_aParameterSets[0];
    GUI::CComboBox* blend = fattal.m_aBlendModeComboBoxes[0];
    EXPECT_EQ(blend->itemText(0), QStringLiteral("Normal"));
    // Row 37 is the last of the 38 rows.
    EXPECT_EQ(blend->itemText(37), QStringLiteral("Division"));
    // The separators have empty texts and pass this check as well.
    for (int i = 0; i < blend->count(); ++i)
        EXPECT_FALSE(blend->itemText(i).startsWith(QStringLiteral("Blendmode"))) << i;
    GUI::CComboBox* curve = fattal.m_aSplinePickers[0]->m_pEffectComboBox;
    // Preset names without a translation would show their source text, which starts with "eSpl".
    for (int i = 0; i < curve->count(); ++i)
        EXPECT_FALSE(curve->itemText(i).startsWith(QStringLiteral("eSpl"))) << i;
    for (QPushButton* button : {fattal.m_aGeometryEditButtons[0], fattal.m_aGeometryCopyButtons[0],
                                fattal.m_aGeometryPasteButtons[0], fattal.m_aGeometryDeleteButtons[0]})
        EXPECT_FALSE(button->toolTip().contains(QStringLiteral("Select"))) << button->toolTip().toStdString();
    EXPECT_FALSE(fattal.m_aSliders[1]->toolTip().contains(QStringLiteral("tooltip")));
}
} // namespace catalogue_test
