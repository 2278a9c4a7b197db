// Question boxes, the text input and the tool-window base with its information area.
#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "kit/HDRDockWidget.h"
#include "kit/dialogs/HDRInfoDialog.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "mainwindow_support.h"

namespace
{
// Drives the question box, the text input and the tool-window base by keys, clicks and closing,
// and checks what each leaves behind. The box cases come from a table of answers and need no main
// window. The information-area cases build a main window first and work on three things that have
// to agree: its show-information action, the process-wide information dock and the dialog's own
// browser. There the order counts: the action is set before the dialog is shown, and the dock is
// looked at again after done().
enum class EAnswer
{
    Escape,
    Close,
    Return,
    ReturnWithYesDefault,
    ClickYes,
};
} // namespace

TEST(MessageBox, AnswersTable)
{
    struct SCase
    {
        // Caption of the yes button. An empty one turns the box into a notice that has only the no
        // button.
        const char* pYes;
        EAnswer eAnswer;
        bool bYes;
    };
    // The empty caption is not paired with ReturnWithYesDefault or ClickYes: a notice has no yes
    // button, so ClickYes would go through a null m_pYesButton.
    const SCase cases[] = {
        {"Ja", EAnswer::Escape, false},  {"Ja", EAnswer::Close, false},
        {"Ja", EAnswer::Return, false},  {"Ja", EAnswer::ReturnWithYesDefault, true},
        {"Ja", EAnswer::ClickYes, true}, {"", EAnswer::Return, false},
        {"", EAnswer::Close, false},     {"", EAnswer::Escape, false},
    };
    for (const SCase& c : cases)
    {
        // The answer is printed as its number in the enum, so "Ja / 3" is ReturnWithYesDefault.
        SCOPED_TRACE(std::string(c.pYes) + " / " + std::to_string(static_cast<int>(c.eAnswer)));
        HDRMessageBox box(nullptr, QMessageBox::Question, QStringLiteral("Titel"), QStringLiteral("Frage?"),
                          QString::fromLatin1(c.pYes), QStringLiteral("Nein"));
        const bool notice = QByteArray(c.pYes).isEmpty();
        EXPECT_EQ(box.buttons().size(), notice ? 1 : 2);
        EXPECT_EQ(box.m_pYesButton == nullptr, notice);
        EXPECT_EQ(box.defaultButton(), box.m_pNoButton);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Titel"));
        EXPECT_TRUE(box.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        // Has to follow the check of the default button above, which expects no to be the default
        // at first.
        if (c.eAnswer == EAnswer::ReturnWithYesDefault)
            box.SetYesIsStandardButton();
        // show() returns at once, so the test can send the answer itself; exec() would wait in its
        // own event loop.
        box.show();
        switch (c.eAnswer)
        {
        case EAnswer::Escape:
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case EAnswer::Close:
            box.close();
            break;
        case EAnswer::Return:
        case EAnswer::ReturnWithYesDefault:
            QTest::keyClick(&box, Qt::Key_Return);
            break;
        case EAnswer::ClickYes:
            box.m_pYesButton->click();
            break;
        }
        EXPECT_FALSE(box.isVisible());
        // Read after the box has closed: the answer outlives the window, and anything but an
        // explicit yes counts as no.
        EXPECT_EQ(box.YesClicked(), c.bYes);
    }
}

TEST(InputDialog, LabelIsFollowedByFiftyBlanks)
{
    HDRInputDialog dialog(nullptr, QStringLiteral("Name"), QStringLiteral("Voreinstellung:"),
                          QStringLiteral("Alt"), QStringLiteral("OK"), QStringLiteral("Abbrechen"));
    // The blanks are part of labelText() itself: the 15 characters of the caption come back as 65.
    EXPECT_EQ(dialog.labelText(), QStringLiteral("Voreinstellung:") + QString(50, QLatin1Char(' ')));
    EXPECT_EQ(dialog.textValue(), QStringLiteral("Alt"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Name"));
    EXPECT_EQ(dialog.okButtonText(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.cancelButtonText(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(dialog.inputMode(), QInputDialog::TextInput);
    EXPECT_TRUE(dialog.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

namespace
{
class CToolWindow : public HDRInfoDialog
{
public:
    CToolWindow(QWidget* parent, bool withInfoArea) : HDRInfoDialog(parent)
    {
        m_pMainLayout->addWidget(new QLabel(QStringLiteral("Werkzeug"), this));
        // The base does not make the area by itself. Without this call m_pInfoBrowser stays null,
        // which the frame test relies on.
        if (withInfoArea)
            CreateInfoArea();
    }
};
} // namespace

using InfoDialog = FreshHome;

TEST_F(InfoDialog, FrameHasCloseButtonOnlyAndFixedSize)
{
    CToolWindow dialog(nullptr, false);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // With this hint Qt drops its default title bar buttons, so the close button is there only
    // because its own hint is set too.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    // The layout's SetFixedSize constraint sets the limits when the layout is activated, so they
    // are compared only after show().
    dialog.show();
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.m_pInfoBrowser, nullptr);
}

TEST_F(InfoDialog, InformationAreaFollowsTheShowInformationAction)
{
    HDRMainWindow* w = Build();
    w->show();
    w->showInfoAct->setEnabled(true);
    CToolWindow dialog(w, true);
    ASSERT_NE(dialog.m_pInfoBrowser, nullptr);
    EXPECT_EQ(dialog.m_pInfoBrowser->width(), 300);
    EXPECT_EQ(dialog.m_pInfoButton->size(), QSize(34, 34));
    // isHidden() reads the button's own flag and so tells something before the dialog is shown,
    // when isVisible() would be false in any case.
    EXPECT_TRUE(dialog.m_pInfoButton->isHidden());

    // Unchecked: no browser while open, and the dock stays hidden after it closes.
    w->SetShowInfoActChecked(false);
    // Showing the dialog settles the browser from the action's state at that moment, so the action
    // is set first. The same dialog is shown again below and has to settle anew.
    dialog.show();
    EXPECT_TRUE(dialog.m_pInfoBrowser->isHidden());
    EXPECT_TRUE(g_pInfoDockWidget->isHidden());
    dialog.done(0);
    EXPECT_FALSE(w->showInfoAct->isChecked());
    EXPECT_TRUE(g_pInfoDockWidget->isHidden());

    // Checked: the dock's text in the browser, the dock hidden while open and back afterwards.
    g_pInfoDockWidget->UpdateText(QStringLiteral("<p>Hilfe zum Verschmelzen</p>"));
    w->SetShowInfoActChecked(true);
    EXPECT_FALSE(g_pInfoDockWidget->isHidden());
    dialog.show();
    EXPECT_FALSE(dialog.m_pInfoBrowser->isHidden());
    EXPECT_TRUE(dialog.m_pInfoBrowser->toPlainText().contains(QStringLiteral("Hilfe zum Verschmelzen")));
    EXPECT_TRUE(g_pInfoDockWidget->isHidden());
    // The area's own button passes its state to the action.
    dialog.m_pInfoButton->click();
    EXPECT_TRUE(dialog.m_pInfoBrowser->isHidden());
    EXPECT_FALSE(w->showInfoAct->isChecked());
    dialog.m_pInfoButton->click();
    EXPECT_TRUE(w->showInfoAct->isChecked());
    dialog.done(0);
    EXPECT_TRUE(w->showInfoAct->isChecked());
    // The dock returns because the two clicks cancel out and leave the action checked.
    EXPECT_FALSE(g_pInfoDockWidget->isHidden());
}

// The area's button reaches the host's switch whatever widget the dialog belongs to; the dock itself
// follows only when the dialog closes.
TEST_F(InfoDialog, TheAreaButtonTicksTheHostsSwitchWhateverTheParent)
{
    HDRMainWindow* w = Build();
    w->show();
    w->showInfoAct->setEnabled(true);
    QWidget owner;
    // Declared after its parent, so it is destroyed first; the other way round the parent would
    // delete an object on the stack.
    CToolWindow dialog(&owner, true);
    w->SetShowInfoActChecked(true);
    dialog.show();
    ASSERT_TRUE(g_pInfoDockWidget->isHidden());
    dialog.m_pInfoButton->click();
    EXPECT_FALSE(w->showInfoAct->isChecked());
    dialog.m_pInfoButton->click();
    EXPECT_TRUE(w->showInfoAct->isChecked());
    // The action is ticked again, yet the dock waits for done().
    EXPECT_TRUE(g_pInfoDockWidget->isHidden());
    dialog.done(0);
    EXPECT_FALSE(g_pInfoDockWidget->isHidden());
}
