// Theme codes in style-sheet texts resolved into colours, radii and font sizes, for the current
// theme or an explicit base colour. Each resolution also sets the engine's display colours.
#pragma once

#include <QString>

namespace Theme
{
// The four values of a theme. The defaults are those of a missing "stylecode.ini".
struct SThemeState
{
    int iStyleCode = 99;
    int iStyleColor = 0x5B5F63;
    bool bStyleBorder = true;
    int iStyleFontSize = 1;
};

constexpr int kAllGroups = 0x7FFFFFFF;

// clamp(trunc(float(channel) * factor), 0, 255) per channel, as six lower-case hex digits.
QString RGBToHexString(int red, int green, int blue, float factor);

// Resolves the selected code groups for a base colour and round flag; font sizes stay.
QString ReplaceStyleSheetCodefromColor(QString text, int red, int green, int blue, bool round, int groupMask);

// Resolves every code for a theme; the mask is accepted for the callers' sake and not consulted.
QString ReplaceStyleSheetCodes(const SThemeState& state, QString text, int groupMask = kAllGroups);

// Who holds the application's theme (the main window): its four values and its own resolution of the
// codes. The theme knows no window; the holder hands itself in and takes itself out again.
class IThemeSource
{
public:
    virtual ~IThemeSource() = default;
    virtual SThemeState ThemeState() const = 0;
    virtual QString ReplaceStyleSheetCodes(const QString& text, int groupMask) const = 0;
};
void SetThemeSource(const IThemeSource* source);
bool HasThemeSource();

// The source's theme when there is one, else the defaults.
SThemeState CurrentThemeState();

// The fixed sheet of the send-result-image-to pop-up menu; its font stays 11px at every font size.
QString SendToMenuSheet();

// Resolves through the theme source (its own resolution) when there is one, else the defaults.
QString ResolveCurrent(const QString& text);
} // namespace Theme
