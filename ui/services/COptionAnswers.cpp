/*
 * Answers through one unowned pointer, or from a freshly built SAppOptions while none is
 * installed.
 */
#include "services/COptionAnswers.h"

#include "settings/SAppOptions.h"

namespace
{
const IOptionAnswers* g_pAnswers = nullptr;
}

namespace OptionAnswers
{
void Install(const IOptionAnswers* answers)
{
    g_pAnswers = answers;
}

void Remove(const IOptionAnswers* answers)
{
    // A later Install may have replaced this object already; its Remove must then leave the newer
    // one answering.
    if (g_pAnswers == answers)
        g_pAnswers = nullptr;
}

bool SafetyQuestions()
{
    return g_pAnswers ? g_pAnswers->IsSafetyQuestionOn() : SAppOptions().automatics.bSafetyQuestions;
}

bool AutoUndoStencil()
{
    return g_pAnswers ? g_pAnswers->IsAutoUndoStencilOn() : SAppOptions().automatics.bAutoUndoStencil;
}
} // namespace OptionAnswers
