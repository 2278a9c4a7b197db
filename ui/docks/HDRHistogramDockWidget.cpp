/*
 * Builds a row of check boxes above a clickable picture and turns user input into signals. A
 * toggled box ends in updateHistogram and a click on the picture in showHistogram; the receiver
 * reads the public check boxes and returns a picture through SetPixmap. The dock keeps no
 * histogram data of its own.
 */
#include "docks/HDRHistogramDockWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "kit/_QLabel.h"

namespace HDRHistogramDockWidget_local
{
QString HistogramToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
} // namespace HDRHistogramDockWidget_local

using namespace HDRHistogramDockWidget_local;

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // The content follows its layout's size hint, so the user cannot stretch it.
    m_pContentLayout->setSizeConstraint(QLayout::SetFixedSize);
    auto* row = new QHBoxLayout;
    m_pContentLayout->addLayout(row);
    struct SBox
    {
        // Address of the dock's member, through which the loop stores the box it creates.
        QCheckBox** member;
        QString text;
        bool checked;
        const char* sheet;
        QString toolTip;
    } boxes[] = {
        {&m_pLuminanceCheckBox, tr("Luminanz"), true, nullptr, tr("tooltip Histogramm Luminanz")},
        {&m_pRedCheckBox, tr("R"), true, "QCheckBox { color: red; }", tr("tooltip Histogramm Rotanteil")},
        {&m_pGreenCheckBox, tr("G"), true, "QCheckBox { color: green; }",
         tr("tooltip Histogramm Grünanteil")},
        {&m_pBlueCheckBox, tr("B"), true, "QCheckBox { color: blue; }", tr("tooltip Histogramm Blauanteil")},
        {&m_pCumulativeCheckBox, tr("kumulativ"), false, nullptr, tr("tooltip Histogramm kumulativ")},
    };
    for (const SBox& b : boxes)
    {
        auto* box = new QCheckBox(b.text, m_pContentWidget);
        if (b.sheet)
            box->setStyleSheet(QString::fromLatin1(b.sheet));
        box->setToolTip(HistogramToolTip(b.toolTip));
        box->setChecked(b.checked);
        // Connected after setChecked, so the initial states request no histogram.
        connect(box, &QCheckBox::toggled, this, &HDRHistogramDockWidget::checkBoxToggled);
        row->addWidget(box);
        *b.member = box;
    }
    m_pPictureLabel = new _QLabel(this);
    m_pPictureLabel->setFixedSize(iPICTURE_WIDTH, iPICTURE_HEIGHT);
    m_pContentLayout->addWidget(m_pPictureLabel);
    connect(m_pPictureLabel, &_QLabel::clicked, this, &HDRHistogramDockWidget::labelClicked);
    // The layout must have its final size before height() is read for the dock's fixed height; the
    // extra 25 pixels come on top of the content.
    m_pContentWidget->adjustSize();
    setFixedHeight(m_pContentWidget->height() + 25);
}

void HDRHistogramDockWidget::SetPixmap(const QPixmap& pixmap)
{
    m_pPictureLabel->setPixmap(pixmap);
}

void HDRHistogramDockWidget::checkBoxToggled()
{
    emit updateHistogram();
}

void HDRHistogramDockWidget::labelClicked()
{
    emit showHistogram();
}

void HDRHistogramDockWidget::closeEvent(QCloseEvent* event)
{
    emit closeClicked();
    QDockWidget::closeEvent(event);
}
