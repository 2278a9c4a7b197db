/*
 * Holds the settings of one raw adjustment as a packed record of float and on/off values, and
 * moves them to and from a QSettings file. Callers address values by enum; the accessors turn that
 * index into a slot of sData, and floats are limited to 0..1 on both writing and reading. Store
 * writes the header and then the values in use under their names, and Restore reads the same keys
 * back with a second object supplying the defaults. Restore accepts whatever it finds, so IsValid
 * has to be asked afterwards whether the header fits.
 */
#include "exposure/SRawModuleData.h"

#include <QSettings>

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "exposure/CRawModuleValueContainer.h"
#include "settings/SettingsValues.h"

// GetValuePtr splits the float index at 63, and CopySettings copies the record as one block. These
// checks stop the build when the record or the enum moves away from that layout.
static_assert(offsetof(MP_RAWADJUST_DATA, fValuesA) == 0, "values 0..62 open the record");
static_assert(offsetof(MP_RAWADJUST_DATA, iDistortionAutofit) == 63 * 4, "auto-fit sits in slot 63");
static_assert(offsetof(MP_RAWADJUST_DATA, fValuesB) == 64 * 4, "values 63..70 follow in slots 64..71");
static_assert(offsetof(MP_RAWADJUST_DATA, iPanoramaMode) == 72 * 4, "panorama mode sits in slot 72");
static_assert(SRawModuleData::eFX_ND_RIGHT == 70, "71 float values");
static_assert(SRawModuleData::eDISTORTION_SCROLLV == 62 && SRawModuleData::eFX_FOG == 63,
              "the auto-fit slot lies between shift up/down and fog");

namespace
{
// Indexed by EValueFloat, so the order must follow the enum exactly. The strings are also the keys
// in the settings file: renaming one makes values stored under the old name read as missing.
const char* const g_floatNames[SRawModuleData::kNumFloatValues] = {
    "eWHITEBALANCE_TEMPERATURE",
    "eWHITEBALANCE_RED",
    "eWHITEBALANCE_GREEN",
    "eWHITEBALANCE_BLUE",
    "eDENOISE_QUALITY",
    "eDENOISE_NOISE",
    "eDENOISE_COLORCLOUDS",
    "eDENOISE_BANDING",
    "eDENOISE_SMOOTH",
    "eDENOISE_HOTPIXEL",
    "eDENOISE_SHARPEN",
    "eCOLORBALANCE_CR",
    "eCOLORBALANCE_MG",
    "eCOLORBALANCE_YB",
    "eCOLORBALANCE_WHITE",
    "eCOLORBALANCE_WHITE_CR",
    "eCOLORBALANCE_WHITE_MG",
    "eCOLORBALANCE_WHITE_YB",
    "eCOLORBALANCE_BLACK",
    "eCOLORBALANCE_BLACK_CR",
    "eCOLORBALANCE_BLACK_MG",
    "eCOLORBALANCE_BLACK_YB",
    "eEXPOSE_BRILLIANCE",
    "eEXPOSE_GAMMA",
    "eEXPOSE_DYN_BRIGHTNESS",
    "eEXPOSE_CONTRAST",
    "eEXPOSE_SHADOWS",
    "eEXPOSE_LIGHTS",
    "eEXPOSE_BLACKPOINT",
    "eEXPOSE_WHITEPOINT",
    "eDETAIL_CLARITY",
    "eDETAIL_CLARITY_SHADOWS",
    "eDETAIL_CLARITY_MIDTONES",
    "eDETAIL_CLARITY_LIGHTS",
    "eDETAIL_MICRODETAIL",
    "eDETAIL_MICRODETAIL_SHADOWS",
    "eDETAIL_MICRODETAIL_MIDTONES",
    "eDETAIL_MICRODETAIL_LIGHTS",
    "eCOLOR_ABERRATION",
    "eCOLOR_INTENSITY",
    "eCOLOR_SHADOWS",
    "eCOLOR_LIGHTS",
    "ePALETTE_RED",
    "ePALETTE_ORANGE",
    "ePALETTE_YELLOW",
    "ePALETTE_GREEN",
    "ePALETTE_CYAN",
    "ePALETTE_BLUE",
    "ePALETTE_PURPLE",
    "ePALETTE_MAGENTA",
    "eDISTORTION_VIGNETTE",
    "eDISTORTION_LENS",
    "eDISTORTION_ROTATE",
    "eDISTORTION_VERTICAL",
    "eDISTORTION_HORIZONTAL",
    "eDISTORTION_ZOOM",
    "eDISTORTION_TRAPEZH",
    "eDISTORTION_TRAPEZV",
    "eDISTORTION_STRETCHV",
    "eDISTORTION_STRETCHH",
    "eDISTORTION_ASPECT",
    "eDISTORTION_SCROLLH",
    "eDISTORTION_SCROLLV",
    "eFX_FOG",
    "eFX_HIGHLIGHTS",
    "eFX_SEPIA",
    "eFX_GRAIN",
    "eFX_ND_TOP",
    "eFX_ND_BOTTOM",
    "eFX_ND_LEFT",
    "eFX_ND_RIGHT",
};
const char* const g_boolNames[SRawModuleData::kNumBoolValues] = {"eDISTORTION_AUTOFIT", "ePANORAMA_MODE"};

bool IsFloatIndex(int e)
{
    return e >= 0 && e < SRawModuleData::kNumFloatValues;
}
bool IsBoolIndex(int b)
{
    return b >= 0 && b < SRawModuleData::kNumBoolValues;
}
// Infinity ends at a limit like other values out of range: 1.7 gives 1, -0.2 gives 0.
float Clamp01(float v)
{
    // A NaN written into the block reads as 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
// QSettings takes the slash as the separator between group and key.
QString ParamKey(const QString& name)
{
    return QString::fromLatin1(SRawModuleData::pcPARAM_SECTION) + QLatin1Char('/') + name;
}
QString HeaderKey(const char* name)
{
    return QString::fromLatin1(SRawModuleData::pcHEADER_SECTION) + QLatin1Char('/') + QLatin1String(name);
}
} // namespace

SRawModuleData::SRawModuleData()
{
    Clr();
}

// The name becomes pcEMPTY, which IsValid rejects, so a cleared object does not count as valid
// until it is given a name.
void SRawModuleData::Clr()
{
    iVersionMajor = 1;
    iVersionMinor = 0;
    strName = QString::fromLatin1(pcEMPTY);
    strHash = QString::fromLatin1(pcEMPTY);
    for (int e = 0; e < kNumFloatValues; ++e)
        SetValue(static_cast<EValueFloat>(e), 0.0f);
    SetValue(eDISTORTION_AUTOFIT, false);
    SetValue(ePANORAMA_MODE, false);
}

float* SRawModuleData::GetValuePtr(EValueFloat e)
{
    if (!IsFloatIndex(e))
        return nullptr;
    // The auto-fit flag occupies slot 63, so later floats sit one slot beyond their index: value
    // 62 is fValuesA[62], value 63 is fValuesB[0] in slot 64, and value 70 is fValuesB[7] in slot
    // 71.
    return e < 63 ? &sData.fValuesA[e] : &sData.fValuesB[e - 63];
}

const float* SRawModuleData::GetValuePtr(EValueFloat e) const
{
    // The cast only shares the lookup; the result is const again and nothing is written through
    // it.
    return const_cast<SRawModuleData*>(this)->GetValuePtr(e);
}

int32_t* SRawModuleData::GetValuePtr(EValueBool b)
{
    if (!IsBoolIndex(b))
        return nullptr;
    // Every valid index other than auto-fit lands on panorama mode, so a further flag would need
    // its own case here.
    return b == eDISTORTION_AUTOFIT ? &sData.iDistortionAutofit : &sData.iPanoramaMode;
}

const int32_t* SRawModuleData::GetValuePtr(EValueBool b) const
{
    return const_cast<SRawModuleData*>(this)->GetValuePtr(b);
}

float SRawModuleData::GetValue(EValueFloat e) const
{
    const float* p = GetValuePtr(e);
    // Limited again on reading, because a write through the pointer or a copied record bypasses
    // SetValue.
    return p ? Clamp01(*p) : 0.0f;
}

void SRawModuleData::SetValue(EValueFloat e, float v)
{
    if (float* p = GetValuePtr(e))
        *p = Clamp01(v);
}

bool SRawModuleData::GetValue(EValueBool b) const
{
    const int32_t* p = GetValuePtr(b);
    // Any nonzero number in the slot counts as on, while SetValue stores exactly 1 or 0.
    return p && *p != 0;
}

void SRawModuleData::SetValue(EValueBool b, bool on)
{
    if (int32_t* p = GetValuePtr(b))
        *p = on ? 1 : 0;
}

QString SRawModuleData::GetValueName(EValueFloat e)
{
    return QString::fromLatin1(IsFloatIndex(e) ? g_floatNames[e] : pcUNKNOWN);
}

QString SRawModuleData::GetValueName(EValueBool b)
{
    return QString::fromLatin1(IsBoolIndex(b) ? g_boolNames[b] : pcUNKNOWN);
}

// Only the values are taken over; name, hash and version stay those of this object. The block is
// copied raw, without limiting.
void SRawModuleData::CopySettings(const SRawModuleData& src)
{
    sData = src.sData;
}

bool SRawModuleData::AreSettingsEqual(const SRawModuleData& other) const
{
    for (int e = 0; e < kNumFloatValues; ++e)
    {
        const EValueFloat v = static_cast<EValueFloat>(e);
        // The tolerance is ten times the float epsilon, enough to absorb rounding: 0.5 and
        // 0.500001 count as equal, 0.5 and 0.50001 do not. Limited values are compared, so a raw
        // 1.5 equals 1.0.
        if (!(std::fabs(GetValue(v) - other.GetValue(v)) < 1.1920929e-6f))
            return false;
    }
    return GetValue(eDISTORTION_AUTOFIT) == other.GetValue(eDISTORTION_AUTOFIT) &&
           GetValue(ePANORAMA_MODE) == other.GetValue(ePANORAMA_MODE);
}

float SRawModuleData::ReadFromSettings(const QSettings& s, const QString& key, float dflt)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return dflt;
    float f = dflt;
    if (ReadFiniteFloat(v, &f))
        return f;
    // "nan" or "inf" counts as a missing key; anything that is no number reads 0.
    bool number = false;
    // Called only for the flag that tells whether the text parses as a number; the result is
    // dropped.
    v.toFloat(&number);
    return number ? dflt : 0.0f;
}

bool SRawModuleData::ReadFromSettings(const QSettings& s, const QString& key, bool dflt)
{
    // An INI file hands back text, which QVariant reads as false when it is empty, "0" or "false",
    // and as true otherwise.
    return s.value(key, dflt).toBool();
}

void SRawModuleData::WriteToSettings(EValueFloat e, QSettings& s) const
{
    const QString name = GetValueName(e);
    if (!CRawModuleValueContainer::sIsValueInUse(e))
    {
        std::printf("  SRawModuleData::WriteToSettings() -> Skipping unused value '%s'.\n", qPrintable(name));
        // An entry already in the file under this name is left as it was, not removed.
        return;
    }
    s.setValue(ParamKey(name), QVariant(GetValue(e)));
}

void SRawModuleData::WriteToSettings(EValueBool b, QSettings& s) const
{
    const QString name = GetValueName(b);
    if (!CRawModuleValueContainer::sIsValueInUse(b))
    {
        std::printf("  SRawModuleData::WriteToSettings() -> Skipping unused value '%s'.\n", qPrintable(name));
        return;
    }
    s.setValue(ParamKey(name), QVariant(GetValue(b)));
}

void SRawModuleData::ReadFromSettings(EValueFloat e, const QSettings& s, const SRawModuleData& defaults)
{
    const QString name = GetValueName(e);
    const float dflt = defaults.GetValue(e);
    if (!CRawModuleValueContainer::sIsValueInUse(e))
    {
        std::printf("  SRawModuleData::ReadFromSettings() -> Skipping unused value '%s' -> Using default.\n",
                    qPrintable(name));
        SetValue(e, dflt);
        return;
    }
    // The number from the file is not limited until SetValue: a stored 3.5 arrives as 1.
    SetValue(e, ReadFromSettings(s, ParamKey(name), dflt));
}

void SRawModuleData::ReadFromSettings(EValueBool b, const QSettings& s, const SRawModuleData& defaults)
{
    const QString name = GetValueName(b);
    const bool dflt = defaults.GetValue(b);
    if (!CRawModuleValueContainer::sIsValueInUse(b))
    {
        std::printf("  SRawModuleData::ReadFromSettings() -> Skipping unused value '%s' -> Using default.\n",
                    qPrintable(name));
        SetValue(b, dflt);
        return;
    }
    SetValue(b, ReadFromSettings(s, ParamKey(name), dflt));
}

void SRawModuleData::Store(QSettings& s) const
{
    s.setValue(HeaderKey("iVersionMajor"), iVersionMajor);
    s.setValue(HeaderKey("iVersionMinor"), iVersionMinor);
    s.setValue(HeaderKey("strName"), strName);
    s.setValue(HeaderKey("strHash"), strHash);
    std::printf("SRawModuleData::Store() -> File: %s\n", qPrintable(s.fileName()));
    for (int e = 0; e < kNumFloatValues; ++e)
        WriteToSettings(static_cast<EValueFloat>(e), s);
    for (int b = 0; b < kNumBoolValues; ++b)
        WriteToSettings(static_cast<EValueBool>(b), s);
    std::fflush(stdout);
}

// The defaults must be a different object: Clr runs first and would wipe them if this object were
// passed as its own defaults.
void SRawModuleData::Restore(const QSettings& s, const SRawModuleData& defaults)
{
    Clr();
    // A missing or non-numeric version reads as 0, not as the 1 that Clr sets, so IsValid turns
    // down a file without a version header.
    iVersionMajor = s.value(HeaderKey("iVersionMajor"), 0).toInt();
    iVersionMinor = s.value(HeaderKey("iVersionMinor"), 0).toInt();
    strName = s.value(HeaderKey("strName"), QString::fromLatin1(pcEMPTY)).toString();
    strHash = s.value(HeaderKey("strHash"), QString::fromLatin1(pcEMPTY)).toString();
    std::printf("SRawModuleData::Restore() -> File: %s\n", qPrintable(s.fileName()));
    for (int e = 0; e < kNumFloatValues; ++e)
        ReadFromSettings(static_cast<EValueFloat>(e), s, defaults);
    for (int b = 0; b < kNumBoolValues; ++b)
        ReadFromSettings(static_cast<EValueBool>(b), s, defaults);
    std::fflush(stdout);
}

// Stops at the first header field that fails and prints it. The minor version and the values
// themselves play no part, and the hash must match exactly, including case.
bool SRawModuleData::IsValid(const QString& expectedHash) const
{
    if (strName == QLatin1String(pcEMPTY))
    {
        std::printf("strName isn't valid: %s\n", qPrintable(strName));
        return false;
    }
    if (strHash != expectedHash)
    {
        std::printf("strHash isn't valid: %s\n", qPrintable(strHash));
        return false;
    }
    if (iVersionMajor <= 0)
    {
        std::printf("iVersionMajor isn't valid: %d\n", iVersionMajor);
        return false;
    }
    return true;
}
