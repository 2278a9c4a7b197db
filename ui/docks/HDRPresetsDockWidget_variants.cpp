// The variants browser of the selected preset.
#include "docks/HDRPresetsDockWidget.h"

void HDRPresetsDockWidget::presetBrowserButtonClicked()
{
}
