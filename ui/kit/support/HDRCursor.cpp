/*
 * Defines the cursors shared by the whole program and fills them in two ways. SetAllToArrow gives
 * each of them the system arrow, which needs no picture; Init walks a local table that pairs each
 * cursor with a picture name and a hot spot and builds it from the program's resources. Both write
 * the same static objects, so whichever ran last decides what later readers get.
 */
#include "kit/support/HDRCursor.h"

#include <QPixmap>

QCursor HDRCursor::Arrow;
QCursor HDRCursor::Pipette;
QCursor HDRCursor::ClosedHand;
QCursor HDRCursor::OpenHand;
QCursor HDRCursor::Cross;
QCursor HDRCursor::Paint;
QCursor HDRCursor::PaintStamp;
QCursor HDRCursor::Smooth;
QCursor HDRCursor::SmoothStamp;
QCursor HDRCursor::DeGhost;
QCursor HDRCursor::Clear;
QCursor HDRCursor::ClearStamp;
QCursor HDRCursor::DragDirection;
QCursor HDRCursor::Fill;

namespace
{
struct SCursorPicture
{
    QCursor* pCursor;
    const char* pName;
    int iHotX;
    int iHotY;
};
} // namespace

void HDRCursor::SetAllToArrow()
{
    // The list holds addresses, so the loop changes the members themselves; a newly added cursor
    // has to be entered here and in Init's table.
    for (QCursor* cursor : {&Arrow, &Pipette, &ClosedHand, &OpenHand, &Cross, &Paint, &PaintStamp, &Smooth,
                            &SmoothStamp, &DeGhost, &Clear, &ClearStamp, &DragDirection, &Fill})
        *cursor = QCursor(Qt::ArrowCursor);
}

void HDRCursor::Init()
{
    // Hot spots sit on the pointing part of each picture; -1, -1 is the picture's centre.
    const SCursorPicture pictures[] = {
        {&Arrow, "Cursor_Arrow", 0, 0},
        {&Pipette, "Cursor_Pipette", 0, 31},
        {&ClosedHand, "Cursor_ClosedHand", 8, 8},
        {&OpenHand, "Cursor_OpenHand", 8, 8},
        {&Cross, "Cursor_Cross", -1, -1},
        {&Paint, "Cursor_Paint", 0, 0},
        {&PaintStamp, "Cursor_PaintStamp", 0, 0},
        {&Smooth, "Cursor_Smooth", 0, 0},
        {&SmoothStamp, "Cursor_SmoothStamp", 0, 0},
        {&DeGhost, "Cursor_DeGhost", 0, 0},
        {&Clear, "Cursor_Clear", 0, 0},
        {&ClearStamp, "Cursor_ClearStamp", 0, 0},
        {&DragDirection, "Cursor_DragDirection", 8, 8},
        {&Fill, "Cursor_Fill", 10, 21},
    };
    for (const SCursorPicture& picture : pictures)
    {
        // For "Cursor_Fill" the path becomes ":/cursor/Cursor_Fill.png".
        const QPixmap pixmap(QStringLiteral(":/cursor/") + QLatin1String(picture.pName) +
                             QStringLiteral(".png"));
        *picture.pCursor = QCursor(pixmap, picture.iHotX, picture.iHotY);
    }
}
