// The selective painter in the main window: its entry in "Bearbeiten", the box without a
// post-processing result, a run over the result with the painter's own textures loaded, its keys, the
// series' turns reaching the masks, the masks saved with the project, and a new project clearing them.
#include <QAction>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QDir>
#include <QMenu>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include "../ui_mainwindow/mainwindow_support.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "project/CProjectFile.h"
#include "project/IProject.h"
#include "MP_calc.h"
#include "sample_bracket.h"
#include "window_grab_support.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/masks/CSePa_ImageContainer.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "windows/selectivepainter/CSePa_Thumbnail.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/controls/CSePa_PaintControls.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "windows/geometry/CSeriesGeometryCommands.h"

namespace window_mainwindow_test
{
using D = CSePa_MaskDescription;

class SePaMainWindow : public FreshHome
{
protected:
    void SetUp() override
    {
        FreshHome::SetUp();
        w = Build();
        w->m_pHDRStatistic = nullptr;
        AnswerBoxesWith(QStringLiteral("Ok"));
        CToolWindowOpeners::SetModalRunner(
            [this](QDialog* window)
            {
                m_Runs << window;
                if (m_fnDuringRun)
                    m_fnDuringRun(window);
            });
    }
    void TearDown() override
    {
        CToolWindowOpeners::SetModalRunner(nullptr);
        FreshHome::TearDown();
    }
    void LoadAndPostProcess()
    {
        w->loadExposureLatitude(TestSupport::SmallSampleBracket(), true);
        ASSERT_NE(w->Document()->Series(), nullptr);
        w->postProcessing();
        w->Document()->FinishRenders();
        int pw = 0, ph = 0;
        ASSERT_NE(w->GetActualPPBuffer(&pw, &ph), nullptr);
        m_Result = QSize(pw, ph);
    }
    CSelectivePainter* Painter() const { return w->m_pSelectivePainter; }

    HDRMainWindow* w = nullptr;
    QList<QDialog*> m_Runs;
    std::function<void(QDialog*)> m_fnDuringRun;
    QSize m_Result;
};

TEST_F(SePaMainWindow, TheEntryOpensNothingWithoutAPostProcessingResult)
{
    ASSERT_NE(Painter(), nullptr);
    QAction* entry = w->selectivePainterAct;
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Selective Painter Window"));
    EXPECT_EQ(entry->icon().name(), QStringLiteral("SelectivePainter"));
    EXPECT_EQ(entry->objectName(), QStringLiteral("selectivePainterAct"));
    const QList<QAction*> edit = w->editMenu->actions();
    const int raw = static_cast<int>(edit.indexOf(w->rawModuleAct));
    ASSERT_GE(raw, 0);
    EXPECT_EQ(edit.indexOf(entry), raw + 1);
    // Enabled with the document's actions.
    EXPECT_FALSE(entry->isEnabled());

    entry->setEnabled(true);
    entry->trigger();
    EXPECT_TRUE(m_Runs.isEmpty());
    ASSERT_EQ(m_boxTexts.size(), 1);
    EXPECT_TRUE(m_boxTexts[0].contains(QStringLiteral("Nachbearbeitung"))) << m_boxTexts[0].toStdString();
    // The painter's window is a participant of the project from the start.
    EXPECT_TRUE(w->Document()->Participants().contains(Painter()));
}

TEST_F(SePaMainWindow, ARunPaintsOverTheResultAndTheMasksGoWithTheSeriesAndTheProject)
{
    LoadAndPostProcess();
    EXPECT_TRUE(w->selectivePainterAct->isEnabled());
    // The window's keys are installed from the shortcut table.
    EXPECT_FALSE(Painter()->m_pPaintControls->findChildren<QShortcut*>().isEmpty());

    QSize started;
    m_fnDuringRun = [&](QDialog* window)
    {
        ASSERT_EQ(window, Painter());
        QTimer::singleShot(0, window, [&] {
            started = Painter()->isVisible() ? Painter()->m_pMaskContainer->GetSize() : QSize();
            // The selector shows the painter's own textures.
            Painter()->m_pCentralControls->OnOpenSelector(805);
            window_grab_support::GrabInto(QStringLiteral("selectivepainter_grabs"), Painter(),
                                          QStringLiteral("window_selector_textures"));
            Painter()->m_pCentralControls->OnCloseSelector();

            // A composite mask with a picture chosen through the main window's dialog and loader.
            CSePa_MaskControls* panel = Painter()->m_pMaskControls;
            QTest::mouseClick(panel->TypeButton(1), Qt::LeftButton);
            ASSERT_EQ(Painter()->m_pMaskContainer->GetSelectedMask().Type(), D::eCOMPOSITE);
            Painter()->m_pMaskContainer->GetSelectedMaskParam()->bActive = true;
            panel->Update();
            CDialogAnswerer::SetFileAnswerer(
                [](const CDialogAnswerer::SFileDialogRequest&)
                { return QStringList{QStringLiteral(HALVERO_SHARED_DATA_DIR "/brackets/street-jpg/DSC_0092.jpg")}; });
            QTest::mouseClick(panel->COM_Thumbnail(), Qt::LeftButton, Qt::NoModifier,
                              panel->COM_Thumbnail()->rect().center());
            CDialogAnswerer::SetFileAnswerer(nullptr);
            EXPECT_TRUE(Painter()->m_pImageContainer->AccessCompositeImage(0)->IsOccupied());
            Painter()->OnUpdate(1);
            window_grab_support::GrabInto(QStringLiteral("selectivepainter_grabs"), Painter(),
                                          QStringLiteral("window_composite"));
            QTest::mouseClick(panel->TypeButton(0), Qt::LeftButton);
            CSePa_MaskBuffer* m = Painter()->m_pMaskContainer->AccessMask(D(D::eSTANDARD, D::eEXPOSE_POS));
            std::fill(m->Data(), m->Data() + m->SampleCount(), 50000);
            m->SetOccupied(true);
            Painter()->OnClose();
        });
        EXPECT_TRUE(Painter()->Show());
    };
    w->selectivePainterAct->trigger();
    ASSERT_EQ(m_Runs.size(), 1);
    EXPECT_EQ(started, m_Result);
    // The painter's own textures were loaded for it.
    for (int slot : {800, 831, 832, 863})
        EXPECT_NE(MP_UI_GetTexturePointer(slot), nullptr) << slot;

    // The series turns; the masks turn with it.
    w->GeometryCommands().RotateRight();
    EXPECT_EQ(Painter()->m_pMaskContainer->GetSize(), Helper::CSize(m_Result.height(), m_Result.width()));

    // Saved with the project, into the data folder's "SelectivePainter".
    const QString project = m_home.path() + QStringLiteral("/Work.lumivexProject");
    w->Document()->SetProjectPath(project);
    ASSERT_TRUE(w->saveProjectFile());
    const QString folder = CProjectFile::DataFolderOf(project) + QStringLiteral("/SelectivePainter");
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/StandardMask01.dat")).isFile());

    // A new project forgets the masks.
    ASSERT_TRUE(w->newProject());
    EXPECT_FALSE(Painter()->m_pMaskContainer->IsCreated());

    // The engine's texture slots are the program's: the next test finds them as before.
    for (int slot = 800; slot <= 863; ++slot)
    {
        MP_UI_FreeTextureData(slot);
        MP_UI_SetTextureNeeded(slot, 0);
    }
}
} // namespace window_mainwindow_test
