// The InstanceProc pool on 32-bit x86: per-object window procedures written
// as machine code (the x86-64 one is instance_proc_x86_64.cpp).
//
// A block is 4096 bytes of executable memory (written and protected by
// instance_proc.cpp):
//
//   offset 0       4 bytes  address of the block obtained before this one (0 for the first)
//   offset 4       1 byte   0x59                 pop ecx
//   offset 5       5 bytes  0xE9 <rel32>         jmp InstanceDispatch
//   offset 10+9k   5 bytes  0xE8 <rel32>         call offset 4      (entry k, k = 0..453)
//   offset 15+9k   4 bytes  entry k's word: the next free entry, or the object
//
// The native system calls entry k as a window procedure (stdcall: return
// address, then handle, message, wParam, lParam on the stack). The entry's
// call pushes the address of the byte after it, which is the entry's word,
// and jumps to the shared stub. The stub pops that address into ECX and
// jumps on to InstanceDispatch, so the stack again holds the native caller's
// return address and the four arguments. InstanceDispatch is a thiscall
// function: first argument in ECX, the rest on the stack, which it pops
// itself on return. With the word's address as that first argument, it
// returns straight to the native caller with the result in EAX.

#include "framework/instance_proc.h"

#include "framework/instance_dispatch.h"

#include <cstdint>
#include <cstring>

static_assert(sizeof(void*) == 4, "the InstanceProc block layout is for 32-bit x86");

namespace {

constexpr std::size_t BlockSize = InstanceProcPool::BlockSize;
constexpr std::size_t StubOffset = 4;
constexpr std::size_t FirstEntryOffset = 10;
constexpr std::size_t EntrySize = 9;
constexpr std::size_t EntriesPerBlock = 454;
static_assert(FirstEntryOffset + EntriesPerBlock * EntrySize == BlockSize, "entries fill the block");

constexpr unsigned char PopEcx = 0x59;
constexpr unsigned char JumpRelative = 0xE9;
constexpr unsigned char CallRelative = 0xE8;

void WriteWord(unsigned char* at, std::uint32_t value) {
    std::memcpy(at, &value, sizeof value);
}

std::uint32_t AddressOf(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// A 5-byte jmp or call at `at` to `target`; the displacement counts from
// the end of the instruction.
void WriteBranch(unsigned char* at, unsigned char opcode, std::uint32_t target) {
    at[0] = opcode;
    WriteWord(at + 1, target - (AddressOf(at) + 5));
}

// GCC says thiscall is meant for methods; on a free function it still takes
// the first argument in ECX and pops the rest, which is what the stub needs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"

// Entered from the stub with ECX = the entry's word; see the top of the file.
LRESULT __attribute__((thiscall)) InstanceDispatch(WindowObject* const* word, HWND window, UINT message,
                                                   WPARAM wParam, LPARAM lParam) {
    return DispatchToObject(*word, window, message, wParam, lParam);
}

using DispatchFunction = LRESULT __attribute__((thiscall)) (*)(WindowObject* const*, HWND, UINT, WPARAM, LPARAM);

#pragma GCC diagnostic pop

unsigned char* EntryAt(unsigned char* block, std::size_t index) {
    return block + FirstEntryOffset + index * EntrySize;
}

}  // namespace

void InstanceProcPool::WriteBlock(unsigned char* block) {
    WriteWord(block, AddressOf(newestBlock));
    block[StubOffset] = PopEcx;
    const DispatchFunction dispatch = InstanceDispatch;
    WriteBranch(block + StubOffset + 1, JumpRelative, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(dispatch)));
    // In address order, each entry pushed on the free list: the highest ends up first.
    for (std::size_t index = 0; index < EntriesPerBlock; ++index) {
        unsigned char* entry = EntryAt(block, index);
        WriteBranch(entry, CallRelative, AddressOf(block + StubOffset));
        PushFree(entry);
    }
}

// The system unwinds 32-bit x86 code without tables: nothing to register.
bool InstanceProcPool::RegisterBlock(unsigned char*) {
    return true;
}
