// Stand-in for the post-processing dock's HDR-algorithm area until that dock is built: the widgets the
// merge dock keeps in line with its own fusion mode and metric (two mode buttons, the scenario label
// and metric combo, the metric-browser button, which stays hidden).
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "kit/GUIBaseWidgets.h"

class HDRPostProcessingHDRArea;
// The one area; set by its constructor.
inline HDRPostProcessingHDRArea* g_pPostProcessingHDRArea = nullptr;

class HDRPostProcessingHDRArea : public QWidget
{
public:
    explicit HDRPostProcessingHDRArea(QWidget* parent) : QWidget(parent)
    {
        m_pHDRMode1Button = new QPushButton(this);
        m_pHDRMode1Button->setCheckable(true);
        m_pHDRMode2Button = new QPushButton(this);
        m_pHDRMode2Button->setCheckable(true);
        m_pHDRMode2Button->setChecked(true);
        m_pFusionMetricLabel =
            new QLabel(QCoreApplication::translate("HDRPostProcessingDockWidget", "Szenario"), this);
        m_pFusionMetricComboBox = new GUI::CComboBox(this);
        for (const char* text : {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: Tageslicht"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: Landschaft"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: blaue Stunde"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: Architektur"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: Innenraum"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: Nachtaufnahme"),
                                 QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Metrik: Innen & Außen")})
            m_pFusionMetricComboBox->addItem(
                QCoreApplication::translate("HDRPostProcessingDockWidget", text));
        // The dock's own reaction to a metric change, counted until the dock is built.
        connect(m_pFusionMetricComboBox, &QComboBox::currentIndexChanged, this,
                [this] { ++m_iMetricSlotCalls; });
        m_pMetricBrowserButton = new QPushButton(this);
        m_pMetricBrowserButton->hide();
        g_pPostProcessingHDRArea = this;
    }
    ~HDRPostProcessingHDRArea() override
    {
        if (g_pPostProcessingHDRArea == this)
            g_pPostProcessingHDRArea = nullptr;
    }

    QPushButton* m_pHDRMode1Button = nullptr;
    QPushButton* m_pHDRMode2Button = nullptr;
    QLabel* m_pFusionMetricLabel = nullptr;
    GUI::CComboBox* m_pFusionMetricComboBox = nullptr;
    QPushButton* m_pMetricBrowserButton = nullptr;
    int m_iMetricSlotCalls = 0;
};
