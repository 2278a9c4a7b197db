// The captioned slider of the tool windows: a name, a caption at each end, an optional value box with
// unit, and the kit's slider bar; one change report per new value and a finish report after it.
#pragma once

#include <QAbstractSlider>
#include <QColor>
#include <QString>
#include <QWidget>

namespace GUI {

class COpacitySlider;
class COpacityLabel;
class CSpinBoxExt;

// Callers should read and set the value here and not on the children, since m_iValue is what
// GetValue() returns and what the reports are based on.
class CSlider : public QWidget
{
    Q_OBJECT
public:
    CSlider(QWidget* parent, const QString& name, const QString& lowCaption, const QString& highCaption,
            const QString& unit, int min, int max, int valueBoxWidth);
    CSlider(QWidget* parent, const QString& name, const QString& lowCaption, const QString& highCaption);

    int GetValue() const { return m_iValue; }
    float GetValueFloat() const;
    void SetValue(int v, bool silent);
    void SetValueFloat(float f, bool silent);
    void SetSingleStep(int step);
    int CalcSingleStep() const;
    // When on, each new value is reported during a drag; when off, which is the default, one
    // report follows on release.
    void SetSmoothUpdate(bool smooth) { m_bSmoothUpdate = smooth; }
    void SetNeutralValue(int v);
    void SetNeutralValueEnabled(bool enabled);
    void SetResetValue(int v);
    void SetModifiedColor(const QColor& color);
    void SetStyleSheet(const QString& stops);
    void SetNeutralValueFloat(float f);
    void SetResetValueFloat(float f);
    bool HasNeutralValue() const;
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetOpacity(float opacity);
    void TriggerAction(QAbstractSlider::SliderAction action);

    COpacitySlider* Bar() const { return m_pSlider; }
    // Null for a slider built without a value box. A silent SetValue() on the box directly
    // bypasses this class, leaving m_iValue and the bar at the old value.
    CSpinBoxExt* ValueBox() const { return m_pSpinBox; }

signals:
    void SigValueChanged();
    void SigControlFinished();

public slots:
    void SingleStepMinus();
    void SingleStepPlus();

private slots:
    void SliderUpdated();
    void SpinBoxUpdated();

protected:
    bool event(QEvent* event) override;

private:
    void Construct(const QString& name, const QString& lowCaption, const QString& highCaption, const QString& unit,
                   int min, int max, bool withValueBox, int valueBoxWidth);
    void CommitValue(int v);
    void EmitSigValueChanged(bool silent);
    void EmitSigControlFinished(bool silent);

    // The range is set once in Construct(); no method changes it later.
    int m_iMinimum = 0;
    int m_iMaximum = 0;
    int m_iValue = 0;
    // Lags behind m_iValue during a drag without smooth update, which is how the release knows
    // there is something to report.
    int m_iLastEmittedValue = 0;
    bool m_bHasValueBox = false;
    bool m_bSmoothUpdate = false;
    // True from a change report, even a silent one, until the matching finish report.
    bool m_bChangePending = false;
    // The child widgets are created with this slider as parent, so Qt deletes them with it.
    COpacitySlider* m_pSlider = nullptr;
    CSpinBoxExt* m_pSpinBox = nullptr;
    COpacityLabel* m_pLeftLabel = nullptr;
    COpacityLabel* m_pNameLabel = nullptr;
    COpacityLabel* m_pRightLabel = nullptr;
    COpacityLabel* m_pUnitLabel = nullptr;
};

} // namespace GUI
