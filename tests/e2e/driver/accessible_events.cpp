#include "tests/e2e/driver/accessible_events.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Event {
    DWORD kind;
    HWND window;
    LONG object;
    LONG child;
};

std::mutex guard;
std::vector<Event> recorded;

void CALLBACK Record(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG child, DWORD, DWORD) {
    const std::lock_guard<std::mutex> lock(guard);
    recorded.push_back({kind, window, object, child});
}

// The hook's thread: it sets the hook, says so, and runs its message loop
// (an out-of-context hook is called from it) for the driver's life.
class HookThread {
public:
    bool Start(DWORD process) {
        std::unique_lock<std::mutex> lock(startGuard);
        if (running) {
            if (process == hookedProcess) return true;
            PostThreadMessageW(threadId, WM_QUIT, 0, 0);
            worker.join();
            running = false;
        }
        started = false;
        worker = std::thread([this, process] { Run(process); });
        startedSignal.wait(lock, [this] { return started; });
        if (!running) worker.join();
        hookedProcess = process;
        return running;
    }

    ~HookThread() {
        if (!running) return;
        PostThreadMessageW(threadId, WM_QUIT, 0, 0);
        worker.join();
    }

private:
    void Run(DWORD process) {
        MSG message;
        // The thread's message queue exists before anyone posts to it.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, Record,
                                             process, 0, WINEVENT_OUTOFCONTEXT);
        {
            const std::lock_guard<std::mutex> lock(startGuard);
            threadId = GetCurrentThreadId();
            running = hook != nullptr;
            started = true;
        }
        startedSignal.notify_all();
        if (hook == nullptr) return;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        UnhookWinEvent(hook);
    }

    std::mutex startGuard;
    std::condition_variable startedSignal;
    std::thread worker;
    DWORD threadId{};
    DWORD hookedProcess{};
    bool started{};
    bool running{};
};

HookThread hookThread;

}  // namespace

bool StartEvents(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == 0 || !hookThread.Start(process)) return false;
    const std::lock_guard<std::mutex> lock(guard);
    recorded.clear();
    return true;
}

std::string EventsOf(HWND control) {
    std::vector<Event> events;
    {
        const std::lock_guard<std::mutex> lock(guard);
        events = recorded;
    }
    std::string listed;
    for (const Event& event : events) {
        if (event.window != control) continue;
        const char* kind = event.kind == EVENT_OBJECT_NAMECHANGE    ? "name:"
                           : event.kind == EVENT_OBJECT_VALUECHANGE ? "value:"
                           : event.kind == EVENT_OBJECT_LIVEREGIONCHANGED ? "live:"
                                                                         : nullptr;
        // A live region's change counts for any object; the others for the client object.
        if (kind == nullptr || (event.object != OBJID_CLIENT && event.kind != EVENT_OBJECT_LIVEREGIONCHANGED)) continue;
        if (!listed.empty()) listed += '|';
        listed += kind + std::to_string(event.child);
    }
    return listed;
}
