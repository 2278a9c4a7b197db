// Names one of the selective painter's masks by type and sub-type: the key of the masks, of their
// parameters and of the mask selection. The class also keeps the tables of which sub-types exist for
// each type, in which order, and which of them are enabled.
#pragma once

#include <QMetaType>

#include <vector>

class CSePa_MaskDescription
{
public:
    enum EType : int
    {
        eSTANDARD = 0,
        eCOMPOSITE = 1,
        eTEXTURE = 2
    };

    // Standard sub-types equal their index within the standard type; the composite and texture ones
    // find their index through the type's list.
    enum ESubType : int
    {
        eORIGINAL_BLEND = 0,
        eEXPOSE_POS = 1,
        eEXPOSE_NEG = 2,
        eCOLORIZE_POS = 3,
        eCOLORIZE_NEG = 4,
        eHUE_SHIFT = 5,
        eSHARPEN = 6,
        eBLUR = 7,
        eDETAILS_POS = 8,
        eDETAILS_NEG = 9,
        eCONTRAST_POS = 10,
        eCONTRAST_NEG = 11,

        eCOMPOSITE_1 = 12,
        eCOMPOSITE_2,
        eCOMPOSITE_3,
        eCOMPOSITE_4,

        eTEXTURE_1 = 16,
        eTEXTURE_2,
        eTEXTURE_3,
        eTEXTURE_4,
        eTEXTURE_5,
        eTEXTURE_6,
        eTEXTURE_7,
        eTEXTURE_8,
        eTEXTURE_9,
        eTEXTURE_10,
        eTEXTURE_11,
        eTEXTURE_12,
        eTEXTURE_13,
        eTEXTURE_14,
        eTEXTURE_15,
        eTEXTURE_16
    };

    CSePa_MaskDescription() = default;
    CSePa_MaskDescription(EType type, ESubType subType) { Set(type, subType); }
    CSePa_MaskDescription(EType type, unsigned index) { Set(type, sSubType(type, index)); }

    // Accepts only enabled sub-types; a refused pair leaves the description unset.
    bool Set(EType type, ESubType subType);
    void Reset();
    bool IsValid() const;
    int SubTypeIdx() const { return sSubTypeIdx(m_eType, m_eSubType); }
    int MaxSubTypes() const { return sMaxSubTypes(m_eType); }
    EType Type() const { return m_eType; }
    ESubType SubType() const { return m_eSubType; }

    bool operator==(const CSePa_MaskDescription& o) const
    {
        return m_eType == o.m_eType && m_eSubType == o.m_eSubType;
    }
    bool operator!=(const CSePa_MaskDescription& o) const { return !(*this == o); }

    static int sMaxSubTypes(EType type);
    static ESubType sSubType(EType type, unsigned index);
    static int sSubTypeIdx(EType type, ESubType subType);
    static bool sIsEnabled(EType type, ESubType subType);
    static bool sIsEnabled(EType type, unsigned index);
    static int sNumEnabled(EType type);
    static void sInitSubTypes();
    static void sInitEnable();

    // Tests only: installs other sub-type lists (and rebuilds the enabled list from them);
    // sRestoreSubTypeLists brings back the lists the program runs with.
    static void sInstallSubTypeLists(const std::vector<ESubType>& standard,
                                     const std::vector<ESubType>& composite,
                                     const std::vector<ESubType>& texture);
    static void sRestoreSubTypeLists();

private:
    EType m_eType = static_cast<EType>(-1);
    ESubType m_eSubType = static_cast<ESubType>(-1);

    static std::vector<ESubType> sm_vSubTypeStandard;
    static std::vector<ESubType> sm_vSubTypeComposite;
    static std::vector<ESubType> sm_vSubTypeTexture;
    static std::vector<ESubType> sm_vEnabled;
    static bool sm_bSubTypesInitialised;
    static bool sm_bEnableInitialised;
};

Q_DECLARE_METATYPE(CSePa_MaskDescription)
