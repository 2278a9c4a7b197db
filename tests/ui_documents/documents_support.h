// Shared pieces of the document tests: the pixels and weight maps of a series for comparison, a whole
// file read, and a helper that clicks "continue" of progress windows waiting for the user.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <QTextEdit>
#include <QThread>

#include <memory>
#include <vector>

#include "CExposure.h"
#include "CExposureSeries.h"
#include "app/HDRProgressThread.h"
#include "mainwindow/HDRMainWindow.h"

namespace documents_support
{
// Every exposure's pixels and manual weight map, in series order.
struct SSeriesData
{
    std::vector<std::vector<unsigned short>> images;
    std::vector<std::vector<short>> maps;
    bool operator==(const SSeriesData& o) const { return images == o.images && maps == o.maps; }
};

inline SSeriesData SeriesDataOf(const CExposureSeries* s)
{
    SSeriesData d;
    for (const CExposure* e : s->m_vecExposures)
    {
        const size_t n = size_t(e->m_uiWidth) * e->m_uiHeight;
        d.images.emplace_back(e->m_pusBuffer, e->m_pusBuffer + n * 3);
        d.maps.emplace_back(e->m_psManualWeightMap, e->m_psManualWeightMap + n);
    }
    return d;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The loaded images of the window's document (a single image gets synthetic exposures besides), -1
// without one.
inline int LoadedImages(const HDRMainWindow* w)
{
    if (!w->m_pExposureSeries)
        return -1;
    int count = 0;
    for (const CExposure* e : w->m_pExposureSeries->m_vecExposures)
        count += e->m_bSynthetic ? 0 : 1;
    return count;
}

// While alive, clicks "continue" of every progress window that waits for the user (a reported error)
// and keeps the window's text of each.
class CAutoContinue
{
public:
    CAutoContinue() : m_state(std::make_shared<SState>()) { Arm(m_state); }
    ~CAutoContinue() { m_state->stop = true; }
    QString Log() const { return m_state->log; }

private:
    struct SState
    {
        bool stop = false;
        QString log;
    };
    static void Arm(std::shared_ptr<SState> state)
    {
        QMetaObject::invokeMethod(
            qApp,
            [state]
            {
                if (state->stop)
                    return;
                HDRProgressThread* service = HDRProgressThread::Instance();
                if (service && service->m_pWindow && service->m_pWindow->m_pContinueButton->isVisible())
                {
                    state->log += service->m_pWindow->m_pTextEdit->toPlainText() + QLatin1Char('\n');
                    QTest::mouseClick(service->m_pWindow->m_pContinueButton, Qt::LeftButton);
                }
                else
                    QThread::msleep(2);
                Arm(state);
            },
            Qt::QueuedConnection);
    }
    std::shared_ptr<SState> m_state;
};
} // namespace documents_support
