// Shared pieces of the widget-kit tests: a clock the tests move by hand, a signal recorder and the
// positions of a slider bar's handle as the style draws them.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QObject>
#include <QSlider>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include "kit/CKitClock.h"

struct ManualClock
{
    double now = 10000.0;
    ManualClock() { GUI::CKitClock::SetSource([this] { return now; }); }
    ~ManualClock() { GUI::CKitClock::SetSource({}); }
};

struct SignalLog
{
    QStringList entries;
    template <typename Sender, typename Signal> void Watch(Sender* sender, Signal signal, const QString& name)
    {
        QObject::connect(sender, signal, [this, name] { entries << name; });
    }
    QStringList Take()
    {
        QStringList out = entries;
        entries.clear();
        return out;
    }
};

inline QRect HandleRect(QSlider* bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = false;
    return bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
}

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void Press(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
inline void Move(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
inline void Release(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }

// Returns whether the widget took the turn. A turn it ignores is what Qt hands on to the parent (a
// dock's scroll area then scrolls).
inline bool Wheel(QWidget* w, int delta)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent ev(pos, QPointF(w->mapToGlobal(pos.toPoint())), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}
