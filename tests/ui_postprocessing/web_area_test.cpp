// The web animation area: the quality every slider position passes, and the ten settings in order.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kit/GUIBaseWidgets.h"
#include "looks_fixture.h"

namespace
{
class WebArea : public looks_fixture::LookTest
{
};

TEST_F(WebArea, StartsHiddenWithEmptyTextsAndQualityEighty)
{
    EXPECT_FALSE(m_dock->m_pWebAnimGroupBox->isVisible());
    EXPECT_EQ(m_dock->m_pWebAnimQualitySlider->GetValueInt(), 80);
    EXPECT_TRUE(m_dock->m_pWebAnimTitleLineEdit->text().isEmpty());
    m_dock->m_pWebAnimSaveButton->click();
    ASSERT_EQ(m_host.webAnims.size(), 1);
    EXPECT_EQ(m_host.webAnims[0], QStringList({"0", "1", "80", "0", "0", "0", "0", "0", "", ""}));
    EXPECT_EQ(m_renders, 0);
    EXPECT_EQ(Restarts(), 0);
}

TEST_F(WebArea, EveryQualityPositionPassesItself)
{
    for (int position = 10; position <= 100; ++position)
    {
        m_dock->m_pWebAnimQualitySlider->SetValueInt(position);
        m_dock->m_pWebAnimSaveButton->click();
        ASSERT_EQ(m_host.webAnims.size(), position - 9);
        EXPECT_EQ(m_host.webAnims.back()[2], QString::number(position));
    }
}

TEST_F(WebArea, TypedTitleAndAuthorArePassedLast)
{
    m_dock->m_pWebAnimGroupBox->show();
    QCoreApplication::processEvents();
    m_dock->m_pWebAnimTitleLineEdit->setFocus();
    QTest::keyClicks(m_dock->m_pWebAnimTitleLineEdit, QStringLiteral("Straße bei Nacht"));
    m_dock->m_pWebAnimAuthorLineEdit->setFocus();
    QTest::keyClicks(m_dock->m_pWebAnimAuthorLineEdit, QStringLiteral("Jana"));
    QTest::mouseClick(m_dock->m_pWebAnimSaveButton, Qt::LeftButton);
    ASSERT_EQ(m_host.webAnims.size(), 1);
    EXPECT_EQ(m_host.webAnims[0],
              QStringList({"0", "1", "80", "0", "0", "0", "0", "0", "Jana", QStringLiteral("Straße bei Nacht")}));
    GrabPanel(m_dock->m_pWebAnimGroupBox, QStringLiteral("web_area"));
}
} // namespace
