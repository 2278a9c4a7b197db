// The factory add-on's effects in English and French: the post-processing dock built with the add-on
// switched on shows every effect name, parameter name, slider end, help text and caption worded in the
// language, none left in German and none missing from the catalogue, and every page's slider and picker
// captions fit their labels. A grab of one add-on page in each language is kept in the test's folder
// ("addon-effects-<locale>.png") to be looked at. In German, the effects of English source show the
// German catalogue's names and their captions fit.
// Also: the plural forms of the catalogues' counted texts.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "addon_host.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/HDRTonemappingListWidget.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
// German left on screen: a text with German letters, or the German source of a description text that
// the locale's catalogue words differently (a word both languages share, such as "Radius", is fine).
class CDescriptionGermanDetector
{
public:
    explicit CDescriptionGermanDetector(const QString& locale)
    {
        for (const SMessage& m : ReadTs(ShippedTs(locale)))
            if (m.context == QLatin1String("PPOperators.xml") && !m.translations.isEmpty() &&
                m.translations.first() != m.source)
                m_sources.insert(m.source.trimmed());
    }
    bool IsGerman(const QString& shown) const
    {
        static const QRegularExpression letters(QStringLiteral("[äöüÄÖÜß]"));
        const QString text = PlainText(shown).trimmed();
        return letters.match(text).hasMatch() || m_sources.contains(text);
    }
    int Sources() const { return static_cast<int>(m_sources.size()); }

private:
    QSet<QString> m_sources;
};

class AddonEffectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_host.InstallFactoryAddon(m_home));
    }
    void TearDown() override
    {
        m_dock.reset();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
    }

    void Build(const QString& locale)
    {
        m_translator = std::make_unique<CRecordingTranslator>();
        ASSERT_TRUE(m_translator->LoadCatalogue(locale)) << locale.toStdString();
        QCoreApplication::installTranslator(m_translator.get());
        ::testing::internal::CaptureStdout();
        m_dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Post-Processing"), &m_host);
        ::testing::internal::GetCapturedStdout();
    }

    // The captions of every parameter page, each page laid out as it would show, that do not fit
    // their labels.
    QStringList ClippedCaptions()
    {
        QStackedWidget* pages = m_dock->m_pParameterStackedWidget;
        m_host.resize(320, 900);
        m_dock->setGeometry(0, 0, 320, 900);
        m_host.show();
        m_dock->m_pExpertModeButton->click();
        pages->show();
        QStringList clipped;
        for (int i = 0; i < pages->count(); ++i)
        {
            // Shown (which polishes it) and laid out; painting it is not needed.
            pages->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QWidget* page = pages->widget(i);
            for (QLabel* label : page->findChildren<QLabel*>())
            {
                const QString text = label->text();
                if (text.trimmed().isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) ||
                    !label->isVisibleTo(page))
                    continue;
                const int needed = label->fontMetrics().horizontalAdvance(text);
                const int room = label->contentsRect().width();
                if (needed > room)
                    clipped << m_dock->m_vOperators[i].sName + QStringLiteral(": \"") + text +
                                   QStringLiteral("\" needs ") + QString::number(needed) + QStringLiteral(" px, has ") +
                                   QString::number(room);
            }
        }
        return clipped;
    }

    QTemporaryDir m_home;
    CAddonHost m_host;
    std::unique_ptr<CRecordingTranslator> m_translator;
    std::unique_ptr<HDRPostProcessingDockWidget> m_dock;
};

class AddonEffectTexts : public AddonEffectFixture, public ::testing::WithParamInterface<const char*>
{
};
class AddonEffectTextsGerman : public AddonEffectFixture
{
};
} // namespace

TEST_P(AddonEffectTexts, TheDockShowsTheFactoryEffectsInTheLanguage)
{
    const QString locale = QString::fromLatin1(GetParam());
    Build(locale);
    ASSERT_FALSE(HasFatalFailure());
    // The factory add-on was read: its effects follow the two built-in ones.
    QListWidget* list = m_dock->m_pPostProcessListWidget;
    ASSERT_GT(list->count(), 150);
    const CDescriptionGermanDetector detector(locale);
    ASSERT_GT(detector.Sources(), 700);

    // The effect list, and every parameter page whether or not it is the one on show.
    std::vector<SShownText> shown;
    for (int i = 0; i < list->count(); ++i)
        AddText(shown, QStringLiteral("effect list row %1").arg(i), list->item(i)->text());
    QStackedWidget* pages = m_dock->m_pParameterStackedWidget;
    m_dock->BuildAllParameterPages();
    for (int i = 0; i < pages->count(); ++i)
    {
        std::vector<SShownText> page;
        CollectTexts(pages->widget(i), page, true);
        for (SShownText& t : page)
            shown.push_back({QStringLiteral("page %1 ").arg(i) + t.where, t.text});
    }
    EXPECT_GT(shown.size(), 2000u);
    QStringList german;
    for (const SShownText& t : shown)
        if (detector.IsGerman(t.text))
            german << t.where + QStringLiteral(": ") + PlainText(t.text).simplified().left(100);
    german.removeDuplicates();
    EXPECT_TRUE(german.isEmpty()) << german.size() << " effect text(s) still German in " << locale.toStdString()
                                  << ":\n" << german.join(QLatin1Char('\n')).toStdString();
    QStringList missing;
    for (const QString& m : m_translator->Missing())
        if (m.startsWith(QLatin1String("PPOperators.xml: ")))
            missing << m;
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " effect text(s) not in the " << locale.toStdString()
                                   << " catalogue:\n" << missing.join(QLatin1Char('\n')).toStdString();

    // One add-on effect's page on screen, kept to be looked at ("Rahmen": sliders, their ends, a colour).
    int frame = -1;
    for (int i = 0; i < m_dock->m_vOperators.size(); ++i)
        if (m_dock->m_vOperators[i].sKernel == QLatin1String("MP_calcPixelBorder"))
            frame = i;
    ASSERT_GE(frame, 0);
    m_host.resize(320, 900);
    m_dock->setGeometry(0, 0, 320, 900);
    m_host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    m_dock->m_pExpertModeButton->click();
    pages->setCurrentIndex(frame);
    pages->show();
    QCoreApplication::processEvents();
    const QString grab = QDir::current().absoluteFilePath(QStringLiteral("addon-effects-") + locale +
                                                          QStringLiteral(".png"));
    EXPECT_TRUE(pages->currentWidget()->grab().save(grab)) << grab.toStdString();

    // Every page laid out as it would show: the captions of its sliders and pickers fit their labels.
    const QStringList clipped = ClippedCaptions();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped caption(s) in " << locale.toStdString() << ":\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

// In German the effects of English source carry the German catalogue's names ("Lokaler Kontrast",
// not "Local Contrast") in the effect list and on their pages, and the longer German captions fit.
TEST_F(AddonEffectTextsGerman, EffectsOfEnglishSourceShowTheirGermanNames)
{
    Build(QStringLiteral("de_DE"));
    ASSERT_FALSE(HasFatalFailure());
    QListWidget* list = m_dock->m_pPostProcessListWidget;
    ASSERT_GT(list->count(), 150);
    const struct
    {
        const char* kernel;
        const char* shown;
    } names[] = {{"MP_calcPixelLocalContrast", "Lokaler Kontrast"},
                 {"MP_calcPixelLocalContour", "Lokale Kontur"},
                 {"MP_calcPixelColorContrast", "Farbkontrast"},
                 {"MP_calcPixelWaveDistort", "Wellenverzerrung"}};
    for (const auto& n : names)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
        {
            const int idx = m_dock->FindOperatorListItemIdx(list->item(i)->data(Qt::UserRole).toUInt());
            if (idx >= 0 && m_dock->m_vOperators[idx].sKernel == QLatin1String(n.kernel))
                rows << list->item(i)->text();
        }
        EXPECT_EQ(rows, QStringList{QString::fromUtf8(n.shown)}) << n.kernel;
    }
    m_dock->BuildAllParameterPages();
    const QStringList clipped = ClippedCaptions();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped caption(s) in German:\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EnglishAndFrench, AddonEffectTexts, ::testing::Values("en_GB", "fr_FR"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param).substr(0, 2); });

// Counted texts read right in every language for one and for several.
TEST(CatalogueForms, TheTimelinesUndoCountIsAPlural)
{
    struct SCase
    {
        const char* locale;
        const char* one;
        const char* three;
    };
    const SCase cases[] = {{"de_DE", "1 Undo-Eintrag", "3 Undo-Einträge"},
                           {"en_GB", "1 undo entry", "3 undo entries"},
                           {"fr_FR", "1 entrée d'annulation", "3 entrées d'annulation"}};
    for (const SCase& c : cases)
    {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral("hdrhalvero_") + QLatin1String(c.locale), CompiledQmDir()));
        QCoreApplication::installTranslator(&catalogue);
        EXPECT_EQ(QCoreApplication::translate("HDRTimelineDockWidget", "%n Undo-Eintrag(e)", nullptr, 1),
                  QString::fromUtf8(c.one))
            << c.locale;
        EXPECT_EQ(QCoreApplication::translate("HDRTimelineDockWidget", "%n Undo-Eintrag(e)", nullptr, 3),
                  QString::fromUtf8(c.three))
            << c.locale;
        QCoreApplication::removeTranslator(&catalogue);
    }
}
