// Calibration policy files: any bytes are taken or refused whole, never a
// crash; a policy taken passes the whole policy's checks, and written again
// it reads back the same; a refusal names a place and a reason.
#include "core/calibration_policy.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PolicyReading reading = ReadPolicy(text);
    if (!reading.policy) {
        Check(!reading.problem.place.empty() && !reading.problem.reason.empty(), "a refusal names place and reason");
        return 0;
    }
    Check(!PolicyProblem(*reading.policy).has_value(), "a policy taken passes the whole's checks");
    const PolicyReading again = ReadPolicy(PolicyJson(*reading.policy, "fuzz"));
    Check(again.policy.has_value(), "a written policy is taken");
    Check(*again.policy == *reading.policy, "a written policy reads back the same");
    return 0;
}
