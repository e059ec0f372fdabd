#include "framework/instance_proc.h"

#include "framework/framework_start_up.h"
#include "framework/window_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::size_t EntriesPerBlock = 454;
constexpr std::size_t FirstEntryOffset = 10;
constexpr std::size_t EntrySize = 9;

const unsigned char* Bytes(const void* address) {
    return static_cast<const unsigned char*>(address);
}

const unsigned char* Bytes(InstanceProc entry) {
    return reinterpret_cast<const unsigned char*>(entry);
}

std::uint32_t WordAt(const unsigned char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint32_t AddressOf(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Where the 5-byte jmp or call at `at` goes.
std::uint32_t BranchTarget(const unsigned char* at) {
    return AddressOf(at) + 5 + WordAt(at + 1);
}

const unsigned char* BlockOf(InstanceProc entry) {
    return reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(entry) & ~std::uintptr_t{0xFFF});
}

// A window object without a native window that records what its entry hands it.
class ProbeObject : public WindowObject {
public:
    ProbeObject() : WindowObject(nullptr) {}

    void DefaultProcessing(MessageRecord& rec) override { rec.result = 0; }

    // Called for every message but the object query.
    void HandleMessage(MessageRecord& rec) override {
        received.push_back(rec);
        if (rec.message == WM_APP + 1) throw std::runtime_error("handler failure");
        if (rec.message == WM_APP) rec.result = 0x12345678;
    }

    std::vector<MessageRecord> received;
};

class InstanceProcPoolTest : public testing::Test {
protected:
    void SetUp() override { StartUpFramework(); }

    InstanceProcPool pool;  // a fresh pool, apart from the one the windows use
    int object = 0;         // any address will do as the carried object
    WindowObject* Object() { return reinterpret_cast<WindowObject*>(&object); }
};

TEST_F(InstanceProcPoolTest, ABlockHoldsTheStubAndEntriesThatCallIt) {
    const InstanceProc first = pool.Reserve(Object());
    ASSERT_NE(first, nullptr);
    const unsigned char* block = Bytes(pool.NewestBlock());
    ASSERT_EQ(block, BlockOf(first));

    EXPECT_EQ(WordAt(block), 0u) << "the first block has no predecessor";
    EXPECT_EQ(block[4], 0x59) << "pop ecx";
    EXPECT_EQ(block[5], 0xE9) << "jmp";
    for (std::size_t index = 0; index < EntriesPerBlock; ++index) {
        const unsigned char* entry = block + FirstEntryOffset + index * EntrySize;
        ASSERT_EQ(entry[0], 0xE8) << "entry " << index;
        ASSERT_EQ(BranchTarget(entry), AddressOf(block + 4)) << "entry " << index;
    }
    // The entry at the highest address is handed out first; its word carries the object.
    EXPECT_EQ(Bytes(first), block + FirstEntryOffset + (EntriesPerBlock - 1) * EntrySize);
    EXPECT_EQ(WordAt(Bytes(first) + 5), AddressOf(&object));
}

TEST_F(InstanceProcPoolTest, The455thEntryComesFromASecondBlock) {
    std::set<InstanceProc> entries;
    InstanceProc previous = nullptr;
    for (std::size_t count = 0; count < EntriesPerBlock; ++count) {
        const InstanceProc entry = pool.Reserve(Object());
        ASSERT_NE(entry, nullptr);
        if (previous != nullptr) {
            ASSERT_EQ(Bytes(entry), Bytes(previous) - EntrySize) << "downwards in address order";
        }
        entries.insert(entry);
        previous = entry;
    }
    const void* firstBlock = pool.NewestBlock();
    EXPECT_EQ(entries.size(), EntriesPerBlock);
    for (InstanceProc entry : entries) ASSERT_EQ(BlockOf(entry), firstBlock);

    const InstanceProc entry455 = pool.Reserve(Object());
    const unsigned char* secondBlock = Bytes(pool.NewestBlock());
    EXPECT_NE(secondBlock, firstBlock);
    EXPECT_EQ(BlockOf(entry455), secondBlock);
    EXPECT_EQ(WordAt(secondBlock), AddressOf(firstBlock)) << "chained to the block before";
    EXPECT_EQ(BranchTarget(secondBlock + 5), BranchTarget(Bytes(firstBlock) + 5)) << "one dispatcher";
}

TEST_F(InstanceProcPoolTest, TheLastReleasedEntryIsHandedOutFirst) {
    const InstanceProc a = pool.Reserve(Object());
    const InstanceProc b = pool.Reserve(Object());
    const InstanceProc c = pool.Reserve(Object());
    pool.Release(nullptr);  // ignored
    pool.Release(a);
    pool.Release(c);
    EXPECT_EQ(pool.Reserve(Object()), c);
    EXPECT_EQ(pool.Reserve(Object()), a);
    const InstanceProc fresh = pool.Reserve(Object());
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_NE(fresh, c);
}

// Calls straight through the machine code: the arguments, the preset result
// and the handler's result must survive the stub and the dispatcher.
TEST_F(InstanceProcPoolTest, AnEntryHandsItsCallsToItsObject) {
    ProbeObject probe;
    const InstanceProc entry = pool.Reserve(&probe);
    const HWND someWindow = reinterpret_cast<HWND>(std::uintptr_t{0x1234});

    EXPECT_EQ(entry(someWindow, WM_APP, 0xAABBCCDD, -5), 0x12345678);
    ASSERT_EQ(probe.received.size(), 1u);
    const MessageRecord& rec = probe.received[0];
    EXPECT_EQ(rec.window, someWindow);
    EXPECT_EQ(rec.message, UINT{WM_APP});
    EXPECT_EQ(rec.wParam, WPARAM{0xAABBCCDD});
    EXPECT_EQ(rec.lParam, -5);

    EXPECT_EQ(entry(someWindow, WM_APP + 2, 0, 0), 1) << "the result starts at 1";
}

TEST_F(InstanceProcPoolTest, TheObjectQueryAnswersWithTheObjectWithoutAHandler) {
    ProbeObject probe;
    const InstanceProc entry = pool.Reserve(&probe);
    EXPECT_EQ(entry(nullptr, objectQueryMessage, 0, 0), reinterpret_cast<LRESULT>(&probe));
    EXPECT_TRUE(probe.received.empty());
    ASSERT_NE(objectQueryMessage, 0u);
    EXPECT_EQ(objectQueryMessage, RegisterWindowMessageA("BoundObjectPtr"));
}

TEST_F(InstanceProcPoolTest, AnExceptionFromAHandlerStopsAtTheEntry) {
    ProbeObject probe;
    const InstanceProc entry = pool.Reserve(&probe);
    EXPECT_EQ(entry(nullptr, WM_APP + 1, 0, 0), 1);
    EXPECT_EQ(probe.received.size(), 1u);
}

TEST_F(InstanceProcPoolTest, TheLastMessageOfAWindowClearsTheObjectsHandle) {
    ProbeObject probe;
    probe.handle = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    const InstanceProc entry = pool.Reserve(&probe);
    entry(probe.handle, WM_DESTROY, 0, 0);
    EXPECT_NE(probe.handle, nullptr);
    entry(probe.handle, WM_NCDESTROY, 0, 0);
    EXPECT_EQ(probe.handle, nullptr);
    EXPECT_EQ(probe.received.size(), 2u) << "both still reach the handler";
}

}  // namespace
