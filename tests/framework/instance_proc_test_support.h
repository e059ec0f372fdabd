#pragma once

#include "framework/instance_proc.h"
#include "framework/framework_start_up.h"
#include "framework/window_object.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

// What the pool's tests need to know of the machine's block layout; each
// machine's own test file defines it and checks the bytes.
struct InstanceProcLayout {
    std::size_t entriesPerBlock;
    std::size_t entrySize;  // from one entry to the next
};

extern const InstanceProcLayout instanceProcLayout;

// The block obtained before `block`, as the block's first word records it.
std::uintptr_t PreviousBlockOf(const void* block);

// Where the block's stub hands its calls.
std::uintptr_t DispatcherOf(const void* block);

inline const unsigned char* Bytes(const void* address) {
    return static_cast<const unsigned char*>(address);
}

inline const unsigned char* Bytes(InstanceProc entry) {
    return reinterpret_cast<const unsigned char*>(entry);
}

inline std::uintptr_t AddressOf(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

inline const void* BlockOf(InstanceProc entry) {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(entry) & ~std::uintptr_t{0xFFF});
}

// A window object without a native window that records what its entry
// hands it; WM_APP + 1 throws, WM_APP answers 0x12345678, and `during`, when
// set, runs inside the handler.
class ProbeObject : public WindowObject {
public:
    ProbeObject() : WindowObject(nullptr) {}

    void DefaultProcessing(MessageRecord& rec) override { rec.result = 0; }

    // Called for every message but the object query.
    void HandleMessage(MessageRecord& rec) override {
        received.push_back(rec);
        if (during) during(rec);
        if (rec.message == WM_APP + 1) throw std::runtime_error("handler failure");
        if (rec.message == WM_APP) rec.result = 0x12345678;
    }

    std::vector<MessageRecord> received;
    std::function<void(MessageRecord&)> during;
};

class InstanceProcPoolTest : public testing::Test {
protected:
    void SetUp() override { StartUpFramework(); }

    InstanceProcPool pool;  // a fresh pool, apart from the one the windows use
    int object = 0;         // any address will do as the carried object
    WindowObject* Object() { return reinterpret_cast<WindowObject*>(&object); }
};
