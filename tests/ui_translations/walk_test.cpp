// The windows as a user meets them in each shipped language: the main window with its menus and docks,
// and every tool window it holds, shown at their default sizes and walked widget by widget.
// English: no text left German, and no text the windows ask for missing from the catalogue.
// German: no text that reads as a translation key. All three: every button's text fits its button.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/HDRMainWindow.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
class LanguageWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        // The build's translations folder lies in the installation folder beside bin/.
        CAppPaths::SetInstallationFolder(QFileInfo(CompiledQmDir()).absolutePath());
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    }
    void TearDown() override
    {
        m_window.reset();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        COptions::destroy();
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetInstallationFolder(QString());
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    // Builds and shows the main window with the catalogue of the locale installed.
    HDRMainWindow* Show(const QString& locale)
    {
        m_translator = std::make_unique<CRecordingTranslator>();
        EXPECT_TRUE(m_translator->LoadCatalogue(locale)) << locale.toStdString();
        QCoreApplication::installTranslator(m_translator.get());
        COptions::getInstance()->m_sLocale = locale;
        ::testing::internal::CaptureStdout();
        // The start message opens the bracket: its rows, weight maps and merge controls show.
        const QStringList bracket = SmallBracket();
        const QString last = QFileInfo(bracket.last()).fileName();
        m_window = std::make_unique<HDRMainWindow>(-1, bracket.join(QChar(0)), QStringLiteral("Linux (x64 Client)"));
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        EXPECT_TRUE(QTest::qWaitFor(
            [this, last]
            {
                std::vector<SShownText> shown;
                CollectTexts(m_window.get(), shown);
                for (const SShownText& t : shown)
                    if (t.text.contains(last))
                        return true;
                return false;
            },
            60000))
            << "the bracket's rows did not show";
        ::testing::internal::GetCapturedStdout();
        return m_window.get();
    }

    // The tool windows the main window holds (dialogs and other top-level children).
    QList<QWidget*> ToolWindows() const
    {
        QList<QWidget*> windows;
        for (QWidget* w : m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isWindow() && !qobject_cast<QMenu*>(w) && !qobject_cast<QDockWidget*>(w))
                windows << w;
        return windows;
    }

    // Calls `visit` for the main window, then for each tool window while it is shown.
    template <typename Visit> void EveryWindow(Visit visit)
    {
        visit(static_cast<QWidget*>(m_window.get()));
        for (QWidget* tool : ToolWindows())
        {
            tool->show();
            QCoreApplication::processEvents();
            visit(tool);
            tool->hide();
        }
    }

    QTemporaryDir m_home;
    QString m_previousHome;
    std::unique_ptr<CRecordingTranslator> m_translator;
    std::unique_ptr<HDRMainWindow> m_window;
};

QString Line(const SShownText& t)
{
    return t.where + QStringLiteral(": ") + PlainText(t.text).left(120);
}

// Buttons whose text is wider than the room the button gives it.
QStringList ClippedButtons(QWidget* window)
{
    QStringList clipped;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    {
        const QString text = QString(b->text()).remove(QLatin1Char('&'));
        if (text.trimmed().isEmpty() || !b->isVisibleTo(window) || b->width() <= 0)
            continue;
        if (auto* tool = qobject_cast<QToolButton*>(b))
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
        const QFontMetrics metrics(b->font());
        int needed = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            needed = qMax(needed, metrics.horizontalAdvance(line));
        if (!b->icon().isNull())
            needed += b->iconSize().width() + 4;
        // The label may reach into the frame; beyond the button it is cut.
        int room = b->width() - 2;
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            room = b->width() - b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) -
                   b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        if (needed > room)
            clipped << Describe(b) + QStringLiteral(" \"") + text + QStringLiteral("\" needs ") +
                           QString::number(needed) + QStringLiteral(" px, has ") + QString::number(room);
    }
    return clipped;
}
} // namespace

// English: every shown text is English, the windows asked the catalogue for nothing it lacks, and
// every button's text fits its button.
TEST_F(LanguageWalk, EnglishWindowsShowNoGermanTextAndTheirButtonTextsFit)
{
    Show(QStringLiteral("en_GB"));
    const CGermanDetector detector;
    QStringList german;
    QStringList clipped;
    int texts = 0;
    EveryWindow(
        [&](QWidget* window)
        {
            std::vector<SShownText> shown;
            CollectTexts(window, shown);
            texts += static_cast<int>(shown.size());
            for (const SShownText& t : shown)
                if (detector.IsGerman(t.text))
                    german << Line(t);
            for (const QString& c : ClippedButtons(window))
                clipped << window->windowTitle() + QStringLiteral(": ") + c;
        });
    EXPECT_GT(texts, 200);
    german.removeDuplicates();
    EXPECT_TRUE(german.isEmpty()) << german.size() << " text(s) still German:\n"
                                  << german.join(QLatin1Char('\n')).toStdString();
    const QStringList missing = m_translator->Missing();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " text(s) asked for but not in the English catalogue:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped button(s):\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

// German: no shown text, tool tip or title reads as a translation key, and every button's text fits.
TEST_F(LanguageWalk, GermanWindowsShowNoKeysAndTheirButtonTextsFit)
{
    Show(QStringLiteral("de_DE"));
    const CGermanDetector detector;
    QStringList keys;
    QStringList clipped;
    int german = 0;
    EveryWindow(
        [&](QWidget* window)
        {
            std::vector<SShownText> shown;
            CollectTexts(window, shown);
            for (const SShownText& t : shown)
            {
                // The main window's title names the open bracket by its path, whose folder names (a
                // temporary folder) are not the program's texts.
                QString text = t.text;
                text.remove(QFileInfo(SmallBracket().first()).absolutePath());
                if (ReadsAsKey(text))
                    keys << Line(t);
                german += detector.IsGerman(t.text) ? 1 : 0;
            }
            for (const QString& c : ClippedButtons(window))
                clipped << window->windowTitle() + QStringLiteral(": ") + c;
        });
    // The walk and the detector of the English test see the German windows as German.
    EXPECT_GT(german, 100);
    keys.removeDuplicates();
    EXPECT_TRUE(keys.isEmpty()) << keys.size() << " text(s) read as keys:\n"
                                << keys.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped button(s):\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
}

// French: every button's text fits (French runs longest), and nothing is missing from the catalogue.
TEST_F(LanguageWalk, FrenchButtonTextsFit)
{
    Show(QStringLiteral("fr_FR"));
    QStringList clipped;
    EveryWindow(
        [&](QWidget* window)
        {
            for (const QString& c : ClippedButtons(window))
                clipped << window->windowTitle() + QStringLiteral(": ") + c;
        });
    EXPECT_TRUE(clipped.isEmpty()) << clipped.size() << " clipped button(s):\n"
                                   << clipped.join(QLatin1Char('\n')).toStdString();
    const QStringList missing = m_translator->Missing();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " text(s) asked for but not in the French catalogue:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}
