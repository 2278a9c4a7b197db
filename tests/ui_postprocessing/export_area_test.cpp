// The export area: which buttons a hand-over shows, what they send, the cancel's exit without the
// save question, and the buttons' two style sheets.
#include <QPushButton>

#include "MP_calc.h"
#include "docks/merge/HDROperatorDockWidget_parts.h"
#include "looks_fixture.h"
#include "theme/HDRTheme.h"

namespace
{
// The green sheet, theme codes unresolved.
const char* const kGreenSheet =
    "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #6f8f6f, stop: 1"
    " #5f7f5f); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #1f1f1f, stop: 1 #3"
    "f3f3f); border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }QPushButton:disabled { back"
    "ground-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BACKGROUND+4, stop: 1 #STYL"
    "E_BACKGROUND+5); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BORDER"
    "COLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR"
    "-4; }QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYL"
    "E_MAINCOLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE"
    "_BORDERRADIUS-1; color: #STYLE_TEXTCOLOR+1; }QPushButton:hover:checked { background-color: qlineargr"
    "adient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR+1, stop: 1 #STYLE_MAINCOLOR+3); border: "
    "1px solid #STYLE_MAINCOLOR+3; border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }QPus"
    "hButton:checked { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINC"
    "OLOR, stop: 1 #STYLE_MAINCOLOR+1); border: 1px solid #STYLE_MAINCOLOR; border-radius: STYLE_BORDERRA"
    "DIUS-1;  color: #STYLE_TEXTCOLOR+1; }QPushButton:pressed { background-color: qlineargradient(x1: 0, "
    "y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-1); border: 1px solid qlin"
    "eargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3);"
    " border-radius: STYLE_BORDERRADIUS-1;  color: #STYLE_TEXTCOLOR+1; }";

// Adds a reader for the four buttons to the base fixture, which supplies the dock and a host that
// counts sends and records exits. The tests set a hand-over or click, then compare against the
// host's record or one list of flags.
class ExportArea : public looks_fixture::LookTest
{
protected:
    // The flags stand in the order Lightroom, Photoshop, Photoshop Elements, cancel. isHidden()
    // reads each button's own hide state, so the result holds while the dock is not on screen;
    // isVisible() would then be false for the four of them.
    QList<bool> Shown() const
    {
        return {!m_dock->m_pExportLRButton->isHidden(), !m_dock->m_pExportPSButton->isHidden(),
                !m_dock->m_pExportPSEButton->isHidden(), !m_dock->m_pExportCancelButton->isHidden()};
    }
};

TEST_F(ExportArea, EachHostShowsExactlyItsButtonAndFilterShowsCancel)
{
    // Before a hand-over has been set, the dock offers no way out through this area.
    EXPECT_EQ(Shown(), QList<bool>({false, false, false, false}));
    const struct
    {
        // The host name must match exactly: a lower-case letter or a trailing space shows no
        // export button. Cancel depends on the type alone, so "FILTER" shows it even for an empty
        // host, while "filter" does not.
        const char* host;
        const char* type;
        QList<bool> shown;
    } cases[] = {{"Lightroom", "", {true, false, false, false}},
                 {"Photoshop", "AUTOMATE", {false, true, false, false}},
                 {"Photoshop Elements", "", {false, false, true, false}},
                 {"photoshop", "", {false, false, false, false}},
                 {"Photoshop ", "", {false, false, false, false}},
                 {"Photoshop", "FILTER", {false, true, false, true}},
                 {"", "FILTER", {false, false, false, true}},
                 {"Lightroom", "filter", {true, false, false, false}}};
    for (const auto& c : cases)
    {
        // The cases share one dock without a reset, so each call must also hide what the call
        // before it showed: Photoshop Elements after Photoshop expects {false, false, true,
        // false}.
        m_dock->SetExportAreaByImportApplication(QString::fromUtf8(c.host), QString::fromUtf8(c.type));
        EXPECT_EQ(Shown(), c.shown) << c.host << "/" << c.type;
    }
    m_dock->SetExportAreaByImportApplication(QStringLiteral("Photoshop"), QStringLiteral("FILTER"));
    // Lets the layout run, since the heights checked below and the grabbed picture depend on it.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dock->m_pExportPSButton->text(), QStringLiteral("  Export -> Photoshop"));
    EXPECT_EQ(m_dock->m_pExportPSButton->height(), 46);
    EXPECT_EQ(m_dock->m_pExportCancelButton->height(), 36);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_postprocessing-grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(m_dock->grab().save(folder + QStringLiteral("/export_area.png")));
}

TEST_F(ExportArea, EveryExportButtonSendsOnceAndCancelExitsWithoutTheQuestion)
{
    // click() works on an enabled button even while it is hidden, so no hand-over has to be set
    // first.
    for (QPushButton* b : {m_dock->m_pExportLRButton, m_dock->m_pExportPSButton, m_dock->m_pExportPSEButton})
        b->click();
    EXPECT_EQ(m_host.sends, 3);
    EXPECT_TRUE(m_host.exitAskMode.isEmpty());
    EXPECT_EQ(m_host.askForSave, -1);
    // The dock asks for no save question before it leaves.
    m_dock->m_pExportCancelButton->click();
    // Comparing the whole list checks two things at once: cancel asked for a single exit, and it
    // passed 0.
    EXPECT_EQ(m_host.exitAskMode, QList<int>({0}));
    EXPECT_EQ(m_host.sends, 3);
}

TEST_F(ExportArea, TheButtonsCarryTheGreenAndRedSheetsResolved)
{
    const QString green = MergeDockParts::ExportButtonSheet(true);
    const QString red = MergeDockParts::ExportButtonSheet(false);
    // ExportButtonSheet returns the text with its theme codes still in place, so it is compared
    // before ResolveCurrent touches it.
    EXPECT_EQ(green, QString::fromUtf8(kGreenSheet));
    EXPECT_EQ(green.size(), 1667);
    EXPECT_EQ(red.size(), 1667);
    EXPECT_TRUE(green.startsWith(QStringLiteral(
        "QPushButton { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #6f8f6f, stop: 1 "
        "#5f7f5f);")));
    QString swapped = green;
    // The check above has shown that this pair of stops occurs in the green sheet, so the
    // replacement does change the text. Equality with the red sheet then proves that the two
    // differ in these colours alone.
    swapped.replace(QStringLiteral("stop: 0 #6f8f6f, stop: 1 #5f7f5f"), QStringLiteral("stop: 0 #8f6f6f, stop: 1 #7f5f5f"));
    EXPECT_EQ(swapped, red);
    // The double space stands in the hover:checked, checked and pressed blocks. It is part of the
    // expected text, so tidying the sheet breaks the comparison.
    EXPECT_EQ(green.count(QStringLiteral(";  color")), 3);
    for (QPushButton* b : {m_dock->m_pExportLRButton, m_dock->m_pExportPSButton, m_dock->m_pExportPSEButton})
        EXPECT_EQ(b->styleSheet(), Theme::ResolveCurrent(green));
    EXPECT_EQ(m_dock->m_pExportCancelButton->styleSheet(), Theme::ResolveCurrent(red));
    // A code the theme did not resolve would stay in the sheet as plain text starting with STYLE_.
    EXPECT_FALSE(m_dock->m_pExportCancelButton->styleSheet().contains(QStringLiteral("STYLE_")));
}
} // namespace
