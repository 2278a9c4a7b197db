// The RAW adjustment window over a small 16-bit series of its own: exposures with maker, model and
// ISO, a chain whose kernel calls are recorded (and skipped) and can be held until the test lets go,
// and a modal run driven from inside its event loop.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "settings/CAppOptions.h"
#include "document/CDocument.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "postprocessing/CPostProcessing.h"
#include "services/CDialogAnswerer.h"
#include "box_answer.h"
#include "rawadjust_ui_support.h"
#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleControls.h"
#include "windows/raw/CRawModuleImage.h"
#include "windows/raw/CRawModuleParts.h"
#include "windows/raw/CRawModuleProfileControls.h"
#include "windows/options/HDROptionsWindow.h"

namespace RawWindowTest
{
// The chain's kernel calls: counted, skipped (the chain's copy of the source stays), and held while
// Hold(true) until Hold(false).
struct SKernelGate
{
    std::mutex mutex;
    std::condition_variable cv;
    bool bHold = false;
    int iWaiting = 0;
    std::vector<std::string> names;
};
inline SKernelGate& Gate()
{
    static SKernelGate gate;
    return gate;
}
inline bool KernelHook(const SPostProcessingCall& call)
{
    SKernelGate& g = Gate();
    std::unique_lock<std::mutex> lock(g.mutex);
    g.names.emplace_back(call.name ? call.name : "");
    ++g.iWaiting;
    g.cv.wait(lock, [&] { return !g.bHold; });
    --g.iWaiting;
    return false;
}
inline void Hold(bool hold)
{
    {
        std::lock_guard<std::mutex> lock(Gate().mutex);
        Gate().bHold = hold;
    }
    Gate().cv.notify_all();
}
inline bool HeldInKernel()
{
    std::lock_guard<std::mutex> lock(Gate().mutex);
    return Gate().iWaiting > 0;
}
inline size_t KernelCalls()
{
    std::lock_guard<std::mutex> lock(Gate().mutex);
    return Gate().names.size();
}

class CWindowFixture : public RawAdjustUiTest::CHomeFixture
{
protected:
    void SetUp() override
    {
        CHomeFixture::SetUp();
        Hold(false);
        {
            std::lock_guard<std::mutex> lock(Gate().mutex);
            Gate().names.clear();
        }
        SetPostProcessingKernelHook(&KernelHook);
        m_pOptions = std::make_unique<HDROptionsWindow>(nullptr);
        SetSafetyQuestions(false);
        CDialogAnswerer::SetBoxAnswerer(box_answer::YesOrNo(&m_lstBoxes, &m_bAnswerYes));
    }
    void TearDown() override
    {
        Hold(false);
        m_pWindow.reset();
        SetPostProcessingKernelHook(nullptr);
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        m_document.TakeSeries();
        m_sSeries.m_vecExposures.clear();
        for (CExposure* e : m_vExposures)
            delete e;
        m_vExposures.clear();
        m_pOptions.reset();
        CHomeFixture::TearDown();
    }
    void SetSafetyQuestions(bool on)
    {
        const QSignalBlocker block(m_pOptions->m_pAutoSafeBoxCheckBox);
        m_pOptions->m_pAutoSafeBoxCheckBox->setChecked(on);
        // The box is set without its notice; the options record is what the tools read.
        AppOptions()->Change(CAppOptions::eAutomatics, [on](SAppOptions& o) { o.automatics.bSafetyQuestions = on; });
    }
    // real exposures (the first is the master) and synthetic ones; previews pw x ph, full size twice.
    void MakeSeries(int real, int synthetic, unsigned pw = 200, unsigned ph = 150)
    {
        for (int i = 0; i < real + synthetic; ++i)
        {
            auto* e = new CExposure();
            e->SetCameraMaker(QStringLiteral("Testcam"));
            e->SetCameraModel(QStringLiteral("TC-1"));
            e->SetISOSpeedRatings(200);
            e->m_bMaster = i == 0;
            e->m_bSynthetic = i >= real;
            e->m_strFileName = QStringLiteral("exposure_%1.tif").arg(i);
            e->m_uiPreviewWidth = pw;
            e->m_uiPreviewHeight = ph;
            e->m_pusPreviewBuffer = Picture(pw, ph, i);
            e->m_uiWidth = 2 * pw;
            e->m_uiHeight = 2 * ph;
            e->m_pusBuffer = Picture(2 * pw, 2 * ph, i);
            m_vExposures.push_back(e);
            m_sSeries.m_vecExposures.append(e);
        }
        Present();
    }
    // The window's document shows the fixture's series (which the fixture keeps owning).
    void Present()
    {
        if (!m_document.Series())
            m_document.AdoptSeries(&m_sSeries);
    }
    static unsigned short* Picture(unsigned w, unsigned h, int shift)
    {
        auto* p = static_cast<unsigned short*>(std::malloc(static_cast<size_t>(w) * h * 6));
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                unsigned short* px = p + (static_cast<size_t>(y) * w + x) * 3;
                px[0] = static_cast<unsigned short>((x * 65535u) / w);
                px[1] = static_cast<unsigned short>((y * 65535u) / h);
                px[2] = static_cast<unsigned short>((static_cast<unsigned>(shift) * 9000u + x * y) & 0xFFFF);
            }
        return p;
    }
    CRawModule* Window()
    {
        if (!m_pWindow)
        {
            m_pWindow = std::make_unique<CRawModule>(nullptr);
            m_pWindow->setDocument(&m_document);
        }
        return m_pWindow.get();
    }
    // Runs the window's Show with step called inside its event loop once the first calculations are
    // done (step closes the window); a watchdog closes it after 20 s.
    void RunShow(const std::function<void(CRawModule*)>& step)
    {
        CRawModule* w = Window();
        // A timer of its own, not a queued call: the step waits in nested event loops, and queued
        // calls posted meanwhile (a calculation's end) must not queue behind the one running.
        QTimer::singleShot(1, Qt::PreciseTimer, w,
                           [this, w, step]
                           {
                               WaitIdle(w);
                               step(w);
                           });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, w,
                         [w]
                         {
                             ADD_FAILURE() << "the window stayed open";
                             Hold(false);
                             w->done(QDialog::Rejected);
                         });
        watchdog.start(20000);
        w->Show();
    }
    // Lets the event loop run until the condition holds; false after ms.
    static bool WaitFor(const std::function<bool()>& done, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!done())
        {
            if (t.elapsed() > ms)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    // Lets the event loop run until no calculation runs or waits.
    static bool WaitIdle(CRawModule* w, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
        {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            bool busy = CRawModuleLabel::g_pCalcThread || w->m_pImage->NeedsCalc();
            // Thumbnails out of view wait for a scroll.
            for (int i = 0; w->m_pExposureSeries->isVisible() && i < w->m_pExposureSeries->GetNumExposures();
                 ++i)
            {
                const CRawModuleExposureLabel* label = w->m_pExposureSeries->Exposure(i)->m_pLabel;
                busy = busy || (label->NeedsCalc() && !label->visibleRegion().isEmpty());
            }
            if (!busy)
                return true;
        }
        return false;
    }

    std::unique_ptr<HDROptionsWindow> m_pOptions;
    CExposureSeries m_sSeries;
    CDocument m_document;
    std::vector<CExposure*> m_vExposures;
    std::unique_ptr<CRawModule> m_pWindow;
    QStringList m_lstBoxes;
    bool m_bAnswerYes = false;
};
} // namespace RawWindowTest
