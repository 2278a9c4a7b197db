// The program's yes/no question and notice box, and its one-line text input.
#pragma once

#include <QInputDialog>
#include <QMessageBox>

class QPushButton;

// The no button is the default, and Escape or the close button answer with it. An empty yes caption
// makes a notice with a single button.
class HDRMessageBox : public QMessageBox
{
public:
    HDRMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                  const QString& yesCaption, const QString& noCaption);

    bool YesClicked() const;
    // Return answers yes.
    void SetYesIsStandardButton();

    QPushButton* m_pYesButton = nullptr;
    QPushButton* m_pNoButton = nullptr;
};

class HDRInputDialog : public QInputDialog
{
public:
    HDRInputDialog(QWidget* parent, const QString& title, const QString& label, const QString& text,
                   const QString& okCaption, const QString& cancelCaption);
};
