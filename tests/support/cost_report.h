// With HALVERO_TEST_COST_LOG=FILE set, every test appends one line to FILE: its name, the processor
// seconds it took (user and system, of the program and of the child programs it waited for) and its
// wall seconds. That is what the test programs' cost table is made from; without the variable
// nothing is measured.
#pragma once

#include <sys/resource.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cost_report
{
inline double ProcessorSeconds()
{
    double seconds = 0.0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN})
    {
        rusage usage{};
        getrusage(who, &usage);
        seconds += double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 +
                   double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) / 1e6;
    }
    return seconds;
}

class CCostLog : public ::testing::EmptyTestEventListener
{
public:
    explicit CCostLog(std::string path) : m_path(std::move(path)) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_processor = ProcessorSeconds();
        m_wall = std::chrono::steady_clock::now();
    }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        const double processor = ProcessorSeconds() - m_processor;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
        if (FILE* f = std::fopen(m_path.c_str(), "a"))
        {
            std::fprintf(f, "%s.%s %.2f %.2f\n", info.test_suite_name(), info.name(), processor, wall);
            std::fclose(f);
        }
    }
    std::string m_path;
    double m_processor = 0.0;
    std::chrono::steady_clock::time_point m_wall;
};

// Appends the listener when the variable names a file.
inline void Install()
{
    if (const char* path = std::getenv("HALVERO_TEST_COST_LOG"); path && *path)
        ::testing::UnitTest::GetInstance()->listeners().Append(new CCostLog(path));
}
} // namespace cost_report
