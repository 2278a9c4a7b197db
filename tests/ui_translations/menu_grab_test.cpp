// Every menu of the main window popped up in each shipped language and written to a PNG
// (ui_translations-grabs/menu_LOCALE_NAME.png): each entry shown has its text and its icon (the View
// menu's entries the same icons in every language), and the commands placed in the menus (projects,
// examples, undo points, the post-processing stage, the compare and information panels, the player,
// benchmark and statistics) read as the catalogue has them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "host/CAppPaths.h"
#include "host/COptions.h"
#include "services/CDialogAnswerer.h"
#include "mainwindow/HDRMainWindow.h"
#include "theme/HDRThemeChooser.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
class MenuGrabs : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = CAppPaths::HomeFolder();
        CAppPaths::SetHomeFolder(m_home.path());
        CAppPaths::SetInstallationFolder(QFileInfo(CompiledQmDir()).absolutePath());
        CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
        // Example projects where the window looks for them: their entries show.
        const QString examples = m_home.path() + QStringLiteral("/examples");
        QDir().mkpath(examples);
        for (int n = 1; n <= 3; ++n)
        {
            QFile file(examples + QStringLiteral("/%1.lumivexProject").arg(n));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        HDRMainWindow::SetExampleFolder(examples);
    }
    void TearDown() override
    {
        m_window.reset();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        COptions::destroy();
        HDRMainWindow::SetExampleFolder(QString());
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        CAppPaths::SetInstallationFolder(QString());
        CAppPaths::SetHomeFolder(m_previousHome);
    }

    // The catalogue's text for a German source of the main window (the source where German keeps it).
    QString Catalogue(const char* source) const
    {
        const QString text = m_translator->translate("HDRMainWindow", source, nullptr, -1);
        return text.isEmpty() ? QString::fromUtf8(source) : text;
    }

    QTemporaryDir m_home;
    QString m_previousHome;
    std::unique_ptr<CRecordingTranslator> m_translator;
    std::unique_ptr<HDRMainWindow> m_window;
};

int DistinctColours(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return colours.size();
}
} // namespace

TEST_P(MenuGrabs, EveryMenuShowsItsEntriesWithTextAndIcon)
{
    const QString locale = GetParam();
    m_translator = std::make_unique<CRecordingTranslator>();
    ASSERT_TRUE(m_translator->LoadCatalogue(locale)) << locale.toStdString();
    QCoreApplication::installTranslator(m_translator.get());
    COptions::getInstance()->m_sLocale = locale;
    ::testing::internal::CaptureStdout();
    m_window = std::make_unique<HDRMainWindow>(-1, QString(), QStringLiteral("Linux (x64 Client)"));
    ::testing::internal::GetCapturedStdout();
    HDRMainWindow* w = m_window.get();
    w->resize(900, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/ui_translations-grabs");
    QDir().mkpath(folder);
    const std::pair<QMenu*, const char*> menus[] = {
        {w->fileMenu, "file"},   {w->editMenu, "edit"},   {w->viewMenu, "view"},         {w->extrasMenu, "extras"},
        {w->infoMenu, "info"},   {w->ThemeChooser().StyleMenu(), "styles"}, {w->ThemeChooser().FontSizeMenu(), "fontsize"}};
    for (const auto& [menu, name] : menus)
    {
        SCOPED_TRACE(std::string(name) + " " + locale.toStdString());
        menu->popup(w->mapToGlobal(QPoint(10, 30)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        int entries = 0;
        for (QAction* action : menu->actions())
        {
            if (action->isSeparator() || !action->isVisible())
                continue;
            ++entries;
            EXPECT_FALSE(action->text().trimmed().isEmpty()) << action->objectName().toStdString();
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
        const QImage picture = menu->grab().toImage();
        ASSERT_TRUE(picture.save(folder + QStringLiteral("/menu_%1_%2.png").arg(locale, QLatin1String(name))));
        // One row of text and icon per entry, drawn: not a blank or a clipped popup.
        EXPECT_GE(picture.height(), entries * 16);
        EXPECT_GT(DistinctColours(picture), 40);
        menu->hide();
        QCoreApplication::processEvents();
    }

    // The View menu draws the same icon for each entry in every language: the icon each entry is made
    // with, whatever its text (the two submenus show the current style's and font size's icons).
    const std::pair<QAction*, const char*> viewIcons[] = {
        {w->showExifAct, "showExifInfo"},
        {w->showHistogramMenuAct, "histogramm"},
        {w->compareWindowAct, "CompareWindow"},
        {w->timelineAct, "Timeline"},
        {w->showInfoAct, "help"},
        {w->showFullscreenAct, "HideInterface"},
        {w->ThemeChooser().StyleMenu()->menuAction(), "StyleSheetFree"},
        {w->ThemeChooser().FontSizeMenu()->menuAction(), "FontSize2"},
        {w->frameColorAct, "FrameColor"},
        {w->restoreDefaultWindowStateAct, "ResetWindowPositions"},
    };
    int iconsInView = 0;
    for (QAction* action : w->viewMenu->actions())
        if (!action->isSeparator())
            ++iconsInView;
    EXPECT_EQ(iconsInView, static_cast<int>(std::size(viewIcons)));
    for (const auto& [action, icon] : viewIcons)
    {
        EXPECT_TRUE(w->viewMenu->actions().contains(action)) << icon;
        EXPECT_EQ(action->icon().name(), QLatin1String(icon)) << action->text().toStdString();
        const QImage drawn = action->icon().pixmap(16, 16).toImage();
        EXPECT_EQ(drawn, QIcon::fromTheme(QLatin1String(icon)).pixmap(16, 16).toImage()) << icon;
        EXPECT_GT(DistinctColours(drawn), 2) << icon;
    }

    // The commands placed in the menus, each with the catalogue's text.
    const std::pair<QAction*, const char*> placed[] = {
        {w->openProjectAct, "Projekt öffnen..."},
        {w->saveProjectAct, "Projekt speichern"},
        {w->saveProjectAsAct, "Projekt speichern unter..."},
        {w->setUndoAct, "Undopunkt setzen"},
        {w->getUndoAct, "Undopunkt holen"},
        {w->postProcessingAct, "Post-Processing"},
        {w->compareWindowAct, "Compare Window"},
        {w->showInfoAct, "Informationsfenster"},
        {w->sequencePlayerAct, "Bildsequenz Player"},
        {w->benchmarkAct, "Benchmark"},
        {w->statisticAct, "Statistik"},
    };
    for (const auto& [action, source] : placed)
    {
        EXPECT_EQ(action->text(), Catalogue(source)) << source;
        EXPECT_FALSE(action->associatedObjects().isEmpty()) << source << " is in a menu";
    }
    QAction* const examples[] = {w->example1Act, w->example2Act, w->example3Act};
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_TRUE(examples[n]->isVisible());
        EXPECT_EQ(examples[n]->text(), Catalogue("Beispiel laden") + QStringLiteral(" %1").arg(n + 1));
    }
    if (locale != QLatin1String("de_DE"))
    {
        EXPECT_NE(w->openProjectAct->text(), QStringLiteral("Projekt öffnen..."));
        EXPECT_NE(w->getUndoAct->text(), QStringLiteral("Undopunkt holen"));
    }
    EXPECT_EQ(w->postProcessingAct->text(),
              locale == QLatin1String("fr_FR") ? QStringLiteral("Post-traitement") : QStringLiteral("Post-Processing"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuGrabs, ::testing::ValuesIn(Locales()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });
