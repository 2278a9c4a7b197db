/*
 * Wires the post-processing dock to the preset gallery and to the stencil painter through signals,
 * so that the dock needs no call into either.
 */
#include "mainwindow/DockConnections.h"

#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "windows/stencil/CStencilPainter.h"

#include <QPushButton>

void ConnectPostProcessingToGallery(HDRPostProcessingDockWidget* dock, HDRPresetsDockWidget* gallery)
{
    // With either end missing nothing is connected, so both widgets must exist before the call. A
    // second call with the same pair would connect everything twice, and each signal would then
    // run its slot twice.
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

void ConnectRetouchSwitch(HDRPostProcessingDockWidget* dock, CStencilPainter* painter)
{
    if (!dock || !painter)
        return;
    QObject::connect(dock, &HDRPostProcessingDockWidget::stencilSwitchChanged, painter,
                     &CStencilPainter::SetStencilsEnabled);
    // Shown only: a set switch is no click, so it asks for no render of its own.
    QObject::connect(painter, &CStencilPainter::stencilsEnabledChanged, dock->m_pStencilViewButton,
                     &QPushButton::setChecked);
    // The signal reports only later changes, so the button takes the painter's present state once
    // here; with stencils already enabled it starts checked.
    dock->m_pStencilViewButton->setChecked(painter->IsStencilsEnabled());
}
