// Stand-in for the hdr merge dock until it is built: a dock with one line in its place.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "GUIBaseWidgets.h"
#include "HDRDockWidget.h"
#include "HDRRAWDevelopmentWindow.h"
#include "HDRSlider.h"
#include "StandinContent.h"

class HDROperatorDockWidget;
inline HDROperatorDockWidget* g_pHDROperatorDockWidget = nullptr;

class HDROperatorDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDROperatorDockWidget(const QString& title, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pHDROperatorDock"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        BuildDeGhostControls();
        g_pHDROperatorDockWidget = this;
    }

    ~HDROperatorDockWidget() override
    {
        if (g_pHDROperatorDockWidget == this)
            g_pHDROperatorDockWidget = nullptr;
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }
    // Empty until the dock is built; they count their calls.
    void UpdateHDRContrastLabel() { ++m_iUpdateHDRContrastLabelCalls; }
    void ResetAllValues() { ++m_iResetAllValuesCalls; }
    // The merge method until the dock is built: its start method with zeroed sliders.
    QString GetKernelName() const { return m_sKernelName; }
    void GetParameterValues(float* values) const
    {
        for (int i = 0; i < 10 * 256; ++i)
            values[i] = m_afParameters[i];
    }
    // Copies the RAW development window's de-ghosting values into the dock, its signals blocked.
    void SetDeGhostValuesFromRAWDevelopment()
    {
        ++m_iDeGhostValuesCalls;
        HDRRAWDevelopmentWindow* w = g_pRAWDevelopment;
        if (!w)
            return;
        const QSignalBlocker b0(m_pDeGhostLocalCheckBox), b1(m_pDeGhostLocalComboBox),
            b2(m_pDeGhostBlendSlider), b3(m_pDeGhostSlider), b4(m_pDeGhostPanoramaCheckBox);
        m_pDeGhostGroupBox->setChecked(w->m_pDeGhostGroupBox->isChecked());
        m_pDeGhostLocalCheckBox->setChecked(w->m_pDeGhostLocalCheckBox->isChecked());
        m_pDeGhostLocalComboBox->setCurrentIndex(w->m_pDeGhostLocalComboBox->currentIndex());
        m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() &&
                                            m_pDeGhostGroupBox->isChecked());
        m_pDeGhostBlendSlider->SetValueF(w->m_pDeGhostBlendSlider->GetValueF());
        m_pDeGhostSlider->SetValueF(w->m_pDeGhostSlider->GetValueF());
        m_pDeGhostPanoramaCheckBox->setChecked(w->m_pDeGhostPanoramaCheckBox->isChecked());
    }

    // The de-ghosting twins of the RAW development window's controls; each change is copied there.
    QGroupBox* m_pDeGhostGroupBox = nullptr;
    QCheckBox* m_pDeGhostLocalCheckBox = nullptr;
    GUI::CComboBox* m_pDeGhostLocalComboBox = nullptr;
    HDRSlider* m_pDeGhostBlendSlider = nullptr;
    HDRSlider* m_pDeGhostSlider = nullptr;
    QCheckBox* m_pDeGhostPanoramaCheckBox = nullptr;
    QString m_sKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    float m_afParameters[10 * 256] = {};
    int m_iDeGhostValuesCalls = 0;
    int m_iUpdateHDRContrastLabelCalls = 0;
    int m_iResetAllValuesCalls = 0;

private:
    void BuildDeGhostControls()
    {
        m_pDeGhostGroupBox = new QGroupBox(tr("Geisterbildkorrektur"), m_pContentWidget);
        m_pDeGhostGroupBox->setCheckable(true);
        m_pDeGhostGroupBox->setChecked(false);
        QVBoxLayout* layout = new QVBoxLayout(m_pDeGhostGroupBox);
        m_pDeGhostLocalCheckBox = new QCheckBox(tr("use local MTB"), m_pDeGhostGroupBox);
        m_pDeGhostLocalCheckBox->setChecked(true);
        layout->addWidget(m_pDeGhostLocalCheckBox);
        m_pDeGhostLocalComboBox = new GUI::CComboBox(m_pDeGhostGroupBox);
        for (const char* k : {"Landschaft/Himmel", "Straßen/Gebäude", "Menschen/Tiere", "Sportwagen/Feuer"})
            m_pDeGhostLocalComboBox->addItem(QIcon(), tr(k));
        m_pDeGhostLocalComboBox->setCurrentIndex(2);
        m_pDeGhostLocalComboBox->setEnabled(false);
        layout->addWidget(m_pDeGhostLocalComboBox);
        m_pDeGhostBlendSlider =
            new HDRSlider(m_pDeGhostGroupBox, tr("Intensität"), tr("schwach"), tr("stark"),
                          QStringLiteral("%"), 0, 200, 5, 1, false, QString(), false);
        m_pDeGhostBlendSlider->SetCenterValueF(0.5f);
        m_pDeGhostBlendSlider->SetToCenterValue();
        layout->addWidget(m_pDeGhostBlendSlider);
        m_pDeGhostSlider = new HDRSlider(m_pDeGhostGroupBox, tr("Schärfe"), tr("weich"), tr("scharf"),
                                         QStringLiteral("%"), 1, 100, 5, 1, false, QString(), false);
        m_pDeGhostSlider->SetCenterValueF(0.5f);
        m_pDeGhostSlider->SetToCenterValue();
        layout->addWidget(m_pDeGhostSlider);
        m_pDeGhostPanoramaCheckBox = new QCheckBox(tr("panorama checkbox"), m_pDeGhostGroupBox);
        m_pDeGhostPanoramaCheckBox->hide();
        layout->addWidget(m_pDeGhostPanoramaCheckBox);
        m_pContentLayout->addWidget(m_pDeGhostGroupBox);

        const auto copy = [this] { CopyToRAWDevelopment(); };
        connect(m_pDeGhostGroupBox, &QGroupBox::clicked, this, copy);
        connect(m_pDeGhostLocalCheckBox, &QCheckBox::clicked, this, copy);
        connect(m_pDeGhostLocalComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, copy);
        connect(m_pDeGhostBlendSlider, &HDRSlider::valueUpdated, this, copy);
        connect(m_pDeGhostSlider, &HDRSlider::valueUpdated, this, copy);
        connect(m_pDeGhostPanoramaCheckBox, &QCheckBox::clicked, this, copy);
    }

    void CopyToRAWDevelopment()
    {
        m_pDeGhostLocalComboBox->setEnabled(m_pDeGhostLocalCheckBox->isChecked() &&
                                            m_pDeGhostGroupBox->isChecked());
        if (g_pRAWDevelopment)
            g_pRAWDevelopment->SetDeGhostValuesFromHDROperator();
    }
};
