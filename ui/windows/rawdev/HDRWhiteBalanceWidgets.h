// The two white-balance pickers of the RAW development window: the colour-temperature bar, in which a
// press or a drag picks a temperature, and the Kelvin spin box that announces its focus.
#pragma once

#include <QLabel>
#include <QSpinBox>

typedef float f32;

class HDRWhiteBalanceLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HDRWhiteBalanceLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    ~HDRWhiteBalanceLabel() override = default;

signals:
    // Kelvin over the full width (1000 at the left edge, 16500 at the right); outside the bar, while
    // the button is held, beyond that range: the receiver clamps.
    void valueSelected(f32 fValue);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Announce(QMouseEvent* e);
};

class HDRWhiteBalanceSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit HDRWhiteBalanceSpinBox(QWidget* parent = nullptr) : QSpinBox(parent) {}
    ~HDRWhiteBalanceSpinBox() override = default;

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent* e) override;
};
