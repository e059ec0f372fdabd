// The pool and its entries as every machine has them; the bytes of each
// machine's blocks are checked in instance_proc_<machine>_test.cpp.
#include "tests/framework/instance_proc_test_support.h"

#include <set>

namespace {

TEST_F(InstanceProcPoolTest, TheEntryAfterAFullBlockComesFromASecondBlock) {
    std::set<InstanceProc> entries;
    InstanceProc previous = nullptr;
    for (std::size_t count = 0; count < instanceProcLayout.entriesPerBlock; ++count) {
        const InstanceProc entry = pool.Reserve(Object());
        ASSERT_NE(entry, nullptr);
        if (previous != nullptr) {
            ASSERT_EQ(Bytes(entry), Bytes(previous) - instanceProcLayout.entrySize) << "downwards in address order";
        }
        entries.insert(entry);
        previous = entry;
    }
    const void* firstBlock = pool.NewestBlock();
    EXPECT_EQ(entries.size(), instanceProcLayout.entriesPerBlock);
    for (InstanceProc entry : entries) ASSERT_EQ(BlockOf(entry), firstBlock);

    const InstanceProc next = pool.Reserve(Object());
    const void* secondBlock = pool.NewestBlock();
    EXPECT_NE(secondBlock, firstBlock);
    EXPECT_EQ(BlockOf(next), secondBlock);
    EXPECT_EQ(PreviousBlockOf(firstBlock), 0u) << "the first block has no predecessor";
    EXPECT_EQ(PreviousBlockOf(secondBlock), AddressOf(firstBlock)) << "chained to the block before";
    EXPECT_EQ(DispatcherOf(secondBlock), DispatcherOf(firstBlock)) << "one dispatcher";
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
// and the handler's result must survive the stub and the dispatcher, the
// parameters at their full width.
TEST_F(InstanceProcPoolTest, AnEntryHandsItsCallsToItsObject) {
    ProbeObject probe;
    const InstanceProc entry = pool.Reserve(&probe);
    const HWND someWindow = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
    const WPARAM wideWParam = ~WPARAM{0} - 0x22114455;  // 0xFF..FFDDEEBBAA: every byte differs from its neighbours'

    EXPECT_EQ(entry(someWindow, WM_APP, wideWParam, -5), 0x12345678);
    ASSERT_EQ(probe.received.size(), 1u);
    const MessageRecord& rec = probe.received[0];
    EXPECT_EQ(rec.window, someWindow);
    EXPECT_EQ(rec.message, UINT{WM_APP});
    EXPECT_EQ(rec.wParam, wideWParam);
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

// movaps faults on a local that is not on 16 bytes: reached through a
// misaligned stack, it would stop the test.
__attribute__((noinline, target("sse"))) float DoubledSumOnTheStack() {
    alignas(16) float local[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    asm volatile("movaps %0, %%xmm0\n\taddps %%xmm0, %%xmm0\n\tmovaps %%xmm0, %0" : "+m"(local) : : "xmm0");
    return local[0] + local[1] + local[2] + local[3];
}

TEST_F(InstanceProcPoolTest, AHandlerKeepsSseLocalsOnSixteenBytes) {
    ProbeObject probe;
    probe.during = [](MessageRecord& rec) { rec.result = static_cast<LRESULT>(DoubledSumOnTheStack()); };
    const InstanceProc entry = pool.Reserve(&probe);
    EXPECT_EQ(entry(nullptr, WM_APP + 2, 0, 0), 20);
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
