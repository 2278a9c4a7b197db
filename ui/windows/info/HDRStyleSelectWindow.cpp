/*
 * Lets the user pick a colour from a painted field and choose a bright and a rounded design.
 * Presses and drags on the field arrive as relative positions; each one repaints the field, and
 * the painter returns the colour at that spot for the swatch. Edits go into the "Current" members,
 * and confirming copies them to m_iColor and m_bBorder. SetData has to come before the showing,
 * which looks up the stored colour's place in the field.
 */
#include "windows/info/HDRStyleSelectWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

#include "views/MP_painters.h"

namespace
{
QString StyleTooltip(const QString& text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}

// The grid the stored colour is looked up in.
constexpr int kSearchWidth = 400;
// The grid differs from the 350 by 150 field on screen. The position found lands in m_fSelectX and
// m_fSelectY, which otherwise hold fractions of the field's size.
constexpr int kSearchHeight = 100;
} // namespace

void HDRStyleColorLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    Report(event);
}

// Without mouse tracking Qt sends move events only while a button is held, so this reports drags
// and not mere hovering.
void HDRStyleColorLabel::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    Report(event);
}

// On the 350 by 150 field a press at (175, 75) reports (0.5, 0.5). A drag that leaves the field
// keeps reporting: x = -20 becomes 0.001 and x = 360 becomes 0.999. The lower bound of 1 on the
// size avoids a division by zero.
void HDRStyleColorLabel::Report(QMouseEvent* event)
{
    const QPointF at = event->position();
    const float x = static_cast<float>(at.x()) / static_cast<float>(std::max(1, width()));
    const float y = static_cast<float>(at.y()) / static_cast<float>(std::max(1, height()));
    emit valueSelected(std::clamp(x, 0.001f, 0.999f), std::clamp(y, 0.001f, 0.999f));
}

HDRStyleSelectWindow::HDRStyleSelectWindow(QWidget* parent) : HDRInfoDialog(parent)
{
    setObjectName(QStringLiteral("styleseelect_window"));
    setWindowTitle(tr("Interface Stil anpassen"));

    QVBoxLayout* column = new QVBoxLayout();
    m_pMainLayout->insertLayout(-1, column);
    column->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QGroupBox* group = new QGroupBox(tr("Stil anpassen"), this);
    column->addWidget(group);
    group->setFixedWidth(550);
    QVBoxLayout* inner = new QVBoxLayout(group);

    const QString frame = QStringLiteral("QLabel { border-style: solid; border-width: 1px; border-color: black; }");
    QHBoxLayout* pictures = new QHBoxLayout();
    inner->insertLayout(-1, pictures);
    m_pColorSelectLabel = new HDRStyleColorLabel(group);
    pictures->addWidget(m_pColorSelectLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_pColorSelectLabel->setFixedSize(kFieldWidth, kFieldHeight);
    m_pColorLabel = new HDRStyleColorLabel(group);
    pictures->addWidget(m_pColorLabel, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_pColorLabel->setFixedSize(kSwatchSize, kSwatchSize);
    for (HDRStyleColorLabel* label : {m_pColorSelectLabel, m_pColorLabel})
    {
        label->setScaledContents(true);
        label->setStyleSheet(frame);
    }
    // The swatch is the same kind of label, but its signal is not connected, so pressing it
    // changes nothing.
    connect(m_pColorSelectLabel, &HDRStyleColorLabel::valueSelected, this, &HDRStyleSelectWindow::styleColorSelected);

    QHBoxLayout* choices = new QHBoxLayout();
    inner->insertLayout(-1, choices);
    m_pBrightCheckBox = new QCheckBox(tr("helles Design"), group);
    m_pBorderCheckBox = new QCheckBox(tr("rundes Design"), group);
    for (QCheckBox* box : {m_pBrightCheckBox, m_pBorderCheckBox})
    {
        choices->addWidget(box, 0, Qt::AlignLeft | Qt::AlignBottom);
        box->setChecked(true);
    }
    // clicked comes from the user and not from setChecked, so SetData and showEvent can set the
    // boxes without running these slots.
    connect(m_pBrightCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::brightCheckBoxClicked);
    connect(m_pBorderCheckBox, &QCheckBox::clicked, this, &HDRStyleSelectWindow::borderCheckBoxClicked);

    QHBoxLayout* buttons = new QHBoxLayout();
    column->insertLayout(-1, buttons);
    buttons->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pConfirmButton = new QPushButton(tr("Übernehmen"), this);
    m_pDiscardButton = new QPushButton(tr("Verwerfen"), this);
    for (QPushButton* button : {m_pConfirmButton, m_pDiscardButton})
    {
        buttons->addWidget(button, 0, Qt::AlignRight | Qt::AlignBottom);
        button->setFixedSize(106, 34);
    }
    connect(m_pConfirmButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::confirmClicked);
    connect(m_pDiscardButton, &QPushButton::clicked, this, &HDRStyleSelectWindow::discardClicked);

    m_pColorSelectLabel->setToolTip(StyleTooltip(tr("Tooltip ColorSelectLabel")));
    m_pColorLabel->setToolTip(StyleTooltip(tr("Tooltip ColorLabel")));
    m_pBrightCheckBox->setToolTip(StyleTooltip(tr("Tooltip helles Design")));
    m_pBorderCheckBox->setToolTip(StyleTooltip(tr("Tooltip rundes Design")));
    m_pConfirmButton->setToolTip(StyleTooltip(tr("tooltip Übernehmen")));
    m_pDiscardButton->setToolTip(StyleTooltip(tr("tooltip Verwerfen")));
}

// Sets the stored and the current values alike, so confirming without touching the round box
// returns the flag unchanged. Nothing is painted here; the field and the bright box follow in
// showEvent.
void HDRStyleSelectWindow::SetData(int color, bool border)
{
    m_iColor = color;
    m_iColorCurrent = color;
    m_bBorder = border;
    m_bBorderCurrent = border;
    m_pBorderCheckBox->setChecked(border);
}

void HDRStyleSelectWindow::updateColorSelectLabel(float x, float y)
{
    // ARGB32 takes four bytes a pixel, so a row of 350 pixels fills 1400 bytes without padding and
    // the image can be painted as one run of uint32_t.
    QImage field(kFieldWidth, kFieldHeight, QImage::Format_ARGB32);
    m_iColorCurrent = MP_UI_paintStyleColorSelect(reinterpret_cast<uint32_t*>(field.bits()), kFieldWidth, kFieldHeight,
                                                  kFieldWidth, m_pBrightCheckBox->isChecked() ? 1 : 0, x, y);
    m_pColorSelectLabel->setPixmap(QPixmap::fromImage(field));
    QImage swatch(kSwatchSize, kSwatchSize, QImage::Format_ARGB32);
    // Takes the low 24 bits and sets full alpha, so the swatch is opaque whatever the painter
    // returns in the top byte.
    swatch.fill(QColor::fromRgb(0xFF000000u | static_cast<uint32_t>(m_iColorCurrent & 0xFFFFFF)));
    m_pColorLabel->setPixmap(QPixmap::fromImage(swatch));
}

void HDRStyleSelectWindow::showEvent(QShowEvent* event)
{
    // The three channels add up to 765 at most, and a sum above half of that selects the bright
    // field: 0x808080 gives 384 and is bright, 0x7F7F7F gives 381 and is dark. The box must be set
    // first because the search and the painting both read the variant from it.
    const int sum = ((m_iColor >> 16) & 0xFF) + ((m_iColor >> 8) & 0xFF) + (m_iColor & 0xFF);
    m_pBrightCheckBox->setChecked(sum > 383);
    MP_UI_getStyleColorSelectPos(kSearchWidth, kSearchHeight, m_iColor, m_pBrightCheckBox->isChecked() ? 1 : 0,
                                 &m_fSelectX, &m_fSelectY);
    updateColorSelectLabel(m_fSelectX, m_fSelectY);
    QDialog::showEvent(event);
}

void HDRStyleSelectWindow::styleColorSelected(float x, float y)
{
    m_fSelectX = x;
    m_fSelectY = y;
    updateColorSelectLabel(x, y);
}

void HDRStyleSelectWindow::brightCheckBoxClicked()
{
    // The marker stays where it is, but the other variant is painted, so the current colour is
    // taken anew.
    updateColorSelectLabel(m_fSelectX, m_fSelectY);
}

void HDRStyleSelectWindow::borderCheckBoxClicked()
{
    m_bBorderCurrent = m_pBorderCheckBox->isChecked();
}

void HDRStyleSelectWindow::discardClicked()
{
    // Nothing has to be undone: the edits touched just the current values, and m_iColor and
    // m_bBorder still hold what SetData gave.
    close();
}

void HDRStyleSelectWindow::confirmClicked()
{
    // Copied before closing, so that a caller waiting for the modal run finds the new values when
    // it returns.
    m_iColor = m_iColorCurrent;
    m_bBorder = m_bBorderCurrent;
    close();
}

void HDRStyleSelectWindow::done(int r)
{
    QDialog::done(r);
}
