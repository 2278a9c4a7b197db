// The base of the selective painter's side panels: the panel widget T, built with the window as its
// parent, keeps the window to reach its siblings through, and follows the window's central area: it is
// enabled while the painting view is shown and disabled while the texture selector is open.
#pragma once

class CSelectivePainter;
class QWidget;

// The window as the panels' parent widget, and whether its central area shows the painting view; the
// window's header stays out of the panels' headers.
QWidget* SePa_WindowAsParent(CSelectivePainter* pSelectivePainter);
bool SePa_IsImageAreaShown(const CSelectivePainter* pSelectivePainter);

// Tests: every part the window refreshes reports here, as its refresh begins, its name and the update
// flags it was handed (-1 for a part that takes none). Nothing is reported without a receiver.
using SePa_UpdateTrace = void (*)(const char* part, int flags);
void SePa_SetUpdateTraceForTesting(SePa_UpdateTrace trace);
void SePa_TraceUpdate(const char* part, int flags);

template <class T> class CSePa_ControlBase : public T
{
public:
    explicit CSePa_ControlBase(CSelectivePainter* pSelectivePainter)
        : T(SePa_WindowAsParent(pSelectivePainter)), m_pSelectivePainter(pSelectivePainter)
    {
    }

    // Enabled exactly while the window's central area shows the painting view.
    void Update() { T::setEnabled(SePa_IsImageAreaShown(m_pSelectivePainter)); }

protected:
    CSelectivePainter* m_pSelectivePainter = nullptr;
};
