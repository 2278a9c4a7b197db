// The colour of the free colour theme, picked in a colour field: the field (dark or bright variant)
// with a marker, a swatch of the colour under the marker, the choices "helles Design" and "rundes
// Design", and the buttons to confirm or discard. A caller hands in the stored colour and round flag
// with SetData, runs the dialog modally and reads m_iColor and m_bBorder afterwards: they change only
// when the user confirms.
#pragma once

#include <QLabel>

#include "kit/dialogs/HDRInfoDialog.h"

class QCheckBox;
class QMouseEvent;
class QPushButton;
class QShowEvent;

// A picture label that reports where it is pressed or dragged, relative to its size and kept inside
// it: 0.001 .. 0.999 across and down.
class HDRStyleColorLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HDRStyleColorLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void valueSelected(float x, float y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Report(QMouseEvent* event);
};

class HDRStyleSelectWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    static constexpr int kFieldWidth = 350;
    static constexpr int kFieldHeight = 150;
    static constexpr int kSwatchSize = 150;

    explicit HDRStyleSelectWindow(QWidget* parent);

    // The colour 0xRRGGBB and round flag to start from; called before every run.
    void SetData(int color, bool border);

    int m_iColor = 0;
    bool m_bBorder = true;
    int m_iColorCurrent = 0;
    bool m_bBorderCurrent = true;
    float m_fSelectX = 0.5f;
    float m_fSelectY = 0.5f;
    HDRStyleColorLabel* m_pColorSelectLabel = nullptr;
    HDRStyleColorLabel* m_pColorLabel = nullptr;
    QCheckBox* m_pBorderCheckBox = nullptr;
    QCheckBox* m_pBrightCheckBox = nullptr;
    QPushButton* m_pDiscardButton = nullptr;
    QPushButton* m_pConfirmButton = nullptr;

public slots:
    void styleColorSelected(float x, float y);
    void brightCheckBoxClicked();
    void borderCheckBoxClicked();
    void discardClicked();
    void confirmClicked();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Paints the field with the marker at (x, y), takes the colour there and shows it in the swatch.
    void updateColorSelectLabel(float x, float y);
};
