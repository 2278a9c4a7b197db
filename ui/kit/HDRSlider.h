// The labelled integer parameter slider of the docks and tool windows: captions at both ends, an
// optional name, value box and unit, an automatic step from the range, a value quantum, a centre value
// that a double press on the handle returns to, and one change report per new value.
#pragma once

#include <QAbstractSlider>
#include <QSlider>
#include <QString>

class QLabel;
class QSpacerItem;
class QHBoxLayout;

namespace GUI {
class CSpinBox;
}

// The visible bar. Holding an arrow key moves it at most once per key delay; a click on the groove
// jumps to the release position; the wheel turns it only while it has the keyboard focus.
class _QSlider : public QSlider
{
public:
    explicit _QSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    double m_dKeyDelay = 100.0;
    double m_dLastKeyTime = 0.0;

protected:
    int m_iWheelAngle = 0; // part of a wheel notch not yet turned into a step

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class HDRSlider : public QAbstractSlider
{
    Q_OBJECT
public:
    HDRSlider(QWidget* parent, const QString& leftCaption, const QString& rightCaption);
    HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
              bool centered);
    HDRSlider(QWidget* parent, const QString& name, const QString& leftCaption, const QString& rightCaption,
              const QString& unit, int minimum, int maximum, int singleStep, unsigned int quantum,
              bool continuousUpdate, QString gradientStops, bool centered);

    void SetValueInt(int v);
    int GetValueInt() const { return value(); }
    void SetValueF(float f);
    float GetValueF() const;
    void SetValueFloat(float f);
    float GetValueFloat() const;
    void SetCenterValueInt(int c);
    int GetCenterValueInt() const { return m_iCenterValue; }
    void SetCenterValueF(float f);
    float GetCenterValueF() const;
    void SetCenterValueFloat(float f);
    void SetToCenterValue();
    void SetResetToValueF(float f);

    void SetName(const QString& name);
    void SetValueWidth(int width);
    void SetMidAreaVisible(bool visible);
    void SetValueVisible(bool visible);
    void SetStyleSheet(const QString& stops);
    void SetEnabled(bool enabled);
    void SetValueFontStyle();

    // Parts, for the windows that place or inspect them.
    _QSlider* Bar() const { return m_pSlider; }
    GUI::CSpinBox* ValueBox() const { return m_pSpinBox; }

    bool m_bContinuousUpdate = false;
    bool m_bDoubleClickToCenter = true;
    bool m_bIsRadius = false;

signals:
    void valueUpdated();
    void controlUpdated();
    void controlFinished();

public slots:
    void spinboxUpdated();
    void sliderUpdated();
    void sliderClicked();

private slots:
    void setValue(int value);
    void setEnabled(bool enabled);
    void updateSpinBoxValue(int value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Construct(const QString& name, const QString& leftCaption, const QString& rightCaption, const QString& unit,
                   int minimum, int maximum, int singleStep, unsigned int quantum, const QString& gradientStops,
                   bool midAreaVisible, bool centered);
    void CreateMidArea(QHBoxLayout* row, const QString& name, const QString& unit);
    void CreateMidAreaCentered(QHBoxLayout* row, const QString& name, const QString& unit);
    void CreateValueBox();
    void FitCaptionGap();
    void SetConstantStyleSheets();
    void EmitValueUpdated();
    void AdaptRadiusRange();

    GUI::CSpinBox* m_pSpinBox = nullptr;
    _QSlider* m_pSlider = nullptr;
    bool m_bStyleSheetsSet = false;
    double m_dLastPressTime = 0.0;
    int m_iCenterValue = 0;
    unsigned int m_uiValueQuantum = 1;
    QLabel* m_pLeftLabel = nullptr;
    QLabel* m_pRightLabel = nullptr;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pUnitLabel = nullptr;
    QString m_sName;
    QString m_sUnit;
    QSpacerItem* m_pLeftSpacer = nullptr;
    // Between the caption at the left end and the name: as wide as the row's room allows, up to a few
    // pixels (FitCaptionGap).
    QHBoxLayout* m_pTopRow = nullptr;
    QSpacerItem* m_pCaptionGap = nullptr;
    QSpacerItem* m_pRightSpacer = nullptr;
    int m_iOriginalMinimum = 0;
    int m_iOriginalMaximum = 0;
    int m_iLastEmittedValue = 2147483647;
};
