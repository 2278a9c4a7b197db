/*
 * Offers 56 gradients as a grid of icon buttons and keeps the index of the one clicked. The
 * constructor stores the buttons in index order; a click looks up its sender in that list, notes
 * the position and closes the window. Showing the window clears the previous choice, so a caller
 * has to read the index after the run and before the next showing.
 */
#include "windows/info/HDRGradientWindow.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QString GradientTooltip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace

HDRGradientWindow::HDRGradientWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("gradient_window"));
    setWindowTitle(tr("Select a Gradient Preset"));

    QVBoxLayout* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    const QString tooltip = GradientTooltip(tr("Tooltip GradientButtonPreset auswählen"));
    QHBoxLayout* row = nullptr;
    m_apGradientButtons.reserve(kGradientCount);
    for (int i = 0; i < kGradientCount; ++i)
    {
        // A new row starts at i = 0, 8, 16 and so on up to 48. Because i = 0 matches too, row is
        // set before its first use.
        if (i % kGradientsPerRow == 0)
        {
            row = new QHBoxLayout();
            column->insertLayout(-1, row);
        }
        QPushButton* button = new QPushButton(this);
        row->addWidget(button, 0, Qt::AlignRight | Qt::AlignBottom);
        button->setFixedSize(72, 72);
        // Icon names count from 01 while the index counts from 0: i = 0 asks for "Gradient01", i =
        // 55 for "Gradient56". A theme without that name gives an empty icon.
        button->setIcon(QIcon::fromTheme(QStringLiteral("Gradient%1").arg(i + 1, 2, 10, QLatin1Char('0')), QIcon()));
        // The gradient fills the button but for a narrow margin.
        button->setIconSize(QSize(64, 64));
        button->setToolTip(tooltip);
        connect(button, &QPushButton::clicked, this, &HDRGradientWindow::gradientButtonClicked);
        m_apGradientButtons.append(button);
    }

    QHBoxLayout* buttons = new QHBoxLayout();
    column->insertLayout(-1, buttons);
    m_pCloseButton = new QPushButton(tr("Schließen"), this);
    buttons->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    m_pCloseButton->setFixedSize(136, 34);
    m_pCloseButton->setToolTip(GradientTooltip(tr("Fenster schließen")));
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRGradientWindow::confirmClicked);
}

void HDRGradientWindow::CloseControlled()
{
    reject();
}

void HDRGradientWindow::gradientButtonClicked()
{
    QObject* clicked = sender();
    // The position in the list is the gradient's index, so the buttons must stay in the order they
    // were created in.
    for (int i = 0; i < m_apGradientButtons.size(); ++i)
        if (m_apGradientButtons.at(i) == clicked)
            m_iSelectedGradient = i;
    close();
}

void HDRGradientWindow::confirmClicked()
{
    close();
}

void HDRGradientWindow::done(int r)
{
    QDialog::done(r);
}

void HDRGradientWindow::showEvent(QShowEvent* event)
{
    m_iSelectedGradient = -1;
    QDialog::showEvent(event);
}
