/*
 * Builds the button grid once in the constructor, and a signal mapper turns each button's release
 * into its index. Init gives the buttons their texture slots, and OnThumbnailSelected reads the
 * slot back from the button itself. Resizing only changes the button size, which makes the buttons
 * redraw their icons.
 */
#include "windows/selectivepainter/CSePa_Selector.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QSignalMapper>
#include <QVBoxLayout>

#include <algorithm>

#include "windows/selectivepainter/CSePa_Thumbnail.h"

CSePa_Selector::CSePa_Selector(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    m_iRows = 8;
    m_iColumns = 8;
    CreateGrid();
}

void CSePa_Selector::CreateGrid()
{
    if (m_iRows < 1 || m_iColumns < 1)
        return;
    auto* container = new QWidget(nullptr);
    container->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    layout()->addWidget(container);
    layout()->setAlignment(container, Qt::AlignHCenter | Qt::AlignVCenter);
    auto* grid = new QGridLayout(container);
    grid->setSpacing(18);

    // The mapper lives with the selector so that it goes with it.
    auto* mapper = new QSignalMapper(this);
    connect(mapper, &QSignalMapper::mappedInt, this, &CSePa_Selector::OnThumbnailSelected);

    m_vThumbnails.clear();
    int index = 0;
    for (int row = 0; row < m_iRows; ++row)
        for (int column = 0; column < m_iColumns; ++column)
        {
            auto* thumbnail = new CSePa_Thumbnail(false, nullptr);
            // Indices run row by row in the order of m_vThumbnails, so the mapped number addresses
            // that array directly: row 1, column 2 is 10.
            mapper->setMapping(thumbnail, index++);
            m_vThumbnails.append(thumbnail);
            grid->addWidget(thumbnail, row, column);
            connect(thumbnail, &QPushButton::released, mapper, qOverload<>(&QSignalMapper::map));
        }
}

void CSePa_Selector::ResizeGrid()
{
    const QRect c = contentsRect();
    if (c.width() <= 0 || c.height() <= 0 || m_iRows < 1 || m_iColumns < 1)
        return;
    // The 18 is the grid spacing taken off each cell: contents of 680 x 600 give min(85, 75) - 18
    // = 57. CSePa_Thumbnail raises sides below 20 to 20.
    const int side = std::min(c.width() / m_iColumns, c.height() / m_iRows) - 18;
    if (side <= 0)
        return;
    for (CSePa_Thumbnail* thumbnail : m_vThumbnails)
        thumbnail->SetFixedSize(Helper::CSize(side, side));
}

void CSePa_Selector::Init(int selectedSlot)
{
    for (int i = 0; i < m_vThumbnails.size(); ++i)
    {
        CSePa_Thumbnail* thumbnail = m_vThumbnails[i];
        // The last of the 64 buttons gets 800 + 63 = 863. Set skips unchanged parameters, so
        // moving the selection redraws just the old and the new choice.
        const int slot = kFirstSlot + i;
        if (slot <= kLastSlot)
        {
            thumbnail->Set(slot, slot == selectedSlot);
            thumbnail->setEnabled(true);
        }
        else
        {
            thumbnail->Clear();
            thumbnail->setEnabled(false);
        }
    }
}

void CSePa_Selector::OnThumbnailSelected(int iIdx)
{
    if (iIdx >= 0 && iIdx < m_vThumbnails.size())
        emit SigTextureSelected(m_vThumbnails[iIdx]->GetIconParam().iTextureIdx);
    // Sent for an index out of range too; the page then closes without a texture having been
    // chosen.
    emit SigClose();
}

void CSePa_Selector::resizeEvent(QResizeEvent* event)
{
    ResizeGrid();
    QWidget::resizeEvent(event);
}
