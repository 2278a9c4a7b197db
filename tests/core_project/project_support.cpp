/*
 * Builds seeded exposure series, takes their pixels out as plain vectors that tests compare after
 * a save and load, and moves whole files to and from disk.
 */
#include "project_support.h"

namespace ProjectTest
{
std::unique_ptr<CExposureSeries> MakeSeries(int n, int seed, unsigned w, unsigned h)
{
    std::unique_ptr<CExposureSeries> s(new CExposureSeries());
    for (int i = 0; i < n; ++i)
    {
        CExposure* e = SeriesTest::MakeExposure(w, h, w / 2, h / 2, 0.1f + 0.1f * float(i), seed + i);
        e->m_fGlobalWeight = 0.5f;
        e->m_fExposureValue = 0.25f * float(i);
        e->m_bActive = true;
        s->AddExposure(e);
    }
    // An empty series gets no master, as index 0 would not exist; three exposures give index 1.
    if (n > 0)
        s->SetMaster(s->m_vecExposures[n / 2]);
    return s;
}

SData DataOf(const CExposureSeries& series)
{
    SData d;
    for (const CExposure* e : series.m_vecExposures)
    {
        const SeriesTest::SPixels p = SeriesTest::Pixels(e);
        d.images.push_back(p.image);
        d.maps.push_back(p.manual);
    }
    return d;
}

// A file that can't be opened reads as empty, so a missing file and an empty one look alike.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}
} // namespace ProjectTest
