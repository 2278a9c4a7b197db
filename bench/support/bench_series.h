// The exposure series the project benches save, load and compress: synthetic frames of one size.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include "series/CExposureSeries.h"
#include "MP_calc.h"

namespace bench
{
// Adds `count` exposures of width x height to `series` (previews an eighth of the size), each a smooth
// picture with sensor-like noise in the low bits seeded from seed + its index, and makes the middle one
// the master.
inline void FillSeries(CExposureSeries& series, unsigned width, unsigned height, int count, unsigned seed0)
{
    for (int i = 0; i < count; ++i)
    {
        CExposure* e = new CExposure();
        e->m_uiWidth = width;
        e->m_uiHeight = height;
        e->m_uiPreviewWidth = width / 8;
        e->m_uiPreviewHeight = height / 8;
        e->CreateBuffer();
        unsigned seed = seed0 + unsigned(i);
        for (unsigned y = 0; y < height; ++y)
        {
            unsigned short* row = e->m_pusBuffer + size_t(y) * width * 3;
            for (unsigned x = 0; x < width; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                const unsigned base = (x * 9 + y * 5) * unsigned(i + 1);
                for (unsigned c = 0; c < 3; ++c)
                    row[x * 3 + c] =
                        static_cast<unsigned short>((base + c * 4000 + ((seed >> (8 + c * 3)) & 63)) & 0xFFFF);
            }
        }
        e->m_fAvgLuminance = 0.1f * float(i + 1);
        series.AddExposure(e);
    }
    series.SetMaster(series.m_vecExposures[count / 2]);
}

// Writes each exposure's raw buffer to raw<i>.dat in `dir` for the external compressors and returns the
// paths, each quoted and led by a space, ready to append to a shell command.
inline QString WriteRawBuffers(const CExposureSeries& series, const QTemporaryDir& dir)
{
    QString files;
    for (qsizetype i = 0; i < series.m_vecExposures.size(); ++i)
    {
        const CExposure* e = series.m_vecExposures[i];
        const QString path = dir.filePath(QStringLiteral("raw%1.dat").arg(i));
        CExposureSeries::WriteDataBuffer(reinterpret_cast<const char*>(e->m_pusBuffer),
                                         qint64(e->m_uiWidth) * e->m_uiHeight * 6, path, false);
        files += QStringLiteral(" '") + path + QStringLiteral("'");
    }
    return files;
}

// What a project bench works on: the engine started with a thread for every processor, a temporary
// folder and a series filled as FillSeries does.
struct SSeriesFixture
{
    SSeriesFixture(unsigned width, unsigned height, int count, unsigned seed0)
    {
        MP_UI_Init("", QThread::idealThreadCount());
        series.reset(new CExposureSeries());
        FillSeries(*series, width, height, count, seed0);
    }
    QTemporaryDir dir;
    std::unique_ptr<CExposureSeries> series;
};
} // namespace bench
