// Shared set-up of the post-processing dock's tests: a host window that answers the dock's requests and
// counts them, the dock built on it, expert mode reached through a project file, effect stacks of real
// catalogue operators, and the open context menu picked by its entry.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "windows/browser/HDRAlgorithmBrowser.h"
#include "postprocessing/CPostProcessing.h"
#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "docks/postprocessing/_QListWidget.h"
#include "kit/HDRSlider.h"

namespace dock_fixture
{
class FakeDockHost : public QWidget, public IPostProcessingDockHost
{
public:
    QString AddonGetXmlName(int slot) const override
    {
        globalDuringBuild = g_pHDRPostProcessingDockWidget;
        return names.value(slot);
    }
    bool AddonIsValid(int slot) const override { return !names.value(slot).isEmpty(); }
    QString PostProcessingUserDataFolder() const override { return folder; }
    void highlightPostProcessingDockWidget() override { ++highlights; }
    bool ShowGeometryEditor(HDRPositionPicker*, const QString& header) override
    {
        ++geometryEdits;
        editorHeader = header;
        return true;
    }
    int ShowTextureSelector(const HDRSlider*) override
    {
        ++texturePicks;
        return textureAnswer;
    }
    void TogglePreviewModeButton() override
    {
        ++previewToggles;
        if (onPreviewToggle)
            onPreviewToggle();
    }
    void MergeAgainForPanoramaMode() override { ++merges; }
    void UpdateHDRForcedFromPostProcessing() override { ++forcedMerges; }
    void HandOverMethodToSeries() override { ++handOvers; }
    unsigned short* GetActualResultBuffer(int* width, int* height) const override
    {
        if (!resultSource)
            return IPostProcessingDockHost::GetActualResultBuffer(width, height);
        // A 2 x 1 result whose samples carry what the source says is applied now.
        const unsigned short value = static_cast<unsigned short>(resultSource() << 8);
        std::fill(std::begin(result), std::end(result), value);
        *width = 2;
        *height = 1;
        return result;
    }
    HDRAlgorithmBrowser* VariantsBrowser() override { return browser; }
    void SendToImportApplication() override { ++sends; }
    // The save question the dock asked for by the time it leaves (-1: it asked for none).
    void exit() override { exitAskMode << askForSave; }
    // The retouch area's requests: undo points, usage counts, the result it takes and the painter run.
    void SetUndo() override { ++undoPoints; }
    void CountToolUsage(const char* key) override { usage << QString::fromLatin1(key); }
    unsigned short* GetActualPPBuffer(int* width, int* height) const override
    {
        *width = ppWidth;
        *height = ppHeight;
        return ppBuffer;
    }
    bool ShowStencilPainter(const unsigned short* buffer, unsigned width, unsigned height) override
    {
        painterRuns << QList<quint64>{quint64(buffer != nullptr), width, height};
        return painterAnswer;
    }

    QMap<int, QString> names;
    int forcedMerges = 0, handOvers = 0;
    std::function<int()> resultSource;
    std::function<void()> onPreviewToggle;
    mutable unsigned short result[6] = {};
    HDRAlgorithmBrowser* browser = nullptr;
    QString folder;
    int highlights = 0, geometryEdits = 0, texturePicks = 0, previewToggles = 0, merges = 0;
    int textureAnswer = -1;
    int sends = 0;
    // The ask-to-save setting seen by each exit.
    QList<int> exitAskMode;
    int askForSave = -1;
    QString editorHeader;
    int undoPoints = 0;
    QStringList usage;
    unsigned short* ppBuffer = nullptr;
    int ppWidth = 0, ppHeight = 0;
    // Per painter run: buffer given, width, height.
    QList<QList<quint64>> painterRuns;
    bool painterAnswer = true;
    mutable HDRPostProcessingDockWidget* globalDuringBuild = nullptr;
};

// A description document of the given operators.
inline QString Doc(const QString& operators)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n") + operators +
           QStringLiteral("</operators>\n");
}

inline QString Slider(const QString& name, int maximum, const QString& extra = QString())
{
    return QStringLiteral(
               "<slider visible=\"1\" version=\"0\" style=\" \" tooltip=\"t\" name=\"%1\" low=\"a\" "
               "high=\"b\" unit=\"\" min=\"0\" max=\"%2\" default=\"0.5\" grating=\"0\" %3/>")
        .arg(name)
        .arg(maximum)
        .arg(extra);
}

// An operator of a test description: kernel, display name, type and its elements.
inline QString Op(const QString& kernel, const QString& name, const QString& type, const QString& body,
                  const QString& pano = QStringLiteral("0"))
{
    return QStringLiteral("<operator visible=\"1\" version=\"0\" pano=\"%4\" name=\"%2\" kernel=\"%1\" "
                          "type=\"%3\" precalcSmooth=\"0\">%5</operator>\n")
        .arg(kernel, name, type, pano, body);
}

// The test operator "Prüfregler": two fine sliders, a texture slider, a curve and a blend.
inline QString ProbeOperator()
{
    return Op(
        QStringLiteral("MP_calcPixelProbe"), QStringLiteral("Prüfregler"), QStringLiteral("exposure"),
        Slider(QStringLiteral("Eins"), 10000) + Slider(QStringLiteral("Zwei"), 10000) +
            Slider(QStringLiteral("Textur"), 20, QStringLiteral("hastexture=\"1\"")) +
            QStringLiteral("<spline visible=\"1\" version=\"0\" tooltip=\"t\" name=\"Kurve\" category=\"1\" "
                           "default=\"1\"/><combo visible=\"1\" version=\"0\" tooltip=\"t\"/>"));
}

// One parameter of a stack operator: kind and its first values.
struct P
{
    int kind;
    std::vector<float> values;
};

class DockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_host.folder = m_home.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        m_dock.reset();
        HDRPostProcessingDockWidget::SetBuiltInDescription(QString());
    }

    // Builds the dock; returns what it printed.
    std::string Build()
    {
        ::testing::internal::CaptureStdout();
        m_dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Expertenmodus"), &m_host);
        m_host.resize(HDRDockWidget::kDockWidth, 900);
        const std::string out = ::testing::internal::GetCapturedStdout();
        m_renders = 0;
        QObject::connect(m_dock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing,
                         m_dock.get(), [this] { ++m_renders; });
        QObject::connect(m_dock.get(), &HDRPostProcessingDockWidget::askForSaveChanged, m_dock.get(),
                         [this](bool ask) { m_host.askForSave = ask ? 1 : 0; });
        return out;
    }

    // Writes an add-on description into slot `slot`.
    void AddAddon(int slot, const QString& text)
    {
        const QString dir = m_host.folder + QStringLiteral("Addons/xml/");
        QDir().mkpath(dir);
        const QString name = QStringLiteral("addon%1.xml").arg(slot);
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        m_host.names[slot] = name;
    }

    // Loads a project group of the given keys into the dock (as a project open does).
    void LoadKeys(const QList<QPair<QString, QVariant>>& keys)
    {
        QSettings settings(m_home.path() + QStringLiteral("/load.ini"), QSettings::IniFormat);
        settings.clear();
        for (const auto& key : keys)
            settings.setValue(key.first, key.second);
        m_dock->LoadProject(settings, QString());
    }

    // Expert mode: the project file's road.
    void EnterExpertMode()
    {
        LoadKeys({{QStringLiteral("PostProcessingDock/SplittedModeExpertChecked"), true},
                  {QStringLiteral("PostProcessingDock/SplittedModeFinishChecked"), false}});
    }

    // Appends an operator of catalogue entry `index` with the given parameters to the stack.
    void AddOperator(CPostProcessing& stack, int index, const std::vector<P>& params, bool active = true)
    {
        stack.m_vOperators.resize(stack.m_vOperators.size() + 1);
        SOperator& op = stack.m_vOperators.last();
        const SOperator& record = m_dock->m_vOperators.at(index);
        op.sKernel = record.sKernel;
        op.uiId = record.uiId;
        op.sName = QStringLiteral("gespeichert");
        op.eType = record.eType;
        op.bActive = active;
        for (const P& p : params)
        {
            SParameter parameter;
            parameter.eType = p.kind;
            for (size_t i = 0; i < p.values.size(); ++i)
                parameter.pfValues[i] = p.values[i];
            op.vParameters.append(parameter);
        }
    }

    // A stack of the given operators (catalogue index and activity), each with one slider value.
    void MakeStack(CPostProcessing& stack, const std::vector<std::pair<int, bool>>& operators)
    {
        stack.SetDisplayName(QStringLiteral("Teststapel"));
        for (const auto& o : operators)
            AddOperator(stack, o.first, {{0, {0.3f}}}, o.second);
    }

    // Shows the host window with the dock in it.
    void Show()
    {
        m_dock->resize(HDRDockWidget::kDockWidth, 900);
        m_host.show();
        m_dock->show();
        QCoreApplication::processEvents();
    }

    _QListWidget* List() const { return m_dock->m_pChosenFilterListWidget; }
    QListWidgetItem* Row(int i) const { return List()->item(i); }

    // Clicks a row's check box as a user does.
    void ClickCheckBox(int row)
    {
        QListWidget* list = List();
        const QRect rect = list->visualItemRect(list->item(row));
        QStyleOptionViewItem option;
        option.rect = rect;
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    }

    // Opens the list's context menu at `pos` (viewport coordinates), as the window system does for a
    // right click, hands the open menu's entries to `seen` (a separator as null) and clicks the entry
    // `pick` on the menu (null: closes it).
    void RightClick(QListWidget* list, const QPoint& pos, QList<QAction*>* seen,
                    std::function<QAction*(QMenu*)> pick)
    {
        bool shown = false;
        std::function<void(int)> poll;
        poll = [&](int left)
        {
            QTimer::singleShot(10,
                               [&, left]
                               {
                                   auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                                   if (!menu)
                                   {
                                       if (left > 0)
                                           poll(left - 1);
                                       return;
                                   }
                                   shown = true;
                                   if (seen)
                                   {
                                       // Separators die with the menu: they are noted as null.
                                       seen->clear();
                                       for (QAction* a : menu->actions())
                                           seen->append(a->isSeparator() ? nullptr : a);
                                   }
                                   QAction* action = pick ? pick(menu) : nullptr;
                                   if (action)
                                       QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                                         menu->actionGeometry(action).center());
                                   else
                                       menu->close();
                               });
        };
        poll(300);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list->viewport(), &event);
        EXPECT_TRUE(shown);
    }

    QTemporaryDir m_home;
    FakeDockHost m_host;
    std::unique_ptr<HDRPostProcessingDockWidget> m_dock;
    int m_renders = 0;
};
} // namespace dock_fixture
