// Shared helpers of the project tests: small series with known pixels saved as projects.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "project/CProjectFile.h"
#include "series/CExposureSeries.h"
#include "MP_calc.h"
#include "series_support.h"

namespace ProjectTest
{
// A save request with the series as its last participant, as the document registers it.
inline CProjectFile::SSave WithSeries(CExposureSeries& series, CProjectFile::SSave request = {})
{
    request.vecParticipants.append(&series);
    return request;
}
// A series of n exposures w x h (preview w/2 x h/2); exposure i is filled from seed + i.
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

// A test with a fresh folder for "Work.lumivexProject" and its data folder, the host reset around it
// and buffer compression off afterwards.
class ProjectFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SeriesTest::ResetHost();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Work.lumivexProject");
        data = dir.filePath("Work.lumivexdata");
    }
    void TearDown() override
    {
        MP_UI_SetBufferCompressionMode(0);
        SeriesTest::ResetHost();
    }
    QTemporaryDir dir;
    QString path, data;
};
} // namespace ProjectTest
