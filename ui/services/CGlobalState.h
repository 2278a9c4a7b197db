// The application-wide hand-over of mouse, key and drop events to one picking tool at a time: while a
// receiver is armed, every press, release, double click, key press, key release and drop addressed to
// a widget reaches the receiver before its target. A receiver consumes an event by answering false
// and ends the hand-over by answering true, which lets that event through.
#pragma once

#include <QObject>

class QEvent;

class IGlobalStateReceiver
{
public:
    virtual ~IGlobalStateReceiver() = default;
    // The hand-over to this receiver begins.
    virtual void eventActivate() {}
    // The hand-over has ended.
    virtual void eventDeactivate() {}
    // false: the event is consumed and the hand-over goes on; true: it ends, the event is delivered.
    virtual bool eventFilter(QObject* object, QEvent* event) = 0;
};

class CGlobalState : public QObject
{
    Q_OBJECT
public:
    // Arms the receiver; a running hand-over is replaced without telling its receiver.
    static void Activate(IGlobalStateReceiver* receiver);
    // Tells the receiver and stops handing over; the instance stays until the next Activate.
    static void Deactivate();
    // Releases the instance without telling its receiver (the shutdown calls it).
    static void DeleteInstance();

    static CGlobalState* s_pInstance;

    IGlobalStateReceiver* m_pReceiver = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    explicit CGlobalState(IGlobalStateReceiver* receiver);
    // Takes the instance out of service: at once when none of its calls runs, else once its running
    // call returns (a receiver may arm again or release from inside its own answer).
    void Retire();

    int m_iDepth = 0;
    bool m_bRetired = false;
};
