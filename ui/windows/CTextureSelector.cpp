/*
 * Lets the user pick a texture from a grid of thumbnails in a modal dialog. Show sizes all layouts
 * for the primary screen, takes the slider's range as the texture numbers and chooses a layout;
 * exec then leads to showEvent, where SetThumbnails draws the previews into buttons created once
 * by the constructor. The button's id in the group carries the texture number to
 * OnTextureSelected, which puts it in m_iValue and closes the dialog. Show returns m_iValue, which
 * is still the slider's value if nothing was picked.
 */
#include "windows/CTextureSelector.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "services/HDRPixmapCreator.h"
#include "kit/HDRSlider.h"
#include "views/MP_views.h"

namespace
{
// The layouts by index: columns and rows, smallest capacity first.
constexpr int kTextureGridLayouts[CTextureSelector::kGrids][2] = {
    {3, 1}, {4, 1}, {6, 1}, {4, 2}, {5, 2}, {4, 3}, {5, 3}, {6, 3}, {7, 3},
    {6, 4}, {7, 4}, {6, 5}, {8, 4}, {9, 4}, {8, 5}, {9, 5}, {10, 5}};
constexpr int kTextureGridMargin = 5;

QRect TextureSelectorScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1280, 1024);
}

// Marks the thumbnail of the texture in use: two red lines along its edge, a dark grey one inside.
void TextureSelectorMark(QImage& image)
{
    const int s = image.width();
    const QRgb colours[3] = {qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(0x2E, 0x2E, 0x2E)};
    // Each pass draws one square ring, a pixel further in. The second condition stops before the
    // sides meet: a 4-pixel image gets rings 0 and 1 but not 2.
    for (int d = 0; d < 3 && s - 1 - d > d; ++d)
        for (int i = d; i <= s - 1 - d; ++i)
        {
            image.setPixel(i, d, colours[d]);
            image.setPixel(i, s - 1 - d, colours[d]);
            image.setPixel(d, i, colours[d]);
            image.setPixel(s - 1 - d, i, colours[d]);
        }
}
} // namespace

// Finds the largest square thumbnail that fits a cell with the margin on both sides. An area of
// 1000 x 600 with 5 columns, 2 rows and margin 5 gives w = 190 and h = 290, so the size is 190. A
// layout without room stays as Reset left it.
void SGridData::Set(int columns, int rows, int margin, const QSize& area)
{
    Reset();
    // Capped to the button array, which SetThumbnails indexes with these counts.
    columns = std::min(columns, CTextureSelector::kColumns);
    rows = std::min(rows, CTextureSelector::kRows);
    if (columns <= 0 || rows <= 0)
        return;
    const int w = std::max(area.width() / columns - 2 * margin, 0);
    const int h = std::max(area.height() / rows - 2 * margin, 0);
    if (w <= 0 || h <= 0)
        return;
    iNumX = columns;
    iNumY = rows;
    iThumbnailSize = std::min(w, h);
    iFrameSize = margin;
}

CTextureSelector::CTextureSelector(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("texture_selector_window"));
    setWindowTitle(tr("Texture Selector"));
    setWindowFlags(Qt::WindowFlags(0x0A001103));
    setWindowModality(Qt::WindowModal);
    setWindowOpacity(1.0);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    CreateGrid(layout);
}

void CTextureSelector::CreateGrid(QVBoxLayout* layout)
{
    auto* grid = new QGridLayout();
    grid->setSpacing(20);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    grid->setSizeConstraint(QLayout::SetMinimumSize);
    m_pButtonGroup = new QButtonGroup(this);
    m_pButtonGroup->setExclusive(false);
    connect(m_pButtonGroup, &QButtonGroup::idPressed, this, &CTextureSelector::OnTextureSelected);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            // Cells show only once Show() has textures for them.
            auto* button = new QPushButton(this);
            button->hide();
            button->setEnabled(false);
            grid->addWidget(button, row, column);
            // With -1 the group assigns a negative id of its own, which OnTextureSelected ignores.
            // Texture numbers are set in SetThumbnails.
            m_pButtonGroup->addButton(button, -1);
            m_apButtons[row][column] = button;
        }
    layout->addLayout(grid);
}

int CTextureSelector::Show(const HDRSlider* slider)
{
    if (!slider)
        return -1;
    const QRect screen = TextureSelectorScreen();
    m_iAreaWidth = static_cast<int>(screen.width() * 0.7);
    m_iAreaHeight = static_cast<int>(screen.height() * 0.7);
    // The grids must be sized before GetGridIdx compares their capacities.
    SetupGrids();
    m_iMinimum = slider->minimum();
    m_iMaximum = slider->maximum();
    // Both ends count: a range of 0 to 9 has 10 textures.
    m_iCount = m_iMaximum - m_iMinimum + 1;
    m_iValue = slider->GetValueInt();
    m_uiGridIdx = GetGridIdx(m_iCount);
    if (ParameterValid())
    {
        ++m_iShown;
        exec();
    }
    return m_iValue;
}

void CTextureSelector::SetupGrids()
{
    for (int i = 0; i < kGrids; ++i)
        m_aGrids[i].Set(kTextureGridLayouts[i][0], kTextureGridLayouts[i][1], kTextureGridMargin,
                        QSize(m_iAreaWidth, m_iAreaHeight));
}

// The first fit is also the smallest, as the layouts grow in capacity: 7 textures pass over {6, 1}
// and take {4, 2}. A count beyond every capacity gets the last layout.
unsigned CTextureSelector::GetGridIdx(int count) const
{
    for (int i = 0; i < kGrids; ++i)
        if (m_aGrids[i].MaxThumbnails() >= count)
            return static_cast<unsigned>(i);
    return kGrids - 1;
}

const SGridData& CTextureSelector::GetGridData() const
{
    return m_aGrids[std::min<unsigned>(m_uiGridIdx, kGrids - 1)];
}

// Texture numbers become button ids, where negative values mean an empty cell, so the range and
// the value must not be negative.
bool CTextureSelector::ParameterValid() const
{
    return m_iMinimum >= 0 && m_iMaximum >= 0 && m_iCount > 0 && m_iValue >= 0 && m_uiGridIdx < kGrids;
}

void CTextureSelector::OnTextureSelected(int iTextureIdx)
{
    if (iTextureIdx < 0)
        return;
    m_iValue = iTextureIdx;
    // Ends the exec() in Show, which then returns the new value.
    accept();
}

void CTextureSelector::showEvent(QShowEvent* event)
{
    SetThumbnails();
    setFocus();
    QDialog::showEvent(event);
}

// Clears the cells of an earlier showing, whose range or layout may have been larger, and drops
// their ids so that they no longer stand for a texture.
void CTextureSelector::RemoveThumbnails()
{
    for (auto& row : m_apButtons)
        for (QPushButton* button : row)
        {
            button->hide();
            button->setIcon(QIcon());
            button->setEnabled(false);
            m_pButtonGroup->setId(button, -1);
        }
    adjustSize();
}

void CTextureSelector::SetThumbnails()
{
    if (!ParameterValid())
        return;
    RemoveThumbnails();
    const SGridData& grid = GetGridData();
    const int s = grid.GetThumbnailSize().width();
    if (s <= 0)
        return;
    // One buffer serves all cells in turn. The cast makes the product 64-bit.
    m_Thumbnail.Allocate(static_cast<std::uint64_t>(s) * s);
    int i = m_iMinimum;
    for (int row = 0; row < grid.GetNumY(); ++row)
        for (int column = 0; column < grid.GetNumX(); ++column, ++i)
        {
            QPushButton* button = m_apButtons[row][column];
            button->setFixedSize(grid.GetFrameSize());
            button->setIconSize(grid.GetThumbnailSize());
            button->show();
            // Cells past the range stay visible but disabled: with textures 0 to 6 in {4, 2}, the
            // eighth cell is blank. The loop still advances i here, so a failed preview does not
            // shift the numbers of later cells.
            if (i > m_iMaximum || MP_UI_previewTextureView(s, s, m_Thumbnail.GetBuffer(), i) != 1)
                continue;
            QImage image(reinterpret_cast<const uchar*>(m_Thumbnail.GetBuffer()), s, s, 4 * s, QImage::Format_ARGB32);
            // The QImage above only refers to m_Thumbnail, which the next cell overwrites; the
            // copy owns its pixels.
            image = image.copy();
            if (i == m_iValue)
                TextureSelectorMark(image);
            HDRPixmapCreator creator(&image);
            button->setIcon(QIcon(creator.m_Pixmap));
            button->setEnabled(true);
            m_pButtonGroup->setId(button, i);
        }
    // Must precede the move, which centres by the final width and height. QRect's right() is the
    // last pixel inside, hence the width() - 1: on a screen from 0 to 1919, a width of 801 gives x
    // = 959 - 400 = 559.
    adjustSize();
    const QRect screen = TextureSelectorScreen();
    move((screen.left() + screen.right()) / 2 - (width() - 1) / 2,
         (screen.top() + screen.bottom()) / 2 - (height() - 1) / 2);
}
