// Shared pieces of the document tests: the pixels and weight maps of a series for comparison, a whole
// file read, a helper that clicks "continue" of progress windows waiting for the user, and a main
// window shared by a fixture's tests that is put back to its start between them.
#pragma once

#include <QAbstractButton>
#include "document/CDocument.h"
#include <QAbstractSlider>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QString>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QVariant>

#include <array>
#include <memory>
#include <vector>

#include "../support/window_grab_support.h"
#include "../ui_mainwindow/mainwindow_support.h"
#include "exposure/CExposure.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "kit/HDRProgressThread.h"
#include "docks/HDRExifDockwidget.h"
#include "docks/exposure/HDRExposureDockWidget.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/HDRTimelineDockWidget.h"
#include "kit/HDRSlider.h"
#include "mainwindow/HDRMainWindow.h"
#include "windows/options/HDROptionsWindow.h"
#include "windows/rawdev/HDRRAWDevelopmentWindow.h"

namespace documents_support
{
// Every exposure's pixels and manual weight map, in series order.
struct SSeriesData
{
    std::vector<std::vector<unsigned short>> images;
    std::vector<std::vector<short>> maps;
    bool operator==(const SSeriesData& o) const { return images == o.images && maps == o.maps; }
};

inline SSeriesData SeriesDataOf(const CExposureSeries* s)
{
    SSeriesData d;
    for (const CExposure* e : s->m_vecExposures)
    {
        const size_t n = size_t(e->m_uiWidth) * e->m_uiHeight;
        d.images.emplace_back(e->m_pusBuffer, e->m_pusBuffer + n * 3);
        d.maps.emplace_back(e->m_psManualWeightMap, e->m_psManualWeightMap + n);
    }
    return d;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The loaded images of the window's document (a single image gets synthetic exposures besides), -1
// without one.
inline int LoadedImages(const HDRMainWindow* w)
{
    if (!w->Document()->Series())
        return -1;
    int count = 0;
    for (const CExposure* e : w->Document()->Series()->m_vecExposures)
        count += e->m_bSynthetic ? 0 : 1;
    return count;
}

// While alive, clicks "continue" of every progress window that waits for the user (a reported error)
// and keeps the window's text of each; with a name, the first such window is grabbed under it first.
class CAutoContinue
{
public:
    explicit CAutoContinue(const QString& grabName = QString()) : m_state(std::make_shared<SState>())
    {
        m_state->grabName = grabName;
        Arm(m_state);
    }
    ~CAutoContinue() { m_state->stop = true; }
    QString Log() const { return m_state->log; }

private:
    struct SState
    {
        bool stop = false;
        QString log;
        QString grabName;
    };
    static void Arm(std::shared_ptr<SState> state)
    {
        QMetaObject::invokeMethod(
            qApp,
            [state]
            {
                if (state->stop)
                    return;
                HDRProgressThread* service = HDRProgressThread::Instance();
                if (service && service->m_pWindow && service->m_pWindow->m_pContinueButton->isVisible())
                {
                    state->log += service->m_pWindow->m_pTextEdit->toPlainText() + QLatin1Char('\n');
                    if (!state->grabName.isEmpty())
                    {
                        window_grab_support::GrabInto(QStringLiteral("ui_documents"), service->m_pWindow,
                                                      state->grabName);
                        state->grabName.clear();
                    }
                    QTest::mouseClick(service->m_pWindow->m_pContinueButton, Qt::LeftButton);
                }
                else
                    QThread::msleep(2);
                Arm(state);
            },
            Qt::QueuedConnection);
    }
    std::shared_ptr<SState> m_state;
};

// The values of every control under a widget (check boxes and radio buttons, checkable group boxes,
// line edits, combo boxes, sliders, spin boxes), to be set back later.
class CControlValues
{
public:
    void Capture(QWidget* root)
    {
        m_entries.clear();
        if (!root)
            return;
        for (QWidget* c : root->findChildren<QWidget*>())
        {
            QVariant v;
            if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable())
                v = b->isChecked();
            else if (auto* g = qobject_cast<QGroupBox*>(c); g && g->isCheckable())
                v = g->isChecked();
            else if (auto* e = qobject_cast<QLineEdit*>(c); e && !qobject_cast<QComboBox*>(e->parent()) &&
                                                            !qobject_cast<QAbstractSpinBox*>(e->parent()))
                v = e->text();
            else if (auto* x = qobject_cast<QComboBox*>(c))
                v = x->currentIndex();
            else if (auto* s = qobject_cast<QAbstractSlider*>(c))
                v = s->value();
            else if (auto* i = qobject_cast<QSpinBox*>(c))
                v = i->value();
            else if (auto* d = qobject_cast<QDoubleSpinBox*>(c))
                v = d->value();
            if (v.isValid())
                m_entries.push_back({c, v});
        }
    }
    // Sets back the controls whose value changed, with their signals, so that the window takes them as
    // it takes a user's change. Buttons to switch off go first: in an exclusive group only switching
    // the other one on switches one off.
    void Restore() const
    {
        for (bool on : {false, true})
            for (const SEntry& entry : m_entries)
                if (entry.value.typeId() == QMetaType::Bool && entry.value.toBool() == on && entry.control)
                {
                    if (auto* b = qobject_cast<QAbstractButton*>(entry.control.data()))
                    {
                        if (b->isChecked() != on)
                            b->setChecked(on);
                    }
                    else if (auto* g = qobject_cast<QGroupBox*>(entry.control.data()); g->isChecked() != on)
                        g->setChecked(on);
                }
        for (const SEntry& entry : m_entries)
        {
            QWidget* c = entry.control.data();
            if (!c || entry.value.typeId() == QMetaType::Bool)
                continue;
            if (auto* e = qobject_cast<QLineEdit*>(c); e && e->text() != entry.value.toString())
                e->setText(entry.value.toString());
            else if (auto* x = qobject_cast<QComboBox*>(c); x && x->currentIndex() != entry.value.toInt())
                x->setCurrentIndex(entry.value.toInt());
            else if (auto* s = qobject_cast<QAbstractSlider*>(c); s && s->value() != entry.value.toInt())
                s->setValue(entry.value.toInt());
            else if (auto* i = qobject_cast<QSpinBox*>(c); i && i->value() != entry.value.toInt())
                i->setValue(entry.value.toInt());
            else if (auto* d = qobject_cast<QDoubleSpinBox*>(c); d && d->value() != entry.value.toDouble())
                d->setValue(entry.value.toDouble());
        }
    }

private:
    struct SEntry
    {
        QPointer<QWidget> control;
        QVariant value;
    };
    std::vector<SEntry> m_entries;
};

// A main window shared by the tests of a fixture that change it: what a test may change is captured
// right after the construction and put back where a test built its window (Reset), so that every test
// starts from what a window of its own would show. Put back: the document (dropped without the save
// question), the options', RAW development window's, merge dock's and exposure dock's controls and what
// they publish to the worker threads and the document settings, the timeline, the undo and change counters,
// the project path and example mark, the plug-in hand-over values, the hook record, the tool
// windows, the screen mode and the EXIF sections, and the per-user folders (the test's home). After the
// test (Leave) the engine switches the tests turn go back as they were when the suite began. A test that
// must build windows of its own lets this one go first (Release); the next Reset builds it again.
class CResettableWindow : public CSharedWindow
{
public:
    HDRMainWindow* Build()
    {
        HDRMainWindow* w = CSharedWindow::Build();
        m_userDataPath = w->m_sUserDataPath;
        m_homePath = w->m_sHomePath;
        m_importApplication = w->ImportApplication();
        m_externalIndex = w->m_pOptionsWindow->GetExternalIndex();
        m_applied = w->m_pOptionsWindow->m_bApplied;
        m_applyEnabled = w->m_pOptionsWindow->m_pApplyButton->isEnabled();
        for (int i = 0; i < 4; ++i)
            m_controls[i].Capture(Panels(w)[i]);
        // The switches as the suite's first window left them, also when a test had the window built again.
        if (!m_engineCaptured)
            m_engine = SEngineSwitches::Read();
        m_engineCaptured = true;
        return w;
    }
    // Lets the window go as a window of the test would go: with its document, in the test's home.
    void Release()
    {
        CSharedWindow::Release();
        for (CControlValues& c : m_controls)
            c = CControlValues();
    }
    // Puts the window (built when there is none) back to its start, in the home folder the test set.
    HDRMainWindow* Reset()
    {
        HDRMainWindow* w = Get() ? Get() : Build();
        if (!DropBracket())
            ADD_FAILURE() << "the shared window kept its document";
        // Without a document the reset closes the tool windows and leaves the full screen.
        const int ask = MP_UI_GetAskForSaveProjectMode();
        MP_UI_SetAskForSaveProjectMode(0);
        w->newProject();
        MP_UI_SetAskForSaveProjectMode(ask);
        w->m_pExifDock->ShowDefaultCategories();
        for (const CControlValues& c : m_controls)
            c.Restore();
        // The options record follows the controls (setting the luminance weights writes it).
        HDROptionsWindow* options = w->m_pOptionsWindow;
        options->SetLuminanceRGBSliderValues(options->m_pLuminanceRSlider->GetValueF(),
                                             options->m_pLuminanceGSlider->GetValueF(),
                                             options->m_pLuminanceBSlider->GetValueF());
        options->SetExternalCheckboxByIndex(m_externalIndex);
        options->m_bApplied = m_applied;
        options->m_pApplyButton->setEnabled(m_applyEnabled);
        // The document settings take the RAW development window's controls, as at its construction.
        QMetaObject::invokeMethod(w->m_pRAWDevelopmentWindow, "Publish", Qt::DirectConnection);
        w->m_pTimelineDock->m_bLoadingUndo = false;
        w->m_pTimelineDock->Reset();
        w->setUndoLevel(-1);
        w->Document()->SetChangeCount(0);
        for (QAction* a : {w->saveProjectAct, w->saveProjectAsAct, w->setUndoAct, w->getUndoAct, w->timelineAct})
            a->setEnabled(false);
        w->Document()->ProjectPath().clear();
        w->Document()->SetExample(false);
        w->m_strSourceApplication.clear();
        w->m_strPluginType.clear();
        w->m_strSourcePath.clear();
        w->m_strExportPath.clear();
        w->m_strExportImage.clear();
        ::testing::internal::CaptureStdout();
        w->SetImportApplication(m_importApplication);
        ::testing::internal::GetCapturedStdout();
        w->m_bRawDevelopmentAccepted = false;
        w->m_uiLastLoadCategories = 0;
        w->m_bFitToScreenPending = true;
        w->m_listHookCalls.clear();
        w->m_listInterpretedMessages.clear();
        w->m_listSaveRequests.clear();
        w->m_sUserDataPath = CAppPaths::UserDataFolder() + QLatin1Char('/');
        w->m_sHomePath = CAppPaths::HomeFolder();
        return w;
    }
    // After a test, before its home goes: the document dropped, the engine switches back as they were
    // when the suite's window was built, the window's folders back to its own home.
    void Leave()
    {
        if (HDRMainWindow* w = Get())
        {
            DropBracket();
            w->m_sUserDataPath = m_userDataPath;
            w->m_sHomePath = m_homePath;
        }
        if (m_engineCaptured)
            m_engine.Write();
    }

private:
    // The engine switches the document tests turn.
    struct SEngineSwitches
    {
        int ask, rawDevOnLoad, suppressSynthetics, saveTimeline, compression, multithreading;
        float previewSize;
        static SEngineSwitches Read()
        {
            return {MP_UI_GetAskForSaveProjectMode(), MP_UI_GetRawDevOnLoadMode(),
                    MP_UI_GetSuppressAutoSyntheticsMode(), MP_UI_GetSaveTimeLineMode(),
                    MP_UI_GetBufferCompressionMode(), MP_UI_GetUseMultithreadingMode(), MP_UI_GetPreviewSize()};
        }
        void Write() const
        {
            MP_UI_SetAskForSaveProjectMode(ask);
            MP_UI_SetRawDevOnLoadMode(rawDevOnLoad);
            MP_UI_SetSuppressAutoSyntheticsMode(suppressSynthetics);
            MP_UI_SetSaveTimeLineMode(saveTimeline);
            MP_UI_SetBufferCompressionMode(compression);
            MP_UI_SetUseMultithreadingMode(multithreading);
            MP_UI_SetPreviewSize(previewSize);
        }
    };
    static std::array<QWidget*, 4> Panels(HDRMainWindow* w)
    {
        return {w->m_pOptionsWindow, w->m_pRAWDevelopmentWindow, w->m_pHDROperatorDock, w->m_pExposureSeriesDock};
    }
    CControlValues m_controls[4];
    SEngineSwitches m_engine{};
    bool m_engineCaptured = false;
    QString m_userDataPath;
    QString m_homePath;
    QString m_importApplication;
    unsigned int m_externalIndex = 0;
    bool m_applied = false;
    bool m_applyEnabled = false;
};
} // namespace documents_support
