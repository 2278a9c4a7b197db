// What the post-processing dock's split files share: translation, tool tips and timing lines. Only the
// dock's own files include it.
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

namespace PostProcessingDockParts
{
// A stack row's catalogue index (-1: the catalogue has no such operator).
constexpr int kCatalogueIndexRole = Qt::UserRole + 1;
// "<H3><p>" + text + "</p></H3><p></p>".
QString ToolTip(const QString& text);
// Translation in the dock's context.
QString Tr(const char* key);
// Writes " <ms> ms - <step>" for the time since stamp and restarts the clock.
void TimingLine(double& stamp, const char* step);
// "Sicherheitsabfragen immer anzeigen".
bool SafetyQuestionsOn();
// The preview-mode flag of the options.
bool PreviewModeOn();
} // namespace PostProcessingDockParts
