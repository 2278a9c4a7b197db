// The kit's labels, buttons, combo box, line edit, section frame and button group.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "kit/GUIBaseWidgets.h"
#include "theme/HDRTheme.h"
#include "mainwindow_support.h"

namespace
{
// Puts the kit's widgets through painting, clicks, keys and wheel turns and reads back rectangles,
// pixels, style sheets and signals. The label cases run the floating-point class and its
// whole-number twin against the same expected values. The colour cases need a main window, because
// its ReplaceStyleSheetCodes() decides what the labels paint; the other cases make the widgets
// alone. Signal counts depend on the order of the steps, since a spy keeps adding until it is
// cleared.
struct SRectCase
{
    float fBorder;
    QRectF expected;
};
} // namespace

TEST(KitBaseLabel, SafeContentsRectInsetsByTheBorderOrIsNull)
{
    // On a label of 100 x 60 each side loses the border twice: 10.5 leaves 100 - 21 = 79 by 60 -
    // 21 = 39. Once twice the border reaches the shorter side, the rectangle is null.
    const SRectCase cases[] = {
        {0.0f, QRectF(0, 0, 100, 60)},
        {-5.0f, QRectF(0, 0, 100, 60)}, // negative borders count as 0
        {10.5f, QRectF(10.5, 10.5, 79, 39)},
        {29.0f, QRectF(29, 29, 42, 2)},
        {30.0f, QRectF()}, // 60 is not greater than 60
        {80.0f, QRectF()},
    };
    GUI::CBaseLabel label;
    label.resize(100, 60);
    GUI::iCBaseLabel ilabel;
    ilabel.resize(100, 60);
    for (const SRectCase& c : cases)
    {
        label.SetBorderSize(c.fBorder);
        EXPECT_EQ(label.fSafeContentsRect(), c.expected) << c.fBorder;
        ilabel.iSetBorderSize(static_cast<int>(c.fBorder));
        // Only whole borders can be compared here: 10.5 is cut to 10, which would give 80 x 40
        // instead of the table's 79 x 39.
        if (c.fBorder == static_cast<int>(c.fBorder))
        {
            EXPECT_EQ(QRectF(ilabel.iSafeContentsRect()), c.expected) << c.fBorder;
        }
    }
    EXPECT_EQ(label.fPixmapRect(), QRectF(0, 0, 0, 0));
    QPixmap picture(7, 5);
    picture.fill(Qt::red);
    label.setPixmap(picture);
    EXPECT_EQ(label.fPixmapRect(), QRectF(0, 0, 7, 5));
    // The picture was given to the other label only, so this one still has none.
    EXPECT_EQ(ilabel.iPixmapRect(), QRect());
}

TEST(KitBaseLabel, MousePositionRelativeToContentsSizeClamped)
{
    struct SCase
    {
        QPoint pos;
        int iMargin;
        QPointF expected;
    };
    // Each coordinate is divided by the contents size and held within 0 to 1. Without a margin
    // (-10, 100) gives -0.1 and about 1.67, so 0 and 1. With a margin of 10, (10, 10) gives 10 /
    // 80 = 0.125 and 10 / 40 = 0.25.
    const SCase cases[] = {
        {{50, 30}, 0, {0.5, 0.5}},
        {{-10, 100}, 0, {0.0, 1.0}},
        {{100, 0}, 0, {1.0, 0.0}},
        // With a margin the contents are 80 x 40 and the position is not shifted by the margin.
        {{40, 20}, 10, {0.5, 0.5}},
        {{10, 10}, 10, {0.125, 0.25}},
    };
    for (const SCase& c : cases)
    {
        GUI::CBaseLabel label;
        label.resize(100, 60);
        label.setContentsMargins(c.iMargin, c.iMargin, c.iMargin, c.iMargin);
        EXPECT_EQ(label.MousePosToRel(c.pos), c.expected) << c.pos.x() << "," << c.pos.y();
        GUI::iCBaseLabel ilabel;
        ilabel.resize(100, 60);
        ilabel.setContentsMargins(c.iMargin, c.iMargin, c.iMargin, c.iMargin);
        EXPECT_EQ(ilabel.iMousePosToRel(c.pos), c.expected);
    }
    // A width of 0 cannot be divided by. The whole answer is then (0, 0), although the height
    // alone would give 5 / 10 = 0.5.
    GUI::CBaseLabel empty;
    empty.resize(0, 10);
    EXPECT_EQ(empty.MousePosToRel(QPoint(5, 5)), QPointF(0, 0));
}

namespace
{
// A window whose theme resolves every code to something that is not a colour.
class CodelessWindow : public HDRMainWindow
{
public:
    CodelessWindow() : HDRMainWindow(-1, QString(), QString()) {}
    // Neither "none" nor "zz" is a run of hex digits, so QColor finds no colour in them, with or
    // without a '#' in front.
    QString ReplaceStyleSheetCodes(const QString& text, int) const override
    {
        return QString(text)
            .replace(QStringLiteral("STYLE_BORDERCOLOR"), QStringLiteral("none"))
            .replace(QStringLiteral("STYLE_BACKGROUND"), QStringLiteral("zz"));
    }
};

// Calls DrawBorder() directly, so the label need not be shown and only the border gets into the
// picture. On the white ground an untouched pixel can be told apart.
QImage Painted(const GUI::CBaseLabel& label)
{
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    label.DrawBorder(painter);
    return image;
}
} // namespace

class KitThemeColours : public FreshHome
{
};

TEST_F(KitThemeColours, BorderAndBackgroundFollowTheThemeCodes)
{
    HDRMainWindow* w = Build();
    // The label has no parent, yet it follows the window's theme: the codes are not looked up
    // through the parent chain.
    GUI::CBaseLabel label;
    label.resize(20, 10);
    // The theme gives the hex digits without the '#', so it is added before QColor reads them.
    const QColor border(QStringLiteral("#") + w->ReplaceStyleSheetCodes(QStringLiteral("STYLE_BORDERCOLOR")));
    const QColor background(QStringLiteral("#") +
                            w->ReplaceStyleSheetCodes(QStringLiteral("STYLE_BACKGROUND")));
    EXPECT_EQ(label.BackgroundColor(), background);
    EXPECT_EQ(label.BackgroundColor().alpha(), 255);
    const QImage framed = Painted(label);
    // The four edges, corners included; the inside is left alone.
    for (const QPoint& p :
         {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9), QPoint(10, 0), QPoint(0, 5)})
        EXPECT_EQ(QColor(framed.pixel(p)), border) << p.x() << "," << p.y();
    EXPECT_EQ(QColor(framed.pixel(10, 5)), QColor(Qt::white));
}

TEST_F(KitThemeColours, CodeThatIsNotAColourGivesNoBorderAndBlack)
{
    // Takes the place of Build(), so that the labels below resolve their codes through the
    // override.
    m_window = std::make_unique<CodelessWindow>();
    GUI::CBaseLabel label;
    label.resize(20, 10);
    GUI::iCBaseLabel ilabel;
    // The two colours fail differently: the background falls back to black, while the border is
    // not drawn at all.
    EXPECT_EQ(label.BackgroundColor(), QColor(Qt::black));
    EXPECT_EQ(ilabel.iBackgroundColor(), QColor(Qt::black));
    const QImage untouched = Painted(label);
    // ASSERT stops at the first wrong pixel; EXPECT could report all 200 of them.
    for (int y = 0; y < untouched.height(); ++y)
        for (int x = 0; x < untouched.width(); ++x)
            ASSERT_EQ(QColor(untouched.pixel(x, y)), QColor(Qt::white)) << x << "," << y;
}

TEST(KitPushButton, ModifiedFrameSetOnceAndSilentCheck)
{
    GUI::CPushButton button;
    button.setCheckable(true);
    button.SetModifiedColor(QColor(0x12, 0x34, 0x56));
    int styleChanges = 0;
    // Setting a style sheet sends the widget a StyleChange event, so counting these shows whether
    // the sheet was set again, which its text alone cannot tell.
    struct CStyleCounter : QObject
    {
        int* pCount;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::StyleChange)
                ++*pCount;
            // False lets the event go on to the button, so counting does not alter its behaviour.
            return false;
        }
    } counter;
    counter.pCount = &styleChanges;
    button.installEventFilter(&counter);
    button.SetModified(true);
    const int afterFirst = styleChanges;
    button.SetModified(true);
    EXPECT_GT(afterFirst, 0);
    // The second call with the same state must not touch the sheet, as each setting makes Qt
    // restyle the button.
    EXPECT_EQ(styleChanges, afterFirst);
    EXPECT_EQ(button.styleSheet(), QStringLiteral("QPushButton { border: 2px solid #123456; }"));
    button.SetModified(false);
    EXPECT_TRUE(button.styleSheet().isEmpty());

    QSignalSpy toggled(&button, &QPushButton::toggled);
    // The second argument asks for silence: the state changes without toggled. The signal block
    // has to be lifted again afterwards, or later clicks would go unheard.
    button.SetChecked(true, true);
    EXPECT_TRUE(button.isChecked());
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_FALSE(button.signalsBlocked());
    button.SetChecked(false, false);
    EXPECT_EQ(toggled.count(), 1);
}

TEST(KitButtonGroup, AtMostOneCheckedAndIdsSignalled)
{
    GUI::CPushButton a, b, c;
    for (GUI::CPushButton* button : {&a, &b, &c})
        button->setCheckable(true);
    GUI::CButtonGroup group;
    group.AddButton(&a, 3);
    group.AddButton(&b, 5);
    group.AddButton(&c, 5); // id taken
    group.AddButton(&a, 7); // button taken
    group.AddButton(nullptr, 8);
    // Refused as well: -1 is the id the group signals when no button is checked.
    group.AddButton(&c, -1);
    QSignalSpy pressed(&group, &GUI::CButtonGroup::SigButtonPressed);
    // Returns the ids signalled since the last call and clears the spy. It is therefore also
    // called where the result does not matter, to keep old ids out of the next check.
    auto ids = [&pressed]
    {
        QList<int> out;
        for (const QList<QVariant>& call : pressed)
            out << call.at(0).toInt();
        pressed.clear();
        return out;
    };

    a.click();
    EXPECT_EQ(ids(), QList<int>{3});
    EXPECT_TRUE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    b.click();
    // Moving from one button to another gives a single signal with the new id; the release of the
    // first one is not told as -1.
    EXPECT_EQ(ids(), QList<int>{5});
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    // Clicking the checked button releases it, so unlike a radio group this one can end with none
    // checked.
    b.click();
    EXPECT_EQ(ids(), QList<int>{-1});
    EXPECT_FALSE(a.isChecked() || b.isChecked());
    c.click(); // not in the group
    EXPECT_TRUE(ids().isEmpty());

    a.click();
    ids();
    group.ReleaseButtons(true);
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(ids().isEmpty());
    a.click();
    ids();
    // With false the release is signalled as -1, while true above kept it silent.
    group.ReleaseButtons(false);
    EXPECT_EQ(ids(), QList<int>{-1});
    group.SetEnabled(false);
    EXPECT_FALSE(a.isEnabled() || b.isEnabled());
    EXPECT_TRUE(c.isEnabled());
}

TEST(KitLineEdit, ReturnAndTabFinishOnceAClickElsewhereNever)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new GUI::QLineEditExt(&dialog);
    auto* other = new QPushButton(QStringLiteral("OK"), &dialog);
    // A dialog clicks its default button on a Return that the focused widget leaves unhandled, so
    // the edit is tried beside such a button.
    other->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(other);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.show();
    dialog.activateWindow();
    // Only an active window has a focus widget; without this wait the focus checks below could
    // fail by chance.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy finished(edit, &GUI::QLineEditExt::SigEditingFinished);

    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(accepted.count(), 0);
    QTest::keyClick(edit, Qt::Key_Enter);
    // The spy was not cleared, so this is one more than before. Return and the keypad's Enter are
    // two different key codes.
    EXPECT_EQ(finished.count(), 2);
    EXPECT_TRUE(dialog.isVisible());

    finished.clear();
    QTest::keyClick(edit, Qt::Key_Tab);
    // Tab also moves the focus away, and that loss must not add a second signal.
    EXPECT_EQ(finished.count(), 1);

    // Typing, then the focus goes elsewhere as by a mouse click.
    finished.clear();
    // Tab took the focus from the edit, so it is given back before typing.
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, QStringLiteral("d"));
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(finished.count(), 0);
}

TEST(KitComboBox, WheelChangesOnlyWhenFocusedOtherwiseItIsLeftToTheParent)
{
    QScrollArea area;
    auto* content = new QWidget();
    auto* layout = new QVBoxLayout(content);
    auto* combo = new GUI::CComboBox(content);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The middle of three entries leaves a wheel step room in both directions.
    combo->SetCurrentIndex(1, true);
    auto* spacer = new QWidget(content);
    // Far taller than the area's 150, so the area has something to scroll.
    spacer->setFixedHeight(2000);
    layout->addWidget(combo);
    layout->addWidget(spacer);
    area.setWidget(content);
    area.resize(200, 150);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // StrongFocus takes Tab and click but not the wheel. Under QComboBox's usual WheelFocus the
    // wheel turn itself would give the box the focus.
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);

    QSignalSpy changed(combo, &QComboBox::currentIndexChanged);
    combo->SetCurrentIndex(2, true);
    EXPECT_EQ(changed.count(), 0);
    combo->SetCurrentIndex(1, false);
    EXPECT_EQ(changed.count(), 1);
    changed.clear();

    // A wheel turn over the box; true when the box took it. An event the box leaves is passed on to
    // the scroll area by the application (for wheels from the system), which scrolls instead.
    auto turn = [combo]
    {
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user.
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // sendEvent() delivers at once, so the accepted flag can be read on the next line.
        QApplication::sendEvent(combo, &wheel);
        return wheel.isAccepted();
    };
    // The window gave the first focusable widget the focus; the pointer is merely over the box.
    combo->clearFocus();
    ASSERT_FALSE(combo->hasFocus());
    EXPECT_FALSE(turn());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(changed.count(), 0);

    combo->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_TRUE(turn());
    // Asks only that the entry changed, not which neighbour was chosen.
    EXPECT_NE(combo->currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(KitSectionFrame, SunkenPanelWithThemedBorderWhenShown)
{
    GUI::CSectionFrame frame;
    EXPECT_EQ(frame.objectName(), QStringLiteral("Frame"));
    EXPECT_EQ(frame.frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(frame.frameShadow(), QFrame::Sunken);
    // The sheet stays empty until the frame is shown, so it is resolved with the theme in force at
    // that time.
    EXPECT_TRUE(frame.styleSheet().isEmpty());
    frame.show();
    // The selector uses the object name checked above; under another name the frame would lose its
    // border.
    EXPECT_EQ(frame.styleSheet(), Theme::ResolveCurrent(QStringLiteral(
                                      "#Frame { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }")));
    // Both sides of the comparison went through the same resolver, so this makes sure that it left
    // no code standing.
    EXPECT_FALSE(frame.styleSheet().contains(QStringLiteral("STYLE_")));
}
