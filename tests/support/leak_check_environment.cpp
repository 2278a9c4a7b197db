// Every engine and core test program checks for leaks once its tests have run, while the threads of the process (the
// task pool's, PoCL's device threads) still wait for work, rather than at exit, where LeakSanitizer's
// tracer can crash on threads that are just ending. The result is the same; the check at exit is then
// skipped. Without the sanitizers this does nothing.
#include <gtest/gtest.h>

#include "cost_report.h"
#include "sanitizer/leak_check.h"

namespace
{
class LeakCheckAfterTests : public ::testing::Environment
{
public:
    void TearDown() override { CheckLeaksNow(); }
};

const ::testing::Environment* const kLeakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckAfterTests);
// Per-test processor seconds on request (see cost_report.h).
const bool kCostLog = (cost_report::Install(), true);
} // namespace
