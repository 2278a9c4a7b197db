/*
 * Turns style sheet templates into finished sheets by replacing STYLE_ codes with colours, radii
 * and font sizes taken from a theme state. The state yields one base colour; its average grey
 * decides between a bright and a dark set of factors, and each colour code becomes the base or its
 * grey times a factor. The same pass can also write matching colours into the application options,
 * so resolving a text may have a side effect. Callers without a state of their own go through a
 * registered theme source, with a default state as fallback.
 */
#include "theme/HDRTheme.h"

#include <atomic>

#include <algorithm>
#include <cmath>

#include "settings/CAppOptions.h"

namespace Theme
{
namespace
{
// One code and its two factors; the brightness of the base colour picks which of them applies.
struct SCode
{
    const char* name;
    float bright;
    float dark;
};

// Codes switched on together by one bit of the group mask.
struct SGroup
{
    int mask;
    // Derived from the grey (d, d, d) instead of the base colour.
    bool grey;
    // Only refers to its array, which lives as long as the group it was brace-initialised in; here
    // that is a namespace-scope constant.
    std::initializer_list<SCode> codes;
};

// Suffixed codes come before the bare one, which is a prefix of them.
const SGroup kBackground{0x01,
                         false,
                         {{"STYLE_BACKGROUND+9", 0.89f, 1.00f},
                          {"STYLE_BACKGROUND+6", 0.86f, 0.80f},
                          {"STYLE_BACKGROUND+5", 0.85f, 0.65f},
                          {"STYLE_BACKGROUND+4", 0.84f, 0.60f},
                          {"STYLE_BACKGROUND+3", 0.83f, 0.55f},
                          {"STYLE_BACKGROUND+2", 0.82f, 0.50f},
                          {"STYLE_BACKGROUND+1", 0.81f, 0.45f},
                          {"STYLE_BACKGROUND", 0.80f, 0.40f}}};
const SGroup kBorder{0x02,
                     false,
                     {{"STYLE_BORDERCOLOR+3", 0.73f, 0.38f},
                      {"STYLE_BORDERCOLOR+2", 0.72f, 0.37f},
                      {"STYLE_BORDERCOLOR+1", 0.71f, 0.36f},
                      {"STYLE_BORDERCOLOR", 0.70f, 0.25f}}};
const SGroup kBox{0x04,
                  false,
                  {{"STYLE_BOXCOLOR+1", 0.91f, 0.51f},
                   {"STYLE_BOXCOLOR-1", 0.89f, 0.49f},
                   {"STYLE_BOXCOLOR", 0.90f, 0.50f}}};
// Factors work against the base for contrast: the dark base (88, 85, 101) has grey 91, and 91 *
// 2.00 gives 182, so b6b6b6.
const SGroup kText{0x10,
                   true,
                   {{"STYLE_TEXTCOLOR-9", 0.31f, 1.55f},
                    {"STYLE_TEXTCOLOR-8", 0.32f, 1.60f},
                    {"STYLE_TEXTCOLOR-4", 0.36f, 1.80f},
                    {"STYLE_TEXTCOLOR-1", 0.39f, 1.95f},
                    {"STYLE_TEXTCOLOR+1", 0.41f, 2.05f},
                    {"STYLE_TEXTCOLOR+2", 0.42f, 2.10f},
                    {"STYLE_TEXTCOLOR", 0.40f, 2.00f}}};
// Factors above 1 can pass 255 on light bases, as in 255 * 1.15 = 293; RGBToHexString clamps them.
const SGroup kMain{0x20,
                   false,
                   {{"STYLE_MAINCOLOR-2", 0.98f, 0.78f},
                    {"STYLE_MAINCOLOR-1", 0.99f, 0.79f},
                    {"STYLE_MAINCOLOR+1", 1.01f, 0.81f},
                    {"STYLE_MAINCOLOR+2", 1.02f, 0.82f},
                    {"STYLE_MAINCOLOR+3", 1.03f, 0.83f},
                    {"STYLE_MAINCOLOR+5", 1.15f, 0.93f},
                    {"STYLE_MAINCOLOR", 1.00f, 0.80f}}};

// Works through the codes in list order. If the bare code ran first, STYLE_BACKGROUND+3 would turn
// into a colour followed by a stray "+3".
void ReplaceGroup(QString& text, const SGroup& group, int red, int green, int blue, int grey, bool bright)
{
    for (const SCode& code : group.codes)
    {
        const QLatin1String name(code.name);
        if (!text.contains(name))
            continue;
        const float factor = bright ? code.bright : code.dark;
        const QString value = group.grey ? RGBToHexString(grey, grey, grey, factor)
                                         : RGBToHexString(red, green, blue, factor);
        text.replace(name, value);
    }
}

int Channel(int channel, float factor)
{
    // Rounding to float before truncating matters: 100 * 0.70f lies just under 70 and rounds to
    // 70, while a double product would be cut to 69.
    const float product = static_cast<float>(channel) * factor;
    return static_cast<int>(product);
}

void SetEngineColours(int red, int green, int blue, bool bright)
{
    // Same factors as the bare STYLE_BACKGROUND code, so both backgrounds agree; keep them in
    // step.
    const float factor = bright ? 0.8f : 0.4f;
    AppOptions()->SetDisplay(
        [&](SAppOptions::SDisplay& d)
        {
            // Packed as 0xRRGGBB without a clamp: with factors below 1, channels of 0 to 255
            // cannot spill into their neighbour.
            d.iBackgroundColor =
                (Channel(red, factor) << 16) + (Channel(green, factor) << 8) + Channel(blue, factor);
            d.iHighlightColor = 0xFFFFFF;
            d.fHighlightOpacity = 0.09f;
            d.iLineColor = bright ? 0x5F5F5F : 0xAFAFAF;
            d.iFillColor = bright ? 0x7F7F7F : 0x9F9F9F;
            d.iBorderColor = bright ? 0x4F4F4F : 0x2F2F2F;
        });
}

struct SBaseColor
{
    int red;
    int green;
    int blue;
};

// Of these colours only code 3, with grey 191, counts as bright. Unknown codes, negative ones
// included, get the default colour.
SBaseColor FixedColor(int styleCode)
{
    switch (styleCode)
    {
    case 0:
        return {88, 85, 101};
    case 1:
        return {100, 97, 75};
    case 2:
        return {101, 101, 101};
    case 3:
        return {191, 191, 191};
    case 4:
        return {79, 79, 100};
    case 5:
        return {100, 69, 69};
    default:
        return {100, 84, 70};
    }
}
} // namespace

QString RGBToHexString(int red, int green, int blue, float factor)
{
    // Clamped before packing, since a value above 255 would carry into the next channel.
    const int r = std::clamp(Channel(red, factor), 0, 255);
    const int g = std::clamp(Channel(green, factor), 0, 255);
    const int b = std::clamp(Channel(blue, factor), 0, 255);
    // Six padded digits without "#", which the template supplies. Channels 0, 34, 40 give 002228;
    // unpadded, the leading zeros would be lost.
    return QStringLiteral("%1").arg((r << 16) + (g << 8) + b, 6, 16, QLatin1Char('0'));
}

QString ReplaceStyleSheetCodefromColor(QString text, int red, int green, int blue, bool round, int groupMask)
{
    // Integer average: a channel sum of 383 gives 127 and is dark, 384 gives 128 and is bright.
    const int grey = (red + green + blue) / 3;
    const bool bright = grey > 127;
    if (groupMask & kBackground.mask)
        ReplaceGroup(text, kBackground, red, green, blue, grey, bright);
    if (groupMask & kBorder.mask)
        ReplaceGroup(text, kBorder, red, green, blue, grey, bright);
    // This bit leaves the text alone and changes the display options instead.
    if (groupMask & 0x8000000)
        SetEngineColours(red, green, blue, bright);
    if (groupMask & kBox.mask)
        ReplaceGroup(text, kBox, red, green, blue, grey, bright);
    if (groupMask & 0x40)
        text.replace(QLatin1String("STYLE_PROBARTEXTCOL"), bright ? QLatin1String("212121") : QLatin1String("f1e7df"));
    if (groupMask & kText.mask)
        ReplaceGroup(text, kText, red, green, blue, grey, bright);
    if (groupMask & 0x80)
        text.replace(QLatin1String("STYLE_SELECTCOLOR"), bright ? QLatin1String("7fff7f") : QLatin1String("57af57"));
    if (groupMask & kMain.mask)
        ReplaceGroup(text, kMain, red, green, blue, grey, bright);
    if (groupMask & 0x08)
    {
        struct SRadius
        {
            const char* name;
            const char* round;
            const char* square;
        };
        // The bare code stays last here too, being a prefix of the others. The +1 radius is 6px in
        // both shapes.
        static const SRadius kRadii[] = {{"STYLE_BORDERRADIUS-3", "4px", "0px"},
                                         {"STYLE_BORDERRADIUS-2", "5px", "0px"},
                                         {"STYLE_BORDERRADIUS-1", "5px", "1px"},
                                         {"STYLE_BORDERRADIUS+1", "6px", "6px"},
                                         {"STYLE_BORDERRADIUS", "6px", "1px"}};
        for (const SRadius& radius : kRadii)
            text.replace(QLatin1String(radius.name), QLatin1String(round ? radius.round : radius.square));
    }
    return text;
}

QString ReplaceStyleSheetCodes(const SThemeState& state, QString text, int groupMask)
{
    Q_UNUSED(groupMask);
    SBaseColor base;
    bool round = false;
    // Code 99 means a custom colour; only then does the state's border flag choose round corners,
    // while fixed colours use the square set.
    if (state.iStyleCode == 99)
    {
        // Unpacks 0xRRGGBB, so 0x585565 becomes 88, 85, 101; higher bits are dropped.
        base = {(state.iStyleColor >> 16) & 0xFF, (state.iStyleColor >> 8) & 0xFF, state.iStyleColor & 0xFF};
        round = state.bStyleBorder;
    }
    else
    {
        base = FixedColor(state.iStyleCode);
    }
    text = ReplaceStyleSheetCodefromColor(text, base.red, base.green, base.blue, round, kAllGroups);

    struct SFont
    {
        const char* name;
        const char* sizes[3];
    };
    static const SFont kFonts[] = {{"STYLE_FONTSIZEMENU", {"11px", "12px", "15px"}},
                                   {"STYLE_FONTSIZETOOLTIP", {"10px", "11px", "13px"}},
                                   {"STYLE_FONTSIZEHEADLINE", {"10px", "11px", "13px"}},
                                   {"STYLE_FONTSIZESPINBOX", {"11px", "11px", "13px"}}};
    const int index = state.iStyleFontSize;
    // An index outside 0 to 2 leaves the font codes in the text unreplaced.
    if (index >= 0 && index <= 2)
    {
        for (const SFont& font : kFonts)
            text.replace(QLatin1String(font.name), QLatin1String(font.sizes[index]));
    }
    return text;
}

namespace
{
// Not owned: nothing here deletes the source, so it must outlive its registration and any call
// still using it.
std::atomic<const IThemeSource*> g_pThemeSource{nullptr};
} // namespace

void SetThemeSource(const IThemeSource* source)
{
    g_pThemeSource.store(source);
}

bool HasThemeSource()
{
    return g_pThemeSource.load() != nullptr;
}

SThemeState CurrentThemeState()
{
    // Loaded once into a local, so a change of source between the test and the call cannot turn
    // the pointer null.
    const IThemeSource* source = g_pThemeSource.load();
    return source ? source->ThemeState() : SThemeState();
}

QString SendToMenuSheet()
{
    // Still a template: its codes must be resolved, for example by ResolveCurrent, before Qt can
    // read the colours.
    return QStringLiteral(
        "QMenu { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #STYLE_BACKGROUND+3, stop: 1 "
        "#STYLE_BACKGROUND+2); font: bold 11px; border: 1px solid #STYLE_BORDERCOLOR; color: #STYLE_TEXTCOLOR; } "
        "QMenu::item { spacing: 25px; padding: 8px 40px 8px 40px; border: 1px solid transparent; color: "
        "#STYLE_TEXTCOLOR; } QMenu::item:selected { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
        "#STYLE_MAINCOLOR-1, stop: 1 #STYLE_MAINCOLOR); color: #STYLE_TEXTCOLOR; }");
}

QString ResolveCurrent(const QString& text)
{
    // The source does its own replacement when one is set; otherwise the default state goes
    // through the function above.
    if (const IThemeSource* source = g_pThemeSource.load())
        return source->ReplaceStyleSheetCodes(text, kAllGroups);
    return ReplaceStyleSheetCodes(SThemeState(), text, kAllGroups);
}
} // namespace Theme
