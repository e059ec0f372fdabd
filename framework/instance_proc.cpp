// The InstanceProc pool's free list, the same on every machine. The blocks
// are machine code of the processor's own (instance_proc_i686.cpp,
// instance_proc_x86_64.cpp); on each, an entry is a 5-byte call followed by
// its word, an address wide: the object, or while the entry is free the
// next free entry.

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

}  // namespace

void InstanceProcPool::PushFree(unsigned char* entry) {
    WriteWord(entry, firstFreeEntry);
    firstFreeEntry = entry;
}

InstanceProc InstanceProcPool::Reserve(WindowObject* object) {
    if (firstFreeEntry == nullptr && !AddBlock()) return nullptr;
    unsigned char* entry = firstFreeEntry;
    firstFreeEntry = static_cast<unsigned char*>(ReadWord(entry));
    WriteWord(entry, object);
    return reinterpret_cast<InstanceProc>(entry);
}

void InstanceProcPool::Release(InstanceProc procedure) {
    if (procedure == nullptr) return;
    PushFree(reinterpret_cast<unsigned char*>(procedure));
}
