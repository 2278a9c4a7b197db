/*
 * Fills the dock's operator catalogue from XML descriptions and makes the widgets of an operator's
 * parameter page on demand. Each accepted operator element becomes a list item, a record, an empty
 * widget set, a pending element and an empty titled page, and these five share one index.
 * BuildParameterPage later consumes the pending element and fills the page and its set; the
 * subscript of the widget sets leads there, so asking for a set is enough to get its widgets.
 * Kernel names are unique without regard to letter case, so the description read first wins.
 * Descriptions are accepted until m_bCatalogueComplete is set; from then on other threads may
 * query the kernel list.
 */
#include "docks/postprocessing/HDRPostProcessingDockWidget.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "document/CDocument.h"
#include "host/COptions.h"
#include "io/CTextureLoader.h"
#include "MP_calc.h"
#include "docks/postprocessing/HDRPostProcessingDockWidget_parts.h"
#include "docks/postprocessing/IPostProcessingDockHost.h"
#include "kit/GUIBaseWidgets.h"
#include "kit/GUISpinBox.h"
#include "kit/HDRSlider.h"
#include "preview/HDRPositionPicker.h"
#include "services/COptionAnswers.h"

HDRPostProcessingDockWidget* g_pHDRPostProcessingDockWidget = nullptr;

// Red, green, blue and alpha. An alpha of 28 out of 255 is a tint of about 11 percent, so the item
// text stays readable on it. The index is the category number; the eighth colour has no matching
// name in s_apszCategories, and the catalogue loop below does not choose it.
const QColor HDRPostProcessingDockWidget::s_PPOperatorColors[8] = {
    QColor(255, 127, 57, 28), QColor(248, 255, 57, 28), QColor(118, 255, 57, 28), QColor(57, 255, 211, 28),
    QColor(57, 99, 255, 28),  QColor(187, 57, 255, 28), QColor(255, 57, 178, 28), QColor(128, 128, 128, 28)};

// The position is the category number that goes into a record's eType and picks its colour, so
// reordering the names changes both. They are compared exactly, letter case included, with the
// "type" attribute of an operator.
const char* const HDRPostProcessingDockWidget::s_apszCategories[7] = {
    "tonemapping", "enhance", "geometry", "exposure", "color", "smooth", "artwork"};

// The order is the order of the list on screen, while the id is what identifies the mode: the ids
// 0 to 31 each occur once, out of sequence. The array size has to match the rows, because a
// missing row would be zero-filled and show up as one more separator at the end.
const HDRPostProcessingDockWidget::SBlendEntry HDRPostProcessingDockWidget::s_aBlendEntries[38] = {
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Normal"), 0},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Aufhellen"), 1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Abdunkeln"), 2},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Durchschnitt"), 4},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Multiplizieren"), 3},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Länge"), 5},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Doppelte Stärke"), 6},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Kubisch"), 26},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Euklidisch"), 27},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Überblenden"), 30},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Differenz"), 7},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negation"), 8},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Ausschluss"), 10},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Invers Addieren"), 31},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Negativ Multiplizieren"), 9},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Weiches Licht"), 12},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Hartes Licht"), 13},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lineares Licht"), 18},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Strahlendes Licht"), 19},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Lichtpunkt"), 20},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig abwedeln"), 14},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbig nachbelichten"), 15},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear abwedeln"), 16},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Linear nachbelichten"), 17},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Reflektieren"), 22},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Leuchten"), 23},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe expandieren"), 28},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Farbe komprimieren"), 29},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Harte Mischung"), 21},
    {nullptr, -1},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Quadratische Division"), 11},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Phoenix"), 24},
    {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Blendmode Division"), 25}};

namespace PostProcessingDockParts
{
// The tags make Qt treat the tip as rich text. The text goes in as it is, so a "<" or "&" in it
// counts as markup.
QString ToolTip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// The context has to be the one the QT_TRANSLATE_NOOP entries were marked with; under another
// context the lookup finds nothing and returns the key itself.
QString Tr(const char* key)
{
    return QCoreApplication::translate("HDRPostProcessingDockWidget", key);
}

// Prints the whole milliseconds since the stamp, then restarts the stamp. Because the restart
// comes after the output, the next line measures its own step without the time spent printing this
// one.
void TimingLine(double& stamp, const char* step)
{
    std::printf(" %d ms - %s\n", static_cast<int>(MP_UI_CalcTimeDifference(stamp)), step);
    std::fflush(stdout);
    stamp = MP_UI_GetActualTime();
}

bool SafetyQuestionsOn()
{
    return OptionAnswers::SafetyQuestions();
}

bool PreviewModeOn()
{
    return COptions::getInstance()->m_bPreviewMode;
}
} // namespace PostProcessingDockParts

namespace
{
QString g_sBuiltInDescription;

// Gives each widget it watches a style sheet when the widget is first shown. A combo box builds its
// pop-up list as soon as its style or font changes; the pages' boxes stay hidden until they are needed.
class CStyleSheetOnFirstShow : public QObject
{
public:
    CStyleSheetOnFirstShow(const QString& sheet, QObject* parent) : QObject(parent), m_sSheet(sheet) {}

    // One filter object serves many widgets and acts once for each of them, on its first show.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The widget check is what permits the static_cast below, as an event filter can be
        // installed on a QObject of another kind.
        if (event->type() == QEvent::Show && watched->isWidgetType())
        {
            // Removed before the sheet is set, so the restyling that follows, and later shows, no
            // longer pass through here.
            watched->removeEventFilter(this);
            static_cast<QWidget*>(watched)->setStyleSheet(m_sSheet);
        }
        // False lets the show event go on to the widget; true would swallow it.
        return false;
    }

private:
    const QString m_sSheet;
};

// Serves twice: as the name shown in messages about the built-in description and as the
// translation context of description texts, those of add-ons included. Changing it detaches the
// existing translations.
const char* const kBuiltInName = "PPOperators.xml";

using PostProcessingDockParts::ToolTip;

QString DockTr(const char* key)
{
    return PostProcessingDockParts::Tr(key);
}

// Attribute readings of a description.
bool Flag(const QDomElement& e, const char* name)
{
    // Exactly "1" counts as set. A missing attribute, "true" or "yes" reads as false.
    return e.attribute(QLatin1String(name)) == QLatin1String("1");
}
int Int(const QDomElement& e, const char* name)
{
    // A missing or malformed number reads as 0, so an element without "version" passes the checks
    // against version 3.
    return e.attribute(QLatin1String(name)).toInt();
}
unsigned UInt(const QDomElement& e, const char* name)
{
    // A negative number does not parse as unsigned and reads as 0.
    return e.attribute(QLatin1String(name)).toUInt();
}
float Real(const QDomElement& e, const char* name)
{
    // Parsed with a decimal point whatever the system's locale is: "0.5" is read, "0,5" gives 0.
    return e.attribute(QLatin1String(name)).toFloat();
}
// The attribute's own text is the translation key, handed over as UTF-8. Without a translation the
// text comes back unchanged, so an add-on can do without one.
QString Translated(const QDomElement& e, const char* name)
{
    const QByteArray text = e.attribute(QLatin1String(name)).toUtf8();
    return QCoreApplication::translate(kBuiltInName, text.constData());
}
// For values that must not change with the language: the kernel and the type are compared as keys,
// and a translated one would no longer match.
QString Plain(const QDomElement& e, const char* name)
{
    return e.attribute(QLatin1String(name));
}
// A parameter element is enabled when it is visible and of a version this program reads.
bool ElementEnabled(const QDomElement& e)
{
    // An element that fails this test still gets its widget, hidden or disabled, so that positions
    // in the widget sets keep matching the order of the elements in the description.
    return Int(e, "version") <= 3 && Flag(e, "visible");
}

// Finds elements at any depth below the parent, in document order. The copy into a list lets
// callers walk the elements without going back to the live node list.
QList<QDomElement> Elements(const QDomElement& parent, const char* tag)
{
    QList<QDomElement> list;
    const QDomNodeList nodes = parent.elementsByTagName(QLatin1String(tag));
    for (int i = 0; i < nodes.count(); ++i)
        list.append(nodes.at(i).toElement());
    return list;
}

void PrintLine(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Reads a description; the document keeps what was read before a syntax error.
QDomDocument ReadDescription(QFile& file, const QString& shownPath, bool addon)
{
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    if (doc.setContent(&file, &message, &line, &column))
    {
        // Success is reported for add-ons alone, an error for both kinds. The document is returned
        // in either case, so callers do not learn of the error from the result.
        if (addon)
            PrintLine(QStringLiteral("Addon XML ") + shownPath + QStringLiteral(" successful"));
    }
    else
        PrintLine(QStringLiteral("ERROR in ") + shownPath + QStringLiteral(": ") + message +
                  QStringLiteral(" at line ") + QString::number(line) + QStringLiteral(" column ") +
                  QString::number(column));
    return doc;
}

// An add-on's description name must name a file in the add-on folder itself.
bool IsPlainFileName(const QString& name)
{
    // Both separators are refused on every platform, and so is a null character, which would end
    // the name early in a C string. For example "tone.xml" passes, while "../tone.xml" and
    // "sub\tone.xml" do not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}
} // namespace

// The path is merely stored. It is read when AddBuiltInDescription runs, so it has to be set
// before the dock is constructed.
void HDRPostProcessingDockWidget::SetBuiltInDescription(const QString& path)
{
    g_sBuiltInDescription = path;
}

void HDRPostProcessingDockWidget::AddBuiltInDescription()
{
    const QString path =
        g_sBuiltInDescription.isEmpty() ? QStringLiteral(":/operators/PPOperators.xml") : g_sBuiltInDescription;
    QFile file(path);
    // Stays empty when the file cannot be opened. The call below then adds no operators, and
    // nothing is printed about it.
    QDomDocument doc;
    if (file.open(QIODevice::ReadOnly))
    {
        doc = ReadDescription(file, QLatin1String(kBuiltInName), false);
        file.close();
    }
    AddToStackedWidgetFromDoc(doc);
}

// Slots are read in ascending order. When two add-ons describe the same kernel, the lower slot
// keeps it, because AddToStackedWidgetFromDoc skips kernels already listed.
void HDRPostProcessingDockWidget::AddAddonDescriptions()
{
    for (int slot = 0; slot < IPostProcessingDockHost::kAddonSlots; ++slot)
        AddAddonDescription(slot);
}

void HDRPostProcessingDockWidget::AddAddonDescription(int slot)
{
    if (!m_pHost || m_bCatalogueComplete.load(std::memory_order_acquire))
        return;
    const QString name = m_pHost->AddonGetXmlName(slot);
    if (name.isEmpty() || !m_pHost->AddonIsValid(slot))
        return;
    // The name comes from a package: anything but a plain file name would read outside the folder.
    if (!IsPlainFileName(name))
        return;
    // Nothing is put between the folder and "Addons", so the host's folder has to end in a slash.
    const QString path = m_pHost->PostProcessingUserDataFolder() + QStringLiteral("Addons/xml/") + name;
    QFile file(path);
    // An add-on without a readable file is passed over silently; the remaining slots are still
    // tried.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDomDocument doc = ReadDescription(file, path, true);
    AddToStackedWidgetFromDoc(doc);
    file.close();
}

bool HDRPostProcessingDockWidget::IsKernelInWidgetList(const QString& kernel) const
{
    // Before the catalogue is complete only the constructor's own thread may read the list.
    if (!m_bCatalogueComplete.load(std::memory_order_acquire) && thread() != QThread::currentThread())
        return false;
    // Until the flag is set, another thread gets false for every kernel, so an early false there
    // does not mean that the kernel is unknown.
    return m_KernelList.contains(kernel, Qt::CaseInsensitive);
}

// Per accepted operator, appends one entry to the item list, the records, the pending elements,
// the widget sets and the page stack. These must stay in step, since one index addresses them all;
// a new skip condition therefore belongs before the first append. The page stack has to exist
// already and may hold no other pages ahead of these.
void HDRPostProcessingDockWidget::AddToStackedWidgetFromDoc(QDomDocument doc)
{
    // Once the flag is set, other threads read the kernel list without a lock, so nothing may be
    // appended any more.
    if (m_bCatalogueComplete.load(std::memory_order_acquire))
        return;
    const QDomNodeList operators = doc.elementsByTagName(QStringLiteral("operator"));
    // Records and widget sets are large: room for the whole document at once instead of growing.
    m_vOperators.reserve(m_vOperators.size() + operators.count());
    m_aParameterSets.m_aSets.reserve(m_aParameterSets.m_aSets.size() + operators.count());
    m_vPendingPageElements.reserve(m_vPendingPageElements.size() + operators.count());
    // The pages' widgets are made from the document's elements later: the document stays.
    m_lPageDescriptions.append(doc);
    // A type none of the seven names keeps the category of the operator accepted before it.
    int category = 1;
    for (int n = 0; n < operators.count(); ++n)
    {
        const QDomElement op = operators.at(n).toElement();
        // A skipped operator uses up no index, so catalogue indexes are not the element numbers of
        // the description.
        if (!Flag(op, "visible") || Int(op, "version") > 3)
            continue;
        const QString name = Translated(op, "name");
        const QString kernel = Plain(op, "kernel");
        // Covers repeats within this document as well as kernels from descriptions read earlier:
        // after "Blur", a later "blur" is dropped whole, page included.
        if (m_KernelList.contains(kernel, Qt::CaseInsensitive))
            continue;
        m_KernelList.append(kernel);
        // The hash is narrowed to unsigned and depends on the letter case, unlike the duplicate
        // check above. Two spellings of one kernel give different ids, so a lookup by id alone can
        // miss an operator that its name would find.
        const unsigned id = static_cast<unsigned>(qHash(kernel));
        // The text is kept as the grouping key below even if it is none of the seven names; just
        // the category falls back. After an accepted operator of type "color" an unknown type gets
        // 4, and as the first accepted one of its document it gets 1.
        const QString type = Plain(op, "type");
        for (int c = 0; c < 7; ++c)
            if (type == QLatin1String(s_apszCategories[c]))
                category = c;

        // Created without a list widget, so it is not on show yet and no list owns it.
        auto* item = new QListWidgetItem(nullptr, 0);
        m_aOperatorListItems.append(item);
        // The map sorts its keys, so m_TypeList is what remembers the order in which the types
        // first appeared.
        if (!m_TypeItemMap.contains(type))
        {
            m_TypeList.append(type);
            m_TypeItemMap.insert(type, QList<QListWidgetItem*>());
        }
        m_TypeItemMap[type].append(item);
        item->setData(Qt::DisplayRole, name);
        item->setData(Qt::UserRole, id);
        item->setBackground(s_PPOperatorColors[category]);

        // The records are large (their parameter rows are inline, none in use yet): moved, not copied.
        SOperator record;
        record.sKernel = kernel;
        record.uiId = id;
        record.sName = name;
        record.eType = category;
        record.bActive = true;
        record.iprecalcSmooth = Int(op, "precalcSmooth");
        record.bReadBWPoint = Flag(op, "readBWpoint");
        record.bCalcBW = Flag(op, "calcBW");
        record.bCalcGradation = Flag(op, "calcGradation");
        record.bPano = Flag(op, "pano");
        m_vOperators.append(std::move(record));

        // The texture slots a texture slider can reach are needed from the start: the load of the
        // texture table follows the catalogue, whether or not the page has its widgets yet.
        for (const QDomElement& e : Elements(op, "slider"))
        {
            // Visibility is not asked for: a hidden texture slider gets its widget and a value
            // too. A range of 0 to 5000 marks the slots 0 to 1023.
            if (!Flag(e, "hastexture"))
                continue;
            // Only the engine's slots, whatever range the description gives.
            TextureLoader::MarkNeeded(Int(e, "min"), std::min(Int(e, "max"), 1023));
        }

        // The page itself, titled; its widgets come with BuildParameterPage.
        m_vPendingPageElements.append(op);
        // The empty set reserves the index, so Built() can be called for this page before its
        // widgets exist.
        m_aParameterSets.m_aSets.append(SParameterSet());
        auto* page = new QGroupBox(this);
        m_pParameterStackedWidget->addWidget(page);
        auto* layout = new QVBoxLayout(page);
        layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // Ties the page to its layout's size hint, so that it grows by itself when
        // BuildParameterPage adds rows.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setContentsMargins(9, 0, 10, 11);
        layout->addSpacing(5);
        page->setTitle(name);
    }
}

// Const for the caller, yet the first access may create widgets through the owner pointer, so it
// belongs on the GUI thread. The index must be valid: BuildParameterPage ignores a bad one, but
// the array access after it does not. The reference holds until another set is appended.
const HDRPostProcessingDockWidget::SParameterSet&
HDRPostProcessingDockWidget::CParameterSets::operator[](int i) const
{
    // Costs next to nothing once the page is made, because its pending element is null then.
    m_pOwner->BuildParameterPage(i);
    return m_aSets[i];
}

void HDRPostProcessingDockWidget::BuildAllParameterPages()
{
    for (int idx = 0; idx < m_vPendingPageElements.size(); ++idx)
        BuildParameterPage(idx);
}

void HDRPostProcessingDockWidget::setDocument(CDocument* document)
{
    m_pDocument = document;
    for (int i = 0; i < m_aParameterSets.size(); ++i)
    {
        // Built() instead of the subscript, which would make the widgets of all pages just to hand
        // on a pointer. Pages without widgets have empty groups here and take m_pDocument at the
        // end of BuildParameterPage.
        const SParameterSet& set = m_aParameterSets.Built(i);
        for (auto* group : {&set.m_aPositionPickers, &set.m_aLinePickers, &set.m_aColorPickers,
                            &set.m_aSplinePickers, &set.m_aGeometryPickers})
            for (HDRPositionPicker* picker : *group)
                picker->setDocument(document);
    }
}

// Makes the widgets kind by kind: blend boxes, geometry, sliders, lines, positions, splines,
// colours. The rows on the page follow that order and not the mixed order of the description;
// within a kind the description's order is kept. At the end the page catches up with the dock
// state that earlier pages were given directly.
void HDRPostProcessingDockWidget::BuildParameterPage(int idx)
{
    // A bad index, a page already made and an index without a page in the stack all end here
    // without effect, which is why callers need not check first.
    if (idx < 0 || idx >= m_vPendingPageElements.size() || m_vPendingPageElements[idx].isNull() ||
        idx >= m_pParameterStackedWidget->count())
        return;
    const QDomElement op = m_vPendingPageElements[idx];
    // Taken off the list before the first widget is made. Should something called during the build
    // ask for the same page again, it returns at the test above and sees an empty set instead of
    // making the widgets twice.
    m_vPendingPageElements[idx] = QDomElement();
    // The casts rely on AddToStackedWidgetFromDoc, which makes each page a QGroupBox with a
    // QVBoxLayout.
    auto* page = static_cast<QGroupBox*>(m_pParameterStackedWidget->widget(idx));
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    if (!m_pSmallFontOnShow)
        m_pSmallFontOnShow = new CStyleSheetOnFirstShow(QStringLiteral("font: 10px;"), this);
    QObject* smallFontOnShow = m_pSmallFontOnShow;
    // Made while the page is on show, the widgets would show one event-loop turn late: made hidden.
    const bool shown = page->isVisible();
    if (shown)
        page->hide();
    // The old value is put back at the end instead of false, so that a build nested in another one
    // leaves the flag set for the outer one.
    const bool wasBuilding = m_bBuildingParameterPage;
    m_bBuildingParameterPage = true;
    {
        // Filled locally and moved into the catalogue at the end, so a half-filled set is not
        // visible from outside.
        SParameterSet set;

        for (const QDomElement& e : Elements(op, "combo"))
        {
            const QString tip = Translated(e, "tooltip");
            auto* browser = new QPushButton(this);
            browser->setFlat(true);
            browser->setIcon(QIcon::fromTheme(QStringLiteral("HDRBrowser")));
            browser->setToolTip(ToolTip(DockTr(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip LayerMode Browser Button"))));
            browser->setFixedSize(32, 26);
            browser->setCheckable(false);
            browser->hide();
            connect(browser, &QPushButton::clicked, this,
                    &HDRPostProcessingDockWidget::layermodeTypBrowserButtonClicked);
            auto* box = new GUI::CComboBox(page);
            for (const SBlendEntry& entry : s_aBlendEntries)
            {
                // The id travels as item data because separators take up list positions as well:
                // "Multiplizieren" sits at index 5 but has id 3. The mode is to be read from the
                // data, not from the index.
                if (entry.text)
                    box->addItem(DockTr(entry.text), entry.id);
                else
                    box->insertSeparator(box->count());
            }
            box->setToolTip(ToolTip(tip));
            // Has to follow the filling loop. The pop-up then shows all 38 rows, separators
            // included, without scrolling.
            box->setMaxVisibleItems(box->count());
            box->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            box->installEventFilter(smallFontOnShow);
            box->setCurrentIndex(0);
            box->hide();
            // Connected after the filling and the start index, so neither of them reports a
            // change.
            connect(box, &QComboBox::currentIndexChanged, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            auto* opacity = new GUI::CDoubleSpinBox(this);
            opacity->setToolTip(ToolTip(DockTr(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip LayerEffekt SpinBox"))));
            opacity->setFixedSize(55, 22);
            opacity->setDecimals(0);
            // Set before the value, since a spin box clamps a new value to the range in force.
            opacity->setRange(0, 100);
            opacity->setSingleStep(10);
            opacity->setAccelerated(true);
            opacity->setValue(100);
            opacity->setSuffix(QStringLiteral("%"));
            opacity->setContextMenuPolicy(Qt::NoContextMenu);
            // The change is reported when typing is finished: entering 50 does not first report 5.
            opacity->setKeyboardTracking(false);
            opacity->hide();
            connect(opacity, &QDoubleSpinBox::valueChanged, this,
                    &HDRPostProcessingDockWidget::opactiySpinBoxValueChanged);
            // Both lists grow together, so a blend box and its opacity box have the same index.
            set.m_aBlendModeComboBoxes.append(box);
            set.m_aOpacitySpinBoxes.append(opacity);
        }

        for (const QDomElement& e : Elements(op, "geometry"))
        {
            // Decides only whether the picker reacts; picker and buttons are made hidden in either
            // case.
            const bool enabled = ElementEnabled(e);
            auto* picker = new HDRPositionPicker(HDRPositionPicker::eGeometry, Translated(e, "name"), page,
                                                 HDRPositionPicker::eGradation);
            picker->setFixedWidth(253);
            // The picker and its buttons are one block, hidden as a whole: it takes no room on the
            // page (a spacing of its own would pull the rows below it into the page's title).
            auto* block = new QVBoxLayout();
            block->setSpacing(0);
            layout->addLayout(block);
            block->addWidget(picker);
            picker->setToolTip(ToolTip(Translated(e, "tooltip")));
            picker->hide();
            picker->setEnabled(enabled);
            // Gives the points 0 to 127 a default before the reset that uses it. The signal is
            // connected after both, so the set-up does not look like an edit.
            for (unsigned k = 0; k < 128; ++k)
                picker->SetDefaultValue(0.0f, 0.0f, k);
            picker->ResetToDefaultValues(false);
            connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            set.m_aGeometryPickers.append(picker);
            auto* row = new QHBoxLayout();
            block->addLayout(row);
            struct SButton
            {
                const char* tip;
                const char* icon;
                int width;
                Qt::Alignment align;
                // Doubles as the mark of the button's role: the loop below recognises the paste
                // button by comparing this pointer. Each geometry element adds one button to each
                // of the four lists, so a picker and its buttons share an index.
                QVarLengthArray<QPushButton*, 256>* group;
            };
            const SButton buttons[4] = {
                {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButton Select"), "GeometryEdit", 52, Qt::AlignLeft | Qt::AlignVCenter,
                 &set.m_aGeometryEditButtons},
                {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonCopy Select"), "GeometryCopy", 32, Qt::AlignRight | Qt::AlignVCenter,
                 &set.m_aGeometryCopyButtons},
                {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonPaste Select"), "GeometryPaste", 32, Qt::AlignLeft,
                 &set.m_aGeometryPasteButtons},
                {QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip GeometryButtonClear Select"), "GeometryDelete", 40, Qt::AlignRight,
                 &set.m_aGeometryDeleteButtons}};
            for (const SButton& b : buttons)
            {
                auto* button = new QPushButton(page);
                button->hide();
                button->setToolTip(ToolTip(DockTr(b.tip)));
                button->setIcon(QIcon::fromTheme(QLatin1String(b.icon)));
                button->setFixedSize(b.width, 32);
                // Pasting needs a copied geometry. The end of this method sets the state again
                // from m_bGeometryCopied, for a page made after a copy.
                if (b.group == &set.m_aGeometryPasteButtons)
                    button->setEnabled(false);
                row->addWidget(button, 0, b.align);
                // The four kinds share one slot without arguments, which has to work out for
                // itself which button was pressed.
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::geometryButtonPressed);
                b.group->append(button);
            }
        }

        const QList<QDomElement> sliders = Elements(op, "slider");
        for (const QDomElement& e : sliders)
        {
            const bool enabled = ElementEnabled(e);
            const bool texture = Flag(e, "hastexture");
            const int minimum = Int(e, "min");
            const int maximum = Int(e, "max");
            const float value = Real(e, "default");
            auto* row = new QHBoxLayout();
            layout->addLayout(row);
            if (texture)
            {
                auto* button = new QPushButton(page);
                button->setToolTip(ToolTip(DockTr(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "Tooltip SliderButton Texture Select"))));
                button->setIcon(QIcon::fromTheme(QStringLiteral("TextureSelect")));
                button->setFixedHeight(51);
                button->setVisible(enabled);
                row->addWidget(button);
                connect(button, &QPushButton::clicked, this, &HDRPostProcessingDockWidget::textureButtonPressed);
                set.m_aTextureButtons.append(button);
                layout->addItem(new QSpacerItem(10, 16, QSizePolicy::Minimum, QSizePolicy::Minimum));
            }
            // The slider's arithmetic works on the span of its range: a description's range is kept
            // within a span the slider can compute with.
            constexpr int kSliderLimit = 1 << 29;
            // Each end is clamped to plus or minus 2^29, that is 536870912. The widest span is
            // then 2^30, or 1073741824, which still fits a 32-bit int, whereas the span from the
            // smallest to the largest int would overflow.
            auto* slider = new HDRSlider(page, Translated(e, "name"), Translated(e, "low"), Translated(e, "high"),
                                         Plain(e, "unit"), std::clamp(minimum, -kSliderLimit, kSliderLimit),
                                         std::clamp(maximum, -kSliderLimit, kSliderLimit), 5, UInt(e, "grating"), false,
                                         Translated(e, "style"), false);
            slider->setFixedWidth(253);
            row->addWidget(slider);
            slider->setToolTip(ToolTip(Translated(e, "tooltip")));
            slider->setVisible(enabled);
            slider->SetEnabled(enabled);
            // The description's default is both the start value and the centre mark. Both are set
            // before the signal is connected.
            slider->SetValueF(value);
            slider->SetCenterValueF(value);
            // A number typed beyond the description's range counts as the range's end.
            if (slider->ValueBox())
            {
                // Not every slider need have a value box, hence the test. The number in the name
                // is the list size before this slider is appended, so it counts from 0 and
                // includes hidden sliders: the third slider of kernel "Blur" gets "Blur.value2".
                slider->ValueBox()->SetClampTyped(true);
                // Named after its operator and row, as the started program's test steps type into it.
                slider->ValueBox()->setObjectName(Plain(op, "kernel") + QStringLiteral(".value") +
                                                  QString::number(set.m_aSliders.size()));
            }
            connect(slider, &HDRSlider::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            set.m_aSliders.append(slider);
            if (texture)
            {
                // Overrides the visibility set above: the slider goes on holding the value while
                // the button takes its place on the page. Only texture sliders have a button, so
                // the positions in the two lists differ, and the property is what links the button
                // to its slider.
                slider->hide();
                // The texture button picks this slider's value.
                set.m_aTextureButtons.back()->setProperty("textureSlider",
                                                          QVariant::fromValue<QObject*>(slider));
            }
            slider->m_bIsRadius = Flag(e, "isradius");
        }

        // The steps that line, position and colour pickers share. Curve pickers repeat them below
        // because their mode is set in between.
        const auto placePicker = [&](HDRPositionPicker* picker, const QDomElement& e)
        {
            picker->setFixedWidth(253);
            layout->addWidget(picker);
            picker->setToolTip(ToolTip(Translated(e, "tooltip")));
            if (!ElementEnabled(e))
            {
                picker->hide();
                picker->setEnabled(false);
            }
            // Connected before the callers set the defaults, so m_bBuildingParameterPage has to be
            // set here for start values not to count as edits.
            connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
        };
        const QList<QDomElement> lines = Elements(op, "line");
        for (const QDomElement& e : lines)
        {
            auto* picker = new HDRPositionPicker(HDRPositionPicker::eLine, Translated(e, "name"), page,
                                                 HDRPositionPicker::eGradation);
            placePicker(picker, e);
            // The last argument is the point's index: 0 takes x1 and y1, 1 takes x2 and y2. Both
            // have to be in place before the reset.
            picker->SetDefaultValue(Real(e, "x1"), Real(e, "y1"), 0u);
            picker->SetDefaultValue(Real(e, "x2"), Real(e, "y2"), 1u);
            picker->ResetToDefaultValues(false);
            set.m_aLinePickers.append(picker);
        }
        const QList<QDomElement> positions = Elements(op, "position");
        for (const QDomElement& e : positions)
        {
            auto* picker = new HDRPositionPicker(HDRPositionPicker::ePoint, Translated(e, "name"), page,
                                                 HDRPositionPicker::eGradation);
            placePicker(picker, e);
            picker->SetPositionType(UInt(e, "type"));
            picker->SetDefaultValue(Real(e, "x"), Real(e, "y"), 0u);
            picker->ResetToDefaultValues(false);
            set.m_aPositionPickers.append(picker);
        }
        const QList<QDomElement> splines = Elements(op, "spline");
        for (const QDomElement& e : splines)
        {
            // Category 1 alone selects the effect mode; a missing or different category means
            // gradation.
            const auto mode = Int(e, "category") == 1 ? HDRPositionPicker::eEffect : HDRPositionPicker::eGradation;
            auto* picker = new HDRPositionPicker(HDRPositionPicker::eCurve, Translated(e, "name"), page, mode);
            picker->setFixedWidth(253);
            layout->addWidget(picker);
            picker->SetSplineMode(mode, UInt(e, "default"));
            picker->SetDisplayColorMode(UInt(e, "color"));
            picker->setToolTip(ToolTip(Translated(e, "tooltip")));
            if (!ElementEnabled(e))
            {
                picker->hide();
                picker->setEnabled(false);
            }
            connect(picker, &HDRPositionPicker::valueUpdated, this, &HDRPostProcessingDockWidget::parameterValueChanged);
            set.m_aSplinePickers.append(picker);
        }
        const QList<QDomElement> colours = Elements(op, "color");
        for (const QDomElement& e : colours)
        {
            auto* picker = new HDRPositionPicker(HDRPositionPicker::eColor, Translated(e, "name"), page,
                                                 HDRPositionPicker::eGradation);
            placePicker(picker, e);
            // The type of the third argument picks the overload: a float here is the blue part,
            // while the unsigned 0u and 1u above are point indexes.
            picker->SetDefaultValue(Real(e, "r"), Real(e, "g"), Real(e, "b"));
            picker->ResetToDefaultValues(false);
            set.m_aColorPickers.append(picker);
        }

        // Counts elements, not visible widgets, so a page whose sliders are all hidden stays
        // without the note. Blend boxes and geometry pickers do not count either: an operator that
        // has nothing else shows the note.
        if (sliders.isEmpty() && lines.isEmpty() && positions.isEmpty() && splines.isEmpty() && colours.isEmpty())
        {
            auto* label = new QLabel(DockTr(QT_TRANSLATE_NOOP("HDRPostProcessingDockWidget", "keine Parameter verfügbar")), page);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setStyleSheet(QStringLiteral("font: italic"));
            label->setFixedSize(253, 15);
            layout->addWidget(label);
        }
        layout->addSpacing(15);
        // What the dock did to every page before this one had widgets.
        for (QPushButton* paste : set.m_aGeometryPasteButtons)
            paste->setEnabled(m_bGeometryCopied);
        // The counterpart of setDocument, which reached just the pages that had widgets at the
        // time.
        for (auto* group : {&set.m_aPositionPickers, &set.m_aLinePickers, &set.m_aColorPickers,
                            &set.m_aSplinePickers, &set.m_aGeometryPickers})
            for (HDRPositionPicker* picker : *group)
                picker->setDocument(m_pDocument);
        // Colour pickers are left out here: they get the document above, but neither the exposure
        // series nor the effect stack.
        if (m_bPickersBound)
            for (auto* group : {&set.m_aPositionPickers, &set.m_aLinePickers, &set.m_aSplinePickers,
                                &set.m_aGeometryPickers})
                for (HDRPositionPicker* picker : *group)
                {
                    picker->UpdateExposureSeries();
                    picker->SetPostProcessing(m_pCurrentPostProcessing);
                }
        // Assigned in place, so references to this set handed out earlier stay valid and now see
        // the widgets.
        m_aParameterSets.m_aSets[idx] = std::move(set);
    }
    m_bBuildingParameterPage = wasBuilding;
    // Shown again only if it was hidden above. A page that was not on show stays that way, so
    // making widgets ahead of time does not switch pages.
    if (shown)
        page->show();
}

