// The InstanceProc pool's memory and free list, the same on every machine.
// The blocks are machine code of the processor's own (instance_proc_i686.cpp,
// instance_proc_x86_64.cpp); on each, an entry is a 5-byte call followed by
// its word, an address wide: the object, or while the entry is free the
// next free entry.
//
// No page is writable and executable at once. A block is written while it
// is PAGE_READWRITE, then made PAGE_EXECUTE_READ. Handing out or giving back
// an entry writes its word: the block is PAGE_READWRITE for just that write
// and PAGE_EXECUTE_READ again before any of its code can run, since the pool
// is used on the window thread only and calls nothing meanwhile.

#include "framework/instance_proc.h"

#include <cstdint>
#include <cstring>

InstanceProcPool instanceProcPool;

namespace {

constexpr std::size_t WordOffsetInEntry = 5;

void* ReadWord(const unsigned char* entry) {
    void* value;
    std::memcpy(&value, entry + WordOffsetInEntry, sizeof value);
    return value;
}

void WriteWord(unsigned char* entry, const void* value) {
    std::memcpy(entry + WordOffsetInEntry, &value, sizeof value);
}

bool Protect(void* block, DWORD protection) {
    DWORD before = 0;
    return VirtualProtect(block, InstanceProcPool::BlockSize, protection, &before) != 0;
}

// The block that holds `entry` is writable while this lives.
class WritableBlock {
public:
    explicit WritableBlock(unsigned char* entry)
        : block(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(entry) &
                                        ~std::uintptr_t{InstanceProcPool::BlockSize - 1})),
          writable(Protect(block, PAGE_READWRITE)) {}
    WritableBlock(const WritableBlock&) = delete;
    WritableBlock& operator=(const WritableBlock&) = delete;
    ~WritableBlock() {
        if (writable) Protect(block, PAGE_EXECUTE_READ);
    }

    explicit operator bool() const { return writable; }

private:
    void* block;
    bool writable;
};

}  // namespace

bool InstanceProcPool::AddBlock() {
    void* memory = VirtualAlloc(nullptr, BlockSize, MEM_COMMIT, PAGE_READWRITE);
    if (memory == nullptr) return false;
    auto* block = static_cast<unsigned char*>(memory);
    unsigned char* const freeBefore = firstFreeEntry;
    WriteBlock(block);
    if (!Protect(block, PAGE_EXECUTE_READ) || !RegisterBlock(block)) {
        firstFreeEntry = freeBefore;
        VirtualFree(block, 0, MEM_RELEASE);
        return false;
    }
    // Only the words change after this; no instruction executes them.
    FlushInstructionCache(GetCurrentProcess(), block, BlockSize);
    newestBlock = block;
    return true;
}

void InstanceProcPool::PushFree(unsigned char* entry) {
    WriteWord(entry, firstFreeEntry);
    firstFreeEntry = entry;
}

InstanceProc InstanceProcPool::Reserve(WindowObject* object) {
    if (firstFreeEntry == nullptr && !AddBlock()) return nullptr;
    unsigned char* entry = firstFreeEntry;
    const WritableBlock writable(entry);
    if (!writable) return nullptr;
    firstFreeEntry = static_cast<unsigned char*>(ReadWord(entry));
    WriteWord(entry, object);
    return reinterpret_cast<InstanceProc>(entry);
}

void InstanceProcPool::Release(InstanceProc procedure) {
    if (procedure == nullptr) return;
    auto* entry = reinterpret_cast<unsigned char*>(procedure);
    const WritableBlock writable(entry);
    // An entry whose block cannot be written is lost rather than reused.
    if (writable) PushFree(entry);
}
