#pragma once

#include <windows.h>

#include <cstddef>

class WindowObject;

// A window procedure of its own for each window object: a small piece of
// executable code that carries the object's address and hands every call
// to the object, so that no lookup is needed to find it. Installed as the
// window procedure of a bound window, or as the dialog procedure of a
// bound dialog.
using InstanceProc = WNDPROC;

// Hands out InstanceProc entries from blocks of executable memory; a
// released entry is the next one handed out. Blocks are never returned to
// the system. Used on the window thread only.
class InstanceProcPool {
public:
    // A block is one page: executable and read-only, writable (and then
    // not executable) only while the pool writes into it.
    static constexpr std::size_t BlockSize = 4096;

    constexpr InstanceProcPool() = default;
    InstanceProcPool(const InstanceProcPool&) = delete;
    InstanceProcPool& operator=(const InstanceProcPool&) = delete;

    // An entry that calls object's HandleMessage; null when no memory for a
    // new block can be had.
    InstanceProc Reserve(WindowObject* object);

    // Gives the entry back for reuse; null is ignored.
    void Release(InstanceProc entry);

    // The block obtained last, null before the first; each block starts
    // with the address of the block obtained before it.
    const void* NewestBlock() const { return newestBlock; }

private:
    // Obtains a block, has it written and makes it executable; false when
    // no memory can be had or the system refuses the block.
    bool AddBlock();
    // Writes the processor's machine code into a new, writable block and
    // puts its entries on the free list (instance_proc_<processor>.cpp).
    void WriteBlock(unsigned char* block);
    // Tells the system what it needs to know of a block that is now
    // executable; false when it refuses.
    static bool RegisterBlock(unsigned char* block);
    void PushFree(unsigned char* entry);

    unsigned char* newestBlock = nullptr;
    unsigned char* firstFreeEntry = nullptr;
};

// The pool from which every window object takes its entry.
extern InstanceProcPool instanceProcPool;
