// The composite and texture pages of the mask panel. Until they are built the pages stay empty and
// their actions do nothing.
#include "windows/selectivepainter/CSePa_MaskControls.h"

#include <QBoxLayout>

#include "windows/selectivepainter/SSePa_Param.h"

// Gives the mask panel empty bodies for the builders, update methods and slots of two of its
// pages, so calls and connections to them run without effect. A layout passed in gets no widgets,
// the descriptions and parameters go unread, and no state of the panel changes. The one result
// handed back is the false of LoadImage.
void CSePa_MaskControls::CreateCompositeControls(QBoxLayout*) {}
void CSePa_MaskControls::CreateTextureControls(QBoxLayout*) {}
void CSePa_MaskControls::InitTypeControls() {}
void CSePa_MaskControls::UpdateCompositeControls(const CSePa_MaskDescription&, const SSePa_MaskParam&) {}
void CSePa_MaskControls::UpdateTextureControls(const CSePa_MaskDescription&, const SSePa_MaskParam&) {}
bool CSePa_MaskControls::LoadImage()
{
    // False tells the caller that no picture was loaded, so nothing may be read as if one were
    // there.
    return false;
}
void CSePa_MaskControls::COM_OnImageClicked() {}
void CSePa_MaskControls::COM_OnZoom() {}
void CSePa_MaskControls::COM_OnScrollH() {}
void CSePa_MaskControls::COM_OnScrollV() {}
void CSePa_MaskControls::COM_OnLuminance() {}
void CSePa_MaskControls::COM_OnAspect() {}
void CSePa_MaskControls::COM_OnTiling() {}
void CSePa_MaskControls::COM_OnAutoAspect() {}
void CSePa_MaskControls::TXT_OnTextureClicked() {}
void CSePa_MaskControls::OnTextureSelected(int) {}
void CSePa_MaskControls::TXT_OnScale() {}
void CSePa_MaskControls::TXT_OnSpecularity() {}
void CSePa_MaskControls::TXT_OnLuminance() {}
void CSePa_MaskControls::TXT_OnImageStructure() {}
void CSePa_MaskControls::TXT_OnDistortH() {}
void CSePa_MaskControls::TXT_OnDistortV() {}
void CSePa_MaskControls::TXT_OnColorSource() {}
void CSePa_MaskControls::Common_OnDefaults() {}
