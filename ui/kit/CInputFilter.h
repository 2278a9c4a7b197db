// The program's input rules, seen before any widget gets an event: tool tips show only while the
// options allow them, the mouse wheel never changes a plain combo box on its way through a panel (the
// kit's own combo box takes it on purpose), and Escape leaves the full-screen view. Installed on the
// application by the main window, which tells it whether a full-screen view is open.
#pragma once

#include <QObject>

#include <functional>

class CInputFilter : public QObject
{
    Q_OBJECT

public:
    explicit CInputFilter(QObject* parent = nullptr);

    // Whether Escape has a full-screen view to leave; without it Escape goes on as usual.
    void SetFullscreenQuery(std::function<bool()> query) { m_fnFullscreen = std::move(query); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Escape was pressed while the full-screen view was open; the key goes no further.
    void leaveFullscreen();

private:
    std::function<bool()> m_fnFullscreen;
};
