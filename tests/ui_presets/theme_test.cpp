// A change of colour theme: every tile takes the new theme's frame, and the main window's refresh
// (apply the highlighted tile again, highlight it, repaint) leaves exactly that tile applied and
// highlighted.
#include "presets_fixture.h"

#include "theme/HDRTheme.h"

namespace
{
// The application's theme as the main window holds it.
class CThemeHolder : public Theme::IThemeSource
{
public:
    explicit CThemeHolder(const Theme::SThemeState& state) : m_state(state) {}
    Theme::SThemeState ThemeState() const override { return m_state; }
    QString ReplaceStyleSheetCodes(const QString& text, int) const override
    {
        return Theme::ReplaceStyleSheetCodes(m_state, text);
    }

private:
    Theme::SThemeState m_state;
};

class ThemeChange : public PresetsFixture
{
protected:
    void TearDown() override
    {
        Theme::SetThemeSource(nullptr);
        PresetsFixture::TearDown();
    }
    // The frame a tile's label shows in the current theme, marked or not.
    static QString Frame(bool marked)
    {
        HDRExposureLabel label;
        label.m_iBorderWidth = 3;
        label.UpdateStyle(marked);
        return label.styleSheet();
    }
    // The main window's part of a theme change for the gallery.
    void RefreshAsTheMainWindowDoes()
    {
        m_dock->SetDynamicStyleSheets();
        HDRPresetGroupBox* selected = m_dock->GetSelectedPresetGroupBox();
        if (m_dock->isVisible() && selected)
        {
            selected->labelClicked();
            selected->SetLabelHighlight(true);
            selected->repaint();
        }
    }
};

TEST_F(ThemeChange, EveryTileTakesTheNewFrameAndTheHighlightedOneIsAppliedAgain)
{
    Factories({QStringLiteral("natural"), QStringLiteral("natural"), QStringLiteral("surreal"),
               QStringLiteral("landscape")});
    Build();
    Show();
    SetSeries(true);
    m_dock->CreateAllPreviews(true);
    m_dock->StopAllPreviews();
    ClickLabel(Tile(2));
    ASSERT_EQ(Highlighted(), QList<int>{2});

    const CThemeHolder dark({0, 0x635F67, true, 1});
    Theme::SetThemeSource(&dark);
    const QString darkMarked = Frame(true), darkPlain = Frame(false);
    RefreshAsTheMainWindowDoes();
    const CThemeHolder light({3, 0xBFBFBF, false, 1});
    Theme::SetThemeSource(&light);
    const QString lightMarked = Frame(true), lightPlain = Frame(false);
    ASSERT_NE(lightPlain, darkPlain);
    ASSERT_NE(lightMarked, darkMarked);

    m_host->m_renders.clear();
    RefreshAsTheMainWindowDoes();
    EXPECT_EQ(Highlighted(), QList<int>{2});
    ASSERT_EQ(m_host->m_renders.size(), 1);
    EXPECT_EQ(m_host->m_renders[0].pTile, Tile(2));
    EXPECT_EQ(m_host->m_renders[0].iMode, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tile(i)->m_pLabel->styleSheet(), i == 2 ? lightMarked : lightPlain) << "tile " << i;
    QTest::qWait(20);
    m_dock->grab().save(QDir::tempPath() + QStringLiteral("/halvero_gallery_light_theme.png"));

    // A hidden gallery is restyled as well, and nothing is applied.
    m_dock->hide();
    Theme::SetThemeSource(&dark);
    m_host->m_renders.clear();
    RefreshAsTheMainWindowDoes();
    EXPECT_TRUE(m_host->m_renders.isEmpty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Tile(i)->m_pLabel->styleSheet(), i == 2 ? darkMarked : darkPlain) << "tile " << i;
    EXPECT_EQ(Highlighted(), QList<int>{2});
}
} // namespace
