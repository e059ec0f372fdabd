#pragma once

namespace sim {

// An eventfd that a waiting thread polls beside its other descriptors, so
// another thread can wake it.
class WakeSignal {
public:
    WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;
    ~WakeSignal();

    void Notify();
    // Takes back all notifications.
    void Reset();
    int Fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace sim
