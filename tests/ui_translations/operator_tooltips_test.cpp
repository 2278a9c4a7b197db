// The descriptions the operator lists show when an entry is hovered: every operator of the built-in
// catalogues and of the factory add-on has one under "tooltip " + kernel name in each shipped
// language, and hovering a row of the post-processing dock's effect stack and of the merge dock's
// method list shows it (never the key). The shown tips are grabbed into the test's folder
// ("operator-tooltip-<dock>-<locale>.png") to be looked at.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "addon_host.h"
#include "postprocessing/CPostProcessing.h"
#include "docks/merge/HDROperatorDockWidget.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"
#include "docks/postprocessing/_QListWidget.h"
#include "translations_support.h"

using namespace Translations;

namespace
{
struct SOperatorKey
{
    QString context;
    QString kernel;
};

// The kernel names of a description file, in the context the docks translate its texts in.
void ReadKernels(const QString& file, const QString& context, std::vector<SOperatorKey>& out)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader xml(&f);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("operator"))
            out.push_back({context, xml.attributes().value(QLatin1String("kernel")).toString()});
    ASSERT_FALSE(xml.hasError()) << file.toStdString() << ": " << xml.errorString().toStdString();
}

std::vector<SOperatorKey> AllOperators()
{
    std::vector<SOperatorKey> all;
    ReadKernels(SourceDir() + QStringLiteral("/ui/resources/operators/HDROperators.xml"),
                QStringLiteral("HDROperators.xml"), all);
    ReadKernels(SourceDir() + QStringLiteral("/ui/resources/operators/PPOperators.xml"),
                QStringLiteral("PPOperators.xml"), all);
    // The post-processing dock words the factory add-on's texts in its built-in context.
    ReadKernels(SourceDir() + QStringLiteral("/resources/addons/halvero/xml/halvero_effects.xml"),
                QStringLiteral("PPOperators.xml"), all);
    return all;
}

QString Key(const QString& kernel)
{
    return QStringLiteral("tooltip ") + kernel;
}

// The compiled catalogue's wording of an operator's description; empty when it has none.
QString Described(const QTranslator& catalogue, const SOperatorKey& op)
{
    const QByteArray context = op.context.toUtf8(), key = Key(op.kernel).toUtf8();
    return catalogue.translate(context.constData(), key.constData());
}

// Hovers the row of a list with the mouse, asks for its tip as the platform does when the mouse
// rests, and returns the text the tip shows (grabbed to `png`).
QString HoverTip(QListWidget* list, int row, const QString& png)
{
    QToolTip::hideText();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseMove(list->viewport(), at - QPoint(2, 0));
    QTest::mouseMove(list->viewport(), at);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    QCoreApplication::processEvents();
    const QString shown = QToolTip::text();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
        {
            EXPECT_TRUE(w->grab().save(png)) << png.toStdString();
        }
    QToolTip::hideText();
    return shown;
}

class OperatorTooltips : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        m_locale = QString::fromLatin1(GetParam());
        ASSERT_TRUE(m_catalogue.load(QStringLiteral("hdrhalvero_") + m_locale, CompiledQmDir()))
            << m_locale.toStdString();
        ASSERT_TRUE(m_german.load(QStringLiteral("hdrhalvero_de_DE"), CompiledQmDir()));
        QCoreApplication::installTranslator(&m_catalogue);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&m_catalogue); }

    // What a hovered row must show: the catalogue's description, not the key, and in English and
    // French not the German one.
    void ExpectDescription(const QString& shown, const SOperatorKey& op, const char* dock)
    {
        const QString expected = Described(m_catalogue, op);
        ASSERT_FALSE(expected.isEmpty()) << op.kernel.toStdString();
        EXPECT_EQ(PlainText(shown).trimmed(), expected) << dock << " " << op.kernel.toStdString();
        EXPECT_FALSE(PlainText(shown).contains(QLatin1String("tooltip"))) << dock;
        if (m_locale != QLatin1String("de_DE"))
        {
            EXPECT_NE(expected, Described(m_german, op)) << dock << " " << op.kernel.toStdString();
        }
    }

    QString m_locale;
    QTranslator m_catalogue, m_german;
};
} // namespace

// Every operator kernel has a description in all three compiled catalogues; English and French
// ones are worded in their language, not copied from the German.
TEST(OperatorTooltipCatalogue, EveryOperatorHasADescriptionInEveryLanguage)
{
    const std::vector<SOperatorKey> all = AllOperators();
    ASSERT_GT(all.size(), 200u);
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral("hdrhalvero_de_DE"), CompiledQmDir()));
    for (const QString& locale : Locales())
    {
        QTranslator catalogue;
        ASSERT_TRUE(catalogue.load(QStringLiteral("hdrhalvero_") + locale, CompiledQmDir()))
            << locale.toStdString();
        QStringList missing;
        for (const SOperatorKey& op : all)
        {
            const QString text = Described(catalogue, op);
            if (text.trimmed().isEmpty() || text == Key(op.kernel) || ReadsAsKey(text) ||
                (locale != QLatin1String("de_DE") && text == Described(german, op)))
                missing << op.context + QStringLiteral(": ") + Key(op.kernel);
        }
        EXPECT_TRUE(missing.isEmpty()) << missing.size() << " operator description(s) missing in "
                                       << locale.toStdString() << ":\n"
                                       << missing.join(QLatin1Char('\n')).toStdString();
    }
}

// A hovered row of the effect stack (a built-in and a factory add-on effect) and of the merge
// dock's method list shows the operator's description in the language.
TEST_P(OperatorTooltips, HoveredRowsShowTheDescription)
{
    // The post-processing dock with the factory add-on, in expert mode with a stack of two effects.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    CAddonHost host;
    ASSERT_TRUE(host.InstallFactoryAddon(home));
    ::testing::internal::CaptureStdout();
    auto dock = std::make_unique<HDRPostProcessingDockWidget>(QStringLiteral("Post-Processing"), &host);
    ::testing::internal::GetCapturedStdout();
    std::vector<SOperatorKey> stacked;
    CPostProcessing stack;
    stack.SetDisplayName(QStringLiteral("Tipps"));
    for (const char* kernel : {"MP_calcPixelTMfattal", "MP_calcPixelBorder"})
        for (const SOperator& record : dock->m_vOperators)
            if (record.sKernel == QLatin1String(kernel))
            {
                SOperator op;
                op.sKernel = record.sKernel;
                op.uiId = record.uiId;
                op.sName = record.sName;
                op.eType = record.eType;
                op.bActive = true;
                op.vParameters = record.vParameters;
                stack.m_vOperators.append(op);
                stacked.push_back({QStringLiteral("PPOperators.xml"), record.sKernel});
            }
    ASSERT_EQ(stacked.size(), 2u);
    host.resize(340, 900);
    dock->setGeometry(0, 0, 340, 900);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    dock->m_pExpertModeButton->click();
    dock->SetCurrentPostProcessing(&stack);
    QCoreApplication::processEvents();
    QListWidget* list = dock->m_pChosenFilterListWidget;
    ASSERT_EQ(list->count(), 2);
    ASSERT_TRUE(list->isVisible());
    for (int row = 0; row < 2; ++row)
    {
        const QString png = QDir::current().absoluteFilePath(QStringLiteral("operator-tooltip-stack%1-").arg(row) +
                                                             m_locale + QStringLiteral(".png"));
        ExpectDescription(HoverTip(list, row, png), stacked[static_cast<size_t>(row)], "effect stack");
    }
    dock->m_pCurrentPostProcessing = nullptr;
    dock.reset();
    host.hide();

    // The merge dock's method list.
    QWidget parent;
    ::testing::internal::CaptureStdout();
    auto* merge = new HDROperatorDockWidget(QStringLiteral("HDR Algorithmen"), &parent);
    ::testing::internal::GetCapturedStdout();
    parent.resize(340, 1000);
    merge->setGeometry(0, 0, 340, 1000);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QListWidget* methods = merge->m_pOperatorListWidget;
    ASSERT_GT(methods->count(), 1);
    ASSERT_TRUE(methods->isVisible());
    const int row = 1;
    const SOperatorKey method{QStringLiteral("HDROperators.xml"),
                              methods->item(row)->data(Qt::UserRole).toString()};
    const QString png =
        QDir::current().absoluteFilePath(QStringLiteral("operator-tooltip-merge-") + m_locale + QStringLiteral(".png"));
    ExpectDescription(HoverTip(methods, row, png), method, "merge methods");
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, OperatorTooltips, ::testing::Values("de_DE", "en_GB", "fr_FR"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param).substr(0, 2); });
