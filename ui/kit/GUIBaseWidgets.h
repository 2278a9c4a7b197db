// The kit's remaining common widgets: the image-view label bases, a push button with a changed-state
// frame, a combo box that leaves the wheel to its parent unless focused, a line edit that reports the
// end of editing only on Return, Enter or Tab, a section frame and a group of exclusive buttons.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointF>
#include <QPushButton>
#include <QRectF>

#include <vector>

class QPainter;

namespace GUI
{

// Base of the custom-painted image views; geometry in floating point.
class CBaseLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CBaseLabel(QWidget* parent = nullptr);

    void SetBorderSize(float size);
    float BorderSize() const { return m_fBorderSize; }
    QRectF fContentsRect() const;
    QRectF fPixmapRect() const;
    // The contents inset by the border; null when the border leaves nothing.
    QRectF fSafeContentsRect() const;
    // The widget position over the contents size, clamped into 0..1.
    QPointF MousePosToRel(const QPoint& pos) const;
    QColor BackgroundColor() const;
    void DrawBorder(QPainter& painter) const;

protected:
    float m_fBorderSize = 0.0f;
};

// The integer twin of CBaseLabel.
class iCBaseLabel : public QLabel
{
    Q_OBJECT
public:
    explicit iCBaseLabel(QWidget* parent = nullptr);

    void iSetBorderSize(int size);
    int iBorderSize() const { return m_iBorderSize; }
    QRect iContentsRect() const;
    QRect iPixmapRect() const;
    QRect iSafeContentsRect() const;
    QPointF iMousePosToRel(const QPoint& pos) const;
    QColor iBackgroundColor() const;

protected:
    int m_iBorderSize = 0;
};

class CPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPushButton(QWidget* parent = nullptr);

    void SetModifiedColor(const QColor& color) { m_cModifiedColor = color; }
    void SetChecked(bool checked, bool silent);
    // A frame in the modified colour while true.
    void SetModified(bool modified);

private:
    QColor m_cModifiedColor = QColor(Qt::red);
};

class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(QWidget* parent = nullptr);

    void SetCurrentIndex(int index, bool silent);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class QLineEditExt : public QLineEdit
{
    Q_OBJECT
public:
    explicit QLineEditExt(QWidget* parent = nullptr);
    QLineEditExt(const QString& text, QWidget* parent = nullptr);

signals:
    void SigEditingFinished();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void OnEditingFinished();

private:
    void Connect();
    bool m_bFocusLost = false;
};

class CSectionFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CSectionFrame(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

// At most one checked button; ids are not negative and unique.
class CButtonGroup : public QObject
{
    Q_OBJECT
public:
    explicit CButtonGroup(QObject* parent = nullptr);

    void AddButton(CPushButton* button, int id);
    void SetEnabled(bool enabled);
    void UpdateButtonStates(int index);
    void ReleaseButtons(bool silent);

signals:
    void SigButtonPressed(int iButtonId);

private slots:
    void OnButtonClicked();

private:
    std::vector<CPushButton*> m_vecButtons;
    std::vector<int> m_vecIds;
};

} // namespace GUI
