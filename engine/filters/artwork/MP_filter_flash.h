// The lightning bolt's one replaceable step: the blur that softens the bolt plane into its aura.
#pragma once

namespace MP
{
// Same shape as MP_MT_BlurFloat3BufferKernelSize (kernel size, passes, width, height, source,
// destination, source and destination pixel bytes); 0 on success.
typedef int (*FlashAuraBlur)(int, int, int, int, float*, float*, int, int);

// Replaces the aura blur (null restores the engine's pool blur). Tests use it to see a failing blur
// handled; the program never calls it.
void SetFlashAuraBlur(FlashAuraBlur blur);
} // namespace MP
