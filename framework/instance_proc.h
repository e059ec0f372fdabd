#pragma once

#include <windows.h>

class WindowObject;

// A window procedure of its own for each window object: a small piece of
// executable code that carries the object's address and hands every call
// to the object, so that no lookup is needed to find it. Installed as the
// window procedure of a bound window, or as the dialog procedure of a
// bound dialog.
using InstanceProc = WNDPROC;

// Hands out InstanceProc entries from blocks of executable memory; a
// released entry is the next one handed out. Blocks are never returned to
// the system.
class InstanceProcPool {
public:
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
    // Writes a new block of the processor's machine code and puts its
    // entries on the free list; false when no memory can be had.
    bool AddBlock();
    void PushFree(unsigned char* entry);

    unsigned char* newestBlock = nullptr;
    unsigned char* firstFreeEntry = nullptr;
};

// The pool from which every window object takes its entry.
extern InstanceProcPool instanceProcPool;
