/*
 * Stores the painter's records as groups of a QSettings and turns relative slider values into
 * absolute ones. A record's kind picks the two words of its group name and also which keys Save()
 * and Load() touch, so both must follow the same branches. Load() starts from Reset(), so a key
 * that is not in the settings leaves its default. Mask values travel through the range constants:
 * defaults go from absolute to relative, the getters go back. CSePa_PaintParam is not stored here;
 * it clamps its sliders and needs Init() before its brush size can vary.
 */
#include "windows/selectivepainter/masks/SSePa_Param.h"

#include <QSettings>
#include <QVariant>

#include <cmath>
#include <cstdio>

#include "settings/SettingsValues.h"
#include "kit/support/Helper.h"

namespace
{
// Both words point to string literals, so the struct can be returned by value and kept without
// owning anything.
struct SSePaParamGroupWords
{
    const char* prefix;
    const char* kind;
};

// Prefix and kind word of each storable record kind; eNONE and anything outside has none.
SSePaParamGroupWords SePaParamWords(SSePa_ParamBase::EType type)
{
    // These words become part of the group names in the settings file; with a changed word,
    // records stored earlier are no longer found.
    switch (type)
    {
    case SSePa_ParamBase::eTYPE_STANDARD:
        return {"Type", "Standard"};
    case SSePa_ParamBase::eTYPE_COMPOSITE:
        return {"Type", "Composite"};
    case SSePa_ParamBase::eTYPE_TEXTURE:
        return {"Type", "Texture"};
    case SSePa_ParamBase::eMASK_STANDARD:
        return {"Mask", "Standard"};
    case SSePa_ParamBase::eMASK_COMPOSITE:
        return {"Mask", "Composite"};
    case SSePa_ParamBase::eMASK_TEXTURE:
        return {"Mask", "Texture"};
    case SSePa_ParamBase::eIMAGE_COMPOSITE:
        return {"Image", "Composite"};
    default:
        return {"", ""};
    }
}

// Gives the place of v within min .. max as a share: 0.5 in -1 .. 1 is 0.75. SePaParamAbs() is the
// way back.
float SePaParamRel(float min, float max, float v)
{
    return Helper::MathPos(min, max, v);
}

// Inverse of SePaParamRel(): the share 0.75 of -1 .. 1 is 0.5.
float SePaParamAbs(float min, float max, float rel)
{
    return Helper::MathLerp<float>(min, max, rel);
}

// A stored float is used only when it is a finite number; otherwise the record keeps its default.
void SePaParamReadFloat(const QSettings& settings, const char* key, float* value)
{
    ReadFiniteFloat(settings.value(QLatin1String(key)), value);
}

void SePaParamWriteFloat(QSettings& settings, const char* key, float value)
{
    // The variant is made as a float, so the value is not widened to double on its way into the
    // settings.
    settings.setValue(QLatin1String(key), QVariant::fromValue<float>(value));
}

// Ordered comparison; an unordered pair (NaN on either side) counts as different.
bool SePaParamDiffers(float a, float b)
{
    return !(a == b);
}
} // namespace

// ---- SSePa_ParamBase --------------------------------------------------------------------------------

QString SSePa_ParamBase::GroupName(const QString& prefix, const QString& kind) const
{
    // The index is unsigned, so -1 arrives as 0xFFFFFFFF. Prefix and kind are dropped here, so
    // records of different kinds with this index share one group.
    if (m_uiIndex == 0xFFFFFFFFu)
        return QStringLiteral("FALLBACK");
    // The index is padded to two digits but not cut: kind eTYPE_COMPOSITE gives
    // "Type_Composite_03" for index 3 and "Type_Composite_120" for index 120.
    return QStringLiteral("%1_%2_%3").arg(prefix, kind).arg(m_uiIndex, 2, 10, QLatin1Char('0'));
}

// The kind is checked before the index, so an eNONE record opens nothing even with the fallback
// index. The group stays open on success, and the keys used afterwards are relative to it.
bool SSePa_ParamBase::OpenGroup(QSettings& settings) const
{
    const SSePaParamGroupWords words = SePaParamWords(m_eType);
    const QString prefix = QLatin1String(words.prefix);
    const QString kind = QLatin1String(words.kind);
    if (prefix.isEmpty() || kind.isEmpty())
        return false;
    settings.beginGroup(GroupName(prefix, kind));
    return true;
}

// Call it once for each OpenGroup() that returned true, and not after a false one: endGroup()
// would then close a group of the caller or have none to close.
void SSePa_ParamBase::CloseGroup(QSettings& settings) const
{
    settings.endGroup();
}

// ---- SSePa_BufferParam ------------------------------------------------------------------------------

void SSePa_BufferParam::Save(QSettings& settings) const
{
    if (!OpenGroup(settings))
        return;
    settings.setValue(QStringLiteral("bOccupied"), bOccupied);
    CloseGroup(settings);
}

// The reset comes before the group is opened, so a kind that has no group, or a group without the
// key, ends as not occupied instead of keeping the earlier state.
void SSePa_BufferParam::Load(QSettings& settings)
{
    Reset();
    if (!OpenGroup(settings))
        return;
    bOccupied = settings.value(QStringLiteral("bOccupied"), bOccupied).toBool();
    CloseGroup(settings);
}

// ---- SSePa_MaskParam --------------------------------------------------------------------------------

const float SSePa_MaskParam::fINTENSITY_MIN = 0.0f;
// Each MIN, MAX and DEF triple is in absolute units, while the records and the settings hold
// relative values. Changing a MIN or MAX therefore changes what stored records mean: a zoom of
// 0.75 is 1.25 over 0.5 .. 1.5, but would be 1.5 over 0 .. 2. The initialisers are constants, so
// the values are in place before the constructors of global objects run, and Reset() can use them
// there.
const float SSePa_MaskParam::fINTENSITY_MAX = 1.0f;
const float SSePa_MaskParam::fINTENSITY_DEF = 1.0f;
const float SSePa_MaskParam::fCOM_ZOOM_MIN = 0.5f;
const float SSePa_MaskParam::fCOM_ZOOM_MAX = 1.5f;
const float SSePa_MaskParam::fCOM_ZOOM_DEF = 1.0f;
const float SSePa_MaskParam::fCOM_SCROLL_H_MIN = -1.0f;
const float SSePa_MaskParam::fCOM_SCROLL_H_MAX = 1.0f;
const float SSePa_MaskParam::fCOM_SCROLL_H_DEF = 0.0f;
const float SSePa_MaskParam::fCOM_SCROLL_V_MIN = -1.0f;
const float SSePa_MaskParam::fCOM_SCROLL_V_MAX = 1.0f;
const float SSePa_MaskParam::fCOM_SCROLL_V_DEF = 0.0f;
const float SSePa_MaskParam::fCOM_LUMINANCE_MIN = 0.1f;
const float SSePa_MaskParam::fCOM_LUMINANCE_MAX = 1.9f;
const float SSePa_MaskParam::fCOM_LUMINANCE_DEF = 1.0f;
const float SSePa_MaskParam::fCOM_ASPECT_MIN = 0.1f;
const float SSePa_MaskParam::fCOM_ASPECT_MAX = 1.9f;
const float SSePa_MaskParam::fCOM_ASPECT_DEF = 1.0f;
const float SSePa_MaskParam::fTXT_SCALE_MIN = 1.0f;
const float SSePa_MaskParam::fTXT_SCALE_MAX = 10.0f;
const float SSePa_MaskParam::fTXT_SCALE_DEF = 1.0f;
const float SSePa_MaskParam::fTXT_SPECULARITY_MIN = 1.0f;
const float SSePa_MaskParam::fTXT_SPECULARITY_MAX = 256.0f;
const float SSePa_MaskParam::fTXT_SPECULARITY_DEF = 1.0f;
const float SSePa_MaskParam::fTXT_LUMINANCE_MIN = 0.0f;
const float SSePa_MaskParam::fTXT_LUMINANCE_MAX = 2.0f;
const float SSePa_MaskParam::fTXT_LUMINANCE_DEF = 1.0f;
const float SSePa_MaskParam::fTXT_IMAGE_STRUCTURE_MIN = 0.0f;
const float SSePa_MaskParam::fTXT_IMAGE_STRUCTURE_MAX = 2.0f;
const float SSePa_MaskParam::fTXT_IMAGE_STRUCTURE_DEF = 1.0f;
const float SSePa_MaskParam::fTXT_DISTORT_H_MIN = -1.0f;
const float SSePa_MaskParam::fTXT_DISTORT_H_MAX = 1.0f;
const float SSePa_MaskParam::fTXT_DISTORT_H_DEF = 0.0f;
const float SSePa_MaskParam::fTXT_DISTORT_V_MIN = -1.0f;
const float SSePa_MaskParam::fTXT_DISTORT_V_MAX = 1.0f;
const float SSePa_MaskParam::fTXT_DISTORT_V_DEF = 0.5f;
const float SSePa_MaskParam::fTXT_COLOR_SOURCE_MIN = 0.0f;
const float SSePa_MaskParam::fTXT_COLOR_SOURCE_MAX = 1.0f;
const float SSePa_MaskParam::fTXT_COLOR_SOURCE_DEF = 0.5f;

// This and the twelve functions below derive the relative default from the triple, so a changed
// range or default reaches Reset() and SetParamDefaults() without a second edit. Here 1 in 0 .. 1
// gives 1.
float SSePa_MaskParam::sDefaultIntensityRel()
{
    return SePaParamRel(fINTENSITY_MIN, fINTENSITY_MAX, fINTENSITY_DEF);
}
// The default 1 lies in the middle of 0.5 .. 1.5, which gives 0.5.
float SSePa_MaskParam::sCOM_DefaultZoomRel()
{
    return SePaParamRel(fCOM_ZOOM_MIN, fCOM_ZOOM_MAX, fCOM_ZOOM_DEF);
}
float SSePa_MaskParam::sCOM_DefaultScrollHRel()
{
    return SePaParamRel(fCOM_SCROLL_H_MIN, fCOM_SCROLL_H_MAX, fCOM_SCROLL_H_DEF);
}
float SSePa_MaskParam::sCOM_DefaultScrollVRel()
{
    return SePaParamRel(fCOM_SCROLL_V_MIN, fCOM_SCROLL_V_MAX, fCOM_SCROLL_V_DEF);
}
// The range 0.1 .. 1.9 is laid out evenly around 1, so the neutral value sits at the middle of the
// slider, about 0.5.
float SSePa_MaskParam::sCOM_DefaultLuminanceRel()
{
    return SePaParamRel(fCOM_LUMINANCE_MIN, fCOM_LUMINANCE_MAX, fCOM_LUMINANCE_DEF);
}
float SSePa_MaskParam::sCOM_DefaultAspectRel()
{
    return SePaParamRel(fCOM_ASPECT_MIN, fCOM_ASPECT_MAX, fCOM_ASPECT_DEF);
}
// The default equals the minimum, so the slider starts at its lower end: 1 in 1 .. 10 gives 0.
float SSePa_MaskParam::sTXT_DefaultScaleRel()
{
    return SePaParamRel(fTXT_SCALE_MIN, fTXT_SCALE_MAX, fTXT_SCALE_DEF);
}
float SSePa_MaskParam::sTXT_DefaultSpecularityRel()
{
    return SePaParamRel(fTXT_SPECULARITY_MIN, fTXT_SPECULARITY_MAX, fTXT_SPECULARITY_DEF);
}
float SSePa_MaskParam::sTXT_DefaultLuminanceRel()
{
    return SePaParamRel(fTXT_LUMINANCE_MIN, fTXT_LUMINANCE_MAX, fTXT_LUMINANCE_DEF);
}
float SSePa_MaskParam::sTXT_DefaultImageStructureRel()
{
    return SePaParamRel(fTXT_IMAGE_STRUCTURE_MIN, fTXT_IMAGE_STRUCTURE_MAX, fTXT_IMAGE_STRUCTURE_DEF);
}
float SSePa_MaskParam::sTXT_DefaultDistortHRel()
{
    return SePaParamRel(fTXT_DISTORT_H_MIN, fTXT_DISTORT_H_MAX, fTXT_DISTORT_H_DEF);
}
// Unlike the horizontal distortion, the default is not the middle of the range: 0.5 in -1 .. 1
// gives 0.75.
float SSePa_MaskParam::sTXT_DefaultDistortVRel()
{
    return SePaParamRel(fTXT_DISTORT_V_MIN, fTXT_DISTORT_V_MAX, fTXT_DISTORT_V_DEF);
}
float SSePa_MaskParam::sTXT_DefaultColorSourceRel()
{
    return SePaParamRel(fTXT_COLOR_SOURCE_MIN, fTXT_COLOR_SOURCE_MAX, fTXT_COLOR_SOURCE_DEF);
}

// This and the getters below compute the absolute value from the relative field at each call, so
// nothing has to be refreshed after a field is set or loaded.
float SSePa_MaskParam::Intensity() const
{
    return SePaParamAbs(fINTENSITY_MIN, fINTENSITY_MAX, fIntensityRel);
}
// For example, a relative zoom of 0 is 0.5, 0.5 is 1 and 1 is 1.5.
float SSePa_MaskParam::COM_Zoom() const
{
    return SePaParamAbs(fCOM_ZOOM_MIN, fCOM_ZOOM_MAX, fCOM_ZoomRel);
}
float SSePa_MaskParam::COM_ScrollH() const
{
    return SePaParamAbs(fCOM_SCROLL_H_MIN, fCOM_SCROLL_H_MAX, fCOM_ScrollHRel);
}
float SSePa_MaskParam::COM_ScrollV() const
{
    return SePaParamAbs(fCOM_SCROLL_V_MIN, fCOM_SCROLL_V_MAX, fCOM_ScrollVRel);
}
// The lower end is 0.1, so a relative value within 0 .. 1 does not bring the luminance down to
// zero; TXT_Luminance() does reach 0.
float SSePa_MaskParam::COM_Luminance() const
{
    return SePaParamAbs(fCOM_LUMINANCE_MIN, fCOM_LUMINANCE_MAX, fCOM_LuminanceRel);
}
float SSePa_MaskParam::COM_Aspect() const
{
    return SePaParamAbs(fCOM_ASPECT_MIN, fCOM_ASPECT_MAX, fCOM_AspectRel);
}
float SSePa_MaskParam::TXT_Scale() const
{
    return SePaParamAbs(fTXT_SCALE_MIN, fTXT_SCALE_MAX, fTXT_ScaleRel);
}
// The slider is linear over 1 .. 256, so the middle position gives 128.5.
float SSePa_MaskParam::TXT_Specularity() const
{
    return SePaParamAbs(fTXT_SPECULARITY_MIN, fTXT_SPECULARITY_MAX, fTXT_SpecularityRel);
}
float SSePa_MaskParam::TXT_Luminance() const
{
    return SePaParamAbs(fTXT_LUMINANCE_MIN, fTXT_LUMINANCE_MAX, fTXT_LuminanceRel);
}
float SSePa_MaskParam::TXT_ImageStructure() const
{
    return SePaParamAbs(fTXT_IMAGE_STRUCTURE_MIN, fTXT_IMAGE_STRUCTURE_MAX, fTXT_ImageStructureRel);
}
float SSePa_MaskParam::TXT_DistortH() const
{
    return SePaParamAbs(fTXT_DISTORT_H_MIN, fTXT_DISTORT_H_MAX, fTXT_DistortHRel);
}
float SSePa_MaskParam::TXT_DistortV() const
{
    return SePaParamAbs(fTXT_DISTORT_V_MIN, fTXT_DISTORT_V_MAX, fTXT_DistortVRel);
}
float SSePa_MaskParam::TXT_ColorSource() const
{
    return SePaParamAbs(fTXT_COLOR_SOURCE_MIN, fTXT_COLOR_SOURCE_MAX, fTXT_ColorSourceRel);
}

// Kind and index stay as constructed, so the record keeps its group. The constructor and Load()
// both come through here.
void SSePa_MaskParam::Reset()
{
    bActive = false;
    fIntensityRel = sDefaultIntensityRel();
    strCOM_ImagePath.clear();
    bCOM_Tiling = false;
    bCOM_AutoAspect = false;
    iCOM_OriginalWidth = 0;
    iCOM_OriginalHeight = 0;
    // -1 stands for no texture, since 0 is already an index.
    iTXT_TextureIdx = -1;
    SetParamDefaults();
}

// Intensity, the active flag, the image path and its size, the tiling and aspect flags and the
// texture index are left alone, so the sliders can be reset without losing the picture or texture.
// The fields are the same twelve that AreParamModified() compares; a new slider value belongs in
// both.
void SSePa_MaskParam::SetParamDefaults()
{
    fCOM_ZoomRel = sCOM_DefaultZoomRel();
    fCOM_ScrollHRel = sCOM_DefaultScrollHRel();
    fCOM_ScrollVRel = sCOM_DefaultScrollVRel();
    fCOM_LuminanceRel = sCOM_DefaultLuminanceRel();
    fCOM_AspectRel = sCOM_DefaultAspectRel();
    fTXT_ScaleRel = sTXT_DefaultScaleRel();
    fTXT_SpecularityRel = sTXT_DefaultSpecularityRel();
    fTXT_LuminanceRel = sTXT_DefaultLuminanceRel();
    fTXT_ImageStructureRel = sTXT_DefaultImageStructureRel();
    fTXT_DistortHRel = sTXT_DefaultDistortHRel();
    fTXT_DistortVRel = sTXT_DefaultDistortVRel();
    fTXT_ColorSourceRel = sTXT_DefaultColorSourceRel();
}

// The comparison is exact, without a tolerance, and works on relative values. A change of
// intensity, active flag, image, tiling, automatic aspect or texture index alone does not count as
// modified.
bool SSePa_MaskParam::AreParamModified(const SSePa_MaskParam& o) const
{
    return SePaParamDiffers(fCOM_ZoomRel, o.fCOM_ZoomRel) ||
           SePaParamDiffers(fCOM_ScrollHRel, o.fCOM_ScrollHRel) ||
           SePaParamDiffers(fCOM_ScrollVRel, o.fCOM_ScrollVRel) ||
           SePaParamDiffers(fCOM_LuminanceRel, o.fCOM_LuminanceRel) ||
           SePaParamDiffers(fCOM_AspectRel, o.fCOM_AspectRel) ||
           SePaParamDiffers(fTXT_ScaleRel, o.fTXT_ScaleRel) ||
           SePaParamDiffers(fTXT_SpecularityRel, o.fTXT_SpecularityRel) ||
           SePaParamDiffers(fTXT_LuminanceRel, o.fTXT_LuminanceRel) ||
           SePaParamDiffers(fTXT_ImageStructureRel, o.fTXT_ImageStructureRel) ||
           SePaParamDiffers(fTXT_DistortHRel, o.fTXT_DistortHRel) ||
           SePaParamDiffers(fTXT_DistortVRel, o.fTXT_DistortVRel) ||
           SePaParamDiffers(fTXT_ColorSourceRel, o.fTXT_ColorSourceRel);
}

// Only the keys that belong to the kind are written. The other fields stay in memory alone, and
// keys already in the group are not removed.
void SSePa_MaskParam::Save(QSettings& settings) const
{
    if (!OpenGroup(settings))
        return;
    // Active flag and intensity belong to the three eTYPE kinds. An eMASK or eIMAGE record opens
    // and closes its group here without writing a value.
    const bool isType = m_eType == eTYPE_STANDARD || m_eType == eTYPE_COMPOSITE || m_eType == eTYPE_TEXTURE;
    if (isType)
    {
        settings.setValue(QStringLiteral("bActive"), bActive);
        SePaParamWriteFloat(settings, "fIntensityRel", fIntensityRel);
    }
    if (m_eType == eTYPE_COMPOSITE)
    {
        // The path is stored together with the original size of the picture; the pixels themselves
        // are not part of the record.
        settings.setValue(QStringLiteral("strCOM_ImagePath"), strCOM_ImagePath);
        settings.setValue(QStringLiteral("bCOM_Tiling"), bCOM_Tiling);
        settings.setValue(QStringLiteral("bCOM_AutoAspect"), bCOM_AutoAspect);
        settings.setValue(QStringLiteral("iCOM_OriginalWidth"), iCOM_OriginalWidth);
        settings.setValue(QStringLiteral("iCOM_OriginalHeight"), iCOM_OriginalHeight);
        SePaParamWriteFloat(settings, "fCOM_ZoomRel", fCOM_ZoomRel);
        SePaParamWriteFloat(settings, "fCOM_ScrollHRel", fCOM_ScrollHRel);
        SePaParamWriteFloat(settings, "fCOM_ScrollVRel", fCOM_ScrollVRel);
        SePaParamWriteFloat(settings, "fCOM_LuminanceRel", fCOM_LuminanceRel);
        SePaParamWriteFloat(settings, "fCOM_AspectRel", fCOM_AspectRel);
    }
    if (m_eType == eTYPE_TEXTURE)
    {
        settings.setValue(QStringLiteral("iTXT_TextureIdx"), iTXT_TextureIdx);
        SePaParamWriteFloat(settings, "fTXT_ScaleRel", fTXT_ScaleRel);
        SePaParamWriteFloat(settings, "fTXT_SpecularityRel", fTXT_SpecularityRel);
        SePaParamWriteFloat(settings, "fTXT_LuminanceRel", fTXT_LuminanceRel);
        SePaParamWriteFloat(settings, "fTXT_ImageStructureRel", fTXT_ImageStructureRel);
        SePaParamWriteFloat(settings, "fTXT_DistortHRel", fTXT_DistortHRel);
        SePaParamWriteFloat(settings, "fTXT_DistortVRel", fTXT_DistortVRel);
        SePaParamWriteFloat(settings, "fTXT_ColorSourceRel", fTXT_ColorSourceRel);
    }
    CloseGroup(settings);
}

// Must mirror Save() key by key and branch by branch. Everything is reset first, so fields of
// another kind do not survive from an earlier use of the record; for a kind without a group the
// defaults are the result.
void SSePa_MaskParam::Load(QSettings& settings)
{
    Reset();
    if (!OpenGroup(settings))
        return;
    const bool isType = m_eType == eTYPE_STANDARD || m_eType == eTYPE_COMPOSITE || m_eType == eTYPE_TEXTURE;
    if (isType)
    {
        // The current value is passed as the fallback; after the reset it is the default, so a
        // missing key leaves the field as it is.
        bActive = settings.value(QStringLiteral("bActive"), bActive).toBool();
        SePaParamReadFloat(settings, "fIntensityRel", &fIntensityRel);
    }
    if (m_eType == eTYPE_COMPOSITE)
    {
        strCOM_ImagePath = settings.value(QStringLiteral("strCOM_ImagePath"), strCOM_ImagePath).toString();
        bCOM_Tiling = settings.value(QStringLiteral("bCOM_Tiling"), bCOM_Tiling).toBool();
        bCOM_AutoAspect = settings.value(QStringLiteral("bCOM_AutoAspect"), bCOM_AutoAspect).toBool();
        iCOM_OriginalWidth = settings.value(QStringLiteral("iCOM_OriginalWidth"), iCOM_OriginalWidth).toInt();
        iCOM_OriginalHeight =
            settings.value(QStringLiteral("iCOM_OriginalHeight"), iCOM_OriginalHeight).toInt();
        SePaParamReadFloat(settings, "fCOM_ZoomRel", &fCOM_ZoomRel);
        SePaParamReadFloat(settings, "fCOM_ScrollHRel", &fCOM_ScrollHRel);
        SePaParamReadFloat(settings, "fCOM_ScrollVRel", &fCOM_ScrollVRel);
        SePaParamReadFloat(settings, "fCOM_LuminanceRel", &fCOM_LuminanceRel);
        SePaParamReadFloat(settings, "fCOM_AspectRel", &fCOM_AspectRel);
    }
    if (m_eType == eTYPE_TEXTURE)
    {
        // With no stored index the -1 from Reset() remains.
        iTXT_TextureIdx = settings.value(QStringLiteral("iTXT_TextureIdx"), iTXT_TextureIdx).toInt();
        SePaParamReadFloat(settings, "fTXT_ScaleRel", &fTXT_ScaleRel);
        SePaParamReadFloat(settings, "fTXT_SpecularityRel", &fTXT_SpecularityRel);
        SePaParamReadFloat(settings, "fTXT_LuminanceRel", &fTXT_LuminanceRel);
        SePaParamReadFloat(settings, "fTXT_ImageStructureRel", &fTXT_ImageStructureRel);
        SePaParamReadFloat(settings, "fTXT_DistortHRel", &fTXT_DistortHRel);
        SePaParamReadFloat(settings, "fTXT_DistortVRel", &fTXT_DistortVRel);
        SePaParamReadFloat(settings, "fTXT_ColorSourceRel", &fTXT_ColorSourceRel);
    }
    CloseGroup(settings);
}

// ---- CSePa_PaintParam -------------------------------------------------------------------------------

void CSePa_PaintParam::Reset()
{
    m_iBrushSizeMin = 2;
    m_iBrushSizeMax = 2;
    // The four ranges are 0 .. 1, so the absolute values in GetParam() equal the sliders as long
    // as these stay unchanged.
    m_Opacity = {0.0f, 1.0f};
    m_EdgeDetect = {0.0f, 1.0f};
    m_Softness = {0.0f, 1.0f};
    m_Tolerance = {0.0f, 1.0f};
    m_bRayCast = false;
    m_bPickLuminance = false;
    m_fBrushSizeRel = 0.5f;
    m_fOpacityRel = 0.5f;
    m_fEdgeDetectRel = 0.5f;
    m_fSoftnessRel = 0.5f;
    m_fToleranceRel = 0.5f;
}

// This and the four setters below clamp to 0 .. 1, so an out-of-range value ends at the nearer
// limit: 1.2 is kept as 1.
void CSePa_PaintParam::SetBrushSizeRel(float v)
{
    m_fBrushSizeRel = Helper::MathClamp(v, 0.0f, 1.0f);
}
void CSePa_PaintParam::SetOpacityRel(float v)
{
    m_fOpacityRel = Helper::MathClamp(v, 0.0f, 1.0f);
}
void CSePa_PaintParam::SetEdgeDetectRel(float v)
{
    m_fEdgeDetectRel = Helper::MathClamp(v, 0.0f, 1.0f);
}
void CSePa_PaintParam::SetSoftnessRel(float v)
{
    m_fSoftnessRel = Helper::MathClamp(v, 0.0f, 1.0f);
}
void CSePa_PaintParam::SetToleranceRel(float v)
{
    m_fToleranceRel = Helper::MathClamp(v, 0.0f, 1.0f);
}

// Sets only the upper limit; the slider position stays, so the brush size moves with the new
// range.
void CSePa_PaintParam::Init(float reference)
{
    // Clamped in float first, so that a huge or non-finite reference cannot overflow the rounding.
    const float scaled =
        std::isnan(reference) ? 0.0f : Helper::MathClamp(reference * 1024.0f, -1.0f, 2048.0f);
    // The second clamp sets the real limits, no smaller than the minimum brush and no larger than
    // the buffer. A reference of 0.25 gives 256; 3 becomes 3072, then 2048, then 1024; NaN becomes
    // 0 and ends at 2.
    m_iBrushSizeMax = Helper::MathClamp(Helper::MathRound(scaled), 2, 1024);
    std::printf("CSePa_BrushParam::Init() -> Brush size: %d - %d\n", m_iBrushSizeMin, m_iBrushSizeMax);
    // Flushed so that the line appears at once even when the output is buffered.
    std::fflush(stdout);
}

// The slider picks a point between the two limits: with 2 .. 1024, the position 0.5 gives 513
// pixels.
int CSePa_PaintParam::GetBrushSize() const
{
    return Helper::MathLerp<int>(m_iBrushSizeMin, m_iBrushSizeMax, m_fBrushSizeRel);
}

// Takes a snapshot; later changes to the sliders do not reach a record already handed out.
CSePa_PaintParam::SParam CSePa_PaintParam::GetParam() const
{
    SParam p;
    p.iPickMode = m_bPickLuminance ? 2 : 1;
    p.iBrushMode = m_bRayCast ? 1 : 2;
    p.iBrushSize = GetBrushSize();
    // This is the share of the 1024-pixel buffer, not the slider position m_fBrushSizeRel. With a
    // largest brush of 256, the slider at 1 gives size 256 and a share of 0.25.
    p.fBrushSizeRel = Helper::MathClamp(static_cast<float>(p.iBrushSize) * (1.0f / 1024.0f), 0.0f, 1.0f);
    p.fOpacity = Helper::MathLerp<float>(m_Opacity.min, m_Opacity.max, m_fOpacityRel);
    p.fEdgeDetect = Helper::MathLerp<float>(m_EdgeDetect.min, m_EdgeDetect.max, m_fEdgeDetectRel);
    p.fSoftness = Helper::MathLerp<float>(m_Softness.min, m_Softness.max, m_fSoftnessRel);
    p.fTolerance = Helper::MathLerp<float>(m_Tolerance.min, m_Tolerance.max, m_fToleranceRel);
    return p;
}
