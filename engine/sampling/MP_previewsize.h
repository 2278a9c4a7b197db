// The preview size under a megapixel budget as MP_UI_calcPreviewResolution (sampling/MP_zoom.h)
// picks it, without storing the factor as the engine's preview scaling factor: any thread.
#pragma once

void MP_PreviewResolution(float* outW, float* outH, float* outFactor, float width, float height,
                          float megapixels);
