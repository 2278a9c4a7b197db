// The resort mode: the mask field's cleaning, names by direct substitution, and the copy run (numbers,
// sub-folders, existing targets, deleting originals only after a complete copy).
#include <QCheckBox>
#include <QMessageBox>

#include "batch/CBatchFiles.h"
#include "services/CDialogAnswerer.h"
#include "batch_support.h"

namespace resort_test
{
using namespace BatchTest;

// Checks the resort mode at two levels: ResortName called directly with a table of masks, and the
// window driven by mouse and keys. The copy tests fill a source folder, scan it into rows, switch
// the mode on, set mask, options and target, and note the rows' file paths. Then they press start,
// wait for the progress thread to go, and judge the run by what lies on disk. Ticking the mode
// raises a message box, so a box answerer has to be installed before that click. The answerer is
// set through a static call and is taken out again after the test.
class BatchResort : public BatchWindowTest
{
protected:
    void TearDown() override
    {
        // Cleared before the base class tears down: an answerer may hold references to locals of
        // the finished test body, such as the box counter, and must not be called once they are
        // gone.
        CDialogAnswerer::SetBoxAnswerer(nullptr);
        BatchWindowTest::TearDown();
    }
};

// The first run of # takes the first number, the second run the second, and further runs become 0,
// so P#Q#R# with 1 and 1 gives P1Q1R0. A missing run is appended with its default width: Shot_##
// gains _01, and Holiday gains _001_01. The source's extension follows in its own case, and a
// source name without a dot is appended whole.
TEST(BatchResortNames, TheMaskIsFilledByDirectSubstitution)
{
    struct SCase
    {
        const char* mask;
        const char* source;
        const char* name;
    };
    const SCase cases[] = {
        {"Name_###_##", "IMG_0001.JPG", "Name_001_01.JPG"},
        {"Shot_##", "a.jpg", "Shot_01_01.jpg"},
        {"Holiday", "a.jpg", "Holiday_001_01.jpg"},
        {"", "a.jpg", "_001_01.jpg"},
        {"P#Q#R#", "a.jpg", "P1Q1R0.jpg"},
        {"#_#_#_#_#_#_#_#", "a.jpg", "1_1_0_0_0_0_0_0.jpg"},
        {"Name_###_##", "README", "Name_001_01README"},
        // A run wider than the number pads with zeros; the user's text is never a format.
        {"%s%n_####", "x.tif", "%s%n_0001_01.tif"},
    };
    // Both numbers are 1 in the table, so it cannot show which number fills which run; the call
    // with 12 and 3 below does.
    for (const SCase& c : cases)
        EXPECT_EQ(HDRBatchWindow::ResortName(QString::fromUtf8(c.mask), 1, 1, QString::fromUtf8(c.source)),
                  QString::fromUtf8(c.name))
            << c.mask;
    EXPECT_EQ(HDRBatchWindow::ResortName(QStringLiteral("Name_###_##"), 12, 3, QStringLiteral("b.jpg")),
              QStringLiteral("Name_012_03.jpg"));
    // A number wider than its run is written in full: 1234 in a single # stays 1234, and the
    // missing second run is added as _05.
    EXPECT_EQ(HDRBatchWindow::ResortName(QStringLiteral("N#"), 1234, 5, QStringLiteral("b.jpg")),
              QStringLiteral("N1234_05.jpg"));
}

TEST_F(BatchResort, TheFieldCleansWhatIsTypedAndTheButtonsSetIt)
{
    Show(0, 0);
    ASSERT_TRUE(B()->m_pResortOnlyCheckBox->isVisible());
    int boxes = 0;
    // The count is checked directly after the click, without a wait, so the box has to be answered
    // while the click is still being handled.
    CDialogAnswerer::SetBoxAnswerer(
        [&](QMessageBox* box)
        {
            ++boxes;
            EXPECT_EQ(box->text(), QStringLiteral("Batch Dateisortierung wurde aktiviert."));
            return 0;
        });
    // Clicked 5 pixels from the left edge, on the indicator: a check box reacts only over its
    // indicator and text, and the middle of a wide one can miss both.
    QTest::mouseClick(B()->m_pResortOnlyCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, B()->m_pResortOnlyCheckBox->height() / 2));
    EXPECT_EQ(boxes, 1);
    ASSERT_TRUE(B()->m_pResortMaskLineEdit->isVisible());
    EXPECT_FALSE(B()->m_pFormatComboBox->isVisible());
    Grab(B(), QStringLiteral("resort-mode"));
    QTest::mouseClick(B()->m_pResortMaskResetButton, Qt::LeftButton);
    EXPECT_TRUE(B()->m_pResortMaskLineEdit->text().isEmpty());
    B()->m_pResortMaskLineEdit->setFocus();
    // Typed key by key into the emptied field, so the cleaning works on a growing text; the slash
    // turns into one underscore and the length stays the same.
    QTest::keyClicks(B()->m_pResortMaskLineEdit, QStringLiteral("Name/2014"));
    EXPECT_EQ(B()->m_pResortMaskLineEdit->text(), QStringLiteral("Name_2014"));
    QTest::keyClicks(B()->m_pResortMaskLineEdit, QStringLiteral("%"));
    // keyClicks derives keys from ASCII characters, so the umlaut is sent as an unknown key that
    // carries its text. The percent sign and the umlaut become one underscore apiece, hence two at
    // the end.
    QTest::sendKeyEvent(QTest::Click, B()->m_pResortMaskLineEdit, Qt::Key_unknown, QStringLiteral("ä"), Qt::NoModifier);
    EXPECT_EQ(B()->m_pResortMaskLineEdit->text(), QStringLiteral("Name_2014__"));
    QTest::mouseClick(B()->m_pResortMaskDefaultButton, Qt::LeftButton);
    EXPECT_EQ(B()->m_pResortMaskLineEdit->text(), QStringLiteral("Name_###_##"));
    // Not in the float mode.
    B()->close();
    Show(0, 1);
    // The box was ticked when the window closed, so this also shows that the tick does not carry
    // over into the other mode.
    EXPECT_FALSE(B()->m_pResortOnlyCheckBox->isVisible());
    EXPECT_FALSE(B()->m_pResortOnlyCheckBox->isChecked());
}

TEST_F(BatchResort, TheCopyRunNumbersRowsKeepsExistingFilesAndDeletesOnlyCopiedOriginals)
{
    const QString source = Folder(QStringLiteral("src"));
    for (const char* b : {"a", "b", "c"})
        for (const QString& file : Bracket(b))
            CopyInto(source, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    const QString target = Folder(QStringLiteral("sorted"));
    Show(0, 0);
    CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    TypeSource(source);
    ASSERT_TRUE(WaitForScan());
    // Three brackets of three files, grouped by three.
    ASSERT_EQ(Rows(), 3);
    QTest::mouseClick(B()->m_pResortOnlyCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, B()->m_pResortOnlyCheckBox->height() / 2));
    ASSERT_TRUE(B()->m_pResortOnlyCheckBox->isChecked());
    QTest::mouseClick(B()->m_pResortMaskDefaultButton, Qt::LeftButton);
    B()->m_pSubfolderPerSeriesCheckBox->setChecked(false);
    B()->m_pDeleteOriginalsCheckBox->setChecked(true);
    B()->m_pTargetLineEdit->setText(target);
    // The middle row is unchecked; the top row's first copy finds its name taken.
    B()->m_BatchExposures[1]->setChecked(false);
    // The list runs from the bottom row to the top one: index 2 is the top row, which the run
    // numbers 1, and index 0 is the bottom row, numbered 3.
    HDRBatchExposureWidget* top = B()->m_BatchExposures[2];
    top->RememberFilePaths();
    const QString topFirst = top->m_FilePaths.first().strFilePath;
    // The content differs from any image, so the read after the run tells a kept file from an
    // overwritten one.
    WriteInto(target, QStringLiteral("Name_001_01.jpg"), "taken");
    B()->m_BatchExposures[0]->RememberFilePaths();
    // Copied by value, because the run empties the row list and the paths are still needed
    // afterwards. RememberFilePaths comes first, as it brings m_FilePaths up to date.
    const QVector<SExposure> bottom = B()->m_BatchExposures[0]->m_FilePaths;
    B()->m_BatchExposures[1]->RememberFilePaths();
    const QVector<SExposure> middle = B()->m_BatchExposures[1]->m_FilePaths;
    QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
    QElapsedTimer timer;
    timer.start();
    // qWait keeps the event loop turning, so the window can handle the thread's end. After 60
    // seconds the loop gives up, and the checks below run on whatever is there.
    while (B()->m_pProgressThread && timer.elapsed() < 60000)
        QTest::qWait(10);
    QStringList names = QDir(target).entryList(QDir::Files);
    names.sort();
    // The unchecked middle row still uses up its number, so no Name_002 appears and the bottom row
    // keeps 003. The top row goes on after its refused first copy: images 2 and 3 land under their
    // own numbers, beside the file that was there already.
    EXPECT_EQ(names, (QStringList{"Name_001_01.jpg", "Name_001_02.jpg", "Name_001_03.jpg", "Name_003_01.jpg",
                                  "Name_003_02.jpg", "Name_003_03.jpg"}));
    QFile taken(target + QStringLiteral("/Name_001_01.jpg"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("taken"));
    // The uncopied original stays, the copied ones are gone, the unchecked row's stay.
    EXPECT_TRUE(QFileInfo::exists(topFirst));
    for (const SExposure& e : bottom)
        EXPECT_FALSE(QFileInfo::exists(e.strFilePath)) << e.strFilePath.toStdString();
    for (const SExposure& e : middle)
        EXPECT_TRUE(QFileInfo::exists(e.strFilePath)) << e.strFilePath.toStdString();
    // The rows are gone whatever became of them: saved, skipped or failed.
    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(B()->m_pResortOnlyCheckBox->isChecked());
    // The top row lost a copy, the middle one was unchecked.
    EXPECT_EQ(B()->m_pStatusLabel->text(),
              QStringLiteral("Stapelverarbeitung beendet: 1 gespeichert, 1 übersprungen, 1 fehlgeschlagen"));
}
// With a sub-folder per row, each row's copies land in a folder of its title; a row whose folder cannot
// be made (a file of that name stands in the target) copies nothing, and its originals stay although
// deleting them is on.
TEST_F(BatchResort, SubFoldersPerRowAndAFailedCopyKeepsItsSource)
{
    const QString source = Folder(QStringLiteral("subsrc"));
    for (const char* b : {"a", "b"})
        for (const QString& file : Bracket(b))
            CopyInto(source, file, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    const QString target = Folder(QStringLiteral("subsorted"));
    Show(0, 0);
    CDialogAnswerer::SetBoxAnswerer([](QMessageBox*) { return 0; });
    ChooseMatchMode(QStringLiteral("3-Bilder Gruppierung"));
    TypeSource(source);
    ASSERT_TRUE(WaitForScan());
    ASSERT_EQ(Rows(), 2);
    QTest::mouseClick(B()->m_pResortOnlyCheckBox, Qt::LeftButton, Qt::NoModifier, QPoint(5, B()->m_pResortOnlyCheckBox->height() / 2));
    ASSERT_TRUE(B()->m_pResortOnlyCheckBox->isChecked());
    QTest::mouseClick(B()->m_pResortMaskDefaultButton, Qt::LeftButton);
    B()->m_pSubfolderPerSeriesCheckBox->setChecked(true);
    B()->m_pDeleteOriginalsCheckBox->setChecked(true);
    B()->m_pTargetLineEdit->setText(target);
    HDRBatchExposureWidget* top = B()->m_BatchExposures[1];
    HDRBatchExposureWidget* second = B()->m_BatchExposures[0];
    // Titles pass through SafeFileStem to get the names they have on disk; the blocking file below
    // must match the second row's folder name exactly.
    const QString topTitle = BatchFiles::SafeFileStem(top->title()), secondTitle = BatchFiles::SafeFileStem(second->title());
    top->RememberFilePaths();
    second->RememberFilePaths();
    const QVector<SExposure> topFiles = top->m_FilePaths, secondFiles = second->m_FilePaths;
    // The second row's folder name is taken by a file.
    WriteInto(target, secondTitle, "a file, not a folder");
    QTest::mouseClick(B()->m_pStartButton, Qt::LeftButton);
    QElapsedTimer timer;
    timer.start();
    while (B()->m_pProgressThread && timer.elapsed() < 60000)
        QTest::qWait(10);
    QStringList copied = QDir(target + QLatin1Char('/') + topTitle).entryList(QDir::Files);
    copied.sort();
    EXPECT_EQ(copied, (QStringList{"Name_001_01.jpg", "Name_001_02.jpg", "Name_001_03.jpg"}));
    // Files and folders are listed together, so a copy dropped straight into the target, such as
    // Name_002_01.jpg, would show up as a third entry.
    QStringList inTarget = QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    inTarget.sort();
    QStringList expected{topTitle, secondTitle};
    // Both lists are sorted, so the comparison does not depend on which title comes first.
    expected.sort();
    EXPECT_EQ(inTarget, expected);
    QFile taken(target + QLatin1Char('/') + secondTitle);
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), QByteArray("a file, not a folder"));
    for (const SExposure& e : topFiles)
        EXPECT_FALSE(QFileInfo::exists(e.strFilePath)) << e.strFilePath.toStdString();
    for (const SExposure& e : secondFiles)
        EXPECT_TRUE(QFileInfo::exists(e.strFilePath)) << e.strFilePath.toStdString();
    EXPECT_EQ(Rows(), 0);
}
} // namespace resort_test
