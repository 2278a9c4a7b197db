// Stand-in for the histogram dock until it is built: a dock with one line in its place.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>

#include "kit/HDRDockWidget.h"
#include "StandinContent.h"

class HDRHistogramDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRHistogramDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pHistogramDock"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        // The five switches and the picture label the main window reads.
        const QString names[5] = {tr("Luminanz"), tr("R"), tr("G"), tr("B"), tr("kumulativ")};
        for (int i = 0; i < 5; ++i)
        {
            m_pCheckBoxes[i] = new QCheckBox(names[i], m_pContentWidget);
            m_pCheckBoxes[i]->setChecked(i < 4);
            m_pContentLayout->addWidget(m_pCheckBoxes[i]);
        }
        m_pPictureLabel = new QLabel(m_pContentWidget);
        m_pPictureLabel->setFixedSize(200, 120);
        m_pContentLayout->addWidget(m_pPictureLabel);
    }

    // Shows the picture in the label; counts its calls until the dock is built.
    void SetPixmap(const QPixmap& pixmap)
    {
        m_Pixmap = pixmap;
        m_pPictureLabel->setPixmap(pixmap);
        ++m_iSetPixmapCalls;
    }
    QCheckBox* m_pCheckBoxes[5] = {};
    QLabel* m_pPictureLabel = nullptr;
    QPixmap m_Pixmap;
    int m_iSetPixmapCalls = 0;

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }

signals:
    void updateHistogram();
    void showHistogram();
    void closeClicked();
};
