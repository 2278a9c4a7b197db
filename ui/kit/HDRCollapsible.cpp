/*
 * Builds a foldable section: a header row on top, then whatever the owner appends to the body
 * layout. A press travels from the header's clicked() signal to collapseClicked() and on to
 * Collapse(), which walks the hide list and the remembered layouts and then refreshes arrow and
 * margins from m_bOpened. Disabling goes through Collapse() too, so it has to happen while
 * m_bCollapseEnabled is still true.
 */
#include "kit/HDRCollapsible.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "theme/HDRTheme.h"

namespace
{
const char* const kTitleSheet = "QLabel { font-size: 11px; font-weight: bold; }";
// Appended to kTitleSheet while the header can be pressed; the colour is a theme code that
// SetTitleSheet() has resolved before Qt sees the sheet.
const char* const kTitleHover = " QLabel:hover { color: #STYLE_TEXTCOLOR-4; }";
} // namespace

void HDRCollapsibleHeader::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit clicked();
}

HDRCollapsible::HDRCollapsible(QWidget* parent, Qt::WindowFlags flags) : QGroupBox(parent)
{
    if (flags)
        setWindowFlags(flags);

    m_pBodyLayout = new QVBoxLayout(this);
    m_pBodyLayout->setAlignment(Qt::AlignTop);
    m_pBodyLayout->setSpacing(3);
    updateContentsMargins();

    // Added first, so the header stays above everything that is appended later.
    m_pHeader = new HDRCollapsibleHeader(this);
    m_pBodyLayout->addWidget(m_pHeader);
    QHBoxLayout* headerLayout = new QHBoxLayout(m_pHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_pHeader, &HDRCollapsibleHeader::clicked, this, &HDRCollapsible::collapseClicked);

    m_pArrowLabel = new QLabel(m_pHeader);
    headerLayout->addWidget(m_pArrowLabel);
    m_pArrowLabel->setFixedSize(22, 22);
    m_pArrowLabel->setAlignment(Qt::AlignCenter);
    SetIcon();

    m_pTitleLabel = new QLabel(QString(), m_pHeader);
    headerLayout->addWidget(m_pTitleLabel);
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitleLabel->setFixedWidth(200);
    SetTitleSheet(true);
}

void HDRCollapsible::SetHeader(const QString& text)
{
    m_pTitleLabel->setText(text);
}

void HDRCollapsible::AddWidget(QWidget* w, bool addToLayout, bool hideWhenClosed)
{
    if (addToLayout)
        m_pBodyLayout->addWidget(w);
    if (hideWhenClosed)
        m_apHideWidgets.append(w);
}

void HDRCollapsible::AddWidgetToHideList(QWidget* w)
{
    m_apHideWidgets.append(w);
}

void HDRCollapsible::InsertLayout(QLayout* l, bool remember)
{
    m_pBodyLayout->insertLayout(-1, l);
    if (!remember)
        return;
    // Both arrays grow together: entry i of m_aMargins belongs to entry i of m_apLayouts. The
    // margins are taken at insertion, so later changes to the layout's margins are lost at the
    // next opening.
    m_apLayouts.append(l);
    m_aMargins.append(l->contentsMargins());
}

void HDRCollapsible::collapseClicked()
{
    if (m_bCollapseEnabled)
        Collapse(!m_bOpened);
}

void HDRCollapsible::Collapse(bool open)
{
    if (!m_bCollapseEnabled)
        return;
    // The lists hold plain pointers, so a listed widget or layout must still exist at each call;
    // null entries are skipped.
    for (QWidget* w : m_apHideWidgets)
        if (w)
            w->setVisible(open);
    for (int i = 0; i < m_apLayouts.size(); ++i)
        if (m_apLayouts[i])
            m_apLayouts[i]->setContentsMargins(open ? m_aMargins[i] : QMargins(0, 0, 0, 0));
    m_bOpened = open;
    SetIcon();
    updateContentsMargins();
    emit collapse();
}

void HDRCollapsible::EnableCollapse(bool enable)
{
    if (enable == m_bCollapseEnabled)
        return;
    if (!enable)
    {
        // Saved before Collapse(true) overwrites m_bOpened, and the flag is cleared after it,
        // because Collapse() returns at once when collapsing is disabled.
        m_bOpenedBeforeDisable = m_bOpened;
        Collapse(true);
        m_bCollapseEnabled = false;
        m_pArrowLabel->hide();
        SetTitleSheet(false);
        return;
    }
    // Set first, otherwise Collapse() would ignore the restored state.
    m_bCollapseEnabled = true;
    Collapse(m_bOpenedBeforeDisable);
    m_pArrowLabel->show();
    SetTitleSheet(true);
}

void HDRCollapsible::SetModified(bool modified)
{
    if (modified == m_bModified)
        return;
    m_bModified = modified;
    SetIcon();
}

void HDRCollapsible::SetIcon()
{
    // A closed, modified section, for example, gets "CollapsableArrowDown_Changed".
    QString name = m_bOpened ? QStringLiteral("CollapsableArrowUp") : QStringLiteral("CollapsableArrowDown");
    if (m_bModified)
        name += QStringLiteral("_Changed");
    m_pArrowLabel->setPixmap(QIcon::fromTheme(name).pixmap(16, 16));
}

void HDRCollapsible::updateContentsMargins()
{
    // The bottom margin shrinks from 11 to 2 when closed, matching the top, so just the header row
    // remains.
    m_pBodyLayout->setContentsMargins(11, 2, 11, m_bOpened ? 11 : 2);
}

void HDRCollapsible::SetTitleSheet(bool hover)
{
    QString sheet = QLatin1String(kTitleSheet);
    if (hover)
        sheet += QLatin1String(kTitleHover);
    m_pTitleLabel->setStyleSheet(Theme::ResolveCurrent(sheet));
}
