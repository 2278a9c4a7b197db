// Value boxes of the widget kit: no context menu, typing committed only on Return or leaving the
// box, and the wheel only turns a box that has the keyboard focus (otherwise the dock scrolls).
#pragma once

#include <QColor>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QSpinBox>
#include <QString>
#include <QWheelEvent>

namespace GUI {

template <typename T> class CSpinBoxBase : public T
{
public:
    explicit CSpinBoxBase(QWidget* parent = nullptr) : T(parent)
    {
        this->setContextMenuPolicy(Qt::NoContextMenu);
        this->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
        this->setKeyboardTracking(false);
        this->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (this->hasFocus())
            T::wheelEvent(event);
        else
            event->ignore();
    }
    // Wheel focus only while focused, so a wheel turn over an unfocused box never grabs the focus.
    void focusInEvent(QFocusEvent* event) override
    {
        this->setFocusPolicy(Qt::WheelFocus);
        T::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        this->setFocusPolicy(Qt::StrongFocus);
        T::focusOutEvent(event);
    }
};

class CSpinBox : public CSpinBoxBase<QSpinBox>
{
    Q_OBJECT
public:
    explicit CSpinBox(QWidget* parent = nullptr) : CSpinBoxBase<QSpinBox>(parent) {}

    // With clamping, a typed number beyond the range is taken as the nearest end of the range when it
    // is committed, instead of the keystroke that left the range being refused.
    void SetClampTyped(bool clamp) { m_bClampTyped = clamp; }
    bool ClampTyped() const { return m_bClampTyped; }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    // The typed text as a whole number; false when it is none.
    bool TypedNumber(const QString& text, qlonglong* value) const;

    bool m_bClampTyped = false;
};

class CDoubleSpinBox : public CSpinBoxBase<QDoubleSpinBox>
{
    Q_OBJECT
public:
    explicit CDoubleSpinBox(QWidget* parent = nullptr) : CSpinBoxBase<QDoubleSpinBox>(parent) {}
};

// The arrowless integer box with reset and neutral values; a value other than the neutral one can
// be shown in a marking colour.
class CSpinBoxExt : public QSpinBox
{
    Q_OBJECT
public:
    CSpinBoxExt(int min, int max, QWidget* parent = nullptr);

    int GetValue() const { return value(); }
    void SetValue(int v, bool silent);
    void Reset(bool silent);
    void SetResetValue(int v);
    void SetNeutralValue(int v);
    bool HasResetValue() const { return value() == m_iResetValue; }
    bool HasNeutralValue() const { return m_bNeutralValueEnabled && value() == m_iNeutralValue; }
    void SetNeutralValueEnabled(bool enabled) { m_bNeutralValueEnabled = enabled; }
    void SetModifiedColor(const QColor& color) { m_cModifiedColor = color; }
    void SetStyleSheet(const QString& sheet) { m_sStyleSheet = sheet; }
    QString GetModifiedStyle() const;

signals:
    void SigValueChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void ValueChanged();

private:
    void EmitSigValueChanged(bool silent);
    void UpdateStyleSheet();

    int m_iResetValue;
    int m_iNeutralValue;
    int m_iLastEmittedValue;
    bool m_bNeutralValueEnabled = false;
    QColor m_cModifiedColor = QColor(Qt::red);
    QString m_sStyleSheet =
        "QSpinBox::up-button { width: 0px; height: 0px; } QSpinBox::down-button { width: 0px; height: 0px; }";
    // What the sheet set last was made of: while nothing of it changed the sheet is not built again
    // (a panel refresh sets every box to its value, mostly the one it shows).
    QString m_sAppliedSheet;
    QString m_sAppliedBase;
    QColor m_cAppliedColor;
    bool m_bAppliedModified = false;
    bool m_bSheetApplied = false;
};

} // namespace GUI
