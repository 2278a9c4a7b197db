// The preset combiner: the main window opens it.
#include "docks/HDRPresetsDockWidget.h"

void HDRPresetsDockWidget::combineButtonClicked()
{
    emit combineClicked();
}
