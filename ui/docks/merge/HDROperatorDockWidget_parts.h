// What the merge dock's split files share: translation, tool tips, style sheets and the switches the
// dock consults. Only the dock's own files include it, and the post-processing dock for the export
// buttons' sheets, which both docks share.
#pragma once

#include <QString>

namespace MergeDockParts
{
extern const char* const kBoxSheet;
extern const char* const kGreenButtonSheet;
extern const char* const kPagesSheet;
bool PreviewModeOn();
bool KernelOutputOn();
bool SafetyQuestionsOn();
QString ToolTip(const QString& text);
QString Tr(const char* key);
QString TrDescription(const QString& key);
void SmoothingValues(int row, float values[4]);
QString ExportButtonSheet(bool green);
} // namespace MergeDockParts
