// The InstanceProc pool on x86-64: per-object window procedures written as
// machine code (the 32-bit x86 one is instance_proc_i686.cpp).
//
// A block is 4096 bytes of executable memory (written and protected by
// instance_proc.cpp):
//
//   offset 0        8 bytes  address of the block obtained before this one (0 for the first)
//   offset 8       24 bytes  two RUNTIME_FUNCTIONs (begin, end, unwind data; offsets in the block):
//                              the stub  48..91, unwind data at 32
//                              the entries 96..4096, unwind data at 40
//   offset 32       8 bytes  the stub's UNWIND_INFO: 01 04 02 00, codes 04 32, 00 02
//   offset 40       4 bytes  the entries' UNWIND_INFO: 01 00 00 00 (no codes)
//   offset 44       4 bytes  0xCC                 int3 (never executed)
//   offset 48      43 bytes  the stub:
//       48 83 EC 20          sub rsp, 32          shadow space for the dispatcher
//       4C 8B 54 24 20       mov r10, [rsp+32]    the entry's word address, pushed by its call
//       4C 89 4C 24 20       mov [rsp+32], r9     that slot becomes the fifth argument: lParam
//       4D 89 C1             mov r9, r8           wParam
//       49 89 D0             mov r8, rdx          message
//       48 89 CA             mov rdx, rcx         window
//       4C 89 D1             mov rcx, r10         first argument: the word's address
//       48 B8 <imm64>        mov rax, InstanceDispatch
//       FF D0                call rax
//       48 83 C4 28          add rsp, 40          the shadow space and the entry's slot
//       C3                   ret                  straight to the native caller
//   offset 91       5 bytes  0xCC
//   offset 96+16k  16 bytes  entry k, k = 0..249:
//       CC CC CC             int3 (padding that puts the word on 8 bytes)
//       E8 <rel32>           call offset 48       (entry k starts here, at 99+16k)
//       <8 bytes>            entry k's word: the next free entry, or the object
//
// The native system calls entry k as a window procedure: handle, message,
// wParam and lParam in RCX, RDX, R8 and R9, the return address on the stack
// at a 16-byte boundary plus 8, and 32 bytes of shadow space above it that
// belong to the callee. The entry's call pushes the address of its word,
// which brings the stack to 16 bytes; the stub takes 32 more, so that the
// stack is 16-byte aligned at its call, and uses the word's slot for the
// dispatcher's fifth argument. It writes nothing above that slot: the
// caller's shadow space is left alone. The dispatcher is an ordinary Win64
// function; the stub returns its RAX to the native caller.
//
// The unwind data lets the system and a debugger walk from a handler through
// the stub to the native caller: in the stub's body 40 bytes lie between RSP
// and the return address (code at offset 4: 32 allocated; code at offset 0:
// the 8 of the entry's call, there from the stub's first byte), and its
// epilog is the standard add/ret. An entry holds nothing on the stack until
// its call, like a leaf. The stub never appears with the entry's word as a
// return address: the unwinder counts that slot as part of the stub's frame.

#include "framework/instance_proc.h"

#include "framework/instance_dispatch.h"

#include <cstdint>
#include <cstring>

static_assert(sizeof(void*) == 8, "the InstanceProc block layout is for x86-64");

namespace {

constexpr std::size_t BlockSize = InstanceProcPool::BlockSize;
constexpr std::size_t FunctionTableOffset = 8;
constexpr std::size_t StubUnwindOffset = 32;
constexpr std::size_t EntriesUnwindOffset = 40;
constexpr std::size_t StubOffset = 48;
constexpr std::size_t StubSize = 43;
constexpr std::size_t DispatcherOperandOffset = 28;  // in the stub: the imm64 of mov rax
constexpr std::size_t FirstSlotOffset = 96;
constexpr std::size_t SlotSize = 16;
constexpr std::size_t EntryOffsetInSlot = 3;
constexpr std::size_t EntriesPerBlock = 250;
static_assert(FirstSlotOffset + EntriesPerBlock * SlotSize == BlockSize, "entries fill the block");
static_assert(StubOffset + StubSize <= FirstSlotOffset, "the stub ends before the first entry");
static_assert((EntryOffsetInSlot + 5) % 8 == 0, "each word, after the entry's call, on 8 bytes");

constexpr unsigned char Breakpoint = 0xCC;
constexpr unsigned char CallRelative = 0xE8;

constexpr unsigned char StubCode[StubSize] = {
    0x48, 0x83, 0xEC, 0x20,        // sub rsp, 32
    0x4C, 0x8B, 0x54, 0x24, 0x20,  // mov r10, [rsp+32]
    0x4C, 0x89, 0x4C, 0x24, 0x20,  // mov [rsp+32], r9
    0x4D, 0x89, 0xC1,              // mov r9, r8
    0x49, 0x89, 0xD0,              // mov r8, rdx
    0x48, 0x89, 0xCA,              // mov rdx, rcx
    0x4C, 0x89, 0xD1,              // mov rcx, r10
    0x48, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0,  // mov rax, imm64 (the dispatcher)
    0xFF, 0xD0,                    // call rax
    0x48, 0x83, 0xC4, 0x28,        // add rsp, 40
    0xC3,                          // ret
};
static_assert(StubCode[DispatcherOperandOffset - 2] == 0x48 && StubCode[DispatcherOperandOffset - 1] == 0xB8,
              "the operand follows mov rax");

// UNWIND_INFO: version 1, no flags, prolog of 4 bytes, 2 codes, no frame
// register; the codes last first: at 4 UWOP_ALLOC_SMALL of (3+1)*8, at 0
// UWOP_ALLOC_SMALL of (0+1)*8.
constexpr unsigned char StubUnwindInfo[8] = {0x01, 0x04, 0x02, 0x00, 0x04, 0x32, 0x00, 0x02};
constexpr unsigned char EntriesUnwindInfo[4] = {0x01, 0x00, 0x00, 0x00};
constexpr DWORD FunctionCount = 2;

void WriteWord(unsigned char* at, std::uintptr_t value) {
    std::memcpy(at, &value, sizeof value);
}

std::uintptr_t AddressOf(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// The 5-byte call at `at` to `target`, which lies in the same block.
void WriteCall(unsigned char* at, const unsigned char* target) {
    at[0] = CallRelative;
    const auto displacement = static_cast<std::int32_t>(target - (at + 5));
    std::memcpy(at + 1, &displacement, sizeof displacement);
}

void WriteFunction(unsigned char* at, std::size_t begin, std::size_t end, std::size_t unwindInfo) {
    const RUNTIME_FUNCTION function{static_cast<DWORD>(begin), static_cast<DWORD>(end), {static_cast<DWORD>(unwindInfo)}};
    std::memcpy(at, &function, sizeof function);
}

// Entered from the stub with RCX = the entry's word; see the top of the file.
LRESULT InstanceDispatch(WindowObject* const* word, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchToObject(*word, window, message, wParam, lParam);
}

unsigned char* EntryAt(unsigned char* block, std::size_t index) {
    return block + FirstSlotOffset + index * SlotSize + EntryOffsetInSlot;
}

}  // namespace

void InstanceProcPool::WriteBlock(unsigned char* block) {
    std::memset(block, Breakpoint, BlockSize);

    WriteWord(block, AddressOf(newestBlock));
    static_assert(sizeof(RUNTIME_FUNCTION) == 12, "RUNTIME_FUNCTION is three offsets");
    WriteFunction(block + FunctionTableOffset, StubOffset, StubOffset + StubSize, StubUnwindOffset);
    WriteFunction(block + FunctionTableOffset + sizeof(RUNTIME_FUNCTION), FirstSlotOffset, BlockSize,
                  EntriesUnwindOffset);
    std::memcpy(block + StubUnwindOffset, StubUnwindInfo, sizeof StubUnwindInfo);
    std::memcpy(block + EntriesUnwindOffset, EntriesUnwindInfo, sizeof EntriesUnwindInfo);

    unsigned char* stub = block + StubOffset;
    std::memcpy(stub, StubCode, StubSize);
    LRESULT (*const dispatch)(WindowObject* const*, HWND, UINT, WPARAM, LPARAM) = InstanceDispatch;
    WriteWord(stub + DispatcherOperandOffset, reinterpret_cast<std::uintptr_t>(dispatch));

    for (std::size_t index = 0; index < EntriesPerBlock; ++index) WriteCall(EntryAt(block, index), stub);
    // In address order, each entry pushed on the free list: the highest ends up first.
    for (std::size_t index = 0; index < EntriesPerBlock; ++index) PushFree(EntryAt(block, index));
}

// The block's unwind data, for the system's unwinder.
bool InstanceProcPool::RegisterBlock(unsigned char* block) {
    return RtlAddFunctionTable(reinterpret_cast<PRUNTIME_FUNCTION>(block + FunctionTableOffset), FunctionCount,
                               AddressOf(block)) != 0;
}
