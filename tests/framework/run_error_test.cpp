/*
 * Checks that RunError ends the process with the error number as its exit code and names that
 * number in its message. Each call runs as a death test in a child process, so the test program
 * itself goes on.
 */
#include "framework/run_error.h"

#include <gtest/gtest.h>

namespace {

struct RunErrorCase {
    RunErrorCode code;
    const char* message;
};

void PrintTo(const RunErrorCase& row, std::ostream* os) { *os << static_cast<int>(row.code); }

class RunErrorTest : public testing::TestWithParam<RunErrorCase> {};

TEST_P(RunErrorTest, EndsTheProcessWithTheErrorNumber) {
    const RunErrorCase& param = GetParam();
    EXPECT_EXIT(RunError(param.code), testing::ExitedWithCode(static_cast<int>(param.code)), param.message);
}

INSTANTIATE_TEST_SUITE_P(Codes, RunErrorTest,
                         testing::Values(RunErrorCase{RunErrorCode::AbstractCall, "Runtime error 211"},
                                         RunErrorCase{RunErrorCode::IndexOutOfRange, "Runtime error 213"},
                                         RunErrorCase{RunErrorCode::CollectionOverflow, "Runtime error 214"}));

// RunError takes a plain integer as well as a RunErrorCode: 212 - -1 arrives as 213.
TEST(RunError, ReportsComputedNumbers) {
    EXPECT_EXIT(RunError(212 - -1), testing::ExitedWithCode(213), "Runtime error 213");
}

}  // namespace
