// The one offscreen application a window bench runs in, with the engine started for the window code, and
// the noisy result picture a window is handed through its host.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "MP_calc.h"
#include "windows/IResultImageHost.h"

namespace bench
{
// Created on the first call (offscreen unless QT_QPA_PLATFORM says otherwise); later calls return it.
// `name` becomes argv[0] and must outlive the application (a string literal).
inline QApplication& UiApp(const char* name)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    static bool engine = false;
    if (!engine)
    {
        MP_UI_Init("", 8);
        engine = true;
    }
    return *app;
}

// A bright 16-bit RGB picture of width x height with noise in its upper samples, the same for one seed.
inline std::vector<unsigned short> NoiseImage(int width, int height, std::uint32_t seed)
{
    std::vector<unsigned short> image(static_cast<size_t>(width) * height * 3);
    for (unsigned short& v : image)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<unsigned short>(20000 + (seed >> 20));
    }
    return image;
}

// Sends one mouse event at `at` (widget coordinates) to w, as the window system would.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &ev);
}

// Hands a window the caller's picture as the actual result.
class CBenchResultHost : public IResultImageHost
{
public:
    CBenchResultHost(std::vector<unsigned short>* image, int width, int height)
        : m_pImage(image), m_iWidth(width), m_iHeight(height)
    {
    }
    unsigned short* GetActualResultBuffer(int* width, int* height) const override
    {
        *width = m_iWidth;
        *height = m_iHeight;
        return m_pImage->data();
    }

private:
    std::vector<unsigned short>* m_pImage;
    int m_iWidth, m_iHeight;
};
} // namespace bench
