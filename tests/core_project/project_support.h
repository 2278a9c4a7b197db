// Shared helpers of the project tests: small series with known pixels saved as projects.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

#include "CExposureSeries.h"
#include "series_support.h"

namespace ProjectTest
{
// A current series of n exposures w x h (preview w/2 x h/2); exposure i is filled from seed + i.
std::unique_ptr<CExposureSeries> MakeSeries(int n, int seed, unsigned w = 24, unsigned h = 16);
// Full-size image and manual map of each exposure.
struct SData
{
    std::vector<std::vector<unsigned short>> images;
    std::vector<std::vector<short>> maps;
    bool operator==(const SData& o) const { return images == o.images && maps == o.maps; }
};
SData DataOf(const CExposureSeries& series);
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
} // namespace ProjectTest
