/*
 * Hands out the painter window as a plain QWidget and asks it for an active image, null giving
 * false.
 */
#include "windows/selectivepainter/CSePa_ControlBase.h"

#include "windows/selectivepainter/CSelectivePainter.h"

QWidget* SePa_WindowAsParent(CSelectivePainter* pSelectivePainter)
{
    return pSelectivePainter;
}

bool SePa_IsImageAreaShown(const CSelectivePainter* pSelectivePainter)
{
    return pSelectivePainter && pSelectivePainter->IsImageActive();
}
