// The page of one operator in the expert dock, as a user reaches it (expert mode, a click on the operator
// in the list of the look) in each language and under the program's theme: its heading stands above its
// first slider row and shows whole at the dock's default width, and each row's name keeps clear of the
// caption before it. The page is grabbed in each language
// ("ui_postprocessing-grabs/operator_page_<locale>.png").
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextStream>

#include "catalogue_support.h"
#include "dock_fixture.h"
#include "kit/GUISpinBox.h"
#include "kit/HDRSlider.h"
#include "theme/HDRTheme.h"
#include "window_grab_support.h"

namespace operator_page_test
{
using namespace dock_fixture;

constexpr const char* kKernel = "MP_calcPixelTMmeanlog";
constexpr const char* kVignette = "MP_calcPixelVignette";

class OperatorPage : public DockTest
{
protected:
    void SetUp() override
    {
        DockTest::SetUp();
        // An add-on of one of the factory add-on's tone mappings and its vignetting, as they are described there (the whole
        // add-on costs seconds a dock under the sanitizers).
        QFile effects(QStringLiteral(HALVERO_EFFECTS_XML));
        ASSERT_TRUE(effects.open(QIODevice::ReadOnly));
        QDomDocument factory;
        ASSERT_TRUE(factory.setContent(&effects));
        const QDomNodeList operators = factory.elementsByTagName(QStringLiteral("operator"));
        QString kept;
        QTextStream out(&kept);
        for (int i = 0; i < operators.size(); ++i)
        {
            const QDomElement op = operators.at(i).toElement();
            if (op.attribute(QStringLiteral("kernel")) == QLatin1String(kKernel) ||
                op.attribute(QStringLiteral("kernel")) == QLatin1String(kVignette))
                out << op;
        }
        out.flush();
        ASSERT_FALSE(kept.isEmpty());
        AddAddon(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n") + kept +
                        QStringLiteral("</operators>\n"));
        // The theme's sheet as the main window wears it.
        QFile sheet(QStringLiteral(":/styles/style_flat.css"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        m_host.setStyleSheet(
            Theme::ReplaceStyleSheetCodes(Theme::SThemeState(), QString::fromLatin1(sheet.readAll())));
    }
    void TearDown() override
    {
        if (m_dock)
            m_dock->m_pCurrentPostProcessing = nullptr;
        DockTest::TearDown();
    }

    int CatalogueIndex(const char* kernel) const
    {
        for (int i = 0; i < m_dock->m_vOperators.size(); ++i)
            if (m_dock->m_vOperators[i].sKernel == QLatin1String(kernel))
                return i;
        return -1;
    }

    // A fresh dock with a look of the kernel alone, its page opened as a user opens it (expert mode, a
    // click on the operator in the look's list); null when the page did not open. *index: the
    // operator's place in the catalogue.
    QGroupBox* OpenPage(const char* kernel, CPostProcessing& stack, int* index)
    {
        m_dock.reset();
        Build();
        *index = CatalogueIndex(kernel);
        if (*index < 0)
            return nullptr;
        MakeStack(stack, {{*index, true}});
        m_dock->SetCurrentPostProcessing(&stack);
        Show();
        QTest::mouseClick(m_dock->m_pExpertModeButton, Qt::LeftButton);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          List()->visualItemRect(Row(0)).center());
        if (m_dock->m_pParameterStackedWidget->currentIndex() != *index)
            return nullptr;
        return qobject_cast<QGroupBox*>(m_dock->m_pParameterStackedWidget->currentWidget());
    }
};

TEST_F(OperatorPage, TheHeadingStandsWholeAboveTheFirstSliderRowInEveryLanguage)
{
    const struct
    {
        const char* locale;
        const char* heading;
    } languages[] = {{"de_DE", "Tonemapping Mittelwert"},
                     {"en_GB", "Tone mapping mean"},
                     {"fr_FR", "Mappage des tons moyenne"}};
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.locale);
        CInstalledCatalogue catalogue(language.locale);
        ASSERT_TRUE(catalogue.IsLoaded());
        CPostProcessing stack;
        int index = -1;
        QGroupBox* page = OpenPage(kKernel, stack, &index);
        catalogue.Remove();
        ASSERT_TRUE(page && page->isVisible());
        EXPECT_EQ(page->title(), QString::fromUtf8(language.heading));

        // Where the theme's style draws the heading, and how wide it has to be to show whole.
        QStyleOptionGroupBox option;
        option.initFrom(page);
        option.text = page->title();
        option.textAlignment = page->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect heading =
            page->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, page);
        EXPECT_LE(page->fontMetrics().horizontalAdvance(page->title()), heading.width());
        EXPECT_LE(heading.right(), page->contentsRect().right());

        // The first slider row (its captions above the bar) begins below the heading.
        const HDRPostProcessingDockWidget::SParameterSet& set = m_dock->m_aParameterSets[index];
        ASSERT_FALSE(set.m_aSliders.isEmpty());
        HDRSlider* first = set.m_aSliders[0];
        ASSERT_TRUE(first->isVisible());
        const QRect row(first->mapTo(page, QPoint(0, 0)), first->size());
        EXPECT_GT(row.top(), heading.bottom()) << "heading " << heading.bottom() << ", row " << row.top();

        // Every row's name stands clear of the caption before it, as drawn (the name is set to the right
        // of its label), so that the two do not read as one phrase: at the dock's width and in every
        // narrower room that still holds the row's texts, its value box and a little more than that gap
        // (the room a wider font would leave).
        for (HDRSlider* slider : set.m_aSliders)
        {
            QList<QLabel*> labels;
            int texts = slider->ValueBox()->isVisible() ? slider->ValueBox()->width() + 4 : 0;
            for (QLabel* label : slider->findChildren<QLabel*>())
                if (!label->text().isEmpty() && label->isVisible())
                {
                    labels << label;
                    texts += label->fontMetrics().horizontalAdvance(label->text());
                }
            const auto drawn = [&labels, slider](Qt::Alignment alignment) -> QRect
            {
                for (QLabel* label : labels)
                    if (label->alignment() == alignment)
                    {
                        const int width = label->fontMetrics().horizontalAdvance(label->text());
                        const QRect at(label->mapTo(slider, QPoint(0, 0)), label->size());
                        return (alignment & Qt::AlignRight) ? QRect(at.right() + 1 - width, at.top(), width, 1)
                                                            : QRect(at.left(), at.top(), width, 1);
                    }
                return QRect();
            };
            const int width = slider->width();
            for (int room = width; room >= texts + 12; --room)
            {
                slider->setFixedWidth(room);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                const QRect low = drawn(Qt::AlignLeft | Qt::AlignBottom);
                const QRect name = drawn(Qt::AlignRight | Qt::AlignVCenter);
                if (low.isNull() || name.isNull())
                    break;
                if (name.left() - low.right() - 1 < 8)
                {
                    ADD_FAILURE() << "the row " << room << " px wide (its texts " << texts << " px) leaves "
                                  << name.left() - low.right() - 1 << " px between its caption and its name";
                    break;
                }
            }
            slider->setFixedWidth(width);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        window_grab_support::GrabInto(QStringLiteral("ui_postprocessing-grabs"), page,
                                      QStringLiteral("operator_page_") + QLatin1String(language.locale));
        m_dock->m_pCurrentPostProcessing = nullptr;
    }
}
// The vignetting's strength darkens the borders at its low end and lightens them at its high end: its
// captions say so in every language, as the page shows them ("operator_page_vignette_<locale>.png").
TEST_F(OperatorPage, TheVignettingStrengthReadsDarkToLightInEveryLanguage)
{
    const struct
    {
        const char* locale;
        const char* low;
        const char* high;
    } languages[] = {{"de_DE", "dunkel", "hell"}, {"en_GB", "dark", "light"}, {"fr_FR", "sombre", "clair"}};
    for (const auto& language : languages)
    {
        SCOPED_TRACE(language.locale);
        CInstalledCatalogue catalogue(language.locale);
        ASSERT_TRUE(catalogue.IsLoaded());
        CPostProcessing stack;
        int index = -1;
        QGroupBox* page = OpenPage(kVignette, stack, &index);
        catalogue.Remove();
        ASSERT_TRUE(page && page->isVisible());
        const HDRPostProcessingDockWidget::SParameterSet& set = m_dock->m_aParameterSets[index];
        ASSERT_FALSE(set.m_aSliders.isEmpty());
        // The captions under the bar's ends: the low one left, the high one right.
        QString low, high;
        for (QLabel* label : set.m_aSliders[0]->findChildren<QLabel*>())
        {
            if (!label->isVisible())
                continue;
            if (label->alignment() == (Qt::AlignLeft | Qt::AlignBottom))
                low = label->text();
            else if (label->alignment() == (Qt::AlignRight | Qt::AlignBottom))
                high = label->text();
        }
        EXPECT_EQ(low, QString::fromUtf8(language.low));
        EXPECT_EQ(high, QString::fromUtf8(language.high));
        window_grab_support::GrabInto(QStringLiteral("ui_postprocessing-grabs"), page,
                                      QStringLiteral("operator_page_vignette_") + QLatin1String(language.locale));
        m_dock->m_pCurrentPostProcessing = nullptr;
    }
}
} // namespace operator_page_test
