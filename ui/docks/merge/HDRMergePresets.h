// The merge dock's presets: per row the method row (-1 for the custom row) and the five slider values,
// with the row's display text (a translation key). Data, kept apart from the dock's widget code.
#pragma once

namespace MergePresets
{
extern const char* const kTexts[];
// Method row of a preset table row; -1 for the custom row and for rows outside the table.
int Method(int presetRow);
} // namespace MergePresets
