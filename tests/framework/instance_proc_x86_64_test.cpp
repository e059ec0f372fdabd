// The bytes of an x86-64 block (see framework/instance_proc_x86_64.cpp), its
// unwind data as the system reads it, and the stack the stub leaves.
#include "tests/framework/instance_proc_test_support.h"

#include <cstring>
#include <vector>

// Calls entry(0, WM_APP, 0, 0) with its 32 bytes of shadow space and the 64
// bytes above them filled with `guard`; answers a bit for each of those 12
// words that the call changed (bits 0-3 the shadow space).
extern "C" std::uint32_t vq8CallEntryWithGuard(InstanceProc entry, std::uint64_t guard);
asm(R"(
    .intel_syntax noprefix
    .text
    .globl vq8CallEntryWithGuard
    .def vq8CallEntryWithGuard; .scl 2; .type 32; .endef
    .seh_proc vq8CallEntryWithGuard
vq8CallEntryWithGuard:
    push rbx
    .seh_pushreg rbx
    sub rsp, 96
    .seh_stackalloc 96
    .seh_endprologue
    mov rax, rcx
    mov rbx, rdx
    xor ecx, ecx
1:  mov [rsp+rcx*8], rbx
    inc ecx
    cmp ecx, 12
    jb 1b
    xor ecx, ecx
    mov edx, 0x8000
    xor r8d, r8d
    xor r9d, r9d
    call rax
    xor eax, eax
    xor ecx, ecx
2:  cmp [rsp+rcx*8], rbx
    je 3f
    bts eax, ecx
3:  inc ecx
    cmp ecx, 12
    jb 2b
    add rsp, 96
    pop rbx
    ret
    .seh_endproc
    .att_syntax prefix
)");

namespace {

constexpr std::size_t EntriesPerBlock = 250;
constexpr std::size_t StubOffset = 48;
constexpr std::size_t StubSize = 43;
constexpr std::size_t DispatcherOperandOffset = 28;
constexpr std::size_t FirstSlotOffset = 96;
constexpr std::size_t SlotSize = 16;
constexpr std::size_t EntryOffsetInSlot = 3;

std::uint64_t QuadAt(const unsigned char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uintptr_t CallTarget(const unsigned char* at) {
    std::int32_t displacement;
    std::memcpy(&displacement, at + 1, sizeof displacement);
    return AddressOf(at + 5 + displacement);
}

std::vector<unsigned char> Expected(std::initializer_list<unsigned char> bytes) {
    return bytes;
}

std::vector<unsigned char> BytesAt(const unsigned char* at, std::size_t count) {
    return {at, at + count};
}

TEST_F(InstanceProcPoolTest, ABlockHoldsItsUnwindDataTheStubAndEntriesThatCallIt) {
    const InstanceProc first = pool.Reserve(Object());
    ASSERT_NE(first, nullptr);
    const unsigned char* block = Bytes(pool.NewestBlock());
    ASSERT_EQ(block, BlockOf(first));

    EXPECT_EQ(QuadAt(block), 0u) << "the first block has no predecessor";
    // RUNTIME_FUNCTIONs: the stub 48..91 with unwind data at 32, the entries 96..4096 with it at 40.
    EXPECT_EQ(BytesAt(block + 8, 24), Expected({48, 0, 0, 0, 91, 0, 0, 0, 32, 0, 0, 0,  //
                                                96, 0, 0, 0, 0, 0x10, 0, 0, 40, 0, 0, 0}));
    EXPECT_EQ(BytesAt(block + 32, 8), Expected({0x01, 0x04, 0x02, 0x00, 0x04, 0x32, 0x00, 0x02}));
    EXPECT_EQ(BytesAt(block + 40, 8), Expected({0x01, 0x00, 0x00, 0x00, 0xCC, 0xCC, 0xCC, 0xCC}));

    std::vector<unsigned char> stub = BytesAt(block + StubOffset, StubSize);
    const std::uint64_t dispatcher = QuadAt(stub.data() + DispatcherOperandOffset);
    EXPECT_NE(dispatcher, 0u);
    std::fill_n(stub.begin() + DispatcherOperandOffset, 8, 0);
    EXPECT_EQ(stub, Expected({0x48, 0x83, 0xEC, 0x20,        // sub rsp, 32
                              0x4C, 0x8B, 0x54, 0x24, 0x20,  // mov r10, [rsp+32]
                              0x4C, 0x89, 0x4C, 0x24, 0x20,  // mov [rsp+32], r9
                              0x4D, 0x89, 0xC1,              // mov r9, r8
                              0x49, 0x89, 0xD0,              // mov r8, rdx
                              0x48, 0x89, 0xCA,              // mov rdx, rcx
                              0x4C, 0x89, 0xD1,              // mov rcx, r10
                              0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0,  // mov rax, dispatcher
                              0xFF, 0xD0,                    // call rax
                              0x48, 0x83, 0xC4, 0x28,        // add rsp, 40
                              0xC3}));                       // ret
    EXPECT_EQ(BytesAt(block + StubOffset + StubSize, 5), Expected({0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));

    for (std::size_t index = 0; index < EntriesPerBlock; ++index) {
        const unsigned char* slot = block + FirstSlotOffset + index * SlotSize;
        ASSERT_EQ(BytesAt(slot, 4), Expected({0xCC, 0xCC, 0xCC, 0xE8})) << "entry " << index;
        ASSERT_EQ(CallTarget(slot + EntryOffsetInSlot), AddressOf(block + StubOffset)) << "entry " << index;
        ASSERT_EQ(AddressOf(slot + EntryOffsetInSlot + 5) % 8, 0u) << "entry " << index << "'s word on 8 bytes";
    }
    // The entry at the highest address is handed out first; its word carries the object.
    EXPECT_EQ(Bytes(first), block + FirstSlotOffset + (EntriesPerBlock - 1) * SlotSize + EntryOffsetInSlot);
    EXPECT_EQ(QuadAt(Bytes(first) + 5), AddressOf(&object));
}

TEST_F(InstanceProcPoolTest, TheSystemFindsTheBlocksUnwindData) {
    const InstanceProc entry = pool.Reserve(Object());
    const unsigned char* block = Bytes(pool.NewestBlock());
    struct Case {
        const unsigned char* address;
        std::size_t function;  // offset of its RUNTIME_FUNCTION in the block
    };
    const Case cases[] = {
        {block + StubOffset, 8},
        {block + StubOffset + 38, 8},  // the epilog
        {Bytes(entry), 20},
        {block + FirstSlotOffset + EntryOffsetInSlot, 20},
    };
    for (const Case& row : cases) {
        DWORD64 base = 0;
        const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(AddressOf(row.address), &base, nullptr);
        EXPECT_EQ(AddressOf(function), AddressOf(block + row.function)) << "at offset " << row.address - block;
        EXPECT_EQ(base, AddressOf(block));
    }
    DWORD64 base = 0;
    EXPECT_EQ(RtlLookupFunctionEntry(AddressOf(block + 44), &base, nullptr), nullptr) << "between the functions";
}

// Stopped at each of the stub's instructions, the unwinder must find the
// native caller's return address: one word up before the stub's first
// instruction has run (the entry's slot lies below it), five in the body and
// at the epilog's add, none at the ret.
TEST_F(InstanceProcPoolTest, TheStubsUnwindDataFindsTheReturnAddressAtEveryInstruction) {
    pool.Reserve(Object());
    const unsigned char* block = Bytes(pool.NewestBlock());
    struct Case {
        std::size_t offset;  // in the stub
        std::size_t words;   // from RSP to the return address
    };
    const Case cases[] = {{0, 1},  {4, 5},  {9, 5},  {14, 5}, {17, 5}, {20, 5},
                          {23, 5}, {26, 5}, {36, 5}, {38, 5}, {42, 0}};
    for (const Case& row : cases) {
        std::uint64_t stack[8];
        for (std::size_t word = 0; word < 8; ++word) stack[word] = 0x1000 + word;
        CONTEXT context{};
        context.Rip = AddressOf(block + StubOffset + row.offset);
        context.Rsp = AddressOf(stack);
        DWORD64 base = 0;
        const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
        ASSERT_NE(function, nullptr);
        void* handlerData = nullptr;
        DWORD64 establisher = 0;
        RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData, &establisher, nullptr);
        EXPECT_EQ(context.Rip, 0x1000 + row.words) << "at stub offset " << row.offset;
        EXPECT_EQ(context.Rsp, AddressOf(&stack[row.words + 1])) << "at stub offset " << row.offset;
    }
}

// The return addresses from inside a handler outwards, as the system's
// unwinder finds them.
std::vector<std::uintptr_t> WalkFromHere() {
    CONTEXT context{};
    RtlCaptureContext(&context);
    std::vector<std::uintptr_t> addresses;
    for (int frame = 0; frame < 64 && context.Rip != 0; ++frame) {
        DWORD64 base = 0;
        const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
        if (function == nullptr) {
            context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
            context.Rsp += 8;
        } else {
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &handlerData, &establisher,
                             nullptr);
        }
        addresses.push_back(context.Rip);
    }
    return addresses;
}

// Where the function that holds `address` begins, by the system's tables.
std::uintptr_t FunctionOf(std::uintptr_t address) {
    DWORD64 base = 0;
    const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(address, &base, nullptr);
    return function != nullptr ? base + function->BeginAddress : 0;
}

__attribute__((noinline)) LRESULT CallEntry(InstanceProc entry, UINT message) {
    const LRESULT result = entry(nullptr, message, 0, 0);
    asm volatile("");  // the call is no tail call: this frame stays on the stack
    return result;
}

TEST_F(InstanceProcPoolTest, AWalkFromAHandlerPassesTheStubToTheEntrysCaller) {
    ProbeObject probe;
    std::vector<std::uintptr_t> walk;
    probe.during = [&walk](MessageRecord&) { walk = WalkFromHere(); };
    const InstanceProc entry = pool.Reserve(&probe);
    CallEntry(entry, WM_APP);

    const std::uintptr_t stub = AddressOf(Bytes(pool.NewestBlock()) + StubOffset);
    std::size_t inStub = walk.size();
    for (std::size_t index = 0; index < walk.size(); ++index) {
        if (walk[index] > stub && walk[index] < stub + StubSize) inStub = index;
    }
    ASSERT_LT(inStub + 1, walk.size()) << "the walk reached the stub and went on";
    EXPECT_EQ(walk[inStub], stub + 38) << "the dispatcher returns after call rax";
    EXPECT_EQ(FunctionOf(walk[inStub + 1]), reinterpret_cast<std::uintptr_t>(&CallEntry))
        << "the stub's caller is the entry's caller";
}

TEST_F(InstanceProcPoolTest, TheStubLeavesItsCallersFrameAlone) {
    ProbeObject probe;
    const InstanceProc entry = pool.Reserve(&probe);
    EXPECT_EQ(vq8CallEntryWithGuard(entry, 0x5A5A5A5A5A5A5A5Au), 0u) << "bits 0-3: shadow space; 4-11: above it";
    ASSERT_EQ(probe.received.size(), 1u);
    EXPECT_EQ(probe.received[0].message, UINT{WM_APP});
}

}  // namespace

const InstanceProcLayout instanceProcLayout{EntriesPerBlock, SlotSize};

std::uintptr_t PreviousBlockOf(const void* block) {
    return QuadAt(Bytes(block));
}

std::uintptr_t DispatcherOf(const void* block) {
    return QuadAt(Bytes(block) + StubOffset + DispatcherOperandOffset);
}
