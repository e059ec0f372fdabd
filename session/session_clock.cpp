#include "session/session_clock.h"

#include "core/local_time.h"

#include <chrono>

namespace {

class SystemSessionClock final : public SessionClock {
public:
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    TimeStamp LocalTime() const override { return LocalTimeNow(); }
};

}  // namespace

const SessionClock& SystemClock() {
    static const SystemSessionClock clock;
    return clock;
}
