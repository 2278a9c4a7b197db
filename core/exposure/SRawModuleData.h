// One RAW adjustment as the application keeps it: the engine's record of 71 relative values and two
// switches, with the profile name, check hash and version under which a camera profile stores it.
// Every control, description and profile key addresses its value through the two enumerations.
#pragma once

#include <QString>

#include <cstdint>

#include "MP_rawadjust.h"

class QSettings;

struct SRawModuleData
{
    enum EValueFloat : int
    {
        eWHITEBALANCE_TEMPERATURE = 0,
        eWHITEBALANCE_RED,
        eWHITEBALANCE_GREEN,
        eWHITEBALANCE_BLUE,
        eDENOISE_QUALITY,
        eDENOISE_NOISE,
        eDENOISE_COLORCLOUDS,
        eDENOISE_BANDING,
        eDENOISE_SMOOTH,
        eDENOISE_HOTPIXEL,
        eDENOISE_SHARPEN,
        eCOLORBALANCE_CR,
        eCOLORBALANCE_MG,
        eCOLORBALANCE_YB,
        eCOLORBALANCE_WHITE,
        eCOLORBALANCE_WHITE_CR,
        eCOLORBALANCE_WHITE_MG,
        eCOLORBALANCE_WHITE_YB,
        eCOLORBALANCE_BLACK,
        eCOLORBALANCE_BLACK_CR,
        eCOLORBALANCE_BLACK_MG,
        eCOLORBALANCE_BLACK_YB,
        eEXPOSE_BRILLIANCE,
        eEXPOSE_GAMMA,
        eEXPOSE_DYN_BRIGHTNESS,
        eEXPOSE_CONTRAST,
        eEXPOSE_SHADOWS,
        eEXPOSE_LIGHTS,
        eEXPOSE_BLACKPOINT,
        eEXPOSE_WHITEPOINT,
        eDETAIL_CLARITY,
        eDETAIL_CLARITY_SHADOWS,
        eDETAIL_CLARITY_MIDTONES,
        eDETAIL_CLARITY_LIGHTS,
        eDETAIL_MICRODETAIL,
        eDETAIL_MICRODETAIL_SHADOWS,
        eDETAIL_MICRODETAIL_MIDTONES,
        eDETAIL_MICRODETAIL_LIGHTS,
        eCOLOR_ABERRATION,
        eCOLOR_INTENSITY,
        eCOLOR_SHADOWS,
        eCOLOR_LIGHTS,
        ePALETTE_RED,
        ePALETTE_ORANGE,
        ePALETTE_YELLOW,
        ePALETTE_GREEN,
        ePALETTE_CYAN,
        ePALETTE_BLUE,
        ePALETTE_PURPLE,
        ePALETTE_MAGENTA,
        eDISTORTION_VIGNETTE,
        eDISTORTION_LENS,
        eDISTORTION_ROTATE,
        eDISTORTION_VERTICAL,
        eDISTORTION_HORIZONTAL,
        eDISTORTION_ZOOM,
        eDISTORTION_TRAPEZH,
        eDISTORTION_TRAPEZV,
        eDISTORTION_STRETCHV,
        eDISTORTION_STRETCHH,
        eDISTORTION_ASPECT,
        eDISTORTION_SCROLLH,
        eDISTORTION_SCROLLV,
        eFX_FOG,
        eFX_HIGHLIGHTS,
        eFX_SEPIA,
        eFX_GRAIN,
        eFX_ND_TOP,
        eFX_ND_BOTTOM,
        eFX_ND_LEFT,
        eFX_ND_RIGHT
    };
    enum EValueBool : int
    {
        eDISTORTION_AUTOFIT = 0,
        ePANORAMA_MODE
    };
    static constexpr int kNumFloatValues = 71;
    static constexpr int kNumBoolValues = 2;

    // The two groups of a profile file.
    static constexpr const char* pcHEADER_SECTION = "Header";
    static constexpr const char* pcPARAM_SECTION = "Param";
    // An unset name or hash, and the name of an index that has none.
    static constexpr const char* pcEMPTY = "___EMPTY___";
    static constexpr const char* pcUNKNOWN = "___UNKNOWN___";

    MP_RAWADJUST_DATA sData;
    QString strName;
    QString strHash;
    int iVersionMajor;
    int iVersionMinor;

    SRawModuleData();
    // Version 1.0, name and hash "___EMPTY___", every value exactly 0, both switches off. Not the
    // neutral adjustment: that is RawModuleDefaultData (CRawModuleValueContainer.h).
    void Clr();

    // The slot of a value in the block; null for an index outside the enumeration.
    float* GetValuePtr(EValueFloat e);
    const float* GetValuePtr(EValueFloat e) const;
    int32_t* GetValuePtr(EValueBool b);
    const int32_t* GetValuePtr(EValueBool b) const;
    // Clamped to 0..1 on the way in and out; an index outside reads 0 (false) and writes nothing.
    float GetValue(EValueFloat e) const;
    void SetValue(EValueFloat e, float v);
    bool GetValue(EValueBool b) const;
    void SetValue(EValueBool b, bool on);
    // The enumerator's name, which is also its key in a profile; "___UNKNOWN___" for an index outside.
    static QString GetValueName(EValueFloat e);
    static QString GetValueName(EValueBool b);

    // The whole value block; name, hash and version stay.
    void CopySettings(const SRawModuleData& src);
    // Every float within 1.1920929e-6 and both switches equal; name, hash and version not compared.
    bool AreSettingsEqual(const SRawModuleData& other) const;

    // Plain readers of one key. A float that is missing, or a number that is not finite, gives dflt;
    // an entry that is no number at all reads 0.
    static float ReadFromSettings(const QSettings& s, const QString& key, float dflt);
    static bool ReadFromSettings(const QSettings& s, const QString& key, bool dflt);

    // One value in a profile file under "Param/" + name; values not in use are skipped with a line on
    // standard output (reading then takes the defaults' value).
    void WriteToSettings(EValueFloat e, QSettings& s) const;
    void WriteToSettings(EValueBool b, QSettings& s) const;
    void ReadFromSettings(EValueFloat e, const QSettings& s, const SRawModuleData& defaults);
    void ReadFromSettings(EValueBool b, const QSettings& s, const SRawModuleData& defaults);

    // The header, then every value in use.
    void Store(QSettings& s) const;
    // Clears, reads the header (version 0 and "___EMPTY___" when absent), then every value.
    void Restore(const QSettings& s, const SRawModuleData& defaults);
    // Name set, hash as expected and major version above 0; each failure writes one line.
    bool IsValid(const QString& expectedHash) const;
};
