// The program's own mouse cursors, shared by every window. Plain arrows until Init loads the pictures.
// A cursor cannot be made before the application object exists, so the members start empty at load and
// the application object turns them into arrows when it is built and again before it goes.
#pragma once

#include <QCursor>

class HDRCursor
{
public:
    static QCursor Arrow;
    static QCursor Pipette;
    static QCursor ClosedHand;
    static QCursor OpenHand;
    static QCursor Cross;
    static QCursor Paint;
    static QCursor PaintStamp;
    static QCursor Smooth;
    static QCursor SmoothStamp;
    static QCursor DeGhost;
    static QCursor Clear;
    static QCursor ClearStamp;
    static QCursor DragDirection;
    static QCursor Fill;

    // Makes each cursor from its picture under ":/cursor/"; called once before any window exists.
    static void Init();
    static void SetAllToArrow();
};
