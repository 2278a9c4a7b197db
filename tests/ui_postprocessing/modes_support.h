// The post-processing modes as the dock writes them: into the document settings, which a render
// hands to the engine when it starts.
#pragma once

#include "MP_calc.h"
#include "settings/CDocumentSettings.h"

namespace modes_support
{
inline SPostProcessingModes Modes()
{
    return DocumentSettings()->PostProcessingModes();
}

template <class F>
void SetModes(F change)
{
    SPostProcessingModes modes = Modes();
    change(modes);
    DocumentSettings()->SetPostProcessingModes(modes);
}

// The edge-protect exponent a render hands the engine for the record's slider value.
inline float RenderedEdgeExponent()
{
    ApplyPostProcessingModes(Modes());
    return MP_UI_GetTMEdgeProtectExponent();
}
} // namespace modes_support
