/*
 * Shows one exposure's metadata as HTML tables in collapsible sections and keeps the dock's size
 * matched to them. UpdateExif copies the exposure's record into m_Exif, fills and shows the
 * sections that have a key in it, hides the others and then calls resizeContent. resizeContent
 * works from that copy and from which sections are visible and open, so it also runs when a
 * section is toggled and when the dock is shown. ForgetExposure clears the copy and m_bHasExif,
 * after which resizeContent does nothing until the next exposure.
 */
#include "docks/HDRExifDockwidget.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "exposure/CExposure.h"
#include "kit/HDRCollapsible.h"

namespace HDRExifDockwidget_local
{
// Qt's own upper limit for widget sizes, 2^24 - 1, so setting it as the maximum removes the limit.
constexpr int kFree = 16777215;

// Counts the literal tag in either case; a row tag with attributes would not be counted.
// resizeContent derives a section's height from this number.
int RowCount(const QString& table)
{
    return static_cast<int>(table.count(QStringLiteral("<tr>"), Qt::CaseInsensitive));
}
} // namespace HDRExifDockwidget_local

using namespace HDRExifDockwidget_local;

HDRExifDockwidget::HDRExifDockwidget(const QString& title, QWidget* parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setMinimumSize(iDOCK_WIDTH, iDOCK_WIDTH);
    setMaximumSize(kFree, kFree);
    m_pContentLayout->setContentsMargins(1, 1, 1, 1);
    m_pContentLayout->setSpacing(1);
    m_pContentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int s = 0; s < iSECTIONS; ++s)
    {
        auto* section = new HDRCollapsible(m_pContentWidget);
        section->setStyleSheet(QStringLiteral("padding-top: 0px;"));
        m_pContentLayout->addWidget(section);
        auto* browser = new QTextBrowser(section);
        browser->setStyleSheet(QStringLiteral("padding-top: 6px;"));
        browser->setContextMenuPolicy(Qt::NoContextMenu);
        browser->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        browser->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
        section->AddWidget(browser, true, true);
        // Set before the connect below, so building the sections starts no resize.
        section->Collapse(s < 2);
        connect(section, &HDRCollapsible::collapse, this, &HDRExifDockwidget::resizeContent);
        m_apSections[s] = section;
        m_apTextBrowsers[s] = browser;
    }
    auto* closing = new QLabel(m_pContentWidget);
    closing->setFixedHeight(10);
    m_pContentLayout->addWidget(closing);
    ShowDefaultCategories();
}

void HDRExifDockwidget::UpdateExif(CExposure* exposure)
{
    if (!exposure)
    {
        ForgetExposure();
        return;
    }
    setWindowTitle(m_sTitle + QStringLiteral(": ") + exposure->m_strFileName);
    // Copied before m_Exif is overwritten, because the loop compares old and new tables.
    const SExifRecord previous = m_Exif;
    const bool hadExif = m_bHasExif;
    m_Exif = exposure->GetExif();
    m_bHasExif = true;
    for (int s = 0; s < iSECTIONS; ++s)
    {
        // Record keys start at 1: section 0 shows key 1, section 7 shows key 8.
        const unsigned key = static_cast<unsigned>(s + 1);
        if (m_Exif.first.contains(key))
        {
            m_apSections[s]->SetHeader(m_Exif.first.value(key));
            // The result is shown again on every weight change: an unchanged table is not laid out anew.
            const QString table = m_Exif.second.value(key);
            if (!hadExif || previous.second.value(key) != table || m_apTextBrowsers[s]->document()->isEmpty())
                m_apTextBrowsers[s]->setHtml(table);
            m_apSections[s]->show();
        }
        else
            m_apSections[s]->hide();
    }
    // Must come last: the heights depend on the new tables and on which sections are now shown.
    resizeContent();
}

void HDRExifDockwidget::ForgetExposure()
{
    m_Exif = SExifRecord();
    m_bHasExif = false;
    setWindowTitle(m_sTitle);
    for (int s = 0; s < iSECTIONS; ++s)
    {
        m_apTextBrowsers[s]->clear();
        m_apSections[s]->SetHeader(QString());
        m_apSections[s]->hide();
    }
}

void HDRExifDockwidget::ShowDefaultCategories()
{
    for (int s = 0; s < iSECTIONS; ++s)
    {
        // With its signals blocked, a section cannot reach resizeContent; the earlier blocking
        // state is put back afterwards.
        const bool blocked = m_apSections[s]->blockSignals(true);
        m_apSections[s]->Collapse(s < 2);
        m_apSections[s]->blockSignals(blocked);
    }
}

void HDRExifDockwidget::resizeContent()
{
    if (!m_bHasExif)
        return;
    int sum = 0;
    for (int s = 0; s < iSECTIONS; ++s)
    {
        HDRCollapsible* section = m_apSections[s];
        // Also true for sections of a dock that is not on screen, which is why showEvent calls
        // this again.
        if (!section->isVisible())
            continue;
        // An open section with a table of 10 rows gets 17 * 10 + 67 = 237 pixels, a closed one 50.
        const int h = section->IsOpened()
                          ? 17 * RowCount(m_Exif.second.value(static_cast<unsigned>(s + 1))) + 67
                          : iCLOSED_HEIGHT;
        section->setFixedHeight(h);
        section->setFixedWidth(iSECTION_WIDTH);
        sum += h;
    }
    // The sections' width: section 0 may not have been sized yet (a first file without main data),
    // and its unsized width would leave the dock narrower than its minimum.
    m_pContentWidget->setFixedWidth(iSECTION_WIDTH + 20);
    m_pContentWidget->setFixedHeight(sum + 50);
    // The content is 580 + 20 = 600 wide, so the dock may grow to 620.
    setMaximumWidth(m_pContentWidget->width() + 20);
}

void HDRExifDockwidget::showEvent(QShowEvent* event)
{
    HDRDockWidget::showEvent(event);
    resizeContent();
    if (!isVisible())
        return;
    if (isFloating())
    {
        // Docking fixes the width, which sets minimum and maximum alike. Both are therefore set
        // again here so that the floating dock can be widened.
        setMinimumWidth(iDOCK_WIDTH);
        setMaximumWidth(m_pContentWidget->width() + 20);
    }
    else
        setFixedWidth(iDOCK_WIDTH);
}

void HDRExifDockwidget::closeEvent(QCloseEvent* event)
{
    emit closeClicked();
    QDockWidget::closeEvent(event);
}
