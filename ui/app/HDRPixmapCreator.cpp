#include "app/HDRPixmapCreator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include "mainwindow/HDRMainWindow.h"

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
    // Pixmaps belong to the GUI thread: the main window makes them there while a worker waits;
    // without the window they are made on the GUI thread only.
    if (HDRMainWindow* window = g_pHDRMainWindow)
    {
        window->CreatePixmapThreadSafe(this);
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (qobject_cast<QGuiApplication*>(app) && QThread::currentThread() == app->thread())
        m_Pixmap = QPixmap::fromImage(*image);
}
