// The default name of a merged result, built from the names of the bracket's files.
#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

#include "host/IHostServices.h"
#include "series_support.h"
#include "settings/CDocumentSettings.h"

using namespace SeriesTest;

namespace
{
// A series whose exposures carry the names in the given order; "*" marks a synthetic exposure.
std::unique_ptr<CExposureSeries> SeriesOf(const QStringList& names)
{
    std::unique_ptr<CExposureSeries> s(new CExposureSeries());
    int seed = 1;
    for (const QString& n : names)
    {
        CExposure* e = MakeExposure(4, 4, 2, 2, 0.1f * float(seed), seed);
        ++seed;
        e->m_bSynthetic = n == QLatin1String("*");
        e->m_strFileName = e->m_bSynthetic ? QString() : n;
        s->m_vecExposures.append(e);
    }
    return s;
}

TEST(LoadName, MergedFilename)
{
    struct Case
    {
        QStringList names;
        int maxLength;
        QString application;
        QString want;
    } cases[] = {
        {{"IMG_1001.jpg", "IMG_1002.jpg", "IMG_1003.jpg"}, 100, "", "IMG_1001_2_3"},
        {{"IMG_1001.jpg", "IMG_1002.jpg", "IMG_1003.jpg"}, 12, "", "IMG_1001_2_3"},
        {{"IMG_1001.jpg", "IMG_1002.jpg", "IMG_1003.jpg"}, 10, "", "IMG_1001_2___3"},
        // series order does not matter; the importing host can ask for the reverse
        {{"IMG_1003.jpg", "IMG_1001.jpg", "IMG_1002.jpg"}, 100, "", "IMG_1001_2_3"},
        {{"IMG_1001.jpg", "IMG_1003.jpg", "IMG_1002.jpg"}, 100, "Lightroom", "IMG_1003_2_1"},
        {{"IMG_1001.jpg", "IMG_1003.jpg", "IMG_1002.jpg"}, 100, "Photoshop", "IMG_1001_2_3"},
        // no common prefix: joined whole
        {{"street.tif", "beach.png"}, 100, "", "beach_street"},
        // sorted without regard to case, the prefix compared with it
        {{"b.jpg", "A.jpg", "c.jpg"}, 100, "", "A_b_c"},
        {{"img_2.jpg", "IMG_1.jpg"}, 100, "", "IMG_1_img_2"},
        // only the last extension goes; a name without a dot stays whole; synthetics are left out
        {{"*", "scan.v1.tif", "*", "scan.v2.tif", "scan"}, 100, "", "scan_.v1_.v2"},
        {{"DSC_0092", "*"}, 100, "", "DSC_0092"},
        // too long with two names: both; with one: that one
        {{"alpha1.jpg", "alpha2.jpg"}, 3, "", "alpha1_2"},
        {{"single.jpg"}, 3, "", "single"},
        // one name: the whole name
        {{"IMG_1001.jpg"}, 100, "", "IMG_1001"},
        // equal names: everything after the first is cut away
        {{"x.jpg", "x.png"}, 100, "", "x_"},
        // no loaded exposures: no name
        {{}, 100, "", ""},
        {{"*", "*"}, 100, "", ""},
    };
    for (const Case& c : cases)
    {
        DocumentSettings()->SetImportApplication(c.application);
        auto s = SeriesOf(c.names);
        EXPECT_EQ(s->GetMergedFilename(c.maxLength), c.want) << c.names.join(',').toStdString();
    }
    DocumentSettings()->SetImportApplication(QString());
}

TEST(LoadName, CaseInsensitiveOrder)
{
    struct Case
    {
        const char *a, *b;
        bool less, greater;
    } cases[] = {
        {"a", "B", true, false}, {"B", "a", false, true}, {"a", "A", false, false},
        {"img_10", "IMG_9", true, false}, {"", "a", true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CExposureSeries::caseInsensitiveLessThan(c.a, c.b), c.less) << c.a << " " << c.b;
        EXPECT_EQ(CExposureSeries::caseInsensitiveGreaterThan(c.a, c.b), c.greater) << c.a << " " << c.b;
    }
}
} // namespace
