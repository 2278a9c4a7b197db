// What the docks ask of the program's options at the moment they need an answer: whether safety
// questions are on and whether the stencil tools set an undo point by themselves. The options window
// answers from the options record while it exists; without it the answers are the options' defaults.
#pragma once

class IOptionAnswers
{
public:
    virtual ~IOptionAnswers() = default;
    virtual bool IsSafetyQuestionOn() const = 0;
    virtual bool IsAutoUndoStencilOn() const = 0;
};

namespace OptionAnswers
{
// GUI thread. The answering window; Remove forgets it only while it is the one installed.
void Install(const IOptionAnswers* answers);
void Remove(const IOptionAnswers* answers);
bool SafetyQuestions();
bool AutoUndoStencil();
} // namespace OptionAnswers
