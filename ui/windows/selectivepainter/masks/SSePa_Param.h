// The stored parameter records of the selective painter: every record has a kind and an index, which
// name its group in the painter's settings file. Slider values are kept relative (0 .. 1) over a
// fixed range and turned into absolute values when they are used.
#pragma once

#include <QString>

#include <cstdint>

class QSettings;

struct SSePa_ParamBase
{
    enum EType : int
    {
        eNONE = 0,
        eTYPE_STANDARD = 1,
        eTYPE_COMPOSITE = 2,
        eTYPE_TEXTURE = 3,
        eMASK_STANDARD = 4,
        eMASK_COMPOSITE = 5,
        eMASK_TEXTURE = 6,
        eIMAGE_COMPOSITE = 7
    };

    SSePa_ParamBase(EType type, unsigned index) : m_eType(type), m_uiIndex(index) {}

    // "Prefix_Kind_NN"; "FALLBACK" for the index -1.
    QString GroupName(const QString& prefix, const QString& kind) const;
    // Begins the record's group; false (and nothing begun) for a kind that is never stored.
    bool OpenGroup(QSettings& settings) const;
    void CloseGroup(QSettings& settings) const;

    EType m_eType;
    std::uint32_t m_uiIndex;
};

struct SSePa_BufferParam : public SSePa_ParamBase
{
    SSePa_BufferParam(EType type, unsigned index) : SSePa_ParamBase(type, index) {}
    void Reset() { bOccupied = false; }
    void Save(QSettings& settings) const;
    void Load(QSettings& settings);

    // The buffer holds the user's content.
    bool bOccupied = false;
};

struct SSePa_MaskParam : public SSePa_ParamBase
{
    static const float fINTENSITY_MIN, fINTENSITY_MAX, fINTENSITY_DEF;
    static const float fCOM_ZOOM_MIN, fCOM_ZOOM_MAX, fCOM_ZOOM_DEF;
    static const float fCOM_SCROLL_H_MIN, fCOM_SCROLL_H_MAX, fCOM_SCROLL_H_DEF;
    static const float fCOM_SCROLL_V_MIN, fCOM_SCROLL_V_MAX, fCOM_SCROLL_V_DEF;
    static const float fCOM_LUMINANCE_MIN, fCOM_LUMINANCE_MAX, fCOM_LUMINANCE_DEF;
    static const float fCOM_ASPECT_MIN, fCOM_ASPECT_MAX, fCOM_ASPECT_DEF;
    static const float fTXT_SCALE_MIN, fTXT_SCALE_MAX, fTXT_SCALE_DEF;
    static const float fTXT_SPECULARITY_MIN, fTXT_SPECULARITY_MAX, fTXT_SPECULARITY_DEF;
    static const float fTXT_LUMINANCE_MIN, fTXT_LUMINANCE_MAX, fTXT_LUMINANCE_DEF;
    static const float fTXT_IMAGE_STRUCTURE_MIN, fTXT_IMAGE_STRUCTURE_MAX, fTXT_IMAGE_STRUCTURE_DEF;
    static const float fTXT_DISTORT_H_MIN, fTXT_DISTORT_H_MAX, fTXT_DISTORT_H_DEF;
    static const float fTXT_DISTORT_V_MIN, fTXT_DISTORT_V_MAX, fTXT_DISTORT_V_DEF;
    static const float fTXT_COLOR_SOURCE_MIN, fTXT_COLOR_SOURCE_MAX, fTXT_COLOR_SOURCE_DEF;

    SSePa_MaskParam(EType type, unsigned index) : SSePa_ParamBase(type, index) { Reset(); }

    void Reset();
    // The twelve composite and texture values back to their defaults; the rest stays.
    void SetParamDefaults();

    static float sDefaultIntensityRel();
    static float sCOM_DefaultZoomRel();
    static float sCOM_DefaultScrollHRel();
    static float sCOM_DefaultScrollVRel();
    static float sCOM_DefaultLuminanceRel();
    static float sCOM_DefaultAspectRel();
    static float sTXT_DefaultScaleRel();
    static float sTXT_DefaultSpecularityRel();
    static float sTXT_DefaultLuminanceRel();
    static float sTXT_DefaultImageStructureRel();
    static float sTXT_DefaultDistortHRel();
    static float sTXT_DefaultDistortVRel();
    static float sTXT_DefaultColorSourceRel();

    float Intensity() const;
    float COM_Zoom() const;
    float COM_ScrollH() const;
    float COM_ScrollV() const;
    float COM_Luminance() const;
    float COM_Aspect() const;
    float TXT_Scale() const;
    float TXT_Specularity() const;
    float TXT_Luminance() const;
    float TXT_ImageStructure() const;
    float TXT_DistortH() const;
    float TXT_DistortV() const;
    float TXT_ColorSource() const;

    // Whether any of the twelve composite and texture values differs (NaN counts as different).
    bool AreParamModified(const SSePa_MaskParam& other) const;

    void Save(QSettings& settings) const;
    void Load(QSettings& settings);

    bool bActive = false;
    float fIntensityRel = 1.0f;
    QString strCOM_ImagePath;
    bool bCOM_Tiling = false;
    bool bCOM_AutoAspect = false;
    int iCOM_OriginalWidth = 0;
    int iCOM_OriginalHeight = 0;
    float fCOM_ZoomRel = 0.5f;
    float fCOM_ScrollHRel = 0.5f;
    float fCOM_ScrollVRel = 0.5f;
    float fCOM_LuminanceRel = 0.5f;
    float fCOM_AspectRel = 0.5f;
    int iTXT_TextureIdx = -1;
    float fTXT_ScaleRel = 0.0f;
    float fTXT_SpecularityRel = 0.0f;
    float fTXT_LuminanceRel = 0.5f;
    float fTXT_ImageStructureRel = 0.5f;
    float fTXT_DistortHRel = 0.5f;
    float fTXT_DistortVRel = 0.75f;
    float fTXT_ColorSourceRel = 0.5f;
};

// The brush and pick settings of the paint controls.
class CSePa_PaintParam
{
public:
    struct SParam
    {
        int iPickMode = 0;  // 1 colour, 2 luminance
        int iBrushMode = 0; // 1 ray cast, 2 fill
        int iBrushSize = 0;
        float fBrushSizeRel = 0.0f; // size / 1024, clamped to 0 .. 1
        float fOpacity = 0.0f;
        float fEdgeDetect = 0.0f;
        float fSoftness = 0.0f;
        float fTolerance = 0.0f;
    };

    CSePa_PaintParam() { Reset(); }
    void Reset();

    void SetBrushSizeRel(float v);
    void SetOpacityRel(float v);
    void SetEdgeDetectRel(float v);
    void SetSoftnessRel(float v);
    void SetToleranceRel(float v);
    void EnableRayCast(bool on) { m_bRayCast = on; }
    void EnablePickLuminance(bool on) { m_bPickLuminance = on; }
    bool IsRayCast() const { return m_bRayCast; }
    bool IsPickLuminance() const { return m_bPickLuminance; }

    // The stored relative values 0 .. 1, as the paint controls' sliders show them.
    float GetBrushSizeRel() const { return m_fBrushSizeRel; }
    float GetOpacityRel() const { return m_fOpacityRel; }
    float GetEdgeDetectRel() const { return m_fEdgeDetectRel; }
    float GetSoftnessRel() const { return m_fSoftnessRel; }
    float GetToleranceRel() const { return m_fToleranceRel; }

    // The largest brush from the reference (a share of the 1024-pixel brush buffer).
    void Init(float reference);
    int GetBrushSize() const;
    SParam GetParam() const;

    int GetSmallestBrushSize() const { return m_iBrushSizeMin; }
    int GetLargestBrushSize() const { return m_iBrushSizeMax; }

private:
    struct SFloatRange
    {
        float min;
        float max;
    };
    int m_iBrushSizeMin = 2;
    int m_iBrushSizeMax = 2;
    SFloatRange m_Opacity{0.0f, 1.0f};
    SFloatRange m_EdgeDetect{0.0f, 1.0f};
    SFloatRange m_Softness{0.0f, 1.0f};
    SFloatRange m_Tolerance{0.0f, 1.0f};
    bool m_bRayCast = false;
    bool m_bPickLuminance = false;
    float m_fBrushSizeRel = 0.5f;
    float m_fOpacityRel = 0.5f;
    float m_fEdgeDetectRel = 0.5f;
    float m_fSoftnessRel = 0.5f;
    float m_fToleranceRel = 0.5f;
};
