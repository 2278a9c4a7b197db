// A clickable thumbnail that can be marked: the exposure rows show an image and its weight map with
// it, and the undo timeline, the preset tiles and the batch window use it for their pictures.
#pragma once

#include <QLabel>

class QEnterEvent;
class QEvent;
class QMouseEvent;

class HDRExposureLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kWidth = 104;
    static constexpr int kHeight = 60;

    explicit HDRExposureLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Marks or unmarks the label; nothing while it is not checkable.
    void SetChecked(bool checked);
    // Applies the marked or unmarked frame, resolved for the current theme.
    void UpdateStyle(bool checked);
    // For users that want another size than the thumbnail's.
    void SetFixedSize(int width, int height);

    bool m_bChecked = false;
    bool m_bCheckable = true;
    // A click on a marked label leaves it marked.
    bool m_bKeepChecked = false;
    // Presses neither report nor toggle.
    bool m_bIgnoreClicks = false;
    int m_iBorderWidth = 2;

signals:
    void clicked();
    void doubleClicked();
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
