/*
 * Describes the controls of the raw adjustment window and records which values and groups are in
 * use. Constant tables hold numbers and untranslated texts; the description containers turn them
 * into translated descriptions in their constructors and pass them to Add with an in-use flag. The
 * registry behind the sSet and sIs methods is shared by the whole process, not kept per container.
 * RawModuleDefaultData walks the finished descriptions and builds a record of their defaults, with
 * slider and spin box numbers converted to positions between 0 and 1. Translators have to be
 * installed before a container is built, since its texts are fixed then.
 */
#include "exposure/CRawModuleValueContainer.h"

#include <QCoreApplication>

namespace
{
// One slider as plain constant data. The table below fills it by position, not by field name, so a
// field moved or inserted here has to be moved in the rows too; two neighbouring ints or two
// neighbouring texts that swap places still compile. Texts are held as raw pointers to literals
// and become QStrings in the container's constructor, because tr cannot give a translation before
// the translators are loaded, which is long after this table is initialised.
struct SSliderRow
{
    // The value of the record that the slider edits. RawModuleDefaultData uses it as the key for
    // SetValue, so if two rows carried the same value, the later row's default would win. In the
    // table each value occurs once.
    SRawModuleData::EValueFloat eValue;
    // Handed to Add beside the description rather than stored in it. It is false for the dynamic
    // brightness row and for the eight eFX_ rows, which are the whole of group 8, and true for the
    // rest. Switching a control on or off is therefore a change of this one field, with its range
    // and texts left in place.
    bool bInUse;
    // iGroup indexes g_groupNames; the slider rows use 0 to 8. Range and default are whole numbers
    // in the unit shown to the user, while the record takes positions between 0 and 1, so
    // GetDefaultRel has to convert them. In each row iMin is below iMax and iDefault lies between
    // the two, ends included, as with the white point at 50, 100 and 100. Changing iMin or iMax
    // also shifts the relative default: a default of 0 sits at 0.5 in -100 to 100 but at 0.25 in
    // -100 to 300.
    int iGroup, iMin, iMax, iDefault, iSpacing;
    // German source text and at the same time the lookup key for tr. Several rows share a label,
    // for example "Schatten" in groups 3, 4 and 5; with the same context and the same text they
    // also share one translation, so they cannot be worded differently in another language without
    // a disambiguating comment or a different source text.
    const char* pcLabel;
    // Caption for the low end of the range, such as "kalt" for the lowest temperature or "links"
    // for a negative shift. A plain "-" goes through tr like the words do.
    const char* pcLeft;
    // Caption for the high end. A trailing space, as in "hoch " and "rechts ", belongs to the
    // lookup key: to tr these are other texts than "hoch" and "rechts", with a translation entry
    // of their own. Trimming one changes which entry is found.
    const char* pcRight;
    // Not passed through tr, since the signs are the same in the languages. It is decoded as UTF-8
    // because of "‰", which takes three bytes there; read as Latin-1 it would show as three wrong
    // characters. The quality slider has no unit and uses an empty text.
    const char* pcUnit;
    // Just the colour stops, in the notation of Qt style sheet gradients; the gradient expression
    // around them has to come from the code that paints the slider. Positions run upward from 0 to
    // 1. Two stops close together make a hard edge: clarity goes from #7f7f7f at 0.2 to #6f6f6f at
    // 0.201, which looks like separate bands instead of a smooth ramp. Two equal stops, as for the
    // aspect slider, give a flat colour. The text is pure ASCII, so fromLatin1 is enough.
    const char* pcGradient;
    // A key rather than help text for the user: the readable tooltip comes from the translation.
    // When no loaded translator knows the key, tr returns it unchanged and the key itself is what
    // appears, in German as well, so a new row needs an entry in the German translation too.
    const char* pcToolTip;
};

// In the order the controls are made, which is not the order of the values: the colour spin boxes'
// values are left out, and the keystone and stretch pairs stand left-right before top-bottom.
const SSliderRow g_sliderRows[] = {
    {SRawModuleData::eWHITEBALANCE_TEMPERATURE, true, 0, 1000, 14500, 5700, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Temperatur"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "kalt"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "warm"), "K",
     "stop:0 #a0d0f0, stop:0.16 #a0d0ff, stop:0.33 #ffffff, stop:0.67 #ffc090, stop:1 #e04002",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Weißabgleich Temperatur")},
    {SRawModuleData::eDENOISE_QUALITY, true, 1, 1, 10, 3, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Qualität"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch "), "",
     "stop:0 #1f9f1f, stop:0.5 #9f9f1f, stop:1 #9f1f1f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Qualität")},
    {SRawModuleData::eDENOISE_NOISE, true, 1, 0, 1000, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Entrauschen"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "niedrig"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "‰",
     "stop:0 #3f3f3f, stop:0.05 #bfbfbf, stop:0.11 #3f3f3f, stop:0.18 #bfbfbf, stop:0.26 #3f3f3f, stop:0.35 "
     "#bfbfbf, stop:0.45 #3f3f3f, stop:0.56 #bfbfbf, stop:0.68 #3f3f3f, stop:0.82 #bfbfbf, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Entrauschen")},
    {SRawModuleData::eDENOISE_COLORCLOUDS, true, 1, 0, 100, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Farbwolken"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Farbwolken")},
    {SRawModuleData::eDENOISE_BANDING, true, 1, 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Banding"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Banding")},
    {SRawModuleData::eDENOISE_SMOOTH, true, 1, 0, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Glätten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "glatt"), "‰", "stop:0 #7f7f7f, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Glätten")},
    {SRawModuleData::eDENOISE_HOTPIXEL, true, 1, 0, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Hotpixel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "scharf"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "weich"), "‰", "stop:0 #efefef, stop:1 #7f7f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Hotpixel")},
    {SRawModuleData::eDENOISE_SHARPEN, true, 1, 0, 1000, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schärfen"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "niedrig"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "‰",
     "stop:0 #3f3f3f, stop:0.18 #bfbfbf, stop:0.32 #3f3f3f, stop:0.44 #bfbfbf, stop:0.55 #3f3f3f, stop:0.65 "
     "#bfbfbf, stop:0.74 #3f3f3f, stop:0.82 #bfbfbf, stop:0.89 #3f3f3f, stop:0.95 #bfbfbf, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window EntrauschenSchärfen Schärfen")},
    {SRawModuleData::eCOLORBALANCE_CR, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Cyan/Rot"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Cyan"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Rot"), "%",
     "stop:0 #00ffff, stop:0.5 #7f7f7f, stop:1 #ff0000",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance CyanRot")},
    {SRawModuleData::eCOLORBALANCE_MG, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta/Grün"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Grün"), "%",
     "stop:0 #ff00ff, stop:0.5 #7f7f7f, stop:1 #00ff00",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance MagentaGrün")},
    {SRawModuleData::eCOLORBALANCE_YB, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb/Blau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Blau"), "%",
     "stop:0 #ffff00, stop:0.5 #7f7f7f, stop:1 #0000ff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance GelbBlau")},
    {SRawModuleData::eCOLORBALANCE_WHITE, true, 2, -100, 100, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Weiß"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%", "stop:0 #9f9f9f, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance Weiß")},
    {SRawModuleData::eCOLORBALANCE_WHITE_CR, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Cyan/Rot"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "-"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "+"), "%", "stop:0 #7fdfdf, stop:1 #df7f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbbalance Weiß CyanRot")},
    {SRawModuleData::eCOLORBALANCE_WHITE_MG, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta/Grün"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "-"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "+"), "%", "stop:0 #df7fdf, stop:1 #7fdf7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbbalance Weiß MagentaGrün")},
    {SRawModuleData::eCOLORBALANCE_WHITE_YB, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb/Blau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "-"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "+"), "%", "stop:0 #dfdf7f, stop:1 #7f7fdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbbalance Weiß GelbBlau")},
    {SRawModuleData::eCOLORBALANCE_BLACK, true, 2, -100, 100, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schwarz"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%", "stop:0 #000000, stop:1 #5f5f5f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbbalance Schwarz")},
    {SRawModuleData::eCOLORBALANCE_BLACK_CR, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Cyan/Rot"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "-"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "+"), "%", "stop:0 #1f5f5f, stop:1 #5f1f1f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbbalance Schwarz CyanRot")},
    {SRawModuleData::eCOLORBALANCE_BLACK_MG, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta/Grün"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "-"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "+"), "%", "stop:0 #5f1f5f, stop:1 #1f5f1f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbbalance Schwarz MagentaGrün")},
    {SRawModuleData::eCOLORBALANCE_BLACK_YB, true, 2, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb/Blau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "-"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "+"), "%", "stop:0 #5f5f1f, stop:1 #1f1f5f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbbalance Schwarz GelbBlau")},
    {SRawModuleData::eEXPOSE_BRILLIANCE, true, 3, 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Brillianz"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "normal"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "brilliant"), "%", "stop:0 #7f7f7f, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Brillianz")},
    {SRawModuleData::eEXPOSE_GAMMA, true, 3, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Helligkeit"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%", "stop:0 #0f0f0f, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Helligkeit")},
    {SRawModuleData::eEXPOSE_DYN_BRIGHTNESS, false, 3, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Dynamische Helligkeit"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%", "stop:0 #2f2f2f, stop:1 #cfcfcf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Belichtung Dynamische Helligkeit")},
    {SRawModuleData::eEXPOSE_CONTRAST, true, 3, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Kontrast"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "%", "stop:0 #7f7f7f, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Kontrast")},
    {SRawModuleData::eEXPOSE_SHADOWS, true, 3, -100, 100, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkler"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "heller"), "%", "stop:0 #000000, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Schatten")},
    {SRawModuleData::eEXPOSE_LIGHTS, true, 3, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkler"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "heller"), "%", "stop:0 #404040, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Lichter")},
    {SRawModuleData::eEXPOSE_BLACKPOINT, true, 3, 0, 50, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schwarzpunkt"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwarz"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "grau"), "%", "stop:0 #000000, stop:1 #7f7f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Schwarzpunkt")},
    {SRawModuleData::eEXPOSE_WHITEPOINT, true, 3, 50, 100, 100, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Weißpunkt"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "grau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "weiß"), "%", "stop:0 #808080, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Belichtung Weißpunkt")},
    {SRawModuleData::eDETAIL_CLARITY, true, 4, -100, 300, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Klarheit"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "weich"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "klar"), "%",
     "stop:0 #7f7f7f, stop:0.2 #7f7f7f, stop:0.201 #6f6f6f, stop:0.4 #6f6f6f, stop:0.401 #8f8f8f, stop:0.6 "
     "#8f8f8f, stop:0.601 #5f5f5f, stop:0.8 #5f5f5f, stop:0.801 #9f9f9f, stop:1.0 #9f9f9f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Klarheit")},
    {SRawModuleData::eDETAIL_CLARITY_SHADOWS, true, 4, 0, 200, 100, 5,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #1f1f1f, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Detail Klarheit Schatten")},
    {SRawModuleData::eDETAIL_CLARITY_MIDTONES, true, 4, 0, 200, 100, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Mitteltöne"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Detail Klarheit Mitteltöne")},
    {SRawModuleData::eDETAIL_CLARITY_LIGHTS, true, 4, 0, 200, 100, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #bfbfbf, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Klarheit Lichter")},
    {SRawModuleData::eDETAIL_MICRODETAIL, true, 4, -100, 300, 0, 20,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Mikrodetails"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "%",
     "stop:0 #7f7f7f, stop:0.11 #7f7f7f, stop:0.111 #6f6f6f, stop:0.22 #6f6f6f, stop:0.221 #8f8f8f, "
     "stop:0.33 #8f8f8f, stop:0.331 #5f5f5f, stop:0.44 #5f5f5f, stop:0.441 #9f9f9f, stop:0.55 #9f9f9f, "
     "stop:0.551 #4f4f4f, stop:0.66 #4f4f4f, stop:0.661 #afafaf, stop:0.77 #afafaf, stop:0.771 #3f3f3f, "
     "stop:0.88 #3f3f3f, stop:0.881 #bfbfbf, stop:1.0 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Detail Mikrodetails")},
    {SRawModuleData::eDETAIL_MICRODETAIL_SHADOWS, true, 4, 0, 200, 100, 5,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #1f1f1f, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Detail Mikrodetails Schatten")},
    {SRawModuleData::eDETAIL_MICRODETAIL_MIDTONES, true, 4, 0, 200, 100, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Mitteltöne"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Detail Mikrodetails Mitteltöne")},
    {SRawModuleData::eDETAIL_MICRODETAIL_LIGHTS, true, 4, 0, 200, 100, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #bfbfbf, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Detail Mikrodetails Lichter")},
    {SRawModuleData::eCOLOR_ABERRATION, true, 5, 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Aberrationsk."),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "%",
     "stop:0 #ff0000, stop:0.16 #3fff3f, stop:0.33 #7f7fff, stop:0.50 #7e7e7e, stop:1 #ffffff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Farbe Aberrationskorrektur")},
    {SRawModuleData::eCOLOR_INTENSITY, true, 5, -100, 300, 100, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Leuchtkraft"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "niedrig"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "%",
     "stop:0 #7f7f7f, stop:0.5 #7f7fff, stop:0.75 #7fff7f, stop:1 #ff0000",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Leuchtkraft")},
    {SRawModuleData::eCOLOR_SHADOWS, true, 5, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Schatten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farblos"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farbig"), "%",
     "stop:0 #3f3f3f, stop:0.5 #5f5fcf, stop:0.75 #5fcf5f, stop:1 #cf0000",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Schatten")},
    {SRawModuleData::eCOLOR_LIGHTS, true, 5, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Lichter"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farblos"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "farbig"), "%",
     "stop:0 #ffffff, stop:0.5 #7f7fcf, stop:0.75 #7fcf7f, stop:1 #cf0000",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Farbe Lichter")},
    {SRawModuleData::ePALETTE_RED, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Rot"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #ff0000",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Rot")},
    {SRawModuleData::ePALETTE_ORANGE, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Orange"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #ff7f00",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Orange")},
    {SRawModuleData::ePALETTE_YELLOW, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Gelb"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #ffff00",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Gelb")},
    {SRawModuleData::ePALETTE_GREEN, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Grün"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #00ff00",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Grün")},
    {SRawModuleData::ePALETTE_CYAN, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Himmelblau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #007fff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Himmelblau")},
    {SRawModuleData::ePALETTE_BLUE, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Königsblau"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #0000ff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Königsblau")},
    {SRawModuleData::ePALETTE_PURPLE, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Violett"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #7f00ff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Violett")},
    {SRawModuleData::ePALETTE_MAGENTA, true, 6, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Magenta"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #ff00ff",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Palette Magenta")},
    {SRawModuleData::eDISTORTION_VIGNETTE, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Randlicht"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "‰", "stop:0 #0f0f0f, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Randlicht")},
    {SRawModuleData::eDISTORTION_LENS, true, 7, -1000, 1000, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Linsenkorrektur"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Tonne"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Kissen"), "‰",
     "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Linsenkorrektur")},
    {SRawModuleData::eDISTORTION_ROTATE, true, 7, -600, 600, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Drehung"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts"), "'",
     "stop:0 #7f7f7f, stop:0.5 #ffffff, stop:1 #7f7f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Drehung")},
    {SRawModuleData::eDISTORTION_VERTICAL, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Vertikal"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "vorn"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hinten"), "‰",
     "stop:0 #3f3f3f, stop:0.5 #bfbfbf, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Vertikal")},
    {SRawModuleData::eDISTORTION_HORIZONTAL, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Horizontal"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts"), "‰",
     "stop:0 #3f3f3f, stop:0.5 #bfbfbf, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Horizontal")},
    {SRawModuleData::eDISTORTION_ZOOM, true, 7, 500, 1500, 1000, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Zoom"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "kleiner"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "größer"), "‰",
     "stop:0 #efefef, stop:0.5 #7f7f7f, stop:1 #efefef",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Zoom")},
    {SRawModuleData::eDISTORTION_TRAPEZV, true, 7, -1000, 1000, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Trapez L-R"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts"), "‰",
     "stop:0 #3f3f3f, stop:0.5 #bfbfbf, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Trapez Vertikal")},
    {SRawModuleData::eDISTORTION_TRAPEZH, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Trapez O-U"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "oben"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "unten"), "‰",
     "stop:0 #3f3f3f, stop:0.5 #bfbfbf, stop:1 #3f3f3f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Trapez Horizontal")},
    {SRawModuleData::eDISTORTION_STRETCHH, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Strecken L-R"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts"), "‰", "stop:0 #2f2f2f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Strecken Horizontal")},
    {SRawModuleData::eDISTORTION_STRETCHV, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Strecken O-U"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "oben"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "unten"), "‰", "stop:0 #2f2f2f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Strecken Vertikal")},
    {SRawModuleData::eDISTORTION_ASPECT, true, 7, -1000, 1000, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Aspekt"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schmal"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "breit"), "‰", "stop:0 #7f7f7f, stop:1 #7f7f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window Verzeichnung Aspekt")},
    {SRawModuleData::eDISTORTION_SCROLLH, true, 7, -1000, 1000, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verschiebung L-R"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "links"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "rechts "), "‰",
     "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Verschiebung L-R")},
    {SRawModuleData::eDISTORTION_SCROLLV, true, 7, -1000, 1000, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verschiebung O-U"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "oben"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "unten"), "‰",
     "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer",
                       "tooltip Raw Adjust Window Verzeichnung Verschiebung O-U")},
    {SRawModuleData::eFX_FOG, false, 8, 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Dunst & Nebel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "gering"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hoch"), "%", "stop:0 #8f8f8f, stop:1 #5f5f5f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX DunstNebel")},
    {SRawModuleData::eFX_HIGHLIGHTS, false, 8, 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Spitzlichter retten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #dfdfdf, stop:1 #7f7f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Spitzlichter Retten")},
    {SRawModuleData::eFX_SEPIA, false, 8, 0, 100, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Sepia"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%", "stop:0 #7f7f7f, stop:1 #9f8f7f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Sepia")},
    {SRawModuleData::eFX_GRAIN, false, 8, 0, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Filmkorn"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "schwach"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "stark"), "%",
     "stop:0 #7f7f7f, stop:0.18 #8f8f8f, stop:0.32 #6f6f6f, stop:0.44 #9f9f9f, stop:0.55 #5f5f5f, stop:0.65 "
     "#afafaf, stop:0.74 #4f4f4f, stop:0.82 #bfbfbf, stop:0.89 #3f3f3f, stop:0.95 #cfcfcf, stop:1 #2f2f2f",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Filmkorn")},
    {SRawModuleData::eFX_ND_TOP, false, 8, -100, 100, 0, 15,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verlauf oben"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%",
     "stop:0 #1f1f1f, stop:0.5 #7f7f7f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Verlauf Oben")},
    {SRawModuleData::eFX_ND_BOTTOM, false, 8, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verlauf unten"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%",
     "stop:0 #1f1f1f, stop:0.5 #7f7f7f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Verlauf Unten")},
    {SRawModuleData::eFX_ND_LEFT, false, 8, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verlauf links"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%",
     "stop:0 #1f1f1f, stop:0.5 #7f7f7f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Verlauf Links")},
    {SRawModuleData::eFX_ND_RIGHT, false, 8, -100, 100, 0, 0,
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "Verlauf rechts"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "dunkel"),
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "hell"), "%",
     "stop:0 #1f1f1f, stop:0.5 #7f7f7f, stop:1 #dfdfdf",
     QT_TRANSLATE_NOOP("CRawModuleSliderDescContainer", "tooltip Raw Adjust Window FX Verlauf Rechts")},
};

// One colour spin box, reduced to what differs between the three. The numbers and the tooltip are
// the same for them and are given once in the constructor of CRawModuleSpinBoxDescContainer
// instead of being repeated in the rows.
struct SSpinBoxRow
{
    // One of the white balance colour values that the slider table leaves out. A value belongs in
    // one of the two tables; if it stood in both, the spin box default would replace the slider
    // default, because RawModuleDefaultData goes through the spin boxes second.
    SRawModuleData::EValueFloat eValue;
    // A complete style sheet rule, not just a colour, so it can be set on the widget as it is. The
    // QSpinBox selector keeps the coloured border off child widgets of other classes, such as the
    // line edit inside the spin box.
    const char* pcStyleSheet;
};

// The rows are added in this order, red, green, blue. The coloured border is what tells the boxes
// apart, since the rows have no label text and the tooltip is shared.
const SSpinBoxRow g_spinBoxRows[] = {
    {SRawModuleData::eWHITEBALANCE_RED,
     "QSpinBox { border-style: solid; border-width: 2px; border-color: red; }"},
    {SRawModuleData::eWHITEBALANCE_GREEN,
     "QSpinBox { border-style: solid; border-width: 2px; border-color: green; }"},
    {SRawModuleData::eWHITEBALANCE_BLUE,
     "QSpinBox { border-style: solid; border-width: 2px; border-color: blue; }"},
};

// The position in this array is the group number used by the slider rows, the spin boxes and the
// check boxes, so inserting a name in the middle would rename the groups after it. The size 10
// goes with the limit 9 in sGetGroupName: a new group needs a change in both places. With the size
// written out, a name too many fails to compile, while a name too few leaves a null pointer at the
// end. Group 9, "Allgemein", has no slider; the panorama check box uses it.
const char* const g_groupNames[10] = {
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Weißabgleich"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Entrauschen / Schärfen"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Farbbalance"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Belichtung"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Detail"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Farbe"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Palette"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Verzeichnung"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "FX"),
    QT_TRANSLATE_NOOP("CRawModuleValueContainer", "Allgemein"),
};

// The registry: every entry once, in order of registration, never removed. GUI thread only.
QVector<SRawModuleData::EValueFloat>& UsedFloats()
{
    // A local static is created on the first call, so the list exists as soon as something
    // registers, even during the initialisation of globals in another source file, where a plain
    // global might not have been constructed yet. The function returns a reference: sSetValueInUse
    // appends to this one list, and what it adds lasts until the program ends.
    static QVector<SRawModuleData::EValueFloat> v;
    return v;
}
QVector<SRawModuleData::EValueBool>& UsedBools()
{
    // Kept apart from the float values because the two enumerations are different types whose
    // numbers may overlap; in a common list of ints, a bool value could be mistaken for a float
    // value with the same number.
    static QVector<SRawModuleData::EValueBool> v;
    return v;
}
QVector<int>& UsedGroups()
{
    // Groups have no enumeration and are plain ints, the same numbers that index g_groupNames. The
    // list is filled through sSetGroupInUse and says nothing about which values belong to a group.
    static QVector<int> v;
    return v;
}
} // namespace

// Converts the whole-number default into its position within the range, 0 at iMin and 1 at iMax,
// which is the form RawModuleDefaultData stores. For the temperature slider this is (5700 - 1000)
// / (14500 - 1000) = 4700 / 13500, about 0.348; for the zoom slider it is (1000 - 500) / (1500 -
// 500) = 0.5. The result stays within 0 to 1 whatever the three numbers are, so callers need no
// check of their own.
float SRawModuleValueFloatDesc::GetDefaultRel() const
{
    // Both ends are converted before the subtraction. Done in int, the difference of two far apart
    // limits could overflow, which is undefined behaviour, and the division below would drop the
    // fraction and give 0 for a default inside the range.
    const float d = static_cast<float>(iMax) - static_cast<float>(iMin);
    // Catches an empty range (iMin equal to iMax) and a reversed one before the division. With 50
    // and 50 the difference is 0 and the quotient would be infinite or not a number; with 100 and
    // 0 it is -100 and the scale would run backwards. Both give 0.
    if (!(d > 0.0f))
        return 0.0f;
    // For a symmetric range such as -100 to 100 a default of 0 gives 100 / 200 = 0.5, the middle
    // of the slider. An uneven range moves it: clarity runs from -100 to 300, so its 0 becomes 100
    // / 400 = 0.25.
    const float r = (static_cast<float>(iDefault) - static_cast<float>(iMin)) / d;
    // A default outside the range is moved to the nearer end. With a range of 0 to 100, a default
    // of 150 gives 1.5 and returns 1, and a default of -20 gives -0.2 and returns 0.
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

// Fills the container from g_sliderRows, so a container is complete as soon as it exists and no
// separate setup call is needed. The table order becomes the order of the Add calls.
CRawModuleSliderDescContainer::CRawModuleSliderDescContainer()
{
    // Goes by the length of the array itself, so a row added to the table is picked up without a
    // count to adjust.
    for (const SSliderRow& r : g_sliderRows)
    {
        // tr runs here, once per text, and the description keeps the resulting QString. A language
        // chosen later does not reach descriptions already built; that takes a new container. The
        // context named in the table's QT_TRANSLATE_NOOP entries has to be the one this tr
        // searches, the class name, or the lookup finds nothing and the German source text is
        // used. Labels with umlauts reach tr as UTF-8, so this source file has to be saved in that
        // encoding. The in-use flag goes separately as the second argument of Add.
        Add(SRawModuleSliderDesc(r.eValue, r.iGroup, r.iMin, r.iMax, r.iDefault, r.iSpacing, tr(r.pcLabel),
                                 tr(r.pcLeft), tr(r.pcRight), QString::fromUtf8(r.pcUnit),
                                 QString::fromLatin1(r.pcGradient), tr(r.pcToolTip)),
            r.bInUse);
    }
}

// Same pattern as the slider container, with a much shorter table. The boxes are added with the
// in-use flag fixed to true, so switching one off would need a flag in SSpinBoxRow first.
CRawModuleSpinBoxDescContainer::CRawModuleSpinBoxDescContainer()
{
    // Translated once before the loop, since the three boxes share the text; the QString copies
    // share their data too. Being a literal inside tr, it needs no QT_TRANSLATE_NOOP for the
    // translation tools to find it.
    const QString toolTip = tr("tooltip Raw Adjust Window Weißabgleich Farbe");
    // The numbers 0, 0, 255, 255 are the same for red, green and blue, so the three boxes begin
    // with the same default and the white balance colour starts out neutral.
    for (const SSpinBoxRow& r : g_spinBoxRows)
        Add(SRawModuleSpinBoxDesc(r.eValue, 0, 0, 255, 255, QString::fromLatin1(r.pcStyleSheet), toolTip),
            true);
}

// The two check boxes are written out without a table. Their texts are literals inside tr and are
// collected for translation under this class's name, not under that of the slider container, so a
// text used in both needs two translations.
CRawModuleCheckBoxDescContainer::CRawModuleCheckBoxDescContainer()
{
    // Starts ticked and stands in group 7 with the distortion sliders. It is the one value in this
    // file whose default is true, so a default record has it set.
    Add(SRawModuleCheckBoxDesc(SRawModuleData::eDISTORTION_AUTOFIT, 7, true, 20, tr("Automatisch einpassen"),
                               tr("tooltip Raw Adjust Window DistortionAutofit")),
        true);
    // Starts unticked, in group 9, which no slider or spin box uses: this check box is what gives
    // "Allgemein" a control.
    Add(SRawModuleCheckBoxDesc(SRawModuleData::ePANORAMA_MODE, 9, false, 15, tr("360-Grad Panorama-Modus"),
                               tr("tooltip Raw Adjust Window PanoramaMode")),
        true);
}

// The body is empty because the description lists are default-constructed as members and fill
// themselves. The parent goes to QObject, which deletes the container together with the parent.
// Building a second container is possible but does not give it a registry of its own; the lists in
// UsedFloats, UsedBools and UsedGroups are common to both.
CRawModuleValueContainer::CRawModuleValueContainer(QObject* parent) : QObject(parent) {}

// Adds a float value to the process-wide registry. Being static, it needs no container, and there
// is no counterpart that takes a value out again.
void CRawModuleValueContainer::sSetValueInUse(SRawModuleData::EValueFloat e)
{
    // The search keeps the list free of duplicates, so registering a value twice, for instance
    // when a second container is built, changes neither the order nor the number reported by
    // sDBG_GetNumberOfUsedFloatValues. The first registration decides the place in the list. The
    // search is linear, which is cheap for fewer than a hundred entries.
    if (!UsedFloats().contains(e))
        UsedFloats().append(e);
}

// The overload is chosen by the enumeration type of the argument, and the two lists do not touch.
// A plain int fits neither overload without a cast, so a number cannot end up in the wrong list by
// accident.
void CRawModuleValueContainer::sSetValueInUse(SRawModuleData::EValueBool b)
{
    if (!UsedBools().contains(b))
        UsedBools().append(b);
}

// Takes the number as it is, without comparing it to the ten names. A number such as 12 would be
// stored, counted and returned by sUsedGroups, and sGetGroupName would give pcUNKNOWN for it.
// Marking a value as used does not happen here, nor do the value overloads above mark a group.
void CRawModuleValueContainer::sSetGroupInUse(int group)
{
    if (!UsedGroups().contains(group))
        UsedGroups().append(group);
}

// True from the first registration onward, since entries are not taken out. Before anything has
// been registered the list is empty and the answer is false, so a caller that asks too early
// cannot tell an unused value from one not registered yet.
bool CRawModuleValueContainer::sIsValueInUse(SRawModuleData::EValueFloat e)
{
    return UsedFloats().contains(e);
}

// Searches just the bool list; a float value with the same number has no influence on the answer.
bool CRawModuleValueContainer::sIsValueInUse(SRawModuleData::EValueBool b)
{
    return UsedBools().contains(b);
}

// Looks for the group's own registration and does not derive it from the values. A group whose
// values are registered still counts as unused here until sSetGroupInUse has been called for it.
bool CRawModuleValueContainer::sIsGroupInUse(int group)
{
    return UsedGroups().contains(group);
}

// Gives the heading for a group number. The name depends on the number alone, so a group that is
// not in use still gets its name.
QString CRawModuleValueContainer::sGetGroupName(int group)
{
    // Guards the array access below: -1 or 10 would read outside the ten names. Such a number
    // gives the pcUNKNOWN text, untranslated, rather than an empty string, so a wrong number can
    // be seen in the window.
    if (group < 0 || group > 9)
        return QString::fromLatin1(SRawModuleData::pcUNKNOWN);
    // Looked up on each call, unlike the slider texts, which are fixed when the container is
    // built. After a change of language a new call returns the new name, while a caller that kept
    // the old string has to ask again.
    return tr(g_groupNames[group]);
}

// Counts distinct values, since duplicates are not stored. The cast is there because the size of a
// QVector is a 64-bit type in Qt 6 and an int in Qt 5; the list is far too short for the narrowing
// to lose anything.
int CRawModuleValueContainer::sDBG_GetNumberOfUsedFloatValues()
{
    return static_cast<int>(UsedFloats().size());
}

// Independent of the float count; the total number of registered values is the sum of the two.
int CRawModuleValueContainer::sDBG_GetNumberOfUsedBoolValues()
{
    return static_cast<int>(UsedBools().size());
}

// Counts the groups registered through sSetGroupInUse, not the names in g_groupNames, so it can be
// below 10, and above it if numbers without a name were registered.
int CRawModuleValueContainer::sDBG_GetNumberOfUsedGroups()
{
    return static_cast<int>(UsedGroups().size());
}

// Returns by value, in order of first registration. QVector shares its data until one side
// changes, so the copy is cheap, and the caller holds a snapshot: a value registered while the
// caller loops over it neither appears in the loop nor invalidates its iterators, and changes to
// the copy do not reach the registry.
QVector<SRawModuleData::EValueFloat> CRawModuleValueContainer::sUsedFloatValues()
{
    return UsedFloats();
}

// A snapshot like the one for float values; call again to see values registered since.
QVector<SRawModuleData::EValueBool> CRawModuleValueContainer::sUsedBoolValues()
{
    return UsedBools();
}

// In order of registration, which need not be ascending. A caller that wants the groups in the
// order of their names has to sort the numbers.
QVector<int> CRawModuleValueContainer::sUsedGroups()
{
    return UsedGroups();
}

// Builds the record of a picture nobody has adjusted yet. It goes by the descriptions in the
// container and does not ask the registry, so what was registered through the static methods makes
// no difference to the result. The container has to be fully constructed, because its lists are
// what is walked here.
SRawModuleData RawModuleDefaultData(const CRawModuleValueContainer& container)
{
    // Starts from whatever the record's own constructor sets. A value without a description in the
    // three lists is not touched below and keeps that initial state.
    SRawModuleData d;
    for (int i = 0; i < container.m_sSliders.GetNum(); ++i)
    {
        const SRawModuleSliderDesc& s = container.m_sSliders.Get(i);
        // Stores the position, not the number on the slider: the white point default of 100 in a
        // range of 50 to 100 goes in as 1, the quality default of 3 in 1 to 10 as 2 / 9, about
        // 0.222. Code that reads the record has to scale back with the same iMin and iMax, so
        // changing a range changes what a stored position means.
        d.SetValue(s.eValue, s.GetDefaultRel());
    }
    for (int i = 0; i < container.m_sSpinBoxes.GetNum(); ++i)
    {
        const SRawModuleSpinBoxDesc& s = container.m_sSpinBoxes.Get(i);
        // The same conversion as for the sliders, so both kinds of control end up in the record in
        // the same form and a reader need not know which one a float value came from.
        d.SetValue(s.eValue, s.GetDefaultRel());
    }
    for (int i = 0; i < container.m_sCheckBoxes.GetNum(); ++i)
    {
        const SRawModuleCheckBoxDesc& c = container.m_sCheckBoxes.Get(i);
        // Goes in as it is, since a bool has no range to scale. The type of eValue selects the
        // bool overload of SetValue, so this loop cannot overwrite a float value set above.
        d.SetValue(c.eValue, c.bDefault);
    }
    // Returned by value, so the caller owns an independent record and can change it without
    // affecting the descriptions or the next call.
    return d;
}
