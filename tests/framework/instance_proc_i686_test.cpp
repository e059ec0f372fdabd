// The bytes of a 32-bit x86 block (see framework/instance_proc_i686.cpp).
#include "tests/framework/instance_proc_test_support.h"

#include <cstring>

namespace {

constexpr std::size_t EntriesPerBlock = 454;
constexpr std::size_t FirstEntryOffset = 10;
constexpr std::size_t EntrySize = 9;

std::uint32_t WordAt(const unsigned char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Where the 5-byte jmp or call at `at` goes.
std::uint32_t BranchTarget(const unsigned char* at) {
    return static_cast<std::uint32_t>(AddressOf(at)) + 5 + WordAt(at + 1);
}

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

}  // namespace

const InstanceProcLayout instanceProcLayout{EntriesPerBlock, EntrySize};

std::uintptr_t PreviousBlockOf(const void* block) {
    return WordAt(Bytes(block));
}

std::uintptr_t DispatcherOf(const void* block) {
    return BranchTarget(Bytes(block) + 5);
}
