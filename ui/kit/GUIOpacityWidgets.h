// Widgets that a tool window can fade (drawn with an opacity), the kit's slider bar with neutral-value
// marking and reset on double-click, a check box with the same reports, a button that asks for a
// numbered context menu, and the base dialog of the full-window tools.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QStyle>

class QTimer;

namespace GUI {

// Adds an opacity to whatever widget class T is. The template only stores the number and triggers
// the painting; it draws nothing itself, so a subclass has to apply m_fOpacity in its own
// paintEvent().
template <typename T> class COpacityBase : public T
{
public:
    using T::T;

    void SetOpacity(float opacity)
    {
        // An exact float comparison is enough here, since it only filters out repeats of the same
        // number.
        if (opacity == m_fOpacity)
            return;
        m_fOpacity = opacity;
        // repaint() paints at once instead of queueing like update(), so each step of a fade costs
        // one full paint.
        this->repaint();
    }
    float GetOpacity() const { return m_fOpacity; }

protected:
    // Starts opaque, so SetOpacity(1.0f) on a new widget returns early without painting.
    float m_fOpacity = 1.0f;
};

// The bar that CSlider places under its captions. Its two signals carry no value, so a receiver
// has to read it back with GetValue().
class COpacitySlider : public COpacityBase<QSlider>
{
    Q_OBJECT
public:
    COpacitySlider(int min, int max, QWidget* parent = nullptr);

    int GetValue() const { return value(); }
    void SetValue(int value, bool silent);
    void SetNeutralValue(int value);
    void SetResetValue(int value);
    // Only stores the flag, just as SetModifiedColor() only stores its colour; neither call
    // restyles the bar by itself.
    void SetNeutralValueEnabled(bool enabled) { m_bNeutralValueEnabled = enabled; }
    void SetModifiedColor(const QColor& color) { m_cModifiedColor = color; }
    // False has two meanings: marking is disabled, or the value differs. With a neutral value of
    // 50 and the bar at 50, the result is still false until marking is enabled.
    bool HasNeutralValue() const { return m_bNeutralValueEnabled && value() == m_iNeutralValue; }
    void SetInputDelay(int ms);
    int GetInputDelay() const;
    void SetStyleSheet(const QString& stops);
    QString GetModifiedStyle() const;
    bool IsOnHandle(const QPoint& pos) const;

signals:
    void SigValueChanged();
    void SigSliderReleased();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();

private slots:
    void ValueChanged();
    void SliderReleased();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void EmitSigValueChanged(bool silent);
    void EmitSigSliderReleased(bool silent);
    void UpdateStyleSheet();
    void UpdateActiveSubconstrols(const QPoint& pos);

    bool m_bIgnorePress = false;
    bool m_bValueJumped = false;
    bool m_bNeutralValueEnabled = false;
    // This and the next two fields have no initializer here, so the constructor must set them
    // before anything reads them.
    int m_iResetValue;
    int m_iNeutralValue;
    int m_iLastValue;
    QTimer* m_pInputDelayTimer = nullptr;
    QStyle::SubControl m_eActiveSubControl = QStyle::SC_None;
    QColor m_cModifiedColor = QColor(Qt::red);
    QString m_sStyleSheet;
    // What the sheet set last was made of: while nothing of it changed the sheet is not built again
    // (a panel refresh sets every slider to its value, mostly the one it shows).
    QString m_sAppliedSheet;
    QString m_sAppliedBase;
    QColor m_cAppliedColor;
    bool m_bAppliedModified = false;
    bool m_bSheetApplied = false;
    int m_iWheelAngle = 0; // part of a wheel notch not yet turned into a step
};

class COpacityLabel : public COpacityBase<QLabel>
{
public:
    explicit COpacityLabel(const QString& text, QWidget* parent = nullptr);
    // Takes effect at the next show.
    void SetStyleSheet(const QString& sheet) { m_sStyleSheet = sheet; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Kept apart from the sheet Qt holds: SetStyleSheet() with a capital S changes only this
    // string, while QWidget::setStyleSheet() would apply at once.
    QString m_sStyleSheet;
};

class COpacityPushButton : public COpacityBase<QPushButton>
{
public:
    explicit COpacityPushButton(QWidget* parent = nullptr) : COpacityBase<QPushButton>(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

class COpacityGroupBox : public COpacityBase<QGroupBox>
{
public:
    explicit COpacityGroupBox(QWidget* parent = nullptr) : COpacityBase<QGroupBox>(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The signal carries the id together with a global position, so one slot can serve several buttons
// and still know which menu to open and where.
class CContextMenuPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CContextMenuPushButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    void SetContextMenuId(int id) { m_iContextMenuId = id; }
    void SetCheckedOnly(bool checkedOnly) { m_bCheckedOnly = checkedOnly; }

signals:
    void SigContextMenu(int id, QPoint globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // A button that was never given an id keeps -1.
    int m_iContextMenuId = -1;
    bool m_bCheckedOnly = false;
};

class CCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CCheckBox(QWidget* parent = nullptr);

    bool GetValue() const { return isChecked(); }
    void SetValue(bool value, bool silent);
    void SetNeutralValueEnabled(bool enabled) { m_bNeutralValueEnabled = enabled; }
    void SetNeutralValue(bool value) { m_bNeutralValue = value; }
    void SetModifiedColor(const QColor& color) { m_cModifiedColor = color; }
    // As with the slider, a disabled marking gives false even when the check state equals the
    // neutral one.
    bool HasNeutralValue() const { return m_bNeutralValueEnabled && isChecked() == m_bNeutralValue; }
    QString GetModifiedStyle() const;

signals:
    void SigValueChanged();

private slots:
    void Toggled(bool bState);

private:
    void EmitSigValueChanged(bool silent);
    void Update();

    bool m_bNeutralValueEnabled = false;
    bool m_bNeutralValue = false;
    // Starts false to agree with a new QCheckBox, which is unchecked.
    bool m_bLastValue = false;
    QColor m_cModifiedColor = QColor(Qt::red);
};

class CDialog : public QDialog
{
    Q_OBJECT
public:
    // The numbers run opposite to QDialog's own codes, where Accepted is 1 and Rejected is 0.
    // Casting a result of exec() straight to this type would turn an accepted dialog into
    // eREJECTED, so the codes have to be mapped.
    enum EResult { eACCEPTED = 0, eREJECTED = 1, eCONTROLLED_CLOSED = 2 };

    explicit CDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    EResult Show();
    void CloseControlled();

private:
    // Needed because QDialog's accepted and rejected codes alone cannot express the third result,
    // eCONTROLLED_CLOSED.
    bool m_bControlledClose = false;
};

} // namespace GUI
