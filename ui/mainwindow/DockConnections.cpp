#include "mainwindow/DockConnections.h"

#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetsDockWidget.h"

void ConnectPostProcessingToGallery(HDRPostProcessingDockWidget* dock, HDRPresetsDockWidget* gallery)
{
    if (!dock || !gallery)
        return;
    QObject::connect(dock, &HDRPostProcessingDockWidget::galleryStopRequested, gallery,
                     &HDRPresetsDockWidget::StopAllPreviews);
    QObject::connect(dock, &HDRPostProcessingDockWidget::galleryRestartRequested, gallery,
                     &HDRPresetsDockWidget::RestartPreviews);
    QObject::connect(dock, &HDRPostProcessingDockWidget::tileStructureChanged, gallery,
                     &HDRPresetsDockWidget::SetAllStructureData);
    QObject::connect(dock, &HDRPostProcessingDockWidget::tileFilmTypeChanged, gallery,
                     &HDRPresetsDockWidget::SetAllFilmTypes);
    QObject::connect(dock, &HDRPostProcessingDockWidget::tileGreyScaleChanged, gallery,
                     &HDRPresetsDockWidget::SetAllGreyScale);
}
