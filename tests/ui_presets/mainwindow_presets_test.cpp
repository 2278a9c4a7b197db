// The gallery inside the main window: connected by name to its render slots, reset by a new project.
#include <QPixmap>

#include "../ui_mainwindow/mainwindow_support.h"
#include "CExposureSeries.h"
#include "CPostProcessing.h"
#include "docks/HDRPresetGroupBox.h"
#include "docks/HDRPresetsDockWidget.h"

namespace
{
QStringList g_warnings;

void RecordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}

class PresetsInMainWindow : public FreshHome
{
};

TEST_F(PresetsInMainWindow, NewProjectReloadsEveryPresetAndBlanksThePictures)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordWarning);
    HDRMainWindow* w = Build();
    qInstallMessageHandler(previous);
    for (const QString& warning : g_warnings)
        EXPECT_FALSE(warning.contains(QLatin1String("connect"))) << warning.toStdString();
    HDRPresetsDockWidget* dock = w->m_pPresetsDockWidget;
    ASSERT_TRUE(dock);
    EXPECT_EQ(g_pHDRPresetsDockWidget, dock);
    EXPECT_EQ(dock->m_pHost, static_cast<IPresetsDockHost*>(w));
    ASSERT_FALSE(dock->m_vPresetGroupBoxes.isEmpty());
    HDRPresetGroupBox* tile = dock->m_vPresetGroupBoxes.first();
    const QString name = tile->m_pPostProcessing->m_sDisplayName;
    tile->m_pPostProcessing->m_sDisplayName = QStringLiteral("edited");
    tile->SetReloadButtonEnabledState(true);
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    tile->SetLabelPixmap(picture);
    dock->m_PreviewTimer.start(20);

    w->m_pExposureSeries = new CExposureSeries();
    ASSERT_TRUE(w->newProject());
    EXPECT_EQ(tile->m_pPostProcessing->m_sDisplayName, name);
    EXPECT_FALSE(tile->m_pReloadButton->isEnabled());
    EXPECT_TRUE(tile->m_LabelPixmap.isNull());
    EXPECT_FALSE(dock->m_PreviewTimer.isActive());
}
} // namespace
