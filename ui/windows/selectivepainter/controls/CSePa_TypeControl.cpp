/*
 * Keeps the mask panel's pages in a stack and paints each type page so that it blends into its
 * group box. The stack holds a type index apart from the page on show: SetCurrentIndex only stores
 * it, and ShowCurrentIndex must follow before the display changes. A page recomputes its
 * background on show and on resize from its position in the box.
 */
#include "windows/selectivepainter/controls/CSePa_TypeControl.h"

#include <QColor>
#include <QGroupBox>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "kit/support/HelperColor.h"
#include "theme/HDRTheme.h"

namespace
{
// A style code resolved by the theme and read as a hexadecimal colour; false when it does not convert.
bool TypeControlThemeColour(const char* code, QColor& colour)
{
    bool ok = false;
    // The theme text must be bare hexadecimal digits: "3f3f3f" gives red, green and blue of 63,
    // while a leading # fails and leaves the colour untouched.
    const uint rgb = Theme::ResolveCurrent(QLatin1String(code)).trimmed().toUInt(&ok, 16);
    if (ok)
        colour = QColor::fromRgb(static_cast<QRgb>(rgb));
    return ok;
}
} // namespace

// ---- stack ----------------------------------------------------------------------------------------------

CSePa_MaskControls::CTypeControlStack::CTypeControlStack(QWidget* parent) : QStackedWidget(parent)
{
    // Added first, this page takes index 0 and shifts the type pages up by one. Its null group box
    // makes SetBackground return at once.
    auto* empty = new CTypeControl(nullptr);
    empty->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(empty);
    layout->setContentsMargins(0, 0, 0, 0);
    addWidget(empty);
}

void CSePa_MaskControls::CTypeControlStack::SetCurrentIndex(int iTypeIdx)
{
    m_iCurrentTypeIdx = iTypeIdx;
}

void CSePa_MaskControls::CTypeControlStack::ShowCurrentIndex(bool bShow)
{
    // Type 0 maps to page 1 and type 2 to page 3; the initial -1 maps to the empty page. An index
    // without a page leaves the display as it is.
    const int wanted = bShow ? m_iCurrentTypeIdx + 1 : 0;
    if (wanted < 0 || wanted >= count() || wanted == currentIndex())
        return;
    setCurrentIndex(wanted);
    // A stacked layout sizes itself for its largest page, so the hidden pages get an ignored
    // height and no longer count.
    for (int i = 0; i < count(); ++i)
        widget(i)->setSizePolicy(QSizePolicy::MinimumExpanding,
                                 i == wanted ? QSizePolicy::Maximum : QSizePolicy::Ignored);
    adjustSize();
}

// ---- page -----------------------------------------------------------------------------------------------

CSePa_MaskControls::CTypeControlStack::CTypeControl::CTypeControl(QGroupBox* pGroupBox)
    : QWidget(pGroupBox), m_pGroupBox(pGroupBox)
{
    setObjectName(QStringLiteral("TypeControl"));
}

void CSePa_MaskControls::CTypeControlStack::CTypeControl::SetBackground()
{
    if (!m_pGroupBox)
        return;
    // The box is brought to its final size first, since both fractions below are taken from its
    // height.
    m_pGroupBox->adjustSize();
    const int boxHeight = m_pGroupBox->height();
    const int top = mapTo(m_pGroupBox, QPoint(0, 0)).y();
    if (boxHeight <= 0)
        return;
    // In a box 400 high, a page starting at 100 with height 200 gets 0.25 and 0.75.
    const float t0 = static_cast<float>(top) / static_cast<float>(boxHeight);
    const float t1 = static_cast<float>(top + height()) / static_cast<float>(boxHeight);

    QColor first;
    QColor second;
    if (!TypeControlThemeColour("STYLE_BOXCOLOR+1", first) || !TypeControlThemeColour("STYLE_BOXCOLOR", second))
        return;
    const QColor start = Helper::MathLerp<QColor>(first, second, t0).darker(115);
    const QColor end = Helper::MathLerp<QColor>(first, second, t1).darker(115);

    // The selector uses the object name set in the constructor, which keeps the gradient off the
    // child widgets.
    QString sheet = QStringLiteral("#TypeControl { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                   "stop: 0 #ColorStart, stop: 1 #ColorEnd); }");
    sheet.replace(QStringLiteral("ColorStart"), Theme::RGBToHexString(start.red(), start.green(), start.blue(), 1.0f));
    sheet.replace(QStringLiteral("ColorEnd"), Theme::RGBToHexString(end.red(), end.green(), end.blue(), 1.0f));
    // Setting a style sheet makes Qt restyle the widget, so an unchanged one is not set again.
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void CSePa_MaskControls::CTypeControlStack::CTypeControl::resizeEvent(QResizeEvent* event)
{
    SetBackground();
    QWidget::resizeEvent(event);
}

void CSePa_MaskControls::CTypeControlStack::CTypeControl::showEvent(QShowEvent* event)
{
    SetBackground();
    QWidget::showEvent(event);
}
