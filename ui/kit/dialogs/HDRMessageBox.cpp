/*
 * Builds a question or notice box with its own captions, and a one-line text input, on Qt's dialog
 * classes. The yes button exists only when its caption is not empty, so the methods that use
 * m_pYesButton check it for null first.
 */
#include "kit/dialogs/HDRMessageBox.h"

#include <QPushButton>

HDRMessageBox::HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                             const QString& text, const QString& yesCaption, const QString& noCaption)
    : QMessageBox(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
    if (!yesCaption.isEmpty())
        m_pYesButton = addButton(yesCaption, QMessageBox::YesRole);
    m_pNoButton = addButton(noCaption, QMessageBox::NoRole);
    setDefaultButton(m_pNoButton);
}

bool HDRMessageBox::YesClicked() const
{
    // clickedButton() is null until a button was clicked; without the first test a notice would
    // then compare null with null and answer yes.
    return m_pYesButton && clickedButton() == m_pYesButton;
}

void HDRMessageBox::SetYesIsStandardButton()
{
    if (m_pYesButton)
        setDefaultButton(m_pYesButton);
}

HDRInputDialog::HDRInputDialog(QWidget* parent, const QString& title, const QString& label,
                               const QString& text, const QString& okCaption, const QString& cancelCaption)
    : QInputDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setInputMode(QInputDialog::TextInput);
    setWindowTitle(title);
    // Fifty trailing spaces widen a short label, and the dialog with it.
    setLabelText(label + QString(50, QLatin1Char(' ')));
    setTextValue(text);
    setOkButtonText(okCaption);
    setCancelButtonText(cancelCaption);
}
