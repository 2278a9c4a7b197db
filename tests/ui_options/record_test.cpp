// The options window writes the options record on every real change of a control, the engine's values
// follow the record, and readers of the record see the change before anything is applied.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "options_support.h"
#include "services/COptionAnswers.h"
#include "settings/CAppOptions.h"

namespace
{
// Works with a window on screen, because these tests drive the controls by mouse and keyboard
// events instead of calling their setters.
class OptionsRecord : public OptionsWindowTest
{
protected:
    HDROptionsWindow* Shown()
    {
        HDROptionsWindow* w = Build();
        w->show();
        // EXPECT is used because a function that returns a value cannot contain ASSERT; the test
        // goes on even if the window is not exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
};
} // namespace

TEST_F(OptionsRecord, ControlsWriteTheRecordAndTheEngineFollows)
{
    HDROptionsWindow* w = Shown();
    ASSERT_EQ(AppOptions()->Get()->engine.iPreviewScaleMode, 0);

    QTest::mouseClick(w->m_pPreviewFastButton, Qt::LeftButton);
    EXPECT_EQ(AppOptions()->Get()->engine.iPreviewScaleMode, 2);
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 2);

    // One press of the Up key adds one step of 0.1, from the default 2.2 to 2.3.
    QTest::keyClick(w->m_pHDRGammaSpinBox, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(AppOptions()->Get()->engine.dHDRGamma, 2.3);
    // The record keeps a double and the engine a float. The exact comparison holds because the
    // double 2.3 converted to float is the same as 2.3f.
    EXPECT_EQ(MP_UI_GetHDRGammaValue(), 2.3f);

    // Cancel reads the file again: record and engine go back with the controls.
    QTest::mouseClick(w->m_pCancelButton, Qt::LeftButton);
    EXPECT_EQ(AppOptions()->Get()->engine.iPreviewScaleMode, 0);
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 0);
    EXPECT_DOUBLE_EQ(AppOptions()->Get()->engine.dHDRGamma, 2.2);
    EXPECT_EQ(MP_UI_GetHDRGammaValue(), 2.2f);
}

TEST_F(OptionsRecord, ReadersSeeAnOptionAsSoonAsItsControlChanges)
{
    HDROptionsWindow* w = Shown();
    // show() opens the program tab, and a box on a hidden page would not get a usable click, so
    // its page is brought forward first.
    w->m_pTabWidget->setCurrentWidget(w->m_pAutomaticsPage);
    ASSERT_TRUE(OptionAnswers::SafetyQuestions());
    // Switching this off also raises a warning, which the fixture's answerer takes, so the click
    // does not wait for a message box.
    QTest::mouseClick(w->m_pAutoSafeBoxCheckBox, Qt::LeftButton);
    EXPECT_FALSE(AppOptions()->Get()->automatics.bSafetyQuestions);
    EXPECT_FALSE(OptionAnswers::SafetyQuestions());
    EXPECT_FALSE(w->IsSafetyQuestionOn());

    w->m_pTabWidget->setCurrentWidget(w->m_pExportPage);
    QTest::mouseClick(w->m_pExternalCheckBox[2], Qt::LeftButton);
    EXPECT_EQ(AppOptions()->Get()->exported.uiEditorIndex, 2u);
    EXPECT_EQ(w->GetExternalIndex(), 2u);
    w->m_pSuffixLineEdit->setFocus();
    // The field starts with the default suffix. Selecting it makes the first key replace it;
    // otherwise the new letters would be added to the old text.
    w->m_pSuffixLineEdit->selectAll();
    QTest::keyClicks(w->m_pSuffixLineEdit, QStringLiteral("HDR"));
    EXPECT_EQ(AppOptions()->Get()->exported.strSuffix, QStringLiteral("HDR"));
    QTest::mouseClick(w->m_pCancelButton, Qt::LeftButton);
    // Nothing was applied, so reading the file again brings back the defaults in the record too,
    // not just in the controls.
    EXPECT_TRUE(AppOptions()->Get()->automatics.bSafetyQuestions);
    EXPECT_EQ(AppOptions()->Get()->exported.uiEditorIndex, 0u);
}
