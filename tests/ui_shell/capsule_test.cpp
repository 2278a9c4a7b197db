// Hide capsules: the placeholder's size limits, showing one object enabled and the rest disabled,
// and the calls a repeated showing leaves out.
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "kit/GUIHideCapsule.h"
#include "kit/GUISlider.h"

namespace
{
// Counts the enable calls of the capsule.
class CCountingButtons : public GUI::CPushButtonHideCapsule
{
public:
    using GUI::CPushButtonHideCapsule::CPushButtonHideCapsule;
    // The capsule reaches this override through the virtual call. It counts first and then
    // forwards, so the buttons are enabled and disabled as usual.
    void ActivateObject(int index, bool active) override
    {
        ++m_iActivations;
        GUI::CPushButtonHideCapsule::ActivateObject(index, active);
    }
    int m_iActivations = 0;
};
} // namespace

TEST(HideCapsule, HidingAllSlidersDisablesThemAndShowsThePlaceholderWithTheFirstSlidersLimits)
{
    // Declared before the capsule, so that the capsule is destroyed first and leaves its parent in
    // time; the other way round the host would delete an object on the stack.
    QWidget host;
    GUI::CSliderHideCapsule capsule(&host);
    auto* first = new GUI::CSlider(nullptr, QStringLiteral("Size"), QStringLiteral("small"),
                                   QStringLiteral("large"), QStringLiteral("px"), 1, 100, 40);
    // These limits are set on the first slider alone and before it is added, so the capsule and
    // its placeholder must have taken them from there.
    first->setMinimumSize(180, 40);
    first->setMaximumSize(320, 60);
    first->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* second = new GUI::CSlider(nullptr, QStringLiteral("Hardness"), QStringLiteral("soft"),
                                    QStringLiteral("hard"), QStringLiteral("%"), 0, 100, 40);
    EXPECT_EQ(capsule.AddObject(first), 0);
    EXPECT_EQ(capsule.AddObject(second), 1);
    // Two sliders make three pages, as the placeholder takes page 0. The indexes from AddObject()
    // count the objects and are not page numbers.
    EXPECT_EQ(capsule.count(), 3);
    EXPECT_EQ(capsule.minimumSize(), QSize(180, 40));
    EXPECT_EQ(capsule.maximumSize(), QSize(320, 60));

    capsule.ShowObject(1);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_TRUE(second->IsEnabled());
    EXPECT_EQ(capsule.currentWidget(), second);

    capsule.ShowObject(-1);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(capsule.currentIndex(), 0);
    QWidget* placeholder = capsule.widget(0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->parent(), &capsule);
    EXPECT_EQ(placeholder->minimumSize(), QSize(180, 40));
    EXPECT_EQ(placeholder->maximumSize(), QSize(320, 60));
    // With equal limits and policy the surrounding layout keeps its room when all sliders are
    // hidden.
    EXPECT_EQ(placeholder->sizePolicy(), first->sizePolicy());
    // An index past the end hides all as well.
    capsule.ShowObject(0);
    // The first slider is shown just before, so that 7 has something to hide; the valid indexes
    // are 0 and 1.
    capsule.ShowObject(7);
    EXPECT_FALSE(first->IsEnabled());
    EXPECT_EQ(capsule.currentIndex(), 0);
}

TEST(HideCapsule, AddingTwiceGetsTheSameIndexAndNullGetsNone)
{
    GUI::CPushButtonHideCapsule capsule(nullptr);
    QPushButton* a = new QPushButton(QStringLiteral("a"));
    QPushButton* b = new QPushButton(QStringLiteral("b"));
    EXPECT_EQ(capsule.AddObject(nullptr), -1);
    // Even the placeholder is absent, so a refused null leaves the capsule untouched.
    EXPECT_EQ(capsule.count(), 0);
    EXPECT_EQ(capsule.AddObject(a), 0);
    EXPECT_EQ(capsule.AddObject(b), 1);
    EXPECT_EQ(capsule.AddObject(a), 0);
    // Two buttons and the placeholder; a second page for the repeated button would give 4.
    EXPECT_EQ(capsule.count(), 3);
    EXPECT_EQ(capsule.GetObject(1), b);
    // The objects go with the capsule.
    EXPECT_EQ(a->parent(), &capsule);
}

TEST(HideCapsule, OutOfRangeIndexGivesNullAndSaysSo)
{
    GUI::CPushButtonHideCapsule capsule(nullptr);
    capsule.AddObject(new QPushButton(QStringLiteral("a")));
    capsule.AddObject(new QPushButton(QStringLiteral("b")));
    // 2 is the first index past the end. The stack has three pages with the placeholder, so a
    // bound taken from count() would wrongly accept it.
    for (int index : {5, 2, -1})
    {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(capsule.GetObject(index), nullptr);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "GUI::CHideCapsuleBase::GetObject() -> Index out of range!\n");
    }
}

TEST(HideCapsule, ShowingTheShownIndexAgainTouchesNothing)
{
    QWidget window;
    CCountingButtons capsule(&window);
    QPushButton* a = new QPushButton(QStringLiteral("a"));
    QPushButton* b = new QPushButton(QStringLiteral("b"));
    capsule.AddObject(a);
    capsule.AddObject(b);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    capsule.ShowObject(0);
    // Both were enabled: only the other one is disabled.
    EXPECT_EQ(capsule.m_iActivations, 1);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    int switches = 0;
    // Connected after the first showing, so that the change from the placeholder to the first
    // button is not counted.
    QObject::connect(&capsule, &QStackedWidget::currentChanged, [&switches] { ++switches; });
    capsule.ShowObject(0);
    EXPECT_EQ(capsule.m_iActivations, 1);
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(capsule.currentWidget(), a);

    // The shown button takes a real click; the hidden one is disabled.
    int clicks = 0;
    QObject::connect(a, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    capsule.ShowObject(1);
    // One earlier call plus two for the change: the first button is disabled and the second
    // enabled. The page still switches just once, without passing through the placeholder.
    EXPECT_EQ(capsule.m_iActivations, 3);
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
}
