// The shipped sheet: every code resolves, every selector of the theme table and every picture it
// names exists, it is plain ASCII, and the main window wears it.
#include <QFile>
#include <QIcon>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "mainwindow/HDRMainWindow.h"
#include "theme/HDRTheme.h"
#include "theme/HDRThemeChooser.h"

namespace
{
// Checks the compiled-in style sheet first as raw text and then as worn by a real main window. The
// raw sheet is run through the theme resolver and searched for selectors and picture paths. The
// window tests compare the window's sheet with the same text resolved for the window's own theme,
// and then take the resource away to see that a failed load changes nothing. The sheet's resource
// is shared by the whole process, so the test that unregisters it has to register it again.
QString ReadSheet()
{
    QFile file(QStringLiteral(":/styles/style_flat.css"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}
} // namespace

TEST(StyleSheet, ResolvesCompletelyAndNamesOnlyExistingPictures)
{
    QFile file(QStringLiteral(":/styles/style_flat.css"));
    // An ASSERT, since each later check would be pointless on an empty sheet.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const char c : bytes)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 128) << "non-ASCII byte";

    // A code the resolver does not know stays in the text, so a misspelled one shows up as a
    // leftover STYLE_. Code 99 takes its colour from the state, the others from their number.
    for (int code : {0, 3, 99})
    {
        Theme::SThemeState state;
        state.iStyleCode = code;
        const QString resolved = Theme::ReplaceStyleSheetCodes(state, QString::fromLatin1(bytes));
        EXPECT_FALSE(resolved.contains(QLatin1String("STYLE_"))) << code;
    }

    const QString sheet = QString::fromLatin1(bytes);
    // Matched as plain substrings, so spacing counts. The opening brace tells a widget's own rule
    // from its variants: "QSlider {" is not satisfied by "QSlider::groove:horizontal".
    const char* selectors[] = {
        "QWidget {", "QScrollArea {", "QLabel {", "QMainWindow {", "QGroupBox {", "QGroupBox::title {",
        "QGroupBox::unchecked {", "QGroupBox::indicator {", "QCheckBox::indicator {", "QListView::indicator {",
        "QProgressBar {", "QProgressBar::chunk {", "QCheckBox {", "QListView {", "QListView::item:alternate",
        "QListView::item:selected {", "QListView::item:hover", "QToolTip {", "QDockWidget {", "QDockWidget::title {",
        "QDockWidget .QWidget", "QDockWidget QScrollArea", "QToolBar {", "QToolBar::separator {", "QToolButton:hover",
        "QToolButton:pressed", "QToolButton:checked", "QToolBar QPushButton:pressed", "QToolBar QPushButton:checked",
        "QPushButton {", "QPushButton:disabled", "QPushButton:hover {", "QPushButton:hover:checked",
        "QPushButton:checked", "QPushButton:pressed", "QMenu {", "QMenu::item {", "QMenu::item:selected",
        "QMenuBar {", "QMenuBar::item {", "QMenuBar::item:selected", "QMenuBar::item:pressed", "QSlider {",
        "QSlider::groove:horizontal", "QSlider::handle:horizontal {", "QSlider::handle:horizontal:hover",
        "QSlider::sub-page:horizontal:disabled", "QSlider::add-page:horizontal:disabled",
        "QSlider::handle:horizontal:disabled", "QTabBar::tab {", "QTabBar::tab:selected", "QTabBar::tab:hover",
        "QSpinBox {", "QDoubleSpinBox {", "QDoubleSpinBox:disabled", "QSpinBox::up-button", "QSpinBox::down-button",
        "QComboBox {", "QComboBox QListView", "QComboBox:editable {", "QComboBox:!editable", "QComboBox::drop-down {",
        "QComboBox::down-arrow {", "QComboBox::down-arrow:on", "QScrollBar:vertical", "QScrollBar:horizontal",
        "QScrollBar::handle:vertical", "QScrollBar::handle:horizontal", "QScrollBar::add-line:vertical",
        "QScrollBar::sub-line:vertical", "QScrollBar::add-line:horizontal", "QScrollBar::sub-line:horizontal",
        "QScrollBar::up-arrow:vertical", "QScrollBar::add-page:vertical", "QTextBrowser {", "QTextEdit {",
        "QLineEdit {", "QLineEdit:hover", "QWidget#properties_program", "QWidget#options_window",
        "QTabWidget::pane#options_programm_tab"};
    for (const char* selector : selectors)
        EXPECT_TRUE(sheet.contains(QLatin1String(selector))) << selector;

    // Captures resource paths only, from the colon up to the closing bracket: url(:/a/b.png) gives
    // ":/a/b.png", which QFile::exists can look up as it stands.
    const QRegularExpression url(QStringLiteral("url\\((:[^)]+)\\)"));
    int pictures = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext(); ++pictures)
    {
        // next() also moves the iterator on; without it the loop would not end.
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();
    }
    // Without a match the loop above would check nothing and still pass.
    EXPECT_GT(pictures, 0);
}

TEST(StyleSheet, MainWindowWearsItAndTheProgressIcons)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("test"));
    // The expected theme is read from the window's chooser, so the comparison holds whatever theme
    // the window came up with.
    Theme::SThemeState state;
    state.iStyleCode = window.ThemeChooser().State().iStyleCode;
    state.iStyleColor = window.ThemeChooser().State().iStyleColor;
    state.bStyleBorder = window.ThemeChooser().State().bStyleBorder;
    state.iStyleFontSize = window.ThemeChooser().State().iStyleFontSize;
    EXPECT_EQ(window.styleSheet(), Theme::ReplaceStyleSheetCodes(state, ReadSheet()));
    // ReadSheet gives an empty string when the resource cannot be opened; this keeps two empty
    // sheets from counting as a match.
    EXPECT_FALSE(window.styleSheet().isEmpty());
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("silk"));
    for (const char* name : {"ProgressWait", "ProgressContinue", "ProgressStop"})
        EXPECT_FALSE(QIcon::fromTheme(QLatin1String(name)).isNull()) << name;

    // The forwarding members resolve with the window's theme.
    EXPECT_EQ(window.ReplaceStyleSheetCodes(QStringLiteral("STYLE_BACKGROUND"), 0x0B),
              Theme::ReplaceStyleSheetCodes(state, QStringLiteral("STYLE_BACKGROUND")));
    // Products are cut, not rounded: 97 * 0.45 = 43.65 gives 43 (2b) and 75 * 0.45 = 33.75 gives
    // 33 (21).
    EXPECT_EQ(HDRMainWindow::RGBToHexString(100, 97, 75, 0.45f), QStringLiteral("2d2b21"));
}

TEST(StyleSheet, MissingSheetLeavesTheWindowsSheetAsItWas)
{
    HDRMainWindow window(-1, QString(), QStringLiteral("test"));
    // Stands for any sheet already set; it differs from the shipped one, so both keeping and
    // replacing it can be seen.
    const QString marker = QStringLiteral("QWidget { color: #123456; }");
    window.setStyleSheet(marker);
    // Unregisters the compiled-in resource, which makes opening the sheet fail as if it had not
    // been built in.
    Q_CLEANUP_RESOURCE(halvero_ui_styles);
    ASSERT_FALSE(QFile::exists(QStringLiteral(":/styles/style_flat.css")));
    window.setStyleSheetFromCSS();
    // Registered again before the result is checked, so a failing expectation below does not leave
    // later tests without the sheet.
    Q_INIT_RESOURCE(halvero_ui_styles);
    EXPECT_EQ(window.styleSheet(), marker);
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/styles/style_flat.css")));
    // The same call with the resource back must replace the marker, which shows that it was the
    // missing file that held it back.
    window.setStyleSheetFromCSS();
    EXPECT_NE(window.styleSheet(), marker);
}
