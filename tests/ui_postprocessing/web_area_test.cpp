// The web animation area: built with its texts and quality, and never shown, since the editor writes
// no web animations.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "kit/GUIBaseWidgets.h"
#include "kit/HDRCollapsible.h"
#include "looks_fixture.h"

namespace
{
class WebArea : public looks_fixture::LookTest
{
};

// Hidden from the start and in both of the dock's modes, while the look panels of expert mode show.
TEST_F(WebArea, StaysHiddenInBothModesWithEmptyTextsAndQualityEighty)
{
    EXPECT_TRUE(m_dock->m_pWebAnimGroupBox->isHidden());
    EXPECT_EQ(m_dock->m_pWebAnimQualitySlider->GetValueInt(), 80);
    EXPECT_TRUE(m_dock->m_pWebAnimTitleLineEdit->text().isEmpty());
    EXPECT_TRUE(m_dock->m_pWebAnimAuthorLineEdit->text().isEmpty());
    for (QPushButton* mode : {m_dock->m_pExpertModeButton, m_dock->m_pFinishModeButton, m_dock->m_pExpertModeButton})
    {
        QTest::mouseClick(mode, Qt::LeftButton);
        EXPECT_TRUE(m_dock->m_pWebAnimGroupBox->isHidden()) << mode->text().toStdString();
        EXPECT_EQ(m_dock->m_apLookCollapsibles[0]->isVisible(), mode == m_dock->m_pExpertModeButton);
    }
    EXPECT_EQ(m_renders, 0);
    EXPECT_EQ(Restarts(), 0);
}

// The area as it is built, with a title and an author typed, for a look at it.
TEST_F(WebArea, TypedTitleAndAuthorShowInTheBuiltArea)
{
    m_dock->m_pWebAnimGroupBox->show();
    QCoreApplication::processEvents();
    m_dock->m_pWebAnimTitleLineEdit->setFocus();
    QTest::keyClicks(m_dock->m_pWebAnimTitleLineEdit, QStringLiteral("Straße bei Nacht"));
    m_dock->m_pWebAnimAuthorLineEdit->setFocus();
    QTest::keyClicks(m_dock->m_pWebAnimAuthorLineEdit, QStringLiteral("Jana"));
    EXPECT_EQ(m_dock->m_pWebAnimTitleLineEdit->text(), QStringLiteral("Straße bei Nacht"));
    EXPECT_EQ(m_dock->m_pWebAnimAuthorLineEdit->text(), QStringLiteral("Jana"));
    GrabPanel(m_dock->m_pWebAnimGroupBox, QStringLiteral("web_area"));
}
} // namespace
