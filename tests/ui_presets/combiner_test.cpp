// The preset combiner over a gallery of generated presets: its lists, the combined stack and name, the
// files it keeps while open and leaves behind, the name question and the new tile.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QMap>

#include "postprocessing/CPostProcessing.h"
#include "docks/exposure/HDRExposureLabel.h"
#include "docks/presets/HDRPresetGroupBox.h"
#include "docks/presets/HDRPresetsDockWidget.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/dialogs/HDRMessageBox.h"
#include "variants_support.h"
#include "windows/browser/HDRPresetCombineWindow.h"

namespace combiner_test
{
using namespace variants_test;

struct SStack
{
    QStringList kernels;
    QString name;
    QString category;
    uint stamp = 0;
};

SStack ReadStack(const QString& path)
{
    CPostProcessing preset;
    preset.SetSettingsPath(path);
    preset.FromSettings();
    SStack stack;
    for (const SOperator& op : preset.m_vOperators)
        stack.kernels << op.sKernel;
    stack.name = preset.GetDisplayName();
    stack.category = preset.m_sCategory;
    stack.stamp = preset.m_uiTimeStamp;
    return stack;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Combiner : public VariantsFixture
{
protected:
    void TearDown() override
    {
        m_pWindow.reset();
        VariantsFixture::TearDown();
    }

    HDRPresetCombineWindow* Open()
    {
        if (!m_pWindow)
            m_pWindow = std::make_unique<HDRPresetCombineWindow>(m_pHost.get(), m_pDock);
        m_pWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
        return m_pWindow.get();
    }

    // Clicks "Kombinieren" and answers the name question: OK with the text, or Abbrechen without.
    void Confirm(const QString* name)
    {
        bool answered = false;
        QTimer::singleShot(0,
                           [&]
                           {
                               auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                               ASSERT_NE(input, nullptr);
                               m_sOffered = input->textValue();
                               m_sInputTitle = input->windowTitle();
                               if (name)
                               {
                                   QLineEdit* edit = input->findChild<QLineEdit*>();
                                   ASSERT_NE(edit, nullptr);
                                   edit->selectAll();
                                   QTest::keyClicks(edit, *name);
                               }
                               const QString caption = name ? QStringLiteral("OK") : QStringLiteral("Abbrechen");
                               for (QAbstractButton* button : input->findChildren<QAbstractButton*>())
                                   if (button->text() == caption)
                                       QTest::mouseClick(button, Qt::LeftButton);
                               answered = true;
                           });
        QTest::mouseClick(m_pWindow->m_pConfirmButton, Qt::LeftButton);
        EXPECT_TRUE(answered);
    }

    std::unique_ptr<HDRPresetCombineWindow> m_pWindow;
    QString m_sOffered;
    QString m_sInputTitle;
};

TEST_F(Combiner, StacksAThenBFromTheLivePresetsAndSkipsInvalidTiles)
{
    m_services.m_Missing.insert(QStringLiteral("MP_calcPixelNotInCatalogue"));
    WritePreset(FactoryFolder() + QStringLiteral("lumivexpp_v3_900.ini"),
                PresetText(QStringLiteral("Kaputt"), QStringLiteral("natural"), 5,
                           {QStringLiteral("MP_calcPixelNotInCatalogue")}));
    Build(4);
    ASSERT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 5);
    ASSERT_TRUE(Tile(4)->m_bInvalid);

    HDRPresetCombineWindow* window = Open();
    // Four offered, in gallery order, titled as the tiles; the invalid one is not among them.
    ASSERT_EQ(window->m_pPresetComboBoxA->count(), 4);
    ASSERT_EQ(window->m_pPresetComboBoxB->count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(window->m_pPresetComboBoxA->itemText(i), Tile(i)->title());
        EXPECT_EQ(window->m_pPresetComboBoxB->itemData(i).toInt(), i);
    }
    const QString reserved = window->m_sResultPath;
    EXPECT_EQ(reserved, UserFolder() + QStringLiteral("lumivexpp_vu_000000.ini"));

    // No tile highlighted: A and B are both the first preset, its stack twice.
    SStack stack = ReadStack(reserved);
    EXPECT_EQ(stack.kernels, (QStringList{QStringLiteral("MP_calcPixelSharpen"), QStringLiteral("MP_calcPixelSharpen")}));
    EXPECT_EQ(stack.name, QStringLiteral("Preset 000 + Preset 000"));
    EXPECT_EQ(stack.category, QStringLiteral("user"));
    EXPECT_EQ(ReadStack(HDRPresetCombineWindow::TempPathA()).name, QStringLiteral("Preset 000"));
    EXPECT_TRUE(window->m_pPresetGroupBoxA->title().contains(QStringLiteral("Preset 000")));
    EXPECT_TRUE(window->m_pResultGroupBox->title().contains(QStringLiteral("Preset 000 + Preset 000")));

    // B one down with the keyboard: A's operators, then B's; all three tiles follow.
    window->m_pPresetComboBoxB->setFocus();
    QTest::keyClick(window->m_pPresetComboBoxB, Qt::Key_Down);
    ASSERT_EQ(window->m_pPresetComboBoxB->currentIndex(), 1);
    stack = ReadStack(reserved);
    EXPECT_EQ(stack.kernels, (QStringList{QStringLiteral("MP_calcPixelSharpen"), QStringLiteral("MP_calcPixelSharpen"),
                                          QStringLiteral("MP_calcPixelDeNoiseMedian")}));
    EXPECT_EQ(stack.name, QStringLiteral("Preset 000 + Preset 001"));
    EXPECT_TRUE(window->m_pPresetGroupBoxB->title().contains(QStringLiteral("Preset 001")));
    EXPECT_TRUE(window->m_pResultGroupBox->title().contains(QStringLiteral("Preset 000 + Preset 001")));
    // The combination has a stamp past every preset's.
    for (HDRPresetGroupBox* tile : m_pDock->m_vPresetGroupBoxes)
        EXPECT_GT(stack.stamp, tile->m_pPostProcessing->m_uiTimeStamp);

    // The gallery's preset as it is in memory, edits included; its own file is not touched.
    const QByteArray ownFile = Contents(Tile(2)->m_pPostProcessing->m_sSettingsPath);
    Tile(2)->m_pPostProcessing->SetDisplayName(QStringLiteral("Bearbeitet"));
    window->m_pPresetComboBoxA->setFocus();
    QTest::keyClick(window->m_pPresetComboBoxA, Qt::Key_Down);
    QTest::keyClick(window->m_pPresetComboBoxA, Qt::Key_Down);
    stack = ReadStack(reserved);
    EXPECT_EQ(stack.name, QStringLiteral("Bearbeitet + Preset 001"));
    EXPECT_EQ(stack.kernels, (QStringList{QStringLiteral("MP_calcPixelSharpen"), QStringLiteral("MP_calcPixelDeNoiseMedian")}));
    EXPECT_EQ(Contents(Tile(2)->m_pPostProcessing->m_sSettingsPath), ownFile);
    EXPECT_EQ(Tile(2)->m_pPostProcessing->m_sSettingsPath, FactoryFolder() + QStringLiteral("lumivexpp_v3_002.ini"));

    const QString folder = QDir::temp().filePath(QStringLiteral("halvero-ui-presets"));
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/combiner.png")));
}

TEST_F(Combiner, ListAStartsOnTheSelectedTile)
{
    Build(4);
    m_pDock->LabelClicked(Tile(2));
    HDRPresetCombineWindow* window = Open();
    EXPECT_EQ(window->m_pPresetComboBoxA->currentData().toInt(), 2);
    EXPECT_EQ(window->m_pPresetComboBoxB->currentIndex(), 0);
    EXPECT_EQ(ReadStack(window->m_sResultPath).name, QStringLiteral("Preset 002 + Preset 000"));
    // The combiner's tiles are plain pictures: never marked, no buttons.
    EXPECT_FALSE(window->m_pResultGroupBox->m_pLabel->m_bCheckable);
    EXPECT_FALSE(window->m_pResultGroupBox->m_pDeleteButton->isVisible());
    EXPECT_EQ(window->m_pResultGroupBox->m_pLabel->size(), QSize(596, 320));
}

TEST_F(Combiner, EveryWayOfClosingLeavesNoFileAndForeignFilesStay)
{
    // A foreign name among the user presets: the next number is past the highest one, and nothing
    // found in the folder is altered or deleted.
    WritePreset(UserFolder() + QStringLiteral("lumivexpp_vu_000000.ini"),
                PresetText(QStringLiteral("Mein Abend"), QStringLiteral("user"), 1700000000u, {QStringLiteral("MP_calcPixelSharpen")}));
    WritePreset(UserFolder() + QStringLiteral("lumivexpp_vu_000001.ini"),
                PresetText(QStringLiteral("Mein Morgen"), QStringLiteral("user"), 1700000001u, {}));
    WritePreset(UserFolder() + QStringLiteral("lumivexpp_vu_abc.ini"),
                PresetText(QStringLiteral("Fremd"), QStringLiteral("user"), 1700000002u, {}));
    Build(2);
    const QStringList before = QDir(UserFolder()).entryList(QDir::Files, QDir::Name);
    QMap<QString, QByteArray> contents;
    for (const QString& name : before)
        contents[name] = Contents(UserFolder() + name);

    struct SClose
    {
        const char* how;
        std::function<void(HDRPresetCombineWindow*)> close;
    };
    const SClose ways[] = {
        {"Abbrechen", [](HDRPresetCombineWindow* w) { QTest::mouseClick(w->m_pCancelButton, Qt::LeftButton); }},
        {"close control", [](HDRPresetCombineWindow* w) { w->close(); }},
        {"Escape", [](HDRPresetCombineWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const SClose& way : ways)
    {
        SCOPED_TRACE(way.how);
        HDRPresetCombineWindow* window = Open();
        EXPECT_EQ(window->m_sResultPath, UserFolder() + QStringLiteral("lumivexpp_vu_000002.ini"));
        window->m_pPresetComboBoxB->setFocus();
        QTest::keyClick(window->m_pPresetComboBoxB, Qt::Key_Down);
        EXPECT_TRUE(QFile::exists(window->m_sResultPath));
        EXPECT_TRUE(QFile::exists(HDRPresetCombineWindow::TempPathA()));
        EXPECT_TRUE(QFile::exists(HDRPresetCombineWindow::TempPathB()));
        way.close(window);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(QDir(UserFolder()).entryList(QDir::Files, QDir::Name), before);
        for (const QString& name : before)
            EXPECT_EQ(Contents(UserFolder() + name), contents[name]) << name.toStdString();
    }
    EXPECT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 5);
}

TEST_F(Combiner, ConfirmingAddsTheNamedPresetAsSelectedTile)
{
    Build(3);
    HDRPresetCombineWindow* window = Open();
    window->m_pPresetComboBoxB->setFocus();
    QTest::keyClick(window->m_pPresetComboBoxB, Qt::Key_Down);
    const QString reserved = window->m_sResultPath;

    // A cancelled name keeps the window, its lists and the file.
    Confirm(nullptr);
    EXPECT_EQ(m_sOffered, QStringLiteral("Preset 000 + Preset 001"));
    EXPECT_EQ(m_sInputTitle, QStringLiteral("Voreinstellungen kombinieren"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->m_pPresetComboBoxB->currentIndex(), 1);
    EXPECT_TRUE(QFile::exists(reserved));
    EXPECT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 3);

    const QString name = QStringLiteral("Mein Mix");
    Confirm(&name);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->m_bConfirmed);
    const SStack stack = ReadStack(reserved);
    EXPECT_EQ(stack.name, name);
    EXPECT_EQ(stack.category, QStringLiteral("user"));
    EXPECT_EQ(stack.kernels.size(), 3);
    EXPECT_FALSE(QFile::exists(HDRPresetCombineWindow::TempPathA()));
    EXPECT_FALSE(QFile::exists(HDRPresetCombineWindow::TempPathB()));

    // The gallery shows it as its last tile, applied and selected; one preset created.
    ASSERT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 4);
    HDRPresetGroupBox* added = Tile(3);
    EXPECT_EQ(added->m_pPostProcessing->m_sSettingsPath, reserved);
    EXPECT_TRUE(added->m_bUserPreset);
    EXPECT_TRUE(added->IsLabelHighlighted());
    EXPECT_EQ(m_pHost->m_Rendered.last(), name);
    int created = 0;
    for (const auto& entry : m_services.Statistics())
        if (entry.first == QLatin1String("m_iPresetCreated"))
            created += int(entry.second);
    EXPECT_EQ(created, 1);

    // A second combination within the same second gets a stamp of its own, past the first one's.
    window = Open();
    EXPECT_EQ(window->m_sResultPath, UserFolder() + QStringLiteral("lumivexpp_vu_000001.ini"));
    const QString second = QStringLiteral("Zweiter Mix");
    Confirm(&second);
    ASSERT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 5);
    EXPECT_GT(Tile(4)->m_pPostProcessing->m_uiTimeStamp, Tile(3)->m_pPostProcessing->m_uiTimeStamp);
    EXPECT_EQ(ReadStack(window->m_sResultPath).stamp, Tile(4)->m_pPostProcessing->m_uiTimeStamp);
    EXPECT_EQ(Tile(4)->m_pPostProcessing->GetDisplayName(), second);
}
// A combination beyond what a preset file may hold is never made: the reader would refuse it whole, so
// the window says why in the result's place and offers nothing to confirm, and a shorter choice
// afterwards combines as before. The lists are driven with the keyboard.
TEST_F(Combiner, StopsAtThePresetLimitWithAMessage)
{
    constexpr int kMax = CPostProcessing::kMaxOperators;
    const int sizes[] = {1, kMax / 2, kMax / 2 + 1, kMax};
    for (int i = 0; i < 4; ++i)
        WritePreset(FactoryFolder() + QStringLiteral("lumivexpp_v3_%1.ini").arg(i, 3, 10, QLatin1Char('0')),
                    PresetText(QStringLiteral("Lang %1").arg(sizes[i]), QStringLiteral("natural"),
                               1600000000u + uint(i),
                               QStringList(sizes[i], QStringLiteral("MP_calcPixelSharpen"))));
    Build(0);
    ASSERT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 4);
    HDRPresetCombineWindow* window = Open();
    const QString reserved = window->m_sResultPath;

    // Picks the list entry of the preset with that many operators with the arrow keys.
    const auto pick = [](GUI::CComboBox* list, int operators)
    {
        const int target = list->findText(QStringLiteral("Lang %1").arg(operators), Qt::MatchContains);
        ASSERT_GE(target, 0);
        list->setFocus();
        while (list->currentIndex() < target)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > target)
            QTest::keyClick(list, Qt::Key_Up);
        ASSERT_EQ(list->currentIndex(), target);
    };
    const struct
    {
        int a;
        int b;
    } cases[] = {
        {kMax / 2, kMax / 2},         // exactly the limit
        {kMax / 2, kMax / 2 + 1},     // one over
        {kMax, 1},                    // a full preset and one more
        {1, 1},                       // a short choice after a refused one
        {1, kMax},                    // the other way round
        {kMax / 2 + 1, kMax / 2 + 1}, // both over half
        {1, kMax / 2 + 1},            // back within the limit
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(QStringLiteral("%1 + %2").arg(c.a).arg(c.b).toStdString());
        pick(window->m_pPresetComboBoxA, c.a);
        pick(window->m_pPresetComboBoxB, c.b);
        const bool fits = c.a + c.b <= kMax;
        EXPECT_EQ(window->m_pConfirmButton->isEnabled(), fits);
        EXPECT_EQ(window->m_pResultGroupBox->isVisible(), fits);
        EXPECT_EQ(window->m_pLimitLabel->isVisible(), !fits);
        if (fits)
        {
            const SStack stack = ReadStack(reserved);
            EXPECT_EQ(stack.kernels.size(), c.a + c.b);
            EXPECT_EQ(stack.name, QStringLiteral("Lang %1 + Lang %2").arg(c.a).arg(c.b));
            continue;
        }
        EXPECT_FALSE(QFile::exists(reserved));
        EXPECT_TRUE(window->m_pLimitLabel->text().contains(QString::number(c.a + c.b)));
        EXPECT_TRUE(window->m_pLimitLabel->text().contains(QString::number(kMax)));
        // The disabled button asks no name and adds no tile.
        QTest::mouseClick(window->m_pConfirmButton, Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 4);
    }

    // The last choice fits: confirming stores it, and the stored preset loads again whole.
    const QString name = QStringLiteral("Mix");
    Confirm(&name);
    ASSERT_EQ(m_pDock->m_vPresetGroupBoxes.size(), 5);
    EXPECT_FALSE(Tile(4)->m_bInvalid);
    EXPECT_EQ(Tile(4)->m_pPostProcessing->m_vOperators.size(), 1 + kMax / 2 + 1);
}
} // namespace combiner_test
