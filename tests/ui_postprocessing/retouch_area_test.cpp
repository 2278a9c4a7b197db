// The retouch area on a recording host: building, the undo point only with its option, the usage
// count, the stencil copy mode while the preview renders and afterwards, the painter's two answers
// with and without preview mode, and the view switch.
#include <QPushButton>

#include "host/COptions.h"
#include "MP_calc.h"
#include "dock_fixture.h"
#include "window_grab_support.h"
#include "windows/options/HDROptionsWindow.h"

namespace
{
using dock_fixture::DockTest;

class RetouchArea : public DockTest
{
protected:
    void SetUp() override
    {
        DockTest::SetUp();
        m_bPreviewBefore = COptions::getInstance()->m_bPreviewMode;
        m_options = std::make_unique<HDROptionsWindow>(nullptr);
        window_grab_support::UseProgramIcons();
        Build();
        m_dock->SetCurrentPostProcessing(&m_stack);
        // The preview-mode button flips the options' flag; renders and toggles are noted in order.
        m_host.onPreviewToggle = [this]
        {
            COptions* options = COptions::getInstance();
            options->m_bPreviewMode = !options->m_bPreviewMode;
            m_events << QStringLiteral("toggle");
        };
        QObject::connect(m_dock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing, m_dock.get(),
                         [this] { m_events << QStringLiteral("render"); });
        m_host.ppBuffer = m_aResult;
        m_host.ppWidth = 4;
        m_host.ppHeight = 2;
    }
    void TearDown() override
    {
        m_dock->SetCurrentPostProcessing(nullptr);
        DockTest::TearDown();
        m_options.reset();
        COptions::getInstance()->m_bPreviewMode = m_bPreviewBefore;
    }
    // The area is hidden in both dock modes; shown here for real clicks.
    void ShowArea()
    {
        m_host.show();
        m_dock->m_pStencilGroupBox->show();
        QCoreApplication::processEvents();
    }
    void SetAutoUndo(bool on) { m_options->m_pAutoUndoStencilCheckBox->setChecked(on); }

    std::unique_ptr<HDROptionsWindow> m_options;
    CPostProcessing m_stack;
    unsigned short m_aResult[24] = {};
    QStringList m_events;
    bool m_bPreviewBefore = false;
};

TEST_F(RetouchArea, BuiltHiddenWithTheSwitchOn)
{
    ASSERT_NE(m_dock->m_pStencilGroupBox, nullptr);
    EXPECT_TRUE(m_dock->m_pStencilGroupBox->isHidden());
    EXPECT_EQ(m_dock->m_pStencilGroupBox->title(), QStringLiteral("Kratzer/Sensorverunreinigungen"));
    EXPECT_EQ(m_dock->m_pStencilGroupBox->maximumWidth(), 285);
    EXPECT_EQ(m_dock->m_pStencilOpenButton->text(), QStringLiteral("Korrekturfenster Öffnen"));
    EXPECT_EQ(m_dock->m_pStencilOpenButton->height(), 22);
    EXPECT_TRUE(m_dock->m_pStencilViewButton->isCheckable());
    EXPECT_TRUE(m_dock->m_pStencilViewButton->isChecked());
    EXPECT_EQ(m_dock->m_pStencilViewButton->size(), QSize(22, 22));
    EXPECT_FALSE(m_dock->m_pStencilViewButton->icon().isNull());

    // Shown for a picture only.
    ShowArea();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(m_dock->m_pStencilGroupBox->grab().save(folder + QStringLiteral("/retouch_area.png")));
}

TEST_F(RetouchArea, OpeningInPreviewMode)
{
    struct SCase
    {
        bool autoUndo;
        bool answer;
        QStringList events; // renders and toggles
    };
    const SCase cases[] = {
        {false, true, {"render", "render"}},
        {true, false, {"render"}},
    };
    ShowArea();
    for (const SCase& c : cases)
    {
        COptions::getInstance()->m_bPreviewMode = true;
        m_dock->m_pStencilViewButton->setChecked(false);
        SetAutoUndo(c.autoUndo);
        m_host.painterAnswer = c.answer;
        m_host.undoPoints = 0;
        m_host.usage.clear();
        m_host.painterRuns.clear();
        m_events.clear();
        m_stack.m_bChanged = m_stack.m_bSettingsChanged = false;

        QTest::mouseClick(m_dock->m_pStencilOpenButton, Qt::LeftButton);
        EXPECT_EQ(m_host.undoPoints, c.autoUndo ? 1 : 0);
        EXPECT_EQ(m_host.usage, QStringList{QStringLiteral("m_iStencilWindowOpened")});
        // The painter takes the result rendered in preview mode.
        ASSERT_EQ(m_host.painterRuns.size(), 1);
        EXPECT_EQ(m_host.painterRuns[0], (QList<quint64>{1, 4, 2}));
        EXPECT_EQ(m_events, c.events) << c.answer;
        // Afterwards the switch is on; preview mode stays on.
        EXPECT_TRUE(m_dock->m_pStencilViewButton->isChecked());
        EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
        EXPECT_TRUE(m_stack.m_bChanged);
    }
}

TEST_F(RetouchArea, OpeningOutsidePreviewModeTogglesItOnAndBack)
{
    ShowArea();
    for (bool answer : {true, false})
    {
        COptions::getInstance()->m_bPreviewMode = false;
        m_host.painterAnswer = answer;
        m_events.clear();
        QTest::mouseClick(m_dock->m_pStencilOpenButton, Qt::LeftButton);
        if (answer)
        {
            // Toggled on for the render, and back afterwards.
            EXPECT_EQ(m_events, (QStringList{"toggle", "toggle"}));
            EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
        }
        else
        {
            // The painter did not run: preview mode stays on.
            EXPECT_EQ(m_events, QStringList{"toggle"});
            EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
        }
    }
    // Without a result the painter gets no image.
    m_host.ppBuffer = nullptr;
    m_host.ppWidth = m_host.ppHeight = -3;
    m_host.painterRuns.clear();
    QTest::mouseClick(m_dock->m_pStencilOpenButton, Qt::LeftButton);
    ASSERT_EQ(m_host.painterRuns.size(), 1);
    EXPECT_EQ(m_host.painterRuns[0], (QList<quint64>{0, 0, 0}));
}

TEST_F(RetouchArea, TheViewSwitchRenders)
{
    ShowArea();
    // The switch is told before the render, which then takes the stencils in or out.
    QObject::connect(m_dock.get(), &HDRPostProcessingDockWidget::stencilSwitchChanged, m_dock.get(),
                     [this](bool on) { m_events << (on ? QStringLiteral("on") : QStringLiteral("off")); });
    QTest::mouseClick(m_dock->m_pStencilViewButton, Qt::LeftButton);
    EXPECT_FALSE(m_dock->m_pStencilViewButton->isChecked());
    EXPECT_EQ(m_events, (QStringList{"off", "render"}));
    EXPECT_TRUE(m_stack.m_bChanged && m_stack.m_bSettingsChanged);
    QTest::mouseClick(m_dock->m_pStencilViewButton, Qt::LeftButton);
    EXPECT_EQ(m_events, (QStringList{"off", "render", "on", "render"}));
    // The painter's run leaves it on.
    m_host.painterAnswer = true;
    QTest::mouseClick(m_dock->m_pStencilViewButton, Qt::LeftButton);
    m_events.clear();
    COptions::getInstance()->m_bPreviewMode = true;
    QTest::mouseClick(m_dock->m_pStencilOpenButton, Qt::LeftButton);
    EXPECT_TRUE(m_dock->m_pStencilViewButton->isChecked());
    EXPECT_EQ(m_events, (QStringList{"render", "on", "render"}));
}
} // namespace
