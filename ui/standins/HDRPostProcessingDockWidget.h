// Stand-in for the post-processing dock until it is built: a dock with one line in its place.
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include "kit/HDRDockWidget.h"
#include "HDRPostProcessingHDRArea.h"
#include "IHostServices.h"
#include "settings/CDocumentSettings.h"
#include "StandinContent.h"
#include "kernels/MP_registry.h"

class CPostProcessing;
class HDRPostProcessingDockWidget;
inline HDRPostProcessingDockWidget* g_pHDRPostProcessingDockWidget = nullptr;

class HDRPostProcessingDockWidget : public HDRDockWidget
{
    Q_OBJECT
public:
    HDRPostProcessingDockWidget(const QString& title, QWidget* parent,
                                Qt::WindowFlags flags = Qt::WindowFlags())
        : HDRDockWidget(title, parent, flags)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("m_pPostProcessingDockWidget"));
        m_pContentLayout->addWidget(Standin::NotBuiltLabel(m_pContentWidget));
        // Its HDR-algorithm area, which the merge dock keeps in step; not shown until the dock is built.
        m_pHDRArea = new HDRPostProcessingHDRArea(m_pContentWidget);
        m_pHDRArea->hide();
        g_pHDRPostProcessingDockWidget = this;
    }

    ~HDRPostProcessingDockWidget() override
    {
        if (g_pHDRPostProcessingDockWidget == this)
            g_pHDRPostProcessingDockWidget = nullptr;
    }

    void GetInfoText(QString& text) override { text = Standin::NotBuiltText(); }

    // Empty until the dock is built; counts its calls.
    void SetInitialUserPath(const QString& path)
    {
        m_sInitialUserPath = path;
        ++m_iSetInitialUserPathCalls;
    }

    // Empty until the dock is built; counts its calls.
    void CollapsiblesFromSettings() { ++m_iCollapsiblesFromSettingsCalls; }
    void CollapsiblesToSettings() { ++m_iCollapsiblesToSettingsCalls; }
    int m_iCollapsiblesToSettingsCalls = 0;

    // The preset the dock edits; kept and counted until the dock is built.
    void SetCurrentPostProcessing(CPostProcessing* preset)
    {
        m_pEditedPostProcessing = preset;
        ++m_iSetCurrentPostProcessingCalls;
    }
    void UpdateRadarLabel(float, float) {}
    CPostProcessing* m_pEditedPostProcessing = nullptr;
    HDRPostProcessingHDRArea* m_pHDRArea = nullptr;
    int m_iSetCurrentPostProcessingCalls = 0;

    // The operator catalogue: until the dock reads its operator descriptions, every kernel the
    // engine's kernel table names for running. Any thread (preset files are read by the batch too).
    bool IsKernelInWidgetList(const QString& kernel) const
    {
        const QByteArray name = kernel.toLatin1();
        const MP::KernelRow* row = MP::FindKernelRow(name.constData());
        return row && row->subsystem != 0;
    }

    // The film type of the selector, its two sliders and its record, written into the document
    // settings, which a run reads from any thread.
    SFilmTypeSettings FilmTypeSettings() const { return DocumentSettings()->FilmType(); }
    void PublishFilmTypeSettings(const SFilmTypeSettings& film) { DocumentSettings()->SetFilmType(film); }

    QString m_sInitialUserPath;
    int m_iSetInitialUserPathCalls = 0;
    int m_iCollapsiblesFromSettingsCalls = 0;

signals:
    void updateCurrentPostProcessing();

};
