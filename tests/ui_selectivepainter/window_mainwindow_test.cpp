// The selective painter in the main window: its entry in "Bearbeiten", the box without a
// post-processing result, a run over the result with the painter's own textures loaded, its keys, the
// series' turns reaching the masks, the masks saved with the project, and a new project clearing them;
// the stencil painter's retouch and its switch in the result, the project and the undo point.
#include <QAction>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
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
#include "windows/save/CResultSaveCommands.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/stencil/CStencilView.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "hdr/MP_stencil.h"
#include "windows/selectivepainter/controls/CSePa_PageControls.h"
#include "windows/selectivepainter/masks/SSePa_Data.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "paint/MP_paint.h"
#include "postprocessing/CPostProcessingRender.h"

#include <FreeImage.h>
#include <algorithm>
#include <QApplication>
#include <QFile>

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

// ---- the painting in the document's result -------------------------------------------------------------

namespace
{
// A picture compared with the one before the painting, split by the painted mask (same size): pixels
// the mask leaves at 0, and pixels it covers nearly fully.
struct SByMask
{
    long outside = 0;
    long outsideDiffering = 0;
    long inside = 0;
    long insideBrighter = 0;
    long insideDarker = 0;
    unsigned short strongest = 0;
};

SByMask CompareByMask(const unsigned short* shown, const unsigned short* before, const unsigned short* mask,
                      size_t pixels)
{
    SByMask r;
    // "Nearly fully": at least half the strongest mask value (the stroke's opacity).
    const unsigned short strongest = pixels ? *std::max_element(mask, mask + pixels) : 0;
    r.strongest = strongest;
    for (size_t i = 0; i < pixels; ++i)
    {
        const unsigned short* s = shown + i * 3;
        const unsigned short* b = before + i * 3;
        const long sum = long(s[0]) + s[1] + s[2];
        const long was = long(b[0]) + b[1] + b[2];
        if (mask[i] == 0)
        {
            ++r.outside;
            r.outsideDiffering += s[0] != b[0] || s[1] != b[1] || s[2] != b[2];
        }
        else if (mask[i] >= strongest / 2)
        {
            ++r.inside;
            r.insideBrighter += sum > was;
            r.insideDarker += sum + 3 < was;
        }
    }
    return r;
}

// The samples of a 16-bit RGB TIFF, top row first; empty when it is none.
std::vector<unsigned short> TiffSamples(const QString& path, QSize* size)
{
    std::vector<unsigned short> samples;
    FIBITMAP* image = FreeImage_Load(FIF_TIFF, QFile::encodeName(path).constData(), 0);
    if (!image)
        return samples;
    if (FreeImage_GetImageType(image) == FIT_RGB16)
    {
        const int w = static_cast<int>(FreeImage_GetWidth(image));
        const int h = static_cast<int>(FreeImage_GetHeight(image));
        *size = QSize(w, h);
        samples.resize(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
        {
            const auto* row = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(image, h - 1 - y));
            for (int x = 0; x < w; ++x)
            {
                unsigned short* p = &samples[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = row[x].red;
                p[1] = row[x].green;
                p[2] = row[x].blue;
            }
        }
    }
    FreeImage_Unload(image);
    return samples;
}

std::vector<unsigned short> Copy(const SharedSamples& s)
{
    return s ? std::vector<unsigned short>(s->Data(), s->Data() + s->SampleCount()) : std::vector<unsigned short>();
}
} // namespace

class SePaResult : public SePaMainWindow
{
protected:
    // Runs the painter from its menu entry: an "Exposure +" stroke across the middle of the view with
    // real mouse events (switched on with its button first), then the close button.
    void PaintExposureStroke(bool grab)
    {
        m_fnDuringRun = [this, grab](QDialog* window)
        {
            QTimer::singleShot(0, window,
                               [this, grab]
                               {
                                   CSePa_MaskControls* panel = Painter()->m_pMaskControls;
                                   QTest::mouseClick(panel->TypeButton(0), Qt::LeftButton);
                                   GUI::CComboBox* kinds = panel->SubTypeSelector();
                                   kinds->setFocus();
                                   for (int i = 0; i < kinds->count() && Painter()->m_pMaskContainer->GetSelectedMask() !=
                                                                             D(D::eSTANDARD, D::eEXPOSE_POS);
                                        ++i)
                                       QTest::keyClick(kinds, Qt::Key_Down);
                                   ASSERT_EQ(Painter()->m_pMaskContainer->GetSelectedMask(),
                                             D(D::eSTANDARD, D::eEXPOSE_POS));
                                   QTest::mouseClick(panel->ActivateButton(), Qt::LeftButton);
                                   ASSERT_TRUE(Painter()->m_pMaskContainer->GetSelectedMaskParam()->bActive);
                                   QTest::mouseClick(Painter()->m_pPaintControls->PaintModeButton(0), Qt::LeftButton);
                                   Painter()->m_pPaintControls->SizeSlider()->SetValue(30, false);
                                   QWidget* v = Painter()->GetImageView();
                                   const QPoint from = v->rect().center() - QPoint(v->width() / 8, 0);
                                   const QPoint to = v->rect().center() + QPoint(v->width() / 8, 0);
                                   QTest::mouseMove(v, from);
                                   QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, from);
                                   for (int i = 1; i <= 8; ++i)
                                       QTest::mouseMove(v, from + (to - from) * i / 8);
                                   QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, to);
                                   if (grab)
                                       window_grab_support::GrabInto(QStringLiteral("selectivepainter_grabs"),
                                                                     Painter(),
                                                                     QStringLiteral("window_exposure_stroke"));
                                   QTest::mouseClick(Painter()->m_pPageControls->m_pCloseButton, Qt::LeftButton);
                               });
            EXPECT_TRUE(Painter()->Show());
        };
        w->selectivePainterAct->trigger();
        m_fnDuringRun = nullptr;
        w->Document()->FinishRenders();
    }
    const CSePa_MaskBuffer* ExposureMask() const
    {
        return Painter()->m_pMaskContainer->AccessMask(D(D::eSTANDARD, D::eEXPOSE_POS));
    }
    // The shown result against the one before the painting.
    SByMask ResultByMask() const
    {
        const SharedSamples shown = w->Document()->ResultSamples();
        const SharedSamples before = w->Document()->ResultSamplesBeforePaint();
        EXPECT_TRUE(shown && before);
        if (!shown || !before || shown->Size() != before->Size() ||
            QSize(Painter()->m_pMaskContainer->GetSize()) != shown->Size())
            return SByMask();
        return CompareByMask(shown->Data(), before->Data(), ExposureMask()->Data(),
                             static_cast<size_t>(shown->Size().width()) * shown->Size().height());
    }
    // The shown result is the painter's engine run, with the painter's record, over the picture before
    // the painting and the merged picture.
    void ExpectTheEnginesRun() const
    {
        const SharedSamples shown = w->Document()->ResultSamples();
        const std::vector<unsigned short> before = Copy(w->Document()->ResultSamplesBeforePaint());
        ASSERT_TRUE(shown);
        int hw = 0, hh = 0;
        const unsigned short* hdr = w->GetActualHDRBuffer(&hw, &hh);
        ASSERT_EQ(QSize(hw, hh), shown->Size());
        ASSERT_EQ(before.size(), shown->SampleCount());
        std::vector<unsigned short> expected(before.size());
        SSePa_Data record = *Painter()->GetData();
        record.SetImageResolution(Helper::CSize(hw, hh));
        record.pHDRImage = hdr;
        record.pSourceImage = before.data();
        record.pResultImage = expected.data();
        ASSERT_EQ(MP_UI_CalcSPEffects(&record), 0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), shown->Data()));
    }
    // Runs the stencil painter from the retouch area's button: one stencil copies a disc from the right
    // onto the left, then the window's finish button ends the run. The dock turns the event loop before
    // the window opens: the steps wait until it is shown.
    void PlaceOneStencil(bool grab)
    {
        CStencilPainter* stencils = w->m_pStencilPainter;
        HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, stencils,
                         [stencils, &poll, grab]
                         {
                             if (!stencils->isVisible())
                                 return;
                             poll.stop();
                             SStencilData d;
                             d.fDstPosRel = QPointF(0.3, 0.5);
                             d.fSrcPosRel = QPointF(0.7, 0.4);
                             d.fRadiusRel = 0.05f;
                             d.bBestMatch = false;
                             stencils->m_pStencilLabel->SetStencilData(0, d);
                             stencils->OnUpdate();
                             if (grab)
                                 window_grab_support::GrabInto(QStringLiteral("selectivepainter_grabs"), stencils,
                                                               QStringLiteral("stencil_window_one_stencil"));
                             QTest::mouseClick(stencils->m_pFinishButton, Qt::LeftButton);
                         });
        poll.start(5);
        dock->m_pStencilGroupBox->show();
        QTest::mouseClick(dock->m_pStencilOpenButton, Qt::LeftButton);
        w->Document()->FinishRenders();
    }
    // The shown result is the picture before the retouch with the painter's one stencil copied over it
    // (retouched), or that picture as it is.
    void ExpectTheStencilInTheResult(bool retouched) const
    {
        const std::vector<unsigned short> before = Copy(w->Document()->ResultSamplesBeforeRetouch());
        std::vector<unsigned short> expected = before;
        const SharedSamples now = w->Document()->ResultSamples();
        ASSERT_TRUE(now);
        ASSERT_EQ(expected.size(), now->SampleCount());
        const SStencilRawData& set = w->m_pStencilPainter->m_pStencilLabel->GetStencilRawData();
        ASSERT_EQ(set.uiNumStencils, 1u);
        if (retouched)
        {
            MP_UI_StencilCopyAll(1, set.fDstPosX, set.fDstPosY, set.fRadiusRel, set.fSrcPosX, set.fSrcPosY,
                                 now->Size().width(), now->Size().height(), expected.data(), before.data());
            EXPECT_NE(expected, before);
        }
        EXPECT_EQ(Copy(now), expected);
    }
    static void ExpectBrighterInsideOnly(const SByMask& r)
    {
        EXPECT_GT(r.strongest, 16000);
        EXPECT_GT(r.inside, 20);
        EXPECT_GT(r.outside, 1000);
        EXPECT_EQ(r.outsideDiffering, 0);
        EXPECT_EQ(r.insideDarker, 0);
        EXPECT_GT(r.insideBrighter, r.inside * 9 / 10);
    }
};

TEST_F(SePaResult, AnExposureStrokeReachesTheShownResultTheSavedTiffAndTheNextLook)
{
    LoadAndPostProcess();
    const std::vector<unsigned short> unpainted = Copy(w->Document()->ResultSamples());
    PaintExposureStroke(true);
    ASSERT_EQ(m_Runs.size(), 1);
    const SharedSamples shown = w->Document()->ResultSamples();
    ASSERT_TRUE(shown);
    // The picture the painting starts from is the stack's result as it was.
    EXPECT_EQ(Copy(w->Document()->ResultSamplesBeforePaint()), unpainted);
    ExpectBrighterInsideOnly(ResultByMask());

    // The result is the painter's engine run over that picture with the painter's record.
    ExpectTheEnginesRun();

    // The main window shows it.
    QImage picture = w->GetResultImage().toImage();
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/selectivepainter_grabs/result_exposure_stroke.png"));

    // A saved 16-bit TIFF holds the painted result.
    const QString tiff = m_home.path() + QStringLiteral("/painted.tiff");
    ASSERT_TRUE(w->ResultSaving().SaveResult(tiff, false));
    QSize saved;
    const std::vector<unsigned short> file = TiffSamples(tiff, &saved);
    ASSERT_EQ(saved, shown->Size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), shown->Data()));

    // Another look renders again and paints again.
    const int renders = w->Document()->QueuedRendersRun();
    HDRPresetsDockWidget* dock = w->m_pPresetsDockWidget;
    HDRPresetGroupBox* first = dock->GetSelectedPresetGroupBox();
    ASSERT_TRUE(first);
    dock->copyPresetClicked(first, QStringLiteral("Kopie A"));
    w->Document()->FinishRenders();
    QApplication::processEvents();
    HDRPresetGroupBox* other = nullptr;
    for (HDRPresetGroupBox* tile : dock->m_vPresetGroupBoxes)
        if (tile != first && !tile->m_bInvalid)
            other = tile;
    ASSERT_TRUE(other);
    dock->LabelClicked(other);
    w->Document()->FinishRenders();
    EXPECT_GT(w->Document()->QueuedRendersRun(), renders);
    EXPECT_EQ(w->Document()->CurrentPostProcessing(), other->m_pPostProcessing);
    ExpectBrighterInsideOnly(ResultByMask());
}

TEST_F(SePaResult, AProjectAndAnUndoPointBringThePaintingBack)
{
    LoadAndPostProcess();
    PaintExposureStroke(false);
    ExpectBrighterInsideOnly(ResultByMask());
    w->SaveUndo();
    const int level = w->Document()->UndoLevel();
    ASSERT_GE(level, 0);

    const QString project = m_home.path() + QStringLiteral("/Painted.lumivexProject");
    w->Document()->SetProjectPath(project);
    ASSERT_TRUE(w->saveProjectFile());
    ASSERT_TRUE(w->newProject());
    EXPECT_FALSE(w->Document()->Series());
    w->openProject(project);
    w->Document()->FinishRenders();
    ASSERT_FALSE(w->IsHDRStage());
    ExpectBrighterInsideOnly(ResultByMask());
    ExpectTheEnginesRun();

    ASSERT_TRUE(w->RestoreTimeline(level));
    w->Document()->FinishRenders();
    ExpectBrighterInsideOnly(ResultByMask());
    ExpectTheEnginesRun();

    // A new project forgets the painting: the next result is the stack's alone.
    ASSERT_TRUE(w->newProject());
    LoadAndPostProcess();
    EXPECT_EQ(w->Document()->ResultSamples(), w->Document()->ResultSamplesBeforePaint());
}

TEST_F(SePaResult, AnEmptyPaintingChangesNothing)
{
    LoadAndPostProcess();
    const std::vector<unsigned short> unpainted = Copy(w->Document()->ResultSamples());
    // The window opened and closed with nothing painted; then a mask switched on but left empty.
    m_fnDuringRun = [this](QDialog*)
    {
        QTimer::singleShot(0, Painter(), [this] { QTest::mouseClick(Painter()->m_pPageControls->m_pCloseButton, Qt::LeftButton); });
        EXPECT_TRUE(Painter()->Show());
    };
    w->selectivePainterAct->trigger();
    w->Document()->FinishRenders();
    EXPECT_EQ(Copy(w->Document()->ResultSamples()), unpainted);
    m_fnDuringRun = [this](QDialog*)
    {
        QTimer::singleShot(0, Painter(),
                           [this]
                           {
                               Painter()->m_pMaskContainer->GetSelectedMaskParam()->bActive = true;
                               QTest::mouseClick(Painter()->m_pPageControls->m_pCloseButton, Qt::LeftButton);
                           });
        EXPECT_TRUE(Painter()->Show());
    };
    w->selectivePainterAct->trigger();
    w->Document()->FinishRenders();
    EXPECT_EQ(Copy(w->Document()->ResultSamples()), unpainted);
    EXPECT_EQ(w->Document()->ResultSamples(), w->Document()->ResultSamplesBeforePaint());
}

TEST_F(SePaResult, AnAcceptedRetouchIsInTheResultTheFileAndTheProject)
{
    LoadAndPostProcess();
    const std::vector<unsigned short> unretouched = Copy(w->Document()->ResultSamples());
    CStencilPainter* stencils = w->m_pStencilPainter;
    HDRPostProcessingDockWidget* dock = w->m_pPostProcessingDockWidget;
    PlaceOneStencil(true);
    EXPECT_EQ(stencils->GetNumStencils(), 1u);

    const SharedSamples shown = w->Document()->ResultSamples();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->SampleCount(), unretouched.size());
    EXPECT_EQ(Copy(w->Document()->ResultSamplesBeforeRetouch()), unretouched);
    // The result is the engine's stencil copy over the unretouched picture.
    std::vector<unsigned short> expected = unretouched;
    const SStencilRawData& raw = stencils->m_pStencilLabel->GetStencilRawData();
    MP_UI_StencilCopyAll(static_cast<int>(raw.uiNumStencils), raw.fDstPosX, raw.fDstPosY, raw.fRadiusRel,
                         raw.fSrcPosX, raw.fSrcPosY, shown->Size().width(), shown->Size().height(), expected.data(),
                         unretouched.data());
    EXPECT_NE(expected, unretouched);
    EXPECT_EQ(Copy(shown), expected);
    QImage picture = w->GetResultImage().toImage();
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/selectivepainter_grabs/result_one_stencil.png"));

    const QString tiff = m_home.path() + QStringLiteral("/retouched.tiff");
    ASSERT_TRUE(w->ResultSaving().SaveResult(tiff, false));
    QSize saved;
    EXPECT_EQ(TiffSamples(tiff, &saved), expected);

    // The dock's switch takes the retouch out and back in.
    QTest::mouseClick(dock->m_pStencilViewButton, Qt::LeftButton);
    w->Document()->FinishRenders();
    EXPECT_EQ(Copy(w->Document()->ResultSamples()), unretouched);
    QTest::mouseClick(dock->m_pStencilViewButton, Qt::LeftButton);
    w->Document()->FinishRenders();
    EXPECT_EQ(Copy(w->Document()->ResultSamples()), expected);

    // An undo point and a project bring it back: the result is the stencil copy over the picture before
    // the retouch.
    w->SaveUndo();
    const int level = w->Document()->UndoLevel();
    const QString project = m_home.path() + QStringLiteral("/Retouched.lumivexProject");
    w->Document()->SetProjectPath(project);
    ASSERT_TRUE(w->saveProjectFile());
    ASSERT_TRUE(w->newProject());
    EXPECT_EQ(stencils->GetNumStencils(), 0u);
    w->openProject(project);
    w->Document()->FinishRenders();
    EXPECT_EQ(stencils->GetNumStencils(), 1u);
    ExpectTheStencilInTheResult(true);
    ASSERT_TRUE(w->RestoreTimeline(level));
    w->Document()->FinishRenders();
    ExpectTheStencilInTheResult(true);
}

// The retouch switch beside "Korrekturfenster Öffnen" comes back as the user left it, off as on, from
// the project and from the undo point, and the result follows it; a project written without the
// switch has the stencils on. Before each reload the switch is clicked the other way.
TEST_F(SePaResult, TheRetouchSwitchComesBackWithTheProjectAndTheUndoPoint)
{
    LoadAndPostProcess();
    PlaceOneStencil(false);
    CStencilPainter* stencils = w->m_pStencilPainter;
    QPushButton* retouchSwitch = w->m_pPostProcessingDockWidget->m_pStencilViewButton;
    ASSERT_EQ(stencils->GetNumStencils(), 1u);
    ASSERT_TRUE(retouchSwitch->isChecked());
    const QString project = m_home.path() + QStringLiteral("/Switch.lumivexProject");
    const QString enabledKey = QStringLiteral("StencilPainter/Enabled");
    const auto setSwitch = [&](bool on)
    {
        if (retouchSwitch->isChecked() != on)
            QTest::mouseClick(retouchSwitch, Qt::LeftButton);
        ASSERT_EQ(retouchSwitch->isChecked(), on);
        w->Document()->FinishRenders();
        ExpectTheStencilInTheResult(on);
    };
    const auto expectSwitch = [&](bool on)
    {
        w->Document()->FinishRenders();
        EXPECT_EQ(stencils->GetNumStencils(), 1u);
        EXPECT_EQ(retouchSwitch->isChecked(), on);
        EXPECT_EQ(stencils->IsStencilsEnabled(), on);
        ExpectTheStencilInTheResult(on);
    };
    const auto reopen = [&]
    {
        ASSERT_TRUE(w->newProject());
        EXPECT_EQ(stencils->GetNumStencils(), 0u);
        w->openProject(project);
    };
    for (bool on : {false, true})
    {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        setSwitch(on);
        w->SaveUndo();
        const int level = w->Document()->UndoLevel();
        w->Document()->SetProjectPath(project);
        ASSERT_TRUE(w->saveProjectFile());
        EXPECT_EQ(QSettings(project, QSettings::IniFormat).value(enabledKey).toBool(), on);

        setSwitch(!on);
        reopen();
        expectSwitch(on);
        if (!on)
            window_grab_support::GrabInto(QStringLiteral("selectivepainter_grabs"),
                                          w->m_pPostProcessingDockWidget->m_pStencilGroupBox,
                                          QStringLiteral("retouch_switch_off_after_open"));
        setSwitch(!on);
        ASSERT_TRUE(w->RestoreTimeline(level));
        expectSwitch(on);
    }

    // Written before the switch was kept: no "Enabled", and the stencils apply.
    setSwitch(false);
    ASSERT_TRUE(w->saveProjectFile());
    {
        QSettings file(project, QSettings::IniFormat);
        ASSERT_TRUE(file.contains(enabledKey));
        file.remove(enabledKey);
    }
    reopen();
    expectSwitch(true);
}

TEST_F(SePaResult, MasksOfAnotherShapeAreLeftOutWithAMessage)
{
    LoadAndPostProcess();
    const std::vector<unsigned short> unpainted = Copy(w->Document()->ResultSamples());
    PaintExposureStroke(false);
    ExpectBrighterInsideOnly(ResultByMask());
    // The masks alone cut to their left half: they no longer fit the picture.
    const QSize masks = QSize(Painter()->m_pMaskContainer->GetSize());
    Painter()->Crop(Helper::CRect(0, 0, masks.width() / 2, masks.height()));
    ASSERT_LT(Painter()->m_pMaskContainer->GetSize().width(), masks.width() * 3 / 4);
    m_boxTexts.clear();
    w->ToolResultChanged();
    w->Document()->FinishRenders();
    QTRY_COMPARE_WITH_TIMEOUT(m_boxTexts.size(), 1, 600000);
    EXPECT_TRUE(m_boxTexts[0].contains(QStringLiteral("passen nicht"))) << m_boxTexts[0].toStdString();
    EXPECT_EQ(Copy(w->Document()->ResultSamples()), unpainted);
    // Told once: the next render leaves them out without a word.
    w->ToolResultChanged();
    w->Document()->FinishRenders();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxTexts.size(), 1);
}
} // namespace window_mainwindow_test
