// The chooser of gradient presets: 7 rows of 8 square buttons, each showing one gradient; a click
// keeps the gradient's index and closes the window. A caller runs it modally and then reads
// m_iSelectedGradient, -1 when the window was closed without a choice.
#pragma once

#include <QVector>

#include "kit/dialogs/HDRInfoDialog.h"

class QPushButton;
class QShowEvent;

class HDRGradientWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    static constexpr int kGradientCount = 56;
    static constexpr int kGradientsPerRow = 8;

    explicit HDRGradientWindow(QWidget* parent);

    // Rejects the dialog; the main window calls it when a new project starts.
    void CloseControlled();

    int m_iSelectedGradient = -1;
    QVector<QPushButton*> m_apGradientButtons;
    QPushButton* m_pCloseButton = nullptr;

public slots:
    void gradientButtonClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
};
