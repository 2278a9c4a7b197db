// The profile bar over a folder of profiles: listing, the camera's own profile, selecting, saving
// and resetting with and without the safety questions, and a profile that cannot be written.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "settings/CAppOptions.h"
#include "document/CDocument.h"
#include "series/CExposureSeries.h"
#include "services/CDialogAnswerer.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "fresh_ini.h"
#include "rawadjust_ui_support.h"
#include "windows/raw/CRawModuleProfileControls.h"
#include "windows/options/HDROptionsWindow.h"

using namespace RawAdjustUiTest;
using V = SRawModuleData;

namespace
{
// Gives the profile bar a temporary home folder and a series with one exposure, and plays the part
// of the window around it. The bar reads the current values from m_sRecord through the accessor,
// and its signal copies a selected profile back into that record. Message boxes are logged and
// answered by a callback according to m_bAnswerYes. Tests put their profile files in place before
// Init(), which fills the list and adds a file for the camera when none matches.
class RawProfileBar : public CHomeFixture
{
protected:
    void SetUp() override
    {
        // Runs first because it redirects the home folder, and ProfileDir() lies below that
        // folder.
        CHomeFixture::SetUp();
        m_pOptions = std::make_unique<HDROptionsWindow>(nullptr);
        m_pMaster = new CExposure();
        m_pMaster->SetCameraMaker(QStringLiteral("NIKON CORPORATION"));
        m_pMaster->SetCameraModel(QStringLiteral("NIKON D800"));
        m_pMaster->SetISOSpeedRatings(100);
        m_pMaster->m_bMaster = true;
        m_sSeries.m_vecExposures.append(m_pMaster);
        m_sRecord = RawModuleDefaultData(Tables());
        m_pBar = std::make_unique<CRawModuleProfileControls>(nullptr);
        m_document.AdoptSeries(&m_sSeries);
        m_pBar->setDocument(&m_document);
        // Hands out the address and not a copy, so a value that a test writes straight into
        // m_sRecord is what the bar sees at its next UpdateControls().
        m_pBar->SetRecordAccessor([this] { return &m_sRecord; });
        // The window takes the selected profile over when the bar asks.
        QObject::connect(m_pBar.get(), &CRawModuleProfileControls::SigProfileDataSet,
                         [this](bool, bool)
                         {
                             ++m_iDataSet;
                             m_sRecord = *m_pBar->GetCurrentProfileData();
                             m_pBar->UpdateControls();
                         });
        CDialogAnswerer::SetBoxAnswerer(
            [this](QMessageBox* box)
            {
                // Logged before the click as "title: text", so tests can compare the whole wording
                // and count the boxes.
                m_lstBoxes << box->windowTitle() + QStringLiteral(": ") + box->text();
                auto* hdrBox = dynamic_cast<HDRMessageBox*>(box);
                // A box without a yes button gets its no button even when m_bAnswerYes is set. A
                // plain QMessageBox yields null and is not clicked.
                QPushButton* button = hdrBox && m_bAnswerYes && hdrBox->m_pYesButton ? hdrBox->m_pYesButton
                                      : hdrBox                                       ? hdrBox->m_pNoButton
                                                                                     : nullptr;
                if (button)
                    button->click();
                return 0;
            });
    }
    void TearDown() override
    {
        // The callback captures this fixture, so it is removed before any member goes away.
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        // The bar holds pointers to the document and reaches m_sRecord through the accessor, so it
        // goes first.
        m_pBar.reset();
        // The series is a member of the fixture, so the document has to give it up before either
        // is destroyed.
        m_document.TakeSeries();
        // Empties the list before the delete, so the series keeps no pointer to a deleted
        // exposure.
        m_sSeries.m_vecExposures.clear();
        delete m_pMaster;
        m_pOptions.reset();
        CHomeFixture::TearDown();
    }
    void SetSafetyQuestions(bool on)
    {
        // With its signals blocked the check box runs no handlers, which is why the option itself
        // is written separately below.
        const QSignalBlocker block(m_pOptions->m_pAutoSafeBoxCheckBox);
        m_pOptions->m_pAutoSafeBoxCheckBox->setChecked(on);
        AppOptions()->Change(CAppOptions::eAutomatics, [&](SAppOptions& o) { o.automatics.bSafetyQuestions = m_pOptions->m_pAutoSafeBoxCheckBox->isChecked(); });
    }
    void WriteProfile(const QString& fileName, const QString& name, float contrast)
    {
        CRawModuleProfile p;
        p.m_strFileName = fileName;
        p.m_sData = RawModuleDefaultData(Tables());
        p.m_sData.strName = name;
        // The hash comes from the file name, not from the displayed name; the first test checks a
        // profile the bar wrote against the same hash.
        p.m_sData.strHash = CRawModuleProfile::HashFilename(fileName);
        p.m_sData.SetValue(V::eEXPOSE_CONTRAST, contrast);
        ASSERT_TRUE(p.Store());
    }
    // Reads the profile from disk and not from the bar's list, so a test sees what was really
    // stored.
    SRawModuleData ReadBack(const QString& fileName)
    {
        const CFreshIni s(ProfileDir() + fileName);
        SRawModuleData d;
        d.Restore(*s, RawModuleDefaultData(Tables()));
        return d;
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int i = 0; i < m_pBar->m_pProfileBox->count(); ++i)
            rows << m_pBar->m_pProfileBox->itemText(i);
        return rows;
    }

    std::unique_ptr<HDROptionsWindow> m_pOptions;
    CExposureSeries m_sSeries;
    // The bar's document; it shows m_sSeries, which the fixture keeps owning.
    CDocument m_document;
    CExposure* m_pMaster = nullptr;
    SRawModuleData m_sRecord;
    std::unique_ptr<CRawModuleProfileControls> m_pBar;
    int m_iDataSet = 0;
    QStringList m_lstBoxes;
    bool m_bAnswerYes = true;
};
} // namespace

TEST_F(RawProfileBar, CameraWithoutProfileGetsItsFileAtOnce)
{
    WriteProfile(QStringLiteral("Canon.prf"), QStringLiteral("Canon EOS"), 0.6f);
    m_pBar->Init();
    // The maker "NIKON CORPORATION" and the model "NIKON D800" shrink to "Nikon D800", and the ISO
    // value is appended. The same text serves as file name and as list entry.
    EXPECT_TRUE(QFile::exists(ProfileDir() + "Nikon D800 - ISO 100.prf"));
    EXPECT_EQ(Rows(), (QStringList{"Canon EOS", "Nikon D800 - ISO 100"}));
    EXPECT_EQ(m_pBar->m_pCountLabel->text(), QStringLiteral("Profile (2):"));
    EXPECT_EQ(m_pBar->m_iAutoProfileIdx, 1);
    // Init() finds the camera's row but selects nothing, so the record stays untouched until
    // OnSetAutoProfile().
    EXPECT_EQ(m_pBar->m_pProfileBox->currentIndex(), -1);
    EXPECT_FALSE(m_pBar->m_sProfile.IsSet());
    EXPECT_FALSE(m_pBar->m_pAutoButton->isEnabled());
    const SRawModuleData written = ReadBack(QStringLiteral("Nikon D800 - ISO 100.prf"));
    EXPECT_TRUE(written.AreSettingsEqual(RawModuleDefaultData(Tables())));
    EXPECT_TRUE(written.IsValid(CRawModuleProfile::HashFilename(QStringLiteral("Nikon D800 - ISO 100.prf"))));

    // Showing the window selects the camera's profile; the user picks the other one by hand.
    m_pBar->OnSetAutoProfile();
    EXPECT_EQ(m_pBar->m_pProfileBox->currentIndex(), 1);
    EXPECT_EQ(m_iDataSet, 1);
    EXPECT_EQ(m_sRecord.strName, QStringLiteral("Nikon D800 - ISO 100"));
    m_pBar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pBar.get()));
    m_pBar->m_pProfileBox->setFocus();
    // A real key press goes through the combo box's own handling, from row 1 up to row 0, and must
    // still reach the record.
    QTest::keyClick(m_pBar->m_pProfileBox, Qt::Key_Up);
    EXPECT_EQ(m_pBar->m_pProfileBox->currentIndex(), 0);
    EXPECT_EQ(m_sRecord.GetValue(V::eEXPOSE_CONTRAST), 0.6f);
    EXPECT_TRUE(m_pBar->m_pAutoButton->isEnabled());
    EXPECT_FALSE(m_pBar->m_pSaveButton->isEnabled());
    // Stands for a moved slider: 0.9 now differs from the profile's 0.6, which enables saving and
    // resetting.
    m_sRecord.SetValue(V::eEXPOSE_CONTRAST, 0.9f);
    m_pBar->UpdateControls();
    EXPECT_TRUE(m_pBar->m_pSaveButton->isEnabled());
    EXPECT_TRUE(m_pBar->m_pResetButton->isEnabled());
    EXPECT_FALSE(m_pBar->m_pSaveButton->icon().isNull());
    EXPECT_FALSE(m_pBar->m_pAutoButton->icon().isNull());
    EXPECT_TRUE(Grab(m_pBar.get(), "rawadjust_profilebar.png"));
    QTest::mouseClick(m_pBar->m_pAutoButton, Qt::LeftButton);
    EXPECT_EQ(m_pBar->m_pProfileBox->currentIndex(), 1);
}

TEST_F(RawProfileBar, NamesFromMetadataStayInTheFolder)
{
    m_pMaster->SetCameraMaker(QString());
    m_pMaster->SetCameraModel(QStringLiteral("../../x"));
    m_pMaster->SetISOSpeedRatings(0);
    m_pBar->Init();
    // Each dot and slash of "../../" becomes an underscore, six in all, and the x stays. The empty
    // maker and ISO 0 add nothing to the name.
    EXPECT_EQ(QDir(ProfileDir()).entryList(QDir::Files), QStringList{"______x.prf"});
    // Taken literally, "../../x" would lead from the profile folder two levels up, into the home
    // folder itself.
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(RawProfileBar, TwoFilesOfOneNameBothSelectTheFirst)
{
    WriteProfile(QStringLiteral("A.prf"), QStringLiteral("Nikon D800 - ISO 100"), 0.6f);
    WriteProfile(QStringLiteral("B.prf"), QStringLiteral("Nikon D800 - ISO 100"), 0.8f);
    m_pBar->Init();
    ASSERT_EQ(Rows(), (QStringList{"Nikon D800 - ISO 100", "Nikon D800 - ISO 100"}));
    EXPECT_EQ(QDir(ProfileDir()).entryList(QDir::Files).size(), 2); // no third file for the camera
    const QString first = m_pBar->m_vProfiles[0].m_strFileName;
    for (int row : {0, 1})
    {
        m_pBar->m_pProfileBox->setCurrentIndex(row);
        // The row's text leads to the profile, so row 1 also ends at the first entry with that
        // name.
        EXPECT_EQ(m_pBar->m_sProfile.m_strFileName, first) << row;
    }
}

TEST_F(RawProfileBar, SaveAndResetAskOnlyWithTheOption)
{
    m_pBar->Init();
    m_pBar->OnSetAutoProfile();
    m_pBar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pBar.get()));
    const QString file = QStringLiteral("Nikon D800 - ISO 100.prf");

    // With the questions on: "no" keeps everything, "yes" saves.
    SetSafetyQuestions(true);
    m_sRecord.SetValue(V::eEXPOSE_GAMMA, 0.7f);
    m_pBar->UpdateControls();
    m_bAnswerYes = false;
    QTest::mouseClick(m_pBar->m_pSaveButton, Qt::LeftButton);
    ASSERT_EQ(m_lstBoxes.size(), 1);
    EXPECT_EQ(m_lstBoxes[0],
              QStringLiteral("Einstellungen speichern: Sollen die Einstellungen gespeichert werden?"));
    // The record already holds 0.7, but after "no" the file keeps the default 0.5.
    EXPECT_EQ(ReadBack(file).GetValue(V::eEXPOSE_GAMMA), 0.5f);
    m_bAnswerYes = true;
    QTest::mouseClick(m_pBar->m_pSaveButton, Qt::LeftButton);
    EXPECT_EQ(ReadBack(file).GetValue(V::eEXPOSE_GAMMA), 0.7f);
    // Saving must also update the bar's own list, or selecting the profile again would bring back
    // the old value.
    EXPECT_EQ(m_pBar->m_vProfiles[m_pBar->FindProfile(m_sRecord.strName)].m_sData.GetValue(V::eEXPOSE_GAMMA),
              0.7f);
    EXPECT_FALSE(m_pBar->m_pSaveButton->isEnabled());

    // Reset, asked and answered yes: the window takes the stored values back.
    m_sRecord.SetValue(V::eEXPOSE_GAMMA, 0.2f);
    m_pBar->UpdateControls();
    QTest::mouseClick(m_pBar->m_pResetButton, Qt::LeftButton);
    EXPECT_EQ(m_lstBoxes.last(),
              QStringLiteral("Einstellungen zurücksetzen: Sollen die Einstellungen auf die "
                             "gespeicherten Werte zurückgesetzt werden?"));
    // 0.7 is the value saved above; the default would be 0.5, so this tells the stored profile
    // from the neutral one.
    EXPECT_EQ(m_sRecord.GetValue(V::eEXPOSE_GAMMA), 0.7f);

    // With the questions off: closing saves a changed profile without asking.
    SetSafetyQuestions(false);
    const int boxes = m_lstBoxes.size();
    m_sRecord.SetValue(V::eEXPOSE_GAMMA, 0.3f);
    // No box appears here, so the log line shows that the question was skipped on purpose.
    testing::internal::CaptureStdout();
    m_pBar->SaveProfileQuestion();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_lstBoxes.size(), boxes);
    EXPECT_NE(out.find("CRawModuleProfileControls::SaveProfileQuestion() -> Security query suppressed."),
              std::string::npos);
    EXPECT_EQ(ReadBack(file).GetValue(V::eEXPOSE_GAMMA), 0.3f);
    // An unchanged profile is not saved again.
    testing::internal::CaptureStdout();
    m_pBar->SaveProfileQuestion();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Security query"), std::string::npos);
}

TEST_F(RawProfileBar, UnwritableProfileIsNotListedAsSaved)
{
    m_pBar->Init();
    m_pBar->OnSetAutoProfile();
    // With the questions off, the one box expected below can only be the failure notice.
    SetSafetyQuestions(false);
    const QString file = ProfileDir() + QStringLiteral("Nikon D800 - ISO 100.prf");
    // The file has to go first, since a folder cannot be created under a name already in use.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file)); // a folder in the profile's place
    m_sRecord.SetValue(V::eEXPOSE_GAMMA, 0.9f);
    const int before = m_iDataSet;
    testing::internal::CaptureStdout();
    m_pBar->OnSaveProfile();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(m_lstBoxes.size(), 1);
    EXPECT_TRUE(m_lstBoxes[0].startsWith(QStringLiteral("Profil speichern: ")));
    EXPECT_TRUE(m_lstBoxes[0].contains(QStringLiteral("Nikon D800 - ISO 100.prf")));
    // Nothing claims the values were saved, and the window keeps them.
    EXPECT_EQ(m_pBar->m_sProfile.m_sData.GetValue(V::eEXPOSE_GAMMA), 0.5f);
    EXPECT_EQ(m_pBar->m_vProfiles[0].m_sData.GetValue(V::eEXPOSE_GAMMA), 0.5f);
    // No signal may follow a failed save: the handler would overwrite the user's 0.9 with the
    // stored 0.5.
    EXPECT_EQ(m_iDataSet, before);
    EXPECT_EQ(m_sRecord.GetValue(V::eEXPOSE_GAMMA), 0.9f);
    // Record and profile still differ, so the user can try to save again.
    EXPECT_TRUE(m_pBar->m_pSaveButton->isEnabled());
}
