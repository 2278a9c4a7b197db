// The shortcut registry on fixture files, and the main window's shortcuts read through it.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>

#include "windows/raw/CRawModule.h"
#include "windows/raw/CRawModuleImage.h"
#include "kit/CShortcutHelper.h"
#include "windows/browser/HDRAlgorithmBrowser.h"
#include "preview/HDRImagePreview.h"
#include "mainwindow/HDRShortcutWindow.h"
#include "mainwindow_support.h"

namespace
{
// The QFile closes on return, so the text is on disk before a caller hands the path on. The path
// holds as long as the caller's folder lives, and a second call on the same folder replaces the
// file.
QString WriteIni(const QTemporaryDir& dir, const QString& text)
{
    const QString path = dir.path() + QStringLiteral("/shortcuts.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    file.write(text.toUtf8());
    return path;
}
} // namespace

// Runs each spelling a value may have through one helper, then reads back by index what those
// lookups recorded. The later counts depend on the lookups made in the table.
TEST(ShortcutRegistry, ValueFormsFromAFixtureFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The quotes around the chords keep the comma inside one value; in Qt's INI format an unquoted
    // comma makes a list.
    const QString path = WriteIni(dir, QStringLiteral("[C]\n"
                                                      "undo=QKeySequence::Undo\n"
                                                      "unknownStd=QKeySequence::Frobnicate\n"
                                                      "minus=Qt::Key_Minus\n"
                                                      "foo=Qt::Key_Foo\n"
                                                      "lowerPrefix=qt::Key_Up\n"
                                                      "chords=\"Ctrl+K, Ctrl+L\"\n"
                                                      "plain=Ctrl+Shift+Up\n"
                                                      "enter=Qt::Key_Enter\n"
                                                      "empty=\n"));
    const int shift = Qt::ShiftModifier;
    struct SCase
    {
        const char* pName;
        int iModifier;
        QKeySequence expected;
    };
    // A standard key ignores the modifier: "undo" with Shift stays Undo. An unknown Qt::Key_ name
    // counts as no key, so "foo" is empty with modifier 0 but leaves the bare Shift bit when Shift
    // is asked for. Of "Ctrl+K, Ctrl+L" just the first chord is kept. The prefix is matched with
    // its case, so "qt::Key_Up" is read as ordinary key text, and its expected value is taken from
    // Qt's own parser, reduced to one key.
    const SCase cases[] = {
        {"undo", shift, QKeySequence(QKeySequence::Undo)},
        {"unknownStd", 0, QKeySequence()},
        {"minus", 0, QKeySequence(Qt::Key_Minus)},
        {"minus", shift, QKeySequence(Qt::SHIFT | Qt::Key_Minus)},
        {"foo", 0, QKeySequence()},
        {"foo", shift, QKeySequence(shift)},
        {"lowerPrefix", 0,
         QKeySequence(QStringLiteral("qt::Key_Up"))[0].toCombined() == 0
             ? QKeySequence()
             : QKeySequence(QKeySequence(QStringLiteral("qt::Key_Up"))[0].toCombined())},
        {"chords", 0, QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"plain", 0, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up)},
        {"enter", 0, QKeySequence(Qt::Key_Enter)},
        {"empty", 0, QKeySequence()},
        {"missing", 0, QKeySequence()},
    };
    CShortcutHelper helper(path);
    // Applies to each two-argument GetShortcut below; the three-argument form names its category
    // itself.
    helper.SetCategory(QStringLiteral("C"));
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.pName) + " modifier " + std::to_string(c.iModifier));
        EXPECT_EQ(helper.GetShortcut(QLatin1String(c.pName), c.iModifier), c.expected);
    }
    // Guards the first case: if the platform had no Undo key, that comparison would pass with two
    // empty sequences.
    EXPECT_FALSE(QKeySequence(QKeySequence::Undo).isEmpty());
    // A modifier-only sequence is not empty but matches no key press.
    EXPECT_FALSE(QKeySequence(shift).isEmpty());
    // Lookups that find no key leave no record, so an unknown standard name counts 0, while
    // "minus" counts 2, plain and with Shift.
    EXPECT_EQ(helper.GetNumberOfShortcuts(QStringLiteral("C"), QStringLiteral("unknownStd")), 0);
    EXPECT_EQ(helper.GetNumberOfShortcuts(QStringLiteral("C"), QStringLiteral("minus")), 2);
    // In this overload the last argument is an index into the recorded sequences, not a modifier:
    // 0 is the plain minus and 1 the one with Shift, in the order they were looked up.
    EXPECT_EQ(helper.GetShortcut(QStringLiteral("C"), QStringLiteral("minus"), 0),
              QKeySequence(Qt::Key_Minus));
    EXPECT_EQ(helper.GetShortcut(QStringLiteral("C"), QStringLiteral("minus"), 1),
              QKeySequence(Qt::SHIFT | Qt::Key_Minus));
    // With two records the valid indexes are 0 and 1; past the end and below zero both give an
    // empty sequence.
    EXPECT_EQ(helper.GetShortcut(QStringLiteral("C"), QStringLiteral("minus"), 2), QKeySequence());
    EXPECT_EQ(helper.GetShortcut(QStringLiteral("C"), QStringLiteral("minus"), -1), QKeySequence());
    // Fixes Qt's text for a minus key: in "Shift+-" the plus joins and the minus is the key, so a
    // minus cannot be taken for a separator.
    EXPECT_EQ(QKeySequence(Qt::Key_Minus).toString(), QStringLiteral("-"));
    EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::Key_Minus).toString(), QStringLiteral("Shift+-"));
}

// Checks what a lookup leaves behind: records grouped by category, in the order of first use,
// without repeats.
TEST(ShortcutRegistry, RecordsPerCategoryInOrderOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both sections hold the same name with different keys, so a lookup that mixed up the
    // categories would return the wrong one.
    const QString path = WriteIni(dir, QStringLiteral("[Other]\nzoomIn=Qt::Key_Plus\n"
                                                      "[HDRAlgorithmBrowser]\nzoomIn=Qt::Key_Up\n"));
    CShortcutHelper helper(path);
    // No category: nothing found, nothing recorded.
    EXPECT_TRUE(helper.GetShortcut(QStringLiteral("zoomIn"), 0).isEmpty());
    EXPECT_TRUE(helper.m_vCategories.isEmpty());

    helper.SetCategory(QStringLiteral("Other"));
    // Three lookups leave two records: Plus, then Ctrl+Plus; the third asks again for Plus and
    // adds nothing.
    helper.GetShortcut(QStringLiteral("zoomIn"), 0);
    helper.GetShortcut(QStringLiteral("zoomIn"), Qt::ControlModifier);
    helper.GetShortcut(QStringLiteral("zoomIn"), 0);
    helper.SetCategory(QStringLiteral("HDRAlgorithmBrowser"));
    helper.GetShortcut(QStringLiteral("zoomIn"), 0);
    ASSERT_EQ(helper.m_vCategories.size(), 2);
    // Categories stand in the order of their first recorded lookup.
    EXPECT_EQ(helper.m_vCategories[0]->m_sName, QStringLiteral("Other"));
    EXPECT_EQ(helper.GetNumberOfShortcuts(QStringLiteral("Other"), QStringLiteral("zoomIn")), 2);
    EXPECT_EQ(helper.GetShortcut(QStringLiteral("Other"), QStringLiteral("zoomIn"), 1),
              QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(helper.GetShortcut(QStringLiteral("HDRAlgorithmBrowser"), QStringLiteral("zoomIn"), 0),
              QKeySequence(Qt::Key_Up));
    // Category names are compared with their case, so "other" finds none of the records of
    // "Other".
    EXPECT_EQ(helper.GetNumberOfShortcuts(QStringLiteral("other"), QStringLiteral("zoomIn")), 0);

    // An empty result creates no shortcut.
    QWidget parent;
    // CreateShortcut also reads the current category, still HDRAlgorithmBrowser here. That section
    // has no "nothing", so callers must be ready for a null pointer.
    EXPECT_EQ(helper.CreateShortcut(&parent, QStringLiteral("nothing"), 0), nullptr);
    // The shortcut becomes a child of the widget, which deletes it, so the test does not.
    QShortcut* made = helper.CreateShortcut(&parent, QStringLiteral("zoomIn"), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), &parent);
    EXPECT_EQ(made->context(), Qt::WindowShortcut);
}

using MainWindowShortcuts = FreshHome;

// Gives each command a key of its own in a fixture file, then follows the keys to the actions, the
// zoom shortcuts, the RAW preview, the algorithm browser and the listed page.
TEST_F(MainWindowShortcuts, MenuKeysZoomShortcutsAndTheListedPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString text = QStringLiteral("[Menu]\n");
    // Has to stay in the same order as the actions array below: the index links a name, its key
    // and its action.
    const char* const names[] = {"newProjectAct",
                                 "openProjectAct",
                                 "saveProjectAct",
                                 "saveProjectAsAct",
                                 "loadImageAct",
                                 "loadExposureLatitudeAct",
                                 "saveResultImageAct",
                                 "sendResultImageToAct",
                                 "exitAct",
                                 "rawModuleAct",
                                 "editExposureLatitudeAct",
                                 "rawDevelopmentAct",
                                 "restoreDefaultWindowStateAct",
                                 "propertiesAct",
                                 "homepageAct",
                                 "aboutAct",
                                 "showExifAct",
                                 "showHistogramMenuAct",
                                 "showFullscreenAct",
                                 "frameColorAct"};
    // Index 0 gives newProjectAct=Ctrl+Shift+F1 and index 19 gives frameColorAct=Ctrl+Shift+F20.
    // As no key repeats, two swapped bindings would show.
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("%1=Ctrl+Shift+F%2\n").arg(QLatin1String(names[i])).arg(i + 1);
    text += QStringLiteral("[Other]\nzoomIn=Ctrl+1\nzoomOut=Ctrl+2\nzoomActualSize=Ctrl+3\n");
    // The zoom names of [Other] again with other keys, so that a lookup in the wrong category is
    // noticed.
    text += QStringLiteral("[RawModule]\nzoomIn=Ctrl+5\nzoomOut=Ctrl+6\n");
    text += QStringLiteral("[HDRAlgorithmBrowser]\nselect=Ctrl+4\n");
    // Set before Build, as the window's construction looks the keys up. The setting is static and
    // outlives the window, so it is put back right afterwards, before a failed ASSERT could leave
    // it to the next test.
    HDRShortcutWindow::SetShortcutFile(WriteIni(dir, text));
    HDRMainWindow* w = Build();
    HDRShortcutWindow::SetShortcutFile(QString());

    QAction* const actions[] = {w->newProjectAct,
                                w->openProjectAct,
                                w->saveProjectAct,
                                w->saveProjectAsAct,
                                w->loadImageAct,
                                w->loadExposureLatitudeAct,
                                w->saveResultImageAct,
                                w->sendResultImageToAct,
                                w->exitAct,
                                w->rawModuleAct,
                                w->editExposureLatitudeAct,
                                w->rawDevelopmentAct,
                                w->restoreDefaultWindowStateAct,
                                w->propertiesAct,
                                w->homepageAct,
                                w->aboutAct,
                                w->showExifAct,
                                w->showHistogramMenuAct,
                                w->showFullscreenAct,
                                w->frameColorAct};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(actions[i]->shortcut().toString(), QStringLiteral("Ctrl+Shift+F%1").arg(i + 1)) << names[i];
    // A separate action from showHistogramMenuAct, which holds F18; this one must stay without a
    // key.
    EXPECT_TRUE(w->showHistogramAct->shortcut().isEmpty());
    ASSERT_NE(w->zoomInShortcut, nullptr);
    ASSERT_NE(w->zoomOutShortcut, nullptr);
    ASSERT_NE(w->zoomActualSizeShortcut, nullptr);
    EXPECT_EQ(w->zoomActualSizeShortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_3));
    // Being the window's direct child ties the shortcut to its lifetime.
    EXPECT_EQ(w->zoomInShortcut->parent(), w);
    // The RAW adjustment window's preview holds its two keys of the "RawModule" category.
    QStringList rawKeys;
    // The keys are collected as text and sorted, so the order in which the preview creates its
    // shortcuts does not matter.
    for (const QShortcut* s : w->m_pRawModule->m_pImage->findChildren<QShortcut*>())
        rawKeys << s->key().toString();
    rawKeys.sort();
    EXPECT_EQ(rawKeys, QStringList({QStringLiteral("Ctrl+5"), QStringLiteral("Ctrl+6")}));
    // The browser registers its own keys while the registry exists: only the one bound here.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->m_pAlgorithmBrowser->m_apShortcuts[i], nullptr) << i;
    // Slot 8 belongs to "select", the one browser name the fixture binds; slots 0 to 7 stay null
    // because an empty sequence creates no shortcut.
    ASSERT_NE(w->m_pAlgorithmBrowser->m_apShortcuts[8], nullptr);
    EXPECT_EQ(w->m_pAlgorithmBrowser->m_apShortcuts[8]->parent(), w->m_pAlgorithmBrowser);
    EXPECT_EQ(w->m_pAlgorithmBrowser->m_apShortcuts[8]->key(), QKeySequence(Qt::CTRL | Qt::Key_4));
    // The page lists the 20 menu keys, the 3 zoom keys and the RAW adjustment window's 2 (not the
    // browser's), the first and the last in page order.
    const QString page = w->m_pShortcutWindow->m_sText;
    // Each entry opens its key text with this tag once, so 20 + 3 + 2 = 25. Listing the browser's
    // "select" too would make 26.
    EXPECT_EQ(page.count(QStringLiteral("<font size=4><b>")), 25);
    EXPECT_TRUE(page.contains(
        QStringLiteral("[Menu]saveProjectAsAct</font><br><font size=4><b>KEY_Ctrl KEY_Shift F4<")));
    EXPECT_TRUE(page.contains(QStringLiteral("[RawModule]zoomOut</font><br><font size=4><b>KEY_Ctrl 6<")));
    EXPECT_TRUE(page.contains(
        QStringLiteral("[Menu]newprojectact</font><br><font size=4><b>KEY_Ctrl KEY_Shift F1<")));
    EXPECT_TRUE(page.contains(QStringLiteral("[Other]zoomActualSize</font><br><font size=4><b>KEY_Ctrl 3<")));
    // Menu entries have to come before those of the [Other] category.
    EXPECT_LT(page.indexOf(QStringLiteral("[Menu]frameColorAct")),
              page.indexOf(QStringLiteral("[Other]zoomIn")));

    // The zoom shortcut belongs to the window; activating it reaches the preview.
    const int zooms = w->m_pImagePreview->m_iZoomCalls;
    // Emitting the signal tests the connection to the preview without depending on focus or key
    // delivery.
    emit w->zoomInShortcut->activated();
    EXPECT_EQ(w->m_pImagePreview->m_iZoomCalls, zooms + 1);

    // The frame-colour key works once its action is enabled.
    w->show();
    // A window shortcut answers just in the active window, so the window is shown and activated,
    // and pending events are handled, before keys are sent.
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    // Compared with the state after the key press, so the test does not depend on whether the
    // action starts checked.
    const bool before = w->frameColorAct->isChecked();
    // F20 because frameColorAct is the twentieth name. For a real key press Qt sends the override
    // event before the press itself, and the two are sent in that order here.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_F20, Qt::ControlModifier | Qt::ShiftModifier);
    // A disabled action does not react to its shortcut, so it is enabled before the events go out.
    w->frameColorAct->setEnabled(true);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F20, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &key);
    QCoreApplication::processEvents();
    EXPECT_NE(w->frameColorAct->isChecked(), before);
}

TEST_F(MainWindowShortcuts, MissingFileGivesNoKeys)
{
    // The folder "none" is not created, so the path leads to no file; the window must still come
    // up, with null zoom shortcuts and empty action keys.
    HDRShortcutWindow::SetShortcutFile(m_home.path() + QStringLiteral("/none/shortcuts.ini"));
    HDRMainWindow* w = Build();
    HDRShortcutWindow::SetShortcutFile(QString());
    EXPECT_TRUE(w->exitAct->shortcut().isEmpty());
    EXPECT_EQ(w->zoomInShortcut, nullptr);
    EXPECT_EQ(w->zoomActualSizeShortcut, nullptr);
    // A page of the title, the version line and the three headings only.
    const QString page = w->m_pShortcutWindow->m_sText;
    // The title and three headings make four. The version line is the single size 5 text; each
    // bound entry would add another.
    EXPECT_EQ(page.count(QStringLiteral("<font size=6>")), 4);
    EXPECT_EQ(page.count(QStringLiteral("<font size=5>")), 1);
    EXPECT_TRUE(page.contains(QStringLiteral("V1.15.02593")));
}

// Reads the shipped file twice, raw through QSettings and through the helper, so that each
// resolved key can be judged by the way its value is written.
TEST_F(MainWindowShortcuts, ShippedFileBindsEveryNameWithoutDoubles)
{
    QSettings shipped(HDRShortcutWindow::ShortcutFile(), QSettings::IniFormat);
    ASSERT_TRUE(QFile::exists(HDRShortcutWindow::ShortcutFile()));
    EXPECT_EQ(shipped.value(QStringLiteral("Menu/exitAct")).toString(), QStringLiteral("QKeySequence::Quit"));
    // The expected names are listed here rather than taken from the file: a name missing there has
    // an empty value, gives an empty sequence and fails below.
    const std::pair<const char*, QStringList> categories[] = {
        {"Menu",
         {"newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct", "loadImageAct",
          "loadExposureLatitudeAct", "saveResultImageAct",
          "sendResultImageToAct", "exitAct", "rawModuleAct", "editExposureLatitudeAct", "rawDevelopmentAct",
          "restoreDefaultWindowStateAct", "propertiesAct", "homepageAct", "aboutAct", "showExifAct",
          "showHistogramMenuAct", "showFullscreenAct", "frameColorAct"}},
        {"Other", {"zoomIn", "zoomOut", "zoomActualSize"}},
        {"RawModule", {"zoomIn", "zoomOut"}},
        {"HDRAlgorithmBrowser",
         {"zoomIn", "zoomOut", "moveLeft", "moveRight", "moveUp", "moveDown", "toStart", "toCenter",
          "select"}},
    };
    CShortcutHelper helper(HDRShortcutWindow::ShortcutFile());
    for (const auto& [category, names] : categories)
    {
        helper.SetCategory(QLatin1String(category));
        // Starts anew for each category, so the same key may serve zoomIn in two categories but
        // not two names within one.
        QList<QKeySequence> seen;
        for (const QString& name : names)
        {
            SCOPED_TRACE(std::string(category) + "/" + name.toStdString());
            const QString value = shipped.value(QLatin1String(category) + QLatin1Char('/') + name).toString();
            const QKeySequence sequence = helper.GetShortcut(name, 0);
            if (value.startsWith(QStringLiteral("QKeySequence::")))
            {
                // A standard key is the platform's: some platforms bind none (Quit on a bare desktop).
                const int standard = CShortcutHelper::TranslateStandardKey(value.mid(14));
                // The prefix "QKeySequence::" has 14 characters, so "QKeySequence::Quit" leaves
                // "Quit". Zero is Qt's unknown key and means a misspelt name, which an empty
                // sequence alone could not tell from a key the platform lacks.
                EXPECT_NE(standard, 0);
                EXPECT_EQ(sequence, QKeySequence(static_cast<QKeySequence::StandardKey>(standard)));
            }
            else
            {
                // A key written out directly does not depend on the platform, so an empty result
                // means that the value is missing or cannot be read.
                EXPECT_FALSE(sequence.isEmpty());
            }
            // Empty sequences are let through, as two standard keys the platform does not bind
            // would otherwise count as doubles.
            EXPECT_TRUE(sequence.isEmpty() || !seen.contains(sequence));
            seen << sequence;
        }
    }
}

// The shipped file: the project commands have the keys a photographer expects of them (the single-image
// loader and the result save moved to keys of their own), and no key reaches two commands of the main
// window, which would leave it reaching neither.
TEST_F(MainWindowShortcuts, TheShippedFileGivesTheProjectCommandsTheUsualKeysWithoutAClash)
{
    HDRMainWindow* w = Build();
    EXPECT_EQ(w->openProjectAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(w->saveProjectAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(w->saveProjectAsAct->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(w->loadImageAct->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(w->saveResultImageAct->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    // Maps a key's text to the commands that hold it; a list longer than one is a clash.
    QHash<QString, QStringList> owners;
    // The search also reaches actions of child widgets; the parent check keeps the window's own.
    for (QAction* action : w->findChildren<QAction*>())
        if (action->parent() == w)
            for (const QKeySequence& key : action->shortcuts())
                owners[key.toString()] << action->objectName();
    // The RAW preview and the algorithm browser have shortcuts on their own widgets that may
    // repeat these keys, so deeper children are left out. The window's direct ones are noted under
    // one common label.
    for (QShortcut* shortcut : w->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
        owners[shortcut->key().toString()] << QStringLiteral("zoom");
    // A lower bound on the distinct keys, so the clash check cannot pass on a nearly empty map.
    EXPECT_GE(owners.size(), 20);
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << ": " << it.value().join(' ').toStdString();
    // The shortcut window lists the project keys now that they are looked up.
    const QString page = w->m_pShortcutWindow->m_sText;
    for (const char* name : {"[Menu]openProjectAct", "[Menu]saveProjectAct", "[Menu]saveProjectAsAct"})
        EXPECT_TRUE(page.contains(QLatin1String(name))) << name;
}
