// The merge dock under a fake main window: it records the steps the dock asks for, and its "merge"
// writes a small grey result whose mean luminance a test chooses (a constant or a function of the
// de-ghosting settings the merge would read). Real-time mode decides whether a step re-merges.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "host/COptions.h"
#include "host/IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "docks/merge/IMergeDockHost.h"
#include "MP_calc.h"
#include "mergedock_support.h"

class FakeMergeHost : public CountingParent, public IMergeDockHost
{
    Q_OBJECT
public:
    FakeMergeHost();

    // The mean luminance a merge writes; the settings are what the series would read.
    std::function<float(const SRawDevSettings& raw)> m_luminance;
    bool m_bHasResult = true;
    bool m_bPreviewButtonVisible = true;
    // Every request in order; the block-user switch as each step found it.
    QStringList m_listCalls;
    std::vector<int> m_vecBlockUserAtStep;
    int m_iMerges = 0;
    // The scene kind of the weight maps: set when they are recomputed.
    int m_iWeightsScene = -1;

    void DeGhostHDROnly() override;
    void DeGhostFull() override;
    void DeGhostErase() override;
    // The search's steps: on its worker they record "DeGhostFull" and "DeGhostHDROnly" as the single
    // steps do and merge in real-time mode with the luminance function above.
    std::unique_ptr<IDeGhostSteps> CreateDeGhostSteps() override;
    unsigned short* GetActualHDRBuffer(int* width, int* height) const override;
    void SaveDepthMap() override { m_listCalls << QStringLiteral("SaveDepthMap"); }
    void SendToImportApplication() override { m_listCalls << QStringLiteral("SendToImportApplication"); }
    void exit() override;
    void TogglePreviewModeButton() override;
    bool IsPreviewModeButtonVisible() const override { return m_bPreviewButtonVisible; }

    // Writes the result now (as a merge does), whatever the mode.
    void Merge();
    // The result's mean luminance, as the dock measures it.
    float ResultLuminance() const;
    // One step of the search, called on its worker thread.
    void SearchStep(const char* name, const SRawDevSettings& raw, bool weights);
    // Run at the start of every search step, on the worker.
    std::function<void()> m_onSearchStep;
    // Search steps that ran on the GUI thread.
    std::atomic<int> m_iSearchStepsOnGuiThread{0};
    int StepCount(const char* name) const { return int(m_listCalls.count(QLatin1String(name))); }
    // The ask-for-save switch as exit() found it.
    int m_iAskForSaveAtExit = -1;

public slots:
    // The dock connects by name: the derived slot is the one it finds.
    void operatorUpdatedForced();

private:
    void MergeInRealTime();
    void MergeWith(const SRawDevSettings& raw);
    std::vector<unsigned short> m_buffer;
    std::mutex m_searchMutex;
};

class MergeDockHostTest : public MergeDockTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the dock under a fake main window.
    HDROperatorDockWidget* BuildHosted();
    // Answers every question with "Ja" or "Nein" and records its title.
    void Answer(bool yes);

    FakeMergeHost* host = nullptr;
    QStringList m_listQuestions;
    QStringList m_listQuestionTexts;

private:
    bool m_bPreviewMode = true;
    bool m_bRealTime = true;
    float m_afLuminance[3] = {};
    bool m_bAnswerYes = false;
    int m_iKernelOutput = 0;
    int m_iAskForSave = 1;
};
