// Theme codes: derived colours bit-exact with single-precision products, the bright/dark threshold,
// clamping, suffix handling, font sizes, fixed and unknown style codes, and the engine colours.
#include <gtest/gtest.h>

#include "settings/CAppOptions.h"
#include "theme/HDRTheme.h"
#include "MP_calc.h"

using Theme::SThemeState;

namespace
{
// Pins down how theme codes in a text turn into colours, radii and font sizes, and what the
// resolver does to the engine on the side. Small builders make a fixed or a free theme, and tables
// of expected strings are run through the resolver. Colours come from a base colour times a
// factor, cut to whole numbers, so a changed factor or type of arithmetic shows up as a differing
// hex digit. The last tests cover the engine's display colours, which each resolving call sets,
// and the send-to menu's sheet.
SThemeState Fixed(int code)
{
    SThemeState state;
    state.iStyleCode = code;
    state.iStyleColor = 0;
    state.bStyleBorder = true; // ignored but for code 99
    state.iStyleFontSize = 0;
    return state;
}

// Code 99 is the one whose colour and round flag count; the others take their colour from the
// number.
SThemeState Free(int color, bool round)
{
    SThemeState state;
    state.iStyleCode = 99;
    state.iStyleColor = color;
    state.bStyleBorder = round;
    state.iStyleFontSize = 0;
    return state;
}
} // namespace

TEST(ThemeResolver, CodesResolveBitExact)
{
    struct Case
    {
        SThemeState state;
        const char* text;
        const char* expected;
    };
    // Code 2 is a grey of 101: the background is 101 * 0.4 = 40.4, cut to 40 (28), and the text
    // 101 * 2 = 202 (ca). A bright theme uses other factors: code 3 is BFBFBF, so its background
    // is 191 * 0.8 = 152.8, cut to 152 (98). Channels stop at 255, as FAFAFA with +5 shows. An
    // unknown suffix is left standing behind the resolved code, hence "282828+7".
    const Case cases[] = {
        {Fixed(2), "STYLE_BACKGROUND", "282828"},
        {Fixed(2), "STYLE_BORDERCOLOR+1", "242424"},
        {Fixed(2), "STYLE_MAINCOLOR", "505050"},
        {Fixed(2), "STYLE_TEXTCOLOR", "cacaca"},
        {Fixed(2), "STYLE_PROBARTEXTCOL", "f1e7df"},
        {Fixed(2), "STYLE_BORDERRADIUS", "1px"},
        {Fixed(3), "STYLE_BACKGROUND", "989898"},
        {Fixed(3), "STYLE_TEXTCOLOR", "4c4c4c"},
        {Fixed(3), "STYLE_MAINCOLOR+5", "dbdbdb"},
        {Fixed(3), "STYLE_SELECTCOLOR", "7fff7f"},
        {Free(0x5B5F63, true), "STYLE_BACKGROUND", "242627"},
        {Free(0x5B5F63, true), "STYLE_TEXTCOLOR", "bebebe"},
        {Free(0x5B5F63, true), "STYLE_BORDERRADIUS-3", "4px"},
        {Free(0x5B5F63, true), "STYLE_BORDERRADIUS", "6px"},
        {Free(0x5B5F63, false), "STYLE_BORDERRADIUS", "1px"},
        // d = 127 is dark, d = 128 bright.
        {Free(0x7F8080, false), "STYLE_BACKGROUND", "323333"},
        {Free(0x808080, false), "STYLE_BACKGROUND", "666666"},
        {Free(0xFAFAFA, false), "STYLE_MAINCOLOR+5", "ffffff"},
        {Free(0x7F7F7F, false), "STYLE_TEXTCOLOR+2", "ffffff"},
        {Free(0x7F7F7F, false), "STYLE_TEXTCOLOR", "fefefe"},
        {Free(0x000000, false), "STYLE_BACKGROUND", "000000"},
        {Free(0x000000, false), "STYLE_TEXTCOLOR-9", "000000"},
        // A double product would give 2c here.
        {Fixed(1), "STYLE_BACKGROUND+1", "2d2b21"},
        {Fixed(2), "#STYLE_BACKGROUND+2", "#323232"},
        {Fixed(2), "STYLE_BACKGROUND+7", "282828+7"},
        // Unknown codes take code 6's colour.
        {Fixed(6), "STYLE_BACKGROUND", "28211c"},
        {Fixed(7), "STYLE_BACKGROUND", "28211c"},
        {Fixed(42), "STYLE_BACKGROUND", "28211c"},
        {Fixed(-3), "STYLE_BACKGROUND", "28211c"},
        // The top byte of the free colour is ignored.
        {Free(static_cast<int>(0xFF5B5F63u), true), "STYLE_BACKGROUND", "242627"},
        {Fixed(2), "plain text", "plain text"},
    };
    // The text is compared whole, so anything around a code must come through untouched, such as
    // the leading # in one row.
    for (const Case& c : cases)
        EXPECT_EQ(Theme::ReplaceStyleSheetCodes(c.state, QString::fromLatin1(c.text)).toStdString(), c.expected)
            << c.state.iStyleCode << " " << std::hex << c.state.iStyleColor << " " << c.text;
}

TEST(ThemeResolver, FontSizesAndMask)
{
    // The colour code at the end is a control: it must resolve even where the font size index is
    // not valid.
    const QString text = QStringLiteral("a STYLE_FONTSIZEMENU b STYLE_FONTSIZETOOLTIP c STYLE_FONTSIZEHEADLINE "
                                        "d STYLE_FONTSIZESPINBOX #STYLE_MAINCOLOR-1");
    struct Case
    {
        int index;
        const char* expected;
    };
    // Indexes 0 to 2 pick a set of sizes. Outside that range the font codes stay in the text as
    // written, and nothing is read beyond the sets.
    const Case cases[] = {{0, "a 11px b 10px c 10px d 11px #4f4f4f"},
                          {1, "a 12px b 11px c 11px d 11px #4f4f4f"},
                          {2, "a 15px b 13px c 13px d 13px #4f4f4f"},
                          {3, "a STYLE_FONTSIZEMENU b STYLE_FONTSIZETOOLTIP c STYLE_FONTSIZEHEADLINE "
                              "d STYLE_FONTSIZESPINBOX #4f4f4f"},
                          {-1, "a STYLE_FONTSIZEMENU b STYLE_FONTSIZETOOLTIP c STYLE_FONTSIZEHEADLINE "
                               "d STYLE_FONTSIZESPINBOX #4f4f4f"}};
    for (const Case& c : cases)
    {
        SThemeState state = Fixed(2);
        // Fixed() sets index 0, so the row's index has to be put in afterwards.
        state.iStyleFontSize = c.index;
        EXPECT_EQ(Theme::ReplaceStyleSheetCodes(state, text).toStdString(), c.expected) << c.index;
        // The mask is not consulted.
        EXPECT_EQ(Theme::ReplaceStyleSheetCodes(state, text, 0x0B).toStdString(), c.expected) << c.index;
    }
    // Resolving for a colour selects groups by the mask and leaves font sizes alone.
    EXPECT_EQ(Theme::ReplaceStyleSheetCodefromColor(QStringLiteral("STYLE_BACKGROUND STYLE_TEXTCOLOR STYLE_FONTSIZEMENU"),
                                                    101, 101, 101, false, 0x01),
              QStringLiteral("282828 STYLE_TEXTCOLOR STYLE_FONTSIZEMENU"));
}

// Resolving has a side effect: it sets the engine's background, highlight, line, fill and border
// colours for the given theme, even if the text holds no code.
TEST(ThemeResolver, EveryCallSetsTheEngineColours)
{
    struct Case
    {
        SThemeState state;
        int background;
        int line;
        int fill;
        int border;
    };
    // One bright and one dark theme. The background is the same value STYLE_BACKGROUND resolves
    // to: 989898 for code 3 and 282828 for code 2.
    const Case cases[] = {{Fixed(3), 0x989898, 0x5F5F5F, 0x7F7F7F, 0x4F4F4F},
                          {Fixed(2), 0x282828, 0xAFAFAF, 0x9F9F9F, 0x2F2F2F}};
    for (const Case& c : cases)
    {
        // Other colours first, through the display options the engine follows.
        AppOptions()->SetDisplay(
            [](SAppOptions::SDisplay& d)
            {
                d.iBackgroundColor = 0x123456;
                d.iHighlightColor = 0;
                d.fHighlightOpacity = 0.5f;
                d.iLineColor = d.iFillColor = d.iBorderColor = 0;
            });
        // Proves that the options reached the engine; otherwise the checks below could pass
        // without the call having changed anything.
        ASSERT_EQ(MP_UI_GetBackgroundColor(), 0x123456);
        // Neither a code in the text nor a bit in the mask asks for a colour here, and the
        // engine's colours must be set all the same.
        Theme::ReplaceStyleSheetCodes(c.state, QStringLiteral("no codes here"), 0);
        EXPECT_EQ(MP_UI_GetBackgroundColor(), c.background);
        EXPECT_EQ(MP_UI_GetHighlightColor(), 0xFFFFFF);
        EXPECT_FLOAT_EQ(MP_UI_GetHighlightOpacity(), 0.09f);
        EXPECT_EQ(MP_UI_GetLineColor(1), c.line);
        EXPECT_EQ(MP_UI_GetFillColor(1), c.fill);
        EXPECT_EQ(MP_UI_GetBorderColor(1), c.border);
    }
}

TEST(ThemeResolver, SendToMenuSheetKeepsItsFontAtEverySize)
{
    SThemeState state = Fixed(2);
    // The largest set, where a STYLE_FONTSIZEMENU would become 15px; the 11px expected below
    // therefore has to be fixed in the sheet itself.
    state.iStyleFontSize = 2;
    const QString resolved = Theme::ReplaceStyleSheetCodes(state, Theme::SendToMenuSheet());
    EXPECT_FALSE(resolved.contains(QLatin1String("STYLE_")));
    EXPECT_TRUE(resolved.contains(QLatin1String("font: bold 11px;")));
    // The colours still follow the theme: 101 * 0.55 = 55.55, cut to 55 (37).
    EXPECT_TRUE(resolved.contains(QLatin1String("stop:0 #373737")));
}
