// The preset combiner: the main window opens it.
#include "docks/presets/HDRPresetsDockWidget.h"

void HDRPresetsDockWidget::combineButtonClicked()
{
    emit combineClicked();
}
