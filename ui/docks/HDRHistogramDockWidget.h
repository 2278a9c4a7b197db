// The histogram dock: the histogram picture of the shown image and five check boxes that choose what
// it contains. It computes nothing: the main window reads the boxes, renders the picture at the size
// of the picture label and hands it back through SetPixmap.
#pragma once

#include <QPixmap>

#include "kit/HDRDockWidget.h"

class QCheckBox;
class QCloseEvent;
class _QLabel;

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    static constexpr int iPICTURE_WIDTH = 270;
    static constexpr int iPICTURE_HEIGHT = 160;

    HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetPixmap(const QPixmap& pixmap);
    void GetInfoText(QString&) override {}

    QCheckBox* m_pLuminanceCheckBox = nullptr;
    QCheckBox* m_pRedCheckBox = nullptr;
    QCheckBox* m_pGreenCheckBox = nullptr;
    QCheckBox* m_pBlueCheckBox = nullptr;
    QCheckBox* m_pCumulativeCheckBox = nullptr;
    _QLabel* m_pPictureLabel = nullptr;

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void checkBoxToggled();
    void labelClicked();
};
