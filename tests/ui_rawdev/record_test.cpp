// The record the worker threads read: it equals the controls after every way they change, read from
// another thread, and a load under the editor's host develops with it.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "exposure/CExposure.h"
#include "exposure/ExposureKernels.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/HDRSlider.h"
#include "rawdev_support.h"
#include "settings/CDocumentSettings.h"

namespace
{
// Checks that the shared RAW record follows the window and that developing a picture uses it. One
// test walks a single window through a series of changes and after each compares the record,
// fetched on a new thread, with the controls. The other develops the same small picture under the
// editor's host and then the headless one, and compares the kernel calls. Those calls are
// collected in one global list by a hook that is installed only while Develop runs, so two
// developments must not overlap.
SRawDevSettings ReadFromWorker()
{
    SRawDevSettings r;
    // The lambda writes into the local r by reference, so the thread has to be joined before r is
    // read or goes out of scope.
    std::thread t([&r] { r = DocumentSettings()->RawDev(); });
    t.join();
    return r;
}

struct SSeen
{
    std::string name;
    // Held by value, so the entries of both runs can still be compared after the developments have
    // ended.
    MP_Params params;
};
// Guards the appends in Record. Develop clears and copies the list without it, which relies on no
// kernel call running outside DevelopRAW.
std::mutex g_seenMutex;
std::vector<SSeen> g_seen;

bool Record(const char* name, unsigned, unsigned, const MP_Params* params)
{
    std::lock_guard<std::mutex> lock(g_seenMutex);
    g_seen.push_back({name, *params});
    return false; // the sequence is what counts here, not the pixels
}

// Develops a uniform picture (red, green, blue at 0.2, 0.4, 0.6) under the installed host.
std::vector<SSeen> Develop()
{
    CExposure e;
    e.m_uiWidth = 16, e.m_uiHeight = 8, e.m_uiPreviewWidth = 8, e.m_uiPreviewHeight = 4;
    // The sizes are set before the buffer is created, and the buffer must exist before the loop
    // fills it. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_TRUE(e.CreateBuffer());
    for (unsigned i = 0; i < 16 * 8; ++i)
    {
        // Three interleaved 16-bit channels per pixel, scaled by 65535: 0.2 gives 13107, 0.4 gives
        // 26214 and 0.6 gives 39321.
        e.m_pusBuffer[i * 3 + 0] = 13107;
        e.m_pusBuffer[i * 3 + 1] = 26214;
        e.m_pusBuffer[i * 3 + 2] = 39321;
    }
    e.m_strFileName = QStringLiteral("raw.dng");
    g_seen.clear();
    // Kept so that the hook found here is put back afterwards and later tests do not go on
    // recording.
    const ExposureKernelHook previous = GetExposureKernelHook();
    SetExposureKernelHook(&Record);
    ::testing::internal::CaptureStdout();
    e.DevelopRAW(-1.0f);
    ::testing::internal::GetCapturedStdout();
    SetExposureKernelHook(previous);
    return g_seen;
}
} // namespace

TEST_F(RawDevTest, RecordFollowsEveryChangePath)
{
    // All three values differ from the defaults, so the last path has something to reset.
    WriteIni({"m_pOptimizeGroupBox=true", "m_pDeGhostSlider=0.8", "m_pColorspaceComboBox=5"});
    HDRRAWDevelopmentWindow* w = Build();
    Show(w);
    // The paths run in this order on one window and build on each other; "recovered" needs the
    // states that "group states" remembered just before.
    struct
    {
        const char* path;
        std::function<void()> change;
    } const paths[] = {
        {"file", [] {}},
        {"group by key", [&] { ToggleGroup(w->m_pWhiteBalanceGroupBox); }},
        {"preset slot", [&] { ClickRow(w->m_pWhiteBalanceListWidget, 4); }},
        {"bar slot",
         [&] {
             QTest::mouseClick(w->m_pWhiteBalanceColorLabel, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
         }},
        {"quality slot", [&] { QTest::mouseClick(w->m_pDenoiseQualityButton1, Qt::LeftButton); }},
        {"plain check box", [&] { ClickBox(w->m_pDenoiseHotPixelCheckBox); }},
        {"slider by key", [&] { QTest::keyClick(w->m_pDenoiseSlider->Bar(), Qt::Key_Left); }},
        {"combo by key", [&] { QTest::keyClick(w->m_pAlignmentReduceArtifactsComboBox, Qt::Key_Up); }},
        {"dock copy",
         [&]
         {
             // The value is set before the signal goes out, so a handler that reads the slider
             // finds 90.
             Dock()->m_pDeGhostSlider->SetValueInt(90);
             emit Dock()->m_pDeGhostSlider->valueUpdated();
         }},
        {"group states",
         [&]
         {
             // Remembering comes first; after the disabling there would only be unchecked groups
             // to remember.
             w->rememberGroupboxStates();
             w->disableAllGroupboxStates();
         }},
        {"recovered", [&] { w->recoverGroupboxStates(); }},
        {"defaults", [&] { QTest::mouseClick(w->m_pDefaultButton, Qt::LeftButton); }},
    };
    SRawDevSettings previous = ReadFromWorker();
    for (const auto& p : paths)
    {
        SCOPED_TRACE(p.path);
        p.change();
        const SRawDevSettings read = ReadFromWorker();
        // Only the controls' side is clamped, so the record itself must already be within its
        // limits.
        EXPECT_TRUE(SameSettings(read, w->SettingsFromControls().Clamped()));
        // The "file" entry changes nothing after the baseline was read, so it is the one path
        // allowed to leave the record as it was.
        if (std::string(p.path) != "file")
        {
            EXPECT_FALSE(SameSettings(read, previous)) << "the path changed nothing";
        }
        previous = read;
    }
    EXPECT_TRUE(SameSettings(w->SettingsFromControls(), SRawDevSettings::WindowDefaults()));
}

TEST_F(RawDevTest, LoadDevelopsWithTheWindowsRecord)
{
    HDRRAWDevelopmentWindow* w = Build();
    Show(w);
    ToggleGroup(w->m_pWhiteBalanceGroupBox); // "automatisch" is current
    // Quality button 1 is not the default, so the record differs from the defaults here too.
    QTest::mouseClick(w->m_pDenoiseQualityButton1, Qt::LeftButton);
    const std::vector<SSeen> editor = Develop();

    // The same record through the headless host gives the same sequence and blocks.
    IHostServices* installed = HostServices();
    DocumentSettings()->SetRawDev(w->SettingsFromControls());
    SetHostServices(nullptr);
    const std::vector<SSeen> headless = Develop();
    // The host goes back before the first ASSERT, since a failing ASSERT leaves the test at once
    // and later tests would run without it.
    SetHostServices(installed);
    HeadlessHostServices()->Clear();
    DocumentSettings()->SetRawDev(SRawDevSettings());

    ASSERT_EQ(editor.size(), headless.size());
    ASSERT_FALSE(editor.empty());
    for (size_t i = 0; i < editor.size(); ++i)
    {
        EXPECT_EQ(editor[i].name, headless[i].name);
        // Compares the parameter array bit for bit, without a tolerance; the other members of the
        // block are not compared.
        EXPECT_EQ(std::memcmp(&editor[i].params.p, &headless[i].params.p, sizeof(editor[i].params.p)), 0)
            << i;
    }
    // Automatic white balance measures the picture: the squared averages, no fixed cast.
    const SSeen& combined = editor.back();
    EXPECT_EQ(combined.name, "MP_calcPixelCombinedPrePass");
    // The squares of the channel values: 0.2 gives 0.04, 0.4 gives 0.16 and 0.6 gives 0.36.
    EXPECT_NEAR(combined.params.p[2][0], 0.04f, 1e-5f);
    EXPECT_NEAR(combined.params.p[2][1], 0.16f, 1e-5f);
    EXPECT_NEAR(combined.params.p[2][2], 0.36f, 1e-5f);
}
