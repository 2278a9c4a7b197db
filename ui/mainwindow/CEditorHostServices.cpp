/*
 * Passes the series model's requests on to the progress service and to the main window, the
 * preview and the post-processing dock. The widgets are reached through global pointers, which are
 * read at each call because a widget may not exist yet. When the one needed is missing, most
 * members fall back to the headless base class. Calls that act on the main window run directly on
 * the GUI thread and are queued to it from other threads, so a worker goes on without waiting for
 * them.
 */
#include "mainwindow/CEditorHostServices.h"

#include <algorithm>

#include "services/CDialogAnswerer.h"
#include "settings/CDocumentSettings.h"
#include "preview/HDRImagePreview.h"
#include "mainwindow/HDRMainWindow.h"
#include "settings/CAppOptions.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "kit/HDRProgressThread.h"
#include "services/HDRStatistic.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include "MP_calc.h"
#include "runtime/kernelthreads.h"

void CEditorHostServices::AddMessage(int category, const QString& text, int level, float progress)
{
    if (category < 0)
    {
        // The text and the level are dropped here. A negative progress such as -1 posts nothing at
        // all, while 0.0 still goes through.
        if (progress >= 0.0f)
            C_AddMessage(-1, progress);
        return;
    }
    // The level is raised to at least 0 before the cast, since -3 as a quint32 would become
    // 4294967293.
    HDRProgressThread::AddMessage(static_cast<quint32>(category), text,
                                  static_cast<quint32>(std::max(0, level)), progress);
}

void CEditorHostServices::AddProgress(int category, float progress)
{
    if (category < 0)
    {
        C_AddMessage(-1, progress);
        return;
    }
    HDRProgressThread::AddMessage(static_cast<quint32>(category), progress);
}

void CEditorHostServices::OpenCategory(int category, bool closeSet)
{
    if (category < 0)
        return;
    HDRProgressThread::OpenCategory(static_cast<quint32>(category), closeSet);
}

void CEditorHostServices::SetTitle(const QString& title)
{
    HDRProgressThread::SetTitle(title);
}

void CEditorHostServices::NotifyChanged()
{
    HDRMainWindow* window = g_pHDRMainWindow;
    if (!window)
    {
        CHeadlessHostServices::NotifyChanged();
        return;
    }
    if (QThread::currentThread() == window->thread())
    {
        window->NotifyDocumentChanged();
        return;
    }
    // The epoch is read now, on the calling thread, so the queued call carries the value from the
    // time of the change and not from the time it is delivered. With the window as context object,
    // Qt drops the call if the window is destroyed first.
    const quint64 epoch = window->ChangeNoticeEpoch();
    QMetaObject::invokeMethod(
        window, [window, epoch] { window->NotifyDocumentChangedFrom(epoch); }, Qt::QueuedConnection);
}

int CEditorHostServices::GetSaveMode()
{
    HDRMainWindow* window = g_pHDRMainWindow;
    return window ? window->SaveMode() : CHeadlessHostServices::GetSaveMode();
}

namespace
{
// Runs the window's member on the GUI thread: directly there, queued from any other thread.
template <typename F>
void OnGuiThread(F f)
{
    HDRMainWindow* window = g_pHDRMainWindow;
    if (!window)
        return;
    if (QThread::currentThread() == window->thread())
    {
        f(window);
        return;
    }
    // The functor is copied into the queued call and runs after this function has returned, so it
    // must not hold references to the caller's locals.
    QMetaObject::invokeMethod(
        window, [window, f] { f(window); }, Qt::QueuedConnection);
}
} // namespace

void CEditorHostServices::FitToScreenOnFirstCalculation()
{
    // Tested here because OnGuiThread does nothing without a window, and the headless answer would
    // then be skipped.
    if (!g_pHDRMainWindow)
        return CHeadlessHostServices::FitToScreenOnFirstCalculation();
    OnGuiThread([](HDRMainWindow* w) { w->FitToScreenOnFirstCalculation(); });
}

void CEditorHostServices::UpdateCompareWindow()
{
    if (!g_pHDRMainWindow)
        return CHeadlessHostServices::UpdateCompareWindow();
    OnGuiThread([](HDRMainWindow* w) { w->UpdateCompareWindow(); });
}

bool CEditorHostServices::IsPostProcessingDockVisible()
{
    HDRMainWindow* window = g_pHDRMainWindow;
    return window ? window->m_bPostProcessingDockVisible.load() : false;
}

void CEditorHostServices::SetLuminanceRGBBySliderValues()
{
    // The options window writes its weights into the document settings.
    ApplyLuminanceWeights(DocumentSettings()->PostProcessingModes());
}

bool CEditorHostServices::GetPreviewAreaSize(int* width, int* height)
{
    const HDRImagePreview* preview = g_pHDRImagePreview;
    if (!preview)
        return CHeadlessHostServices::GetPreviewAreaSize(width, height);
    const QSize size = preview->PreviewAreaSize();
    // Either pointer may be null when the caller wants only one dimension; the result is still
    // true.
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
    return true;
}

bool CEditorHostServices::IsKernelInCatalogue(const QString& kernel)
{
    HDRPostProcessingDockWidget* dock = g_pHDRPostProcessingDockWidget;
    return dock ? dock->IsKernelInWidgetList(kernel) : CHeadlessHostServices::IsKernelInCatalogue(kernel);
}

void CEditorHostServices::ShowCriticalError(const QString& title, const QString& text)
{
    QCoreApplication* app = QCoreApplication::instance();
    // The cast fails for a null instance as well as for an application without widgets, so app is
    // known to be valid below this block.
    if (!qobject_cast<QApplication*>(app))
    {
        CHeadlessHostServices::ShowCriticalError(title, text);
        return;
    }
    // Title and text are captured by value because a queued box opens after the caller's strings
    // may have gone.
    const auto show = [title, text]
    {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
        CDialogAnswerer::ExecMessageBox(&box);
    };
    // Widgets belong to the GUI thread: a worker (the batch's run) queues the box and goes on.
    if (QThread::currentThread() == app->thread())
        show();
    else
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
}

void CEditorHostServices::HandleStatistic(const QString& key, double value)
{
    HDRMainWindow* window = g_pHDRMainWindow;
    // A missing window and a window without statistics both end as null, so one test covers the
    // two cases.
    HDRStatistic* statistic = window ? window->m_pHDRStatistic : nullptr;
    if (!statistic)
    {
        CHeadlessHostServices::HandleStatistic(key, value);
        return;
    }
    statistic->HandleValue(key, HDRStatistic::AmountFromDouble(value));
}
