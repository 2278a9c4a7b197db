/*
 * Adds small fixed behaviours to stock Qt widgets. Colours and the section frame's sheet are
 * written as theme codes and resolved when they are used, so they follow the theme at the next
 * paint or show. The line edit filters the base class's editingFinished through a focus flag,
 * which has to be up to date before the base handlers run. The button group keeps its buttons
 * exclusive by setting them silently and listening to clicks, so its own changes do not come back
 * to it.
 */
#include "kit/GUIBaseWidgets.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>

#include "theme/HDRTheme.h"

namespace GUI
{

namespace
{

// Theme codes go through the theme source (the main window's own resolution) when there is one.
QString ResolveCodes(const QString& text)
{
    return Theme::ResolveCurrent(text);
}

// A code's replacement read as six hexadecimal digits; false when it is not a number.
bool CodeColor(const QString& code, QColor* color)
{
    bool ok = false;
    // A replacement such as "2A2A2A" is read as 0x2A2A2A. Text with other letters or a leading "#"
    // fails to parse and leaves the caller's colour untouched. QColor ignores the alpha bits of a
    // QRgb, so the colour is opaque.
    const uint value = ResolveCodes(code).trimmed().toUInt(&ok, 16);
    if (!ok)
        return false;
    *color = QColor(QRgb(value));
    return true;
}

QColor CodeColorOrBlack(const QString& code)
{
    QColor color(Qt::black);
    if (!CodeColor(code, &color))
        return QColor(Qt::black);
    return color;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// CBaseLabel
// ---------------------------------------------------------------------------------------------------

CBaseLabel::CBaseLabel(QWidget* parent) : QLabel(parent) {}

void CBaseLabel::SetBorderSize(float size)
{
    // A negative border would make the inset rectangle larger than the contents.
    m_fBorderSize = std::max(size, 0.0f);
}

QRectF CBaseLabel::fContentsRect() const
{
    const QRect r = contentsRect();
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

// The pixmap's own size placed at the origin, not the place where the label shows it; zero-sized
// without a pixmap.
QRectF CBaseLabel::fPixmapRect() const
{
    const QPixmap shown = pixmap();
    if (shown.isNull())
        return QRectF(0, 0, 0, 0);
    return QRectF(shown.rect());
}

QRectF CBaseLabel::fSafeContentsRect() const
{
    const QRectF r = fContentsRect();
    const double b = m_fBorderSize;
    // The comparison is strict: with a border of 2, contents of 10 by 10 at the origin give (2, 2,
    // 6, 6), while a border of 5 would leave no width and gives a null rectangle.
    if (r.width() > 2.0 * b && r.height() > 2.0 * b)
        return QRectF(r.x() + b, r.y() + b, r.width() - 2.0 * b, r.height() - 2.0 * b);
    return QRectF();
}

QPointF CBaseLabel::MousePosToRel(const QPoint& pos) const
{
    const QRectF r = fContentsRect();
    // Keeps an empty label from dividing by zero.
    if (r.width() <= 0.0 || r.height() <= 0.0)
        return QPointF(0.0, 0.0);
    // At a width of 200, x = 50 gives 0.25 and x = 250 gives 1.0, so a drag that leaves the label
    // stays in range.
    return QPointF(std::clamp(pos.x() / r.width(), 0.0, 1.0), std::clamp(pos.y() / r.height(), 0.0, 1.0));
}

QColor CBaseLabel::BackgroundColor() const
{
    return CodeColorOrBlack(QStringLiteral("STYLE_BACKGROUND"));
}

void CBaseLabel::DrawBorder(QPainter& painter) const
{
    painter.save();
    const QRect r = contentsRect();
    QColor color;
    // The colour is looked up last, for a non-empty rectangle. If the theme gives no valid colour,
    // no border is drawn, unlike the background, which falls back to black.
    if (r.left() <= r.right() && r.top() <= r.bottom() &&
        CodeColor(QStringLiteral("STYLE_BORDERCOLOR"), &color))
    {
        painter.setPen(QPen(color, 1, Qt::SolidLine));
        // The corners of a QRect are inclusive, the right edge being x + width - 1, so the
        // one-pixel lines lie inside the contents.
        painter.drawLine(r.bottomRight(), r.bottomLeft());
        painter.drawLine(r.bottomRight(), r.topRight());
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
    }
    painter.restore();
}

// ---------------------------------------------------------------------------------------------------
// iCBaseLabel
// ---------------------------------------------------------------------------------------------------

iCBaseLabel::iCBaseLabel(QWidget* parent) : QLabel(parent) {}

void iCBaseLabel::iSetBorderSize(int size)
{
    m_iBorderSize = std::max(size, 0);
}

QRect iCBaseLabel::iContentsRect() const
{
    return contentsRect();
}

QRect iCBaseLabel::iPixmapRect() const
{
    const QPixmap shown = pixmap();
    return shown.isNull() ? QRect() : shown.rect();
}

QRect iCBaseLabel::iSafeContentsRect() const
{
    const QRect r = contentsRect();
    const int b = m_iBorderSize;
    // Same strict rule as the floating-point version: 100 by 50 with a border of 3 gives 94 by 44,
    // and a border of 25 gives a null rectangle.
    if (r.isValid() && r.width() > 2 * b && r.height() > 2 * b)
        return r.adjusted(b, b, -b, -b);
    return QRect();
}

QPointF iCBaseLabel::iMousePosToRel(const QPoint& pos) const
{
    const QRect r = contentsRect();
    if (!r.isValid() || r.width() <= 0 || r.height() <= 0)
        return QPointF(0.0, 0.0);
    // The casts matter: integer division would give 0 for a position inside the contents.
    return QPointF(std::clamp(double(pos.x()) / r.width(), 0.0, 1.0),
                   std::clamp(double(pos.y()) / r.height(), 0.0, 1.0));
}

QColor iCBaseLabel::iBackgroundColor() const
{
    return CodeColorOrBlack(QStringLiteral("STYLE_BACKGROUND"));
}

// ---------------------------------------------------------------------------------------------------
// CPushButton
// ---------------------------------------------------------------------------------------------------

CPushButton::CPushButton(QWidget* parent) : QPushButton(parent) {}

void CPushButton::SetChecked(bool checked, bool silent)
{
    const bool wasBlocked = signalsBlocked();
    // Blocking holds back toggled along with the button's other signals while the state changes.
    if (silent)
        blockSignals(true);
    setChecked(checked);
    blockSignals(silent ? false : wasBlocked);
}

void CPushButton::SetModified(bool modified)
{
    // Stays empty when not modified, and setting an empty sheet takes the frame away again.
    QString sheet;
    if (modified)
        sheet = QStringLiteral("QPushButton { border: 2px solid COLOR_TAG; }")
                    .replace(QStringLiteral("COLOR_TAG"), m_cModifiedColor.name());
    // Setting a sheet makes Qt polish the widget anew, so an equal one is skipped.
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

// ---------------------------------------------------------------------------------------------------
// CComboBox
// ---------------------------------------------------------------------------------------------------

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent)
{
    // Strong focus leaves out focus by wheel. Otherwise turning the wheel over the box would focus
    // it first and wheelEvent would then let the turn through.
    setFocusPolicy(Qt::StrongFocus);
}

void CComboBox::SetCurrentIndex(int index, bool silent)
{
    if (silent)
    {
        // The blocker restores the earlier blocking state when the scope ends.
        const QSignalBlocker block(this);
        setCurrentIndex(index);
        return;
    }
    setCurrentIndex(index);
}

void CComboBox::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
    {
        std::printf("GUI::CComboBox::wheelEvent -> Proceed.\n");
        std::fflush(stdout);
        QComboBox::wheelEvent(event);
        return;
    }
    std::printf("GUI::CComboBox::wheelEvent -> Ignored.\n");
    std::fflush(stdout);
    // An ignored wheel event goes on to the parent, so a surrounding scroll area keeps scrolling.
    event->ignore();
}

// ---------------------------------------------------------------------------------------------------
// QLineEditExt
// ---------------------------------------------------------------------------------------------------

QLineEditExt::QLineEditExt(QWidget* parent) : QLineEdit(parent)
{
    Connect();
}

QLineEditExt::QLineEditExt(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    Connect();
}

void QLineEditExt::Connect()
{
    // The slot has to run inside the base class's handler, while m_bFocusLost still describes the
    // cause of the signal.
    connect(this, &QLineEdit::editingFinished, this, &QLineEditExt::OnEditingFinished, Qt::DirectConnection);
    m_bFocusLost = false;
}

void QLineEditExt::focusInEvent(QFocusEvent* event)
{
    m_bFocusLost = false;
    QLineEdit::focusInEvent(event);
}

void QLineEditExt::focusOutEvent(QFocusEvent* event)
{
    // Set before the base call, because QLineEdit emits editingFinished from within its focus-out
    // handler and OnEditingFinished must already see the flag.
    m_bFocusLost = true;
    QLineEdit::focusOutEvent(event);
}

void QLineEditExt::OnEditingFinished()
{
    if (!m_bFocusLost)
    {
        emit SigEditingFinished();
        return;
    }
    std::printf("GUI::QLineEditExt::OnEditingFinished() -> Signal 'SigEditingFinished' suppressed...\n");
    std::fflush(stdout);
}

bool QLineEditExt::event(QEvent* event)
{
    // The base class goes first. For Return it emits editingFinished with the focus still here, so
    // the slot passes the signal on. For Tab it moves the focus, the slot suppresses the signal,
    // and the branch below emits it instead.
    const bool result = QLineEdit::event(event);
    if (event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab)
        {
            std::printf(
                "GUI::QLineEditExt::OnEditingFinished() -> Signal 'SigEditingFinished' bypassed...\n");
            std::fflush(stdout);
            emit SigEditingFinished();
        }
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        {
            // Kept from the dialog's default button.
            event->accept();
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------------
// CSectionFrame
// ---------------------------------------------------------------------------------------------------

CSectionFrame::CSectionFrame(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFrameRect(QStyle::visualRect(layoutDirection(), rect(), rect()));
    // The "#Frame" selector in showEvent matches this name, so the two must change together. It
    // also keeps the border off child widgets with other names.
    setObjectName(QStringLiteral("Frame"));
}

void CSectionFrame::showEvent(QShowEvent* event)
{
    // The "#" before the code remains and forms the colour together with the resolved digits.
    // Resolving on each show picks up a theme that changed while the frame was hidden.
    const QString sheet =
        ResolveCodes(QStringLiteral("#Frame { border: 1px solid; border-color: #STYLE_BORDERCOLOR; }"));
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    QFrame::showEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// CButtonGroup
// ---------------------------------------------------------------------------------------------------

CButtonGroup::CButtonGroup(QObject* parent) : QObject(parent) {}

void CButtonGroup::AddButton(CPushButton* button, int id)
{
    // Negative ids are refused because -1 is the signal's value for no button.
    if (!button || id < 0)
        return;
    if (std::find(m_vecButtons.begin(), m_vecButtons.end(), button) != m_vecButtons.end())
        return;
    if (std::find(m_vecIds.begin(), m_vecIds.end(), id) != m_vecIds.end())
        return;
    // The two vectors run in parallel: a button and its id share one position.
    m_vecButtons.push_back(button);
    m_vecIds.push_back(id);
    // Qt emits clicked for user clicks and click(), not for setChecked, so UpdateButtonStates
    // cannot re-enter the slot.
    connect(button, &QPushButton::clicked, this, &CButtonGroup::OnButtonClicked);
}

void CButtonGroup::SetEnabled(bool enabled)
{
    for (CPushButton* button : m_vecButtons)
        button->setEnabled(enabled);
}

// index is a position in the order of adding, not an id. Anything out of range, such as -1, leaves
// no button checked.
void CButtonGroup::UpdateButtonStates(int index)
{
    for (CPushButton* button : m_vecButtons)
        button->SetChecked(false, true);
    if (index >= 0 && index < static_cast<int>(m_vecButtons.size()))
        m_vecButtons[static_cast<size_t>(index)]->SetChecked(true, true);
}

void CButtonGroup::ReleaseButtons(bool silent)
{
    UpdateButtonStates(-1);
    if (!silent)
        emit SigButtonPressed(-1);
}

void CButtonGroup::OnButtonClicked()
{
    QObject* from = sender();
    if (!from || m_vecButtons.size() != m_vecIds.size())
        return;
    const auto it = std::find(m_vecButtons.begin(), m_vecButtons.end(), from);
    if (it == m_vecButtons.end())
        return;
    int position = static_cast<int>(it - m_vecButtons.begin());
    int id = m_vecIds[static_cast<size_t>(position)];
    // A checkable button has already toggled when clicked arrives. With ids 10, 20 and 30,
    // clicking the unchecked second one gives position 1 and reports 20; clicking it again finds
    // it unchecked and reports -1.
    if (!(*it)->isChecked())
    {
        id = -1;
        position = -1;
    }
    // The states are settled before the signal, so a receiver sees the final selection.
    UpdateButtonStates(position);
    emit SigButtonPressed(id);
}

} // namespace GUI
