// The gallery page of every preset.
#include "docks/HDRPresetsDockWidget.h"

void HDRPresetsDockWidget::galleryButtonClicked()
{
}
