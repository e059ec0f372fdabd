// The pool and its entries as every machine has them; the bytes of each
// machine's blocks are checked in instance_proc_<machine>_test.cpp.
#include "tests/framework/instance_proc_test_support.h"

#include <set>
#include <vector>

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

// The pool's blocks, newest first.
std::vector<const void*> BlocksOf(const InstanceProcPool& pool) {
    std::vector<const void*> blocks;
    for (const void* block = pool.NewestBlock(); block != nullptr;
         block = reinterpret_cast<const void*>(PreviousBlockOf(block))) {
        blocks.push_back(block);
    }
    return blocks;
}

// No block is writable and executable at once: every block, of this pool
// and of the windows' pool, is executable and read-only between the pool's
// calls, and handing out a released entry keeps its page's code running.
TEST_F(InstanceProcPoolTest, BlocksAreExecutableAndReadOnlyAsEntriesComeAndGo) {
    ProbeObject kept;
    ProbeObject reused;
    const InstanceProc keptEntry = pool.Reserve(&kept);
    const InstanceProc freed = pool.Reserve(Object());
    pool.Release(freed);
    const InstanceProc reusedEntry = pool.Reserve(&reused);
    ASSERT_EQ(reusedEntry, freed);
    ASSERT_EQ(BlockOf(reusedEntry), BlockOf(keptEntry)) << "both on one page";
    EXPECT_EQ(reusedEntry(nullptr, WM_APP, 0, 0), 0x12345678);
    EXPECT_EQ(keptEntry(nullptr, WM_APP, 0, 0), 0x12345678);
    EXPECT_EQ(reused.received.size(), 1u);
    EXPECT_EQ(kept.received.size(), 1u);
    for (std::size_t count = 0; count < instanceProcLayout.entriesPerBlock; ++count) pool.Reserve(Object());

    std::vector<const void*> blocks = BlocksOf(pool);
    ASSERT_EQ(blocks.size(), 2u);
    const std::vector<const void*> windowBlocks = BlocksOf(instanceProcPool);
    ASSERT_FALSE(windowBlocks.empty()) << "the probes took their entries there";
    blocks.insert(blocks.end(), windowBlocks.begin(), windowBlocks.end());
    for (const void* block : blocks) {
        MEMORY_BASIC_INFORMATION info{};
        ASSERT_EQ(VirtualQuery(block, &info, sizeof info), sizeof info);
        EXPECT_EQ(info.Protect, DWORD{PAGE_EXECUTE_READ}) << "block at " << block;
        EXPECT_EQ(info.BaseAddress, block);
        EXPECT_GE(info.RegionSize, InstanceProcPool::BlockSize) << "the whole block alike";
    }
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
