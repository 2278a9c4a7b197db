// The zoom bar above the preview in a main window of 1600 x 1000, in each language: the captions at
// the zoom slider's ends stand whole inside the slider, a clear gap from the fit button beside it (and
// from the 1:1 button on the other side). The tool bar is grabbed in each language
// ("ui_mainwindow-grabs/zoom_bar_<locale>.png").
#include <QLabel>
#include <QToolBar>

#include "catalogue_support.h"
#include "kit/HDRSlider.h"
#include "mainwindow_support.h"
#include "preview/HDRImagePreview.h"
#include "window_grab_support.h"

namespace zoom_bar_test
{
using ZoomBar = FreshHome;

TEST_F(ZoomBar, CaptionsStayClearOfTheFitButtonAt1600By1000InEveryLanguage)
{
    const struct
    {
        const char* locale;
        const char* larger;
    } languages[] = {{"de_DE", "größer"}, {"en_GB", "larger"}, {"fr_FR", "grand"}};
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.locale);
        CInstalledCatalogue catalogue(language.locale);
        ASSERT_TRUE(catalogue.IsLoaded());
        m_window.reset();
        HDRMainWindow* w = Build();
        catalogue.Remove();
        w->resize(1600, 1000);
        w->show();
        // The tool bars as a loaded bracket sets them (a load costs seconds under the sanitizers).
        w->setupToolBar(true);
        w->toolBarImage->show();
        QCoreApplication::processEvents();

        HDRImagePreview* preview = w->m_pImagePreview;
        QToolBar* bar = w->toolBarImage;
        ASSERT_TRUE(bar->isVisible());
        HDRSlider* zoom = preview->m_pZoomSlider;
        ASSERT_TRUE(zoom->isVisible());
        ASSERT_TRUE(preview->m_pFitButton->isVisible());
        const auto inBar = [bar](const QWidget* widget)
        { return QRect(widget->mapTo(bar, QPoint(0, 0)), widget->size()); };
        const QRect slider = inBar(zoom);
        const QRect fit = inBar(preview->m_pFitButton);
        const QRect actualSize = inBar(preview->m_pActualSizeButton);
        QStringList captions;
        for (QLabel* label : zoom->findChildren<QLabel*>())
        {
            if (!label->isVisible() || label->text().trimmed().isEmpty())
                continue;
            captions << label->text();
            const QRect at = inBar(label);
            const std::string text = label->text().toStdString();
            EXPECT_TRUE(slider.contains(at)) << text;
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                << text;
            // A clear gap to the buttons either side, not a shared edge.
            EXPECT_GE(fit.left() - at.right() - 1, 3) << text;
            EXPECT_GE(at.left() - actualSize.right() - 1, 3) << text;
        }
        EXPECT_TRUE(captions.contains(QString::fromUtf8(language.larger)))
            << captions.join(QLatin1Char(',')).toStdString();
        window_grab_support::GrabInto(QStringLiteral("ui_mainwindow-grabs"), bar,
                                      QStringLiteral("zoom_bar_") + QLatin1String(language.locale));
    }
}
} // namespace zoom_bar_test
