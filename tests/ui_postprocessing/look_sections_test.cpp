// The look panels in expert mode: each in a folded section of its own that keeps its open state in
// "collapsibles.ini", hidden in finishing mode, the web animation area hidden in both modes; and what
// each panel does to the rendered picture.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "kit/CKitClock.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUISpinBox.h"
#include "kit/HDRCollapsible.h"
#include "kit/HDRSlider.h"
#include "looks_fixture.h"
#include "modes_support.h"
#include "postprocessing/CPostProcessingRender.h"
#include "settings/CDocumentSettings.h"

using namespace modes_support;

namespace look_sections_test
{
// Each look panel sits in a section of the same index, so Section(i) and LookPanel(i) belong
// together. The tests open sections by clicking their headers and use the panels as a user would.
class LookSections : public looks_fixture::LookTest
{
protected:
    void SetUp() override
    {
        // The shipped film types (the repository's resources folder stands for the installation).
        HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(
            QDir::cleanPath(QStringLiteral(HALVERO_EFFECTS_XML) + QStringLiteral("/../../../../bin")));
        // The base SetUp builds the dock, so the film type folder has to be set before it.
        looks_fixture::LookTest::SetUp();
        // The sections' open state is then kept in the test's own home folder, where the first
        // test reads "collapsibles.ini".
        m_dock->SetInitialUserPath(m_home.path() + QLatin1Char('/'));
    }
    void TearDown() override
    {
        // The dock is taken down first, while its film folder and settings still hold. The folder,
        // the film type and the modes outlive it and are reset for the next test.
        looks_fixture::LookTest::TearDown();
        HDRPostProcessingDockWidget::SetFilmTypeProgramFolder(QString());
        DocumentSettings()->SetFilmType(SFilmTypeSettings());
        SetModes(
            [](SPostProcessingModes& m)
            {
                m.iToneMappingMultiple = 0;
                m.fEdgeProtect = 0.0f;
            });
    }

    HDRCollapsible* Section(int i) const { return m_dock->m_apLookCollapsibles[i]; }
    void ClickExpert() { QTest::mouseClick(m_dock->m_pExpertModeButton, Qt::LeftButton); }
    void ClickHeader(int i) { QTest::mouseClick(Section(i)->m_pHeader, Qt::LeftButton); }
};

TEST_F(LookSections, ExpertModeShowsThePanelsInFoldedSectionsThatRememberTheirState)
{
    // In the order of the section array: 0 grey, 1 film, 2 light, 3 structure, 4 optimisation, 5
    // scratches. The tests below use these numbers.
    const char* const titles[HDRPostProcessingDockWidget::kLookSections] = {
        "Grauwandlung", "Filmtyp", "Lichtwirkung", "Struktur-Assistent", "Optimierungs-Assistent",
        "Kratzer/Sensorverunreinigungen"};
    for (int i = 0; i < HDRPostProcessingDockWidget::kLookSections; ++i)
    {
        EXPECT_FALSE(Section(i)->isVisible()) << titles[i];
        EXPECT_EQ(Section(i)->m_pTitleLabel->text(), QString::fromUtf8(titles[i]));
        // As a child of its section, a panel can be visible only while the section is.
        EXPECT_EQ(m_dock->LookPanel(i)->parentWidget(), Section(i));
    }
    ClickExpert();
    for (int i = 0; i < HDRPostProcessingDockWidget::kLookSections; ++i)
    {
        // The section itself shows, header included, but it is folded, so its panel does not.
        EXPECT_TRUE(Section(i)->isVisible()) << titles[i];
        EXPECT_FALSE(Section(i)->IsOpened()) << titles[i];
        EXPECT_FALSE(m_dock->LookPanel(i)->isVisible()) << titles[i];
    }
    // The editor writes no web animations: their area has no section and stays hidden.
    EXPECT_TRUE(m_dock->m_pWebAnimGroupBox->isHidden());
    EXPECT_EQ(m_dock->m_pWebAnimGroupBox->parentWidget(), m_dock->m_pContentWidget);
    // Opened by a click on the header; the state goes into "collapsibles.ini" and comes back from it.
    ClickHeader(0);
    ClickHeader(3);
    EXPECT_TRUE(m_dock->m_pGreyScaleGroupBox->isVisible());
    EXPECT_TRUE(m_dock->m_pStructureGroupBox->isVisible());
    EXPECT_TRUE(m_dock->m_apStructureTypeButtons[1]->isVisible());
    m_dock->CollapsiblesToSettings();
    {
        // Read through a QSettings of its own within this block, so the values come from the ini
        // file and the object is gone before the dock loads it.
        QSettings ini(m_home.path() + QStringLiteral("/collapsibles.ini"), QSettings::IniFormat);
        EXPECT_TRUE(ini.value(QStringLiteral("PostProcessingDock/GreyScaleOpened")).toBool());
        EXPECT_TRUE(ini.value(QStringLiteral("PostProcessingDock/StructureAssistantOpened")).toBool());
        // The default is true, so a false here proves that the closed state was written and not
        // just missing.
        EXPECT_FALSE(ini.value(QStringLiteral("PostProcessingDock/FilmTypeOpened"), true).toBool());
    }
    // Moves away from the saved state: section 0 closes, section 1 opens. Loading must undo both
    // and leave section 3 open.
    ClickHeader(0);
    ClickHeader(1);
    EXPECT_FALSE(m_dock->m_pGreyScaleGroupBox->isVisible());
    EXPECT_TRUE(m_dock->m_pFilmTypeGroupBox->isVisible());
    // The film's intensity and grain show with its list.
    EXPECT_TRUE(m_dock->m_pFilmTypeIntensitySlider->isVisible());
    EXPECT_TRUE(m_dock->m_pFilmTypeGrainSlider->isVisible());
    m_dock->CollapsiblesFromSettings();
    EXPECT_TRUE(Section(0)->IsOpened());
    EXPECT_FALSE(Section(1)->IsOpened());
    EXPECT_TRUE(Section(3)->IsOpened());
    EXPECT_TRUE(m_dock->m_pGreyScaleGroupBox->isVisible());
    EXPECT_FALSE(m_dock->m_pFilmTypeGroupBox->isVisible());

    // Finishing mode hides them again, opened or not; back in expert mode they are as left.
    QTest::mouseClick(m_dock->m_pFinishModeButton, Qt::LeftButton);
    for (int i = 0; i < HDRPostProcessingDockWidget::kLookSections; ++i)
        EXPECT_FALSE(Section(i)->isVisible()) << titles[i];
    // isHidden tells that the panel itself was hidden; isVisible would also be false just because
    // its section is.
    EXPECT_TRUE(m_dock->m_pGreyScaleGroupBox->isHidden());
    EXPECT_TRUE(m_dock->m_pWebAnimGroupBox->isHidden());
    ClickExpert();
    EXPECT_TRUE(m_dock->m_pGreyScaleGroupBox->isVisible());
    EXPECT_FALSE(m_dock->m_pFilmTypeGroupBox->isVisible());
    EXPECT_TRUE(m_dock->m_pWebAnimGroupBox->isHidden());
}

// Each look panel, used by clicks, changes the picture of the bound stack as the document renders it,
// and its neutral setting gives the former picture back.
TEST_F(LookSections, EachPanelChangesThePicture)
{
    // The stack: the catalogue's tone mapper with its default sliders.
    int index = -1;
    // The operator is found by its kernel name, so its place in the catalogue does not matter; the
    // loop ends at the first hit.
    for (int i = 0; i < m_dock->m_vOperators.size() && index < 0; ++i)
        if (m_dock->m_vOperators.at(i).sKernel == QLatin1String("MP_calcPixelTMfattal"))
            index = i;
    ASSERT_GE(index, 0);
    m_stack.m_vOperators.append(m_dock->m_vOperators.at(index));
    // A reference into the stack's list. It stays valid because no further operator is appended in
    // this test.
    SOperator& op = m_stack.m_vOperators.last();
    op.bActive = true;
    const auto add = [&op](int kind, std::initializer_list<float> values)
    {
        SParameter p;
        p.eType = kind;
        // Copies into the parameter's fixed array, without a check of the length: a list must not
        // be longer than pfValues.
        std::copy(values.begin(), values.end(), p.pfValues);
        op.vParameters.append(p);
    };
    // Parameters are appended by position: five with one value each, then the twelve values, then
    // the blend parameter.
    for (float v : {0.0f, 0.501f, 0.25f, 0.0f, 0.0f})
        add(0, {v});
    add(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f});
    add(5, {0.0f, 100.0f}); // normal blend at full opacity
    m_dock->SetCurrentPostProcessing(&m_stack);
    ClickExpert();

    // A small colourful picture: hue across, brightness down, with a little noise as a photograph has.
    constexpr int W = 48, H = 32;
    // Three channels next to each other per pixel, row by row: 48 * 32 * 3 = 4608 values.
    std::vector<unsigned short> source(W * H * 3);
    // A fixed start value, so the picture is the same in every run.
    unsigned int seed = 12345u;
    const auto noise = [&seed]
    {
        // The product is meant to overflow: unsigned arithmetic wraps round at 2^32, which keeps
        // the sequence going.
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, so the quotient is below 1 and the factor runs from 0.97 to
        // about 1.03.
        return 0.97f + 0.06f * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            // h runs from 0 to 5.875 over the width, v from 0.15 in the top row to 1 in the bottom
            // row.
            const float h = 6.0f * x / W, v = 0.15f + 0.85f * y / (H - 1);
            // Turns the hue into three channels, still unclamped. At h = 0 they are 2, 0 and -2,
            // which the limits below make 1, 0.1 and 0.1, a red; at h = 2 green is at its highest,
            // at h = 4 blue.
            const float r = std::fabs(h - 3.0f) - 1.0f, g = 2.0f - std::fabs(h - 2.0f), b = 2.0f - std::fabs(h - 4.0f);
            const float c[3] = {r, g, b};
            // The floor of 0.1 keeps a channel from going black. The outer limit is needed because
            // noise can lift a full channel to about 1.03 * 65535, more than an unsigned short
            // holds.
            for (int k = 0; k < 3; ++k)
                source[(y * W + x) * 3 + k] = static_cast<unsigned short>(
                    std::min(65535.0f, 65535.0f * v * std::min(1.0f, std::max(0.1f, c[k])) * noise()));
        }
    // Filled by each call of render below, so it describes the last picture rendered.
    SOptimizerEstimate measured;
    const auto render = [&]
    {
        // A copy is rendered, so the stack bound to the dock stays as the panels left it.
        CPostProcessing copy(m_stack);
        CPostProcessingRender::SRequest request;
        request.pSource = source.data();
        request.sourceSize = QSize(W, H);
        request.targetSize = QSize(W, H);
        request.bPreview = true;
        // Read at each call: light mode and detail protection are kept in the modes, not in the
        // stack, and would otherwise not reach the picture.
        request.modes = DocumentSettings()->PostProcessingModes();
        const CPostProcessingRender::SResult result = CPostProcessingRender::Render(copy, request);
        EXPECT_TRUE(result.bOk);
        // As the main window does with the picture on screen.
        measured = result.optimizer;
        // Brings the assistant's sliders to the optimum of this picture, so their values are valid
        // only after a render.
        m_dock->ShowOptimizerEstimate(result.optimizer);
        return result.image;
    };
    const auto isGrey = [](const QImage& image)
    {
        // Grey means equal red, green and blue in all pixels; the first coloured one ends the
        // search.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QRgb p = image.pixel(x, y);
                if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                    return false;
            }
        return true;
    };
    const auto typeInto = [](HDRSlider* slider, int value)
    {
        slider->ValueBox()->setFocus();
        slider->ValueBox()->selectAll();
        QTest::keyClicks(slider->ValueBox(), QString::number(value));
        QTest::keyClick(slider->ValueBox(), Qt::Key_Return);
    };
    HDRPostProcessingDockWidget* d = m_dock.get();
    // Each case has a change, the way back to neutral and an optional check of the changed
    // picture; a case without a check passes nullptr, which the loop tests before calling.
    const struct
    {
        int section;
        const char* what;
        std::function<void()> use;
        std::function<void()> neutral;
        std::function<void(const QImage&)> check;
    } cases[] = {
        {0, "red filter", [&] { QTest::mouseClick(d->m_apColorFilterButtons[1], Qt::LeftButton); },
         [&] { QTest::mouseClick(d->m_pGreyScaleResetButton, Qt::LeftButton); },
         [&](const QImage& image) { EXPECT_TRUE(isGrey(image)) << "a black-and-white picture"; }},
        {1, "film type",
         [&]
         {
             // The first film type of the list.
             int film = 0;
             // Entries with data below 1 are no film types and are passed over; an item without
             // data counts as 0.
             while (film < d->m_pFilmTypeComboBox->count() && d->m_pFilmTypeComboBox->itemData(film).toInt() < 1)
                 ++film;
             // Leaves only this lambda when it fails. No film is chosen then, so the render count
             // after it fails as well.
             ASSERT_LT(film, d->m_pFilmTypeComboBox->count());
             d->m_pFilmTypeComboBox->setCurrentIndex(film);
         },
         [&] { QTest::mouseClick(d->m_pFilmTypeResetButton, Qt::LeftButton); }, nullptr},
        {2, "night light", [&] { QTest::mouseClick(d->m_apLightEffectButtons[2], Qt::LeftButton); },
         [&] { QTest::mouseClick(d->m_apLightEffectButtons[0], Qt::LeftButton); }, nullptr},
        {2, "detail protection", [&] { typeInto(d->m_pEdgeProtectSlider, 100); },
         [&] { typeInto(d->m_pEdgeProtectSlider, 0); }, nullptr},
        {3, "landscape classes at zero",
         [&]
         {
             // The structure type is chosen first, then its classes are set to zero; the way back
             // undoes the two in reverse order.
             QTest::mouseClick(d->m_apStructureTypeButtons[1], Qt::LeftButton);
             QTest::mouseClick(d->m_pStructureToZeroButton, Qt::LeftButton);
         },
         [&]
         {
             QTest::mouseClick(d->m_pStructureToFullButton, Qt::LeftButton);
             QTest::mouseClick(d->m_apStructureTypeButtons[0], Qt::LeftButton);
         },
         nullptr},
        {3, "landscape detection shown",
         [&]
         {
             QTest::mouseClick(d->m_apStructureTypeButtons[1], Qt::LeftButton);
             QTest::mouseClick(d->m_pStructureShowButton, Qt::LeftButton);
         },
         [&]
         {
             // The same button switches the display on and off, so a second click ends it.
             QTest::mouseClick(d->m_pStructureShowButton, Qt::LeftButton);
             QTest::mouseClick(d->m_apStructureTypeButtons[0], Qt::LeftButton);
         },
         nullptr},
    };
    for (const auto& c : cases)
    {
        // Sections stay open from case to case. The light and structure sections are used twice,
        // and a second click on the header would fold them again.
        if (!Section(c.section)->IsOpened())
            ClickHeader(c.section);
        ASSERT_TRUE(m_dock->LookPanel(c.section)->isVisible()) << c.what;
        // Taken anew for each case, so a case is compared with the picture right before it.
        const QImage before = render();
        ResetCounts();
        c.use();
        // At least one, since the structure cases click two buttons and may ask more than once.
        EXPECT_GE(m_renders, 1) << c.what << ": the change asks for a render";
        const QImage changed = render();
        EXPECT_NE(changed, before) << c.what;
        if (c.check)
            c.check(changed);
        c.neutral();
        // Compared pixel for pixel, so the neutral setting must restore everything that reaches
        // the render.
        EXPECT_EQ(render(), before) << c.what << ": back to neutral";
    }

    // The optimisation assistant: an aspect switched on changes the picture and its slider shows the
    // optimum measured in it; a trend on the slider changes the picture further; switched off, the
    // former picture comes back bit for bit.
    if (!Section(4)->IsOpened())
        ClickHeader(4);
    const char* const aspects[HDRPostProcessingDockWidget::kOptimizeAspects] = {
        "noise reduction", "tonal value", "clarity", "colour dynamics", "sharpness"};
    const QImage plain = render();
    EXPECT_FALSE(measured.bValid) << "nothing optimised: the assistant does not run";
    // Arrow keys with a clock that moves on between them.
    double now = 0.0;
    // Each reading of the clock is 1000 later than the one before, so no two key presses seem to
    // fall into the same moment.
    GUI::CKitClock::SetSource([&now] { return now += 1000.0; });
    struct SClockBack
    {
        // Declared after now and therefore destroyed before it, so the clock never keeps a
        // reference to a dead variable. It also runs when an ASSERT ends the test early.
        ~SClockBack() { GUI::CKitClock::SetSource({}); }
    } clockBack;
    for (int a = 0; a < HDRPostProcessingDockWidget::kOptimizeAspects; ++a)
    {
        SCOPED_TRACE(aspects[a]);
        // Held by reference, because the trend is read after the key presses have changed it.
        auto& aspect = d->m_aOptimizeAspects[a];
        EXPECT_FALSE(aspect.pSlider->isVisible());
        ResetCounts();
        QTest::mouseClick(aspect.pButton, Qt::LeftButton);
        EXPECT_EQ(m_renders, 1);
        ASSERT_TRUE(aspect.pSlider->isVisible());
        // Has to come before the optimum is read: the render fills measured and moves the slider
        // to it.
        const QImage optimised = render();
        EXPECT_NE(optimised, plain);
        ASSERT_TRUE(measured.bValid);
        const float optimum = measured.afOptimal[a];
        EXPECT_GE(optimum, 0.0f);
        EXPECT_LE(optimum, 1.0f);
        // The tolerance leaves room for rounding to the slider's positions.
        EXPECT_NEAR(aspect.pSlider->GetCenterValueF(), optimum, 0.011f);
        EXPECT_NEAR(aspect.pSlider->GetValueF(), optimum, 0.011f);

        // A trend: ten arrow steps away from the nearer end (the slider takes one key a moment).
        aspect.pSlider->Bar()->setFocus();
        // Goes towards the side with more room: an optimum of 0.8 moves left, one of 0.3 right.
        // Ten steps thus do not run into the end of the slider at once.
        for (int step = 0; step < 10; ++step)
            QTest::keyClick(aspect.pSlider->Bar(), optimum > 0.5f ? Qt::Key_Left : Qt::Key_Right);
        // Steps to the left make the trend negative, hence the absolute value.
        EXPECT_GT(std::fabs(aspect.fTrend), 0.05f);
        // One render from the click on the aspect and at least one from the keys.
        EXPECT_GE(m_renders, 2);
        const QImage trended = render();
        EXPECT_NE(trended, optimised);
        EXPECT_NE(trended, plain);
        EXPECT_NEAR(aspect.pSlider->GetCenterValueF(), measured.afOptimal[a], 0.011f) << "the optimum is marked";
        // The slider stands at the optimum plus the trend: an optimum of 0.6 with a trend of -0.1
        // shows 0.5.
        EXPECT_NEAR(aspect.pSlider->GetValueF(), measured.afOptimal[a] + aspect.fTrend, 0.011f);

        QTest::mouseClick(aspect.pButton, Qt::LeftButton);
        EXPECT_FALSE(aspect.pSlider->isVisible());
        // The trend was not taken back, yet a switched-off aspect must leave no trace of it in the
        // picture.
        EXPECT_EQ(render(), plain) << "switched off";
    }
    // Two aspects at half opacity: between the picture and the full optimisation.
    QTest::mouseClick(d->m_aOptimizeAspects[HDRPostProcessingDockWidget::eOptimizeGamma].pButton, Qt::LeftButton);
    QTest::mouseClick(d->m_aOptimizeAspects[HDRPostProcessingDockWidget::eOptimizeColor].pButton, Qt::LeftButton);
    // Rendered before the opacity is lowered, as the upper end of the comparison.
    const QImage full = render();
    window_grab_support::GrabInto(QStringLiteral("ui_postprocessing-grabs"), Section(4),
                                  QStringLiteral("expert_optimizer_two_aspects"));
    d->m_pOptimizeOpacitySlider->SetValueF(0.5f);
    // Called directly after setting the value, so the change does not depend on a signal from the
    // slider.
    d->optimizeOpacitySliderChanged();
    const QImage half = render();
    EXPECT_NE(half, full);
    EXPECT_NE(half, plain);
    // Full opacity is restored before the aspects are switched off, so both are back where they
    // started.
    d->m_pOptimizeOpacitySlider->SetValueF(1.0f);
    d->optimizeOpacitySliderChanged();
    for (int a : {HDRPostProcessingDockWidget::eOptimizeGamma, HDRPostProcessingDockWidget::eOptimizeColor})
        QTest::mouseClick(d->m_aOptimizeAspects[a].pButton, Qt::LeftButton);
    EXPECT_EQ(render(), plain);
}
// The dock in expert mode in the three languages, with two sections open, for a look at the layout.
TEST_F(LookSections, ExpertDockInThreeLanguages)
{
    // The expected texts per language. They are UTF-8 and are therefore compared through fromUtf8.
    const struct
    {
        const char* language;
        const char* expert;
        const char* finish;
        const char* grey;
        // The film's two sliders: name, left and right end each.
        const char* intensity[3];
        const char* grain[3];
    } languages[] = {{"de_DE", "Experte", "Finalisieren", "Grauwandlung", {"Intensität", "schwach", "stark"},
                      {"Körnung", "gering", "hoch"}},
                     {"en_GB", "Expert", "Finish", "Black and white", {"Intensity", "weak", "strong"},
                      {"Grain", "low", "high"}},
                     {"fr_FR", "Expert", "Finaliser", "Conversion en niveaux de gris",
                      {"Intensité", "faible", "fort"}, {"Grain", "faible", "élevé"}}};
    for (const auto& l : languages)
    {
        SCOPED_TRACE(l.language);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral("hdrhalvero_") + QLatin1String(l.language),
                                    QStringLiteral(HALVERO_FACTORY_TRANSLATIONS)));
        // Installed before Build, so the widgets get their texts in this language as they are
        // created.
        QCoreApplication::installTranslator(&translator);
        Build();
        // Lives for one pass of the loop, so the dock bound to it has to be gone before the pass
        // ends.
        CPostProcessing stack;
        MakeStack(stack, {{0, true}, {1, false}});
        m_dock->SetCurrentPostProcessing(&stack);
        Show();
        EXPECT_EQ(m_dock->m_pExpertModeButton->text(), QString::fromUtf8(l.expert));
        EXPECT_EQ(m_dock->m_pFinishModeButton->text(), QString::fromUtf8(l.finish));
        EXPECT_EQ(Section(0)->m_pTitleLabel->text(), QString::fromUtf8(l.grey));
        ASSERT_TRUE(m_dock->m_pExpertModeButton->isVisible());
        // Only the beginning is compared, since the title may go on after the translated words.
        EXPECT_TRUE(m_dock->m_pChosenFilterGroupBox->title().startsWith(QCoreApplication::translate(
            "HDRPostProcessingDockWidget", "gewählte Filter")));
        ClickExpert();
        for (int i = 0; i < HDRPostProcessingDockWidget::kLookSections; ++i)
        {
            ClickHeader(i);
            // The title fits its header.
            QLabel* title = Section(i)->m_pTitleLabel;
            // The drawn width of the text must not exceed the label, or the title would be cut
            // off.
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width()) << i;
        }
        // Opening the sections has only posted its layout requests; they are delivered here, so
        // that the sizes and positions below are final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The film panel with its sliders: within its section's width, each slider whole inside the
        // panel, every caption in the language and whole in its label.
        QGroupBox* film = m_dock->m_pFilmTypeGroupBox;
        EXPECT_LE(film->width(), 285);
        // The panel's corner is mapped into the section's coordinates and the whole rectangle
        // compared, so a panel reaching over any edge fails.
        EXPECT_TRUE(Section(1)->rect().contains(QRect(film->mapTo(Section(1), QPoint()), film->size())));
        const struct
        {
            HDRSlider* slider;
            const char* const* texts;
        } sliders[] = {{m_dock->m_pFilmTypeIntensitySlider, l.intensity}, {m_dock->m_pFilmTypeGrainSlider, l.grain}};
        for (const auto& s : sliders)
        {
            ASSERT_TRUE(s.slider->isVisible());
            EXPECT_TRUE(film->rect().contains(QRect(s.slider->mapTo(film, QPoint()), s.slider->size())));
            QStringList shown;
            for (QLabel* label : s.slider->findChildren<QLabel*>())
            {
                // Judged relative to the slider. Hidden labels and those holding nothing but
                // blanks have no caption to measure.
                if (!label->isVisibleTo(s.slider) || label->text().trimmed().isEmpty())
                    continue;
                shown << label->text();
                // Measured against the contents rectangle, which leaves out the label's margins.
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << label->text().toStdString();
                EXPECT_TRUE(s.slider->rect().contains(QRect(label->mapTo(s.slider, QPoint()), label->size())))
                    << label->text().toStdString();
            }
            // The name and both end captions must all be among the visible labels; their order
            // does not matter.
            for (int t = 0; t < 3; ++t)
                EXPECT_TRUE(shown.contains(QString::fromUtf8(s.texts[t])))
                    << s.texts[t] << " in " << shown.join(QLatin1Char('|')).toStdString();
        }
        window_grab_support::GrabInto(QStringLiteral("ui_postprocessing-grabs"), m_dock->m_pContentWidget,
                                      QStringLiteral("expert_dock_") + QLatin1String(l.language));
        // Unbinds the local stack, then destroys the dock while stack and translator still exist.
        // With the dock gone first, removing the translator changes no widget's language on the
        // way.
        m_dock->m_pCurrentPostProcessing = nullptr;
        m_dock.reset();
        QCoreApplication::removeTranslator(&translator);
    }
}
} // namespace look_sections_test
