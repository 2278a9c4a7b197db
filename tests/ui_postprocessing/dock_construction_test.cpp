// The post-processing dock's construction: its timed steps, start values, catalogue lists and the
// finishing mode it starts in.
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

#include "dock_fixture.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "kit/HDRCollapsible.h"

namespace dock_construction_test
{
using namespace dock_fixture;

using DockConstruction = DockTest;

// The build's captured output is cut down to its step names and compared with the expected order.
// The start values are then read straight from the dock's members. Visibility comes last because
// it needs the host window on screen.
TEST_F(DockConstruction, PrintsTheTwentyFourStepsInOrderAndStartsInFinishingMode)
{
    // Build captures standard output only while the constructor runs, so the text holds nothing
    // printed earlier or later.
    const std::string out = Build();
    QStringList steps;
    // The duration is matched but not kept, since it differs from run to run. A line " 12 ms -
    // ClearData" yields "ClearData".
    const QRegularExpression line(QStringLiteral("^ (\\d+) ms - (.+)$"));
    for (const QString& text : QString::fromStdString(out).split(QLatin1Char('\n')))
    {
        // Lines of another form are skipped, among them the empty piece after a final newline.
        const QRegularExpressionMatch m = line.match(text);
        if (m.hasMatch())
            steps << m.captured(2);
    }
    const QStringList expected = {"ClearData",
                                  "SetupOptimizerTrends",
                                  "InitializeEditingMode",
                                  "InitializeExportArea",
                                  "InitializeHDRAlgorithmArea",
                                  "InitializeExpertInfoArea",
                                  "InitializeTonemappingPostprocessList",
                                  "InitializeGreyConversion",
                                  "InitializeFilmtypes",
                                  "InitializeMultipleTonemapping",
                                  "InitializeStructureDetection",
                                  "InitializeOptimizerArea",
                                  "InitializeColorTones",
                                  "InitializeStencilPainter",
                                  "InitializeWebAnimArea",
                                  "InitializeFilterStack",
                                  "AddEffectsToStackedWidget",
                                  "Addons AddEffectsToStackedWidget",
                                  "AddEffectsToListWidgets",
                                  "RecalcExpertInfoArea",
                                  "updateListHeader",
                                  "SetDynamicStyleSheets",
                                  "ResetAllFilterButtons",
                                  "SetupDockWidgetByMode"};
    // List equality covers length and order, so a missing, additional or swapped step fails. The
    // raw output is attached because it also shows lines the pattern skipped.
    EXPECT_EQ(steps, expected) << out;

    // Without add-ons: the two built-in operators, one per list.
    EXPECT_EQ(m_dock->m_KernelList.size(), 2);
    // No add-on name was given to the host, so AddonIsValid answers false for every slot and just
    // the built-in entries remain.
    EXPECT_EQ(m_dock->m_pTonemappingListWidget->count(), 1);
    EXPECT_EQ(m_dock->m_pPostProcessListWidget->count(), 1);
    // The areas were built with the global pointer already set.
    EXPECT_EQ(m_host.globalDuringBuild, m_dock.get());

    // Exact comparison is fine here and below: 1, 0.5 and 0 have exact float representations.
    for (const auto& scene : m_dock->m_afStructureRecoverValues)
        for (float v : scene)
            EXPECT_EQ(v, 1.0f);
    for (const auto& aspect : m_dock->m_aOptimizeAspects)
    {
        EXPECT_EQ(aspect.fOptimal, 0.5f);
        EXPECT_EQ(aspect.fTrend, 0.0f);
        EXPECT_EQ(aspect.fStoredTrend, 0.0f);
    }
    for (float v : m_dock->m_afGeometryBuffer)
        EXPECT_EQ(v, 0.0f);

    // Finishing mode: only the mode row and the HDR area show.
    Show();
    // isVisible is true only if all parents are shown too, so the visibility checks below need the
    // Show above. Before it, the negative ones would pass for any dock.
    EXPECT_TRUE(m_dock->m_pFinishModeButton->isChecked());
    EXPECT_FALSE(m_dock->m_pExpertModeButton->isChecked());
    // Both mode buttons are on offer, side by side.
    EXPECT_TRUE(m_dock->m_pExpertModeButton->isVisible());
    EXPECT_TRUE(m_dock->m_pFinishModeButton->isVisible());
    // Equal y and a larger x place the expert button to the right of the finishing button in one
    // row.
    EXPECT_EQ(m_dock->m_pExpertModeButton->y(), m_dock->m_pFinishModeButton->y());
    EXPECT_GT(m_dock->m_pExpertModeButton->x(), m_dock->m_pFinishModeButton->x());
    EXPECT_TRUE(m_dock->m_pHDRAlgorithmGroupBox->isVisible());
    EXPECT_FALSE(m_dock->m_pChosenFilterGroupBox->isVisible());
    EXPECT_FALSE(m_dock->m_pParameterStackedWidget->isVisible());
    // The casts give the members, which have different widget classes, the one element type that a
    // braced list in a range loop needs.
    for (QWidget* hidden : {static_cast<QWidget*>(m_dock->m_pTonemappingCollapsible),
                            static_cast<QWidget*>(m_dock->m_pPostProcessCollapsible),
                            static_cast<QWidget*>(m_dock->m_pGreyScaleGroupBox),
                            static_cast<QWidget*>(m_dock->m_pFilmTypeGroupBox),
                            static_cast<QWidget*>(m_dock->m_pLightEffectGroupBox),
                            static_cast<QWidget*>(m_dock->m_pStructureGroupBox),
                            static_cast<QWidget*>(m_dock->m_pOptimizerGroupBox),
                            static_cast<QWidget*>(m_dock->m_pStencilGroupBox),
                            static_cast<QWidget*>(m_dock->m_pWebAnimGroupBox)})
        EXPECT_FALSE(hidden->isVisible());
    for (QPushButton* b :
         {m_dock->m_pFilterEnhanceButton, m_dock->m_pFilterGeometryButton, m_dock->m_pFilterExposureButton,
          m_dock->m_pFilterColorizeButton, m_dock->m_pFilterSmoothButton, m_dock->m_pFilterArtisticButton})
        EXPECT_TRUE(b->isChecked());
    // Panorama is the one filter category checked here that starts switched off.
    EXPECT_FALSE(m_dock->m_pFilterPanoramaButton->isChecked());
    EXPECT_FALSE(m_dock->m_pFilterAllButton->isVisible());
    // The film grain at its start value 20; the grey pair neutral.
    EXPECT_EQ(m_dock->m_pFilmTypeGrainSlider->GetValueInt(), 20);
    EXPECT_EQ(m_dock->m_pGreyScaleHueSlider->GetValueF(), 0.5f);
    EXPECT_EQ(m_dock->m_pGreyScaleIntensitySlider->GetValueF(), 0.0f);
}

// Each round builds a fresh dock from a rewritten add-on file. Two operators more make the list 18
// pixels higher, 69 to 87, which is 9 per row.
TEST_F(DockConstruction, TonemappingListHeightFollowsItsOperators)
{
    const struct
    {
        // Operators from the add-on, on top of the built-in one: 2 gives three rows, 4 gives five.
        int added;
        int height;
    } cases[] = {{2, 69}, {4, 87}};
    for (const auto& c : cases)
    {
        QString ops;
        // The index goes into both kernel and display name, so each generated operator is
        // distinct.
        for (int i = 0; i < c.added; ++i)
            ops += Op(QStringLiteral("MP_calcPixelTM%1").arg(i), QStringLiteral("TM %1").arg(i),
                      QStringLiteral("tonemapping"), QString());
        // Slot 0 is used in both rounds and the file is truncated on opening, so the second round
        // has four added operators and not six. It must be written before Build, because the dock
        // asks for add-ons while it is constructed.
        AddAddon(0, Doc(ops));
        Build();
        EXPECT_EQ(m_dock->m_pTonemappingListWidget->count(), c.added + 1);
        EXPECT_EQ(m_dock->m_pTonemappingListWidget->height(), c.height) << c.added;
        // With the minimum equal to the height, a layout short of space can't squeeze the list.
        EXPECT_EQ(m_dock->m_pTonemappingListWidget->minimumHeight(), c.height);
        // Without this, the assignment in Build would construct the second dock while the first
        // still exists, as a unique_ptr releases its old object only after the new one is made.
        m_dock.reset();
    }
}
} // namespace dock_construction_test
