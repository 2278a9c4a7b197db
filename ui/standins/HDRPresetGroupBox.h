// Stand-in for a preset tile until the gallery is built: the picture label, the reset and save
// buttons and the applied flag the main window sets; the tile owns its preset.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CPostProcessing.h"

class HDRPresetGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit HDRPresetGroupBox(QWidget* parent) : QGroupBox(parent), m_pPostProcessing(new CPostProcessing())
    {
        auto* layout = new QVBoxLayout(this);
        m_pLabel = new QLabel(this);
        m_pLabel->setFixedSize(96, 64);
        m_pReloadButton = new QPushButton(this);
        m_pSaveButton = new QPushButton(this);
        m_pReloadButton->setEnabled(false);
        m_pSaveButton->setEnabled(false);
        layout->addWidget(m_pLabel);
        layout->addWidget(m_pReloadButton);
        layout->addWidget(m_pSaveButton);
    }
    ~HDRPresetGroupBox() override
    {
        delete m_pPostProcessing;
        m_pPostProcessing = nullptr;
    }

    // The picture of the shared preview result buffer: whatever preset rendered there last.
    void UpdateLabelPixmap() { SetLabelPixmap(QPixmap::fromImage(m_pPostProcessing->CreatePixmap(false, true))); }
    // The tile's picture as a render returned it.
    void SetLabelPixmap(const QPixmap& pixmap)
    {
        m_LabelPixmap = pixmap;
        m_pLabel->setPixmap(m_LabelPixmap);
        ++m_iUpdateLabelPixmapCalls;
    }

    QLabel* m_pLabel = nullptr;
    QPushButton* m_pReloadButton = nullptr;
    QPushButton* m_pSaveButton = nullptr;
    CPostProcessing* m_pPostProcessing = nullptr;
    bool m_bCalculated = false;
    QPixmap m_LabelPixmap;
    int m_iUpdateLabelPixmapCalls = 0;

signals:
    void labelClicked(HDRPresetGroupBox* pPresetGroupBox);
};
