// Answers the program's message boxes in a window test, where no user can: a box answerer to hand to
// CDialogAnswerer::SetBoxAnswerer that notes each box and answers its yes/no questions as the test says.
#pragma once

#include <QMessageBox>
#include <QStringList>

#include "services/CDialogAnswerer.h"
#include "kit/dialogs/HDRMessageBox.h"

namespace box_answer
{
// Appends each box's window title to titles and, where texts is given, its text to texts. A question
// (an HDRMessageBox) is answered "Ja" when *answerYes holds at the time it is asked and the box has
// that button, otherwise "Nein"; any other box is only noted. The lists and the flag must outlive the
// answerer's use.
inline CDialogAnswerer::BoxAnswerer YesOrNo(QStringList* titles, const bool* answerYes,
                                            QStringList* texts = nullptr)
{
    return [titles, answerYes, texts](QMessageBox* box)
    {
        *titles << box->windowTitle();
        if (texts)
            *texts << box->text();
        auto* hdr = dynamic_cast<HDRMessageBox*>(box);
        if (hdr && *answerYes && hdr->m_pYesButton)
            hdr->m_pYesButton->click();
        else if (hdr && hdr->m_pNoButton)
            hdr->m_pNoButton->click();
        return 0;
    };
}
} // namespace box_answer
