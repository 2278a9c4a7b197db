/*
 * Fakes the host that the dock talks to, so that dock tests can run without real pictures. A merge
 * only fills a small buffer with one grey, computed from the raw settings by m_luminance, and the
 * deghosting calls log their name and the block-user mode before merging in real-time mode. The
 * dock's search reaches the same state through FakeDeGhostSteps and SearchStep, which takes a
 * mutex because it may run on another thread. The fixture sets the global options, builds the dock
 * under the fake host and restores everything in TearDown.
 */
#include "mergedock_host_support.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QThread>

#include <cmath>

#include "services/CDialogAnswerer.h"
#include "box_answer.h"
#include "settings/CDocumentSettings.h"
#include "views/MP_stats.h"

namespace
{
constexpr int kSide = 4;
}

FakeMergeHost::FakeMergeHost() : m_buffer(static_cast<size_t>(kSide * kSide * 3), 0)
{
    // The default ignores the settings, so each merge gives the same mid grey until a test assigns
    // another function.
    m_luminance = [](const SRawDevSettings&) { return 0.5f; };
}

void FakeMergeHost::Merge()
{
    MergeWith(DocumentSettings()->RawDev());
}

void FakeMergeHost::MergeWith(const SRawDevSettings& raw)
{
    ++m_iMerges;
    const float l = m_luminance(raw);
    // Clamped before scaling so that the cast cannot wrap. A luminance of 0.5 gives 32767.5, which
    // lround takes to 32768.
    const auto grey = static_cast<unsigned short>(std::lround(std::min(1.0f, std::max(0.0f, l)) * 65535.0f));
    std::fill(m_buffer.begin(), m_buffer.end(), grey);
}

void FakeMergeHost::MergeInRealTime()
{
    if (COptions::getInstance()->m_bRealTimeMode)
        Merge();
}

void FakeMergeHost::operatorUpdatedForced()
{
    CountingParent::operatorUpdatedForced();
    MergeInRealTime();
}

void FakeMergeHost::DeGhostHDROnly()
{
    m_listCalls << QStringLiteral("DeGhostHDROnly");
    // Records the mode at the moment of the call. The deghosting steps add an entry here, while
    // exit and the preview toggle only add to m_listCalls, so the two lists need not share
    // indexes.
    m_vecBlockUserAtStep.push_back(MP_UI_GetBlockUserMode());
    MergeInRealTime();
}

void FakeMergeHost::DeGhostFull()
{
    m_listCalls << QStringLiteral("DeGhostFull");
    m_vecBlockUserAtStep.push_back(MP_UI_GetBlockUserMode());
    // Remembers the scene the weights were made for. DeGhostHDROnly leaves it alone and
    // DeGhostErase sets it to -1 for no weights.
    m_iWeightsScene = DocumentSettings()->RawDev().iDeGhostLocalMethod;
    MergeInRealTime();
}

void FakeMergeHost::DeGhostErase()
{
    m_listCalls << QStringLiteral("DeGhostErase");
    m_vecBlockUserAtStep.push_back(MP_UI_GetBlockUserMode());
    m_iWeightsScene = -1;
    MergeInRealTime();
}

namespace
{
// Forwards each search step to the host through a plain pointer, so the host has to outlive the
// steps object.
class FakeDeGhostSteps : public IDeGhostSteps
{
public:
    explicit FakeDeGhostSteps(FakeMergeHost* host) : m_pHost(host) {}
    void Full(const SRawDevSettings& raw) override { m_pHost->SearchStep("DeGhostFull", raw, true); }
    void Merge(const SRawDevSettings& raw) override { m_pHost->SearchStep("DeGhostHDROnly", raw, false); }
    float MeanLuminance() override { return m_pHost->ResultLuminance(); }

private:
    FakeMergeHost* m_pHost;
};
} // namespace

std::unique_ptr<IDeGhostSteps> FakeMergeHost::CreateDeGhostSteps()
{
    return std::make_unique<FakeDeGhostSteps>(this);
}

void FakeMergeHost::SearchStep(const char* name, const SRawDevSettings& raw, bool weights)
{
    // Runs before the lock is taken, so a hook that waits does not hold the mutex.
    if (m_onSearchStep)
        m_onSearchStep();
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        ++m_iSearchStepsOnGuiThread;
    // Covers the logs, the weights and the buffer that MergeWith fills.
    const std::lock_guard<std::mutex> lock(m_searchMutex);
    m_listCalls << QLatin1String(name);
    m_vecBlockUserAtStep.push_back(MP_UI_GetBlockUserMode());
    if (weights)
        m_iWeightsScene = raw.iDeGhostLocalMethod;
    // Merges with the settings passed in, not with those in the document as Merge() does.
    if (COptions::getInstance()->m_bRealTimeMode)
        MergeWith(raw);
}

float FakeMergeHost::ResultLuminance() const
{
    int width = 0, height = 0;
    const unsigned short* buffer = GetActualHDRBuffer(&width, &height);
    if (!buffer)
        return 0.0f;
    const float l = MP_UI_GetAverageLuminanceFull(buffer, float(width), float(height));
    // Without a finite luminance the result counts as black.
    return std::isfinite(l) ? std::min(1.0f, std::max(0.0f, l)) : 0.0f;
}

unsigned short* FakeMergeHost::GetActualHDRBuffer(int* width, int* height) const
{
    *width = m_bHasResult ? kSide : 0;
    *height = m_bHasResult ? kSide : 0;
    // The interface wants a writable pointer, but the buffer still belongs to the fake host.
    return m_bHasResult ? const_cast<unsigned short*>(m_buffer.data()) : nullptr;
}

void FakeMergeHost::exit()
{
    m_listCalls << QStringLiteral("exit");
    // Kept at the time of the call, because TearDown sets the global mode back.
    m_iAskForSaveAtExit = MP_UI_GetAskForSaveProjectMode();
}

void FakeMergeHost::TogglePreviewModeButton()
{
    m_listCalls << QStringLiteral("TogglePreviewModeButton");
    COptions::getInstance()->m_bPreviewMode = !COptions::getInstance()->m_bPreviewMode;
}

void MergeDockHostTest::SetUp()
{
    m_bPreviewMode = COptions::getInstance()->m_bPreviewMode;
    m_bRealTime = COptions::getInstance()->m_bRealTimeMode;
    // The old weights are saved before the next call replaces them.
    MP_UI_GetLuminanzConvRGB(&m_afLuminance[0], &m_afLuminance[1], &m_afLuminance[2]);
    // Weights that sum to one: a grey result's luminance is its grey level.
    MP_UI_SetLuminanzConvRGB(0.25f, 0.5f, 0.25f);
    m_iKernelOutput = MP_UI_GetShowExexcuteKernelOutput();
    m_iAskForSave = MP_UI_GetAskForSaveProjectMode();
    COptions::getInstance()->m_bPreviewMode = true;
    COptions::getInstance()->m_bRealTimeMode = true;
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
}

void MergeDockHostTest::TearDown()
{
    // The answerer was given pointers to members of this fixture, so it is removed first.
    CDialogAnswerer::SetBoxAnswerer(nullptr);
    host = nullptr;
    MergeDockTest::TearDown();
    COptions::getInstance()->m_bPreviewMode = m_bPreviewMode;
    COptions::getInstance()->m_bRealTimeMode = m_bRealTime;
    MP_UI_SetLuminanzConvRGB(m_afLuminance[0], m_afLuminance[1], m_afLuminance[2]);
    MP_UI_SetShowExexcuteKernelOutput(m_iKernelOutput);
    MP_UI_SetAskForSaveProjectMode(m_iAskForSave);
    MP_UI_SetBlockUserMode(0);
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());
}

HDROperatorDockWidget* MergeDockHostTest::BuildHosted()
{
    auto fake = std::make_unique<FakeMergeHost>();
    // Taken before the move, which leaves `fake` empty. The parent owns the host and `host` only
    // points to it.
    host = fake.get();
    m_parent = std::move(fake);
    ::testing::internal::CaptureStdout();
    dock = new HDROperatorDockWidget(QStringLiteral("HDR Algorithmen"), m_parent.get());
    JoinDocument();
    ::testing::internal::GetCapturedStdout();
    Show();
    // Gives the dock a result to work with from the start; this merge is already in m_iMerges when
    // the test begins.
    host->Merge();
    return dock;
}

void MergeDockHostTest::Answer(bool yes)
{
    // The answerer gets the address of this member, not its value.
    m_bAnswerYes = yes;
    CDialogAnswerer::SetBoxAnswerer(
        box_answer::YesOrNo(&m_listQuestions, &m_bAnswerYes, &m_listQuestionTexts));
}
