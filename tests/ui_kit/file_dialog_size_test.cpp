// The program's file dialogs (one place makes them) open large enough for their columns: a size such
// as "232.5 KiB" shows whole in the detail view. The dialog is run as the program runs it, looked at
// and grabbed while it is open, and cancelled.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

#include "services/CDialogAnswerer.h"
#include "windows/save/SFileFilters.h"

TEST(FileDialogSize, OpensWithRoomForTheSizeColumn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Qt's dialog keeps its state in its own settings file: here, not in the user's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    {
        QFile photo(dir.filePath(QStringLiteral("photo.jpg")));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        ASSERT_TRUE(photo.resize(238080)); // 232.5 KiB
    }
    CDialogAnswerer::SetFileAnswerer(nullptr);
    QSize opened;
    QString sizeText;
    int sizeColumn = 0, needed = 0;
    bool looked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || looked)
            return;
        looked = true;
        poll.stop();
        opened = dialog->size();
        dialog->setViewMode(QFileDialog::Detail);
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        if (details)
        {
            // The folder is listed on a thread of the model: its row comes when it comes.
            const auto row = [&] {
                const QModelIndex root = details->rootIndex();
                for (int r = 0; r < details->model()->rowCount(root); ++r)
                {
                    const QModelIndex name = details->model()->index(r, 0, root);
                    if (name.data().toString() == QLatin1String("photo.jpg"))
                        return name.siblingAtColumn(1);
                }
                return QModelIndex();
            };
            if (QTest::qWaitFor([&] { return row().isValid(); }, 600000))
            {
                sizeText = row().data().toString();
                needed = QFontMetrics(details->font()).horizontalAdvance(sizeText);
            }
            sizeColumn = details->header()->sectionSize(1);
            QTest::qWait(1); // one pass of the event loop paints the rows
            const QString picture = QApplication::applicationDirPath() + QStringLiteral("/ui_kit_file_dialog.png");
            EXPECT_TRUE(dialog->grab().save(picture));
        }
        dialog->reject();
    });
    poll.start();
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eOpenFile;
    request.sCaption = QStringLiteral("Bild einladen");
    request.sFolder = dir.path();
    request.sFilter = QStringLiteral("JPEG (*.jpg)");
    EXPECT_TRUE(CDialogAnswerer::RunFileDialog(nullptr, request).isEmpty()) << "cancelled";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    ASSERT_TRUE(looked);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(opened, QSize(std::min(CDialogAnswerer::kFileDialogWidth, room.width() * 9 / 10),
                            std::min(CDialogAnswerer::kFileDialogHeight, room.height() * 9 / 10)));
    ASSERT_FALSE(sizeText.isEmpty());
    // The text and the view's margins fit the column: no "232…KiB".
    EXPECT_GE(sizeColumn, needed + 8) << sizeText.toStdString();
}

// The save dialog of a tone-mapped picture, nothing remembered: every format listed once, JPEG 2000
// by its name, JPEG preselected (as the result saving asks for it). The open list is grabbed.
TEST(FileDialogSize, SaveListNamesEachFormatOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    CDialogAnswerer::SetFileAnswerer(nullptr);
    QStringList listed;
    QString shown;
    bool looked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || looked)
            return;
        looked = true;
        poll.stop();
        if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        {
            shown = types->currentText();
            for (int i = 0; i < types->count(); ++i)
                listed << types->itemText(i);
            types->showPopup();
            QTest::qWait(1);
            QWidget* popup = types->view()->window();
            const QString picture = QApplication::applicationDirPath() + QStringLiteral("/ui_kit_save_formats.png");
            EXPECT_TRUE(popup->grab().save(picture));
            types->hidePopup();
        }
        dialog->reject();
    });
    poll.start();
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eSaveFile;
    request.sCaption = QStringLiteral("Ergebnisbild speichern");
    request.sFolder = dir.filePath(QStringLiteral("picture"));
    request.sFilter = SFileFilters::Build().sPostProcessing;
    request.sSelectedFilter = QStringLiteral("Jpeg 8-Bit (*.jpg)");
    EXPECT_TRUE(CDialogAnswerer::RunFileDialog(nullptr, request).isEmpty()) << "cancelled";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    ASSERT_TRUE(looked);
    EXPECT_EQ(shown, QStringLiteral("Jpeg 8-Bit (*.jpg)"));
    EXPECT_EQ(listed.size(), 10);
    EXPECT_TRUE(listed.contains(QStringLiteral("JPEG 2000 16-Bit (*.jp2)")));
    EXPECT_EQ(listed.filter(QStringLiteral("*.tif)")).size(), 1) << listed.join(QLatin1Char('|')).toStdString();
}

// A save dialog does not ask whether to replace a file itself: its view of the folder is older than
// the write, and the caller asks about the file that stands at the name then. A name typed over an
// existing file and Enter give the name back with no question.
TEST(FileDialogSize, TheSaveDialogLeavesTheReplaceQuestionToItsCaller)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    {
        QFile old(dir.filePath(QStringLiteral("old.jpg")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    CDialogAnswerer::SetFileAnswerer(nullptr);
    bool typed = false, asked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Still open after the name was given: it asked, and is cancelled.
            if (typed)
                dialog->reject();
            if (!edit || typed)
                return;
            typed = true;
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("old.jpg"));
            QTest::keyClick(edit, Qt::Key_Return);
        }
        else if (modal)
        {
            // The dialog's own question: noted and closed.
            asked = true;
            modal->close();
        }
    });
    poll.start();
    CDialogAnswerer::SFileDialogRequest request;
    request.eKind = CDialogAnswerer::eSaveFile;
    request.sCaption = QStringLiteral("Ergebnisbild speichern");
    request.sFolder = dir.filePath(QStringLiteral("picture"));
    request.sFilter = SFileFilters::Build().sPostProcessing;
    request.sSelectedFilter = QStringLiteral("Jpeg 8-Bit (*.jpg)");
    const QStringList chosen = CDialogAnswerer::RunFileDialog(nullptr, request);
    poll.stop();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    EXPECT_TRUE(typed);
    EXPECT_FALSE(asked);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(QFileInfo(chosen.first()).canonicalFilePath(),
              QFileInfo(dir.filePath(QStringLiteral("old.jpg"))).canonicalFilePath());
}
