// The stencil painter shown on the dust picture: a modal run driven from inside its event loop, the
// options window for the safety question, and helpers that turn image positions into view points.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "settings/CAppOptions.h"
#include "services/CDialogAnswerer.h"
#include "box_answer.h"
#include "stencil_support.h"
#include "window_grab_support.h"
#include "windows/stencil/CStencilPainter.h"
#include "windows/stencil/CStencilView.h"
#include "windows/options/HDROptionsWindow.h"

namespace StencilTest
{
class CPainterFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Wide: on the large view the whole picture is too small to edit on.
        m_sPicture = MakePicture(600, 150);
        m_pOptions = std::make_unique<HDROptionsWindow>(nullptr);
        SetSafetyQuestions(false);
        CDialogAnswerer::SetBoxAnswerer(box_answer::YesOrNo(&m_lstBoxes, &m_bAnswerYes));
        window_grab_support::UseProgramIcons();
        m_pPainter = std::make_unique<CStencilPainter>(nullptr);
        // The size the window takes on a 1920 x 1080 screen (the offscreen screen is smaller).
        m_pPainter->m_iWidth = 1632;
        m_pPainter->m_iHeight = 918;
        m_pPainter->setFixedSize(1632, 918);
        m_pPainter->m_pRadarLabel->setFixedSize(226, qRound(918.0 / 1632.0 * 226.0));
    }
    void TearDown() override
    {
        m_pPainter.reset();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        m_pOptions.reset();
    }
    void SetSafetyQuestions(bool on)
    {
        const QSignalBlocker block(m_pOptions->m_pAutoSafeBoxCheckBox);
        m_pOptions->m_pAutoSafeBoxCheckBox->setChecked(on);
        // The box is set without its notice; the options record is what the tools read.
        AppOptions()->Change(CAppOptions::eAutomatics, [on](SAppOptions& o) { o.automatics.bSafetyQuestions = on; });
    }
    // Runs Show on the picture with step called inside its event loop once the window is painted; the
    // step ends the window (a watchdog closes it after 30 s).
    bool RunShow(const std::function<void(CStencilPainter*)>& step)
    {
        CStencilPainter* p = m_pPainter.get();
        QTimer::singleShot(0, p,
                           [p, step]
                           {
                               Settle();
                               step(p);
                               // A step that stopped early leaves the window open.
                               if (p->isVisible())
                                   p->accept();
                           });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, p,
                         [p]
                         {
                             ADD_FAILURE() << "the window stayed open";
                             p->done(QDialog::Rejected);
                         });
        watchdog.start(30000);
        return p->Show(m_sPicture.Data(), static_cast<unsigned>(m_sPicture.w), static_cast<unsigned>(m_sPicture.h));
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    static CStencilLabel* View(CStencilPainter* p) { return p->m_pStencilLabel; }
    static QPoint At(CStencilPainter* p, double x, double y)
    {
        return View(p)->GetImagePos(QPointF(x, y)).toPoint();
    }
    static void Wheel(QWidget* w, const QPoint& pos, int delta)
    {
        QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    // Zooms the view in until editing is possible and centres the image point (x, y).
    static void EditAt(CStencilPainter* p, double x, double y)
    {
        for (int i = 0; i < 40 && !View(p)->IsStencilEditEnabled(); ++i)
            Wheel(View(p), View(p)->rect().center(), 120);
        View(p)->OnSetZoomCenter(QPointF(x, y));
        Settle();
    }
    // Adds a stencil by a click at the image point (x, y) in new-stencil mode; `edit` first zooms the
    // view in and centres that point.
    static void AddStencilAt(CStencilPainter* p, double x, double y, bool edit = true)
    {
        if (edit)
            EditAt(p, x, y);
        p->SetNewStencil(true);
        QTest::mouseClick(View(p), Qt::LeftButton, Qt::NoModifier, At(p, x, y));
    }

    SPicture m_sPicture;
    std::unique_ptr<HDROptionsWindow> m_pOptions;
    std::unique_ptr<CStencilPainter> m_pPainter;
    QStringList m_lstBoxes;
    bool m_bAnswerYes = false;
};
} // namespace StencilTest
