#include "services/HDRPixmapCreator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

HDRPixmapCreator::HDRPixmapCreator(QImage* image) : m_pImage(nullptr)
{
    Create(image);
}

void HDRPixmapCreator::Create(QImage* image)
{
    m_pImage = image;
    m_Pixmap = QPixmap();
    if (!image || image->isNull())
        return;
    // Pixmaps belong to the GUI thread: the application's thread makes them while a worker waits.
    QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
    {
        m_Pixmap = QPixmap::fromImage(*image);
        return;
    }
    // One request at a time; the worker looks at the flag every 5 ms (the GUI thread does not wake it).
    static QMutex s_requestMutex;
    QMutexLocker request(&s_requestMutex);
    QMutex mutex;
    QWaitCondition condition;
    std::atomic<bool> created{false};
    QMetaObject::invokeMethod(
        app,
        [this, &created]() {
            if (m_pImage && !created.load())
                m_Pixmap = QPixmap::fromImage(*m_pImage);
            created = true;
        },
        Qt::QueuedConnection);
    QMutexLocker lock(&mutex);
    while (!created.load())
        condition.wait(&mutex, 5);
}
