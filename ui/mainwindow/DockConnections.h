// The connections between docks that know nothing of each other: made where the docks are made (the
// main window, and tests that build docks on their own), so no dock calls another.
#pragma once

class CStencilPainter;
class HDRPostProcessingDockWidget;
class HDRPresetsDockWidget;

// The post-processing dock's look changes reach every tile of the presets gallery, and the gallery
// stops its tile renders around them.
void ConnectPostProcessingToGallery(HDRPostProcessingDockWidget* dock, HDRPresetsDockWidget* gallery);

// The dock's retouch switch and the stencil painter's switch are one state, which the painter keeps
// in projects and undo points: each shows what the other sets.
void ConnectRetouchSwitch(HDRPostProcessingDockWidget* dock, CStencilPainter* painter);
