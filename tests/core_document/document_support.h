// What the document tests share: the merge dock's values as the editor hands them in, and the
// application object through whose event loop the merges' outcomes come back.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

#include "series/CExposureSeries.h"

namespace DocumentTest
{
// Row 1 of the merge method, as a test sets it.
inline float g_rowOne = 0.5f;

// The merge method's source: the road's kernel with the dock's rows.
inline void Method(CExposureSeries& series)
{
    series.m_strKernelName = QStringLiteral("MP_calcPixelFastHDRentropy");
    const float rows[5] = {0.01f, g_rowOne, 0.0f, 0.5f, 0.5f};
    for (int r = 0; r < 5; ++r)
        series.m_fParameters[r][0] = rows[r];
}

// A suite with an application object of its own, unless the program has one already.
class CoreAppSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance())
        {
            static int argc = 1;
            static char name[] = "test_core_document";
            static char* argv[] = {name, nullptr};
            s_pApp = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }

private:
    inline static QCoreApplication* s_pApp = nullptr;
};
} // namespace DocumentTest
