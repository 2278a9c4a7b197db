// The program's cursors: arrows until Init, then the pictures with their hot spots.
#include <QCursor>
#include <QPixmap>

#include <gtest/gtest.h>

#include "kit/support/HDRCursor.h"

TEST(Cursors, ArrowsBeforeInitThenPicturesWithTheirHotSpots)
{
    QCursor* const all[] = {&HDRCursor::Arrow,         &HDRCursor::Pipette, &HDRCursor::ClosedHand,
                            &HDRCursor::OpenHand,      &HDRCursor::Cross,   &HDRCursor::Paint,
                            &HDRCursor::PaintStamp,    &HDRCursor::Smooth,  &HDRCursor::SmoothStamp,
                            &HDRCursor::DeGhost,       &HDRCursor::Clear,   &HDRCursor::ClearStamp,
                            &HDRCursor::DragDirection, &HDRCursor::Fill};
    // What the application object leaves them as.
    HDRCursor::SetAllToArrow();
    for (QCursor* cursor : all)
        EXPECT_EQ(cursor->shape(), Qt::ArrowCursor);

    HDRCursor::Init();
    for (QCursor* cursor : all)
    {
        EXPECT_EQ(cursor->shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
    }
    struct SHotSpot
    {
        const QCursor* pCursor;
        QPoint hotSpot;
    };
    const SHotSpot spots[] = {
        {&HDRCursor::Arrow, {0, 0}},         {&HDRCursor::Pipette, {0, 31}}, {&HDRCursor::ClosedHand, {8, 8}},
        {&HDRCursor::OpenHand, {8, 8}},      {&HDRCursor::Cross, {16, 16}},  {&HDRCursor::Paint, {0, 0}},
        {&HDRCursor::DragDirection, {8, 8}}, {&HDRCursor::Fill, {10, 21}},
    };
    for (const SHotSpot& s : spots)
        EXPECT_EQ(s.pCursor->hotSpot(), s.hotSpot);
    // The hot spot lies on a drawn pixel of the picture (its pointing part).
    for (const SHotSpot& s : spots)
    {
        const QImage picture = s.pCursor->pixmap().toImage();
        EXPECT_GT(qAlpha(picture.pixel(s.hotSpot)), 0) << s.hotSpot.x() << "," << s.hotSpot.y();
    }
    HDRCursor::SetAllToArrow();
}
