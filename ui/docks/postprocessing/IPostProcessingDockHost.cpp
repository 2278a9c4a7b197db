/*
 * Supplies the answers of a host that lacks these tools: the geometry editor succeeds for any
 * non-null picker, the texture selector returns the slider's present value, or -1 without a
 * slider, and both buffer getters return null with zeroed sizes.
 */
#include "docks/postprocessing/IPostProcessingDockHost.h"

#include "kit/HDRSlider.h"

bool IPostProcessingDockHost::ShowGeometryEditor(HDRPositionPicker* picker, const QString&)
{
    return picker != nullptr;
}

int IPostProcessingDockHost::ShowTextureSelector(const HDRSlider* slider)
{
    return slider ? slider->GetValueInt() : -1;
}

unsigned short* IPostProcessingDockHost::GetActualResultBuffer(int* width, int* height) const
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return nullptr;
}

unsigned short* IPostProcessingDockHost::GetActualPPBuffer(int* width, int* height) const
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    return nullptr;
}
