// Stand-in for the benchmark window until it is built: an empty dialog in its place.
#pragma once

#include "kit/HDRInfoDialog.h"
#include "StandinContent.h"

class HDRBenchmarkWindow : public HDRInfoDialog
{
    Q_OBJECT
public:
    explicit HDRBenchmarkWindow(QWidget* parent) : HDRInfoDialog(parent)
    {
        Standin::RequireMainWindow();
        setObjectName(QStringLiteral("benchmark_window"));
        setWindowTitle(tr("Benchmark"));
        m_pMainLayout->addWidget(Standin::NotBuiltLabel(this));
    }
};
