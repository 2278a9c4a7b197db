/*
 * Lists the camera entries as HTML, grouped by maker, in a text view with a maker selector above
 * it. The constructor loads the entries and derives the makers before it fills the selector; the
 * text itself is built when the window shows and again on each change of the selector. CreateText
 * leaves its result in m_sText, which feeds both the view and the file opened in the browser, so
 * both show the same selection.
 */
#include "windows/info/HDRRawformatWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include "host/CAppPaths.h"
#include "services/CUrlOpener.h"
#include "services/HDRVersion.h"
#include "kit/GUIBaseWidgets.h"

namespace
{
QString RawformatTooltip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

QPushButton* MakeButton(QWidget* parent, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(156, 34);
    button->setToolTip(RawformatTooltip(tip));
    return button;
}
} // namespace

HDRRawformatWindow::HDRRawformatWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("Rawformat window"));
    setWindowTitle(tr("Rawformat Window Title"));

    // This size is used when no primary screen is reported; TextViewSize then gives 560 by 280.
    QSize screen(800, 600);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    const QSize view = TextViewSize(screen);
    m_iTextWidth = view.width();
    m_iTextHeight = view.height();

    // Must run before the selector is filled below, which takes its entries from m_slProducers.
    CreateData();

    auto* column = new QVBoxLayout();
    m_pMainLayout->addLayout(column);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* selectorRow = new QHBoxLayout();
    column->addLayout(selectorRow);
    selectorRow->setAlignment(Qt::AlignCenter);
    m_pProducerLabel = new QLabel(tr("Hersteller:"), this);
    selectorRow->addWidget(m_pProducerLabel);
    m_pProducerComboBox = new GUI::CComboBox(this);
    m_pProducerComboBox->setFixedWidth(200);
    m_pProducerComboBox->setToolTip(RawformatTooltip(tr("Tooltip Hersteller wählen")));
    m_pProducerComboBox->addItem(tr("alle Hersteller"));
    // "All makers" sits at index 0 and the separator takes index 1, so maker i has the selector
    // index i + 2. CreateText relies on this offset.
    m_pProducerComboBox->insertSeparator(1);
    for (const QString& producer : m_slProducers)
        m_pProducerComboBox->addItem(producer);
    m_pProducerComboBox->setMaxVisibleItems(30);
    selectorRow->addWidget(m_pProducerComboBox);
    // Connected after the filling: the first item added changes the current index from -1 to 0,
    // which would otherwise already build the text.
    connect(m_pProducerComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HDRRawformatWindow::producerSelected);

    m_pTextBrowser = new QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(m_iTextWidth, m_iTextHeight);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pTextBrowser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    column->addWidget(m_pTextBrowser);

    auto* buttonRow = new QHBoxLayout();
    column->addLayout(buttonRow);
    m_pBrowserButton =
        MakeButton(this, tr("im Browser öffnen"), tr("Tooltip Rawformat im Browser öffnen"));
    buttonRow->addWidget(m_pBrowserButton, 0, Qt::AlignLeft | Qt::AlignBottom);
    connect(m_pBrowserButton, &QPushButton::clicked, this, &HDRRawformatWindow::browserClicked);
    m_pCloseButton = MakeButton(this, tr("Schließen"), tr("Rawformat Window verlassen"));
    buttonRow->addWidget(m_pCloseButton, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_pCloseButton, &QPushButton::clicked, this, &HDRRawformatWindow::confirmClicked);
}

// The height is 0.35 of the screen's width at first, so shrinking starts only on screens nearly
// three times as wide as high. 1920 by 1080 gives 1344 by 672 in the first pass. 5120 by 1440
// starts at a height of 1792 and stops at the factor 0.55 with about 2816 by 1408. The thirteenth
// pass still works with a factor of about 0.1, so the width does not run down to zero on a normal
// screen.
QSize HDRRawformatWindow::TextViewSize(const QSize& screen)
{
    float factor = 0.7f;
    int width = 0;
    int height = 0;
    for (int pass = 0; pass < 13; ++pass)
    {
        const float p = factor * static_cast<float>(screen.width());
        width = static_cast<int>(p);
        height = static_cast<int>(p * 0.5f);
        if (height < screen.height())
            break;
        factor -= 0.05f;
    }
    return QSize(width, height);
}

QStringList HDRRawformatWindow::ProducersOf(const QStringList& cameras)
{
    QStringList producers;
    // "Maker Model 5" yields "Maker". The list is searched before each append, which drops repeats
    // and keeps the order and the spelling of the first entry.
    for (const QString& entry : cameras)
    {
        const int blank = entry.indexOf(QLatin1Char(' '));
        const QString producer = blank < 0 ? entry : entry.left(blank);
        if (!producers.contains(producer, Qt::CaseInsensitive))
            producers.append(producer);
    }
    return producers;
}

// The entries are appended and not replaced, so a second call would list the cameras twice. The
// constructor makes the one call.
void HDRRawformatWindow::CreateData()
{
    m_slCameras.append(SupportedCameras());
    m_slProducers = ProducersOf(m_slCameras);
}

// Builds the page from the top: title with the number of all cameras, program line, the filter
// line when a maker is chosen, then one block per maker shown. The total in the title does not
// depend on the filter.
void HDRRawformatWindow::CreateText()
{
    m_sText.clear();
    m_sText += QStringLiteral("<center><p><font size=6><b>") + tr("Rawformat Title") + QStringLiteral(" (") +
               QString::number(m_slCameras.size()) + QStringLiteral(")") +
               QStringLiteral("</b></font></p></center>");
    const QString program = QCoreApplication::translate("Program", "VERSION_NAME LUMIVEX") + QLatin1Char(' ') +
                            QCoreApplication::translate("Program", "EDITION_NAME_FULL");
    m_sText += QStringLiteral("<center><p><font size=5>") + program + QStringLiteral(" - ") +
               QLatin1String(kVersionText) + QStringLiteral("</font></p></center>");

    // Index 0 means no filter; index 3 means maker 1. With no current item the index is -1: no
    // filter line appears and the loop below skips all makers.
    const int selected = m_pProducerComboBox ? m_pProducerComboBox->currentIndex() : 0;
    const int chosen = selected - 2;
    if (selected != 0 && chosen >= 0 && chosen < m_slProducers.size())
        m_sText += QStringLiteral("<br><center><p><font size=6><i>") + tr("Suchfilter") + QStringLiteral(": ") +
                   m_slProducers.at(chosen) + QStringLiteral("</i></font></p></center>");

    for (int i = 0; i < m_slProducers.size(); ++i)
    {
        if (selected != 0 && i + 2 != selected)
            continue;
        const QString& producer = m_slProducers.at(i);
        // The heading comes before the models, whose number is not known yet, so a placeholder
        // holds its place. It is replaced before the next maker's heading is added; otherwise
        // replacing "KEY_MODEL_1" would also hit the start of "KEY_MODEL_10".
        const QString placeholder = QString::asprintf("KEY_MODEL_%d", i);
        m_sText += QStringLiteral("<br><center><p><font size=6><u>") + producer + QStringLiteral(" (") +
                   placeholder + QStringLiteral(")") + QStringLiteral("</u></font></p></center>");
        m_sText += QStringLiteral("<center><font size=5>");
        const int blank = producer.indexOf(QLatin1Char(' '));
        const QString prefix = blank < 0 ? producer : producer.left(blank);
        int count = 0;
        for (const QString& entry : m_slCameras)
        {
            if (!entry.startsWith(prefix, Qt::CaseSensitive))
                continue;
            QString model = entry;
            // Shows the model without its maker: "Maker Model 5" becomes "Model 5". An entry
            // without a blank stays whole.
            const int entryBlank = entry.indexOf(QLatin1Char(' '));
            if (entryBlank >= 0)
                model.remove(entry.left(entryBlank + 1), Qt::CaseInsensitive);
            m_sText += QStringLiteral("<p>") + model + QStringLiteral("</p>");
            ++count;
        }
        m_sText.replace(placeholder, QString::number(count), Qt::CaseInsensitive);
        m_sText += QStringLiteral("</font></center>");
    }
    if (m_pTextBrowser)
        m_pTextBrowser->setHtml(m_sText);
}

void HDRRawformatWindow::browserClicked()
{
    // Writes the text as CreateText last left it, so the file holds the listing with the filter
    // currently set.
    const QString path = CAppPaths::UserDataFolder() + QStringLiteral("/rawformat.html");
    // Written from scratch each time; a file that cannot be written is skipped without a word.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    {
        // The stream lives in its own block because it buffers: its destructor writes the rest to
        // the file, which has to happen before the file is closed and opened elsewhere.
        QTextStream stream(&file);
        stream << "<font face=Arial,Verdana>" << m_sText << '\n';
    }
    file.close();
    CUrlOpener::Open(QUrl::fromLocalFile(path));
}

void HDRRawformatWindow::confirmClicked()
{
    close();
}

// The index passed in is not needed, since CreateText reads the selector itself.
void HDRRawformatWindow::producerSelected(int)
{
    CreateText();
}

void HDRRawformatWindow::CloseControlled()
{
    reject();
}

void HDRRawformatWindow::done(int r)
{
    QDialog::done(r);
}

void HDRRawformatWindow::showEvent(QShowEvent* event)
{
    // Builds the text on each showing; the selector keeps its last choice, so a window shown again
    // comes up with the same filter.
    CreateText();
    QDialog::showEvent(event);
}
