/*
 * Translates between a mask's type and sub-type and its index within that type, and decides which
 * sub-types a description may hold. The static tables are built lazily: an enabled check first
 * builds the sub-type lists, then joins them into one enabled list, and two flags record which
 * stage is done. Set consults the enabled list, while IsValid derives the index again and compares
 * it with the type's fixed count. Replacing the lists has to reset the flags in step, or the
 * enabled list goes stale.
 */
#include "windows/selectivepainter/masks/CSePa_MaskDescription.h"

#include <algorithm>

std::vector<CSePa_MaskDescription::ESubType> CSePa_MaskDescription::sm_vSubTypeStandard;
std::vector<CSePa_MaskDescription::ESubType> CSePa_MaskDescription::sm_vSubTypeComposite;
std::vector<CSePa_MaskDescription::ESubType> CSePa_MaskDescription::sm_vSubTypeTexture;
std::vector<CSePa_MaskDescription::ESubType> CSePa_MaskDescription::sm_vEnabled;
bool CSePa_MaskDescription::sm_bSubTypesInitialised = false;
bool CSePa_MaskDescription::sm_bEnableInitialised = false;

namespace
{
constexpr int kMaskDescStandardCount = 12;
constexpr int kMaskDescCompositeCount = 4;
constexpr int kMaskDescTextureCount = 16;

// Every mask the subsystem is laid out for: the twelve standard effects, four composites and
// sixteen textures, each list in index order.
std::vector<CSePa_MaskDescription::ESubType> MaskDescRun(int first, int count)
{
    // Relies on consecutive enum values: first 12 and count 4 give 12, 13, 14 and 15.
    std::vector<CSePa_MaskDescription::ESubType> list;
    for (int i = 0; i < count; ++i)
        list.push_back(static_cast<CSePa_MaskDescription::ESubType>(first + i));
    return list;
}
} // namespace

bool CSePa_MaskDescription::Set(EType type, ESubType subType)
{
    // Cleared before the check, so a refused pair does not leave the previous mask in place.
    Reset();
    if (!sIsEnabled(type, subType))
        return false;
    m_eType = type;
    m_eSubType = subType;
    return true;
}

void CSePa_MaskDescription::Reset()
{
    m_eType = static_cast<EType>(-1);
    m_eSubType = static_cast<ESubType>(-1);
}

bool CSePa_MaskDescription::IsValid() const
{
    // An index of -1, for a sub-type absent from the type's list, becomes a huge unsigned number
    // and fails the same comparison as an index that is too high.
    return m_eType != -1 && m_eSubType != -1 &&
           static_cast<unsigned>(SubTypeIdx()) < static_cast<unsigned>(MaxSubTypes());
}

int CSePa_MaskDescription::sMaxSubTypes(EType type)
{
    switch (type)
    {
    case eSTANDARD:
        return kMaskDescStandardCount;
    case eCOMPOSITE:
        return kMaskDescCompositeCount;
    case eTEXTURE:
        return kMaskDescTextureCount;
    default:
        return 0;
    }
}

CSePa_MaskDescription::ESubType CSePa_MaskDescription::sSubType(EType type, unsigned index)
{
    sInitSubTypes();
    const ESubType none = static_cast<ESubType>(-1);
    switch (type)
    {
    case eSTANDARD:
        // Standard sub-types convert directly, without their list, so installed lists do not
        // change this mapping.
        return index <= 11 ? static_cast<ESubType>(index) : none;
    case eCOMPOSITE:
        return index < sm_vSubTypeComposite.size() ? sm_vSubTypeComposite[index] : none;
    case eTEXTURE:
        return index < sm_vSubTypeTexture.size() ? sm_vSubTypeTexture[index] : none;
    default:
        return none;
    }
}

int CSePa_MaskDescription::sSubTypeIdx(EType type, ESubType subType)
{
    sInitSubTypes();
    const std::vector<ESubType>* list = nullptr;
    switch (type)
    {
    case eSTANDARD:
        return subType >= 0 && subType <= 11 ? static_cast<int>(subType) : -1;
    case eCOMPOSITE:
        list = &sm_vSubTypeComposite;
        break;
    case eTEXTURE:
        list = &sm_vSubTypeTexture;
        break;
    default:
        return -1;
    }
    // The index is the position in the list: with the default textures, eTEXTURE_3 (18) gives 2.
    const auto it = std::find(list->begin(), list->end(), subType);
    return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

bool CSePa_MaskDescription::sIsEnabled(EType type, ESubType subType)
{
    sInitEnable();
    // The unsigned cast also rejects the unset type -1. The enabled list is shared by the three
    // types, so this search does not tie the sub-type to the given type.
    return static_cast<unsigned>(type) <= 2 &&
           std::find(sm_vEnabled.begin(), sm_vEnabled.end(), subType) != sm_vEnabled.end();
}

bool CSePa_MaskDescription::sIsEnabled(EType type, unsigned index)
{
    // An index out of range becomes sub-type -1, which the default lists do not contain, so the
    // answer is false.
    return sIsEnabled(type, sSubType(type, index));
}

int CSePa_MaskDescription::sNumEnabled(EType type)
{
    int n = 0;
    // An unknown type has a maximum of 0 and so counts none.
    for (int i = 0; i < sMaxSubTypes(type); ++i)
        if (sIsEnabled(type, static_cast<unsigned>(i)))
            ++n;
    return n;
}

void CSePa_MaskDescription::sInitSubTypes()
{
    if (sm_bSubTypesInitialised)
        return;
    sm_vSubTypeStandard = MaskDescRun(eORIGINAL_BLEND, kMaskDescStandardCount);
    sm_vSubTypeComposite = MaskDescRun(eCOMPOSITE_1, kMaskDescCompositeCount);
    sm_vSubTypeTexture = MaskDescRun(eTEXTURE_1, kMaskDescTextureCount);
    sm_bSubTypesInitialised = true;
}

void CSePa_MaskDescription::sInitEnable()
{
    if (sm_bEnableInitialised)
        return;
    // The lists must exist before they are joined below.
    sInitSubTypes();
    sm_vEnabled.clear();
    const auto head = [](const std::vector<ESubType>& list, size_t most)
    {
        // Takes at most the type's fixed count and copes with shorter lists: 20 textures would add
        // 16, and 2 would add 2.
        sm_vEnabled.insert(sm_vEnabled.end(), list.begin(),
                           list.begin() + static_cast<long>(std::min(list.size(), most)));
    };
    head(sm_vSubTypeStandard, kMaskDescStandardCount);
    head(sm_vSubTypeComposite, kMaskDescCompositeCount);
    head(sm_vSubTypeTexture, kMaskDescTextureCount);
    sm_bEnableInitialised = true;
}

void CSePa_MaskDescription::sInstallSubTypeLists(const std::vector<ESubType>& standard,
                                                 const std::vector<ESubType>& composite,
                                                 const std::vector<ESubType>& texture)
{
    sm_vSubTypeStandard = standard;
    sm_vSubTypeComposite = composite;
    sm_vSubTypeTexture = texture;
    // Marked as built so that the rebuild below keeps the installed lists instead of replacing
    // them with the defaults.
    sm_bSubTypesInitialised = true;
    sm_bEnableInitialised = false;
    sInitEnable();
}

void CSePa_MaskDescription::sRestoreSubTypeLists()
{
    // With both flags down, the rebuild starts from the default lists again.
    sm_bSubTypesInitialised = false;
    sm_bEnableInitialised = false;
    sInitEnable();
}
