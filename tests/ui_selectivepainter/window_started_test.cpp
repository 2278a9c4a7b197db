// The built editor started with a project whose painter data a test saved through the window (the
// program's small sample bracket, an active "brighter" mask over the left half): the post-processing dock raised, the
// result awaited and the painter's entry used, the grab is the painter's window, whose view shows the
// left half brighter than the unpainted result and the right half as it is.
#include <QDir>
#include "windows/tools/CToolWindowOpeners.h"
#include "document/CDocument.h"
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <sys/stat.h>

#include "../ui_mainwindow/mainwindow_support.h"
#include "series/CExposureSeries.h"
#include "project/CProjectFile.h"
#include "windows/selectivepainter/controls/CSePa_CentralControls.h"
#include "windows/selectivepainter/CSePa_Image.h"
#include "windows/selectivepainter/masks/CSePa_MaskContainer.h"
#include "windows/selectivepainter/controls/CSePa_MaskControls.h"
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"
#include "windows/selectivepainter/CSePa_Painter.h"
#include "windows/selectivepainter/CSelectivePainter.h"
#include "sample_bracket.h"
#include "started_language.h"
#include "window_grab_support.h"

namespace window_started_test
{
using D = CSePa_MaskDescription;

// Mean of the grey values over a rectangle of the picture.
double SePaStartedMean(const QImage& picture, const QRect& r)
{
    double sum = 0.0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
        {
            const QRgb p = picture.pixel(x, y);
            sum += qRed(p) + qGreen(p) + qBlue(p);
            ++n;
        }
    return n ? sum / (3.0 * n) : 0.0;
}

class SePaStarted : public FreshHome
{
};

TEST_F(SePaStarted, TheStartedEditorOpensThePainterOverTheProjectsMasks)
{
    HDRMainWindow* w = Build();
    w->m_pHDRStatistic = nullptr;
    AnswerBoxesWith(QStringLiteral("Ok"));
    w->loadExposureLatitude(TestSupport::SmallSampleBracket(), true);
    ASSERT_NE(w->Document()->Series(), nullptr);
    w->postProcessing();
    w->Document()->FinishRenders();
    int pw = 0, ph = 0;
    ASSERT_NE(w->GetActualPPBuffer(&pw, &ph), nullptr);

    // Painted in the window: the left half of the "brighter" mask, the mask switched on; the view's
    // place and the unpainted picture there are kept for the comparison.
    CSelectivePainter* painter = w->m_pSelectivePainter;
    const D kind(D::eSTANDARD, D::eEXPOSE_POS);
    QRect viewRect;
    QImage reference;
    bool markerGreen = false;
    CToolWindowOpeners::SetModalRunner(
        [&](QDialog*)
        {
            QTimer::singleShot(0, painter, [&] {
                CSePa_MaskContainer* masks = painter->m_pMaskContainer;
                const CSePa_Image* view = painter->GetImageView();
                viewRect = view->GetPaintingRect().translated(view->mapTo(painter, QPoint(0, 0)));
                reference = painter->grab().toImage();
                CSePa_MaskBuffer* m = masks->AccessMask(kind);
                for (int y = 0; y < ph; ++y)
                    std::fill(m->Data() + static_cast<size_t>(y) * pw, m->Data() + static_cast<size_t>(y) * pw + pw / 2,
                              65535);
                m->SetOccupied(true);
                masks->GetParam(kind)->bActive = true;
                painter->Update(0);
                const CSePa_MaskControls* controls = painter->m_pMaskControls;
                for (int row = 0; row < controls->SubTypeSelector()->count(); ++row)
                    if (controls->SubTypeSelector()->itemText(row) == controls->SubTypeName(0, D::eEXPOSE_POS))
                        markerGreen = controls->SubTypeSelector()->itemIcon(row).cacheKey() ==
                                      controls->ActiveMarker().cacheKey();
                painter->OnClose();
            });
            EXPECT_TRUE(painter->Show());
        });
    w->selectivePainterAct->trigger();
    CToolWindowOpeners::SetModalRunner(nullptr);
    EXPECT_TRUE(markerGreen);
    ASSERT_FALSE(viewRect.isEmpty());
    const QString project = m_home.path() + QStringLiteral("/Painted.lumivexProject");
    w->Document()->SetProjectPath(project);
    ASSERT_TRUE(w->saveProjectFile());
    ASSERT_TRUE(QFileInfo(CProjectFile::DataFolderOf(project) + QStringLiteral("/SelectivePainter/StandardMask01.dat"))
                    .isFile());
    m_window.reset();

    QTemporaryDir home, runtime;
    ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    const QString grabs = QCoreApplication::applicationDirPath() + QStringLiteral("/selectivepainter_grabs");
    QDir().mkpath(grabs);
    const QString grab = grabs + QStringLiteral("/started_painter.png");
    QFile::remove(grab);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HALVERO_TEST_QUIT_AFTER_SHOW_MS"), QStringLiteral("1500"));
    env.insert(QStringLiteral("HALVERO_TEST_NO_FACTORY_ADDON"), QStringLiteral("1"));
    env.insert(QStringLiteral("OCL_ICD_VENDORS"), runtime.path());
    env.insert(QStringLiteral("HALVERO_TEST_NO_PROBE"), QStringLiteral("1")); // taken as no GPU
    started_language::SetLanguage(env, QStringLiteral("de_DE"));
    env.insert(QStringLiteral("HALVERO_TEST_TRIGGER_AFTER_SHOW"),
               QStringLiteral("m_pPostProcessingDockWidget,@WaitResult,selectivePainterAct"));
    env.insert(QStringLiteral("HALVERO_TEST_GRAB_WINDOW"), grab);
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(HALVERO_EDITOR_EXE), {project});
    ASSERT_TRUE(editor.waitForFinished(600000));
    const QByteArray out = editor.readAllStandardOutput();
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().constData();
    EXPECT_EQ(out.indexOf("Test trigger not found"), -1) << out.constData();

    const QImage picture(grab);
    ASSERT_FALSE(picture.isNull());
    // The German catalogue's title of the window.
    EXPECT_EQ(picture.text(QStringLiteral("Title")), QStringLiteral("Selektives Malen"));
    ASSERT_EQ(picture.size(), reference.size());
    // The view's halves, a margin away from the middle and the edges.
    const int half = viewRect.width() / 2;
    const QRect left(viewRect.left() + 4, viewRect.top() + 4, half - 12, viewRect.height() - 8);
    const QRect right(viewRect.left() + half + 8, viewRect.top() + 4, half - 12, viewRect.height() - 8);
    EXPECT_GT(SePaStartedMean(picture, left), SePaStartedMean(reference, left) + 10.0);
    EXPECT_NEAR(SePaStartedMean(picture, right), SePaStartedMean(reference, right), 1.0);
}
} // namespace window_started_test
